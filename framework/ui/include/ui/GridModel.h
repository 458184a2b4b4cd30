#pragma once
// The grid's rows, cells, columns and selection without a window, with the rules the programs'
// grids rely on: the empty entry row kept at the end, Delete removing the selected rows from the
// highest down with one owner notification per row, the keys that end an in-place edit, and the
// item-changed notification guarded against re-entry. The wx grid (GridCtrl.h) shows this model.

#include "fw/Geometry.h"
#include "fw/String.h"
#include "fw/Types.h"

#include <functional>
#include <vector>

enum class GridCellKind {
    Text,
    Double, // shown with the cell's (else the grid's) number of decimals
    Option, // choice from a list, with or without free typing
    Check,
    Colour, // swatch with the colour picker
    Icon,   // image from the grid's image list; a click sends the command
    Button, // push button showing the text; a click sends the command
    Font,   // text drawn bold and/or italic; a double click sends the command
};

inline constexpr COLORREF GRID_COLOUR_DEFAULT = CLR_NONE;

struct CGridCell {
    GridCellKind kind = GridCellKind::Text;
    CString text;        // value of text, option, button and font cells
    double number = 0.0; // double cells
    int decimals = -1;   // -1: the grid's default
    BOOL check = FALSE;  // check cells
    COLORREF colour = 0; // colour cells
    int icon = -1;       // icon cells
    UINT command = 0;    // icon, button and font cells
    bool bold = false;   // font cells
    bool italic = false;
    bool readOnly = false;
    bool allowTyping = false; // option cells: free text besides the list
    std::vector<CString> options;
    std::vector<DWORD_PTR> optionData;
    COLORREF background = GRID_COLOUR_DEFAULT;
    COLORREF textColour = GRID_COLOUR_DEFAULT;

    static CGridCell Text(const char* text, bool readOnly = false);
    static CGridCell Double(double value, int decimals = -1);
    static CGridCell Option(const char* text, std::vector<CString> options, bool allowTyping = false);
    static CGridCell Check(BOOL check);
    static CGridCell Colour(COLORREF colour);
    static CGridCell Icon(int icon, UINT command);
    static CGridCell Button(const char* caption, UINT command);
    static CGridCell Font(const char* text, bool bold, bool italic, UINT command = 0);
};

struct CGridColumn {
    CString title;
    int width = 80; // pixels
    int minWidth = 3;
    bool hidden = false;
};

struct CGridRow {
    std::vector<CGridCell> cells;
    DWORD_PTR data = 0;
};

// Options of the programs' grid base; the defaults are those of its constructor.
struct CGridSwitches {
    bool enterStartsEdit = true;
    bool tabEndsEdit = true;
    bool leftRightEndEdit = true;
    bool upDownEndEdit = true;
    bool homeEndEndEdit = true;
    bool enterMovesDown = true;
    bool enterPastLastRow = false;
    bool keepEmptyLastRow = true;
    bool contextMenu = true;
    bool allowRowDelete = true;
};

// Colours of a grid; CLR_NONE keeps the default look. A program gives its grids one theme and copies
// it into grids that differ in an element or two.
struct CGridColors {
    COLORREF background = CLR_NONE; // cells, and the window beyond them
    COLORREF text = CLR_NONE;
    COLORREF evenRows = CLR_NONE; // cell background of rows 0, 2, 4, ...
    COLORREF oddRows = CLR_NONE;
    COLORREF selection = CLR_NONE;
    COLORREF selectionText = CLR_NONE;
    COLORREF header = CLR_NONE;
    COLORREF headerText = CLR_NONE;
    COLORREF lines = CLR_NONE;
    bool operator==(const CGridColors&) const = default;
};

// Why an in-place edit begins (bits); the grid itself reopens the editor after Enter or a move key.
enum : UINT {
    GRID_BEGINEDIT_CHAR = 0x0001,
    GRID_BEGINEDIT_CLICK = 0x0002,
    GRID_BEGINEDIT_F2 = 0x0004,
    GRID_BEGINEDIT_AFTER_ENTER = 0x0400,
    GRID_BEGINEDIT_AFTER_MOVE = 0x0800,
};

// What a new editor selects of its text.
enum class GridEditSelection {
    Default = 0,    // the editor's own choice (all text selected)
    CaretAtEnd = 4, // no selection, the caret after the last character
};

// Notification code of a removed row (row = its index, column = -1) and the context command.
inline constexpr UINT GRID_NOTIFY_ROW_DELETED = 34200;

// Virtual key codes the edit-key rules test.
enum : UINT {
    GRID_VK_TAB = 9,
    GRID_VK_RETURN = 13,
    GRID_VK_END = 35,
    GRID_VK_HOME = 36,
    GRID_VK_LEFT = 37,
    GRID_VK_UP = 38,
    GRID_VK_RIGHT = 39,
    GRID_VK_DOWN = 40,
    GRID_VK_DELETE = 46,
};

class CGridModel {
public:
    CGridModel() = default;
    virtual ~CGridModel() = default;
    CGridModel(const CGridModel&) = delete;
    CGridModel& operator=(const CGridModel&) = delete;

    CGridSwitches m_switches;

