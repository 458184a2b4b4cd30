/*
 * Walks a fixed table of steps, showing the page of a step through a callback and moving on by the
 * result the page leaves in the state. The same state carries choices forward: the machine choice
 * changes what step 11 shows, and the rotary axis count decides whether step 5 appears.
 * RunNewPostWizard resets the result and the paths, then calls PostWizardStepDialog until the walk
 * ends.
 */
#include "core/NewPostWizard.h"

#include "core/QuintarDoc.h"
#include "core/StudioState.h"

namespace quintar {

// One state for the whole process, built on the first call; callers share it by reference.
NewPostWizardState& WizardState() {
    static NewPostWizardState state;
    return state;
}

namespace {

enum Shown { kAlways, kPostOnly, kEmulatorOnly, kWithRotary, kNever };

// A step's page and the condition for showing it. startupKind is -1 except for the "Startup "
// pages, which share one class and differ by this number.
struct StepEntry {
    const char* pageClass;
    const char* caption;
    Shown shown;
    int startupKind;
};

// The position is the step number: step n reads kSteps[n - 1]. Moving a row therefore also breaks
// the checks for steps 1, 3 and 11 in the code below.
constexpr StepEntry kSteps[kWizardSteps] = {
    {"CWizardControl", "Select startup postprocessor from library", kAlways, -1},
    {"Unitsdlg", "Input/Output Units", kAlways, -1},
    {"CWizardMachine", "Select machine type", kAlways, -1},
    {"CWizardLinear", "Machine travel limits", kAlways, -1},
    {"CWizardAxisDef", "Machine reference points", kWithRotary, -1},
    {"CInitFini", "Startup ", kPostOnly, 0},
    {"CPartnoDlg", "Part Number", kPostOnly, -1},
    {"CInitFini", "Startup ", kPostOnly, 2},
    {"CCoolant", "Coolant", kAlways, -1},
    {"CSpindle", "Spindle", kAlways, -1},
    {"CToolChange", "Tool Change", kAlways, -1}, // "Turret Index" for machine choice 1
    {"CFeedrateTab", "Feedrate", kPostOnly, -1},
    {"CCutterComp", "Cutter Compensation", kAlways, -1},
    {"CCycleDef1", "Cycles", kPostOnly, -1},
    {"CInitFini", "Startup ", kPostOnly, 3},
    {"CInitFini", "Startup ", kPostOnly, 1},
    {"CBlockNum", "Block Number", kPostOnly, -1},
    {"CComments", "Comment Block", kPostOnly, -1},
    {nullptr, nullptr, kNever, -1},
    {"CAptDefDlg", "Apt definition", kEmulatorOnly, -1},
};

} // namespace

WizardPage WizardPageOfStep(int step, const NewPostWizardState& state, int emulatorMode) {
    WizardPage page;
    page.step = step;
    if (step < 1 || step > kWizardSteps) return page;
    const StepEntry& e = kSteps[step - 1];
    bool shown = false;
    switch (e.shown) {
    case kAlways: shown = true; break;
    case kPostOnly: shown = !emulatorMode; break;
    case kEmulatorOnly: shown = emulatorMode != 0; break;
    case kWithRotary: shown = state.rotaryAxisCount != 0; break;
    case kNever: shown = false; break;
    }
    // A step that is passed over still answers its number, but with a null pageClass, which
    // callers must test.
    if (!shown) return page;
    page.pageClass = e.pageClass;
    page.caption = e.caption;
    page.startupKind = e.startupKind;
    if (step == 11 && state.machineChoice == 1) {
        page.pageClass = "CTurretIndex";
        page.caption = "Turret Index";
    }
    return page;
}

int WizardMachineType(int machineChoice) {
    switch (machineChoice) {
    case 1: return 1;
    case 3: return 7;
    case 5: return 10;
    default: return 0;
    }
}

void PostWizardStepDialog(NewPostWizardState& state, CQuintarDoc* doc, int emulatorMode,
                          const std::function<void(const WizardPage&, NewPostWizardState&)>& showPage) {
    GlVar ctx = doc ? doc->Context() : nullptr;
    if (ctx) ZelAPI_POST_SetSysVar(ctx);
    const WizardPage page = WizardPageOfStep(state.step, state, emulatorMode);
    // A passed-over step leaves the last result in place, so the walk keeps its direction. Without
    // rotary axes, Back from step 6 reaches step 5, shows nothing, and goes on to step 4.
    if (page.pageClass) {
        if (page.startupKind >= 0) state.startupKind = page.startupKind;
        if (showPage) showPage(page, state);
        if (state.step == 3 && ctx) ZelAPI_POST_SetMachType(ctx, WizardMachineType(state.machineChoice));
    }
    // A refused empty name ends step 1 with Close and no paths: nothing to load.
    if (state.step == 1 && (state.result == kWizardNext || state.result == kWizardClose) && doc &&
        !state.newProjectPath.IsEmpty() && !state.templatePath.IsEmpty())
        doc->LoadProject(state.templatePath.GetString(), state.newProjectPath.GetString());
    if (ctx) ZelAPI_POST_FreeSysVar(ctx);
}

void RunNewPostWizard(NewPostWizardState& state, CQuintarDoc* doc, int emulatorMode,
                      const std::function<void(const WizardPage&, NewPostWizardState&)>& showPage) {
    state.active = 1;
    Studio().wizardActive = 1;
    state.step = 1;
    // No page has ended yet. If there is no callback, this value survives step 1 and ends the loop
    // instead of letting it run on.
    state.result = -1;
    state.templatePath.Empty();
    state.newProjectPath.Empty();
    for (;;) {
        PostWizardStepDialog(state, doc, emulatorMode, showPage);
        if (state.result == kWizardNext) {
            if (state.step == kWizardSteps) break;
            ++state.step;
        } else if (state.result == kWizardBack) {
            // At step 1 Back shows the same page again.
            if (state.step > 1) --state.step;
        } else {
            break;
        }
    }
    state.active = 0;
    Studio().wizardActive = 0;
}

} // namespace quintar
