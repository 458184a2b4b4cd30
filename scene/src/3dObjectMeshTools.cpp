// Whole-mesh tools: split into connected parts, merge, unitize, recentre, duplicate-vertex removal,
// compaction by group, and the ASCII STL writer.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "LibraryMessages.h"
#include "fw/File.h"
#include "fw/Paths.h"
#include "modelio/VericutPolygon.h"
#include "vexel/3dBoundingBox.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/Math3d.h"

// ---- split ------------------------------------------------------------------------------------------

namespace {
// A facet for the connectivity search. neighbour[e] is the facet across the edge from points[e] to
// points[(e + 1) % 3], with -1 for an open edge; component is -1 until the facet has been reached.
struct TopoFacet {
    int points[3];
    float normal[3];
    int neighbour[3] = {-1, -1, -1};
    int component = -1;
};
// An edge seen from one facet that still waits for a second one; edge tells which neighbour slot
// of that facet to fill.
struct PendingEdge {
    int a, b; // point numbers, lower first
    int facet, edge;
};

// Rounds to five decimals, halves away from zero. -0.999996 becomes 99999.6 + 0.5, floored to
// 100000, so the result is exactly -1 and can be compared with ==.
double Round5(double v)
{
    const double s = v < 0 ? -1 : 1;
    return s * std::floor(std::fabs(v) * 1e5 + 0.5) / 1e5;
}

bool Opposite(const TopoFacet& f, const TopoFacet& g)
{
    const double d = static_cast<double>(f.normal[0]) * g.normal[0] + static_cast<double>(f.normal[1]) * g.normal[1] +
                     static_cast<double>(f.normal[2]) * g.normal[2];
    return Round5(d) == -1.0;
}

// Takes the stored normal of the first corner as the facet's direction. n stays zero when there is
// neither a stored normal nor a full set of corners.
void FacetNormalOf(C3dObjectMesh* mesh, const C3dTriangle& t, double n[3])
{
    n[0] = n[1] = n[2] = 0;
    if (mesh->m_Normals)
        if (const C3dPoint* p = mesh->m_Normals->GetPoint(static_cast<int>(t.m_NormalIndices[0]))) {
            n[0] = p->x;
            n[1] = p->y;
            n[2] = p->z;
            return;
        }
    // A mesh that was never built has no normals: the corners give the facet's direction.
    const C3dPoint* p[3];
    for (int k = 0; k < 3; ++k)
        if (!(p[k] = mesh->Vertices->GetPoint(static_cast<int>(t.m_VertexIndices[k]))))
            return;
    const double a[3] = {p[0]->x, p[0]->y, p[0]->z}, b[3] = {p[1]->x, p[1]->y, p[1]->z},
                 c[3] = {p[2]->x, p[2]->y, p[2]->z};
    PlaneNormal3Points(a, b, c, n, 1);
}
} // namespace

