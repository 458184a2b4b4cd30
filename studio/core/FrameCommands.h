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

// The help file under the home folder: "hlpfiles/Voskar Emulator Guide.pdf" in controller-emulator
// mode, else "hlpfiles/Quintar Guide.pdf".
CString HelpFilePath(const char* homeDirectory, int emulatorMode);

// The "Create Project Doc File" dialog: the input type entry it opens on, and Go, which sets only
// the project's CL input type (the preferences keep theirs).
int ProjectDocInitialEntry(GlVar context);
bool ApplyProjectDocEntry(GlVar context, int entry);

} // namespace quintar
