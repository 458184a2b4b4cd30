// The debugger's commands: they write the engine's debug block and release the break state; the
// engine acts on the requests when the run goes on.
#pragma once

#include "zelapi.h"

#include <array>
#include <functional>

namespace quintar {

inline constexpr unsigned ID_DEBUG_GO = 1234;
inline constexpr unsigned ID_DEBUG_STEP_OVER = 1346;
inline constexpr unsigned ID_DEBUG_STEP_IN = 1232;
inline constexpr unsigned ID_DEBUG_STEP_OUT = 34086;
inline constexpr unsigned ID_DEBUG_NEXT_INPUT = 34099;
inline constexpr unsigned ID_DEBUG_NEXT_OUTPUT = 34283;
inline constexpr unsigned ID_DEBUG_RUN_TO_CURSOR = 34087;
inline constexpr unsigned ID_DEBUG_BREAK = 32849;
inline constexpr unsigned ID_DEBUG_EXAMINE = 1228;
inline constexpr unsigned ID_DEBUG_STOP = 1231;

// Flag bit of the macro under work that asks the run to break once it leaves the macro.
inline constexpr unsigned kStepOutMark = 0x80;

// The Debug toolbar, left to right; 0 is a separator.
inline constexpr std::array<unsigned, 14> kDebugToolbar = {
    ID_DEBUG_GO,         ID_DEBUG_STEP_OVER,   ID_DEBUG_STEP_IN, ID_DEBUG_STEP_OUT, ID_DEBUG_RUN_TO_CURSOR, 0,
    ID_DEBUG_NEXT_INPUT, ID_DEBUG_NEXT_OUTPUT, 0,                ID_DEBUG_BREAK,    0,
    ID_DEBUG_EXAMINE,    0,                    ID_DEBUG_STOP};

struct DebugState {
    int debugRunRequested = 0;
    int runInProgress = 0;
    int paused = 0;
};

bool IsDebugCommand(unsigned id);
bool DebugCommandEnabled(unsigned id, const DebugState& state);

// Carries out one of the commands on the project context; the break state's flag is cleared through
// Studio() and `wake` (when set) lets the waiting break state see it. Examine and Run to cursor are
// not written here: `examine` shows the examine sheet, the macro editor runs to its cursor.
// False when the command changed nothing.
bool RunDebugCommand(unsigned id, GlVar context, const std::function<void()>& wake = {},
                     const std::function<void()>& examine = {});

} // namespace quintar
