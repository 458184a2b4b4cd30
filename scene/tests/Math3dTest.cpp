/*
 * Checks the scalar, matrix and vector helpers against values worked out by hand, and checks
 * inverses by multiplying them back to the identity. Matrices are 16 doubles in row order that act
 * on column vectors, so a translation sits in entries 3, 7 and 11. Angles are in degrees. Where a
 * helper snaps or copies values the comparison is exact, and elsewhere it allows a small
 * tolerance. Several helpers change their arguments in place or leave them alone on failure, and
 * the tests pin down both.
 */
#include "vexel/Math3d.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using M16 = std::array<double, 16>;

// A tolerance of 0 asks for exact equality.
void ExpectMatrixNear(const double* got, const M16& want, double tol = 1e-12)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(got[i], want[i], tol) << "entry " << i;
}

M16 Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

TEST(Math3dScalars, RoundingAndSpans)
{
    EXPECT_EQ(RoundFloat(1.25f * 100), 125);
    EXPECT_EQ(RoundFloat(1.02f * 100), 102);
    // Halves round away from zero, so -2.5 gives -3 and 2.5 gives 3.
    EXPECT_EQ(RoundDouble(-2.5), -3);
    EXPECT_EQ(RoundDouble(2.5), 3);
    EXPECT_DOUBLE_EQ(RoundFraction(0.123456, 3), 0.123);
    // A value above 1 comes back unrounded, while 0.123456 above is cut to three places.
    EXPECT_DOUBLE_EQ(RoundFraction(1.23456, 3), 1.23456);
    EXPECT_DOUBLE_EQ(RoundFraction(-0.5, 0), -1);
    // Twelve places scale the value to about 1.2e11, which is more than a 32-bit integer can hold.
    EXPECT_NEAR(RoundFraction(0.123456789012345, 12), 0.123456789012, 1e-15);
    EXPECT_NEAR(RoundFractionF(0.12345f, 12), 0.12345f, 1e-7f);
    EXPECT_DOUBLE_EQ(Power(2, 10), 1024);
    // A negative exponent gives 1, not 1/8.
    EXPECT_DOUBLE_EQ(Power(2, -3), 1);
    // With equal signs the result is first minus second and can be negative: -4 and -2 give -2.
    // With opposite signs it is the distance, positive in either order: 3 and -1 give 4, and so do
    // -1 and 3.
    EXPECT_DOUBLE_EQ(SignedSpan(4, 2), 2);
    EXPECT_DOUBLE_EQ(SignedSpan(-4, -2), -2);
    EXPECT_DOUBLE_EQ(SignedSpan(3, -1), 4);
    EXPECT_DOUBLE_EQ(SignedSpan(-1, 3), 4);
    EXPECT_DOUBLE_EQ(DegToRad(180), 180 * 0.0174532925199433);
}

struct AxisCase {
    int axis;
    double angle;
    M16 want;
};

class AxisRotation : public ::testing::TestWithParam<AxisCase> {};

TEST_P(AxisRotation, MatchesHandValuesWithExactSnaps)
{
    const auto& c = GetParam();
    double m[16];
    AxisRotationMatrix4d(c.axis, c.angle, m);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], c.want[i]) << "entry " << i; // snapped values are exact
}

