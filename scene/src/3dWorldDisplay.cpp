// The world's render and pick loop through the OpenGL 3.3 renderer: normal frames with a deferred
// transparent pass, the point pick and the rectangle pick through the picking frame buffer, the
// measuring overlays and the bounding-volume queries.
#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <set>
#include <vector>

#include "GraphicMesh.h"
#include "lighting_technique.h"
#include "picking_technique.h"
#include "vexel/3dBoundingBox.h"
#include "vexel/3dCamera.h"
#include "vexel/3dGrid.h"
#include "vexel/3dObject.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dWorld.h"
#include "vexel/Math3d.h"
#include "vexel/PostEngineCalls.h"
#include "vexel/Vexel.h"

namespace {
// Row-major float matrix of a column-order double matrix (the fixed-function layout).
Matrix4f FromColumnOrder(const double* m) {
    Matrix4f r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r.m[row][col] = static_cast<float>(m[col * 4 + row]);
    return r;
}

// Reads the viewport once, when constructed, so a context has to be current at that moment and
// later changes are not seen.
struct Viewport {
    GLint v[4] = {0, 0, 0, 0};
    Viewport() { glGetIntegerv(GL_VIEWPORT, v); }
    unsigned Width() const { return v[2] > 0 ? static_cast<unsigned>(v[2]) : 0; }
    unsigned Height() const { return v[3] > 0 ? static_cast<unsigned>(v[3]) : 0; }
};

// Identity modelview, the camera's look-at, and the world-view-projection of the camera.
Matrix4f PlaceCamera(C3dWorld& world, C3dCamera* camera, Matrix4f* modelview) {
    glMatrixMode(GL_MODELVIEW);
    // PositionCamera builds on the current matrix, so a leftover modelview would shift the view.
    glLoadIdentity();
    camera->PositionCamera();
    if (world.m_CullFrustum) camera->ExtractFrustum();
    // The camera's matrices are read only after PositionCamera has placed it for this frame.
    const Matrix4f proj = FromColumnOrder(camera->m_dProjection);
    const Matrix4f view = FromColumnOrder(camera->m_dModelview);
    if (modelview) *modelview = view;
    // The view is applied first and the projection second; the modelview is handed out separately
    // because lighting needs it without the projection.
    return proj * view;
}

const float* Rgba(const C3dColor& c) {
    // Relies on red, green, blue and alpha lying next to each other as four floats. The pointer is
    // valid only as long as the colour object.
    return &c.m_fRed;
}
} // namespace

void C3dWorld::DisplayWorld(C3dCamera* camera, double) {
    if (!camera) return;
    SetupRC();
    // Initialisation is put off until a frame is drawn, since the techniques need the rendering
    // context.
    if (m_NeedInitialize) {
        Initialize(camera);
        m_NeedInitialize = 0;
    }
    RenderScene(camera, 0);
    // Waits until OpenGL has finished the frame; swapping buffers is left to the caller.
    glFinish();
}

