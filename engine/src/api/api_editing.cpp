// Editing functions of the project store: thin wrappers.
#include <cstring>

#include "api/guard.h"
#include "base/lists.h"
#include "project/controller.h"
#include "project/dialogs.h"
#include "project/docs.h"
#include "project/grammar.h"
#include "project/import.h"
#include "project/msp.h"
#include "project/sequences.h"
#include "post/run.h"
#include "project/store.h"
#include "zelapi.h"

using namespace zel;
namespace pj = zel::project;

namespace {

// Runs body under Guard with ctx as the current context, the common path of the wrappers that both
// take a context and call code needing one. R is deduced from failure, so pointer wrappers must
// pass a typed null: a bare nullptr would make R std::nullptr_t. Callers check ctx with IsContext
// first, since nothing here does. Bodies that have no result of their own return a dummy 0,
// because InContext has to return an R.
template <class R, class F>
R InContext(GlVar ctx, const char* function, R failure, F&& body) {
    // The scope is declared before the Guard call, so it ends only after Guard has returned.
    // Whatever Guard does about a failing body therefore still happens with ctx as the current
    // context.
    CurrentContextScope scope(ctx);
    return Guard(function, failure, body);
}

}  // namespace

extern "C" {

/* ---- registers ---- */

ZelRegister* ZelAPI_POST_AddAddr(GlVar ctx, const char* name) {
    // The cast makes the failure value a ZelRegister*, which fixes the type that the wrapper
    // passes back.
    if (!IsContext(ctx) || !name) return BadArgument(__func__, static_cast<ZelRegister*>(nullptr));
    return InContext(ctx, __func__, static_cast<ZelRegister*>(nullptr), [&] { return pj::AddRegister(ctx, name); });
}

ZelRegister* ZelAPI_POST_LookAddr(GlVar ctx, const char* name) {
    if (!IsContext(ctx) || !name) return BadArgument(__func__, static_cast<ZelRegister*>(nullptr));
    // A null answer covers both a rejected argument and whatever null FindRegister itself returns,
    // so callers cannot tell these apart from the pointer alone.
    return InContext(ctx, __func__, static_cast<ZelRegister*>(nullptr), [&] { return pj::FindRegister(ctx, name); });
}

int ZelAPI_POST_DeltAddr(GlVar ctx, const char* name) {
    if (!IsContext(ctx) || !name) return BadArgument(__func__, 0);
    // The bool becomes the 1 or 0 of the C interface. As 0 is also the failure value, 0 means
    // "nothing deleted" for whatever reason.
    return InContext(ctx, __func__, 0, [&] { return pj::DeleteRegister(ctx, name) ? 1 : 0; });
}

void ZelAPI_POST_SetConAddr(GlVar ctx, ZelRegister* list) {
    // Only the context is checked. A null list is passed on to ReplaceRegisters rather than
    // rejected as a bad argument.
    if (!IsContext(ctx)) return BadArgument(__func__);
    InContext(ctx, __func__, 0, [&] { pj::ReplaceRegisters(ctx, list); return 0; });
}

int ZelAPI_POST_DumyAddrSpik(GlVar ctx, ZelRegister* reg) {
    if (!IsContext(ctx) || !reg) return BadArgument(__func__, 0);
    // Reads the flag straight from the record and folds any nonzero value to 1. The context is
    // only validated; the answer does not depend on it.
    return reg->hidden ? 1 : 0;
}

ZelTableLink* ZelAPI_POST_GetMallocTabl(ZelRegister* reg) {
    if (!reg) return BadArgument(__func__, static_cast<ZelTableLink*>(nullptr));
    // There is no context parameter to make current, so this uses Guard directly instead of
    // InContext.
    return Guard(__func__, static_cast<ZelTableLink*>(nullptr), [&] { return pj::NewTableLink(reg); });
}

// Frees just the link's own block, and null is a no-op. Nothing is unhooked here: a link that is
// still reachable from a register must be taken out of that list by the caller first. The block
// has to come from the malloc family.
void ZelAPI_POST_FreeUTable(ZelTableLink* link) { std::free(link); }

/* ---- controller tables ---- */

ZelCtlTable* ZelAPI_POST_GcOnTabl(GlVar ctx, const char* name) {
    if (!IsContext(ctx) || !name) return BadArgument(__func__, static_cast<ZelCtlTable*>(nullptr));
    return InContext(ctx, __func__, static_cast<ZelCtlTable*>(nullptr), [&] { return pj::FindTable(ctx, name); });
}

int ZelAPI_POST_AddTabl(GlVar ctx, const char* names) {
    if (!IsContext(ctx) || !names) return BadArgument(__func__, 0);
    // Passes on the int of AddTables unchanged instead of folding it to 1 or 0 as the bool
    // wrappers do; the failure value is 0.
    return InContext(ctx, __func__, 0, [&] { return pj::AddTables(ctx, names); });
}

int ZelAPI_POST_DelTabl(GlVar ctx, const char* names) {
    if (!IsContext(ctx) || !names) return BadArgument(__func__, 0);
    return InContext(ctx, __func__, 0, [&] { return pj::DeleteTables(ctx, names); });
}

// Adds an entry of n values to a table. n may run from 0 to 4096, and values may be null only when
// n is 0: n = 0 with null values passes, n = 3 with null values is refused, and so is n = 4097.
// index is not checked here, so its rules are those of AddTableEntry.
ZelCtlTableEntry* ZelAPI_POST_ConAddTable(ZelCtlTable* table, int index, const double* values, int n) {
    if (!table || n < 0 || n > 4096 || (n > 0 && !values))
        return BadArgument(__func__, static_cast<ZelCtlTableEntry*>(nullptr));
    return Guard(__func__, static_cast<ZelCtlTableEntry*>(nullptr),
                 [&] { return pj::AddTableEntry(table, index, values, n); });
}

// The unnamed int is accepted for the interface and ignored. The call is handed the table, not a
// pointer to the caller's pointer, so the caller's variable keeps its value.
void ZelAPI_POST_ConDispTabl(ZelCtlTable* table, int) {
    if (!table) return BadArgument(__func__);
    pj::FreeTableEntries(table);
}

/* ---- function codes ---- */

ZelFunction* ZelAPI_POST_CrFunc(GlVar ctx, const char* code, int modal, int a, int b, int c, int d, int output,
                                int options) {
    if (!IsContext(ctx) || !code) return BadArgument(__func__, static_cast<ZelFunction*>(nullptr));
    // Gathers the four separate ints into the array that CreateFunction takes, in the order a, b,
    // c, d. The lambda captures the array by reference, which holds because the body runs before
    // this function returns.
    const int words[4] = {a, b, c, d};
    return InContext(ctx, __func__, static_cast<ZelFunction*>(nullptr),
                     [&] { return pj::CreateFunction(ctx, code, modal, words, output, options); });
}

ZelFunction* ZelAPI_POST_GpFunc(GlVar ctx, const char* code) {
    if (!IsContext(ctx) || !code) return BadArgument(__func__, static_cast<ZelFunction*>(nullptr));
    return InContext(ctx, __func__, static_cast<ZelFunction*>(nullptr), [&] { return pj::FindFunction(ctx, code); });
}

// Same lookup under a name that differs from ZelAPI_POST_GpFunc only in the case of one letter; C
// linkage keeps the two symbols apart. As the call is forwarded, a bad argument is reported under
// the name ZelAPI_POST_GpFunc.
ZelFunction* ZelAPI_POST_gpFunc(GlVar ctx, const char* code) { return ZelAPI_POST_GpFunc(ctx, code); }

// Another name for the same lookup, and it too reports bad arguments as ZelAPI_POST_GpFunc.
ZelFunction* ZelAPI_POST_LookFunc(GlVar ctx, const char* code) { return ZelAPI_POST_GpFunc(ctx, code); }

void ZelAPI_POST_ConDispFunc(GlVar ctx, ZelFunction* f) {
    if (!IsContext(ctx) || !f) return BadArgument(__func__);
    // The failure value is 1 here, not 0. Only a false from DeleteFunction, meaning that it did
    // not delete f, leads to the BadArgument call; a failure that Guard answers with the 1 is not
    // reported a second time as a bad argument.
    if (!InContext(ctx, __func__, 1, [&] { return pj::DeleteFunction(ctx, f) ? 1 : 0; })) BadArgument(__func__);
}

void ZelAPI_POST_SetConFunc(GlVar ctx, ZelFunction* list) {
    // As with the registers, a null list is let through to ReplaceFunctions; only the context is
    // checked.
    if (!IsContext(ctx)) return BadArgument(__func__);
    InContext(ctx, __func__, 0, [&] { pj::ReplaceFunctions(ctx, list); return 0; });
}

void ZelAPI_POST_RhshFunc(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    InContext(ctx, __func__, 0, [&] { pj::RelinkFunctions(ctx); return 0; });
}

int ZelAPI_POST_GMfUnc(const char* text) {
    // Works on the text alone, so neither a context nor InContext is involved. The 0 for null text
    // shares its range with the results of GMCodeLetter.
    if (!text) return BadArgument(__func__, 0);
    return pj::GMCodeLetter(text);
}

/* ---- mode groups ---- */

int ZelAPI_POST_AdMode(GlVar ctx, const char* path) {
    if (!IsContext(ctx) || !path) return BadArgument(__func__, 0);
    // Mode paths are passed on as they are. Their syntax is the business of the project code, and
    // a path it turns down comes back as 0, just like a null path.
    return InContext(ctx, __func__, 0, [&] { return pj::AddMode(ctx, path) ? 1 : 0; });
}

int ZelAPI_POST_DelMode(GlVar ctx, const char* path) {
    if (!IsContext(ctx) || !path) return BadArgument(__func__, 0);
    return InContext(ctx, __func__, 0, [&] { return pj::DeleteMode(ctx, path) ? 1 : 0; });
}

int ZelAPI_POST_IniMode(GlVar ctx, const char* path) {
    if (!IsContext(ctx) || !path) return BadArgument(__func__, 0);
    return InContext(ctx, __func__, 0, [&] { return pj::SetInitialMode(ctx, path) ? 1 : 0; });
}

ZelModeGroup* ZelAPI_POST_ModeGtitle(GlVar ctx, const char* name) {
    if (!IsContext(ctx) || !name) return BadArgument(__func__, static_cast<ZelModeGroup*>(nullptr));
    return InContext(ctx, __func__, static_cast<ZelModeGroup*>(nullptr), [&] { return pj::FindGroup(ctx, name); });
}

ZelFunction* ZelAPI_POST_MrtFunc(GlVar ctx, ZelModeGroup* group, const char* member) {
    if (!IsContext(ctx) || !group || !member) return BadArgument(__func__, static_cast<ZelFunction*>(nullptr));
    // Looks the member up by name within the group and answers with its first function. An unknown
    // member and a member without functions both give null, and neither is reported as a bad
    // argument. The null test has to come before nfuncs is read.
    ZelMember* m = pj::FindMember(group, member);
    return m && m->nfuncs > 0 ? m->funcs[0] : nullptr;
}

ZelMember* ZelAPI_POST_Gmodfunc(ZelFunction* f) {
    if (!f) return BadArgument(__func__, static_cast<ZelMember*>(nullptr));
    // Follows the back pointer stored in the function record, so the result is whatever member is
    // recorded there, null included.
    return f->member;
}

// Forwards to ZelAPI_POST_Gmodfunc, which is also the name that a null f is reported under.
ZelMember* ZelAPI_POST_GetMemberByFunc(ZelFunction* f) { return ZelAPI_POST_Gmodfunc(f); }

ZelFunction* ZelAPI_POST_GetModeActiveFunc(GlVar ctx, ZelMember* member) {
    if (!IsContext(ctx) || !member) return BadArgument(__func__, static_cast<ZelFunction*>(nullptr));
    // Entry 0 of the member's function array is taken as the answer, the same choice as in
    // ZelAPI_POST_MrtFunc. An empty member gives null without a message, and the count is tested
    // first so that funcs is not read when it holds nothing.
    return member->nfuncs > 0 ? member->funcs[0] : nullptr;
}

int ZelAPI_POST_RemoveFuncMember(ZelMember* member, ZelFunction* f) {
    if (!member || !f) return BadArgument(__func__, 0);
    return pj::UnbindFunction(member, f) ? 1 : 0;
}

// Removes by position what ZelAPI_POST_RemoveFuncMember removes by pointer. With nfuncs = 3 the
// indexes 0 to 2 are accepted and 3 is refused; an empty member refuses every index. The range
// test must stay ahead of the funcs[index] read.
int ZelAPI_POST_RemoveFuncFromMember(ZelMember* member, int index) {
    if (!member || index < 0 || index >= member->nfuncs) return BadArgument(__func__, 0);
    // UnbindFunction gets the function found at the index, not the index itself, so both removal
    // calls end in the same code.
    return pj::UnbindFunction(member, member->funcs[index]) ? 1 : 0;
}

/* ---- use, activation and APT lists ---- */

int ZelAPI_POST_ConFuncUse(GlVar ctx, ZelFunction* f, const char* names, int) {
    // names may be null and is then passed on to SetUseList. The last int of the interface is
    // ignored.
    if (!IsContext(ctx) || !f) return BadArgument(__func__, 0);
    // SetUseList gives no result to pass on, so 1 says only that the call ran through, not that
    // each name was found.
    return InContext(ctx, __func__, 0, [&] { pj::SetUseList(ctx, f, names); return 1; });
}

int ZelAPI_POST_ConFuncUseAxis(ZelFunction* f, const char* flags) {
    if (!f) return BadArgument(__func__, 0);
    // flags is not checked here, so a null reaches SetUseAxes. With no context parameter, plain
    // Guard is enough.
    return Guard(__func__, 0, [&] { pj::SetUseAxes(f, flags); return 1; });
}

int ZelAPI_POST_ConConAddr(GlVar ctx, ZelFunction* f, int) {
    if (!IsContext(ctx) || !f) return BadArgument(__func__, 0);
    return InContext(ctx, __func__, 0, [&] { pj::ResolveUseLists(ctx, f); return 1; });
}

// Takes the list head directly, without a context. The caller must clear any pointer that still
// refers to the list, because nothing here resets the owner's field.
void ZelAPI_POST_ConDispUse(ZelUseEntry* list) { pj::FreeUseList(list); }

int ZelAPI_POST_ConFuncActive(GlVar ctx, const char* code, const char* modes) {
    // code is required while modes may be null, which is left for SetActivates to interpret.
    if (!IsContext(ctx) || !code) return BadArgument(__func__, 0);
    return InContext(ctx, __func__, 0, [&] { return pj::SetActivates(ctx, code, modes) ? 1 : 0; });
}

void ZelAPI_POST_ConDispActive(ZelStrNode* list) { StrListFree(list); }

void ZelAPI_POST_ConDispApt(ZelFuncApt* list) { pj::FreeAptList(list); }

// Shares SetFunctionApt with ZelAPI_POST_FncAptAdCom; the last argument, false here and true
// there, tells the two apart. This form also lets data be null, which the other one refuses.
ZelFuncApt* ZelAPI_POST_FncAptCom(GlVar ctx, ZelFunction* f, const char* data, const char* condition, int) {
    if (!IsContext(ctx) || !f) return BadArgument(__func__, static_cast<ZelFuncApt*>(nullptr));
    return InContext(ctx, __func__, static_cast<ZelFuncApt*>(nullptr),
                     [&] { return pj::SetFunctionApt(ctx, f, data, condition, false); });
}

ZelFuncApt* ZelAPI_POST_FncAptAdCom(GlVar ctx, ZelFunction* f, const char* data, const char* condition) {
    // data is required in this variant, unlike in ZelAPI_POST_FncAptCom; condition may be null in
    // both.
    if (!IsContext(ctx) || !f || !data) return BadArgument(__func__, static_cast<ZelFuncApt*>(nullptr));
    return InContext(ctx, __func__, static_cast<ZelFuncApt*>(nullptr),
                     [&] { return pj::SetFunctionApt(ctx, f, data, condition, true); });
}

int ZelAPI_POST_FncBuildModApt(GlVar ctx, ZelFunction* f) {
    if (!IsContext(ctx) || !f) return BadArgument(__func__, 0);
    return InContext(ctx, __func__, 0, [&] { return pj::BuildModeApt(ctx, f) ? 1 : 0; });
}

/* ---- user settings ---- */

int ZelAPI_POST_UAddFunc(GlVar ctx, const char* line, int) {
    // A setting needs an equals sign somewhere in the line: "A=1" passes and "A" is refused. Only
    // its presence is tested, so "=1" also gets as far as AddUserSetting. The null test comes
    // first because strchr must not be given a null pointer.
    if (!IsContext(ctx) || !line || !std::strchr(line, '=')) return BadArgument(__func__, 0);
    return InContext(ctx, __func__, 0, [&] { pj::AddUserSetting(ctx, line); return 1; });
}

/* ---- grammar ---- */

ZelGramSym* ZelAPI_POST_GramAddSymbl(GlVar ctx, const char* sysSymbol, const char* sysSyntax, const char* ctlSymbol,
                                     const char* ctlSyntax, const char* macro, int, unsigned flags1, int instruction,
                                     int motion, unsigned flags2) {
    // None of the texts is required at this level, so a null symbol, syntax or macro goes on to
    // AddGramSymbol. The unnamed int between macro and flags1 is dropped, which matters when
    // matching arguments by position.
    if (!IsContext(ctx)) return BadArgument(__func__, static_cast<ZelGramSym*>(nullptr));
    return InContext(ctx, __func__, static_cast<ZelGramSym*>(nullptr), [&] {
        return pj::AddGramSymbol(ctx, sysSymbol, sysSyntax, ctlSymbol, ctlSyntax, macro, flags1, instruction, motion,
                                 flags2);
    });
}

void ZelAPI_POST_ConDispGrammarAll(GlVar ctx, int, int) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    InContext(ctx, __func__, 0, [&] { pj::FreeGrammar(ctx); return 0; });
}

