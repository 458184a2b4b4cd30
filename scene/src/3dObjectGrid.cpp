// The checkerboard grid mesh and the image height map.
#include "vexel/3dObjectGrid.h"

#include <algorithm>
#include <cmath>

#include "SceneryDraw.h"
#include "vexel/3dPoint.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"
#include "vexel/Math3d.h"
#include "vexel/Texture.h"

// Builds two meshes from a few settings: a flat checkerboard split into an even and an odd
// triangle group, and a surface whose heights are sampled from an image. Each is built in two
// steps, vertices first and then triangles with their groups. The second step checks the vertex
// count left by the first, so the order matters. Settings that give nothing to build end in an
// emptied mesh rather than a stale one. Copying hands over the settings, and the grid's text form
// holds settings alone, from which its mesh is built again after reading.
IMPLEMENT_DYNCREATE(C3dObjectGrid, C3dObjectMesh)
IMPLEMENT_DYNCREATE(C3dObjectHeightMap, C3dObjectMesh)

namespace vexel {
// Returned by reference so that the constructor can take a number and advance it in one
// expression: a counter at 4 names "Grid 4" and then stands at 5.
unsigned int& GridNameNum() {
    static unsigned int counter = 0;
    // A static initialiser runs once, so the counter is handed to AddNamingCounter on the first
    // call and not on later ones.
    static const bool registered = (AddNamingCounter(counter), true);
    (void)registered;
    return counter;
}
unsigned int& HeightMapNameNum() {
    static unsigned int counter = 0;
    static const bool registered = (AddNamingCounter(counter), true);
    (void)registered;
    return counter;
}
} // namespace vexel

namespace {
// Vertex counts above this are taken for a wrong setting rather than a mesh.
constexpr long long kMaxSceneryVertices = 1 << 24;

// An emptied group, ready to be filled from its first entry.
C3dTriangleGroup* RefillGroup(C3dObjectMesh& mesh, int position, const char* name, bool rename) {
    C3dTriangleGroup* group = mesh.FindGroup(position);
    // An existing group is reused, so what this function does not touch on it stays as it was.
    // Callers go through the positions in ascending order, creating a group only after the earlier
    // ones have been dealt with.
    if (!group)
        group = mesh.CreateGroup(name, 0);
    else if (rename)
        group->m_Name = name;
    // The index list and the count are separate fields and have to be reset together, since
    // drawing reads both.
    group->m_TriangleIndices.RemoveAll();
    group->m_NumTriangles = 0;
    return group;
}

// The position stays fixed while the loop runs: deleting a group moves the next one into its
// place, until nothing is found there.
void DeleteGroupsFrom(C3dObjectMesh& mesh, int position) {
    while (C3dTriangleGroup* group = mesh.FindGroup(position))
        mesh.DeleteGroup(group);
}

// No vertices, triangles or groups: what a mesh is left with when its settings give nothing to build.
void ClearMesh(C3dObjectMesh& mesh) {
    // Either array may not exist yet, so both are tested before being emptied.
    mesh.DeleteAllSelectedTriangles();
    if (mesh.Vertices) mesh.Vertices->SetArraySize(0);
    if (mesh.m_Triangles) mesh.m_Triangles->SetArraySize(0);
    mesh.DeleteAllGroups();
}

// The group receives the slot number only when the triangle exists, so it cannot list a slot that
// the array lacks.
void SetTriangle(C3dObjectMesh& mesh, int slot, int a, int b, int c, C3dTriangleGroup* group) {
    if (C3dTriangle* t = mesh.m_Triangles->GetAt(slot)) {
        t->SetVerticeIndices(static_cast<unsigned>(a), static_cast<unsigned>(b), static_cast<unsigned>(c));
        group->AddTriangleIndex(static_cast<unsigned>(slot));
    }
}
} // namespace

// ---- grid -------------------------------------------------------------------------------------------

