// The Autos, Watch and Call Stack panes: grids over the debugger's row models, refreshed at a break.
#pragma once

#include "debugger/VariablePanes.h"

#include <wx/grid.h>

namespace quintar {

enum class DebuggerPaneKind { Autos, Watch, CallStack };

class CDebuggerGridPane : public wxPanel {
public:
    CDebuggerGridPane(wxWindow* parent, DebuggerPaneKind kind);
    ~CDebuggerGridPane() override;
    wxGrid* Grid() const { return m_grid; }
    DebuggerPaneKind Kind() const { return m_kind; }
    // Re-reads the engine (at a break) and shows the rows.
    void RefreshFromEngine();
    void Clear();
    void ShowRows();

private:
    void OnCellChanged(wxGridEvent& event);
    DebuggerPaneKind m_kind;
    wxGrid* m_grid = nullptr;
    bool m_inHandler = false;
};

AutosModel& AutosRows();
WatchModel& WatchRows();
std::vector<CallStackRow>& CallStackRows();
// The pane of a kind, null when none exists.
CDebuggerGridPane* DebuggerPane(DebuggerPaneKind kind);

// Makes the body of one of the frame's panes that the debugger owns (Autos 6, Watch 7,
// Call Stack 8); null for the others.
wxWindow* MakeDebuggerPane(wxWindow* parent, int pane);
// Sets the pane refresh members of the debugger's shell.
void InstallDebuggerPanes(struct DebuggerShell& shell);

} // namespace quintar
