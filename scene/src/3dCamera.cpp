/*
 * Keeps an eye point, a look-at point, an up vector and a rotation matrix, and turns them into
 * OpenGL projection and modelview matrices. In the camera's own frame X points right, Y forward
 * and Z up, so the eye lies at the look-at point plus the rotated vector (0, -focal length, 0).
 * Setters such as SetLookAtPos store one piece and leave dependent values to the Compute and
 * Calculate methods, so call order matters. ResetView and PositionCamera load the matrices and
 * keep copies that the frustum and unprojection methods read. The fitting methods measure a box in
 * the camera frame to choose distance and clip planes.
 */
#include "vexel/3dCamera.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "vexel/3dBoundingBox.h"
#include "vexel/DefinitionText.h"
#include "vexel/Math3d.h"

IMPLEMENT_DYNAMIC(C3dCamera, CObject)

namespace {

// atan2 sees its arguments as a ratio, so a leftover 1e-17 against 0 would count as a full 90
// degree turn; values this small become an exact 0.
inline double Snap(double v) { return std::fabs(v) < 1e-13 ? 0.0 : v; }

// Rz(-z) x (Rx(x) x Ry(0)) from float sines and cosines.
void EyeRotation(double x, double z, double* out)
{
    double rx[16], ry[16], rz[16];
    AxisRotationMatrix4dF(0, static_cast<float>(x), rx);
    // The Y factor is built for angle 0, so no roll enters the product; SetRotationAboutLookAt
    // therefore drops its second argument.
    AxisRotationMatrix4dF(1, 0.0f, ry);
    AxisRotationMatrix4dF(2, static_cast<float>(-z), rz);
    MultiplyMatrix4d(rx, ry, out);
    MultiplyMatrix4d(rz, out, out);
}

// c = a x b for matrices in OpenGL's column order.
void MultiplyColumnMajor(const double* a, const double* b, double* c)
{
    // The product is gathered in a local array, so c may be the same array as a or b.
    double r[16];
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += a[k * 4 + row] * b[col * 4 + k];
            r[col * 4 + row] = s;
        }
    std::copy(r, r + 16, c);
}

// General 4x4 inverse by elimination with partial pivoting; false for a singular matrix.
bool Invert4x4(const double* m, double* inv)
{
    // Each row holds the matrix on the left and the identity on the right; the row steps that turn
    // the left half into the identity turn the right half into the inverse.
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m[r * 4 + c];
            a[r][c + 4] = r == c ? 1 : 0;
        }
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c]))
                pivot = r;
        // The largest remaining entry of the column is exactly zero, so no row can supply a pivot.
        // inv is still untouched at this point, and a nearly singular matrix passes this test.
        if (a[pivot][c] == 0)
            return false;
        std::swap(a[c], a[pivot]);
        const double p = a[c][c];
        for (int k = 0; k < 8; ++k)
            a[c][k] /= p;
        for (int r = 0; r < 4; ++r)
            if (r != c) {
                const double f = a[r][c];
                for (int k = 0; k < 8; ++k)
                    a[r][k] -= f * a[c][k];
            }
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            inv[r * 4 + c] = a[r][c + 4];
    return true;
}

// Callers pass vectors of the camera's frame: (0, f, 0) leads from the eye to the look-at point
// and (0, 0, 1) is the camera's up.
void Rotate(const double* m, double x, double y, double z, double* out)
{
    const double p[3] = {x, y, z};
    TransformPoint4d(p, out, m, 1);
}

} // namespace

C3dCamera::C3dCamera()
{
    // The look-at point and the rotation have to be in place before SetFocalLength, which with
    // moveEye set computes the eye from both.
    IdentityMatrix4d(m_dRotation);
    SetLookAtPos(0, 0, 0);
    SetRotationAboutLookAt(-30, 0, -30);
    SetUpVector(0, 0, 1);
    SetFocalLength(15, 1);
    ComputeEyePos();
}

C3dCamera::~C3dCamera()
{
    // Zero stands for no list. A nonzero one needs its OpenGL context current when the camera is
    // destroyed.
    if (m_nDisplayList)
        glDeleteLists(m_nDisplayList, 1);
}

