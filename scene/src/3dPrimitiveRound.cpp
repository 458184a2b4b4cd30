// Cone, cylinder and wire.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "GraphicMesh.h"
#include "vexel/3dPoint.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/DefinitionText.h"
#include "vexel/Math3d.h"

// Builds cone and cylinder meshes centred on the local origin with their axis along z, and draws a
// wire as a line between two end points. Setting a size stores the numbers, then makes vertices,
// faces and attachment points in that order, because faces refer to vertices by index and
// attachments are hung on faces that must already exist. Dimensions are kept twice, as a number
// that drives the geometry and as an expression text that goes to the solver. The definition text
// is read back line by line in the order it was written, so both branches of a serializer must
// change together. The wire inherits the cylinder's dimensions and text lines but replaces its
// display.
IMPLEMENT_DYNCREATE(C3dObjectCone, C3dObjectMesh)
IMPLEMENT_DYNCREATE(C3dObjectCylinder, C3dObjectMesh)
IMPLEMENT_DYNCREATE(C3dObjectWire, C3dObjectCylinder)

using namespace vexel;

// ---- cone ------------------------------------------------------------------------------------------

C3dObjectCone::C3dObjectCone()
{
    Name.Format("CONE_%u", vexel::ConeCounter()++);
    SetPrimitiveDefaults(*this, 1, 36.0);
}

// The expression texts are overwritten with the plain numbers, so a formula held there before is
// gone after this call. The mesh group step runs once inside InitGroups and again at the end, when
// face normals and attachments have been set.
void C3dObjectCone::SetSize(double baseRadius, double height, int segments)
{
    m_BaseRadius = baseRadius;
    m_Height = height;
    m_Segments = segments;
    m_BaseRadiusExpr.Format("%f", baseRadius);
    m_HeightExpr.Format("%f", height);
    m_SegmentsExpr.Format("%d", segments);
    InitVertices();
    InitGroups();
    InitAttachmentPoints();
    C3dObjectMesh::InitGroups();
}

void C3dObjectCone::InitVertices()
{
    // A negative count becomes 0 here and in InitGroups, while m_Segments itself keeps the value
    // it was given. The two clamps must agree, or triangles would point at vertices that were not
    // created.
    const int s = m_Segments > 0 ? m_Segments : 0;
    if (!CreateVerticeArray(s + 2))
        return;
    // Half the height, so the base lies at -h and the apex at +h: a height of 40 spans z from -20
    // to 20.
    const double h = m_Height / 2;
    SetPrimitivePoint(Vertices, 0, 0, 0, -h);
    SetPrimitivePoint(Vertices, 1, 0, 0, h);
    for (int i = 0; i < s; ++i) {
        // Index 0 is the base centre, 1 the apex, and the rim starts at 2. With s = 4 the angles
        // 0, 90, 180 and 270 go to vertices 2 to 5. With s = 0 the loop does not run, so nothing
        // is divided by zero.
        const double a = i * 360.0 / s;
        SetPrimitivePoint(Vertices, 2 + i, m_BaseRadius * CosDeg(a), m_BaseRadius * SinDeg(a), -h);
    }
}

