// Chord tessellation of tool-path arcs (helical arcs included).
#pragma once

#include "geom/vec.h"

namespace zel::geom {

struct ArcSteps {
    int n = 2;  // number of chords, at least 2
    V3 first{}; // point 1
    V3 step{};  // degrees per chord, rise per chord, radius
};

// 1, or 0 for a radius or axis of zero length (n = 2, first = midpoint of p0 and end, steps zero).
int arcStepInfo(const V3& p0, const V3& centre, const V3& end, const V3& axis, double maxStepDeg, double tol,
                ArcSteps& out);

// Point i of the arc: centre + Rot(axis, i·step[0]°)(p0 - centre) + axis·(i·step[1]).
V3 arcStep(const V3& axis, const V3& step, const V3& centre, const V3& p0, int i);

} // namespace zel::geom
