/*
 * Supplies the rotation and rigid-transform arithmetic for a scene, with angles in radians and
 * matrices stored row by row and applied to column vectors. Quaternions are the working form:
 * matrices, axis-angle pairs and direction vectors are converted to them, and a transform pairs
 * one with a translation, rotating first and translating second. Inverses rely on conjugates and
 * transposes, which holds only for unit quaternions. Euler orders convert between three angles and
 * a matrix by relabelling axes, so one set of formulas serves every order. Separate plane routines
 * build lines and circles from points and report failure by return code, while bad rotation input
 * throws cRotationError.
 */
#include "vexel/RotationMath.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <istream>
#include <ostream>
#include <random>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Emits the low byte first by shifting the bit pattern, so the stream is the same whatever the
// host's byte order. For 1.0, bits 0x3FF0000000000000, it writes six zero bytes, then F0 and 3F.
void WriteDouble(std::ostream& out, double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    unsigned char b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<unsigned char>(bits >> (8 * i));
    out.write(reinterpret_cast<const char*>(b), 8);
}

double ReadDouble(std::istream& in)
{
    // Zero-filled so that a short read leaves defined bytes; an empty stream gives 0.0. The
    // failure shows only in the stream's state, which the caller has to check.
    unsigned char b[8] = {};
    in.read(reinterpret_cast<char*>(b), 8);
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= static_cast<std::uint64_t>(b[i]) << (8 * i);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// The axis must be 0, 1 or 2, as it indexes the letter table directly.
cMatrix AxisRotation(int axis, double angle)
{
    static const char kLetters[] = {'x', 'y', 'z'};
    return cMatrix(kLetters[axis], angle);
}

} // namespace

// ---- cVector -------------------------------------------------------------------------------------

cVector cVector::Assign(double x_, double y_, double z_)
{
    x = x_;
    y = y_;
    z = z_;
    return *this;
}

void cVector::Scale(double f)
{
    x *= f;
    y *= f;
    z *= f;
}

cVector cVector::Cross(const cVector& b) const { return {y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x}; }

double cVector::Length() const { return std::sqrt(x * x + y * y + z * z); }

// A zero vector is left as it is and reported by false, which callers use to detect degenerate
// input.
bool cVector::Normalize()
{
    const double len = Length();
    if (len == 0.0)
        return false;
    x /= len;
    y /= len;
    z /= len;
    return true;
}

// ---- cMatrix -------------------------------------------------------------------------------------

cMatrix::cMatrix() : m{1, 0, 0, 0, 1, 0, 0, 0, 1} {}

// Starts from the identity and overwrites only the four cells of the turning plane. With 'z' and
// 90 degrees, m[0] is 0 and m[3] is 1, so (1,0,0) goes to (0,1,0).
cMatrix::cMatrix(char axis, double angle) : cMatrix()
{
    const double c = std::cos(angle), s = std::sin(angle);
    switch (axis) {
    case 'x':
        m[4] = c;
        m[5] = -s;
        m[7] = s;
        m[8] = c;
        break;
    case 'y':
        m[0] = c;
        m[2] = s;
        m[6] = -s;
        m[8] = c;
        break;
    case 'z':
        m[0] = c;
        m[1] = -s;
        m[3] = s;
        m[4] = c;
        break;
    default:
        throw cRotationError("unexpected axis parameter to cMatrix constructor");
    }
}

cMatrix cMatrix::FromColumns(const cVector& c0, const cVector& c1, const cVector& c2)
{
    cMatrix r;
    const cVector* cols[3] = {&c0, &c1, &c2};
    for (int c = 0; c < 3; ++c) {
        r.m[c] = cols[c]->x;
        r.m[3 + c] = cols[c]->y;
        r.m[6 + c] = cols[c]->z;
    }
    return r;
}

// Sums into a separate result, so an operand may also be the assignment target. In a product the
// right-hand matrix acts on a vector first.
cMatrix cMatrix::operator*(const cMatrix& b) const
{
    cMatrix r;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            double s = 0;
            for (int k = 0; k < 3; ++k)
                s += m[row * 3 + k] * b.m[k * 3 + col];
            r.m[row * 3 + col] = s;
        }
    return r;
}

