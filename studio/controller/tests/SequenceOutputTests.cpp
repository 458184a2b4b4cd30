// The output sequences editor's model on the sample: a first sequence, typed lines, the option
// cycles and their images, moves, deletions, the words' force flags, and what OK and Cancel leave in
// the project.
#include "SettingsFixture.h"

#include "controller/SequenceOutput.h"

#include <cstring>
#include <deque>

using namespace quintar::controller;

namespace {

// Tests the output sequences editor and the model for the words of one line. The editor works on
// its own sequences until Confirm stores them. Its questions to the user go through two callbacks,
// which the fixture answers from a queue while recording what was asked. A test that expects a
// prompt must therefore queue the answer before the click, in the order of the prompts. Rows show
// each option as an image number that combines the line's own setting with the one inherited from
// its sequence.
class SequenceOutputTest : public SettingsFixture {
protected:
    // Answers the entry dialog from a queue; an empty queue cancels.
    void Answers(CSequenceOutputModel& m) {
        // The callback refers to the fixture's queue and log. It records the kind of prompt and
        // the preset text before it answers, so cancelled prompts are logged too.
        m.prompt = [this](int kind, const std::string& preset, std::string& answer) {
            prompts.push_back(std::to_string(kind) + ":" + preset);
            if (answers.empty()) return false;
            answer = answers.front();
            answers.pop_front();
            return true;
        };
        // Says yes to any question, so deletions go ahead.
        m.ask = [](const std::string&) { return true; };
    }
    // Opens the model with a sequence "A" holding the given lines.
    void WithLines(CSequenceOutputModel& m, std::initializer_list<const char*> lines) {
        ASSERT_TRUE(m.Open());
        Answers(m);
        answers.push_back("A");
        // The last two entries are the commands New and Delete, so size - 2 is always New,
        // whatever sequences come before it.
        m.Select(static_cast<int>(m.Entries().size()) - 2);
        int row = 0;
        for (const char* l : lines)
            m.SetLineText(row++, l);
    }
    // Sets an option directly, for states the test does not reach by clicks. It is meant for a
    // slot that is still null, as the old pointer is simply overwritten; a null text leaves the
    // slot alone.
    static void Put(char*& slot, const char* text) {
        if (!text) return;
        slot = ZelAPI_POST_GetCharMalloc(static_cast<int>(std::strlen(text)) + 1);
        std::strcpy(slot, text);
    }
    static std::string Texts(const CSequenceOutputModel& m) {
        std::string s;
        // The brackets make the empty last row visible as [].
        for (const SequenceRow& r : m.Rows())
            s += "[" + r.text + "]";
        return s;
    }
    std::deque<std::string> answers;
    std::vector<std::string> prompts;
};

TEST_F(SequenceOutputTest, FirstSequenceAndTypedLine) {
    CSequenceOutputModel m;
    ASSERT_TRUE(m.Open());
    EXPECT_EQ(m.Entries(), (std::vector<std::string>{"<New...>", "<Delete ...>"}));
    EXPECT_EQ(m.CurrentEntry(), -1);
    EXPECT_TRUE(m.Rows().empty());
    EXPECT_EQ(m.SequenceImages(), (std::array<int, 3>{4, 7, 11}));
    Answers(m);
    // With no sequence yet, entry 0 is New and entry 1 is Delete.
    m.Select(1); // Delete without a sequence does nothing
    m.Select(0); // New, cancelled
    // A blank name is treated like a cancelled prompt.
    answers.push_back("   ");
    m.Select(0); // New, blank
    EXPECT_EQ(m.Entries().size(), 2u);
    answers.push_back("A");
    m.Select(0);
    EXPECT_EQ(m.Entries(), (std::vector<std::string>{"A", "<New...>", "<Delete ...>"}));
    EXPECT_EQ(m.CurrentEntry(), 0);
    EXPECT_EQ(prompts.front(), "19:");
    ASSERT_EQ(m.Rows().size(), 1u);
    const SequenceRow empty = m.Rows()[0];
    EXPECT_EQ(empty.image, (std::array<int, kSeqColumns>{33, -1, 4, 7, 11, 12, 14, 17, 20, 23, 28, 30}));

    m.SetLineText(0, "G01  X Y");
    ASSERT_EQ(m.Rows().size(), 2u);
    // The text is split into words and put together again with one blank after each, so the double
    // blank disappears and a trailing one is added.
    EXPECT_EQ(Texts(m), "[G01 X Y ][]");
    EXPECT_EQ(m.Rows()[0].image[kSeqWords], 34);
    EXPECT_EQ(m.Line(0)->number, 1);
    EXPECT_EQ(quintar::Studio().projectModified, 0); // nothing changed in the project before OK
}

TEST_F(SequenceOutputTest, OptionCyclesAndImages) {
    struct Case {
        int button;
        const char* seqnoAll;
        const char* forceAll;
        std::vector<int> images; // after each click, the last one back at the start
    };
    const Case cases[] = {
        {1002, nullptr, nullptr, {0, 2, 4}},
        {1002, "ON", nullptr, {0, 2, 1}},
        {1002, "OFF", nullptr, {0, 2, 3}},
        {1003, nullptr, "1", {5, 7, 6}},
        {1003, nullptr, "0", {5, 7, 7}},
        {1006, nullptr, nullptr, {15, 16, 14}},
        {1007, nullptr, nullptr, {18, 19, 17}},
        {1008, nullptr, nullptr, {21, 22, 20}},
        {1009, nullptr, nullptr, {24, 25, 26, 27, 23}},
        {1010, nullptr, nullptr, {29, 28}},
        {1011, nullptr, nullptr, {31, 32, 30}},
    };
    for (const Case& c : cases) {
        // A new model per case; nothing is confirmed, so no sequence carries over to the next
        // case.
        CSequenceOutputModel m;
        WithLines(m, {"G01 X"});
        Put(m.Current()->seqnoAll, c.seqnoAll);
        Put(m.Current()->forceAll, c.forceAll);
        std::vector<int> seen;
        for (size_t i = 0; i < c.images.size(); ++i) {
            m.CellButton(0, c.button);
            seen.push_back(m.Rows()[0].image[static_cast<size_t>(SeqColumnOf(c.button))]);
        }
        EXPECT_EQ(seen, c.images) << c.button;
        m.CellButton(5, c.button); // no such line
    }
    // A text no cycle lists counts as none: the Hook's "ON" shows as unset and goes to "OFF".
    CSequenceOutputModel m;
    WithLines(m, {"X"});
    Put(m.Line(0)->hook, "ON");
    EXPECT_EQ(m.Rows()[0].image[kSeqHook], 28);
    m.CellButton(0, 1010);
    EXPECT_STREQ(m.Line(0)->hook, "OFF");
}

TEST_F(SequenceOutputTest, PromptsAndSequenceButtons) {
    CSequenceOutputModel m;
    WithLines(m, {"X"});
    // The queue is empty here, because WithLines has used up its only answer for the name.
    m.CellButton(0, 1004); // cancelled: nothing
    EXPECT_EQ(m.Rows()[0].image[kSeqCondition], 11);
    // Used in this order: the line's condition, a blank for the sequence's condition, and the
    // line's macro.
    answers = {"GLOBAL.A == \"b'\\\"", "   ", "MY_MACRO/*"};
    m.CellButton(0, 1004);
    EXPECT_EQ(m.Rows()[0].image[kSeqCondition], 8);
    m.ConditionAll();
    EXPECT_EQ(m.Current()->conditionAll, nullptr); // blank answer
    m.CellButton(0, 1005);
    EXPECT_EQ(m.Rows()[0].image[kSeqMacro], 13);
    answers = {"SYSTEM.X > 0", " "};
    m.ConditionAll();
    EXPECT_EQ(m.SequenceImages()[2], 8);
    m.CellButton(0, 1004); // emptied: the sequence's condition shows through
    EXPECT_EQ(m.Line(0)->condition, nullptr);
    // The condition image is 8 for the cell's own condition, 9 for one inherited from the sequence
    // and 11 for none.
    EXPECT_EQ(m.Rows()[0].image[kSeqCondition], 9);
    // The prompt offers the existing condition as its preset, with quotes and backslash unchanged.
    EXPECT_EQ(prompts.back(), "17:GLOBAL.A == \"b'\\\"");

    std::vector<std::array<int, 2>> states; // seqno and force buttons
    for (int i = 0; i < 4; ++i) {
        // The state is noted before the clicks. The number option has a cycle of three (4, 0, 2)
        // and the force option one of two (7, 5), so the fourth round shows 4 with 5.
        states.push_back({m.SequenceImages()[0], m.SequenceImages()[1]});
        m.SeqnoAll();
        m.ForceAll();
    }
    EXPECT_EQ(states, (std::vector<std::array<int, 2>>{{4, 7}, {0, 5}, {2, 7}, {4, 5}}));
}

TEST_F(SequenceOutputTest, MovesAndDeletions) {
    CSequenceOutputModel m;
    WithLines(m, {"A1", "B2", "C3", "D4"});
    // Row 0 cannot go up, so the whole selection stays, row 2 included. The same holds for moving
    // down with the last line selected; the empty row behind it is no place to move to.
    EXPECT_EQ(m.MoveUp({0, 2}), (std::set<int>{0, 2}));
    EXPECT_EQ(m.MoveDown({1, 3}), (std::set<int>{1, 3}));
    EXPECT_EQ(Texts(m), "[A1 ][B2 ][C3 ][D4 ][]");
    // The moves return the new positions, so that the same lines stay selected. Here C3 and D4 go
    // up one place and B2 drops behind them.
    EXPECT_EQ(m.MoveUp({2, 3}), (std::set<int>{1, 2}));
    EXPECT_EQ(Texts(m), "[A1 ][C3 ][D4 ][B2 ][]");
    EXPECT_EQ(m.MoveDown({0, 1}), (std::set<int>{1, 2}));
    EXPECT_EQ(Texts(m), "[D4 ][A1 ][C3 ][B2 ][]");
    // The list's end pointer and the line numbers must follow the new order, not just the
    // displayed rows.
    EXPECT_EQ(m.Current()->last, m.Line(3));
    EXPECT_EQ(m.Line(3)->number, 4);

    m.DeleteRow(4); // the empty row
    m.DeleteRow(3); // the last line
    EXPECT_EQ(Texts(m), "[D4 ][A1 ][C3 ][]");
    EXPECT_EQ(m.Current()->last, m.Line(2));
    m.DeleteRow(0);
    EXPECT_EQ(Texts(m), "[A1 ][C3 ][]");
    // The second line has become the head, so its back link must be cleared and the numbering
    // closed up.
    EXPECT_EQ(m.Line(0)->prev, nullptr);
    EXPECT_EQ(m.Line(1)->number, 2);

    m.Select(static_cast<int>(m.Entries().size()) - 1);
    EXPECT_EQ(m.Current(), nullptr);
    EXPECT_TRUE(m.Rows().empty());
    // These calls run with no current sequence and must return without doing anything.
    m.MoveUp({1});
    m.SetLineText(0, "X");
    m.CellButton(0, 1002);
}

TEST_F(SequenceOutputTest, WordsForceValueAndCondition) {
    CSequenceOutputModel m;
    WithLines(m, {"G01 X Y"});
    m.ForceAll(); // "1"
    // Works on the same sequence and line as m, so later changes made through m show in t without
    // reopening it.
    CSequenceTokensModel t(m.Current(), m.Line(0));
    ASSERT_EQ(t.Rows().size(), 3u);
    for (const TokenRow& r : t.Rows())
        EXPECT_EQ(r.forceImage, 6) << r.name;
    std::vector<int> images;
    for (int i = 0; i < 3; ++i) {
        // The word has a cycle of its own: 5, then 7, then unset, which shows the inherited 6
        // again.
        t.CellButton(1);
        images.push_back(t.Rows()[1].forceImage);
    }
    EXPECT_EQ(images, (std::vector<int>{5, 7, 6}));
    m.CellButton(0, 1003);
    m.CellButton(0, 1003); // the line's own "0" wins over the sequence's "1"
    EXPECT_EQ(t.InheritedForceState(), 2);
    // Column 2 is the value and column 3 the condition. Row 9 does not exist and the edit is
    // ignored.
    t.Edit(1, 2, "12.5");
    t.Edit(1, 3, "GLOBAL.A == 'x'");
    t.Edit(2, 2, "");
    t.Edit(9, 2, "no word");
    EXPECT_EQ(t.Rows()[1].value, "12.5");
    EXPECT_EQ(t.Rows()[1].condition, "GLOBAL.A == 'x'");
    // An emptied value is kept as an empty string, whereas an emptied condition of a line becomes
    // null.
    ASSERT_NE(m.Line(0)->last->value, nullptr);
    EXPECT_STREQ(m.Line(0)->last->value, "");
    // A new text drops the words' values.
    m.SetLineText(0, "G01 X");
    // A new words model is built because the new text replaces the words that t was opened on.
    EXPECT_EQ(CSequenceTokensModel(m.Current(), m.Line(0)).Rows()[1].value, "");
}

TEST_F(SequenceOutputTest, OkStoresCancelLeavesTheFileAsItWas) {
    const std::string cancelled = folder.Path("mill3x.prj");
    {
        CSequenceOutputModel m;
        WithLines(m, {"G01 X Y"});
        m.CellButton(0, 1002);
        m.DeleteRow(0);
        // The entries are A, New and Delete, so index 2 deletes the current sequence.
        m.Select(2); // delete A
    }
    EXPECT_EQ(quintar::Studio().projectModified, 0);
    ASSERT_TRUE(doc.SaveProject(cancelled.c_str()));
    EXPECT_EQ(StudioTestFolder::Read(cancelled), StudioTestFolder::Read(SAMPLES_DIR "/mill3x.prj"));

    // Mixes both quotes and a backslash, and is used as a word's value and as a condition, so both
    // must survive saving.
    const std::string tricky = "T\"1'\\";
    {
        CSequenceOutputModel m;
        int refreshed = 0;
        m.refreshMacroManager = [&] { ++refreshed; };
        WithLines(m, {"G01 X Y", "M30"});
        m.CellButton(1, 1011);
        m.ForceAll();
        // Edit writes straight into the line, so the temporary model needs no confirmation of its
        // own; m.Confirm stores the change.
        CSequenceTokensModel(m.Current(), m.Line(0)).Edit(1, 2, tricky);
        answers.push_back(tricky);
        m.CellButton(0, 1004);
        m.Confirm();
        EXPECT_EQ(refreshed, 1);
    }
    EXPECT_EQ(quintar::Studio().projectModified, 1);
    EXPECT_NE(Lines("SEQUENCE/*").find("SEQUENCE(NAME=\"A\", FORCE_ALL=\"1\")"), std::string::npos)
        << Lines("SEQUENCE/*");
    const std::string path = folder.Path("mill3x.prj");
    ASSERT_TRUE(doc.SaveProject(path.c_str()));
    Load(path.c_str());
    CSequenceOutputModel again;
    ASSERT_TRUE(again.Open());
    EXPECT_EQ(again.Entries().front(), "A");
    EXPECT_EQ(Texts(again), "[G01 X Y ][M30 ][]");
    EXPECT_EQ(again.Rows()[1].image[kSeqReport], 31);
    // Image 6 is the inherited force: the line has no setting of its own, so this shows that
    // FORCE_ALL was read back.
    EXPECT_EQ(again.Rows()[0].image[kSeqForce], 6);
    EXPECT_EQ(SeqText(again.Line(0)->condition), tricky);
    EXPECT_EQ(CSequenceTokensModel(again.Current(), again.Line(0)).Rows()[1].value, tricky);

    // Deleting the only sequence and OK leaves no sequence macro.
    again.ask = [](const std::string&) { return true; };
    again.Select(2);
    again.Confirm();
    EXPECT_EQ(Macro("SEQUENCE/*"), nullptr);
}

} // namespace