void C3dWorld::RenderScene(C3dCamera* camera, int picking) {
    if (!camera) return;
    const Viewport viewport;
    Technique* technique = nullptr;
    if (picking) {
        // The technique is null until Initialize has run with a context; the frame is then skipped
        // before any state is changed.
        if (!m_PickingTechnique || !m_PickingTechnique->Enable()) return;
        technique = m_PickingTechnique;
        m_NormalFrame = false;
        m_PickingTexture.Init(viewport.Width(), viewport.Height());
        m_PickingTexture.EnableWriting();
        // Zero in each channel means that nothing was drawn: ProcessSelection and WindowSelection
        // take an ObjectType of 0 as background.
        glClearColor(0, 0, 0, 0);
    } else {
        if (!m_LightingTechnique || !m_LightingTechnique->Enable()) return;
        technique = m_LightingTechnique;
        // drawLine reads this flag to choose between lighting and picking, so it is true only
        // while a normal frame is being drawn.
        m_NormalFrame = true;
        glClearColor(m_BackgroundColor.m_fRed, m_BackgroundColor.m_fGreen, m_BackgroundColor.m_fBlue,
                     m_BackgroundColor.m_fAlpha);
        m_LightingTechnique->SetDirectionalLight(m_DirectionalLight);
    }
    m_Camera = camera;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The state is set anew for each frame, because callers and earlier passes may leave blending,
    // culling or the depth mask changed.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    Matrix4f view;
    const Matrix4f wvp = PlaceCamera(*this, camera, &view);
    if (!picking) m_LightingTechnique->SetWorldMatrix(view);
    technique->SetWVP(wvp);
    Matrix4f identity;
    identity.InitIdentity();
    technique->SetObjectMatrix(identity);

    // Meshes put in this list during the walk are drawn after the opaque ones, so that blending
    // finds the finished scene behind them.
    std::list<C3dObjectMesh*> transparent;
    for (int i = 0; i < m_ObjectArray.GetCount(); ++i)
        m_ObjectArray.GetAt(i)->DisplayOpenGL3dot3style(this, picking, &transparent, true);
    if (!picking && m_DisplayGrid && m_Grid) m_Grid->Display(this, 0, 0);

    if (!picking && !transparent.empty()) {
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still tested against the opaque depths but write none, so one
        // of them does not hide another drawn later.
        glDepthMask(GL_FALSE);
        glEnable(GL_CULL_FACE);
        GraphicFrame frame;
        frame.lighting = m_LightingTechnique;
        frame.picking = m_PickingTechnique;
        // Culling front faces first draws the far sides of the meshes; the second pass lays the
        // near sides over them. Blending depends on that order.
        for (GLenum cull : {GL_FRONT, GL_BACK}) {
            glCullFace(cull);
            for (C3dObjectMesh* mesh : transparent)
                if (mesh->m_GraphicMesh) {
                    const float colour[4] = {mesh->Color.m_fRed, mesh->Color.m_fGreen, mesh->Color.m_fBlue,
                                             mesh->Color.m_fAlpha};
                    mesh->m_GraphicMesh->Render(frame, false, colour, -1, 1, -1);
                }
        }
        // Depth writing is needed again by the overlays below.
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
    }

    const double focal = camera->GetFocalLength();
    if (m_HighLightLineShown) {
        const C3dPoint& a = m_HighLightLine[0];
        const C3dPoint& b = m_HighLightLine[1];
        drawLine(Vector3f(a.x, a.y, a.z), Vector3f(b.x, b.y, b.z), Rgba(Vexel.m_LineColor),
                 static_cast<float>(focal / 50 * Vexel.m_fLineWidth), -1);
    }
    if (m_CircleShown && m_CircleRadius > 0) DrawCircle();
    DisplayCalcHighlightedPoints();
    // The rubber band of the selection tools and the zoom window's rectangle: four lines through
    // the window corners at depth 0.
    auto drawWindowRectangle = [&](const int (&r)[2][2]) {
        // Without the depth test the rectangle stays visible in front of the scene.
        glDisable(GL_DEPTH_TEST);
        // Two opposite corners become four in order around the rectangle, so neighbours in the
        // table share an edge.
        const int corners[4][2] = {{r[0][0], r[0][1]}, {r[1][0], r[0][1]}, {r[1][0], r[1][1]}, {r[0][0], r[1][1]}};
        double p[4][3];
        for (int k = 0; k < 4; ++k)
            camera->GetCornerCoord(0, corners[k][0], corners[k][1], p[k]);
        for (int k = 0; k < 4; ++k) {
            const double* from = p[k];
            // The remainder closes the outline: the line from corner 3 goes back to corner 0.
            const double* to = p[(k + 1) % 4];
            drawLine(Vector3f(from[0], from[1], from[2]), Vector3f(to[0], to[1], to[2]),
                     Rgba(Vexel.m_LineColor), static_cast<float>(focal / 40 * Vexel.m_fLineWidth), -1);
        }
        glEnable(GL_DEPTH_TEST);
    };
    if (m_RubberBandShown) drawWindowRectangle(m_RubberBand);
    if (m_ZoomRectShown && !picking) drawWindowRectangle(m_ZoomRect);
    if (!picking && m_DisplayAxis) {
        glDisable(GL_DEPTH_TEST);
        double at[3];
        // The triad is put at the scene point under window position (50, 50), worked out anew for
        // each frame, so it keeps its place in the window as the camera moves.
        camera->GetCornerCoord(2, 50, 50, at);
        Matrix4f m;
        m.InitTranslationTransform(static_cast<float>(at[0]), static_cast<float>(at[1]),
                                   static_cast<float>(at[2]));
        m_AxisTriad.Display(&m.m[0][0], static_cast<float>(focal / 25), camera, this, -1);
        glEnable(GL_DEPTH_TEST);
    }
    if (picking) m_PickingTexture.DisableWriting();
    m_NormalFrame = false;
}

