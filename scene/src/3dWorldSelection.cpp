// Selection and assembly state of a world: the selected object, the picking restriction, the picks of
// the assembly tool, the measuring overlays, tree queries and the conversion of old assembly data.
#include "vexel/3dObject.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"

namespace {
// Keeps track of what is picked in a world: one selected object, the picks of the assembly tool
// and the point and line overlays. Clearing the assembly state walks m_ObjectArray and recurses
// through Children, so highlights are dropped at every depth before the pick slots go back to
// their empty values. The tree queries search downwards by class name or climb the Parent links,
// and the last two methods strip old attachments from child objects.
void ResetHighlight(C3dObject* object) {
    // The old face index must be handed over before the next line overwrites it. With no face
    // highlighted, the -1 goes in as the largest unsigned value.
    object->ResetFaceHighlight(static_cast<unsigned int>(object->HighlightedFace));
    object->HighlightedFace = -1;
    object->PointHighlight = 0;
    object->ClearSelectedHighLighted();
}

// Depth first, with the object itself tested before its children, so the first match in child
// order wins and null means nothing matched.
C3dObject* FindKind(C3dObject* object, const char* className) {
    if (!object) return nullptr;
    if (object->IsKindOfName(className)) return object;
    for (int i = 0; i < object->Children.GetCount(); ++i)
        if (C3dObject* found = FindKind(object->Children.GetAt(i), className)) return found;
    return nullptr;
}
} // namespace

void C3dWorld::ClearSelectedObject() {
    if (!m_SelectedObject) return;
    m_SelectedObject->Selected = 0;
    m_SelectedObject = nullptr;
}

// Clearing first keeps the Selected flag on one object at a time. Null simply deselects.
void C3dWorld::SetSelectedObject(C3dObject* object) {
    ClearSelectedObject();
    if (!object) return;
    object->Selected = 1;
    m_SelectedObject = object;
}

// The object passed in keeps its own highlight; ClearAssemblySelection therefore resets each root
// itself before calling this.
void C3dWorld::ClearAssemblyChildren(C3dObject* object) {
    if (!object) return;
    for (int i = 0; i < object->Children.GetCount(); ++i) {
        C3dObject* child = object->Children.GetAt(i);
        ResetHighlight(child);
        ClearAssemblyChildren(child);
    }
}

void C3dWorld::ClearAssemblySelection() {
    for (int i = 0; i < m_ObjectArray.GetCount(); ++i) {
        C3dObject* object = m_ObjectArray.GetAt(i);
        if (!object) continue;
        ResetHighlight(object);
        ClearAssemblyChildren(object);
    }
    m_AssemChild = m_AssemParent = nullptr;
    m_AssemChildFace = m_AssemParentFace = -1;
    for (int i = 0; i < 3; ++i) {
        m_AssemChildFaceGroup[i] = m_AssemParentFaceGroup[i] = -1;
        m_AssemChildFaceVertex[i] = m_AssemParentFaceVertex[i] = -1;
        // Index 2 gets 1 and the others 0, so a cleared vector is (0, 0, 1) rather than a zero
        // vector without direction.
        m_AssemChildFaceVector[i] = m_AssemParentFaceVector[i] = i == 2 ? 1 : 0;
        m_AssemParentFaceName[i].Empty();
        m_AssemChildFaceName[i].Empty();
        for (int j = 0; j < 3; ++j)
            m_AssemChildPoints[i][j] = m_AssemParentPoints[i][j] = 0;
        for (int j = 0; j < 4; ++j) {
            m_AssemChildPointGroup[i][j] = m_AssemParentPointGroup[i][j] = -1;
            m_AssemChildPointVertex[i][j] = m_AssemParentPointVertex[i][j] = -1;
            m_AssemParentPointName[i][j].Empty();
            m_AssemChildPointName[i][j].Empty();
        }
    }
    for (SubPickSlot& slot : m_DirectionPicks) slot = SubPickSlot{};
    for (SubPickSlot& slot : m_CenterPicks) slot = SubPickSlot{};
    m_DirectionFacePick = SubPickSlot{};
}

void C3dWorld::ClearCalcHighLight() {
    for (int i = 0; i < 6; ++i) {
        m_CalcPointShown[i] = 0;
        m_CalcPoints[i].SetOrigin(0, 0, 0);
    }
}

void C3dWorld::ClearHighLightLine() {
    for (C3dPoint& p : m_HighLightLine)
        p.SetOrigin(0, 0, 0);
    m_HighLightLineShown = 0;
}

// Also true when the part sits somewhere below the object, not just when the object is one.
bool C3dWorld::IsPartRoot(C3dObject* object) {
    return FindKind(object, "C3dObjectPart") != nullptr;
}

C3dObject* C3dWorld::GetPartObject(C3dObject* object) {
    return FindKind(object, "C3dObjectPart");
}

C3dObject* C3dWorld::GetToolObject(C3dObject* object) {
    return FindKind(object, "C3dObjectTool");
}

C3dObject* C3dWorld::GetFirstAncestor(C3dObject* object) {
    if (!object) return nullptr;
    while (object->Parent)
        object = object->Parent;
    return object;
}

void C3dWorld::RemoveOldAssemChildren(C3dObject* object) {
    if (!object) return;
    for (int i = 0; i < object->Children.GetCount(); ++i) {
        C3dObject* child = object->Children.GetAt(i);
        // Both marks must be present for the attachment to be dropped. The roots in m_ObjectArray
        // are not tested, since the walk starts at their children.
        if (child->AttachmentPoint && child->AttachSolver) {
            child->AttachmentPoint = 0;
            delete child->AttachSolver;
            child->AttachSolver = nullptr;
        }
        RemoveOldAssemChildren(child);
    }
}

void C3dWorld::RemoveOldAssem() {
    for (int i = 0; i < m_ObjectArray.GetCount(); ++i)
        RemoveOldAssemChildren(m_ObjectArray.GetAt(i));
}
