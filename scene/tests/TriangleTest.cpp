// Triangles, the triangle array (lines and ray hit test), face groups and their lists.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "vexel/3dCamera.h"
#include "vexel/3dMaterial.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dTriangle.h"
#include "vexel/3dTriangleGroup.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"
#include "vexel/Texture.h"

namespace {

// The tests below send data through real files in a temporary folder. Library state is reset
// before each test, after the base class has set up, so that leftovers of an earlier test do not
// influence the next one.
class TriangleFiles : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        vexel::ResetLibraryState();
    }

    // The decoded lines of a written file.
    std::vector<std::string> Lines(const std::string& path)
    {
        CFile f;
        EXPECT_TRUE(f.Open(path.c_str(), CFile::modeRead));
        CArchive ar(&f, CArchive::load);
        CDefinitionFile def(ar);
        std::vector<std::string> lines;
        CString line;
        // Key lines compare without their leading indentation.
        while (def.ReadLine(line))
            lines.emplace_back(line.TrimLeft().GetString());
        return lines;
    }

    // An ASSERT inside this helper leaves the helper, not the calling test, which goes on after a
    // failed open. The archive is closed before the file because it flushes its buffered text into
    // the file at that point.
    template <class Fn> void Write(const std::string& path, Fn fn)
    {
        CFile f;
        ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&f, CArchive::store);
        fn(ar);
        ar.Close();
        f.Close();
    }
    // The line reader is attached to the archive before fn runs and lives until fn has returned.
    // Callers hand Serialize the archive alone and can then ask the reader whether parsing failed.
    template <class Fn> void Read(const std::string& path, Fn fn)
    {
        CFile f;
        ASSERT_TRUE(f.Open(path.c_str(), CFile::modeRead));
        CArchive ar(&f, CArchive::load);
        CDefinitionFile def(ar);
        fn(ar, def);
    }
};

TEST(Triangle, DefaultsTexTableCopyAndWinding)
{
    C3dTriangle t;
    unsigned a, b, c;
    t.GetVerticeIndices(&a, &b, &c);
    EXPECT_EQ(0u, a + b + c);
    EXPECT_EQ(nullptr, t.m_TexCoordIndices);
    EXPECT_EQ(4u, t.m_PrimitiveType);

    // The first write creates the table that was null above. The arguments are set, corner and
    // value, and 0 means success. A corner not yet written in an existing set reads 0, while set
    // 1, which nobody wrote, reads -1. Corner 3 is refused because corners run from 0 to 2.
    EXPECT_EQ(0, t.SetTexCoordIndex(0, 1, 7));
    EXPECT_EQ(7, t.GetTexCoordIndex(0, 1));
    EXPECT_EQ(0, t.GetTexCoordIndex(0, 0));
    EXPECT_EQ(-1, t.GetTexCoordIndex(1, 0));
    EXPECT_EQ(-1, t.SetTexCoordIndex(0, 3, 7));

    t.SetVerticeIndices(1, 2, 3);
    t.SetNormalIndices(4, 5, 6);
    t.SetColorIndices(7, 8, 9);
    t.SetTexCoordIndex(0, 0, 10);
    t.SetTexCoordIndex(0, 2, 12);
    C3dTriangle copy;
    // Copy reads from its argument here. The reversal swaps corners 0 and 2 and leaves corner 1 in
    // place, so vertices 1, 2, 3 become 3, 2, 1. Normals, colours and texture coordinates must be
    // swapped with them, or a corner would end up with the attributes of another one.
    copy.Copy(&t);
    copy.ReversePolygonWinding();
    copy.GetVerticeIndices(&a, &b, &c);
    EXPECT_EQ((std::vector<unsigned>{3, 2, 1}), (std::vector<unsigned>{a, b, c}));
    copy.GetNormalIndices(&a, &b, &c);
    EXPECT_EQ((std::vector<unsigned>{6, 5, 4}), (std::vector<unsigned>{a, b, c}));
    // Per-corner colours follow their corners.
    copy.GetColorIndices(&a, &b, &c);
    EXPECT_EQ((std::vector<unsigned>{9, 8, 7}), (std::vector<unsigned>{a, b, c}));
    EXPECT_EQ(12, copy.GetTexCoordIndex(0, 0));
    EXPECT_EQ(10, copy.GetTexCoordIndex(0, 2));
}

