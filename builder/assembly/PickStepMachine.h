#pragma once
// The pick-step machine of the assembly and measure pages. A page is a table of steps (what each
// step asks for, which object it works on, where its picks go) plus its own handling of the
// finished picks; the machine answers the view's pick protocol, counts sub-picks, turns a point
// buffer into one point by the step's mode, marks points, steps back and shows LEDs, bold labels
// and prompts through a view interface that tests replace.

#include <vector>

#include "core/PickRouting.h"
#include "core/TabHosts.h"
#include "fw/String.h"

class C3dObject;
class C3dWorld;

namespace dravik {

class CModelDocument;
class CToolDimming;

// The dimming of the open pick tool: every alpha a page changes is kept there first.
CToolDimming*& OpenToolDimming();

// Point modes and face modes of the mode combos.
enum PointMode {
    kPointPick = 0,
    kPoint2Center,
    kPoint3Center,
    kPoint4Center,
    kPointIntersection,
    kPointEdit
};
enum FaceMode { kFacePick = 0, kFace3Points, kFaceVectorEdit, kFace2Points };

// Half away from zero at the fifth decimal.
double RoundTo5Decimals(double v);

// The point of a finished point step from the sub-pick buffer (typed: the typed point). False with
// a message text for points that give no centre or intersection (out then holds 0, 0, 0).
bool PointFromBuffer(int mode, const double buffer[4][3], const double typed[3], double out[3], CString& why);

enum class LedColour { Red, Green };

// What a page shows; the dialog pages implement it over their controls, tests record it.
class CPickPageView {
public:
    virtual ~CPickPageView() = default;
    virtual void SetLed(int row, LedColour colour, bool lit) = 0;
    virtual void SetLabelBold(int row, bool bold) = 0;
    virtual void EnableControl(int control, bool enable) = 0;
    virtual void SetStatusText(const CString& text) = 0;
    virtual void ShowMessage(const CString& text) = 0;
    virtual bool AskYesNo(const CString& text) = 0;
    // The typed-value dialog with x, y, z (0 when it opens); false when it was cancelled.
    virtual bool EditTypedValue(double xyz[3]) = 0;
    // The controls show the page's members / the members take the controls' values.
    virtual void ControlsFromMembers() {}
    virtual void MembersFromControls() {}
};

enum class StepKind { Object, Face, Point, Ready, Done };

// How a point step wants its point: on the face picked before (after face mode Pick), anywhere, or
// on the face under the cursor.
enum class PointWant { AfterFace, Free, OnFace, AnyOnly };

struct PickStep {
    PickStep(StepKind kind_ = StepKind::Done, int side_ = 0, int modeSlot_ = -1, int point_ = 0,
             int mark_ = -1, int row_ = -1, CString head_ = CString(), PointWant want_ = PointWant::OnFace,
             int faceStep_ = -1)
        : kind(kind_), side(side_), modeSlot(modeSlot_), point(point_), mark(mark_), row(row_), head(head_),
          want(want_), faceStep(faceStep_) {}
    StepKind kind;
    int side;     // the object the step takes or works on (0 child/first, 1 parent/second, ...)
    int modeSlot; // Modes[] entry of a face or point step
    int point;    // number of the point on its side (record row)
    int mark;     // marked point of a point step, -1 none
    int row;      // LED and label row, -1 none
    CString head; // prompt head ("Child Point:")
    PointWant want;
    int faceStep;                      // the face step a point step follows (AfterFace)
    CString what = "Select An Object"; // prompt of an object step after its head
};

struct PickRecord {
    int point = -1;
    int face = -1;
    CString name;
};

class CPickStepMachine : public PickTargetProtocol, public CTabPage {
public:
    static constexpr int kSides = 4;
    static constexpr int kPoints = 3;
    static constexpr int kSubPicks = 4;

    CPickStepMachine(std::vector<PickStep> steps, int modeCount);
    ~CPickStepMachine() override = default;

    void SetView(CPickPageView* view) { m_view = view; }
    CPickPageView* View() const { return m_view; }

