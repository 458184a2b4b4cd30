// The scenery objects without a window: floor-grid snapping and lines, the checkerboard and height-map
// meshes, the fractal terrain, the cloud image and the sky box's corners and images.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "fw/Reporter.h"
#include "vexel/3dBoundingBox.h"
#include "vexel/3dCamera.h"
#include "vexel/3dGrid.h"
#include "vexel/3dObjectCloud.h"
#include "vexel/3dObjectGrid.h"
#include "vexel/3dObjectSkyBox.h"
#include "vexel/3dObjectTerrain.h"
#include "vexel/3dPoint.h"
#include "vexel/3dWorld.h"
#include "vexel/Dib.h"
#include "vexel/Vexel.h"

namespace {

// A verbatim one-channel image file, rows bottom first as the format stores them; pixel (x, y) is
// value(x, y).
template <class F> void WriteBw(const std::string& path, unsigned w, unsigned h, F value) {
    // The header is 512 bytes, zero wherever nothing is set below, and the pixel data follows
    // straight after it. Two-byte fields are stored high byte first, so a width of 100 becomes the
    // bytes 0 and 100.
    std::string s(512, '\0');
    s[0] = 0x01, s[1] = static_cast<char>(0xDA); // 474
    s[2] = 0, s[3] = 1;                          // verbatim, one byte a channel
    s[5] = 2;                                    // two dimensions
    s[6] = static_cast<char>(w >> 8), s[7] = static_cast<char>(w & 0xFF);
    s[8] = static_cast<char>(h >> 8), s[9] = static_cast<char>(h & 0xFF);
    s[11] = 1;
    // Rows are appended without padding, so the file is exactly 512 + w * h bytes. Values are cut
    // to one byte; a callback that can exceed 255 has to wrap or limit them itself.
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
            s += static_cast<char>(value(x, y));
    // Binary mode matters on Windows, where a text stream would turn each pixel of value 10 into
    // two bytes and shift the rest. The temporary stream is closed at the end of the statement, so
    // the image can be loaded as soon as this returns.
    std::ofstream(path, std::ios::binary) << s;
}

// Writes a 24-bit bitmap of one colour. The function has to return void because the gtest ASSERT
// macros leave it with a plain return; a failure ends this helper, not the test that called it.
void WriteBmp(const std::string& path, long w, long h, BYTE blue, BYTE green, BYTE red) {
    HGLOBAL dib = CreateEmptyDIB(w, h, 24, BI_RGB);
    BYTE* bits = nullptr;
    SplitDIB(dib, nullptr, nullptr, &bits);
    for (long y = 0; y < h; ++y)
        for (long x = 0; x < w; ++x) {
            // DIB rows are padded to a multiple of four bytes, so the row start comes from
            // DIBRowLength and not from w * 3. A row of 5 pixels holds 15 bytes of colour but
            // takes 16.
            BYTE* p = bits + y * DIBRowLength(w, 24) + x * 3;
            p[0] = blue, p[1] = green, p[2] = red;
        }
    ASSERT_EQ(WriteDIBToFile(path.c_str(), dib), 1);
    FreeDIB(dib);
}

// The grid spacing, grid size and error switch live in the global Vexel object, so a test that
// writes them would change the next one. The fixture saves them before each test and puts them
// back afterwards.
class SceneryTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // The reset comes before the save, so TearDown restores the values a freshly reset library
        // has and not those an earlier test left.
        vexel::ResetLibraryState();
        m_saved = Vexel;
        // Set explicitly, so that tests counting message boxes don't depend on the value the reset
        // leaves.
        Vexel.m_bShowErrors = 1;
    }
    void TearDown() override {
        Vexel.m_bAutoGridSize = m_saved.m_bAutoGridSize;
        for (int k = 0; k < 3; ++k) {
            Vexel.m_fGridSize[k] = m_saved.m_fGridSize[k];
            Vexel.m_fGridSpacing[k] = m_saved.m_fGridSpacing[k];
        }
        Vexel.m_bShowErrors = m_saved.m_bShowErrors;
        TempDirTest::TearDown();
    }
    // Holds just the settings the fixture restores, not a whole CVexel. A test that changes
    // another member of the global object has to add it here, in the assignment below and in
    // TearDown.
    struct Settings {
        int m_bAutoGridSize = 1;
        float m_fGridSize[3] = {20, 20, 20};
        float m_fGridSpacing[3] = {1, 1, 1};
        int m_bShowErrors = 1;
        Settings& operator=(const CVexel& v) {
            m_bAutoGridSize = v.m_bAutoGridSize;
            for (int k = 0; k < 3; ++k) {
                m_fGridSize[k] = v.m_fGridSize[k];
                m_fGridSpacing[k] = v.m_fGridSpacing[k];
            }
            m_bShowErrors = v.m_bShowErrors;
            return *this;
        }
    } m_saved;
};

// Returns -1 for a missing group, so that it can be told from a group that exists but has no
// triangles. The checkerboard cases rely on this: zero divisions expect 0, negative ones -1.
int GroupTriangles(C3dObjectMesh& mesh, const char* name) {
    C3dTriangleGroup* g = mesh.FindGroup(name);
    return g ? static_cast<int>(g->m_NumTriangles) : -1;
}

