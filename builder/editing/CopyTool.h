#pragma once
// "Copy Object" without its window. The numbered copies both pages make (the object with its subtree,
// each axis of the subtree duplicated with its slave expression pointed at the duplicates), the
// "Circle" page that turns N copies about an axis through a centre, and the "Matrix" page that lays
// copies out in rows and columns.

#include "core/PickRouting.h"
#include "core/ToolDimming.h"

#include "fw/String.h"

#include <vector>

class C3dObject;
class C3dWorld;

namespace dravik {

class CModelDocument;

// ---- numbered copies ------------------------------------------------------------------------------

// Whether CreateNumberedCopy makes a copy of the object.
bool CanCopyObject(const C3dObject* object);
// A new object of the first copyable class the source is a kind of, named "<name>_<n>", filled with
// the source's data and a copy of its subtree; not in a world. Null for a source of no copyable kind.
C3dObject* CreateNumberedCopy(C3dWorld* world, C3dObject* source, int n);
// Gives every object of the copy whose source carries an axis its own duplicate "<axis>_<k>" (RegName
// alike, Index from nextIndex) and points the duplicates' slave expressions at the duplicates.
void CopyObjectEngines(C3dWorld* world, C3dObject* source, C3dObject* copy, unsigned& nextIndex);
// One copy number n of the source, in the model under the source's parent; null when none can be made.
C3dObject* MakeNumberedCopy(CModelDocument* doc, C3dObject* source, int n, unsigned& nextIndex);
// Takes the copy with its subtree, its collision pairs, machine-function references and axes out of the
// model without asking.
void DeleteCopy(CModelDocument* doc, C3dObject* copy);

// What a page's window does for the page.
class CopyPageView {
public:
    virtual ~CopyPageView() = default;
    virtual void UpdateControls() {}
    virtual void ReadControls() {}
    virtual void SetStatusText(const CString& text) { (void)text; }
    // The point-entry dialog; false when it was cancelled.
    virtual bool EditTypedValue(double xyz[3]) {
        (void)xyz;
        return false;
    }
};

struct CopyPick {
    int point = -1;
    int face = -1;
    CString name;
};

struct CopyListEntry {
    CString text;
    C3dObject* object = nullptr;
};

// The window's state the pages share: the next axis Index and the dimming of the model.
struct CopyToolState {
    unsigned nextAxisIndex = 0;
    CToolDimming dimming;
};

// ---- the circle page --------------------------------------------------------------------------------

inline constexpr int kCopyObjectList = 2539, kCopyCentreObjectList = 2669, kCopyCentreMode = 2515,
                     kCopyAxisMode = 2670, kCopyCount = 2688, kCopyCompute = 2743, kCopyBack = 2744,
                     kCopyReset = 2745, kCopyNew = 2749;
inline constexpr int kCopyLeds[4] = {2672, 2673, 2674, 2675};

class CCopyCircle : public PickTargetProtocol {
public:
    explicit CCopyCircle(CopyToolState& tool) : m_tool(tool) {}
    void SetView(CopyPageView* view) { m_view = view; }

    void OnInitDialog();
    void GetPickRequest(PickRequest& request) override;
    int CanPickObject(C3dObject* object) override;
    void OnObjectPicked(C3dObject* object, int& stop) override;
    void OnFacePicked(int face, const CString& objectName) override;
    void OnPointPicked(int point, int face, const CString& objectName) override;
    void AdvancePickStep() override;

    void OnObjectSelected(int index);
    void OnCentreObjectSelected(int index);
    void OnCentreModeChanged(int mode);
    void OnAxisModeChanged(int mode);
    void OnCompute();
    void OnBack();
    void OnReset();
    void OnNew();

    bool ControlEnabled(int id) const;
    // 0 to come, 1 current, 2 done.
    int LedState(int row) const;
    CString Prompt() const;
    void FillLists();

