// Work-plane rotation values, points and vectors.
#include <gtest/gtest.h>

#include <random>

#include "motion/workplane.h"

namespace {

using namespace zel::motion;
using zel::geom::M3;
using zel::geom::V3;

void expectSame(const M3& a, const M3& b) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(a[i][j], b[i][j], 1e-9) << i << "," << j;
}

// Every order gives back the rotation it was made from, Euler (ZXZ) and spatial (ZYX) alike.
TEST(WorkPlane, AnglesOfEveryOrderRebuildTheRotation) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> ang(-170, 170), mid(5, 80);
    for (const char* order : {"ZXZ", "ZYZ", "ZYX", "ZXY", "YXZ", "YZY", "YZX", "XZY", "XZX", "XYZ"}) {
        SCOPED_TRACE(order);
        for (int n = 0; n < 50; ++n) {
            double a[3] = {ang(rng), mid(rng), ang(rng)};
            M3 r = FromAngles(order, a);
            double got[3];
            ASSERT_TRUE(AnglesOf(r, order, got, a));
            expectSame(FromAngles(order, got), r);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], a[k], 1e-7);  // the set nearest the start
        }
    }
    double out[3];
    EXPECT_FALSE(AnglesOf(zel::geom::identity(), "ZZX", out));
    EXPECT_FALSE(AnglesOf(zel::geom::identity(), "ZQ", out));
}

// The plane of a tool axis, and what each style outputs for it.
TEST(WorkPlane, PlaneOfAToolAxisInEachStyle) {
    const double s = std::sqrt(0.5);
    M3 r = PlaneOfAxis({s, 0, s});  // tilted 45 degrees about Y
    EXPECT_NEAR(r[0][2], s, 1e-12);
    EXPECT_NEAR(r[2][2], s, 1e-12);
    EXPECT_NEAR(r[1][1], 1, 1e-12);  // the plane's Y stays the part's Y
    M3 along = PlaneOfAxis({1, 0, 0});
    EXPECT_NEAR(along[1][0], 1, 1e-12);  // X falls back on the part's Y

    PlaneFunction g68 = FunctionStyle("g68.2");
    EXPECT_EQ(g68.order, "ZXZ");
    EXPECT_EQ(g68.names[0], "I@G68");
    std::vector<double> e = PlaneValues(g68, r, {0, 0, 0});
    ASSERT_EQ(e.size(), 3u);
    expectSame(FromAngles("ZXZ", e.data()), r);
    std::vector<double> sp = PlaneValues(FunctionStyle("Plane Spatial"), r, {0, 0, 0});
    ASSERT_EQ(sp.size(), 3u);
    EXPECT_NEAR(sp[0], 0, 1e-9);   // SPC
    EXPECT_NEAR(sp[1], 45, 1e-9);  // SPB
    EXPECT_NEAR(sp[2], 0, 1e-9);   // SPA
    std::vector<double> pts = PlaneValues(FunctionStyle("PLANE POINTS"), r, {1, 2, 3});
    std::vector<double> want = {1, 2, 3, 1 + s, 2, 3 - s, 1, 3, 3};
    ASSERT_EQ(pts.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(pts[k], want[k], 1e-12) << k;
    std::vector<double> vec = PlaneValues(FunctionStyle("plane vector"), r, {0, 0, 0});
    std::vector<double> wantV = {s, 0, -s, s, 0, s};
    ASSERT_EQ(vec.size(), wantV.size());
    for (size_t k = 0; k < wantV.size(); ++k) EXPECT_NEAR(vec[k], wantV[k], 1e-12) << k;
}

} // namespace
