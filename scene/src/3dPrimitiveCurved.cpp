// Sphere, torus and the marker ball; the GPU form of a primitive.
#include <cmath>

#include "GraphicMesh.h"
#include "technique.h"
#include "vexel/3dPoint.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/DefinitionText.h"

// These macros let the MFC runtime create the classes from their class information, which is why
// each needs a constructor without arguments.
IMPLEMENT_DYNCREATE(C3dObjectSphere, C3dObjectMesh)
IMPLEMENT_DYNCREATE(C3dObjectTorus, C3dObjectMesh)

using namespace vexel;

namespace {
// Radians, as std::sin and std::cos take them. The full turn is exactly twice the half turn, so
// polar and round-the-axis steps agree.
constexpr double kHalfTurn = 3.14159265;
constexpr double kFullTurn = 6.2831853;
} // namespace

// ---- sphere ----------------------------------------------------------------------------------------

C3dObjectSphere::C3dObjectSphere()
{
    // The counter is read before it is raised, so the first sphere after a reset is SPHERE_0. Each
    // construction uses up a number, including the one made inside CreateCopy.
    Name.Format("SPHERE_%u", vexel::SphereCounter()++);
    SetPrimitiveDefaults(*this, 1, 36.0);
}

// Vertices must come before groups, because BuildSphereGroups copies the poles from the vertex
// array into the attachment points. The expressions are written before InitVertices evens the
// slice count: asking for 5 minor slices leaves the text "5" and the field at 6.
void C3dObjectSphere::SetSize(double radius, int majorSlices, int minorSlices)
{
    m_Radius = radius;
    m_MajorSlices = majorSlices;
    m_MinorSlices = minorSlices;
    m_RadiusExpr.Format("%f", radius);
    m_MajorSlicesExpr.Format("%d", majorSlices);
    m_MinorSlicesExpr.Format("%d", minorSlices);
    InitVertices();
    InitGroups();
    C3dObjectMesh::InitGroups();
}

// Lays the points out in the order BuildSphereGroups indexes them: the +z pole, N - 1 rings from
// top to bottom, then the -z pole. Eight major and four minor slices make 3 * 8 + 2 = 26 points.
// With no major slices only the two poles remain, and the division by M is never reached.
void C3dObjectSphere::InitVertices()
{
    m_MinorSlices = EvenMinorSlices(m_MinorSlices);
    const int M = m_MajorSlices > 0 ? m_MajorSlices : 0, N = m_MinorSlices;
    const double R = m_Radius;
    if (!CreateVerticeArray((N - 1) * M + 2))
        return;
    SetPrimitivePoint(Vertices, 0, 0, 0, R);
    for (int i = 0; i <= N - 2; ++i) {
        // The angle is measured from the +z axis and starts one step in, since the poles are
        // stored separately. For N = 4 the rings lie at 45, 90 and 135 degrees, so the middle one
        // has z close to 0 and the full radius.
        const double t = kHalfTurn / N * (i + 1), s = std::fabs(std::sin(t));
        for (int j = 0; j < M; ++j) {
            const double p = kFullTurn / M * j;
            SetPrimitivePoint(Vertices, 1 + i * M + j, R * std::cos(p) * s, R * std::sin(p) * s, R * std::cos(t));
        }
    }
    SetPrimitivePoint(Vertices, (N - 1) * M + 1, 0, 0, -R);
}

// Evens the count again because the field may have been set since InitVertices ran, for example
// through SolverSetObject. The slice counts must still be those the vertices were built with, or
// the triangle indices will point at the wrong points.
void C3dObjectSphere::InitGroups()
{
    m_MinorSlices = EvenMinorSlices(m_MinorSlices);
    if (BuildSphereGroups(*this, m_MajorSlices > 0 ? m_MajorSlices : 0, m_MinorSlices))
        C3dObjectMesh::InitGroups();
}

