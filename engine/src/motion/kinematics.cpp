/*
 * Models a machine as a chain of linear and rotary joints between part and tool, and converts
 * between joint values and the tip point and tool axis in the part frame. Build has to succeed
 * first: it moves the axes of the live machine one at a time, measures each joint and fills the
 * lists the solvers read. Going backwards, the rotaries follow from the tool axis alone, and the
 * linears then bring the tip to the point. On top of that, functions pick one solution among
 * several, split a move into steps that keep the tip near a straight line, and plan a retract
 * around long turns. Rotary values are in radians.
 */
#include "motion/kinematics.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "machine/machine.h"

namespace zel::motion {

using geom::operator+;
using geom::operator-;
using geom::operator*;
using geom::cross;
using geom::dot;
using geom::norm;

namespace {

constexpr double kTwoPi = 2 * geom::kPi;
// A tool axis this close (radians) to the first rotary's line counts as along it: CL axes carry
// rounding noise of about 1e-7, which must not swing the free axis round.
constexpr double kSingular = 1e-6;

// Right-hand rotation of x about unit n by angle t.
inline V3 rotate(const V3& n, double c, double s, const V3& x) {
    V3 nx = cross(n, x);
    // The part of x along n does not turn; this term gives back what the scaling by c takes from
    // it.
    double nd = dot(n, x) * (1 - c);
    return {x[0] * c + nx[0] * s + n[0] * nd, x[1] * c + nx[1] * s + n[1] * nd, x[2] * c + nx[2] * s + n[2] * nd};
}

V3 rotate(const V3& n, double t, const V3& x) {
    return rotate(n, std::cos(t), std::sin(t), x);
}

// Solves the n×n system a·x = b (n ≤ 3) by elimination with pivoting; false when singular.
bool solve(int n, double a[3][3], double b[3], double x[3]) {
    // Rows are swapped through idx only, so a and b stay in place, but both are overwritten by the
    // elimination and cannot be reused by the caller.
    int idx[3] = {0, 1, 2};
    for (int c = 0; c < n; ++c) {
        int p = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(a[idx[r]][c]) > std::fabs(a[idx[p]][c])) p = r;
        std::swap(idx[c], idx[p]);
        double piv = a[idx[c]][c];
        // The threshold is absolute, so it presumes entries of about unit size, such as products
        // of unit directions.
        if (std::fabs(piv) < 1e-14) return false;
        for (int r = c + 1; r < n; ++r) {
            double f = a[idx[r]][c] / piv;
            for (int k = c; k < n; ++k) a[idx[r]][k] -= f * a[idx[c]][k];
            b[idx[r]] -= f * b[idx[c]];
        }
    }
    for (int c = n - 1; c >= 0; --c) {
        double s = b[idx[c]];
        for (int k = c + 1; k < n; ++k) s -= a[idx[c]][k] * x[k];
        x[c] = s / a[idx[c]][c];
    }
    return true;
}

// Least squares of the columns cols (n ≤ 3) against r.
bool leastSquares(int n, const V3 cols[3], const V3& r, double x[3]) {
    // Normal equations: a holds the products of the columns with each other, b those with r.
    // Dependent columns make a singular, and x is then left unset.
    double a[3][3], b[3];
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) a[i][j] = dot(cols[i], cols[j]);
        b[i] = dot(cols[i], r);
    }
    return solve(n, a, b, x);
}

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    // The cast matters: toupper is undefined for negative char values.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

double distToSegment2(const V3& x, const V3& a, const V3& b) {
    V3 ab = b - a;
    double l2 = dot(ab, ab);
    // Clamping t makes points beyond an end measure to that end. A segment of no length takes t =
    // 0 and measures to a.
    double t = l2 > 0 ? std::clamp(dot(x - a, ab) / l2, 0.0, 1.0) : 0.0;
    V3 d = x - (a + t * ab);
    return dot(d, d);
}

double distToSegment(const V3& x, const V3& a, const V3& b) {
    return std::sqrt(distToSegment2(x, a, b));
}

struct Frames {
    machine::Frame frame;
    Pose pose;
};

bool toolFrame(GlVar ctx, const ZelComponent* part, const ZelComponent* tool, Frames& out) {
    // The tool is expressed relative to the part, so axes that carry the part and axes that carry
    // the tool are measured alike. Without a part component the world frame stands in.
    machine::Frame toPart = part ? machine::Inverse(machine::WorldOf(ctx, part)) : machine::Frame{};
    out.frame = toPart * machine::WorldOf(ctx, tool);
    return machine::ToolInPart(ctx, out.pose.point, out.pose.axis);
}

} // namespace