// Welds vertices by position, links facets across shared edges, floods through the links to number
// the connected parts, and builds a new mesh from each. Returns 0 when there is nothing to work on
// and 1 otherwise. *parts is set only when at least two parts were found, and the array then
// belongs to the caller.
int C3dObjectMesh::Split(C3dObjectArray** parts, C3dWorld* world)
{
    // Set first, so the early returns leave the caller with a defined null.
    if (parts)
        *parts = nullptr;
    if (!m_Triangles || !Vertices)
        return 0;
    using Key = std::tuple<float, float, float>;
    std::map<Key, int> index; // point by exact single-precision position
    std::vector<Key> points;
    std::vector<TopoFacet> facets;
    // Triangles are reached through the groups, so one that belongs to no group does not appear in
    // the parts.
    for (POSITION pos = m_Groups.GetHeadPosition(); pos;) {
        C3dTriangleGroup* group = m_Groups.GetNext(pos);
        for (unsigned i = 0; i < group->m_NumTriangles; ++i) {
            const C3dTriangle* t = group->TriangleAt(this, i);
            if (!t)
                continue;
            TopoFacet f;
            bool ok = true;
            for (int k = 0; k < 3 && ok; ++k) {
                const C3dPoint* p = Vertices->GetPoint(static_cast<int>(t->m_VertexIndices[k]));
                if (!p) {
                    ok = false;
                    break;
                }
                const Key key{static_cast<float>(p->x), static_cast<float>(p->y), static_cast<float>(p->z)};
                // emplace leaves an existing entry alone and returns it, so vertices at the same
                // single-precision position get one point number. This connects facets whose
                // corners are stored as separate vertices.
                auto [it, added] = index.emplace(key, static_cast<int>(points.size()));
                if (added)
                    points.push_back(key);
                f.points[k] = it->second;
            }
            if (!ok)
                continue;
            double n[3];
            FacetNormalOf(this, *t, n);
            for (int k = 0; k < 3; ++k)
                f.normal[k] = static_cast<float>(n[k]);
            facets.push_back(f);
        }
    }
    if (facets.empty())
        return 0;
    // Neighbours across shared edges; pending edges are kept newest first per lower point.
    std::vector<std::vector<PendingEdge>> pending(points.size());
    for (int fi = 0; fi < static_cast<int>(facets.size()); ++fi)
        for (int e = 0; e < 3; ++e) {
            if (facets[fi].neighbour[e] >= 0)
                continue;
            int a = facets[fi].points[e], b = facets[fi].points[(e + 1) % 3];
            // Neighbouring facets usually run along their common edge in opposite directions. With
            // the lower number first, 7-3 and 3-7 are both filed under point 3.
            if (b < a)
                std::swap(a, b);
            std::vector<PendingEdge>& list = pending[a];
            bool joined = false;
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                // Facets lying back to back are not linked, so two sheets that touch along an edge
                // and face opposite ways are not joined there.
                if (it->b != b || Opposite(facets[fi], facets[it->facet]))
                    continue;
                facets[fi].neighbour[e] = it->facet;
                facets[it->facet].neighbour[it->edge] = fi;
                // The expression turns the reverse iterator into a forward one for the same
                // element. Removing the matched edge limits a link to two facets: with three on
                // one edge, the third stays pending until a fourth comes.
                list.erase(std::next(it).base());
                joined = true;
                break;
            }
            if (!joined)
                list.push_back(PendingEdge{a, b, fi, e});
        }
    int components = 0;
    for (int fi = 0; fi < static_cast<int>(facets.size()); ++fi) {
        if (facets[fi].component >= 0)
            continue;
        // An explicit stack replaces recursion, so a large connected part cannot exhaust the call
        // stack.
        std::vector<int> stack{fi};
        facets[fi].component = components;
        while (!stack.empty()) {
            const int f = stack.back();
            stack.pop_back();
            for (int nb : facets[f].neighbour)
                if (nb >= 0 && facets[nb].component < 0) {
                    // Marked when pushed, not when popped, so a facet reached from two sides
                    // enters the stack once.
                    facets[nb].component = components;
                    stack.push_back(nb);
                }
        }
        ++components;
    }
    C3dObjectArray* array = new C3dObjectArray;
    for (int j = 0; j < components; ++j) {
        C3dObjectMesh* part = new C3dObjectMesh;
        part->m_Normals = new C3dPointArray;
        part->m_Triangles = new C3dTriangleArray;
        part->FaceNormals->Create(0);
        // Points are added to both arrays below. If they were the same array, each point would go
        // in twice and the numbers in output would no longer fit.
        if (part->AttachmentPoints == part->Vertices)
            part->AttachmentPoints = new C3dPointArray;
        C3dTriangleGroup* group = part->CreateGroup("Face 0", 0);
        int face = 1;
        // No facet normal comes near 1e20, so the first facet opens "Face 1", and "Face 0" gets no
        // triangles from this loop.
        double current[3] = {1e20, 1e20, 1e20};
        // Maps a point number of the whole mesh to its vertex number in this part; -1 means not
        // copied yet. It starts afresh for each part, so a point touched by two parts is copied
        // into both.
        std::vector<int> output(points.size(), -1);
        for (const TopoFacet& f : facets) {
            if (f.component != j)
                continue;
            for (int k = 0; k < 3; ++k) {
                const int pn = f.points[k];
                if (output[pn] >= 0)
                    continue;
                const auto& [x, y, z] = points[pn];
                output[pn] = part->Vertices->Add(x, y, z);
                part->AttachmentPoints->Add(x, y, z);
                part->m_Normals->Add(f.normal[0], f.normal[1], f.normal[2]);
            }
            const double n[3] = {f.normal[0], f.normal[1], f.normal[2]};
            // A new face starts when the direction differs from that of the previous facet in this
            // part. Only consecutive facets are compared, so a flat area interrupted by other
            // facets becomes several faces.
            if (std::fabs(n[0] - current[0]) > 1e-13 || std::fabs(n[1] - current[1]) > 1e-13 ||
                std::fabs(n[2] - current[2]) > 1e-13) {
                current[0] = n[0];
                current[1] = n[1];
                current[2] = n[2];
                CString name;
                name.Format("Face %d", face);
                group = part->CreateGroup(name, 1);
                group->m_iName = kGroupNumberFlag + static_cast<uint32_t>(face);
                ++face;
                group->m_EdgeIndices.RemoveAll();
                group->m_AttachmentIndices.RemoveAll();
                part->FaceNormals->Add(n[0], n[1], n[2]);
            }
            const unsigned last = static_cast<unsigned>(part->m_Normals->GetCount() - 1);
            const unsigned v0 = static_cast<unsigned>(output[f.points[0]]), v1 = static_cast<unsigned>(output[f.points[1]]),
                           v2 = static_cast<unsigned>(output[f.points[2]]);
            part->m_Triangles->AddTriangle(v0, v1, v2, last, last, last, 0, 0, 0);
            group->AddTriangleIndex(static_cast<unsigned>(part->m_Triangles->m_Count - 1));
            for (unsigned v : {v0, v1, v2}) {
                group->m_EdgeIndices.Add(v);
                group->m_AttachmentIndices.Add(v);
            }
        }
        if (part->m_Triangles->m_Count == 0) {
            delete part;
            break;
        }
        // The vertices were copied in this mesh's own coordinates, so the part needs the same
        // origin to stay in place.
        part->SetOrigin(Origin[0], Origin[1], Origin[2], 0, 1);
        part->Color.SetColor(&Color);
        part->SetInitFlags(kInitVertices);
        part->Initialize(world);
        array->Append(part);
    }
    // A mesh in one piece gives no array. The return value is still 1, so callers must look at
    // *parts to learn whether a split took place.
    if (array->GetCount() < 2) {
        delete array;
        array = nullptr;
    }
    if (parts)
        *parts = array;
    else
        delete array;
    return 1;
}

