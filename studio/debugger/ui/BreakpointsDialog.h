// The "Breakpoints" dialog: statement breakpoints and watch expressions in one grid; OK writes
// them back, Cancel and Escape leave everything as it was.
#pragma once

#include "debugger/BreakpointsModel.h"

#include <wx/dialog.h>

class wxGrid;

namespace quintar {

class COGBreakpoints : public wxDialog {
public:
    explicit COGBreakpoints(wxWindow* parent);
    wxGrid* Grid() const { return m_grid; }
    BreakpointsModel& Model() { return m_model; }
    // The grid into the rows and the rows into the engine; the rows that could not be re-created
    // are named in one message.
    void SaveBreakpointsGrid();

private:
    void ShowRows();
    void ReadRows();
    BreakpointsModel m_model;
    wxGrid* m_grid = nullptr;
    bool m_inHandler = false;
};

// Command 32861.
void ShowBreakpointsDialog(wxWindow* parent);

} // namespace quintar