// Side triangles take indices 0 to s - 1 and base triangles s to 2s - 1. An open cone has only the
// first range, and its base face is still requested but receives no triangles.
void C3dObjectCone::InitGroups()
{
    const int s = m_Segments > 0 ? m_Segments : 0;
    if (!SizePrimitiveTriangles(*this, m_Solid ? 2 * s : s))
        return;
    // Gives the rim vertex after segment i, wrapping at the end: with s = 4, i = 0 gives 3 and i =
    // 3 gives 2.
    auto next = [s](int i) { return i == s - 1 ? 2 : i + 3; };
    for (int i = 0; i < s; ++i)
        SetPrimitiveTriangle(*this, i, 1, 2 + i, next(i));
    if (m_Solid)
        for (int i = 0; i < s; ++i) {
            // Walks the rim backwards so that the base faces -z, with the wedge across the seam
            // last. For s = 4 the triangles are (0,5,4), (0,4,3), (0,3,2) and (0,2,5).
            if (i == s - 1)
                SetPrimitiveTriangle(*this, s + i, 0, 2, s + 1);
            else
                SetPrimitiveTriangle(*this, s + i, 0, s + 1 - i, s - i);
        }
    C3dTriangleGroup* base = PrimitiveNumberedFace(*this, 0);
    if (m_Solid)
        for (int i = 0; i < s; ++i) {
            AddFaceTriangle(base, s + i);
            AddFaceEdges(base, {s + 1 - i});
        }
    C3dTriangleGroup* side = PrimitiveNumberedFace(*this, 1);
    for (int i = 0; i < s; ++i) {
        AddFaceTriangle(side, i);
        // For the last segment of four this passes 5, 2, 1, 2: the rim pair across the seam, then
        // the apex with the same closing rim vertex.
        AddFaceEdges(side, {2 + i, next(i), 1, next(i)});
    }
    C3dObjectMesh::InitGroups();
}

// Point 0 is the base centre, 1 the apex and 2 the middle of the axis. Needs the faces from
// InitGroups, since it looks up groups 0 and 1.
void C3dObjectCone::InitAttachmentPoints()
{
    // An array that already holds three or more points is kept, so points beyond the third are
    // left untouched by a resize.
    if (!AttachmentPoints || AttachmentPoints->GetCount() < 3)
        if (!CreateAttachmentPointArray(3))
            return;
    if (!SizeFaceNormals(*this, 2))
        return;
    const double h = m_Height / 2;
    SetPrimitivePoint(AttachmentPoints, 0, 0, 0, -h);
    SetPrimitivePoint(AttachmentPoints, 1, 0, 0, h);
    SetPrimitivePoint(AttachmentPoints, 2, 0, 0, 0);
    SetPrimitivePoint(FaceNormals, 0, 0, 0, -1);
    SetPrimitivePoint(FaceNormals, 1, 0, 0, 1);
    SetFaceAttachments(FindGroup(0), {0, 2}, 2);
    SetFaceAttachments(FindGroup(1), {1, 2}, 2);
}

// The numbers are written with six decimals, so 0.1234567 comes back as 0.123457.
void C3dObjectCone::Serialize(CArchive& ar, int version, C3dWorld* world)
{
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "\r\n");
        WriteDefinitionLine(ar, "%sC3dObjectCone {\r\n", in);
        WriteDefinitionLine(ar, "%s\tSolid         < %d >\r\n", in, m_Solid);
        WriteDefinitionLine(ar, "%s\tHeight        < %f >\r\n", in, m_Height);
        WriteDefinitionLine(ar, "%s\tBaseRadius    < %f >\r\n", in, m_BaseRadius);
        WriteDefinitionLine(ar, "%s\tHeight_Expr        < %s >\r\n", in, m_HeightExpr.GetString());
        WriteDefinitionLine(ar, "%s\tBaseRadius_Expr    < %s >\r\n", in, m_BaseRadiusExpr.GetString());
        WriteDefinitionLine(ar, "%s\tSegments      < %d >\r\n", in, m_Segments);
        WriteDefinitionLine(ar, "%s\tSegments_Expr < %s >\r\n", in, m_SegmentsExpr.GetString());
        C3dObjectMesh::Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    // Reading starts at the Solid line; the blank line and the class line written above are not
    // read here. The expression lines are fetched without a key, so only their position tells them
    // apart.
    ReadDefinitionKey(ar, "Solid         < %d >", &m_Solid);
    ReadDefinitionKey(ar, "Height        < %lf >", &m_Height);
    ReadDefinitionKey(ar, "BaseRadius    < %lf >", &m_BaseRadius);
    ReadPrimitiveText(ar, m_HeightExpr);
    ReadPrimitiveText(ar, m_BaseRadiusExpr);
    ReadDefinitionKey(ar, "Segments      < %d >", &m_Segments);
    ReadPrimitiveText(ar, m_SegmentsExpr);
    C3dObjectMesh::Serialize(ar, version, world);
}

