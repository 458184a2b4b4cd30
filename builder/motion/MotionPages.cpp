/*
 * Turns picks in the view, typed components and axis buttons into the direction and centre
 * attachments of the edited object's engine. A mode choice resets PickStep and shows the pick
 * controls; the view then asks GetPickRequest what it may take, reports an object, and then points
 * and faces. Each point fills a slot in the world and raises PickStep, and the pick completes once
 * the step matches the number the mode needs. The linear page runs on the direction code alone,
 * while the rotary page adds a centre and uses PickTarget to say which of the two a pick belongs
 * to. World state such as m_AssemChild and the pick slots is shared by both, so the order of
 * clearing, storing and solving matters.
 */
#include "MotionPages.h"

#include "core/ActiveModel.h"
#include "core/ModelDocument.h"
#include "core/SolverBridge.h"

#include "fw/NumText.h"
#include "fw/Reporter.h"
#include "vexel/3dObject.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/Math3d.h"
#include "zelapi.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace dravik {

// The position is the direction mode. X, Y and Z must stay at 1 to 3, because the code takes mode
// - 1 as the axis index and m_DirFlag + 1 as the mode.
const char* const kDirectionModeTexts[7] = {"Pick",       "X", "Y", "Z", "Three Points", "Vector Two Points",
                                            "Vector Edit"};
// Same order as the counts in CentrePointCount, so a new entry has to be added in both places.
const char* const kCentreModeTexts[6] = {"Pick",       "2pt Center",         "3pt Center",
                                         "4pt Center", "Lines Intersection", "Point Edit"};

// Points a centre mode collects before it completes. The line intersection takes four, two for
// each line. Point Edit and modes out of range give 0, which OnPointPicked treats as a mode that
// never completes by picking.
int CentrePointCount(int mode) {
    static const int counts[6] = {1, 2, 3, 4, 4, 0};
    return mode >= 0 && mode < 6 ? counts[mode] : 0;
}

// Only the points the mode counts are read, so the rest of p may be uninitialised. For Point Edit
// or an unknown mode c is left as it was, which is why the caller sets it to zero first.
void CentreOfPoints(int mode, const double p[4][3], double c[3]) {
    switch (mode) {
    case CentrePick:
        for (int i = 0; i < 3; ++i)
            c[i] = p[0][i];
        break;
    // The midpoint, one coordinate at a time: 10 and 30 give 10 + 20 / 2 = 20.
    case CentreTwoPoints:
        for (int i = 0; i < 3; ++i)
            c[i] = p[0][i] + (p[1][i] - p[0][i]) / 2;
        break;
    case CentreThreePoints:
        ZelAPI_CenterThreePoint(p[0], p[1], p[2], c);
        break;
    case CentreFourPoints:
        ZelAPI_CenterFourPoint(p[0], p[1], p[2], p[3], c);
        break;
    case CentreLines:
        ZelAPI_IntersectionLines(p[0], p[1], p[2], p[3], c);
        break;
    default:
        break;
    }
}

namespace {

void Redraw() {
    CModelDocument* doc = nullptr;
    GetActiveDocWorld(&doc, nullptr);
    if (doc) doc->RedrawViews();
}

// Starts from the object's present colour so that only the alpha changes. Null is accepted, which
// lets callers pass Edited() without a test.
void SetAlpha(C3dObject* object, double alpha) {
    if (!object) return;
    C3dColor colour;
    colour.SetColor4fv(&object->Color);
    colour.m_fAlpha = static_cast<float>(alpha);
    object->SetColor4fv(&colour, 0);
}

// Keeps the two world flags equal. The pages write 1 when an object has been taken and 0 when the
// next object is to be chosen.
void SetPickFlags(C3dWorld* world, int value) {
    world->m_PickHint = world->m_PickRetry = value;
}

// Reads the leading number only: "12.5" gives 12.5, "10+5" gives 10, and empty or non-numeric text
// gives 0. The full text is kept separately in the attachment's expression.
double Atof(const CString& text) {
    return std::atof(text.GetString());
}

} // namespace

// Six decimals, so 1/3 becomes "0.333333". A value read back from the text has lost the digits
// after that.
CString CMotionDirectionPage::Text(double value) {
    CString text;
    text.Format("%f", value);
    return text;
}

// The linear page begins with the object step taken as done, so it asks for no object until a mode
// change clears the flag. The rotary page begins by asking for one.
CMotionDirectionPage::CMotionDirectionPage(bool rotary) : m_rotary(rotary) {
    DirectionObjectChosen = !rotary;
}

C3dWorld* CMotionDirectionPage::World() const {
    C3dWorld* world = nullptr;
    GetActiveDocWorld(nullptr, &world);
    return world;
}

C3dObject* CMotionDirectionPage::Edited() const {
    return Dialog() ? Dialog()->EditedObject : nullptr;
}

// Null when there is no edited object, no engine, or an engine of another class than this page
// edits. The class test here is what makes the static casts in DirectionFace valid.
C3dObjectEngin* CMotionDirectionPage::PageEngine() const {
    C3dObject* object = Edited();
    C3dObjectEngin* engine = object ? object->Engine : nullptr;
    if (!engine) return nullptr;
    // Track engines that the host shows on the linear page have no direction to read or replace.
    if (m_rotary) return dynamic_cast<C3dObjectEnginRotary*>(engine) ? engine : nullptr;
    return dynamic_cast<C3dObjectEnginLinear*>(engine) ? engine : nullptr;
}

// Returns a reference to the engine's own pointer so that the caller can delete the old face and
// put a new one in its place. The cast is unchecked: pass only an engine that came from
// PageEngine.
CAttachFace*& CMotionDirectionPage::DirectionFace(C3dObjectEngin* engine) const {
    if (m_rotary) return static_cast<C3dObjectEnginRotary*>(engine)->m_DirectionFace;
    return static_cast<C3dObjectEnginLinear*>(engine)->m_DirectionFace;
}

