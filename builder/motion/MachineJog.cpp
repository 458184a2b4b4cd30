/*
 * Moves the axes of the open model from rows with a slider and a value, and works out the
 * scrolling of the panel that holds them. CollectAxes walks the object tree into Axes, SetSteps
 * gives each row its slider range, and axis moves go through MoveAxis, which updates engine,
 * slaves and matrices before the redraw. The rows hold plain object pointers, so each panel is
 * listed for a world-release observer that makes it drop them when its world goes. CMachineJog
 * opens the panel and feeds it the two step sizes.
 */
#include "MachineJog.h"

#include "core/ActiveModel.h"
#include "core/ModelDocument.h"
#include "core/SolverBridge.h"

#include "vexel/3dEngineList.h"
#include "vexel/3dObject.h"
#include "vexel/3dObjectArray.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dLight.h"
#include "vexel/3dWorld.h"
#include "vexel/Math3d.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace dravik {

namespace {

// The open panels, told when a model's world goes.
std::vector<CDlgScrollable*>& Panels() {
    static std::vector<CDlgScrollable*> panels;
    return panels;
}

void WorldGoes(C3dWorld* world) {
    // The list is walked directly, so no panel may be created or destroyed while the others are
    // being told.
    for (CDlgScrollable* panel : Panels())
        panel->ForgetModelOf(world);
}

void ObjectAngles(C3dObject* object, double angles[3]) {
    MatrixToAnglesXYZ(object->RotationMatrix, angles[0], angles[1], angles[2], 0);
}

CString ValueText(double value) {
    CString text;
    text.Format("%.3f", value);
    return text;
}

} // namespace

CDlgScrollable::CDlgScrollable() {
    // One observer serves all panels, so it is added with the first panel only.
    static const bool observing = [] {
        AddWorldReleaseObserver(&WorldGoes);
        return true;
    }();
    (void)observing;
    Panels().push_back(this);
}

CDlgScrollable::~CDlgScrollable() {
    auto& panels = Panels();
    // A panel left in the list would be called after its end when the next world goes.
    panels.erase(std::remove(panels.begin(), panels.end(), this), panels.end());
}

void CDlgScrollable::ForgetModelOf(C3dWorld* world) {
    if (world && world == m_world) ForgetModel();
}

void CDlgScrollable::ForgetModel() {
    // The rows and the world are dropped before the view is told, so it finds no row with an old
    // object pointer.
    Axes.clear();
    m_world = nullptr;
    ScrollPos = 0;
    if (m_view) m_view->RowsChanged();
}

C3dWorld* CDlgScrollable::World() const {
    C3dWorld* world = nullptr;
    GetActiveDocWorld(nullptr, &world);
    return world;
}

bool CDlgScrollable::ModelIsOpen() const {
    // Also false while another document is active, even though the rows' own world still exists.
    return m_world && World() == m_world;
}

void CDlgScrollable::OnInitDialog() {
    LinearStep = RotaryStep = -1.0;
    CollectAxes();
    ScrollPos = 0;
    for (int j = 0; j < AxisCount(); ++j) {
        // The value at opening is what ResetAxes returns to, so it is saved before the axis is
        // moved. The move goes to the axis's own home and brings slaves and matrices into line
        // with it.
        Axes[j].StartValue = Axes[j].Value;
        MoveAxis(j, Axes[j].Value);
        SyncAxisRow(j);
    }
    if (m_view) m_view->RowsChanged();
}

void CDlgScrollable::CollectAxes() {
    Axes.clear();
    m_world = World();
    if (!m_world) return;
    for (int i = 0; i < m_world->m_ObjectArray.GetCount(); ++i) {
        C3dObject* object = m_world->m_ObjectArray.GetAt(i);
        if (!object || dynamic_cast<C3dObjectLight*>(object)) continue;
        AddAxisOf(object);
    }
}

void CDlgScrollable::AddAxisOf(C3dObject* object) {
    C3dObjectEngin* engine = object->Engine;
    // Unnamed and slave engines get no row, nor do axes beyond kMaxJogAxes. The children are
    // visited in any case, so an axis below a slave can still have a row, and a parent's row
    // precedes those of its children.
    if (engine && !engine->m_Name.IsEmpty() && engine->m_Slave == 0 && AxisCount() < kMaxJogAxes) {
        JogAxis axis;
        axis.Name = engine->m_Name;
        axis.Object = object;
        axis.Minimum = engine->m_Minimum;
        axis.Maximum = engine->m_Maximum;
        axis.Type = engine->GetEngineType();
        axis.Value = engine->m_Home;
        Axes.push_back(axis);
    }
    CollectChildAxes(object->Children);
}