cVector cMatrix::operator*(const cVector& v) const
{
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
            m[6] * v.x + m[7] * v.y + m[8] * v.z};
}

cMatrix cMatrix::Transposed() const
{
    cMatrix r;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            r.m[row * 3 + col] = m[col * 3 + row];
    return r;
}

void CheckRotationMatrix(const cMatrix& m)
{
    const cVector r0(m.m[0], m.m[1], m.m[2]), r1(m.m[3], m.m[4], m.m[5]), r2(m.m[6], m.m[7], m.m[8]);
    for (const cVector* r : {&r0, &r1, &r2})
        if (std::fabs(r->Length() - 1.0) > 1e-6)
            throw cRotationError("not a rotation matrix");
    // For unit rows the triple product reaches 1 only when they are perpendicular and
    // right-handed; a mirrored matrix gives -1 and is rejected.
    if (std::fabs(r0.Cross(r1).Dot(r2) - 1.0) > 1e-6)
        throw cRotationError("not a rotation matrix");
}

// ---- cQuaternion ---------------------------------------------------------------------------------

cQuaternion cQuaternion::Assign(const cQuaternion& q)
{
    *this = q;
    return *this;
}

cQuaternion cQuaternion::operator*(const cQuaternion& b) const
{
    return {w * b.w - x * b.x - y * b.y - z * b.z, w * b.x + x * b.w + y * b.z - z * b.y,
            w * b.y - x * b.z + y * b.w + z * b.x, w * b.z + x * b.y - y * b.x + z * b.w};
}

double cQuaternion::Length() const { return std::sqrt(w * w + x * x + y * y + z * z); }

// Returns the length before scaling; a zero quaternion stays zero and returns 0.
double cQuaternion::Normalize()
{
    const double len = Length();
    if (len != 0.0) {
        w /= len;
        x /= len;
        y /= len;
        z /= len;
    }
    return len;
}

// Computes q v q*, which is a pure rotation only at unit length; otherwise the result is scaled by
// the squared length.
cVector cQuaternion::RotateVector(const cVector& v) const
{
    const cQuaternion r = *this * cQuaternion(0, v.x, v.y, v.z) * Conjugate();
    return {r.x, r.y, r.z};
}

cMatrix cQuaternion::ToMatrix() const
{
    cMatrix r;
    r.m[0] = 1 - 2 * (y * y + z * z);
    r.m[1] = 2 * (x * y - w * z);
    r.m[2] = 2 * (x * z + w * y);
    r.m[3] = 2 * (x * y + w * z);
    r.m[4] = 1 - 2 * (x * x + z * z);
    r.m[5] = 2 * (y * z - w * x);
    r.m[6] = 2 * (x * z - w * y);
    r.m[7] = 2 * (y * z + w * x);
    r.m[8] = 1 - 2 * (x * x + y * y);
    return r;
}

// Reads the matrix in the transposed sense, so passing the output of ToMatrix gives the conjugate
// rotation: a +90 degree z matrix yields w 0.707 and z -0.707. Use FromMatrixColumns to invert
// ToMatrix.
cQuaternion cQuaternion::FromMatrix(const cMatrix& input)
{
    CheckRotationMatrix(input);
    cMatrix n = input;
    // The check above tolerates lengths off by up to 1e-6; rescaling the rows keeps that error out
    // of the quaternion.
    for (int row = 0; row < 3; ++row) {
        cVector r(n.m[row * 3], n.m[row * 3 + 1], n.m[row * 3 + 2]);
        r.Normalize();
        n.m[row * 3] = r.x;
        n.m[row * 3 + 1] = r.y;
        n.m[row * 3 + 2] = r.z;
    }
    const cMatrix T = n.Transposed();
    const double* t = T.m;
    const double a = t[0], b = t[4], c = t[8];
    cQuaternion q;
    // Each branch divides by four times one component, chosen to be well away from zero. For a
    // half turn about x the diagonal is 1, -1, -1, so the trace is -1, the second branch gives s =
    // 4, and x is 1.
    if (a + b + c > 0) {
        const double s = 2 * std::sqrt(a + b + c + 1);
        q = {s / 4, (t[7] - t[5]) / s, (t[2] - t[6]) / s, (t[3] - t[1]) / s};
    } else if (a > b && a > c) {
        const double s = 2 * std::sqrt(1 + a - b - c);
        q = {(t[7] - t[5]) / s, s / 4, (t[1] + t[3]) / s, (t[2] + t[6]) / s};
    } else if (b > c) {
        const double s = 2 * std::sqrt(1 + b - a - c);
        q = {(t[2] - t[6]) / s, (t[1] + t[3]) / s, s / 4, (t[5] + t[7]) / s};
    } else {
        const double s = 2 * std::sqrt(1 + c - a - b);
        q = {(t[3] - t[1]) / s, (t[2] + t[6]) / s, (t[5] + t[7]) / s, s / 4};
    }
    return q;
}

