/*
 * Copies a model object in a ring about an axis or in a grid, and copies its motion axes with it.
 * Each page is a step machine: the view asks what may be picked, passes each pick in, then calls
 * AdvancePickStep to move on. Compute takes the source out of its parent, makes the numbered
 * copies, places them and puts source and copies back under the parent. Between these stages
 * copies are known only by name, source name plus number, so the source must keep its name until a
 * run is undone or released.
 */
#include "editing/CopyTool.h"

#include "editing/CopyNumbering.h"

#include "core/ActiveModel.h"
#include "core/ModelDocument.h"
#include "core/PickHelpers.h"
#include "core/Reparent.h"
#include "core/SolverBridge.h"

#include "fw/Reporter.h"
#include "vexel/3dColor.h"
#include "vexel/3dEngineList.h"
#include "vexel/3dObject.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dObjectPart.h"
#include "vexel/3dObjectSplineExtrude.h"
#include "vexel/3dObjectSplineLathe.h"
#include "vexel/3dObjectTrack.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/Math3d.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace dravik {

// The function-local static gives one shared slot, null until a caller assigns through the
// returned reference.
PickTargetProtocol*& OpenCopyTarget() {
    static PickTargetProtocol* target = nullptr;
    return target;
}

namespace {

// Row-major product: translation sits in elements 3, 7 and 11 and is added only when w is
// non-zero, so points pass 1 and directions pass 0. The output must not be the input array,
// because out[0] is written before v[0] is read for the next row.
void Apply(const double m[16], const double v[3], double out[3], int w) {
    for (int r = 0; r < 3; ++r)
        out[r] = m[r * 4] * v[0] + m[r * 4 + 1] * v[1] + m[r * 4 + 2] * v[2] + (w ? m[r * 4 + 3] : 0);
}

// A vector shorter than 1e-13 gives false and is left unchanged; callers use this as their test
// for a zero direction or for picks on one line.
bool Normalise(double v[3]) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length < 1e-13) return false;
    for (int i = 0; i < 3; ++i)
        v[i] /= length;
    return true;
}

// Clears rounding residue: the cosine of 90 degrees comes out near 6e-17 and becomes a true 0, so
// quarter turns leave no tiny offsets in origins and expressions.
void Snap(double* v, int n) {
    for (int i = 0; i < n; ++i)
        if (std::fabs(v[i]) < 1e-13) v[i] = 0;
}

// Starts from the object's present colour, so that only the alpha differs when the colour is set
// again.
void SetObjectAlpha(C3dObject* object, double alpha) {
    if (!object) return;
    C3dColor colour;
    colour.SetColor4fv(&object->Color);
    colour.m_fAlpha = static_cast<float>(alpha);
    object->SetColor4fv(&colour, 0);
}

// Depth first, parents ahead of their children. The skip comes before the recursion, so whatever
// hangs below a light or a kind 4 or 5 object is left out as well.
void Candidates(const C3dObjectArray& objects, std::vector<C3dObject*>& out) {
    for (int i = 0; i < objects.GetSize(); ++i) {
        C3dObject* o = objects.GetAt(i);
        if (!o || o->IsLight() || o->ObjectType == 4 || o->ObjectType == 5) continue;
        out.push_back(o);
        Candidates(o->Children, out);
    }
}

// Entry 0 is the "Pick" line with a null object, so real objects start at index 1 and the
// selection handlers refuse index 0.
std::vector<CopyListEntry> ListEntries(const std::vector<C3dObject*>& objects) {
    std::vector<CopyListEntry> list{{"Pick", nullptr}};
    for (C3dObject* o : objects) {
        if (o->IsKindOfName("C3dObjectNode")) continue;
        // A cube is dropped only when all three sides are at most 0.001; one of 0.001 x 0.001 x 5
        // stays in the list.
        if (auto* cube = dynamic_cast<C3dObjectCube*>(o))
            if (cube->m_Width <= 0.001 && cube->m_Height <= 0.001 && cube->m_Depth <= 0.001) continue;
        list.push_back({o->Name, o});
    }
    return list;
}

// Starts past the "Pick" line and falls back to it, so an object that can be picked in the view
// but is not listed, such as a node, shows as index 0.
int IndexIn(const std::vector<CopyListEntry>& list, C3dObject* object) {
    for (size_t i = 1; i < list.size(); ++i)
        if (list[i].object == object) return static_cast<int>(i);
    return 0;
}

// The world point of a picked vertex; false when it cannot be resolved.
bool PickedPoint(C3dWorld* world, const CopyPick& pick, double out[3]) {
    // The pick holds a name and not a pointer, so it is resolved afresh at each call and fails
    // cleanly once the object has been deleted or renamed.
    C3dObject* object = world ? world->FindObject(pick.name) : nullptr;
    if (!object) return false;
    CAttachPointIndex point(pick.point, pick.face, pick.name);
    if (!point.CalcPoint(world)) return false;
    double m[16];
    object->GetStaticWorldMatrix(m);
    // The attach point is in the object's own coordinates; w = 1 brings in the object's position
    // as well as its turn.
    Apply(m, point.m_Point, out, 1);
    return true;
}

// The world normal of a picked face; false when it cannot be resolved.
bool PickedFace(C3dWorld* world, const CopyPick& pick, double out[3]) {
    C3dObject* object = world ? world->FindObject(pick.name) : nullptr;
    if (!object) return false;
    CAttachFaceIndex face(pick.face, pick.name);
    if (!face.CalcFace(world)) return false;
    double m[16];
    object->GetStaticWorldMatrix(m);
    // A normal has no position, so w = 0 leaves the translation out. The world matrix may change
    // its length, hence the normalising below.
    Apply(m, face.m_Direction, out, 0);
    return Normalise(out);
}

