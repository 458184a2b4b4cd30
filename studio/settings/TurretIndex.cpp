#include "settings/TurretIndex.h"
#include "settings/ToolChange.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"

namespace quintar::settings {

const std::vector<std::string>& CTurretIndex::TurretIndexBody() {
    // Built on the first call and kept, so callers may hold the reference. The body writes the
    // INDEX_CLW code.
    static const std::vector<std::string> lines = ChangeBlockBody("MODE.TURRET.INDEX_CLW");
    return lines;
}

ZelLine* CTurretIndex::AppendTurretIndexBody(ZelLine* after) {
    return InsertLines(after, TurretIndexBody());
}

std::string CTurretIndex::TurretTextLines(const std::string& text, int tokenizerMode) {
    std::string out;
    int pos = 0, len = 0;
    char more = 1;
    // pos, len and more carry the tokenizer's place from call to call. Starting more at 1 gives
    // even an empty text one pass, and a null piece ends the loop. For example, "G28", a line of
    // blanks and "M5" become "G28\r\nM5\r\n", because the blank line is empty once trimmed.
    while (more) {
        char* piece = ZelAPI_POST_Split(tokenizerMode, 0, 0, text.c_str(), "\r\n", &pos, &len, &more);
        if (!piece) break;
        ZelAPI_POST_ChopSpace(piece);
        if (*piece) out += std::string(piece) + "\r\n";
        // The piece is released only after its text has been copied into out.
        ZelAPI_POST_Free(reinterpret_cast<void**>(&piece));
    }
    return out;
}

int CTurretIndex::ReadTurretMenuBlock(int block) {
    CQuintarDoc* doc = GetActiveProjectDoc();
    // With no project open the result is 0 and scratch keeps what it held.
    if (!doc) return 0;
    return settings::ReadMenuBlock(doc->Context(), "TURRET/*", block, scratch, Emulator());
}

void CTurretIndex::OnTurretRegisterChanged() {
    turretRegister = RegisterChoiceName(registers, turretIndex);
}

void CTurretIndex::OnOffsetRegisterChanged() {
    // A controller register gives its name; "None" gives "" so no register named "None" is addressed;
    // a typed name stays as typed.
    const bool listed = offsetIndex > 0 && offsetIndex < static_cast<int>(registers.size()) &&
                        registers[static_cast<size_t>(offsetIndex)].reg;
    // An entry that Read appended for an unknown register has a null reg, so it is not listed and
    // takes its name from offsetText, where Read put the same name.
    if (listed)
        offsetRegister = registers[static_cast<size_t>(offsetIndex)].reg->name;
    else if (offsetIndex == 0 || offsetText == "None")
        offsetRegister.clear();
    else
        offsetRegister = offsetText;
}

void CTurretIndex::Read(GlVar ctx) {
    const int emu = Emulator();
    WarnIfMacroOpen("TURRET/*");
    std::vector<ModeField> codes{ModeField("INDEX_CLW"), ModeField("INDEX_CCLW")};
    ReadModeGroup(ctx, "TURRET", codes);
    clwAtOpening = codes[0];
    cclwAtOpening = codes[1];
    clw = codes[0].code;
    cclw = codes[1].code;
    turretRegisterAtOpening.clear();
    offsetRegisterAtOpening.clear();

    // Passes the field's present value as the default, so each field must hold a sensible value
    // before it is read.
    auto keep = [&](const char* name, int* member, int sel = 0) {
        ReadVariable(ctx, IntVar(name, member, *member), sel);
    };
    keep("GLOBAL.TOOLCHG_COOLOFF", &coolOff);
    keep("GLOBAL.TOOLCHG_SPINOFF", &spinOff);
    keep("GLOBAL.TOOLCHG_COOLON", &coolOn);
    ReadVariable(ctx, TextVar("GLOBAL.TOOLCHG_TREG", &turretRegister, "None"));
    // The offset register has a separate variable in emulator projects, read with selector 1;
    // Write makes the same split.
    if (emu)
        ReadVariable(ctx, TextVar("GLOBAL.TOOLCHG_CE_LREG", &offsetRegister, "None"), 1);
    else
        ReadVariable(ctx, TextVar("GLOBAL.TOOLCHG_LREG", &offsetRegister, "None"));
    // The field starts at -1, and keep would offer that as the default, so it is set to 0 first.
    outputMode = 0;
    keep("GLOBAL.TOOLCHG_BLOCK", &outputMode);
    ReadVariable(ctx, DoubleVar("GLOBAL.TOOLCHG_TIME", &indexTime, indexTime));
    keep("GLOBAL.TOOLCHG_SEQUENCE", &incremental);
    keep("GLOBAL.TOOLCHG_SEQUENCE_START", &firstNumber);
    if (emu) ReadVariable(ctx, IntVar("GLOBAL.LOADTL_CHECK", &sameIndex, 0), 1);
    if (turretRegister.empty()) turretRegister = "None";
    // Write stores "None" as an empty offset register, so an empty value is turned back into the
    // list's wording here.
    if (offsetRegister.empty()) offsetRegister = "None";

    registers = RegisterChoices(ctx, "None");
    turretIndex = FindRegisterChoice(registers, turretRegister);
    offsetIndex = FindRegisterChoice(registers, offsetRegister);
    // Index 0 is the "None" entry, so only a real choice is noted as the register at opening.
    // StoreTurretIndexCodes passes it on as the old entry of the member's register list.
    if (turretIndex > 0) turretRegisterAtOpening = turretRegister;
    if (offsetIndex > 0) offsetRegisterAtOpening = offsetRegister;
    offsetText = offsetRegister;
    // A stored name the controller does not know gets an entry without a register, so the list can
    // show it and saving keeps it.
    if (offsetRegister != "None" && !ZelAPI_POST_LookAddr(ctx, offsetRegister.c_str())) {
        registers.push_back({offsetRegister, nullptr});
        offsetIndex = static_cast<int>(registers.size()) - 1;
    }

    // Block 1 is read before block 0 because its text is the fallback for the first index:
    // firstBefore differs from otherBefore only when block 0 reports a result.
    ReadTurretMenuBlock(1);
    otherBefore = scratch;
    firstBefore = otherBefore;
    if (ReadTurretMenuBlock(0)) firstBefore = scratch;
    ReadTurretMenuBlock(2);
    firstAfter = scratch;
    ReadTurretMenuBlock(3);
    otherAfter = scratch;
    forceRegisters.clear();
    ReadVariable(ctx, TextVar("GLOBAL.TOOLCHG_FORCE_OUTREG", &forceRegisters, ""));
}

bool CTurretIndex::StoreTurretIndexCodes(GlVar ctx) {
    // Starts from the fields noted at opening, so the previous code travels along and only the new
    // code is replaced. The callback needs both to pass the old function's registers on to the new
    // one; a member without a previous code passes null instead.
    ModeField clwField = clwAtOpening, cclwField = cclwAtOpening;
    clwField.code = clw;
    cclwField.code = cclw;
    return RedefineModeGroup(ctx, "TURRET", {"INDEX_CLW", "INDEX_CCLW"}, {clwField, cclwField},
                             [&](const ModeField& f) {
                                 SetMemberRegisterList(
                                     f.hadPrevious ? ZelAPI_POST_GpFunc(ctx, f.previous.c_str()) : nullptr,
                                     ZelAPI_POST_GpFunc(ctx, f.code.c_str()), {turretRegister},
                                     {turretRegisterAtOpening});
                             });
}

bool CTurretIndex::Write(GlVar ctx) {
    const int emu = Emulator();
    // The register names are worked out from the current selections before anything is stored,
    // since the writes below use the names and not the indexes.
    OnTurretRegisterChanged();
    OnOffsetRegisterChanged();
    // The first write is the gate: refused, it is reported and nothing else is stored.
    if (!WriteVariables(ctx, {IntVar("GLOBAL.TOOLCHG_COOLOFF", &coolOff, 0)})) return false;
    std::vector<SettingVar> vars = {DoubleVar("GLOBAL.TOOLCHG_TIME", &indexTime, 0),
                                    IntVar("GLOBAL.TOOLCHG_SPINOFF", &spinOff, 0),
                                    TextVar("GLOBAL.TOOLCHG_TREG", &turretRegister, "")};
    if (!WriteVariables(ctx, vars)) return false;
    if (emu) {
        std::string comp;
        ReadVariable(ctx, TextVar("GLOBAL.CUTCOM_CE_REG", &comp, ""), 1);
        // CUTCOM_COLUMN depends on whether both settings name the same register: "D" and "D" give
        // 2, "D" and "H" give 1.
        if (!WriteVariables(ctx,
                            {TextVar("GLOBAL.TOOLCHG_CE_LREG", &offsetRegister, ""),
                             FixedVar("GLOBAL.LOADTL_COLUMN", "1"),
                             FixedVar("GLOBAL.CUTCOM_COLUMN", comp == offsetRegister ? "2" : "1")},
                            1))
            return false;
    } else if (!WriteVariables(ctx, {TextVar("GLOBAL.TOOLCHG_LREG", &offsetRegister, "")})) {
        return false;
    }
    vars = {TextVar("GLOBAL.TOOLCHG_FORCE_OUTREG", &forceRegisters, ""),
            IntVar("GLOBAL.TOOLCHG_BLOCK", &outputMode, 0),
            IntVar("GLOBAL.TOOLCHG_COOLON", &coolOn, 0),
            IntVar("GLOBAL.TOOLCHG_SEQUENCE", &incremental, 0),
            IntVar("GLOBAL.TOOLCHG_SEQUENCE_START", &firstNumber, 0)};
    if (!WriteVariables(ctx, vars)) return false;
    if (emu && !WriteVariables(ctx, {IntVar("GLOBAL.LOADTL_CHECK", &sameIndex, 0)}, 1)) return false;
    // Reached only when the variable writes above succeeded, so a refused value leaves the check
    // bit alone.
    SetCheckBit(ctx, kCheckBit);
    StoreTurretIndexCodes(ctx);
    // Emulator projects keep TURRET/* as it is; what was written above still marks the project.
    lastOutcome = BlockOutcome::Unchanged;
    if (!emu) {
        const int mode = TokenizerMode();
        // The texts go in block order 0 to 3, matching the numbers Read uses: first before, other
        // before, first after, other after.
        lastOutcome = WriteNumberedBlocks(ctx, "TURRET/*",
                                          {TurretTextLines(firstBefore, mode), TurretTextLines(otherBefore, mode),
                                           TurretTextLines(firstAfter, mode), TurretTextLines(otherAfter, mode)},
                                          TurretIndexBody(), 0);
    }
    return true;
}

} // namespace quintar::settings
