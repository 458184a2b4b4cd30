// Polygon files read into a mesh: geometry, the file's normals kept through the build, attachment
// points, what the old geometry's faces keep, and a damaged file that changes nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GraphicMesh.h"
#include "TestFiles.h"
#include "fw/Reporter.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dWorld.h"
#include "vexel/Vexel.h"

namespace {

// A tetrahedron with one normal per face, in the library's polygon format.
const char* const kTetrahedron = "POLYGON 1\r\n"
                                 "VERTICES 4\r\n"
                                 "0 0 0\r\n1 0 0\r\n0 1 0\r\n0 0 1\r\n"
                                 "NORMALS 4\r\n"
                                 "0 0 -1\r\n0 -1 0\r\n-1 0 0\r\n0.57735 0.57735 0.57735\r\n"
                                 "TRIANGLES 4\r\n"
                                 "0 2 1 0 0 0\r\n"
                                 "0 1 3 1 1 1\r\n"
                                 "0 3 2 2 2 2\r\n"
                                 "1 2 3 3 3 3\r\n";

// Each test starts from a reset library with error boxes switched on, so that a recording reporter
// can see them. The flag is global, so its value is saved after the reset and put back in TearDown
// for tests that run later.
class MeshPolygon : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        vexel::ResetLibraryState();
        m_showErrors = Vexel.m_bShowErrors;
        Vexel.m_bShowErrors = 1;
    }
    void TearDown() override
    {
        Vexel.m_bShowErrors = m_showErrors;
        TempDirTest::TearDown();
    }
    // Every call writes to the same name and replaces the text before it. The callers keep the
    // returned string in a variable because the reader takes a char pointer that is not const.
    std::string File(const std::string& text)
    {
        const std::string path = Path("part.poly");
        WriteBytes(path, text);
        return path;
    }
    int m_showErrors = 1;
};

