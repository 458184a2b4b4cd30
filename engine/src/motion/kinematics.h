// Multi-axis kinematics of a machine: a product-of-exponentials model taken from the machine's own
// forward kinematics, the inverse for a tool point and axis in the part frame, the choice between
// solutions, linearisation of moves whose rotaries turn and the retract/reorient plan.
#pragma once

#include <string>
#include <vector>

#include "core/context.h"
#include "geom/vec.h"
#include "zelrec.h"

namespace zel::motion {

using geom::V3;

// One axis of the way from the part to the tool, as seen in the part frame with every axis at 0.
struct Joint {
    ZelAxis* axis = nullptr;
    std::string name;
    bool rotary = false;
    V3 dir{0, 0, 1};    // unit; a rotary axis turns right-handed about it for a positive value
    V3 point{0, 0, 0};  // a point on a rotary axis
    bool limited = false;
    double min = 0, max = 0;  // internal units (radians for rotaries)
    bool head = false;        // it moves the tool (not the part) in the machine
};

// A tool point and the tool direction from the holder towards the tip (the CL tool axis, which
// points from the tip up the tool, is its opposite).
struct Pose {
    V3 point{0, 0, 0};
    V3 axis{0, 0, -1};
};

using Values = std::vector<double>;  // one per joint, internal units

class Kinematics {
public:
    // Reads the machine of ctx for the tool point of the given machining-zero mode (0 RTCP ... 3
    // TIP). The axis values are put back. False with a reason when the way cannot be modelled
    // (no part or tool, a curve axis, more than two rotaries or three linear axes).
    bool Build(GlVar ctx, int zeroMode, std::string* why = nullptr);

    const std::vector<Joint>& joints() const { return joints_; }
    int rotaryCount() const { return static_cast<int>(rot_.size()); }
    int jointOf(const std::string& name) const;  // -1 when no joint has that name (ASCII case ignored)

    Pose Forward(const Values& q) const;
    V3 Point(const Values& q) const;  // the tool point alone
    // The same with each rotary's cosine and sine given (cs[i] for joint i; q[i] used for linears).
    V3 Point(const double* q, const double (*cs)[2]) const;

    // Every solution for the pose, each rotary taken nearest to `last` within its limits (the short
    // way); with rtcp the linear values are the point itself along the linear axes. A tool axis the
    // rotaries cannot reach gives no solution. When the axis lies along the first rotary (within
    // 1e-6 rad), that rotary keeps its value from `last`.
    std::vector<Values> Inverse(const Pose& target, const Values& last, bool rtcp = false, bool limits = true) const;

    // The linear values that put the tool point at p with the rotaries of q (q's linears replaced).
    bool SolveLinear(const V3& p, Values& q) const;
    // Linear values of the point itself along the linear axes (RTCP output).
    void RtcpLinear(const V3& p, Values& q) const;

    bool WithinLimits(const Values& q, double tol = 1e-9) const;
    // Largest absolute change of a rotary, radians.
    double Turn(const Values& a, const Values& b) const;
    double TotalTurn(const Values& a, const Values& b) const;
    // Value of rotary joint j nearest to `near` (2π apart), within its limits unless told otherwise.
    double Nearest(int j, double value, double near, bool limits = true) const;
    const std::vector<int>& rotaries() const { return rot_; }
    const std::vector<int>& linears() const { return lin_; }

private:
    V3 apply(const Values& q, V3 x, bool direction) const;
    std::vector<Joint> joints_;
    std::vector<int> rot_, lin_;
    Pose zero_;
    double linInv_[3][3] = {};  // inverse of the linear directions (columns), for RTCP values
    bool linSquare_ = false;
};

// The angles (a, b) with Rot(u, a)·Rot(v, b)·d0 = k (unit vectors): none, one or two pairs. When k
// lies along u, a is lastA; when v leaves the direction unchanged, b is lastB.
std::vector<std::pair<double, double>> TwoAngles(const V3& u, const V3& v, const V3& d0, const V3& k, double lastA,
                                                double lastB);

// A solution condition: "B+" (or "+B") keeps B ≥ 0, "B-" keeps B ≤ 0; several are joined by
// commas or blanks. Unknown axes and empty text give no condition.
struct Condition {
    int joint = -1;
    int sign = 0;
};
std::vector<Condition> ParseConditions(const Kinematics& k, const std::string& text);
bool Meets(const std::vector<Condition>& cs, const Values& q);

// Chooses among solutions: within limits first, then meeting the conditions, then the least turn
// from `last`. A condition on a turning axis may be met a turn further round: that wrap is added to
// sols. Returns the index, -1 for an empty list.
int Choose(const Kinematics& k, std::vector<Values>& sols, const Values& last, const std::vector<Condition>& cs);

// Read-ahead choice: each start solution (and its values a turn further round, within limits) is
// followed through `ahead`, each step to the nearest solution (the short way, limits aside); the
// one whose path stays within limits longest wins, then the least total turn. The winning values
// replace their solution in sols; returns its index, -1 when none is within limits.
int ChooseAhead(const Kinematics& k, std::vector<Values>& sols, const Values& last, const std::vector<Pose>& ahead,
                bool rtcp);

// The solution of `target` that continues `last` best: same conditions, least turn.
bool Follow(const Kinematics& k, const Pose& target, const Values& last, bool rtcp, Values& out,
            const std::vector<Condition>& cs = {});

// Linearisation: the axis values of the steps from (from, qFrom) to (to, qTo), qTo last, so that
// the tool point moving with linearly interpolated axes stays within tol of the straight line
// between the two points, and no step turns a rotary more than maxAngle (radians, 0 = no bound).
// The step count is the least for which the uniform split holds. tol ≤ 0: only the angle bound.
struct Split {
    std::vector<Values> steps;
    double deviation = 0;  // largest deviation found over the steps
};
Split Linearise(const Kinematics& k, const Pose& from, const Values& qFrom, const Pose& to, const Values& qTo,
                double tol, double maxAngle, bool rtcp);
// Largest deviation over the uniform split into n steps (the rule Linearise applies).
double SplitDeviation(const Kinematics& k, const Pose& from, const Values& qFrom, const Pose& to, const Values& qTo,
                      int n);
// Largest distance of the tool point from the segment a-b while the axes run linearly qa -> qb.
double Deviation(const Kinematics& k, const Values& qa, const Values& qb, const V3& a, const V3& b);

// Retract and reorient: when a rotary must turn more than `angle` (radians, 0 = only past a limit)
// or the short way leaves its limits, the tool leaves along its axis, turns, and comes back.
struct RetractSettings {
    bool on = false;
    double angle = 0;     // radians
    double safe = 0;      // clearance distance along the tool axis
    double out = 0;       // part of it run at feed, out and in
};
struct PlanStep {
    Values q;
    Pose pose;
    bool rapid = false;
    const char* what = "";  // "out", "retract", "turn", "approach", "in"
};
// Empty when no retract is needed.
std::vector<PlanStep> PlanRetract(const Kinematics& k, const Pose& from, const Values& qFrom, const Pose& to,
                                  const Values& qTo, const RetractSettings& s, bool rtcp);
// True when the short way from qFrom to the rotaries of qTo would leave a limit.
bool ShortWayBlocked(const Kinematics& k, const Values& qFrom, const Values& qTo);

} // namespace zel::motion
