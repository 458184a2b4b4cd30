// The GPU mesh without a window: STL reading, surfaces, face groups, outlines and attachment points
// are computed on the CPU before any buffer exists.
#include <cmath>
#include <cstring>
#include <vector>

#include "GraphicMesh.h"
#include "GraphicObject.h"
#include "TestFiles.h"
#include "vexel/3dPoint.h"

namespace {

using Tri = std::array<Vector3f, 3>;

// Turns small triangle sets into CGraphicMesh objects, either directly or by way of STL files, and
// compares the results with values worked out by hand. BinaryStl and AsciiStl make the file
// contents, while FromTris hands corners and normals straight to the constructor. Neighbouring
// triangles share a group when their normals differ by no more than the smooth angle. Each closed
// outline of a group adds its points and then its centre to the attachment points. The picking
// list is shared by all meshes, so tests compare it with a size taken earlier.
std::string BinaryStl(const std::vector<Tri>& tris, std::uint32_t count, const char* header = "binary")
{
    std::string bytes(80, '\0');
    // The text is copied into the 80 byte header without a length check, so it must not be longer
    // than that.
    std::memcpy(bytes.data(), header, std::strlen(header));
    // The count is independent of the triangles given, which lets a test write a file that claims
    // three but holds two.
    bytes.append(reinterpret_cast<const char*>(&count), 4);
    for (const Tri& t : tris) {
        Vector3f n = (t[1] - t[0]).Cross(t[2] - t[0]);
        n.Normalize();
        // The copy relies on Vector3f being exactly three floats in a row, 12 bytes.
        bytes.append(reinterpret_cast<const char*>(&n), 12);
        for (const Vector3f& v : t)
            bytes.append(reinterpret_cast<const char*>(&v), 12);
        // Two closing bytes bring each triangle to 50, so two triangles make a file of 80 + 4 +
        // 100 = 184 bytes.
        bytes.append(2, '\0');
    }
    return bytes;
}

// The keywords and the first line can be replaced to vary case, spacing and length. The written
// normal is fixed at 0 0 1, which fits the flat square these files describe, and tabs are mixed
// with spaces.
std::string AsciiStl(const std::vector<Tri>& tris, const char* facet = "facet normal", const char* vertex = "vertex",
                     const std::string& header = "solid part")
{
    std::string s = header + "\n";
    for (const Tri& t : tris) {
        s += std::string("  ") + facet + " 0 0 1\n    outer loop\n";
        for (const Vector3f& v : t)
            s += std::string("\t") + vertex + "  " + std::to_string(v.x) + " " + std::to_string(v.y) + "\t" +
                 std::to_string(v.z) + "\n";
        s += "    endloop\n  endfacet\n";
    }
    return s + "endsolid part\n";
}

// Two triangles forming the unit square in z = 0.
std::vector<Tri> Square(float z = 0, float size = 1)
{
    // Both triangles run counterclockwise seen from above and share the diagonal, so their normals
    // point along positive z.
    return {Tri{Vector3f(0, 0, z), Vector3f(size, 0, z), Vector3f(size, size, z)},
            Tri{Vector3f(0, 0, z), Vector3f(size, size, z), Vector3f(0, size, z)}};
}

CGraphicMesh FromTris(const std::vector<Tri>& tris, double smoothAngle = 20)
{
    // The constructor expects three corners for each triangle but only one normal.
    std::vector<Vector3f> corners, normals;
    for (const Tri& t : tris) {
        corners.insert(corners.end(), t.begin(), t.end());
        Vector3f n = (t[1] - t[0]).Cross(t[2] - t[0]);
        normals.push_back(n.Normalize());
    }
    return CGraphicMesh(nullptr, corners, normals, smoothAngle);
}

// Each axis is checked separately. A coordinate that is not a number makes its comparison false,
// so it fails the test.
bool Near(const Vector3f& a, const Vector3f& b, float tol = 1e-4f)
{
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

class StlReaderTest : public TempDirTest {};

TEST_F(StlReaderTest, BinaryAndAsciiInAnyCaseAndSpacingGiveTheSameMesh)
{
    const std::vector<Tri> tris = Square();
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"binary.stl", BinaryStl(tris, 2)},
        // A binary header beginning "solid" is still binary: the size matches the count.
        {"solid-header.stl", BinaryStl(tris, 2, "solid exported by a CAD system")},
        {"ascii.stl", AsciiStl(tris)},
        {"capitals.stl", AsciiStl(tris, "FACET NORMAL", "VERTEX", "SOLID PART")},
        {"blanks.stl", AsciiStl(tris, "facet \t  normal", "vertex")},
        {"long-header.stl", AsciiStl(tris, "facet normal", "vertex", "solid " + std::string(3000, 'x'))},
        // A name line longer than the reader's block.
        {"longer-header.stl", AsciiStl(tris, "facet normal", "vertex", "solid " + std::string(3 << 20, 'x'))},
        {"crlf.stl", [&] {
             std::string s = AsciiStl(tris), out;
             // Each line feed becomes a carriage return and a line feed; all other characters pass
             // unchanged.
             for (char c : s)
                 out += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return out;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Path(c.name), c.bytes);
        std::vector<Vector3f> corners, normals;
        std::string reason;
        ASSERT_TRUE(ReadStlFile(Path(c.name).c_str(), 25.4, corners, normals, &reason)) << reason;
        // The reader leaves the corners unmerged, three for each of two triangles. Only the mesh
        // built below joins equal ones, which gives four vertices.
        ASSERT_EQ(corners.size(), 6u);
        ASSERT_EQ(normals.size(), 2u);
        // The factor 25.4 is applied to the coordinates while reading, so the corner (1,1,0) comes
        // out as (25.4,25.4,0). The tolerance is wider because float rounding grows with the
        // values.
        EXPECT_TRUE(Near(corners[2], Vector3f(25.4, 25.4, 0), 1e-3f));
        CGraphicMesh mesh(nullptr, Path(c.name).c_str(), 1.0);
        EXPECT_EQ(mesh.GetGroupCount(), 1);
        EXPECT_EQ(mesh.Vertices().size(), 4u);
    }
}

// A count of three needs 234 bytes where the file has 184, and the file cut to 100 bytes ends
// inside its first triangle. The last two files are read without error but hold no triangle with
// an area, so the mesh fails instead of the reader.
TEST_F(StlReaderTest, DamagedFilesThrowTheReadErrorAndLeaveNoPickingEntry)
{
    const std::vector<Tri> tris = Square();
    std::string ascii = AsciiStl(tris);
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"empty.stl", "", "Error reading stl file "},
        {"count-too-high.stl", BinaryStl(tris, 3), "Error reading stl file "},
        {"short.stl", BinaryStl(tris, 2).substr(0, 100), "Error reading stl file "},
        {"bad-vertex.stl", "solid a\nfacet normal 0 0 1\nouter loop\nvertex 1 x 2\n", "Error reading stl file "},
        {"no-end.stl", ascii.substr(0, ascii.find("endsolid")), "Error reading stl file "},
        {"two-vertices.stl", "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nendloop\n"
                             "endfacet\nendsolid a\n", "Error reading stl file "},
        // Read, but nothing to draw.
        {"zero-count.stl", BinaryStl({}, 0), "object data error!"},
        {"degenerate.stl", BinaryStl({Tri{Vector3f(1, 1, 1), Vector3f(1, 1, 1), Vector3f(2, 2, 2)}}, 1),
         "object data error!"},
    };
    // The size is taken first because other meshes may already have used positions in the list.
    const int before = PickingListSize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Path(c.name), c.bytes);
        try {
            CGraphicMesh mesh(nullptr, Path(c.name).c_str(), 1.0);
            ADD_FAILURE() << "no exception";
        } catch (const CString& text) {
            // A read error carries the path after its text, while the data error stands alone.
            const std::string expected = std::string(c.error) == "object data error!" ? c.error
                                                                                        : c.error + Path(c.name);
            EXPECT_EQ(std::string(text.GetString()), expected);
        }
    }
    // Eight constructions failed above. If each kept its position the list would grow by up to
    // eight, but reusing one position adds at most one.
    EXPECT_LE(PickingListSize(), before + 1);
    EXPECT_THROW(CGraphicMesh(nullptr, Path("missing.stl").c_str(), 1.0), CString);
}

