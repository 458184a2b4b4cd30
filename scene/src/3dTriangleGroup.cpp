// Face groups of a mesh: index lists, bounds, frustum test, copy and the group's definition lines.
#include "vexel/3dTriangleGroup.h"

#include <GL/glew.h>

#include <cstring>

#include "GraphicMesh.h"
#include "vexel/3dCamera.h"
#include "vexel/3dMaterial.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"

// Gathers some of a mesh's triangles under one name, colour and material by holding positions in
// the mesh's triangle array, not the triangles themselves. Most methods therefore take the mesh as
// an argument, and the indices hold good only while its arrays keep their order. The number of
// triangles is kept apart from the size of the index array, which may have spare slots. The
// frustum test works on stored bounds, so UpdateBounds has to run after a change to the geometry.
// The text form is a fixed sequence of lines that reading follows step by step.
IMPLEMENT_DYNAMIC(C3dTriangleGroup, CObject)

C3dTriangleGroup::C3dTriangleGroup()
{
    // These ten slots are room, not triangles: m_NumTriangles says how many are in use, and
    // AddTriangleIndex fills the slots before the array grows.
    m_TriangleIndices.SetSize(10, 10);
    m_EdgeIndices.SetSize(10, 10);
    m_AttachmentIndices.RemoveAll();
    m_Color.SetColor4f(1, 1, 1, 1);
    // The maps belong to the mesh.
    m_Textures.m_bOwnsElements = 0;
}

C3dTriangleGroup::~C3dTriangleGroup()
{
    m_TriangleIndices.RemoveAll();
    // Zero means no list was made. Otherwise the OpenGL context that holds the list must be
    // current when the group is destroyed.
    if (m_DisplayList) {
        glDeleteLists(m_DisplayList, 1);
        m_DisplayList = 0;
    }
    FreeDrawArrays();
    while (m_Textures.GetCount() > 0)
        m_Textures.Remove(m_Textures.GetAt(0));
    ReleaseAllTextures();
    m_EdgeIndices.RemoveAll();
}

// ---- index lists --------------------------------------------------------------------------------------

void C3dTriangleGroup::SetSize(unsigned n)
{
    m_TriangleIndices.SetSize(static_cast<int>(n));
    m_NumTriangles = n;
}

// Writes at the count rather than at the end of the array, so spare slots are used first. The
// index is not checked for duplicates or against a mesh.
void C3dTriangleGroup::AddTriangleIndex(unsigned index)
{
    m_TriangleIndices.SetAtGrow(static_cast<int>(m_NumTriangles), index);
    ++m_NumTriangles;
}

void C3dTriangleGroup::AddTriangleIndices(unsigned first, unsigned last)
{
    if (first > last)
        return;
    // The end is tested before the increment, so a last value of the largest unsigned number still
    // ends the loop instead of wrapping to 0. First 3 and last 5 add 3, 4 and 5.
    for (unsigned i = first;; ++i) {
        AddTriangleIndex(i);
        if (i == last)
            break;
    }
}

// Takes a position in the group, not a mesh index. Later entries move down by one, and the
// triangle itself stays in the mesh.
void C3dTriangleGroup::DeleteTriangleIndex(unsigned position)
{
    if (position >= m_NumTriangles || static_cast<int>(position) >= m_TriangleIndices.GetSize())
        return;
    m_TriangleIndices.RemoveAt(static_cast<int>(position));
    --m_NumTriangles;
}

// Turns a position in the group into the mesh's triangle. The count and the array size are
// separate values, so both limits are checked before the slot is read.
C3dTriangle* C3dTriangleGroup::TriangleAt(C3dObjectMesh* mesh, unsigned i) const
{
    if (!mesh || !mesh->m_Triangles || i >= m_NumTriangles || static_cast<int>(i) >= m_TriangleIndices.GetSize())
        return nullptr;
    return mesh->m_Triangles->GetAt(static_cast<int>(m_TriangleIndices[static_cast<int>(i)]));
}

// Returns the position in the group, not the index in the mesh, or -1. Triangles are compared by
// address, so an equal copy is not found.
int C3dTriangleGroup::FindTriangleIndex(C3dObjectMesh* mesh, const C3dTriangle* t) const
{
    if (!t)
        return -1;
    for (unsigned i = 0; i < m_NumTriangles; ++i)
        if (TriangleAt(mesh, i) == t)
            return static_cast<int>(i);
    return -1;
}

int C3dTriangleGroup::FindTriangle(C3dObjectMesh* mesh, const C3dTriangle* t) const
{
    return FindTriangleIndex(mesh, t) >= 0 ? 1 : 0;
}

