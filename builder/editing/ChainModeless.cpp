/*
 * Builds a chain of linked objects around wheels from a sequence of picks, typed values and list
 * choices, and loads, tests or removes such chains. Step names the question being asked and
 * SubPick the pick within it: the pick handlers fill buffers, AdvancePickStep moves on and OnBack
 * undoes. OnCompute turns the gathered state into a C3dObjectChain, copies the links and hands the
 * chain to the world. ChainIsNew and CreatedObjects tell which chain and which objects the tool
 * may remove later.
 */
#include "editing/ChainModeless.h"
#include "editing/CopyTool.h"

#include "editing/ObjectNames.h"

#include "core/ActiveModel.h"
#include "core/ModelDocument.h"
#include "core/PickHelpers.h"
#include "core/Reparent.h"
#include "core/SolverBridge.h"

#include "fw/Reporter.h"
#include "vexel/3dObject.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dObjectPart.h"
#include "vexel/3dColor.h"
#include "vexel/3dObjectSplineExtrude.h"
#include "vexel/3dObjectSplineLathe.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dToolChain.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string>

namespace dravik {

CChainModeless* OpenChainTool = nullptr;

namespace {

// Indexed by Step, so the row order must match the step numbers in the switches below. Rows 0 to 2
// ask for the first wheel, 3 to 5 for a further wheel, 6 to 9 for the parent, its face, the first
// link and its connection point, 11 to 13 for the tool, 14 and 15 for extra links. Row 10 is the
// resting point between these and row 16 the finished chain; both have -1 because no input control
// belongs to them.
const ChainStep kStepTable[kChainSteps + 1] = {
    {"First Center Object:", "Select an object from which to choose the first center point", 2437,
     kChainFirstCenterList},
    {"First Center Point:", "", 2438, kChainFirstCenterMode},
    {"First Radius Point:", "", 2439, kChainFirstRadiusMode},
    {"Second Center Object:", "Select an object from which to choose the second center point", 2440,
     kChainCenterList},
    {"Second Center Point:", "", 2441, kChainCenterMode},
    {"Second Radius Point:", "", 2442, kChainRadiusMode},
    {"Parent Object:", "Select An Object", 2443, kChainParentList},
    {"Parent Face:", "", 2446, kChainParentFaceMode},
    {"Child Object:", "Select A Child Object For The Chain", 2444, kChainChildList},
    {"Child Chain Connection Point:", "", 2448, kChainConnectionMode},
    {"", "Select Assemble/Add or Delete Additional Child/Add Tool", -1, -1},
    {"", "Select Tool's Parent Object", 2449, kChainToolParentList},
    {"Tool Parent Point:", "", 2445, kChainToolPointMode},
    {"Tool Parent Face:", "", 2447, kChainToolFaceMode},
    {"", "Select An Additional Child To Add To The Chain.", 2450, kChainAddChildList},
    {"", "Select One Of The Additional Childs added to the chain in order to delete it.", 2451,
     kChainDeleteChildList},
    {"", "", -1, -1},
};

// Together with the next two tests this sorts the steps by the pick they wait for. Steps 10 and 16
// belong to none of the three.
bool IsObjectStep(int step) {
    return step == 0 || step == 3 || step == 6 || step == 8 || step == 11 || step == 14 || step == 15;
}
bool IsPointStep(int step) {
    return step == 1 || step == 2 || step == 4 || step == 5 || step == 9 || step == 12;
}
bool IsFaceStep(int step) { return step == 7 || step == 13; }

void ResetHighlights(C3dObject* object) {
    if (!object) return;
    // The reset needs the index of the lit face, so it has to run before the index is set to -1.
    if (object->HighlightedFace >= 0) object->ResetFaceHighlight(static_cast<unsigned>(object->HighlightedFace));
    object->HighlightedFace = -1;
    object->ResetPointHighlight();
}

void SetAlpha(C3dObject* object, double alpha) {
    if (!object) return;
    C3dColor colour;
    // The whole colour is copied first so that setting the alpha leaves the other components as
    // they were.
    colour.SetColor4fv(&object->Color);
    colour.m_fAlpha = static_cast<float>(alpha);
    object->SetColor4fv(&colour, 0);
}

// Multiplies v by the upper three rows of a 4 by 4 matrix stored row by row. With w set the fourth
// column is added, as a point needs; with 0 a direction is turned but not shifted.
void Apply(const double m[16], const double v[3], double out[3], int w) {
    for (int r = 0; r < 3; ++r)
        out[r] = m[r * 4] * v[0] + m[r * 4 + 1] * v[1] + m[r * 4 + 2] * v[2] + (w ? m[r * 4 + 3] : 0);
}

// Scales v to length 1. Below a length of 1e-13 the answer is false and v stays unchanged, so
// callers can refuse a zero direction instead of dividing by it.
bool Normalise(double v[3]) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length < 1e-13) return false;
    for (int i = 0; i < 3; ++i)
        v[i] /= length;
    return true;
}

void ResetPicks(ChainPick* picks, int count) {
    for (int i = 0; i < count; ++i)
        picks[i] = ChainPick{};
}

// Objects this tool made, by world and chain name: a loaded chain gives back only these.
struct CreatedRecord {
    C3dObject* object;
    CString name;
};
// The map lives as long as the program, while worlds come and go. The observer, added on first
// use, drops a released world's entries, so a later world at the same address does not inherit
// them. The flag is set before the observer is added, and the call inside the observer therefore
// just returns the map.
std::map<std::pair<C3dWorld*, std::string>, std::vector<CreatedRecord>>& CreatedRegistry() {
    static std::map<std::pair<C3dWorld*, std::string>, std::vector<CreatedRecord>> registry;
    static bool observing = false;
    if (!observing) {
        observing = true;
        AddWorldReleaseObserver([](C3dWorld* world) {
            auto& r = CreatedRegistry();
            for (auto it = r.begin(); it != r.end();)
                it = it->first.first == world ? r.erase(it) : std::next(it);
        });
    }
    return registry;
}

// A rebuilt chain replaces its earlier record. The name is kept beside the pointer so that an
// object renamed later can be told apart.
void RecordCreated(C3dWorld* world, const CString& chain, const std::vector<C3dObject*>& objects) {
    auto& entry = CreatedRegistry()[{world, std::string(chain.GetString())}];
    entry.clear();
    for (C3dObject* o : objects)
        entry.push_back({o, o->Name});
}

// An empty record counts too: a chain with one link and no tool made no objects, and loading it
// must not fall back to a search by name.
bool HasRecord(C3dWorld* world, const CString& chain) {
    return CreatedRegistry().count({world, std::string(chain.GetString())}) != 0;
}

} // namespace

// Gives back the recorded objects that are still in the world under their recorded name. A deleted
// object is dropped by the lookup, which runs before the pointer is used, and a renamed one is
// left to the user.
std::vector<C3dObject*> ChainCreatedObjects(C3dWorld* world, const CString& chainName) {
    std::vector<C3dObject*> out;
    auto& r = CreatedRegistry();
    auto it = r.find({world, std::string(chainName.GetString())});
    if (it == r.end() || !world) return out;
    for (const CreatedRecord& c : it->second)
        if (world->FindObject(c.object) && c.object->Name == c.name) out.push_back(c.object);
    return out;
}

// Out-of-range steps get the nearest row, so -1 yields row 0 and the reference is valid for any
// number.
const ChainStep& ChainStepAt(int step) {
    return kStepTable[std::clamp(step, 0, kChainSteps)];
}

// ---- life ----------------------------------------------------------------------------------------

CChainModeless::CChainModeless() {
    OpenChainTool = this;
}

CChainModeless::~CChainModeless() {
    // A tool opened later may have taken the pointer over, and it must then stay.
    if (OpenChainTool == this) OpenChainTool = nullptr;
}

// Asked again at each use instead of being kept, because the active model can change or close
// while the tool is open. Callers have to handle null.
C3dWorld* CChainModeless::World() const {
    C3dWorld* world = nullptr;
    GetActiveDocWorld(nullptr, &world);
    return world;
}

CModelDocument* CChainModeless::Document() const {
    CModelDocument* doc = nullptr;
    GetActiveDocWorld(&doc, nullptr);
    return doc;
}

void CChainModeless::Refresh() {
    if (m_view) m_view->UpdateControls();
}

