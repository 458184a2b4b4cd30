// The machine the new-post wizard works on: the chosen template and the axes collected from it,
// shared by the machine pages.
#pragma once

#include "zelapi.h"

#include <string>

namespace quintar::wizard {

struct WizardLinearAxis {
    std::string name;
    double minimum = 0, maximum = 0;
};

struct WizardRotaryAxis {
    std::string name;
    std::string partner; // the next rotary axis along the machine chain, empty when none
    double minimum = 0, maximum = 0;
    int kind = 0;        // 1 table, 2 head
    double reference[3] = {0, 0, 0};
};

struct WizardMachineState {
    static constexpr int kMaxAxes = 9;
    int machineClass = 6;
    std::string templatePath;
    std::string wizardModelPath;
    int linearCount = 0;
    WizardLinearAxis linear[kMaxAxes];
    int rotaryCount = 0;
    WizardRotaryAxis rotary[kMaxAxes];
};
WizardMachineState& MachineState();

// The output axes of the engine machine (not slaves) in list order, at most nine of each kind.
void CollectMachineAxes(GlVar ctx, WizardMachineState& state = MachineState());
// Orders the rotary axes by the first letter of their names.
void SortRotaryAxes(WizardMachineState& state = MachineState());

} // namespace quintar::wizard

namespace quintar {
struct NewPostWizardState;
}

namespace quintar::wizard {

// What the step loop reads of the chosen machine: its class (a turning machine gets the turret index
// at the tool change step) and whether it has rotary axes (the reference points step).
void PublishMachineChoice(const WizardMachineState& state, NewPostWizardState& wizard);

} // namespace quintar::wizard
