/*
 * Adds sorting, deletion and notification rules to the grid model, and editing rules to two
 * property items. Grid events leave through SendGridNotify, while the items keep their own value
 * and change count or error text.
 */
#include "core/BuilderGrids.h"

#include "ui/PropertyList.h"

namespace dravik {

CCustomGridModel::CCustomGridModel() {
    m_switches.enterStartsEdit = false;
    m_switches.keepEmptyLastRow = true;
    m_switches.allowRowDelete = true;
}

void CCustomGridModel::Sort(int col, bool ascending) {
    // Stored before sorting because CompareItems reads it to place blank cells.
    m_ascending = ascending;
    SortRows(col, ascending);
}

int CCustomGridModel::CompareItems(const CGridRow& a, const CGridRow& b, int col) const {
    const bool ea = col >= int(a.cells.size()) || a.cells[size_t(col)].text.IsEmpty();
    const bool eb = col >= int(b.cells.size()) || b.cells[size_t(col)].text.IsEmpty();
    // One text cell is enough to apply the blank rule; other pairs go straight to the base
    // comparison.
    const bool textual = (col < int(a.cells.size()) && a.cells[size_t(col)].kind == GridCellKind::Text) ||
                         (col < int(b.cells.size()) && b.cells[size_t(col)].kind == GridCellKind::Text);
    if (textual) {
        if (ea && eb) return 0;
        // The sign follows the direction: a blank a gives 1 ascending and -1 descending, so a sort
        // that negates results for descending order keeps blanks last.
        if (ea) return m_ascending ? 1 : -1;
        if (eb) return m_ascending ? -1 : 1;
    }
    return CGridModel::CompareItems(a, b, col);
}

int CCustomGridModel::DeleteSelectedRows() {
    if (GetSelectedCells().empty()) return 0;
    auto notify = std::move(onNotify);
    // With the handler detached, the base deletion notifies nobody; listeners get a single
    // ID_DELETE_ROWS afterwards, even if removed is 0.
    onNotify = nullptr;
    const int removed = CGridModel::DeleteSelectedRows();
    onNotify = std::move(notify);
    SendGridNotify(this, -1, -1, ID_DELETE_ROWS);
    return removed;
}

int SendGridNotify(CGridModel* grid, int row, int col, UINT code) {
    if (grid && grid->onNotify) grid->onNotify(row, col, code);
    return 0;
}

CString GetGridCellText(const CGridModel* grid, int row, int col) {
    if (!grid || row < 0 || col < 0 || row >= grid->GetRowCount() || col >= grid->GetColumnCount()) return CString();
    return grid->ReadCell(row, col);
}

CString ColorItemText(COLORREF colour) {
    CString text;
    // COLORREF holds red in its low byte, so RGB(255, 128, 0) gives "ff8000".
    text.Format("%02x%02x%02x", unsigned(colour & 0xFF), unsigned((colour >> 8) & 0xFF),
                unsigned((colour >> 16) & 0xFF));
    return text;
}

bool CCheckBoxProp::InBox(CPoint point) const {
    return !m_box.IsRectEmpty() && m_box.PtInRect(point);
}

void CCheckBoxProp::Toggle() {
    m_value = !m_value;
    ++m_changes;
}

void CCheckBoxProp::OnClickName(CPoint point) {
    if (enabled && InBox(point)) Toggle();
}

bool CCheckBoxProp::OnDblClick(CPoint point) {
    // A point in an enabled box is skipped, since OnClickName toggles there and a second toggle
    // would undo it.
    if (!(enabled && InBox(point))) Toggle();
    return true;
}

bool CCheckBoxProp::PushChar(UINT ch) {
    if (ch == ' ') OnDblClick(CPoint(-1, -1));
    return true;
}

void CCheckBoxProp::SetValue(bool value) {
    m_value = value;
    ++m_changes;
}

bool CRangeValidationProp::OnUpdateValue(const char* text) {
    const CIntRangeRule rule{1, 999};
    long value = 0;
    CString error;
    if (!rule.Check(text, value, error)) {
        // A rejected text leaves m_value as it was.
        m_error = error;
        return false;
    }
    m_error.Empty();
    m_value = value;
    return true;
}

} // namespace dravik