// Creates an engine of the page's kind when the object has none. An existing engine of another
// kind is left in place and gives null, so callers must test the result. The new engine belongs to
// the object and is not entered in the world's engine list here.
C3dObjectEngin* CMotionDirectionPage::EnsureEngine() {
    C3dObject* object = Edited();
    if (!object) return nullptr;
    if (!object->Engine) {
        if (m_rotary)
            object->Engine = new C3dObjectEnginRotary;
        else
            object->Engine = new C3dObjectEnginLinear;
    }
    return PageEngine();
}

// Entry 0 is the prompt with a null object, so selection 0 means that nothing is chosen. The
// pointers are borrowed from the dialog's list and are not owned here.
void CMotionDirectionPage::FillObjectLists() {
    ObjectList.clear();
    ObjectList.push_back({kPickObjectEntry, nullptr});
    if (!Dialog()) return;
    for (C3dObject* object : Dialog()->MotionObjects) {
        if (!object) continue;
        auto* cube = dynamic_cast<C3dObjectCube*>(object);
        // Leaves out cubes that are tiny in all three sizes: 0.001 by 0.001 by 0.001 is skipped, 0
        // by 0 by 5 is listed.
        if (cube && cube->m_Depth <= 0.001 && cube->m_Height <= 0.001 && cube->m_Width <= 0.001) continue;
        ObjectList.push_back({object->Name, object});
    }
}

void CMotionDirectionPage::HideDirectionPickControls() {
    Control(kDirectionObjectList).shown = false;
    for (int id : kDirectionLeds)
        Control(id).shown = false;
}

void CMotionDirectionPage::ResetWorldLock() {
    C3dWorld* world = World();
    if (!world) return;
    world->m_FaceLock = 0;
    world->m_LockedFaceTaken = 0;
    world->m_LockedFace = -1;
}

void CMotionDirectionPage::EnablePageControls(bool enable) {
    ControlsEnabled = enable;
    Control(kDirectionModeList).enabled = enable;
    for (int id : kDirectionEdits)
        Control(id).enabled = enable;
    for (int id : kLinearAxisButtons)
        Control(id).enabled = enable;
    // The pick list and lamps are hidden for enable as well as disable, since they belong to a
    // running pick. Code that wants them visible has to show them after this call.
    HideDirectionPickControls();
    Update();
}

// ---- picks ---------------------------------------------------------------------------------------

void CMotionDirectionPage::GetPickRequest(PickRequest& request) {
    request = PickRequest{};
    // The object comes first. Until it is chosen no face or point is requested, whatever the mode.
    if (!DirectionObjectChosen) {
        request.wantObject = 1;
        return;
    }
    if (DirectionMode == DirPick) request.wantFace = 1;
    // Both are requested because a point is stored together with its face, and the face call that
    // follows the point is what completes the pick.
    if (DirectionMode == DirThreePoints || DirectionMode == DirTwoPoints)
        request.wantFace = request.wantFacePoint = 1;
}

// Also prepares the pick: a mesh is switched to face selection, and the edited object is dimmed
// while PickStage is 1. The list handler calls it for these effects and ignores the result.
int CMotionDirectionPage::CanPickObject(C3dObject* object) {
    if (!object || !World()) return 0;
    if (object->IsKindOfName("C3dObjectMesh")) object->FaceSelectMode = 1;
    if (PickStage == 1) {
        SetAlpha(Edited(), 0.3);
        Redraw();
    }
    return 1;
}

void CMotionDirectionPage::OnObjectPicked(C3dObject* object, int&) {
    C3dWorld* world = World();
    if (!object || !world) return;
    SetPickFlags(world, 1);
    ResetWorldLock();
    world->SetOldSeletedObj(nullptr);
    // Stays 0 when the picked object is not in the list, for example a cube that FillObjectLists
    // left out.
    DirectionListSelection = 0;
    for (size_t i = 0; i < ObjectList.size(); ++i)
        if (ObjectList[i].data == object) {
            DirectionListSelection = static_cast<int>(i);
            Control(kDirectionObjectList).enabled = false;
        }
    Update();
    // OnFacePicked later uses this object's placement to turn the face normal into world
    // coordinates.
    world->m_AssemChild = object;
    SetAlpha(object, 1.0);
    Redraw();
    DirectionObjectChosen = true;
    if (Dialog()) {
        Dialog()->EnableEngineButtons(1);
        // Compute stays off while a direction is half picked; OnFacePicked turns it on again at
        // the end.
        Dialog()->EnableComputeButton(0);
    }
}

void CMotionDirectionPage::OnPointPicked(int point, int face, const CString& objectName) {
    C3dWorld* world = World();
    if (!world) return;
    if (PickStep >= 0 && PickStep < 3) world->m_DirectionPicks[PickStep] = {point, face, objectName};
    // Cleared after each point, so the next point may lie on a different object.
    DirectionObjectChosen = false;
    DirectionListSelection = 0;
    Control(kDirectionObjectList).enabled = true;
    if (PickStep == 0) {
        SetLed(kDirectionLeds[0], true, true);
        SetLed(kDirectionLeds[1], false, true);
        SetLed(kDirectionLeds[2], false, false);
    } else if (PickStep == 1) {
        SetLed(kDirectionLeds[1], true, true);
        SetLed(kDirectionLeds[2], false, true);
    } else if (PickStep == 2) {
        SetLed(kDirectionLeds[2], true, true);
    }
    // Raised before the face call arrives. In three-point mode the third point makes it 3, the
    // value OnFacePicked tests for.
    ++PickStep;
    SetPickFlags(world, 0);
    Update();
}