// Copies this camera into other, not the other way round. A null target or the camera itself is
// ignored.
void C3dCamera::Copy(C3dCamera* other)
{
    if (!other || other == this)
        return;
    // Each camera deletes its own display list, so the target gets its list number back after the
    // assignment; sharing one number would delete that list twice and lose the target's own.
    const unsigned int ownList = other->m_nDisplayList;
    *other = *this;
    other->m_nDisplayList = ownList;
}

void C3dCamera::GetEyePos(double* x, double* y, double* z) const { GetVec3d(m_dEye, x, y, z); }
void C3dCamera::GetLookAtPos(double* x, double* y, double* z) const { GetVec3d(m_dLookAt, x, y, z); }
void C3dCamera::GetUpVector(double* x, double* y, double* z) const { GetVec3d(m_dUp, x, y, z); }

// Pitch and yaw are derived first because the up vector is built from them. m_dRotation keeps its
// old value, so a later ComputeEyePos moves the eye back unless the rotation is set too, as
// Serialize does.
void C3dCamera::SetEyePos(double x, double y, double z)
{
    SetVec3d(x, y, z, m_dEye);
    CalculateYawPitchRoll();
    CalculateUpVector();
}

void C3dCamera::SetLookAtPos(double x, double y, double z) { SetVec3d(x, y, z, m_dLookAt); }
void C3dCamera::SetUpVector(double x, double y, double z) { SetVec3d(x, y, z, m_dUp); }

// With moveEye nonzero the look-at point stays and the eye moves along the view line; otherwise
// the eye stays and the look-at point moves.
void C3dCamera::SetFocalLength(double length, int moveEye)
{
    m_dFocalLength = length;
    if (moveEye)
        ComputeEyePos();
    else
        ComputeLookAtPos();
}

// Replaces the matrix alone; the eye follows at the next ComputeEyePos.
void C3dCamera::SetRotationAboutLookAt(double x, double, double z) { EyeRotation(x, z, m_dRotation); }

// Swings the look-at point round a fixed eye at the present focal length. The rotation is local to
// this call: m_dRotation, m_dPitch and m_dYaw are not updated, and y is stored as the roll without
// turning the up vector.
void C3dCamera::SetRotationAboutEye(double x, double y, double z)
{
    double r[16], d[3];
    EyeRotation(x, z, r);
    Rotate(r, 0, m_dFocalLength, 0, d);
    for (int i = 0; i < 3; ++i)
        m_dLookAt[i] = Snap(m_dEye[i] + d[i]);
    Rotate(r, 0, 0, 1, m_dUp);
    m_dRoll = y;
}

// Works the angles, in degrees, out of the eye, look-at and up vectors. It also overwrites
// m_dFocalLength, m_dPitch and m_dYaw, which is why the getters built on it are not const.
void C3dCamera::DerivePitchYaw(bool exactPoles, double& pitch, double& yaw)
{
    CalculateFocalLength();
    double dx = Snap(m_dEye[0] - m_dLookAt[0]);
    double dy = Snap(m_dEye[1] - m_dLookAt[1]);
    // The sign is turned so that looking down gives a negative pitch: an eye 7.5 above the look-at
    // point at distance 15 gives dz -7.5, s -0.5 and pitch -30.
    const double dz = Snap(-(m_dEye[2] - m_dLookAt[2]));
    double s = dz / m_dFocalLength;
    // Rounding can push the ratio just past 1, for which asin returns NaN.
    s = std::clamp(s, -1.0, 1.0);
    pitch = RadToDeg(std::asin(s));
    // An up vector that points downwards means the camera has tipped over a pole: a pitch of 30
    // from asin becomes 150.
    if (m_dUp[2] < 0)
        pitch = 180 - pitch;
    const bool up90 = exactPoles ? pitch == 90 : std::fabs(pitch - 90) < 1e-13;
    const bool down90 = exactPoles ? pitch == -90 : std::fabs(pitch + 90) < 1e-13;
    // At a pole the eye is straight above or below the look-at point, so dx and dy say nothing
    // about heading. The up vector supplies it: looking down it points along the heading, looking
    // up it points against it.
    if (up90) {
        dx = -m_dUp[0];
        dy = -m_dUp[1];
    } else if (down90) {
        dx = m_dUp[0];
        dy = m_dUp[1];
    } else if (pitch < 90) {
        // Below 90 degrees the heading runs from the eye to the look-at point, the reverse of the
        // difference taken above; past the pole that difference already has the right sign.
        dx = -dx;
        dy = -dy;
    }
    // The swapped arguments measure yaw from the +Y axis towards +X, so a heading of (1, 0) gives
    // 90.
    yaw = RadToDeg(std::atan2(dx, dy));
    m_dPitch = pitch;
    m_dYaw = yaw;
}

