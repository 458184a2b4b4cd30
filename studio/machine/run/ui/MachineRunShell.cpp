/*
 * Connects the machine's engine callbacks to the studio frame through one stored set of hooks.
 * InstallMachineRun has to come first: it stores the hooks, hands the run host small functions
 * that read them at call time, and binds the view commands. A frame run is then bracketed by
 * SaveSceneForRun and RestoreSceneAfterRun, which both end in a redraw and a message pump.
 * Separately, a map of listeners tells modeless windows that a project is about to close.
 */
#include "machine/run/ui/MachineRunShell.h"

#include "machine/run/MachineMotion.h"
#include "machine/run/ui/MachineViewControl.h"

#include "core/QuintarDoc.h"

#include "ui/Commands.h"
#include "ui/GLViewCanvas.h"

#include <wx/event.h>

#include <map>

namespace quintar {

namespace {

// A hook left empty is legal: callers test it first, and an empty mainWindow counts as yes.
MachineRunShellHooks& Hooks() {
    static MachineRunShellHooks hooks;
    return hooks;
}

C3dWorld* ActiveWorld() {
    CQuintarDoc* doc = Hooks().project ? Hooks().project() : nullptr;
    return doc ? doc->World() : nullptr;
}

void RedrawAndPump() {
    if (Hooks().redraw) Hooks().redraw();
    if (Hooks().pump) Hooks().pump();
}

std::map<int, std::function<void(CQuintarDoc*)>>& ClosingListeners() {
    static std::map<int, std::function<void(CQuintarDoc*)>> listeners;
    return listeners;
}

} // namespace

void InstallMachineRun(wxEvtHandler* frame, MachineRunShellHooks hooks) {
    // The hooks are stored before the callbacks are registered, because the host functions below
    // look them up here at each call.
    Hooks() = std::move(hooks);
    MachineRun() = {ActiveWorld,
                    [] {
                        CQuintarDoc* doc = Hooks().project ? Hooks().project() : nullptr;
                        return doc ? doc->Context() : nullptr;
                    },
                    [] { return !Hooks().mainWindow || Hooks().mainWindow(); },
                    [] {
                        if (Hooks().redraw) Hooks().redraw();
                    },
                    [] {
                        if (Hooks().pump) Hooks().pump();
                    }};
    RegisterMachineCallbacks(false);
    if (!frame) return;
    for (UINT id : {34133u, 34163u, 34164u, 34165u, 34166u, 34167u, 34168u, 34169u}) {
        BindCommand(frame, id, [id] {
            if (CMachineViewControl* view = Hooks().view ? Hooks().view() : nullptr) view->OnCommand(id);
        });
        // The view is asked for anew each time; without one, or when it does not know the id, the
        // command is greyed.
        BindCommandUI(frame, id, [id](wxUpdateUIEvent& e) {
            CMachineViewControl* view = Hooks().view ? Hooks().view() : nullptr;
            if (!view || !view->OnUpdateCommand(id, e)) e.Enable(false);
        });
    }
}

void RedrawMachineAndPump() {
    RedrawAndPump();
}

wxWindow* ActiveMachineViewWindow() {
    CMachineViewControl* view = Hooks().view ? Hooks().view() : nullptr;
    return view ? view->Canvas() : nullptr;
}

void SetMachineAnimation(bool on) {
    RegisterMachineCallbacks(on);
}

void SaveSceneForRun() {
    if (C3dWorld* world = ActiveWorld(); world && (!Hooks().mainWindow || Hooks().mainWindow()))
        SaveSceneObjectStates(*world);
    RedrawAndPump();
}

void RestoreSceneAfterRun() {
    // An empty function means no inspection. It runs ahead of the project lookup, so the scene is
    // still as the run left it.
    if (AfterRunInspection()) AfterRunInspection()();
    CQuintarDoc* doc = Hooks().project ? Hooks().project() : nullptr;
    if (C3dWorld* world = doc ? doc->World() : nullptr; world && (!Hooks().mainWindow || Hooks().mainWindow())) {
        RestoreSceneObjectStates(*world);
        RebuildSceneChains(*world, doc->Context());
    }
    RedrawAndPump();
}

std::function<void()>& AfterRunInspection() {
    static std::function<void()> inspect;
    return inspect;
}

void NotifyProjectClosing(CQuintarDoc* project) {
    const auto listeners = ClosingListeners(); // a listener may remove itself
    for (const auto& [id, listener] : listeners)
        if (listener) listener(project);
}

int AddProjectClosingListener(std::function<void(CQuintarDoc*)> listener) {
    static int next = 0;
    // Ids start at 1, so a holder's initial 0 matches no listener and removing it does nothing.
    ClosingListeners()[++next] = std::move(listener);
    return next;
}

void RemoveProjectClosingListener(int id) {
    ClosingListeners().erase(id);
}

} // namespace quintar