// The reader takes the lines in exactly the order the writer puts them out, so a new field has to
// be added at the same place in both halves. The blank line, the header and the closing brace are
// written here but not read here. Numbers are written with six decimals, so 0.12345678 comes back
// as 0.123457.
void C3dObjectSphere::Serialize(CArchive& ar, int version, C3dWorld* world)
{
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "\r\n");
        WriteDefinitionLine(ar, "%sC3dObjectSphere {\r\n", in);
        WriteDefinitionLine(ar, "%s\tRadius        < %f >\r\n", in, m_Radius);
        WriteDefinitionLine(ar, "%s\tRadius_Expr   < %s >\r\n", in, m_RadiusExpr.GetString());
        WriteDefinitionLine(ar, "%s\tMajorSlices   < %d >\r\n", in, m_MajorSlices);
        WriteDefinitionLine(ar, "%s\tMajorSlices_Expr < %s >\r\n", in, m_MajorSlicesExpr.GetString());
        WriteDefinitionLine(ar, "%s\tMinorSlices   < %d >\r\n", in, m_MinorSlices);
        WriteDefinitionLine(ar, "%s\tMinorSlices_Expr < %s >\r\n", in, m_MinorSlicesExpr.GetString());
        C3dObjectMesh::Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    ReadDefinitionKey(ar, "Radius        < %lf >", &m_Radius);
    ReadPrimitiveText(ar, m_RadiusExpr);
    ReadDefinitionKey(ar, "MajorSlices   < %d >", &m_MajorSlices);
    ReadPrimitiveText(ar, m_MajorSlicesExpr);
    ReadDefinitionKey(ar, "MinorSlices   < %d >", &m_MinorSlices);
    ReadPrimitiveText(ar, m_MinorSlicesExpr);
    C3dObjectMesh::Serialize(ar, version, world);
}

// The copy's expressions are formatted from the current numbers, so a formula such as 2*5 arrives
// as "10.000000". A target of another type skips this block and gets only what the base class
// copies.
void C3dObjectSphere::Copy(C3dObject* target, int withChildren, int unused)
{
    if (auto* sphere = dynamic_cast<C3dObjectSphere*>(target)) {
        sphere->m_Radius = m_Radius;
        sphere->m_MajorSlices = m_MajorSlices;
        sphere->m_MinorSlices = m_MinorSlices;
        sphere->m_RadiusExpr.Format("%f", m_Radius);
        sphere->m_MajorSlicesExpr.Format("%d", m_MajorSlices);
        sphere->m_MinorSlicesExpr.Format("%d", m_MinorSlices);
    }
    C3dObjectMesh::Copy(target, withChildren, unused);
}

C3dObject* C3dObjectSphere::CreateCopy(int withChildren, int unused)
{
    auto* copy = new C3dObjectSphere;
    NamePrimitiveCopy(*this, copy);
    Copy(copy, withChildren, unused);
    return copy;
}

// The type codes follow the fields: "1" for the double radius, "2" for the two int counts. The
// keys must match those in SolverSetObject, or a solved value will not find its field.
void C3dObjectSphere::SolverPutObject()
{
    PutPrimitiveSolverTriple(*this, "RADIUS", m_RadiusExpr, "1");
    PutPrimitiveSolverTriple(*this, "MAJOR_SEGMENTS", m_MajorSlicesExpr, "2");
    PutPrimitiveSolverTriple(*this, "MINOR_SEGMENTS", m_MinorSlicesExpr, "2");
    C3dObject::SolverPutObject();
}

// New slice counts are stored as given; evening them is left to the next InitVertices or
// InitGroups. Keys outside this list go to the base class.
void C3dObjectSphere::SolverSetObject(char* key, void* value, int type, C3dWorld* world)
{
    if (!SetPrimitiveSolverField(*this, key, value, type,
                                 {{"RADIUS", &m_Radius, nullptr},
                                  {"MINOR_SEGMENTS", nullptr, &m_MinorSlices},
                                  {"MAJOR_SEGMENTS", nullptr, &m_MajorSlices}}))
        C3dObject::SolverSetObject(key, value, type, world);
}

// ---- torus -----------------------------------------------------------------------------------------

C3dObjectTorus::C3dObjectTorus()
{
    Name.Format("Torus %u", vexel::TorusCounter()++);
    SetPrimitiveDefaults(*this, 1, 36.0);
}

void C3dObjectTorus::SetSize(double majorRadius, double minorRadius, int majorSlices, int minorSlices)
{
    m_MajorRadius = majorRadius;
    m_MinorRadius = minorRadius;
    m_MajorSlices = majorSlices;
    m_MinorSlices = minorSlices;
    m_MajorRadiusExpr.Format("%f", majorRadius);
    m_MinorRadiusExpr.Format("%f", minorRadius);
    m_MajorSlicesExpr.Format("%d", majorSlices);
    m_MinorSlicesExpr.Format("%d", minorSlices);
    InitVertices();
    InitGroups();
    C3dObjectMesh::InitGroups();
}

// Point i * m + j is step j around the tube in section i around the z axis. Step 0 is on the
// outside and step m / 2 on the inside, both at z near 0: with radii 10 and 2 and m = 8, j = 0
// lies 12 from the axis, j = 4 lies 8 from it, and j = 2 is the top at z = 2. No major slices give
// no points.
void C3dObjectTorus::InitVertices()
{
    m_MinorSlices = EvenMinorSlices(m_MinorSlices);
    const int M = m_MajorSlices > 0 ? m_MajorSlices : 0, m = m_MinorSlices;
    if (!CreateVerticeArray(M * m))
        return;
    for (int i = 0; i < M; ++i) {
        const double p = kFullTurn / M * i;
        for (int j = 0; j < m; ++j) {
            const double t = kFullTurn / m * j, ring = m_MinorRadius * std::cos(t) + m_MajorRadius;
            SetPrimitivePoint(Vertices, i * m + j, std::cos(p) * ring, std::sin(p) * ring, m_MinorRadius * std::sin(t));
        }
    }
}