    // Columns. Inserting or deleting one inserts or removes that cell in every row.
    int InsertColumn(int pos, const char* title, int width = 80);
    bool DeleteColumn(int pos);
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    CGridColumn& GetColumn(int col) { return m_columns.at(static_cast<size_t>(col)); }
    const CGridColumn& GetColumn(int col) const { return m_columns.at(static_cast<size_t>(col)); }
    // Widths from fractions of the total (each at least its minimum width).
    void SetColumnWidthsByFraction(const std::vector<double>& fractions, int totalWidth);

    // Rows.
    int AddRow(CGridRow row);
    // A row of empty text cells, one per column.
    int AddRow();
    bool InsertRow(int pos, CGridRow row);
    bool RemoveRow(int row);
    void RemoveAll();
    int GetRowCount() const;
    CGridRow* GetRow(int row);
    const CGridRow* GetRow(int row) const;
    CGridCell* GetCell(int row, int col);
    const CGridCell* GetCell(int row, int col) const;
    // The program's empty entry row at the end; the base adds none.
    virtual void AddEmptyRow() {}

    // Cell text: what the cell shows ("%.*f" in the C locale for doubles, "1"/"0" for checks,
    // "rrggbb" for colours); empty out of range.
    CString ReadCell(int row, int col) const;
    // Sets the value from text (out of range: nothing). No notification: a program write.
    void WriteCell(int row, int col, const char* text);
    // The first row whose cell in `col` shows `text` (case ignored); -1 when none or `col` is out of range.
    int FindRowByText(const char* text, int col) const;
    void SetRowTextColor(int row, COLORREF colour);

    int GetDefaultDecimals() const { return m_decimals; }
    void SetDefaultDecimals(int decimals) { m_decimals = decimals; }

    // Virtual mode: the rows are not stored; the callback answers each cell's text.
    void SetVirtual(int rowCount, std::function<CString(int row, int col)> cellText);
    bool IsVirtual() const { return static_cast<bool>(m_virtualText); }
    void SetVirtualRowCount(int rowCount);

    // Selection: cells in the order they were selected, and the current cell.
    void ClearSelection() { m_selection.clear(); }
    void SelectCell(int row, int col) { m_selection.push_back({col, row}); }
    void SelectRow(int row);
    const std::vector<CPoint>& GetSelectedCells() const { return m_selection; } // x = column, y = row
    // Row indexes holding a selected cell, ascending, each once.
    std::vector<int> GetSelectedRows() const;
    CPoint GetCurrentCell() const { return m_current; }
    void SetCurrentCell(int row, int col) { m_current = CPoint(col, row); }

    // Order of two rows by a column: <0, 0, >0. The default compares numbers of double cells and
    // texts without regard to case otherwise.
    virtual int CompareItems(const CGridRow& a, const CGridRow& b, int col) const;
    // Stable sort by the column; the empty last row stays last while that switch is on.
    void SortRows(int col, bool ascending);

    // Removes every row holding a selected cell, keeping the empty last row while that switch is on,
    // from the highest index down, notifying the owner after each removal; the row now at the lowest
    // index becomes current. Answers the number of rows removed.
    virtual int DeleteSelectedRows();

    // The edit-key rules: whether Enter may start an edit, and whether a key ends it.
    bool CanBeginEditOnKey(UINT key) const;
    bool CanEndEditOnKey(UINT key) const;
    // Caret rules of Home/Left and End/Right inside an edit of `length` characters: true when the key is
    // used up (collapsing the selection; the new caret in `caret`), false when the edit or the grid
    // handles it (`endsEdit` tells which).
    bool HandleEditCaretKey(UINT key, bool shift, long selStart, long selEnd, long length, long& caret,
                            bool& endsEdit) const;

    // After an edit of (row, col) ended with Enter: the cell to make current. The next row's cell while
    // Enter moves down; on the last row the same cell, or row = row count when that switch asks for the
    // cell past the end (the view moves only to a row that exists).
    CPoint CellAfterEnter(int row, int col) const;
    // The selection of a new editor for the begin-edit reason bits: the caret at the end for an editor
    // the grid reopened itself (after Enter or a move key), the editor's own choice otherwise.
    virtual GridEditSelection OnInplaceEditSetSel(const CGridCell& cell, UINT reason) const;

    // Colour theme; a cell's own background wins over the row colours, which win over the background.
    const CGridColors& GetColorTheme() const { return m_colors; }
    void SetColorTheme(const CGridColors& colors) { m_colors = colors; }
    COLORREF GetCellBackground(int row, int col) const;
    COLORREF GetCellTextColour(int row, int col) const;

    // An in-place edit committed a new text: the cell takes it and the item-changed notification goes
    // out, unless one is already running (a handler writing cells does not notify again).
    void CommitEdit(int row, int col, const char* text);
    // Also for changes made by a click (check box, colour picker).
    void NotifyItemChanged(int row, int col);

    // Listeners set by the view or the owner.
    std::function<void(int row, int col)> onItemChanged;
    std::function<void(int row, int col, UINT code)> onNotify;
    std::function<void()> onLayoutChanged; // rows or columns added or removed

protected:
    void LayoutChanged() {
        if (onLayoutChanged) onLayoutChanged();
    }

private:
    std::vector<CGridColumn> m_columns;
    std::vector<CGridRow> m_rows;
    std::vector<CPoint> m_selection;
    CPoint m_current{-1, -1};
    CGridColors m_colors;
    int m_decimals = 5;
    bool m_inItemChanged = false;
    int m_virtualRows = 0;
    std::function<CString(int, int)> m_virtualText;
};
