/*
 * Shows the objects of the active world as rows of a tree grid and turns what the user does to the
 * rows into changes of the world. The grid supplies the row model, the component tree fills and
 * edits that model, and the pane joins the two: it changes the model or tree first and then has
 * the grid reload or show the selection. Cell changes, selection changes and the end of a drop are
 * put off with CallAfter, so that the grid finishes its own event before rows change under it.
 * Rows are tied to objects by address, so they mean something only as long as those objects exist.
 */
#include "ComponentTreePane.h"

#include "ModelAccess.h"
#include "MyglDoc.h"

#include "ui/TreeGridCtrl.h"
#include "vexel/3dObject.h"
#include "vexel/3dWorld.h"

#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/sizer.h>

using namespace dravik;

// Returns a reference to one shared pointer, so callers can assign it as well as read it. It
// stands for the shown pane: the main frame sets it to null while the pane is hidden, although the
// window lives on, and sets it again when the pane is shown.
CDynamicPane*& TheComponentTreePane() {
    static CDynamicPane* pane = nullptr;
    return pane;
}

namespace {

// Icon numbers run from 0 to 25, so an icon numbered past 25 needs a higher kIconCount as well as
// a case in DrawComponentIcon.
constexpr int kIconWidth = 16, kIconHeight = 15, kIconCount = 26;

// One class icon, drawn on the magenta mask colour.
void DrawComponentIcon(wxDC& dc, int icon) {
    const wxColour edge(40, 40, 40), fill(120, 160, 220), warm(230, 150, 40);
    // Pen and brush stay set until replaced: a case starts with the dark edge and the blue fill
    // and changes only what differs. Nothing may be drawn in the pure magenta of the mask, because
    // it would turn transparent. Numbers without a case, such as 0, 2 and 6, get the grey box of
    // the default.
    dc.SetPen(wxPen(edge));
    dc.SetBrush(wxBrush(fill));
    switch (icon) {
    case 1: // world
        dc.SetBrush(wxBrush(wxColour(60, 120, 220)));
        dc.DrawCircle(8, 7, 6);
        dc.DrawLine(2, 7, 14, 7);
        dc.DrawEllipse(5, 1, 6, 13);
        break;
    case 3: // clone
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(1, 1, 9, 8);
        // The blue sheet comes after the white one because they overlap between (6,6) and (9,8),
        // and the later one has to lie on top.
        dc.SetBrush(wxBrush(fill));
        dc.DrawRectangle(6, 6, 9, 8);
        break;
    case 4: { // tool
        dc.SetBrush(wxBrush(wxColour(170, 170, 170)));
        dc.DrawRectangle(5, 0, 6, 7);
        const wxPoint tip[] = {{5, 7}, {11, 7}, {8, 14}};
        dc.DrawPolygon(3, tip);
        break;
    }
    case 5: { // cone
        const wxPoint p[] = {{8, 1}, {14, 12}, {2, 12}};
        dc.DrawPolygon(3, p);
        dc.DrawEllipse(2, 10, 13, 4);
        break;
    }
    case 7: { // cube
        const wxPoint top[] = {{2, 4}, {6, 1}, {14, 1}, {10, 4}};
        const wxPoint side[] = {{10, 4}, {14, 1}, {14, 10}, {10, 13}};
        dc.DrawRectangle(2, 4, 9, 10);
        dc.SetBrush(wxBrush(wxColour(170, 200, 240)));
        dc.DrawPolygon(4, top);
        dc.SetBrush(wxBrush(wxColour(80, 120, 190)));
        dc.DrawPolygon(4, side);
        break;
    }
    case 8: // cylinder
        dc.DrawRectangle(3, 3, 11, 9);
        dc.DrawEllipse(3, 10, 11, 4);
        dc.SetBrush(wxBrush(wxColour(170, 200, 240)));
        // The lighter lid is drawn last so that it covers the top edge of the body.
        dc.DrawEllipse(3, 1, 11, 4);
        break;
    case 9: // disk
        dc.DrawEllipse(1, 4, 15, 7);
        break;
    case 10: // grid
        // i takes 1, 5, 9 and 13 and serves as x and then as y, which gives four upright and four
        // level lines.
        for (int i = 1; i < 16; i += 4) {
            dc.DrawLine(i, 1, i, 14);
            dc.DrawLine(1, i, 15, i);
        }
        break;
    case 11: // light
        dc.SetBrush(wxBrush(wxColour(250, 220, 60)));
        dc.DrawCircle(8, 7, 4);
        dc.DrawLine(8, 0, 8, 2);
        dc.DrawLine(8, 12, 8, 15);
        dc.DrawLine(1, 7, 3, 7);
        dc.DrawLine(13, 7, 16, 7);
        break;
    case 12: { // NURB surface
        const wxPoint p[] = {{1, 12}, {4, 3}, {9, 10}, {15, 2}};
        dc.DrawSpline(4, p);
        dc.DrawLine(1, 13, 15, 13);
        break;
    }
    case 13: { // plane
        const wxPoint p[] = {{1, 12}, {5, 3}, {15, 3}, {11, 12}};
        dc.DrawPolygon(4, p);
        break;
    }
    case 14: { // wire
        const wxPoint p[] = {{1, 12}, {5, 3}, {8, 12}, {11, 3}, {15, 12}};
        dc.SetPen(wxPen(wxColour(200, 60, 40), 2));
        dc.DrawLines(5, p);
        break;
    }
    case 15: // sphere
        dc.DrawCircle(8, 7, 6);
        dc.SetBrush(*wxWHITE_BRUSH);
        // Without a pen the white highlight gets no dark rim.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawCircle(6, 5, 2);
        break;
    case 16: // extrusion
        dc.DrawRectangle(1, 6, 9, 8);
        dc.DrawLine(10, 6, 15, 1);
        dc.DrawLine(12, 1, 15, 1);
        dc.DrawLine(15, 1, 15, 4);
        break;
    case 17: { // lathe
        const wxPoint p[] = {{3, 1}, {12, 1}, {10, 5}, {13, 9}, {11, 14}, {4, 14}, {2, 9}, {5, 5}};
        dc.DrawPolygon(8, p);
        break;
    }
    case 18: // pipe
        dc.SetPen(wxPen(fill, 4));
        dc.DrawArc(2, 13, 14, 1, 14, 13);
        break;
    case 19: { // skin
        const wxPoint a[] = {{1, 4}, {5, 1}, {10, 6}, {15, 3}};
        const wxPoint b[] = {{1, 12}, {5, 9}, {10, 14}, {15, 11}};
        dc.DrawSpline(4, a);
        dc.DrawSpline(4, b);
        dc.DrawLine(1, 4, 1, 12);
        dc.DrawLine(15, 3, 15, 11);
        break;
    }
    case 20: { // path
        const wxPoint p[] = {{1, 13}, {5, 4}, {10, 10}, {15, 2}};
        dc.DrawLines(4, p);
        dc.SetBrush(*wxBLACK_BRUSH);
        // A 3 by 3 square is centred on each point of the path: for (5,4) it covers x 4 to 6 and y
        // 3 to 5.
        for (const wxPoint& q : p)
            dc.DrawRectangle(q.x - 1, q.y - 1, 3, 3);
        break;
    }
    case 21: // part
        dc.SetBrush(wxBrush(warm));
        dc.DrawRectangle(2, 5, 12, 8);
        dc.DrawLine(2, 5, 5, 2);
        dc.DrawLine(5, 2, 15, 2);
        dc.DrawLine(15, 2, 14, 5);
        break;
    case 22: // torus
        dc.SetPen(wxPen(fill, 3));
        // The clear brush leaves the mask colour inside the ring, so the hole of the torus becomes
        // transparent.
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawEllipse(2, 3, 13, 9);
        break;
    case 23: { // triangle
        const wxPoint p[] = {{2, 13}, {8, 2}, {14, 13}};
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawPolygon(3, p);
        break;
    }
    case 24: // text
        dc.SetBrush(wxBrush(edge));
        dc.DrawRectangle(2, 1, 12, 3);
        dc.DrawRectangle(6, 1, 4, 13);
        break;
    case 25: { // mesh
        const wxPoint p[] = {{1, 13}, {8, 1}, {15, 13}};
        dc.DrawPolygon(3, p);
        dc.DrawLine(4, 7, 12, 7);
        dc.DrawLine(4, 7, 8, 13);
        dc.DrawLine(12, 7, 8, 13);
        break;
    }
    default: // any other object
        dc.SetBrush(wxBrush(wxColour(200, 200, 200)));
        dc.DrawRectangle(3, 3, 10, 9);
        break;
    }
}

std::unique_ptr<wxImageList> MakeComponentIcons() {
    auto icons = std::make_unique<wxImageList>(kIconWidth, kIconHeight, true, kIconCount);
    const wxColour mask(0xFF, 0x00, 0xFF);
    for (int i = 0; i < kIconCount; ++i) {
        wxBitmap bitmap(kIconWidth, kIconHeight, 24);
        {
            // The inner block ends the memory DC before the bitmap is added, since a bitmap still
            // selected into a DC must not be used elsewhere.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(mask));
            dc.Clear();
            DrawComponentIcon(dc, i);
        }
        icons->Add(bitmap, mask);
    }
    return icons;
}

} // namespace

