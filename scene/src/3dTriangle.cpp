// Triangles, the triangle array with its hit test and lines, the triangle list and the group list.
#include "vexel/3dTriangle.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "vexel/3dCamera.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dPoint.h"
#include "vexel/3dTriangleGroup.h"
#include "vexel/DefinitionText.h"
#include "vexel/Math3d.h"

// Holds mesh triangles as index triples and finds the one nearest to the eye along a view
// direction. Hit fetches the corners, transformed by a matrix or taken as they are, and HitCorners
// meets their plane and tests the point in two dimensions through scratch variables shared by the
// whole file. The array keeps its triangles by value in one block, so resizing it invalidates
// pointers to them. The two lists hold pointers and differ in ownership: removing from the
// triangle list may free the triangle, while removing a group never does. Triangles and groups are
// also read and written as definition text, where the order of lines matters.
IMPLEMENT_DYNAMIC(C3dTriangleArray, CObject)
IMPLEMENT_DYNAMIC(C3dTriangleList, CObList)
IMPLEMENT_DYNAMIC(C3dTriangleGroupList, CObList)

namespace {
// Scratch of the in-triangle test: the corners relative to the hit point on the two kept axes.
double g_u[3];
// SetUpTriangle fills these and EvenCrossings reads them, so one hit test must finish before
// another starts.
double g_v[3];
// The hit point relative to corner 0.
double g_hit[3];
// "passed" flag of the group search by name.
bool g_groupPassed = false;
} // namespace

// ---- C3dTriangle ------------------------------------------------------------------------------------

C3dTriangle::~C3dTriangle() { FreeTexCoordIndexes(); }

void C3dTriangle::GetVerticeIndices(unsigned* a, unsigned* b, unsigned* c) const
{
    *a = m_VertexIndices[0];
    *b = m_VertexIndices[1];
    *c = m_VertexIndices[2];
}

void C3dTriangle::SetVerticeIndices(unsigned a, unsigned b, unsigned c)
{
    m_VertexIndices[0] = a;
    m_VertexIndices[1] = b;
    m_VertexIndices[2] = c;
}

void C3dTriangle::GetNormalIndices(unsigned* a, unsigned* b, unsigned* c) const
{
    *a = m_NormalIndices[0];
    *b = m_NormalIndices[1];
    *c = m_NormalIndices[2];
}

void C3dTriangle::SetNormalIndices(unsigned a, unsigned b, unsigned c)
{
    m_NormalIndices[0] = a;
    m_NormalIndices[1] = b;
    m_NormalIndices[2] = c;
}

void C3dTriangle::GetColorIndices(unsigned* a, unsigned* b, unsigned* c) const
{
    *a = m_ColorIndices[0];
    *b = m_ColorIndices[1];
    *c = m_ColorIndices[2];
}

void C3dTriangle::SetColorIndices(unsigned a, unsigned b, unsigned c)
{
    m_ColorIndices[0] = a;
    m_ColorIndices[1] = b;
    m_ColorIndices[2] = c;
}

// Returns -1 for a unit or corner that is not there, which the text form also uses to mean no
// texture coordinate.
int C3dTriangle::GetTexCoordIndex(unsigned unit, unsigned corner) const
{
    if (!m_TexCoordIndices || unit >= m_NumTexUnits || corner > 2)
        return -1;
    return static_cast<int>(m_TexCoordIndices[unit][corner]);
}

// A unit beyond the end adds one row of zeros, so units must be filled in ascending order: unit 0
// before unit 1. Returns 0 when the value was stored and -1 otherwise.
int C3dTriangle::SetTexCoordIndex(unsigned unit, unsigned corner, unsigned value)
{
    if (unit >= m_NumTexUnits) {
        void* grown = std::realloc(m_TexCoordIndices, (m_NumTexUnits + 1) * sizeof(*m_TexCoordIndices));
        // The result is held apart until it is checked, because a failed realloc leaves the old
        // block valid and still owned by the triangle.
        if (!grown)
            return -1;
        m_TexCoordIndices = static_cast<uint32_t(*)[3]>(grown);
        m_TexCoordIndices[m_NumTexUnits][0] = m_TexCoordIndices[m_NumTexUnits][1] =
            m_TexCoordIndices[m_NumTexUnits][2] = 0;
        ++m_NumTexUnits;
    }
    if (!m_TexCoordIndices || corner > 2 || unit >= m_NumTexUnits)
        return -1;
    m_TexCoordIndices[unit][corner] = value;
    return 0;
}

