// The fractal terrain: diamond-square patch, tiles, groups, sea level and height-band colours.
#include "vexel/3dObjectTerrain.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

#include "SceneryDraw.h"
#include "SceneryMath.h"
#include "vexel/3dPoint.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"
#include "fw/Reporter.h"

// Builds a landscape mesh from a handful of settings. InitVertices has one square patch of heights
// made by diamond-square subdivision and lays copies of it side by side; InitGroups then puts two
// triangles on a grid square, sorts them into groups and has InitTerrainColor choose a height band
// per corner. InitVertices has to run before InitGroups, which checks the vertex count against the
// settings and empties the terrain on a mismatch. Both share the vertex numbering X * rows + Y.
// m_Bands is filled twice, first from the raw patch to place the sea and later from the finished
// vertices to choose colours.
IMPLEMENT_DYNCREATE(C3dObjectTerrain, C3dObjectMesh)

namespace vexel {
unsigned int& TerrainNameNum() {
    static unsigned int counter = 0;
    // The initialiser of a static local runs once, so the counter is handed to AddNamingCounter on
    // the first call and not again.
    static const bool registered = (AddNamingCounter(counter), true);
    (void)registered;
    return counter;
}
} // namespace vexel

namespace {
// Vertex counts above this are taken for a wrong setting rather than a landscape.
constexpr long long kMaxTerrainVertices = 1 << 24;

// Leaves an empty mesh that can be filled again: the two arrays stay in place with a count of 0,
// and the groups go because the triangles they index are gone.
void ClearTerrain(C3dObjectMesh& mesh) {
    mesh.DeleteAllSelectedTriangles();
    if (mesh.Vertices) mesh.Vertices->SetArraySize(0);
    if (mesh.m_Triangles) mesh.m_Triangles->SetArraySize(0);
    mesh.DeleteAllGroups();
}
} // namespace

C3dObjectTerrain::C3dObjectTerrain() : m_Surface(std::make_unique<CColouredTriangles>()) {
    Name.Format("Terrain %u", vexel::TerrainNameNum()++);
    m_SnowColor.SetColor4f(0.95f, 0.95f, 1, 1);
    m_RockColor.SetColor4f(0.55f, 0.55f, 0.6f, 1);
    m_GrassColor.SetColor4f(0.2f, 0.4f, 0.2f, 1);
    m_WaterColor.SetColor4f(0, 0.25f, 0.85f, 1);
    m_SaveAll = 0;
    m_WriteBlock = 0;
    m_Smooth = 1;
    m_SmoothAngle = 75;
    // Zero selects the height-band colours; any other value makes InitTerrainColor drop the vertex
    // colours and the display fall back on Color.
    SolidColor = 0;
    ObjectType = 0;
}

C3dObjectTerrain::~C3dObjectTerrain() = default;

// ---- the patch ---------------------------------------------------------------------------------------

double C3dObjectTerrain::RandNum(double low, double high) {
    return vexel::SceneryRandom(low, high);
}

int C3dObjectTerrain::PowerOf2(int n) {
    return vexel::IsPowerOfTwo(n);
}

// Mean height of the four diagonal neighbours at distance s. With n = 4 and s = 2 the centre (2,
// 2) averages the four patch corners. The caller keeps i and j at least s away from each border,
// since nothing here wraps.
double C3dObjectTerrain::AvgSquareVals(int i, int j, int s, int row, const C3dPoint* p) const {
    auto z = [&](int a, int b) { return p[a * row + b].z; };
    return (z(i - s, j - s) + z(i - s, j + s) + z(i + s, j - s) + z(i + s, j + s)) / 4;
}

// Mean height of the four straight neighbours at distance s. On the borders i == 0 and j == 0 the
// neighbour outside the patch is taken from the opposite side, as if the patch repeated: with n =
// 4 and s = 1, point (0, 1) uses (3, 1) in place of row -1. The point (0, 0) is not asked for,
// because the caller starts row 0 at column s.
double C3dObjectTerrain::AvgDiamondVals(int i, int j, int s, int row, int n, const C3dPoint* p) const {
    auto z = [&](int a, int b) { return p[a * row + b].z; };
    if (i == 0) return (z(0, j - s) + z(0, j + s) + z(n - s, j) + z(s, j)) / 4;
    if (j == 0) return (z(i - s, 0) + z(i + s, 0) + z(i, s) + z(i, n - s)) / 4;
    return (z(i - s, j) + z(i + s, j) + z(i, j - s) + z(i, j + s)) / 4;
}