// A target that is not a cone skips the block and gets only what the mesh base copies.
void C3dObjectCone::Copy(C3dObject* target, int withChildren, int unused)
{
    if (auto* cone = dynamic_cast<C3dObjectCone*>(target)) {
        cone->m_Solid = m_Solid;
        cone->m_BaseRadius = m_BaseRadius;
        cone->m_Height = m_Height;
        cone->m_Segments = m_Segments;
        // The copy's texts are made from the current numbers and not from the source's texts: a
        // height of 40 becomes "40.000000" even if the source holds a formula.
        cone->m_BaseRadiusExpr.Format("%f", m_BaseRadius);
        cone->m_HeightExpr.Format("%f", m_Height);
        cone->m_SegmentsExpr.Format("%d", m_Segments);
    }
    C3dObjectMesh::Copy(target, withChildren, unused);
}

// The constructor has already drawn a number from the cone counter, so each copy uses one up
// whatever name it ends with. The caller receives a raw pointer to the new object.
C3dObject* C3dObjectCone::CreateCopy(int withChildren, int unused)
{
    auto* copy = new C3dObjectCone;
    NamePrimitiveCopy(*this, copy);
    Copy(copy, withChildren, unused);
    return copy;
}

// Hands over the expression texts, not the numbers. The keys must match the table in
// SolverSetObject, or a solved value would not find its field.
void C3dObjectCone::SolverPutObject()
{
    PutPrimitiveSolverTriple(*this, "HEIGHT", m_HeightExpr, "1");
    PutPrimitiveSolverTriple(*this, "BASE_RADIUS", m_BaseRadiusExpr, "1");
    PutPrimitiveSolverTriple(*this, "SEGMENTS", m_SegmentsExpr, "2");
    C3dObject::SolverPutObject();
}

void C3dObjectCone::SolverSetObject(char* key, void* value, int type, C3dWorld* world)
{
    // Each row fills one of the two pointers: the first for a double, the second for an int. A key
    // the helper does not accept goes on to the base class.
    if (!SetPrimitiveSolverField(*this, key, value, type,
                                 {{"HEIGHT", &m_Height, nullptr},
                                  {"BASE_RADIUS", &m_BaseRadius, nullptr},
                                  {"SEGMENTS", nullptr, &m_Segments}}))
        C3dObject::SolverSetObject(key, value, type, world);
}

void C3dObjectCone::VericutOffset(double* x, double* y, double* z)
{
    *x = 0;
    *y = 0;
    *z = m_Height / 2;
}

// Shifts Origin from the middle of the axis to the base; FromVericut undoes it. With height 40, z
// goes from 100 to 80 and back, provided m_Height does not change in between.
void C3dObjectCone::ToVericut() { Origin[2] -= m_Height / 2; }
void C3dObjectCone::FromVericut() { Origin[2] += m_Height / 2; }

// ---- cylinder --------------------------------------------------------------------------------------

C3dObjectCylinder::C3dObjectCylinder()
{
    Name.Format("CYLINDER_%u", vexel::CylinderCounter()++);
    SetPrimitiveDefaults(*this, m_Smooth, 36.0);
}

void C3dObjectCylinder::SetSize(double baseRadius, double topRadius, double height, int segments)
{
    m_BaseRadius = baseRadius;
    m_TopRadius = topRadius;
    m_Height = height;
    m_Segments = segments;
    m_BaseRadiusExpr.Format("%f", baseRadius);
    m_TopRadiusExpr.Format("%f", topRadius);
    m_HeightExpr.Format("%f", height);
    m_SegmentsExpr.Format("%d", segments);
    InitVertices();
    InitGroups();
    InitAttachmentPoints();
    C3dObjectMesh::InitGroups();
}

