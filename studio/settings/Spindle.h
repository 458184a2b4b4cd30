// "Spindle": the codes of the SPINDLE members (on turning machines also the speed modes and the
// maximum speed code), the default speed, the spindle register, the output mode and SPINDL/*.
#pragma once

#include "settings/SettingsDialog.h"

#include <vector>

namespace quintar::settings {

class CSpindle : public SettingsDialog {
public:
    static constexpr int kTemplate = 171;
    static constexpr unsigned kCheckBit = 0x4;
    static constexpr int kCommand = 32785;

    CSpindle();

    std::vector<ModeField> codes;  // CLW, CCLW, OFF
    std::vector<ModeField> speed;  // RPM, SFM
    std::vector<ModeField> maxRpm; // MAXRPM
    double defaultSpeed = 0;
    int outputMode = -1;
    std::vector<RegisterChoice> registers;
    int registerIndex = 0;
    std::string spindleRegister;
    std::string previousRegister;
    bool turning = false;
    BlockOutcome lastOutcome = BlockOutcome::Unchanged;

    ModeField& Code(const char* member);
    // A change of the chooser's selection.
    void OnRegisterChanged();
    static const std::vector<std::string>& GeneratedLines();

protected:
    void Read(GlVar ctx) override;
    bool Write(GlVar ctx) override;
};

} // namespace quintar::settings
