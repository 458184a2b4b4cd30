#include "settings/Coolant.h"

#include <cstring>

namespace quintar::settings {

CCoolant::CCoolant() : SettingsDialog(kTemplate) {
    for (const char* m : {"MIST", "FLOOD", "THRU", "AIR", "OFF"})
        codes.push_back({m});
}

ModeField& CCoolant::Code(const char* member) {
    for (ModeField& f : codes)
        if (std::strcmp(f.member, member) == 0) return f;
    // An unknown name gets the first entry, MIST, so codes must not be empty.
    return codes.front();
}

// OFF leaves GLOBAL.COOLANT_DEF alone, so ON can bring back the last coolant: FLOOD, OFF, ON ends
// in FLOOD. COOLNT starts from the current mode, and the list is built once and shared.
const std::vector<std::string>& CCoolant::GeneratedLines() {
    static const std::vector<std::string> lines = {
        "   COOLNT = MODE.COOLNT",
        "   CASE (CLDATAM)",
        "      'MIST' : COOLANT = \"MIST\"",
        "               GLOBAL.COOLANT_DEF = 'MIST'",
        "      'FLOOD': COOLANT = \"FLOOD\"",
        "               GLOBAL.COOLANT_DEF = 'FLOOD'",
        "      'THRU' : COOLANT = \"THRU\"",
        "               GLOBAL.COOLANT_DEF = 'THRU'",
        "      'AIR'  : COOLANT = \"AIR\"",
        "               GLOBAL.COOLANT_DEF = 'AIR'",
        "      'OFF'  : COOLANT = \"OFF\"",
        "      'ON'   : COOLANT = GLOBAL.COOLANT_DEF",
        "   ENDCASE",
        "   MODE.COOLNT = COOLANT",
        "   IF (GLOBAL.COOLANT_BLOCK = 1)",
        "      CALL(USE1ADD/\"MODE.MODAL.COOLNT\",MODE.MOTION.LINEAR,MODE.MOTION.POSITION)",
        "      CALL(USE1ADD/\"MODE.MODAL.COOLNT\",MODE.MOTION.CLW,MODE.MOTION.CCLW)",
        "   ELSE",
        "      OUTPUT(MODE.MODAL.COOLNT,NEWLIN)",
        "   ENDIF"};
    return lines;
}

std::vector<SettingVar> CCoolant::Variables() {
    return {WordVar("GLOBAL.COOLANT_DEF", &defaultCoolant, "MIST"),
            IntVar("GLOBAL.COOLANT_BLOCK", &outputMode, -1)};
}

void CCoolant::Read(GlVar ctx) {
    ReadModeGroup(ctx, "COOLNT", codes);
    std::vector<SettingVar> vars = Variables();
    // In emulator mode the output mode keeps what the dialog holds.
    if (!Emulator()) ReadVariable(ctx, vars[1]);
    ReadVariable(ctx, vars[0]);
}

bool CCoolant::Write(GlVar ctx) {
    // WriteVariables fills gate, and WriteFixedBlock takes it below, so the variables have to be
    // written first.
    int gate = 0;
    if (!WriteVariables(ctx, Variables(), 0, 0, &gate)) return false;
    SetCheckBit(ctx, kCheckBit);
    RedefineModeGroup(ctx, "COOLNT", {"MIST", "FLOOD", "THRU", "AIR", "OFF"}, codes);
    FixedBlock block;
    block.command = "COOLNT";
    block.head = "COOLNT/*";
    block.lines = GeneratedLines();
    lastOutcome = WriteFixedBlock(ctx, block, gate, Emulator());
    return true;
}

} // namespace quintar::settings
