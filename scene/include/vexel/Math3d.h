// Vector and 4x4 matrix routines of the scene library.
//
// Matrices are 16 doubles, row-major (entry r * 4 + c), applied to column vectors; the translation is
// in entries 3, 7, 11. MultiplyMatrix4d(a, b, out) is out = a x b, so the rightmost factor acts first.
// Angles are degrees. Double routines snap computed sines, cosines and result components whose
// magnitude is below 1e-13 to exactly 0; the float twins use 1e-5.
#pragma once

// ---- scalars -------------------------------------------------------------------------------------
double DegToRad(double angle);
double RadToDeg(double radians);
double CosDeg(double angle);
double SinDeg(double angle);
double TanDeg(double angle);
double Power(double x, int n);
double Square(double x);
int RoundDouble(double x);
int RoundFloat(float x);
double RoundFraction(double x, int n);
double SignedSpan(double a, double b);
bool IsEven(double x);

float DegToRadF(float angle);
float RadToDegF(float radians);
float CosDegF(float angle);
float SinDegF(float angle);
float TanDegF(float angle);
float PowerF(float x, int n);
float SquareF(float x);
float RoundFractionF(float x, int n);
float SignedSpanF(float a, float b);
bool IsEvenF(float x);

// ---- vectors (three doubles; point records four) -------------------------------------------------
void SetVec3d(double x, double y, double z, double* out);
void GetVec3d(const double* v, double* x, double* y, double* z);
void SetVec4d(double x, double y, double z, double w, double* out);
void GetVec4d(const double* v, double* x, double* y, double* z, double* w);
void ZeroVec4d(double* v);
void CopyVec3d(const double* from, double* to);
void CopyVec4d(const double* from, double* to);
void CopyVec4dTo(const double* from, double* to);
void SubtractVec3d(const double* a, const double* b, double* out);
void AddVec3d(const double* a, const double* b, double* out);
void SumVec3d3(const double* a, const double* b, const double* c, double* out);
void ScaleVec3d(const double* v, double factor, double* out);
double SumOfDifferences3d(const double* a, const double* b);
double DotVec3d(const double* a, const double* b);
// out must differ from a and b.
void CrossVec3d(const double* a, const double* b, double* out);
double LengthVec3d(const double* v);
double LengthSquaredVec3d(const double* v);
void NormalizeVec3d(double* v);
void PlaneNormal3Points(const double* a, const double* b, const double* c, double* out, int flag);
bool AngleBetweenVec3d(const double* a, const double* b, double& angle);
bool IsSamePoint3d(const double* a, const double* b);

void CopyVec4f(const float* from, float* to);
void SetVec3f(float x, float y, float z, float* out);
void ScaleVec3f(const float* v, float factor, float* out);
float DotVec3fRounded(const float* a, const float* b);
bool IsSamePoint3f(const float* a, const float* b);
void GetVec3f(const float* v, float* x, float* y, float* z);
void SetVec4f(float x, float y, float z, float w, float* out);
void GetVec4f(const float* v, float* x, float* y, float* z, float* w);
void ZeroVec4f(float* v);
void CopyVec3f(const float* from, float* to);
void SubtractVec3f(const float* a, const float* b, float* out);
void AddVec3f(const float* a, const float* b, float* out);
void SumVec3f3(const float* a, const float* b, const float* c, float* out);
float SumOfDifferences3f(const float* a, const float* b);
void CrossVec3f(const float* a, const float* b, float* out);
float LengthVec3f(const float* v);
void NormalizeVec3f(float* v);
void PlaneNormal3PointsF(const float* a, const float* b, const float* c, float* out, int flag);
bool AngleBetweenVec3f(const float* a, const float* b, float& angle);

// ---- matrices ------------------------------------------------------------------------------------
void ZeroMatrix4d(double* m);
void IdentityMatrix4d(double* m);
void CopyMatrix4d(const double* from, double* to);
void TransposeMatrix4d(double* m);
void MultiplyMatrix4d(const double* a, const double* b, double* out);
void TranslationMatrix4d(double x, double y, double z, double* out);
void ScaleMatrix4d(double sx, double sy, double sz, double* out);
void AxisRotationMatrix4d(int axis, double angle, double* out);
void AxisRotationMatrix4dF(int axis, float angle, double* out);
// The axis is normalised in place.
void AxisAngleMatrix4d(double* axis, double angle, double* out);
void AxisPointRotationMatrix4d(const double* point, double* axis, double angle, double* out);
void RotationMatrixXYZ(double ax, double ay, double az, double* out);
void RotationMatrixXYZF(float ax, float ay, float az, double* out);
void InverseRotationMatrixXYZ(double ax, double ay, double az, double* out);

