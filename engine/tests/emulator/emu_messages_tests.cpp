// Messages during reverse posts (counting, pprint, stop, debug, the run's position, the summary),
// the runner's message box, and the run guard of reverse posts.
#include <functional>
#include <string>
#include <vector>

#include "emu_fixture.h"

namespace {

using emutest::CeMacro;
using emutest::CeProject;
using emutest::EmuFixture;
using emutest::ReadFile;

const std::string kSamplePost = std::string(ZEL_TESTDATA_DIR) + "/../../samples/post/mill3x_post.prj";
const std::string kSampleCl = std::string(ZEL_TESTDATA_DIR) + "/../../samples/post/pocket.apt";

std::function<void(const std::string&)> g_onJournal;
void Journal(const char* text) {
    if (g_onJournal) g_onJournal(text);
}

std::vector<std::string>& Boxes() {
    static std::vector<std::string> b;
    return b;
}
int Box(const char* text, const char*, int, int) {
    Boxes().push_back(text ? text : "");
    return 1;
}

// Every block raises message 1002 from the block macro; the built-in emulation goes on after it.
std::string RaisingProject() {
    return CeProject(CeMacro({"BLOCK/*", "   CEERROR (1002, 'T1')", "   SYSTEM.CE_DEFAULT = 1", "RETURN"}));
}

class EmuMessages : public EmuFixture {
protected:
    void TearDown() override {
        g_onJournal = nullptr;
        ZelAPI_LoadMessageBoxCallback(nullptr);
        EmuFixture::TearDown();
    }
    // The emulator run of nc by the loaded project; the APT written.
    std::string Run(const std::string& nc, int& result) {
        ZelAPI_POST_SetTapeName(ctx, Write("in.nc", nc).c_str());
        ZelAPI_POST_SetClName(ctx, (dir + "/out.apt").c_str());
        result = ZelAPI_POST_PostMain(ctx, 0);
        return ReadFile(dir + "/out.apt");
    }
};

// The flags of a message raised during an emulator run take the effects they take in post runs.
TEST_F(EmuMessages, FlagsTakeTheirEffects) {
    struct Case {
        const char* name;
        unsigned flags;
        int result;
        const char* apt;
        std::vector<std::string> errors;  // error callback texts, the summary last
        int breakRequest;
        const char* format = "check %s";
    };
    const unsigned W = ZMSG_WARNING | ZMSG_FORMAT;
    const std::vector<Case> cases = {
        {"Pprint", W | ZMSG_PPRINT, 1, "PPRINT/check T1\nRAPID\nGOTO/1,0,0\nPPRINT/check T1\nRAPID\nGOTO/2,0,0\n",
         {"check T1", "check T1", "0 errors, 2 warnings"}, 0},
        {"Position", W | ZMSG_LINE | ZMSG_COMMAND | ZMSG_MACRO, 1, "RAPID\nGOTO/1,0,0\nRAPID\nGOTO/2,0,0\n",
         {"check T1; command: G0 X1; macro: BLOCK/*", "check T1; output: GOTO/1,0,0; command: X2; macro: BLOCK/*",
          "0 errors, 2 warnings"},
         0},
        {"Stop", ZMSG_ERROR | ZMSG_FORMAT | ZMSG_STOP, 0, "", {"check T1", "1 errors, 0 warnings"}, 0},
        {"Debug", W | ZMSG_DEBUG, 1, "RAPID\nGOTO/1,0,0\nRAPID\nGOTO/2,0,0\n",
         {"check T1", "check T1", "0 errors, 2 warnings"}, 1},
        // Pprint texts that would end or continue the statement are quoted.
        {"PprintQuoted", W | ZMSG_PPRINT, 1,
         "PPRINT/'check T1 $$ later'\nRAPID\nGOTO/1,0,0\nPPRINT/'check T1 $$ later'\nRAPID\nGOTO/2,0,0\n",
         {"check T1 $$ later", "check T1 $$ later", "0 errors, 2 warnings"}, 0, "check %s $$ later"},
    };
    std::string prj = Write("emu.ce", RaisingProject());
    for (const Case& c : cases) {
        ASSERT_EQ(ZelAPI_LoadProject(prj.c_str(), ctx), 1) << c.name;
        ZelAPI_POST_ErrMsgAppend(ctx, 1002, c.format, c.flags);
        ctx->debug->breakRequest = 0;
        emutest::Errors().clear();
        int result = -1;
        EXPECT_EQ(Run("G0 X1\nX2\n", result), c.apt) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(emutest::Errors(), c.errors) << c.name;
        EXPECT_EQ(ctx->debug->breakRequest, c.breakRequest) << c.name;
    }
}

// Without an error callback the summary is one line on standard error, as after post runs.
TEST_F(EmuMessages, SummaryWithoutCallbackGoesToStandardError) {
    ASSERT_EQ(ZelAPI_LoadProject(Write("emu.ce", RaisingProject()).c_str(), ctx), 1);
    ZelAPI_POST_ErrMsgAppend(ctx, 1002, "check %s", ZMSG_WARNING | ZMSG_FORMAT);
    ZelAPI_LoadErrorCallback(nullptr);
    testing::internal::CaptureStderr();
    int result = -1;
    Run("G0 X1\n", result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "engine_emulator_tests: warning 1002: check T1\n"
              "engine_emulator_tests: message 51: 0 errors, 1 warnings\n");
}

// A message raised once per NC block is shown 20 times and then summed up at the end of the run.
TEST_F(EmuMessages, RepeatedBlockMessagesAreSummedUp) {
    ASSERT_EQ(ZelAPI_LoadProject(Write("emu.ce", RaisingProject()).c_str(), ctx), 1);
    ZelAPI_POST_ErrMsgAppend(ctx, 1002, "check %s", ZMSG_WARNING | ZMSG_FORMAT);
    std::string nc;
    for (int k = 1; k <= 30; ++k) nc += "G1 X" + std::to_string(k) + "\n";
    emutest::Errors().clear();
    int result = -1;
    Run(nc, result);
    EXPECT_EQ(result, 1);
    std::vector<std::string> expected(20, "check T1");
    expected.push_back("warning 1002: 10 more not shown (30 in all), the last: check T1");
    expected.push_back("0 errors, 30 warnings");
    EXPECT_EQ(emutest::Errors(), expected);
}

// The runner registers no error callback: a reverse post that fails shows its last error in one
// message box; with an error callback, or when the run succeeds, there is none.
TEST_F(EmuMessages, RunnerShowsTheLastErrorInOneBox) {
    std::string prj = Write("emu.ce", CeProject(""));
    std::string nc = Write("in.nc", "G0 X1\n");
    std::string missing = dir + "/missing.nc";
    struct Case {
        const char* name;
        std::string project, input;
        bool errorCallback;
        int result;
        std::vector<std::string> boxes;
    };
    const std::vector<Case> cases = {
        {"MissingInput", prj, missing, false, 0, {"input cannot be opened: " + missing}},
        {"MissingProject", dir + "/none.ce", nc, false, 0, {"input cannot be opened: " + dir + "/none.ce"}},
        {"WithErrorCallback", prj, missing, true, 0, {}},
        {"Succeeds", prj, nc, false, 1, {}},
    };
    ZelAPI_LoadMessageBoxCallback(Box);
    for (const Case& c : cases) {
        ZelAPI_LoadErrorCallback(c.errorCallback ? emutest::OnError : nullptr);
        Boxes().clear();
        testing::internal::CaptureStderr();
        int result = ZelAPI_RunRevPost(c.project.c_str(), c.input.c_str(), (dir + "/out.apt").c_str(), 4, 0, 0, ctx);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(Boxes(), c.boxes) << c.name;
    }
}

// A reverse post is refused while another run is on the stack, and marks its context in use: a
// callback of the run cannot start another run nor reload or free the running project.
TEST_F(EmuMessages, RunGuard) {
    std::string prj = Write("emu.ce", CeProject(""));
    std::string nc = Write("in.nc", "G0 X1\nX2\n");
    std::string apt = dir + "/out.apt", other = dir + "/other.apt";
    GlVar side = ZelAPI_CreatGlobalVar();
    ZelAPI_POST_Initial(side, 0, nullptr);
    struct Case {
        const char* name;
        std::function<int()> call;
        bool onRunning;  // refused on the running context: counted in its summary
    };
    const std::vector<Case> cases = {
        {"RunRevPostOfAnother",
         [&] { return ZelAPI_RunRevPost(prj.c_str(), nc.c_str(), other.c_str(), 4, 0, 0, side); }, false},
        {"RunRevPostOfItself",
         [&] { return ZelAPI_RunRevPost(prj.c_str(), nc.c_str(), other.c_str(), 4, 0, 0, ctx); }, true},
        {"RunPostOfAnother",
         [&] {
             return ZelAPI_RunPost(kSamplePost.c_str(), kSampleCl.c_str(), other.c_str(), "", nullptr, 4, 0, 0, 0,
                                   side);
         },
         false},
        {"PostMain", [&] { return ZelAPI_POST_PostMain(ctx, 0); }, true},
        {"Initial", [&] { return ZelAPI_POST_Initial(ctx, 0, nullptr); }, true},
        {"RsLoad", [&] { return ZelAPI_POST_RsLoad(ctx, prj.c_str()); }, true},
        {"LoadProject", [&] { return ZelAPI_LoadProject(prj.c_str(), ctx); }, true},
        {"DeleteGlobalVar", [&] { return ZelAPI_DeleteGlobalVar(ctx), 0; }, true},
    };
    const std::string refused = "a run is already in progress";
    ZelAPI_LoadJournalCallback(Journal);
    for (const Case& c : cases) {
        std::vector<int> results;
        g_onJournal = [&](const std::string& t) {
            if (t == "> G0 X1") results.push_back(c.call());
        };
        emutest::Errors().clear();
        EXPECT_EQ(ZelAPI_RunRevPost(prj.c_str(), nc.c_str(), apt.c_str(), 4, 0, 0, ctx), 1) << c.name;
        g_onJournal = nullptr;
        EXPECT_EQ(results, std::vector<int>{0}) << c.name;
        EXPECT_EQ(ReadFile(apt), "RAPID\nGOTO/1,0,0\nRAPID\nGOTO/2,0,0\n") << c.name;
        std::vector<std::string> errors{refused};
        if (c.onRunning) errors.push_back("1 errors, 0 warnings");
        EXPECT_EQ(emutest::Errors(), errors) << c.name;
    }
    EXPECT_EQ(ReadFile(other), "") << "no nested run wrote";
    // A reverse post from a callback of a post run is refused the same way.
    int nested = -1;
    g_onJournal = [&](const std::string& t) {
        if (nested == -1 && t.rfind("> ", 0) == 0)
            nested = ZelAPI_RunRevPost(prj.c_str(), nc.c_str(), other.c_str(), 4, 0, 0, ctx);
    };
    emutest::Errors().clear();
    EXPECT_EQ(ZelAPI_RunPost(kSamplePost.c_str(), kSampleCl.c_str(), (dir + "/pocket.nc").c_str(), "", nullptr, 4, 0,
                             0, 0, side),
              1);
    g_onJournal = nullptr;
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(emutest::Errors(), std::vector<std::string>{refused});
    EXPECT_EQ(ReadFile(other), "");
    ZelAPI_LoadJournalCallback(nullptr);
    ZelAPI_DeleteGlobalVar(side);
    // Outside runs the same calls do their work.
    EXPECT_EQ(ZelAPI_LoadProject(prj.c_str(), ctx), 1);
    EXPECT_EQ(ZelAPI_RunRevPost(prj.c_str(), nc.c_str(), other.c_str(), 4, 0, 0, ctx), 1);
}

}  // namespace
