/*
 * Runs a pick page as a walk through its step table: Step selects the row, SubPick counts the
 * clicks inside it, and the mode in Modes decides how many clicks make up one result. The view
 * asks GetPickRequest what may be hit, reports hits through the OnObjectPicked, OnFacePicked and
 * OnPointPicked calls, and then AdvancePickStep moves on. Point hits collect as world coordinates
 * in Buffer until FinishPoint turns them into one point. Picks for sides 0 and 1 are mirrored into
 * the active world, so page and world must be changed together. Each transition ends by updating
 * prompt, highlights and controls from the new step.
 */
#include "assembly/PickStepMachine.h"

#include <cmath>

#include "core/ActiveModel.h"
#include "core/ModelDocument.h"
#include "core/PickHelpers.h"
#include "core/ToolDimming.h"

#include "vexel/3dObject.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/Math3d.h"
#include "zelapi.h"

namespace dravik {

// Splitting off the whole part leaves only the fraction to be scaled. 1.234565 gives a fraction of
// about 23456.5 steps; adding 0.5 and truncating gives 23457, so the result is 1.23457. The offset
// takes the sign of the fraction, so -0.000005 becomes -0.00001.
double RoundTo5Decimals(double v) {
    const double whole = std::trunc(v);
    // The fraction is taken in a decimal step of 1e-9 first so that halves written as decimals
    // (0.000005) are halves and not a binary hair below them.
    double scaled = (v - whole) * 100000.0;
    scaled = std::round(scaled * 1e4) / 1e4;
    scaled += scaled < 0 ? -0.5 : 0.5;
    return std::trunc(scaled) / 100000.0 + whole;
}

// Each mode reads only its own part of the buffer: one point for pick, two for the midpoint, three
// for the circle centre, four for the sphere centre or two lines. Edit ignores the buffer and
// takes the typed point.
bool PointFromBuffer(int mode, const double buffer[4][3], const double typed[3], double out[3],
                     CString& why) {
    out[0] = out[1] = out[2] = 0;
    switch (mode) {
    case kPointPick:
        CopyVec3d(buffer[0], out);
        return true;
    // The middle is the first point plus half the way to the second, so 2 and 6 on an axis give 4.
    case kPoint2Center:
        for (int i = 0; i < 3; ++i)
            out[i] = buffer[0][i] + (buffer[1][i] - buffer[0][i]) / 2;
        return true;
    case kPoint3Center:
        if (ZelAPI_CenterThreePoint(buffer[0], buffer[1], buffer[2], out) == 1) return true;
        why = "The three points lie on one line or coincide: they give no circle centre.";
        break;
    case kPoint4Center:
        if (ZelAPI_CenterFourPoint(buffer[0], buffer[1], buffer[2], buffer[3], out) == 1) return true;
        why = "The four points lie in one plane: they give no sphere centre.";
        break;
    // Points 0 and 1 span the first line, points 2 and 3 the second. Any nonzero result counts as
    // success here, while the two centre calls must return exactly 1.
    case kPointIntersection:
        if (ZelAPI_IntersectionLines(buffer[0], buffer[1], buffer[2], buffer[3], out) != 0) return true;
        why = "The two lines are parallel or have coincident points: they give no intersection.";
        break;
    case kPointEdit:
        CopyVec3d(typed, out);
        return true;
    default:
        why = "Unknown point mode.";
        break;
    }
    // Cleared a second time, because a geometry call that failed may already have written to out.
    out[0] = out[1] = out[2] = 0;
    return false;
}

void ResetObjectHighlights(C3dObject* object) {
    if (!object) return;
    // -1 stands for no highlighted face; the index is cast to unsigned, so it must be tested
    // first.
    if (object->HighlightedFace >= 0)
        object->ResetFaceHighlight(static_cast<unsigned>(object->HighlightedFace));
    object->HighlightedFace = -1;
    object->ResetPointHighlight();
}

namespace {

void ResetFaceLock(C3dWorld* world) {
    world->m_FaceLock = 0;
    world->m_LockedFaceTaken = 0;
    world->m_LockedFace = -1;
}

// The slots of the child (side 0) and the parent (side 1) in the world.
struct WorldSide {
    // These are pointers into the world itself, so writing through them changes the world's record
    // at once. They are valid only as long as that world lives.
    int* face;
    int* faceGroup;
    int* faceVertex;
    CString* faceName;
    // Indexed first by the point number on the side, then by the sub-pick, like PointPicks.
    int (*pointGroup)[4];
    int (*pointVertex)[4];
    CString (*pointName)[4];
    double* faceVector;
    double (*typed)[3];
};

// The machine keeps four sides but the world has slots for two. For sides 2 and 3 this returns
// false and leaves s unset, so callers must test the result before they use a pointer.
bool SideSlots(C3dWorld* w, int side, WorldSide& s) {
    if (side == 0) {
        s = {&w->m_AssemChildFace,     w->m_AssemChildFaceGroup,  w->m_AssemChildFaceVertex,
             w->m_AssemChildFaceName,  w->m_AssemChildPointGroup, w->m_AssemChildPointVertex,
             w->m_AssemChildPointName, w->m_AssemChildFaceVector, w->m_AssemChildPoints};
        return true;
    }
    if (side == 1) {
        s = {&w->m_AssemParentFace,     w->m_AssemParentFaceGroup,  w->m_AssemParentFaceVertex,
             w->m_AssemParentFaceName,  w->m_AssemParentPointGroup, w->m_AssemParentPointVertex,
             w->m_AssemParentPointName, w->m_AssemParentFaceVector, w->m_AssemParentPoints};
        return true;
    }
    return false;
}

// Flattens the matrix row by row: the element in row 3, column 1 lands at index 13.
void ObjectMatrix(C3dObject* object, double m[16]) {
    double t[4][4];
    object->GetTransformMatrix(t, 1);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r * 4 + c] = t[r][c];
}

} // namespace

