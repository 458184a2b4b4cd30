// extern "C" wrappers of the context fields that callers store and read back: run names and
// switches, text lists, the list report's page size and sections, user dialogs, the macro library.
#include "api/guard.h"
#include "core/context.h"
#include "core/fields.h"
#include "zelapi.h"

using namespace zel;

// One int field of a context sub-record.
#define ZEL_FIELD_SET(fn, record, field)              \
    void fn(GlVar ctx, int value) {                   \
        if (!IsContext(ctx)) return BadArgument(#fn); \
        ctx->record->field = value;                   \
    }
// Generates the reader that matches ZEL_FIELD_SET. An invalid context gives 0, which cannot be
// told from a stored 0. The expansion is a whole function definition, which is why the uses below
// carry no semicolon.
#define ZEL_FIELD_GET(fn, record, field)                 \
    int fn(GlVar ctx) {                                  \
        if (!IsContext(ctx)) return BadArgument(#fn, 0); \
        return ctx->record->field;                       \
    }

// Generates a setter that passes the name to SetRunName under GuardVoid. which is the bare
// enumerator and gets its RunName:: prefix here, and #fn turns the function name into the text for
// messages. A null name is not refused at this level.
#define ZEL_NAME_SET(fn, which)                                               \
    void fn(GlVar ctx, const char* name) {                                    \
        if (!IsContext(ctx)) return BadArgument(#fn);                         \
        GuardVoid(#fn, [&] { SetRunName(ctx, RunName::which, name); });      \
    }

// Hands the list pointer to SetTextList without checking it, so null is passed on as well. The
// macro fixes the signature to the context first and the list second.
#define ZEL_LIST_SET(fn, which)                         \
    void fn(GlVar ctx, ZelStrNode* list) {              \
        if (!IsContext(ctx)) return BadArgument(#fn);   \
        SetTextList(ctx, TextList::which, list);        \
    }
// Returns what GetTextList finds for the same enumerator that the setter uses, so a setter and a
// getter form a pair only if both name the same TextList value.
#define ZEL_LIST_GET(fn, which)                                                  \
    ZelStrNode* fn(GlVar ctx) {                                                  \
        if (!IsContext(ctx)) return BadArgument(#fn, static_cast<ZelStrNode*>(nullptr)); \
        return GetTextList(ctx, TextList::which);                                \
    }

namespace {

// Message 1 on the context the caller named, so its skip-error setting holds.
void BadValue(GlVar ctx, const char* function) {
    // BadArgument has no context parameter, so making ctx current is the only way to tie the
    // message to it. The wrappers call this after IsContext has passed; for an invalid context
    // they call BadArgument directly.
    CurrentContextScope scope(ctx);
    BadArgument(function);
}

}  // namespace

extern "C" {

/* ---- run names and switches (used by the runs) ---- */

ZEL_NAME_SET(ZelAPI_POST_SetClName, Cl)
ZEL_NAME_SET(ZelAPI_POST_SetTapeName, Tape)
ZEL_NAME_SET(ZelAPI_POST_SetListame, List)

const char* ZelAPI_POST_GetTapeName(GlVar ctx) {
    // The cast gives the null the return type of the function, const char*.
    if (!IsContext(ctx)) return BadArgument(__func__, static_cast<const char*>(nullptr));
    return GetRunName(ctx, RunName::Tape);
}

// The context comes last here, so ZEL_NAME_SET, which puts it first, cannot generate this
// function. The body does the same as the macro with RunName::Inter.
void ZelAPI_SetInterFile(const char* name, GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    GuardVoid(__func__, [&] { SetRunName(ctx, RunName::Inter, name); });
}

void ZelAPI_SetUserInter(const char* name, GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    // Stored under its own selector, so it does not replace the name set by ZelAPI_SetInterFile.
    GuardVoid(__func__, [&] { SetRunName(ctx, RunName::UserInter, name); });
}

void ZelAPI_SetQcStatusFlag(int flag, GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    // The flag is stored as given, without folding it to 0 or 1. It is written out by hand because
    // the context is the last argument.
    ctx->settings->qcStatus = flag;
}

ZEL_FIELD_SET(ZelAPI_POST_SetcReateList, settings, createList)
ZEL_FIELD_SET(ZelAPI_POST_SetPostQuit, settings, quit)

// The second argument is reserved.
void ZelAPI_POST_SeTapeNameAptisoInd(GlVar ctx, int state, int) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    // Keeps the value of state unchanged; what is reserved has no effect on it.
    ctx->settings->tapeNameAptIso = state;
}

void ZelAPI_POST_SetDebugger(GlVar ctx, int on) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    // Any nonzero value is stored as 1, so 5 and -1 both become 1. The setters made by
    // ZEL_FIELD_SET keep the number itself instead.
    ctx->debug->debuggerOn = on ? 1 : 0;
}

void ZelAPI_POST_SetOdTnio(GlVar ctx, ZelStream* s) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    // Only the pointer is stored, and null is accepted. The previous stream is neither closed nor
    // freed here, so its owner has to see to that.
    ctx->output->stream = s;
}

// The caller releases the statement it replaces (FreeCurStmt) before it sets the next one.
void ZelAPI_POST_SetCurStmt(GlVar ctx, ZelStatement* stmt) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    ctx->prj->curStmt = stmt;
}

ZelStatement* ZelAPI_POST_GetCurStmt(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, static_cast<ZelStatement*>(nullptr));
    // Returns the stored pointer without giving up the project's hold on it. A caller that is
    // about to set a new statement can fetch the old one here, in time to release it.
    return ctx->prj->curStmt;
}

/* ---- text lists ---- */

ZEL_LIST_SET(ZelAPI_POST_SetGloblList, Global)
ZEL_LIST_GET(ZelAPI_POST_GetGloblList, Global)
ZEL_LIST_GET(ZelAPI_POST_GetGlobList, Global)
ZEL_LIST_SET(ZelAPI_POST_SetemPlat1, Templates)
ZEL_LIST_GET(ZelAPI_POST_GetemPlat1, Templates)
ZEL_LIST_SET(ZelAPI_POST_SetVars, ReportVars)

/* ---- list report: page size and sections ---- */

ZEL_FIELD_GET(ZelAPI_POST_GetPrCols, prj, prCols)
ZEL_FIELD_GET(ZelAPI_POST_GetPrPage, prj, prPage)

void ZelAPI_POST_SetPrCols(GlVar ctx, int columns) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    // SetPageColumns decides whether the number is acceptable, and a false is reported on this
    // context through BadValue. The function returns nothing, so the message is the only sign of a
    // refusal.
    if (!SetPageColumns(ctx, columns)) BadValue(ctx, __func__);
}

void ZelAPI_POST_SetPrPage(GlVar ctx, int lines) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    // Works like the column setter: the limits are those of SetPageLines, not of this wrapper.
    if (!SetPageLines(ctx, lines)) BadValue(ctx, __func__);
}

