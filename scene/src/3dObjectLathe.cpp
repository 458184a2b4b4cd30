// The point-list surface of revolution: bounds, triangles with flat or smoothed normals, drawing and
// the block text.
#include "vexel/3dObjectLathe.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "GraphicMesh.h"
#include "vexel/3dBoundingBox.h"
#include "vexel/3dPoint.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"

// Turns a list of profile points about the z axis, with x as radius and z as height, into a
// surface of flat or smoothed triangles. ForEachTriangle is the single source of geometry: the
// list, immediate mode and the buffered drawing all take their triangles from it. For each quad it
// places four corners with PointAt and asks for their normals. Drawing keeps a built mesh together
// with the inputs it came from and builds again only when they differ. The block text stores the
// settings and the points, not the triangles.
IMPLEMENT_DYNCREATE(C3dObjectLathe, C3dObject)

namespace vexel {
// The static counter is registered once, on the first call, and is returned by reference so that
// the constructor can advance it while forming a name.
unsigned int& LatheNameNum()
{
    static unsigned int counter = 0;
    static const bool registered = (AddNamingCounter(counter), true);
    (void)registered;
    return counter;
}
} // namespace vexel

namespace {
constexpr double kPi = 3.14159265358979323846;
// Largest point list a block may give.
constexpr int kMaxPoints = 1 << 20;
// A neighbour bent by the maximum angle itself still counts, whatever the rounding of acos.
constexpr double kAngleSlack = 1e-9;

void Sub(const double* a, const double* b, double* out)
{
    for (int k = 0; k < 3; ++k)
        out[k] = a[k] - b[k];
}
double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
// Exact comparison is meant here: it catches edges whose ends coincide, not ones that are merely
// short.
bool IsZero(const double* a) { return Dot(a, a) == 0; }
// Unit length; a zero vector stays zero.
void Normalize(double* v)
{
    const double l = std::sqrt(Dot(v, v));
    if (l > 0)
        for (int k = 0; k < 3; ++k)
            v[k] /= l;
}

// The edges of each corner's own face: a and b as corner numbers, with the corner used instead when
// that edge has zero length (-1: none).
struct CornerEdges {
    int a, aAlt, b, bAlt;
};
// A profile point on the axis makes two corners of a quad coincide. If the lower point has x = 0,
// corners 0 and 1 fall together, so corner 0 uses corner 2 in place of 1, and corner 1 uses corner
// 3 in place of 0. The alternatives keep the direction of the normal.
constexpr CornerEdges kCornerEdges[4] = {{3, -1, 1, 2}, {0, 3, 2, -1}, {1, -1, 3, 0}, {2, 1, 0, -1}};
} // namespace

C3dObjectLathe::C3dObjectLathe()
{
    ObjectType = 0;
    Name.Format("SOR_%u", vexel::LatheNameNum()++);
}

// Defined where CGraphicMesh is complete, which the smart pointer holding it needs for deletion.
C3dObjectLathe::~C3dObjectLathe() = default;

// ---- geometry --------------------------------------------------------------------------------------

bool C3dObjectLathe::GetShapeBounds(C3dBoundingBox* box)
{
    // With no points the box is left untouched and false is returned.
    if (!box || !Vertices || Vertices->GetCount() == 0)
        return false;
    // A negative x is a circle of the same radius.
    double r = 0, zmin = 1e20, zmax = -1e20;
    for (int i = 0; i < Vertices->GetCount(); ++i) {
        const C3dPoint* p = Vertices->GetPoint(i);
        r = std::max(r, std::fabs(p->x));
        zmin = std::min(zmin, p->z);
        zmax = std::max(zmax, p->z);
    }
    // x and y take the whole circle whatever the sweep angle, so a quarter turn gets the box of a
    // full one. Points with x = 2, z = 0 and x = -3, z = 5 give -3 to 3 across and 0 to 5 in
    // height.
    box->m_dMax[0] = box->m_dMax[1] = r;
    box->m_dMin[0] = box->m_dMin[1] = -r;
    box->m_dMax[2] = zmax;
    box->m_dMin[2] = zmin;
    return true;
}

