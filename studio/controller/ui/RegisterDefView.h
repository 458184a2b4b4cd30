// The register editor's window: "Basic" and "Advanced" tabs over the model's two grids.
#pragma once

#include "controller/RegisterDef.h"
#include "core/Navigator.h"

#include <wx/dialog.h>

class wxGrid;
class wxStaticText;
class wxTextCtrl;

namespace quintar::controller {

inline constexpr int kAddCopyId = 1574;
inline constexpr int kNamesEditId = 1328;

class CRegisterDefDlg : public wxDialog {
public:
    explicit CRegisterDefDlg(wxWindow* parent);
    bool Build();
    CRegisterDefModel& Model() { return m_model; }
    wxGrid* Grid(int page) const { return m_grids[page]; }
    wxTextCtrl* Names(int page) const { return m_names[page]; }
    wxStaticText* PreviewText(int page) const { return m_preview[page]; }
    void AddCopy(int page);
    void Preview(int page, int row);
    void Confirm();

private:
    void Fill();
    void ReadGrids();
    CRegisterDefModel m_model;
    bool m_filling = false; // the grids' own events while they are refilled are not the user's
    wxGrid* m_grids[2] = {};
    wxTextCtrl* m_names[2] = {};
    wxTextCtrl* m_sample[2] = {};
    wxStaticText* m_preview[2] = {};
};

// Opens the register editor on the active project (modal).
void OpenRegisterDefinition(wxWindow* parent);
// The controller editors' openers of the frame's command table.
void RegisterControllerOpeners(DialogOpeners& openers, wxWindow* parent);

} // namespace quintar::controller
