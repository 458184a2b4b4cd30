// Axis records added by name: the axes that model macros see as MACHINE.name during a test of the
// builder, and the axes the studio registers by name.
#pragma once

#include "zelrec.h"

namespace zel::machine {

// Appends an axis of that name (duplicates allowed), value 0, linear; the context becomes the one
// the two-argument SetEnginIndex addresses.
ZelAxis* AddAxis(GlVar ctx, const char* name);
// Unlinks and frees the most recently added axis of that name; false when there is none.
bool DeleteLatestAxis(GlVar ctx, const char* name);
// The first / the most recently added axis of that name (ASCII case ignored), or null.
ZelAxis* FirstAxis(GlVar ctx, const char* name);
ZelAxis* LatestAxis(GlVar ctx, const char* name);
// The context of the latest AddAxis while it lives, else null.
GlVar LastAxisContext();

void FreeAxis(ZelAxis* a);

} // namespace zel::machine
