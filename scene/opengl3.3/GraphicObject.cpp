/*
 * Turns one surface of a mesh under construction into a face group and later draws it. The
 * building constructor drops triangles with coinciding corners, welds the others by sorted
 * position, sums face normals, links the outline edges into closed loops and appends the results
 * to the mesh's shared lists. The index lists of a group already carry its offset into those
 * shared lists. Building makes no OpenGL call; the first triangle or edge draw uploads the index
 * lists, and assignment or destruction deletes the buffers. Attachment points are drawn as placed
 * copies of the frame's ball mesh.
 */
#include <GL/glew.h>

#include "GraphicObject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "lighting_technique.h"
#include "picking_technique.h"
#include "technique.h"
#include "vexel/RotationMath.h"

namespace {

// The outline walk of one group: closed loops of vertex numbers (local to the group), or none when the
// outline edges do not close into loops.
std::vector<std::vector<int>> FindOutlineLoops(const std::vector<int>& cornerVertex,
                                               const std::vector<GraphicVertex>& vertices)
{
    // Every triangle edge as the pair of its vertex numbers, grouped by the lower one (a counting
    // sort) and then by the higher one. An edge that an even number of triangles share lies inside
    // the group; one of an odd number lies on its outline.
    struct Edge {
        // lo and hi hold the ends in ascending order, so that a-b and b-a compare as the same
        // edge; first and second keep the direction in which the triangle gave it.
        int lo, hi, first, second;
    };
    const int vertexCount = static_cast<int>(vertices.size());
    std::vector<Edge> edges;
    edges.reserve(cornerVertex.size());
    auto add = [&](int a, int b) { edges.push_back({std::min(a, b), std::max(a, b), a, b}); };
    for (size_t t = 0; t + 2 < cornerVertex.size(); t += 3) {
        const int a = cornerVertex[t], b = cornerVertex[t + 1], c = cornerVertex[t + 2];
        // Triangles 0,1,2 and 0,2,3 give 0-1, 1-2, 0-2 and 0-2, 2-3, 0-3. Edge 0-2 occurs twice
        // and drops out, which leaves a four-edge outline.
        add(a, b);
        add(b, c);
        add(a, c);
    }
    // Counts go in one slot late, at lo + 1, so that after the running sum start[v] is the first
    // place of vertex v in byLower and start[v + 1] is one past its last.
    std::vector<int> start(static_cast<size_t>(vertexCount) + 1, 0);
    for (const Edge& e : edges)
        ++start[static_cast<size_t>(e.lo) + 1];
    for (int v = 0; v < vertexCount; ++v)
        start[v + 1] += start[v];
    std::vector<int> byLower(edges.size());
    {
        // A working copy that moves on as edges are placed; start itself has to stay whole because
        // the ranges below are read from it.
        std::vector<int> next(start.begin(), start.end() - 1);
        for (size_t e = 0; e < edges.size(); ++e)
            byLower[next[edges[e].lo]++] = static_cast<int>(e);
    }
    struct EdgeRecord {
        std::uint32_t sum[3]; // order keys of the end points' sum
        int lo, hi;           // vertex numbers in sorted position order, so they order as positions do
        int first, second;
    };
    std::vector<EdgeRecord> records;
    for (int v = 0; v < vertexCount; ++v) {
        const auto from = byLower.begin() + start[v], to = byLower.begin() + start[v + 1];
        // All edges in this range share lo, so comparing hi alone brings equal edges side by side.
        std::sort(from, to, [&edges](int x, int y) { return edges[x].hi < edges[y].hi; });
        for (auto run = from; run != to;) {
            auto end = run + 1;
            while (end != to && edges[*end].hi == edges[*run].hi)
                ++end;
            // A run of one or three leaves a single record, a run of two or four leaves none.
            if ((end - run) % 2 == 1) {
                const Edge& e = edges[*run];
                const Vector3f sum = vertices[e.lo].m_pos + vertices[e.hi].m_pos;
                records.push_back({{FloatOrderKey(sum.x), FloatOrderKey(sum.y), FloatOrderKey(sum.z)}, e.lo, e.hi,
                                   e.first, e.second});
            }
            run = end;
        }
    }
    // Outline edges in the order of their end points' sum, then of their ends. Each pair of ends
    // occurs once, so the order is complete; which way an edge runs does not change the loops,
    // which are linked from the ends sorted by vertex.
    std::sort(records.begin(), records.end(), [](const EdgeRecord& x, const EdgeRecord& y) {
        for (int k = 0; k < 3; ++k)
            if (x.sum[k] != y.sum[k])
                return x.sum[k] < y.sum[k];
        if (x.lo != y.lo)
            return x.lo < y.lo;
        return x.hi < y.hi;
    });
    struct EndRecord {
        int vertex;
        int edge;
    };
    std::vector<EndRecord> ends;
    ends.reserve(2 * records.size());
    const int edgeCount = static_cast<int>(records.size());
    for (int e = 0; e < edgeCount; ++e) {
        // Ends are added in edge order and the sort below is stable, so the ends that meet at one
        // vertex stay ordered by edge number.
        ends.push_back({records[e].first, e});
        ends.push_back({records[e].second, e});
    }
    if (edgeCount == 0)
        return {};
    // Vertex numbers follow the sorted positions, so sorting by number sorts by position.
    std::stable_sort(ends.begin(), ends.end(), [](const EndRecord& a, const EndRecord& b) { return a.vertex < b.vertex; });
    std::vector<OutlineLink> links(static_cast<size_t>(edgeCount));
    for (size_t k = 0; k + 1 < ends.size(); k += 2) {
        // A vertex where two loops touch has four ends, joined first with second and third with
        // fourth. An odd number of ends makes a pair straddle two vertices, and then the whole
        // group gets no outline.
        if (ends[k].vertex != ends[k + 1].vertex)
            return {};
        const int v = ends[k].vertex, e1 = ends[k].edge, e2 = ends[k + 1].edge;
        links[e1].Add(e2, v);
        links[e2].Add(e1, v);
    }
    std::vector<std::vector<int>> loops;
    for (int s = 0; s < edgeCount; ++s) {
        // An edge cleared by an earlier walk already belongs to a loop and must not start another.
        if (!links[s].pending)
            continue;
        std::vector<int> loop;
        int v = links[s].first.vertex;
        int current = s;
        // Each step clears one pending edge, so the walk ends after at most edgeCount steps.
        for (int guard = 0; guard <= edgeCount; ++guard) {
            loop.push_back(v);
            links[current].pending = 0;
            const int e = links[current].NextEdge(v);
            // A broken link gives up every loop of the group, including those already finished.
            if (e < 0 || e >= edgeCount)
                return {};
            v = links[e].NextVertex(v);
            current = e;
            // The walk is back at its first edge. The first vertex is not repeated at the end of
            // the loop, so users of the list close it by wrapping the index.
            if (current == s)
                break;
        }
        if (current != s)
            return {};
        loops.push_back(std::move(loop));
    }
    return loops;
}

// A corner with its position as three integers that order as the coordinates do.
struct WeldItem {
    std::uint32_t key[3];
    int corner;
    bool SamePosition(const WeldItem& o) const
    {
        // Welding compares the integer keys for equality, without any distance tolerance: corners
        // that differ in the last bit of a coordinate stay separate vertices.
        return key[0] == o.key[0] && key[1] == o.key[1] && key[2] == o.key[2];
    }
};

// The corners in position order (x, then y, then z). Large groups go through a radix sort, whose
// passes are linear; the order of equal positions does not matter to the welding.
std::vector<WeldItem> SortedByPosition(const std::vector<Vector3f>& corners)
{
    const size_t n = corners.size();
    std::vector<WeldItem> items(n);
    for (size_t c = 0; c < n; ++c)
        items[c] = {{FloatOrderKey(corners[c].x), FloatOrderKey(corners[c].y), FloatOrderKey(corners[c].z)}, static_cast<int>(c)};
    // This branch also takes the empty list, so the passes below can rely on items[0].
    if (n < 4096) {
        std::sort(items.begin(), items.end(), [](const WeldItem& a, const WeldItem& b) {
            if (a.key[0] != b.key[0])
                return a.key[0] < b.key[0];
            if (a.key[1] != b.key[1])
                return a.key[1] < b.key[1];
            return a.key[2] < b.key[2];
        });
        return items;
    }
    // Byte by byte from the last coordinate's lowest byte: 256 buckets keep the scatter in the cache.
    std::vector<WeldItem> other(n);
    std::uint32_t count[256];
    for (int pass = 0; pass < 12; ++pass) {
        // Passes 0 to 3 sort by z, 4 to 7 by y and 8 to 11 by x. Pass 5, for example, gives k = 1
        // and shift = 8, the second lowest byte of y.
        const int k = 2 - pass / 4, shift = (pass % 4) * 8;
        std::fill(std::begin(count), std::end(count), 0u);
        for (const WeldItem& item : items)
            ++count[(item.key[k] >> shift) & 0xFF];
        // A byte that all corners share leaves the order as it is.
        if (count[(items[0].key[k] >> shift) & 0xFF] == n)
            continue;
        // The counts become start positions: 2, 3, 1 turn into 0, 2, 5.
        std::uint32_t sum = 0;
        for (std::uint32_t& c : count) {
            const std::uint32_t here = c;
            c = sum;
            sum += here;
        }
        // Reading from front to back keeps items with the same byte in the order of the earlier
        // passes. Without this the sorting by the less significant bytes would be lost.
        for (const WeldItem& item : items)
            other[count[(item.key[k] >> shift) & 0xFF]++] = item;
        // The newest order is in items after each pass, and a skipped pass does not swap, so items
        // holds the result however many passes ran.
        items.swap(other);
    }
    return items;
}

// The loop must not be empty because its size is the divisor; LoopCentre returns early in that
// case.
Vector3f Centroid(const std::vector<Vector3f>& loop)
{
    Vector3f sum;
    for (const Vector3f& p : loop)
        sum += p;
    return sum.Scaled(1.0f / static_cast<float>(loop.size()));
}

} // namespace