// Each of the M * m cells gives two triangles, the upper face taking the first half and the lower
// face the rest. For M = 4 and m = 6 that is 48 triangles, 24 a face. Like the sphere, it relies
// on the slice counts that InitVertices used.
void C3dObjectTorus::InitGroups()
{
    m_MinorSlices = EvenMinorSlices(m_MinorSlices);
    const int M = m_MajorSlices > 0 ? m_MajorSlices : 0, m = m_MinorSlices;
    if (!SizePrimitiveTriangles(*this, 2 * M * m))
        return;
    if (!AttachmentPoints || AttachmentPoints->GetCount() < 4)
        if (!CreateAttachmentPointArray(4))
            return;
    // Shared by both calls of half through the reference capture, so the lower face continues
    // numbering where the upper one stopped.
    int t = 0;
    auto half = [&](C3dTriangleGroup* face, int from, int to, int strokeAt, bool upward) {
        for (int i = 0; i < M; ++i) {
            for (int j = from; j < to; ++j) {
                // Both directions wrap round: the last section joins section 0, and the last step
                // joins step 0 of its own section. With M = 4 and m = 6, the cell i = 3, j = 5 has
                // a = 23, b = 5, c = 18 and d = 0.
                const int a = i * m + j, b = i == M - 1 ? j : (i + 1) * m + j;
                int c = a + 1, d = b + 1;
                if (j == m - 1) {
                    c = i * m;
                    d = i == M - 1 ? 0 : (i + 1) * m;
                }
                SetPrimitiveTriangle(*this, t, a, b, c);
                AddFaceTriangle(face, t++);
                SetPrimitiveTriangle(*this, t, c, b, d);
                AddFaceTriangle(face, t++);
                // The stroke follows the outer rim with a spur at each section. The upper half
                // meets the rim at a, in its first step; the lower half meets it at c, which has
                // wrapped to step 0 in its last step.
                if (j == strokeAt) {
                    if (upward)
                        AddFaceEdges(face, {a, c, a});
                    else
                        AddFaceEdges(face, {c, a, c});
                }
            }
            // Vertex 0 is on the outer rim in section 0, so adding it after the last section
            // closes the stroke.
            if (i == M - 1)
                AddFaceEdges(face, {0});
        }
    };
    C3dTriangleGroup* upper = PrimitiveFaceAt(*this, 0, 0);
    half(upper, 0, m / 2, 0, true);
    // The attachment points lie on the axis, at the height of the tube's top, at the centre and at
    // the height of its bottom; none of them is on the surface.
    SetPrimitivePoint(AttachmentPoints, 0, 0, 0, m_MinorRadius);
    SetPrimitivePoint(AttachmentPoints, 1, 0, 0, 0);
    SetFaceAttachments(upper, {0, 1}, 2);
    if (!SizeFaceNormals(*this, 2))
        return;
    SetPrimitivePoint(FaceNormals, 0, 0, 0, 1);
    upper->m_iName = kGroupNumberFlag;
    C3dTriangleGroup* lower = PrimitiveFaceAt(*this, 1, 1);
    half(lower, m / 2, m, m - 1, false);
    SetPrimitivePoint(AttachmentPoints, 2, 0, 0, -m_MinorRadius);
    SetFaceAttachments(lower, {2, 1}, 2);
    SetPrimitivePoint(FaceNormals, 1, 0, 0, -1);
    lower->m_iName = kGroupNumberFlag | 1u;
    C3dObjectMesh::InitGroups();
}