TEST(TriangleArray, SizingKeepsLeadingTriangles)
{
    C3dTriangleArray arr;
    // A count of zero or less is refused with 0, whereas a successful call returns 1.
    EXPECT_EQ(0, arr.Create(0));
    EXPECT_EQ(0, arr.Create(-1));
    EXPECT_EQ(0, arr.SetArraySize(-1));
    ASSERT_EQ(1, arr.Create(3));
    // Triangle i starts with vertex i, so the first index of a slot later tells which triangle it
    // holds.
    for (int i = 0; i < 3; ++i)
        arr.m_TriangleData[i].SetVerticeIndices(i, i + 1, i + 2);
    C3dTriangle* before = arr.m_TriangleData;
    // Asking for the present size must not reallocate, so the data pointer stays the same.
    // Shrinking to two drops the last triangle, and slot 1 still starts with vertex 1.
    EXPECT_EQ(1, arr.SetArraySize(3));
    EXPECT_EQ(before, arr.m_TriangleData);
    EXPECT_EQ(1, arr.SetArraySize(2));
    ASSERT_EQ(2, arr.m_Count);
    EXPECT_EQ(1u, arr.m_TriangleData[1].m_VertexIndices[0]);
    // Adding grows the array from two to three. The last three arguments become texture
    // coordinates of set 0, so corner 2 reads 6.
    EXPECT_EQ(1, arr.AddTriangle(7, 8, 9, 1, 1, 1, 4, 5, 6));
    EXPECT_EQ(6, arr.m_TriangleData[2].GetTexCoordIndex(0, 2));
    C3dTriangleArray target;
    // Unlike the copy of a single triangle, this one writes into its argument.
    ASSERT_EQ(1, arr.Copy(&target));
    EXPECT_EQ(3, target.m_Count);
    EXPECT_EQ(9u, target.m_TriangleData[2].m_VertexIndices[2]);
}

TEST_F(TriangleFiles, LinesOfEveryModeRoundTrip)
{
    // The mode is a bit mask: 1 adds normals, 2 texture coordinates and 4 colours, while vertices
    // are written in every mode. Counting from 0 to 7 covers each combination. Mode 5, for
    // example, is 4 + 1 and yields vertices, normals and colours.
    for (unsigned long mode = 0; mode < 8; ++mode) {
        SCOPED_TRACE(mode);
        C3dTriangleArray arr;
        arr.Create(2);
        arr.m_TriangleData[0].SetVerticeIndices(0, 1, 2);
        arr.m_TriangleData[0].SetNormalIndices(3, 4, 5);
        arr.m_TriangleData[0].SetColorIndices(6, 7, 8);
        arr.m_TriangleData[1].SetVerticeIndices(2, 1, 3);
        // Just the second triangle gets a texture table. The first must therefore be written as
        // -1/-1/-1 in the modes with bit 2, and must still have no table after reading.
        arr.m_TriangleData[1].SetTexCoordIndex(0, 0, 9);
        const std::string path = Path("lines.txt");
        Write(path, [&](CArchive& ar) { arr.Serialize(ar, 0, mode); });
        if (mode == 5) {
            const auto lines = Lines(path);
            ASSERT_EQ(2u, lines.size());
            EXPECT_EQ("< 0/1/2, 3/4/5, 6/7/8 >", lines[0]);
        }
        if (mode == 2) {
            EXPECT_EQ("< 0/1/2, -1/-1/-1 >", Lines(path)[0]);
        }
        C3dTriangleArray back;
        // The lines carry no triangle count, as the two-line file of mode 5 shows, so the
        // receiving array has to be sized before it is read.
        back.Create(2);
        Read(path, [&](CArchive& ar, CDefinitionFile& def) {
            back.Serialize(ar, 0, mode);
            EXPECT_FALSE(def.HasFailed()) << def.Failure().GetString();
        });
        const C3dTriangle& t = back.m_TriangleData[0];
        EXPECT_EQ(2u, t.m_VertexIndices[2]);
        // A field left out by the mode keeps the default of a new triangle: 0 for normals and
        // colours, -1 for a missing texture coordinate.
        EXPECT_EQ((mode & 1) ? 5u : 0u, t.m_NormalIndices[2]);
        EXPECT_EQ((mode & 4) ? 8u : 0u, t.m_ColorIndices[2]);
        EXPECT_EQ(nullptr, t.m_TexCoordIndices);
        EXPECT_EQ((mode & 2) ? 9 : -1, back.m_TriangleData[1].GetTexCoordIndex(0, 0));
        EXPECT_EQ(3u, back.m_TriangleData[1].m_VertexIndices[2]);
    }
}

