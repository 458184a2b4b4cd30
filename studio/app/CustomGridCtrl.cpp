/*
 * Makes the studio's cell kinds and offers the grid model's lookups and edits as free functions.
 * Edits go into the model first and reach the window through UpdateFromModel; reads go straight to
 * the model. Notifications travel as events through the owner window's handler, and tooltips are
 * ordinary wxWidgets tooltips whose text is put together here.
 */
#include "CustomGridCtrl.h"

#include "core/Services.h"

#include <wx/tooltip.h>
#include <wx/window.h>

CCustomGridCtrl::CCustomGridCtrl(wxWindow* parent, wxWindowID id, std::unique_ptr<CGridModel> model)
    : CGridCtrl(parent, id, std::move(model)) {}

CGridCell CIconGridItem(int icon, UINT command) {
    CGridCell cell = CGridCell::Icon(icon, command);
    cell.readOnly = true;
    return cell;
}

CGridCell CButtonItem(const char* caption, UINT command) {
    return CGridCell::Button(caption, command);
}

CGridCell CMyFontItem(const char* text, UINT command, bool bold, bool italic) {
    return CGridCell::Font(text, bold, italic, command);
}

int FindGridRowByText(CGridCtrl& grid, const char* text, int column) {
    if (column < 0) return -1;
    return grid.Model().FindRowByText(text, column);
}

void SetGridRowTextColor(CGridCtrl& grid, int row, COLORREF colour) {
    grid.Model().SetRowTextColor(row, colour);
    grid.UpdateFromModel();
}

CString ReadGridCell(CGridCtrl& grid, int row, int column) {
    return grid.Model().ReadCell(row, column);
}

void WriteGridCell(CGridCtrl& grid, int row, int column, const char* text) {
    // A position without a cell ends here, so a bad row or column neither writes nor costs a
    // refresh of the window.
    if (!grid.Model().GetCell(row, column)) return;
    grid.Model().WriteCell(row, column, text);
    grid.UpdateFromModel();
}

int NotifyGridOwner(CGridCtrl& grid, int row, int column, UINT code) {
    wxWindow* owner = grid.GetOwnerWindow();
    if (!owner) return 0;
    CGridNotifyEvent event(wxEVT_CUSTOMGRID_NOTIFY, grid.GetId(), row, column, code);
    event.SetEventObject(&grid);
    // ProcessEvent runs the handlers before it returns, so the event can live on the stack;
    // whether one took it is not passed on.
    owner->GetEventHandler()->ProcessEvent(event);
    return 0;
}

void CCustomToolTipCtrl::AddTool(wxWindow* control, const CString& text) {
    if (!control) return;
    const int id = control->GetId();
    const CString description = Description(id);
    CString tip = text;
    if (!description.IsEmpty()) tip += "\n" + description;
    control->SetToolTip(wxString::FromUTF8(tip.GetString()));
    m_nControlId = id;
}

CString CCustomToolTipCtrl::Description(int controlId) const {
    if (m_nDialogId == 172 && controlId == 1151)
        return quintar::LoadStudioString(63) + "\"Menu-generated code start\"";
    return {};
}
