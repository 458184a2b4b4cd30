// The model view's navigation, mouse and keys, and its picture (print and export).
#include <GL/glew.h>
#include <GL/glu.h>

#include "MainFrame.h"
#include "ModelAccess.h"
#include "MyglApp.h"
#include "MyglDoc.h"
#include "MyglView.h"

#include "core/BuilderTexts.h"
#include "core/EngineAxes.h"
#include "core/PathPointKeys.h"
#include "core/PickRouting.h"
#include "core/ViewCommands.h"
#include "core/ProfilePoints.h"
#include "core/ViewNavigation.h"

#include "fw/Reporter.h"
#include "ui/GLViewCanvas.h"
#include "ui/ImageExport.h"
#include "ui/Commands.h"
#include "ui/MessagePump.h"
#include "ui/PrintLayout.h"
#include "ui/WindowControls.h"
#include "vexel/3dBoundingBox.h"
#include "vexel/3dGrid.h"
#include "vexel/3dObject.h"
#include "vexel/3dSplinePath.h"
#include "vexel/3dWorld.h"
#include "MotionModeless.h"
#include "vexel/3dObjectMesh.h"
#include "assembly/AssemblyTool.h"
#include "assembly/MeasurePages.h"
#include "vexel/Math3d.h"
#include "vexel/Vexel.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>

#include <cmath>
#include <vector>

#include "MachFuncs.h"
#include "TurretWizard.h"
#include "editing/ChainModeless.h"
#include "editing/CopyTool.h"

using namespace dravik;

namespace {

// The open tools' pick targets: the tools register themselves here when they exist.
class NoPickTargets : public PickTargets {
public:
    // Looks the tool up anew on each call, so the answer follows tools as they open and close.
    // Null means that no target is there for the tool.
    PickTargetProtocol* TargetFor(PickTool tool) override {
        if (tool == PickTool::Turret) return CurrentTurretWizard;
        if (tool == PickTool::Chain) return OpenChainTool;
        if (tool == PickTool::Copy) return OpenCopyTarget();
        if (tool == PickTool::Motion) return MotionPickTarget();
        if (tool == PickTool::Assembly) return AssemblyPickTarget();
        if (tool == PickTool::Measure) return MeasurePickTarget();
        return nullptr;
    }
    void MachineFunctionPicked(C3dObject* object) override {
        if (CurrentMachFuncs) CurrentMachFuncs->OnObjectPicked(object);
    }
};

// Lends one view's camera, context and world to the pick router. It holds the view by reference
// and the world by plain pointer and owns neither, so it is made on the stack for a single mouse
// event.
class ViewPickScene : public PickScene {
public:
    ViewPickScene(CMyglView& view, C3dWorld* world) : m_view(view), m_world(world) {}
    bool MakeCurrent() override { return Vexel.EnableRC(m_view.GetCanvas(), 1) != 0; }
    void Release() override { Vexel.EnableRC(nullptr, 0); }
    C3dObject* PickAt(int x, int y, int mode, float* depth, int* face, bool hint) override {
        return m_world->ProcessSelection(&m_view.Camera(), x, y, mode, depth, face, nullptr, hint);
    }
    int FindFacePoint(C3dObject* object, int face, int x, int y) override {
        return object->FindAttachmentPointIndex(&m_view.Camera(), object, face, x, y, m_world);
    }
    int FindVertex(C3dObject* object, int x, int y) override {
        // An object without attachment points answers -1, the same as an index that names no
        // point.
        return object->AttachmentPoints ? object->AttachmentPoints->FindIndex(&m_view.Camera(), object, x, y) : -1;
    }

private:
    CMyglView& m_view;
    C3dWorld* m_world;
};

PickTargets& ToolTargets() {
    static NoPickTargets targets;
    return targets;
}

// World to window coordinates with the matrices stored in the camera, so the result is only as
// fresh as those. Window y counts from the bottom, while mouse y counts from the top; callers turn
// the sign or flip the value themselves.
bool Project(const C3dCamera& c, const double p[3], double w[3]) {
    return gluProject(p[0], p[1], p[2], c.m_dModelview, c.m_dProjection, c.m_nViewport, &w[0], &w[1], &w[2]) ==
           GL_TRUE;
}

bool UnProject(const C3dCamera& c, double wx, double wy, double wz, double p[3]) {
    return gluUnProject(wx, wy, wz, c.m_dModelview, c.m_dProjection, c.m_nViewport, &p[0], &p[1], &p[2]) ==
           GL_TRUE;
}

// A zero vector is left as it is, which avoids a division by zero but means the result need not
// have length one.
void Unit(double v[3]) {
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (l > 0) v[0] /= l, v[1] /= l, v[2] /= l;
}

CMainFrame* Frame() {
    return TheMainFrame();
}

} // namespace

