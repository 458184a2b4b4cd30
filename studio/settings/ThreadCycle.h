// "Lathe Parameters": the input plane of lathe CL data, thread lead conventions and the THREAD codes.
#pragma once

#include "settings/SettingsDialog.h"

#include <vector>

namespace quintar::settings {

class CThreadCycle : public SettingsDialog {
public:
    static constexpr int kTemplate = 407;
    static constexpr int kCommand = 32901;

    CThreadCycle();

    std::vector<ModeField> codes; // CONSTANT, INCREASING, DECREASING
    int inputPlane = -1;          // 0 X and Y, 1 X and Z
    int leadType = -1;
    int g76 = 0;
    int useIK = 0;
    std::string threadRegister;
    std::vector<RegisterChoice> registers;
    int registerIndex = -1;

    // The chooser is shown only while the I and K registers are not used.
    bool RegisterChooserShown() const { return !useIK; }
    void OnRegisterChanged();

protected:
    void Read(GlVar ctx) override;
    bool Write(GlVar ctx) override;
};

} // namespace quintar::settings