// Flattens the loop into the plane across the normal, turns that plane onto xy, fits a circle
// there by least squares and carries the centre back. An empty loop gives a default vector.
Vector3f CGraphicObject::LoopCentre(const std::vector<Vector3f>& loop, const Vector3f& groupNormal)
{
    if (loop.empty())
        return Vector3f();
    Vector3f n = groupNormal;
    n.Normalize();
    const size_t k = loop.size();
    std::vector<cVector> q(k);
    Vector3f h;
    for (size_t i = 0; i < k; ++i) {
        // Splits the point into its height along the normal and its part in the plane. The mean
        // height is added back at the end, so a loop that is not quite flat gets its centre at the
        // average height.
        const Vector3f hi = n.Scaled(n.Dot(loop[i]));
        h += hi;
        const Vector3f d = loop[i] - hi;
        q[i] = cVector(d.x, d.y, d.z);
    }
    h = h.Scaled(1.0f / static_cast<float>(k));
    // rot turns the z axis onto the normal, and its conjugate brings the points into the xy plane.
    // For a normal along plus or minus z the points already lie parallel to xy and the cross
    // product would give no axis, so the identity stays.
    cQuaternion rot(1, 0, 0, 0);
    if (std::fabs(n.z) < 0.9999999999999999) {
        const cVector z(0, 0, 1), nn(n.x, n.y, n.z);
        rot = cQuaternion::FromAxisAngle(std::acos(z.Dot(nn)), z.Cross(nn));
        const cQuaternion back = rot.Conjugate();
        for (cVector& p : q)
            p = back.RotateVector(p);
    }
    double minX = q[0].x, maxX = q[0].x, minY = q[0].y, maxY = q[0].y;
    for (const cVector& p : q) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // Fitting about the middle of the bounding rectangle keeps the squared terms small; far from
    // the origin they would swallow the digits that tell the points apart.
    const double ox = (minX + maxX) / 2, oy = (minY + maxY) / 2;
    Matrix3d a;
    double b[3] = {0, 0, 0};
    for (cVector& p : q) {
        p.x -= ox, p.y -= oy;
        // Each point gives one equation 2x*a + 2y*b + c = x*x + y*y, with (a, b) as the centre,
        // summed here into the normal equations. The square (±1, ±1) gives the diagonal 16, 16, 4
        // and the right side 0, 0, 8, hence the centre (0, 0) and c = 2, the squared radius.
        const double row[3] = {2 * p.x, 2 * p.y, 1};
        const double rhs = p.x * p.x + p.y * p.y;
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                a.m[r * 3 + c] += row[r] * row[c];
            b[r] += row[r] * rhs;
        }
    }
    a.Invert();
    double s[3];
    for (int r = 0; r < 3; ++r)
        s[r] = a.m[r * 3] * b[0] + a.m[r * 3 + 1] * b[1] + a.m[r * 3 + 2] * b[2];
    // Sums the signed angles under which the sides are seen from the fitted centre: about 2 pi in
    // size when the loop goes round it once, near 0 when the centre lies outside. Only the size
    // counts, so the loop may run either way. The negated comparison below also catches a NaN sum.
    double winding = 0;
    for (size_t i = 0; i < k; ++i) {
        const cVector& p0 = q[i];
        const cVector& p1 = q[(i + 1) % k];
        const double x0 = p0.x - s[0], y0 = p0.y - s[1], x1 = p1.x - s[0], y1 = p1.y - s[1];
        winding += std::atan2(y0 * x1 - y1 * x0, x0 * x1 + y0 * y1);
    }
    // A loop on one line has no circle (NaN centre): it takes the centroid, as a loop that does not
    // go round its fitted centre does.
    if (!(std::fabs(winding) >= 0.01) || !std::isfinite(s[0]) || !std::isfinite(s[1]))
        return Centroid(loop);
    // Undoes the steps in reverse: the rectangle's offset, the rotation, then the height along the
    // normal.
    const cVector c = rot.RotateVector(cVector(s[0] + ox, s[1] + oy, 0));
    const Vector3f centre = Vector3f(c.x, c.y, c.z) + h;
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(centre.z))
        return Centroid(loop);
    return centre;
}

