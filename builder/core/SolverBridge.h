#pragma once
// The parametric solve: every parametric entry of the active model as one list of SolverNode records,
// solved by the post engine and written back into the objects.

#include "zelapi.h"

class C3dWorld;

namespace dravik {

using SolverFunction = int (*)(SolverNode* first, GlVar ctx);

struct SolverList {
    SolverNode* first = nullptr;
    SolverNode* last = nullptr;
};

// A node with copies of the texts, the value type from the type text's first character and flag bit 2
// from the lowest bit of noWriteBack, linked after the last node.
void AppendSolverNode(SolverList& list, void* owner, const char* name, const char* expression,
                      const char* typeText, int noWriteBack);
// Frees the texts, hands each result field to the engine's free and frees the nodes.
void FreeSolverList(SolverList& list);
// Variables first, then the objects with every object after its descendants.
void BuildSolverList(C3dWorld* world, SolverList& list);

// The engine's solver by default; tests put a fake one in.
SolverFunction& ParametricSolver();

// Solves the world through the solver and writes the results back (a node the engine left empty is
// skipped); false when the solver failed, the model then keeps every value.
bool SolveWorld(C3dWorld* world, SolverFunction solver);
// Solves the active model; a failure is told in the status bar. Nothing without an active model.
void SolveParametricModel();

} // namespace dravik
