#include "lang/families.h"

#include "lang/env.h"
#include "lang/exec.h"
#include "lang/state.h"

namespace zel::lang {

bool Family::Set(GlVar, const std::string& path, const Value&, EvalError& err) {
    err = {kMsgUndefined, path};
    return false;
}

void Family::List(GlVar, std::vector<std::string>&) {}

void RegisterFamily(GlVar ctx, const std::string& prefix, std::unique_ptr<Family> family) {
    auto& m = State(ctx).families;
    if (family)
        m[prefix] = std::move(family);
    else
        m.erase(prefix);
}

Family* FindFamily(GlVar ctx, const std::string& prefix) {
    auto& m = State(ctx).families;
    auto it = m.find(prefix);
    return it == m.end() ? nullptr : it->second.get();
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
