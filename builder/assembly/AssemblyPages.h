#pragma once
// The pages of the Component Assembly tool over the pick-step machine: what is shared by them (the
// object combos, the child's saved state, the take-back and the re-open routing) and the pages.

#include <vector>

#include "assembly/PickStepMachine.h"
#include "fw/Collections.h"

class CAttachBase;
class CAttachFace;
class CAttachPoint;

namespace dravik {

class CToolDimming;

// The child's placement before the pages touched it.
struct SavedChildRecord {
    CAttachBase* attachment = nullptr; // not owned: the child's earlier attachment
    int assembled = 0;
    C3dObject* parent = nullptr;
    CObArray axes; // engine axes of the child's subtree in world terms (records owned)
    C3dObject* branch = nullptr;
    CAttachBase* branchAttachment = nullptr;
    int branchAssembled = 0;
};

// State the assembly pages share while the tool is open.
struct AssemblySession {
    C3dObject* ReopenObject = nullptr;
    int ChildAssembledFlag = 0;
    SavedChildRecord Saved;
    // Switches the tool to the page that made an assembled child (the tool sets it).
    void (*ReopenInPage)(void* tool, int page) = nullptr;
    void* Tool = nullptr;
};
AssemblySession& Assembly();
// Deletes the saved engine axes.
void ClearSavedAxes();

// Page indices of the tool.
enum AssemblyPageIndex {
    kPageFacePoint = 0,
    kPageThreePoints,
    kPageTwoPoints,
    kPagePartTool,
    kPageParent,
    kPageWire
};

// The page that made an object's attachment, seen from the face-and-point page; -1 nothing, -2 the
// face-and-point page itself.
int FacePointReopenRoute(const C3dObject* object);
// Seen from the parent-assignment page: -2 itself.
int ParentReopenRoute(const C3dObject* object);

class CAssemblyPage : public CPickStepMachine {
public:
    CAssemblyPage(std::vector<PickStep> steps, int modeCount);
    // Takes back an unfinished assembly (page left, tool closed).
    virtual void RestoreChildState() = 0;
    // Fills the combos from the tool's candidate list.
    void FillObjectCombos(const std::vector<C3dObject*>& candidates);

    int AssembledThisSession = 0;
    // The page's index in the tool.
    int PageIndex = 0;
    // Combo entries: entry 0 ("Pick") has no object.
    std::vector<C3dObject*> ChildCombo{nullptr};
    std::vector<C3dObject*> ParentCombo{nullptr};
    int ChildObjectIndex = 0;
    int ParentObjectIndex = 0;
    // Whether the Compute button is enabled (steps at which the page can assemble).
    bool ComputeEnabled() const;
    int ShownTab() const override { return PageIndex; }

protected:
    // The re-open test of step 0: true when the pick was taken as a re-open.
    bool TryReopen(C3dObject* object, int& handled, bool force, int route);
    void SelectInCombo(std::vector<C3dObject*>& combo, int& index, C3dObject* object);
    void RemoveFromParentCombo(C3dObject* object);
    // Entries of objects deleted from the model leave the combos.
    void PruneCombos();
    void AddParentCandidate(C3dObject* object);
    std::vector<C3dObject*> m_candidates;
};

// One point attachment from the sub-pick records of one point, or its typed point (object-local).
CAttachPoint* MakePointAttachment(int mode, const PickRecord records[4], const double typed[3]);

// A page that records an attachment on the child and moves it under the parent: it keeps the
// child's state to take an unconfirmed assembly back, cuts loose a branch that holds the parent, and
// puts the child back where it was when the attachment cannot be solved.
class CAttachingPage : public CAssemblyPage {
public:
    using CAssemblyPage::CAssemblyPage;
    void RestoreChildState() override;
    void OnBack() override;
    void OnReset() override;
    void OnNew();
    void OnTabSelected() override;