// Passes both arguments straight through with no check and no context; the unnamed int in the
// middle has no effect.
unsigned ZelAPI_POST_GramFlag(const char* symbol, int, unsigned word) { return pj::SymbolFlags(symbol, word); }

int ZelAPI_POST_GetGramUserName(ZelGramSym*, ZelGramToken* token, int, char* buf) {
    // The symbol argument is ignored and only the token counts. No buffer length is passed on, so
    // the caller has to provide room for the full name that SymbolUserName writes.
    if (!token || !buf) return BadArgument(__func__, 0);
    return pj::SymbolUserName(token, buf) ? 1 : 0;
}

int ZelAPI_POST_LoadVarDef(GlVar ctx, const char* text) {
    if (!IsContext(ctx) || !text) return BadArgument(__func__, 0);
    return InContext(ctx, __func__, 0, [&] { return pj::LoadVariableDef(ctx, text) ? 1 : 0; });
}

void ZelAPI_POST_DelAllVarDef(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    InContext(ctx, __func__, 0, [&] { pj::FreeVariableDefs(ctx); return 0; });
}

ZelFreeVar* ZelAPI_POST_BuildFreeVar(GlVar ctx, const char* startChars, const char* endChars, const char* allowed,
                                     int minLen, int maxLen, const char* mustStart, const char* mustEnd, int from,
                                     int to, const char* checkMacro, const char* activeMacro, double notExist,
                                     double notExistCond, double initial, int allowIndex, int reserved,
                                     int createWithInitial, int notExistOn, int notExistCondOn, int vacancy,
                                     int allowString) {
    if (!IsContext(ctx)) return BadArgument(__func__, static_cast<ZelFreeVar*>(nullptr));
    unsigned options = 0;
    // The position in this array is the bit number in options: allowIndex is 1, reserved 2,
    // createWithInitial 4, notExistOn 8, notExistCondOn 16, vacancy 32 and allowString 64. With
    // allowIndex and notExistOn set, options becomes 1 + 8 = 9. Reordering the array changes the
    // meaning of the word that AddFreeVariable receives.
    int bits[] = {allowIndex, reserved, createWithInitial, notExistOn, notExistCondOn, vacancy, allowString};
    // Any nonzero switch sets its bit, so 2 or -1 counts the same as 1. The bound 7 is the length
    // of bits and must grow with it.
    for (int k = 0; k < 7; ++k)
        if (bits[k]) options |= 1u << k;
    // The texts are filled in by position, so their order must follow the order in FreeVarTexts.
    // It is not the order of the parameters, where the lengths and the range stand between the
    // texts. Each of them may be null here.
    pj::FreeVarTexts t{startChars, endChars, allowed, mustStart, mustEnd, checkMacro, activeMacro};
    return InContext(ctx, __func__, static_cast<ZelFreeVar*>(nullptr), [&] {
        return pj::AddFreeVariable(ctx, t, minLen, maxLen, from, to, notExist, notExistCond, initial, options);
    });
}