namespace {
// Draws the world (or only the restricting object) into the picking frame buffer; false without one.
bool DrawPickingFrame(C3dWorld& world, C3dCamera* camera) {
    if (!camera || !world.m_PickingTechnique || !world.m_PickingTechnique->Enable()) return false;
    glDisable(GL_BLEND);
    const Viewport viewport;
    // The buffer takes the viewport's size, so window positions can be used directly as pixel
    // positions in it.
    if (!world.m_PickingTexture.Init(viewport.Width(), viewport.Height())) return false;
    world.m_PickingTexture.EnableWriting();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    world.m_Camera = camera;
    world.m_NormalFrame = false;
    world.m_PickingTechnique->SetWVP(PlaceCamera(world, camera, nullptr));
    Matrix4f identity;
    identity.InitIdentity();
    world.m_PickingTechnique->SetObjectMatrix(identity);
    // With a restricting object set, nothing else is drawn, so nothing else can be hit, not even
    // an object in front of it.
    if (world.m_OldSelectedObject)
        world.m_OldSelectedObject->DisplayOpenGL3dot3style(&world, 1, nullptr, false);
    else
        for (int i = 0; i < world.m_ObjectArray.GetCount(); ++i)
            world.m_ObjectArray.GetAt(i)->DisplayOpenGL3dot3style(&world, 1, nullptr, true);
    // On true the picking frame buffer is still bound for writing; the caller has to call
    // DisableWriting once it no longer needs it.
    return true;
}
} // namespace

// Returns the object under a window position counted from the top left, or null over the
// background. The scene is drawn with identifiers instead of colours, and the pixel there tells
// which mesh was hit. The output pointers may be null.
C3dObject* C3dWorld::ProcessSelection(C3dCamera* camera, int x, int y, int, float* depth, int* face,
                                      unsigned*, bool) {
    if (!DrawPickingFrame(*this, camera)) return nullptr;
    // Stands before the range check, so no later return leaves the picking buffer bound.
    m_PickingTexture.DisableWriting();
    const Viewport viewport;
    if (x < 0 || y < 0 || x >= viewport.v[2] || y >= viewport.v[3]) return nullptr;
    const PickingPixel pixel =
        m_PickingTexture.ReadPixel(static_cast<unsigned>(x), static_cast<unsigned>(viewport.v[3] - y - 1));
    const int kind = static_cast<int>(pixel.ObjectType);
    if (kind <= 0) return nullptr;
    CGraphicMesh* mesh = PickingListAt(static_cast<int>(pixel.DrawIndex));
    if (!mesh || !mesh->GetOwner()) return nullptr;
    // Kind 1 is a hit on a surface. PrimID then carries the value given out as depth, while for
    // other kinds it is the index of a point.
    if (kind == 1) {
        if (face) *face = static_cast<int>(pixel.SurfaceID);
        mesh->m_nHighlightPoint = -1;
        if (depth) *depth = pixel.PrimID;
        return mesh->GetOwner();
    }
    mesh->m_nHighlightPoint = static_cast<int>(pixel.PrimID);
    // Kinds from 2 upwards number the point groups from 0, so kind 4 gives group 2. The same
    // number goes to face, and depth is left unwritten.
    mesh->m_nHighlightGroup = kind - 2;
    if (face) *face = kind - 2;
    return mesh->GetOwner();
}

