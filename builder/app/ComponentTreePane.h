#pragma once
// The docking pane of the component tree: the tree grid over the rows of the active world (columns
// Component, Engine, Show, Housing, Color), selection kept in step with the view, the Delete key,
// and re-parenting by dragging rows onto another row.

#include "core/ComponentTree.h"

#include <wx/panel.h>

#include <memory>

class C3dObject;
class C3dWorld;
class CTreeGridCtrl;
class wxImageList;

class CDynamicPane : public wxPanel, public ITreeGridDragOwner {
public:
    explicit CDynamicPane(wxWindow* parent);
    ~CDynamicPane() override;
    void RebuildComponentTree(C3dWorld* world, int skipSave);
    CTreeGridCtrl* GetGrid() const { return m_grid; }
    // The class icons of the first column, by the rows' icon numbers.
    wxImageList* Icons() const { return m_icons.get(); }
    dravik::CComponentTree& Tree() { return *m_tree; }
    // Names of the rows in tree order, each indented by two blanks per level.
    wxString DescribeRows() const;
    // The selection becomes the object's row (none when it has no row).
    void SelectObjectRow(C3dObject* object);
    void ClearComponentSelection();
    int CountSelectedComponentRows() const;
    // The text of the (first) selected row, empty without one.
    wxString SelectedRowText() const;
    // The Delete key: the top-most selected objects go.
    void DeleteSelectedComponents();

    int BeginComponentDrag() override;
    int SetDropTargetRow(CTreeGridRow* row) override;
    int DropComponents() override;

private:
    void OnCurrentRow();
    CTreeGridCtrl* m_grid = nullptr;
    std::unique_ptr<dravik::CComponentTree> m_tree;
    std::unique_ptr<wxImageList> m_icons;
};

// The one tree pane, or null.
CDynamicPane*& TheComponentTreePane();