// Each success is to be paired with ReleaseCurrent. False also covers a view without a canvas, and
// callers then skip their GL work.
bool CMyglView::MakeCurrent() {
    return m_canvas && Vexel.EnableRC(m_canvas, 1);
}

void CMyglView::ReleaseCurrent() {
    Vexel.EnableRC(nullptr, 0);
}

// ---- standard views ---------------------------------------------------------------------------

void CMyglView::AnimateCameraTo(double rx, double ry, double rz, double ux, double uy, double uz, int steps) {
    CameraPose from{}, to{{rx, ry, rz}, {ux, uy, uz}};
    m_camera.GetRotationAboutLookAt(&from.rotation[0], &from.rotation[1], &from.rotation[2]);
    m_camera.GetUpVector(&from.up[0], &from.up[1], &from.up[2]);
    m_framesShown = 0;
    // With zero steps the camera jumps straight to the target below.
    if (steps > 0) {
        for (const CameraPose& pose : AnimationFrames(from, to, steps)) {
            m_camera.SetRotationAboutLookAt(pose.rotation[0], pose.rotation[1], pose.rotation[2]);
            m_camera.SetUpVector(pose.up[0], pose.up[1], pose.up[2]);
            m_camera.ComputeEyePos();
            ++m_framesShown;
            RequestRedraw();
            // Pumping messages lets the requested redraw be handled before the next pose is set; a
            // plain sleep would show only the end of the movement.
            CMessagePump::PumpMessagesForMilliseconds(kAnimationPauseMs);
        }
    }
    // The exact target is set once more after the frames, so the end pose does not depend on
    // interpolation or rounding.
    m_camera.SetRotationAboutLookAt(rx, ry, rz);
    m_camera.SetUpVector(ux, uy, uz);
    m_camera.ComputeEyePos();
    RequestRedraw();
}

void CMyglView::ShowStandardView(int viewType, bool animate) {
    const StandardView* v = StandardViewOf(viewType);
    // An unknown view type changes neither the camera nor the title.
    if (!v) return;
    AnimateCameraTo(v->rotation[0], v->rotation[1], v->rotation[2], v->up[0], v->up[1], v->up[2],
                    animate ? kAnimationSteps : 0);
    m_camera.m_nViewType = viewType;
    CMyglDoc* doc = GetModelDocument();
    // Built from the document's title and not from the frame's present one, so the suffixes of
    // successive views do not pile up.
    if (doc && GetFrame())
        static_cast<wxTopLevelWindow*>(GetFrame())->SetTitle(ToWxString(doc->GetTitle() + ViewSuffix(viewType)));
}

// ---- fits and zooms ---------------------------------------------------------------------------

void CMyglView::FitBox(C3dBoundingBox* box) {
    if (!MakeCurrent()) return;
    m_camera.FitBounds(box);
    ReleaseCurrent();
    if (m_canvas) m_canvas->Refresh(true);
}

void CMyglView::FitAll() {
    CMyglDoc* doc = GetModelDocument();
    if (!doc || !doc->GetWorld()) return;
    C3dBoundingBox box;
    // When the world yields no bounds, the camera stays where it is.
    if (!doc->GetWorld()->GetBounds(&box)) return;
    FitBox(&box);
}

void CMyglView::FitSelected() {
    CMyglDoc* doc = GetModelDocument();
    if (!doc || !doc->GetWorld()) return;
    C3dObject* selected = doc->GetWorld()->m_SelectedObject;
    if (!selected) {
        AfxMessageBox("Please select an object to Fit first.", MB_OK);
        return;
    }
    C3dBoundingBox box;
    if (selected->GetBounds(&box, 1, 1, 0)) FitBox(&box);
}

void CMyglView::FitProfileView() {
    CMyglDoc* doc = GetModelDocument();
    if (!doc || !doc->GetWorld()) return;
    C3dObject* selected = doc->GetWorld()->m_SelectedObject;
    C3dBoundingBox path, box;
    // Only a selected spline path with valid bounds shapes the fit. In the other cases null is
    // passed and the box is left to ProfileFitBox and the grid spacing.
    const bool isPath = selected && dynamic_cast<C3dSplinePath*>(selected) && selected->GetBounds(&path, 1, 1, 0);
    ProfileFitBox(isPath ? &path : nullptr, Vexel.m_fGridSpacing[0], Vexel.m_fGridSpacing[1], box);
    FitBox(&box);
}