TEST_F(MeshPolygon, GeometryNormalsAndAttachmentPointsComeFromTheFile)
{
    C3dWorld world;
    C3dObjectMesh mesh;
    std::string path = File(kTetrahedron);
    mesh.ReadVericut(path.data(), 1, 1);

    ASSERT_NE(mesh.Vertices, nullptr);
    ASSERT_EQ(mesh.Vertices->GetCount(), 4);
    EXPECT_TRUE(mesh.Vertices->GetPoint(3)->IsEqual(0, 0, 1, 0));
    ASSERT_NE(mesh.m_Normals, nullptr);
    ASSERT_EQ(mesh.m_Normals->GetCount(), 4);
    EXPECT_TRUE(mesh.m_Normals->GetPoint(1)->IsEqual(0, -1, 0, 0));
    ASSERT_NE(mesh.m_Triangles, nullptr);
    ASSERT_EQ(mesh.m_Triangles->m_Count, 4);
    // A triangle row holds three vertex indices and then three normal indices, so "1 2 3 3 3 3"
    // means vertices 1, 2, 3 with normal 3 at each corner.
    const C3dTriangle& last = mesh.m_Triangles->m_TriangleData[3];
    EXPECT_EQ((std::vector<uint32_t>(last.m_VertexIndices, last.m_VertexIndices + 3)), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ((std::vector<uint32_t>(last.m_NormalIndices, last.m_NormalIndices + 3)), (std::vector<uint32_t>{3, 3, 3}));
    // The attachment points are a copy of the vertices, not the same array.
    ASSERT_NE(mesh.AttachmentPoints, nullptr);
    EXPECT_NE(mesh.AttachmentPoints, mesh.Vertices);
    ASSERT_EQ(mesh.AttachmentPoints->GetCount(), 4);
    EXPECT_TRUE(mesh.AttachmentPoints->GetPoint(2)->IsEqual(0, 1, 0, 0));
    // These parts came from the file, so the build must not make them again. A set normals flag
    // would let it replace the file's normals. The GPU buffers still have to be filled.
    EXPECT_EQ(mesh.GetInitFlags() & (kInitVertices | kInitGroups | kInitNormals | kInitTextureCoords), 0u);
    EXPECT_NE(mesh.GetInitFlags() & kInitGpuBuffers, 0u);
    EXPECT_EQ(mesh.RenderMode, RenderVertexArrayMode);

    // The first build keeps the file's normals and draws every triangle.
    mesh.Initialize(&world);
    ASSERT_NE(mesh.m_Normals, nullptr);
    ASSERT_EQ(mesh.m_Normals->GetCount(), 4);
    EXPECT_TRUE(mesh.m_Normals->GetPoint(2)->IsEqual(-1, 0, 0, 0));
    EXPECT_EQ(mesh.m_Triangles->m_TriangleData[1].m_NormalIndices[0], 1u);
    ASSERT_NE(mesh.m_GraphicMesh, nullptr);
    // Four triangles with three corners each.
    EXPECT_EQ(mesh.m_GraphicMesh->TriangleIndices().size(), 12u);
}

TEST_F(MeshPolygon, FacesOfTheOldGeometryNameNothingThatIsGone)
{
    C3dObjectMesh mesh;
    // The old geometry is larger than the file's, 8 vertices and 12 triangles against 4 and 4, so
    // part of what the face names is gone after the read.
    mesh.CreateVerticeArray(8);
    mesh.CreateTriangleArray(12);
    C3dTriangleGroup* face = mesh.CreateGroup("Face 5", 0);
    face->SetSize(0);
    // Both ends belong to the range: the face holds triangles 2 to 11.
    face->AddTriangleIndices(2, 11);
    face->m_EdgeIndices.RemoveAll();
    // These are vertex indices. Vertex 7 does not exist after the read, so it must be dropped, and
    // 1 and 3 stay in their order.
    for (UINT e : {1u, 7u, 3u})
        face->m_EdgeIndices.Add(e);
    mesh.AddSelectedTriangle(mesh.m_Triangles->GetAt(10));

    std::string path = File(kTetrahedron);
    mesh.ReadVericut(path.data(), 0, 0);
    ASSERT_EQ(mesh.m_Triangles->m_Count, 4);
    // Triangle 10 was selected and is gone, so the selection has to be empty.
    EXPECT_EQ(mesh.m_NumSelected, 0);
    EXPECT_EQ(face->m_NumTriangles, 2u); // triangles 2 and 3 remain
    EXPECT_EQ(face->m_TriangleIndices[1], 3u);
    ASSERT_EQ(face->m_EdgeIndices.GetSize(), 2);
    EXPECT_EQ(face->m_EdgeIndices[1], 3u);
}

TEST_F(MeshPolygon, ADamagedFileChangesNothingAndIsReported)
{
    C3dObjectMesh mesh;
    mesh.CreateVerticeArray(3);
    mesh.Vertices->GetPoint(1)->SetOrigin(5, 6, 7);
    C3dPointArray* before = mesh.Vertices;
    // Kept because a failed read must not ask for a rebuild either.
    const unsigned flags = mesh.GetInitFlags();
    fw::RecordingReporter reporter;
    // Three kinds of damage: a triangle that names vertex 9 in a file of four vertices, a text
    // that ends right after "NORMALS 4" with no normals following, and no text at all.
    for (const std::string& text :
         {std::string(kTetrahedron).replace(std::string(kTetrahedron).find("1 2 3 3"), 7, "1 2 9 3"),
          std::string(kTetrahedron).substr(0, 60), std::string("")}) {
        std::string path = File(text);
        mesh.ReadVericut(path.data(), 1, 1);
        // Comparing pointers shows that the old array itself is still in place, not a copy with
        // equal values. A reader has to check the whole file before it replaces anything.
        EXPECT_EQ(mesh.Vertices, before);
        ASSERT_EQ(mesh.Vertices->GetCount(), 3);
        EXPECT_TRUE(mesh.Vertices->GetPoint(1)->IsEqual(5, 6, 7, 0));
        EXPECT_EQ(mesh.m_Triangles, nullptr);
        EXPECT_EQ(mesh.GetInitFlags(), flags);
    }
    std::string missing = Path("missing.poly");
    mesh.ReadVericut(missing.data(), 1, 1);
    // One box for each of the three damaged texts and one for the missing file. The first comes
    // from the bad vertex index.
    ASSERT_EQ(reporter.Boxes().size(), 4u);
    EXPECT_EQ(reporter.Boxes()[0].request.text, "Could not open polygon file.");
}

TEST_F(MeshPolygon, VeryLargeMeshesAreDrawnInImmediateMode)
{
    std::string text = "POLYGON 1\nVERTICES 500001\n";
    // Each row "0 0 0" with its line break is 6 characters, so reserving up front avoids growing
    // the string again and again.
    text.reserve(text.size() + 500001 * 6 + 40);
    for (int i = 0; i < 500001; ++i)
        text += "0 0 0\n";
    text += "NORMALS 0\nTRIANGLES 0\n";
    C3dObjectMesh mesh;
    std::string path = File(text);
    mesh.ReadVericut(path.data(), 1, 1);
    ASSERT_EQ(mesh.Vertices->GetCount(), 500001);
    // The tetrahedron read with the same arguments got vertex array mode, so here the size of the
    // mesh decides. Empty normal and triangle sections are accepted.
    EXPECT_EQ(mesh.RenderMode, RenderImmediateModeMode);
}

} // namespace
