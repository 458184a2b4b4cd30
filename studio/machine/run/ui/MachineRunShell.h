// The machine at run time inside the studio's frame: the engine callbacks on the active project's
// scene, the save and restore around the frame's runs, the machine view's commands, and the
// machine's modeless windows bound to the project they were opened for.
#pragma once

#include "fw/Types.h"

#include <functional>

class wxEvtHandler;
class wxWindow;

namespace quintar {

class CMachineViewControl;
class CQuintarDoc;

struct MachineRunShellHooks {
    std::function<CQuintarDoc*()> project;
    std::function<bool()> mainWindow;
    std::function<void()> redraw;
    std::function<void()> pump;
    std::function<CMachineViewControl*()> view; // of the active project
};

// Sets the run host, registers the callbacks (animation off) and binds the view commands on frame.
void InstallMachineRun(wxEvtHandler* frame, MachineRunShellHooks hooks);
// The execute and test panes' "Enable machine animation".
void SetMachineAnimation(bool on);
// Around a frame run: the scene saved (redrawn, messages dispatched), then restored with its chains.
void SaveSceneForRun();
void RestoreSceneAfterRun();
// The machine view invalidated, pending messages dispatched; the view's window or null.
void RedrawMachineAndPump();
wxWindow* ActiveMachineViewWindow();
// Called after a run, before the scene is restored (tests look at the machine there).
std::function<void()>& AfterRunInspection();

// The project is about to close: its modeless machine windows close.
void NotifyProjectClosing(CQuintarDoc* project);
// Listeners answer nothing; the id removes them again.
int AddProjectClosingListener(std::function<void(CQuintarDoc*)> listener);
void RemoveProjectClosingListener(int id);

} // namespace quintar
