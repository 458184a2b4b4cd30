#pragma once
// The programs' grid: a wxGrid over a CGridModel (which it owns), with the cell kinds of the model
// (double with decimals, option lists, checks, colour swatches with the picker, icons, push buttons,
// bold/italic texts), fixed row height 22, hidden and locked columns, the Delete key and the edit-key
// rules of the model, and the owner notifications as events:
//  - wxEVT_CUSTOMGRID_ITEM_CHANGED, posted to the owner after the user changed a cell;
//  - wxEVT_CUSTOMGRID_NOTIFY, sent to the owner (a removed row: code 34200, column -1);
//  - wxEVT_CUSTOMGRID_SELECTION_CHANGED, sent to the owner after the selection or current cell changed
//    (row and column of the current cell), not again while the owner's handler changes the selection.
// Icon, button and font cells send their command as a menu event (id WxCommandId(command)).

#include "ui/GridModel.h"

#include <wx/event.h>
#include <wx/grid.h>

#include <memory>

class wxImageList;

class CGridNotifyEvent : public wxCommandEvent {
public:
    CGridNotifyEvent(wxEventType type = wxEVT_NULL, int gridId = 0, int row = -1, int col = -1, UINT code = 0)
        : wxCommandEvent(type, gridId), m_row(row), m_col(col), m_code(code) {}
    wxEvent* Clone() const override { return new CGridNotifyEvent(*this); }
    int GetRow() const { return m_row; }
    int GetCol() const { return m_col; }
    UINT GetCode() const { return m_code; }

private:
    int m_row;
    int m_col;
    UINT m_code;
};

wxDECLARE_EVENT(wxEVT_CUSTOMGRID_ITEM_CHANGED, CGridNotifyEvent);
wxDECLARE_EVENT(wxEVT_CUSTOMGRID_NOTIFY, CGridNotifyEvent);
wxDECLARE_EVENT(wxEVT_CUSTOMGRID_SELECTION_CHANGED, CGridNotifyEvent);

class CGridCtrl : public wxGrid {
public:
    // The grid owns the model; a program's grid passes its own model subclass.
    CGridCtrl(wxWindow* parent, wxWindowID id, std::unique_ptr<CGridModel> model = nullptr,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~CGridCtrl() override;

    CGridModel& Model() { return *m_model; }
    const CGridModel& Model() const { return *m_model; }

    // The window told of changes; the parent when none is set.
    void SetOwner(wxWindow* owner) { m_owner = owner; }
    wxWindow* GetOwnerWindow() const { return m_owner ? m_owner : GetParent(); }
    // Images of icon cells; not owned.
    void SetImageList(wxImageList* images) { m_images = images; }

    // The theme goes to the model (cell and row colours) and to the grid's own colours; copy a theme
    // from another grid with SetColorTheme(other.Model().GetColorTheme()).
    void SetColorTheme(const CGridColors& colors);
    // The whole grid window is repainted after every scroll (for pictures fixed to the window).
    void SetRepaintOnScroll(bool repaint) { m_repaintOnScroll = repaint; }

    void SetWholeRowSelection(bool wholeRow);
    void ShowHeader(bool show);
    void ShowRowHeader(bool show);
    void SetLockedColumns(int count);
    void SetColumnHidden(int col, bool hidden);

    // A two-line header: `text` centred on the top line over columns first..last, the captions below;
    // other columns show their caption over both lines.
    void SetHeaderGroup(int firstCol, int lastCol, const wxString& text);

    // After the program changed the model: rows, columns, widths and cell looks are shown anew.
    void UpdateFromModel();

    // The model's selection from the grid's (blocks, or the current cell when nothing is selected).
    void SyncSelectionToModel();
    // Delete key and context command: removes the selected rows (see CGridModel::DeleteSelectedRows).
    int DeleteSelectedRows();

    // Clipboard commands go to the open in-place editor; false when none is open.
    bool CutToEditor();
    bool CopyFromEditor();
    bool PasteToEditor();

    // Sorts by the column (the model's order); the empty last row stays last when kept.
    void SortByColumn(int col, bool ascending);

protected:
    // The user clicked a colour cell: the default opens the colour dialog.
    virtual bool ChooseColour(int row, int col, COLORREF& colour);
    // After the grid scrolled by dy rows' pixels / dx pixels; the defaults repaint the whole grid window
    // when SetRepaintOnScroll is on.
    virtual void OnUpdateVScrollPos(int dy);
    virtual void OnUpdateHScrollPos(int dx);
    void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;

private:
    class Table;
    void OnKeyDown(wxKeyEvent& event);
    void OnEditorCreated(wxGridEditorCreatedEvent& event);
    void OnCellLeftClick(wxGridEvent& event);
    void OnCellLeftDClick(wxGridEvent& event);
    void OnLabelLeftClick(wxGridEvent& event);
    void SendCellCommand(UINT command);
    bool EndEditAndMove(UINT key);
    void EndEditWithEnter();
    void ReopenEditor(UINT reason);
    void ApplyEditSelection(UINT reason);
    class wxTextCtrl* EditorText() const;

    struct HeaderGroup {
        int first = -1;
        int last = -1;
        wxString text;
    };
    class HeaderRenderer;
    class HeaderProvider;
    friend class HeaderRenderer;

    std::unique_ptr<CGridModel> m_model;
    HeaderGroup m_headerGroup;
    Table* m_table = nullptr; // owned by wxGrid
    wxWindow* m_owner = nullptr;
    wxImageList* m_images = nullptr;
    void SelectionChanged();
    bool m_selectionPending = false;
    bool m_inSelectionChanged = false;
    bool m_repaintOnScroll = false;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
};