// Reads the mesh's build lists, so it has to run before they are emptied. The group counts as
// empty until the last line; if no triangle is left, it returns with nothing appended to the mesh.
CGraphicObject::CGraphicObject(CGraphicMesh& mesh, int id, int surface) : m_id(id), m_empty(-1)
{
    const std::vector<int>& triangles = mesh.m_surfaces[surface];
    const std::vector<Vector3f>& corners = mesh.m_corners;
    // 1. Triangles with three different corners.
    std::vector<Vector3f> keptCorners;
    // Kept in step with keptCorners: kept triangle i owns corners 3i to 3i + 2 and normal i, which
    // is why a corner c finds its face normal at c / 3.
    std::vector<Vector3f> keptNormals;
    for (int t : triangles) {
        const Vector3f& c0 = corners[3 * t];
        const Vector3f& c1 = corners[3 * t + 1];
        const Vector3f& c2 = corners[3 * t + 2];
        if (c0 == c1 || c1 == c2 || c0 == c2)
            continue;
        keptCorners.push_back(c0);
        keptCorners.push_back(c1);
        keptCorners.push_back(c2);
        keptNormals.push_back(mesh.m_faceNormals[t]);
    }
    if (keptNormals.empty())
        return;
    // 2. Welding: vertices numbered in sorted position order.
    std::vector<int> cornerVertex(keptCorners.size());
    // Vertices are welded inside this group only. A position on the border of two groups gets a
    // vertex in each, with its own normal and surface id, so shading does not blend across the
    // border.
    std::vector<GraphicVertex> vertices;
    const std::vector<WeldItem> order = SortedByPosition(keptCorners);
    for (size_t i = 0; i < order.size(); ++i) {
        if (i == 0 || !order[i].SamePosition(order[i - 1]))
            vertices.emplace_back(keptCorners[order[i].corner], Vector3f(), static_cast<float>(id));
        // Sorted corners at positions A, A, B get the vertex numbers 0, 0, 1.
        cornerVertex[order[i].corner] = static_cast<int>(vertices.size()) - 1;
    }
    // 3. Vertex normals.
    for (size_t c = 0; c < keptCorners.size(); ++c) {
        Vector3f& normal = vertices[cornerVertex[c]].m_normal;
        // Every triangle adds its normal with the same weight, whatever its area. If opposite
        // normals cancel to zero, the sum restarts from the current one: (0,0,1) followed by
        // (0,0,-1) leaves (0,0,-1).
        normal += keptNormals[c / 3];
        if (normal.Length() == 0)
            normal = keptNormals[c / 3];
    }
    for (GraphicVertex& v : vertices)
        v.m_normal.Normalize();
    // 4. Outline loops; 5. group normal.
    const std::vector<std::vector<int>> loops = FindOutlineLoops(cornerVertex, vertices);
    Vector3f groupNormal;
    for (const Vector3f& fn : keptNormals)
        groupNormal += fn;
    // Faces that cancel out, as on a closed shell, leave no mean direction, so the first kept face
    // decides.
    if (groupNormal.Length() == 0)
        groupNormal = keptNormals[0];
    groupNormal.Normalize();
    // 6., 7. Edges, attachment points, triangle indices, offset into the mesh's lists.
    CGraphicMesh::SharedData& d = *mesh.m_data;
    // Both offsets have to be read before anything is appended below. With 100 vertices already in
    // the mesh, local vertex 3 becomes index 103.
    const unsigned V = static_cast<unsigned>(d.vertices.size());
    const unsigned P = static_cast<unsigned>(d.attachmentPoints.size());
    std::vector<Vector3f> points;
    for (const std::vector<int>& loop : loops) {
        const size_t k = loop.size();
        std::vector<Vector3f> positions;
        for (size_t j = 0; j < k; ++j) {
            // Line pairs, with the last vertex joined to the first: a loop of four vertices gives
            // eight indices.
            m_edgeIndices.push_back(V + static_cast<unsigned>(loop[j]));
            m_edgeIndices.push_back(V + static_cast<unsigned>(loop[(j + 1) % k]));
            positions.push_back(vertices[loop[j]].m_pos);
        }
        points.insert(points.end(), positions.begin(), positions.end());
        // The centre follows its loop's vertices, so a loop of four adds five points, the fifth
        // being the centre.
        points.push_back(LoopCentre(positions, groupNormal));
    }
    for (size_t i = 0; i < points.size(); ++i)
        m_attachmentPoints.push_back(P + static_cast<unsigned>(i));
    m_triangleIndices.reserve(cornerVertex.size());
    for (int v : cornerVertex)
        m_triangleIndices.push_back(V + static_cast<unsigned>(v));
    // 8. Append to the mesh.
    d.vertices.insert(d.vertices.end(), vertices.begin(), vertices.end());
    d.triangleIndices.insert(d.triangleIndices.end(), m_triangleIndices.begin(), m_triangleIndices.end());
    d.attachmentPoints.insert(d.attachmentPoints.end(), points.begin(), points.end());
    // One normal for each group that is not empty, appended in building order.
    d.groupNormals.push_back(groupNormal);
    d.edgeIndices.insert(d.edgeIndices.end(), m_edgeIndices.begin(), m_edgeIndices.end());
    m_empty = 0;
}