C3dObjectGrid::C3dObjectGrid() : m_Surface(std::make_unique<CColouredTriangles>()) {
    Name.Format("Grid %u", vexel::GridNameNum()++);
    m_AltColor.SetColor4f(0, 0, 0, 1);
    m_SaveAll = 0;
    m_WriteBlock = 0;
    m_Smooth = 0;
    m_SmoothAngle = 0;
    SolidColor = 0;
    ObjectType = 0;
}

// Defined in this file because unique_ptr needs the complete CColouredTriangles type to delete it,
// and the type is complete here.
C3dObjectGrid::~C3dObjectGrid() = default;

// A null colour keeps the present one. The colour is set before InitGroups, which copies it into
// the even group.
void C3dObjectGrid::SetSize(double width, double depth, int divisionsX, int divisionsY, C3dColor* colour) {
    m_Width = width;
    m_Depth = depth;
    m_DivisionsX = divisionsX;
    m_DivisionsY = divisionsY;
    if (colour) Color.SetColor(colour);
    InitVertices();
    InitGroups();
    C3dObjectMesh::InitGroups();
}

void C3dObjectGrid::InitVertices() {
    // The product is taken in 64 bits so that large divisions cannot overflow before the limit is
    // tested. 2 by 3 divisions give 3 * 4 = 12 vertices.
    const long long count =
        (static_cast<long long>(m_DivisionsX) + 1) * (static_cast<long long>(m_DivisionsY) + 1);
    // The signs need their own test: -3 by -3 divisions would give (-2) * (-2) = 4, which looks
    // like a valid count.
    if (m_DivisionsX < 0 || m_DivisionsY < 0 || count > kMaxSceneryVertices) {
        ClearMesh(*this);
        return;
    }
    if (!CreateVerticeArray(static_cast<int>(count))) return;
    // With no divisions the step is only ever multiplied by 0, so the 1 merely avoids dividing by
    // zero.
    const double stepX = m_DivisionsX ? m_Width / m_DivisionsX : 1;
    const double stepY = m_DivisionsY ? m_Depth / m_DivisionsY : 1;
    // Vertices run along y first, so point (i, j) has index i * (m_DivisionsY + 1) + j. InitGroups
    // relies on the same formula. The plane is centred on the origin at z = 0.
    for (int i = 0; i <= m_DivisionsX; ++i)
        for (int j = 0; j <= m_DivisionsY; ++j)
            Vertices->GetPoint(i * (m_DivisionsY + 1) + j)
                ->SetOrigin(-m_Width / 2 + i * stepX, -m_Depth / 2 + j * stepY, 0);
}

void C3dObjectGrid::InitGroups() {
    const long long cells = static_cast<long long>(m_DivisionsX) * m_DivisionsY;
    const int vertices = Vertices ? Vertices->GetCount() : 0;
    // The triangles below index vertices by the divisions, so a vertex array built for other
    // divisions would send them to wrong points or past its end. Such a mismatch empties the mesh.
    if (m_DivisionsX < 0 || m_DivisionsY < 0 ||
        vertices != (static_cast<long long>(m_DivisionsX) + 1) * (m_DivisionsY + 1)) {
        ClearMesh(*this);
        return;
    }
    DeleteAllSelectedTriangles();
    // Zero divisions in one direction leave a line of vertices and no cells. The triangle array is
    // emptied, but both groups are still made.
    if (cells == 0) {
        if (m_Triangles) m_Triangles->SetArraySize(0);
    } else if (!CreateTriangleArray(static_cast<unsigned>(2 * cells)))
        return;
    // Even must stay at position 0 and odd at position 1, because drawing picks the colour by
    // position and not by name.
    C3dTriangleGroup* even = RefillGroup(*this, 0, "even", false);
    even->m_Color.SetColor(&Color);
    C3dTriangleGroup* odd = RefillGroup(*this, 1, "odd", false);
    odd->m_Color.SetColor(&m_AltColor);
    int slot = 0;
    for (int i = 0; i < m_DivisionsX; ++i)
        for (int j = 0; j < m_DivisionsY; ++j) {
            C3dTriangleGroup* group = (i + j) % 2 == 0 ? even : odd;
            // e is the cell's corner at (i, j) and g the one at (i + 1, j). With 2 by 3 divisions,
            // cell (1, 2) has e = 6 and g = 10, giving triangles 7, 6, 11 and 11, 6, 10 in the odd
            // group. Both run counter-clockwise seen from +z.
            const int e = i * (m_DivisionsY + 1) + j, g = (i + 1) * (m_DivisionsY + 1) + j;
            SetTriangle(*this, slot++, e + 1, e, g + 1, group);
            SetTriangle(*this, slot++, g + 1, e, g, group);
        }
    C3dObjectMesh::InitGroups();
}

