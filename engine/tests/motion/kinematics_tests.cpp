// Inverse kinematics, the choice of solutions, linearisation and retract/reorient over the three
// kinds of five-axis machines, checked against the machine's own forward kinematics.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "machines.h"
#include "motion/kinematics.h"

namespace {

using motiontest::Kind;
using zel::geom::kDeg;
using zel::geom::V3;
using zel::geom::operator+;
using zel::geom::operator-;
using zel::geom::operator*;
using zel::motion::Kinematics;
using zel::motion::Pose;
using zel::motion::Values;

class Motion : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        ctx = ZelAPI_CreatGlobalVar();
        ZelAPI_POST_Initial(ctx, 0, nullptr);
    }
    void TearDown() override { ZelAPI_DeleteGlobalVar(ctx); }
    void make(Kind k, int zero = 3) {
        motiontest::MachineBuilder{ctx}.build(k);
        std::string why;
        ASSERT_TRUE(kin.Build(ctx, zero, &why)) << why;
        ctx->mach->zeroMode = zero;
    }
    // The machine's own tool point and axis at q.
    Pose machinePose(const Values& q) {
        for (size_t i = 0; i < q.size(); ++i) zel::machine::SetAxisValue(kin.joints()[i].axis, q[i]);
        Pose p;
        EXPECT_TRUE(zel::machine::ToolInPart(ctx, p.point, p.axis));
        return p;
    }
    Values byName(std::initializer_list<std::pair<const char*, double>> v) {
        Values q(kin.joints().size(), 0.0);
        for (auto [n, x] : v) {
            int j = kin.jointOf(n);
            EXPECT_GE(j, 0) << n;
            q[j] = kin.joints()[j].rotary ? x * kDeg : x;
        }
        return q;
    }
    double at(const Values& q, const char* n) {
        int j = kin.jointOf(n);
        return kin.joints()[j].rotary ? q[j] / kDeg : q[j];
    }
    GlVar ctx = nullptr;
    Kinematics kin;
};

void expectPose(const Pose& a, const Pose& b, double tol) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(a.point[i], b.point[i], tol) << "point " << i;
        EXPECT_NEAR(a.axis[i], b.axis[i], tol) << "axis " << i;
    }
}

// Random reachable poses: the machine's forward kinematics gives the pose, the inverse gives two
// solutions that both put the machine back on it, one of them the start.
TEST_P(Motion, InverseThenForwardGivesThePoseBackWithBothSolutions) {
    make(GetParam());
    ASSERT_EQ(kin.rotaryCount(), 2);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> lin(-200, 200), tilt(5, 80), turn(-170, 170);
    for (int n = 0; n < 200; ++n) {
        Values q(kin.joints().size());
        for (int j : kin.linears()) q[j] = lin(rng);
        q[kin.rotaries()[0]] = turn(rng) * kDeg;
        q[kin.rotaries()[1]] = (n % 2 ? -1 : 1) * tilt(rng) * kDeg;
        if (GetParam() == Kind::HeadHeadAB) q[kin.rotaries()[0]] = turn(rng) * 0.5 * kDeg;
        Pose target = machinePose(q);
        expectPose(kin.Forward(q), target, 1e-9);
        Values last(q.size(), 0.0);
        std::vector<Values> sols = kin.Inverse(target, last);
        ASSERT_EQ(sols.size(), 2u) << n;
        bool startFound = false;
        for (const Values& s : sols) {
            expectPose(machinePose(s), target, 1e-9);
            double d = 0;
            for (size_t j = 0; j < q.size(); ++j) {
                double e = std::fabs(s[j] - q[j]);
                if (kin.joints()[j].rotary) e = std::fabs(std::remainder(e, 2 * M_PI));
                d = std::max(d, e);
            }
            startFound = startFound || d < 1e-7;
        }
        EXPECT_TRUE(startFound) << n;
    }
}

