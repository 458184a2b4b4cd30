// The NURBS surface: the flat net, clamped knots, the patch drawn through GLU or evaluated for the
// shader renderer, and the block text.
#include "vexel/3dObjectNURB.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

#include "GraphicMesh.h"
#include "LibraryMessages.h"
#include "fw/Diagnostics.h"
#include "vexel/3dPoint.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"

IMPLEMENT_DYNCREATE(C3dObjectNURB, C3dObject)

namespace vexel {
// The counter is a function-local static, so it exists on first use whatever order the program's
// statics are built in. The comma expression registers it during the first call, before a number
// has been handed out.
unsigned int& NurbNameNum() {
    static unsigned int counter = 0;
    static const bool registered = (AddNamingCounter(counter), true);
    (void)registered;
    return counter;
}
} // namespace vexel

namespace {
// The patch GLU is drawing, for its error callback.
C3dObjectNURB* g_Drawing = nullptr;

// Smoothing angle of the shader-path surface: the patch is one smooth span.
constexpr double kSmoothAngle = 60.0;

// The lower bound of 2 matters because InitVertices and the texture coordinates divide by count -
// 1.
bool CountInRange(int n) {
    return n >= 2 && n <= C3dObjectNURB::kMaxNetPoints;
}

// Bernstein weights of degree n - 1 at t, by the triangular scheme (stable for any degree).
void Bernstein(int n, double t, std::vector<double>& b) {
    b.assign(static_cast<std::size_t>(n), 0.0);
    b[0] = 1;
    // Pass k raises the degree by one. The old weight at j is split into a (1 - t) share that
    // stays at j and a t share that saved carries to j + 1. With n = 3 and t = 0.5 the weights go
    // from 1 to 0.5, 0.5 and then to 0.25, 0.5, 0.25, so their sum stays 1.
    for (int k = 1; k < n; ++k) {
        double saved = 0;
        for (int j = 0; j < k; ++j) {
            const double tmp = b[static_cast<std::size_t>(j)];
            b[static_cast<std::size_t>(j)] = saved + (1 - t) * tmp;
            saved = t * tmp;
        }
        b[static_cast<std::size_t>(k)] = saved;
    }
}

// A zero vector is left as it is instead of being divided by zero, so callers can still receive a
// zero normal.
void Normalize(double* v) {
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (l > 0)
        for (int k = 0; k < 3; ++k)
            v[k] /= l;
}
} // namespace

// GLU passes the callback an error code and nothing else, so the object at fault is found through
// g_Drawing. With none set, the message is traced without a name.
void NurbsErrorCallback(unsigned code) {
    const char* text = reinterpret_cast<const char*>(gluErrorString(code));
    std::string message = std::string("NURBS error occured: ") + (text ? text : "unknown error");
    if (g_Drawing) {
        // A faulty surface would report the same error at each redraw, so a repeat of the last
        // message is dropped. The stored text has no name prefix, which is why the comparison
        // comes before the name is added.
        if (g_Drawing->m_NurbsError == message) return;
        g_Drawing->m_NurbsError = message;
        message = std::string(g_Drawing->Name.GetString()) + ": " + message;
    }
    fw::TraceFormat("%s\n", message.c_str());
}

C3dObjectNURB::C3dObjectNURB() {
    ObjectType = 0;
    SolidColor = 1;
    Name.Format("NURB %u", vexel::NurbNameNum()++);
    m_Renderer = gluNewNurbsRenderer();
    // Without a renderer the object still works as data: RenderImmediateMode returns early and the
    // destructor skips the delete.
    if (m_Renderer)
        gluNurbsCallback(m_Renderer, GLU_ERROR, reinterpret_cast<_GLUfuncptr>(NurbsErrorCallback));
}

C3dObjectNURB::~C3dObjectNURB() {
    if (m_Renderer) gluDeleteNurbsRenderer(m_Renderer);
}

// Guards the code that indexes the net as i * v + j. The product is widened to long long because
// two counts that are each in range can still overflow an int; the plain int product is reached
// only once the bound has held.
bool C3dObjectNURB::IsNetValid() const {
    return CountInRange(m_NumUCtrlPnts) && CountInRange(m_NumVCtrlPnts) &&
           static_cast<long long>(m_NumUCtrlPnts) * m_NumVCtrlPnts <= kMaxNetPoints && Vertices &&
           Vertices->GetCount() == m_NumUCtrlPnts * m_NumVCtrlPnts;
}

