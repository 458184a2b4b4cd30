// Box, plane, triangle and disk.
#include "vexel/3dPoint.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/DefinitionText.h"
#include "vexel/Math3d.h"

// Runtime creation goes through the constructors below, so an object made that way also draws a
// name from its counter.
IMPLEMENT_DYNCREATE(C3dObjectCube, C3dObjectMesh)
IMPLEMENT_DYNCREATE(C3dObjectPlane, C3dObjectMesh)
IMPLEMENT_DYNCREATE(C3dObjectTriangle, C3dObjectMesh)
IMPLEMENT_DYNCREATE(C3dObjectDisk, C3dObjectMesh)

using namespace vexel;

// ---- box -------------------------------------------------------------------------------------------

C3dObjectCube::C3dObjectCube()
{
    // The default smoothing arguments of 0 differ from the sphere and torus, which pass 1 and an
    // angle of 36.
    Name.Format("CUBE_%u", vexel::CubeCounter()++);
    SetPrimitiveDefaults(*this, 0, 0.0);
}

// The order matters: InitAttachmentPoints copies corners from the vertices and writes index lists
// into the faces, so both must exist by then. The expressions are set to the plain numbers, which
// drops any formula they held.
void C3dObjectCube::SetSize(double height, double depth, double width)
{
    m_Height = height;
    m_Depth = depth;
    m_Width = width;
    m_HeightExpr.Format("%f", height);
    m_DepthExpr.Format("%f", depth);
    m_WidthExpr.Format("%f", width);
    InitVertices();
    InitGroups();
    InitAttachmentPoints();
    C3dObjectMesh::InitGroups();
}

// The box is centred on its own origin, with width along x, depth along y and height along z. For
// width 10, depth 4 and height 2, vertex 0 is (5, 2, 1) and vertex 7 is (-5, -2, -1). The
// triangle, edge and attachment tables further down all depend on this corner order.
void C3dObjectCube::InitVertices()
{
    if (!CreateVerticeArray(8))
        return;
    const double x = m_Width / 2, y = m_Depth / 2, z = m_Height / 2;
    const double v[8][3] = {{x, y, z},   {x, -y, z},   {x, -y, -z},  {x, y, -z},
                            {-x, -y, z}, {-x, y, z},   {-x, y, -z},  {-x, -y, -z}};
    for (int i = 0; i < 8; ++i)
        SetPrimitivePoint(Vertices, i, v[i][0], v[i][1], v[i][2]);
}

void C3dObjectCube::InitGroups()
{
    // Rows 2 * n and 2 * n + 1 belong to face n, in the order +x, +z, +y, -x, -z, -y. With
    // positive sizes each row winds so that its normal points out of the box: 0, 1, 2 gives +x.
    static const int tris[12][3] = {{0, 1, 2}, {0, 2, 3}, {0, 5, 4}, {0, 4, 1}, {5, 0, 3}, {5, 3, 6},
                                    {4, 5, 6}, {4, 6, 7}, {7, 6, 3}, {7, 3, 2}, {1, 4, 7}, {1, 7, 2}};
    // Each row walks the four corners of one face and repeats the first to close the outline.
    static const int edges[6][5] = {{0, 1, 2, 3, 0}, {0, 1, 4, 5, 0}, {0, 3, 6, 5, 0},
                                    {5, 4, 7, 6, 5}, {2, 3, 6, 7, 2}, {1, 2, 7, 4, 1}};
    if (!SizePrimitiveTriangles(*this, 12))
        return;
    for (int i = 0; i < 12; ++i)
        SetPrimitiveTriangle(*this, i, tris[i][0], tris[i][1], tris[i][2]);
    // Faces are found by position, so the numbers 0 to 5 stay tied to the first six groups, and
    // InitAttachmentPoints can later fetch them with FindGroup(n).
    for (int n = 0; n < 6; ++n) {
        C3dTriangleGroup* face = PrimitiveFaceAt(*this, n, n);
        face->m_iName = kGroupNumberFlag | static_cast<uint32_t>(n);
        AddFaceTriangle(face, 2 * n);
        AddFaceTriangle(face, 2 * n + 1);
        for (int e : edges[n])
            face->m_EdgeIndices.Add(static_cast<UINT>(e));
    }
    C3dObjectMesh::InitGroups();
}

