#pragma once
// Small OpenGL windows with their own context and camera: a left drag turns the camera, with Shift
// it pans, with Ctrl it zooms. Derived windows draw their scene in DrawScene.

#include "core/PreviewCamera.h"
#include "core/ViewCommands.h"

#include "ui/GLViewCanvas.h"
#include "vexel/3dCamera.h"
#include "vexel/3dColor.h"

#include <memory>

class CWndGL : public CGLViewCanvas {
public:
    explicit CWndGL(wxWindow* parent, wxWindowID id = wxID_ANY, const wxSize& size = wxDefaultSize,
                    long style = 0);
    ~CWndGL() override = default;

    C3dCamera* Camera() const { return m_camera.get(); }
    // Gives the camera this window's default settings.
    virtual void InitCamera();
    // Draws one frame into the back buffer; false when the context could not be made current.
    bool RenderFrame(bool swap);

protected:
    virtual dravik::PreviewCameraSettings CameraSettings() const { return {}; }
    // The scene, with the context current and the camera's matrices loaded.
    virtual void DrawScene() = 0;

    std::unique_ptr<C3dCamera> m_camera;
    int Dragging = 0;
    int LastMouse[2] = {0, 0};

private:
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
};

inline constexpr int WM_COLOR_PICKED = 1044;

// The colour cube: edge 100, coloured by position; a right press picks the colour under the cursor
// into PickedColor and tells the parent.
class CWndColorPallet : public CWndGL {
public:
    explicit CWndColorPallet(wxWindow* parent, wxWindowID id = wxID_ANY, const wxSize& size = wxDefaultSize);
    C3dColor PickedColor;
    // The pick at a client point: the colour there, as the right press takes it.
    void PickAt(int x, int y);
    // The scroll bars: the vertical one turns X, the horizontal one Z (codes as the toolkit gives them).
    void OnScroll(int orientation, dravik::ScrollCode code, int position);

protected:
    dravik::PreviewCameraSettings CameraSettings() const override;
    void DrawScene() override;
};
