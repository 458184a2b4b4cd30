// The studio's grid: the framework grid with the studio's switches, its three cell kinds, the five
// helpers every studio grid uses, and the tooltip control of the studio's dialogs.
#pragma once

#include "fw/String.h"
#include "fw/Types.h"

#include "ui/GridCtrl.h"

#include <memory>

class wxWindow;

class CCustomGridCtrl : public CGridCtrl {
public:
    CCustomGridCtrl(wxWindow* parent, wxWindowID id, std::unique_ptr<CGridModel> model = nullptr);
    // The ten switches (Enter starts an edit, Tab / Left-Right / Up-Down / Home-End end it, Enter moves
    // down, Enter past the last row, the kept empty last row, the context menu, row deletion).
    CGridSwitches& Switches() { return Model().m_switches; }
    // The derived grid's empty entry row.
    void AddEmptyRow() { Model().AddEmptyRow(); }
};

// Cells: an icon that sends its command on a click, a push button, a bold or italic text that sends
// its command on a double click.
CGridCell CIconGridItem(int icon, UINT command);
CGridCell CButtonItem(const char* caption, UINT command);
CGridCell CMyFontItem(const char* text, UINT command, bool bold = false, bool italic = false);

// The first row whose cell in the column shows the text (case ignored), -1 for none.
int FindGridRowByText(CGridCtrl& grid, const char* text, int column);
void SetGridRowTextColor(CGridCtrl& grid, int row, COLORREF colour);
// Empty out of range.
CString ReadGridCell(CGridCtrl& grid, int row, int column);
// Nothing out of range.
void WriteGridCell(CGridCtrl& grid, int row, int column, const char* text);
// Sends the grid's owner the notification (row, column, code); answers 0.
int NotifyGridOwner(CGridCtrl& grid, int row, int column, UINT code);

// The tooltips of a dialog's controls; the description line is empty except for the search field
// of the macro search dialog.
class CCustomToolTipCtrl {
public:
    explicit CCustomToolTipCtrl(int dialogId = 0) : m_nDialogId(dialogId) {}
    void SetDialogId(int id) { m_nDialogId = id; }
    // One tool per control with its text.
    void AddTool(wxWindow* control, const CString& text);
    // The description shown under the tooltip of the control.
    CString Description(int controlId) const;
    int ShownControl() const { return m_nControlId; }

private:
    int m_nDialogId = 0;
    int m_nControlId = 0;
};
