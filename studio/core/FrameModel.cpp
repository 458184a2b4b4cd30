/*
 * Holds the main frame's display decisions as plain data: progress indication, pane layouts,
 * command availability and user dialog numbering. The layout functions take a current layout and
 * return a changed copy. Dialog numbering stores each id in the engine's dialog entry, and
 * FindUserDialog later uses it to get from a command back to its dialog.
 */
#include "core/FrameModel.h"

#include "core/StudioState.h"

#include <algorithm>
#include <cstring>

namespace quintar {

// The marquee counter is left alone, so kind 5 sets it after calling this.
void ProgressDisplay::Reset() {
    m_position = 0;
    m_text = "     ";
}

// Started at 1, the position runs 6, 11 and so on up to 96; the next step, 101, exceeds the limit
// and wraps to 1.
void ProgressDisplay::Advance() {
    m_marquee += 5;
    if (m_marquee > 100) m_marquee = 1;
    m_position = m_marquee;
}

void ProgressDisplay::SetProgress(int kind, int value) {
    switch (kind) {
    case 4:
        // While the marquee runs, the reported value is ignored and each report just moves the
        // bar. Otherwise the value is a percentage capped at 100, so 130 shows "100%".
        if (m_marquee > 0) {
            Advance();
        } else {
            m_position = std::min(value, 100);
            m_text.Format("%d%%", m_position);
        }
        break;
    case 5:
        // A value of 1 starts the marquee, 0 stops it and a negative one moves it on; values above
        // 1 have no effect.
        if (value == 1 || value == 0) {
            Reset();
            m_marquee = value;
        } else if (value < 0) {
            Advance();
        }
        break;
    case 0:
        Reset();
        break;
    default:
        break;
    }
}

void ShowSplitterPanes(PaneLayout& layout, bool showTabbedView, bool showMachineView) {
    // A request to hide both views is ignored, so the splitter is not left empty by this call.
    if (!showTabbedView && !showMachineView) return;
    if (showMachineView) layout.machineView = true;
    if (showTabbedView) layout.tabbedView = true;
    if (!showMachineView) layout.machineView = false;
    if (!showTabbedView) layout.tabbedView = false;
}

// An unknown mode ends with the machine view alone and all panes closed.
PaneLayout ArrangeForWorkspaceMode(const PaneLayout& current, int workspaceMode) {
    PaneLayout layout = current;
    layout.machineView = true;
    layout.tabbedView = false;
    layout.panes.fill(false);
    switch (workspaceMode) {
    case kChecklist:
        layout.panes[kPaneNavigator] = true;
        break;
    case kTestCommands:
        ShowSplitterPanes(layout, false, true);
        layout.panes[kPaneTestCommands] = true;
        layout.panes[kPaneTestOutput] = true;
        break;
    case kExecute:
        ShowSplitterPanes(layout, false, true);
        layout.panes[kPaneExecute] = true;
        break;
    case kMacroManager:
        layout.tabbedView = true;
        layout.machineView = false;
        layout.panes[kPaneMacroManager] = true;
        break;
    default:
        break;
    }
    return layout;
}

// The tabbed view is requested unconditionally, so the splitter call takes effect even with the
// machine view toggled off. Panes not named here keep their state from the current layout.
PaneLayout ArrangeForDebugging(const PaneLayout& current, const PaneToggles& toggles) {
    PaneLayout layout = current;
    ShowSplitterPanes(layout, true, toggles.machineView != 0);
    for (Pane p : {kPaneNavigator, kPaneTestCommands, kPaneTestOutput, kPaneExecute})
        layout.panes[p] = false;
    layout.panes[kPaneAptListing] = toggles.aptListing != 0;
    layout.panes[kPaneIsoListing] = toggles.isoListing != 0;
    layout.panes[kPaneMacroManager] = toggles.macroManager != 0;
    for (Pane p : {kPaneAutos, kPaneWatch, kPaneCallStack, kPaneJournal, kPaneErrors})
        layout.panes[p] = toggles.debuggerPanes != 0;
    return layout;
}

bool WorkspaceCommandEnabled(const RunState& state) {
    return state.projectLoaded && !state.runInProgress;
}

bool StartCommandEnabled(const RunState& state) {
    return (state.workspaceMode == kTestCommands || state.workspaceMode == kExecute) &&
           !state.jogWindowOpen && !state.runInProgress;
}

// Unlike Start, this does not look at runInProgress, so Stop stays available during a run.
bool StopCommandEnabled(const RunState& state) {
    return (state.workspaceMode == kTestCommands || state.workspaceMode == kExecute) && !state.jogWindowOpen;
}

// Only the part after the last separator of either kind is searched, so "/a.ce/part" is refused.
// Just the first three characters from the last dot are compared: "part.cepost" passes, while the
// mixed-case "part.Ce" does not.
bool IsEmulatorProjectPath(const char* path) {
    if (!path) return false;
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\') name = p + 1;
    const char* dot = std::strrchr(name, '.');
    return dot && (std::strncmp(dot, ".ce", 3) == 0 || std::strncmp(dot, ".CE", 3) == 0);
}

bool IsUserDialogId(UINT id) {
    return id >= kFirstUserDialogId && id < kFirstUserDialogId + kUserDialogIdCount;
}

namespace {
// Mode 0 is left out in emulator mode and mode 1 outside it; other modes belong to both.
bool OfMode(const ZelUserDialog* d, int emulatorMode) {
    return !((d->mode == 0 && emulatorMode) || (d->mode == 1 && !emulatorMode));
}
} // namespace

std::vector<UserDialogCommand> NumberUserDialogs(ZelUserDialog* first, int emulatorMode) {
    std::vector<UserDialogCommand> commands;
    UINT id = kFirstUserDialogId;
    for (ZelUserDialog* d = first; d; d = d->next) {
        if (!OfMode(d, emulatorMode)) continue;
        if (!IsUserDialogId(id)) {
            // Once the id range is used up, the remaining dialogs get 0, which FindUserDialog
            // never matches.
            d->commandId = 0;
            continue;
        }
        d->commandId = static_cast<int>(id);
        commands.push_back({id, d->name ? d->name : "", d});
        ++id;
    }
    return commands;
}

// Only the order is reversed; each command keeps its id, so both menus start the same dialog.
std::vector<UserDialogCommand> UserMenuOrder(const std::vector<UserDialogCommand>& ribbonOrder) {
    return {ribbonOrder.rbegin(), ribbonOrder.rend()};
}

// NumberUserDialogs must have run for the same mode. It leaves old ids on dialogs of the other
// mode, so the mode is tested here along with the id.
ZelUserDialog* FindUserDialog(ZelUserDialog* first, int emulatorMode, UINT id) {
    if (!IsUserDialogId(id)) return nullptr;
    for (ZelUserDialog* d = first; d; d = d->next)
        if (OfMode(d, emulatorMode) && d->commandId == static_cast<int>(id)) return d;
    return nullptr;
}

} // namespace quintar
