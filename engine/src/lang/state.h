// Per-context state of the language: the macro provider, statement handlers, families, the frames
// of the macros running, statement environments and the once-per-run flags.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/callbacks.h"
#include "core/context.h"
#include "lang/families.h"
#include "lang/fastexpr.h"
#include "lang/interp.h"

namespace zel::lang {

struct Frame; // interpreter frame (interp.cpp)

// Memory of finished macro calls kept for the next calls: public frame records, the nodes of their
// local-name lists and interpreter frames (with their slot arrays, local-name nodes and operand
// scratch values).
struct CallPool {
    std::vector<ZelFrame*> frames;
    std::vector<ZelStrNode*> names;
    static constexpr size_t kCalls = 256;  // interpreter frames kept
    Frame* calls[kCalls] = {};             // the first callCount of them
    size_t callCount = 0;
    CallPool() = default;
    CallPool(const CallPool&) = delete;
    CallPool& operator=(const CallPool&) = delete;
    ~CallPool();
};

// A number for a set of families, shared by all contexts so that a number never comes back.
unsigned long NewFamilySet();

// The frames of the running macro calls, innermost last: at most kDepth (a deeper call is refused
// before it pushes its frame).
class FrameStack {
public:
    static constexpr size_t kDepth = 200;
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    Frame* back() const { return frames_[count_ - 1]; }
    void push_back(Frame* f) { frames_[count_++] = f; }
    void pop_back() { --count_; }

private:
    Frame* frames_[kDepth] = {};
    size_t count_ = 0;
};

struct LangState : ContextPart {
    MacroProvider* provider = nullptr;
    SystemMacroFn systemMacros = nullptr;
    std::map<int, StatementFn> handlers;
    unsigned long handlerSet = NewFamilySet(); // renumbered on every change of handlers
    std::map<std::string, FunctionFn> functions;  // built-in functions of a higher layer
    struct FamilyEntry {
        std::string prefix;
        std::unique_ptr<Family> family;
    };
    std::vector<FamilyEntry> families; // a handful: searched in order
    unsigned long familySet = NewFamilySet(); // renumbered on every change of families
    FrameStack frames;                 // running macro calls, innermost last
    std::vector<ZelEnv*> envs;         // made by EnvNew, freed by EnvDisp or with the context
    ZelEnv* current = nullptr;         // current command environment (EnvNew(ctx, ""))
    std::set<int> reportedLater;       // statement codes that reported message 61 in this run
    std::vector<std::vector<StmtArg>> argPool; // argument lists of statement calls, kept for reuse
    CallPool callPool;
    StatementPool stmtPool;            // CALL statements' records, made again for the next calls
    bool stop = false;                 // STOP executed
    bool trace = false;                // TRACE(ON)
    int debugCallbacks = 0;            // statement callbacks in progress
    int stepOverDepth = -1;            // call depth remembered for a step-over request
    // The global environment's set number as an Exec found it last, and LastSetNumber() then
    // (~0: not found yet), for the next Exec of the context.
    unsigned long setsSeen = ~0ul, globalSet = ~0ul;
    const CallbackSlots* const callbacks = &Callbacks(); // the process's callback slots, at hand
    void OnInitial() override;
    ~LangState() override;
    void FreeAll();
};

LangState& State(GlVar ctx);
// The family registered for prefix in s, or null.
Family* FindFamily(LangState& s, std::string_view prefix);

} // namespace zel::lang
