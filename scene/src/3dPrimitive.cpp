/*
 * Gives the primitive shapes their common building blocks: naming counters, sizing and filling of
 * triangles, points and faces, exchange of dimensions with the solver, and a GPU mesh made from a
 * finished object. A shape fills its vertices, then sizes its triangle array, then hands triangle
 * indices to faces, because triangles name vertices by number and faces name triangles by number.
 * BuildSphereGroups does the last two steps on vertices laid out beforehand. A rebuild reuses the
 * faces it finds and keeps attachment lists that are long enough.
 */
#include "vexel/3dPrimitive.h"

#include <cstring>
#include <vector>

#include "GraphicMesh.h"
#include "vexel/3dPoint.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"

namespace vexel {
// Each expansion makes a function that owns one counter and returns it by reference, so a
// constructor can increment the same variable that is registered below. A local static is ready
// whatever order the source files are initialised in.
#define VEXEL_PRIMITIVE_COUNTER(fn)                                                                                    \
    unsigned int& fn()                                                                                                 \
    {                                                                                                                  \
        static unsigned int counter = 0;                                                                               \
        return counter;                                                                                                \
    }
VEXEL_PRIMITIVE_COUNTER(CubeCounter)
VEXEL_PRIMITIVE_COUNTER(PlaneCounter)
VEXEL_PRIMITIVE_COUNTER(TriangleCounter)
VEXEL_PRIMITIVE_COUNTER(DiskCounter)
VEXEL_PRIMITIVE_COUNTER(ConeCounter)
VEXEL_PRIMITIVE_COUNTER(CylinderCounter)
VEXEL_PRIMITIVE_COUNTER(WireCounter)
VEXEL_PRIMITIVE_COUNTER(SphereCounter)
VEXEL_PRIMITIVE_COUNTER(TorusCounter)
#undef VEXEL_PRIMITIVE_COUNTER

bool BuildSphereGroups(C3dObjectMesh& mesh, int M, int N)
{
    // N must be even so that ring h lies on the equator. The vertices run pole, N - 1 rings of M,
    // other pole: for M = 4 and N = 4 that is 0, then 1 to 12, then 13, with 5 to 8 as the
    // equator.
    const int h = N / 2;
    if (!mesh.AttachmentPoints || mesh.AttachmentPoints->GetCount() < 4)
        if (!mesh.CreateAttachmentPointArray(4))
            return false;
    // Two caps of M triangles and N - 2 bands of 2 * M make 2 * M * (N - 1), which is 24 for M = N
    // = 4.
    if (!SizePrimitiveTriangles(mesh, 2 * M * (N - 1)))
        return false;
    int t = 0;
    auto band = [&](C3dTriangleGroup* face, int r, int strokeSign) {
        for (int j = 0; j < M; ++j) {
            const int a = (r - 1) * M + 1 + j, b = r * M + 1 + j;
            // The last column joins back to the start of its ring: with M = 4, r = 1 and j = 3, a
            // = 4 and b = 8 pair with a2 = 1 and b2 = 5.
            const int a2 = j == M - 1 ? (r - 1) * M + 1 : a + 1, b2 = j == M - 1 ? r * M + 1 : b + 1;
            SetPrimitiveTriangle(mesh, t, a, b, a2);
            AddFaceTriangle(face, t++);
            SetPrimitiveTriangle(mesh, t, a2, b, b2);
            AddFaceTriangle(face, t++);
            // Read in order, the edge indices follow the equator and go out along the meridian and
            // back at each column; the last column adds the first again to close the loop. The
            // equator is the b ring for the upper half and the a ring for the lower.
            if (strokeSign > 0) {
                AddFaceEdges(face, {b, a, b});
                if (j == M - 1)
                    AddFaceEdges(face, {b2, a2, b2});
            } else if (strokeSign < 0) {
                AddFaceEdges(face, {a, b, a});
                if (j == M - 1)
                    AddFaceEdges(face, {a2, b2, a2});
            }
        }
    };

    C3dTriangleGroup* north = PrimitiveFaceAt(mesh, 0, 0);
    for (int j = 0; j < M; ++j) {
        SetPrimitiveTriangle(mesh, t, 0, j + 1, j == M - 1 ? 1 : j + 2);
        AddFaceTriangle(north, t++);
    }
    for (int r = 1; r <= h - 1; ++r)
        band(north, r, r == h - 1 ? 1 : 0);
    CopyPrimitivePoint(mesh.AttachmentPoints, 0, mesh.Vertices, 0);
    SetPrimitivePoint(mesh.AttachmentPoints, 1, 0, 0, 0);
    SetFaceAttachments(north, {0, 1}, 2);
    if (!SizeFaceNormals(mesh, 2))
        return false;
    SetPrimitivePoint(mesh.FaceNormals, 0, 0, 0, 1);
    north->m_iName = kGroupNumberFlag;

    C3dTriangleGroup* south = PrimitiveFaceAt(mesh, 1, 1);
    for (int r = h; r <= N - 2; ++r)
        band(south, r, r == h ? -1 : 0);
    const int pole = (N - 1) * M + 1;
    // Walking the ring backwards keeps the winding outward; the forward order of the first cap
    // would face into the sphere here.
    for (int j = M - 1; j >= 0; --j) {
        const int p = 1 + (N - 2) * M + j;
        SetPrimitiveTriangle(mesh, t, pole, p, j == 0 ? (N - 1) * M : p - 1);
        AddFaceTriangle(south, t++);
    }
    CopyPrimitivePoint(mesh.AttachmentPoints, 2, mesh.Vertices, pole);
    SetFaceAttachments(south, {2, 1}, 2);
    SetPrimitivePoint(mesh.FaceNormals, 1, 0, 0, -1);
    south->m_iName = kGroupNumberFlag | 1u;
    return true;
}

} // namespace vexel