// Reads the joints off the machine by experiment: all axes go to zero, each is moved alone by one
// unit, and the change of the tool frame gives its direction and, for a rotary, a point on its
// line. False leaves the reason in why, if given.
bool Kinematics::Build(GlVar ctx, int zeroMode, std::string* why) {
    auto fail = [&](const char* text) {
        if (why) *why = text;
        return false;
    };
    joints_.clear();
    rot_.clear();
    lin_.clear();
    ZelMachine* m = ctx ? ctx->mach : nullptr;
    if (!m) return fail("no machine");
    if (!m->built || !m->way) machine::Build(ctx);
    const auto* way = static_cast<const machine::WayData*>(m->way);
    if (!way || !way->tool) return fail("the machine has no tool component");
    std::vector<ZelAxis*> axes;
    for (ZelAxis* a : way->axes)
        if (!(a->flagsB & machine::kAxisSlave)) axes.push_back(a);
    for (ZelAxis* a : axes) {
        if (a->type == 3) return fail("a curve axis is on the way from the part to the tool");
        if (a->type != 1 && a->type != 2) return fail("an axis of unknown kind is on the way");
    }
    // The measurement works on the machine itself, so axis values and zero mode are kept here and
    // put back below before any later return, also when the measuring fails.
    std::vector<double> saved;
    for (ZelAxis* a : axes) saved.push_back(a->value);
    int savedMode = m->zeroMode;
    m->zeroMode = zeroMode;
    for (ZelAxis* a : axes) machine::SetAxisValue(a, 0);
    Frames f0;
    bool ok = toolFrame(ctx, way->part, way->tool, f0);
    zero_ = f0.pose;
    machine::Frame back = machine::Inverse(f0.frame);
    const machine::Frame tool0 = machine::WorldOf(ctx, way->tool);
    for (size_t i = 0; ok && i < axes.size(); ++i) {
        ZelAxis* a = axes[i];
        // One length unit or one radian. For a rotary it has to stay between zero and half a turn,
        // where the sine is positive and the sense of the axis can be read from the matrix.
        const double theta = 1.0;
        machine::SetAxisValue(a, theta);
        Frames f1;
        toolFrame(ctx, way->part, way->tool, f1);
        machine::Frame tool1 = machine::WorldOf(ctx, way->tool);
        machine::SetAxisValue(a, 0);
        // The motion of this joint alone in part coordinates: the zero frame is undone first, then
        // the moved one applied.
        machine::Frame g = f1.frame * back;
        Joint j;
        j.axis = a;
        j.name = a->name ? a->name : "";
        // A joint with only one limit set counts as unlimited.
        j.limited = a->limitMin && a->limitMax;
        double unit = a->type == 2 ? geom::kDeg : 1.0;  // limits are kept in display units
        // Tells whether the axis moves the tool in the world or only the part. Origin and two
        // turned directions are enough, since they fix the third direction.
        j.head = norm(tool1.t - tool0.t) > 1e-9 || norm(tool1.turn({1, 0, 0}) - tool0.turn({1, 0, 0})) > 1e-9 ||
                 norm(tool1.turn({0, 1, 0}) - tool0.turn({0, 1, 0})) > 1e-9;
        j.min = a->minimum * unit;
        j.max = a->maximum * unit;
        if (a->type == 1) {
            // Only the direction is kept, so a linear joint value is a distance along it.
            j.dir = geom::unit(g.t);
            if (norm(g.t) < 1e-12) ok = false;
        } else {
            j.rotary = true;
            const geom::M3& r = g.r;
            // The antisymmetric part of a rotation matrix is 2·sin(theta) times the axis. At theta
            // = 1 its length is about 1.68, so a length near zero means the axis did not turn the
            // tool relative to the part.
            V3 w{r[2][1] - r[1][2], r[0][2] - r[2][0], r[1][0] - r[0][1]};
            double s = norm(w);
            if (s < 1e-12) {
                ok = false;
                break;
            }
            j.dir = (1.0 / s) * w;
            // (I − R)·p = t with p normal to the axis.
            V3 cols[3];
            for (int c = 0; c < 3; ++c)
                cols[c] = V3{(c == 0) - r[0][c], (c == 1) - r[1][c], (c == 2) - r[2][c]};
            // I − R maps the axis direction to zero and cannot be inverted alone. Adding dir·dirᵀ
            // to the normal equations makes them solvable and picks the point of the line nearest
            // to the origin.
            double aa[3][3], bb[3], x[3];
            for (int p = 0; p < 3; ++p) {
                for (int q = 0; q < 3; ++q) aa[p][q] = dot(cols[p], cols[q]) + j.dir[p] * j.dir[q];
                bb[p] = dot(cols[p], g.t);
            }
            if (!solve(3, aa, bb, x)) ok = false;
            j.point = {x[0], x[1], x[2]};
        }
        joints_.push_back(j);
    }
    for (size_t i = 0; i < axes.size(); ++i) machine::SetAxisValue(axes[i], saved[i]);
    m->zeroMode = savedMode;
    if (!ok) {
        joints_.clear();
        return fail("the tool cannot be placed in the part frame");
    }
    // Both lists hold indices into joints_ in chain order, so rot_[0] is the rotary applied last
    // to the tool, the first angle in TwoAngles.
    for (size_t i = 0; i < joints_.size(); ++i) (joints_[i].rotary ? rot_ : lin_).push_back(static_cast<int>(i));
    if (rot_.size() > 2) return fail("more than two rotary axes on the way");
    if (lin_.size() > 3) return fail("more than three linear axes on the way");
    V3 cols[3];
    for (size_t i = 0; i < lin_.size(); ++i) cols[i] = joints_[lin_[i]].dir;
    linSquare_ = false;
    if (lin_.size() == 3) {
        // Inverts the matrix of linear directions a column at a time by solving for the unit
        // vectors. The matrix is refilled in each round because solve destroys it, and linSquare_
        // turns true only once the third column is done.
        for (int c = 0; c < 3; ++c) {
            double a[3][3], b[3] = {c == 0 ? 1.0 : 0.0, c == 1 ? 1.0 : 0.0, c == 2 ? 1.0 : 0.0}, x[3];
            for (int p = 0; p < 3; ++p)
                for (int q = 0; q < 3; ++q) a[p][q] = cols[q][p];
            if (!solve(3, a, b, x)) break;
            for (int p = 0; p < 3; ++p) linInv_[p][c] = x[p];
            linSquare_ = c == 2;
        }
    }
    return true;
}

