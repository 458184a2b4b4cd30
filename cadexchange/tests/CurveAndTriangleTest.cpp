// Curve sampling and triangle lists, over the fake kit and over generated STEP files.
#include <gtest/gtest.h>

#include "FakeKit.h"
#include "Recorders.h"
#include "StepFixtures.h"
#include "corvane/ZelDtk.h"

using namespace corvane;
using namespace corvane::test;

namespace {

// Refers to the recorder's own list, so the tests see messages as they are added without fetching
// the list again.
std::vector<std::string>& g_messages = test::MessageRecorder::Messages();

// Gives every test its own recorder, which lives as long as the test does.
class Quiet : public ::testing::Test {
protected:
    test::MessageRecorder m_recorder;
};

// A fake file of one part whose body holds these lines.
FakeComponent& WirePart(FakeKit& kit, std::vector<std::pair<Vec3, Vec3>> lines, double scale = 1.0) {
    FakeComponent& part = kit.Part("Wires");
    part.unitScale = scale;
    // Part always makes a body node as root, and the lines are hung on that node. The kit keeps
    // ownership of part and node, so the returned reference is good only while the kit lives.
    static_cast<FakeNode*>(part.root)->lines = std::move(lines);
    kit.root = &part;
    return part;
}

// A sample is six numbers, position and then derivative, so every sixth value is an x.
std::vector<double> Xs(const std::vector<double>& samples) {
    std::vector<double> xs;
    for (size_t i = 0; i < samples.size(); i += 6)
        xs.push_back(samples[i]);
    return xs;
}

using CurveSampling = Quiet;

// Samples are spread evenly over the total length of the chain. In "shares", lengths 30 and 10
// with five samples give steps of 10, so three steps fall on the first line and one on the second.
// In "out of order", the chain starts at the free end of the line listed first and runs from 20
// down to 0.
TEST_F(CurveSampling, SamplesTheChainByLengthInTheAskedUnit) {
    struct Case {
        const char* what;
        std::vector<std::pair<Vec3, Vec3>> lines;
        int units;
        std::vector<double> xs;
        double derivative; // of the first sample: the curve's own, never scaled
    };
    const std::vector<Case> cases = {
        {"mm", {{{0, 0, 0}, {10, 0, 0}}}, 1, {0, 5, 10}, 10},
        {"inch", {{{0, 0, 0}, {10, 0, 0}}}, 2, {0, 5 / 25.4, 10 / 25.4}, 10},
        {"out of order", {{{10, 0, 0}, {20, 0, 0}}, {{0, 0, 0}, {10, 0, 0}}}, 1, {20, 10, 0}, 10},
        {"shares", {{{0, 0, 0}, {30, 0, 0}}, {{30, 0, 0}, {40, 0, 0}}}, 1, {0, 10, 20, 30, 40}, 30},
        {"zero length dropped", {{{0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {10, 0, 0}}}, 1, {0, 5, 10}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedFakeKit kit;
        WirePart(kit, c.lines);
        // Six numbers per sample; the fill of -1 makes a sample that was never written stand out.
        std::vector<double> samples(6 * c.xs.size(), -1);
        ASSERT_TRUE(ZelDtkReadStepNURB("wires.step", c.units, int32_t(c.xs.size()), samples.data()));
        const std::vector<double> xs = Xs(samples);
        for (size_t i = 0; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i], c.xs[i], 1e-12) << i;
        // Index 3 is the x of the first derivative. It stays 10 in the inch case, where positions
        // are divided by 25.4, and also where the chain is walked against the line's direction.
        EXPECT_EQ(samples[3], c.derivative);
        EXPECT_FALSE(kit.running);
    }
}

// Separates two outcomes that both leave the buffer alone: counts of 0 and 1 succeed with nothing
// to do, while a missing, zero-length or unconnectable chain and an excessive count answer false.
TEST_F(CurveSampling, RefusesWhatCannotBeSampled) {
    struct Case {
        const char* what;
        std::vector<std::pair<Vec3, Vec3>> lines;
        int32_t count;
        bool result;
        bool touched;
    };
    const std::vector<Case> cases = {
        {"count 0", {{{0, 0, 0}, {10, 0, 0}}}, 0, true, false},
        {"count 1", {{{0, 0, 0}, {10, 0, 0}}}, 1, true, false},
        {"no curve", {}, 3, false, false},
        {"no length", {{{1, 1, 1}, {1, 1, 1}}}, 3, false, false},
        // Two segments closed on each other leave the third's ends without partner for good.
        {"ends never pair",
         {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {0, 0, 0}}, {{100, 0, 0}, {101, 0, 0}}},
         3,
         false,
         false},
        {"wrong count", {{{0, 0, 0}, {10, 0, 0}}}, 2'000'000'000, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedFakeKit kit;
        WirePart(kit, c.lines);
        // Filled with -7, a value none of the cases would produce, so that any write into the
        // buffer shows in the comparison below.
        std::vector<double> samples(18, -7);
        EXPECT_EQ(ZelDtkReadStepNURB("wires.step", 1, c.count, samples.data()), c.result);
        EXPECT_EQ(samples != std::vector<double>(18, -7), c.touched);
        // Counts below 2 and the huge one must be settled before the kit starts. Only the cases
        // with count 3 start it, exactly once.
        EXPECT_EQ(kit.starts, c.count < 2 || c.count > 3 ? 0 : 1);
        EXPECT_FALSE(kit.running);
    }
    // A new kit, as those of the loop are gone. The reader failure must reach the user as a
    // message box.
    ScopedFakeKit kit;
    kit.readerFails = true;
    double samples[18];
    EXPECT_FALSE(ZelDtkReadStepNURB("wires.step", 1, 3, samples));
    EXPECT_EQ(g_messages.back(), "box:Step Reader could not be enabled!|datakit readers");
}

TEST_F(CurveSampling, ReadsTheWireCurvesOfAStepFile) {
    std::vector<double> samples(18);
    ASSERT_TRUE(ZelDtkReadStepNURB(FixturePath(Fixture::Wires).c_str(), 1, 3, samples.data()));
    // Positions only, three per sample. The chain is expected to run from x = 20 to 0, and the
    // derivatives are left unchecked.
    const std::vector<double> expected = {20, 0, 0, 10, 0, 0, 0, 0, 0};
    for (size_t i = 0; i < 3; ++i)
        for (size_t axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(samples[6 * i + axis], expected[3 * i + axis], 1e-9);
    EXPECT_FALSE(ZelDtkReadStepNURB(FixturePath(Fixture::BoxPart).c_str(), 1, 3, samples.data()));
}

// Its address doubles as the user pointer, which lets Collect check that the pointer comes back
// unchanged. The list outlives each test, so it must be cleared before a call.
std::vector<std::vector<double>> g_lists;
void Collect(void* user, std::vector<double> list) {
    EXPECT_EQ(user, &g_lists);
    g_lists.push_back(std::move(list));
}

using TriangleLists = Quiet;

// Expected values are x times the part's scale, divided by the target unit. For example, 1000 at
// scale 1 gives 1 for units 4, and 1 at scale 1000 gives 1000 for units 0. Units 3 has no divisor
// of its own and stays in millimetres, hence 25.4.
TEST_F(TriangleLists, ConvertEveryUnitByItsScale) {
    struct Case {
        double scale;
        double x;
        int32_t units;
        double expected;
    };
    const std::vector<Case> cases = {
        {25.4, 1, 1, 1},      {25.4, 1, 3, 25.4}, {1.0, 1000, 4, 1}, {1.0, 1000, 2, 1000 / 304.8},
        {1000.0, 1, 0, 1000},
    };
    for (const Case& c : cases) {
        ScopedFakeKit kit;
        kit.root = &kit.Part("P", {c.x, 0, 0});
        kit.root->unitScale = c.scale;
        g_lists.clear();
        ASSERT_TRUE(ZelDtkAnyFormat2MachineWorks("part.step", 0, &g_lists, c.units, Collect));
        ASSERT_EQ(g_lists.size(), 1u);
        // One triangle makes nine numbers, and the first is the x of the corner given to Part.
        ASSERT_EQ(g_lists[0].size(), 9u);
        EXPECT_NEAR(g_lists[0][0], c.expected, 1e-12) << c.scale << " " << c.units;
        EXPECT_EQ(kit.tolerance, 0.1);
    }
}

// Fixes that a body with a carried mesh is delivered twice. As both lists are equal here, the test
// proves the count but cannot tell the order.
TEST_F(TriangleLists, CarriedMeshFirstThenTheTessellation) {
    ScopedFakeKit kit;
    FakeComponent& part = kit.Part("P", {5, 0, 0});
    auto* body = static_cast<FakeNode*>(part.root);
    body->hasMesh = true;
    body->mesh = Triangle({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    kit.root = &part;
    g_lists.clear();
    ASSERT_TRUE(ZelDtkAnyFormat2MachineWorks("part.step", 0, &g_lists, 0, Collect));
    ASSERT_EQ(g_lists.size(), 2u); // the fake tessellates into the carried mesh again
    EXPECT_EQ(g_lists[0], g_lists[1]);
}

// Binds no fake kit, as the triangles must come from a generated file. Comparing the lists index
// by index relies on both instances delivering the shared part's triangles in the same order.
TEST_F(TriangleLists, InstancesGiveTheTrianglesOncePerPlacement) {
    g_lists.clear();
    ASSERT_TRUE(
        ZelDtkAnyFormat2MachineWorks(FixturePath(Fixture::TwoInstances).c_str(), 0, &g_lists, 4, Collect));
    ASSERT_EQ(g_lists.size(), 2u);
    ASSERT_EQ(g_lists[0].size(), g_lists[1].size());
    EXPECT_EQ(g_lists[0].size() % 9, 0u);
    EXPECT_GT(g_lists[0].size(), 0u);
    // Box at (100, 0, 0) and at (0, 200, 0), in metres.
    for (size_t i = 0; i < g_lists[0].size(); i += 3) {
        // The x offsets differ by 100 - 0 = 100 mm, or 0.1 m, and the y offsets by 0 - 200 = -200
        // mm, or -0.2 m.
        EXPECT_NEAR(g_lists[0][i] - g_lists[1][i], 0.1, 1e-9);
        EXPECT_NEAR(g_lists[0][i + 1] - g_lists[1][i + 1], -0.2, 1e-9);
    }
    // A file that cannot be opened is read all the same: true, no list.
    g_lists.clear();
    EXPECT_TRUE(ZelDtkAnyFormat2MachineWorks("/nonexistent/part.step", 0, &g_lists, 0, Collect));
    EXPECT_TRUE(g_lists.empty());
}

TEST_F(TriangleLists, FormatOneIsRefusedBeforeTheKitStarts) {
    ScopedFakeKit kit;
    kit.root = &kit.Part("P");
    g_lists.clear();
    EXPECT_FALSE(ZelDtkAnyFormat2MachineWorks("part.step", 1, &g_lists, 0, Collect));
    EXPECT_EQ(g_messages, (std::vector<std::string>{"box:Undupported format!|datakit readers"}));
    EXPECT_EQ(kit.starts, 0);
    EXPECT_TRUE(g_lists.empty());
    // Now the format is accepted and the reader enabled, so the call gets as far as starting the
    // kit and fails there.
    kit.startStatus = 1;
    EXPECT_FALSE(ZelDtkAnyFormat2MachineWorks("part.step", 0, &g_lists, 0, Collect));
    EXPECT_EQ(g_messages.back(), "box:Can't Start DATAKIT API");
}

} // namespace