// The solution condition picks the branch; without one the least turn from the last position wins.
TEST_P(Motion, ChoiceFollowsTheSolutionCondition) {
    make(GetParam());
    Values q = byName({{"X", 10}, {"Y", -20}, {"Z", 5}});
    q[kin.rotaries()[0]] = 30 * kDeg;
    q[kin.rotaries()[1]] = 40 * kDeg;
    Pose target = machinePose(q);
    Values last = q;
    for (int j : kin.rotaries()) last[j] += 3 * kDeg;
    std::vector<Values> sols = kin.Inverse(target, last);
    ASSERT_EQ(sols.size(), 2u);
    // The axis whose sign tells the two solutions apart: the tilt, or the head's first axis (A and
    // A + 180, a turn round for the negative side).
    int j = kin.rotaries()[GetParam() == Kind::HeadHeadAB ? 0 : 1];
    const std::string name = kin.joints()[j].name;
    struct Case {
        std::string condition;
        int sign;  // of the chosen value of that axis
    } cases[] = {{"", 1}, {name + "+", 1}, {name + "-", -1}, {"-" + name, -1}, {"Q-", 1}, {"Q+ " + name + "-", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        auto cs = zel::motion::ParseConditions(kin, c.condition);
        int i = zel::motion::Choose(kin, sols, last, cs);
        ASSERT_GE(i, 0);
        EXPECT_GT(sols[i][j] * c.sign, 0);
        EXPECT_TRUE(kin.WithinLimits(sols[i]));
    }
}

// A tool axis along the first rotary leaves it free: it keeps its last value, and the path through
// the singular position changes no axis by a jump.
TEST_P(Motion, SingularAxisKeepsTheFreeAngle) {
    make(GetParam());
    if (GetParam() == Kind::HeadHeadAB) GTEST_SKIP() << "the A axis is horizontal; the tool cannot lie along it";
    int first = kin.rotaries()[0], second = kin.rotaries()[1];
    Values last(kin.joints().size(), 0.0);
    last[first] = 0.7;
    last[second] = 0.2;
    Values q = last;
    q[second] = 0;
    Pose vertical = machinePose(q);
    Values out;
    ASSERT_TRUE(zel::motion::Follow(kin, vertical, last, false, out));
    EXPECT_NEAR(out[first], 0.7, 1e-12);
    expectPose(kin.Forward(out), vertical, 1e-9);
    // CL rounding noise off the singular axis does not swing the free axis round.
    Pose noisy = vertical;
    noisy.axis = zel::geom::unit(V3{vertical.axis[0] + 5e-8, vertical.axis[1] - 5e-8, vertical.axis[2]});
    ASSERT_TRUE(zel::motion::Follow(kin, noisy, last, false, out));
    EXPECT_NEAR(out[first], 0.7, 1e-12);
    // Through the singular position along a straight line of tilts.
    Values prev = last;
    for (int s = 0; s <= 40; ++s) {
        Values p = last;
        p[second] = 0.2 - 0.01 * s;
        Values next;
        ASSERT_TRUE(zel::motion::Follow(kin, kin.Forward(p), prev, false, next));
        EXPECT_LT(kin.Turn(prev, next), 0.011) << s;
        prev = next;
    }
}

// Short way across ±180 and a limit that forbids it.
TEST_P(Motion, RotaryTakesTheShortWayUnlessLimitsForbid) {
    make(GetParam());
    if (GetParam() == Kind::HeadHeadAB) GTEST_SKIP() << "no C axis";
    const std::string c = "C";
    Values q = byName({{"X", 1}, {"C", -5}});
    q[kin.rotaries()[1]] = 30 * kDeg;
    Pose target = machinePose(q);
    struct Case {
        double lastC, expectC;
    } cases[] = {{350, 355}, {-350, -5}, {10, -5}, {355, 355}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.lastC);
        Values last = q;
        last[kin.jointOf(c)] = k.lastC * kDeg;
        Values out;
        ASSERT_TRUE(zel::motion::Follow(kin, target, last, false, out, zel::motion::ParseConditions(kin, kin.joints()[kin.rotaries()[1]].name + "+")));
        EXPECT_NEAR(at(out, "C"), k.expectC, 1e-9);
    }
    // At 355 the way to 365 passes the limit of 360: back round to 5.
    Values q5 = q;
    q5[kin.jointOf(c)] = 5 * kDeg;
    Values last = q;
    last[kin.jointOf(c)] = 355 * kDeg;
    Values out;
    ASSERT_TRUE(zel::motion::Follow(kin, machinePose(q5), last, false, out,
                                    zel::motion::ParseConditions(kin, kin.joints()[kin.rotaries()[1]].name + "+")));
    EXPECT_NEAR(at(out, "C"), 5, 1e-9);
    EXPECT_TRUE(zel::motion::ShortWayBlocked(kin, last, out));
}