void ZelAPI_POST_DelFreeVar(GlVar ctx, ZelFreeVar* def) {
    if (!IsContext(ctx) || !def) return BadArgument(__func__);
    // As in ZelAPI_POST_ConDispFunc, the failure value 1 keeps the extra BadArgument for the case
    // where DeleteFreeVariable returns false.
    if (!InContext(ctx, __func__, 1, [&] { return pj::DeleteFreeVariable(ctx, def) ? 1 : 0; })) BadArgument(__func__);
}

ZelCeError* ZelAPI_POST_CEerrAppend(GlVar ctx, int id, char* name, char* driven, char* condition, char* message,
                                    char* macro, unsigned flags) {
    // Only the context is checked; the texts, the id and the flags reach AppendCeError as given.
    if (!IsContext(ctx)) return BadArgument(__func__, static_cast<ZelCeError*>(nullptr));
    return InContext(ctx, __func__, static_cast<ZelCeError*>(nullptr),
                     [&] { return pj::AppendCeError(ctx, id, name, driven, condition, message, macro, flags); });
}

void ZelAPI_POST_SetStCEerror(GlVar ctx, ZelCeError* list) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    InContext(ctx, __func__, 0, [&] { pj::ReplaceCeErrors(ctx, list); return 0; });
}

/* ---- user dialogs ---- */