int Kinematics::jointOf(const std::string& name) const {
    // Names compare without regard to case, and the first match wins.
    for (size_t i = 0; i < joints_.size(); ++i)
        if (sameName(joints_[i].name, name)) return static_cast<int>(i);
    return -1;
}

V3 Kinematics::apply(const Values& q, V3 x, bool direction) const {
    // Runs from the tool end back to the part, because a joint moves everything behind it in the
    // list. A direction is turned only: linear joints and the rotary's point do not affect it.
    for (size_t i = joints_.size(); i-- > 0;) {
        const Joint& j = joints_[i];
        if (j.rotary)
            x = direction ? rotate(j.dir, q[i], x) : j.point + rotate(j.dir, q[i], x - j.point);
        else if (!direction)
            x = x + q[i] * j.dir;
    }
    return x;
}

Pose Kinematics::Forward(const Values& q) const {
    // Point and axis in one pass: one sine and cosine per rotary.
    V3 p = zero_.point, d = zero_.axis;
    for (size_t i = joints_.size(); i-- > 0;) {
        const Joint& j = joints_[i];
        if (!j.rotary) {
            p = p + q[i] * j.dir;
            continue;
        }
        double c = std::cos(q[i]), s = std::sin(q[i]);
        auto turn = [&](const V3& x) {
            V3 nx = cross(j.dir, x);
            double nd = dot(j.dir, x) * (1 - c);
            return V3{x[0] * c + nx[0] * s + j.dir[0] * nd, x[1] * c + nx[1] * s + j.dir[1] * nd,
                      x[2] * c + nx[2] * s + j.dir[2] * nd};
        };
        p = j.point + turn(p - j.point);
        d = turn(d);
    }
    return {p, d};
}

V3 Kinematics::Point(const Values& q) const {
    return apply(q, zero_.point, false);
}

V3 Kinematics::Point(const double* q, const double (*cs)[2]) const {
    V3 x = zero_.point;
    // Same chain as apply, but cs[i] brings the cosine and sine of rotary i ready made; q is read
    // for linear joints only.
    for (size_t i = joints_.size(); i-- > 0;) {
        const Joint& j = joints_[i];
        x = j.rotary ? j.point + rotate(j.dir, cs[i][0], cs[i][1], x - j.point) : x + q[i] * j.dir;
    }
    return x;
}

