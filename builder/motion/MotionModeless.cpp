/*
 * Lets the user pick an object, edit the axis engine attached to it through property rows, tab
 * pages and a slider, and then commit the edit or undo it. Loading copies the engine's fields into
 * Mirror and from there into the text of Rows; StoreRows goes the other way and ends in the
 * engine. EditedObject names the object being worked on, EngineModified decides whether leaving it
 * asks to save, and EngineBackup is the copy that a reset or a refused save restores. OnInitDialog
 * has to run before rows are used, and OnClose takes back the pick modes and transparency that it
 * set.
 */
#include "MotionModeless.h"
#include "MotionPages.h"

#include "core/ActiveModel.h"
#include "core/ModelDocument.h"
#include "core/SolverBridge.h"

#include "fw/NumText.h"
#include "fw/Reporter.h"
#include "vexel/3dEngineList.h"
#include "vexel/3dObject.h"
#include "vexel/3dObjectTrack.h"
#include "TrackPage.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/Math3d.h"

#include <cmath>

namespace dravik {

// Both pointers are plain references without ownership. The constructors set them, and a
// destructor clears its pointer only when it still names the object being destroyed, so destroying
// an old dialog after a new one was made leaves the new one registered.
CMotionModeless* CurrentMotionDialog = nullptr;
CTabMotionCtrl* CurrentMotionTabHost = nullptr;

namespace {

// Fixed description of one property row. A null group becomes an empty string when
// BuildPropertyList copies the entry into Rows.
struct RowSpec {
    const char* label;
    int id;
    RowKind kind;
    const char* description;
    const char* group;
};

// BuildPropertyList copies entry i into Rows[i], while the rest of the code reaches rows through
// the Row constants. The order here must therefore match those constants, and a new row needs its
// entry and its constant at the same position.
const RowSpec kRows[RowCount] = {
    {"Object", 101, RowKind::List, "Property with list of choises", "Select"},
    {"Engine", 102, RowKind::List, "Property with list of choises", nullptr},
    {"Axis Type", 112, RowKind::List, "Property with list of choices", "Properties"},
    {"Engine Name", 103, RowKind::Text, "Text Property", nullptr},
    {"Register Name", 104, RowKind::Text, "Text Property", nullptr},
    {"Channel", 111, RowKind::Text, "Text Property", nullptr},
    {"Reverse Direction", 113, RowKind::Check, "Check Box Property", nullptr},
    {"Use for Cutting", 114, RowKind::Check, "Check Box Property", nullptr},
    {"Minimum", 115, RowKind::Number, "Text Property", "Limits"},
    {"Maximum", 116, RowKind::Number, "Text Property", nullptr},
    {"Acceleration", 117, RowKind::Number, "Text Property", nullptr},
    {"Deceleration", 118, RowKind::Number, "Text Property", nullptr},
    {"Max Speed (units/min)", 119, RowKind::Number, "Text Property", nullptr},
    {"Minimum Step", 120, RowKind::Number, "Text Property", nullptr},
    {"Tool Change", 121, RowKind::Number, "Text Property", nullptr},
    {"Limit to Minimum", 122, RowKind::Check, "Check Box Property", nullptr},
    {"Limit to Maximum", 123, RowKind::Check, "Check Box Property", nullptr},
    {"Use Acceleration", 124, RowKind::Check, "Check Box Property", nullptr},
    {"Use Deceleration", 0, RowKind::Check, "Check Box Property", nullptr},
    {"Move on ToolChange", 125, RowKind::Check, "Check Box Property", nullptr},
    {"Is slave engine?", 126, RowKind::Check, "Check Box Property", "Slave Engine"},
    {"Use Macro", 0, RowKind::Check, "Check Box Property", nullptr},
    {"Expression/Macro ", 128, RowKind::Text, "Text Property", nullptr},
    {"Order", 129, RowKind::Range, "Value should be between 1 and 999", nullptr},
};

// Rows hold numbers as text with five decimals, and StoreRows parses that text back into the
// engine. A value of 0.1234567 is shown as 0.12346, and that is what the engine holds after the
// next store.
CString NumberText(double value) {
    CString text;
    text.Format("%.5f", value);
    return text;
}

double RowDouble(const EngineRow& row) {
    return fw::AtoF(row.value);
}
int RowInt(const EngineRow& row) {
    return fw::AtoI(row.value);
}

// The label is name and channel, for instance "X:1". Two engines can share one, which is why rows
// are matched to engines by the pointer in the option's data and not by this text.
CString EngineLabel(const C3dObjectEngin* engine) {
    CString text;
    text.Format("%s:%s", engine->m_Name.GetString(), engine->m_Channel.GetString());
    return text;
}

// The qualified call picks the Find of CObList, whatever lookup of the same name the derived list
// may have. A null world or engine counts as not listed.
bool IsListed(C3dWorld* world, C3dObjectEngin* engine) {
    return world && engine && world->m_EngineList.CObList::Find(engine) != nullptr;
}

void ObjectAngles(C3dObject* object, double angles[3]) {
    MatrixToAnglesXYZ(object->RotationMatrix, angles[0], angles[1], angles[2], 0);
}

// All three sizes have to be at most 0.001: a cube of 0.001 x 0.001 x 0 qualifies, a plate of 50 x
// 50 x 0 does not. A null or non-cube object gives false, because the cast yields null.
// FillObjectOptions uses this to keep such cubes out of the object choices.
bool IsFlatCube(C3dObject* object) {
    auto* cube = dynamic_cast<C3dObjectCube*>(object);
    return cube && cube->m_Depth <= 0.001 && cube->m_Height <= 0.001 && cube->m_Width <= 0.001;
}

} // namespace

// Makes a new engine of the same class and fills it through that class's Copy. The caller owns the
// result. Null comes back for a null engine and for a class other than these three, so callers
// have to be ready for having no copy.
C3dObjectEngin* CopyEngineOfClass(const C3dObjectEngin* engine) {
    if (!engine) return nullptr;
    if (auto* linear = dynamic_cast<const C3dObjectEnginLinear*>(engine)) {
        auto* copy = new C3dObjectEnginLinear;
        linear->Copy(copy);
        return copy;
    }
    if (auto* rotary = dynamic_cast<const C3dObjectEnginRotary*>(engine)) {
        auto* copy = new C3dObjectEnginRotary;
        rotary->Copy(copy);
        return copy;
    }
    if (auto* track = dynamic_cast<const C3dObjectPointVecTrack*>(engine)) {
        auto* copy = new C3dObjectPointVecTrack;
        track->Copy(copy);
        // The engine's curve stays with the engine.
        copy->m_pTrack = nullptr;
        return copy;
    }
    return nullptr;
}

namespace {

// Stateless switch between the dialog and its current tab page. Requests and object picks go to
// whichever of the two is asking, whereas the object filter, face and point picks go straight to
// the page. Its methods use CurrentMotionDialog without a test, so calls through it are valid only
// while a dialog exists.
class CMotionPickRouting : public PickTargetProtocol {
public:
    void GetPickRequest(PickRequest& request) override { Asked()->GetPickRequest(request); }
    int CanPickObject(C3dObject* object) override { return Page()->CanPickObject(object); }
    void OnObjectPicked(C3dObject* object, int& stop) override { Asked()->OnObjectPicked(object, stop); }
    void OnFacePicked(int face, const CString& name) override { Page()->OnFacePicked(face, name); }
    void OnPointPicked(int point, int face, const CString& name) override {
        Page()->OnPointPicked(point, face, name);
    }
    void AdvancePickStep() override { Page()->AdvancePickStep(); }
    void AfterPagePick() override { CurrentMotionDialog->AfterPagePick(); }
    void RefreshAfterPick() override { Page()->RefreshAfterPick(); }

private:
    static PickTargetProtocol* Page() { return &CurrentMotionDialog->TabHost->Current(); }
    // The page is asking when the active document has one of its three direction or curve pick
    // flags set. With these flags at zero, or with no document, the pick is meant to choose the
    // object to edit and goes to the dialog.
    static PickTargetProtocol* Asked() {
        CModelDocument* doc = nullptr;
        GetActiveDocWorld(&doc, nullptr);
        const bool pageActive =
            doc && (doc->MotionLinearPicking || doc->MotionRotaryPicking || doc->MotionTrackPicking);
        return pageActive ? Page() : static_cast<PickTargetProtocol*>(CurrentMotionDialog);
    }
};

} // namespace

// The routing object is static and outlives the dialogs, but null is returned while no dialog is
// open. Ask for the target again for a pick instead of keeping the pointer past the dialog's life.
PickTargetProtocol* MotionPickTarget() {
    static CMotionPickRouting routing;
    return CurrentMotionDialog ? &routing : nullptr;
}

// ---- page host ------------------------------------------------------------------------------------

CTabMotionCtrl::CTabMotionCtrl(CMotionModeless& dialog, std::vector<std::unique_ptr<CTabPage>> pages)
    : CTabCtrl(std::move(pages)), m_dialog(dialog) {
    PageCount = 3;
    CurrentMotionTabHost = this;
}

CTabMotionCtrl::~CTabMotionCtrl() {
    if (CurrentMotionTabHost == this) CurrentMotionTabHost = nullptr;
}

// Neither argument is used: the caller puts the wanted page into CurrentPage first and then calls
// this. Switching is skipped when the header already stands on that page, which avoids moving the
// focus for nothing.
void CTabMotionCtrl::SelectEnginePage(int, int) {
    if (CurrentPage < 0 || CurrentPage >= PageCount) CurrentPage = 0;
    if (!m_header || m_header->GetCurFocus() != CurrentPage) {
        ShowOnly(CurrentPage);
        Current().FocusPage();
        if (m_header) m_header->SetCurFocus(CurrentPage);
    }
    // Runs even when the page did not change, because the engine behind it may have. Going from
    // one linear axis to another keeps page 0, yet the page still has to be told.
    Current().OnTabSelected();
    m_dialog.SetPageCaption(CurrentPage);
}

// ---- dialog --------------------------------------------------------------------------------------

CMotionModeless::CMotionModeless(IMotionView* view, std::vector<std::unique_ptr<CTabPage>> pages)
    : m_view(view) {
    // Callers may hand over fewer than three pages or null entries. The list is padded first so
    // that the three index tests below are in range, and a missing page gets the standard one for
    // its position: linear, rotary, track.
    while (pages.size() < 3)
        pages.push_back(nullptr);
    if (!pages[0]) pages[0] = std::make_unique<CMotionLinear>();
    if (!pages[1]) pages[1] = std::make_unique<CMotionRotary>();
    if (!pages[2]) pages[2] = std::make_unique<CMotionPointVec>();
    TabHost = std::make_unique<CTabMotionCtrl>(*this, std::move(pages));
    // Registered after TabHost exists, since the pick routing goes from this pointer straight to
    // the host's current page.
    CurrentMotionDialog = this;
}

CMotionModeless::~CMotionModeless() {
    // The backup is the dialog's own copy. The engine being edited belongs to its object and is
    // left alone here.
    delete EngineBackup;
    if (CurrentMotionDialog == this) CurrentMotionDialog = nullptr;
}

C3dWorld* CMotionModeless::ActiveWorld() const {
    C3dWorld* world = nullptr;
    GetActiveDocWorld(nullptr, &world);
    return world;
}

CModelDocument* CMotionModeless::ActiveDocument() const {
    CModelDocument* doc = nullptr;
    GetActiveDocWorld(&doc, nullptr);
    return doc;
}

void CMotionModeless::OnInitDialog() {
    SetPageCaption(0);
    BuildObjectList();
    // The names are needed before BuildPropertyList at the end, which turns them into the choices
    // of the axis type row. Their order is fixed by use: index 0, 1 and 2 are the page numbers,
    // and index plus one is the kind passed to ChangeEngineType.
    TabNames = {"Linear", "Rotary", "Track Curve"};
    TabHost->CreatePages();
    for (int i = 0; i < 3; ++i) {
        if (auto* page = dynamic_cast<CMotionDirectionPage*>(&TabHost->Page(i))) page->FillObjectLists();
        if (auto* track = dynamic_cast<CMotionPointVec*>(&TabHost->Page(i))) track->OnInitDialog();
    }
    EnableEngineButtons(0);
    for (int i = 0; i < 3; ++i)
        TabHost->Page(i).EnablePageControls(false);
    SetPickTransparency(1);
    SelectedObjectOption = 0;
    // Motion picking excludes the other pick tools, so their flags are cleared in the document and
    // in the world. The three page flags start at zero, which makes the first pick go to the
    // dialog and choose an object.
    if (CModelDocument* doc = ActiveDocument()) {
        doc->MotionPicking = 1;
        doc->MotionLinearPicking = doc->MotionRotaryPicking = doc->MotionTrackPicking = 0;
        doc->AssemblyPicking = doc->MeasurePicking = doc->TurretPicking = doc->ChainPicking = 0;
        doc->ExtrudeProfilePicking = doc->LatheProfilePicking = 0;
    }
    if (C3dWorld* world = ActiveWorld()) {
        world->MotionPickMode = 1;
        world->m_AssemblyPick = world->MeasurePickMode = world->TurretPickMode = world->ChainPickMode = 0;
        world->m_PickToolOpen = 1;
    }
    Initialised = 1;
    EnableEngineButtons(0);
    BuildPropertyList();
}

// ---- object list and transparency ------------------------------------------------------------------

int CMotionModeless::BuildObjectList() {
    // The list is rebuilt from nothing, holds bare pointers and puts the top level first, followed
    // by the descendants. With A and B on top, A1 under A, A2 under A1 and B1 under B, the order
    // is A, B, A1, A2, B1.
    MotionObjects.clear();
    C3dWorld* world = ActiveWorld();
    if (!world) return 0;
    std::vector<C3dObject*> top;
    for (int i = 0; i < world->m_ObjectArray.GetSize(); ++i) {
        C3dObject* object = world->m_ObjectArray.GetAt(i);
        // A skipped top-level object takes its whole subtree out of the list, because only the
        // objects in top have their children visited.
        if (!object || object->IsLight() || object->ObjectType == 4 || object->ObjectType == 5) continue;
        MotionObjects.push_back(object);
        top.push_back(object);
    }
    for (C3dObject* object : top)
        for (int i = 0; i < object->Children.GetSize(); ++i) {
            C3dObject* child = object->Children.GetAt(i);
            if (child && !child->IsLight()) AddObjectAndChildren(child);
        }
    return static_cast<int>(MotionObjects.size());
}

// Differs from the top level: an object of type 4 or 5 is left out itself, but the walk goes on
// into its children. Lights deeper in the tree are not filtered here, so users of the list test
// for them.
void CMotionModeless::AddObjectAndChildren(C3dObject* object) {
    if (object->ObjectType != 4 && object->ObjectType != 5) MotionObjects.push_back(object);
    for (int i = 0; i < object->Children.GetSize(); ++i)
        if (C3dObject* child = object->Children.GetAt(i)) AddObjectAndChildren(child);
}

// An alpha of 1 means restore and not fully opaque: objects go back to the alpha remembered for
// them. Other values fade the objects and remember what they had.
void CMotionModeless::SetObjectsAlpha(double alpha) {
    BuildObjectList();
    for (C3dObject* object : MotionObjects) {
        if (object->IsLight()) continue;
        if (alpha != 1.0) {
            // Remembered only the first time. Loading the "Pick" choice fades the objects again
            // while they are at 0.3 already; without this test an object that had 0.8 would then
            // be remembered, and later restored, as 0.3.
            if (!m_savedAlpha.count(object)) m_savedAlpha[object] = object->Color.m_fAlpha;
            C3dColor colour;
            colour.SetColor4fv(&object->Color);
            colour.m_fAlpha = static_cast<float>(alpha);
            object->SetColor4fv(&colour, 0);
        } else if (auto it = m_savedAlpha.find(object); it != m_savedAlpha.end()) {
            // An object added while the tool was open has nothing saved and keeps its alpha.
            C3dColor colour;
            colour.SetColor4fv(&object->Color);
            colour.m_fAlpha = it->second;
            object->SetColor4fv(&colour, 0);
        }
    }
    // Once restored, the memory is emptied, so the next fade records the alphas the objects have
    // at that time.
    if (alpha == 1.0) m_savedAlpha.clear();
    if (CModelDocument* doc = ActiveDocument()) doc->RedrawViews();
}

// Sets one object without remembering its old alpha. It relies on SetObjectsAlpha having recorded
// that before, so the later restore still finds the original value.
void CMotionModeless::SetObjectAlpha(C3dObject* object, double alpha) {
    if (!object) return;
    C3dColor colour;
    colour.SetColor4fv(&object->Color);
    colour.m_fAlpha = static_cast<float>(alpha);
    object->SetColor4fv(&colour, 0);
    if (CModelDocument* doc = ActiveDocument()) doc->RedrawViews();
}

void CMotionModeless::SetPickTransparency(int on) {
    C3dWorld* world = ActiveWorld();
    if (!world) return;
    if (on) {
        SetObjectsAlpha(0.3);
    } else {
        SetObjectsAlpha(1);
        world->ClearAssemblySelection();
        world->ClearCalcHighLight();
        world->ClearHighLightLine();
    }
    // Done for both directions: whether the tool opens or closes, no face may stay locked from an
    // earlier pick. -1 stands for no face.
    world->m_FaceLock = 0;
    world->m_LockedFace = -1;
    world->m_PickHint = world->m_PickRetry = 0;
    world->m_AssemblyPick = 0;
}

// ---- buttons and caption -------------------------------------------------------------------------

void CMotionModeless::EnableButton(int id, int on) {
    // The state is kept here as well as in the view, so ButtonEnabled answers without a view. An
    // id that was not set yet counts as disabled.
    m_buttons[id] = on != 0;
    if (m_view) m_view->EnableButton(id, on != 0);
}

bool CMotionModeless::ButtonEnabled(int id) const {
    auto it = m_buttons.find(id);
    return it != m_buttons.end() && it->second;
}

void CMotionModeless::EnableEngineButtons(int on) {
    for (int id : {kNewButton, kResetButton, kDeleteButton, kResetEnginesButton, kComputeButton})
        EnableButton(id, on);
}

void CMotionModeless::SetPageCaption(int page) {
    if (page == 1)
        Caption = "  Rotary Direction";
    else if (page == 2)
        Caption = "  Track Curve";
    else
        Caption = "  Linear Direction";
    if (m_view) m_view->SetCaption(Caption);
}

void CMotionModeless::ShowValueBox() {
    if (m_view) m_view->ShowValue(CurrentValue);
}

// ---- picks ---------------------------------------------------------------------------------------

void CMotionModeless::GetPickRequest(PickRequest& request) {
    request = PickRequest{};
    request.wantObject = 1;
}

// Besides answering, this switches a mesh to face selection, so asking about an object already
// changes it. Other kinds of object are accepted unchanged.
int CMotionModeless::CanPickObject(C3dObject* object) {
    if (!object || !ActiveWorld()) return 0;
    if (object->IsKindOfName("C3dObjectMesh")) object->FaceSelectMode = 1;
    return 1;
}

void CMotionModeless::OnObjectPicked(C3dObject* object, int&) {
    C3dWorld* world = ActiveWorld();
    if (!object || !world) return;
    world->m_FaceLock = 0;
    world->m_LockedFace = -1;
    world->m_HoverFace = -1;
    world->m_AssemblyPick = 0;
    // The row is set first because LoadObject saves the row's text around its question about the
    // previous object and puts it back afterwards.
    SelectObjectRow(object);
    world->m_AssemChild = object;
    // LoadObject has to come before EditedObject is set below. It may commit unsaved changes, and
    // CommitEngine works on whatever EditedObject names, which must still be the previous object
    // at that moment.
    LoadObject(object);
    EngineModified = 0;
    EditedObject = object;
    ObjectLoaded = 1;
    // An object without an engine has been given a default one by LoadObject, so it takes this
    // branch too. LoadObject leaves no backup in that case, and the one taken below is what lets a
    // reset return to the untouched default.
    if (C3dObjectEngin* engine = object->Engine) {
        SelectEngineRow(engine);
        const int type = engine->GetEngineType();
        TabHost->CurrentPage = type == 2 ? 1 : type == 5 ? 2 : 0;
        TabHost->SelectEnginePage(ObjectLoaded, 1);
        if (type == 1 || type == 2 || type == 5) {
            delete EngineBackup;
            EngineBackup = CopyEngineOfClass(engine);
        }
        EnableEngineButtons(1);
    }
    RefreshSlider();
}

// ---- loading -------------------------------------------------------------------------------------

void CMotionModeless::LoadObject(C3dObject* object) {
    C3dWorld* world = ActiveWorld();
    if (!world) return;
    // The question comes before anything is switched over, since a Yes commits the rows to the
    // engine of the old EditedObject.
    if (EngineModified) {
        const CString shown = Rows[RowObject].value;
        AskSaveEngine(false, true);
        Rows[RowObject].value = shown;
    }
    EngineModified = 0;
    if (world->m_AssemChild) SetObjectAlpha(world->m_AssemChild, 0.3);
    EditedObject = object;
    world->m_AssemChild = object;
    // Three cases: an object with an engine is loaded together with a backup, an object without
    // one gets a default engine, and null, which is the "Pick" choice, returns the dialog to
    // waiting for a pick.
    if (object && object->Engine) {
        C3dObjectEngin* engine = object->Engine;
        ObjectLoaded = 1;
        TakeEngineBackup(engine);
        EnableEngineButtons(1);
        SelectEngineRow(engine);
        LoadEngineRows();
        ShowValueBox();
        const int type = engine->GetEngineType();
        const int page = type == 2 ? 1 : type == 5 ? 2 : 0;
        Rows[RowAxisType].selected = type == 1 ? 0 : type == 2 ? 1 : 2;
        Rows[RowAxisType].value = TabNames.empty() ? CString() : TabNames[Rows[RowAxisType].selected];
        TabHost->CurrentPage = page;
        TabHost->SelectEnginePage(ObjectLoaded, 1);
    } else if (object) {
        ObjectLoaded = 1;
        // The old backup belongs to another object's engine. If it stayed, a reset would write
        // that engine's values into the new one.
        delete EngineBackup;
        EngineBackup = nullptr;
        CreateDefaultEngine();
        // The page shown now has the new engine to show.
        ResetEngineRows();
        EnableEngineRows(1);
        // Must follow ResetEngineRows, which sets Mirror back to its defaults. This reads the new
        // engine's values into Mirror and the rows again.
        LoadEngineRows();
    } else {
        ResetEngineRows();
        EnableEngineRows(1);
        if (CModelDocument* doc = ActiveDocument()) {
            doc->MotionPicking = 1;
            doc->MotionLinearPicking = doc->MotionRotaryPicking = doc->MotionTrackPicking = 0;
        }
        SetPickTransparency(1);
    }
    RefreshSlider();
    if (m_view) m_view->ShowRows();
}

void CMotionModeless::LoadEngine(C3dObjectEngin* engine) {
    C3dWorld* world = ActiveWorld();
    if (!world || !engine) return;
    if (EngineModified) {
        // A commit writes the label of the engine just saved into this row. The text of the engine
        // the user has chosen is kept here and put back afterwards.
        const CString shown = Rows[RowEngine].value;
        AskSaveEngine(false, true);
        Rows[RowEngine].value = shown;
    }
    EngineModified = 0;
    if (world->m_AssemChild) SetObjectAlpha(world->m_AssemChild, 0.3);
    TakeEngineBackup(engine);
    ObjectLoaded = 1;
    EnableEngineButtons(1);
    // Here the engine is given and the object has to be looked up, the reverse of LoadObject. If
    // none is found, EditedObject becomes null and the rows keep their content, as loading them
    // needs an object.
    EditedObject = world->GetObjectFromEngine(engine);
    if (EditedObject) {
        LoadEngineRows();
        world->m_AssemChild = EditedObject;
        SelectObjectRow(EditedObject);
    }
    ShowValueBox();
    const int type = engine->GetEngineType();
    // Types 3 and 4 have no page of their own, so the shown page and the axis type row stay as
    // they are.
    if (type != 3 && type != 4) {
        const int page = type == 2 ? 1 : type == 5 ? 2 : 0;
        Rows[RowAxisType].selected = page;
        Rows[RowAxisType].value = TabNames.empty() ? CString() : TabNames[page];
        TabHost->CurrentPage = page;
        TabHost->SelectEnginePage(ObjectLoaded, 1);
    }
    world->m_AssemChild = EditedObject;
    RefreshSlider();
    if (m_view) m_view->ShowRows();
}

// Gives EditedObject a linear engine when it has none; an existing engine is kept and only the
// names in Mirror are emptied.
void CMotionModeless::CreateDefaultEngine() {
    C3dWorld* world = ActiveWorld();
    if (!EditedObject) return;
    Mirror.EngineName.Empty();
    Mirror.RegisterName.Empty();
    if (!EditedObject->Engine) {
        // The defaults first, so that the new engine and the rows agree.
        Mirror.Maximum = 100;
        Mirror.Minimum = -100;
        Mirror.MinimumStep = 0;
        Mirror.Reverse = 0;
        Mirror.Channel = "1";
        Mirror.Acceleration = Mirror.Deceleration = 0;
        Mirror.UseAcceleration = Mirror.UseDeceleration = 0;
        Mirror.ToolChange = 0;
        Mirror.MoveOnToolChange = 0;
        Mirror.LimitMinimum = Mirror.LimitMaximum = 0;
        // A new axis starts at 0, not where the slider of the engine before stood.
        CurrentValue = 0;
        auto* engine = new C3dObjectEnginLinear;
        engine->m_Name.Empty();
        engine->m_RegName.Empty();
        engine->m_Channel = Mirror.Channel;
        engine->m_Maximum = Mirror.Maximum;
        engine->m_Minimum = Mirror.Minimum;
        engine->m_MinimumStep = 0;
        engine->m_LimitMinimum = engine->m_LimitMaximum = 0;
        engine->m_RapidMove = Mirror.MaxSpeed;
        // The starting direction is the unit vector along X, given both as numbers and as the
        // expression texts, which have to agree.
        auto* direction = new CAttachFaceEdit(1, 0, 0);
        direction->m_EditExpr[0] = "1.0";
        direction->m_EditExpr[1] = "0.0";
        direction->m_EditExpr[2] = "0.0";
        engine->m_DirectionFace = direction;
        // From here the object holds the engine, but the world's engine list does not.
        // CommitEngine is what adds it, and until then SelectEngineRow reports it as not listed
        // with -1.
        EditedObject->Engine = engine;
        if (world) SolveParametricModel();
        EnableButton(kNewButton, 0);
    }
    EnableEngineButtons(1);
    ShowValueBox();
    RefreshSlider();
}

// Takes ownership of the replacement and destroys the old engine. EditedObject must not be null.
// Pointers to the old engine are dead afterwards, so callers read what they need from it first, as
// ChangeEngineType does with the index. The list entry is exchanged before the delete because it
// is found by the old pointer.
void CMotionModeless::ReplaceEngine(C3dObjectEngin* replacement) {
    C3dWorld* world = ActiveWorld();
    C3dObjectEngin* old = EditedObject->Engine;
    EditedObject->Engine = replacement;
    // A listed engine keeps its place in the list with the new engine in it; no axis is left without
    // its object, and the old engine object is not leaked.
    if (world && old)
        if (POSITION pos = world->m_EngineList.CObList::Find(old))
            world->m_EngineList.SetAt(pos, replacement);
    delete old;
}

// Here kind is the choice in the axis type row plus one: 1 linear, 2 rotary, 3 track. It is not
// the engine's own type number, which is 5 for a track.
void CMotionModeless::ChangeEngineType(int kind) {
    C3dWorld* world = ActiveWorld();
    if (!EditedObject || !EditedObject->Engine) return;
    C3dObjectEngin* old = EditedObject->Engine;
    const unsigned index = old->m_Index;
    CAttachFace* direction = nullptr;
    // The direction moves to the new engine: the old engine loses it.
    if (auto* linear = dynamic_cast<C3dObjectEnginLinear*>(old)) {
        direction = linear->m_DirectionFace;
        linear->m_DirectionFace = nullptr;
    } else if (auto* rotary = dynamic_cast<C3dObjectEnginRotary*>(old)) {
        direction = rotary->m_DirectionFace;
        rotary->m_DirectionFace = nullptr;
    }
    C3dObjectEngin* replacement = nullptr;
    if (kind == 1) {
        auto* engine = new C3dObjectEnginLinear;
        old->Copy(engine);
        if (old->GetEngineType() == 2) {
            engine->m_DirectionFace = direction;
            direction = nullptr;
        }
        // Copy may have brought the old engine's range along, such as -360 to 360 from a rotary
        // axis, so the linear defaults are written after it.
        engine->m_Maximum = 100;
        engine->m_Minimum = -100;
        engine->m_LimitMaximum = engine->m_LimitMinimum = 0;
        replacement = engine;
    } else if (kind == 2) {
        auto* engine = new C3dObjectEnginRotary;
        old->Copy(engine);
        if (old->GetEngineType() == 1) {
            engine->m_DirectionFace = direction;
            direction = nullptr;
        }
        engine->m_CenterPoint = new CAttachPointEdit(0, 0, 0);
        engine->m_Maximum = 360;
        engine->m_Minimum = -360;
        // A rotary axis has both limits switched on, and EnableEngineRows locks the two limit rows
        // for this type, so the user cannot turn them off there.
        engine->m_LimitMaximum = engine->m_LimitMinimum = 1;
        replacement = engine;
    } else if (kind == 3) {
        auto* engine = new C3dObjectPointVecTrack;
        engine->m_pTrack = ZelAPI_TrackNewCurve(world ? world->m_GlVar : nullptr, 0, nullptr,
                                                engine->m_Wheel1, engine->m_Wheel2);
        engine->m_Maximum = 100;
        engine->m_Minimum = -100;
        engine->m_LimitMaximum = engine->m_LimitMinimum = 0;
        replacement = engine;
    } else {
        // Unknown kind: the direction goes back.
        if (auto* linear = dynamic_cast<C3dObjectEnginLinear*>(old)) linear->m_DirectionFace = direction;
        if (auto* rotary = dynamic_cast<C3dObjectEnginRotary*>(old)) rotary->m_DirectionFace = direction;
        return;
    }
    // Null when a new engine has taken the direction, and the delete then does nothing. When a
    // linear or rotary axis becomes a track, nobody took it and it is freed here.
    delete direction;
    replacement->m_Index = index;
    ReplaceEngine(replacement);
    LoadEngineRows();
}

// ---- copy for cancel -----------------------------------------------------------------------------

void CMotionModeless::TakeEngineBackup(C3dObjectEngin* engine) {
    // For an engine class that cannot be copied the backup becomes null, and a reset then has no
    // engine state to restore.
    delete EngineBackup;
    EngineBackup = CopyEngineOfClass(engine);
}

void CMotionModeless::RestoreEngineBackup() {
    C3dWorld* world = ActiveWorld();
    // Without a backup or a live engine there is nothing to restore, and copying an engine onto
    // itself is ruled out as well.
    if (!world || !EngineBackup || !EditedObject || !EditedObject->Engine ||
        EngineBackup == EditedObject->Engine)
        return;
    C3dObjectEngin* engine = EditedObject->Engine;
    if (engine->GetEngineType() == EngineBackup->GetEngineType()) {
        // The backup of a track engine carries a null curve, see CopyEngineOfClass. The live
        // engine's curve pointer is therefore set aside and put back after the copy. Copying into
        // the existing engine also keeps the pointers held by the object and the list valid.
        void* track = engine->m_pTrack;
        if (auto* b = dynamic_cast<C3dObjectEnginLinear*>(EngineBackup))
            b->Copy(static_cast<C3dObjectEnginLinear*>(engine));
        else if (auto* r = dynamic_cast<C3dObjectEnginRotary*>(EngineBackup))
            r->Copy(static_cast<C3dObjectEnginRotary*>(engine));
        else if (auto* t = dynamic_cast<C3dObjectPointVecTrack*>(EngineBackup))
            t->Copy(static_cast<C3dObjectPointVecTrack*>(engine));
        engine->m_pTrack = track;
    } else {
        // The class was changed since the backup, so the engine object itself has to be exchanged.
        // A copy is handed over, as ReplaceEngine gives it to the object, and the backup stays
        // with the dialog for a further reset.
        ReplaceEngine(CopyEngineOfClass(EngineBackup));
    }
    world->RemoveNoObjectEngin();
}

// ---- commit --------------------------------------------------------------------------------------

int CMotionModeless::NextEngineIndex(C3dObjectEngin* engine) {
    // Finds the largest index among the other engines with the same name and channel that still
    // have an object, and returns one more. If such engines have 1 and 3 the result is 4, so gaps
    // are not filled; with no match it is 1.
    C3dWorld* world = ActiveWorld();
    unsigned largest = 0;
    if (world)
        for (POSITION pos = world->m_EngineList.GetHeadPosition(); pos;) {
            auto* listed = static_cast<C3dObjectEngin*>(world->m_EngineList.GetNext(pos));
            if (listed == engine || !world->GetObjectFromEngine(listed)) continue;
            if (listed->m_Name == engine->m_Name.GetString() &&
                listed->m_Channel == engine->m_Channel.GetString() && listed->m_Index > largest)
                largest = listed->m_Index;
        }
    return static_cast<int>(largest) + 1;
}

bool CMotionModeless::CommitEngine() {
    if (!EditedObject || !EditedObject->Engine) return false;
    C3dObjectEngin* engine = EditedObject->Engine;
    if (engine->GetEngineType() == 5) TabHost->Page(2).RebuildTrackCurve();
    // The rows go into the engine before the name is tested, because the test reads the engine's
    // name. A refused commit therefore leaves the row values in the engine, while the list, the
    // backup and EngineModified stay untouched.
    StoreRows();
    if (engine->m_Name.IsEmpty()) {
        AfxMessageBox(kNoEngineName, MB_OK);
        return false;
    }
    RefreshSlider();
    if (C3dWorld* world = ActiveWorld()) {
        // Only the engine itself leaves its place in the list; another object's axis with the same
        // name, channel and index stays listed.
        world->m_EngineList.Remove(engine);
        engine->m_Index = static_cast<unsigned>(NextEngineIndex(engine));
        world->m_EngineList.Append(engine);
        world->m_EngineList.SetIndex();
        FillEngineOptions();
        Rows[RowEngine].value = EngineLabel(engine);
        SelectEngineRow(engine);
        if (m_view) m_view->RebuildTree(EditedObject);
        if (CModelDocument* doc = ActiveDocument()) doc->RebuildTree();
        // The backup is the engine as committed, of its class and with its attachments, so that
        // Reset after a committed type change does not bring back the class it had before.
        if (C3dObjectEngin* copy = CopyEngineOfClass(engine)) {
            delete EngineBackup;
            EngineBackup = copy;
        } else {
            // Reached for an engine class that CopyEngineOfClass does not know. If no backup
            // exists, the shown page decides which class is made to receive the values.
            if (!EngineBackup) {
                const int page = TabHost->CurrentPage;
                EngineBackup = page == 1   ? static_cast<C3dObjectEngin*>(new C3dObjectEnginRotary)
                               : page == 2 ? static_cast<C3dObjectEngin*>(new C3dObjectPointVecTrack)
                                           : static_cast<C3dObjectEngin*>(new C3dObjectEnginLinear);
            }
            engine->Copy(EngineBackup);
            // The curve stays with the live engine, so the backup must not point to it too.
            EngineBackup->m_pTrack = nullptr;
        }
        EditedObject->ClearSelectedHighLighted();
        world->ClearCalcHighLight();
        world->ClearHighLightLine();
    }
    EnableButton(kNewButton, 1);
    EnableButton(kResetButton, 1);
    EnableButton(kDeleteButton, 1);
    EnableButton(kResetEnginesButton, 1);
    // Compute goes off since the changes are now stored; SetEngineModified turns it on again with
    // the next edit.
    EnableButton(kComputeButton, 0);
    EngineModified = 0;
    if (m_view) m_view->ShowRows();
    return true;
}

// Returns 1 only if the engine was really committed. With ask false the question is left out and
// the commit runs at once; closing merely selects the text of the question.
int CMotionModeless::AskSaveEngine(bool closing, bool ask) {
    if (ask && AfxMessageBox(closing ? kAskSaveOnClose : kAskSaveOnMove, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
    // A commit stopped by a missing name is no Yes.
    return CommitEngine() ? 1 : 0;
}

// ---- moving --------------------------------------------------------------------------------------

double CMotionModeless::SliderValue(int position) const {
    // Relies on the SliderStep last set by RefreshSlider. With limits of -100 and 100 the step is
    // 2, and position 75 gives 75 * 2 - 100 = 50.
    return position * SliderStep + Mirror.Minimum;
}

int CMotionModeless::SliderPosition(double value) const {
    const double range = Mirror.Maximum - Mirror.Minimum;
    // Written as a negated comparison so that a NaN range is caught along with equal limits; both
    // give position 0 instead of a division that has no usable result.
    if (!(std::fabs(range) > 0)) return 0;
    const double position = 100.0 * (value - Mirror.Minimum) / range;
    if (!std::isfinite(position)) return 0;
    // Held within a billion either way, because converting a double that does not fit into an int
    // is undefined. The cast drops the fraction: with limits of -100 and 100 the value 51 gives
    // 75.5 and so position 75, while CurrentValue remains 51.
    return static_cast<int>(std::max(-1e9, std::min(1e9, position)));
}

void CMotionModeless::ApplyEngineValue(double value) {
    C3dWorld* world = ActiveWorld();
    if (!world || !EditedObject || !EditedObject->Engine) return;
    C3dObjectEngin* engine = EditedObject->Engine;
    engine->m_Home = value;
    // A solve is expensive to repeat on each move, so it runs only when the slave solver reports a
    // nonzero result or an earlier edit left SolvePending set.
    if (world->m_EngineList.SlaveSolver(world) != 0) SolvePending = 1;
    if (SolvePending) {
        SolveParametricModel();
        engine->CalcMove(world);
        SolvePending = 0;
    }
    // The angles are taken before and after the matrix update, and the offsets are adjusted only
    // if a rotation of more than 1e-8 in one of them took place. A purely linear move skips that
    // step. One call covers the three angles, hence the break.
    double before[3], after[3];
    ObjectAngles(EditedObject, before);
    EditedObject->UpdateSingleEngineMat(engine->GetEngineType() == 2 ? 2 : 1, world);
    ObjectAngles(EditedObject, after);
    for (int i = 0; i < 3; ++i)
        if (std::fabs(after[i] - before[i]) > 1e-8) {
            EditedObject->UpDateAssemOffSet(before, after, world);
            break;
        }
    if (CModelDocument* doc = ActiveDocument()) doc->RedrawViews();
}

void CMotionModeless::RefreshSlider() {
    // The step follows the limits in Mirror, so this has to be called after either limit changes.
    // Without an edited engine the apply call returns early and only the slider is updated.
    // CurrentValue is not clamped here.
    SliderStep = (Mirror.Maximum - Mirror.Minimum) / 100;
    ApplyEngineValue(CurrentValue);
    SliderPos = SliderPosition(CurrentValue);
    if (m_view) m_view->SetSliderPosition(SliderPos);
}

// The position turns into a value through the current step. Moving the slider changes the engine's
// position but does not mark the engine as modified.
void CMotionModeless::OnSliderMoved(int position) {
    if (!EditedObject || !EditedObject->Engine) return;
    if (EditedObject->Engine->GetEngineType() == 5) TabHost->Page(2).RebuildTrackCurve();
    const double value = SliderValue(position);
    SliderPos = position;
    ApplyEngineValue(value);
    CurrentValue = value;
    ShowValueBox();
}

void CMotionModeless::OnValueKillFocus() {
    // The value box counts only while the engine is marked as modified; otherwise the typed text
    // is ignored.
    if (!ValueEditEnabled) return;
    if (m_view) m_view->ReadValue(CurrentValue);
    // The rows are stored before the clamp so that limits typed just now are used. With a maximum
    // of 100, a typed 250 becomes 100, whether or not the limit check boxes are set.
    StoreRows();
    if (CurrentValue > Mirror.Maximum)
        CurrentValue = Mirror.Maximum;
    else if (CurrentValue < Mirror.Minimum)
        CurrentValue = Mirror.Minimum;
    ApplyEngineValue(CurrentValue);
    RefreshSlider();
    ShowValueBox();
}

// ---- modified state and names --------------------------------------------------------------------

void CMotionModeless::SetEngineModified(bool modified) {
    // More than a flag: use this rather than setting EngineModified alone when the buttons, the
    // value box and the pending solve should follow. Passing false leaves SolvePending as it is,
    // so a solve already due still happens.
    ValueEditEnabled = modified;
    if (modified) SolvePending = 1;
    EnableButton(kComputeButton, modified);
    EnableButton(kResetButton, modified);
    EnableButton(kDeleteButton, 1);
    EngineModified = modified;
}

// An empty text means leave that name alone. A given name goes to Mirror, the engine and the row
// together, since StoreRows would otherwise overwrite it with the row's old text.
void CMotionModeless::SetEngineNames(const CString& name, const CString& registerName) {
    if (!EditedObject || !EditedObject->Engine) return;
    if (!name.IsEmpty()) {
        Mirror.EngineName = name;
        EditedObject->Engine->m_Name = name;
        Rows[RowEngineName].value = name;
        EngineModified = 1;
    }
    if (!registerName.IsEmpty()) {
        Mirror.RegisterName = registerName;
        EditedObject->Engine->m_RegName = registerName;
        Rows[RowRegisterName].value = registerName;
        EngineModified = 1;
    }
    if (m_view) m_view->ShowRows();
}

// ---- buttons -------------------------------------------------------------------------------------

void CMotionModeless::OnReset() {
    // The rows are reloaded after the restore because they still show the discarded edit. The page
    // is reset even when there is no backup.
    if (EngineBackup) {
        RestoreEngineBackup();
        LoadEngineRows();
    }
    TabHost->Current().ResetPage();
}

void CMotionModeless::OnDeleteEngine() {
    C3dWorld* world = ActiveWorld();
    if (!world || !EditedObject) return;
    C3dObjectEngin* engine = EditedObject->Engine;
    if (SelectedEngineOption < 0 ||
        SelectedEngineOption >= static_cast<int>(Rows[RowEngine].options.size())) {
        // Not listed: the engine is the object's alone.
        if (engine && !IsListed(world, engine)) delete engine;
        EditedObject->Engine = nullptr;
    } else {
        // The selected option and the object's engine must be the same, otherwise nothing is
        // deleted: the choice may name another object's axis.
        if (Rows[RowEngine].options[SelectedEngineOption].data != engine) return;
        world->m_EngineList.Delete(engine);
        EditedObject->Engine = nullptr;
        FillEngineOptions();
    }
    SelectedEngineOption = -1;
    BuildPropertyList();
    // Dropped so that a later reset cannot bring the deleted engine's values back.
    delete EngineBackup;
    EngineBackup = nullptr;
    if (m_view) m_view->RebuildTree(EditedObject);
    SetEngineModified(false);
    TabHost->Current().OnTabSelected();
}

void CMotionModeless::OnResetEngines() {
    CurrentValue = 0;
    // Goes over the objects offered in the object row. The first option, "Pick", has null data and
    // is passed over, as are objects without an engine.
    for (const RowOption& option : Rows[RowObject].options) {
        auto* object = static_cast<C3dObject*>(option.data);
        if (object && object->Engine) {
            object->Engine->m_Home = 0;
            object->UpdateRotEngMatWorld();
        }
    }
    const int selected = Rows[RowObject].selected;
    if (selected >= 0 && selected < static_cast<int>(Rows[RowObject].options.size()))
        if (auto* object = static_cast<C3dObject*>(Rows[RowObject].options[selected].data))
            object->UpdateRotEngMatWorld();
    ShowValueBox();
    // After the homes are zero, the edited axis is put through the full move so that slaves,
    // offsets and the views follow.
    ApplyEngineValue(0);
    RefreshSlider();
}

// ---- closing -------------------------------------------------------------------------------------

bool CMotionModeless::OnClose() {
    C3dWorld* world = ActiveWorld();
    if (world && EditedObject && EngineModified) {
        if (AfxMessageBox(kAskSaveOnClose, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            // A commit refused for a missing name keeps the dialog open by returning false, before
            // any mode or transparency has been reset. Answering No puts the backup back into the
            // engine instead.
            if (!CommitEngine()) return false;
        } else {
            RestoreEngineBackup();
        }
    }
    // Gives the objects their remembered alphas back and clears the highlights. The pick flags of
    // the document and the world follow, and the window is destroyed last.
    SetPickTransparency(0);
    if (CModelDocument* doc = ActiveDocument()) {
        doc->AssemblyPicking = doc->MotionPicking = doc->MeasurePicking = doc->TurretPicking = 0;
        doc->ChainPicking = doc->ExtrudeProfilePicking = doc->LatheProfilePicking = 0;
        doc->MotionLinearPicking = doc->MotionRotaryPicking = doc->MotionTrackPicking = 0;
    }
    if (world) {
        world->m_AssemblyPick = world->MeasurePickMode = world->MotionPickMode = 0;
        world->TurretPickMode = world->ChainPickMode = world->AxisAttachPick = world->m_AttachPartTool = 0;
        world->m_PickToolOpen = 0;
        world->ClearCalcHighLight();
        world->ClearHighLightLine();
        world->m_HomePostinArray.Solver(world);
    }
    if (m_view) m_view->DestroyWindow();
    return true;
}

// ---- property rows -------------------------------------------------------------------------------

void CMotionModeless::SetRowValue(int row, const CString& value) {
    Rows[row].value = value;
}
void CMotionModeless::SetRowNumber(int row, double value) {
    Rows[row].value = NumberText(value);
}
// Check rows hold "1" or "0" as text; StoreRows takes any nonzero number as checked.
void CMotionModeless::SetRowCheck(int row, int value) {
    Rows[row].value = value ? "1" : "0";
}

void CMotionModeless::BuildPropertyList() {
    // The guard is set while a change handler runs. Rebuilding then would replace the rows,
    // options included, that the handler is still working with.
    if (m_propertyGuard) return;
    for (int i = 0; i < RowCount; ++i) {
        EngineRow row;
        row.label = kRows[i].label;
        row.id = kRows[i].id;
        row.kind = kRows[i].kind;
        row.description = kRows[i].description;
        row.group = kRows[i].group ? kRows[i].group : "";
        Rows[i] = row;
    }
    FillObjectOptions();
    Rows[RowObject].value = "Pick";
    Rows[RowObject].selected = 0;
    Rows[RowObject].enabled = true;
    FillEngineOptions();
    Rows[RowEngine].enabled = true;
    // Appending is enough because the loop above has just replaced the row and emptied its
    // options.
    for (const CString& name : TabNames)
        Rows[RowAxisType].options.push_back({name, nullptr});
    for (int i = RowEngineName; i < RowCount; ++i) {
        // Neutral start values: numbers show 0.00000 and check boxes 1. The slave rows are then
        // overwritten from Mirror, and the engine rows stay locked until an engine is loaded.
        if (Rows[i].kind == RowKind::Number) Rows[i].value = NumberText(0);
        if (Rows[i].kind == RowKind::Check) Rows[i].value = "1";
    }
    SetRowCheck(RowIsSlave, Mirror.IsSlave);
    SetRowCheck(RowUseMacro, Mirror.UseMacro);
    SetRowValue(RowExpression, Mirror.Expression);
    Rows[RowOrder].value.Format("%d", Mirror.Order);
    EnableEngineRows(0);
    if (m_view) m_view->ShowRows();
}

void CMotionModeless::FillObjectOptions() {
    auto& options = Rows[RowObject].options;
    options.clear();
    // Option 0 has no object behind it. Choosing it calls LoadObject with null, and
    // SelectObjectRow falls back to it for an object that is not offered, such as a flat cube.
    options.push_back({"Pick", nullptr});
    for (C3dObject* object : MotionObjects)
        if (!IsFlatCube(object)) options.push_back({object->Name, object});
}

void CMotionModeless::FillEngineOptions() {
    auto& options = Rows[RowEngine].options;
    options.clear();
    C3dWorld* world = ActiveWorld();
    if (!world) return;
    for (POSITION pos = world->m_EngineList.GetHeadPosition(); pos;) {
        auto* engine = static_cast<C3dObjectEngin*>(world->m_EngineList.GetNext(pos));
        // Engines without an object are left out, so a position in these options is not a position
        // in the engine list. Use the data pointer to get from one to the other.
        if (world->GetObjectFromEngine(engine)) options.push_back({EngineLabel(engine), engine});
    }
}

void CMotionModeless::SelectObjectRow(C3dObject* object) {
    if (!object) return;
    SelectedObjectOption = 0;
    const auto& options = Rows[RowObject].options;
    for (size_t i = 0; i < options.size(); ++i)
        if (options[i].data == object) {
            SelectedObjectOption = static_cast<int>(i);
            break;
        }
    Rows[RowObject].selected = SelectedObjectOption;
    Rows[RowObject].value = options.empty() ? CString("Pick") : options[SelectedObjectOption].text;
}

void CMotionModeless::SelectEngineRow(C3dObjectEngin* engine) {
    if (!engine) return;
    SelectedEngineOption = 0;
    ShowValueBox();
    FillEngineOptions();
    const auto& options = Rows[RowEngine].options;
    for (size_t i = 0; i < options.size(); ++i)
        if (options[i].data == engine) {
            SelectedEngineOption = static_cast<int>(i);
            Rows[RowEngine].selected = SelectedEngineOption;
            Rows[RowEngine].value = options[i].text;
            return;
        }
    // Not listed yet.
    SelectedEngineOption = -1;
    Rows[RowEngine].selected = -1;
    Rows[RowEngine].value.Empty();
}

void CMotionModeless::ShowMirrorInRows() {
    SetRowValue(RowEngineName, Mirror.EngineName);
    SetRowValue(RowRegisterName, Mirror.RegisterName);
    SetRowValue(RowChannel, Mirror.Channel);
    SetRowCheck(RowReverse, Mirror.Reverse);
    SetRowCheck(RowCut, Mirror.Cut);
    SetRowNumber(RowMinimum, Mirror.Minimum);
    SetRowNumber(RowMaximum, Mirror.Maximum);
    SetRowNumber(RowAcceleration, Mirror.Acceleration);
    SetRowNumber(RowDeceleration, Mirror.Deceleration);
    SetRowNumber(RowMaxSpeed, Mirror.MaxSpeed);
    SetRowNumber(RowMinimumStep, Mirror.MinimumStep);
    SetRowNumber(RowToolChange, Mirror.ToolChange);
    SetRowCheck(RowLimitMinimum, Mirror.LimitMinimum);
    SetRowCheck(RowLimitMaximum, Mirror.LimitMaximum);
    SetRowCheck(RowUseAcceleration, Mirror.UseAcceleration);
    SetRowCheck(RowUseDeceleration, Mirror.UseDeceleration);
    SetRowCheck(RowMoveOnToolChange, Mirror.MoveOnToolChange);
    SetRowCheck(RowIsSlave, Mirror.IsSlave);
    SetRowCheck(RowUseMacro, Mirror.UseMacro);
    SetRowValue(RowExpression, Mirror.Expression);
    Rows[RowOrder].value.Format("%d", Mirror.Order);
}

// Rows to Mirror to engine. Mirror is filled even when there is no engine to receive it. The
// position, m_Home, is not part of this; ApplyEngineValue writes it.
void CMotionModeless::StoreRows() {
    auto check = [this](int row) { return RowInt(Rows[row]) != 0 ? 1 : 0; };
    Mirror.EngineName = Rows[RowEngineName].value;
    Mirror.RegisterName = Rows[RowRegisterName].value;
    Mirror.Channel = Rows[RowChannel].value;
    Mirror.Reverse = check(RowReverse);
    Mirror.Cut = check(RowCut);
    Mirror.Minimum = RowDouble(Rows[RowMinimum]);
    Mirror.Maximum = RowDouble(Rows[RowMaximum]);
    Mirror.Acceleration = RowDouble(Rows[RowAcceleration]);
    Mirror.Deceleration = RowDouble(Rows[RowDeceleration]);
    Mirror.MaxSpeed = RowDouble(Rows[RowMaxSpeed]);
    Mirror.MinimumStep = RowDouble(Rows[RowMinimumStep]);
    Mirror.ToolChange = RowDouble(Rows[RowToolChange]);
    Mirror.LimitMinimum = check(RowLimitMinimum);
    Mirror.LimitMaximum = check(RowLimitMaximum);
    Mirror.UseAcceleration = check(RowUseAcceleration);
    Mirror.UseDeceleration = check(RowUseDeceleration);
    Mirror.MoveOnToolChange = check(RowMoveOnToolChange);
    Mirror.IsSlave = check(RowIsSlave);
    Mirror.UseMacro = check(RowUseMacro);
    Mirror.Expression = Rows[RowExpression].value;
    Mirror.Order = RowInt(Rows[RowOrder]);
    if (!EditedObject || !EditedObject->Engine) return;
    C3dObjectEngin* e = EditedObject->Engine;
    e->m_Name = Mirror.EngineName;
    e->m_RegName = Mirror.RegisterName;
    e->m_Channel = Mirror.Channel;
    e->m_Reverse = Mirror.Reverse;
    e->m_Cut = Mirror.Cut;
    e->m_Minimum = Mirror.Minimum;
    e->m_Maximum = Mirror.Maximum;
    e->m_Acceleration = Mirror.Acceleration;
    e->m_Deceleration = Mirror.Deceleration;
    e->m_RapidMove = Mirror.MaxSpeed;
    e->m_MinimumStep = Mirror.MinimumStep;
    e->m_ToolChange = Mirror.ToolChange;
    e->m_LimitMinimum = Mirror.LimitMinimum;
    e->m_LimitMaximum = Mirror.LimitMaximum;
    e->m_UseAcce = Mirror.UseAcceleration;
    e->m_UseDec = Mirror.UseDeceleration;
    e->m_MoveForTool = Mirror.MoveOnToolChange;
    e->m_Slave = Mirror.IsSlave;
    e->m_SlaveMacro = Mirror.UseMacro;
    e->m_SlaveExpr = Mirror.Expression;
    e->m_SlaveOrder = Mirror.Order;
}

// The counterpart of StoreRows. A new engine field has to be added here, in ShowMirrorInRows and
// in StoreRows; if it is missing from the first two, the next store overwrites the engine's value
// with stale text.
void CMotionModeless::LoadEngineRows() {
    if (!EditedObject || !EditedObject->Engine) return;
    const C3dObjectEngin* e = EditedObject->Engine;
    Mirror.EngineName = e->m_Name;
    Mirror.RegisterName = e->m_RegName;
    Mirror.Channel = e->m_Channel;
    Mirror.Reverse = e->m_Reverse;
    Mirror.Cut = e->m_Cut;
    Mirror.Minimum = e->m_Minimum;
    Mirror.Maximum = e->m_Maximum;
    Mirror.Acceleration = e->m_Acceleration;
    Mirror.Deceleration = e->m_Deceleration;
    Mirror.MaxSpeed = e->m_RapidMove;
    Mirror.MinimumStep = e->m_MinimumStep;
    Mirror.ToolChange = e->m_ToolChange;
    Mirror.LimitMinimum = e->m_LimitMinimum;
    Mirror.LimitMaximum = e->m_LimitMaximum;
    Mirror.UseAcceleration = e->m_UseAcce;
    Mirror.UseDeceleration = e->m_UseDec;
    Mirror.MoveOnToolChange = e->m_MoveForTool;
    Mirror.IsSlave = e->m_Slave;
    Mirror.UseMacro = e->m_SlaveMacro;
    Mirror.Expression = e->m_SlaveExpr;
    Mirror.Order = e->m_SlaveOrder;
    CurrentValue = e->m_Home;
    const int type = e->GetEngineType();
    Rows[RowAxisType].selected = type == 1 ? 0 : type == 2 ? 1 : 2;
    if (!TabNames.empty()) Rows[RowAxisType].value = TabNames[Rows[RowAxisType].selected];
    ShowMirrorInRows();
    // Comes after Mirror is loaded, because the macro, expression and order rows are enabled
    // according to Mirror.IsSlave.
    EnableEngineRows(1);
}

void CMotionModeless::EnableEngineRows(int on) {
    // Starts at the axis type, so the object and engine choices stay usable while the rest is
    // locked. The exceptions follow the general setting and override it: limit rows are locked for
    // a rotary axis, slave details for an axis that is no slave.
    for (int i = RowAxisType; i < RowCount; ++i)
        Rows[i].enabled = on != 0;
    if (EditedObject && EditedObject->Engine) {
        const bool limits = EditedObject->Engine->GetEngineType() != 2;
        Rows[RowLimitMinimum].enabled = Rows[RowLimitMaximum].enabled = limits;
    }
    if (!Mirror.IsSlave)
        Rows[RowUseMacro].enabled = Rows[RowExpression].enabled = Rows[RowOrder].enabled = false;
}

void CMotionModeless::ResetEngineRows() {
    TabHost->CurrentPage = 0;
    TabHost->SelectEnginePage(ObjectLoaded, 1);
    Rows[RowAxisType].selected = 0;
    Rows[RowAxisType].value = TabNames.empty() ? CString("Linear") : TabNames[0];
    // Affects Mirror and the rows, not the engine. Storing the rows right after this would write
    // the defaults into the edited engine, which is why LoadObject loads the rows again for a new
    // engine.
    Mirror = EngineMirror{};
    Rows[RowEngine].value.Empty();
    ShowMirrorInRows();
}

void CMotionModeless::ShowPageForType(int kind) {
    // Accepts both numberings for a track: kind 3 from the axis type choice and type 5 from an
    // engine lead to page 2.
    int page = kind == 2 ? 1 : (kind >= 3 && kind <= 5) ? 2 : 0;
    TabHost->CurrentPage = page;
    TabHost->SelectEnginePage(ObjectLoaded, 1);
    Rows[RowAxisType].selected = page;
    if (!TabNames.empty()) Rows[RowAxisType].value = TabNames[page];
}

bool CMotionModeless::OnOptionChosen(int row, int option) {
    // Takes the three list rows only; OnPropertyChanged handles the rows after them, so each row
    // has one handler.
    if (row < RowObject || row > RowAxisType) return false;
    const auto& options = Rows[row].options;
    if (option < 0 || option >= static_cast<int>(options.size())) return false;
    m_propertyGuard = true;
    Rows[row].selected = option;
    Rows[row].value = options[option].text;
    if (row == RowObject) {
        SelectedObjectOption = option;
        LoadObject(static_cast<C3dObject*>(options[option].data));
        EngineModified = 0;
    } else if (row == RowEngine) {
        SelectedEngineOption = option;
        LoadEngine(static_cast<C3dObjectEngin*>(options[option].data));
        EngineModified = 0;
    } else {
        // Choices count from 0 and kinds from 1: choosing "Rotary", option 1, asks for kind 2.
        // Unlike the two loads above, this is an edit and leaves the engine marked as modified.
        ChangeEngineType(option + 1);
        ShowPageForType(option + 1);
        SetEngineModified(true);
        EngineModified = 1;
    }
    m_propertyGuard = false;
    if (m_view) m_view->ShowRows();
    return true;
}

bool CMotionModeless::OnPropertyChanged(int row, const CString& value) {
    if (row <= RowAxisType || row >= RowCount) return false;
    if (row == RowOrder) {
        int order = 0;
        // Text that is no integer is refused like a number out of range: "abc", "0" and "1000"
        // show the message and leave the row as it was, "1" and "999" pass.
        if (!fw::ParseInt(value, order) || order < 1 || order > 999) {
            AfxMessageBox(kOrderRange, MB_OK);
            return false;
        }
    }
    m_propertyGuard = true;
    Rows[row].value = value;
    C3dObjectEngin* engine = EditedObject ? EditedObject->Engine : nullptr;
    // These rows take effect at once since the slider, the enabled rows or the solve order depend
    // on them. The others wait as row text until StoreRows carries them to the engine.
    switch (row) {
    case RowReverse:
        Mirror.Reverse = RowInt(Rows[row]) != 0;
        if (engine) engine->m_Reverse = Mirror.Reverse;
        RefreshSlider();
        break;
    case RowMinimum:
        Mirror.Minimum = RowDouble(Rows[row]);
        if (engine) engine->m_Minimum = Mirror.Minimum;
        // A new limit changes the slider's scale. Raising the minimum from -100 to 0 with a
        // maximum of 100 changes the step from 2 to 1, and the value 50 moves from position 75 to
        // 50.
        RefreshSlider();
        break;
    case RowMaximum:
        Mirror.Maximum = RowDouble(Rows[row]);
        if (engine) engine->m_Maximum = Mirror.Maximum;
        RefreshSlider();
        break;
    case RowIsSlave:
        Mirror.IsSlave = RowInt(Rows[row]) != 0;
        if (engine) engine->m_Slave = Mirror.IsSlave;
        EnableEngineRows(1);
        break;
    case RowOrder:
        Mirror.Order = RowInt(Rows[row]);
        if (engine) engine->m_SlaveOrder = Mirror.Order;
        break;
    default:
        break;
    }
    SetEngineModified(true);
    EngineModified = 1;
    m_propertyGuard = false;
    if (m_view) m_view->ShowRows();
    return true;
}

} // namespace dravik