// The first row turns a quarter about z: its matrix takes (1, 0, 0) to (0, 1, 0). Axes 0, 1 and 2
// are x, y and z. Axis 3 does not exist, and its empty initializer expects a matrix of all zeros,
// not the identity.
INSTANTIATE_TEST_SUITE_P(Table, AxisRotation,
                         ::testing::Values(AxisCase{2, 90, {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
                                           AxisCase{0, 90, {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1}},
                                           AxisCase{1, 90, {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1}},
                                           AxisCase{2, 180, {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
                                           AxisCase{3, 45, {}}));

TEST(Math3dMatrices, MultiplyMayAliasInput)
{
    double a[16], b[16], ref[16];
    RotationMatrixXYZ(10, 20, 30, a);
    TranslationMatrix4d(1, 2, 3, b);
    // The reference must be computed first, because the next call overwrites its own input a.
    MultiplyMatrix4d(a, b, ref);
    MultiplyMatrix4d(a, b, a);
    ExpectMatrixNear(a, M16{ref[0], ref[1], ref[2], ref[3], ref[4], ref[5], ref[6], ref[7], ref[8], ref[9], ref[10],
                            ref[11], ref[12], ref[13], ref[14], ref[15]},
                     0);
}

TEST(Math3dMatrices, ComposeObjectMatrixPlacesPoint)
{
    double centre[4] = {}, dir[4] = {};
    double m[16];
    // The arguments are position, scale, angles and offset. The offset (1, 0, 0) turns a quarter
    // about z into (0, 1, 0), and the position (1, 0, 0) is added after that, so the origin lands
    // on (1, 1, 0).
    ComposeObjectMatrix(1, 0, 0, 1, 1, 1, 0, 0, 90, 1, 0, 0, centre, dir, 0, 0, m);
    const double p[3] = {0, 0, 0};
    double out[3];
    TransformPoint4d(p, out, m, 1);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 1);
    EXPECT_EQ(out[2], 0);
}

TEST(Math3dMatrices, InverseCompositionUndoesComposition)
{
    double c[4] = {}, d[4] = {};
    double m[16], inv[16], prod[16];
    ComposeObjectMatrix(3, -2, 5, 2, 0.5, 4, 15, -40, 70, 0.3, 0.2, -0.1, c, d, 0, 0, m);
    // Takes the same arguments as the forward call. Multiplying the two shows that each step is
    // undone in the reverse order, with unequal scales included.
    ComposeInverseObjectMatrix(3, -2, 5, 2, 0.5, 4, 15, -40, 70, 0.3, 0.2, -0.1, c, d, 0, 0, inv);
    MultiplyMatrix4d(m, inv, prod);
    ExpectMatrixNear(prod, Identity(), 1e-12);

    double rot[16];
    RotationMatrixXYZ(15, -40, 70, rot);
    // This variant takes the rotation as a finished matrix instead of three angles. Both m and inv
    // are replaced before the second product.
    ComposeInverseObjectMatrixRAxis(3, -2, 5, 2, 0.5, 4, rot, 0.3, 0.2, -0.1, 1, 2, 3, 0, 1, 1, 33, c, d, 0, 0, inv);
    ComposeObjectMatrixRAxis(3, -2, 5, 2, 0.5, 4, rot, 0.3, 0.2, -0.1, 1, 2, 3, 0, 1, 1, 33, c, d, 0, 0, m);
    MultiplyMatrix4d(m, inv, prod);
    ExpectMatrixNear(prod, Identity(), 1e-12);
}

TEST(Math3dMatrices, RigidInverseIgnoresScaleAffineInverseDoesNot)
{
    double c[4] = {}, d[4] = {};
    double m[16], rigid[16], affine[16], prod[16];
    // With unit scale the matrix only turns and moves, so the cheaper rigid inverse has to agree
    // with the general one.
    ComposeObjectMatrix(1, 2, 3, 1, 1, 1, 30, 40, 50, 0, 0, 0, c, d, 0, 0, m);
    InvertRigidMatrix4d(m, rigid);
    ASSERT_TRUE(InvertAffineMatrix4d(m, affine));
    ExpectMatrixNear(rigid, M16{affine[0], affine[1], affine[2], affine[3], affine[4], affine[5], affine[6], affine[7],
                                affine[8], affine[9], affine[10], affine[11], 0, 0, 0, 1});

    // A parent's scale: only the general inverse gives back the identity.
    ComposeObjectMatrix(1, 2, 3, 2, 3, 0.5, 30, 40, 50, 0, 0, 0, c, d, 0, 0, m);
    ASSERT_TRUE(InvertAffineMatrix4d(m, affine));
    MultiplyMatrix4d(m, affine, prod);
    ExpectMatrixNear(prod, Identity(), 1e-12);
    InvertRigidMatrix4d(m, rigid);
    MultiplyMatrix4d(m, rigid, prod);
    EXPECT_GT(std::fabs(prod[0] - 1), 0.1);

    double singular[16];
    // A zero scale on y cannot be undone: the call returns false and must not write to its output.
    ScaleMatrix4d(1, 0, 1, singular);
    double untouched[16];
    IdentityMatrix4d(untouched);
    EXPECT_FALSE(InvertAffineMatrix4d(singular, untouched));
    ExpectMatrixNear(untouched, Identity(), 0);
}

TEST(Math3dMatrices, EngineMotion)
{
    double centre[4] = {5, 6, 7, 0}, dir[4] = {0, 0, 1, 0};
    double m[16];
    // A motion value of 0 gives the identity and leaves centre and direction as they were.
    EngineMotionMatrix(1, 1, 1, centre, dir, 0, 2, m);
    ExpectMatrixNear(m, Identity(), 0);
    EXPECT_EQ(centre[0], 5);
    EXPECT_EQ(dir[2], 1);

    // Type 1 slides along the direction: 5 times (0, 0, 1) gives a shift of 5 in entry 11, and the
    // direction itself is replaced by that shift.
    EngineMotionMatrix(0, 0, 0, centre, dir, 5, 1, m);
    EXPECT_EQ(dir[2], 5);
    EXPECT_EQ(m[11], 5);

    double c2[4] = {5, 6, 7, 0}, d2[4] = {0, 0, 2, 0};
    // Type 2 turns. The position is added to the centre (5 + 1 = 6), the direction is brought to
    // unit length, and the matrix holds only the rotation, with no shift.
    EngineMotionMatrix(1, 2, 3, c2, d2, 30, 2, m);
    EXPECT_EQ(m[3], 0);
    EXPECT_EQ(m[7], 0);
    EXPECT_EQ(m[11], 0);
    EXPECT_EQ(c2[0], 6);
    EXPECT_EQ(d2[2], 1);
    EXPECT_NEAR(m[0], std::cos(DegToRad(30)), 1e-15);
    EXPECT_NEAR(m[4], std::sin(DegToRad(30)), 1e-15);

    double v = 3;
    int type = 2;
    ResetEngineTransform(c2, d2, v, type);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(c2[0], 0);
}

TEST(Math3dMatrices, AxisAngleAndPointRotation)
{
    double axis[3] = {0, 0, 2};
    double m[16];
    AxisAngleMatrix4d(axis, 90, m);
    EXPECT_EQ(axis[2], 1); // normalised in place
    ExpectMatrixNear(m, M16{0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 0);

    double zero[3] = {0, 0, 0};
    // A zero axis cannot be normalised, but with angle 0 the result must still be the identity.
    AxisAngleMatrix4d(zero, 0, m);
    ExpectMatrixNear(m, Identity(), 0);

    const double p[3] = {1, 2, 3};
    double ax2[3] = {0, 0, 1};
    // With angle 0 only the move to the point remains, seen in entries 3, 7 and 11.
    AxisPointRotationMatrix4d(p, ax2, 0, m);
    ExpectMatrixNear(m, M16{1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1}, 0);
}

struct AnglesCase {
    double ax, ay, az;
    int wrap;
    double wx, wy, wz;
};

class MatrixAngles : public ::testing::TestWithParam<AnglesCase> {};

TEST_P(MatrixAngles, RecoversAnglesIncludingGimbalLock)
{
    const auto& c = GetParam();
    double m[16], ax, ay, az;
    RotationMatrixXYZ(c.ax, c.ay, c.az, m);
    MatrixToAnglesXYZ(m, ax, ay, az, c.wrap);
    EXPECT_NEAR(ax, c.wx, 1e-9);
    EXPECT_NEAR(ay, c.wy, 1e-9);
    EXPECT_NEAR(az, c.wz, 1e-9);
    double angles[3];
    ClampedMatrixToAnglesXYZ(m, angles, c.wrap);
    EXPECT_NEAR(angles[0], c.wx, 1e-9);
    EXPECT_NEAR(angles[2], c.wz, 1e-9);
}

// At 90 degrees about y the x and z turns act about one line, so x is reported as 0 and z takes
// both: 10 + 30 = 40. At -90 they work against each other: 30 - 10 = 20. With wrap set, -10 is
// reported as 350.
INSTANTIATE_TEST_SUITE_P(Table, MatrixAngles,
                         ::testing::Values(AnglesCase{10, 20, 30, 0, 10, 20, 30}, AnglesCase{10, 90, 30, 0, 0, 90, 40},
                                           AnglesCase{10, -90, 30, 0, 0, -90, 20},
                                           AnglesCase{-10, 20, 30, 1, 350, 20, 30},
                                           AnglesCase{-10, 20, 30, 0, -10, 20, 30}));

TEST(Math3dVectors, EdgeCases)
{
    double z[3] = {0, 0, 0};
    NormalizeVec3d(z);
    EXPECT_EQ(z[0], 0);
    double angle = 7;
    const double a[3] = {1, 0, 0}, b[3] = {0, 2, 0}, c[3] = {-3, 0, 0};
    // An angle to a zero vector is undefined, so the call fails and the 7 stays.
    EXPECT_FALSE(AngleBetweenVec3d(a, z, angle));
    EXPECT_EQ(angle, 7);
    ASSERT_TRUE(AngleBetweenVec3d(a, b, angle));
    EXPECT_NEAR(angle, 90, 1e-12);
    ASSERT_TRUE(AngleBetweenVec3d(a, a, angle));
    EXPECT_EQ(angle, 0);
    ASSERT_TRUE(AngleBetweenVec3d(a, c, angle));
    // A wider tolerance, because the arc cosine is very steep close to -1 and magnifies rounding
    // there.
    EXPECT_NEAR(angle, 180, 1e-6);

    double n[3];
    const double o[3] = {0, 0, 0};
    // The last argument picks the side: 1 gives +z for points in counter-clockwise order, 0 gives
    // the opposite. The normal has unit length although b is 2 long.
    PlaneNormal3Points(o, a, b, n, 1);
    EXPECT_EQ(n[2], 1);
    PlaneNormal3Points(o, a, b, n, 0);
    EXPECT_EQ(n[2], -1);

    const double p[3] = {1, 2, 3};
    double m[16], out[3];
    TranslationMatrix4d(5, 5, 5, m);
    // With 0 as the last argument the translation is left out, so x stays 1. With 1 it is added
    // and gives 6.
    TransformPoint4d(p, out, m, 0);
    EXPECT_EQ(out[0], 1);
    TransformPoint4d(p, out, m, 1);
    EXPECT_EQ(out[0], 6);

    // Results this close to zero are snapped to exactly 0.
    const double near0[3] = {1e-14, 0, 0};
    IdentityMatrix4d(m);
    TransformPoint4d(near0, out, m, 1);
    EXPECT_EQ(out[0], 0);

    const float f1[3] = {0, 0, 1}, f2[3] = {0, 0, -0.9999996f};
    EXPECT_EQ(DotVec3fRounded(f1, f2), -1.0f);
}

} // namespace