void C3dCamera::CalculateYawPitchRoll()
{
    double p, y;
    DerivePitchYaw(false, p, y);
}

void C3dCamera::GetRotationAboutLookAt(double* x, double* y, double* z)
{
    double p, yaw;
    DerivePitchYaw(false, p, yaw);
    *x = p;
    *y = m_dRoll;
    *z = yaw;
}

void C3dCamera::GetRotationAboutEye(double* x, double* y, double* z)
{
    double p, yaw;
    // Takes the pole branches at exactly 90 or -90, while GetRotationAboutLookAt also accepts
    // angles within 1e-13 of them.
    DerivePitchYaw(true, p, yaw);
    *x = p;
    *y = m_dRoll;
    *z = yaw;
}

// Places the eye from the look-at point, m_dRotation and the focal length. The up vector is merely
// cleared of rounding noise, not recomputed.
void C3dCamera::ComputeEyePos()
{
    double d[3];
    Rotate(m_dRotation, 0, -m_dFocalLength, 0, d);
    for (int i = 0; i < 3; ++i) {
        m_dEye[i] = Snap(m_dLookAt[i] + d[i]);
        m_dUp[i] = Snap(m_dUp[i]);
    }
}

void C3dCamera::ComputeLookAtPos()
{
    double d[3];
    Rotate(m_dRotation, 0, m_dFocalLength, 0, d);
    for (int i = 0; i < 3; ++i) {
        m_dLookAt[i] = Snap(m_dEye[i] + d[i]);
        m_dUp[i] = Snap(m_dUp[i]);
    }
}

void C3dCamera::CalculateFocalLength()
{
    double d[3];
    SubtractVec3d(m_dEye, m_dLookAt, d);
    m_dFocalLength = LengthVec3d(d);
    // Eye and look-at point coincide; 1 keeps the division in DerivePitchYaw defined, which then
    // yields pitch 0 for an upright camera.
    if (m_dFocalLength == 0)
        m_dFocalLength = 1;
}

// Reads m_dPitch and m_dYaw, so these must have been derived for the current eye first. Roll is
// left out.
void C3dCamera::CalculateUpVector()
{
    double rx[16], ry[16], rz[16], r[16];
    AxisRotationMatrix4d(0, m_dPitch, rx);
    AxisRotationMatrix4d(1, 0, ry);
    AxisRotationMatrix4d(2, -m_dYaw, rz);
    MultiplyMatrix4d(rx, ry, r);
    MultiplyMatrix4d(rz, r, r);
    Rotate(r, 0, 0, 1, m_dUp);
}

void C3dCamera::SetRotationMatrixAboutLookAt(const double* m) { CopyMatrix4d(m, m_dRotation); }
void C3dCamera::GetRotationMatrixAboutLookAt(double* m) const { CopyMatrix4d(m_dRotation, m); }

void C3dCamera::SetRotationMatrixAboutEye(double* m)
{
    // The matrix about the eye is the transpose of the one kept here. It is transposed in the
    // caller's array, which stays changed after the call.
    TransposeMatrix4d(m);
    CopyMatrix4d(m, m_dRotation);
}

void C3dCamera::GetRotationMatrixAboutEye(double* m) const
{
    CopyMatrix4d(m_dRotation, m);
    TransposeMatrix4d(m);
}

// Built from the stored angles rather than from m_dRotation, so it is as fresh as the last call
// that derived pitch and yaw.
void C3dCamera::GetRotationMatrix(double* m) const
{
    double c[4] = {}, d[4] = {};
    ComposeObjectMatrix(0, 0, 0, 1, 1, 1, -m_dPitch, m_dRoll, m_dYaw, 0, 0, 0, c, d, 0, 0, m);
}

