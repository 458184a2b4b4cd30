// Mesh normals (flat and smoothed), texture coordinates by projection, and winding reversal.
#include <array>
#include <cmath>
#include <vector>

#include "vexel/3dBoundingBox.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/Math3d.h"

namespace {
// Serves as the tolerance per component when normals are compared, as the limit below which a
// normal counts as zero, and as slack in the smoothing angle test.
constexpr double kTol = 1e-13;

bool SameNormal(const double* a, const double* b)
{
    return std::fabs(a[0] - b[0]) <= kTol && std::fabs(a[1] - b[1]) <= kTol && std::fabs(a[2] - b[2]) <= kTol;
}

// (B - A) x (C - A) normalised; a zero cross product stays zero. False when a corner is missing.
bool FacetNormal(C3dObjectMesh* mesh, const C3dTriangle& t, double n[3])
{
    // n is written only after the three corners are found, so on failure the caller keeps whatever
    // it put there. Callers start n at zero for this reason.
    const C3dPoint* p[3];
    for (int k = 0; k < 3; ++k)
        if (!(p[k] = mesh->Vertices->GetPoint(static_cast<int>(t.m_VertexIndices[k]))))
            return false;
    const double e1[3] = {p[1]->x - p[0]->x, p[1]->y - p[0]->y, p[1]->z - p[0]->z};
    const double e2[3] = {p[2]->x - p[0]->x, p[2]->y - p[0]->y, p[2]->z - p[0]->z};
    // The direction follows the corner order: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1), and
    // swapping the last two gives (0,0,-1).
    CrossVec3d(e1, e2, n);
    const double len = LengthVec3d(n);
    if (len > 0)
        for (int k = 0; k < 3; ++k)
            n[k] /= len;
    return true;
}

// Normals added in one run, with the "last added" rule.
struct NormalRun {
    std::vector<double> normals; // x, y, z triples
    // The zero start together with lastIndex -1 means that a zero normal added first is not stored
    // and returns -1. CreateFlatNormals depends on this answer.
    double last[3] = {0, 0, 0};
    int lastIndex = -1;
    // Compares with the last stored normal only, so the run A, A, B, A stores three normals and
    // returns 0, 0, 1, 2.
    int Add(const double* n)
    {
        if (!SameNormal(n, last)) {
            normals.insert(normals.end(), n, n + 3);
            last[0] = n[0];
            last[1] = n[1];
            last[2] = n[2];
            lastIndex = static_cast<int>(normals.size() / 3) - 1;
        }
        return lastIndex;
    }
    // Replaces the mesh's normals with a new array. An empty run leaves m_Normals null, so readers
    // must test the pointer.
    void Install(C3dObjectMesh* mesh) const
    {
        delete mesh->m_Normals;
        mesh->m_Normals = nullptr;
        const int n = static_cast<int>(normals.size() / 3);
        if (n == 0)
            return;
        mesh->m_Normals = new C3dPointArray;
        mesh->m_Normals->Create(n);
        for (int i = 0; i < n; ++i)
            mesh->m_Normals->GetPoint(i)->SetOrigin(normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2], 0);
    }
};

bool HasGeometry(C3dObjectMesh* mesh)
{
    return mesh->m_Triangles && mesh->Vertices && mesh->Vertices->GetCount() > 0;
}

// Extent of one axis of the box; a flat axis counts as 1 so that coordinates stay finite.
double Extent(const C3dBoundingBox& box, int axis)
{
    const double e = box.m_dMax[axis] - box.m_dMin[axis];
    return e > 0 ? e : 1.0;
}
} // namespace

// Gives the three corners of a triangle the same normal. Consecutive triangles with equal
// direction share one entry: a cube whose triangles come in pairs per face needs 6 normals for 12
// triangles.
void C3dObjectMesh::CreateFlatNormals()
{
    if (!HasGeometry(this))
        return;
    NormalRun run;
    for (int i = 0; i < m_Triangles->m_Count; ++i) {
        C3dTriangle& t = m_Triangles->m_TriangleData[i];
        double n[3] = {0, 0, 0};
        FacetNormal(this, t, n);
        int index = run.Add(n);
        if (index < 0) {
            // A degenerate first triangle still needs a normal to point at.
            const double up[3] = {0, 0, 1};
            run.normals.insert(run.normals.end(), up, up + 3);
            // run.last stays zero here, so further degenerate triangles that follow directly match
            // it and share index 0.
            run.lastIndex = index = 0;
        }
        t.SetNormalIndices(static_cast<unsigned>(index), static_cast<unsigned>(index), static_cast<unsigned>(index));
    }
    run.Install(this);
}

