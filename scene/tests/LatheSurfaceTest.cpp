// The point-list surface of revolution: triangles and their corners, flat and smoothed normals, bounds
// and the block text (including counts from a damaged file).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "TestFiles.h"
#include "fw/Reporter.h"
#include "vexel/3dBoundingBox.h"
#include "vexel/3dObjectLathe.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dPoint.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

std::unique_ptr<C3dObjectLathe> Lathe(std::initializer_list<std::array<double, 3>> points, double sweep = 360,
                                      int segments = 20)
{
    auto lathe = std::make_unique<C3dObjectLathe>();
    lathe->m_SweepAngle = sweep;
    lathe->m_Segments = segments;
    lathe->CreateVerticeArray(0);
    for (const auto& p : points)
        lathe->Vertices->Add(p[0], p[1], p[2]);
    return lathe;
}

// The profile point (x, z) turned to the angle.
void ExpectAt(const LatheCorner& c, double x, double z, double degrees, const std::string& what)
{
    const double a = degrees * kPi / 180;
    EXPECT_NEAR(c.p[0], x * std::cos(a), 1e-9) << what;
    EXPECT_NEAR(c.p[1], x * std::sin(a), 1e-9) << what;
    EXPECT_NEAR(c.p[2], z, 1e-9) << what;
}

void ExpectNormal(const double* n, double x, double y, double z, const std::string& what)
{
    EXPECT_NEAR(n[0], x, 1e-9) << what;
    EXPECT_NEAR(n[1], y, 1e-9) << what;
    EXPECT_NEAR(n[2], z, 1e-9) << what;
}

std::string PlainText(const std::string& path)
{
    CFile f;
    EXPECT_TRUE(f.Open(path.c_str(), CFile::modeRead));
    CArchive ar(&f, CArchive::load);
    CDefinitionFile def(ar);
    std::string text;
    CString line;
    while (def.ReadLine(line))
        text += std::string(line.GetString()) + "\r\n";
    return text;
}

class LatheSurfaceFile : public TempDirTest {};
} // namespace

TEST(LatheSurface, DefaultsNameAndFactory)
{
    C3dWorld world; // resets the counters
    C3dObjectLathe first;
    EXPECT_EQ(first.Name, "SOR_0");
    EXPECT_EQ(first.ObjectType, 0);
    EXPECT_EQ(first.m_Segments, 20);
    EXPECT_EQ(first.m_SweepAngle, 360);
    EXPECT_EQ(first.m_SmoothFaces, 1);
    EXPECT_EQ(first.m_MaxAngle, 30);
    EXPECT_EQ(first.m_CCWNormals, 0);
    C3dObjectLathe second;
    EXPECT_EQ(second.Name, "SOR_1");
    std::unique_ptr<C3dObject> made(C3dObject::IsShapeClass("C3dObjectLathe {"));
    EXPECT_NE(dynamic_cast<C3dObjectLathe*>(made.get()), nullptr);
}

TEST(LatheSurface, SegmentsCoverTheSweepAndNothingBeyond)
{
    struct Case {
        double sweep;
        int segments;
        int points;
        size_t triangles;
    };
    const Case cases[] = {
        {360, 20, 2, 40},  // the default: 20 segments of 18 degrees
        {90, 3, 3, 12},    // centre angles 15, 45, 75
        {100, 3, 2, 6},    // a step that does not divide 360
        {90, 0, 3, 0},     // no segment: nothing, and no division by zero
        {90, -2, 3, 0},
        {90, 3, 1, 0},     // a single point makes no quad
        {90, 3, 0, 0},
    };
    for (const Case& c : cases) {
        auto lathe = Lathe({}, c.sweep, c.segments);
        for (int i = 0; i < c.points; ++i)
            lathe->Vertices->Add(2 + i, 0, i);
        const std::vector<LatheTriangle> triangles = lathe->Triangles(10);
        const std::string what = std::to_string(c.sweep) + "/" + std::to_string(c.segments);
        ASSERT_EQ(triangles.size(), c.triangles) << what;
        for (const LatheTriangle& t : triangles)
            for (const LatheCorner& k : t.c) {
                double a = std::atan2(k.p[1], k.p[0]) * 180 / kPi;
                if (a < -1e-9)
                    a += 360;
                EXPECT_GE(a, -1e-9) << what;
                EXPECT_LE(a, c.sweep + 1e-9) << what;
                EXPECT_FALSE(std::isnan(k.n[0]) || std::isnan(k.n[1]) || std::isnan(k.n[2])) << what;
            }
    }
}

