/*
 * Stores a grid as rows of typed cells, or in virtual mode asks a callback for each cell's text,
 * and answers questions about keys, colours and sorting for whoever draws and edits it. ReadCell
 * and WriteCell turn typed cells into text and back, so searching and committing an edit go
 * through them. Rows, columns and the selection refer to each other by index, so code that
 * inserts, removes or reorders has to keep them in step before it calls LayoutChanged. In a CPoint
 * that names a cell, x is the column and y is the row.
 */
#include "ui/GridModel.h"

#include "fw/NumText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

CGridCell CGridCell::Text(const char* text, bool readOnly) {
    CGridCell c;
    c.text = text ? text : "";
    c.readOnly = readOnly;
    return c;
}

CGridCell CGridCell::Double(double value, int decimals) {
    CGridCell c;
    c.kind = GridCellKind::Double;
    c.number = value;
    c.decimals = decimals;
    return c;
}

CGridCell CGridCell::Option(const char* text, std::vector<CString> options, bool allowTyping) {
    // Starting from Text gives the null check on the caption, and since ReadCell and WriteCell
    // have no case of their own for this kind, the cell reads and writes as plain text.
    CGridCell c = Text(text);
    c.kind = GridCellKind::Option;
    c.options = std::move(options);
    c.allowTyping = allowTyping;
    return c;
}

CGridCell CGridCell::Check(BOOL check) {
    CGridCell c;
    c.kind = GridCellKind::Check;
    // Stored as exactly 1 or 0, because CompareItems subtracts two of these values to order them.
    c.check = check ? TRUE : FALSE;
    return c;
}

CGridCell CGridCell::Colour(COLORREF colour) {
    CGridCell c;
    c.kind = GridCellKind::Colour;
    c.colour = colour;
    return c;
}

CGridCell CGridCell::Icon(int icon, UINT command) {
    CGridCell c;
    c.kind = GridCellKind::Icon;
    c.icon = icon;
    c.command = command;
    c.readOnly = true;
    return c;
}

CGridCell CGridCell::Button(const char* caption, UINT command) {
    CGridCell c = Text(caption, true);
    c.kind = GridCellKind::Button;
    c.command = command;
    return c;
}

CGridCell CGridCell::Font(const char* text, bool bold, bool italic, UINT command) {
    CGridCell c = Text(text);
    c.kind = GridCellKind::Font;
    c.bold = bold;
    c.italic = italic;
    c.command = command;
    return c;
}

int CGridModel::InsertColumn(int pos, const char* title, int width) {
    // An out-of-range position is pulled to the nearest end rather than refused: with 3 columns,
    // -1 becomes 0 and 9 becomes 3. The return value tells the caller where the column really
    // went.
    pos = std::clamp(pos, 0, GetColumnCount());
    CGridColumn column;
    column.title = title ? title : "";
    column.width = width;
    m_columns.insert(m_columns.begin() + pos, column);
    // Each row gets an empty cell at the same index so that its cells stay lined up with the
    // columns. A row shorter than pos is left alone, since inserting beyond its end would be
    // undefined.
    for (CGridRow& r : m_rows)
        if (static_cast<int>(r.cells.size()) >= pos) r.cells.insert(r.cells.begin() + pos, CGridCell());
    LayoutChanged();
    return pos;
}

bool CGridModel::DeleteColumn(int pos) {
    if (pos < 0 || pos >= GetColumnCount()) return false;
    m_columns.erase(m_columns.begin() + pos);
    for (CGridRow& r : m_rows)
        if (pos < static_cast<int>(r.cells.size())) r.cells.erase(r.cells.begin() + pos);
    LayoutChanged();
    return true;
}

void CGridModel::SetColumnWidthsByFraction(const std::vector<double>& fractions, int totalWidth) {
    for (size_t i = 0; i < fractions.size() && i < m_columns.size(); ++i)
        m_columns[i].width = std::max(m_columns[i].minWidth, static_cast<int>(fractions[i] * totalWidth));
}

int CGridModel::AddRow(CGridRow row) {
    // Pads a short row with default cells and cuts off surplus ones, so that the row has one cell
    // per column.
    row.cells.resize(m_columns.size());
    m_rows.push_back(std::move(row));
    LayoutChanged();
    return static_cast<int>(m_rows.size()) - 1;
}

int CGridModel::AddRow() {
    return AddRow(CGridRow());
}