// Collects the facet normals around each vertex, then either gives the whole vertex one averaged
// normal or gives each triangle corner an average of the normals within the smoothing angle of its
// own.
void C3dObjectMesh::CreateSmoothNormals()
{
    if (!HasGeometry(this))
        return;
    // Angles are compared through their cosines, where a larger dot product means a smaller angle.
    // At 60 degrees c is about 0.5, so facets 45 degrees apart (0.707) blend and facets 90 degrees
    // apart (0) stay sharp.
    const double c = std::cos(m_SmoothAngle * 3.14159265 / 180.0);
    const int nv = Vertices->GetCount();
    const int nt = m_Triangles->m_Count;
    struct Entry {
        int triangle;
        double n[3];
    };
    std::vector<std::vector<Entry>> lists(static_cast<size_t>(nv));
    for (int i = 0; i < nt; ++i) {
        const C3dTriangle& t = m_Triangles->m_TriangleData[i];
        Entry e{i, {0, 0, 0}};
        // The three corners are known to exist before their indices are used to reach into lists.
        if (!FacetNormal(this, t, e.n))
            continue;
        // A degenerate facet gets an upright unit normal in place of zero, so the dot products and
        // averages below work on unit vectors.
        if (std::fabs(e.n[0]) < kTol && std::fabs(e.n[1]) < kTol && std::fabs(e.n[2]) < kTol)
            e.n[2] = 1;
        for (int k = 0; k < 3; ++k)
            lists[t.m_VertexIndices[k]].push_back(e);
    }
    NormalRun run;
    // An entry records only its triangle, so the corner that uses vertex j has to be looked up
    // before its normal index can be written.
    auto assign = [&](const Entry& e, int j, int index) {
        C3dTriangle& t = m_Triangles->m_TriangleData[e.triangle];
        for (int k = 0; k < 3; ++k)
            if (t.m_VertexIndices[k] == static_cast<uint32_t>(j)) {
                t.m_NormalIndices[k] = static_cast<uint32_t>(index);
                break;
            }
    };
    for (int j = 0; j < nv; ++j) {
        // Newest first, as the lists are built.
        std::vector<Entry> L(lists[j].rbegin(), lists[j].rend());
        const size_t k = L.size();
        // A vertex that no triangle uses has nothing to smooth.
        if (k == 0)
            continue;
        bool uniform = true;
        double sum[3] = {0, 0, 0};
        for (size_t i = 0; i < k; ++i) {
            // Only neighbours in the list are compared, not every pair. The test of the average
            // against the first normal below is a second condition for sharing one normal.
            if (i + 1 < k && DotVec3d(L[i].n, L[i + 1].n) < c)
                uniform = false;
            for (int a = 0; a < 3; ++a)
                sum[a] += L[i].n[a];
        }
        if (uniform) {
            double avg[3] = {sum[0] / k, sum[1] / k, sum[2] / k};
            NormalizeVec3d(avg);
            // When the average strays too far from the first normal, control falls through to the
            // treatment per triangle.
            if (DotVec3d(L[0].n, avg) >= c) {
                const int index = run.Add(avg);
                for (const Entry& e : L)
                    assign(e, j, index);
                continue;
            }
        }
        for (size_t i = 0; i < k; ++i) {
            // Holds the distinct normals that blend with triangle i. Two coplanar triangles of one
            // face count once, so the way a face is cut into triangles does not pull the average
            // towards it.
            std::vector<const double*> taken;
            for (size_t s = 0; s < k; ++s) {
                // The walk starts at i and wraps around, so the triangle's own normal is taken
                // first.
                const double* n = L[(i + s) % k].n;
                // The slack keeps normals that lie exactly at the limit. It also keeps the
                // triangle's own normal at a smoothing angle of 0, where rounding could push its
                // dot product just below 1, so taken does not end up empty.
                if (DotVec3d(L[i].n, n) + kTol < c)
                    continue;
                bool seen = false;
                for (const double* q : taken)
                    seen = seen || SameNormal(q, n);
                if (!seen)
                    taken.push_back(n);
            }
            double own[3] = {0, 0, 0};
            for (const double* q : taken)
                for (int a = 0; a < 3; ++a)
                    own[a] += q[a] / static_cast<double>(taken.size());
            NormalizeVec3d(own);
            assign(L[i], j, run.Add(own));
        }
    }
    run.Install(this);
}