// After the two centres, each segment adds a bottom and a top vertex side by side, so bottom rim
// indices are even and top ones odd. With s = 4 the bottom rim is 2, 4, 6, 8 and the top rim 3, 5,
// 7, 9. Unequal radii give a truncated cone.
void C3dObjectCylinder::InitVertices()
{
    const int s = m_Segments > 0 ? m_Segments : 0;
    if (!CreateVerticeArray(2 * s + 2))
        return;
    const double h = m_Height / 2;
    SetPrimitivePoint(Vertices, 0, 0, 0, -h);
    SetPrimitivePoint(Vertices, 1, 0, 0, h);
    for (int i = 0; i < s; ++i) {
        const double a = i * 360.0 / s, c = CosDeg(a), n = SinDeg(a);
        SetPrimitivePoint(Vertices, 2 * i + 2, m_BaseRadius * c, m_BaseRadius * n, -h);
        SetPrimitivePoint(Vertices, 2 * i + 3, m_TopRadius * c, m_TopRadius * n, h);
    }
}

// Fills one triangle array in the order top cap, bottom cap, sides. Face 0 is the top and face 1
// the bottom, the reverse of the cone, where face 0 is the base. Both cap faces are requested even
// when a cap is switched off.
void C3dObjectCylinder::InitGroups()
{
    const int s = m_Segments > 0 ? m_Segments : 0;
    const int top = m_SolidTop ? s : 0, bottom = m_SolidBottom ? s : 0;
    if (!SizePrimitiveTriangles(*this, top + bottom + 2 * s))
        return;
    C3dTriangleGroup* topFace = PrimitiveFaceAt(*this, 0, 0);
    topFace->m_iName = kGroupNumberFlag;
    C3dTriangleGroup* bottomFace = PrimitiveFaceAt(*this, 1, 1);
    bottomFace->m_iName = kGroupNumberFlag | 1u;
    // Running index shared by the three parts below. It must end at the count reserved above, so a
    // change to how many triangles a part writes needs the same change there.
    int t = 0;
    if (m_SolidTop)
        for (int i = 0; i < s; ++i) {
            SetPrimitiveTriangle(*this, t, 1, 2 * i + 3, i == s - 1 ? 3 : 2 * i + 5);
            AddFaceTriangle(topFace, t++);
            AddFaceEdges(topFace, {2 * i + 3});
        }
    // The s > 0 test matters because the closing triangle is written outside the loop; without it,
    // zero segments would still write one into an array sized for none.
    if (m_SolidBottom && s > 0) {
        // Steps down the even bottom vertices so that the cap faces -z. For s = 4 this gives
        // (0,8,6), (0,6,4), (0,4,2), and the line after the loop closes the ring with (0,2,8).
        for (int c = 2 * s; c >= 4; c -= 2) {
            SetPrimitiveTriangle(*this, t, 0, c, c - 2);
            AddFaceTriangle(bottomFace, t++);
        }
        SetPrimitiveTriangle(*this, t, 0, 2, 2 * s);
        AddFaceTriangle(bottomFace, t++);
        for (int c = 2 * s; c >= 2; c -= 2)
            AddFaceEdges(bottomFace, {c});
    }
    for (int i = 0; i < s; ++i) {
        // k is this segment's bottom vertex, k + 1 the top one above it, d the next top vertex and
        // d - 1 the next bottom one. For the last of four segments k = 8 and d = 3, giving (9,8,3)
        // and (3,8,2).
        const int k = 2 * i + 2, d = i == s - 1 ? 3 : k + 3;
        CString name;
        name.Format("Face %d", i + 2);
        // Found by name: a side face carries no number.
        C3dTriangleGroup* side = CreateGroup(name, 1);
        side->m_iName = kGroupNoNumber;
        // The group may be left from an earlier build, so it is emptied first; otherwise its old
        // triangle indices would stay beside the new ones.
        side->SetSize(0);
        SetPrimitiveTriangle(*this, t, k + 1, k, d);
        AddFaceTriangle(side, t++);
        SetPrimitiveTriangle(*this, t, d, k, d - 1);
        AddFaceTriangle(side, t++);
    }
    // Side faces of segments that no longer exist.
    for (int g = m_Groups.GetCount() - 1; g >= 2; --g) {
        // Runs from the end down, so a deletion cannot shift entries still to be visited, and
        // stops at 2 to keep the two caps.
        C3dTriangleGroup* face = FindGroup(g);
        int n = -1;
        char rest = 0;
        // The extra %c makes the match exact: "Face 12" converts one item, "Face 12b" two and is
        // left alone. Going from six segments to four, the valid names are Face 2 to Face 5, so
        // Face 6 and Face 7 are deleted.
        if (face && std::sscanf(face->m_Name.GetString(), "Face %d%c", &n, &rest) == 1 && n >= s + 2)
            DeleteGroup(face);
    }
    C3dObjectMesh::InitGroups();
}

