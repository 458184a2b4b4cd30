// "Cutter Compensation": the CUTCOM codes, the compensation and tool normal registers, the output
// switches and the CUTCOM/* block.
#pragma once

#include "settings/SettingsDialog.h"

#include <vector>

namespace quintar::settings {

class CCutterComp : public SettingsDialog {
public:
    static constexpr int kTemplate = 175;
    static constexpr unsigned kCheckBit = 0x20;
    static constexpr int kCommand = 32808;

    CCutterComp();

    std::vector<ModeField> codes; // LEFT, RIGHT, 3D, OFF
    std::vector<RegisterChoice> registers;
    int compIndex = -1, normalIndex[3] = {-1, -1, -1};
    int codeOutput = -1;
    int sameIndex = 0;   // emulator mode
    int offNextMove = 0; // post-processor mode
    int diamValue = 0;
    std::string compRegister = "None";
    std::string normalRegister[3] = {"None", "None", "None"};
    // Text of the editable compensation list when no register entry is chosen ("None" or a typed name).
    std::string compText;
    std::string notedRegister;
    BlockOutcome lastOutcome = BlockOutcome::Unchanged;

    // The extra entry of a stored name that is no register; -1 when none.
    int extraEntry = -1;

    // In controller-emulator mode this is the wizard's last page (Back and Finish).
    bool LastWizardStep() const override { return Emulator() != 0; }

    void OnCompRegisterChanged();
    void OnNormalRegisterChanged(int axis);
    static const std::vector<std::string>& GeneratedLines();
    // The tool text of the diameter check box.
    static std::string DiameterToolText();

protected:
    void Read(GlVar ctx) override;
    bool Write(GlVar ctx) override;
};

} // namespace quintar::settings