// Winding and stored normals are reversed together, so that the normals keep agreeing with the
// corner order. The normals are negated in their array, once each, because several triangles may
// share one.
void C3dObjectMesh::ReversePolygonWinding()
{
    if (m_Triangles)
        for (int i = 0; i < m_Triangles->m_Count; ++i)
            m_Triangles->m_TriangleData[i].ReversePolygonWinding();
    if (m_Normals)
        for (int i = 0; i < m_Normals->GetCount(); ++i) {
            C3dPoint* n = m_Normals->GetPoint(i);
            n->x = -n->x;
            n->y = -n->y;
            n->z = -n->z;
        }
}

// ---- texture coordinates ----------------------------------------------------------------------------

namespace {
// Turns the direction of the facet normal around the z axis into u from 0 to 1. Normal (0,1,0)
// gives 0.25 and (0,-1,0) gives 0.75.
double OwnU(C3dObjectMesh* mesh, const TriangleNode* e)
{
    double n[3] = {e->normal[0], e->normal[1], e->normal[2]};
    // A vertical normal has no direction around z, so the summed corner positions, seen from the
    // mesh origin, stand in for it.
    if (std::fabs(n[2]) == 1.0) {
        n[0] = n[1] = n[2] = 0;
        for (int k = 0; k < 3; ++k)
            if (const C3dPoint* p = mesh->Vertices->GetPoint(static_cast<int>(e->triangle->m_VertexIndices[k]))) {
                n[0] += p->x;
                n[1] += p->y;
                n[2] += p->z;
            }
        NormalizeVec3d(n);
    }
    const double a = n[1] > 0 ? std::atan2(n[1], n[0]) : 6.2831853 - std::atan2(std::fabs(n[1]), n[0]);
    return a * 57.2957795130823 / 360.0;
}

// The y of the entry's normal, or of its substitute when the normal is vertical.
double SeamSide(C3dObjectMesh* mesh, const TriangleNode* e)
{
    if (std::fabs(e->normal[2]) != 1.0)
        return e->normal[1];
    double y = 0;
    for (int k = 0; k < 3; ++k)
        if (const C3dPoint* p = mesh->Vertices->GetPoint(static_cast<int>(e->triangle->m_VertexIndices[k])))
            y += p->y;
    // The caller looks only at the sign, so the sum needs no normalising.
    return y;
}
} // namespace

