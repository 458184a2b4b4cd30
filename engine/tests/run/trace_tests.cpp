// TRACE in runs: statement tracing into the journal and breakpoints asked of the studio.
#include "run_fixture.h"

namespace {

using runtest::RunFixture;
using Events = std::vector<std::string>;

Events* g_asked = nullptr;

void AskBreak(ZelMacro* m, int line, int kind, const char* cond, int oneShot) {
    g_asked->push_back(std::string(m && m->name && m->name->major ? m->name->major : "?") + ":" + std::to_string(line) +
                       ":" + std::to_string(kind) + ":" + (cond ? cond : "null") + ":" + std::to_string(oneShot));
}

class TraceRun : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        g_asked = &asked;
        ZelAPI_LoadPostBrsetlinCallback(AskBreak);
    }
    void TearDown() override {
        ZelAPI_LoadPostBrsetlinCallback(nullptr);
        g_asked = nullptr;
        RunFixture::TearDown();
    }
    Events asked;
};

// TRACE(BREAK, line) names a line of the macro it runs in, with or without the debugger; the
// studio gets an enabled, unconditional, lasting breakpoint. Bad lines are reported, the run goes on.
TEST_F(TraceRun, BreakAsksTheStudioForABreakpoint) {
    Macro({"GOTO/*", "N = 2", "TRACE (BREAK, N + 1.2)", "CALL (SUB/1)", "TRACE (BREAK, 'X')", "TRACE (BREAK, 0)",
           "DISPLAY ('goto')", "RETURN"});
    Macro({"SUB/*", "TRACE (BREAK, 2)", "RETURN"});
    Input("GOTO/1\n");
    for (int debugger : {0, 1}) {
        SCOPED_TRACE(debugger);
        asked.clear();
        rec.events.clear();
        ctx->debug->debuggerOn = debugger;
        EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
        EXPECT_EQ(asked, (Events{"GOTO:3:1:null:0", "SUB:2:1:null:0"}));
        EXPECT_EQ(Without("> "), (Events{"E:GOTO/*|in.apt:1: GOTO/1: macro GOTO/* line 5: error 41: number expected: X",
                                         "E:GOTO/*|in.apt:1: GOTO/1: macro GOTO/* line 6: error 1: invalid argument in TRACE", "goto",
                                         "E:|2 errors, 0 warnings"}));
    }
    ctx->debug->debuggerOn = 0;
    ZelAPI_LoadPostBrsetlinCallback(nullptr);
    asked.clear();
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1) << "without a studio nothing is asked";
    EXPECT_TRUE(asked.empty());
}

// TRACE(ON) sends every following statement to the journal until TRACE(OFF), in called macros too.
TEST_F(TraceRun, OnAndOffTraceStatements) {
    Macro({"GOTO/*", "A = 1", "TRACE (ON)", "B = 2", "CALL (SUB/1)", "TRACE (OFF)", "C = 3", "RETURN"});
    Macro({"SUB/*", "D = 4", "RETURN"});
    Input("GOTO/1\n");
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    EXPECT_EQ(Without("> GOTO"), (Events{"B = 2", "CALL (SUB/1)", "D = 4", "RETURN", "TRACE (OFF)"}));
    EXPECT_TRUE(asked.empty());
}

}  // namespace