TEST(GraphicMeshTest, SquareGroupHasOneLoopAndItsCentre)
{
    CGraphicMesh mesh = FromTris(Square());
    ASSERT_EQ(mesh.GetGroupCount(), 1);
    const CGraphicObject* group = mesh.GetGroup(0);
    EXPECT_EQ(mesh.Vertices().size(), 4u);
    // Two triangles give six indices, but the diagonal's corners are shared, so there are only
    // four vertices. The outline has four edges with two indices each, which makes eight; the
    // diagonal lies inside the group and is left out.
    EXPECT_EQ(group->TriangleIndices().size(), 6u);
    EXPECT_EQ(group->EdgeIndices().size(), 8u);
    // These are the four corners of the outline followed by its centre at index 4.
    ASSERT_EQ(mesh.AttachmentPoints().size(), 5u);
    EXPECT_TRUE(Near(mesh.AttachmentPoints()[4], Vector3f(0.5, 0.5, 0)));
    EXPECT_TRUE(Near(mesh.GroupNormals()[0], Vector3f(0, 0, 1)));
    for (const GraphicVertex& v : mesh.Vertices()) {
        EXPECT_EQ(v.m_surfID, 0.0f);
        EXPECT_TRUE(Near(v.m_normal, Vector3f(0, 0, 1)));
    }
    EXPECT_TRUE(Near(mesh.BoundingBox()[0], Vector3f(0, 0, 0)));
    EXPECT_TRUE(Near(mesh.BoundingBox()[1], Vector3f(1, 1, 0)));
    // All the results above are available before any GPU buffer is made, so no window is needed.
    EXPECT_FALSE(mesh.BuffersMade());
}