cQuaternion cQuaternion::FromMatrixColumns(const cMatrix& m) { return FromMatrix(m.Transposed()); }

void cQuaternion::SetAxisAngle(double angle, const cVector& axis)
{
    cVector a = axis;
    a.Normalize();
    const double s = std::sin(angle / 2);
    w = std::cos(angle / 2);
    x = a.x * s;
    y = a.y * s;
    z = a.z * s;
}

cQuaternion cQuaternion::FromAxisAngle(double angle, const cVector& axis)
{
    cQuaternion q;
    q.SetAxisAngle(angle, axis);
    return q;
}

void cQuaternion::ToAxisAngle(cVector& axis, double& angle) const
{
    const cVector n(x, y, z);
    const double l = n.Length();
    // With almost no vector part the axis is undefined, so z is reported with angle 0, even when w
    // is -1.
    if (l < 1e-16) {
        angle = 0;
        axis = cVector(0, 0, 1);
        return;
    }
    axis = n.Scaled(1.0 / l);
    // The length is never negative, so the angle lies between 0 and a full turn: w -0.707 with z
    // 0.707 gives 270 degrees, not -90.
    angle = 2 * std::atan2(l, w);
}

cQuaternion cQuaternion::FromZX(const cVector& zIn, const cVector& xIn)
{
    cVector zz = zIn;
    if (!zz.Normalize())
        throw cRotationError("Zero Z vector");
    // Z is kept exactly and X gives way: its part along Z is removed, so Z (0,0,1) with X (1,0,5)
    // gives X (1,0,0). Nothing is left if the two are parallel.
    cVector xx = xIn.Subtract(zz.Scaled(zz.Dot(xIn)));
    if (!xx.Normalize())
        throw cRotationError("Zero or parallel X vector");
    const cVector yy = zz.Cross(xx);
    return FromMatrixColumns(cMatrix::FromColumns(xx, yy, zz));
}

cQuaternion cQuaternion::FromVectorsAboutAxis(const cVector& fromIn, const cVector& toIn, const cVector& axisIn)
{
    cQuaternion result;
    cVector to = toIn;
    if (!to.Normalize())
        return result;
    cVector axis = axisIn;
    if (axis.Normalize()) {
        // Only the parts perpendicular to the axis can be turned onto each other, so both vectors
        // are projected into that plane. If either vanishes, the default-constructed quaternion is
        // returned.
        cVector from = fromIn.Subtract(axis.Scaled(axis.Dot(fromIn)));
        cVector t = to.Subtract(axis.Scaled(axis.Dot(to)));
        if (!from.Normalize() || !t.Normalize())
            return result;
        double c = from.Dot(t);
        // Rounding can push the dot product just past 1 or -1, where acos would return NaN.
        if (c > 1)
            c = 1;
        if (c < -1)
            c = -1;
        double angle = std::acos(c);
        // acos gives no direction, so the cross product decides whether the turn runs against the
        // axis.
        if (from.Cross(t).Dot(axis) < 0)
            angle = -angle;
        result.SetAxisAngle(angle, axis);
        return result;
    }
    // Reached with a zero axis. Opposite vectors need a half turn, but any perpendicular axis
    // would do. The test takes fromIn as unit length, since only the target was normalized.
    if (std::fabs(fromIn.Dot(to) + 1) < 1e-10) {
        // The basis vector along the smallest component is the least parallel to the target. For
        // (0,0,-1) that is x, giving a half turn about x.
        const double comps[3] = {std::fabs(to.x), std::fabs(to.y), std::fabs(to.z)};
        int mIdx = 0;
        for (int i = 1; i < 3; ++i)
            if (comps[i] < comps[mIdx])
                mIdx = i;
        cVector e(mIdx == 0, mIdx == 1, mIdx == 2);
        e = e.Subtract(to.Scaled(to.Dot(e)));
        e.Normalize();
        result.SetAxisAngle(kPi, e);
    }
    return result;
}

