// The swept shape base: side faces and caps built from the rings, their reuse on a rebuild, rings that
// return to the first along a closed path, and counts that do not match the vertices.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <set>
#include <string>

#include "fw/Reporter.h"
#include "vexel/3dObjectSplineExtrude.h"
#include "vexel/3dWorld.h"

namespace {
// Replaces the profile: emptying the array first keeps earlier points out, which lets a test give
// the same shape a second profile. The points lie in the plane z = 0.
void SetProfile(C3dObjectSpline& shape, std::initializer_list<std::pair<double, double>> points, int closed)
{
    C3dSplinePath* p = shape.m_ProfilePath;
    p->CreateVerticeArray(0);
    p->m_CloseSpline = closed;
    for (auto [x, y] : points)
        p->AddVertice(x, y, 0);
}

// The vertices come first because InitGroups makes the faces from the rings they form.
void Build(C3dObjectSpline& shape)
{
    shape.InitVertices();
    shape.InitGroups();
}

int Faces(C3dObjectMesh& mesh) { return mesh.m_Groups.GetCount(); }

// Every triangle of the shape names a vertex of it.
void ExpectIndicesInside(C3dObjectMesh& mesh, const std::string& what)
{
    for (int i = 0; i < mesh.m_Triangles->GetCount(); ++i)
        for (unsigned v : mesh.m_Triangles->GetAt(i)->m_VertexIndices)
            EXPECT_LT(static_cast<int>(v), mesh.Vertices->GetCount()) << what;
}
} // namespace

TEST(Sweep, SideFacesAndCapsFollowTheRing)
{
    // A side is two triangles and a cap over n points is n - 2. The closed square has 4 * 2 + 2 *
    // 2 = 12 triangles in 4 + 2 faces; opened, it loses one side and has 10 in 5. The two-point
    // ring has one side, and its caps count as faces although they hold no triangles.
    struct Case {
        const char* name;
        int points;
        int closed;
        int startCaps, endCaps;
        int triangles, faces;
    } cases[] = {
        {"closed square, both caps", 4, 1, 1, 1, 12, 6},
        {"open square, both caps", 4, 0, 1, 1, 10, 5},
        {"closed square, no end cap", 4, 1, 1, 0, 10, 5},
        {"triangle ring", 3, 1, 1, 1, 8, 5},
        {"two-point ring", 2, 0, 1, 1, 2, 3},
    };
    const std::pair<double, double> corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Case& c : cases) {
        C3dObjectSplineExtrude shape;
        C3dSplinePath* p = shape.m_ProfilePath;
        p->CreateVerticeArray(0);
        p->m_CloseSpline = c.closed;
        // The first c.points corners are used, so three of them make the triangle (0,0), (1,0),
        // (1,1).
        for (int i = 0; i < c.points; ++i)
            p->AddVertice(corners[i].first, corners[i].second, 0);
        shape.m_StartCaps = c.startCaps;
        shape.m_EndCaps = c.endCaps;
        shape.m_Direction[1] = 0;
        // Moves the second ring out of the profile's plane, which gives the side faces their area.
        shape.m_Direction[2] = 1;
        Build(shape);
        EXPECT_EQ(shape.m_Triangles->GetCount(), c.triangles) << c.name;
        EXPECT_EQ(Faces(shape), c.faces) << c.name;
        // One normal belongs to each face, the empty caps of the two-point ring included.
        EXPECT_EQ(shape.FaceNormals->GetCount(), c.faces) << c.name;
        // Compares pointers: the shape attaches at its own vertex array, not at a copy.
        EXPECT_EQ(shape.AttachmentPoints, shape.Vertices) << c.name;
        ExpectIndicesInside(shape, c.name);
    }
}

