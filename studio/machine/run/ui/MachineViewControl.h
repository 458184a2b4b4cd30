// The machine view's commands and mouse navigation on a GL canvas: standard views with their short
// animation, fit all, zoom, the zoom window with its rubber band, pan, trackball and zoom drags. The
// view owns its camera; the world is asked for at every use.
#pragma once

#include "machine/run/ViewCamera.h"

#include "fw/Types.h"

#include <wx/gdicmn.h>

#include <functional>
#include <memory>

class C3dCamera;
class C3dWorld;
class CGLViewCanvas;
class wxMouseEvent;
class wxUpdateUIEvent;

namespace quintar {

class CMachineViewControl {
public:
    CMachineViewControl(CGLViewCanvas* canvas, C3dCamera& camera, std::function<C3dWorld*()> world);
    ~CMachineViewControl();

    // The view commands 34133 and 34163 .. 34169: false for another command.
    bool OnCommand(UINT id);
    bool OnUpdateCommand(UINT id, wxUpdateUIEvent& event) const;
    static bool IsViewCommand(UINT id);
    CGLViewCanvas* Canvas() const { return m_canvas; }

    // Turns the camera to the view in 20 steps (each drawn, then 40 ms of messages).
    void StandardView(int viewType);
    void FitAll();
    void Zoom(bool in, bool wheel = false);
    void ToggleZoomWindow();
    bool ZoomWindowArmed() const { return m_zoomWindow; }

    // The rubber band of a zoom window in progress, drawn over the frame by the view's paint.
    bool HasBand() const { return m_banding; }
    wxRect Band() const;
    void DrawBand(int width, int height) const;

private:
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    Vec3 WorldPoint(int x, int y) const;
    void Redraw();

    CGLViewCanvas* m_canvas;
    // False once the view is gone: the animation's message pump may close it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    C3dCamera& m_camera;
    std::function<C3dWorld*()> m_world;
    bool m_pan = false;
    bool m_rotate = false;
    bool m_zoomWindow = false;
    bool m_banding = false;
    wxPoint m_last{-1, -1};
    wxPoint m_bandStart;
    wxPoint m_bandCorner;
    Vec3 m_pressPoint{};
    Vec3 m_rightPoint{};
    Vec3 m_bandPoint{};
};

} // namespace quintar