// Rounds the rotation to a multiple of step and returns the change made. At 50 degrees with a step
// of 15, the count is 3, the result 45 and the return -5, all held in radians.
double cQuaternion::SnapAngle(double step, const cVector& d)
{
    if (!(step > 1e-10))
        return 0;
    cVector axis;
    double angle;
    ToAxisAngle(axis, angle);
    // Turns the axis to the side of d, so that the sign of the angle is measured about d and not
    // about whichever axis the quaternion yields.
    if (axis.Dot(d) < 0) {
        axis = axis.Negated();
        angle = -angle;
    }
    const auto count = static_cast<std::int64_t>(std::fabs(angle) / step + 0.5);
    const double snapped = step * static_cast<double>(count) * (angle > 0 ? 1.0 : -1.0);
    SetAxisAngle(snapped, axis);
    return snapped - angle;
}

bool cQuaternion::IsIdentity() const
{
    cVector axis;
    double angle;
    ToAxisAngle(axis, angle);
    return std::fabs(angle) < 1e-10;
}

// The order w, x, y, z has to match Write. Values are taken as stored, without normalizing.
void cQuaternion::Read(std::istream& in)
{
    w = ReadDouble(in);
    x = ReadDouble(in);
    y = ReadDouble(in);
    z = ReadDouble(in);
}

void cQuaternion::Write(std::ostream& out) const
{
    WriteDouble(out, w);
    WriteDouble(out, x);
    WriteDouble(out, y);
    WriteDouble(out, z);
}

// ---- cTransform ----------------------------------------------------------------------------------

cTransform::cTransform(const cQuaternion& rotation, const cVector& translation) : q(rotation), t(translation)
{
    // Later inversions use the conjugate and the transpose, which are true inverses only at unit
    // length.
    q.Normalize();
}

cTransform::cTransform(std::istream& in)
{
    q.Read(in);
    t.x = ReadDouble(in);
    t.y = ReadDouble(in);
    t.z = ReadDouble(in);
}

cTransform::cTransform(const double* m16, bool transposed)
{
    // The translation comes from the last column whatever the flag says; transposed affects just
    // the 3x3 block. A block containing scale throws in the rotation check.
    t = cVector(m16[3], m16[7], m16[11]);
    cMatrix r;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            r.m[row * 3 + col] = m16[row * 4 + col];
    q = cQuaternion::FromMatrixColumns(transposed ? r.Transposed() : r);
}

void cTransform::Write(std::ostream& out) const
{
    q.Write(out);
    WriteDouble(out, t.x);
    WriteDouble(out, t.y);
    WriteDouble(out, t.z);
}

cVector cTransform::TransformPoint(const cVector& p, bool isDirection) const
{
    const cVector r = q.RotateVector(p);
    return isDirection ? r : r.Add(t);
}

// Undoes the steps in reverse order: subtract the translation, then apply the transposed rotation.
// Directions have no position, so they skip the subtraction.
cVector cTransform::InverseTransformPoint(const cVector& p, bool isDirection) const
{
    const cMatrix rt = q.ToMatrix().Transposed();
    return isDirection ? rt * p : rt * p.Subtract(t);
}

cRay cTransform::TransformRay(const cRay& r) const
{
    return cRay(TransformPoint(r.point), TransformPoint(r.direction, true));
}

cRay cTransform::InverseTransformRay(const cRay& r) const
{
    return cRay(InverseTransformPoint(r.point), InverseTransformPoint(r.direction, true));
}

// The result applies b first and then this transform, which is why b's translation gets rotated
// before t is added.
cTransform cTransform::operator*(const cTransform& b) const
{
    cTransform r;
    r.q = q * b.q;
    r.t = q.RotateVector(b.t).Add(t);
    return r;
}

// Expresses b in this transform's frame, equal to Inverse() * b, so multiplying this transform by
// the result gives b back.
cTransform cTransform::Relative(const cTransform& b) const
{
    cTransform r;
    r.q = q.Conjugate() * b.q;
    r.t = q.ToMatrix().Transposed() * b.t.Subtract(t);
    return r;
}

