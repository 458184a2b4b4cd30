// extern "C" wrappers of the project's macro store.
#include "api/guard.h"
#include "base/heap.h"
#include "project/heads.h"
#include "project/macros.h"
#include "zelapi.h"

using namespace zel;
using project::MacroTextList;

namespace {

// Message 1 naming the function on the context the caller named (so its skip-error setting holds).
template <class R>
R Refused(GlVar ctx, const char* function, R failure) {
    // BadArgument takes no context, so ctx has to be made current before it is called. AddMacFnc
    // and FreeMacFnc use this because they set up no scope of their own.
    CurrentContextScope scope(ctx);
    return BadArgument(function, failure);
}

} // namespace

extern "C" {

ZelMacro* ZelAPI_POST_GetStPntm(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, static_cast<ZelMacro*>(nullptr));
    // Returns the head of the project's own macro list, not a copy. Null means either an empty
    // list or a context without a project.
    return ctx->prj ? ctx->prj->macros : nullptr;
}

int ZelAPI_POST_MacUnld(GlVar ctx, ZelMacro* m) {
    if (!IsContext(ctx) || !m) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    return Guard(__func__, 0, [&] {
        if (project::UnloadMacro(ctx, m)) return 1;
        InvalidArgument(__func__); // not a macro of this context
        return 0;
    });
}

// The two unnamed ints and the last pointer are accepted for the signature and ignored; text, kind
// and place alone reach AddStatement.
ZelLine* ZelAPI_POST_MacAddStat(GlVar ctx, const char* text, int, int, int kind, int place, void*) {
    if (!IsContext(ctx) || !text) return BadArgument(__func__, static_cast<ZelLine*>(nullptr));
    CurrentContextScope scope(ctx);
    return Guard(__func__, static_cast<ZelLine*>(nullptr), [&] {
        ZelLine* l = project::AddStatement(ctx, text, kind, place);
        if (!l) InvalidArgument(__func__); // no macro being built, or an unknown place
        return l;
    });
}

ZelMacro* ZelAPI_POST_NewMac(GlVar ctx, const char* head) {
    if (!IsContext(ctx) || !head) return BadArgument(__func__, static_cast<ZelMacro*>(nullptr));
    CurrentContextScope scope(ctx);
    return Guard(__func__, static_cast<ZelMacro*>(nullptr), [&] { return project::NewWorkMacro(ctx, head); });
}

// There is no context argument, so no scope is set up and the call runs under whatever context is
// current.
ZelLine* ZelAPI_POST_MacAlin(ZelLine* line, const char* text) {
    if (!line || !text) return BadArgument(__func__, static_cast<ZelLine*>(nullptr));
    return Guard(__func__, static_cast<ZelLine*>(nullptr), [&] { return project::InsertLineAfter(line, text); });
}

int ZelAPI_POST_MacDeLine(GlVar ctx, ZelLine* line) {
    if (!IsContext(ctx) || !line) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    return Guard(__func__, 0, [&] {
        if (project::DeleteLine(ctx, line)) return 1;
        InvalidArgument(__func__); // not a body line of this context's macros
        return 0;
    });
}

void ZelAPI_POST_SortMac(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    CurrentContextScope scope(ctx);
    GuardVoid(__func__, [&] { project::SortMacros(ctx); });
}

ZelMacro* ZelAPI_POST_GetMacPntp(ZelMacro* first, const char* text, int significantChars, int emulator) {
    // A null first is not refused here but passed on to FindByHead. Of the pointers, text alone is
    // required.
    if (!text) return BadArgument(__func__, static_cast<ZelMacro*>(nullptr));
    return Guard(__func__, static_cast<ZelMacro*>(nullptr),
                 [&] { return project::FindByHead(first, text, significantChars, emulator != 0); });
}

// Mode 2 compares a formal form (ZelFormal, whose text leads the record as a statement's does)
// with the first count items; any other mode a parsed statement with every item.
int ZelAPI_POST_MaCldCom(const char* headPattern, ZelStatement* stmt, int count, int mode) {
    if (!headPattern || !stmt) return BadArgument(__func__, 0);
    return Guard(__func__, 0, [&] {
        project::Head head = project::ParsePattern(headPattern);
        // The cast is unchecked, so mode must match the record really passed: mode 2 with a
        // ZelStatement would read it as the wrong type. The count matters in this branch and is
        // ignored in the other.
        if (mode == 2) return project::MatchForm(head, reinterpret_cast<const ZelFormal*>(stmt)->text, count) ? 1 : 0;
        return project::MatchStatement(head, stmt) ? 1 : 0;
    });
}

