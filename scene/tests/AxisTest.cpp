// The axis triad's arrows and their placement, and the object forms of the point picks.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "GraphicMesh.h"
#include "vexel/3dAxis.h"
#include "vexel/3dCamera.h"
#include "vexel/3dPoint.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"

namespace {

// Bounds of an arrow's vertices carried by its base matrix.
void ArrowBounds(const CGraphicMesh& mesh, double lo[3], double hi[3])
{
    const Matrix4f& b = mesh.GetBaseMatrix();
    for (int k = 0; k < 3; ++k)
        lo[k] = 1e20, hi[k] = -1e20;
    for (const GraphicVertex& v : mesh.Vertices()) {
        const float p[3] = {v.m_pos.x, v.m_pos.y, v.m_pos.z};
        for (int r = 0; r < 3; ++r) {
            const double w = b.m[r][0] * p[0] + b.m[r][1] * p[1] + b.m[r][2] * p[2] + b.m[r][3];
            lo[r] = std::min(lo[r], w);
            hi[r] = std::max(hi[r], w);
        }
    }
}

TEST(AxisTriad, ArrowsAreNamedColouredAndLaidAlongTheirAxes)
{
    vexel::ResetLibraryState();
    C3dWorld world;
    C3dAxis triad;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(triad.GetArrow(i), nullptr);
        EXPECT_EQ(triad.GetArrowMesh(i), nullptr);
    }
    const unsigned cylinders = vexel::CylinderCounter();
    triad.Initialize(&world);
    triad.Initialize(&world); // again: the former arrows go
    EXPECT_EQ(vexel::CylinderCounter(), cylinders);
    EXPECT_STREQ(triad.GetRuntimeClass()->m_lpszClassName, "C3dAxis");

    const char* names[3] = {"x", "y", "z"};
    for (int a = 0; a < 3; ++a) {
        SCOPED_TRACE(a);
        const C3dObjectCylinder* arrow = triad.GetArrow(a);
        ASSERT_NE(arrow, nullptr);
        EXPECT_STREQ(arrow->Name.GetString(), names[a]);
        const float rgb[3] = {arrow->Color.m_fRed, arrow->Color.m_fGreen, arrow->Color.m_fBlue};
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(rgb[k], k == a ? 1.0f : 0.0f);
        EXPECT_EQ(arrow->Color.m_fAlpha, 1.0f);
        const CGraphicMesh* mesh = triad.GetArrowMesh(a);
        ASSERT_NE(mesh, nullptr);
        // The default cylinder (radius 1, height 2 about its origin) becomes a rod from 0 to 2 along
        // the axis with a cross-section of radius 0.02.
        double lo[3], hi[3];
        ArrowBounds(*mesh, lo, hi);
        for (int k = 0; k < 3; ++k) {
            if (k == a) {
                EXPECT_NEAR(lo[k], 0, 1e-5);
                EXPECT_NEAR(hi[k], 2, 1e-5);
            } else {
                EXPECT_NEAR(lo[k], -0.02, 1e-5);
                EXPECT_NEAR(hi[k], 0.02, 1e-5);
            }
        }
    }
}

TEST(AxisTriad, BaseMatricesHoldTheFixedEntries)
{
    // Row-major entries that are not zero: (row, column, value).
    struct Entry { int r, c; double v; };
    const Entry table[3][5] = {
        {{0, 2, 1}, {0, 3, 1}, {1, 1, 0.02}, {2, 0, 0.02}, {3, 3, 1}},
        {{1, 2, 1}, {1, 3, 1}, {0, 0, 0.02}, {2, 1, 0.02}, {3, 3, 1}},
        {{0, 0, 0.02}, {1, 1, 0.02}, {2, 2, 1}, {2, 3, 1}, {3, 3, 1}},
    };
    for (int a = 0; a < 3; ++a) {
        double m[16];
        AxisArrowBaseMatrix(a, m);
        double expected[16] = {};
        for (const Entry& e : table[a])
            expected[e.r * 4 + e.c] = e.v;
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(m[i], expected[i]) << "axis " << a << " entry " << i;
    }
}

