#pragma once
// The camera arithmetic of the model view: standard views and their animation, zoom steps, the zoom
// window, the drag zoom and the fit of a profile being edited. Window-free; the view applies the
// results and redraws.

#include <optional>
#include <vector>

class C3dBoundingBox;
class C3dCamera;

namespace dravik {

struct StandardView {
    double rotation[3];
    double up[3];
    const char* caption;
};
// The target of view type 0 (ISO), 1 (front), 2 (side) or 3 (top); null for others.
const StandardView* StandardViewOf(int viewType);

constexpr int kAnimationSteps = 20;
constexpr int kAnimationPauseMs = 40;

struct CameraPose {
    double rotation[3];
    double up[3];
};
// The frames of a turn from one pose to another: steps + 1 frames (one for 0 steps), the first at the
// start; each angle takes the short way round.
std::vector<CameraPose> AnimationFrames(const CameraPose& from, const CameraPose& to, int steps);

// One zoom step: the far plane moves by a tenth of the focal length (never closer than the new focal
// length, so it stays beyond the near plane), the near plane follows the projection kind, the focal
// length scales by 0.9 (at least 1) or 1.1 keeping the look-at point.
void ZoomStep(C3dCamera& camera, bool zoomIn);
// The near plane for the projection kind: far / 100 in perspective, -far orthographic.
double NearPlaneFor(const C3dCamera& camera);

// The factor a zoom rectangle of (dx, dy) pixels applies to the focal length; none for a rectangle
// too small to mean a zoom (a click without a drag).
std::optional<double> ZoomWindowFactor(int dx, int dy, int viewWidth, int viewHeight);
constexpr int kMinZoomRectPixels = 3;

// The focal length after a vertical drag of dy pixels, within 1 and the far plane.
double ZoomDragFocal(double focal, int dy, double farPlane);

// The box the profile fit shows: a path's bounds made symmetric and widened by 1.1, at least ten grid
// spacings each way; without a path the ten-spacing square. Z runs from -10 to 10.
void ProfileFitBox(const C3dBoundingBox* pathBounds, double spacingX, double spacingY, C3dBoundingBox& out);

// Orbit angle in degrees for a mouse step: 200 per viewport height, at most 89.
double OrbitAngle(int dx, int dy, int viewportHeight);

} // namespace dravik