// The point's y plays no part, and the index is not checked, so callers must keep i inside the
// list. The angle runs from +x towards +y: x = 2 at 90 degrees lands at y = 2.
void C3dObjectLathe::PointAt(int i, double degrees, double out[4]) const
{
    const C3dPoint* p = Vertices->GetPoint(i);
    const double a = degrees * kPi / 180.0;
    out[0] = p->x * std::cos(a);
    out[1] = p->x * std::sin(a);
    out[2] = p->z;
    out[3] = 0;
}

void C3dObjectLathe::Cross(const double* a, const double* b, double* out) const
{
    // Swapping the operands reverses the result. With the flag set, an edge (0, 0, 1) and an edge
    // (0, -1, 0) give (1, 0, 0), which points away from the axis for a profile rising in z. The
    // flag affects normals only; the corner order of the triangles stays the same.
    const double* u = m_CCWNormals ? a : b;
    const double* v = m_CCWNormals ? b : a;
    out[0] = u[1] * v[2] - u[2] * v[1];
    out[1] = u[2] * v[0] - u[0] * v[2];
    out[2] = u[0] * v[1] - u[1] * v[0];
}

namespace {
// The own face normal of corner k of the quad, not normalised.
template <class CrossFn> void OwnFace(double quad[4][4], int k, CrossFn cross, double* out)
{
    const CornerEdges& e = kCornerEdges[k];
    double a[3], b[3];
    Sub(quad[e.a], quad[k], a);
    // The alternative is used only for an edge of exactly zero length. If that is zero too, the
    // normal comes out as a zero vector.
    if (IsZero(a) && e.aAlt >= 0)
        Sub(quad[e.aAlt], quad[k], a);
    Sub(quad[e.b], quad[k], b);
    if (IsZero(b) && e.bAlt >= 0)
        Sub(quad[e.bAlt], quad[k], b);
    cross(a, b, out);
}
} // namespace

// Each corner gets the normal of its own face, with no look at neighbouring quads.
void C3dObjectLathe::CalNormals(double quad[4][4], double normals[4][4]) const
{
    auto cross = [this](const double* a, const double* b, double* out) { Cross(a, b, out); };
    for (int k = 0; k < 4; ++k) {
        OwnFace(quad, k, cross, normals[k]);
        Normalize(normals[k]);
        normals[k][3] = 0;
    }
}