cTransform cTransform::Inverse() const
{
    cTransform r;
    r.q = q.Conjugate();
    r.t = (q.ToMatrix().Transposed() * t).Negated();
    return r;
}

void cTransform::SetDirection(const cVector& d)
{
    const cVector zAxis(0, 0, 1);
    // When d lies along z the cross product is zero and the no-axis path takes over: straight down
    // becomes a half turn about x. The translation is left alone.
    q = cQuaternion::FromVectorsAboutAxis(zAxis, d, zAxis.Cross(d));
}

void cTransform::Decompose(const cVector& centre, cMatrix& rotation, cVector& translation, cVector& axis,
                           double& angle) const
{
    rotation = q.ToMatrix();
    // Restates the transform as a turn about centre followed by a shift. With a half turn about z,
    // t (2,0,0) and centre (1,0,0), the shift is 2 - 1 - 1 = 0, a pure turn about that centre.
    translation = t.Add(rotation * centre).Subtract(centre);
    q.ToAxisAngle(axis, angle);
}

cRay::cRay(const cVector& p, const cVector& d) : point(p), direction(d) { direction.Normalize(); }

// ---- cEulerOrder ---------------------------------------------------------------------------------

void cEulerOrder::InitTaitBryan(int number)
{
    // Each row holds the three axes and a sign, +1 for cyclic orders such as 0,1,2 and -1 for the
    // others. An index outside 0 to 5 changes only the repeated flag.
    static const int kTable[6][4] = {{0, 1, 2, 1}, {0, 2, 1, -1}, {1, 2, 0, 1},
                                     {1, 0, 2, -1}, {2, 0, 1, 1}, {2, 1, 0, -1}};
    repeated = 0;
    if (number < 0 || number > 5)
        return;
    i = kTable[number][0];
    j = kTable[number][1];
    k = kTable[number][2];
    sign = kTable[number][3];
}

void cEulerOrder::InitProperEuler(int number)
{
    static const int kTable[6][4] = {{0, 2, 0, 1}, {0, 1, 0, -1}, {1, 0, 1, 1},
                                     {1, 2, 1, -1}, {2, 0, 2, -1}, {2, 1, 2, 1}};
    repeated = 1;
    if (number < 0 || number > 5)
        return;
    i = kTable[number][0];
    j = kTable[number][1];
    k = kTable[number][2];
    sign = kTable[number][3];
}

// The angle fields follow the order of turning, not the axis names: angles.x belongs to axis i and
// acts first.
cMatrix cEulerOrder::ToMatrix(const cVector& angles) const
{
    return AxisRotation(k, angles.z) * AxisRotation(j, angles.y) * AxisRotation(i, angles.x);
}

cVector cEulerOrder::FromMatrix(const cMatrix& m) const
{
    auto e = [](int n) { return cVector(n == 0, n == 1, n == 2); };
    // Maps the order's axes onto x, y, z so one formula fits all. With a repeated axis, the unused
    // one is 3 - i - j, as the indices sum to 3; for i 0 and j 2 it is 1.
    const cMatrix P = repeated ? cMatrix::FromColumns(e(3 - i - j), e(j), e(i)) : cMatrix::FromColumns(e(i), e(j), e(k));
    const cMatrix M = P.Transposed() * m * P;
    auto at = [&M](int r, int c) { return M.m[r * 3 + c]; };
    double a, b, g;
    if (!repeated) {
        // Near a middle angle of 90 degrees the outer two turn about the same line and only their
        // combination is known, so g is set to 0 and a takes it all.
        if (at(2, 0) > 0.99999999999) {
            b = -kPi / 2;
            g = 0;
            a = std::atan2(-at(0, 1), -at(0, 2));
        } else if (at(2, 0) < -0.99999999999) {
            b = kPi / 2;
            g = 0;
            a = std::atan2(at(0, 1), at(0, 2));
        } else {
            b = -std::asin(at(2, 0));
            const double cb = std::cos(b);
            a = std::atan2(at(2, 1) / cb, at(2, 2) / cb);
            g = std::atan2(at(1, 0) / cb, at(0, 0) / cb);
        }
    } else {
        // The same loss occurs here at a middle angle of 0 or 180 degrees, where the first and
        // last axes coincide.
        if (at(2, 2) > 0.99999999999) {
            b = 0;
            g = 0;
            a = std::atan2(-at(0, 1), at(0, 0));
        } else if (at(2, 2) < -0.99999999999) {
            b = kPi;
            g = 0;
            a = std::atan2(at(0, 1), -at(0, 0));
        } else {
            b = std::acos(at(2, 2));
            const double sb = std::sin(b);
            a = std::atan2(at(2, 1) / sb, -at(2, 0) / sb);
            g = std::atan2(at(1, 2) / sb, at(0, 2) / sb);
        }
    }
    // An odd axis order makes P a mirror, which reverses every turn, so the angles are negated to
    // match ToMatrix.
    return {sign * a, sign * b, sign * g};
}

