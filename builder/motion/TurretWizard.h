#pragma once
// "Turret Tools Assembly" without its window: seven pick steps (turret object, centre point,
// rotation vector, connection object with the tool axis, first tool point, tool direction), then
// Compute makes a ring of tools about the rotation vector through the centre, each hung under the
// connection object by a face-and-point attachment with its spin angle. Typed points and vectors
// come from the point-entry dialog behind ITurretView::EditTypedValue.

#include "core/PickRouting.h"
#include "core/ToolDimming.h"

#include "fw/String.h"

#include <vector>

class C3dObject;
class C3dObjectTool;
class C3dWorld;

namespace dravik {

class CModelDocument;

inline constexpr int kTurretLeds[7] = {2437, 2438, 2443, 2442, 2441, 2439, 2440};
inline constexpr int kTurretLabels[7] = {2428, 2429, 2646, 2435, 2434, 2430, 2431};
inline constexpr int kTurretNew = 2500, kTurretBack = 2499, kTurretReset = 2446, kTurretCompute = 1,
                     kTurretObjectList = 2572, kTurretCentreMode = 2573, kTurretRotationMode = 2645,
                     kTurretToolAxis = 2644, kTurretConnectionList = 2580, kTurretFirstPointMode = 2574,
                     kTurretDirectionMode = 2576, kTurretReverse = 2501, kTurretCounterClockwise = 2579;
inline constexpr const char* kTurretStationFailed =
    "can not assemble chosen object,please make sure details were chosen apropriately";
inline constexpr const char* kTurretNoTools = "Amount Of Tools must be at least 1.";
inline constexpr const char* kTurretPickGone =
    "An object of the picks is no longer in the model. Pick again.";

// Picks a point mode or face mode needs.
int TurretPointPicks(int mode);
int TurretFacePicks(int mode);
// The station step in degrees: 360 / n as whole quotient plus remainder / n; negative clockwise.
double TurretStationStep(int count, bool counterClockwise);
// v turned by degrees about the unit axis n (right-hand rule).
void RotateAboutAxis(const double n[3], double degrees, const double v[3], double out[3]);

// What the wizard window does for the wizard.
class ITurretView {
public:
    virtual ~ITurretView() = default;
    virtual void UpdateControls() {}
    virtual void SetStatusText(const CString& text) { (void)text; }
    // The point-entry dialog with x, y, z; false on Cancel.
    virtual bool EditTypedValue(double xyz[3]) {
        (void)xyz;
        return false;
    }
};

struct TurretPick {
    int point = -1;
    int face = -1;
    CString object;
};

class CTurretModeless : public PickTargetProtocol {
public:
    CTurretModeless();
    ~CTurretModeless() override;
    void SetView(ITurretView* view) { m_view = view; }

    void OnInitDialog();
    void OnClose();

    void GetPickRequest(PickRequest& request) override;
    int CanPickObject(C3dObject* object) override;
    void OnObjectPicked(C3dObject* object, int& stop) override;
    void OnFacePicked(int face, const CString& objectName) override;
    void OnPointPicked(int point, int face, const CString& objectName) override;
    void AdvancePickStep() override;

    void OnModeChanged(int control, int mode);
    void OnNew();
    void OnBack();
    void OnReset();
    void OnCompute();
    void OnReverse();
    void OnCounterClockwise();
    void OnSliderMoved(int position);
    void OnToolAngleEdited(double angle);
    void ApplyToolAngle(double angle);
    void SyncAngleSlider();
    bool ControlEnabled(int id) const;
    CString Prompt() const;
    // typedInput is set when the step's mode asks for typed entry.
    CString Prompt(int* typedInput) const;
    void DeleteCreatedTools();

    int State = 0;
    int SubPick = 0;
    C3dObject* TurretObject = nullptr;
    C3dObject* ConnectionObject = nullptr;
    int CentreMode = 0, FirstPointMode = 0, DirectionMode = 0, RotationMode = 0;
    int ToolAxis = 2;
    int StartIndex = 0, AmountOfTools = 1;
    double ToolAngle = 0, ComputedAngle = 0;
    int SliderPos = 50;
    int Reverse = 0, CounterClockwise = 0;
    int ToolsComputed = 0;
    std::vector<C3dObject*> CreatedTools;
    // The candidates, dimmed while the wizard is open; every alpha the wizard changes is kept here.
    CToolDimming Dimming;
    TurretPick CentrePicks[4], FirstPointPicks[4], RotationPoints[3], DirectionPoints[3];
    TurretPick RotationFace, DirectionFace;
    // Typed values, world coordinates.
    double TypedCentre[3] = {0, 0, 0}, TypedFirstPoint[3] = {0, 0, 0};
    double TypedRotation[3] = {0, 0, 1}, TypedDirection[3] = {0, 0, 1};

private:
    C3dWorld* World() const;
    CModelDocument* Document() const;
    int PointModeOfState() const;
    int FaceModeOfState() const;
    // Typed entry of an Edit or Vector Edit step: true when a value was taken (the step advances).
    bool EnterTypedValue();
    void ShowPrompt();
    // Sets one object's alpha, its alpha before kept for the close.
    void SetObjectAlpha(C3dObject* object, double alpha);
    void ResetWizard(bool deleteTools);
    bool SlotPoint(const TurretPick& pick, double out[3]) const;
    bool ModePoint(int mode, const TurretPick picks[4], const double typed[3], double out[3]) const;
    bool FaceDirection(const TurretPick& face, double out[3]) const;
    bool ModeVector(int mode, const TurretPick& face, const TurretPick points[3], const double typed[3],
                    double out[3]) const;
    bool CreateStationTool(int number, const double position[3], const double direction[3],
                           const double centre[3]);
    void Update() {
        if (m_view) m_view->UpdateControls();
    }
    ITurretView* m_view = nullptr;
};

extern CTurretModeless* CurrentTurretWizard;

} // namespace dravik
