/*
 * Connects mouse picks in the view to the tools whose picking flag is set in the document.
 * Hovering highlights the candidate and makes it the world's selection. On a click, PressRequest
 * supplies the wishes, PressPick finds face and object, and DeliverToTools hands the selected
 * object to each flagged tool. The steps share state through the world: selection, hover face,
 * face lock and pick hints. The tool orders differ between the steps, and each order decides which
 * tool wins there.
 */
#include "core/PickRouting.h"

#include "core/ModelDocument.h"

#include "vexel/3dObject.h"
#include "vexel/3dPoint.h"
#include "vexel/3dWorld.h"

namespace dravik {

// The extern declaration in the header gives this array external linkage; a const at namespace
// scope would otherwise be local to this file.
const PickTool kHoverOrder[6] = {PickTool::Chain,    PickTool::Turret, PickTool::Copy,
                                 PickTool::Assembly, PickTool::Motion, PickTool::Measure};

int PickFlagOf(const CModelDocument& doc, PickTool tool) {
    switch (tool) {
    case PickTool::Chain: return doc.ChainPicking;
    case PickTool::Turret: return doc.TurretPicking;
    case PickTool::Copy: return doc.CopyPicking;
    case PickTool::Assembly: return doc.AssemblyPicking;
    case PickTool::Motion: return doc.MotionPicking;
    case PickTool::Measure: return doc.MeasurePicking;
    }
    return 0;
}

bool CPickRouter::Accepts(PickTool tool, PickTargetProtocol* target, C3dObject* object) {
    if (!target) return false;
    // On tabs 0 to 5 except 3, object types 4 and 5 are refused before the target is asked. With
    // tab -1, a tab above 5 or a null object, the target's own filter decides alone.
    if (tool == PickTool::Assembly && object) {
        const int tab = target->ShownTab();
        if (tab >= 0 && tab <= 5 && tab != 3 && (object->ObjectType == 4 || object->ObjectType == 5))
            return false;
    }
    return target->CanPickObject(object) != 0;
}

void CPickRouter::HoverPickForTool(PickTool tool, int x, int y) {
    C3dWorld* world = m_doc.world;
    PickTargetProtocol* target = m_targets.TargetFor(tool);
    if (!world || !target) return;
    PickRequest want;
    target->GetPickRequest(want);
    // Every return before this point happens without the context, so Release is owed only once
    // MakeCurrent has succeeded.
    if (!m_scene.MakeCurrent()) return;
    int face = -1;
    C3dObject* object = m_scene.PickAt(x, y, 0, nullptr, &face, true);
    // A refused object counts as a miss and clears the selection below.
    if (object && !Accepts(tool, target, object)) object = nullptr;
    if (!object) {
        world->ClearSelectedObject();
    } else {
        // The old selection loses its highlights before the new object gets its own, since both
        // may be the same object. Under a face lock they stay.
        if (C3dObject* selected = world->m_SelectedObject; selected && !world->m_FaceLock) {
            if (want.wantFace && world->m_HoverFace != -1) selected->ClearSelectedHighLighted();
            selected->ResetPointHighlight();
            selected->PointHighlight = 0;
        }
        if (face != -1) {
            world->m_HoverFace = face;
            // The first face hovered under the lock becomes the locked one. Later hovers change
            // only m_HoverFace, which DeliverPickToTool compares with m_LockedFace.
            if (world->m_FaceLock && !world->m_LockedFaceTaken) {
                world->m_LockedFace = face;
                world->m_LockedFaceTaken = 1;
            }
            if (want.wantFace && !world->m_FaceLock) object->HighlightedFace = world->m_HoverFace;
        }
        if (want.WantsPoint()) {
            int usedFace = -1, point = -1;
            if (want.wantFacePoint) {
                object->PointHighlight = 1;
                // If the step wants no face of its own, the point is searched on the face the
                // object already has highlighted, and not at all when that is -1.
                usedFace = want.wantFace ? face : object->HighlightedFace;
                if (usedFace != -1) point = m_scene.FindFacePoint(object, usedFace, x, y);
            } else {
                object->PointHighlight = 2;
                point = m_scene.FindVertex(object, x, y);
            }
            if (point >= 0) {
                // Saved and put back so that the highlight mode chosen above holds whatever
                // SetPointHighlight does to it.
                const int mode = object->PointHighlight;
                object->SetPointHighlight(usedFace, point);
                object->PointHighlight = mode;
            }
        }
        world->SetSelectedObject(object);
    }
    m_scene.Release();
}

PickRequest CPickRouter::PressRequest() {
    static const PickTool order[6] = {PickTool::Assembly, PickTool::Motion, PickTool::Measure,
                                      PickTool::Turret,   PickTool::Copy,   PickTool::Chain};
    PickRequest request;
    for (PickTool tool : order) {
        if (!PickFlagOf(m_doc, tool)) continue;
        if (PickTargetProtocol* target = m_targets.TargetFor(tool)) {
            // Starts from a fresh request, so wishes of two tools never mix. With Motion and Copy
            // both flagged, Copy's answer stands; a flagged tool without a target leaves the
            // earlier answer in place.
            request = PickRequest();
            target->GetPickRequest(request);
        }
    }
    return request;
}

bool CPickRouter::PressPick(bool ctrl, int x, int y, int& face, float& depth) {
    C3dWorld* world = m_doc.world;
    face = -1;
    depth = 0;
    if (!world || !m_scene.MakeCurrent()) return false;
    // With Ctrl held, in zoom window mode or with no tool waiting, the pick below only reads the
    // depth: face stays -1 and the selection is untouched.
    if ((world->m_PickToolOpen || m_doc.MachFuncPicking) && !ctrl && !m_doc.ZoomWindowMode) {
        static const PickTool order[6] = {PickTool::Copy,     PickTool::Chain,  PickTool::Turret,
                                          PickTool::Assembly, PickTool::Motion, PickTool::Measure};
        const PickTool* tool = nullptr;
        for (const PickTool& t : order)
            if (PickFlagOf(m_doc, t)) {
                tool = &t;
                break;
            }
        bool hint = false;
        PickTargetProtocol* target = nullptr;
        if (tool) {
            target = m_targets.TargetFor(*tool);
            const bool selected = world->m_SelectedObject != nullptr;
            // The hint passed to PickAt depends on the tool. Motion only reads the world for it,
            // while the others also set m_PickHint, and Measure moves an existing m_AssemParent to
            // the selected object.
            switch (*tool) {
            case PickTool::Motion: hint = selected || world->m_AssemChild; break;
            case PickTool::Measure:
                if (selected) {
                    world->m_PickHint = 1;
                    if (world->m_AssemParent) world->m_AssemParent = world->m_SelectedObject;
                    hint = true;
                }
                break;
            default:
                if (selected || world->m_AssemParent) {
                    world->m_PickHint = 1;
                    hint = true;
                }
            }
        }
        C3dObject* object = m_scene.PickAt(x, y, m_doc.ObjectMode, &depth, &face, hint);
        // With only the machine functions waiting, tool is null and no filter applies.
        if (object && tool && !Accepts(*tool, target, object)) object = nullptr;
        if (object) {
            world->SetSelectedObject(object);
            m_doc.SelectTreeRowOf(object);
        } else if (world->m_SelectedObject && !world->m_SelectedObject->IsKindOfName("C3dSplinePath")) {
            // A miss or a refused object drops the selection, except that a selected spline path
            // stays selected.
            world->ClearSelectedObject();
        }
    } else {
        m_scene.PickAt(x, y, 0, &depth, nullptr, true);
    }
    m_scene.Release();
    return true;
}

bool CPickRouter::DeliverPickToTool(PickTool tool, const PickRequest& want, C3dObject* object, int face, int x,
                                    int y) {
    C3dWorld* world = m_doc.world;
    PickTargetProtocol* target = m_targets.TargetFor(tool);
    if (!world || !target) return true;
    int point = 0;
    if (!want.WantsPoint() || !object) {
        if (want.wantFace && object) {
            // Ends the whole press: the false travels through DeliverToTools, so later tools get
            // nothing either.
            if (world->m_FaceLock && world->m_LockedFace != world->m_HoverFace) return false;
            // The face last hovered replaces the one found by the press, so the tool receives the
            // face that was highlighted.
            face = world->m_HoverFace;
            object->HighlightedFace = face;
        }
    } else {
        if (face != -1) point = m_scene.FindFacePoint(object, face, x, y);
        const bool ownsHover = tool == PickTool::Chain || tool == PickTool::Turret || tool == PickTool::Copy;
        if (ownsHover && world->m_HoverFace != -1 && !world->m_FaceLock && world->m_SelectedObject)
            world->m_SelectedObject->ClearSelectedHighLighted();
    }
    // Nothing to deliver, but true lets the remaining tools have their turn.
    if (!object) return true;
    // A wanted point needs a face as well: with face -1 the search above is skipped, point keeps
    // its 0, and the face test is what rejects the pick.
    const bool complete =
        (!want.wantFace || face != -1) && (!want.WantsPoint() || (face != -1 && point != -1));
    if (!complete) {
        // An incomplete pick reaches no target callback and does not advance the step, so the tool
        // goes on waiting for the same pick.
        world->ClearSelectedObject();
        world->m_PickHint = 1;
        world->m_PickRetry = 1;
        return true;
    }
    if (!Accepts(tool, target, object)) return true;
    // Copied before the callbacks, so the face and point calls carry the name from before
    // OnObjectPicked.
    const CString name = object->Name;
    int stop = 0;
    // Motion takes the point before the face, does not look at stop, and keeps the selection; the
    // other tools take the face first and end with the selection cleared.
    if (tool == PickTool::Motion) {
        if (want.wantObject) target->OnObjectPicked(object, stop);
        if (want.WantsPoint() && target->TakesPointPicks()) {
            target->OnPointPicked(point, face, name);
            target->AfterPagePick();
        }
        if (want.wantFace && target->TakesFacePicks()) {
            target->OnFacePicked(face, name);
            target->AfterPagePick();
        }
        target->AdvancePickStep();
        target->RefreshAfterPick();
        return true;
    }
    if (want.wantObject) target->OnObjectPicked(object, stop);
    // A stop skips face, point and step advance, but the selection is still cleared afterwards.
    if (!stop) {
        if (want.wantFace && target->TakesFacePicks()) target->OnFacePicked(face, name);
        if (want.WantsPoint() && target->TakesPointPicks()) target->OnPointPicked(point, face, name);
        target->AdvancePickStep();
    }
    world->ClearSelectedObject();
    return true;
}

bool CPickRouter::DeliverToTools(const PickRequest& request, int face, int x, int y) {
    // Every tool gets the object of the press, though a delivery clears the selection.
    C3dObject* picked = m_doc.world ? m_doc.world->m_SelectedObject : nullptr;
    for (PickTool tool : kHoverOrder) {
        // A move drag in progress holds back delivery unless camera mode is on.
        if (!PickFlagOf(m_doc, tool) || !(m_doc.MoveDrag == 0 || m_doc.CameraMode)) continue;
        if (!DeliverPickToTool(tool, request, picked, face, x, y)) return false;
    }
    if (m_doc.MachFuncPicking && picked) m_targets.MachineFunctionPicked(picked);
    return true;
}

} // namespace dravik