// Point 0 is the top centre, 1 the bottom centre and 2 the middle, in the same order as the cap
// faces 0 and 1. Side faces get no attachments here.
void C3dObjectCylinder::InitAttachmentPoints()
{
    if (!AttachmentPoints || AttachmentPoints->GetCount() < 3)
        if (!CreateAttachmentPointArray(3))
            return;
    if (!SizeFaceNormals(*this, 2))
        return;
    const double h = m_Height / 2;
    SetPrimitivePoint(AttachmentPoints, 0, 0, 0, h);
    SetPrimitivePoint(AttachmentPoints, 1, 0, 0, -h);
    SetPrimitivePoint(AttachmentPoints, 2, 0, 0, 0);
    SetPrimitivePoint(FaceNormals, 0, 0, 0, 1);
    SetPrimitivePoint(FaceNormals, 1, 0, 0, -1);
    SetFaceAttachments(FindGroup(0), {0, 2}, 2);
    SetFaceAttachments(FindGroup(1), {1, 2}, 2);
}

// Reads or writes only the dimension lines, without the block's opening and closing, so that a
// wire can embed them in its own block.
void C3dObjectCylinder::SerializeCylinderLines(CArchive& ar)
{
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "%s\tSolid Bottom  < %d >\r\n", in, m_SolidBottom);
        WriteDefinitionLine(ar, "%s\tSolid Top     < %d >\r\n", in, m_SolidTop);
        WriteDefinitionLine(ar, "%s\tHeight        < %f >\r\n", in, m_Height);
        WriteDefinitionLine(ar, "%s\tTopRadius     < %f >\r\n", in, m_TopRadius);
        WriteDefinitionLine(ar, "%s\tBaseRadius    < %f >\r\n", in, m_BaseRadius);
        WriteDefinitionLine(ar, "%s\tHeight_Expr        < %s >\r\n", in, m_HeightExpr.GetString());
        WriteDefinitionLine(ar, "%s\tTopRadius_Expr     < %s >\r\n", in, m_TopRadiusExpr.GetString());
        WriteDefinitionLine(ar, "%s\tBaseRadius_Expr    < %s >\r\n", in, m_BaseRadiusExpr.GetString());
        // The Smooth line carries m_SmoothEdges, not the m_Smooth that the constructor passes on.
        WriteDefinitionLine(ar, "%s\tSmooth        < %d >\r\n", in, m_SmoothEdges);
        WriteDefinitionLine(ar, "%s\tSegments      < %d >\r\n", in, m_Segments);
        WriteDefinitionLine(ar, "%s\tSegments_Expr < %s >\r\n", in, m_SegmentsExpr.GetString());
        return;
    }
    ReadDefinitionKey(ar, "Solid Bottom  < %d >", &m_SolidBottom);
    ReadDefinitionKey(ar, "Solid Top     < %d >", &m_SolidTop);
    ReadDefinitionKey(ar, "Height        < %lf >", &m_Height);
    ReadDefinitionKey(ar, "TopRadius     < %lf >", &m_TopRadius);
    ReadDefinitionKey(ar, "BaseRadius    < %lf >", &m_BaseRadius);
    ReadPrimitiveText(ar, m_HeightExpr);
    ReadPrimitiveText(ar, m_TopRadiusExpr);
    ReadPrimitiveText(ar, m_BaseRadiusExpr);
    ReadDefinitionKey(ar, "Smooth        < %d >", &m_SmoothEdges);
    ReadDefinitionKey(ar, "Segments      < %d >", &m_Segments);
    ReadPrimitiveText(ar, m_SegmentsExpr);
}

