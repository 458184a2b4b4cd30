/*
 * Creates, resets, validates and deletes contexts. A context is valid while it is in the live set
 * and carries the magic number; CreateContext enters it last and DeleteContext removes it first,
 * so a half-built or half-freed one never passes. Two plain pointers stand beside the set, the
 * context last found live and the current one, and both must be dropped when their context goes.
 * CurrentContextScope nests, each scope putting back the context it replaced.
 */
#include "core/context.h"

#include <atomic>
#include <cstdlib>
#include <unordered_set>

#include "base/heap.h"
#include "base/lists.h"
#include "base/streams.h"
#include "core/fields.h"
#include "core/settings.h"

namespace zel {

namespace detail {
std::atomic<unsigned long long> g_namesStamp{1};
// IsContext trusts this pointer without a look in the set and reads its magic, so it must never
// outlive its context.
GlVar g_lastLive = nullptr;
}

using detail::g_lastLive;

namespace {

std::unordered_set<GlVar>& Live() {
    static std::unordered_set<GlVar> live;
    return live;
}

GlVar g_current = nullptr;

// No context keeps a closed stream as its current output stream.
void ForgetStream(ZelStream* s) {
    for (GlVar c : Live()) {
        if (c->output->stream == s) c->output->stream = nullptr;
        if (c->output->stream2 == s) c->output->stream2 = nullptr;
    }
}

// Run-time state back to its start values; the project store is left to its owners.
void ResetRunState(GlVar ctx) {
    *ctx->debug = ZelDebugBlock{};
    // Freed before the record is overwritten, which would lose the pointer.
    std::free(ctx->tapeLine->text);
    *ctx->tapeLine = ZelTapeLine{};
    *ctx->run = ZelRunRecord{};
    *ctx->progress = ZelProgress{};
    StrListFree(ctx->globalList);
    ctx->globalList = nullptr;
    StrListFree(ctx->templates);
    ctx->templates = nullptr;
    StrListFree(ctx->reportVars);
    ctx->reportVars = nullptr;
    ctx->reportKind = 0;
}

void FreeSettings(ZelCtxSettings* s) {
    for (char** p : {&s->projName, &s->clName, &s->tapeName, &s->listName, &s->devName, &s->interFile,
                     &s->userInter, &s->machineModel})
        TextFree(*p);
}

}  // namespace

// The index is process-wide: a part type keeps one number and finds its slot by it in every
// context.
size_t NewPartIndex() {
    static std::atomic<size_t> next{0};
    return next++;
}

GlVar CreateContext() {
    ZelContext* c = NewRecord<ZelContext>();
    try {
        c->settings = NewRecord<ZelCtxSettings>();
        c->debug = NewRecord<ZelDebugBlock>();
        c->run = NewRecord<ZelRunRecord>();
        c->progress = NewRecord<ZelProgress>();
        c->tapeLine = NewRecord<ZelTapeLine>();
        c->output = NewRecord<ZelOutputState>();
        c->frames = NewRecord<ZelCallFrames>();
        c->prj = NewRecord<ZelProject>();
        c->mach = NewRecord<ZelMachine>();
        c->work = NewRecord<ZelWork>();
        // Made last, so the catch below has only records for free() to release. Freeing all of
        // them there needs the members not yet made to be null.
        c->impl = new ContextImpl();
    } catch (...) {
        for (void* p : {(void*)c->settings, (void*)c->debug, (void*)c->run, (void*)c->progress,
                        (void*)c->tapeLine, (void*)c->output, (void*)c->frames, (void*)c->prj,
                        (void*)c->mach, (void*)c->work})
            std::free(p);
        std::free(c);
        throw;
    }
    const ZelMfg& mfg = Mfg();
    ZelCtxSettings* s = c->settings;
    s->CldataType = mfg.CldataType;
    s->NciKind = mfg.NciKind;
    s->machType = -1;
    s->defUnits = 1;
    s->inputUnits = 1;
    s->outputUnits = 1;
    c->mach->zeroMode = -1;
    c->mach->units = 1;
    c->magic = ZEL_CONTEXT_MAGIC;
    SetStreamCloseObserver(ForgetStream);
    Live().insert(c);
    return c;
}

// The public records are reset before the parts are told, so OnInitial sees start values. Settings
// and project stay.
void InitialContext(GlVar ctx) {
    ResetRunState(ctx);
    for (auto& [key, part] : static_cast<ContextImpl*>(ctx->impl)->parts) part->OnInitial();
}

void DeleteContext(GlVar ctx) {
    // Out of the set before the streams close, so ForgetStream, which walks the live contexts,
    // passes this one over.
    Live().erase(ctx);
    if (g_lastLive == ctx) g_lastLive = nullptr;
    if (g_current == ctx) g_current = nullptr;
    StreamCloseAll(ctx);
    // Parts first: they may still look at the public records while they go.
    delete static_cast<ContextImpl*>(ctx->impl);
    ctx->impl = nullptr;
    // Frees the tape line text and the scratch lists; it writes through the records, so it has to
    // run before they are freed below.
    ResetRunState(ctx);
    FreeStoredFields(ctx);
    FreeSettings(ctx->settings);
    TextFree(ctx->buffer1);
    // The last run's HOOK statements stay with the context for the examine tools until it goes.
    for (ZelHook* h = ctx->work ? ctx->work->hooks : nullptr; h;) {
        ZelHook* n = h->next;
        std::free(h->name);
        std::free(h->macro);
        std::free(h->condition);
        std::free(h);
        h = n;
    }
    for (ZelSyntaxError* e = ctx->syntaxErrors; e;) {
        ZelSyntaxError* n = e->next;
        std::free(e->text);
        std::free(e);
        e = n;
    }
    for (void* p : {(void*)ctx->settings, (void*)ctx->debug, (void*)ctx->run, (void*)ctx->progress,
                    (void*)ctx->tapeLine, (void*)ctx->output, (void*)ctx->frames, (void*)ctx->prj,
                    (void*)ctx->mach, (void*)ctx->work})
        std::free(p);
    ctx->magic = 0;
    std::free(ctx);
}

// The set is asked by pointer value before magic is read, so an unknown or already deleted pointer
// is not dereferenced.
bool IsContextLooked(GlVar ctx) {
    if (!ctx) return false;
    if (Live().count(ctx) == 0 || ctx->magic != ZEL_CONTEXT_MAGIC) return false;
    g_lastLive = ctx;
    return true;
}

// A copy, so the caller may create or delete contexts while going through it.
std::vector<GlVar> LiveContexts() { return {Live().begin(), Live().end()}; }

GlVar CurrentContext() { return g_current; }

CurrentContextScope::CurrentContextScope(GlVar ctx) : previous_(g_current) {
    g_current = ctx;
    NamesChanged();  // the caller may have renamed records since its last call
}
CurrentContextScope::~CurrentContextScope() {
    // The previous context may have been deleted inside this scope; then null is restored, not a
    // dangling pointer.
    g_current = IsContext(previous_) ? previous_ : nullptr;
}

}  // namespace zel