// Works out a stored point in world coordinates. The slot keeps the object's name, so the object
// is looked up again here; false means it is gone or the point can no longer be calculated.
bool CMotionDirectionPage::SlotPoint(const C3dWorld::SubPickSlot& slot, double out[3]) {
    C3dWorld* world = World();
    C3dObject* object = world ? world->FindObject(slot.object) : nullptr;
    if (!object) return false;
    CAttachPointIndex pick(slot.point, slot.face, slot.object);
    if (!pick.CalcPoint(world)) return false;
    double matrix[16];
    object->GetStaticWorldMatrix(matrix);
    // The whole placement: points on objects of different placements meet in world coordinates.
    TransformPoint4d(pick.m_Point, out, matrix, 1);
    return true;
}

// Puts the pick back to its first step and keeps the mode, so the user can start again at once. It
// runs before StoreDirection, so the engine's direction is unchanged. The message comes last, when
// the page state is already consistent.
void CMotionDirectionPage::AbandonDirectionPick() {
    PickStep = 0;
    DirectionObjectChosen = false;
    DirectionListSelection = 0;
    Control(kDirectionObjectList).enabled = true;
    for (int id : kDirectionLeds)
        SetLed(id, false, true);
    if (C3dWorld* world = World()) SetPickFlags(world, 0);
    Update();
    AfxMessageBox(kPickObjectGone, MB_OK | MB_ICONEXCLAMATION);
}

// Replaces the engine's direction face, which the engine owns. The expression gets the six-decimal
// text while m_Edit keeps the full value: 0.5773502692 is shown as "0.577350". CalcMove runs once
// the new face is in place.
void CMotionDirectionPage::StoreDirection(const double d[3]) {
    C3dWorld* world = World();
    C3dObjectEngin* engine = PageEngine();
    if (!engine) return;
    auto* face = new CAttachFaceEdit(d[0], d[1], d[2]);
    for (int i = 0; i < 3; ++i) {
        DirectionTexts[i] = Text(d[i]);
        face->m_EditExpr[i] = DirectionTexts[i];
        face->m_Edit[i] = d[i];
    }
    CAttachFace*& slot = DirectionFace(engine);
    delete slot;
    slot = face;
    engine->CalcMove(world);
}

// Called for every face, also those that accompany a point. The direction is complete only at step
// 0 in Pick mode, step 2 for two points and step 3 for three; other calls return early.
void CMotionDirectionPage::OnFacePicked(int face, const CString& objectName) {
    C3dWorld* world = World();
    if (!world || !Dialog()) return;
    const bool pick = DirectionMode == DirPick && PickStep == 0;
    const bool three = DirectionMode == DirThreePoints && PickStep == 3;
    const bool two = DirectionMode == DirTwoPoints && PickStep == 2;
    if (!pick && !three && !two) {
        // Between points the rotary page drops the highlight on the picked object before the next
        // point is taken.
        if (m_rotary && (DirectionMode == DirThreePoints || DirectionMode == DirTwoPoints)) {
            world->SetOldSeletedObj(nullptr);
            if (world->m_AssemChild) {
                world->m_AssemChild->HighlightedFace = -1;
                world->m_AssemChild->ClearSelectedHighLighted();
            }
        }
        return;
    }
    if (pick) world->m_DirectionFacePick = {-1, face, objectName};
    if (!Edited()) return;
    C3dObjectEngin* engine = EnsureEngine();
    if (!engine) return;

    double d[3] = {0, 0, 0};
    if (pick) {
        C3dObject* child = world->m_AssemChild;
        // The object may have been deleted since it was picked, so both it and the named object
        // are looked up before the placement is read.
        if (!child || !world->FindObject(child) || !world->FindObject(objectName)) {
            AbandonDirectionPick();
            return;
        }
        CAttachFaceIndex normal(face, objectName);
        normal.CalcFace(world);
        double matrix[16];
        child->GetStaticWorldMatrix(matrix);
        // The last argument is 0 here and 1 in SlotPoint: a direction turns with the placement but
        // is not shifted by it.
        TransformPoint4d(normal.m_Direction, d, matrix, 0);
        // Removes rounding noise from the rotation. A quarter turn can leave 6e-17 in place of 0,
        // and a negative trace like that would be shown as "-0.000000".
        for (double& c : d)
            if (std::fabs(c) < 1e-13) c = 0;
        SetLed(kDirectionLeds[0], true, true);
    } else {
        double p[3][3];
        for (int k = 0; k < (three ? 3 : 2); ++k)
            if (!SlotPoint(world->m_DirectionPicks[k], p[k])) {
                AbandonDirectionPick();
                return;
            }
        if (three) {
            // Only the plane's normal is used; the constant is there because the call returns it.
            double constant = 0;
            ZelAPI_GetPlaneThreePoints(p[0], p[1], p[2], d, &constant);
        } else {
            // Points from the first pick to the second: (0, 0, 0) and then (0, 0, 5) gives (0, 0,
            // 5), normalised to (0, 0, 1). Two equal points leave zeros, as a zero length cannot
            // be normalised.
            for (int i = 0; i < 3; ++i)
                d[i] = p[1][i] - p[0][i];
            if (LengthVec3d(d) > 0) NormalizeVec3d(d);
        }
    }
    StoreDirection(d);
    // Step 0 together with DirVectorEdit is what CMotionRotary::OnFacePicked reads as a completed
    // direction, so the two must be set together.
    PickStep = 0;
    DirectionMode = DirVectorEdit;
    PickStage = 0;
    HideDirectionPickControls();
    // The picked object's highlight is cleared while m_AssemChild still points to it; below, that
    // pointer goes back to the edited object.
    if (C3dObject* child = world->m_AssemChild) {
        SetAlpha(child, 0.3);
        Redraw();
        child->HighlightedFace = -1;
        child->ResetPointHighlight();
        world->SetOldSeletedObj(nullptr);
    }
    world->SetSelectedObject(Edited());
    world->m_AssemChild = Edited();
    SolveParametricModel();
    Dialog()->SetPickTransparency(0);
    for (int id : kDirectionEdits)
        Control(id).enabled = true;
    Dialog()->EnableComputeButton(1);
    Dialog()->SetEngineModified(true);
    ResetWorldLock();
    Update();
}

