// "Startup": the fixed lines at the start and end of the program and of each operation, the OUTPUT
// statements of the generated block of INIT_CFG/*, FINI_CFG/*, START_OP/* or END_OP/*.
#pragma once

#include "settings/SettingsDialog.h"

namespace quintar::settings {

struct StartupMode {
    unsigned titleId;
    const char* title;
    const char* macro;
    unsigned checkBit;
    int command;
};
// Modes 0 start of program, 1 end of program, 2 start of operation, 3 end of operation.
const StartupMode& StartupModeOf(int mode);

class CInitFini : public SettingsDialog {
public:
    static constexpr int kTemplate = 172;

    CInitFini() : SettingsDialog(kTemplate, "INIT_CFG/*") {}

    // Set by the opener before the dialog is shown.
    void SetMode(int mode);
    int Mode() const { return m_mode; }
    const char* InitMacro() const { return StartupModeOf(m_mode).macro; }
    std::string ToolText() const;

    std::string text; // one output per line, CR LF between lines
    BlockOutcome lastOutcome = BlockOutcome::Unchanged;

protected:
    void Read(GlVar ctx) override;
    bool Write(GlVar ctx) override;

private:
    int m_mode = 0;
};

} // namespace quintar::settings
