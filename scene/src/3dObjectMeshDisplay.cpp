// Drawing of the mesh object: the OpenGL 3.3 path through its GPU mesh and the fixed-function overlays.
#include <GL/glew.h>

#include <cmath>
#include <vector>

#include "GraphicMesh.h"
#include "GraphicObject.h"
#include "vexel/3dCamera.h"
#include "vexel/3dPoint.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dWorld.h"
#include "vexel/Vexel.h"

namespace {
// Marker size per unit of focal length / 150.
constexpr float kMarkerSizeFactor = 0.5f;

// Alpha comes from the caller and not from c, so a highlight can be drawn opaque whatever alpha
// its own colour holds.
void ColourOf(const C3dColor& c, float out[4], float alpha)
{
    out[0] = c.m_fRed;
    out[1] = c.m_fGreen;
    out[2] = c.m_fBlue;
    out[3] = alpha;
}
} // namespace

// Builds the GPU mesh when it is flagged, draws the body or queues it as transparent, then adds
// the highlight overlays and hands over to the base class. The overlays are drawn in this call
// even when the body was put in the transparent list. Without a world or a GPU mesh the drawing
// block is skipped, but the base class call still runs.
void C3dObjectMesh::DisplayOpenGL3dot3style(C3dWorld* world, int picking, std::list<C3dObjectMesh*>* transparent,
                                            bool withChildren)
{
    // The previously selected object counts as selected too. With a null world the result is
    // false, which switches off the overlays that depend on it.
    const bool selected = world && (world->m_SelectedObject == this || world->m_OldSelectedObject == this);
    const bool component = ObjectType == 4 || ObjectType == 5;
    // The flag is cleared after Initialize so that later frames do not build the buffers again.
    // Code that changes the geometry raises kInitGpuBuffers to get a new build here.
    if (InitFlags & kInitGpuBuffers) {
        Initialize(world);
        ResetInitFlags(kInitGpuBuffers);
    }
    const C3dCamera* camera = world ? world->m_Camera : nullptr;
    // Marker size grows with the focal length. Without a camera 15 is used, giving 15 / 150 * 0.5
    // = 0.05.
    const float marker = static_cast<float>((camera ? camera->GetFocalLength() : 15.0) / 150.0) * kMarkerSizeFactor;
    if (m_GraphicMesh && world) {
        TransformObject(world, false);
        double m[4][4];
        GetTransformMatrix(m, 1);
        m_GraphicMesh->SetTransform(Matrix4f::FromDoubles(&m[0][0]));
        const bool hidden = !ShowObjectFlag || (world->m_Group && GroupObject);
        if (!hidden) {
            GraphicFrame frame;
            frame.lighting = world->m_LightingTechnique;
            frame.picking = world->m_PickingTechnique;
            if (C3dObjectMesh* ball = dynamic_cast<C3dObjectMesh*>(world->m_Ball))
                frame.ball = ball->m_GraphicMesh;
            float colour[4];
            ColourOf(Color, colour, Color.m_fAlpha);
            // Raising alpha to 1 also keeps the selected mesh out of the transparent list, because
            // the next test looks at this value.
            if (world->m_OpaqueSelection && selected)
                colour[3] = 1;
            // A translucent mesh is queued when the caller gave a list and drawn at once when it
            // did not. In a picking pass the body is left out if another object is the previously
            // selected one.
            if (colour[3] < 1.0f && transparent)
                transparent->push_back(this);
            else if (!(picking && !selected && world->m_OldSelectedObject))
                m_GraphicMesh->Render(frame, picking != 0, colour, -1, 1, -1);
            // The face highlight and the point highlight exclude each other through
            // PointHighlight: 0 draws the face here, any other value draws markers below. Object
            // types 4 and 5 get neither.
            if (HighlightedFace >= 0 && PointHighlight == 0 && selected && !component) {
                float hl[4];
                ColourOf(Vexel.m_PolygonHighlightColor, hl, 1);
                m_GraphicMesh->Render(frame, picking != 0, hl, HighlightedFace, 1, -1);
            }
            // With PointHighlight 2 the group argument is -1 instead of the highlighted face
            // number.
            if (PointHighlight != 0 && !component && selected) {
                float mk[4];
                ColourOf(Vexel.m_PointColor, mk, Vexel.m_PointColor.m_fAlpha);
                m_GraphicMesh->DrawAttachmentPoints(frame, picking != 0, mk, marker,
                                                    PointHighlight == 2 ? -1 : HighlightedFace, -1);
            }
            // The highlighted point lives in the GPU mesh, not in this object. Once the mesh is no
            // longer selected both numbers go back to -1, so an old highlight does not reappear at
            // the next selection.
            if (m_GraphicMesh->m_nHighlightGroup >= 0 && m_GraphicMesh->m_nHighlightPoint >= 0) {
                if (selected) {
                    float pk[4];
                    ColourOf(Vexel.m_PointHighlightColor, pk, 1);
                    m_GraphicMesh->DrawAttachmentPoints(frame, picking != 0, pk, marker,
                                                        m_GraphicMesh->m_nHighlightGroup,
                                                        m_GraphicMesh->m_nHighlightPoint);
                } else
                    m_GraphicMesh->m_nHighlightGroup = m_GraphicMesh->m_nHighlightPoint = -1;
            }
            // PickTables holds 4 by 4 pairs: table 0 gives the group and table 1 the point within
            // it. A slot with -1 in either table is empty.
            if (PickHighlightActive) {
                float pk[4];
                ColourOf(Vexel.m_PointHighlightColor, pk, 1);
                for (int r = 0; r < 4; ++r)
                    for (int c = 0; c < 4; ++c)
                        if (PickTables[0][r][c] != -1 && PickTables[1][r][c] != -1)
                            m_GraphicMesh->DrawAttachmentPoints(frame, picking != 0, pk, marker, PickTables[0][r][c],
                                                                PickTables[1][r][c]);
            }
        }
    }
    if (!(picking && world && world->m_OldSelectedObject == this))
        C3dObject::DisplayOpenGL3dot3style(world, picking, transparent, withChildren);
}