// ---- direction modes -----------------------------------------------------------------------------

void CMotionDirectionPage::ApplyTypedDirection() {
    // Builds a new direction face from the three texts, creating the engine if there is none. It
    // ends in DirVectorEdit with the edits enabled whatever the mode was before, so a caller that
    // needs another mode must set it again afterwards.
    C3dWorld* world = World();
    if (!world) return;
    world->SetOldSeletedObj(nullptr);
    if (!Edited()) return;
    C3dObjectEngin* engine = EnsureEngine();
    if (engine) {
        auto* face =
            new CAttachFaceEdit(Atof(DirectionTexts[0]), Atof(DirectionTexts[1]), Atof(DirectionTexts[2]));
        for (int i = 0; i < 3; ++i) {
            face->m_EditExpr[i] = DirectionTexts[i];
            face->m_Edit[i] = Atof(DirectionTexts[i]);
        }
        CAttachFace*& slot = DirectionFace(engine);
        delete slot;
        slot = face;
        // The new face is attached before the solve, and CalcMove follows the solve.
        SolveParametricModel();
        engine->CalcMove(world);
    }
    DirectionMode = DirVectorEdit;
    for (int id : kDirectionEdits)
        Control(id).enabled = true;
    Update();
}

// Turns the axis in the texts by the placement of the part, or else the tool, that holds the
// edited object. With a quarter turn about Z, X (1, 0, 0) comes out along Y. Without such a frame
// the texts stay as they are.
void CMotionDirectionPage::ToPartFrame() {
    C3dWorld* world = World();
    C3dObject* edited = Edited();
    if (!world || !edited) return;
    C3dObject* frame = world->GetPartObject(edited);
    if (!frame) frame = world->GetToolObject(edited);
    if (!frame) return;
    double v[3], out[3], matrix[16];
    for (int i = 0; i < 3; ++i)
        v[i] = fw::AtoF(DirectionTexts[i]);
    frame->GetStaticWorldMatrix(matrix);
    TransformPoint4d(v, out, matrix, 0);
    for (int i = 0; i < 3; ++i)
        DirectionTexts[i] = Text(out[i]);
}

void CMotionDirectionPage::OnDirectionModeChange(int mode) {
    C3dWorld* world = World();
    if (!world || mode < 0 || mode > DirVectorEdit) return;
    DirectionMode = mode;
    world->ClearSelectedObject();
    HideDirectionPickControls();
    for (int id : kDirectionLeds)
        SetLed(id, false, true);
    PickStep = 0;
    if (mode == DirPick) {
        Control(kDirectionObjectList).shown = Control(kDirectionLeds[0]).shown = true;
    } else if (mode >= DirX && mode <= DirZ) {
        static const char* const letters[3] = {"X", "Y", "Z"};
        // DirY is 2, so index 1 gets "1.0" and the texts read 0.0, 1.0, 0.0.
        for (int i = 0; i < 3; ++i)
            DirectionTexts[i] = i == mode - 1 ? "1.0" : "0.0";
        // The letter is only a default: a name already entered is kept. Mirror and row are written
        // together so that they agree.
        if (Dialog() && Dialog()->Mirror.EngineName.IsEmpty()) {
            Dialog()->Mirror.EngineName = letters[mode - 1];
            Dialog()->Rows[RowEngineName].value = letters[mode - 1];
        }
        ToPartFrame();
    } else if (mode == DirThreePoints || mode == DirTwoPoints) {
        Control(kDirectionObjectList).shown = true;
        for (int k = 0; k < (mode == DirThreePoints ? 3 : 2); ++k)
            Control(kDirectionLeds[k]).shown = true;
    }
    if (mode == DirPick || mode == DirThreePoints || mode == DirTwoPoints) {
        SetPickFlags(world, 0);
        if (Dialog()) Dialog()->SetPickTransparency(1);
        DirectionListSelection = 0;
    }
    if (mode == DirVectorEdit) {
        for (int id : kDirectionEdits)
            Control(id).enabled = true;
    } else {
        for (int id : kDirectionEdits)
            Control(id).enabled = false;
        Control(kDirectionObjectList).enabled = true;
        PickStage = 1;
        // Makes GetPickRequest ask for an object first, and PickStage 1 makes CanPickObject dim
        // the edited object.
        DirectionObjectChosen = false;
    }
    // Also runs for the pick modes, so the direction in the texts holds until a pick replaces it.
    // The call leaves the mode at DirVectorEdit with the edits enabled, hence the mode is set
    // again and the edits are disabled again below.
    ApplyTypedDirection();
    DirectionMode = mode;
    if (Dialog()) Dialog()->SetEngineModified(true);
    if (mode != DirVectorEdit)
        for (int id : kDirectionEdits)
            Control(id).enabled = false;
    if ((mode >= DirX && mode <= DirZ) || mode == DirVectorEdit) {
        PickStep = 0;
        world->SetOldSeletedObj(nullptr);
    }
    Update();
}

// Unlike the X, Y and Z entries of the mode list, this passes the letter on without testing for an
// existing name and does not turn the axis by the part's placement.
void CMotionDirectionPage::OnAxisButton(int axis) {
    if (axis < 0 || axis > 2) return;
    static const char* const letters[3] = {"X", "Y", "Z"};
    DirectionMode = DirX + axis;
    for (int i = 0; i < 3; ++i)
        DirectionTexts[i] = i == axis ? "1.0" : "0.0";
    if (Dialog()) Dialog()->SetEngineNames(letters[axis], letters[axis]);
    for (int id : kDirectionLeds)
        Control(id).shown = false;
    if (C3dWorld* world = World()) world->SetOldSeletedObj(nullptr);
    Update();
    ApplyTypedDirection();
    EnablePageControls(true);
}

