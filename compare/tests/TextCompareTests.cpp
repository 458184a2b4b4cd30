/*
 * Checks how text differences are marked, tabulated and written to files. HighlightPair aligns two
 * lines and wraps each character in a colour tag; WriteTextCompareTable turns a node's merged rows
 * into a table of such lines and, when asked, into one plain file per side. Colour, options and
 * difference flag come from the shared RunState(), so the fixture sets them before each test and
 * resets the colour afterwards. The file tests extend that fixture with a temporary folder and a
 * report context. Tables are read back from the recording printer.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "RecordingReportPrinter.h"
#include "compare/TextCompare.h"

namespace tamrel {
namespace {

using testing::RecordingReportPrinter;
namespace fs = std::filesystem;

// The characters of a marked-up text with their colours: "a:#000000 b:#FF0000".
std::string Colours(const std::string& markup) {
    std::string out;
    const std::string open = "<FONT COLOR=", close = "<FONT/>";
    size_t k = 0;
    while (k < markup.size()) {
        // Tags must follow each other without gaps, so any character outside a colour tag fails
        // the test.
        EXPECT_EQ(markup.compare(k, open.size(), open), 0) << markup.substr(k);
        size_t gt = markup.find('>', k);
        std::string colour = markup.substr(k + open.size(), gt - k - open.size());
        // The whole closing tag is searched for, so a bare "<" as the marked character does not
        // end the span early.
        size_t end = markup.find(close, gt + 1);
        std::string ch = markup.substr(gt + 1, end - gt - 1);
        if (!out.empty()) out += ' ';
        out += (ch == "&nbsp;" ? std::string("_") : ch) + ":" + colour;
        k = end + close.size();
    }
    return out;
}

class TextCompareTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Index 3 is the red #FF0000 that the expected markup uses. An explicit diffColor would
        // take precedence over the index, so it is cleared.
        RunState().colorIndex = 3;
        RunState().diffColor.reset();
        RunState().noDifferences = true;
        RunState().options = CompareOptions{};
    }
    void TearDown() override {
        RunState().colorIndex = 0;
        RunState().diffColor.reset();
    }
    RecordingReportPrinter printer;
};

// Unchanged characters are black and the rest take the difference colour. For "xab" and "abyz" the
// common "ab" is aligned despite its shifted position, leaving x marked on one side and y and z on
// the other. An empty text gives empty markup.
TEST_F(TextCompareTest, HighlightMarksChangedCharacters) {
    struct {
        const char *lib1, *lib2, *marked1, *marked2;
    } cases[] = {
        {"abc", "axc", "a:#000000 b:#FF0000 c:#000000", "a:#000000 x:#FF0000 c:#000000"},
        {"abc", "ab", "a:#000000 b:#000000 c:#FF0000", "a:#000000 b:#000000"},
        // Every character of both texts is shown, also those only the shorter one has.
        {"xab", "abyz", "x:#FF0000 a:#000000 b:#000000", "a:#000000 b:#000000 y:#FF0000 z:#FF0000"},
        {"new line", "", "n:#FF0000 e:#FF0000 w:#FF0000 _:#FF0000 l:#FF0000 i:#FF0000 n:#FF0000 e:#FF0000",
         ""},
        {"", "", "", ""},
        {"a<b", "a&b", "a:#000000 <:#FF0000 b:#000000", "a:#000000 &:#FF0000 b:#000000"},
    };
    for (const auto& c : cases) {
        std::string m1, m2;
        HighlightPair(c.lib1, c.lib2, m1, m2);
        EXPECT_EQ(Colours(m1), c.marked1) << c.lib1 << " / " << c.lib2;
        EXPECT_EQ(Colours(m2), c.marked2) << c.lib1 << " / " << c.lib2;
    }
}

// Index 0 and the out-of-range 21 both fall back to black. In the last case the explicit colour
// wins over index 3.
TEST_F(TextCompareTest, DifferenceColourFollowsTheChoice) {
    struct {
        int index;
        std::optional<uint32_t> rgb;
        const char* colour;
    } cases[] = {{0, std::nullopt, "#000000"},
                 {21, std::nullopt, "#000000"},
                 {18, std::nullopt, "#A6CAF0"},
                 {3, 0x0A141E, "#0A141E"}};
    for (const auto& c : cases) {
        RunState().colorIndex = c.index;
        RunState().diffColor = c.rgb;
        std::string m1, m2;
        HighlightPair("a", "b", m1, m2);
        EXPECT_EQ(Colours(m1), std::string("a:") + c.colour);
    }
}

TEST_F(TextCompareTest, EditDistance) {
    std::string a, b;
    // Three edits: k to s, e to i, and an added g. Against an empty text the distance is the
    // length of the other one.
    EXPECT_EQ(CharEditDistance("kitten", "sitting", a, b), 3);
    EXPECT_EQ(CharEditDistance("abc", "", a, b), 3);
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(CharEditDistance("", "", a, b), 0);
    // Very long texts are marked whole instead of filling a huge matrix.
    std::string longA(5000, 'a'), longB(4000, 'b');
    CharEditDistance(longA, longB, a, b);
    EXPECT_EQ(a.find("#000000"), std::string::npos);
}

// One row of each status, with lines found on both sides or only one. The helper takes the status
// first, though Merged_Line stores it third, and derives the two presence flags from whether a
// text is non-empty.
std::vector<Merged_Line> SampleRows() {
    auto row = [](const char* s, const char* l1, const char* l2) {
        Merged_Line r{l1, l2, s, *l1 != 0, *l2 != 0};
        return r;
    };
    return {row(kRowUnchanged, "HEAD/*", "HEAD/*"),
            row(kRowChanged, "A = 1, 2; 3", "A = 1"),
            row(kRowIgnoreSpaces, "B=2 wide ignored row", "B = 2 wide ignored row"),
            row(kRowNew, "C", ""),
            row(kRowIgnoreComments, "", "* note"),
            row(kRowUnchanged, "RETURN", "RETURN")};
}

TEST_F(TextCompareTest, TableWritesChangedAndNewRowsWithTheirNumbers) {
    for (bool showAll : {false, true}) {
        Compare_Info_Struct node;
        node.title = kTitleMacroText;
        node.objectName = "GOTO/*";
        node.SetProjectType("post");
        node.rows = SampleRows();
        RunState().options.createMacroText = false;
        // The printer keeps the tables of both loop passes, so the check is on growth by one and
        // not on a fixed count.
        size_t before = printer.Tables().size();
        WriteTextCompareTable(node, nullptr, 0, showAll, nullptr);
        ASSERT_EQ(printer.Tables().size(), before + 1);
        const auto& t = printer.Tables().back();
        EXPECT_EQ(t.title, "\"GOTO/*\" [PostProcess] Macro Text Comparison");
        ASSERT_EQ(t.columns.size(), 4u);
        // "B=2 wide ignored row" has 20 characters and its lib2 form 22, both longer than any row
        // that is printed when showAll is false.
        EXPECT_EQ(t.columns[1].width, 20); // the ignored row counts for the width
        EXPECT_EQ(t.columns[2].width, 22);
        EXPECT_TRUE(t.printed);
        std::vector<std::string> numbers, statuses;
        for (const auto& r : t.rows)
            numbers.push_back(r[0]), statuses.push_back(r[3]);
        if (showAll) {
            EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
        } else {
            // Numbers are positions in the merged rows, not a count of printed ones, so the
            // skipped rows leave gaps: 2 and 4.
            EXPECT_EQ(numbers, (std::vector<std::string>{"2", "4"}));
            EXPECT_EQ(statuses, (std::vector<std::string>{"Changed", "New"}));
            // A comma and a semicolon of the project print as they are.
            EXPECT_NE(t.rows[0][1].find("<FONT COLOR=#FF0000>;<FONT/>"), std::string::npos);
            EXPECT_NE(t.rows[0][1].find("<FONT COLOR=#FF0000>,<FONT/>"), std::string::npos);
            EXPECT_EQ(t.rows[1][2], "");
            // Same line count as for other tables: start value 7, two rows at 2 lines each, and 5
            // added on printing, 16 in all.
            EXPECT_EQ(t.pageLines, 7 + 2 * 2 + 5);
        }
    }
}

// Three nodes give only two tables, because a node with an unrecognised title is passed over. The
// history node builds its heading from its two numbers and date, and its text column is 50 wide
// even for one-character lines.
TEST_F(TextCompareTest, TablesOfEveryKindAndEmptyOnes) {
    CompareResultList list;
    // With nothing stored yet, the tail is the list's own end slot.
    EXPECT_EQ(ResultListTail(list), &list.Tail());
    Compare_Info_Struct& history = list.Store({{"x", "y", kRowChanged, true, true}});
    history.title = kTitleHistory;
    history.SetHistoryNumbers(2, 3);
    history.historyDate = "2024-03-01";
    Compare_Info_Struct& skipped = list.Store({{"a", "a", kRowIgnoreSpaces, true, true}});
    skipped.title = kTitleIsoCode;
    list.Store({{"q", "", kRowNew, true, false}}).title = "Something else";
    ASSERT_EQ(list.size(), 3u);
    WriteTextCompareResults(list, nullptr, false, "");
    ASSERT_EQ(printer.Tables().size(), 2u);
    const auto& h = printer.Tables()[0];
    EXPECT_EQ(
        h.title,
        "This Table Compares The History Text: Between The #2 Lib1 History And The #3 Lib2 History From The "
        "Following Date: 2024-03-01");
    EXPECT_EQ(h.columns[1].width, 50);
    // A table whose rows are all skipped is printed all the same, with its heads.
    const auto& iso = printer.Tables()[1];
    EXPECT_EQ(iso.title, "IsoCode Comparison");
    EXPECT_TRUE(iso.printed);
    EXPECT_TRUE(iso.rows.empty());
    EXPECT_FALSE(RunState().noDifferences);
}

// The column follows the longest line up to a limit: 120 characters are held at 105, while the
// one-character side stays at 1.
TEST_F(TextCompareTest, LongTextCapsItsColumn) {
    Compare_Info_Struct node;
    node.title = kTitlePostDescription;
    node.rows = {{std::string(120, 'x'), "y", kRowChanged, true, true}};
    WriteTextCompareTable(node, nullptr, 3, false, nullptr);
    EXPECT_EQ(printer.Tables().back().columns[1].width, 105);
    EXPECT_EQ(printer.Tables().back().columns[2].width, 1);
    EXPECT_EQ(printer.Tables().back().title, "Post Description Comparison");
}

TEST(MacroTextFileName, SafeAndUniqueNames) {
    // The set is shared by all cases, so their order matters: "ABCDxy" also shortens to ABCD and
    // gets "_2" because "ABCDEF" took that name first. Side and project kind are part of the name
    // and cause no clash.
    std::set<std::string> used;
    struct {
        const char* head;
        int side;
        const char* type;
        const char* name;
    } cases[] = {
        {"ABCDEF", 0, "PostProcess", "ABCD_lib1.post.txt"},
        {"ABCDEF", 1, "PostProcess", "ABCD_lib2.post.txt"},
        {"ABCDEF", 0, "Controller Emulation", "ABCD_lib1.ce.txt"},
        {"ABCDxy", 0, "PostProcess", "ABCD_2_lib1.post.txt"},
        {"ABCDxy", 1, "PostProcess", "ABCD_2_lib2.post.txt"},
        {"../../etc/passwd/*", 0, "PostProcess", "___.._etc_passwd_lib1.post.txt"},
        {"A\\B/*", 0, "PostProcess", "A_B_lib1.post.txt"},
        {"X", 0, "PostProcess", "X_lib1.post.txt"},
        {"", 0, "PostProcess", "macro_lib1.post.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MacroTextFileName(c.head, c.side, c.type, used), c.name) << c.head;
}

// Adds a temporary folder and a report context to the text fixture. The base SetUp runs first and
// the base TearDown last, so the colour settings cover the whole test.
class MacroTextFiles : public TextCompareTest {
protected:
    void SetUp() override {
        TextCompareTest::SetUp();
        char tmpl[] = "/tmp/zel-compare-macrotext-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        folder = tmpl;
        report = ZelAPI_CreatGlobalVar();
        RunState().report = report;
    }
    void TearDown() override {
        // The run state must let go of the context before it is deleted, or it would be left with
        // a dangling pointer.
        RunState().report = nullptr;
        ZelAPI_DeleteGlobalVar(report);
        fs::remove_all(folder);
        TextCompareTest::TearDown();
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string folder;
    GlVar report = nullptr;
};

// Three calls in turn: option off, option on with an empty folder name, and option on with a real
// folder. Only the last may create files, and the folder must still be empty after the first two.
TEST_F(MacroTextFiles, BothSidesWrittenOnlyWhenAsked) {
    Compare_Info_Struct node;
    node.title = kTitleMacroText;
    node.objectName = "GOTO/*";
    node.SetProjectType("post");
    node.rows = SampleRows();
    RunState().options.createMacroText = false;
    WriteTextCompareTable(node, nullptr, 0, false, &folder);
    EXPECT_TRUE(fs::is_empty(folder));
    RunState().options.createMacroText = true;
    const std::string empty;
    WriteTextCompareTable(node, nullptr, 0, false, &empty);
    EXPECT_TRUE(fs::is_empty(folder));
    WriteTextCompareTable(node, nullptr, 0, false, &folder);
    // The files hold every line present on their side, including ignored ones and those left out
    // of the table because showAll is false. "C" appears only for lib1 and "* note" only for lib2.
    EXPECT_EQ(Read(fs::path(folder) / "GOTO_lib1.post.txt"),
              "HEAD/*\nA = 1, 2; 3\nB=2 wide ignored row\nC\nRETURN\n");
    EXPECT_EQ(Read(fs::path(folder) / "GOTO_lib2.post.txt"),
              "HEAD/*\nA = 1\nB = 2 wide ignored row\n* note\nRETURN\n");
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(folder))
        (void)e, ++files;
    EXPECT_EQ(files, 2u); // no temporary file left behind
}

// The writer reports failure through its return value and does not create the missing folder, so
// the parent stays empty.
TEST_F(MacroTextFiles, MissingFolderIsSkippedQuietly) {
    std::vector<Merged_Line> rows = SampleRows();
    EXPECT_FALSE(WriteMacroTextFile(folder + "/missing/x.txt", rows, 0));
    EXPECT_TRUE(fs::is_empty(folder));
}

} // namespace
} // namespace tamrel