// ---- geometry ---------------------------------------------------------------------------------------

void C3dTriangleGroup::GetGroupBounds(C3dObjectMesh* mesh, C3dBoundingBox* box) const
{
    if (!box)
        return;
    // Starts with an inverted box so that the first vertex sets both ends. If no vertex is found
    // the box stays inverted, with its minimum above its maximum.
    for (int k = 0; k < 3; ++k) {
        box->m_dMax[k] = -1e20;
        box->m_dMin[k] = 1e20;
    }
    if (!mesh || !mesh->Vertices)
        return;
    for (unsigned i = 0; i < m_NumTriangles; ++i) {
        const C3dTriangle* t = TriangleAt(mesh, i);
        if (!t)
            continue;
        for (int c = 0; c < 3; ++c) {
            const C3dPoint* p = mesh->Vertices->GetPoint(static_cast<int>(t->m_VertexIndices[c]));
            if (!p)
                continue;
            const double v[3] = {p->x, p->y, p->z};
            for (int k = 0; k < 3; ++k) {
                // Both tests are needed, without an else: the first vertex has to replace the
                // maximum and the minimum alike.
                if (v[k] > box->m_dMax[k])
                    box->m_dMax[k] = v[k];
                if (v[k] < box->m_dMin[k])
                    box->m_dMin[k] = v[k];
            }
        }
    }
}

// True says only that there was a mesh and a box to fill, not that the group has triangles.
// Without transform the result stays in the mesh's own coordinates.
bool C3dTriangleGroup::GetBounds(C3dObjectMesh* mesh, C3dBoundingBox* box, int transform) const
{
    if (!mesh || !box)
        return false;
    GetGroupBounds(mesh, box);
    if (transform) {
        double m[4][4];
        mesh->GetTransformMatrix(m, 1);
        box->TransformBounds(&m[0][0]);
    }
    return true;
}

// The stored box is in the mesh's own coordinates and does not follow changes by itself;
// IsGroupInFrustum reads it as it is.
void C3dTriangleGroup::UpdateBounds(C3dObjectMesh* mesh) { GetGroupBounds(mesh, &m_Bounds); }

// Rejects the group only if all eight corners fail the same plane. A box beside a frustum edge can
// pass without being visible, but a visible one is not dropped. The planes must be in the mesh's
// coordinates, like the box. Without a camera the group counts as visible.
int C3dTriangleGroup::IsGroupInFrustum(C3dObjectMesh*, const C3dCamera* camera) const
{
    if (!camera)
        return 1;
    for (int p = 0; p < 6; ++p) {
        const double* plane = camera->m_dFrustum[p];
        bool passed = false;
        for (int c = 0; c < 8 && !passed; ++c) {
            // The bits of c choose minimum or maximum for each axis: c = 5 takes the maximum x,
            // the minimum y and the maximum z.
            const double x = (c & 1) ? m_Bounds.m_dMax[0] : m_Bounds.m_dMin[0];
            const double y = (c & 2) ? m_Bounds.m_dMax[1] : m_Bounds.m_dMin[1];
            const double z = (c & 4) ? m_Bounds.m_dMax[2] : m_Bounds.m_dMin[2];
            passed = plane[0] * x + plane[1] * y + plane[2] * z + plane[3] > 0;
        }
        if (!passed)
            return 0;
    }
    return 1;
}

// i is a position in the group's list, and the value found there picks the mesh's attachment
// point. On failure out is left unchanged.
bool C3dTriangleGroup::GetAttachmentCoords(int i, C3dObjectMesh* mesh, double out[3]) const
{
    if (!mesh || !mesh->AttachmentPoints || i < 0 || i >= m_AttachmentIndices.GetSize())
        return false;
    const C3dPoint* p = mesh->AttachmentPoints->GetPoint(static_cast<int>(m_AttachmentIndices[i]));
    if (!p)
        return false;
    out[0] = p->x;
    out[1] = p->y;
    out[2] = p->z;
    return true;
}

int C3dTriangleGroup::FindIndex(C3dCamera*, C3dObjectMesh* mesh, int, int, C3dWorld*) const
{
    if (!mesh || !mesh->m_GraphicMesh)
        return -1;
    return mesh->m_GraphicMesh->m_nHighlightPoint;
}

// ---- copy -------------------------------------------------------------------------------------------