INSTANTIATE_TEST_SUITE_P(Machines, Motion,
                         ::testing::Values(Kind::HeadHeadAB, Kind::TableTableAC, Kind::HeadTableBC),
                         [](const auto& info) {
                             std::string n = motiontest::NameOf(info.param);
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

class HeadTable : public ::testing::Test {
protected:
    void SetUp() override {
        ctx = ZelAPI_CreatGlobalVar();
        ZelAPI_POST_Initial(ctx, 0, nullptr);
        motiontest::MachineBuilder{ctx}.build(Kind::HeadTableBC, -30, 120, -200, 200);
        ASSERT_TRUE(kin.Build(ctx, 3));
        b = kin.jointOf("B");
        c = kin.jointOf("C");
    }
    void TearDown() override { ZelAPI_DeleteGlobalVar(ctx); }
    Values at(double x, double y, double z, double bDeg, double cDeg) {
        Values q(kin.joints().size(), 0.0);
        q[kin.jointOf("X")] = x;
        q[kin.jointOf("Y")] = y;
        q[kin.jointOf("Z")] = z;
        q[b] = bDeg * kDeg;
        q[c] = cDeg * kDeg;
        return q;
    }
    GlVar ctx = nullptr;
    Kinematics kin;
    int b = -1, c = -1;
};

// RTCP output keeps the rotaries; the linears become the tip itself, and the two differ by the
// machine's offsets: the table turn of the point, the pivot and the tool vector.
TEST_F(HeadTable, RtcpAgainstPivotOutputDiffersByTheKinematicOffsets) {
    const double L = 200;  // pivot to tip
    const V3 pivot0{0, 0, 300};
    for (auto [bd, cd] : {std::pair{0.0, 0.0}, {25.0, 40.0}, {-20.0, 170.0}, {90.0, -75.0}}) {
        SCOPED_TRACE(bd);
        Pose target = kin.Forward(at(12, -7, -40, bd, cd));
        Values last(kin.joints().size(), 0.0);
        last[b] = bd * kDeg;
        last[c] = cd * kDeg;
        Values off, on;
        ASSERT_TRUE(zel::motion::Follow(kin, target, last, false, off));
        ASSERT_TRUE(zel::motion::Follow(kin, target, last, true, on));
        EXPECT_NEAR(off[b], on[b], 1e-12);
        EXPECT_NEAR(off[c], on[c], 1e-12);
        const V3& p = target.point;
        double cc = std::cos(on[c]), sc = std::sin(on[c]);
        V3 turned{cc * p[0] - sc * p[1], sc * p[0] + cc * p[1], p[2]};
        V3 toolDir{-std::sin(on[b]), 0, -std::cos(on[b])};  // B about Y turns -Z towards -X
        const char* names[] = {"X", "Y", "Z"};
        for (int i = 0; i < 3; ++i) {
            int j = kin.jointOf(names[i]);
            EXPECT_NEAR(on[j], p[i], 1e-9) << names[i];
            EXPECT_NEAR(on[j] - off[j], p[i] - (turned[i] - L * toolDir[i] - pivot0[i]), 1e-9) << names[i];
        }
    }
}

// Each split keeps the tip within the tolerance of the CL line with the least number of steps;
// the angle bound caps every step's turn.
TEST_F(HeadTable, LinearisationStaysWithinToleranceWithTheLeastSteps) {
    struct Case {
        Values from, to;
        double tol, maxAngleDeg;
    } cases[] = {
        {at(0, 0, 0, 0, 0), at(40, 10, -5, 30, 40), 0.01, 0},
        {at(0, 0, 0, 10, 0), at(5, 0, 0, 10, 90), 0.001, 0},
        {at(-50, 20, -80, 60, -30), at(-40, 25, -70, 5, 20), 0.05, 2},
        {at(0, 0, 0, 0, 0), at(1, 0, 0, 0, 0), 0.01, 0},  // rotaries still: one step
    };
    for (const Case& k : cases) {
        Pose from = kin.Forward(k.from), to = kin.Forward(k.to);
        zel::motion::Split sp = zel::motion::Linearise(kin, from, k.from, to, k.to, k.tol, k.maxAngleDeg * kDeg, false);
        int n = static_cast<int>(sp.steps.size());
        SCOPED_TRACE(n);
        EXPECT_LE(sp.deviation, k.tol);
        EXPECT_EQ(sp.steps.back(), k.to);
        Values prev = k.from;
        for (const Values& s : sp.steps) {
            if (k.maxAngleDeg > 0) {
                EXPECT_LE(kin.Turn(prev, s), k.maxAngleDeg * kDeg + 1e-12);
            }
            // every step ends on the line
            Pose p = kin.Forward(s);
            V3 ab = to.point - from.point, ap = p.point - from.point;
            double t = zel::geom::dot(ap, ab) / zel::geom::dot(ab, ab);
            EXPECT_NEAR(zel::geom::dist(p.point, from.point + t * ab), 0, 1e-9);
            prev = s;
        }
        int nAngle = k.maxAngleDeg > 0 ? static_cast<int>(std::ceil(kin.Turn(k.from, k.to) / (k.maxAngleDeg * kDeg) - 1e-6)) : 1;
        if (n > nAngle) {
            EXPECT_GT(zel::motion::SplitDeviation(kin, from, k.from, to, k.to, n - 1), k.tol);
        }
        if (n > 1) {
            EXPECT_GT(zel::motion::Deviation(kin, k.from, k.to, from.point, to.point), 0);
        }
    }
    // With RTCP only the angle bound splits.
    Values a = at(0, 0, 0, 0, 0), z = at(40, 10, -5, 30, 40);
    auto sp = zel::motion::Linearise(kin, kin.Forward(a), a, kin.Forward(z), z, 0.01, 5 * kDeg, true);
    EXPECT_EQ(sp.steps.size(), 8u);  // 40° of C in 5° steps
}

// Past the C limit the tool leaves along its axis, turns and comes back; a large turn with an angle
// bound does the same; no axis leaves its limits on the way.
TEST_F(HeadTable, RetractAndReorientPastALimit) {
    zel::motion::RetractSettings rs{true, 0, 50, 5};
    Values from = at(10, 0, -100, 30, 190), q5 = at(10, 0, -100, 30, 210);
    Pose pFrom = kin.Forward(from), pTo = kin.Forward(q5);
    Values to;
    ASSERT_TRUE(zel::motion::Follow(kin, pTo, from, false, to, zel::motion::ParseConditions(kin, "B+")));
    EXPECT_NEAR(to[c] / kDeg, -150, 1e-9);  // 210 would pass the limit of 200
    auto plan = zel::motion::PlanRetract(kin, pFrom, from, pTo, to, rs, false);
    std::string order;
    for (const auto& s : plan) {
        order += std::string(s.what) + (s.rapid ? "*" : "") + " ";
        EXPECT_TRUE(kin.WithinLimits(s.q)) << s.what;
        expectPose(kin.Forward(s.q), s.pose, 1e-9);
    }
    EXPECT_EQ(order, "out retract* turn* approach* in ");
    ASSERT_EQ(plan.size(), 5u);
    EXPECT_NEAR(zel::geom::dist(plan[1].pose.point, pFrom.point), 50, 1e-9);
    EXPECT_NEAR(zel::geom::dist(plan[0].pose.point, pFrom.point), 5, 1e-9);
    expectPose(kin.Forward(plan.back().q), pTo, 1e-9);

    struct Case {
        const char* what;
        double cTo, angleDeg;
        bool on;
        size_t steps;
    } cases[] = {
        {"small turn", 180, 20, true, 0},
        {"turn above the angle", 120, 20, true, 3},
        {"past the limit, switched off", 210, 0, false, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Values t = at(10, 0, -100, 30, k.cTo);
        zel::motion::RetractSettings s{k.on, k.angleDeg * kDeg, 50, 50};
        auto p = zel::motion::PlanRetract(kin, pFrom, from, kin.Forward(t), t, s, false);
        EXPECT_EQ(p.size(), k.steps);  // feed distance = clearance: no rapid part
    }
}

// Read-ahead: C may not pass 200. From B 25, C 150 the path turns C on to 250: the branch that
// turns least now meets the limit after five points, the other stays within limits to the end.
TEST_F(HeadTable, ReadAheadPicksTheSolutionThatStaysWithinLimitsLongest) {
    std::vector<Pose> ahead;
    for (int s = 1; s <= 10; ++s) ahead.push_back(kin.Forward(at(0, 0, -100, 25, 150 + 10 * s)));
    Values last = at(0, 0, -100, 25, 150);
    std::vector<Values> sols = kin.Inverse(kin.Forward(last), last);
    ASSERT_EQ(sols.size(), 2u);
    int plain = zel::motion::Choose(kin, sols, last, {});
    int ahead1 = zel::motion::ChooseAhead(kin, sols, last, ahead, false);
    ASSERT_GE(plain, 0);
    ASSERT_GE(ahead1, 0);
    EXPECT_NEAR(sols[plain][b] / kDeg, 25, 1e-9);
    EXPECT_NEAR(sols[ahead1][b] / kDeg, -25, 1e-9);
    EXPECT_NEAR(sols[ahead1][c] / kDeg, -30, 1e-9);
}

} // namespace