void CMyglView::ZoomIn() {
    CMyglDoc* doc = GetModelDocument();
    if (!doc || !doc->GetWorld()) return;
    // In perspective the eye must not run into the model. The zoom stops when the closest point
    // lies further off the line of sight than m_dFieldOfViewY, or nearer than one and a half near
    // distances: with a near plane at 2, a point at 2.9 stops it. A distance of zero or less skips
    // the test, and a parallel view has no such limit.
    if (m_camera.m_bPerspective) {
        double corner[4] = {0, 0, 0, 0};
        const double d = doc->GetWorld()->FindClosestPointToEye(corner);
        if (d > 0) {
            double eye[3], look[3];
            m_camera.GetEyePos(&eye[0], &eye[1], &eye[2]);
            m_camera.GetLookAtPos(&look[0], &look[1], &look[2]);
            double u[3] = {eye[0] - corner[0], eye[1] - corner[1], eye[2] - corner[2]};
            double v[3] = {eye[0] - look[0], eye[1] - look[1], eye[2] - look[2]};
            Unit(u), Unit(v);
            // Rounding can push the dot product of two unit vectors just past 1, where acos gives
            // NaN; NaN would make the angle comparison false and let the zoom through.
            const double angle = std::acos(std::max(-1.0, std::min(1.0, DotVec3d(u, v)))) * 180 / M_PI;
            if (angle > m_camera.m_dFieldOfViewY || d < 1.5 * m_camera.m_dNear) return;
        }
    }
    ZoomStep(m_camera, true);
    if (!MakeCurrent()) return;
    // ResetView is called with the context current. The zoom step itself is already in the camera,
    // so it stays even if the context could not be had.
    m_camera.ResetView(0, 0);
    ReleaseCurrent();
    RequestRedraw();
}

void CMyglView::ZoomOut() {
    ZoomStep(m_camera, false);
    if (!MakeCurrent()) return;
    m_camera.ResetView(0, 0);
    ReleaseCurrent();
    RequestRedraw();
}

void CMyglView::OnZoomWindow() {
    if (CMyglDoc* doc = GetModelDocument()) doc->OnZoomWindow();
}

void CMyglView::TogglePerspective() {
    m_camera.m_bPerspective = m_camera.m_bPerspective ? 0 : 1;
    // Computed after the flip, because NearPlaneFor reads the camera and should see the new
    // projection mode.
    m_camera.m_dNear = NearPlaneFor(m_camera);
    if (!MakeCurrent()) return;
    m_camera.ResetView(0, 0);
    ReleaseCurrent();
    RequestRedraw();
}

// ---- camera drags -----------------------------------------------------------------------------

void CMyglView::FocalPoint(int x, int y, double out[3]) const {
    m_camera.GetWorldCoord(x, y, 0, out);
}

// Shifts the look-at point by whole pixels at its own depth, so the scene keeps pace with the
// mouse at that distance. The deltas are old position minus new: a drag 10 pixels to the right
// gives dx -10, the look-at point moves left and the model appears to move right. If either
// projection fails the camera is unchanged.
void CMyglView::PanCamera(int dx, int dy) {
    double look[3], w[3], moved[3];
    m_camera.GetLookAtPos(&look[0], &look[1], &look[2]);
    if (!Project(m_camera, look, w) || !UnProject(m_camera, w[0] + dx, w[1] - dy, w[2], moved)) return;
    m_camera.SetLookAtPos(moved[0], moved[1], moved[2]);
    m_camera.ComputeEyePos();
    m_camera.PositionCamera();
    // OnRButtonUp reads this to tell a pan from a plain right click, which opens the point menu.
    m_pannedSinceRightPress = true;
}

