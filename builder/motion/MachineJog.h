#pragma once
// "Machine Jog" without its window: one row per named, non-slave axis of the model (label, slider,
// value box), the linear and rotary steps that size the sliders, Zero and Reset, and the panel's
// vertical scrolling by bar, wheel and drag. Every move re-solves the slaves and redraws.

#include "fw/String.h"
#include "fw/Geometry.h"
#include "fw/Types.h"

#include <vector>

class C3dObject;
class C3dObjectArray;
class C3dWorld;

namespace dravik {

inline constexpr int kMaxJogAxes = 300;
inline constexpr double kMinimumJogStep = 0.005;
inline constexpr COLORREF kJogSliderBackground = RGB(224, 224, 255);
inline constexpr COLORREF kJogOutOfLimits = RGB(255, 0, 0), kJogInLimits = RGB(255, 255, 255);
inline constexpr int kJogLabelId = 2800, kJogValueId = 2900, kJogSliderId = 3000;
inline constexpr int kJogRowHeight = 25;

// Scroll bar codes.
enum JogScroll {
    JogLineUp,
    JogLineDown,
    JogPageUp,
    JogPageDown,
    JogThumbPosition,
    JogThumbTrack,
    JogTop,
    JogBottom,
    JogEndScroll
};

// The window side of the panel.
class IJogPanelView {
public:
    virtual ~IJogPanelView() = default;
    virtual void ShowRow(int axis) { (void)axis; }
    virtual void SetScrollPosition(int position, int scrolledBy) { (void)position, (void)scrolledBy; }
    // Rows were built or dropped.
    virtual void RowsChanged() {}
};

struct JogAxis {
    CString Name;
    C3dObject* Object = nullptr; // not owned
    double Minimum = 0, Maximum = 0;
    int Type = 1;
    double Value = 0, StartValue = 0;
    double Unit = 0;
    int Range = 500;
    int SliderPos = 0;
    CString ValueText;
    COLORREF ValueColour = kJogInLimits;
};

class CDlgScrollable {
public:
    CDlgScrollable();
    ~CDlgScrollable();
    CDlgScrollable(const CDlgScrollable&) = delete;
    CDlgScrollable& operator=(const CDlgScrollable&) = delete;
    void SetView(IJogPanelView* view) { m_view = view; }
    void OnInitDialog();
    void CollectAxes();
    void CollectChildAxes(const C3dObjectArray& objects);
    void SyncAxisRow(int axis);
    void MoveAxis(int axis, double value);
    void SetSteps(double linearStep, double rotaryStep);
    void ResetAxes();
    void ZeroAxes();
    void OnSliderMoved(int axis, int position);
    void OnValueKillFocus(int axis, const CString& text);
    // The model the rows were built over is gone: the rows go too.
    void ForgetModel();
    void ForgetModelOf(C3dWorld* world);
    // True while the rows belong to the open model.
    bool ModelIsOpen() const;

    // Scrolling.
    void OnSize(int pageHeight);
    void OnVScroll(int code, int thumb);
    void OnMouseWheel(int delta);
    void OnLButtonDown(int y);
    void OnMouseMove(int y);
    void StopDrag() { Dragging = false; }
    int ContentHeight() const { return kJogRowHeight * AxisCount() + 50; }

    int AxisCount() const { return static_cast<int>(Axes.size()); }
    std::vector<JogAxis> Axes;
    double LinearStep = -1.0, RotaryStep = -1.0;
    int PageHeight = 0;
    int ScrollPos = 0;
    bool Dragging = false;
    int DragY = 0;

private:
    C3dWorld* World() const;
    void AddAxisOf(C3dObject* object);
    void ScrollBy(int move);
    int Limit() const { return ContentHeight() - PageHeight; }
    int LineStep() const;
    void SolveSlaves(C3dWorld* world);
    IJogPanelView* m_view = nullptr;
    C3dWorld* m_world = nullptr;
};

class CMachineJog {
public:
    void OnInitDialog();
    void OnZero() { Panel.ZeroAxes(); }
    void OnReset() { Panel.ResetAxes(); }
    // The step boxes lost the focus; false (nothing changed) for a text that is not a number.
    bool OnStepKillFocus(const CString& linear, const CString& rotary);
    // Escape keeps the dialog open.
    void OnCancel() {}

    CDlgScrollable Panel;
    double LinearStep = 1.0, RotaryStep = 1.0;
    bool StepsReady = false;
};

} // namespace dravik