void C3dCamera::GetInvRotationMatrix(double* m) const
{
    double c[4] = {}, d[4] = {};
    ComposeInverseObjectMatrix(0, 0, 0, 1, 1, 1, -m_dPitch, m_dRoll, m_dYaw, 0, 0, 0, c, d, 0, 0, m);
}

// ---- projection ----------------------------------------------------------------------------------

void C3dCamera::LoadProjection()
{
    // The identity remains for a degenerate volume, such as equal clip planes or a zero field of
    // view, in place of a division by zero.
    double p[16];
    IdentityMatrix4d(p); // symmetric: the same in either order
    if (m_bPerspective) {
        const double radians = DegToRad(m_dFieldOfViewY / 2);
        const double deltaZ = m_dFar - m_dNear;
        const double sine = std::sin(radians);
        if (deltaZ != 0 && sine != 0 && m_dAspect != 0) {
            const double cotangent = std::cos(radians) / sine;
            p[0] = cotangent / m_dAspect;
            p[5] = cotangent;
            // These terms send the near plane to -1 and the far plane to 1 after division by w.
            // With near 1 and far 3, p[10] is -2 and p[14] is -3: z = -1 gives -1 / 1, z = -3
            // gives 3 / 3.
            p[10] = -(m_dFar + m_dNear) / deltaZ;
            p[11] = -1;
            p[14] = -2 * m_dNear * m_dFar / deltaZ;
            p[15] = 0;
        }
    } else if (m_dRight != m_dLeft && m_dTop != m_dBottom && m_dFar != m_dNear) {
        p[0] = 2 / (m_dRight - m_dLeft);
        p[5] = 2 / (m_dTop - m_dBottom);
        p[10] = -2 / (m_dFar - m_dNear);
        p[12] = -(m_dRight + m_dLeft) / (m_dRight - m_dLeft);
        p[13] = -(m_dTop + m_dBottom) / (m_dTop - m_dBottom);
        p[14] = -(m_dFar + m_dNear) / (m_dFar - m_dNear);
    }
    CopyMatrix4d(p, m_dProjection);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(m_dProjection);
    // ResetView's glLoadIdentity and PositionCamera's glMultMatrixd act on the current matrix, so
    // the modelview matrix has to be the one selected on return.
    glMatrixMode(GL_MODELVIEW);
}

void C3dCamera::ResetView(int width, int height)
{
    // A call with 0, 0 keeps the last known size, which is how the fitting methods rebuild the
    // projection.
    if (width != 0 || height != 0) {
        m_nWidth = width;
        m_nHeight = height;
    }
    const double w = m_nWidth, h = m_nHeight;
    m_dAspect = h != 0 ? w / h : w;
    if (m_dAspect <= 0)
        m_dAspect = 1; // no size yet: a fit must still give finite planes
    // Half the height seen in perspective at the look-at distance, so the orthographic box shows
    // the same extent there.
    const double c = m_dFocalLength * TanDeg(m_dFieldOfViewY / 2);
    // The shorter window side gets c and the longer one is stretched. With c = 5, a 200 x 100
    // window spans -10..10 by -5..5 and a 100 x 200 one -5..5 by -10..10.
    if (h < w) {
        m_dLeft = h != 0 ? -c * w / h : -c;
        m_dRight = -m_dLeft;
        m_dBottom = -c;
        m_dTop = c;
    } else {
        m_dLeft = -c;
        m_dRight = c;
        m_dBottom = w != 0 ? -c * h / w : -c;
        m_dTop = -m_dBottom;
    }
    m_nViewport[0] = 0;
    m_nViewport[1] = 0;
    m_nViewport[2] = m_nWidth;
    m_nViewport[3] = m_nHeight;
    glViewport(0, 0, m_nWidth, m_nHeight);
    LoadProjection();
    IdentityMatrix4d(m_dModelview);
    glLoadIdentity();
}