void C3dObjectCylinder::Serialize(CArchive& ar, int version, C3dWorld* world)
{
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "\r\n");
        WriteDefinitionLine(ar, "%sC3dObjectCylinder {\r\n", in);
        SerializeCylinderLines(ar);
        C3dObjectMesh::Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    SerializeCylinderLines(ar);
    C3dObjectMesh::Serialize(ar, version, world);
}

// The cast also accepts a wire as target, since it derives from the cylinder. Wire end points,
// parents and attachment are not copied here.
void C3dObjectCylinder::Copy(C3dObject* target, int withChildren, int unused)
{
    if (auto* cylinder = dynamic_cast<C3dObjectCylinder*>(target)) {
        cylinder->m_SolidTop = m_SolidTop;
        cylinder->m_SolidBottom = m_SolidBottom;
        cylinder->m_SmoothEdges = m_SmoothEdges;
        cylinder->m_BaseRadius = m_BaseRadius;
        cylinder->m_TopRadius = m_TopRadius;
        cylinder->m_Height = m_Height;
        cylinder->m_Segments = m_Segments;
        cylinder->m_BaseRadiusExpr.Format("%f", m_BaseRadius);
        cylinder->m_TopRadiusExpr.Format("%f", m_TopRadius);
        cylinder->m_HeightExpr.Format("%f", m_Height);
        cylinder->m_SegmentsExpr.Format("%d", m_Segments);
    }
    C3dObjectMesh::Copy(target, withChildren, unused);
}

C3dObject* C3dObjectCylinder::CreateCopy(int withChildren, int unused)
{
    // A wire copies into a plain cylinder.
    auto* copy = new C3dObjectCylinder;
    NamePrimitiveCopy(*this, copy);
    Copy(copy, withChildren, unused);
    return copy;
}

void C3dObjectCylinder::SolverPutObject()
{
    PutPrimitiveSolverTriple(*this, "HEIGHT", m_HeightExpr, "1");
    PutPrimitiveSolverTriple(*this, "BASE_RADIUS", m_BaseRadiusExpr, "1");
    PutPrimitiveSolverTriple(*this, "TOP_RADIUS", m_TopRadiusExpr, "1");
    PutPrimitiveSolverTriple(*this, "SEGMENTS", m_SegmentsExpr, "2");
    C3dObject::SolverPutObject();
}

void C3dObjectCylinder::SolverSetObject(char* key, void* value, int type, C3dWorld* world)
{
    if (!SetPrimitiveSolverField(*this, key, value, type,
                                 {{"HEIGHT", &m_Height, nullptr},
                                  {"BASE_RADIUS", &m_BaseRadius, nullptr},
                                  {"TOP_RADIUS", &m_TopRadius, nullptr},
                                  {"SEGMENTS", nullptr, &m_Segments}}))
        C3dObject::SolverSetObject(key, value, type, world);
}

void C3dObjectCylinder::VericutOffset(double* x, double* y, double* z)
{
    *x = 0;
    *y = 0;
    *z = m_Height / 2;
}

void C3dObjectCylinder::ToVericut() { Origin[2] -= m_Height / 2; }
void C3dObjectCylinder::FromVericut() { Origin[2] += m_Height / 2; }

