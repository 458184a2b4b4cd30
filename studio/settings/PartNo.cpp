/*
 * Reads and writes the part number variables through one table of member pointers. The register
 * travels as a name in the engine and as an index in the chooser, so Read turns name into index
 * and Write turns it back before storing.
 */
#include "settings/PartNo.h"

#include "core/Services.h"

namespace quintar::settings {

std::vector<SettingVar> CPartnoDlg::Variables() {
    return {TextVar("GLOBAL.PARTNO_REG", &registerName, "None"), TextVar("GLOBAL.PARTNO_FUNC", &prefix, ""),
            IntVar("GLOBAL.PARTNO_PROG", &defaultNumber, 0), IntVar("GLOBAL.PARTNO_GET", &handling, 1),
            IntVar("GLOBAL.PARTNO_SEQNO", &seqnoOff, 1)};
}

void CPartnoDlg::Read(GlVar ctx) {
    for (const SettingVar& v : Variables())
        ReadVariable(ctx, v);
    seqnoOff = seqnoOff ? 1 : 0;
    registers = RegisterChoices(ctx, "None");
    registerIndex = FindRegisterChoice(registers, registerName);
}

bool CPartnoDlg::Write(GlVar ctx) {
    // Checked before the first write, so a negative number is refused with the project untouched.
    if (defaultNumber < 0) {
        AppMessageBox("Please enter a positive integer.", nullptr, 0, 48);
        return false;
    }
    registerName = RegisterChoiceName(registers, registerIndex);
    seqnoOff = seqnoOff ? 1 : 0;
    if (!WriteVariables(ctx, Variables())) return false;
    SetCheckBit(ctx, kCheckBit);
    return true;
}

} // namespace quintar::settings
