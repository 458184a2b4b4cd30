// The process-wide settings record, the engine settings file and its recent-project list.
#pragma once

#include <string>

#include "zelrec.h"

namespace zel {

// The settings record, with its defaults filled in on first use.
ZelMfg& Mfg();

// The folder and extension items of the exchange families.
enum class Item {
    Home, PrjDir, PrjExt, AptDir, AptExt, CodDir, CodExt, LstDir, LstExt, DefDir, ErrDir, LngDir,
    TmpDir, MchDir, UsrDir, DocDir, AplDir
};
char*& Member(Item item);
// Frees whatever the member holds and stores a copy of text (null stays null).
void SetItem(Item item, const char* text);
// Frees the member and gives it a zeroed buffer of size bytes.
char* SetItemBuffer(Item item, int size);
// Sets the member to null and frees nothing (the caller released it).
void ResetItem(Item item);
void FreeItem(Item item);

// Path of the engine settings file: ZELDIR_POST_INI, else the SeIniPath path, else
// $XDG_CONFIG_HOME/zelcorp83/engine.ini.
std::string SettingsFilePath();
// Loads the settings file named by ZELDIR_POST_INI; false when it is not set or not readable.
bool ConfigureFromFile(GlVar ctx, const char* programFolder);
bool SaveSettingsFile();

const char* RecentFile(int index);  // 1-based; null when there is none
void AddRecentFile(const char* path);

// Copies the settings group oldKey (with its sub-groups) into newKey when newKey has no entries,
// in the settings file of the program named by the last component of newKey.
bool CopySettingsGroup(const char* oldKey, const char* newKey);

// The folder of the running program, ending in '/'.
std::string ProgramFolder();

}  // namespace zel
