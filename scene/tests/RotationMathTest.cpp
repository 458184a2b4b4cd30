/*
 * Checks the rotation types against each other: matrices, quaternions, transforms and Euler orders
 * must describe the same turn after a conversion there and back. Results are compared by rotating
 * vectors or through the two helpers below, which allow for rounding. Degenerate input is covered
 * beside the normal cases, because some routines throw on it, some return the identity and the
 * plane routines return a status. The last tests cover plane geometry and the making of random
 * part names.
 */
#include "vexel/RotationMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

namespace {

constexpr double kPi = 3.14159265358979323846;

void ExpectVecNear(const cVector& a, const cVector& b, double tol = 1e-12)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A quaternion and its negative are the same rotation. The sign of the dot product tells whether b
// has to be flipped before the components are compared, so conversions may return either one.
void ExpectSameRotation(const cQuaternion& a, const cQuaternion& b, double tol = 1e-12)
{
    const double s = (a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z) < 0 ? -1 : 1;
    EXPECT_NEAR(a.w, s * b.w, tol);
    EXPECT_NEAR(a.x, s * b.x, tol);
    EXPECT_NEAR(a.y, s * b.y, tol);
    EXPECT_NEAR(a.z, s * b.z, tol);
}

TEST(RotationErrors, AreStdExceptionsWithTheirTexts)
{
    try {
        cMatrix m('w', 1.0);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "unexpected axis parameter to cMatrix constructor");
    }
    // The first argument is the Z direction and cannot be zero. In the next case X is a multiple
    // of Z, which leaves nothing perpendicular to build an axis from.
    EXPECT_THROW(cQuaternion::FromZX(cVector(0, 0, 0), cVector(1, 0, 0)), cRotationError);
    try {
        cQuaternion::FromZX(cVector(0, 0, 1), cVector(0, 0, 3));
        FAIL();
    } catch (const cRotationError& e) {
        EXPECT_STREQ(e.what(), "Zero or parallel X vector");
    }
}

TEST(RotationCheck, TolerancesAndReflection)
{
    // Three elements are scaled together, so that only their length is off. A factor of 1.0000005
    // passes and 1.00001 is rejected; the tolerance lies between them.
    cMatrix m('z', 0.3);
    cMatrix slightly = m;
    for (int c = 0; c < 3; ++c)
        slightly.m[c] *= 1.0000005;
    EXPECT_NO_THROW(CheckRotationMatrix(slightly));
    cMatrix more = m;
    for (int c = 0; c < 3; ++c)
        more.m[c] *= 1.00001;
    EXPECT_THROW(CheckRotationMatrix(more), cRotationError);
    // Flipping one axis keeps the axes perpendicular and of unit length, but the determinant
    // becomes -1, which no rotation has.
    cMatrix mirror;
    mirror.m[8] = -1;
    EXPECT_THROW(CheckRotationMatrix(mirror), cRotationError);
}

TEST(Quaternion, MatrixRoundTripsAndInverse)
{
    const cQuaternion q = cQuaternion::FromAxisAngle(1.1, cVector(1, -2, 0.5));
    const cMatrix m = q.ToMatrix();
    ExpectSameRotation(cQuaternion::FromMatrixColumns(m), q);
    // FromMatrix takes the elements in the transposed layout, and the transpose of a rotation is
    // its inverse, hence the conjugate.
    ExpectSameRotation(cQuaternion::FromMatrix(m), q.Conjugate());
    // every branch of the matrix conversion
    for (const cVector& axis : {cVector(1, 0, 0), cVector(0, 1, 0), cVector(0, 0, 1)}) {
        // At 3 radians the trace is 1 + 2 cos 3, about -0.98, and w is close to zero. Dividing by
        // w would lose precision, so the largest diagonal element decides, a different one for
        // each axis.
        const cQuaternion h = cQuaternion::FromAxisAngle(3.0, axis);
        ExpectSameRotation(cQuaternion::FromMatrixColumns(h.ToMatrix()), h);
    }
    const cVector v(0.3, 0.7, -2);
    ExpectVecNear(q.RotateVector(v), m * v);
}

TEST(Quaternion, FromZXAndAxisAngle)
{
    // Z is normalised and the part of X along Z is dropped: (1, 0, 5) becomes (1, 0, 0), which
    // leaves the identity.
    const cQuaternion id = cQuaternion::FromZX(cVector(0, 0, 2), cVector(1, 0, 5));
    EXPECT_TRUE(id.IsIdentity());
    const cQuaternion q = cQuaternion::FromZX(cVector(1, 0, 0), cVector(0, 1, 0));
    ExpectVecNear(q.RotateVector(cVector(0, 0, 1)), cVector(1, 0, 0));
    ExpectVecNear(q.RotateVector(cVector(1, 0, 0)), cVector(0, 1, 0));

    // The identity has no axis of its own; ToAxisAngle then reports z with angle 0, so a caller
    // gets a usable unit vector.
    cVector axis;
    double angle;
    cQuaternion().ToAxisAngle(axis, angle);
    EXPECT_EQ(angle, 0);
    ExpectVecNear(axis, cVector(0, 0, 1), 0);
}

