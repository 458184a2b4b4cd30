#include <gtest/gtest.h>

#include "machine/tracks.h"

using namespace zel::geom;
using namespace zel::machine;

namespace {

void expectNear(const V3& a, const V3& b, double tol = 1e-9) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tol) << "component " << i;
}

V3 moved(const TrackPlace& pl, const V3& x) {
    return mul(pl.r, x - pl.c) + pl.c + pl.t;
}

const TrackWheel kFollow{{0, 0, 0}, true};
const TrackWheel kSlide{{0, 0, 0}, false};

} // namespace

// Start, middle and end of each kind: where the start point goes and how the object turns.
TEST(Tracks, CylinderAtStartMidEnd) {
    // Quarter circle of radius 10 about +Z, start lifted by 3 along the axis; radius from the start point.
    ZelTrack* t = newCylinderTrack({10, 0, 3}, {0, 0, 0}, {0, 10, 0}, {0, 0, 1}, 0.0, kFollow, kFollow);
    double L = 10 * kPi / 2;
    struct Case {
        double s;
        V3 p;
        double turn;
    } cases[] = {{0, {10, 0, 3}, 0},
                 {L / 2, {10 * std::cos(kPi / 4), 10 * std::sin(kPi / 4), 3}, kPi / 4},
                 {L, {0, 10, 3}, kPi / 2},
                 {2 * L, {0, 10, 3}, kPi / 2} /* clamped */,
                 {-1, {10, 0, 3}, 0}};
    for (const Case& c : cases) {
        TrackPlace pl;
        ASSERT_EQ(trackPosition(t, c.s, pl), 1);
        expectNear(moved(pl, {10, 0, 3}), c.p);
        expectNear(moved(pl, {0, 0, 0}), {0, 0, 0}); // the axis stays: a rotation about it
        EXPECT_NEAR(pl.length, L, 1e-9);
        expectNear(mul(pl.r, V3{1, 0, 0}), {std::cos(c.turn), std::sin(c.turn), 0});
    }
}

TEST(Tracks, CylinderRadiusAndClosedCircle) {
    // A given radius moves the start radially; E at the start angle closes the circle (s wraps).
    ZelTrack* t = newCylinderTrack({4, 0, 0}, {0, 0, 0}, {9, 0, 0}, {0, 0, 2}, 5.0, kSlide, kSlide);
    TrackPlace pl;
    ASSERT_EQ(trackPosition(t, 0, pl), 1);
    expectNear(pl.c, {5, 0, 0});
    EXPECT_NEAR(pl.length, 10 * kPi, 1e-9);
    ASSERT_EQ(trackPosition(t, 10 * kPi + 5 * kPi / 2, pl), 1); // one turn and a quarter
    expectNear(moved(pl, {5, 0, 0}), {0, 5, 0});
    expectNear(mul(pl.r, V3{1, 0, 0}), {1, 0, 0}); // not following: translation only
    ASSERT_EQ(trackPosition(t, -5 * kPi / 2, pl), 1);
    expectNear(moved(pl, {5, 0, 0}), {0, -5, 0});
}

TEST(Tracks, EllipseAtStartMidEnd) {
    // Half ellipse a = 20 along X, b = 10 along Y.
    ZelTrack* t = newEllipseTrack({30, 0, 0}, {0, 0, 0}, {-5, 0, 0}, {0, 0, 1}, 20, 10, kFollow, kFollow);
    TrackPlace pl;
    ASSERT_EQ(trackPosition(t, 0, pl), 1);
    expectNear(pl.c, {20, 0, 0});
    expectNear(pl.t, {0, 0, 0});
    double L = pl.length;
    EXPECT_NEAR(L, 48.442241, 1e-4);           // half the perimeter of the 20 x 10 ellipse
    ASSERT_EQ(trackPosition(t, L / 2, pl), 1); // symmetric: the middle is the top of the ellipse
    expectNear(moved(pl, {20, 0, 0}), {0, 10, 0}, 1e-6);
    expectNear(pl.tangent, {-1, 0, 0}, 1e-6);
    expectNear(mul(pl.r, V3{0, 1, 0}), {-1, 0, 0}, 1e-6); // turned by 90° with the tangent
    ASSERT_EQ(trackPosition(t, L, pl), 1);
    expectNear(moved(pl, {20, 0, 0}), {-20, 0, 0}, 1e-9);
    expectNear(mul(pl.r, V3{0, 1, 0}), {0, -1, 0}, 1e-9);
}

TEST(Tracks, CurveAtStartMidEndAndBogie) {
    // An L-shaped polyline: 10 along X, then 10 along Y; normals +Z.
    double pts[] = {0, 0, 0, 0, 0, 1, 10, 0, 0, 0, 0, 1, 10, 10, 0, 0, 0, 1};
    ZelTrack* t = newCurveTrack(3, pts, kFollow, kFollow);
    struct Case {
        double s;
        V3 p;
        V3 x; // where X turns
        int seg;
    } cases[] = {{0, {0, 0, 0}, {1, 0, 0}, 0},
                 {5, {5, 0, 0}, {1, 0, 0}, 0},
                 {15, {10, 5, 0}, {0, 1, 0}, 1},
                 {20, {10, 10, 0}, {0, 1, 0}, 1},
                 {25, {10, 10, 0}, {0, 1, 0}, 1}};
    for (const Case& c : cases) {
        TrackPlace pl;
        ASSERT_EQ(trackPosition(t, c.s, pl), 1);
        expectNear(moved(pl, {0, 0, 0}), c.p);
        expectNear(mul(pl.r, V3{1, 0, 0}), c.x);
        EXPECT_EQ(pl.segment, c.seg);
        EXPECT_NEAR(pl.length, 20, 1e-12);
    }
    // As a bogie with wheels 2 apart: at s = 9 the wheels stand on (9,0) and (10,1).
    ZelTrack* b = newCurveTrack(3, pts, TrackWheel{{0, 0, 0}, true}, TrackWheel{{2, 0, 0}, true});
    TrackPlace pl;
    ASSERT_EQ(trackPosition(b, 9, pl), 1);
    expectNear(mul(pl.r, V3{1, 0, 0}), unit(V3{1, 1, 0}));
}

TEST(Tracks, DegenerateTracksGiveTheIdentity) {
    double one[] = {1, 2, 3, 0, 0, 1};
    double same[] = {1, 2, 3, 0, 0, 1, 1, 2, 3, 0, 0, 1};
    ZelTrack* tracks[] = {
        newCurveTrack(0, nullptr, kFollow, kFollow),
        newCurveTrack(1, one, kFollow, kFollow),
        newCurveTrack(2, same, kFollow, kFollow),
        newCylinderTrack({0, 0, 5}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 0.0, kFollow,
                         kFollow), // start on the axis
        newCylinderTrack({1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, 1.0, kFollow, kFollow), // zero axis
        newEllipseTrack({1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0.0, 1.0, kFollow, kFollow),
    };
    for (ZelTrack* t : tracks) {
        ASSERT_NE(t, nullptr);
        TrackPlace pl;
        pl.t = {9, 9, 9};
        EXPECT_EQ(trackPosition(t, 3.0, pl), 0);
        expectNear(pl.t, {0, 0, 0});
        expectNear(pl.c, {0, 0, 0});
        expectNear(mul(pl.r, V3{1, 2, 3}), {1, 2, 3});
    }
    TrackPlace pl;
    EXPECT_EQ(trackPosition(nullptr, 1.0, pl), 0);
}
