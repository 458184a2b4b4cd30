/*
 * Sets up and moves the camera of a small preview window by turning, zooming and panning. Changes
 * of rotation or focal length go through CompletePreviewTurn, which derives the eye and the up
 * vector again. Panning shifts the eye and the look-at point directly and needs no such step.
 */
#include "core/PreviewCamera.h"

#include "vexel/3dCamera.h"
#include "vexel/Math3d.h"

#include <algorithm>

namespace dravik {

void CompletePreviewTurn(C3dCamera& camera) {
    camera.ComputeEyePos();
    // The up vector starts again from world Z rather than from the current up vector, so repeated
    // drags cannot add up errors in it.
    const double up[3] = {0, 0, 1};
    double turned[3];
    TransformPoint4d(up, turned, camera.m_dRotation, 1);
    camera.SetUpVector(turned[0], turned[1], turned[2]);
}

void ApplyPreviewCamera(C3dCamera& camera, const PreviewCameraSettings& settings) {
    camera.m_bPerspective = settings.perspective;
    camera.SetNearClipPlane(settings.nearPlane);
    camera.SetFarClipPlane(settings.farPlane);
    camera.SetLookAtPos(settings.lookAt[0], settings.lookAt[1], settings.lookAt[2]);
    camera.SetFocalLength(settings.focal, 1);
    camera.SetRotationAboutLookAt(settings.rotation[0], settings.rotation[1], settings.rotation[2]);
    CompletePreviewTurn(camera);
}

void PreviewTurn(C3dCamera& camera, int& lastX, int& lastY, int x, int y) {
    const int dx = lastX - x, dy = lastY - y;
    lastX = x, lastY = y;
    double rx = 0, ry = 0, rz = 0;
    camera.GetRotationAboutLookAt(&rx, &ry, &rz);
    camera.SetRotationAboutLookAt(rx + dy * 0.5, ry, rz - dx * 0.5);
    CompletePreviewTurn(camera);
}

void PreviewZoom(C3dCamera& camera, int& lastX, int& lastY, int x, int y) {
    const int dy = lastY - y;
    lastX = x, lastY = y;
    const double f = camera.GetFocalLength();
    // One pixel changes the focal length by half a percent: from 15, a drag 20 pixels up gives 15
    // + 20 * 0.01 * 7.5 = 16.5.
    double next = static_cast<float>(f + dy * 0.01 * (f / 2));
    // The inner max keeps the upper bound from falling below 1, which std::clamp requires.
    next = std::clamp(next, 1.0, std::max(1.0, camera.m_dFar));
    camera.SetFocalLength(next, 1);
    CompletePreviewTurn(camera);
}

void PreviewPan(C3dCamera& camera, const double offset[3]) {
    for (int i = 0; i < 3; ++i) {
        camera.m_dLookAt[i] -= offset[i];
        camera.m_dEye[i] -= offset[i];
    }
}

} // namespace dravik
