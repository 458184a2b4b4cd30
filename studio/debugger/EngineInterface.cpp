/*
 * Wraps engine calls for texts, lists, values and macros so that callers need not repeat the null
 * checks or the release calls. The mode helpers read the studio's emulator flag at each call, so
 * their answers follow a change of mode.
 */
#include "debugger/EngineInterface.h"

#include "core/StudioState.h"

#include <cstring>

namespace quintar {

// Null text gives an empty string in a buffer of one character. If the allocation fails, the
// holder gets a null pointer.
EngineText CopyEngineText(const char* text) {
    const size_t n = text ? std::strlen(text) : 0;
    char* buffer = ZelAPI_POST_GetCharMalloc(static_cast<int>(n) + 1);
    if (buffer) {
        if (n) std::memcpy(buffer, text, n);
        buffer[n] = '\0';
    }
    return EngineText(buffer);
}

int EngineTextList::Count() const {
    return zel::ZelList(m_list).count();
}

ZelStrNode* EngineTextList::First() const {
    return zel::ZelList(m_list).head();
}

void EngineTextList::Reset(ZelStrNode* list) {
    // Passing the list already held keeps it; releasing it first would leave m_list pointing to
    // freed nodes.
    if (m_list && m_list != list) ZelAPI_POST_DspModl(m_list);
    m_list = list;
}

EngineValue::~EngineValue() {
    if (m_value) ZelAPI_POST_EnvDisposItm(m_value);
}

// The caller owns the answered record and normally puts it in an EngineValue.
ZelValue* EvaluateForDisplay(GlVar context, const char* expression) {
    if (!context || !expression) return nullptr;
    SkipErrorScope skip(context);
    return ZelAPI_POST_EvAluaTe(context, expression);
}

ZelMacro* WorkMacro(GlVar context) {
    return context ? ZelAPI_POST_GetWrkPntm(context) : nullptr;
}

void SetWorkMacro(GlVar context, ZelMacro* macro) {
    if (context) ZelAPI_POST_SetWrkPntm(context, macro);
}

ZelMacro* TemporaryMacro(GlVar context) {
    return context && context->prj ? context->prj->tmp : nullptr;
}

void SetTemporaryMacro(GlVar context, ZelMacro* macro) {
    if (context) ZelAPI_POST_SetTmpPntm(context, macro);
}

unsigned CurrentModeFlag() {
    return Studio().emulatorMode ? ZM_EMU : ZM_POST;
}

bool InCurrentMode(const ZelMacro* macro) {
    return macro && (macro->flags & CurrentModeFlag()) != 0;
}

CString MacroCommandText(const ZelMacro* macro) {
    if (!macro || !macro->name) return CString();
    EngineText text(ZelAPI_POST_gCldTxt(macro->name));
    return CString(text.c_str());
}

ZelMacro* FindMacroOfMode(GlVar context, const char* commandText) {
    if (!context || !commandText || !*commandText) return nullptr;
    ZelMacro* first = ZelAPI_POST_GetStPntm(context);
    if (!first) return nullptr;
    ZelMacro* m = ZelAPI_POST_GetMacPntp(first, commandText, 0, Studio().emulatorMode);
    // The mode is checked again on the macro found, so one of the other mode is answered as null.
    return InCurrentMode(m) ? m : nullptr;
}

// Compares addresses and never reads through the given pointer, so it may be asked about a macro
// that has been deleted.
bool HoldsMacro(GlVar context, const ZelMacro* macro) {
    if (!context || !macro) return false;
    for (ZelMacro* m = ZelAPI_POST_GetStPntm(context); m; m = m->next)
        if (m == macro) return true;
    return false;
}

} // namespace quintar

#include "core/QuintarDoc.h"
#include "core/Services.h"

namespace quintar {
void SetProjectModified() {
    if (CQuintarDoc* doc = GetActiveProjectDoc())
        doc->SetModifiedFlag(true);
    else
        Studio().projectModified = 1;
}
} // namespace quintar