// Numbers the points in three blocks: 0 to 5 are face centres, 6 to 13 the corners and 14 to 25
// the edge midpoints. A longer existing array keeps its extra points, but the first 26 are written
// again on each call so that they follow a change of size.
void C3dObjectCube::InitAttachmentPoints()
{
    if (!AttachmentPoints || AttachmentPoints->GetCount() < 26)
        if (!CreateAttachmentPointArray(26))
            return;
    if (!SizeFaceNormals(*this, 6))
        return;
    const double x = m_Width / 2, y = m_Depth / 2, z = m_Height / 2;
    // Both tables use the face order of InitGroups; a change in one place must be made in the
    // others, or a face would get the centre and normal of a different side.
    const double centres[6][3] = {{x, 0, 0}, {0, 0, z}, {0, y, 0}, {-x, 0, 0}, {0, 0, -z}, {0, -y, 0}};
    const double normals[6][3] = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {0, 0, -1}, {0, -1, 0}};
    for (int i = 0; i < 6; ++i) {
        SetPrimitivePoint(AttachmentPoints, i, centres[i][0], centres[i][1], centres[i][2]);
        SetPrimitivePoint(FaceNormals, i, normals[i][0], normals[i][1], normals[i][2]);
    }
    // Corner i becomes attachment point 6 + i, so vertex 7 ends up as point 13.
    for (int i = 0; i < 8; ++i)
        CopyPrimitivePoint(AttachmentPoints, 6 + i, Vertices, i);
    // Each pair is one edge of the box, and pair i gives point 14 + i. For width 10, depth 4 and
    // height 2, the edge from vertex 0 to vertex 1 has its midpoint at (5, 0, 1), stored as point
    // 14.
    static const int pairs[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                     {6, 7}, {7, 4}, {1, 4}, {2, 7}, {0, 5}, {3, 6}};
    for (int i = 0; i < 12; ++i) {
        const C3dPoint* a = Vertices ? Vertices->GetPoint(pairs[i][0]) : nullptr;
        const C3dPoint* b = Vertices ? Vertices->GetPoint(pairs[i][1]) : nullptr;
        if (a && b)
            SetPrimitivePoint(AttachmentPoints, 14 + i, (a->x + b->x) / 2, (a->y + b->y) / 2, (a->z + b->z) / 2);
    }
    // Each row lists a face's centre, its four corners and its four edge midpoints. Row 0 has
    // centre 0, corners 6 to 9 for vertices 0 to 3, and midpoints 14 to 17 for the edges between
    // them.
    static const int faceIndices[6][9] = {{0, 6, 7, 8, 9, 14, 15, 16, 17},    {1, 6, 7, 10, 11, 14, 22, 18, 24},
                                          {2, 6, 9, 12, 11, 17, 25, 19, 24},  {3, 11, 10, 13, 12, 18, 19, 20, 21},
                                          {4, 8, 9, 12, 13, 16, 25, 20, 23},  {5, 7, 8, 13, 10, 15, 23, 21, 22}};
    // A face that already has nine or more indices keeps them, so points added to it survive a
    // rebuild; a shorter list is replaced whole.
    for (int n = 0; n < 6; ++n)
        if (C3dTriangleGroup* face = FindGroup(n); face && face->m_AttachmentIndices.GetSize() < 9) {
            face->m_AttachmentIndices.RemoveAll();
            for (int a : faceIndices[n])
                face->m_AttachmentIndices.Add(static_cast<UINT>(a));
        }
}

