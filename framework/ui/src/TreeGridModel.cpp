/*
 * Holds the columns, rows, selection and drop target of a tree grid without any window code, and
 * reports changes through callbacks. Each row owns its children, while the selection and the drop
 * target are plain pointers, so a row must leave through RemoveRow, which clears them before the
 * row is freed. Row indexes count depth first, parent before children, collapsed branches
 * included. The drag tracker at the end turns presses and moves into a drop target and, on
 * release, a call to DropComponents.
 */
#include "ui/TreeGridModel.h"

#include <algorithm>

int CTreeGridRow::GetDepth() const {
    int depth = 0;
    for (const CTreeGridRow* p = m_parent; p; p = p->m_parent)
        ++depth;
    return depth;
}

// Grows the row on demand: asking for column 3 in a row of two cells makes four. Growth can move
// the cells, so a reference from an earlier call may no longer be valid. A negative column is
// taken as 0.
CTreeGridRow::Cell& CTreeGridRow::GetCell(int col) {
    if (col >= static_cast<int>(m_cells.size())) m_cells.resize(static_cast<size_t>(col) + 1);
    return m_cells.at(static_cast<size_t>(std::max(0, col)));
}

// The reading counterpart of GetCell: never adds a cell, and returns null if there is none.
const CTreeGridRow::Cell* CTreeGridRow::FindCell(int col) const {
    return col >= 0 && col < static_cast<int>(m_cells.size()) ? &m_cells[static_cast<size_t>(col)] : nullptr;
}

int CTreeGridModel::AddColumn(const char* title, TreeGridColumnKind kind, int width) {
    CTreeGridColumn c;
    c.title = title ? title : "";
    c.kind = kind;
    c.width = width;
    m_columns.push_back(c);
    return GetColumnCount() - 1;
}

// Gives the row at least one cell per column and keeps surplus texts as extra cells. The model
// owns the row; the returned pointer is good until the row or one of its ancestors is removed.
CTreeGridRow* CTreeGridModel::AddRow(CTreeGridRow* parent, std::vector<CString> texts, DWORD_PTR data) {
    auto row = std::make_unique<CTreeGridRow>();
    row->m_parent = parent;
    row->data = data;
    row->m_cells.resize(std::max(texts.size(), m_columns.size()));
    for (size_t i = 0; i < texts.size(); ++i)
        row->m_cells[i].text = texts[i];
    CTreeGridRow* raw = row.get();
    (parent ? parent->m_children : m_top).push_back(std::move(row));
    // Both callbacks run with the row already in the tree. onStructureChanged is held back while
    // Expand creates children, because that may happen inside a query from the view.
    if (onRowAdded) onRowAdded(parent, raw);
    if (onStructureChanged && !m_creatingChildren) onStructureChanged();
    return raw;
}

// Covers the whole subtree, since freeing a row frees its descendants too. The drop target is
// reset directly, as a row about to vanish needs no repaint.
void CTreeGridModel::Forget(CTreeGridRow* row) {
    for (auto& child : row->m_children)
        Forget(child.get());
    m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), row), m_selection.end());
    if (m_dropTarget == row) m_dropTarget = nullptr;
}

void CTreeGridModel::RemoveRow(CTreeGridRow* row) {
    if (!row) return;
    auto& siblings = row->m_parent ? row->m_parent->m_children : m_top;
    auto it = std::find_if(siblings.begin(), siblings.end(), [row](const auto& p) { return p.get() == row; });
    if (it == siblings.end()) return;
    // The order matters: the callback still sees the complete row, then Forget drops the pointers
    // to it, and only then does erase free it. The callback must not add or remove siblings,
    // because the position in it is already fixed.
    if (onRowRemoving) onRowRemoving(row->m_parent, row);
    Forget(row);
    siblings.erase(it);
    if (onStructureChanged) onStructureChanged();
}

void CTreeGridModel::RemoveAll() {
    // Each top row goes through RemoveRow, so the callbacks run once for each of them. Working
    // from the back avoids shifting the remaining rows.
    while (!m_top.empty())
        RemoveRow(m_top.back().get());
}

