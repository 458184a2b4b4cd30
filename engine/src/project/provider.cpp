#include "project/provider.h"

#include "lang/interp.h"
#include "project/macros.h"

namespace zel::project {

namespace {

// Stateless: one instance serves every context. Inside a model macro, calls go to model macros.
class StoreProvider final : public lang::MacroProvider {
public:
    ZelMacro* Match(GlVar ctx, const ZelStatement* stmt) override {
        const ZelMacro* running = ctx->run->curMacro;
        if (running && (running->flags & ZM_MODEL)) {
            if (ZelMacro* m = MatchMacro(ctx, stmt, true, ZM_MODEL)) return m;
        }
        return MatchMacro(ctx, stmt, emulator(ctx));
    }
    ZelMacro* Function(GlVar ctx, const std::string& name) override {
        return FindFunction(ctx, name.c_str(), emulator(ctx));
    }

private:
    static bool emulator(GlVar ctx) {
        const ZelMacro* running = ctx->run->curMacro;
        return ctx->settings->emulator != 0 || (running && (running->flags & ZM_MODEL));
    }
};

StoreProvider g_provider;

} // namespace

void InstallMacroProvider(GlVar ctx) {
    if (!lang::GetMacroProvider(ctx)) lang::SetMacroProvider(ctx, &g_provider);
}

} // namespace zel::project
