#include "ComponentTreePane.h"

#include "vexel/3dObject.h"
#include "vexel/3dWorld.h"

#include <wx/sizer.h>
#include <wx/treectrl.h>

CDynamicPane*& TheComponentTreePane() {
    static CDynamicPane* pane = nullptr;
    return pane;
}

CDynamicPane::CDynamicPane(wxWindow* parent) : wxPanel(parent, 1) {
    m_tree = new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT | wxTR_SINGLE);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_tree, 1, wxEXPAND);
    SetSizer(sizer);
    TheComponentTreePane() = this;
}

CDynamicPane::~CDynamicPane() {
    if (TheComponentTreePane() == this) TheComponentTreePane() = nullptr;
}

namespace {
// The object of a row.
struct RowObject : wxTreeItemData {
    explicit RowObject(C3dObject* o) : object(o) {}
    C3dObject* object;
};
wxTreeItemId FindRow(const wxTreeCtrl* tree, const wxTreeItemId& item, C3dObject* object) {
    if (auto* data = dynamic_cast<RowObject*>(tree->GetItemData(item)); data && data->object == object) return item;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
         child = tree->GetNextChild(item, cookie))
        if (wxTreeItemId found = FindRow(tree, child, object); found.IsOk()) return found;
    return wxTreeItemId();
}
void AddRows(wxTreeCtrl* tree, const wxTreeItemId& parent, C3dObject* object) {
    const wxTreeItemId item =
        tree->AppendItem(parent, wxString::FromUTF8(object->Name.GetString()), -1, -1, new RowObject(object));
    for (int i = 0; i < object->Children.GetCount(); ++i)
        AddRows(tree, item, object->Children.GetAt(i));
}
void Describe(const wxTreeCtrl* tree, const wxTreeItemId& item, int depth, wxString& out) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
         child = tree->GetNextChild(item, cookie)) {
        out += wxString(' ', 2 * depth) + tree->GetItemText(child) + "\n";
        Describe(tree, child, depth + 1, out);
    }
}
} // namespace

void CDynamicPane::RebuildComponentTree(C3dWorld* world, int) {
    m_tree->DeleteAllItems();
    const wxTreeItemId root = m_tree->AddRoot("root");
    if (!world) return;
    const wxTreeItemId top = m_tree->AppendItem(root, wxString::FromUTF8(world->m_Name.GetString()));
    for (int i = 0; i < world->m_ObjectArray.GetCount(); ++i)
        AddRows(m_tree, top, world->m_ObjectArray.GetAt(i));
    m_tree->ExpandAll();
}

wxString CDynamicPane::DescribeRows() const {
    wxString out;
    if (m_tree->GetRootItem().IsOk()) Describe(m_tree, m_tree->GetRootItem(), 0, out);
    return out;
}

void CDynamicPane::SelectObjectRow(C3dObject* object) {
    m_tree->UnselectAll();
    if (!object || !m_tree->GetRootItem().IsOk()) return;
    const wxTreeItemId row = FindRow(m_tree, m_tree->GetRootItem(), object);
    if (row.IsOk()) {
        m_tree->SelectItem(row);
        m_tree->EnsureVisible(row);
    }
}

wxString CDynamicPane::SelectedRowText() const {
    const wxTreeItemId row = m_tree->GetSelection();
    return row.IsOk() ? m_tree->GetItemText(row) : wxString();
}
