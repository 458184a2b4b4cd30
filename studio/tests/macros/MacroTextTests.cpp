// A macro's editor text, saving it back into the engine with its breakpoints, comment and indent.
#include "MacroFixture.h"

#include "debugger/StatementBreakpoints.h"
#include "macros/MacroText.h"

using namespace quintar;

namespace {

class MacroText : public MacroFixture {
protected:
    MacroText() {
        coolnt = Macro("COOLNT/*");
        EXPECT_NE(coolnt, nullptr);
        if (coolnt) coolnt->flags |= ZM_OPEN;
    }
    SaveResult Save(const std::string& text, const std::vector<EditorBreakpoint>& markers = {}) {
        return SaveMacroText(Context(), "COOLNT/*", text, markers);
    }
    ZelMacro* coolnt = nullptr;
};

TEST_F(MacroText, TextRunsFromTheHeadToTheClosingLine) {
    const std::string text = MacroTextOf(coolnt).GetString();
    EXPECT_EQ(text.rfind("COOLNT/*\r\n   CASE (CLDATAM)\r\n", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 8), "\r\nRETURN");
    EXPECT_EQ(SplitEditorText(text).size(), Lines(coolnt).size());
    EXPECT_EQ(JoinEditorText(SplitEditorText("a\nb\r\n\r\nc")), "a\r\nb\r\n\r\nc");
}

TEST_F(MacroText, SavingRebuildsTheLines) {
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        // The head line is the engine's; case kept only on comment lines; empty lines stay.
        {"EDITED/*\r\n* Keep Case\r\nmode.coolnt = 'on'\r\n\r\n   output (newlin)\r\n   return",
         {"COOLNT/*", "* Keep Case", "MODE.COOLNT = 'on'", "", "   OUTPUT (NEWLIN)", "RETURN"}},
        // A RETURN inside an IF is a statement like any other; only the last line closes.
        {"COOLNT/*\r\nIF (A == 1)\r\n   RETURN\r\nENDIF\r\nB = 2\r\nRETURN\r\n\r\n",
         {"COOLNT/*", "IF (A == 1)", "   RETURN", "ENDIF", "B = 2", "RETURN"}},
        // Without a closing statement every line is kept and the closing line stays.
        {"COOLNT/*\r\nA = 1", {"COOLNT/*", "A = 1", "RETURN"}},
        {"COOLNT/*\r\n\tA = 1  \r\nRETURN", {"COOLNT/*", " A = 1", "RETURN"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Save(c.text).status, SaveStatus::Saved);
        EXPECT_EQ(Lines(coolnt), c.lines);
        EXPECT_EQ(Macro("COOLNT/*"), coolnt);
    }
}

TEST_F(MacroText, BreakpointsKeepKindConditionAndOneShotAcrossASave) {
    ASSERT_EQ(Save("COOLNT/*\r\nA = 1\r\nB = 2\r\nC = 3\r\nRETURN").status, SaveStatus::Saved);
    SetStatementBreakpoint(coolnt, 3, 2, "GLOBAL.X > 1", 0); // B: disabled, conditional
    SetStatementBreakpoint(coolnt, 4, 1, nullptr, 1);        // C: one-shot
    SetStatementBreakpoint(coolnt, 5, 1, nullptr, 0);        // the closing line
    ASSERT_EQ(coolnt->bkCount, 3);
    EXPECT_EQ(MacroBreakpointMarkers(coolnt).size(), 3u);

    // A line typed above B moves the markers down a row; a new marker goes on the new line.
    const auto result =
        Save("COOLNT/*\r\nA = 1\r\nNEW = 0\r\nB = 2\r\nC = 3\r\nRETURN", {{2, 0}, {3, 0}, {4, 1}, {5, 1}});
    ASSERT_EQ(result.status, SaveStatus::Saved);
    const struct {
        int line, kind;
        const char* condition;
        int oneShot;
    } expected[] = {{2, 0, nullptr, 0},
                    {3, 1, nullptr, 0},
                    {4, 2, "GLOBAL.X > 1", 0},
                    {5, 1, nullptr, 1},
                    {6, 1, nullptr, 0}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.line);
        ZelLine* l = LineAt(coolnt, e.line);
        EXPECT_EQ(l->bkKind, e.kind);
        EXPECT_STREQ(l->bkCond, e.condition);
        EXPECT_EQ(l->bkOneShot, e.oneShot);
    }
    EXPECT_EQ(coolnt->bkCount, 4);

