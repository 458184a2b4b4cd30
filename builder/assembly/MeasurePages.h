#pragma once
// The Measure tool without its window: four pages over the pick-step machine that show distances,
// circles, spheres and plane normals of picked points and change nothing in the model.

#include <memory>

#include "assembly/PickStepMachine.h"
#include "core/TabHosts.h"
#include "core/ToolDimming.h"

namespace dravik {

struct DistanceResult {
    double distance = 0, dx = 0, dy = 0, dz = 0;
};
// Signed components second minus first; the distance rounded to 5 decimals.
DistanceResult MeasureDistance(const double p1[3], const double p2[3]);
// The centre (rounded) and the radius to p1 (rounded); false with a message text for points that
// give no circle or sphere. The outputs are 0 then.
bool MeasureCircle(const double p1[3], const double p2[3], const double p3[3], double centre[3],
                   double& radius, CString& why);
bool MeasureSphere(const double p[4][3], double centre[3], double& radius, CString& why);
// The world normal of a local face normal under the object's world matrix (scale included), unit.
void WorldNormal(const double matrix[16], const double local[3], double out[3]);

// A page of n object-and-point rows and a last step at which Compute works.
class CMeasurePage : public CPickStepMachine {
public:
    explicit CMeasurePage(std::vector<PickStep> steps, int modes);
    virtual void OnCompute() = 0;
    // The row points as the boxes hold them (picked points rounded, or typed).
    double RowPoints[4][3] = {};

protected:
    // The same object may serve for several rows.
    bool ObjectAllowed(const PickStep&, C3dObject*) override { return true; }
    void PointFinished(const PickStep& step, const double point[3]) override;
    void BackFrom(const PickStep& step, bool leaving) override;
    void EnableStepControls() override;
    void HighlightStepObjects() override;
    CString DonePrompt() const override { return "Select Compute/Reset/Back"; }
    bool DoneShowsRowsDone() const override { return true; }
    bool MarksRounded() const override { return false; }
};

class CCalculatorTab1 : public CMeasurePage {
public:
    CCalculatorTab1();
    void OnCompute() override;
    DistanceResult Result;

protected:
    void AdvanceDone() override;
};

class CCalculatorTab2 : public CMeasurePage {
public:
    CCalculatorTab2();
    void OnCompute() override;
    double Centre[3] = {0, 0, 0};
    double Radius = 0;
};

class CCalculatorTab3 : public CMeasurePage {
public:
    CCalculatorTab3();
    void OnCompute() override;
    double Centre[3] = {0, 0, 0};
    double Radius = 0;
};

// Plane modes of the page's combo: 0 a picked face, 1 three points, 2 two points (a direction).
class CCalculatorTab4 : public CMeasurePage {
public:
    CCalculatorTab4();
    void OnCompute() override;
    void SetPlaneMode(int planeMode);
    int PlaneMode() const;
    double I = 0, J = 0, K = 0;

private:
    bool PickedWorldPoint(int index, double out[3]);
};

class CMeasureTool {
public:
    CMeasureTool();
    ~CMeasureTool();
    CMeasureTool(const CMeasureTool&) = delete;
    CMeasureTool& operator=(const CMeasureTool&) = delete;
    void SetView(CPickPageView* view);
    void Open();
    void OnTabSelChange(int index);
    // Always closes; without an active world there is nothing to clean up.
    void Close();
    void OnOK() {}
    CMeasurePage* Page(int index) const;
    CMeasurePage* ShownPage() const { return Page(Host.CurrentPage); }

    CTabCalculatorCtrl Host;
    CToolDimming Dimming;

private:
    CPickPageView* m_view = nullptr;
};

// The shown page of the open Measure tool; null when none.
PickTargetProtocol* MeasurePickTarget();

} // namespace dravik