// Averages, for each corner, the faces that meet there, leaving out those bent too far from the
// quad's own face. The quad must be the one between points i and i + 1 centred on the given angle,
// because the neighbours are computed from those two values.
void C3dObjectLathe::CalSmoothNormals(double quad[4][4], int point, double centre, double normals[4][4]) const
{
    const int n = Vertices ? Vertices->GetCount() : 0;
    const int i = point;
    const double step = m_SweepAngle / m_Segments, half = step / 2;
    // For a step of 30 and a centre of 45 the quad spans 30 to 60, and the neighbouring strips
    // reach out to 0 and 90. These angles are not held to the sweep, so the end strips of a
    // partial turn are smoothed as if the surface went on.
    const double start = centre - half, end = centre + half, prev = start - step, next = end + step;
    double iPrev[4], iNext[4], jPrev[4], jNext[4], belowStart[4], belowEnd[4], aboveStart[4], aboveEnd[4];
    PointAt(i, prev, iPrev);
    PointAt(i, next, iNext);
    PointAt(i + 1, prev, jPrev);
    PointAt(i + 1, next, jNext);
    // The first and last rows of quads have nothing beyond them. The matching arrays then stay
    // unset, and the table below must not refer to them.
    const bool below = i > 0, above = i + 2 < n;
    if (below) {
        PointAt(i - 1, start, belowStart);
        PointAt(i - 1, end, belowEnd);
    }
    if (above) {
        PointAt(i + 2, start, aboveStart);
        PointAt(i + 2, end, aboveEnd);
    }
    // The faces that meet at each corner, as edge pairs (a, b) from it: those below or above the quad
    // first when there are such points, then the one beside it.
    struct Pair {
        const double* a;
        const double* b;
    };
    struct Faces {
        Pair pair[3];
        int count;
    };
    // Indexed by quad corner. The edges in each pair are ordered so that the cross product points
    // to the same side as the corner's own face; swapping a pair would turn that face by 180
    // degrees and make the angle test reject it.
    const Faces faces[4] = {
        below ? Faces{{{quad[1], belowEnd}, {belowEnd, iNext}, {iNext, quad[3]}}, 3} : Faces{{{iNext, quad[3]}}, 1},
        below ? Faces{{{belowStart, quad[0]}, {iPrev, belowStart}, {quad[2], iPrev}}, 3}
              : Faces{{{quad[2], iPrev}}, 1},
        above ? Faces{{{aboveStart, jPrev}, {quad[3], aboveStart}, {jPrev, quad[1]}}, 3}
              : Faces{{{jPrev, quad[1]}}, 1},
        above ? Faces{{{jNext, aboveEnd}, {aboveEnd, quad[2]}, {quad[0], jNext}}, 3} : Faces{{{quad[0], jNext}}, 1},
    };
    auto cross = [this](const double* a, const double* b, double* out) { Cross(a, b, out); };
    for (int k = 0; k < 4; ++k) {
        double own[3];
        OwnFace(quad, k, cross, own);
        double sum[3] = {0, 0, 0};
        int counted = 0;
        const double ownLength = std::sqrt(Dot(own, own));
        // A corner whose own face has no area has nothing to measure the others against, so its
        // normal stays zero.
        if (ownLength > 0) {
            std::copy(own, own + 3, sum);
            counted = 1;
            for (int f = 0; f < faces[k].count; ++f) {
                double a[3], b[3], face[3];
                Sub(faces[k].pair[f].a, quad[k], a);
                Sub(faces[k].pair[f].b, quad[k], b);
                Cross(a, b, face);
                const double length = std::sqrt(Dot(face, face));
                // Collapsed faces occur next to the axis. They have no direction, and their length
                // would be a zero divisor below.
                if (length == 0)
                    continue;
                // Rounding can push the cosine just beyond 1, where acos returns NaN, so it is
                // clamped.
                const double cosine = std::clamp(Dot(own, face) / (ownLength * length), -1.0, 1.0);
                // On an upright cylinder of 8 segments the neighbouring strips are bent by 45
                // degrees: a maximum angle of 50 blends them in, while 30 keeps the strips flat.
                if (std::acos(cosine) * 180.0 / kPi > m_MaxAngle + kAngleSlack)
                    continue;
                // The cross product is added at its full length, so larger faces pull the normal
                // more strongly.
                for (int c = 0; c < 3; ++c)
                    sum[c] += face[c];
                ++counted;
            }
        }
        for (int c = 0; c < 3; ++c)
            normals[k][c] = counted ? sum[c] / counted : 0;
        Normalize(normals[k]);
        normals[k][3] = 0;
    }
}

// Calls out once per triangle, strip by strip around the axis and from the first point to the last
// within a strip. Bit 2 of flags asks for normals and bit 8 for texture coordinates; without bit 2
// the normals are zero.
void C3dObjectLathe::ForEachTriangle(unsigned int flags, const std::function<void(const LatheTriangle&)>& out) const
{
    const int n = Vertices ? Vertices->GetCount() : 0;
    // Fewer than two points make no quad, and no segment no step.
    if (n < 2 || m_Segments < 1 || static_cast<long long>(m_Segments) * (n - 1) > kMaxQuads)
        return;
    const double step = m_SweepAngle / m_Segments, half = step / 2;
    const bool withNormals = flags & 2, withTexture = flags & 8;
    for (int k = 0; k < m_Segments; ++k) {
        // A sweep of 90 in 3 segments gives centres 15, 45 and 75, and the strip at 45 spans 30 to
        // 60.
        const double c = half + k * step;
        // A sweep that is zero, negative or NaN fails this at the first strip and produces no
        // triangles.
        if (!(c < m_SweepAngle))
            break;
        for (int i = 0; i + 1 < n; ++i) {
            double quad[4][4], normals[4][4] = {};
            // Corners 0 and 3 lie on the far edge of the strip, 1 and 2 on the near one; 0 and 1
            // belong to point i, 2 and 3 to point i + 1. The edge table and the smoothing depend
            // on this numbering.
            PointAt(i, c + half, quad[0]);
            PointAt(i, c - half, quad[1]);
            PointAt(i + 1, c - half, quad[2]);
            PointAt(i + 1, c + half, quad[3]);
            if (withNormals) {
                if (m_SmoothFaces)
                    CalSmoothNormals(quad, i, c, normals);
                else
                    CalNormals(quad, normals);
            }
            const float sEnd = static_cast<float>(k + 1) / static_cast<float>(m_Segments);
            const float sStart = static_cast<float>(k) / static_cast<float>(m_Segments);
            // t falls from 1 at the first point to 0 at the last, by point number and not by
            // distance: with 3 points the middle one has 0.5. s rises from 0 to 1 along the sweep.
            const float tLow = static_cast<float>(n - 1 - i) / static_cast<float>(n - 1);
            const float tHigh = static_cast<float>(n - 2 - i) / static_cast<float>(n - 1);
            const float st[4][2] = {{sEnd, tLow}, {sStart, tLow}, {sStart, tHigh}, {sEnd, tHigh}};
            // The quad is split along the diagonal between corners 0 and 2, which both triangles
            // share.
            for (const auto& corners : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{2, 3, 0}}) {
                LatheTriangle t;
                for (int v = 0; v < 3; ++v) {
                    const int q = corners[static_cast<std::size_t>(v)];
                    std::copy(quad[q], quad[q] + 3, t.c[v].p);
                    std::copy(normals[q], normals[q] + 3, t.c[v].n);
                    if (withTexture) {
                        t.c[v].st[0] = st[q][0];
                        t.c[v].st[1] = st[q][1];
                    }
                }
                out(t);
            }
        }
    }
}