void C3dCamera::PositionCamera()
{
    // A reset asked for elsewhere, for instance after loading, waits until here, before the view
    // matrix is multiplied in.
    if (m_bResetView) {
        ResetView(0, 0);
        m_bResetView = 0;
    }
    double f[3], s[3], u[3];
    SubtractVec3d(m_dLookAt, m_dEye, f);
    NormalizeVec3d(f);
    CrossVec3d(f, m_dUp, s);
    NormalizeVec3d(s);
    // The stored up vector need not be perpendicular to the view direction; this one is, and has
    // unit length since s and f do.
    CrossVec3d(s, f, u);
    double m[16];
    IdentityMatrix4d(m);
    for (int i = 0; i < 3; ++i) {
        m[i * 4 + 0] = s[i];
        m[i * 4 + 1] = u[i];
        m[i * 4 + 2] = -f[i];
    }
    m[12] = -DotVec3d(s, m_dEye);
    m[13] = -DotVec3d(u, m_dEye);
    m[14] = DotVec3d(f, m_dEye);
    glMultMatrixd(m);
    // Keeps the camera's matrix alone, not the product OpenGL now holds. The two agree when the
    // modelview matrix was the identity before this call.
    CopyMatrix4d(m, m_dModelview);
}

void C3dCamera::SetNearClipPlane(double d)
{
    m_dNear = d;
    LoadProjection();
}

void C3dCamera::SetFarClipPlane(double d)
{
    m_dFar = d;
    LoadProjection();
}

void C3dCamera::ExtractFrustum()
{
    // The matrices the camera loaded last, in OpenGL's order, multiplied as stored.
    double clip[16];
    // Both matrices are stored by columns, so this row-wise product is projection times modelview,
    // in the same column storage.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += m_dModelview[r * 4 + k] * m_dProjection[k * 4 + c];
            clip[r * 4 + c] = s;
        }
    auto col = [&clip](int c, int r) { return clip[r * 4 + c]; };
    for (int r = 0; r < 4; ++r) {
        const double X = col(0, r), Y = col(1, r), Z = col(2, r), W = col(3, r);
        // A point is inside when its clip X, Y and Z lie between -W and W, so each sum or
        // difference is positive inside. The order is right, left, bottom, top, far, near, with
        // normals pointing inwards.
        m_dFrustum[0][r] = W - X;
        m_dFrustum[1][r] = W + X;
        m_dFrustum[2][r] = W + Y;
        m_dFrustum[3][r] = W - Y;
        m_dFrustum[4][r] = W - Z;
        m_dFrustum[5][r] = W + Z;
    }
    for (auto& plane : m_dFrustum) {
        // Dividing by the normal's length makes the plane equation give a true distance.
        const double len = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
        if (len != 0)
            for (double& v : plane)
                v /= len;
    }
}

int C3dCamera::IsPointInFrustum(double x, double y, double z) const
{
    // A point lying exactly on a plane counts as outside. The planes are those of the last
    // ExtractFrustum.
    for (const auto& p : m_dFrustum)
        if (p[0] * x + p[1] * y + p[2] * z + p[3] <= 0)
            return 0;
    return 1;
}

double C3dCamera::GetSimulatedZDepth(double distance) const
{
    // distance is measured from the look-at point along the view, so the focal length makes it a
    // depth from the eye. With near 1 and far 3, the perspective formula gives 0 at depth 1 and 1
    // at depth 3.
    const double z = distance + m_dFocalLength;
    if (m_bPerspective)
        return 0.5 + (m_dFar + m_dNear - 2 * m_dFar * m_dNear / z) / (2 * (m_dFar - m_dNear));
    return (z - m_dNear) / (m_dFar - m_dNear);
}