// Eye at (0, 0, 10) looking down -z; window 200 x 200 pixels over -1 .. 1 (0.01 per pixel).
class ObjectPicks : public ::testing::Test {
protected:
    void SetUp() override
    {
        vexel::ResetLibraryState();
        camera.SetEyePos(0, 0, 10);
        for (int i = 0; i < 16; ++i)
            camera.m_dModelview[i] = camera.m_dProjection[i] = i % 5 == 0;
        camera.m_nViewport[2] = camera.m_nViewport[3] = 200;
        object.SetOrigin(1, 0, 0, 0, 1);
        points.Add(-1, 0, 0);  // at the world origin, on the ray
        points.Add(-1, 0, -5); // further from the eye, on the ray too
        points.Add(0, 0, 0);   // off the ray
    }
    C3dCamera camera;
    C3dObjectCube object;
    C3dPointArray points;
};

TEST_F(ObjectPicks, RayTestsUseTheObjectTransform)
{
    EXPECT_DOUBLE_EQ(points.GetPoint(0)->HitTest(&camera, &object, 0.0, 0.0, 9.0), 10);
    EXPECT_DOUBLE_EQ(points.GetPoint(1)->HitTest(&camera, &object, 0.0, 0.0, 9.0), 15);
    EXPECT_EQ(points.GetPoint(2)->HitTest(&camera, &object, 0.0, 0.0, 9.0), -1);
    EXPECT_EQ(points.GetPoint(0)->HitTest(nullptr, &object, 0.0, 0.0, 9.0), -1);
    EXPECT_EQ(points.GetPoint(0)->HitTest(&camera, static_cast<C3dObject*>(nullptr), 0.0, 0.0, 9.0), -1);

    // The nearest hit wins; without the object the points are not where the ray is.
    EXPECT_EQ(points.FindIndex(&camera, &object, 0.0, 0.0, 9.0), 0);
    EXPECT_EQ(points.Find(&camera, &object, 0.0, 0.0, 9.0), points.GetPoint(0));
    EXPECT_EQ(points.FindIndex(&camera, static_cast<C3dObject*>(nullptr), 0.0, 0.0, 9.0), 2);
    EXPECT_EQ(points.FindIndex(&camera, nullptr, 0.0, 0.0, 9.0), 2);
    EXPECT_EQ(points.Find(&camera, &object, 0.5, 0.5, 9.0), nullptr);
}

TEST_F(ObjectPicks, PointsExactlyOnSlantedRaysAreHit)
{
    // Rounding can put the cosine of two equal directions just above 1; such a point still hits.
    C3dObjectCube plain;
    const double rays[][3] = {{0.1, 0.2, 0.3}, {1.0 / 3, 1.0 / 7, 1.0 / 11}, {-0.7, 0.05, 2.9}, {3, -4, 12}};
    for (const auto& d : rays) {
        C3dPointArray one;
        one.Add(0, 0, 0);
        // The point and the mouse lie on the line from the eye through (d0, d1, d2).
        const double t = 0.37;
        const double mx = d[0] * t, my = d[1] * t, mz = 10 + (d[2] - 10) * t;
        const double px = d[0] * 2.3, py = d[1] * 2.3, pz = 10 + (d[2] - 10) * 2.3;
        one.GetPoint(0)->SetOrigin(px, py, pz);
        const double expected = std::sqrt(px * px + py * py + (pz - 10) * (pz - 10));
        EXPECT_NEAR(one.GetPoint(0)->HitTest(&camera, &plain, mx, my, mz), expected, 1e-9) << d[0];
    }
}

TEST_F(ObjectPicks, WindowPickUsesTheObjectTransform)
{
    // The first point lands on the window centre (100, 100); 9 pixels away picks it, 10 does not.
    EXPECT_EQ(points.FindIndex(&camera, &object, 100, 100), 0);
    EXPECT_EQ(points.FindIndex(&camera, &object, 109, 91), 0);
    EXPECT_EQ(points.FindIndex(&camera, &object, 110, 100), -1);
    EXPECT_EQ(points.FindIndex(&camera, nullptr, 100, 100), 2);
}

} // namespace