bool CGridModel::InsertRow(int pos, CGridRow row) {
    // Unlike InsertColumn this refuses a bad position; pos equal to the row count is allowed and
    // appends.
    if (pos < 0 || pos > static_cast<int>(m_rows.size())) return false;
    row.cells.resize(m_columns.size());
    m_rows.insert(m_rows.begin() + pos, std::move(row));
    LayoutChanged();
    return true;
}

bool CGridModel::RemoveRow(int row) {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return false;
    m_rows.erase(m_rows.begin() + row);
    m_selection.erase(
        std::remove_if(m_selection.begin(), m_selection.end(), [row](const CPoint& p) { return p.y == row; }),
        m_selection.end());
    // Selected cells below the removed row move up with their content: after removing row 2, a
    // selected cell in row 5 is in row 4. Cells in the removed row itself were dropped just
    // before, so none is left pointing at its successor.
    for (CPoint& p : m_selection)
        if (p.y > row) --p.y;
    LayoutChanged();
    return true;
}

void CGridModel::RemoveAll() {
    m_rows.clear();
    m_selection.clear();
    m_current = CPoint(-1, -1);
    LayoutChanged();
}

int CGridModel::GetRowCount() const {
    return IsVirtual() ? m_virtualRows : static_cast<int>(m_rows.size());
}

CGridRow* CGridModel::GetRow(int row) {
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? &m_rows[static_cast<size_t>(row)] : nullptr;
}

const CGridRow* CGridModel::GetRow(int row) const {
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? &m_rows[static_cast<size_t>(row)] : nullptr;
}

CGridCell* CGridModel::GetCell(int row, int col) {
    CGridRow* r = GetRow(row);
    return r && col >= 0 && col < static_cast<int>(r->cells.size()) ? &r->cells[static_cast<size_t>(col)]
                                                                    : nullptr;
}

const CGridCell* CGridModel::GetCell(int row, int col) const {
    const CGridRow* r = GetRow(row);
    return r && col >= 0 && col < static_cast<int>(r->cells.size()) ? &r->cells[static_cast<size_t>(col)]
                                                                    : nullptr;
}

// Gives the text form of a cell, or an empty string when the position is out of range. In virtual
// mode the range is checked first, so the callback sees only valid positions.
CString CGridModel::ReadCell(int row, int col) const {
    if (IsVirtual())
        return row >= 0 && row < m_virtualRows && col >= 0 && col < GetColumnCount() ? m_virtualText(row, col)
                                                                                     : CString();
    const CGridCell* c = GetCell(row, col);
    if (!c) return CString();
    switch (c->kind) {
    case GridCellKind::Double:
        // A negative decimals value in the cell means the grid-wide setting applies. With 2
        // decimals, 3.14159 reads as 3.14.
        return CString(fw::FormatC("%.*f", c->decimals >= 0 ? c->decimals : m_decimals, c->number).c_str());
    case GridCellKind::Check:
        return c->check ? "1" : "0";
    case GridCellKind::Colour:
        // Written as red, green, blue in two hex digits each, so RGB(255, 128, 0) reads as ff8000.
        // COLORREF keeps red in its lowest byte, which is why the parts are taken out one by one.
        return CString(
            fw::FormatC("%02x%02x%02x", GetRValue(c->colour), GetGValue(c->colour), GetBValue(c->colour))
                .c_str());
    case GridCellKind::Icon:
        return CString();
    default:
        return c->text;
    }
}

// Takes text in the form ReadCell produces and converts it to the cell's kind. Text that doesn't
// parse as a number or colour leaves the old value in place, and nothing is reported back. The
// readOnly flag is not consulted here.
void CGridModel::WriteCell(int row, int col, const char* text) {
    CGridCell* c = GetCell(row, col);
    if (!c) return;
    const char* t = text ? text : "";
    switch (c->kind) {
    case GridCellKind::Double: {
        double v = 0;
        if (fw::ParseDouble(t, v)) c->number = v;
        break;
    }
    case GridCellKind::Check:
        // Only the first character counts: empty text or a leading 0 clears the check, anything
        // else sets it.
        c->check = (t[0] != '\0' && t[0] != '0') ? TRUE : FALSE;
        break;
    case GridCellKind::Colour: {
        char* end = nullptr;
        const unsigned long rgb = std::strtoul(t, &end, 16);
        // The whole text must be hex digits as strtoul reads them; empty text or trailing
        // characters are rejected. For ff8000 the shifts yield 255, 128 and 0, and bits above the
        // lowest 24 are dropped.
        if (end != t && *end == '\0') c->colour = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        break;
    }
    case GridCellKind::Icon:
        break;
    default:
        c->text = t;
    }
}