// Modes start at 0, which is the plain pick for both points and faces.
CPickStepMachine::CPickStepMachine(std::vector<PickStep> steps, int modeCount)
    : Modes(static_cast<size_t>(modeCount), 0), m_steps(std::move(steps)) {}

C3dWorld* CPickStepMachine::ActiveWorld() {
    C3dWorld* world = nullptr;
    GetActiveDocWorld(nullptr, &world);
    return world;
}

CModelDocument* CPickStepMachine::ActiveDocument() {
    CModelDocument* doc = nullptr;
    C3dWorld* world = nullptr;
    GetActiveDocWorld(&doc, &world);
    return world ? doc : nullptr;
}

// Outside the table a shared default step is returned, of kind Done and with no mode slot, so
// callers can read the kind without a range check of their own.
const PickStep& CPickStepMachine::Current() const {
    static const PickStep none;
    if (Step < 0 || Step >= static_cast<int>(m_steps.size())) return none;
    return m_steps[static_cast<size_t>(Step)];
}

// Returns a reference to the one stored pointer, so a tool can both set and clear it through this
// call. It is null until something is stored.
CToolDimming*& OpenToolDimming() {
    static CToolDimming* dimming = nullptr;
    return dimming;
}

void CPickStepMachine::SetObjectAlpha(C3dObject* object, double alpha) {
    // Must come before the colour changes, since the dimming has to see the object with its
    // present alpha.
    if (object && OpenToolDimming()) OpenToolDimming()->Remember(object);
    if (object) {
        C3dColor colour;
        // The object's own colour is copied first so that only the alpha differs afterwards.
        colour.SetColor(&object->Color);
        colour.m_fAlpha = static_cast<float>(alpha);
        object->SetColor4fv(&colour, 0);
    }
    if (CModelDocument* doc = ActiveDocument()) doc->RedrawViews();
}

// One missing object is enough to drop all four, because later steps were built on the earlier
// ones. Callers that get false must stop: Step is already back at 0 and the page has been redrawn.
// Modes are kept. Without a world nothing can be checked and the answer is true.
bool CPickStepMachine::KeepLiveObjects() {
    C3dWorld* world = ActiveWorld();
    if (!world) return true;
    bool live = true;
    for (C3dObject*& o : Objects)
        if (o && !world->FindObject(o)) {
            o = nullptr;
            live = false;
        }
    if (!live) {
        for (C3dObject*& o : Objects)
            o = nullptr;
        // The world holds the same pointers for sides 0 and 1, so they have to go as well or they
        // would still name a deleted object.
        world->m_AssemChild = world->m_AssemParent = nullptr;
        world->SetOldSeletedObj(nullptr);
        Step = 0;
        SubPick = 0;
        ClearBuffer();
        ShowStep(0);
        ShowStepPrompt();
        EnableStepControls();
        Refresh();
    }
    return live;
}

