/*
 * Shows a CTreeGridModel in a wxDataViewCtrl and carries edits, expansion, selection and drags
 * back to it. The adapter answers the view's questions from the model; view items wrap plain row
 * pointers, and the null item stands for the invisible root. An edit goes from the view through
 * the adapter into the model, which asks for a repaint through onRowChanged, and then an event is
 * queued for the owner. A change of structure makes Reload install a new adapter and restore
 * expansion and selection from the model. Drags are detected by the view, followed by a timer and
 * decided by the drag tracker.
 */
#include "ui/TreeGridCtrl.h"

#include "ui/WindowControls.h"

#include <wx/colordlg.h>
#include <wx/dataobj.h>
#include <wx/dc.h>
#include <wx/dnd.h>
#include <wx/imaglist.h>

namespace {

// COLORREF keeps red in the lowest byte, so 0x0000FF is pure red; the macros take the parts out in
// the order wxColour expects.
wxColour ToWx(COLORREF c) {
    return wxColour(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Colour swatch; activation hands the cell to the control's picker.
class ColourRenderer : public wxDataViewCustomRenderer {
public:
    // The type name "long" has to match what the adapter's GetColumnType returns for colour
    // columns, or the view will not pass the value to this renderer.
    explicit ColourRenderer(std::function<void(const wxDataViewItem&, unsigned)> activate)
        : wxDataViewCustomRenderer("long", wxDATAVIEW_CELL_ACTIVATABLE), m_activate(std::move(activate)) {}
    bool SetValue(const wxVariant& value) override {
        m_colour = static_cast<COLORREF>(value.GetLong());
        return true;
    }
    bool GetValue(wxVariant& value) const override {
        value = static_cast<long>(m_colour);
        return true;
    }
    bool Render(wxRect cell, wxDC* dc, int) override {
        // Leaves a margin of 2 pixels on each side, so a 40 by 16 cell gets a 36 by 12 swatch.
        cell.Deflate(2);
        dc->SetBrush(wxBrush(ToWx(m_colour)));
        dc->SetPen(*wxBLACK_PEN);
        dc->DrawRectangle(cell);
        return true;
    }
    wxSize GetSize() const override { return wxSize(40, 16); }
    bool ActivateCell(const wxRect&, wxDataViewModel*, const wxDataViewItem& item, unsigned int col,
                      const wxMouseEvent*) override {
        // Only starts the choice. The new colour reaches the model through the callback, not
        // through this renderer's GetValue.
        m_activate(item, col);
        return true;
    }

private:
    COLORREF m_colour = 0;
    std::function<void(const wxDataViewItem&, unsigned)> m_activate;
};

} // namespace

// Keeps no copy of the data: each call reads the model through the control, so a changed cell
// needs only a repaint. It is reference counted by wxWidgets and must not be deleted directly. M()
// can dereference without a check because the control's constructor replaces a null model with an
// empty one.
class CTreeGridCtrl::Adapter : public wxDataViewModel {
public:
    explicit Adapter(CTreeGridCtrl& ctrl) : m_ctrl(ctrl) {}

    CTreeGridModel& M() const { return *m_ctrl.m_model; }

    unsigned int GetColumnCount() const override { return static_cast<unsigned>(M().GetColumnCount()); }
    // These names must agree with the renderers made in BuildColumns. A text column at index 0
    // differs from the others because it carries the row's icon as well.
    wxString GetColumnType(unsigned int col) const override {
        if (col >= GetColumnCount()) return "string";
        switch (M().GetColumn(static_cast<int>(col)).kind) {
        case TreeGridColumnKind::Check:
            return "bool";
        case TreeGridColumnKind::Colour:
            return "long";
        default:
            return col == 0 ? "wxDataViewIconText" : "string";
        }
    }
    // Always fills the variant with the type of the column, even if the row has no such cell:
    // false, 0 or an empty text. Rows may hold fewer cells than there are columns.
    void GetValue(wxVariant& variant, const wxDataViewItem& item, unsigned int col) const override {
        const CTreeGridRow* row = RowOf(item);
        const CTreeGridRow::Cell* cell = row ? row->FindCell(static_cast<int>(col)) : nullptr;
        const TreeGridColumnKind kind =
            col < GetColumnCount() ? M().GetColumn(static_cast<int>(col)).kind : TreeGridColumnKind::Text;
        switch (kind) {
        case TreeGridColumnKind::Check:
            variant = cell ? cell->check != FALSE : false;
            return;
        case TreeGridColumnKind::Colour:
            variant = static_cast<long>(cell ? cell->colour : 0);
            return;
        case TreeGridColumnKind::Text:
            break;
        }
        const wxString text = cell ? ToWxString(cell->text) : wxString();
        if (col == 0) {
            wxIcon icon;
            // An icon index outside the image list, such as -1, or 3 in a list of three images,
            // gives an empty icon and leaves the text as it is.
            if (m_ctrl.m_images && row && row->icon >= 0 && row->icon < m_ctrl.m_images->GetImageCount())
                icon = m_ctrl.m_images->GetIcon(row->icon);
            variant << wxDataViewIconText(text, icon);
        } else
            variant = text;
    }
    // Returns false to refuse the edit. The model's setter runs its callbacks at once, while
    // PostItemChanged only queues an event, so model listeners hear of the edit before the owner
    // window does.
    bool SetValue(const wxVariant& variant, const wxDataViewItem& item, unsigned int col) override {
        CTreeGridRow* row = RowOf(item);
        if (!row || col >= GetColumnCount()) return false;
        const int c = static_cast<int>(col);
        // Blank cells take no edits. A cell that does not exist yet is not blank: the model's
        // setter creates it.
        if (const CTreeGridRow::Cell* cell = row->FindCell(c); cell && cell->blank) return false;
        switch (M().GetColumn(c).kind) {
        case TreeGridColumnKind::Check:
            M().SetCheck(row, c, variant.GetBool() ? TRUE : FALSE);
            m_ctrl.PostItemChanged(row, c);
            return true;
        case TreeGridColumnKind::Colour:
            M().SetColour(row, c, static_cast<COLORREF>(variant.GetLong()));
            m_ctrl.PostItemChanged(row, c);
            return true;
        case TreeGridColumnKind::Text:
            return false; // texts are the program's, not edited in place
        }
        return false;
    }
    // Returns true only if an attribute was set. The drop target highlight also arrives this way,
    // since SetDropTargetRow stores it as the background of the row's cells.
    bool GetAttr(const wxDataViewItem& item, unsigned int col, wxDataViewItemAttr& attr) const override {
        const CTreeGridRow* row = RowOf(item);
        if (!row) return false;
        bool any = false;
        if (const CTreeGridRow::Cell* cell = row->FindCell(static_cast<int>(col));
            cell && cell->background != TREEGRID_NO_COLOUR) {
            attr.SetBackgroundColour(ToWx(cell->background));
            any = true;
        }
        if (row->bold) {
            attr.SetBold(true);
            any = true;
        }
        return any;
    }
    // A top row has a null parent, which becomes the null item and so the root.
    wxDataViewItem GetParent(const wxDataViewItem& item) const override {
        const CTreeGridRow* row = RowOf(item);
        return wxDataViewItem(row ? row->GetParent() : nullptr);
    }
    // The root must count as a container, or the view would not ask for the top rows.
    bool IsContainer(const wxDataViewItem& item) const override {
        const CTreeGridRow* row = RowOf(item);
        return !row || row->IsContainer();
    }
    // By default the data view shows only the first column for rows with children; this makes it
    // show the other columns too.
    bool HasContainerColumns(const wxDataViewItem&) const override { return true; }
    // Only a cell marked blank is left undrawn. A missing cell still counts as having a value, so
    // a check column shows an empty box for it.
    bool HasValue(const wxDataViewItem& item, unsigned col) const override {
        const CTreeGridRow* row = RowOf(item);
        const CTreeGridRow::Cell* cell = row ? row->FindCell(static_cast<int>(col)) : nullptr;
        return !(cell && cell->blank);
    }
    // May change the model although it is const: a row that can have children but has none yet
    // gets them here. While Expand runs the creating callback, the model holds back
    // onStructureChanged for added rows, so Reload does not replace this adapter in the middle of
    // the view's query.
    unsigned int GetChildren(const wxDataViewItem& item, wxDataViewItemArray& children) const override {
        CTreeGridRow* row = RowOf(item);
        if (!row) {
            for (int i = 0; i < M().GetTopCount(); ++i)
                children.Add(wxDataViewItem(M().GetTop(i)));
            return children.size();
        }
        // A row whose children are still to be made gets them when the view first asks, which GTK does
        // once the row itself is shown (it must know whether to draw an expander).
        if (row->IsContainer() && row->GetChildCount() == 0) M().Expand(row);
        for (int i = 0; i < row->GetChildCount(); ++i)
            children.Add(wxDataViewItem(row->GetChild(i)));
        return children.size();
    }

private:
    CTreeGridCtrl& m_ctrl;
};

CTreeGridCtrl::CTreeGridCtrl(wxWindow* parent, wxWindowID id, std::unique_ptr<CTreeGridModel> model,
                             long style)
    : wxDataViewCtrl(parent, id, wxDefaultPosition, wxDefaultSize, style),
      m_model(model ? std::move(model) : std::make_unique<CTreeGridModel>()) {
    m_adapter = new Adapter(*this);
    AssociateModel(m_adapter);
    m_adapter->DecRef(); // the control holds it

    // Takes over these two callbacks of the model, replacing any set before. A change of structure
    // rebuilds the whole view, while a changed row is only repainted.
    m_model->onStructureChanged = [this] { Reload(); };
    m_model->onRowChanged = [this](CTreeGridRow* row) { m_adapter->ItemChanged(ItemOf(row)); };

    // Mirrors the view's expansion into the model, which is where Reload reads it from later.
    Bind(wxEVT_DATAVIEW_ITEM_EXPANDED, [this](wxDataViewEvent& e) {
        if (CTreeGridRow* row = RowOf(e.GetItem())) m_model->Expand(row);
    });
    Bind(wxEVT_DATAVIEW_ITEM_COLLAPSED, [this](wxDataViewEvent& e) {
        if (CTreeGridRow* row = RowOf(e.GetItem())) m_model->Collapse(row);
    });
    // Skip lets further handlers see the event too.
    Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, [this](wxDataViewEvent& e) {
        e.Skip();
        TakeViewSelection();
    });
    // The data view detects the drag gesture (GTK keeps the moves of a pressed button to itself);
    // the tracker asks the owner, highlights targets and drops.
    EnableDragSource(wxDF_UNICODETEXT);
    EnableDropTarget(wxDF_UNICODETEXT);
    Bind(wxEVT_DATAVIEW_ITEM_BEGIN_DRAG, [this](wxDataViewEvent& e) {
        m_drag.Cancel(); // a drag that ended elsewhere
        // The test below reads the model's selection, so the view's current one is copied over
        // first.
        TakeViewSelection();
        const bool firstSelected = m_model->GetTopCount() > 0 && m_model->IsSelected(m_model->GetTop(0));
        // The drag is refused if no row is under the pointer, if the first top row is among the
        // selected ones, or if the model's BeginComponentDrag returns a negative number.
        if (!RowOf(e.GetItem()) || !m_drag.StartDrag(firstSelected)) {
            e.Veto();
            return;
        }
        // The text only gives the toolkit something to carry. The drop handler does not read it;
        // it relies on the state of the tracker.
        e.SetDataObject(new wxTextDataObject("rows"));
        e.SetDragFlags(wxDrag_DefaultMove);
        m_releasedTicks = 0;
        m_dragTimer.Start(40);
    });
    // The toolkit reports the row under the pointer only at the drop: follow the pointer meanwhile,
    // and forget a drag whose button went up without a drop.
    m_dragTimer.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (!m_drag.IsDragging()) {
            m_dragTimer.Stop();
            return;
        }
        if (!wxGetMouseState().LeftIsDown()) {
            // The drop event may come shortly after the button goes up and needs a live drag, so
            // the drag is not cancelled at once. The count starts at 0 with each drag, and at the
            // eleventh such tick, after about 440 ms of 40 ms ticks, the drag is given up.
            if (++m_releasedTicks > 10) {
                m_dragTimer.Stop();
                m_drag.Cancel();
            }
            return;
        }
        // Two coordinate systems are in use: the test for being inside the row area takes
        // coordinates of the main window, while RowAtPoint wants those of the whole control.
        const wxPoint pointer = GetMainWindow()->ScreenToClient(wxGetMousePosition());
        if (!GetMainWindow()->GetClientRect().Contains(pointer)) return;
        if (CTreeGridRow* row = RowAtPoint(ScreenToClient(wxGetMousePosition()))) {
            m_drag.OnMouseMove(row, false);
            AutoScroll(row);
        }
    });
    Bind(wxEVT_DATAVIEW_ITEM_DROP_POSSIBLE, [this](wxDataViewEvent& e) {
        // Text dragged from elsewhere has the same data format, so only a drag started by this
        // control's own tracker is let in.
        if (!m_drag.IsDragging()) {
            e.Veto();
            return;
        }
        if (CTreeGridRow* row = RowOf(e.GetItem())) m_drag.OnMouseMove(row, false);
    });
    Bind(wxEVT_DATAVIEW_ITEM_DROP, [this](wxDataViewEvent& e) {
        if (!m_drag.IsDragging()) {
            e.Veto();
            return;
        }
        m_dragTimer.Stop();
        // Takes the row reported at the drop as the final target. Dropping on empty space passes
        // null, which clears the target before OnButtonUp calls DropComponents.
        m_drag.OnMouseMove(RowOf(e.GetItem()), false);
        m_drag.OnButtonUp();
    });
}