void C3dTriangle::FreeTexCoordIndexes()
{
    std::free(m_TexCoordIndices);
    m_TexCoordIndices = nullptr;
    m_NumTexUnits = 0;
}

// Here the argument is the source. Units are copied in ascending order, so each one either exists
// or is the next to be added, as SetTexCoordIndex requires.
void C3dTriangle::Copy(const C3dTriangle* source)
{
    if (!source || source == this)
        return;
    for (int k = 0; k < 3; ++k) {
        m_VertexIndices[k] = source->m_VertexIndices[k];
        m_NormalIndices[k] = source->m_NormalIndices[k];
        m_ColorIndices[k] = source->m_ColorIndices[k];
    }
    for (unsigned u = 0; u < source->m_NumTexUnits; ++u)
        for (unsigned k = 0; k < 3; ++k)
            SetTexCoordIndex(u, k, static_cast<unsigned>(source->GetTexCoordIndex(u, k)));
}

// Swapping corners 0 and 2 turns 4, 5, 6 into 6, 5, 4, which reverses the facing while corner 1
// stays. Every index set has to be swapped alike, or a corner would get another corner's data. The
// normals themselves are not turned round.
void C3dTriangle::ReversePolygonWinding()
{
    std::swap(m_VertexIndices[0], m_VertexIndices[2]);
    std::swap(m_NormalIndices[0], m_NormalIndices[2]);
    // Per-corner colours travel with their corners.
    std::swap(m_ColorIndices[0], m_ColorIndices[2]);
    for (unsigned u = 0; u < m_NumTexUnits; ++u)
        std::swap(m_TexCoordIndices[u][0], m_TexCoordIndices[u][2]);
}

// Moves the origin to the hit point on the two kept axes. Both edges start at corner 0 and g_hit
// is measured from it too, so corner 0 becomes minus the hit. g_hit must be set before the call.
void C3dTriangle::SetUpTriangle(unsigned char axisU, unsigned char axisV, const double edge1[3],
                                const double edge2[3])
{
    const double pu = g_hit[axisU];
    const double pv = g_hit[axisV];
    g_u[0] = -pu;
    g_v[0] = -pv;
    g_u[1] = edge1[axisU] - pu;
    g_v[1] = edge1[axisV] - pv;
    g_u[2] = edge2[axisU] - pu;
    g_v[2] = edge2[axisV] - pv;
}

// Follows a ray from the origin along positive u and counts the edges it crosses; an even count,
// returned as 1, means outside. For the corners (-1, -1), (2, -1), (0, 2) the first edge stays
// below, the second counts, and the third meets the axis at u = -0.67 and does not. One crossing
// is odd, so the origin is inside.
int C3dTriangle::EvenCrossings(unsigned char count)
{
    int crossings = 0;
    for (unsigned k = 0; k < count; ++k) {
        const unsigned n = (k + 1) % count;
        // Zero counts as positive, so a corner lying exactly on the ray is not counted once for
        // each of its edges when the outline passes through it.
        const bool signA = g_v[k] < 0;
        const bool signB = g_v[n] < 0;
        if (signA == signB)
            continue;
        const bool uA = g_u[k] >= 0;
        const bool uB = g_u[n] >= 0;
        if (uA && uB)
            ++crossings;
        else if (uA != uB) {
            // Where the edge meets the axis. The two v values have different signs here, so the
            // divisor cannot be zero.
            if (g_u[k] - g_v[k] * (g_u[n] - g_u[k]) / (g_v[n] - g_v[k]) > 0)
                ++crossings;
        }
    }
    return (crossings % 2) == 0 ? 1 : 0;
}

