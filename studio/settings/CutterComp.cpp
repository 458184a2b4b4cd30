#include "settings/CutterComp.h"

#include "settings/protocol/MenuBlocks.h"

#include <cstring>

namespace quintar::settings {
namespace {

// Indexed by axis, in step with normalRegister and normalIndex.
const char* kNormalVars[3] = {"SYSTEM.CUTCOM_X_NAME", "SYSTEM.CUTCOM_Y_NAME", "SYSTEM.CUTCOM_Z_NAME"};

} // namespace

CCutterComp::CCutterComp() : SettingsDialog(kTemplate) {
    codes = {{"LEFT"}, {"RIGHT"}, {"3D"}, {"OFF"}};
}

// The stored value changes only when the statement carries a number, so a later CUTCOM without one
// reuses the last value. OFF does not touch GLOBAL.CUTCOM_DEF, which lets ON return to the side
// used last.
const std::vector<std::string>& CCutterComp::GeneratedLines() {
    static const std::vector<std::string> lines = {
        "   IF (CLDATAN.0)",
        "      GLOBAL.CUTCOM_RVAL = CLDATAN.1",
        "   ENDIF",
        "   REGISTER.[GLOBAL.CUTCOM_REG].VALUE = GLOBAL.CUTCOM_RVAL",
        "   CUTCOM = MODE.CUTCOM",
        "   CASE (CLDATAM)",
        "      'LEFT'  : CUTCOM = \"LEFT\"",
        "                GLOBAL.CUTCOM_DEF = 'LEFT'",
        "      'RIGHT' : CUTCOM = \"RIGHT\"",
        "                GLOBAL.CUTCOM_DEF = 'RIGHT'",
        "      'OFF'   : CUTCOM = \"OFF\"",
        "      'ON'    : CUTCOM = GLOBAL.CUTCOM_DEF",
        "   ENDCASE",
        "   MODE.CUTCOM = CUTCOM",
        "   IF (GLOBAL.CUTCOM_BLOCK = 1)",
        "      CALL(USE1ADD/\"MODE.MODAL.CUTCOM\",MODE.MOTION.LINEAR,MODE.MOTION.POSITION)",
        "      CALL(USE1ADD/\"MODE.MODAL.CUTCOM\",MODE.MOTION.CLW,MODE.MOTION.CCLW)",
        "   ELSE",
        "      OUTPUT(MODE.MODAL.CUTCOM,NEWLIN)",
        "   ENDIF"};
    return lines;
}

std::string CCutterComp::DiameterToolText() {
    return VariableToolText("GLOBAL.CUTCOM_DIAMVALUE");
}

void CCutterComp::OnCompRegisterChanged() {
    // A register entry gives its name; "None" gives "" so no register named "None" is addressed; a
    // typed name stays as typed.
    if (compIndex > 0 && compIndex < static_cast<int>(registers.size()) && registers[compIndex].reg)
        compRegister = registers[compIndex].reg->name;
    else if (compIndex == 0 || compText == "None")
        compRegister.clear();
    else
        compRegister = compText;
}

// The axis must be 0 to 2, and registers must already be filled.
void CCutterComp::OnNormalRegisterChanged(int axis) {
    normalRegister[axis] = RegisterChoiceName(registers, normalIndex[axis]);
}

void CCutterComp::Read(GlVar ctx) {
    const int emu = Emulator();
    ReadModeGroup(ctx, "CUTCOM", codes);
    ReadVariable(ctx,
                 emu ? TextVar("GLOBAL.CUTCOM_CE_REG", &compRegister, "None")
                     : TextVar("GLOBAL.CUTCOM_REG", &compRegister, "None"),
                 emu ? 1 : 0);
    for (int a = 0; a < 3; ++a)
        ReadVariable(ctx, TextVar(kNormalVars[a], &normalRegister[a], "None"));
    // The present value is handed over as the fallback, so a project without this variable keeps
    // what the dialog holds.
    const int diam = diamValue;
    ReadVariable(ctx, IntVar("GLOBAL.CUTCOM_DIAMVALUE", &diamValue, diam));
    ReadVariable(ctx, IntVar("GLOBAL.CUTCOM_BLOCK", &codeOutput, -1));
    if (emu)
        ReadVariable(ctx, IntVar("GLOBAL.CUTCOM_CHECK", &sameIndex, 0), 1);
    else
        ReadVariable(ctx, IntVar("GLOBAL.CUTCOM_OFF_CHECK", &offNextMove, 0));
    // An empty name and "None" mean the same here; using one form lets the list search and the
    // test below treat them alike.
    if (compRegister.empty()) compRegister = "None";
    registers = RegisterChoices(ctx, "None");
    compIndex = FindRegisterChoice(registers, compRegister);
    // Taken before the extra entry is added, from a position past "None"; otherwise it stays
    // empty.
    notedRegister = compIndex > 0 ? compRegister : std::string();
    for (int a = 0; a < 3; ++a)
        normalIndex[a] = FindRegisterChoice(registers, normalRegister[a]);
    extraEntry = -1;
    compText = compRegister;
    // A stored name the engine does not know gets its own entry at the end, for example index 6
    // after six choices. Its null register makes OnCompRegisterChanged fall back to compText, so
    // the name survives a Write.
    if (compRegister != "None" && !ZelAPI_POST_LookAddr(ctx, compRegister.c_str())) {
        registers.push_back({compRegister, nullptr});
        extraEntry = compIndex = static_cast<int>(registers.size()) - 1;
    }
}

bool CCutterComp::Write(GlVar ctx) {
    const int emu = Emulator();
    // Has to come before the variables are written: it turns "None" into an empty name and picks
    // up a changed list entry.
    OnCompRegisterChanged();
    for (int a = 0; a < 3; ++a)
        OnNormalRegisterChanged(a);
    int gate = 0;
    // This variable is written in both modes, and its call is the one that fills gate for the
    // block.
    std::vector<SettingVar> first = {FixedVar("GLOBAL.CUTCOM_DIR", "'RIGHT'")};
    if (!WriteVariables(ctx, first, 0, 0, &gate)) return false;
    if (emu) {
        if (!WriteVariables(ctx, {TextVar("GLOBAL.CUTCOM_CE_REG", &compRegister, "")}, 1)) return false;
        std::string length;
        ReadVariable(ctx, TextVar("GLOBAL.TOOLCHG_CE_LREG", &length, ""), 1);
        // The columns are written only when a length register is set. Length H with compensation H
        // gives column 2; length H with compensation D gives column 1.
        if (!length.empty() &&
            !WriteVariables(ctx,
                            {FixedVar("GLOBAL.LOADTL_COLUMN", "1"),
                             FixedVar("GLOBAL.CUTCOM_COLUMN", compRegister == length ? "2" : "1")},
                            1))
            return false;
    } else if (!WriteVariables(ctx, {TextVar("GLOBAL.CUTCOM_REG", &compRegister, "")})) {
        return false;
    }
    std::vector<SettingVar> rest;
    for (int a = 0; a < 3; ++a)
        rest.push_back(TextVar(kNormalVars[a], &normalRegister[a], ""));
    rest.push_back(IntVar("GLOBAL.CUTCOM_BLOCK", &codeOutput, -1));
    rest.push_back(IntVar("GLOBAL.CUTCOM_DIAMVALUE", &diamValue, 0));
    if (!emu) rest.push_back(IntVar("GLOBAL.CUTCOM_OFF_CHECK", &offNextMove, 0));
    if (!WriteVariables(ctx, rest)) return false;
    if (emu && !WriteVariables(ctx, {IntVar("GLOBAL.CUTCOM_CHECK", &sameIndex, 0)}, 1)) return false;
    SetCheckBit(ctx, kCheckBit);
    RedefineModeGroup(ctx, "CUTCOM", {"LEFT", "RIGHT", "3D", "OFF"}, codes, [&](const ModeField& f) {
        // The compensation register belongs to the two side codes; 3D and OFF keep their register
        // lists out of this step.
        if (std::strcmp(f.member, "LEFT") != 0 && std::strcmp(f.member, "RIGHT") != 0) return;
        ZelFunction* prev = f.hadPrevious ? ZelAPI_POST_GpFunc(ctx, f.previous.c_str()) : nullptr;
        std::vector<std::string> add;
        // The new register is added only if the previous code already listed the noted one.
        // Without a previous code prev is null.
        if (MemberUsesRegister(prev, notedRegister.c_str())) add.push_back(compRegister);
        SetMemberRegisterList(prev, ZelAPI_POST_GpFunc(ctx, f.code.c_str()), add, {notedRegister});
    });
    // Emulator mode ends here, so lastOutcome keeps its earlier value.
    if (emu) return true;
    FixedBlock block;
    block.command = "CUTCOM";
    block.head = "CUTCOM/*";
    block.lines = GeneratedLines();
    lastOutcome = WriteFixedBlock(ctx, block, gate, 0);
    return true;
}

} // namespace quintar::settings
