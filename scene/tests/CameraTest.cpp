/*
 * Checks where the camera puts its eye, how it maps points to the window and back, how it fits
 * boxes, and how it is stored as text. The mapping tests do not rely on the camera's own inverse:
 * Project multiplies by the camera's matrices separately and compares window positions. The order
 * of calls matters throughout: rotation or look-at first, then ComputeEyePos, then ResetView for
 * the window size, and PositionCamera before the matrices are read.
 */
#include "vexel/3dCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "TestFiles.h"
#include "vexel/3dBoundingBox.h"
#include "vexel/DefinitionText.h"
#include "vexel/Math3d.h"

namespace {

// Window position (x from the left, y from the bottom) and depth of a world point, as OpenGL maps it.
void Project(const C3dCamera& cam, const double* p, double* win)
{
    // The matrices are stored by column, as in OpenGL: row r of column c is at 4 * c + r, so the
    // translation is in elements 12 to 14.
    const double* M = cam.m_dModelview;
    const double* P = cam.m_dProjection;
    double eye[4], clip[4];
    for (int r = 0; r < 4; ++r)
        eye[r] = M[r] * p[0] + M[4 + r] * p[1] + M[8 + r] * p[2] + M[12 + r];
    for (int r = 0; r < 4; ++r)
        clip[r] = P[r] * eye[0] + P[4 + r] * eye[1] + P[8 + r] * eye[2] + P[12 + r] * eye[3];
    // Dividing by w gives -1 to 1, which is then spread over the width. The viewport's origin is
    // not added, so the result holds for a viewport starting at 0,0.
    win[0] = (clip[0] / clip[3] + 1) / 2 * cam.m_nViewport[2];
    win[1] = (clip[1] / clip[3] + 1) / 2 * cam.m_nViewport[3];
    win[2] = (clip[2] / clip[3] + 1) / 2;
}

TEST(Camera, DefaultPlacement)
{
    C3dCamera cam;
    double x, y, z;
    cam.GetEyePos(&x, &y, &z);
    // Follows from distance 15, pitch -30 and yaw -30: z = 15 * sin 30 = 7.5, and the horizontal
    // reach 15 * cos 30 = 12.99 splits into x = 6.495 and y = -11.25.
    EXPECT_NEAR(x, 6.495, 1e-3);
    EXPECT_NEAR(y, -11.25, 1e-5);
    EXPECT_NEAR(z, 7.5, 1e-5);
    EXPECT_EQ(cam.GetFocalLength(), 15);
    EXPECT_EQ(cam.m_dNear, 1);
    EXPECT_EQ(cam.m_dFar, 100);
    EXPECT_EQ(cam.m_bPerspective, 0);
    cam.GetRotationAboutLookAt(&x, &y, &z);
    EXPECT_NEAR(x, -30, 1e-4);
    EXPECT_EQ(y, 0);
    EXPECT_NEAR(z, -30, 1e-4);

    double r1[16], r2[16];
    // The middle angle has no effect on the rotation: 45 and 0 must give exactly the same matrix.
    cam.SetRotationAboutLookAt(-30, 45, -30);
    cam.GetRotationMatrixAboutLookAt(r1);
    cam.SetRotationAboutLookAt(-30, 0, -30);
    cam.GetRotationMatrixAboutLookAt(r2);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(r1[i], r2[i]);

    cam.SetRotationAboutLookAt(0, 0, 90);
    cam.GetEyePos(&x, &y, &z);
    EXPECT_NEAR(x, 6.495, 1e-3); // the eye moves only with ComputeEyePos
    cam.ComputeEyePos();
    cam.GetEyePos(&x, &y, &z);
    // At yaw 0 the eye is on the -y side of the look-at; a yaw of 90 swings it round to -x at the
    // full distance of 15.
    EXPECT_NEAR(x, -15, 1e-4);
    EXPECT_NEAR(y, 0, 1e-4);
}

TEST(Camera, ProjectionExtents)
{
    C3dCamera cam;
    cam.ResetView(800, 600);
    // Half the view height at the look-at distance: 15 * tan(45 / 2) = 6.213. The right edge
    // widens that by the aspect: 6.213 * 800 / 600 = 8.284.
    EXPECT_NEAR(cam.m_dTop, 15 * std::tan(22.5 * 3.14159265358979 / 180), 1e-9);
    EXPECT_NEAR(cam.m_dRight, cam.m_dTop * 800 / 600, 1e-9);
    EXPECT_EQ(cam.m_nViewport[2], 800);
    EXPECT_NEAR(cam.m_dAspect, 800.0 / 600, 1e-15);
}

// The parameter goes straight into m_bPerspective, so each check runs for both projections.
class CameraUnproject : public ::testing::TestWithParam<int> {};

TEST_P(CameraUnproject, KnownPointsMapBothWays)
{
    C3dCamera cam;
    cam.m_bPerspective = GetParam();
    cam.SetLookAtPos(1, 2, 3);
    cam.ComputeEyePos();
    cam.ResetView(800, 600);
    cam.PositionCamera();

    double p[3], win[3];
    // The window centre at depth 0 must be the look-at point, so this depth counts from the
    // look-at plane; GetSimulatedZDepth turns it into the window depth that Project yields.
    cam.GetWorldCoord(400, 300, 0, p);
    // The eye rotation is built from float sines and cosines: the eye lies 15 +- 1e-7 from the look-at.
    EXPECT_NEAR(p[0], 1, 1e-6);
    EXPECT_NEAR(p[1], 2, 1e-6);
    EXPECT_NEAR(p[2], 3, 1e-6);
    Project(cam, p, win);
    EXPECT_NEAR(win[0], 400, 1e-7);
    EXPECT_NEAR(win[1], 300, 1e-7);
    EXPECT_NEAR(win[2], cam.GetSimulatedZDepth(0), 1e-8);

    cam.GetCornerCoord(BottomLeft, 50, 50, p);
    Project(cam, p, win);
    EXPECT_NEAR(win[0], 50, 1e-7);
    EXPECT_NEAR(win[1], 50, 1e-7);

    // Offsets run inward from the named corner: 10 and 20 from the top right of 800 x 600 land at
    // 790 and 580.
    cam.GetCornerCoord(TopRight, 10, 20, p);
    Project(cam, p, win);
    EXPECT_NEAR(win[0], 790, 1e-7);
    EXPECT_NEAR(win[1], 580, 1e-7);

    double untouched[3] = {7, 7, 7};
    // 9 names no corner, and the output must then keep its old values.
    cam.GetCornerCoord(9, 1, 1, untouched);
    EXPECT_EQ(untouched[0], 7);

    cam.ExtractFrustum();
    EXPECT_EQ(cam.IsPointInFrustum(1, 2, 3), 1);
    double ex, ey, ez;
    cam.GetEyePos(&ex, &ey, &ez);
    // Steps from the eye directly away from the look-at by ten times their distance, about 150
    // units behind the viewer.
    EXPECT_EQ(cam.IsPointInFrustum(ex + 10 * (ex - 1), ey + 10 * (ey - 2), ez + 10 * (ez - 3)), 0);
}

INSTANTIATE_TEST_SUITE_P(OrthoAndPerspective, CameraUnproject, ::testing::Values(0, 1));

// The name becomes the test's suffix, so it must be unique in the list and made of letters, digits
// or underscores.
struct FitCase {
    const char* name;
    int perspective;
    double min[3], max[3];
    double pitch, yaw;
};

class CameraFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(CameraFit, BoxEndsUpInsideTheView)
{
    const auto& c = GetParam();
    C3dCamera cam;
    cam.m_bPerspective = c.perspective;
    cam.SetRotationAboutLookAt(c.pitch, 0, c.yaw);
    cam.ComputeEyePos();
    cam.ResetView(800, 600);
    // Kept to show that the fit does not pull the far plane closer than before.
    const double farBefore = cam.m_dFar;
    C3dBoundingBox box;
    box.SetMinMax(c.min, c.max);
    cam.FitBounds(&box);
    cam.PositionCamera();
    for (double v : cam.m_dLookAt)
        ASSERT_TRUE(std::isfinite(v));
    for (double v : cam.m_dEye)
        ASSERT_TRUE(std::isfinite(v));
    EXPECT_GE(cam.m_dFar, farBefore);
    if (!c.perspective) {
        // The orthographic fit centres the box and sizes the view by its corners on the eye's side.
        EXPECT_EQ(cam.m_dNear, -cam.m_dFar);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(cam.m_dLookAt[i], (c.min[i] + c.max[i]) / 2, 1e-9);
        // The corner check below is for perspective only; in the orthographic fit, corners away
        // from the eye's side do not set the size.
        return;
    }
    EXPECT_GE(cam.m_dNear, 0.5);
    for (int n = 0; n < 8; ++n) {
        // The bits of n choose min or max per axis: n = 5 is max x, min y, max z.
        const double p[3] = {(n & 1) ? c.max[0] : c.min[0], (n & 2) ? c.max[1] : c.min[1],
                             (n & 4) ? c.max[2] : c.min[2]};
        double win[3];
        Project(cam, p, win);
        // The fit is tight: the outermost corners touch the edges (to the snapping of positions).
        EXPECT_GE(win[0], -1e-3) << "corner " << n;
        EXPECT_LE(win[0], 800 + 1e-3) << "corner " << n;
        EXPECT_GE(win[1], -1e-3) << "corner " << n;
        EXPECT_LE(win[1], 600 + 1e-3) << "corner " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, CameraFit,
    ::testing::Values(FitCase{"OrthoCube", 0, {-1, -1, -1}, {1, 1, 1}, -30, -30},
                      FitCase{"OrthoOffset", 0, {10, 20, 0}, {14, 22, 3}, -30, -30},
                      FitCase{"PerspectiveCube", 1, {-1, -1, -1}, {1, 1, 1}, -30, -30},
                      FitCase{"PerspectiveOffset", 1, {2, 3, 0}, {6, 5, 1}, -20, 40},
                      // every corner on one side of the view axis: the unguarded fit divides by zero
                      FitCase{"PerspectiveOneSided", 1, {-20, -5, -8}, {-10, 5, 8}, 0, 0},
                      // a machine away from the origin, turned
                      FitCase{"PerspectiveFarMachine", 1, {500, 400, 0}, {900, 700, 600}, -30, -30},
                      FitCase{"PerspectiveFarMachineTurned", 1, {500, 400, 0}, {900, 700, 600}, -20, 130},
                      FitCase{"OrthoFarMachine", 0, {500, 400, 0}, {900, 700, 600}, -30, -30}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Camera, FitBeforeTheFirstSizeKeepsFinitePlanes)
{
    C3dCamera cam;
    // A window of 0 x 0 has no usable width-to-height ratio; a plain 0 / 0 would spread NaN into
    // the planes and the distance.
    cam.ResetView(0, 0);
    C3dBoundingBox box;
    const double lo[3] = {-5, -5, -5}, hi[3] = {5, 5, 5};
    box.SetMinMax(lo, hi);
    cam.FitBounds(&box);
    EXPECT_TRUE(std::isfinite(cam.m_dNear));
    EXPECT_TRUE(std::isfinite(cam.m_dFar));
    EXPECT_TRUE(std::isfinite(cam.GetFocalLength()));
}

TEST(Camera, FitWithEmptyBoxChangesNothing)
{
    C3dCamera cam;
    C3dBoundingBox empty;
    // A box that was never given bounds must leave the distance and the field of view alone.
    cam.FitBounds(&empty);
    cam.FitDepthBounds(&empty);
    EXPECT_EQ(cam.GetFocalLength(), 15);
    EXPECT_EQ(cam.m_dFieldOfViewY, 45);
}

class CameraFile : public TempDirTest {};

TEST_F(CameraFile, BlockRoundTripScrambledAndOld)
{
    C3dCamera cam;
    cam.SetLookAtPos(1, 2, 3);
    cam.SetRotationAboutLookAt(-50, 0, 20);
    cam.SetFocalLength(42, 1);
    cam.m_bPerspective = 1;
    cam.m_dFieldOfViewY = 30;
    cam.m_dNear = 2;
    cam.m_dFar = 900;
    cam.m_nViewType = 2;
    C3dCamera back;
    StoreThenLoad(
        Path("cam.txt"), [&](CArchive& ar) { cam.Serialize(ar, 330); },
        [&](CArchive& ar) {
            // Set up on the archive before the first line is read, and asked afterwards whether
            // reading failed.
            CDefinitionFile f(ar);
            CString line;
            // The caller consumes the opening line; Serialize starts with the block's contents.
            ASSERT_TRUE(ReadDefinitionLine(ar, line));
            ASSERT_EQ(line, "C3dCamera {");
            // The block was stored under 330 but is loaded under 125, so the two numbers need not
            // match.
            back.Serialize(ar, 125);
            EXPECT_FALSE(f.HasFailed()) << f.Failure().GetString();
        });
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(back.m_dEye[i], cam.m_dEye[i], 2e-6);
        EXPECT_NEAR(back.m_dLookAt[i], cam.m_dLookAt[i], 1e-6);
    }
    EXPECT_NEAR(back.GetFocalLength(), 42, 1e-5);
    EXPECT_EQ(back.m_bPerspective, 1);
    EXPECT_EQ(back.m_dFar, 900);
    EXPECT_EQ(back.m_nViewType, 2);
    // A loaded camera asks for its view to be reset.
    EXPECT_EQ(back.m_bResetView, 1);

    WriteBytes(Path("old.txt"), "// Version: 1.10\r\nC3dCamera {\r\n\tLookAt    < 0 0 0 >\r\n"
                                "\tEyePos    < 0 -10 0 >\r\n\tUpDir     < 0 0 1 >\r\n\tPerspective View  < 1 >\r\n"
                                "\tField of View 'Y' < 45 >\r\n\tNear clip Plane   < 1 >\r\n"
                                "\tFar clip Plane    < 50 >\r\n\tView Type         < 0 >\r\n\tOld 1 < 0 >\r\n"
                                "\tOld 2 < 0 >\r\n}\r\nNext\r\n");
    CFile f;
    ASSERT_TRUE(f.Open(Path("old.txt").c_str(), CFile::modeRead));
    CArchive ar(&f, CArchive::load);
    CDefinitionFile def(ar);
    CString line;
    // Two lines come ahead of the contents: the version line and the block's opening.
    ReadDefinitionLine(ar, line);
    ReadDefinitionLine(ar, line);
    C3dCamera old;
    old.Serialize(ar, 110);
    EXPECT_TRUE(def.IsPlain());
    EXPECT_FALSE(def.HasFailed()) << def.Failure().GetString();
    // The old block holds no focal length; it follows from the distance between EyePos (0,-10,0)
    // and LookAt (0,0,0), which is 10.
    EXPECT_NEAR(old.GetFocalLength(), 10, 1e-9);
    ReadDefinitionLine(ar, line);
    // Shows that Serialize took the two Old entries and the closing brace and stopped there, so
    // whatever follows the block can still be read.
    EXPECT_EQ(line, "Next");
}

} // namespace
