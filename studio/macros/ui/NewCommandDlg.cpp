/*
 * Lets the user design a macro for a new command in fixed stages, with the enabled buttons
 * recording how far the work has got. Typing a command unlocks Apply, which fills the grid from
 * the model; Create reads the edited cells back, builds the macro and unlocks Test, View and OK.
 * Typing again clears the grid and returns to the first stage. The handlers that touch the project
 * look up the active context at the moment of the click, and a model call that reports failure
 * leaves the buttons as they were.
 */
#include "macros/ui/NewCommandDlg.h"

#include "macros/ui/MacroEditorDialog.h"
#include "macros/ui/MacroEditorView.h"
#include "macros/ui/MacroManagerPane.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace quintar {

namespace {

// Null when no project is active; callers pass that straight on to the model.
GlVar ActiveContext() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    return doc ? doc->Context() : nullptr;
}

const wxColour kLocked(192, 192, 255);

} // namespace

// The numeric control ids tie together the buttons, the Bind calls and the lists given to Enable,
// so changing one here means changing it there too.
CDesignNewMacroDlg::CDesignNewMacroDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "New Command", wxDefaultPosition, wxSize(640, 420),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, 1868, "Enter New Apt Command"), 0, wxALL, 4);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_command = new wxTextCtrl(this, 1873);
    row->Add(m_command, 1, wxALL, 4);
    const std::pair<int, const char*> buttons[] = {
        {1515, "Apply"}, {1874, "Create"}, {1596, "Test"}, {1339, "View"}, {1856, "OK"}};
    for (const auto& [id, label] : buttons)
        row->Add(new wxButton(this, id, label), 0, wxALL, 4);
    sizer->Add(row, 0, wxEXPAND);
    m_separate = new wxRadioButton(this, 1871, "Output code on a separate block", wxDefaultPosition,
                                   wxDefaultSize, wxRB_GROUP);
    m_motion = new wxRadioButton(this, 1875, "Output on the next motion block");
    sizer->Add(m_separate, 0, wxLEFT, 6);
    sizer->Add(m_motion, 0, wxLEFT, 6);
    m_grid = new wxGrid(this, 2405);
    m_grid->CreateGrid(0, 2);
    m_grid->HideRowLabels();
    sizer->Add(m_grid, 1, wxEXPAND | wxALL, 4);
    SetSizer(sizer);
    // Setting a radio button from code raises no event, so this leaves the model's outputChoice
    // untouched.
    m_separate->SetValue(true);
    // Everything starts disabled; the first edit of the command text unlocks Apply and the two
    // output choices.
    Enable({}, {1515, 1874, 1596, 1339, 1856, 1871, 1875});

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnApply(); }, 1515);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCreate(); }, 1874);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnTest(); }, 1596);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnView(); }, 1339);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, 1856);
    // Closing the window takes the same path as OK, so Finish and the list refresh run even while
    // the OK button is still disabled.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnOk(); });
    m_separate->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { m_model.outputChoice = 0; });
    m_motion->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { m_model.outputChoice = 1; });
    // Rows shown for the previous text no longer match the command, so they go at once, and Create
    // is locked until Apply has filled the grid again.
    m_command->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        Enable({1515, 1871, 1875}, {1339, 1596, 1874, 1856});
        if (m_grid->GetNumberRows()) m_grid->DeleteRows(0, m_grid->GetNumberRows());
        m_grid->ForceRefresh();
    });
}

// Ids without a matching child window are skipped. An id in both lists ends up disabled, because
// the second loop runs last.
void CDesignNewMacroDlg::Enable(std::initializer_list<int> on, std::initializer_list<int> off) {
    for (int id : on)
        if (wxWindow* w = FindWindow(id)) w->Enable(true);
    for (int id : off)
        if (wxWindow* w = FindWindow(id)) w->Enable(false);
}

bool CDesignNewMacroDlg::IsButtonEnabled(int id) const {
    wxWindow* w = FindWindow(id);
    return w && w->IsEnabled();
}

