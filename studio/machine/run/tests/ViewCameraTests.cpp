// The machine view's camera arithmetic: the standard-view animation, zoom steps and limits, the
// zoom window, trackball and zoom drags, projection round trips and the camera moved by drags.
#include "machine/run/ViewCamera.h"

#include "vexel/3dCamera.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quintar;

namespace {

TEST(ViewCamera, StandardViewsTurnTheShortWayInTwentyOneFrames) {
    const CameraPose front = StandardViewPose(StandardViewOfCommand(34164));
    const CameraPose iso = StandardViewPose(StandardViewOfCommand(34163));
    std::vector<CameraPose> frames = CameraAnimationFrames(front, iso, 20);
    ASSERT_EQ(frames.size(), 22u); // 21 drawn, then the target set once more
    for (size_t i = 0; i <= 20; ++i) {
        EXPECT_NEAR(frames[i].rotation[0], -30.0 * i / 20, 1e-9);
        EXPECT_NEAR(frames[i].rotation[2], -30.0 * i / 20, 1e-9);
    }
    // Top from isometric: the up vector goes linearly from +z to +y.
    frames = CameraAnimationFrames(iso, StandardViewPose(kViewTop), 20);
    EXPECT_NEAR(frames[10].up[1], 0.5, 1e-12);
    EXPECT_NEAR(frames[10].up[2], 0.5, 1e-12);
    // 350 degrees apart: -10, not +350.
    frames = CameraAnimationFrames({{0, 0, 0}, {0, 0, 1}}, {{0, 0, 350}, {0, 0, 1}}, 20);
    EXPECT_NEAR(frames[20].rotation[2], -10, 1e-9);
    EXPECT_NEAR(frames[1].rotation[2], -0.5, 1e-9);
    EXPECT_EQ(frames.back().rotation[2], 350);
    EXPECT_EQ(CameraAnimationFrames(front, iso, 0).size(), 1u);
    for (double d : {190.0, -190.0, 540.0, 180.0, -180.0})
        EXPECT_LE(std::fabs(WrapAngleDelta(d)), 180.0) << d;
    EXPECT_EQ(StandardViewOfCommand(34167), -1);
}

TEST(ViewCamera, ZoomStepsKeepTheFocalLengthAboveOne) {
    double focal = 15, far = 100;
    for (int i = 0; i < 60; ++i) {
        const ZoomResult z = ZoomStep(focal, far, true, false, false);
        EXPECT_DOUBLE_EQ(z.farPlane, far - 0.1 * focal);
        EXPECT_DOUBLE_EQ(z.nearPlane, -z.farPlane);
        focal = z.focal;
        far = z.farPlane;
    }
    EXPECT_DOUBLE_EQ(focal, 1);
    const ZoomResult out = ZoomStep(10, 100, false, true, true);
    EXPECT_DOUBLE_EQ(out.focal, 11);
    EXPECT_DOUBLE_EQ(out.farPlane, 101);
    EXPECT_DOUBLE_EQ(out.nearPlane, 1.01); // the wheel in perspective
    EXPECT_DOUBLE_EQ(ZoomStep(10, 100, false, true, false).nearPlane, -101);

    // Ctrl drag: up zooms out, never beyond the far plane, never below 1.
    EXPECT_DOUBLE_EQ(ZoomDragFocal(10, 100, 80, 1000), 10 + 20 * 0.01 * 5);
    EXPECT_DOUBLE_EQ(ZoomDragFocal(10, 10000, 0, 50), 50);
    EXPECT_DOUBLE_EQ(ZoomDragFocal(10, 0, 10000, 50), 1);

    // The wheel refuses to zoom in past a corner that is too near or outside the field of view.
    const Vec3 eye{0, 0, 100}, look{0, 0, 0};
    EXPECT_TRUE(WheelZoomInAllowed(eye, look, {0, 0, 10}, 90, 45, 1));
    EXPECT_FALSE(WheelZoomInAllowed(eye, look, {0, 0, 99}, 1, 45, 1));
    EXPECT_FALSE(WheelZoomInAllowed(eye, look, {500, 0, 90}, 500, 45, 1));
    EXPECT_TRUE(WheelZoomInAllowed(eye, look, {0, 0, 0}, -1, 45, 1));
}

TEST(ViewCamera, ZoomWindowAndTrackballGuards) {
    struct Case {
        int dx, dy;
        std::optional<double> factor;
    } cases[] = {
        {300, 50, 300.0 / 800},  // wider than the aspect: horizontal ratio
        {100, 300, 300.0 / 600}, // taller: vertical ratio
        {-300, 0, 300.0 / 800},  // no height at all
        {0, 0, std::nullopt},    // press = release
        {3, -2, std::nullopt},   // a band of a few pixels
        {0, 40, 40.0 / 600},
    };
    for (const Case& c : cases) {
        const std::optional<double> f = ZoomWindowFactor(c.dx, c.dy, 800.0 / 600, 800, 600);
        ASSERT_EQ(f.has_value(), c.factor.has_value()) << c.dx << "," << c.dy;
        if (f) {
            EXPECT_DOUBLE_EQ(*f, *c.factor) << c.dx << "," << c.dy;
        }
    }
    EXPECT_NEAR(TrackballAngle(3, 4, 600, 0), 5 * 200.0 / 600, 1e-12);
    EXPECT_DOUBLE_EQ(TrackballAngle(1000, 0, 600, 0), 89);
    EXPECT_DOUBLE_EQ(TrackballAngle(10, 10, 0, 0), 0); // empty viewport
}

// A camera with the matrices a paint would leave, computed without a rendering context.
void Frame(C3dCamera& camera, int w, int h) {
    camera.m_nWidth = w, camera.m_nHeight = h;
    camera.m_nViewport[0] = camera.m_nViewport[1] = 0;
    camera.m_nViewport[2] = w, camera.m_nViewport[3] = h;
    camera.m_dAspect = static_cast<double>(w) / h;
    double f[3], up[3], s[3], u[3];
    for (int i = 0; i < 3; ++i)
        f[i] = camera.m_dLookAt[i] - camera.m_dEye[i], up[i] = camera.m_dUp[i];
    auto norm = [](double* v) {
        const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        for (int i = 0; i < 3; ++i)
            v[i] /= l;
    };
    norm(f);
    s[0] = f[1] * up[2] - f[2] * up[1], s[1] = f[2] * up[0] - f[0] * up[2], s[2] = f[0] * up[1] - f[1] * up[0];
    norm(s);
    u[0] = s[1] * f[2] - s[2] * f[1], u[1] = s[2] * f[0] - s[0] * f[2], u[2] = s[0] * f[1] - s[1] * f[0];
    double* m = camera.m_dModelview;
    for (int i = 0; i < 16; ++i)
        m[i] = i % 5 == 0 ? 1 : 0;
    for (int i = 0; i < 3; ++i)
        m[i * 4] = s[i], m[i * 4 + 1] = u[i], m[i * 4 + 2] = -f[i];
    m[12] = -(s[0] * camera.m_dEye[0] + s[1] * camera.m_dEye[1] + s[2] * camera.m_dEye[2]);
    m[13] = -(u[0] * camera.m_dEye[0] + u[1] * camera.m_dEye[1] + u[2] * camera.m_dEye[2]);
    m[14] = f[0] * camera.m_dEye[0] + f[1] * camera.m_dEye[1] + f[2] * camera.m_dEye[2];
    double* p = camera.m_dProjection;
    for (int i = 0; i < 16; ++i)
        p[i] = i % 5 == 0 ? 1 : 0;
    p[0] = 2.0 / (2 * 100 * camera.m_dAspect), p[5] = 2.0 / 200, p[10] = -2.0 / 2000;
}

TEST(ViewCamera, DragsMoveTheCameraFromItsLastFrame) {
    C3dCamera camera;
    camera.SetLookAtPos(0, 0, 0);
    camera.SetRotationAboutLookAt(-30, 0, -30);
    camera.SetFocalLength(500, 1);
    Frame(camera, 800, 600);

    Vec3 win, back;
    ASSERT_TRUE(ProjectPoint({10, 20, 30}, camera.m_dModelview, camera.m_dProjection, camera.m_nViewport, win));
    ASSERT_TRUE(UnprojectPoint(win, camera.m_dModelview, camera.m_dProjection, camera.m_nViewport, back));
    EXPECT_NEAR(back[0], 10, 1e-9);
    EXPECT_NEAR(back[2], 30, 1e-9);

    // Pan: the look-at point moves with the drag, the distance to the eye stays.
    double eye0[3], look[3], eye1[3];
    camera.GetEyePos(&eye0[0], &eye0[1], &eye0[2]);
    ASSERT_TRUE(PanCamera(camera, 400, 300, 440, 300));
    camera.GetLookAtPos(&look[0], &look[1], &look[2]);
    camera.GetEyePos(&eye1[0], &eye1[1], &eye1[2]);
    EXPECT_GT(std::fabs(look[0]) + std::fabs(look[1]) + std::fabs(look[2]), 1);
    EXPECT_NEAR(std::hypot(eye1[0] - look[0], eye1[1] - look[1], eye1[2] - look[2]), 500, 1e-3);

    // Rotate: a huge drag turns by the limit of 89 degrees about the look-at point.
    camera.SetLookAtPos(0, 0, 0);
    camera.ComputeEyePos();
    Frame(camera, 800, 600);
    double before[3], after[3];
    camera.GetEyePos(&before[0], &before[1], &before[2]);
    ASSERT_TRUE(RotateCamera(camera, 400, 300, 400 - 5000, 300));
    camera.GetEyePos(&after[0], &after[1], &after[2]);
    const double dot = (before[0] * after[0] + before[1] * after[1] + before[2] * after[2]) / (500.0 * 500.0);
    EXPECT_NEAR(std::acos(dot) * 57.29577951308232, 89, 1e-6);
    EXPECT_FALSE(RotateCamera(camera, 400, 300, 400, 300)); // no drag

    // Zoom window: the look-at goes to the band's middle, the focal length scales.
    ASSERT_TRUE(ZoomWindowCamera(camera, {0, 0, 0}, {100, 50, 0}, 400, 100));
    camera.GetLookAtPos(&look[0], &look[1], &look[2]);
    EXPECT_DOUBLE_EQ(look[0], 50);
    EXPECT_DOUBLE_EQ(look[1], 25);
    EXPECT_DOUBLE_EQ(camera.GetFocalLength(), 250);
    EXPECT_FALSE(ZoomWindowCamera(camera, {0, 0, 0}, {0, 0, 0}, 0, 0));
    EXPECT_DOUBLE_EQ(camera.GetFocalLength(), 250);
}

} // namespace
