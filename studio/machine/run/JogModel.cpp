/*
 * Turns jog input into axis moves: rows copy engine axes, take a slider tick, typed text, zero or
 * their opening value, and pass it to the scene. A single edit goes through Move, which also
 * solves the slaves and redraws, while Zero and Reset move the rows one by one and leave both to
 * one SolveAll at the end. Load fills the rows, so it has to run before a row index means
 * anything.
 */
#include "machine/run/JogModel.h"

#include "machine/run/MachineMotion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace quintar {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr unsigned kSlaveMark = 1u << 8;
constexpr unsigned kSolvedMark = 1u << 9;
constexpr double kMinStep = 0.005;

// Null and empty count as equal, so a row that stored a missing channel as "" still finds its
// axis.
bool SameText(const char* a, const char* b) {
    return std::strcmp(a ? a : "", b ? b : "") == 0;
}

// Every slave the solver changed follows in the scene; the marks are cleared.
void MoveSolvedSlaves(GlVar ctx, C3dWorld* scene) {
    // The solved mark is cleared even without a scene, so a result is not applied again after a
    // later solve.
    for (ZelAxis* a = ctx->mach->axes; a; a = a->next)
        if ((a->flagsB & kSlaveMark) && (a->flagsB & kSolvedMark)) {
            if (scene) MoveSceneAxis(*scene, ctx, a, a->name, a->solved);
            a->flagsB &= ~kSolvedMark;
        }
}

} // namespace

ZelAxis* FindEngineAxis(GlVar ctx, const char* name, const char* channel) {
    if (!ctx || !ctx->mach || !name) return nullptr;
    for (ZelAxis* a = ctx->mach->axes; a; a = a->next)
        if (a->name && std::strcmp(a->name, name) == 0 && SameText(a->channel, channel)) return a;
    return nullptr;
}

int JogScrollPosition(int position, int range, JogScroll action) {
    if (range <= 0) return 0;
    // A range of 200 gives lines of 10 and pages of 20 pixels; a range of 100 gives 5 and 10.
    int line = range / 20, page = range / 10, wheel = range / 20;
    if (line < 6) line = 5;
    if (page < 6) page = 5;
    if (wheel <= 5) wheel = 5;
    switch (action) {
    case JogScroll::LineUp:
        position -= line;
        break;
    case JogScroll::LineDown:
        position += line;
        break;
    case JogScroll::PageUp:
        position -= page;
        break;
    case JogScroll::PageDown:
        position += page;
        break;
    case JogScroll::WheelUp:
        position -= wheel;
        break;
    case JogScroll::WheelDown:
        position += wheel;
        break;
    }
    return std::clamp(position, 0, range);
}

void CMachineJogModel::Load(GlVar ctx) {
    m_rows.clear();
    if (!ctx || !ctx->mach) return;
    for (const ZelAxis* a = ctx->mach->axes; a; a = a->next) {
        if (!a->name || !*a->name || !a->component || (a->flagsB & kSlaveMark)) continue;
        JogRow row;
        row.name = a->name;
        row.channel = a->channel ? a->channel : "";
        row.kind = a->type == 2 ? 2 : 1;
        row.minimum = a->minimum;
        row.maximum = a->maximum;
        row.value = row.opening = a->displayValue;
        // A range of -100 to 100 over the default 500 ticks gives 0.4 per tick.
        row.step = (row.maximum - row.minimum) / row.ticks;
        m_rows.push_back(row);
    }
    // The stable sort keeps equal names, such as one axis name on two channels, in the engine's
    // list order.
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const JogRow& a, const JogRow& b) {
        if (a.kind != b.kind) return a.kind < b.kind;
        return std::strcmp(a.name.GetString(), b.name.GetString()) < 0;
    });
    ZelAPI_InitialSlave(ctx);
}

CString CMachineJogModel::Label(int row) const {
    const bool channels = std::any_of(m_rows.begin(), m_rows.end(),
                                      [&](const JogRow& r) { return r.channel != m_rows.front().channel; });
    const JogRow& r = m_rows.at(static_cast<size_t>(row));
    CString text;
    if (channels)
        text.Format("%s [%s]", r.name.GetString(), r.channel.GetString());
    else
        text = r.name;
    return text;
}

