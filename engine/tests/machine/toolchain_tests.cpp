/*
 * Checks belt length and pocket placement of tool chains against values worked out by hand.
 * makeChain links the wheels, creates the chain and prepares it, in that order; placePockets or
 * chainLength then works on the prepared chain. The tables cover one, two and four wheels, and the
 * last test covers chains for which no belt can be laid out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "geom/fits.h"
#include "machine/toolchain.h"

using namespace zel::geom;
using namespace zel::machine;

namespace {

void expectNear(const V3& a, const V3& b, double tol = 1e-9) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tol) << "component " << i;
}

// With the normal along +Z, sense 1 runs the belt counter-clockwise round the wheel and 0
// clockwise.
struct WheelSpec {
    double r;
    V3 c;
    int sense;
};

// Wheels are numbered from 1 and each is linked behind the one returned before; the first call
// also sets the list head. The centre of the first wheel fixes the plane of the chain, and an
// empty list passes the origin, since ws[0] would not exist.
ZelToolChain* makeChain(const std::vector<WheelSpec>& ws, const V3& normal) {
    ZelWheel* first = nullptr;
    ZelWheel* prev = nullptr;
    int i = 0;
    for (const WheelSpec& w : ws)
        prev = addWheel(&first, prev, ++i, w.r, w.c, w.sense);
    ZelToolChain* ch = createChain(first, static_cast<int>(ws.size()), normal, ws.empty() ? V3{} : ws[0].c);
    prepareChain(ch);
    return ch;
}

} // namespace

// Pocket placement: count, spacing, rotation about the normal, negative travel, one and two wheels.
TEST(ToolChain, PlacementTable) {
    const double h = kPi / 2;
    struct Case {
        const char* what;
        std::vector<WheelSpec> wheels;
        V3 normal, ref;
        // A stepIn of 0 asks for even spacing: radius 2 has a belt of 4π, so four pockets are π
        // apart. Any other value is used as it is, even if the pockets then fill only part of the
        // belt.
        double travel, stepIn;
        std::vector<V3> positions;
        std::vector<double> turns; // rotation of each pocket about +Z
        // The angle is the step divided by the wheel radius: π / 2 for a step of π on radius 2,
        // and 5 for a step of 5 on radius 1.
        double stepLength, stepAngle;
    } cases[] = {
        {"one wheel, counter-clockwise",
         {{2, {0, 0, 0}, 1}},
         {0, 0, 1},
         {2, 0, 0},
         0,
         0,
         {{2, 0, 0}, {0, 2, 0}, {-2, 0, 0}, {0, -2, 0}},
         {0, h, 2 * h, -h},
         kPi,
         h},
        {"one wheel, clockwise",
         {{2, {0, 0, 0}, 0}},
         {0, 0, 1},
         {2, 0, 0},
         0,
         0,
         {{2, 0, 0}, {0, -2, 0}, {-2, 0, 0}, {0, 2, 0}},
         {0, -h, 2 * h, h},
         kPi,
         h},
        {"negated normal turns the other way",
         {{2, {0, 0, 0}, 1}},
         {0, 0, -1},
         {2, 0, 0},
         0,
         0,
         {{2, 0, 0}, {0, -2, 0}, {-2, 0, 0}, {0, 2, 0}},
         {0, -h, 2 * h, h},
         kPi,
         h},
        {"negative travel: a quarter turn back",
         {{2, {0, 0, 0}, 1}},
         {0, 0, 1},
         {2, 0, 0},
         -h,
         0,
         {{0, -2, 0}, {0, 2, 0}},
         {-h, h},
         2 * kPi,
         kPi},
        {"given spacing is kept",
         {{2, {0, 0, 0}, 1}},
         {0, 0, 1},
         {2, 0, 0},
         0,
         kPi,
         {{2, 0, 0}, {0, 2, 0}, {-2, 0, 0}},
         {0, h, 2 * h},
         kPi,
         h},
        {"two wheels: belt around both",
         {{1, {0, 0, 0}, 1}, {1, {10, 0, 0}, 1}},
         {0, 0, 1},
         {5, -1, 0},
         0,
         5,
         {{5, -1, 0}, {10, -1, 0}, {10 - (5 - kPi), 1, 0}},
         {0, 0, 2 * h},
         5,
         5},
        {"two wheels: travel carries the pockets round the far wheel",
         {{1, {0, 0, 0}, 1}, {1, {10, 0, 0}, 1}},
         {0, 0, 1},
         {5, -1, 0},
         5 + 2 * h,
         1,
         {{10, 1, 0}, {9, 1, 0}},
         {2 * h, 2 * h},
         1,
         1},
        {"wheel centre off the plane is projected",
         {{1, {0, 0, 0}, 1}, {1, {10, 0, 7}, 1}},
         {0, 0, 1},
         {5, -1, 0},
         0,
         5,
         {{5, -1, 0}, {10, -1, 0}},
         {0, 0},
         5,
         5},
        {"connection point off the belt rides with its pocket",
         {{2, {0, 0, 0}, 1}},
         {0, 0, 1},
         {3, 0, 1},
         0,
         0,
         {{3, 0, 1}, {-3, 0, 1}},
         {0, 2 * h},
         2 * kPi,
         kPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZelToolChain* ch = makeChain(c.wheels, c.normal);
        int n = static_cast<int>(c.positions.size());
        std::vector<ChainPocket> pk(n);
        // step is read and written, so it starts from the case's own value. The angle starts at
        // -1, which no case expects, so an output left unset would show.
        double step = c.stepIn, angle = -1;
        placePockets(ch, c.travel, c.ref, n, pk.data(), step, angle);
        EXPECT_NEAR(step, c.stepLength, 1e-9);
        EXPECT_NEAR(angle, c.stepAngle, 1e-9);
        // With two wheels and a step of 5, pocket 1 reaches (10, -1) at the end of the lower run.
        // Pocket 2 spends π of the next 5 on the half circle and the rest on the top run, ending
        // at x = 10 - (5 - π).
        for (int k = 0; k < n; ++k) {
            expectNear(pk[k].position, c.positions[k]);
            // Comparing turned axes instead of angles makes π and -π equal. The second check holds
            // Z in place, so the rotation can only be about the normal.
            expectNear(mul(pk[k].rotation, V3{1, 0, 0}), {std::cos(c.turns[k]), std::sin(c.turns[k]), 0});
            expectNear(mul(pk[k].rotation, V3{0, 0, 1}), {0, 0, 1});
        }
    }
}

TEST(ToolChain, BeltLengths) {
    // Unequal or crossed wheels: sin β = 0.2 gives the wrap angles π ± 2β.
    const double b2 = 2 * std::asin(0.2), tangentLen = 2 * std::sqrt(96.0);
    // For radii 1 and 3 at distance 10, sin β is (3 - 1) / 10; for the crossed belt it is (1 + 1)
    // / 10. Each straight run is √(100 - 4) = √96. The larger wheel gains the 2β that the smaller
    // loses, while crossing adds 2β to both. Four wheels in a square turn a quarter each, 2π
    // together.
    struct Case {
        const char* what;
        std::vector<WheelSpec> wheels;
        double length; // < 0: only checked to be finite
    } cases[] = {
        {"outer tangents", {{1, {0, 0, 0}, 1}, {1, {10, 0, 0}, 1}}, 20 + 2 * kPi},
        {"unequal wheels", {{1, {0, 0, 0}, 1}, {3, {10, 0, 0}, 1}}, tangentLen + (kPi - b2) + 3 * (kPi + b2)},
        {"crossed belt", {{1, {0, 0, 0}, 1}, {1, {10, 0, 0}, 0}}, tangentLen + 2 * (kPi + b2)},
        {"four wheels",
         {{1, {0, 0, 0}, 1}, {1, {10, 0, 0}, 1}, {1, {10, 10, 0}, 1}, {1, {0, 10, 0}, 1}},
         40 + 2 * kPi},
        {"overlapping circles", {{1, {0, 0, 0}, 1}, {1, {1, 0, 0}, 0}}, -1},
        {"coincident centres", {{1, {0, 0, 0}, 1}, {2, {0, 0, 0}, 1}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double len = chainLength(makeChain(c.wheels, {0, 0, 1}));
        if (c.length < 0)
            EXPECT_TRUE(std::isfinite(len));
        else
            EXPECT_NEAR(len, c.length, 1e-9);
    }
}

// An empty chain counts as prepared (1), a zero normal does not (0). In both, placePockets still
// fills its output and leaves the pockets at the reference point, whatever the travel.
TEST(ToolChain, NoWheelsOrZeroNormal) {
    ZelToolChain* empty = createChain(nullptr, 0, {0, 0, 1}, {0, 0, 0});
    EXPECT_EQ(prepareChain(empty), 1);
    ChainPocket pk[2];
    double step = 0, angle = 0;
    placePockets(empty, 1.0, {1, 2, 3}, 2, pk, step, angle);
    for (const ChainPocket& p : pk) {
        expectNear(p.position, {1, 2, 3});
        expectNear(mul(p.rotation, V3{1, 0, 0}), {1, 0, 0});
    }
    // With no wheels there is no belt length to divide, so the step stays 0.
    EXPECT_EQ(step, 0);
    ZelWheel* first = nullptr;
    addWheel(&first, nullptr, 1, 2, {0, 0, 0}, 1);
    ZelToolChain* flat = createChain(first, 1, {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(prepareChain(flat), 0);
    placePockets(flat, 0.0, {5, 0, 0}, 2, pk, step, angle);
    expectNear(pk[1].position, {5, 0, 0});
}
