// Rotation and rigid-frame value types (radians): cVector, cMatrix (3x3, row-major, p' = M p),
// cQuaternion (w, x, y, z), cTransform (rotation then translation), cRay, cEulerOrder, and two plane
// routines. Invalid arguments throw cRotationError, a std::runtime_error carrying the message text.
#pragma once

#include <iosfwd>
#include <stdexcept>

#include "fw/String.h"

class cRotationError : public std::runtime_error {
public:
    explicit cRotationError(const char* text) : std::runtime_error(text) {}
};

class cVector {
public:
    double x = 0, y = 0, z = 0;

    cVector() = default;
    cVector(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    void Zero() { x = y = z = 0; }
    cVector Assign(double x_, double y_, double z_);
    cVector Add(const cVector& b) const { return {x + b.x, y + b.y, z + b.z}; }
    cVector Subtract(const cVector& b) const { return {x - b.x, y - b.y, z - b.z}; }
    cVector Negated() const { return {-x, -y, -z}; }
    cVector Scaled(double f) const { return {x * f, y * f, z * f}; }
    void Scale(double f);
    double Dot(const cVector& b) const { return x * b.x + y * b.y + z * b.z; }
    cVector Cross(const cVector& b) const;
    double Length() const;
    // False (vector unchanged) for a length of exactly 0.
    bool Normalize();
};

class cMatrix {
public:
    double m[9];

    cMatrix(); // identity
    // Rotation about 'x', 'y' or 'z'; any other letter throws.
    cMatrix(char axis, double angle);

    static cMatrix FromColumns(const cVector& c0, const cVector& c1, const cVector& c2);
    cVector Column(int n) const { return {m[n], m[3 + n], m[6 + n]}; }
    cMatrix operator*(const cMatrix& b) const;
    cVector operator*(const cVector& v) const;
    cMatrix Transposed() const;
};

class cQuaternion {
public:
    double w = 1, x = 0, y = 0, z = 0;

    cQuaternion() = default;
    cQuaternion(double w_, double x_, double y_, double z_) : w(w_), x(x_), y(y_), z(z_) {}

    cQuaternion Assign(const cQuaternion& q);
    cQuaternion operator*(const cQuaternion& b) const;
    cQuaternion operator+(const cQuaternion& b) const { return {w + b.w, x + b.x, y + b.y, z + b.z}; }
    cQuaternion operator-(const cQuaternion& b) const { return {w - b.w, x - b.x, y - b.y, z - b.z}; }
    cQuaternion Conjugate() const { return {w, -x, -y, -z}; }
    double Length() const;
    // Divides by the length in place and returns it; a length of exactly 0 leaves it unchanged.
    double Normalize();
    cVector RotateVector(const cVector& v) const;
    cMatrix ToMatrix() const;
    // Quaternion of the transposed matrix (the inverse rotation).
    static cQuaternion FromMatrix(const cMatrix& m);
    // Quaternion whose ToMatrix is m.
    static cQuaternion FromMatrixColumns(const cMatrix& m);
    void SetAxisAngle(double angle, const cVector& axis);
    static cQuaternion FromAxisAngle(double angle, const cVector& axis);
    void ToAxisAngle(cVector& axis, double& angle) const;
    static cQuaternion FromZX(const cVector& z, const cVector& x);
    static cQuaternion FromVectorsAboutAxis(const cVector& from, const cVector& to, const cVector& axis);
    // Rounds the rotation angle to a multiple of step; returns new angle minus old angle.
    double SnapAngle(double step, const cVector& preferredDirection);
    bool IsIdentity() const;
    void Read(std::istream& in);
    void Write(std::ostream& out) const;
};

class cTransform {
public:
    cQuaternion q;
    cVector t;

    cTransform() = default;
    cTransform(const cQuaternion& rotation, const cVector& translation);
    explicit cTransform(std::istream& in);
    // Translation (m[3], m[7], m[11]); rotation from the upper 3x3 (transposed when the flag is set).
    cTransform(const double* m16, bool transposed);
    explicit cTransform(const double* m16) : cTransform(m16, true) {}

    void Write(std::ostream& out) const;
    cVector TransformPoint(const cVector& p, bool isDirection = false) const;
    cVector InverseTransformPoint(const cVector& p, bool isDirection = false) const;
    class cRay TransformRay(const class cRay& r) const;
    class cRay InverseTransformRay(const class cRay& r) const;
    cTransform operator*(const cTransform& b) const;
    cTransform Relative(const cTransform& b) const;
    cTransform Inverse() const;
    cQuaternion Rotate(const cQuaternion& q2) const { return q * q2; }
    cQuaternion InverseRotate(const cQuaternion& q2) const { return q.Conjugate() * q2; }
    void SetDirection(const cVector& d);
    void Decompose(const cVector& centre, cMatrix& rotation, cVector& translation, cVector& axis,
                   double& angle) const;
};

class cRay {
public:
    cVector point;
    cVector direction;

    cRay() = default;
    cRay(const cVector& p, const cVector& d);
};

class cEulerOrder {
public:
    unsigned char repeated = 0;
    int sign = 1;
    int i = 0, j = 1, k = 2;

    void InitTaitBryan(int number);
    void InitProperEuler(int number);
    // M = R_k(angles.z) x R_j(angles.y) x R_i(angles.x)
    cMatrix ToMatrix(const cVector& angles) const;
    cVector FromMatrix(const cMatrix& m) const;
};

// Throws "not a rotation matrix" unless every row has unit length and the rows are right-handed
// (both within 1e-6).
void CheckRotationMatrix(const cMatrix& m);
// Line A x + B y + C = 0 through two points with (A, B) a unit normal; 1 when the points coincide.
int LineFromPoints2d(double x1, double y1, double x2, double y2, double* line);
// Centre x, centre y and radius of the circle through three points (x, y used); 1 when there is none.
int ArcCenter3Points(const double* p1, const double* p2, const double* p3, double* out);
// The first character of text (or '0') followed by seven random decimal digits.
CString MakeRandomDigitName(const char* text);