// A unit square in z = 0 facing +z: triangles (0,1,2) and (0,2,3) sharing the diagonal.
struct HitCase {
    const char* what;
    double eye[3];
    double target[3];
    int expected; // triangle index, -1 for none
};

// Each case sends one ray at the unit square and names the triangle that must be reported.
class TriangleHit : public ::testing::TestWithParam<HitCase> {};

TEST_P(TriangleHit, NearestFacingTriangle)
{
    const HitCase& hc = GetParam();
    C3dPoint v[4] = {C3dPoint(0, 0, 0, 0), C3dPoint(1, 0, 0, 0), C3dPoint(1, 1, 0, 0), C3dPoint(0, 1, 0, 0)};
    C3dTriangleArray arr;
    arr.Create(2);
    arr.m_TriangleData[0].SetVerticeIndices(0, 1, 2);
    arr.m_TriangleData[1].SetVerticeIndices(0, 2, 3);
    C3dCamera camera;
    for (int k = 0; k < 3; ++k)
        camera.m_dEye[k] = hc.eye[k];
    // The direction runs from the target back to the eye, against the line of sight. An eye at z =
    // 10 over a target at z = 0 gives (0, 0, 1). It is scaled to length 1 so that the result of
    // the hit test can be compared as a distance.
    double dir[3] = {hc.eye[0] - hc.target[0], hc.eye[1] - hc.target[1], hc.eye[2] - hc.target[2]};
    const double len = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
    for (double& d : dir)
        d /= len;
    C3dTriangle* hit = arr.Intersect(&camera, dir, v);
    // The array returns a pointer into its own data, and GetIndex turns it back into the slot
    // number. Null stands for a miss.
    EXPECT_EQ(hc.expected, hit ? arr.GetIndex(hit) : -1) << hc.what;
    if (hit) {
        // The single-triangle test returns a signed distance along the reversed direction, so a
        // hit 10 units ahead gives -10. Comparing with the eye's z works because the rays that hit
        // run straight down the z axis.
        EXPECT_NEAR(-(hc.eye[2]), hit->Intersect(&camera, dir, v), 1e-9) << hc.what;
    }
}

// Both triangles wind counter-clockwise seen from +z, so the ray from z = -10 meets their backs
// and misses. In the case behind the eye the ray looks from z = 10 towards z = 20, away from the
// square. On the diagonal both triangles are hit at the same distance and the first one is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriangleHit,
    ::testing::Values(HitCase{"inside the first", {0.8, 0.2, 10}, {0.8, 0.2, 0}, 0},
                      HitCase{"inside the second", {0.2, 0.8, 5}, {0.2, 0.8, 0}, 1},
                      HitCase{"beside the square", {2, 2, 10}, {2, 2, 0}, -1},
                      HitCase{"on the shared edge: the lower index", {0.5, 0.5, 10}, {0.5, 0.5, 0}, 0},
                      HitCase{"from behind", {0.8, 0.2, -10}, {0.8, 0.2, 0}, -1},
                      HitCase{"behind the eye", {0.8, 0.2, 10}, {0.8, 0.2, 20}, -1},
                      HitCase{"one unit in front of the eye", {0.8, 0.2, 1}, {0.8, 0.2, 0}, 0},
                      HitCase{"parallel to the plane", {-5, 0.5, 0}, {5, 0.5, 0}, -1}));

// With no triangles the result is null, and the single vertex passed in is no more than a
// placeholder.
TEST(TriangleArray, EmptyArrayHitsNothing)
{
    C3dTriangleArray arr;
    C3dCamera camera;
    const double dir[3] = {0, 0, 1};
    C3dPoint v;
    EXPECT_EQ(nullptr, arr.Intersect(&camera, dir, &v));
}