TEST(Sweep, FacesKeepTheirNamesNumbersAndNormals)
{
    C3dObjectSplineExtrude shape;
    SetProfile(shape, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1);
    shape.m_Direction[1] = 0;
    shape.m_Direction[2] = 1;
    Build(shape);
    const char* names[] = {"default", "Face 1", "Face 2", "Face 3", "Face 4", "Face 5"};
    for (int f = 0; f < 6; ++f) {
        C3dTriangleGroup* g = shape.FindGroup(f);
        ASSERT_NE(g, nullptr) << f;
        EXPECT_EQ(g->m_Name, names[f]);
        // The number is stored with a flag bit set, which marks the name as a number.
        EXPECT_EQ(g->m_iName, kGroupNumberFlag | static_cast<uint32_t>(f));
    }
    EXPECT_EQ(shape.FindGroup(4)->m_NumTriangles, 2u);
    EXPECT_EQ(shape.FindGroup(1)->m_EdgeIndices.GetSize(), 5);
    // Side face 0 lies in y = 0 and faces outwards; the caps face down and up the extrusion.
    struct Normal {
        int face;
        double n[3];
    } normals[] = {{0, {0, -1, 0}}, {4, {0, 0, 1}}, {5, {0, 0, -1}}};
    for (const Normal& e : normals) {
        const C3dPoint* n = shape.FaceNormals->GetPoint(e.face);
        // x and y are compared by size alone, z with its sign, which tells the two caps apart.
        EXPECT_NEAR(std::fabs(n->x), std::fabs(e.n[0]), 1e-12) << e.face;
        EXPECT_NEAR(std::fabs(n->y), std::fabs(e.n[1]), 1e-12) << e.face;
        EXPECT_NEAR(n->z, e.n[2], 1e-12) << e.face;
    }

    // A rebuild reuses the faces (with their colours); without an end cap the old one goes.
    shape.FindGroup(2)->m_Color.SetColor4f(1, 0, 0, 1);
    shape.m_EndCaps = 0;
    // Nothing is cleared in between, so the second build meets the groups of the first.
    Build(shape);
    EXPECT_EQ(Faces(shape), 5);
    EXPECT_EQ(shape.FindGroup("Face 5"), nullptr);
    EXPECT_EQ(shape.FindGroup(2)->m_Color.m_fGreen, 0.0f);
}

TEST(Sweep, AClosedSweepPathReturnsToTheFirstRing)
{
    C3dObjectSplineExtrude shape;
    SetProfile(shape, {{-0.1, -0.1}, {0.1, -0.1}, {0.1, 0.1}, {-0.1, 0.1}}, 1);
    shape.m_UsePath = 1;
    C3dSplinePath* path = shape.m_SweepPath;
    path->m_CloseSpline = 1;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {5.0, 0.0}, {5.0, 5.0}, {0.0, 5.0}})
        path->AddVertice(x, y, 0);
    Build(shape);
    ASSERT_EQ(shape.m_NumSegments, 3);
    // Four path points with a ring of four each; ring r holds vertices 4r to 4r + 3.
    ASSERT_EQ(shape.Vertices->GetCount(), 16);
    std::set<unsigned> used;
    // The side triangles head the list: two for each of 4 sides on 3 segments, 24 in all. The caps
    // after them are left out, as they would add vertices of their own.
    for (int t = 0; t < 2 * 3 * 4; ++t)
        for (unsigned v : shape.m_Triangles->GetAt(t)->m_VertexIndices)
            used.insert(v);
    // The ring at the last sweep point is in no side face; the last segment uses the first ring.
    for (unsigned v = 12; v < 16; ++v)
        EXPECT_EQ(used.count(v), 0u) << v;
    EXPECT_EQ(used.count(0), 1u);
    // The end cap lies on ring N - 1.
    C3dTriangleGroup* end = shape.FindGroup("Face 13");
    // Twelve side faces take numbers 0 to 11 and the start cap 12, so the end cap is 13. Its first
    // vertex, 8, opens ring 2.
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->m_AttachmentIndices.GetAt(0), 8u);
}

