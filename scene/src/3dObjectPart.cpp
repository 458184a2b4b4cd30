// Part, tool and fixture: marker spheres and the fixture box, generated from their sizes.
#include "vexel/3dObjectPart.h"

#include <GL/glew.h>

#include <cmath>

#include "vexel/3dCamera.h"
#include "vexel/3dPoint.h"
#include "vexel/3dPrimitive.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"

// The marker sphere gets run-time type information only; the three concrete classes below can also
// be created by class.
IMPLEMENT_DYNAMIC(C3dObjectMarkerSphere, C3dObjectMesh)
IMPLEMENT_DYNCREATE(C3dObjectPart, C3dObjectMarkerSphere)
IMPLEMENT_DYNCREATE(C3dObjectTool, C3dObjectMarkerSphere)
IMPLEMENT_DYNCREATE(C3dObjectFixture, C3dObjectMesh)

using namespace vexel;

namespace vexel {
unsigned int& PartNameNum()
{
    static unsigned int counter = 0;
    return counter;
}
unsigned int& FixtureNameNum()
{
    static unsigned int counter = 0;
    return counter;
}
} // namespace vexel

namespace {
// Runs once while statics are initialised. Calling the functions, instead of naming the variables,
// makes sure the counters exist by then.
const bool registered = [] {
    AddNamingCounter(PartNameNum());
    AddNamingCounter(FixtureNameNum());
    return true;
}();

// The full turn is exactly twice the half turn at this precision. More digits would shift the
// generated points slightly.
constexpr double kHalfTurn = 3.14159265;
constexpr double kFullTurn = 6.2831853;

// Shared by the three constructors. Part and fixture both pass type 4 and the tool passes 5, so
// ObjectType alone does not tell a part from a fixture.
void SetMachinePartDefaults(C3dObjectMesh& mesh, int objectType, double smoothAngle)
{
    mesh.ObjectType = objectType;
    mesh.m_SaveAll = 0;
    mesh.m_WriteBlock = 0;
    mesh.SolidColor = 1;
    mesh.m_Smooth = 0;
    mesh.m_SmoothAngle = smoothAngle;
    mesh.ShowAxis = 1;
}

// Lines of the blocks written before version 108: read and ignored.
void SkipLines(CArchive& ar, int count)
{
    CString line;
    // Stops at the first line that cannot be read, so a truncated file is reported once and not
    // once per remaining line.
    for (int i = 0; i < count; ++i)
        if (!ReadDefinitionLine(ar, line)) {
            DefinitionReadFailure(ar, "the file ends inside a machine part block");
            return;
        }
}
} // namespace

// ---- marker sphere (part and tool) -----------------------------------------------------------------

C3dObjectMarkerSphere::C3dObjectMarkerSphere() = default;

// Rebuilds at once instead of waiting for the next draw. Vertices come first because InitGroups
// gives up when there are too few of them.
void C3dObjectMarkerSphere::SetSize(double radius, int majorSlices, int minorSlices)
{
    m_Radius = radius;
    m_MajorSlices = majorSlices;
    m_MinorSlices = minorSlices;
    InitVertices();
    InitGroups();
    C3dObjectMesh::InitGroups();
}

// The sphere primitive's mesh: north pole, N - 1 rings of M vertices, south pole.
void C3dObjectMarkerSphere::InitVertices()
{
    // Each face holds half of the triangles: the count is even and at least 2.
    m_MinorSlices = EvenMinorSlices(m_MinorSlices);
    // A negative slice count is treated as 0, which leaves only the two poles. With M = 10 and N =
    // 10 the array holds 9 * 10 + 2 = 92 points.
    const int M = m_MajorSlices > 0 ? m_MajorSlices : 0, N = m_MinorSlices;
    const double R = m_Radius;
    if (!CreateVerticeArray((N - 1) * M + 2))
        return;
    SetPrimitivePoint(Vertices, 0, 0, 0, R);
    for (int i = 0; i <= N - 2; ++i) {
        // Ring i lies at (i + 1) / N of the half turn from the north pole; with N = 4 the rings
        // are at 45, 90 and 135 degrees. The poles are left out because a ring there would shrink
        // to one point.
        const double t = kHalfTurn / N * (i + 1), s = std::fabs(std::sin(t));
        for (int j = 0; j < M; ++j) {
            const double p = kFullTurn / M * j;
            // Index 0 is the north pole, hence the 1 in front. With M = N = 10 the rings fill 1 to
            // 90 and the south pole takes 91; BuildSphereGroups is given the same M and N.
            SetPrimitivePoint(Vertices, 1 + i * M + j, std::cos(p) * s * R, std::sin(p) * s * R, std::cos(t) * R);
        }
    }
    SetPrimitivePoint(Vertices, (N - 1) * M + 1, 0, 0, -R);
}

