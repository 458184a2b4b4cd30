/*
 * Builds arcs from CL circles and cuts or measures them, fits runs of points with arcs, spirals
 * and lines, and evaluates, flattens and fits B-splines. The arc helpers rely on what arcFromCl
 * sets up: a unit axis and a centre level with the start. fitPath walks the points once and lets
 * Fitter test index ranges; an accepted range leaves its result in the Fitter's arc member. The
 * curve functions rest on nurbsPoint, which indexes knots and poles unchecked, so a curve should
 * pass nurbsValid first.
 */
#include "geom/contour.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "geom/fits.h"

namespace zel::geom {

namespace {

constexpr double kTwoPi = 2 * kPi;
constexpr size_t kMaxChords = 100000;

// Signed angle from u to v about the unit axis a (both in the plane normal to a), (−π, π].
double turn(const V3& a, const V3& u, const V3& v) {
    // Both arguments carry the same factor |u||v|, so the vectors need not be unit length.
    return std::atan2(dot(cross(u, v), a), dot(u, v));
}

double segmentDistance(const V3& p, const V3& a, const V3& b) {
    V3 d = b - a;
    double len2 = dot(d, d);
    // The clamp keeps the foot on the segment, so a point beyond an end is measured to that end. A
    // segment of zero length is treated as the point a.
    double t = len2 > 0 ? std::clamp(dot(p - a, d) / len2, 0.0, 1.0) : 0.0;
    return dist(p, a + t * d);
}

Arc piece(const Arc& a, double t0, double t1) {
    Arc p = a;
    // The outer ends are copied, not computed, so a chain of pieces starts and ends exactly on the
    // given points even where the end's radius differs slightly from the start's.
    p.start = t0 <= 0 ? a.start : arcPoint(a, t0);
    p.end = t1 >= 1 ? a.end : arcPoint(a, t1);
    // The centre climbs with the piece to stay in the plane of its start: with a rise of 10, a
    // piece from t0 = 0.25 has its centre 2.5 higher.
    p.centre = a.centre + (t0 * a.rise) * a.axis;
    p.sweep = (t1 - t0) * a.sweep;
    p.rise = (t1 - t0) * a.rise;
    return p;
}

} // namespace

bool arcFromCl(const V3& start, const V3& centre, const V3& axis, const V3& end, Arc& out) {
    double s = scaleOf({start, centre, end});
    if (norm(axis) < 1e-12) return false;
    V3 a = unit(axis);
    // Slides the given axis point along the axis to the height of start, so that ws is purely
    // radial and its length is the radius.
    V3 c = centre + dot(start - centre, a) * a;
    V3 ws = start - c;
    double r = norm(ws);
    if (r < 1e-9 * s) return false;
    V3 we = end - c;
    double rise = dot(we, a);
    V3 wp = we - rise * a;
    // An end on the axis has no direction; its angle counts as 0, which the next line makes a full
    // turn.
    double ang = norm(wp) < 1e-12 * s ? 0.0 : turn(a, ws, wp);
    // turn gives (−π, π], but the sweep must be positive: −90° becomes 270°, and an end level with
    // the start direction (0°) becomes a full circle.
    if (ang <= 1e-9) ang += kTwoPi;
    out.centre = c;
    out.axis = a;
    out.start = start;
    out.end = end;
    out.radius = r;
    out.sweep = ang;
    out.rise = rise;
    return true;
}

V3 arcPoint(const Arc& a, double t) {
    // The radius is the start's throughout, so t = 1 can miss a.end by the difference in radius.
    // Code that needs the exact end copies a.end instead.
    return a.centre + mul(rotAxis(a.axis, t * a.sweep), a.start - a.centre) + (t * a.rise) * a.axis;
}

std::vector<Arc> quadrantPieces(const Arc& a, const V3& u0) {
    V3 u = unit(u0 - dot(u0, a.axis) * a.axis);
    V3 v = cross(a.axis, u);
    V3 ws = a.start - a.centre;
    double th0 = std::atan2(dot(ws, v), dot(ws, u));
    const double q = kPi / 2;
    // The first quadrant line strictly after the start: a start at 30° gives 90°, and one already
    // on 90° gives 180°, so no empty piece is cut there.
    double b = (std::floor(th0 / q + 1e-9) + 1) * q;
    std::vector<Arc> out;
    double t = 0;
    // Stopping 1e-9 short avoids a cut at an end that lies on a quadrant line. From 30° with a
    // sweep of 200° the cuts fall at 90° and 180°, giving pieces of 60°, 90° and 50°.
    for (; b < th0 + a.sweep - 1e-9; b += q) {
        double t1 = (b - th0) / a.sweep;
        if (t1 - t > 1e-9 / a.sweep) out.push_back(piece(a, t, t1));
        t = t1;
    }
    out.push_back(piece(a, t, 1));
    return out;
}

std::vector<Arc> equalPieces(const Arc& a, int n) {
    std::vector<Arc> out;
    // A count of zero or less returns the whole arc as one piece.
    n = std::max(1, n);
    for (int k = 0; k < n; ++k)
        out.push_back(piece(a, double(k) / n, k + 1 == n ? 1.0 : double(k + 1) / n));
    return out;
}

std::vector<V3> chords(const Arc& a, double tol, double maxChord) {
    double r = a.radius;
    double delta = kPi;
    // From the bulge r(1 − cos(delta/2)) = tol. Radius 10 and tol 0.01 give about 0.0894 rad, so a
    // full circle takes 71 chords. Without a usable tolerance delta stays at half a turn.
    if (tol > 0 && tol < r) delta = std::min(delta, 2 * std::acos(1 - tol / r));
    size_t n = static_cast<size_t>(std::ceil(a.sweep / delta - 1e-9));
    n = std::max<size_t>(n, 1);
    auto chordLen = [&](size_t m) {
        // The chord of a helix is the hypotenuse of the flat chord 2r·sin(half angle) and the rise
        // of one part.
        double planar = 2 * r * std::sin(a.sweep / (2.0 * m));
        return std::hypot(planar, a.rise / m);
    };
    if (maxChord > 0) {
        double len = std::hypot(r * a.sweep, a.rise);
        // A chord is no longer than its stretch of the helix, so curve length over maxChord
        // already gives enough chords; the loop below makes up for what the 1e-9 slack rounds
        // away.
        n = std::max(n, static_cast<size_t>(std::ceil(len / maxChord - 1e-9)));
        while (n < kMaxChords && chordLen(n) > maxChord * (1 + 1e-12))
            ++n;
    }
    // The cap comes last and so wins over both tol and maxChord.
    n = std::min(n, kMaxChords);
    std::vector<V3> out;
    out.reserve(n);
    for (size_t k = 1; k < n; ++k)
        out.push_back(arcPoint(a, double(k) / n));
    out.push_back(a.end);
    return out;
}

double chordDeviation(const Arc& a, const std::vector<V3>& pts) {
    const int samples = 4096;
    double worst = 0;
    size_t seg = 0;
    for (int s = 0; s <= samples; ++s) {
        V3 p = arcPoint(a, double(s) / samples);
        double best = 1e300;
        // The nearest segment moves forward along the polyline; look around the last one.
        size_t lo = seg > 2 ? seg - 2 : 0, hi = std::min(pts.size(), seg + 3);
        for (size_t k = lo; k < hi; ++k) {
            // Segment k ends at pts[k], and segment 0 begins at the arc's start, because chords
            // leaves the start out of its list.
            V3 from = k == 0 ? a.start : pts[k - 1];
            double d = segmentDistance(p, from, pts[k]);
            if (d < best) {
                best = d;
                seg = k;
            }
        }
        worst = std::max(worst, best);
    }
    return worst;
}

int principalPlane(const V3& axis) {
    // On a unit vector two components near zero leave the third at ±1. The sign is ignored, so (0,
    // 0, −5) gives 0 like (0, 0, 1).
    V3 a = unit(axis);
    const double e = 1e-9;
    if (std::fabs(a[0]) < e && std::fabs(a[1]) < e) return 0;
    if (std::fabs(a[0]) < e && std::fabs(a[2]) < e) return 1;
    if (std::fabs(a[1]) < e && std::fabs(a[2]) < e) return 2;
    return -1;
}

CircleWords circleWords(const Arc& a, int type) {
    CircleWords cw;
    // With the centre at X10 and the start at X15, d is 5 in X: type 0 gives 10, type 1 gives −5,
    // types 2 and 3 give 5.
    V3 d = a.start - a.centre;
    switch (type) {
    case 0:
        cw.w = a.centre;
        break;
    case 1:
        cw.w = -1.0 * d;
        break;
    case 2:
        cw.w = d;
        break;
    case 3:
        cw.w = {std::fabs(d[0]), std::fabs(d[1]), std::fabs(d[2])};
        break;
    default:
        break;
    }
    // Two arcs of one radius join the same two points, and the sign tells them apart: a 270° arc
    // of radius 5 gives −5. The slack keeps a half circle positive. r is filled for the other
    // types too.
    cw.r = a.sweep > kPi + 1e-9 ? -a.radius : a.radius;
    return cw;
}

// ---- arc fit and line fit ----

namespace {

// Ranges i..e are inclusive indexes into p. The points and options are held by reference and must
// outlive the Fitter. A failed test leaves arc as it was; a passed one overwrites it.
struct Fitter {
    const std::vector<V3>& p;
    const ArcFitOptions& o;
    FitMove arc;

