// Vendor polygon files read into one mesh with a face group per run of equal normals.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ImportTestFiles.h"
#include "VendorPolygon.h"
#include "fw/Reporter.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dPoint.h"
#include "vexel/3dTriangle.h"

using namespace machimport;

namespace {

// Runs small polygon texts through ReadPolygonFile and checks the mesh or the refusal that comes
// back. The texts are joined from shared pieces: two free lines and a line holding 1, then three
// flags, then polygons as a count, the vertices and one or more normals. The first test compares
// counts and groups, then calls the case's own check if it has one. The second expects a null mesh
// and compares the message boxes. A recorder is set up before each read, so the boxes it holds
// belong to that case.
const std::string kHead = "first line\nsecond line\n1\n";
const std::string kSquareA = "4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n";
const std::string kSquareB = "4\n0 0 1\n1 0 1\n1 1 1\n0 1 1\n";

// Gives the three corner indices of triangle t, into the normals or into the vertices. t must be a
// valid index, because the triangle is used at once.
std::vector<unsigned> Corners(C3dObjectMesh& mesh, int t, bool normals) {
    C3dTriangle* tri = mesh.m_Triangles->GetAt(t);
    unsigned a = 0, b = 0, c = 0;
    if (normals)
        tri->GetNormalIndices(&a, &b, &c);
    else
        tri->GetVerticeIndices(&a, &b, &c);
    return {a, b, c};
}

} // namespace

class VendorPolygon : public ImportTempDir {};