void Cross(const double a[3], const double b[3], double out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Walks source and copy side by side and gives each copied object its own duplicate of the
// source's axis. Every pair of original and duplicate goes into made, which the caller needs to
// redirect expressions.
void DuplicateAxes(C3dWorld* world, C3dObject* source, C3dObject* copy, unsigned& nextIndex,
                   std::vector<std::pair<C3dObjectEngin*, C3dObjectEngin*>>& made) {
    if (!source || !copy) return;
    if (C3dObjectEngin* a = source->Engine) {
        C3dObjectEngin* d = nullptr;
        switch (a->GetEngineType()) {
        case 1: {
            auto* linear = new C3dObjectEnginLinear;
            static_cast<C3dObjectEnginLinear*>(a)->Copy(linear);
            d = linear;
            break;
        }
        case 2: {
            auto* rotary = new C3dObjectEnginRotary;
            static_cast<C3dObjectEnginRotary*>(a)->Copy(rotary);
            d = rotary;
            break;
        }
        case 5:
        case 6:
            // Types 5 and 6 are copied as tracks only if the object really is one; otherwise
            // control falls through to the plain base copy.
            if (auto* track = dynamic_cast<C3dObjectPointVecTrack*>(a)) {
                auto* t = new C3dObjectPointVecTrack;
                track->Copy(t);
                d = t;
                break;
            }
            [[fallthrough]];
        default:
            d = new C3dObjectEngin;
            // The qualified call bypasses any override, so only the base part is written into the
            // plain base object.
            a->C3dObjectEngin::Copy(d);
            break;
        }
        // Also moves nextIndex to one past the largest axis index. It runs before the duplicate
        // joins the world's list, so the new axis does not count itself. With X and X_4 present,
        // the copy of X gets 5.
        const int k = NextEngineCopyNumber(world, a->m_Name, nextIndex);
        // Name and RegName share one number, so the two stay recognisable as the same duplicate.
        d->m_Name.Format("%s_%d", a->m_Name.GetString(), k);
        d->m_RegName.Format("%s_%d", a->m_RegName.GetString(), k);
        d->m_Index = nextIndex;
        copy->Engine = d;
        world->m_EngineList.Append(d);
        made.emplace_back(a, d);
    }
    // The copied children, matched to their sources by the copy's naming.
    int at = 0;
    // The copy's index moves on only after a match. With source children A, B, C and copied
    // children A_1, C_1, A pairs with A_1, B finds C_1 and is passed over, then C pairs with C_1.
    // This relies on both lists keeping the same order.
    for (int i = 0; i < source->Children.GetCount() && at < copy->Children.GetCount(); ++i) {
        C3dObject* s = source->Children.GetAt(i);
        C3dObject* c = copy->Children.GetAt(at);
        if (c->Name.Find(s->Name) != 0) continue; // a child the library could not copy
        DuplicateAxes(world, s, c, nextIndex, made);
        ++at;
    }
}

} // namespace

// A null world gives an empty list.
std::vector<C3dObject*> CopyCandidates(C3dWorld* world) {
    std::vector<C3dObject*> out;
    if (world) Candidates(world->m_ObjectArray, out);
    return out;
}

// Lists the same classes as the chain in CreateNumberedCopy and must be kept in step with it: a
// class accepted here but missing there would make a run that creates nothing. Null gives false,
// since a dynamic_cast of null is null.
bool CanCopyObject(const C3dObject* s) {
    return dynamic_cast<const C3dObjectCone*>(s) || dynamic_cast<const C3dObjectCube*>(s) ||
           dynamic_cast<const C3dObjectPart*>(s) || dynamic_cast<const C3dObjectTool*>(s) ||
           dynamic_cast<const C3dObjectCylinder*>(s) || dynamic_cast<const C3dObjectSphere*>(s) ||
           dynamic_cast<const C3dObjectSplineExtrude*>(s) || dynamic_cast<const C3dObjectSplineLathe*>(s) ||
           dynamic_cast<const C3dObjectMesh*>(s);
}

// Returns a new object that is not yet in the world; the caller has to insert it. Null means a
// missing argument or a class that cannot be copied.
C3dObject* CreateNumberedCopy(C3dWorld* world, C3dObject* source, int n) {
    if (!world || !source) return nullptr;
    world->DetermineObjectCopyNum(n);
    C3dObject* copy = nullptr;
    bool file = false;
    // The first cast that succeeds decides the class, so the order of the tests matters as soon as
    // one of these classes derives from another.
    if (dynamic_cast<C3dObjectCone*>(source))
        copy = new C3dObjectCone;
    else if (dynamic_cast<C3dObjectCube*>(source))
        copy = new C3dObjectCube;
    else if (dynamic_cast<C3dObjectPart*>(source))
        copy = new C3dObjectPart;
    else if (dynamic_cast<C3dObjectTool*>(source))
        copy = new C3dObjectTool;
    else if (dynamic_cast<C3dObjectCylinder*>(source))
        copy = new C3dObjectCylinder;
    else if (dynamic_cast<C3dObjectSphere*>(source))
        copy = new C3dObjectSphere;
    else if (dynamic_cast<C3dObjectSplineExtrude*>(source))
        copy = new C3dObjectSplineExtrude, file = true;
    else if (dynamic_cast<C3dObjectSplineLathe*>(source))
        copy = new C3dObjectSplineLathe, file = true;
    else if (dynamic_cast<C3dObjectMesh*>(source))
        copy = new C3dObjectMesh, file = true;
    if (!copy) return nullptr;
    // Compute, undo and re-parenting rebuild exactly this name to find the copy: source Arm with
    // number 7 gives Arm_7.
    copy->Name.Format("%s_%d", source->Name.GetString(), n);
    source->Copy(copy, 1, 1);
    // Extrusions, lathes and meshes have their file fields and unit set explicitly after the
    // general copy.
    if (file) {
        copy->FileType = source->FileType;
        copy->PathName = source->PathName;
        copy->FileName = source->FileName;
        copy->Unit = source->Unit;
    }
    return copy;
}

// Works in two passes. An expression may refer to an axis that is duplicated later in the walk, so
// no text is rewritten until all the pairs are known.
void CopyObjectEngines(C3dWorld* world, C3dObject* source, C3dObject* copy, unsigned& nextIndex) {
    if (!world) return;
    std::vector<std::pair<C3dObjectEngin*, C3dObjectEngin*>> made;
    DuplicateAxes(world, source, copy, nextIndex, made);
    // Whole identifiers only: MACHINE.X becomes MACHINE.X_5, MACHINE.XB stays.
    for (auto& [original, duplicate] : made) {
        // An axis driven by a macro, or without an expression, has no text to redirect.
        if (duplicate->m_SlaveMacro || duplicate->m_SlaveExpr.IsEmpty()) continue;
        CString text = duplicate->m_SlaveExpr;
        // Every pair is applied in turn, as one expression may name several axes. References to
        // axes outside the copied tree match no pair and go on pointing at the original.
        for (auto& [a, d] : made)
            text = RewriteMachineReference(text, a->m_Name, d->m_Name);
        duplicate->m_SlaveExpr = text;
    }
}

// Makes one copy, enters it in the document and gives it its own axes. nextIndex is carried by
// reference through the whole run, and null is returned before the document is touched.
C3dObject* MakeNumberedCopy(CModelDocument* doc, C3dObject* source, int n, unsigned& nextIndex) {
    C3dWorld* world = doc ? doc->GetWorld() : nullptr;
    C3dObject* copy = CreateNumberedCopy(world, source, n);
    if (!copy) return nullptr;
    // The caller's setting is saved here and put back before the last rebuild, so the forced 1
    // lasts only for this insertion.
    const int keep = doc->KeepInsertPosition;
    doc->KeepInsertPosition = 1;
    doc->AddNewObject(copy, 0);
    doc->RebuildTree();
    // Runs while the copy is in the world.
    CopyObjectEngines(world, source, copy, nextIndex);
    // The copy is taken out only to be inserted again under the source's parent. During a page's
    // compute that parent is null, because the source has been detached first.
    world->RemoveObject(copy);
    doc->InsertObject(copy, source->Parent);
    doc->KeepInsertPosition = keep;
    doc->RebuildTree();
    return copy;
}

