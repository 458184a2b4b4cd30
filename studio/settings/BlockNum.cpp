#include "settings/BlockNum.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"

#include <cstdio>

namespace quintar::settings {

void CBlockNum::Read(GlVar ctx) {
    // These defaults stand when the macro or a matching line is not found.
    increment = 1.0;
    maximum = 9999.0;
    start = 1.0;
    blockStep = 1;
    onOff = 0;
    addSpace = 0;
    registerName = "N";
    if (ZelMacro* macro = FindCommandMacro(ctx, "INIT_CFG/*", 0)) {
        const MenuBlock block = FindMenuBlock(ctx, macro, true);
        for (ZelLine* l = block.start ? block.start->next : nullptr; l && l != block.end; l = l->next) {
            // Each matching line overwrites the fields, so with several of them the last one
            // counts.
            if (l->text && LineStatementKind(ctx, l->text) == 18) {
                if (ZelStatement* cur = ZelAPI_POST_GetCurStmt(ctx)) {
                    ZelAPI_POST_FreeCurStmt(cur);
                    ZelAPI_POST_SetCurStmt(ctx, nullptr);
                }
                ZelAPI_POST_SetCurStmt(ctx, ZelAPI_POST_SetMallocCurStmt(ctx, l->text));
                int work[8] = {0};
                ZelAPI_POST_DoSeqno(ctx, work);
                const ZelSeqno& state = ctx->run->seqno;
                start = state.start;
                increment = state.incr;
                onOff = state.on ? 1 : 0;
                blockStep = state.space;
                addSpace = state.addSpace ? 1 : 0;
                registerName = state.regName;
                // Back to the default first, so a maximum taken from an earlier line's register
                // does not carry over.
                maximum = 9999.0;
                ZelRegister* reg =
                    registerName.empty() ? nullptr : ZelAPI_POST_LookAddr(ctx, registerName.c_str());
                if (reg && reg->format) maximum = reg->format->maximum;
            }
            // A second stop besides block.end: the walk does not go past the macro's last line.
            if (l == macro->last) break;
        }
        if (ZelStatement* cur = ZelAPI_POST_GetCurStmt(ctx)) {
            ZelAPI_POST_FreeCurStmt(cur);
            ZelAPI_POST_SetCurStmt(ctx, nullptr);
        }
    }
    registers = RegisterChoices(ctx, "None (value only)");
    registerIndex = FindRegisterChoice(registers, registerName);
}

void CBlockNum::RefreshRegisters() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    if (!doc || !doc->Context()) return;
    const bool listed = registerIndex > 0 && registerIndex < static_cast<int>(registers.size());
    // The text is copied before the list is replaced, since the index may point at another
    // register afterwards.
    const std::string chosen = listed ? registers[static_cast<size_t>(registerIndex)].text : std::string();
    registers = RegisterChoices(doc->Context(), "None (value only)");
    // A negative index stays as it is; 0 or an index past the old list becomes 0.
    registerIndex = listed ? FindRegisterChoice(registers, chosen) : (registerIndex < 0 ? registerIndex : 0);
}

std::string CBlockNum::Statement() const {
    char head[160];
    // With the defaults of Read the head is
    // SEQNO(START=1.000000,INCR=1.000000,SPACE=1,OFF,ADDSPACE=0, and the quoted name follows.
    std::snprintf(head, sizeof head, "   SEQNO(START=%f,INCR=%f,SPACE=%d,%s,ADDSPACE=%d,", start, increment,
                  blockStep, onOff ? "ON" : "OFF", addSpace);
    return head + DoubleQuoted(registerName) + ")";
}

bool CBlockNum::Write(GlVar ctx) {
    SetCheckBit(ctx, kCheckBit);
    // An index outside the list keeps the name from Read and leaves the register's maximum
    // unwritten.
    if (registerIndex >= 0 && registerIndex < static_cast<int>(registers.size())) {
        registerName = registers[static_cast<size_t>(registerIndex)].reg
                           ? RegisterChoiceName(registers, registerIndex)
                           : std::string("@");
        char line[128];
        std::snprintf(line, sizeof line, ".MAXIMUM = %f", maximum);
        ZelAPI_POST_UAddFunc(ctx, (registerName + line).c_str(), 1);
    }
    lastOutcome = WriteStatementBlock(ctx, "INIT_CFG/*", 18, Statement());
    return true;
}

} // namespace quintar::settings
