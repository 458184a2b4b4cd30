/*
 * Keeps a wxGrid whose last row is the empty input row, and tells its owner when entries start,
 * change or go. Typed cells and Enter both arrive in OnChanged, which repaints the row, adds a new
 * last row when needed and then runs the callbacks. AddEntry bypasses that path for bulk filling.
 * m_busy drops change events that arise while a change is being handled.
 */
#include "controller/app/EntryGrid.h"

#include <algorithm>
#include <numeric>

namespace quintar::controller {

CEntryGrid::CEntryGrid(wxWindow* parent, const std::vector<wxString>& titles, int checkColumn)
    : wxGrid(parent, 2405, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxBORDER_SUNKEN),
      m_check(checkColumn), m_parts(titles.size(), 1) {
    CreateGrid(0, static_cast<int>(titles.size()));
    HideRowLabels();
    for (size_t c = 0; c < titles.size(); ++c)
        SetColLabelValue(static_cast<int>(c), titles[c]);
    AppendEmptyRow();
    Bind(wxEVT_GRID_CELL_CHANGED, &CEntryGrid::OnChanged, this);
    Bind(wxEVT_KEY_DOWN, &CEntryGrid::OnKey, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        FitColumns();
        e.Skip();
    });
}

void CEntryGrid::AppendEmptyRow() {
    AppendRows(1);
    const int row = GetNumberRows() - 1;
    if (m_check >= 0) {
        SetCellRenderer(row, m_check, new wxGridCellBoolRenderer);
        SetCellEditor(row, m_check, new wxGridCellBoolEditor);
    }
    Paint(row);
}

void CEntryGrid::Paint(int row) {
    bool empty = true;
    for (int c = 0; c < GetNumberCols(); ++c)
        if (c != m_check && !GetCellValue(row, c).empty()) empty = false;
    // The check column does not count as content: a row with only its check set stays grey.
    const wxColour colour = empty ? wxColour(0xC0, 0xC0, 0xC0) : *wxBLACK;
    for (int c = 0; c < GetNumberCols(); ++c)
        SetCellTextColour(row, c, colour);
}

void CEntryGrid::Enter(int row, int col, const std::string& text) {
    SetCellValue(row, col, wxString::FromUTF8(text));
    // SetCellValue raises no event, so one is sent by hand to take the same path as typing.
    wxGridEvent changed(GetId(), wxEVT_GRID_CELL_CHANGED, this, row, col);
    ProcessWindowEvent(changed);
}

void CEntryGrid::AddEntry(const std::vector<std::string>& cells) {
    m_busy = true;
    const int row = GetNumberRows() - 1;
    InsertRows(row, 1);
    if (m_check >= 0) {
        SetCellRenderer(row, m_check, new wxGridCellBoolRenderer);
        SetCellEditor(row, m_check, new wxGridCellBoolEditor);
    }
    for (size_t c = 0; c < cells.size() && c < static_cast<size_t>(GetNumberCols()); ++c)
        SetCellValue(row, static_cast<int>(c), wxString::FromUTF8(cells[c]));
    Paint(row);
    m_busy = false;
}

void CEntryGrid::DeleteEntry(int row) {
    if (row < 0 || row >= EntryCount()) return;
    DeleteRows(row, 1);
    if (onDelete) onDelete(row);
}

int CEntryGrid::CurrentEntry() const {
    const int row = GetGridCursorRow();
    return row >= 0 && row < EntryCount() ? row : -1;
}

void CEntryGrid::SetWidthParts(std::vector<int> parts) {
    m_parts = std::move(parts);
    FitColumns();
}

void CEntryGrid::FitColumns() {
    const int total = std::accumulate(m_parts.begin(), m_parts.end(), 0);
    const int width = std::max(GetClientSize().x - 2, 120);
    // With a client width of 302 and parts {1, 2}, the columns get 100 and 200 pixels.
    for (size_t c = 0; c < m_parts.size() && c < static_cast<size_t>(GetNumberCols()); ++c)
        SetColSize(static_cast<int>(c), width * m_parts[c] / std::max(total, 1));
}

void CEntryGrid::CommitEdit() {
    if (IsCellEditControlEnabled()) SaveEditControlValue();
}

void CEntryGrid::OnChanged(wxGridEvent& event) {
    if (m_busy) return;
    m_busy = true;
    const int row = event.GetRow();
    Paint(row);
    if (row == GetNumberRows() - 1) {
        AppendEmptyRow();
        if (onAppend) onAppend();
    }
    // Runs after onAppend, so an owner that adds its record there already has one for this row.
    if (onChange) onChange(row, event.GetCol());
    m_busy = false;
}

void CEntryGrid::OnKey(wxKeyEvent& event) {
    // While a cell is being edited, Delete belongs to the editor.
    if (event.GetKeyCode() != WXK_DELETE || IsCellEditControlEnabled()) {
        event.Skip();
        return;
    }
    wxArrayInt rows = GetSelectedRows();
    if (rows.empty()) {
        event.Skip();
        return;
    }
    std::sort(rows.begin(), rows.end());
    // Highest row first: deleting row 1 before row 3 would move the latter to 2.
    for (size_t i = rows.size(); i-- > 0;)
        DeleteEntry(rows[i]);
}

} // namespace quintar::controller
