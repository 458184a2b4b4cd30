// Search across macros with its history, syntax lines and their command forms, macro descriptions.
#include "MacroFixture.h"

#include "macros/MacroText.h"
#include "macros/MacroTools.h"

using namespace quintar;

namespace {

class Tools : public MacroFixture {
protected:
    // Saving is refused for a macro that is not open, so the flag comes first. The saved text
    // fixes the line numbers the searches expect: 1 is the head line, 3 the comment, 5 the closing
    // RETURN.
    Tools() {
        coolnt = Macro("COOLNT/*");
        coolnt->flags |= ZM_OPEN;
        SaveMacroText(Context(), "COOLNT/*", "COOLNT/*\r\nXA = X\r\n* goto there\r\nGOTO/1,2,3\r\nRETURN",
                      {});
    }
    ZelMacro* coolnt = nullptr;
};

TEST_F(Tools, SearchWordsCaseAndTheHeadLine) {
    // Lines count from 1 and starts from 0. In "XA = X" the letter stands at 0 and 5, but the
    // first one is part of the word XA, so a whole-word search reports only 5. A pattern of blanks
    // finds nothing.
    const struct {
        const char* pattern;
        bool matchCase, whole;
        std::vector<std::pair<int, int>> hits; // (line, start) in COOLNT/*
    } cases[] = {
        {"X", false, true, {{2, 5}}}, // only the second X of "XA = X"
        {"X", false, false, {{2, 0}, {2, 5}}},
        {"goto", false, false, {{3, 2}, {4, 0}}}, // upper-cased on both sides
        {"goto", true, false, {{3, 2}}},          // the comment keeps its case
        {"COOLNT", false, false, {}},             // the head line is never a hit
        {"RETURN", false, true, {{5, 0}}},        // the closing line can be
        {"   ", false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        std::vector<std::pair<int, int>> got;
        for (const MacroSearchHit& h : SearchMacros(Context(), c.pattern, c.matchCase, c.whole, coolnt)) {
            EXPECT_EQ(h.command, "COOLNT/*");
            EXPECT_EQ(h.end - h.start, static_cast<int>(std::string(c.pattern).size()));
            got.emplace_back(h.line, h.start);
        }
        EXPECT_EQ(got, c.hits);
    }
    // Over every macro of the mode: GOTO/* holds further GOTOs, other macros none of "XA = X".
    const auto all = SearchMacros(Context(), "XA = X", false, false, nullptr);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].macro, coolnt);

    SearchHistory& history = SearchHistory::Instance();
    // The history is one shared object that keeps its entries between tests, so it is emptied
    // first.
    history.Clear();
    // Trailing blanks are cut and a repeated entry moves to the front instead of being listed
    // twice, which leaves C, A, B.
    for (const char* t : {"A", "B  ", "A", "C"})
        history.Add(t);
    EXPECT_EQ(history.Entries(), (std::vector<std::string>{"C", "A", "B"}));
    // Only the ten newest entries stay, here 19 down to 10.
    for (int i = 0; i < 20; ++i)
        history.Add(std::to_string(i));
    EXPECT_EQ(history.Entries().size(), 10u);
    EXPECT_EQ(history.Entries().front(), "19");
}

TEST(SyntaxForms, FixedAndOptionalForms) {
    // The first form leaves out all groups, and each group then gives one form in its own place,
    // so RPM still follows CLW. SPINDL/[CLW],[CCLW] has nothing outside its groups and therefore
    // no form without them. Complete forms end in a blank; a bare command ends in its slash.
    const struct {
        const char* line;
        std::vector<std::string> forms;
    } cases[] = {
        {"LOADTL/n,[ADJUST,n],[LENGTH,n]", {"LOADTL/n ", "LOADTL/n,ADJUST,n ", "LOADTL/n,LENGTH,n "}},
        {"COOLNT", {"COOLNT/"}},
        {"COOLNT/", {"COOLNT/"}},
        {"COOLNT/ON", {"COOLNT/ON "}},
        {"SPINDL/[CLW],[CCLW]", {"SPINDL/CLW ", "SPINDL/CCLW "}},
        {"SPINDL/n,[CLW],RPM", {"SPINDL/n,RPM ", "SPINDL/n,CLW,RPM "}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SyntaxForms(c.line), c.forms) << c.line;
}

TEST_F(Tools, SyntaxLinesReplaceTheOldOnesAndSetTheFlag) {
    // Empty lines are dropped and the rest is upper-cased; the last argument decides the check
    // flag.
    ApplySyntaxText(Context(), coolnt, "coolnt/on\r\n\r\nCOOLNT/OFF,[FLOOD]\r\n", true);
    EXPECT_EQ(SyntaxTextOf(coolnt), "COOLNT/ON\r\nCOOLNT/OFF,[FLOOD]\r\n");
    EXPECT_TRUE(coolnt->flags & ZM_SYNTAX);
    EXPECT_NE(coolnt->syntaxForm, nullptr);
    EXPECT_TRUE(doc.IsModified());
    ApplySyntaxText(Context(), coolnt, "", false);
    EXPECT_EQ(SyntaxTextOf(coolnt), "");
    EXPECT_FALSE(coolnt->flags & ZM_SYNTAX);
}

TEST_F(Tools, DescriptionsByHeadLine) {
    EXPECT_EQ(DescriptionTextOf(Context(), coolnt), "coolant on and off");
    // Line breaks around the text are trimmed, while the empty line inside it stays.
    ApplyDescription(Context(), coolnt, "\r\nFirst\r\n\r\nSecond\r\n");
    EXPECT_EQ(DescriptionTextOf(Context(), coolnt), "First\r\n\r\nSecond");
    ZelMacro* goTo = Macro("GOTO/*");
    ASSERT_EQ(DescriptionTextOf(Context(), goTo), "");
    doc.SetModifiedFlag(false);
    ApplyDescription(Context(), goTo, ""); // nothing to store: no entry made
    EXPECT_FALSE(doc.IsModified());
    ApplyDescription(Context(), goTo, "moves");
    EXPECT_EQ(DescriptionTextOf(Context(), goTo), "moves");
    EXPECT_EQ(DescriptionTextOf(Context(), coolnt), "First\r\n\r\nSecond");
}

} // namespace