ZelUserDialog* ZelAPI_POST_AdNod(GlVar ctx, const char* name) {
    if (!IsContext(ctx) || !name) return BadArgument(__func__, static_cast<ZelUserDialog*>(nullptr));
    return InContext(ctx, __func__, static_cast<ZelUserDialog*>(nullptr), [&] { return pj::AddDialog(ctx, name); });
}

ZelDlgEntity* ZelAPI_POST_AddEntityNode(ZelUserDialog* dialog, int id, int type, int row, int column, int size,
                                        const char* macro, const char* variable, int varType, const char* value,
                                        const char* label) {
    // type and varType must each lie between 0 and 3, so 4 or -1 is refused. The id, the row,
    // column and size and all the texts are passed on unchecked.
    if (!dialog || type < 0 || type > 3 || varType < 0 || varType > 3)
        return BadArgument(__func__, static_cast<ZelDlgEntity*>(nullptr));
    return Guard(__func__, static_cast<ZelDlgEntity*>(nullptr), [&] {
        return pj::AddEntity(dialog, id, type, row, column, size, macro, variable, varType, value, label);
    });
}

void ZelAPI_POST_DelNode(GlVar ctx, ZelUserDialog* dialog) {
    if (!IsContext(ctx) || !dialog) return BadArgument(__func__);
    // A false from DeleteDialog is reported as a bad argument; the failure value 1 prevents a
    // second report for a failure inside the guarded call.
    if (!InContext(ctx, __func__, 1, [&] { return pj::DeleteDialog(ctx, dialog) ? 1 : 0; })) BadArgument(__func__);
}