// Finds the linears that bring the tip to p for the rotaries already in q. The linear entries are
// overwritten, even when it returns false.
bool Kinematics::SolveLinear(const V3& p, Values& q) const {
    for (int i : lin_) q[i] = 0;
    V3 base = apply(q, zero_.point, false);
    // Without linears there is nothing to adjust, so it only tests whether the rotaries already
    // put the tip on p.
    if (lin_.empty()) return norm(p - base) < 1e-9 * geom::scaleOf({p});
    // Column of linear joint i: its direction turned by the rotaries before it.
    double cs[8][2] = {};
    // Build accepts at most two rotaries and three linears, so indices stay below 8 and the
    // remainder never folds two joints together.
    for (int r : rot_) {
        cs[r % 8][0] = std::cos(q[r]);
        cs[r % 8][1] = std::sin(q[r]);
    }
    V3 cols[3];
    for (size_t c = 0; c < lin_.size(); ++c) {
        V3 d = joints_[lin_[c]].dir;
        for (int i = lin_[c]; i-- > 0;) {
            const Joint& j = joints_[i];
            if (!j.rotary) continue;
            double co = cs[i % 8][0], si = cs[i % 8][1];
            V3 nx = cross(j.dir, d);
            double nd = dot(j.dir, d) * (1 - co);
            d = V3{d[0] * co + nx[0] * si + j.dir[0] * nd, d[1] * co + nx[1] * si + j.dir[1] * nd,
                   d[2] * co + nx[2] * si + j.dir[2] * nd};
        }
        cols[c] = d;
    }
    double x[3];
    // What the turned directions have to cover is the gap left with all linears at zero. With
    // fewer than three linears the result is the nearest point they can reach.
    if (!leastSquares(static_cast<int>(lin_.size()), cols, p - base, x)) return false;
    for (size_t c = 0; c < lin_.size(); ++c) q[lin_[c]] = x[c];
    return true;
}

// Here the linears are the components of p along the unturned linear directions: neither the
// rotaries nor the zero point enter. If the directions are dependent, the linears in q stay as
// they were.
void Kinematics::RtcpLinear(const V3& p, Values& q) const {
    if (linSquare_) {
        for (int r = 0; r < 3; ++r) q[lin_[r]] = linInv_[r][0] * p[0] + linInv_[r][1] * p[1] + linInv_[r][2] * p[2];
        return;
    }
    V3 cols[3];
    for (size_t c = 0; c < lin_.size(); ++c) cols[c] = joints_[lin_[c]].dir;
    double x[3] = {0, 0, 0};
    if (!lin_.empty() && leastSquares(static_cast<int>(lin_.size()), cols, p, x))
        for (size_t c = 0; c < lin_.size(); ++c) q[lin_[c]] = x[c];
}

double Kinematics::Nearest(int j, double value, double near, bool limits) const {
    const Joint& jt = joints_[j];
    // Whole turns are added to land closest to near: value 10° with near 350° gives 370°.
    double v = value + kTwoPi * std::round((near - value) / kTwoPi);
    if (!limits || !jt.limited || (v >= jt.min - 1e-9 && v <= jt.max + 1e-9)) return v;
    double best = v, bestDist = std::numeric_limits<double>::infinity();
    // The closest turn broke a limit, so the turns inside the limits are tried from the lowest up.
    // With limits ±90°, value 350° and near 200°, lo is −10° and is returned. If no turn fits, the
    // closest one is returned although it is outside.
    double lo = value + kTwoPi * std::ceil((jt.min - 1e-9 - value) / kTwoPi);
    for (double c = lo; c <= jt.max + 1e-9; c += kTwoPi)
        if (std::fabs(c - near) < bestDist) {
            bestDist = std::fabs(c - near);
            best = c;
        }
    return best;
}

// Finds the pairs (a, b) for which turning d0 by b about v and then by a about u gives k. Turning
// about u keeps the component along u, so b is found first from that component alone, and a
// follows.
std::vector<std::pair<double, double>> TwoAngles(const V3& u, const V3& v, const V3& d0, const V3& k, double lastA,
                                                double lastB) {
    std::vector<std::pair<double, double>> rots;
    // With b as the unknown the condition reads A·cos b + B·sin b = C, or r·cos(b − phi) = C. For
    // u = d0 = Z, v = X and k = (0, 0.5, 0.866) this gives phi = 0 and b = ±30°, with values of a
    // half a turn apart.
    V3 dperp = d0 - dot(v, d0) * v;
    double A = dot(u, dperp), B = dot(u, cross(v, d0));
    double C = dot(u, k) - dot(v, d0) * dot(u, v);
    double r = std::hypot(A, B);
    std::vector<double> bs;
    if (r < 1e-12) {
        if (std::fabs(C) > 1e-9) return rots;
        bs.push_back(lastB);  // every value of the second rotation gives the same direction
    } else {
        double c = C / r;
        // The tilt lies beyond what the second rotary can reach. The small margin lets rounding at
        // the very edge pass, and the clamp then keeps acos defined.
        if (std::fabs(c) > 1 + 1e-9) return rots;
        c = std::clamp(c, -1.0, 1.0);
        double phi = std::atan2(B, A), h = std::acos(c);
        bs.push_back(phi + h);
        if (h > 1e-12) bs.push_back(phi - h);
    }
    V3 kp = k - dot(u, k) * u;
    for (double b : bs) {
        V3 w = rotate(v, b, d0);
        V3 wp = w - dot(u, w) * u;
        // With the tool axis along u the first angle has no effect on it, so the rotary stays
        // where it was instead of following noise.
        double a = norm(kp) < kSingular || norm(wp) < kSingular ? lastA : geom::angleAbout(u, wp, kp);
        rots.push_back({a, b});
    }
    return rots;
}