void C3dObjectMarkerSphere::InitGroups()
{
    // The same rounding as in InitVertices, so that N describes the vertex layout even if the
    // member was changed in between.
    m_MinorSlices = EvenMinorSlices(m_MinorSlices);
    const int M = m_MajorSlices > 0 ? m_MajorSlices : 0, N = m_MinorSlices;
    // Slice counts raised after the vertices were made would lead to triangles pointing past the
    // array, so nothing is built until the vertices catch up.
    if (!Vertices || Vertices->GetCount() < (N - 1) * M + 2)
        return;
    if (BuildSphereGroups(*this, M, N))
        C3dObjectMesh::InitGroups();
}

// Numbers and their expression texts travel together, so the copy's text still describes its
// value. Vertices are not touched.
void C3dObjectMarkerSphere::CopySizesTo(C3dObjectMarkerSphere* target) const
{
    target->m_Radius = m_Radius;
    target->m_RadiusExpr = m_RadiusExpr;
    target->m_MajorSlices = m_MajorSlices;
    target->m_MajorSlicesExpr = m_MajorSlicesExpr;
    target->m_MinorSlices = m_MinorSlices;
    target->m_MinorSlicesExpr = m_MinorSlicesExpr;
}

C3dObject* C3dObjectMarkerSphere::CreateCopy(int withChildren, int unused)
{
    C3dObjectMarkerSphere* copy = MakeSame();
    // Copy adds the sizes only when the new object has the matching class. Naming follows it, so a
    // name brought over by Copy does not have the last word.
    Copy(copy, withChildren, unused);
    NamePrimitiveCopy(*this, copy);
    return copy;
}

// The object itself only: no selection decorations, attachment points or children.
void C3dObjectMarkerSphere::DisplayObject(C3dWorld* world, C3dCamera* camera, int selectionDraw)
{
    // Without a camera there is no view to test, and only the object's own show flag counts.
    if (!ShowObjectFlag || (camera && !IsObjectEnabledInView(camera->m_nViewID)))
        return;
    // During an assembly pick the marker is left out of the selection drawing unless a part or
    // tool is being attached.
    if (selectionDraw && world && world->m_AssemblyPick && !world->m_AttachPartTool)
        return;
    // Pending rebuilds are done before drawing, so changed sizes show in this same pass.
    if (InitFlags)
        Initialize(world);
    glLoadName(SelectionName);
    // The early returns all lie above this push, so it is matched by the pop at the end.
    glPushMatrix();
    TransformObject(world, false);
    const bool opaque = Color.m_fAlpha == 1;
    // Counted whether or not the current pass goes on to draw the object.
    if (!opaque && world)
        ++world->m_TransparentCount;
    // With no world the pass counts as the opaque one, so a transparent marker is then drawn only
    // for selection.
    const int opaquePass = world ? world->m_OpaquePass : 1;
    // An alpha of exactly 1 belongs to the opaque pass and any other value to the second one.
    // Selection ignores the split, so the object can be picked in either.
    if ((opaque && opaquePass) || (!opaque && !opaquePass) || selectionDraw) {
        const bool normalize = Scale[0] + Scale[1] + Scale[2] != 3;
        if (normalize)
            glEnable(GL_NORMALIZE);
        SetAttributes(world);
        RenderObject(RenderMode, 15);
        if (normalize)
            glDisable(GL_NORMALIZE);
    }
    glPopMatrix();
}

// Offers the sizes under the same three keys that SolverSetObject accepts; a key changed in one
// place must be changed in the other.
void C3dObjectMarkerSphere::SolverPutObject()
{
    PutPrimitiveSolverTriple(*this, "RADIUS", m_RadiusExpr, "1");
    PutPrimitiveSolverTriple(*this, "MAJOR_SEGMENTS", m_MajorSlicesExpr, "2");
    PutPrimitiveSolverTriple(*this, "MINOR_SEGMENTS", m_MinorSlicesExpr, "2");
    C3dObject::SolverPutObject();
}