void CPickStepMachine::Message(const CString& text) {
    if (m_view) m_view->ShowMessage(text);
}

void CPickStepMachine::Refresh() {
    if (m_view) m_view->ControlsFromMembers();
}

// Finds the first matching step in table order, or -1.
int CPickStepMachine::StepOfSide(StepKind kind, int side) const {
    for (size_t i = 0; i < m_steps.size(); ++i)
        if (m_steps[i].kind == kind && m_steps[i].side == side) return static_cast<int>(i);
    return -1;
}

int CPickStepMachine::StepOfMode(int slot) const {
    for (size_t i = 0; i < m_steps.size(); ++i)
        if (m_steps[i].modeSlot == slot) return static_cast<int>(i);
    return -1;
}

int CPickStepMachine::RowCount() const {
    int rows = 0;
    for (const PickStep& s : m_steps)
        if (s.row >= 0) ++rows;
    return rows;
}

void CPickStepMachine::SetWorldObject(int side, C3dObject* object) {
    C3dWorld* world = ActiveWorld();
    if (!world) return;
    if (side == 0) world->m_AssemChild = object;
    if (side == 1) world->m_AssemParent = object;
}

void CPickStepMachine::ResetHighlights(C3dObject* object) {
    ResetObjectHighlights(object);
}

void CPickStepMachine::ClearBuffer() {
    for (auto& p : Buffer)
        p[0] = p[1] = p[2] = 0;
}

// ---- pick protocol ----------------------------------------------------------------------------------

void CPickStepMachine::GetPickRequest(PickRequest& request) {
    // Runs first because it may set Step back to 0, and the request has to describe the step that
    // is current afterwards.
    KeepLiveObjects();
    if (m_view) m_view->MembersFromControls();
    request = PickRequest{};
    const PickStep& step = Current();
    const int mode = step.modeSlot >= 0 ? Modes[static_cast<size_t>(step.modeSlot)] : 0;
    auto freePoint = [&] { request.wantFace = request.wantVertex = request.wantFacePoint = 1; };
    switch (step.kind) {
    case StepKind::Object:
        request.wantObject = 1;
        break;
    case StepKind::Face:
        if (mode == kFacePick)
            request.wantFace = 1;
        else if (mode == kFaceVectorEdit)
            request.wantObject = 1; // a click on the object takes the typed vector
        else
            freePoint();
        break;
    case StepKind::Point:
        // A typed point needs no click, so every want stays off.
        if (mode == kPointEdit) break;
        if (step.want == PointWant::Free) {
            freePoint();
        } else if (step.want == PointWant::AnyOnly) {
            request.wantVertex = 1;
        } else if (step.want == PointWant::AfterFace) {
            // With a face picked directly, the point must be on that face. If the face came from
            // points or a typed vector, there is no picked face to hold to, so any point is
            // accepted.
            const int faceMode =
                step.faceStep >= 0 ? Modes[static_cast<size_t>(m_steps[step.faceStep].modeSlot)] : 0;
            if (faceMode == kFacePick)
                request.wantFacePoint = 1;
            else
                freePoint();
        } else {
            request.wantFace = request.wantFacePoint = 1;
        }
        break;
    default:
        request.wantFace = 1;
        break;
    }
}

// Compares only with the sides before this one: side 0 accepts every object, side 1 refuses the
// object of side 0.
bool CPickStepMachine::ObjectAllowed(const PickStep& step, C3dObject* object) {
    for (int s = 0; s < step.side; ++s)
        if (Objects[s] == object) return false;
    return true;
}

int CPickStepMachine::CanPickObject(C3dObject* object) {
    if (!object || !ActiveWorld()) return 0;
    const PickStep& step = Current();
    switch (step.kind) {
    case StepKind::Object:
        return ObjectAllowed(step, object) ? 1 : 0;
    case StepKind::Face:
    case StepKind::Point:
        // Once a side has its object, its face and point picks are limited to that object.
        return object == Objects[step.side] ? 1 : 0;
    default:
        return 0;
    }
}

void CPickStepMachine::TakeObject(const PickStep& step, C3dObject* object, int&, bool) {
    Objects[step.side] = object;
    SetWorldObject(step.side, object);
    SetObjectAlpha(object, 1.0);
}