// ---- merge ------------------------------------------------------------------------------------------

void C3dObjectMesh::Merge(C3dObjectMesh* other, int, int)
{
    if (!other)
        return;
    // The counts are taken before anything is appended, because they are the offsets for the other
    // mesh's indices. With 8 vertices here, the other mesh's vertex 2 becomes 10.
    const int nv = Vertices ? Vertices->GetCount() : 0;
    const int nn = m_Normals ? m_Normals->GetCount() : 0;
    const int na = AttachmentPoints ? AttachmentPoints->GetCount() : 0;
    const int nt = m_Triangles ? m_Triangles->m_Count : 0;
    Color.SetColor(&other->Color);
    // M takes the other mesh's points through the world into this mesh's coordinates, so the
    // merged geometry stays where it was seen.
    double otherWorld[4][4], thisInverse[4][4], M[16];
    other->GetTransformMatrix(otherWorld, 1);
    GetInvTransformMatrix(thisInverse, 1);
    MultiplyMatrix4d(&thisInverse[0][0], &otherWorld[0][0], M);
    // Normals are directions: they get the rotations alone, since a translation would corrupt
    // them.
    double otherRot[4][4], thisInvRot[4][4], R[16];
    other->GetRotationMatrix(otherRot, 1);
    GetInvRotationMatrix(thisInvRot, 1);
    MultiplyMatrix4d(&thisInvRot[0][0], &otherRot[0][0], R);
    // Copies the points to the end of the target, then transforms just the new range that starts
    // at first. The points already there keep their coordinates.
    auto append = [](C3dPointArray* to, const C3dPointArray* from, const double* m) {
        const int first = to->GetCount();
        for (int i = 0; i < from->GetCount(); ++i) {
            const C3dPoint* p = from->GetPoint(i);
            to->Add(p->x, p->y, p->z);
        }
        to->TransformVertices(m, first, from->GetCount());
    };
    if (!Vertices)
        Vertices = new C3dPointArray;
    if (other->Vertices)
        append(Vertices, other->Vertices, M);
    if (other->AttachmentPoints && other->AttachmentPoints != other->Vertices) {
        if (!AttachmentPoints)
            AttachmentPoints = new C3dPointArray;
        append(AttachmentPoints, other->AttachmentPoints, M);
    }
    int normalBase = nn;
    if (other->m_Normals) {
        if (!m_Normals) {
            m_Normals = new C3dPointArray;
            normalBase = 0;
        }
        append(m_Normals, other->m_Normals, R);
    }
    if (other->m_Triangles && other->m_Triangles->m_Count > 0) {
        if (!m_Triangles)
            m_Triangles = new C3dTriangleArray;
        m_Triangles->SetArraySize(nt + other->m_Triangles->m_Count);
        for (int k = 0; k < other->m_Triangles->m_Count; ++k) {
            const C3dTriangle& s = other->m_Triangles->m_TriangleData[k];
            C3dTriangle& t = m_Triangles->m_TriangleData[nt + k];
            for (int c = 0; c < 3; ++c) {
                t.m_VertexIndices[c] = s.m_VertexIndices[c] + static_cast<uint32_t>(nv);
                t.m_NormalIndices[c] = s.m_NormalIndices[c] + static_cast<uint32_t>(normalBase);
                // Texture coordinates are not carried over from the other mesh, so the corners
                // start at index 0 of unit 0.
                t.SetTexCoordIndex(0, static_cast<unsigned>(c), 0);
            }
        }
    }
    // The other mesh's groups are rebuilt as new objects owned by this mesh, and other keeps its
    // own. Triangle indices move by nt, outline indices by nv and attachment indices by na.
    for (POSITION pos = other->m_Groups.GetHeadPosition(); pos;) {
        C3dTriangleGroup* g = other->m_Groups.GetNext(pos);
        C3dTriangleGroup* n = new C3dTriangleGroup;
        n->m_Color.SetColor(&g->m_Color);
        n->m_Material = g->m_Material;
        // A numbered group gets a fresh number from this mesh's counter, so it cannot clash with
        // one already given out from it. A group marked kGroupNoNumber stays without one.
        n->m_iName = g->m_iName == kGroupNoNumber ? kGroupNoNumber
                                                  : kGroupNumberFlag + static_cast<uint32_t>(m_NextGroupId++);
        n->SetSize(0);
        for (unsigned i = 0; i < g->m_NumTriangles && static_cast<int>(i) < g->m_TriangleIndices.GetSize(); ++i)
            n->AddTriangleIndex(g->m_TriangleIndices[static_cast<int>(i)] + static_cast<unsigned>(nt));
        n->m_EdgeIndices.RemoveAll();
        for (UINT e : g->m_EdgeIndices)
            n->m_EdgeIndices.Add(e + static_cast<UINT>(nv));
        for (UINT a : g->m_AttachmentIndices)
            n->m_AttachmentIndices.Add(a + static_cast<UINT>(na));
        m_Groups.Append(n);
    }
    // Face normals are directions as well, hence the rotation R instead of M.
    if (other->FaceNormals && other->FaceNormals->GetCount() > 0) {
        if (!FaceNormals)
            FaceNormals = new C3dPointArray;
        append(FaceNormals, other->FaceNormals, R);
    }
}