void C3dObjectMarkerSphere::SolverSetObject(char* key, void* value, int type, C3dWorld* world)
{
    // Each row gives a key with either a double or an int target and null for the other. Keys not
    // taken here go to the base class.
    if (!SetPrimitiveSolverField(*this, key, value, type,
                                 {{"RADIUS", &m_Radius, nullptr},
                                  {"MAJOR_SEGMENTS", nullptr, &m_MajorSlices},
                                  {"MINOR_SEGMENTS", nullptr, &m_MinorSlices}})) {
        C3dObject::SolverSetObject(key, value, type, world);
        return;
    }
    // The solver may deliver an odd count, so it is rounded again before InitVertices or anything
    // else uses it.
    m_MinorSlices = EvenMinorSlices(m_MinorSlices);
}

// The line order is part of the format: ReadSizeLines reads the expression lines by position,
// without naming a key, right after their numbers.
void C3dObjectMarkerSphere::WriteSizeLines(CArchive& ar)
{
    const char* in = DefinitionIndent;
    WriteDefinitionLine(ar, "%s\tRadius        < %f >\r\n", in, m_Radius);
    WriteDefinitionLine(ar, "%s\tRadius_Expr   < %s >\r\n", in, m_RadiusExpr.GetString());
    WriteDefinitionLine(ar, "%s\tMajorSlices   < %d >\r\n", in, m_MajorSlices);
    WriteDefinitionLine(ar, "%s\tMajorSlices_Expr < %s >\r\n", in, m_MajorSlicesExpr.GetString());
    WriteDefinitionLine(ar, "%s\tMinorSlices   < %d >\r\n", in, m_MinorSlices);
    WriteDefinitionLine(ar, "%s\tMinorSlices_Expr < %s >\r\n", in, m_MinorSlicesExpr.GetString());
}

void C3dObjectMarkerSphere::ReadSizeLines(CArchive& ar)
{
    ReadDefinitionKey(ar, "Radius        < %lf >", &m_Radius);
    ReadPrimitiveText(ar, m_RadiusExpr);
    ReadDefinitionKey(ar, "MajorSlices   < %d >", &m_MajorSlices);
    ReadPrimitiveText(ar, m_MajorSlicesExpr);
    ReadDefinitionKey(ar, "MinorSlices   < %d >", &m_MinorSlices);
    ReadPrimitiveText(ar, m_MinorSlicesExpr);
    // A file may hold an odd count as well, so it passes through the same rounding as solver
    // input.
    m_MinorSlices = EvenMinorSlices(m_MinorSlices);
}

// Gives blocks from before version 108 fixed sizes, with the texts set to match the numbers.
void C3dObjectMarkerSphere::SetOldVersionSizes()
{
    m_Radius = 0.001;
    m_RadiusExpr = "0.001";
    m_MajorSlices = m_MinorSlices = 10;
    m_MajorSlicesExpr = m_MinorSlicesExpr = "10";
}

// ---- part ------------------------------------------------------------------------------------------

C3dObjectPart::C3dObjectPart()
{
    Name.Format("PART_%u", PartNameNum()++);
    SetMachinePartDefaults(*this, 4, 36.0);
}

// The sizes go with the copy: the geometry is rebuilt from them.
void C3dObjectPart::Copy(C3dObject* target, int withChildren, int unused)
{
    // A target of another class gets no sizes but still receives the base mesh's copy.
    if (auto* part = dynamic_cast<C3dObjectPart*>(target))
        CopySizesTo(part);
    C3dObjectMesh::Copy(target, withChildren, unused);
}

void C3dObjectPart::Serialize(CArchive& ar, int version, C3dWorld* world)
{
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "\r\n");
        WriteDefinitionLine(ar, "%sC3dObjectPart {\r\n", in);
        WriteSizeLines(ar);
        C3dObjectMesh::Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    // Older blocks have six lines in this place. They must be consumed exactly, because the base
    // class goes on reading at the next line.
    if (version >= 108)
        ReadSizeLines(ar);
    else {
        SkipLines(ar, 6);
        SetOldVersionSizes();
    }
    C3dObjectMesh::Serialize(ar, version, world);
}

