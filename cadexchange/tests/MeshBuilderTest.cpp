// Kit start and stop and the global mesh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "FakeKit.h"
#include "Recorders.h"
#include "KitState.h"
#include "StepFixtures.h"
#include "corvane/ZelDtk.h"

using namespace corvane;

namespace {

// The list is a static inside the recorder class, so this reference stays valid from test to test;
// m_recorder empties it as each test begins.
std::vector<std::string>& g_messages = test::MessageRecorder::Messages();

class MeshBuilder : public ::testing::Test {
protected:
    void TearDown() override { ZelDtkDone(); }
    // The loop index becomes the x coordinate, so a stored vertex tells which call made it: the
    // fifth is {4, 0, 0, 0, 0, 1}.
    static void AddVertices(int count) {
        for (int i = 0; i < count; ++i) {
            const double v[6] = {double(i), 0, 0, 0, 0, 1};
            EXPECT_FALSE(ZelDtkSetVertex(v));
        }
    }
    test::MessageRecorder m_recorder;
};

TEST_F(MeshBuilder, FacesAreFansOfCheckedIndices) {
    ASSERT_FALSE(ZelDtkInitialize());
    AddVertices(5);
    const uint32_t five[] = {0, 1, 2, 3, 4};
    // Red is the lowest byte: 0x40, 0x80 and 0xFF come back as 64, 128 and 255. The top byte does
    // not become alpha, which is stored as -1.
    EXPECT_FALSE(ZelDtkSetFace(five, 5, 0x00FF8040));
    // Two indices are accepted and the face is stored, but a fan of n indices has n - 2 triangles,
    // here none.
    const uint32_t two[] = {0, 1};
    EXPECT_FALSE(ZelDtkSetFace(two, 2, 0xAA000000));
    // Refused: an index at the vertex count, a negative count, no indices.
    const uint32_t outside[] = {0, 1, 5};
    EXPECT_TRUE(ZelDtkSetFace(outside, 3, 0));
    EXPECT_TRUE(ZelDtkSetFace(five, -1, 0));
    EXPECT_TRUE(ZelDtkSetFace(nullptr, 3, 0));

    const GlobalMesh* mesh = CurrentGlobalMesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->vertices.size(), 5u);
    EXPECT_EQ(mesh->vertices[4], (std::array<double, 6>{4, 0, 0, 0, 0, 1}));
    ASSERT_EQ(mesh->faces.size(), 2u);
    using T = std::array<uint32_t, 3>;
    EXPECT_EQ(mesh->faces[0].triangles, (std::vector<T>{{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}));
    EXPECT_EQ(mesh->faces[0].type, 2);
    const KitRgb c = mesh->faces[0].color;
    EXPECT_EQ(std::vector<int>({c.r, c.g, c.b, c.a}), std::vector<int>({64, 128, 255, -1}));
    EXPECT_TRUE(mesh->faces[1].triangles.empty());
    EXPECT_EQ(mesh->faces[1].color.r, 0);
}

TEST_F(MeshBuilder, WritesReleaseTheMeshUntilTheNextStart) {
    const std::string folder = test::ScratchFolder();
    ASSERT_FALSE(ZelDtkInitialize());
    AddVertices(3);
    // No CGR writer: said so, answered as not written, the mesh kept.
    EXPECT_TRUE(ZelDtkWriteCGR((folder + "/mesh.cgr").c_str(), 0));
    EXPECT_EQ(g_messages, (std::vector<std::string>{"box:CgrWrite : CGR writing is not available"}));
    EXPECT_FALSE(std::filesystem::exists(folder + "/mesh.cgr"));
    ASSERT_NE(CurrentGlobalMesh(), nullptr);
    EXPECT_EQ(CurrentGlobalMesh()->vertices.size(), 3u);
    EXPECT_FALSE(ZelDtkWritePDF((folder + "/mesh.pdf").c_str(), 0));
    EXPECT_FALSE(std::filesystem::exists(folder + "/mesh.pdf"));

    void* body = ZelDtkAddTopoBody();
    ZelDtkAddTopoLump(body, nullptr);
    // This write releases the mesh even though the body holds no geometry; the CGR call above left
    // it in place.
    ASSERT_FALSE(ZelDtkWriteStep((folder + "/empty-body.step").c_str(), body, 1));
    EXPECT_EQ(CurrentGlobalMesh(), nullptr);
    AddVertices(1);
    const uint32_t three[] = {0, 1, 2};
    // Without a mesh, vertices and faces are still answered with false but bring no mesh back.
    // Index 2 passes although one vertex was offered, so the range check needs a live mesh.
    EXPECT_FALSE(ZelDtkSetFace(three, 3, 0));
    EXPECT_EQ(CurrentGlobalMesh(), nullptr);
    ASSERT_FALSE(ZelDtkInitialize());
    AddVertices(1);
    EXPECT_EQ(CurrentGlobalMesh()->vertices.size(), 1u);
}

TEST_F(MeshBuilder, StartAndStop) {
    test::ScopedFakeKit kit;
    EXPECT_FALSE(ZelDtkDone()); // not started: nothing to stop
    EXPECT_EQ(kit.stops, 0);
    ASSERT_FALSE(ZelDtkInitialize());
    EXPECT_TRUE(kit.running);
    EXPECT_FALSE(ZelDtkDone());
    // A second stop is answered like the first but does not reach the kit, so the count stays at
    // 1.
    EXPECT_FALSE(ZelDtkDone());
    EXPECT_EQ(kit.stops, 1);

    kit.startStatus = 4;
    // Released by hand first, so that the null mesh below shows that the failed start made no new
    // one.
    ReleaseGlobalMesh();
    EXPECT_TRUE(ZelDtkInitialize());
    EXPECT_EQ(g_messages, (std::vector<std::string>{"box:Can't Start DATAKIT API"}));
    EXPECT_EQ(CurrentGlobalMesh(), nullptr);

    // No temporary folder: said so, and the kit starts all the same.
    kit.startStatus = 0;
    g_messages.clear();
    const char* old = std::getenv("TMPDIR");
    // Copied because setenv may invalidate the pointer from getenv. The old value is put back
    // before the assertions, so a fatal one cannot leave the bad folder to later tests.
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", "/nonexistent/folder", 1);
    EXPECT_FALSE(ZelDtkInitialize());
    old ? ::setenv("TMPDIR", saved.c_str(), 1) : ::unsetenv("TMPDIR");
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_NE(g_messages[0].find("|Temp path"), std::string::npos);
    EXPECT_TRUE(kit.running);
}

} // namespace
