// Geometry built-in functions of the macro language: lines, circles, arcs and planes as values,
// their intersections, parallels and tangents, chord counts and point deviations; and the SOLUTION
// statement that loads a point's axis values into the registers.
#pragma once

#include "zelrec.h"

namespace zel::post {

// Registers (on) or removes the geometry functions and the SOLUTION statement on ctx.
void RegisterGeometryFunctions(GlVar ctx, bool on);

} // namespace zel::post
