/*
 * Checks the geometry helpers, the frame fits and the arc stepping against tables of known results
 * and against random rigid motions. The fit tests move child data by a known rotation, and often a
 * shift, hand both sets to a fit and compare the returned matrix with what the motion implies.
 * Random data comes from a fixed seed, so a failing round can be repeated; adding or reordering
 * draws changes the data of the later rounds. Degenerate inputs are tested for their return code
 * and, where it is defined, for the fallback result.
 */
#include <gtest/gtest.h>

#include <random>

#include "geom/arcs.h"
#include "geom/fits.h"

using namespace zel::geom;

namespace {

// The tolerance is absolute, so tests with coordinates in the hundreds pass a looser one than the
// default.
void expectNear(const V3& a, const V3& b, double tol = 1e-9) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tol) << "component " << i;
}

void expectNear(const M3& a, const M3& b, double tol = 1e-9) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(a[i][j], b[i][j], tol) << "element " << i << "," << j;
}

// Random rigid motions for the fit properties.
struct Motions {
    // Each test makes its own Motions, so its data does not depend on which tests ran before it.
    std::mt19937_64 rng{12345};
    std::uniform_real_distribution<double> u{-1.0, 1.0};
    V3 vec(double k = 1.0) { return {k * u(rng), k * u(rng), k * u(rng)}; }
    M3 rotation() {
        // The axis is a normalised random vector and the angle lies between -180 and 180 degrees.
        V3 axis = unit(vec());
        return rotAxis(axis, kPi * u(rng));
    }
};

} // namespace

TEST(Helpers, CenterThreePointKnownAndDegenerate) {
    // The code is 1 for a true circle. With 0 the output is still set, to the middle of the
    // farthest pair: for x = 0, 1 and 3 that is 1.5.
    struct Case {
        V3 p1, p2, p3, centre;
        int rc;
    } cases[] = {
        {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1, 1, 0}, 1},   {{5, 0, 3}, {0, 5, 3}, {-5, 0, 3}, {0, 0, 3}, 1},
        {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {1.5, 0, 0}, 0}, // collinear: farthest pair p1, p3
        {{1, 0, 0}, {4, 0, 0}, {2, 0, 0}, {2.5, 0, 0}, 0}, // farthest pair p1, p2
        {{7, 7, 7}, {7, 7, 7}, {7, 7, 7}, {7, 7, 7}, 0},   // all coincident: p1
        {{0, 0, 0}, {0, 0, 0}, {0, 4, 0}, {0, 2, 0}, 0},   // two coincident
    };
    for (const Case& c : cases) {
        V3 out{};
        EXPECT_EQ(centerThreePoint(c.p1, c.p2, c.p3, out), c.rc);
        expectNear(out, c.centre);
    }
}

TEST(Helpers, CenterThreePointOnTiltedCircle) {
    Motions m;
    for (int k = 0; k < 50; ++k) {
        M3 q = m.rotation();
        V3 c = m.vec(100);
        double r = 1 + 10 * std::fabs(m.u(m.rng));
        V3 pts[3];
        for (int i = 0; i < 3; ++i) {
            // The base angles are 2.1 rad apart and each shifts by at most 1, so neighbours stay
            // at least 0.1 rad apart, and the last and first about 0.08 across the full turn. The
            // three points therefore never coincide and the code must be 1.
            double a = 2.1 * i + m.u(m.rng);
            pts[i] = c + mul(q, V3{r * std::cos(a), r * std::sin(a), 0});
        }
        V3 out{};
        ASSERT_EQ(centerThreePoint(pts[0], pts[1], pts[2], out), 1);
        expectNear(out, c, 1e-8);
    }
}

