/*
 * Shows the breakpoint model in an editable grid and writes it back to the engine when the user
 * presses OK. Each cell change copies the whole grid into the model, lets the model react, and
 * redraws the grid from it later. Until OK the edits stay in the dialog's own model, so leaving
 * any other way changes nothing in the engine. Grid row and model row share the same index
 * throughout.
 */
#include "debugger/ui/BreakpointsDialog.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/sizer.h>

namespace quintar {

namespace {

GlVar ActiveContext() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    return doc ? doc->Context() : nullptr;
}

} // namespace

COGBreakpoints::COGBreakpoints(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Breakpoints", wxDefaultPosition, wxSize(720, 300),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    m_grid = new wxGrid(this, 2405);
    m_grid->CreateGrid(0, 4);
    m_grid->HideRowLabels();
    const char* titles[] = {"Active", "Break at...", "Line", "Condition/Expression"};
    for (int c = 0; c < 4; ++c)
        m_grid->SetColLabelValue(c, titles[c]);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_grid, 1, wxEXPAND | wxALL, 4);
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 4);
    SetSizer(sizer);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        const int w = GetClientSize().x - 10;
        if (w <= 0) return;
        // The shares add up to 1.2, hence the division: a width of 600 gives columns of about 100,
        // 200, 100 and 200.
        const double parts[] = {0.2, 0.4, 0.2, 0.4};
        for (int c = 0; c < 4; ++c)
            m_grid->SetColSize(c, static_cast<int>(w * parts[c] / 1.2));
    });
    m_grid->Bind(wxEVT_GRID_CELL_CHANGED, [this](wxGridEvent& e) {
        if (m_inHandler) return;
        ReadRows();
        m_model.CellChanged(static_cast<size_t>(e.GetRow()), e.GetCol());
        // ShowRows deletes and recreates all rows, so it waits until the grid has finished
        // handling this change.
        CallAfter([this] { ShowRows(); });
    });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent& e) {
            // A cell still being edited has not reached the grid's values yet; without this call
            // its text would be lost on OK.
            m_grid->SaveEditControlValue();
            SaveBreakpointsGrid();
            // Skipping the event lets the dialog's standard OK handling run and close it, after
            // the save.
            e.Skip();
        },
        wxID_OK);
    if (GlVar ctx = ActiveContext()) {
        m_model.CollectTargets(ctx);
        m_model.Fill(ctx);
    } else {
        // Without an active document the grid still gets one blank row.
        m_model.rows.push_back({});
    }
    ShowRows();
}

void COGBreakpoints::ShowRows() {
    // While this is set, the change handler ignores events, so a half-filled grid is never read
    // back into the model.
    m_inHandler = true;
    if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
    m_grid->AppendRows(static_cast<int>(m_model.rows.size()));
    wxArrayString choices;
    for (const std::string& t : m_model.targets)
        choices.Add(wxString::FromUTF8(t.c_str()));
    for (size_t i = 0; i < m_model.rows.size(); ++i) {
        const int r = static_cast<int>(i);
        const BreakpointRow& row = m_model.rows[i];
        m_grid->SetCellRenderer(r, 0, new wxGridCellBoolRenderer);
        m_grid->SetCellEditor(r, 0, new wxGridCellBoolEditor);
        m_grid->SetCellValue(r, 0, row.active ? "1" : "");
        // The second argument allows free text, so a target outside the collected list can still
        // be typed.
        m_grid->SetCellEditor(r, 1, new wxGridCellChoiceEditor(choices, true));
        m_grid->SetCellValue(r, 1, wxString::FromUTF8(row.breakAt.c_str()));
        m_grid->SetCellValue(r, 2, wxString::FromUTF8(row.line.c_str()));
        m_grid->SetCellValue(r, 3, wxString::FromUTF8(row.condition.c_str()));
    }
    m_inHandler = false;
}

void COGBreakpoints::ReadRows() {
    const int rows = m_grid->GetNumberRows();
    m_model.rows.resize(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        BreakpointRow& row = m_model.rows[static_cast<size_t>(r)];
        // Both an empty cell and "0" mean inactive; ShowRows writes "1" or an empty text.
        row.active = !m_grid->GetCellValue(r, 0).IsEmpty() && m_grid->GetCellValue(r, 0) != "0";
        row.breakAt = m_grid->GetCellValue(r, 1).utf8_string();
        row.line = m_grid->GetCellValue(r, 2).utf8_string();
        row.condition = m_grid->GetCellValue(r, 3).utf8_string();
    }
    if (m_model.rows.empty()) m_model.rows.push_back({});
}

void COGBreakpoints::SaveBreakpointsGrid() {
    GlVar ctx = ActiveContext();
    if (!ctx) return;
    ReadRows();
    const std::vector<int> lost = m_model.Save(ctx);
    if (lost.empty()) return;
    std::string text = "These rows could not be set again:";
    // Save reports rows counted from 1, so row 3 in the message is rows[2] in the model.
    for (int r : lost)
        text += "\n" + std::to_string(r) + ": " + m_model.rows[static_cast<size_t>(r - 1)].breakAt + " " +
                m_model.rows[static_cast<size_t>(r - 1)].line;
    AppMessageBox(text.c_str(), nullptr, 0, 64);
}

void ShowBreakpointsDialog(wxWindow* parent) {
    // Without a document there is nothing to edit or save to, so the dialog does not open.
    if (!ActiveContext()) return;
    COGBreakpoints dialog(parent);
    dialog.ShowModal();
}

} // namespace quintar