// Unlike the other shapes, all three numbers come first and the three expressions after them. The
// reader follows the same order, depth, height, width, and would put values into the wrong fields
// or fail if only one half were changed.
void C3dObjectCube::Serialize(CArchive& ar, int version, C3dWorld* world)
{
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "\r\n");
        WriteDefinitionLine(ar, "%sC3dObjectCube {\r\n", in);
        WriteDefinitionLine(ar, "%s\tDepth         < %f >\r\n", in, m_Depth);
        WriteDefinitionLine(ar, "%s\tHeight        < %f >\r\n", in, m_Height);
        WriteDefinitionLine(ar, "%s\tWidth         < %f >\r\n", in, m_Width);
        WriteDefinitionLine(ar, "%s\tDepth_Expr    < %s >\r\n", in, m_DepthExpr.GetString());
        WriteDefinitionLine(ar, "%s\tHeight_Expr   < %s >\r\n", in, m_HeightExpr.GetString());
        WriteDefinitionLine(ar, "%s\tWidth_Expr    < %s >\r\n", in, m_WidthExpr.GetString());
        C3dObjectMesh::Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    ReadDefinitionKey(ar, "Depth         < %lf >", &m_Depth);
    ReadDefinitionKey(ar, "Height        < %lf >", &m_Height);
    ReadDefinitionKey(ar, "Width         < %lf >", &m_Width);
    ReadPrimitiveText(ar, m_DepthExpr);
    ReadPrimitiveText(ar, m_HeightExpr);
    ReadPrimitiveText(ar, m_WidthExpr);
    C3dObjectMesh::Serialize(ar, version, world);
}

// Copies the dimensions and rewrites the expressions from them, then lets the base class copy its
// part. The vertices are not rebuilt here.
void C3dObjectCube::Copy(C3dObject* target, int withChildren, int unused)
{
    if (auto* box = dynamic_cast<C3dObjectCube*>(target)) {
        box->m_Height = m_Height;
        box->m_Depth = m_Depth;
        box->m_Width = m_Width;
        box->m_HeightExpr.Format("%f", m_Height);
        box->m_DepthExpr.Format("%f", m_Depth);
        box->m_WidthExpr.Format("%f", m_Width);
    }
    C3dObjectMesh::Copy(target, withChildren, unused);
}

// The constructor gives the copy a fresh CUBE number, which NamePrimitiveCopy then replaces with a
// name based on the source object. Even so, the counter has moved on by one.
C3dObject* C3dObjectCube::CreateCopy(int withChildren, int unused)
{
    auto* copy = new C3dObjectCube;
    NamePrimitiveCopy(*this, copy);
    Copy(copy, withChildren, unused);
    return copy;
}

// The three dimensions are doubles, hence type "1" throughout; the base class adds its own
// parameters after them.
void C3dObjectCube::SolverPutObject()
{
    PutPrimitiveSolverTriple(*this, "HEIGHT", m_HeightExpr, "1");
    PutPrimitiveSolverTriple(*this, "WIDTH", m_WidthExpr, "1");
    PutPrimitiveSolverTriple(*this, "DEPTH", m_DepthExpr, "1");
    C3dObject::SolverPutObject();
}

// A key such as CUBE_0.WIDTH ends here with the new number in m_Width. The box keeps its old
// corners and attachment points until the Init methods run again.
void C3dObjectCube::SolverSetObject(char* key, void* value, int type, C3dWorld* world)
{
    if (!SetPrimitiveSolverField(
            *this, key, value, type,
            {{"HEIGHT", &m_Height, nullptr}, {"WIDTH", &m_Width, nullptr}, {"DEPTH", &m_Depth, nullptr}}))
        C3dObject::SolverSetObject(key, value, type, world);
}

// Gives half of each dimension, which is the distance from the centre of the box to its corner
// along x, y and z.
void C3dObjectCube::VericutOffset(double* x, double* y, double* z)
{
    *x = m_Width / 2;
    *y = m_Depth / 2;
    *z = m_Height / 2;
}

// Shifts Origin from the centre to the corner with the lowest coordinates. A box 4 wide, 2 deep
// and 6 high at (10, 10, 10) goes to (8, 9, 7). The shift is along the axes of Origin itself; no
// rotation is taken into account.
void C3dObjectCube::ToVericut()
{
    double o[3];
    VericutOffset(&o[0], &o[1], &o[2]);
    for (int i = 0; i < 3; ++i)
        Origin[i] -= o[i];
}

