// The swept shape base: side faces and caps from the rings, the shared block part and the copy.
#include "vexel/3dObjectSpline.h"

#include <algorithm>
#include <cmath>

#include <GL/gl.h>

#include "vexel/3dObjectSplineSkin.h"
#include "vexel/3dPrimitive.h"
#include "vexel/DefinitionText.h"

// Turns rings of vertices into a mesh: InitGroups joins neighbouring rings with two-triangle side
// faces, closes the ends with tessellated caps and hands over to the mesh base. The rings must
// already be in Vertices, m_PtsPerSeg points to a ring, because the code computes vertex numbers
// from the segment and point counts. Each face gets one triangle group and one entry in
// FaceNormals, both counted by the same running number. Serialize and Copy carry the counts, caps
// and transform settings, and Copy ends by rebuilding the target.
IMPLEMENT_DYNAMIC(C3dObjectSpline, C3dObjectMesh)

namespace {
struct Vec {
    double x = 0, y = 0, z = 0;
};
Vec At(const C3dPointArray* v, int i)
{
    const C3dPoint* p = v->GetPoint(i);
    // A null point counts as the origin.
    return p ? Vec{p->x, p->y, p->z} : Vec{};
}
Vec Sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
bool IsZero(Vec a) { return a.x == 0 && a.y == 0 && a.z == 0; }
Vec Normalized(Vec a)
{
    const double l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    // A zero vector comes back unchanged, which avoids dividing by zero and lets IsZero still
    // recognise it.
    return l > 0 ? Vec{a.x / l, a.y / l, a.z / l} : a;
}

CString FaceName(int f)
{
    CString name;
    name.Format("Face %d", f);
    return name;
}

// Groups are reused between builds, so their old triangles, attachment points and edges are
// emptied first. The number carries a flag bit beside the face number.
void ResetGroup(C3dTriangleGroup* g, int f)
{
    g->m_iName = kGroupNumberFlag | static_cast<uint32_t>(f);
    g->SetSize(0);
    g->m_AttachmentIndices.RemoveAll();
    g->m_EdgeIndices.RemoveAll();
}

} // namespace

C3dObjectSpline::C3dObjectSpline()
{
    ObjectType = 0;
    SolidColor = 1;
    m_SaveAll = 0;
    m_WriteBlock = 0;
    m_Smooth = 1;
    m_SmoothAngle = 20.0;
    // The object owns both paths and deletes them in its destructor.
    m_ProfilePath = new C3dSplinePath(PATH_NONE);
    m_SweepPath = new C3dSplinePath(PATH_NONE);
}

C3dObjectSpline::~C3dObjectSpline()
{
    delete m_ProfilePath;
    delete m_SweepPath;
}