// Paints the selected triangles over the mesh in immediate mode, using the polygon highlight
// colour.
void C3dObjectMesh::DisplaySelectedFaces(C3dWorld*, C3dCamera*)
{
    if (m_NumSelected == 0 || !Vertices)
        return;
    // Lighting and texturing would alter the flat highlight colour. Their state is read first so
    // that they are switched back on only if they were on before.
    const GLboolean lighting = glIsEnabled(GL_LIGHTING);
    const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The negative offset pulls the fill towards the viewer, so it wins the depth test against the
    // same triangles already drawn at equal depth.
    glPolygonOffset(-1, -1);
    // OpenGL reads four floats from this address, so red, green, blue and alpha must stay adjacent
    // and in that order in C3dColor.
    glColor4fv(&Vexel.m_PolygonHighlightColor.m_fRed);
    for (int i = 0; i < m_NumSelected && i < m_SelectedTriangles.GetSize(); ++i) {
        const C3dTriangle* t = m_SelectedTriangles[i];
        glBegin(GL_TRIANGLES);
        // If a corner is missing, fewer than three vertices are sent and OpenGL drops the
        // incomplete triangle.
        for (int k = 0; k < 3; ++k)
            if (const C3dPoint* p = Vertices->GetPoint(static_cast<int>(t->m_VertexIndices[k])))
                glVertex3d(p->x, p->y, p->z);
        glEnd();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    if (lighting)
        glEnable(GL_LIGHTING);
    if (texturing)
        glEnable(GL_TEXTURE_2D);
}

// Colour and state are set once here, and the groups draw their normals under them.
void C3dObjectMesh::DisplayNormals()
{
    const GLboolean lighting = glIsEnabled(GL_LIGHTING);
    const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glColor4fv(&Vexel.m_NormalsColor.m_fRed);
    for (POSITION pos = m_Groups.GetHeadPosition(); pos;)
        m_Groups.GetNext(pos)->DisplayNormals(this);
    if (lighting)
        glEnable(GL_LIGHTING);
    if (texturing)
        glEnable(GL_TEXTURE_2D);
}

void C3dObjectMesh::DisplayBoundingVolume()
{
    for (POSITION pos = m_Groups.GetHeadPosition(); pos;)
        m_Groups.GetNext(pos)->DisplayBoundingVolume();
    C3dObject::DisplayBoundingVolume();
}

// Draws a ball at each attachment point named in PickTables and restores colour, lighting and
// texturing afterwards.
void C3dObjectMesh::DisplayHighlightedPoints(C3dWorld* world, double size, C3dColor* colour)
{
    const GLboolean lighting = glIsEnabled(GL_LIGHTING);
    const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
    GLfloat saved[4] = {1, 1, 1, 1};
    glGetFloatv(GL_CURRENT_COLOR, saved);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glPointSize(static_cast<float>(size * kMarkerSizeFactor));
    const C3dColor& c = colour ? *colour : Vexel.m_PointColor;
    glColor4fv(&c.m_fRed);
    // The ball scales with the focal length so that it follows the zoom. Size 10 with focal length
    // 30 gives 10 * 0.1 * (30 / 15) * 0.5 = 1.
    double ball = size * 0.1;
    if (world && world->m_Camera)
        ball *= world->m_Camera->GetFocalLength() / 15.0;
    ball *= kMarkerSizeFactor;
    glColor4fv(&Vexel.m_PointHighlightColor.m_fRed);
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) {
            if (PickTables[0][r][k] == -1 || PickTables[1][r][k] == -1)
                continue;
            double p[3];
            // A table entry may name a group or a point that the mesh does not have; such an entry
            // is skipped and the rest are still drawn.
            C3dTriangleGroup* g = FindGroup(PickTables[0][r][k]);
            if (!g || !g->GetAttachmentCoords(PickTables[1][r][k], this, p))
                continue;
            C3dPoint(p[0], p[1], p[2], 0).Display(world, ball, &Vexel.m_PointHighlightColor.m_fRed, 0);
        }
    glColor4fv(saved);
    if (lighting)
        glEnable(GL_LIGHTING);
    if (texturing)
        glEnable(GL_TEXTURE_2D);
}