void C3dObjectNURB::InitVertices() {
    const int u = m_NumUCtrlPnts, v = m_NumVCtrlPnts;
    // The spacing divides by count - 1.
    if (!CountInRange(u) || !CountInRange(v) || static_cast<long long>(u) * v > kMaxNetPoints) return;
    if (!CreateVerticeArray(u * v)) return;
    // Points are stored u-major and centred on the origin in the z = 0 plane. With 4 points and a
    // width of 3, x runs -1.5, -0.5, 0.5, 1.5.
    for (int i = 0; i < u; ++i)
        for (int j = 0; j < v; ++j)
            Vertices->GetPoint(i * v + j)->SetOrigin(i * m_Width / (u - 1) - m_Width / 2,
                                                     j * m_Depth / (v - 1) - m_Depth / 2, 0);
    InitKnots();
}

// Builds n zeros followed by n ones for n control points, for example 0 0 0 0 1 1 1 1 for four.
// That makes the order equal to the point count and the patch a single Bezier span, which is why
// Triangles can use plain Bernstein weights. Returns 0, or -1 when memory runs out.
int C3dObjectNURB::InitKnots() {
    const int counts[2] = {m_NumUCtrlPnts, m_NumVCtrlPnts};
    std::vector<double>* knots[2] = {&m_UKnots, &m_VKnots};
    for (int k = 0; k < 2; ++k) {
        try {
            // A count out of range gives an empty knot vector and no error; RenderImmediateMode
            // compares the sizes with the counts before drawing.
            const int n = counts[k] > 0 && counts[k] <= kMaxNetPoints ? counts[k] : 0;
            knots[k]->assign(static_cast<std::size_t>(2 * n), 0.0);
            for (int i = n; i < 2 * n; ++i)
                (*knots[k])[static_cast<std::size_t>(i)] = 1.0;
        } catch (const std::bad_alloc&) {
            // The failed vector is emptied so that its size no longer matches the net. If U fails,
            // V keeps its former contents.
            knots[k]->clear();
            ShowLibraryError(k == 0 ? "Not enought memory to create U Knot Array!"
                                    : "Not enought memory to create V Knot Array!");
            return -1;
        }
    }
    return 0;
}

