// Parametric solver of the builder's model over a SolverNode list.
#pragma once

#include <string>

#include "zelrec.h"

namespace zel::machine {

struct SolveFailure {
    const SolverNode* node = nullptr; // the first failing node
    std::string reason;
};

// 1 and a new result block in every node to be written back; 0 with no result written when a name is
// unknown, the nodes refer to each other in a cycle, or an evaluation fails.
int solveNodes(SolverNode* first, SolveFailure& failure);

} // namespace zel::machine
