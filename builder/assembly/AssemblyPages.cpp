/*
 * Drives the pages that tie one scene object to another: by face and point, by two or three
 * points, as a part or tool, as a wire between two objects, or by a plain change of parent. A page
 * is a table of pick steps; the picks fill Objects, Modes and the pick records, and Compute turns
 * them into an attachment that is solved while the child is inserted under its parent. The pages
 * share one session, which holds the object to reopen and the child's earlier state, so an
 * assembly can be taken back. Reopening replays a stored attachment through the pick methods.
 */
#include "assembly/AssemblyPages.h"

#include <cmath>
#include <cstdlib>

#include "core/EngineAxes.h"
#include "core/ModelDocument.h"
#include "core/Reparent.h"
#include "core/SolverBridge.h"
#include "core/ToolDimming.h"

#include "vexel/3dObject.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/Math3d.h"
#include "zelapi.h"

namespace dravik {

// The session is built on the first call and lives until the program ends. The pages work on this
// one object, so what one page leaves in Saved or ReopenObject is what the next one finds.
AssemblySession& Assembly() {
    static AssemblySession session;
    return session;
}

// Has to run before SaveEngineAxes fills the records for another child, as SaveChildState does, so
// that records of two children are not mixed.
void ClearSavedAxes() {
    ClearEngineAxisRecords(Assembly().Saved.axes);
}

// Answers for the parent page: -2 means an object without an attachment, which is this page's own
// case, -1 means null or a kind no page here reads back, and other values are the page to open.
// Unlike ReopenRoute it does not look at AttachmentPoint.
int ParentReopenRoute(const C3dObject* o) {
    if (!o) return -1;
    CAttachBase* a = o->AttachSolver;
    if (!a) return -2;
    if (a->IsKindOf(CAttachFacePoint::GetThisClass())) return kPageFacePoint;
    if (a->IsKindOf(CAttachThreePoints::GetThisClass())) return kPageThreePoints;
    if (a->IsKindOf(CAttachTwoPoints::GetThisClass())) return kPageTwoPoints;
    return -1;
}

namespace {

// Moves an object under a parent keeping its world placement, its attachment and its flag.
void MoveKeepingPlace(C3dWorld* world, C3dObject* object, C3dObject* parent) {
    // The attachment is off the object while it is moved, so the reparenting works on an object
    // without one. Pointer and flag are read first and written back last, which leaves the object
    // with the same attachment whatever the move did to these two fields.
    CAttachBase* attachment = object->AttachSolver;
    const int assembled = object->AttachmentPoint;
    object->AttachSolver = nullptr;
    ReparentKeepingWorldPosition(world, object, parent);
    object->AttachSolver = attachment;
    object->AttachmentPoint = assembled;
}

// Climbs the Parent links from the object. An object counts as inside its own subtree, which the
// parent page needs to refuse a child as its own parent; DetachParentBranch excludes that case
// itself. A null object gives false.
bool InSubtreeOf(const C3dObject* object, const C3dObject* root) {
    for (const C3dObject* o = object; o; o = o->Parent)
        if (o == root) return true;
    return false;
}

// Used once an object is back under its former parent. The expressions are refreshed from the
// restored placement before Initialize runs, and the two world matrices are brought up to date
// last, from the final state.
void Reinitialise(C3dWorld* world, C3dObject* object) {
    object->UpdateOriginExpr();
    object->UpdateRotationExpr();
    object->SetInitFlags(7);
    object->Initialize(world);
    object->UpDateRotMatWorld();
    object->UpdateRotEngMatWorld();
}

// Takes values read earlier from Origin and Rotation, which are relative to the parent. The
// callers therefore link the object under the right parent first; written before that, the same
// numbers would be read against another frame.
void SetLocalPlacement(C3dObject* o, const double origin[3], const double rotation[3]) {
    o->SetOrigin(origin[0], origin[1], origin[2], 0, 1);
    o->SetRotation(rotation[0], rotation[1], rotation[2], 0, 1);
    o->UpDateRotMatWorld();
    o->UpdateRotEngMatWorld();
}

// Decides what the object lists offer. Nodes are left out, and so are cubes that are tiny in all
// three directions: 0.001 x 0.001 x 0.001 is hidden, while 0.001 x 0.001 x 5 is listed because one
// side is large enough.
bool Listed(const C3dObject* o) {
    if (o->IsKindOfName("C3dObjectNode")) return false;
    if (const auto* cube = dynamic_cast<const C3dObjectCube*>(o))
        if (cube->m_Width <= 0.001 && cube->m_Height <= 0.001 && cube->m_Depth <= 0.001) return false;
    return true;
}

} // namespace

// ---- shared page ------------------------------------------------------------------------------------

CAssemblyPage::CAssemblyPage(std::vector<PickStep> steps, int modeCount)
    : CPickStepMachine(std::move(steps), modeCount) {}

// Done counts as well as Ready, so an assembly can be computed again with other offsets. The
// three-point and wire pages have no Ready step and reach Compute through Done alone.
// RestoreChildState also uses this answer to choose between keeping and taking back.
bool CAssemblyPage::ComputeEnabled() const {
    return Current().kind == StepKind::Ready || Current().kind == StepKind::Done;
}

// Entry 0 of both lists is a null that stands for no choice, so the candidate at position i is
// found at combo index i + 1. Both selections go back to 0 because older indices mean nothing in
// the new lists.
void CAssemblyPage::FillObjectCombos(const std::vector<C3dObject*>& candidates) {
    m_candidates.clear();
    ChildCombo.assign(1, nullptr);
    ParentCombo.assign(1, nullptr);
    for (C3dObject* o : candidates) {
        if (!Listed(o)) continue;
        m_candidates.push_back(o);
        ChildCombo.push_back(o);
        ParentCombo.push_back(o);
    }
    ChildObjectIndex = ParentObjectIndex = 0;
}

// An object that is not in the list leaves the index at 0, the empty entry, so a selection never
// points at a wrong object.
void CAssemblyPage::SelectInCombo(std::vector<C3dObject*>& combo, int& index, C3dObject* object) {
    index = 0;
    for (size_t i = 1; i < combo.size(); ++i)
        if (combo[i] == object) index = static_cast<int>(i);
}

// Drops entries the world no longer finds. The walk runs from the end so that an erase does not
// shift entries still to be visited, and it stops before entry 0: with three entries it visits 2,
// then 1. Without a world the lists stay as they are.
void CAssemblyPage::PruneCombos() {
    C3dWorld* world = ActiveWorld();
    if (!world) return;
    for (std::vector<C3dObject*>* combo : {&ChildCombo, &ParentCombo})
        for (size_t i = combo->size(); i-- > 1;)
            if (!world->FindObject((*combo)[i])) combo->erase(combo->begin() + static_cast<long>(i));
}

// Keeps the chosen child out of the parent list. Stale entries are pruned first because the loop
// reads the Name of the remaining ones. The match is by name, not by pointer, and the search ends
// at the first hit, since the erase would upset the loop's index.
void CAssemblyPage::RemoveFromParentCombo(C3dObject* object) {
    PruneCombos();
    for (size_t i = 1; i < ParentCombo.size(); ++i)
        if (ParentCombo[i]->Name == object->Name) {
            ParentCombo.erase(ParentCombo.begin() + static_cast<long>(i));
            return;
        }
}

// Counterpart of RemoveFromParentCombo, called when the child is given up. Null objects, objects
// Listed refuses and names already present are ignored, so repeated calls add no duplicates. The
// object comes back at the end of the list, not at its former place.
void CAssemblyPage::AddParentCandidate(C3dObject* object) {
    PruneCombos();
    if (!object || !Listed(object)) return;
    for (size_t i = 1; i < ParentCombo.size(); ++i)
        if (ParentCombo[i]->Name == object->Name) return;
    ParentCombo.push_back(object);
}

// Hands an object that already has a parent to the page able to read it back. True means the pick
// is used up and the caller must return without taking the object. It applies at step 0 alone,
// while no other reopening is pending, and not with force, which the replays set so they do not
// start another reopening. Route -2 stands for this page and -1 opens none; the page opened finds
// the object in ReopenObject.
bool CAssemblyPage::TryReopen(C3dObject* object, int& handled, bool force, int route) {
    AssemblySession& session = Assembly();
    if (Step != 0 || session.ReopenObject || !object->Parent || force) return false;
    session.ReopenObject = object;
    session.ChildAssembledFlag = 1;
    handled = 1;
    if (route == -2) route = PageIndex;
    if (route != -1 && session.ReopenInPage) session.ReopenInPage(session.Tool, route);
    return true;
}

// ---- attachments on the child -----------------------------------------------------------------------

namespace {

// The page that made an object's attachment, seen from page self: -2 self, -1 nothing.
int ReopenRoute(const C3dObject* o, int self) {
    if (!o) return -1;
    CAttachBase* a = o->AttachSolver;
    // Without an attachment the flag decides: 0 is what the parent page leaves behind, so the
    // object goes there, while a set flag leads nowhere.
    if (!a) return o->AttachmentPoint ? -1 : kPageParent;
    int page = -1;
    if (a->IsKindOf(CAttachFacePoint::GetThisClass())) page = kPageFacePoint;
    if (a->IsKindOf(CAttachThreePoints::GetThisClass())) page = kPageThreePoints;
    if (a->IsKindOf(CAttachTwoPoints::GetThisClass())) page = kPageTwoPoints;
    // Only this page's own kind is read back here, and only when it is assembled.
    if (page == self) return o->AttachmentPoint ? -2 : -1;
    return page;
}

// Flattens the matrix row by row for the routines that take 16 doubles: t[i / 4][i % 4] goes to
// m[i], so t[2][3] lands in m[11].
void WorldMatrix(C3dObject* o, double m[16]) {
    double t[4][4];
    o->GetTransformMatrix(t, 1);
    for (int i = 0; i < 16; ++i)
        m[i] = t[i / 4][i % 4];
}

} // namespace

// Builds the point description for one side from its pick records. The center and intersection
// kinds get all four records as parallel arrays, a typed point uses the three numbers and ignores
// the picks, and any other mode falls back to the first record as a single vertex. The result is
// new, and the caller stores it in the attachment it is building.
CAttachPoint* MakePointAttachment(int mode, const PickRecord r[4], const double typed[3]) {
    int v[4], g[4];
    CString n[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = r[i].point;
        g[i] = r[i].face;
        n[i] = r[i].name;
    }
    switch (mode) {
    case kPoint2Center:
        return new CAttachPointCenterLine(v, g, n);
    case kPoint3Center:
        return new CAttachPointCenterCircle(v, g, n);
    case kPoint4Center:
        return new CAttachPointCenterSphere(v, g, n);
    case kPointIntersection:
        return new CAttachPointIntersectionLines(v, g, n);
    case kPointEdit:
        return new CAttachPointEdit(typed[0], typed[1], typed[2]);
    default:
        return new CAttachPointIndex(v[0], g[0], n[0]);
    }
}

int CAttachingPage::Route(const C3dObject* object) const {
    return ReopenRoute(object, PageIndex);
}

// At the child step the object may be diverted to a reopening, in which case nothing here is
// changed. Otherwise it is taken, selected in the child list and removed from the parent list, so
// it cannot be chosen as its own parent there. A Route of kTakeAsNew skips the reopening. Steps
// other than the child and parent steps take no object.
void CAttachingPage::TakeObject(const PickStep& step, C3dObject* object, int& handled, bool force) {
    if (Step == m_childStep) {
        const int route = Route(object);
        if (route != kTakeAsNew && TryReopen(object, handled, force, route)) return;
        CAssemblyPage::TakeObject(step, object, handled, force);
        SelectInCombo(ChildCombo, ChildObjectIndex, object);
        RemoveFromParentCombo(object);
        // PutChildBack needs this parent. SaveChildState records it only for a child with an
        // attachment, so for a child without one this is the place where it is set. Once a state
        // is saved it must not be overwritten, or a take-back would go to the wrong parent.
        if (!ChildStateSaved) Assembly().Saved.parent = object->Parent;
        return;
    }
    if (Step == m_parentStep) {
        CAssemblyPage::TakeObject(step, object, handled, force);
        SelectInCombo(ParentCombo, ParentObjectIndex, object);
    }
}

// Takes an object as if it had been picked at the given step, for reopening. The base method is
// named explicitly and force is passed, so neither the reopening test nor a page's own TakeObject
// runs. Step is left on this step; the caller moves it on before replaying the next pick. The
// world must exist, which the callers check.
void CAttachingPage::ReplayObject(int step, C3dObject* object) {
    C3dWorld* world = ActiveWorld();
    int handled = 0;
    Step = step;
    world->SetSelectedObject(object);
    CAssemblyPage::TakeObject(Steps()[static_cast<size_t>(step)], object, handled, true);
    if (step == m_childStep) {
        SelectInCombo(ChildCombo, ChildObjectIndex, object);
        RemoveFromParentCombo(object);
    } else {
        SelectInCombo(ParentCombo, ParentObjectIndex, object);
    }
}

void CAttachingPage::ReadyReached() {
    SetObjectAlpha(Objects[0], 1.0);
    SetObjectAlpha(Objects[1], 1.0);
}

// Records what TakeBackInSteps needs: local placement, engine axes, attachment, parent and flag.
// The attachment is kept as a pointer, not copied, so code that replaces the child's attachment
// must not delete the saved one while ChildStateSaved is set. Without a world or child nothing is
// saved.
void CAttachingPage::SaveChildState() {
    C3dWorld* world = ActiveWorld();
    C3dObject* child = Objects[0];
    if (!world || !child) return;
    SavedChildRecord& saved = Assembly().Saved;
    for (int i = 0; i < 3; ++i) {
        SavedOrigin[i] = child->Origin[i];
        SavedRotation[i] = child->Rotation[i];
    }
    ClearSavedAxes();
    SaveEngineAxes(world, child, saved.axes);
    saved.attachment = child->AttachSolver;
    // A child without an attachment keeps the parent TakeObject noted. A reopened child always has
    // an attachment and comes through ReplayObject, which notes none, so its parent is recorded
    // here.
    if (child->AttachSolver) saved.parent = child->Parent;
    saved.assembled = child->AttachmentPoint;
    saved.branch = nullptr;
    ChildStateSaved = 1;
}

// Lets a child be attached to an object below itself. With B under the child A and C under B,
// choosing C as parent would close a ring; the loop climbs from C to B, whose parent is A, and B
// is made a top-level object together with C. A can then go under C. The subtree test before the
// loop guarantees that the climb meets the child.
void CAttachingPage::DetachParentBranch(C3dObject* parent, C3dObject* child) {
    C3dWorld* world = ActiveWorld();
    if (!world || !InSubtreeOf(parent, child) || parent == child) return;
    C3dObject* branch = parent;
    while (branch->Parent != child)
        branch = branch->Parent;
    SavedChildRecord& saved = Assembly().Saved;
    // The local placement is read before the move, because keeping the world position under
    // another parent changes the local numbers.
    for (int i = 0; i < 3; ++i) {
        SavedBranchOrigin[i] = branch->Origin[i];
        SavedBranchRotation[i] = branch->Rotation[i];
    }
    saved.branchAttachment = branch->AttachSolver;
    saved.branchAssembled = branch->AttachmentPoint;
    branch->AttachSolver = nullptr;
    branch->AttachmentPoint = 0;
    world->m_PairCompArray.ReArrangePairs(nullptr, branch);
    ReparentKeepingWorldPosition(world, branch, nullptr);
    branch->UpdateParentExpr();
    saved.branch = branch;
}

// Undoes DetachParentBranch, and does nothing if no branch was cut off. The branch is linked under
// the child first and then given its saved local placement, which is relative to the child. The
// saved pointers are cleared at the end so the branch is not put back twice and its attachment has
// one holder again.
void CAttachingPage::PutBranchBack(C3dObject* child) {
    C3dWorld* world = ActiveWorld();
    SavedChildRecord& saved = Assembly().Saved;
    C3dObject* branch = saved.branch;
    if (!branch) return;
    world->m_PairCompArray.ReArrangePairs(child, branch);
    world->RemoveObject(branch);
    world->AddObject(branch, child);
    branch->AttachSolver = saved.branchAttachment;
    branch->AttachmentPoint = saved.branchAssembled;
    SetLocalPlacement(branch, SavedBranchOrigin, SavedBranchRotation);
    branch->UpdateParentExpr();
    saved.branch = nullptr;
    saved.branchAttachment = nullptr;
}

// The order matters: the child leaves its new parent before the branch returns. That parent may
// sit inside the branch, and hanging the branch under the child while the child is still below it
// would close a ring.
void CAttachingPage::PutChildBack(C3dObject* child) {
    C3dWorld* world = ActiveWorld();
    SavedChildRecord& saved = Assembly().Saved;
    world->m_PairCompArray.ReArrangePairs(saved.parent, child);
    world->RemoveObject(child);
    world->AddObject(child, saved.parent);
    SetLocalPlacement(child, SavedOrigin, SavedRotation);
    RestoreEngineAxes(world, child, saved.axes);
    PutBranchBack(child);
    // Written a second time so that the saved placement is the last word after the axes and the
    // branch have been restored.
    SetLocalPlacement(child, SavedOrigin, SavedRotation);
}

// Returns the child to the state SaveChildState recorded, then rebuilds the tree and the views.
// ChildStateSaved is cleared, so a second call does nothing, and the next Compute records a fresh
// state.
void CAttachingPage::TakeBackInSteps() {
    C3dWorld* world = ActiveWorld();
    C3dObject* child = Objects[0];
    if (!world || !child || !ChildStateSaved) return;
    SavedChildRecord& saved = Assembly().Saved;
    // An attachment made by Compute belongs to this page and is freed. If the child still carries
    // the saved one, as after reopening without a new Compute, it must survive, because the next
    // line hands it back.
    if (child->AttachSolver != saved.attachment) delete child->AttachSolver;
    child->AttachSolver = saved.attachment;
    child->AttachmentPoint = saved.assembled;
    PutChildBack(child);
    Reinitialise(world, child);
    ChildStateSaved = 0;
    AssembledThisSession = 0;
    if (CModelDocument* doc = ActiveDocument()) {
        doc->RebuildTree();
        doc->RedrawViews();
    }
}

void CAttachingPage::KeepAssembly() {
    // The assembly stands: what was kept for a take-back is no longer needed.
    SavedChildRecord& saved = Assembly().Saved;
    // The replaced attachment has no other holder and is freed. If the child still carries the
    // same pointer it is in use and is only forgotten here.
    if (Objects[0] && saved.attachment && Objects[0]->AttachSolver != saved.attachment)
        delete saved.attachment;
    saved.attachment = nullptr;
    // A branch cut off from the child stays without its attachment once the assembly is kept, so
    // the detached pointer would have no owner left.
    if (saved.branch) delete saved.branchAttachment;
    saved.branch = nullptr;
    saved.branchAttachment = nullptr;
    ChildStateSaved = 0;
}

// Called to settle the child: an assembly made in this session is kept, anything else is taken
// back. A reopened assembly that was not computed again counts as the second case and goes back to
// the state it was opened with.
void CAttachingPage::RestoreChildState() {
    if (ComputeEnabled() && AssembledThisSession) {
        KeepAssembly();
        return;
    }
    TakeBackInSteps();
}

// Stores the box texts as expressions in any case, but the numeric offsets only when all boxes
// hold numbers. With 1.5, 0, w and 0 the answer is false and no numeric value is written, not even
// the 1.5; Assemble then has the parametric model solved. The angle takes part only on pages where
// HasAngle is true.
bool CAttachingPage::FillOffsets(CAttachBase* attachment) const {
    const CString* boxes[4] = {&OffsetX, &OffsetY, &OffsetZ, &OffsetAngle};
    const int count = HasAngle() ? 4 : 3;
    bool numbers = true;
    for (int i = 0; i < count; ++i)
        if (ZelAPI_POST_InReal(boxes[i]->GetString()) != 0) numbers = false;
    for (int i = 0; i < 3; ++i)
        attachment->m_OffsetExpr[i] = *boxes[i];
    if (HasAngle()) attachment->m_AngleExpr = OffsetAngle;
    if (numbers) {
        for (int i = 0; i < 3; ++i)
            attachment->m_Offset[i] = std::atof(boxes[i]->GetString());
        if (HasAngle()) attachment->m_Angle = std::atof(OffsetAngle.GetString());
    }
    return numbers;
}

// Builds the attachment from the picks and offsets, puts it on the child and inserts the child
// under the parent, which is when it is solved. The result is read from the world's
// AssemblyResultOk. On success the axes and offsets are applied and the step advances; on failure
// the child returns to its placement, parent and attachment from just before this call. Dead
// objects, a missing parent or a step other than Ready or Done end it early.
void CAttachingPage::Assemble() {
    if (!KeepLiveObjects()) return;
    // Saved at the first Compute only. Later ones, with another offset or Reverse, leave the
    // record alone, so a take-back returns to the state before the first.
    if (!ChildStateSaved) SaveChildState();
    C3dWorld* world = ActiveWorld();
    CModelDocument* doc = ActiveDocument();
    if (!world || !doc) return;
    world->SetOldSeletedObj(nullptr);
    C3dObject* child = Objects[0];
    C3dObject* parent = Objects[1];
    if (!child || !parent || !ComputeEnabled()) return;
    if (View()) View()->MembersFromControls();

    // Every box is checked before anything is made.
    const CString* boxes[4] = {&OffsetX, &OffsetY, &OffsetZ, &OffsetAngle};
    for (int i = 0; i < (HasAngle() ? 4 : 3); ++i) {
        CString text = *boxes[i];
        text.Trim();
        if (text.IsEmpty()) {
            Message("All of the edit offset boxes must contain either a number or a user variable");
            return;
        }
    }
    // The angles come from the engine matrix before the child is moved; UpDateAssemOffSet needs
    // these old values after the solve, when the matrix has changed.
    double angles[3] = {0, 0, 0};
    {
        double m[16];
        CopyMatrix4d(child->EngineWorldMatrix, m);
        ClampedMatrixToAnglesXYZ(m, angles, 0);
    }
    CAttachBase* attachment = MakeAttachment();
    const bool parametric = !FillOffsets(attachment);

    // What the child is now, to put it back when the attachment cannot be solved.
    CAttachBase* before = child->AttachSolver;
    // These values differ from the saved record once a Compute has succeeded: they describe the
    // result of that Compute, and a failed repeat returns there, not to the state before the
    // first.
    const int beforeFlag = child->AttachmentPoint;
    C3dObject* beforeParent = child->Parent;
    double beforeOrigin[3], beforeRotation[3];
    for (int i = 0; i < 3; ++i) {
        beforeOrigin[i] = child->Origin[i];
        beforeRotation[i] = child->Rotation[i];
    }
    // A branch cut off by an earlier Compute has to stay off if this one fails, since the child
    // then goes back to that Compute's parent, which may lie in the branch. Only a branch cut off
    // by this call is put back.
    const bool hadBranch = Assembly().Saved.branch != nullptr;

    child->AttachSolver = attachment;
    child->AttachmentPoint = 1;
    // Set before the insertion so that a 0 found afterwards can only come from this attempt, not
    // from an earlier one.
    world->AssemblyResultOk = 1;
    // Must come before the child is inserted: with the parent still below the child, the insertion
    // would close a ring.
    DetachParentBranch(parent, child);
    if (parametric) SolveParametricModel();
    world->m_PairCompArray.ReArrangePairs(parent, child);
    world->RemoveObject(child);
    // The document's setting is changed for this one insertion and then put back, so other
    // insertions are not affected.
    const int keep = doc->KeepInsertPosition;
    doc->KeepInsertPosition = 1;
    doc->InsertObject(child, parent);
    doc->KeepInsertPosition = keep;

    if (world->AssemblyResultOk) {
        RestoreEngineAxes(world, child, Assembly().Saved.axes);
        doc->RebuildTree();
        world->AssemblyResultOk = 0;
        child->UpDateAssemOffSet(angles, world);
        if (parametric) SolveParametricModel();
        doc->RedrawViews();
        child->UpdateRotEngMatWorld();
        // The previous attachment is freed unless it is the saved one, which a later take-back
        // still hands back to the child.
        if (before != Assembly().Saved.attachment) delete before; // an earlier Compute of this page
        AssembledThisSession = 1;
        Assembly().ChildAssembledFlag = 1;
        if (Current().kind == StepKind::Ready) {
            // Assembled: the line and the child's marks go.
            world->m_HighLightLineShown = 0;
            for (const PickStep& s : Steps())
                if (s.kind == StepKind::Point && s.side == 0 && s.mark >= 0)
                    world->m_CalcPointShown[s.mark] = 0;
        }
        AdvancePickStep();
        return;
    }
    // Not solved: the child goes back where it was, with what it had; the page stays at its step.
    Message("can not assemble chosen object,please make sure details were chosen apropriately");
    child->AttachSolver = before;
    child->AttachmentPoint = beforeFlag;
    // Freed only now that the child points to its former attachment again, so the child is never
    // left with a dead pointer.
    delete attachment;
    world->RemoveObject(child);
    world->AddObject(child, beforeParent);
    SetLocalPlacement(child, beforeOrigin, beforeRotation);
    if (!hadBranch) PutBranchBack(child);
    Reinitialise(world, child);
    world->AssemblyResultOk = 0;
    doc->RebuildTree();
    doc->RedrawViews();
}

// Leaving Done takes the assembly back and resets the offsets; leaving Ready dims the child again.
// When a step back reaches the child step, the child is offered as a parent once more, and when it
// reaches the parent step the parent selection is emptied.
void CAttachingPage::BackFrom(const PickStep& step, bool leaving) {
    AssembledThisSession = 0;
    Assembly().ChildAssembledFlag = 0;
    if (step.kind == StepKind::Done) {
        // The assembly is taken back; the child returns to where it stood before.
        TakeBackInSteps();
        OffsetX = OffsetY = OffsetZ = OffsetAngle = "0.0";
        // With a Ready step before Done the picks stay as they are, so the base method must not
        // run. The three-point page has no Ready step, and its step back goes on to undo the last
        // parent point.
        if (Steps()[static_cast<size_t>(Step - 1)].kind == StepKind::Ready) return;
    }
    if (step.kind == StepKind::Ready) SetObjectAlpha(Objects[0], 0.3);
    if (leaving && Step == m_childStep + 1) AddParentCandidate(Objects[0]);
    if (leaving && Step == m_parentStep + 1) ParentObjectIndex = 0;
    CAssemblyPage::BackFrom(step, leaving);
}

void CAttachingPage::OnBack() {
    CAssemblyPage::OnBack();
}

// Takes back what was assembled and starts again with the same child. The child is read from
// Objects first because the machine is reset in between, and the take-back runs while the page
// still holds it. It is then picked anew with force, which avoids a reopening, and the page ends
// on the step after the child.
void CAttachingPage::OnReset() {
    C3dWorld* world = ActiveWorld();
    if (!world) return;
    AssembledThisSession = 0;
    Assembly().ChildAssembledFlag = 0;
    C3dObject* child = Objects[0];
    AddParentCandidate(child);
    ReverseChecked = 0;
    OffsetX = OffsetY = OffsetZ = OffsetAngle = "0.0";
    TakeBackInSteps();
    CPickStepMachine::OnReset();
    ParentObjectIndex = ChildObjectIndex = 0;
    if (child) {
        world->PickObjectsSingly = 1;
        world->SetSelectedObject(child);
        int handled = 0;
        TakeObject(Steps()[0], child, handled, true);
        AdvancePickStep();
    }
}

// Lets the assembly stand and starts without any object, whereas OnReset takes it back.
// KeepAssembly has to run before the saved pointers are cleared, because it frees what they point
// to. If nothing was assembled, the saved attachment is still the child's own and is merely
// forgotten.
void CAttachingPage::OnNew() {
    C3dWorld* world = ActiveWorld();
    if (!world) return;
    AddParentCandidate(Objects[0]);
    ReverseChecked = 0;
    OffsetX = OffsetY = OffsetZ = OffsetAngle = "0.0";
    if (AssembledThisSession) KeepAssembly();
    ChildStateSaved = 0;
    AssembledThisSession = 0;
    Assembly().Saved.attachment = nullptr;
    Assembly().Saved.branch = nullptr;
    ClearSavedAxes();
    CPickStepMachine::OnReset();
    ParentObjectIndex = ChildObjectIndex = 0;
    world->ClearAssemblySelection();
    if (CModelDocument* doc = ActiveDocument()) doc->RedrawViews();
}

void CAttachingPage::OnTabSelected() {
    C3dWorld* world = ActiveWorld();
    if (!world) return;
    // The page starts from what the tool left: its own earlier objects and saved state are gone.
    Objects[0] = world->m_AssemChild;
    Objects[1] = world->m_AssemParent;
    // Cleared before OnReset runs, so that its take-back does nothing. Otherwise a record of an
    // earlier child would be applied to the object just read from the world.
    ChildStateSaved = 0;
    AssembledThisSession = 0;
    ShowStep(0);
    world->ClearSelectedObject();
    OnReset();
    // Comes after the reset, which would wipe the replayed picks.
    if (Assembly().ReopenObject) ReopenAssembly();
    Refresh();
}

// Feeds a stored point back through the pick methods for the current step, so the caller sets Step
// first. The mode is set before the picks are replayed, and SubPick counts the picks of a
// multi-pick point. FinishPoint then completes the step. A null point or a step that takes no
// point leaves the page unchanged.
void CAttachingPage::ReplayPoint(CAttachPoint* point) {
    const PickStep step = Current();
    if (step.kind != StepKind::Point || !point) return;
    const size_t slot = static_cast<size_t>(step.modeSlot);
    if (auto* index = dynamic_cast<CAttachPointIndex*>(point)) {
        Modes[slot] = kPointPick;
        SubPick = 0;
        OnPointPicked(index->m_VertexIndex, index->m_GroupIndex, index->m_ObjectName);
    } else if (auto* multi = dynamic_cast<CAttachPointMulti*>(point)) {
        // The three center kinds are tested by class; any other multi-pick point is treated as an
        // intersection of lines.
        Modes[slot] = multi->IsKindOf(CAttachPointCenterLine::GetThisClass())     ? kPoint2Center
                      : multi->IsKindOf(CAttachPointCenterCircle::GetThisClass()) ? kPoint3Center
                      : multi->IsKindOf(CAttachPointCenterSphere::GetThisClass()) ? kPoint4Center
                                                                                  : kPointIntersection;
        for (int i = 0; i < multi->PickCount(); ++i) {
            SubPick = i;
            OnPointPicked(multi->m_VertexIndex[i], multi->m_GroupIndex[i], multi->m_ObjectNames[i]);
        }
    } else if (auto* typed = dynamic_cast<CAttachPointEdit*>(point)) {
        Modes[slot] = kPointEdit;
        CopyVec3d(typed->m_Edit, TypedPoints[step.side][step.point]);
        // The typed numbers are stored as they are, while TypedWorldPoint is worked out with the
        // object's matrix. Without an object it keeps its former value.
        if (C3dObject* o = Objects[step.side]) {
            double m[16];
            WorldMatrix(o, m);
            TransformPoint4d(typed->m_Edit, TypedWorldPoint, m, 1);
        }
        if (C3dWorld* world = ActiveWorld())
            CopyVec3d(typed->m_Edit, step.side == 0 ? world->m_AssemChildPoints[step.point]
                                                    : world->m_AssemParentPoints[step.point]);
    }
    SubPick = 0;
    FinishPoint(step);
    ClearBuffer();
}

// ---- face and point -----------------------------------------------------------------------------------

namespace {

// Other methods use these positions as plain numbers: EnableStepControls maps steps 0 to 5 to
// controls, BackFrom tests 2, 4 and 5, and ReopenAssembly replays 0 to 5. A step inserted here
// shifts them all. The last value of a point step is the face step it follows, 1 for the child and
// 4 for the parent.
std::vector<PickStep> FacePointSteps() {
    std::vector<PickStep> s(8);
    s[0] = {StepKind::Object, 0, -1, 0, -1, 0, "Child Object:"};
    s[1] = {StepKind::Face, 0, CAssemblyTab1::kChildFaceMode, 0, -1, 1, "Child Face:"};
    s[2] = {
        StepKind::Point, 0, CAssemblyTab1::kChildPointMode, 0, 0, 2, "Child Point:", PointWant::AfterFace, 1};
    s[3] = {StepKind::Object, 1, -1, 0, -1, 3, "Parent Object:"};
    s[4] = {StepKind::Face, 1, CAssemblyTab1::kParentFaceMode, 0, -1, 4, "Parent Face:"};
    s[5] = {StepKind::Point,      1, CAssemblyTab1::kParentPointMode, 0, 1, 5, "Parent Point:",
            PointWant::AfterFace, 4};
    s[6] = {StepKind::Ready};
    s[7] = {StepKind::Done};
    return s;
}

} // namespace

int FacePointReopenRoute(const C3dObject* o) {
    return ReopenRoute(o, kPageFacePoint);
}

CAssemblyTab1::CAssemblyTab1() : CAttachingPage(FacePointSteps(), 4) {
    PageIndex = kPageFacePoint;
}

// The child's point sets one end of the line and the parent's point the other, with side as index.
// The line is shown only after the parent's point, as it has no second end before that.
void CAssemblyTab1::PointFinished(const PickStep& step, const double p[3]) {
    C3dWorld* world = ActiveWorld();
    if (!world) return;
    world->m_HighLightLine[step.side].SetOrigin(p[0], p[1], p[2]);
    if (step.side == 1) world->m_HighLightLineShown = 1;
}

// Enables one pick control at a time and the buttons by range. At step 2 the child point mode,
// Back and Reset are on; at step 6 Compute, Back and Reset; step 7 adds New, Reverse and the
// offset boxes. Steps 6 and 7 have no entry in own, hence the range test before it is indexed.
void CAssemblyTab1::EnableStepControls() {
    CPickPageView* v = View();
    if (!v) return;
    const int all[] = {
        kCtlChildObject,     kCtlChildFaceMode, kCtlChildPointMode, kCtlParentObject, kCtlParentFaceMode,
        kCtlParentPointMode, kCtlNew,           kCtlBack,           kCtlReset,        kCtlCompute,
        kCtlReverse,         kCtlOffsetX,       kCtlOffsetY,        kCtlOffsetZ,      kCtlOffsetAngle};
    const int own[] = {kCtlChildObject,  kCtlChildFaceMode,  kCtlChildPointMode,
                       kCtlParentObject, kCtlParentFaceMode, kCtlParentPointMode};
    auto on = [&](int control) {
        if (Step >= 0 && Step <= 5 && control == own[Step]) return true;
        const bool backReset = control == kCtlBack || control == kCtlReset;
        if (Step >= 1 && backReset) return true;
        if (Step >= 6 && control == kCtlCompute) return true;
        if (Step == 7)
            return control == kCtlNew || control == kCtlReverse || control == kCtlOffsetX ||
                   control == kCtlOffsetY || control == kCtlOffsetZ || control == kCtlOffsetAngle;
        return false;
    };
    for (int control : all)
        v->EnableControl(control, on(control));
}

// Builds the face description for one side: a picked face by index, a typed vector, or a face
// through points. Any mode but the two named cases and kFace3Points gives a two-point face.
// CreatePoints has to come before the loop, which fills the entries it makes. The result is new
// and goes into the caller's attachment.
CAttachFace* CAttachingPage::MakeFace(int side, int mode) {
    switch (mode) {
    case kFacePick:
        return new CAttachFaceIndex(Faces[side], FacePicks[side][0].name);
    case kFaceVectorEdit:
        return new CAttachFaceEdit(FaceVectors[side][0], FaceVectors[side][1], FaceVectors[side][2]);
    default: {
        CAttachFacePoints* face = mode == kFace3Points
                                      ? static_cast<CAttachFacePoints*>(new CAttachFace3Points)
                                      : new CAttachFace2Points;
        face->CreatePoints();
        for (int i = 0; i < face->PointCount(); ++i) {
            face->m_Points[i]->m_VertexIndex = FacePicks[side][i].point;
            face->m_Points[i]->m_GroupIndex = FacePicks[side][i].face;
            face->m_Points[i]->m_ObjectName = FacePicks[side][i].name;
        }
        return face;
    }
    }
}

// m_Reverse is stored the other way round from the check box: checked gives 0, unchecked gives 1.
// ReopenAssembly turns it back, so the two must be changed together.
CAttachBase* CAssemblyTab1::MakeAttachment() {
    auto* attachment = new CAttachFacePoint;
    attachment->m_Reverse = ReverseChecked ? 0 : 1;
    attachment->m_ChildFace = MakeFace(0, Modes[kChildFaceMode]);
    attachment->m_ParentFace = MakeFace(1, Modes[kParentFaceMode]);
    attachment->m_ChildPoint =
        MakePointAttachment(Modes[kChildPointMode], PointPicks[0][0], TypedPoints[0][0]);
    attachment->m_ParentPoint =
        MakePointAttachment(Modes[kParentPointMode], PointPicks[1][0], TypedPoints[1][0]);
    return attachment;
}

// Computes again at once. The state saved by the first Compute stays, so switching back and forth
// does not change what a take-back returns to.
void CAssemblyTab1::OnReverse(int checked) {
    ReverseChecked = checked;
    Assemble();
}

// Stepping back from a point step sets the mode of the face step before it to plain picking again.
// At step 4 the highlight of the hovered face is removed; -1 means no face is hovered, and the
// test keeps it from being cast to a huge unsigned index.
void CAssemblyTab1::BackFrom(const PickStep& step, bool leaving) {
    C3dWorld* world = ActiveWorld();
    if (Step == 2) {
        Modes[kChildFaceMode] = kFacePick;
        if (leaving && world) world->SetOldSeletedObj(Objects[0]);
    }
    if (Step == 4 && leaving && world && world->m_HoverFace != -1 && Objects[1])
        Objects[1]->ResetFaceHighlight(static_cast<unsigned>(world->m_HoverFace));
    if (Step == 5) Modes[kParentFaceMode] = kFacePick;
    CAttachingPage::BackFrom(step, leaving);
}

// Like ReplayPoint, but it does not finish the step: the caller sets Step to the next one itself.
// A null face matches none of the kinds, so only SubPick is reset.
void CAttachingPage::ReplayFace(int side, int slot, CAttachFace* face) {
    if (auto* index = dynamic_cast<CAttachFaceIndex*>(face)) {
        Modes[slot] = kFacePick;
        OnFacePicked(index->m_Index, index->m_ObjectName);
    } else if (auto* typed = dynamic_cast<CAttachFaceEdit*>(face)) {
        Modes[slot] = kFaceVectorEdit;
        CopyVec3d(typed->m_Edit, FaceVectors[side]);
        if (C3dWorld* world = ActiveWorld())
            CopyVec3d(typed->m_Edit,
                      side == 0 ? world->m_AssemChildFaceVector : world->m_AssemParentFaceVector);
    } else if (auto* points = dynamic_cast<CAttachFacePoints*>(face)) {
        Modes[slot] = points->PointCount() == 3 ? kFace3Points : kFace2Points;
        for (int i = 0; i < points->PointCount() && points->m_Points; ++i) {
            SubPick = i;
            OnPointPicked(points->m_Points[i]->m_VertexIndex, points->m_Points[i]->m_GroupIndex,
                          points->m_Points[i]->m_ObjectName);
        }
    }
    SubPick = 0;
}

// Rebuilds the page from the child's stored attachment without computing anything. Step is set by
// hand before each replay because the pick methods work on the current step. Every way out clears
// ReopenObject; left set, it would make TryReopen refuse later picks. An object without a parent
// or with another kind of attachment is not reopened.
void CAssemblyTab1::ReopenAssembly() {
    C3dWorld* world = ActiveWorld();
    AssemblySession& session = Assembly();
    C3dObject* object = session.ReopenObject;
    auto* fp = object ? dynamic_cast<CAttachFacePoint*>(object->AttachSolver) : nullptr;
    if (!world || !fp || !object->Parent) {
        session.ReopenObject = nullptr;
        return;
    }
    ReplayObject(0, object);
    Step = 1;
    ReplayFace(0, kChildFaceMode, fp->m_ChildFace);
    Step = 2;
    ReplayPoint(fp->m_ChildPoint);
    ReplayObject(3, object->Parent);
    Step = 4;
    ReplayFace(1, kParentFaceMode, fp->m_ParentFace);
    Step = 5;
    ReplayPoint(fp->m_ParentPoint);
    OffsetX = fp->m_OffsetExpr[0];
    OffsetY = fp->m_OffsetExpr[1];
    OffsetZ = fp->m_OffsetExpr[2];
    OffsetAngle = fp->m_AngleExpr;
    ReverseChecked = fp->m_Reverse == 0 ? 1 : 0;
    ShowStep(6);
    // The saved state is the assembly as it was opened, so taking back a later Compute returns to
    // it. AssembledThisSession stays 0, which tells RestoreChildState that nothing new was made.
    SaveChildState();
    Step = 7;
    EnableStepControls();
    session.ReopenObject = nullptr;
    Refresh();
}

// ---- three and two points -----------------------------------------------------------------------------

namespace {

const char* const kChildPointHeads[3] = {"First Child Point:", "Second Child Point:", "Third Child Point:"};
const char* const kParentPointHeads[3] = {
    "First Parent Point:", "Second Parent Point:", "Third Parent Point:"};

// Lays out child, its points, parent, its points, then the end steps. For two points that is 0,
// 1-2, 3, 4-5, Ready at 6 and Done at 7; for three it is 0, 1-3, 4, 5-7 and Done at 8, with no
// Ready. The child's points use mode slots 0 to count - 1 and the parent's the next count slots.
std::vector<PickStep> PointSteps(int count) {
    std::vector<PickStep> s;
    s.push_back({StepKind::Object, 0, -1, 0, -1, 0, "Child Object:"});
    for (int k = 0; k < count; ++k)
        s.push_back({StepKind::Point, 0, k, k, k, 1 + k, kChildPointHeads[k], PointWant::Free});
    s.push_back({StepKind::Object, 1, -1, 0, -1, count + 1, "Parent Object:"});
    for (int k = 0; k < count; ++k)
        s.push_back({StepKind::Point, 1, count + k, k, count + k, count + 2 + k, kParentPointHeads[k],
                     PointWant::Free});
    if (count == 2) s.push_back({StepKind::Ready});
    s.push_back({StepKind::Done});
    return s;
}

} // namespace

CAssemblyPointsPage::CAssemblyPointsPage(int count)
    : CAttachingPage(PointSteps(count), 2 * count), m_count(count) {
    PageIndex = count == 3 ? kPageThreePoints : kPageTwoPoints;
    // The parent step follows the child and its points: step 3 with two points, step 4 with three.
    m_parentStep = count + 1;
}

// Only the first point of a side moves its end of the line; the later points leave it alone.
void CAssemblyPointsPage::PointFinished(const PickStep& step, const double p[3]) {
    C3dWorld* world = ActiveWorld();
    if (!world) return;
    if (step.point == 0) world->m_HighLightLine[step.side].SetOrigin(p[0], p[1], p[2]);
    // The line from the first child point to the first parent point once the parent's points are in.
    if (step.side == 1 && step.point == m_count - 1) world->m_HighLightLineShown = 1;
}

// With three points there is no Ready step, so the cleanup Assemble does at Ready is not reached.
// The child's highlight and its three marks, 0 to 2, are removed here instead.
void CAssemblyPointsPage::AdvanceDone() {
    C3dWorld* world = ActiveWorld();
    if (!world || m_count != 3) return;
    if (Objects[0]) Objects[0]->ClearSelectedHighLighted();
    for (int i = 0; i < 3; ++i)
        world->m_CalcPointShown[i] = 0;
}

void CAssemblyPointsPage::EnableStepControls() {
    CPickPageView* v = View();
    if (!v) return;
    // The controls stand in step order, so row i is on at step i. There are eight rows for three
    // points and six for two, one for each pick step, so none matches at Ready or Done.
    const std::vector<int> rows = m_count == 3
                                      ? std::vector<int>{2495, 2489, 2490, 2491, 2496, 2492, 2493, 2494}
                                      : std::vector<int>{2560, 2489, 2490, 2561, 2492, 2493};
    const bool ready = ComputeEnabled();
    const bool done = Current().kind == StepKind::Done;
    for (size_t i = 0; i < rows.size(); ++i)
        v->EnableControl(rows[i], static_cast<int>(i) == Step);
    v->EnableControl(kCtlBack, Step >= 1);
    v->EnableControl(kCtlReset, Step >= 1);
    v->EnableControl(kCtlNew, done);
    v->EnableControl(kCtlCompute, ready);
    for (int box : {kCtlOffsetX, kCtlOffsetY, kCtlOffsetZ})
        v->EnableControl(box, ready);
    v->EnableControl(kCtlOffsetAngle, ready && m_count == 2);
    v->EnableControl(kCtlReverse, ready && m_count == 2);
}

// Picks are stored by point number and the modes of the parent's points follow those of the
// child's. For two points with Reverse checked, m_Reverse is 0 and the parent's points change
// places: k = 0 goes to slot 1 and k = 1 to slot 0. Three points have no Reverse and keep their
// order.
CAttachBase* CAssemblyPointsPage::MakeAttachment() {
    CAttachPointsFrame* attachment =
        m_count == 3 ? static_cast<CAttachPointsFrame*>(new CAttachThreePoints) : new CAttachTwoPoints;
    const bool swap = m_count == 2 && ReverseChecked;
    if (m_count == 2) attachment->m_Reverse = ReverseChecked ? 0 : 1;
    for (int k = 0; k < m_count; ++k) {
        attachment->m_ChildPoints[k] =
            MakePointAttachment(Modes[static_cast<size_t>(k)], PointPicks[0][k], TypedPoints[0][k]);
        // Reverse lays the child's points on the parent's in the other order.
        const int at = swap ? m_count - 1 - k : k;
        attachment->m_ParentPoints[at] =
            MakePointAttachment(Modes[static_cast<size_t>(m_count + k)], PointPicks[1][k], TypedPoints[1][k]);
    }
    return attachment;
}

void CAssemblyPointsPage::OnReverse(int checked) {
    ReverseChecked = checked;
    Assemble();
}

// Both point kinds share a base class, so the point count tells whether the attachment belongs to
// this page. The steps are replayed in table order, then the offsets are read and the page is put
// on Done, with the current state saved for a take-back.
void CAssemblyPointsPage::ReopenAssembly() {
    C3dWorld* world = ActiveWorld();
    AssemblySession& session = Assembly();
    C3dObject* object = session.ReopenObject;
    auto* frame = object ? dynamic_cast<CAttachPointsFrame*>(object->AttachSolver) : nullptr;
    const bool ours = frame && frame->PointCount() == m_count;
    if (!world || !ours || !object->Parent) {
        session.ReopenObject = nullptr;
        return;
    }
    // A reversed pair was stored in exchanged order, so reading slot 1 - k gives the parent's
    // points back as they were picked. Otherwise the next Compute would exchange them a second
    // time.
    const bool swapped = m_count == 2 && frame->m_Reverse == 0;
    ReplayObject(0, object);
    for (int k = 0; k < m_count; ++k) {
        Step = 1 + k;
        ReplayPoint(frame->m_ChildPoints[k]);
    }
    ReplayObject(m_parentStep, object->Parent);
    for (int k = 0; k < m_count; ++k) {
        Step = m_parentStep + 1 + k;
        ReplayPoint(frame->m_ParentPoints[swapped ? m_count - 1 - k : k]);
    }
    OffsetX = frame->m_OffsetExpr[0];
    OffsetY = frame->m_OffsetExpr[1];
    OffsetZ = frame->m_OffsetExpr[2];
    if (m_count == 2) {
        OffsetAngle = frame->m_AngleExpr;
        ReverseChecked = swapped ? 1 : 0;
    }
    const int last = static_cast<int>(Steps().size()) - 1;
    ShowStep(last);
    SaveChildState();
    Step = last;
    EnableStepControls();
    session.ReopenObject = nullptr;
    Refresh();
}

// ---- parts and tools ----------------------------------------------------------------------------------

namespace {

bool IsPartOrTool(const C3dObject* o) {
    return o && (o->IsKindOfName("C3dObjectPart") || o->IsKindOfName("C3dObjectTool"));
}

// Collects depth first, an object before its children, and also looks inside parts and tools for
// further ones. The starting object must not be null, because its children are read without a
// test.
void CollectPartsAndTools(C3dObject* o, std::vector<C3dObject*>& out) {
    if (IsPartOrTool(o)) out.push_back(o);
    for (int i = 0; i < o->Children.GetCount(); ++i)
        CollectPartsAndTools(o->Children.GetAt(i), out);
}

// The child has no face or point step: MakeAttachment supplies an axis and the origin in their
// place. The parent point names step 2 as its face step. EnableStepControls and ReopenAssembly
// rely on these positions.
std::vector<PickStep> PartToolSteps() {
    std::vector<PickStep> s(6);
    s[0] = {StepKind::Object, 0, -1, 0, -1, 0, "Child Object:"};
    s[0].what = "Pick Part or Tool Object";
    s[1] = {StepKind::Object, 1, -1, 0, -1, 1, "Parent Object:"};
    s[1].what = "Pick Object (Not Part or Tool)";
    s[2] = {StepKind::Face, 1, CAssemblyTab4::kParentFaceMode, 0, -1, 2, "Parent Face:"};
    s[3] = {StepKind::Point,      1, CAssemblyTab4::kParentPointMode, 0, 0, 3, "Parent Point:",
            PointWant::AfterFace, 2};
    s[4] = {StepKind::Ready};
    s[5] = {StepKind::Done};
    return s;
}

} // namespace

CAssemblyTab4::CAssemblyTab4() : CAttachingPage(PartToolSteps(), 2) {
    PageIndex = kPagePartTool;
    m_parentStep = 1;
}

// Maps a stored direction to 0, 1 or 2 for x, y or z. The sign does not count, so (-1, 0, 0) gives
// 0 and (0, 5, 0) gives 1. A slanted vector such as (1, 1, 0) and the zero vector give 2, the
// page's default.
int CAssemblyTab4::AxisFromChildVector(const double v[3]) {
    if (v[0] != 0 && v[1] == 0 && v[2] == 0) return 0;
    if (v[0] == 0 && v[1] != 0 && v[2] == 0) return 1;
    return 2;
}

int CAssemblyTab4::Route(const C3dObject* object) const {
    // A part or tool without an attachment is simply taken; a face-and-point one is read back here
    // and the point kinds go to their own pages.
    if (!object || !object->AttachSolver) return kTakeAsNew;
    // Unlike ReopenRoute this does not look at AttachmentPoint, so the kind of the attachment
    // alone decides.
    CAttachBase* a = object->AttachSolver;
    if (a->IsKindOf(CAttachFacePoint::GetThisClass())) return -2;
    if (a->IsKindOf(CAttachThreePoints::GetThisClass())) return kPageThreePoints;
    if (a->IsKindOf(CAttachTwoPoints::GetThisClass())) return kPageTwoPoints;
    return -1;
}

// The child step accepts parts and tools only, found by class name; for the parent the common rule
// applies.
bool CAssemblyTab4::ObjectAllowed(const PickStep& step, C3dObject* object) {
    if (step.side == 0) return IsPartOrTool(object);
    return CAttachingPage::ObjectAllowed(step, object);
}

void CAssemblyTab4::TakeObject(const PickStep& step, C3dObject* object, int& handled, bool force) {
    CAttachingPage::TakeObject(step, object, handled, force);
    C3dWorld* world = ActiveWorld();
    // The comparison shows whether the object was really taken. When a reopening took over the
    // pick, Objects[0] is not this object and parts and tools stay pickable.
    if (world && Step == 0 && Objects[0] == object) world->PartsAndToolsPickable = 0;
}

// The child end is its origin because MakeAttachment uses (0, 0, 0) as the child point. Both ends
// are set here, so one picked point is enough to show the line.
void CAssemblyTab4::PointFinished(const PickStep&, const double p[3]) {
    C3dWorld* world = ActiveWorld();
    if (!world || !Objects[0]) return;
    // The line runs from the child's origin to the parent point.
    double o[3];
    Objects[0]->GetOrigin(&o[0], &o[1], &o[2], 1);
    world->m_HighLightLine[0].SetOrigin(o[0], o[1], o[2]);
    world->m_HighLightLine[1].SetOrigin(p[0], p[1], p[2]);
    world->m_HighLightLineShown = 1;
}

// Gathers parts and tools from the whole tree of the world, at any depth. Entry 0 stays the empty
// choice, and without a world it is the only one.
void CAssemblyTab4::FillChildList() {
    ChildCombo.assign(1, nullptr);
    C3dWorld* world = ActiveWorld();
    if (!world) return;
    std::vector<C3dObject*> found;
    for (int i = 0; i < world->m_ObjectArray.GetCount(); ++i)
        CollectPartsAndTools(world->m_ObjectArray.GetAt(i), found);
    ChildCombo.insert(ChildCombo.end(), found.begin(), found.end());
    ChildObjectIndex = 0;
}

// The list is filled before the base method runs, because that may replay a child and look it up
// there. The axis default is also set first, since a reopening replaces it with the stored one.
void CAssemblyTab4::OnTabSelected() {
    FillChildList();
    ChildAxis = 2;
    CAttachingPage::OnTabSelected();
}

void CAssemblyTab4::OnReset() {
    CAttachingPage::OnReset();
    C3dWorld* world = ActiveWorld();
    // Parts and tools can be clicked while the child is still to be chosen.
    if (world) world->PartsAndToolsPickable = Objects[0] ? 0 : 1;
    ChildAxis = 2;
}

// One row is on at each of the four pick steps. At step 4 Compute is available, but the offset
// boxes, Reverse and New wait for step 5, so the first Compute uses the offsets as they stand.
void CAssemblyTab4::EnableStepControls() {
    CPickPageView* v = View();
    if (!v) return;
    const int rows[4] = {kCtlPartChild, kCtlPartParent, kCtlParentFaceMode, kCtlParentPointMode};
    for (int i = 0; i < 4; ++i)
        v->EnableControl(rows[i], Step == i);
    const bool ready = ComputeEnabled();
    const bool done = Current().kind == StepKind::Done;
    v->EnableControl(kCtlBack, Step >= 1);
    v->EnableControl(kCtlReset, Step >= 1);
    v->EnableControl(kCtlCompute, ready);
    v->EnableControl(kCtlNew, done);
    for (int box : {kCtlOffsetX, kCtlOffsetY, kCtlOffsetZ, kCtlOffsetAngle, kCtlReverse})
        v->EnableControl(box, done);
}

// The child side is made up, not picked: a unit vector along ChildAxis as face and the child's
// origin as point. ChildAxis 0 gives (1, 0, 0), and a value outside 0 to 2 falls back to z. The
// vector is also copied to the world. The parent side comes from the picks as on the face and
// point page.
CAttachBase* CAssemblyTab4::MakeAttachment() {
    double axis[3] = {0, 0, 0};
    axis[ChildAxis >= 0 && ChildAxis <= 2 ? ChildAxis : 2] = 1;
    if (C3dWorld* world = ActiveWorld()) CopyVec3d(axis, world->m_AssemChildFaceVector);
    auto* attachment = new CAttachFacePoint;
    attachment->m_Reverse = ReverseChecked ? 0 : 1;
    attachment->m_ChildFace = new CAttachFaceEdit(axis[0], axis[1], axis[2]);
    attachment->m_ChildPoint = new CAttachPointEdit(0, 0, 0);
    attachment->m_ParentFace = MakeFace(1, Modes[kParentFaceMode]);
    attachment->m_ParentPoint =
        MakePointAttachment(Modes[kParentPointMode], PointPicks[1][0], TypedPoints[1][0]);
    return attachment;
}

void CAssemblyTab4::OnReverse(int checked) {
    ReverseChecked = checked;
    Assemble();
}

void CAssemblyTab4::ReopenAssembly() {
    C3dWorld* world = ActiveWorld();
    AssemblySession& session = Assembly();
    C3dObject* object = session.ReopenObject;
    auto* fp = object ? dynamic_cast<CAttachFacePoint*>(object->AttachSolver) : nullptr;
    if (!world || !fp || !object->Parent) {
        session.ReopenObject = nullptr;
        return;
    }
    ReplayObject(0, object);
    // ReplayObject does not go through this page's TakeObject, which normally switches this off,
    // so it is done by hand.
    world->PartsAndToolsPickable = 0;
    ReplayObject(1, object->Parent);
    Step = 2;
    ReplayFace(1, kParentFaceMode, fp->m_ParentFace);
    Step = 3;
    ReplayPoint(fp->m_ParentPoint);
    // The child's face has no step to replay; its typed vector is turned back into the axis
    // choice. Any other kind of child face leaves the axis as it is.
    if (auto* typed = dynamic_cast<CAttachFaceEdit*>(fp->m_ChildFace))
        ChildAxis = AxisFromChildVector(typed->m_Edit);
    OffsetX = fp->m_OffsetExpr[0];
    OffsetY = fp->m_OffsetExpr[1];
    OffsetZ = fp->m_OffsetExpr[2];
    OffsetAngle = fp->m_AngleExpr;
    ReverseChecked = fp->m_Reverse == 0 ? 1 : 0;
    ShowStep(4);
    SaveChildState();
    Step = 5;
    EnableStepControls();
    session.ReopenObject = nullptr;
    Refresh();
}

// ---- wire ---------------------------------------------------------------------------------------------

namespace {

// Side 0 is the wire and sides 1 and 2 are the objects at its ends, so Objects has three entries
// in use. There is no Ready step: after the second point the page is on Done, where OnOK does its
// work.
std::vector<PickStep> WireSteps() {
    std::vector<PickStep> s(6);
    s[0] = {StepKind::Object, 0, -1, 0, -1, 0, "Wire:"};
    s[1] = {StepKind::Object, 1, -1, 0, -1, 1, "First Object:"};
    s[2] = {StepKind::Point, 1, 0, 0, 1, 2, "First Point:", PointWant::AnyOnly};
    s[3] = {StepKind::Object, 2, -1, 0, -1, 3, "Second Object:"};
    s[4] = {StepKind::Point, 2, 1, 0, 2, 4, "Second Point:", PointWant::AnyOnly};
    s[5] = {StepKind::Done};
    return s;
}

// Straight distance between two points: (0, 0, 0) and (3, 4, 0) give 5.
double Distance3(const double a[3], const double b[3]) {
    const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

} // namespace

CAssemblyTab6::CAssemblyTab6() : CAssemblyPage(WireSteps(), 2) {
    PageIndex = kPageWire;
}

// The first step takes wires, the later ones meshes that are not wires, so a wire cannot end on
// another wire.
bool CAssemblyTab6::ObjectAllowed(const PickStep& step, C3dObject* object) {
    if (step.side == 0) return object->IsKindOf(C3dObjectWire::GetThisClass());
    return object->IsKindOf(C3dObjectMesh::GetThisClass()) &&
           !object->IsKindOf(C3dObjectWire::GetThisClass());
}

// While a point is being picked, only the object chosen for that end is accepted, so a point
// cannot land on another object. At other steps the common rule decides.
int CAssemblyTab6::CanPickObject(C3dObject* object) {
    const PickStep& step = Current();
    // The end objects are found again by name.
    if (object && step.kind == StepKind::Point && Objects[step.side])
        return object->Name == Objects[step.side]->Name && object->IsKindOf(C3dObjectMesh::GetThisClass())
                   ? 1
                   : 0;
    return CAssemblyPage::CanPickObject(object);
}

void CAssemblyTab6::TakeObject(const PickStep& step, C3dObject* object, int& handled, bool force) {
    CAssemblyPage::TakeObject(step, object, handled, force);
    C3dWorld* world = ActiveWorld();
    if (!world) return;
    world->m_AssemChild = object; // the object taken last
    world->PickObjectsSingly = 0;
    if (step.side == 0) {
        auto* wire = static_cast<C3dObjectWire*>(object);
        // A wire that already has its span is read back at once in this page, without going
        // through the session. With force it is taken as it is.
        if (wire->m_Attach && !force) {
            ReopenWire();
            handled = 1;
        }
    }
}

// The first end is remembered, and the length follows when the second is finished. With ends at
// (0, 0, 0) and (3, 4, 0) WireLength becomes 5.
void CAssemblyTab6::PointFinished(const PickStep& step, const double p[3]) {
    SetObjectAlpha(Objects[step.side], 0.3);
    if (step.side == 1) CopyVec3d(p, FirstPoint);
    if (step.side == 2) {
        CopyVec3d(p, SecondPoint);
        WireLength = RoundTo5Decimals(Distance3(FirstPoint, SecondPoint));
    }
}

// Drops the numbers that belong to the point about to be picked again: leaving Done clears the
// second point and the length, leaving the second object step clears the first point. The stored
// span of the wire is not touched.
void CAssemblyTab6::BackFrom(const PickStep& step, bool leaving) {
    AssembledThisSession = 0;
    Assembly().ChildAssembledFlag = 0;
    if (leaving && step.kind == StepKind::Done) {
        SecondPoint[0] = SecondPoint[1] = SecondPoint[2] = 0;
        WireLength = 0;
    }
    if (leaving && step.kind == StepKind::Object && step.side == 2)
        FirstPoint[0] = FirstPoint[1] = FirstPoint[2] = 0;
    CAssemblyPage::BackFrom(step, leaving);
}

// Reset starts at step 2 because OnReset keeps the wire and returns to step 1, where it would
// change nothing.
void CAssemblyTab6::EnableStepControls() {
    CPickPageView* v = View();
    if (!v) return;
    const int rows[5] = {kCtlWireList, kCtlWireFirst, kCtlWireFirstMode, kCtlWireSecond, kCtlWireSecondMode};
    for (int i = 0; i < 5; ++i)
        v->EnableControl(rows[i], Step == i);
    v->EnableControl(kCtlBack, Step >= 1);
    v->EnableControl(kCtlReset, Step >= 2);
    v->EnableControl(kCtlCompute, Step == 5);
    v->EnableControl(kCtlNew, false);
}

// Hangs the wire between two picked points. The wire is put under the first object for a moment,
// with a two-point attachment as its solver, so that the insertion solves its placement. It is
// then made a top-level object again, and on success the attachment is kept in m_Attach. On
// failure the earlier span, solver, flag and end objects are written back.
void CAssemblyTab6::OnOK() {
    if (!KeepLiveObjects()) return;
    C3dWorld* world = ActiveWorld();
    CModelDocument* doc = ActiveDocument();
    auto* wire = dynamic_cast<C3dObjectWire*>(Objects[0]);
    C3dObject* first = Objects[1];
    C3dObject* second = Objects[2];
    if (!world || !doc || !wire || !first || !second || Current().kind != StepKind::Done) return;
    if (View()) View()->MembersFromControls();
    double angles[3] = {0, 0, 0};
    {
        double m[16];
        CopyMatrix4d(wire->EngineWorldMatrix, m);
        ClampedMatrixToAnglesXYZ(m, angles, 0);
    }
    auto* span = new CAttachTwoPoints;
    // The wire's own ends are vertex 0 of group 0 and vertex 0 of group 1; they meet the first and
    // second picked point in that order.
    span->m_ChildPoints[0] = new CAttachPointIndex(0, 0, wire->Name);
    span->m_ChildPoints[1] = new CAttachPointIndex(0, 1, wire->Name);
    const double none[3] = {0, 0, 0};
    span->m_ParentPoints[0] = MakePointAttachment(Modes[0], PointPicks[1][0], none);
    span->m_ParentPoints[1] = MakePointAttachment(Modes[1], PointPicks[2][0], none);

    CAttachBase* before = wire->AttachSolver;
    const int beforeFlag = wire->AttachmentPoint;
    C3dObject* beforeFirst = wire->m_FirstParent;
    C3dObject* beforeSecond = wire->m_SecondParent;
    const CString beforeNames[2] = {wire->m_FirstParentName, wire->m_SecondParentName};
    CAttachBase* beforeSpan = wire->m_Attach;
    wire->m_FirstParent = first;
    wire->m_SecondParent = second;
    wire->m_FirstParentName = first->Name;
    wire->m_SecondParentName = second->Name;
    wire->m_Attach = nullptr; // solved through its attachment while it is inserted
    wire->AttachSolver = span;
    wire->AttachmentPoint = 1;
    world->AssemblyResultOk = 1;
    world->m_PairCompArray.ReArrangePairs(first, wire);
    world->RemoveObject(wire);
    const int keep = doc->KeepInsertPosition;
    doc->KeepInsertPosition = 1;
    doc->InsertObject(wire, first);
    doc->KeepInsertPosition = keep;
    const bool solved = world->AssemblyResultOk != 0;
    world->AssemblyResultOk = 0;
    // The wire stays a top-level object; the span keeps it between its ends.
    wire->AttachSolver = nullptr;
    wire->AttachmentPoint = 0;
    // Runs after the solver is taken off the wire, so the solved world position is kept while the
    // link to the first object goes.
    ReparentKeepingWorldPosition(world, wire, nullptr);
    if (solved) {
        RestoreEngineAxes(world, wire, Assembly().Saved.axes);
        wire->UpDateAssemOffSet(angles, world);
        wire->UpdateRotEngMatWorld();
        // The wire owns one span. The old one is freed only after a successful solve, since a
        // failure still has to give it back; in that case the new one is freed instead.
        delete beforeSpan;
        wire->m_Attach = span;
        delete before;
        AssembledThisSession = 1;
        Assembly().ChildAssembledFlag = 1;
    } else {
        Message("can not assemble chosen object,please make sure details were chosen apropriately");
        delete span;
        wire->m_Attach = beforeSpan;
        wire->AttachSolver = before;
        wire->AttachmentPoint = beforeFlag;
        wire->m_FirstParent = beforeFirst;
        wire->m_SecondParent = beforeSecond;
        wire->m_FirstParentName = beforeNames[0];
        wire->m_SecondParentName = beforeNames[1];
    }
    doc->RebuildTree();
    doc->RedrawViews();
    world->SetOldSeletedObj(nullptr);
    Refresh();
}

// Replays one end of the wire in the mode it was stored with. A kind that is neither a single nor
// a multi-pick point leaves the end open: Step is set, but no point is finished.
void CAssemblyTab6::ReplayEnd(int step, CAttachPoint* point) {
    Step = step;
    const size_t slot = static_cast<size_t>(Steps()[static_cast<size_t>(step)].modeSlot);
    // The end keeps the mode it was made with.
    if (auto* index = dynamic_cast<CAttachPointIndex*>(point)) {
        Modes[slot] = kPointPick;
        SubPick = 0;
        OnPointPicked(index->m_VertexIndex, index->m_GroupIndex, index->m_ObjectName);
    } else if (auto* multi = dynamic_cast<CAttachPointMulti*>(point)) {
        Modes[slot] = multi->IsKindOf(CAttachPointCenterLine::GetThisClass())     ? kPoint2Center
                      : multi->IsKindOf(CAttachPointCenterCircle::GetThisClass()) ? kPoint3Center
                      : multi->IsKindOf(CAttachPointCenterSphere::GetThisClass()) ? kPoint4Center
                                                                                  : kPointIntersection;
        for (int i = 0; i < multi->PickCount(); ++i) {
            SubPick = i;
            OnPointPicked(multi->m_VertexIndex[i], multi->m_GroupIndex[i], multi->m_ObjectNames[i]);
        }
    } else {
        return;
    }
    SubPick = 0;
    FinishPoint(Steps()[static_cast<size_t>(step)]);
    ClearBuffer();
}

// Restores the page from the wire's stored span. An end object is taken from its pointer or, when
// that is null, looked up by name. With both found the page goes to step 5; with only the first it
// stops at step 3 to ask for the second, and without the first at step 1. Without a two-point span
// nothing is replayed.
void CAssemblyTab6::ReopenWire() {
    auto* wire = static_cast<C3dObjectWire*>(Objects[0]);
    auto* span = dynamic_cast<CAttachTwoPoints*>(wire->m_Attach);
    C3dWorld* world = ActiveWorld();
    if (!span || !world) return;
    int handled = 0;
    C3dObject* first = wire->m_FirstParent ? wire->m_FirstParent : world->FindObject(wire->m_FirstParentName);
    C3dObject* second =
        wire->m_SecondParent ? wire->m_SecondParent : world->FindObject(wire->m_SecondParentName);
    if (first) {
        Step = 1;
        TakeObject(Steps()[1], first, handled, true);
        if (span->m_ParentPoints[0]) ReplayEnd(2, span->m_ParentPoints[0]);
    }
    if (second) {
        Step = 3;
        TakeObject(Steps()[3], second, handled, true);
        if (span->m_ParentPoints[1]) ReplayEnd(4, span->m_ParentPoints[1]);
    }
    if (first && second) {
        Step = 5;
        ShowStep(5);
        // A stored height takes the place of the distance that replaying the points has just
        // worked out; 0 leaves that distance.
        if (wire->m_Height != 0) WireLength = RoundTo5Decimals(wire->m_Height);
    } else {
        Step = first ? 3 : 1;
        ShowStep(Step);
    }
    // TakeObject notes the object taken last, which is now an end object, so the wire is put back
    // as the one being worked on.
    world->m_AssemChild = wire;
    ShowStepPrompt();
    EnableStepControls();
    Refresh();
}

// Clears the picked ends and goes on with the same wire at step 1. The wire is read before the
// machine is reset and put back directly. Without a wire the page stays as the reset leaves it. A
// span already stored in the wire is not removed.
void CAssemblyTab6::OnReset() {
    C3dWorld* world = ActiveWorld();
    if (!world) return;
    C3dObject* wire = Objects[0];
    AssembledThisSession = 0;
    Assembly().ChildAssembledFlag = 0;
    FirstPoint[0] = FirstPoint[1] = FirstPoint[2] = 0;
    SecondPoint[0] = SecondPoint[1] = SecondPoint[2] = 0;
    WireLength = 0;
    CPickStepMachine::OnReset();
    // The page goes on with the same wire.
    if (wire) {
        Objects[0] = wire;
        world->m_AssemChild = wire;
        SetObjectAlpha(wire, 1.0);
        Step = 1;
        ShowStep(1);
        ShowStepPrompt();
        EnableStepControls();
        Refresh();
    }
}

// Starts empty each time. ReopenObject is not read here, because a wire is reopened by TakeObject
// when it is picked.
void CAssemblyTab6::OnTabSelected() {
    C3dWorld* world = ActiveWorld();
    if (!world) return;
    for (C3dObject*& o : Objects)
        o = nullptr;
    AssembledThisSession = 0;
    CPickStepMachine::OnReset();
    FirstPoint[0] = FirstPoint[1] = FirstPoint[2] = 0;
    SecondPoint[0] = SecondPoint[1] = SecondPoint[2] = 0;
    WireLength = 0;
    Refresh();
}

void CAssemblyTab6::RestoreChildState() {
    // The page keeps no earlier state: it only refreshes the object it worked on.
    C3dWorld* world = ActiveWorld();
    C3dObject* o = world ? world->m_AssemChild : nullptr;
    if (!o) return;
    o->UpdateOriginExpr();
    o->UpdateRotationExpr();
    if (CModelDocument* doc = ActiveDocument()) {
        doc->RebuildTree();
        doc->RedrawViews();
    }
}

// ---- parent assignment ------------------------------------------------------------------------------

namespace {

std::vector<PickStep> ParentSteps() {
    std::vector<PickStep> s(4);
    s[0] = {StepKind::Object, 0, -1, 0, -1, 0, "Child Object:"};
    s[1] = {StepKind::Object, 1, -1, 0, -1, 1, "Parent Object:"};
    s[2] = {StepKind::Ready};
    s[3] = {StepKind::Done};
    return s;
}

} // namespace

CAssemblyTab5::CAssemblyTab5() : CAssemblyPage(ParentSteps(), 0) {
    PageIndex = kPageParent;
}

bool CAssemblyTab5::ObjectAllowed(const PickStep& step, C3dObject* object) {
    return CAssemblyPage::ObjectAllowed(step, object);
}

// Records the parent once and then holds it until ParentSaved is cleared. The call in OnOK
// therefore does not replace the parent noted when the child was picked.
void CAssemblyTab5::SaveParent() {
    if (!Objects[0] || ParentSaved) return;
    Assembly().Saved.parent = Objects[0]->Parent;
    ParentSaved = 1;
}

// Step 0 may divert to a reopening; otherwise the child is taken and leaves the parent list. Step
// 1 takes the parent. Objects at later steps are ignored.
void CAssemblyTab5::TakeObject(const PickStep& step, C3dObject* object, int& handled, bool force) {
    if (Step == 0) {
        const int route = ParentReopenRoute(object);
        if (TryReopen(object, handled, force, route)) return;
        CAssemblyPage::TakeObject(step, object, handled, force);
        SelectInCombo(ChildCombo, ChildObjectIndex, object);
        RemoveFromParentCombo(object);
        if (C3dWorld* world = ActiveWorld()) world->PickObjectsSingly = world->PartsAndToolsPickable = 0;
        // The parent it has now is the one a take-back returns it to.
        ParentSaved = 0;
        SaveParent();
    } else if (Step == 1) {
        CAssemblyPage::TakeObject(step, object, handled, force);
        SelectInCombo(ParentCombo, ParentObjectIndex, object);
    }
}

void CAssemblyTab5::EnableStepControls() {
    CPickPageView* v = View();
    if (!v) return;
    v->EnableControl(kCtlAssignChild, Step == 0);
    v->EnableControl(kCtlAssignParent, Step == 1);
    v->EnableControl(kCtlNew, Step >= 2);
    v->EnableControl(kCtlBack, Step >= 1);
    v->EnableControl(kCtlReset, Step >= 1);
    v->EnableControl(kCtlCompute, Step >= 2);
}

// Moves the child under the new parent without changing its place in the world. It acts at step 2
// only, after a last look whether both objects still exist, and then advances.
void CAssemblyTab5::OnOK() {
    C3dWorld* world = ActiveWorld();
    CModelDocument* doc = ActiveDocument();
    if (!world || !doc || !KeepLiveObjects()) return;
    SaveParent();
    world->SetOldSeletedObj(nullptr);
    C3dObject* child = Objects[0];
    C3dObject* parent = Objects[1];
    if (!child || !parent || Step != 2) return;
    if (View()) View()->MembersFromControls();
    // A parent below the child, or the child itself, would close a ring in the tree. The attaching
    // pages cut the branch off in this case; this page refuses and stays at its step.
    if (InSubtreeOf(parent, child)) {
        Message("The parent object lies inside the child object's own subtree: choose another parent.");
        return;
    }
    // Cleared before the move because MoveKeepingPlace writes back the flag it finds. No
    // attachment and flag 0 is what ReopenRoute recognises as this page's work.
    child->AttachmentPoint = 0;
    MoveKeepingPlace(world, child, parent);
    child->AttachmentPoint = 0;
    doc->RebuildTree();
    doc->MarkModified();
    AssembledThisSession = 1;
    Assembly().ChildAssembledFlag = 1;
    AdvancePickStep();
}

// An assignment made in this session stands. Otherwise the child goes back to the recorded parent,
// and the move is skipped if it is already there.
void CAssemblyTab5::RestoreChildState() {
    C3dWorld* world = ActiveWorld();
    C3dObject* child = Objects[0];
    if (!world || !child) return;
    if (ComputeEnabled() && AssembledThisSession) return;
    if (ParentSaved && child->Parent != Assembly().Saved.parent)
        MoveKeepingPlace(world, child, Assembly().Saved.parent);
    child->UpdateOriginExpr();
    child->UpdateRotationExpr();
    if (CModelDocument* doc = ActiveDocument()) {
        doc->RebuildTree();
        doc->RedrawViews();
    }
}

// Goes back from step 2 or 3 straight to choosing the parent, and from step 1 to choosing the
// child. Whether an assignment was made is noted before the flag is cleared, because the move back
// depends on it.
void CAssemblyTab5::OnBack() {
    C3dWorld* world = ActiveWorld();
    if (!world || Step == 0) return;
    if (View()) View()->MembersFromControls();
    const bool assigned = AssembledThisSession != 0;
    AssembledThisSession = 0;
    Assembly().ChildAssembledFlag = 0;
    if (Step >= 2) {
        // The assignment is taken back: the child returns to the parent it had when it was picked.
        if (assigned && Objects[0] && ParentSaved)
            MoveKeepingPlace(world, Objects[0], Assembly().Saved.parent);
        SetObjectAlpha(Objects[1], 0.3);
        Objects[1] = nullptr;
        world->m_AssemParent = nullptr;
        ParentObjectIndex = 0;
        Step = 1;
    } else {
        AddParentCandidate(Objects[0]);
        SetObjectAlpha(Objects[0], 0.3);
        Objects[0] = nullptr;
        world->m_AssemChild = nullptr;
        ChildObjectIndex = 0;
        Step = 0;
    }
    SubPick = 0;
    world->PickObjectsSingly = 0;
    if (CModelDocument* doc = ActiveDocument()) {
        doc->RebuildTree();
        doc->RedrawViews();
    }
    ShowStep(Step);
    ShowStepPrompt();
    HighlightStepObjects();
    EnableStepControls();
    Refresh();
}

void CAssemblyTab5::OnReset() {
    C3dWorld* world = ActiveWorld();
    if (!world) return;
    C3dObject* child = Objects[0];
    // An assignment not confirmed by New goes back; the child keeps the parent it had when picked.
    if (child && ParentSaved && AssembledThisSession) MoveKeepingPlace(world, child, Assembly().Saved.parent);
    AssembledThisSession = 0;
    Assembly().ChildAssembledFlag = 0;
    // Offered again before the reset; taking the child below removes it from the parent list once
    // more.
    AddParentCandidate(child);
    CPickStepMachine::OnReset();
    ChildObjectIndex = ParentObjectIndex = 0;
    if (child) {
        world->PickObjectsSingly = 1;
        world->SetSelectedObject(child);
        int handled = 0;
        // TakeObject records the child's parent anew. The move back above has to come first, or
        // the assigned parent would be recorded as the one to return to.
        TakeObject(Steps()[0], child, handled, true);
        AdvancePickStep();
    }
}

// Confirms the assignment: the child stays where it is, and with ParentSaved cleared nothing can
// be taken back any more.
void CAssemblyTab5::OnNew() {
    C3dWorld* world = ActiveWorld();
    if (!world) return;
    AddParentCandidate(Objects[0]);
    AssembledThisSession = 0;
    ParentSaved = 0;
    CPickStepMachine::OnReset();
    ChildObjectIndex = ParentObjectIndex = 0;
    world->ClearAssemblySelection();
    if (CModelDocument* doc = ActiveDocument()) doc->RedrawViews();
}

void CAssemblyTab5::OnTabSelected() {
    C3dWorld* world = ActiveWorld();
    if (!world) return;
    Objects[0] = world->m_AssemChild;
    Objects[1] = world->m_AssemParent;
    // Cleared before OnReset, which would otherwise move the object just read from the world to a
    // parent recorded for another one.
    AssembledThisSession = 0;
    ParentSaved = 0;
    ShowStep(0);
    world->ClearSelectedObject();
    OnReset();
    if (Assembly().ReopenObject) ReopenAssembly();
    Refresh();
}

// Accepts only an object with a parent and no attachment. Child and parent are selected and taken
// in turn with force, and the page stops at step 2, where OnOK works. ReopenObject is cleared on
// both ways out, so that later picks can be reopened.
void CAssemblyTab5::ReopenAssembly() {
    C3dWorld* world = ActiveWorld();
    AssemblySession& session = Assembly();
    C3dObject* object = session.ReopenObject;
    if (!world || !object || !object->Parent || object->AttachSolver) {
        session.ReopenObject = nullptr;
        return;
    }
    int handled = 0;
    Step = 0;
    world->SetSelectedObject(object);
    TakeObject(Steps()[0], object, handled, true);
    Step = 1;
    world->SetSelectedObject(object->Parent);
    TakeObject(Steps()[1], object->Parent, handled, true);
    ShowStep(2);
    Step = 2;
    EnableStepControls();
    session.ReopenObject = nullptr;
    Refresh();
}

} // namespace dravik