// ---- wire ------------------------------------------------------------------------------------------

C3dObjectWire::C3dObjectWire()
{
    // The cylinder constructor runs first, so a new wire also uses up a CYLINDER number before it
    // is renamed here.
    Name.Format("WIRE_%u", vexel::WireCounter()++);
    ObjectType = 6;
    // Set after the base constructor has run, so this radius and its texts replace whatever that
    // left.
    m_TopRadius = m_BaseRadius = 0.2;
    m_TopRadiusExpr.Format("%f", m_TopRadius);
    m_BaseRadiusExpr.Format("%f", m_BaseRadius);
}

// The wire owns its attachment; deleting a null pointer does nothing.
C3dObjectWire::~C3dObjectWire() { delete m_Attach; }

// Sets the height to the distance between the points, for example (0,0,0) to (3,4,12) gives 13.
// Only the number and its text change; the mesh is not rebuilt here.
void C3dObjectWire::CalcLength(C3dWorld*, const double p1[3], const double p2[3])
{
    const double dx = p2[0] - p1[0], dy = p2[1] - p1[1], dz = p2[2] - p1[2];
    m_Height = std::sqrt(dx * dx + dy * dy + dz * dz);
    m_HeightExpr.Format("%f", m_Height);
}

void C3dObjectWire::DisplayOpenGL3dot3style(C3dWorld* world, int, std::list<C3dObjectMesh*>*, bool)
{
    if (!world || !ShowObjectFlag)
        return;
    // The line is picked under the number of the wire's own GPU mesh.
    if (InitFlags & kInitGpuBuffers)
        Initialize(world);
    // The fourth component is 1 so that the matrix below also applies its translation to the
    // points.
    double ends[2][4] = {{m_FirstOrigin[0], m_FirstOrigin[1], m_FirstOrigin[2], 1},
                         {m_SecondOrigin[0], m_SecondOrigin[1], m_SecondOrigin[2], 1}};
    if (m_Attach) {
        // The attachment stores the parents' points in world coordinates as the end points.
        m_Attach->CalcMatrix(this, world);
        // The array was filled before CalcMatrix ran, so the end points are fetched again; without
        // this the line would lag behind moved parents.
        for (int i = 0; i < 3; ++i) {
            ends[0][i] = m_FirstOrigin[i];
            ends[1][i] = m_SecondOrigin[i];
        }
    } else {
        // Without an attachment the end points are local to the wire, so they are carried through
        // its own transform before drawing.
        TransformObject(world, false);
        double m[4][4];
        GetTransformMatrix(m, 1);
        for (double* end : ends) {
            // The result goes to a separate buffer because the point is still the input of the
            // transform; then only x, y and z are copied back.
            double out[4] = {0, 0, 0, 0};
            TransformPoint4d(end, out, &m[0][0], 1);
            std::copy(out, out + 3, end);
        }
    }
    const float rgba[4] = {Color.m_fRed, Color.m_fGreen, Color.m_fBlue, Color.m_fAlpha};
    auto point = [](const double* p) {
        return Vector3f(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]));
    };
    // One radius serves the whole line, taken from m_TopRadius. Without a mesh the picking number
    // is -1.
    world->drawLine(point(ends[0]), point(ends[1]), rgba, static_cast<float>(m_TopRadius),
                    m_GraphicMesh ? m_GraphicMesh->GetPickingIndex() : -1);
}

