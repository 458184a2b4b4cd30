// Start-up of the studio without its windows: the older settings copied, the interface language
// and its catalogue, and the project named on the command line.
#pragma once

#include "fw/Settings.h"
#include "fw/String.h"
#include "fw/StringTable.h"

#include <vector>

namespace quintar {

inline constexpr const char* kLanguageVersionMismatch =
    "Language resource version does not match product version.\nDefaulting to English.";

// The older group copied into the current one (when that is still empty).
void CopyOlderSettings();

struct LanguageChoice {
    int language = 0;      // the studio language after the choice
    CString cataloguePath; // the catalogue looked for, empty when none
    bool loaded = false;   // its texts are in front of the studio's own
};

// "Language" 1-6 of the Preferences key picks "QuintarResource<XXX>.strings" beside the program,
// else in the "HomeDirectory" folder; it is accepted when its version's first three parts equal the
// program's, else the mismatch warning is shown and English stays.
LanguageChoice LoadLanguageResources(fw::SettingsStore& store, const CString& programFolder,
                                     const fw::ProductVersion& programVersion = fw::GetProductVersion());

// The project named on the command line: the last argument that is no option (options start with
// '-'; "--" ends them). Empty when there is none.
CString ParseStudioCommandLine(const std::vector<std::string>& arguments);

} // namespace quintar