void C3dObjectGrid::DisplayOpenGL3dot3style(C3dWorld* world, int picking, std::list<C3dObjectMesh*>*, bool) {
    // One entry per triangle: an index into the colour pair passed below, or -1 for a triangle
    // that no group lists.
    std::vector<int> colourOf(m_Triangles ? static_cast<size_t>(m_Triangles->GetCount()) : 0, -1);
    int position = 0;
    for (POSITION pos = m_Groups.GetHeadPosition(); pos; ++position) {
        C3dTriangleGroup* group = m_Groups.GetNext(pos);
        // The loop stops at the smaller of the group's count and its list size, so a disagreement
        // between them cannot read past the list.
        for (unsigned k = 0;
             k < group->m_NumTriangles && k < static_cast<unsigned>(group->m_TriangleIndices.GetSize());
             ++k) {
            const unsigned t = group->m_TriangleIndices[static_cast<int>(k)];
            // Position 1 takes m_AltColor, and a group at any other position takes Color. The
            // colours come from the object itself, not from the groups.
            if (t < colourOf.size()) colourOf[t] = position == 1 ? 1 : 0;
        }
    }
    DisplaySceneryMesh(*this, world, picking, *m_Surface, {Color, m_AltColor}, colourOf);
}

void C3dObjectGrid::Copy(C3dObject* target, int children, int flags) {
    if (!target) return;
    // A target of another class still gets the base part through C3dObjectMesh::Copy.
    if (auto* grid = dynamic_cast<C3dObjectGrid*>(target)) {
        grid->m_Width = m_Width;
        grid->m_Depth = m_Depth;
        grid->m_DivisionsX = m_DivisionsX;
        grid->m_DivisionsY = m_DivisionsY;
        grid->m_AltColor.SetColor(&m_AltColor);
    }
    C3dObjectMesh::Copy(target, children, flags);
}

// The copy is a plain new object that the caller takes over. Constructing it uses up one number of
// the grid counter.
C3dObject* C3dObjectGrid::CreateCopy(int children, int flags) {
    auto* copy = new C3dObjectGrid;
    Copy(copy, children, flags);
    return copy;
}

// Calls C3dObject::Serialize and not the mesh version in both directions, so the text holds the
// settings without vertices or triangles. Reading does not consume the opening line here; it
// starts at the first setting.
void C3dObjectGrid::Serialize(CArchive& ar, int version, C3dWorld* world) {
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "\r\n");
        WriteDefinitionLine(ar, "%sC3dObjectGrid {\r\n", in);
        WriteDefinitionLine(ar, "%s\tDepth         < %f >\r\n", in, m_Depth);
        WriteDefinitionLine(ar, "%s\tWidth         < %f >\r\n", in, m_Width);
        WriteDefinitionLine(ar, "%s\tDivisions 'X' < %d >\r\n", in, m_DivisionsX);
        WriteDefinitionLine(ar, "%s\tDivisions 'Y' < %d >\r\n", in, m_DivisionsY);
        WriteDefinitionLine(ar, "%s\tAltColor      < %f %f %f %f > // RGBA\r\n", in, m_AltColor.m_fRed,
                            m_AltColor.m_fGreen, m_AltColor.m_fBlue, m_AltColor.m_fAlpha);
        C3dObject::Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    ReadDefinitionKey(ar, "Depth          < %lf >", &m_Depth);
    ReadDefinitionKey(ar, "Width          < %lf >", &m_Width);
    ReadDefinitionKey(ar, "Divisions 'X'  < %d >", &m_DivisionsX);
    ReadDefinitionKey(ar, "Divisions 'Y'  < %d >", &m_DivisionsY);
    ReadDefinitionKey(ar, "AltColor      < %f %f %f %f >", &m_AltColor.m_fRed, &m_AltColor.m_fGreen,
                      &m_AltColor.m_fBlue, &m_AltColor.m_fAlpha);
    C3dObject::Serialize(ar, version, world);
    // The settings just read describe a mesh that is not built yet, so both steps are requested
    // through the flags.
    SetInitFlags(kInitVertices | kInitGroups);
}