// ---- unitize and recentre ---------------------------------------------------------------------------

double C3dObjectMesh::Unitize()
{
    // Centres the vertices on the origin and shrinks them if the largest side exceeds 200. Returns
    // 0 without bounds, 1 when the size was left alone, and otherwise the scale that was applied.
    C3dBoundingBox box;
    if (!GetShapeBounds(&box))
        return 0;
    double centre[16];
    TranslationMatrix4d(-(box.m_dMax[0] + box.m_dMin[0]) / 2, -(box.m_dMax[1] + box.m_dMin[1]) / 2,
                        -(box.m_dMax[2] + box.m_dMin[2]) / 2, centre);
    Vertices->TransformVertices(centre);
    C3dBoundingBox moved;
    GetShapeBounds(&moved);
    // After centring, the box lies evenly around zero, so |max| + |min| is the full length of a
    // side.
    double largest = 0;
    for (int k = 0; k < 3; ++k)
        largest = std::max(largest, std::fabs(moved.m_dMax[k]) + std::fabs(moved.m_dMin[k]));
    if (largest <= 200)
        return 1;
    // A largest side of 500 gives 0.4 and ends at 200. Smaller meshes have returned above and are
    // not enlarged.
    const double scale = 200 / largest;
    double m[16];
    ScaleMatrix4d(scale, scale, scale, m);
    Vertices->TransformVertices(m);
    return scale;
}