// Only records the object; the step moves on in AdvancePickStep. A page's TakeObject may set stop
// to report the pick as handled, and ChooseObject then skips the advance.
void CPickStepMachine::OnObjectPicked(C3dObject* object, int& stop) {
    C3dWorld* world = ActiveWorld();
    if (!object || !world) return;
    world->PickObjectsSingly = 1;
    ResetFaceLock(world);
    const PickStep& step = Current();
    if (step.kind == StepKind::Object) TakeObject(step, object, stop, false);
    Refresh();
}

void CPickStepMachine::OnFacePicked(int face, const CString& objectName) {
    C3dWorld* world = ActiveWorld();
    if (!world) return;
    const PickStep& step = Current();
    if (step.kind == StepKind::Face) {
        Faces[step.side] = face;
        // A direct face pick is a single click, so its name goes into sub-pick 0.
        FacePicks[step.side][0].name = objectName;
        WorldSide s;
        if (SideSlots(world, step.side, s)) {
            *s.face = face;
            s.faceName[0] = objectName;
        }
    }
    ResetFaceLock(world);
}

void CPickStepMachine::OnPointPicked(int point, int face, const CString& objectName) {
    C3dWorld* world = ActiveWorld();
    if (!world) return;
    const PickStep& step = Current();
    // The sub-pick is read before AdvancePickStep raises it, so it is the index of the click just
    // made.
    const int sub = SubPick;
    if (sub < 0 || sub >= kSubPicks) return;
    WorldSide s;
    const bool slots = SideSlots(world, step.side, s);
    // A face is defined by at most three points, and its records have only three places.
    if (step.kind == StepKind::Face && sub < 3) {
        FacePicks[step.side][sub] = {point, face, objectName};
        if (slots) {
            s.faceVertex[sub] = point;
            s.faceGroup[sub] = face;
            s.faceName[sub] = objectName;
        }
    } else if (step.kind == StepKind::Point) {
        PointPicks[step.side][step.point][sub] = {point, face, objectName};
        if (slots) {
            s.pointVertex[step.point][sub] = point;
            s.pointGroup[step.point][sub] = face;
            s.pointName[step.point][sub] = objectName;
        }
    } else {
        ResetFaceLock(world);
        return;
    }
    // Only point steps fill Buffer; the points of a face step are kept as indices alone. Negative
    // indices mean there is no point to calculate.
    if (point >= 0 && face >= 0 && step.kind == StepKind::Point) {
        CAttachPointIndex pick(point, face, objectName);
        C3dObject* object = world->FindObject(objectName);
        if (object && pick.CalcPoint(world)) {
            double m[16];
            ObjectMatrix(object, m);
            // The calculated point is local to the object. Its matrix, with w = 1 so that the
            // translation counts, brings it to world coordinates, which PointFromBuffer can
            // combine.
            TransformPoint4d(pick.m_Point, Buffer[sub], m, 1);
            // The object shows its picks: one row per point of the page, one column per sub-pick.
            const int row = (step.side + step.point) % 4;
            object->PickTables[0][row][sub] = face;
            object->PickTables[1][row][sub] = point;
            object->PickHighlightActive = 1;
        }
    }
    ResetFaceLock(world);
}

// Needs a step with a mode slot, since the slot indexes Modes unchecked. Must run while Buffer
// still holds the sub-picks.
bool CPickStepMachine::FinishPoint(const PickStep& step) {
    const int mode = Modes[static_cast<size_t>(step.modeSlot)];
    double p[3];
    CString why;
    if (!PointFromBuffer(mode, Buffer, TypedWorldPoint, p, why)) {
        Message(why);
        SubPick = 0;
        ClearBuffer();
        return false;
    }
    // The unrounded point is kept for pages whose MarksRounded is false; Points and PointFinished
    // get the rounded one in either case.
    const double exact[3] = {p[0], p[1], p[2]};
    for (double& v : p)
        v = RoundTo5Decimals(v);
    CopyVec3d(p, Points[step.side][step.point]);
    if (C3dObject* o = Objects[step.side]) o->ClearSelectedHighLighted();
    if (step.mark >= 0 && step.mark < 6) {
        if (C3dWorld* world = ActiveWorld()) {
            const double* mark = MarksRounded() ? p : exact;
            world->m_CalcPoints[step.mark].SetOrigin(mark[0], mark[1], mark[2]);
            world->m_CalcPointShown[step.mark] = 1;
        }
    }
    PointFinished(step, p);
    return true;
}

void CPickStepMachine::PointFinished(const PickStep&, const double*) {}

