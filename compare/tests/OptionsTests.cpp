/*
 * Checks the option dialog model and the command line that runs the same comparison without it.
 * The dialog tests set fields on a TamrelOptions object and look at the derived options, colour,
 * viewer command or message box. The command line test runs whole comparisons in a temporary
 * folder and reads the reports back. A recording reporter captures message boxes, and a replaced
 * startProgram counts launches instead of starting anything.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "compare/CompareCommandLine.h"
#include "compare/TamrelOptions.h"
#include "fw/Reporter.h"

namespace tamrel {
namespace {

namespace fs = std::filesystem;

// Each case names the options that must come out false for a pair of project kinds; all the others
// must stay true. This relies on a new dialog having these boxes ticked.
TEST(TamrelOptions, ProjectKindsClearTheOptionsThatDoNotApply) {
    struct {
        bool pp, ce;
        std::vector<bool CompareOptions::*> cleared;
    } cases[] = {
        {false,
         false,
         {&CompareOptions::syntax, &CompareOptions::macroDescription, &CompareOptions::registers,
          &CompareOptions::function, &CompareOptions::mode, &CompareOptions::tables,
          &CompareOptions::tapeFormat, &CompareOptions::component, &CompareOptions::motion,
          &CompareOptions::reference, &CompareOptions::userDialogPost, &CompareOptions::userDialogEmu,
          &CompareOptions::list, &CompareOptions::originData, &CompareOptions::toolData,
          &CompareOptions::grammar, &CompareOptions::aptDef}},
        {false, true, {&CompareOptions::userDialogPost, &CompareOptions::list}},
        {true,
         false,
         {&CompareOptions::userDialogEmu, &CompareOptions::originData, &CompareOptions::toolData,
          &CompareOptions::grammar, &CompareOptions::aptDef}},
        {true, true, {}},
    };
    // Holds 21 options, against 17 cleared when both kinds are off. The post description, history,
    // reports and createMacroText options survive in every case.
    const std::vector<bool CompareOptions::*> all = {
        &CompareOptions::syntax,     &CompareOptions::macroDescription, &CompareOptions::postDescription,
        &CompareOptions::history,    &CompareOptions::registers,        &CompareOptions::function,
        &CompareOptions::mode,       &CompareOptions::tables,           &CompareOptions::tapeFormat,
        &CompareOptions::aptDef,     &CompareOptions::grammar,          &CompareOptions::toolData,
        &CompareOptions::originData, &CompareOptions::component,        &CompareOptions::motion,
        &CompareOptions::reference,  &CompareOptions::userDialogPost,   &CompareOptions::userDialogEmu,
        &CompareOptions::list,       &CompareOptions::reports,          &CompareOptions::createMacroText};
    for (const auto& c : cases) {
        TamrelOptions dlg;
        dlg.SetChecked(IDC_POSTPROCESSOR, c.pp);
        dlg.SetChecked(IDC_CONTROLLER_EMULATOR, c.ce);
        CompareOptions o = dlg.ToCompareOptions();
        for (auto member : all) {
            bool cleared = std::find(c.cleared.begin(), c.cleared.end(), member) != c.cleared.end();
            EXPECT_EQ(o.*member, !cleared) << c.pp << c.ce;
        }
        // The dialog's boxes keep their ticks.
        EXPECT_TRUE(dlg.Checked(IDC_SYNTAX));
    }
}

// 0xFF0000 is a palette colour and moves the index to 3. 0x0A141E (10, 20, 30) is not, so the
// index stays at 3 while the colour text follows the chosen value.
TEST(TamrelOptions, ColourIndexFollowsPaletteColoursOnly) {
    TamrelOptions dlg;
    RunState().colorIndex = 0;
    dlg.ChooseDiffColor(0xFF0000);
    EXPECT_EQ(dlg.colourText, "255,0,0");
    EXPECT_EQ(RunState().colorIndex, 3);
    dlg.ChooseDiffColor(0x0A141E);
    EXPECT_EQ(dlg.colourText, "10,20,30");
    EXPECT_EQ(RunState().colorIndex, 3);
    EXPECT_EQ(DiffColourText(), "#0A141E"); // what the button shows
    // The run state outlives this test, so a chosen colour left here would carry over into later
    // ones.
    RunState().colorIndex = 0;
    RunState().diffColor.reset();
}

// The command is a list of arguments, so blanks and ";" in the name stay within one of them. A
// relative name starting with "-" gets "./" in front, or the viewer would read it as an option; an
// absolute path is passed unchanged.
TEST(TamrelOptions, ReportIsOpenedWithThePathAsOneArgument) {
    TamrelOptions dlg;
    dlg.report = "-my report; rm x.html";
    EXPECT_EQ(dlg.OpenReportCommand(), (std::vector<std::string>{"xdg-open", "./-my report; rm x.html"}));
    dlg.outputFormat = 1;
    dlg.report = "/tmp/a b.txt";
    std::vector<std::string> argv = dlg.OpenReportCommand();
    // For text output the program itself is left open; only the path as last argument is fixed.
    // The size check stops the test before back() could be used on an empty list.
    ASSERT_GE(argv.size(), 2u);
    EXPECT_EQ(argv.back(), "/tmp/a b.txt");
}

TEST(TamrelOptions, CompareRefusedShowsNoCompletedAndOpensNothing) {
    fw::RecordingReporter boxes;
    TamrelOptions dlg;
    int started = 0;
    // The comma expression counts the call and then reports success, so a launch would show up in
    // the count without a program being run.
    dlg.startProgram = [&](const std::vector<std::string>&) { return ++started, true; };
    // The test never creates this path. Equal names alone must give the single message box.
    dlg.lib1 = dlg.lib2 = "/tmp/same.prj";
    EXPECT_FALSE(dlg.Compare());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(std::string(boxes.LastText().GetString()), "The two files to compare are the same file");
    EXPECT_EQ(started, 0);
}

// Code 2 stands for a command line that cannot be used: no report name, an unknown option or an
// unknown format. Code 1 is a comparison that was refused, here the same file twice. Help and
// completed runs give 0. The "/f:text" case shows that the option letter and format may be lower
// case.
TEST(CompareCommandLine, ArgumentsAndExitCodes) {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/zel-compare-cmd-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl, data = fs::path(ZEL_COMPARE_TESTDATA) / "macros";
    const std::string lib1 = (data / "lib1.prj").string(), lib2 = (data / "lib2.prj").string();
    const std::string text = (dir / "r.txt").string(), html = (dir / "r.html").string();
    fw::RecordingReporter boxes;
    struct {
        std::vector<std::string> args;
        int code;
    } cases[] = {
        {{"/?"}, 0},
        {{lib1, lib2}, 2},
        {{lib1, lib2, text, "/X:1"}, 2},
        {{lib1, lib2, text, "/F:PDF"}, 2},
        {{lib1, lib1, text}, 1},
        {{lib1, lib2, text, "/f:text"}, 0},
        {{lib1, lib2, html}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunCompareCommandLine(c.args), c.code) << c.args.size();
    // A report that was not written reads as an empty string, so the searches below fail as
    // ordinary test failures.
    auto read = [](const std::string& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    EXPECT_NE(read(text).find("Macro Existence and Syntax Differences\n===="), std::string::npos);
    EXPECT_NE(read(html).find("<h3>Macro Existence and Syntax Differences</h3>"), std::string::npos);
    fs::remove_all(dir);
}

} // namespace
} // namespace tamrel