// Samples the patch on a regular parameter grid and cuts each grid cell into two triangles. An
// invalid net gives an empty list, which callers must accept.
std::vector<NurbTriangle> C3dObjectNURB::Triangles() const {
    std::vector<NurbTriangle> out;
    if (!IsNetValid()) return out;
    const int u = m_NumUCtrlPnts, v = m_NumVCtrlPnts;
    // The clamp works on local copies, so the members keep the values that were set or read. A
    // lower limit of 1 also keeps the divisions by su and sv below from dividing by zero.
    const int su = std::clamp(m_NumUSegments, 1, kMaxSegments),
              sv = std::clamp(m_NumVSegments, 1, kMaxSegments);
    // Points and normals of the (su + 1) x (sv + 1) samples.
    std::vector<std::array<double, 3>> pos(static_cast<std::size_t>((su + 1) * (sv + 1)));
    std::vector<std::array<double, 3>> nrm(pos.size());
    // Weights depend only on the row or the column, so they are computed once per grid line and
    // shared by the samples on it.
    std::vector<std::vector<double>> bu(static_cast<std::size_t>(su + 1)),
        bv(static_cast<std::size_t>(sv + 1));
    for (int a = 0; a <= su; ++a)
        Bernstein(u, static_cast<double>(a) / su, bu[static_cast<std::size_t>(a)]);
    for (int b = 0; b <= sv; ++b)
        Bernstein(v, static_cast<double>(b) / sv, bv[static_cast<std::size_t>(b)]);
    for (int a = 0; a <= su; ++a)
        for (int b = 0; b <= sv; ++b) {
            std::array<double, 3> p = {0, 0, 0};
            for (int i = 0; i < u; ++i) {
                const double wu = bu[static_cast<std::size_t>(a)][static_cast<std::size_t>(i)];
                // At a = 0 only the first weight is non-zero and at a = su only the last, so this
                // saves whole inner loops on the borders.
                if (wu == 0) continue;
                for (int j = 0; j < v; ++j) {
                    const double w = wu * bv[static_cast<std::size_t>(b)][static_cast<std::size_t>(j)];
                    const C3dPoint* c = Vertices->GetPoint(i * v + j);
                    p[0] += w * c->x;
                    p[1] += w * c->y;
                    p[2] += w * c->z;
                }
            }
            pos[static_cast<std::size_t>(a * (sv + 1) + b)] = p;
        }
    auto at = [&](int a, int b) -> const std::array<double, 3>& {
        return pos[static_cast<std::size_t>(a * (sv + 1) + b)];
    };
    // Normals from the neighbouring samples (one-sided at the border).
    for (int a = 0; a <= su; ++a)
        for (int b = 0; b <= sv; ++b) {
            // Clamping the index makes the difference one-sided at the edges: a = 0 uses samples 0
            // and 1, an inner a uses a - 1 and a + 1. The different spans don't matter because the
            // result is normalised.
            const auto &u0 = at(std::max(a - 1, 0), b), &u1 = at(std::min(a + 1, su), b);
            const auto &v0 = at(a, std::max(b - 1, 0)), &v1 = at(a, std::min(b + 1, sv));
            const double du[3] = {u1[0] - u0[0], u1[1] - u0[1], u1[2] - u0[2]};
            const double dv[3] = {v1[0] - v0[0], v1[1] - v0[1], v1[2] - v0[2]};
            // The cross product is du x dv. On the flat net with positive sizes, u runs along x
            // and v along y, so the normal points to +z.
            double n[3] = {du[1] * dv[2] - du[2] * dv[1], du[2] * dv[0] - du[0] * dv[2],
                           du[0] * dv[1] - du[1] * dv[0]};
            // Where neighbouring samples coincide the cross product is zero and the normal stays
            // zero; the shader path has a fallback for that.
            Normalize(n);
            nrm[static_cast<std::size_t>(a * (sv + 1) + b)] = {n[0], n[1], n[2]};
        }
    auto corner = [&](int a, int b) {
        NurbCorner c;
        const std::size_t k = static_cast<std::size_t>(a * (sv + 1) + b);
        for (int q = 0; q < 3; ++q) {
            c.p[q] = pos[k][static_cast<std::size_t>(q)];
            c.n[q] = nrm[k][static_cast<std::size_t>(q)];
        }
        return c;
    };
    out.reserve(static_cast<std::size_t>(2 * su * sv));
    for (int a = 0; a < su; ++a)
        for (int b = 0; b < sv; ++b) {
            // Both triangles go round the cell in the same direction, counter-clockwise about the
            // normals computed above. Swapping two corners would turn a triangle against its
            // normal.
            out.push_back({{corner(a, b), corner(a + 1, b), corner(a + 1, b + 1)}});
            out.push_back({{corner(a, b), corner(a + 1, b + 1), corner(a, b + 1)}});
        }
    return out;
}

// ---- drawing ---------------------------------------------------------------------------------------

