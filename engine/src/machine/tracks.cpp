/*
 * Builds circular, elliptic and polyline paths and answers where a carried object stands at a
 * given axis value. Each constructor checks its input, works out start point and length once, and
 * hands the finished track to a process-lifetime store that returns a plain handle. Input too
 * degenerate for a path gives an Empty track, not null. trackPosition brings the axis value into
 * range with usedValue, evaluates the path by kind and expresses the result as a motion relative
 * to the start point.
 */
#include "machine/tracks.h"

#include <algorithm>
#include <deque>
#include <memory>

#include "geom/fits.h"

using namespace zel::geom;

struct ZelTrack {
    enum Kind { Empty, Cylinder, Ellipse, Curve } kind = Empty;
    bool follow = true;
    bool closed = false;
    double length = 0;
    V3 start{}; // S': the path's start point
    // cylinder and ellipse
    V3 centre{}, axis{}, u{}, v{};
    double ra = 0, rb = 0, sweep = 0;     // radii; swept angle (radians)
    // Parallel tables of equal size. sTable must not decrease, since ellipsePsi searches it by
    // bisection.
    std::vector<double> psiTable, sTable; // ellipse: arc-length table
    // curve
    std::vector<V3> pts, nrm;
    std::vector<double> cum; // path length at each point
    // Zero, as when both wheels touch at the same point, makes trackPosition orient by path
    // tangents instead of chords.
    double bogie = 0;        // wheel distance when carried as a bogie
};