    // Markers on a comment or an empty line are not kept.
    Save("COOLNT/*\r\n* note\r\n\r\nA = 1\r\nRETURN", {{1, 0}, {2, 0}, {3, 0}});
    EXPECT_EQ(coolnt->bkCount, 1);
    EXPECT_EQ(LineAt(coolnt, 4)->bkKind, 1);

    // Removing all but the closing line's marker leaves a count of 1, not 0.
    Save("COOLNT/*\r\nA = 1\r\nRETURN", {{2, 1}});
    EXPECT_EQ(coolnt->bkCount, 1);
    EXPECT_EQ(coolnt->last->bkKind, 1);
    ClearAllStatementBreakpoints();
    EXPECT_EQ(coolnt->last->bkKind, 0);
}

TEST_F(MacroText, ACompiledMacroIsCheckedAgainAndKeepsItsLines) {
    ASSERT_NE(ZelAPI_POST_DoComp(Context(), coolnt->first), 0);
    ASSERT_NE(coolnt->compiled, nullptr);
    const auto good = Save("COOLNT/*\r\nA = 1\r\nRETURN");
    EXPECT_TRUE(good.compiled);
    EXPECT_TRUE(good.errors.empty());
    const auto bad = Save("COOLNT/*\r\nA = (1\r\nRETURN");
    EXPECT_TRUE(bad.compiled);
    ASSERT_FALSE(bad.errors.empty());
    EXPECT_EQ(Lines(coolnt), (std::vector<std::string>{"COOLNT/*", "A = (1", "RETURN"}));
    EXPECT_EQ(Context()->syntaxErrors, nullptr);
}

TEST_F(MacroText, OnlyAnOpenMacroOfTheModeIsSaved) {
    const auto before = Lines(coolnt);
    coolnt->flags &= ~static_cast<unsigned>(ZM_OPEN);
    EXPECT_EQ(Save("COOLNT/*\r\nRETURN").status, SaveStatus::NotOpen);
    EXPECT_EQ(SaveMacroText(Context(), "NOSUCH/*", "NOSUCH/*\r\nRETURN", {}).status, SaveStatus::NotFound);
    EXPECT_EQ(Lines(coolnt), before);
    EXPECT_FALSE(doc.IsModified());
    coolnt->flags |= ZM_OPEN;
    Save("COOLNT/*\r\nRETURN");
    EXPECT_TRUE(doc.IsModified());
}

TEST(MacroTextEdit, CommentAndUncommentLeaveTheHeadLine) {
    const std::string text = "COOLNT/*\r\nA = 1\r\n*B = 2\r\n  C = 3   \r\nRETURN";
    EXPECT_EQ(CommentRows(text, 0, 3, true), "COOLNT/*\r\n*A = 1\r\n**B = 2\r\n*  C = 3\r\nRETURN");
    EXPECT_EQ(CommentRows(text, 0, 3, false), "COOLNT/*\r\nA = 1\r\nB = 2\r\n  C = 3\r\nRETURN");
    EXPECT_EQ(CommentRows(CommentRows(text, 1, 4, true), 1, 4, false), CommentRows(text, 0, 0, true));
}

class Indent : public MacroFixture {};

TEST_F(Indent, LevelsFollowTheBlockWords) {
    const std::string text = "  COOLNT/*\r\nIF (A)\r\nB = 1\r\n     ELSE\r\nB = 2\r\nENDIF\r\n* note\r\n\r\n"
                             "CASE (CLDATAM)\r\n'ON':  C = 1\r\nD = 2\r\nENDCASE\r\n  RETURN";
    const std::string indented = AutoIndentRows(Context(), text, 0, 0, true);
    EXPECT_EQ(indented,
              "COOLNT/*\r\n   IF (A)\r\n      B = 1\r\n   ELSE\r\n      B = 2\r\n   ENDIF\r\n* note\r\n\r\n"
              "   CASE (CLDATAM)\r\n      'ON':  C = 1\r\n           D = 2\r\n   ENDCASE\r\nRETURN");
    // Unselected rows stay as they were, comments are always trimmed.
    EXPECT_EQ(AutoIndentRows(Context(), "H/*\r\nIF (A)\r\nB = 1\r\n  * c\r\nENDIF", 2, 2, false),
              "H/*\r\nIF (A)\r\n      B = 1\r\n* c\r\nENDIF");
}

} // namespace