// Solves for t where eye + t * dir meets the triangle's plane, then tests that point against the
// outline. The result is written only on a hit. With the eye at z = 10, dir (0, 0, 1) and a
// triangle in z = 0 whose normal is (0, 0, 1), t is -10: dir points from the scene towards the
// eye, so what lies in front has a negative t.
bool C3dTriangle::HitCorners(const C3dCamera* camera, const double dir[3], const double p[3][3], double& result)
{
    if (!camera)
        return false;
    double n[3] = {0, 0, 0};
    PlaneNormal3Points(p[0], p[1], p[2], n, 1);
    const double d = DotVec3d(n, dir);
    // Rejects planes parallel to the direction, which would divide by zero, and also triangles
    // whose normal points against dir, so only one side can be hit.
    if (d < 1e-13)
        return false;
    double eye[3];
    camera->GetEyePos(&eye[0], &eye[1], &eye[2]);
    const double t = (DotVec3d(n, p[0]) - DotVec3d(n, eye)) / d;
    const double h[3] = {eye[0] + t * dir[0], eye[1] + t * dir[1], eye[2] + t * dir[2]};
    unsigned char au = 0, av = 1;
    const double ax = std::fabs(n[0]), ay = std::fabs(n[1]), az = std::fabs(n[2]);
    // Drops the axis with the largest normal component, which keeps the projected triangle from
    // collapsing to a line. A normal of (0.1, 0.9, 0.3) drops axis 1 and keeps 0 and 2. On ties
    // either of the largest may go.
    if (ax > ay && ax > az) {
        au = 1;
        av = 2;
    } else if (az <= ay) {
        au = 0;
        av = 2;
    }
    const double e1[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
    const double e2[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
    for (int k = 0; k < 3; ++k)
        g_hit[k] = h[k] - p[0][k];
    SetUpTriangle(au, av, e1, e2);
    if (EvenCrossings(3))
        return false;
    result = t;
    return true;
}

// Corners come from the mesh and go through the matrix, so the eye and dir must be in the space
// the matrix leads to. A vertex index that yields no point makes the triangle a miss.
bool C3dTriangle::Hit(const C3dCamera* camera, const double dir[3], C3dObjectMesh* mesh, const double matrix[4][4],
                      double& t)
{
    if (!mesh || !mesh->Vertices)
        return false;
    double p[3][3];
    for (int k = 0; k < 3; ++k) {
        const C3dPoint* v = mesh->Vertices->GetPoint(static_cast<int>(m_VertexIndices[k]));
        if (!v)
            return false;
        const double in[4] = {v->x, v->y, v->z, 1};
        double out[4] = {0, 0, 0, 0};
        TransformPoint4d(in, out, &matrix[0][0], 1);
        p[k][0] = out[0];
        p[k][1] = out[1];
        p[k][2] = out[2];
    }
    return HitCorners(camera, dir, p, t);
}

// Takes the corners untransformed, so the vertices must already be in the space of the eye and
// dir. The plain pointer carries no length: every vertex index has to lie inside the caller's
// array.
bool C3dTriangle::Hit(const C3dCamera* camera, const double dir[3], const C3dPoint* vertices, double& t)
{
    if (!vertices)
        return false;
    double p[3][3];
    for (int k = 0; k < 3; ++k) {
        const C3dPoint& v = vertices[m_VertexIndices[k]];
        p[k][0] = v.x;
        p[k][1] = v.y;
        p[k][2] = v.z;
    }
    return HitCorners(camera, dir, p, t);
}

double C3dTriangle::Intersect(const C3dCamera* camera, const double dir[3], C3dObjectMesh* mesh,
                              const double matrix[4][4])
{
    double t = -1;
    return Hit(camera, dir, mesh, matrix, t) ? t : -1;
}

double C3dTriangle::Intersect(const C3dCamera* camera, const double dir[3], const C3dPoint* vertices)
{
    double t = -1;
    return Hit(camera, dir, vertices, t) ? t : -1;
}

// ---- C3dTriangleArray -------------------------------------------------------------------------------

C3dTriangleArray::~C3dTriangleArray() { delete[] m_TriangleData; }

// Refuses a count of 0 or less. When a block exists, the call becomes a resize that keeps the
// triangles that fit.
int C3dTriangleArray::Create(int n)
{
    if (n <= 0)
        return 0;
    if (m_TriangleData)
        return SetArraySize(n);
    m_TriangleData = new C3dTriangle[static_cast<size_t>(n)];
    m_Count = n;
    return 1;
}

// Moves the kept triangles to a new block by deep copy, because each owns its texture index rows.
// Shrinking drops the triangles at the end, and 0 frees an existing block. Create calls back here
// only when there is a block, so the two cannot call each other endlessly.
int C3dTriangleArray::SetArraySize(int n)
{
    if (n < 0)
        return 0;
    if (!m_TriangleData)
        return Create(n);
    if (n == m_Count)
        return 1;
    C3dTriangle* block = n > 0 ? new C3dTriangle[static_cast<size_t>(n)] : nullptr;
    const int keep = n < m_Count ? n : m_Count;
    for (int i = 0; i < keep; ++i)
        block[i].Copy(&m_TriangleData[i]);
    delete[] m_TriangleData;
    m_TriangleData = block;
    m_Count = n;
    return 1;
}

// The source must not be an element of this array, since growing frees the old block before the
// copy reads it. Each call grows by one and copies all the others; for a known number of
// triangles, Create once and fill instead.
int C3dTriangleArray::AddTriangle(const C3dTriangle* t)
{
    if (!SetArraySize(m_Count + 1))
        return 0;
    m_TriangleData[m_Count - 1].Copy(t);
    return 1;
}

int C3dTriangleArray::AddTriangle(unsigned v0, unsigned v1, unsigned v2, unsigned n0, unsigned n1, unsigned n2,
                                  unsigned t0, unsigned t1, unsigned t2)
{
    if (!SetArraySize(m_Count + 1))
        return 0;
    C3dTriangle& t = m_TriangleData[m_Count - 1];
    t.SetVerticeIndices(v0, v1, v2);
    t.SetNormalIndices(n0, n1, n2);
    t.SetTexCoordIndex(0, 0, t0);
    t.SetTexCoordIndex(0, 1, t1);
    t.SetTexCoordIndex(0, 2, t2);
    return 1;
}

// Copies from this array into the argument. An empty source returns 0, because Create accepts no
// zero count.
int C3dTriangleArray::Copy(C3dTriangleArray* target) const
{
    if (!target)
        return 0;
    if (!target->Create(m_Count))
        return 0;
    for (int i = 0; i < m_Count && i < target->m_Count; ++i)
        target->m_TriangleData[i].Copy(&m_TriangleData[i]);
    return 1;
}

// Tests every triangle and keeps the nearest; at equal distance the earlier one stays. The pointer
// returned lies inside the array's block and is valid only until the next resize.
C3dTriangle* C3dTriangleArray::Intersect(const C3dCamera* camera, const double dir[3], C3dObjectMesh* mesh,
                                         const double matrix[4][4])
{
    double best = 1e20;
    C3dTriangle* hit = nullptr;
    for (int i = 0; i < m_Count; ++i) {
        // Only what lies in front of the eye is on the ray (t is minus the distance).
        double t = 0;
        if (m_TriangleData[i].Hit(camera, dir, mesh, matrix, t) && t <= 0 && -t < best) {
            best = -t;
            hit = &m_TriangleData[i];
        }
    }
    return hit;
}

C3dTriangle* C3dTriangleArray::Intersect(const C3dCamera* camera, const double dir[3], const C3dPoint* vertices)
{
    double best = 1e20;
    C3dTriangle* hit = nullptr;
    for (int i = 0; i < m_Count; ++i) {
        double t = 0;
        if (m_TriangleData[i].Hit(camera, dir, vertices, t) && t <= 0 && -t < best) {
            best = -t;
            hit = &m_TriangleData[i];
        }
    }
    return hit;
}

// Handles one line per triangle already in the array, so before reading, the array must have been
// created with the right count. A line does not say which index sets it holds, so reading needs
// the same mode as writing.
void C3dTriangleArray::Serialize(CArchive& ar, int, unsigned long mode)
{
    mode &= 7;
    const bool normals = (mode & kTriangleLineNormals) != 0;
    const bool tex = (mode & kTriangleLineTexCoords) != 0;
    const bool colors = (mode & kTriangleLineColors) != 0;
    const int groups = 1 + (normals ? 1 : 0) + (tex ? 1 : 0) + (colors ? 1 : 0);
    static const char* const writers[] = {
        "%s\t\t\t  < %d/%d/%d >\r\n", "%s\t\t\t  < %d/%d/%d, %d/%d/%d >\r\n",
        "%s\t\t\t  < %d/%d/%d, %d/%d/%d, %d/%d/%d >\r\n", "%s\t\t\t  < %d/%d/%d, %d/%d/%d, %d/%d/%d, %d/%d/%d >\r\n"};
    static const char* const readers[] = {"< %d/%d/%d >", "< %d/%d/%d, %d/%d/%d >",
                                          "< %d/%d/%d, %d/%d/%d, %d/%d/%d >",
                                          "< %d/%d/%d, %d/%d/%d, %d/%d/%d, %d/%d/%d >"};
    for (int i = 0; i < m_Count; ++i) {
        C3dTriangle& t = m_TriangleData[i];
        // Room for the largest line, four sets of three. The sets are packed without gaps: normals
        // and colours without texture coordinates put vertices at 0 to 2, normals at 3 to 5 and
        // colours at 6 to 8.
        int v[12];
        int n = 0;
        auto put = [&](const uint32_t* idx) {
            for (int k = 0; k < 3; ++k)
                v[n++] = static_cast<int>(idx[k]);
        };
        put(t.m_VertexIndices);
        if (normals)
            put(t.m_NormalIndices);
        int texAt = -1;
        if (tex) {
            texAt = n;
            for (unsigned k = 0; k < 3; ++k)
                v[n++] = t.m_TexCoordIndices ? t.GetTexCoordIndex(0, k) : -1;
        }
        if (colors)
            put(t.m_ColorIndices);
        if (ar.IsStoring()) {
            const char* in = DefinitionIndent;
            // The template depends only on how many sets there are, as each is three numbers in
            // the same form.
            switch (groups) {
            case 1:
                WriteDefinitionLine(ar, writers[0], in, v[0], v[1], v[2]);
                break;
            case 2:
                WriteDefinitionLine(ar, writers[1], in, v[0], v[1], v[2], v[3], v[4], v[5]);
                break;
            case 3:
                WriteDefinitionLine(ar, writers[2], in, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
                break;
            default:
                WriteDefinitionLine(ar, writers[3], in, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9],
                                    v[10], v[11]);
                break;
            }
            continue;
        }
        CString line;
        if (!ReadDefinitionLine(ar, line)) {
            DefinitionReadFailure(ar, "the file ends inside the triangle lines");
            return;
        }
        if (tex)
            for (int k = 0; k < 3; ++k)
                v[texAt + k] = -1;
        int got = 0;
        switch (groups) {
        case 1:
            got = ScanDefinitionKey(line, readers[0], &v[0], &v[1], &v[2]);
            break;
        case 2:
            got = ScanDefinitionKey(line, readers[1], &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
            break;
        case 3:
            got = ScanDefinitionKey(line, readers[2], &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8]);
            break;
        default:
            got = ScanDefinitionKey(line, readers[3], &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8],
                                    &v[9], &v[10], &v[11]);
            break;
        }
        // A short line is reported, but the numbers that were read are still used below; the rest
        // keep their former values.
        if (got != groups * 3)
            DefinitionReadFailure(ar, "a triangle line does not match its template");
        int at = 0;
        auto take = [&](uint32_t* idx) {
            // The position advances even when nothing is stored, so the following sets stay
            // aligned with their places in v.
            for (int k = 0; k < 3; ++k, ++at)
                if (at < got)
                    idx[k] = static_cast<uint32_t>(v[at]);
        };
        take(t.m_VertexIndices);
        if (normals)
            take(t.m_NormalIndices);
        if (tex) {
            for (int k = 0; k < 3; ++k, ++at)
                if (at < got && v[at] >= 0)
                    t.SetTexCoordIndex(0, static_cast<unsigned>(k), static_cast<unsigned>(v[at]));
        }
        if (colors)
            take(t.m_ColorIndices);
    }
}

// ---- C3dTriangleList --------------------------------------------------------------------------------

C3dTriangleList::~C3dTriangleList() { DeleteAll(); }

void C3dTriangleList::Append(C3dTriangle* t)
{
    if (t)
        AddTail(t);
}

// Frees the triangle only when m_AutoDelete is set, and leaves a triangle that is not in the list
// alone. With m_AutoDelete on, a triangle must be in the list only once, or it would be freed
// twice.
void C3dTriangleList::Remove(C3dTriangle* t)
{
    if (!t)
        return;
    POSITION pos = CObList::Find(t);
    if (!pos)
        return;
    RemoveAt(pos);
    if (m_AutoDelete)
        delete t;
}

void C3dTriangleList::Delete(C3dTriangle* t) { Remove(t); }

// Empties the list in any case, but frees the triangles only when the list owns them.
void C3dTriangleList::DeleteAll()
{
    while (!IsEmpty()) {
        POSITION pos = GetHeadPosition();
        C3dTriangle* t = static_cast<C3dTriangle*>(CObList::GetAt(pos));
        RemoveAt(pos);
        if (m_AutoDelete)
            delete t;
    }
}

C3dTriangle* C3dTriangleList::Find(C3dTriangle* t) const { return t && CObList::Find(t) ? t : nullptr; }

// ---- C3dTriangleGroupList ---------------------------------------------------------------------------

C3dTriangleGroupList::~C3dTriangleGroupList()
{
    if (m_AutoDelete)
        DeleteAll();
    else
        RemoveAll();
}

C3dTriangleGroup* C3dTriangleGroupList::GetAt(POSITION& pos)
{
    return static_cast<C3dTriangleGroup*>(CObList::GetAt(pos));
}
C3dTriangleGroup* C3dTriangleGroupList::GetNext(POSITION& pos)
{
    return static_cast<C3dTriangleGroup*>(CObList::GetNext(pos));
}
C3dTriangleGroup* C3dTriangleGroupList::GetPrev(POSITION& pos)
{
    return static_cast<C3dTriangleGroup*>(CObList::GetPrev(pos));
}

void C3dTriangleGroupList::Append(C3dTriangleGroup* group)
{
    if (group)
        AddTail(group);
}

// Only unlinks the group; the caller then has to keep or delete it, whatever m_AutoDelete says.
void C3dTriangleGroupList::Remove(C3dTriangleGroup* group)
{
    if (!group)
        return;
    if (POSITION pos = CObList::Find(group))
        RemoveAt(pos);
}

// Deletes the group even if it was not in the list, so the pointer must not be used afterwards.
int C3dTriangleGroupList::Delete(C3dTriangleGroup* group)
{
    if (!group)
        return 0;
    Remove(group);
    delete group;
    return 1;
}

int C3dTriangleGroupList::Delete(int position)
{
    if (position < 0)
        return 0;
    POSITION pos = FindIndex(position);
    if (!pos)
        return 0;
    C3dTriangleGroup* group = static_cast<C3dTriangleGroup*>(CObList::GetAt(pos));
    RemoveAt(pos);
    delete group;
    return 1;
}

// Frees the groups without looking at m_AutoDelete; only the destructor makes that distinction.
void C3dTriangleGroupList::DeleteAll()
{
    while (!IsEmpty()) {
        POSITION pos = GetHeadPosition();
        C3dTriangleGroup* group = static_cast<C3dTriangleGroup*>(CObList::GetAt(pos));
        RemoveAt(pos);
        delete group;
    }
}

// Without a group to start after, returns the first with the name. Otherwise it returns the next
// one of that name behind it: with groups A, B, A and the first A given, the third is found. The
// starting group must bear the same name, as others are skipped before the comparison. The passed
// flag outlives the call, so a new search needs a nonzero reset.
C3dTriangleGroup* C3dTriangleGroupList::Find(CString name, C3dTriangleGroup* after, int reset)
{
    if (reset)
        g_groupPassed = false;
    for (POSITION pos = GetHeadPosition(); pos;) {
        C3dTriangleGroup* group = GetNext(pos);
        if (group->m_Name != name)
            continue;
        if (g_groupPassed || !after)
            return group;
        if (group == after)
            g_groupPassed = true;
    }
    return nullptr;
}

C3dTriangleGroup* C3dTriangleGroupList::Find(C3dTriangleGroup* group) const
{
    return group && CObList::Find(group) ? group : nullptr;
}

C3dTriangleGroup* C3dTriangleGroupList::Find(CTextureMap* map) const
{
    if (!map)
        return nullptr;
    for (POSITION pos = GetHeadPosition(); pos;) {
        // The base class version is called because this class's own GetNext is not const.
        C3dTriangleGroup* group = static_cast<C3dTriangleGroup*>(CObList::GetNext(pos));
        if (group->m_Textures.Find(map))
            return group;
    }
    return nullptr;
}

C3dTriangleGroup* C3dTriangleGroupList::Find(C3dMaterial* material) const
{
    if (!material)
        return nullptr;
    for (POSITION pos = GetHeadPosition(); pos;) {
        C3dTriangleGroup* group = static_cast<C3dTriangleGroup*>(CObList::GetNext(pos));
        if (group->m_Material == material)
            return group;
    }
    return nullptr;
}

void C3dTriangleGroupList::Serialize(CArchive& ar, int version, C3dWorld* world, C3dObjectMesh* mesh)
{
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "\r\n");
        WriteDefinitionLine(ar, "%s\tC3dTriangleGroups {\r\n", DefinitionIndent.GetString());
        {
            CDefinitionIndent nested;
            for (POSITION pos = GetHeadPosition(); pos;) {
                C3dTriangleGroup* group = GetNext(pos);
                // A group without triangles is not written, so it does not come back on reading.
                if (group->m_NumTriangles == 0)
                    continue;
                WriteDefinitionLine(ar, "\r\n");
                WriteDefinitionLine(ar, "%s\tC3dTriangleGroup {\r\n", DefinitionIndent.GetString());
                group->Serialize(ar, version, world, mesh);
                WriteDefinitionLine(ar, "%s\t}\r\n", DefinitionIndent.GetString());
            }
        }
        WriteDefinitionLine(ar, "%s\t}\r\n", DefinitionIndent.GetString());
        return;
    }
    // Reading replaces the contents: groups held so far are deleted, and pointers to them become
    // invalid.
    DeleteAll();
    CString line;
    while (ReadDefinitionLine(ar, line)) {
        if (line == "}")
            return;
        if (line == "C3dTriangleGroup {") {
            C3dTriangleGroup* group = new C3dTriangleGroup;
            group->Serialize(ar, version, world, mesh);
            Append(group);
            // Takes the closing brace of the group just read; otherwise the loop would see it as
            // the end of the whole block and drop the groups that follow.
            if (!ReadDefinitionLine(ar, line))
                break;
        }
    }
    DefinitionReadFailure(ar, "the file ends inside the triangle groups");
}