void C3dObjectSpline::InitGroups()
{
    // Point j of ring i is vertex i * P + j. Three segments of four points need 16 vertices, or 12
    // when the sweep is closed. The product is formed in long long so that large counts cannot
    // overflow before they are checked.
    const int N = m_NumSegments, P = m_PtsPerSeg;
    const bool returning = m_UsePath && m_SweepPath && m_SweepPath->m_CloseSpline;
    // A closed sweep returns to its first ring instead of making a last one.
    const long long rings = static_cast<long long>(returning ? N : N + 1) * P;
    // Counts that do not match the vertex list (a damaged file, a failed ring build) build nothing.
    if (N < 0 || P < 0 || !Vertices || rings > Vertices->GetCount() || rings > vexel::kMaxSweepVertices)
        return;
    const bool closedRing = m_SweepKind == 2 || (m_ProfilePath && m_ProfilePath->m_CloseSpline);
    // A closed ring has P sides per segment, an open one P - 1: with N = 3 and P = 4 that is 24 or
    // 18 triangles.
    const int T = std::max(0, closedRing ? 2 * N * P : 2 * N * (P - 1));
    // A polygon of P corners splits into P - 2 triangles, so a four-point cap takes two.
    const int S = std::max(0, (P - 2) * (m_StartCaps ? 1 : 0));
    const int E = std::max(0, (P - 2) * (m_EndCaps ? 1 : 0));
    if (!vexel::SizePrimitiveTriangles(*this, T + S + E))
        return;
    if (!FaceNormals)
        FaceNormals = new C3dPointArray;
    FaceNormals->Create(0);
    // AttachmentPoints is the same array as Vertices, not a copy. The old array is deleted only
    // when it differs, and code that frees one pointer must not free the other as well.
    if (AttachmentPoints != Vertices) {
        delete AttachmentPoints;
        AttachmentPoints = Vertices;
    }

    const C3dPointArray* V = Vertices;
    // A cap that crosses itself leaves the shape unbuilt until it is rebuilt from a sound profile.
    m_StopInit = 0;
    int t = 0, f = 0;
    for (int i = 0; i < N; ++i) {
        for (int j = 0; j < P; ++j) {
            // Corners a and b lie on this ring, c and d on the next. With P = 4, i = 0 and j = 1
            // they are 1, 2, 5 and 6, giving the triangles 1-5-2 and 2-5-6.
            int a = i * P + j, b = a + 1, c = (i + 1) * P + j, d = c + 1;
            const bool last = i == N - 1 && returning;
            // The last segment of a closed sweep takes c and d from ring 0.
            if (last) {
                c = j;
                d = j + 1;
            }
            // The last point has no successor in its ring. An open profile stops here; a closed
            // one wraps to the ring's start: P = 4, i = 1, j = 3 gives a = 7, b = 4, c = 11, d =
            // 8.
            if (j == P - 1) {
                if (!closedRing)
                    break;
                b = i * P;
                d = last ? 0 : (i + 1) * P;
            }
            C3dTriangleGroup* g = FindGroup(f);
            if (!g)
                g = f == 0 ? CreateGroup("default", 1) : CreateGroup(FaceName(f), 1);
            ResetGroup(g, f);
            vexel::SetPrimitiveTriangle(*this, t, a, c, b);
            vexel::SetPrimitiveTriangle(*this, t + 1, b, c, d);
            g->AddTriangleIndex(static_cast<unsigned>(t));
            g->AddTriangleIndex(static_cast<unsigned>(t + 1));
            for (int k : {a, b, c, d})
                g->m_AttachmentIndices.Add(static_cast<UINT>(k));
            // The order runs round the outline and back to a, leaving out the diagonal between the
            // two triangles.
            for (int k : {a, c, d, b, a})
                g->m_EdgeIndices.Add(static_cast<UINT>(k));
            Vec u = Sub(At(V, c), At(V, b));
            // Where corners coincide, as at a pinched ring, the edge is measured from a instead of
            // b.
            if (IsZero(u))
                u = Sub(At(V, c), At(V, a));
            Vec v = Sub(At(V, d), At(V, b));
            if (IsZero(v))
                v = Sub(At(V, d), At(V, a));
            const Vec nrm = Normalized(Cross(v, u));
            FaceNormals->Add(nrm.x, nrm.y, nrm.z);
            t += 2;
            ++f;
        }
    }

    // Adds a cap over the ring that starts at vertex r, continuing the triangle and face counters
    // of the sides. With 12 side faces the start cap is "Face 12" and the end cap "Face 13".
    auto cap = [&](int r, bool reverse, Vec fallback) {
        C3dTriangleGroup* g = FindGroup(FaceName(f));
        if (!g)
            g = CreateGroup(FaceName(f), 1);
        ResetGroup(g, f);
        const int slots = std::max(0, P - 2);
        g->SetSize(static_cast<unsigned>(slots));
        const int made = C3dObjectSplineSkin::TessellatePolygon(this, t, g, Vertices->GetPoint(r), P,
                                                                reverse ? GL_CW : GL_CCW);
        // The tessellation may make fewer triangles than reserved, so the group shrinks to the
        // real number and t advances by it.
        if (made != slots)
            g->SetSize(static_cast<unsigned>(made));
        t += made;
        const Vec o = At(V, r);
        // The normal comes from the ring's first, quarter and half points: 0, 2 and 4 for P = 8.
        // Swapping the factors turns it round for the end cap. If the three points lie on one
        // line, the product is zero and the fallback is used.
        Vec nrm = reverse ? Cross(Sub(At(V, r + P / 2), o), Sub(At(V, r + P / 4), o))
                          : Cross(Sub(At(V, r + P / 4), o), Sub(At(V, r + P / 2), o));
        nrm = IsZero(nrm) ? fallback : Normalized(nrm);
        FaceNormals->Add(nrm.x, nrm.y, nrm.z);
        for (int k = 0; k < P; ++k) {
            g->m_AttachmentIndices.Add(static_cast<UINT>(r + k));
            g->m_EdgeIndices.Add(static_cast<UINT>(r + k));
        }
        // Repeating the first point closes the outline.
        g->m_EdgeIndices.Add(static_cast<UINT>(r));
        ++f;
    };
    if (m_StartCaps && P > 0)
        cap(0, false, Vec{0, 0, 1});
    else
        DeleteGroup(FaceName(f));
    // The last ring starts at N * P, or at (N - 1) * P in a closed sweep. N > 0 keeps that index
    // from going negative.
    if (m_EndCaps && N > 0 && P > 0)
        cap(returning ? (N - 1) * P : N * P, true, Vec{0, 0, -1});
    else
        DeleteGroup(FaceName(f));
    // Runs last, when the groups and face normals are complete.
    C3dObjectMesh::InitGroups();
}

