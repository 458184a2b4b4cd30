/*
 * Turns menu commands and mouse events on a GL canvas into changes of one camera, followed by a
 * repaint. Commands enter through OnCommand, while the constructor binds the mouse handlers, which
 * share the last mouse position and the flags for pan, rotate and band. Arming the zoom window
 * redirects the next left press from rotating to a rubber band, and the release turns that band
 * into a new camera. StandardView dispatches messages while it animates, so the control may be
 * destroyed before that call ends.
 */
#include <GL/glew.h>

#include "machine/run/ui/MachineViewControl.h"

#include "ui/GLViewCanvas.h"
#include "ui/MessagePump.h"

#include "vexel/3dBoundingBox.h"
#include "vexel/3dCamera.h"
#include "vexel/3dWorld.h"

#include <wx/event.h>

#include <algorithm>
#include <cstdlib>

namespace quintar {

namespace {

constexpr UINT kFitAll = 34133;
constexpr UINT kZoomIn = 34167;
constexpr UINT kZoomOut = 34168;
constexpr UINT kZoomWindow = 34169;
constexpr int kAnimationSteps = 20;

} // namespace

CMachineViewControl::CMachineViewControl(CGLViewCanvas* canvas, C3dCamera& camera, std::function<C3dWorld*()> world)
    : m_canvas(canvas), m_camera(camera), m_world(std::move(world)) {
    m_canvas->Bind(wxEVT_LEFT_DOWN, &CMachineViewControl::OnLeftDown, this);
    m_canvas->Bind(wxEVT_LEFT_UP, &CMachineViewControl::OnLeftUp, this);
    m_canvas->Bind(wxEVT_RIGHT_DOWN, &CMachineViewControl::OnRightDown, this);
    m_canvas->Bind(wxEVT_RIGHT_UP, &CMachineViewControl::OnRightUp, this);
    m_canvas->Bind(wxEVT_MOTION, &CMachineViewControl::OnMotion, this);
    m_canvas->Bind(wxEVT_MOUSEWHEEL, &CMachineViewControl::OnWheel, this);
    // When the capture is taken away no button release arrives, so the band and both drags end
    // here; otherwise the next motion would go on stretching the band.
    m_canvas->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        m_banding = false;
        m_rotate = m_pan = false;
    });
}

// StandardView holds its own share of this flag, so it can still read it after the control is
// gone.
CMachineViewControl::~CMachineViewControl() {
    *m_alive = false;
}

bool CMachineViewControl::IsViewCommand(UINT id) {
    return id == kFitAll || (id >= 34163 && id <= 34169);
}

bool CMachineViewControl::OnCommand(UINT id) {
    // A negative result means the id is no standard view, and the switch decides.
    if (const int view = StandardViewOfCommand(id); view >= 0) {
        StandardView(view);
        return true;
    }
    switch (id) {
    case kFitAll:
        FitAll();
        return true;
    case kZoomIn:
    case kZoomOut:
        Zoom(id == kZoomIn);
        return true;
    case kZoomWindow:
        ToggleZoomWindow();
        return true;
    default:
        return false;
    }
}

bool CMachineViewControl::OnUpdateCommand(UINT id, wxUpdateUIEvent& event) const {
    // For a foreign id the event stays untouched and the caller decides on its state.
    if (!IsViewCommand(id)) return false;
    event.Enable(true);
    if (const int view = StandardViewOfCommand(id); view >= 0)
        event.Check(m_camera.m_nViewType == view);
    else if (id == kZoomWindow)
        event.Check(m_zoomWindow);
    return true;
}

void CMachineViewControl::Redraw() {
    m_canvas->Refresh(false);
}

