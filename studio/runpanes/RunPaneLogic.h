// Window-free logic of the run panes: the input type table, the browse filters, the proposed
// output and list names, the progress reports and the run buttons' enabling.
#pragma once

#include "fw/String.h"
#include "ui/Commands.h"

#include "zelapi.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace quintar {

inline constexpr unsigned IDS_COMPLETED_PROCESSING = 33245; // "Completed processing..."
inline constexpr unsigned WM_ENGINE_PROGRESS_MSG = 34128;

struct InputType {
    const char* name;
    int cldataType;
    int nciKind; // -1: not a Mastercam entry
};
inline constexpr int kGeneralAptIndex = 8;
extern const std::array<InputType, 25> kInputTypes;

// The list index of an engine CL-data type (and NCI kind for type 14); unknown types give
// "General APT".
int InputTypeIndex(int cldataType, int nciKind);
// Hands the entry's type (and NCI kind) to the context; nothing without a context or a valid index.
void ApplyInputType(GlVar context, int index);

struct BrowseFilter {
    CString defaultExtension;
    CString filter;
};
// hasProject/cldataType: the open project's context type (ignored without a project).
BrowseFilter InputFileFilter(bool emulator, bool hasProject, int cldataType);

struct ProposedNames {
    CString output;
    CString list;
};
// The settings the names are proposed from; null texts are settings that do not exist.
struct NameSettings {
    const char* codeFolder = nullptr; // ZelAPI_POST_GetCoDir
    const char* codeExtension = nullptr;
    const char* aptExtension = nullptr; // emulator mode: ".ceapt" when set
    const char* listFolder = nullptr;
    const char* listExtension = nullptr;
};
NameSettings EngineNameSettings();
// Empty names when the input is empty.
ProposedNames SuggestOutputNames(const CString& input, bool emulator, const NameSettings& settings);

// The progress callback's arithmetic: one remembered value, -1 at start.
class ProgressReporter {
public:
    // Answers the percentage to report, or -1 when nothing is to be shown. `processed` is the
    // engine's count when code >= 0.
    int Next(int code, int processed, int lineCount);
    void Reset() { m_last = -1; }

private:
    int m_last = -1;
};
// "Completed processing...%d <language text 380>".
CString ProgressText(int percent);

// The engine's progress callback: the shell's parts it reaches.
struct ProgressShell {
    std::function<int()> lineCount;        // the execute pane's input line count; 0 without a pane
    std::function<void(int percent)> post; // message 34128 to the main frame
    std::function<void()> pump;            // pending messages
};
ProgressShell& ProgressHooks();
ProgressReporter& EngineProgress();
void OnEngineProgress(int code);

// Execute and Debug: a main frame, no jog window, not busy. Cancel: busy.
inline bool RunButtonsEnabled(bool frameExists, bool jogOpen, bool busy) {
    return frameExists && !jogOpen && !busy;
}

void RegisterRunPaneStrings();

// The program's main accelerator table (resource 128): F5 Go, F11 Step in, F10 Step over and F9 the
// macro editor's breakpoint toggle.
inline constexpr unsigned kMainAccelerators = 128;
std::vector<CAccelEntry> MainAccelerators();

// What a pane does with a key-down before its controls see it: Enter goes straight to the focused
// control (no button of the pane takes it), a key of the table runs its command, others pass.
enum class PaneKey { Dispatch, Command, Pass };
PaneKey TranslatePaneKey(const std::vector<CAccelEntry>* table, int flags, int key, unsigned& command);

// The framework's edit commands that the panes take.
inline constexpr unsigned ID_EDIT_COPY = 57634;
inline constexpr unsigned ID_EDIT_CUT = 57635;
inline constexpr unsigned ID_EDIT_PASTE = 57637;
inline constexpr unsigned ID_EDIT_SELECT_ALL = 57642;
inline constexpr unsigned ID_EDIT_UNDO = 57643;
inline constexpr unsigned ID_EDIT_REDO = 57644;

} // namespace quintar

namespace quintar {

// The test command pane's sample sets and its context menus.
inline constexpr int ID_SAMPLE_3AXIS = 34209;
inline constexpr int ID_SAMPLE_5AXIS = 34210;
inline constexpr int ID_SAMPLE_DRILL = 34214;
inline constexpr int ID_CLEAR_COMMANDS = 34216;
// The command text of a sample set, every line ending in "\r\n"; empty for Clear and other ids.
CString SampleCommandText(int id);
// Execute and Debug of the test command pane: as the execute pane's, and only with a command text.
inline bool TestRunButtonsEnabled(bool frameExists, bool jogOpen, bool busy, const CString& text) {
    return RunButtonsEnabled(frameExists, jogOpen, busy) && !text.IsEmpty();
}

} // namespace quintar
