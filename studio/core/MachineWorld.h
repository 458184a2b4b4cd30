// The scene of a machine that has no world file (a vendor machine file): its objects and axes are
// built from the engine's machine records.
#pragma once

#include "zelapi.h"
#include "zelrec.h"

class C3dWorld;

namespace quintar {

// Adds one object per component of the context's machine, below the object of its mount (cubes,
// cylinders and cones as shapes, every other component as a node), with the component's local
// placement and colour; then one scene axis per engine axis, on the object of its component, with
// its direction and centre in world terms. Returns the number of objects made.
int BuildWorldFromMachine(C3dWorld& world, GlVar ctx);

} // namespace quintar
