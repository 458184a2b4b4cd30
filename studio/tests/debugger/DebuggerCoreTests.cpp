// The debugger core on a real engine context: break decisions, input-line breaks, the
// undefined-macro question and scripted debug runs through the engine's PostMain.
#include "DebuggerFixture.h"

#include "core/DebugCommands.h"
#include "debugger/StatementBreakpoints.h"

#include <vector>

using namespace quintar;

namespace {

using Debug = DebuggerFixture;

TEST_F(Debug, BreakpointConditionsAndOneShots) {
    ZelMacro* coolnt = Macro("COOLNT/*");
    ASSERT_NE(coolnt, nullptr);
    ZelLine* line = LineAt(coolnt, 2);
    const struct {
        const char* condition;
        int oneShot;
        bool breaks;
        int kindAfter; // the line's kind after the decision
    } cases[] = {
        {"0.7", 0, false, 1},     // a real is truncated
        {"-1", 0, true, 1},       //
        {"1.5 * 2", 0, true, 1},  //
        {"'TEXT'", 0, false, 1},  // a text is no number
        {"NOSUCH(", 0, false, 1}, // does not evaluate
        {nullptr, 0, true, 1},    // plain breakpoint
        {nullptr, 1, true, 0},    // a one-shot fires once and goes
        {"1", 1, true, 1},        // a conditional one-shot stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition ? c.condition : "(none)");
        SetStatementBreakpoint(coolnt, 2, 0, nullptr, 0);
        SetStatementBreakpoint(coolnt, 2, 1, c.condition, c.oneShot);
        const int skip = Context()->settings->skipError;
        EXPECT_EQ(BreakpointHits(Context(), line), c.breaks);
        EXPECT_EQ(line->bkKind, c.kindAfter);
        EXPECT_EQ(Context()->settings->skipError, skip);
        if (c.breaks && !c.kindAfter) {
            EXPECT_FALSE(BreakpointHits(Context(), line));
        }
    }
    SetStatementBreakpoint(coolnt, 2, 2, nullptr, 0);
    EXPECT_FALSE(BreakpointHits(Context(), line)) << "a disabled breakpoint";
}

TEST_F(Debug, ConditionsHaveNoSideEffects) {
    // SIDE(1) is a function macro that assigns a global and answers 1.
    GlVar ctx = Context();
    ZelMacro* coolnt = Macro("COOLNT/*");
    SetStatementBreakpoint(coolnt, 2, 1, "SIDE(1)", 0);
    EXPECT_FALSE(BreakpointHits(ctx, LineAt(coolnt, 2)));
    EngineValue touched(ZelAPI_POST_EvAluaTe(ctx, "EXIST(GLOBAL.TOUCHED)"));
    ASSERT_TRUE(touched);
    EXPECT_EQ(touched->u.i, 0);
    // Outside a display evaluation the same call runs and answers 1.
    EngineValue direct(ZelAPI_POST_EvAluaTe(ctx, "SIDE(1)"));
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->kind == ZV_INT ? direct->u.i : static_cast<int>(direct->u.d), 1);
}

TEST_F(Debug, InputLineBreaksOncePerIndex) {
    doc.AddAptBreakLine(0);
    doc.AddAptBreakLine(2);
    std::vector<std::string> breaks;
    DebuggerHooks().breakLoop = [&](const std::function<bool()>&) {
        breaks.push_back(std::to_string(ZelAPI_GetAptLineIndex(Context()) - 1) + " " + Where());
        RunDebugCommand(ID_DEBUG_GO, Context());
    };
    for (int run = 0; run < 2; ++run) {
        breaks.clear();
        RunDebugSession();
        // Index 0 breaks, each index once, and a new run breaks on them again.
        ASSERT_EQ(breaks.size(), 2u) << "run " << run;
        EXPECT_EQ(breaks[0].substr(0, 2), "0 ");
        EXPECT_EQ(breaks[1].substr(0, 2), "2 ");
    }
    // The same index twice in a row does not break twice.
    Debugger().lastInputBreakLine = 2;
    EXPECT_EQ(IsInputLineBreak(2), 1);
    EXPECT_EQ(IsInputLineBreak(1), 0);
}

TEST_F(Debug, UndefinedMacroNames) {
    const struct {
        const char* text;
        const char* name;
    } cases[] = {
        {"DWELL/1.5", "DWELL"},
        {"SPECIAL", "SPECIAL"},
        {"/ABC", "/"},
        {"", ""},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ/1", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}, // cut when asked
    };
    for (const auto& c : cases)
        EXPECT_STREQ(UndefinedMacroName(c.text).GetString(), c.name) << c.text;
}