// Undoes ToVericut only if the dimensions have not changed in between, since the offset is worked
// out anew. Each call shifts once more, so the two must be called in pairs.
void C3dObjectCube::FromVericut()
{
    double o[3];
    VericutOffset(&o[0], &o[1], &o[2]);
    for (int i = 0; i < 3; ++i)
        Origin[i] += o[i];
}

// ---- plane -----------------------------------------------------------------------------------------

C3dObjectPlane::C3dObjectPlane()
{
    Name.Format("Plane %u", vexel::PlaneCounter()++);
    SetPrimitiveDefaults(*this, 0, 0.0);
}

void C3dObjectPlane::SetSize(double depth, double width, int divisionsX, int divisionsY)
{
    m_Depth = depth;
    m_Width = width;
    m_DivisionsX = divisionsX;
    m_DivisionsY = divisionsY;
    InitVertices();
    InitGroups();
    C3dObjectMesh::InitGroups();
}

// Lays a grid from the (+x, +y) corner towards (-x, -y), with j running fastest. Width 4, depth 2
// and 2 by 1 divisions give six points: 0 is (2, 1), 1 is (2, -1), 2 is (0, 1) and 5 is (-2, -1).
void C3dObjectPlane::InitVertices()
{
    // Negative counts build nothing.
    const int nx = m_DivisionsX < 0 ? -1 : m_DivisionsX, ny = m_DivisionsY < 0 ? -1 : m_DivisionsY;
    if (!CreateVerticeArray((nx + 1) * (ny + 1)))
        return;
    // With 0 divisions there is a single line of points at index 0, so the step is multiplied by 0
    // and 1.0 merely avoids dividing by zero.
    const double a = nx > 0 ? m_Width / nx : 1.0, b = ny > 0 ? m_Depth / ny : 1.0;
    for (int i = 0; i <= nx; ++i)
        for (int j = 0; j <= ny; ++j)
            SetPrimitivePoint(Vertices, i * (ny + 1) + j, m_Width / 2 - i * a, m_Depth / 2 - j * b, 0);
}

void C3dObjectPlane::InitGroups()
{
    // Negative counts become 0 here, not -1 as for the vertices: two values of -1 would multiply
    // to a positive number of triangles.
    const int nx = m_DivisionsX < 0 ? 0 : m_DivisionsX, ny = m_DivisionsY < 0 ? 0 : m_DivisionsY;
    if (!SizePrimitiveTriangles(*this, 2 * nx * ny))
        return;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            // p and q are neighbouring points in x, and p + 1 and q + 1 the next ones in y. With 2
            // by 1 divisions, cell (1, 0) has p = 2, q = 4 and t = 2, giving triangles 2, 4, 3 and
            // 3, 4, 5. This winding faces +z for positive sizes.
            const int p = i * (ny + 1) + j, q = (i + 1) * (ny + 1) + j, t = 2 * (i * ny + j);
            SetPrimitiveTriangle(*this, t, p, q, p + 1);
            SetPrimitiveTriangle(*this, t + 1, p + 1, q, q + 1);
        }
    FillDefaultFace(*this, 2 * nx * ny);
    C3dObjectMesh::InitGroups();
}

// The two division counts are written together, followed by their two expressions, while depth and
// width are each followed directly by their own. The quotes around X and Y are part of the key
// text and must be the same in both halves.
void C3dObjectPlane::Serialize(CArchive& ar, int version, C3dWorld* world)
{
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "\r\n");
        WriteDefinitionLine(ar, "%sC3dObjectPlane {\r\n", in);
        WriteDefinitionLine(ar, "%s\tDepth         < %f >\r\n", in, m_Depth);
        WriteDefinitionLine(ar, "%s\tDepth_Expr    < %s >\r\n", in, m_DepthExpr.GetString());
        WriteDefinitionLine(ar, "%s\tWidth         < %f >\r\n", in, m_Width);
        WriteDefinitionLine(ar, "%s\tWidth_Expr    < %s >\r\n", in, m_WidthExpr.GetString());
        WriteDefinitionLine(ar, "%s\tDivisions 'X' < %d >\r\n", in, m_DivisionsX);
        WriteDefinitionLine(ar, "%s\tDivisions 'Y' < %d >\r\n", in, m_DivisionsY);
        WriteDefinitionLine(ar, "%s\tDivisions_X_Expr < %s >\r\n", in, m_DivisionsXExpr.GetString());
        WriteDefinitionLine(ar, "%s\tDivisions_Y_Expr < %s >\r\n", in, m_DivisionsYExpr.GetString());
        C3dObjectMesh::Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    ReadDefinitionKey(ar, "Depth         < %lf >", &m_Depth);
    ReadPrimitiveText(ar, m_DepthExpr);
    ReadDefinitionKey(ar, "Width         < %lf >", &m_Width);
    ReadPrimitiveText(ar, m_WidthExpr);
    ReadDefinitionKey(ar, "Divisions 'X' < %d >", &m_DivisionsX);
    ReadDefinitionKey(ar, "Divisions 'Y' < %d >", &m_DivisionsY);
    ReadPrimitiveText(ar, m_DivisionsXExpr);
    ReadPrimitiveText(ar, m_DivisionsYExpr);
    C3dObjectMesh::Serialize(ar, version, world);
}