// A null array counts as 0, so tests can say "no geometry" without caring whether the object
// emptied its array or has none.
int Count(const C3dPointArray* points) {
    return points ? points->GetCount() : 0;
}
int Count(const C3dTriangleArray* triangles) {
    return triangles ? triangles->m_Count : 0;
}

TEST_F(SceneryTest, DefaultNamesCountPerClassFromEveryNewWorld) {
    // The second round shows that the numbering restarts: if the counters ran on, the first grid
    // would then be "Grid 2".
    for (int round = 0; round < 2; ++round) {
        // The world has to be constructed before the objects, because its constructor is what
        // restarts the counters they draw their names from.
        C3dWorld world;
        C3dObjectGrid g0, g1;
        C3dObjectHeightMap h;
        C3dObjectTerrain t;
        C3dObjectCloud c;
        // Sky boxes take no number, so two of them share one name.
        C3dObjectSkyBox s0, s1;
        EXPECT_EQ(g0.Name, "Grid 0");
        EXPECT_EQ(g1.Name, "Grid 1");
        EXPECT_EQ(h.Name, "HeightMap 0");
        EXPECT_EQ(t.Name, "Terrain 0");
        EXPECT_EQ(c.Name, "Cloud 0");
        EXPECT_EQ(s0.Name, "SkyBox");
        EXPECT_EQ(s1.Name, "SkyBox");
    }
}

// ---- floor grid ---------------------------------------------------------------------------------------

TEST_F(SceneryTest, FloorGridSnapsEachAxisToItsSpacing) {
    struct Case {
        float spacing[3];
        double in[3], out[3];
    };
    // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3. With spacing 0.25, 0.13 is
    // 0.52 steps and snaps to one step, 0.25, while 0.3 is 1.2 steps and snaps to the same value.
    // With spacing 2, 2.9 is 1.45 steps and snaps to 2.
    const Case cases[] = {
        {{1, 1, 1}, {2.5, -2.5, 0.49}, {3, -3, 0}},
        {{0.25f, 0.25f, 0.25f}, {0.13, -0.125, 0.3}, {0.25, -0.25, 0.25}},
        // A spacing that is not above 0 leaves its axis as it is.
        {{0, -1, 2}, {0.7, 1.3, 2.9}, {0.7, 1.3, 2}},
    };
    C3dGrid grid;
    for (const Case& c : cases) {
        for (int k = 0; k < 3; ++k)
            Vexel.m_fGridSpacing[k] = c.spacing[k];
        double p[3] = {c.in[0], c.in[1], c.in[2]};
        // The three coordinates are changed in place and the spacing is read from the global
        // settings, which is why the loop above sets it first.
        grid.PointToGrid(&p[0], &p[1], &p[2]);
        for (int k = 0; k < 3; ++k)
            EXPECT_DOUBLE_EQ(p[k], c.out[k]) << c.in[0] << " axis " << k;
    }
}