// ---- height map -------------------------------------------------------------------------------------

C3dObjectHeightMap::C3dObjectHeightMap() {
    Name.Format("HeightMap %u", vexel::HeightMapNameNum()++);
    m_SaveAll = 1;
    m_WriteBlock = 0;
    m_Smooth = 1;
    m_SmoothAngle = 75;
    SolidColor = 0;
    ObjectType = 0;
}

// The image is owned by this object alone, which is why Copy has the target load its own.
C3dObjectHeightMap::~C3dObjectHeightMap() {
    delete m_Image;
}

// An empty or null path changes nothing. Otherwise the old image goes first and the pointer is
// cleared, so a failed load leaves null. The path is kept even then, which lets InitVertices try
// again.
int C3dObjectHeightMap::SetHeightMap(const char* path) {
    if (!path || !*path) return 0;
    delete m_Image;
    m_Image = nullptr;
    m_HeightMapPath = path;
    m_Image = CTexture::Create(path);
    return m_Image ? 1 : 0;
}

// Size and resolution change only when the image loads. A result of 1 speaks for the image: a
// resolution too low for two rows or columns still returns 1 with an emptied mesh.
int C3dObjectHeightMap::SetHeightMap(const char* path, double resolution, double depth, double width) {
    if (!SetHeightMap(path)) return 0;
    m_Depth = depth;
    m_Width = width;
    m_Resolution = resolution;
    InitVertices();
    InitGroups();
    C3dObjectMesh::InitGroups();
    return 1;
}

double C3dObjectHeightMap::GetPixel(unsigned char* pixels, unsigned offset) {
    // A sample reads three bytes from its offset; near the end of a one-byte image those would lie
    // past the pixel data, so they repeat its last byte.
    std::size_t size = 0;
    if (m_Image)
        size = static_cast<std::size_t>(m_Image->m_nHeight) * m_Image->m_nWidth * m_Image->GetBytesPerPixel();
    auto byte = [&](std::size_t at) -> double {
        if (size == 0) return pixels[at];
        return at < size ? pixels[at] : pixels[size - 1];
    };
    // The weights are close to 6/11, 4/11 and 1/11 and add up to 1, so the value runs from 0 to 1.
    // Bytes 51, 102 and 204 give 0.2 * 0.0909 + 0.4 * 0.3636 + 0.8 * 0.5455 = 0.6.
    const double value = byte(offset + 2u) / 255 * 0.54545454 + byte(offset + 1u) / 255 * 0.36363636 +
                         byte(offset) / 255 * 0.09090909;
    const double height = value * m_HeightScale;
    return m_Invert ? -height : height;
}

