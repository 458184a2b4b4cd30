// The turret wizard: its pick steps driven as the view drives them, and the ring of tools that
// Compute hangs under the connection object.

#include "TurretWizard.h"

#include "BuilderTestSupport.h"
#include "core/SolverBridge.h"

#include "vexel/3dObjectPart.h"
#include "vexel/3dPoint.h"
#include "vexel/AttachBase.h"

#include <cmath>

using namespace dravik;

namespace {

// Plays the wizard's view without a window. It keeps the last status text for the prompt checks
// and answers a typed-value request from value. With answer false it behaves like a cancelled
// dialog: it returns false and leaves xyz unwritten.
struct TypedView : ITurretView {
    void SetStatusText(const CString& text) override { status = text; }
    CString status;
    bool EditTypedValue(double xyz[3]) override {
        // Counted before the answer is looked at, so a cancelled request counts too; the
        // typed-entry test expects 1 after a refusal.
        ++asked;
        if (!answer) return false;
        std::copy(value, value + 3, xyz);
        return true;
    }
    bool answer = true;
    double value[3] = {0, 0, 0};
    int asked = 0;
};

// Gives each test a turret and, as its child, a disc, with an open wizard on top. The default
// picks place the centre at the origin, the rotation vector along +Z and the first tool at
// (10,0,0), so a ring has radius 10 and starts at angle 0.
class Turret : public ActiveDocumentTest {
protected:
    void SetUp() override {
        ActiveDocumentTest::SetUp();
        turret = Add(new C3dObjectCube, "TURRET");
        // Tests refer to these points by index. 0 is the centre, 1 and 4 lie opposite each other
        // on X, and 2 and 3 lie on Y and Z.
        Points(turret, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {-2, 0, 0}});
        Normals(turret, {{0, 0, 1}});
        disc = Add(new C3dObjectCube, "DISC", turret);
        Points(disc, {{10, 0, 0}});
        Normals(disc, {{1, 0, 0}});
        // An alpha other than 1 lets the close test tell a restored value from one merely set
        // opaque.
        disc->Color.m_fAlpha = 0.75f;
        // This comes after the objects are in place because opening the wizard dims the
        // candidates, and the alpha to restore has to be the one set above.
        wizard.SetView(&view);
        wizard.OnInitDialog();
    }
    static void Points(C3dObject* object, std::initializer_list<std::array<double, 3>> points) {
        // The old array is freed and replaced, so a second call on the same object exchanges its
        // points instead of adding to them. One test relies on this to move the disc's point.
        delete object->AttachmentPoints;
        object->AttachmentPoints = new C3dPointArray;
        for (const auto& p : points)
            object->AttachmentPoints->Add(p[0], p[1], p[2]);
    }
    static void Normals(C3dObject* object, std::initializer_list<std::array<double, 3>> normals) {
        delete object->FaceNormals;
        object->FaceNormals = new C3dPointArray;
        for (const auto& n : normals)
            object->FaceNormals->Add(n[0], n[1], n[2]);
    }
    // One click of the view, as the pick routing hands it over.
    void Click(C3dObject* object, int point, int face) {
        // The request is read before any pick is delivered, so its flags belong to the state in
        // which the click happened. An index of -1 stands for a part of the click that the state
        // does not ask for.
        PickRequest request;
        wizard.GetPickRequest(request);
        // A refused object returns before AdvancePickStep, so it changes neither State nor
        // SubPick.
        if (!wizard.CanPickObject(object)) return;
        int stop = 0;
        if (request.wantObject) wizard.OnObjectPicked(object, stop);
        if (request.wantFace) wizard.OnFacePicked(face, object->Name);
        if (request.wantFacePoint) wizard.OnPointPicked(point, face, object->Name);
        // Called once per click, after its picks have been handed over: this is where the step
        // counts the pick or moves on.
        wizard.AdvancePickStep();
    }
    // The picks of states 0 to 5 with one-pick modes.
    void PickAll() {
        Click(turret, -1, -1);
        Click(turret, 0, -1);
        Click(turret, -1, 0);
        Click(disc, -1, -1);
        Click(disc, 0, -1);
        Click(disc, -1, 0);
        // A failed ASSERT leaves this helper but not the test that called it, so such a test goes
        // on in a wrong state and reports further failures.
        ASSERT_EQ(wizard.State, 6);
    }
    // Angle of a tool's world position about +Z, degrees in [0, 360).
    static double Angle(C3dObject* tool) {
        double m[16];
        tool->GetStaticWorldMatrix(m);
        double a = std::atan2(m[7], m[3]) * 180 / 3.14159265358979323846;
        // The small tolerance keeps a rounding error such as -1e-9 close to 0 instead of turning
        // it into almost 360, which would miss an expected angle of 0.
        if (a < -1e-6) a += 360;
        return a;
    }
    static double Radius(C3dObject* tool) {
        double m[16];
        tool->GetStaticWorldMatrix(m);
        // The matrix holds the translation in elements 3, 7 and 11. Height is left out, so this is
        // the distance from the world Z axis.
        return std::hypot(m[3], m[7]);
    }

