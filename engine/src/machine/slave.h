// Slave solver of dependent axes: a slave axis's value follows an expression over MACHINE.a.VALUE
// (display units: degrees for rotary axes) or the RETURN value of a model macro named instead.
#pragma once

#include "zelrec.h"

namespace zel::machine {

// Compiles every slave and orders them after the axes they read; slaves in a cycle or with a
// broken expression are unsolvable (message 44 names each). Returns the number of solvable slaves.
int InitialSlave(GlVar ctx);
// mode 0: every solvable slave; 1: those that depend on the driving axis. Each slave whose value
// changes by more than 1e-9 takes it (value, display value and solved) and is marked changed.
// Returns the number of changed slaves.
int SlaveSolveAll(GlVar ctx, int mode);
void SetDrivingAxis(GlVar ctx, ZelAxis* axis);  // null clears it
void ClearSolvedMarks(GlVar ctx);
bool ExistSlave(GlVar ctx);

} // namespace zel::machine
