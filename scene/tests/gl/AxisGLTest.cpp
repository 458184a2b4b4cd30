// The axis triad, a marked point and a point array with its highlighted point, drawn with a real
// context and read back where each should appear.
#include <GL/glew.h>

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>

#include "GraphicMesh.h"
#include "GLWindowTest.h"
#include "UiTestKit.h"
#include "lighting_technique.h"
#include "ui/GLViewCanvas.h"
#include "vexel/3dAxis.h"
#include "vexel/3dObject.h"
#include "vexel/3dPoint.h"
#include "vexel/3dWorld.h"
#include "vexel/Vexel.h"

namespace {

// Each test draws straight into the window's own context and then samples single pixels, with no
// reference image. SetUp adds an initialised world to the base fixture's window, StartFrame clears
// it and loads the camera, and the base TearDown releases the world while the context is still
// current. The window side is 400, so the 0.016 thick triad arrows come out about 3 pixels wide
// instead of about 1.6 at the default 200.
class AxisGLTest : public GLWindowTest {
protected:
    AxisGLTest() : GLWindowTest("axis", 400) {}

    void SetUp() override
    {
        GLWindowTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so this check keeps the
        // world from being made without a context.
        if (HasFatalFailure())
            return;
        world = std::make_unique<C3dWorld>();
        world->Initialize(nullptr);
        ASSERT_NE(world->m_LightingTechnique, nullptr);
        ASSERT_NE(world->m_Ball, nullptr);
    }