// Each number is followed by its expression, and the reader depends on that pairing. The counts
// use %d into int fields and the radii %lf into double fields; a field whose type changes needs
// its format changed too.
void C3dObjectTorus::Serialize(CArchive& ar, int version, C3dWorld* world)
{
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "\r\n");
        WriteDefinitionLine(ar, "%sC3dObjectTorus {\r\n", in);
        WriteDefinitionLine(ar, "%s\tMajorRadius   < %f >\r\n", in, m_MajorRadius);
        WriteDefinitionLine(ar, "%s\tMajorRadius_Expr < %s >\r\n", in, m_MajorRadiusExpr.GetString());
        WriteDefinitionLine(ar, "%s\tMinorRadius   < %f >\r\n", in, m_MinorRadius);
        WriteDefinitionLine(ar, "%s\tMinorRadius_Expr < %s >\r\n", in, m_MinorRadiusExpr.GetString());
        WriteDefinitionLine(ar, "%s\tMajorSlices   < %d >\r\n", in, m_MajorSlices);
        WriteDefinitionLine(ar, "%s\tMajorSlices_Expr < %s >\r\n", in, m_MajorSlicesExpr.GetString());
        WriteDefinitionLine(ar, "%s\tMinorSlices   < %d >\r\n", in, m_MinorSlices);
        WriteDefinitionLine(ar, "%s\tMinorSlices_Expr < %s >\r\n", in, m_MinorSlicesExpr.GetString());
        C3dObjectMesh::Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    ReadDefinitionKey(ar, "MajorRadius   < %lf >", &m_MajorRadius);
    ReadPrimitiveText(ar, m_MajorRadiusExpr);
    ReadDefinitionKey(ar, "MinorRadius   < %lf >", &m_MinorRadius);
    ReadPrimitiveText(ar, m_MinorRadiusExpr);
    ReadDefinitionKey(ar, "MajorSlices   < %d >", &m_MajorSlices);
    ReadPrimitiveText(ar, m_MajorSlicesExpr);
    ReadDefinitionKey(ar, "MinorSlices   < %d >", &m_MinorSlices);
    ReadPrimitiveText(ar, m_MinorSlicesExpr);
    C3dObjectMesh::Serialize(ar, version, world);
}

void C3dObjectTorus::Copy(C3dObject* target, int withChildren, int unused)
{
    if (auto* torus = dynamic_cast<C3dObjectTorus*>(target)) {
        torus->m_MajorRadius = m_MajorRadius;
        torus->m_MinorRadius = m_MinorRadius;
        torus->m_MajorSlices = m_MajorSlices;
        torus->m_MinorSlices = m_MinorSlices;
        torus->m_MajorRadiusExpr.Format("%f", m_MajorRadius);
        torus->m_MinorRadiusExpr.Format("%f", m_MinorRadius);
        torus->m_MajorSlicesExpr.Format("%d", m_MajorSlices);
        torus->m_MinorSlicesExpr.Format("%d", m_MinorSlices);
    }
    C3dObjectMesh::Copy(target, withChildren, unused);
}

// Does not call NamePrimitiveCopy, so the constructor's new "Torus" number is the only name set
// here.
C3dObject* C3dObjectTorus::CreateCopy(int withChildren, int unused)
{
    auto* copy = new C3dObjectTorus;
    Copy(copy, withChildren, unused);
    return copy;
}

void C3dObjectTorus::SolverPutObject()
{
    PutPrimitiveSolverTriple(*this, "MAJOR_RADIUS", m_MajorRadiusExpr, "1");
    PutPrimitiveSolverTriple(*this, "MINOR_RADIUS", m_MinorRadiusExpr, "1");
    PutPrimitiveSolverTriple(*this, "MAJOR_SEGMENTS", m_MajorSlicesExpr, "2");
    PutPrimitiveSolverTriple(*this, "MINOR_SEGMENTS", m_MinorSlicesExpr, "2");
    C3dObject::SolverPutObject();
}

// Stores the solved dimensions only; the points and faces keep their old shape until InitVertices
// and InitGroups run again.
void C3dObjectTorus::SolverSetObject(char* key, void* value, int type, C3dWorld* world)
{
    if (!SetPrimitiveSolverField(*this, key, value, type,
                                 {{"MAJOR_RADIUS", &m_MajorRadius, nullptr},
                                  {"MINOR_RADIUS", &m_MinorRadius, nullptr},
                                  {"MINOR_SEGMENTS", nullptr, &m_MinorSlices},
                                  {"MAJOR_SEGMENTS", nullptr, &m_MajorSlices}}))
        C3dObject::SolverSetObject(key, value, type, world);
}

// ---- the ball ----------------------------------------------------------------------------------------

CBall::CBall(C3dWorld* world) { C3dObject::Initialize(world); }

// Does nothing until a GPU mesh exists. The technique keeps the ball's object matrix afterwards,
// so whatever is drawn next has to set its own.
void CBall::displayBall(Technique* technique, Vector3f position, float size)
{
    if (!technique || !m_GraphicMesh)
        return;
    Matrix4f move, scale;
    move.InitTranslationTransform(position.x, position.y, position.z);
    scale.InitScaleTransform(size, size, size);
    // With column vectors the scale acts first, about the ball's own centre, and the move second;
    // the other order would scale the position as well.
    technique->SetObjectMatrix(move * scale);
    m_GraphicMesh->DrawTriangles(-1);
}
