// The jog's rows and the home definition's grid over a small machine: ticks and values, the row
// order, slaves following their master, and homes checked whole before anything is written.
#include "MachineFixture.h"

#include "machine/run/HomeModel.h"
#include "machine/run/JogModel.h"

#include <cstring>

using namespace quintar;

namespace {

class Jog : public MachineFixture {
protected:
    Jog() {
        RegisterMachineRunStrings();
        // The model gets its context and world through callbacks, so it asks the fixture at each
        // call instead of holding pointers of its own.
        jog.context = [this] { return ctx; };
        jog.world = [this] { return world.get(); };
        jog.redraw = [this] { ++redraws; };
    }
    // The position depends on the sorting and filtering done by Load, so look it up again after
    // loading. A missing name gives -1, which must not be used as an index.
    int Row(const char* name) const {
        for (int i = 0; i < jog.Count(); ++i)
            if (jog.Rows()[static_cast<size_t>(i)].name == name) return i;
        return -1;
    }
    CMachineJogModel jog;
};

TEST_F(Jog, RowsTicksAndValues) {
    EngineAxis("C", nullptr, nullptr, 2);
    EngineAxis("Z");
    EngineAxis("A", nullptr, nullptr, 2);
    ZelAxis* ex = EngineAxis("X");
    EngineAxis("Y");
    ZelAxis* loose = EngineAxis("W");
    // W moves no component and B below is marked as a slave by bit 8; neither gets a row. That
    // leaves five of the seven axes, listed as XYZAC although the engine holds them as C, Z, A, X,
    // Y.
    loose->component = nullptr;
    ZelAxis* slave = EngineAxis("B");
    slave->flagsB = 1u << 8;
    ex->minimum = 0;
    ex->maximum = 100;
    ex->displayValue = 12;
    jog.Load(ctx);
    std::string order;
    for (const JogRow& r : jog.Rows())
        order += r.name.GetString();
    EXPECT_EQ(order, "XYZAC");
    EXPECT_EQ(jog.Label(0), "X");

    jog.SetSteps(0.5, 1);
    const int xr = Row("X");
    // The range of 100 in steps of 0.5 makes 200 ticks, so the value 12 sits at tick 24 and tick
    // 37 means 18.5.
    EXPECT_EQ(jog.Rows()[static_cast<size_t>(xr)].ticks, 200);
    EXPECT_EQ(jog.SliderPosition(xr), 24);
    jog.SetFromSlider(xr, 37);
    EXPECT_EQ(jog.ValueText(xr), "18.500");
    EXPECT_DOUBLE_EQ(x->m_Home, 18.5) << "the scene axis follows";
    // Text that is not a number counts as 0 and still moves the scene axis.
    jog.SetFromText(xr, "abc");
    EXPECT_EQ(jog.ValueText(xr), "0.000");
    EXPECT_DOUBLE_EQ(x->m_Home, 0);
    jog.SetFromText(xr, "150");
    EXPECT_TRUE(jog.OutOfLimits(xr));
    // A value beyond the maximum is flagged, while the slider stops at its last tick.
    EXPECT_EQ(jog.SliderPosition(xr), 200);
    jog.Reset();
    // Reset goes back to the engine's display value, not to zero.
    EXPECT_EQ(jog.ValueText(xr), "12.000");
    EXPECT_DOUBLE_EQ(x->m_Home, 12);
    jog.Zero();
    EXPECT_DOUBLE_EQ(x->m_Home, 0);

    // Ticks stay within 1 .. 200: a step of 0.001 over 0 .. 1 would need 1000 and gets 200, as
    // does a step of 0. A step wider than the range, or an empty range, gives 1.
    struct Case {
        double min, max, step;
        int ticks;
    } cases[] = {{0, 100, 0.5, 200}, {0, 1, 0, 200}, {0, 1, 0.001, 200}, {0, 0.001, 1, 1}, {5, 5, 1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(CMachineJogModel::TicksFor(c.min, c.max, c.step), c.ticks) << c.min << " " << c.max << " " << c.step;

    // Channels that differ show on every label.
    engineAxes[1].channel = const_cast<char*>("2");
    // Index 3 is X and index 1 is Z, in the order the axes were created above. A has no channel
    // and shows empty brackets once the others differ.
    engineAxes[3].channel = const_cast<char*>("1");
    jog.Load(ctx);
    EXPECT_EQ(jog.Label(Row("X")), "X [1]");
    EXPECT_EQ(jog.Label(Row("A")), "A []");
    engineAxes[1].channel = engineAxes[3].channel = nullptr;

    // The machine loses its X axis while the window is open: the row moves nothing.
    jog.Load(ctx);
    ex->name = const_cast<char*>("GONE");
    x->m_Home = 1;
    jog.SetFromText(Row("X"), "40");
    EXPECT_DOUBLE_EQ(x->m_Home, 1);
}

TEST_F(Jog, SlavesFollowTheirMaster) {
    ZelAxis* ex = EngineAxis("X");
    ZelAxis* eb = EngineAxis("B");
    C3dObjectEngin* b = SceneAxis(nullptr, "B", 7);
    eb->flagsB = 1u << 8;
    // The engine axis keeps a bare pointer into this string; texts is a deque, so later additions
    // at its end do not move it.
    texts.emplace_back("MACHINE.X*2");
    eb->slaveExpr = texts.back().data();
    (void)ex;
    jog.Load(ctx);
    ASSERT_EQ(jog.Count(), 1);
    jog.SetFromText(0, "21");
    EXPECT_DOUBLE_EQ(x->m_Home, 21);
    // The slave has no row of its own; its expression is evaluated from the master's new value, 21
    // * 2.
    EXPECT_DOUBLE_EQ(b->m_Home, 42);
    EXPECT_EQ(eb->flagsB & (1u << 9), 0u) << "the changed mark is cleared";
}

// The expected values fit a line or wheel step of a twentieth of the range, but at least 5 (range
// 60 would give 3), and a page step of a tenth. Results are held within 0 .. range, so 390 + 40
// ends at 400.
TEST(JogScrolling, StepsAndLimits) {
    struct Case {
        int position, range;
        JogScroll action;
        int expected;
    } cases[] = {
        {0, 400, JogScroll::LineDown, 20},  {100, 400, JogScroll::PageUp, 60},  {390, 400, JogScroll::PageDown, 400},
        {3, 400, JogScroll::WheelUp, 0},    {0, 60, JogScroll::LineDown, 5},    {0, 60, JogScroll::PageDown, 6},
        {0, 100, JogScroll::WheelDown, 5},  {50, 0, JogScroll::LineDown, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JogScrollPosition(c.position, c.range, c.action), c.expected)
            << c.position << " " << c.range << " " << static_cast<int>(c.action);
}

class Homes : public Jog {
protected:
    Homes() {
        for (const char* n : {"X", "Y", "Z", "B"}) {
            ZelAxis* a = EngineAxis(n);
            a->flagsA = 1u << 30;
        }
        // The indexes follow the name list of the loop above: X, Y, Z, B.
        engineAxes[3].flagsB = 1u << 8; // B is a slave
        engineAxes[0].displayValue = 1;
        engineAxes[1].displayValue = 2;
        engineAxes[2].displayValue = 3;
        ZelAPI_POST_NewHome(ctx, "H1");
        ZelAPI_POST_AddEngineToHome(ctx, "H1", "X", 10, 2);
        // H1 holds X = 10 with priority 2 and Z = 30 with priority 1, and no Y. The model loads
        // after this, so its grid starts with that one row.
        ZelAPI_POST_AddEngineToHome(ctx, "H1", "Z", 30, 1);
        model.Load(ctx);
    }
    static std::string Headers(const CHomeDefinitionModel& m) {
        std::string s;
        for (int c = 0; c < m.ColumnCount(); ++c)
            s += std::string(c ? "," : "") + m.Header(c).GetString();
        return s;
    }
    CHomeDefinitionModel model;
};

TEST_F(Homes, ColumnsRowsAndAdding) {
    // The axes run in reverse engine order, each with its priority column, and the slave B has
    // none. Cells used below are therefore 1 for Z, 3 for Y and 5 for X.
    EXPECT_EQ(Headers(model), "Name,Z,P(Z),Y,P(Y),X,P(X)");
    ASSERT_EQ(model.Rows().size(), 1u);
    const CHomeDefinitionModel::Row& h1 = model.Rows()[0];
    EXPECT_EQ(h1[1], "30.000000");
    EXPECT_EQ(h1[2], "1");
    EXPECT_EQ(h1[3], "");
    EXPECT_EQ(h1[5], "10.000000");

    EXPECT_EQ(model.Add(ctx, "H2,H3", 0), "");
    ASSERT_EQ(model.Rows().size(), 3u);
    EXPECT_EQ(model.Rows()[1][0], "H2");
    EXPECT_EQ(model.Rows()[1][5], "10.000000") << "Add/Copy copies the selected row";
    EXPECT_EQ(model.Rows()[2][1], "30.000000");
    EXPECT_EQ(model.Add(ctx, "H1,H9", -1), "H1 Already exist");
    EXPECT_EQ(model.Add(ctx, "H4,H2", -1), "H2 Already exist") << "rows added since opening count too";
    // Names are taken one by one up to the first duplicate: H9 after H1 is not added, but H4
    // before H2 is. Selection -1 gives it blank cells.
    EXPECT_EQ(model.Rows().size(), 4u);
    EXPECT_EQ(model.Rows()[3][1], "");

    model.Rows()[0][2] = "0";
    EXPECT_EQ(model.CheckPriority(0, 2), " Priority must be More than 0");
    EXPECT_EQ(model.Rows()[0][2], "1");
    EXPECT_EQ(model.CheckPriority(0, 1), "");
}

TEST_F(Homes, TestAndResetMoveTheViewOnly) {
    std::vector<std::string> moves;
    auto move = [&](const CString& axis, double value) {
        moves.push_back(std::string(axis.GetString()) + "=" + std::to_string(static_cast<int>(value)));
    };
    // Z is moved before the bad Y cell is met, so the failed test has to move it back to its
    // display value of 3; X is not reached.
    model.Rows()[0][3] = "x"; // Y
    EXPECT_EQ(model.Test(0, move), "x Must be a real number");
    EXPECT_EQ(moves, (std::vector<std::string>{"Z=30", "Z=3"})) << "moved back to the saved value";
    moves.clear();
    model.Rows()[0][3] = "";
    EXPECT_EQ(model.Test(0, move), "");
    // A blank cell moves nothing, so Y is absent here, while ResetAxes below moves all three axes.
    EXPECT_EQ(moves, (std::vector<std::string>{"Z=30", "X=10"}));
    moves.clear();
    model.ResetAxes(move);
    EXPECT_EQ(moves, (std::vector<std::string>{"Z=3", "Y=2", "X=1"}));
    // The engine's home still has both its axes: trying positions writes nothing to it.
    EXPECT_EQ(ZelAPI_POST_GetHomeByName(ctx, "H1")->count, 2);
}

TEST_F(Homes, SaveChecksEveryCellFirst) {
    ASSERT_EQ(model.Add(ctx, "H2", -1), "");
    model.Rows()[1][1] = "5";
    model.Rows()[1][2] = "3";
    // Blanking a value removes that axis from the home when it is saved, which is why the count
    // falls from 2 to 1 below.
    model.Rows()[0][5] = "";   // H1 loses X
    model.Rows()[0][1] = "31"; // and Z changes
    // The fault sits in the last row on purpose: a save that wrote row by row would already have
    // changed H1 before finding it.
    model.Rows()[1][3] = "x";  // a bad cell in the last row
    EXPECT_EQ(model.Save(ctx), "x Must be a real number");
    const ZelHome* h1 = ZelAPI_POST_GetHomeByName(ctx, "H1");
    ASSERT_NE(h1, nullptr);
    EXPECT_EQ(h1->count, 2) << "nothing written";
    EXPECT_EQ(ZelAPI_POST_GetHomeByName(ctx, "H2"), nullptr);

    model.Rows()[1][3] = "7";
    EXPECT_EQ(model.Save(ctx), "");
    // The home is looked up afresh after saving instead of relying on the pointer from before.
    h1 = ZelAPI_POST_GetHomeByName(ctx, "H1");
    ASSERT_EQ(h1->count, 1);
    EXPECT_STREQ(h1->axes[0], "Z");
    EXPECT_DOUBLE_EQ(h1->values[0], 31);
    const ZelHome* h2 = ZelAPI_POST_GetHomeByName(ctx, "H2");
    ASSERT_NE(h2, nullptr);
    EXPECT_EQ(h2->count, 2);

    // A row deleted from the grid deletes its home.
    model.Rows().erase(model.Rows().begin());
    EXPECT_EQ(model.Save(ctx), "");
    EXPECT_EQ(ZelAPI_POST_GetHomeByName(ctx, "H1"), nullptr);
    EXPECT_NE(ZelAPI_POST_GetHomeByName(ctx, "H2"), nullptr);
}

} // namespace
