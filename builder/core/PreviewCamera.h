#pragma once
// Camera arithmetic of the small GL windows: default settings, turning, panning and zooming by drags.

class C3dCamera;

namespace dravik {

struct PreviewCameraSettings {
    int perspective = 0;
    double lookAt[3] = {0, 0, 0};
    double focal = 15;
    double rotation[3] = {-30, 0, -30};
    double nearPlane = 0.5, farPlane = 300;
};

// Gives the camera the settings and completes the turn.
void ApplyPreviewCamera(C3dCamera& camera, const PreviewCameraSettings& settings);
// After a new rotation: the eye at the focal length about the look-at point, up turned with it.
void CompletePreviewTurn(C3dCamera& camera);

enum class PreviewDrag { Turn, Pan, Zoom };
// Shift pans (with or without Ctrl), Ctrl alone zooms, otherwise the drag turns.
inline PreviewDrag PreviewDragKind(bool ctrl, bool shift) {
    return shift ? PreviewDrag::Pan : ctrl ? PreviewDrag::Zoom : PreviewDrag::Turn;
}
// Half a degree per pixel: right raises Z, down lowers X. lastX/lastY become x/y.
void PreviewTurn(C3dCamera& camera, int& lastX, int& lastY, int x, int y);
// Up moves the eye away; the focal length stays within 1 and the far plane.
void PreviewZoom(C3dCamera& camera, int& lastX, int& lastY, int x, int y);
// Moves look-at point and eye by -offset.
void PreviewPan(C3dCamera& camera, const double offset[3]);
// A size message of 0 x 0 (minimised) changes nothing.
inline bool PreviewSizeApplies(int cx, int cy) { return cx != 0 || cy != 0; }

} // namespace dravik