void CMachineViewControl::StandardView(int viewType) {
    CameraPose from;
    m_camera.GetRotationAboutLookAt(&from.rotation[0], &from.rotation[1], &from.rotation[2]);
    m_camera.GetUpVector(&from.up[0], &from.up[1], &from.up[2]);
    const CameraPose to = StandardViewPose(viewType);
    const std::vector<CameraPose> frames = CameraAnimationFrames(from, to, kAnimationSteps);
    // A local copy, because the message pump below may delete this object and m_alive with it.
    // After a pump the copy is tested before any member is used again.
    const std::shared_ptr<bool> alive = m_alive;
    for (size_t i = 0; i < frames.size(); ++i) {
        const CameraPose& p = frames[i];
        m_camera.SetRotationAboutLookAt(p.rotation[0], p.rotation[1], p.rotation[2]);
        m_camera.SetUpVector(p.up[0], p.up[1], p.up[2]);
        m_camera.ComputeEyePos();
        if (i + 1 == frames.size()) break; // the target once more, not drawn again
        Redraw();
        m_canvas->Update();
        CMessagePump::PumpMessagesForMilliseconds(40);
        if (!*alive) return;
    }
    // Reached only when the animation ran to its end; until then the menu's check mark stays with
    // the former view type.
    m_camera.m_nViewType = viewType;
}

void CMachineViewControl::FitAll() {
    C3dWorld* world = m_world();
    if (!world) return;
    C3dBoundingBox box;
    // A missing world or one without bounds leaves the camera as it is.
    if (!world->GetBounds(&box)) return;
    // The GL context is made current before the fit and released after it; if that fails, the
    // camera is not touched.
    if (!m_canvas->MakeCurrent()) return;
    m_camera.FitBounds(&box);
    m_canvas->Release();
    m_canvas->Refresh(true);
}

void CMachineViewControl::Zoom(bool in, bool wheel) {
    // Only zooming in by wheel with a perspective camera can be refused, judged by the scene point
    // closest to the eye. Menu zooms pass wheel as false and skip the test, and so does a view
    // without a world.
    if (in && wheel && m_camera.m_bPerspective) {
        if (C3dWorld* world = m_world()) {
            double corner[3] = {0, 0, 0};
            const double d = world->FindClosestPointToEye(corner);
            Vec3 eye, look;
            m_camera.GetEyePos(&eye[0], &eye[1], &eye[2]);
            m_camera.GetLookAtPos(&look[0], &look[1], &look[2]);
            if (!WheelZoomInAllowed(eye, look, {corner[0], corner[1], corner[2]}, d, m_camera.m_dFieldOfViewY,
                                    m_camera.m_dNear))
                return;
        }
    }
    // One step yields the focal length and both clip planes, so the three are replaced together.
    const ZoomResult z = ZoomStep(m_camera.GetFocalLength(), m_camera.m_dFar, in, wheel, m_camera.m_bPerspective != 0);
    m_camera.m_dFar = z.farPlane;
    m_camera.m_dNear = z.nearPlane;
    m_camera.SetFocalLength(z.focal, 1);
    if (!m_canvas->MakeCurrent()) return;
    m_camera.ResetView(0, 0);
    m_canvas->Release();
    Redraw();
}

void CMachineViewControl::ToggleZoomWindow() {
    m_zoomWindow = !m_zoomWindow;
    // Arming the tool ends a pan, and either change of state drops a band in progress.
    if (m_zoomWindow) m_pan = false;
    m_banding = false;
    Redraw();
}

Vec3 CMachineViewControl::WorldPoint(int x, int y) const {
    double p[3] = {0, 0, 0};
    m_camera.GetWorldCoord(x, y, 0, p);
    return {p[0], p[1], p[2]};
}

wxRect CMachineViewControl::Band() const {
    // The corners may come in either order, and both belong to the rectangle: from (50, 40) to
    // (10, 20) gives origin (10, 20), width 41 and height 21.
    return wxRect(m_bandStart, m_bandCorner);
}

void CMachineViewControl::DrawBand(int width, int height) const {
    if (!m_banding || width <= 0 || height <= 0) return;
    // The current shader program is not among the attributes glPushAttrib saves, so it is read
    // here and set again at the end. Program 0 gives the fixed pipeline that the lines below rely
    // on.
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glUseProgram(0);
    glDisable(GL_LIGHTING);
    // Without the depth test the band lies over the whole scene, whatever is nearer to the eye.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, height, 0, -1, 1); // y downwards, as the window counts
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor3f(1, 1, 1);
    glLineWidth(1);
    glBegin(GL_LINE_LOOP);
    // One unit is one pixel here, and the half puts the line on pixel centres: pixel 10 is drawn
    // at 10.5.
    glVertex2f(m_bandStart.x + 0.5f, m_bandStart.y + 0.5f);
    glVertex2f(m_bandCorner.x + 0.5f, m_bandStart.y + 0.5f);
    glVertex2f(m_bandCorner.x + 0.5f, m_bandCorner.y + 0.5f);
    glVertex2f(m_bandStart.x + 0.5f, m_bandCorner.y + 0.5f);
    glEnd();
    // The matrix stacks are not covered by glPopAttrib, so each push is undone by hand in its own
    // matrix mode.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    glUseProgram(static_cast<GLuint>(program));
}

