#pragma once
// The tree grid's rows without a window: rows with sub-rows, expand state and row data, children
// created when a row is first expanded, check-box and colour columns, cell backgrounds (the drop
// target's highlight), row selection; and the drag gesture as a state machine over mouse events.
// The wx tree grid (TreeGridCtrl.h) shows the model on a data view control.

#include "fw/Geometry.h"
#include "fw/String.h"
#include "fw/Types.h"

#include <functional>
#include <memory>
#include <vector>

enum class TreeGridColumnKind {
    Text,
    Check,
    Colour,
};

struct CTreeGridColumn {
    CString title;
    TreeGridColumnKind kind = TreeGridColumnKind::Text;
    int width = 80;
    bool locked = false; // stays in view when scrolling sideways
};

inline constexpr COLORREF TREEGRID_NO_COLOUR = CLR_NONE;
// Background of the drop-target row's cells.
inline constexpr COLORREF TREEGRID_DROP_TARGET = RGB(0xE0, 0xE0, 0xFF);

class CTreeGridRow {
public:
    struct Cell {
        CString text;
        BOOL check = FALSE;
        COLORREF colour = 0;
        COLORREF background = TREEGRID_NO_COLOUR;
        // The cell shows nothing and cannot be changed (no check box, no colour swatch).
        bool blank = false;
    };

    CTreeGridRow* GetParent() const { return m_parent; }
    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    CTreeGridRow* GetChild(int i) const { return m_children.at(static_cast<size_t>(i)).get(); }
    int GetDepth() const;
    // The row shows an expander: it has children or will create them on its first expansion.
    bool IsContainer() const { return !m_children.empty() || m_lazy; }
    bool IsExpanded() const { return m_expanded; }

    Cell& GetCell(int col);
    const Cell* FindCell(int col) const;
    DWORD_PTR data = 0;
    int icon = -1;     // class icon
    bool bold = false; // group rows

private:
    friend class CTreeGridModel;
    CTreeGridRow* m_parent = nullptr;
    std::vector<std::unique_ptr<CTreeGridRow>> m_children;
    std::vector<Cell> m_cells;
    bool m_expanded = false;
    bool m_lazy = false; // children not created yet
};

class CTreeGridModel {
public:
    int AddColumn(const char* title, TreeGridColumnKind kind = TreeGridColumnKind::Text, int width = 80);
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    const CTreeGridColumn& GetColumn(int col) const { return m_columns.at(static_cast<size_t>(col)); }
    CTreeGridColumn& GetColumn(int col) { return m_columns.at(static_cast<size_t>(col)); }

    // A row under `parent` (null: top level) with the texts of its first cells.
    CTreeGridRow* AddRow(CTreeGridRow* parent, std::vector<CString> texts = {}, DWORD_PTR data = 0);
    // Removes the row and its sub-rows (selection and drop target forget them).
    void RemoveRow(CTreeGridRow* row);
    void RemoveAll();
    int GetTopCount() const { return static_cast<int>(m_top.size()); }
    CTreeGridRow* GetTop(int i) const { return m_top.at(static_cast<size_t>(i)).get(); }

    // The row's children come from onCreateChildren when it is first expanded.
    void SetLazyChildren(CTreeGridRow* row);
    // Expanding creates lazy children first; false when the row has none to show.
    bool Expand(CTreeGridRow* row);
    void Collapse(CTreeGridRow* row);

    // Rows in display order, sub-rows included whether expanded or not (the index of a row among
    // all rows, as the programs count them).
    std::vector<CTreeGridRow*> GetAllRows() const;
    int GetRowIndex(const CTreeGridRow* row) const;
    CTreeGridRow* GetRowAt(int index) const;
    CTreeGridRow* FindRowByData(DWORD_PTR data) const;
    // Rows a reader sees: those whose ancestors are all expanded.
    std::vector<CTreeGridRow*> GetVisibleRows() const;