void C3dObjectNURB::RenderImmediateMode(unsigned int, int, int) {
    const int u = m_NumUCtrlPnts, v = m_NumVCtrlPnts;
    // GLU reads 2u and 2v knots through bare pointers, so vectors of another size, as after a
    // failed InitKnots, must stop the drawing here.
    if (!m_Renderer || !IsNetValid() || m_UKnots.size() != static_cast<std::size_t>(2 * u) ||
        m_VKnots.size() != static_cast<std::size_t>(2 * v))
        return;
    // Five values per point, u-major: the vertex (x, y, z), then its texture coordinates (s, t).
    std::vector<GLfloat> control(static_cast<std::size_t>(5 * u * v));
    for (int i = 0; i < u; ++i)
        for (int j = 0; j < v; ++j) {
            const C3dPoint* p = Vertices->GetPoint(i * v + j);
            GLfloat* c = &control[static_cast<std::size_t>(5 * (i * v + j))];
            c[0] = static_cast<GLfloat>(p->x);
            c[1] = static_cast<GLfloat>(p->y);
            c[2] = static_cast<GLfloat>(p->z);
            // Evenly spaced coordinates on the control points make s and t equal to the surface
            // parameters, each running from 0 to 1 over the patch.
            c[3] = static_cast<GLfloat>(i) / static_cast<GLfloat>(u - 1);
            c[4] = static_cast<GLfloat>(j) / static_cast<GLfloat>(v - 1);
        }
    std::vector<GLfloat> sKnots(m_UKnots.begin(), m_UKnots.end()), tKnots(m_VKnots.begin(), m_VKnots.end());
    // Must be set before the GLU calls below and cleared after gluEndSurface, so that errors are
    // reported under this object's name and not under that of one drawn earlier.
    g_Drawing = this;
    glEnable(GL_NORMALIZE);
    gluNurbsProperty(m_Renderer, GLU_DISPLAY_MODE, GLU_FILL);
    // Domain-distance sampling takes steps per unit of parameter. The knots span 0 to 1, so the
    // step value is the number of segments across the whole patch.
    gluNurbsProperty(m_Renderer, GLU_SAMPLING_METHOD, GLU_DOMAIN_DISTANCE);
    gluNurbsProperty(m_Renderer, GLU_U_STEP,
                     static_cast<GLfloat>(std::clamp(m_NumUSegments, 1, kMaxSegments)));
    gluNurbsProperty(m_Renderer, GLU_V_STEP,
                     static_cast<GLfloat>(std::clamp(m_NumVSegments, 1, kMaxSegments)));
    gluBeginSurface(m_Renderer);
    // The strides count floats: 5 * v to the next u point, 5 to the next v point. The offset of 3
    // skips x, y, z to reach s and t. The orders u and v equal the point counts, matching the 2n
    // knots of InitKnots.
    gluNurbsSurface(m_Renderer, 2 * u, sKnots.data(), 2 * v, tKnots.data(), 5 * v, 5, control.data() + 3, u,
                    v, GL_MAP2_TEXTURE_COORD_2);
    gluNurbsSurface(m_Renderer, 2 * u, sKnots.data(), 2 * v, tKnots.data(), 5 * v, 5, control.data(), u, v,
                    GL_MAP2_VERTEX_3);
    gluEndSurface(m_Renderer);
    glDisable(GL_NORMALIZE);
    g_Drawing = nullptr;
}

// Keeps a mesh built from the net and rebuilds it only when the net or the segment counts change,
// then hands over to the base class, which is called even when the surface itself is hidden or
// skipped.
void C3dObjectNURB::DisplayOpenGL3dot3style(C3dWorld* world, int picking,
                                            std::list<C3dObjectMesh*>* transparent, bool withChildren) {
    // The surface is not pickable (the picking pass names meshes); the children are.
    if (world && !picking && ShowObjectFlag && !(world->m_Group && GroupObject)) {
        // The counts are part of the key because the same 16 points form different surfaces as 4 x
        // 4 and 2 x 8. Width and depth are left out: they act only through the points.
        std::vector<double> inputs{static_cast<double>(m_NumUCtrlPnts), static_cast<double>(m_NumVCtrlPnts),
                                   static_cast<double>(m_NumUSegments), static_cast<double>(m_NumVSegments)};
        for (int i = 0; Vertices && i < Vertices->GetCount(); ++i) {
            const C3dPoint* p = Vertices->GetPoint(i);
            inputs.insert(inputs.end(), {p->x, p->y, p->z});
        }
        if (inputs != m_GpuInputs) {
            m_GpuInputs = std::move(inputs);
            // The old mesh goes first, so a net that has become invalid shows nothing instead of
            // its former surface.
            m_GraphicMesh.reset();
            std::vector<Vector3f> corners, faceNormals;
            for (const NurbTriangle& t : Triangles()) {
                Vector3f sum;
                for (const NurbCorner& c : t.c) {
                    corners.emplace_back(static_cast<float>(c.p[0]), static_cast<float>(c.p[1]),
                                         static_cast<float>(c.p[2]));
                    sum += Vector3f(static_cast<float>(c.n[0]), static_cast<float>(c.n[1]),
                                    static_cast<float>(c.n[2]));
                }
                // One normal per triangle, taken from the sum of its three corner normals. Zero or
                // cancelling normals give +z instead of a division by zero.
                faceNormals.push_back(sum.Dot(sum) > 0 ? sum.Normalize() : Vector3f(0, 0, 1));
            }
            if (!corners.empty()) {
                try {
                    m_GraphicMesh = std::make_unique<CGraphicMesh>(nullptr, std::move(corners),
                                                                   std::move(faceNormals), kSmoothAngle);
                } catch (const CString& error) {
                    // Reported once: the same net is not tried again until it changes.
                    fw::TraceFormat("%s: %s\n", Name.GetString(), error.GetString());
                    m_GraphicMesh.reset();
                }
            }
        }
        if (m_GraphicMesh && m_GraphicMesh->IsValid()) {
            // Transform and colour are passed at each draw and are not in the rebuild key, so
            // moving or recolouring the object reuses the mesh.
            double m[4][4];
            GetTransformMatrix(m, 1);
            m_GraphicMesh->SetTransform(Matrix4f::FromDoubles(&m[0][0]));
            GraphicFrame frame;
            frame.lighting = world->m_LightingTechnique;
            frame.picking = world->m_PickingTechnique;
            const float colour[4] = {Color.m_fRed, Color.m_fGreen, Color.m_fBlue, Color.m_fAlpha};
            m_GraphicMesh->Render(frame, false, colour, -1, 1, -1);
        }
    }
    C3dObject::DisplayOpenGL3dot3style(world, picking, transparent, withChildren);
}

