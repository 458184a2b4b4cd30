/*
 * Translates debugger commands into request fields of the engine's debug block, then clears the
 * break state and wakes whoever waits on it. Enabling is decided separately from a small state
 * snapshot, so RunDebugCommand does not check it again.
 */
#include "core/DebugCommands.h"

#include "core/StudioState.h"

#include <algorithm>

namespace quintar {

namespace {
constexpr std::array<unsigned, 10> kCommands = {ID_DEBUG_GO,          ID_DEBUG_STEP_OVER,     ID_DEBUG_STEP_IN,
                                                ID_DEBUG_STEP_OUT,    ID_DEBUG_NEXT_INPUT,    ID_DEBUG_NEXT_OUTPUT,
                                                ID_DEBUG_RUN_TO_CURSOR, ID_DEBUG_BREAK,       ID_DEBUG_EXAMINE,
                                                ID_DEBUG_STOP};
} // namespace

bool IsDebugCommand(unsigned id) { return std::find(kCommands.begin(), kCommands.end(), id) != kCommands.end(); }

// With a run going and not paused, only Break and Stop are offered; once paused, everything but
// Break is. With no run in progress, a requested debug run offers them all.
bool DebugCommandEnabled(unsigned id, const DebugState& s) {
    if (!IsDebugCommand(id) || !s.debugRunRequested) return false;
    if (id == ID_DEBUG_STOP) return true;
    if (id == ID_DEBUG_BREAK) return !s.runInProgress || !s.paused;
    return !s.runInProgress || s.paused;
}

bool RunDebugCommand(unsigned id, GlVar context, const std::function<void()>& wake,
                     const std::function<void()>& examine) {
    // Examine comes before the context check, so it works without a project and leaves the break
    // state alone.
    if (id == ID_DEBUG_EXAMINE) {
        if (examine) examine();
        return examine != nullptr;
    }
    if (!context || !context->debug || !IsDebugCommand(id) || id == ID_DEBUG_RUN_TO_CURSOR) return false;
    ZelDebugBlock& dbg = *context->debug;
    switch (id) {
    case ID_DEBUG_GO: dbg.breakRequest = 0; break;
    case ID_DEBUG_STEP_OVER: dbg.stepOverRequest = 1; break;
    case ID_DEBUG_STEP_IN: break;
    case ID_DEBUG_STEP_OUT: {
        ZelMacro* work = ZelAPI_POST_GetWrkPntm(context);
        // Returning here keeps the break state held, since nothing was requested.
        if (!work) return false;
        work->flags |= kStepOutMark;
        dbg.breakRequest = 0;
        break;
    }
    case ID_DEBUG_NEXT_INPUT:
        dbg.nextInputRequest = 1;
        dbg.breakRequest = 0;
        break;
    case ID_DEBUG_NEXT_OUTPUT:
        dbg.nextOutputRequest = 1;
        dbg.breakRequest = 0;
        break;
    case ID_DEBUG_BREAK: dbg.breakRequest = 1; break;
    case ID_DEBUG_STOP:
        dbg.stopRequest = 1;
        dbg.breakRequest = 0;
        break;
    default: return false;
    }
    // The flag is cleared before the wake call so that the woken waiter already finds it at 0.
    Studio().breakState = 0;
    if (wake) wake();
    return true;
}

} // namespace quintar