void CChainModeless::Message(const char* text) {
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

void CChainModeless::ResetFaceLock() {
    if (C3dWorld* world = World()) {
        world->m_FaceLock = 0;
        world->m_LockedFaceTaken = 0;
        world->m_LockedFace = -1;
    }
}

void CChainModeless::Unrestricted() {
    if (C3dWorld* world = World()) world->SetOldSeletedObj(nullptr);
}

// Two wheels are the starting point, so Radii and ChainInWheel get two entries each; both must
// grow together with WheelCount afterwards. In the list indices 0 stands for the "Pick" row, while
// LoadChainIndex uses -1 for no chain.
void CChainModeless::StartValues() {
    WheelCount = 2;
    LinkCount = 2;
    ToolAxis = 2;
    LoadChainIndex = -1;
    FirstCenterObjectIndex = FirstCenterPointMode = FirstRadiusPointMode = 0;
    CenterObjectIndex = CenterPointMode = RadiusPointMode = 0;
    ParentObjectIndex = ParentFaceMode = ChildObjectIndex = ConnectionPointMode = 0;
    ToolParentObjectIndex = ToolPointMode = ToolFaceMode = 0;
    AddChildIndex = DeleteChildIndex = 0;
    Radii.assign(2, 0.0);
    ChainInWheel.assign(2, 0);
}

void CChainModeless::OnInitDialog() {
    CModelDocument* doc = Document();
    C3dWorld* world = World();
    // Saving comes first, while the objects still show their own alphas. The dimming repeated by
    // OnReset below runs without saving over them.
    SetSceneTransparency(0.3, 1);
    if (doc) {
        doc->ChainPicking = 1;
        // The picking flags of the other tools are cleared along with setting this one, so that a
        // single tool takes the picks.
        doc->AssemblyPicking = doc->MotionPicking = doc->MeasurePicking = doc->TurretPicking = doc->CopyPicking = 0;
        doc->ChainTool = this;
    }
    if (world) {
        world->ChainPickMode = 1;
        world->AssemblyPickMode = world->MeasurePickMode = world->MotionPickMode = world->TurretPickMode = 0;
        world->PickObjectsSingly = world->PartsAndToolsPickable = world->AssemblyResultOk = 0;
        world->m_PickToolOpen = 1;
    }
    ResetFaceLock();
    // Needed before OnReset: it ends in RemoveNamedChain, which leaves the model's chains alone as
    // long as this is true.
    ChainIsNew = true;
    FillObjectLists();
    FillChainList();
    StartValues();
    ChainName.Empty();
    CenterObjects.clear();
    CenterAttachments.clear();
    ChainedObjects.clear();
    CreatedObjects.clear();
    ParentObject = ChildObject = ToolParentObject = nullptr;
    ResetPickBuffers();
    CounterClockwise = ToolReverse = AddTool = 0;
    ChainBuilt = false;
    // While the tool is open deleting asks nothing and an added object opens no sheet.
    if (doc) doc->ToolEditAllowed = doc->ObjectEditAllowed = 0;
    OnReset();
    Unrestricted();
    ReusableToolNumber = -1;
}

void CChainModeless::OnClose() {
    // Puts back the alphas kept since OnInitDialog, including those of objects picked or copied in
    // between.
    SetSceneTransparency(1.0, 2);
    CModelDocument* doc = Document();
    C3dWorld* world = World();
    if (world && doc) {
        if (m_view) m_view->SetStatusText("Ready");
        world->ClearAssemblySelection();
        doc->RedrawViews();
        doc->ChainPicking = doc->AssemblyPicking = doc->MotionPicking = doc->MeasurePicking = doc->TurretPicking =
            0;
        doc->ToolEditAllowed = 1;
        world->ChainPickMode = world->AssemblyPickMode = world->MeasurePickMode = world->MotionPickMode =
            world->TurretPickMode = 0;
        world->PickObjectsSingly = world->PartsAndToolsPickable = world->AssemblyResultOk = 0;
        world->m_PickToolOpen = 0;
        ResetFaceLock();
        // A test leaves the links one step along, so the chain is returned to zero travel before
        // the tool goes. ChainBuilt is false when the user stepped back from a built chain without
        // computing again; the copies and the tool from that build then have no chain and are
        // deleted.
        if (C3dObjectChain* chain = world->GetChainByName(ChainName)) ResetChainTravel(chain);
        if (!ChainBuilt) DeleteCreatedObjects();
    }
    if (doc) {
        doc->ObjectEditAllowed = 1;
        // The document may by now refer to another tool, whose entry must stay.
        if (doc->ChainTool == this) doc->ChainTool = nullptr;
    }
}

// ---- lists ---------------------------------------------------------------------------------------

std::vector<ChainListEntry>* CChainModeless::ListOf(int control) {
    switch (control) {
    case kChainFirstCenterList:
    case kChainCenterList: return &CenterList;
    case kChainParentList: return &ParentList;
    case kChainChildList: return &ChildList;
    case kChainToolParentList: return &ToolParentList;
    case kChainAddChildList: return &AddList;
    case kChainDeleteChildList: return &DeleteList;
    default: return nullptr;
    }
}

// Refills the lists from the world. Row 0 of each is a "Pick" row without an object, which is why
// the selection indices start at 0 and the erasing helper skips the first entry. DeleteList keeps
// just that row, since it fills up as extra links are added.
void CChainModeless::FillObjectLists() {
    for (auto* list : {&CenterList, &ParentList, &ChildList, &ToolParentList, &AddList, &DeleteList})
        list->assign(1, ChainListEntry{"Pick", nullptr});
    Dimming.CollectDimmableObjects(World());
    for (C3dObject* object : Dimming.Objects()) {
        if (object->IsKindOfName("C3dObjectNode")) continue;
        // A cube is left out when all three sides are at most 0.001; a plate of 10 by 10 by 0.001
        // still gets in.
        if (auto* cube = dynamic_cast<C3dObjectCube*>(object))
            if (cube->m_Width <= 0.001 && cube->m_Height <= 0.001 && cube->m_Depth <= 0.001) continue;
        const ChainListEntry entry{object->Name, object};
        // Objects of type 4 or 5 are offered as links but not as wheel centres, chain parents or
        // tool parents.
        if (object->ObjectType != 4 && object->ObjectType != 5) {
            CenterList.push_back(entry);
            ParentList.push_back(entry);
            ToolParentList.push_back(entry);
        }
        ChildList.push_back(entry);
        AddList.push_back(entry);
    }
}

void CChainModeless::FillChainList() {
    ChainList.clear();
    C3dWorld* world = World();
    if (!world) return;
    for (int i = 0; i < world->m_ChainArray.GetSize(); ++i)
        if (auto* chain = static_cast<C3dObjectChain*>(world->m_ChainArray[i]))
            ChainList.emplace_back(chain->m_Name, chain);
}

void CChainModeless::SelectObjectInList(C3dObject* object, int control) {
    std::vector<ChainListEntry>* list = ListOf(control);
    if (!list) return;
    // An object missing from the list selects row 0, the "Pick" row. The add and delete lists fall
    // to the default because their index is managed where the link is added or removed.
    int at = 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].object == object) at = static_cast<int>(i);
    switch (control) {
    case kChainFirstCenterList: FirstCenterObjectIndex = at; break;
    case kChainCenterList: CenterObjectIndex = at; break;
    case kChainParentList: ParentObjectIndex = at; break;
    case kChainChildList: ChildObjectIndex = at; break;
    case kChainToolParentList: ToolParentObjectIndex = at; break;
    default: break;
    }
}

namespace {
void EraseByName(std::vector<ChainListEntry>& list, const CString& name) {
    // The search starts at the second entry so that the "Pick" row survives even if an object has
    // that name. An empty list has no second entry, hence the 0.
    list.erase(std::remove_if(list.begin() + (list.empty() ? 0 : 1), list.end(),
                              [&](const ChainListEntry& e) { return e.text == name; }),
               list.end());
}
bool HasName(const std::vector<ChainListEntry>& list, const CString& name) {
    return std::any_of(list.begin(), list.end(), [&](const ChainListEntry& e) { return e.object && e.text == name; });
}
} // namespace

// Undoes the erasing done when the parent was picked, so the object can serve as link or tool
// parent again. It has to run before ParentObject is set to null.
void CChainModeless::RestoreParentInLists() {
    if (!ParentObject) return;
    const ChainListEntry entry{ParentObject->Name, ParentObject};
    if (!HasName(ChildList, entry.text)) ChildList.push_back(entry);
    if (!HasName(ToolParentList, entry.text)) ToolParentList.push_back(entry);
    AddList.push_back(entry);
}

// ---- transparency ----------------------------------------------------------------------------------

// mode 0 set, 1 save, 2 restore.
void CChainModeless::SetSceneTransparency(double alpha, int mode) {
    C3dWorld* world = World();
    if (!world) return;
    if (mode == 2) {
        // Alpha 1 is what SetToolTransparency takes as the order to restore, so the alpha passed
        // in by the caller plays no part here.
        SetToolTransparency(&Dimming, 1.0, 0);
        return;
    }
    Dimming.CollectDimmableObjects(world);
    SetToolTransparency(&Dimming, alpha, mode == 1 ? 1 : 0);
}

void CChainModeless::SetObjectAlpha(C3dObject* object, double alpha) {
    if (!object) return;
    // The alpha is kept before the change; a picked part or tool is not in the dimming list and
    // would otherwise stay altered after the tool closes.
    Dimming.Remember(object);
    SetAlpha(object, alpha);
    if (CModelDocument* doc = Document()) doc->RedrawViews();
}

void CChainModeless::ClearPickSelection() {
    if (C3dWorld* world = World()) world->ClearAssemblySelection();
    if (CModelDocument* doc = Document()) doc->RedrawViews();
}

void CChainModeless::ResetPickBuffers() {
    ResetPicks(CenterPicks, 4);
    ResetPicks(RadiusPicks, 4);
    ResetPicks(ParentFacePicks, 3);
    ResetPicks(ConnectionPicks, 4);
    ResetPicks(ToolPointPicks, 4);
    ResetPicks(ToolFacePicks, 3);
}

// ---- steps ---------------------------------------------------------------------------------------

int CChainModeless::PointModeOf(int step) const {
    switch (step) {
    case 1: return FirstCenterPointMode;
    case 2: return FirstRadiusPointMode;
    case 4: return CenterPointMode;
    case 5: return RadiusPointMode;
    case 9: return ConnectionPointMode;
    case 12: return ToolPointMode;
    default: return 0;
    }
}

int CChainModeless::FaceModeOf(int step) const {
    return step == 7 ? ParentFaceMode : step == 13 ? ToolFaceMode : 0;
}

void CChainModeless::GetPickRequest(PickRequest& request) {
    // The controls are read first because the kind of pick depends on the mode chosen in the
    // window. An object step asks for the object alone, a point step adds a point on a face, and a
    // face step asks for vertices and points just in modes 1 and 3, where the direction is built
    // from points.
    if (m_view) m_view->ReadControls();
    request = PickRequest{};
    request.wantFace = 1;
    if (IsObjectStep(Step)) {
        request.wantObject = 1;
        request.wantFace = 0;
    } else if (IsPointStep(Step)) {
        request.wantFacePoint = 1;
    } else if (IsFaceStep(Step)) {
        int face = 0, vertex = 0;
        GetFaceModePickKinds(FaceModeOf(Step), &face, &vertex);
        const int points = FaceModeOf(Step) == 1 || FaceModeOf(Step) == 3;
        request.wantVertex = request.wantFacePoint = points;
    }
}