void C3dObjectHeightMap::InitVertices() {
    // Cleared before any early return, so that after a failed build InitGroups finds fewer than
    // two columns and builds no triangles.
    m_Columns = 0;
    m_Rows = 0;
    if (!m_Image && !m_HeightMapPath.IsEmpty()) SetHeightMap(m_HeightMapPath);
    unsigned char* pixels = m_Image ? m_Image->m_pBits : nullptr;
    if (!m_Image || !pixels || m_Image->m_nWidth <= 0 || m_Image->m_nHeight <= 0) {
        ClearMesh(*this);
        return;
    }
    const int width = m_Image->m_nWidth, height = m_Image->m_nHeight;
    const double columns = std::trunc(width * m_Resolution), rows = std::trunc(height * m_Resolution);
    // One row or column has no spacing; such a resolution, or one that makes the mesh absurdly large,
    // builds nothing.
    if (!(columns >= 2) || !(rows >= 2) || columns * rows > kMaxSceneryVertices) {
        ClearMesh(*this);
        return;
    }
    m_Columns = static_cast<int>(columns);
    m_Rows = static_cast<int>(rows);
    if (!CreateVerticeArray(m_Columns * m_Rows)) {
        m_Columns = m_Rows = 0;
        ClearMesh(*this);
        return;
    }
    const unsigned bytes = m_Image->GetBytesPerPixel() ? m_Image->GetBytesPerPixel() : 1;
    for (int j = 0; j < m_Rows; ++j)
        for (int k = 0; k < m_Columns; ++k) {
            // Rounding can land one past the last pixel row, hence the min: 4 pixel rows at
            // resolution 3 make 12 mesh rows, and row 11 gives 11 / 12 * 4 = 3.67, which rounds to
            // 4 and is held at 3.
            const int d = std::min(RoundDouble(static_cast<double>(j) / m_Rows * height), height - 1);
            const int e = std::min(RoundDouble(static_cast<double>(k) / m_Columns * width), width - 1);
            // The offset takes pixel rows as directly following one another, with no padding
            // between them.
            const double z = GetPixel(pixels, bytes * static_cast<unsigned>(e + d * width));
            // Dividing by one less than the count puts the first and last vertices exactly on the
            // edges, which is why at least two rows and columns are required.
            Vertices->GetPoint(j * m_Columns + k)
                ->SetOrigin(-m_Width / 2 + static_cast<double>(k) / (m_Columns - 1) * m_Width,
                            -m_Depth / 2 + static_cast<double>(j) / (m_Rows - 1) * m_Depth, z);
        }
}

void C3dObjectHeightMap::InitGroups() {
    // Without an image the present triangles and groups are left alone.
    if (!m_Image) return;
    if (m_Columns < 2 || m_Rows < 2 || !Vertices || Vertices->GetCount() != m_Columns * m_Rows) {
        ClearMesh(*this);
        return;
    }
    DeleteAllSelectedTriangles();
    if (!CreateTriangleArray(static_cast<unsigned>(2 * (m_Columns - 1) * (m_Rows - 1)))) return;
    // More groups than quads a side would only add empty groups.
    const int groupsX = std::clamp(m_GroupsX, 1, m_Columns - 1),
              groupsY = std::clamp(m_GroupsY, 1, m_Rows - 1);
    // With 8 columns and 5 groups the step is 1.6 rounded to 2. The blocks cover quads 0-2, 2-4,
    // 4-6 and 6-7, and the fifth would start at 8, past the end at 7, so it stays empty.
    const int stepX = RoundDouble(static_cast<double>(m_Columns) / groupsX);
    const int stepY = RoundDouble(static_cast<double>(m_Rows) / groupsY);
    const int bx = groupsX < 2 ? m_Columns - 1 : stepX;
    const int by = groupsY < 2 ? m_Rows - 1 : stepY;
    int slot = 0;
    int y0 = 0, y1 = std::min(by, m_Rows - 1);
    for (int gy = 0; gy < groupsY; ++gy) {
        int x0 = 0, x1 = std::min(bx, m_Columns - 1);
        for (int gx = 0; gx < groupsX; ++gx) {
            CString name;
            name.Format("Group X:%d, Y:%d", gx, gy);
            // Renamed because a position can change its meaning: going from 2 to 3 groups across,
            // position 2 turns from X:0, Y:1 into X:2, Y:0.
            C3dTriangleGroup* group = RefillGroup(*this, gy * groupsX + gx, name, true);
            // A block that starts past its clamped end holds no quads.
            for (int j = y0; j < y1; ++j)
                for (int k = x0; k < x1; ++k) {
                    // n lies one row further than e. With 4 columns, j = 1 and k = 2 give e = 6
                    // and n = 10, hence triangles 10, 6, 11 and 11, 6, 7.
                    const int e = j * m_Columns + k, n = e + m_Columns;
                    SetTriangle(*this, slot++, n, e, n + 1, group);
                    SetTriangle(*this, slot++, n + 1, e, e + 1, group);
                }
            x0 += stepX;
            x1 = std::min(x1 + stepX, m_Columns - 1);
        }
        y0 += stepY;
        y1 = std::min(y1 + stepY, m_Rows - 1);
    }
    // Groups left from a finer division are dropped: going from 3 by 3 to 2 by 2 removes positions
    // 4 to 8.
    DeleteGroupsFrom(*this, groupsX * groupsY);
    C3dObjectMesh::InitGroups();
}

