/*
 * Converts a tilted work plane between its rotation matrix, whose columns are the plane's X, Y and
 * Z, and the numbers a plane function takes. FunctionStyle looks up how a function states its
 * plane, PlaneValues produces those numbers, and PlaneRotation leads three angles back to a
 * matrix. The angle work rests on AnglesOf, which gets the first two angles from TwoAngles and
 * measures the third from what rotation remains.
 */
#include "motion/workplane.h"

#include <cctype>
#include <cmath>

#include "motion/kinematics.h"

namespace zel::motion {

using geom::operator+;
using geom::operator-;
using geom::operator*;

namespace {

bool axisOf(char c, V3& v) {
    switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'X': v = {1, 0, 0}; return true;
    case 'Y': v = {0, 1, 0}; return true;
    case 'Z': v = {0, 0, 1}; return true;
    default: return false;
    }
}

bool sameText(const std::string& a, const char* b) {
    size_t n = 0;
    for (; b[n]; ++n)
        if (n >= a.size() || std::toupper(static_cast<unsigned char>(a[n])) != std::toupper(static_cast<unsigned char>(b[n])))
            return false;
    // The length test keeps a mere prefix from matching: "G68.2" agrees with all of "G68" but is
    // longer.
    return n == a.size();
}

V3 column(const M3& r, int c) { return {r[0][c], r[1][c], r[2][c]}; }

} // namespace

M3 PlaneOfAxis(const V3& clAxis) {
    V3 z = geom::unit(clAxis);
    V3 x = V3{1, 0, 0} - z[0] * z;
    // For an axis along X the projection of X vanishes and has no direction, so Y is projected
    // instead: axis (1,0,0) gives a plane X of (0,1,0) and a plane Y of (0,0,1).
    if (geom::norm(x) < 1e-9) x = V3{0, 1, 0} - z[1] * z;
    x = geom::unit(x);
    return geom::fromColumns(x, geom::cross(z, x), z);
}

bool AxesOfOrder(const std::string& order, V3 axes[3]) {
    if (order.size() != 3) return false;
    for (int k = 0; k < 3; ++k)
        if (!axisOf(order[k], axes[k])) return false;
    return true;
}

M3 FromAngles(const V3 axes[3], const double degrees[3]) {
    M3 r = geom::identity();
    for (int k = 0; k < 3; ++k) r = geom::mul(r, geom::rotAxis(geom::unit(axes[k]), degrees[k] * geom::kDeg));
    return r;
}

// Unlike AxesOfOrder this does not fail: an unknown letter is skipped and a short order gives
// fewer turns, so "ZX" applies two.
M3 FromAngles(const std::string& order, const double degrees[3]) {
    M3 r = geom::identity();
    for (int k = 0; k < 3 && k < static_cast<int>(order.size()); ++k) {
        V3 v;
        if (axisOf(order[k], v)) r = geom::mul(r, geom::rotAxis(v, degrees[k] * geom::kDeg));
    }
    return r;
}

bool AnglesOf(const M3& r, const std::string& order, double out[3], const double* last) {
    V3 v[3];
    return AxesOfOrder(order, v) && AnglesOf(r, v, out, last);
}

bool AnglesOf(const M3& r, const V3 axes[3], double out[3], const double* last, const double* lo, const double* hi) {
    V3 v[3];
    for (int k = 0; k < 3; ++k) {
        if (geom::norm(axes[k]) < 1e-12) return false;
        v[k] = geom::unit(axes[k]);
    }
    // Neighbouring axes must not be parallel, as their turns would merge into one; the first and
    // third may coincide, as in ZXZ.
    if (geom::norm(geom::cross(v[0], v[1])) < 1e-9 || geom::norm(geom::cross(v[1], v[2])) < 1e-9) return false;
    // r·v3 = Rot(v1, a)·Rot(v2, b)·v3 fixes a and b; c turns the rest about v3.
    double lastA = last ? last[0] * geom::kDeg : 0, lastB = last ? last[1] * geom::kDeg : 0;
    V3 k = geom::mul(r, v[2]);
    auto pairs = TwoAngles(v[0], v[1], v[2], k, lastA, lastB);
    if (pairs.empty()) return false;
    double best = -1;
    bool bestInside = false;
    for (auto [a, b] : pairs) {
        M3 ab = geom::mul(geom::rotAxis(v[0], a), geom::rotAxis(v[1], b));
        M3 rest = geom::mul(geom::transpose(ab), r);  // Rot(v3, c)
        // w is any unit vector square to the third axis, whose turn then shows as the angle from w
        // to its image. Y replaces X as the helper when the axis lies near X, where the cross
        // product would nearly vanish.
        V3 w = geom::unit(geom::cross(v[2], std::abs(v[2][0]) < 0.9 ? V3{1, 0, 0} : V3{0, 1, 0}));
        double c = geom::angleAbout(v[2], w, geom::mul(rest, w));
        double vals[3] = {a / geom::kDeg, b / geom::kDeg, c / geom::kDeg};
        bool inside = true;
        for (int i = 0; lo && hi && i < 3; ++i) {
            // With limits -180 to 180, a value of 270 becomes -90. With limits -90 to 90, no turn
            // of 200 fits, so it stays 200 and the set is marked as outside.
            if (lo[i] >= hi[i]) continue;
            // the value's turn that lands within the limits, if one does
            double x = vals[i];
            while (x > hi[i] + 1e-9) x -= 360;
            while (x < lo[i] - 1e-9) x += 360;
            if (x > hi[i] + 1e-9) inside = false;
            else vals[i] = x;
        }
        double d = 0;
        // Differences are taken modulo a full turn, so 350 and -10 count as equal.
        for (int i = 0; last && i < 3; ++i) d += std::fabs(std::remainder(vals[i] - last[i], 360.0));
        // A set within the limits beats one outside; between equals the nearer to last wins.
        // Without last the distances are all 0 and the earlier pair stays. A negative best means
        // none is held yet.
        if (best < 0 || (inside && !bestInside) || (inside == bestInside && d < best)) {
            best = d;
            bestInside = inside;
            for (int i = 0; i < 3; ++i) out[i] = vals[i];
        }
    }
    return true;
}

