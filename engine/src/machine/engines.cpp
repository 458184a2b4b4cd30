/*
 * Adds, finds and frees the axis records in a context's machine list. Names may repeat, so one
 * search stops at the first match and the other runs to the end for the last. Deletion goes
 * through DeleteAxis, which also clears the references other machine data holds.
 */
#include "machine/engines.h"

#include <cstdlib>

#include "base/heap.h"
#include "base/lists.h"
#include "core/context.h"
#include "machine/machine.h"
#include "project/heads.h"

namespace zel::machine {

namespace {

// The context of the latest AddAxis: the two-argument SetEnginIndex has no other way to name one.
GlVar g_lastAxisContext = nullptr;

bool named(const ZelAxis* a, const char* name) {
    return a->name && project::SameWord(a->name, name);
}

} // namespace

void FreeAxis(ZelAxis* a) {
    if (!a) return;
    for (char* t : {a->name, a->regName, a->channel, a->variable, a->sync, a->slaveExpr}) std::free(t);
    std::free(a->discrete);
    std::free(a);
}

ZelAxis* AddAxis(GlVar ctx, const char* name) {
    State(ctx);  // the machine state owns the records
    ZelAxis* a = NewRecord<ZelAxis>();
    try {
        a->name = TextDup(name);
    } catch (...) {
        // The record is not in the list yet, so nothing else would free it.
        std::free(a);
        throw;
    }
    a->type = 1;
    a->sign = 1;
    if (!ctx->mach->axes)
        ctx->mach->axes = a;
    else
        ZelListAppend(ctx->mach->axes, a);
    g_lastAxisContext = ctx;
    return a;
}

ZelAxis* FirstAxis(GlVar ctx, const char* name) {
    for (ZelAxis* a = ctx->mach->axes; a; a = a->next)
        if (named(a, name)) return a;
    return nullptr;
}

ZelAxis* LatestAxis(GlVar ctx, const char* name) {
    ZelAxis* found = nullptr;
    for (ZelAxis* a = ctx->mach->axes; a; a = a->next)
        if (named(a, name)) found = a;
    return found;
}

bool DeleteLatestAxis(GlVar ctx, const char* name) {
    // Without a match LatestAxis gives null, which DeleteAxis answers with false.
    return DeleteAxis(ctx, LatestAxis(ctx, name));
}

GlVar LastAxisContext() {
    // The stored pointer can outlive its context, so it is checked before it is handed out.
    return IsContext(g_lastAxisContext) ? g_lastAxisContext : nullptr;
}

} // namespace zel::machine
