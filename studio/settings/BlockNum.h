// "Block Number": the SEQNO statement of INIT_CFG/*'s generated block and the register's maximum.
#pragma once

#include "settings/SettingsDialog.h"

namespace quintar::settings {

class CBlockNum : public SettingsDialog {
public:
    static constexpr int kTemplate = 167;
    static constexpr unsigned kCheckBit = 0x400;
    static constexpr int kCommand = 32787;

    CBlockNum() : SettingsDialog(kTemplate, "INIT_CFG/*") {}

    double increment = 0, maximum = 0, start = 0;
    int blockStep = 0, onOff = -1, addSpace = 0;
    std::string registerName;
    std::vector<RegisterChoice> registers;
    int registerIndex = 0;
    BlockOutcome lastOutcome = BlockOutcome::Unchanged;

    // The statement written for the members.
    std::string Statement() const;
    // Fills the register chooser again after the registers were edited, keeping the chosen name
    // (the first entry when that register is gone).
    void RefreshRegisters();

protected:
    void Read(GlVar ctx) override;
    bool Write(GlVar ctx) override;
};

} // namespace quintar::settings