void CMotionDirectionPage::OnDirectionObjectListChange(int index) {
    C3dWorld* world = World();
    if (!world || index < 0 || index >= static_cast<int>(ObjectList.size())) return;
    DirectionListSelection = index;
    auto* object = static_cast<C3dObject*>(ObjectList[index].data);
    // The prompt entry only changes the selection.
    if (!object) return;
    SetPickFlags(world, 1);
    world->SetSelectedObject(object);
    world->m_AssemChild = object;
    int stop = 0;
    // Acts out a pick in the view. Both calls are virtual, so on the rotary page they reach its
    // overrides and follow PickTarget.
    CanPickObject(object);
    OnObjectPicked(object, stop);
    RefreshAfterPick();
}

void CMotionDirectionPage::OnVectorKillFocus() {
    ApplyTypedDirection();
    if (Dialog()) {
        Dialog()->SetEngineModified(true);
        Dialog()->SetEngineModifiedFlag(1);
    }
}

// ---- page shown and reset ------------------------------------------------------------------------

void CMotionDirectionPage::OnTabSelected() {
    C3dWorld* world = World();
    if (!world) return;
    CModelDocument* doc = nullptr;
    GetActiveDocWorld(&doc, nullptr);
    if (doc) {
        // At most one of the three flags is set, and it sends the view's picks to this page
        // instead of the dialog.
        doc->MotionLinearPicking = m_rotary ? 0 : 1;
        doc->MotionRotaryPicking = m_rotary ? 1 : 0;
        doc->MotionTrackPicking = 0;
    }
    PickStep = 0;
    ResetWorldLock();
    world->ClearAssemblySelection();
    Redraw();
    SetPickFlags(world, 0);
    DirectionListSelection = 0;
    world->ClearSelectedObject();
    // Everything starts disabled and is enabled again only when the object has an engine of this
    // page's kind.
    EnablePageControls(false);
    C3dObjectEngin* engine = PageEngine();
    if (!engine) {
        HideDirectionPickControls();
        if (!m_rotary) world->SetOldSeletedObj(nullptr);
        Update();
        return;
    }
    EnablePageControls(true);
    CAttachFace* face = DirectionFace(engine);
    // An attached face takes precedence over the direction held in the engine itself.
    const double* d = face ? face->m_Direction : engine->m_Direction;
    for (int i = 0; i < 3; ++i)
        DirectionTexts[i] = Text(d[i]);
    // 0, 1 and 2 stand for the axis letters X, Y and Z: the modes after "Pick".
    if (engine->m_DirFlag >= 0 && engine->m_DirFlag <= 2) DirectionMode = engine->m_DirFlag + 1;
    if (Dialog()) {
        Dialog()->SetPickTransparency(0);
        // Filling the page is not an edit. Code that changes the engine has to mark it after this
        // call, not before.
        Dialog()->SetEngineModified(false);
    }
    Update();
}

void CMotionDirectionPage::RestoreEngine() {
    C3dWorld* world = World();
    C3dObject* edited = Edited();
    if (!edited || !edited->Engine || !Dialog()) return;
    C3dObjectEngin* backup = Dialog()->EngineBackup;
    if (!backup) {
        HideDirectionPickControls();
        // An engine that was never committed goes; one in the list leaves the list with it.
        if (world) world->m_EngineList.Remove(edited->Engine);
        delete edited->Engine;
        edited->Engine = nullptr;
        return;
    }
    backup->C3dObjectEngin::Copy(edited->Engine);
    const CAttachFace* face = nullptr;
    if (auto* l = dynamic_cast<C3dObjectEnginLinear*>(backup)) face = l->m_DirectionFace;
    if (auto* r = dynamic_cast<C3dObjectEnginRotary*>(backup)) face = r->m_DirectionFace;
    // The texts follow the backup, again preferring its attached face to its own direction.
    const double* d = face ? face->m_Direction : backup->m_Direction;
    for (int i = 0; i < 3; ++i)
        DirectionTexts[i] = Text(d[i]);
}

void CMotionDirectionPage::ResetPage() {
    C3dWorld* world = World();
    if (!world) return;
    if (!m_rotary) world->SetOldSeletedObj(nullptr);
    SetPickFlags(world, 1);
    // The engine is restored first because OnTabSelected fills the page from it. The mode is set
    // after that, since OnTabSelected may have chosen an axis mode from m_DirFlag.
    RestoreEngine();
    OnTabSelected();
    Control(kDirectionObjectList).shown = false;
    PickStep = 0;
    DirectionMode = DirVectorEdit;
    Update();
}

// ---- rotary page ---------------------------------------------------------------------------------

void CMotionRotary::EnableDirectionControls(bool enable) {
    Control(kDirectionModeList).enabled = enable;
    for (int id : kDirectionEdits)
        Control(id).enabled = enable;
    Control(kSpindleEdit).enabled = Control(kShortWayCheck).enabled = enable;
    for (int id : kRotaryAxisButtons)
        Control(id).enabled = enable;
    HideDirectionPickControls();
}

// Separate from the direction controls so that the centre can be locked while a direction is being
// picked and released once it is complete.
void CMotionRotary::EnableCentreControls(bool enable) {
    Control(kCentreModeList).enabled = enable;
    for (int id : kCentreEdits)
        Control(id).enabled = enable;
    Control(kCentreObjectList).shown = false;
    for (int id : kCentreLeds)
        Control(id).shown = false;
}

void CMotionRotary::EnablePageControls(bool enable) {
    ControlsEnabled = enable;
    EnableDirectionControls(enable);
    EnableCentreControls(enable);
    Update();
}