// The callbacks capture this control, so they are cleared before its parts are torn down.
CTreeGridCtrl::~CTreeGridCtrl() {
    m_model->onStructureChanged = nullptr;
    m_model->onRowChanged = nullptr;
}

void CTreeGridCtrl::Reload() {
    // A fresh adapter: the data view rebuilds its nodes from the model (it cannot take rows under
    // nodes it has not built yet).
    m_adapter = new Adapter(*this);
    // AssociateModel releases the old adapter and takes its own reference to the new one; the
    // DecRef then gives up the reference that came with new.
    AssociateModel(m_adapter);
    m_adapter->DecRef();
    // The new nodes start out collapsed and unselected. GetAllRows lists parents before their
    // children, so outer rows are opened before inner ones.
    for (CTreeGridRow* row : m_model->GetAllRows())
        if (row->IsExpanded()) Expand(ItemOf(row));
    ShowModelSelection();
}

// Call this after the model's columns are added; the constructor does not do it, and columns added
// later stay unseen until the next call. View column c shows model column c, and each renderer
// must fit the type given by GetColumnType.
void CTreeGridCtrl::BuildColumns() {
    ClearColumns();
    for (int c = 0; c < m_model->GetColumnCount(); ++c) {
        const CTreeGridColumn& column = m_model->GetColumn(c);
        wxDataViewRenderer* renderer = nullptr;
        switch (column.kind) {
        case TreeGridColumnKind::Check:
            renderer = new wxDataViewToggleRenderer("bool", wxDATAVIEW_CELL_ACTIVATABLE);
            break;
        case TreeGridColumnKind::Colour:
            renderer = new ColourRenderer([this](const wxDataViewItem& item, unsigned col) {
                CTreeGridRow* row = RowOf(item);
                const CTreeGridRow::Cell* cell = row ? row->FindCell(static_cast<int>(col)) : nullptr;
                COLORREF colour = cell ? cell->colour : 0;
                const int c = static_cast<int>(col);
                // The dialog is modal and runs inside the cell's activation. CallAfter applies the
                // colour once that event has been handled, so the repaint does not happen in the
                // middle of it. The row must still exist when the deferred call runs.
                if (row && ChooseColour(row, c, colour))
                    CallAfter([this, row, c, colour] {
                        m_model->SetColour(row, c, colour);
                        PostItemChanged(row, c);
                    });
            });
            break;
        case TreeGridColumnKind::Text:
            renderer = c == 0 ? static_cast<wxDataViewRenderer*>(new wxDataViewIconTextRenderer)
                              : new wxDataViewTextRenderer;
            break;
        }
        auto* viewColumn =
            new wxDataViewColumn(ToWxString(column.title), renderer, static_cast<unsigned>(c),
                                 FromDIP(column.width), wxALIGN_LEFT, wxDATAVIEW_COL_RESIZABLE);
        AppendColumn(viewColumn);
        if (c == 0) SetExpanderColumn(viewColumn);
    }
}

