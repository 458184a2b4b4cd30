/*
 * Supplies the default behaviour of a variable family and keeps each context's list of families,
 * looked up by the first segment of a path. Every registration, removal or rebind gives the
 * context a new set number; macro nodes compare their remembered number with it before reusing a
 * family pointer. The language state that holds the list also frees its environments here.
 */
#include "lang/families.h"

#include <atomic>

#include "lang/env.h"
#include "lang/exec.h"
#include "lang/state.h"

namespace zel::lang {

bool Family::Set(GlVar, const std::string& path, const Value&, EvalError& err) {
    err = {kMsgUndefined, path};
    return false;
}

void Family::List(GlVar, std::vector<std::string>&) {}

int Family::Bind(GlVar, const std::string&) {
    return -1;
}

bool Family::GetBound(GlVar ctx, int, const std::string& path, Value& out, EvalError& err) {
    return Get(ctx, path, out, err);
}

bool Family::GetBoundCleared(GlVar ctx, int slot, const std::string& path, Value& out, EvalError& err) {
    if (!out.s.empty()) out.s.clear();
    return GetBound(ctx, slot, path, out, err);
}

// Without an override a bound write ends in Set, so a family that overrides neither stays
// read-only.
bool Family::SetBound(GlVar ctx, int, const std::string& path, const Value& v, EvalError& err) {
    return Set(ctx, path, v, err);
}

namespace {

// The context's entry for prefix, or null.
LangState::FamilyEntry* EntryOf(LangState& s, std::string_view prefix) {
    for (LangState::FamilyEntry& e : s.families)
        if (e.prefix == prefix) return &e;
    return nullptr;
}

} // namespace

unsigned long NewFamilySet() {
    // Counting starts at 1, so a node's initial 0 matches no set; one counter serves all contexts,
    // so two never share a number.
    static std::atomic<unsigned long> last{0};
    return ++last;
}

void RegisterFamily(GlVar ctx, const std::string& prefix, std::unique_ptr<Family> family) {
    LangState& s = State(ctx);
    s.familySet = NewFamilySet();
    LangState::FamilyEntry* e = EntryOf(s, prefix);
    // Replacing keeps the entry's position. Removing the second of three entries erases at index
    // 1, and an unknown prefix with null changes only the set number.
    if (family && e)
        e->family = std::move(family);
    else if (family)
        s.families.push_back({prefix, std::move(family)});
    else if (e)
        s.families.erase(s.families.begin() + (e - s.families.data()));
}

Family* FindFamily(GlVar ctx, std::string_view prefix) {
    return FindFamily(State(ctx), prefix);
}

void RebindFamilies(GlVar ctx) {
    State(ctx).familySet = NewFamilySet();
}

Family* FindFamily(LangState& s, std::string_view prefix) {
    LangState::FamilyEntry* e = EntryOf(s, prefix);
    return e ? e->family.get() : nullptr;
}

LangState& State(GlVar ctx) {
    return Part<LangState>(ctx);
}

void LangState::FreeAll() {
    for (ZelEnv* e : envs) FreeEnv(e);
    envs.clear();
    current = nullptr;
    if (ctx && ctx->work) {
        FreeEnv(ctx->work->global);
        FreeEnv(ctx->work->second);
        ctx->work->global = nullptr;
        ctx->work->second = nullptr;
    }
    // The destructor gets here without OnInitial's test, so the bottom frame is freed only when no
    // macro frames remain.
    if (ctx && ctx->frames && ctx->frames->bottom && frames.empty()) {
        std::free(ctx->frames->bottom);
        ctx->frames->bottom = ctx->frames->top = nullptr;
    }
    reportedLater.clear();
    stop = false;
    trace = false;
}

void LangState::OnInitial() {
    // Running macros keep their frames; everything else goes.
    if (frames.empty()) FreeAll();
}

LangState::~LangState() {
    FreeAll();
}

} // namespace zel::lang
