/*
 * Runs a step-by-step wizard that collects picks and then builds a ring of tools around an axis.
 * States 0 to 5 gather the objects, points and vectors, State 6 waits for Compute and State 7
 * holds the finished ring; SubPick counts the picks inside a step. Point and face callbacks store
 * names and indices, and AdvancePickStep moves on when a mode has enough of them. OnCompute turns
 * the stored picks into world coordinates, and CreateStationTool inserts one tool per station and
 * measures its spin. Later angle changes adjust the existing attachments, while the two direction
 * toggles step back and compute again.
 */
#include "TurretWizard.h"

#include "MotionPages.h"

#include "core/ActiveModel.h"
#include "core/ModelDocument.h"
#include "core/PickHelpers.h"
#include "core/SolverBridge.h"

#include "fw/Reporter.h"
#include "vexel/3dLight.h"
#include "vexel/3dObject.h"
#include "vexel/3dObjectArray.h"
#include "vexel/3dObjectPart.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/Math3d.h"
#include "zelapi.h"

#include <algorithm>
#include <cmath>

namespace dravik {

CTurretModeless* CurrentTurretWizard = nullptr;

namespace {

constexpr double kPi = 3.14159265358979323846;

double Dot(const double a[3], const double b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// out must be a separate array, since a and b are still read after out[0] is written.
void Cross(const double a[3], const double b[3], double out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Scales v in place. A length under 1e-13 returns false and leaves v as it was, which is how
// callers notice coincident points, points on one line or a zero typed vector.
bool Normalise(double v[3]) {
    const double length = std::sqrt(Dot(v, v));
    if (length < 1e-13) return false;
    for (int i = 0; i < 3; ++i)
        v[i] /= length;
    return true;
}

// The point (w = 1) or direction (w = 0) of the 4x4 row-major matrix.
void Apply(const double m[16], const double v[3], double out[3], int w) {
    for (int r = 0; r < 3; ++r)
        out[r] = m[r * 4] * v[0] + m[r * 4 + 1] * v[1] + m[r * 4 + 2] * v[2] + (w ? m[r * 4 + 3] : 0);
}

// The inverse placement of a rigid 4x4 matrix (rotation transposed, translation removed).
void ApplyInverse(const double m[16], const double v[3], double out[3], int w) {
    // The translation comes off before the transposed rotation is applied. With no rotation and a
    // translation of (5, 0, 0), the point (7, 0, 0) becomes (2, 0, 0), while a direction stays as
    // it is.
    double d[3] = {v[0], v[1], v[2]};
    if (w)
        for (int i = 0; i < 3; ++i)
            d[i] -= m[i * 4 + 3];
    for (int c = 0; c < 3; ++c)
        out[c] = m[c] * d[0] + m[4 + c] * d[1] + m[8 + c] * d[2];
}

// Clears rounding residue: the computed cosine of 90 degrees is about 6e-17, and this makes such a
// component an exact 0.
void Snap(double v[3]) {
    for (int i = 0; i < 3; ++i)
        if (std::fabs(v[i]) < 1e-13) v[i] = 0;
}

// Copies the object's present colour first, so that only the alpha changes.
void SetAlpha(C3dObject* object, double alpha) {
    if (!object) return;
    C3dColor colour;
    colour.SetColor4fv(&object->Color);
    colour.m_fAlpha = static_cast<float>(alpha);
    object->SetColor4fv(&colour, 0);
}

} // namespace

// Mode 5 is typed entry and needs no picks; an unknown mode also gives 0. No count may exceed 4,
// the size of the pick arrays and of the buffer in ModePoint.
int TurretPointPicks(int mode) {
    static const int counts[6] = {1, 2, 3, 4, 4, 0};
    return mode >= 0 && mode < 6 ? counts[mode] : 0;
}

// Mode 0 takes one face, mode 1 three points, mode 2 a typed vector and mode 3 two points, as
// ModeVector reads them. A count above 3 would overrun the vector steps' point arrays.
int TurretFacePicks(int mode) {
    static const int counts[4] = {1, 3, 0, 2};
    return mode >= 0 && mode < 4 ? counts[mode] : 0;
}

double TurretStationStep(int count, bool counterClockwise) {
    if (count < 1) return 0;
    const double step = 360 / count + static_cast<double>(360 % count) / count;
    return counterClockwise ? step : -step;
}

// Rodrigues' formula: the part of v along n stays, and the rest turns in the plane across it. It
// holds only for a unit n, so callers normalise the axis first.
void RotateAboutAxis(const double n[3], double degrees, const double v[3], double out[3]) {
    // Station 0 has angle 0 and gets its offset back unchanged, with no trigonometric rounding.
    if (std::fabs(degrees) < 1e-13) {
        std::copy(v, v + 3, out);
        return;
    }
    const double t = degrees * kPi / 180, c = std::cos(t), s = std::sin(t);
    double cross[3];
    Cross(n, v, cross);
    const double d = Dot(n, v);
    for (int i = 0; i < 3; ++i)
        out[i] = c * v[i] + s * cross[i] + (1 - c) * d * n[i];
    Snap(out);
}

// ---- life ----------------------------------------------------------------------------------------

CTurretModeless::CTurretModeless() {
    CurrentTurretWizard = this;
}

CTurretModeless::~CTurretModeless() {
    // A newer wizard may have taken the pointer already, and destroying the older one must not
    // clear it.
    if (CurrentTurretWizard == this) CurrentTurretWizard = nullptr;
}

// The world is looked up at each call and not kept, so the wizard follows the active document. It
// stays null when the lookup stores nothing, which the callers test for.
C3dWorld* CTurretModeless::World() const {
    C3dWorld* world = nullptr;
    GetActiveDocWorld(nullptr, &world);
    return world;
}

CModelDocument* CTurretModeless::Document() const {
    CModelDocument* doc = nullptr;
    GetActiveDocWorld(&doc, nullptr);
    return doc;
}

void CTurretModeless::OnInitDialog() {
    CModelDocument* doc = Document();
    if (doc) {
        // Turning turret picking on turns the other four picking flags off, so only one of these
        // five is set afterwards.
        doc->TurretPicking = 1;
        doc->AssemblyPicking = doc->MotionPicking = doc->MeasurePicking = doc->ChainPicking = 0;
        doc->TurretTool = this;
        doc->ToolEditAllowed = 0;
    }
    StartIndex = 0;
    AmountOfTools = 1;
    ToolAngle = ComputedAngle = 0;
    TurretObject = nullptr;
    ToolsComputed = 0;
    // Emptied before OnReset, whose DeleteCreatedTools would otherwise remove the listed tools
    // from the model.
    CreatedTools.clear();
    SetToolTransparency(&Dimming, 0.3, 1);
    OnReset();
}

void CTurretModeless::SetObjectAlpha(C3dObject* object, double alpha) {
    if (!object) return;
    // Remember has to come before the change, because afterwards the object no longer holds its
    // earlier alpha.
    Dimming.Remember(object);
    SetAlpha(object, alpha);
}

void CTurretModeless::OnClose() {
    CModelDocument* doc = Document();
    if (!World()) return;
    if (doc) {
        doc->TurretPicking = 0;
        doc->ToolEditAllowed = 1;
        if (doc->TurretTool == this) doc->TurretTool = nullptr;
    }
    // The tools of a computation that was not finished go.
    if (ToolsComputed == 0) DeleteCreatedTools();
    // A finished ring stays in the model and only the list forgets it. Clearing comes after the
    // deletion above, which still reads the list.
    CreatedTools.clear();
    SetToolTransparency(&Dimming, 1.0, 0);
    if (m_view) m_view->SetStatusText("Ready");
}

// ---- steps ---------------------------------------------------------------------------------------

int CTurretModeless::PointModeOfState() const {
    // Every state other than 1 yields the first-point mode, so this has a meaning only in States 1
    // and 4.
    return State == 1 ? CentreMode : FirstPointMode;
}

int CTurretModeless::FaceModeOfState() const {
    return State == 2 ? RotationMode : DirectionMode;
}

void CTurretModeless::GetPickRequest(PickRequest& request) {
    request = PickRequest{};
    switch (State) {
    case 0:
    case 3:
        request.wantObject = 1;
        break;
    case 1:
        request.wantFace = request.wantFacePoint = 1;
        break;
    case 2:
    case 5:
        request.wantFace = 1;
        // Modes 1 and 3 build the vector from points, so points are requested along with faces;
        // mode 0 uses the face alone.
        request.wantFacePoint = FaceModeOfState() == 1 || FaceModeOfState() == 3;
        break;
    case 4:
        request.wantObject = request.wantFace = request.wantFacePoint = 1;
        break;
    default:
        request.wantFace = 1;
        break;
    }
}

// The centre is picked on the turret itself, so State 1 refuses other objects. From State 6 on no
// object is accepted.
int CTurretModeless::CanPickObject(C3dObject* object) {
    C3dWorld* world = World();
    if (!object || !world) return 0;
    if (State == 1) return object == TurretObject ? 1 : 0;
    if (State >= 6) return 0;
    // This query has a side effect: a mesh gets FaceSelectMode 1 merely by being tested.
    if (object->IsKindOfName("C3dObjectMesh")) object->FaceSelectMode = 1;
    return 1;
}

void CTurretModeless::OnObjectPicked(C3dObject* object, int&) {
    C3dWorld* world = World();
    if (!object || !world || State >= 6) return;
    world->m_PickHint = world->m_PickRetry = 1;
    world->m_FaceLock = 0;
    world->m_LockedFace = -1;
    if (State == 0)
        TurretObject = object;
    else
        ConnectionObject = object;
    // OnCompute falls back to m_AssemChild when ConnectionObject is null, so the last picked
    // object is kept there too.
    world->m_AssemChild = object;
    SetObjectAlpha(object, 1.0);
}

void CTurretModeless::OnFacePicked(int face, const CString& objectName) {
    // Only the face index and the object's name are stored, with -1 for the point; FaceDirection
    // looks the object up again at Compute.
    if (State == 2) RotationFace = {-1, face, objectName};
    if (State == 5) DirectionFace = {-1, face, objectName};
    if (C3dWorld* world = World()) world->m_FaceLock = 0;
}

void CTurretModeless::OnPointPicked(int point, int face, const CString& objectName) {
    // SubPick indexes the arrays directly. The point steps have four slots and the vector steps
    // three, hence the extra tests below.
    if (SubPick < 0 || SubPick > 3) return;
    const TurretPick pick{point, face, objectName};
    if (State == 1) CentrePicks[SubPick] = pick;
    if (State == 4) FirstPointPicks[SubPick] = pick;
    // Points of the vector steps: the rotation vector's and the tool direction's own.
    if (State == 2 && SubPick < 3) RotationPoints[SubPick] = pick;
    if (State == 5 && SubPick < 3) DirectionPoints[SubPick] = pick;
    if (C3dWorld* world = World()) world->m_FaceLock = 0;
}

// Counts the finished pick and moves on once the mode has its full set. With a three-pick mode
// SubPick goes 0, 1, 2 and back to 0, and only that return to 0 raises State. A mode that needs no
// picks moves on at once.
void CTurretModeless::AdvancePickStep() {
    switch (State) {
    case 0:
    case 3:
    case 6:
        SubPick = 0;
        break;
    case 1:
    case 4: {
        const int needed = TurretPointPicks(PointModeOfState());
        SubPick = SubPick + 1 < needed ? SubPick + 1 : 0;
        if (State == 1) SetObjectAlpha(TurretObject, 0.3);
        break;
    }
    case 2:
    case 5: {
        const int needed = TurretFacePicks(FaceModeOfState());
        SubPick = SubPick + 1 < needed ? SubPick + 1 : 0;
        break;
    }
    default:
        return;
    }
    if (SubPick == 0 && State < 7) ++State;
    ShowPrompt();
    Update();
}

bool CTurretModeless::EnterTypedValue() {
    double xyz[3] = {0, 0, 0};
    // Cancel leaves the step as it is.
    if (!m_view || !m_view->EditTypedValue(xyz)) return false;
    double* target = State == 1   ? TypedCentre
                     : State == 4 ? TypedFirstPoint
                     : State == 2 ? TypedRotation
                                  : TypedDirection;
    if (State == 2 || State == 5) {
        double v[3] = {xyz[0], xyz[1], xyz[2]};
        // A typed (0, 0, 5) is stored as (0, 0, 1). A typed (0, 0, 0) has no direction, so the
        // message appears and the step stays.
        if (!Normalise(v)) {
            AfxMessageBox("Normalized Chosen Face does not equal 1, try again", MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        std::copy(v, v + 3, target);
    } else {
        std::copy(xyz, xyz + 3, target);
    }
    // A taken value raises State here, without AdvancePickStep, so the caller only has to show the
    // next prompt.
    ++State;
    SubPick = 0;
    return true;
}

CString CTurretModeless::Prompt() const {
    return Prompt(nullptr);
}

// The state's heading; the point and vector steps add the prompt of their mode's current pick.
CString CTurretModeless::Prompt(int* typedInput) const {
    switch (State) {
    case 0:
        return "Turret Object: Select an object as a turret";
    case 3:
        return "Tool Connection Object: Select an object to assembe the tools onto";
    case 6:
        return "Select Assembly/Reset";
    case 1:
    case 4: {
        CString text = State == 1 ? "Turret Center Point:" : "Turret First Tool's Point:";
        // SubPick starts at 0, while the prompt builder is given 1 for the first pick.
        BuildPointPickPrompt(PointModeOfState(), SubPick + 1, text, typedInput, text);
        return text;
    }
    case 2:
    case 5: {
        CString text = State == 2 ? "" : "Tool's Z-Axis direction:";
        BuildFacePickPrompt(FaceModeOfState(), SubPick + 1, text, typedInput, text);
        return text;
    }
    default:
        return "";
    }
}

// The recursion serves typed steps in a row: after a typed first point, the direction step may be
// in typed mode too, and its dialog opens right away. Cancel or a refused vector ends the chain.
void CTurretModeless::ShowPrompt() {
    int typed = 0;
    const CString text = Prompt(&typed);
    if (m_view) m_view->SetStatusText(text);
    if (typed && (State == 1 || State == 2 || State == 4 || State == 5)) {
        if (EnterTypedValue()) ShowPrompt();
    }
}

void CTurretModeless::OnModeChanged(int control, int mode) {
    if (control == kTurretCentreMode) CentreMode = mode;
    if (control == kTurretFirstPointMode) FirstPointMode = mode;
    if (control == kTurretDirectionMode) DirectionMode = mode;
    if (control == kTurretRotationMode) RotationMode = mode;
    if (control == kTurretToolAxis) ToolAxis = mode;
    // Another mode needs another set of picks, so the count restarts, also when the tool axis
    // changes. ShowPrompt then opens the entry dialog at once if the current step's mode is a
    // typed one.
    SubPick = 0;
    ShowPrompt();
    Update();
}

bool CTurretModeless::ControlEnabled(int id) const {
    const int s = State;
    switch (id) {
    case kTurretObjectList:
        return s == 0;
    case kTurretCentreMode:
        return s == 1;
    case kTurretRotationMode:
        return s == 2;
    case kTurretToolAxis:
        // The tool axis is read only when the tools are created, so it may still change in State
        // 6, just before Compute.
        return s >= 3 && s <= 6;
    case kTurretConnectionList:
        return s == 3;
    case kTurretFirstPointMode:
        return s == 4;
    case kTurretDirectionMode:
        return s == 5;
    case kTurretNew:
        return s == 7;
    case kTurretBack:
    case kTurretReset:
        return s >= 1;
    case kTurretReverse:
        return s == 7;
    case kTurretCounterClockwise:
        // The turning direction can be chosen before Compute as well as after it, when the toggle
        // rebuilds the ring.
        return s >= 6;
    case kTurretCompute:
        return s == 6;
    default:
        return true;
    }
}

// deleteTools decides whether the listed tools leave the model, as for OnReset and OnBack, or
// stay, as for OnNew. The list is emptied either way, and callers refresh the prompt and controls.
void CTurretModeless::ResetWizard(bool deleteTools) {
    if (!World()) return;
    State = 0;
    SubPick = 0;
    if (deleteTools) DeleteCreatedTools();
    CreatedTools.clear();
    CentreMode = FirstPointMode = DirectionMode = 0;
    ConnectionObject = nullptr;
}

void CTurretModeless::OnBack() {
    C3dWorld* world = World();
    if (!world) return;
    switch (State) {
    case 1:
        SetObjectAlpha(TurretObject, 0.3);
        break;
    case 2:
        SubPick = SubPick > 0 ? SubPick - 1 : 0;
        if (SubPick == 0) {
            world->m_AssemChild = TurretObject;
            SetObjectAlpha(TurretObject, 1.0);
        }
        break;
    case 3:
        SetObjectAlpha(world->m_AssemChild, 0.3);
        ConnectionObject = nullptr;
        break;
    case 4:
    case 5:
        SubPick = SubPick > 0 ? SubPick - 1 : 0;
        break;
    case 6:
    case 7:
        // Leaving State 7 undoes Compute: the ring goes and ToolsComputed is cleared, so the next
        // OnCompute starts without tools from the previous run.
        DeleteCreatedTools();
        CreatedTools.clear();
        ToolsComputed = 0;
        break;
    default:
        break;
    }
    if (SubPick == 0) {
        --State;
        // Back in State 0 brings State to -1 for a moment; ResetWizard puts it at 0 again.
        if (State <= 0) ResetWizard(true);
    }
    ShowPrompt();
    Update();
}

void CTurretModeless::OnNew() {
    SetObjectAlpha(TurretObject, 0.3);
    Reverse = CounterClockwise = 0;
    ToolsComputed = 0;
    StartIndex = 0;
    AmountOfTools = 1;
    ToolAngle = 0;
    ToolAxis = 2;
    // Clearing the list and passing false to ResetWizard keep the finished tools in the model
    // while the wizard starts over.
    CreatedTools.clear();
    ResetWizard(false);
    ShowPrompt();
    Update();
}

void CTurretModeless::OnReset() {
    Reverse = CounterClockwise = 0;
    // Cleared before SyncAngleSlider, which then only redraws and places the slider without
    // touching attachments.
    ToolsComputed = 0;
    ResetWizard(true);
    ShowPrompt();
    SyncAngleSlider();
    Update();
}

void CTurretModeless::DeleteCreatedTools() {
    CModelDocument* doc = Document();
    C3dWorld* world = World();
    if (!doc || !world) return;
    // Each pointer is looked up in the world before it is dereferenced, since a tool may have been
    // deleted elsewhere after Compute. Callers clear the list afterwards.
    for (C3dObject* tool : CreatedTools)
        if (world->FindObject(tool) && tool->IsKindOfName("C3dObjectTool")) doc->DeleteObject(tool);
}

// ---- angle ---------------------------------------------------------------------------------------

void CTurretModeless::ApplyToolAngle(double angle) {
    if (ToolsComputed && angle != ComputedAngle) {
        for (C3dObject* tool : CreatedTools) {
            if (!tool->AttachSolver) continue;
            // m_Angle is the station's own spin plus the shared tool angle, so the old shared part
            // comes off and the new one goes on: 100 with ComputedAngle 10 and a new angle of 30
            // becomes 120. The expression text must follow the number.
            const double value = tool->AttachSolver->m_Angle - ComputedAngle + angle;
            tool->AttachSolver->m_Angle = value;
            tool->AttachSolver->m_AngleExpr.Format(" %.5f", value);
        }
        // Updated after the loop, because every tool has to subtract the same old value. One solve
        // then serves the whole ring.
        ComputedAngle = angle;
        SolveParametricModel();
    }
    if (CModelDocument* doc = Document()) doc->RedrawViews();
}

void CTurretModeless::SyncAngleSlider() {
    ApplyToolAngle(ToolAngle);
    // Maps -360 to 360 degrees onto 0 to 100: 0 gives 50 and 180 gives 75. Fractions are cut, so
    // nearby angles share a position.
    SliderPos = static_cast<int>((ToolAngle + 360) * 100 / 720);
}

void CTurretModeless::OnSliderMoved(int position) {
    // One position is 7.2 degrees, so 75 gives 540 - 360 = 180. The position is stored as given,
    // without the rounding of SyncAngleSlider.
    const double angle = position * 7.2 - 360;
    ApplyToolAngle(angle);
    ToolAngle = angle;
    SliderPos = position;
    Update();
}

void CTurretModeless::OnToolAngleEdited(double angle) {
    ToolAngle = std::clamp(angle, -360.0, 360.0);
    ApplyToolAngle(ToolAngle);
    // This applies the same angle a second time, but a computed ring already has it, so the call
    // only redraws and moves the slider.
    SyncAngleSlider();
    Update();
}

void CTurretModeless::OnReverse() {
    Reverse = 1 - Reverse;
    if (ToolsComputed) {
        // OnBack deletes the ring and takes State from 7 to 6, the one state in which OnCompute
        // runs. Without a ring only the flag changes.
        OnBack();
        OnCompute();
    }
}

void CTurretModeless::OnCounterClockwise() {
    CounterClockwise = 1 - CounterClockwise;
    if (ToolsComputed) {
        // The rebuild gives the step its new sign: with 4 tools, station 1 moves from -90 to 90
        // degrees or back.
        OnBack();
        OnCompute();
    }
}

// ---- placement -----------------------------------------------------------------------------------

bool CTurretModeless::SlotPoint(const TurretPick& pick, double out[3]) const {
    // The object is found by the name stored at pick time, so a deleted or renamed one makes this
    // fail. The computed point is in the object's own frame, and the matrix carries it into the
    // world.
    C3dWorld* world = World();
    C3dObject* object = world ? world->FindObject(pick.object) : nullptr;
    if (!object) return false;
    CAttachPointIndex point(pick.point, pick.face, pick.object);
    if (!point.CalcPoint(world)) return false;
    double matrix[16];
    object->GetStaticWorldMatrix(matrix);
    Apply(matrix, point.m_Point, out, 1);
    return true;
}

bool CTurretModeless::ModePoint(int mode, const TurretPick picks[4], const double typed[3],
                                double out[3]) const {
    // Typed points skip the object lookup and the matrix that picked points go through.
    if (mode == 5) {
        std::copy(typed, typed + 3, out);
        return true;
    }
    double p[4][3];
    for (int k = 0; k < TurretPointPicks(mode); ++k)
        if (!SlotPoint(picks[k], p[k])) return false;
    // Any other mode is the meeting point of the two lines, not a sphere centre.
    CentreOfPoints(mode >= CentrePick && mode <= CentreFourPoints ? mode : CentreLines, p, out);
    return true;
}

bool CTurretModeless::FaceDirection(const TurretPick& pick, double out[3]) const {
    C3dWorld* world = World();
    C3dObject* object = world ? world->FindObject(pick.object) : nullptr;
    if (!object) return false;
    CAttachFaceIndex face(pick.face, pick.object);
    if (!face.CalcFace(world)) return false;
    double matrix[16];
    object->GetStaticWorldMatrix(matrix);
    // With w = 0 the translation is left out, since a direction must not shift with the object's
    // position.
    Apply(matrix, face.m_Direction, out, 0);
    return Normalise(out);
}

bool CTurretModeless::ModeVector(int mode, const TurretPick& face, const TurretPick points[3],
                                 const double typed[3], double out[3]) const {
    if (mode == 0) return FaceDirection(face, out);
    if (mode == 2) {
        std::copy(typed, typed + 3, out);
        return Normalise(out);
    }
    double p[3][3];
    for (int k = 0; k < TurretFacePicks(mode); ++k)
        if (!SlotPoint(points[k], p[k])) return false;
    // The vector runs from the first point to the second, so the order of the picks sets its sign.
    if (mode == 3) {
        for (int i = 0; i < 3; ++i)
            out[i] = p[1][i] - p[0][i];
    } else {
        // Three points give the normal of their plane: (0, 0, 0), (1, 0, 0), (0, 1, 0) yield (0,
        // 0, 1), and swapping the last two flips it. Points on one line give a zero product, which
        // Normalise refuses.
        const double a[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
        const double b[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
        Cross(a, b, out);
    }
    return Normalise(out);
}

void CTurretModeless::OnCompute() {
    C3dWorld* world = World();
    CModelDocument* doc = Document();
    if (!world || !doc || State != 6) return;
    world->SetOldSeletedObj(nullptr);
    C3dObject* connection = ConnectionObject ? ConnectionObject : world->m_AssemChild;
    if (!connection || !world->FindObject(connection)) return;
    if (AmountOfTools < 1) {
        AfxMessageBox(kTurretNoTools, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    double centre[3], first[3], axis[3], direction[3];
    // All four values are resolved before a tool is made, so a lost pick or a vector without
    // length leaves no partial ring and State stays at 6.
    if (!ModePoint(CentreMode, CentrePicks, TypedCentre, centre) ||
        !ModePoint(FirstPointMode, FirstPointPicks, TypedFirstPoint, first) ||
        !ModeVector(RotationMode, RotationFace, RotationPoints, TypedRotation, axis) ||
        !ModeVector(DirectionMode, DirectionFace, DirectionPoints, TypedDirection, direction)) {
        AfxMessageBox(kTurretPickGone, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // CreateStationTool reads the connection object from this member, so a fallback choice must be
    // stored before the loop.
    ConnectionObject = connection;
    world->m_AssemParent = connection;
    const double step = TurretStationStep(AmountOfTools, CounterClockwise != 0);
    int number = StartIndex;
    for (int k = 0; k < AmountOfTools; ++k) {
        // Position and direction turn by the same angle, so each tool keeps its pose relative to
        // the axis. For 4 clockwise tools, centre at the origin, axis (0, 0, 1) and first point
        // (10, 0, 0), the step is -90 and station 1 lands at (0, -10, 0).
        const double offset[3] = {first[0] - centre[0], first[1] - centre[1], first[2] - centre[2]};
        double turned[3], position[3], toolDirection[3];
        RotateAboutAxis(axis, k * step, offset, turned);
        for (int i = 0; i < 3; ++i)
            position[i] = centre[i] + turned[i];
        RotateAboutAxis(axis, k * step, direction, toolDirection);
        // A station that fails shows its own message and stays out of CreatedTools; the loop goes
        // on with the next.
        CreateStationTool(number + k, position, toolDirection, centre);
    }
    ToolsComputed = 1;
    // Records the angle already built into the attachments, which ApplyToolAngle later subtracts.
    ComputedAngle = ToolAngle;
    AdvancePickStep();
}

bool CTurretModeless::CreateStationTool(int number, const double position[3], const double direction[3],
                                        const double centre[3]) {
    C3dWorld* world = World();
    CModelDocument* doc = Document();
    C3dObject* connection = ConnectionObject;
    if (!world || !doc || !connection) return false;
    CString name;
    // Taken names are skipped: if TOOL_0 exists, station 0 becomes TOOL_1, and station 1 then
    // finds that name taken and becomes TOOL_2.
    name.Format("TOOL_%d", number);
    while (world->FindObject(name)) {
        ++number;
        name.Format("TOOL_%d", number);
    }
    // Parent point and face are in the connection object's frame: the inverse of its world placement.
    double placement[16], localPoint[3], localDirection[3];
    connection->GetStaticWorldMatrix(placement);
    ApplyInverse(placement, position, localPoint, 1);
    ApplyInverse(placement, direction, localDirection, 0);
    Snap(localPoint);
    Snap(localDirection);
    static const double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const double* toolAxis = axes[std::clamp(ToolAxis, 0, 2)];

    auto* tool = new C3dObjectTool;
    tool->Name = name;
    auto* attachment = new CAttachFacePoint;
    attachment->m_ParentFace = new CAttachFaceEdit(localDirection[0], localDirection[1], localDirection[2]);
    attachment->m_ChildFace = new CAttachFaceEdit(toolAxis[0], toolAxis[1], toolAxis[2]);
    attachment->m_ParentPoint = new CAttachPointEdit(localPoint[0], localPoint[1], localPoint[2]);
    attachment->m_ChildPoint = new CAttachPointEdit(0, 0, 0);
    for (int i = 0; i < 3; ++i)
        attachment->m_OffsetExpr[i] = "0.0";
    attachment->m_Reverse = Reverse;
    // The first insertion uses angle 0, so the spin measured from it below is the whole turn still
    // needed.
    attachment->m_Angle = 0;
    attachment->m_AngleExpr = " 0.00000";
    tool->AttachSolver = attachment;
    tool->AttachmentPoint = 1;
    tool->Unit = world->m_Unit;
    // Saved here and put back after success and failure alike, so the change covers only these
    // insertions.
    const int keep = doc->KeepInsertPosition;
    doc->KeepInsertPosition = 1;
    // Raised before each insertion and read after it; 0 then means that the placement failed.
    world->AssemblyResultOk = 1;
    world->m_AssemChild = tool;
    doc->InsertObject(tool, connection);
    bool placed = world->AssemblyResultOk != 0;
    if (placed) {
        // Spin: the axis after the tool axis points at the centre, across the tool direction.
        double toolMatrix[16];
        tool->GetStaticWorldMatrix(toolMatrix);
        // The index wraps: with ToolAxis 2 the reference is axis 0, so the tool's X axis is aimed
        // at the centre.
        const double* reference = axes[(std::clamp(ToolAxis, 0, 2) + 1) % 3];
        double a[3], r[3], n[3] = {direction[0], direction[1], direction[2]};
        Apply(toolMatrix, reference, a, 0);
        Normalise(n);
        const double toCentre[3] = {centre[0] - position[0], centre[1] - position[1],
                                    centre[2] - position[2]};
        // Taking off the part along n leaves the direction to the centre in the plane where the
        // tool spins. If the centre lies on the tool's own line, nothing is left, Normalise fails
        // and the measured spin stays 0.
        const double along = Dot(n, toCentre);
        for (int i = 0; i < 3; ++i)
            r[i] = toCentre[i] - along * n[i];
        double alpha = 0;
        if (Normalise(a) && Normalise(r)) {
            // Rounding can push the dot product of two unit vectors just past 1, where acos would
            // return NaN.
            const double d = std::clamp(Dot(a, r), -1.0, 1.0);
            alpha = std::fabs(d - 1) < 1e-13 ? 0 : std::acos(d) * 180 / kPi;
            double c[3];
            Cross(a, r, c);
            if (Normalise(c)) {
                // acos gives 0 to 180 without a sign, so the cross product decides it. For n (0,
                // 0, 1) and a (1, 0, 0), r (0, 1, 0) gives 90 and r (0, -1, 0) gives -90. Opposite
                // vectors have no usable cross product and keep 180.
                double diff[3] = {c[0] - n[0], c[1] - n[1], c[2] - n[2]};
                Snap(diff);
                if (std::fabs(diff[0]) > 1e-9 || std::fabs(diff[1]) > 1e-9 || std::fabs(diff[2]) > 1e-9)
                    alpha = -alpha;
            }
        }
        // ToolAngle is added after the flip, so Reverse changes the sign of the measured spin
        // only.
        if (Reverse) alpha = -alpha;
        alpha += ToolAngle;
        if (std::fabs(alpha) < 1e-13) alpha = 0;
        attachment->m_Angle = alpha;
        attachment->m_AngleExpr.Format(" %.5f", alpha);
        SolveParametricModel();
        // The tool is taken out and inserted again with its final angle, and the result flag is
        // raised anew so that it speaks for this second insertion.
        world->RemoveObject(tool);
        world->AssemblyResultOk = 1;
        doc->InsertObject(tool, connection);
        placed = world->AssemblyResultOk != 0;
    }
    doc->KeepInsertPosition = keep;
    if (!placed) {
        AfxMessageBox(kTurretStationFailed, MB_OK | MB_ICONEXCLAMATION);
        // A station that could not be placed does not stay behind outside the list.
        if (world->FindObject(tool)) world->DeleteObject(tool);
        return false;
    }
    world->AssemblyResultOk = 0;
    // Only placed tools enter the list, so later angle changes and deletions work on these alone.
    CreatedTools.push_back(tool);
    return true;
}

} // namespace dravik