void C3dTriangleGroup::Copy(C3dObjectMesh* target) const
{
    if (!target)
        return;
    // The indices below are taken over unchanged, so the target's triangles, attachment points and
    // edges must be in the same order as in the source mesh.
    C3dTriangleGroup* g = target->CreateGroup(m_Name, 0);
    // A numbered group gets a fresh number from the target's counter, so it does not repeat one
    // the target already handed out; a group without a number stays without.
    if (m_iName == kGroupNoNumber)
        g->m_iName = kGroupNoNumber;
    else
        g->m_iName = kGroupNumberFlag + static_cast<uint32_t>(target->m_NextGroupId++);
    g->m_Color.SetColor(const_cast<C3dColor*>(&m_Color));
    // The material is shared, not copied, so it must outlive both groups.
    g->m_Material = m_Material;
    g->SetSize(m_NumTriangles);
    for (unsigned i = 0; i < m_NumTriangles && static_cast<int>(i) < m_TriangleIndices.GetSize(); ++i)
        g->m_TriangleIndices[static_cast<int>(i)] = m_TriangleIndices[static_cast<int>(i)];
    g->m_AttachmentIndices.Copy(m_AttachmentIndices);
    g->m_EdgeIndices.Copy(m_EdgeIndices);
}

// ---- text -------------------------------------------------------------------------------------------

namespace {
// A run rising by one is shortened to its two ends: 4, 5, 6, 7 becomes the range < 4, 7 >, while
// 4, 6, 7 takes one line per entry. A single entry counts as a run. An empty list writes nothing,
// which is why Serialize skips the reading when the count is 0.
void WriteIndexList(CArchive& ar, const CUIntArray& list, int n)
{
    if (n <= 0)
        return;
    const char* in = DefinitionIndent;
    bool sequential = true;
    for (int i = 1; i < n && sequential; ++i)
        sequential = list[i] == list[i - 1] + 1;
    WriteDefinitionLine(ar, "%s\t\tSequential?   < %d >\r\n", in, sequential ? 1 : 0);
    if (sequential) {
        WriteDefinitionLine(ar, "%s\t\tMin-Max Range < %d, %d >\r\n", in, static_cast<int>(list[0]),
                            static_cast<int>(list[n - 1]));
        return;
    }
    for (int i = 0; i < n; ++i)
        WriteDefinitionLine(ar, "%s\t\t\t\t  < %d >\r\n", in, static_cast<int>(list[i]));
}

// Fills n entries after the count line; an entry that cannot be read counts as 0.
void ReadIndexList(CArchive& ar, CUIntArray& list, int n)
{
    // The list must already have n entries, since they are assigned, not added. For a range, only
    // the first number and n decide the values: first 4 and n = 4 give 4, 5, 6, 7.
    int sequential = 0;
    ReadDefinitionKey(ar, "Sequential?   < %d >", &sequential);
    if (sequential) {
        int first = 0, last = 0;
        ReadDefinitionKey(ar, "Min-Max Range < %d, %d >", &first, &last);
        for (int i = 0; i < n; ++i)
            list[i] = static_cast<UINT>(first + i);
        return;
    }
    for (int i = 0; i < n; ++i) {
        int value = 0;
        // A bad line is passed over, but at the end of the file the loop stops, so a large count
        // does not keep it running.
        if (!ReadDefinitionKey(ar, "< %d >", &value) && CDefinitionFile::Of(ar).AtEnd())
            return;
        list[i] = static_cast<UINT>(value);
    }
}

// A count read from a file; a negative or absurd count reads as 0.
int ReadCount(CArchive& ar, const char* key)
{
    int n = 0;
    ReadDefinitionKey(ar, key, &n);
    // The limit keeps a damaged count from causing a huge allocation in the callers, which skip
    // the list when they get 0.
    if (n < 0 || n > 100000000) {
        DefinitionReadFailure(ar, "a group list count is out of range");
        return 0;
    }
    return n;
}

// The value of a "Key < value >" line whose key matches; false for another line.
bool ReadNamedValue(CArchive& ar, const char* key, CString& value)
{
    CString line;
    if (!ReadDefinitionLine(ar, line)) {
        DefinitionReadFailure(ar, "the file ends inside a triangle group");
        return false;
    }
    // Only the beginning of the line is compared, so the spacing between the key and the bracket
    // is free.
    if (std::strncmp(line, key, std::strlen(key)) != 0) {
        DefinitionReadFailure(ar, "a triangle group line does not have its key");
        return false;
    }
    // Names may hold blanks and map names hold "<" ... ">" of their own.
    return ExtractStrToLast(line, value);
}
} // namespace

