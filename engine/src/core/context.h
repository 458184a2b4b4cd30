// Engine contexts (GlVar): creation, validation, the current context and private per-context parts.
#pragma once

#include <atomic>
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
    // Direct pointers into parts by part type index; parts live as long as the context.
    std::vector<ContextPart*> slots;
};

// A fresh index for one part type (one call per type).
size_t NewPartIndex();

GlVar CreateContext();
void DeleteContext(GlVar ctx);
void InitialContext(GlVar ctx);
// True for a live context made by CreateContext. The one found live last is told without the set's
// look-up.
namespace detail {
extern GlVar g_lastLive;
}
bool IsContextLooked(GlVar ctx);
inline bool IsContext(GlVar ctx) {
    if (ctx && ctx == detail::g_lastLive) return ctx->magic == ZEL_CONTEXT_MAGIC;
    return IsContextLooked(ctx);
}
// Every live context, in no particular order.
std::vector<GlVar> LiveContexts();

// Makes the part of type T (key: its type's own address) and its slot at index.
template <class T>
[[gnu::noinline]] T& MakePart(GlVar ctx, const void* key, size_t index) {
    auto* impl = static_cast<ContextImpl*>(ctx->impl);
    auto& slot = impl->parts[key];
    if (!slot) {
        slot = std::make_unique<T>();
        slot->ctx = ctx;
    }
    if (impl->slots.size() <= index) impl->slots.resize(index + 1, nullptr);
    impl->slots[index] = slot.get();
    return static_cast<T&>(*slot);
}

// Part(ctx) with the look-up always in line, for a part asked for on every step.
template <class T>
[[gnu::always_inline]] inline T& PartInLine(GlVar ctx) {
    static const char key = 0;
    static const size_t index = NewPartIndex();
    auto* impl = static_cast<ContextImpl*>(ctx->impl);
    if (index < impl->slots.size())
        if (ContextPart* p = impl->slots[index]) return static_cast<T&>(*p);
    return MakePart<T>(ctx, &key, index);
}

// The part of type T of the context, made on first use.
template <class T>
T& Part(GlVar ctx) {
    return PartInLine<T>(ctx);
}

// A count (all contexts) that grows whenever a register, group or member may have been added, renamed
// or removed: the project store's edits and frees, a run's start and every callback's return. Code
// that renames such a record itself calls NamesChanged.
namespace detail {
extern std::atomic<unsigned long long> g_namesStamp;
}
inline unsigned long long NamesStamp() { return detail::g_namesStamp.load(std::memory_order_relaxed); }
inline void NamesChanged() { detail::g_namesStamp.fetch_add(1, std::memory_order_relaxed); }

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
