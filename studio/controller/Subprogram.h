// The subprogram setup editor's model: the GLOBAL.SUB_* variables of the start-up macro, five of them
// also under an older name.
#pragma once

#include "settings/protocol/SettingsProtocol.h"

#include <array>
#include <string>
#include <vector>

namespace quintar::controller {

inline constexpr const char* kSubprogramMacrosMissing =
    "Warning: a macro that is usually\nrequired for subprogram processing is\nnot loaded. These macros are:\n\n"
    "FINDSETUP, SETUP, SUBCALL, SUBDEFINE\nand SUBMOVE.";

class CSubprogramModel {
public:
    enum Older { kOldEnd, kOldCall, kOldStart, kOldReg1, kOldReg2 };
    int style = 0; // 0 none, 1 Fanuc, 2 Seqno
    std::string funcStart, funcEnd, funcCall;
    std::string regStart, regEnd, regCallStart, regCallEnd, regRepeat; // empty: None
    int startSeqnoOff = 0, endSeqnoOff = 0, callSeqnoOff = 0, incr = 1, message = 0, move = 1, active = 1;
    std::array<bool, 5> older{};
    std::vector<settings::RegisterChoice> registers;

    bool Open();
    // Every field but "Activate subprogram option" is enabled only with a style.
    bool FieldsEnabled() const { return style != 0; }
    // The second call register belongs to the Seqno style.
    bool CallEndShown() const { return style == 2; }
    // The variable a control's tooltip names: the older one while it is in use.
    std::string VariableShown(const char* newer) const;
    // Writes the variables; warns when a subprogram macro is missing. False when a write was refused.
    bool Confirm();
    // The subprogram macros the project lacks (whole command words).
    std::vector<std::string> MissingMacros() const;

private:
    GlVar ctx_ = nullptr;
    std::vector<settings::SettingVar> Variables();
};

} // namespace quintar::controller