// Moves the vertices by minus the box centre and passes the centre to SetOrigin. A box from x = 2
// to 6 shifts by -4, and 4 goes to the origin.
void C3dObjectMesh::Recenter()
{
    C3dBoundingBox box;
    if (!GetShapeBounds(&box))
        return;
    const double c[3] = {(box.m_dMax[0] + box.m_dMin[0]) / 2, (box.m_dMax[1] + box.m_dMin[1]) / 2,
                         (box.m_dMax[2] + box.m_dMin[2]) / 2};
    double m[16];
    TranslationMatrix4d(-c[0], -c[1], -c[2], m);
    Vertices->TransformVertices(m);
    SetOrigin(c[0], c[1], c[2], 1, 0);
}

// ---- duplicate vertices and compaction --------------------------------------------------------------

int C3dObjectMesh::RemoveDuplicateVertices(double tolerance, ProgressFn progress)
{
    DeleteAllSelectedTriangles();
    if (!Vertices)
        return 0;
    const int nv = Vertices->GetCount();
    const int nt = m_Triangles ? m_Triangles->m_Count : 0;
    // For each vertex, the addresses of the triangle corners that use it, so a merge can rewrite
    // them without searching the triangles again. The triangle array must not be resized while
    // these are held.
    std::vector<std::vector<uint32_t*>> users(static_cast<size_t>(nv));
    for (int i = 0; i < nt; ++i)
        for (uint32_t& v : m_Triangles->m_TriangleData[i].m_VertexIndices)
            if (v < static_cast<uint32_t>(nv))
                users[v].push_back(&v);
    std::vector<C3dPoint> kept;
    std::vector<int> remap(static_cast<size_t>(nv), -1);
    for (int j = 0; j < nv; ++j) {
        if (progress)
            progress("Removing duplicate vertices from model..", 50, static_cast<unsigned>(j),
                     static_cast<unsigned>(nv), 0);
        // A vertex that no triangle uses is dropped here and counts as removed in the result.
        if (users[j].empty())
            continue;
        const C3dPoint& p = *Vertices->GetPoint(j);
        int found = -1;
        // The first kept vertex within tolerance on all three axes wins. Merges do not chain: with
        // tolerance 0.01, x = 1.000 absorbs 1.008, but 1.016 is kept because it is compared with
        // 1.000. The test is strict, so tolerance 0 merges nothing. The search is linear, so time
        // grows steeply with the number of kept vertices.
        for (size_t k = 0; k < kept.size() && found < 0; ++k)
            if (std::fabs(kept[k].x - p.x) < tolerance && std::fabs(kept[k].y - p.y) < tolerance &&
                std::fabs(kept[k].z - p.z) < tolerance)
                found = static_cast<int>(k);
        if (found < 0) {
            found = static_cast<int>(kept.size());
            kept.push_back(p);
        }
        remap[j] = found;
        for (uint32_t* v : users[j])
            *v = static_cast<uint32_t>(found);
    }
    // The outlines hold vertex indices too; a corner that left with its vertex leaves the outline.
    for (POSITION pos = m_Groups.GetHeadPosition(); pos;) {
        C3dTriangleGroup* g = m_Groups.GetNext(pos);
        // Runs backwards so that RemoveAt does not shift entries still to be visited.
        for (int i = g->m_EdgeIndices.GetSize(); i-- > 0;) {
            const UINT e = g->m_EdgeIndices[i];
            if (e < static_cast<UINT>(nv) && remap[e] >= 0)
                g->m_EdgeIndices[i] = static_cast<UINT>(remap[e]);
            else
                g->m_EdgeIndices.RemoveAt(i);
        }
    }
    const bool shared = AttachmentPoints == Vertices;
    // kept holds copies of the points, so the array can be made anew and then refilled from them.
    Vertices->Create(static_cast<int>(kept.size()));
    for (size_t k = 0; k < kept.size(); ++k)
        *Vertices->GetPoint(static_cast<int>(k)) = kept[k];
    if (shared)
        AttachmentPoints = Vertices;
    // The call with a null text and a final 1 marks the end of the progress run.
    if (progress)
        progress(nullptr, 0, 0, 0, 1);
    // Vertex numbers have changed, so normals, texture coordinates and GPU buffers are flagged for
    // rebuilding. The display method acts on kInitGpuBuffers at the next draw.
    SetInitFlags(kInitNormals | kInitTextureCoords | kInitGpuBuffers);
    // Counts both merged and unused vertices: of 10 vertices, 2 unused and 1 duplicate give 3.
    return nv - static_cast<int>(kept.size());
}

