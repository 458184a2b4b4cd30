// Vector and matrix routines; see Math3d.h for the conventions.
#include "vexel/Math3d.h"

#include <cmath>

namespace {

// Magnitudes below these limits count as zero. The float limit is much wider because float
// trigonometry leaves larger residues.
constexpr double kSnap = 1e-13;
constexpr float kSnapF = 1e-5f;
constexpr double kDegToRad = 0.0174532925199433;
constexpr double kRadToDeg = 57.2957795130823;

// Turns rounding residue into an exact zero: the cosine of 90 degrees comes out near 6e-17 and
// becomes 0.
inline double Snap(double v) { return std::fabs(v) < kSnap ? 0.0 : v; }
inline float SnapF(float v) { return std::fabs(v) < kSnapF ? 0.0f : v; }

} // namespace

// ---- scalars -------------------------------------------------------------------------------------

double DegToRad(double angle) { return angle * kDegToRad; }
double RadToDeg(double radians) { return radians * kRadToDeg; }
double CosDeg(double angle) { return std::cos(DegToRad(angle)); }
double SinDeg(double angle) { return std::sin(DegToRad(angle)); }
double TanDeg(double angle) { return std::tan(DegToRad(angle)); }

// Multiplies n times, so an n of 0 or less gives 1 and not a reciprocal.
double Power(double x, int n)
{
    double r = 1.0;
    for (int i = 0; i < n; ++i)
        r *= x;
    return r;
}

double Square(double x) { return x * x; }
// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. The cast truncates, so the half must
// carry the sign of x, and the result must fit in an int.
int RoundDouble(double x) { return static_cast<int>(x < 0 ? x - 0.5 : x + 0.5); }
int RoundFloat(float x) { return static_cast<int>(x < 0 ? x - 0.5f : x + 0.5f); }

// Rounds to n decimals only between -1 and 1: 0.1278 with n = 2 gives 0.13, while 1.278 comes back
// unchanged.
double RoundFraction(double x, int n)
{
    if (x >= 1.0 || x <= -1.0)
        return x;
    const double p = Power(10.0, n);
    return std::round(x * p) / p; // no int cast: n > 9 would overflow it
}

// The size of the result is the distance between a and b; it is negative only when both are. (5,
// 2) gives 3, (-5, -2) gives -3, and (-5, 2) gives 7.
double SignedSpan(double a, double b)
{
    if (a >= 0 && b >= 0)
        return std::fabs(a - b);
    if (a < 0 && b < 0)
        return -std::fabs(a - b);
    if (a >= 0)
        return a - b; // a >= 0 > b
    return b - a;     // a < 0 <= b
}

// A value with a fraction is never even: 2.5 leaves 0.5. Negative even numbers leave -0.0, which
// compares equal to 0.
bool IsEven(double x) { return std::fmod(x, 2.0) == 0.0; }

float DegToRadF(float angle) { return angle * static_cast<float>(kDegToRad); }
float RadToDegF(float radians) { return radians * static_cast<float>(kRadToDeg); }
float CosDegF(float angle) { return std::cos(DegToRadF(angle)); }
float SinDegF(float angle) { return std::sin(DegToRadF(angle)); }
float TanDegF(float angle) { return std::tan(DegToRadF(angle)); }

float PowerF(float x, int n)
{
    float r = 1.0f;
    for (int i = 0; i < n; ++i)
        r *= x;
    return r;
}

float SquareF(float x) { return x * x; }

// Follows RoundFraction, with the power of ten and the product held in float.
float RoundFractionF(float x, int n)
{
    if (x >= 1.0f || x <= -1.0f)
        return x;
    const float p = PowerF(10.0f, n);
    return std::round(x * p) / p;
}

// Same sign rule as SignedSpan: negative only when both values are.
float SignedSpanF(float a, float b)
{
    if (a >= 0 && b >= 0)
        return std::fabs(a - b);
    if (a < 0 && b < 0)
        return -std::fabs(a - b);
    if (a >= 0)
        return a - b;
    return b - a;
}

bool IsEvenF(float x) { return std::fmod(x, 2.0f) == 0.0f; }

// ---- vectors -------------------------------------------------------------------------------------

