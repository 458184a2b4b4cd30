/*
 * Walks the controller's function list, gives each G or M code its register's spelling and
 * rebuilds the lookup once after the walk. Replacement strings come from the engine's allocator,
 * because the old ones are released with the engine's own free call.
 */
#include "settings/GMCodes.h"

#include "core/Services.h"

#include <cstring>

namespace quintar::settings {

namespace {

// The copy includes the terminating zero. Returns null when the allocation fails, which both
// callers test.
char* EngineCopy(const char* text) {
    const size_t n = std::strlen(text);
    char* copy = ZelAPI_POST_GetCharMalloc(static_cast<int>(n + 1));
    if (copy) std::memcpy(copy, text, n + 1);
    return copy;
}

} // namespace

int ReformatGMFunctionCodes(GlVar ctx) {
    if (!ctx) return 0;
    ZelRegister* gReg = ZelAPI_POST_LookAddr(ctx, "G");
    ZelRegister* mReg = ZelAPI_POST_LookAddr(ctx, "M");
    if (!gReg && !mReg) return 0;
    int changed = 0;
    for (ZelFunction* f = ZelAPI_POST_GetConFunc(ctx); f; f = f->next) {
        if (!f->name || ZelAPI_POST_GMfUnc(f->name) == 0) continue;
        // A missing register skips its letter only: without "M", the G codes are still rewritten.
        ZelRegister* reg = f->name[0] == 'G' ? gReg : f->name[0] == 'M' ? mReg : nullptr;
        if (!reg) continue;
        char formatted[128];
        FormatFunctionCodeValue(f->name, formatted, sizeof formatted);
        if (std::strcmp(formatted, f->name) == 0) continue;
        // Allocated before the old name is freed, so a failed allocation leaves the function as it
        // was.
        char* text = EngineCopy(formatted);
        if (!text) continue;
        ZelAPI_POST_Free(reinterpret_cast<void**>(&f->name));
        f->name = text;
        if (reg->format) f->formatNumber = reg->format->number;
        // Values of other kinds stay untouched. The text gets its own copy, since name and value
        // are freed separately.
        if (f->value && (f->value->kind == ZV_TEXT || f->value->kind == ZV_NONE)) {
            if (char* slot = EngineCopy(formatted)) {
                if (f->value->kind == ZV_TEXT && f->value->u.s) ZelAPI_POST_Free(reinterpret_cast<void**>(&f->value->u.s));
                f->value->kind = ZV_TEXT;
                f->value->u.s = slot;
            }
        }
        ++changed;
    }
    ZelAPI_POST_RhshFunc(ctx);
    return changed;
}

} // namespace quintar::settings