TEST(TriangleGroupList, FindDeleteAndOwnership)
{
    C3dTriangleGroupList list;
    const char* names[] = {"A", "B", "A"};
    std::vector<C3dTriangleGroup*> g;
    for (const char* n : names) {
        // The test keeps raw pointers for comparison and deletes none of the groups itself.
        g.push_back(new C3dTriangleGroup);
        g.back()->m_Name = n;
        list.Append(g.back());
    }
    // A search by name starts after the group given as second argument, or at the head for null.
    // With A, B, A, continuing from the first A reaches the third entry. Upper and lower case
    // count as different.
    EXPECT_EQ(g[0], list.Find("A", nullptr, 1));
    EXPECT_EQ(g[2], list.Find("A", g[0], 1));
    EXPECT_EQ(nullptr, list.Find("a", nullptr, 1));
    C3dTriangleGroup other;
    // A search by pointer tells whether that very object is in the list, whatever its name.
    EXPECT_EQ(nullptr, list.Find(&other));
    EXPECT_EQ(g[1], list.Find(g[1]));
    // Delete takes a position. One past the end returns 0 and leaves the list unchanged.
    EXPECT_EQ(0, list.Delete(5));
    EXPECT_EQ(3, list.GetCount());
    EXPECT_EQ(1, list.Delete(1));
    EXPECT_EQ(2, list.GetCount());
}

TEST(TriangleGroup, IndexListsAndCopy)
{
    C3dTriangleGroup g;
    g.SetSize(0);
    // Both ends of the range are included, so 3 to 5 adds three indices. The call with the ends
    // swapped leaves the count at three.
    g.AddTriangleIndices(3, 5);
    g.AddTriangleIndices(5, 3);
    ASSERT_EQ(3u, g.m_NumTriangles);
    // The argument is a position in the list, not a triangle number. Removing position 0 drops
    // triangle 3 and leaves 4 and 5, while position 9 does not exist and is ignored.
    g.DeleteTriangleIndex(0);
    g.DeleteTriangleIndex(9);
    ASSERT_EQ(2u, g.m_NumTriangles);
    EXPECT_EQ(4u, g.m_TriangleIndices[0]);

    C3dObjectMesh target;
    // Copying adds a duplicate of the group to the target mesh. A numbered name takes the next
    // free number of that mesh, here 7 instead of 2, and the counter moves on to 8. This keeps
    // copied groups from clashing with numbers already used there. A group without a number stays
    // without one.
    target.m_NextGroupId = 7;
    g.m_iName = kGroupNumberFlag + 2;
    g.Copy(&target);
    C3dTriangleGroup* c = target.FindGroup(0);
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(kGroupNumberFlag + 7, c->m_iName);
    EXPECT_EQ(8, target.m_NextGroupId);
    EXPECT_EQ(2u, c->m_NumTriangles);
    g.m_iName = kGroupNoNumber;
    g.Copy(&target);
    EXPECT_EQ(kGroupNoNumber, target.FindGroup(1)->m_iName);
}

