// Tracks and tool chains through the C entry points, called as the scene library calls them.
#include <gtest/gtest.h>

#include <cmath>

#include "zelapi.h"

TEST(SceneApi, TrackHandlesAndOptionalOutputs) {
    double w1[4] = {0, 0, 0, 1}, w2[4] = {0, 1, 2, 1};
    ZelTrack* empty = ZelAPI_TrackNewCurve(nullptr, 0, nullptr, w1, w2); // the builder's new track
    ASSERT_NE(empty, nullptr);
    double R[3][3], t[3] = {5, 5, 5}, c[3];
    EXPECT_EQ(ZelAPI_TrackPosition(empty, 10, R, t, c, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(R[0][0], 1);
    EXPECT_EQ(t[0], 0);

    double s[3] = {10, 0, 0}, cen[3] = {0, 0, 0}, e[3] = {-10, 0, 0}, axis[3] = {0, 0, 1};
    ZelTrack* cyl = ZelAPI_TrackNewCylinder(nullptr, s, cen, e, axis, s, 0.0, w1, w2);
    double sOut = 0, tan[3], len = 0;
    int seg = -1;
    ASSERT_EQ(ZelAPI_TrackPosition(cyl, 1e9, R, t, c, &sOut, tan, &len, &seg), 1);
    EXPECT_NEAR(len, 10 * M_PI, 1e-9);
    EXPECT_NEAR(sOut, len, 1e-9); // clamped to the end of the open half circle
    EXPECT_NEAR(c[0] + t[0], -10, 1e-9);
    EXPECT_NEAR(R[0][0], -1, 1e-9);
    EXPECT_EQ(seg, 0);
}

TEST(SceneApi, ChainAsTheMagazineBuildsIt) {
    // Two wheels; directions[i] == 0 is handed over as sense 1.
    double radii[2] = {1, 1}, centres[2][3] = {{0, 0, 0}, {10, 0, 0}};
    ZelWheel* first = nullptr;
    ZelWheel* prev = nullptr;
    for (int i = 0; i < 2; ++i)
        prev = ZelAPI_add_new_wheel(&first, prev, i + 1, radii[i], centres[i], 1);
    ASSERT_NE(first, nullptr);
    double normal[3] = {0, 0, 2};
    ZelToolChain* ch = ZelAPI_Create_Chain(first, nullptr, 2, normal, centres[0]);
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ZelAPI_Prepar_New_Normal(ch), 1);
    double ref[3] = {5, -1, 0}, pos[4 * 3], rot[4 * 9], stepLength = 0, stepAngle = 0;
    ASSERT_EQ(ZelAPI_Chain(0.0, ch, ref, 4, pos, rot, &stepLength, &stepAngle), 1);
    EXPECT_NEAR(stepLength, (20 + 2 * M_PI) / 4, 1e-9);
    EXPECT_NEAR(stepAngle, stepLength, 1e-9); // wheel 1 has radius 1
    EXPECT_NEAR(pos[0], 5, 1e-9);
    EXPECT_NEAR(pos[1], -1, 1e-9);
    // Pocket 2 sits half the belt further: the top run, heading -X, turned by 180° (row-major).
    EXPECT_NEAR(pos[6], 5, 1e-9);
    EXPECT_NEAR(pos[7], 1, 1e-9);
    EXPECT_NEAR(rot[18 + 0], -1, 1e-9);
    // Pocket 1 is 5 along the lower run and the rest round wheel 2 (radius 1): turned by that arc.
    EXPECT_NEAR(ZelAPI_GetAngleFromMatrix(normal, reinterpret_cast<double(*)[3]>(rot + 9)), stepLength - 5,
                1e-9);
    double zero[3] = {0, 0, 0};
    EXPECT_EQ(ZelAPI_Prepar_New_Normal(ZelAPI_Create_Chain(first, nullptr, 2, zero, ref)), 0);
}