// Sets the highest height, the two band limits at about 66 and 33 percent of the range, and the
// lowest height. Heights from -10 to 90 give 90, about 56, about 23 and -10. The points must lie
// one after another in memory; an empty input zeroes the bands.
void C3dObjectTerrain::InitColorHeightValues(const C3dPoint* points, int count) {
    if (!points || count <= 0) {
        std::fill(std::begin(m_Bands), std::end(m_Bands), 0.0);
        return;
    }
    double high = points[0].z, low = points[0].z;
    for (int i = 1; i < count; ++i) {
        high = std::max(high, points[i].z);
        low = std::min(low, points[i].z);
    }
    m_Bands[0] = high;
    m_Bands[1] = (high - low) * static_cast<double>(0.66f) + low;
    m_Bands[2] = (high - low) * static_cast<double>(0.33f) + low;
    m_Bands[3] = low;
}

// Fills the (n + 1) x (n + 1) points of patch, which the caller must have allocated. Heights come
// from subdivision if n is a power of two above 1, and are 0 otherwise; the sea and the x and y
// positions are applied in both cases.
void C3dObjectTerrain::FillFractualArray(C3dPoint* patch, int n, double amplitude, double roughness) {
    const int row = n + 1;
    const bool generate = PowerOf2(n) && n != 1;
    if (generate) {
        // A negative seed asks for one from the clock. It is stored in the member, so a later
        // rebuild or a saved file uses the chosen number instead of drawing another.
        if (m_HeightSeed < 0) m_HeightSeed = static_cast<int>(static_cast<std::uint32_t>(std::time(nullptr)));
        fw::SRand(static_cast<unsigned>(m_HeightSeed));
        const double ratio = std::pow(2.0, -roughness);
        // The amplitude is already reduced once before the first pass. With amplitude 100 and
        // roughness 1 the ratio is 0.5, so the first pass shifts heights by at most 25 either way
        // and the second by at most 12.5.
        double scale = amplitude * ratio;
        patch[0].z = patch[n].z = patch[n * row].z = patch[n * row + n].z = 0;
        // The step halves each pass, 4, 2, 1 for n = 8. The square step must come first, because
        // the diamond step averages the centres it has just written.
        for (int s = n / 2; s != 0; s /= 2) {
            for (int i = s; i < n; i += 2 * s)
                for (int j = s; j < n; j += 2 * s)
                    patch[i * row + j].z = scale * RandNum(-0.5, 0.5) + AvgSquareVals(i, j, s, row, patch);
            bool oddRow = false;
            for (int i = 0; i < n; i += s) {
                oddRow = !oddRow;
                // The starting column alternates by row, so that the points visited are those
                // between the corners and centres of this pass. For n = 4 and s = 2 these are (0,
                // 2) and (2, 0).
                for (int j = oddRow ? s : 0; j < n; j += 2 * s) {
                    const double z = scale * RandNum(-0.5, 0.5) + AvgDiamondVals(i, j, s, row, n, patch);
                    patch[i * row + j].z = z;
                    // The loops stop short of row n and column n, which are filled here as copies
                    // of row 0 and column 0. Equal opposite borders let tiles join without a step,
                    // and the next pass reads these copies as neighbours.
                    if (i == 0) patch[n * row + j].z = z;
                    if (j == 0) patch[i * row + n].z = z;
                }
            }
            scale *= ratio;
        }
    } else {
        // Nothing to subdivide: a flat patch rather than heights never written.
        for (int k = 0; k < row * row; ++k)
            patch[k].z = 0;
    }
    InitColorHeightValues(patch, row * row);
    // The sea stands at a fraction of the height range: with heights from -10 to 30 and a level of
    // 0.25 it lies at 0. The range is measured before the sea flattens anything, so the order of
    // these two steps matters.
    m_SeaHeight = m_SeaLevel > 0 ? (m_Bands[0] - m_Bands[3]) * m_SeaLevel + m_Bands[3] : 0;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            C3dPoint& p = patch[i * row + j];
            // The patch is centred on the origin: a width of 100 with n = 4 gives x = -50, -25, 0,
            // 25, 50.
            p.x = -m_Width / 2 + i * m_Width / n;
            p.y = -m_Depth / 2 + j * m_Depth / n;
            if (m_SeaLevel > 0 && p.z <= m_SeaHeight) p.z = m_SeaHeight;
        }
}

// ---- generation --------------------------------------------------------------------------------------

