// Value texts of every kind, and the Autos, Watch and Call Stack rows at a real break.
#include "DebuggerFixture.h"

#include "core/DebugCommands.h"
#include "debugger/StatementBreakpoints.h"
#include "debugger/VariablePanes.h"

using namespace quintar;

namespace {

using Panes = DebuggerFixture;

TEST_F(Panes, ValueTextOfEveryKind) {
    ZelValue v{};
    // Formats the shared value as the given kind. The output starts as "unchanged" and a zero
    // result is marked with (0), so a kind without a text shows both that it was refused and that
    // the string was left alone.
    const auto text = [&](int kind) {
        v.kind = kind;
        CString out = "unchanged";
        return FormatValueText("X", &v, out) ? std::string(out.GetString())
                                             : std::string("(0) ") + out.GetString();
    };
    // Each number carries its own index, 0.5 for element 0 up to 11.5 for element 11, so the texts
    // below show which elements were read and in what order.
    for (int i = 0; i < 12; ++i)
        v.u.v[i] = i + 0.5;
    EXPECT_EQ(text(ZV_POINT), "0.500000,1.500000,2.500000");
    EXPECT_EQ(text(ZV_VECTOR), "0.500000,1.500000,2.500000");
    EXPECT_EQ(text(ZV_LINE), "0.500000,1.500000,2.500000,3.500000,4.500000,5.500000");
    EXPECT_EQ(text(ZV_CIRCLE), "0.500000,1.500000,2.500000,3.500000,4.500000,5.500000,6.500000");
    EXPECT_EQ(text(ZV_PLANE), "0.500000,1.500000,2.500000,3.500000");
    EXPECT_EQ(text(ZV_QUATERNION), "0.500000,1.500000,2.500000,3.500000");
    EXPECT_EQ(text(ZV_MATRIX).size(), text(ZV_ARC).size());
    EXPECT_EQ(text(ZV_MATRIX).substr(text(ZV_MATRIX).rfind(',') + 1), "11.500000");
    EXPECT_EQ(text(ZV_NONE), "(0) unchanged");
    EXPECT_EQ(text(ZV_UNDEF), "(0) unchanged");
    // The members share their storage, so the numbers written above have to be cleared before the
    // profile is filled.
    v.u.prof = {};
    v.u.prof.points = 3;
    v.u.prof.arcs = 2;
    v.u.prof.plane[3] = 1;
    // The first number is the sum of 3 points and 2 arcs; both counts and the four plane values
    // follow.
    EXPECT_EQ(text(ZV_PROFILE), "5,3,2,0.000000,0.000000,0.000000,1.000000");
    v.u.d = 0.5;
    EXPECT_EQ(text(ZV_REAL), "0.500000");
    v.u.i = 42;
    EXPECT_EQ(text(ZV_INT), "42");
    char word[] = "Mixed Case";
    v.u.s = word;
    EXPECT_EQ(text(ZV_TEXT), "\"Mixed Case\"");
    struct Named {
        const char* name;
    } record{"G01"};
    v.u.p.rec = &record;
    // The text is an address that differs from run to run, so it is compared with itself: emulator
    // mode must append the record's name to the same address.
    const std::string hex = text(ZV_POINTER);
    EXPECT_EQ(hex.find(','), std::string::npos);
    Studio().emulatorMode = 1;
    EXPECT_EQ(text(ZV_POINTER), hex + ",'G01'");
    Studio().emulatorMode = 0;
}

TEST(PaneText, UpperCaseLeavesQuotedLiterals) {
    // Both kinds of quotes protect their contents.
    EXPECT_EQ(UpperOutsideQuotes("state='low' + \"Mid\""), "STATE='low' + \"Mid\"");
    EXPECT_EQ(UpperOutsideQuotes("a.b[1]"), "A.B[1]");
}

// A break on COOLNT's CALL line: STATE and DEPTH are set, HELPER is next.
TEST_F(Panes, RowsAtABreakAndAssignments) {
    RegisterVariablePaneStrings();
    SetStatementBreakpoint(Macro("COOLNT/*"), 4, 1, nullptr, 0);
    AutosModel autos;
    WatchModel watch;
    watch.AddToWatch(Context(), "state");
    watch.AddToWatch(Context(), "nosuch");
    watch.AddToWatch(Context(), "depth * 2");
    int breaks = 0;
    std::vector<CallStackRow> stack;
    DebuggerHooks().breakLoop = [&](const std::function<bool()>&) {
        GlVar ctx = Context();
        // The hook is entered anew at every stop, and the counter tells which stop it is. Each
        // branch ends with the command that leads to the next one.
        if (++breaks == 1) {
            watch.Refresh(ctx);
            // Three expressions are watched, yet there are four rows: the model keeps one more
            // behind them.
            ASSERT_EQ(watch.rows.size(), 4u);
            EXPECT_EQ(watch.rows[0].name, "STATE");
            EXPECT_EQ(watch.rows[0].value, "\"ON\"");
            EXPECT_EQ(watch.rows[1].value, "*** Undefined ***");
            // The row is an expression, evaluated at the break: DEPTH is 2, so it gives 4.
            EXPECT_EQ(watch.rows[2].value, "4");
            EXPECT_EQ(autos.Refresh(ctx), 1);
            ASSERT_EQ(autos.rows.size(), 2u);
            EXPECT_EQ(autos.rows[0].name, "STATE");
            EXPECT_EQ(autos.rows[1].value, "2");
            EXPECT_FALSE(autos.rows[0].nameEditable);
            // A quoted text keeps its case in both panes.
            EXPECT_TRUE(watch.EditValue(ctx, 0, "'low'"));
            EXPECT_EQ(watch.rows[0].value, "\"low\"");
            // The new value is an expression too: 2 + 5 stores 7. The other edit was made in the
            // watch pane, and the refreshed Autos rows show both, so the two panes write to the
            // same variables.
            EXPECT_TRUE(autos.EditValue(ctx, 1, "depth + 5"));
            autos.Refresh(ctx);
            EXPECT_EQ(autos.rows[0].value, "\"low\"");
            EXPECT_EQ(autos.rows[1].value, "7");
            // Text that cannot be evaluated is refused.
            EXPECT_FALSE(autos.EditValue(ctx, 1, "NOSUCH("));
            // The rows are built while COOLNT is the running macro and are checked after the
            // session, when that stop is long past.
            stack = BuildCallStackRows(ctx);
            RunDebugCommand(ID_DEBUG_STEP_IN, ctx);
        } else if (breaks == 2) {
            // A new frame on top: the Autos rows start afresh.
            EXPECT_EQ(Where(), "HELPER/*:LEVEL = CLDATAN.1 + 1");
            autos.Refresh(ctx);
            EXPECT_TRUE(autos.rows.empty());
            RunDebugCommand(ID_DEBUG_STEP_IN, ctx);
        } else {
            autos.Refresh(ctx);
            ASSERT_EQ(autos.rows.size(), 1u);
            EXPECT_EQ(autos.rows[0].name, "LEVEL");
            // HELPER was called with DEPTH, which the edit had made 7, so LEVEL is 7 + 1. With the
            // old value it would be 3, which proves that the edit reached the run.
            EXPECT_EQ(autos.rows[0].value, "8.000000");
            RunDebugCommand(ID_DEBUG_STOP, ctx);
        }
    };
    RunDebugSession();
    EXPECT_EQ(breaks, 3);
    ASSERT_GE(stack.size(), 1u);
    EXPECT_EQ(stack[0].macro, "COOLNT/*");
    EXPECT_EQ(stack[0].statement, "CALL (HELPER/DEPTH)");
    // The names come back in upper case and without the extra last row, which Fill adds again: two
    // names give three rows.
    EXPECT_EQ(watch.CollectNames(), (std::vector<std::string>{"STATE", "NOSUCH", "DEPTH * 2"}));
    watch.Fill({"A", "B"});
    EXPECT_EQ(watch.rows.size(), 3u);
}

} // namespace
