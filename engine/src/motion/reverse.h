// Reverse post of multi-axis NC: the machine's axis words of a block back to the tool point and
// axis in the part frame through the forward kinematics, as GOTO/x,y,z,i,j,k under MULTAX/ON.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "motion/kinematics.h"
#include "zelrec.h"

namespace zel::motion {

class ReversePost {
public:
    explicit ReversePost(GlVar ctx) : ctx_(ctx) {}
    // The CL statements of one block given by the last value of each address in it (rotaries in
    // degrees); rapid precedes the moves with RAPID. False when the machine has no rotary on its
    // way or the block moves no axis: the caller handles the block as a three-axis one.
    bool Block(const std::map<std::string, double>& words, bool rapid, std::vector<std::string>& out);
    // Whether the machine has a rotary axis between part and tool (its kinematics can be read).
    bool Applies() { return ensure(); }
    // The register names of the machine's axes on the way from part to tool.
    std::vector<std::string> AxisNames();

private:
    bool ensure();
    double number(const char* name, double dflt) const;
    std::string gotoText(const Pose& p) const;

    GlVar ctx_;
    Kinematics kin_;
    bool tried_ = false, ok_ = false;
    bool multax_ = false;  // MULTAX/ON written
    Values q_;             // modal axis values
    Pose last_;
    bool have_ = false;
};

} // namespace zel::motion
