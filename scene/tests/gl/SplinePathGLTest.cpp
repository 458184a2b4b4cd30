// A path drawn with a real context: its segments in the path colour, the bounding rectangle of its
// points, and the closing segment only for a closed path.
#include <GL/glew.h>

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>

#include "GLWindowTest.h"
#include "UiTestKit.h"
#include "lighting_technique.h"
#include "ui/GLViewCanvas.h"
#include "vexel/3dSplinePath.h"
#include "vexel/3dWorld.h"
#include "vexel/Vexel.h"

namespace {

class SplinePathGLTest : public GLWindowTest {
protected:
    SplinePathGLTest() : GLWindowTest("path") {}

    void SetUp() override
    {
        GLWindowTest::SetUp();
    }


};

// Channel 0 is the lowest byte, red, and channel 2 is blue. The named channel must reach 120 and
// the other two may not exceed 60, so 0xC81010 (blue 200, others 16) is dominant in channel 2,
// while white is dominant in none.
bool Dominant(std::int64_t pixel, int channel)
{
    for (int k = 0; k < 3; ++k) {
        const int v = static_cast<int>((pixel >> (8 * k)) & 0xFF);
        if (k == channel ? v < 120 : v > 60)
            return false;
    }
    return true;
}

TEST_F(SplinePathGLTest, SegmentsRectangleAndClosingLine)
{
    C3dWorld world;
    world.Initialize(nullptr);
    ASSERT_NE(world.m_LightingTechnique, nullptr);
    LightingTechnique& lighting = *world.m_LightingTechnique;
    glViewport(0, 0, size.x, size.y);
    glEnable(GL_DEPTH_TEST);
    ASSERT_TRUE(lighting.Enable());
    Matrix4f proj, identity;
    // The view spans -1 .. 1 on both axes, so the path's own coordinates can be handed to At
    // unchanged.
    proj.InitOrthographic(1, -1, -1, 1, -1, 1);
    identity.InitIdentity();
    lighting.SetWVP(proj);
    lighting.SetObjectMatrix(identity);
    lighting.SetWorldMatrix(identity);
    world.m_NormalFrame = true;

    C3dSplinePath path(PATH_FREEFORM);
    // The two segments run along the bottom and the right side. The rectangle around the points
    // adds the left and top sides, and the closing line is the diagonal y = x from the last point
    // back to the first.
    for (auto [x, y] : {std::pair{-0.6, -0.6}, {0.6, -0.6}, {0.6, 0.6}})
        path.AddVertice(x, y, 0);
    for (int closed : {0, 1}) {
        path.m_CloseSpline = closed;
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        path.DisplayOpenGL3dot3style(&world, 0, nullptr, false);
        glFinish();
        EXPECT_EQ(GLRenderFailure(), "");
        EXPECT_TRUE(Dominant(At(0, -0.6), 2)) << std::hex << At(0, -0.6);   // a segment
        EXPECT_TRUE(Dominant(At(0.6, 0.1), 2)) << std::hex << At(0.6, 0.1);  // a segment
        EXPECT_TRUE(Dominant(At(0, 0.6), 0)) << std::hex << At(0, 0.6);     // the rectangle
        EXPECT_TRUE(Dominant(At(-0.6, 0.1), 0)) << std::hex << At(-0.6, 0.1); // the rectangle
        // (0.1, 0.1) lies on the diagonal, the only place where the two passes may differ.
        EXPECT_EQ(Dominant(At(0.1, 0.1), 2), closed == 1) << closed << " " << std::hex << At(0.1, 0.1);
        // This point is inside the triangle but on no line, so it stays black unless something
        // fills the outline.
        EXPECT_TRUE(uitest::SameColour(At(0.3, -0.2), 0x000000, 3)) << std::hex << At(0.3, -0.2);
    }
    // Two points have no rectangle.
    path.DeleteVertice(path.Vertices->GetPoint(2));
    // Point (0.6, 0.6) is gone, which leaves only the bottom segment. The probe at (0.6, 0.1) was
    // on both the second segment and the rectangle's right side, so black there shows that neither
    // is drawn.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    path.DisplayOpenGL3dot3style(&world, 0, nullptr, false);
    glFinish();
    EXPECT_TRUE(uitest::SameColour(At(0.6, 0.1), 0x000000, 3)) << std::hex << At(0.6, 0.1);
}

} // namespace
