/*
 * Computes camera poses, focal lengths and clip planes from plain numbers, and turns mouse drags
 * into camera changes. Pan and trackball drags share one path: the look-at point is projected to
 * window pixels with the camera's stored modelview, projection and viewport, shifted by the drag
 * and unprojected at the same depth. The shifted point becomes the new look-at point of a pan, or
 * fixes the turning axis of a rotation. The stored matrices must belong to the picture that was
 * dragged on, since pixels have meaning only against them. Both drags finish their calculations
 * before the first setter, so a failure changes nothing.
 */
#include "machine/run/ViewCamera.h"

#include "vexel/3dCamera.h"
#include "vexel/Math3d.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quintar {

namespace {

// Forms a * b for column-major matrices, where element (r, c) sits at index c * 4 + r. The result
// is written while the inputs are still being read, so out must be a different array from both.
void MultiplyColumn(const double a[16], const double b[16], double out[16]) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += a[k * 4 + r] * b[c * 4 + k];
            out[c * 4 + r] = s;
        }
}

// General 4 x 4 inverse (either order: the inverse of the transpose is the transpose of the inverse).
bool Invert(const double m[16], double inv[16]) {
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c)
            a[r][c] = c < 4 ? m[r * 4 + c] : (c - 4 == r ? 1 : 0);
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        // If even the largest remaining entry of the column is practically zero, the matrix is
        // singular and inv stays unwritten.
        if (std::fabs(a[pivot][c]) < 1e-300) return false;
        std::swap(a[c], a[pivot]);
        // d, and f below, must be copies because the loops overwrite a[c][c] and a[r][c]
        // themselves. Clearing the column in the rows above as well as below leaves the inverse in
        // the right half without back substitution.
        const double d = a[c][c];
        for (double& v : a[c])
            v /= d;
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

Vec3 Sub(const Vec3& a, const Vec3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

bool Normalise(Vec3& v) {
    const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len <= 0) return false;
    for (double& c : v)
        c /= len;
    return true;
}

Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vec3 LookAt(const C3dCamera& camera) {
    Vec3 p;
    camera.GetLookAtPos(&p[0], &p[1], &p[2]);
    return p;
}

Vec3 Eye(const C3dCamera& camera) {
    Vec3 p;
    camera.GetEyePos(&p[0], &p[1], &p[2]);
    return p;
}

} // namespace

CameraPose StandardViewPose(int viewType) {
    switch (viewType) {
    case kViewFront:
        return {{0, 0, 0}, {0, 0, 1}};
    case kViewSide:
        return {{0, 0, -90}, {0, 0, 1}};
    case kViewTop:
        return {{-90, 0, 0}, {0, 1, 0}};
    // This also catches unknown numbers, including the -1 of StandardViewOfCommand, so a caller
    // has to test for -1 before asking for a pose.
    default:
        return {{-30, 0, -30}, {0, 0, 1}};
    }
}

int StandardViewOfCommand(unsigned command) {
    switch (command) {
    case 34163:
        return kViewIsometric;
    case 34164:
        return kViewFront;
    case 34165:
        return kViewSide;
    case 34166:
        return kViewTop;
    default:
        return -1;
    }
}

double WrapAngleDelta(double d) {
    // An infinite difference would stay infinite after each subtraction and the loop would not
    // end. Finite input such as 270 becomes -90, while 180 and -180 both stay as they are.
    if (!std::isfinite(d)) return 0;
    while (d > 180)
        d -= 360;
    while (d < -180)
        d += 360;
    return d;
}

std::vector<CameraPose> CameraAnimationFrames(const CameraPose& from, const CameraPose& to, int steps) {
    std::vector<CameraPose> frames;
    if (steps > 0) {
        Vec3 angleStep, upStep;
        for (int k = 0; k < 3; ++k) {
            // From 170 to -170 the raw difference is -340, which wraps to 20; four steps then turn
            // 5 degrees each through 180 instead of 85 the other way.
            angleStep[k] = WrapAngleDelta(to.rotation[k] - from.rotation[k]) / steps;
            upStep[k] = (to.up[k] - from.up[k]) / steps;
        }
        for (int i = 0; i <= steps; ++i) {
            CameraPose p;
            for (int k = 0; k < 3; ++k) {
                p.rotation[k] = from.rotation[k] + i * angleStep[k];
                p.up[k] = from.up[k] + i * upStep[k];
            }
            frames.push_back(p);
        }
    }
    // Ending on the target itself gives its exact numbers, -170 rather than the equivalent 190
    // reached by adding steps. With zero or negative steps it is the only pose.
    frames.push_back(to);
    return frames;
}