TEST(GraphicMeshTest, RingGetsTwoLoopsCentredOnTheHole)
{
    // A flat ring of 16 segments between radii 1 and 2 around (5, 3, 0).
    std::vector<Tri> tris;
    const int n = 16;
    for (int i = 0; i < n; ++i) {
        const double a0 = 2 * M_PI * i / n, a1 = 2 * M_PI * (i + 1) / n;
        const Vector3f i0(5 + std::cos(a0), 3 + std::sin(a0), 0), i1(5 + std::cos(a1), 3 + std::sin(a1), 0);
        const Vector3f o0(5 + 2 * std::cos(a0), 3 + 2 * std::sin(a0), 0), o1(5 + 2 * std::cos(a1), 3 + 2 * std::sin(a1), 0);
        // Each segment is a quad between the inner and outer circle, split into two triangles that
        // both face positive z.
        tris.push_back(Tri{i0, o0, o1});
        tris.push_back(Tri{i0, o1, i1});
    }
    CGraphicMesh mesh = FromTris(tris);
    ASSERT_EQ(mesh.GetGroupCount(), 1);
    // Both circles have 16 points and a centre, 34 in all. The centres stand at 16 and 33, behind
    // the points of their loops, and both fall on the middle of the hole.
    ASSERT_EQ(mesh.AttachmentPoints().size(), 2u * n + 2u);
    EXPECT_TRUE(Near(mesh.AttachmentPoints()[n], Vector3f(5, 3, 0), 1e-3f));
    EXPECT_TRUE(Near(mesh.AttachmentPoints()[2 * n + 1], Vector3f(5, 3, 0), 1e-3f));
}