int CChainModeless::CanPickObject(C3dObject* object) {
    C3dWorld* world = World();
    if (!object || !world) return 0;
    auto chained = [&](size_t from) {
        // The start is limited to the list's size, so asking from 1 on an empty list searches
        // nothing instead of running past the end.
        return std::find(ChainedObjects.begin() + static_cast<long>(std::min(from, ChainedObjects.size())),
                         ChainedObjects.end(), object) != ChainedObjects.end();
    };
    switch (Step) {
    case 0:
    case 3:
    case 6: return 1;
    case 8:
    // The chain's parent can be neither link nor tool parent.
    case 11: return object != ParentObject;
    case 14: return object != ParentObject && !chained(0);
    // Searching from index 1 protects the first link, which carries the connection point and
    // cannot be removed.
    case 15: return chained(1);
    case 10: return 0;
    // Point and face steps accept just the object of the latest object pick, which OnObjectPicked
    // stores in m_AssemChild. OnBack has to set that field again when it returns to such a step.
    default: return object == world->m_AssemChild;
    }
}

void CChainModeless::OnObjectPicked(C3dObject* object, int&) {
    C3dWorld* world = World();
    if (!object || !world) return;
    // Cleared again by HighlightStepObjects when the following step has to offer the whole scene.
    world->PickObjectsSingly = 1;
    ResetFaceLock();
    switch (Step) {
    case 0:
    case 3:
        CenterObjects.push_back(object);
        SelectObjectInList(object, Step == 0 ? kChainFirstCenterList : kChainCenterList);
        break;
    case 6:
        ParentObject = object;
        SelectObjectInList(object, kChainParentList);
        // The parent disappears from the lists from which links and the tool parent are chosen,
        // matching the refusal in CanPickObject. RestoreParentInLists is the reverse.
        EraseByName(ChildList, object->Name);
        EraseByName(ToolParentList, object->Name);
        EraseByName(AddList, object->Name);
        break;
    case 8:
        ChildObject = object;
        SelectObjectInList(object, kChainChildList);
        EraseByName(AddList, object->Name);
        break;
    case 11:
        ToolParentObject = object;
        SelectObjectInList(object, kChainToolParentList);
        break;
    case 14:
        ChainedObjects.push_back(object);
        AddChildIndex = 0;
        EraseByName(AddList, object->Name);
        DeleteList.push_back({object->Name, object});
        break;
    case 15: {
        auto at = std::find(ChainedObjects.begin(), ChainedObjects.end(), object);
        // The first link is excluded here as well, because a load or a list choice can reach this
        // point without the answer of CanPickObject being used.
        if (at != ChainedObjects.end() && at != ChainedObjects.begin() &&
            AfxMessageBox(kChainRemoveChild, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            ChainedObjects.erase(at);
            EraseByName(DeleteList, object->Name);
            AddList.push_back({object->Name, object});
            DeleteChildIndex = 0;
            Refresh();
        }
        break;
    }
    default: break;
    }
    world->m_AssemChild = object;
    // The picked object is shown at full alpha so that points and faces can be picked on it. Extra
    // links need no further picks and stay dimmed.
    if (Step != 14 && Step != 15) SetObjectAlpha(object, 1.0);
}

void CChainModeless::OnFacePicked(int face, const CString& objectName) {
    // A directly picked face fills slot 0 with a point index of -1, as no vertex belongs to it.
    if (Step == 7) ParentFacePicks[0] = {-1, face, objectName};
    if (Step == 13) ToolFacePicks[0] = {-1, face, objectName};
    ResetFaceLock();
}

void CChainModeless::OnPointPicked(int point, int face, const CString& objectName) {
    const ChainPick pick{point, face, objectName};
    const int at = SubPick;
    auto put = [&](ChainPick* picks, int count) {
        // SubPick says which pick of the step this is, for example 0, 1 and 2 for three points. A
        // value outside the buffer is dropped.
        if (at >= 0 && at < count) picks[at] = pick;
    };
    switch (Step) {
    case 1:
    case 4: put(CenterPicks, 4); break;
    case 2:
    case 5: put(RadiusPicks, 4); break;
    case 7: put(ParentFacePicks, 3); break;
    case 9: put(ConnectionPicks, 4); break;
    case 12: put(ToolPointPicks, 4); break;
    case 13: put(ToolFacePicks, 3); break;
    default: break;
    }
    ResetFaceLock();
}

double CChainModeless::PointDistance(const double a[3], const double b[3]) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Builds the wheel's attachments once its radius step ends. This cannot wait until OnCompute,
// because all wheels share CenterPicks and RadiusPicks and the next wheel overwrites them. A typed
// radius replaces the rim point; otherwise the radius is the distance from centre to rim. False
// means a radius of 0, from a rim on the centre or an attachment that could not be built.
bool CChainModeless::FinishWheel(int wheel, const double* typedRadius) {
    std::unique_ptr<CAttachPoint> centre = BuildPointAttachment(WheelCentre, wheel);
    double radius = 0;
    if (centre) {
        if (typedRadius) {
            radius = *typedRadius;
        } else if (std::unique_ptr<CAttachPoint> rim = BuildPointAttachment(WheelRadius, wheel)) {
            radius = PointDistance(centre->m_Point, rim->m_Point);
        }
    }
    // A wheel other than the first writes to the last entry, which is the one being defined:
    // OnNextCenter appends an entry before the picks of its wheel begin.
    const size_t slot = wheel == 0 ? 0 : Radii.size() - 1;
    if (slot < Radii.size()) Radii[slot] = radius;
    if (centre) CenterAttachments.push_back(std::move(centre));
    return radius != 0;
}

// Moves on after a pick. The helpers return the next SubPick, and 0 means the step has all its
// picks: then its result is built and Step goes up by one. Cases that lead elsewhere set Step to
// one less than the target, so 9 ends at step 10 and 15 ends at 16.
void CChainModeless::AdvancePickStep() {
    C3dWorld* world = World();
    if (m_view) m_view->ReadControls();
    bool radiusOnCentre = false;
    switch (Step) {
    case 0:
    case 3:
    case 6:
    case 8:
    case 11:
        SubPick = 0;
        if (world) world->SetOldSeletedObj(world->m_SelectedObject);
        break;
    case 1:
    case 4: SubPick = NextPointSubPick(PointModeOf(Step), SubPick); break;
    case 2:
    case 5:
        SubPick = NextPointSubPick(PointModeOf(Step), SubPick);
        if (SubPick == 0) {
            const int wheel = Step == 2 ? 0 : static_cast<int>(CenterObjects.size()) - 1;
            if (wheel >= 0 && wheel < static_cast<int>(CenterObjects.size()))
                SetObjectAlpha(CenterObjects[static_cast<size_t>(wheel)], 0.3);
            Unrestricted();
            radiusOnCentre = !FinishWheel(wheel, nullptr);
        }
        break;
    case 7:
        SubPick = NextFaceSubPick(ParentFaceMode, SubPick);
        if (SubPick == 0) {
            SetObjectAlpha(ParentObject, 0.3);
            Unrestricted();
        }
        break;
    case 9:
        SubPick = NextPointSubPick(ConnectionPointMode, SubPick);
        if (SubPick == 0) {
            SetObjectAlpha(ChildObject, 0.3);
            Unrestricted();
            // The first link joins the chain here, when its connection point is complete, and not
            // when it was picked.
            if (ChildObject) ChainedObjects.push_back(ChildObject);
            ConnectionAttachment = BuildPointAttachment(Connection, 0);
        }
        break;
    case 10: SubPick = 0; break;
    case 12: SubPick = NextPointSubPick(ToolPointMode, SubPick); break;
    case 13:
        SubPick = NextFaceSubPick(ToolFaceMode, SubPick);
        ChainFlag = 0;
        if (SubPick == 0) {
            SetObjectAlpha(ToolParentObject, 0.3);
            Unrestricted();
            // The tool is complete, so the common increment leads back to step 10, where the chain
            // can be computed.
            Step = 9;
        }
        break;
    case 14:
    case 15:
        SubPick = 0;
        Step = 9;
        break;
    default:
        SubPick = 0;
        Step = 15;
        break;
    }
    if (SubPick == 0) {
        ++Step;
        SetStepLeds(Step);
    }
    if (radiusOnCentre) Message(kChainRadiusOnCentre);
    ShowStepPrompt();
    HighlightStepObjects();
    Refresh();
    // The step has already advanced and the centre may be stored, so going back from the new step
    // removes the radius and that attachment together. For the first wheel this runs from step 3
    // to step 2. It comes after the prompt and highlights, which OnBack sets again for the step it
    // returns to.
    if (radiusOnCentre) OnBack();
}

void CChainModeless::ShowStepPrompt() {
    const ChainStep& s = ChainStepAt(Step);
    int typed = 0;
    CString text;
    if (IsPointStep(Step)) {
        // SubPick counts from 0 while the prompt numbers the picks from 1.
        BuildPointPickPrompt(PointModeOf(Step), SubPick + 1, s.heading, &typed, text);
    } else if (IsFaceStep(Step)) {
        BuildFacePickPrompt(FaceModeOf(Step), SubPick + 1, s.heading, &typed, text);
    } else if (Step >= kChainDone) {
        text = "Chain Built: Test, New, Back or Reset";
    } else {
        text = s.heading;
        if (*s.instruction) {
            if (!text.IsEmpty()) text += " ";
            text += s.instruction;
        }
    }
    m_prompt = text;
    if (m_view) m_view->SetStatusText(text);
    // An Edit or Vector Edit step is typed at once; Cancel leaves the step waiting.
    if (typed && !m_enteringTyped) EnterTypedValues();
}

bool CChainModeless::EnterTypedValues() {
    // Asks the view for three numbers and stores them for the current step. The flag keeps a
    // prompt shown while the dialog is open from opening a second one. It is cleared before
    // AdvancePickStep, so that a typed step which follows directly can open its own dialog.
    double xyz[3] = {0, 0, 0};
    m_enteringTyped = true;
    const bool taken = m_view && m_view->EditTypedValue(xyz);
    m_enteringTyped = false;
    if (!taken) return false;
    // The slots run in step order: first centre and rim, later centre and rim, parent face,
    // connection point, tool point, tool face. BuildPointAttachment and BuildFaceAttachment read
    // the same numbers.
    int slot = -1;
    switch (Step) {
    case 1: slot = 0; break;
    case 2: slot = 1; break;
    case 4: slot = 2; break;
    case 5: slot = 3; break;
    case 7: slot = 4; break;
    case 9: slot = 5; break;
    case 12: slot = 6; break;
    case 13: slot = 7; break;
    default: return false;
    }
    if (IsFaceStep(Step)) {
        // A direction is stored with length 1, and (0, 0, 0) is refused and leaves the step
        // waiting.
        if (!Normalise(xyz)) {
            Message(kChainBadDirection);
            return false;
        }
    }
    std::copy(xyz, xyz + 3, TypedValues[slot]);
    AdvancePickStep();
    return true;
}

void CChainModeless::SetStepLeds(int step) {
    auto rowsUpTo = [&](int last, ChainLed led) {
        // Row 10 has no place in the sequence of picks and is skipped.
        for (int r = 0; r <= last && r < kChainSteps; ++r)
            if (r != 10) m_leds[r] = led;
    };
    auto toolRows = [&] {
        for (int r = 11; r <= 13; ++r)
            m_leds[r] = AddTool ? ChainLed::Done : ChainLed::ToCome;
    };
    if (step == 0) {
        for (ChainLed& led : m_leds)
            led = ChainLed::ToCome;
        m_leds[0] = ChainLed::Current;
        return;
    }
    if ((step >= 1 && step <= 9) || (step >= 11 && step <= 13)) {
        for (int r = 0; r < kChainSteps; ++r) {
            // Rows before the step are done and those after it are to come. At step 8 the later
            // rows keep their state.
            if (r == 10) continue;
            if (r < step)
                m_leds[r] = ChainLed::Done;
            else if (r == step)
                m_leds[r] = ChainLed::Current;
            else if (step != 8)
                m_leds[r] = ChainLed::ToCome;
        }
        return;
    }
    rowsUpTo(9, ChainLed::Done);
    // The tool rows are optional, so they show as done just when a tool is wanted, even at steps
    // that come after them.
    toolRows();
    if (step == 14 || step == 15) {
        m_leds[step] = ChainLed::Current;
        m_leds[step == 14 ? 15 : 14] = ChainLed::ToCome;
    } else {
        m_leds[14] = m_leds[15] = ChainLed::ToCome;
    }
}

void CChainModeless::HighlightStepObjects() {
    C3dWorld* world = World();
    if (!world) return;
    auto centre = [&](size_t i) { return i < CenterObjects.size() ? CenterObjects[i] : nullptr; };
    // The wheel being picked is the last one in CenterObjects; with no wheel yet, the index 0
    // makes the lookup return null.
    const size_t last = CenterObjects.empty() ? 0 : CenterObjects.size() - 1;
    // With two wheels this is index 0, the first wheel. After OnNextCenter has raised WheelCount
    // to 3 it is index 1, the wheel completed before the new one.
    const size_t justFinished = WheelCount >= 2 ? static_cast<size_t>(WheelCount - 2) : 0;
    int& singly = world->PickObjectsSingly;
    switch (Step) {
    case 1: ResetHighlights(centre(0)); break;
    case 2:
        singly = 0;
        ResetHighlights(centre(0));
        break;
    case 3:
        singly = 0;
        ResetHighlights(centre(justFinished));
        break;
    case 4: ResetHighlights(centre(last)); break;
    case 5:
        singly = 0;
        ResetHighlights(centre(last));
        break;
    case 6:
        singly = 0;
        ResetHighlights(centre(last));
        ResetHighlights(ParentObject);
        break;
    case 7: singly = 1; break;
    case 8:
        singly = 0;
        ResetHighlights(ParentObject);
        break;
    case 9:
        singly = 1;
        ResetHighlights(ChildObject);
        break;
    case 10:
    case 11:
        singly = 0;
        ResetHighlights(ChildObject);
        ResetHighlights(ToolParentObject);
        break;
    case 12:
    case 13:
        singly = 1;
        ResetHighlights(ToolParentObject);
        break;
    case 14:
    case 15:
        singly = 0;
        ResetHighlights(ChildObject);
        break;
    default: break;
    }
    world->ClearSelectedObject();
}

bool CChainModeless::ControlEnabled(int id) const {
    const int s = Step;
    // A control named in the step table is usable at its own step alone. The switch handles those
    // that are open over a range of steps or depend on AddTool.
    for (int step = 0; step < kChainSteps; ++step)
        if (kStepTable[step].control == id && id != kChainCenterList) return s == step;
    switch (id) {
    case kChainCenterList: return s == 3;
    case kChainFirstRadius: return s >= 2 && s <= 15;
    case kChainRadius: return s >= 5 && s <= 15;
    case kChainLinkCount:
    case kChainCcw: return true;
    case kChainName: return s <= 15;
    case kChainBack: return s >= 1;
    case kChainReset: return (s >= 1 && s <= 9) || (s >= 11 && s <= 13) || s >= kChainDone;
    case kChainNew:
    case kChainTest: return s >= kChainDone;
    case kChainCompute: return s == 10 || s >= kChainDone;
    case kChainAddTool: return s >= 10 && s <= 13;
    case kChainAddChild:
    case kChainDeleteChild: return s == 10;
    case kChainToolReverse: return s >= kChainDone && AddTool;
    default: return true;
    }
}

// ---- typed and chosen input ----------------------------------------------------------------------

void CChainModeless::OnModeChanged(int control, int mode) {
    if (m_view) m_view->ReadControls();
    int step = -1;
    switch (control) {
    case kChainFirstCenterMode: FirstCenterPointMode = mode, step = 1; break;
    case kChainFirstRadiusMode: FirstRadiusPointMode = mode, step = 2; break;
    case kChainCenterMode: CenterPointMode = mode, step = 4; break;
    case kChainRadiusMode: RadiusPointMode = mode, step = 5; break;
    case kChainParentFaceMode: ParentFaceMode = mode, step = 7; break;
    case kChainConnectionMode: ConnectionPointMode = mode, step = 9; break;
    case kChainToolPointMode: ToolPointMode = mode, step = 12; break;
    case kChainToolFaceMode: ToolFaceMode = mode, step = 13; break;
    default: return;
    }
    // Changing a mode jumps to the step it belongs to, even from a later one, and starts its picks
    // over, since picks made for one mode do not fit another.
    Step = step;
    SubPick = 0;
    SetStepLeds(Step);
    ShowStepPrompt();
    Refresh();
}

void CChainModeless::OnObjectChosen(int control, int index) {
    C3dWorld* world = World();
    std::vector<ChainListEntry>* list = ListOf(control);
    // Row 0 is the "Pick" row and means no choice.
    if (!world || !list || index <= 0 || index >= static_cast<int>(list->size())) return;
    C3dObject* object = (*list)[static_cast<size_t>(index)].object;
    if (!object || !world->FindObject(object)) return;
    world->PickObjectsSingly = 0;
    world->SetSelectedObject(object);
    CanPickObject(object);
    // From here a list choice takes the same path as a pick in the view, so both leave the same
    // state behind.
    int stop = 0;
    OnObjectPicked(object, stop);
    AdvancePickStep();
}

void CChainModeless::OnRadiusTyped(bool first, double radius) {
    if (!World()) return;
    const size_t slot = first ? 0 : Radii.size() - 1;
    // A radius of 0 or less is stored as 0, which WheelsComplete refuses later, so a chain cannot
    // be built on it.
    if (radius <= 0) {
        Message(kChainRadiusNotPositive);
        if (slot < Radii.size()) Radii[slot] = 0;
        Refresh();
        return;
    }
    if (slot < Radii.size()) Radii[slot] = radius;
    // Only the wheel's own radius step moves on; at a later step the radius is kept.
    const int radiusStep = first ? 2 : 5;
    if (Step != radiusStep) {
        Refresh();
        return;
    }
    // The radius entry belongs to the wheel whose object was picked last. Without a picked wheel
    // there is nothing to finish.
    const int wheel = first ? 0 : static_cast<int>(CenterObjects.size()) - 1;
    if (wheel < 0) return;
    FinishWheel(wheel, &radius);
    SetObjectAlpha(CenterObjects[static_cast<size_t>(wheel)], 0.3);
    SubPick = 0;
    ++Step;
    ShowStep();
}

// ---- attachments ---------------------------------------------------------------------------------

std::unique_ptr<CAttachPoint> CChainModeless::BuildPointAttachment(PointKind kind, int wheel) {
    // Builds a point from the picks or typed values of one question. The mode chooses the
    // geometry: a single point, the centre of a line, circle or sphere, the crossing of two lines,
    // or typed coordinates. Null means no world, a point that cannot be calculated, or no object
    // to convert from.
    C3dWorld* world = World();
    if (!world) return nullptr;
    int mode = 0;
    const ChainPick* picks = nullptr;
    const double* typed = nullptr;
    C3dObject* converting = nullptr;
    auto centreObject = [&] {
        return wheel >= 0 && wheel < static_cast<int>(CenterObjects.size()) ? CenterObjects[static_cast<size_t>(wheel)]
                                                                            : nullptr;
    };
    switch (kind) {
    case WheelCentre:
        mode = wheel == 0 ? FirstCenterPointMode : CenterPointMode;
        picks = CenterPicks;
        typed = TypedValues[wheel == 0 ? 0 : 2];
        converting = centreObject();
        break;
    case WheelRadius:
        mode = wheel == 0 ? FirstRadiusPointMode : RadiusPointMode;
        picks = RadiusPicks;
        typed = TypedValues[wheel == 0 ? 1 : 3];
        converting = centreObject();
        break;
    case Connection:
        mode = ConnectionPointMode;
        picks = ConnectionPicks;
        typed = TypedValues[5];
        converting = ChildObject;
        break;
    case ToolPoint:
        mode = ToolPointMode;
        picks = ToolPointPicks;
        typed = TypedValues[6];
        converting = ToolParentObject;
        break;
    }
    int v[4], g[4];
    CString n[4];
    for (int i = 0; i < 4; ++i)
        v[i] = picks[i].point, g[i] = picks[i].face, n[i] = picks[i].name;
    std::unique_ptr<CAttachPoint> point;
    switch (mode) {
    case 0: point = std::make_unique<CAttachPointIndex>(v[0], g[0], n[0]); break;
    case 1: point = std::make_unique<CAttachPointCenterLine>(v, g, n); break;
    case 2: point = std::make_unique<CAttachPointCenterCircle>(v, g, n); break;
    case 3: point = std::make_unique<CAttachPointCenterSphere>(v, g, n); break;
    case 4: point = std::make_unique<CAttachPointIntersectionLines>(v, g, n); break;
    default: point = std::make_unique<CAttachPointEdit>(typed[0], typed[1], typed[2]); break;
    }
    if (!point->CalcPoint(world)) return nullptr;
    // Picked points are calculated in the frame of their object and are converted to world
    // coordinates here, with translation. Typed coordinates, mode 5, are taken as world values
    // already, which is what lets OnLoadChain feed stored points back unchanged.
    if (mode != 5) {
        if (!converting) return nullptr;
        double m[16], out[3];
        converting->GetStaticWorldMatrix(m);
        Apply(m, point->m_Point, out, 1);
        std::copy(out, out + 3, point->m_Point);
    }
    return point;
}

std::unique_ptr<CAttachFace> CChainModeless::BuildFaceAttachment(FaceKind kind) {
    // The counterpart of BuildPointAttachment for directions. Mode 0 takes a picked face, 1 three
    // points, 3 two points, and the remaining mode a typed direction.
    C3dWorld* world = World();
    if (!world) return nullptr;
    const int mode = kind == ChainNormal ? ParentFaceMode : ToolFaceMode;
    const ChainPick* picks = kind == ChainNormal ? ParentFacePicks : ToolFacePicks;
    const double* typed = TypedValues[kind == ChainNormal ? 4 : 7];
    std::unique_ptr<CAttachFace> face;
    auto points = [&](CAttachFacePoints* f) {
        f->CreatePoints();
        for (int i = 0; i < f->PointCount(); ++i) {
            f->m_Points[i]->m_VertexIndex = picks[i].point;
            f->m_Points[i]->m_GroupIndex = picks[i].face;
            f->m_Points[i]->m_ObjectName = picks[i].name;
        }
    };
    switch (mode) {
    case 0: face = std::make_unique<CAttachFaceIndex>(picks[0].face, picks[0].name); break;
    case 1: {
        auto f = std::make_unique<CAttachFace3Points>();
        points(f.get());
        face = std::move(f);
        break;
    }
    case 3: {
        auto f = std::make_unique<CAttachFace2Points>();
        points(f.get());
        face = std::move(f);
        break;
    }
    default: face = std::make_unique<CAttachFaceEdit>(typed[0], typed[1], typed[2]); break;
    }
    if (!face->CalcFace(world)) return nullptr;
    // Typed directions, mode 2, are used as they stand. The others are turned by their object's
    // matrix without translation and brought back to length 1, because the matrix may scale.
    if (mode != 2) {
        C3dObject* object = kind == ChainNormal ? ParentObject : ToolParentObject;
        if (!object) return nullptr;
        double out[3];
        if (kind == ChainNormal) {
            double m[16];
            object->GetStaticWorldMatrix(m);
            Apply(m, face->m_Direction, out, 0);
        } else {
            double r[4][4];
            object->GetGeneralRotationMatrix(r, 1);
            Apply(&r[0][0], face->m_Direction, out, 0);
        }
        if (!Normalise(out)) return nullptr;
        std::copy(out, out + 3, face->m_Direction);
    }
    return face;
}

// ---- compute -------------------------------------------------------------------------------------

void CChainModeless::KeepOwnAlphas(C3dObject* source, C3dObject* copy) {
    if (!source || !copy) return;
    // For a link with an own alpha of 0.8 now dimmed to 0.3, the copy first gets 0.8, has that
    // remembered, and is then dimmed to 0.3 like its source. Closing the tool brings both back to
    // 0.8.
    const float own = Dimming.SavedAlpha(source, source->Color.m_fAlpha);
    SetAlpha(copy, own);
    Dimming.Remember(copy);
    if (own != source->Color.m_fAlpha) SetAlpha(copy, source->Color.m_fAlpha);
    // Children are paired by position, up to the shorter of the two lists.
    const int n = std::min(source->Children.GetCount(), copy->Children.GetCount());
    for (int i = 0; i < n; ++i)
        KeepOwnAlphas(source->Children.GetAt(i), copy->Children.GetAt(i));
}

// Wheel objects, centre attachments and radii are filled at different steps, so equal counts show
// that no wheel is half defined. After OnNextCenter on two finished wheels, WheelCount is 3 but
// there are two centres, and the answer is false until the third is picked.
bool CChainModeless::WheelsComplete() const {
    if (WheelCount < 1 || static_cast<int>(CenterObjects.size()) != WheelCount ||
        static_cast<int>(CenterAttachments.size()) != WheelCount || static_cast<int>(Radii.size()) != WheelCount)
        return false;
    return std::all_of(Radii.begin(), Radii.end(), [](double r) { return r > 0; });
}

C3dObject* CChainModeless::CopyLinkObject(int n) {
    C3dObject* c = ChildObject;
    // Copies whatever ChildObject holds, so the caller has to set it to the link in question
    // first.
    C3dObject* copy = CreateNumberedCopy(World(), c, n);
    if (!copy) return nullptr;
    // The copies take the link's own alphas, not the dimming of the open tool.
    KeepOwnAlphas(c, copy);
    return copy;
}

// Reads the number behind the last underscore: "Tool_12" gives 12, while "Tool", "Tool_" and
// "Tool_1a" give -1. More than 9 digits are refused, so the result fits an int.
int CChainModeless::ToolNumberOfName(const CString& name) {
    const int at = name.ReverseFind('_');
    if (at < 0) return -1;
    const CString digits = name.Mid(at + 1);
    if (digits.IsEmpty() || digits.GetLength() > 9) return -1;
    for (int i = 0; i < digits.GetLength(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(digits[i]))) return -1;
    return std::atoi(digits.GetString());
}

void CChainModeless::DeleteCreatedObjects() {
    CModelDocument* doc = Document();
    C3dWorld* world = World();
    if (doc && world)
        for (C3dObject* object : CreatedObjects) {
            // The user may have deleted the object meanwhile; the world is asked before the
            // pointer is used.
            if (!world->FindObject(object)) continue;
            if (object->ObjectType == 5 || object->IsKindOfName("C3dObjectTool")) {
                const int number = ToolNumberOfName(object->Name);
                // The number of a deleted tool is kept so that AddChainTool can give it to the
                // replacement, and a recomputed chain keeps its tool number.
                if (number >= 0) ReusableToolNumber = number;
            }
            doc->DeleteObject(object);
        }
    CreatedObjects.clear();
}

void CChainModeless::DefineEngineChain(C3dObjectChain* chain) {
    if (!chain) return;
    double normal[3];
    chain->EngineNormal(normal);
    // The first wheel's centre serves as the reference point; a chain without centres passes null.
    CAttachPoint* reference = chain->m_CenterPoints.GetSize() > 0 ? chain->m_CenterPoints[0] : nullptr;
    chain->m_EngineChain = chain->AddWheel(chain->m_EngineChain, chain->m_NumWheels, chain->m_Radius.data(),
                                           reference, normal, chain->m_WheelDirection.get());
    if (chain->m_EngineChain) chain->NewNormal(chain->m_EngineChain);
}

// Moves the first link and its numbered copies under the chain's parent, or to the top level when
// toParent is false. The world positions a chain with its links at the top level, so callers move
// them out before CreateChain and back in afterwards. A first link or parent that is no longer in
// the world stops the move.
void CChainModeless::MoveChainLinks(C3dObjectChain* chain, bool toParent) {
    C3dWorld* world = World();
    if (!chain || !world || chain->m_Children.GetSize() == 0) return;
    C3dObject* first = chain->m_Children[0];
    if (!first || !world->FindObject(first)) return;
    C3dObject* parent = toParent ? chain->m_Parent : nullptr;
    if (parent && !world->FindObject(parent)) return;
    std::vector<C3dObject*> links{first};
    // The amount includes the original: with 4, the copies looked for are name_1 to name_3. Copies
    // that were deleted or renamed are skipped.
    for (int i = 1; i < chain->m_CopiedAmount; ++i) {
        CString name;
        name.Format("%s_%d", first->Name.GetString(), i);
        if (C3dObject* copy = world->FindObject(name)) links.push_back(copy);
    }
    for (C3dObject* link : links)
        if (link->Parent != parent) ReparentObject(nullptr, link, parent);
}

// Places the links at travel 0 again. The engine chain is defined afresh first, so that the
// placement uses the chain's present wheels and normal.
void CChainModeless::ResetChainTravel(C3dObjectChain* chain) {
    C3dWorld* world = World();
    if (!chain || !world) return;
    DefineEngineChain(chain);
    MoveChainLinks(chain, false);
    world->CreateChain(chain, 0, false, 0);
    MoveChainLinks(chain, true);
}

void CChainModeless::RemoveNamedChain(bool deleteCreated) {
    C3dWorld* world = World();
    // A chain of that name that this tool neither built nor loaded is not its own to remove.
    if (!world || ChainIsNew) return;
    C3dObjectChain* chain = world->GetChainByName(ChainName);
    if (!chain) return;
    // Done while the chain still exists, so that links which are kept stay at their starting
    // positions.
    ResetChainTravel(chain);
    // Without this the objects stay in CreatedObjects, and the next OnCompute deletes them before
    // it makes new ones.
    if (deleteCreated) DeleteCreatedObjects();
    ChainList.erase(std::remove_if(ChainList.begin(), ChainList.end(),
                                   [&](const auto& e) { return e.second == chain; }),
                    ChainList.end());
    LoadChainIndex = -1;
    const int at = world->ReturnChainPlaceInArray(ChainName);
    // The world's array and ChainList both refer to the chain, so it leaves both before it is
    // deleted.
    if (at >= 0) world->m_ChainArray.RemoveAt(at);
    delete chain;
}

void CChainModeless::AddChainTool(C3dObjectChain* chain) {
    C3dWorld* world = World();
    CModelDocument* doc = Document();
    if (!world || !doc || !ToolParentObject) return;
    // Set before the tool is added, so that it takes the number of the tool it replaces.
    if (ReusableToolNumber >= 0) world->DetermineToolNum(ReusableToolNumber);
    auto* tool = new C3dObjectTool;
    const int keep = doc->KeepInsertPosition;
    // Held for the duration of the insertion and put back at the end, because the setting belongs
    // to the document.
    doc->KeepInsertPosition = 1;
    doc->AddNewObject(tool, 1);
    auto* attachment = new CAttachFacePoint;
    // The tool owns its solver, so the one it came with is deleted before it is replaced.
    delete tool->AttachSolver;
    tool->AttachSolver = attachment;
    world->m_AssemChild = tool;
    for (int i = 0; i < 3; ++i)
        attachment->m_OffsetExpr[i] = "0.0";
    attachment->m_AngleExpr = "0";
    // ToolAxis 0, 1 or 2 selects the tool's own X, Y or Z axis to lie along the parent face
    // direction. The default of 2 is Z, and other values are clamped.
    static const double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const double* axis = axes[std::clamp(ToolAxis, 0, 2)];
    attachment->m_ChildFace = new CAttachFaceEdit(axis[0], axis[1], axis[2]);
    attachment->m_ChildPoint = new CAttachPointEdit(0, 0, 0);
    attachment->m_Reverse = ToolReverse ? 1 : 0;
    double r[4][4];
    ToolParentObject->GetGeneralRotationMatrix(r, 1);
    auto toParentFrame = [&](double v[3], int w) {
        // The transpose of R times (x, y, z, w).
        double out[3];
        for (int c = 0; c < 3; ++c)
            out[c] = r[0][c] * v[0] + r[1][c] * v[1] + r[2][c] * v[2] + (w ? r[3][c] : 0);
        std::copy(out, out + 3, v);
    };
    std::unique_ptr<CAttachFace> face = BuildFaceAttachment(ToolFace);
    if (face) {
        delete chain->m_ToolFace;
        // The chain takes its copy before the typed direction is changed to the parent's frame
        // below. OnLoadChain hands this copy back as a typed value, which has to be the
        // unconverted one.
        chain->m_ToolFace = face->CopyAssemFaceClass();
        if (auto* edit = dynamic_cast<CAttachFaceEdit*>(face.get())) {
            toParentFrame(edit->m_Edit, 1);
            Normalise(edit->m_Edit);
            // The expressions are rewritten along with the numbers so that both describe the same
            // direction.
            for (int i = 0; i < 3; ++i)
                edit->m_EditExpr[i].Format("%f", edit->m_Edit[i]);
            edit->CalcFace(world);
        }
        attachment->m_ParentFace = face.release();
    }
    std::unique_ptr<CAttachPoint> point = BuildPointAttachment(ToolPoint, 0);
    if (point) {
        delete chain->m_ToolPoint;
        chain->m_ToolPoint = point->CopyAssemPointClass();
        if (auto* edit = dynamic_cast<CAttachPointEdit*>(point.get())) {
            toParentFrame(edit->m_Edit, 1);
            for (int i = 0; i < 3; ++i)
                edit->m_EditExpr[i].Format("%f", edit->m_Edit[i]);
        }
        for (int i = 0; i < 3; ++i)
            point->m_Offset[i] = 0, point->m_OffsetExpr[i] = "0.0";
        // BuildPointAttachment left world coordinates in the point. Calculating again replaces
        // them with those from the picks or from the converted typed values.
        point->CalcPoint(world);
        attachment->m_ParentPoint = point.release();
    }
    tool->AttachmentPoint = 1;
    world->AssemblyResultOk = 1;
    // Both parts are needed for placing. If either could not be built, the tool stays where it was
    // added and a message is shown.
    bool placed = attachment->m_ParentFace && attachment->m_ParentPoint;
    if (placed) {
        world->m_AssemParent = ToolParentObject;
        attachment->CalcMatrix(tool, world);
        attachment->m_AngleExpr = "0";
        SolveParametricModel();
        // The tool was added at the top level and is moved under its parent once its matrix is
        // known.
        world->RemoveObject(tool);
        doc->InsertObject(tool, ToolParentObject);
        placed = world->AssemblyResultOk != 0;
    }
    doc->KeepInsertPosition = keep;
    // Recorded even when placing failed, so that the next compute or a reset deletes the tool.
    CreatedObjects.push_back(tool);
    doc->RebuildTree();
    if (placed)
        world->AssemblyResultOk = 0;
    else
        Message(kChainToolFailed);
}

// Builds the chain from everything gathered so far, or rebuilds it. The checks come first and
// return with the model unchanged; from the point where the earlier copies are deleted, the build
// runs through to the end. The order after that is tool, links with their copies, placement by the
// world, and replacement of an old chain of the same name.
void CChainModeless::OnCompute() {
    C3dWorld* world = World();
    CModelDocument* doc = Document();
    if (!world || !doc) return;
    Unrestricted();
    if (m_view) m_view->ReadControls();
    if (ChainName.IsEmpty()) {
        Message(kChainNoName);
        return;
    }
    const CString why = CheckObjectName(ChainName);
    if (!why.IsEmpty()) {
        Message(why);
        return;
    }
    // A taken name is refused just for a new chain. A chain built or loaded by this tool replaces
    // itself under its own name.
    if (ChainIsNew && world->GetChainByName(ChainName)) {
        Message(kChainNameTaken);
        return;
    }
    // A wheel added by Next Center and left unfinished, or missing picks, make no chain.
    if (!WheelsComplete()) {
        Message(kChainUnfinished);
        return;
    }
    if (!ParentObject || ChainedObjects.empty() || !ConnectionAttachment || LinkCount < 1 ||
        (AddTool && !ToolParentObject)) {
        Message(kChainNotReady);
        return;
    }
    // Built here although it is used further down, because a direction that cannot be calculated
    // must stop the work before anything is deleted.
    std::unique_ptr<CAttachFace> normal = BuildFaceAttachment(ChainNormal);
    if (!normal) {
        Message(kChainNotReady);
        return;
    }
    // A copy name that a user object already holds would be doubled: nothing is built.
    for (C3dObject* link : ChainedObjects)
        for (int n = 1; n < LinkCount; ++n) {
            CString name;
            name.Format("%s_%d", link->Name.GetString(), n);
            C3dObject* holder = world->FindObject(name);
            // Copies from the tool's own previous build may hold the name, as they are deleted
            // before the new ones are made.
            if (holder && std::find(CreatedObjects.begin(), CreatedObjects.end(), holder) == CreatedObjects.end()) {
                CString text;
                text.Format("An object named \"%s\" is already in the model. Rename it or change the chain "
                            "child count.",
                            name.GetString());
                Message(text);
                return;
            }
        }
    if (ChainIsNew)
        ChainIsNew = false;
    else
        DeleteCreatedObjects();

    auto* chain = new C3dObjectChain;
    chain->SetWheelCount(WheelCount);
    chain->m_Parent = ParentObject;
    for (int i = 0; i < WheelCount; ++i) {
        chain->InsertCenterObjects(CenterObjects[static_cast<size_t>(i)]);
        // The chain gets its own copies, and the tool keeps its attachments for another compute.
        chain->m_CenterPoints.Add(CenterAttachments[static_cast<size_t>(i)]->CopyAssemPointClass());
        chain->m_Radius[static_cast<size_t>(i)] = Radii[static_cast<size_t>(i)];
        chain->m_WheelDirection[i] = ChainInWheel[static_cast<size_t>(i)] != 0;
    }
    chain->m_CopiedAmount = LinkCount;
    chain->m_CounterClockwise = CounterClockwise != 0;
    chain->m_ChainFlag = ChainFlag != 0;
    chain->m_Normal = normal.release();
    world->m_AssemParent = ToolParentObject;
    if (AddTool) {
        AddChainTool(chain);
        chain->m_ToolParent = ToolParentObject;
    }
    chain->m_Children.RemoveAll();
    chain->m_Name = ChainName;
    chain->m_ConnectionPoint = ConnectionAttachment->CopyAssemPointClass();
    const int keep = doc->KeepInsertPosition;
    doc->KeepInsertPosition = 1;
    for (size_t k = 0; k < ChainedObjects.size(); ++k) {
        C3dObject* link = ChainedObjects[k];
        chain->m_Children.Add(link);
        // CopyLinkObject reads ChildObject, so it has to name the link in hand. After the loop it
        // holds the last link.
        ChildObject = link;
        // The first link is taken out of its parent before it is copied, and MoveChainLinks puts
        // it under the chain's parent at the end.
        if (k == 0 && link->Parent) ReparentObject(nullptr, link, nullptr);
        // LinkCount includes the link itself, so 4 makes three copies, numbered 1 to 3.
        for (int n = 1; n < LinkCount; ++n)
            if (C3dObject* copy = CopyLinkObject(n)) {
                doc->AddNewObject(copy, 0);
                doc->RebuildTree();
                CreatedObjects.push_back(copy);
            }
    }
    doc->KeepInsertPosition = keep;
    DefineEngineChain(chain);
    world->CreateChain(chain, 0, false, 0);
    // Looked up by name before the new chain is added, so what it finds is the old chain and not
    // the new one.
    const int at = world->ReturnChainPlaceInArray(ChainName);
    if (at >= 0) {
        auto* old = static_cast<C3dObjectChain*>(world->m_ChainArray[at]);
        ChainList.erase(std::remove_if(ChainList.begin(), ChainList.end(),
                                       [&](const auto& e) { return e.second == old; }),
                        ChainList.end());
        world->m_ChainArray.RemoveAt(at);
        delete old;
    }
    world->m_ChainArray.Add(chain);
    MoveChainLinks(chain, true);
    ChainList.emplace_back(chain->m_Name, chain);
    LoadChainIndex = static_cast<int>(ChainList.size()) - 1;
    // Remembered beyond the life of this window, so that loading the chain later finds exactly
    // these objects.
    RecordCreated(world, ChainName, CreatedObjects);
    ChainBuilt = true;
    Step = kChainDone;
    ReusableToolNumber = -1;
    doc->MarkModified();
    doc->RebuildTree();
    // With Step at the finished value this falls into the default case, which stays there and
    // refreshes lights, prompt and highlights.
    AdvancePickStep();
}

// ---- commands ------------------------------------------------------------------------------------

void CChainModeless::OnBack() {
    // Undoes the latest pick or step. Each case clears what the step before it had gathered and
    // sets SubPick. If SubPick is 0 the step goes down by one at the end; otherwise the user stays
    // within a step of several picks.
    C3dWorld* world = World();
    if (!world) return;
    ResetFaceLock();
    if (m_view) m_view->ReadControls();
    int& singly = world->PickObjectsSingly;
    auto lastCentre = [&] { return CenterObjects.empty() ? nullptr : CenterObjects.back(); };
    switch (Step) {
    case 1:
        SubPick = 0;
        if (C3dObject* c = lastCentre()) {
            SetObjectAlpha(c, 0.3);
            if (world->m_HoverFace != -1) c->ResetFaceHighlight(static_cast<unsigned>(world->m_HoverFace));
        }
        FirstCenterObjectIndex = 0;
        if (!CenterObjects.empty()) CenterObjects.erase(CenterObjects.begin());
        break;
    case 2:
        SubPick = PreviousPointSubPick(FirstCenterPointMode, SubPick);
        FirstCenterPointMode = 0;
        ResetPicks(CenterPicks, 4);
        break;
    case 3:
        // The user returns to picking points on the first wheel, so it is shown at full alpha and
        // its finished attachment and radius are dropped.
        if (!CenterObjects.empty()) SetObjectAlpha(CenterObjects.front(), 1.0);
        singly = 1;
        FirstRadiusPointMode = 0;
        std::fill(Radii.begin(), Radii.end(), 0.0);
        std::fill(ChainInWheel.begin(), ChainInWheel.end(), 0);
        CenterAttachments.clear();
        ResetPicks(RadiusPicks, 4);
        Refresh();
        break;
    case 4:
        SubPick = 0;
        SetObjectAlpha(lastCentre(), 0.3);
        singly = 0;
        CenterObjectIndex = 0;
        if (CenterObjects.size() > 1) CenterObjects.pop_back();
        break;
    case 5:
        SubPick = PreviousPointSubPick(CenterPointMode, SubPick);
        CenterPointMode = 0;
        ResetPicks(CenterPicks, 4);
        break;
    case 6:
        SetObjectAlpha(lastCentre(), 1.0);
        singly = 1;
        RadiusPointMode = 0;
        // Removes the attachment of the wheel just finished; the first wheel's stays.
        if (CenterAttachments.size() > 1) CenterAttachments.pop_back();
        if (!Radii.empty()) Radii.back() = 0;
        ResetPicks(RadiusPicks, 4);
        break;
    case 7:
        SubPick = 0;
        SetObjectAlpha(ParentObject, 0.3);
        singly = 0;
        ParentObjectIndex = 0;
        RestoreParentInLists();
        ParentObject = nullptr;
        break;
    case 8:
        SetObjectAlpha(ParentObject, 1.0);
        singly = 1;
        ParentFaceMode = 0;
        ResetPicks(ParentFacePicks, 3);
        // The face step accepts just the object in m_AssemChild, so it has to be the parent again.
        world->m_AssemChild = ParentObject;
        break;
    case 9:
        SubPick = 0;
        SetObjectAlpha(ChildObject, 0.3);
        singly = 0;
        if (ChildObject) {
            Unrestricted();
            ResetHighlights(ChildObject);
            // Puts back the entry that picking the link had erased.
            AddList.push_back({ChildObject->Name, ChildObject});
        }
        ChildObjectIndex = 0;
        ChildObject = nullptr;
        break;
    case 10:
        SubPick = PreviousPointSubPick(ConnectionPointMode, SubPick);
        ConnectionPointMode = 0;
        AddTool = 0;
        ResetPicks(ConnectionPicks, 4);
        singly = 1;
        // The connection point is picked on the first link, so that becomes the accepted object.
        // It has to be read before the list is cleared, which also drops the extra links.
        world->m_AssemChild = ChainedObjects.empty() ? nullptr : ChainedObjects.front();
        ChainedObjects.clear();
        ConnectionAttachment.reset();
        break;
    case 11:
        SubPick = 0;
        SetObjectAlpha(ToolParentObject, 0.3);
        singly = 0;
        if (ToolParentObject) {
            Unrestricted();
            ResetHighlights(ToolParentObject);
        }
        ToolParentObjectIndex = 0;
        AddTool = 0;
        ToolParentObject = nullptr;
        Refresh();
        break;
    case 12:
        SubPick = PreviousPointSubPick(ToolPointMode, SubPick);
        ToolPointMode = 0;
        ToolParentObjectIndex = 0;
        SetObjectAlpha(ToolParentObject, 0.3);
        ResetPicks(ToolPointPicks, 4);
        break;
    case 13:
        SubPick = PreviousFaceSubPick(ToolFaceMode, SubPick);
        SetObjectAlpha(ToolParentObject, 1.0);
        singly = 1;
        ToolFaceMode = ToolPointMode = 0;
        if (ToolParentObject) {
            Unrestricted();
            ResetHighlights(ToolParentObject);
        }
        ResetPicks(ToolFacePicks, 3);
        break;
    case 14:
    case 15:
        SubPick = 0;
        singly = 0;
        // The decrement below makes this 10, the step from which extra links are added or deleted.
        Step = 11;
        break;
    default:
        // Leaving a finished chain takes the chain out of the model but keeps its copies and tool
        // in CreatedObjects. The user lands on step 10 and can change the input, and the next
        // compute replaces them.
        RemoveNamedChain(false);
        SetSceneTransparency(0.3, 0);
        ChainBuilt = false;
        SubPick = 0;
        Step = 11;
        break;
    }
    if (CModelDocument* doc = Document()) doc->RedrawViews();
    if (SubPick == 0) {
        --Step;
        if (Step <= 0) {
            // Going back past the first wheel clears the remaining state as well.
            ResetToFirstStep(false);
        } else {
            SetStepLeds(Step);
        }
    }
    ShowStepPrompt();
    HighlightStepObjects();
    Refresh();
}

// Clears the gathered state. With keepChain the name alone is forgotten, so the chain stays in the
// model but is no longer tied to the tool. Without it, the chain and the objects made for it are
// removed, which must happen before CreatedObjects is cleared.
void CChainModeless::ResetToFirstStep(bool keepChain) {
    Step = SubPick = 0;
    ResetFaceLock();
    SetStepLeds(0);
    if (keepChain) {
        ChainName.Empty();
    } else {
        RemoveNamedChain(true);
    }
    ChainedObjects.clear();
    CreatedObjects.clear();
    CenterObjects.clear();
    CenterAttachments.clear();
    ConnectionAttachment.reset();
    SetSceneTransparency(0.3, 0);
    if (CModelDocument* doc = Document()) doc->RebuildTree();
    if (C3dWorld* world = World()) world->PickObjectsSingly = 0;
    StartValues();
    Refresh();
}

void CChainModeless::OnReset() {
    C3dWorld* world = World();
    if (!world) return;
    world->PickObjectsSingly = 0;
    Unrestricted();
    RestoreParentInLists();
    SetObjectAlpha(world->m_AssemChild, 0.3);
    CounterClockwise = ToolReverse = AddTool = 0;
    ChainBuilt = false;
    StartValues();
    ParentObject = ChildObject = ToolParentObject = nullptr;
    ResetPickBuffers();
    // Depends on ChainIsNew still being false for a chain this tool built or loaded; that is why
    // the flag is set to true afterwards.
    ResetToFirstStep(false);
    ChainIsNew = true;
    FillObjectLists();
    ClearPickSelection();
    ShowStepPrompt();
    Refresh();
}

void CChainModeless::OnNew() {
    C3dWorld* world = World();
    if (!world) return;
    world->PickObjectsSingly = 0;
    Unrestricted();
    RestoreParentInLists();
    for (C3dObject* c : CenterObjects)
        SetObjectAlpha(c, 0.3);
    for (C3dObject* o : {ParentObject, ChildObject, ToolParentObject, world->m_AssemParent})
        SetObjectAlpha(o, 0.3);
    CounterClockwise = ToolReverse = AddTool = 0;
    ChainBuilt = false;
    ChainIsNew = true;
    // StartValues sets the index to -1, here and again inside ResetToFirstStep, so the selected
    // chain is put back after each.
    const int load = LoadChainIndex;
    StartValues();
    LoadChainIndex = load;
    ParentObject = ChildObject = ToolParentObject = nullptr;
    ResetPickBuffers();
    // The finished chain keeps its copies: once they leave this list, nothing done for the next
    // chain deletes them.
    CreatedObjects.clear();
    ResetToFirstStep(true);
    LoadChainIndex = load;
    FillObjectLists();
    ClearPickSelection();
    ShowStepPrompt();
    Refresh();
}

void CChainModeless::ApplyAddTool() {
    if (AddTool) {
        Step = 11;
        return;
    }
    // Switching the tool off drops its picks, modes and parent, so nothing of it is left when a
    // tool is wanted again. Step 10 is where the choice was made.
    ResetPicks(ToolPointPicks, 4);
    ResetPicks(ToolFacePicks, 3);
    ToolPointMode = ToolFaceMode = ToolParentObjectIndex = 0;
    if (ToolParentObject) {
        ResetHighlights(ToolParentObject);
        SetObjectAlpha(ToolParentObject, 0.3);
        ToolParentObject = nullptr;
    }
    Step = 10;
}

void CChainModeless::OnAddTool() {
    C3dWorld* world = World();
    if (!world) return;
    // Flipped before ApplyAddTool, which reads the new value to choose between step 11 and step
    // 10.
    AddTool = AddTool ? 0 : 1;
    world->PickObjectsSingly = 0;
    ApplyAddTool();
    SubPick = 0;
    ShowStep();
}

void CChainModeless::OnAddChild() {
    GoToPickStep(14);
}

void CChainModeless::OnDeleteChild() {
    GoToPickStep(15);
}

void CChainModeless::GoToPickStep(int step) {
    C3dWorld* world = World();
    if (!world) return;
    Step = step;
    SubPick = 0;
    world->PickObjectsSingly = 0;
    ShowStep();
}

void CChainModeless::ShowStep() {
    SetStepLeds(Step);
    ShowStepPrompt();
    HighlightStepObjects();
    Refresh();
}

void CChainModeless::OnNextCenter() {
    C3dWorld* world = World();
    if (!world) return;
    // The three values grow together because OnCompute uses one index for all wheels. The radius
    // of 0 marks the wheel as unfinished until its own step is done.
    Radii.push_back(0);
    ChainInWheel.push_back(0);
    ++WheelCount;
    world->PickObjectsSingly = 0;
    Step = 3;
    SubPick = 0;
    ShowStep();
}

void CChainModeless::OnTest() {
    C3dWorld* world = World();
    if (!world || !ChainBuilt) return;
    C3dObjectChain* chain = world->GetChainByName(ChainName);
    if (!chain) return;
    DefineEngineChain(chain);
    // The links leave the parent for the whole run and return after the last position.
    MoveChainLinks(chain, false);
    const double step = chain->m_StepAngle;
    for (int i = 1; i <= 10; ++i) {
        // For a step angle of 30 the travel is 3, 6, 9 and so on to 27, then the angle itself. The
        // chain is left one full step along until ResetChainTravel returns it.
        world->CreateChain(chain, i < 10 ? i * 0.1 * step : step, false, 0);
        if (CModelDocument* doc = Document()) doc->RedrawViews();
        if (m_view) m_view->ShowTestPosition();
    }
    MoveChainLinks(chain, true);
}

void CChainModeless::OnCounterClockwise() {
    // OnCompute reads the control itself, so a built chain is simply computed again with the new
    // direction.
    if (ChainBuilt) OnCompute();
}

void CChainModeless::OnToolReverse() {
    ToolReverse = ToolReverse ? 0 : 1;
    if (ChainBuilt) {
        // Going back takes the built chain out first; OnCompute then deletes the old tool and
        // places a new one with the reversed setting.
        OnBack();
        OnCompute();
    }
}

// Refills the tool's state from a stored chain by replaying the picks: Step is set to each
// question in turn and OnObjectPicked is called as if the object had been clicked. The chain
// itself is not rebuilt.
void CChainModeless::OnLoadChain(int index) {
    C3dWorld* world = World();
    if (!world) return;
    if (m_view) m_view->ReadControls();
    if (index < 0 || index >= static_cast<int>(ChainList.size())) return;
    C3dObjectChain* chain = ChainList[static_cast<size_t>(index)].second;
    if (world->ReturnChainPlaceInArray(chain->m_Name) < 0) return;
    LoadChainIndex = index;
    // Clears what belonged to the previous chain but leaves that chain in the model. It also
    // resets the load index, which is therefore set again.
    OnNew();
    LoadChainIndex = index;
    ChainName = chain->m_Name;
    LinkCount = chain->m_CopiedAmount;
    WheelCount = chain->m_NumWheels;
    Radii.assign(static_cast<size_t>(WheelCount), 0.0);
    ChainInWheel.assign(static_cast<size_t>(WheelCount), 0);
    ChainFlag = chain->m_ChainFlag;
    int stop = 0;
    for (int j = 0; j < WheelCount; ++j) {
        // Step 0 makes OnObjectPicked append the object as a wheel centre, which serves for all
        // the wheels.
        Step = 0;
        if (j < chain->m_CenterObjects.GetSize()) OnObjectPicked(chain->m_CenterObjects[j], stop);
        if (j < chain->m_CenterPoints.GetSize() && chain->m_CenterPoints[j])
            CenterAttachments.emplace_back(chain->m_CenterPoints[j]->CopyAssemPointClass());
        Radii[static_cast<size_t>(j)] = chain->m_Radius[static_cast<size_t>(j)];
        ChainInWheel[static_cast<size_t>(j)] = chain->m_WheelDirection[j] ? 1 : 0;
    }
    Step = 6;
    OnObjectPicked(chain->m_Parent, stop);
    Step = 7;
    // The original picks are not stored in the chain, so points and directions come back as typed
    // values: mode 2 for directions, mode 5 for points. Those modes skip the conversion to world
    // coordinates, which the stored values have behind them.
    ParentFaceMode = 2;
    if (chain->m_Normal) std::copy(chain->m_Normal->m_Direction, chain->m_Normal->m_Direction + 3, TypedValues[4]);
    Step = 8;
    C3dObject* first = chain->m_Children.GetSize() > 0 ? chain->m_Children[0] : nullptr;
    OnObjectPicked(first, stop);
    if (first) ChainedObjects.push_back(first);
    Step = 9;
    ConnectionPointMode = 5;
    if (chain->m_ConnectionPoint) {
        std::copy(chain->m_ConnectionPoint->m_Point, chain->m_ConnectionPoint->m_Point + 3, TypedValues[5]);
        ConnectionAttachment = BuildPointAttachment(Connection, 0);
    }
    CreatedObjects.clear();
    const bool recorded = HasRecord(world, ChainName);
    if (chain->m_ToolParent) {
        AddTool = 1;
        Step = 11;
        OnObjectPicked(chain->m_ToolParent, stop);
        // Without a record the first tool found under the tool parent is taken as the chain's own.
        if (!recorded)
            for (int i = 0; i < chain->m_ToolParent->Children.GetCount(); ++i)
                if (C3dObject* c = chain->m_ToolParent->Children.GetAt(i); c->IsKindOfName("C3dObjectTool")) {
                    CreatedObjects.push_back(c);
                    break;
                }
        Step = 12;
        ToolPointMode = 5;
        if (chain->m_ToolPoint) std::copy(chain->m_ToolPoint->m_Point, chain->m_ToolPoint->m_Point + 3, TypedValues[6]);
        Step = 13;
        ToolFaceMode = 2;
        if (chain->m_ToolFace)
            std::copy(chain->m_ToolFace->m_Direction, chain->m_ToolFace->m_Direction + 3, TypedValues[7]);
    }
    // Step 14 appends the remaining children as extra links and moves them from the add list to
    // the delete list.
    Step = 14;
    for (int k = 1; k < chain->m_Children.GetSize(); ++k)
        OnObjectPicked(chain->m_Children[k], stop);
    if (recorded) {
        // The objects this tool made for the chain, and nothing a user made under those names.
        CreatedObjects = ChainCreatedObjects(world, ChainName);
    } else {
        // A chain read from a file: the copies of the link's own class.
        for (C3dObject* link : ChainedObjects)
            for (int i = 1; i < LinkCount; ++i) {
                CString name;
                name.Format("%s_%d", link->Name.GetString(), i);
                C3dObject* copy = world->FindObject(name);
                if (copy && copy->GetRuntimeClass() == link->GetRuntimeClass()) CreatedObjects.push_back(copy);
            }
    }
    Step = kChainDone;
    Refresh();
    ChainBuilt = true;
    AdvancePickStep();
    // Set last, because OnNew had made it true. From here on a compute replaces the loaded chain,
    // and a reset or a step back removes it.
    ChainIsNew = false;
}

} // namespace dravik
