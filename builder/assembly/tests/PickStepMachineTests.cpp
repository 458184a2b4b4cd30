// The pick-step machine over a small step table of its own: sub-picks, completion, prompts, Back,
// mode changes, rounding and typed values.
#include "AssemblyTestSupport.h"

#include "core/PickHelpers.h"

namespace {

using namespace dravik;

// An object, a face of it and a point on it, then ready.
class FakePage : public CPickStepMachine {
public:
    FakePage() : CPickStepMachine(Steps(), 2) {}
    static std::vector<PickStep> Steps() {
        std::vector<PickStep> s(4);
        s[0] = {StepKind::Object, 0, -1, 0, -1, 0, "Child Object:"};
        s[1] = {StepKind::Face, 0, 0, 0, -1, 1, "Child Face:"};
        s[2] = {StepKind::Point, 0, 1, 0, 0, 2, "Child Point:", PointWant::AfterFace, 1};
        s[3] = {StepKind::Ready};
        return s;
    }
    std::vector<std::array<double, 3>> finished;

protected:
    void PointFinished(const PickStep&, const double p[3]) override {
        finished.push_back({p[0], p[1], p[2]});
    }
};

class Machine : public BoxWorldTest {
protected:
    void SetUp() override {
        BoxWorldTest::SetUp();
        box = Box("A", 10, 0, 0);
        page.SetView(&view);
        page.OnTabSelected();
    }
    // Takes the box and a face and stands at the point step in the given point mode.
    void ToPointStep(int pointMode) {
        int stop = 0;
        page.OnObjectPicked(box, stop);
        page.AdvancePickStep();
        page.OnFacePicked(1, "A");
        page.AdvancePickStep();
        page.SetMode(1, pointMode);
        ASSERT_EQ(page.Step, 2);
    }
    // One sub-pick whose world point is given.
    void Pick(double x, double y, double z) {
        page.Buffer[page.SubPick][0] = x;
        page.Buffer[page.SubPick][1] = y;
        page.Buffer[page.SubPick][2] = z;
        page.AdvancePickStep();
    }
    C3dObjectCube* box = nullptr;
    FakePage page;
};

TEST(Rounding, HalvesGoAwayFromZeroAtTheFifthDecimal) {
    const std::pair<double, double> cases[] = {{12.3456789, 12.34568}, {-0.000005, -0.00001},
                                               {0.000005, 0.00001},    {-12.3456749, -12.34567},
                                               {0.0000049, 0.0},       {1.0, 1.0},
                                               {-3.999996, -4.0},      {70.710678, 70.71068}};
    for (auto [in, out] : cases)
        EXPECT_NEAR(RoundTo5Decimals(in), out, 1e-12) << in;
}

// Each mode takes its number of sub-picks and completes through the engine's centre functions.
TEST_F(Machine, SubPickCountsAndFinishedPointPerMode) {
    struct Case {
        int mode;
        std::vector<std::array<double, 3>> picks;
        std::array<double, 3> point;
    };
    const Case cases[] = {
        {kPointPick, {{1, 2, 3}}, {1, 2, 3}},
        {kPoint2Center, {{0, 0, 0}, {1, 2, 3}}, {0.5, 1, 1.5}},
        {kPoint3Center, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {1, 1, 0}},
        {kPoint4Center, {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}},
        {kPointIntersection, {{0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        page.OnReset();
        page.finished.clear();
        ToPointStep(c.mode);
        for (size_t i = 0; i < c.picks.size(); ++i) {
            EXPECT_EQ(page.Step, 2) << c.mode;
            Pick(c.picks[i][0], c.picks[i][1], c.picks[i][2]);
        }
        EXPECT_EQ(page.Step, 3) << c.mode;
        ASSERT_EQ(page.finished.size(), 1u) << c.mode;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(page.finished[0][i], c.point[i], 1e-9) << c.mode;
        EXPECT_EQ(World().m_CalcPointShown[0], 1);
        EXPECT_NEAR(World().m_CalcPoints[0].x, c.point[0], 1e-9);
        for (auto& p : page.Buffer)
            EXPECT_EQ(p[0], 0); // cleared after the point
    }
}

TEST_F(Machine, PromptsFollowTheSubPicks) {
    EXPECT_EQ(view.status, "Child Object: Select An Object");
    ToPointStep(kPoint3Center);
    EXPECT_EQ(view.status, "Child Point: Pick First Point of 3 Points (Center Circle)");
    Pick(0, 0, 0);
    EXPECT_EQ(view.status, "Child Point: Pick Second Point of 3 Points (Center Circle)");
    Pick(2, 0, 0);
    Pick(0, 2, 0);
    EXPECT_EQ(view.status, "Select Assembly/Reset");
    // LEDs: the rows done are green, no label bold.
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(view.leds[row].first, LedColour::Green);
        EXPECT_FALSE(view.bolds[row]);
    }
}

TEST_F(Machine, BackLeavesTheStepOnlyWhenNoSubPickRemains) {
    ToPointStep(kPoint3Center);
    Pick(0, 0, 0);
    page.OnBack(); // after the first of three: back at the face step
    EXPECT_EQ(page.Step, 1);
    EXPECT_EQ(page.Objects[0], box); // the object stays: its own step is not reached
    page.OnFacePicked(1, "A");
    page.AdvancePickStep();
    page.SetMode(1, kPoint3Center);
    Pick(0, 0, 0);
    Pick(2, 0, 0);
    page.OnBack(); // after the second: one sub-pick left, the step stays
    EXPECT_EQ(page.Step, 2);
    EXPECT_EQ(page.SubPick, 1);
    EXPECT_TRUE(view.bolds[2]);
    EXPECT_EQ(view.leds[2].first, LedColour::Red);
}

TEST_F(Machine, ModeChangeRestartsTheStep) {
    ToPointStep(kPoint3Center);
    Pick(0, 0, 0);
    page.SetMode(1, kPoint2Center);
    EXPECT_EQ(page.Step, 2);
    EXPECT_EQ(page.SubPick, 0);
    Pick(0, 0, 0);
    Pick(4, 0, 0);
    ASSERT_EQ(page.finished.size(), 1u);
    EXPECT_EQ(page.finished[0][0], 2);
    // Before the step is reached a mode change only sets the mode.
    page.OnReset();
    page.SetMode(1, kPoint4Center);
    EXPECT_EQ(page.Step, 0);
    EXPECT_EQ(page.Modes[1], kPoint4Center);
}

// Points that give no centre or intersection are refused with a message, not shown as numbers.
TEST_F(Machine, DegeneratePointsGiveAMessageAndTheStepStays) {
    const std::pair<int, std::vector<std::array<double, 3>>> cases[] = {
        {kPoint3Center, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
        {kPoint3Center, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}},
        {kPoint4Center, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}},
        {kPointIntersection, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}},
    };
    for (const auto& [mode, picks] : cases) {
        page.OnReset();
        view.messages.clear();
        page.finished.clear();
        ToPointStep(mode);
        for (const auto& p : picks)
            Pick(p[0], p[1], p[2]);
        EXPECT_EQ(page.Step, 2) << mode;
        EXPECT_EQ(page.SubPick, 0) << mode;
        EXPECT_TRUE(page.finished.empty()) << mode;
        EXPECT_EQ(view.messages.size(), 1u) << mode;
        EXPECT_EQ(World().m_CalcPointShown[0], 0) << mode;
    }
}

TEST_F(Machine, TypedDirectionMustNormalise) {
    int stop = 0;
    page.OnObjectPicked(box, stop);
    page.AdvancePickStep();
    view.typed = {std::array<double, 3>{0, 0, 0}};
    page.SetMode(0, kFaceVectorEdit); // opens the dialog at once
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0], "Normalized Chosen Face does not equal 1, try again");
    EXPECT_EQ(page.Step, 1);
    // A direction of another length is stored as a unit vector in the box's frame.
    view.typed = {std::array<double, 3>{0, 3, 0}};
    page.SetMode(0, kFaceVectorEdit);
    EXPECT_EQ(page.Step, 2);
    EXPECT_NEAR(World().m_AssemChildFaceVector[1], 1, 1e-12);
    EXPECT_NEAR(World().m_AssemChildFaceVector[2], 0, 1e-12);
}