    // The offset boxes (the angle only where the page has one) and Reverse.
    CString OffsetX = "0.0", OffsetY = "0.0", OffsetZ = "0.0", OffsetAngle = "0.0";
    int ReverseChecked = 0;
    int ChildStateSaved = 0;
    double SavedOrigin[3] = {0, 0, 0}, SavedRotation[3] = {0, 0, 0};
    double SavedBranchOrigin[3] = {0, 0, 0}, SavedBranchRotation[3] = {0, 0, 0};

protected:
    // The page's own attachment from its picks.
    virtual CAttachBase* MakeAttachment() = 0;
    virtual bool HasAngle() const { return true; }
    virtual void ReopenAssembly() = 0;
    // Compute: checks every box first, then makes and solves the attachment.
    void Assemble();
    void TakeObject(const PickStep& step, C3dObject* object, int& handled, bool force) override;
    void BackFrom(const PickStep& step, bool leaving) override;
    void ReadyReached() override;
    // Offsets and angle from the boxes into an attachment; false when the texts are not all numbers.
    bool FillOffsets(CAttachBase* attachment) const;
    void SaveChildState();
    void TakeBackInSteps();
    void KeepAssembly();
    // Replays a point attachment into the point step now current and marks its point.
    void ReplayPoint(CAttachPoint* point);
    // Takes the object of an object step while re-opening.
    void ReplayObject(int step, C3dObject* object);
    // The page a step-0 object is re-opened in (-2 this page, -1 none), or kTakeAsNew.
    static constexpr int kTakeAsNew = -3;
    virtual int Route(const C3dObject* object) const;
    CAttachFace* MakeFace(int side, int mode);
    void ReplayFace(int side, int slot, CAttachFace* face);
    // The steps of the object steps of the child and the parent.
    int m_childStep = 0, m_parentStep = 3;

private:
    void DetachParentBranch(C3dObject* parent, C3dObject* child);
    void PutChildBack(C3dObject* child);
    void PutBranchBack(C3dObject* child);
};

// "Face & Point": a face and a point on the child onto a face and a point on the parent.
class CAssemblyTab1 : public CAttachingPage {
public:
    enum Slot { kChildFaceMode = 0, kChildPointMode, kParentFaceMode, kParentPointMode };
    CAssemblyTab1();
    void OnOK() { Assemble(); } // Compute, and every later change of Reverse or an offset
    void OnReverse(int checked);
    void OnOffsetKillFocus() { Assemble(); }

protected:
    CAttachBase* MakeAttachment() override;
    void ReopenAssembly() override;
    void BackFrom(const PickStep& step, bool leaving) override;
    void PointFinished(const PickStep& step, const double point[3]) override;
    void EnableStepControls() override;
    CString DonePrompt() const override { return "Select Reverse/Reset/Finish"; }
};

// "3 Points" and "2 Points": points on the child laid onto as many points on the parent.
class CAssemblyPointsPage : public CAttachingPage {
public:
    // count: points per side (3 or 2).
    explicit CAssemblyPointsPage(int count);
    void OnOK() { Assemble(); }
    void OnOffsetKillFocus() { Assemble(); }
    void OnReverse(int checked);
    int PointCount() const { return m_count; }

protected:
    CAttachBase* MakeAttachment() override;
    void ReopenAssembly() override;
    bool HasAngle() const override { return m_count == 2; }
    void PointFinished(const PickStep& step, const double point[3]) override;
    void EnableStepControls() override;
    void AdvanceDone() override;
    bool DoneShowsRowsDone() const override { return true; }
    CString DonePrompt() const override { return "Select Assembly/Reset"; }

private:
    int m_count;
};

// "Part / Tool": a part's or tool's own axis laid on a face of the parent, its origin on a point.
class CAssemblyTab4 : public CAttachingPage {
public:
    enum Slot { kParentFaceMode = 0, kParentPointMode };
    CAssemblyTab4();
    void OnOK() { Assemble(); }
    void OnReverse(int checked);
    void OnOffsetKillFocus() { Assemble(); }
    void OnTabSelected() override;
    void OnReset() override;
    // 0 X, 1 Y, 2 Z.
    int ChildAxis = 2;
    static int AxisFromChildVector(const double v[3]);

protected:
    CAttachBase* MakeAttachment() override;
    void ReopenAssembly() override;
    int Route(const C3dObject* object) const override;
    bool ObjectAllowed(const PickStep& step, C3dObject* object) override;
    void TakeObject(const PickStep& step, C3dObject* object, int& handled, bool force) override;
    void PointFinished(const PickStep& step, const double point[3]) override;
    void EnableStepControls() override;
    CString DonePrompt() const override { return "Select Reverse/Reset/Finish"; }

private:
    void FillChildList();
};

// "Chid & Parent": a new parent for an object, its world placement and attachment kept.
class CAssemblyTab5 : public CAssemblyPage {
public:
    CAssemblyTab5();
    static constexpr int kIndex = 4;
    void OnOK();
    void OnBack() override;
    void OnReset() override;
    void OnNew();
    void OnTabSelected() override;
    void RestoreChildState() override;

    int ParentSaved = 0;

protected:
    void TakeObject(const PickStep& step, C3dObject* object, int& handled, bool force) override;
    bool ObjectAllowed(const PickStep& step, C3dObject* object) override;
    void EnableStepControls() override;
    CString DonePrompt() const override { return "Select New/Back/Reset"; }

private:
    void ReopenAssembly();
    void SaveParent();
};

// "Wire": a wire spanned between a point of a first and a point of a second object.
class CAssemblyTab6 : public CAssemblyPage {
public:
    CAssemblyTab6();
    void OnOK();
    void OnReset() override;
    void OnTabSelected() override;
    void RestoreChildState() override;
    double FirstPoint[3] = {0, 0, 0}, SecondPoint[3] = {0, 0, 0};
    double WireLength = 0;
    int CanPickObject(C3dObject* object) override;

protected:
    bool ObjectAllowed(const PickStep& step, C3dObject* object) override;
    void TakeObject(const PickStep& step, C3dObject* object, int& handled, bool force) override;
    void PointFinished(const PickStep& step, const double point[3]) override;
    void BackFrom(const PickStep& step, bool leaving) override;
    void EnableStepControls() override;
    bool DoneShowsRowsDone() const override { return true; }
    CString DonePrompt() const override { return "Select Compute/Reset/Back"; }

private:
    void ReopenWire();
    void ReplayEnd(int step, CAttachPoint* point);
};

// Control ids the pages enable.
enum AssemblyControl {
    kCtlNew = 2500,
    kCtlBack = 2499,
    kCtlReset = 2446,
    kCtlCompute = 1,
    kCtlReverse = 2501,
    kCtlOffsetX = 2447,
    kCtlOffsetY = 2448,
    kCtlOffsetZ = 2449,
    kCtlOffsetAngle = 2450,
    kCtlChildObject = 2489,
    kCtlChildFaceMode = 2485,
    kCtlChildPointMode = 2487,
    kCtlParentObject = 2490,
    kCtlParentFaceMode = 2486,
    kCtlParentPointMode = 2488,
    kCtlAssignChild = 2540,
    kCtlAssignParent = 2453,
    kCtlPartChild = 2539,
    kCtlPartAxis = 2541,
    kCtlPartParent = 2542,
    kCtlWireList = 2756,
    kCtlWireFirst = 2562,
    kCtlWireFirstMode = 2504,
    kCtlWireSecond = 2563,
    kCtlWireSecondMode = 2505,
};

} // namespace dravik