    // Lighting technique current with an orthographic view of -1 .. 1 looking down -z.
    void StartFrame()
    {
        glViewport(0, 0, size.x, size.y);
        glEnable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        LightingTechnique& lighting = *world->m_LightingTechnique;
        ASSERT_TRUE(lighting.Enable());
        DirectionalLight light;
        lighting.SetDirectionalLight(light);
        Matrix4f proj, identity;
        identity.InitIdentity();
        proj.InitOrthographic(1, -1, -1, 1, -1, 1);
        lighting.SetWorldMatrix(identity);
        lighting.SetWVP(proj);
        lighting.SetObjectMatrix(identity);
        // Objects are displayed directly here, without the world's own renderer, so the flag for a
        // colour pass is set by hand.
        world->m_NormalFrame = true;
    }


};

// Red is the lowest byte. The chosen channel must reach 120 and the other two may not pass 60,
// which leaves room for shading: 0x0000C8 passes for channel 0, while black and white fail for
// every channel.
bool Dominant(std::int64_t pixel, int channel)
{
    for (int k = 0; k < 3; ++k) {
        const int v = static_cast<int>((pixel >> (8 * k)) & 0xFF);
        if (k == channel ? v < 120 : v > 60)
            return false;
    }
    return true;
}

bool Background(std::int64_t pixel) { return uitest::SameColour(pixel, 0x000000, 3); }

TEST_F(AxisGLTest, TriadArrowsAppearAlongTheirAxesInTheirColours)
{
    C3dAxis triad;
    triad.Initialize(world.get());
    // Scale 0.8: arrows 1.6 long from the triad origin (-0.8, -0.8), 0.016 thick.
    const float plain[16] = {1, 0, 0, -0.8f, 0, 1, 0, -0.8f, 0, 0, 1, 0, 0, 0, 0, 1};
    // Turned about x: the z arrow points up the view, the y arrow away from it.
    const float turned[16] = {1, 0, 0, -0.8f, 0, 0, 1, -0.8f, 0, -1, 0, 0, 0, 0, 0, 1};
    struct Case {
        const float* m;
        double x, y;
        int channel;
    };
    // The arrows end at -0.8 + 1.6 = 0.8, so 0.7 is still on an arrow and 0.9 is past it. In the
    // turned matrix the second row gives y = z - 0.8, which makes the blue z arrow climb the view
    // where the green one stood.
    const Case cases[] = {{plain, 0.0, -0.8, 0}, {plain, 0.7, -0.8, 0}, {plain, -0.8, 0.0, 1},
                          {plain, -0.8, 0.7, 1}, {turned, -0.8, 0.0, 2}, {turned, -0.8, 0.7, 2}};
    for (const float* m : {plain, turned}) {
        StartFrame();
        triad.Display(m, 0.8f, nullptr, world.get(), -1);
        glFinish();
        EXPECT_EQ(GLRenderFailure(), "");
        for (const Case& c : cases) {
            // This compares addresses, not matrix contents, so a case must name the same array as
            // the loop.
            if (c.m != m)
                continue;
            EXPECT_TRUE(Dominant(At(c.x, c.y), c.channel)) << c.x << " " << c.y << " " << std::hex << At(c.x, c.y);
        }
        // Past the arrow ends and beside the arrows: background.
        for (auto [x, y] : {std::pair{0.9, -0.8}, std::pair{-0.8, 0.9}, std::pair{0.0, -0.7}, std::pair{0.3, 0.3}})
            EXPECT_TRUE(Background(At(x, y))) << x << " " << y << " " << std::hex << At(x, y);
    }
}

TEST_F(AxisGLTest, PointBallAndHighlightedPointOfAnArray)
{
    StartFrame();
    const float red[4] = {1, 0, 0, 1};
    // The samples fix 0.1 as a radius: 0.57 lies 0.07 from the centre and is covered, 0.65 lies
    // 0.15 away and is not.
    C3dPoint(0.5, 0.5, 0, 0).Display(world.get(), 0.1, red, 0);
    glFinish();
    EXPECT_TRUE(Dominant(At(0.5, 0.5), 0)) << std::hex << At(0.5, 0.5);
    EXPECT_TRUE(Dominant(At(0.5, 0.57), 0)) << std::hex << At(0.5, 0.57);
    EXPECT_TRUE(Background(At(0.5, 0.65)));

    // Fixed-function points in window coordinates of -1 .. 1.
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The colours are global library state, so they are copied here and put back before the
    // results are checked.
    const C3dColor keptPoint = Vexel.m_PointColor, keptHighlight = Vexel.m_PointHighlightColor;
    Vexel.m_PointColor.SetColor3f(0, 0, 1);
    Vexel.m_PointHighlightColor.SetColor3f(0, 1, 0);
    C3dPointArray points;
    points.Add(-0.5, -0.5, 0);
    points.Add(0.0, -0.5, 0);
    points.Add(0.5, -0.5, 0);
    // The selection points into the local array, while the world lives until TearDown. It is set
    // back to null below so that it does not outlast the array.
    world->m_SelectedPoint = points.GetPoint(1);
    points.Display(world.get(), nullptr, nullptr, 1.0, nullptr, 0);
    glFinish();
    Vexel.m_PointColor = keptPoint;
    Vexel.m_PointHighlightColor = keptHighlight;
    world->m_SelectedPoint = nullptr;
    EXPECT_EQ(GLRenderFailure(), "");

    // Rows count downwards, so y = -0.5 lies at (1 + 0.5) / 2 = 0.75 of the height.
    const int px = size.x / 2, py = static_cast<int>(0.75 * size.y);
    // The highlighted point: 8 pixels wide in the highlight colour; the others 4 pixels in the point colour.
    EXPECT_TRUE(Dominant(canvas->ReadPixel(px, py), 1)) << std::hex << canvas->ReadPixel(px, py);
    // An 8 pixel point reaches from px - 4 to px + 3, a 4 pixel one only to px + 1. The same
    // offset of 3 must therefore show the highlight here and background beside the other points.
    EXPECT_TRUE(Dominant(canvas->ReadPixel(px + 3, py), 1)) << std::hex << canvas->ReadPixel(px + 3, py);
    for (int x : {size.x / 4, 3 * size.x / 4}) {
        EXPECT_TRUE(Dominant(canvas->ReadPixel(x, py), 2)) << x << " " << std::hex << canvas->ReadPixel(x, py);
        EXPECT_TRUE(Background(canvas->ReadPixel(x + 3, py))) << x;
    }
}

} // namespace