    // A value changed by the user: the cell takes it and onItemChanged is told (not re-entered).
    void SetCheck(CTreeGridRow* row, int col, BOOL check);
    void SetColour(CTreeGridRow* row, int col, COLORREF colour);

    // Selection.
    void ClearSelection();
    void Select(CTreeGridRow* row, bool add = true);
    // Adds the row and every sub-row at every depth.
    void SelectWithSubRows(CTreeGridRow* row);
    bool IsSelected(const CTreeGridRow* row) const;
    // Selected rows in display order.
    std::vector<CTreeGridRow*> GetSelectedRows() const;
    // Selected rows whose parent is not selected (the rows a drag moves), in display order.
    std::vector<CTreeGridRow*> GetSelectedTopmost() const;

    // The drop target: its cells get the highlight, the previous one's return to no colour.
    void SetDropTargetRow(CTreeGridRow* row);
    CTreeGridRow* GetDropTargetRow() const { return m_dropTarget; }

    std::function<void(CTreeGridRow* row)> onCreateChildren;
    std::function<void(CTreeGridRow* row, int col)> onItemChanged;
    // Structure changes the view must follow.
    std::function<void(CTreeGridRow* parent, CTreeGridRow* row)> onRowAdded;
    std::function<void(CTreeGridRow* parent, CTreeGridRow* row)> onRowRemoving;
    std::function<void(CTreeGridRow* row)> onRowChanged;
    // After rows were added or removed (not for the children made by onCreateChildren).
    std::function<void()> onStructureChanged;

private:
    void Collect(const std::vector<std::unique_ptr<CTreeGridRow>>& rows, std::vector<CTreeGridRow*>& out,
                 bool expandedOnly) const;
    void Forget(CTreeGridRow* row);
    void Notify(CTreeGridRow* row, int col);

    std::vector<CTreeGridColumn> m_columns;
    std::vector<std::unique_ptr<CTreeGridRow>> m_top;
    std::vector<CTreeGridRow*> m_selection;
    CTreeGridRow* m_dropTarget = nullptr;
    bool m_inItemChanged = false;
    bool m_creatingChildren = false;
};

// Operations of the owner that a drag calls.
class ITreeGridDragOwner {
public:
    virtual ~ITreeGridDragOwner() = default;
    // >= 0 accepts the drag, negative refuses it.
    virtual int BeginComponentDrag() = 0;
    virtual int SetDropTargetRow(CTreeGridRow* row) = 0;
    virtual int DropComponents() = 0;
};

// The drag gesture: idle -> button down (row remembered) -> dragging once the pointer reaches another
// row and the owner accepts -> drop on button up.
class CTreeGridDragTracker {
public:
    // Without an owner no drag is ever tried.
    void SetOwner(ITreeGridDragOwner* owner) { m_owner = owner; }
    void OnButtonDown(CTreeGridRow* row);
    // Answers true when the move belongs to the control (no button held), false when the gesture
    // used it. `firstRowSelected`: the grid's row 0 is selected, which never drags.
    bool OnMouseMove(CTreeGridRow* row, bool firstRowSelected);
    void OnButtonUp();
    // The toolkit detected the drag gesture itself: the owner is asked as on a move to another row.
    bool StartDrag(bool firstRowSelected);
    // A drag that ended without a drop: the target is forgotten.
    void Cancel();
    bool IsDragging() const { return m_dragging; }
    bool IsButtonDown() const { return m_buttonDown; }
    // Hand while dragging, arrow otherwise.
    bool WantsHandCursor() const { return m_dragging; }

    // The row index to scroll into view while dragging over row `hit`: the one above near the top edge,
    // the one below near the bottom edge (when they exist), else the hit row.
    static int AutoScrollRow(int hit, int y, int rowHeight, int windowHeight, int rowCount);

private:
    ITreeGridDragOwner* m_owner = nullptr;
    CTreeGridRow* m_downRow = nullptr;
    bool m_buttonDown = false;
    bool m_dragging = false;
};
