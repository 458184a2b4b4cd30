// The flat skin and the polygon tessellation over GLU that it shares with the swept shapes' caps and
// the model readers' faces.
#include "vexel/3dObjectSplineSkin.h"

#include <GL/glu.h>

#include <cmath>

#include "LibraryMessages.h"
#include "SweepProfileText.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"

// Fills a closed outline with triangles by way of the GLU tessellator. A TessPolygonData record
// travels through GLU as the user pointer, and the callbacks use it to turn returned point
// addresses into vertex indices and to store each finished triangle. The triangles go either into
// a mesh and one of its groups or into a plain list for a loose outline. The skin copies its
// outline to the mesh vertices first and tessellates those, so InitVertices must run before
// InitGroups. No vertices are added during tessellation, which keeps the indices equal to the
// outline's point numbers.
IMPLEMENT_DYNCREATE(C3dObjectSplineSkin, C3dObjectMesh)

namespace {
// How closely an existing point must match the place GLU asks for to be reused there.
constexpr double kCombineTolerance = static_cast<double>(1e-4f);

// Rounded to 15 decimal places (whole parts are left as they are); in double precision, so that no
// fraction overflows an integer on the way.
double Round15(double x) {
    // Below 1 in size, x * 1e15 stays within the range where a double holds whole numbers exactly.
    // Tiny noise disappears: 1e-17 becomes 0.01 after scaling and rounds to 0.
    return x >= 1.0 || x <= -1.0 ? x : std::round(x * 1e15) / 1e15;
}

TessPolygonData& Data(void* data) {
    return *static_cast<TessPolygonData*>(data);
}

// Index of the point in the mesh's vertices (or the loose outline), -1 when it is none of them.
int IndexOf(const TessPolygonData& d, const void* point) {
    // GLU hands back the address given with each vertex, and the index is its distance from the
    // first point. This needs the points to lie in one contiguous array. A loose outline takes
    // precedence over the mesh.
    const C3dPoint* base = nullptr;
    int count = 0;
    if (d.corners) {
        base = d.corners;
        count = d.cornerCount;
    } else if (d.mesh && d.mesh->Vertices && d.mesh->Vertices->GetCount() > 0) {
        base = d.mesh->Vertices->GetPoint(0);
        count = d.mesh->Vertices->GetCount();
    }
    if (!base || !point) return -1;
    const auto* p = static_cast<const C3dPoint*>(point);
    // The range test comes before the subtraction, so a point from elsewhere gives -1 and not a
    // meaningless index.
    if (p < base || p >= base + count) return -1;
    return static_cast<int>(p - base);
}

void Emit(TessPolygonData& d) {
    // Nothing more is stored once a crossing is found or the slots are used up, so surplus
    // triangles are dropped without writing past the arrays.
    if (d.crossing || d.groupCount >= d.slots) return;
    if (d.out) {
        d.out->push_back({d.pending[0], d.pending[1], d.pending[2]});
    } else {
        C3dTriangle* t = d.mesh->m_Triangles ? d.mesh->m_Triangles->GetAt(d.triangleNumber) : nullptr;
        if (!t || d.groupCount >= d.group->m_TriangleIndices.GetSize()) return;
        t->SetVerticeIndices(d.pending[0], d.pending[1], d.pending[2]);
        // The group stores the triangle's number in the mesh. That number starts at the caller's
        // first index, while groupCount starts at 0: with first = 10, group entry 0 refers to
        // triangle 10.
        d.group->m_TriangleIndices.SetAt(d.groupCount, static_cast<UINT>(d.triangleNumber));
    }
    // Both counters move only after a triangle has been stored, so groupCount is the true number
    // made.
    ++d.groupCount;
    ++d.triangleNumber;
}

// Runs the tessellator over the points in the order given; the data is filled by the callbacks.
bool RunTessellator(TessPolygonData& d, C3dPoint* const* points, int count) {
    GLUtesselator* tess = gluNewTess();
    if (!tess) return false;
    // Only regions with a winding number above zero are filled. No normal is supplied, so GLU
    // derives one from the contour, and reversing the point order turns the triangles to face the
    // other way.
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_POSITIVE);
    // The _DATA forms of the callbacks receive the record given to gluTessBeginPolygon. As no edge
    // flag callback is set, GLU may send strips and fans as well as separate triangles.
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(TessBeginData));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(TessEndData));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(TessErrorData));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(TessVertexData));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(TessCombineData));
    // The tessellator keeps the coordinates' addresses until the polygon ends.
    std::vector<std::array<GLdouble, 3>> coords(static_cast<std::size_t>(count));
    gluTessBeginPolygon(tess, &d);
    gluTessBeginContour(tess);
    for (int i = 0; i < count; ++i) {
        // The vector has its full size from the start and does not grow, so the addresses handed
        // to GLU stay valid.
        auto& c = coords[static_cast<std::size_t>(i)];
        c = {points[i]->x, points[i]->y, points[i]->z};
        // The coordinates drive the tessellation, while the point's own address is what comes back
        // in TessVertexData.
        gluTessVertex(tess, c.data(), points[i]);
    }
    gluTessEndContour(tess);
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    return true;
}
} // namespace

