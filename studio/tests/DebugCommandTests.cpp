// The debugger's commands on a real project context: what each writes, and when each is offered.
#include "core/DebugCommands.h"
#include "core/QuintarDoc.h"
#include "core/StudioState.h"

#include <gtest/gtest.h>

using namespace quintar;

namespace {

struct Effect {
    unsigned id;
    int breakAfter, stepOver, nextInput, nextOutput, stop;
};

class DebugCommands : public testing::Test {
protected:
    void SetUp() override {
        ResetStudioGlobals();
        Studio().debugRunRequested = 1;
    }
    void TearDown() override {
        ZelAPI_POST_SetWrkPntm(doc.Context(), nullptr);
        ResetStudioGlobals();
    }
    ZelDebugBlock& Block() { return *doc.Context()->debug; }
    CQuintarDoc doc;
};

TEST_F(DebugCommands, EachCommandWritesItsRequestsAndReleasesTheBreakState) {
    const Effect effects[] = {
        {ID_DEBUG_GO, 0, 0, 0, 0, 0},         {ID_DEBUG_STEP_OVER, 1, 1, 0, 0, 0},
        {ID_DEBUG_STEP_IN, 1, 0, 0, 0, 0},    {ID_DEBUG_NEXT_INPUT, 0, 0, 1, 0, 0},
        {ID_DEBUG_NEXT_OUTPUT, 0, 0, 0, 1, 0}, {ID_DEBUG_BREAK, 1, 0, 0, 0, 0},
        {ID_DEBUG_STOP, 0, 0, 0, 0, 1},
    };
    for (const Effect& e : effects) {
        SCOPED_TRACE(e.id);
        Block() = ZelDebugBlock{};
        Block().breakRequest = e.id == ID_DEBUG_BREAK ? 0 : 1; // stopped at a statement, or running
        Studio().breakState = 1;
        int wakes = 0;
        EXPECT_TRUE(RunDebugCommand(e.id, doc.Context(), [&] { ++wakes; }));
        EXPECT_EQ(Block().breakRequest, e.breakAfter);
        EXPECT_EQ(Block().stepOverRequest, e.stepOver);
        EXPECT_EQ(Block().nextInputRequest, e.nextInput);
        EXPECT_EQ(Block().nextOutputRequest, e.nextOutput);
        EXPECT_EQ(Block().stopRequest, e.stop);
        EXPECT_EQ(Studio().breakState, 0);
        EXPECT_EQ(wakes, 1);
    }
}

TEST_F(DebugCommands, StepInTwiceKeepsBreakingAtTheNextStatement) {
    Block().breakRequest = 1;
    for (int i = 0; i < 2; ++i) {
        Studio().breakState = 1;
        ASSERT_TRUE(RunDebugCommand(ID_DEBUG_STEP_IN, doc.Context()));
        EXPECT_EQ(Block().breakRequest, 1);
        EXPECT_EQ(Studio().breakState, 0);
    }
}

TEST_F(DebugCommands, StepOutMarksTheMacroUnderWorkOrDoesNothing) {
    Block().breakRequest = 1;
    Studio().breakState = 1;
    EXPECT_FALSE(RunDebugCommand(ID_DEBUG_STEP_OUT, doc.Context()));
    EXPECT_EQ(Block().breakRequest, 1);
    EXPECT_EQ(Studio().breakState, 1); // still paused

    ZelMacro macro{};
    macro.flags = 0x3;
    ZelAPI_POST_SetWrkPntm(doc.Context(), &macro);
    EXPECT_TRUE(RunDebugCommand(ID_DEBUG_STEP_OUT, doc.Context()));
    EXPECT_EQ(macro.flags, 0x83u);
    EXPECT_EQ(Block().breakRequest, 0);
    EXPECT_EQ(Studio().breakState, 0);
}

TEST_F(DebugCommands, ExamineAndRunToCursorLeaveTheBlockAlone) {
    Studio().breakState = 1;
    int shown = 0;
    EXPECT_TRUE(RunDebugCommand(ID_DEBUG_EXAMINE, doc.Context(), {}, [&] { ++shown; }));
    EXPECT_FALSE(RunDebugCommand(ID_DEBUG_RUN_TO_CURSOR, doc.Context()));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Studio().breakState, 1);
}

TEST(DebugCommandEnable, FourStatesOfADebugRun) {
    const unsigned resume[] = {ID_DEBUG_GO,          ID_DEBUG_STEP_OVER,     ID_DEBUG_STEP_IN, ID_DEBUG_STEP_OUT,
                               ID_DEBUG_NEXT_INPUT,  ID_DEBUG_NEXT_OUTPUT,   ID_DEBUG_RUN_TO_CURSOR,
                               ID_DEBUG_EXAMINE};
    const struct {
        DebugState state;
        bool resume, brk, stop;
    } rows[] = {
        {{0, 0, 0}, false, false, false}, {{0, 1, 1}, false, false, false}, // no debugging
        {{1, 0, 0}, true, true, true},                                      // armed, engine idle
        {{1, 1, 0}, false, true, true},                                     // running
        {{1, 1, 1}, true, false, true},                                     // stopped at a statement
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.state.debugRunRequested << r.state.runInProgress << r.state.paused);
        for (unsigned id : resume) EXPECT_EQ(DebugCommandEnabled(id, r.state), r.resume) << id;
        EXPECT_EQ(DebugCommandEnabled(ID_DEBUG_BREAK, r.state), r.brk);
        EXPECT_EQ(DebugCommandEnabled(ID_DEBUG_STOP, r.state), r.stop);
    }
    EXPECT_FALSE(DebugCommandEnabled(ID_DEBUG_GO + 1, {1, 0, 0}));
}

} // namespace