// Both branches must keep the same order of lines, as reading takes them one after another and
// does not search for a key. Materials have to be in the world and texture maps in the mesh before
// a group is read, because they are looked up by name.
void C3dTriangleGroup::Serialize(CArchive& ar, int, C3dWorld* world, C3dObjectMesh* mesh)
{
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "%s\t\tName          < %s >\r\n", in, m_Name.GetString());
        WriteDefinitionLine(ar, "%s\t\tColor         < %f %f %f %f > // RGBA\r\n", in, m_Color.m_fRed,
                            m_Color.m_fGreen, m_Color.m_fBlue, m_Color.m_fAlpha);
        // Written as a signed number, so a value with the top bit set appears negative; the cast
        // on reading restores the same bits, for example 0xFFFFFFFF through -1.
        WriteDefinitionLine(ar, "%s\t\tiName         < %d >\r\n", in, static_cast<int>(m_iName));
        WriteDefinitionLine(ar, "%s\t\tMaterial Name < %s >\r\n", in,
                            m_Material ? m_Material->m_strName.GetString() : "None");
        WriteDefinitionLine(ar, "%s\t\tNum Textures  < %d >\r\n", in, m_Textures.GetCount());
        for (int i = 0; i < m_Textures.GetCount(); ++i)
            WriteDefinitionLine(ar, "%s\t\tTexture Map   < %s >\r\n", in,
                                m_Textures.GetAt(i)->m_strMapName.GetString());
        WriteDefinitionLine(ar, "%s\t\tNum Triangles < %d >\r\n", in, static_cast<int>(m_NumTriangles));
        WriteIndexList(ar, m_TriangleIndices, static_cast<int>(m_NumTriangles));
        WriteDefinitionLine(ar, "%s\t\tNum Attachment Indices < %d >\r\n", in, m_AttachmentIndices.GetSize());
        WriteIndexList(ar, m_AttachmentIndices, m_AttachmentIndices.GetSize());
        WriteDefinitionLine(ar, "%s\t\tNum Edge Indices < %d >\r\n", in, m_EdgeIndices.GetSize());
        WriteIndexList(ar, m_EdgeIndices, m_EdgeIndices.GetSize());
        return;
    }

    CString line;
    if (!ReadDefinitionLine(ar, line)) {
        DefinitionReadFailure(ar, "the file ends inside a triangle group");
        return;
    }
    if (line.Find('<') >= 0 && line.Find('>') > line.Find('<'))
        ExtractStr(line, m_Name);
    ReadDefinitionKey(ar, "Color         < %f %f %f %f >", &m_Color.m_fRed, &m_Color.m_fGreen, &m_Color.m_fBlue,
                      &m_Color.m_fAlpha);
    // Starts from the present value, which therefore remains if the line cannot be read.
    int number = static_cast<int>(m_iName);
    if (ReadDefinitionKey(ar, "iName < %d >", &number))
        m_iName = static_cast<uint32_t>(number);
    // Names and paths may hold blanks: the whole text between the brackets counts.
    CString materialName;
    // The word None stands for no material, so a material with that very name would not be found
    // again.
    if (ReadNamedValue(ar, "Material Name", materialName) && materialName != "None" && world)
        m_Material = world->m_MaterialList.Find(materialName);
    const int textures = ReadCount(ar, "Num Textures  < %d >");
    for (int i = 0; i < textures; ++i) {
        CString mapName;
        // A bad line costs only its own map, while the end of the file ends the reading of the
        // group. A map the mesh does not know is left out.
        if (!ReadNamedValue(ar, "Texture Map", mapName) && CDefinitionFile::Of(ar).AtEnd())
            return;
        if (mesh && !mapName.IsEmpty())
            if (CTextureMap* map = mesh->FindTextureMap(mapName))
                m_Textures.Append(map);
    }
    const int triangles = ReadCount(ar, "Num Triangles < %d >");
    if (triangles) {
        // Sets the count and the array size together, before the entries are assigned by position.
        SetSize(static_cast<unsigned>(triangles));
        ReadIndexList(ar, m_TriangleIndices, triangles);
    }
    const int attachments = ReadCount(ar, "Num Attachment Indices < %d >");
    if (attachments) {
        m_AttachmentIndices.SetSize(attachments);
        ReadIndexList(ar, m_AttachmentIndices, attachments);
    }
    const int edges = ReadCount(ar, "Num Edge Indices < %d >");
    if (edges) {
        m_EdgeIndices.SetSize(edges);
        ReadIndexList(ar, m_EdgeIndices, edges);
    }
}
