/*
 * Runs small OpenGL preview windows: the base turns paint, size and mouse events into camera
 * changes and frames, and a derived colour cube adds scroll bars, arrow keys and a colour pick.
 * Drags, keys and scrolling change m_camera and call Refresh; the paint event that follows runs
 * RenderFrame, which loads the camera's matrices and calls the derived DrawScene. The context is
 * current only between MakeCurrent and Release, so methods that need GL take it and give it back
 * themselves.
 */
#include <GL/glew.h>

#include "WndGL.h"

#include "core/ViewCommands.h"

#include "ui/Commands.h"

#include <wx/dcclient.h>

#include <algorithm>
#include <cmath>

CWndGL::CWndGL(wxWindow* parent, wxWindowID id, const wxSize& size, long style)
    : CGLViewCanvas(parent, CGLPixelFormat(), id, wxDefaultPosition, size, style),
      m_camera(std::make_unique<C3dCamera>()) {
    Bind(wxEVT_SIZE, &CWndGL::OnSize, this);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        // On Windows a paint handler must create a wxPaintDC even when GL does the drawing;
        // otherwise the region stays invalid and paint events keep coming.
        wxPaintDC dc(this);
        RenderFrame(true);
    });
    // Empty and without Skip, so no background is erased ahead of a frame that covers the whole
    // window, which would flicker.
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    Bind(wxEVT_LEFT_DOWN, &CWndGL::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
        Dragging = 0;
        if (HasCapture()) ReleaseMouse();
        e.Skip();
    });
    Bind(wxEVT_MOTION, &CWndGL::OnMotion, this);
    // The capture is already gone here, so the drag ends without ReleaseMouse; wxWidgets expects a
    // window that captures the mouse to handle this event.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { Dragging = 0; });
    // No context menu.
    Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
}

void CWndGL::InitCamera() { dravik::ApplyPreviewCamera(*m_camera, CameraSettings()); }

void CWndGL::OnSize(wxSizeEvent& event) {
    event.Skip();
    const wxSize size = event.GetSize();
    if (!dravik::PreviewSizeApplies(size.x, size.y)) return;
    if (!MakeCurrent()) return;
    m_camera->ResetView(GetClientSize().x, GetClientSize().y);
    Release();
    Refresh(false);
}

bool CWndGL::RenderFrame(bool swap) {
    if (!MakeCurrent()) return false;
    const wxSize size = GetClientSize();
    // Comes before m_dProjection is loaded, so that the matrix belongs to the present client size.
    m_camera->ResetView(size.x, size.y);
    glUseProgram(0);
    glDrawBuffer(GL_BACK);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(m_camera->m_dProjection);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    m_camera->PositionCamera();
    DrawScene();
    // PickAt reads a pixel after this without a swap, so the drawing is completed before the
    // context is released.
    glFinish();
    if (swap) SwapBuffers();
    Release();
    return true;
}

void CWndGL::OnLeftDown(wxMouseEvent& event) {
    Dragging = 1;
    SetFocus();
    // Capture keeps motion and the button release coming when the cursor leaves the window.
    // Capturing twice is an error in wxWidgets, hence the test.
    if (!HasCapture()) CaptureMouse();
    LastMouse[0] = event.GetX(), LastMouse[1] = event.GetY();
    event.Skip();
}

