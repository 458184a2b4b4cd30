// Folder and extension preferences: the runner's settings key, handed to the engine at start and
// written back from the engine at the end of a windowed run.
#pragma once

#include "fw/Settings.h"
#include "fw/String.h"

#include "zelapi.h"

namespace runner {

inline constexpr const char* kOlderRunnerKey = "SOFTWARE\\Zelwerks\\Sundrel";
inline constexpr const char* kRunnerKey = "SOFTWARE\\Zelcorp 83\\Sundrel";
inline constexpr const char* kPreferencesKey = "SOFTWARE\\Zelcorp 83\\Sundrel\\Preferences\\";

// Editor of outputs when none is stored; the framework opens the user's editor for it.
inline constexpr const char* kDefaultEditor = "notepad";
inline constexpr int kDefaultCldataType = 15;

// The folder with a separator at its end: the one it ends in, else a backslash for a Windows-style
// text and '/' for any other. Empty stays empty.
CString WithFolderEnd(const CString& folder);

// Hands the program's folder to the engine.
void SetEngineApplicationFolder(const CString& programFolder);

// True when the values were read from the Preferences key and handed to the engine; false when the
// engine configured itself from its own settings file or the key does not exist (the engine keeps
// its values).
bool LoadFolderPreferences(GlVar context, const CString& programFolder, fw::SettingsStore& store);

// Writes the engine's values to the Preferences key; false when they could not be written. Then the
// engine writes its own settings file when ZELDIR_POST_INI is set; otherwise the loss is reported.
bool SavePreferences(GlVar context, fw::SettingsStore& store);

} // namespace runner