    int Step = 0;
    int SubPick = 0;
    C3dObject* Object = nullptr;
    C3dObject* CentreObject = nullptr;
    int ObjectIndex = 0, CentreObjectIndex = 0;
    int CentreMode = 0; // 0 Pick, 1 2 Points, 2 3 Points, 3 4 Points, 4 Edit
    int AxisMode = 0;   // 0 Pick, 1 3 Points, 2 Edit
    int Count = 1;
    int HadParent = 0;
    std::vector<CopyListEntry> List;
    CopyPick CentrePicks[12];
    CopyPick AxisPicks[4];
    CopyPick AxisFace;
    double TypedCentre[3] = {0, 0, 0};
    double TypedAxis[3] = {0, 0, 1};
    int FirstNumber = 0;
    int LastCount = 0;

private:
    C3dWorld* World() const;
    CModelDocument* Document() const;
    void SetAlpha(C3dObject* object, double alpha);
    void DeleteLastRun();
    void ResetSteps();
    void ShowPrompt();
    bool Centre(double out[3]) const;
    bool Axis(double out[3]) const;
    void Refresh() {
        if (m_view) m_view->UpdateControls();
    }
    CopyToolState& m_tool;
    CopyPageView* m_view = nullptr;
};

// ---- the matrix page --------------------------------------------------------------------------------

inline constexpr int kMatObjectList = 2539, kMatRowCount = 2701, kMatColumnCount = 2647, kMatRowDistance = 2704,
                     kMatColumnDistance = 2722, kMatRowDistanceMode = 2670, kMatColumnDistanceMode = 2671,
                     kMatRowDirectionMode = 2705, kMatColumnDirectionMode = 2669, kMatAddColumn = 2724,
                     kMatCompute = 2745, kMatReset = 2748, kMatNew = 2750;
// The lists of the objects a distance is measured on and a direction is picked on.
inline constexpr int kMatRowDistanceObjectList = 2714, kMatColumnDistanceObjectList = 2723,
                     kMatRowDirectionObjectList = 2713, kMatColumnDirectionObjectList = 2715;
// LEDs: the object; per line its distance object, the two distance points, the direction and the
// direction object; per line the three points of a direction given by points.
inline constexpr int kMatObjectLed = 2725;
inline constexpr int kMatLineLeds[2][5] = {{2726, 2727, 2728, 2729, 2730}, {2731, 2732, 2733, 2734, 2735}};
inline constexpr int kMatPointLeds[2][3] = {{2709, 2710, 2711}, {2716, 2717, 2718}};
// The labels of the distance object and the direction object of each line.
inline constexpr int kMatDistanceObjectLabel[2] = {2737, 2741}, kMatDirectionObjectLabel[2] = {2740, 2744};

class CCopyMatrix : public PickTargetProtocol {
public:
    explicit CCopyMatrix(CopyToolState& tool) : m_tool(tool) {}
    void SetView(CopyPageView* view) { m_view = view; }

    void OnInitDialog();
    void GetPickRequest(PickRequest& request) override;
    int CanPickObject(C3dObject* object) override;
    void OnObjectPicked(C3dObject* object, int& stop) override;
    void OnFacePicked(int face, const CString& objectName) override;
    void OnPointPicked(int point, int face, const CString& objectName) override;
    void AdvancePickStep() override;

    void OnObjectSelected(int index);
    // 0 Pick, 1 X, 2 Y, 3 Z, 4 Three Points, 5 Vector Two Points, 6 Vector Edit.
    void OnDirectionModeChanged(bool column, int mode);
    void OnDistanceModeChanged(bool column, int mode);
    void OnAddColumn(bool checked);
    // The distance object or the direction object chosen in its list, as if picked in the view.
    void OnDistanceObjectSelected(bool column, int index);
    void OnDirectionObjectSelected(bool column, int index);
    void OnCompute();
    void OnReset();
    void OnNew();

    bool ControlEnabled(int id) const;
    // Whether the control is shown: the distance object items only while that distance is picked,
    // the direction object items while a direction is picked on an object.
    bool ControlShown(int id) const;
    // The LED of that id: 0 to come, 1 current, 2 done.
    int LedState(int id) const;
    void FillLists();

    int Step = 0;
    int SubPick = 0;
    bool ObjectChosen = false;
    C3dObject* Object = nullptr;
    int ObjectIndex = 0;
    int RowCount = 0, ColumnCount = 0;
    double RowDistance = 0, ColumnDistance = 0;
    double RowDirection[3] = {1, 0, 0}, ColumnDirection[3] = {1, 0, 0};
    int RowDistanceMode = 1, ColumnDistanceMode = 1;
    int RowDirectionMode = 6, ColumnDirectionMode = 6;
    // List indexes of the distance and direction objects, row then column.
    int DistanceObjectIndex[2] = {0, 0}, DirectionObjectIndex[2] = {0, 0};
    // A direction of the line has been given since the page was reset.
    bool DirectionDone[2] = {false, false};
    bool AddColumn = false;
    CString Status;
    std::vector<CopyListEntry> List;
    // 0 none, 1 the row's, 2 the column's direction being picked.
    int PickingDirection = 0;
    C3dObject* DirectionObject = nullptr;
    CopyPick DirectionPoints[3];
    CopyPick DistancePicks[2];
    int FirstNumber = 0;
    int LastTotal = 0;
    bool CopiesExist = false;

private:
    C3dWorld* World() const;
    CModelDocument* Document() const;
    void SetAlpha(C3dObject* object, double alpha);
    void ComputeDistance(bool column);
    void FinishDirection(const double direction[3]);
    void Clear(bool deleteCopies);
    void Refresh() {
        if (m_view) m_view->UpdateControls();
    }
    void SetStatus(const CString& text);
    CopyToolState& m_tool;
    CopyPageView* m_view = nullptr;
};

// The open copy tool's page that the view's clicks go to, null without one.
PickTargetProtocol*& OpenCopyTarget();

// The objects the copy pages offer and dim: every non-light object of the tree but kinds 4 and 5 and
// what lies below them, in tree order.
std::vector<C3dObject*> CopyCandidates(C3dWorld* world);

} // namespace dravik