// The dynamic_cast lets a target of another class through to the base copy with no plane fields
// set.
void C3dObjectPlane::Copy(C3dObject* target, int withChildren, int unused)
{
    if (auto* plane = dynamic_cast<C3dObjectPlane*>(target)) {
        plane->m_Width = m_Width;
        plane->m_Depth = m_Depth;
        plane->m_DivisionsX = m_DivisionsX;
        plane->m_DivisionsY = m_DivisionsY;
        plane->m_WidthExpr.Format("%f", m_Width);
        plane->m_DepthExpr.Format("%f", m_Depth);
        plane->m_DivisionsXExpr.Format("%d", m_DivisionsX);
        plane->m_DivisionsYExpr.Format("%d", m_DivisionsY);
    }
    C3dObjectMesh::Copy(target, withChildren, unused);
}

// The copy keeps the "Plane" number from its constructor as far as this method goes; the source's
// name is not used here.
C3dObject* C3dObjectPlane::CreateCopy(int withChildren, int unused)
{
    auto* copy = new C3dObjectPlane;
    Copy(copy, withChildren, unused);
    return copy;
}

// ---- triangle --------------------------------------------------------------------------------------

C3dObjectTriangle::C3dObjectTriangle()
{
    Name.Format("Triangle %u", vexel::TriangleCounter()++);
    SetPrimitiveDefaults(*this, 0, 0.0);
}

void C3dObjectTriangle::SetSize(double depth, double width)
{
    m_Depth = depth;
    m_Width = width;
    InitVertices();
    InitGroups();
    C3dObjectMesh::InitGroups();
}

// The tip lies at +y and the base at -y, with the origin halfway up the depth, not at the
// centroid. Depth 2 and width 4 give (0, 1), (2, -1) and (-2, -1).
void C3dObjectTriangle::InitVertices()
{
    if (!CreateVerticeArray(3))
        return;
    SetPrimitivePoint(Vertices, 0, 0, m_Depth / 2, 0);
    SetPrimitivePoint(Vertices, 1, m_Width / 2, -m_Depth / 2, 0);
    SetPrimitivePoint(Vertices, 2, -m_Width / 2, -m_Depth / 2, 0);
}

void C3dObjectTriangle::InitGroups()
{
    if (!SizePrimitiveTriangles(*this, 1))
        return;
    // The order 0, 2, 1 runs counter-clockwise seen from +z, so the face looks the same way as the
    // plane; 0, 1, 2 would turn it over.
    SetPrimitiveTriangle(*this, 0, 0, 2, 1);
    FillDefaultFace(*this, 1);
    C3dObjectMesh::InitGroups();
}