namespace {
// The world resets the counters and keeps them while it makes its auxiliary objects.
const bool registered = [] {
    // Runs during static initialisation; the bool only gives the loop something to initialise.
    for (unsigned int* c : {&vexel::CubeCounter(), &vexel::PlaneCounter(), &vexel::TriangleCounter(),
                            &vexel::DiskCounter(), &vexel::ConeCounter(), &vexel::CylinderCounter(),
                            &vexel::WireCounter(), &vexel::SphereCounter(), &vexel::TorusCounter()})
        vexel::AddNamingCounter(*c);
    return true;
}();
} // namespace

// Rounds up to an even count of at least 2: 0 gives 2, 4 stays 4, 5 gives 6. Sphere and torus
// split their two faces at half this count, which needs a row of vertices exactly there.
int EvenMinorSlices(int slices)
{
    if (slices < 2)
        return 2;
    return slices % 2 ? slices + 1 : slices;
}

// value changes only after a line with a "<" and a later ">" has been read; both failure paths
// return before touching it.
void ReadPrimitiveText(CArchive& ar, CString& value)
{
    CString line;
    if (!ReadDefinitionLine(ar, line)) {
        DefinitionReadFailure(ar, "the file ends inside a primitive block");
        return;
    }
    const int open = line.Find('<');
    if (open < 0 || line.Find('>', open) < 0) {
        DefinitionReadFailure(ar, "a text line of a primitive block has no \"<\" ... \">\"");
        return;
    }
    ExtractStr(line, value);
}

