// The texts the NURBS output page generates: the optimisation statement, the output blocks and the
// CASE block of NURBS/*, and the reading of output lines back into the page's fields.
#pragma once

#include <string>
#include <vector>

namespace quintar::controller {

// "   OPTIMIZE(NURBS,1,ACTIVE,1)" or "   OPTIMIZE(NURBS,0)".
std::string NurbsOptimizeLine(bool active);
// The optimisation state of a line that, blanks removed, begins "OPTIMIZE(NURBS,"; -1 for other lines.
int NurbsOptimizeState(const std::string& line);
// Markers and OUTPUT lines of block 1 or 2 from a field's text (lines split at CR LF or LF).
std::vector<std::string> NurbsOutputBlock(int block, const std::string& field);
// The field text of one OUTPUT line ("OUTPUT('G5.2', NEWLIN)" gives "G5.2"), with CR LF after it.
std::string NurbsFieldLine(const std::string& outputLine);
// The CASE block with the two output blocks in their places.
std::vector<std::string> NurbsCaseBlock(const std::string& before, const std::string& after);

} // namespace quintar::controller