void CTreeGridModel::SetLazyChildren(CTreeGridRow* row) {
    // Has no effect on a row that already has children or is already waiting for them.
    if (!row || !row->m_children.empty() || row->m_lazy) return;
    row->m_lazy = true;
    if (onStructureChanged && !m_creatingChildren) onStructureChanged(); // it shows an expander now
}

// Returns whether the row ended up open. A lazy row whose callback adds two rows opens; one whose
// callback adds none returns false, stays closed and is not asked again.
bool CTreeGridModel::Expand(CTreeGridRow* row) {
    if (!row) return false;
    if (row->m_lazy) {
        row->m_lazy = false; // once, even when the callback creates nothing
        m_creatingChildren = true;
        if (onCreateChildren) onCreateChildren(row);
        m_creatingChildren = false;
    }
    if (row->m_children.empty()) return false;
    row->m_expanded = true;
    return true;
}

void CTreeGridModel::Collapse(CTreeGridRow* row) {
    if (row) row->m_expanded = false;
}

// Lists each row before its children. With expandedOnly a collapsed row is still listed but its
// subtree is not: for an open A holding a collapsed B holding C, the result is A, B instead of A,
// B, C.
void CTreeGridModel::Collect(const std::vector<std::unique_ptr<CTreeGridRow>>& rows,
                             std::vector<CTreeGridRow*>& out, bool expandedOnly) const {
    for (const auto& r : rows) {
        out.push_back(r.get());
        if (!expandedOnly || r->m_expanded) Collect(r->m_children, out, expandedOnly);
    }
}

std::vector<CTreeGridRow*> CTreeGridModel::GetAllRows() const {
    std::vector<CTreeGridRow*> out;
    Collect(m_top, out, false);
    return out;
}

std::vector<CTreeGridRow*> CTreeGridModel::GetVisibleRows() const {
    std::vector<CTreeGridRow*> out;
    Collect(m_top, out, true);
    return out;
}

// Collapsing a branch does not change the index, as hidden rows count too. The full list is
// rebuilt on each call, so avoid calling this in a loop over many rows.
int CTreeGridModel::GetRowIndex(const CTreeGridRow* row) const {
    const auto all = GetAllRows();
    auto it = std::find(all.begin(), all.end(), row);
    return it == all.end() ? -1 : static_cast<int>(it - all.begin());
}

CTreeGridRow* CTreeGridModel::GetRowAt(int index) const {
    const auto all = GetAllRows();
    return index >= 0 && index < static_cast<int>(all.size()) ? all[static_cast<size_t>(index)] : nullptr;
}

CTreeGridRow* CTreeGridModel::FindRowByData(DWORD_PTR data) const {
    for (CTreeGridRow* r : GetAllRows())
        if (r->data == data) return r;
    return nullptr;
}

// The guard stops recursion: a handler that ticks three child rows causes three repaints through
// onRowChanged but no further onItemChanged.
void CTreeGridModel::Notify(CTreeGridRow* row, int col) {
    if (onRowChanged) onRowChanged(row);
    if (m_inItemChanged || !onItemChanged) return;
    m_inItemChanged = true;
    onItemChanged(row, col);
    m_inItemChanged = false;
}

// Ignores blank cells and columns out of range. Any nonzero check is stored as TRUE, and listeners
// are told even if the value was the same.
void CTreeGridModel::SetCheck(CTreeGridRow* row, int col, BOOL check) {
    if (!row || col < 0 || col >= GetColumnCount() || row->GetCell(col).blank) return;
    row->GetCell(col).check = check ? TRUE : FALSE;
    Notify(row, col);
}

void CTreeGridModel::SetColour(CTreeGridRow* row, int col, COLORREF colour) {
    if (!row || col < 0 || col >= GetColumnCount() || row->GetCell(col).blank) return;
    row->GetCell(col).colour = colour;
    Notify(row, col);
}

void CTreeGridModel::ClearSelection() {
    m_selection.clear();
}

// Never stores a row twice. With add false and a null row it just clears the selection.
void CTreeGridModel::Select(CTreeGridRow* row, bool add) {
    if (!add) m_selection.clear();
    if (row && !IsSelected(row)) m_selection.push_back(row);
}

void CTreeGridModel::SelectWithSubRows(CTreeGridRow* row) {
    if (!row) return;
    Select(row, true);
    for (auto& c : row->m_children)
        SelectWithSubRows(c.get());
}

