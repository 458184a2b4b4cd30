// The jog panel over a small machine: rows, slider ranges and values, Zero and Reset, scrolling,
// and a model closed under an open panel.

#include "MachineJog.h"

#include "BuilderTestSupport.h"

#include "vexel/3dEngineList.h"
#include "vexel/3dLight.h"
#include "vexel/3dObjectEngin.h"

using namespace dravik;

namespace {

// No axes are made in advance: a test builds its machine with Axis first, since a panel collects
// its rows in OnInitDialog.
class Jog : public ActiveDocumentTest {
protected:
    void NewModel() {
        doc = std::make_unique<CModelDocument>();
        // Assigning doc destroys the former model, so the record has to be pointed at the new one
        // before a panel asks for the active model.
        ActiveModelRecord().document = doc.get();
    }
    C3dObjectEngin* Axis(const char* object, const char* name, double minimum, double maximum,
                         bool rotary = false, C3dObject* parent = nullptr) {
        C3dObject* carrier = Add(new C3dObjectCube, object, parent);
        C3dObjectEngin* engine = rotary ? static_cast<C3dObjectEngin*>(new C3dObjectEnginRotary)
                                        : static_cast<C3dObjectEngin*>(new C3dObjectEnginLinear);
        engine->m_Name = name;
        engine->m_Minimum = minimum;
        engine->m_Maximum = maximum;
        carrier->Engine = engine;
        World().m_EngineList.Append(engine);
        World().m_EngineList.SetIndex();
        return engine;
    }
};

TEST_F(Jog, SliderRangesPositionsAndValues) {
    struct Case {
        double minimum, maximum, step;
        int position;
        int range;
        const char* value;
    };
    // The range is the travel divided by the step: 200 / 1 = 200, where position 150 gives -100 +
    // 150 = 50. A step of 0.001 would need 200000, so the range stops at 40000 and position 20000
    // is the middle, 0. The negative step gets 40000 too. Equal limits leave a range of 1, with
    // both positions at 5.
    const Case cases[] = {
        {-100, 100, 1, 150, 200, "50.000"},
        {-100, 100, 0.001, 20000, 40000, "0.000"},
        {-100, 100, -3, 0, 40000, "-100.000"},
        {5, 5, 1, 0, 1, "5.000"},
        {5, 5, 1, 1, 1, "5.000"},
    };
    for (const Case& c : cases) {
        Axis("SLIDE", "X", c.minimum, c.maximum);
        CMachineJog jog;
        jog.OnInitDialog();
        ASSERT_EQ(jog.Panel.AxisCount(), 1);
        jog.Panel.SetSteps(c.step, 1);
        const JogAxis& axis = jog.Panel.Axes[0];
        EXPECT_EQ(axis.Range, c.range) << c.minimum << " " << c.step;
        if (c.minimum == c.maximum) {
            EXPECT_EQ(axis.SliderPos, 0);
        }
        jog.Panel.OnSliderMoved(0, c.position);
        EXPECT_EQ(axis.ValueText, c.value) << c.step;
        EXPECT_EQ(World().FindObject("SLIDE")->Engine->m_Home, std::atof(c.value));
        // The jog dialog still exists here and loses its model under it; the next case then starts
        // with a single SLIDE again.
        NewModel();
    }
}

TEST_F(Jog, RowsForNamedMasterAxesUpToTheLimit) {
    for (int i = 0; i < kMaxJogAxes + 1; ++i) {
        CString name;
        name.Format("A%d", i);
        Axis(name.GetString(), name.GetString(), -10, 10, i % 2 == 1);
    }
    Axis("UNNAMED", "", -1, 1);
    C3dObjectEngin* slave = Axis("FOLLOWER", "S", -1, 1);
    slave->m_Slave = 1;
    CDlgScrollable panel;
    panel.OnInitDialog();
    EXPECT_EQ(panel.AxisCount(), kMaxJogAxes);
    for (const JogAxis& axis : panel.Axes) {
        EXPECT_NE(axis.Name, "");
        EXPECT_NE(axis.Name, "S");
    }
    EXPECT_EQ(panel.ContentHeight(), 25 * kMaxJogAxes + 50);
}

TEST_F(Jog, TypedValuesZeroAndResetMoveTheAxes) {
    C3dObjectEngin* x = Axis("SLIDE", "X", -100, 100);
    C3dObjectEngin* b = Axis("TABLE", "B", 0, 360, true);
    x->m_Home = 250; // outside the limits when the dialog opens
    b->m_Home = 30;
    CMachineJog jog;
    jog.OnInitDialog();
    CDlgScrollable& panel = jog.Panel;
    EXPECT_EQ(panel.Axes[0].ValueColour, kJogOutOfLimits);
    // The slider stops at its end while the axis itself keeps 250, as the reset below shows.
    EXPECT_EQ(panel.Axes[0].SliderPos, panel.Axes[0].Range);
    // The exponent form is read as 1000, and the value is not held to the maximum of 100.
    panel.OnValueKillFocus(0, "1e3");
    EXPECT_EQ(panel.Axes[0].ValueText, "1000.000");
    EXPECT_DOUBLE_EQ(x->m_Home, 1000);
    // Text that is no number counts as 0 here, whereas the step box refuses it.
    panel.OnValueKillFocus(1, "abc");
    EXPECT_DOUBLE_EQ(b->m_Home, 0);
    EXPECT_EQ(panel.Axes[1].ValueColour, kJogInLimits);
    const double before = World().FindObject("SLIDE")->EngineMatrix[3];
    jog.OnZero();
    EXPECT_DOUBLE_EQ(x->m_Home, 0);
    // The carrier's matrix has to follow as well, not just the home value.
    EXPECT_NE(World().FindObject("SLIDE")->EngineMatrix[3], before);
    // Reset goes back to the values found at opening, the 250 outside the limits included.
    jog.OnReset();
    EXPECT_DOUBLE_EQ(x->m_Home, 250);
    EXPECT_DOUBLE_EQ(b->m_Home, 30);
    EXPECT_EQ(panel.Axes[0].ValueText, "250.000");
    // A step box that is not a number changes nothing.
    EXPECT_FALSE(jog.OnStepKillFocus("x", "1"));
    EXPECT_TRUE(jog.OnStepKillFocus("0.5", "2"));
    // The first step is for linear axes and the second for rotary ones: 200 / 0.5 = 400 and 360 /
    // 2 = 180.
    EXPECT_EQ(panel.Axes[0].Range, 400);
    EXPECT_EQ(panel.Axes[1].Range, 180);
}

TEST_F(Jog, ScrollingStaysInsideTheContent) {
    for (int i = 0; i < 40; ++i) {
        CString name;
        name.Format("A%d", i);
        Axis(name.GetString(), name.GetString(), -10, 10);
    }
    CDlgScrollable panel;
    panel.OnInitDialog();
    panel.OnSize(250); // content 1050: limit 800, line 40, page 80
    panel.OnVScroll(JogLineUp, 0);
    EXPECT_EQ(panel.ScrollPos, 0);
    panel.OnVScroll(JogLineDown, 0);
    EXPECT_EQ(panel.ScrollPos, 40);
    panel.OnVScroll(JogPageDown, 0);
    EXPECT_EQ(panel.ScrollPos, 120);
    panel.OnMouseWheel(120);
    EXPECT_EQ(panel.ScrollPos, 80);
    panel.OnVScroll(JogThumbTrack, 790);
    // A page down from 790 would reach 870; the limit of 800 holds it.
    panel.OnVScroll(JogPageDown, 0);
    EXPECT_EQ(panel.ScrollPos, 800);
    panel.OnVScroll(JogBottom, 0);
    EXPECT_EQ(panel.ScrollPos, 800);
    panel.OnLButtonDown(100);
    panel.OnMouseMove(-900);
    EXPECT_EQ(panel.ScrollPos, 800);
    panel.OnMouseMove(1200);
    EXPECT_EQ(panel.ScrollPos, 0);
    panel.StopDrag();
    // Content lower than the page: nothing moves but a drag, which goes to the (negative) limit.
    panel.OnSize(5000);
    panel.OnMouseWheel(-1);
    panel.OnVScroll(JogLineDown, 0);
    EXPECT_EQ(panel.ScrollPos, 0);
    panel.OnLButtonDown(10);
    // Dragging up by 10 would give position 10, which is above the limit of -3950, so the panel
    // lands on that limit at once.
    panel.OnMouseMove(0);
    EXPECT_EQ(panel.ScrollPos, 1050 - 5000);
}

TEST_F(Jog, ClosingTheModelDropsTheRows) {
    Axis("SLIDE", "X", -100, 100);
    CMachineJog jog;
    jog.OnInitDialog();
    ASSERT_EQ(jog.Panel.AxisCount(), 1);
    // Nothing is called on the panel: the rows go because the model does. The calls below then run
    // without rows, and slider index 0 no longer exists.
    doc.reset();
    ActiveModelRecord() = {};
    EXPECT_EQ(jog.Panel.AxisCount(), 0);
    jog.OnZero();
    jog.OnReset();
    jog.Panel.OnSliderMoved(0, 3);
    EXPECT_TRUE(jog.OnStepKillFocus("1", "1"));
}

} // namespace