// Callers pass either a detached list or the context whose (imported) list is to go.
void ZelAPI_POST_DelAllNode(ZelUserDialog* list) {
    // The parameter type cannot tell the two uses apart, so the pointer is reinterpreted and
    // IsContext decides. This test must come before FreeDialogs, and the early return must stay:
    // otherwise a context would be released as if it were a dialog list.
    GlVar ctx = reinterpret_cast<GlVar>(list);
    if (IsContext(ctx)) {
        InContext(ctx, __func__, 0, [&] { pj::FreeContextDialogs(ctx); return 0; });
        return;
    }
    pj::FreeDialogs(list);
}

/* ---- descriptions ---- */

ZelMacDesc* ZelAPI_POST_BuildMac(ZelMacDesc* last, const char* name) {
    // Only name is required. last may be null and is handed to NewMacroDescription as it is.
    if (!name) return BadArgument(__func__, static_cast<ZelMacDesc*>(nullptr));
    return Guard(__func__, static_cast<ZelMacDesc*>(nullptr), [&] { return pj::NewMacroDescription(last, name); });
}

void ZelAPI_POST_DescDisMac(ZelMacDesc* entry) { pj::FreeMacDesc(entry); }

ZelHistory* ZelAPI_POST_BuildHisTory(ZelHistory* last, int year, int month, int day) {
    // The date is checked before anything is built, so an invalid one creates no entry. last is
    // not part of the check.
    if (!pj::ValidDate(year, month, day)) return BadArgument(__func__, static_cast<ZelHistory*>(nullptr));
    return Guard(__func__, static_cast<ZelHistory*>(nullptr), [&] { return pj::NewHistory(last, year, month, day); });
}