void CPickStepMachine::AdvancePickStep() {
    C3dWorld* world = ActiveWorld();
    // When an object has disappeared the page has already started again, so this advance belongs
    // to a step that no longer applies.
    if (!world || !KeepLiveObjects()) return;
    if (m_view) m_view->MembersFromControls();
    const PickStep step = Current();
    const int mode = step.modeSlot >= 0 ? Modes[static_cast<size_t>(step.modeSlot)] : 0;
    switch (step.kind) {
    case StepKind::Object:
        if (!Objects[step.side]) return; // nothing taken (a re-open handles the pick)
        SubPick = 0;
        world->SetOldSeletedObj(world->m_SelectedObject ? world->m_SelectedObject : Objects[step.side]);
        break;
    case StepKind::Face:
        SubPick = NextFaceSubPick(mode, SubPick);
        break;
    case StepKind::Point:
        SubPick = NextPointSubPick(mode, SubPick);
        if (SubPick == 0) world->SetOldSeletedObj(nullptr);
        break;
    case StepKind::Ready:
        SubPick = 0;
        break;
    case StepKind::Done:
        // Returns before Step is raised, so repeated advances at a Done step never run past it.
        AdvanceDone();
        return;
    }
    // A sub-pick of 0 means the step has all its clicks. Any other value stays in the same step
    // and only updates the prompt.
    if (SubPick == 0) {
        // On failure Step stays where it is, and FinishPoint has cleared the sub-picks, so the
        // user picks the points of this step again.
        if (step.kind == StepKind::Point && !FinishPoint(step)) {
            ShowStepPrompt();
            Refresh();
            return;
        }
        ClearBuffer();
        ++Step;
        ShowStep(Step);
    }
    ShowStepPrompt();
    HighlightStepObjects();
    EnableStepControls();
    Refresh();
}

// ---- display ----------------------------------------------------------------------------------------

void CPickStepMachine::ResetStepDisplay() {
    if (!m_view) return;
    bool first = true;
    for (const PickStep& s : m_steps) {
        if (s.row < 0) continue;
        m_view->SetLed(s.row, LedColour::Red, first);
        m_view->SetLabelBold(s.row, first);
        first = false;
    }
}

void CPickStepMachine::ShowStep(int n) {
    if (n == 0) {
        ResetStepDisplay();
        return;
    }
    if (n < 0 || n >= static_cast<int>(m_steps.size())) return;
    const PickStep& step = m_steps[static_cast<size_t>(n)];
    // Leaves LEDs and labels as the step before set them, and does not call ReadyReached either.
    if (step.kind == StepKind::Done && !DoneShowsRowsDone()) return;
    const bool allDone = step.kind == StepKind::Ready || step.kind == StepKind::Done;
    for (size_t i = 0; i < m_steps.size(); ++i) {
        const PickStep& s = m_steps[i];
        if (s.row < 0 || !m_view) continue;
        const int at = static_cast<int>(i);
        // At n = 2, rows of steps 0 and 1 turn green, the row of step 2 is lit red and bold, and
        // later rows are red but unlit.
        if (allDone || at < n) {
            m_view->SetLed(s.row, LedColour::Green, true);
            m_view->SetLabelBold(s.row, false);
        } else if (at == n) {
            m_view->SetLed(s.row, LedColour::Red, true);
            m_view->SetLabelBold(s.row, true);
        } else {
            m_view->SetLed(s.row, LedColour::Red, false);
            m_view->SetLabelBold(s.row, false);
        }
    }
    // Runs each time the display lands on such a step, so also when OnBack returns from Done to
    // Ready. It does not depend on a view being set.
    if (allDone) ReadyReached();
}

CString CPickStepMachine::Prompt() const {
    const PickStep& step = Current();
    const int mode = step.modeSlot >= 0 ? Modes[static_cast<size_t>(step.modeSlot)] : 0;
    CString text;
    int typed = 0;
    switch (step.kind) {
    case StepKind::Object:
        text = step.head + " " + step.what;
        break;
    case StepKind::Face:
        // Prompts count clicks from 1 while SubPick counts from 0.
        BuildFacePickPrompt(mode, SubPick + 1, step.head, &typed, text);
        break;
    case StepKind::Point:
        BuildPointPickPrompt(mode, SubPick + 1, step.head, &typed, text);
        break;
    case StepKind::Ready:
        text = ReadyPrompt();
        break;
    case StepKind::Done:
        text = DonePrompt();
        break;
    }
    return text;
}

