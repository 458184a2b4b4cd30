/*
 * Builds and combines the renderer's matrices in float arithmetic, with a double 3x3 matrix beside
 * them. Each Init method overwrites its whole matrix, so no earlier content survives. Products
 * read right to left: in A * B the transform B acts first. Determinant and Inverted of the 4x4
 * matrix both rest on Minor, while the 3x3 matrix has its own written-out formulas.
 */
#include "math_3d.h"

#include <cmath>
#include <limits>

namespace {
constexpr double kPi = 3.141592653589793;
float ToRadians(float degrees) { return static_cast<float>(degrees * kPi / 180.0); }
} // namespace

float Vector3f::Length() const { return std::sqrt(x * x + y * y + z * z); }

Vector3f& Vector3f::Normalize()
{
    const float len = Length();
    // The test is false for NaN as well as for zero, so such a vector is returned unchanged.
    if (len > 0) {
        x /= len;
        y /= len;
        z /= len;
    }
    return *this;
}

Matrix4f Matrix4f::FromDoubles(const double* m16)
{
    Matrix4f r;
    for (int i = 0; i < 16; ++i)
        r.m[i / 4][i % 4] = static_cast<float>(m16[i]);
    return r;
}

void Matrix4f::InitIdentity()
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = r == c ? 1.0f : 0.0f;
}

Matrix4f Matrix4f::operator*(const Matrix4f& o) const
{
    Matrix4f r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j] + m[i][3] * o.m[3][j];
    return r;
}

Vector4f Matrix4f::operator*(const Vector4f& v) const
{
    Vector4f r;
    float* out[4] = {&r.x, &r.y, &r.z, &r.w};
    for (int i = 0; i < 4; ++i)
        *out[i] = m[i][0] * v.x + m[i][1] * v.y + m[i][2] * v.z + m[i][3] * v.w;
    return r;
}

void Matrix4f::InitScaleTransform(float sx, float sy, float sz)
{
    *this = Matrix4f();
    m[0][0] = sx;
    m[1][1] = sy;
    m[2][2] = sz;
    m[3][3] = 1;
}

void Matrix4f::InitTranslationTransform(float x, float y, float z)
{
    InitIdentity();
    m[0][3] = x;
    m[1][3] = y;
    m[2][3] = z;
}

void Matrix4f::InitEulerRotation(float ax, float ay, float az)
{
    const float x = ToRadians(ax), y = ToRadians(ay), z = ToRadians(az);
    const float cx = std::cos(x), sx = std::sin(x), cy = std::cos(y), sy = std::sin(y), cz = std::cos(z),
                sz = std::sin(z);
    Matrix4f rx, ry, rz;
    rx.InitIdentity();
    rx.m[1][1] = cx, rx.m[1][2] = -sx, rx.m[2][1] = sx, rx.m[2][2] = cx;
    ry.InitIdentity();
    // The minus sits above the diagonal as in rx and rz, which for Y reverses the turn: ay = 90
    // takes (1, 0, 0) to (0, 0, 1).
    ry.m[0][0] = cy, ry.m[0][2] = -sy, ry.m[2][0] = sy, ry.m[2][2] = cy;
    rz.InitIdentity();
    rz.m[0][0] = cz, rz.m[0][1] = -sz, rz.m[1][0] = sz, rz.m[1][1] = cz;
    *this = (rz * ry) * rx;
}

// The rows are the axes u, v and n, so a product gives a point's coordinates along them. u keeps
// the length of its cross product: unit rows need an up perpendicular to target, and parallel
// vectors leave u and v zero. Target (0, 0, 1) with up (0, 1, 0) yields the identity.
void Matrix4f::InitCameraAxes(const Vector3f& target, const Vector3f& up)
{
    Vector3f n = target;
    n.Normalize();
    Vector3f u = up;
    u.Normalize();
    u = u.Cross(n);
    const Vector3f v = n.Cross(u);
    *this = Matrix4f();
    m[0][0] = u.x, m[0][1] = u.y, m[0][2] = u.z;
    m[1][0] = v.x, m[1][1] = v.y, m[1][2] = v.z;
    m[2][0] = n.x, m[2][1] = n.y, m[2][2] = n.z;
    m[3][3] = 1;
}