    // The points i..e on one arc within the tolerances; arc then holds it.
    bool arcOk(size_t i, size_t e) {
        if (e - i + 1 < static_cast<size_t>(std::max(3, o.minPoints))) return false;
        if (planeArc(i, e)) return true;
        if (!o.screw) return false;
        // A helix about a principal axis that is allowed.
        static const V3 axes[3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
        // Same order as axes: Z is the normal of XY, Y of ZX, X of YZ.
        const bool allowed[3] = {o.xy, o.zx, o.yz};
        for (int k = 0; k < 3; ++k)
            if (o.majorPlanes && allowed[k] && arcAbout(i, e, axes[k], true)) return true;
        return o.toolPlane && arcAbout(i, e, o.tool, true); // a helix about the tool axis

    }

    bool planeArc(size_t i, size_t e) {
        size_t m = (i + e) / 2;
        V3 n = cross(p[m] - p[i], p[e] - p[i]);
        double s = scaleOf({p[i], p[m], p[e]});
        // The cross product grows with length squared, hence s * s. Collinear points stop here,
        // and so does a run whose last point falls back on its first.
        if (norm(n) < 1e-12 * s * s) return false;
        n = unit(n);
        // The principal plane nearest the normal when it is allowed and holds the points, else
        // the free plane when any plane is allowed.
        int near = std::fabs(n[2]) >= std::fabs(n[1]) && std::fabs(n[2]) >= std::fabs(n[0]) ? 0
                   : std::fabs(n[1]) >= std::fabs(n[0])                                     ? 1
                                                                                            : 2;
        auto holds = [&](const V3& nn) {
            // Heights are taken from p[i], so the tested plane passes through the start of the run
            // and not through an averaged position.
            for (size_t j = i; j <= e; ++j)
                if (std::fabs(dot(p[j] - p[i], nn)) > o.tolPlane) return false;
            return true;
        };
        bool allowed = o.majorPlanes && ((near == 0 && o.xy) || (near == 1 && o.zx) || (near == 2 && o.yz));
        V3 snapped{0, 0, 0};
        snapped[2 - near] = n[2 - near] > 0 ? 1 : -1; // 0 → Z, 1 → Y, 2 → X
        V3 tool = dot(n, o.tool) >= 0 ? o.tool : -1.0 * o.tool;
        if (allowed && holds(snapped))
            n = snapped;
        else if (o.toolPlane && holds(tool))
            n = tool;
        else if (!o.anyPlane || !holds(n))
            return false;
        return arcAbout(i, e, n, false);
    }

    // The points i..e on one arc about the unit normal n: in its plane through p[i], or (helix)
    // rising along n in proportion to the angle turned, within tolPlane.
    bool arcAbout(size_t i, size_t e, const V3& n, bool helix) {
        size_t m = (i + e) / 2;
        // Drops the height along n, so a helix is judged by the circle it projects to in the plane
        // of p[i].
        auto flat = [&](size_t j) { return p[j] - dot(p[j] - p[i], n) * n; };
        V3 c;
        if (!centerThreePoint(p[i], flat(m), flat(e), c)) return false;
        double r = dist(p[i], c);
        if (r < o.minRadius || r > o.maxRadius) return false;
        V3 w0 = p[i] - c;
        // The first move fixes the sense of turn. With the axis flipped to match, a later move the
        // other way shows up as a negative step and is refused.
        V3 axis = turn(n, w0, flat(i + 1) - c) > 0 ? n : -1.0 * n;
        double total = 0, maxStep = 0;
        V3 prev = w0;
        std::vector<double> at(e - i + 1, 0.0);
        for (size_t j = i + 1; j <= e; ++j) {
            V3 w = flat(j) - c;
            if (std::fabs(norm(w) - r) > o.tolRadius) return false;
            double step = turn(axis, prev, w);
            // A step of zero or less is a repeated point or a turn back. The second test limits
            // the bulge over one move: at radius 50 a step of 2° bulges 0.0076 and fails a
            // tolPoint of 0.005, while 1° bulges 0.0019 and passes.
            if (step <= 0 || r * (1 - std::cos(step / 2)) > o.tolPoint) return false;
            total += step;
            maxStep = std::max(maxStep, step);
            at[j - i] = total;
            prev = w;
        }
        if (total >= kTwoPi - 1e-6 || total < o.minAngle * kDeg) return false;
        if (o.tangent && !tangential(i, e, c, axis, maxStep)) return false;
        if (helix) {
            double rise = dot(p[e] - p[i], n);
            if (std::fabs(rise) <= o.tolPlane) return false; // a plane arc, or none
            // Height must follow the angle: with a rise of 10 over 180°, a point at 45° has to lie
            // 2.5 up, give or take tolPlane.
            for (size_t j = i + 1; j < e; ++j)
                if (std::fabs(dot(p[j] - p[i], n) - rise * at[j - i] / total) > o.tolPlane) return false;
        }
        arc.to = e;
        arc.arc = true;
        arc.centre = c;
        arc.axis = axis;
        arc.radius = r;
        return true;
    }

    // The moves before and after the arc i..e (where there are) run along its tangents, within
    // the largest angle one of its moves turns.
    bool tangential(size_t i, size_t e, const V3& c, const V3& axis, double maxStep) const {
        // axis × radius is the direction of travel on the arc. A neighbouring move of zero length
        // has no direction and does not count against the arc.
        auto off = [&](const V3& tangent, const V3& move) {
            double nm = norm(move);
            if (nm < 1e-12) return false;
            double cosA = dot(unit(tangent), (1.0 / nm) * move);
            return std::acos(std::clamp(cosA, -1.0, 1.0)) > maxStep + 1e-9;
        };
        if (i > 0 && off(cross(axis, p[i] - c), p[i] - p[i - 1])) return false;
        if (e + 1 < p.size() && off(cross(axis, p[e] - c), p[e + 1] - p[e])) return false;
        return true;
    }

    // The points i..e on a plane spiral about the unit normal n (its radius in proportion to the
    // angle turned, from the start's to the end's, within tolRadius): the centre by Gauss–Newton
    // from the circle through the first, middle and last point.
    bool spiralAbout(size_t i, size_t e, const V3& n) {
        // At least four points, since three non-collinear ones lie on a circle anyway and say
        // nothing about a changing radius.
        if (e - i + 1 < static_cast<size_t>(std::max(4, o.minPoints))) return false;
        for (size_t j = i; j <= e; ++j)
            if (std::fabs(dot(p[j] - p[i], n)) > o.tolPlane) return false;
        // Crossing n with a nearly parallel vector would give almost zero, so Y replaces X when n
        // lies close to X. e1, e2 and n form a right-handed set, which makes positive angles
        // counter-clockwise about n.
        V3 e1 = std::fabs(n[0]) < 0.9 ? unit(cross(n, V3{1, 0, 0})) : unit(cross(n, V3{0, 1, 0}));
        V3 e2 = cross(n, e1);
        const size_t count = e - i + 1;
        std::vector<double> x(count), y(count);
        for (size_t j = 0; j < count; ++j) {
            V3 d = p[i + j] - p[i];
            x[j] = dot(d, e1);
            y[j] = dot(d, e2);
        }
        V3 c3;
        size_t m = (i + e) / 2;
        auto flat = [&](size_t j) { return p[j] - dot(p[j] - p[i], n) * n; };
        if (!centerThreePoint(p[i], flat(m), flat(e), c3)) return false;
        double cx = dot(c3 - p[i], e1), cy = dot(c3 - p[i], e2);
        std::vector<double> th(count), r(count);
        // Angles turned (one way, unwrapped) and radii about (cx, cy); false when they turn back.
        auto polar = [&](double ox, double oy) {
            double last = std::atan2(y[0] - oy, x[0] - ox), total = 0;
            th[0] = 0;
            r[0] = std::hypot(x[0] - ox, y[0] - oy);
            int sense = 0;
            for (size_t j = 1; j < count; ++j) {
                double a = std::atan2(y[j] - oy, x[j] - ox), step = a - last;
                // Removes the jump of atan2 at ±180°: going from 170° to −170° reads as −340° and
                // becomes +20°.
                while (step > kPi)
                    step -= kTwoPi;
                while (step < -kPi)
                    step += kTwoPi;
                int sg = step > 0 ? 1 : -1;
                if (std::fabs(step) < 1e-12 || (sense && sg != sense)) return false;
                sense = sg;
                total += step;
                th[j] = total;
                r[j] = std::hypot(x[j] - ox, y[j] - oy);
                last = a;
            }
            return true;
        };
        // Deviations from the spiral through the end points.
        auto residuals = [&](double ox, double oy, std::vector<double>& res) {
            if (!polar(ox, oy)) return false;
            // Change of radius per radian. From radius 10 to 12 over 2 rad k is 1, so a point at
            // 0.5 rad should have radius 10.5. The first and last residuals are zero by
            // construction, so only the points between steer the centre.
            double k = (r[count - 1] - r[0]) / th[count - 1];
            res.resize(count);
            for (size_t j = 0; j < count; ++j)
                res[j] = r[j] - (r[0] + k * th[j]);
            return true;
        };
        std::vector<double> res, rx, ry;
        for (int it = 0; it < 20; ++it) {
            if (!residuals(cx, cy, res)) return false;
            // Step for the forward differences that stand in for the derivatives by cx and cy,
            // scaled up when the centre lies far from p[i].
            double h = 1e-7 * std::max(1.0, std::hypot(cx, cy));
            if (!residuals(cx + h, cy, rx) || !residuals(cx, cy + h, ry)) return false;
            double a11 = 0, a12 = 0, a22 = 0, b1 = 0, b2 = 0;
            for (size_t j = 0; j < count; ++j) {
                double jx = (rx[j] - res[j]) / h, jy = (ry[j] - res[j]) / h;
                a11 += jx * jx, a12 += jx * jy, a22 += jy * jy;
                b1 += jx * res[j], b2 += jy * res[j];
            }
            // Determinant of the 2×2 normal equations. When it vanishes the loop stops with the
            // centre reached so far, which still has to pass the tolerance checks below.
            double det = a11 * a22 - a12 * a12;
            if (std::fabs(det) < 1e-300) break;
            double dx = (a22 * b1 - a12 * b2) / det, dy = (a11 * b2 - a12 * b1) / det;
            cx -= dx, cy -= dy;
            if (std::hypot(dx, dy) < 1e-10 * std::max(1.0, std::hypot(cx, cy))) break;
        }
        // polar overwrites th and r on each call, and the last call may have been for a shifted
        // centre or one since corrected. This brings th, r and res back in step with the final
        // centre.
        if (!residuals(cx, cy, res)) return false;
        double total = std::fabs(th[count - 1]);
        if (total >= kTwoPi - 1e-6 || total < o.minAngle * kDeg) return false;
        double rmin = *std::min_element(r.begin(), r.end()), rmax = *std::max_element(r.begin(), r.end());
        if (rmin < o.minRadius || rmax > o.maxRadius) return false;
        if (std::fabs(r[count - 1] - r[0]) <= o.tolRadius) return false; // an arc, or none
        for (size_t j = 0; j < count; ++j) {
            if (std::fabs(res[j]) > o.tolRadius) return false;
            if (j && r[j] * (1 - std::cos((th[j] - th[j - 1]) / 2)) > o.tolPoint) return false;
        }
        arc.to = e;
        arc.arc = true;
        arc.spiral = true;
        arc.centre = p[i] + cx * e1 + cy * e2;
        arc.axis = th[count - 1] > 0 ? n : -1.0 * n;
        arc.radius = r[0];
        arc.endRadius = r[count - 1];
        return true;
    }

    bool spiralOk(size_t i, size_t e) {
        // A given axis is the only one tried, whatever the plane flags say.
        if (norm(o.spiralAxis) > 1e-12) return spiralAbout(i, e, unit(o.spiralAxis));
        static const V3 axes[3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
        const bool allowed[3] = {o.xy, o.zx, o.yz};
        for (int k = 0; k < 3; ++k)
            if (allowed[k] && spiralAbout(i, e, axes[k])) return true;
        return false;
    }

    bool lineOk(size_t i, size_t e) {
        V3 d = p[e] - p[i];
        double len2 = dot(d, d);
        // A run that ends where it began has no direction to join along.
        if (len2 <= 0) return false;
        double last = 0;
        for (size_t j = i + 1; j < e; ++j) {
            double t = dot(p[j] - p[i], d) / len2;
            // t is the fraction of the way along the line and may not fall: 0.6 followed by 0.4 is
            // a move back that a joined line would lose. Repeated points keep t and pass.
            if (t < last - 1e-12 || t > 1 + 1e-12) return false;
            last = t;
            if (segmentDistance(p[j], p[i], p[e]) > o.lineTol) return false;
        }
        return true;
    }

    // The largest e ≥ first with ok(i, e): doubling steps, then halving back.
    size_t longest(size_t i, size_t first, const std::function<bool(size_t, size_t)>& ok) {
        // The caller has already seen ok(i, first) hold. If runs hold up to 20 and first is 3, the
        // search accepts 4, 6, 10 and 18, fails at 34, then halves between 18 and 34 down to 20.
        size_t good = first, n = p.size();
        size_t step = 1;
        while (good + step < n && ok(i, good + step)) {
            good += step;
            step *= 2;
        }
        size_t bad = std::min(n, good + step);
        while (bad - good > 1) {
            size_t midp = good + (bad - good) / 2;
            if (ok(i, midp))
                good = midp;
            else
                bad = midp;
        }
        return good;
    }
};

} // namespace

std::vector<FitMove> fitPath(const std::vector<V3>& pts, const ArcFitOptions& o) {
    std::vector<FitMove> out;
    Fitter f{pts, o, {}};
    size_t n = pts.size(), i = 0;
    // An offset from i, not a count: minPoints 4 gives 3, so that i..i + 3 holds four points.
    size_t need = static_cast<size_t>(std::max(3, o.minPoints)) - 1;
    size_t spiralNeed = static_cast<size_t>(std::max(4, o.minPoints)) - 1;
    while (i + 1 < n) {
        // 0 stands for no arc, which is unambiguous because a found arc ends at index 2 or later.
        size_t arcEnd = 0;
        if (o.arcs && i + need < n && f.arcOk(i, i + need))
            arcEnd = f.longest(i, i + need, [&](size_t a, size_t b) { return f.arcOk(a, b); });
        // A spiral where it takes more points than an arc.
        if (o.arcs && o.spiral && std::max(arcEnd + 1, i + spiralNeed) < n &&
            f.spiralOk(i, std::max(arcEnd + 1, i + spiralNeed))) {
            size_t e = f.longest(i, std::max(arcEnd + 1, i + spiralNeed),
                                 [&](size_t a, size_t b) { return f.spiralOk(a, b); });
            // Tests the chosen range once more so that f.arc describes exactly the move pushed
            // next.
            f.spiralOk(i, e);
            out.push_back(f.arc);
            // arcAbout does not write spiral or endRadius, so without this reset a later plain arc
            // would still be marked as a spiral.
            f.arc = FitMove();
            i = e;
            continue;
        }
        if (arcEnd) {
            f.arcOk(i, arcEnd);
            out.push_back(f.arc);
            i = arcEnd;
            continue;
        }
        size_t e = i + 1;
        if (o.lines && i + 2 < n && f.lineOk(i, i + 2))
            e = f.longest(i, i + 2, [&](size_t a, size_t b) { return f.lineOk(a, b); });
        FitMove mv;
        mv.to = e;
        out.push_back(mv);
        i = e;
    }
    return out;
}

// ---- B-splines ----

bool nurbsValid(const Nurbs& c) {
    // A negative order becomes 0 and fails the next test, where a direct cast would wrap to a huge
    // value.
    size_t n = c.poles.size(), k = static_cast<size_t>(std::max(0, c.order));
    if (k < 2 || n < k || c.knots.size() != n + k) return false;
    if (!c.weights.empty() && c.weights.size() != n) return false;
    // Written as a negation so that NaN is refused too; the knot test below does the same.
    for (double w : c.weights)
        if (!(w > 0)) return false;
    for (size_t j = 1; j < c.knots.size(); ++j)
        if (!(c.knots[j] >= c.knots[j - 1])) return false;
    return c.knots[n] > c.knots[k - 1];
}

V3 nurbsPoint(const Nurbs& c, double u) {
    size_t n = c.poles.size(), k = static_cast<size_t>(c.order);
    // The curve is defined between knots k − 1 and n. The span search stops at n − 1, so the end
    // parameter uses the last span instead of running past it.
    u = std::clamp(u, c.knots[k - 1], c.knots[n]);
    size_t s = k - 1;
    while (s + 1 < n && u >= c.knots[s + 1])
        ++s;
    std::vector<std::array<double, 4>> d(k);
    // Coordinates are multiplied by their weight and the weight is carried as a fourth value, so
    // plain blending also serves rational curves; the division at the end undoes it.
    for (size_t j = 0; j < k; ++j) {
        size_t idx = s - (k - 1) + j;
        double w = c.weights.empty() ? 1.0 : c.weights[idx];
        d[j] = {c.poles[idx][0] * w, c.poles[idx][1] * w, c.poles[idx][2] * w, w};
    }
    // De Boor's scheme in place: j runs downwards so that d[j − 1] still holds the previous
    // round's value. Where repeated knots make den zero, d[j − 1] is taken over as it is.
    for (size_t r = 1; r < k; ++r)
        for (size_t j = k - 1; j >= r; --j) {
            size_t idx = s - (k - 1) + j;
            double den = c.knots[idx + k - r] - c.knots[idx];
            double al = den > 0 ? (u - c.knots[idx]) / den : 0.0;
            for (int q = 0; q < 4; ++q)
                d[j][q] = (1 - al) * d[j - 1][q] + al * d[j][q];
        }
    const auto& h = d[k - 1];
    return {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
}

std::vector<V3> nurbsChords(const Nurbs& c, double tol) {
    std::vector<V3> out;
    size_t n = c.poles.size(), k = static_cast<size_t>(c.order);
    if (tol <= 0) tol = 0.001;
    std::function<void(double, double, const V3&, const V3&, int)> split =
        [&](double a, double b, const V3& pa, const V3& pb, int depth) {
            double m = 0.5 * (a + b);
            V3 pm = nurbsPoint(c, m);
            bool flat = segmentDistance(pm, pa, pb) <= tol &&
                        segmentDistance(nurbsPoint(c, 0.5 * (a + m)), pa, pb) <= tol &&
                        segmentDistance(nurbsPoint(c, 0.5 * (m + b)), pa, pb) <= tol;
            // depth > 0 makes a span split at least once (below the point cap), because an S shape
            // can cross its chord at all the sampled parameters and look flat. The depth limit
            // ends the recursion where the tolerance is not reached.
            if ((flat && depth > 0) || depth > 30 || out.size() >= kMaxChords) {
                out.push_back(pb);
                return;
            }
            split(a, m, pa, pm, depth + 1);
            split(m, b, pm, pb, depth + 1);
        };
    // Subdividing span by span puts a chord end on each distinct inner knot, where the curve may
    // have a corner. Repeated knots make empty spans, which are skipped.
    for (size_t s = k - 1; s < n; ++s) {
        double a = c.knots[s], b = c.knots[s + 1];
        if (b <= a) continue;
        split(a, b, nurbsPoint(c, a), nurbsPoint(c, b), 0);
    }
    return out;
}

std::vector<std::vector<V3>> nurbsSpanPolynomials(const Nurbs& c) {
    std::vector<std::vector<V3>> out;
    size_t n = c.poles.size(), k = static_cast<size_t>(c.order);
    for (size_t s = k - 1; s < n; ++s) {
        double a = c.knots[s], b = c.knots[s + 1];
        if (b <= a) continue;
        // The span sampled at k equal steps of t and solved for its coefficients (Vandermonde).
        std::vector<std::vector<double>> m(k, std::vector<double>(k + 3));
        // Row j holds the powers of t followed by x, y and z as right-hand sides. For k = 4 the
        // samples lie at t = 0, 1/3, 2/3 and 1.
        for (size_t j = 0; j < k; ++j) {
            double t = k > 1 ? static_cast<double>(j) / static_cast<double>(k - 1) : 0;
            V3 p = nurbsPoint(c, a + t * (b - a));
            double pw = 1;
            for (size_t q = 0; q < k; ++q, pw *= t)
                m[j][q] = pw;
            for (int d = 0; d < 3; ++d)
                m[j][k + static_cast<size_t>(d)] = p[static_cast<size_t>(d)];
        }
        // Gauss–Jordan with row pivoting: rows above the pivot are cleared as well, so each
        // coefficient is then one division by the diagonal.
        for (size_t col = 0; col < k; ++col) {
            size_t piv = col;
            for (size_t r = col + 1; r < k; ++r)
                if (std::fabs(m[r][col]) > std::fabs(m[piv][col])) piv = r;
            std::swap(m[col], m[piv]);
            for (size_t r = 0; r < k; ++r) {
                if (r == col || m[col][col] == 0) continue;
                double f = m[r][col] / m[col][col];
                for (size_t q = col; q < k + 3; ++q)
                    m[r][q] -= f * m[col][q];
            }
        }
        std::vector<V3> coef(k);
        for (size_t q = 0; q < k; ++q)
            for (size_t d = 0; d < 3; ++d)
                coef[q][d] = m[q][k + d] / m[q][q];
        out.push_back(coef);
    }
    return out;
}

// Pole i is the sum of C(i, m)/C(deg, m)·a[m] for m up to i. For 2t + t², a = 0, 2, 1 gives the
// poles 0, 1, 3.
std::vector<V3> bezierPoles(const std::vector<V3>& a) {
    size_t deg = a.empty() ? 0 : a.size() - 1;
    auto binom = [](size_t n, size_t r) {
        double v = 1;
        for (size_t j = 1; j <= r; ++j)
            v = v * static_cast<double>(n - r + j) / static_cast<double>(j);
        return v;
    };
    std::vector<V3> b(a.size(), V3{0, 0, 0});
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t m = 0; m <= i; ++m)
            b[i] = b[i] + (binom(i, m) / binom(deg, m)) * a[m];
    return b;
}

namespace {

// The k basis values N[span−k+1 .. span] at u (Cox–de Boor).
void basis(const std::vector<double>& t, size_t span, double u, size_t k, std::vector<double>& N) {
    N.assign(k, 0.0);
    std::vector<double> left(k), right(k);
    N[0] = 1;
    for (size_t j = 1; j < k; ++j) {
        left[j] = u - t[span + 1 - j];
        right[j] = t[span + j] - u;
        // saved carries the part of each old value that belongs to the next entry, which lets one
        // array hold both the old and the new degree.
        double saved = 0;
        for (size_t r = 0; r < j; ++r) {
            double den = right[r + 1] + left[j - r];
            double temp = den != 0 ? N[r] / den : 0;
            N[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        N[j] = saved;
    }
}

// The same search as in nurbsPoint, so the fit and its later check use the same span for a
// parameter, u = 1 included.
size_t spanOf(const std::vector<double>& t, size_t n, size_t k, double u) {
    size_t s = k - 1;
    while (s + 1 < n && u >= t[s + 1])
        ++s;
    return s;
}

// Solves A x = b (dense, partial pivoting); false when singular.
bool solve(std::vector<std::vector<double>>& A, std::vector<V3>& b) {
    size_t n = A.size();
    for (size_t c = 0; c < n; ++c) {
        size_t piv = c;
        for (size_t r = c + 1; r < n; ++r)
            if (std::fabs(A[r][c]) > std::fabs(A[piv][c])) piv = r;
        // A and b are worked on in place: b ends up holding the solution, and both are left half
        // reduced when this returns false.
        if (std::fabs(A[piv][c]) < 1e-14) return false;
        std::swap(A[piv], A[c]);
        std::swap(b[piv], b[c]);
        for (size_t r = c + 1; r < n; ++r) {
            double f = A[r][c] / A[c][c];
            if (f == 0) continue;
            for (size_t q = c; q < n; ++q)
                A[r][q] -= f * A[c][q];
            b[r] = b[r] - f * b[c];
        }
    }
    // The decrement sits in the condition so that the unsigned index can reach row 0 without
    // wrapping.
    for (size_t c = n; c-- > 0;) {
        V3 v = b[c];
        for (size_t q = c + 1; q < n; ++q)
            v = v - A[c][q] * b[q];
        b[c] = (1.0 / A[c][c]) * v;
    }
    return true;
}

} // namespace

bool fitNurbs(const std::vector<V3>& pts, int order, double tol, Nurbs& out) {
    size_t m = pts.size(), k = static_cast<size_t>(std::max(2, order));
    if (m < k + 1 || tol <= 0) return false;
    // Parameters follow the distance travelled, scaled to 0..1: points at 0, 3 and 4 on a line get
    // 0, 0.75 and 1. Points that all coincide have no length and are refused.
    std::vector<double> u(m, 0.0);
    for (size_t j = 1; j < m; ++j)
        u[j] = u[j - 1] + dist(pts[j - 1], pts[j]);
    if (u.back() <= 0) return false;
    for (double& x : u)
        x /= u.back();
    std::vector<double> N;
    // The pole count doubles but stops at m − 1: order 4 with 30 points tries 5, 10, 20 and 29.
    // The n + 1 branch carries n past that last count, so the loop also ends after a failed solve.
    for (size_t n = k + 1; n < m; n = std::min(m - 1 > n ? m - 1 : n + 1, 2 * n)) {
        // Knots: clamped, the inner ones at the parameters' quantiles.
        std::vector<double> t(n + k, 0.0);
        for (size_t j = n; j < n + k; ++j)
            t[j] = 1;
        for (size_t i = 1; i + k <= n; ++i) {
            // A fractional index into u. With 11 points, order 4 and 5 poles the single inner knot
            // has pos = 1·10/2 = 5 and lands on u[5].
            double pos = double(i) * (m - 1) / double(n - k + 1);
            size_t lo = static_cast<size_t>(pos);
            double f = pos - lo;
            t[k - 1 + i] = lo + 1 < m ? (1 - f) * u[lo] + f * u[lo + 1] : u[lo];
        }
        // Least squares for the inner poles, the end poles on the end points.
        size_t inner = n - 2;
        std::vector<std::vector<double>> A(inner, std::vector<double>(inner, 0.0));
        std::vector<V3> b(inner, V3{0, 0, 0});
        for (size_t j = 1; j + 1 < m; ++j) {
            size_t s = spanOf(t, n, k, u[j]);
            basis(t, s, u[j], k, N);
            // The end poles are fixed, so their share is taken from the point first and only the
            // remainder is left for the inner poles.
            V3 r = pts[j];
            for (size_t a = 0; a < k; ++a) {
                size_t i = s + 1 - k + a;
                if (i == 0) r = r - N[a] * pts.front();
                if (i == n - 1) r = r - N[a] * pts.back();
            }
            for (size_t a = 0; a < k; ++a) {
                size_t i = s + 1 - k + a;
                if (i == 0 || i == n - 1) continue;
                // Sums the normal equations point by point. Pole i has row i − 1, because pole 0
                // is not an unknown.
                b[i - 1] = b[i - 1] + N[a] * r;
                for (size_t c = 0; c < k; ++c) {
                    size_t q = s + 1 - k + c;
                    if (q == 0 || q == n - 1) continue;
                    A[i - 1][q - 1] += N[a] * N[c];
                }
            }
        }
        Nurbs c;
        c.order = static_cast<int>(k);
        c.knots = t;
        // With this many poles the system has no unique solution, so the next count is tried.
        if (inner > 0 && !solve(A, b)) continue;
        // The knots are 0 and 1 repeated k times at the ends, so the curve starts and ends exactly
        // on these two poles.
        c.poles.push_back(pts.front());
        for (const V3& p : b)
            c.poles.push_back(p);
        c.poles.push_back(pts.back());
        // Measured at each point's own parameter, which can only overstate its distance from the
        // curve, so an accepted curve does keep within tol. out is written on success alone.
        double worst = 0;
        for (size_t j = 0; j < m; ++j)
            worst = std::max(worst, dist(nurbsPoint(c, u[j]), pts[j]));
        if (worst <= tol) {
            out = std::move(c);
            return true;
        }
        if (n == m - 1) break;
    }
    return false;
}

} // namespace zel::geom