// Turns the camera about m_pivot, the point under the cursor at the press, and not about the
// look-at point. The camera is first shifted so that the pivot is the look-at point, then turned,
// and finally the shift, turned by the same rotation, is added back. Without that last step the
// view would jump to centre on the pivot.
void CMyglView::OrbitCamera(int dx, int dy) {
    double look[3], eye[3];
    m_camera.GetLookAtPos(&look[0], &look[1], &look[2]);
    m_camera.GetEyePos(&eye[0], &eye[1], &eye[2]);
    const double offset[3] = {look[0] - m_pivot[0], look[1] - m_pivot[1], look[2] - m_pivot[2]};
    m_camera.SetLookAtPos(m_pivot[0], m_pivot[1], m_pivot[2]);
    // The eye moves by the same offset as the look-at point, so viewing direction and distance are
    // kept.
    m_camera.SetEyePos(eye[0] - offset[0], eye[1] - offset[1], eye[2] - offset[2]);
    m_camera.PositionCamera();
    const double angle = OrbitAngle(dx, dy, m_camera.m_nViewport[3]);
    double l[3] = {m_pivot[0], m_pivot[1], m_pivot[2]}, w[3], p[3], q[3];
    // With no angle or a failed projection there is no axis to turn about, so the shift to the
    // pivot is taken back.
    if (angle == 0 || !Project(m_camera, l, w) || !UnProject(m_camera, w[0] + dx, w[1] - dy, w[2], p)) {
        m_camera.SetLookAtPos(look[0], look[1], look[2]);
        m_camera.SetEyePos(eye[0], eye[1], eye[2]);
        return;
    }
    // Read again because the eye was shifted along with the look-at point.
    m_camera.GetEyePos(&eye[0], &eye[1], &eye[2]);
    double m[3] = {p[0] - l[0], p[1] - l[1], p[2] - l[2]}, e[3] = {eye[0] - l[0], eye[1] - l[1], eye[2] - l[2]};
    Unit(m), Unit(e);
    double axis[3];
    // The axis is perpendicular both to the direction towards the eye and to the drag in world
    // space, so the model rolls in the direction of the mouse.
    CrossVec3d(e, m, axis);
    Unit(axis);
    double r[16], rot[16], turned[16];
    AxisAngleMatrix4d(axis, angle, r);
    m_camera.GetRotationMatrixAboutLookAt(rot);
    // The new turn stands to the left of the existing rotation, because its axis was found in
    // world coordinates.
    MultiplyMatrix4d(r, rot, turned);
    // A point a quarter of the viewport height above the pivot on the screen, 200 pixels for a
    // height of 800, gives the up direction in the world.
    UnProject(m_camera, w[0], w[1] + m_camera.m_nViewport[3] / 4, w[2], q);
    double up[3] = {q[0] - l[0], q[1] - l[1], q[2] - l[2]};
    Unit(up);
    double o[3];
    // Applies the upper three by three part of r, stored row by row, to the offset.
    for (int i = 0; i < 3; ++i)
        o[i] = r[i * 4] * offset[0] + r[i * 4 + 1] * offset[1] + r[i * 4 + 2] * offset[2];
    m_camera.SetLookAtPos(l[0] + o[0], l[1] + o[1], l[2] + o[2]);
    m_camera.SetRotationMatrixAboutLookAt(turned);
    m_camera.SetUpVector(up[0], up[1], up[2]);
    m_camera.ComputeEyePos();
    m_camera.PositionCamera();
}

// Panning comes first and wins when Shift is held or a move drag is on; then orbiting without
// Ctrl, then zooming with Ctrl. The document is used unchecked, as OnMouseMove has tested it
// before calling.
void CMyglView::NavigateCamera(bool ctrl, bool shift, int x, int y) {
    CMyglDoc* doc = GetModelDocument();
    const int dx = m_lastMouse[0] - x, dy = m_lastMouse[1] - y;
    if (doc->MoveDrag || shift) {
        PanCamera(dx, dy);
    } else if (doc->RotateDrag && !ctrl) {
        OrbitCamera(dx, dy);
    } else if (ctrl) {
        m_camera.SetFocalLength(ZoomDragFocal(m_camera.GetFocalLength(), dy, m_camera.m_dFar), 1);
        m_camera.PositionCamera();
    }
    // Each call handles only the step since the previous one. Without the update, the whole
    // distance from the press would be applied again on every move.
    m_lastMouse[0] = x, m_lastMouse[1] = y;
    doc->RedrawViews();
}

// ---- mouse ------------------------------------------------------------------------------------