TEST(Helpers, CenterFourPoint) {
    V3 c{1, 2, 3};
    V3 out{};
    // All four offsets have length 5, the last as a 3-4-5 triangle, so c is the centre of the
    // sphere through them.
    EXPECT_EQ(centerFourPoint(c + V3{5, 0, 0}, c + V3{0, 5, 0}, c + V3{0, 0, 5}, c + V3{-3, 4, 0}, out), 1);
    expectNear(out, c);
    // Four points in one plane: -1 and the circle centre of the first three.
    EXPECT_EQ(centerFourPoint({0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {5, 5, 0}, out), -1);
    expectNear(out, {1, 1, 0});
    // Coincident points count as coplanar.
    EXPECT_EQ(centerFourPoint({0, 0, 0}, {0, 0, 0}, {2, 0, 0}, {0, 0, 9}, out), -1);
    // With two of the first three points equal there is no circle, so the centre is the middle of
    // (0,0,0) and (2,0,0).
    expectNear(out, {1, 0, 0});
}

TEST(Helpers, IntersectionLines) {
    // The code is 1 for a crossing, 2 for skew lines and 0 for parallel or zero-length ones. When
    // only one line is a point, the output is the foot of that point on the other line: (3,3,0)
    // dropped onto the X axis gives (3,0,0).
    struct Case {
        V3 a1, a2, b1, b2, out;
        int rc;
    } cases[] = {
        {{0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}, {1, 0, 0}, 1}, // crossing
        {{0, 0, 0}, {2, 0, 0}, {1, -1, 2}, {1, 1, 2}, {1, 0, 1}, 2}, // skew: midpoint of the shortest segment
        {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {1, 2, 0}, {0, 1, 0}, 0},  // parallel: a1 and its foot
        {{3, 3, 0}, {3, 3, 0}, {0, 0, 0}, {1, 0, 0}, {3, 0, 0}, 0},  // line a of zero length
        {{0, 0, 0}, {0, 1, 0}, {5, 4, 0}, {5, 4, 0}, {0, 4, 0}, 0},  // line b of zero length
        {{2, 2, 2}, {2, 2, 2}, {1, 1, 1}, {1, 1, 1}, {2, 2, 2}, 0},  // both degenerate
        {{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}, {5, 5, 0}, 1},
    };
    for (const Case& c : cases) {
        V3 out{};
        EXPECT_EQ(intersectionLines(c.a1, c.a2, c.b1, c.b2, out), c.rc);
        expectNear(out, c.out);
    }
}

TEST(Helpers, PlaneThreePointsFollowsPickOrder) {
    V3 n{};
    // The plane is n·p + d = 0. For z = 5 the normal +Z gives d = -5; swapping the last two points
    // flips both signs.
    double d = 0;
    EXPECT_EQ(planeThreePoints({0, 0, 5}, {1, 0, 5}, {0, 1, 5}, n, d), 1);
    expectNear(n, {0, 0, 1});
    EXPECT_NEAR(d, -5, 1e-12);
    EXPECT_EQ(planeThreePoints({0, 0, 5}, {0, 1, 5}, {1, 0, 5}, n, d), 1);
    expectNear(n, {0, 0, -1});
    EXPECT_NEAR(d, 5, 1e-12);
    // Collinear points fix no plane, so the result is the horizontal one through the first point:
    // normal +Z and d = -3 for z = 3.
    EXPECT_EQ(planeThreePoints({1, 2, 3}, {2, 4, 6}, {3, 6, 9}, n, d), 0);
    expectNear(n, {0, 0, 1});
    EXPECT_EQ(d, -3);
    EXPECT_EQ(planeThreePoints({1, 1, 1}, {1, 1, 1}, {4, 0, 0}, n, d), 0);
}

TEST(Helpers, AngleArc) {
    struct Case {
        V3 s, c, e, axis;
        double deg;
        int rc;
    } cases[] = {
        {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 90, 1},
        {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, -1}, 270, 1},
        {{1, 0, 0}, {0, 0, 0}, {-1, 0, 0}, {0, 0, 1}, 180, 1},
        {{1, 0, 0}, {0, 0, 0}, {2, 0, 0}, {0, 0, 1}, 360, 1}, // same direction: a full turn
        {{1, 0, 0}, {0, 0, 0}, {0, 1, 7}, {0, 0, 2}, 90, 1},  // axial offset and axis length ignored
        {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0, 0},   // start at the centre
        {{1, 0, 0}, {0, 0, 0}, {0, 0, 3}, {0, 0, 1}, 0, 0},   // end on the axis
        {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}, 0, 0},   // zero axis
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that a failure writes 0 and does not leave the angle alone.
        double deg = -1;
        EXPECT_EQ(angleArc(c.s, c.c, c.e, c.axis, deg), c.rc);
        EXPECT_NEAR(deg, c.deg, 1e-9);
    }
}

TEST(Helpers, AngleFromMatrix) {
    Motions m;
    for (int k = 0; k < 50; ++k) {
        V3 n = m.vec();
        // Kept short of pi, because turns by pi and -pi give the same matrix and the sign could
        // not be recovered.
        double a = 3.1 * m.u(m.rng);
        EXPECT_NEAR(angleFromMatrix(n, rotAxis(unit(n), a)), a, 1e-9);
    }
    EXPECT_NEAR(angleFromMatrix({2, 0, 0}, rotAxis({1, 0, 0}, 0.5)), 0.5, 1e-12); // n parallel to X
    EXPECT_EQ(angleFromMatrix({0, 0, 0}, rotAxis({1, 0, 0}, 0.5)), 0.0);
}

