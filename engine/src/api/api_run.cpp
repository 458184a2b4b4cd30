// extern "C" wrappers of the post run: PostMain, RunPost, the values of the run in progress, the
// current statement of the block-number dialog and the stream helpers of the output listing.
#include <cstdlib>
#include <cstring>

#include "api/guard.h"
#include "base/lists.h"
#include "base/streams.h"
#include "core/context.h"
#include "lang/interp.h"
#include "post/run.h"
#include "project/macros.h"
#include "zelapi.h"

using namespace zel;

namespace {

// A statement record for one macro line: the line compiled in a scratch macro, its parsed form
// taken over. Null for a line that is no statement.
ZelStatement* LineStatement(GlVar ctx, const char* line) {
    ZelMacro* m = project::NewMacro("ZEL_LINE/*");
    ZelStatement* out = nullptr;
    // Quietly: no message, and the studio's list of syntax errors stays as it is.
    int skip = ctx->settings->skipError;
    bool syntaxMode = lang::SyntaxCheckMode();
    ctx->settings->skipError = 1;
    lang::SetSyntaxCheckMode(false);
    try {
        ZelLine* l = project::AppendLine(m, line, 2);
        m->last = project::AppendLine(m, "RETURN", 2);
        m->flags = ZM_POST;
        if (lang::Compile(ctx, m)) {
            out = l->stmt;
            l->stmt = nullptr;
        }
    } catch (...) {
        ctx->settings->skipError = skip;
        lang::SetSyntaxCheckMode(syntaxMode);
        lang::FreeCompiled(m);
        project::FreeMacro(m);
        throw;
    }
    ctx->settings->skipError = skip;
    lang::SetSyntaxCheckMode(syntaxMode);
    lang::FreeCompiled(m);
    project::FreeMacro(m);
    return out;
}

}  // namespace

extern "C" {

int ZelAPI_POST_PostMain(GlVar ctx, int fromList) {
    if (!IsContext(ctx)) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    return Guard(__func__, 0, [&] { return post::PostMain(ctx, fromList); });
}

int ZelAPI_RunPost(const char* project, const char* input, const char* output, const char* list, void*, int type,
                   int view, int display, int, GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    return Guard(__func__, 0, [&] { return post::RunPost(ctx, project, input, output, list, type, view, display); });
}

int ZelAPI_GetAptLineIndex(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, 0);
    return post::AptLineIndex(ctx);
}

int ZelAPI_GetAptLineIndexIsClread(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, 0);
    return post::AptLineIsClread(ctx);
}

int ZelAPI_POST_GetGlobalAptIncr(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, 0);
    return post::InputLinesProcessed(ctx);
}

// The file the last run wrote; "" before any run.
const char* ZelAPI_POST_GetDevName(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, static_cast<const char*>(nullptr));
    return ctx->settings->devName ? ctx->settings->devName : "";
}

// The caller owns the statement; a context still pointing at it forgets it.
void ZelAPI_POST_FreeCurStmt(ZelStatement* stmt) {
    if (!stmt) return;
    for (GlVar c : LiveContexts())
        if (c->prj && c->prj->curStmt == stmt) c->prj->curStmt = nullptr;
    lang::FreeStatement(stmt);
}

ZelStatement* ZelAPI_POST_SetMallocCurStmt(GlVar ctx, const char* line) {
    if (!IsContext(ctx) || !line) return BadArgument(__func__, static_cast<ZelStatement*>(nullptr));
    CurrentContextScope scope(ctx);
    return Guard(__func__, static_cast<ZelStatement*>(nullptr), [&] { return LineStatement(ctx, line); });
}

ZelStrNode* ZelAPI_POST_AddtList(ZelStrNode* list, const char* text) {
    if (!text) return BadArgument(__func__, static_cast<ZelStrNode*>(nullptr));
    return Guard(__func__, static_cast<ZelStrNode*>(nullptr), [&] { return StrListAppend(list, text); });
}

const char* ZelAPI_POST_OutAscBin(int fileMode) { return fileMode == 1 ? "wb" : "w"; }

ZelStream* ZelAPI_POST_SioPtr(const char* path) {
    if (!path) return BadArgument(__func__, static_cast<ZelStream*>(nullptr));
    return Guard(__func__, static_cast<ZelStream*>(nullptr), [&] { return StreamFind(path); });
}

}  // extern "C"
