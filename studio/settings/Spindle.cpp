#include "settings/Spindle.h"

#include "settings/protocol/MenuBlocks.h"

#include <cstring>

namespace quintar::settings {

CSpindle::CSpindle() : SettingsDialog(kTemplate) {
    codes = {{"CLW"}, {"CCLW"}, {"OFF"}};
    speed = {{"RPM"}, {"SFM"}};
    maxRpm = {{"MAXRPM"}};
}

// Searches the three lists in turn and returns a reference into them, so edits reach the stored
// field. An unknown member name yields the first spindle field, CLW.
ModeField& CSpindle::Code(const char* member) {
    for (auto* list : {&codes, &speed, &maxRpm})
        for (ModeField& f : *list)
            if (std::strcmp(f.member, member) == 0) return f;
    return codes.front();
}

// The speed part runs only when CLDATAN.0 is nonzero; otherwise the former speed is output again.
// For "FPR" outside REVOLUTION mode the feed is recomputed: 1000 RPM times a feed of 0.2 calls
// FEDRAT with 200. CLW and CCLW are remembered in SPINDLE_DEF while OFF leaves it alone, so CCLW,
// OFF, ON turns the spindle on as CCLW again.
const std::vector<std::string>& CSpindle::GeneratedLines() {
    static const std::vector<std::string> lines = {
        "  IF (CLDATAN.0)",
        "     GLOBAL.SPINDLE_RPM = CLDATAN.1",
        "     IF ((MODE.FEED <> \"REVOLUTION\") AND (GLOBAL.FEEDMODE = \"FPR\"))",
        "        FVAL = GLOBAL.SPINDLE_RPM * GLOBAL.FEED_PROG",
        "        CALL(FEDRAT/FVAL)",
        "     ENDIF",
        "  ENDIF",
        "  REGISTER.[SYSTEM.SPINDLE_NAME].VALUE = GLOBAL.SPINDLE_RPM",
        "  SPINDLE = MODE.SPINDLE",
        "  CASE (CLDATAM)",
        "      'CLW'   : SPINDLE = \"CLW\"",
        "                GLOBAL.SPINDLE_DEF = 'CLW'",
        "      'CCLW'  : SPINDLE = \"CCLW\"",
        "                GLOBAL.SPINDLE_DEF = 'CCLW'",
        "      'OFF'   : SPINDLE = \"OFF\"",
        "      'ON'    : SPINDLE  = GLOBAL.SPINDLE_DEF",
        "  ENDCASE",
        "  MODE.SPINDLE = SPINDLE",
        "  IF (GLOBAL.SPINDLE_BLOCK = 1)",
        "     CALL(USE1ADD/SYSTEM.SPINDLE_NAME,MODE.MOTION.LINEAR,MODE.MOTION.POSITION)",
        "     CALL(USE1ADD/SYSTEM.SPINDLE_NAME,MODE.MOTION.CLW,MODE.MOTION.CCLW)",
        "     CALL(USE1ADD/\"MODE.MODAL.SPINDLE\",MODE.MOTION.LINEAR,MODE.MOTION.POSITION)",
        "     CALL(USE1ADD/\"MODE.MODAL.SPINDLE\",MODE.MOTION.CLW,MODE.MOTION.CCLW)",
        "  ELSE",
        "     OUTPUT(MODE.MODAL.SPINDLE, NEWLIN)",
        "  ENDIF"};
    return lines;
}

void CSpindle::OnRegisterChanged() {
    spindleRegister = RegisterChoiceName(registers, registerIndex);
}

void CSpindle::Read(GlVar ctx) {
    // Settled first, because it decides here and in Write whether the SPEED and MACHINE groups are
    // touched.
    turning = IsTurningMachine(ctx);
    ReadModeGroup(ctx, "SPINDLE", codes);
    if (turning) {
        ReadModeGroup(ctx, "SPEED", speed);
        ReadModeGroup(ctx, "MACHINE", maxRpm);
    }
    ReadVariable(ctx, DoubleVar("GLOBAL.SPINDLE_RPM", &defaultSpeed, 100));
    ReadVariable(ctx, TextVar("SYSTEM.SPINDLE_NAME", &spindleRegister, "None"));
    ReadVariable(ctx, IntVar("GLOBAL.SPINDLE_BLOCK", &outputMode, -1));
    registers = RegisterChoices(ctx, "None");
    registerIndex = FindRegisterChoice(registers, spindleRegister);
    // Kept apart from spindleRegister, which the chooser overwrites, so that Write can still tell
    // which register the old codes used.
    previousRegister = spindleRegister;
}

bool CSpindle::Write(GlVar ctx) {
    OnRegisterChanged();
    int gate = 0;
    const std::vector<SettingVar> vars = {
        FixedVar("GLOBAL.SPINDLE_DEF", "'CLW'"), DoubleVar("GLOBAL.SPINDLE_RPM", &defaultSpeed, 100),
        FixedVar("GLOBAL.SPINDLE_DIR", "'CLW'"), TextVar("SYSTEM.SPINDLE_NAME", &spindleRegister, ""),
        IntVar("GLOBAL.SPINDLE_BLOCK", &outputMode, -1)};
    if (!WriteVariables(ctx, vars, 0, 1, &gate)) return false;
    SetCheckBit(ctx, kCheckBit);
    RedefineModeGroup(ctx, "SPINDLE", {"CLW", "CCLW", "OFF"}, codes, [&](const ModeField& f) {
        // OFF takes no part in the register exchange, so its list is not passed on here.
        if (std::strcmp(f.member, "OFF") == 0) return;
        ZelFunction* prev = f.hadPrevious ? ZelAPI_POST_GpFunc(ctx, f.previous.c_str()) : nullptr;
        ZelFunction* now = ZelAPI_POST_GpFunc(ctx, f.code.c_str());
        std::vector<std::string> add;
        // Only a member whose old code used the former register gets the new one. Going from "S"
        // to "S1", CLW receives S1 to add and S to remove if its old code used S.
        if (MemberUsesRegister(prev, previousRegister.c_str())) add.push_back(spindleRegister);
        SetMemberRegisterList(prev, now, add, {previousRegister});
    });
    // On other machines these fields were never read, so writing them would put unread values into
    // the engine.
    if (turning) {
        RedefineModeGroup(ctx, "SPEED", {"RPM", "SFM"}, speed);
        RedefineModeGroup(ctx, "MACHINE", {"MAXRPM"}, maxRpm);
    }
    FixedBlock block;
    block.command = "SPINDL/*";
    block.head = "SPINDL/*";
    block.lookup = true;
    block.lines = GeneratedLines();
    lastOutcome = WriteFixedBlock(ctx, block, gate, Emulator());
    return true;
}

} // namespace quintar::settings
