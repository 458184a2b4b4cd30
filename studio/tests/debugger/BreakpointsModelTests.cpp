// The Breakpoints dialog's rows: listing, the cell rules and writing back.
#include "DebuggerFixture.h"

#include "debugger/BreakpointsModel.h"
#include "debugger/StatementBreakpoints.h"

using namespace quintar;

namespace {

// Gives each test a filled model with one watch, one active breakpoint, one disabled conditional
// breakpoint, one one-shot and one breakpoint on a head line. The tests count on this mix. Fill
// leaves five rows: the watch at index 0, three breakpoints, and an empty entry row at index 4.
class BreakpointRows : public DebuggerFixture {
protected:
    BreakpointRows() {
        SetStatementBreakpoint(Macro("COOLNT/*"), 2, 1, nullptr, 0);
        SetStatementBreakpoint(Macro("HELPER/*"), 3, 2, "LEVEL > 1", 0);
        SetStatementBreakpoint(Macro("COOLNT/*"), 5, 1, nullptr, 1); // Run to cursor target
        SetStatementBreakpoint(Macro("GOTO/*"), 1, 1, nullptr, 0);   // the head line
        ZelAPI_POST_SetWatchListPost(Context(), ZelAPI_POST_AddToList(nullptr, "GLOBAL.HELPED"));
        model.CollectTargets(Context());
        model.Fill(Context());
    }
    // Flattens a row to mark, target, line and condition with one blank between the parts. An
    // empty part keeps its blank, so a watch without a line shows two blanks and the empty entry
    // row reads as a dash and three blanks.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const BreakpointRow& r : model.rows)
            out.push_back(std::string(r.active ? "x " : "- ") + r.breakAt + " " + r.line + " " + r.condition);
        return out;
    }
    BreakpointsModel model;
};

TEST_F(BreakpointRows, ListsWatchesAndBreakpointsButNotOneShots) {
    ASSERT_GE(model.targets.size(), 3u);
    EXPECT_EQ(model.targets[0], "");
    EXPECT_EQ(model.targets[1], "Watch");
    EXPECT_NE(std::find(model.targets.begin(), model.targets.end(), "HELPER/*"), model.targets.end());
    const std::vector<std::string> rows = Texts();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], "x Watch  GLOBAL.HELPED");
    EXPECT_EQ(rows[4], "-   ");
    // Project order of the macros: each listed breakpoint once, the head line as line 2.
    EXPECT_NE(std::find(rows.begin(), rows.end(), "x COOLNT/* 2 "), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "- HELPER/* 3 LEVEL > 1"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "x GOTO/* 2 "), rows.end());
}

// The same row is changed three times, and line is set to 7 before each change so that a value
// left alone would show up.
TEST_F(BreakpointRows, CellRules) {
    const size_t last = model.rows.size() - 1;
    const struct {
        const char* breakAt;
        bool active;
        const char* line;
    } cases[] = {{"HELPER/*", true, "2"}, {"watch", true, ""}, {"", false, ""}};
    for (const auto& c : cases) {
        model.rows[last].breakAt = c.breakAt;
        model.rows[last].line = "7";
        model.CellChanged(last, 1);
        EXPECT_EQ(model.rows[last].active, c.active) << c.breakAt;
        EXPECT_EQ(model.rows[last].line, c.line) << c.breakAt;
    }
    // After the first change the row at index last is no longer the final one, so the next two
    // changes add nothing: five rows become six.
    EXPECT_EQ(model.rows.size(), last + 2) << "one entry row added by the first change of the last row";
}

TEST_F(BreakpointRows, SaveWritesBackKeepsOneShotsAndReportsLostRows) {
    // Inactive and with a stray line number, yet its expression must still reach the watch list.
    BreakpointRow watch{false, "Watch", "9", "DEPTH * 2"};
    BreakpointRow unmatched{false, "NOSUCH/*", "2", ""};
    // Inserted ahead of the entry row, which stays last. The new rows take indexes 4 and 5.
    model.rows.insert(model.rows.end() - 1, {watch, unmatched});
    const std::vector<int> lost = model.Save(Context());
    EXPECT_EQ(lost, (std::vector<int>{6}));

    ZelMacro* coolnt = Macro("COOLNT/*");
    EXPECT_EQ(LineAt(coolnt, 2)->bkKind, 1);
    EXPECT_EQ(LineAt(coolnt, 5)->bkKind, 1) << "the Run to cursor target stays";
    EXPECT_EQ(LineAt(coolnt, 5)->bkOneShot, 1);
    EXPECT_EQ(coolnt->bkCount, 2);
    ZelLine* helper = LineAt(Macro("HELPER/*"), 3);
    EXPECT_EQ(helper->bkKind, 2);
    EXPECT_STREQ(helper->bkCond, "LEVEL > 1");
    ZelMacro* go = Macro("GOTO/*");
    EXPECT_EQ(LineAt(go, 1)->bkKind, 0);
    EXPECT_EQ(LineAt(go, 2)->bkKind, 1) << "line 1 is written back as line 2";

    int count = 0;
    ZelStrNode* first = nullptr;
    ZelAPI_POST_cnttlist(&count, &first, ZelAPI_POST_GetWatchListPost(Context()));
    std::vector<std::string> watches;
    // Stops at the end of the chain or after the reported count, whichever comes first.
    for (ZelStrNode* n = first; n && count-- > 0; n = n->next)
        watches.push_back(n->text);
    EXPECT_EQ(watches, (std::vector<std::string>{"GLOBAL.HELPED", "DEPTH * 2"}));
}

} // namespace