void CMachineViewControl::OnLeftDown(wxMouseEvent& event) {
    m_canvas->SetFocus();
    // With the mouse captured, motion and release still arrive when the pointer leaves the canvas.
    if (!m_canvas->HasCapture()) m_canvas->CaptureMouse();
    const wxPoint p = event.GetPosition();
    m_last = p;
    m_pressPoint = WorldPoint(p.x, p.y);
    // An armed zoom window takes the press for the band, so this drag does not rotate.
    if (m_zoomWindow) {
        m_banding = true;
        m_bandStart = m_bandCorner = p;
        m_bandPoint = m_pressPoint;
        return;
    }
    m_rotate = true;
}

void CMachineViewControl::OnLeftUp(wxMouseEvent& event) {
    if (m_canvas->HasCapture()) m_canvas->ReleaseMouse();
    if (m_zoomWindow && m_banding) {
        m_banding = false;
        const wxPoint p = event.GetPosition();
        const Vec3 release = WorldPoint(p.x, p.y);
        // The last two arguments are start minus release: a press at (100, 80) and a release at
        // (300, 200) pass -200 and -120. If the band is refused, the tool stays armed for another
        // try.
        if (ZoomWindowCamera(m_camera, m_bandPoint, release, m_bandStart.x - p.x, m_bandStart.y - p.y)) {
            // The near plane follows the far plane: with far at 5000 it becomes 50 in perspective,
            // and -5000 in a parallel view.
            m_camera.m_dNear = m_camera.m_bPerspective ? m_camera.m_dFar / 100 : -m_camera.m_dFar;
            m_zoomWindow = false;
        }
        Redraw();
    }
    // A negative x marks that no drag has a start, and OnMotion then leaves the camera alone until
    // the next press.
    m_last = wxPoint(-1, -1);
    m_pan = false;
}

void CMachineViewControl::OnRightDown(wxMouseEvent& event) {
    m_canvas->SetFocus();
    m_pan = true;
    m_last = event.GetPosition();
    m_pressPoint = m_rightPoint = WorldPoint(m_last.x, m_last.y);
}

void CMachineViewControl::OnRightUp(wxMouseEvent&) {
    m_pan = false;
}

void CMachineViewControl::OnMotion(wxMouseEvent& event) {
    const wxPoint p = event.GetPosition();
    // The band comes first because it needs no world and must not move the camera.
    if (m_banding) {
        m_bandCorner = p;
        Redraw();
        return;
    }
    if (!event.LeftIsDown() && !event.RightIsDown()) return;
    C3dWorld* world = m_world();
    if (!world || world->m_ObjectArray.GetCount() == 0 || m_last.x < 0) return;
    // The order sets the priority: the right button or Shift pans, even with Ctrl held; then a
    // plain left drag rotates, and Ctrl zooms.
    if (m_pan || event.ShiftDown())
        PanCamera(m_camera, m_last.x, m_last.y, p.x, p.y);
    else if (m_rotate && !event.ControlDown())
        RotateCamera(m_camera, m_last.x, m_last.y, p.x, p.y);
    else if (event.ControlDown())
        m_camera.SetFocalLength(ZoomDragFocal(m_camera.GetFocalLength(), m_last.y, p.y, m_camera.m_dFar), 1);
    // Each motion is applied relative to the previous one, so the start moves along.
    m_last = p;
    Redraw();
}

void CMachineViewControl::OnWheel(wxMouseEvent& event) {
    Zoom(event.GetWheelRotation() > 0, true);
}

} // namespace quintar