void CMyglView::OnLButtonDown(bool ctrl, bool, int x, int y) {
    m_firstMovePending = true;
    CMyglDoc* doc = GetModelDocument();
    if (!doc || !doc->GetWorld()) return;
    C3dWorld* world = doc->GetWorld();
    world->m_MouseDown = 1;
    if (!doc->ZoomWindowMode) {
        if (ctrl) {
            // Ctrl turns the drag on the object and a plain press turns it on the camera. Exactly
            // one of ObjectMoveMode and CameraMode is set, which OnMouseMove relies on to choose
            // what follows the mouse.
            doc->MoveDrag = 0, doc->RotateDrag = 1, doc->CameraMode = 0, doc->ObjectMode = 0;
            doc->ObjectMoveMode = 1;
            // While a pick tool is open, a Ctrl click only toggles the face lock; it neither picks
            // nor prepares an object drag.
            if (world->m_PickToolOpen) {
                world->m_FaceLock = world->m_FaceLock ? 0 : 1;
                return;
            }
            if (C3dObject* selected = world->m_SelectedObject) {
                // Old records are cleared first so that only the axes belonging to this drag are
                // held. Axes and start angles have to be saved here, before the first move alters
                // the object.
                ClearEngineAxisRecords(EngineAxisRecords());
                SaveEngineAxes(world, selected, EngineAxisRecords());
                double m[4][4];
                selected->GetRotationMatrix(m, 0);
                MatrixToAnglesXYZ(&m[0][0], doc->ObjectDragStartAngles[0], doc->ObjectDragStartAngles[1],
                                  doc->ObjectDragStartAngles[2], 0);
                doc->ObjectDragAxesSaved = 1;
            }
        } else {
            doc->MoveDrag = 0, doc->RotateDrag = 1, doc->CameraMode = 1, doc->ObjectMode = 0;
            doc->ObjectMoveMode = 0;
        }
        // Comes after both branches because it overrides the RotateDrag they set: left presses now
        // enter profile points and must not orbit the view.
        if (doc->ExtrudeProfilePicking || doc->LatheProfilePicking) {
            world->m_DisplayGrid = 1;
            doc->PointEntry = 1;
            doc->RotateDrag = 0;
        }
    }
    ViewPickScene scene(*this, world);
    CPickRouter router(*doc, ToolTargets(), scene);
    // Taken before the pick and handed to the tools at the very end, so they receive the request
    // as it stood when the button went down.
    const PickRequest request = router.PressRequest();
    int face = -1;
    float depth = 0;
    if (!router.PressPick(ctrl, x, y, face, depth)) return;
    // Read after the pick, so that a selection made by this very press is the one used below.
    C3dObject* object = world->m_SelectedObject;
    m_lastMouse[0] = x, m_lastMouse[1] = y;
    // A depth of 0 means the pick supplied none, as after a click on empty space. The camera's
    // simulated depth then gives the orbit a pivot.
    double z = depth != 0 ? depth : m_camera.GetSimulatedZDepth(0);
    // Mouse rows are turned into GL rows: with a height of 600, y 0 becomes 599 and y 599 becomes
    // 0.
    UnProject(m_camera, x, m_camera.m_nViewport[3] - y - 1, z, m_pivot);
    FocalPoint(x, y, m_clickPoint);
    if (doc->ZoomWindowMode) {
        world->m_ZoomRectShown = 1;
        // Both corners start at the press, so the rectangle is empty until the mouse moves.
        world->m_ZoomRect[0][0] = world->m_ZoomRect[1][0] = x;
        world->m_ZoomRect[0][1] = world->m_ZoomRect[1][1] = y;
        for (int i = 0; i < 3; ++i)
            m_zoomStartPoint[i] = m_clickPoint[i];
        m_zoomStartPixel[0] = x, m_zoomStartPixel[1] = y;
    }
    if (object && doc->ObjectMode && doc->ProfilePointPicking && doc->MoveDrag && world->m_Grid)
        world->m_Grid->PointToGrid(&object->Origin[0], &object->Origin[1], &object->Origin[2]);
    if (object) AddProfilePoint(*doc, m_clickPoint);
    doc->RedrawViews();
    // Snapped only after AddProfilePoint was given the point as clicked. Later moves are measured
    // from the snapped position.
    if (doc->ProfilePointPicking && world->m_Grid)
        world->m_Grid->PointToGrid(&m_clickPoint[0], &m_clickPoint[1], &m_clickPoint[2]);
    router.DeliverToTools(request, face, x, y);
}

// Moves or turns a selected object that has no parent; one with a parent is not changed here. The
// caller has made sure that a document, a world and a selection exist. The point p matters only
// for a move, while a turn works from the mouse pixels.
void CMyglView::DragSelectedObject(int x, int y, const double p[3]) {
    CMyglDoc* doc = GetModelDocument();
    C3dObject* o = doc->GetWorld()->m_SelectedObject;
    if (o->Parent && o->AttachmentPoint) return;
    if (!o->Parent) {
        if (doc->MoveDrag) {
            // The origin is set to the point itself, so a move depends on where the mouse is and
            // not on the steps before. The world matrices are updated afterwards because they
            // follow from the new origin.
            o->SetOrigin(p[0], p[1], p[2], 0, 0);
            o->UpDateRotMatWorld();
            o->UpdateRotEngMatWorld();
            doc->NoteObjectDragged();
        } else if (doc->RotateDrag) {
            const int dx = m_lastMouse[0] - x, dy = m_lastMouse[1] - y;
            double look[3], eye[3], w[3], q[3];
            m_camera.GetLookAtPos(&look[0], &look[1], &look[2]);
            m_camera.GetEyePos(&eye[0], &eye[1], &eye[2]);
            const double angle = OrbitAngle(dx, dy, m_camera.m_nViewport[3]);
            // The signs are opposite to those in OrbitCamera, because the object goes with the
            // mouse while the camera goes against it. A drag 10 pixels to the right gives dx -10
            // and a target 10 pixels to the right.
            if (angle > 0 && Project(m_camera, look, w) && UnProject(m_camera, w[0] - dx, w[1] + dy, w[2], q)) {
                double m[3] = {q[0] - look[0], q[1] - look[1], q[2] - look[2]};
                double e[3] = {eye[0] - look[0], eye[1] - look[1], eye[2] - look[2]}, axis[3];
                Unit(m), Unit(e);
                CrossVec3d(e, m, axis);
                Unit(axis);
                double r[16], cur[4][4], next[4][4];
                AxisAngleMatrix4d(axis, angle, r);
                o->GetRotationMatrix(cur, 1);
                // The turn is multiplied onto the object's present rotation from the left, so the
                // drags add up from one move to the next.
                MultiplyMatrix4d(r, &cur[0][0], &next[0][0]);
                o->SetRotationMatrix(next, 0);
                o->UpDateRotMatWorld();
                o->UpdateRotEngMatWorld();
                doc->NoteObjectDragged();
            }
            m_lastMouse[0] = x, m_lastMouse[1] = y;
        }
    }
    doc->RedrawViews();
}

