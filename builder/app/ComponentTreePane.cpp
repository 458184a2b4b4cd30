#include "ComponentTreePane.h"

#include "ModelAccess.h"
#include "MyglDoc.h"

#include "ui/TreeGridCtrl.h"
#include "vexel/3dObject.h"
#include "vexel/3dWorld.h"

#include <wx/imaglist.h>
#include <wx/sizer.h>

using namespace dravik;

CDynamicPane*& TheComponentTreePane() {
    static CDynamicPane* pane = nullptr;
    return pane;
}

CDynamicPane::CDynamicPane(wxWindow* parent) : wxPanel(parent, 1) {
    m_grid = new CTreeGridCtrl(this, 2405);
    m_tree = std::make_unique<CComponentTree>(m_grid->Model());
    m_grid->BuildColumns();
    m_grid->SetOwner(this);
    m_grid->SetDragOwner(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_grid, 1, wxEXPAND);
    SetSizer(sizer);
    TheComponentTreePane() = this;

    // A changed cell is applied once the grid has finished with the click, to the object of the
    // row (looked up again then), never to whatever row holds that number by then.
    m_grid->Model().onItemChanged = [this](CTreeGridRow* row, int col) {
        C3dObject* object = CComponentTree::ObjectOf(row);
        if (!object) return;
        const CTreeGridRow::Cell* cell = row->FindCell(col);
        const BOOL check = cell ? cell->check : FALSE;
        const COLORREF colour = cell ? cell->colour : 0;
        CallAfter([this, object, col, check, colour] {
            m_tree->ApplyCellChange(object, col, check, colour);
            if (CMyglDoc* doc = GetActiveModelDocument()) doc->RedrawViews();
        });
    };
    m_grid->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, [this](wxDataViewEvent& e) {
        e.Skip();
        CallAfter([this] { OnCurrentRow(); });
    });
    m_grid->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, [this](wxDataViewEvent& e) {
        CTreeGridRow* row = CTreeGridCtrl::RowOf(e.GetItem());
        CMyglDoc* doc = GetActiveModelDocument();
        if (!row || !doc || !doc->GetWorld()) return;
        if (C3dObject* object = CComponentTree::ObjectOf(row)) {
            doc->GetWorld()->SetSelectedObject(object);
            if (doc->ShowObjectProperties(nullptr)) doc->MarkModified();
        } else {
            doc->GetWorld()->ClearSelectedObject();
        }
        doc->RedrawViews();
    });
    m_grid->Bind(wxEVT_KEY_UP, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_DELETE) DeleteSelectedComponents();
        e.Skip();
    });
}

CDynamicPane::~CDynamicPane() {
    if (TheComponentTreePane() == this) TheComponentTreePane() = nullptr;
}

void CDynamicPane::RebuildComponentTree(C3dWorld* world, int skipSave) {
    if (!world) {
        m_grid->Model().RemoveAll();
        m_grid->Reload();
        return;
    }
    m_tree->Rebuild(world, skipSave != 0);
    m_grid->Reload();
}

void CDynamicPane::OnCurrentRow() {
    CTreeGridRow* row = nullptr;
    const auto selected = m_grid->Model().GetSelectedRows();
    if (!selected.empty()) row = selected.front();
    if (!row) return;
    m_tree->SelectRow(row);
    if (CMyglDoc* doc = GetActiveModelDocument()) doc->RedrawViews();
}

void CDynamicPane::DeleteSelectedComponents() {
    CMyglDoc* doc = GetActiveModelDocument();
    if (!doc || !doc->GetWorld()) return;
    m_grid->TakeViewSelection();
    m_tree->DeleteSelected(*doc);
    m_grid->Reload();
    doc->RedrawViews();
}

namespace {
void Describe(const CTreeGridRow* row, wxString& out) {
    out += wxString(' ', 2 * row->GetDepth()) + wxString::FromUTF8(row->FindCell(0) ? row->FindCell(0)->text.GetString() : "") +
           "\n";
    for (int i = 0; i < row->GetChildCount(); ++i)
        Describe(row->GetChild(i), out);
}
} // namespace

wxString CDynamicPane::DescribeRows() const {
    wxString out;
    for (int i = 0; i < m_grid->Model().GetTopCount(); ++i)
        Describe(m_grid->Model().GetTop(i), out);
    return out;
}

void CDynamicPane::SelectObjectRow(C3dObject* object) {
    CTreeGridModel& model = m_grid->Model();
    model.ClearSelection();
    if (CTreeGridRow* row = object ? model.FindRowByData(reinterpret_cast<DWORD_PTR>(object)) : nullptr) {
        model.Select(row, false);
        m_grid->ShowModelSelection();
        m_grid->EnsureVisible(m_grid->ItemOf(row));
    } else {
        m_grid->ShowModelSelection();
    }
}

void CDynamicPane::ClearComponentSelection() {
    m_grid->Model().ClearSelection();
    m_grid->ShowModelSelection();
}

int CDynamicPane::CountSelectedComponentRows() const {
    return static_cast<int>(m_grid->Model().GetSelectedRows().size());
}

wxString CDynamicPane::SelectedRowText() const {
    const auto rows = m_grid->Model().GetSelectedRows();
    return rows.empty() || !rows.front()->FindCell(0) ? wxString()
                                                       : wxString::FromUTF8(rows.front()->FindCell(0)->text.GetString());
}

int CDynamicPane::BeginComponentDrag() {
    const int result = m_tree->BeginDrag();
    m_grid->ShowModelSelection();
    return result;
}

int CDynamicPane::SetDropTargetRow(CTreeGridRow* row) {
    m_tree->SetDropTarget(row);
    return 1;
}

int CDynamicPane::DropComponents() {
    // The rows go with the rebuild: the drop finishes once the grid is done with the gesture.
    const int result = m_tree->Drop();
    CallAfter([this] {
        m_grid->Reload();
        if (CMyglDoc* doc = GetActiveModelDocument()) doc->RedrawViews();
    });
    return result;
}