TEST(LatheSurface, QuadCornersAndTextureCoordinates)
{
    auto lathe = Lathe({{2, 0, 0}, {3, 7, 5}}, 90, 3); // y is not used
    const std::vector<LatheTriangle> t = lathe->Triangles(8);
    ASSERT_EQ(t.size(), 6u);
    // Segment 1 runs from 30 to 60 degrees: (P0, P1, P2) and (P2, P3, P0).
    ExpectAt(t[2].c[0], 2, 0, 60, "P0");
    ExpectAt(t[2].c[1], 2, 0, 30, "P1");
    ExpectAt(t[2].c[2], 3, 5, 30, "P2");
    ExpectAt(t[3].c[0], 3, 5, 30, "P2");
    ExpectAt(t[3].c[1], 3, 5, 60, "P3");
    ExpectAt(t[3].c[2], 2, 0, 60, "P0");
    const float st[4][2] = {{2.0f / 3, 1}, {1.0f / 3, 1}, {1.0f / 3, 0}, {2.0f / 3, 0}};
    const int corner[2][3] = {{0, 1, 2}, {2, 3, 0}};
    for (int tri = 0; tri < 2; ++tri)
        for (int v = 0; v < 3; ++v) {
            EXPECT_FLOAT_EQ(t[2 + tri].c[v].st[0], st[corner[tri][v]][0]) << tri << v;
            EXPECT_FLOAT_EQ(t[2 + tri].c[v].st[1], st[corner[tri][v]][1]) << tri << v;
        }
    // The last segment ends on 90 degrees.
    ExpectAt(t[4].c[0], 2, 0, 90, "last P0");
    // Without normals asked for they stay zero.
    ExpectNormal(t[2].c[0].n, 0, 0, 0, "no normals");
}

TEST(LatheSurface, FlatNormalsAreTheFaceNormalAlsoOnTheAxis)
{
    // A cone from the axis: its first corners coincide, so their edges are replaced.
    for (int ccw : {0, 1})
        for (double tip : {0.0, 1.0}) {
            auto lathe = Lathe({{tip, 0, 0}, {3, 0, 5}}, 90, 3);
            lathe->m_SmoothFaces = 0;
            lathe->m_CCWNormals = ccw;
            const std::vector<LatheTriangle> t = lathe->Triangles(2);
            ASSERT_EQ(t.size(), 6u);
            // The quad of segment 0 lies in one plane; its normal from P1's edges.
            const double* p1 = t[0].c[1].p;
            const double e1[3] = {t[0].c[2].p[0] - p1[0], t[0].c[2].p[1] - p1[1], t[0].c[2].p[2] - p1[2]};
            const double e0[3] = {t[1].c[1].p[0] - p1[0], t[1].c[1].p[1] - p1[1], t[1].c[1].p[2] - p1[2]};
            // b x a with a = P0 - P1 (P3 - P1 on the axis), b = P2 - P1; the other order for ccw.
            double n[3] = {e1[1] * e0[2] - e1[2] * e0[1], e1[2] * e0[0] - e1[0] * e0[2], e1[0] * e0[1] - e1[1] * e0[0]};
            const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) * (ccw ? -1 : 1);
            for (double& v : n)
                v /= l;
            const std::string what = "ccw " + std::to_string(ccw) + " tip " + std::to_string(tip);
            for (int tri = 0; tri < 2; ++tri)
                for (const LatheCorner& c : t[tri].c)
                    ExpectNormal(c.n, n[0], n[1], n[2], what);
        }
}

TEST(LatheSurface, SmoothNormalsAverageNeighboursUpToTheMaximumAngle)
{
    // A cylinder of 20 flat sides: neighbouring sides are bent by exactly 18 degrees.
    struct Case {
        double maxAngle;
        int ccw;
        double angle; // direction of the corner normal of P0 in segment 0 (ends at 18 degrees)
    };
    const Case cases[] = {
        {18, 0, 18},   // bent by exactly the maximum: averaged with the next side
        {17.9, 0, 9},  // bent further: the side's own normal
        {30, 1, 18},
        {10, 1, 9},
    };
    for (const Case& c : cases) {
        auto lathe = Lathe({{2, 0, 0}, {2, 0, 1}, {2, 0, 2}});
        lathe->m_MaxAngle = c.maxAngle;
        lathe->m_CCWNormals = c.ccw;
        const std::vector<LatheTriangle> t = lathe->Triangles(2);
        ASSERT_EQ(t.size(), 80u);
        const double a = c.angle * kPi / 180, s = c.ccw ? 1 : -1;
        const std::string what = std::to_string(c.maxAngle) + " ccw " + std::to_string(c.ccw);
        ExpectNormal(t[0].c[0].n, s * std::cos(a), s * std::sin(a), 0, what + " first pair");
        // P0 of the upper quad also has the quad below: its side and the next side below.
        ExpectNormal(t[2].c[0].n, s * std::cos(a), s * std::sin(a), 0, what + " second pair");
        // P1 of segment 0 starts at 0 degrees: the previous side ends there.
        const double b = (c.angle == 18 ? 0 : 9) * kPi / 180;
        ExpectNormal(t[0].c[1].n, s * std::cos(b), s * std::sin(b), 0, what + " P1");
    }
}