// A polygon with n corners gives n - 2 triangles. Two squares therefore make 2 + 2 = 4, and with
// equal normals these share one group although two normals are stored.
TEST_F(VendorPolygon, PolygonsBecomeFanTrianglesGroupedByNormal) {
    struct Case {
        const char* what;
        std::string text;
        int fileUnit;
        int vertices, normals, triangles;
        std::vector<int> groupTriangles;
        std::function<void(C3dObjectMesh&)> check;
    } cases[] = {
        {"two squares, one normal",
         kHead + "0 0 1\n" + kSquareA + "0 0 1\n" + kSquareB + "0 0 1\n",
         0,
         8,
         2,
         4,
         {4},
         nullptr},
        {"two squares, two normals",
         kHead + "0 0 1\n" + kSquareA + "0 0 1\n" + kSquareB + "0 1 0\n",
         0,
         8,
         2,
         4,
         {2, 2},
         nullptr},
        {"a pentagon fan",
         kHead + "0 0 1\n5\n0 0 0\n2 0 0\n3 1 0\n1 2 0\n-1 1 0\n0 0 1\n",
         0,
         5,
         1,
         3,
         {3},
         [](C3dObjectMesh& m) {
             // The fan keeps corner 0 in each triangle and moves along the rim, so five corners
             // give 5 - 2 = 3 triangles.
             EXPECT_EQ(Corners(m, 0, false), (std::vector<unsigned>{0, 1, 2}));
             EXPECT_EQ(Corners(m, 1, false), (std::vector<unsigned>{0, 2, 3}));
             EXPECT_EQ(Corners(m, 2, false), (std::vector<unsigned>{0, 3, 4}));
         }},
        {"a normal per vertex",
         kHead + "1 0 1\n" + kSquareA + "0 0 1\n0 0 1\n0 0 1\n0 0 1\n",
         0,
         4,
         4,
         2,
         {2},
         [](C3dObjectMesh& m) {
             // With a normal for each vertex, the normal indices of the second fan triangle run
             // like its vertex indices: 0, 2, 3.
             EXPECT_EQ(Corners(m, 1, true), (std::vector<unsigned>{0, 2, 3}));
         }},
        {"D 1 reverses normals",
         kHead + "0 1 1\n" + kSquareA + "0 0 1\n",
         0,
         4,
         1,
         2,
         {2},
         [](C3dObjectMesh& m) {
             // The file gives z = 1. The flag has to turn both the stored normal and the face
             // normal, or the two would disagree.
             EXPECT_EQ(m.m_Normals->GetPoint(0)->z, -1);
             EXPECT_EQ(m.FaceNormals->GetPoint(0)->z, -1);
         }},
        {"inches into millimetres",
         kHead + "0 0 1\n" + kSquareA + "0 0 1\n",
         2,
         4,
         1,
         2,
         {2},
         [](C3dObjectMesh& m) {
             // 1 inch becomes 25.4 mm. The normal is a direction, so it must stay at length 1.
             EXPECT_DOUBLE_EQ(m.Vertices->GetPoint(1)->x, 25.4);
             EXPECT_EQ(m.m_Normals->GetPoint(0)->z, 1);
         }},
        {"long header lines",
         std::string(300, 'h') + "\n" + std::string(300, 'i') + "\n1\n0 0 1\n" + kSquareA + "0 0 1\n",
         0,
         4,
         1,
         2,
         {2},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fw::RecordingReporter reporter;
        // The caller owns the returned mesh, so the unique_ptr frees it after each case.
        std::unique_ptr<C3dObjectMesh> mesh(
            ReadPolygonFile(nullptr, Write("p.ply", c.text).c_str(), 1, c.fileUnit));
        ASSERT_TRUE(mesh);
        EXPECT_TRUE(reporter.Boxes().empty());
        EXPECT_EQ(mesh->Vertices->GetCount(), c.vertices);
        EXPECT_EQ(mesh->m_Normals->GetCount(), c.normals);
        EXPECT_EQ(mesh->m_Triangles->GetCount(), c.triangles);
        // There is one attachment point per vertex, for example 8 for the two squares.
        EXPECT_EQ(mesh->AttachmentPoints->GetCount(), c.vertices);
        ASSERT_EQ(mesh->m_Groups.GetCount(), static_cast<int>(c.groupTriangles.size()));
        for (size_t g = 0; g < c.groupTriangles.size(); ++g) {
            // Sixteen bytes are just enough: 5 for "Face ", up to 10 digits and the end mark.
            char name[16];
            std::snprintf(name, sizeof name, "Face %d", static_cast<int>(g));
            C3dTriangleGroup* group = mesh->FindGroup(name);
            ASSERT_NE(group, nullptr) << name;
            EXPECT_EQ(static_cast<int>(group->m_NumTriangles), c.groupTriangles[g]);
            // The numeric name is the group's index with the top bit set, so group 1 has
            // 0x80000001.
            EXPECT_EQ(group->m_iName, static_cast<uint32_t>(g) | 0x80000000u);
        }
        if (c.check) c.check(*mesh);
    }
}

// A wrong header or flag line is refused silently, while a fault in the polygon data shows one
// box. A count of 2 spans no triangle, and 2147483648 is one more than a signed 32-bit int can
// hold.
TEST_F(VendorPolygon, DamagedFilesGiveNoMesh) {
    const char* const damaged =
        "Incorrect file type. The file did not\ncontain 3d polygon data. Import aborted.";
    struct Case {
        const char* what;
        std::string text;
        const char* message; // null: refused without a message
    } cases[] = {
        {"line 3 not 1", "a\nb\n2\n0 0 1\n" + kSquareA + "0 0 1\n", nullptr},
        {"D 2", kHead + "0 2 1\n" + kSquareA + "0 0 1\n", nullptr},
        {"C 0", kHead + "0 0 0\n" + kSquareA + "0 0 1\n", nullptr},
        {"short header", "a\nb\n", nullptr},
        {"no polygons", kHead + "0 0 1\n", damaged},
        {"a count of 0", kHead + "0 0 1\n0\n", damaged},
        {"a count of 2", kHead + "0 0 1\n2\n0 0 0\n1 0 0\n0 0 1\n", damaged},
        {"a count of 2^31", kHead + "0 0 1\n2147483648\n0 0 0\n", damaged},
        {"a vertex cut short", kHead + "0 0 1\n4\n0 0 0\n1 0\n", damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fw::RecordingReporter reporter;
        EXPECT_EQ(ReadPolygonFile(nullptr, Write("p.ply", c.text).c_str(), 1, 1), nullptr);
        if (!c.message) {
            EXPECT_TRUE(reporter.Boxes().empty());
            continue;
        }
        ASSERT_EQ(reporter.Boxes().size(), 1u);
        EXPECT_EQ(reporter.Boxes()[0].request.text, c.message);
        EXPECT_EQ(reporter.Boxes()[0].request.caption, "Vendor file Import Error");
    }
    // A file that cannot be opened has its own message, different from the one for damaged data.
    fw::RecordingReporter reporter;
    EXPECT_EQ(ReadPolygonFile(nullptr, Path("none.ply").c_str(), 1, 1), nullptr);
    EXPECT_EQ(reporter.LastText(), "Could not open Vendor file.");
}