    TypedView view;
    CTurretModeless wizard;
    C3dObject *turret = nullptr, *disc = nullptr;
};

TEST_F(Turret, StepsCountTheirPicksAndGoBack) {
    struct Case {
        int mode;
        int clicks;
    };
    // Each mode is paired with the number of picks that completes it: one for mode 0, two for mode
    // 1, four for mode 3. The state is checked before each click, so leaving the step too early
    // fails as well.
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{3, 4}}) {
        wizard.OnReset();
        Click(turret, -1, -1);
        ASSERT_EQ(wizard.State, 1);
        wizard.OnModeChanged(kTurretCentreMode, c.mode);
        // In state 1 only the turret object is taken.
        Click(disc, 0, -1);
        EXPECT_EQ(wizard.SubPick, 0);
        for (int k = 0; k < c.clicks; ++k) {
            EXPECT_EQ(wizard.State, 1) << c.mode << " " << k;
            Click(turret, k, -1);
        }
        EXPECT_EQ(wizard.State, 2) << c.mode;
    }
    // A mode change restarts the step; Back mid-step keeps the count; Back without a pick leaves.
    wizard.OnReset();
    Click(turret, -1, -1);
    wizard.OnModeChanged(kTurretCentreMode, 3);
    Click(turret, 0, -1);
    Click(turret, 1, -1);
    wizard.OnModeChanged(kTurretCentreMode, 1);
    EXPECT_EQ(wizard.SubPick, 0);
    Click(turret, 0, -1);
    wizard.OnBack();
    EXPECT_EQ(wizard.State, 1);
    EXPECT_EQ(wizard.SubPick, 1);
    // The pick kept by Back still counts, so this single click completes the two-point mode.
    Click(turret, 1, -1);
    ASSERT_EQ(wizard.State, 2);
    wizard.OnBack();
    EXPECT_EQ(wizard.State, 1);
    // From state 6 on the view's clicks are refused.
    wizard.OnReset();
    PickAll();
    EXPECT_EQ(wizard.CanPickObject(turret), 0);
}

TEST_F(Turret, EnabledControlsFollowTheState) {
    struct Case {
        int control;
        const char* enabled; // states 0..7
    };
    // Column n of each string is state n, with x for enabled. For example, the tool axis row has x
    // in columns 3 to 6 and is therefore disabled in state 7.
    const Case cases[] = {
        {kTurretObjectList, "x-------"},
        {kTurretCentreMode, "-x------"},
        {kTurretRotationMode, "--x-----"},
        {kTurretToolAxis, "---xxxx-"},
        {kTurretConnectionList, "---x----"},
        {kTurretFirstPointMode, "----x---"},
        {kTurretDirectionMode, "-----x--"},
        {kTurretNew, "-------x"},
        {kTurretBack, "-xxxxxxx"},
        {kTurretReverse, "-------x"},
        {kTurretCounterClockwise, "------xx"},
        {kTurretCompute, "------x-"},
    };
    for (int state = 0; state < 8; ++state) {
        wizard.State = state;
        for (const Case& c : cases)
            EXPECT_EQ(wizard.ControlEnabled(c.control), c.enabled[state] == 'x') << c.control << " " << state;
    }
}

TEST_F(Turret, TypedEntryTakesOkAndLeavesTheStepOnCancel) {
    Click(turret, -1, -1);
    view.answer = false;
    wizard.OnModeChanged(kTurretCentreMode, 5);
    EXPECT_EQ(view.asked, 1);
    EXPECT_EQ(wizard.State, 1);
    view.answer = true;
    view.value[0] = 3;
    // Choosing the mode that is already set asks again, so a cancelled entry can be repeated
    // without switching modes.
    wizard.OnModeChanged(kTurretCentreMode, 5);
    EXPECT_EQ(wizard.State, 2);
    EXPECT_DOUBLE_EQ(wizard.TypedCentre[0], 3);
    // A zero vector is refused with a message.
    view.value[0] = 0;
    // The typed entry is mode 2 in this step, where the centre step has it as mode 5.
    wizard.OnModeChanged(kTurretRotationMode, 2);
    EXPECT_EQ(wizard.State, 2);
    EXPECT_FALSE(reporter.Boxes().empty());
}

