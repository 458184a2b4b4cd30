/*
 * Drives the macro comparison over two loaded projects and checks what it leaves behind: rows in
 * an existence table and nodes in a result list. The fixture loads both projects into the shared
 * RunState() before a test body runs, and a test may then change options or reload a side before
 * it calls CompareMacros. The recording printer captures the tables, while the text and syntax
 * differences arrive through the list that Args() points to. The last test skips project loading
 * for its inputs and feeds CompareMacroSyntax with macros built in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include <fstream>

#include "RecordingReportPrinter.h"
#include "compare/MacroCompare.h"

namespace tamrel {
namespace {

using testing::RecordingReportPrinter;
using Row = std::vector<std::string>;
namespace fs = std::filesystem;

class MacroCompareTest : public ::testing::Test {
protected:
    void SetUp() override {
        // RunState() is shared by the tests in the process, so options and the difference flag are
        // set back here before each one.
        RunState().options = CompareOptions{};
        RunState().noDifferences = true;
        Load(RunState().lib1, "lib1.prj");
        Load(RunState().lib2, "lib2.prj");
    }
    // The ASSERT leaves only this helper, so lib2 is still tried after lib1 fails. GoogleTest then
    // skips the test body because SetUp recorded a fatal failure.
    static void Load(GlVar ctx, const std::string& name) {
        ASSERT_TRUE(ZelAPI_LoadProject((fs::path(ZEL_COMPARE_TESTDATA) / "macros" / name).c_str(), ctx))
            << name;
    }
    // Every call points at the same results member, so nodes from a second CompareMacros in one
    // test are added to those of the first.
    CategoryArgs Args() {
        CategoryArgs a;
        a.ignoreComments = a.ignoreSpaces = true;
        a.results = &results;
        a.format = OutputFormat::Text;
        return a;
    }
    // Returns the rows of the first table with this title. An empty result means either no such
    // table or one without rows, and a later table of the same title is not seen.
    std::vector<Row> ExistenceRows() const {
        for (const auto& t : printer.Tables())
            if (t.title == kMacroExistenceTitle) return t.rows;
        return {};
    }
    // "title|object|type" per result node after the empty head.
    std::vector<std::string> Nodes() const {
        std::vector<std::string> out;
        for (size_t k = 0; k < results.size(); ++k)
            if (!results[k].rows.empty())
                out.push_back(results[k].title + "|" + results[k].objectName + "|" + results[k].projectType);
        return out;
    }

    CompareContexts contexts;
    RecordingReportPrinter printer;
    CompareResultList results;
};

// After head and project kind, the cells form three lib1/lib2 pairs: macro present, syntax setting
// on, syntax text present. A pair with nothing to report shows "-", as for SPINDL/ON,CLW.
TEST_F(MacroCompareTest, ExistenceRowsAndTextResults) {
    CompareMacros(Args());
    EXPECT_EQ(ExistenceRows(), (std::vector<Row>{
                                   {"ONLY1/*", "Post", "yes", "no", "yes", "no", "yes", "no"},
                                   {"SPINDL/ON,CLW", "Post", "yes", "no", "-", "-", "-", "-"},
                                   {"ONLY2/*", "Post", "no", "yes", "-", "-", "-", "-"},
                               }));
    EXPECT_EQ(Nodes(), (std::vector<std::string>{
                           "Macro Text|GOTO/*|PostProcess",
                           "Macro Text|COOLNT/*|PostProcess", // the change after an early RETURN counts
                           "Macro Syntax|CYCLE/*|PostProcess",
                           "Macro Text|G01/*|Controller Emulation",
                       }));
    ASSERT_EQ(printer.Printed().size(), 1u);
    EXPECT_EQ(printer.Printed()[0].columns.size(), 8u);
    EXPECT_FALSE(RunState().noDifferences);
}

TEST_F(MacroCompareTest, PassesFollowTheProjectKindOptions) {
    RunState().options.postprocessor = false;
    RunState().options.syntax = false;
    CompareMacros(Args());
    EXPECT_TRUE(ExistenceRows().empty());
    EXPECT_EQ(Nodes(), std::vector<std::string>{"Macro Text|G01/*|Controller Emulation"});
    EXPECT_TRUE(printer.Printed().empty());
}

TEST_F(MacroCompareTest, AProjectWithoutMacrosListsTheOthers) {
    const fs::path empty = fs::temp_directory_path() / ("zel-compare-empty-" + std::to_string(getpid()) + ".prj");
    { std::ofstream(empty) << "#ZELPROJECT 1.0\n\n[project]\nkind = post\nname = \"empty\"\n"; }
    // Loading into lib2 again replaces the project from SetUp. All macros of lib1 then lack a
    // partner, which gives seven existence rows, post macros first, and no text nodes.
    ASSERT_TRUE(ZelAPI_LoadProject(empty.c_str(), RunState().lib2));
    fs::remove(empty);
    CompareMacros(Args());
    std::vector<Row> rows = ExistenceRows();
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0], (Row{"INIT/*", "Post", "yes", "no", "-", "-", "-", "-"}));
    EXPECT_EQ(rows[6], (Row{"G01/*", "CE", "yes", "no", "-", "-", "-", "-"}));
    EXPECT_EQ(Nodes().size(), 0u);
}

// Loads a project given as text into a context.
void LoadText(GlVar ctx, const std::string& text) {
    const fs::path p = fs::temp_directory_path() / ("zel-compare-" + std::to_string(getpid()) + ".prj");
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and closed before the load reads it.
    std::ofstream(p) << "#ZELPROJECT 1.0\n\n[project]\nkind = post\nname = \"t\"\n\n" << text;
    ASSERT_TRUE(ZelAPI_LoadProject(p.c_str(), ctx));
    fs::remove(p);
}

// Builds one macro section whose listing repeats the head as its first line and ends with RETURN.
// Each listing line carries a leading "|", and ">>" closes the block.
std::string MacroText(const char* head, unsigned flags, const char* body) {
    return std::string("[macro \"") + head + "\"]\nflags = " + std::to_string(flags) + "\nlines <<\n|" +
           head + "\n|" + body + "\n|RETURN\n>>\n\n";
}

TEST_F(MacroCompareTest, TheEmulationPassSkipsPostMacrosFromTheStart) {
    LoadText(RunState().lib1, MacroText("A/*", 1, "X = 1") + MacroText("G/*", 2, "Y = 1"));
    LoadText(RunState().lib2, MacroText("A/*", 1, "X = 2") + MacroText("G/*", 2, "Y = 1"));
    RunState().options.postprocessor = false;
    CompareMacros(Args());
    EXPECT_TRUE(Nodes().empty());
    EXPECT_TRUE(ExistenceRows().empty());
    RunState().options.postprocessor = true;
    CompareMacros(Args());
    EXPECT_EQ(Nodes(), std::vector<std::string>{"Macro Text|A/*|PostProcess"});
}

// Two macros built by hand: head, flags, syntax text.
struct Macro {
    ZelMacro m{};
    ZelLine head{};
    ZelStrNode syntax{};
    char headText[32] = {};
    char syntaxText[32] = {};
    Macro(const char* h, unsigned flags, const char* syn) {
        std::snprintf(headText, sizeof headText, "%s", h);
        head.text = headText;
        m.first = &head;
        m.flags = flags;
        // With a null text m.syntaxText stays null, which is how a macro without syntax text is
        // represented.
        if (syn) {
            std::snprintf(syntaxText, sizeof syntaxText, "%s", syn);
            syntax.text = syntaxText;
            m.syntaxText = &syntax;
        }
    }
};

// Bit 0x40 is the syntax setting, so 0x41 against 0x01 fills the setting pair with yes/no. A text
// on one side only fills the last pair. When both sides have the setting but the texts differ, the
// result is a node and no row.
TEST_F(MacroCompareTest, SyntaxSettingsAndTexts) {
    struct {
        unsigned flags1, flags2;
        const char *syn1, *syn2;
        Row row; // empty: none
        bool node;
    } cases[] = {
        {0x41, 0x01, "A/#", "A/#", {"M/*", "Post", "yes", "yes", "yes", "no", "-", "-"}, false},
        {0x02, 0x42, nullptr, nullptr, {"M/*", "CE", "yes", "yes", "no", "yes", "-", "-"}, false},
        {0x01, 0x01, "A/#", nullptr, {"M/*", "Post", "yes", "yes", "-", "-", "yes", "no"}, false},
        {0x41, 0x01, nullptr, "A/#", {"M/*", "Post", "yes", "yes", "yes", "no", "no", "yes"}, false},
        {0x41, 0x41, "A/#", "A/#,#", {}, true},
        {0x41, 0x41, "A/#", "A/#", {}, false},
    };
    for (const auto& c : cases) {
        Macro m1("M/*", c.flags1, c.syn1), m2("M/*", c.flags2, c.syn2);
        ReportTable table(kMacroExistenceTitle);
        // A row binds no more cells than the table has columns, so all eight must exist before the
        // comparison writes.
        for (int k = 0; k < 8; ++k)
            table.AddColumn("c");
        CompareResultList list;
        Compare_Info_Struct* node = CompareMacroSyntax(&m1.m, &m2.m, true, true, list, table);
        EXPECT_EQ(node != nullptr, c.node);
        const auto& rows = printer.Tables().back().rows;
        if (c.row.empty()) {
            EXPECT_TRUE(rows.empty());
        } else {
            EXPECT_EQ(rows, std::vector<Row>{c.row});
        }
    }
}

} // namespace
} // namespace tamrel