// ---- tool ------------------------------------------------------------------------------------------

C3dObjectTool::C3dObjectTool()
{
    Name.Format("TOOL_%u", ToolNameNum()++);
    SetMachinePartDefaults(*this, 5, 36.0);
}

void C3dObjectTool::Copy(C3dObject* target, int withChildren, int unused)
{
    // The rotation speed belongs to the tool alone, so it is copied here and not in CopySizesTo.
    if (auto* tool = dynamic_cast<C3dObjectTool*>(target)) {
        CopySizesTo(tool);
        tool->m_MaxRotSpeed = m_MaxRotSpeed;
        tool->m_MaxRotSpeedExpr = m_MaxRotSpeedExpr;
    }
    C3dObjectMesh::Copy(target, withChildren, unused);
}

// The offset is zero on all three axes. The pointers are written unchecked, so none may be null.
void C3dObjectTool::VericutOffset(double* x, double* y, double* z)
{
    *x = *y = *z = 0;
}

void C3dObjectTool::Serialize(CArchive& ar, int version, C3dWorld* world)
{
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "\r\n");
        WriteDefinitionLine(ar, "%sC3dObjectTool {\r\n", in);
        WriteSizeLines(ar);
        WriteDefinitionLine(ar, "%s\tMaxRotSpeed < %f >\r\n", in, m_MaxRotSpeed);
        WriteDefinitionLine(ar, "%s\tMaxRotSpeed_Expr    < %s >\r\n", in, m_MaxRotSpeedExpr.GetString());
        C3dObjectMesh::Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    // Three layouts are told apart: from 119 on the speed is in the file, from 108 to 118 only the
    // sizes are and the speed becomes 100, and before 108 both come from fixed values.
    if (version >= 108) {
        ReadSizeLines(ar);
        if (version >= 119) {
            ReadDefinitionKey(ar, "MaxRotSpeed < %lf >", &m_MaxRotSpeed);
            ReadPrimitiveText(ar, m_MaxRotSpeedExpr);
        } else {
            m_MaxRotSpeed = 100.0;
            m_MaxRotSpeedExpr = "100.00";
        }
    } else {
        // Two older layouts exist, and the first line shows which one this is. Counting that line,
        // 6 lines are passed over when it begins with "Radiu" and 11 otherwise.
        CString line;
        if (ReadDefinitionLine(ar, line))
            SkipLines(ar, line.Left(5) == "Radiu" ? 5 : 10);
        else
            DefinitionReadFailure(ar, "the file ends inside a C3dObjectTool block");
        // The fixed values are set even when the file ended early, so the tool does not keep
        // half-read sizes.
        SetOldVersionSizes();
        m_MaxRotSpeed = 100.0;
        m_MaxRotSpeedExpr = "100";
    }
    C3dObjectMesh::Serialize(ar, version, world);
}

// ---- fixture ---------------------------------------------------------------------------------------

C3dObjectFixture::C3dObjectFixture()
{
    Name.Format("FIXTURE_%u", FixtureNameNum()++);
    SetMachinePartDefaults(*this, 4, 0.0);
}

// The argument order is height, depth, width, while in the geometry width is x, depth is y and
// height is z. Groups must exist before InitAttachmentPoints, which looks the faces up by number.
void C3dObjectFixture::SetSize(double height, double depth, double width)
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

// Uses the same argument order as SetSize; the pointers must not be null.
void C3dObjectFixture::GetSize(double* height, double* depth, double* width) const
{
    *height = m_Height;
    *depth = m_Depth;
    *width = m_Width;
}