TEST_F(Debug, UndefinedMacroQuestion) {
    std::vector<std::string> asked;
    int answer = 7;
    bool dontAsk = false;
    DebuggerHooks().ask = [&](const CString& text, bool& box) {
        asked.push_back(text.GetString());
        box = dontAsk;
        return answer;
    };
    GlVar ctx = Context();
    ctx->run->askUndefined = 1;
    EXPECT_EQ(OnUndefinedMacro("ABCDEFGHIJKLMNOPQRSTUVWXYZ/1"), 0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "(\"ABCDEFGHIJKLMNOPQRST\") Macro does not exist. Do you wish to create?");
    // No: the whole word joins the ignore list and is not asked about again.
    EXPECT_EQ(OnUndefinedMacro("ABCDEFGHIJKLMNOPQRSTUVWXYZ/2"), 0);
    EXPECT_EQ(asked.size(), 1u);
    // Yes creates the macro of the current mode.
    answer = 6;
    EXPECT_EQ(OnUndefinedMacro("DWELL/1.5"), 1);
    ZelMacro* dwell = Macro("DWELL/*");
    ASSERT_NE(dwell, nullptr);
    EXPECT_TRUE(dwell->flags & ZM_POST);
    EXPECT_EQ(Debugger().macroListChanged, 1);
    // "Don't ask me this again" ends the questions of this run.
    dontAsk = true;
    answer = 7;
    EXPECT_EQ(OnUndefinedMacro("OTHER/1"), 0);
    EXPECT_EQ(OnUndefinedMacro("THIRD/1"), 0);
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(ctx->run->askUndefined, 0);
}

// Scripted runs: a breakpoint on COOLNT's first statement, then one command per break.
TEST_F(Debug, StepCommandsVisitTheExpectedStatements) {
    const struct {
        const char* name;
        std::vector<unsigned> commands; // after the first break; Stop when they run out
        std::vector<std::string> visits;
    } cases[] = {
        {"step in",
         {ID_DEBUG_STEP_IN, ID_DEBUG_STEP_IN, ID_DEBUG_STEP_IN, ID_DEBUG_STEP_IN},
         {"COOLNT/*:STATE = CLDATAM.1", "COOLNT/*:DEPTH = 2", "COOLNT/*:CALL (HELPER/DEPTH)",
          "HELPER/*:LEVEL = CLDATAN.1 + 1", "HELPER/*:GLOBAL.HELPED = LEVEL"}},
        {"step over",
         {ID_DEBUG_STEP_IN, ID_DEBUG_STEP_IN, ID_DEBUG_STEP_OVER},
         {"COOLNT/*:STATE = CLDATAM.1", "COOLNT/*:DEPTH = 2", "COOLNT/*:CALL (HELPER/DEPTH)",
          "COOLNT/*:CASE (CLDATAM)"}},
        {"step out",
         {ID_DEBUG_STEP_IN, ID_DEBUG_STEP_IN, ID_DEBUG_STEP_IN, ID_DEBUG_STEP_OUT},
         {"COOLNT/*:STATE = CLDATAM.1", "COOLNT/*:DEPTH = 2", "COOLNT/*:CALL (HELPER/DEPTH)",
          "HELPER/*:LEVEL = CLDATAN.1 + 1", "COOLNT/*:CASE (CLDATAM)"}},
        {"next input",
         {ID_DEBUG_NEXT_INPUT},
         {"COOLNT/*:STATE = CLDATAM.1", "GOTO/*:REGISTER.X.VALUE = CLDATAN.1"}},
        {"go", {ID_DEBUG_GO, ID_DEBUG_GO}, {"COOLNT/*:STATE = CLDATAM.1", "COOLNT/*:STATE = CLDATAM.1"}},
        {"stop", {}, {"COOLNT/*:STATE = CLDATAM.1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetStatementBreakpoint(Macro("COOLNT/*"), 2, 1, nullptr, 0);
        Context()->debug->breakRequest = 0;
        std::vector<std::string> visits;
        size_t next = 0;
        int loops = 0;
        DebuggerHooks().breakLoop = [&](const std::function<bool()>& keepWaiting) {
            ++loops;
            EXPECT_TRUE(keepWaiting());
            visits.push_back(Where());
            RunDebugCommand(next < c.commands.size() ? c.commands[next++] : ID_DEBUG_STOP, Context());
            EXPECT_FALSE(keepWaiting());
        };
        RunDebugSession();
        EXPECT_EQ(visits, c.visits);
        EXPECT_EQ(Studio().breakState, 0);
        EXPECT_EQ(Debugger().breakMacro, nullptr);
    }
}

TEST_F(Debug, NextOutputLineBreaksAfterTheNextBlock) {
    SetStatementBreakpoint(Macro("COOLNT/*"), 2, 1, nullptr, 0);
    std::vector<std::string> visits;
    std::vector<unsigned> commands = {ID_DEBUG_NEXT_OUTPUT};
    size_t next = 0;
    DebuggerHooks().breakLoop = [&](const std::function<bool()>&) {
        visits.push_back(Where());
        RunDebugCommand(next < commands.size() ? commands[next++] : ID_DEBUG_STOP, Context());
    };
    RunDebugSession();
    ASSERT_EQ(visits.size(), 2u);
    // COOLNT's block is written by its OUTPUT line; the break comes at the statement after it.
    EXPECT_EQ(visits[1], "COOLNT/*:RETURN");
}

} // namespace