void CMotionRotary::GetPickRequest(PickRequest& request) {
    request = PickRequest{};
    // 0 sends picks to the direction and 1 to the centre. After a completed direction the value is
    // -1, and nothing is requested until a mode is chosen.
    if (PickTarget == 0) {
        CMotionDirectionPage::GetPickRequest(request);
    } else if (PickTarget == 1) {
        if (!CentreObjectChosen)
            request.wantObject = 1;
        else if (CentreMode >= CentrePick && CentreMode <= CentreLines)
            request.wantFace = request.wantFacePoint = 1;
    }
}

int CMotionRotary::CanPickObject(C3dObject* object) {
    if (!object || !World() || (PickTarget != 0 && PickTarget != 1)) return 0;
    if (object->IsKindOfName("C3dObjectMesh")) object->FaceSelectMode = 1;
    SetAlpha(Edited(), 0.3);
    Redraw();
    return 1;
}

// Serves both targets: PickTarget decides which list shows the object and has its control
// disabled. Only a centre pick sets CentreObjectChosen, which lets GetPickRequest move on to
// points.
void CMotionRotary::OnObjectPicked(C3dObject* object, int&) {
    C3dWorld* world = World();
    if (!object || !world) return;
    SetPickFlags(world, 1);
    ResetWorldLock();
    DirectionListSelection = 0;
    for (size_t i = 0; i < ObjectList.size(); ++i)
        if (ObjectList[i].data == object) {
            if (PickTarget == 1) {
                CentreListSelection = static_cast<int>(i);
                Control(kCentreObjectList).enabled = false;
            } else {
                DirectionListSelection = static_cast<int>(i);
                Control(kDirectionObjectList).enabled = false;
            }
        }
    world->m_AssemChild = object;
    SetAlpha(object, 1.0);
    Redraw();
    DirectionObjectChosen = true;
    if (PickTarget == 1) {
        CentreObjectChosen = true;
        world->SetOldSeletedObj(object);
    }
    if (Dialog()) {
        Dialog()->EnableEngineButtons(1);
        Dialog()->EnableComputeButton(0);
    }
    Update();
}

void CMotionRotary::OnPointPicked(int point, int face, const CString& objectName) {
    C3dWorld* world = World();
    if (!world) return;
    if (PickTarget != 1) {
        CMotionDirectionPage::OnPointPicked(point, face, objectName);
        return;
    }
    // There are four centre lamps and at most four points, so any other step is ignored.
    if (PickStep < 0 || PickStep >= 4) return;
    m_faceFollowsCentrePoint = true;
    world->m_CenterPicks[PickStep] = {point, face, objectName};
    CentreObjectChosen = false;
    Control(kCentreObjectList).enabled = true;
    const int step = PickStep;
    // Lamps before the step stay as they are. At step 1, lamp 0 is untouched, lamp 1 is lit, lamp
    // 2 is set up as the next one and lamp 3 is not.
    for (int k = 0; k < 4; ++k) {
        if (k < step) continue;
        if (k == step)
            SetLed(kCentreLeds[k], true, true);
        else
            SetLed(kCentreLeds[k], false, k == step + 1);
    }
    ++PickStep;
    if (C3dObject* child = world->m_AssemChild) {
        child->HighlightedFace = -1;
        // PickStep has already been raised, so PickStep - 1 is the entry of the point just taken.
        child->PickTables[0][0][PickStep - 1] = point;
        child->PickTables[1][0][PickStep - 1] = face;
        child->PickHighlightActive = 1;
    }
    SetPickFlags(world, 0);
    // Completes here rather than in the face call: with "3pt Center" the third point makes
    // PickStep 3, which equals the count.
    if (PickStep >= CentrePointCount(CentreMode) && CentrePointCount(CentreMode) > 0)
        CompleteCentrePick();
    else
        Update();
}

