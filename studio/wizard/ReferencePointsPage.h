// "Machine reference points": the distances that tie the rotary axes together and the machine-zero
// mode; in the wizard it reloads the chosen template with that mode.
#pragma once

#include "core/NewPostWizard.h"
#include "wizard/WizardMachineState.h"

#include <functional>
#include <string>

namespace quintar::wizard {

// The engine's machine set-up (ZelAPI_POST_SetUp); replaceable in tests.
using MachineSetUp = std::function<int(GlVar ctx, const char* names[2], const double ref1[3], const char* pivot,
                                       const double ref2[3], const double frame[9], const char* mode)>;
// Brings the controller's axis registers in line with a reloaded machine; unset, nothing is done.
void SetSyncAxisRegistersHandler(std::function<void(GlVar)> handler);

class CWizardAxisDef {
public:
    static constexpr int kTemplate = 435;
    static constexpr int kCommand = 32798;
    static constexpr unsigned kCheckBit = 0x8000;
    static const char* const kModeNames[4]; // "RTCP", "ORIGIN", "CENTER", "TIP"

    explicit CWizardAxisDef(WizardMachineState& state = MachineState()) : m_state(state) {}

    double ref1[3] = {0, 0, 0}, ref2[3] = {0, 0, 0};
    std::string ref1Description, ref2Description;
    int ref1Axis = -1, ref2Axis = -1;
    int zeroMode = 1; // 0 RTCP, 1 ORIGIN, 2 CENTER, 3 TIP
    bool ref1Enabled = false, ref2Enabled = false;

    // collect: the axis tables are taken from the engine again.
    void Open(GlVar ctx, bool inWizard, bool collect = true);
    // Stores the distances and sets the machine up (outside the wizard) or reloads the template (in it).
    bool OnNext(GlVar ctx, bool inWizard, NewPostWizardState& wizard);

    MachineSetUp setUp;

private:
    WizardMachineState& m_state;
};

} // namespace quintar::wizard