// ---- attachment points of a face group ------------------------------------------------------------

namespace {
// A non-null result implies that graphic is set too, and the callers rely on this when they use
// graphic without a test of their own. A null object or one that is not a mesh gives null.
const CGraphicObject* GraphicGroup(C3dObject* mesh, int group, const CGraphicMesh*& graphic) {
    auto* m = dynamic_cast<C3dObjectMesh*>(mesh);
    graphic = m ? m->m_GraphicMesh : nullptr;
    return graphic ? graphic->GetGroup(group) : nullptr;
}
} // namespace

// Finds the group's attachment point under the screen position x, y that is nearest in depth. The
// result is a place in the group's own list, not a mesh-wide point number, and -1 means no hit.
int C3dObject::FindAttachmentPointIndex(C3dCamera* camera, C3dObject* mesh, int group, int x, int y, C3dWorld*) {
    const CGraphicMesh* graphic = nullptr;
    const CGraphicObject* g = GraphicGroup(mesh, group, graphic);
    if (!g || !camera) return -1;
    const std::vector<unsigned>& numbers = g->AttachmentPointNumbers();
    const std::vector<Vector3f>& points = graphic->AttachmentPoints();
    double best = 0;
    int found = -1;
    for (size_t i = 0; i < numbers.size(); ++i) {
        // The group's numbers index the mesh-wide point list, so a number past its end is passed
        // over.
        if (numbers[i] >= points.size()) continue;
        const Vector3f& v = points[numbers[i]];
        const double p[3] = {v.x, v.y, v.z};
        const double depth = ProjectPointHitTest(p, camera, mesh->EngineWorldMatrix, x, y, 10u);
        // A depth of 0 or less counts as a miss. Testing found < 0 lets the first hit in, although
        // best still holds 0 then.
        if (depth > 0 && (found < 0 || depth < best)) best = depth, found = static_cast<int>(i);
    }
    return found;
}

// Finds the nearest point by distance in space. The stored points are compared without a
// transform, so x, y, z must be in the mesh's own coordinates. The result is again a place in the
// group's list.
int C3dObject::FindAttachmentPointIndex(C3dCamera*, C3dObject* mesh, int group, double x, double y, double z) {
    const CGraphicMesh* graphic = nullptr;
    const CGraphicObject* g = GraphicGroup(mesh, group, graphic);
    if (!g) return -1;
    const std::vector<unsigned>& numbers = g->AttachmentPointNumbers();
    const std::vector<Vector3f>& points = graphic->AttachmentPoints();
    double best = 0;
    int found = -1;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i] >= points.size()) continue;
        const Vector3f& v = points[numbers[i]];
        const double d = std::sqrt((v.x - x) * (v.x - x) + (v.y - y) * (v.y - y) + (v.z - z) * (v.z - z));
        if (d > 0 && (found < 0 || d < best)) best = d, found = static_cast<int>(i);
    }
    return found;
}