// Reorders the triangles so that each group's lie together, joins groups of equal name, and drops
// triangles that have no group or repeat a vertex index. Returns the number dropped; 0 also comes
// back when there are no triangles or the working array cannot be made.
int C3dObjectMesh::CompactModel(ProgressFn progress)
{
    const int nt = m_Triangles ? m_Triangles->m_Count : 0;
    if (nt == 0)
        return 0;
    C3dTriangleArray fresh;
    if (!fresh.Create(nt))
        return 0;
    C3dTriangleGroupList temp;
    // temp only collects the new groups. They are handed to m_Groups at the end, so temp must not
    // delete them.
    temp.m_AutoDelete = 0;
    std::vector<std::vector<int>> members; // kept places per temporary group, in order
    int kept = 0, dropped = 0;
    for (int i = 0; i < nt; ++i) {
        if (progress)
            progress("Compacting model..", 50, static_cast<unsigned>(i), static_cast<unsigned>(nt), 0);
        C3dTriangle& t = m_Triangles->m_TriangleData[i];
        C3dTriangleGroup* group = FindGroup(&t);
        const uint32_t* v = t.m_VertexIndices;
        // Looks at indices, not positions: a triangle with three different vertices in one place
        // stays. Running RemoveDuplicateVertices first turns such cases into equal indices.
        if (!group || v[0] == v[1] || v[1] == v[2] || v[0] == v[2]) {
            ++dropped;
            continue;
        }
        C3dTriangleGroup* target = nullptr;
        // Counts along with the list. It ends at the place of the matching group or, with no
        // match, at the group count, which is where the new entry of members will go.
        int at = 0;
        for (POSITION pos = temp.GetHeadPosition(); pos; ++at) {
            C3dTriangleGroup* g = temp.GetNext(pos);
            if (g->m_Name == group->m_Name) {
                target = g;
                break;
            }
        }
        // Colour, material and textures come from the first group met with this name; later groups
        // of the same name add just their triangles.
        if (!target) {
            target = new C3dTriangleGroup;
            target->m_Name = group->m_Name;
            target->m_Color.SetColor(&group->m_Color);
            target->m_Material = group->m_Material;
            for (int m = 0; m < group->m_Textures.GetCount(); ++m)
                target->m_Textures.Append(group->m_Textures.GetAt(m));
            target->SetSize(0);
            temp.Append(target);
            members.emplace_back();
        }
        fresh.m_TriangleData[kept].Copy(&t);
        members[static_cast<size_t>(at)].push_back(kept);
        ++kept;
    }
    // The old array is cut and the old groups deleted only now, because the loop above still read
    // from both.
    m_Triangles->SetArraySize(kept);
    m_Groups.DeleteAll();
    int place = 0, g = 0;
    for (POSITION pos = temp.GetHeadPosition(); pos; ++g) {
        C3dTriangleGroup* group = temp.GetNext(pos);
        // Writes the triangles back group by group. If triangles 0, 1, 2 belong to A, B, A, the
        // new order is 0, 2, 1, with A holding places 0 and 1 and B place 2.
        for (int from : members[static_cast<size_t>(g)]) {
            m_Triangles->m_TriangleData[place].FreeTexCoordIndexes();
            m_Triangles->m_TriangleData[place].Copy(&fresh.m_TriangleData[from]);
            group->AddTriangleIndex(static_cast<unsigned>(place));
            ++place;
        }
        m_Groups.Append(group);
    }
    // m_Groups refers to these groups now, so temp merely lets go of them.
    temp.RemoveAll();
    if (progress)
        progress(nullptr, 0, 0, 0, 1);
    SetInitFlags(kInitNormals | kInitTextureCoords | kInitGpuBuffers);
    return dropped;
}