void CWndGL::OnMotion(wxMouseEvent& event) {
    event.Skip();
    if (!Dragging || !event.LeftIsDown()) return;
    switch (dravik::PreviewDragKind(event.ControlDown(), event.ShiftDown())) {
    case dravik::PreviewDrag::Turn:
        dravik::PreviewTurn(*m_camera, LastMouse[0], LastMouse[1], event.GetX(), event.GetY());
        break;
    case dravik::PreviewDrag::Zoom:
        dravik::PreviewZoom(*m_camera, LastMouse[0], LastMouse[1], event.GetX(), event.GetY());
        break;
    case dravik::PreviewDrag::Pan: {
        // The eye and the look-at point follow the cursor across the window's plane.
        const double scale = (m_camera->m_dRight - m_camera->m_dLeft) / std::max(1, GetClientSize().x);
        double side[3], up[3];
        double eye[3], look[3];
        m_camera->GetEyePos(&eye[0], &eye[1], &eye[2]);
        m_camera->GetLookAtPos(&look[0], &look[1], &look[2]);
        m_camera->GetUpVector(&up[0], &up[1], &up[2]);
        const double f[3] = {look[0] - eye[0], look[1] - eye[1], look[2] - eye[2]};
        // The view direction crossed with up points to the right of the view. Its length grows
        // with the eye's distance, which the division by n removes; a zero n, from an eye on the
        // look-at point, drops the sideways part instead of dividing by zero.
        side[0] = f[1] * up[2] - f[2] * up[1], side[1] = f[2] * up[0] - f[0] * up[2], side[2] = f[0] * up[1] - f[1] * up[0];
        const double n = std::sqrt(side[0] * side[0] + side[1] * side[1] + side[2] * side[2]);
        const int dx = event.GetX() - LastMouse[0], dy = event.GetY() - LastMouse[1];
        LastMouse[0] = event.GetX(), LastMouse[1] = event.GetY();
        double offset[3];
        // Window y grows downwards, hence the minus on up. With m_dRight - m_dLeft of 8 and a
        // client width of 400, scale is 0.02, so a drag of 50 pixels right and 10 up gives 1 unit
        // along side and 0.2 along up.
        for (int i = 0; i < 3; ++i) offset[i] = (n > 0 ? side[i] / n : 0) * dx * scale - up[i] * dy * scale;
        dravik::PreviewPan(*m_camera, offset);
        break;
    }
    }
    Refresh(false);
}

// ---- the colour cube ------------------------------------------------------------------------------

CWndColorPallet::CWndColorPallet(wxWindow* parent, wxWindowID id, const wxSize& size)
    : CWndGL(parent, id, size, wxVSCROLL | wxHSCROLL) {
    // Called here and not in the base constructor, where the virtual CameraSettings would still
    // resolve to the base's defaults. The scroll bars below read the rotation it sets.
    InitCamera();
    {
        double r[3];
        m_camera->GetRotationAboutLookAt(&r[0], &r[1], &r[2]);
        // A thumb of 1 in a range of 361 gives positions 0 to 360, one per degree. The horizontal
        // bar runs against Z: a rotation of -120 makes 360 + 120 = 480 before wrapping.
        SetScrollbar(wxHORIZONTAL, static_cast<int>(dravik::WrapAngle360(static_cast<float>(360 - r[2]))), 1, 361);
        SetScrollbar(wxVERTICAL, static_cast<int>(dravik::WrapAngle360(static_cast<float>(r[0]))), 1, 361);
    }
    const auto bindScroll = [this](const wxEventTypeTag<wxScrollWinEvent>& type, dravik::ScrollCode code) {
        Bind(type, [this, code](wxScrollWinEvent& e) { OnScroll(e.GetOrientation(), code, e.GetPosition()); });
    };
    bindScroll(wxEVT_SCROLLWIN_LINEUP, dravik::ScrollCode::LineUp);
    bindScroll(wxEVT_SCROLLWIN_LINEDOWN, dravik::ScrollCode::LineDown);
    bindScroll(wxEVT_SCROLLWIN_PAGEUP, dravik::ScrollCode::PageUp);
    bindScroll(wxEVT_SCROLLWIN_PAGEDOWN, dravik::ScrollCode::PageDown);
    bindScroll(wxEVT_SCROLLWIN_THUMBRELEASE, dravik::ScrollCode::ThumbPosition);
    bindScroll(wxEVT_SCROLLWIN_THUMBTRACK, dravik::ScrollCode::ThumbTrack);
    bindScroll(wxEVT_SCROLLWIN_TOP, dravik::ScrollCode::EndScroll);
    bindScroll(wxEVT_SCROLLWIN_BOTTOM, dravik::ScrollCode::EndScroll);
    Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& e) { PickAt(e.GetX(), e.GetY()); });
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        double r[3];
        m_camera->GetRotationAboutLookAt(&r[0], &r[1], &r[2]);
        dravik::CubeTurn turn{r[0], r[2]};
        const int key = e.GetKeyCode();
        const dravik::CubeKey k = key == WXK_UP ? dravik::CubeKey::Up : key == WXK_DOWN ? dravik::CubeKey::Down
                                  : key == WXK_LEFT ? dravik::CubeKey::Left : key == WXK_RIGHT ? dravik::CubeKey::Right
                                                                                               : dravik::CubeKey::Other;
        dravik::CubeKeyDown(turn, k);
        m_camera->SetRotationAboutLookAt(turn.x, r[1], turn.z);
        dravik::CompletePreviewTurn(*m_camera);
        // The bars keep to their range.
        SetScrollPos(wxHORIZONTAL, std::clamp(turn.hScrollPos, 0, 360));
        SetScrollPos(wxVERTICAL, std::clamp(turn.vScrollPos, 0, 360));
        Refresh(false);
        e.Skip();
    });
}