// Writes no braces of its own, only lines inside a block, and the base part follows them. The
// counts are taken as read; InitGroups compares them with the vertex list before using them.
void C3dObjectSpline::Serialize(CArchive& ar, int version, C3dWorld* world)
{
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "%s\tRotation      < %f, %f, %f >\r\n", in, m_Rotation[0], m_Rotation[1], m_Rotation[2]);
        WriteDefinitionLine(ar, "%s\tScale         < %f, %f, %f >\r\n", in, m_Scale[0], m_Scale[1], m_Scale[2]);
        WriteDefinitionLine(ar, "%s\tNum Segments  < %d >\r\n", in, m_NumSegments);
        WriteDefinitionLine(ar, "%s\tPts per Seg   < %d >\r\n", in, m_PtsPerSeg);
        WriteDefinitionLine(ar, "%s\tStart Caps    < %d >\r\n", in, m_StartCaps);
        WriteDefinitionLine(ar, "%s\tEnd Caps      < %d >\r\n", in, m_EndCaps);
        C3dObjectMesh::Serialize(ar, version, world);
        return;
    }
    ReadDefinitionKey(ar, "Rotation      < %lf, %lf, %lf >", &m_Rotation[0], &m_Rotation[1], &m_Rotation[2]);
    ReadDefinitionKey(ar, "Scale         < %lf, %lf, %lf >", &m_Scale[0], &m_Scale[1], &m_Scale[2]);
    ReadDefinitionKey(ar, "Num Segments  < %d >", &m_NumSegments);
    ReadDefinitionKey(ar, "Pts per Seg   < %d >", &m_PtsPerSeg);
    ReadDefinitionKey(ar, "Start Caps    < %d >", &m_StartCaps);
    ReadDefinitionKey(ar, "End Caps      < %d >", &m_EndCaps);
    C3dObjectMesh::Serialize(ar, version, world);
}

// The settings go in before the base copy and the rebuild, since the rebuild works from them. The
// two paths are not copied here, and any non-null target is rebuilt, whatever its class.
void C3dObjectSpline::Copy(C3dObject* target, int withChildren, int unused)
{
    if (auto* sweep = dynamic_cast<C3dObjectSpline*>(target)) {
        sweep->m_EndCaps = m_EndCaps;
        sweep->m_StartCaps = m_StartCaps;
        sweep->m_UsePath = m_UsePath;
        sweep->m_SweepKind = m_SweepKind;
        for (int k = 0; k < 3; ++k) {
            sweep->m_Rotation[k] = m_Rotation[k];
            sweep->m_Scale[k] = m_Scale[k];
        }
        sweep->m_PtsPerSeg = m_PtsPerSeg;
        sweep->m_NumSegments = m_NumSegments;
    }
    C3dObjectMesh::Copy(target, withChildren, unused);
    if (target)
        target->BuildObject();
}

// Both solver methods call C3dObject directly and add nothing for the sweep.
void C3dObjectSpline::SolverPutObject() { C3dObject::SolverPutObject(); }

void C3dObjectSpline::SolverSetObject(char* key, void* value, int type, C3dWorld* world)
{
    C3dObject::SolverSetObject(key, value, type, world);
}