TEST_F(Turret, PromptsNameEachPickOfTheStepsMode) {
    struct Case {
        int mode, clicks;
        const char* prompt;
    };
    Click(turret, -1, -1);
    // The clicks are made before the prompt is read, so it names the pick after them: two clicks
    // in mode 3 give the third point of four. Each case stops short of its last pick, which keeps
    // the state at 1 for the next one.
    const Case centre[] = {
        {0, 0, "Turret Center Point: Pick A Point"},
        {1, 1, "Turret Center Point: Pick Second Point of 2 Points (Center Line)"},
        {3, 2, "Turret Center Point: Pick Third Point of 4 Points (Center Sphere)"},
        {4, 3, "Turret Center Point: Pick Second Point of Second Line (Lines Intersection)"},
    };
    for (const Case& c : centre) {
        wizard.OnModeChanged(kTurretCentreMode, c.mode);
        for (int k = 0; k < c.clicks; ++k)
            Click(turret, k, -1);
        EXPECT_EQ(view.status, CString(c.prompt)) << c.mode;
    }
    // The fourth pick ends the step although the lines (0,0,0)-(2,0,0) and (0,2,0)-(0,0,2) do not
    // meet.
    Click(turret, 3, -1);
    ASSERT_EQ(wizard.State, 2);
    wizard.OnModeChanged(kTurretRotationMode, 1);
    Click(turret, 0, -1);
    EXPECT_EQ(view.status, CString(" Pick Second Point of 3 Points"));
    // Changing the mode drops the one point already picked, so a single face then completes the
    // step.
    wizard.OnModeChanged(kTurretRotationMode, 0);
    Click(turret, -1, 0);
    EXPECT_EQ(view.status, CString("Tool Connection Object: Select an object to assembe the tools onto"));
    Click(disc, -1, -1);
    Click(disc, 0, -1);
    EXPECT_EQ(view.status, CString("Tool's Z-Axis direction: Pick a face"));
}

TEST_F(Turret, CandidatesAreDimmedWhileOpenAndGetTheirAlphaBack) {
    EXPECT_NEAR(turret->Color.m_fAlpha, 0.3, 1e-6);
    EXPECT_NEAR(disc->Color.m_fAlpha, 0.3, 1e-6);
    // A part is no candidate; picked, it is made opaque all the same, and the close gives it back too.
    auto* part = Add(new C3dObjectPart, "PART", turret);
    // The part is added after the wizard opened, and 0.9 differs from both the dimmed and the
    // opaque value, so the final check can only pass if this alpha was noted later and put back.
    part->Color.m_fAlpha = 0.9f;
    int stop = 0;
    wizard.OnObjectPicked(part, stop);
    EXPECT_NEAR(part->Color.m_fAlpha, 1.0, 1e-6);
    wizard.OnClose();
    EXPECT_NEAR(turret->Color.m_fAlpha, 1.0, 1e-6);
    EXPECT_NEAR(disc->Color.m_fAlpha, 0.75, 1e-6);
    EXPECT_NEAR(part->Color.m_fAlpha, 0.9, 1e-6);
}

TEST_F(Turret, RingsOfToolsAboutTheRotationVector) {
    struct Case {
        int count, start;
        bool ccw;
        double step;
    };
    // The second case does not touch the direction after a counter-clockwise run, so it also
    // checks that OnReset returns to clockwise, where the step is negative.
    const Case cases[] = {{6, 1, true, 60}, {6, 1, false, -60}, {7, 1, true, 360.0 / 7}};
    for (const Case& c : cases) {
        wizard.OnReset();
        wizard.AmountOfTools = c.count;
        wizard.StartIndex = c.start;
        PickAll();
        if (c.ccw) wizard.OnCounterClockwise();
        wizard.OnCompute();
        ASSERT_EQ(wizard.State, 7);
        ASSERT_EQ(static_cast<int>(wizard.CreatedTools.size()), c.count);
        for (int k = 0; k < c.count; ++k) {
            C3dObject* tool = wizard.CreatedTools[static_cast<size_t>(k)];
            CString name;
            name.Format("TOOL_%d", c.start + k);
            EXPECT_EQ(tool->Name, name);
            EXPECT_EQ(tool->Parent, disc);
            EXPECT_NEAR(Radius(tool), 10, 1e-6);
            // fmod keeps the sign of its first argument, so 720 is added to make it positive. With
            // step -60, k = 1 gives 660 and thus 300, and k = 5 gives 420 and thus 60.
            const double expected = std::fmod(k * c.step + 720, 360);
            EXPECT_NEAR(Angle(tool), expected, 1e-5) << c.count << " " << k;
            EXPECT_EQ(tool->AttachSolver->m_AngleExpr.Left(1), " ");
        }
        // Back from the finished state removes the ring.
        wizard.OnBack();
        EXPECT_EQ(wizard.State, 6);
        EXPECT_EQ(World().FindObject("TOOL_1"), nullptr);
    }
}