namespace vexel {

void SetPrimitiveDefaults(C3dObjectMesh& mesh, int smooth, double smoothAngle)
{
    mesh.m_SaveAll = 0;
    mesh.m_WriteBlock = 0;
    mesh.m_Smooth = smooth;
    mesh.m_SmoothAngle = smoothAngle;
    mesh.SolidColor = 1;
    mesh.ObjectType = 0;
}

// A count of 0 succeeds, so a shape without slices or divisions still goes on to build empty
// faces. A negative count fails before the selection or the array is touched.
bool SizePrimitiveTriangles(C3dObjectMesh& mesh, int count)
{
    if (count < 0)
        return false;
    // The selection points into the array that is about to move.
    mesh.DeleteAllSelectedTriangles();
    if (count == 0) {
        if (mesh.m_Triangles)
            mesh.m_Triangles->SetArraySize(0);
        return true;
    }
    return mesh.CreateTriangleArray(static_cast<unsigned>(count)) != 0;
}

int PrimitiveTriangleCount(const C3dObjectMesh& mesh) { return mesh.m_Triangles ? mesh.m_Triangles->m_Count : 0; }

void SetPrimitiveTriangle(C3dObjectMesh& mesh, int i, int a, int b, int c)
{
    if (C3dTriangle* t = mesh.m_Triangles ? mesh.m_Triangles->GetAt(i) : nullptr)
        t->SetVerticeIndices(static_cast<unsigned>(a), static_cast<unsigned>(b), static_cast<unsigned>(c));
}

bool SizeFaceNormals(C3dObject& object, int count)
{
    if (!object.FaceNormals)
        object.FaceNormals = new C3dPointArray;
    return object.FaceNormals->Create(count) != 0;
}

void SetPrimitivePoint(C3dPointArray* points, int i, double x, double y, double z)
{
    if (C3dPoint* p = points ? points->GetPoint(i) : nullptr)
        p->SetOrigin(x, y, z);
}

void CopyPrimitivePoint(C3dPointArray* to, int i, const C3dPointArray* from, int j)
{
    if (const C3dPoint* p = from ? from->GetPoint(j) : nullptr)
        SetPrimitivePoint(to, i, p->x, p->y, p->z);
}

namespace {
// Leaves the attachment indices in place, so that SetFaceAttachments can see on a rebuild what the
// face already had.
void EmptyFace(C3dTriangleGroup* face)
{
    face->SetSize(0);
    face->m_EdgeIndices.RemoveAll();
}

CString FaceName(int number)
{
    CString name;
    name.Format("Face %d", number);
    return name;
}
} // namespace

// The position finds the face; the number only labels a newly created one. Setting m_iName is left
// to the caller.
C3dTriangleGroup* PrimitiveFaceAt(C3dObjectMesh& mesh, int position, int number)
{
    C3dTriangleGroup* face = mesh.FindGroup(position);
    if (!face)
        face = mesh.CreateGroup(FaceName(number), 1);
    EmptyFace(face);
    return face;
}

C3dTriangleGroup* PrimitiveNumberedFace(C3dObjectMesh& mesh, int number)
{
    C3dTriangleGroup* face = mesh.FindGroupByName(static_cast<unsigned>(number));
    if (!face) {
        face = mesh.CreateGroup(FaceName(number), 1);
        face->m_iName = kGroupNumberFlag | static_cast<uint32_t>(number);
    }
    EmptyFace(face);
    return face;
}

// Edge indices stay as they are, since only the triangle list is emptied here.
void FillDefaultFace(C3dObjectMesh& mesh, int count)
{
    C3dTriangleGroup* face = mesh.FindGroup(0);
    if (!face)
        face = mesh.CreateGroup("default", 1);
    face->SetSize(0);
    for (int i = 0; i < count; ++i)
        face->AddTriangleIndex(static_cast<unsigned>(i));
}

void AddFaceTriangle(C3dTriangleGroup* face, int triangle) { face->AddTriangleIndex(static_cast<unsigned>(triangle)); }

void AddFaceEdges(C3dTriangleGroup* face, std::initializer_list<int> vertices)
{
    for (int v : vertices)
        face->m_EdgeIndices.Add(static_cast<UINT>(v));
}

// A list of at least minimum indices is kept; a shorter one is replaced whole, not topped up. With
// minimum 2, three indices stay but a single one gives way to points.
void SetFaceAttachments(C3dTriangleGroup* face, std::initializer_list<int> points, int minimum)
{
    if (!face || face->m_AttachmentIndices.GetSize() >= minimum)
        return;
    face->m_AttachmentIndices.RemoveAll();
    for (int p : points)
        face->m_AttachmentIndices.Add(static_cast<UINT>(p));
}

bool PrimitiveSolverKey(const C3dObject& object, const char* key, CString& out)
{
    if (!key)
        return false;
    const int n = object.Name.GetLength();
    // The match proves that key has at least n characters, so key[n] may be read after it. Trying
    // the whole name first allows dots in names: for object A.B, A.B.WIDTH yields WIDTH, where the
    // first-dot rule below would yield B.WIDTH.
    if (n > 0 && std::strncmp(key, object.Name.GetString(), static_cast<size_t>(n)) == 0 && key[n] == '.') {
        out = key + n + 1;
        return true;
    }
    // Another prefix is cut at the first dot without being compared with the name.
    const char* dot = std::strchr(key, '.');
    if (!dot)
        return false;
    out = dot + 1;
    return true;
}

// True means the key is dealt with, even if an unknown type left the field unchanged; false tells
// the caller to pass the key to its base class. Only the field is written: vertices and triangles
// are not rebuilt here.
bool SetPrimitiveSolverField(const C3dObject& object, const char* key, void* value, int type,
                             std::initializer_list<PrimitiveSolverField> fields)
{
    CString own;
    if (!value || !PrimitiveSolverKey(object, key, own))
        return false;
    for (const PrimitiveSolverField& field : fields) {
        if (own != field.key)
            continue;
        // The type says what the value points to; the field takes it in its own type.
        double d = 0;
        if (type == 1)
            d = *static_cast<const double*>(value);
        else if (type == 2)
            d = *static_cast<const int*>(value);
        else
            return true;
        // An int widens into a real field; a double loses its fraction in an integer field, so 7.9
        // is stored as 7.
        if (field.real)
            *field.real = d;
        else if (field.integer)
            *field.integer = static_cast<int>(d);
        return true;
    }
    return false;
}

// The three entries belong together and must stay in this order, for example CUBE_0.HEIGHT, its
// expression, then "1" for a real or "2" for an integer, the same codes that
// SetPrimitiveSolverField tests.
void PutPrimitiveSolverTriple(C3dObject& object, const char* key, const CString& expr, const char* type)
{
    CString name;
    name.Format("%s.%s", object.Name.GetString(), key);
    object.SolverParameters.Add(name);
    object.SolverParameters.Add(expr);
    object.SolverParameters.Add(type);
}

// Replaces the name the copy drew in its constructor: CUBE_0 with copy number 3 becomes CUBE_0_3.
void NamePrimitiveCopy(const C3dObject& object, C3dObject* copy)
{
    copy->Name.Format("%s_%d", object.Name.GetString(), static_cast<int>(ObjectCopyNum()));
}

} // namespace vexel