// Returns false on cancel and leaves colour untouched. The row and the column play no part in the
// choice here.
bool CTreeGridCtrl::ChooseColour(CTreeGridRow*, int, COLORREF& colour) {
    wxColourData data;
    data.SetColour(ToWx(colour));
    data.SetChooseFull(true);
    wxColourDialog dialog(this, &data);
    if (dialog.ShowModal() != wxID_OK) return false;
    const wxColour chosen = dialog.GetColourData().GetColour();
    colour = RGB(chosen.Red(), chosen.Green(), chosen.Blue());
    return true;
}

// Reports to m_owner, or to the parent window if none is set. The row travels as its index among
// all rows, worked out now, so a handler that runs after rows were added or removed may find
// another row there. The queue takes ownership of the event.
void CTreeGridCtrl::PostItemChanged(CTreeGridRow* row, int col) {
    wxWindow* owner = m_owner ? m_owner : GetParent();
    if (!owner) return;
    auto* event =
        new CGridNotifyEvent(wxEVT_CUSTOMGRID_ITEM_CHANGED, GetId(), m_model->GetRowIndex(row), col, 0);
    event->SetEventObject(this);
    wxQueueEvent(owner->GetEventHandler(), event);
}

void CTreeGridCtrl::ShowModelSelection() {
    wxDataViewItemArray items;
    for (CTreeGridRow* row : m_model->GetSelectedRows())
        items.Add(ItemOf(row));
    SetSelections(items);
}

