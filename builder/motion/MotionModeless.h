#pragma once
// The "Machine Motion" tool without its window: the object list, the engine property rows over a
// mirror of the engine's values, the engine's life from a default axis to its commit into the model's
// engine list, the copy for cancel, the slider and value box, and the page host that shows the page of
// the edited engine's kind. The wx dialog shows what this class holds and forwards its events.

#include "core/PickRouting.h"
#include "core/TabHosts.h"

#include "fw/String.h"

#include <map>
#include <memory>
#include <vector>

class C3dObject;
class C3dObjectEngin;
class C3dWorld;

namespace dravik {

class CModelDocument;
class CMotionModeless;

// The values the rows edit, between the rows and the engine.
struct EngineMirror {
    CString EngineName, RegisterName, Channel = "1";
    int Reverse = 0, Cut = 1;
    double Minimum = -100, Maximum = 100, Acceleration = 0, Deceleration = 0, MaxSpeed = 2000,
           MinimumStep = 0, ToolChange = 0;
    int LimitMinimum = 0, LimitMaximum = 0, UseAcceleration = 0, UseDeceleration = 0, MoveOnToolChange = 0;
    int IsSlave = 0, UseMacro = 0;
    CString Expression;
    int Order = 1;
};

enum MotionRow {
    RowObject,
    RowEngine,
    RowAxisType,
    RowEngineName,
    RowRegisterName,
    RowChannel,
    RowReverse,
    RowCut,
    RowMinimum,
    RowMaximum,
    RowAcceleration,
    RowDeceleration,
    RowMaxSpeed,
    RowMinimumStep,
    RowToolChange,
    RowLimitMinimum,
    RowLimitMaximum,
    RowUseAcceleration,
    RowUseDeceleration,
    RowMoveOnToolChange,
    RowIsSlave,
    RowUseMacro,
    RowExpression,
    RowOrder,
    RowCount
};

enum class RowKind { List, Text, Number, Check, Range };

struct RowOption {
    CString text;
    void* data = nullptr;
};

struct EngineRow {
    CString label;
    int id = 0; // 0: none
    RowKind kind = RowKind::Text;
    CString description;
    CString group; // the group the row opens, empty for the others
    CString value;
    bool enabled = false;
    std::vector<RowOption> options;
    int selected = -1;
};

// One engine page: a tab page that takes the picks while it is the current one.
class CMotionPage : public CTabPage, public PickTargetProtocol {
public:
    void ShowPage(bool show) override { Shown = show; }
    void MovePage(const TabRect& rect, bool) override { Rect = rect; }
    virtual void EnablePageControls(bool enable) { ControlsEnabled = enable; }
    virtual void ResetPage() {}
    // Track pages build their curve from their point grid.
    virtual void RebuildTrackCurve() {}
    // A page without picks of its own.
    void GetPickRequest(PickRequest& request) override { request = PickRequest{}; }
    int CanPickObject(C3dObject*) override { return 0; }
    void OnObjectPicked(C3dObject*, int&) override {}
    void OnFacePicked(int, const CString&) override {}
    void OnPointPicked(int, int, const CString&) override {}
    void AdvancePickStep() override {}
    bool Shown = false;
    bool ControlsEnabled = false;
    TabRect Rect;
};

// The three pages: linear, rotary, track. SelectEnginePage shows and activates CurrentPage.
class CTabMotionCtrl : public CTabCtrl {
public:
    CTabMotionCtrl(CMotionModeless& dialog, std::vector<std::unique_ptr<CTabPage>> pages);
    ~CTabMotionCtrl() override;
    void SelectEnginePage(int activate, int fromCode);
    CMotionPage& Page(int index) const { return static_cast<CMotionPage&>(*Pages[index]); }
    CMotionPage& Current() const { return Page(CurrentPage); }

protected:
    void PageShown() override { Current().OnTabSelected(); }

private:
    CMotionModeless& m_dialog;
};

// The window side of the dialog.
class IMotionView {
public:
    virtual ~IMotionView() = default;
    virtual void ShowRows() {}
    virtual void EnableButton(int id, bool on) { (void)id, (void)on; }
    virtual void SetSliderPosition(int position) { (void)position; }
    virtual void ShowValue(double value) { (void)value; }
    // The value box's text; the presenter's value when the view keeps none.
    virtual bool ReadValue(double& value) {
        (void)value;
        return false;
    }
    virtual void SetCaption(const CString& caption) { (void)caption; }
    virtual void RebuildTree(C3dObject* object) { (void)object; }
    // The window is to go (after a close that was not refused).
    virtual void DestroyWindow() {}
};

// Button ids.
inline constexpr int kResetButton = 2506, kDeleteButton = 2535, kResetEnginesButton = 132,
                     kComputeButton = 131, kNewButton = 2508;

// The texts of the tool.
inline constexpr const char* kAskSaveOnMove =
    "Save current engine, before moving on to a new object's engine?";
inline constexpr const char* kAskSaveOnClose = "Save engine, before closing dialog?";
inline constexpr const char* kNoEngineName = "Can't Save Engine without a name";
inline constexpr const char* kOrderRange = "Incorrect value: the correct value should be between 1 and 999";

class CMotionModeless : public PickTargetProtocol {
public:
    // pages: linear, rotary, track; those not given are the linear and rotary pages and a page without picks.
    explicit CMotionModeless(IMotionView* view = nullptr, std::vector<std::unique_ptr<CTabPage>> pages = {});
    ~CMotionModeless() override;
    CMotionModeless(const CMotionModeless&) = delete;
    CMotionModeless& operator=(const CMotionModeless&) = delete;