void SetVec3d(double x, double y, double z, double* out)
{
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

void GetVec3d(const double* v, double* x, double* y, double* z)
{
    *x = v[0];
    *y = v[1];
    *z = v[2];
}

void SetVec4d(double x, double y, double z, double w, double* out)
{
    out[0] = x;
    out[1] = y;
    out[2] = z;
    out[3] = w;
}

void GetVec4d(const double* v, double* x, double* y, double* z, double* w)
{
    *x = v[0];
    *y = v[1];
    *z = v[2];
    *w = v[3];
}

void ZeroVec4d(double* v) { v[0] = v[1] = v[2] = v[3] = 0.0; }

void CopyVec3d(const double* from, double* to)
{
    for (int i = 0; i < 3; ++i)
        to[i] = from[i];
}

void CopyVec4d(const double* from, double* to)
{
    for (int i = 0; i < 4; ++i)
        to[i] = from[i];
}

void CopyVec4dTo(const double* from, double* to) { CopyVec4d(from, to); }

void SubtractVec3d(const double* a, const double* b, double* out)
{
    for (int i = 0; i < 3; ++i)
        out[i] = a[i] - b[i];
}

void AddVec3d(const double* a, const double* b, double* out)
{
    for (int i = 0; i < 3; ++i)
        out[i] = a[i] + b[i];
}

void SumVec3d3(const double* a, const double* b, const double* c, double* out)
{
    for (int i = 0; i < 3; ++i)
        out[i] = a[i] + b[i] + c[i];
}

void ScaleVec3d(const double* v, double factor, double* out)
{
    for (int i = 0; i < 3; ++i)
        out[i] = v[i] * factor;
}

// The differences keep their signs and can cancel, so this is no distance: (1,2,3) and (3,2,1)
// give 0.
double SumOfDifferences3d(const double* a, const double* b) { return (a[0] - b[0]) + (a[1] - b[1]) + (a[2] - b[2]); }
double DotVec3d(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// out is written while a and b are still being read, so it must be a separate array.
void CrossVec3d(const double* a, const double* b, double* out)
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

double LengthVec3d(const double* v) { return std::sqrt(LengthSquaredVec3d(v)); }
double LengthSquaredVec3d(const double* v) { return v[0] * v[0] + v[1] * v[1] + v[2] * v[2]; }

// A zero vector has no direction and stays as it is, which avoids a division by zero.
void NormalizeVec3d(double* v)
{
    const double len = LengthVec3d(v);
    if (len == 0.0)
        return;
    const double f = 1.0 / len;
    for (int i = 0; i < 3; ++i)
        v[i] *= f;
}

// A nonzero flag gives the normal from which a, b, c run counter-clockwise: (0,0,0), (1,0,0),
// (0,1,0) yield (0,0,1), and flag 0 yields (0,0,-1). Points on one line have a zero cross product,
// which NormalizeVec3d leaves at zero.
void PlaneNormal3Points(const double* a, const double* b, const double* c, double* out, int flag)
{
    double ab[3], ac[3];
    SubtractVec3d(b, a, ab);
    SubtractVec3d(c, a, ac);
    if (flag)
        CrossVec3d(ab, ac, out);
    else
        CrossVec3d(ac, ab, out);
    NormalizeVec3d(out);
}

// The angle is in degrees from 0 to 180. If either vector has no length the result is false and
// angle keeps its old value.
bool AngleBetweenVec3d(const double* a, const double* b, double& angle)
{
    const double p = LengthVec3d(a) * LengthVec3d(b);
    if (p == 0.0)
        return false;
    const double c = DotVec3d(a, b) / p;
    // Rounding can push the cosine of parallel vectors slightly past 1 or -1, where acos returns
    // NaN, so those cases are settled before the call.
    if (std::fabs(c - 1.0) < kSnap)
        angle = 0.0;
    else if (c < -1.0)
        angle = 180.0;
    else if (c > 1.0)
        angle = 0.0;
    else
        angle = RadToDeg(std::acos(c));
    return true;
}

// Compares each axis on its own; a difference of exactly kSnap still counts as the same point.
bool IsSamePoint3d(const double* a, const double* b)
{
    for (int i = 0; i < 3; ++i)
        if (std::fabs(a[i] - b[i]) > kSnap)
            return false;
    return true;
}

void CopyVec4f(const float* from, float* to)
{
    for (int i = 0; i < 4; ++i)
        to[i] = from[i];
}

void SetVec3f(float x, float y, float z, float* out)
{
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

void ScaleVec3f(const float* v, float factor, float* out)
{
    for (int i = 0; i < 3; ++i)
        out[i] = v[i] * factor;
}

// Only products between -1 and 1 are rounded, to five decimals: 0.1234567 gives 0.12346, but
// larger products pass through RoundFractionF unchanged.
float DotVec3fRounded(const float* a, const float* b)
{
    return RoundFractionF(a[0] * b[0] + a[1] * b[1] + a[2] * b[2], 5);
}

bool IsSamePoint3f(const float* a, const float* b)
{
    for (int i = 0; i < 3; ++i)
        if (std::fabs(a[i] - b[i]) > kSnapF)
            return false;
    return true;
}

void GetVec3f(const float* v, float* x, float* y, float* z)
{
    *x = v[0];
    *y = v[1];
    *z = v[2];
}

void SetVec4f(float x, float y, float z, float w, float* out)
{
    out[0] = x;
    out[1] = y;
    out[2] = z;
    out[3] = w;
}

void GetVec4f(const float* v, float* x, float* y, float* z, float* w)
{
    *x = v[0];
    *y = v[1];
    *z = v[2];
    *w = v[3];
}

void ZeroVec4f(float* v) { v[0] = v[1] = v[2] = v[3] = 0.0f; }

void CopyVec3f(const float* from, float* to)
{
    for (int i = 0; i < 3; ++i)
        to[i] = from[i];
}

void SubtractVec3f(const float* a, const float* b, float* out)
{
    for (int i = 0; i < 3; ++i)
        out[i] = a[i] - b[i];
}

void AddVec3f(const float* a, const float* b, float* out)
{
    for (int i = 0; i < 3; ++i)
        out[i] = a[i] + b[i];
}

void SumVec3f3(const float* a, const float* b, const float* c, float* out)
{
    for (int i = 0; i < 3; ++i)
        out[i] = a[i] + b[i] + c[i];
}

float SumOfDifferences3f(const float* a, const float* b) { return (a[0] - b[0]) + (a[1] - b[1]) + (a[2] - b[2]); }

// As with CrossVec3d, out must not be a or b.
void CrossVec3f(const float* a, const float* b, float* out)
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

float LengthVec3f(const float* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

void NormalizeVec3f(float* v)
{
    const float len = LengthVec3f(v);
    if (len == 0.0f)
        return;
    const float f = 1.0f / len;
    for (int i = 0; i < 3; ++i)
        v[i] *= f;
}

// Follows the flag rule of PlaneNormal3Points; the edges are copied to locals first, so out may be
// one of the points.
void PlaneNormal3PointsF(const float* a, const float* b, const float* c, float* out, int flag)
{
    float ab[3], ac[3];
    SubtractVec3f(b, a, ab);
    SubtractVec3f(c, a, ac);
    if (flag)
        CrossVec3f(ab, ac, out);
    else
        CrossVec3f(ac, ab, out);
    NormalizeVec3f(out);
}

bool AngleBetweenVec3f(const float* a, const float* b, float& angle)
{
    const float p = LengthVec3f(a) * LengthVec3f(b);
    if (p == 0.0f)
        return false;
    const float c = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / p;
    // With the float limit of 1e-5, angles below roughly 0.26 degrees are reported as 0.
    if (std::fabs(c - 1.0f) < kSnapF)
        angle = 0.0f;
    else if (c < -1.0f)
        angle = 180.0f;
    else if (c > 1.0f)
        angle = 0.0f;
    else
        angle = RadToDegF(std::acos(c));
    return true;
}

// ---- matrices ------------------------------------------------------------------------------------

void ZeroMatrix4d(double* m)
{
    for (int i = 0; i < 16; ++i)
        m[i] = 0.0;
}

void IdentityMatrix4d(double* m)
{
    ZeroMatrix4d(m);
    m[0] = m[5] = m[10] = m[15] = 1.0;
}

void CopyMatrix4d(const double* from, double* to)
{
    for (int i = 0; i < 16; ++i)
        to[i] = from[i];
}

// Starting c at r + 1 visits each pair across the diagonal once; a full loop would swap every pair
// twice and change nothing.
void TransposeMatrix4d(double* m)
{
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c) {
            const double t = m[r * 4 + c];
            m[r * 4 + c] = m[c * 4 + r];
            m[c * 4 + r] = t;
        }
}

// Matrices are stored row by row, and the product a x b applies b to a point first and a second.
// The local t lets out be the same array as a or b, which the functions below rely on when they
// multiply onto a matrix in place.
void MultiplyMatrix4d(const double* a, const double* b, double* out)
{
    double t[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += a[r * 4 + k] * b[k * 4 + c];
            t[r * 4 + c] = s;
        }
    CopyMatrix4d(t, out);
}

// The offset sits in the last column (entries 3, 7, 11), so points are treated as column vectors
// to the right of the matrix.
void TranslationMatrix4d(double x, double y, double z, double* out)
{
    IdentityMatrix4d(out);
    out[3] = x;
    out[7] = y;
    out[11] = z;
}

void ScaleMatrix4d(double sx, double sy, double sz, double* out)
{
    ZeroMatrix4d(out);
    out[0] = sx;
    out[5] = sy;
    out[10] = sz;
    out[15] = 1.0;
}

namespace {

// Axis 0, 1 or 2 is x, y or z, and a positive angle turns x towards y about z: 90 degrees about
// axis 2 takes (1,0,0) to (0,1,0). Another axis number leaves the matrix all zero, not identity.
void FillAxisRotation(int axis, double c, double s, double* out)
{
    ZeroMatrix4d(out);
    switch (axis) {
    case 0:
        out[0] = 1;
        out[5] = c;
        out[6] = -s;
        out[9] = s;
        out[10] = c;
        out[15] = 1;
        break;
    case 1:
        out[0] = c;
        out[2] = s;
        out[5] = 1;
        out[8] = -s;
        out[10] = c;
        out[15] = 1;
        break;
    case 2:
        out[0] = c;
        out[1] = -s;
        out[4] = s;
        out[5] = c;
        out[10] = 1;
        out[15] = 1;
        break;
    default:
        break;
    }
}

// Upper 3x3 of the rotation about a unit axis with cosine c, sine s and t = 1 - c.
void FillAxisAngle(const double* u, double c, double s, double t, double* out)
{
    // Only the nine rotation entries are written, so the caller has to fill the last row and
    // column beforehand, as both callers do with the identity.
    out[0] = t * u[0] * u[0] + c;
    out[1] = t * u[0] * u[1] - s * u[2];
    out[2] = t * u[0] * u[2] + s * u[1];
    out[4] = t * u[0] * u[1] + s * u[2];
    out[5] = t * u[1] * u[1] + c;
    out[6] = t * u[1] * u[2] - s * u[0];
    out[8] = t * u[0] * u[2] - s * u[1];
    out[9] = t * u[1] * u[2] + s * u[0];
    out[10] = t * u[2] * u[2] + c;
}

} // namespace

void AxisRotationMatrix4d(int axis, double angle, double* out)
{
    // Snapping makes quarter turns exact, so products of such rotations do not pick up stray tiny
    // entries.
    FillAxisRotation(axis, Snap(CosDeg(angle)), Snap(SinDeg(angle)), out);
}

void AxisRotationMatrix4dF(int axis, float angle, double* out)
{
    // The float limit also flattens real small angles: a sine below 1e-5, from about 0.0005
    // degrees, becomes 0.
    FillAxisRotation(axis, SnapF(CosDegF(angle)), SnapF(SinDegF(angle)), out);
}

// The caller's axis is normalised in place, so it has unit length afterwards unless it was zero.
void AxisAngleMatrix4d(double* axis, double angle, double* out)
{
    NormalizeVec3d(axis);
    const double c = Snap(CosDeg(angle));
    const double s = Snap(SinDeg(angle));
    const double t = Snap(1.0 - c);
    IdentityMatrix4d(out);
    FillAxisAngle(axis, c, s, t, out);
}

// Gives T(point) x R: a position is turned about the coordinate origin and then moved by point.
// The axis is normalised in place here too.
void AxisPointRotationMatrix4d(const double* point, double* axis, double angle, double* out)
{
    NormalizeVec3d(axis);
    IdentityMatrix4d(out);
    if (std::fabs(angle) >= kSnap) {
        const double c = CosDeg(angle);
        const double s = SinDeg(angle);
        const double t = 1.0 - c;
        FillAxisAngle(axis, c, s, t, out);
        // As c = 1 - t, this equals the t * u * u + c that FillAxisAngle has just written,
        // expressed as a deviation from 1.
        out[0] = 1.0 + t * (axis[0] * axis[0] - 1.0);
        out[5] = 1.0 + t * (axis[1] * axis[1] - 1.0);
        out[10] = 1.0 + t * (axis[2] * axis[2] - 1.0);
    }
    out[3] = point[0];
    out[7] = point[1];
    out[11] = point[2];
}

// Builds Rx x Ry x Rz from the right, so a point turns about z first and x last. With ax = az = 90
// and ay = 0, (1,0,0) goes to (0,1,0) and then to (0,0,1). MatrixToAnglesXYZ depends on this
// order.
void RotationMatrixXYZ(double ax, double ay, double az, double* out)
{
    double r[16];
    AxisRotationMatrix4d(2, az, out);
    AxisRotationMatrix4d(1, ay, r);
    MultiplyMatrix4d(r, out, out);
    AxisRotationMatrix4d(0, ax, r);
    MultiplyMatrix4d(r, out, out);
}

void RotationMatrixXYZF(float ax, float ay, float az, double* out)
{
    double r[16];
    AxisRotationMatrix4dF(2, az, out);
    AxisRotationMatrix4dF(1, ay, r);
    MultiplyMatrix4d(r, out, out);
    AxisRotationMatrix4dF(0, ax, r);
    MultiplyMatrix4d(r, out, out);
}

// The inverse of a product reverses its factors, so this is Rz(-az) x Ry(-ay) x Rx(-ax), with x
// undone first.
void InverseRotationMatrixXYZ(double ax, double ay, double az, double* out)
{
    double r[16];
    AxisRotationMatrix4d(0, -ax, out);
    AxisRotationMatrix4d(1, -ay, r);
    MultiplyMatrix4d(r, out, out);
    AxisRotationMatrix4d(2, -az, r);
    MultiplyMatrix4d(r, out, out);
}

namespace {

// m = E x T(o) x m, E the axis motion.
void ApplyOriginAndMotion(double ox, double oy, double oz, double* centre, double* direction, double value,
                          int motionType, double* m)
{
    double f[16];
    TranslationMatrix4d(ox, oy, oz, f);
    MultiplyMatrix4d(f, m, m);
    // f is reused, so the offset has to be multiplied in before this call. The call may also
    // change centre and direction, which belong to the outermost caller.
    EngineMotionMatrix(ox, oy, oz, centre, direction, value, motionType, f);
    MultiplyMatrix4d(f, m, m);
}

// m = S(s) x T(t) x tail (tail may be null).
void ScaleTranslate(double sx, double sy, double sz, double tx, double ty, double tz, const double* tail, double* m)
{
    double f[16];
    // m is overwritten before tail is read, so tail must be another array. The point meets tail
    // first, then the shift, then the scale: with t = 1 and s = 2, a coordinate of 3 becomes (3 +
    // 1) * 2 = 8.
    TranslationMatrix4d(tx, ty, tz, m);
    if (tail)
        MultiplyMatrix4d(m, tail, m);
    ScaleMatrix4d(sx, sy, sz, f);
    MultiplyMatrix4d(f, m, m);
}

// Leaves Rx x Ry x Rz x m, the same order as RotationMatrixXYZ, without forming the rotation
// separately.
void RotateXYZOnto(double ax, double ay, double az, double* m)
{
    double f[16];
    AxisRotationMatrix4d(2, az, f);
    MultiplyMatrix4d(f, m, m);
    AxisRotationMatrix4d(1, ay, f);
    MultiplyMatrix4d(f, m, m);
    AxisRotationMatrix4d(0, ax, f);
    MultiplyMatrix4d(f, m, m);
}

// T(p) x R(axis, angle) x T(-p)
void AxisAboutPoint(double px, double py, double pz, double axisX, double axisY, double axisZ, double angle,
                    double* out)
{
    // AxisAngleMatrix4d normalises its axis in place, so it gets a local array.
    double axis[3] = {axisX, axisY, axisZ};
    double f[16];
    // The pivot is moved to the origin, the turn made there, and the pivot moved back. About p =
    // (1,0,0) with 90 degrees around z, (2,0,0) becomes (1,0,0), then (0,1,0), then (1,1,0).
    TranslationMatrix4d(-px, -py, -pz, out);
    AxisAngleMatrix4d(axis, angle, f);
    MultiplyMatrix4d(f, out, out);
    TranslationMatrix4d(px, py, pz, f);
    MultiplyMatrix4d(f, out, out);
}

// The transpose is the inverse only for a pure rotation. Scale or shear would not be undone, and a
// translation would land in the bottom row.
void TransposedRotation(const double* rotation, double* out)
{
    CopyMatrix4d(rotation, out);
    TransposeMatrix4d(out);
}

// m = T(-t) x S(1/s) x m; m holds the inverse rotation x T(-o) on entry. A zero scale is not guarded.
void InverseScaleTranslate(double sx, double sy, double sz, double tx, double ty, double tz, double* m)
{
    double f[16];
    // The forward order was shift and then scale, so the scale is undone first: 8 / 2 - 1 gives
    // back the 3 of the example in ScaleTranslate.
    ScaleMatrix4d(1.0 / sx, 1.0 / sy, 1.0 / sz, f);
    MultiplyMatrix4d(f, m, m);
    TranslationMatrix4d(-tx, -ty, -tz, f);
    MultiplyMatrix4d(f, m, m);
}

} // namespace

// The result is E x T(o) x Rx x Ry x Rz x S(s) x T(t): a point is shifted by t, scaled, rotated,
// moved by o and last put through the axis motion. The inverse functions below depend on this
// order.
void ComposeObjectMatrix(double ox, double oy, double oz, double sx, double sy, double sz, double ax, double ay,
                         double az, double tx, double ty, double tz, double* centre, double* direction, double value,
                         int motionType, double* out)
{
    ScaleTranslate(sx, sy, sz, tx, ty, tz, nullptr, out);
    RotateXYZOnto(ax, ay, az, out);
    ApplyOriginAndMotion(ox, oy, oz, centre, direction, value, motionType, out);
}

void ComposeObjectMatrixR(double ox, double oy, double oz, double sx, double sy, double sz, const double* rotation,
                          double tx, double ty, double tz, double* centre, double* direction, double value,
                          int motionType, double* out)
{
    double r[16];
    // The rotation is copied before out is written, so both may be the same array.
    CopyMatrix4d(rotation, r);
    ScaleTranslate(sx, sy, sz, tx, ty, tz, nullptr, out);
    MultiplyMatrix4d(r, out, out);
    ApplyOriginAndMotion(ox, oy, oz, centre, direction, value, motionType, out);
}

void ComposeObjectMatrixRAxis(double ox, double oy, double oz, double sx, double sy, double sz, const double* rotation,
                              double tx, double ty, double tz, double px, double py, double pz, double axisX,
                              double axisY, double axisZ, double angle, double* centre, double* direction,
                              double value, int motionType, double* out)
{
    double r[16], extra[16];
    CopyMatrix4d(rotation, r);
    // The extra turn stands rightmost in the product, so it acts on the untouched point, and its
    // pivot and axis are given in coordinates before shift and scale.
    AxisAboutPoint(px, py, pz, axisX, axisY, axisZ, angle, extra);
    ScaleTranslate(sx, sy, sz, tx, ty, tz, extra, out);
    MultiplyMatrix4d(r, out, out);
    ApplyOriginAndMotion(ox, oy, oz, centre, direction, value, motionType, out);
}

void ComposeObjectMatrixAxis(double ox, double oy, double oz, double sx, double sy, double sz, double ax, double ay,
                             double az, double tx, double ty, double tz, double px, double py, double pz,
                             double axisX, double axisY, double axisZ, double angle, double* centre,
                             double* direction, double value, int motionType, double* out)
{
    double extra[16];
    // Same place for the extra turn as in ComposeObjectMatrixRAxis; only the main rotation comes
    // from angles instead of a matrix.
    AxisAboutPoint(px, py, pz, axisX, axisY, axisZ, angle, extra);
    ScaleTranslate(sx, sy, sz, tx, ty, tz, extra, out);
    RotateXYZOnto(ax, ay, az, out);
    ApplyOriginAndMotion(ox, oy, oz, centre, direction, value, motionType, out);
}

// Undoes ComposeObjectMatrix step by step from its left end: offset, x, y and z turns, scale,
// shift. The motion parameters are unnamed and take no part, so the result is the inverse of an
// object matrix composed with value 0.
void ComposeInverseObjectMatrix(double ox, double oy, double oz, double sx, double sy, double sz, double ax,
                                double ay, double az, double tx, double ty, double tz, double*, double*, double,
                                int, double* out)
{
    double f[16];
    TranslationMatrix4d(-ox, -oy, -oz, out);
    AxisRotationMatrix4d(0, -ax, f);
    MultiplyMatrix4d(f, out, out);
    AxisRotationMatrix4d(1, -ay, f);
    MultiplyMatrix4d(f, out, out);
    AxisRotationMatrix4d(2, -az, f);
    MultiplyMatrix4d(f, out, out);
    InverseScaleTranslate(sx, sy, sz, tx, ty, tz, out);
}

void ComposeInverseObjectMatrixR(double ox, double oy, double oz, double sx, double sy, double sz,
                                 const double* rotation, double tx, double ty, double tz, double*, double*, double,
                                 int, double* out)
{
    double rt[16];
    // Transposing stands in for inverting, so rotation must be orthonormal with no translation.
    // The copy in rt also lets out be the same array as rotation.
    TransposedRotation(rotation, rt);
    TranslationMatrix4d(-ox, -oy, -oz, out);
    MultiplyMatrix4d(rt, out, out);
    InverseScaleTranslate(sx, sy, sz, tx, ty, tz, out);
}

void ComposeInverseObjectMatrixRAxis(double ox, double oy, double oz, double sx, double sy, double sz,
                                     const double* rotation, double tx, double ty, double tz, double px, double py,
                                     double pz, double axisX, double axisY, double axisZ, double angle,
                                     double* centre, double* direction, double value, int motionType, double* out)
{
    double extra[16];
    ComposeInverseObjectMatrixR(ox, oy, oz, sx, sy, sz, rotation, tx, ty, tz, centre, direction, value, motionType,
                                out);
    // The extra turn was the first to act on a point, so its inverse, the same axis with the
    // opposite angle, must be multiplied on last.
    AxisAboutPoint(px, py, pz, axisX, axisY, axisZ, -angle, extra);
    MultiplyMatrix4d(extra, out, out);
}

void ComposeInverseObjectMatrixAxis(double ox, double oy, double oz, double sx, double sy, double sz, double ax,
                                    double ay, double az, double tx, double ty, double tz, double px, double py,
                                    double pz, double axisX, double axisY, double axisZ, double angle,
                                    double* centre, double* direction, double value, int motionType, double* out)
{
    double extra[16];
    ComposeInverseObjectMatrix(ox, oy, oz, sx, sy, sz, ax, ay, az, tx, ty, tz, centre, direction, value, motionType,
                               out);
    // The pivot stays as given and only the angle changes sign, since T(p) x R x T(-p) is inverted
    // by inverting R alone.
    AxisAboutPoint(px, py, pz, axisX, axisY, axisZ, -angle, extra);
    MultiplyMatrix4d(extra, out, out);
}

// Valid only for a rotation plus a translation; a matrix with scale needs InvertAffineMatrix4d.
// The result is the transposed rotation times T(-t), and working on a copy lets out be m.
void InvertRigidMatrix4d(const double* m, double* out)
{
    double r[16];
    CopyMatrix4d(m, r);
    const double t[3] = {r[3], r[7], r[11]};
    // The translation has to leave r before the transpose, which would otherwise carry it into the
    // bottom row.
    r[3] = r[7] = r[11] = 0.0;
    r[12] = r[13] = r[14] = 0.0;
    r[15] = 1.0;
    ComposeInverseObjectMatrixR(t[0], t[1], t[2], 1, 1, 1, r, 0, 0, 0, nullptr, nullptr, 0, 0, out);
}

// Inverts the upper 3x3 through its cofactors, so scale and shear are allowed. The bottom row of m
// is taken as 0 0 0 1 without being read. On false, out is untouched.
bool InvertAffineMatrix4d(const double* m, double* out)
{
    const double a = m[0], b = m[1], c = m[2];
    const double d = m[4], e = m[5], f = m[6];
    const double g = m[8], h = m[9], i = m[10];
    const double c00 = e * i - f * h, c01 = f * g - d * i, c02 = d * h - e * g;
    // Expansion along the first row; the three cofactors are used again as the first column of the
    // inverse.
    const double det = a * c00 + b * c01 + c * c02;
    if (det == 0.0 || !std::isfinite(det))
        return false;
    const double k = 1.0 / det;
    double inv[16];
    inv[0] = c00 * k;
    inv[1] = (c * h - b * i) * k;
    inv[2] = (b * f - c * e) * k;
    inv[4] = c01 * k;
    inv[5] = (a * i - c * g) * k;
    inv[6] = (c * d - a * f) * k;
    inv[8] = c02 * k;
    inv[9] = (b * g - a * h) * k;
    inv[10] = (a * e - b * d) * k;
    const double tx = m[3], ty = m[7], tz = m[11];
    // A point is restored by removing the translation and then applying the inverse 3x3, which
    // gives -inv x t as the new last column. A scale of 2 with a shift of 4 in x gives 0.5 and -2.
    inv[3] = -(inv[0] * tx + inv[1] * ty + inv[2] * tz);
    inv[7] = -(inv[4] * tx + inv[5] * ty + inv[6] * tz);
    inv[11] = -(inv[8] * tx + inv[9] * ty + inv[10] * tz);
    inv[12] = inv[13] = inv[14] = 0.0;
    inv[15] = 1.0;
    // Results are gathered in inv and copied at the end, so out may be the same array as m.
    CopyMatrix4d(inv, out);
    return true;
}

// A value of 0, or a motionType other than 1 or 2, gives the identity. Otherwise the arrays are
// changed: type 1 multiplies direction by value, type 2 adds the offset to centre and normalises
// direction. A caller that still needs the originals must pass copies.
void EngineMotionMatrix(double ox, double oy, double oz, double* centre, double* direction, double value,
                        int motionType, double* out)
{
    IdentityMatrix4d(out);
    if (value == 0.0)
        return;
    if (motionType == 1) {
        // direction is not normalised here, so its length counts: (0,0,2) with a value of 5 moves
        // by 10 along z.
        for (int k = 0; k < 3; ++k)
            direction[k] *= value;
        TranslationMatrix4d(direction[0], direction[1], direction[2], out);
    } else if (motionType == 2) {
        centre[0] += ox;
        centre[1] += oy;
        centre[2] += oz;
        double rot[16], back[16];
        AxisPointRotationMatrix4d(centre, direction, value, rot);
        TranslationMatrix4d(-centre[0], -centre[1], -centre[2], back);
        MultiplyMatrix4d(back, rot, out);
    }
}

// The sign of value reverses the motion, but direction must hold its original contents. After a
// forward type 1 call with value 5, (0,0,1) has become (0,0,5), and passing that on would move by
// -25 instead of -5.
void InverseEngineMotionMatrix(double ox, double oy, double oz, double* centre, double* direction, double value,
                               int motionType, double* out)
{
    EngineMotionMatrix(ox, oy, oz, centre, direction, -value, motionType, out);
}

void ResetEngineTransform(double* centre, double* direction, double& value, int& motionType)
{
    // Four doubles are cleared in each array, so both need room for four although the motion uses
    // three.
    ZeroVec4d(centre);
    ZeroVec4d(direction);
    value = 0.0;
    motionType = 0;
}

// w = 1 transforms a position and w = 0 a direction, which drops the translation. The bottom row
// of m is not used and nothing is divided by w.
void TransformPoint4d(const double* point, double* out, const double* m, int w)
{
    const double x = point[0], y = point[1], z = point[2], ww = w;
    // Collecting the result in a local first allows point and out to be the same array.
    double r[3];
    for (int row = 0; row < 3; ++row)
        r[row] = Snap(m[row * 4] * x + m[row * 4 + 1] * y + m[row * 4 + 2] * z + m[row * 4 + 3] * ww);
    CopyVec3d(r, out);
}

// The translation is always added, as for w = 1. Sums are formed in double and then narrowed, and
// a coordinate smaller than 1e-5 in size becomes 0.
void TransformPoint3f(const float* point, float* out, const double* m)
{
    const double x = point[0], y = point[1], z = point[2];
    float r[3];
    for (int row = 0; row < 3; ++row)
        r[row] = SnapF(static_cast<float>(m[row * 4] * x + m[row * 4 + 1] * y + m[row * 4 + 2] * z + m[row * 4 + 3]));
    CopyVec3f(r, out);
}

// Multiplies by the transposed upper 3x3, reading m down its columns, which undoes the turn only
// if m holds a pure rotation. The translation is ignored, so this suits directions such as
// normals.
void InverseRotatePoint3d(const double* v, double* out, const double* m)
{
    double r[3];
    for (int col = 0; col < 3; ++col)
        r[col] = Snap(v[0] * m[col] + v[1] * m[4 + col] + v[2] * m[8 + col]);
    CopyVec3d(r, out);
}

void InverseRotatePoint3f(const float* v, float* out, const double* m)
{
    float r[3];
    for (int col = 0; col < 3; ++col)
        r[col] = SnapF(static_cast<float>(v[0] * m[col] + v[1] * m[4 + col] + v[2] * m[8 + col]));
    CopyVec3f(r, out);
}

// Recovers the angles of Rx x Ry x Rz, where m[2] is sin(ay), m[6] is -sin(ax) * cos(ay) and m[1]
// is -cos(ay) * sin(az). m[2] must lie within -1 and 1, or asin gives NaN. ay comes out between
// -90 and 90, so its cosine is not negative and the divisions keep the quadrants right.
void MatrixToAnglesXYZ(const double* m, double& ax, double& ay, double& az, int wrap)
{
    ay = RadToDeg(std::asin(m[2]));
    const double cy = std::cos(DegToRad(ay));
    if (std::fabs(cy) > 0.005) {
        ax = RadToDeg(std::atan2(-m[6] / cy, m[10] / cy));
        az = RadToDeg(std::atan2(-m[1] / cy, m[0] / cy));
    } else {
        // Within about 0.3 degrees of ay = 90 or -90 the x and z turns share one axis and cannot
        // be told apart. ax is set to 0 and az takes the whole turn; with ax = 0, m[4] is sin(az)
        // and m[5] is cos(az).
        ax = 0.0;
        az = RadToDeg(std::atan2(m[4], m[5]));
    }
    // Negative angles move up by a full turn, -90 becoming 270; without wrap they stay negative.
    if (wrap) {
        if (ax < 0)
            ax += 360.0;
        if (ay < 0)
            ay += 360.0;
        if (az < 0)
            az += 360.0;
    }
}

void MatrixToAnglesXYZF(const double* m, float& ax, float& ay, float& az, int wrap)
{
    // The entries are narrowed before the trigonometry, so all of it runs in float; formulas and
    // the special case match MatrixToAnglesXYZ.
    const float m1 = static_cast<float>(m[1]), m0 = static_cast<float>(m[0]);
    const float m6 = static_cast<float>(m[6]), m10 = static_cast<float>(m[10]);
    ay = RadToDegF(std::asin(static_cast<float>(m[2])));
    const float cy = std::cos(DegToRadF(ay));
    if (std::fabs(cy) > 0.005f) {
        ax = RadToDegF(std::atan2(-m6 / cy, m10 / cy));
        az = RadToDegF(std::atan2(-m1 / cy, m0 / cy));
    } else {
        ax = 0.0f;
        az = RadToDegF(std::atan2(static_cast<float>(m[4]), static_cast<float>(m[5])));
    }
    if (wrap) {
        if (ax < 0)
            ax += 360.0f;
        if (ay < 0)
            ay += 360.0f;
        if (az < 0)
            az += 360.0f;
    }
}

// Rounding can leave an entry such as 1.0000000001, for which asin would return NaN. The clamp
// changes the caller's matrix itself. angles must have room for three values.
void ClampedMatrixToAnglesXYZ(double* m, double* angles, int wrap)
{
    // Entries 3, 7 and 11 hold the translation and are left out, since a clamp would cut any
    // offset longer than 1.
    static const int kEntries[] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};
    for (int i : kEntries) {
        if (m[i] > 1.0)
            m[i] = 1.0;
        else if (m[i] < -1.0)
            m[i] = -1.0;
    }
    MatrixToAnglesXYZ(m, angles[0], angles[1], angles[2], wrap);
}

void TranslationMatrix4dF(float x, float y, float z, double* out) { TranslationMatrix4d(x, y, z, out); }
void ScaleMatrix4dF(float sx, float sy, float sz, double* out) { ScaleMatrix4d(sx, sy, sz, out); }

// Builds T(o) x Rx x Ry x Rz x S(s) x T(t), the order of ComposeObjectMatrix without an axis
// motion. Angles go through the float functions, so sines and cosines snap at 1e-5.
void ComposeObjectMatrixF(float ox, float oy, float oz, float sx, float sy, float sz, float ax, float ay, float az,
                          float tx, float ty, float tz, double* out)
{
    double f[16];
    ScaleTranslate(sx, sy, sz, tx, ty, tz, nullptr, out);
    RotationMatrixXYZF(ax, ay, az, f);
    MultiplyMatrix4d(f, out, out);
    TranslationMatrix4dF(ox, oy, oz, f);
    MultiplyMatrix4d(f, out, out);
}

// Takes the factors of ComposeObjectMatrixF from left to right and applies the opposite of each,
// ending with the shift by -t.
void ComposeInverseObjectMatrixF(float ox, float oy, float oz, float sx, float sy, float sz, float ax, float ay,
                                 float az, float tx, float ty, float tz, double* out)
{
    double f[16];
    TranslationMatrix4dF(-ox, -oy, -oz, out);
    AxisRotationMatrix4dF(0, -ax, f);
    MultiplyMatrix4d(f, out, out);
    AxisRotationMatrix4dF(1, -ay, f);
    MultiplyMatrix4d(f, out, out);
    AxisRotationMatrix4dF(2, -az, f);
    MultiplyMatrix4d(f, out, out);
    // The scale must be undone before the shift, because the forward matrix shifts first and
    // scales afterwards.
    ScaleMatrix4dF(1.0f / sx, 1.0f / sy, 1.0f / sz, f);
    MultiplyMatrix4d(f, out, out);
    TranslationMatrix4dF(-tx, -ty, -tz, f);
    MultiplyMatrix4d(f, out, out);
}

void RoundMatrix4dToFloat(const double* from, double* to)
{
    for (int i = 0; i < 16; ++i)
        to[i] = static_cast<float>(from[i]);
}