void C3dCamera::GetWorldCoord(int x, int y, double distance, double* out) const
{
    double final[16], inv[16];
    MultiplyColumnMajor(m_dProjection, m_dModelview, final);
    // Column-major inverse: invert the transpose and read it back the same way.
    double rowMajor[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            rowMajor[r * 4 + c] = final[c * 4 + r];
    // On a singular matrix or an empty viewport out keeps what the caller put in it.
    if (!Invert4x4(rowMajor, inv) || m_nViewport[2] == 0 || m_nViewport[3] == 0)
        return;
    // The y passed in counts down from the top of the window, while OpenGL's window y counts up
    // from the bottom.
    const double winY = m_nViewport[3] - y;
    const double in[4] = {(x - m_nViewport[0]) / static_cast<double>(m_nViewport[2]) * 2 - 1,
                          (winY - m_nViewport[1]) / static_cast<double>(m_nViewport[3]) * 2 - 1,
                          2 * GetSimulatedZDepth(distance) - 1, 1};
    double o[4];
    for (int r = 0; r < 4; ++r)
        o[r] = inv[r * 4] * in[0] + inv[r * 4 + 1] * in[1] + inv[r * 4 + 2] * in[2] + inv[r * 4 + 3] * in[3];
    if (o[3] == 0)
        return;
    for (int i = 0; i < 3; ++i)
        out[i] = Snap(o[i] / o[3]);
}

void C3dCamera::GetCornerCoord(int corner, int dx, int dy, double* out) const
{
    // The insets dx and dy run from the named corner into the window. Distance 0 puts the point in
    // the plane through the look-at point.
    const int w = m_nViewport[2], h = m_nViewport[3];
    switch (corner) {
    case TopLeft:
        GetWorldCoord(dx, dy, 0, out);
        break;
    case TopRight:
        GetWorldCoord(w - dx, dy, 0, out);
        break;
    case BottomLeft:
        GetWorldCoord(dx, h - dy, 0, out);
        break;
    case BottomRight:
        GetWorldCoord(w - dx, h - dy, 0, out);
        break;
    default:
        break;
    }
}

// ---- fitting -------------------------------------------------------------------------------------

namespace {

struct CornerPass {
    // nearDepth 0 also means that no corner in front of the reference point has been met yet.
    double farDepth = 0, nearDepth = 0, X = 0, Z = 0;
    double right = 0, left = 0, top = 0, bottom = 0;
};

// The corners in the camera's frame about `about`: the look-at point, or where it goes.
CornerPass PassCorners(const C3dBoundingBox& box, const double* about, const double* rotation, double t, double aspect)
{
    const double* M = box.m_dMax;
    const double* m = box.m_dMin;
    const double corners[8][3] = {{M[0], M[1], M[2]}, {M[0], M[1], m[2]}, {M[0], m[1], m[2]}, {M[0], m[1], M[2]},
                                  {m[0], m[1], m[2]}, {m[0], m[1], M[2]}, {m[0], M[1], M[2]}, {m[0], M[1], m[2]}};
    CornerPass r;
    // The rotation turns camera axes into world axes, so its transpose turns world into camera.
    double toCamera[16];
    CopyMatrix4d(rotation, toCamera);
    TransposeMatrix4d(toCamera);
    for (const auto& corner : corners) {
        const double p[3] = {corner[0] - about[0], corner[1] - about[1], corner[2] - about[2]};
        double q[3];
        TransformPoint4d(p, q, toCamera, 1);
        // The distance back from the reference point at which this corner just fits sideways. With
        // t 0.5, aspect 2 and a corner at x 4, y 1 it is 4 / 0.5 / 2 - 1 = 3: the corner is then 4
        // deep, where half the width is 4 * 0.5 * 2 = 4.
        const double hx = std::fabs(q[0]) / t / aspect - q[1];
        const double hz = std::fabs(q[2]) / t - q[1];
        if (q[1] >= 0) {
            r.farDepth = std::max({r.farDepth, hx, hz});
        } else {
            r.X = std::max(r.X, std::fabs(q[0]));
            r.Z = std::max(r.Z, std::fabs(q[2]));
            for (double v : {hx, hz})
                if (r.nearDepth == 0 || v < r.nearDepth)
                    r.nearDepth = v;
        }
        if (q[0] > 0)
            r.right = std::max(r.right, hx);
        else
            r.left = std::max(r.left, hx);
        if (q[2] > 0)
            r.top = std::max(r.top, hz);
        else
            r.bottom = std::max(r.bottom, hz);
    }
    return r;
}

} // namespace

// Gives the distances a (width) and b (height) needed to see everything, and in o the world-space
// shift of the look-at point that balances the two sides. The caller takes the larger distance.
void C3dCamera::FitDistances(double t, double right, double left, double top, double bottom, double X, double Z,
                             double& a, double& b, double* o) const
{
    o[0] = o[1] = o[2] = 0;
    if (!m_bPerspective) {
        // Mirrors the way ResetView stretches the longer side, so the distances match the
        // orthographic box it will build.
        if (m_nHeight < m_nWidth) {
            a = X / t / m_dAspect;
            b = Z / t;
        } else {
            a = X / t;
            b = m_nWidth != 0 ? Z / t / (static_cast<double>(m_nHeight) / m_nWidth) : Z / t;
        }
        return;
    }
    if (right == left && top == bottom) {
        a = right;
        b = top;
        return;
    }
    // Moving the look-at point sideways lowers the need of one side by as much as it raises the
    // other, so both meet at the average: right 6 and left 2 become 4 and 4.
    a = (right + left) / 2;
    b = (top + bottom) / 2;
    const double ta = t * m_dAspect;
    if (a <= b) {
        if (right == 0 || left == 0) {
            // One side got no corner: fit symmetrically about the centre.
            a = std::max(right, left);
            b = std::max(top, bottom);
            return;
        }
        // Equal sides give g = 1 and m1 = m2, hence no shift in this direction.
        const double g = std::sqrt(left / right);
        const double m1 = ta * b - ta * right;
        const double m2 = ta * b - ta * left;
        o[2] = t * top - t * b;
        o[0] = (m2 - m1 * g) / 2;
    } else {
        if (top == 0 || bottom == 0) {
            a = std::max(right, left);
            b = std::max(top, bottom);
            return;
        }
        const double g = std::sqrt(top / bottom);
        const double m1 = t * a - t * top;
        const double m2 = t * a - t * bottom;
        o[0] = ta * right - ta * a;
        o[2] = (m2 - m1 * g) / 2;
    }
    const double local[3] = {o[0], o[1], o[2]};
    TransformPoint4d(local, o, m_dRotation, 1);
}

// Aims at the box with the present rotation and a field of view of 45 degrees, moving look-at
// point, eye and clip planes. An empty box changes nothing.
void C3dCamera::FitBounds(C3dBoundingBox* box)
{
    if (!box || box->IsEmpty())
        return;
    m_dFieldOfViewY = 45;
    const double t = TanDeg(22.5);
    const double centre[3] = {(box->m_dMax[0] + box->m_dMin[0]) / 2, (box->m_dMax[1] + box->m_dMin[1]) / 2,
                              (box->m_dMax[2] + box->m_dMin[2]) / 2};
    const CornerPass c = PassCorners(*box, centre, m_dRotation, t, m_dAspect);
    double a, b, o[3];
    FitDistances(t, c.right, c.left, c.top, c.bottom, c.X, c.Z, a, b, o);
    const double dist = std::max(a, b);
    for (int i = 0; i < 3; ++i)
        m_dLookAt[i] = (box->m_dMax[i] + box->m_dMin[i]) / 2 + o[i];
    if (dist > m_dNear)
        SetFocalLength(dist, 1);
    // The far plane grows here but does not shrink for a smaller box.
    if (m_dFar < dist + c.farDepth)
        m_dFar = dist + c.farDepth;
    // In perspective a far plane at 2000 gives near 20 and one at 10 gives the floor of 0.5. The
    // orthographic volume reaches equally far behind the eye.
    m_dNear = m_bPerspective ? std::max(m_dFar / 100, 0.5) : -m_dFar;
    ResetView(0, 0);
    // The look-at point has moved even when the distance was too small for SetFocalLength, so the
    // eye is placed again.
    ComputeEyePos();
}

void C3dCamera::FitDepthBounds(C3dBoundingBox* box)
{
    if (!box || box->IsEmpty())
        return;
    double x, y, z;
    // Called for its side effect: it refreshes the focal length from eye and look-at point, which
    // ResetView uses below. The angles themselves are not needed.
    GetRotationAboutLookAt(&x, &y, &z);
    const double t = TanDeg(m_dFieldOfViewY / 2);
    const CornerPass c = PassCorners(*box, m_dLookAt, m_dRotation, t, m_dAspect);
    double a, b, o[3];
    FitDistances(t, c.right, c.left, c.top, c.bottom, c.X, c.Z, a, b, o);
    const double dist = std::max(a, b);
    // With no corner in front, nearDepth is 0 and the near plane stays as it was.
    if (c.nearDepth / 3 > 0.5)
        m_dNear = c.nearDepth / 3;
    if (dist + c.farDepth > m_dFar)
        m_dFar = dist + c.farDepth;
    ResetView(0, 0);
}

// ---- definition block ----------------------------------------------------------------------------

void C3dCamera::Serialize(CArchive& ar, int version)
{
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "C3dCamera {\r\n");
        WriteDefinitionLine(ar, "\tLookAt    < %f %f %f >\r\n", m_dLookAt[0], m_dLookAt[1], m_dLookAt[2]);
        WriteDefinitionLine(ar, "\tEyePos    < %f %f %f >\r\n", m_dEye[0], m_dEye[1], m_dEye[2]);
        WriteDefinitionLine(ar, "\tUpDir     < %f %f %f >\r\n", m_dUp[0], m_dUp[1], m_dUp[2]);
        WriteDefinitionLine(ar, "\tPerspective View  < %d >\r\n", m_bPerspective);
        WriteDefinitionLine(ar, "\tField of View 'Y' < %f >\r\n", m_dFieldOfViewY);
        WriteDefinitionLine(ar, "\tNear clip Plane   < %f >\r\n", m_dNear);
        WriteDefinitionLine(ar, "\tFar clip Plane    < %f >\r\n", m_dFar);
        WriteDefinitionLine(ar, "\tView Type         < %d >\r\n", m_nViewType);
        WriteDefinitionLine(ar, "}\r\n\r\n");
        return;
    }
    double look[3], eye[3], up[3];
    CopyVec3d(m_dLookAt, look);
    CopyVec3d(m_dEye, eye);
    CopyVec3d(m_dUp, up);
    ReadDefinitionKey(ar, "LookAt    < %lf %lf %lf >", &look[0], &look[1], &look[2]);
    ReadDefinitionKey(ar, "EyePos    < %lf %lf %lf >", &eye[0], &eye[1], &eye[2]);
    ReadDefinitionKey(ar, "UpDir     < %lf %lf %lf >", &up[0], &up[1], &up[2]);
    // The look-at point comes first since SetEyePos derives the angles from both points. SetEyePos
    // also rebuilds the up vector, so the stored one is put in afterwards.
    SetLookAtPos(look[0], look[1], look[2]);
    SetEyePos(eye[0], eye[1], eye[2]);
    SetUpVector(up[0], up[1], up[2]);
    double ax, ay, az;
    // Brings m_dRotation in line with the points just read, so that the eye computed next agrees
    // with them.
    GetRotationAboutLookAt(&ax, &ay, &az);
    SetRotationAboutLookAt(ax, ay, az);
    ComputeEyePos();
    ReadDefinitionKey(ar, "Perspective View  < %d >", &m_bPerspective);
    ReadDefinitionKey(ar, "Field of View 'Y' < %lf >", &m_dFieldOfViewY);
    ReadDefinitionKey(ar, "Near clip Plane   < %lf >", &m_dNear);
    ReadDefinitionKey(ar, "Far clip Plane    < %lf >", &m_dFar);
    // Defers the projection to the next PositionCamera, so restoring these values here loads no
    // matrix.
    m_bResetView = 1;
    m_dRoll = 0;
    ReadDefinitionKey(ar, "View Type         < %d >", &m_nViewType);
    CString line;
    if (version < 115) {
        ReadDefinitionLine(ar, line);
        ReadDefinitionLine(ar, line);
    }
    if (!ReadDefinitionLine(ar, line))
        DefinitionReadFailure(ar, "the file ends inside the C3dCamera block");
    else if (line != "}") {
        DefinitionReadFailure(ar, "the C3dCamera block is not closed by \"}\"");
        // The line belongs to whatever follows, so it is handed back for the next reader.
        UnreadDefinitionLine(ar, line);
    }
}