void C3dObjectWire::Serialize(CArchive& ar, int version, C3dWorld* world)
{
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "\r\n");
        WriteDefinitionLine(ar, "%sC3dObjectWire {\r\n", in);
        WriteDefinitionLine(ar, "%s\tFirst_Parent         < %s >\r\n", in, m_FirstParentName.GetString());
        WriteDefinitionLine(ar, "%s\tSecond_Parent         < %s >\r\n", in, m_SecondParentName.GetString());
        WriteDefinitionLine(ar, "%s\tfirst_Origin         < %f %f %f >\r\n", in, m_FirstOrigin[0], m_FirstOrigin[1],
                            m_FirstOrigin[2]);
        WriteDefinitionLine(ar, "%s\tSecond_Origin         < %f %f %f >\r\n", in, m_SecondOrigin[0],
                            m_SecondOrigin[1], m_SecondOrigin[2]);
        WriteDefinitionLine(ar, "%s\tHeight        < %s >\r\n", in, m_HeightExpr.GetString());
        WriteDefinitionLine(ar, "%s\tRadius       < %s >\r\n", in, m_TopRadiusExpr.GetString());
        // Writes either the attachment block or the cylinder lines, not both; the reader finds out
        // which from the first line of that part.
        if (m_Attach)
            m_Attach->Serialize(ar, version, world);
        else
            SerializeCylinderLines(ar);
        C3dObjectMesh::Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    ReadPrimitiveText(ar, m_FirstParentName);
    ReadPrimitiveText(ar, m_SecondParentName);
    // Without a world the parent names are kept but the pointers are not looked up.
    if (world) {
        m_FirstParent = m_FirstParentName.IsEmpty() ? nullptr : world->FindObject(m_FirstParentName);
        m_SecondParent = m_SecondParentName.IsEmpty() ? nullptr : world->FindObject(m_SecondParentName);
        // Parents are initialized before the wire that hangs between them.
        if (m_FirstParent)
            m_FirstParent->Initialize(world);
        if (m_SecondParent)
            m_SecondParent->Initialize(world);
        if (m_FirstParent || m_SecondParent)
            Initialize(world);
    }
    ReadDefinitionKey(ar, "first_Origin        < %lf %lf %lf >", &m_FirstOrigin[0], &m_FirstOrigin[1],
                      &m_FirstOrigin[2]);
    ReadDefinitionKey(ar, "Second_Origin        < %lf %lf %lf >", &m_SecondOrigin[0], &m_SecondOrigin[1],
                      &m_SecondOrigin[2]);
    // Two end points at exactly zero would give a line of no length, so the second is moved to z =
    // 1. Equal points elsewhere are left as read.
    bool allZero = true;
    for (int i = 0; i < 3; ++i)
        allZero = allZero && m_FirstOrigin[i] == 0 && m_SecondOrigin[i] == 0;
    if (allZero)
        m_SecondOrigin[2] = 1.0;
    ReadPrimitiveText(ar, m_HeightExpr);
    ReadPrimitiveText(ar, m_TopRadiusExpr);
    // The block stores a single radius text, which serves both ends. These reads set texts only;
    // the numeric height and radii come from the cylinder lines when those follow.
    m_BaseRadiusExpr = m_TopRadiusExpr;
    // The line itself tells an attachment block from the cylinder lines, so a parent written after
    // the wire or renamed since does not shift the rest of the block.
    CString line;
    if (!ReadDefinitionLine(ar, line)) {
        DefinitionReadFailure(ar, "the file ends inside a C3dObjectWire block");
        return;
    }
    if (IsDefinitionBlockOpener(line)) {
        if (CAttachBase* attach = CAttachBase::IsAssemClass(line)) {
            // Any earlier attachment is released before its pointer is replaced, so reading into a
            // used wire does not leak it. The opening line has already been consumed when the new
            // one starts to read.
            delete m_Attach;
            m_Attach = attach;
            m_Attach->Serialize(ar, version, world);
        } else {
            DefinitionReadFailure(ar, "a C3dObjectWire block holds an attachment block of an unknown class");
            // Skips the body of the unknown block so that the mesh lines after it can still be
            // read from their proper start.
            SkipDefinitionBlock(ar);
        }
    } else {
        // The line just taken is the first cylinder line, so it is put back; otherwise each
        // following read would be one line late.
        UnreadDefinitionLine(ar, line);
        SerializeCylinderLines(ar);
    }
    C3dObjectMesh::Serialize(ar, version, world);
}