// ---- tessellator callbacks -------------------------------------------------------------------------

void TessBeginData(unsigned kind, void* data) {
    TessPolygonData& d = Data(data);
    d.kind = kind;
    // Each primitive starts afresh with index values that no real vertex has, so nothing carries
    // over from the one before.
    d.pending[0] = d.pending[1] = d.pending[2] = ~0u;
    d.pendingCount = 0;
    d.stripParity = 1;
}

void TessVertexData(void* point, void* data) {
    TessPolygonData& d = Data(data);
    const int index = IndexOf(d, point);
    // A null point, as left by a combine that found no match, gives -1 and is ignored.
    if (index < 0) return;
    if (d.kind != GL_TRIANGLES && d.kind != GL_TRIANGLE_STRIP && d.kind != GL_TRIANGLE_FAN) return;
    if (d.pendingCount < 0 || d.pendingCount > 2) d.pendingCount = 0;
    d.pending[d.pendingCount++] = static_cast<unsigned>(index);
    // A triangle is sent out when its third corner arrives. What stays in pending afterwards
    // depends on the kind of primitive.
    if (d.pendingCount < 3) return;
    Emit(d);
    if (d.kind == GL_TRIANGLES) {
        d.pendingCount = 0;
    } else if (d.kind == GL_TRIANGLE_STRIP) {
        // Every other strip triangle is turned so that all keep one winding.
        if (d.stripParity)
            d.pending[0] = d.pending[2];
        else
            d.pending[1] = d.pending[2];
        // A strip 0, 1, 2, 3, 4 gives (0, 1, 2), (2, 1, 3) and (2, 3, 4): the replaced slot
        // alternates between first and second.
        d.stripParity = !d.stripParity;
        d.pendingCount = 2;
    } else {
        // The first corner of a fan stays in place and only the second moves on: 0, 1, 2, 3 gives
        // (0, 1, 2) and (0, 2, 3).
        d.pending[1] = d.pending[2];
        d.pendingCount = 2;
    }
}

// No vertex is ever made: an existing one at the place is used, or none.
void TessCombineData(double coords[3], void* /*vertexData*/[4], float /*weight*/[4], void** outData,
                     void* data) {
    TessPolygonData& d = Data(data);
    *outData = nullptr;
    // The place is rounded first, and then compared with the existing points within the tolerance.
    const double x = Round15(coords[0]), y = Round15(coords[1]), z = Round15(coords[2]);
    if (d.corners) {
        for (int i = 0; i < d.cornerCount; ++i)
            if (d.corners[i].IsEqual(x, y, z, kCombineTolerance)) {
                *outData = const_cast<C3dPoint*>(&d.corners[i]);
                return;
            }
    } else if (d.mesh && d.mesh->Vertices) {
        *outData = d.mesh->Vertices->Find(x, y, z, kCombineTolerance);
    }
    // Coincident points always find their twin; a place with no point is where the outline crosses
    // itself (some tessellators then go on with a neighbouring point instead of reporting it).
    if (!*outData) TessErrorData(GLU_TESS_NEED_COMBINE_CALLBACK, data);
}

