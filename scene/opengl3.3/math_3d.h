// Single-precision value types of the OpenGL 3.3 renderer. Matrix4f is row-major (entry r * 4 + c),
// maps column vectors (p' = M p) and keeps the translation in the fourth column, as the scene's double
// matrices do; shaders get it with the transpose flag of the upload. Angles are degrees.
#pragma once

#include <cstdint>
#include <cstring>

// An integer that orders as the float does, -0 and +0 alike; a NaN gets a place of its own, so sorts
// keyed by it keep a strict order whatever a file holds.
inline std::uint32_t FloatOrderKey(float f)
{
    if (f == 0)
        f = 0;
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

struct Vector3f {
    float x = 0, y = 0, z = 0;

    Vector3f() = default;
    Vector3f(double x_, double y_, double z_)
        : x(static_cast<float>(x_)), y(static_cast<float>(y_)), z(static_cast<float>(z_)) {}
    static Vector3f FromDoubles(const double* v) { return Vector3f(v[0], v[1], v[2]); }

    void Zero() { x = y = z = 0; }
    void Copy(const Vector3f& o) { *this = o; }
    bool IsEqual(const Vector3f& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator==(const Vector3f& o) const { return IsEqual(o); }
    bool operator!=(const Vector3f& o) const { return !IsEqual(o); }
    // Lexicographic on x, y, z.
    bool operator<(const Vector3f& o) const
    {
        if (x != o.x)
            return x < o.x;
        if (y != o.y)
            return y < o.y;
        return z < o.z;
    }
    // 1 gives y, 2 gives z, any other number x.
    float& Component(int axis) { return axis == 1 ? y : axis == 2 ? z : x; }
    Vector3f Scaled(float f) const { return Vector3f(x * f, y * f, z * f); }
    Vector3f& operator*=(float f)
    {
        x *= f, y *= f, z *= f;
        return *this;
    }
    float Dot(const Vector3f& o) const { return x * o.x + y * o.y + z * o.z; }
    Vector3f operator+(const Vector3f& o) const { return Vector3f(x + o.x, y + o.y, z + o.z); }
    Vector3f& operator+=(const Vector3f& o)
    {
        x += o.x, y += o.y, z += o.z;
        return *this;
    }
    Vector3f operator-(const Vector3f& o) const { return Vector3f(x - o.x, y - o.y, z - o.z); }
    Vector3f Cross(const Vector3f& o) const
    {
        return Vector3f(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
    }
    float Length() const;
    // A zero vector stays zero.
    Vector3f& Normalize();
};
static_assert(sizeof(Vector3f) == 12, "vertex buffers store Vector3f as three float32");

struct Vector4f {
    float x = 0, y = 0, z = 0, w = 0;

    Vector4f() = default;
    Vector4f(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    Vector4f(const Vector3f& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    void Copy(const Vector4f& o) { *this = o; }
};

struct PersProjInfo {
    float FOV = 0, Width = 0, Height = 0, zNear = 0, zFar = 0;

    PersProjInfo() = default;
    PersProjInfo(float fov, float width, float height, float zn, float zf) { SetValues(fov, width, height, zn, zf); }
    void SetValues(float fov, float width, float height, float zn, float zf)
    {
        FOV = fov, Width = width, Height = height, zNear = zn, zFar = zf;
    }
};

struct Matrix4f {
    float m[4][4] = {};

    Matrix4f() = default;
    // Element by element, same order (no transpose).
    static Matrix4f FromDoubles(const double* m16);

    void Copy(const Matrix4f& o) { *this = o; }
    const float* Data() const { return &m[0][0]; }
    void InitIdentity();
    Matrix4f operator*(const Matrix4f& o) const;
    Vector4f operator*(const Vector4f& v) const;
    void InitScaleTransform(float sx, float sy, float sz);
    void InitTranslationTransform(float x, float y, float z);
    // Rz x Ry x Rx; the Y rotation turns a positive angle the other way round to X and Z.
    void InitEulerRotation(float ax, float ay, float az);
    void InitCameraAxes(const Vector3f& target, const Vector3f& up);
    void InitPerspective(const PersProjInfo& p);
    void InitOrthographic(float a1, float a2, float a3, float a4, float a5, float a6);
    float Determinant() const;
    // No test for a singular matrix: its inverse holds infinities or NaN.
    Matrix4f Inverted() const;
};

struct Matrix3d {
    double m[9] = {};

    Matrix3d() = default;
    Matrix3d(double a0, double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8)
        : m{a0, a1, a2, a3, a4, a5, a6, a7, a8} {}
    void InitIdentity();
    double* Row(int r) { return m + 3 * r; }
    double Determinant() const;
    // In place; a zero determinant makes every element NaN.
    void Invert();
};

// Links of one outline edge to its neighbours in the outline walk of a face group.
struct OutlineLink {
    struct Link {
        int edge = -1;
        int vertex = -1;
    };
    Link first, second;
    unsigned char pending = 0;

    void Add(int edge, int vertex)
    {
        Link& l = first.edge == -1 ? first : second;
        l.edge = edge;
        l.vertex = vertex;
        pending = 1;
    }
    int NextEdge(int vertex) const { return vertex == first.vertex ? first.edge : second.edge; }
    int NextVertex(int vertex) const { return vertex == first.vertex ? second.vertex : first.vertex; }
};
