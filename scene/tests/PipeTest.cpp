// The pipe: rings along open and closed sweep paths, refused inputs, the block text and copies.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TestFiles.h"
#include "vexel/3dObjectSplinePipe.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"

namespace {
using Points = std::vector<std::pair<double, double>>;
// Paths as x and y pairs, with z always 0. The square does not repeat its first corner: the closed
// flag adds the fourth side, so it has four segments closed and three open.
const Points kLine = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
const Points kSquare = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};

// Replaces the path instead of adding to it: the vertex array is made anew with no points first,
// so whatever the constructor put there does not count.
void SetPath(C3dObjectSplinePipe& pipe, const Points& points, int closed) {
    C3dSplinePath* p = pipe.m_SweepPath;
    p->CreateVerticeArray(0);
    p->m_CloseSpline = closed;
    for (auto [x, y] : points)
        p->AddVertice(x, y, 0);
}

// The order matters: the groups are made of triangles that index the ring vertices, so the
// vertices must exist first.
void Build(C3dObjectSplinePipe& pipe) {
    pipe.InitVertices();
    pipe.InitGroups();
}

// Every ring point lies at the radius from its path point, across the path's direction there.
void ExpectRingsAcrossThePath(C3dObjectSplinePipe& pipe, const std::string& what) {
    // Vertices are stored ring after ring, so point j of ring k is at k * P + j. With 18 points
    // per ring, point 2 of ring 3 is vertex 56.
    const int P = pipe.m_PtsPerSeg;
    for (int k = 0; k < pipe.m_SweepPath->GetCount(); ++k) {
        const C3dPoint* c = pipe.m_SweepPath->Vertices->GetPoint(k);
        double dir[3];
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_EQ(pipe.m_SweepPath->GetDirectionVec(k, dir), 1);
        for (int j = 0; j < P; ++j) {
            const C3dPoint* v = pipe.Vertices->GetPoint(k * P + j);
            const double d[3] = {v->x - c->x, v->y - c->y, v->z - c->z};
            EXPECT_NEAR(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), pipe.m_Radius, 1e-9) << what;
            // A zero dot product means the offset is square to the path direction, so together
            // with the distance check above the ring is a circle around the path point.
            EXPECT_NEAR(d[0] * dir[0] + d[1] * dir[1] + d[2] * dir[2], 0, 1e-9) << what;
        }
    }
    // Side faces face away from the path (where it runs straight; corners twist the quads).
    const int n = pipe.m_SweepPath->GetCount();
    for (int i = 0; i < pipe.m_NumSegments; ++i) {
        const C3dPoint* c = pipe.m_SweepPath->Vertices->GetPoint(i);
        double d0[3], d1[3];
        pipe.m_SweepPath->GetDirectionVec(i, d0);
        // The remainder takes the last segment of a closed path back to point 0; without it the
        // index would run past the last point.
        pipe.m_SweepPath->GetDirectionVec((i + 1) % n, d1);
        // The dot product of two parallel unit directions is 1. Anything less means the path bends
        // between the two rings, and such a segment is skipped.
        if (d0[0] * d1[0] + d0[1] * d1[1] + d0[2] * d1[2] < 1 - 1e-12) continue;
        for (int j = 0; j < P; ++j) {
            // There is one normal per side quad, in the same order as the ring points. In this
            // loop n is the normal and hides the point count n outside.
            const C3dPoint* n = pipe.FaceNormals->GetPoint(i * P + j);
            const C3dPoint* v = pipe.Vertices->GetPoint(i * P + j);
            // A positive dot product with the offset from the path means the face looks outwards;
            // a reversed winding would make it negative.
            EXPECT_GT(n->x * (v->x - c->x) + n->y * (v->y - c->y) + n->z * (v->z - c->z), 0) << what;
        }
    }
    // The condition also covers a pipe without a triangle array. Each index must name a stored
    // vertex, which catches a last segment that reaches for a ring beyond the end.
    for (int i = 0; pipe.m_Triangles && i < pipe.m_Triangles->GetCount(); ++i)
        for (unsigned v : pipe.m_Triangles->GetAt(i)->m_VertexIndices)
            EXPECT_LT(static_cast<int>(v), pipe.Vertices->GetCount()) << what;
}

// Returns the saved file as the lines the definition reader delivers, joined with the same line
// ends, so the text can be searched, edited and written back for loading.
std::string PlainText(const std::string& path) {
    CFile f;
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns a string.
    EXPECT_TRUE(f.Open(path.c_str(), CFile::modeRead));
    CArchive ar(&f, CArchive::load);
    CDefinitionFile def(ar);
    std::string text;
    CString line;
    while (def.ReadLine(line))
        text += std::string(line.GetString()) + "\r\n";
    return text;
}