TEST_F(TriangleFiles, GroupLinesAndNamesWithBlanks)
{
    C3dWorld world;
    auto* steel = C3dMaterial::Create();
    steel->m_strName = "Brushed Steel";
    // The group's text stores the material by name, so the material must be in the world's list
    // before the group is read back.
    world.m_MaterialList.Append(steel);
    C3dObjectMesh mesh;
    C3dTriangleGroup fresh;
    const std::string path = Path("group.txt");
    Write(path, [&](CArchive& ar) { fresh.Serialize(ar, 0, &world, &mesh); });
    auto lines = Lines(path);
    ASSERT_EQ(19u, lines.size());
    EXPECT_EQ("Name          < default >", lines[0]);
    EXPECT_EQ("Color         < 1.000000 1.000000 1.000000 1.000000 > // RGBA", lines[1]);
    EXPECT_EQ("Material Name < None >", lines[3]);
    EXPECT_EQ("Num Edge Indices < 10 >", lines[7]);

    C3dTriangleGroup g;
    g.m_Name = "Top Face";
    // The flag is the lowest 32-bit integer, -2147483648, so number 3 appears in the text as
    // -2147483645.
    g.m_iName = kGroupNumberFlag + 3;
    g.m_Material = steel;
    g.SetSize(0);
    // Triangles 5 to 8 have no gaps and are stored as one range. Attachments 4 and 9 leave a gap,
    // so they are marked as not sequential.
    g.AddTriangleIndices(5, 8);
    g.m_AttachmentIndices.Add(4);
    g.m_AttachmentIndices.Add(9);
    // A new group starts with ten edge entries, which are removed here so that the text states a
    // count of zero.
    g.m_EdgeIndices.RemoveAll();
    Write(path, [&](CArchive& ar) { g.Serialize(ar, 0, &world, &mesh); });
    lines = Lines(path);
    EXPECT_EQ("iName         < -2147483645 >", lines[2]);
    EXPECT_EQ("Sequential?   < 1 >", lines[6]);
    EXPECT_EQ("Min-Max Range < 5, 8 >", lines[7]);
    EXPECT_EQ("Sequential?   < 0 >", lines[9]);
    EXPECT_EQ("Num Edge Indices < 0 >", lines.back());

    C3dTriangleGroup back;
    Read(path, [&](CArchive& ar, CDefinitionFile& def) {
        back.Serialize(ar, 0, &world, &mesh);
        EXPECT_FALSE(def.HasFailed()) << def.Failure().GetString();
    });
    EXPECT_EQ(CString("Top Face"), back.m_Name);
    EXPECT_EQ(kGroupNumberFlag + 3, back.m_iName);
    // A material name with a blank finds its material again.
    EXPECT_EQ(steel, back.m_Material);
    ASSERT_EQ(4u, back.m_NumTriangles);
    EXPECT_EQ(8u, back.m_TriangleIndices[3]);
    ASSERT_EQ(2, back.m_AttachmentIndices.GetSize());
    EXPECT_EQ(9u, back.m_AttachmentIndices[1]);
    // A stored count of zero does not clear the list: the receiving group keeps the ten entries it
    // was created with.
    EXPECT_EQ(10, back.m_EdgeIndices.GetSize());
}

TEST_F(TriangleFiles, GroupTextureMapsWithBlanksInTheirNames)
{
    C3dObjectMesh mesh;
    auto* map = new CTextureMap;
    // The name contains blanks and also the angle brackets that enclose values in this format, so
    // a reader that stops at the first one would cut it short.
    map->m_strMapName = "wood grain <TextureMap No. 0>";
    mesh.TextureMaps.Append(map);
    C3dTriangleGroup g;
    g.m_Textures.Append(map);
    g.SetSize(1);
    const std::string path = Path("tex.txt");
    Write(path, [&](CArchive& ar) { g.Serialize(ar, 0, nullptr, &mesh); });
    C3dTriangleGroup back;
    Read(path, [&](CArchive& ar, CDefinitionFile&) { back.Serialize(ar, 0, nullptr, &mesh); });
    ASSERT_EQ(1, back.m_Textures.GetCount());
    // Reading must yield the mesh's own map object, not a second one with the same name.
    EXPECT_EQ(map, back.m_Textures.GetAt(0));
    // A mesh without maps cannot resolve the reference. The reference is dropped, but the rest of
    // the group is still read, including its one triangle.
    C3dObjectMesh bare;
    C3dTriangleGroup none;
    Read(path, [&](CArchive& ar, CDefinitionFile&) { none.Serialize(ar, 0, nullptr, &bare); });
    EXPECT_EQ(0, none.m_Textures.GetCount());
    EXPECT_EQ(1u, none.m_NumTriangles);
}