// Rebuilds the grid from the model: minor word, function, then one column per register. With
// registerColumns 3 the grid gets 5 columns, and a client width of 600 gives each 120 pixels,
// never less than 60.
void CDesignNewMacroDlg::ShowRows() {
    const int columns = m_model.registerColumns + 2;
    if (m_grid->GetNumberRows()) m_grid->DeleteRows(0, m_grid->GetNumberRows());
    if (m_grid->GetNumberCols() > columns) m_grid->DeleteCols(columns, m_grid->GetNumberCols() - columns);
    if (m_grid->GetNumberCols() < columns) m_grid->AppendCols(columns - m_grid->GetNumberCols());
    m_grid->SetColLabelValue(0, wxString::FromUTF8(LoadStudioString(33406).GetString()));
    m_grid->SetColLabelValue(1, wxString::FromUTF8(LoadStudioString(33407).GetString()));
    for (int c = 2; c < columns; ++c)
        m_grid->SetColLabelValue(c, wxString::FromUTF8(LoadStudioString(33408).GetString()));
    m_grid->AppendRows(static_cast<int>(m_model.rows.size()));
    const int width = std::max(60, m_grid->GetClientSize().x / columns);
    for (int c = 0; c < columns; ++c)
        m_grid->SetColSize(c, width);
    for (size_t r = 0; r < m_model.rows.size(); ++r) {
        const NewCommandRow& row = m_model.rows[r];
        const int gr = static_cast<int>(r);
        m_grid->SetCellValue(gr, 0, row.minorWord);
        m_grid->SetCellValue(gr, 1, row.function);
        auto lock = [&](int c) {
            m_grid->SetReadOnly(gr, c, true);
            m_grid->SetCellBackgroundColour(gr, c, kLocked);
        };
        lock(0);
        if (row.fixedPart) lock(1);
        for (int c = 0; c < m_model.registerColumns; ++c) {
            m_grid->SetCellValue(gr, c + 2, row.registers[static_cast<size_t>(c)]);
            // Registers from index editable onwards are locked: with editable 2 and three register
            // columns, grid columns 2 and 3 accept input and column 4 does not.
            if (c >= row.editable) lock(c + 2);
        }
    }
    m_grid->ForceRefresh();
}

// Relies on ShowRows having filled the grid from these same model rows, as cells are addressed by
// model index. The minor word is not read back because its column is always locked.
void CDesignNewMacroDlg::ReadRows() {
    // Text still in an open cell editor is not yet in the cell; without this the last edit would
    // be lost.
    if (m_grid->IsCellEditControlEnabled()) m_grid->SaveEditControlValue();
    for (size_t r = 0; r < m_model.rows.size(); ++r) {
        NewCommandRow& row = m_model.rows[r];
        const int gr = static_cast<int>(r);
        row.function = m_grid->GetCellValue(gr, 1).utf8_string();
        for (int c = 0; c < m_model.registerColumns; ++c)
            row.registers[static_cast<size_t>(c)] = m_grid->GetCellValue(gr, c + 2).utf8_string();
    }
}

void CDesignNewMacroDlg::OnApply() {
    m_model.command = m_command->GetValue().utf8_string();
    if (!m_model.Apply(ActiveContext())) return;
    ShowRows();
    Enable({1874}, {1515});
}

// The cells must reach the model before Create works on it, and the grid is redrawn afterwards
// from the model's resulting rows. Success also locks the output choice until the command text
// changes.
void CDesignNewMacroDlg::OnCreate() {
    ReadRows();
    if (!m_model.Create(ActiveContext())) return;
    ShowRows();
    Enable({1339, 1596, 1856}, {1871, 1875, 1874});
}

void CDesignNewMacroDlg::OnTest() {
    SetTestCommandText(m_model.TestStatements().c_str());
}

void CDesignNewMacroDlg::OnView() {
    if (!m_model.ViewMacro(ActiveContext())) return;
    CMacroEditorDialog editor(this);
    editor.ShowModal();
}

// The pane may be absent, and EndModal is valid only while the dialog runs modally, hence both
// checks.
void CDesignNewMacroDlg::OnOk() {
    m_model.Finish(ActiveContext());
    if (CDynamicPaneMacroMgr* pane = MacroManagerPane()) pane->RefreshMacroList();
    if (IsModal()) EndModal(wxID_OK);
}

} // namespace quintar
