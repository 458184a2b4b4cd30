#pragma once
// The builder's editing grids on the foundation's grid model: empty cells sort last both ways, Enter
// never opens the editor, Delete removes the selected rows but the last and tells the owner once
// (35327, row -1, column -1); the helpers the tools use with them; the colour cell's text; and the
// check-box and 1..999 items of property lists.

#include "ui/GridModel.h"

namespace dravik {

inline constexpr UINT ID_DELETE_ROWS = 35327;

class CCustomGridModel : public CGridModel {
public:
    CCustomGridModel();
    // Sorts by the column; empty cells go last in both directions.
    void Sort(int col, bool ascending);
    int CompareItems(const CGridRow& a, const CGridRow& b, int col) const override;
    // Removes the rows of the selected cells except the last row; one notification (35327, -1, -1)
    // whenever something was selected, even when nothing could go. Answers the rows removed.
    int DeleteSelectedRows() override;

private:
    bool m_ascending = true;
};

// Tells the grid's owner (row, column, code); 0.
int SendGridNotify(CGridModel* grid, int row, int col, UINT code);
// The cell's text, empty for a row or column out of range.
CString GetGridCellText(const CGridModel* grid, int row, int col);
// "%02x%02x%02x" of a colour value (red in the low byte).
CString ColorItemText(COLORREF colour);

// A check box before a property's name: its value toggles by a click in the box, a double click
// elsewhere (the first click of a double click on the box already toggled) and Space.
class CCheckBoxProp {
public:
    CCheckBoxProp(const CString& name, bool value) : m_name(name), m_value(value) {}
    bool GetValue() const { return m_value; }
    // The box is where it was last drawn; an empty box (it did not fit) takes no clicks.
    void SetBox(const CRect& box) { m_box = box; }
    void OnClickName(CPoint point);
    bool OnDblClick(CPoint point);
    // Every character is taken; Space toggles.
    bool PushChar(UINT ch);
    void SetValue(bool value);
    int ChangesNotified() const { return m_changes; }
    bool enabled = true;

private:
    bool InBox(CPoint point) const;
    void Toggle();
    CString m_name;
    bool m_value;
    CRect m_box;
    int m_changes = 0;
};

// A whole number from 1 to 999; another entry sets the error state and keeps the editor open.
class CRangeValidationProp {
public:
    explicit CRangeValidationProp(long value) : m_value(value) {}
    // False with the error state for a number outside 1..999 (read as atol reads it).
    bool OnUpdateValue(const char* text);
    void OnEndEdit() { m_error.Empty(); }
    long GetValue() const { return m_value; }
    bool HasError() const { return !m_error.IsEmpty(); }
    const CString& ErrorText() const { return m_error; }

private:
    long m_value;
    CString m_error;
};

} // namespace dravik
