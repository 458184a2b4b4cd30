#include "machine/engines.h"

#include <cstdlib>

#include "base/heap.h"
#include "base/lists.h"
#include "core/context.h"
#include "project/heads.h"

namespace zel::machine {

namespace {

// The context of the latest AddAxis: the two-argument SetEnginIndex has no other way to name one.
GlVar g_lastAxisContext = nullptr;

// Frees the machine's axis records with the context.
struct AxisRecords : ContextPart {
    void OnInitial() override { freeAll(); }
    ~AxisRecords() override { freeAll(); }
    void freeAll() {
        ZelMachine* mach = ctx ? ctx->mach : nullptr;
        if (!mach) return;
        for (ZelAxis* a = mach->axes; a;) {
            ZelAxis* next = a->next;
            FreeAxis(a);
            a = next;
        }
        mach->axes = mach->cur = nullptr;
        for (ZelComponent* c = mach->components; c; c = c->next) c->firstAxis = nullptr;
    }
};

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
    Part<AxisRecords>(ctx);
    ZelAxis* a = NewRecord<ZelAxis>();
    try {
        a->name = TextDup(name);
    } catch (...) {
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
    ZelAxis* a = LatestAxis(ctx, name);
    if (!a) return false;
    ZelMachine* mach = ctx->mach;
    ZelListUnlink(mach->axes, a);
    if (mach->cur == a) mach->cur = nullptr;
    for (ZelComponent* c = mach->components; c; c = c->next) {
        for (ZelAxis** p = &c->firstAxis; *p; p = &(*p)->chainNext) {
            if (*p == a) {
                *p = a->chainNext;
                break;
            }
        }
    }
    FreeAxis(a);
    return true;
}

GlVar LastAxisContext() {
    return IsContext(g_lastAxisContext) ? g_lastAxisContext : nullptr;
}

} // namespace zel::machine