TEST(FrameFits, FacePointCarriesChildFaceOntoParentFace) {
    Motions m;
    for (int k = 0; k < 200; ++k) {
        M3 q = m.rotation();
        V3 fc = m.vec(3);
        // The rotation only supplies a direction of matching length. One face direction leaves the
        // turn about it free, so r is not compared with q.
        V3 fp = mul(q, fc);
        double angle = kPi * m.u(m.rng);
        M3 r{};
        ASSERT_EQ(matrixFacePoint(fc, fp, angle, r), 1);
        expectNear(mul(r, unit(fc)), unit(fp));
        expectNear(mul(r, transpose(r)), identity());
        // The angle turns about the parent face: R = Rot(fp, angle)·R0.
        M3 r0{};
        matrixFacePoint(fc, fp, 0.0, r0);
        expectNear(r, mul(rotAxis(unit(fp), angle), r0));
    }
    M3 r{};
    // The cross product of opposite directions is zero, so it cannot supply the turning axis.
    ASSERT_EQ(matrixFacePoint({0, 0, 1}, {0, 0, -2}, 0.0, r), 1); // antiparallel
    expectNear(mul(r, V3{0, 0, 1}), {0, 0, -1});
    M3 keep = identity();
    keep[0][1] = 42;
    EXPECT_EQ(matrixFacePoint({0, 0, 0}, {0, 0, 1}, 0.0, keep), 0);
    EXPECT_EQ(keep[0][1], 42); // outputs unchanged
}

TEST(FrameFits, TwoLineCarriesChildLineOntoParentLine) {
    Motions m;
    for (int k = 0; k < 200; ++k) {
        M3 q = m.rotation();
        V3 t = m.vec(500);
        V3 c1 = m.vec(50), c2 = m.vec(50);
        // Both ends move by the same motion, so the lines have equal length and child point 2 must
        // land on parent point 2 itself.
        V3 p1 = mul(q, c1) + t, p2 = mul(q, c2) + t;
        M3 r{};
        ASSERT_EQ(matrix2Line(1e-5, c1, c2, p1, p2, 0.0, r), 1);
        expectNear(mul(r, unit(c2 - c1)), unit(p2 - p1));
        // Placement P - C' carries child point 1 onto parent point 1 and point 2 onto the parent's line.
        V3 o = p1 - mul(r, c1);
        expectNear(mul(r, c2) + o, p2, 1e-8);
    }
    M3 r{};
    // The child points are 1e-6 apart, below the 1e-5 tolerance; in the next call the parent
    // points coincide.
    EXPECT_EQ(matrix2Line(1e-5, {1, 1, 1}, {1, 1, 1 + 1e-6}, {0, 0, 0}, {1, 0, 0}, 0.0, r), 0);
    EXPECT_EQ(matrix2Line(1e-5, {0, 0, 0}, {1, 0, 0}, {2, 2, 2}, {2, 2, 2}, 0.0, r), 0);
}

TEST(FrameFits, ThreePointRecoversRigidMotion) {
    Motions m;
    for (int k = 0; k < 200; ++k) {
        M3 q = m.rotation();
        V3 t = m.vec(500);
        V3 c[3] = {m.vec(50), m.vec(50), m.vec(50)};
        V3 p[3];
        for (int i = 0; i < 3; ++i)
            p[i] = mul(q, c[i]) + t;
        M3 r{};
        ASSERT_EQ(matrix3Point(999.999, c[0], c[1], c[2], p[0], p[1], p[2], r), 1);
        // Three points that are not collinear leave no free turn, so here the fit has to return q
        // itself.
        expectNear(r, q);
        V3 o = p[0] - mul(r, c[0]);
        for (int i = 0; i < 3; ++i)
            expectNear(mul(r, c[i]) + o, p[i], 1e-8);
    }
    M3 r{};
    // Collinear child points, coincident parent points.
    EXPECT_EQ(matrix3Point(999.999, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, r), 0);
    EXPECT_EQ(matrix3Point(999.999, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, r), 0);
    // Sides differing by more than the tolerance are refused; the scene library's 999.999 accepts them.
    V3 c1{0, 0, 0}, c2{1, 0, 0}, c3{0, 1, 0};
    // The parent triangle is twice as large, so its sides differ by at least 1. When that is
    // accepted, the matrix is still a pure rotation with no scale in it.
    EXPECT_EQ(matrix3Point(1e-3, c1, c2, c3, {0, 0, 0}, {2, 0, 0}, {0, 2, 0}, r), 0);
    EXPECT_EQ(matrix3Point(999.999, c1, c2, c3, {0, 0, 0}, {2, 0, 0}, {0, 2, 0}, r), 1);
    expectNear(r, identity());
}

// Compares rebuilt matrices, not angles or quaternions, since different angle triples, or a
// quaternion and its negative, describe the same rotation. The quaternion has its scalar part
// first.
TEST(Helpers, QuaternionAndXyzAnglesRebuildTheRotation) {
    Motions m;
    for (int k = 0; k < 100; ++k) {
        M3 q = m.rotation();
        expectNear(fromXyz(toXyz(q)), q);
        Quat w = toQuat(q);
        V3 axis{w[1], w[2], w[3]};
        double angle = 2 * std::atan2(norm(axis), w[0]);
        expectNear(rotAxis(unit(axis), angle), q);
    }
    // With the middle angle at 90 degrees the first and third turn about the same line, so only
    // their combination can be recovered.
    M3 lock = fromXyz({0.3, kPi / 2, 0.0});
    expectNear(fromXyz(toXyz(lock)), lock);
}