void DeleteCopy(CModelDocument* doc, C3dObject* copy) {
    C3dWorld* world = doc ? doc->GetWorld() : nullptr;
    // A pointer the world no longer holds is ignored, so callers may pass a copy that went with an
    // earlier deletion.
    if (!world || !copy || !world->FindObject(copy)) return;
    // The flag is 0 just for this deletion and then returns to its former value.
    const int ask = doc->ObjectEditAllowed;
    doc->ObjectEditAllowed = 0;
    doc->DeleteObject(copy);
    doc->ObjectEditAllowed = ask;
}

// ---- circle page ----------------------------------------------------------------------------------

C3dWorld* CCopyCircle::World() const {
    // Looked up on every call and not stored, so the page follows the active document. It is null
    // when there is none, which is why each handler tests it.
    C3dWorld* world = nullptr;
    GetActiveDocWorld(nullptr, &world);
    return world;
}

CModelDocument* CCopyCircle::Document() const {
    CModelDocument* doc = nullptr;
    GetActiveDocWorld(&doc, nullptr);
    return doc;
}

void CCopyCircle::SetAlpha(C3dObject* object, double alpha) {
    if (!object) return;
    // The object is registered with the dimming before its alpha is changed.
    m_tool.dimming.Remember(object);
    SetObjectAlpha(object, alpha);
    if (CModelDocument* doc = Document()) doc->RedrawViews();
}

void CCopyCircle::FillLists() {
    List = ListEntries(CopyCandidates(World()));
}

void CCopyCircle::OnInitDialog() {
    CModelDocument* doc = Document();
    C3dWorld* world = World();
    if (doc) {
        // Copy picking and the five other pick modes exclude each other, so turning this one on
        // turns the rest off.
        doc->CopyPicking = 1;
        doc->AssemblyPicking = doc->MotionPicking = doc->MeasurePicking = doc->TurretPicking = doc->ChainPicking = 0;
    }
    if (world) {
        world->m_PickHint = 0;
        world->m_PickToolOpen = 1;
    }
    FillLists();
    // Set here and not in ResetSteps, so the page does not put the count back to 1 on Reset or
    // New.
    Count = 1;
    ResetSteps();
}

// Steps 0 and 1 ask for an object, step 2 for a vertex, and step 3 for a face, with a vertex as
// well when the axis comes from three points. From step 4 on nothing is asked for. Controls are
// read first so that the modes are current.
void CCopyCircle::GetPickRequest(PickRequest& request) {
    if (m_view) m_view->ReadControls();
    request = PickRequest{};
    if (Step <= 1) request.wantObject = 1;
    if (Step == 2) request.wantFace = request.wantFacePoint = 1;
    if (Step == 3) {
        request.wantFace = 1;
        request.wantFacePoint = AxisMode == 1;
    }
}

int CCopyCircle::CanPickObject(C3dObject* object) {
    if (!object || !World()) return 0;
    // Centre points must lie on the centre object. Step 3 has no such limit, so the axis may be
    // taken from any object.
    if (Step == 2 || Step == 5) return object == CentreObject;
    if (object->IsKindOfName("C3dObjectMesh")) object->FaceSelectMode = 1;
    return 1;
}

// Stores the pick but does not move the step; AdvancePickStep has to follow. Beyond step 1 it
// returns before the alpha change, so an object clicked for its face or vertex keeps its
// transparency.
void CCopyCircle::OnObjectPicked(C3dObject* object, int&) {
    C3dWorld* world = World();
    if (!object || !world) return;
    world->m_PickHint = 1;
    if (Step == 0) {
        Object = object;
        ObjectIndex = IndexIn(List, object);
    } else if (Step == 1) {
        CentreObject = object;
        CentreObjectIndex = IndexIn(List, object);
        world->m_AssemChild = object;
    } else {
        return;
    }
    SetAlpha(object, 1.0);
}

void CCopyCircle::OnFacePicked(int face, const CString& objectName) {
    // A face pick has no vertex, so -1 stands in the point field.
    if (Step == 3 && AxisMode == 0) AxisFace = {-1, face, objectName};
    if (C3dWorld* world = World())
        if (C3dObject* selected = world->m_SelectedObject; selected && selected->HighlightedFace >= 0) {
            selected->ResetFaceHighlight(static_cast<unsigned>(selected->HighlightedFace));
            selected->HighlightedFace = -1;
        }
}

// Writes to slot SubPick, which AdvancePickStep moves only afterwards; called the other way round,
// the pick would land in the next slot.
void CCopyCircle::OnPointPicked(int point, int face, const CString& objectName) {
    const CopyPick pick{point, face, objectName};
    if (Step == 2 && SubPick >= 0 && SubPick < 12) CentrePicks[SubPick] = pick;
    if (Step == 3 && SubPick >= 0 && SubPick < 4) AxisPicks[SubPick] = pick;
    if (C3dWorld* world = World()) world->m_FaceLock = 0;
}

// SubPick returning to 0 is the signal that the current step has all its picks, and only then does
// Step rise. The object steps need a single pick, so they set 0 directly.
void CCopyCircle::AdvancePickStep() {
    if (m_view) m_view->ReadControls();
    switch (Step) {
    case 0:
    case 1: SubPick = 0; break;
    case 2:
        SubPick = NextPointSubPick(CentreMode, SubPick);
        SetAlpha(CentreObject, 0.3);
        break;
    case 3: SubPick = NextFaceSubPick(AxisMode, SubPick); break;
    // Steps 4 and 5 are left by Compute, New, Back or Reset and not by a pick.
    default: Refresh(); return;
    }
    if (SubPick == 0) ++Step;
    ShowPrompt();
    Refresh();
}

void CCopyCircle::ShowPrompt() {
    CString text;
    int typed = 0;
    // The typed centre, mode 4 on this page, is passed to the prompt builder as 5. Picks are
    // counted from 0 here and from 1 in the prompt, hence the + 1.
    if (Step == 2) BuildPointPickPrompt(CentreMode == 4 ? 5 : CentreMode, SubPick + 1, "First Point:", &typed, text);
    if (Step == 3) BuildFacePickPrompt(AxisMode, SubPick + 1, "", &typed, text);
    if (Step == 0) text = "Select Object";
    if (Step == 1) text = "Select center";
    if (Step == 4) text = "Compute";
    if (m_view) m_view->SetStatusText(text);
}

// Same wording as ShowPrompt for the vertex and face steps, but empty in the other steps.
CString CCopyCircle::Prompt() const {
    CString text;
    int typed = 0;
    if (Step == 2) BuildPointPickPrompt(CentreMode == 4 ? 5 : CentreMode, SubPick + 1, "First Point:", &typed, text);
    if (Step == 3) BuildFacePickPrompt(AxisMode, SubPick + 1, "", &typed, text);
    return text;
}