int CMachineJogModel::TicksFor(double minimum, double maximum, double step) {
    // The fraction is cut: 0 to 100 at 0.3 gives 333 ticks. An empty, reversed or non-finite range
    // gives 1, so callers can divide by the result.
    const double ticks = (maximum - minimum) / std::max(step, kMinStep);
    if (!std::isfinite(ticks) || ticks < 1) return 1;
    return ticks > 1e9 ? 1000000000 : static_cast<int>(ticks);
}

void CMachineJogModel::SetSteps(double linear, double rotary) {
    for (JogRow& r : m_rows) {
        r.ticks = TicksFor(r.minimum, r.maximum, r.kind == 1 ? linear : rotary);
        // Derived again from the whole ticks so that the last one lands on the maximum: 100 over
        // 333 ticks is about 0.3003, not 0.3.
        r.step = (r.maximum - r.minimum) / r.ticks;
    }
}

int CMachineJogModel::SliderPosition(int row) const {
    const JogRow& r = m_rows.at(static_cast<size_t>(row));
    const double span = r.maximum - r.minimum;
    if (span == 0) return 0;
    // In -100 to 100 with 500 ticks, a value of 0 sits at 250. A value beyond the limits pins the
    // slider to its end, but the row keeps it.
    const double p = (r.value - r.minimum) * r.ticks / span;
    return static_cast<int>(std::clamp(p, 0.0, static_cast<double>(r.ticks)));
}

CString CMachineJogModel::ValueText(int row) const {
    CString text;
    text.Format("%.3f", m_rows.at(static_cast<size_t>(row)).value);
    return text;
}

bool CMachineJogModel::OutOfLimits(int row) const {
    const JogRow& r = m_rows.at(static_cast<size_t>(row));
    return r.value > r.maximum || r.value < r.minimum;
}

void CMachineJogModel::SetFromSlider(int row, int position) {
    JogRow& r = m_rows.at(static_cast<size_t>(row));
    r.value = position * r.step + r.minimum;
    Move(row, true);
}

void CMachineJogModel::SetFromText(int row, const char* text) {
    m_rows.at(static_cast<size_t>(row)).value = text ? std::strtod(text, nullptr) : 0;
    Move(row, true);
}

void CMachineJogModel::Zero() {
    for (int i = 0; i < Count(); ++i) {
        m_rows[static_cast<size_t>(i)].value = 0;
        Move(i, false);
    }
    SolveAll();
}

void CMachineJogModel::Reset() {
    for (int i = 0; i < Count(); ++i) {
        m_rows[static_cast<size_t>(i)].value = m_rows[static_cast<size_t>(i)].opening;
        Move(i, false);
    }
    SolveAll();
}

void CMachineJogModel::Move(int row, bool solveSlaves) {
    GlVar ctx = context ? context() : nullptr;
    C3dWorld* scene = world ? world() : nullptr;
    const JogRow& r = m_rows.at(static_cast<size_t>(row));
    ZelAxis* axis = FindEngineAxis(ctx, r.name.GetString(), r.channel.GetString());
    if (!axis) return; // the machine changed under the window
    if (scene) MoveSceneAxis(*scene, ctx, axis, axis->name, r.value);
    if (solveSlaves && ZelAPI_ExistSlave(ctx)) {
        axis->displayValue = r.value;
        // The record holds both units, and they are set before the solver runs: a rotary 90 is
        // stored as 90 degrees and about 1.5708 radians.
        axis->value = r.kind == 2 ? r.value / kDegreesPerRadian : r.value;
        ZelAPI_DefineSlaveSolverFlag(ctx, 0);
        ZelAPI_DefineSlaveCalculateFlag(ctx, 0);
        ZelAPI_SetSlaveSolverFlag(ctx, axis);
        ZelAPI_SlaveSolverAll(ctx, 1);
        // Has to follow the solver call, because it reads the marks and values found there.
        MoveSolvedSlaves(ctx, scene);
    }
    if (solveSlaves && redraw) redraw();
}

void CMachineJogModel::SolveAll() {
    if (GlVar ctx = context ? context() : nullptr) {
        ZelAPI_SlaveSolverAll(ctx, 0);
        MoveSolvedSlaves(ctx, world ? world() : nullptr);
    }
    if (redraw) redraw();
}

} // namespace quintar