void C3dObjectTerrain::InitVertices() {
    const int n = m_ArraySize;
    // Adjoining tiles share their border line of vertices, so the extra 1 is added once per axis
    // and not once per tile. Two tiles of 64 squares need 129 columns.
    const long long columns = static_cast<long long>(m_TilesX) * n + 1,
                    rows = static_cast<long long>(m_TilesY) * n + 1;
    if (n < 1 || m_TilesX < 1 || m_TilesY < 1 ||
        (static_cast<long long>(n) + 1) * (n + 1) > kMaxTerrainVertices ||
        columns * rows > kMaxTerrainVertices) {
        ClearTerrain(*this);
        return;
    }
    std::vector<C3dPoint> patch;
    try {
        patch.resize(static_cast<size_t>(n + 1) * static_cast<size_t>(n + 1));
    } catch (const std::bad_alloc&) {
        // The previous vertices are left alone here; InitGroups compares their count with the
        // current settings before it builds on them.
        return;
    }
    FillFractualArray(patch.data(), n, (m_Width + m_Height) / 2, m_Height);
    if (!CreateVerticeArray(static_cast<int>(columns * rows))) {
        AfxMessageBox("Not enough memory to create array points!", MB_OK);
        ClearTerrain(*this);
        return;
    }
    for (int X = 0; X < columns; ++X) {
        // A column on a tile border is read from the tile before it, and a border row from the
        // tile after it. With n = 4, X = 4 is patch row 4 of tile 0 while Y = 4 is patch column 0
        // of tile 1. The heights agree because opposite patch borders are equal. X = 0 is handled
        // apart, since (0 - 1) / n would be -1 for n = 1.
        const int tx = X == 0 ? 0 : std::min((X - 1) / n, m_TilesX - 1);
        for (int Y = 0; Y < rows; ++Y) {
            const int ty = std::min(Y / n, m_TilesY - 1);
            const C3dPoint& p = patch[static_cast<size_t>((X - tx * n) * (n + 1) + (Y - ty * n))];
            // Shifts the tiles so that the whole terrain is centred: two tiles of width 100 have
            // their centres at -50 and 50.
            const double dx = -m_Width * (m_TilesX - 1) / 2 + tx * m_Width;
            const double dy = -m_Depth * (m_TilesY - 1) / 2 + ty * m_Depth;
            Vertices->GetPoint(static_cast<int>(X * rows + Y))->SetOrigin(p.x + dx, p.y + dy, p.z);
        }
    }
}

void C3dObjectTerrain::InitGroups() {
    const int n = m_ArraySize;
    const long long columns = static_cast<long long>(m_TilesX) * n + 1,
                    rows = static_cast<long long>(m_TilesY) * n + 1;
    // Without the vertices of these settings (a failed allocation, for one) there is nothing to group.
    if (n < 1 || m_TilesX < 1 || m_TilesY < 1 || !Vertices || Vertices->GetCount() != columns * rows) {
        ClearTerrain(*this);
        return;
    }
    DeleteAllSelectedTriangles();
    if (!CreateTriangleArray(static_cast<unsigned>(2LL * m_TilesX * m_TilesY * n * n))) return;
    // More groups than quads a side would only add empty groups.
    const int perX = std::clamp(m_GroupsTileX, 1, n), perY = std::clamp(m_GroupsTileY, 1, n);
    // Squares per group along each side of a tile: n = 64 with 4 groups gives 16.
    const int bx = n / perX, by = n / perY;
    const int groupsX = m_TilesX * perX, groupsY = m_TilesY * perY;
    int slot = 0, number = 0;
    for (int gx = 0; gx < groupsX; ++gx)
        for (int gy = 0; gy < groupsY; ++gy, ++number) {
            CString name;
            name.Format("Group X:%d, Y:%d", gx, gy);
            C3dTriangleGroup* group = FindGroup(number);
            // An existing group is reused and only renamed and emptied, so whatever else it holds
            // outlives a rebuild.
            if (!group) group = CreateGroup(name, 0);
            group->m_Name = name;
            group->m_TriangleIndices.RemoveAll();
            group->m_NumTriangles = 0;
            for (int X = gx * bx; X < gx * bx + bx; ++X)
                for (int Y = gy * by; Y < gy * by + by; ++Y) {
                    // f is the vertex at (X, Y) and g the one a column further. With rows = 5,
                    // square (1, 2) has f = 7 and g = 12 and yields triangles 7, 12, 8 and 8, 12,
                    // 13, both wound the same way.
                    const int f = static_cast<int>(X * rows + Y), g = static_cast<int>((X + 1) * rows + Y);
                    if (C3dTriangle* t = m_Triangles->GetAt(slot)) {
                        t->SetVerticeIndices(f, g, f + 1);
                        group->AddTriangleIndex(static_cast<unsigned>(slot));
                    }
                    // The slot advances even if no triangle was found there, so a square keeps its
                    // fixed pair of slots.
                    ++slot;
                    if (C3dTriangle* t = m_Triangles->GetAt(slot)) {
                        t->SetVerticeIndices(f + 1, g, g + 1);
                        group->AddTriangleIndex(static_cast<unsigned>(slot));
                    }
                    ++slot;
                }
        }
    // After a change to fewer groups, those numbered from here on are left over from the earlier
    // layout.
    while (C3dTriangleGroup* extra = FindGroup(number))
        DeleteGroup(extra);
    InitTerrainColor();
    C3dObjectMesh::InitGroups();
}