TEST_F(SceneryTest, FloorGridLinesCoverAnEvenExtentThroughTheOrigin) {
    struct Case {
        const char* name;
        int autoSize;
        double halfWidth, spacingX, spacingY;
        size_t alongY, alongX;
        double firstX, lastX;
    };
    // An extent of -10 to 10 needs 20 / spacing + 1 lines each way: 21 for spacing 1 and 11 for
    // spacing 2. One unusable spacing drops the lines of both directions. The last case would need
    // at least 8000 / 0.0001, or 80 million, lines each way, and gets none.
    const Case cases[] = {
        {"automatic", 1, 7.3, 1, 1, 21, 21, -10, 10},
        {"fixed 20 x 20", 0, 7.3, 1, 1, 21, 21, -10, 10},
        {"automatic, spacing 2", 1, 7.3, 2, 2, 11, 11, -10, 10},
        {"spacing 0", 1, 7.3, 0, 1, 0, 0, 0, 0},
        {"negative spacing", 0, 7.3, 1, -1, 0, 0, 0, 0},
        {"more lines than drawn", 1, 4000, 1e-4, 1e-4, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Vexel.m_bAutoGridSize = c.autoSize;
        // A size of 20 is the full width, so the fixed grid reaches 10 to either side of the
        // origin whatever the half width passed in.
        Vexel.m_fGridSize[0] = Vexel.m_fGridSize[1] = 20;
        const auto lines = C3dGrid::LinesXY(c.halfWidth, c.spacingX, c.spacingY);
        ASSERT_EQ(lines.size(), c.alongY + c.alongX) << c.name;
        // The checks below need lines: front() and back() are undefined on an empty vector, and
        // alongY - 1 would wrap around for an unsigned 0.
        if (lines.empty()) continue;
        EXPECT_FLOAT_EQ(lines.front().from[0], c.firstX) << c.name;
        // The list is in two runs: first the lines parallel to y, ordered by rising x, then those
        // parallel to x, ordered by rising y. Index alongY - 1 therefore ends the first run and
        // alongY starts the second.
        EXPECT_FLOAT_EQ(lines[c.alongY - 1].from[0], c.lastX) << c.name;
        EXPECT_FLOAT_EQ(lines.front().from[1], 10) << c.name;
        EXPECT_FLOAT_EQ(lines.front().to[1], -10) << c.name;
        EXPECT_FLOAT_EQ(lines[c.alongY].from[1], -10) << c.name;
        EXPECT_FLOAT_EQ(lines.back().from[1], 10) << c.name;
        EXPECT_FLOAT_EQ(lines.back().to[0], 10) << c.name;
    }
}

TEST_F(SceneryTest, FloorGridPutsTheLightBackWhetherOrNotItDraws) {
    C3dWorld world;
    C3dCamera camera;
    world.m_Camera = &camera;
    // Display may change the light while it works, so the intensities get values of their own here
    // and are compared after each call.
    world.m_DirectionalLight.AmbientIntensity = 0.3f;
    world.m_DirectionalLight.DiffuseIntensity = 0.6f;
    // The two widths stand for a grid that is drawn and one with too many lines to draw; the light
    // has to come back by either route.
    for (double halfWidth : {7.3, 5000.0}) {
        camera.m_dRight = halfWidth;
        world.m_Grid->Display(&world, 0, 0);
        EXPECT_FLOAT_EQ(world.m_DirectionalLight.AmbientIntensity, 0.3f);
        EXPECT_FLOAT_EQ(world.m_DirectionalLight.DiffuseIntensity, 0.6f);
    }
    // The camera is a local declared after the world, so it is destroyed first. Clearing the
    // pointer keeps the world's destructor from seeing a camera that is gone.
    world.m_Camera = nullptr;
}

// ---- checkerboard grid --------------------------------------------------------------------------------

TEST_F(SceneryTest, GridMeshCountsCellsAndColours) {
    struct Case {
        const char* name;
        int dx, dy;
        int vertices, triangles, even, odd;
    };
    // A mesh of dx by dy cells has (dx + 1) * (dy + 1) vertices and two triangles a cell. For 11 x
    // 11 that is 144 and 242; 61 cells are even and 60 odd, giving 122 and 120. With no divisions
    // in x a single column of 12 vertices remains and both groups exist empty; a negative count
    // makes no groups at all.
    const Case cases[] = {
        {"default", 11, 11, 144, 242, 122, 120},
        {"2 x 1", 2, 1, 6, 4, 2, 2},
        {"no divisions in x", 0, 11, 12, 0, 0, 0},
        {"negative divisions", -3, 4, 0, 0, -1, -1},
    };
    for (const Case& c : cases) {
        C3dObjectGrid grid;
        C3dColor red;
        red.SetColor4f(1, 0, 0, 1);
        grid.SetSize(11, 11, c.dx, c.dy, &red);
        EXPECT_EQ(Count(grid.Vertices), c.vertices) << c.name;
        EXPECT_EQ(Count(grid.m_Triangles), c.triangles) << c.name;
        EXPECT_EQ(GroupTriangles(grid, "even"), c.even) << c.name;
        EXPECT_EQ(GroupTriangles(grid, "odd"), c.odd) << c.name;
    }
    C3dObjectGrid grid;
    // Initialize without SetSize gives the default grid, 11 units and 11 cells each way, centred
    // on the origin. Its 12 x 12 vertices end at index 143.
    grid.Initialize(nullptr);
    const C3dPoint* first = grid.Vertices->GetPoint(0);
    const C3dPoint* last = grid.Vertices->GetPoint(143);
    EXPECT_DOUBLE_EQ(first->x, -5.5);
    EXPECT_DOUBLE_EQ(first->y, -5.5);
    EXPECT_DOUBLE_EQ(last->x, 5.5);
    EXPECT_DOUBLE_EQ(last->y, 5.5);
    // The vertex index runs along y first: point 1 is one cell further in y, not in x. The slot
    // arithmetic at the end of this test follows the same order.
    EXPECT_DOUBLE_EQ(grid.Vertices->GetPoint(1)->y - first->y, 1.0);
    // Cell (0, 0) is even, cell (1, 0) odd; both triangles of a cell face +z.
    C3dTriangleGroup* even = grid.FindGroup("even");
    // There are two levels of index here: the group lists positions in the mesh's triangle array,
    // and each triangle lists positions in the vertex array.
    C3dTriangle* t = grid.m_Triangles->GetAt(static_cast<int>(even->m_TriangleIndices[0]));
    const C3dPoint* a = grid.Vertices->GetPoint(static_cast<int>(t->m_VertexIndices[0]));
    const C3dPoint* b = grid.Vertices->GetPoint(static_cast<int>(t->m_VertexIndices[1]));
    const C3dPoint* d = grid.Vertices->GetPoint(static_cast<int>(t->m_VertexIndices[2]));
    // This is the z part of the cross product of edges a-b and a-d. A positive value means the
    // corners run counter-clockwise seen from +z, so the face points up.
    EXPECT_GT((b->x - a->x) * (d->y - a->y) - (b->y - a->y) * (d->x - a->x), 0);
    std::set<unsigned> odd;
    C3dTriangleGroup* oddGroup = grid.FindGroup("odd");
    for (unsigned k = 0; k < oddGroup->m_NumTriangles; ++k)
        odd.insert(oddGroup->m_TriangleIndices[static_cast<int>(k)]);
    for (int i = 0; i < 11; ++i)
        for (int j = 0; j < 11; ++j) {
            // Cell (i, j) owns triangles 2 * (i * 11 + j) and the one after it; cell (1, 0) has 22
            // and 23. Both have to be in the odd group when i + j is odd and neither when it is
            // even, so a cell split between the colours fails.
            const unsigned slot = 2u * static_cast<unsigned>(i * 11 + j);
            EXPECT_EQ(odd.count(slot) + odd.count(slot + 1), (i + j) % 2 ? 2u : 0u) << i << " " << j;
        }
}

// ---- height map ---------------------------------------------------------------------------------------

TEST_F(SceneryTest, HeightMapSpansItsSizeWithOneVertexPerSample) {
    const std::string path = Path("relief.bw");
    // The brightest pixel is 99 * 2 + 49 = 247, so the modulo never takes effect and brightness
    // rises steadily across the image.
    WriteBw(path, 100, 50, [](unsigned x, unsigned y) { return (x * 2 + y) % 256; });
    C3dObjectHeightMap map;
    map.m_GroupsX = 3;
    // The last two arguments are the extent in y and then in x, as the bounds below show. 0.2f
    // widened to double lies slightly above 0.2, so 100 pixels give just over 20 samples and 50
    // give just over 10: 20 columns, 10 rows and 200 vertices.
    ASSERT_EQ(map.SetHeightMap(path.c_str(), static_cast<double>(0.2f), 30, 40), 1);
    EXPECT_EQ(map.m_Columns, 20);
    EXPECT_EQ(map.m_Rows, 10);
    ASSERT_EQ(Count(map.Vertices), 200);
    C3dBoundingBox box;
    map.Vertices->GetMinMax(&box);
    EXPECT_DOUBLE_EQ(box.m_dMin[0], -20);
    EXPECT_DOUBLE_EQ(box.m_dMax[0], 20);
    EXPECT_DOUBLE_EQ(box.m_dMin[1], -15);
    EXPECT_DOUBLE_EQ(box.m_dMax[1], 15);
    EXPECT_GE(box.m_dMin[2], 0);
    EXPECT_LE(box.m_dMax[2], 10);
    // Three blocks of 7, 7 and 5 quads across, each nine quads high.
    EXPECT_EQ(Count(map.m_Triangles), 2 * 19 * 9);
    // The block width is 19 quads over 3 groups, rounded up to 7, and the last block takes the 5
    // left over. That makes 7 * 9 * 2 = 126 triangles for the first two groups and 5 * 9 * 2 = 90
    // for the third.
    EXPECT_EQ(GroupTriangles(map, "Group X:0, Y:0"), 126);
    EXPECT_EQ(GroupTriangles(map, "Group X:1, Y:0"), 126);
    EXPECT_EQ(GroupTriangles(map, "Group X:2, Y:0"), 90);
    EXPECT_EQ(map.m_Groups.GetCount(), 3);

    // Fewer groups drop the surplus ones; more rename the old and add new ones.
    map.m_GroupsX = 1;
    // InitGroups can be called alone after a change of the group counts: it rebuilds the triangles
    // and groups over the vertices already there, without reading the image again.
    map.InitGroups();
    EXPECT_EQ(map.m_Groups.GetCount(), 1);
    EXPECT_EQ(GroupTriangles(map, "Group X:0, Y:0"), 2 * 19 * 9);
    map.m_GroupsX = 2;
    map.m_GroupsY = 2;
    map.InitGroups();
    EXPECT_EQ(map.m_Groups.GetCount(), 4);
    // Splitting 19 x 9 quads two by two gives blocks of 10 and 9 across and 5 and 4 up, so the
    // last group has 9 * 4 quads.
    EXPECT_EQ(GroupTriangles(map, "Group X:1, Y:1"), 2 * 9 * 4);
    // More groups than quads: one group per quad column, no empty ones.
    map.m_GroupsX = 1000000000;
    map.m_GroupsY = 1;
    map.InitGroups();
    // The requested count is limited to the 19 quad columns, so a huge setting costs no huge loop
    // or allocation.
    EXPECT_EQ(map.m_Groups.GetCount(), 19);
}

TEST_F(SceneryTest, HeightMapSamplesStayInsideOneByteImages) {
    // Every pixel full bright: the three bytes of each sample, the last ones included, read full
    // brightness, so every height is the full height scale.
    const std::string path = Path("edge.bw");
    WriteBw(path, 5, 3, [](unsigned, unsigned) { return 255; });
    // Resolution is samples per pixel. Values above 1 sample a pixel several times, and 3.7 * 5 =
    // 18.5 is no whole number, which tests the rounding at the last column. A read beyond the data
    // would most likely not find 255 and would pull a height below 10.
    for (double resolution : {1.0, 2.0, 3.7}) {
        C3dObjectHeightMap map;
        ASSERT_EQ(map.SetHeightMap(path.c_str(), resolution, 10, 10), 1) << resolution;
        ASSERT_GT(Count(map.Vertices), 0) << resolution;
        for (int i = 0; i < map.Vertices->GetCount(); ++i)
            ASSERT_NEAR(map.Vertices->GetPoint(i)->z, 10, 1e-6) << resolution << " vertex " << i;
    }
}

TEST_F(SceneryTest, HeightMapWithoutAUsableImageKeepsNoGeometry) {
    const std::string good = Path("good.bw"), row = Path("row.bw");
    WriteBw(good, 20, 20, [](unsigned x, unsigned) { return x * 10; });
    WriteBw(row, 20, 1, [](unsigned x, unsigned) { return x; });
    struct Case {
        const char* name;
        std::string path;
        double resolution;
    };
    // Quads need two vertices each way. The first image has just one row; the second has 20
    // columns but at 0.05 is sampled 20 * 0.05 = 1 time across.
    const Case cases[] = {
        {"one row of vertices", row, 1},
        {"one column of vertices", good, 0.05},
        {"an image that does not load", Path("missing.bw"), 1},
    };
    fw::RecordingReporter reporter;
    for (const Case& c : cases) {
        C3dObjectHeightMap map;
        // Each case first builds a valid mesh, so the checks below prove that old geometry is
        // dropped and not merely that none was made.
        ASSERT_EQ(map.SetHeightMap(good.c_str(), 1, 10, 10), 1);
        ASSERT_GT(Count(map.m_Triangles), 0);
        map.SetHeightMap(c.path.c_str());
        map.m_Resolution = c.resolution;
        // Vertices come before groups, since the triangles refer to them by index. Old triangles
        // left over an emptied vertex array would point at nothing, hence the checks on all three
        // containers.
        map.InitVertices();
        map.InitGroups();
        EXPECT_EQ(Count(map.Vertices), 0) << c.name;
        EXPECT_EQ(Count(map.m_Triangles), 0) << c.name;
        EXPECT_EQ(map.m_Groups.GetCount(), 0) << c.name;
    }
}

// ---- terrain ------------------------------------------------------------------------------------------

TEST_F(SceneryTest, TerrainDefaultPatchAndItsFirstHeight) {
    C3dObjectTerrain terrain;
    // With the sea level at 0 the raw heights stay as generated, negative ones included, and can
    // be compared with the formula below.
    terrain.m_SeaLevel = 0;
    terrain.Initialize(nullptr);
    ASSERT_EQ(Count(terrain.Vertices), 33 * 33);
    EXPECT_EQ(Count(terrain.m_Triangles), 2048);
    EXPECT_EQ(terrain.m_Groups.GetCount(), 1);
    EXPECT_EQ(GroupTriangles(terrain, "Group X:0, Y:0"), 2048);
    // Vertices are stored column by column with y running fastest, 33 to a column, because 32
    // quads need 33 points.
    auto z = [&](int x, int y) { return terrain.Vertices->GetPoint(x * 33 + y)->z; };
    for (int corner : {0, 32})
        for (int other : {0, 32})
            EXPECT_EQ(z(corner, other), 0);
    // Seed 0: the generator's first 15-bit value is 38; the centre is the first value drawn.
    const double amplitude = (50 + static_cast<double>(1.1f)) / 2;
    // This is 25.55 * 2^-1.1, about 11.92. The exponent is written as a widened float because that
    // differs from the double 1.1 by more than EXPECT_DOUBLE_EQ tolerates.
    const double scale = amplitude * std::pow(2.0, -static_cast<double>(1.1f));
    // A draw from 0 to 32767 maps to -0.5 to 0.5 and is multiplied by the scale. The draw 38 gives
    // about -5.95. The mean of the four corners is 0, so it adds nothing.
    const double centre = scale * (38.0 / 32767 - 0.5);
    EXPECT_DOUBLE_EQ(z(16, 16), centre);
    // Then the diamonds of the first row (from j = 16) and of the next row (from j = 0), each the mean
    // of its four neighbours (the centre twice, across the wrapped edge) plus the next draw.
    EXPECT_DOUBLE_EQ(z(0, 16), scale * (7719.0 / 32767 - 0.5) + centre / 2);
    // The neighbours are two corners of height 0 and the centre counted twice, so their mean is
    // centre / 2. Drawing in another order would change every later height of the same seed.
    EXPECT_DOUBLE_EQ(z(16, 0), scale * (21238.0 / 32767 - 0.5) + centre / 2);
    EXPECT_DOUBLE_EQ(terrain.Vertices->GetPoint(0)->x, -25);
    EXPECT_DOUBLE_EQ(terrain.Vertices->GetPoint(33 * 33 - 1)->y, 25);
    // Opposite edges are equal, so patches tile.
    for (int j = 0; j <= 32; ++j) {
        EXPECT_EQ(z(0, j), z(32, j)) << j;
        EXPECT_EQ(z(j, 0), z(j, 32)) << j;
    }

    // A second object with the same seed has to match exactly, which holds only if each Initialize
    // seeds the generator anew instead of carrying on its sequence.
    C3dObjectTerrain again;
    again.m_SeaLevel = 0;
    again.Initialize(nullptr);
    for (int i = 0; i < 33 * 33; ++i)
        ASSERT_EQ(again.Vertices->GetPoint(i)->z, terrain.Vertices->GetPoint(i)->z) << i;

    // Three groups across a 32-quad patch: blocks of 10 quads, the last two columns in no group.
    again.m_GroupsTileX = 3;
    // Here the block size rounds down, 32 / 3 = 10, where the height map rounds up. Three groups
    // cover 30 columns, so the triangle array still holds 2048 while the groups refer to 1920 of
    // them.
    again.InitGroups();
    EXPECT_EQ(again.m_Groups.GetCount(), 3);
    EXPECT_EQ(GroupTriangles(again, "Group X:2, Y:0"), 2 * 10 * 32);
    EXPECT_EQ(Count(again.m_Triangles), 2048);
    again.m_GroupsTileY = 1000000000;
    again.InitGroups();
    // The y count is limited to the 32 quad rows while x keeps its 3 groups.
    EXPECT_EQ(again.m_Groups.GetCount(), 3 * 32);
}

TEST_F(SceneryTest, TerrainTilesGroupsSeaAndBands) {
    C3dObjectTerrain tiled;
    tiled.m_TilesX = 2;
    tiled.m_GroupsTileX = 2;
    tiled.m_GroupsTileY = 2;
    tiled.m_HeightSeed = 7;
    tiled.Initialize(nullptr);
    // Neighbouring tiles share their seam column, so two tiles across have 2 * 32 + 1 = 65
    // columns, not 66. The group counts apply per tile: 2 tiles * 2 * 2 = 8 groups of 16 x 16
    // quads, or 512 triangles each.
    ASSERT_EQ(Count(tiled.Vertices), 65 * 33);
    EXPECT_EQ(Count(tiled.m_Triangles), 2 * 2048);
    EXPECT_EQ(tiled.m_Groups.GetCount(), 8);
    EXPECT_EQ(GroupTriangles(tiled, "Group X:3, Y:1"), 512);
    for (int X = 0; X <= 32; ++X)
        for (int Y = 0; Y <= 32; ++Y) {
            // The second tile repeats the first one 32 columns later: same height, x moved by the
            // patch size of 50. X = 32 is the seam, which is the last column of one tile and the
            // first of the next.
            const C3dPoint* a = tiled.Vertices->GetPoint(X * 33 + Y);
            const C3dPoint* b = tiled.Vertices->GetPoint((X + 32) * 33 + Y);
            ASSERT_DOUBLE_EQ(b->x - a->x, 50) << X << " " << Y;
            ASSERT_EQ(b->z, a->z) << X << " " << Y;
        }
    EXPECT_DOUBLE_EQ(tiled.Vertices->GetPoint(0)->x, -50);

    // Sea level 0.3: nothing lies below the sea, the sea is the lowest height and coloured as water.
    double low = 1e9, high = -1e9;
    for (int i = 0; i < tiled.Vertices->GetCount(); ++i) {
        low = std::min(low, tiled.Vertices->GetPoint(i)->z);
        high = std::max(high, tiled.Vertices->GetPoint(i)->z);
    }
    EXPECT_DOUBLE_EQ(low, tiled.m_Bands[3]);
    ASSERT_NE(tiled.m_VertexColors, nullptr);
    ASSERT_EQ(tiled.m_VertexColors->GetCount(), 4);
    std::set<unsigned> bands;
    for (int i = 0; i < tiled.m_Triangles->m_Count; ++i) {
        const C3dTriangle* t = tiled.m_Triangles->GetAt(i);
        for (int k = 0; k < 3; ++k) {
            const double z = tiled.Vertices->GetPoint(static_cast<int>(t->m_VertexIndices[k]))->z;
            // Water is tested first, because the sea height would otherwise fall into one of the
            // land bands. The exact comparison is sound: low was copied from one of these same
            // stored heights. Above the sea, the limits fall from m_Bands[1] to m_Bands[2].
            const unsigned expected = z == low               ? 3u
                                      : z > tiled.m_Bands[1] ? 0u
                                      : z > tiled.m_Bands[2] ? 1u
                                                             : 2u;
            ASSERT_EQ(t->m_ColorIndices[k], expected) << i;
            bands.insert(expected);
        }
    }
    // Shows that this seed reaches all four bands, so no branch of the expected colour goes
    // untested.
    EXPECT_EQ(bands.size(), 4u);
    // Solid colour drops the per-corner colours.
    tiled.SolidColor = 1;
    tiled.InitTerrainColor();
    EXPECT_EQ(tiled.m_VertexColors, nullptr);
    tiled.SolidColor = 0;
    tiled.InitTerrainColor();
    ASSERT_NE(tiled.m_VertexColors, nullptr);
    EXPECT_EQ(tiled.m_VertexColors->GetCount(), 4);
    EXPECT_FLOAT_EQ(tiled.m_VertexColors->GetAt(3)->m_fBlue, 0.85f);
}

TEST_F(SceneryTest, TerrainOfAnArraySizeThatIsNoPowerOfTwoIsFlat) {
    // Midpoint subdivision halves the side down to 1. 24 goes 12, 6, 3 and then has no whole
    // middle, and 1 has no middle to begin with. The mesh is still built, with every height 0: 25
    // * 25 vertices for 24 and 4 for 1.
    for (int size : {24, 1}) {
        C3dObjectTerrain terrain;
        terrain.m_ArraySize = size;
        terrain.Initialize(nullptr);
        ASSERT_EQ(Count(terrain.Vertices), (size + 1) * (size + 1)) << size;
        for (int i = 0; i < terrain.Vertices->GetCount(); ++i)
            ASSERT_EQ(terrain.Vertices->GetPoint(i)->z, 0) << size;
        EXPECT_EQ(Count(terrain.m_Triangles), 2 * size * size) << size;
    }
    // Settings that give no vertices give no triangles or groups either.
    C3dObjectTerrain none;
    none.m_ArraySize = 0;
    none.Initialize(nullptr);
    EXPECT_EQ(Count(none.Vertices), 0);
    EXPECT_EQ(Count(none.m_Triangles), 0);
    EXPECT_EQ(none.m_Groups.GetCount(), 0);
}

// ---- cloud --------------------------------------------------------------------------------------------

TEST_F(SceneryTest, CloudAlphaStepsFollowDensityAndOpacity) {
    // A 2 x 2 image over a 3 x 3 array whose mean is 0: the four pixels lie at m = 0, 0.05, 0.5
    // and 0.25.
    struct Case {
        double density, opacity;
        int alpha[4];
    };
    // Alpha is a number of thirds of 255, times the opacity, cut to a whole number: 42, 85 and 127
    // at opacity 0.5. More density setting means fewer steps: at 0.5 only the pixel with m = 0.5
    // keeps one, and at 0.6 none does.
    const Case cases[] = {
        {0, 0.5, {42, 85, 127, 127}},
        {0, 1, {85, 170, 255, 255}},
        {0.5, 0.5, {0, 0, 42, 0}},
        {0.6, 1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        C3dObjectCloud cloud;
        cloud.m_Density = c.density;
        cloud.m_Opacity = c.opacity;
        ASSERT_TRUE(cloud.Alloc2DFractArray(2));
        // Nine values replace the generated ones, 3 x 3 for a 2 x 2 image. They sum to 0, which
        // keeps the mean out of the expected results.
        cloud.m_FractArray = {-1, -0.16, 0.16, 1, 0, 0, 0, 0, 0};
        unsigned char pixels[16] = {};
        cloud.SetSkyPixelColor(2, pixels);
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(pixels[p * 4 + 3], c.alpha[p]) << c.density << " " << c.opacity << " pixel " << p;
        // Black sky to white cloud: m = 0.5 is white, m = 0 black.
        EXPECT_EQ(pixels[0], 0);
        // Pixels take four bytes with alpha last, so pixel 2 starts at byte 8.
        EXPECT_EQ(pixels[2 * 4], 255);
    }
}

TEST_F(SceneryTest, CloudImageRepeatsForASeedAndStaysInsideItsSize) {
    C3dObjectCloud a, b;
    ASSERT_EQ(a.RenderCloudTextureMap(), 1);
    ASSERT_EQ(b.RenderCloudTextureMap(), 1);
    EXPECT_EQ(a.m_PixelSide, 256);
    // The array has one row and one column more than the image, to hold the repeated edge.
    EXPECT_EQ(a.m_FractArray.size(), 257u * 257u);
    EXPECT_EQ(a.m_Pixels, b.m_Pixels);
    // The array tiles: opposite edges are equal.
    for (int j = 0; j <= 256; ++j)
        ASSERT_EQ(a.m_FractArray[static_cast<size_t>(j)], a.m_FractArray[256u * 257u + j]) << j;

    C3dObjectCloud clock;
    // A negative seed is replaced during the render, so the member itself changes and holds a
    // usable seed afterwards.
    clock.m_HeightSeed = -1;
    clock.RenderCloudTextureMap();
    EXPECT_GE(clock.m_HeightSeed, 0);

    struct Case {
        int size, side;
    };
    // The side is 2 to the power of m_Size, with the exponent kept within 1 to 12: 3 gives 8,
    // while 16 and 31 both give 4096. Without the limit, 31 would overflow an int.
    for (const Case c : {Case{0, 2}, Case{-5, 2}, Case{1, 2}, Case{3, 8}, Case{31, 4096}, Case{16, 4096}}) {
        C3dObjectCloud cloud;
        cloud.m_Size = c.size;
        EXPECT_EQ(cloud.ImageSide(), c.side) << c.size;
        // Only small images are rendered; at four bytes a pixel a side of 4096 would take 64 MiB.
        if (c.side <= 8) {
            ASSERT_EQ(cloud.RenderCloudTextureMap(), 1) << c.size;
            EXPECT_EQ(cloud.m_Pixels.size(), static_cast<size_t>(c.side * c.side * 4)) << c.size;
        }
    }
}

TEST_F(SceneryTest, CloudTilesWidenTheBoundsAndRefuseEditingOnce) {
    C3dObjectCloud cloud;
    cloud.m_Tile = 3;
    cloud.InitVertices();
    C3dBoundingBox box;
    ASSERT_TRUE(cloud.GetShapeBounds(&box));
    // Three tiles of 50 units are 150 wide and centred, so the bounds reach 75 to either side.
    EXPECT_DOUBLE_EQ(box.m_dMin[0], -75);
    EXPECT_DOUBLE_EQ(box.m_dMax[1], 75);
    EXPECT_DOUBLE_EQ(box.m_dMax[2], 0);
    fw::RecordingReporter reporter;
    cloud.DisplayVertices(nullptr, nullptr);
    // The second call must stay silent. A display call can run for every frame, and a box each
    // time would block the user.
    cloud.DisplayVertices(nullptr, nullptr);
    ASSERT_EQ(reporter.Boxes().size(), 1u);
    EXPECT_NE(reporter.LastText().Find("'Tile' member"), -1);
}

// ---- sky box ------------------------------------------------------------------------------------------

TEST_F(SceneryTest, SkyBoxCornersCentredOrStandingOnTheGround) {
    for (int centred : {1, 0}) {
        C3dObjectSkyBox box;
        box.m_CenterSkyBox = centred;
        box.InitVertices();
        ASSERT_EQ(Count(box.Vertices), 8);
        C3dBoundingBox bounds;
        box.Vertices->GetMinMax(&bounds);
        EXPECT_DOUBLE_EQ(bounds.m_dMin[0], -2500);
        EXPECT_DOUBLE_EQ(bounds.m_dMax[1], 2500);
        // Centring affects z alone: the box is 5000 high either way and runs from -2500 to 2500 or
        // from 0 to 5000. In x and y it stays around the origin.
        EXPECT_DOUBLE_EQ(bounds.m_dMin[2], centred ? -2500 : 0);
        EXPECT_DOUBLE_EQ(bounds.m_dMax[2], centred ? 2500 : 5000);
        const C3dPoint* front = box.Vertices->GetPoint(C3dObjectSkyBox::kFaces[0][0]);
        EXPECT_DOUBLE_EQ(front->y, 2500);
    }
    C3dObjectSkyBox wide;
    wide.m_Width = 8000;
    wide.m_Depth = 3000;
    // The far plane is here twice the largest side, 2 * 8000. It follows from the size members,
    // without vertices having been built.
    EXPECT_DOUBLE_EQ(wide.FarPlane(), 16000);
}

TEST_F(SceneryTest, SkyBoxLoadsTheFolderImagesOrNamesTheMissingOne) {
    const std::filesystem::path five = m_dir / "five", text = m_dir / "text";
    std::filesystem::create_directories(five);
    std::filesystem::create_directories(text);
    // "Bottom" is left out on purpose, so these folders are complete only while the ground plane
    // is off.
    for (const char* name : {"Front", "Left", "Back", "Right", "Top"}) {
        WriteBmp((five / (std::string(name) + ".bmp")).string(), 4, 4, 10, 20, 30);
        WriteBmp((text / (std::string(name) + ".bmp")).string(), 4, 4, 10, 20, 30);
    }
    std::ofstream(text / "Readme.txt") << "sky";

    fw::RecordingReporter reporter;
    C3dObjectSkyBox box;
    // An empty path fails without a message; the box count checked further down covers this call
    // too.
    EXPECT_EQ(box.LoadTextures(""), 0);
    box.m_GroundPlane = 0;
    EXPECT_EQ(box.LoadTextures(text.string().c_str()), 1); // "Back.bmp" comes before "Readme.txt"
    // The first file name in order decides whether a folder is accepted. After the rename
    // "Aaa.txt" precedes "Back.bmp", so the same images are now refused, again silently.
    std::filesystem::rename(text / "Readme.txt", text / "Aaa.txt");
    EXPECT_EQ(box.LoadTextures(text.string().c_str()), 0);
    EXPECT_EQ(reporter.Boxes().size(), 0u);

    // With the ground plane the bottom image is needed: it is named, and the maps stay as they were.
    box.m_GroundPlane = 1;
    EXPECT_EQ(box.LoadTextures(five.string().c_str()), 0);
    ASSERT_EQ(reporter.Boxes().size(), 1u);
    EXPECT_NE(reporter.LastText().Find("Bottom.bmp"), -1);
    EXPECT_EQ(box.TextureMaps.GetCount(), 5);
    // The folder is still the one loaded last with success; a failed load must not leave the path
    // and the maps describing different folders.
    EXPECT_EQ(box.GetDirectoryPath(), CString(text.string().c_str()));
    // Without it five faces are drawn.
    box.m_GroundPlane = 0;
    EXPECT_EQ(box.LoadTextures(five.string().c_str()), 1);
    // A new load replaces the maps instead of adding to them, otherwise there would be 10.
    EXPECT_EQ(box.TextureMaps.GetCount(), 5);
    EXPECT_EQ(box.FacesDrawn(box.TextureMaps.GetCount()), 5);
    // The ground plane setting limits the faces even when a sixth map is available.
    EXPECT_EQ(box.FacesDrawn(6), 5);
    box.m_GroundPlane = 1;
    EXPECT_EQ(box.FacesDrawn(6), 6);
    EXPECT_EQ(box.GetDirectoryPath(), CString(five.string().c_str()));
}

} // namespace
