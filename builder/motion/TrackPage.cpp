/*
 * Collects two wheel centres and a list of track points for the edited object, and turns them into
 * a track curve. A mode change sets PickTarget and clears the pick count; the dialog then asks
 * what to pick through GetPickRequest, and picks arrive as an object followed by a point on it.
 * Once enough points are in, CompletePick works out the result and puts it into the wheel texts or
 * the grid. These hold the working copy: PointsModified records that they differ from the track,
 * and RebuildTrackCurve carries them over.
 */
#include "TrackPage.h"

#include "core/ActiveModel.h"
#include "core/ModelDocument.h"
#include "core/SolverBridge.h"

#include "fw/Reporter.h"
#include "vexel/3dObject.h"
#include "vexel/3dObjectTrack.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/Math3d.h"
#include "zelapi.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

namespace dravik {

namespace {

void Redraw() {
    CModelDocument* doc = nullptr;
    GetActiveDocWorld(&doc, nullptr);
    if (doc) doc->RedrawViews();
}

void SetAlpha(C3dObject* object, double alpha) {
    if (!object) return;
    C3dColor colour;
    colour.SetColor4fv(&object->Color);
    colour.m_fAlpha = static_cast<float>(alpha);
    object->SetColor4fv(&colour, 0);
    Redraw();
}

// Both flags are kept equal: 0 while the page waits for a pick, 1 once an object has been taken, a
// pick has been completed or the page is reset.
void SetPickFlags(C3dWorld* world, int value) {
    world->m_PickHint = world->m_PickRetry = value;
}

void ReleaseFaceLock(C3dWorld* world) {
    world->m_FaceLock = 0;
    world->m_LockedFaceTaken = 0;
    world->m_LockedFace = -1;
}

CString Text(double value) {
    CString text;
    text.Format("%f", value);
    return text;
}

// The cast matters because isspace is undefined for negative values, which a plain char can hold
// for non-ASCII bytes.
bool IsBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

// Reads field by field up to each comma. "1,2,3,0,0,1" fills out[0] to out[5] and ends at the
// missing comma with field 6, while "1,2,3" ends with field 3 and is refused. On false, out may
// already hold the leading fields, so callers must not use it.
bool ParsePointLine(const std::string& line, double out[6]) {
    size_t start = 0;
    int field = 0;
    while (true) {
        const size_t comma = line.find(',', start);
        const std::string text =
            line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // A comma after the sixth number leads to a seventh pass, which is refused here before out
        // is written past its end.
        if (field == 6) return false;
        const char* begin = text.c_str();
        char* end = nullptr;
        const double value = std::strtod(begin, &end);
        if (end == begin) return false;
        // strtod skips leading white space itself, but trailing white space, including a carriage
        // return left by getline, has to be stepped over here. Anything else after the number
        // refuses the line.
        while (*end && IsBlank(*end))
            ++end;
        if (*end) return false;
        out[field++] = value;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return field == 6;
}

// ---- point grid ----------------------------------------------------------------------------------

CMyGridPointVec::CMyGridPointVec() {
    for (const char* title : {"X", "Y", "Z", "I", "J", "K"})
        InsertColumn(GetColumnCount(), title);
    SetDefaultDecimals(5);
    onItemChanged = [this](int row, int col) { OnItemChanged(row, col); };
}

void CMyGridPointVec::AddEmptyRow() {
    CGridRow row;
    row.cells.assign(static_cast<size_t>(GetColumnCount()), CGridCell::Text(""));
    AddRow(std::move(row));
}

// The notification goes out before the rows are removed. The page listens for ID_DELETE_ROWS and
// marks its points as modified, since a deletion is not a cell edit.
int CMyGridPointVec::DeleteSelectedRows() {
    SendGridNotify(this, -1, -1, ID_DELETE_ROWS);
    return CCustomGridModel::DeleteSelectedRows();
}

// The owner is told first, then the row is coloured by its X cell alone. An edit in the last row
// appends a fresh one, which keeps an empty row at the end for the next point.
void CMyGridPointVec::OnItemChanged(int row, int col) {
    if (ownerItemChanged) ownerItemChanged(row, col);
    if (col == 0) SetRowTextColor(row, ReadCell(row, 0).IsEmpty() ? kGrey : kBlack);
    if (row == GetRowCount() - 1) AddEmptyRow();
}

// Tests for text only, not for valid numbers; a cell holding letters counts as filled.
bool CMyGridPointVec::RowComplete(int row) const {
    for (int c = 0; c < 6; ++c)
        if (ReadCell(row, c).IsEmpty()) return false;
    return true;
}

// Returns the index of the row written. With three complete rows and an empty fourth, the point
// goes into row 3; the next call finds that row complete and appends row 4, so repeated calls
// leave no gaps. A partly filled last row is overwritten. No empty row is added afterwards, so
// callers add it when they are done.
int CMyGridPointVec::AddPointRow(const double v[6]) {
    int row = GetRowCount() - 1;
    if (row < 0 || RowComplete(row)) {
        AddEmptyRow();
        row = GetRowCount() - 1;
    }
    CGridRow* r = GetRow(row);
    r->cells.resize(6);
    for (int c = 0; c < 6; ++c) {
        // Replacing the cell would drop its text colour, so the colour is saved and put back.
        const COLORREF colour = r->cells[static_cast<size_t>(c)].textColour;
        // Text cells: what the user types over them stays as typed.
        CString text;
        text.Format("%.5f", v[c]);
        r->cells[static_cast<size_t>(c)] = CGridCell::Text(text);
        r->cells[static_cast<size_t>(c)].textColour = colour;
    }
    return row;
}

// ---- page ----------------------------------------------------------------------------------------

CMotionPointVec::CMotionPointVec() {
    UseGrid(m_grid);
}

// Also called from the constructor with the current grid, just to attach the listeners. In that
// case the copy must be skipped, because clearing the target would wipe the very rows to be
// copied. Null goes back to the page's own grid.
void CMotionPointVec::UseGrid(CMyGridPointVec* grid) {
    CMyGridPointVec* next = grid ? grid : m_ownGrid.get();
    if (next != m_grid) {
        // The rows go along to the new grid.
        next->RemoveAll();
        for (int r = 0; r < m_grid->GetRowCount(); ++r)
            next->AddRow(*m_grid->GetRow(r));
    }
    m_grid = next;
    // The listeners hold a plain pointer to this page, so the grid must not report changes after
    // the page is gone.
    m_grid->ownerItemChanged = [this](int, int) {
        PointsModified = 1;
        if (CurrentMotionDialog) CurrentMotionDialog->SetEngineModified(true);
    };
    m_grid->onNotify = [this](int, int, UINT code) {
        if (code == ID_DELETE_ROWS) OnGridRowsDeleted();
    };
}

void CMotionPointVec::OnGridItemChanged(int row, int col) {
    m_grid->OnItemChanged(row, col);
}

C3dWorld* CMotionPointVec::World() const {
    C3dWorld* world = nullptr;
    GetActiveDocWorld(nullptr, &world);
    return world;
}

C3dObject* CMotionPointVec::Edited() const {
    return CurrentMotionDialog ? CurrentMotionDialog->EditedObject : nullptr;
}

C3dObjectPointVecTrack* CMotionPointVec::Track() const {
    C3dObject* object = Edited();
    // Cylinder and ellipse tracks have no point list to read or replace.
    return object ? dynamic_cast<C3dObjectPointVecTrack*>(object->Engine) : nullptr;
}

void CMotionPointVec::OnInitDialog() {
    TrackLoaded = 0;
    FillObjectLists();
    PointMode = 1;
    Update();
}

// Builds the choices for both wheels. Entry 0 is the prompt with a null object, so index 0 means
// that nothing is chosen. The second list is a sorted copy, hence the same object can have a
// different index in each.
void CMotionPointVec::FillObjectLists() {
    ObjectList1.clear();
    ObjectList1.push_back({kPickObjectEntry, nullptr});
    if (CurrentMotionDialog)
        for (C3dObject* object : CurrentMotionDialog->MotionObjects) {
            if (!object) continue;
            auto* cube = dynamic_cast<C3dObjectCube*>(object);
            // A cube is left out only when all three dimensions are at most 0.001; one of 0.001 by
            // 0.001 by 5 stays in the list.
            if (cube && cube->m_Depth <= 0.001 && cube->m_Height <= 0.001 && cube->m_Width <= 0.001) continue;
            ObjectList1.push_back({object->Name, object});
        }
    ObjectList2 = ObjectList1;
    // Sorting starts after the prompt, which has to remain entry 0.
    std::sort(ObjectList2.begin() + 1, ObjectList2.end(),
              [](const RowOption& a, const RowOption& b) { return a.text < b.text; });
    Wheel1ObjectIndex = Wheel2ObjectIndex = 0;
}

// Hides the object list and lamps even when enabling. They belong to a running pick, and
// OnWheelModeChange shows them for the wheel being picked.
void CMotionPointVec::EnableWheel1Controls(bool enable) {
    Control(kWheel1ModeList).enabled = enable;
    for (int id : kWheel1Edits)
        Control(id).enabled = enable;
    Control(kWheel1ObjectList).shown = false;
    for (int id : kWheel1Leds)
        Control(id).shown = false;
}

void CMotionPointVec::EnableWheel2Controls(bool enable) {
    Control(kWheel2ModeList).enabled = enable;
    for (int id : kWheel2Edits)
        Control(id).enabled = enable;
    Control(kWheel2ObjectList).shown = false;
    for (int id : kWheel2Leds)
        Control(id).shown = false;
}

// Leaves the grid and the import button alone; OnTabSelected and the mode changes set the import
// button themselves.
void CMotionPointVec::EnablePageControls(bool enable) {
    ControlsEnabled = enable;
    EnableWheel1Controls(enable);
    EnableWheel2Controls(enable);
    Control(kPointModeList).enabled = enable;
    Update();
}

void CMotionPointVec::HideWheelPickControls() {
    Control(kWheel1ObjectList).shown = Control(kWheel2ObjectList).shown = false;
    for (int id : kWheel1Leds)
        Control(id).shown = false;
    for (int id : kWheel2Leds)
        Control(id).shown = false;
}

// Drops any pick in progress and reloads the page from the edited object's engine. Without an
// engine it stops early and leaves the grid and wheel texts as they are.
void CMotionPointVec::OnTabSelected() {
    C3dWorld* world = World();
    if (!world) return;
    CModelDocument* doc = nullptr;
    GetActiveDocWorld(&doc, nullptr);
    if (doc) {
        doc->MotionLinearPicking = doc->MotionRotaryPicking = 0;
        doc->MotionTrackPicking = 1;
    }
    PointsModified = 0;
    PickCount = 0;
    world->ClearSelectedObject();
    if (CurrentMotionDialog) CurrentMotionDialog->SetPickTransparency(0);
    C3dObject* edited = Edited();
    OtherTrackShown = false;
    if (!edited || !edited->Engine) {
        Update();
        return;
    }
    C3dObjectPointVecTrack* track = Track();
    if (!track) {
        // A cylinder or ellipse track: nothing of it is shown or edited here.
        OtherTrackShown = true;
        TrackLoaded = 0;
        PointGrid().RemoveAll();
        EnablePageControls(false);
        Control(kImportButton).enabled = false;
        return;
    }
    TrackLoaded = 1;
    for (int i = 0; i < 3; ++i) {
        WheelTexts[i] = Text(track->m_Wheel1[i]);
        WheelTexts[3 + i] = Text(track->m_Wheel2[i]);
    }
    LoadPointRows();
    // Cleared again after the grid is filled, so that loading the track does not count as an edit
    // and cause a rebuild.
    PointsModified = 0;
    EnablePageControls(true);
    Control(kImportButton).enabled = true;
}

// Without a point track the grid ends up with just its empty row.
void CMotionPointVec::LoadPointRows() {
    PointGrid().RemoveAll();
    if (C3dObjectPointVecTrack* track = Track())
        for (int k = 0; k < track->m_NumOfPoint; ++k) {
            const double* p = track->GetPointVec(k);
            PointGrid().AddPointRow(p);
        }
    PointGrid().AddEmptyRow();
}

int CMotionPointVec::AddPointRow(double x, double y, double z, double i, double j, double k) {
    const double v[6] = {x, y, z, i, j, k};
    return PointGrid().AddPointRow(v);
}

// Uses the world without a check, so callers test it first. The assembly child returns to the
// selected object, which ends the highlighting of the object picked last.
void CMotionPointVec::ClearPickHighlights() {
    C3dWorld* world = World();
    if (world->m_AssemChild) world->m_AssemChild->ClearSelectedHighLighted();
    world->ClearCalcHighLight();
    world->ClearHighLightLine();
    world->m_AssemChild = world->m_SelectedObject;
}

// Starts or ends picking for one wheel. A pick mode shows as many lamps as the mode needs points
// and locks the other wheel, the point mode, the grid and, for wheel 1, the import, so that a
// single pick runs at a time. The wheel's own mode list is not locked, so CentreEdit can still be
// chosen to leave the pick and unlock the rest.
void CMotionPointVec::OnWheelModeChange(int wheel, int mode) {
    C3dWorld* world = World();
    if (!world || mode < 0 || mode > CentreEdit || (wheel != 1 && wheel != 2)) return;
    ClearPickHighlights();
    const int* leds = wheel == 1 ? kWheel1Leds : kWheel2Leds;
    const int* edits = wheel == 1 ? kWheel1Edits : kWheel2Edits;
    const int list = wheel == 1 ? kWheel1ObjectList : kWheel2ObjectList;
    (wheel == 1 ? Wheel1Mode : Wheel2Mode) = mode;
    Control(list).shown = false;
    for (int k = 0; k < 4; ++k) {
        Control(leds[k]).shown = false;
        Control(leds[k]).green = false;
        Control(leds[k]).on = true;
    }
    PickCount = 0;
    if (mode == CentreEdit) {
        if (world->m_SelectedObject) {
            world->ClearSelectedObject();
            world->m_AssemChild = nullptr;
        }
        for (int k = 0; k < 3; ++k)
            Control(edits[k]).enabled = true;
        if (wheel == 1)
            EnableWheel2Controls(true);
        else
            EnableWheel1Controls(true);
        Control(kPointModeList).enabled = true;
        Control(kPointGridId).enabled = true;
        if (wheel == 1) Control(kImportButton).enabled = true;
    } else {
        // Must come after the hiding above, which clears all four lamps left from a mode with more
        // points.
        Control(list).shown = true;
        for (int k = 0; k < CentrePointCount(mode); ++k)
            Control(leds[k]).shown = true;
        if (wheel == 1)
            EnableWheel2Controls(false);
        else
            EnableWheel1Controls(false);
        for (int k = 0; k < 3; ++k)
            Control(edits[k]).enabled = false;
        Control(list).enabled = true;
        SetPickFlags(world, 0);
        if (CurrentMotionDialog) CurrentMotionDialog->SetPickTransparency(1);
        Wheel1ObjectIndex = Wheel2ObjectIndex = 0;
        Control(kPointModeList).enabled = false;
        Control(kPointGridId).enabled = false;
        if (wheel == 1) Control(kImportButton).enabled = false;
        (wheel == 1 ? Wheel1ObjectChosen : Wheel2ObjectChosen) = false;
    }
    PickTarget = wheel;
    Update();
    if (CurrentMotionDialog) CurrentMotionDialog->SetEngineModified(true);
}

// Only 1 means typing; other values mean picking. Picking locks the wheels, the mode list and the
// grid, while typing drops the selection and unlocks them.
void CMotionPointVec::OnPointModeChange(int mode) {
    C3dWorld* world = World();
    if (!world) return;
    ClearPickHighlights();
    PickCount = 0;
    PointMode = mode == 1 ? 1 : 0;
    if (PointMode == 0) {
        EnableWheel1Controls(false);
        EnableWheel2Controls(false);
        SetPickFlags(world, 0);
        if (CurrentMotionDialog) CurrentMotionDialog->SetPickTransparency(1);
        Wheel1ObjectIndex = Wheel2ObjectIndex = 0;
        Control(kPointModeList).enabled = false;
        Control(kPointGridId).enabled = false;
        // Makes GetPickRequest ask for an object before it asks for a face and a point.
        TrackObjectChosen = false;
    } else {
        if (world->m_SelectedObject) {
            world->ClearSelectedObject();
            world->m_AssemChild = nullptr;
        }
        if (CurrentMotionDialog) CurrentMotionDialog->SetPickTransparency(0);
        EnableWheel1Controls(true);
        EnableWheel2Controls(true);
        Control(kPointModeList).enabled = true;
        Control(kPointGridId).enabled = true;
    }
    PickTarget = 3;
    Update();
    if (CurrentMotionDialog) CurrentMotionDialog->SetEngineModified(true);
}

void CMotionPointVec::OnWheelTextChange(int wheel, int coordinate, const CString& text) {
    if ((wheel != 1 && wheel != 2) || coordinate < 0 || coordinate > 2) return;
    // Wheel 1 uses entries 0 to 2 and wheel 2 entries 3 to 5: wheel 2, coordinate 1 gives (2 - 1)
    // * 3 + 1 = 4.
    WheelTexts[(wheel - 1) * 3 + coordinate] = text;
    PointsModified = 1;
}

// A track point has no centre mode of its own, so target 3, like target 0, yields CentrePick.
int CMotionPointVec::ModeOfTarget() const {
    return PickTarget == 1 ? Wheel1Mode : PickTarget == 2 ? Wheel2Mode : CentrePick;
}

// ---- picks ---------------------------------------------------------------------------------------

void CMotionPointVec::GetPickRequest(PickRequest& request) {
    // Each point takes two steps: first an object, then a face and a point on it. The chosen flag
    // of the current target tells which step is due; OnObjectPicked sets it and OnPointPicked
    // clears it.
    request = PickRequest{};
    if (PickTarget == 1 || PickTarget == 2) {
        const bool chosen = PickTarget == 1 ? Wheel1ObjectChosen : Wheel2ObjectChosen;
        if (!chosen)
            request.wantObject = 1;
        else if (ModeOfTarget() <= CentreLines)
            request.wantFace = request.wantFacePoint = 1;
    } else if (PickTarget == 3) {
        if (!TrackObjectChosen)
            request.wantObject = 1;
        else if (PointMode == 0)
            request.wantFace = request.wantFacePoint = 1;
    }
}

// Until the dialog has an object loaded, the dialog decides. After that a pick needs a loaded
// track and, while points are typed, a wheel target in a pick mode.
int CMotionPointVec::CanPickObject(C3dObject* object) {
    if (CurrentMotionDialog && !CurrentMotionDialog->ObjectLoaded)
        return CurrentMotionDialog->CanPickObject(object);
    if (!object || !World()) return 0;
    if (PointMode != 0) {
        if (PickTarget == 0 || PickTarget == 3) return 0;
        if (ModeOfTarget() == CentreEdit) return 0;
    }
    if (TrackLoaded != 1) return 0;
    if (object->IsKindOfName("C3dObjectMesh")) object->FaceSelectMode = 1;
    return 1;
}

void CMotionPointVec::OnObjectPicked(C3dObject* object, int&) {
    C3dWorld* world = World();
    if (!object || !world) return;
    SetPickFlags(world, 1);
    ReleaseFaceLock(world);
    // The index has to be looked up in the target's own list because the two are ordered
    // differently. An object that is not listed leaves the index unchanged but is still accepted.
    std::vector<RowOption>& list = PickTarget == 1 ? ObjectList1 : ObjectList2;
    if (PickTarget == 1 || PickTarget == 2)
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].data == object)
                (PickTarget == 1 ? Wheel1ObjectIndex : Wheel2ObjectIndex) = static_cast<int>(i);
    Update();
    world->m_AssemChild = object;
    SetAlpha(object, 1.0);
    if (PickTarget == 1) Wheel1ObjectChosen = true;
    if (PickTarget == 2) Wheel2ObjectChosen = true;
    if (PickTarget == 3) TrackObjectChosen = true;
    if (CurrentMotionDialog) {
        CurrentMotionDialog->EnableEngineButtons(1);
        CurrentMotionDialog->EnableComputeButton(0);
    }
}

// Stores one pick in the next of four slots; the guard keeps PickCount inside them. Nothing is
// computed until the mode has all its points.
void CMotionPointVec::OnPointPicked(int point, int face, const CString& objectName) {
    C3dWorld* world = World();
    if (!world || PickTarget < 1 || PickTarget > 3 || PickCount < 0 || PickCount >= 4) return;
    world->m_CenterPicks[PickCount] = {point, face, objectName};
    // Clearing the flag makes the next point start with an object again, so the points of one
    // centre may lie on different objects.
    if (PickTarget == 1) Wheel1ObjectChosen = false;
    if (PickTarget == 2) Wheel2ObjectChosen = false;
    if (PickTarget == 3) TrackObjectChosen = false;
    if (PickTarget == 1 || PickTarget == 2) {
        Control(PickTarget == 1 ? kWheel1ObjectList : kWheel2ObjectList).enabled = true;
        const int* leds = PickTarget == 1 ? kWheel1Leds : kWheel2Leds;
        // The lamp of the point just taken turns green and the next one stays lit. For the second
        // point, PickCount is 1: lamp 1 turns green, lamp 2 is on and lamp 3 is off, while lamp 0
        // keeps its green from before.
        for (int k = PickCount; k < 4; ++k) {
            Control(leds[k]).green = k == PickCount;
            Control(leds[k]).on = k <= PickCount + 1;
        }
    }
    // Raised before the tables are filled, which is why they are indexed with PickCount - 1.
    ++PickCount;
    if (C3dObject* child = world->m_AssemChild) {
        child->HighlightedFace = -1;
        child->PickTables[0][0][PickCount - 1] = point;
        child->PickTables[1][0][PickCount - 1] = face;
        child->PickHighlightActive = 1;
    }
    SetPickFlags(world, 0);
    const int needed = PickTarget == 3 ? 1 : CentrePointCount(ModeOfTarget());
    if (PickCount < needed) {
        Update();
        return;
    }
    CompletePick();
}

// Gives up the points taken so far but keeps the mode and PickTarget, so the user can begin the
// same pick again with its first object.
void CMotionPointVec::AbandonPick() {
    PickCount = 0;
    Wheel1ObjectChosen = Wheel2ObjectChosen = TrackObjectChosen = false;
    for (int id : kWheel1Leds)
        Control(id).green = false;
    for (int id : kWheel2Leds)
        Control(id).green = false;
    if (C3dWorld* world = World()) SetPickFlags(world, 0);
    Update();
    AfxMessageBox(kPickObjectGone, MB_OK | MB_ICONEXCLAMATION);
}

// Turns the stored picks into a wheel centre or a track point with its normal. All points and the
// face are resolved first; if one cannot be, the pick is abandoned before the engine, the texts or
// the grid have changed.
void CMotionPointVec::CompletePick() {
    C3dWorld* world = World();
    C3dObject* edited = Edited();
    if (!world || !edited) return;
    const int target = PickTarget;
    const int mode = ModeOfTarget();
    const int count = target == 3 ? 1 : CentrePointCount(mode);
    double p[4][3] = {};
    for (int k = 0; k < count; ++k) {
        const C3dWorld::SubPickSlot& slot = world->m_CenterPicks[k];
        C3dObject* object = world->FindObject(slot.object);
        CAttachPointIndex pick(slot.point, slot.face, slot.object);
        if (!object || !pick.CalcPoint(world)) {
            AbandonPick();
            return;
        }
        // Points and normals are computed in the object's own coordinates, so each is transformed
        // with the matrix of the object it was picked on.
        double matrix[16];
        object->GetStaticWorldMatrix(matrix);
        TransformPoint4d(pick.m_Point, p[k], matrix, 1);
    }
    double normal[3] = {0, 0, 0};
    if (target == 3) {
        const C3dWorld::SubPickSlot& slot = world->m_CenterPicks[0];
        C3dObject* object = world->FindObject(slot.object);
        CAttachFaceIndex face(slot.face, slot.object);
        if (!object || !face.CalcFace(world)) {
            AbandonPick();
            return;
        }
        double matrix[16];
        object->GetStaticWorldMatrix(matrix);
        // The last argument is 0 here and 1 for points: a direction turns with the object but
        // takes no translation.
        TransformPoint4d(face.m_Direction, normal, matrix, 0);
    }
    world->m_DirectionFacePick = {-1, world->m_CenterPicks[0].face, world->m_CenterPicks[0].object};
    // An object without an engine gets an empty point track here. The result itself goes to the
    // texts or the grid and reaches the track in RebuildTrackCurve.
    if (!edited->Engine) edited->Engine = new C3dObjectPointVecTrack;
    double c[3] = {p[0][0], p[0][1], p[0][2]};
    CentreOfPoints(target == 3 ? CentrePick : mode, p, c);
    if (target == 1 || target == 2)
        for (int i = 0; i < 3; ++i)
            WheelTexts[(target - 1) * 3 + i] = Text(c[i]);
    if (target == 3) {
        AddPointRow(c[0], c[1], c[2], normal[0], normal[1], normal[2]);
        // The new point has filled the last row, so an empty one must follow; RebuildTrackCurve
        // leaves the last row out.
        PointGrid().AddEmptyRow();
    }
    PickCount = 0;
    Wheel1Mode = Wheel2Mode = CentreEdit;
    HideWheelPickControls();
    if (C3dObject* child = world->m_AssemChild) {
        // The picked object is faded before the edited one is made opaque further down. When both
        // are the same object, it therefore ends up opaque.
        SetAlpha(child, 0.3);
        child->HighlightedFace = -1;
        child->PickHighlightActive = 0;
        world->SetOldSeletedObj(nullptr);
        child->ClearSelectedHighLighted();
    }
    world->m_CalcPoints[0].SetOrigin(c[0] + edited->Origin[0], c[1] + edited->Origin[1],
                                     c[2] + edited->Origin[2]);
    world->m_CalcPointShown[0] = 1;
    world->SetSelectedObject(edited);
    world->m_AssemChild = edited;
    SolveParametricModel();
    SetAlpha(edited, 1.0);
    if (CurrentMotionDialog) CurrentMotionDialog->SetEngineModified(true);
    ReleaseFaceLock(world);
    SetPickFlags(world, 1);
    if (CurrentMotionDialog) CurrentMotionDialog->SetPickTransparency(0);
    EnableWheel1Controls(true);
    EnableWheel2Controls(true);
    // Going through the mode change again with PointMode still 0 starts the next track point at
    // once, so points can be picked in a row. A wheel centre is a single result, so its target is
    // cleared.
    if (target == 3)
        OnPointModeChange(PointMode);
    else
        PickTarget = 0;
    // The call above locks the mode list while picking; it is unlocked here so that the user can
    // switch to typing and end the series.
    Control(kPointModeList).enabled = true;
    PointsModified = 1;
    // CanPickObject refuses objects while this is not 1, so it is set for a track created just now
    // as well.
    TrackLoaded = 1;
    Update();
}

// ---- commit and reset ----------------------------------------------------------------------------

void CMotionPointVec::RebuildTrackCurve() {
    C3dWorld* world = World();
    C3dObjectPointVecTrack* track = Track();
    if (!world || !track) return;
    // Without edits the track and its curve are left untouched.
    if (PointsModified == 1) {
        track->m_NumOfPoint = 0;
        // The last row is the empty entry row and is skipped, as is each row with a blank cell.
        // With five rows of which row 2 lacks K, rows 0, 1 and 3 are stored. The texts go through
        // atof, so text that does not begin with a number becomes 0.
        for (int row = 0; row + 1 < PointGrid().GetRowCount(); ++row) {
            if (!PointGrid().RowComplete(row)) continue;
            double record[6];
            for (int c = 0; c < 6; ++c)
                record[c] = std::atof(PointGrid().ReadCell(row, c).GetString());
            track->AddPointVec(record);
        }
        for (int i = 0; i < 3; ++i) {
            track->m_Wheel1[i] = std::atof(WheelTexts[i].GetString());
            track->m_Wheel2[i] = std::atof(WheelTexts[3 + i].GetString());
        }
        // The engine keeps its curves; a refused curve leaves the former one in place.
        if (ZelTrack* curve =
                ZelAPI_TrackNewCurve(world->m_GlVar, track->m_NumOfPoint,
                                     track->m_NumOfPoint > 0 ? track->m_PointVec.data() : nullptr,
                                     track->m_Wheel1, track->m_Wheel2))
            track->m_pTrack = curve;
        else
            AfxMessageBox("The track curve could not be built from these points.",
                          MB_OK | MB_ICONEXCLAMATION);
    }
    PointsModified = 0;
}

void CMotionPointVec::ResetPage() {
    C3dWorld* world = World();
    if (!world) return;
    SetPickFlags(world, 1);
    OnTabSelected();
    // Has to follow OnTabSelected, which sets it to 1 for a point track. With 0, the page turns
    // down object picks until the tab is selected again.
    TrackLoaded = 0;
    PickCount = 0;
    Update();
}

// ---- point file ----------------------------------------------------------------------------------

void CMotionPointVec::OnImportPoints() {
    // The question depends on the row count alone, so a grid with just its empty row also asks.
    // The points are marked as modified only after a file has been read; a cancelled choice or an
    // unreadable file leaves the mark as it was.
    if (PointGrid().GetRowCount() > 0 &&
        AfxMessageBox(kImportQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        if (CurrentMotionDialog) CurrentMotionDialog->SetEngineModified(true);
        return;
    }
    CString path;
    if (m_view && m_view->ChoosePointFile(path) && ReadPointFile(path)) PointsModified = 1;
    if (CurrentMotionDialog) CurrentMotionDialog->SetEngineModified(true);
}

bool CMotionPointVec::ReadPointFile(const CString& path) {
    // Opened before the grid is cleared, so a wrong path does not cost the user the present rows.
    std::ifstream in(path.GetString());
    if (!in) {
        CString text;
        text.Format("The point file %s cannot be read.", path.GetString());
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The file is open: its points replace the rows.
    PointGrid().RemoveAll();
    std::string line;
    while (std::getline(in, line)) {
        double v[6];
        // Lines that do not parse are passed over, which lets a file carry headings. A file
        // without one valid line still returns true and leaves just the empty row.
        if (ParsePointLine(line, v)) PointGrid().AddPointRow(v);
    }
    PointGrid().AddEmptyRow();
    return true;
}

} // namespace dravik