// ---- plane routines ------------------------------------------------------------------------------

int LineFromPoints2d(double x1, double y1, double x2, double y2, double* line)
{
    const bool sameX = std::fabs(x1 - x2) < 1e-8;
    const bool sameY = std::fabs(y1 - y2) < 1e-8;
    if (sameX && sameY)
        return 1;
    // Axis-parallel lines get a fixed positive normal, so here the sign of a distance doesn't
    // depend on the order of the points, unlike in the general case.
    if (sameX) {
        line[0] = 1;
        line[1] = 0;
        line[2] = -x1;
    } else if (sameY) {
        line[0] = 0;
        line[1] = 1;
        line[2] = -y1;
    } else {
        // Dividing by the length makes the normal unit, so inserting a point gives its signed
        // distance. Points (0,0) and (3,4) give 0.8, -0.6, 0.
        const double a = y2 - y1, b = x1 - x2, c = y1 * x2 - x1 * y2;
        const double len = std::sqrt(a * a + b * b);
        line[0] = a / len;
        line[1] = b / len;
        line[2] = c / len;
    }
    return 0;
}

int ArcCenter3Points(const double* p1, const double* p2, const double* p3, double* out)
{
    auto same = [](const double* a, const double* b) {
        return std::fabs(a[0] - b[0]) < 1e-8 && std::fabs(a[1] - b[1]) < 1e-8;
    };
    if (same(p1, p2) || same(p2, p3) || same(p1, p3))
        return 1;
    double line[3];
    if (LineFromPoints2d(p1[0], p1[1], p2[0], p2[1], line) != 0)
        return 1;
    // Uses that distance to reject a third point on the line, for which no circle exists and u
    // below would vanish. The output stays untouched on failure.
    if (std::fabs(line[0] * p3[0] + line[1] * p3[1] + line[2]) < 1e-8)
        return 1;
    const double x1 = p1[0], y1 = p1[1], x2 = p2[0], y2 = p2[1], x3 = p3[0], y3 = p3[1];
    // Equal distances to p1 and p2, and to p3 and p2, give two linear equations, solved by
    // Cramer's rule. For (0,0), (2,0), (0,2), u is -16 and the centre (1,1), with radius 1.414.
    const double g = 2 * (x1 - x2), h = 2 * (y1 - y2), f = 2 * (x3 - x2), c = 2 * (y3 - y2);
    const double t = x1 * x1 + y1 * y1 - x2 * x2 - y2 * y2;
    const double o = x3 * x3 + y3 * y3 - x2 * x2 - y2 * y2;
    const double u = g * c - h * f;
    out[0] = (t * c - h * o) / u;
    out[1] = (g * o - t * f) / u;
    out[2] = std::hypot(x1 - out[0], y1 - out[1]);
    return 0;
}

CString MakeRandomDigitName(const char* text)
{
    // Seeded once; it is not the shared rand(), so names drawn in the same second still differ.
    static std::mt19937 generator(static_cast<std::mt19937::result_type>(
        std::random_device{}() ^ static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())));
    std::uniform_int_distribution<int> digit(0, 9);
    // Keeps the first character of the text, or '0' for null or empty, and adds seven digits, so
    // "Part" gives P and seven digits. Nothing checks for a name already in use.
    CString name((text && *text) ? text[0] : '0');
    for (int n = 0; n < 7; ++n)
        name += static_cast<char>('0' + digit(generator));
    return name;
}
