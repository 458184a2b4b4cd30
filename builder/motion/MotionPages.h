#pragma once
// The linear and rotary engine pages without their windows. Both set an axis direction: typed, a unit
// axis, or from a picked face, three points (plane normal) or two points (vector); the rotary page
// also sets the centre of rotation from one to four picked points, its spindle number and short way.
// Each page is a pick target of the view; its controls are members that the page window shows.

#include "MotionModeless.h"

#include "vexel/3dWorld.h"

#include <map>

class C3dObjectEngin;
class CAttachFace;

namespace dravik {

// Control ids of the pages.
inline constexpr int kDirectionModeList = 2517, kDirectionObjectList = 2539, kCentreModeList = 2515,
                     kCentreObjectList = 2538, kSpindleEdit = 2557, kShortWayCheck = 2459;
inline constexpr int kDirectionLeds[3] = {2546, 2547, 2548};
inline constexpr int kCentreLeds[4] = {2542, 2543, 2544, 2545};
inline constexpr int kDirectionEdits[3] = {2467, 2468, 2469};
inline constexpr int kCentreEdits[3] = {2479, 2480, 2481};
inline constexpr int kLinearAxisButtons[3] = {2799, 2800, 2801};
inline constexpr int kRotaryAxisButtons[3] = {2802, 2803, 2804};

enum DirectionMode { DirPick, DirX, DirY, DirZ, DirThreePoints, DirTwoPoints, DirVectorEdit };
enum CentreMode { CentrePick, CentreTwoPoints, CentreThreePoints, CentreFourPoints, CentreLines, CentreEdit };

extern const char* const kDirectionModeTexts[7];
extern const char* const kCentreModeTexts[6];
inline constexpr const char* kPickObjectEntry = "Pick Object";
// A pick whose object left the model meanwhile.
inline constexpr const char* kPickObjectGone =
    "The object of this pick is no longer in the model. Pick again.";

// The shown, enabled and LED state of one control.
struct PageControl {
    bool shown = true;
    bool enabled = true;
    bool green = false; // LEDs: green = done, red = current or pending
    bool on = false;
};

// What a page window does for the page.
class IMotionPageView {
public:
    virtual ~IMotionPageView() = default;
    // The controls show the members.
    virtual void UpdateControls() {}
};

class CMotionDirectionPage : public CMotionPage {
public:
    void SetView(IMotionPageView* view) { m_view = view; }

    void GetPickRequest(PickRequest& request) override;
    int CanPickObject(C3dObject* object) override;
    void OnObjectPicked(C3dObject* object, int& stop) override;
    void OnPointPicked(int point, int face, const CString& objectName) override;
    void OnFacePicked(int face, const CString& objectName) override;
    void AdvancePickStep() override {}

    void OnTabSelected() override;
    void EnablePageControls(bool enable) override;
    void ResetPage() override;

    // Handlers of the controls.
    virtual void OnDirectionModeChange(int mode);
    void OnDirectionObjectListChange(int index);
    void OnVectorKillFocus();
    virtual void OnAxisButton(int axis);
    void ApplyTypedDirection();
    void ToPartFrame();
    // The object list: "Pick Object", then the dialog's objects but flat cubes.
    void FillObjectLists();

    int DirectionMode = DirVectorEdit;
    CString DirectionTexts[3] = {"1.0", "0.0", "0.0"};
    int PickStep = 0;
    bool DirectionObjectChosen = true;
    int PickStage = 0;
    std::vector<RowOption> ObjectList;
    int DirectionListSelection = 0;
    std::map<int, PageControl> Controls;

    PageControl& Control(int id) { return Controls[id]; }
    static CString Text(double value);

protected:
    explicit CMotionDirectionPage(bool rotary);
    // The engine the page edits when it is of the page's class, else null.
    C3dObjectEngin* PageEngine() const;
    CAttachFace*& DirectionFace(C3dObjectEngin* engine) const;
    // The page's engine, created for an object without one; null for an engine of another class.
    C3dObjectEngin* EnsureEngine();
    C3dObject* Edited() const;
    C3dWorld* World() const;
    CMotionModeless* Dialog() const { return CurrentMotionDialog; }
    void Update() {
        if (m_view) m_view->UpdateControls();
    }
    void SetLed(int id, bool green, bool on) {
        Control(id).green = green;
        Control(id).on = on;
    }
    void HideDirectionPickControls();
    void ResetWorldLock();
    // A point of a slot in world coordinates (whole static matrix of its object); false when its
    // object is gone or the point cannot be found.
    bool SlotPoint(const C3dWorld::SubPickSlot& slot, double out[3]);
    void AbandonDirectionPick();
    void StoreDirection(const double d[3]);
    void RestoreEngine();

    bool m_rotary;
    IMotionPageView* m_view = nullptr;
};

class CMotionLinear : public CMotionDirectionPage {
public:
    CMotionLinear() : CMotionDirectionPage(false) {}
};

class CMotionRotary : public CMotionDirectionPage {
public:
    CMotionRotary() : CMotionDirectionPage(true) {}

    void GetPickRequest(PickRequest& request) override;
    int CanPickObject(C3dObject* object) override;
    void OnObjectPicked(C3dObject* object, int& stop) override;
    void OnPointPicked(int point, int face, const CString& objectName) override;
    void OnFacePicked(int face, const CString& objectName) override;
    void RefreshAfterPick() override { Update(); }
    void OnTabSelected() override;
    void EnablePageControls(bool enable) override;
    void ResetPage() override;

    void OnDirectionModeChange(int mode) override;
    void OnAxisButton(int axis) override;
    void OnCentreModeChange(int mode);
    void OnCentreObjectListChange(int index);
    void OnCentreKillFocus(int coordinate);
    void OnSpindleIdKillFocus(const CString& text);
    void OnShortWayClicked(bool on);
    void EnableDirectionControls(bool enable);
    void EnableCentreControls(bool enable);
    // Direction and centre from the texts (the X, Y and Z modes).
    void ApplyTypedAxis();

    int CentreMode = CentreEdit;
    CString CentreTexts[3] = {"0.0", "0.0", "0.0"};
    int SpindleId = 0;
    int ShortWay = 0;
    int PickTarget = -1; // 0 direction, 1 centre, -1 nothing
    bool CentreObjectChosen = false;
    int CentreListSelection = 0;

private:
    void CompleteCentrePick();
    bool m_faceFollowsCentrePoint = false;
    void ShowCentreFromEngine(const C3dObjectEngin* engine);
};

// The points a centre mode takes.
int CentrePointCount(int mode);
// The centre the points of a mode give (a pick, the middle of two, the centre of three or four, the
// meeting point of two lines); other modes leave c as it is.
void CentreOfPoints(int mode, const double p[4][3], double c[3]);

} // namespace dravik