// Returns up to two solutions, each wrapped to the turn closest to last. An empty result means the
// direction or point cannot be reached. Limits only guide the choice of the turn here; solutions
// outside them are still returned, and callers check with WithinLimits.
std::vector<Values> Kinematics::Inverse(const Pose& target, const Values& last, bool rtcp, bool limits) const {
    std::vector<Values> out;
    Values q(joints_.size(), 0.0);
    for (size_t i = 0; i < q.size() && i < last.size(); ++i) q[i] = last[i];
    V3 k = geom::unit(target.axis);
    const V3& d0 = zero_.axis;
    std::vector<std::pair<double, double>> rots;  // (first, second) rotary values
    if (rot_.empty()) {
        // One dummy pair makes the loop below run once for the linears.
        rots.push_back({0, 0});
    } else if (rot_.size() == 1) {
        const V3& u = joints_[rot_[0]].dir;
        // A single rotary cannot change the angle between the tool axis and its own line, so the
        // target must already have the right one.
        if (std::fabs(dot(u, k) - dot(u, d0)) > 1e-7) return out;
        V3 kp = k - dot(u, k) * u, dp = d0 - dot(u, d0) * u;
        double a = norm(kp) < kSingular || norm(dp) < kSingular ? q[rot_[0]] : geom::angleAbout(u, dp, kp);
        rots.push_back({a, 0});
    } else {
        rots = TwoAngles(joints_[rot_[0]].dir, joints_[rot_[1]].dir, d0, k, q[rot_[0]], q[rot_[1]]);
        if (rots.empty()) return out;
    }
    for (auto [a, b] : rots) {
        Values s = q;
        if (!rot_.empty()) s[rot_[0]] = Nearest(rot_[0], a, q[rot_[0]], limits);
        if (rot_.size() > 1) s[rot_[1]] = Nearest(rot_[1], b, q[rot_[1]], limits);
        if (rtcp)
            RtcpLinear(target.point, s);
        else if (!SolveLinear(target.point, s))
            continue;
        bool dup = false;
        // Two angles a full turn apart, as when h is half a turn, can be wrapped onto the same
        // value; only the first is kept.
        for (const Values& o : out) dup = dup || TotalTurn(o, s) < 1e-12;
        if (!dup) out.push_back(std::move(s));
    }
    return out;
}

bool Kinematics::WithinLimits(const Values& q, double tol) const {
    for (size_t i = 0; i < joints_.size(); ++i) {
        const Joint& j = joints_[i];
        // For linears the tolerance grows with the position, for rotaries it is a fixed angle.
        double t = j.rotary ? tol : tol * (1 + std::fabs(q[i]));
        if (j.limited && (q[i] < j.min - t || q[i] > j.max + t)) return false;
    }
    return true;
}

double Kinematics::Turn(const Values& a, const Values& b) const {
    double t = 0;
    // The largest single rotary move, which sets the angle steps; TotalTurn adds the moves up to
    // rank solutions.
    for (int i : rot_) t = std::max(t, std::fabs(a[i] - b[i]));
    return t;
}

double Kinematics::TotalTurn(const Values& a, const Values& b) const {
    double t = 0;
    for (int i : rot_) t += std::fabs(a[i] - b[i]);
    return t;
}

// Reads signs such as "B+,-C" into pairs of joint index and sign, here +1 for B and −1 for C. The
// sign may stand before or after the name; words without a sign or with an unknown name are
// dropped.
std::vector<Condition> ParseConditions(const Kinematics& k, const std::string& text) {
    std::vector<Condition> out;
    std::string tok;
    auto flush = [&]() {
        if (tok.empty()) return;
        int sign = 0;
        std::string name = tok;
        if (name.front() == '+' || name.front() == '-') {
            sign = name.front() == '+' ? 1 : -1;
            name.erase(0, 1);
        } else if (name.back() == '+' || name.back() == '-') {
            sign = name.back() == '+' ? 1 : -1;
            name.pop_back();
        }
        int j = k.jointOf(name);
        if (sign && j >= 0) out.push_back({j, sign});
        tok.clear();
    };
    for (char c : text) {
        if (c == ',' || c == ' ' || c == '\t' || c == ';')
            flush();
        else
            tok += c;
    }
    flush();
    return out;
}