// ---- STL writer -------------------------------------------------------------------------------------

int C3dObjectMesh::SetMesh2STL(CString folder)
{
    // The object's name becomes a file name: separators and drive marks must not take it elsewhere.
    CString name = Name;
    // A name such as "a/b" becomes "a_b". The cast to unsigned keeps bytes above 127, which are
    // negative where char is signed, from counting as control characters.
    for (int i = 0; i < name.GetLength(); ++i) {
        const char c = name[i];
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32)
            name.SetAt(i, '_');
    }
    name.Trim();
    const CString fileName = name + ".stl";
    // Checked after replacing and trimming, since either step can change what is left of the name.
    // A refused name returns 0 before anything is written.
    if (name.IsEmpty() || name == "." || name == ".." || !fw::IsPlainFileName(fileName)) {
        CString text;
        text.Format("The object name '%s' cannot be used as a file name.", Name.GetString());
        ShowLibraryMessage(text);
        return 0;
    }
    const CString path = fw::JoinPath(fw::ToNativePath(folder), fileName);
    // Written whole through the framework's save: the old file stays until the new one is complete.
    std::string out;
    // The solid line carries the object's name unchanged; the replaced characters concern only the
    // file name.
    out += fw::FormatC("solid %s\n", Name.GetString());
    const int nt = m_Triangles ? m_Triangles->m_Count : 0;
    for (int i = 0; i < nt; ++i) {
        const C3dTriangle& t = m_Triangles->m_TriangleData[i];
        const C3dPoint* p[3] = {nullptr, nullptr, nullptr};
        for (int k = 0; k < 3; ++k)
            p[k] = Vertices ? Vertices->GetPoint(static_cast<int>(t.m_VertexIndices[k])) : nullptr;
        // A triangle with a missing corner is left out of the file, and the writing goes on.
        if (!p[0] || !p[1] || !p[2])
            continue;
        const double a[3] = {p[0]->x, p[0]->y, p[0]->z}, b[3] = {p[1]->x, p[1]->y, p[1]->z},
                     c[3] = {p[2]->x, p[2]->y, p[2]->z};
        double n[3] = {0, 0, 0};
        // The normal is computed from the corners and not taken from m_Normals, so it fits the
        // vertex order written below it even when the stored normals are smoothed or absent.
        PlaneNormal3Points(a, b, c, n, 1);
        out += fw::FormatC("\tfacet normal %f %f %f\n", n[0], n[1], n[2]);
        out += fw::FormatC("\t\touter loop\n");
        // %f writes six decimals, so differences below about 0.000001 are lost in the file.
        for (const C3dPoint* q : p)
            out += fw::FormatC("\t\t\tvertex %f %f %f\n", q->x, q->y, q->z);
        out += fw::FormatC("\t\tendloop\n");
        out += fw::FormatC("\tendfacet\n");
    }
    out += fw::FormatC("\t\tendsolid\n");
    if (!fw::WriteFileAtomically(path, out)) {
        CString text;
        text.Format("Could not write the file '%s'.", path.GetString());
        ShowLibraryMessage(text);
        return 0;
    }
    return 1;
}