void CMyglView::OnMouseMove(bool left, bool right, bool ctrl, bool shift, int x, int y) {
    CMyglDoc* doc = GetModelDocument();
    if (!doc || !doc->GetWorld()) return;
    C3dWorld* world = doc->GetWorld();
    double p[3];
    FocalPoint(x, y, p);
    if (doc->ZoomWindowMode && left) world->m_ZoomRect[1][0] = x, world->m_ZoomRect[1][1] = y;
    // With the left button down, p becomes the distance from the click point; otherwise it stays a
    // position. The coordinates shown in the frame therefore change meaning during a left drag.
    if (left)
        for (int i = 0; i < 3; ++i)
            p[i] -= m_clickPoint[i];
    if (doc->ProfilePointPicking && world->m_Grid) world->m_Grid->PointToGrid(&p[0], &p[1], &p[2]);
    const bool button = left || right;
    // A drag counts only while the canvas has the focus or the capture, so a button held down over
    // from another window moves nothing.
    const bool focus = m_canvas && (m_canvas->HasFocus() || m_canvas->HasCapture());
    if (world->m_SelectedObject && button && focus && (doc->ObjectMode || doc->ObjectMoveMode) &&
        !doc->MotionPicking) {
        double target[3];
        FocalPoint(x, y, target);
        if (doc->ProfilePointPicking && world->m_Grid)
            world->m_Grid->PointToGrid(&target[0], &target[1], &target[2]);
        // A move needs the absolute position, since p has become an offset under the left button.
        DragSelectedObject(x, y, doc->MoveDrag ? target : p);
    }
    if (doc->CameraMode && button && focus) NavigateCamera(ctrl, shift, x, y);
    if (!button) {
        ViewPickScene scene(*this, world);
        CPickRouter router(*doc, ToolTargets(), scene);
        // Hover picks run only with no button down, for each tool whose flag is set, in the order
        // of kHoverOrder.
        for (PickTool tool : kHoverOrder)
            if (PickFlagOf(*doc, tool)) {
                router.HoverPickForTool(tool, x, y);
                doc->RedrawViews();
            }
    }
    if (!button && doc->PointEntry && (doc->ExtrudeProfilePicking || doc->LatheProfilePicking)) {
        OpenProfileEditors& editors = ProfileEditors();
        // If both editors are open, the extrude editor gets the rubber band.
        if (IProfileEditor* editor = editors.extrude ? editors.extrude : editors.lathe) {
            double at[3];
            FocalPoint(x, y, at);
            UpdateProfileRubberBand(*doc, *editor, at);
        }
    }
    if (doc->ZoomWindowMode) doc->RedrawViews();
    if (CMainFrame* frame = Frame()) frame->ShowCursorCoordinates(p);
    m_firstMovePending = false;
    // The floor grid covers what a pan brings into view.
    if (right && doc->PointEntry && (doc->ExtrudeProfilePicking || doc->LatheProfilePicking) &&
        world->m_DisplayGrid) {
        // The world holds its grid by a plain pointer, so the old one has to be deleted before its
        // pointer is overwritten.
        delete world->m_Grid;
        world->m_Grid = new C3dGrid;
        FloorGridSizeForView(m_camera, Vexel.m_fGridSize[0], Vexel.m_fGridSize[1]);
        Vexel.m_bAutoGridSize = 0;
    }
}

void CMyglView::OnLButtonUp(int x, int y) {
    CMyglDoc* doc = GetModelDocument();
    m_lastMouse[0] = m_lastMouse[1] = 0;
    const double click[3] = {m_clickPoint[0], m_clickPoint[1], m_clickPoint[2]};
    m_clickPoint[0] = m_clickPoint[1] = m_clickPoint[2] = 0;
    if (!doc || !doc->GetWorld()) return;
    // Read before FinishLeftRelease, so the decision rests on the mode in force when the button
    // came up.
    const bool zoom = doc->ZoomWindowMode != 0;
    doc->FinishLeftRelease();
    if (!zoom) return;
    (void)click;
    const auto factor = ZoomWindowFactor(m_zoomStartPixel[0] - x, m_zoomStartPixel[1] - y, m_camera.m_nViewport[2],
                                          m_camera.m_nViewport[3]);
    // Without a factor the camera keeps its place, but zoom window mode still ends below.
    if (factor) {
        double end[3];
        FocalPoint(x, y, end);
        // The middle between the two opposite corners becomes the new centre of the view.
        m_camera.SetLookAtPos((m_zoomStartPoint[0] + end[0]) / 2, (m_zoomStartPoint[1] + end[1]) / 2,
                              (m_zoomStartPoint[2] + end[2]) / 2);
        // The focal length is scaled but never falls below 1: 2000 with a factor of 0.25 gives
        // 500, while 3 would give 0.75 and is held at 1.
        m_camera.SetFocalLength(std::max(1.0, m_camera.GetFocalLength() * *factor), 1);
        m_camera.ComputeEyePos();
        if (MakeCurrent()) {
            m_camera.PositionCamera();
            m_camera.ResetView(0, 0);
            ReleaseCurrent();
            // Toggling twice ends in the projection mode it began with, but recomputes the near
            // plane for the new focal length and resets the view. The context is released first
            // because each toggle takes it for itself.
            TogglePerspective();
            TogglePerspective();
        }
    }
    doc->EndZoomWindow();
    doc->RedrawViews();
}

