// The "Function Definition" dialog: a grid over the function definition model.
#pragma once

#include "controller/FunctionDefinition.h"

#include <wx/dialog.h>

class wxGrid;
class wxGridEvent;
class wxTextCtrl;

namespace quintar::controller {

class CFunctionDefinitionDlg : public wxDialog {
public:
    enum { ID_ADD_COPY = 1105, ID_CODES = 1328, ID_MAX_G = 1581, ID_MAX_M = 1576, ID_GRID = 2405 };

    explicit CFunctionDefinitionDlg(wxWindow* parent);

    FunctionDefinitionModel& Model() { return m_model; }
    wxGrid* Grid() const { return m_grid; }
    // Reads the grid into the model, stores it; false (reported) when refused.
    bool Store();

private:
    void Fill();
    void ReadGrid();
    void SetColumns();
    void OnAddCopy();
    void OnMaxCodes();
    void OnCellChanged(wxGridEvent& event);

    FunctionDefinitionModel m_model;
    wxGrid* m_grid = nullptr;
    wxTextCtrl* m_codes = nullptr;
    wxTextCtrl* m_maxG = nullptr;
    wxTextCtrl* m_maxM = nullptr;
    bool m_filling = false;
};

// The dialog shown modally for the active project.
void ShowFunctionDefinition(wxWindow* parent);

} // namespace quintar::controller
