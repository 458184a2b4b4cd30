// The GTS surface reader: triangles from edge pairs, the summary box, surfaces of any size, the file
// title, and damaged files refused with a message.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MeshMeasure.h"
#include "TestFiles.h"
#include "fw/Reporter.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dPoint.h"
#include "vexel/3dTriangle.h"
#include "vexel/3dTriangleGroup.h"
#include "vexel/GTSOBJ.h"
#include "vexel/Vexel.h"

namespace {

// Writes GTS text to a file, reads it with CGTSOBJ and checks the mesh, the message boxes and the
// fields the reader keeps. The text starts with the numbers of vertices, edges and faces, followed
// by those lines in that order; edges name vertices and faces name edges, both counted from 1,
// while mesh indices count from 0. A RecordingReporter has to exist before the read to catch its
// boxes. The switch for showing errors is global, so the fixture turns it on for each test and
// puts it back afterwards.
class GtsImport : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        vexel::ResetLibraryState();
        // The value is saved after the reset, so TearDown restores the library's state as it was
        // after resetting.
        m_showErrors = Vexel.m_bShowErrors;
        Vexel.m_bShowErrors = 1;
    }
    void TearDown() override {
        Vexel.m_bShowErrors = m_showErrors;
        TempDirTest::TearDown();
    }
    // The caller owns the mesh, and a refused file gives a null pointer. Reading again under the
    // same name overwrites the earlier file, and the default name is why so many tests expect the
    // title "plate".
    std::unique_ptr<C3dObjectMesh> Read(const std::string& text, const char* name = "plate.gts") {
        const std::string path = Path(name);
        WriteBytes(path, text);
        return std::unique_ptr<C3dObjectMesh>(m_reader.ReadOBJFile(nullptr, path.c_str(), 1, 1));
    }
    static std::string Corners(C3dObjectMesh& mesh, int t) {
        unsigned a = 0, b = 0, c = 0;
        mesh.m_Triangles->GetAt(t)->GetVerticeIndices(&a, &b, &c);
        return std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c);
    }
    // One reader serves all reads of a test, so its title and directory describe the latest file.
    CGTSOBJ m_reader;
    int m_showErrors = 1;
};

// The text stops before the face line, so each test appends its own. Names after the counts, a
// stray word after a vertex, tabs and Windows line ends must all be tolerated.
const char* const kTriangle = "3 3 1 GtsSurface GtsFace GtsEdge GtsVertex\r\n"
                              "0 0 0\r\n"
                              "1.5 0 0 extra\r\n"
                              "0\t2 -0.25\r\n"
                              "1 2\r\n"
                              "2 3\r\n"
                              "3 1\r\n";

// The first edge gives the first two corners and the next edge adds the vertex still missing. Face
// "2 3 1" starts with edge 2, from vertex 2 to 3, and ends at vertex 1, hence 1,2,0. Face "1 3 2"
// starts with the same edge as "1 2 3", so it has the same corners.
TEST_F(GtsImport, OneTriangleFollowsItsFirstEdge) {
    struct Case {
        const char* face;
        const char* corners;
    } cases[] = {{"1 2 3", "0,1,2"}, {"2 3 1", "1,2,0"}, {"3 1 2", "2,0,1"}, {"1 3 2", "0,1,2"}};
    for (const Case& c : cases) {
        fw::RecordingReporter reporter;
        auto mesh = Read(std::string(kTriangle) + c.face + "\r\n");
        ASSERT_TRUE(mesh) << c.face;
        ASSERT_EQ(mesh->Vertices->GetCount(), 3);
        ASSERT_EQ(mesh->m_Triangles->GetCount(), 1);
        EXPECT_EQ(Corners(*mesh, 0), c.corners) << c.face;
        double x = 0, y = 0, z = 0;
        mesh->Vertices->GetPoint(2)->GetOrigin(&x, &y, &z);
        EXPECT_DOUBLE_EQ(y, 2);
        EXPECT_DOUBLE_EQ(z, -0.25);
        EXPECT_EQ(mesh->Name, "plate");
        C3dTriangleGroup* group = mesh->FindGroup("default");
        ASSERT_TRUE(group);
        EXPECT_EQ(mesh->m_Groups.GetCount(), 1);
        EXPECT_EQ(group->m_iName, kGroupNoNumber);
        EXPECT_EQ(group->m_NumTriangles, 1u);
        EXPECT_FALSE(mesh->m_Normals);
        // A successful read also shows one box, with the title and the three header counts, under
        // a warning icon.
        ASSERT_EQ(reporter.Boxes().size(), 1u);
        EXPECT_EQ(reporter.LastText(), "plate--3,3,1");
        EXPECT_EQ(reporter.Boxes()[0].request.caption, "GTS Import");
        EXPECT_EQ(reporter.Boxes()[0].request.Icon(), MB_ICONWARNING);
    }
}

