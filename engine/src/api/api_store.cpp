// Project store and project files: thin wrappers.
#include <string>

#include "api/guard.h"
#include "base/heap.h"
#include "post/run.h"
#include "project/prjfile.h"
#include "project/store.h"
#include "zelapi.h"

using namespace zel;

extern "C" {

// Answers 1 once the project file is loaded and 0 for every refusal or failure. RefuseInUse is
// asked first, and a true answer there ends the call before the file is touched.
int ZelAPI_POST_RsLoad(GlVar ctx, const char* path) {
    if (!IsContext(ctx) || !path) return BadArgument(__func__, 0);
    // Declared outside Guard so that it still holds when Guard's catch block reports the exception
    // through CurrentContext().
    CurrentContextScope scope(ctx);
    return Guard(__func__, 0, [&] { return !post::RefuseInUse(ctx) && project::LoadProjectFile(ctx, path).ok ? 1 : 0; });
}

// Same steps and answers as ZelAPI_POST_RsLoad, with the two arguments in the other order.
int ZelAPI_LoadProject(const char* path, GlVar ctx) {
    if (!IsContext(ctx) || !path) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    return Guard(__func__, 0, [&] { return !post::RefuseInUse(ctx) && project::LoadProjectFile(ctx, path).ok ? 1 : 0; });
}

// The answer runs opposite to the loaders: 0 means saved, 1 means failed, refused context or no
// project name. The int argument is ignored.
int ZelAPI_POST_PostSave(GlVar ctx, int) {
    if (!IsContext(ctx)) return BadArgument(__func__, 1);
    CurrentContextScope scope(ctx);
    const char* name = ctx->settings->projName;
    if (!name || !*name) return BadArgument(__func__, 1);
    return Guard(__func__, 1, [&] { return project::SaveProjectFile(ctx, name) ? 0 : 1; });
}

// Hands out the text held by the settings, not a copy, so the caller must not free it. An unset
// model reads as "".
const char* ZelAPI_POST_GetOrvelloFileName(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, "");
    return ctx->settings->machineModel ? ctx->settings->machineModel : "";
}

int ZelAPI_POST_IsPostValid(GlVar ctx, const char* path, char** description, char** sample) {
    if (!IsContext(ctx) || !path) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    return Guard(__func__, 0, [&] { return project::ReadProjectSummary(path, description, sample) ? 1 : 0; });
}

// Joins the lower and upper bounds into two comma-separated texts: dimensions 1..10 and 0..5 give
// "1,0" and "10,5". A count of 0 gives two empty texts, and only then may dims be null.
void ZelAPI_BuildFromToString(ZelVarDim* dims, int count, char** from, char** to) {
    if (!from || !to || count < 0 || (count > 0 && !dims)) return BadArgument(__func__);
    GuardVoid(__func__, [&] {
        std::string f, t;
        for (int k = 0; k < count; ++k) {
            f += (k ? "," : "") + std::to_string(dims[k].from);
            t += (k ? "," : "") + std::to_string(dims[k].to);
        }
        // Both copies must exist before either output is set. If the second one throws, the first
        // is freed and the caller's pointers keep their old values.
        char* ft = TextDup(f);
        try {
            *to = TextDup(t);
        } catch (...) {
            std::free(ft);
            throw;
        }
        *from = ft;
    });
}

ZelTape* ZelAPI_POST_GeTapeBlk(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, nullptr);
    // The null is typed because Guard takes its return type from this argument; a bare nullptr
    // would not fit the pointer the body returns.
    return Guard(__func__, static_cast<ZelTape*>(nullptr), [&] { return project::Tape(ctx); });
}

ZelDescription* ZelAPI_POST_GetPostDescr(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, nullptr);
    return Guard(__func__, static_cast<ZelDescription*>(nullptr), [&] { return project::Description(ctx); });
}

// A plain member read, so no Guard is needed. The pointer is the project's own, as in the getters
// below.
ZelRegister* ZelAPI_POST_GetConAddr(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, nullptr);
    return ctx->prj->registers;
}

ZelFunction* ZelAPI_POST_GetConFunc(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, nullptr);
    return ctx->prj->functions;
}

ZelGramSym* ZelAPI_POST_GetEdGrammar(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, nullptr);
    return ctx->prj->grammar;
}

ZelVarDef* ZelAPI_POST_GetVarDef(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, nullptr);
    return ctx->prj->varDefs;
}

ZelFreeVar* ZelAPI_POST_GetStFreeVarDef(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, nullptr);
    return ctx->prj->freeVars;
}

ZelCeError* ZelAPI_POST_GetStCEerror(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, nullptr);
    return ctx->prj->ceErrors;
}

}  // extern "C"
