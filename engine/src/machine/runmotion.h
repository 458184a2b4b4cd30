// The machine during post runs: MACHINE.name.* variables over the context's axes and MIMIC
// statements, for the duration of a run.
#pragma once

#include "zelrec.h"

namespace zel::machine {

// on: registers the MACHINE family (unless the context has one) and the MIMIC statement;
// off: removes what on registered.
void RunMotion(GlVar ctx, bool on);

} // namespace zel::machine
