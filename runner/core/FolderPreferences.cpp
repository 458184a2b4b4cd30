#include "core/FolderPreferences.h"

#include "fw/Environment.h"
#include "fw/Reporter.h"

namespace runner {
namespace {

struct TextPreference {
    const char* name;
    const char* folderBelowHome; // default: home folder + this + separator
    const char* plainDefault;    // default of values that are no folder
    char* (*reserve)(int size);
    void (*set)(const char* text);
    const char* (*get)();
};

// The text values after "HomeDirectory", in the order they are read and written.
constexpr TextPreference kTextPreferences[] = {
    {"ProjDirectory", "prjfiles", nullptr, ZelAPI_POST_SetMallocPrjDir, ZelAPI_POST_SetPrjDir,
     ZelAPI_POST_GetPrjDir},
    {"ProjExtension", nullptr, "lib", ZelAPI_POST_SetMallocPrjExt, ZelAPI_POST_SetPrjExt,
     ZelAPI_POST_GetPrjExt},
    {"AptDirectory", "aptfiles", nullptr, ZelAPI_POST_SetMallocAptDir, ZelAPI_POST_SetAptDir,
     ZelAPI_POST_GetAptDir},
    {"AptExtension", nullptr, "aptsource", ZelAPI_POST_SetMallocAptExt, ZelAPI_POST_SetAptExt,
     ZelAPI_POST_GetAptExt},
    {"CodDirectory", "outfiles", nullptr, ZelAPI_POST_SetMallocCoDir, ZelAPI_POST_SetCoDir,
     ZelAPI_POST_GetCoDir},
    {"CodExtension", nullptr, "nc", ZelAPI_POST_SetMallocCodExt, ZelAPI_POST_SetCodExt,
     ZelAPI_POST_GetCodExt},
    {"LstDirectory", "outfiles", nullptr, ZelAPI_POST_SetMalloclstDir, ZelAPI_POST_SetlstDir,
     ZelAPI_POST_GetlstDir},
    {"LstExtension", nullptr, "lis", ZelAPI_POST_SetMalloclstExt, ZelAPI_POST_SetlstExt,
     ZelAPI_POST_GetlstExt},
    {"DefDirectory", "deffiles", nullptr, ZelAPI_SetMallocDefDir, ZelAPI_SetDefDir, ZelAPI_POST_GetDefDir},
    {"ErrDirectory", "errfiles", nullptr, ZelAPI_POST_SetMallocErrDir, ZelAPI_POST_SetErrDir,
     ZelAPI_POST_GetErrDir},
    {"LangDirectory", "lngfiles", nullptr, ZelAPI_POST_SetMallocLngDir, ZelAPI_POST_SetLngDir,
     ZelAPI_POST_GetLngDir},
    {"TmpDirectory", "tmpfiles", nullptr, ZelAPI_POST_SetMallocTmpDir, ZelAPI_POST_SetTmpDir,
     ZelAPI_POST_GetTmpDir},
    {"MchDirectory", "machines", nullptr, ZelAPI_POST_SetMallocMachDir, ZelAPI_POST_SetMachDir,
     ZelAPI_POST_GetMachDir},
    {"UsrDirectory", "usrfiles", nullptr, ZelAPI_POST_SetMallocUsrDir, ZelAPI_POST_SetUsrDir,
     ZelAPI_POST_GetUsrDir},
    {"DocDirectory", "docfiles", nullptr, ZelAPI_POST_SetMallocDocDir, ZelAPI_POST_SetDocDir,
     ZelAPI_POST_GetDocDir},
};

// The engine keeps its own copy; room for the text and its terminating zero first.
void HandOver(char* (*reserve)(int), void (*set)(const char*), const CString& text) {
    reserve(text.GetLength() + 1);
    set(text.GetString());
}

char FolderSeparatorOf(const CString& folder) {
    return folder.Find('\\') >= 0 && folder.Find('/') < 0 ? '\\' : '/';
}

} // namespace

CString WithFolderEnd(const CString& folder) {
    if (folder.IsEmpty()) return folder;
    const char last = folder[folder.GetLength() - 1];
    if (last == '\\' || last == '/') return folder;
    return folder + FolderSeparatorOf(folder);
}

void SetEngineApplicationFolder(const CString& programFolder) {
    ZelAPI_POST_ResetAplDir();
    ZelAPI_POST_SeIniPath(nullptr);
    ZelAPI_POST_SetMallocAplDir(programFolder.GetString(), 1);
    ZelAPI_POST_SetAplDir(programFolder.GetString());
}

bool LoadFolderPreferences(GlVar context, const CString& programFolder, fw::SettingsStore& store) {
    if (ZelAPI_POST_ConFigi(context, programFolder.GetString()) != 0) return false;
    fw::SettingsKey key(store);
    if (!key.Open(kPreferencesKey)) return false;

    CString home;
    if (key.QueryStringValue("HomeDirectory", home))
        home = WithFolderEnd(home);
    else
        home = programFolder;
    HandOver(ZelAPI_POST_SetMallocDirDir, ZelAPI_POST_SetDirDir, home);

    const char sep = home.IsEmpty() ? '/' : home[home.GetLength() - 1];
    for (const TextPreference& p : kTextPreferences) {
        CString value;
        if (!key.QueryStringValue(p.name, value))
            value = p.folderBelowHome ? home + p.folderBelowHome + sep : CString(p.plainDefault);
        HandOver(p.reserve, p.set, value);
    }
    CString editor;
    if (!key.QueryStringValue("CnfEdit", editor)) editor = kDefaultEditor;
    ZelAPI_POST_SetCnfFed(editor.GetString());

    DWORD number = 0;
    ZelAPI_POST_SetCldataInp(context, key.QueryDWORDValue("CldataType", number) ? static_cast<int>(number)
                                                                                : kDefaultCldataType);
    ZelAPI_POST_SetLanguageInp(key.QueryDWORDValue("Language", number) ? static_cast<int>(number) : 0);
    return true;
}

bool SavePreferences(GlVar context, fw::SettingsStore& store) {
    fw::SettingsKey key(store);
    bool written = key.Create(kPreferencesKey);
    if (written) {
        auto text = [](const char* value) { return value ? value : ""; };
        key.SetStringValue("HomeDirectory", text(ZelAPI_POST_GetDirDir()));
        for (const TextPreference& p : kTextPreferences)
            key.SetStringValue(p.name, text(p.get()));
        key.SetStringValue("CnfEdit", text(ZelAPI_POST_GetCnfFed()));
        key.SetDWORDValue("CldataType", static_cast<DWORD>(ZelAPI_POST_GetCldataInp(context)));
        key.SetDWORDValue("Language", static_cast<DWORD>(ZelAPI_POST_GetLanguageInp()));
        key.Close();
        written = store.Flush();
    }
    if (written) return true;
    if (!fw::GetEnv("ZELDIR_POST_INI").IsEmpty()) {
        ZelAPI_POST_IniFSave(); // the engine reports its own failure
    } else {
        CString text;
        text.Format("The preferences could not be saved to %s.\nThe changes of this run are lost.",
                    store.GetFilePath().GetString());
        AfxMessageBox(text.GetString(), MB_ICONWARNING);
    }
    return false;
}

} // namespace runner
