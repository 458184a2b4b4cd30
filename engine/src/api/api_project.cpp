// extern "C" wrappers of the project's macro list.
#include "api/guard.h"
#include "project/macros.h"
#include "zelapi.h"

using namespace zel;

extern "C" {

ZelMacro* ZelAPI_POST_GetStPntm(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, static_cast<ZelMacro*>(nullptr));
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

} // extern "C"
