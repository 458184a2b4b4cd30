// Camera arithmetic of the small GL windows.
#include "core/PreviewCamera.h"

#include "vexel/3dCamera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace dravik;

// The camera hands out all three angles at once; this picks one by index, 0 for X to 2 for Z.
double Rot(C3dCamera& c, int axis) {
    double r[3];
    c.GetRotationAboutLookAt(&r[0], &r[1], &r[2]);
    return r[axis];
}

TEST(PreviewCamera, DefaultsPlaceTheEyeAndTurnTheUp) {
    C3dCamera camera;
    PreviewCameraSettings settings;
    settings.rotation[0] = 0, settings.rotation[2] = 90;
    ApplyPreviewCamera(camera, settings);
    EXPECT_EQ(camera.m_bPerspective, 0);
    EXPECT_DOUBLE_EQ(camera.GetFocalLength(), 15);
    EXPECT_DOUBLE_EQ(camera.m_dNear, 0.5);
    EXPECT_DOUBLE_EQ(camera.m_dFar, 300);
    double eye[3], up[3];
    camera.GetEyePos(&eye[0], &eye[1], &eye[2]);
    camera.GetUpVector(&up[0], &up[1], &up[2]);
    // The look-at point is the origin here, so the length of the eye vector is the viewing
    // distance and must equal the focal length.
    EXPECT_NEAR(std::hypot(eye[0], eye[1], eye[2]), 15, 1e-5);
    // Another focal length keeps the look-at point.
    settings.focal = 220;
    ApplyPreviewCamera(camera, settings);
    camera.GetEyePos(&eye[0], &eye[1], &eye[2]);
    EXPECT_NEAR(std::hypot(eye[0], eye[1], eye[2]), 220, 1e-4);
    // Sight and up stay at right angles whatever the turn.
    PreviewCameraSettings tilted;
    // The camera still holds the distance of 220. Applying fresh settings must replace it, which
    // the last check shows with 15.
    ApplyPreviewCamera(camera, tilted);
    camera.GetEyePos(&eye[0], &eye[1], &eye[2]);
    camera.GetUpVector(&up[0], &up[1], &up[2]);
    // A zero dot product means a right angle. The eye vector can stand for the line of sight
    // because the camera looks at the origin.
    EXPECT_NEAR(eye[0] * up[0] + eye[1] * up[1] + eye[2] * up[2], 0, 1e-5);
    EXPECT_NEAR(std::hypot(eye[0], eye[1], eye[2]), 15, 1e-5);
}

TEST(PreviewCamera, DragsTurnZoomAndPan) {
    C3dCamera camera;
    ApplyPreviewCamera(camera, PreviewCameraSettings());
    // These hold the last mouse position. PreviewTurn moves them on, so the second call sees 10
    // down and not the 10 right a second time.
    int lx = 100, ly = 100;
    PreviewTurn(camera, lx, ly, 110, 100); // 10 right
    EXPECT_NEAR(Rot(camera, 2), -25, 1e-5);
    PreviewTurn(camera, lx, ly, 110, 110); // 10 down
    EXPECT_NEAR(Rot(camera, 0), -35, 1e-5);
    EXPECT_EQ(lx, 110);
    EXPECT_EQ(ly, 110);

    const struct {
        double focal;
        int dy;
        double expected;
    } zooms[] = {{15, 20, 15 - 20 * 0.01 * 7.5}, {15, -20, 15 + 20 * 0.01 * 7.5}, {1.01, 500, 1}, {299, -500, 300}};
    // The first row gives 15 - 20 * 0.01 * 7.5 = 13.5. The last two rows would overshoot and stop
    // at the limits 1 and 300.
    for (const auto& z : zooms) {
        camera.SetFocalLength(z.focal, 1);
        int x = 0, y = 0;
        PreviewZoom(camera, x, y, 0, z.dy);
        EXPECT_NEAR(camera.GetFocalLength(), z.expected, 1e-5) << z.focal << " " << z.dy;
    }

    // The second flag means panning whether or not the first is set; the first alone zooms, and
    // neither turns.
    EXPECT_EQ(PreviewDragKind(true, true), PreviewDrag::Pan);
    EXPECT_EQ(PreviewDragKind(false, true), PreviewDrag::Pan);
    EXPECT_EQ(PreviewDragKind(true, false), PreviewDrag::Zoom);
    EXPECT_EQ(PreviewDragKind(false, false), PreviewDrag::Turn);
    double look[3], eye[3], eye2[3];
    camera.GetEyePos(&eye[0], &eye[1], &eye[2]);
    const double offset[3] = {1, 2, 3};
    // Panning takes the offset away from both the look-at point and the eye. If only one moved,
    // the view would turn as well.
    PreviewPan(camera, offset);
    camera.GetLookAtPos(&look[0], &look[1], &look[2]);
    camera.GetEyePos(&eye2[0], &eye2[1], &eye2[2]);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(look[i], -offset[i]);
        EXPECT_DOUBLE_EQ(eye2[i], eye[i] - offset[i]);
    }
    // Only a size of zero both ways is skipped; one nonzero side is enough to apply it.
    EXPECT_FALSE(PreviewSizeApplies(0, 0));
    EXPECT_TRUE(PreviewSizeApplies(0, 10));
}

} // namespace

