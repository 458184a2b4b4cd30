#pragma once
// "Chain Objects Assembly" without its window: sixteen pick steps (wheel centre objects, centre and
// radius points, the parent and the face whose normal is the chain's axis, the link object and its
// connection point, an optional tool and further links), then Compute lays copies of the links
// around the wheels into a tool-chain magazine of the world, places them at travel 0 and hangs them
// under the parent. Back, Reset, New, Test, loading a chain of the model and closing are here too.
// The window mirrors the members and lists; typed points come from ChainView::EditTypedValue.

#include "core/PickRouting.h"
#include "core/ToolDimming.h"

#include "fw/String.h"

#include <memory>
#include <vector>

class C3dObject;
class C3dObjectChain;
class C3dWorld;
class CAttachFace;
class CAttachPoint;

namespace dravik {

class CModelDocument;

// Control ids of the chain dialog.
inline constexpr int kChainFirstCenterList = 1222, kChainFirstCenterMode = 2453, kChainFirstRadiusMode = 2456,
                     kChainCenterList = 2454, kChainCenterMode = 2455, kChainRadiusMode = 2457,
                     kChainParentList = 1223, kChainParentFaceMode = 1225, kChainChildList = 1224,
                     kChainConnectionMode = 1226, kChainToolParentList = 1227, kChainToolPointMode = 2458,
                     kChainToolFaceMode = 2459, kChainAddChildList = 2633, kChainDeleteChildList = 2634,
                     kChainLoadList = 1228, kChainLinkCount = 2621, kChainToolAxis = 2629,
                     kChainFirstRadius = 2624, kChainRadius = 2626, kChainName = 2637,
                     kChainInFirstWheel = 2420, kChainInWheel = 2640, kChainCcw = 2349, kChainToolReverse = 2351,
                     kChainAddTool = 2350, kChainNew = 2500, kChainBack = 2499, kChainReset = 2506,
                     kChainCompute = 1, kChainAddChild = 2631, kChainDeleteChild = 2632, kChainNextCenter = 2638,
                     kChainTest = 2507;

inline constexpr const char* kChainRadiusOnCentre = "Radius point can't be the same as center point, Pick a new "
                                                    "radius point or alternatively enter radius length.";
inline constexpr const char* kChainRadiusNotPositive = "Radius must be larger than 0";
inline constexpr const char* kChainBadDirection = "Normalized Chosen Face does not equal 1, try again";
inline constexpr const char* kChainNoName = "Can't Create A Chain Without A Name";
inline constexpr const char* kChainNameTaken = "A Chain With The Given Name, AllReady Exists";
inline constexpr const char* kChainToolFailed =
    "can not assemble chosen object,please make sure details were chosen apropriately";
inline constexpr const char* kChainRemoveChild =
    "Are you sure you would like to remove the chosen object from the child objects list";
inline constexpr const char* kChainUnfinished =
    "Every wheel needs its center object, center point and radius before the chain can be computed.";
inline constexpr const char* kChainNotReady = "Pick the wheels, the parent face, the child object and its "
                                              "connection point before computing the chain.";

// One row of the step table.
struct ChainStep {
    const char* heading;     // "" for none
    const char* instruction; // "" for none
    int led;                 // -1 for none
    int control;             // the step's own list or mode combo, -1 for none
};
inline constexpr int kChainSteps = 16, kChainDone = 16;
const ChainStep& ChainStepAt(int step);

enum class ChainLed { Done, Current, ToCome };

struct ChainPick {
    int point = -1;
    int face = -1;
    CString name;
};

struct ChainListEntry {
    CString text;
    C3dObject* object = nullptr; // null: "Pick"
};

// What the window does for the tool.
class ChainView {
public:
    virtual ~ChainView() = default;
    // The controls show the members / the members take the controls' values.
    virtual void UpdateControls() {}
    virtual void ReadControls() {}
    virtual void SetStatusText(const CString& text) { (void)text; }
    // The point-entry dialog with x, y, z; false when it was cancelled.
    virtual bool EditTypedValue(double xyz[3]) {
        (void)xyz;
        return false;
    }
    // After each test position: views redrawn, pending messages handled.
    virtual void ShowTestPosition() {}
};

class CChainModeless : public PickTargetProtocol {
public:
    CChainModeless();
    ~CChainModeless() override;
    CChainModeless(const CChainModeless&) = delete;
    CChainModeless& operator=(const CChainModeless&) = delete;
    void SetView(ChainView* view) { m_view = view; }

    void OnInitDialog();
    void OnClose();

    // ---- pick protocol ----
    void GetPickRequest(PickRequest& request) override;
    int CanPickObject(C3dObject* object) override;
    void OnObjectPicked(C3dObject* object, int& stop) override;
    void OnFacePicked(int face, const CString& objectName) override;
    void OnPointPicked(int point, int face, const CString& objectName) override;
    void AdvancePickStep() override;

    // ---- commands ----
    void OnCompute();
    void OnBack();
    void OnReset();
    void OnNew();
    void OnAddTool();
    void OnAddChild();
    void OnDeleteChild();
    void OnNextCenter();
    void OnTest();
    void OnCounterClockwise();
    void OnToolReverse();
    void OnLoadChain(int index);
    void OnModeChanged(int control, int mode);
    void OnObjectChosen(int control, int index);
    // first: box 2624 (the first wheel), else box 2626 (the last wheel); the value typed.
    void OnRadiusTyped(bool first, double radius);