void Matrix4f::InitPerspective(const PersProjInfo& p)
{
    const float t = std::tan(ToRadians(p.FOV / 2));
    const float aspect = p.Width / p.Height;
    *this = Matrix4f();
    m[0][0] = 1 / (t * aspect);
    m[1][1] = 1 / t;
    // Since w becomes z, these two entries map depth zNear to -1 and zFar to 1. With 1 and 3 they
    // are 2 and -3: z = 1 gives -1 / 1, z = 3 gives 3 / 3. Equal planes would divide by zero.
    m[2][2] = (-p.zNear - p.zFar) / (p.zNear - p.zFar);
    m[2][3] = 2 * p.zFar * p.zNear / (p.zNear - p.zFar);
    m[3][2] = 1;
    m[3][3] = 0;
}

void Matrix4f::InitOrthographic(float a1, float a2, float a3, float a4, float a5, float a6)
{
    *this = Matrix4f();
    // The argument order differs between the pairs: a1, a4 and a6 map to 1, while a2, a3 and a5
    // map to -1. With a1 = 4 and a2 = 0, x = 4 gives 0.5 * 4 - 1 = 1.
    m[0][0] = 2 / (a1 - a2);
    m[0][3] = -(a1 + a2) / (a1 - a2);
    m[1][1] = 2 / (a4 - a3);
    m[1][3] = -(a4 + a3) / (a4 - a3);
    m[2][2] = 2 / (a6 - a5);
    m[2][3] = -(a6 + a5) / (a6 - a5);
    m[3][3] = 1;
}

namespace {

// Minor of the 3x3 left after removing row r and column c.
float Minor(const float (&m)[4][4], int r, int c)
{
    float s[9];
    int k = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (i != r && j != c)
                s[k++] = m[i][j];
    return s[0] * (s[4] * s[8] - s[5] * s[7]) - s[1] * (s[3] * s[8] - s[5] * s[6]) + s[2] * (s[3] * s[7] - s[4] * s[6]);
}

} // namespace

float Matrix4f::Determinant() const
{
    float d = 0;
    for (int c = 0; c < 4; ++c)
        d += ((c % 2) ? -1.0f : 1.0f) * m[0][c] * Minor(m, 0, c);
    return d;
}

Matrix4f Matrix4f::Inverted() const
{
    const float inv = 1.0f / Determinant();
    Matrix4f r;
    // Minor takes (j, i), not (i, j), because the inverse is the transposed cofactor matrix over
    // the determinant.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = (((i + j) % 2) ? -1.0f : 1.0f) * Minor(m, j, i) * inv;
    return r;
}

void Matrix3d::InitIdentity()
{
    for (int i = 0; i < 9; ++i)
        m[i] = (i % 4 == 0) ? 1.0 : 0.0;
}

double Matrix3d::Determinant() const
{
    return m[0] * m[4] * m[8] - m[0] * m[5] * m[7] + m[1] * m[5] * m[6] - m[1] * m[3] * m[8] + m[2] * m[3] * m[7] -
           m[2] * m[4] * m[6];
}

void Matrix3d::Invert()
{
    const double d = Determinant();
    if (d == 0) {
        for (double& e : m)
            e = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    const double x = 1 / d;
    const double* o = m;
    // All nine results are formed before one is stored, because o points at the elements being
    // replaced.
    const double r[9] = {x * (o[4] * o[8] - o[5] * o[7]),  -x * (o[1] * o[8] - o[2] * o[7]),
                         x * (o[1] * o[5] - o[2] * o[4]),  -x * (o[3] * o[8] - o[5] * o[6]),
                         x * (o[0] * o[8] - o[2] * o[6]),  -x * (o[0] * o[5] - o[2] * o[3]),
                         x * (o[3] * o[7] - o[4] * o[6]),  -x * (o[0] * o[7] - o[1] * o[6]),
                         x * (o[0] * o[4] - o[1] * o[3])};
    for (int i = 0; i < 9; ++i)
        m[i] = r[i];
}