void ZelAPI_POST_DescDisPhist(ZelHistory* entry) { pj::FreeHistory(entry); }

void ZelAPI_POST_dGetDate(ZelDate* date) {
    if (!date) return BadArgument(__func__);
    *date = pj::Today();
}

/* ---- macro library ---- */

int ZelAPI_POST_MSPLoad(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, 0);
    // Zero from LoadLibraryMacros counts as success and only a negative result turns into 0. A
    // library that yields 0 is therefore not an error for the caller.
    return InContext(ctx, __func__, 0, [&] { return pj::LoadLibraryMacros(ctx) >= 0 ? 1 : 0; });
}

int ZelAPI_POST_MSPUnLoad(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, 0);
    return InContext(ctx, __func__, 0, [&] { pj::UnloadLibraryMacros(ctx); return 1; });
}

/* ---- import ---- */

int ZelAPI_POST_Import(GlVar ctx, const char* file, int read, int, int controller, int machine, int macros,
                       int commit, int, int view, int dialogs, int) {
    // read must be nonzero, otherwise the call is refused as a bad argument just like a null file.
    // The unnamed ints are ignored.
    if (!IsContext(ctx) || !file || !read) return BadArgument(__func__, 0);
    pj::ImportParts parts;
    parts.controller = controller;
    parts.machine = machine;
    parts.macros = macros;
    parts.commit = commit;
    parts.view = view;
    parts.dialogs = dialogs;
    // Replacing the controller or the machine under a running macro would pull its records away.
    if ((controller || machine) && post::RefuseInUse(ctx)) return 0;
    // Reached only if no controller or machine is to be replaced, or if RefuseInUse did not
    // object. An import with controller = 0, machine = 0 and macros = 1 skips that question
    // altogether. A refusal returns 0 before Import is called, so the store is still as it was.
    return InContext(ctx, __func__, 0, [&] { return pj::Import(ctx, file, parts) ? 1 : 0; });
}