void CMotionRotary::CompleteCentrePick() {
    C3dWorld* world = World();
    C3dObject* edited = Edited();
    if (!world || !edited) return;
    if (!edited->Engine) edited->Engine = new C3dObjectEnginRotary;
    auto* engine = dynamic_cast<C3dObjectEnginRotary*>(edited->Engine);
    if (!engine) return;
    double p[4][3];
    const int count = CentrePointCount(CentreMode);
    // If any point can no longer be found, the pick restarts at its first step and the engine
    // keeps its present centre.
    for (int k = 0; k < count; ++k)
        if (!SlotPoint(world->m_CenterPicks[k], p[k])) {
            PickStep = 0;
            CentreObjectChosen = false;
            for (int id : kCentreLeds)
                SetLed(id, false, true);
            Update();
            AfxMessageBox(kPickObjectGone, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    double c[3] = {0, 0, 0};
    CentreOfPoints(CentreMode, p, c);
    double matrix[16];
    edited->GetStaticWorldMatrix(matrix);
    // Elements 3, 7 and 11 hold the placement's offset, so the centre is stored relative to the
    // edited object: 110 in the world with the object at 100 gives 10.
    const double stored[3] = {c[0] - matrix[3], c[1] - matrix[7], c[2] - matrix[11]};
    for (int i = 0; i < 3; ++i)
        CentreTexts[i] = Text(stored[i]);
    // The numbers are read back from the texts, so value and expression match what is shown, to
    // six decimals.
    auto* centre = new CAttachPointEdit(Atof(CentreTexts[0]), Atof(CentreTexts[1]), Atof(CentreTexts[2]));
    for (int i = 0; i < 3; ++i) {
        centre->m_EditExpr[i] = CentreTexts[i];
        centre->m_Edit[i] = Atof(CentreTexts[i]);
    }
    // The engine owns its centre point, so the old one is deleted before it is replaced.
    delete engine->m_CenterPoint;
    engine->m_CenterPoint = centre;
    PickStep = 0;
    CentreMode = CentreEdit;
    PickTarget = 0;
    Control(kCentreObjectList).shown = false;
    for (int id : kCentreLeds)
        Control(id).shown = false;
    world->SetSelectedObject(edited);
    world->m_AssemChild = edited;
    SolveParametricModel();
    if (Dialog()) Dialog()->SetPickTransparency(0);
    // Marked after the pick state is cleared, so that the centre stays shown.
    world->m_CalcPoints[0].SetOrigin(stored[0] + edited->Origin[0], stored[1] + edited->Origin[1],
                                     stored[2] + edited->Origin[2]);
    world->m_CalcPointShown[0] = 1;
    for (int id : kCentreEdits)
        Control(id).enabled = true;
    if (Dialog()) Dialog()->SetEngineModified(true);
    ResetWorldLock();
    SetPickFlags(world, 1);
    EnableDirectionControls(true);
    Update();
}

void CMotionRotary::OnFacePicked(int face, const CString& objectName) {
    // The face call that follows a centre point belongs to the centre pick, also when that point
    // completed it.
    if (m_faceFollowsCentrePoint) {
        m_faceFollowsCentrePoint = false;
        return;
    }
    if (PickTarget != 0) return;
    // Saved because the base call resets the step and changes the mode on completion. Comparing
    // before and after tells a completed pick from an abandoned one, which keeps its mode, and
    // from a page that was already in DirVectorEdit.
    const int before = PickStep;
    const int mode = DirectionMode;
    CMotionDirectionPage::OnFacePicked(face, objectName);
    const bool completed = DirectionMode == DirVectorEdit && PickStep == 0 &&
                           ((mode == DirPick && before == 0) || (mode == DirThreePoints && before == 3) ||
                            (mode == DirTwoPoints && before == 2));
    if (!completed || !PageEngine()) return;
    // The direction is done, so picks rest while the centre controls become available for the next
    // choice.
    PickTarget = -1;
    EnableCentreControls(true);
    if (C3dWorld* world = World()) SetPickFlags(world, 0);
    Update();
}

void CMotionRotary::ApplyTypedAxis() {
    C3dWorld* world = World();
    ApplyTypedDirection();
    // Fetched after ApplyTypedDirection, which may just have created the engine.
    auto* engine = dynamic_cast<C3dObjectEnginRotary*>(PageEngine());
    if (!world || !engine) return;
    auto* centre = new CAttachPointEdit(Atof(CentreTexts[0]), Atof(CentreTexts[1]), Atof(CentreTexts[2]));
    for (int i = 0; i < 3; ++i)
        centre->m_EditExpr[i] = CentreTexts[i];
    delete engine->m_CenterPoint;
    engine->m_CenterPoint = centre;
    if (!world->m_AssemChild) world->m_AssemChild = Edited();
    SolveParametricModel();
}

// Replaces the base version rather than extending it. Besides the direction it has to lock the
// centre controls during a pick and store the centre texts along with a fixed axis.
void CMotionRotary::OnDirectionModeChange(int mode) {
    C3dWorld* world = World();
    if (!world || mode < 0 || mode > DirVectorEdit) return;
    DirectionMode = mode;
    world->m_AssemChild = world->m_SelectedObject;
    HideDirectionPickControls();
    for (int id : kDirectionLeds)
        SetLed(id, false, true);
    PickStep = 0;
    if (mode == DirPick || mode == DirThreePoints || mode == DirTwoPoints) {
        Control(kDirectionObjectList).shown = true;
        const int leds = mode == DirPick ? 1 : mode == DirThreePoints ? 3 : 2;
        for (int k = 0; k < leds; ++k)
            Control(kDirectionLeds[k]).shown = true;
        // Stays locked until OnFacePicked sees the direction completed.
        EnableCentreControls(false);
        PickTarget = 0;
        SetPickFlags(world, 0);
        if (Dialog()) Dialog()->SetPickTransparency(1);
        DirectionListSelection = 0;
    } else if (mode >= DirX && mode <= DirZ) {
        for (int i = 0; i < 3; ++i)
            DirectionTexts[i] = i == mode - 1 ? "1.0" : "0.0";
        ToPartFrame();
        ApplyTypedAxis();
    } else if (world->m_SelectedObject) {
        world->ClearSelectedObject();
        world->m_AssemChild = nullptr;
    }
    if (mode != DirVectorEdit) {
        for (int id : kDirectionEdits)
            Control(id).enabled = false;
        Control(kDirectionObjectList).enabled = true;
        DirectionObjectChosen = false;
        CentreMode = CentreEdit;
    }
    ApplyTypedDirection();
    // ApplyTypedDirection has left DirVectorEdit behind, so the chosen mode is put back.
    DirectionMode = mode;
    if (Dialog()) Dialog()->SetEngineModified(true);
    if (mode != DirVectorEdit)
        for (int id : kDirectionEdits)
            Control(id).enabled = false;
    if ((mode >= DirX && mode <= DirZ) || mode == DirVectorEdit) RefreshAfterPick();
    Update();
}

void CMotionRotary::OnAxisButton(int axis) {
    if (axis < 0 || axis > 2) return;
    // A, B and C name rotation about X, Y and Z: axis 2 gives "C" with direction 0, 0, 1.
    static const char* const letters[3] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i)
        DirectionTexts[i] = i == axis ? "1.0" : "0.0";
    if (Dialog()) Dialog()->SetEngineNames(letters[axis], letters[axis]);
    Update();
    ApplyTypedDirection();
    if (Dialog()) Dialog()->SetEngineModified(true);
}

// Starts a centre choice from the first point. Old highlights go first, while m_AssemChild still
// refers to the object that carries them, and then only as many lamps are shown as the mode has
// points.
void CMotionRotary::OnCentreModeChange(int mode) {
    C3dWorld* world = World();
    if (!world || mode < 0 || mode > CentreEdit) return;
    if (world->m_AssemChild) world->m_AssemChild->ClearSelectedHighLighted();
    world->ClearCalcHighLight();
    world->ClearHighLightLine();
    if (PickTarget == 1) HideDirectionPickControls();
    world->m_AssemChild = world->m_SelectedObject;
    CentreMode = mode;
    Control(kCentreObjectList).shown = false;
    for (int id : kCentreLeds) {
        Control(id).shown = false;
        SetLed(id, false, true);
    }
    PickStep = 0;
    if (mode == CentreEdit) {
        if (world->m_SelectedObject) {
            world->ClearSelectedObject();
            world->m_AssemChild = nullptr;
        }
        for (int id : kCentreEdits)
            Control(id).enabled = true;
    } else {
        Control(kCentreObjectList).shown = true;
        for (int k = 0; k < CentrePointCount(mode); ++k)
            Control(kCentreLeds[k]).shown = true;
        for (int id : kCentreEdits)
            Control(id).enabled = false;
        Control(kCentreObjectList).enabled = true;
        SetPickFlags(world, 0);
        if (Dialog()) Dialog()->SetPickTransparency(1);
        CentreListSelection = 0;
        CentreObjectChosen = false;
    }
    // From here on object and point picks go to the centre.
    PickTarget = 1;
    if (Dialog()) Dialog()->SetEngineModified(true);
    Update();
}

void CMotionRotary::OnCentreObjectListChange(int index) {
    C3dWorld* world = World();
    if (!world || index < 0 || index >= static_cast<int>(ObjectList.size())) return;
    CentreListSelection = index;
    auto* object = static_cast<C3dObject*>(ObjectList[index].data);
    if (!object) return;
    SetPickFlags(world, 1);
    world->SetSelectedObject(object);
    world->m_AssemChild = object;
    int stop = 0;
    CanPickObject(object);
    // PickTarget is 1 after a centre mode was chosen, so this marks the object as the centre's and
    // not the direction's.
    OnObjectPicked(object, stop);
    RefreshAfterPick();
}

void CMotionRotary::OnCentreKillFocus(int coordinate) {
    C3dObject* edited = Edited();
    if (!edited || coordinate < 0 || coordinate > 2) return;
    if (!edited->Engine) edited->Engine = new C3dObjectEnginRotary;
    auto* engine = dynamic_cast<C3dObjectEnginRotary*>(edited->Engine);
    if (!engine) return;
    // A new centre takes all three texts, so leaving one box does not lose the values in the other
    // two.
    if (!engine->m_CenterPoint) {
        auto* centre = new CAttachPointEdit(Atof(CentreTexts[0]), Atof(CentreTexts[1]), Atof(CentreTexts[2]));
        for (int i = 0; i < 3; ++i)
            centre->m_EditExpr[i] = CentreTexts[i];
        engine->m_CenterPoint = centre;
    }
    if (auto* edit = dynamic_cast<CAttachPointEdit*>(engine->m_CenterPoint)) {
        edit->m_EditExpr[coordinate] = CentreTexts[coordinate];
        edit->m_Edit[coordinate] = Atof(CentreTexts[coordinate]);
    } else {
        // A centre attached to something other than typed coordinates keeps its attachment; the
        // text becomes its offset on that axis.
        engine->m_CenterPoint->m_OffsetExpr[coordinate] = CentreTexts[coordinate];
    }
    if (Dialog()) Dialog()->SetEngineModified(true);
    SolveParametricModel();
}

void CMotionRotary::OnSpindleIdKillFocus(const CString& text) {
    int value = 0;
    // Text that is not an integer is refused with a message, and both the page's value and the
    // engine stay unchanged.
    if (!fw::ParseInt(text, value)) {
        AfxMessageBox("Please enter an integer.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    SpindleId = value;
    // Without a rotary engine the number stays on the page only.
    if (auto* engine = dynamic_cast<C3dObjectEnginRotary*>(PageEngine())) {
        engine->m_Spin = SpindleId;
        if (Dialog()) Dialog()->SetEngineModified(true);
    }
}

void CMotionRotary::OnShortWayClicked(bool on) {
    ShortWay = on ? 1 : 0;
    if (auto* engine = dynamic_cast<C3dObjectEnginRotary*>(PageEngine())) {
        engine->m_ShortWay = ShortWay;
        if (Dialog()) Dialog()->SetEngineModified(true);
    }
}

void CMotionRotary::ShowCentreFromEngine(const C3dObjectEngin* engine) {
    auto* rotary = dynamic_cast<const C3dObjectEnginRotary*>(engine);
    if (!rotary) return;
    // Prefers the attached centre point to the engine's own centre. An engine that is null or not
    // rotary leaves the texts alone.
    const double* c = rotary->m_CenterPoint ? rotary->m_CenterPoint->m_Point : rotary->m_Center;
    for (int i = 0; i < 3; ++i)
        CentreTexts[i] = Text(c[i]);
}

void CMotionRotary::OnTabSelected() {
    C3dWorld* world = World();
    if (!world) return;
    CentreListSelection = 0;
    // The base part goes first: through the virtual EnablePageControls it also sets the centre
    // controls, and the rotary values are filled in afterwards.
    CMotionDirectionPage::OnTabSelected();
    if (auto* engine = dynamic_cast<C3dObjectEnginRotary*>(PageEngine())) {
        ShowCentreFromEngine(engine);
        SpindleId = engine->m_Spin;
        ShortWay = engine->m_ShortWay;
    } else {
        for (int id : kCentreLeds)
            Control(id).shown = false;
    }
    Update();
}

void CMotionRotary::ResetPage() {
    C3dWorld* world = World();
    if (!world) return;
    SetPickFlags(world, 1);
    RestoreEngine();
    for (int id : kCentreLeds)
        Control(id).shown = false;
    if (Dialog() && Dialog()->EngineBackup) ShowCentreFromEngine(Dialog()->EngineBackup);
    // Reads the restored engine again. If RestoreEngine removed it, the page is left disabled. The
    // mode is set afterwards because this call may choose an axis mode.
    OnTabSelected();
    Control(kDirectionObjectList).shown = false;
    PickStep = 0;
    DirectionMode = DirVectorEdit;
    Update();
}

} // namespace dravik
