// The rows of the Breakpoints dialog: statement breakpoints of the current mode's macros and the
// watch expressions, read from the engine when the dialog opens and written back on OK.
#pragma once

#include "zelapi.h"

#include <string>
#include <vector>

namespace quintar {

inline constexpr const char* kWatchTarget = "Watch";

struct BreakpointRow {
    bool active = false;
    std::string breakAt;
    std::string line;
    std::string condition;
};

class BreakpointsModel {
public:
    // The Break at... choices: empty, "Watch", the heads of the current mode's macros.
    void CollectTargets(GlVar context);
    // Watch rows, then every listed breakpoint (one-shots are not listed), then the entry row.
    void Fill(GlVar context);
    // A cell changed; the last row changed gets a new entry row below it.
    void CellChanged(size_t row, int column);
    // Writes the rows back: the statement breakpoints and the watch list of the current mode are
    // rebuilt, pending one-shots are kept. Answers the rows (1-based) that could not be re-created.
    std::vector<int> Save(GlVar context);

    std::vector<std::string> targets;
    std::vector<BreakpointRow> rows; // the last row is the entry row
};

} // namespace quintar