class Pipe : public TempDirTest {
protected:
    C3dWorld world; // resets the naming counters
};
} // namespace

TEST_F(Pipe, RingsFollowTheSweepPath) {
    {
        C3dObjectSplinePipe pipe;
        // The base's two paths draw numbers 0 and 1 of the shared counter.
        EXPECT_EQ(pipe.Name, "Pipe 2");
        EXPECT_EQ(pipe.m_SweepKind, 2);
        EXPECT_EQ(pipe.m_UsePath, 1);
        EXPECT_DOUBLE_EQ(pipe.m_Radius, 0.5);
        EXPECT_DOUBLE_EQ(pipe.m_AngularInc, 20.0);
    }
    // Points per ring are 360 divided by the increment, rounded down: 20 gives 18, 25 gives 14
    // from 14.4, and 120 gives 3. Each side quad is two triangles, so the default case has 108
    // side triangles and 32 cap triangles, 140 in all.
    struct Case {
        const char* name;
        double increment;
        Points path;
        int closed;
        int points, segments, triangles;
    } cases[] = {
        // Side quads of closed rings plus two caps of P - 2 triangles.
        {"default on an open line", 20, kLine, 0, 18, 3, 2 * 3 * 18 + 2 * 16},
        {"increment 25", 25, kLine, 0, 14, 3, 2 * 3 * 14 + 2 * 12},
        {"closed square", 20, kSquare, 1, 18, 4, 2 * 4 * 18 + 2 * 16},
        {"open square", 20, kSquare, 0, 18, 3, 2 * 3 * 18 + 2 * 16},
        {"three points per ring", 120, kLine, 0, 3, 3, 2 * 3 * 3 + 2},
    };
    for (const Case& c : cases) {
        C3dObjectSplinePipe pipe;
        pipe.m_AngularInc = c.increment;
        SetPath(pipe, c.path, c.closed);
        Build(pipe);
        EXPECT_EQ(pipe.m_PtsPerSeg, c.points) << c.name;
        EXPECT_EQ(pipe.m_NumSegments, c.segments) << c.name;
        // One ring per path point, closed or not: a closed path gets another segment but no extra
        // ring.
        EXPECT_EQ(pipe.Vertices->GetCount(), c.points * static_cast<int>(c.path.size())) << c.name;
        EXPECT_EQ(pipe.m_Triangles->GetCount(), c.triangles) << c.name;
        EXPECT_EQ(pipe.SolidColor, 1) << c.name;
        ExpectRingsAcrossThePath(pipe, c.name);
    }

    // Ring points are evenly spread over the whole circle: 25 degrees gives 14 points 360/14 apart.
    C3dObjectSplinePipe pipe;
    pipe.m_AngularInc = 25;
    SetPath(pipe, kLine, 0);
    Build(pipe);
    const C3dPoint *a = pipe.Vertices->GetPoint(0), *b = pipe.Vertices->GetPoint(1);
    const double chord = std::hypot(std::hypot(a->x - b->x, a->y - b->y), a->z - b->z);
    // The chord between neighbours is twice the radius times the sine of half the step. Steps of
    // 360 / 14, about 25.71 degrees, give 0.2225; steps of the requested 25 degrees would give
    // 0.2164 and leave a wider gap at the end.
    EXPECT_NEAR(chord, 2 * 0.5 * std::sin(360.0 / 14 / 2 * M_PI / 180), 1e-12);

    // A closed pipe's last quads use the first ring.
    C3dObjectSplinePipe ring;
    SetPath(ring, kSquare, 1);
    Build(ring);
    // Side triangles come before the caps, so index 143 is the last side triangle. It may use the
    // first ring, vertices 0 to 17, and the fourth, 54 to 71; there is no fifth ring to join to.
    const C3dTriangle* last = ring.m_Triangles->GetAt(2 * 4 * 18 - 1);
    for (unsigned v : last->m_VertexIndices)
        EXPECT_TRUE(v < 18 || (v >= 3 * 18 && v < 4 * 18)) << v;
}

TEST_F(Pipe, DegenerateInputsGiveNoRings) {
    // Inputs that cannot form a ring or a segment. An increment of 121 would leave two points per
    // ring, too few for an outline, while 120 is still accepted in the test above.
    struct Case {
        const char* name;
        double increment;
        Points path;
    } cases[] = {
        {"increment 0", 0, kLine},           {"negative increment", -20, kLine},
        {"increment above 120", 121, kLine}, {"one path point", 20, {{0, 0}}},
        {"no path points", 20, {}},
    };
    for (const Case& c : cases) {
        C3dObjectSplinePipe pipe;
        pipe.m_AngularInc = c.increment;
        SetPath(pipe, c.path, 1);
        // Goes through Initialize with both parts requested, the way a world builds its objects,
        // instead of calling the two steps directly.
        pipe.SetInitFlags(kInitVertices | kInitGroups);
        pipe.Initialize(&world);
        EXPECT_EQ(pipe.m_PtsPerSeg, 0) << c.name;
        EXPECT_EQ(pipe.m_NumSegments, 0) << c.name;
        // Either no array or an empty one is accepted, as both mean nothing to draw.
        EXPECT_EQ(pipe.Vertices ? pipe.Vertices->GetCount() : 0, 0) << c.name;
        EXPECT_EQ(pipe.m_Triangles ? pipe.m_Triangles->GetCount() : 0, 0) << c.name;
    }
}

