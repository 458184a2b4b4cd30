#pragma once
// The tree grid on wxDataViewCtrl over a CTreeGridModel (which it owns): text, check-box and colour
// columns (the colour picker opens on activation), class icons in the first column, cell backgrounds
// and bold group rows, children created when the view first needs them (once their parent is shown),
// multi-select mirrored into the model, and
// drag and drop of rows (the data view's gesture driving a CTreeGridDragTracker).
// A user change of a check or colour posts wxEVT_CUSTOMGRID_ITEM_CHANGED to the owner with the row's
// index among all rows.
// The plain tree control is wxTreeCtrl with CTreeItemData for int or record data.

#include "ui/GridCtrl.h"
#include "ui/TreeGridModel.h"

#include <wx/dataview.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include <memory>

class wxImageList;

class CTreeGridCtrl : public wxDataViewCtrl {
public:
    CTreeGridCtrl(wxWindow* parent, wxWindowID id, std::unique_ptr<CTreeGridModel> model = nullptr,
                  long style = wxDV_MULTIPLE | wxDV_ROW_LINES);
    ~CTreeGridCtrl() override;

    CTreeGridModel& Model() { return *m_model; }
    // Makes the view's columns from the model's; call after adding the model's columns.
    void BuildColumns();
    // Class icons of the first column; not owned.
    void SetImageList(wxImageList* images) { m_images = images; }
    void SetOwner(wxWindow* owner) { m_owner = owner; }
    // The owner whose operations a drag calls; without one no drag starts.
    void SetDragOwner(ITreeGridDragOwner* owner) { m_drag.SetOwner(owner); }
    const CTreeGridDragTracker& GetDragTracker() const { return m_drag; }

    wxDataViewItem ItemOf(const CTreeGridRow* row) const {
        return wxDataViewItem(const_cast<CTreeGridRow*>(row));
    }
    static CTreeGridRow* RowOf(const wxDataViewItem& item) {
        return static_cast<CTreeGridRow*>(item.GetID());
    }
    // The model's selection shown in the view, and the view's taken into the model.
    void ShowModelSelection();
    void TakeViewSelection();
    CTreeGridRow* RowAtPoint(const wxPoint& clientPoint) const;
    // Shows the model's rows anew, keeping their expand state (after rows were added or removed).
    void Reload();

protected:
    // Activation of a colour cell: the default opens the colour dialog.
    virtual bool ChooseColour(CTreeGridRow* row, int col, COLORREF& colour);

private:
    class Adapter;
    friend class Adapter;
    void AutoScroll(CTreeGridRow* row);
    void PostItemChanged(CTreeGridRow* row, int col);

    std::unique_ptr<CTreeGridModel> m_model;
    Adapter* m_adapter = nullptr; // reference counted by wx
    wxImageList* m_images = nullptr;
    wxWindow* m_owner = nullptr;
    CTreeGridDragTracker m_drag;
    wxTimer m_dragTimer;
    int m_releasedTicks = 0;
};

// Int or record data of a tree control item.
class CTreeItemData : public wxTreeItemData {
public:
    explicit CTreeItemData(DWORD_PTR data) : m_data(data) {}
    DWORD_PTR GetData() const { return m_data; }
    // The data of an item, 0 when it has none.
    static DWORD_PTR Of(const wxTreeCtrl& tree, const wxTreeItemId& item);

private:
    DWORD_PTR m_data;
};