#include "core/PreviewShades.h"

namespace {

TEST(PreviewShades, ShadeStepsOfWhiteBlackAndAColour) {
    const struct {
        float r, g, b;
        int level;
        float up0, down0;
    } cases[] = {
        {1, 1, 1, 255, 0, 1.f / 255},
        {0, 0, 0, 0, 1.f / 255, 0},
        {1, 0, 0, 85, 0, 1.f / 85},
    };
    // The level is the mean of the channels on a scale of 255, so pure red lies at 85. From there
    // 170 steps lead to white and 85 to black, and each channel has its own step size: red has
    // none left upwards, green needs 1/170.
    for (const auto& c : cases) {
        const dravik::Shades s = dravik::UpdateShades(c.r, c.g, c.b);
        EXPECT_EQ(s.level, c.level);
        EXPECT_FLOAT_EQ(s.up[0], c.up0);
        EXPECT_FLOAT_EQ(s.down[0], c.down0);
    }
    EXPECT_FLOAT_EQ(dravik::UpdateShades(1, 0, 0).up[1], 1.f / 170);
}

TEST(PreviewShades, ShadeBarBandsAndSliderMoves) {
    // White: black at the top, the colour itself at the bottom band.
    const float white[3] = {1, 1, 1}, black[3] = {0, 0, 0}, red[3] = {1, 0, 0};
    const dravik::Shades w = dravik::UpdateShades(1, 1, 1);
    unsigned char band[3];
    dravik::ShadeBandColour(white, w, 0, band);
    EXPECT_EQ(band[0], 0);
    dravik::ShadeBandColour(white, w, 255, band);
    EXPECT_EQ(band[2], 255);
    // Red: its own colour at its level, white at the bottom.
    const dravik::Shades r = dravik::UpdateShades(1, 0, 0);
    dravik::ShadeBandColour(red, r, r.level, band);
    EXPECT_EQ(band[0], 255);
    EXPECT_EQ(band[1], 0);
    dravik::ShadeBandColour(red, r, 255, band);
    EXPECT_GE(band[1], 254); // 170 steps of 1/170, in single precision
    // The slider: up from white darkens by 1/255 a step; down from black lightens; both stay in 0..1.
    const struct {
        const float* base;
        dravik::Shades shades;
        int position;
        float expect;
    } moves[] = {
        {white, w, 254, 1 - 1.f / 255}, {white, w, 0, 0},        {black, dravik::UpdateShades(0, 0, 0), 1, 1.f / 255},
        {black, dravik::UpdateShades(0, 0, 0), 255, 1},           {red, r, 300, 1},
    };
    // The slider counts from the colour's own level: for white, 254 is one step up from 255 and
    // takes off 1/255. Position 300 lies beyond the bar and must still give a colour within 0..1.
    for (const auto& m : moves) {
        float out[3];
        dravik::ShadeSliderColour(m.base, m.shades, m.position, out);
        // The blue channel is compared because it has to climb from 0 in the red row, where the
        // red channel is 1 from the start.
        EXPECT_NEAR(out[2], m.expect, 1e-6) << m.position;
        EXPECT_GE(out[0], 0);
        EXPECT_LE(out[0], 1);
    }
}

TEST(PreviewShades, BackdropFillsTheFieldOfView) {
    // The distance is 50 - 15 = 35. Half the 45 degree angle gives 35 * tan(22.5) = 14.50 for h,
    // and the 200 by 100 window doubles that for w. Both are therefore half sizes.
    const dravik::BackdropSize b = dravik::TextureBackdrop(50, 15, 45, 200, 100);
    EXPECT_FLOAT_EQ(b.d, 35);
    EXPECT_NEAR(b.h, 14.50, 0.005);
    EXPECT_NEAR(b.w, 28.99, 0.005);
}

} // namespace
