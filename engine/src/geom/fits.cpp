/*
 * Solves small geometric fits in closed form and returns an integer code that tells how well posed
 * the input was. Most solvers pass scaleOf of their inputs to zeroLength, which sorts out lengths
 * too short for that scale before anything is divided by them. The centre, line and plane solvers
 * then write a fallback result, whereas the attachment fits leave r untouched when they return 0.
 * Those fits yield a rotation alone, with no translation.
 */
#include "geom/fits.h"

#include <algorithm>

namespace zel::geom {

namespace {

// Foot of p on the line through q along unit u.
V3 foot(const V3& p, const V3& q, const V3& u) {
    return q + dot(p - q, u) * u;
}

// s comes from scaleOf and is at least 1, so the limit grows with the coordinates: for values up
// to 999, s is 1000 and lengths under 1e-9 count as zero.
bool zeroLength(const V3& v, double s) {
    return norm(v) < 1e-12 * s;
}

} // namespace

int centerThreePoint(const V3& p1, const V3& p2, const V3& p3, V3& out) {
    double s = scaleOf({p1, p2, p3});
    V3 a = p1 - p3, b = p2 - p3;
    V3 axb = cross(a, b);
    // Both differences start at p3, so p1 equal to p2 gives a equal to b and is caught by
    // parallel. Past this test axb can be divided by.
    if (zeroLength(a, s) || zeroLength(b, s) || parallel(a, b)) {
        double d12 = dist(p1, p2), d13 = dist(p1, p3), d23 = dist(p2, p3);
        if (d12 >= d13 && d12 >= d23)
            out = mid(p1, p2);
        else if (d13 >= d23)
            out = mid(p1, p3);
        else
            out = mid(p2, p3);
        return 0;
    }
    // With p3 at the origin, a = (2,0,0) and b = (0,2,0), axb is (0,0,4) and num is (32,32,0);
    // dividing by 2·16 gives the centre (1,1,0).
    V3 num = cross(dot(a, a) * b - dot(b, b) * a, axb);
    out = p3 + (1.0 / (2.0 * dot(axb, axb))) * num;
    return 1;
}

int centerFourPoint(const V3& p1, const V3& p2, const V3& p3, const V3& p4, V3& out) {
    double s = scaleOf({p1, p2, p3, p4});
    // Relative to p1: 2 (pi - p1)·x = |pi - p1|², c = p1 + x (same solution, better conditioned).
    V3 r1 = p2 - p1, r2 = p3 - p1, r3 = p4 - p1;
    double det = dot(r1, cross(r2, r3));
    if (std::fabs(det) < 1e-12 * s * s * s) {
        centerThreePoint(p1, p2, p3, out);
        return -1;
    }
    V3 rhs{0.5 * dot(r1, r1), 0.5 * dot(r2, r2), 0.5 * dot(r3, r3)};
    // Cramer's rule with the rows r1, r2, r3.
    V3 c23 = cross(r2, r3), c31 = cross(r3, r1), c12 = cross(r1, r2);
    V3 x = (1.0 / det) * (rhs[0] * c23 + rhs[1] * c31 + rhs[2] * c12);
    out = p1 + x;
    return 1;
}

int intersectionLines(const V3& a1, const V3& a2, const V3& b1, const V3& b2, V3& out) {
    double s = scaleOf({a1, a2, b1, b2});
    V3 u = a2 - a1, v = b2 - b1;
    bool du = zeroLength(u, s), dv = zeroLength(v, s);
    if (du && dv) {
        out = a1;
        return 0;
    }
    if (du) {
        out = foot(a1, b1, unit(v));
        return 0;
    }
    if (dv) {
        out = foot(b1, a1, unit(u));
        return 0;
    }
    if (parallel(u, v)) {
        out = mid(a1, foot(a1, b1, unit(v)));
        return 0;
    }
    V3 w0 = a1 - b1;
    double a = dot(u, u), b = dot(u, v), c = dot(v, v), d = dot(u, w0), e = dot(v, w0);
    // den equals |u × v|², which the parallel test above keeps from zero. sc and tc are not
    // clamped, so both lines count as infinite.
    double den = a * c - b * b;
    double sc = (b * e - c * d) / den, tc = (a * e - b * d) / den;
    V3 pa = a1 + sc * u, pb = b1 + tc * v;
    out = mid(pa, pb);
    return dist(pa, pb) <= 1e-6 * s ? 1 : 2;
}

int planeThreePoints(const V3& p1, const V3& p2, const V3& p3, V3& n, double& d) {
    double s = scaleOf({p1, p2, p3});
    V3 a = p2 - p1, b = p3 - p1;
    if (zeroLength(a, s) || zeroLength(b, s) || parallel(a, b)) {
        n = {0, 0, 1};
        d = -p1[2];
        return 0;
    }
    n = unit(cross(a, b));
    d = -dot(n, p1);
    return 1;
}

int angleArc(const V3& start, const V3& centre, const V3& end, const V3& axis, double& deg) {
    double s = scaleOf({start, centre, end, axis});
    deg = 0.0;
    if (zeroLength(axis, s)) return 0;
    V3 a = unit(axis);
    V3 u = start - centre, v = end - centre;
    // Dropping the parts along the axis measures the sweep in the plane normal to it, so start and
    // end may lie at different heights.
    u = u - dot(u, a) * a;
    v = v - dot(v, a) * a;
    if (zeroLength(u, s) || zeroLength(v, s)) return 0;
    double sn = dot(a, cross(u, v)), cs = dot(u, v);
    if (std::fabs(sn) <= 1e-12 * norm(u) * norm(v) && cs > 0) {
        deg = 360.0; // same direction: a full turn
        return 1;
    }
    deg = std::atan2(sn, cs) / kDeg;
    // atan2 gives a negative angle past a half turn: -90 becomes 270.
    if (deg < 0) deg += 360.0;
    if (deg >= 360.0) deg -= 360.0;
    return 1;
}

double angleFromMatrix(const V3& n, const M3& r) {
    double s = scaleOf({n});
    if (zeroLength(n, s)) return 0.0;
    V3 nn = unit(n);
    V3 e = parallel(nn, V3{1, 0, 0}) ? unit(cross(nn, V3{0, 1, 0})) : unit(cross(nn, V3{1, 0, 0}));
    V3 re = mul(r, e);
    return std::atan2(dot(nn, cross(e, re)), dot(e, re));
}

int matrixFacePoint(const V3& childFace, const V3& parentFace, double angle, M3& r) {
    double s = scaleOf({childFace, parentFace});
    if (zeroLength(childFace, s) || zeroLength(parentFace, s)) return 0;
    V3 fc = unit(childFace), fp = unit(parentFace);
    // The right factor acts first: align brings fc onto fp, then the turn about fp leaves that
    // direction in place.
    r = mul(rotAxis(fp, angle), align(fc, fp));
    return 1;
}

int matrix2Line(double tol, const V3& c1, const V3& c2, const V3& p1, const V3& p2, double angle, M3& r) {
    double s = scaleOf({c1, c2, p1, p2});
    V3 dc = c2 - c1, dp = p2 - p1;
    if (norm(dc) < tol || norm(dp) < tol || zeroLength(dc, s) || zeroLength(dp, s)) return 0;
    V3 uc = unit(dc), up = unit(dp);
    r = mul(rotAxis(up, angle), align(uc, up));
    return 1;
}

namespace {

// Frame [x y z] of a triangle; false for a triangle of zero area.
bool triangleFrame(const V3& q1, const V3& q2, const V3& q3, M3& f) {
    V3 e1 = q2 - q1, e2 = q3 - q1;
    double side = std::max({norm(e1), norm(e2), norm(q3 - q2)});
    if (side == 0.0 || norm(e1) == 0.0) return false;
    V3 x = unit(e1);
    V3 zc = cross(x, e2);
    // x is a unit vector, so |zc| is the height of q3 above the first edge, judged here against
    // the longest side.
    if (norm(zc) < 1e-9 * side) return false;
    V3 z = unit(zc);
    f = fromColumns(x, cross(z, x), z);
    return true;
}

} // namespace

int matrix3Point(double tol, const V3& c1, const V3& c2, const V3& c3, const V3& p1, const V3& p2,
                 const V3& p3, M3& r) {
    M3 fc{}, fp{};
    if (!triangleFrame(c1, c2, c3, fc) || !triangleFrame(p1, p2, p3, fp)) return 0;
    if (std::fabs(dist(c1, c2) - dist(p1, p2)) > tol || std::fabs(dist(c1, c3) - dist(p1, p3)) > tol ||
        std::fabs(dist(c2, c3) - dist(p2, p3)) > tol)
        return 0;
    // fc is orthonormal, so its transpose is its inverse: child axes go to frame coordinates, then
    // to the parent's axes.
    r = mul(fp, transpose(fc));
    return 1;
}

} // namespace zel::geom
