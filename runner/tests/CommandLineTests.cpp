#include "core/CommandLine.h"

#include "fw/Reporter.h"
#include "fw/StringTable.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace runner;

namespace {

// Records the engine calls of a run as text.
struct RecordingEngine : CommandLineEngine {
    std::vector<std::string> calls;
    int result = 1;
    int errors = 0;
    int ErrorsReported() override { return errors; }
    void SetQcStatusFlag(int flag) override { calls.push_back("qc " + std::to_string(flag)); }
    void SetInterFile(const char* file) override { calls.push_back(std::string("inter ") + file); }
    void SetUserInter(const char* file) override { calls.push_back(std::string("user ") + file); }
    void SetCldataInp(int type) override { calls.push_back("type " + std::to_string(type)); }
    int RunPost(const char* p, const char* i, const char* o, const char* l, int type, int view,
                int display) override {
        calls.push_back("post [" + std::string(p) + "][" + i + "][" + o + "][" + l + "] " +
                        std::to_string(type) + " " + std::to_string(view) + " " + std::to_string(display));
        return result;
    }
    int RunRevPost(const char* p, const char* i, const char* o, int type, int view, int display) override {
        calls.push_back("rev [" + std::string(p) + "][" + i + "][" + o + "] " + std::to_string(type) + " " +
                        std::to_string(view) + " " + std::to_string(display));
        return result;
    }
};

struct LineCase {
    const char* text;
    std::vector<std::string> calls; // "usage" stands for the usage text
    int status;
};

const LineCase kLines[] = {
    {"p.prj in.apt out.nc", {"type 4", "post [p.prj][in.apt][out.nc][] 4 2 1"}, kRunSucceeded},
    {"p i o l", {"type 4", "post [p][i][o][l] 4 2 1"}, kRunSucceeded},
    // Quoting: blanks inside quotes stay, a tab inside quotes splits.
    {"\"/my posts/p 1.prj\" \"C:\\cam\\in put.apt\"",
     {"type 4", "post [/my posts/p 1.prj][C:\\cam\\in put.apt][][] 4 2 1"},
     kRunSucceeded},
    {"\"/a\tb.prj\" o", {"type 4", "post [/a][b.prj][o][] 4 2 1"}, kRunSucceeded},
    {"p\"i\"o", {"type 4", "post [p][i][o][] 4 2 1"}, kRunSucceeded},
    // CL-data types, options in both cases.
    {"/c:41 p i", {"type 14", "post [p][i][][] 14 2 1"}, kRunSucceeded},
    {"p /C:7 i", {"type 7", "post [p][i][][] 7 2 1"}, kRunSucceeded},
    {"p i /C:30", {"type 30", "post [p][i][][] 30 2 1"}, kRunSucceeded},
    {"p i /C:123", {"usage"}, kUsageShown},
    {"p i /C:0", {"usage"}, kUsageShown},
    {"p i /c:x", {"usage"}, kUsageShown},
    {"p i /C:", {"usage"}, kUsageShown},
    // Display: only a value beginning with 0 switches it off.
    {"p i /S:1", {"type 4", "post [p][i][][] 4 2 1"}, kRunSucceeded},
    {"p i /s:0", {"type 4", "post [p][i][][] 4 2 0"}, kRunSucceeded},
    {"p i /S:yes", {"type 4", "post [p][i][][] 4 2 1"}, kRunSucceeded},
    // View: any number, read whole; the last occurrence of an option wins.
    {"/V:1 p /v:0 i o /V:4", {"type 4", "post [p][i][o][] 4 4 1"}, kRunSucceeded},
    {"p /V:123", {"type 4", "post [p][][][] 4 123 1"}, kRunSucceeded},
    {"p /V:-1", {"type 4", "post [p][][][] 4 -1 1"}, kRunSucceeded},
    {"p /V:12.7", {"type 4", "post [p][][][] 4 12 1"}, kRunSucceeded},
    {"p /V:x", {"type 4", "post [p][][][] 4 0 1"}, kRunSucceeded},
    {"/C:7 /c:15 p", {"type 15", "post [p][][][] 15 2 1"}, kRunSucceeded},
    // Named files keep their case; the prefix is recognised in any case.
    {"/fi:C:\\x.apt /FP:P.prj /Fo:Out.NC /fL:l.lis",
     {"type 4", "post [P.prj][C:\\x.apt][Out.NC][l.lis] 4 2 1"},
     kRunSucceeded},
    {"/FP:", {"type 4", "post [][][][] 4 2 1"}, kRunSucceeded},
    // Input kind: ISO input runs the controller emulator without handing the type over first.
    {"/I:I ce.prj in.nc out.apt /C:7", {"rev [ce.prj][in.nc][out.apt] 7 2 1"}, kRunSucceeded},
    {"/I:I /i:a p i", {"type 4", "post [p][i][][] 4 2 1"}, kRunSucceeded},
    {"/I:X p", {"type 4", "post [p][][][] 4 2 1"}, kRunSucceeded},
    // Options that act at once.
    {"/@:1 /F:inter.tmp /u:ui.dlg p",
     {"qc 1", "inter inter.tmp", "user ui.dlg", "type 4", "post [p][][][] 4 2 1"},
     kRunSucceeded},
    {"/@:2 /X:1 p", {"type 4", "post [p][][][] 4 2 1"}, kRunSucceeded},
    // Help and wrong lines: nothing runs, calls already made stay made.
    {"/F:a.tmp /?:", {"inter a.tmp", "usage"}, kRunSucceeded},
    {"p /h:x i", {"usage"}, kRunSucceeded},
    {"/?", {"type 4", "post [/?][][][] 4 2 1"}, kRunSucceeded},
    {"a b c d e", {"usage"}, kUsageShown},
    {"a b c d /FL:x", {"usage"}, kUsageShown},
    {"a b c d /V:0", {"type 4", "post [a][b][c][d] 4 0 1"}, kRunSucceeded},
    {"  \t \"\" \n ", {"usage"}, kUsageShown},
    {"", {"usage"}, kUsageShown},
};

// The command line in the test's name, control characters escaped.
void PrintTo(const LineCase& c, std::ostream* os) {
    if (!*c.text) *os << "<empty>";
    for (const char* p = c.text; *p; ++p) {
        if (*p == '\t')
            *os << "\\t";
        else if (*p == '\n')
            *os << "\\n";
        else
            *os << *p;
    }
}

class CommandLines : public testing::TestWithParam<LineCase> {};

TEST_P(CommandLines, EngineCallsAndStatus) {
    const LineCase& c = GetParam();
    fw::RecordingReporter reporter;
    RecordingEngine engine;
    const int status = RunFromCommandLine(c.text, engine);
    std::vector<std::string> calls = engine.calls;
    for (const auto& box : reporter.Boxes()) {
        EXPECT_EQ(box.request.text, CommandLineUsageText());
        EXPECT_EQ(box.request.Icon(), MB_ICONINFORMATION);
        calls.push_back("usage");
    }
    EXPECT_EQ(calls, c.calls) << c.text;
    EXPECT_EQ(status, c.status) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Table, CommandLines, testing::ValuesIn(kLines));

// The program's own arguments: each is one name or option, whatever it holds.
TEST(CommandLineArguments, EachArgumentIsOneNameOrOption) {
    const struct {
        std::vector<CString> arguments;
        std::vector<std::string> calls;
        int status;
    } cases[] = {
        {{"p.prj", "in.apt", "out.nc", "/V:0"},
         {"type 4", "post [p.prj][in.apt][out.nc][] 4 0 1"},
         kRunSucceeded},
        {{"p.prj", "in.apt\tvictim.txt", "/V:0"},
         {"type 4", "post [p.prj][in.apt\tvictim.txt][][] 4 0 1"},
         kRunSucceeded},
        {{"p.prj", "in.apt\nvictim.txt"},
         {"type 4", "post [p.prj][in.apt\nvictim.txt][][] 4 2 1"},
         kRunSucceeded},
        {{"p.prj", "my \"posts\" in.apt", "o u t.nc"},
         {"type 4", "post [p.prj][my \"posts\" in.apt][o u t.nc][] 4 2 1"},
         kRunSucceeded},
        {{"p.prj", "-in.apt", "-o"}, {"type 4", "post [p.prj][-in.apt][-o][] 4 2 1"}, kRunSucceeded},
        {{"/I:I", "ce.prj", "in.nc", "/FO:o ut.apt"}, {"rev [ce.prj][in.nc][o ut.apt] 4 2 1"}, kRunSucceeded},
        {{"p.prj", "", "out.nc"}, {"usage"}, kUsageShown},
        {{""}, {"usage"}, kUsageShown},
        {{}, {"usage"}, kUsageShown},
        {{"a", "b", "c", "d", "e f"}, {"usage"}, kUsageShown},
        {{"/?:", "p"}, {"usage"}, kRunSucceeded},
    };
    for (const auto& c : cases) {
        fw::RecordingReporter reporter;
        RecordingEngine engine;
        const int status = RunFromCommandLineArguments(c.arguments, engine);
        std::vector<std::string> calls = engine.calls;
        for (size_t i = 0; i < reporter.Boxes().size(); ++i)
            calls.push_back("usage");
        std::string shown;
        for (const CString& a : c.arguments)
            shown += "[" + a.str() + "]";
        EXPECT_EQ(calls, c.calls) << shown;
        EXPECT_EQ(status, c.status) << shown;
    }
}

TEST(CommandLine, LongNamesArriveWhole) {
    fw::RecordingReporter reporter;
    RecordingEngine engine;
    const std::string project = "/p/" + std::string(5000, 'x') + ".prj";
    const std::string input = "/FI:/i/" + std::string(3000, 'y');
    const CommandLineJob job = ParseCommandLine((project + " " + input).c_str(), engine);
    EXPECT_EQ(job.project, project.c_str());
    EXPECT_EQ(job.input.str(), input.substr(4));
}

TEST(CommandLine, FailedRunSaysWhyAndFails) {
    fw::RecordingReporter reporter;
    RecordingEngine engine;
    engine.result = 0;
    EXPECT_EQ(RunFromCommandLine("p i o", engine), kRunFailed);
    ASSERT_EQ(reporter.Boxes().size(), 1u);
    EXPECT_EQ(reporter.Boxes()[0].request.Icon(), MB_ICONERROR);
    EXPECT_EQ(reporter.LastText(), "The post-processor run failed.");
    EXPECT_EQ(RunFromCommandLine("/I:I p i o", engine), kRunFailed);
    EXPECT_EQ(reporter.LastText(), "The controller emulation run failed.");
    // A run that went to its end but reported an error fails too; its messages said why.
    engine.result = 1;
    engine.errors = 2;
    EXPECT_EQ(RunFromCommandLine("p i o", engine), kRunFailed);
    EXPECT_EQ(RunFromCommandLine("/I:I p i o", engine), kRunFailed);
    EXPECT_EQ(reporter.Boxes().size(), 2u);
}

TEST(CommandLine, UsageText) {
    const CString text = CommandLineUsageText();
    const std::string s = text.str();
    EXPECT_EQ(s.rfind("Sundrel Input Specifications\n\n"
                      "Sundrel <project file> <input file> <output file> <list file> </options>\n\n"
                      "Options:\n\t/I:A\tInput APT format (def)\n\t/I:I\tInput ISO format\n\n"
                      "\t/V:2\tFull window display (def)\n\t/V:1\tInformation window display\n"
                      "\t/V:0\tNo window display\n\nIf APT input option, specify cldata type:\n"
                      "\t/C:1\tEUCLID\n\t/C:4\tGeneral APT (def)\n\t/C:6\tMachinist\n",
                      0),
              0u);
    EXPECT_NE(s.find("\t/C:13\tIBM360/370\n\t/C:14\tMastercam NCI\n\t/C:15\tCATIA v4/v5/v6\n"),
              std::string::npos);
    const std::string tail = "\t/C:28\tTebisAPT\n\t/C:29\tGeometric\n\n"
                             "File names must be output in following order:\n\t<project> <input> <output>\n\n"
                             "File names must use complete path name.\n\n";
    ASSERT_GE(s.size(), tail.size());
    EXPECT_EQ(s.substr(s.size() - tail.size()), tail);
    EXPECT_EQ(s.find("/C:30"), std::string::npos);
}

} // namespace
