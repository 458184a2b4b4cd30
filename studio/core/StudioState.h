// Studio-wide values, one instance each, and the direction texts of the machine dialogs.
#pragma once

#include "fw/String.h"

#include <vector>

namespace quintar {

enum WorkspaceMode { kChecklist = 0, kTestCommands = 1, kExecute = 2, kMacroManager = 3, kDebugging = 4 };

// Ribbon application-mode bits.
inline constexpr unsigned kModePost = 1;
inline constexpr unsigned kModeEmulator = 2;
inline constexpr unsigned kModeEditing = 4;
inline constexpr unsigned kModeMachine = 8;
inline constexpr unsigned kModeDebugging = 16;

struct StudioGlobals {
    int projectLoaded = 0;
    int projectModified = 0;
    int closeAborted = 0;
    int debugRunRequested = 0;
    int debugInputSource = 0;
    int breakState = 0;
    int wizardActive = 0;
    int emulatorMode = 0; // 0 post-processor, 1 controller emulator
    int language = 0;     // studio language, 0 English .. 6 Chinese
    // Preferences that stay in the studio.
    int numDecimals = 5;
    CString fontName = "Courier New";
    int fontSize = 10;
    // Read at exit.
    int preferencesChanged = 0;
    int languageChoiceClicked = 0;
    CString lineDelimiters = "\r\n";
    // The macro section the shared start/end dialog edits: 0 program start, 1 program end,
    // 2 operation start, 3 operation end; set just before the dialog is shown.
    int initFiniSection = 0;
};
StudioGlobals& Studio();

extern std::vector<CString> AxisKindNames;
extern std::vector<CString> DirectionNames;

// Flags of a fresh start, the choice lists filled from the string table.
void ResetStudioGlobals();

// "x,y,z" or "(+)x,y,z" / "(-)x,y,z": the unit vector and the sign; 0 when the text is no vector
// or has length 0.
int ParseDirectionVector(const char* text, double& x, double& y, double& z, int& sign);
// One of the six direction names (exact) or a vector.
int IsDirectionText(const char* text);

} // namespace quintar