std::vector<LatheTriangle> C3dObjectLathe::Triangles(unsigned int flags) const
{
    std::vector<LatheTriangle> list;
    ForEachTriangle(flags, [&list](const LatheTriangle& t) { list.push_back(t); });
    return list;
}

// ---- drawing ---------------------------------------------------------------------------------------

void C3dObjectLathe::RenderImmediateMode(unsigned int flags, int, int)
{
    glBegin(GL_TRIANGLES);
    ForEachTriangle(flags, [flags](const LatheTriangle& t) {
        for (const LatheCorner& c : t.c) {
            // The normal and texture coordinate come before the vertex because glVertex takes
            // whatever values are current at that moment.
            if (flags & 2)
                glNormal3dv(c.n);
            if (flags & 8)
                glTexCoord2fv(c.st);
            glVertex3dv(c.p);
        }
    });
    glEnd();
}

void C3dObjectLathe::DisplayOpenGL3dot3style(C3dWorld* world, int picking, std::list<C3dObjectMesh*>* transparent,
                                             bool withChildren)
{
    // The surface is not pickable (the picking pass names meshes); the children are.
    if (world && !picking && ShowObjectFlag && !(world->m_Group && GroupObject)) {
        // Holds what the geometry depends on, so comparing it tells whether the built mesh still
        // fits. The colour and the transform are absent, as they are handed over at each drawing.
        std::vector<double> inputs{static_cast<double>(m_Segments), m_SweepAngle, static_cast<double>(m_SmoothFaces),
                                   m_MaxAngle, static_cast<double>(m_CCWNormals)};
        for (int i = 0; Vertices && i < Vertices->GetCount(); ++i) {
            const C3dPoint* p = Vertices->GetPoint(i);
            inputs.insert(inputs.end(), {p->x, p->y, p->z});
        }
        if (inputs != m_GpuInputs) {
            // Stored before building, so inputs that fail to build are not tried again on every
            // frame but only once something changes.
            m_GpuInputs = std::move(inputs);
            m_GraphicMesh.reset();
            std::vector<Vector3f> corners, faceNormals;
            ForEachTriangle(2, [&](const LatheTriangle& t) {
                Vector3f sum;
                for (const LatheCorner& c : t.c) {
                    corners.emplace_back(static_cast<float>(c.p[0]), static_cast<float>(c.p[1]),
                                         static_cast<float>(c.p[2]));
                    sum += Vector3f(static_cast<float>(c.n[0]), static_cast<float>(c.n[1]),
                                    static_cast<float>(c.n[2]));
                }
                // One normal per triangle, taken from the sum of its three corner normals. A zero
                // sum cannot be normalised and is replaced by +z.
                faceNormals.push_back(sum.Dot(sum) > 0 ? sum.Normalize() : Vector3f(0, 0, 1));
            });
            if (!corners.empty()) {
                try {
                    // With smoothing off the angle passed is 0 instead of m_MaxAngle.
                    m_GraphicMesh = std::make_unique<CGraphicMesh>(nullptr, std::move(corners), std::move(faceNormals),
                                                                   m_SmoothFaces ? m_MaxAngle : 0.0);
                } catch (const CString&) {
                    // A failed build leaves no mesh, so the surface is skipped below and the rest
                    // of the drawing goes on.
                    m_GraphicMesh.reset();
                }
            }
        }
        if (m_GraphicMesh && m_GraphicMesh->IsValid()) {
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
    // Stands outside the condition, so it also runs when this surface is hidden or the pass is for
    // picking.
    C3dObject::DisplayOpenGL3dot3style(world, picking, transparent, withChildren);
}

// ---- block text ------------------------------------------------------------------------------------

void C3dObjectLathe::Serialize(CArchive& ar, int version, C3dWorld* world)
{
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        const int count = Vertices ? Vertices->GetCount() : 0;
        WriteDefinitionLine(ar, "\r\n");
        WriteDefinitionLine(ar, "%sC3dObjectLathe {\r\n", in);
        WriteDefinitionLine(ar, "%s\tSweepAngle    < %f >\r\n", in, m_SweepAngle);
        WriteDefinitionLine(ar, "%s\tSegments      < %d >\r\n", in, m_Segments);
        WriteDefinitionLine(ar, "%s\tNum Points    < %d >\r\n", in, count);
        // The point lines have to follow the count directly, since reading takes them from there
        // before the remaining settings.
        if (Vertices)
            Vertices->Serialize(ar, version);
        WriteDefinitionLine(ar, "%s\tSmooth Faces  < %d >\r\n", in, m_SmoothFaces);
        WriteDefinitionLine(ar, "%s\tMax Angle     < %f >\r\n", in, m_MaxAngle);
        WriteDefinitionLine(ar, "%s\tCCW Normals   < %d >\r\n", in, m_CCWNormals);
        C3dObject::Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    ReadDefinitionKey(ar, "SweepAngle    < %lf >", &m_SweepAngle);
    ReadDefinitionKey(ar, "Segments      < %d >", &m_Segments);
    int count = 0;
    ReadDefinitionKey(ar, "Num Points    < %d >", &count);
    // The range is checked before allocating, so a damaged count cannot ask for a huge array. A
    // count of 0 allocates nothing and goes on to the settings.
    if (count < 0 || count > kMaxPoints || (count > 0 && !CreateVerticeArray(count))) {
        // The rest of the block cannot be told apart from its points: it is passed over.
        DefinitionReadFailure(ar, "a point-list revolution gives an impossible number of points");
        SkipDefinitionBlock(ar);
        return;
    }
    if (count > 0) {
        // A count larger than the point lines that follow cannot make the settings lines points.
        int read = 0;
        for (; read < count; ++read) {
            CString line;
            if (!ReadDefinitionLine(ar, line)) {
                DefinitionReadFailure(ar, "the file ends inside a point-list revolution");
                // Cut down to the points actually read, so that no unfilled entries remain at the
                // end.
                Vertices->SetArraySize(read);
                return;
            }
            if (line.Left(1) != "<") {
                // The line already belongs to the settings, so it is put back for the key reads
                // after the loop.
                UnreadDefinitionLine(ar, line);
                DefinitionReadFailure(ar, "a point-list revolution holds fewer points than it says");
                break;
            }
            C3dPoint* p = Vertices->GetPoint(read);
            // A line that does not give all three numbers is reported but still takes up its place
            // in the list, and reading continues with the next.
            if (ScanDefinitionKey(line, "< %lf, %lf, %lf >", &p->x, &p->y, &p->z) != 3)
                DefinitionReadFailure(ar, "a point of a point-list revolution does not read");
        }
        if (read < count)
            Vertices->SetArraySize(read);
        // The points read are the shape itself and are not derived from other settings, so
        // kInitVertices is reset.
        ResetInitFlags(kInitVertices);
    }
    ReadDefinitionKey(ar, "Smooth Faces  < %d >", &m_SmoothFaces);
    ReadDefinitionKey(ar, "Max Angle     < %lf >", &m_MaxAngle);
    ReadDefinitionKey(ar, "CCW Normals   < %d >", &m_CCWNormals);
    C3dObject::Serialize(ar, version, world);
}