int ZelAPI_POST_IsMacrOk(ZelMacro* m, int mode) {
    return project::IsUsable(m, mode != 0) ? 1 : 0;
}

int ZelAPI_POST_IsToReturn(GlVar ctx, const char* lineText) {
    // A null text is refused as a bad argument, so a 0 can mean that as well as a line that does
    // not close.
    if (!IsContext(ctx) || !lineText) return BadArgument(__func__, 0);
    return project::IsClosingText(ctx, lineText) ? 1 : 0;
}

int ZelAPI_POST_MSPShow(GlVar ctx, ZelMacro* m) {
    if (!IsContext(ctx) || !m) return BadArgument(__func__, 0);
    // Gives 1 while ZM_HIDDEN is clear. As bad arguments also give 0, a 0 alone does not prove
    // that the macro is hidden.
    return (m->flags & ZM_HIDDEN) ? 0 : 1;
}

int ZelAPI_POST_AddMacFnc(GlVar ctx, ZelMacro* m) {
    if (!IsContext(ctx) || !m) return BadArgument(__func__, 0);
    // Membership is tested before m is written to, so a macro of another context keeps its flags.
    // The same test guards FreeMacFnc.
    if (!project::HoldsMacro(ctx, m)) return Refused(ctx, __func__, 0);
    // Sets one flag and keeps the others, so a second call on the same macro changes nothing and
    // still returns 1.
    m->flags |= ZM_FUNCTION;
    return 1;
}

int ZelAPI_POST_FreeMacFnc(GlVar ctx, ZelMacro* m) {
    if (!IsContext(ctx) || !m) return BadArgument(__func__, 0);
    if (!project::HoldsMacro(ctx, m)) return Refused(ctx, __func__, 0);
    // The cast makes the complement an unsigned mask like flags itself, so just this flag is
    // cleared. If the flag were 4, flags of 7 would become 3.
    m->flags &= ~static_cast<unsigned>(ZM_FUNCTION);
    return 1;
}

char* ZelAPI_POST_gCldTxt(ZelStatement* stmt) {
    if (!stmt) return BadArgument(__func__, static_cast<char*>(nullptr));
    // The caller receives a separate copy, so later changes to the statement do not reach it.
    return Guard(__func__, static_cast<char*>(nullptr), [&] { return TextDup(stmt->text); });
}

ZelMacro* ZelAPI_POST_GetWrkPntm(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, static_cast<ZelMacro*>(nullptr));
    return ctx->prj->work;
}

void ZelAPI_POST_SetWrkPntm(GlVar ctx, ZelMacro* m) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    // Stores the pointer as given, without asking whether the context holds the macro. The pointer
    // that was there before is replaced and not freed here, and null leaves no work macro.
    ctx->prj->work = m;
}

void ZelAPI_POST_SetTmpPntm(GlVar ctx, ZelMacro* m) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    // Works like the setter of the work macro, but on a separate slot, so setting one leaves the
    // other alone.
    ctx->prj->tmp = m;
}

void ZelAPI_POST_SetMacdList(GlVar ctx, ZelStrNode* list) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    // The three list setters share SetMacroList, and the enumerator picks the list. A null list is
    // not refused here but passed on.
    GuardVoid(__func__, [&] { project::SetMacroList(ctx, MacroTextList::Ignore, list); });
}

void ZelAPI_POST_SetWatchListPost(GlVar ctx, ZelStrNode* list) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    GuardVoid(__func__, [&] { project::SetMacroList(ctx, MacroTextList::WatchPost, list); });
}

void ZelAPI_POST_SetWatchListTape(GlVar ctx, ZelStrNode* list) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    GuardVoid(__func__, [&] { project::SetMacroList(ctx, MacroTextList::WatchTape, list); });
}

ZelStrNode* ZelAPI_POST_GetWatchListPost(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, static_cast<ZelStrNode*>(nullptr));
    // Hands back the node pointer from GetMacroList without copying it, so the caller looks at the
    // context's list and not at a snapshot.
    return project::GetMacroList(ctx, MacroTextList::WatchPost);
}

ZelStrNode* ZelAPI_POST_GetWatchListTape(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, static_cast<ZelStrNode*>(nullptr));
    return project::GetMacroList(ctx, MacroTextList::WatchTape);
}

} // extern "C"