void CMyglView::OnRButtonDown(bool ctrl, int x, int y) {
    // Cleared at each press, so only a pan made during this press holds back the point menu on
    // release.
    m_pannedSinceRightPress = false;
    CMyglDoc* doc = GetModelDocument();
    if (!doc || !doc->GetWorld()) return;
    C3dWorld* world = doc->GetWorld();
    doc->MoveDrag = 1, doc->RotateDrag = 0;
    // The right button moves where the left one turns: the camera without Ctrl, the object with
    // it.
    doc->CameraMode = ctrl ? 0 : 1;
    doc->ObjectMode = 0;
    doc->ObjectMoveMode = ctrl ? 1 : 0;
    if (ctrl && world->m_SelectedObject) {
        ClearEngineAxisRecords(EngineAxisRecords());
        SaveEngineAxes(world, world->m_SelectedObject, EngineAxisRecords());
        doc->ObjectDragAxesSaved = 1;
    }
    m_lastMouse[0] = x, m_lastMouse[1] = y;
    FocalPoint(x, y, m_clickPoint);
    doc->RedrawViews();
}

void CMyglView::OnRButtonUp(int x, int y) {
    CMyglDoc* doc = GetModelDocument();
    if (!doc || !doc->GetWorld()) return;
    doc->FinishRightRelease();
    // The release is finished in the document before this test, so the drag also ends when no menu
    // is shown.
    if (!ShowsProfilePointMenu(*doc, m_pannedSinceRightPress) || !m_canvas) return;
    // The point commands themselves belong to the profile editors.
    wxMenu menu;
    for (const PointMenuItem& item : ProfilePointMenu(doc->GetNextSplinePointKind())) {
        if (item.command == 35308) menu.AppendSeparator();
        wxMenuItem* entry = menu.AppendCheckItem(WxCommandId(item.command), item.text);
        entry->Check(item.checked);
    }
    // Each command gets its own handler holding a copy of its id. PopupMenu returns only once the
    // menu has closed, so the menu can live on the stack.
    for (unsigned id : {35311u, 35312u, 35307u, 35313u, 35308u, 35317u})
        menu.Bind(wxEVT_MENU, [id](wxCommandEvent&) { ForwardProfileCommand(id); }, WxCommandId(id));
    m_canvas->PopupMenu(&menu, x, y);
}

void CMyglView::OnLButtonDblClk(int x, int y) {
    CMyglDoc* doc = GetModelDocument();
    if (!doc || !doc->GetWorld() || doc->AssemblyPicking) return;
    C3dWorld* world = doc->GetWorld();
    if (!MakeCurrent()) return;
    C3dObject* object = world->ProcessSelection(&m_camera, x, y, doc->ObjectMode, nullptr, nullptr, nullptr, false);
    ReleaseCurrent();
    if (object) {
        world->SetSelectedObject(object);
        doc->SelectTreeRowOf(object);
        doc->SyncEditModeWithSelection();
        // A double click on empty space drops the selection, but not a selected spline path, which
        // stays selected for further work on its points.
        doc->RedrawViews();
    } else if (world->m_SelectedObject && !dynamic_cast<C3dSplinePath*>(world->m_SelectedObject)) {
        world->ClearSelectedObject();
        doc->RedrawViews();
    }
}

void CMyglView::OnMouseWheel(int delta) {
    // Only the sign of the step counts, so a fast turn of the wheel reported as one event still
    // zooms by one step.
    if (WheelZoomStep(delta) > 0)
        ZoomIn();
    else
        ZoomOut();
}

void CMyglView::OnRButtonDblClk(int x, int y) {
    CMyglDoc* doc = GetModelDocument();
    if (!doc || !doc->GetWorld()) return;
    ViewPickScene scene(*this, doc->GetWorld());
    // The object sheets of the builder are placeholders: they change nothing.
    if (OpenAttributesAt(*doc, scene, x, y, [doc](C3dObject* object) {
            doc->ShowObjectProperties(object);
            return 0;
        }))
        doc->RedrawViews();
}

