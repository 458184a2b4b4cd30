/*
 * Shows the OUTPUT lines of a macro's generated block as editable text and writes the edited lines
 * back as such a block. The mode picks both the macro and the check bit, so it must be set before
 * opening and stay the same until the write.
 */
#include "settings/InitFini.h"

#include "settings/protocol/MenuBlocks.h"

#include "core/Services.h"

namespace quintar::settings {

const StartupMode& StartupModeOf(int mode) {
    static const StartupMode modes[4] = {{33220, "Start of Program", "INIT_CFG/*", 0x1, 32779},
                                         {33221, "End of Program", "FINI_CFG/*", 0x80, 32780},
                                         {145, "Start of Operation", "START_OP/*", 0x400000, 34107},
                                         {146, "End of Operation", "END_OP/*", 0x800000, 34108}};
    return modes[mode >= 0 && mode < 4 ? mode : 0];
}

void CInitFini::SetMode(int mode) {
    m_mode = mode >= 0 && mode < 4 ? mode : 0;
}

std::string CInitFini::ToolText() const {
    return std::string(LoadStudioString(IDS_MACRO_TIP).GetString()) + " : " + InitMacro();
}

void CInitFini::Read(GlVar ctx) {
    text.clear();
    ZelMacro* macro = FindCommandMacro(ctx, InitMacro(), 0);
    if (!macro) return;
    const MenuBlock block = FindMenuBlock(ctx, macro, true);
    for (ZelLine* l = block.start ? block.start->next : nullptr; l && l != block.end; l = l->next) {
        if (l->text && LineStatementKind(ctx, l->text) == 11) text += MenuLineOfOutput(l->text) + "\r\n";
        // Ends the walk at the macro's last line even if the block's end was not met.
        if (l == macro->last) break;
    }
}

bool CInitFini::Write(GlVar ctx) {
    SetCheckBit(ctx, StartupModeOf(m_mode).checkBit);
    std::vector<std::string> lines;
    for (const std::string& line : SplitTextLines(text))
        lines.push_back(MenuOutputLine(line, "   "));
    // The result is reported in lastOutcome, not in the return value.
    lastOutcome = WriteOutputBlock(ctx, InitMacro(), lines);
    return true;
}

} // namespace quintar::settings