dravik::PreviewCameraSettings CWndColorPallet::CameraSettings() const {
    dravik::PreviewCameraSettings s;
    s.focal = 220;
    s.rotation[0] = 320, s.rotation[1] = 0, s.rotation[2] = -120;
    s.nearPlane = 10, s.farPlane = 1000;
    return s;
}

void CWndColorPallet::DrawScene() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    // Neighbouring corners of a face differ in one bit, so each quad runs round its edge and does
    // not cross itself. Winding does not matter, as culling is off.
    static const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    glBegin(GL_QUADS);
    for (const auto& face : faces)
        for (int corner : face) {
            // Corner bits: 1 red, 2 green, 4 blue.
            const float r = (corner & 1) ? 1.f : 0.f, g = (corner & 2) ? 1.f : 0.f, b = (corner & 4) ? 1.f : 0.f;
            glColor3f(r, g, b);
            // Corner 5 has bits 1 and 4, so it is magenta at (50, -50, 50). Smooth shading without
            // light or texture keeps colour linear in position between the corners.
            glVertex3f(r * 100 - 50, g * 100 - 50, b * 100 - 50);
        }
    glEnd();
}

void CWndColorPallet::OnScroll(int orientation, dravik::ScrollCode code, int position) {
    double r[3];
    m_camera->GetRotationAboutLookAt(&r[0], &r[1], &r[2]);
    // The positions stay -1 for the codes that do not move the bar.
    dravik::CubeTurn turn{r[0], r[2], -1, -1};
    if (orientation == wxVERTICAL) {
        dravik::CubeVScroll(turn, code, position);
        if (turn.vScrollPos >= 0) SetScrollPos(wxVERTICAL, turn.vScrollPos);
    } else {
        dravik::CubeHScroll(turn, code, position);
        if (turn.hScrollPos >= 0) SetScrollPos(wxHORIZONTAL, turn.hScrollPos);
    }
    m_camera->SetRotationAboutLookAt(turn.x, r[1], turn.z);
    dravik::CompletePreviewTurn(*m_camera);
    Refresh(false);
}

void CWndColorPallet::PickAt(int x, int y) {
    // The frame stays in the back buffer, since a swap would leave that buffer's content
    // undefined. RenderFrame has released the context, so it is taken again to read.
    if (!RenderFrame(false)) return;
    if (!MakeCurrent()) return;
    const std::int64_t rgb = ReadPixel(x, y, true);
    Release();
    if (rgb < 0) return;
    // Red sits in the low byte: 0x0000FF gives red 1, green 0, blue 0. A failed read has returned
    // above, leaving PickedColor as it was and sending no message.
    PickedColor.SetColor4f(static_cast<float>(rgb & 0xFF) / 255.f, static_cast<float>((rgb >> 8) & 0xFF) / 255.f,
                           static_cast<float>((rgb >> 16) & 0xFF) / 255.f, 1);
    // PickedColor is set before the parent hears of it. The point travels with x above the low 16
    // bits and y in them: (12, 34) becomes 12 * 65536 + 34 = 786466.
    if (wxWindow* parent = GetParent())
        SendMessage(parent, WM_COLOR_PICKED, 0, (static_cast<LPARAM>(x) << 16) | static_cast<LPARAM>(y & 0xFFFF));
}