bool Meets(const std::vector<Condition>& cs, const Values& q) {
    // Zero meets either sign, with a little room for rounding.
    for (const Condition& c : cs)
        if (q[c.joint] * c.sign < -1e-9) return false;
    return true;
}

// Returns an index into sols, which may have grown by wrapped copies, or −1 only when sols is
// empty.
int Choose(const Kinematics& k, std::vector<Values>& sols, const Values& last, const std::vector<Condition>& cs) {
    // A condition on a turning axis may hold a turn further round: offer that wrap too.
    for (size_t i = 0, n = sols.size(); i < n; ++i) {
        Values alt = sols[i];
        bool moved = false;
        for (const Condition& c : cs) {
            const Joint& j = k.joints()[c.joint];
            if (!j.rotary || alt[c.joint] * c.sign >= -1e-9) continue;
            // With the condition C+ a solution at −30° is also offered at 330°, if the limits
            // allow that.
            double v = alt[c.joint] + c.sign * 2 * geom::kPi;
            if (j.limited && (v < j.min - 1e-9 || v > j.max + 1e-9)) continue;
            alt[c.joint] = v;
            moved = true;
        }
        if (moved) sols.push_back(std::move(alt));
    }
    int best = -1;
    int bestRank = 4;
    double bestTurn = 0;
    for (size_t i = 0; i < sols.size(); ++i) {
        // Limits weigh more than conditions: a solution within limits that misses a condition
        // ranks 1, one that meets it outside limits ranks 2. Equal ranks go to the smaller total
        // turn from last.
        int rank = (k.WithinLimits(sols[i]) ? 0 : 2) + (Meets(cs, sols[i]) ? 0 : 1);
        double turn = k.TotalTurn(sols[i], last);
        if (best < 0 || rank < bestRank || (rank == bestRank && turn < bestTurn - 1e-12)) {
            best = static_cast<int>(i);
            bestRank = rank;
            bestTurn = turn;
        }
    }
    return best;
}

// True means only that the pose can be reached: the chosen solution may still break a limit or a
// condition. On false, out is untouched.
bool Follow(const Kinematics& k, const Pose& target, const Values& last, bool rtcp, Values& out,
            const std::vector<Condition>& cs) {
    std::vector<Values> sols = k.Inverse(target, last, rtcp);
    int i = Choose(k, sols, last, cs);
    if (i < 0) return false;
    out = sols[i];
    return true;
}

// Picks the start from which the following poses can be tracked longest within limits, and among
// equals the one that turns least. The chosen entry of sols is replaced by the wrapped start, so
// index and values belong together. Returns −1 if no start is within limits.
int ChooseAhead(const Kinematics& k, std::vector<Values>& sols, const Values& last, const std::vector<Pose>& ahead,
                bool rtcp) {
    int best = -1;
    Values bestStart;
    size_t bestStay = 0;
    double bestTurn = 0;
    // Each start also a turn further round either way, where the limits leave room.
    std::vector<std::pair<Values, int>> starts;
    for (size_t i = 0; i < sols.size(); ++i) {
        std::vector<Values> wraps{sols[i]};
        for (int j : k.rotaries())
            for (size_t w = 0, n = wraps.size(); w < n; ++w)
                for (double turn : {-2 * geom::kPi, 2 * geom::kPi}) {
                    Values v = wraps[w];
                    v[j] += turn;
                    wraps.push_back(std::move(v));
                }
        for (Values& v : wraps)
            if (k.WithinLimits(v)) starts.push_back({std::move(v), static_cast<int>(i)});
    }
    for (const auto& [start, i] : starts) {
        Values cur = start;
        double turn = k.TotalTurn(cur, last);
        size_t stay = 0;
        for (const Pose& p : ahead) {
            // The continuation is the nearest solution; it must stay within limits.
            std::vector<Values> next = k.Inverse(p, cur, rtcp, false);
            int n = -1;
            double t = 0;
            for (size_t c = 0; c < next.size(); ++c) {
                double tc = k.TotalTurn(next[c], cur);
                if (n < 0 || tc < t) {
                    n = static_cast<int>(c);
                    t = tc;
                }
            }
            if (n < 0 || !k.WithinLimits(next[n])) break;
            turn += t;
            cur = next[n];
            ++stay;
        }
        if (best < 0 || stay > bestStay || (stay == bestStay && turn < bestTurn - 1e-12)) {
            best = i;
            bestStay = stay;
            bestTurn = turn;
            bestStart = start;
        }
    }
    if (best >= 0) sols[best] = bestStart;
    return best;
}