// May do more than show text: on a typed step it opens the value dialog and, if a value is taken,
// advances the page from inside this call. Callers must therefore read Current() again afterwards,
// as HighlightStepObjects does.
void CPickStepMachine::ShowStepPrompt() {
    if (m_view) m_view->SetStatusText(Prompt());
    const PickStep& step = Current();
    const int mode = step.modeSlot >= 0 ? Modes[static_cast<size_t>(step.modeSlot)] : 0;
    const bool typed = (step.kind == StepKind::Point && mode == kPointEdit) ||
                       (step.kind == StepKind::Face && mode == kFaceVectorEdit);
    if (typed && m_view && !m_inTypedEntry) {
        // Stops a second dialog from opening if the prompt is refreshed while this one is up. It
        // is cleared before the advance so that a following typed step can open its own.
        m_inTypedEntry = true;
        const bool taken = TakeTypedValue(step);
        m_inTypedEntry = false;
        if (taken) AdvancePickStep();
    }
}

// Uses m_view without a test, so the caller must have made sure there is one.
bool CPickStepMachine::TakeTypedValue(const PickStep& step) {
    C3dWorld* world = ActiveWorld();
    C3dObject* object = Objects[step.side];
    if (!world || !object) return false;
    double xyz[3] = {0, 0, 0};
    if (!m_view->EditTypedValue(xyz)) return false; // cancelled: the step stays as it was
    double m[16], inverse[16];
    ObjectMatrix(object, m);
    // The rigid inverse is the fallback when the matrix cannot be inverted as an affine one.
    if (!InvertAffineMatrix4d(m, inverse)) InvertRigidMatrix4d(m, inverse);
    WorldSide s;
    const bool slots = SideSlots(world, step.side, s);
    if (step.kind == StepKind::Point) {
        double local[3];
        // With the object moved by (10, 0, 0), a typed (12, 0, 0) is stored as local (2, 0, 0).
        // The world value is kept too, because FinishPoint uses that one in Edit mode.
        TransformPoint4d(xyz, local, inverse, 1);
        CopyVec3d(local, TypedPoints[step.side][step.point]);
        CopyVec3d(xyz, TypedWorldPoint);
        if (slots) CopyVec3d(local, s.typed[step.point]);
        return true;
    }
    double direction[3];
    // w = 0 leaves out the translation, as a direction has no position.
    TransformPoint4d(xyz, direction, inverse, 0);
    NormalizeVec3d(direction);
    const double length = LengthVec3d(direction);
    // The narrow band allows for floating-point error; a vector that did not come out at unit
    // length is refused and the step stays open.
    if (length > 1.0000000000001 || length < 0.9999999999999) {
        Message("Normalized Chosen Face does not equal 1, try again");
        return false;
    }
    CopyVec3d(direction, FaceVectors[step.side]);
    if (slots) CopyVec3d(direction, s.faceVector);
    return true;
}

void CPickStepMachine::HighlightStepObjects() {
    C3dWorld* world = ActiveWorld();
    if (!world) return;
    const PickStep& step = Current();
    for (C3dObject* o : Objects)
        ResetHighlights(o);
    if (Step == 0 || step.kind == StepKind::Ready) world->PickObjectsSingly = 0;
    if (step.kind == StepKind::Object && step.side > 0) {
        // While the next object is being chosen, the one before it is dimmed.
        SetObjectAlpha(Objects[step.side - 1], 0.3);
        world->PickObjectsSingly = 0;
    }
    world->ClearSelectedObject();
}

// ---- the page's controls ----------------------------------------------------------------------------

void CPickStepMachine::SetMode(int slot, int mode) {
    if (slot < 0 || slot >= static_cast<int>(Modes.size())) return;
    Modes[static_cast<size_t>(slot)] = mode;
    const int at = StepOfMode(slot);
    // A step not reached yet just keeps the new mode. Otherwise the page returns to it: at step 5,
    // changing the mode of step 3 sets Step to 3.
    if (at < 0 || Step < at) return;
    Step = at;
    SubPick = 0;
    ShowStep(Step);
    ShowStepPrompt();
    EnableStepControls();
    Refresh();
}

