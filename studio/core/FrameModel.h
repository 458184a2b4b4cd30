// The main frame's decisions without its windows: the progress display, the pane arrangement of
// the workspace modes, the enable rules of the run commands, the mode of a project's extension
// and the command ids of the engine's user dialogs.
#pragma once

#include "fw/String.h"

#include "zelapi.h"

#include <array>
#include <vector>

namespace quintar {

// The status bar's progress bar and percentage text.
class ProgressDisplay {
public:
    // kind 4 percent, 5 marquee, 0 reset; other kinds do nothing.
    void SetProgress(int kind, int value);
    void Reset();
    int Position() const { return m_position; }
    const CString& Text() const { return m_text; }
    int Marquee() const { return m_marquee; }

private:
    void Advance();
    int m_position = 0;
    CString m_text = "     ";
    int m_marquee = 0;
};

// The twelve docking panes, in the order they are hidden.
enum Pane {
    kPaneAptListing,
    kPaneIsoListing,
    kPaneTestCommands,
    kPaneTestOutput,
    kPaneMacroManager,
    kPaneExecute,
    kPaneAutos,
    kPaneWatch,
    kPaneCallStack,
    kPaneJournal,
    kPaneErrors,
    kPaneNavigator,
    kPaneCount
};

// The five toggles of the debugging layout.
struct PaneToggles {
    int macroManager = 1;
    int aptListing = 1;
    int isoListing = 1;
    int debuggerPanes = 1;
    int machineView = 0;
};

// What the child frame shows: the two splitter columns and the panes.
struct PaneLayout {
    bool machineView = true; // column 0
    bool tabbedView = true;  // column 1
    std::array<bool, kPaneCount> panes{};
    friend bool operator==(const PaneLayout&, const PaneLayout&) = default;
};

// Columns before the call (at most one column is hidden at a time).
void ShowSplitterPanes(PaneLayout& layout, bool showTabbedView, bool showMachineView);
PaneLayout ArrangeForWorkspaceMode(const PaneLayout& current, int workspaceMode);
PaneLayout ArrangeForDebugging(const PaneLayout& current, const PaneToggles& toggles);

// Enable rules of the workspace and run commands.
struct RunState {
    int projectLoaded = 0;
    int runInProgress = 0;
    int workspaceMode = 0;
    bool jogWindowOpen = false;
};
bool WorkspaceCommandEnabled(const RunState& state);
bool StartCommandEnabled(const RunState& state); // 199 and 36
bool StopCommandEnabled(const RunState& state);  // 198

// ".ce..." or ".CE..." from the last dot of the file name on.
bool IsEmulatorProjectPath(const char* path);

// User dialogs become commands in a range of their own (no other command lies in it).
inline constexpr UINT kFirstUserDialogId = 40000;
inline constexpr UINT kUserDialogIdCount = 1000;
bool IsUserDialogId(UINT id);
struct UserDialogCommand {
    UINT id;
    CString name;
    ZelUserDialog* record;
};
// The dialogs of the mode, in list order, numbered from kFirstUserDialogId; the ids are written into
// the records. Dialogs past the range get none.
std::vector<UserDialogCommand> NumberUserDialogs(ZelUserDialog* first, int emulatorMode);
// The order of the User menu: each item goes in right after the separator, so the last comes first.
std::vector<UserDialogCommand> UserMenuOrder(const std::vector<UserDialogCommand>& ribbonOrder);
// The record of the mode whose id is that command, or null.
ZelUserDialog* FindUserDialog(ZelUserDialog* first, int emulatorMode, UINT id);

} // namespace quintar
