// The machine jog's rows without a window: one row per jogged axis of a project, sliders in ticks,
// values as the edits show them, Zero and Reset, and the slave axes solved by the engine. The engine's
// axis records are looked up by name at every move, never kept.
#pragma once

#include "fw/String.h"

#include "zelapi.h"
#include "zelrec.h"

#include <functional>
#include <vector>

class C3dWorld;

namespace quintar {

struct JogRow {
    CString name;
    CString channel;
    int kind = 1; // 1 linear, 2 rotary
    double minimum = 0;
    double maximum = 0;
    double value = 0;   // display units (degrees for a rotary axis)
    double opening = 0; // at opening, for Reset
    int ticks = 500;
    double step = 0; // per tick
};

// The engine axis of that name and channel in the context, or null.
ZelAxis* FindEngineAxis(GlVar ctx, const char* name, const char* channel);

// The jog panel's scrolling, in pixels over 0 .. range (the panel's height less the visible part):
// lines and the wheel by a twentieth of the range, pages by a tenth, 5 pixels for small ranges.
enum class JogScroll { LineUp, LineDown, PageUp, PageDown, WheelUp, WheelDown };
int JogScrollPosition(int position, int range, JogScroll action);

class CMachineJogModel {
public:
    // The context's axes that are named, move a component and are not slaves, by kind then name.
    void Load(GlVar ctx);
    const std::vector<JogRow>& Rows() const { return m_rows; }
    int Count() const { return static_cast<int>(m_rows.size()); }

    // "%s [%s]" with the channel when the axes' channels differ, else the name.
    CString Label(int row) const;
    // Steps below 0.005 count as 0.005; every row gets at least one tick.
    void SetSteps(double linear, double rotary);
    static int TicksFor(double minimum, double maximum, double step);

    int SliderPosition(int row) const;
    // "%.3f" of the value; out of limits: shown on red.
    CString ValueText(int row) const;
    bool OutOfLimits(int row) const;

    // The row's new value from a slider position or an edit's text (its leading number, 0 without).
    void SetFromSlider(int row, int position);
    void SetFromText(int row, const char* text);
    void Zero();
    void Reset();

    // Where the values go: the scene axis moves (and the slaves follow) through this context and
    // world; both are asked again at every move. Unset: the rows change alone.
    std::function<GlVar()> context;
    std::function<C3dWorld*()> world;
    std::function<void()> redraw;

private:
    void Move(int row, bool solveSlaves);
    void SolveAll();
    std::vector<JogRow> m_rows;
};

} // namespace quintar
