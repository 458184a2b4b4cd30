#pragma once
// In-place editing of a cell of a report list: an edit box placed exactly over the cell, taking
// the cell's text; when it loses the focus its text goes back into the cell. While it is shown
// the list does not scroll, so the box stays over its cell.

#include "fw/String.h"

#include <wx/eventfilter.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <vector>

// Column whose span holds `x`: the columns lie side by side from `-scrollPos`, both edges of a
// span belong to it (the left column wins a shared edge). Only the first `maxColumns` columns
// are tested (all for -1). -1 when none holds it.
int ListColumnAt(const std::vector<int>& widths, int scrollPos, int x, int maxColumns = -1);

// The window of a report list that shows its items (below the header): hit tests take its
// client coordinates (item rectangles are the list's client coordinates).
wxWindow* ListItemArea(wxListCtrl* list);

class CListCellEditor {
public:
    // `edit` is a (hidden) edit box of the list's parent; none: the editor makes one.
    explicit CListCellEditor(wxListCtrl* list, wxTextCtrl* edit = nullptr);
    ~CListCellEditor();
    CListCellEditor(const CListCellEditor&) = delete;
    CListCellEditor& operator=(const CListCellEditor&) = delete;

    // Places the box over cell (item, column), gives it the cell's text, shows and focuses it
    // with its whole text selected. False for a cell that is not there.
    bool Begin(long item, int column);
    // Hides the box; with `commit` its text replaces the cell's (OnCommitted follows).
    void End(bool commit);
    bool IsEditing() const { return m_item >= 0; }
    long GetItem() const { return m_item; }
    int GetColumn() const { return m_column; }
    wxTextCtrl* GetEdit() const { return m_edit; }

    // Item and column under a point in screen coordinates (the cursor); false when no cell is there.
    bool CellAt(const wxPoint& screen, long& item, int& column) const;

    // After a commit has written the cell.
    std::function<void(long item, int column, const CString& text)> OnCommitted;

private:
    void OnKillFocus(wxFocusEvent& event);

    wxWeakRef<wxListCtrl> m_list;
    wxWeakRef<wxTextCtrl> m_edit;
    std::unique_ptr<wxEventFilter> m_scrollBlock;
    long m_item = -1;
    int m_column = -1;
};
