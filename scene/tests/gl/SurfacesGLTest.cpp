// Pipes, flat skins and NURBS patches drawn by the world's renderer, each kept as a screenshot.

#include "GLWindowTest.h"
#include "vexel/3dObjectNURB.h"
#include "vexel/3dObjectSplinePipe.h"
#include "vexel/3dObjectSplineSkin.h"

namespace {

class SurfacesGLTest : public WorldViewGLTest {
protected:
    SurfacesGLTest() : WorldViewGLTest("surfaces") {}

    void SetUp() override {
        WorldViewGLTest::SetUp();
        world = std::make_unique<C3dWorld>();
        world->m_BackgroundColor.SetColor4f(0, 0, 0, 1);
    }
    // Draws the world, keeps the picture and answers the background colour.
    std::int64_t DrawAndKeep(const char* shot) {
        Draw();
        uitest::SavePng(canvas->ReadImage(), shot);
        return At(-18, 18);
    }
    void ExpectShown(double x, double y, std::int64_t background) {
        EXPECT_FALSE(uitest::SameColour(At(x, y), background, 3))
            << x << ", " << y << ": " << std::hex << At(x, y);
    }
    void ExpectEmpty(double x, double y, std::int64_t background) {
        EXPECT_TRUE(uitest::SameColour(At(x, y), background, 3))
            << x << ", " << y << ": " << std::hex << At(x, y);
    }
};

TEST_F(SurfacesGLTest, APipeShowsAlongItsPath) {
    auto* pipe = new C3dObjectSplinePipe;
    pipe->m_Radius = 6;
    pipe->m_AngularInc = 30;
    pipe->m_SweepPath->m_CloseSpline = 0;
    for (double x : {-12.0, -4.0, 4.0, 12.0})
        pipe->m_SweepPath->AddVertice(x, 0, 0);
    pipe->SetColor4f(1, 1, 1, 1, 0);
    world->AddObject(pipe, nullptr);
    const std::int64_t background = DrawAndKeep("surface_pipe");
    ExpectShown(0, 1, background);
    ExpectShown(8, -2, background);
    ExpectEmpty(0, 9, background);
}

TEST_F(SurfacesGLTest, ASkinFillsItsConcaveOutline) {
    auto* skin = new C3dObjectSplineSkin;
    for (auto [x, y] : {std::pair{-8, -8}, {8, -8}, {8, 0}, {0, 0}, {0, 8}, {-8, 8}})
        skin->m_OutlinePath->AddVertice(x, y, 0);
    skin->SetColor4f(1, 1, 1, 1, 0);
    world->AddObject(skin, nullptr);
    const std::int64_t background = DrawAndKeep("surface_skin");
    ExpectShown(-4, 4, background);
    ExpectShown(4, -4, background);
    // The notch of the L stays empty.
    ExpectEmpty(4, 4, background);
}

TEST_F(SurfacesGLTest, ANurbsPatchIsDrawnThroughTheRenderer) {
    auto* nurb = new C3dObjectNURB;
    nurb->m_Width = 12;
    nurb->m_Depth = 12;
    nurb->InitVertices();
    nurb->SetColor4f(1, 1, 1, 1, 0);
    nurb->SetOrigin(4, 0, 0, 0, 0);
    world->AddObject(nurb, nullptr);
    const std::int64_t background = DrawAndKeep("surface_nurb");
    ExpectShown(4, 0, background);
    ExpectShown(9, 5, background);
    ExpectEmpty(-6, 0, background);
}

} // namespace