TEST(LatheSurface, BoundsAreThoseOfTheFullRevolution)
{
    C3dBoundingBox box;
    for (double sweep : {360.0, 90.0}) {
        auto lathe = Lathe({{2, 0, 0}, {3, 0, 5}}, sweep, 4);
        ASSERT_TRUE(lathe->GetShapeBounds(&box));
        ExpectNormal(box.m_dMax, 3, 3, 5, "max");
        ExpectNormal(box.m_dMin, -3, -3, 0, "min");
    }
    // A negative x is a circle of the same radius.
    auto negative = Lathe({{-4, 0, 1}, {-2, 0, 2}});
    ASSERT_TRUE(negative->GetShapeBounds(&box));
    ExpectNormal(box.m_dMax, 4, 4, 2, "negative max");
    ExpectNormal(box.m_dMin, -4, -4, 1, "negative min");
    C3dObjectLathe empty;
    EXPECT_FALSE(empty.GetShapeBounds(&box));
}

TEST_F(LatheSurfaceFile, BlockReadsBack)
{
    auto lathe = Lathe({{1, 0, 0}, {2.5, 0, 1}, {0.5, 0, 3}}, 123.5, 7);
    lathe->Name = "Bowl";
    lathe->m_SmoothFaces = 0;
    lathe->m_MaxAngle = 12.5;
    lathe->m_CCWNormals = 1;
    const std::string file = Path("bowl.obj");
    ASSERT_EQ(lathe->SaveObject(file.c_str(), nullptr), 1);
    const std::string text = PlainText(file);
    for (const char* line : {"C3dObjectLathe {\r\n", "SweepAngle    < 123.500000 >\r\n", "Segments      < 7 >\r\n",
                             "Num Points    < 3 >\r\n", "Smooth Faces  < 0 >\r\n", "Max Angle     < 12.500000 >\r\n",
                             "CCW Normals   < 1 >\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    fw::RecordingReporter reporter;
    std::unique_ptr<C3dObject> read(C3dObject::LoadObject(file.c_str(), nullptr, nullptr));
    EXPECT_TRUE(reporter.Boxes().empty());
    auto* back = dynamic_cast<C3dObjectLathe*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Name, "Bowl");
    EXPECT_EQ(back->m_SweepAngle, 123.5);
    EXPECT_EQ(back->m_Segments, 7);
    EXPECT_EQ(back->m_SmoothFaces, 0);
    EXPECT_EQ(back->m_MaxAngle, 12.5);
    EXPECT_EQ(back->m_CCWNormals, 1);
    EXPECT_EQ(back->GetInitFlags() & kInitVertices, 0u);
    ASSERT_EQ(back->Vertices->GetCount(), 3);
    EXPECT_EQ(back->Vertices->GetPoint(1)->x, 2.5);
    EXPECT_EQ(back->Vertices->GetPoint(2)->z, 3);
}

TEST_F(LatheSurfaceFile, BadPointCountsAreReportedAndTheRestOfTheFileReads)
{
    struct Case {
        const char* count;
        const char* message;
        int points; // kept by the damaged lathe
    };
    const Case cases[] = {
        {"-4", "impossible number of points", 0},
        {"99999999", "impossible number of points", 0},
        {"5", "fewer points than it says", 3},
    };
    for (const Case& c : cases) {
        C3dObjectNode root;
        root.Name = "Root";
        auto* lathe = Lathe({{1, 0, 0}, {2, 0, 1}, {3, 0, 2}}).release();
        lathe->Name = "Damaged";
        lathe->m_MaxAngle = 45;
        root.AddChildObject(lathe, nullptr);
        auto* after = new C3dObjectNode;
        after->Name = "After";
        root.AddChildObject(after, nullptr);
        const std::string file = Path("damaged.obj");
        ASSERT_EQ(root.SaveObject(file.c_str(), nullptr), 1);
        std::string text = PlainText(file);
        const std::string key = "Num Points    < 3 >";
        const auto at = text.find(key);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, key.size(), std::string("Num Points    < ") + c.count + " >");
        std::ofstream(file, std::ios::binary) << text;

        fw::RecordingReporter reporter;
        std::unique_ptr<C3dObject> back(C3dObject::LoadObject(file.c_str(), nullptr, nullptr));
        ASSERT_NE(back, nullptr) << c.count;
        ASSERT_EQ(reporter.Boxes().size(), 1u) << c.count;
        EXPECT_NE(std::string(reporter.Boxes()[0].request.text.GetString()).find(c.message), std::string::npos)
            << c.count << ": " << reporter.Boxes()[0].request.text.GetString();
        ASSERT_EQ(back->Children.GetCount(), 2) << c.count;
        EXPECT_EQ(back->Children.GetAt(1)->Name, "After") << c.count;
        auto* damaged = dynamic_cast<C3dObjectLathe*>(back->Children.GetAt(0));
        ASSERT_NE(damaged, nullptr) << c.count;
        EXPECT_EQ(damaged->Vertices ? damaged->Vertices->GetCount() : 0, c.points) << c.count;
        if (c.points) {
            // The settings after the points are still read as settings.
            EXPECT_EQ(damaged->m_MaxAngle, 45) << c.count;
            EXPECT_EQ(damaged->Name, "Damaged") << c.count;
        }
    }
}
