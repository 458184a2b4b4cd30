#pragma once
// The rows of the component tree pane without its window: the world row and one row per object with
// the columns Component, Engine, Show, Housing and Color; expanded states kept in the objects across
// rebuilds; Show, Housing and Color reaching the descendants of a row that was collapsed when
// selected; the Delete key; dragging rows onto another row.

#include "ui/TreeGridModel.h"

class C3dObject;
class C3dWorld;

namespace dravik {

class CModelDocument;

enum ComponentColumn { kColComponent = 0, kColEngine, kColShow, kColHousing, kColColor };

// The class icon of an object (0 for classes without one); the world's is 1.
int ComponentIcon(const C3dObject* object);
// The object's colour as a grid colour value (alpha not shown).
COLORREF ComponentColour(const C3dObject* object);

class CComponentTree {
public:
    // The rows live in the model (the pane's grid owns it); its columns are added here.
    explicit CComponentTree(CTreeGridModel& model);
    CTreeGridModel& Model() { return m_model; }
    CTreeGridRow* WorldRow() const { return m_model.GetTopCount() ? m_model.GetTop(0) : nullptr; }
    static C3dObject* ObjectOf(const CTreeGridRow* row);

    // Rebuilds from the world; with skipSave false the rows' expanded states go into the objects
    // first. Top-level lights are left out, and top-level paths while a profile page is open.
    void Rebuild(C3dWorld* world, bool skipSave);
    void SaveExpandedStates();
    bool IsRebuildSuppressed() const { return m_suppressed; }

    // The row became the current row: the world's selection follows.
    void SelectRow(CTreeGridRow* row);
    // A cell the user changed on the object's row, looked up again in the world first.
    void ApplyCellChange(C3dObject* object, int column, BOOL check, COLORREF colour);
    // Deletes the top-most selected objects through the document, each looked up again before it
    // goes (an earlier deletion may have taken it along). Rebuilds afterwards.
    void DeleteSelected(CModelDocument& doc);

    // Drag and drop: -1 refuses a drag holding the world row.
    int BeginDrag();
    void SetDropTarget(CTreeGridRow* row) { m_model.SetDropTargetRow(row); }
    // Re-parents the dragged objects under the drop row (top level for the world row), each keeping
    // its world placement; an object dropped onto itself or its subtree is skipped. 0 without target.
    int Drop();
    const std::vector<C3dObject*>& DragSet() const { return m_dragSet; }

private:
    void AddObjectRow(CTreeGridRow* parent, C3dObject* object);
    void RefreshChecks();

    CTreeGridModel& m_model;
    C3dWorld* m_world = nullptr;
    bool m_suppressed = false;
    std::vector<C3dObject*> m_dragSet;
};

} // namespace dravik
