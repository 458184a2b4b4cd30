// The studio's ribbon: the File menu, the categories Home, Edit, View and Debug with their mode
// bits, the Options drop-down and the quick-access toolbar's saved commands.
#pragma once

#include "ui/RibbonModel.h"

#include <vector>

namespace quintar {

inline constexpr const char* kQuickAccessKey = "SOFTWARE\\Zelcorp 83\\Quintar\\QAT\\";

// Category indexes (the File menu not counted).
enum RibbonCategory { kHomeCategory = 0, kEditCategory = 1, kViewCategory = 2, kDebugCategory = 3 };

// Command ids the frame handles.
inline constexpr UINT ID_FILE_NEW_POST = 34217;
inline constexpr UINT ID_FILE_OPEN = 57601;
inline constexpr UINT ID_FILE_SAVE_PROJECT = 34206;
inline constexpr UINT ID_FILE_SAVE_PROJECT_AS = 34207;
inline constexpr UINT ID_FILE_CLOSE_PROJECT = 34208;
inline constexpr UINT ID_APP_EXIT = 57665;
inline constexpr UINT ID_APP_ABOUT = 57664;
inline constexpr UINT ID_PREFERENCES = 32813;
inline constexpr UINT ID_SHOW_CHECKLIST = 34134;
inline constexpr UINT ID_SHOW_TEST = 32772;
inline constexpr UINT ID_SHOW_EXECUTE = 32771;
inline constexpr UINT ID_SHOW_MACRO_MANAGER = 32786;
inline constexpr UINT ID_START_WITHOUT_DEBUGGING = 199;
inline constexpr UINT ID_START_DEBUGGING = 36;
inline constexpr UINT ID_STOP_PROCESSING = 198;
inline constexpr UINT ID_USER_DIALOGS = 32856;
inline constexpr UINT ID_LOOK_LIGHT = 34112;
inline constexpr UINT ID_LOOK_SILVER = 34116;
inline constexpr UINT ID_TOGGLE_MACHINE = 34196;
inline constexpr UINT ID_RESET_LAYOUT = 34245;
inline constexpr UINT ID_GO_TO_LINE = 34158;
inline constexpr UINT ID_OPTIONS = 0;

void BuildStudioRibbon(CRibbonModel& ribbon);
void BuildFileMenu(CApplicationMenu& menu);
// The Options drop-down of the tab row.
std::vector<CRibbonElement> OptionsMenuItems();

// The quick-access commands: the saved ones (at most 99), else New, Open, Save and Save As.
std::vector<CQuickAccessList::Entry> QuickAccessDefaults();
std::vector<UINT> LoadQuickAccessToolbar(fw::SettingsStore& store);
bool SaveQuickAccessToolbar(fw::SettingsStore& store, const std::vector<UINT>& commands);

} // namespace quintar
