// "Machine travel limits": minimum and maximum of up to three linear and two rotary axes of the
// wizard's machine.
#pragma once

#include "core/NewPostWizard.h"
#include "wizard/WizardMachineState.h"

#include <string>

namespace quintar::wizard {

class CWizardLinear {
public:
    static constexpr int kTemplate = 439;
    static constexpr int kLinearShown = 3;
    static constexpr int kRotaryShown = 2;

    struct Row {
        bool shown = false;
        std::string minimumLabel, maximumLabel;
        double minimum = 0, maximum = 0;
    };
    Row linear[kLinearShown];
    Row rotary[kRotaryShown];
    bool rotaryColumnShown = false;

    explicit CWizardLinear(WizardMachineState& state = MachineState()) : m_state(state) {}
    void Open();
    // The limits go into the state and into the engine axes of those names; result Next.
    bool OnNext(GlVar ctx, NewPostWizardState& wizard);

private:
    WizardMachineState& m_state;
};

} // namespace quintar::wizard
