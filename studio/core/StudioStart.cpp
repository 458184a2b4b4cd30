/*
 * Does the start-up work that needs no main window: copying settings, choosing the language and
 * reading the arguments. The language choice moves from the settings to a catalogue path, then to
 * the string table, and each failure returns early with loaded still false.
 */
#include "core/StudioStart.h"

#include "core/Preferences.h"
#include "core/Services.h"
#include "core/StudioState.h"

#include "fw/FileSystem.h"
#include "fw/LanguageCatalogue.h"

#include "zelapi.h"

#include <vector>

namespace quintar {

// The key names are copied with their terminating null (length + 1) into writable buffers, so the
// engine call never receives the constants themselves.
void CopyOlderSettings() {
    std::vector<char> older(kOlderStudioKey,
                            kOlderStudioKey + std::char_traits<char>::length(kOlderStudioKey) + 1);
    std::vector<char> current(kStudioKey, kStudioKey + std::char_traits<char>::length(kStudioKey) + 1);
    ZelAPI_CopyRegistryKey(older.data(), current.data(), 0);
}

LanguageChoice LoadLanguageResources(fw::SettingsStore& store, const CString& programFolder,
                                     const fw::ProductVersion& programVersion) {
    LanguageChoice choice;
    Studio().language = 0;
    fw::SettingsKey key(store);
    CString home;
    DWORD language = 0;
    if (key.Open(kPreferencesKey)) {
        if (key.QueryStringValue("HomeDirectory", home) && !home.IsEmpty()) home = WithFolderSeparator(home);
        key.QueryDWORDValue("Language", language);
    }
    if (language < 1 || language > 6) return choice;
    // The number is stored before the catalogue is tried. After a failure it stays, say, 3 while
    // loaded is false, so test loaded to learn whether the texts came in.
    choice.language = static_cast<int>(language);
    Studio().language = choice.language;

    // Data only, from the program's folder or the home folder; never from the current folder.
    const CString name = fw::LanguageCatalogueName("Quintar", choice.language);
    // The program folder wins if its file opens. Otherwise the home path is taken untested, and a
    // file missing there shows up as Unreadable, which returns without a message.
    CString path;
    if (!programFolder.IsEmpty() && fw::CanOpenForReading((programFolder + name).GetString()))
        path = programFolder + name;
    else if (!home.IsEmpty())
        path = home + name;
    else if (!programFolder.IsEmpty())
        path = programFolder + name;
    if (path.IsEmpty()) return choice;
    choice.cataloguePath = path;

    fw::StringCatalogue catalogue;
    CString error;
    switch (fw::ReadLanguageCatalogue(path.GetString(), choice.language, catalogue, error)) {
    case fw::CatalogueResult::Unreadable:
        return choice;
    case fw::CatalogueResult::Damaged:
        AppMessageBox((error + "\nDefaulting to English.").GetString(), nullptr, 0, 48);
        return choice;
    case fw::CatalogueResult::Loaded:
        break;
    }
    // Checked before Register, so texts of another release never enter the table.
    if (!catalogue.GetVersion().SameRelease(programVersion)) {
        AppMessageBox(kLanguageVersionMismatch, nullptr, 0, 48);
        return choice;
    }
    fw::StringTable& table = fw::StringTable::Instance();
    table.Register(catalogue);
    choice.loaded = table.SetLanguage(choice.language);
    return choice;
}

CString ParseStudioCommandLine(const std::vector<std::string>& arguments) {
    CString project;
    bool options = true;
    // The last match wins: "-a", "one", "--", "-b" gives "-b".
    for (const std::string& a : arguments) {
        if (options && a == "--") {
            options = false;
            continue;
        }
        if (options && !a.empty() && a[0] == '-') continue;
        if (!a.empty()) project = a.c_str();
    }
    return project;
}

} // namespace quintar