// The rectangle is centred on x, y. Returns null when nothing is found, otherwise a new array that
// the caller has to delete. Objects hidden behind others leave no pixels and are not found.
C3dObjectArray* C3dWorld::WindowSelection(C3dCamera* camera, int x, int y, int width, int height) {
    // The rectangle is read from the picking frame buffer: every object drawn inside it is found,
    // whatever path drew it.
    if (!DrawPickingFrame(*this, camera)) return nullptr;
    GLint fbo = 0;
    // The picking buffer is still bound for drawing here; its name is needed to bind it for
    // reading too.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fbo);
    const Viewport viewport;
    // With x = 100 and width = 21 the columns run from 90 up to but not including 111. A width of
    // 0 still reads one column, and parts outside the window are cut off.
    const int left = std::max(0, x - width / 2),
              right = std::min(viewport.v[2], x - width / 2 + std::max(width, 1));
    const int top = std::max(0, y - height / 2),
              bottom = std::min(viewport.v[3], y - height / 2 + std::max(height, 1));
    std::vector<PickingPixel> pixels;
    if (right > left && bottom > top) {
        pixels.resize(static_cast<std::size_t>(right - left) * static_cast<std::size_t>(bottom - top));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(fbo));
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        // The lower edge is turned into a row counted from the bottom: height 600, top 10 and
        // bottom 30 read 20 rows from row 570. PickingPixel has to be exactly four floats, since
        // OpenGL writes that much per pixel into the vector.
        glReadPixels(left, viewport.v[3] - bottom, right - left, bottom - top, GL_RGBA, GL_FLOAT,
                     pixels.data());
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    }
    m_PickingTexture.DisableWriting();
    C3dObjectArray* result = nullptr;
    std::set<int> seen;
    for (const PickingPixel& p : pixels) {
        // A mesh usually covers many pixels, so each draw index is looked up once. Background
        // pixels are dropped before they reach the set.
        if (static_cast<int>(p.ObjectType) <= 0 || !seen.insert(static_cast<int>(p.DrawIndex)).second)
            continue;
        CGraphicMesh* mesh = PickingListAt(static_cast<int>(p.DrawIndex));
        C3dObject* owner = mesh ? mesh->GetOwner() : nullptr;
        // An owner that is not in this world is passed over.
        if (!owner || !FindObject(owner)) continue;
        if (!result) result = new C3dObjectArray(0); // the world keeps owning its objects
        // Several meshes can belong to one object, which is still listed once.
        if (!result->Find(owner)) result->Append(owner);
    }
    return result;
}

int C3dWorld::IsSplinePath() {
    for (int i = 0; i < m_ObjectArray.GetCount(); ++i)
        if (m_ObjectArray.GetAt(i)->IsKindOfName("C3dSplinePath")) return 1;
    return 0;
}

// Joins the bounds of the top-level objects, leaving out lights. When no object has bounds it
// returns false and box is not written.
bool C3dWorld::GetBounds(C3dBoundingBox* box) {
    if (!box) return false;
    bool found = false;
    for (int i = 0; i < m_ObjectArray.GetCount(); ++i) {
        C3dObject* object = m_ObjectArray.GetAt(i);
        if (object->IsLight()) continue;
        C3dBoundingBox one;
        if (!object->GetBounds(&one, 1, 1, 1)) continue;
        // The first bounds replace whatever the caller's box held; extending it instead would mix
        // in old values.
        if (!found)
            *box = one;
        else
            box->SetMinMax(&one);
        found = true;
    }
    return found;
}