// A choice from the list takes the same path as a click in the view: permission, storing the pick,
// then advancing. The "Pick" line and choices made outside step 0 are ignored.
void CCopyCircle::OnObjectSelected(int index) {
    C3dWorld* world = World();
    if (!world || index <= 0 || index >= static_cast<int>(List.size()) || Step != 0) return;
    C3dObject* object = List[static_cast<size_t>(index)].object;
    world->SetSelectedObject(object);
    int stop = 0;
    if (!CanPickObject(object)) return;
    OnObjectPicked(object, stop);
    AdvancePickStep();
}

void CCopyCircle::OnCentreObjectSelected(int index) {
    C3dWorld* world = World();
    if (!world || index <= 0 || index >= static_cast<int>(List.size()) || Step != 1) return;
    C3dObject* object = List[static_cast<size_t>(index)].object;
    world->SetSelectedObject(object);
    int stop = 0;
    if (!CanPickObject(object)) return;
    OnObjectPicked(object, stop);
    AdvancePickStep();
}

// A change of mode drops the progress of the centre picks and starts step 2 from its first one.
void CCopyCircle::OnCentreModeChanged(int mode) {
    CentreMode = mode;
    Step = 2;
    SubPick = 0;
    ShowPrompt();
    // "Edit": the centre is typed in world coordinates; Cancel leaves the step waiting.
    if (mode == 4) {
        double xyz[3] = {0, 0, 0};
        if (m_view && m_view->EditTypedValue(xyz)) {
            std::copy(xyz, xyz + 3, TypedCentre);
            // A typed centre needs no picks, so the dimming and the step change that
            // AdvancePickStep would do happen here.
            SetAlpha(CentreObject, 0.3);
            Step = 3;
            ShowPrompt();
        }
    }
    Refresh();
}

void CCopyCircle::OnAxisModeChanged(int mode) {
    AxisMode = mode;
    SubPick = 0;
    ShowPrompt();
    // The typed axis is asked for only when the page is waiting for an axis; at other steps just
    // the mode is recorded.
    if (mode == 2 && Step == 3) {
        double xyz[3] = {0, 0, 0};
        if (m_view && m_view->EditTypedValue(xyz)) {
            // Typing (0, 0, 5) stores (0, 0, 1). A zero vector has no direction, so it brings up
            // the message and the step stays at 3.
            if (Normalise(xyz)) {
                std::copy(xyz, xyz + 3, TypedAxis);
                Step = 4;
                ShowPrompt();
            } else {
                AfxMessageBox("Normalized Chosen Face does not equal 1, try again", MB_OK | MB_ICONEXCLAMATION);
            }
        }
    }
    Refresh();
}

// Each input belongs to one step, which forces the order of work; ids not listed are always
// enabled.
bool CCopyCircle::ControlEnabled(int id) const {
    switch (id) {
    case kCopyObjectList: return Step == 0;
    case kCopyCentreObjectList: return Step == 1;
    case kCopyCentreMode: return Step == 2;
    case kCopyAxisMode: return Step == 3;
    case kCopyCompute: return Step == 4;
    case kCopyNew: return Step == 5;
    case kCopyBack: return Step >= 1;
    default: return true;
    }
}

// 2 is done, 1 is current and 0 is still to come. From step 4 on there is nothing left to pick, so
// every row shows done.
int CCopyCircle::LedState(int row) const {
    if (Step >= 4 || row < Step) return 2;
    return row == Step ? 1 : 0;
}

bool CCopyCircle::Centre(double out[3]) const {
    C3dWorld* world = World();
    if (!world) return false;
    // A typed centre is already in world coordinates and skips the matrix step below.
    if (CentreMode == 4) {
        std::copy(TypedCentre, TypedCentre + 3, out);
        return true;
    }
    int v[4], g[4];
    CString n[4];
    for (int i = 0; i < 4; ++i)
        v[i] = CentrePicks[i].point, g[i] = CentrePicks[i].face, n[i] = CentrePicks[i].name;
    CAttachPoint* point = nullptr;
    // All four solvers are built from the same picks, and the mode only selects which one is
    // evaluated. They live on the stack, so the chosen pointer is valid only inside this function.
    CAttachPointIndex single(v[0], g[0], n[0]);
    CAttachPointCenterLine line(v, g, n);
    CAttachPointCenterCircle circle(v, g, n);
    CAttachPointCenterSphere sphere(v, g, n);
    switch (CentreMode) {
    case 1: point = &line; break;
    case 2: point = &circle; break;
    case 3: point = &sphere; break;
    default: point = &single; break;
    }
    if (!point->CalcPoint(world)) return false;
    // The solved point is relative to the object of the first pick, so that object's matrix takes
    // it to the world; the centre object stands in when the name is not found.
    C3dObject* on = world->FindObject(n[0]);
    if (!on) on = CentreObject;
    if (!on) return false;
    double m[16];
    on->GetStaticWorldMatrix(m);
    Apply(m, point->m_Point, out, 1);
    return true;
}