CDynamicPane::CDynamicPane(wxWindow* parent) : wxPanel(parent, 1) {
    m_grid = new CTreeGridCtrl(this, 2405);
    m_icons = MakeComponentIcons();
    // The grid gets a plain pointer while the pane keeps ownership of the icons, which is why the
    // destructor has to take the list away again.
    m_grid->SetImageList(m_icons.get());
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
        // The values are copied now because the row and its cell may be gone when the delayed call
        // runs. A missing cell counts as unchecked with colour 0.
        const BOOL check = cell ? cell->check : FALSE;
        const COLORREF colour = cell ? cell->colour : 0;
        CallAfter([this, object, col, check, colour] {
            m_tree->ApplyCellChange(object, col, check, colour);
            if (CMyglDoc* doc = GetActiveModelDocument()) doc->RedrawViews();
        });
    };
    m_grid->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, [this](wxDataViewEvent& e) {
        // Skip lets the grid's own handling go on; the selection is read only later, in
        // OnCurrentRow.
        e.Skip();
        CallAfter([this] { OnCurrentRow(); });
    });
    m_grid->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, [this](wxDataViewEvent& e) {
        CTreeGridRow* row = CTreeGridCtrl::RowOf(e.GetItem());
        CMyglDoc* doc = GetActiveModelDocument();
        if (!row || !doc || !doc->GetWorld()) return;
        if (C3dObject* object = CComponentTree::ObjectOf(row)) {
            doc->GetWorld()->SetSelectedObject(object);
            // The document is marked as modified only when ShowObjectProperties returns a nonzero
            // result, so merely looking at the properties need not lead to a save question.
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
    // Members are destroyed before the base class deletes the child windows, so the grid outlives
    // m_icons and must let go of the list first.
    m_grid->SetImageList(nullptr);
    if (TheComponentTreePane() == this) TheComponentTreePane() = nullptr;
}

void CDynamicPane::RebuildComponentTree(C3dWorld* world, int skipSave) {
    // A null world is the way to empty the tree: the rows go and the component tree is not asked
    // to rebuild.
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
    // With several rows selected only the first is passed on. With none, the world's own selection
    // stays as it is.
    if (!selected.empty()) row = selected.front();
    if (!row) return;
    m_tree->SelectRow(row);
    if (CMyglDoc* doc = GetActiveModelDocument()) doc->RedrawViews();
}

void CDynamicPane::DeleteSelectedComponents() {
    CMyglDoc* doc = GetActiveModelDocument();
    if (!doc || !doc->GetWorld()) return;
    // The selection is taken from the control first, because DeleteSelected is given only the
    // document and finds the rows to delete by itself.
    m_grid->TakeViewSelection();
    m_tree->DeleteSelected(*doc);
    m_grid->Reload();
    doc->RedrawViews();
}

namespace {
void Describe(const CTreeGridRow* row, wxString& out) {
    // A row at depth 2 is indented by four blanks. A row without a first cell still gives a line,
    // with empty text.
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
    // The object's address is the search key. A null object and an object without a row both end
    // with nothing selected, as the selection was cleared above.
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
    // The control is brought in line after BeginDrag, so that any change the tree made to the
    // selected rows becomes visible.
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
