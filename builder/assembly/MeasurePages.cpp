/*
 * Measures distance, circle, sphere and plane normal from points and faces picked on the model.
 * Each page is a step machine: finished picks land in RowPoints or the face records, and at the
 * Done step OnCompute reads the controls, calculates, stores the result and refreshes the view.
 * The calculations are free functions that know nothing of the pages. Marks, circle and line are
 * shown through fields of the active world shared by the pages, so the tool clears them on a tab
 * change and on closing.
 */
#include "assembly/MeasurePages.h"

#include <cmath>

#include "core/ActiveModel.h"
#include "core/ModelDocument.h"

#include "vexel/3dObject.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/Math3d.h"
#include "zelapi.h"

namespace dravik {

// The differences run from p1 to p2, keep their sign and are not rounded; only the distance is.
// From (1, 2, 3) to (4, 6, 3) they are 3, 4 and 0 and the distance is 5; with the points swapped
// they are -3, -4 and 0 and the distance stays 5.
DistanceResult MeasureDistance(const double p1[3], const double p2[3]) {
    DistanceResult r;
    r.dx = p2[0] - p1[0];
    r.dy = p2[1] - p1[1];
    r.dz = p2[2] - p1[2];
    r.distance = RoundTo5Decimals(std::sqrt(r.dx * r.dx + r.dy * r.dy + r.dz * r.dz));
    return r;
}

namespace {

double Distance(const double a[3], const double b[3]) {
    const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// The radius is taken from the unrounded centre, so the rounding of the centre does not add to its
// error.
void Finish(const double c[3], const double p1[3], double centre[3], double& radius) {
    for (int i = 0; i < 3; ++i)
        centre[i] = RoundTo5Decimals(c[i]);
    radius = RoundTo5Decimals(Distance(c, p1));
}

void ResetFaceLock(C3dWorld* world) {
    world->m_FaceLock = 0;
    world->m_LockedFaceTaken = 0;
    world->m_LockedFace = -1;
}

const char* const kObjectHeads[4] = {"First Object:", "Second Object:", "Third Object:", "Fourth Object:"};
const char* const kPointHeads[4] = {"First Point:", "Second Point:", "Third Point:", "Fourth Point:"};

// Builds an object step and a point step per row, then Done. Two rows give object 0, point 0,
// object 1, point 1, Done, which is five steps with Done at index 4. The second value of a step is
// its side, the index under which Objects and RowPoints keep the row's data. The heading tables
// limit rows to 4.
std::vector<PickStep> PointRows(int rows) {
    std::vector<PickStep> s;
    for (int i = 0; i < rows; ++i) {
        s.push_back({StepKind::Object, i, -1, 0, -1, 2 * i, kObjectHeads[i]});
        s.push_back({StepKind::Point, i, i, 0, i, 2 * i + 1, kPointHeads[i], PointWant::OnFace});
    }
    s.push_back({StepKind::Done});
    return s;
}

// Flattens the matrix row by row, so element 6 comes from t[1][2].
void ObjectMatrix(C3dObject* object, double m[16]) {
    double t[4][4];
    object->GetTransformMatrix(t, 1);
    for (int i = 0; i < 16; ++i)
        m[i] = t[i / 4][i % 4];
}

CMeasureTool* OpenMeasure = nullptr;

} // namespace

// The outputs are zeroed before the calculation, so on failure the caller gets a zero centre and
// radius and must not count on keeping earlier values.
bool MeasureCircle(const double p1[3], const double p2[3], const double p3[3], double centre[3],
                   double& radius, CString& why) {
    double c[3] = {0, 0, 0};
    centre[0] = centre[1] = centre[2] = 0;
    radius = 0;
    if (ZelAPI_CenterThreePoint(p1, p2, p3, c) != 1) {
        why = "The three points lie on one line or coincide: there is no circle through them.";
        return false;
    }
    Finish(c, p1, centre, radius);
    return true;
}

// Zeroes its outputs on failure as MeasureCircle does, but here only a return of -1 counts as
// failure. A caller that wants to keep an earlier result must pass temporaries.
bool MeasureSphere(const double p[4][3], double centre[3], double& radius, CString& why) {
    double c[3] = {0, 0, 0};
    centre[0] = centre[1] = centre[2] = 0;
    radius = 0;
    if (ZelAPI_CenterFourPoint(p[0], p[1], p[2], p[3], c) == -1) {
        why = "Can't calculate center for the four points chosen.\nMake sure that all four points are on the "
              "sphere's surface.";
        return false;
    }
    Finish(c, p[0], centre, radius);
    return true;
}

// Leaves out at zero when the matrix cannot be inverted, so the caller sees a zero vector rather
// than a unit one.
void WorldNormal(const double matrix[16], const double local[3], double out[3]) {
    // Normals follow the inverse transpose, so that a non-uniform scale keeps them square to the face.
    double inverse[16];
    out[0] = out[1] = out[2] = 0;
    if (!InvertAffineMatrix4d(matrix, inverse)) return;
    // Reading the inverse by columns applies its transpose, and the translation plays no part.
    // With x scaled by 2, the normal (1, 1, 0) becomes (0.5, 1, 0) before normalizing. The face
    // direction (1, -1, 0) becomes (2, -1, 0), and the two are still perpendicular: 1 - 1 = 0.
    for (int i = 0; i < 3; ++i)
        out[i] =
            inverse[0 * 4 + i] * local[0] + inverse[1 * 4 + i] * local[1] + inverse[2 * 4 + i] * local[2];
    NormalizeVec3d(out);
}

// ---- pages ------------------------------------------------------------------------------------------

CMeasurePage::CMeasurePage(std::vector<PickStep> steps, int modes)
    : CPickStepMachine(std::move(steps), modes) {}

void CMeasurePage::PointFinished(const PickStep& step, const double point[3]) {
    CopyVec3d(point, RowPoints[step.side]);
}

void CMeasurePage::BackFrom(const PickStep& step, bool leaving) {
    // Going back from object 1 (index 2) finds point 0 at index 1 and zeroes RowPoints[0]. Going
    // back from a point step is left out, because the step before it is an object and holds no
    // point. On the plane page no step is a point, so nothing is zeroed.
    if (leaving && step.kind != StepKind::Point && Step > 0) {
        // Back into a point row: its values go with its mark.
        const PickStep& prev = Steps()[static_cast<size_t>(Step - 1)];
        if (prev.kind == StepKind::Point)
            RowPoints[prev.side][0] = RowPoints[prev.side][1] = RowPoints[prev.side][2] = 0;
    }
    // The result marks belong to the Done step and go when it is left, or they would show a result
    // for picks that are being changed.
    if (leaving && step.kind == StepKind::Done) {
        if (C3dWorld* world = ActiveWorld()) {
            world->m_CircleShown = 0;
            world->m_CircleRadius = 0;
            world->m_HighLightLineShown = 0;
            world->m_CalcPointShown[3] = 0;
        }
    }
    CPickStepMachine::BackFrom(step, leaving);
}

// The last row's object needs its own dimming here, since Done has no object of its own. With two
// rows, Done is index 4 and index 3 has side 1, so Objects[1] is set to 0.3. The plane page has a
// face step before Done and skips this.
void CMeasurePage::HighlightStepObjects() {
    // All rows taken: only the marks stand out.
    if (Current().kind == StepKind::Done && Step > 0 &&
        Steps()[static_cast<size_t>(Step - 1)].kind == StepKind::Point)
        SetObjectAlpha(Objects[Steps()[static_cast<size_t>(Step - 1)].side], 0.3);
    CPickStepMachine::HighlightStepObjects();
}

void CMeasurePage::EnableStepControls() {
    CPickPageView* v = View();
    if (!v) return;
    const bool done = Current().kind == StepKind::Done;
    v->EnableControl(2507, Step > 0);
    v->EnableControl(2506, Step > 0);
    v->EnableControl(2502, done);
}

CCalculatorTab1::CCalculatorTab1() : CMeasurePage(PointRows(2), 2) {}

// KeepLiveObjects runs first, and when it returns false nothing is calculated. The controls are
// read before the result is stored, so that reading them cannot overwrite the new result.
void CCalculatorTab1::OnCompute() {
    if (!KeepLiveObjects()) return;
    if (!ActiveWorld() || Current().kind != StepKind::Done) return;
    if (View()) View()->MembersFromControls();
    Result = MeasureDistance(RowPoints[0], RowPoints[1]);
    Refresh();
    AdvancePickStep();
}

// Joins the marks of the two points with a line. The world is used without a null test, so this
// must run only with an active model, which OnCompute has checked.
void CCalculatorTab1::AdvanceDone() {
    C3dWorld* world = ActiveWorld();
    world->m_HighLightLine[0] = world->m_CalcPoints[0];
    world->m_HighLightLine[1] = world->m_CalcPoints[1];
    world->m_HighLightLineShown = 1;
    if (CModelDocument* doc = ActiveDocument()) doc->RedrawViews();
}

CCalculatorTab2::CCalculatorTab2() : CMeasurePage(PointRows(3), 3) {}

void CCalculatorTab2::OnCompute() {
    if (!KeepLiveObjects()) return;
    C3dWorld* world = ActiveWorld();
    if (!world || Current().kind != StepKind::Done) return;
    if (View()) View()->MembersFromControls();
    CString why;
    // Centre and Radius are passed directly, so a failure sets them to zero; the Refresh in the
    // failure branch then shows the zeros instead of an old circle.
    if (!MeasureCircle(RowPoints[0], RowPoints[1], RowPoints[2], Centre, Radius, why)) {
        world->m_CircleShown = 0;
        world->m_CircleRadius = 0;
        world->m_CalcPointShown[3] = 0;
        Message(why);
        Refresh();
        return;
    }
    // The picked points of the three rows are numbered 0 to 2, so the centre gets slot 3. BackFrom
    // switches the same slot off when the Done step is left.
    world->m_CalcPoints[3].SetOrigin(Centre[0], Centre[1], Centre[2]);
    world->m_CalcPointShown[3] = 1;
    world->m_CircleShown = 1;
    world->m_CircleRadius = Radius;
    Refresh();
    if (CModelDocument* doc = ActiveDocument()) doc->RedrawViews();
}

CCalculatorTab3::CCalculatorTab3() : CMeasurePage(PointRows(4), 4) {}

void CCalculatorTab3::OnCompute() {
    if (!KeepLiveObjects()) return;
    C3dWorld* world = ActiveWorld();
    if (!world || Current().kind != StepKind::Done) return;
    if (View()) View()->MembersFromControls();
    CString why;
    // Temporaries keep MeasureSphere's zeroing away from the members, which change only after
    // success.
    double centre[3], radius = 0;
    if (!MeasureSphere(RowPoints, centre, radius, why)) {
        Message(why); // the earlier result stays
        return;
    }
    CopyVec3d(centre, Centre);
    Radius = radius;
    world->m_CalcPoints[3].SetOrigin(Centre[0], Centre[1], Centre[2]);
    world->m_CalcPointShown[3] = 1;
    Refresh();
    if (CModelDocument* doc = ActiveDocument()) doc->RedrawViews();
}

namespace {

std::vector<PickStep> PlaneSteps() {
    std::vector<PickStep> s(3);
    s[0] = {StepKind::Object, 0, -1, 0, -1, 0, "Child Object:"};
    s[1] = {StepKind::Face, 0, 0, 0, -1, 1, "Child Face:"};
    s[2] = {StepKind::Done};
    return s;
}

// Indexed by plane mode: 0 a picked face, 1 three points, 2 two points. The cases in OnCompute
// follow this order, so both must change together.
const int kPlaneFaceModes[3] = {kFacePick, kFace3Points, kFace2Points};

} // namespace

CCalculatorTab4::CCalculatorTab4() : CMeasurePage(PlaneSteps(), 1) {}

void CCalculatorTab4::SetPlaneMode(int planeMode) {
    if (planeMode < 0 || planeMode > 2) return;
    SetMode(0, kPlaneFaceModes[planeMode]);
}

// The reverse of SetPlaneMode: finds the position of the current face mode in the table. A mode
// that is not in the table counts as 0, the picked face.
int CCalculatorTab4::PlaneMode() const {
    for (int i = 0; i < 3; ++i)
        if (kPlaneFaceModes[i] == Modes[0]) return i;
    return 0;
}

// The record holds the object's name, not a pointer, so the object is looked up again at each call
// and a deleted one gives false with out at zero. The picked coordinates are local and are taken
// to world terms by the object's matrix. The caller must have checked that there is a world.
bool CCalculatorTab4::PickedWorldPoint(int index, double out[3]) {
    C3dWorld* world = ActiveWorld();
    const PickRecord& r = FacePicks[0][index];
    C3dObject* object = world->FindObject(r.name);
    double local[3] = {0, 0, 0};
    out[0] = out[1] = out[2] = 0;
    // Only a mesh has surface picks; another kind, or no data, gives no point.
    if (!object || !CAttachPoint::GetPickCoord(object, r.face, r.point, local)) return false;
    double m[16];
    ObjectMatrix(object, m);
    TransformPoint4d(local, out, m, 1);
    return true;
}

// Each case fills n in world terms. I, J and K are written only after the switch, so every early
// return leaves the earlier normal in place.
void CCalculatorTab4::OnCompute() {
    if (!KeepLiveObjects()) return;
    C3dWorld* world = ActiveWorld();
    C3dObject* object = Objects[0];
    if (!world || !object || Current().kind != StepKind::Done) return;
    if (View()) View()->MembersFromControls();
    double n[3] = {0, 0, 0};
    switch (PlaneMode()) {
    case 0: {
        // The face direction comes out in the object's own terms, hence the step through
        // WorldNormal. The point cases below need none, as their points are already in world
        // terms.
        CAttachFaceIndex face(Faces[0], object->Name);
        if (!face.CalcFace(world)) {
            Message("The picked face has no normal.");
            return;
        }
        double m[16];
        ObjectMatrix(object, m);
        WorldNormal(m, face.m_Direction, n);
        break;
    }
    case 1: {
        double p[3][3];
        for (int i = 0; i < 3; ++i)
            if (!PickedWorldPoint(i, p[i])) return; // the object is gone: nothing shown
        double constant = 0;
        if (ZelAPI_GetPlaneThreePoints(p[0], p[1], p[2], n, &constant) != 1) {
            Message("The three points lie on one line or coincide: they give no plane.");
            return;
        }
        break;
    }
    default: {
        double p[2][3];
        for (int i = 0; i < 2; ++i)
            if (!PickedWorldPoint(i, p[i])) return;
        // The direction runs from the first point to the second, so the pick order sets its sign.
        // From (1, 1, 1) to (1, 1, 5) the difference is (0, 0, 4) with length 4, which gives (0,
        // 0, 1).
        for (int i = 0; i < 3; ++i)
            n[i] = p[1][i] - p[0][i];
        const double length = LengthVec3d(n);
        // Written as a negated comparison so that a length that is not a number is refused too,
        // before the division.
        if (!(length > 1e-12)) {
            Message("The two points coincide: they give no direction.");
            return;
        }
        for (double& v : n)
            v /= length;
        break;
    }
    }
    I = RoundTo5Decimals(n[0]);
    J = RoundTo5Decimals(n[1]);
    K = RoundTo5Decimals(n[2]);
    Refresh();
}

// ---- the tool ---------------------------------------------------------------------------------------

namespace {

// The position here is the index that Page() and OnTabSelChange use. Every entry must derive from
// CMeasurePage because Page() casts unchecked.
std::vector<std::unique_ptr<CTabPage>> FourPages() {
    std::vector<std::unique_ptr<CTabPage>> pages;
    pages.push_back(std::make_unique<CCalculatorTab1>());
    pages.push_back(std::make_unique<CCalculatorTab2>());
    pages.push_back(std::make_unique<CCalculatorTab3>());
    pages.push_back(std::make_unique<CCalculatorTab4>());
    return pages;
}

// Called with 1 on opening and 0 on closing. The other tools' modes are cleared in both cases, so
// closing leaves no pick mode set. The world must not be null.
void ToolFlags(CModelDocument* doc, C3dWorld* world, int measure) {
    if (doc) {
        doc->MeasurePicking = measure;
        doc->AssemblyPicking = doc->MotionPicking = doc->TurretPicking = doc->CopyPicking = 0;
        doc->ChainPicking = doc->ExtrudeProfilePicking = doc->LatheProfilePicking = 0;
    }
    world->MeasurePickMode = measure;
    world->m_AssemblyPick = world->MotionPickMode = world->TurretPickMode = world->ChainPickMode = 0;
    world->m_ExtrudeProfile = world->m_LatheProfile = 0;
    world->PickObjectsSingly = world->PartsAndToolsPickable = 0;
    world->m_PickToolOpen = measure;
}

void ClearMarks(C3dWorld* world) {
    ResetFaceLock(world);
    world->m_HighLightLineShown = 0;
    world->m_CircleShown = 0;
    world->m_CircleRadius = 0;
    world->ClearCalcHighLight();
    world->ClearHighLightLine();
    world->SetOldSeletedObj(nullptr);
}

} // namespace

CMeasureTool::CMeasureTool() : Host(FourPages()) {
    OpenMeasure = this;
}

// The shared dimming pointer is cleared only if it still points here, so a tool opened later keeps
// its own. Without this it would point into a destroyed object.
CMeasureTool::~CMeasureTool() {
    if (OpenMeasure == this) OpenMeasure = nullptr;
    if (OpenToolDimming() == &Dimming) OpenToolDimming() = nullptr;
}

PickTargetProtocol* MeasurePickTarget() {
    return OpenMeasure ? OpenMeasure->ShownPage() : nullptr;
}

CMeasurePage* CMeasureTool::Page(int index) const {
    if (index < 0 || index >= Host.PageCount) return nullptr;
    return static_cast<CMeasurePage*>(Host.Pages[static_cast<size_t>(index)].get());
}

void CMeasureTool::SetView(CPickPageView* view) {
    m_view = view;
    for (int i = 0; i < Host.PageCount; ++i)
        Page(i)->SetView(view);
}

// Without a model the pages are still created, but no flag is set and no page is started. Page 0
// starts last, when the pick flags are already in place.
void CMeasureTool::Open() {
    OpenToolDimming() = &Dimming;
    SetToolTransparency(&Dimming, 0.3, 1);
    C3dWorld* world = CPickStepMachine::ActiveWorld();
    if (world) ResetFaceLock(world);
    Host.CreatePages();
    if (!world) return;
    ToolFlags(CPickStepMachine::ActiveDocument(), world, 1);
    world->SetOldSeletedObj(nullptr);
    Page(0)->OnTabSelected();
}

// Selecting the shown tab again returns early, which keeps its marks and result. Otherwise the old
// page is hidden while CurrentPage still names it, and the new one is started only once it is
// shown and current.
void CMeasureTool::OnTabSelChange(int index) {
    C3dWorld* world = CPickStepMachine::ActiveWorld();
    if (!world || index < 0 || index >= Host.PageCount || index == Host.CurrentPage) return;
    ClearMarks(world);
    Host.Pages[static_cast<size_t>(Host.CurrentPage)]->ShowPage(false);
    Host.CurrentPage = index;
    Host.Pages[static_cast<size_t>(index)]->ShowPage(true);
    Host.Pages[static_cast<size_t>(index)]->FocusPage();
    Page(index)->OnTabSelected();
}

// With no active model there is nothing to restore, and only the shared dimming pointer is
// released. Otherwise opacity returns to 1.0 and flags and marks are cleared before the redraw, so
// the views show the model without them.
void CMeasureTool::Close() {
    if (C3dWorld* world = CPickStepMachine::ActiveWorld()) {
        world->SetOldSeletedObj(nullptr);
        SetToolTransparency(&Dimming, 1.0, 0);
        if (m_view) m_view->SetStatusText("Ready");
        world->ClearAssemblySelection();
        ToolFlags(CPickStepMachine::ActiveDocument(), world, 0);
        ClearMarks(world);
        if (CModelDocument* doc = CPickStepMachine::ActiveDocument()) doc->RedrawViews();
    }
    if (OpenToolDimming() == &Dimming) OpenToolDimming() = nullptr;
}

} // namespace dravik
