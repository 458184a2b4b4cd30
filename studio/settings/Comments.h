// "Comment Block": how PPRINT comments go out (GLOBAL.COMMENT_* variables and the PPRINT/* block).
#pragma once

#include "settings/SettingsDialog.h"

namespace quintar::settings {

class CComments : public SettingsDialog {
public:
    static constexpr int kTemplate = 168;
    static constexpr unsigned kCheckBit = 0x800;
    static constexpr int kCommand = 32792;

    CComments() : SettingsDialog(kTemplate) {}

    std::string prefix, suffix;
    int onOff = 0, blank1 = 0, blank2 = 0, withSeqno = 0, resetSeqno = 1, upperCase = 0;
    BlockOutcome lastOutcome = BlockOutcome::Unchanged;

    bool LastWizardStep() const override { return true; }
    std::vector<SettingVar> Variables(); // in the order of writing
    // The block inserted into a custom macro, and the one of a created macro.
    static std::vector<std::string> GeneratedLines(bool created);

protected:
    void Read(GlVar ctx) override;
    bool Write(GlVar ctx) override;
};

} // namespace quintar::settings