    void SetView(IMotionView* view) { m_view = view; }
    // Opening: object list, pages, transparency and the tool flags.
    void OnInitDialog();
    // False when the dialog stays open (an engine that could not be committed).
    bool OnClose();
    bool Close() { return OnClose(); }

    // ---- picks (while no page takes them) ------------------------------------------------------
    void GetPickRequest(PickRequest& request) override;
    int CanPickObject(C3dObject* object) override;
    void OnObjectPicked(C3dObject* object, int& stop) override;
    void OnFacePicked(int, const CString&) override {}
    void OnPointPicked(int, int, const CString&) override {}
    void AdvancePickStep() override {}
    void AfterPagePick() override {}

    // ---- engine life ---------------------------------------------------------------------------
    void LoadObject(C3dObject* object);
    void LoadEngine(C3dObjectEngin* engine);
    void CreateDefaultEngine();
    void ChangeEngineType(int kind);
    // False when nothing was committed (no object, no name).
    bool CommitEngine();
    // 1 after Yes with the engine committed, 0 otherwise.
    int AskSaveEngine(bool closing, bool ask);
    void TakeEngineBackup(C3dObjectEngin* engine);
    void RestoreEngineBackup();
    int NextEngineIndex(C3dObjectEngin* engine);

    // ---- moving --------------------------------------------------------------------------------
    void ApplyEngineValue(double value);
    void RefreshSlider();
    void OnSliderMoved(int position);
    void OnValueKillFocus();
    // The value of a slider position and the position of a value in the mirror's range.
    double SliderValue(int position) const;
    int SliderPosition(double value) const;

    // ---- buttons -------------------------------------------------------------------------------
    void OnReset();
    void OnDeleteEngine();
    void OnResetEngines();
    void EnableEngineButtons(int on);
    void EnableComputeButton(int on) { EnableButton(kComputeButton, on); }
    void EnableResetButton(int on) { EnableButton(kResetButton, on); }
    void EnableDeleteButton(int on) { EnableButton(kDeleteButton, on); }
    bool ButtonEnabled(int id) const;

    // ---- what the pages use ---------------------------------------------------------------------
    void SetEngineModified(bool modified);
    void SetEngineModifiedFlag(int value) { EngineModified = value; }
    void SetEngineNames(const CString& name, const CString& registerName);
    void SetDirectionTexts(const CString&, const CString&, const CString&) {}
    void SetPageCaption(int page);
    void SetPickTransparency(int on);
    int BuildObjectList();
    void SetObjectsAlpha(double alpha);
    void SetObjectAlpha(C3dObject* object, double alpha);

    // ---- property rows ---------------------------------------------------------------------------
    void BuildPropertyList();
    void FillObjectOptions();
    void FillEngineOptions();
    void SelectObjectRow(C3dObject* object);
    void SelectEngineRow(C3dObjectEngin* engine);
    void ShowMirrorInRows();
    void StoreRows();
    void LoadEngineRows();
    void EnableEngineRows(int on);
    void ResetEngineRows();
    void ShowPageForType(int kind);
    // A committed change of a row: a text value, or an option index of a list row. False when the row
    // refused the value (Order outside 1..999).
    bool OnPropertyChanged(int row, const CString& value);
    bool OnOptionChosen(int row, int option);

    // ---- state ---------------------------------------------------------------------------------
    int Initialised = 0;
    int EngineModified = 0;
    std::vector<C3dObject*> MotionObjects;
    EngineMirror Mirror;
    std::vector<CString> TabNames;
    int SelectedObjectOption = -1;
    int SelectedEngineOption = -1;
    C3dObject* EditedObject = nullptr;
    int ValueEditEnabled = 0;
    int SolvePending = 0;
    int ObjectLoaded = 0;
    C3dObjectEngin* EngineBackup = nullptr; // owned
    double CurrentValue = 0;
    double SliderStep = 0;
    int SliderPos = 0;
    CString Caption;
    EngineRow Rows[RowCount];
    std::unique_ptr<CTabMotionCtrl> TabHost;

private:
    void EnableButton(int id, int on);
    void SetRowValue(int row, const CString& value);
    void SetRowNumber(int row, double value);
    void SetRowCheck(int row, int value);
    void ShowValueBox();
    void AddObjectAndChildren(C3dObject* object);
    C3dWorld* ActiveWorld() const;
    CModelDocument* ActiveDocument() const;
    // Replaces the edited object's engine by the new one and deletes the old one (out of the list when
    // it was listed).
    void ReplaceEngine(C3dObjectEngin* replacement);

    IMotionView* m_view = nullptr;
    bool m_propertyGuard = false;
    std::map<int, bool> m_buttons;
    // The alphas the listed objects had before the tool dimmed them.
    std::map<C3dObject*, float> m_savedAlpha;
};

// The open dialog and its page host; null while none is open.
extern CMotionModeless* CurrentMotionDialog;
extern CTabMotionCtrl* CurrentMotionTabHost;

// The view's target for the motion tool: the open dialog until one of the document's page flags is
// set, then the current page; the face, point and refresh calls always go to the current page. Null
// while no motion dialog is open.
PickTargetProtocol* MotionPickTarget();

// A new engine of the same class as the engine (linear, rotary, point-vector track; null for others)
// holding a copy of it with its attachments.
C3dObjectEngin* CopyEngineOfClass(const C3dObjectEngin* engine);

} // namespace dravik