    // ---- pick protocol ----
    void GetPickRequest(PickRequest& request) override;
    int CanPickObject(C3dObject* object) override;
    void OnObjectPicked(C3dObject* object, int& stop) override;
    void OnFacePicked(int face, const CString& objectName) override;
    void OnPointPicked(int point, int face, const CString& objectName) override;
    void AdvancePickStep() override;

    // ---- tab page ----
    void ShowPage(bool) override {}
    void MovePage(const TabRect&, bool) override {}
    void OnTabSelected() override;

    // ---- the page's own controls ----
    // A mode combo changed: the step of that mode starts again.
    void SetMode(int slot, int mode);
    // An object chosen in a combo, as if picked at the step that takes that side.
    void ChooseObject(C3dObject* object);
    virtual void OnBack();
    virtual void OnReset();

    // ---- state ----
    const std::vector<PickStep>& Steps() const { return m_steps; }
    const PickStep& Current() const;
    int Step = 0;
    int SubPick = 0;
    std::vector<int> Modes;
    C3dObject* Objects[kSides] = {nullptr, nullptr, nullptr, nullptr};
    double Buffer[4][3] = {};
    // Every point pick by side, point number and sub-pick; faces by side and sub-pick.
    PickRecord PointPicks[kSides][kPoints][kSubPicks];
    PickRecord FacePicks[kSides][3];
    int Faces[kSides] = {-1, -1, -1, -1};
    double TypedPoints[kSides][kPoints][3] = {}; // local to the side's object
    double TypedWorldPoint[3] = {0, 0, 0};
    double FaceVectors[kSides][3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    double Points[kSides][kPoints][3] = {}; // finished points, world, rounded

    // The status text of the current step.
    CString Prompt() const;
    // The world and document of the active model; null without one.
    static C3dWorld* ActiveWorld();
    static CModelDocument* ActiveDocument();
    // Alpha of an object (null: redraw only); pages route it through their tool's dimming.
    virtual void SetObjectAlpha(C3dObject* object, double alpha);
    // Objects deleted from the model meanwhile are let go; the page then starts again. True when
    // every object the page holds is still there.
    bool KeepLiveObjects();

protected:
    // ---- page hooks ----
    virtual bool ObjectAllowed(const PickStep& step, C3dObject* object);
    // Takes the object of an object step; may report the pick handled (re-open).
    virtual void TakeObject(const PickStep& step, C3dObject* object, int& handled, bool force);
    // A finished point (world, rounded) of a point step.
    virtual void PointFinished(const PickStep& step, const double point[3]);
    virtual void ReadyReached() {}
    // Back from the step; leaving tells whether the page returns to the step before.
    virtual void BackFrom(const PickStep& step, bool leaving);
    virtual void EnableStepControls() {}
    virtual void HighlightStepObjects();
    virtual CString ReadyPrompt() const { return "Select Assembly/Reset"; }
    virtual CString DonePrompt() const { return CString(); }
    // Whether marked points are the rounded points (else the points as picked).
    virtual bool MarksRounded() const { return true; }
    // Whether the last step shows every row done (else it leaves the display as it was).
    virtual bool DoneShowsRowsDone() const { return false; }
    // The step after an Advance at a Done step: nothing by default.
    virtual void AdvanceDone() {}

    void ShowStep(int step);
    void ResetStepDisplay();
    void ShowStepPrompt();
    void ClearBuffer();
    void Refresh();
    void Message(const CString& text);
    int StepOfSide(StepKind kind, int side) const;
    int StepOfMode(int slot) const;
    void SetWorldObject(int side, C3dObject* object);
    void ResetHighlights(C3dObject* object);
    int RowCount() const;
    // Completes a point step; false when the points gave nothing (message shown, step restarts).
    bool FinishPoint(const PickStep& step);
    // The typed value of an Edit or Vector Edit step; true when it was taken.
    bool TakeTypedValue(const PickStep& step);

    std::vector<PickStep> m_steps;
    CPickPageView* m_view = nullptr;
    bool m_inTypedEntry = false;
};

// Removes face and point highlights of an object.
void ResetObjectHighlights(C3dObject* object);

} // namespace dravik
