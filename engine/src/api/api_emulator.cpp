// extern "C" wrappers of the controller emulation: the reverse post, the emulator tool and origin
// tables, perform levels, and the unify tool this engine does not have.
#include "api/guard.h"
#include "core/context.h"
#include "post/emurun.h"
#include "post/emutables.h"
#include "zelapi.h"

using namespace zel;

namespace {
// IsContext has to come first, because prj may be read only from a valid context. The wrappers
// that use this test reach project data behind ctx->prj, so a context without a project is refused
// as a bad argument.
bool HasProject(GlVar ctx) { return IsContext(ctx) && ctx->prj; }
}  // namespace

extern "C" {

int ZelAPI_RunRevPost(const char* project, const char* input, const char* output, int type, int view, int display,
                      GlVar ctx) {
    // Only the context, which comes last in this interface, is checked here. The file names go to
    // RunRevPost as given, null included, and its int result is returned unchanged.
    if (!IsContext(ctx)) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    return Guard(__func__, 0, [&] { return post::RunRevPost(ctx, project, input, output, type, view, display); });
}

int ZelAPI_RunUnify(int, const char*, const char*, const char*, char* r1, char* r2, char* r3, char* r4, char* r5,
                    char* r6, GlVar ctx) {
    // Every result buffer that was supplied is set to an empty string first, so the caller never
    // reads old content after the failure. Each non-null buffer needs room for at least one
    // character.
    for (char* r : {r1, r2, r3, r4, r5, r6})
        if (r) r[0] = '\0';
    // Reports the tool as not available on the given context, or on the current one if ctx is not
    // valid. The catch keeps anything thrown by Raise from crossing the C boundary, and the
    // function goes on to return 0 in every case.
    try {
        Raise(IsContext(ctx) ? ctx : CurrentContext(), kMsgNotAvailable, {__func__});
    } catch (...) {
    }
    return 0;
}

ZelCeTool* ZelAPI_POST_CEtlAppend(GlVar ctx, int number, const char* name, int kind, double diameter, double radius,
                                  double length, double gaugeX, double gaugeY, int lengthCorr, const double corr[3],
                                  int radiusCorr, double offset, double dirX, double dirY, double dirZ) {
    // Beyond the project, no argument is checked: the name and the dimensions go to AppendCeTool
    // as they come.
    if (!HasProject(ctx)) return BadArgument(__func__, static_cast<ZelCeTool*>(nullptr));
    CurrentContextScope scope(ctx);
    return Guard(__func__, static_cast<ZelCeTool*>(nullptr), [&] {
        // The long argument list is gathered into one record by field name, so that a mix-up among
        // the many ints and doubles shows up here.
        post::CeToolFields f;
        f.number = number;
        f.name = name;
        f.type = kind;
        f.diameter = diameter;
        f.radius = radius;
        f.length = length;
        f.gaugeX = gaugeX;
        f.gaugeY = gaugeY;
        f.lengthCorr = lengthCorr;
        // An array parameter is really a pointer, so corr may be null. f.corr then keeps the
        // values CeToolFields was created with.
        if (corr)
            for (int k = 0; k < 3; ++k) f.corr[k] = corr[k];
        f.radiusCorr = radiusCorr;
        f.offset = offset;
        f.dir[0] = dirX;
        f.dir[1] = dirY;
        f.dir[2] = dirZ;
        return post::AppendCeTool(ctx, f);
    });
}

// Only null is accepted: the studio empties the table this way.
void ZelAPI_POST_SetStCEtoolData(GlVar ctx, ZelCeTool* tools) {
    // A missing project and a non-null tools pointer are refused alike, even if the pointer is the
    // present table; the table is left untouched in both cases.
    if (!HasProject(ctx) || tools) {
        BadArgument(__func__);
        return;
    }
    post::ClearCeTools(ctx);
}

ZelCeOrigin* ZelAPI_POST_CEorgAppend(GlVar ctx, const char* name, int index, const char* const* axes,
                                     const double* values, int count) {
    // A count of 0 may come with null arrays, while a positive count needs both. Nothing tests
    // name or index here.
    if (!HasProject(ctx) || count < 0 || (count > 0 && (!axes || !values)))
        return BadArgument(__func__, static_cast<ZelCeOrigin*>(nullptr));
    CurrentContextScope scope(ctx);
    return Guard(__func__, static_cast<ZelCeOrigin*>(nullptr),
                 [&] { return post::AppendCeOrigin(ctx, name, index, axes, values, count); });
}

ZelCeOrigin* ZelAPI_POST_GetStCEorigin(GlVar ctx) {
    if (!HasProject(ctx)) return BadArgument(__func__, static_cast<ZelCeOrigin*>(nullptr));
    // This is the project's own list, not a copy, so a pointer kept by the caller must not be used
    // after ZelAPI_POST_SetStCEorigin has cleared the table.
    return ctx->prj->ceOrigins;
}

// Only null is accepted: the studio empties the table this way.
void ZelAPI_POST_SetStCEorigin(GlVar ctx, ZelCeOrigin* origins) {
    if (!HasProject(ctx) || origins) {
        BadArgument(__func__);
        return;
    }
    post::ClearCeOrigins(ctx);
}

int ZelAPI_POST_ExistCEorgEng(GlVar ctx, const char* key) {
    if (!HasProject(ctx) || !key) return BadArgument(__func__, 0);
    return post::CeOriginHasAxis(ctx, key) ? 1 : 0;
}

int ZelAPI_POST_CEorgAddEng(GlVar ctx, const char* key) {
    if (!HasProject(ctx) || !key) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    // The 0 stands for a rejected argument, a guarded failure and a false from CeOriginAddAxis
    // alike.
    return Guard(__func__, 0, [&] { return post::CeOriginAddAxis(ctx, key) ? 1 : 0; });
}

int ZelAPI_POST_CEorgDltEng(GlVar ctx, const char* key) {
    if (!HasProject(ctx) || !key) return BadArgument(__func__, 0);
    return post::CeOriginDeleteAxis(ctx, key) ? 1 : 0;
}

int ZelAPI_POST_pErformLevel(GlVar ctx, ZelPerformLevel* out) {
    // Unlike the table calls above, this one asks only for a valid context and not for a project.
    if (!IsContext(ctx) || !out) return BadArgument(__func__, 0);
    return post::FillPerformLevels(ctx, out) ? 1 : 0;
}

}  // extern "C"