ZoomResult ZoomStep(double focal, double farPlane, bool zoomIn, bool wheel, bool perspective) {
    ZoomResult z;
    // The far plane moves by a tenth of the focal length passed in, not of the new one. Zooming in
    // from focal 100 and far 1000 gives far 990 and focal 90, with near 9.9 for a perspective
    // wheel step and -990 otherwise.
    z.farPlane = zoomIn ? farPlane - 0.1 * focal : farPlane + 0.1 * focal;
    z.nearPlane = wheel && perspective ? z.farPlane / 100 : -z.farPlane;
    z.focal = zoomIn ? std::max(1.0, 0.9 * focal) : 1.1 * focal;
    return z;
}

bool WheelZoomInAllowed(const Vec3& eye, const Vec3& lookAt, const Vec3& corner, double d, double fieldOfViewY,
                        double nearPlane) {
    if (d <= 0) return true; // nothing visible
    if (d < 1.5 * nearPlane) return false;
    const Vec3 view = Sub(eye, lookAt), toCorner = Sub(eye, corner);
    double angle = 0;
    // When no angle can be formed, the corner does not block the zoom.
    if (AngleBetweenVec3d(view.data(), toCorner.data(), angle) && angle > fieldOfViewY) return false;
    return true;
}

std::optional<double> ZoomWindowFactor(int dx, int dy, double aspect, int viewportWidth, int viewportHeight) {
    const int ax = std::abs(dx), ay = std::abs(dy);
    // A band is dropped only if both sides are short, so 3 by 40 pixels still counts.
    if (ax < kMinZoomBand && ay < kMinZoomBand) return std::nullopt;
    if (viewportWidth <= 0 || viewportHeight <= 0) return std::nullopt;
    // |dx / dy| > aspect without dividing by dy.
    if (ax > aspect * ay) return static_cast<double>(ax) / viewportWidth;
    return static_cast<double>(ay) / viewportHeight;
}

double TrackballAngle(int dx, int dy, int viewportHeight, int viewportY) {
    const int span = viewportHeight - viewportY;
    if (span <= 0) return 0;
    // A drag of 30 by 40 pixels is 50 long and turns 20 degrees over a span of 500. The casts come
    // before the products so that large drags cannot overflow an int.
    return std::min(89.0, std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy) * 200.0 / span);
}

double ZoomDragFocal(double focal, int lastY, int y, double farPlane) {
    // Each pixel upwards adds half a percent of the focal length: 10 pixels at focal 100 give 105.
    const double f = focal + (lastY - y) * 0.01 * (focal * 0.5);
    // std::clamp needs its upper bound to be no less than the lower, hence the max for a far plane
    // below 1.
    return std::clamp(f, 1.0, std::max(1.0, farPlane));
}

bool ProjectPoint(const Vec3& point, const double modelview[16], const double projection[16], const int viewport[4],
                  Vec3& window) {
    double m[16];
    MultiplyColumn(projection, modelview, m);
    double v[4];
    for (int r = 0; r < 4; ++r)
        v[r] = m[r] * point[0] + m[4 + r] * point[1] + m[8 + r] * point[2] + m[12 + r];
    // With w at zero the perspective division has no finite result.
    if (v[3] == 0) return false;
    for (int k = 0; k < 3; ++k)
        v[k] /= v[3];
    window[0] = viewport[0] + (v[0] + 1) * viewport[2] / 2;
    window[1] = viewport[1] + (v[1] + 1) * viewport[3] / 2;
    window[2] = (v[2] + 1) / 2;
    return true;
}

