/*
 * Shows the register definitions as two grid pages and carries the edits back to the model. Build
 * opens the model, creates the controls and calls Fill, which copies the model into the grids.
 * Typed text then stays in the grids until ReadGrids collects it, so adding, deleting, previewing
 * and confirming each read the grids before asking the model for anything. Grid rows and model
 * rows are matched by index alone, so a change to the number of rows must be followed by Fill.
 */
#include "controller/ui/RegisterDefView.h"
#include "controller/ui/FormatOpeners.h"

#include <algorithm>
#include <functional>

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace quintar::controller {
namespace {

const char* const kBasicHeaders[kBasicColumns] = {"Name", "Units Out", "Units In", "Initial Value", "Digits", "Dec",
                                                  "Lead", "Trail", "Sign", "Modal", "Incr", "Incr. Name"};
const char* const kAdvancedHeaders[kAdvancedColumns] = {"Name", "Minimum", "Limit Min", "Maximum", "Limit Max",
                                                        "Dec Char", "Dec Int", "Before", "After", "Space",
                                                        "Table", "Zero", "Formula"};

// Where the window was and how large, kept until the program ends.
struct SavedPlace {
    // Build restores a place only when both numbers are above zero, so -1 stands for "nothing
    // saved yet" and leaves the default placement.
    wxPoint position{-1, -1};
    wxSize size{-1, -1};
};
SavedPlace& Place() {
    static SavedPlace place;
    return place;
}

} // namespace

namespace {
// The grid's columns share the page's width less 14 pixels: twelfths on the Basic page, thirteenths on
// the Advanced one.
void FitColumns(wxGrid* grid) {
    const int width = grid->GetParent()->GetClientSize().x - 14;
    if (width <= 0) return;
    // With 1000 usable pixels a Basic column gets int(83.3) = 83 and an Advanced one int(76.9) =
    // 76. Rounding down keeps the sum (996 and 988) within the page.
    const double part = grid->GetNumberCols() == kBasicColumns ? 0.0833 : 0.0769;
    for (int c = 0; c < grid->GetNumberCols(); ++c)
        grid->SetColSize(c, static_cast<int>(part * width));
}
} // namespace

CRegisterDefDlg::CRegisterDefDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Register Definition", wxDefaultPosition, wxSize(1100, 560),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {}

// False means the model did not open; no control exists then and the grid pointers are still null,
// so the dialog must not be shown or used.
bool CRegisterDefDlg::Build() {
    if (!m_model.Open()) return false;
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* tabs = new wxNotebook(this, 2405);
    for (int page = 0; page < 2; ++page) {
        auto* panel = new wxPanel(tabs);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        wxGrid* grid = new wxGrid(panel, 2405);
        const int columns = page == 0 ? kBasicColumns : kAdvancedColumns;
        grid->CreateGrid(0, columns);
        grid->HideRowLabels();
        for (int c = 0; c < columns; ++c)
            grid->SetColLabelValue(c, page == 0 ? kBasicHeaders[c] : kAdvancedHeaders[c]);
        m_grids[page] = grid;
        // Skip lets the sizer still lay out the page after this handler. The grid is a child of
        // the panel, so the captured pointer lives as long as the panel's events need it.
        panel->Bind(wxEVT_SIZE, [grid](wxSizeEvent& e) {
            e.Skip();
            FitColumns(grid);
        });
        sizer->Add(grid, 1, wxEXPAND | wxALL, 5);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* add = new wxButton(panel, kAddCopyId, "Add/Copy");
        m_names[page] = new wxTextCtrl(panel, kNamesEditId, "", wxDefaultPosition, wxSize(200, -1));
        row->Add(add, 0, wxALL, 5);
        row->Add(m_names[page], 0, wxALL, 5);
        auto* box = new wxStaticBoxSizer(wxHORIZONTAL, panel, "Test Output ");
        box->Add(new wxStaticText(box->GetStaticBox(), 1902, "Value :"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
        m_sample[page] = new wxTextCtrl(box->GetStaticBox(), page == 0 ? 1583 : 1585, "1234.567");
        box->Add(m_sample[page], 0, wxALL, 5);
        m_preview[page] = new wxStaticText(box->GetStaticBox(), page == 0 ? 1582 : 1586, "", wxDefaultPosition,
                                           wxSize(200, -1));
        box->Add(m_preview[page], 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
        row->Add(box, 0, wxALL, 5);
        sizer->Add(row, 0);
        panel->SetSizer(sizer);
        tabs->AddPage(panel, page == 0 ? "Basic" : "Advanced");
        add->Bind(wxEVT_BUTTON, [this, page](wxCommandEvent&) { AddCopy(page); });
        // The event comes before the cursor moves, so the new row has to be taken from the event
        // and not from GetGridCursorRow.
        grid->Bind(wxEVT_GRID_SELECT_CELL, [this, page](wxGridEvent& e) {
            Preview(page, e.GetRow());
            e.Skip();
        });
        // Delete removes the selected rows (or the cursor's row) from both grids.
        grid->Bind(wxEVT_KEY_DOWN, [this, page](wxKeyEvent& e) {
            // While a cell is being edited, Delete belongs to the editor and must remove a
            // character, not the row.
            if (e.GetKeyCode() != WXK_DELETE || m_grids[page]->IsCellEditControlEnabled()) {
                e.Skip();
                return;
            }
            wxArrayInt rows = m_grids[page]->GetSelectedRows();
            if (rows.empty() && m_grids[page]->GetGridCursorRow() >= 0) rows.push_back(m_grids[page]->GetGridCursorRow());
            // Highest row first: deleting a row moves those below it up. For rows 1 and 3,
            // deleting 1 first would leave the old row 3 at index 2 and the second call would hit
            // the wrong one.
            std::sort(rows.begin(), rows.end(), std::greater<int>());
            // Must come before the deletions, while grid and model rows still correspond; Fill
            // afterwards would otherwise discard text typed since the last read.
            ReadGrids();
            for (int r : rows)
                m_model.DeleteRow(r);
            Fill();
        });
        m_sample[page]->Bind(wxEVT_KILL_FOCUS, [this, page](wxFocusEvent& e) {
            Preview(page, m_grids[page]->GetGridCursorRow());
            e.Skip();
        });
    }
    top->Add(tabs, 1, wxEXPAND | wxALL, 5);
    top->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_RIGHT | wxALL, 5);
    SetSizer(top);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        Confirm();
        EndModal(wxID_OK);
    }, wxID_OK);
    Fill();
    const SavedPlace& place = Place();
    if (place.size.x > 0 && place.size.y > 0) SetSize(place.size);
    if (place.position.x > 0 && place.position.y > 0) Move(place.position);
    Bind(wxEVT_MOVE, [this](wxMoveEvent& e) {
        // Moves and resizes that happen before the window is on screen are not the user's and must
        // not overwrite the saved place.
        if (IsShown()) Place().position = GetPosition();
        e.Skip();
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        if (IsShown()) Place().size = GetSize();
        e.Skip();
    });
    return true;
}

// Rebuilds both grids from the model. The flag makes Preview return early during the rebuild;
// otherwise a selection event could run ReadGrids on half-filled rows and write their blank cells
// into the model.
void CRegisterDefDlg::Fill() {
    m_filling = true;
    for (int page = 0; page < 2; ++page) {
        wxGrid* g = m_grids[page];
        if (g->GetNumberRows() > 0) g->DeleteRows(0, g->GetNumberRows());
        const size_t rows = page == 0 ? m_model.basic.size() : m_model.advanced.size();
        g->AppendRows(static_cast<int>(rows));
        for (size_t r = 0; r < rows; ++r) {
            const int columns = page == 0 ? kBasicColumns : kAdvancedColumns;
            for (int c = 0; c < columns; ++c) {
                const std::string& text = page == 0 ? m_model.basic[r][static_cast<size_t>(c)]
                                                    : m_model.advanced[r][static_cast<size_t>(c)];
                g->SetCellValue(static_cast<int>(r), c, wxString::FromUTF8(text));
            }
            // The name is locked here and ReadGrids starts at column 1, so a name is never written
            // back from a grid.
            g->SetReadOnly(static_cast<int>(r), 0);
            g->SetCellBackgroundColour(static_cast<int>(r), 0, wxColour(0xD8, 0xD8, 0xD8));
        }
        FitColumns(g);
    }
    m_filling = false;
}

void CRegisterDefDlg::ReadGrids() {
    for (int page = 0; page < 2; ++page) {
        wxGrid* g = m_grids[page];
        for (int r = 0; r < g->GetNumberRows(); ++r) {
            const int columns = page == 0 ? kBasicColumns : kAdvancedColumns;
            for (int c = 1; c < columns; ++c) {
                const std::string text = g->GetCellValue(r, c).utf8_string();
                if (page == 0 && static_cast<size_t>(r) < m_model.basic.size())
                    m_model.basic[static_cast<size_t>(r)][static_cast<size_t>(c)] = text;
                if (page == 1 && static_cast<size_t>(r) < m_model.advanced.size())
                    m_model.advanced[static_cast<size_t>(r)][static_cast<size_t>(c)] = text;
            }
        }
    }
}

void CRegisterDefDlg::AddCopy(int page) {
    ReadGrids();
    // The cursor's row is passed on as it is, -1 included when the grid has no current cell.
    const int selected = m_grids[page]->GetGridCursorRow();
    m_model.AddCopy(page == 0 ? CRegisterDefModel::Basic : CRegisterDefModel::Advanced, selected,
                    m_names[page]->GetValue().utf8_string());
    m_names[page]->Clear();
    Fill();
}

void CRegisterDefDlg::Preview(int page, int row) {
    if (row < 0 || m_filling) return;
    ReadGrids();
    double sample = 0;
    // ToCDouble expects a decimal point whatever the user's locale. Text that is not a number
    // leaves the previous preview standing.
    if (!m_sample[page]->GetValue().ToCDouble(&sample)) return;
    m_preview[page]->SetLabel(wxString::FromUTF8(m_model.Preview(row, sample)));
}

void CRegisterDefDlg::Confirm() {
    ReadGrids();
    m_model.Confirm();
}

void OpenRegisterDefinition(wxWindow* parent) {
    CRegisterDefDlg dialog(parent);
    if (dialog.Build()) dialog.ShowModal();
}

void RegisterControllerOpeners(DialogOpeners& openers, wxWindow* parent) {
    // The opener keeps the raw parent pointer, so the parent must live as long as the table can
    // still run this entry.
    openers.Set(32788, [parent] { OpenRegisterDefinition(parent); });
    RegisterFormatOpeners(openers, parent);
}

} // namespace quintar::controller
