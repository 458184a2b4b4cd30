// The C entry points: output conventions the callers rely on, failures and argument errors.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "zelapi.h"

namespace {

// Messages land here in the order they are raised. A null message is stored as an empty string, so
// each callback call still adds one entry.
std::vector<std::string> g_errors;
void recordError(const char*, const char* message) {
    g_errors.push_back(message ? message : "");
}

// Scope guard for tests that expect errors. The callback is a plain function without a context
// argument, so it can only write to the global list; the constructor empties that list before
// registering, and the destructor unregisters so that later tests no longer add to it.
struct Recorder {
    Recorder() {
        g_errors.clear();
        ZelAPI_LoadErrorCallback(recordError);
    }
    ~Recorder() { ZelAPI_LoadErrorCallback(nullptr); }
};

} // namespace

TEST(GeomApi, FitOutputsAgreeAndFailureLeavesThemUnchanged) {
    // The child face is +Z and the parent face is +X, so R times the child face is simply R's
    // third column, which has to come out as (1, 0, 0).
    double cp[3] = {1, 2, 3}, cf[3] = {0, 0, 1}, pp[3] = {5, 5, 5}, pf[3] = {1, 0, 0};
    double R[3][3], q[4], xyz[3];
    ASSERT_EQ(ZelAPI_GetMatrix_FacePoint(cp, cf, pp, pf, 0.3, R, q, xyz, nullptr), 1);
    // R carries the child face onto the parent face.
    EXPECT_NEAR(R[0][2], 1, 1e-12);
    EXPECT_NEAR(R[1][2], 0, 1e-12);
    EXPECT_NEAR(R[2][2], 0, 1e-12);
    // xyz: R = Rx(a)·Ry(b)·Rz(c); q: the same rotation.
    double sb = std::sin(xyz[1]);
    // Here R[0][2] is 1, so the middle angle is 90 degrees and its cosine is 0: the singular case
    // of this angle order.
    EXPECT_NEAR(R[0][2], sb, 1e-12);
    EXPECT_NEAR(R[2][2], std::cos(xyz[0]) * std::cos(xyz[1]), 1e-12);
    double w = q[0], x = q[1], y = q[2], z = q[3];
    EXPECT_NEAR(w * w + x * x + y * y + z * z, 1, 1e-12);
    EXPECT_NEAR(R[0][1], 2 * (x * y - w * z), 1e-12);
    EXPECT_NEAR(R[2][0], 2 * (x * z - w * y), 1e-12);

    // Marker values that no rotation, unit quaternion or angle triple here would produce, so a
    // write on failure shows up.
    double keep[3][3] = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}}, kq[4] = {7, 7, 7, 7}, kx[3] = {8, 8, 8};
    double zero[3] = {0, 0, 0};
    EXPECT_EQ(ZelAPI_GetMatrix_FacePoint(cp, zero, pp, pf, 0, keep, kq, kx, nullptr), 0);
    // The child line has both ends at cp, so it has no direction.
    EXPECT_EQ(ZelAPI_GetMatrix_2Line(1e-5, cp, cp, pp, pf, 0, keep, kq, kx, nullptr), 0);
    EXPECT_EQ(ZelAPI_GetMatrix_3Point(999.999, cp, cp, cp, pp, pf, cf, keep, kq, kx, nullptr), 0);
    EXPECT_EQ(keep[1][1], 9);
    EXPECT_EQ(kq[0], 7);
    EXPECT_EQ(kx[2], 8);
}

// A quarter turn of radius 5 about +Z. With n chords there are n + 1 points: the start, the first
// point from the step info, points 2 to n - 1 from the step call, and the given end copied in, so
// that rounding cannot leave a gap there.
TEST(GeomApi, ArcPointsAsTheToolPathBuildsThem) {
    double p0[3] = {0, -5, 0}, c[3] = {0, 0, 0}, e[3] = {5, 0, 0}, axis[3] = {0, 0, 1};
    int n = 0;
    double first[3], step[3];
    ASSERT_EQ(ZelAPI_GetArcStepInfo(p0, c, e, axis, 100.0, 5.0 / 200, &n, first, step), 1);
    ASSERT_GE(n, 2);
    std::vector<std::array<double, 3>> pts(n + 1);
    pts[0] = {p0[0], p0[1], p0[2]};
    pts[1] = {first[0], first[1], first[2]};
    for (int i = 2; i <= n - 1; ++i)
        ASSERT_EQ(ZelAPI_GetArcStep(axis, step, c, p0, i, pts[i].data()), 1);
    pts[n] = {e[0], e[1], e[2]};
    for (int i = 1; i <= n; ++i) {
        EXPECT_NEAR(std::hypot(pts[i][0], pts[i][1]), 5, 1e-9);
        // Each chord stays within the tolerance of the arc.
        double mx = (pts[i][0] + pts[i - 1][0]) / 2, my = (pts[i][1] + pts[i - 1][1]) / 2;
        EXPECT_LE(5 - std::hypot(mx, my), 5.0 / 200 + 1e-12);
    }
    // Index n is computed as well, to show that the steps add up to the whole sweep.
    double last[3];
    ZelAPI_GetArcStep(axis, step, c, p0, n, last);
    EXPECT_NEAR(last[0], 5, 1e-9);
}

TEST(GeomApi, SmallHelpers) {
    double v[3] = {3, 0, 4};
    EXPECT_DOUBLE_EQ(ZelAPI_POST_VecNrml(v), 5);
    EXPECT_DOUBLE_EQ(v[0], 0.6);
    double zero[3] = {0, 0, 0};
    // A zero vector has no direction; it has to stay zero and not turn into NaN from a division by
    // its length.
    ZelAPI_POST_VecNrml(zero);
    EXPECT_EQ(zero[2], 0);
    double a[3] = {1, 0, 0}, b[3] = {0, 1, 0};
    ZelAPI_POST_VecPrdct(a, b, a); // the output may be an input
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[2], 1);
    double m[4][4];
    ZelAPI_POST_MatIdnt(m);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(m[i][j], i == j ? 1 : 0);
    // The profile editor's short-way choice: 90 about +Z, 270 about -Z.
    double s[3] = {1, 0, 0}, c[3] = {0, 0, 0}, e[3] = {0, 1, 0}, up[3] = {0, 0, 1}, down[3] = {0, 0, -1};
    double a1 = 0, a2 = 0;
    ZelAPI_Angle_Arc(s, c, e, up, &a1);
    ZelAPI_Angle_Arc(s, c, e, down, &a2);
    EXPECT_NEAR(a1, 90, 1e-12);
    EXPECT_NEAR(a2, 270, 1e-12);
    EXPECT_DOUBLE_EQ(ZelAPI_Mround(12.3456789, 5), 12.34568);
}

TEST(GeomApi, NullArgumentsRaiseMessageOne) {
    Recorder rec;
    double p[3] = {0, 0, 0}, out[3];
    EXPECT_EQ(ZelAPI_CenterThreePoint(p, nullptr, p, out), 0);
    // The count pointer is the only null here. Two calls must give exactly two messages, one for
    // each failing call.
    EXPECT_EQ(ZelAPI_GetArcStepInfo(p, p, p, p, 1, 1, nullptr, out, out), 0);
    ASSERT_EQ(g_errors.size(), 2u);
    EXPECT_EQ(g_errors[0], "invalid argument in ZelAPI_CenterThreePoint");
}