TEST(Sweep, CountsThatDoNotMatchTheVerticesBuildNothing)
{
    C3dObjectSplineExtrude shape;
    SetProfile(shape, {{0, 0}, {1, 0}, {1, 1}}, 1);
    Build(shape);
    const int triangles = shape.m_Triangles->GetCount();
    // Each pair is wrong in one way: too many segments, too many points to a ring, and a negative
    // value of either.
    for (auto [segments, points] : {std::pair{50, 3}, {1, 400}, {-2, 3}, {1, -1}}) {
        shape.m_NumSegments = segments;
        shape.m_PtsPerSeg = points;
        // Called without InitVertices, so that the false counts meet the vertices of the earlier
        // build. The faces already there have to stay as they are.
        shape.InitGroups();
        EXPECT_EQ(shape.m_Triangles->GetCount(), triangles) << segments << " x " << points;
        ExpectIndicesInside(shape, "after bad counts");
    }
}

TEST(Sweep, CapsCoverAConcaveProfileExactly)
{
    // An L of area 3, clockwise and counter-clockwise: each cap's triangles add up to the area.
    for (int reversed = 0; reversed < 2; ++reversed) {
        C3dObjectSplineExtrude shape;
        std::pair<double, double> l[] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
        C3dSplinePath* p = shape.m_ProfilePath;
        p->CreateVerticeArray(0);
        for (int i = 0; i < 6; ++i) {
            // Reading the list from the back turns the direction round while the outline stays the
            // same.
            const auto& q = l[reversed ? 5 - i : i];
            p->AddVertice(q.first, q.second, 0);
        }
        shape.m_Direction[1] = 0;
        shape.m_Direction[2] = 1;
        Build(shape);
        // The six sides are faces 0 to 5, so the caps follow as 6 and 7.
        for (const char* capName : {"Face 6", "Face 7"}) {
            C3dTriangleGroup* cap = shape.FindGroup(capName);
            ASSERT_NE(cap, nullptr) << capName;
            ASSERT_EQ(cap->m_NumTriangles, 4u) << capName;
            double area = 0;
            for (unsigned k = 0; k < cap->m_NumTriangles; ++k) {
                // The group holds positions in the shape's triangle list, and the triangle in turn
                // holds positions in the vertex list.
                const C3dTriangle* t = shape.m_Triangles->GetAt(static_cast<int>(cap->m_TriangleIndices.GetAt(k)));
                const C3dPoint* a = shape.Vertices->GetPoint(static_cast<int>(t->m_VertexIndices[0]));
                const C3dPoint* b = shape.Vertices->GetPoint(static_cast<int>(t->m_VertexIndices[1]));
                const C3dPoint* c = shape.Vertices->GetPoint(static_cast<int>(t->m_VertexIndices[2]));
                // Taken without sign, so that the winding of a cap does not matter. Triangles that
                // overlap or span the notch would push the sum past 3; the convex hull, for one,
                // has an area of 3.5.
                area += std::fabs((b->x - a->x) * (c->y - a->y) - (b->y - a->y) * (c->x - a->x)) / 2;
            }
            EXPECT_NEAR(area, 3.0, 1e-12) << capName << (reversed ? " reversed" : "");
        }
    }
}

TEST(Sweep, AProfileThatCrossesItselfLeavesTheShapeUnbuilt)
{
    // Stands before the first build so that a message box raised there would be recorded.
    fw::RecordingReporter reporter;
    C3dObjectSplineExtrude shape;
    shape.m_Direction[1] = 0;
    shape.m_Direction[2] = 1;
    // The edges (0,0)-(1,1) and (1,0)-(0,1) cross at (0.5, 0.5), so the outline has no single
    // inside for a cap to fill.
    SetProfile(shape, {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 1);
    Build(shape);
    // The failure is reported through this flag and not by a message box. The cap's group is still
    // there but has no triangles.
    EXPECT_EQ(shape.m_StopInit, 1);
    EXPECT_EQ(shape.FindGroup("Face 4")->m_NumTriangles, 0u);
    EXPECT_TRUE(reporter.Boxes().empty());
    // A sound profile builds again.
    SetProfile(shape, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1);
    Build(shape);
    // The flag does not stick: the next build that succeeds sets it back to 0.
    EXPECT_EQ(shape.m_StopInit, 0);
    EXPECT_EQ(shape.FindGroup("Face 4")->m_NumTriangles, 2u);
}
