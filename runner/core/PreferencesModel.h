// The Preferences dialog without its controls: the engine's folders, extensions, editor, CL-data
// type and language as fields, the standard folders below a home folder, and the hand-over on OK.
#pragma once

#include "fw/String.h"

#include "zelapi.h"

#include <array>

namespace runner {

class PreferencesModel {
public:
    // The engine values in the order OK writes them.
    enum Item {
        kHome,
        kPrjDir,
        kPrjExt,
        kAptDir,
        kAptExt,
        kCodDir,
        kCodExt,
        kLstDir,
        kLstExt,
        kDefDir,
        kErrDir,
        kLngDir,
        kTmpDir,
        kMachDir,
        kUsrDir,
        kDocDir,
        kItemCount
    };
    static const char* Label(Item item);
    // Ids of the dialog's fields, by item.
    static int FieldId(Item item);
    static bool IsFolder(Item item);

    explicit PreferencesModel(GlVar context) : m_ctx(context) {}

    // Reads every value from the engine (a missing one leaves its field empty).
    void Load();
    // The standard folders and extensions below the home field's folder; the editor "notepad" (the
    // user's editor). Language and type are left alone and nothing reaches the engine.
    void Defaults();
    // OK: every value into the engine (an empty field leaves it without a value, an empty editor field
    // keeps the engine's editor), the type chosen in the list, the language; then the engine's
    // settings file is written.
    void Apply();

    std::array<CString, kItemCount> values;
    CString editor;
    int typeIndex = 0; // entry of the Preferences type list
    int language = 0;

private:
    GlVar m_ctx;
};

} // namespace runner