// Compares bounding boxes, not geometry, so a result means a possible contact only. Disabled
// objects and the object itself are passed over. Null means no overlap; otherwise the caller
// deletes the array.
C3dObjectArray* C3dWorld::FindIntersectingBoundingVolumes(C3dObject* object, int refreshFrustum) {
    C3dBoundingBox box;
    if (!object || !object->GetBounds(&box, 1, 0, 0)) return nullptr;
    if (refreshFrustum && m_Camera) {
        m_Camera->PositionCamera();
        m_Camera->ExtractFrustum();
    }
    C3dObjectArray* result = nullptr;
    for (int i = 0; i < m_ObjectArray.GetCount(); ++i) {
        C3dObject* other = m_ObjectArray.GetAt(i);
        C3dBoundingBox b;
        if (other == object || !other->IsObjectEnabled() || !other->GetBounds(&b, 1, 0, 0) ||
            !box.IntersectionTest(&b))
            continue;
        if (!result) result = new C3dObjectArray(0); // the world keeps owning its objects
        result->Append(other);
    }
    return result;
}

// Returns the smallest positive distance from the eye to a corner of an object's box, or -1
// without a camera or a usable box. The camera is the one of the last drawn frame or pick.
double C3dWorld::FindClosestPointToEye(double corner[3]) {
    double best = 1e20;
    if (!m_Camera) return -1;
    m_Camera->PositionCamera();
    m_Camera->ExtractFrustum();
    double identity[16];
    IdentityMatrix4d(identity);
    for (int i = 0; i < m_ObjectArray.GetCount(); ++i) {
        C3dObject* object = m_ObjectArray.GetAt(i);
        C3dBoundingBox box;
        if (!object->IsObjectEnabled() || !object->GetBounds(&box, 1, 0, 0)) continue;
        double c[4];
        const double d = box.FindClosestCornerToEye(m_Camera, identity, c);
        // Distances of 0 or less do not count. The corner is copied with each improvement, so at
        // the end it belongs to the distance returned.
        if (d > 0 && d < best) {
            best = d;
            if (corner) CopyVec3d(c, corner);
        }
    }
    return best == 1e20 ? -1 : best;
}

void C3dWorld::DisplayCalcHighlightedPoints() {
    // A focal length of 15 gives 0.1, the same as without a camera; 30 gives 0.2.
    const double factor = m_Camera ? m_Camera->GetFocalLength() / 15 * 0.1 : 0.1;
    for (int i = 0; i < 6; ++i)
        if (m_CalcPointShown[i])
            m_CalcPoints[i].Display(this, factor * Vexel.m_fPointSize, Rgba(Vexel.m_PointHighlightColor), 0);
}

void C3dWorld::DisplayDistLines(double* from, double* to) {
    if (!from || !to) return;
    // Without a camera 15 stands in for the focal length, giving 0.3 times the line width setting.
    const double focal = m_Camera ? m_Camera->GetFocalLength() : 15;
    drawLine(Vector3f(from[0], from[1], from[2]), Vector3f(to[0], to[1], to[2]), Rgba(Vexel.m_LineColor),
             static_cast<float>(focal / 50 * Vexel.m_fLineWidth), -1);
}

