/*
 * Supplies the numerical core for vectors and rotations: normalising, tolerance tests, matrix
 * products and conversions between matrices, quaternions and XYZ angles. Matrices act on column
 * vectors, so in a product the right factor is applied first, and fromXyz and toXyz rely on that
 * order. rotAxis and align expect unit vectors and do not normalise them. The functions keep no
 * state and return their results by value.
 */
#include "geom/vec.h"

#include <algorithm>

namespace zel::geom {

V3 unit(const V3& a) {
    double n = norm(a);
    if (n == 0.0 || !std::isfinite(n)) return a;
    return (1.0 / n) * a;
}

// The added 1 keeps tolerances based on this scale above zero when all points sit at the origin.
double scaleOf(std::initializer_list<V3> vs) {
    double m = 0.0;
    for (const V3& v : vs)
        for (double c : v)
            m = std::max(m, std::fabs(c));
    return 1.0 + m;
}

bool parallel(const V3& u, const V3& v) {
    return norm(cross(u, v)) <= 1e-12 * norm(u) * norm(v);
}

M3 identity() {
    return M3{V3{1, 0, 0}, V3{0, 1, 0}, V3{0, 0, 1}};
}

M3 mul(const M3& a, const M3& b) {
    M3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    return r;
}

V3 mul(const M3& a, const V3& x) {
    return {dot(a[0], x), dot(a[1], x), dot(a[2], x)};
}

M3 transpose(const M3& a) {
    M3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = a[j][i];
    return r;
}

M3 fromColumns(const V3& x, const V3& y, const V3& z) {
    return M3{V3{x[0], y[0], z[0]}, V3{x[1], y[1], z[1]}, V3{x[2], y[2], z[2]}};
}

M3 rotAxis(const V3& n, double theta) {
    double c = std::cos(theta), s = std::sin(theta), t = 1.0 - c;
    double x = n[0], y = n[1], z = n[2];
    return M3{V3{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
              V3{t * x * y + s * z, t * y * y + c, t * y * z - s * x},
              V3{t * x * z - s * y, t * y * z + s * x, t * z * z + c}};
}

M3 align(const V3& a, const V3& b) {
    V3 ax = cross(a, b);
    double s = norm(ax), c = std::clamp(dot(a, b), -1.0, 1.0);
    // The cross product vanishes for equal and for opposite vectors, so the sign of the cosine
    // tells them apart; opposite ones need some perpendicular axis for the half turn.
    if (s <= 1e-12) {
        if (c > 0) return identity();
        V3 perp = cross(a, V3{1, 0, 0});
        if (parallel(a, V3{1, 0, 0})) perp = cross(a, V3{0, 1, 0});
        return rotAxis(unit(perp), kPi);
    }
    return rotAxis((1.0 / s) * ax, std::atan2(s, c));
}

double angleAbout(const V3& n, const V3& u, const V3& v) {
    V3 pu = u - dot(u, n) * n, pv = v - dot(v, n) * n;
    return std::atan2(dot(n, cross(pu, pv)), dot(pu, pv));
}

Quat toQuat(const M3& r) {
    // The branches pick a quaternion component that is large enough to divide by, and s is four
    // times that component. A half turn about Z has trace -1 and takes the last branch: s = 4 and
    // q = (0, 0, 0, 1).
    double tr = r[0][0] + r[1][1] + r[2][2];
    Quat q{};
    if (tr > 0) {
        double s = 2.0 * std::sqrt(tr + 1.0);
        q = {0.25 * s, (r[2][1] - r[1][2]) / s, (r[0][2] - r[2][0]) / s, (r[1][0] - r[0][1]) / s};
    } else if (r[0][0] > r[1][1] && r[0][0] > r[2][2]) {
        double s = 2.0 * std::sqrt(1.0 + r[0][0] - r[1][1] - r[2][2]);
        q = {(r[2][1] - r[1][2]) / s, 0.25 * s, (r[0][1] + r[1][0]) / s, (r[0][2] + r[2][0]) / s};
    } else if (r[1][1] > r[2][2]) {
        double s = 2.0 * std::sqrt(1.0 + r[1][1] - r[0][0] - r[2][2]);
        q = {(r[0][2] - r[2][0]) / s, (r[0][1] + r[1][0]) / s, 0.25 * s, (r[1][2] + r[2][1]) / s};
    } else {
        double s = 2.0 * std::sqrt(1.0 + r[2][2] - r[0][0] - r[1][1]);
        q = {(r[1][0] - r[0][1]) / s, (r[0][2] + r[2][0]) / s, (r[1][2] + r[2][1]) / s, 0.25 * s};
    }
    // q and -q describe the same rotation; a non-negative w picks one of them.
    if (q[0] < 0)
        for (double& c : q)
            c = -c;
    return q;
}

// Rx(a)·Ry(b)·Rz(c): R[0][2] = sin b, R[1][2] = -sin a cos b, R[2][2] = cos a cos b,
// R[0][1] = -cos b sin c, R[0][0] = cos b cos c.
V3 toXyz(const M3& r) {
    double sb = std::clamp(r[0][2], -1.0, 1.0);
    double b = std::asin(sb);
    // Here cos b is near zero, so the entries used below no longer fix a and c separately; their
    // combined turn is read from the middle column.
    if (std::fabs(sb) > 1.0 - 1e-12) // gimbal lock: c is taken as 0
        return {std::atan2(r[2][1], r[1][1]), b, 0.0};
    return {std::atan2(-r[1][2], r[2][2]), b, std::atan2(-r[0][1], r[0][0])};
}

M3 fromXyz(const V3& abc) {
    return mul(mul(rotAxis(V3{1, 0, 0}, abc[0]), rotAxis(V3{0, 1, 0}, abc[1])), rotAxis(V3{0, 0, 1}, abc[2]));
}

double mround(double v, int n) {
    n = std::clamp(n, 0, 15);
    if (!std::isfinite(v)) return v;
    double f = std::pow(10.0, n);
    double x = std::fabs(v) * f;
    // An overflow of x to infinity also ends here and returns v unchanged.
    if (x >= 9007199254740992.0) // already beyond the precision asked for
        return v;
    // A half that binary rounding moved just below .5 (2.675 -> 267.4999..) still rounds up.
    double r = std::floor(x);
    if (x - r >= 0.5 - 1e-9) r += 1.0;
    return std::copysign(r / f, v);
}

} // namespace zel::geom