TEST_F(GtsImport, TwoFacesKeepFileOrderAndTheSummaryNamesTheCounts) {
    fw::RecordingReporter reporter;
    auto mesh = Read("4 5 2\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n1 2\n2 3\n3 1\n3 4\n4 1\n3 4 5\n1 2 3\n");
    ASSERT_TRUE(mesh);
    // Face "3 4 5" starts with edge 3, from vertex 3 to 1, and edge 4 adds vertex 4, which gives
    // 2,0,3 counted from zero.
    EXPECT_EQ(Corners(*mesh, 0), "2,0,3");
    EXPECT_EQ(Corners(*mesh, 1), "0,1,2");
    C3dTriangleGroup* group = mesh->FindGroup("default");
    ASSERT_TRUE(group);
    ASSERT_EQ(group->m_NumTriangles, 2u);
    EXPECT_EQ(group->m_TriangleIndices[0], 0u);
    EXPECT_EQ(group->m_TriangleIndices[1], 1u);
    EXPECT_EQ(reporter.LastText(), "plate--4,5,2");
    EXPECT_EQ(m_reader.m_Directory, CString(m_dir.string().c_str()));
}

TEST_F(GtsImport, TitleIsTheFileNameWithoutItsExtension) {
    // Folder and file under the test folder, named with Windows separators below it.
    struct Case {
        const char* folder;
        const char* file;
        const char* title;
        const char* directory;
    } cases[] = {{"plain", "plate.gts", "plate", "plain"},
                 {"my.parts", "plate.old.gts", "plate", "my.parts"},
                 {"win/work.v2", "plate.gts", "plate", "win/work.v2"},
                 {"dots", ".hidden", ".hidden", "dots"}};
    for (const Case& c : cases) {
        std::filesystem::create_directories(m_dir / c.folder);
        std::string path = (m_dir / c.folder / c.file).string();
        // An empty file is enough, because the title and directory come from the path alone.
        WriteBytes(path, "");
        // The same file named with Windows separators.
        for (size_t at = m_dir.string().size() + 1; at < path.size(); ++at)
            if (path[at] == '/') path[at] = '\\';
        fw::RecordingReporter reporter;
        std::unique_ptr<C3dObjectMesh> mesh(m_reader.ReadOBJFile(nullptr, path.c_str(), 0, 0));
        ASSERT_TRUE(mesh) << c.file;
        EXPECT_EQ(mesh->Name, c.title) << c.file;
        EXPECT_EQ(m_reader.m_FileTitle, c.title);
        std::string directory = (m_dir / c.directory).string();
        // The loop starts behind the test folder and the separator after it, so those keep their
        // forward slashes and only the part below is changed, as in the path that was read.
        for (size_t at = m_dir.string().size() + 1; at < directory.size(); ++at)
            if (directory[at] == '/') directory[at] = '\\';
        EXPECT_EQ(std::string(m_reader.m_Directory.GetString()), directory) << c.file;
    }
}

// An empty file is not an error: the result is a mesh without groups, whereas a damaged file gives
// null and a box.
TEST_F(GtsImport, AnEmptyFileGivesAnEmptyNamedMeshWithoutMessage) {
    fw::RecordingReporter reporter;
    auto mesh = Read("", "empty.gts");
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->Name, "empty");
    EXPECT_EQ(mesh->m_Groups.GetCount(), 0);
    EXPECT_TRUE(reporter.Boxes().empty());
}

