// The "Nurbs" page of the motion parameters as values: its start-up variables, the OPTIMIZE(NURBS...)
// statement of INIT/*, the code of MOTION.NURBS with its register list, and the two output blocks of
// NURBS/*.
#pragma once

#include <string>
#include <vector>

namespace quintar::controller {

extern const char* const kNurbsFormatStyles[5];

struct NurbsPage {
    int style = -1;   // entry of the format style list, -1 none
    int maxOrder = 2; // entry of "2", "3", "4"
    std::string code, previous;
    std::string order, weight, knot;          // register names, empty for "None"
    std::string oldOrder, oldWeight, oldKnot; // as found when the page opened
    double tolerance = 0, deviation = 0;
    bool optimize = false;
    std::string before, after; // output lines, CR LF between them
};

class NurbsPageModel {
public:
    bool Load();
    // The registers the three lists offer, in the controller's order.
    std::vector<std::string> Registers() const;
    // Writes the variables, the optimisation statement, the code and NURBS/*. Variables and code are
    // checked first: a refused value writes nothing (false with the message).
    bool Apply(std::string* error);

    NurbsPage page;

private:
    bool m_deviationExisted = false;
};

} // namespace quintar::controller