// ---- polygon file -----------------------------------------------------------------------------------

namespace {
// Lets unique_ptr release the reader's blocks with free, as delete would not match them.
struct FreeBlock {
    void operator()(void* p) const { std::free(p); }
};

// Points from x, y, z triples; null when the array cannot be had.
std::unique_ptr<C3dPointArray> PointsOf(const double* xyz, unsigned count, double w)
{
    // A count of 0 gives an empty array, not null, so a null result means that Create failed.
    auto points = std::make_unique<C3dPointArray>();
    if (count > 0 && !points->Create(static_cast<int>(count)))
        return nullptr;
    // w is the fourth value of each point: ReadVericut passes 1 for positions and 0 for normals.
    for (unsigned i = 0; i < count; ++i)
        points->GetPoint(static_cast<int>(i))->SetOrigin(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2], w);
    return points;
}
} // namespace

// Replaces the mesh's vertices, normals, attachment points and triangles with those of a polygon
// file. A failure shows a message and returns before the replacing starts.
void C3dObjectMesh::ReadVericut(char* path, int a, int b)
{
    unsigned nv = 0, nn = 0, nt = 0;
    double* v = nullptr;
    double* n = nullptr;
    unsigned* t = nullptr;
    const int read = VericutPolygon(path, &nv, &v, &nn, &n, &nt, &t, a, b);
    // The blocks get their owners before the result is checked, so they are freed on each way out.
    // The pointers start null, and free accepts null.
    const std::unique_ptr<double, FreeBlock> holdV(v), holdN(n);
    const std::unique_ptr<unsigned, FreeBlock> holdT(t);
    if (!read) {
        ShowLibraryError("Could not open polygon file.");
        return;
    }
    // Everything is made before anything is replaced, so a failure leaves the mesh as it was.
    std::unique_ptr<C3dPointArray> vertices = PointsOf(v, nv, 1), normals = PointsOf(n, nn, 0),
                                   attachments = PointsOf(v, nv, 1);
    auto triangles = std::make_unique<C3dTriangleArray>();
    if (!vertices || !normals || !attachments || (nt > 0 && !triangles->Create(static_cast<int>(nt)))) {
        ShowLibraryError("Could not open polygon file.");
        return;
    }
    for (unsigned i = 0; i < nt; ++i) {
        // Each triangle takes six numbers, three vertex indices and then three normal indices, so
        // triangle 2 starts at t[12].
        const unsigned* s = t + 6 * i;
        C3dTriangle& tri = triangles->m_TriangleData[i];
        tri.SetVerticeIndices(s[0], s[1], s[2]);
        tri.SetNormalIndices(s[3], s[4], s[5]);
    }
    // The selection holds pointers to triangles, which DisplaySelectedFaces follows, so it has to
    // go before the triangle array is deleted below.
    DeleteAllSelectedTriangles();
    // The two members may name the same array. Clearing one first prevents deleting it twice;
    // afterwards each has an array of its own.
    if (AttachmentPoints == Vertices)
        AttachmentPoints = nullptr;
    delete Vertices;
    Vertices = vertices.release();
    delete AttachmentPoints;
    AttachmentPoints = attachments.release();
    delete m_Normals;
    m_Normals = normals.release();
    delete m_Triangles;
    m_Triangles = triangles.release();
    // Faces and outlines of the old geometry must not name what is gone.
    ValidateIndices();
    // The file's normals stand and no texture coordinates are made; nothing the first build runs
    // may remake the normals, and the GPU mesh follows the file.
    ResetInitFlags(kInitVertices | kInitGroups | kInitNormals | kInitTextureCoords);
    SetInitFlags(kInitGpuBuffers);
    // Applies from 500001 vertices upwards; smaller files leave RenderMode as it was.
    if (nv > 500000)
        RenderMode = RenderImmediateModeMode;
}
