// The new-post wizard: which page each step shows in each mode, and the loop that walks the steps
// by how each page ended. The pages themselves are the settings dialogs; they are reached through
// a callback that shows one modally and writes its outcome into the wizard's state.
#pragma once

#include "fw/String.h"

#include "zelapi.h"

#include <functional>

namespace quintar {

class CQuintarDoc;

enum WizardResult { kWizardNone = 0, kWizardNext = 1, kWizardBack = 2, kWizardClose = 3 };

struct NewPostWizardState {
    int active = 0;
    int step = 1;
    int result = -1;
    int machineChoice = 6;
    int rotaryAxisCount = 0;
    CString templatePath;
    CString newProjectPath;
    int startupKind = 0; // 0 start of program, 1 end of program, 2 start of operation, 3 end of operation
};
NewPostWizardState& WizardState();

inline constexpr int kWizardSteps = 20;

// The page a step shows; page 0 when the step is passed over.
struct WizardPage {
    int step = 0;
    const char* pageClass = nullptr; // null: no page
    const char* caption = nullptr;
    int startupKind = -1;            // the "Startup " page's form
};
WizardPage WizardPageOfStep(int step, const NewPostWizardState& state, int emulatorMode);

// The engine's machine type of a machine choice: 1 -> 1, 3 -> 7, 5 -> 10, else 0.
int WizardMachineType(int machineChoice);

// One step: shows its page (when it has one) between SetSysVar and FreeSysVar, tells the engine the
// machine type after step 3 and loads the library post after step 1. Nothing is loaded when the
// library page ended without a new name.
void PostWizardStepDialog(NewPostWizardState& state, CQuintarDoc* doc, int emulatorMode,
                          const std::function<void(const WizardPage&, NewPostWizardState&)>& showPage);

// The loop of the "&New" command: from step 1, forward on Next (ending after step 20), back on Back
// (not below step 1), ending on any other result.
void RunNewPostWizard(NewPostWizardState& state, CQuintarDoc* doc, int emulatorMode,
                      const std::function<void(const WizardPage&, NewPostWizardState&)>& showPage);

} // namespace quintar