namespace {
// Corner signs (x, y, z) of the box.
constexpr int kCorners[8][3] = {{1, 1, 1},   {1, -1, 1},   {1, -1, -1}, {1, 1, -1},
                                {-1, -1, 1}, {-1, 1, 1},   {-1, 1, -1}, {-1, -1, -1}};
// Row k holds two triangles as indices into kCorners, wound counter-clockwise seen from outside,
// which agrees with row k of kFaceNormals. Face 0 is the +x side and uses corners 0 to 3.
constexpr int kFaceTriangles[6][6] = {{0, 1, 2, 0, 2, 3}, {0, 5, 4, 0, 4, 1}, {5, 0, 3, 5, 3, 6},
                                      {4, 5, 6, 4, 6, 7}, {7, 6, 3, 7, 3, 2}, {1, 4, 7, 1, 7, 2}};
// The four corners of each face in order round its border, so neighbours in a row share a box
// edge. The rows follow the face order of kFaceTriangles.
constexpr int kFaceEdges[6][4] = {{0, 1, 2, 3}, {0, 1, 4, 5}, {0, 3, 6, 5},
                                  {5, 4, 7, 6}, {2, 3, 6, 7}, {1, 2, 7, 4}};
// The two end corners of the 12 box edges. Row e becomes attachment point 14 + e, so reordering
// the rows would also break kFaceAttachments.
constexpr int kEdgeMidpoints[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                       {6, 7}, {7, 4}, {1, 4}, {2, 7}, {0, 5}, {3, 6}};
// Attachment points on each face: its centre (0 to 5), its four corners (6 + corner) and its four
// edge midpoints (14 + edge). Face 1 has corners 0, 1, 4, 5, hence 6, 7, 10, 11, and edges 0, 8,
// 4, 10, hence 14, 22, 18, 24.
constexpr int kFaceAttachments[6][9] = {{0, 6, 7, 8, 9, 14, 15, 16, 17},  {1, 6, 7, 10, 11, 14, 22, 18, 24},
                                        {2, 6, 9, 12, 11, 17, 25, 19, 24}, {3, 11, 10, 13, 12, 18, 19, 20, 21},
                                        {4, 8, 9, 12, 13, 16, 25, 20, 23}, {5, 7, 8, 13, 10, 15, 23, 21, 22}};
// Outward directions in the face order of the tables above; they also serve to place the face
// centres.
constexpr int kFaceNormals[6][3] = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {0, 0, -1}, {0, -1, 0}};
} // namespace

void C3dObjectFixture::InitVertices()
{
    if (!CreateVerticeArray(8))
        return;
    // The box is centred on its local origin. With width 4, depth 2 and height 6, corner 0 lies at
    // (2, 1, 3).
    for (int i = 0; i < 8; ++i)
        SetPrimitivePoint(Vertices, i, kCorners[i][0] * m_Width / 2, kCorners[i][1] * m_Depth / 2,
                          kCorners[i][2] * m_Height / 2);
    // Lifts the centred box by half its height so that it stands on z = 0: a height of 6 turns -3
    // to 3 into 0 to 6. The call also passes 0 for x and y, so rebuilding the vertices does not
    // keep an earlier sideways position.
    SetTranslation(0, 0, m_Height / 2);
}

void C3dObjectFixture::InitGroups()
{
    if (!Vertices || Vertices->GetCount() < 8 || !SizePrimitiveTriangles(*this, 12))
        return;
    // Face k owns triangles 2k and 2k + 1, so face 4 has 8 and 9 of the 12. The group's number k
    // is what InitAttachmentPoints later searches for.
    for (int k = 0; k < 6; ++k) {
        C3dTriangleGroup* face = PrimitiveNumberedFace(*this, k);
        const int* c = kFaceTriangles[k];
        SetPrimitiveTriangle(*this, 2 * k, c[0], c[1], c[2]);
        SetPrimitiveTriangle(*this, 2 * k + 1, c[3], c[4], c[5]);
        AddFaceTriangle(face, 2 * k);
        AddFaceTriangle(face, 2 * k + 1);
        const int* e = kFaceEdges[k];
        AddFaceEdges(face, {e[0], e[1], e[2], e[3]});
    }
    C3dObjectMesh::InitGroups();
}