void CPickStepMachine::ChooseObject(C3dObject* object) {
    C3dWorld* world = ActiveWorld();
    if (!object || !world) return;
    if (Current().kind != StepKind::Object || !CanPickObject(object)) return;
    world->PickObjectsSingly = 1;
    // Selected before the advance, because AdvancePickStep hands the world's selected object on to
    // SetOldSeletedObj.
    world->SetSelectedObject(object);
    int handled = 0;
    OnObjectPicked(object, handled);
    if (!handled) AdvancePickStep();
}

// Expects Step to be still the step being left, so that Step - 1 is the one returned to. While
// only a sub-pick is taken back, leaving is false and nothing happens.
void CPickStepMachine::BackFrom(const PickStep& step, bool leaving) {
    C3dWorld* world = ActiveWorld();
    if (!leaving || !world || Step == 0) return;
    const PickStep& prev = m_steps[static_cast<size_t>(Step - 1)];
    if (step.kind == StepKind::Face || step.kind == StepKind::Point) {
        // Back to the step that took this side's object: the object is let go.
        if (prev.kind == StepKind::Object && prev.side == step.side && Objects[step.side]) {
            SetObjectAlpha(Objects[step.side], 0.3);
            ResetHighlights(Objects[step.side]);
            Objects[step.side] = nullptr;
            SetWorldObject(step.side, nullptr);
            world->SetOldSeletedObj(nullptr);
            world->ClearSelectedObject();
        }
        return;
    }
    // Back into the point step before: its mark goes and it starts again in mode Pick.
    if (step.kind == StepKind::Object && Objects[step.side]) {
        SetObjectAlpha(Objects[step.side], 0.3);
        Objects[step.side] = nullptr;
        SetWorldObject(step.side, nullptr);
    }
    if (prev.kind == StepKind::Point) {
        if (prev.mark >= 0 && prev.mark < 6) world->m_CalcPointShown[prev.mark] = 0;
        world->m_HighLightLineShown = 0;
        // If the mode stayed at Edit, the prompt shown next would open the value dialog again at
        // once.
        if (prev.modeSlot >= 0) Modes[static_cast<size_t>(prev.modeSlot)] = 0;
        if (C3dObject* o = Objects[prev.side]) {
            SetObjectAlpha(o, 1.0);
            o->ClearSelectedHighLighted();
            world->SetOldSeletedObj(o);
            world->PickObjectsSingly = 1;
        }
    }
}

void CPickStepMachine::OnBack() {
    C3dWorld* world = ActiveWorld();
    if (!world || !KeepLiveObjects() || Step == 0) return;
    if (m_view) m_view->MembersFromControls();
    ResetFaceLock(world);
    const PickStep step = Current();
    const int mode = step.modeSlot >= 0 ? Modes[static_cast<size_t>(step.modeSlot)] : 0;
    if (step.kind == StepKind::Face)
        SubPick = PreviousFaceSubPick(mode, SubPick);
    else if (step.kind == StepKind::Point)
        SubPick = PreviousPointSubPick(mode, SubPick);
    else
        SubPick = 0;
    BackFrom(step, SubPick == 0);
    if (CModelDocument* doc = ActiveDocument()) doc->RedrawViews();
    if (SubPick == 0) {
        --Step;
        ShowStep(Step);
    }
    ShowStepPrompt();
    HighlightStepObjects();
    EnableStepControls();
    Refresh();
}

// Lets go of objects, marks and modes. Recorded picks, finished points and face vectors keep their
// values until new picks overwrite them.
void CPickStepMachine::OnReset() {
    C3dWorld* world = ActiveWorld();
    if (!world) return;
    world->PickObjectsSingly = 0;
    world->SetOldSeletedObj(nullptr);
    for (C3dObject*& o : Objects) {
        if (o) SetObjectAlpha(o, 0.3);
        ResetHighlights(o);
        o = nullptr;
    }
    SetWorldObject(0, nullptr);
    SetWorldObject(1, nullptr);
    Step = 0;
    SubPick = 0;
    ClearBuffer();
    // Must precede ShowStepPrompt, which reads the mode, and Refresh, which shows it in the
    // controls.
    for (int& m : Modes)
        m = 0;
    ResetFaceLock(world);
    world->ClearCalcHighLight();
    world->ClearHighLightLine();
    world->m_HighLightLineShown = 0;
    ShowStep(0);
    ShowStepPrompt();
    EnableStepControls();
    Refresh();
}

void CPickStepMachine::OnTabSelected() {
    C3dWorld* world = ActiveWorld();
    if (!world) return;
    ShowStep(0);
    world->ClearSelectedObject();
    OnReset();
}

} // namespace dravik