// Depth is read before width, each with its expression, as they were written. Reading fills only
// the fields here and leaves the rest to the base class.
void C3dObjectTriangle::Serialize(CArchive& ar, int version, C3dWorld* world)
{
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "\r\n");
        WriteDefinitionLine(ar, "%sC3dObjectTriangle {\r\n", in);
        WriteDefinitionLine(ar, "%s\tDepth         < %f >\r\n", in, m_Depth);
        WriteDefinitionLine(ar, "%s\tDepth_Expr    < %s >\r\n", in, m_DepthExpr.GetString());
        WriteDefinitionLine(ar, "%s\tWidth         < %f >\r\n", in, m_Width);
        WriteDefinitionLine(ar, "%s\tWidth_Expr    < %s >\r\n", in, m_WidthExpr.GetString());
        C3dObjectMesh::Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    ReadDefinitionKey(ar, "Depth         < %lf >", &m_Depth);
    ReadPrimitiveText(ar, m_DepthExpr);
    ReadDefinitionKey(ar, "Width         < %lf >", &m_Width);
    ReadPrimitiveText(ar, m_WidthExpr);
    C3dObjectMesh::Serialize(ar, version, world);
}

void C3dObjectTriangle::Copy(C3dObject* target, int withChildren, int unused)
{
    if (auto* triangle = dynamic_cast<C3dObjectTriangle*>(target)) {
        triangle->m_Width = m_Width;
        triangle->m_Depth = m_Depth;
    }
    C3dObjectMesh::Copy(target, withChildren, unused);
}

// Goes through the normal constructor, so the default smoothing and a new "Triangle" number are
// set before Copy brings in the dimensions.
C3dObject* C3dObjectTriangle::CreateCopy(int withChildren, int unused)
{
    auto* copy = new C3dObjectTriangle;
    Copy(copy, withChildren, unused);
    return copy;
}

// ---- disk ------------------------------------------------------------------------------------------

C3dObjectDisk::C3dObjectDisk()
{
    Name.Format("Disk %u", vexel::DiskCounter()++);
    SetPrimitiveDefaults(*this, 0, 0.0);
}

// Both Init methods decide between ring and full disk from m_InnerRadius and count from
// m_Segments, so these fields have to be set first and stay the same between the two calls.
void C3dObjectDisk::SetSize(double innerRadius, double outerRadius, double sweepAngle, int segments)
{
    m_InnerRadius = innerRadius;
    m_OuterRadius = outerRadius;
    m_SweepAngle = sweepAngle;
    m_Segments = segments;
    InitVertices();
    InitGroups();
    C3dObjectMesh::InitGroups();
}

// A ring stores inner and outer points in pairs, 2 * s + 2 in all; a full disk stores the centre
// and then s + 1 rim points. An inner radius of 0 or less means a full disk.
void C3dObjectDisk::InitVertices()
{
    // No segments give no ring: nothing to divide the sweep by.
    const int s = m_Segments > 0 ? m_Segments : 0;
    const bool ring = m_InnerRadius > 0;
    if (!CreateVerticeArray(s == 0 ? 0 : ring ? 2 * s + 2 : s + 2))
        return;
    if (s == 0)
        return;
    // The sweep is in degrees, to match CosDeg and SinDeg: 360 over 4 segments gives steps of 90.
    const double step = m_SweepAngle / s;
    if (!ring)
        SetPrimitivePoint(Vertices, 0, 0, 0, 0);
    // Includes k = s, so the end of the sweep has points of its own. After a full 360 degrees they
    // coincide with the first ones instead of sharing them, and the triangles need no wrap-around.
    for (int k = 0; k <= s; ++k) {
        const double c = CosDeg(k * step), n = SinDeg(k * step);
        if (ring) {
            SetPrimitivePoint(Vertices, 2 * k, m_InnerRadius * c, m_InnerRadius * n, 0);
            SetPrimitivePoint(Vertices, 2 * k + 1, m_OuterRadius * c, m_OuterRadius * n, 0);
        } else
            SetPrimitivePoint(Vertices, k + 1, m_OuterRadius * c, m_OuterRadius * n, 0);
    }
}

