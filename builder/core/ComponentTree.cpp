/*
 * Shows the world's objects as rows of a tree grid and carries the user's edits back to them.
 * Rebuild clears the grid and fills it again from the world; each row keeps a raw pointer to its
 * object in data, and the grid does not own it. Because rows are thrown away, the expanded state
 * is kept in the objects and saved before a clear. Pointers may outlast their objects, so
 * selecting, editing, deleting and dropping first ask the world whether the object is still there.
 */
#include "core/ComponentTree.h"

#include "core/BuilderTexts.h"
#include "core/EditClipboard.h"
#include "core/ModelDocument.h"
#include "core/Reparent.h"

#include "vexel/3dObject.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dWorld.h"

#include <algorithm>

namespace dravik {

int ComponentIcon(const C3dObject* object) {
    static const struct {
        const char* cls;
        int icon;
    } icons[] = {{"C3dObjectClone", 3},         {"C3dObjectTool", 4},         {"C3dObjectCone", 5},
                 {"C3dObjectCube", 7},          {"C3dObjectCylinder", 8},     {"C3dObjectDisk", 9},
                 {"C3dObjectGrid", 10},         {"C3dObjectLathe", 17},       {"C3dObjectLight", 11},
                 {"C3dObjectNURB", 12},         {"C3dObjectPlane", 13},       {"C3dObjectSphere", 15},
                 {"C3dObjectSplineExtrude", 16}, {"C3dObjectSplineLathe", 17}, {"C3dObjectSplinePipe", 18},
                 {"C3dObjectSplineSkin", 19},   {"C3dSplinePath", 20},        {"C3dObjectPart", 21},
                 {"C3dObjectTorus", 22},        {"C3dObjectTriangle", 23},    {"C3dObjectTTF", 24},
                 {"C3dObjectWire", 14},         {"C3dObjectMesh", 25}};
    if (!object) return 0;
    // The first matching row wins, so the order counts if an object answers to more than one name.
    // Null and unlisted classes give icon 0.
    for (const auto& i : icons)
        if (object->IsKindOfName(i.cls)) return i.icon;
    return 0;
}

COLORREF ComponentColour(const C3dObject* object) {
    // The value is truncated and cut to its low byte, then packed with red lowest: (1, 0.5, 0)
    // gives 0x007FFF. Unlike ComponentIcon, this needs a non-null object.
    auto channel = [](float v) { return static_cast<unsigned>(static_cast<int>(v * 255.0f)) & 0xFF; };
    return channel(object->Color.m_fRed) | channel(object->Color.m_fGreen) << 8 |
           channel(object->Color.m_fBlue) << 16;
}

CComponentTree::CComponentTree(CTreeGridModel& model) : m_model(model) {
    // Cells are later reached through the kCol constants, so the order of these calls must agree
    // with them.
    m_model.AddColumn("Component", TreeGridColumnKind::Text, 100);
    m_model.AddColumn("Engine", TreeGridColumnKind::Text, 50);
    m_model.AddColumn("Show", TreeGridColumnKind::Check, 50);
    m_model.AddColumn("Housing", TreeGridColumnKind::Check, 55);
    m_model.AddColumn("Color", TreeGridColumnKind::Colour, 40);
    for (int col : {kColShow, kColHousing, kColColor})
        m_model.GetColumn(col).locked = true;
}

C3dObject* CComponentTree::ObjectOf(const CTreeGridRow* row) {
    // The top row's data points to the world, not to an object. Requiring a parent row keeps that
    // pointer from being cast to the wrong type.
    return row && row->GetParent() ? reinterpret_cast<C3dObject*>(row->data) : nullptr;
}

void CComponentTree::SaveExpandedStates() {
    for (CTreeGridRow* row : m_model.GetAllRows())
        // A row without sub-rows has no state of its own to keep.
        if (C3dObject* o = ObjectOf(row); o && row->IsContainer()) o->TreeExpanded = row->IsExpanded() ? 1 : 0;
}

void CComponentTree::AddObjectRow(CTreeGridRow* parent, C3dObject* object) {
    CString engine;
    if (object->Engine) engine = object->Engine->m_Name;
    CTreeGridRow* row =
        m_model.AddRow(parent, {FirstLine(object->Name), engine}, reinterpret_cast<DWORD_PTR>(object));
    row->icon = ComponentIcon(object);
    row->GetCell(kColShow).check = object->IsObjectEnabled() ? TRUE : FALSE;
    row->GetCell(kColHousing).check = object->GroupObject ? TRUE : FALSE;
    row->GetCell(kColColor).colour = ComponentColour(object);
    // Children are added below the row just made, so the grid mirrors the object hierarchy to any
    // depth.
    for (int i = 0; i < object->Children.GetCount(); ++i)
        AddObjectRow(row, object->Children.GetAt(i));
}

void CComponentTree::Rebuild(C3dWorld* world, bool skipSave) {
    // While DeleteSelected runs, m_suppressed turns rebuilds triggered by its steps into no-ops.
    if (m_suppressed || !world) return;
    // Must come before RemoveAll, since the states are read from the rows. It writes through the
    // row pointers, so a caller whose objects are already gone has to pass skipSave.
    if (!skipSave) SaveExpandedStates();
    m_model.RemoveAll();
    m_world = world;
    CTreeGridRow* top = m_model.AddRow(nullptr, {world->m_Name}, reinterpret_cast<DWORD_PTR>(world));
    top->icon = 1;
    // The world row has no show, housing or colour of its own.
    for (int col : {kColShow, kColHousing, kColColor})
        top->GetCell(col).blank = true;
    for (int i = 0; i < world->m_ObjectArray.GetCount(); ++i) {
        C3dObject* object = world->m_ObjectArray.GetAt(i);
        if (object->IsLight()) continue;
        // Spline paths are left out while the world has an extrude or lathe profile.
        if (object->IsKindOfName("C3dSplinePath") && (world->m_ExtrudeProfile || world->m_LatheProfile)) continue;
        AddObjectRow(top, object);
    }
    m_model.Expand(top);
    // Expansion is set once all rows exist, following each object's saved flag.
    for (CTreeGridRow* row : m_model.GetAllRows())
        if (C3dObject* o = ObjectOf(row)) {
            if (o->TreeExpanded)
                m_model.Expand(row);
            else
                m_model.Collapse(row);
        }
}

void CComponentTree::SelectRow(CTreeGridRow* row) {
    if (!row || !m_world || !WorldRow()) return;
    if (row == WorldRow()) {
        m_world->ClearSelectedObject();
        return;
    }
    C3dObject* object = ObjectOf(row);
    if (!object || !m_world->FindObject(object)) return;
    // ApplyCellChange reads this flag on a colour edit: for a row that was collapsed when selected
    // it is 0, and SetColor4fv is then called with 1.
    object->KeepChildStates = row->IsExpanded() ? 1 : 0;
    m_world->SetSelectedObject(object);
}

void CComponentTree::RefreshChecks() {
    for (CTreeGridRow* row : m_model.GetAllRows())
        if (C3dObject* o = ObjectOf(row)) {
            row->GetCell(kColShow).check = o->IsObjectEnabled() ? TRUE : FALSE;
            row->GetCell(kColHousing).check = o->GroupObject ? TRUE : FALSE;
        }
}

void CComponentTree::ApplyCellChange(C3dObject* object, int column, BOOL check, COLORREF colour) {
    if (!m_world || !object || !m_world->FindObject(object)) return;
    switch (column) {
    case kColShow:
        object->ShowObject(m_world, check ? 1 : 0);
        // Every row is read back, not just the edited one, so other objects changed by the call
        // show their new state too.
        RefreshChecks();
        break;
    case kColHousing:
        object->AddRemoveFromGroop(m_world, check ? 1 : 0);
        RefreshChecks();
        break;
    case kColColor: {
        // The object keeps its transparency.
        C3dColor c;
        c.SetColor4f((colour & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f, ((colour >> 16) & 0xFF) / 255.0f,
                     object->Color.m_fAlpha);
        object->SetColor4fv(&c, object->KeepChildStates == 0 ? 1 : 0);
        break;
    }
    default: break;
    }
}

void CComponentTree::DeleteSelected(CModelDocument& doc) {
    C3dWorld* world = doc.world;
    if (!world || !WorldRow()) return;
    m_suppressed = true;
    SaveExpandedStates();
    std::vector<C3dObject*> selected;
    for (CTreeGridRow* row : m_model.GetSelectedRows())
        if (C3dObject* o = ObjectOf(row); o && std::find(selected.begin(), selected.end(), o) == selected.end())
            selected.push_back(o);
    std::vector<C3dObject*> topmost;
    for (C3dObject* o : selected) {
        // Walks up the parents to find a selected ancestor. With A and its child B both selected,
        // only A is kept, and B is not deleted separately.
        bool below = false;
        for (C3dObject* p = o->Parent; p && !below; p = p->Parent)
            below = std::find(selected.begin(), selected.end(), p) != selected.end();
        if (!below) topmost.push_back(o);
    }
    m_model.RemoveAll(); // no row keeps a pointer to an object that goes
    for (C3dObject* o : topmost)
        if (world->FindObject(o)) doc.DeleteObject(o);
    EditClipboard().ConfirmObjectDeletion = 1;
    doc.MarkModified();
    // Has to be cleared first, or the Rebuild below would return at once and leave the tree empty.
    // That call skips saving because the states were stored before the rows were removed.
    m_suppressed = false;
    Rebuild(world, true);
}

int CComponentTree::BeginDrag() {
    m_model.SetDropTargetRow(nullptr);
    m_dragSet.clear();
    // The world cannot be dragged: if its row is among the selected ones, the selection shrinks to
    // it and -1 refuses the drag.
    if (WorldRow() && m_model.IsSelected(WorldRow())) {
        m_model.ClearSelection();
        m_model.Select(WorldRow(), false);
        return -1;
    }
    for (CTreeGridRow* row : m_model.GetSelectedRows())
        m_model.SelectWithSubRows(row);
    // Taking just the topmost rows moves each subtree once, through its root.
    for (CTreeGridRow* row : m_model.GetSelectedTopmost())
        if (C3dObject* o = ObjectOf(row); o && std::find(m_dragSet.begin(), m_dragSet.end(), o) == m_dragSet.end())
            m_dragSet.push_back(o);
    return 1;
}

int CComponentTree::Drop() {
    CTreeGridRow* target = m_model.GetDropTargetRow();
    if (!target || !m_world) return 0;
    m_model.SetDropTargetRow(nullptr);
    // A null parent means the object was dropped on the world row and goes to the top level.
    C3dObject* parent = target == WorldRow() ? nullptr : ObjectOf(target);
    m_model.ClearSelection();
    C3dWorld* world = m_world;
    const std::vector<C3dObject*> dragged = m_dragSet;
    m_dragSet.clear();
    for (C3dObject* o : dragged) {
        // Skips objects that no longer exist, and a drop of an object into its own subtree, such
        // as A onto its child B, which would make the hierarchy a loop.
        if (!world->FindObject(o) || (parent && IsInSubtree(o, parent))) continue;
        ReparentKeepingWorldPosition(o, parent);
    }
    Rebuild(world, false);
    return 1;
}

} // namespace dravik