// Largest distance of the tip from the segment a–b while all joints run evenly from qa to qb. Only
// the seven inner samples are measured; the ends are taken to be on the line.
double Deviation(const Kinematics& k, const Values& qa, const Values& qb, const V3& a, const V3& b) {
    constexpr int kSamples = 8;
    constexpr size_t kMaxJoints = 8;
    double worst = 0;
    // The tables below have room for eight joints, so longer chains take the plain way.
    if (qa.size() > kMaxJoints) {
        Values q(qa.size());
        for (int s = 1; s < kSamples; ++s) {
            double t = static_cast<double>(s) / kSamples;
            for (size_t i = 0; i < q.size(); ++i) q[i] = qa[i] + t * (qb[i] - qa[i]);
            worst = std::max(worst, distToSegment(k.Point(q), a, b));
        }
        return worst;
    }
    // The samples are evenly spaced: each rotary's cosine and sine advance by the angle sum, two
    // sines and cosines per rotary for all samples. Squared distances; one root for the largest.
    double cs[kMaxJoints][2] = {}, step[kMaxJoints][2] = {}, at[kMaxJoints];
    for (int i : k.rotaries()) {
        double d = (qb[i] - qa[i]) / kSamples;
        cs[i][0] = std::cos(qa[i]);
        cs[i][1] = std::sin(qa[i]);
        step[i][0] = std::cos(d);
        step[i][1] = std::sin(d);
    }
    const size_t n = qa.size();
    for (int s = 1; s < kSamples; ++s) {
        double t = static_cast<double>(s) / kSamples;
        for (size_t i = 0; i < n; ++i) at[i] = qa[i] + t * (qb[i] - qa[i]);
        for (int i : k.rotaries()) {
            // Held in a local until the sine is updated, which still needs the old cosine.
            double c = cs[i][0] * step[i][0] - cs[i][1] * step[i][1];
            cs[i][1] = cs[i][1] * step[i][0] + cs[i][0] * step[i][1];
            cs[i][0] = c;
        }
        worst = std::max(worst, distToSegment2(k.Point(at, cs), a, b));
    }
    return std::sqrt(worst);
}

namespace {

// The n uniform steps: rotaries interpolated linearly, the linears putting the point on the line.
void stepsOf(const Kinematics& k, const Pose& from, const Values& qFrom, const Pose& to, const Values& qTo, int n,
             bool rtcp, std::vector<Values>& steps) {
    steps.clear();
    for (int i = 1; i < n; ++i) {
        double t = static_cast<double>(i) / n;
        Values q = qFrom;
        // All joints are interpolated, then the solver replaces the linears.
        for (size_t j = 0; j < q.size(); ++j) q[j] = qFrom[j] + t * (qTo[j] - qFrom[j]);
        V3 p = from.point + t * (to.point - from.point);
        if (rtcp)
            k.RtcpLinear(p, q);
        else
            k.SolveLinear(p, q);
        steps.push_back(std::move(q));
    }
    // The last step is qTo itself, so no rounding builds up at the end of the move; the start is
    // not among the steps.
    steps.push_back(qTo);
}

double devOf(const Kinematics& k, const Pose& from, const Values& qFrom, const Pose& to,
             const std::vector<Values>& steps) {
    double worst = 0;
    const Values* prev = &qFrom;
    for (const Values& s : steps) {
        // Each piece is measured against the whole line, not against its own chord.
        worst = std::max(worst, Deviation(k, *prev, s, from.point, to.point));
        prev = &s;
    }
    return worst;
}

} // namespace

double SplitDeviation(const Kinematics& k, const Pose& from, const Values& qFrom, const Pose& to, const Values& qTo,
                      int n) {
    std::vector<Values> steps;
    stepsOf(k, from, qFrom, to, qTo, std::max(1, n), false, steps);
    return devOf(k, from, qFrom, to, steps);
}

