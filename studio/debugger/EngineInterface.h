// Small C++ holders over the engine's C surface: engine texts and text lists released on every path,
// the skip-error scope of display evaluations, evaluated values, and the work and temporary macro
// of a context.
#pragma once

#include "fw/String.h"

#include "zelapi.h"
#include "zel/zelxx.h"

#include <string>
#include <utility>

namespace quintar {

// An engine text the holder owns (released with ZelAPI_POST_Free).
using EngineText = zel::ZelText;
// A copy of `text` in an engine buffer.
EngineText CopyEngineText(const char* text);

// An engine text list the holder owns (released with ZelAPI_POST_DspModl).
class EngineTextList {
public:
    EngineTextList() = default;
    explicit EngineTextList(ZelStrNode* list) : m_list(list) {}
    ~EngineTextList() { Reset(); }
    EngineTextList(const EngineTextList&) = delete;
    EngineTextList& operator=(const EngineTextList&) = delete;

    void Add(const char* text) { m_list = ZelAPI_POST_AddToList(m_list, text ? text : ""); }
    int Count() const;
    ZelStrNode* First() const;
    void Reset(ZelStrNode* list = nullptr);
    ZelStrNode* Release() { return std::exchange(m_list, nullptr); }

private:
    ZelStrNode* m_list = nullptr;
};

// A value record from ZelAPI_POST_EvAluaTe, disposed of with the holder.
class EngineValue {
public:
    explicit EngineValue(ZelValue* value = nullptr) : m_value(value) {}
    ~EngineValue();
    EngineValue(const EngineValue&) = delete;
    EngineValue& operator=(const EngineValue&) = delete;
    ZelValue* get() const { return m_value; }
    explicit operator bool() const { return m_value != nullptr; }
    const ZelValue* operator->() const { return m_value; }

private:
    ZelValue* m_value;
};

// Skip-error on for a display evaluation; the context's previous setting comes back on every path.
using SkipErrorScope = zel::SkipErrorGuard;

// Evaluates an expression for display (no engine message); null when it does not evaluate.
ZelValue* EvaluateForDisplay(GlVar context, const char* expression);

ZelMacro* WorkMacro(GlVar context);
void SetWorkMacro(GlVar context, ZelMacro* macro);
ZelMacro* TemporaryMacro(GlVar context);
void SetTemporaryMacro(GlVar context, ZelMacro* macro);

// The macro flag of the studio's current mode: 2 in controller-emulator mode, else 1.
unsigned CurrentModeFlag();
bool InCurrentMode(const ZelMacro* macro);
// The command text of a macro ("COOLNT/*"), empty when it has none.
CString MacroCommandText(const ZelMacro* macro);
// The macro of the current mode with that command text, or null.
ZelMacro* FindMacroOfMode(GlVar context, const char* commandText);
// True when the macro is still one of the context's macros.
bool HoldsMacro(GlVar context, const ZelMacro* macro);

} // namespace quintar

namespace quintar {
// Sets the project-modified flag of the active project (the studio's flag without one).
void SetProjectModified();
} // namespace quintar