    bool ControlEnabled(int id) const;
    ChainLed LedOf(int step) const { return step >= 0 && step < kChainSteps ? m_leds[step] : ChainLed::ToCome; }
    CString Prompt() const { return m_prompt; }

    // ---- members ----
    int Step = 0;
    int SubPick = 0;
    int WheelCount = 2;
    int FirstCenterObjectIndex = 0, FirstCenterPointMode = 0, FirstRadiusPointMode = 0;
    int CenterObjectIndex = 0, CenterPointMode = 0, RadiusPointMode = 0;
    int ParentObjectIndex = 0, ParentFaceMode = 0, ChildObjectIndex = 0, ConnectionPointMode = 0;
    int ToolParentObjectIndex = 0, ToolPointMode = 0, ToolFaceMode = 0;
    int LinkCount = 2;
    int ToolAxis = 2;
    int AddChildIndex = 0, DeleteChildIndex = 0;
    int LoadChainIndex = -1;
    std::vector<double> Radii{0, 0};
    CString ChainName;
    std::vector<int> ChainInWheel{0, 0};
    int CounterClockwise = 0, ToolReverse = 0, AddTool = 0, ChainFlag = 0;
    C3dObject* ParentObject = nullptr;
    C3dObject* ChildObject = nullptr;
    C3dObject* ToolParentObject = nullptr;
    std::vector<C3dObject*> CenterObjects;
    std::vector<std::unique_ptr<CAttachPoint>> CenterAttachments;
    std::vector<C3dObject*> ChainedObjects;
    std::vector<C3dObject*> CreatedObjects;

    ChainPick CenterPicks[4], RadiusPicks[4], ParentFacePicks[3], ConnectionPicks[4], ToolPointPicks[4],
        ToolFacePicks[3];
    // First centre, first radius, later centre, later radius, parent face, connection, tool point, tool face.
    double TypedValues[8][3] = {};
    std::unique_ptr<CAttachPoint> ConnectionAttachment;
    bool ChainIsNew = true;
    bool ChainBuilt = false;
    // Number of the last tool deleted, -1 for none.
    int ReusableToolNumber = -1;

    // The lists: centre objects (1222, 2454 alike), parent, child, tool's parent, able to add, able
    // to delete; the chains of the world.
    std::vector<ChainListEntry> CenterList, ParentList, ChildList, ToolParentList, AddList, DeleteList;
    std::vector<std::pair<CString, C3dObjectChain*>> ChainList;
    std::vector<ChainListEntry>* ListOf(int control);

    // Every alpha the tool changes is kept here and given back on closing.
    CToolDimming Dimming;

    // ---- the pieces of Compute (tests reach them) ----
    enum PointKind { WheelCentre, WheelRadius, Connection, ToolPoint };
    enum FaceKind { ChainNormal, ToolFace };
    // The wheel is the wheel whose centre it is (0 first); null when the picks give no point.
    std::unique_ptr<CAttachPoint> BuildPointAttachment(PointKind kind, int wheel);
    std::unique_ptr<CAttachFace> BuildFaceAttachment(FaceKind kind);
    static double PointDistance(const double a[3], const double b[3]);
    C3dObject* CopyLinkObject(int n);
    void DeleteCreatedObjects();
    // The number a tool's name ends in after its last "_"; -1 when it ends in no number.
    static int ToolNumberOfName(const CString& name);

private:
    C3dWorld* World() const;
    CModelDocument* Document() const;
    void SetStepLeds(int step);
    void ResetToFirstStep(bool keepChain);
    void ShowStepPrompt();
    bool EnterTypedValues();
    void HighlightStepObjects();
    // The step's LEDs, prompt and highlighted objects, then the window.
    void ShowStep();
    // Goes to a step at its first pick.
    void GoToPickStep(int step);
    void FillObjectLists();
    void FillChainList();
    void SelectObjectInList(C3dObject* object, int control);
    void RestoreParentInLists();
    void SetSceneTransparency(double alpha, int mode);
    void ResetPickBuffers();
    void ApplyAddTool();
    void SetObjectAlpha(C3dObject* object, double alpha);
    void ClearPickSelection();
    void StartValues();
    void ResetFaceLock();
    void Unrestricted();
    int PointModeOf(int step) const;
    int FaceModeOf(int step) const;
    // Completes a wheel's radius step; false when the radius point lies on the centre.
    bool FinishWheel(int wheel, const double* typedRadius);
    void AddChainTool(C3dObjectChain* chain);
    void DefineEngineChain(C3dObjectChain* chain);
    void MoveChainLinks(C3dObjectChain* chain, bool toParent);
    // Links back at travel 0 (engine chain again, detached, placed, back under the parent).
    void ResetChainTravel(C3dObjectChain* chain);
    // Takes the chain named ChainName out of the world (travel 0 first); deleteCreated deletes the
    // copies and tools this tool made.
    void RemoveNamedChain(bool deleteCreated);
    bool WheelsComplete() const;
    // The copy's subtree takes the source's alphas from before the dimming (kept for the restore).
    void KeepOwnAlphas(C3dObject* source, C3dObject* copy);
    void Refresh();
    void Message(const char* text);
    ChainView* m_view = nullptr;
    ChainLed m_leds[kChainSteps] = {};
    CString m_prompt;
    bool m_enteringTyped = false;
};

// The open chain tool, null without one.
extern CChainModeless* OpenChainTool;

// The objects the chain tool made for a chain of a world (so that a later load and Compute replace
// only those); cleared when the world goes.
std::vector<C3dObject*> ChainCreatedObjects(C3dWorld* world, const CString& chainName);

} // namespace dravik