// Splits a move into the fewest equal steps the search finds that keep the tip within tol of the
// line and each rotary within maxAngle a step. At the step bound the deviation may exceed tol; it
// is reported in the result.
Split Linearise(const Kinematics& k, const Pose& from, const Values& qFrom, const Pose& to, const Values& qTo,
                double tol, double maxAngle, bool rtcp) {
    Split out;
    double turn = k.Turn(qFrom, qTo);
    if (turn < 1e-12) {
        out.steps.push_back(qTo);
        return out;
    }
    constexpr int kMaxSteps = 100000;
    // The small deduction keeps rounding from adding a step: a ratio of 3.0000001 gives 3 steps,
    // 3.01 gives 4.
    int nMin = maxAngle > 0 ? std::max(1, static_cast<int>(std::ceil(turn / maxAngle - 1e-6))) : 1;
    nMin = std::min(nMin, kMaxSteps);
    std::vector<Values> steps;
    // With RTCP the control keeps the point on the line; only the angle bound splits.
    if (rtcp || tol <= 0) {
        stepsOf(k, from, qFrom, to, qTo, nMin, rtcp, out.steps);
        out.deviation = rtcp ? 0 : devOf(k, from, qFrom, to, out.steps);
        return out;
    }
    std::vector<Values> best;
    double bestDev = 0;
    int bestN = 0;
    auto dev = [&](int n) {
        stepsOf(k, from, qFrom, to, qTo, n, false, steps);
        double d = devOf(k, from, qFrom, to, steps);
        // Keeps the steps of the smallest n that passed, so the result need not be computed again
        // after the search has tried n − 1 and failed.
        if (d <= tol && (bestN == 0 || n < bestN)) {
            best.swap(steps);
            bestDev = d;
            bestN = n;
        }
        return d;
    };
    double d = dev(nMin);
    int n = nMin;
    if (d > tol) {
        // The deviation falls about as 1/n²: start near the answer, then settle on the least n.
        n = std::max(nMin + 1, static_cast<int>(std::ceil(nMin * std::sqrt(d / tol))));
        n = std::min(n, kMaxSteps);
        while (n < kMaxSteps && dev(n) > tol) n = std::min(kMaxSteps, n + std::max(1, n / 16));
        while (n > nMin && dev(n - 1) <= tol) --n;
    }
    if (bestN == n) {
        out.steps.swap(best);
        out.deviation = bestDev;
    } else {  // the step bound was reached
        stepsOf(k, from, qFrom, to, qTo, n, false, out.steps);
        out.deviation = devOf(k, from, qFrom, to, out.steps);
    }
    return out;
}

bool ShortWayBlocked(const Kinematics& k, const Values& qFrom, const Values& qTo) {
    for (int i : k.rotaries()) {
        double d = qTo[i] - qFrom[i];
        // From 170° to −170° the move is −340° while the short way is 20°, so it counts as
        // blocked. Exactly half a turn is equally long both ways and does not.
        double shortWay = d - kTwoPi * std::round(d / kTwoPi);
        if (std::fabs(d) > std::fabs(shortWay) + 1e-9) return true;
    }
    return false;
}

// An empty plan means no retract: it is switched off, has no safe distance, or the turn is neither
// the long way round nor larger than the allowed angle.
std::vector<PlanStep> PlanRetract(const Kinematics& k, const Pose& from, const Values& qFrom, const Pose& to,
                                  const Values& qTo, const RetractSettings& s, bool rtcp) {
    std::vector<PlanStep> plan;
    if (!s.on || s.safe <= 0) return plan;
    bool need = ShortWayBlocked(k, qFrom, qTo) || (s.angle > 0 && k.Turn(qFrom, qTo) > s.angle + 1e-12);
    if (!need) return plan;
    // The slow first stretch never goes past the safe distance. If it covers all of it, the rapid
    // retract and approach drop out and three steps remain instead of five.
    double out = s.out > 0 ? std::min(s.out, s.safe) : s.safe;
    auto place = [&](const Values& rotFrom, const V3& p, const V3& axis, bool rapid, const char* what) {
        PlanStep st;
        // Rotaries come from the given values, and the linears are solved anew for the point.
        st.q = rotFrom;
        st.pose = {p, axis};
        if (rtcp)
            k.RtcpLinear(p, st.q);
        else
            k.SolveLinear(p, st.q);
        st.rapid = rapid;
        st.what = what;
        plan.push_back(std::move(st));
    };
    // Away from the part: against the direction from the holder to the tip.
    V3 a0 = geom::unit(from.axis), a1 = geom::unit(to.axis);
    V3 b0 = -1.0 * a0, b1 = -1.0 * a1;
    place(qFrom, from.point + out * b0, a0, false, "out");
    if (s.safe > out) place(qFrom, from.point + s.safe * b0, a0, true, "retract");
    // The rotaries change only in this step, with the tip at the safe distance at both ends.
    place(qTo, to.point + s.safe * b1, a1, true, "turn");
    if (s.safe > out) place(qTo, to.point + out * b1, a1, true, "approach");
    place(qTo, to.point, a1, false, "in");
    return plan;
}

} // namespace zel::motion
