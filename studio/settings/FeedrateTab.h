// "Feedrate": default feed, feed register, output mode and the three pages (per minute, per
// revolution, inverse time) with their FEED codes, formats and limits. No macro code.
#pragma once

#include "settings/SettingsDialog.h"

#include <vector>

namespace quintar::settings {

struct CFeedrateTab1 {
    static constexpr int kTemplate = 454;
    ModeField code{"MINUTE"};
    double inchFormat = 4.4, mmFormat = 5.3, mmMax = 0, inchMax = 0, mmMin = 0, inchMin = 0;
    int modal = 0;
};

struct CFeedrateTab2 {
    static constexpr int kTemplate = 455;
    ModeField code{"REVOLUTION"};
    double inchFormat = 2.4, mmFormat = 3.3, max = 0, min = 0;
    int modal = 0;
};

struct FeedrateTab3 {
    static constexpr int kTemplate = 456;
    ModeField code{"INVERSE"};
    double format = 4.2, min = 0, max = 0;
    std::string formula;
    int linRot = 0, rot = 0, lin = 0, rapidCancel = 0, simulate = 0, modal = 0;
    static const std::vector<std::string>& Formulas();
};

class CFeedrateTab : public SettingsDialog {
public:
    static constexpr int kTemplate = 453;
    static constexpr unsigned kCheckBit = 0x10;
    static constexpr int kCommand = 32811;

    CFeedrateTab() : SettingsDialog(kTemplate) {}

    int codeOutput = -1;
    double defaultFeed = 0;
    std::string feedRegister = "None";
    std::vector<RegisterChoice> registers;
    int registerIndex = -1;
    std::string notedRegister;
    CFeedrateTab1 minute;
    CFeedrateTab2 revolution;
    FeedrateTab3 inverse;

    void OnRegisterChanged();
    // The variables in the order of writing.
    std::vector<SettingVar> Variables();

protected:
    void Read(GlVar ctx) override;
    bool Write(GlVar ctx) override;
};

} // namespace quintar::settings