// Takes finished lists, whose indices must already point into the mesh's shared lists; no offset
// is added. Such a group does not count as empty, even with empty lists.
CGraphicObject::CGraphicObject(int id, std::vector<unsigned> triangleIndices, std::vector<unsigned> edgeIndices,
                               std::vector<unsigned> attachmentPoints)
    : m_id(id), m_attachmentPoints(std::move(attachmentPoints)), m_triangleIndices(std::move(triangleIndices)),
      m_edgeIndices(std::move(edgeIndices))
{
}

// Copies the lists but not the buffer names. The copy uploads its own buffers when first drawn;
// with shared names, two destructors would delete the same buffers.
CGraphicObject::CGraphicObject(const CGraphicObject& other)
    : m_id(other.m_id), m_attachmentPoints(other.m_attachmentPoints), m_triangleIndices(other.m_triangleIndices),
      m_edgeIndices(other.m_edgeIndices), m_empty(other.m_empty)
{
}

// Deletes this group's own buffers, which hold the old lists, and leaves the new lists to be
// uploaded at the next draw. The self-assignment test keeps a group from losing its buffers for
// nothing.
CGraphicObject& CGraphicObject::operator=(const CGraphicObject& other)
{
    if (this == &other)
        return *this;
    if (m_buffersMade) {
        const GLuint ids[3] = {m_pointBuffer, m_triangleBuffer, m_edgeBuffer};
        glDeleteBuffers(3, ids);
    }
    m_pointBuffer = m_triangleBuffer = m_edgeBuffer = 0;
    m_triangleCount = m_edgeCount = m_pointCount = 0;
    m_buffersMade = false;
    m_id = other.m_id;
    m_attachmentPoints = other.m_attachmentPoints;
    m_triangleIndices = other.m_triangleIndices;
    m_edgeIndices = other.m_edgeIndices;
    m_empty = other.m_empty;
    return *this;
}

