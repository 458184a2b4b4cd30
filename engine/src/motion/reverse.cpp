/*
 * Turns the axis words of an NC block back into CL statements by running the axis values forward
 * through the machine's kinematics. Block writes straight moves and Circle writes arcs; both
 * append to the caller's list and share the modal axis values, the last pose and the note that
 * MULTAX/ON has gone out. That state may be used only once ensure() has succeeded, so both call it
 * first. Rotary words come in degrees and are kept in radians.
 */
#include "motion/reverse.h"

#include <cmath>
#include <cstdio>

#include "lang/env.h"
#include "machine/machine.h"

namespace zel::motion {

using geom::operator+;
using geom::operator-;
using geom::operator*;

// The kinematics are built on the first call only. A failure is remembered too, so a machine
// changed later is not read again.
bool ReversePost::ensure() {
    if (tried_) return ok_;
    tried_ = true;
    ZelMachine* m = ctx_->mach;
    if (!m || !m->axes) return ok_ = false;
    // A negative zeroMode counts as 3, and mode 0 is built as 3 as well; rtcp() then tells mode 0
    // apart, and poseOf replaces the tip point for it.
    int mode = m->zeroMode < 0 ? 3 : m->zeroMode;
    ok_ = kin_.Build(ctx_, mode == 0 ? 3 : mode) && kin_.rotaryCount() > 0;
    if (ok_) {
        q_.assign(kin_.joints().size(), 0.0);
        for (size_t i = 0; i < q_.size(); ++i) q_[i] = kin_.joints()[i].axis->value;
    }
    return ok_;
}

double ReversePost::number(const char* name, double dflt) const {
    lang::Value v;
    if (!lang::GetVar(lang::GlobalEnv(ctx_), name, v) || !v.isNumber()) return dflt;
    return v.number();
}

std::string ReversePost::gotoText(const Pose& p) const {
    V3 a = -1.0 * geom::unit(p.axis);  // the CL tool axis
    char buf[256];
    // The negated axis can hold -0, which would print as "-0"; anything smaller than 5e-13 is
    // written as 0.
    auto clean = [](double v) { return std::fabs(v) < 5e-13 ? 0.0 : v; };
    std::snprintf(buf, sizeof buf, "GOTO/%.10g,%.10g,%.10g,%.10g,%.10g,%.10g", clean(p.point[0]), clean(p.point[1]),
                  clean(p.point[2]), clean(a[0]), clean(a[1]), clean(a[2]));
    return buf;
}

std::vector<std::string> ReversePost::AxisNames() {
    std::vector<std::string> names;
    if (!ensure()) return names;
    for (const auto& j : kin_.joints()) {
        const ZelAxis* a = j.axis;
        const char* name = a->regName && *a->regName ? a->regName : a->name;
        if (name && *name) names.push_back(name);
    }
    return names;
}

// The control keeps the tip: the linear words are the tip in part coordinates.
bool ReversePost::rtcp() const {
    return number("SYSTEM.CONTROLLER_RTCP", 0) != 0 || ctx_->mach->zeroMode == 0;
}

Pose ReversePost::poseOf(const Values& v, bool rtcp) const {
    Pose p = kin_.Forward(v);
    if (rtcp) {
        V3 t{0, 0, 0};
        // With RTCP the rotaries turn only the tool axis: the point is the sum of the linear
        // values along their directions, whatever the tilt.
        for (int j : kin_.linears()) t = t + v[j] * kin_.joints()[j].dir;
        p.point = t;
    }
    return p;
}

const char* ReversePost::nameOf(size_t joint) const {
    const ZelAxis* a = kin_.joints()[joint].axis;
    return a->regName && *a->regName ? a->regName : a->name;
}

bool ReversePost::Circle(const std::map<std::string, double>& words, const V3& centre, const V3& axis, double radius,
                         const V3& end, std::vector<std::string>& out) {
    if (!ensure()) return false;
    for (size_t i = 0; i < q_.size(); ++i) {
        const char* name = nameOf(i);
        auto it = name ? words.find(name) : words.end();
        // A rotary word that repeats the modal angle passes; a real turn returns here, before any
        // state or output has changed.
        if (kin_.joints()[i].rotary && it != words.end() && std::fabs(it->second * geom::kDeg - q_[i]) > 1e-12)
            return false;
    }
    bool rtcp = this->rtcp();
    // The linear axes named X, Y, Z take the circle's coordinates; the rotaries stay.
    auto at = [&](const V3& l) {
        Values v = q_;
        for (int j : kin_.linears()) {
            const char* name = nameOf(static_cast<size_t>(j));
            if (name && name[0] >= 'X' && name[0] <= 'Z' && !name[1]) v[j] = l[name[0] - 'X'];
        }
        return v;
    };
    V3 c = poseOf(at(centre), rtcp).point;
    // The normal is the difference of two mapped points, so shifts common to both cancel and only
    // the turning is left.
    V3 n = geom::unit(poseOf(at(centre + axis), rtcp).point - c);
    Values qEnd = at(end);
    Pose target = poseOf(qEnd, rtcp);
    if (!multax_) {
        out.push_back("MULTAX/ON");
        multax_ = true;
    }
    char buf[256];
    auto clean = [](double v) { return std::fabs(v) < 5e-13 ? 0.0 : v; };
    std::snprintf(buf, sizeof buf, "CIRCLE/%.10g,%.10g,%.10g,%.10g,%.10g,%.10g,%.10g", clean(c[0]), clean(c[1]),
                  clean(c[2]), clean(n[0]), clean(n[1]), clean(n[2]), radius);
    out.push_back(buf);
    out.push_back(gotoText(target));
    q_ = qEnd;
    last_ = target;
    have_ = true;
    return true;
}

bool ReversePost::Block(const std::map<std::string, double>& words, bool rapid, std::vector<std::string>& out) {
    if (!ensure()) return false;
    // Works on a copy, so a block refused below leaves the modal values as they were.
    Values q = q_;
    bool linear = false, rotary = false, headTurn = false;
    for (size_t i = 0; i < q.size(); ++i) {
        const ZelAxis* a = kin_.joints()[i].axis;
        const char* name = a->regName && *a->regName ? a->regName : a->name;
        auto it = name ? words.find(name) : words.end();
        if (it == words.end()) continue;
        double v = kin_.joints()[i].rotary ? it->second * geom::kDeg : it->second;
        if (kin_.joints()[i].rotary) {
            // A rotary counts as moved only when its angle changes, while a linear word counts
            // even at its old value: X10 given at X10 still writes a GOTO.
            if (std::fabs(v - q[i]) > 1e-12) {
                rotary = true;
                headTurn = headTurn || (a->component && a->component->chainMarker == 1);
            }
        } else {
            linear = true;
        }
        q[i] = v;
    }
    if (!linear && !rotary) return false;
    bool rtcp = this->rtcp();
    auto poseOf = [&](const Values& v) { return this->poseOf(v, rtcp); };
    Pose target = poseOf(q);
    if (have_ && rotary && !linear && !rtcp) {
        // Only rotaries moved: the tip follows them when asked, else it is taken to stay.
        bool follow = headTurn ? number("SYSTEM.RTCP_HEAD_MOVE", 0) != 0 : number("SYSTEM.RTCP_TABLE_MOVE", 0) != 0;
        if (!follow) target.point = last_.point;
    }
    if (!multax_) {
        out.push_back("MULTAX/ON");
        multax_ = true;
    }
    if (rapid) out.push_back("RAPID");
    // Rotations in steps: the control's step for a rotary-only move that keeps the tip, else the
    // angle bound of each step.
    double step = 0;
    if (have_ && rotary && !linear && number("SYSTEM.CONTROLLER_AUTO_LINTOL", 0) != 0)
        step = number("SYSTEM.CONTROLLER_AUTO_LINTOL_STEP", 2);
    else if (have_ && rotary)
        step = number("SYSTEM.MAXMOVE_ANGLE", 0);
    int n = 1;
    double turn = kin_.Turn(q_, q);
    // A 90 degree turn in steps of 2 gives 45 moves; the 1e-6 keeps a rounding error such as
    // 45.0000001 from adding a 46th. Rapids stay one move.
    if (step > 0 && !rapid) n = std::max(1, static_cast<int>(std::ceil(turn / (step * geom::kDeg) - 1e-6)));
    n = std::min(n, 10000);
    for (int s = 1; s < n; ++s) {
        double t = static_cast<double>(s) / n;
        Values v = q_;
        for (size_t i = 0; i < v.size(); ++i) v[i] = q_[i] + t * (q[i] - q_[i]);
        Pose p = poseOf(v);
        // Between the ends the tip is held on the straight line from the last point to the target;
        // only the tool axis is taken from the interpolated joints.
        p.point = last_.point + t * (target.point - last_.point);
        out.push_back(gotoText(p));
    }
    out.push_back(gotoText(target));
    // The modal state moves on only now, because the steps above interpolate from the old values.
    q_ = q;
    last_ = target;
    have_ = true;
    return true;
}

} // namespace zel::motion
