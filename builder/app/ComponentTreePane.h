#pragma once
// The docking pane of the component tree. It lists the world's objects by name until the full tree
// (columns, selection, drag and drop) takes its place.

#include <wx/panel.h>

class C3dObject;
class C3dWorld;
class wxTreeCtrl;

class CDynamicPane : public wxPanel {
public:
    explicit CDynamicPane(wxWindow* parent);
    ~CDynamicPane() override;
    void RebuildComponentTree(C3dWorld* world, int flags);
    wxTreeCtrl* GetTree() const { return m_tree; }
    // Names of the rows in tree order, each indented by two blanks per level.
    wxString DescribeRows() const;
    // The selection becomes the object's row (none when it has no row).
    void SelectObjectRow(C3dObject* object);
    // The text of the selected row, empty without one.
    wxString SelectedRowText() const;

private:
    wxTreeCtrl* m_tree = nullptr;
};

// The one tree pane, or null.
CDynamicPane*& TheComponentTreePane();