void C3dObjectTerrain::InitTerrainColor() {
    if (SolidColor) {
        delete m_VertexColors;
        m_VertexColors = nullptr;
        return;
    }
    const int nv = Vertices ? Vertices->GetCount() : 0;
    // Measured again because the sea has raised the lowest points. Raw heights of -10 to 30 with
    // the sea at 0 give limits of about 19.8 and 9.9, so a vertex at 12 becomes rock.
    InitColorHeightValues(nv ? Vertices->GetPoint(0) : nullptr, nv);
    if (!CreateColorArray(4)) return;
    // The order snow, rock, grass, water is what the colour indices 0 to 3 mean, here and in the
    // display table.
    C3dColor* bands[4] = {&m_SnowColor, &m_RockColor, &m_GrassColor, &m_WaterColor};
    for (int k = 0; k < 4; ++k)
        if (C3dColor* c = m_VertexColors->GetAt(k)) c->SetColor(bands[k]);
    const int nt = m_Triangles ? m_Triangles->GetCount() : 0;
    for (int i = 0; i < nt; ++i) {
        C3dTriangle* t = m_Triangles->GetAt(i);
        unsigned index[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            const C3dPoint* p = Vertices->GetPoint(static_cast<int>(t->m_VertexIndices[k]));
            const double z = p ? p->z : 0;
            index[k] = z > m_Bands[1] ? 0 : z > m_Bands[2] ? 1 : 2;
            // The exact comparison works because flooded vertices all share one stored height,
            // which is then the minimum. On a flat terrain without sea no limit is exceeded and
            // the corners become grass.
            if (m_SeaLevel > 0 && z == m_Bands[3]) index[k] = 3;
        }
        t->SetColorIndices(index[0], index[1], index[2]);
    }
}

void C3dObjectTerrain::DisplayOpenGL3dot3style(C3dWorld* world, int picking, std::list<C3dObjectMesh*>*,
                                               bool) {
    // A triangle takes the band most of its corners are in (the first corner's on a three-way split).
    const int nt = m_Triangles ? m_Triangles->GetCount() : 0;
    std::vector<int> colourOf(static_cast<size_t>(nt), 0);
    const bool banded = !SolidColor && m_VertexColors && m_VertexColors->GetCount() == 4;
    for (int i = 0; banded && i < nt; ++i) {
        const uint32_t* c = m_Triangles->GetAt(i)->m_ColorIndices;
        // Corners 2, 3, 3 give 3, corners 2, 2, 3 give 2, and 1, 2, 3 give 1.
        const uint32_t pick = (c[1] == c[2]) ? c[1] : c[0];
        colourOf[static_cast<size_t>(i)] = static_cast<int>(std::min<uint32_t>(pick, 3));
    }
    std::vector<C3dColor> colours;
    // The colours come from the members, so a changed band colour shows without another
    // InitTerrainColor.
    if (banded)
        colours = {m_SnowColor, m_RockColor, m_GrassColor, m_WaterColor};
    else
        colours = {Color};
    DisplaySceneryMesh(*this, world, picking, *m_Surface, colours, colourOf);
}

// ---- copies and text ---------------------------------------------------------------------------------

void C3dObjectTerrain::Copy(C3dObject* target, int children, int flags) {
    if (!target) return;
    // A target of another mesh type receives just the base class part. The bands and the sea
    // height are not copied, as generation works them out again.
    if (auto* t = dynamic_cast<C3dObjectTerrain*>(target)) {
        t->m_ArraySize = m_ArraySize;
        t->m_TilesX = m_TilesX;
        t->m_TilesY = m_TilesY;
        t->m_GroupsTileX = m_GroupsTileX;
        t->m_GroupsTileY = m_GroupsTileY;
        t->m_Width = m_Width;
        t->m_Depth = m_Depth;
        t->m_Height = m_Height;
        t->m_HeightSeed = m_HeightSeed;
        t->m_SeaLevel = m_SeaLevel;
        t->m_SnowColor.SetColor(&m_SnowColor);
        t->m_RockColor.SetColor(&m_RockColor);
        t->m_GrassColor.SetColor(&m_GrassColor);
        t->m_WaterColor.SetColor(&m_WaterColor);
    }
    C3dObjectMesh::Copy(target, children, flags);
}

