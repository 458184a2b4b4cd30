// "Part Number": how the program number is obtained and output (GLOBAL.PARTNO_* variables only).
#pragma once

#include "settings/SettingsDialog.h"

namespace quintar::settings {

class CPartnoDlg : public SettingsDialog {
public:
    static constexpr int kTemplate = 321;
    static constexpr unsigned kCheckBit = 0x80000;
    static constexpr int kCommand = 32859;

    CPartnoDlg() : SettingsDialog(kTemplate) {}

    std::string prefix, registerName;
    int handling = 1; // 0 ignore, 1 from PARTNO, 2 from PARTNO else ask, 3 ask
    int defaultNumber = 0;
    int seqnoOff = 1;
    std::vector<RegisterChoice> registers;
    int registerIndex = 0;

    // A click on a handling button: the other fields are enabled unless the number is ignored.
    bool FieldsEnabled() const { return handling != 0; }
    std::vector<SettingVar> Variables();

protected:
    void Read(GlVar ctx) override;
    bool Write(GlVar ctx) override;
};

} // namespace quintar::settings
