#include "settings/ToolChange.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"

namespace quintar::settings {

// The code text goes into the body three times, twice for output within motion blocks and once for
// a line of its own, so it must be a complete name such as MODE.MACHINE.TOOLCHG. With
// TOOLCHG_SEQUENCE set and a start of 5, the tool is 5 while FTOOL is -1 and goes up by one at
// each later change; otherwise it comes from CLDATAN.1.
std::vector<std::string> ChangeBlockBody(const std::string& code) {
    // The register lines are guarded: a chooser left at "None" stores an empty name, and an assignment
    // to REGISTER.[""] would stop every change with an undefined variable.
    return {
        "   SYSTEM.MTIME = SYSTEM.MTIME + GLOBAL.TOOLCHG_TIME",
        "   IF (GLOBAL.TOOLCHG_SPINOFF)",
        "      OUTPUT(MODE.SPINDLE.OFF, NEWLIN)",
        "   ENDIF",
        "   IF (GLOBAL.TOOLCHG_COOLOFF)",
        "      OUTPUT(MODE.COOLNT.OFF, NEWLIN)",
        "   ENDIF",
        "   IF (GLOBAL.TOOLCHG_SEQUENCE)",
        "      IF (GLOBAL.FTOOL = -1)",
        "         GLOBAL.TOOL = GLOBAL.TOOLCHG_SEQUENCE_START",
        "      ELSE",
        "         GLOBAL.TOOL = GLOBAL.TOOL+1",
        "      ENDIF",
        "   ELSE",
        "      GLOBAL.TOOL = CLDATAN.1",
        "   ENDIF",
        "   IF (GLOBAL.TOOLCHG_TREG <> \"\")",
        "      REGISTER.[GLOBAL.TOOLCHG_TREG].VALUE = GLOBAL.TOOL",
        "   ENDIF",
        "   IF (GLOBAL.TOOLCHG_LREG <> \"\")",
        "      REGISTER.[GLOBAL.TOOLCHG_LREG].VALUE = GLOBAL.TOOL",
        "   ENDIF",
        "   CALL(RAPID/)",
        "   IF (GLOBAL.TOOLCHG_BLOCK)",
        "      CALL(USE1ADD/\"" + code + "\",MODE.MOTION.LINEAR,MODE.MOTION.POSITION)",
        "      CALL(USE1ADD/\"" + code + "\",MODE.MOTION.CLW,MODE.MOTION.CCLW)",
        "   ELSE",
        "     OUTPUT(" + code + ", NEWLIN)",
        "   ENDIF"};
}

const std::vector<std::string>& CToolChange::ToolChangeBody() {
    static const std::vector<std::string> lines = ChangeBlockBody("MODE.MACHINE.TOOLCHG");
    return lines;
}

ZelLine* CToolChange::AppendToolChangeBody(ZelLine* after) {
    return InsertLines(after, ToolChangeBody());
}

// The lines land in scratch, which the next call reuses, so a caller must copy them first. Returns
// 0 without an active project.
int CToolChange::ReadMenuBlock(int block) {
    CQuintarDoc* doc = GetActiveProjectDoc();
    if (!doc) return 0;
    // The qualifier is needed because the member function hides the free function of the same
    // name.
    return settings::ReadMenuBlock(doc->Context(), "LOADTL/*", block, scratch, Emulator());
}

void CToolChange::OnToolRegisterChanged() {
    toolRegister = RegisterChoiceName(registers, toolIndex);
}

void CToolChange::OnLengthRegisterChanged() {
    // A register entry gives its name; "None" gives "" so no register named "None" is addressed; a
    // typed name stays as typed.
    if (lengthIndex > 0 && lengthIndex < static_cast<int>(registers.size()) && registers[lengthIndex].reg)
        lengthRegister = registers[lengthIndex].reg->name;
    else if (lengthIndex == 0 || lengthText == "None")
        lengthRegister.clear();
    else
        lengthRegister = lengthText;
}

void CToolChange::Read(GlVar ctx) {
    const int emu = Emulator();
    WarnIfMacroOpen("LOADTL/*");
    // These members describe the project at opening and drive the register exchange in Write, so
    // leftovers from a former opening must go.
    codeAtOpening.clear();
    hadCode = false;
    toolRegisterAtOpening.clear();
    lengthRegisterAtOpening.clear();
    cutLength = nullptr;
    if (ZelModeGroup* g = ZelAPI_POST_ModeGtitle(ctx, "MACHINE")) {
        ZelFunction* f = ZelAPI_POST_MrtFunc(ctx, g, "TOOLCHG");
        code = f && f->name ? f->name : "";
        if (f && f->name) {
            codeAtOpening = f->name;
            hadCode = true;
        }
    }
    // Stays null without a CUTLENGTH group or its ON member, and the length register then is not
    // entered in any member's list.
    if (ZelModeGroup* g = ZelAPI_POST_ModeGtitle(ctx, "CUTLENGTH"))
        cutLength = ZelAPI_POST_MrtFunc(ctx, g, "ON");

    // Hands in the member's present value as the third argument, where the other reads give a
    // constant.
    auto keep = [&](const char* name, int* member, int sel = 0) {
        ReadVariable(ctx, IntVar(name, member, *member), sel);
    };
    keep("GLOBAL.TOOLCHG_COOLOFF", &coolOff);
    ReadVariable(ctx, DoubleVar("GLOBAL.TOOLCHG_TIME", &changeTime, changeTime));
    keep("GLOBAL.TOOLCHG_SPINOFF", &spinOff);
    ReadVariable(ctx, TextVar("GLOBAL.TOOLCHG_TREG", &toolRegister, "None"));
    // Write makes the same choice of variable, so both must change together.
    if (emu)
        ReadVariable(ctx, TextVar("GLOBAL.TOOLCHG_CE_LREG", &lengthRegister, "None"), 1);
    else
        ReadVariable(ctx, TextVar("GLOBAL.TOOLCHG_LREG", &lengthRegister, "None"));
    // Reset first because keep passes the present value on, which could be that of an earlier
    // opening.
    outputMode = 0;
    keep("GLOBAL.TOOLCHG_BLOCK", &outputMode);
    keep("GLOBAL.TOOL_PRESELECTION", &preselection);
    keep("GLOBAL.TOOLCHG_COMPVALUE", &lengthSameAsTool);
    keep(ToolListVariable(), &toolList);
    keep("GLOBAL.TOOLCHG_REFIRST", &reloadFirst);
    keep("GLOBAL.TOOLCHG_COOLON", &coolOn);
    keep("GLOBAL.TOOLCHG_IGNORE_SAME", &ignoreSame);
    keep("GLOBAL.TOOLCHG_SEQUENCE", &incremental);
    keep("GLOBAL.TOOLCHG_SEQUENCE_START", &firstNumber);
    if (emu) ReadVariable(ctx, IntVar("GLOBAL.LOADTL_CHECK", &sameIndex, 0), 1);
    // An empty name stands for no register; it becomes "None" so the lookup below searches for the
    // chooser's own entry.
    if (toolRegister.empty()) toolRegister = "None";
    if (lengthRegister.empty()) lengthRegister = "None";

    registers = RegisterChoices(ctx, "None");
    toolIndex = FindRegisterChoice(registers, toolRegister);
    lengthIndex = FindRegisterChoice(registers, lengthRegister);
    // Only an index above 0 is remembered as a register to be replaced; otherwise the name at
    // opening stays empty.
    if (toolIndex > 0) toolRegisterAtOpening = toolRegister;
    if (lengthIndex > 0) lengthRegisterAtOpening = lengthRegister;

    ReadMenuBlock(1);
    otherBefore = scratch;
    firstBefore = otherBefore;
    if (ReadMenuBlock(0)) firstBefore = scratch;
    ReadMenuBlock(2);
    firstAfter = scratch;
    ReadMenuBlock(3);
    otherAfter = scratch;
    forceRegisters.clear();
    ReadVariable(ctx, TextVar("GLOBAL.TOOLCHG_FORCE_OUTREG", &forceRegisters, ""));
    lengthText = lengthRegister;
    // A name the controller does not know is still offered. With four entries it is appended at
    // index 4 with a null register and selected, so the name survives an OK without changes. This
    // comes last because it changes both the list and the index.
    if (lengthRegister != "None" && !ZelAPI_POST_LookAddr(ctx, lengthRegister.c_str())) {
        registers.push_back({lengthRegister, nullptr});
        lengthIndex = static_cast<int>(registers.size()) - 1;
    }
}

// Builds the field from the edited code and the one found at opening, so the register list can be
// carried from the old function to the new. The tool register is passed on without testing whether
// the old code used it.
void CToolChange::AssignToolChangeCode(GlVar ctx) {
    ModeField field{"TOOLCHG", code, codeAtOpening, hadCode};
    RedefineModeGroup(ctx, "MACHINE", {"TOOLCHG"}, {field}, [&](const ModeField& f) {
        SetMemberRegisterList(f.hadPrevious ? ZelAPI_POST_GpFunc(ctx, f.previous.c_str()) : nullptr,
                              ZelAPI_POST_GpFunc(ctx, f.code.c_str()), {toolRegister},
                              {toolRegisterAtOpening});
    });
    // Old and new function are the same here, since this dialog exchanges only the register of
    // CUTLENGTH and not its code.
    if (cutLength) SetMemberRegisterList(cutLength, cutLength, {lengthRegister}, {lengthRegisterAtOpening});
}

bool CToolChange::Write(GlVar ctx) {
    const int emu = Emulator();
    // Both names must be settled before the lists below are written, because those point at the
    // members.
    OnToolRegisterChanged();
    OnLengthRegisterChanged();
    std::vector<SettingVar> vars = {
        IntVar("GLOBAL.TOOLCHG_COOLOFF", &coolOff, 0), DoubleVar("GLOBAL.TOOLCHG_TIME", &changeTime, 0),
        IntVar("GLOBAL.TOOLCHG_SPINOFF", &spinOff, 0), TextVar("GLOBAL.TOOLCHG_TREG", &toolRegister, "")};
    if (!WriteVariables(ctx, vars)) return false;
    if (emu) {
        if (!WriteVariables(ctx, {TextVar("GLOBAL.TOOLCHG_CE_LREG", &lengthRegister, "")}, 1)) return false;
        std::string comp;
        ReadVariable(ctx, TextVar("GLOBAL.CUTCOM_CE_REG", &comp, ""), 1);
        // Columns are set only when a cutter compensation register is stored. If both use "H",
        // tool length takes column 1 and compensation column 2; with "D" and "H" each stays in
        // column 1.
        if (!comp.empty() &&
            !WriteVariables(ctx,
                            {FixedVar("GLOBAL.LOADTL_COLUMN", "1"),
                             FixedVar("GLOBAL.CUTCOM_COLUMN", comp == lengthRegister ? "2" : "1")},
                            1))
            return false;
    } else if (!WriteVariables(ctx, {TextVar("GLOBAL.TOOLCHG_LREG", &lengthRegister, "")})) {
        return false;
    }
    vars = {TextVar("GLOBAL.TOOLCHG_FORCE_OUTREG", &forceRegisters, ""),
            IntVar("GLOBAL.TOOLCHG_BLOCK", &outputMode, 0),
            IntVar("GLOBAL.TOOL_PRESELECTION", &preselection, 0),
            IntVar("GLOBAL.TOOLCHG_COMPVALUE", &lengthSameAsTool, 0),
            IntVar(ToolListVariable(), &toolList, 0),
            IntVar("GLOBAL.TOOLCHG_REFIRST", &reloadFirst, 0),
            IntVar("GLOBAL.TOOLCHG_COOLON", &coolOn, 0),
            IntVar("GLOBAL.TOOLCHG_IGNORE_SAME", &ignoreSame, 0),
            IntVar("GLOBAL.TOOLCHG_SEQUENCE", &incremental, 0),
            IntVar("GLOBAL.TOOLCHG_SEQUENCE_START", &firstNumber, 0)};
    if (!WriteVariables(ctx, vars)) return false;
    if (emu && !WriteVariables(ctx, {IntVar("GLOBAL.LOADTL_CHECK", &sameIndex, 0)}, 1)) return false;
    // Reached only once all variables are accepted, so a refusal above leaves the check bit and
    // the codes alone.
    SetCheckBit(ctx, kCheckBit);
    AssignToolChangeCode(ctx);
    // The order matches the block numbers Read uses: 0 first before, 1 other before, 2 first
    // after, 3 other after. Swapping two entries would bring the lines back in the wrong field at
    // the next opening.
    if (!emu)
        lastOutcome = WriteNumberedBlocks(ctx, "LOADTL/*", {firstBefore, otherBefore, firstAfter, otherAfter},
                                          ToolChangeBody(), 0);
    return true;
}

} // namespace quintar::settings
