// The machine view's camera arithmetic: standard views and their animation, the zoom steps, the
// zoom window, pan, trackball and zoom drags. Pure functions over numbers and the camera's kept
// matrices (OpenGL column order); the view applies them to its camera.
#pragma once

#include <array>
#include <optional>
#include <vector>

class C3dCamera;

namespace quintar {

using Vec3 = std::array<double, 3>;

struct CameraPose {
    Vec3 rotation{}; // about the look-at point, degrees
    Vec3 up{};
};

// 0 isometric, 1 front, 2 side, 3 top (the camera's "View Type").
enum StandardViewType { kViewIsometric = 0, kViewFront = 1, kViewSide = 2, kViewTop = 3 };
CameraPose StandardViewPose(int viewType);
// The view type of commands 34163 .. 34166, -1 for another command.
int StandardViewOfCommand(unsigned command);

// d brought into -180 .. 180 by whole turns.
double WrapAngleDelta(double d);
// The poses drawn while turning from one pose to another: steps + 1 of them, both ends included,
// each angle taking the short way round. No steps: the target alone.
std::vector<CameraPose> CameraAnimationFrames(const CameraPose& from, const CameraPose& to, int steps);

struct ZoomResult {
    double focal = 0;
    double nearPlane = 0;
    double farPlane = 0;
};
// A zoom command (wheel false) or a wheel step: the focal length never below 1.
ZoomResult ZoomStep(double focal, double farPlane, bool zoomIn, bool wheel, bool perspective);
// Wheel zoom in a perspective camera: refused when the nearest visible corner (distance d, -1 for
// none) lies outside the field of view from the viewing direction or closer than 1.5 near planes.
bool WheelZoomInAllowed(const Vec3& eye, const Vec3& lookAt, const Vec3& corner, double d, double fieldOfViewY,
                        double nearPlane);

// Rubber bands smaller than this, in both directions, are ignored.
constexpr int kMinZoomBand = 4;
// The factor of the focal length for a zoom window of dx by dy pixels, or none for a tiny band.
std::optional<double> ZoomWindowFactor(int dx, int dy, double aspect, int viewportWidth, int viewportHeight);

// Trackball angle of a drag, at most 89 degrees; 0 for an empty viewport.
double TrackballAngle(int dx, int dy, int viewportHeight, int viewportY);
// Ctrl drag: the focal length within 1 .. the far plane.
double ZoomDragFocal(double focal, int lastY, int y, double farPlane);

// gluProject and gluUnProject over column-major matrices; false when the point does not map.
bool ProjectPoint(const Vec3& point, const double modelview[16], const double projection[16], const int viewport[4],
                  Vec3& window);
bool UnprojectPoint(const Vec3& window, const double modelview[16], const double projection[16], const int viewport[4],
                    Vec3& point);

// The camera moved by the drags, from its kept matrices (the last frame's). Both answer false and
// leave the camera as it was when the look-at point does not project.
bool PanCamera(C3dCamera& camera, int lastX, int lastY, int x, int y);
bool RotateCamera(C3dCamera& camera, int lastX, int lastY, int x, int y);
// A zoom window from the world points under the press and the release; false for a tiny band.
bool ZoomWindowCamera(C3dCamera& camera, const Vec3& pressPoint, const Vec3& releasePoint, int dx, int dy);

} // namespace quintar