void C3dObjectDisk::InitGroups()
{
    const int s = m_Segments > 0 ? m_Segments : 0;
    const bool ring = m_InnerRadius > 0;
    if (!SizePrimitiveTriangles(*this, ring ? 2 * s : s))
        return;
    // In a ring, segment k joins pair k to pair k + 1. With 4 segments the last one, k = 3, makes
    // 6, 7, 8 and 8, 7, 9, ending on the last of the 10 points. In a full disk it makes 0, 4, 5
    // out of 6 points. A positive sweep faces +z and a negative one faces -z.
    for (int k = 0; k < s; ++k) {
        if (ring) {
            SetPrimitiveTriangle(*this, 2 * k, 2 * k, 2 * k + 1, 2 * k + 2);
            SetPrimitiveTriangle(*this, 2 * k + 1, 2 * k + 2, 2 * k + 1, 2 * k + 3);
        } else
            SetPrimitiveTriangle(*this, k, 0, k + 1, k + 2);
    }
    // The count must equal the number of triangles sized above, so that the one face holds all of
    // them and no index beyond the array.
    FillDefaultFace(*this, ring ? 2 * s : s);
    C3dObjectMesh::InitGroups();
}

// Segments come before the sweep angle in the text, although SetSize takes them the other way
// round. The reader must keep to the order of the text.
void C3dObjectDisk::Serialize(CArchive& ar, int version, C3dWorld* world)
{
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "\r\n");
        WriteDefinitionLine(ar, "%sC3dObjectDisk {\r\n", in);
        WriteDefinitionLine(ar, "%s\tInnerRadius   < %f >\r\n", in, m_InnerRadius);
        WriteDefinitionLine(ar, "%s\tInnerRadius_Expr < %s >\r\n", in, m_InnerRadiusExpr.GetString());
        WriteDefinitionLine(ar, "%s\tOuterRadius   < %f >\r\n", in, m_OuterRadius);
        WriteDefinitionLine(ar, "%s\tOuterRadius_Expr < %s >\r\n", in, m_OuterRadiusExpr.GetString());
        WriteDefinitionLine(ar, "%s\tSegments      < %d >\r\n", in, m_Segments);
        WriteDefinitionLine(ar, "%s\tSegments_Expr < %s >\r\n", in, m_SegmentsExpr.GetString());
        WriteDefinitionLine(ar, "%s\tSweepAngle    < %f >\r\n", in, m_SweepAngle);
        WriteDefinitionLine(ar, "%s\tSweepAngle_Expr < %s >\r\n", in, m_SweepAngleExpr.GetString());
        C3dObjectMesh::Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    ReadDefinitionKey(ar, "InnerRadius   < %lf >", &m_InnerRadius);
    ReadPrimitiveText(ar, m_InnerRadiusExpr);
    ReadDefinitionKey(ar, "OuterRadius   < %lf >", &m_OuterRadius);
    ReadPrimitiveText(ar, m_OuterRadiusExpr);
    ReadDefinitionKey(ar, "Segments      < %d >", &m_Segments);
    ReadPrimitiveText(ar, m_SegmentsExpr);
    ReadDefinitionKey(ar, "SweepAngle    < %lf >", &m_SweepAngle);
    ReadPrimitiveText(ar, m_SweepAngleExpr);
    C3dObjectMesh::Serialize(ar, version, world);
}

// The expressions get the current numbers as text, with %d for the segment count, so 8 segments
// give "8" while a radius of 8 gives "8.000000".
void C3dObjectDisk::Copy(C3dObject* target, int withChildren, int unused)
{
    if (auto* disk = dynamic_cast<C3dObjectDisk*>(target)) {
        disk->m_InnerRadius = m_InnerRadius;
        disk->m_OuterRadius = m_OuterRadius;
        disk->m_SweepAngle = m_SweepAngle;
        disk->m_Segments = m_Segments;
        disk->m_InnerRadiusExpr.Format("%f", m_InnerRadius);
        disk->m_OuterRadiusExpr.Format("%f", m_OuterRadius);
        disk->m_SweepAngleExpr.Format("%f", m_SweepAngle);
        disk->m_SegmentsExpr.Format("%d", m_Segments);
    }
    C3dObjectMesh::Copy(target, withChildren, unused);
}

// The copy's own "Disk" number stays in place here, and the caller receives a new object that this
// method does not keep.
C3dObject* C3dObjectDisk::CreateCopy(int withChildren, int unused)
{
    auto* copy = new C3dObjectDisk;
    Copy(copy, withChildren, unused);
    return copy;
}