TEST_F(Pipe, TheBlockAndTheCopyKeepThePathAndRebuildTheRings) {
    C3dObjectSplinePipe pipe;
    // Name, increment, radius and start cap all differ from the defaults, so a value lost in the
    // file or the copy shows up as the default.
    pipe.Name = "Hose";
    pipe.m_AngularInc = 25;
    pipe.m_Radius = 0.3;
    pipe.m_StartCaps = 0;
    SetPath(pipe, kSquare, 1);
    Build(pipe);
    const std::string file = Path("pipe.obj");
    ASSERT_EQ(pipe.SaveObject(file.c_str(), &world), 1);
    std::string text = PlainText(file);
    // The path block stands at the pipe's own level; no vertices are stored.
    EXPECT_NE(
        text.find(
            "C3dObjectSplinePipe {\r\n    Angular Inc   < 25.000000 >\r\n    Radius        < 0.300000 >\r\n"
            "\r\nC3dSplinePath {\r\n"),
        std::string::npos)
        << text;
    // Leaving the vertices out works because the path, the radius and the increment are enough to
    // build them again.
    EXPECT_EQ(text.find("Num Vertices"), std::string::npos);
    // Counts read from the file are replaced by the ones the path gives.
    const std::string from = "Pts per Seg   < 14 >";
    ASSERT_NE(text.find(from), std::string::npos);
    // The false count of 99 shows whether the loader trusts it: after Initialize the ring must
    // again have the 14 points that 25 degrees give.
    text.replace(text.find(from), from.size(), "Pts per Seg   < 99 >");
    WriteBytes(file, text);

    // The loaded object belongs to the caller.
    std::unique_ptr<C3dObject> back(C3dObject::LoadObject(file.c_str(), nullptr, &world));
    auto* read = dynamic_cast<C3dObjectSplinePipe*>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Name, "Hose");
    EXPECT_DOUBLE_EQ(read->m_AngularInc, 25);
    EXPECT_DOUBLE_EQ(read->m_Radius, 0.3);
    EXPECT_EQ(read->m_StartCaps, 0);
    EXPECT_EQ(read->m_EndCaps, 1);
    EXPECT_EQ(read->m_UsePath, 1);
    ASSERT_EQ(read->m_SweepPath->GetCount(), 4);
    EXPECT_EQ(read->m_SweepPath->m_CloseSpline, 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(read->m_SweepPath->Vertices->GetPoint(i)->x,
                         kSquare[static_cast<std::size_t>(i)].first);
        EXPECT_DOUBLE_EQ(read->m_SweepPath->Vertices->GetPoint(i)->y,
                         kSquare[static_cast<std::size_t>(i)].second);
    }
    // No flags are set here, so loading itself must leave the pipe marked for building.
    read->Initialize(&world);
    EXPECT_EQ(read->m_PtsPerSeg, 14);
    EXPECT_EQ(read->m_NumSegments, 4);
    // Four rings of 14 points.
    EXPECT_EQ(read->Vertices->GetCount(), 56);
    ExpectRingsAcrossThePath(*read, "read back");

    std::unique_ptr<C3dObject> copied(read->CreateCopy(0, 0));
    auto* copy = dynamic_cast<C3dObjectSplinePipe*>(copied.get());
    ASSERT_NE(copy, nullptr);
    // The copy's name is the original's with an underscore and a suffix, so just the first five
    // characters are fixed.
    EXPECT_EQ(copy->Name.Left(5), "Hose_");
    EXPECT_DOUBLE_EQ(copy->m_AngularInc, 25);
    EXPECT_DOUBLE_EQ(copy->m_Radius, 0.3);
    EXPECT_EQ(copy->m_StartCaps, 0);
    ASSERT_EQ(copy->m_SweepPath->GetCount(), 4);
    // The copy is built on its own and must come to the same rings and triangles as its source.
    copy->Initialize(&world);
    EXPECT_EQ(copy->Vertices->GetCount(), 56);
    EXPECT_EQ(copy->m_Triangles->GetCount(), read->m_Triangles->GetCount());
    // No check follows: passing a null object merely has to return without a crash.
    read->Copy(nullptr, 0, 0);
}