TEST_F(Machine, EscapeInAPointStepKeepsTheStep) {
    ToPointStep(kPointPick);
    view.typed = {std::nullopt};
    page.SetMode(1, kPointEdit);
    EXPECT_EQ(view.typedDialogs, 1);
    EXPECT_EQ(page.Step, 2);
    EXPECT_TRUE(page.finished.empty());
    EXPECT_EQ(World().m_CalcPointShown[0], 0);
    // OK takes the world point, kept in the box's own frame.
    view.typed = {std::array<double, 3>{5, 6, 7}};
    page.SetMode(1, kPointEdit);
    EXPECT_EQ(page.Step, 3);
    EXPECT_NEAR(World().m_AssemChildPoints[0][0], -5, 1e-9);
    EXPECT_NEAR(World().m_AssemChildPoints[0][1], 6, 1e-9);
    ASSERT_EQ(page.finished.size(), 1u);
    EXPECT_EQ(page.finished[0][0], 5);
}

// A real pick on the box: the world point of the attachment point, and the request by face mode.
TEST_F(Machine, PointPickOnTheBoxGoesIntoTheBufferInWorldTerms) {
    ToPointStep(kPoint2Center);
    PickRequest request;
    page.GetPickRequest(request);
    EXPECT_TRUE(request.wantFacePoint && !request.wantVertex &&
                !request.wantObject); // the picked face's points
    EXPECT_EQ(page.CanPickObject(box), 1);
    const FacePick top = PickAt(box, 0, 0, 1);
    page.OnPointPicked(top.point, top.face, "A");
    EXPECT_NEAR(page.Buffer[0][0], 10, 1e-9);
    EXPECT_NEAR(page.Buffer[0][2], 1, 1e-9);
    EXPECT_EQ(World().m_AssemChildPointName[0][0], "A");
    EXPECT_EQ(box->PickTables[0][0][0], top.face); // the box shows the pick
    EXPECT_EQ(box->PickTables[1][0][0], top.point);
    // A pick without a face counts but adds no point.
    page.AdvancePickStep();
    page.OnPointPicked(3, -1, "A");
    EXPECT_EQ(page.Buffer[1][0], 0);
    EXPECT_EQ(World().m_AssemChildPointGroup[0][1], -1);
}

} // namespace
