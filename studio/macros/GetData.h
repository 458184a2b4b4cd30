// The one name entry: a prompt of up to two lines, an upper-case entry of at most 32 characters,
// and per entry kind what OK does in the engine (a new macro, function groups and members, tables)
// or where the text goes (the engine's third text buffer, or the value itself).
#pragma once

#include "fw/String.h"

#include "zelapi.h"

namespace quintar {

enum GetDataKind {
    kGetMacro = 0,
    kGetFunctionGroup = 9,
    kGetFunctionMember = 11,
    kGetAddTables = 13,
    kGetDeleteTables = 14,
    kGetUserDialog = 16,
    kGetCondition = 17,
    kGetSequenceMacro = 18,
    kGetSequenceName = 19,
    kGetQuestion = 99,
};

inline constexpr int kGetDataMaxValue = 32;
inline constexpr int kGetDataMaxMessage = 48;
inline constexpr unsigned IDS_NAME_TOO_LONG = 34320; // "A name holds at most %d characters."

class CGetData {
public:
    // The program's one instance.
    static CGetData& Instance();

    int kind = kGetMacro;
    CString value;
    CString message1;
    CString message2;
    int emptyAllowed = 0;

    // Prompts and value as the kind asks when the dialog opens.
    void OnInitDialog();
    // OK: true when the dialog closes; false (after a beep or a message) when it stays open.
    bool OnOkButton(GlVar context);
};

void SetGetDataResult(const char* text);

} // namespace quintar