bool UnprojectPoint(const Vec3& window, const double modelview[16], const double projection[16], const int viewport[4],
                    Vec3& point) {
    if (viewport[2] == 0 || viewport[3] == 0) return false;
    double m[16], inv[16];
    MultiplyColumn(projection, modelview, m);
    if (!Invert(m, inv)) return false;
    // Undoes the viewport mapping of ProjectPoint: x = 600 in a viewport 800 wide starting at 0
    // becomes 0.5, and depth 0 .. 1 becomes -1 .. 1.
    const double in[4] = {(window[0] - viewport[0]) * 2 / viewport[2] - 1,
                          (window[1] - viewport[1]) * 2 / viewport[3] - 1, window[2] * 2 - 1, 1};
    double o[4];
    for (int r = 0; r < 4; ++r)
        o[r] = inv[r] * in[0] + inv[4 + r] * in[1] + inv[8 + r] * in[2] + inv[12 + r] * in[3];
    if (o[3] == 0) return false;
    for (int k = 0; k < 3; ++k)
        point[k] = o[k] / o[3];
    return true;
}

bool PanCamera(C3dCamera& camera, int lastX, int lastY, int x, int y) {
    Vec3 win, moved;
    if (!ProjectPoint(LookAt(camera), camera.m_dModelview, camera.m_dProjection, camera.m_nViewport, win))
        return false;
    win[0] -= x - lastX;
    // Window y grows upwards but mouse y downwards, hence the opposite sign to x. The look-at
    // point moves against the drag, so the scene appears to follow the pointer.
    win[1] += y - lastY;
    if (!UnprojectPoint(win, camera.m_dModelview, camera.m_dProjection, camera.m_nViewport, moved)) return false;
    camera.SetLookAtPos(moved[0], moved[1], moved[2]);
    camera.ComputeEyePos();
    return true;
}

bool RotateCamera(C3dCamera& camera, int lastX, int lastY, int x, int y) {
    const int dx = lastX - x, dy = lastY - y;
    const double angle = TrackballAngle(dx, dy, camera.m_nViewport[3], camera.m_nViewport[1]);
    if (angle == 0) return false;
    const Vec3 look = LookAt(camera), eye = Eye(camera);
    Vec3 win, p, upPoint;
    if (!ProjectPoint(look, camera.m_dModelview, camera.m_dProjection, camera.m_nViewport, win)) return false;
    const Vec3 dragged = {win[0] + dx, win[1] - dy, win[2]};
    // A point straight above the look-at point on the screen, at the same depth, yields the
    // screen's up direction in world space.
    const Vec3 raised = {win[0], win[1] + camera.m_nViewport[3] / 4, win[2]};
    if (!UnprojectPoint(dragged, camera.m_dModelview, camera.m_dProjection, camera.m_nViewport, p) ||
        !UnprojectPoint(raised, camera.m_dModelview, camera.m_dProjection, camera.m_nViewport, upPoint))
        return false;
    Vec3 view = Sub(eye, look), drag = Sub(p, look), up = Sub(upPoint, look);
    if (!Normalise(view) || !Normalise(drag) || !Normalise(up)) return false;
    Vec3 axis = Cross(view, drag);
    // The cross product vanishes when the drag direction is parallel to the viewing direction, and
    // then no turning axis exists.
    if (!Normalise(axis)) return false;
    double turn[16], current[16], result[16];
    AxisAngleMatrix4d(axis.data(), angle, turn);
    camera.GetRotationMatrixAboutLookAt(current);
    MultiplyMatrix4d(turn, current, result);
    camera.SetRotationMatrixAboutLookAt(result);
    camera.SetUpVector(up[0], up[1], up[2]);
    camera.ComputeEyePos();
    return true;
}

bool ZoomWindowCamera(C3dCamera& camera, const Vec3& pressPoint, const Vec3& releasePoint, int dx, int dy) {
    const std::optional<double> factor =
        ZoomWindowFactor(dx, dy, camera.m_dAspect, camera.m_nViewport[2], camera.m_nViewport[3]);
    if (!factor) return false;
    // The factor is known to be valid by now, so a band that is too small leaves the look-at point
    // alone too.
    camera.SetLookAtPos((pressPoint[0] + releasePoint[0]) / 2, (pressPoint[1] + releasePoint[1]) / 2,
                        (pressPoint[2] + releasePoint[2]) / 2);
    camera.SetFocalLength(camera.GetFocalLength() * *factor, 1);
    return true;
}

} // namespace quintar
