// The studio's preferences: the Preferences key of the settings store, handed to the engine's
// settings record at start, edited in the Preferences dialog and written back at exit.
#pragma once

#include "fw/Settings.h"
#include "fw/String.h"

#include "zelapi.h"

#include <array>

namespace quintar {

inline constexpr const char* kOlderStudioKey = "SOFTWARE\\Zelwerks\\Quintar";
inline constexpr const char* kStudioKey = "SOFTWARE\\Zelcorp 83\\Quintar";
inline constexpr const char* kPreferencesKey = "SOFTWARE\\Zelcorp 83\\Quintar\\Preferences\\";

// The folder with a separator at its end ('/' unless it already ends in '/' or '\').
CString WithFolderSeparator(const CString& folder);

// Fills the settings record, the engine's input language and the studio-wide values from the key;
// missing values take their defaults (folders below the home folder). Answers 1.
int ReadPreferences(fw::SettingsStore& store, const CString& programFolder);
// Writes the engine's values and the studio-wide ones to the key, creating it. Answers 1, or 0 when
// the store refused the write.
int WritePreferences(fw::SettingsStore& store);

// The CL data type list of the input-type boxes.
enum class CldataDialog { Preferences, Documentation };
inline constexpr int kCldataEntries = 24;
// Entry text, null outside the list.
const char* CldataEntryText(CldataDialog dialog, int entry);
// The code (and NCI kind, -1 when the entry sets none) of an entry; false outside the list.
bool CldataCodeOfEntry(int entry, int& code, int& nciKind);
// The entry that shows a code; 14 follows the NCI kind; unknown codes show "EUCLID".
int CldataEntryOfCode(int code, int nciKind);

// The Preferences dialog without its controls.
class PreferencesModel {
public:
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
    static int ControlId(Item item);
    static bool IsFolder(Item item);

    // The boxes from the settings record (a null member leaves its box as it was), the language
    // and the entry of the record's CL data type.
    void Load();
    // The standard folders below the home box's folder, the standard extensions and "notepad".
    // Nothing reaches the engine.
    void Defaults();
    // A language choice was clicked.
    void LanguageClicked();
    // OK: each value to the engine by its exchange (an emptied box leaves the value unset), the
    // editor when not empty, the CL data type of the chosen entry, the language; then the engine
    // writes its settings file and the preferences are marked changed.
    void Apply();

    std::array<CString, kItemCount> values;
    CString editor;
    int cldataEntry = 0;
    int language = 0;
};

} // namespace quintar