TEST_F(TriangleFiles, GroupListSkipsEmptyGroups)
{
    C3dObjectMesh mesh;
    for (int i = 0; i < 3; ++i) {
        C3dTriangleGroup* g = mesh.CreateGroup("F", 0);
        // The middle group gets no triangles, and the writer leaves it out: three groups go in,
        // two come back.
        g->SetSize(i == 1 ? 0 : 2);
    }
    const std::string path = Path("groups.txt");
    Write(path, [&](CArchive& ar) { mesh.m_Groups.Serialize(ar, 0, nullptr, &mesh); });
    int openers = 0;
    for (const auto& l : Lines(path))
        openers += l.find("C3dTriangleGroup {") != std::string::npos;
    EXPECT_EQ(2, openers);
    C3dTriangleGroupList back;
    Read(path, [&](CArchive& ar, CDefinitionFile&) { back.Serialize(ar, 0, nullptr, &mesh); });
    EXPECT_EQ(2, back.GetCount());
}

// Strip and fan classification of the fixed-function path.
struct RunCase {
    const char* what;
    // Each inner list holds the three vertex indices of one triangle.
    std::vector<std::vector<unsigned>> triangles;
    // The expected runs as mode, first vertex and vertex count. The modes are OpenGL's: 4 for
    // separate triangles, 5 for a strip and 6 for a fan.
    std::vector<PrimitiveRun> runs;
    // The expected place of each triangle in its run: 0 opens a strip or fan, 1 lies inside it and
    // 2 ends it. A separate triangle is marked 2 as well.
    std::vector<unsigned> positions;
};

class GroupRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(GroupRuns, Classify)
{
    const RunCase& rc = GetParam();
    C3dObjectMesh mesh;
    mesh.CreateTriangleArray(static_cast<unsigned>(rc.triangles.size()));
    for (size_t i = 0; i < rc.triangles.size(); ++i)
        mesh.m_Triangles->m_TriangleData[i].SetVerticeIndices(rc.triangles[i][0], rc.triangles[i][1],
                                                              rc.triangles[i][2]);
    C3dTriangleGroup* g = mesh.CreateGroup("g", 0);
    // The group is emptied first so that it holds exactly the triangles of the case. PreBuildGroup
    // then has to run before the classification.
    g->SetSize(0);
    g->AddTriangleIndices(0, static_cast<unsigned>(rc.triangles.size() - 1));
    g->PreBuildGroup(&mesh);
    g->OptimizeDrawingPrimitives(&mesh);
    ASSERT_NE(nullptr, g->m_DrawArrays);
    // The run count is asserted, not merely expected, because the loop below indexes the runs by
    // it.
    ASSERT_EQ(rc.runs.size(), g->m_DrawArrays->runCount) << rc.what;
    for (size_t r = 0; r < rc.runs.size(); ++r) {
        EXPECT_EQ(rc.runs[r].mode, g->m_DrawArrays->runs[r].mode) << rc.what;
        EXPECT_EQ(rc.runs[r].first, g->m_DrawArrays->runs[r].first) << rc.what;
        EXPECT_EQ(rc.runs[r].count, g->m_DrawArrays->runs[r].count) << rc.what;
    }
    for (size_t i = 0; i < rc.positions.size(); ++i)
        EXPECT_EQ(rc.positions[i], mesh.m_Triangles->m_TriangleData[i].m_StripPosition) << rc.what << " " << i;
}

// A strip or fan of n triangles needs n + 2 vertices, so four triangles in a strip take 6, against
// 12 when drawn separately. Neighbouring separate triangles share one run, as three singles with 9
// vertices show. In the mixed case the second run starts at vertex 4, right after the four
// vertices of the strip.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupRuns,
    ::testing::Values(RunCase{"strip of two", {{0, 1, 2}, {2, 1, 3}}, {{5, 0, 4}}, {0, 2}},
                      RunCase{"fan of three", {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}, {{6, 0, 5}}, {0, 1, 2}},
                      RunCase{"strip of four", {{0, 1, 2}, {2, 1, 3}, {2, 3, 4}, {4, 3, 5}}, {{5, 0, 6}}, {0, 1, 1, 2}},
                      RunCase{"three singles", {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}}, {{4, 0, 9}}, {2, 2, 2}},
                      RunCase{"strip then single", {{0, 1, 2}, {2, 1, 3}, {6, 7, 8}}, {{5, 0, 4}, {4, 4, 3}}, {0, 2, 2}},
                      RunCase{"one triangle", {{0, 1, 2}}, {{4, 0, 3}}, {2}}));

} // namespace
