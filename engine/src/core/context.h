// Engine contexts (GlVar): creation, validation, the current context and private per-context parts.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "zelrec.h"

namespace zel {

// Private state a module hangs from a context; destroyed with the context. OnInitial runs when
// ZelAPI_POST_Initial re-initialises the context.
struct ContextPart {
    virtual ~ContextPart() = default;
    virtual void OnInitial() {}
    GlVar ctx = nullptr;  // the owning context
};

struct ContextImpl {
    std::map<const void*, std::unique_ptr<ContextPart>> parts;
};

GlVar CreateContext();
void DeleteContext(GlVar ctx);
void InitialContext(GlVar ctx);
// True for a live context made by CreateContext.
bool IsContext(GlVar ctx);
// Every live context, in no particular order.
std::vector<GlVar> LiveContexts();

// The part of type T of the context, made on first use.
template <class T>
T& Part(GlVar ctx) {
    static const char key = 0;
    auto* impl = static_cast<ContextImpl*>(ctx->impl);
    auto& slot = impl->parts[&key];
    if (!slot) {
        slot = std::make_unique<T>();
        slot->ctx = ctx;
    }
    return static_cast<T&>(*slot);
}

// The context an API call works on (null outside calls); set for the duration of a scope.
GlVar CurrentContext();
class CurrentContextScope {
public:
    explicit CurrentContextScope(GlVar ctx);
    ~CurrentContextScope();
    CurrentContextScope(const CurrentContextScope&) = delete;
    CurrentContextScope& operator=(const CurrentContextScope&) = delete;

private:
    GlVar previous_;
};

}  // namespace zel
