// Pipes, flat skins and NURBS patches drawn by the world's renderer, each kept as a screenshot.

#include "GLWindowTest.h"
#include "fw/Diagnostics.h"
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
        // The corner (-18, 18) serves as background because the shapes in these tests stay well
        // inside it: the widest, the pipe, has its path end at x = 12. A shape reaching this
        // corner would make the comparisons meaningless.
        return At(-18, 18);
    }
    void ExpectShown(double x, double y, std::int64_t background) {
        // Only a difference from the background is asked for, not a certain colour, since lighting
        // may shade the surface differently from point to point.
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
    // The path is left open so that its last point is not joined back to the first.
    pipe->m_SweepPath->m_CloseSpline = 0;
    for (double x : {-12.0, -4.0, 4.0, 12.0})
        pipe->m_SweepPath->AddVertice(x, 0, 0);
    pipe->SetColor4f(1, 1, 1, 1, 0);
    world->AddObject(pipe, nullptr);
    const std::int64_t background = DrawAndKeep("surface_pipe");
    // With radius 6 around the line y = 0 the pipe covers y from -6 to 6: the probes at y = 1 and
    // y = -2 fall on it and the one at y = 9 misses it.
    ExpectShown(0, 1, background);
    ExpectShown(8, -2, background);
    ExpectEmpty(0, 9, background);
}

TEST_F(SurfacesGLTest, ASkinFillsItsConcaveOutline) {
    auto* skin = new C3dObjectSplineSkin;
    // The six points go round an L whose inner corner is (0, 0). The missing quarter is x and y
    // from 0 to 8.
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
    // The size is set before InitVertices, which lays out the control points; the origin is moved
    // afterwards.
    nurb->m_Width = 12;
    nurb->m_Depth = 12;
    nurb->InitVertices();
    nurb->SetColor4f(1, 1, 1, 1, 0);
    nurb->SetOrigin(4, 0, 0, 0, 0);
    world->AddObject(nurb, nullptr);
    const std::int64_t background = DrawAndKeep("surface_nurb");
    // Width 12 centred on x = 4 covers x from -2 to 10 and y from -6 to 6. The probe (9, 5) is
    // near a corner and would miss a patch left at the origin, while (-6, 0) is 4 units outside
    // the left edge.
    ExpectShown(4, 0, background);
    ExpectShown(9, 5, background);
    ExpectEmpty(-6, 0, background);
}

// The fixed-function patch through GLU's NURBS renderer: its control data stays inside the buffer
// and the patch covers its net.
class NurbsFixedFunctionGLTest : public GLWindowTest {
protected:
    NurbsFixedFunctionGLTest() : GLWindowTest("nurbs") {}
};

TEST_F(NurbsFixedFunctionGLTest, TheRendererDrawsThePatch) {
    // The capture has to exist before the patch is drawn, because its text is searched for NURBS
    // messages at the end.
    fw::DiagnosticsCapture capture;
    C3dWorld scene;
    C3dObjectNURB nurb;
    nurb.InitVertices();
    // Raised in the middle: the patch still covers the square of its net.
    for (int k : {5, 6, 9, 10})
        nurb.Vertices->GetPoint(k)->z = 1;
    glViewport(0, 0, size.x, size.y);
    // Without a bound shader program the matrix stacks and glColor3f below decide the picture.
    // Lighting is switched off so that the plain white is used, and culling so that the winding of
    // the patch does not matter.
    glUseProgram(0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The view spans -2 .. 2 while At takes -1 .. 1, so a probe at 0.85 looks at x = 1.7 and one
    // at -0.7 at x = -1.4. The edge of the patch must lie between those distances.
    glOrtho(-2, 2, -2, 2, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1, 1, 1);
    nurb.RenderImmediateMode(15, 0, 0);
    glFinish();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    uitest::SavePng(canvas->ReadImage(), "surface_nurb_glu");
    const std::int64_t background = At(0.95, 0.95);
    EXPECT_FALSE(uitest::SameColour(At(0, 0), background, 3)) << std::hex << At(0, 0);
    EXPECT_FALSE(uitest::SameColour(At(-0.7, -0.7), background, 3)) << std::hex << At(-0.7, -0.7);
    EXPECT_TRUE(uitest::SameColour(At(0.85, 0), background, 3)) << std::hex << At(0.85, 0);
    // GLU reports NURBS errors through its own callback rather than glGetError, so they are looked
    // for separately here.
    EXPECT_EQ(capture.Text().find("NURBS error"), std::string::npos) << capture.Text();
    EXPECT_TRUE(nurb.m_NurbsError.empty());
}

} // namespace
