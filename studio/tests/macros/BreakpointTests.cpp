// Statement breakpoints: where a line number lands, toggling, refused lines, the end of a macro,
// one-shot flags, the count, matching by statement text and clearing them all.
#include "MacroFixture.h"

#include "debugger/StatementBreakpoints.h"
#include "macros/GetData.h"
#include "macros/MacroText.h"

using namespace quintar;

namespace {

class Breakpoints : public MacroFixture {
protected:
    Breakpoints() {
        CGetData& get = CGetData::Instance();
        get.kind = kGetMacro;
        get.OnInitDialog();
        get.value = "BRK";
        EXPECT_TRUE(get.OnOkButton(Context()));
        macro = Macro("BRK/*");
        EXPECT_NE(macro, nullptr);
        macro->flags |= ZM_OPEN;
        EXPECT_EQ(
            SaveMacroText(Context(), "BRK/*", "BRK/*\r\n* note\r\n* more\r\nA = 1\r\n\r\nB = 2\r\nRETURN", {})
                .status,
            SaveStatus::Saved);
    }
    ZelMacro* macro = nullptr;
};

TEST_F(Breakpoints, LineNumbersLandWhereTheEditorMeansThem) {
    ASSERT_EQ(Lines(macro),
              (std::vector<std::string>{"BRK/*", "* note", "* more", "A = 1", "", "B = 2", "RETURN"}));
    const struct {
        int line;
        const char* lands; // text of the line that gets the breakpoint, null when refused
    } cases[] = {
        {2, "A = 1"},                              // the first statement after the head and its comments
        {4, "A = 1"},                              // any other number names its line
        {6, "B = 2"}, {7, "RETURN"}, {3, nullptr}, // a comment line
        {5, nullptr},                              // an empty line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        reporter.Clear();
        SetStatementBreakpoint(macro, c.line, 1, nullptr, 0);
        int set = 0;
        for (ZelLine* l = macro->first; l; l = l->next)
            if (l->bkKind == 1) {
                ++set;
                if (c.lands) {
                    EXPECT_STREQ(l->text, c.lands);
                }
            }
        EXPECT_EQ(set, c.lands ? 1 : 0);
        EXPECT_EQ(macro->bkCount, set);
        if (!c.lands) {
            EXPECT_EQ(reporter.LastText(), "Illegal statement for break\n");
        }
        ClearAllStatementBreakpoints();
        EXPECT_EQ(macro->bkCount, 0);
    }
}

TEST_F(Breakpoints, ToggleKindsConditionsAndOneShot) {
    ZelLine* a = LineAt(macro, 4);
    SetStatementBreakpoint(macro, 2, -1, "GLOBAL.X > 1", 1); // toggle sets kind 1
    EXPECT_EQ(a->bkKind, 1);
    EXPECT_STREQ(a->bkCond, "GLOBAL.X > 1");
    EXPECT_EQ(a->bkOneShot, 1);
    SetStatementBreakpoint(macro, 4, 2, "   ", 0); // kind change: blank condition dropped, flag kept
    EXPECT_EQ(a->bkKind, 2);
    EXPECT_EQ(a->bkCond, nullptr);
    EXPECT_EQ(a->bkOneShot, 1);
    SetStatementBreakpoint(macro, 6, 1, nullptr, 0);
    EXPECT_EQ(macro->bkCount, 2);
    SetStatementBreakpoint(macro, 4, -1, nullptr, 0); // toggle clears
    EXPECT_EQ(a->bkKind, 0);
    EXPECT_EQ(a->bkOneShot, 0);
    EXPECT_EQ(macro->bkCount, 1);
    SetStatementBreakpoint(macro, 4, 0, nullptr, 0); // clearing nothing changes nothing
    SetStatementBreakpoint(macro, 4, 7, nullptr, 0); // an unknown kind neither
    EXPECT_EQ(macro->bkCount, 1);
}

TEST_F(Breakpoints, PastTheEndLandsOnReturnWithMessage55) {
    const int before = Context()->run->errors + Context()->run->warnings;
    SetStatementBreakpoint(macro, 40, 1, nullptr, 0);
    EXPECT_EQ(macro->last->bkKind, 1);
    EXPECT_EQ(macro->bkCount, 1);
    EXPECT_EQ(Context()->run->errors + Context()->run->warnings, before + 1);
    SetStatementBreakpoint(macro, 7, 1, nullptr, 0); // the RETURN line itself: no message
    EXPECT_EQ(Context()->run->errors + Context()->run->warnings, before + 1);
}

TEST_F(Breakpoints, ByNameOnEveryMatchingMacroOfTheMode) {
    ZelMacro* coolnt = Macro("COOLNT/*");
    ASSERT_NE(coolnt, nullptr);
    SetMacroBreakpointByName("COOLNT/ON", 2, 1, "1", 0);
    EXPECT_EQ(LineAt(coolnt, 2)->bkKind, 1);
    EXPECT_STREQ(LineAt(coolnt, 2)->bkCond, "1");
    EXPECT_EQ(coolnt->bkCount, 1);

    reporter.Clear();
    SetMacroBreakpointByName("NOSUCH/1", 2, 1, nullptr, 0);
    ASSERT_EQ(reporter.Boxes().size(), 1u);
    EXPECT_NE(std::string(reporter.LastText().GetString()).find("NOSUCH/1"), std::string::npos);
    reporter.Clear();
    SetMacroBreakpointByName("NOSUCH/1", 2, 0, nullptr, 0); // clearing asks nothing
    EXPECT_TRUE(reporter.Boxes().empty());

    SetWorkMacro(Context(), macro); // no text: the work macro
    SetMacroBreakpointByName(nullptr, 6, 1, nullptr, 0);
    EXPECT_EQ(LineAt(macro, 6)->bkKind, 1);

    ClearAllStatementBreakpoints();
    for (ZelMacro* m : {coolnt, macro}) {
        EXPECT_EQ(m->bkCount, 0);
        for (ZelLine* l = m->first; l; l = l->next) {
            EXPECT_EQ(l->bkKind, 0);
            EXPECT_EQ(l->bkCond, nullptr);
        }
    }
}

} // namespace
