/*
 * Computes camera poses, planes, focal lengths and fit boxes for the model view from plain
 * numbers. ZoomStep is the one function here that writes to a camera; the others return a value or
 * fill an output box. ZoomStep relies on NearPlaneFor, which reads the far plane, so the far plane
 * has to be stored first.
 */
#include "core/ViewNavigation.h"

#include "vexel/3dBoundingBox.h"
#include "vexel/3dCamera.h"

#include <algorithm>
#include <cmath>

namespace dravik {

namespace {

const StandardView kViews[4] = {
    {{-30, 0, -30}, {0, 0, 1}, "ISO View"},
    {{0, 0, 0}, {0, 0, 1}, "FRONT View"},
    {{0, 0, -90}, {0, 0, 1}, "SIDE View"},
    {{-90, 0, 0}, {0, 1, 0}, "TOP View"},
};

double ShortWay(double delta) {
    while (delta > 180) delta -= 360;
    while (delta < -180) delta += 360;
    return delta;
}

} // namespace

const StandardView* StandardViewOf(int viewType) {
    return viewType >= 0 && viewType < 4 ? &kViews[viewType] : nullptr;
}

// The short way may end on an equivalent angle: from 170 to -170 in 20 steps the difference of
// -340 becomes 20, each frame adds 1 and the last one holds 190.
std::vector<CameraPose> AnimationFrames(const CameraPose& from, const CameraPose& to, int steps) {
    std::vector<CameraPose> frames;
    if (steps <= 0) {
        frames.push_back(to);
        return frames;
    }
    double dr[3], du[3];
    for (int k = 0; k < 3; ++k) {
        dr[k] = ShortWay(to.rotation[k] - from.rotation[k]) / steps;
        du[k] = (to.up[k] - from.up[k]) / steps;
    }
    for (int i = 0; i <= steps; ++i) {
        CameraPose pose{};
        for (int k = 0; k < 3; ++k) {
            pose.rotation[k] = from.rotation[k] + i * dr[k];
            pose.up[k] = from.up[k] + i * du[k];
        }
        frames.push_back(pose);
    }
    return frames;
}

double NearPlaneFor(const C3dCamera& camera) {
    return camera.m_bPerspective ? camera.m_dFar / 100 : -camera.m_dFar;
}

void ZoomStep(C3dCamera& camera, bool zoomIn) {
    const double focal = camera.GetFocalLength();
    const double newFocal = zoomIn ? std::max(1.0, focal * 0.9) : focal * 1.1;
    double far = zoomIn ? camera.m_dFar - 0.1 * focal : camera.m_dFar + 0.1 * focal;
    // For a focal length of 100 and a far plane of 95, zooming in gives 90 and 85; the far plane
    // is then raised to 90.
    far = std::max(far, newFocal);
    camera.m_dFar = far;
    camera.m_dNear = NearPlaneFor(camera);
    camera.SetFocalLength(newFocal, 1);
}

std::optional<double> ZoomWindowFactor(int dx, int dy, int viewWidth, int viewHeight) {
    if (viewWidth <= 0 || viewHeight <= 0) return std::nullopt;
    if (std::abs(dx) < kMinZoomRectPixels && std::abs(dy) < kMinZoomRectPixels) return std::nullopt;
    const double aspect = double(viewWidth) / viewHeight;
    // The side that fills more of the view decides. In an 800 by 600 view a 200 by 300 rectangle
    // has ratio 0.67, below 1.33, so the factor is 300 / 600 = 0.5.
    if (dy != 0 && std::abs(double(dx) / dy) <= aspect) return std::abs(double(dy) / viewHeight);
    return std::abs(double(dx) / viewWidth);
}

double ZoomDragFocal(double focal, int dy, double farPlane) {
    double f = focal + dy * 0.01 * focal / 2;
    f = std::min(f, farPlane);
    // The lower limit is applied last, so 1 wins even over a far plane below 1.
    return std::max(f, 1.0);
}

void ProfileFitBox(const C3dBoundingBox* pathBounds, double spacingX, double spacingY, C3dBoundingBox& out) {
    const double gx = 10 * spacingX, gy = 10 * spacingY;
    double lo[2] = {-gx, -gy}, hi[2] = {gx, gy};
    if (pathBounds && !pathBounds->IsEmpty()) {
        const double g[2] = {gx, gy};
        for (int a = 0; a < 2; ++a) {
            const double mn = pathBounds->m_dMin[a], mx = pathBounds->m_dMax[a];
            // The bound farther from zero sets both sides: -2 to 5 gives -5.5 to 5.5, unless ten
            // spacings reach at least as far.
            if (std::abs(mx) >= std::abs(mn)) {
                hi[a] = mx * 1.1;
                lo[a] = -hi[a];
            } else {
                lo[a] = mn * 1.1;
                hi[a] = -lo[a];
            }
            if (g[a] >= hi[a]) {
                hi[a] = g[a];
                lo[a] = -g[a];
            }
        }
    }
    const double a[3] = {lo[0], lo[1], -10}, b[3] = {hi[0], hi[1], 10};
    out = C3dBoundingBox();
    out.SetMinMax(a, b);
}

double OrbitAngle(int dx, int dy, int viewportHeight) {
    if (viewportHeight <= 0) return 0;
    // A move of (30, 40) in a view 500 high is 50 pixels long and gives 20 degrees.
    return std::min(89.0, 200.0 * std::sqrt(double(dx) * dx + double(dy) * dy) / viewportHeight);
}

} // namespace dravik