void C3dObjectFixture::InitAttachmentPoints()
{
    // The 26 points are 6 face centres, 8 corners and 12 edge midpoints, stored in that order.
    if (!CreateAttachmentPointArray(26) || !SizeFaceNormals(*this, 6) || !Vertices || Vertices->GetCount() < 8)
        return;
    const double half[3] = {m_Width / 2, m_Depth / 2, m_Height / 2};
    for (int k = 0; k < 6; ++k) {
        const int* n = kFaceNormals[k];
        // A normal has one non-zero component, so multiplying by the half sizes gives the centre
        // of its face.
        SetPrimitivePoint(AttachmentPoints, k, n[0] * half[0], n[1] * half[1], n[2] * half[2]);
        SetPrimitivePoint(FaceNormals, k, n[0], n[1], n[2]);
    }
    for (int i = 0; i < 8; ++i)
        CopyPrimitivePoint(AttachmentPoints, 6 + i, Vertices, i);
    for (int e = 0; e < 12; ++e) {
        const int* a = kCorners[kEdgeMidpoints[e][0]];
        const int* b = kCorners[kEdgeMidpoints[e][1]];
        // The signs cancel along the edge and add up to 2 or -2 across it, so halving the sum
        // gives the midpoint. Edge 0 joins corners 0 and 1: the sums 2, 0, 2 give half the width,
        // 0 and half the height.
        SetPrimitivePoint(AttachmentPoints, 14 + e, (a[0] + b[0]) * half[0] / 2, (a[1] + b[1]) * half[1] / 2,
                          (a[2] + b[2]) * half[2] / 2);
    }
    for (int k = 0; k < 6; ++k) {
        C3dTriangleGroup* face = FindGroupByName(static_cast<unsigned>(k));
        if (!face)
            continue;
        // Emptied first, so that a repeated call replaces the face's indices instead of adding
        // them again.
        face->m_AttachmentIndices.RemoveAll();
        for (int index : kFaceAttachments[k])
            face->m_AttachmentIndices.Add(index);
    }
}

void C3dObjectFixture::Copy(C3dObject* target, int withChildren, int unused)
{
    if (auto* fixture = dynamic_cast<C3dObjectFixture*>(target)) {
        fixture->m_Height = m_Height;
        fixture->m_Depth = m_Depth;
        fixture->m_Width = m_Width;
        // The texts are written anew from the numbers, so a formula in the source does not reach
        // the copy: a height of 2.5 arrives as "2.500000".
        fixture->m_HeightExpr.Format("%f", m_Height);
        fixture->m_DepthExpr.Format("%f", m_Depth);
        fixture->m_WidthExpr.Format("%f", m_Width);
    }
    C3dObjectMesh::Copy(target, withChildren, unused);
}

C3dObject* C3dObjectFixture::CreateCopy(int withChildren, int unused)
{
    auto* copy = new C3dObjectFixture;
    // The constructor has just given the copy its own FIXTURE_ number. It is kept aside and put
    // back because Copy may replace the name.
    const CString name = copy->Name;
    Copy(copy, withChildren, unused);
    copy->Name = name;
    return copy;
}

// These keys must stay the same as those in SolverSetObject below.
void C3dObjectFixture::SolverPutObject()
{
    PutPrimitiveSolverTriple(*this, "HEIGHT", m_HeightExpr, "1");
    PutPrimitiveSolverTriple(*this, "WIDTH", m_WidthExpr, "1");
    PutPrimitiveSolverTriple(*this, "DEPTH", m_DepthExpr, "1");
    C3dObject::SolverPutObject();
}

void C3dObjectFixture::SolverSetObject(char* key, void* value, int type, C3dWorld* world)
{
    // All three sizes are doubles, so the int target is null in each row. Other keys are left to
    // the base class.
    if (!SetPrimitiveSolverField(*this, key, value, type,
                                 {{"HEIGHT", &m_Height, nullptr},
                                  {"WIDTH", &m_Width, nullptr},
                                  {"DEPTH", &m_Depth, nullptr}}))
        C3dObject::SolverSetObject(key, value, type, world);
}

void C3dObjectFixture::Serialize(CArchive& ar, int version, C3dWorld* world)
{
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "\r\n");
        WriteDefinitionLine(ar, "%sC3dObjectFixture {\r\n", in);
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
    // The three numbers come before the three expression lines, unlike in the sphere's block,
    // where they alternate. The texts are read by position, so this order must stay that of the
    // writing branch.
    ReadDefinitionKey(ar, "Depth         < %lf >", &m_Depth);
    ReadDefinitionKey(ar, "Height        < %lf >", &m_Height);
    ReadDefinitionKey(ar, "Width         < %lf >", &m_Width);
    ReadPrimitiveText(ar, m_DepthExpr);
    ReadPrimitiveText(ar, m_HeightExpr);
    ReadPrimitiveText(ar, m_WidthExpr);
    C3dObjectMesh::Serialize(ar, version, world);
}
