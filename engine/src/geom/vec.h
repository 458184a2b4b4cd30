// Vectors, 3x3 rotations, quaternions and XYZ angles of the engine's geometry.
// 3x3 matrices are row-major and map a point x to R·x; XYZ angles mean R = Rx(a)·Ry(b)·Rz(c).
#pragma once

#include <array>
#include <cmath>
#include <initializer_list>

namespace zel::geom {

using V3 = std::array<double, 3>;
using M3 = std::array<V3, 3>;
using Quat = std::array<double, 4>; // w, x, y, z

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

inline V3 v3(const double* p) {
    return {p[0], p[1], p[2]};
}
inline void put(const V3& v, double* out) {
    out[0] = v[0];
    out[1] = v[1];
    out[2] = v[2];
}

inline V3 operator+(const V3& a, const V3& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
inline V3 operator-(const V3& a, const V3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
inline V3 operator*(double k, const V3& a) {
    return {k * a[0], k * a[1], k * a[2]};
}
inline double dot(const V3& a, const V3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline V3 cross(const V3& a, const V3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double norm(const V3& a) {
    return std::sqrt(dot(a, a));
}
inline double dist(const V3& a, const V3& b) {
    return norm(a - b);
}
inline V3 mid(const V3& a, const V3& b) {
    return 0.5 * (a + b);
}

// Unit vector; a zero vector stays zero.
V3 unit(const V3& a);

// 1 + the largest absolute coordinate of the given vectors: the scale of a problem.
double scaleOf(std::initializer_list<V3> vs);

// |u × v| below 1e-12·|u||v| (also true when either is zero).
bool parallel(const V3& u, const V3& v);

M3 identity();
M3 mul(const M3& a, const M3& b);
V3 mul(const M3& a, const V3& x);
M3 transpose(const M3& a);
M3 fromColumns(const V3& x, const V3& y, const V3& z);

// Right-hand rotation by theta (radians) about the unit vector n.
M3 rotAxis(const V3& n, double theta);

// Rotation carrying unit a onto unit b: about unit(a × b) by acos(a·b); identity for equal vectors;
// antiparallel vectors turn by 180° about unit(a × X) (unit(a × Y) when a is parallel to X).
M3 align(const V3& a, const V3& b);

// Signed angle (radians, (−π, π]) from u to v about unit n, both taken in the plane normal to n.
double angleAbout(const V3& n, const V3& u, const V3& v);

Quat toQuat(const M3& r);
V3 toXyz(const M3& r);
M3 fromXyz(const V3& abc);

// Rounded half away from zero to n decimals, n clamped to 0..15.
double mround(double v, int n);

} // namespace zel::geom
