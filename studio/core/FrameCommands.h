// When the main frame's settings, report, job and help commands are offered: one rule letter per
// command and the state the rules read.
#pragma once

#include "fw/String.h"
#include "fw/Types.h"

#include "zelapi.h"

namespace quintar {

struct FrameRuleState {
    int projectLoaded = 0;
    int runInProgress = 0;
    int emulatorMode = 0;
    int breakState = 0;
    int machineViewToggle = 0;
    int machineType = -1;
    CString cfgAutomatic; // the project's initial value of GLOBAL.CFG_AUTOMATIC
};

// The rule's letter: A .. G, J, K, L; '*' always.
bool FrameRuleAllows(char rule, const FrameRuleState& state);
// The letter of a command of the frame's tables; 0 for other commands.
char FrameCommandRule(UINT id);
bool FrameCommandEnabled(UINT id, const FrameRuleState& state);

// The parts of the state the project's context holds (machine type, GLOBAL.CFG_AUTOMATIC).
void ReadProjectRuleState(GlVar context, FrameRuleState& state);

} // namespace quintar