void CDlgScrollable::CollectChildAxes(const C3dObjectArray& objects) {
    for (int i = 0; i < objects.GetCount(); ++i)
        if (C3dObject* child = objects.GetAt(i)) AddAxisOf(child);
}

void CDlgScrollable::SetSteps(double linearStep, double rotaryStep) {
    LinearStep = linearStep;
    RotaryStep = rotaryStep;
    // Smaller steps are raised to the minimum for the division only; the members keep the figures
    // as given.
    const double linear = std::max(linearStep, kMinimumJogStep);
    const double rotary = std::max(rotaryStep, kMinimumJogStep);
    for (int j = 0; j < AxisCount(); ++j) {
        JogAxis& axis = Axes[j];
        const double step = axis.Type == 1 ? linear : rotary;
        const double range = (axis.Maximum - axis.Minimum) / step;
        // Number of slider positions: 500 of travel in steps of 0.5 gives 1000. It is kept between
        // 1 and 1000000000, since SyncAxisRow divides by it and a larger quotient might not fit an
        // int.
        axis.Range = range >= 1 && range < 1e9 ? static_cast<int>(range) : range >= 1e9 ? 1000000000 : 1;
        SyncAxisRow(j);
    }
}

void CDlgScrollable::SyncAxisRow(int j) {
    if (j < 0 || j >= AxisCount()) return;
    JogAxis& axis = Axes[j];
    const double span = axis.Maximum - axis.Minimum;
    // An axis without travel stands at 0 and every position gives its Minimum.
    axis.Unit = span > 0 ? span / axis.Range : 0;
    axis.ValueText = ValueText(axis.Value);
    axis.ValueColour =
        axis.Value > axis.Maximum || axis.Value < axis.Minimum ? kJogOutOfLimits : kJogInLimits;
    // Maps the value onto the slider: with limits -100 and 100 and a Range of 200, the value 25
    // gives 200 * 125 / 200 = 125. A value beyond the limits leaves the slider at its end, while
    // text and colour show the real value.
    double position = span > 0 ? axis.Range * (axis.Value - axis.Minimum) / span : 0;
    position = std::clamp(position, 0.0, static_cast<double>(axis.Range));
    axis.SliderPos = static_cast<int>(position);
    if (m_view) m_view->ShowRow(j);
}

void CDlgScrollable::SolveSlaves(C3dWorld* world) {
    // The parametric model is solved only when SlaveSolver returns nonzero.
    if (world->m_EngineList.SlaveSolver(world) != 0) SolveParametricModel();
}

void CDlgScrollable::MoveAxis(int j, double value) {
    if (j < 0 || j >= AxisCount()) return;
    // Rows of a model that is no longer the open one are never touched.
    if (!ModelIsOpen()) return;
    C3dWorld* world = m_world;
    C3dObject* object = Axes[j].Object;
    C3dObjectEngin* engine = object ? object->Engine : nullptr;
    if (!engine) return;
    // The new home must be in place before the slaves are solved, and the engine's move is
    // calculated before the object's matrix is updated.
    engine->m_Home = value;
    SolveSlaves(world);
    engine->CalcMove(world);
    double before[3], after[3];
    // The angles are taken on both sides of the matrix update. Only if one has changed by more
    // than 1e-8 are they passed on, once for all three, so a purely linear move skips that step.
    ObjectAngles(object, before);
    object->UpdateSingleEngineMat(dynamic_cast<C3dObjectEnginRotary*>(engine) ? 2 : 1, world);
    ObjectAngles(object, after);
    for (int i = 0; i < 3; ++i)
        if (std::fabs(after[i] - before[i]) > 1e-8) {
            object->UpDateAssemOffSet(before, after, world);
            break;
        }
    CModelDocument* doc = nullptr;
    GetActiveDocWorld(&doc, nullptr);
    if (doc) doc->RedrawViews();
}

void CDlgScrollable::OnSliderMoved(int j, int position) {
    if (j < 0 || j >= AxisCount()) return;
    JogAxis& axis = Axes[j];
    axis.SliderPos = position;
    // Position 125 with a Unit of 1 and a Minimum of -100 gives 25. The row is filled in here and
    // not by SyncAxisRow, whose cut to a whole number could put the slider one position below
    // where it was dragged.
    const double value = position * axis.Unit + axis.Minimum;
    MoveAxis(j, value);
    axis.Value = value;
    axis.ValueText = ValueText(value);
    axis.ValueColour = kJogInLimits;
    if (m_view) m_view->ShowRow(j);
}