// Halves go away from zero, and 2.675 gives 2.68 although the nearest double lies just below it.
// The digit count acts as if limited to 0 to 15: -4 gives whole numbers and 20 gives fifteen
// decimals.
TEST(Helpers, Mround) {
    struct Case {
        double v;
        int n;
        double out;
    } cases[] = {
        {12.3456789, 5, 12.34568},
        {-12.3456789, 5, -12.34568},
        {2.5, 0, 3},
        {-2.5, 0, -3},
        {2.675, 2, 2.68},
        {1.23, -4, 1},
        {0.1234567890123456789, 20, 0.123456789012346},
        {1e300, 3, 1e300},
        {0.0, 3, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(mround(c.v, c.n), c.out) << c.v << " " << c.n;
}

TEST(Arcs, QuarterArcChordsStayOnTheCircle) {
    V3 p0{10, 0, 0}, c{0, 0, 0}, e{0, 10, 0}, axis{0, 0, 1};
    ArcSteps st;
    ASSERT_EQ(arcStepInfo(p0, c, e, axis, 100.0, 0.05, st), 1);
    // Chord limit 2·acos(1 - 0.005) = 11.46°: 8 chords for 90°.
    EXPECT_EQ(st.n, 8);
    // The step holds the degrees per chord, the rise per chord and the radius, in that order.
    EXPECT_NEAR(st.step[0], 90.0 / 8, 1e-12);
    EXPECT_EQ(st.step[1], 0.0);
    EXPECT_NEAR(st.step[2], 10.0, 1e-12);
    expectNear(st.first, arcStep(axis, st.step, c, p0, 1));
    for (int i = 1; i <= st.n; ++i) {
        V3 p = arcStep(axis, st.step, c, p0, i);
        EXPECT_NEAR(norm(p), 10.0, 1e-9);
    }
    expectNear(arcStep(axis, st.step, c, p0, st.n), e);
}

// A valid arc gets at least two chords, even where 90 degrees would fit in one step of 100. A full
// circle with that limit needs 360 / 100 rounded up, so 4 chords of 90; the helix spreads its rise
// of 8 over them as 2 each. Zero limits count as not given.
TEST(Arcs, TableOfStepCounts) {
    struct Case {
        V3 p0, c, e, axis;
        double maxStep, tol;
        int n;
        double stepDeg, rise;
        int rc;
    } cases[] = {
        {{10, 0, 0}, {0, 0, 0}, {0, 10, 0}, {0, 0, 1}, 100, 20, 2, 45, 0, 1}, // tolerance above the radius
        {{10, 0, 0}, {0, 0, 0}, {0, 10, 0}, {0, 0, 1}, 10, 20, 9, 10, 0, 1},  // the maximum step decides
        {{10, 0, 0}, {0, 0, 0}, {10, 0, 0}, {0, 0, 1}, 100, 20, 4, 90, 0, 1}, // end = start: full circle
        {{10, 0, 0}, {0, 0, 0}, {10, 0, 8}, {0, 0, 1}, 90, 20, 4, 90, 2, 1},  // helix
        {{0, 0, 0}, {0, 0, 0}, {0, 10, 0}, {0, 0, 1}, 100, 0, 2, 0, 0, 0},    // zero radius
        {{10, 0, 0}, {0, 0, 0}, {0, 10, 0}, {0, 0, 0}, 100, 0.1, 2, 0, 0, 0}, // zero axis
        {{10, 0, 0}, {0, 0, 0}, {0, 10, 0}, {0, 0, 1}, 0, 0, 2, 45, 0, 1},    // no limit given
        {{10, 0, 0}, {0, 0, 0}, {0, 10, 0}, {0, 0, 1}, 0, 1e-20, 9000, 0.01, 0, 1}, // tiny tolerance: bounded
                                                                                    // count
    };
    for (const Case& c : cases) {
        ArcSteps st;
        EXPECT_EQ(arcStepInfo(c.p0, c.c, c.e, c.axis, c.maxStep, c.tol, st), c.rc);
        EXPECT_EQ(st.n, c.n);
        EXPECT_NEAR(st.step[0], c.stepDeg, 1e-9);
        EXPECT_NEAR(st.step[1], c.rise, 1e-9);
        // On failure n is 2 and the first point is the middle of start and end, so the outputs
        // still describe a straight path.
        if (c.rc == 0) expectNear(st.first, mid(c.p0, c.e));
    }
}