PlaneFunction FunctionStyle(const std::string& fn) {
    struct Row {
        const char* name;
        PlaneStyle style;
        const char* order;
        const char* names[3];
    };
    // Each register name belongs to the order letter in the same place: "Plane Spatial" with ZYX
    // puts the Z turn in SPC and the X turn in SPA.
    static const Row rows[] = {
        {"G68.2", PlaneStyle::Angles, "ZXZ", {"I@G68", "J@G68", "K@G68"}},
        {"G68", PlaneStyle::Angles, "ZXZ", {"R@G68", "@WPLANE2", "@WPLANE3"}},
        {"Plane Spatial", PlaneStyle::Angles, "ZYX", {"SPC", "SPB", "SPA"}},
        {"CYCLE19", PlaneStyle::Angles, "ZYX", {"C@WPL", "B@WPL", "A@WPL"}},
        {"G80", PlaneStyle::Angles, "ZYX", {"C@WPL", "B@WPL", "A@WPL"}},
        {"CYCLE800", PlaneStyle::Angles, "ZYX", {"@WPLANE1", "@WPLANE2", "@WPLANE3"}},
        {"ROT", PlaneStyle::Angles, "ZYX", {"Z@ROT", "Y@ROT", "X@ROT"}},
        {"Plane Axial", PlaneStyle::Angles, "ZYX", {"@WPLANE1", "@WPLANE2", "@WPLANE3"}},
        {"PLANE POINTS", PlaneStyle::Points, "", {"", "", ""}},
        {"PLANE VECTOR", PlaneStyle::Vectors, "", {"", "", ""}},
    };
    PlaneFunction f;
    f.order = "ZYX";
    for (const Row& r : rows)
        if (sameText(fn, r.name)) {
            f.style = r.style;
            f.order = r.order;
            for (int k = 0; k < 3; ++k) f.names[k] = r.names[k];
        }
    AxesOfOrder(f.order, f.axes);
    return f;
}

std::vector<double> PlaneValues(const PlaneFunction& f, const M3& r, const V3& origin, const double* last) {
    std::vector<double> out;
    V3 x = column(r, 0), y = column(r, 1), z = column(r, 2);
    switch (f.style) {
    case PlaneStyle::Angles: {
        double a[3] = {0, 0, 0};
        bool ok = false;
        if (f.fixedFrame) {
            // Rot(v3,a3)·Rot(v2,a2)·Rot(v1,a1): the floating solution of the reversed order.
            V3 axes[3] = {f.axes[2], f.axes[1], f.axes[0]};
            // Reversing the axes means reversing the limits and last angles with them, so each
            // stays with its own axis; the results are put back in order below.
            double lo[3] = {f.lo[2], f.lo[1], f.lo[0]}, hi[3] = {f.hi[2], f.hi[1], f.hi[0]}, b[3];
            double lastRev[3] = {0, 0, 0};
            if (last) lastRev[0] = last[2], lastRev[1] = last[1], lastRev[2] = last[0];
            ok = AnglesOf(r, axes, b, last ? lastRev : nullptr, lo, hi);
            a[0] = b[2], a[1] = b[1], a[2] = b[0];
        } else {
            ok = AnglesOf(r, f.axes, a, last, f.lo, f.hi);
        }
        // A plane that cannot be solved gives an empty result, which callers can tell from three
        // angles.
        if (!ok) break;
        // A step of 0.5 turns 30.3 into 30.5; a step of 0 leaves the angle as solved.
        for (int k = 0; k < 3; ++k)
            if (f.incr[k] > 0) a[k] = f.incr[k] * std::round(a[k] / f.incr[k]);
        out.assign(a, a + 3);
        break;
    }
    case PlaneStyle::Points:
        for (const V3& p : {origin, origin + x, origin + y}) out.insert(out.end(), p.begin(), p.end());
        break;
    // Y is left out because it follows from the other two as Z cross X.
    case PlaneStyle::Vectors:
        out.insert(out.end(), x.begin(), x.end());
        out.insert(out.end(), z.begin(), z.end());
        break;
    }
    return out;
}

// The way back from the Angles style: a fixed-frame function has its axes and values reversed
// together, matching the reversal in PlaneValues.
M3 PlaneRotation(const PlaneFunction& f, const double degrees[3]) {
    if (!f.fixedFrame) return FromAngles(f.axes, degrees);
    V3 axes[3] = {f.axes[2], f.axes[1], f.axes[0]};
    double b[3] = {degrees[2], degrees[1], degrees[0]};
    return FromAngles(axes, b);
}

} // namespace zel::motion