void C3dObjectHeightMap::Copy(C3dObject* target, int children, int flags) {
    if (!target) return;
    if (auto* map = dynamic_cast<C3dObjectHeightMap*>(target)) {
        map->m_Invert = m_Invert;
        map->m_Depth = m_Depth;
        map->m_Width = m_Width;
        map->m_Resolution = m_Resolution;
        map->m_HeightScale = m_HeightScale;
        map->m_GroupsX = m_GroupsX;
        map->m_GroupsY = m_GroupsY;
        map->m_HeightMapPath = m_HeightMapPath;
        // Loads the file again for the target instead of sharing the pointer, since each map
        // deletes its own image.
        map->SetHeightMap(m_HeightMapPath);
    }
    C3dObjectMesh::Copy(target, children, flags);
}

C3dObject* C3dObjectHeightMap::CreateCopy(int children, int flags) {
    auto* copy = new C3dObjectHeightMap;
    Copy(copy, children, flags);
    return copy;
}

// Unlike the grid, this hands over to C3dObjectMesh::Serialize in both directions, so the mesh's
// own part follows the settings.
void C3dObjectHeightMap::Serialize(CArchive& ar, int version, C3dWorld* world) {
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "\r\n");
        WriteDefinitionLine(ar, "%sC3dObjectHeightMap {\r\n", in);
        WriteDefinitionLine(ar, "%s\tHeightMap     < %s >\r\n", in, m_HeightMapPath.GetString());
        WriteDefinitionLine(ar, "%s\tDepth         < %f >\r\n", in, m_Depth);
        WriteDefinitionLine(ar, "%s\tWidth         < %f >\r\n", in, m_Width);
        WriteDefinitionLine(ar, "%s\tResolution    < %f >\r\n", in, m_Resolution);
        WriteDefinitionLine(ar, "%s\tGroupsX       < %d >\r\n", in, m_GroupsX);
        WriteDefinitionLine(ar, "%s\tGroupsY       < %d >\r\n", in, m_GroupsY);
        C3dObjectMesh::Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    CString path;
    // The image is loaded while reading. If that fails the path remains, and InitVertices makes
    // another attempt.
    if (ReadDefinitionText(ar, "HeightMap", path)) {
        m_HeightMapPath = path;
        SetHeightMap(path);
    }
    ReadDefinitionKey(ar, "Depth         < %lf >", &m_Depth);
    ReadDefinitionKey(ar, "Width         < %lf >", &m_Width);
    ReadDefinitionKey(ar, "Resolution    < %lf >", &m_Resolution);
    ReadDefinitionKey(ar, "GroupsX       < %d >", &m_GroupsX);
    ReadDefinitionKey(ar, "GroupsY       < %d >", &m_GroupsY);
    C3dObjectMesh::Serialize(ar, version, world);
}