// Touches OpenGL only if buffers were made, so a group that was never drawn can go without a
// current context.
CGraphicObject::~CGraphicObject()
{
    if (m_buffersMade) {
        const GLuint ids[3] = {m_pointBuffer, m_triangleBuffer, m_edgeBuffer};
        glDeleteBuffers(3, ids);
        m_buffersMade = false;
    }
}

// Uploads once; the counts are fixed at that moment and later calls return at once. It leaves the
// point buffer bound, so the draw methods bind the one they need afterwards.
bool CGraphicObject::CreateBuffers()
{
    if (m_buffersMade)
        return true;
    m_triangleCount = static_cast<int>(m_triangleIndices.size());
    m_edgeCount = static_cast<int>(m_edgeIndices.size());
    m_pointCount = static_cast<int>(m_attachmentPoints.size());
    auto upload = [](GLuint& id, const std::vector<unsigned>& data) {
        glGenBuffers(1, &id);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, id);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(unsigned)), data.data(),
                     GL_STATIC_DRAW);
    };
    upload(m_triangleBuffer, m_triangleIndices);
    upload(m_edgeBuffer, m_edgeIndices);
    upload(m_pointBuffer, m_attachmentPoints);
    m_buffersMade = true;
    return GLCheckError();
}

// Binds the index buffer only. The mesh's vertex buffer and attributes have to be bound already,
// since the indices count through the vertices of the whole mesh.
bool CGraphicObject::DrawTriangles()
{
    if (!CreateBuffers())
        return false;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_triangleBuffer);
    glDrawElements(GL_TRIANGLES, m_triangleCount, GL_UNSIGNED_INT, nullptr);
    return GLCheckError();
}

