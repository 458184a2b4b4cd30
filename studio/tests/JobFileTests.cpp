// Job files written from a set-up on the sample project and read back into a fresh project, and the
// call-stack callback.
#include "core/JobFile.h"
#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"
#include "core/StudioStrings.h"

#include "StudioTestFolder.h"

#include "fw/Reporter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace quintar;

namespace {

const char* kSample = SAMPLES_DIR "/mill3x.prj";

class TestJobHost : public JobHost {
public:
    CQuintarDoc* ActiveProject() override { return doc.get(); }
    bool OpenProject(const char* path) override {
        doc = std::make_unique<CQuintarDoc>();
        doc->LoadProject(path, path);
        ++opens;
        return true;
    }
    RunPaneModel& Panes() override { return panes; }
    void SetEmulatorMode(int mode) override { emulatorMode = mode; }
    std::vector<CString>* WatchNames() override { return &watch; }
    std::unique_ptr<CQuintarDoc> doc;
    RunPaneModel panes;
    std::vector<CString> watch;
    int opens = 0;
    int emulatorMode = -1;
};

ZelMacro* Macro(CQuintarDoc& doc, const char* name) {
    return ZelAPI_POST_GetMacPntp(ZelAPI_POST_GetStPntm(doc.Context()), name, 0, 0);
}

class JobFile : public testing::Test {
protected:
    JobFile() {
        RegisterStudioStrings();
        Studio() = StudioGlobals();
    }
    ~JobFile() override { SetActiveProjectSource(nullptr); }
    std::string Lines(const std::string& path) { return StudioTestFolder::Read(path); }
    StudioTestFolder folder;
    fw::RecordingReporter boxes;
};

TEST_F(JobFile, SetUpOnTheSampleProjectComesBack) {
    TestJobHost source;
    source.OpenProject(kSample);
    source.panes.inputFile = "part.apt";
    source.panes.outputFile = "part.nc";
    source.panes.listFile = "a=b,c.lst";
    source.panes.createList = true;
    source.panes.testText = "GOTO/1,2,3\r\n\r\nFEDRAT/100\r\n";
    source.watch = {"global.x", "", "Mode.Coolnt"};
    ZelMacro* coolnt = Macro(*source.doc, "COOLNT/*");
    ASSERT_NE(coolnt, nullptr);
    ASSERT_NE(source.SetMacroBreakpoint(*source.doc, coolnt, 5, 2), nullptr);
    ZelLine* conditioned = source.SetMacroBreakpoint(*source.doc, coolnt, 3, 1);
    conditioned->bkCond = ZelAPI_POST_GetCharMalloc(16);
    std::strcpy(conditioned->bkCond, "X=1,Y>2");
    for (int i = 0; i < 300; ++i) source.doc->AddAptBreakLine(1000 + 3 * i);

    const std::string job = folder.Path("setup.job");
    ASSERT_EQ(WriteJobFile(job.c_str(), source), 1);
    const std::string text = Lines(job);
    EXPECT_EQ(text.rfind("*Zelcorp, Inc.\r\nVersion=1\r\nProduct=Quintar\r\nDate=", 0), 0u);
    EXPECT_NE(text.find("\r\nProject=" + std::string(kSample) + "\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nList=1,a=b,c.lst\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nTest=GOTO/1,2,3\r\nTest=FEDRAT/100\r\nDebug="), std::string::npos);
    EXPECT_NE(text.find("\r\nBreakPoint=3,1,1,0,COOLNT/*\r\nBreakCond=X=1,Y>2\r\nBreakPoint=5,2,1,0,COOLNT/*\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("\r\nDebugVar=GLOBAL.X\r\nDebugVar=MODE.COOLNT\r\n"), std::string::npos);
    const size_t breakLines = text.find("BreakLines=300,1000,1003,");
    ASSERT_NE(breakLines, std::string::npos);
    EXPECT_GT(text.find("\r\n", breakLines) - breakLines, 1022u); // one line, longer than a short buffer

    TestJobHost target;
    ASSERT_EQ(ReadJobFile(job.c_str(), target), 1);
    ASSERT_EQ(target.opens, 1);
    EXPECT_EQ(target.panes.inputFile, "part.apt");
    EXPECT_EQ(target.panes.outputFile, "part.nc");
    EXPECT_EQ(target.panes.listFile, "a=b,c.lst");
    EXPECT_TRUE(target.panes.createList);
    EXPECT_EQ(target.panes.testText, "GOTO/1,2,3\r\nFEDRAT/100\r\n");
    EXPECT_EQ(target.watch, (std::vector<CString>{"GLOBAL.X", "MODE.COOLNT"}));
    EXPECT_EQ(target.emulatorMode, 0);
    ZelMacro* back = Macro(*target.doc, "COOLNT/*");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->bkCount, 2);
    EXPECT_EQ(MacroLine(target.doc->Context(), back, 5)->bkKind, 2);
    EXPECT_EQ(MacroLine(target.doc->Context(), back, 5)->bkCond, nullptr);
    ASSERT_NE(MacroLine(target.doc->Context(), back, 3)->bkCond, nullptr);
    EXPECT_STREQ(MacroLine(target.doc->Context(), back, 3)->bkCond, "X=1,Y>2");
    ASSERT_EQ(target.doc->AptBreakLines().size(), 300u);
    EXPECT_EQ(target.doc->AptBreakLines().back(), 1000 + 3 * 299);
}

TEST_F(JobFile, HandWrittenFilesAreReadByTheirKeys) {
    const struct {
        const char* name;
        const char* text;
        int answer;
    } cases[] = {
        // Keys in any case; a head-line breakpoint goes to line 2; a condition after a missing macro is
        // passed over, and does not land on the breakpoint before.
        {"keys", "*Zelcorp, Inc.\r\n project =" SAMPLES_DIR "/mill3x.prj\r\nBREAKPOINT=1,1,1,0,COOLNT/*\r\n"
                 "BreakPoint=3,1,1,0,NOSUCH/*\r\nBreakCond=A=1\r\nbreaklines=2,7,9\r\nTAPEPOST=0\r\n",
         1},
        // No project: the names are kept, the project's lines are passed over.
        {"noproject", "Apt=a.apt\r\nCode=b.nc\r\nAptType=3\r\nBreakLines=1,5\r\nBreakPoint=5,2,1,0,COOLNT/*\r\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string job = folder.Write(std::string(c.name) + ".job", c.text);
        TestJobHost host;
        EXPECT_EQ(ReadJobFile(job.c_str(), host), c.answer);
        if (!c.answer) {
            EXPECT_EQ(host.opens, 0);
            EXPECT_EQ(host.panes.inputFile, "a.apt");
            EXPECT_EQ(host.panes.outputFile, "b.nc");
            continue;
        }
        ZelMacro* coolnt = Macro(*host.doc, "COOLNT/*");
        EXPECT_EQ(coolnt->bkCount, 1);
        EXPECT_EQ(MacroLine(host.doc->Context(), coolnt, 2)->bkKind, 1);
        EXPECT_EQ(MacroLine(host.doc->Context(), coolnt, 2)->bkCond, nullptr);
        EXPECT_EQ(host.doc->AptBreakLines(), (std::vector<int>{7, 9}));
    }
    TestJobHost host;
    EXPECT_EQ(ReadJobFile(folder.Path("missing.job").c_str(), host), 0);
    const std::string bad = folder.Write("bad.job", "Project=" + folder.Path("gone.prj") + "\r\nApt=x\r\n");
    EXPECT_EQ(ReadJobFile(bad.c_str(), host), 0);
    EXPECT_EQ(host.opens, 0);
    EXPECT_EQ(host.panes.inputFile, ""); // nothing after the project is restored
}

TEST_F(JobFile, CallStackGrowsAndShrinksOnTheActiveProject) {
    OnCallStackChange(1, "  NONE/*", "x", nullptr); // no project: nothing
    CQuintarDoc doc;
    SetActiveProjectSource([&] { return &doc; });
    int data = 0;
    OnCallStackChange(1, "   COOLNT/*", "  OUTPUT (A)", &data);
    OnCallStackChange(1, "RAPID/*", "", nullptr);
    ASSERT_NE(doc.CallStack(), nullptr);
    EXPECT_STREQ(doc.CallStack()->macroName, "RAPID/*");
    EXPECT_STREQ(doc.CallStack()->statement, "");
    OnCallStackChange(0, nullptr, nullptr, nullptr);
    EXPECT_STREQ(doc.CallStack()->macroName, "COOLNT/*");
    EXPECT_STREQ(doc.CallStack()->statement, "OUTPUT (A)");
    EXPECT_EQ(doc.CallStack()->data, &data);
    EXPECT_EQ(doc.CallStack()->above, nullptr);
    OnCallStackChange(1, "GOTO/*", "", nullptr); // left for the document to release
    SetActiveProjectSource(nullptr);
}

} // namespace