TEST_F(Turret, NamesAngleAndCloseBeforeAndAfterCompute) {
    // The name the ring would start with is taken, so numbering moves on and the two tools become
    // TOOL_4 and TOOL_5.
    Add(new C3dObjectCube, "TOOL_3");
    wizard.AmountOfTools = 2;
    wizard.StartIndex = 3;
    PickAll();
    wizard.OnCompute();
    ASSERT_EQ(wizard.CreatedTools.size(), 2u);
    EXPECT_EQ(wizard.CreatedTools[0]->Name, "TOOL_4");
    EXPECT_EQ(wizard.CreatedTools[1]->Name, "TOOL_5");
    std::vector<double> before;
    // Each tool has its own angle in the ring, so the edit is checked as an addition of 30 to
    // each. atof skips the blank that starts the expression.
    for (C3dObject* tool : wizard.CreatedTools)
        before.push_back(std::atof(tool->AttachSolver->m_AngleExpr.GetString()));
    wizard.OnToolAngleEdited(30);
    for (size_t k = 0; k < before.size(); ++k)
        EXPECT_NEAR(std::atof(wizard.CreatedTools[k]->AttachSolver->m_AngleExpr.GetString()), before[k] + 30,
                    1e-5);
    // Both slider checks fit a scale of 7.2 degrees per step with zero at 50: (75 - 50) * 7.2 =
    // 180 and (100 - 50) * 7.2 = 360.
    wizard.OnSliderMoved(75);
    EXPECT_DOUBLE_EQ(wizard.ToolAngle, 180);
    // An angle above the range is cut to 360, and the slider goes to its end with it.
    wizard.OnToolAngleEdited(400);
    EXPECT_DOUBLE_EQ(wizard.ToolAngle, 360);
    EXPECT_EQ(wizard.SliderPos, 100);
    // Closing after Compute keeps the tools.
    wizard.OnClose();
    EXPECT_NE(World().FindObject("TOOL_4"), nullptr);
}

TEST_F(Turret, NoToolsAndAnUnfinishedComputationLeaveNothing) {
    wizard.AmountOfTools = 0;
    PickAll();
    wizard.OnCompute();
    EXPECT_EQ(wizard.State, 6);
    EXPECT_EQ(reporter.LastText(), kTurretNoTools);
    // The refused Compute kept the picks, so correcting the count is enough to compute from state
    // 6.
    wizard.AmountOfTools = 2;
    wizard.OnCompute();
    ASSERT_EQ(wizard.CreatedTools.size(), 2u);
    wizard.ToolsComputed = 0; // as while a rebuild is under way
    wizard.OnClose();
    EXPECT_EQ(World().FindObject("TOOL_0"), nullptr);
    EXPECT_EQ(World().FindObject("TOOL_1"), nullptr);
}

TEST_F(Turret, ARotatedNestedConnectionObjectAndALineIntersectionCentre) {
    // The disc turned 90 degrees about Z and placed off the turret origin: its picks still give a ring
    // about the world centre.
    disc->SetRotation(0, 0, 90, 0, 1);
    // The rotation and the origin are set both as numbers and as expressions, so that the solve
    // finds the two in agreement.
    disc->UpdateRotationExpr();
    disc->Origin[0] = 5;
    disc->OriginExpr[0] = "5";
    SolveParametricModel();
    // Disc point (10,5,0) is then at (0,10,0) in the world; its normal (1,0,0) points along +Y.
    Points(disc, {{10, 5, 0}});
    // Centre: the lines (2,0,0)-(-2,0,0) and (0,2,0)-(0,0,0) meet at the origin.
    Click(turret, -1, -1);
    wizard.OnModeChanged(kTurretCentreMode, 4);
    for (int point : {1, 4, 2, 0})
        Click(turret, point, -1);
    ASSERT_EQ(wizard.State, 2);
    Click(turret, -1, 0);
    Click(disc, -1, -1);
    Click(disc, 0, -1);
    Click(disc, -1, 0);
    ASSERT_EQ(wizard.State, 6);
    wizard.AmountOfTools = 4;
    wizard.OnCounterClockwise();
    wizard.OnCompute();
    ASSERT_EQ(wizard.CreatedTools.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(Radius(wizard.CreatedTools[k]), 10, 1e-6) << k;
        // A turn of 90 degrees takes the disc point (10,5) to (-5,10), and the origin shifts it to
        // (0,10). The ring therefore starts at 90 degrees, and k = 3 gives 360, which wraps to 0.
        EXPECT_NEAR(Angle(wizard.CreatedTools[k]), std::fmod(90 + 90.0 * k, 360), 1e-6) << k;
    }
}

} // namespace
