// "Coolant": the codes of the COOLNT members, the output mode and the COOLNT/* block.
#pragma once

#include "settings/SettingsDialog.h"

#include <vector>

namespace quintar::settings {

class CCoolant : public SettingsDialog {
public:
    static constexpr int kTemplate = 170;
    static constexpr unsigned kCheckBit = 0x2;
    static constexpr int kCommand = 32784;

    CCoolant();

    // In the order of assignment: MIST, FLOOD, THRU, AIR, OFF.
    std::vector<ModeField> codes;
    ModeField& Code(const char* member);
    int outputMode = -1; // 0 separate block, 1 with the next motion block
    std::string defaultCoolant;
    BlockOutcome lastOutcome = BlockOutcome::Unchanged;

    static const std::vector<std::string>& GeneratedLines();
    std::vector<SettingVar> Variables();

protected:
    void Read(GlVar ctx) override;
    bool Write(GlVar ctx) override;
};

} // namespace quintar::settings