void TessErrorData(unsigned code, void* data) {
    TessPolygonData& d = Data(data);
    const bool first = d.error == 0;
    // Only the first code is kept; TessellateOutline reads it afterwards to decide whether the
    // result counts.
    if (first) d.error = code;
    if (code == GLU_TESS_NEED_COMBINE_CALLBACK) d.crossing = 1;
    // A loose outline has no object to mark or name in a message, so its caller learns of the
    // failure from the record alone.
    if (d.corners || !d.mesh) return;
    if (code == GLU_TESS_NEED_COMBINE_CALLBACK) {
        // A self-crossing outline: the object is left unbuilt, without a word.
        d.mesh->m_StopInit = 1;
        return;
    }
    // One message per run is enough, so later errors stay silent.
    if (!first) return;
    CString text;
    text.Format("Object %s\r\nTessellation Error: %s\r\n", d.mesh->Name.GetString(),
                reinterpret_cast<const char*>(gluErrorString(code)));
    ShowLibraryMessage(text);
}

// Triangles are stored as their third corners arrive, which leaves nothing to finish here.
void TessEndData(void*) {}

// ---- tessellation ----------------------------------------------------------------------------------

int C3dObjectSplineSkin::TessellatePolygon(C3dObjectMesh* mesh, int first, C3dTriangleGroup* group,
                                           C3dPoint* points, int count, unsigned orientation) {
    // The points must belong to the mesh's own vertex array, because IndexOf looks there and drops
    // all others. Refused input returns 0, the same as a run that made no triangles.
    if (!mesh || !group || !points || count < 3 || first < 0) return 0;
    TessPolygonData d;
    d.mesh = mesh;
    d.group = group;
    d.triangleNumber = first;
    const int free = mesh->m_Triangles ? mesh->m_Triangles->GetCount() - first : 0;
    // The smaller of the triangles left from first onwards and the group's size. If first lies
    // beyond the array this is negative, and Emit stores nothing.
    d.slots = std::min(free, static_cast<int>(group->m_TriangleIndices.GetSize()));
    std::vector<C3dPoint*> order(static_cast<std::size_t>(count));
    // Any orientation other than GL_CCW feeds the points backwards: four points go in as 3, 2, 1,
    // 0.
    for (int i = 0; i < count; ++i)
        order[static_cast<std::size_t>(i)] = orientation == GL_CCW ? &points[i] : &points[count - 1 - i];
    if (!RunTessellator(d, order.data(), count)) return 0;
    return d.groupCount;
}

bool C3dObjectSplineSkin::TessellateOutline(const C3dPoint* points, int count,
                                            std::vector<std::array<unsigned, 3>>& triangles) {
    triangles.clear();
    if (!points || count < 3) return false;
    TessPolygonData d;
    d.corners = points;
    d.cornerCount = count;
    d.out = &triangles;
    // A simple polygon of n corners splits into n - 2 triangles, so 5 corners need 3.
    d.slots = count - 2;
    std::vector<C3dPoint*> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        order[static_cast<std::size_t>(i)] = const_cast<C3dPoint*>(&points[i]);
    // Any recorded error discards the triangles already collected, so the caller gets either an
    // accepted result or an empty list.
    if (!RunTessellator(d, order.data(), count) || d.error != 0) {
        triangles.clear();
        return false;
    }
    return true;
}

// ---- the skin ----------------------------------------------------------------------------------------

C3dObjectSplineSkin::C3dObjectSplineSkin() {
    m_SaveAll = 0;
    m_WriteBlock = 0;
    m_Smooth = 0;
    m_SmoothAngle = 0;
    // The skin owns this path and deletes it in the destructor.
    m_OutlinePath = new C3dSplinePath(PATH_NONE);
    Name.Format("Skin %u", vexel::SplinePathCounter()++);
}

C3dObjectSplineSkin::~C3dObjectSplineSkin() {
    delete m_OutlinePath;
}

void C3dObjectSplineSkin::InitVertices() {
    const int n = m_OutlinePath ? m_OutlinePath->GetCount() : 0;
    // A missing outline counts as zero points. Otherwise vertex i takes the position of outline
    // point i.
    if (!CreateVerticeArray(n)) return;
    for (int i = 0; i < n; ++i)
        Vertices->GetPoint(i)->SetOrigin(m_OutlinePath->Vertices->GetPoint(i)->x,
                                         m_OutlinePath->Vertices->GetPoint(i)->y,
                                         m_OutlinePath->Vertices->GetPoint(i)->z);
}