TEST_F(GtsImport, SurfacesOfTensOfThousandsOfEdgesAreReadWhole) {
    // A grid of 82 x 82 cells on the slope z = 0.75 x: 6889 vertices, 20336 edges, 13448 faces.
    const int m = 82;
    // Vertices are numbered from 1 with j running fastest: (0,0) is 1, (1,0) is 84 and (82,82) is
    // 6889.
    auto vertex = [m](int i, int j) { return i * (m + 1) + j + 1; };
    std::string vertices, edges, faces;
    for (int i = 0; i <= m; ++i)
        for (int j = 0; j <= m; ++j)
            vertices += std::to_string(i) + " " + std::to_string(j) + " " + std::to_string(0.75 * i) + "\n";
    int ne = 0, nf = 0;
    // The returned number is the edge's line position, counted from 1. Edges must therefore be
    // created in the order they are written.
    auto edge = [&](int a, int b) {
        edges += std::to_string(a) + " " + std::to_string(b) + "\n";
        return ++ne;
    };
    // For each vertex these hold the number of the edge leaving it along i and along j, so
    // neighbouring cells reuse an edge instead of writing it twice. Entries at the far border stay
    // 0 and are not used.
    std::vector<int> right((m + 1) * (m + 1)), up((m + 1) * (m + 1));
    for (int i = 0; i <= m; ++i)
        for (int j = 0; j <= m; ++j) {
            if (i < m) right[vertex(i, j) - 1] = edge(vertex(i, j), vertex(i + 1, j));
            if (j < m) up[vertex(i, j) - 1] = edge(vertex(i, j), vertex(i, j + 1));
        }
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j) {
            const int diagonal = edge(vertex(i, j), vertex(i + 1, j + 1));
            // The diagonal splits the cell into two faces. Each lists its three edges in sequence
            // around the triangle.
            faces += std::to_string(right[vertex(i, j) - 1]) + " " + std::to_string(diagonal) + " " +
                     std::to_string(up[vertex(i + 1, j) - 1]) + "\n";
            faces += std::to_string(diagonal) + " " + std::to_string(up[vertex(i, j) - 1]) + " " +
                     std::to_string(right[vertex(i, j + 1) - 1]) + "\n";
            nf += 2;
        }
    const int nv = (m + 1) * (m + 1);
    // This checks the generator itself: 2 x 82 x 83 grid edges plus 82 x 82 diagonals make 20336.
    ASSERT_EQ(ne, 20336);
    fw::RecordingReporter reporter;
    auto mesh = Read(std::to_string(nv) + " " + std::to_string(ne) + " " + std::to_string(nf) + "\n" + vertices +
                     edges + faces);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(reporter.Boxes().size(), 1u);
    EXPECT_EQ(reporter.LastText(), "plate--6889,20336,13448");
    EXPECT_EQ(mesh->m_Triangles->GetCount(), 13448);
    EXPECT_EQ(mesh->FindGroup("default")->m_NumTriangles, 13448u);
    const MeshMeasure measure = Measure(*mesh);
    // The slope stretches each unit cell by the square root of 1 + 0.75 squared, which is 1.25.
    EXPECT_NEAR(measure.area, 82 * 82 * 1.25, 1e-6);
    EXPECT_EQ(measure.degenerate, 0);
    EXPECT_EQ(measure.Bounds(), "0 0 0 82 82 61.5");
}

TEST_F(GtsImport, VeryLargeSurfacesAreDrawnInImmediateMode) {
    std::string text = "600000 0 0\n";
    // A vertex line takes six bytes, so this reserves the whole text at once.
    text.reserve(600000 * 6 + 16);
    for (int i = 0; i < 600000; ++i)
        text += "0 0 0\n";
    fw::RecordingReporter reporter;
    auto mesh = Read(text);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->RenderMode, RenderImmediateModeMode);
    // A small surface keeps the mode of a newly made mesh. The exact size at which the mode
    // changes is not fixed by this test.
    EXPECT_EQ(Read(kTriangle + std::string("1 2 3\n"))->RenderMode, C3dObjectMesh().RenderMode);
}

// The cases are a count that is no number, a negative count, more lines promised than exist, a
// file that stops early, a vertex with two coordinates, edges naming vertex 4 or 0 when only 1 to
// 3 exist, a face naming edge 4 of 3, and a missing face.
TEST_F(GtsImport, DamagedFilesAreRefusedWithAMessage) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"three 3 1\n", "damaged"},
        {"-1 0 0\n", "damaged"},
        {"3 3 1000000000\n0 0 0\n", "line 1: the counts promise more lines than the rest of the file holds"},
        {"3 3 1\n0 0 0\n1 0 0\n", "damaged"},
        {"3 3 1\n0 0 0\n1 0 0\n0 1\n1 2\n2 3\n3 1\n1 2 3\n", "damaged"},
        {"3 3 1\n0 0 0\n1 0 0\n0 1 0\n1 2\n2 4\n3 1\n1 2 3\n", "damaged"},
        {"3 3 1\n0 0 0\n1 0 0\n0 1 0\n1 2\n0 3\n3 1\n1 2 3\n", "damaged"},
        {"3 3 1\n0 0 0\n1 0 0\n0 1 0\n1 2\n2 3\n3 1\n1 4 3\n", "damaged"},
        {"3 3 1\n0 0 0\n1 0 0\n0 1 0\n1 2\n2 3\n3 1\n", "damaged"},
    };
    for (const Case& c : cases) {
        fw::RecordingReporter reporter;
        EXPECT_FALSE(Read(c.text)) << c.text;
        // Exactly one box means that the summary of a successful read is not shown as well.
        ASSERT_EQ(reporter.Boxes().size(), 1u) << c.text;
        EXPECT_NE(std::string(reporter.LastText().GetString()).find(c.message), std::string::npos)
            << reporter.LastText().GetString();
    }
}

TEST_F(GtsImport, OnlyOrdinaryFilesAreOpened) {
    // A missing file, a folder and a device get the same answer. The device has no end, so reading
    // it until the end would not finish.
    for (const std::string& path : {Path("missing.gts"), m_dir.string(), std::string("/dev/zero")}) {
        fw::RecordingReporter reporter;
        EXPECT_FALSE(m_reader.ReadOBJFile(nullptr, path.c_str(), 0, 0)) << path;
        EXPECT_EQ(reporter.LastText(), "Could not open GTS file.");
    }
}

} // namespace