// Makes the texture coordinates of one vertex for one projection kind and points the corners in
// list at them. New entries go to coords at *count, which moves on, so the caller must provide
// enough room. A missing vertex or an empty list adds nothing.
void C3dObjectMesh::CalTexCoords(C3dBoundingBox* box, unsigned kind, int unit, int vertex, TriangleNode* list,
                                 double (*coords)[4], int* count)
{
    const C3dPoint* p = Vertices->GetPoint(vertex);
    if (!p || !list)
        return;
    const double ex = Extent(*box, 0), ey = Extent(*box, 1), ez = Extent(*box, 2);
    const double C[3] = {(box->m_dMax[0] + box->m_dMin[0]) / 2, (box->m_dMax[1] + box->m_dMin[1]) / 2,
                         (box->m_dMax[2] + box->m_dMin[2]) / 2};
    // d runs from the vertex to the box centre, opposite to the outward direction. Hence d[2] ==
    // -1 below means a vertex straight above the centre. A vertex at the centre itself keeps d
    // zero.
    double d[3] = {C[0] - p->x, C[1] - p->y, C[2] - p->z};
    const double dl = LengthVec3d(d);
    if (dl > 0)
        for (double& v : d)
            v /= dl;
    // r is the horizontal part of d. It is zero for a vertex on the vertical axis through the
    // centre, which has no angle of its own.
    const double r = std::sqrt(d[0] * d[0] + d[1] * d[1]);
    // Adding or subtracting from half a turn reverses d again, so the angle is that of the vertex
    // seen from the centre. A vertex on the +y side has d = (0,-1,0) and gets 90 degrees, so u =
    // 0.25.
    double az = d[1] > 0 ? 3.14159265358979 + std::atan2(d[1], d[0])
                         : 3.14159265358979 - std::atan2(std::fabs(d[1]), d[0]);
    // On the +x side the subtraction leaves a tiny remainder around zero. Clamping it makes u
    // exactly 0, which the seam test below needs.
    if (az < 1e-13)
        az = 0;
    const double u = az * 57.2957795130823 / 360.0;
    auto add = [&](double cu, double cv) {
        coords[*count][0] = cu;
        coords[*count][1] = cv;
        coords[*count][2] = 0;
        coords[*count][3] = 0;
        return (*count)++;
    };
    auto setCorner = [&](TriangleNode* e, int index) {
        for (unsigned k = 0; k < 3; ++k)
            if (e->triangle->m_VertexIndices[k] == static_cast<uint32_t>(vertex))
                e->triangle->SetTexCoordIndex(static_cast<unsigned>(unit), k, static_cast<unsigned>(index));
    };
    auto shared = [&](double cu, double cv) {
        const int index = add(cu, cv);
        for (TriangleNode* e = list; e; e = e->next)
            setCorner(e, index);
    };
    // At the seam the texture ends and begins again, so two coordinates are made, u = 1 and u = 0.
    // Triangles on the +y side take 0 and the others 1; with a single value, one side would
    // squeeze the whole texture backwards into one triangle.
    auto seam = [&](double cv) {
        const int one = add(1, cv);
        const int zero = add(0, cv);
        for (TriangleNode* e = list; e; e = e->next)
            setCorner(e, SeamSide(this, e) >= 0 ? zero : one);
    };
    // Used on the vertical axis, where the vertex has no u: each triangle gets an entry of its own
    // with u taken from its own direction.
    auto perEntry = [&](double cv) {
        for (TriangleNode* e = list; e; e = e->next)
            setCorner(e, add(OwnU(this, e), cv));
    };
    const bool atSeam = u == 0 || u == 1;
    switch (kind) {
    case 0:
        if (r != 0)
            atSeam ? seam(0) : shared(u, 0);
        else if (d[2] == -1)
            shared(0.5, 1);
        else
            perEntry(0);
        break;
    // v is the height within the box: with z from 0 to 10, a vertex at 2.5 gets 0.25. On the axis,
    // a vertex above the centre gets 1 and others get 0.
    case 1: {
        const double v = (p->z - box->m_dMin[2]) / ez;
        if (r != 0)
            atSeam ? seam(v) : shared(u, v);
        else
            perEntry(d[2] == -1 ? 1 : 0);
        break;
    }
    case 2: {
        const double au = (p->y - box->m_dMin[1]) / ey, av = (p->z - box->m_dMin[2]) / ez,
                     aw = (p->x - box->m_dMin[0]) / ex;
        // Row s of uv belongs to the side facing dirs[s]. Opposite sides run one coordinate in
        // reverse, so the image is not mirrored between them.
        const double dirs[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        const double uv[6][2] = {{au, av}, {1 - au, av}, {1 - aw, av}, {aw, av}, {aw, au}, {aw, 1 - au}};
        // Remembers the coordinate made for each side, so triangles facing the same side share one
        // entry at this vertex.
        int made[6] = {-1, -1, -1, -1, -1, -1};
        // Slightly below the cosine of 45 degrees (0.7071068), so a normal midway between two axes
        // passes for both sides, and the later one in dirs is used.
        const double limit = static_cast<double>(0.707099974155426f);
        for (TriangleNode* e = list; e; e = e->next) {
            int index = -1;
            for (int s = 0; s < 6; ++s)
                if (DotVec3d(e->normal, dirs[s]) > limit) {
                    if (made[s] < 0)
                        made[s] = add(uv[s][0], uv[s][1]);
                    index = made[s];
                }
            if (index >= 0)
                setCorner(e, index);
        }
        break;
    }
    case 4:
        shared((p->x - box->m_dMin[0]) / ex, (p->y - box->m_dMin[1]) / ey);
        break;
    case 5: {
        // The angle is measured from +z to d, so v is 0 straight below the centre, about 0.5 level
        // with it and 1 straight above. A vertex at the centre has no direction and takes the
        // middle value.
        const double polar = (d[2] == 0 || dl == 0) ? 1.5707963705062866 : std::acos(d[2]);
        const double v = polar / 3.14159265358979;
        if (r != 0)
            atSeam ? seam(v) : shared(u, v);
        else
            perEntry(d[2] == -1 ? 1 : 0);
        break;
    }
    default:
        break;
    }
}

// Runs each mesh map over all triangles within the mesh's bounds, then each group map over that
// group's triangles within the group's bounds.
void C3dObjectMesh::CreateTextureCoordinates()
{
    if (!HasGeometry(this))
        return;
    const int nt = m_Triangles->m_Count;
    const int nv = Vertices->GetCount();
    for (int i = 0; i < nt; ++i)
        m_Triangles->m_TriangleData[i].FreeTexCoordIndexes();
    // Every coordinate belongs to a corner, plus one extra per vertex on a seam.
    std::vector<std::array<double, 4>> buffer(static_cast<size_t>(nt) * 3 + static_cast<size_t>(nv) + 1);
    std::vector<TriangleNode*> heads(static_cast<size_t>(nv), nullptr);
    std::vector<TriangleNode> nodes;
    // heads and the next links hold addresses inside nodes, so the vector must not reallocate
    // while they are in use. One pass may therefore add no more than three nodes per mesh
    // triangle.
    nodes.reserve(static_cast<size_t>(nt) * 3);

    auto project = [&](CTextureMap* map, int unit, C3dBoundingBox& box, C3dTriangleGroup* group) {
        std::fill(heads.begin(), heads.end(), nullptr);
        nodes.clear();
        auto addTriangle = [&](C3dTriangle* t) {
            double n[3] = {0, 0, 0};
            if (!FacetNormal(this, *t, n))
                return;
            for (int k = 0; k < 3; ++k) {
                // Puts the node in front of the vertex's list: next takes the old head, and the
                // head then moves to the new node.
                nodes.push_back(TriangleNode{t, {n[0], n[1], n[2], 0}, heads[t->m_VertexIndices[k]]});
                heads[t->m_VertexIndices[k]] = &nodes.back();
            }
        };
        if (group) {
            for (unsigned i = 0; i < group->m_NumTriangles; ++i)
                if (C3dTriangle* t = group->TriangleAt(this, i))
                    addTriangle(t);
        } else
            for (int i = 0; i < nt; ++i)
                addTriangle(&m_Triangles->m_TriangleData[i]);
        int count = 0;
        for (int j = 0; j < nv; ++j)
            if (heads[j])
                CalTexCoords(&box, static_cast<unsigned>(map->m_nProjectionMap), unit, j, heads[j], reinterpret_cast<double(*)[4]>(buffer.data()->data()),
                             &count);
        // The old coordinates go even when none were made, so a map with an unhandled projection
        // kind ends up with a null array.
        delete map->m_pTextureCoords;
        map->m_pTextureCoords = nullptr;
        if (count > 0) {
            map->m_pTextureCoords = new C3dPointArray;
            map->m_pTextureCoords->Create(count);
            for (int i = 0; i < count; ++i)
                map->m_pTextureCoords->GetPoint(i)->SetOrigin(buffer[i][0], buffer[i][1], 0, 0);
        }
    };
    C3dBoundingBox box;
    if (TextureMaps.GetCount() > 0 && !GetShapeBounds(&box))
        return;
    for (int m = 0; m < TextureMaps.GetCount(); ++m)
        project(TextureMaps.GetAt(m), m, box, nullptr);
    for (POSITION pos = m_Groups.GetHeadPosition(); pos;) {
        C3dTriangleGroup* group = m_Groups.GetNext(pos);
        if (group->m_Textures.GetCount() == 0)
            continue;
        // With the group's own box the image spans just the group: for kind 4, a group from x = 4
        // to 6 has u = 0.5 at x = 5, however large the mesh is.
        C3dBoundingBox groupBox;
        group->GetGroupBounds(this, &groupBox);
        // Units count from 0 for group maps as they do for mesh maps. Group maps run later, so at
        // the same unit their indices replace the mesh's on the group's triangles.
        for (int m = 0; m < group->m_Textures.GetCount(); ++m)
            project(group->m_Textures.GetAt(m), m, groupBox, group);
    }
}
