/*
 * Moves the feedrate settings between the engine and three per-mode member groups. Variables()
 * ties each engine variable to a member, and Read and Write both go through that one table, so a
 * setting added there is read and written alike. The FEED codes take a separate path, as a vector
 * ordered minute, revolution, inverse. Read also notes the register found at opening, which Write
 * needs when it passes the register lists on to the new codes.
 */
#include "settings/FeedrateTab.h"

#include "settings/protocol/MenuBlocks.h"

namespace quintar::settings {

const std::vector<std::string>& FeedrateTab3::Formulas() {
    static const std::vector<std::string> list = {
        "SYSTEM.FEED/SOLUTION.TOTAL_MOVE", "SYSTEM.FEED/SOLUTION.LINE_DIST",
        "SYSTEM.FEED/SOLUTION.CURVE_DIST", "SYSTEM.FEED/SOLUTION.DELTA_DIST"};
    return list;
}

// The entries hold pointers into this object, so the list must not outlive it; Read fills the
// members through them and Write takes the values from them.
std::vector<SettingVar> CFeedrateTab::Variables() {
    return {DoubleVar("GLOBAL.FEED_PROG", &defaultFeed, 100),
            DoubleVar("GLOBAL.FEED_INCH_MIN", &minute.inchFormat, 4.4),
            DoubleVar("GLOBAL.FEED_MM_MIN", &minute.mmFormat, 5.3),
            DoubleVar("GLOBAL.FEED_MM_MINIMUM", &minute.mmMin, 0),
            DoubleVar("GLOBAL.FEED_MM_MAXIMUM", &minute.mmMax, 0),
            DoubleVar("GLOBAL.FEED_INCH_MINIMUM", &minute.inchMin, 0),
            DoubleVar("GLOBAL.FEED_INCH_MAXIMUM", &minute.inchMax, 0),
            IntVar("GLOBAL.FEED_MODAL", &minute.modal, 0),
            DoubleVar("GLOBAL.FEED_REV_MINIMUM", &revolution.min, 0),
            DoubleVar("GLOBAL.FEED_REV_MAXIMUM", &revolution.max, 0),
            DoubleVar("GLOBAL.FEED_INCH_REV", &revolution.inchFormat, 2.4),
            DoubleVar("GLOBAL.FEED_MM_REV", &revolution.mmFormat, 3.3),
            IntVar("GLOBAL.FEED_REV_MODAL", &revolution.modal, 0),
            IntVar("SYSTEM.LIN_ROT_INV_TIME", &inverse.linRot, 0),
            IntVar("SYSTEM.LIN_INV_TIME", &inverse.lin, 0),
            IntVar("SYSTEM.ROT_INV_TIME", &inverse.rot, 0),
            IntVar("SYSTEM.RAPID_INV_TIME", &inverse.rapidCancel, 0),
            DoubleVar("GLOBAL.FEED_INV_MINIMUM", &inverse.min, 0),
            DoubleVar("GLOBAL.FEED_INV_MAXIMUM", &inverse.max, 0),
            TextVar("SYSTEM.INV_TIME_FORMULA", &inverse.formula, ""),
            DoubleVar("GLOBAL.FEED_INV_TIME", &inverse.format, 4.2),
            IntVar("GLOBAL.FEED_INV_TIME_SIMULATE", &inverse.simulate, 0),
            IntVar("GLOBAL.FEED_INV_MODAL", &inverse.modal, 0),
            TextVar("SYSTEM.FEEDRATE_NAME", &feedRegister, "None"),
            IntVar("GLOBAL.FEED_BLOCK", &codeOutput, -1)};
}

void CFeedrateTab::OnRegisterChanged() {
    feedRegister = RegisterChoiceName(registers, registerIndex);
}

void CFeedrateTab::Read(GlVar ctx) {
    // These are copies, so the fields must be copied back by the same index after the group is
    // read.
    std::vector<ModeField> codes{minute.code, revolution.code, inverse.code};
    if (ZelAPI_POST_ModeGtitle(ctx, "FEED")) {
        ReadModeGroup(ctx, "FEED", codes);
        minute.code = codes[0];
        revolution.code = codes[1];
        inverse.code = codes[2];
    } else {
        // With no FEED group there are no earlier codes. Clearing the flags also drops what a
        // former opening left, and Write then passes a null previous function.
        minute.code.hadPrevious = revolution.code.hadPrevious = inverse.code.hadPrevious = false;
    }
    for (const SettingVar& v : Variables())
        ReadVariable(ctx, v);
    // Any nonzero value becomes 1, for example 5 turns into 1. Write repeats this because the view
    // may have changed the members since.
    for (int* flag : {&minute.modal, &revolution.modal, &inverse.simulate, &inverse.modal})
        *flag = *flag ? 1 : 0;
    registers = RegisterChoices(ctx, "None");
    // Needs feedRegister, so it must follow the loop that reads the variables.
    registerIndex = FindRegisterChoice(registers, feedRegister);
    // An index of 0 or below leaves the noted name empty, so only a register found past the first
    // entry is remembered.
    notedRegister = registerIndex > 0 ? feedRegister : std::string();
}

bool CFeedrateTab::Write(GlVar ctx) {
    // Must precede the write, because Variables() points at feedRegister and would otherwise
    // deliver the name from before the last selection.
    OnRegisterChanged();
    for (int* flag : {&minute.modal, &revolution.modal, &inverse.simulate, &inverse.modal})
        *flag = *flag ? 1 : 0;
    if (!WriteVariables(ctx, Variables())) return false;
    SetCheckBit(ctx, kCheckBit);
    const std::vector<ModeField> codes{minute.code, revolution.code, inverse.code};
    RedefineModeGroup(ctx, "FEED", {"MINUTE", "REVOLUTION", "INVERSE"}, codes, [&](const ModeField& f) {
        ZelFunction* prev = f.hadPrevious ? ZelAPI_POST_GpFunc(ctx, f.previous.c_str()) : nullptr;
        std::vector<std::string> add;
        // The new register is added only where the earlier code used the noted one. With "F" noted
        // and "E" chosen, a member that used F gets E to add and F to remove; a member that did
        // not use F gets nothing to add.
        if (MemberUsesRegister(prev, notedRegister.c_str())) add.push_back(feedRegister);
        SetMemberRegisterList(prev, ZelAPI_POST_GpFunc(ctx, f.code.c_str()), add, {notedRegister});
    });
    return true;
}

} // namespace quintar::settings
