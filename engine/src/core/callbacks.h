// The process-wide callback slots and the helpers that call them.
#pragma once

#include <utility>

#include "zelapi.h"

namespace zel {

struct CallbackSlots {
    ZelDbmainFn dbmain = nullptr;
    ZelDbinitFn dbinit = nullptr;
    ZelDbIsBreakFn dbIsBreak = nullptr;
    ZelBrsetlinFn brsetlin = nullptr;
    ZelDbUpdatetapeFn dbUpdatetape = nullptr;
    ZelMacCreatFn macCreat = nullptr;
    ZelWinProgFn winProg = nullptr;
    ZelUpdateProgressFn updateProgress = nullptr;
    ZelJournalFn journal = nullptr;
    ZelErrorFn error = nullptr;
    ZelCallStackFn callStack = nullptr;
    ZelMessageBoxFn messageBox = nullptr;
    ZelGetCstringFn getCstring = nullptr;
    ZelMoveMachineAxisFn moveAxis = nullptr;
    ZelMoveMachineAllFn moveAll = nullptr;
    ZelMoveMachineShowFn moveShow = nullptr;
    ZelMimicFn mimic = nullptr;
};

CallbackSlots& Callbacks();

// Nesting of callbacks in progress (a callback may call the engine, which may call back).
int CallbackDepth();
// Callbacks nest at most this deep; deeper calls are not made.
constexpr int kMaxCallbackDepth = 16;

class CallbackScope {
public:
    CallbackScope();
    ~CallbackScope();
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;
};

// Calls fn when it is set and the nesting allows it; returns fallback otherwise.
template <class R, class Fn, class... A>
R Invoke(Fn fn, R fallback, A&&... args) {
    if (!fn || CallbackDepth() >= kMaxCallbackDepth) return fallback;
    CallbackScope scope;
    return fn(std::forward<A>(args)...);
}

template <class Fn, class... A>
bool InvokeVoid(Fn fn, A&&... args) {
    if (!fn || CallbackDepth() >= kMaxCallbackDepth) return false;
    CallbackScope scope;
    fn(std::forward<A>(args)...);
    return true;
}

}  // namespace zel