namespace zel::machine {

namespace {

// The deque holds owning pointers, so a handle keeps its address however many tracks are added
// later.
std::deque<std::unique_ptr<ZelTrack>>& arena() {
    static std::deque<std::unique_ptr<ZelTrack>> tracks;
    return tracks;
}

ZelTrack* keep(std::unique_ptr<ZelTrack> t) {
    arena().push_back(std::move(t));
    return arena().back().get();
}

ZelTrack* emptyTrack() {
    return keep(std::make_unique<ZelTrack>());
}

// s clamped on open paths, wrapped on closed ones.
double usedValue(const ZelTrack& t, double s) {
    // fmod of an infinity is NaN and a NaN would pass through clamp, so both are replaced before
    // either is reached.
    if (!std::isfinite(s)) s = 0;
    if (t.length <= 0) return 0;
    if (t.closed) {
        // fmod keeps the sign of s: with length 10, -3 stays -3 and becomes 7 below, while 10
        // itself lands on 0.
        s = std::fmod(s, t.length);
        if (s < 0) s += t.length;
        return s;
    }
    return std::clamp(s, 0.0, t.length);
}

V3 ellipsePoint(const ZelTrack& t, double psi) {
    return t.centre + (t.ra * std::cos(psi)) * t.u + (t.rb * std::sin(psi)) * t.v;
}
V3 ellipseTangent(const ZelTrack& t, double psi) {
    return unit((-t.ra * std::sin(psi)) * t.u + (t.rb * std::cos(psi)) * t.v);
}

double ellipsePsi(const ZelTrack& t, double s) {
    auto it = std::upper_bound(t.sTable.begin(), t.sTable.end(), s);
    // k is the upper end of the table interval holding s and must lie between 1 and the last
    // index, since k - 1 is read too. At s = length the search runs off the end and the cap below
    // picks the last interval.
    size_t k = it == t.sTable.begin() ? 1 : static_cast<size_t>(it - t.sTable.begin());
    k = std::min(k, t.sTable.size() - 1);
    double s0 = t.sTable[k - 1], s1 = t.sTable[k];
    double f = s1 > s0 ? (s - s0) / (s1 - s0) : 0.0;
    return t.psiTable[k - 1] + f * (t.psiTable[k] - t.psiTable[k - 1]);
}

// Curve: the point, segment and interpolated normal at s.
struct CurveAt {
    V3 p{}, n{}, tangent{};
    int seg = 0;
};

CurveAt curveAt(const ZelTrack& t, double s) {
    CurveAt a;
    size_t last = t.pts.size() - 1;
    // upper_bound steps past equal entries: with cum 0, 5, 5, 9 and s = 5 it yields k = 3, so
    // zero-length segment 1 is passed over and segment 2 starts with f = 0.
    size_t k = static_cast<size_t>(std::upper_bound(t.cum.begin(), t.cum.end(), s) - t.cum.begin());
    k = std::clamp<size_t>(k, 1, last);
    // Skip zero-length segments so that the tangent is defined.
    size_t seg = k - 1;
    double len = t.cum[k] - t.cum[seg];
    double f = len > 0 ? std::clamp((s - t.cum[seg]) / len, 0.0, 1.0) : 0.0;
    a.p = t.pts[seg] + f * (t.pts[k] - t.pts[seg]);
    a.n = unit(t.nrm[seg] + f * (t.nrm[k] - t.nrm[seg]));
    a.seg = static_cast<int>(seg);
    V3 d = t.pts[k] - t.pts[seg];
    size_t j = seg;
    while (norm(d) == 0.0 && j + 2 <= last) { // a repeated point: take the next real segment
        ++j;
        d = t.pts[j + 1] - t.pts[j];
    }
    a.tangent = unit(d);
    return a;
}

// Rotation carrying direction d0 with normal n0 onto direction d with normal n.
M3 carry(const V3& d0, const V3& n0, const V3& d, const V3& n) {
    // Without both normals the roll about the direction is undetermined, so only the direction is
    // matched.
    if (norm(n0) == 0.0 || norm(n) == 0.0) return align(d0, d);
    M3 rn = align(n0, n);
    V3 d0r = mul(rn, d0);
    // The normals are matched first. The second turn is about n itself, so it brings the direction
    // round without disturbing the normal.
    return mul(rotAxis(n, angleAbout(n, d0r, d)), rn);
}

} // namespace

ZelTrack* newCylinderTrack(const V3& s, const V3& c, const V3& e, const V3& axis, double radius,
                           const TrackWheel& w1, const TrackWheel& /*w2*/) {
    double sc = scaleOf({s, c, e, axis});
    V3 a = unit(axis);
    V3 w = s - c;
    V3 axial = dot(w, a) * a, radial = w - axial;
    // A positive radius wins over the distance of s from the axis; the start point below then
    // moves radially onto that radius and keeps its height along the axis.
    double r = radius > 0 ? radius : norm(radial);
    if (norm(axis) < 1e-12 * sc || norm(radial) < 1e-12 * sc || !(r > 1e-12 * sc) || !std::isfinite(r))
        return emptyTrack();
    auto t = std::make_unique<ZelTrack>();
    t->kind = ZelTrack::Cylinder;
    t->follow = w1.follow;
    t->centre = c;
    t->axis = a;
    t->ra = r;
    t->start = c + axial + r * unit(radial);
    double deg = 0;
    angleArc(t->start, c, e, a, deg);
    // A full turn makes usedValue wrap; a shorter arc is clamped at its ends. With r = 50 and 90
    // degrees the length is about 78.54.
    t->closed = deg >= 360.0;
    t->sweep = deg * kDeg;
    t->length = r * t->sweep;
    return keep(std::move(t));
}

ZelTrack* newEllipseTrack(const V3& s, const V3& c, const V3& e, const V3& axis, double a, double b,
                          const TrackWheel& w1, const TrackWheel& /*w2*/) {
    double sc = scaleOf({s, c, e, axis});
    V3 n = unit(axis);
    V3 w = s - c;
    V3 radial = w - dot(w, n) * n;
    if (norm(axis) < 1e-12 * sc || norm(radial) < 1e-12 * sc || !(a > 0) || !(b > 0) || !std::isfinite(a) ||
        !std::isfinite(b))
        return emptyTrack();
    auto t = std::make_unique<ZelTrack>();
    t->kind = ZelTrack::Ellipse;
    t->follow = w1.follow;
    t->centre = c;
    t->axis = n;
    t->u = unit(radial);
    t->v = cross(n, t->u);
    t->ra = a;
    t->rb = b;
    t->start = c + a * t->u;
    V3 we = e - c;
    // Dividing by the radii gives the parametric angle, not the polar one: for a = 2, b = 1 and an
    // end at (1.414, 0.707) in u, v it is 45 degrees, though the polar angle is about 26.6.
    double psi = std::atan2(dot(we, t->v) / b, dot(we, t->u) / a);
    if (psi < 0) psi += 2 * kPi;
    if (psi <= 1e-12) // the parametric angle 0 closes the ellipse
        psi = 2 * kPi;
    t->closed = psi >= 2 * kPi;
    t->sweep = psi;
    constexpr int kSteps = 1024;
    t->psiTable.resize(kSteps + 1);
    t->sTable.resize(kSteps + 1);
    V3 prev = t->start;
    double len = 0;
    for (int k = 0; k <= kSteps; ++k) {
        double p = psi * k / kSteps;
        V3 q = ellipsePoint(*t, p);
        // Length is summed over chords; the first pass adds 0 because prev is already the point at
        // angle 0.
        len += dist(prev, q);
        prev = q;
        t->psiTable[k] = p;
        t->sTable[k] = len;
    }
    t->length = len;
    return keep(std::move(t));
}

ZelTrack* newCurveTrack(int n, const double* points, const TrackWheel& w1, const TrackWheel& w2) {
    if (n < 2 || !points) return emptyTrack();
    auto t = std::make_unique<ZelTrack>();
    t->kind = ZelTrack::Curve;
    t->follow = w1.follow;
    for (int k = 0; k < n; ++k) {
        const double* r = points + 6 * static_cast<size_t>(k);
        t->pts.push_back({r[0], r[1], r[2]});
        t->nrm.push_back({r[3], r[4], r[5]});
    }
    t->cum.push_back(0);
    for (size_t k = 1; k < t->pts.size(); ++k)
        t->cum.push_back(t->cum.back() + dist(t->pts[k - 1], t->pts[k]));
    t->length = t->cum.back();
    for (const V3& p : t->pts)
        for (double x : p)
            if (!std::isfinite(x)) return emptyTrack();
    // Catches paths whose points all coincide; later code divides by or searches a positive
    // length.
    if (!(t->length > 0)) return emptyTrack();
    t->start = t->pts.front();
    t->bogie = dist(w1.p, w2.p);
    return keep(std::move(t));
}

int trackPosition(const ZelTrack* track, double s, TrackPlace& out) {
    out = TrackPlace{};
    if (!track || track->kind == ZelTrack::Empty) return 0;
    const ZelTrack& t = *track;
    out.s = usedValue(t, s);
    out.length = t.length;
    // The motion turns about the start point, so that point itself lands exactly on p whatever the
    // rotation.
    out.c = t.start;
    V3 p{};
    switch (t.kind) {
    case ZelTrack::Cylinder: {
        double phi = out.s / t.ra;
        M3 rot = rotAxis(t.axis, phi);
        p = t.centre + mul(rot, t.start - t.centre);
        out.tangent = unit(cross(t.axis, p - t.centre));
        // Without follow the rotation stays the identity and the object is only shifted along the
        // path.
        if (t.follow) out.r = rot;
        break;
    }
    case ZelTrack::Ellipse: {
        double psi = ellipsePsi(t, out.s);
        p = ellipsePoint(t, psi);
        out.tangent = ellipseTangent(t, psi);
        if (t.follow) out.r = rotAxis(t.axis, angleAbout(t.axis, ellipseTangent(t, 0), out.tangent));
        break;
    }
    case ZelTrack::Curve: {
        CurveAt at = curveAt(t, out.s);
        CurveAt at0 = curveAt(t, 0);
        p = at.p;
        out.tangent = at.tangent;
        out.segment = at.seg;
        if (t.follow) {
            V3 d0 = at0.tangent, d = at.tangent;
            if (t.bogie > 0) { // the wheel segment rides on the path points at s and s + |w2 - w1|
                V3 c0 = curveAt(t, std::min(t.bogie, t.length)).p - at0.p;
                V3 c1 = curveAt(t, std::min(out.s + t.bogie, t.length)).p - at.p;
                // Both chords are cut off at the path's end, so c1 shrinks to nothing at s =
                // length; the tangents then stand in.
                if (norm(c0) > 0 && norm(c1) > 0) {
                    d0 = unit(c0);
                    d = unit(c1);
                }
            }
            out.r = carry(d0, at0.n, d, at.n);
        }
        break;
    }
    case ZelTrack::Empty:
        break;
    }
    out.t = p - t.start;
    return 1;
}

} // namespace zel::machine
