// Drawing helpers of the scenery objects.
#include <GL/glew.h>

#include "SceneryDraw.h"

#include <cstring>

#include "GraphicMesh.h"
#include "lighting_technique.h"
#include "vexel/3dCamera.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dWorld.h"
#include "vexel/Math3d.h"

namespace {
// Running 64-bit hash, one xor and one multiply per byte, so the order of the Add calls matters as
// much as the values.
struct Hash {
    std::uint64_t h = 1469598103934665603ull;
    void Add(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    }
    // Hashes the object's raw bytes, so T must have no padding and no pointers to its real
    // content; otherwise equal values could give different keys.
    template <class T> void Add(const T& v) { Add(&v, sizeof v); }
};
} // namespace

CColouredTriangles::CColouredTriangles() = default;
CColouredTriangles::~CColouredTriangles() = default;

void CColouredTriangles::Draw(C3dObjectMesh& mesh, C3dWorld* world, const std::vector<C3dColor>& colours,
                              const std::vector<int>& colourOf) {
    if (!world || !mesh.Vertices || !mesh.m_Triangles) return;
    const int nv = mesh.Vertices->GetCount();
    const int nt = mesh.m_Triangles->GetCount();
    Hash key;
    key.Add(nv);
    key.Add(nt);
    // The colours enter the key by count alone. Their values are passed to Render on each draw, so
    // recolouring needs no new GPU mesh.
    key.Add(colours.size());
    for (int i = 0; i < nv; ++i) {
        const C3dPoint* p = mesh.Vertices->GetPoint(i);
        key.Add(p->x);
        key.Add(p->y);
        key.Add(p->z);
    }
    for (int i = 0; i < nt; ++i) {
        key.Add(mesh.m_Triangles->GetAt(i)->m_VertexIndices);
        key.Add(i < static_cast<int>(colourOf.size()) ? colourOf[static_cast<size_t>(i)] : -1);
    }
    // The size test also forces the first build, when m_Meshes is still empty, whatever the key
    // happens to be.
    if (key.h != m_Key || m_Meshes.size() != colours.size()) {
        m_Key = key.h;
        m_Meshes.clear();
        // One pass per colour, each pushing exactly one entry, so that m_Meshes[c] always pairs
        // with colours[c]. A colour without triangles, or one whose mesh could not be built, gets
        // a null entry that the draw loop skips.
        for (size_t c = 0; c < colours.size(); ++c) {
            std::vector<Vector3f> corners, normals;
            for (int i = 0; i < nt && i < static_cast<int>(colourOf.size()); ++i) {
                if (colourOf[static_cast<size_t>(i)] != static_cast<int>(c)) continue;
                const C3dTriangle* t = mesh.m_Triangles->GetAt(i);
                const C3dPoint* p[3];
                bool ok = true;
                for (int k = 0; k < 3; ++k)
                    ok = (p[k] = mesh.Vertices->GetPoint(static_cast<int>(t->m_VertexIndices[k]))) && ok;
                if (!ok) continue;
                Vector3f v[3];
                for (int k = 0; k < 3; ++k)
                    v[k] = Vector3f(static_cast<float>(p[k]->x), static_cast<float>(p[k]->y),
                                    static_cast<float>(p[k]->z));
                Vector3f n = (v[1] - v[0]).Cross(v[2] - v[0]);
                // A triangle with two equal corners or three in a line has a zero cross product
                // and cannot be normalised. Written as a negated test, this drops NaN coordinates
                // too.
                if (!(n.Dot(n) > 0)) continue;
                corners.insert(corners.end(), {v[0], v[1], v[2]});
                normals.push_back(n.Normalize());
            }
            std::unique_ptr<CGraphicMesh> gpu;
            if (!corners.empty()) {
                try {
                    gpu = std::make_unique<CGraphicMesh>(nullptr, std::move(corners), std::move(normals),
                                                         mesh.m_Smooth ? mesh.m_SmoothAngle : 0.0);
                } catch (const CString&) {
                    gpu.reset();
                }
            }
            m_Meshes.push_back(std::move(gpu));
        }
    }
    double m[4][4];
    mesh.GetTransformMatrix(m, 1);
    GraphicFrame frame;
    frame.lighting = world->m_LightingTechnique;
    frame.picking = world->m_PickingTechnique;
    for (size_t c = 0; c < m_Meshes.size(); ++c)
        if (m_Meshes[c] && m_Meshes[c]->IsValid()) {
            // The vertices stay in the mesh's own frame and the transform is set on each draw, so
            // moving the object does not rebuild anything.
            m_Meshes[c]->SetTransform(Matrix4f::FromDoubles(&m[0][0]));
            const C3dColor& colour = colours[c];
            const float rgba[4] = {colour.m_fRed, colour.m_fGreen, colour.m_fBlue, colour.m_fAlpha};
            m_Meshes[c]->Render(frame, false, rgba, -1, 1, -1);
        }
}

void DisplaySceneryMesh(C3dObjectMesh& mesh, C3dWorld* world, int picking, CColouredTriangles& surface,
                        const std::vector<C3dColor>& colours, const std::vector<int>& colourOf) {
    if (picking || !world) {
        // The qualified call bypasses virtual dispatch, so an override that calls this helper is
        // not entered again. A null world takes this path too.
        mesh.C3dObjectMesh::DisplayOpenGL3dot3style(world, picking, nullptr, true);
        return;
    }
    if (mesh.InitFlags & (kInitGpuBuffers | kInitVertices | kInitGroups)) {
        mesh.Initialize(world);
        mesh.ResetInitFlags(kInitGpuBuffers);
    }
    // Must come before the draw, which reads the mesh's transform matrix.
    mesh.TransformObject(world, false);
    if (mesh.ShowObjectFlag && !(world->m_Group && mesh.GroupObject))
        surface.Draw(mesh, world, colours, colourOf);
    // Runs even when the triangles above were left out, so a hidden mesh does not stop this step.
    mesh.C3dObject::DisplayOpenGL3dot3style(world, picking, nullptr, true);
}

// The current program is not part of the attribute stack, so it is read before being replaced and
// kept in m_Program. With a null camera the existing matrices stay in force; with a null object
// nothing is multiplied on. The modelview matrix mode is left selected for the caller.
CFixedFunctionScope::CFixedFunctionScope(C3dCamera* camera, C3dObject* object) {
    glGetIntegerv(GL_CURRENT_PROGRAM, &m_Program);
    glUseProgram(0);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    if (camera) glLoadMatrixd(camera->m_dProjection);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    if (camera) glLoadMatrixd(camera->m_dModelview);
    if (object) {
        double m[4][4];
        object->GetTransformMatrix(m, 1);
        double gl[16];
        std::memcpy(gl, &m[0][0], sizeof gl);
        // glMultMatrixd expects column-major order while the object's matrix is stored by rows;
        // without the transpose the translation would land in the wrong elements.
        TransposeMatrix4d(gl);
        glMultMatrixd(gl);
    }
}

// Pops must match the constructor's pushes. The texture stack belongs to the active texture unit,
// so code inside the scope has to leave the same unit active.
CFixedFunctionScope::~CFixedFunctionScope() {
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // Comes after the matrix pops because it also restores the matrix mode those pops change.
    glPopAttrib();
    glUseProgram(static_cast<GLuint>(m_Program));
}