TEST(GraphicMeshTest, SmoothAngleDecidesWhetherNeighboursShareAGroup)
{
    // Two triangles on the edge (0,0,0)-(1,0,0), the second folded by the given angle.
    auto folded = [](double degrees) {
        const double a = degrees * M_PI / 180;
        return std::vector<Tri>{Tri{Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0.5, 1, 0)},
                                Tri{Vector3f(1, 0, 0), Vector3f(0, 0, 0), Vector3f(0.5, -std::cos(a), std::sin(a))}};
    };
    // With the default limit of 20 degrees a fold of 15 joins the triangles and one of 25
    // separates them. Raising the limit to 30 joins the latter again.
    EXPECT_EQ(FromTris(folded(15)).GetGroupCount(), 1);
    EXPECT_EQ(FromTris(folded(25)).GetGroupCount(), 2);
    EXPECT_EQ(FromTris(folded(25), 30).GetGroupCount(), 1);
}

TEST(GraphicMeshTest, EdgesWithEqualSumsAreNotShared)
{
    // Edge (0,0,0)-(2,2,0) of the first triangle and edge (0,2,0)-(2,0,0) of the second have the same
    // sum but are different edges: the triangles share nothing and stay apart.
    const std::vector<Tri> tris = {Tri{Vector3f(0, 0, 0), Vector3f(2, 2, 0), Vector3f(0, 2, 0.5)},
                                   Tri{Vector3f(0, 2, 0), Vector3f(2, 0, 0), Vector3f(2, 2, 3)}};
    // The normals lie along (1,-1,4) and (-6,-6,4), about 66 degrees apart. A limit of 90 would
    // therefore join the triangles if the two edges were taken for the same one, so only the edge
    // comparison keeps them apart.
    CGraphicMesh mesh = FromTris(tris, 90);
    EXPECT_EQ(mesh.GetGroupCount(), 2);
    // Each is its own group with a closed outline of three edges.
    for (int g = 0; g < mesh.GetGroupCount(); ++g)
        EXPECT_EQ(mesh.GetGroup(g)->EdgeIndices().size(), 6u);
}

TEST(GraphicMeshTest, ClosedCubeFacesEachGetACornerLoopAndCentre)
{
    std::vector<Tri> tris;
    // Corners are given counterclockwise as seen from outside, so both halves of a face get the
    // same outward normal.
    auto quad = [&](Vector3f a, Vector3f b, Vector3f c, Vector3f d) {
        tris.push_back(Tri{a, b, c});
        tris.push_back(Tri{a, c, d});
    };
    const Vector3f p[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    quad(p[0], p[3], p[2], p[1]);
    quad(p[4], p[5], p[6], p[7]);
    quad(p[0], p[1], p[5], p[4]);
    quad(p[2], p[3], p[7], p[6]);
    quad(p[1], p[2], p[6], p[5]);
    quad(p[3], p[0], p[4], p[7]);
    CGraphicMesh mesh = FromTris(tris);
    ASSERT_EQ(mesh.GetGroupCount(), 6);
    // Each of the six faces adds four corners and a centre.
    EXPECT_EQ(mesh.AttachmentPoints().size(), 30u);
    // Every fifth point is the centre of a face: two coordinates 0.5, the third 0 or 1.
    for (int g = 0; g < 6; ++g) {
        Vector3f c = mesh.AttachmentPoints()[5 * g + 4];
        int halves = 0;
        for (int axis = 0; axis < 3; ++axis)
            halves += std::fabs(c.Component(axis) - 0.5f) < 1e-4f;
        EXPECT_EQ(halves, 2) << g;
    }
    // The same cube with a smooth angle of 90 degrees is one closed shell: no outline, no points.
    CGraphicMesh shell = FromTris(tris, 90);
    ASSERT_EQ(shell.GetGroupCount(), 1);
    EXPECT_TRUE(shell.AttachmentPoints().empty());
    EXPECT_TRUE(shell.EdgeIndices().empty());
}

TEST(GraphicMeshTest, CollinearLoopGetsItsCentroid)
{
    const std::vector<Vector3f> line = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0), Vector3f(3, 0, 0)};
    // No circle passes through points on one line, so the mean is used: (0 + 1 + 2 + 3) / 4 = 1.5.
    const Vector3f c = CGraphicObject::LoopCentre(line, Vector3f(0, 0, 1));
    EXPECT_TRUE(Near(c, Vector3f(1.5, 0, 0)));
    // A tilted square still gets its circle centre.
    const std::vector<Vector3f> square = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 0.6, 0.8),
                                          Vector3f(0, 0.6, 0.8)};
    // The second argument is the unit normal of the loop's plane. All four corners are equally far
    // from (0.5,0.3,0.4).
    EXPECT_TRUE(Near(CGraphicObject::LoopCentre(square, Vector3f(0, -0.8, 0.6)), Vector3f(0.5, 0.3, 0.4)));
}