bool CTreeGridModel::IsSelected(const CTreeGridRow* row) const {
    return std::find(m_selection.begin(), m_selection.end(), row) != m_selection.end();
}

// Returns tree order, not the order of picking: selecting C and then A gives A, C.
std::vector<CTreeGridRow*> CTreeGridModel::GetSelectedRows() const {
    std::vector<CTreeGridRow*> out;
    for (CTreeGridRow* r : GetAllRows())
        if (IsSelected(r)) out.push_back(r);
    return out;
}

// Leaves out rows that have a selected ancestor, so work on whole subtrees meets each row once.
// With A and its child B selected, only A is returned.
std::vector<CTreeGridRow*> CTreeGridModel::GetSelectedTopmost() const {
    std::vector<CTreeGridRow*> out;
    for (CTreeGridRow* r : GetSelectedRows()) {
        bool ancestorSelected = false;
        for (CTreeGridRow* p = r->GetParent(); p && !ancestorSelected; p = p->GetParent())
            ancestorSelected = IsSelected(p);
        if (!ancestorSelected) out.push_back(r);
    }
    return out;
}

void CTreeGridModel::SetDropTargetRow(CTreeGridRow* row) {
    // Mouse moves repeat the same row many times; this spares the repaint for each of them.
    if (row == m_dropTarget) return;
    if (m_dropTarget) {
        for (int c = 0; c < GetColumnCount(); ++c)
            m_dropTarget->GetCell(c).background = TREEGRID_NO_COLOUR;
        if (onRowChanged) onRowChanged(m_dropTarget);
    }
    m_dropTarget = row;
    if (row) {
        for (int c = 0; c < GetColumnCount(); ++c)
            row->GetCell(c).background = TREEGRID_DROP_TARGET;
        if (onRowChanged) onRowChanged(row);
    }
}

// Drag gesture -------------------------------------------------------------------------------------

void CTreeGridDragTracker::OnButtonDown(CTreeGridRow* row) {
    // A press alone starts nothing; the drag begins when the pointer moves to a row other than
    // this one.
    m_buttonDown = true;
    m_downRow = row;
}

// Returns true only if no button is down, meaning the move does not concern the tracker. During a
// drag firstRowSelected is ignored.
bool CTreeGridDragTracker::OnMouseMove(CTreeGridRow* row, bool firstRowSelected) {
    if (m_dragging) {
        m_owner->SetDropTargetRow(row);
        return false;
    }
    if (!m_buttonDown) return true;
    if (row != m_downRow) StartDrag(firstRowSelected);
    return false;
}

bool CTreeGridDragTracker::StartDrag(bool firstRowSelected) {
    if (m_dragging) return true;
    if (!m_owner || firstRowSelected || m_owner->BeginComponentDrag() < 0) return false;
    // The data view can start a drag without OnButtonDown, so the flag is set here to keep both
    // ways in the same state.
    m_buttonDown = true;
    m_dragging = true;
    return true;
}

void CTreeGridDragTracker::Cancel() {
    if (m_dragging && m_owner) m_owner->SetDropTargetRow(nullptr);
    m_dragging = false;
    m_buttonDown = false;
    m_downRow = nullptr;
}

void CTreeGridDragTracker::OnButtonUp() {
    if (m_dragging) {
        // Cleared before the call, so whatever runs during DropComponents sees no drag in
        // progress. Unlike Cancel, this leaves the drop target set when DropComponents is called.
        m_dragging = false;
        m_owner->DropComponents();
    }
    m_buttonDown = false;
    m_downRow = nullptr;
}

// Picks the row to bring into view from two bands, each two rows high. With rows of 20 and a
// window of 200, y up to 40 gives the row before hit, y from 160 gives the row after, and anything
// between gives hit itself. In a window so low that the bands overlap, the upper one wins unless
// hit is the first row.
int CTreeGridDragTracker::AutoScrollRow(int hit, int y, int rowHeight, int windowHeight, int rowCount) {
    if (y <= 2 * rowHeight && hit - 1 >= 0) return hit - 1;
    if (y >= windowHeight - 2 * rowHeight && hit + 1 < rowCount) return hit + 1;
    return hit;
}
