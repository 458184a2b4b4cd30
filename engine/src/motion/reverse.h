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
    // A circular block: its circle (centre, axis and end in the program's linear coordinates, as the
    // ISO emulation reads them) through the kinematics with the block's rotaries, as CIRCLE and
    // GOTO/x,y,z,i,j,k. False when a rotary word of the block turns its axis (the caller then
    // reads the block as a straight move).
    bool Circle(const std::map<std::string, double>& words, const V3& centre, const V3& axis, double radius,
                const V3& end, std::vector<std::string>& out);
    // Whether the machine has a rotary axis between part and tool (its kinematics can be read).
    bool Applies() { return ensure(); }
    // The register names of the machine's axes on the way from part to tool.
    std::vector<std::string> AxisNames();

private:
    bool ensure();
    double number(const char* name, double dflt) const;
    std::string gotoText(const Pose& p) const;
    bool rtcp() const;
    Pose poseOf(const Values& v, bool rtcp) const;
    const char* nameOf(size_t joint) const;

    GlVar ctx_;
    Kinematics kin_;
    bool tried_ = false, ok_ = false;
    bool multax_ = false;  // MULTAX/ON written
    Values q_;             // modal axis values
    Pose last_;
    bool have_ = false;
};

} // namespace zel::motion