C3dObject* C3dObjectTerrain::CreateCopy(int children, int flags) {
    auto* copy = new C3dObjectTerrain;
    Copy(copy, children, flags);
    return copy;
}

// Both branches handle the fields in the same order. The opening line is written here but not read
// here, so it must have been consumed before a loading call.
void C3dObjectTerrain::Serialize(CArchive& ar, int version, C3dWorld* world) {
    const char* in = DefinitionIndent;
    auto writeColour = [&](const char* key, const C3dColor& c) {
        WriteDefinitionLine(ar, key, in, c.m_fRed, c.m_fGreen, c.m_fBlue, c.m_fAlpha);
    };
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "\r\n");
        WriteDefinitionLine(ar, "%sC3dObjectTerrain {\r\n", in);
        WriteDefinitionLine(ar, "%s\tDepth         < %f >\r\n", in, m_Depth);
        WriteDefinitionLine(ar, "%s\tWidth         < %f >\r\n", in, m_Width);
        WriteDefinitionLine(ar, "%s\tHeight        < %f >\r\n", in, m_Height);
        WriteDefinitionLine(ar, "%s\tHeight Seed   < %d >\r\n", in, m_HeightSeed);
        WriteDefinitionLine(ar, "%s\tSeaLevel      < %f >\r\n", in, m_SeaLevel);
        WriteDefinitionLine(ar, "%s\tTile X-Axis   < %d >\r\n", in, m_TilesX);
        WriteDefinitionLine(ar, "%s\tTile Y-Axis   < %d >\r\n", in, m_TilesY);
        WriteDefinitionLine(ar, "%s\tGroupsTileX   < %d >\r\n", in, m_GroupsTileX);
        WriteDefinitionLine(ar, "%s\tGroupsTileY   < %d >\r\n", in, m_GroupsTileY);
        WriteDefinitionLine(ar, "%s\tArraySize     < %d >\r\n", in, m_ArraySize);
        writeColour("%s\tGrassColor    < %f %f %f %f > // RGBA\r\n", m_GrassColor);
        writeColour("%s\tRockColor     < %f %f %f %f > // RGBA\r\n", m_RockColor);
        writeColour("%s\tSnowColor     < %f %f %f %f > // RGBA\r\n", m_SnowColor);
        writeColour("%s\tWaterColor    < %f %f %f %f > // RGBA\r\n", m_WaterColor);
        C3dObjectMesh::Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    auto readColour = [&](const char* key, C3dColor& c) {
        ReadDefinitionKey(ar, key, &c.m_fRed, &c.m_fGreen, &c.m_fBlue, &c.m_fAlpha);
    };
    ReadDefinitionKey(ar, "Depth         < %lf >", &m_Depth);
    ReadDefinitionKey(ar, "Width         < %lf >", &m_Width);
    ReadDefinitionKey(ar, "Height        < %lf >", &m_Height);
    // These fields are 32-bit numbers whatever the size of long.
    ReadDefinitionKey(ar, "Height Seed   < %d >", &m_HeightSeed);
    ReadDefinitionKey(ar, "SeaLevel      < %lf >", &m_SeaLevel);
    ReadDefinitionKey(ar, "Tile X-Axis   < %d >", &m_TilesX);
    ReadDefinitionKey(ar, "Tile Y-Axis   < %d >", &m_TilesY);
    ReadDefinitionKey(ar, "GroupsTileX   < %d >", &m_GroupsTileX);
    ReadDefinitionKey(ar, "GroupsTileY   < %d >", &m_GroupsTileY);
    ReadDefinitionKey(ar, "ArraySize     < %d >", &m_ArraySize);
    readColour("GrassColor    < %f %f %f %f >", m_GrassColor);
    readColour("RockColor     < %f %f %f %f >", m_RockColor);
    readColour("SnowColor     < %f %f %f %f >", m_SnowColor);
    readColour("WaterColor    < %f %f %f %f >", m_WaterColor);
    C3dObjectMesh::Serialize(ar, version, world);
    // The settings have just changed, so vertices and groups are marked for rebuilding from them.
    SetInitFlags(kInitVertices | kInitGroups);
}