// Draws the circle as 72 straight pieces of 5 degrees each. Points 0 to 2 define its plane and
// point 3 is the centre. m_CircleRadius only decides whether to draw; the size comes from the
// distance between point 0 and the centre.
void C3dWorld::DrawCircle() {
    if (!(m_CircleRadius > 0)) return;
    const double focal = m_Camera ? m_Camera->GetFocalLength() : 15;
    const float thickness = static_cast<float>(focal / 50 * Vexel.m_fLineWidth);
    const double p0[3] = {m_CalcPoints[0].x, m_CalcPoints[0].y, m_CalcPoints[0].z};
    const double p1[3] = {m_CalcPoints[1].x, m_CalcPoints[1].y, m_CalcPoints[1].z};
    const double p2[3] = {m_CalcPoints[2].x, m_CalcPoints[2].y, m_CalcPoints[2].z};
    const double centre[3] = {m_CalcPoints[3].x, m_CalcPoints[3].y, m_CalcPoints[3].z};
    double normal[3] = {0, 0, 1}, constant = 0;
    PostEngine().GetPlaneThreePoints(p0, p1, p2, normal, &constant);
    double r[16];
    AxisAngleMatrix4d(normal, 5, r);
    double current[3] = {p0[0], p0[1], p0[2]};
    for (int step = 0; step < 72; ++step) {
        // The matrix turns about the origin, so the point is taken relative to the centre, turned,
        // and moved back.
        const double rel[4] = {current[0] - centre[0], current[1] - centre[1], current[2] - centre[2], 0};
        double turned[4];
        TransformPoint4d(rel, turned, r, 0);
        const double next[3] = {turned[0] + centre[0], turned[1] + centre[1], turned[2] + centre[2]};
        drawLine(Vector3f(current[0], current[1], current[2]), Vector3f(next[0], next[1], next[2]),
                 Rgba(Vexel.m_LineColor), thickness, -1);
        CopyVec3d(next, current);
    }
}

// Stretches one shared wire mesh into each line. The transform is overwritten with each call, so
// the mesh has to be rendered before the next line is set up.
void C3dWorld::drawLine(const Vector3f& from, const Vector3f& to, const float* rgba, float thickness,
                        long drawIndex) {
    if (!m_LineMesh) return;
    double v[3] = {static_cast<double>(to.x) - from.x, static_cast<double>(to.y) - from.y,
                   static_cast<double>(to.z) - from.z};
    const double length = LengthVec3d(v);
    // A line without length has no direction and could not be normalised below; the negated test
    // also turns away a length that is not a number.
    if (!(length > 0)) return;
    double t[16], s[16], rot[16];
    // The shift moves a wire reaching from -1 to 1 along z to 0 to 2, and scaling by half the
    // length makes that 0 to length. For a length of 10 the factor is 5.
    TranslationMatrix4d(0, 0, 1, t);
    ScaleMatrix4d(thickness, thickness, length / 2, s);
    NormalizeVec3d(v);
    const double z[3] = {0, 0, 1};
    double axis[3];
    CrossVec3d(z, v, axis);
    // The cross product vanishes when the line runs along z, leaving no axis to turn about. The
    // other branch then keeps z or, for v[2] = -1, reverses it.
    if (LengthVec3d(axis) > 1e-16) {
        NormalizeVec3d(axis);
        // v[2] is the cosine of the angle to z. Rounding can push it just past 1, where acos gives
        // no number, hence the limits.
        AxisAngleMatrix4d(axis, RadToDeg(std::acos(std::max(-1.0, std::min(1.0, v[2])))), rot);
    } else {
        IdentityMatrix4d(rot);
        rot[10] = v[2];
    }
    // The start point goes into the last column, so it is applied after scaling and turning.
    rot[3] = from.x;
    rot[7] = from.y;
    rot[11] = from.z;
    double ms[16], m[16];
    // The product rot * s * t acts from right to left: shift, scale, then turn and move to the
    // start.
    MultiplyMatrix4d(rot, s, ms);
    MultiplyMatrix4d(ms, t, m);
    m_LineMesh->SetTransform(Matrix4f::FromDoubles(m));
    GraphicFrame frame;
    frame.lighting = m_LightingTechnique;
    frame.picking = m_PickingTechnique;
    m_LineMesh->Render(frame, !m_NormalFrame, rgba, -1, 1, static_cast<int>(drawIndex));
}