void CDlgScrollable::OnValueKillFocus(int j, const CString& text) {
    if (j < 0 || j >= AxisCount()) return;
    // A typed value is not held to the limits: the axis moves there and SyncAxisRow shows it in
    // the out-of-limits colour.
    const double value = std::atof(text.GetString());
    Axes[j].Value = value;
    MoveAxis(j, value);
    SyncAxisRow(j);
}

void CDlgScrollable::ResetAxes() {
    for (int j = 0; j < AxisCount(); ++j) {
        Axes[j].Value = Axes[j].StartValue;
        MoveAxis(j, Axes[j].Value);
        SyncAxisRow(j);
    }
    // The solves inside MoveAxis ran while later axes still had their old values, so the slaves
    // are solved once more with all axes in place.
    if (ModelIsOpen()) SolveSlaves(m_world);
}

void CDlgScrollable::ZeroAxes() {
    for (int j = 0; j < AxisCount(); ++j) {
        Axes[j].Value = 0;
        MoveAxis(j, 0);
        SyncAxisRow(j);
    }
    if (ModelIsOpen()) SolveSlaves(m_world);
}

// ---- scrolling -----------------------------------------------------------------------------------

int CDlgScrollable::LineStep() const {
    // A twentieth of the scroll range but at least 5: a limit of 400 gives 20, a limit of 60 gives
    // 5 instead of 3.
    return Limit() / 20 > 5 ? Limit() / 20 : 5;
}

void CDlgScrollable::ScrollBy(int move) {
    if (move == 0) return;
    ScrollPos += move;
    if (m_view) m_view->SetScrollPosition(ScrollPos, -move);
}

void CDlgScrollable::OnSize(int pageHeight) {
    PageHeight = pageHeight;
    ScrollPos = 0;
    if (m_view) m_view->SetScrollPosition(0, 0);
}

void CDlgScrollable::OnVScroll(int code, int thumb) {
    const int limit = Limit();
    const int line = LineStep();
    const int page = limit / 10 > 5 ? limit / 10 : 5;
    int move = 0;
    switch (code) {
    case JogLineUp:
    case JogPageUp:
        // Cut to what is left, so the position cannot pass 0: at 3, a line of 20 moves by -3. The
        // downward case is held to the limit likewise.
        if (ScrollPos > 0) move = -std::min(code == JogLineUp ? line : page, ScrollPos);
        break;
    case JogLineDown:
    case JogPageDown:
        if (ScrollPos < limit) move = std::min(code == JogLineDown ? line : page, limit - ScrollPos);
        break;
    case JogThumbPosition:
    case JogThumbTrack:
        // The thumb gives an absolute position, which ScrollBy needs as a difference.
        move = thumb - ScrollPos;
        break;
    default:
        break;
    }
    ScrollBy(move);
}

void CDlgScrollable::OnMouseWheel(int delta) {
    const int limit = Limit();
    int move = 0;
    // One line for each wheel message, whatever the size of delta; only its sign counts, negative
    // being down.
    if (delta < 0 && ScrollPos < limit) move = std::min(LineStep(), limit - ScrollPos);
    if (delta >= 0 && ScrollPos > 0) move = -std::min(LineStep(), ScrollPos);
    ScrollBy(move);
}

void CDlgScrollable::OnLButtonDown(int y) {
    Dragging = true;
    DragY = y;
}

void CDlgScrollable::OnMouseMove(int y) {
    if (!Dragging) return;
    // The content follows the pointer: a press at 100 dragged to 80 scrolls 20 further down.
    int target = ScrollPos + (DragY - y);
    if (target < 0) target = 0;
    if (target > Limit()) target = Limit();
    // Updated even when the target was held at an end, so dragging back takes effect at once.
    DragY = y;
    ScrollBy(target - ScrollPos);
}

// ---- dialog --------------------------------------------------------------------------------------

void CMachineJog::OnInitDialog() {
    LinearStep = RotaryStep = 1.0;
    // The axes must be collected before SetSteps, which works on the existing rows. StepsReady
    // comes last, so a step field left earlier only stores its values.
    Panel.OnInitDialog();
    Panel.SetSteps(1.0, 1.0);
    StepsReady = true;
}

bool CMachineJog::OnStepKillFocus(const CString& linear, const CString& rotary) {
    char* end = nullptr;
    const double l = std::strtod(linear.GetString(), &end);
    // An empty text leaves end at the start, where *end alone would look like success. Both texts
    // are read before either step is stored, so a bad rotary text leaves the linear step unchanged
    // too.
    if (end == linear.GetString() || *end) return false;
    const double r = std::strtod(rotary.GetString(), &end);
    if (end == rotary.GetString() || *end) return false;
    LinearStep = l;
    RotaryStep = r;
    if (StepsReady) Panel.SetSteps(LinearStep, RotaryStep);
    return true;
}

} // namespace dravik