ZelImpEntry* ZelAPI_POST_GetImpMac(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, static_cast<ZelImpEntry*>(nullptr));
    // Hands out the store's own list head, not a copy. The caller must not free it, and must not
    // use it after ZelAPI_POST_DispImpMac has released the entries.
    return ctx->prj->imports;
}

void ZelAPI_POST_DispImpMac(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    pj::FreeImportEntries(ctx);
}

ZelStrNode* ZelAPI_POST_GetViewImpMac(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, static_cast<ZelStrNode*>(nullptr));
    // Also the store's own list; ZelAPI_POST_DispViewImpMac is the call that releases the import
    // views, after which the pointer must be dropped.
    return ctx->prj->viewMac;
}

ZelStrNode* ZelAPI_POST_GetViewImpDes(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, static_cast<ZelStrNode*>(nullptr));
    return ctx->prj->viewDes;
}

void ZelAPI_POST_DispViewImpMac(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    pj::FreeImportViews(ctx);
}

int ZelAPI_POST_AfterLoad(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, 0);
    // RelinkStore has no result to report, so 1 means that it ran to its end.
    return InContext(ctx, __func__, 0, [&] { pj::RelinkStore(ctx); return 1; });
}

/* ---- output sequences ---- */

ZelSequence* ZelAPI_POST_SequenceReadMacro(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, static_cast<ZelSequence*>(nullptr));
    return InContext(ctx, __func__, static_cast<ZelSequence*>(nullptr), [&] { return pj::ReadSequences(ctx); });
}

// The list comes first and the context second, the reverse of the other wrappers here. first is
// not checked, so a null list is passed on to WriteSequences.
int ZelAPI_POST_SequenceWriteMacro(ZelSequence* first, GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, 0);
    return InContext(ctx, __func__, 0, [&] { pj::WriteSequences(ctx, first); return 1; });
}

}  // extern "C"