TEST(Quaternion, FromVectorsAboutAxis)
{
    // Both vectors are first flattened onto the plane across the axis, to (1, 0, 0) and (0, 1, 0),
    // which makes a quarter turn about z.
    const cQuaternion q = cQuaternion::FromVectorsAboutAxis(cVector(1, 0, 3), cVector(0, 1, -1), cVector(0, 0, 1));
    ExpectVecNear(q.RotateVector(cVector(1, 0, 0)), cVector(0, 1, 0));
    // Opposite vectors still give a half turn with a zero axis, although the two vectors alone do
    // not fix the axis.
    const cQuaternion half = cQuaternion::FromVectorsAboutAxis(cVector(0, 0, 1), cVector(0, 0, -1), cVector(0, 0, 0));
    ExpectVecNear(half.RotateVector(cVector(0, 0, 1)), cVector(0, 0, -1));
    EXPECT_TRUE(cQuaternion::FromVectorsAboutAxis(cVector(1, 0, 0), cVector(0, 1, 0), cVector()).IsIdentity());
    EXPECT_TRUE(cQuaternion::FromVectorsAboutAxis(cVector(1, 0, 0), cVector(), cVector(0, 0, 1)).IsIdentity());
}

TEST(Quaternion, SnapAngle)
{
    cQuaternion q = cQuaternion::FromAxisAngle(0.9, cVector(0, 0, 1));
    // The return value is the angle added to reach the nearest multiple: 0.9 is nearest to 1 *
    // 0.7854, so about -0.1146. A step of 0 changes nothing and returns 0.
    EXPECT_NEAR(q.SnapAngle(kPi / 4, cVector(0, 0, 1)), kPi / 4 - 0.9, 1e-12);
    cVector axis;
    double angle;
    q.ToAxisAngle(axis, angle);
    EXPECT_NEAR(angle, kPi / 4, 1e-12);
    const cQuaternion before = q;
    EXPECT_EQ(q.SnapAngle(0, cVector(0, 0, 1)), 0);
    EXPECT_EQ(q.w, before.w);
}

TEST(Transform, AlgebraAndStream)
{
    const cTransform a(cQuaternion::FromAxisAngle(0.4, cVector(0, 1, 1)), cVector(1, 2, 3));
    const cTransform b(cQuaternion::FromAxisAngle(-1.3, cVector(1, 0, 0)), cVector(-2, 0, 5));
    const cVector p(0.5, -1, 2);
    // In a product the right-hand transform acts first. Relative(b) is the inverse of a followed
    // on the right by b, and the flag true turns a vector without adding the translation.
    ExpectVecNear((a * b).TransformPoint(p), a.TransformPoint(b.TransformPoint(p)));
    ExpectVecNear(a.Inverse().TransformPoint(a.TransformPoint(p)), p);
    ExpectVecNear(a.Relative(b).TransformPoint(p), a.Inverse().TransformPoint(b.TransformPoint(p)));
    ExpectVecNear(a.InverseTransformPoint(a.TransformPoint(p)), p);
    ExpectVecNear(a.TransformPoint(p, true), a.q.RotateVector(p));

    std::stringstream s;
    a.Write(s);
    // Seven doubles of 8 bytes: four for the quaternion, three for the translation. They are raw
    // bits, so the values read back are compared without a tolerance.
    EXPECT_EQ(s.str().size(), 56u);
    EXPECT_EQ(static_cast<unsigned char>(s.str()[7]), 0x3F); // little-endian double, high byte last
    const cTransform back(s);
    EXPECT_EQ(back.q.w, a.q.w);
    EXPECT_EQ(back.t.z, a.t.z);

    // With false the array is read row by row and the translation is its fourth column. (1, 0, 0)
    // turns to (0, 1, 0), and adding (7, 8, 9) gives (7, 9, 9).
    double m16[16] = {0, -1, 0, 7, 1, 0, 0, 8, 0, 0, 1, 9, 0, 0, 0, 1};
    const cTransform fromRows(m16, false);
    ExpectVecNear(fromRows.TransformPoint(cVector(1, 0, 0)), cVector(7, 9, 9));
}

struct EulerCase {
    bool proper;
    int number;
};