TEST(GraphicMeshTest, PickingListReusesFreedPositions)
{
    auto* a = new CGraphicMesh(FromTris(Square()));
    // The second mesh shares the first one's data, so the count becomes 2, but it takes its own
    // position in the picking list.
    auto* b = new CGraphicMesh(nullptr, *a);
    const int ia = a->GetPickingIndex(), ib = b->GetPickingIndex();
    EXPECT_NE(ia, ib);
    EXPECT_EQ(PickingListAt(ia), a);
    EXPECT_EQ(b->SharedCount(), 2);
    EXPECT_EQ(b->Vertices().size(), a->Vertices().size());
    // The size is read while both meshes are alive, so it includes the position that is about to
    // be freed.
    const int size = PickingListSize();
    delete a;
    // Deleting a mesh empties its position without moving the others, so the index held by b stays
    // valid. The shared data lives on with b, and its count drops to 1.
    EXPECT_EQ(PickingListAt(ia), nullptr);
    EXPECT_EQ(b->SharedCount(), 1);
    // Rebuilding many times keeps the list as long as the meshes alive at once.
    for (int i = 0; i < 1000; ++i) {
        CGraphicMesh rebuilt = FromTris(Square());
        EXPECT_LE(rebuilt.GetPickingIndex(), size);
    }
    EXPECT_LE(PickingListSize(), size + 1);
    delete b;
}

TEST(GraphicMeshTest, MeshObjectBuildReportsInsteadOfThrowing)
{
    C3dPointArray vertices, normals;
    vertices.Add(0, 0, 0);
    vertices.Add(1, 0, 0);
    vertices.Add(0, 1, 0);
    normals.Add(0, 0, 1);
    std::vector<GraphicMeshTriangle> triangles(1);
    // The first three numbers index the vertices and the last three the normals; all corners use
    // the single normal.
    triangles[0] = {{0, 1, 2}, {0, 0, 0}};
    GraphicMeshSource source;
    source.vertices = &vertices;
    source.normals = &normals;
    // The changes to triangles[0] further down reach the source without a new assignment, so the
    // source refers to this vector instead of holding a copy. The vector must outlive it and must
    // not be resized.
    source.triangles = triangles;
    CString error;
    // Build returns a mesh the caller must delete, or null with the reason in error, where the
    // constructor would throw.
    CGraphicMesh* mesh = CGraphicMesh::Build(nullptr, source, &error);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->Vertices().size(), 3u);
    EXPECT_EQ(mesh->AttachmentPoints().size(), 4u);
    delete mesh;

    // All triangles degenerate, or an index outside the lists: no mesh, the reason given.
    triangles[0] = {{0, 0, 1}, {0, 0, 0}};
    EXPECT_EQ(CGraphicMesh::Build(nullptr, source, &error), nullptr);
    EXPECT_EQ(error, "object data error!");
    // Index 7 lies outside the three vertices and must be refused before it is used to fetch a
    // point.
    triangles[0] = {{0, 1, 7}, {0, 0, 0}};
    EXPECT_EQ(CGraphicMesh::Build(nullptr, source, &error), nullptr);
}

} // namespace