// E x T(o) x Rx(ax) x Ry(ay) x Rz(az) x S(s) x T(t); E the axis motion (centre and direction may be
// changed in place, see EngineMotionMatrix).
void ComposeObjectMatrix(double ox, double oy, double oz, double sx, double sy, double sz, double ax, double ay,
                         double az, double tx, double ty, double tz, double* centre, double* direction, double value,
                         int motionType, double* out);
void ComposeObjectMatrixR(double ox, double oy, double oz, double sx, double sy, double sz, const double* rotation,
                          double tx, double ty, double tz, double* centre, double* direction, double value,
                          int motionType, double* out);
// As ComposeObjectMatrixR with T(p) x R(axis, angle) x T(-p) appended on the right.
void ComposeObjectMatrixRAxis(double ox, double oy, double oz, double sx, double sy, double sz, const double* rotation,
                              double tx, double ty, double tz, double px, double py, double pz, double axisX,
                              double axisY, double axisZ, double angle, double* centre, double* direction,
                              double value, int motionType, double* out);
void ComposeObjectMatrixAxis(double ox, double oy, double oz, double sx, double sy, double sz, double ax, double ay,
                             double az, double tx, double ty, double tz, double px, double py, double pz,
                             double axisX, double axisY, double axisZ, double angle, double* centre,
                             double* direction, double value, int motionType, double* out);
// T(-t) x S(1/s) x Rz(-az) x Ry(-ay) x Rx(-ax) x T(-o); the motion arguments are ignored.
void ComposeInverseObjectMatrix(double ox, double oy, double oz, double sx, double sy, double sz, double ax,
                                double ay, double az, double tx, double ty, double tz, double* centre,
                                double* direction, double value, int motionType, double* out);
void ComposeInverseObjectMatrixR(double ox, double oy, double oz, double sx, double sy, double sz,
                                 const double* rotation, double tx, double ty, double tz, double* centre,
                                 double* direction, double value, int motionType, double* out);
void ComposeInverseObjectMatrixRAxis(double ox, double oy, double oz, double sx, double sy, double sz,
                                     const double* rotation, double tx, double ty, double tz, double px, double py,
                                     double pz, double axisX, double axisY, double axisZ, double angle,
                                     double* centre, double* direction, double value, int motionType, double* out);
void ComposeInverseObjectMatrixAxis(double ox, double oy, double oz, double sx, double sy, double sz, double ax,
                                    double ay, double az, double tx, double ty, double tz, double px, double py,
                                    double pz, double axisX, double axisY, double axisZ, double angle,
                                    double* centre, double* direction, double value, int motionType, double* out);

// Inverse of a rotation plus translation; scale or shear in m is treated as if m were orthonormal.
void InvertRigidMatrix4d(const double* m, double* out);
// Inverse of an affine matrix (any invertible upper 3x3, translation column; bottom row ignored).
// Returns false and leaves out unchanged when the upper 3x3 is singular.
bool InvertAffineMatrix4d(const double* m, double* out);

// Motion matrix of a machine axis: type 1 translates by direction x value (direction scaled in place),
// type 2 rotates by value degrees about the normalised direction through the coordinate origin
// (origin added to centre in place); value 0 or any other type gives the identity.
void EngineMotionMatrix(double ox, double oy, double oz, double* centre, double* direction, double value,
                        int motionType, double* out);
void InverseEngineMotionMatrix(double ox, double oy, double oz, double* centre, double* direction, double value,
                               int motionType, double* out);
void ResetEngineTransform(double* centre, double* direction, double& value, int& motionType);

// First three rows of m applied to (x, y, z, w).
void TransformPoint4d(const double* point, double* out, const double* m, int w);
void TransformPoint3f(const float* point, float* out, const double* m);
// v times the transposed upper 3x3 of m.
void InverseRotatePoint3d(const double* v, double* out, const double* m);
void InverseRotatePoint3f(const float* v, float* out, const double* m);

// Angles (degrees) of a rotation matrix R = Rx(ax) x Ry(ay) x Rz(az); wrap puts them in [0, 360).
void MatrixToAnglesXYZ(const double* m, double& ax, double& ay, double& az, int wrap);
void MatrixToAnglesXYZF(const double* m, float& ax, float& ay, float& az, int wrap);
// Clamps the rotation entries of m to [-1, 1] in place, then as MatrixToAnglesXYZ.
void ClampedMatrixToAnglesXYZ(double* m, double* angles, int wrap);

void TranslationMatrix4dF(float x, float y, float z, double* out);
void ScaleMatrix4dF(float sx, float sy, float sz, double* out);
void ComposeObjectMatrixF(float ox, float oy, float oz, float sx, float sy, float sz, float ax, float ay, float az,
                          float tx, float ty, float tz, double* out);
void ComposeInverseObjectMatrixF(float ox, float oy, float oz, float sx, float sy, float sz, float ax, float ay,
                                 float az, float tx, float ty, float tz, double* out);
void RoundMatrix4dToFloat(const double* from, double* to);
