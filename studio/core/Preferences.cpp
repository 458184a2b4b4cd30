/*
 * Moves the preferences between three places: the key in the settings store, the engine's settings
 * record and the dialog model. One table, kItems, describes the directory and extension settings
 * and drives all the transfers. ReadPreferences fills the engine from the key, Load and Apply
 * carry values between engine and dialog, and WritePreferences saves what the engine holds, so
 * dialog edits reach the store only after Apply. A second table translates between CL data codes
 * and list entries.
 */
#include "core/Preferences.h"

#include "core/StudioState.h"

#include <cstdlib>
#include <cstring>

namespace quintar {
namespace {

using Getter = const char* (*)();
using Release = void (*)();
using Reset = void (*)();
using Reserve = char* (*)(int);
using Setter = void (*)(const char*);

// One setting with the engine calls that replace it. The table's index is also the
// PreferencesModel::Item and the index into the model's values, so rows and enum must stay in the
// same order. A row with neither belowHome nor plain is the home folder itself.
struct Exchange {
    const char* name;      // value of the key
    const char* belowHome; // folder default below the home folder, or null
    const char* plain;     // default of a value that is no folder
    char* ZelMfg::*member; // the settings record's member
    Release release;       // null: the record's text is freed directly
    Reset reset;
    Reserve reserve;
    Setter set;
    const char* label;
    int control;
};

// In the order of the dialog's exchange and of the key's values.
const Exchange kItems[PreferencesModel::kItemCount] = {
    {"HomeDirectory", nullptr, nullptr, &ZelMfg::HomeDirectory, nullptr, ZelAPI_POST_SetNewDirDir,
     ZelAPI_POST_SetMallocDirDir, ZelAPI_POST_SetDirDir, "Home Directory :", 1286},
    {"ProjDirectory", "prjfiles", nullptr, &ZelMfg::ProjDirectory, nullptr, ZelAPI_POST_SetNewPrjDir,
     ZelAPI_POST_SetMallocPrjDir, ZelAPI_POST_SetPrjDir, "Project files :", 1285},
    {"ProjExtension", nullptr, "lib", &ZelMfg::ProjExtension, ZelAPI_POST_FreePrjExt,
     ZelAPI_POST_SetNewPrjExt, ZelAPI_POST_SetMallocPrjExt, ZelAPI_POST_SetPrjExt, "Project files :", 1300},
    {"AptDirectory", "aptfiles", nullptr, &ZelMfg::AptDirectory, ZelAPI_POST_FreeAptDir,
     ZelAPI_POST_SetNewAptDir, ZelAPI_POST_SetMallocAptDir, ZelAPI_POST_SetAptDir, "APT/CL files :", 1287},
    {"AptExtension", nullptr, "aptsource", &ZelMfg::AptExtension, ZelAPI_POST_FreeAptExt,
     ZelAPI_POST_SetNewAptExt, ZelAPI_POST_SetMallocAptExt, ZelAPI_POST_SetAptExt, "APT/CL files :", 1299},
    {"CodDirectory", "outfiles", nullptr, &ZelMfg::CodDirectory, nullptr, ZelAPI_POST_SetNewCoDir,
     ZelAPI_POST_SetMallocCoDir, ZelAPI_POST_SetCoDir, "Output files :", 1288},
    {"CodExtension", nullptr, "nc", &ZelMfg::CodExtension, ZelAPI_POST_FreeCodExt, ZelAPI_POST_SetNewCodExt,
     ZelAPI_POST_SetMallocCodExt, ZelAPI_POST_SetCodExt, "Output files :", 1289},
    {"LstDirectory", "outfiles", nullptr, &ZelMfg::LstDirectory, ZelAPI_POST_FreelstDir,
     ZelAPI_POST_SetNewlstDir, ZelAPI_POST_SetMalloclstDir, ZelAPI_POST_SetlstDir, "List files :", 1291},
    {"LstExtension", nullptr, "lis", &ZelMfg::LstExtension, ZelAPI_POST_FreelstExt, ZelAPI_POST_SetNewlstExt,
     ZelAPI_POST_SetMalloclstExt, ZelAPI_POST_SetlstExt, "List files :", 1292},
    {"DefDirectory", "deffiles", nullptr, &ZelMfg::DefDirectory, ZelAPI_POST_FreeDefDir,
     ZelAPI_POST_SetNewDefDir, ZelAPI_SetMallocDefDir, ZelAPI_SetDefDir, "APT def files :", 1293},
    {"ErrDirectory", "errfiles", nullptr, &ZelMfg::ErrDirectory, ZelAPI_POST_FreeErrDir,
     ZelAPI_POST_SetNewErrDir, ZelAPI_POST_SetMallocErrDir, ZelAPI_POST_SetErrDir, "Error files :", 1294},
    {"LangDirectory", "lngfiles", nullptr, &ZelMfg::LangDirectory, ZelAPI_POST_FreeLngDir,
     ZelAPI_POST_SetNewLngDir, ZelAPI_POST_SetMallocLngDir, ZelAPI_POST_SetLngDir, "Language files :", 1296},
    {"TmpDirectory", "tmpfiles", nullptr, &ZelMfg::TmpDirectory, nullptr, ZelAPI_POST_SetNewTmpDir,
     ZelAPI_POST_SetMallocTmpDir, ZelAPI_POST_SetTmpDir, "Temporary files :", 1297},
    {"MchDirectory", "machine", nullptr, &ZelMfg::MchDirectory, nullptr, ZelAPI_POST_SetNewMachDir,
     ZelAPI_POST_SetMallocMachDir, ZelAPI_POST_SetMachDir, "Machine files :", 1298},
    {"UsrDirectory", "usrfiles", nullptr, &ZelMfg::UsrDirectory, ZelAPI_POST_FreeUsrDir,
     ZelAPI_POST_SetNewUsrDir, ZelAPI_POST_SetMallocUsrDir, ZelAPI_POST_SetUsrDir, "User files :", 1302},
    {"DocDirectory", "docfiles", nullptr, &ZelMfg::DocDirectory, ZelAPI_POST_FreeDocDir,
     ZelAPI_POST_SetNewDocDir, ZelAPI_POST_SetMallocDocDir, ZelAPI_POST_SetDocDir, "Doc files :", 1303},
};

constexpr const char* kDefaultEditor = "notepad";
constexpr int kDefaultCldataType = 15;

// home must already end in a separator, as the parts are simply joined: "C:/q/" gives
// "C:/q/prjfiles/" for the project folder. The home item itself has no default here and yields an
// empty text.
CString DefaultOf(const Exchange& item, const CString& home) {
    if (item.belowHome) return home + item.belowHome + "/";
    return item.plain ? CString(item.plain) : CString();
}

// The engine keeps its own copy: room first, then the text.
void HandOver(const Exchange& item, const CString& text) {
    // GetLength does not count the terminating null; the extra two cover it with one to spare.
    item.reserve(text.GetLength() + 2);
    item.set(text.GetString());
}

void CopyEditor(const CString& editor) {
    ZelMfg* mfg = ZelAPI_Get_Mfg();
    // strncpy writes no terminator when the text fills the space, so the last byte is kept back
    // and set to zero. A longer editor command is cut off.
    std::strncpy(mfg->CnfEdit, editor.GetString(), sizeof mfg->CnfEdit - 1);
    mfg->CnfEdit[sizeof mfg->CnfEdit - 1] = 0;
}

// A list entry with its text in either dialog. Several entries may share a code: the three
// MASTERCAM rows are all 14 and are told apart by nci, which is -1 elsewhere.
struct CldataEntry {
    const char* preferences;
    const char* documentation;
    int code;
    int nci;
};

constexpr CldataEntry kCldata[kCldataEntries] = {
    {"ADRA NC", "ADRA NC", 12, -1},
    {"AUTON", "AUTON", 20, -1},
    {"CATIA v4/v5/v6", "CATIA v4/v5", 15, -1},
    {"CATIA MACHINIST", "CATIA MACHINIST", 6, -1},
    {"CIMATRON", "CIMATRON", 19, -1},
    {"DELCAM", "DELCAM", 16, -1},
    {"EUCLID", "EUCLID", 1, -1},
    {"General APT", "General APT", 4, -1},
    {"GibbsCAM", "GibbsCAM", 27, -1},
    {"HMS-APT", "HMS-APT", 22, -1},
    {"IBM 360/370 Binary", "IBM 360/370 Binary", 13, -1},
    {"I-DEAS", "I-DEAS", 25, -1},
    {"INTERCIM", "INTERCIM", 21, -1},
    {"MASTERCAM NCI MILL", "MASTERCAM NCI MILL", 14, 0},
    {"MASTERCAM NCI TURN", "MASTERCAM NCI TURN", 14, 1},
    {"MASTERCAM NCI WIRE", "MASTERCAM NCI WIRE", 14, 2},
    {"MetalCAM", "MetalCAM", 24, -1},
    {"PTC", "PTC", 9, -1},
    {"SURFCAM", "SURFCAM", 18, -1},
    {"Tebis APT", "Tebis APT", 28, -1},
    {"Geometric", "TekSoft", 29, -1},
    {"UG/NX", "UNIGRAPHICS", 17, -1},
    {"VX/ZW3D", "VX", 23, -1},
    {"WORKNC", "WORKNC", 26, -1},
};
// Positions in kCldata counted from zero. Inserting a row above them means moving these and the
// 13, 14 and 15 in CldataEntryOfCode as well.
constexpr int kEuclidEntry = 6;
constexpr int kGeneralAptEntry = 7;

} // namespace

CString WithFolderSeparator(const CString& folder) {
    // An empty folder becomes the root, which also keeps the index below from reaching before the
    // text.
    if (folder.IsEmpty()) return "/";
    const char last = folder[folder.GetLength() - 1];
    return last == '/' || last == '\\' ? folder : folder + "/";
}

int ReadPreferences(fw::SettingsStore& store, const CString& programFolder) {
    fw::SettingsKey key(store);
    // A key that cannot be opened is no error: both readers below then answer their fallback, so a
    // first start runs entirely on defaults.
    const bool open = key.Open(kPreferencesKey);
    auto text = [&](const char* name, const CString& fallback) {
        CString value;
        return open && key.QueryStringValue(name, value) ? value : fallback;
    };
    auto number = [&](const char* name, int fallback) {
        DWORD value = 0;
        return open && key.QueryDWORDValue(name, value) ? static_cast<int>(value) : fallback;
    };
    StudioGlobals& studio = Studio();
    studio.numDecimals = number("NumDecimals", 5);
    // Home comes first because the default folders are built on it. It is also the one folder
    // given a separator here; the others are handed over as stored.
    const CString home = WithFolderSeparator(text("HomeDirectory", programFolder));
    HandOver(kItems[PreferencesModel::kHome], home);
    for (int i = PreferencesModel::kPrjDir; i < PreferencesModel::kItemCount; ++i)
        HandOver(kItems[i], text(kItems[i].name, DefaultOf(kItems[i], home)));
    CopyEditor(text("CnfEdit", kDefaultEditor));
    ZelAPI_Get_Mfg()->CldataType = number("CldataType", kDefaultCldataType);
    ZelAPI_POST_SetLanguageInp(number("Language", 0));
    studio.fontName = text("FontName", "Courier New");
    studio.fontSize = number("FontSize", 10);
    return 1;
}

int WritePreferences(fw::SettingsStore& store) {
    fw::SettingsKey key(store);
    // Create is tried only when Open fails; if both fail, nothing has been written and the change
    // mark stays set.
    if (!key.Open(kPreferencesKey) && !key.Create(kPreferencesKey)) return 0;
    ZelMfg* mfg = ZelAPI_Get_Mfg();
    bool ok = true;
    for (const Exchange& item : kItems) {
        const char* value = mfg->*item.member;
        // The call stands before "&& ok" so that one refused value does not stop the rest from
        // being written. A null member is stored as an empty text.
        ok = key.SetStringValue(item.name, value ? value : "") && ok;
    }
    ok = key.SetStringValue("CnfEdit", mfg->CnfEdit) && ok;
    ok = key.SetDWORDValue("CldataType", static_cast<DWORD>(mfg->CldataType)) && ok;
    ok = key.SetDWORDValue("Language", static_cast<DWORD>(ZelAPI_POST_GetLanguageInp())) && ok;
    const StudioGlobals& studio = Studio();
    ok = key.SetStringValue("FontName", studio.fontName.GetString()) && ok;
    ok = key.SetDWORDValue("FontSize", static_cast<DWORD>(studio.fontSize)) && ok;
    ok = key.SetDWORDValue("NumDecimals", static_cast<DWORD>(studio.numDecimals)) && ok;
    key.Close();
    ok = store.Flush() && ok;
    Studio().preferencesChanged = 0;
    return ok ? 1 : 0;
}

// The two texts differ for a few entries: entry 21 reads "UG/NX" in the preferences and
// "UNIGRAPHICS" in the documentation.
const char* CldataEntryText(CldataDialog dialog, int entry) {
    if (entry < 0 || entry >= kCldataEntries) return nullptr;
    return dialog == CldataDialog::Preferences ? kCldata[entry].preferences : kCldata[entry].documentation;
}

bool CldataCodeOfEntry(int entry, int& code, int& nciKind) {
    // On false the outputs are untouched, so callers give them starting values.
    if (entry < 0 || entry >= kCldataEntries) return false;
    code = kCldata[entry].code;
    nciKind = kCldata[entry].nci;
    return true;
}

int CldataEntryOfCode(int code, int nciKind) {
    // Three codes share one entry, so the mapping is not one-to-one: CldataCodeOfEntry answers 4
    // for entry 7.
    if (code == 2 || code == 3 || code == 4) return kGeneralAptEntry;
    // Any NCI kind other than 0 and 1, including -1, shows the WIRE entry.
    if (code == 14) return nciKind == 0 ? 13 : nciKind == 1 ? 14 : 15;
    // The first match wins. Code 1 is left to the fallback, which is its own entry.
    for (int i = 0; i < kCldataEntries; ++i)
        if (kCldata[i].code == code && code != 1) return i;
    return kEuclidEntry;
}

const char* PreferencesModel::Label(Item item) {
    return kItems[item].label;
}

int PreferencesModel::ControlId(Item item) {
    return kItems[item].control;
}

// The home folder has no plain default either, so it counts as a folder too.
bool PreferencesModel::IsFolder(Item item) {
    return kItems[item].plain == nullptr;
}

// Reads the engine's current record, not the store, so values applied earlier in the session show
// up again.
void PreferencesModel::Load() {
    ZelMfg* mfg = ZelAPI_Get_Mfg();
    for (int i = 0; i < kItemCount; ++i)
        if (const char* value = mfg->*kItems[i].member) values[i] = value;
    editor = mfg->CnfEdit;
    language = ZelAPI_POST_GetLanguageInp();
    cldataEntry = CldataEntryOfCode(mfg->CldataType, mfg->NciKind);
}

void PreferencesModel::Defaults() {
    // The home box keeps the user's folder and just gains its separator, as the rest is derived
    // from it. An empty box becomes "/", giving "/prjfiles/" for the project files.
    values[kHome] = WithFolderSeparator(values[kHome]);
    for (int i = kPrjDir; i < kItemCount; ++i)
        values[i] = DefaultOf(kItems[i], values[kHome]);
    editor = kDefaultEditor;
}

void PreferencesModel::LanguageClicked() {
    Studio().languageChoiceClicked = 1;
}

void PreferencesModel::Apply() {
    ZelMfg* mfg = ZelAPI_Get_Mfg();
    for (int i = 0; i < kItemCount; ++i) {
        const Exchange& item = kItems[i];
        // A reference to the record's own pointer, because ZelAPI_POST_Free is given the address
        // of that pointer and not a copy.
        char*& member = mfg->*item.member;
        // The old text must go before the reset, while the record still points at it. Items with a
        // release function use that, and only if there is a text to release.
        if (!item.release) {
            ZelAPI_POST_Free(reinterpret_cast<void**>(&member));
        } else if (member) {
            item.release();
        }
        // Runs for an emptied box too; skipping HandOver afterwards is what leaves that value
        // unset.
        item.reset();
        if (!values[i].IsEmpty()) HandOver(item, values[i]);
    }
    if (!editor.IsEmpty()) CopyEditor(editor);
    int code = 0, nci = -1;
    // Entry 14 sets type 14 and NCI kind 1; entry 17 sets type 9 and leaves the NCI kind as it
    // was. An entry outside the list changes neither.
    if (CldataCodeOfEntry(cldataEntry, code, nci)) {
        mfg->CldataType = code;
        if (nci >= 0) mfg->NciKind = nci;
    }
    ZelAPI_POST_SetLanguageInp(language);
    // Saving follows the setters so that the engine's file gets the new values.
    ZelAPI_POST_IniFSave();
    Studio().preferencesChanged = 1;
}

} // namespace quintar
