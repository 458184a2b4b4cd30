/*
 * Serves several small questions with one shared object, whose `kind` selects the prompt, whether
 * an empty entry is accepted and what OK does with the text. `kind` has to be set before
 * OnInitDialog, which prepares the state that OnOkButton checks. Names for the engine are passed
 * on in upper case, while the user dialog, condition and sequence kinds leave the entry as typed
 * in the engine's buffer 3.
 */
#include "macros/GetData.h"

#include "debugger/EngineInterface.h"

#include "core/Services.h"
#include "core/StudioState.h"

#include "fw/Reporter.h"

#include <cstdio>
#include <string>

namespace quintar {

namespace {

UINT PromptOf(int kind) {
    switch (kind) {
    case kGetMacro:
        return 33207;
    case kGetFunctionGroup:
        return 33216;
    case kGetFunctionMember:
        return 33217;
    case kGetAddTables:
        return 33249;
    case kGetDeleteTables:
        return 33248;
    case kGetUserDialog:
        return 33277;
    case kGetCondition:
        return 75;
    case kGetSequenceMacro:
        return 76;
    case kGetSequenceName:
        return 77;
    default:
        return 0;
    }
}

// A search limited to position 0 compares the start only, without scanning the rest of the text.
bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// Creates the macro of the command, or finds the one of the current mode; the work macro is left on it.
void CreateOrFindMacro(GlVar context, std::string text) {
    if (text.find('/') == std::string::npos) text += "/*";
    const bool emulator = Studio().emulatorMode != 0;
    // For these four commands no existing macro is looked for; a new one is added each time.
    if (!StartsWith(text, "INIT/") && !StartsWith(text, "INIT_CFG/") && !StartsWith(text, "FINAL/") &&
        !StartsWith(text, "FINI_CFG/")) {
        for (ZelMacro* m = ZelAPI_POST_GetStPntm(context); m; m = m->next) {
            // Macros of the other mode are skipped; one with neither flag can be found in both
            // modes.
            if (emulator ? (m->flags & ZM_POST) : (m->flags & ZM_EMU)) continue;
            if (MacroCommandText(m) == text.c_str()) {
                SetWorkMacro(context, m);
                SetProjectModified();
                return;
            }
        }
    }
    // The macro type is a setting of the whole context, so it is changed only around the adding
    // and then put back.
    const int savedType = context->settings->macType;
    ZelAPI_POST_SetMacType(context, emulator ? 2 : 1);
    ZelLine* head = ZelAPI_POST_MacAddStat(context, text.c_str(), 1, 1, 1, 1, nullptr);
    ZelAPI_POST_MacAddStat(context, "RETURN", 1, 1, 2, 2, nullptr);
    ZelAPI_POST_SortMac(context);
    ZelMacro* found = nullptr;
    // After sorting, the new macro's place is unknown, so it is recognised by its first line's
    // address. If adding that line failed, the work macro is set to null.
    for (ZelMacro* m = ZelAPI_POST_GetStPntm(context); m && head; m = m->next)
        if (m->first == head) {
            found = m;
            break;
        }
    SetWorkMacro(context, found);
    ZelAPI_POST_SetMacType(context, savedType);
    SetProjectModified();
}

} // namespace

CGetData& CGetData::Instance() {
    static CGetData instance;
    return instance;
}

void SetGetDataResult(const char* text) {
    CGetData::Instance().value = text ? text : "";
}

void CGetData::OnInitDialog() {
    // For a plain question the messages and value set by the caller are kept.
    if (kind != kGetQuestion) {
        message1.Empty();
        message2.Empty();
        // The condition and sequence kinds keep a pre-set value. This range test, like the one for
        // emptyAllowed, relies on their enum values lying side by side.
        if (kind < kGetCondition || kind > kGetSequenceName) value.Empty();
        message2 = LoadStudioString(PromptOf(kind));
    }
    emptyAllowed = kind >= kGetCondition && kind <= kGetSequenceName ? 1 : 0;
}

bool CGetData::OnOkButton(GlVar context) {
    // Returning false refuses the entry; the beep is the only sign the user gets.
    if (value.IsEmpty() && !emptyAllowed) {
        MessageBeep(0xFFFFFFFF);
        return false;
    }
    // The entry stops typing at the limit, but a pre-set value can be longer: it is refused whole
    // rather than cut.
    if (value.GetLength() > kGetDataMaxValue) {
        char text[128];
        std::snprintf(text, sizeof text, LoadStudioString(IDS_NAME_TOO_LONG).GetString(), kGetDataMaxValue);
        AppMessageBox(text, nullptr, 0, 48);
        return false;
    }
    // The upper-case form is made on a copy, so `value` keeps the user's spelling for the kinds
    // that store it unchanged.
    EngineText work = CopyEngineText(value.GetString());
    ZelAPI_POST_StrUcase(1, work.get(), 0, 0);
    const std::string upper = work.c_str();
    switch (kind) {
    case kGetMacro:
        if (context) CreateOrFindMacro(context, upper);
        break;
    case kGetFunctionGroup:
        if (context) ZelAPI_POST_AdMode(context, upper.c_str());
        SetProjectModified();
        break;
    case kGetFunctionMember: {
        // Copied before the loop, since the engine calls in it could reuse their buffer.
        const std::string group = ZelAPI_POST_GetBuffer3() ? ZelAPI_POST_GetBuffer3() : "";
        size_t start = 0;
        while (context) {
            // Each part between commas becomes a member of the group: group "MILL" with the entry
            // "A,B" gives "MILL.A" and "MILL.B". The context only guards against null; the loop
            // ends at the last part.
            const size_t comma = upper.find(',', start);
            const std::string part =
                upper.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            ZelAPI_POST_SetBuffer2((group + "." + part).c_str());
            ZelAPI_POST_AdMode(context, ZelAPI_POST_GetBuffer2());
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        SetProjectModified();
        break;
    }
    case kGetAddTables:
        if (context) ZelAPI_POST_AddTabl(context, upper.c_str());
        SetProjectModified();
        break;
    case kGetDeleteTables:
        if (context) ZelAPI_POST_DelTabl(context, upper.c_str());
        SetProjectModified();
        break;
    case kGetUserDialog:
    case kGetCondition:
    case kGetSequenceMacro:
    case kGetSequenceName:
        ZelAPI_POST_SetBuffer3(value.GetString());
        break;
    default:
        break;
    }
    return true;
}

} // namespace quintar