// ---- stand-alone GPU form --------------------------------------------------------------------------

namespace {
// The triangles as three corners each with the facet normal of their winding; triangles with a
// corner outside the vertices are left out.
void PrimitiveCorners(const C3dObjectMesh& mesh, std::vector<Vector3f>& corners, std::vector<Vector3f>& normals)
{
    corners.clear();
    normals.clear();
    const C3dPointArray* v = mesh.Vertices;
    if (!v || !mesh.m_Triangles)
        return;
    for (int i = 0; i < mesh.m_Triangles->m_Count; ++i) {
        const C3dTriangle& t = mesh.m_Triangles->m_TriangleData[i];
        const C3dPoint* p[3];
        bool inside = true;
        // The assignment stands before the && so that p[k] is set even after an earlier corner has
        // failed.
        for (int k = 0; k < 3; ++k)
            inside = (p[k] = v->GetPoint(static_cast<int>(t.m_VertexIndices[k]))) != nullptr && inside;
        if (!inside)
            continue;
        Vector3f c[3];
        for (int k = 0; k < 3; ++k) {
            c[k] = Vector3f(static_cast<float>(p[k]->x), static_cast<float>(p[k]->y), static_cast<float>(p[k]->z));
            corners.push_back(c[k]);
        }
        Vector3f n = (c[1] - c[0]).Cross(c[2] - c[0]);
        // A degenerate triangle (a cone of radius 0) still gets a usable normal.
        normals.push_back(n.Dot(n) > 0 ? n.Normalize() : Vector3f(0, 0, 1));
    }
}

} // namespace

// Returns null when no triangle is usable or the constructor throws a CString; other exceptions
// pass through. The object comes from new and nothing here keeps a pointer to it.
CGraphicMesh* MakePrimitiveGraphicMesh(const C3dObjectMesh& mesh)
{
    std::vector<Vector3f> corners, normals;
    PrimitiveCorners(mesh, corners, normals);
    if (corners.empty())
        return nullptr;
    try {
        return new CGraphicMesh(nullptr, std::move(corners), std::move(normals), mesh.m_SmoothAngle);
    } catch (const CString&) {
        return nullptr;
    }
}