void C3dObjectSplineSkin::InitGroups() {
    const int n = Vertices ? Vertices->GetCount() : 0;
    // Fewer than three points fill nothing.
    const int slots = n >= 3 ? n - 2 : 0;
    // The selection is dropped before the triangle array is resized or replaced.
    DeleteAllSelectedTriangles();
    if (slots == 0) {
        if (m_Triangles) m_Triangles->SetArraySize(0);
    } else if (!CreateTriangleArray(static_cast<unsigned>(slots))) {
        return;
    }
    // Group 0 is reused when it exists, so a rebuild does not add a group each time.
    C3dTriangleGroup* group = FindGroup(0);
    if (!group) group = CreateGroup("default", 1);
    group->SetSize(static_cast<unsigned>(slots));
    // Cleared before tessellating because TessErrorData sets it again on a crossing. Clearing it
    // afterwards would lose that mark.
    m_StopInit = 0;
    const int made = slots ? TessellatePolygon(this, 0, group, Vertices->GetPoint(0), n, GL_CCW) : 0;
    // The group was sized for the largest possible count and is cut to what was really made: with
    // 5 vertices and 2 triangles, it goes from 3 to 2.
    if (static_cast<unsigned>(made) != group->m_NumTriangles) group->SetSize(static_cast<unsigned>(made));
    group->m_Color.SetColor4f(Color.m_fRed, Color.m_fGreen, Color.m_fBlue, Color.m_fAlpha);
    C3dObjectMesh::InitGroups();
}

// ---- block text and copies ---------------------------------------------------------------------------

void C3dObjectSplineSkin::Serialize(CArchive& ar, int version, C3dWorld* world) {
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "\r\n");
        WriteDefinitionLine(ar, "%sC3dObjectSplineSkin {\r\n", in);
        WriteDefinitionLine(ar, "%s\tConvex        < %d >\r\n", in, m_Convex);
        {
            // This object lives only for the inner block, so the extra indent covers the outline
            // and ends before the mesh text is written.
            CDefinitionIndent deeper;
            m_OutlinePath->Serialize(ar, version, world);
        }
        C3dObjectMesh::Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    ReadDefinitionKey(ar, "Convex        < %d >", &m_Convex);
    // Without the outline's header the rest of the block is skipped, and the method returns before
    // setting the init flags.
    if (!vexel::ReadBlockHeader(ar, "C3dSplinePath {")) {
        SkipDefinitionBlock(ar);
        return;
    }
    m_OutlinePath->Serialize(ar, version, world);
    C3dObjectMesh::Serialize(ar, version, world);
    SetInitFlags(kInitVertices | kInitGroups | kInitAttachmentPoints);
}

void C3dObjectSplineSkin::Copy(C3dObject* target, int withChildren, int unused) {
    if (!target) return;
    // Outline and convex flag go only to another skin, while any other non-null target still gets
    // the mesh copy below.
    if (auto* other = dynamic_cast<C3dObjectSplineSkin*>(target); other && other != this) {
        other->m_Convex = m_Convex;
        m_OutlinePath->Copy(other->m_OutlinePath, 1);
    }
    C3dObjectMesh::Copy(target, withChildren, unused);
}

C3dObject* C3dObjectSplineSkin::CreateCopy(int withChildren, int unused) {
    auto* copy = new C3dObjectSplineSkin;
    CString name;
    // The copy is named after its source with a running copy number, so Skin 3 with number 7
    // becomes Skin 3_7.
    name.Format("%s_%d", Name.GetString(), static_cast<int>(vexel::ObjectCopyNum()));
    copy->Name = name;
    Copy(copy, withChildren, unused);
    // Asks for vertices, groups and GPU buffers to be made anew for the copy, from the outline
    // that Copy has just handed over.
    copy->SetInitFlags(kInitGpuBuffers | kInitVertices | kInitGroups | kInitAttachmentPoints);
    return copy;
}
