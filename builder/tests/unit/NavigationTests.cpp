// Camera arithmetic of the view and the zoom window's pick flags.
#include "BuilderTestSupport.h"

#include "core/ViewNavigation.h"

#include "vexel/3dBoundingBox.h"
#include "vexel/3dCamera.h"

#include <cmath>

namespace {

using namespace dravik;

// AnimationFrames counts both ends, so 20 steps give 21 frames. From -170 to 170 the plain
// difference is 340, more than half a turn, so the angle goes down by 20 to -190. That is the same
// direction as 170, and the result is not brought back into -180..180.
TEST(Navigation, AnimationTakesTheShortWayInStepsPlusOneFrames) {
    struct Case {
        double from, to;
        int steps;
        size_t frames;
        double lastX;
    };
    const Case cases[] = {
        {-170, 170, 20, 21, -190}, // through -180, -20 in all
        {170, -170, 20, 21, 190},
        {0, -90, 20, 21, -90},
        {10, 50, 0, 1, 50},        // no animation: the target only
    };
    for (const Case& c : cases) {
        const CameraPose from{{c.from, 0, 0}, {0, 0, 1}}, to{{c.to, 0, 0}, {0, 1, 0}};
        const auto frames = AnimationFrames(from, to, c.steps);
        ASSERT_EQ(frames.size(), c.frames) << c.from << " -> " << c.to;
        // With zero steps the only frame is the target, so the checks on the starting pose would
        // fail there.
        if (c.steps) {
            EXPECT_DOUBLE_EQ(frames.front().rotation[0], c.from);
            EXPECT_DOUBLE_EQ(frames.front().up[2], 1);
        }
        EXPECT_NEAR(frames.back().rotation[0], c.lastX, 1e-9);
        EXPECT_NEAR(frames.back().up[1], 1, 1e-12);
    }
    EXPECT_STREQ(StandardViewOf(3)->caption, "TOP View");
    EXPECT_DOUBLE_EQ(StandardViewOf(2)->rotation[2], -90);
    // An index past the last standard view gives null, so a caller has to test the pointer before
    // reading a caption or rotation.
    EXPECT_EQ(StandardViewOf(4), nullptr);
}

TEST(Navigation, ZoomStepsKeepAUsableCamera) {
    for (int perspective : {0, 1}) {
        C3dCamera camera;
        camera.m_bPerspective = perspective;
        camera.m_dFar = 2;
        camera.SetFocalLength(1.05, 1);
        ZoomStep(camera, true);
        EXPECT_DOUBLE_EQ(camera.GetFocalLength(), 1);
        // A tenth off 1.05 would give 0.945, so the focal length stops at 1, while the far plane
        // still moves in by the full tenth, 0.105.
        EXPECT_NEAR(camera.m_dFar, 2 - 0.105, 1e-12);
        // At about 0.1 a step the far plane would drop below the focal length within ten steps and
        // below zero within twenty. Fifty steps therefore prove that a limit holds it in front of
        // the near plane.
        for (int i = 0; i < 50; ++i) {
            ZoomStep(camera, true);
            EXPECT_GT(camera.m_dFar, camera.m_dNear) << perspective;
            EXPECT_GE(camera.m_dFar, camera.GetFocalLength());
        }
        EXPECT_DOUBLE_EQ(camera.GetFocalLength(), 1);
        // The near plane follows the far one: a hundredth of it in perspective, its mirror image
        // behind the eye in parallel projection.
        EXPECT_DOUBLE_EQ(camera.m_dNear, perspective ? camera.m_dFar / 100 : -camera.m_dFar);
        ZoomStep(camera, false);
        EXPECT_DOUBLE_EQ(camera.GetFocalLength(), 1.1);
    }
    EXPECT_DOUBLE_EQ(ZoomDragFocal(10, 20, 100), 11);
    // Long drags stop at 1 in one direction and at 100 in the other.
    EXPECT_DOUBLE_EQ(ZoomDragFocal(10, -1000, 100), 1);
    EXPECT_DOUBLE_EQ(ZoomDragFocal(10, 10000, 100), 100);
    EXPECT_DOUBLE_EQ(OrbitAngle(0, 60, 600), 20);
    // A tenth of the height turns by 20 degrees, so the full height would give 200. The angle
    // stops at 89, just short of looking straight along the vertical.
    EXPECT_DOUBLE_EQ(OrbitAngle(0, 600, 600), 89);
}

TEST(Navigation, ZoomWindowFactorIgnoresAClick) {
    struct Case {
        int dx, dy;
        bool zooms;
        double factor;
    };
    const Case cases[] = {
        {0, 0, false, 0},
        {2, -1, false, 0},
        {200, 0, true, 0.25},     // left to right at constant height: the width ratio
        {-100, 300, true, 0.5},   // tall: the height ratio
        {400, 150, true, 0.5},    // wide: the width ratio
    };
    // The larger of the two ratios wins and the sign of the drag does not count. For -100 by 300
    // in an 800 by 600 view, 100/800 is 0.125 and 300/600 is 0.5, so the factor is 0.5.
    for (const Case& c : cases) {
        const auto factor = ZoomWindowFactor(c.dx, c.dy, 800, 600);
        ASSERT_EQ(factor.has_value(), c.zooms) << c.dx << "," << c.dy;
        if (c.zooms) {
            EXPECT_DOUBLE_EQ(*factor, c.factor);
        }
    }
}

TEST(Navigation, ProfileFitSpansTenGridSpacingsAtLeast) {
    struct Case {
        double minX, maxX, minY, maxY;
        double expLoX, expHiX, expLoY, expHiY;
    };
    const Case cases[] = {
        {-3, 5, -1, 1, -10, 10, -10, 10},
        {-30, 5, 0, 40, -33, 33, -44, 44},
    };
    for (const Case& c : cases) {
        C3dBoundingBox path, box;
        const double a[3] = {c.minX, c.minY, 0}, b[3] = {c.maxX, c.maxY, 0};
        path.SetMinMax(a, b);
        // The box is symmetric about the origin. Each axis takes its farthest coordinate plus a
        // tenth, but no less than ten spacings: 30 becomes 33 and 40 becomes 44, while 5 would
        // give only 5.5 and so becomes 10.
        ProfileFitBox(&path, 1, 1, box);
        EXPECT_NEAR(box.m_dMin[0], c.expLoX, 1e-9);
        EXPECT_NEAR(box.m_dMax[0], c.expHiX, 1e-9);
        EXPECT_NEAR(box.m_dMin[1], c.expLoY, 1e-9);
        EXPECT_NEAR(box.m_dMax[1], c.expHiY, 1e-9);
        EXPECT_DOUBLE_EQ(box.m_dMin[2], -10);
        EXPECT_DOUBLE_EQ(box.m_dMax[2], 10);
    }
    C3dBoundingBox box;
    // A null path is allowed and leaves just the minimum, ten spacings each way: 20 for a spacing
    // of 2 and 5 for 0.5.
    ProfileFitBox(nullptr, 2, 0.5, box);
    EXPECT_DOUBLE_EQ(box.m_dMax[0], 20);
    EXPECT_DOUBLE_EQ(box.m_dMin[1], -5);
}

TEST(Navigation, EndingTheZoomWindowGivesTheToolsTheirPickFlagsBack) {
    for (int how = 0; how < 3; ++how) { // command again, right button, finished rectangle
        dravik::CModelDocument doc;
        doc.AssemblyPicking = 1;
        doc.MeasurePicking = 1;
        doc.PointEntry = 1;
        doc.OnZoomWindow();
        EXPECT_EQ(doc.ZoomWindowMode, 1);
        // The flags are 0 or 1, so a zero sum means that each of them is off while the rectangle
        // is drawn.
        EXPECT_EQ(doc.AssemblyPicking + doc.MeasurePicking + doc.CameraMode + doc.PointEntry, 0);
        if (how == 0) doc.OnZoomWindow();
        if (how == 1) doc.FinishRightRelease();
        if (how == 2) doc.EndZoomWindow();
        EXPECT_EQ(doc.ZoomWindowMode, 0) << how;
        EXPECT_EQ(doc.AssemblyPicking, 1) << how;
        EXPECT_EQ(doc.MeasurePicking, 1) << how;
        // This flag was off before the zoom window opened. Ending the window must restore what was
        // set, not switch every picking tool on.
        EXPECT_EQ(doc.MotionPicking, 0) << how;
    }
}

} // namespace