bool CCopyCircle::Axis(double out[3]) const {
    C3dWorld* world = World();
    if (!world) return false;
    if (AxisMode == 2) {
        std::copy(TypedAxis, TypedAxis + 3, out);
        return Normalise(out);
    }
    if (AxisMode == 0) return PickedFace(world, AxisFace, out);
    double p[3][3];
    for (int i = 0; i < 3; ++i)
        if (!PickedPoint(world, AxisPicks[i], p[i])) return false;
    // Two edges from the first point span the plane, and their cross product is the axis. Points
    // (0,0,0), (1,0,0), (0,1,0) give +Z; swapping the last two gives -Z and turns the ring the
    // other way. Three points on one line give a zero product and so false.
    const double a[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
    const double b[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
    Cross(a, b, out);
    return Normalise(out);
}

void CCopyCircle::OnCompute() {
    C3dWorld* world = World();
    CModelDocument* doc = Document();
    if (!world || !doc || Step != 4 || !Object || !world->FindObject(Object)) return;
    if (m_view) m_view->ReadControls();
    const int n = Count;
    double c[3], d[3];
    // Centre, axis and object kind are all checked before the model is changed, so a refused
    // compute leaves it as it was.
    if (!Centre(c) || !Axis(d)) {
        AfxMessageBox("An object of the picks is no longer in the model. Pick again.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!CanCopyObject(Object)) {
        AfxMessageBox("Objects of this kind cannot be copied.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    C3dObject* parent = Object->Parent;
    HadParent = parent ? 1 : 0;
    // The centre is in world coordinates and is subtracted from Origin further down, so the object
    // must stand at the top level while the ring is worked out.
    if (parent) ReparentObject(nullptr, Object, nullptr);
    FirstNumber = NextObjectCopyNumber(world, Object->Name);
    // Together with FirstNumber this records the run for DeleteLastRun. A count below zero is
    // stored as 0 and the loops below do nothing.
    LastCount = std::max(0, n);
    for (int i = 0; i < n; ++i)
        MakeNumberedCopy(doc, Object, FirstNumber + i, m_tool.nextAxisIndex);
    // The model is solved before the source's origin and world matrix are read, since every copy
    // is placed from them.
    SolveParametricModel();
    double o[3] = {Object->Origin[0], Object->Origin[1], Object->Origin[2]};
    double objectWorld[16];
    Object->GetStaticWorldMatrix(objectWorld);
    for (int j = 1; j <= n; ++j) {
        CString name;
        name.Format("%s_%d", Object->Name.GetString(), FirstNumber + j - 1);
        C3dObject* copy = world->FindObject(name);
        // A copy that could not be made leaves a gap in the ring; the others keep their angles
        // because these depend on j alone.
        if (!copy) continue;
        // The source holds the place at 0 degrees, hence n + 1 parts: a count of 3 gives 90, 180
        // and 270.
        const double theta = j * 360.0 / (n + 1);
        double r[16], axis[3] = {d[0], d[1], d[2]};
        if (std::fabs(theta) < 1e-13) {
            for (int i = 0; i < 16; ++i)
                r[i] = i % 5 == 0 ? 1 : 0;
        } else {
            AxisAngleMatrix4d(axis, theta, r);
        }
        Snap(r, 16);
        // Turns the offset from the centre, not the position itself. With the object at (10,0,0),
        // centre (4,0,0), axis Z and a count of 1, the offset (6,0,0) becomes (-6,0,0) and the
        // copy lands at (-2,0,0).
        const double oc[3] = {o[0] - c[0], o[1] - c[1], o[2] - c[2]};
        double turned[3];
        Apply(r, oc, turned, 0);
        Snap(turned, 3);
        for (int i = 0; i < 3; ++i)
            copy->Origin[i] = c[i] + turned[i];
        double rotation[16];
        // The ring's turn is applied after the object's own rotation, so each copy also faces
        // round the circle and does not merely move along it.
        MultiplyMatrix4d(r, Object->RotationMatrix, rotation);
        // Clears elements 3, 7, 11 and 12 to 14, so that with element 15 at 1 the matrix is a pure
        // rotation before the angles are taken from it.
        for (int i = 0; i < 3; ++i)
            rotation[i * 4 + 3] = rotation[12 + i] = 0;
        rotation[15] = 1;
        CopyMatrix4d(rotation, copy->RotationMatrix);
        MatrixToAnglesXYZ(rotation, copy->Rotation[0], copy->Rotation[1], copy->Rotation[2], 0);
        MultiplyMatrix4d(r, objectWorld, copy->WorldMatrix);
        // The expressions are refreshed after origin and angles are final, so that they carry the
        // new values.
        copy->UpdateOriginExpr();
        copy->UpdateRotationExpr();
        copy->UpdateRotEngMatWorld();
        // The duplicated axes turn with the copy and keep plain vectors.
        std::vector<C3dObject*> carriers{copy};
        for (int k = 0; k < copy->Children.GetCount(); ++k)
            carriers.push_back(copy->Children.GetAt(k));
        for (C3dObject* carrier : carriers) {
            C3dObjectEngin* e = carrier->Engine;
            if (!e) continue;
            double v[3];
            Apply(r, e->m_Direction, v, 0);
            std::copy(v, v + 3, e->m_Direction);
            if (auto* linear = dynamic_cast<C3dObjectEnginLinear*>(e)) {
                delete linear->m_DirectionFace;
                // The axis stays in use after this, so the deleted reference has to be null; the
                // turned direction above is what remains.
                linear->m_DirectionFace = nullptr;
            } else if (auto* rotary = dynamic_cast<C3dObjectEnginRotary*>(e)) {
                Apply(r, rotary->m_Center, v, 0);
                std::copy(v, v + 3, rotary->m_Center);
                delete rotary->m_DirectionFace;
                rotary->m_DirectionFace = nullptr;
                delete rotary->m_CenterPoint;
                rotary->m_CenterPoint = nullptr;
            }
        }
    }
    // The source goes back first, then each copy on its own, because the copies were made while
    // the source had no parent and so did not receive one.
    if (HadParent && world->FindObject(parent)) {
        ReparentObject(nullptr, Object, parent);
        for (int j = 0; j < n; ++j) {
            CString name;
            name.Format("%s_%d", Object->Name.GetString(), FirstNumber + j);
            if (C3dObject* copy = world->FindObject(name)) ReparentObject(nullptr, copy, parent);
        }
    }
    doc->MarkModified();
    doc->RebuildTree();
    doc->RedrawViews();
    Step = 5;
    Refresh();
}

// Rebuilds the names of the last run and deletes those still present: first number 5 with a count
// of 3 means _5, _6 and _7. Names that are gone are passed over.
void CCopyCircle::DeleteLastRun() {
    C3dWorld* world = World();
    CModelDocument* doc = Document();
    if (!world || !doc || !Object || !world->FindObject(Object)) return;
    for (int i = 0; i < LastCount; ++i) {
        CString name;
        name.Format("%s_%d", Object->Name.GetString(), FirstNumber + i);
        C3dObject* copy = world->FindObject(name);
        if (!copy) continue;
        // Picks on a copy of the run go with it.
        if (CentreObject && (CentreObject == copy || world->FindObject(CentreObject) == nullptr)) CentreObject = nullptr;
        DeleteCopy(doc, copy);
        // The centre object may have been a child of the copy and deleted with it, which only
        // shows after the deletion.
        if (CentreObject && !world->FindObject(CentreObject)) CentreObject = nullptr;
    }
    // With the count at 0 a second call deletes nothing.
    LastCount = 0;
    doc->RedrawViews();
}

// Step names the task still to do, so going back drops the data of the task before it and lowers
// Step by one.
void CCopyCircle::OnBack() {
    C3dWorld* world = World();
    if (!world || Step == 0) return;
    switch (Step) {
    case 1: Object = nullptr, ObjectIndex = 0; break;
    case 2:
        CentreObject = nullptr, CentreObjectIndex = 0;
        world->m_AssemChild = nullptr;
        break;
    case 3:
        if (SubPick >= 0 && SubPick < 12) CentrePicks[SubPick] = CopyPick{};
        break;
    case 4: AxisFace = CopyPick{}; break;
    // Only the copies go; object, centre and axis are kept, so step 4 can compute again, for
    // instance with another count.
    case 5: DeleteLastRun(); break;
    default: break;
    }
    SubPick = 0;
    --Step;
    ShowPrompt();
    Refresh();
}

// Returns to the first step and empties the picks. The object and centre pointers are not touched
// here; OnReset and OnNew clear them beforehand.
void CCopyCircle::ResetSteps() {
    Step = SubPick = 0;
    if (C3dWorld* world = World()) {
        world->m_FaceLock = 0;
        world->m_LockedFace = -1;
    }
    if (CModelDocument* doc = Document()) doc->RebuildTree();
    ObjectIndex = CentreObjectIndex = 0;
    CentreMode = 0;
    for (CopyPick& p : CentrePicks)
        p = CopyPick{};
    for (CopyPick& p : AxisPicks)
        p = CopyPick{};
    AxisFace = CopyPick{};
    ShowPrompt();
    Refresh();
}

void CCopyCircle::OnReset() {
    C3dWorld* world = World();
    if (!world) return;
    world->m_PickHint = 0;
    world->PickObjectsSingly = 0;
    SetAlpha(CentreObject, 0.3);
    // Has to run while Object is still set, because the names of the copies are built from it.
    if (Step == 5) DeleteLastRun();
    // The picked objects go too: they may have been copies of the run.
    Object = nullptr;
    CentreObject = nullptr;
    // Filled again after the deletion, so the list holds no pointers to deleted copies.
    FillLists();
    ResetSteps();
}

void CCopyCircle::OnNew() {
    Object = CentreObject = nullptr;
    // Forgets the run without deleting it: the copies become ordinary objects that Back and Reset
    // no longer remove.
    LastCount = 0;
    FillLists();
    // Collected again so that the copies just made are dimmed along with the rest.
    m_tool.dimming.CollectDimmableObjects(World());
    SetToolTransparency(&m_tool.dimming, 0.3, 0);
    ResetSteps();
}

// ---- matrix page ----------------------------------------------------------------------------------

C3dWorld* CCopyMatrix::World() const {
    C3dWorld* world = nullptr;
    GetActiveDocWorld(nullptr, &world);
    return world;
}

CModelDocument* CCopyMatrix::Document() const {
    CModelDocument* doc = nullptr;
    GetActiveDocWorld(&doc, nullptr);
    return doc;
}

void CCopyMatrix::SetAlpha(C3dObject* object, double alpha) {
    if (!object) return;
    m_tool.dimming.Remember(object);
    SetObjectAlpha(object, alpha);
    if (CModelDocument* doc = Document()) doc->RedrawViews();
}

// Refreshes at once, so progress texts are handed to the page during a long run and not just at
// its end.
void CCopyMatrix::SetStatus(const CString& text) {
    Status = text;
    Refresh();
}

void CCopyMatrix::FillLists() {
    List = ListEntries(CopyCandidates(World()));
}

void CCopyMatrix::OnInitDialog() {
    FillLists();
    Clear(false);
    Status.Empty();
}

void CCopyMatrix::GetPickRequest(PickRequest& request) {
    if (m_view) m_view->ReadControls();
    request = PickRequest{};
    // Picking a direction is separate from Step and takes priority over it. It first wants an
    // object, then a face for mode 0 or vertices for modes 4 and 5; Step resumes where it was once
    // the direction is done.
    if (PickingDirection) {
        const int mode = PickingDirection == 1 ? RowDirectionMode : ColumnDirectionMode;
        if (!DirectionObject) {
            request.wantObject = 1;
        } else if (mode == 0) {
            request.wantFace = 1;
        } else if (mode == 4 || mode == 5) {
            request.wantFace = request.wantFacePoint = 1;
        }
        return;
    }
    // Steps 1 to 3 measure the row distance (object, first vertex, second vertex) and 5 to 7
    // repeat this for the columns. Step 4 is the rest between them.
    switch (Step) {
    case 0: request.wantObject = ObjectChosen ? 0 : 1; break;
    case 1:
    case 5: request.wantObject = 1; break;
    case 2:
    case 3:
    case 6:
    case 7: request.wantFace = request.wantFacePoint = 1; break;
    default: break;
    }
}

int CCopyMatrix::CanPickObject(C3dObject* object) {
    C3dWorld* world = World();
    if (!object || !world) return 0;
    if (PickingDirection) return DirectionObject ? object == DirectionObject : 1;
    if (Step == 0) return ObjectChosen ? 0 : 1;
    // Both vertices of a distance must lie on the object picked in step 1 or 5, which is kept in
    // m_AssemChild.
    if (Step == 2 || Step == 3 || Step == 6 || Step == 7) return object == world->m_AssemChild;
    return Step == 1 || Step == 5;
}

void CCopyMatrix::OnObjectPicked(C3dObject* object, int&) {
    C3dWorld* world = World();
    if (!object || !world) return;
    world->m_PickHint = 1;
    if (PickingDirection) {
        if (!DirectionObject) {
            DirectionObject = object;
            // PickingDirection is 1 for rows and 2 for columns, and the arrays are indexed 0 and
            // 1, hence the - 1.
            DirectionObjectIndex[PickingDirection - 1] = IndexIn(List, object);
        }
        world->m_AssemChild = object;
    } else if (Step == 0 && !ObjectChosen) {
        Object = object;
        ObjectChosen = true;
        ObjectIndex = IndexIn(List, object);
    } else if (Step == 1 || Step == 5) {
        world->m_AssemChild = object;
        // The comparison serves as the index: 0 for rows at step 1, 1 for columns at step 5.
        DistanceObjectIndex[Step == 5] = IndexIn(List, object);
    }
    SetAlpha(object, 1.0);
}

// Stores the finished unit vector and closes the direction pick. The mode becomes 6, the vector
// edit, so the result then counts as an entered vector.
void CCopyMatrix::FinishDirection(const double direction[3]) {
    double* target = PickingDirection == 2 ? ColumnDirection : RowDirection;
    std::copy(direction, direction + 3, target);
    (PickingDirection == 2 ? ColumnDirectionMode : RowDirectionMode) = 6;
    // This and the choices above read PickingDirection, so it may be cleared only afterwards.
    DirectionDone[PickingDirection - 1] = true;
    PickingDirection = 0;
    SubPick = 0;
    if (DirectionObject) SetAlpha(DirectionObject, 1.0);
    DirectionObject = nullptr;
    SolveParametricModel();
    Refresh();
}

void CCopyMatrix::OnFacePicked(int face, const CString& objectName) {
    C3dWorld* world = World();
    if (!world || !PickingDirection) return;
    const int mode = PickingDirection == 1 ? RowDirectionMode : ColumnDirectionMode;
    if (mode != 0) return;
    double n[3];
    // If the face cannot be resolved the direction pick stays open, and another face can be
    // clicked.
    if (PickedFace(world, {-1, face, objectName}, n)) FinishDirection(n);
}

void CCopyMatrix::OnPointPicked(int point, int face, const CString& objectName) {
    C3dWorld* world = World();
    if (!world) return;
    const CopyPick pick{point, face, objectName};
    if (PickingDirection) {
        const int mode = PickingDirection == 1 ? RowDirectionMode : ColumnDirectionMode;
        // A plane normal needs three points and a line two; with any other mode the count is 0 and
        // the pick is ignored.
        const int needed = mode == 4 ? 3 : mode == 5 ? 2 : 0;
        if (SubPick < 0 || SubPick >= needed) return;
        // SubPick is both the next slot and the number of points held, so the direction is worked
        // out only when the last one arrives.
        DirectionPoints[SubPick++] = pick;
        if (SubPick < needed) return;
        double p[3][3], d[3];
        for (int i = 0; i < needed; ++i)
            if (!PickedPoint(world, DirectionPoints[i], p[i])) return;
        if (mode == 5) {
            // The direction runs from the first point to the second, so the order of the clicks
            // decides to which side the copies go.
            for (int i = 0; i < 3; ++i)
                d[i] = p[1][i] - p[0][i];
        } else {
            const double a[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
            const double b[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
            Cross(a, b, d);
        }
        if (Normalise(d)) FinishDirection(d);
        return;
    }
    // Rows and columns share the two slots. This works because the distance is computed as soon as
    // the second point arrives, before the other line can overwrite them.
    if (Step == 2 || Step == 6) DistancePicks[0] = pick;
    if (Step == 3 || Step == 7) {
        DistancePicks[1] = pick;
        ComputeDistance(Step == 7);
    }
}

// Takes the straight distance between the two world points: (0,0,0) and (3,4,0) give 5. It never
// changes the direction, and if either point cannot be resolved the old distance stays.
void CCopyMatrix::ComputeDistance(bool column) {
    C3dWorld* world = World();
    double a[3], b[3];
    if (!PickedPoint(world, DistancePicks[0], a) || !PickedPoint(world, DistancePicks[1], b)) return;
    const double d = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
    (column ? ColumnDistance : RowDistance) = d;
    (column ? ColumnDistanceMode : RowDistanceMode) = 1;
}

void CCopyMatrix::AdvancePickStep() {
    if (m_view) m_view->ReadControls();
    // Direction picks keep their own progress in SubPick, so Step must not move for them.
    if (PickingDirection) {
        Refresh();
        return;
    }
    switch (Step) {
    case 0:
        // Choosing the object leads into distance picking only when the row distance is to be
        // picked (mode 0); otherwise the page waits at step 0 and can compute from there.
        if (ObjectChosen && RowDistanceMode == 0) ++Step;
        break;
    case 1:
    case 5: ++Step; break;
    case 2:
    case 3:
    case 6:
    case 7:
        ++Step;
        SetAlpha(Object, 0.3);
        break;
    case 4:
        // The column steps are entered only when columns are wanted, from here or through
        // OnAddColumn.
        if (AddColumn) ++Step;
        break;
    default: break;
    }
    Refresh();
}

// No step test is needed here, since CanPickObject refuses a second object once one is chosen.
void CCopyMatrix::OnObjectSelected(int index) {
    C3dWorld* world = World();
    if (!world || index <= 0 || index >= static_cast<int>(List.size())) return;
    C3dObject* object = List[static_cast<size_t>(index)].object;
    world->SetSelectedObject(object);
    if (!CanPickObject(object)) return;
    int stop = 0;
    OnObjectPicked(object, stop);
    AdvancePickStep();
}

void CCopyMatrix::OnDirectionModeChanged(bool column, int mode) {
    C3dWorld* world = World();
    if (!world) return;
    (column ? ColumnDirectionMode : RowDirectionMode) = mode;
    PickingDirection = column ? 2 : 1;
    // Anything left of an unfinished direction pick is dropped before the new mode starts.
    DirectionObject = nullptr;
    DirectionObjectIndex[column] = 0;
    // Modes 1 to 3 are fixed axes and 6 is the typed vector, so these count as done at once; the
    // others wait for FinishDirection.
    DirectionDone[column] = (mode >= 1 && mode <= 3) || mode == 6;
    SubPick = 0;
    static const double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    if (mode >= 1 && mode <= 3) {
        double* target = column ? ColumnDirection : RowDirection;
        // Mode 2 takes axes[1], which is (0, 1, 0).
        std::copy(axes[mode - 1], axes[mode - 1] + 3, target);
    }
    // "X", "Y", "Z" and "Vector Edit" need no pick.
    if (mode >= 1 && mode <= 3) PickingDirection = 0;
    if (mode == 6) PickingDirection = 0;
    Refresh();
}

void CCopyMatrix::OnDistanceModeChanged(bool column, int mode) {
    (column ? ColumnDistanceMode : RowDistanceMode) = mode;
    // Mode 0 asks for a measured distance and jumps to the first step of that line. Without an
    // object, rows fall back to step 0, from where AdvancePickStep goes on to step 1 once the
    // object is chosen.
    if (mode == 0) Step = column ? 5 : (ObjectChosen ? 1 : 0);
    Refresh();
}

void CCopyMatrix::OnAddColumn(bool checked) {
    AddColumn = checked;
    // At step 4 the row distance has been measured, so ticking the box moves straight on to the
    // column steps.
    if (checked && Step == 4) AdvancePickStep();
    Refresh();
}

void CCopyMatrix::OnDistanceObjectSelected(bool column, int index) {
    if (index <= 0 || index >= static_cast<int>(List.size()) || Step != (column ? 5 : 1)) return;
    C3dObject* object = List[static_cast<size_t>(index)].object;
    if (!CanPickObject(object)) return;
    int stop = 0;
    OnObjectPicked(object, stop);
    AdvancePickStep();
}

// Accepted only while this line's direction is being picked and has no object yet, so the other
// line's list cannot interfere.
void CCopyMatrix::OnDirectionObjectSelected(bool column, int index) {
    if (index <= 0 || index >= static_cast<int>(List.size()) || PickingDirection != (column ? 2 : 1) || DirectionObject)
        return;
    C3dObject* object = List[static_cast<size_t>(index)].object;
    if (!CanPickObject(object)) return;
    int stop = 0;
    OnObjectPicked(object, stop);
    AdvancePickStep();
}

// Distance controls show only for a measured distance, and direction controls only during that
// line's pick. Vertex lamps follow the number of points needed: three in mode 4, two in mode 5.
// Any other control is shown.
bool CCopyMatrix::ControlShown(int id) const {
    for (int line = 0; line < 2; ++line) {
        const int distanceMode = line ? ColumnDistanceMode : RowDistanceMode;
        const int directionMode = line ? ColumnDirectionMode : RowDirectionMode;
        const bool picking = PickingDirection == line + 1;
        const int listId = line ? kMatColumnDistanceObjectList : kMatRowDistanceObjectList;
        if (id == listId || id == kMatDistanceObjectLabel[line] || id == kMatLineLeds[line][0] ||
            id == kMatLineLeds[line][1] || id == kMatLineLeds[line][2])
            return distanceMode == 0;
        const int directionList = line ? kMatColumnDirectionObjectList : kMatRowDirectionObjectList;
        if (id == directionList || id == kMatDirectionObjectLabel[line] || id == kMatLineLeds[line][4])
            return picking && (directionMode == 0 || directionMode == 4 || directionMode == 5);
        const int points = directionMode == 4 ? 3 : directionMode == 5 ? 2 : 0;
        for (int i = 0; i < 3; ++i)
            if (id == kMatPointLeds[line][i]) return picking && i < points;
    }
    return true;
}

int CCopyMatrix::LedState(int id) const {
    // 2 is past, 1 is current and 0 is ahead, for steps as well as for vertex picks.
    auto order = [](int at, int step) { return step > at ? 2 : step == at ? 1 : 0; };
    if (id == kMatObjectLed) return ObjectChosen ? 2 : 1;
    for (int line = 0; line < 2; ++line) {
        const bool picking = PickingDirection == line + 1;
        for (int k = 0; k < 3; ++k)
            if (id == kMatLineLeds[line][k]) return order(line * 4 + 1 + k, Step);
        if (id == kMatLineLeds[line][3]) return picking ? 1 : DirectionDone[line] ? 2 : 0;
        if (id == kMatLineLeds[line][4]) return picking ? (DirectionObject ? 2 : 1) : 0;
        for (int i = 0; i < 3; ++i)
            if (id == kMatPointLeds[line][i]) return picking && DirectionObject ? order(i, SubPick) : 0;
    }
    return 0;
}

bool CCopyMatrix::ControlEnabled(int id) const {
    switch (id) {
    case kMatObjectList: return !ObjectChosen;
    case kMatRowDistanceObjectList: return Step == 1;
    case kMatColumnDistanceObjectList: return Step == 5;
    case kMatRowDirectionObjectList: return PickingDirection == 1 && !DirectionObject;
    case kMatColumnDirectionObjectList: return PickingDirection == 2 && !DirectionObject;
    // Compute stays off until the copies of the last run are released by New or deleted by Reset,
    // so a page holds at most one run at a time.
    case kMatCompute: return ObjectChosen && !CopiesExist && !PickingDirection;
    case kMatNew: return CopiesExist;
    case kMatColumnCount:
    case kMatColumnDistance:
    case kMatColumnDistanceMode:
    case kMatColumnDirectionMode: return ObjectChosen && AddColumn;
    case kMatReset: return true;
    default: return ObjectChosen;
    }
}

void CCopyMatrix::OnCompute() {
    C3dWorld* world = World();
    CModelDocument* doc = Document();
    if (!world || !doc || !Object || !world->FindObject(Object) || CopiesExist) return;
    // Each run starts from zero; the first duplicated axis then sets the value from the axes found
    // in the world.
    m_tool.nextAxisIndex = 0;
    if (m_view) m_view->ReadControls();
    // Counts are the extra rows and columns beside the source, with negatives taken as 0. Without
    // columns c is 0, which leaves a single line of rows.
    const int r = std::max(0, RowCount), c = AddColumn ? std::max(0, ColumnCount) : 0;
    if (!CanCopyObject(Object)) {
        AfxMessageBox("Objects of this kind cannot be copied.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    C3dObject* parent = Object->Parent;
    if (parent) ReparentObject(nullptr, Object, nullptr);
    FirstNumber = NextObjectCopyNumber(world, Object->Name);
    // Every grid place but the source's own: 2 rows and 3 columns give 3 x 4 - 1 = 11. It equals
    // the number of offsets below, which ties each name to one place.
    const int total = (r + 1) * (c + 1) - 1;
    CString text;
    for (int i = 1; i <= total; ++i) {
        text.Format("Creating copy %d of %d", i, total);
        SetStatus(text);
        MakeNumberedCopy(doc, Object, FirstNumber + i - 1, m_tool.nextAxisIndex);
    }
    text.Format("Finished creating %d copies", total);
    SetStatus(text);
    text.Format("Positioning %d copies", total);
    SetStatus(text);
    const auto offsets = MatrixCopyOffsets(r, RowDistance, RowDirection, c, ColumnDistance, ColumnDirection);
    // Offset k belongs to the copy numbered FirstNumber + k. With one row and one column the order
    // is row 1, column 1, then both together.
    for (size_t k = 0; k < offsets.size(); ++k) {
        CString name;
        name.Format("%s_%d", Object->Name.GetString(), FirstNumber + static_cast<int>(k));
        C3dObject* copy = world->FindObject(name);
        if (!copy) continue;
        // Offsets are added to the source's origin while it stands at the top level. Rotation is
        // left alone, so the copies face as the source does.
        for (int i = 0; i < 3; ++i)
            copy->Origin[i] = Object->Origin[i] + offsets[k][static_cast<size_t>(i)];
        copy->UpdateOriginExpr();
        copy->UpdateRotationExpr();
        copy->UpdateRotEngMatWorld();
    }
    // Solved once after all the copies are placed, and before they go back under the parent.
    SolveParametricModel();
    if (parent && world->FindObject(parent)) {
        ReparentObject(nullptr, Object, parent);
        for (int k = 0; k < total; ++k) {
            CString name;
            name.Format("%s_%d", Object->Name.GetString(), FirstNumber + k);
            if (C3dObject* copy = world->FindObject(name)) ReparentObject(nullptr, copy, parent);
        }
    }
    // Kept for Clear, which rebuilds the names from it when the run is deleted.
    LastTotal = total;
    CopiesExist = true;
    doc->MarkModified();
    doc->RebuildTree();
    doc->RedrawViews();
    SetStatus("Completed.");
}

// Puts the page back to its starting state, deleting the last run first if asked. The deletion
// needs Object, FirstNumber and LastTotal, so it must come before these are reset.
void CCopyMatrix::Clear(bool deleteCopies) {
    C3dWorld* world = World();
    CModelDocument* doc = Document();
    if (deleteCopies && CopiesExist && world && doc && Object && world->FindObject(Object)) {
        for (int k = 0; k < LastTotal; ++k) {
            CString name;
            name.Format("%s_%d", Object->Name.GetString(), FirstNumber + k);
            if (C3dObject* copy = world->FindObject(name)) DeleteCopy(doc, copy);
        }
        doc->MarkModified();
    }
    CopiesExist = false;
    LastTotal = 0;
    // Filled after the deletion, so that no entry points to a deleted copy.
    FillLists();
    for (double* d : {RowDirection, ColumnDirection})
        d[0] = 1, d[1] = d[2] = 0;
    ObjectIndex = 0;
    RowCount = 0;
    ColumnCount = 1;
    RowDistance = ColumnDistance = 0;
    AddColumn = false;
    Object = nullptr;
    DirectionObject = nullptr;
    for (int line = 0; line < 2; ++line) {
        DistanceObjectIndex[line] = DirectionObjectIndex[line] = 0;
        DirectionDone[line] = false;
    }
    Step = 0;
    SubPick = 0;
    // Typed vectors and typed distances are the defaults, so once an object is chosen a grid can
    // be computed without further picks.
    RowDirectionMode = ColumnDirectionMode = 6;
    RowDistanceMode = ColumnDistanceMode = 1;
    PickingDirection = 0;
    ObjectChosen = false;
    if (world) {
        world->m_FaceLock = 0;
        world->m_PickHint = 0;
        world->ClearAssemblySelection();
    }
    m_tool.dimming.CollectDimmableObjects(world);
    SetToolTransparency(&m_tool.dimming, 0.3, 0);
    if (doc) doc->RedrawViews();
    Refresh();
}

void CCopyMatrix::OnReset() {
    // Deletes the copies of the last run, if there are any, before starting over.
    Clear(true);
}

void CCopyMatrix::OnNew() {
    // Keeps the copies in the model and merely stops tracking them.
    Clear(false);
}

} // namespace dravik