// Compares against the text from ReadCell, ignoring case, so it also works in virtual mode, and a
// number must be given as displayed: 3.1 does not find a cell shown as 3.10. Returns the first
// match or -1.
int CGridModel::FindRowByText(const char* text, int col) const {
    if (col < 0 || col >= GetColumnCount()) return -1;
    for (int r = 0; r < GetRowCount(); ++r)
        if (ReadCell(r, col).CompareNoCase(text ? text : "") == 0) return r;
    return -1;
}

void CGridModel::SetRowTextColor(int row, COLORREF colour) {
    if (CGridRow* r = GetRow(row))
        for (CGridCell& c : r->cells)
            c.textColour = colour;
}

void CGridModel::SetVirtual(int rowCount, std::function<CString(int, int)> cellText) {
    m_rows.clear();
    m_virtualText = std::move(cellText);
    // Tests the member, not the parameter, because cellText has just been moved from. Without a
    // callback the count is 0.
    m_virtualRows = m_virtualText ? std::max(0, rowCount) : 0;
    LayoutChanged();
}

void CGridModel::SetVirtualRowCount(int rowCount) {
    m_virtualRows = IsVirtual() ? std::max(0, rowCount) : 0;
    LayoutChanged();
}

void CGridModel::SelectRow(int row) {
    // A grid without columns still gets one SelectCell call, for column 0.
    for (int c = 0; c < std::max(1, GetColumnCount()); ++c)
        SelectCell(row, c);
}

// The selection is kept per cell, so a fully selected row appears once per column; sorting and
// removing repeats gives each row once, in ascending order.
std::vector<int> CGridModel::GetSelectedRows() const {
    std::vector<int> rows;
    for (const CPoint& p : m_selection)
        if (p.y >= 0 && p.y < GetRowCount()) rows.push_back(p.y);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int CGridModel::DeleteSelectedRows() {
    if (!m_switches.allowRowDelete || IsVirtual()) return 0;
    // The selected cells' rows, a repeat of the row just before left out, at most 1024.
    std::vector<int> rows;
    // The row numbers are copied out first because RemoveRow changes m_selection while the rows
    // are being deleted.
    for (const CPoint& p : m_selection) {
        if (p.y < 0 || p.y >= GetRowCount()) continue;
        if (!rows.empty() && rows.back() == p.y) continue;
        if (rows.size() == 1024) break;
        rows.push_back(p.y);
    }
    if (rows.empty()) return 0;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (m_switches.keepEmptyLastRow) {
        // The last row is the one to keep, so it is taken off the list even when selected.
        if (rows.back() == GetRowCount() - 1) rows.pop_back();
        if (!rows.empty() && static_cast<int>(rows.size()) == GetRowCount()) rows.pop_back();
    }
    if (rows.empty()) return 0;
    const int lowest = rows.front();
    // Goes from the highest row down, so a deletion doesn't shift the numbers still to come: for
    // rows 2 and 5, removing 5 first leaves 2 valid. The notification follows the removal and
    // carries the number the row had before.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        RemoveRow(*it);
        if (onNotify) onNotify(*it, -1, GRID_NOTIFY_ROW_DELETED);
    }
    m_selection.clear();
    // The current cell goes to the row that moved up into the first gap. The column is raised to 0
    // if it was -1, the value RemoveAll uses.
    if (lowest < GetRowCount()) m_current = CPoint(std::max(0, m_current.x), lowest);
    return static_cast<int>(rows.size());
}

bool CGridModel::CanBeginEditOnKey(UINT key) const {
    return !(key == GRID_VK_RETURN && !m_switches.enterStartsEdit);
}

bool CGridModel::CanEndEditOnKey(UINT key) const {
    switch (key) {
    case GRID_VK_TAB:
        return m_switches.tabEndsEdit;
    case GRID_VK_END:
    case GRID_VK_HOME:
        return m_switches.homeEndEndEdit;
    case GRID_VK_LEFT:
    case GRID_VK_RIGHT:
        return m_switches.leftRightEndEdit;
    case GRID_VK_UP:
    case GRID_VK_DOWN:
        return m_switches.upDownEndEdit;
    case GRID_VK_RETURN:
        return true;
    default:
        return false;
    }
}