void CMyglView::OnKeyDown(int key) {
    CMyglDoc* doc = GetModelDocument();
    if (!doc || !doc->GetWorld()) return;
    C3dWorld* world = doc->GetWorld();
    if (key == WXK_INSERT) {
        // Insert and Delete work on path points when a spline path is selected. Delete then
        // removes a point and not the path, whereas any other selected object is deleted as a
        // whole.
        InsertPathPoint(world);
    } else if (key == WXK_DELETE && world->m_SelectedObject) {
        if (dynamic_cast<C3dSplinePath*>(world->m_SelectedObject))
            DeletePathPoint(world);
        else
            doc->DeleteObject(world->m_SelectedObject);
    }
    doc->RedrawViews();
}

// ---- picture ----------------------------------------------------------------------------------

wxImage CMyglView::CaptureImage() {
    // Without a context the answer is an empty image and m_picture keeps its former value. A
    // viewport of zero size also gives an empty image, but that one is stored.
    if (!MakeCurrent()) return wxImage();
    const int w = m_camera.m_nViewport[2], h = m_camera.m_nViewport[3];
    wxImage image;
    if (w > 0 && h > 0) {
        DrawModel();
        // Made current once more because the reads below need the context, whatever state
        // DrawModel left it in.
        Vexel.EnableRC(m_canvas, 1);
        std::vector<std::uint8_t> rows(BgrRowStride(w) * h);
        // With an alignment of 4, GL pads each row to a multiple of four bytes: 5 pixels take 15
        // bytes and fill 16. The stride used for the buffer has to agree, or the read would run
        // past its end or the rows would slant.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // The pixels come from the front buffer, so the picture is what the window shows.
        glReadBuffer(GL_FRONT);
        glReadPixels(0, 0, w, h, GL_BGR, GL_UNSIGNED_BYTE, rows.data());
        image = ImageFromBgrRows(w, h, rows);
    }
    ReleaseCurrent();
    m_picture = image;
    return image;
}

bool CMyglView::ExportImageTo(const CString& path) {
    const wxImage image = CaptureImage();
    // A failed capture returns false without a message; only a failed write is reported to the
    // user.
    if (!image.IsOk()) return false;
    CString error;
    if (!WriteImageFile(path, image, &error)) {
        CString text;
        text.Format("The image file '%s' could not be written. %s", path.GetString(), error.GetString());
        AfxMessageBox(text.GetString(), MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

void CMyglView::OnExportImage() {
    wxWindow* parent = m_canvas ? wxGetTopLevelParent(m_canvas) : nullptr;
    wxFileDialog dialog(parent, "Save Image As", "", "",
                        "Windows Bitmap Files (*.bmp)|*.bmp|DIB Files (*.dib)|*.dib|JPEG Files (*.jpg)|*.jpg|"
                        "PNG Files (*.png)|*.png",
                        wxFD_SAVE);
    if (dialog.ShowModal() != wxID_OK) return;
    CString path;
    // The dialog counts its filters from 0 and this call from 1, so PNG, the fourth filter, is
    // passed as 4. On failure nothing has been captured or written.
    if (!CompleteImagePath(ToCString(dialog.GetPath()), dialog.GetFilterIndex() + 1, path)) {
        AfxMessageBox("Invalid File Extension! Select either 'bmp' 'dib', 'jpg' or 'png'", MB_OK);
        return;
    }
    // Carries out pending repaints at once, so the area the file dialog covered is drawn again
    // before the picture is taken.
    if (m_canvas) m_canvas->Update();
    CString status;
    status.Format("Creating image file '%s'.", wxFileName(ToWxString(path)).GetFullName().utf8_str().data());
    CMainFrame::ReportProgress(status.GetString(), 100, 0, 100, 0);
    ExportImageTo(path);
    // Clears the progress display whether or not the export succeeded.
    CMainFrame::ReportProgress(nullptr, 0, 0, 0, 1);
}

void CMyglView::OnPrint(bool preview) {
    auto* app = dynamic_cast<CMyglApp*>(AfxGetApp());
    if (!app) return;
    // Captured before any print or preview window opens. A failed capture does not stop the run;
    // the empty image is passed on.
    const wxImage picture = CaptureImage();
    CMyglDoc* doc = GetModelDocument();
    const wxString title = doc ? ToWxString(doc->GetTitle()) : wxString("Dravik");
    wxWindow* parent = m_canvas ? wxGetTopLevelParent(m_canvas) : nullptr;
    // A preview without a picture shows an empty page.
    if (preview)
        app->PrintSetup().Preview(parent, new CPicturePrintout(title, picture), new CPicturePrintout(title, picture),
                                  title);
    else {
        CPicturePrintout printout(title, picture);
        app->PrintSetup().Print(parent, &printout, true);
    }
}