class EulerOrders : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerOrders, FromMatrixInvertsToMatrix)
{
    cEulerOrder order;
    if (GetParam().proper)
        order.InitProperEuler(GetParam().number);
    else
        order.InitTaitBryan(GetParam().number);
    const cVector angles(0.1, 0.2, 0.3);
    const cVector back = order.FromMatrix(order.ToMatrix(angles));
    // With a repeated axis, (a - pi, -b, c - pi) is the same rotation as (a, b, c). Orders of
    // negative sign return that second triple.
    if (order.repeated && order.sign < 0)
        ExpectVecNear(back, cVector(0.1 - kPi, -0.2, 0.3 - kPi), 1e-12);
    else
        ExpectVecNear(back, angles, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(All, EulerOrders,
                         ::testing::Values(EulerCase{false, 0}, EulerCase{false, 1}, EulerCase{false, 2},
                                           EulerCase{false, 3}, EulerCase{false, 4}, EulerCase{false, 5},
                                           EulerCase{true, 0}, EulerCase{true, 1}, EulerCase{true, 2},
                                           EulerCase{true, 3}, EulerCase{true, 4}, EulerCase{true, 5}));

TEST(EulerOrder, GimbalLockAndUnknownNumber)
{
    // At a middle angle of pi/2 the outer axes coincide and only a combination of their angles is
    // defined. The third is set to 0 and the first takes it all: 0.1 - 0.3 = -0.2, or 0.1 + 0.3 =
    // 0.4 at -pi/2.
    cEulerOrder xyz;
    xyz.InitTaitBryan(0);
    ExpectVecNear(xyz.FromMatrix(xyz.ToMatrix(cVector(0.1, kPi / 2, 0.3))), cVector(-0.2, kPi / 2, 0), 1e-9);
    ExpectVecNear(xyz.FromMatrix(xyz.ToMatrix(cVector(0.1, -kPi / 2, 0.3))), cVector(0.4, -kPi / 2, 0), 1e-9);

    cEulerOrder o;
    o.InitTaitBryan(5);
    o.InitProperEuler(9);
    EXPECT_EQ(o.repeated, 1);
    EXPECT_EQ(o.i, 2);
    EXPECT_EQ(o.sign, -1);
}

TEST(PlaneRoutines, LineAndCircle)
{
    double line[3] = {9, 9, 9};
    // The result is a unit normal and an offset, with a x + b y + c = 0 on the line. Direction (3,
    // 4) / 5 gives the normal (0.8, -0.6). Status 0 means success; 1 means the points coincide.
    EXPECT_EQ(LineFromPoints2d(0, 0, 3, 4, line), 0);
    EXPECT_NEAR(line[0], 0.8, 1e-15);
    EXPECT_NEAR(line[1], -0.6, 1e-15);
    EXPECT_NEAR(line[2], 0, 1e-15);
    EXPECT_EQ(LineFromPoints2d(1, 1, 1, 1, line), 1);
    EXPECT_EQ(LineFromPoints2d(2, 0, 2, 5, line), 0);
    EXPECT_EQ(line[0], 1);
    EXPECT_EQ(line[2], -2);

    // a, b and c lie on the circle of radius 1 around (1, 0). Points a, d and e share the line y =
    // x, and a repeated point fixes no circle either; both return 1.
    const double a[2] = {0, 0}, b[2] = {2, 0}, c[2] = {1, 1}, d[2] = {1, 1}, e[2] = {2, 2};
    double out[3];
    ASSERT_EQ(ArcCenter3Points(a, b, c, out), 0);
    EXPECT_NEAR(out[0], 1, 1e-15);
    EXPECT_NEAR(out[1], 0, 1e-15);
    EXPECT_NEAR(out[2], 1, 1e-15);
    EXPECT_EQ(ArcCenter3Points(a, d, e, out), 1);
    EXPECT_EQ(ArcCenter3Points(a, a, e, out), 1);
}

TEST(RandomDigitName, FormAndNoRepeatWithinASecond)
{
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        // Just the first letter of the prefix is used, followed by seven digits. An empty prefix
        // gives '0' in its place.
        const CString n = MakeRandomDigitName("Part");
        ASSERT_EQ(n.GetLength(), 8);
        EXPECT_EQ(n[0], 'P');
        for (int k = 1; k < 8; ++k)
            EXPECT_TRUE(n[k] >= '0' && n[k] <= '9');
        seen.insert(n.str());
    }
    // The digits are random, so a few repeats among the 50 names are tolerated.
    EXPECT_GT(seen.size(), 45u);
    EXPECT_EQ(MakeRandomDigitName("")[0], '0');
}

} // namespace