// The model's selection is emptied first, so rows deselected in the view drop out of it.
void CTreeGridCtrl::TakeViewSelection() {
    wxDataViewItemArray items;
    GetSelections(items);
    m_model->ClearSelection();
    for (const wxDataViewItem& item : items)
        m_model->Select(RowOf(item));
}

// Takes a point in the control's client coordinates and gives null if no row is there.
CTreeGridRow* CTreeGridCtrl::RowAtPoint(const wxPoint& clientPoint) const {
    wxDataViewItem item;
    wxDataViewColumn* column = nullptr;
    HitTest(clientPoint, item, column);
    return RowOf(item);
}

// Called on timer ticks during a drag, it moves the view by at most one row a tick while the
// pointer is near the upper or lower edge. The pointer and the window height are both measured in
// the main window. The row height is raised to at least 1 because the rectangle of a row that is
// not shown can be empty.
void CTreeGridCtrl::AutoScroll(CTreeGridRow* row) {
    const wxRect r = GetItemRect(ItemOf(row));
    const wxPoint pointer = GetMainWindow()->ScreenToClient(wxGetMousePosition());
    const auto all = m_model->GetAllRows();
    const int target =
        CTreeGridDragTracker::AutoScrollRow(m_model->GetRowIndex(row), pointer.y, std::max(1, r.height),
                                            GetMainWindow()->GetClientSize().y, static_cast<int>(all.size()));
    if (target >= 0 && target < static_cast<int>(all.size()))
        EnsureVisible(ItemOf(all[static_cast<size_t>(target)]));
}

// Gives 0 for an invalid item, for an item without data and for data of another class, so a stored
// 0 cannot be told apart from no data.
DWORD_PTR CTreeItemData::Of(const wxTreeCtrl& tree, const wxTreeItemId& item) {
    auto* data = item.IsOk() ? dynamic_cast<CTreeItemData*>(tree.GetItemData(item)) : nullptr;
    return data ? data->GetData() : 0;
}