// ---- block text ------------------------------------------------------------------------------------

void C3dObjectNURB::Serialize(CArchive& ar, int version, C3dWorld* world) {
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        // Without a point array the block says 0 points, and the reader then expects no point
        // lines.
        const int count = Vertices ? Vertices->GetCount() : 0;
        WriteDefinitionLine(ar, "\r\n");
        WriteDefinitionLine(ar, "%sC3dObjectNURB {\r\n", in);
        WriteDefinitionLine(ar, "%s\tDepth         < %f >\r\n", in, m_Depth);
        WriteDefinitionLine(ar, "%s\tWidth         < %f >\r\n", in, m_Width);
        WriteDefinitionLine(ar, "%s\tNumUSegments  < %d >\r\n", in, m_NumUSegments);
        WriteDefinitionLine(ar, "%s\tNumVSegments  < %d >\r\n", in, m_NumVSegments);
        WriteDefinitionLine(ar, "%s\tNumUCtrlPnts  < %d >\r\n", in, m_NumUCtrlPnts);
        WriteDefinitionLine(ar, "%s\tNumVCtrlPnts  < %d >\r\n", in, m_NumVCtrlPnts);
        WriteDefinitionLine(ar, "%s\tNum Points    < %d >\r\n", in, count);
        if (Vertices) Vertices->Serialize(ar, version);
        C3dObject::Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    // Loading starts after the block's opening line and takes the keys in the order they are
    // written above. Reading a double needs %lf where writing uses %f.
    ReadDefinitionKey(ar, "Depth         < %lf >", &m_Depth);
    ReadDefinitionKey(ar, "Width         < %lf >", &m_Width);
    ReadDefinitionKey(ar, "NumUSegments  < %d >", &m_NumUSegments);
    ReadDefinitionKey(ar, "NumVSegments  < %d >", &m_NumVSegments);
    ReadDefinitionKey(ar, "NumUCtrlPnts  < %d >", &m_NumUCtrlPnts);
    ReadDefinitionKey(ar, "NumVCtrlPnts  < %d >", &m_NumVCtrlPnts);
    int count = 0;
    ReadDefinitionKey(ar, "Num Points    < %d >", &count);
    // The count is checked before anything is allocated, so a damaged file cannot ask for a huge
    // or negative array.
    if (count < 0 || count > kMaxNetPoints || (count > 0 && !CreateVerticeArray(count))) {
        // The rest of the block cannot be told apart from its points: it is passed over.
        DefinitionReadFailure(ar, "a NURBS surface gives an impossible number of points");
        SkipDefinitionBlock(ar);
        return;
    }
    if (count > 0) {
        Vertices->Serialize(ar, version);
        if (IsNetValid()) {
            // Knots are not in the text, so they are rebuilt from the counts. Clearing the flag
            // keeps the points just read from being replaced by the flat net.
            InitKnots();
            ResetInitFlags(kInitVertices);
        } else {
            // A net that does not match its counts would be read past its end: the flat default net
            // is made instead.
            DefinitionReadFailure(ar, "a NURBS surface's control-point counts do not match its points");
            CreateVerticeArray(0);
            // The counts are replaced as well because InitVertices returns without a net when they
            // are out of range; 4 x 4 gives 16 points.
            m_NumUCtrlPnts = m_NumVCtrlPnts = 4;
            SetInitFlags(kInitVertices);
        }
    }
    C3dObject::Serialize(ar, version, world);
}