bool CGraphicObject::DrawEdges()
{
    if (!CreateBuffers())
        return false;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_edgeBuffer);
    glDrawElements(GL_LINES, m_edgeCount, GL_UNSIGNED_INT, nullptr);
    return GLCheckError();
}

// A negative point draws all points of the group, otherwise just that one. The technique has to be
// in use already, and its object matrix is left at the last ball drawn.
bool CGraphicObject::DrawAttachmentPoints(const CGraphicMesh& mesh, bool picking, const GraphicFrame& frame,
                                          const float* colour, float size, int point)
{
    const int count = static_cast<int>(m_attachmentPoints.size());
    const int from = point >= 0 ? point : 0;
    // With five points, point 4 gives the range 4 to 5, while point 7 gives 7 to 5 and draws
    // nothing.
    const int to = point >= 0 ? std::min(point + 1, count) : count;
    Technique* technique = picking ? static_cast<Technique*>(frame.picking) : frame.lighting;
    if (!technique || !frame.ball)
        return false;
    // colour is read only outside picking and then needs four floats; a picking call may pass
    // null.
    if (picking)
        frame.picking->SetObjectType(static_cast<unsigned>(m_id + 2));
    else
        frame.lighting->SetColor(colour[0], colour[1], colour[2], colour[3]);
    bool ok = true;
    for (int i = from; i < to && ok; ++i) {
        if (picking)
            frame.picking->SetPrimitiveIndex(static_cast<unsigned>(i));
        // The picked primitive index is the place within this group, whereas the position is
        // looked up by the mesh-wide number.
        const Vector3f p = mesh.GetAttachmentPointWorld(static_cast<int>(m_attachmentPoints[i]));
        Matrix4f t, s;
        t.InitTranslationTransform(p.x, p.y, p.z);
        s.InitScaleTransform(size, size, size);
        // Scaling comes first, then the move, so size does not shift the ball. The point is
        // already in world coordinates, so the mesh's own scale does not change the size of the
        // ball.
        technique->SetObjectMatrix(t * s);
        ok = frame.ball->DrawTriangles(-1);
    }
    // The error check stands first so that it runs even after a failed ball draw.
    return GLCheckError() && ok;
}