// Decides what a caret key does inside the edit box. A true result means the caller should put the
// caret at the returned position; false with endsEdit set means the key closes the edit, and false
// without it leaves the key to the edit box.
bool CGridModel::HandleEditCaretKey(UINT key, bool shift, long selStart, long selEnd, long length,
                                    long& caret, bool& endsEdit) const {
    endsEdit = false;
    const bool toEnd = key == GRID_VK_END || key == GRID_VK_RIGHT;
    const bool toStart = key == GRID_VK_HOME || key == GRID_VK_LEFT;
    if (!toEnd && !toStart) {
        endsEdit = CanEndEditOnKey(key);
        return false;
    }
    caret = selEnd;
    if (shift) return false;
    // With text selected, the key first collapses the selection to an end of the whole text: with
    // characters 2 to 4 of 10 selected, Right gives 10 and Left gives 0.
    if (selStart != selEnd) {
        caret = toEnd ? length : 0;
        return true;
    }
    // While the caret can still move in the key's direction the edit goes on; only at the very end
    // or start may the key close it, if the switches allow.
    if (toEnd ? selEnd < length : selEnd > 0) return false;
    endsEdit = CanEndEditOnKey(key);
    return false;
}

CPoint CGridModel::CellAfterEnter(int row, int col) const {
    if (!m_switches.enterMovesDown) return CPoint(col, row);
    const int last = GetRowCount() - 1;
    if (row < last) return CPoint(col, row + 1);
    // With enterPastLastRow the result may be one past the end: Enter in row 4 of 5 gives row 5,
    // which doesn't exist yet, so the caller must be ready for that.
    return CPoint(col, m_switches.enterPastLastRow ? GetRowCount() : row);
}

GridEditSelection CGridModel::OnInplaceEditSetSel(const CGridCell& cell, UINT reason) const {
    (void)cell;
    if (reason & (GRID_BEGINEDIT_AFTER_ENTER | GRID_BEGINEDIT_AFTER_MOVE)) return GridEditSelection::CaretAtEnd;
    return GridEditSelection::Default;
}

COLORREF CGridModel::GetCellBackground(int row, int col) const {
    if (const CGridCell* cell = GetCell(row, col); cell && cell->background != GRID_COLOUR_DEFAULT)
        return cell->background;
    // Rows without a stored cell, as in virtual mode, also get the alternating colour; CLR_NONE
    // there means the general background shows instead.
    const COLORREF rowColour = row % 2 == 0 ? m_colors.evenRows : m_colors.oddRows;
    return rowColour != CLR_NONE ? rowColour : m_colors.background;
}

COLORREF CGridModel::GetCellTextColour(int row, int col) const {
    if (const CGridCell* cell = GetCell(row, col); cell && cell->textColour != GRID_COLOUR_DEFAULT)
        return cell->textColour;
    return m_colors.text;
}

// Listeners are told even if WriteCell rejected the text and the value stayed as it was.
void CGridModel::CommitEdit(int row, int col, const char* text) {
    if (!GetCell(row, col)) return;
    WriteCell(row, col, text);
    NotifyItemChanged(row, col);
}

void CGridModel::NotifyItemChanged(int row, int col) {
    // A handler that changes cells through CommitEdit would land here again; the flag lets the
    // write through but stops a nested callback.
    if (m_inItemChanged || !onItemChanged) return;
    m_inItemChanged = true;
    // The destructor clears the flag even if the handler throws; otherwise later changes would go
    // unreported.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_inItemChanged};
    onItemChanged(row, col);
}

int CGridModel::CompareItems(const CGridRow& a, const CGridRow& b, int col) const {
    if (col < 0 || col >= static_cast<int>(a.cells.size()) || col >= static_cast<int>(b.cells.size()))
        return 0;
    const CGridCell& x = a.cells[static_cast<size_t>(col)];
    const CGridCell& y = b.cells[static_cast<size_t>(col)];
    if (x.kind == GridCellKind::Double && y.kind == GridCellKind::Double)
        return x.number < y.number ? -1 : (x.number > y.number ? 1 : 0);
    if (x.kind == GridCellKind::Check && y.kind == GridCellKind::Check) return x.check - y.check;
    return x.text.CompareNoCase(y.text);
}

void CGridModel::SortRows(int col, bool ascending) {
    if (IsVirtual() || col < 0 || col >= GetColumnCount()) return;
    auto end = m_rows.end();
    // The kept last row stays out of the sort and so remains at the bottom; the empty check keeps
    // the iterator from stepping before the beginning.
    if (m_switches.keepEmptyLastRow && !m_rows.empty()) --end;
    std::stable_sort(m_rows.begin(), end, [&](const CGridRow& a, const CGridRow& b) {
        const int c = CompareItems(a, b, col);
        // Descending order turns the comparison round instead of reversing the result, so rows
        // with equal cells keep their earlier order both ways.
        return ascending ? c < 0 : c > 0;
    });
    // The selection holds row numbers, which after sorting would point at different rows.
    m_selection.clear();
    LayoutChanged();
}