// The four sections of the report go through the same list macros and differ only in the TextList
// value. Setter and getter of a section must name the same value, or a caller would read back
// another section.
ZEL_LIST_SET(ZelAPI_POST_SetPtHeadf, ProgHeader)
ZEL_LIST_GET(ZelAPI_POST_GetPtHeadf, ProgHeader)
ZEL_LIST_SET(ZelAPI_POST_SetPtFootf, ProgFooter)
ZEL_LIST_GET(ZelAPI_POST_GetPtFootf, ProgFooter)
ZEL_LIST_SET(ZelAPI_POST_SetPtpHeadf, PageHeader)
ZEL_LIST_GET(ZelAPI_POST_GetPtpHeadf, PageHeader)
ZEL_LIST_SET(ZelAPI_POST_SetPtpFootf, PageFooter)
ZEL_LIST_GET(ZelAPI_POST_GetPtpFootf, PageFooter)

/* ---- user dialogs: list heads, current dialog and its showing mode ---- */

// Only the heads change hands: a list set aside with SetfDlgSt(ctx, null) stays the caller's.
ZelUserDialog* ZelAPI_POST_GetfDlgSt(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, static_cast<ZelUserDialog*>(nullptr));
    // Returns the head itself. To set a list aside, read it here first, because setting null
    // afterwards overwrites the project's pointer to it.
    return ctx->prj->dialogs;
}

void ZelAPI_POST_SetfDlgSt(GlVar ctx, ZelUserDialog* list) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    // Overwrites the head without freeing the old list, and leaves curDialog alone. A current
    // dialog that belongs to the old list stays set until ZelAPI_POST_SetcDlgSt changes it.
    ctx->prj->dialogs = list;
}

void ZelAPI_POST_SetPdlgLst(GlVar ctx, ZelUserDialog* list) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    // Writes the same field as ZelAPI_POST_SetfDlgSt, so the later of the two calls wins.
    ctx->prj->dialogs = list;
}

void ZelAPI_POST_SetcDlgSt(GlVar ctx, ZelUserDialog* dialog) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    // The dialog is not looked up in the project's list, so the caller must make sure that it
    // exists as long as it is current. Null clears the setting.
    ctx->prj->curDialog = dialog;
}

ZEL_FIELD_SET(ZelAPI_POST_SetglUserDlgTest, prj, dialogTest)

/* ---- macro library setting ---- */

ZelMsp* ZelAPI_POST_CreatImpMacLib(GlVar ctx, const char* file, const char* replacement, int protect,
                                   int hide, int save, int pathKind, int flag6, int init, int initCfg,
                                   int finiCfg) {
    if (!IsContext(ctx)) return BadArgument(__func__, static_cast<ZelMsp*>(nullptr));
    unsigned flags = 0;
    // Checks the eight switches and packs them into one word. If LibraryFlags returns false, the
    // message goes out and null is returned before SetLibrary is called, so this call leaves the
    // library setting alone.
    if (!LibraryFlags(protect, hide, save, pathKind, flag6, init, initCfg, finiCfg, &flags)) {
        BadValue(ctx, __func__);
        return nullptr;
    }
    // The scope is opened only for the call that sets the library; on the refusal path above,
    // BadValue opens its own.
    CurrentContextScope scope(ctx);
    return Guard(__func__, static_cast<ZelMsp*>(nullptr),
                 [&] { return SetLibrary(ctx, file, replacement, flags); });
}

ZelMsp* ZelAPI_POST_GetMSPList(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, static_cast<ZelMsp*>(nullptr));
    // The pointer belongs to the project and must not be used after ZelAPI_POST_MSPFree.
    return ctx->prj->msp;
}

void ZelAPI_POST_MSPFree(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    FreeLibrary(ctx);
}

}  // extern "C"
