// Glyph outlines of the 3D text object: font lookup, flattening, tessellation and the extruded solid.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "vexel/3dPoint.h"
#include "vexel/3dText.h"
#include "vexel/3dTextGlyphs.h"

// fontconfig keeps one block of its start-up for the life of the process; the leak checker of
// sanitizer builds is told so.
extern "C" const char* __lsan_default_suppressions() {
    // The sanitizer reads one suppression to a line and matches the pattern against the modules in
    // a leak's stack.
    return "leak:libfontconfig.so\n";
}

namespace {

// Shoelace sum, positive for a counter-clockwise contour with y up. The index wraps, so the
// contour need not repeat its first point. The unit square (0,0), (1,0), (1,1), (0,1) sums to 2
// and gives 1. An empty contour gives 0.
double SignedArea(const std::vector<CGlyphPoint>& c) {
    double a = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const auto &p = c[i], &q = c[(i + 1) % c.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

// Nonzero winding number of the glyph's contours about the point.
int Winding(const CGlyphContours& contours, double x, double y) {
    // Counts the edges that a ray from the point towards +x meets, upward ones as +1 and downward
    // ones as -1. A hole runs against its outer contour, so the two cancel inside it and the
    // result is 0.
    int w = 0;
    for (const auto& c : contours)
        for (std::size_t i = 0; i < c.size(); ++i) {
            const auto &p = c[i], &q = c[(i + 1) % c.size()];
            // Positive when the point lies to the left of the edge from p to q.
            const double cross = (q.x - p.x) * (y - p.y) - (x - p.x) * (q.y - p.y);
            // One end of the edge counts and the other does not, so a ray through a shared corner
            // is not counted twice, and a horizontal edge is passed over.
            if (p.y <= y && q.y > y && cross > 0)
                ++w;
            else if (p.y > y && q.y <= y && cross < 0)
                --w;
        }
    return w;
}

// Opens the font anew for each test. A skip in SetUp keeps the test body from running, so the
// tests may take the font as open.
class GlyphFont : public ::testing::Test {
protected:
    void SetUp() override {
        CString error;
        if (!font.Open("Times New Roman", 400, false, &error))
            GTEST_SKIP() << "no outline font installed: " << error.GetString();
    }
    CGlyphFont font;
};

} // namespace

TEST_F(GlyphFont, GlyphsTessellateToTheirOwnArea) {
    // The contour count is the outer line plus the holes: one hole in O, two in B and 8. The
    // triangle counts are ranges because they depend on the outline of the font and on how its
    // curves are cut.
    struct Case {
        char ch;
        size_t contours;
        int minTriangles, maxTriangles;
    } cases[] = {{'O', 2, 20, 600}, {'I', 1, 2, 60}, {'B', 3, 20, 800}, {'8', 3, 20, 800}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.ch));
        CGlyphContours contours;
        CGlyphMetricsFloat m;
        bool clockwise = false;
        // The cast keeps a char that is signed from turning into a huge character code.
        ASSERT_TRUE(font.GetGlyph(static_cast<unsigned char>(c.ch), 0.025, contours, m, &clockwise));
        EXPECT_EQ(contours.size(), c.contours);
        EXPECT_GT(m.gmfBlackBoxX, 0.05f);
        EXPECT_GT(m.gmfBlackBoxY, 0.4f);
        EXPECT_LT(m.gmfBlackBoxY, 1.0f);
        EXPECT_GE(m.gmfCellIncX, m.gmfBlackBoxX);

        double area = 0;
        // The signs are kept while adding: a hole runs the other way and so takes its area off.
        for (const auto& k : contours)
            area += SignedArea(k);
        std::vector<CGlyphPoint> tris;
        ASSERT_TRUE(TessellateGlyphContours(contours, tris));
        ASSERT_EQ(tris.size() % 3, 0u);
        const int n = static_cast<int>(tris.size() / 3);
        EXPECT_GE(n, c.minTriangles);
        EXPECT_LE(n, c.maxTriangles);
        double filled = 0;
        for (std::size_t i = 0; i < tris.size(); i += 3) {
            const auto &a = tris[i], &b = tris[i + 1], &d = tris[i + 2];
            const double t = ((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x)) / 2;
            // No triangle may run clockwise, whichever way the contours run.
            EXPECT_GE(t, 0);
            filled += t;
            for (const auto* p : {&a, &b, &d}) {
                // The glyph origin is the upper left corner of the black box, so the box reaches
                // right in x and down in y. The slack covers rounding in the float metrics.
                EXPECT_GE(p->x, m.gmfptGlyphOriginX - 1e-4);
                EXPECT_LE(p->x, m.gmfptGlyphOriginX + m.gmfBlackBoxX + 1e-4);
                EXPECT_LE(p->y, m.gmfptGlyphOriginY + 1e-4);
                EXPECT_GE(p->y, m.gmfptGlyphOriginY - m.gmfBlackBoxY - 1e-4);
            }
        }
        // Triangles of non-negative area whose sum is the outline's area leave no room for a gap
        // to go unnoticed unless an overlap of the same size makes up for it.
        EXPECT_NEAR(filled, std::fabs(area), 1e-6);
        // TrueType outlines run clockwise around the ink.
        EXPECT_EQ(area < 0, clockwise);
    }
}

TEST_F(GlyphFont, DeviationDecidesHowFinelyCurvesAreCut) {
    size_t last = 0;
    // The values have to fall from one to the next, because each pass must yield strictly more
    // points than the one before.
    for (double deviation : {0.1, 0.025, 0.005, 0.001}) {
        CGlyphContours contours;
        CGlyphMetricsFloat m;
        ASSERT_TRUE(font.GetGlyph('O', deviation, contours, m));
        size_t points = 0;
        for (const auto& c : contours)
            points += c.size();
        EXPECT_GT(points, last) << deviation;
        last = points;
    }
}

TEST_F(GlyphFont, BlankAndMissingCharacters) {
    CGlyphContours contours;
    CGlyphMetricsFloat m;
    // A blank succeeds with no contours but keeps its advance width.
    ASSERT_TRUE(font.GetGlyph(' ', 0.025, contours, m));
    EXPECT_TRUE(contours.empty());
    EXPECT_GT(m.gmfCellIncX, 0.1f);
    // A private-use code point that the font has no glyph for: this succeeds too, but with an
    // advance of 0, which tells it from a blank.
    ASSERT_TRUE(font.GetGlyph(0x10FFFD, 0.025, contours, m));
    EXPECT_TRUE(contours.empty());
    EXPECT_EQ(m.gmfCellIncX, 0.0f);
    CGlyphSolid solid;
    // No contours make an empty solid, not an error.
    EXPECT_TRUE(BuildGlyphSolid(contours, true, 0.2, solid));
    EXPECT_EQ(solid.TriangleCount(), 0);
}

TEST_F(GlyphFont, SolidFacesPointOutwards) {
    CGlyphContours contours;
    CGlyphMetricsFloat m;
    bool clockwise = false;
    ASSERT_TRUE(font.GetGlyph('O', 0.025, contours, m, &clockwise));
    std::vector<CGlyphPoint> face;
    ASSERT_TRUE(TessellateGlyphContours(contours, face));
    size_t edges = 0;
    for (const auto& c : contours)
        edges += c.size();

    CGlyphSolid flat;
    ASSERT_TRUE(BuildGlyphSolid(contours, clockwise, 0, flat));
    // With no depth there is only the one face. The corner list holds three entries to a triangle,
    // hence the division.
    EXPECT_EQ(flat.TriangleCount(), static_cast<int>(face.size() / 3));

    CGlyphSolid solid;
    ASSERT_TRUE(BuildGlyphSolid(contours, clockwise, 0.2, solid));
    // Front and back repeat the face, and each contour edge adds a wall of two triangles. A square
    // glyph of 2 triangles and 4 edges would give 4 + 8 = 12.
    ASSERT_EQ(solid.TriangleCount(), static_cast<int>(2 * face.size() / 3 + 2 * edges));
    for (int t = 0; t < solid.TriangleCount(); ++t) {
        // Nine floats to a triangle: x, y and z of three corners. The normals are laid out alike,
        // and the first corner's normal is the one tested.
        const float* p = &solid.positions[9 * t];
        const float* n = &solid.normals[9 * t];
        // Winding agrees with the normal.
        const double ux = p[3] - p[0], uy = p[4] - p[1], uz = p[5] - p[2];
        const double vx = p[6] - p[0], vy = p[7] - p[1], vz = p[8] - p[2];
        const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
        // The cross product follows the winding, so a negative dot product would mean a triangle
        // turned against its normal. Zero is let through for triangles without area.
        ASSERT_GE(cx * n[0] + cy * n[1] + cz * n[2], 0) << t;
        for (int k = 0; k < 3; ++k) {
            // The solid goes back from z = 0 to minus its depth.
            ASSERT_GE(p[3 * k + 2], -0.2f - 1e-6f);
            ASSERT_LE(p[3 * k + 2], 0.0f);
        }
        // A normal without a z part belongs to a wall; the front and back faces are passed over.
        if (n[2] == 0) {
            // A point just outside a side wall is outside the ink.
            const double mx = (p[0] + p[3] + p[6]) / 3 + 1e-3 * n[0];
            const double my = (p[1] + p[4] + p[7]) / 3 + 1e-3 * n[1];
            ASSERT_EQ(Winding(contours, mx, my), 0) << t;
        }
    }
}

namespace {

// The outline helpers are the text object's own.
struct OutlineProbe : C3dObjectTTF {
    using C3dObjectTTF::AppendQuadBSplineToBezier;
    using C3dObjectTTF::CloseContour;
    using C3dObjectTTF::FixedFromDouble;
    using C3dObjectTTF::FloatFromFixed;
    using C3dObjectTTF::FloatXFromFixed;
    using C3dObjectTTF::fxDiv2;
    using C3dObjectTTF::GetTTOutline;
    using C3dObjectTTF::GetTTOutline2;
    using C3dObjectTTF::IntFromFixed;
    using C3dObjectTTF::MakeBezierFromQBSpline;
    using C3dObjectTTF::ShearMat;
    using C3dObjectTTF::TTPoint;
};

POINTFX Fx(double x, double y) {
    return {OutlineProbe::FixedFromDouble(x), OutlineProbe::FixedFromDouble(y)};
}

} // namespace

TEST(OutlineHelpers, FixedPointAndBezierPieces) {
    // Halves round up, towards positive infinity: 1.5 gives 2 but -1.5 gives -1, while -1.75 gives
    // -2.
    struct Case {
        double value;
        int rounded;
    } cases[] = {{1.5, 2}, {1.25, 1}, {-1.5, -1}, {-1.75, -2}, {0.499, 0}, {100.0, 100}};
    for (const auto& c : cases) {
        EXPECT_EQ(OutlineProbe::IntFromFixed(OutlineProbe::FixedFromDouble(c.value)), c.rounded) << c.value;
        // The fraction has 16 bits, so the way there and back may lose up to one step of 1/65536.
        EXPECT_NEAR(OutlineProbe::FloatFromFixed(OutlineProbe::FixedFromDouble(c.value)), c.value,
                    1.0 / 65536);
    }
    EXPECT_EQ(OutlineProbe::FixedFromDouble(1.5).value, 1);
    // Half of 65536 is 0x8000.
    EXPECT_EQ(OutlineProbe::FixedFromDouble(1.5).fract, 0x8000);
    // Gives the midpoint of its two arguments: (1 + 2) / 2.
    EXPECT_FLOAT_EQ(OutlineProbe::FloatFromFixed(OutlineProbe::fxDiv2(Fx(1, 0).x, Fx(2, 0).x)), 1.5f);
    MAT2 shear;
    OutlineProbe::ShearMat(&shear);
    EXPECT_FLOAT_EQ(OutlineProbe::FloatFromFixed(shear.eM21), 0.25f);

    OutlineProbe probe;
    probe.OutlineScaleX = 2;
    probe.OutlineOffsetX = 1;
    // Scale first, then offset: 1.5 * 2 + 1 = 4.
    EXPECT_FLOAT_EQ(probe.FloatXFromFixed(OutlineProbe::FixedFromDouble(1.5)), 4.0f);
    // Back to neutral, as the same probe converts the curves below.
    probe.OutlineScaleX = 1;
    probe.OutlineOffsetX = 0;

    std::vector<OutlineProbe::TTPoint> out;
    // The cubic's inner points lie two thirds of the way from each end to the quadratic control
    // point: from (0,0) towards (3,3) that is (2,2), and from (6,0) it is (4,2).
    const POINTFX spline[3] = {Fx(0, 0), Fx(3, 3), Fx(6, 0)};
    EXPECT_EQ(probe.MakeBezierFromQBSpline(out, spline), 4);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_NEAR(out[1].x, 2, 1e-4);
    EXPECT_NEAR(out[1].y, 2, 1e-4);
    EXPECT_NEAR(out[2].x, 4, 1e-4);
    EXPECT_NEAR(out[2].y, 2, 1e-4);

    // Two segments: the first ends midway between the two control points.
    out.clear();
    // Each segment adds three points, two controls and its end; the start point is not written.
    // The first segment ends at (2,1), midway between (1,1) and (3,1).
    EXPECT_EQ(probe.AppendQuadBSplineToBezier(out, Fx(0, 0), {Fx(1, 1), Fx(3, 1), Fx(4, 0)}), 6);
    ASSERT_EQ(out.size(), 6u);
    EXPECT_NEAR(out[2].x, 2, 1e-4);
    EXPECT_NEAR(out[2].y, 1, 1e-4);
    EXPECT_NEAR(out[5].x, 4, 1e-4);
    EXPECT_NEAR(out[5].y, 0, 1e-4);
    // Three more points lead from the end of the contour back to its first point, so the closing
    // piece is a cubic like the others.
    EXPECT_EQ(OutlineProbe::CloseContour(out, 6), 3);
    EXPECT_EQ(out.size(), 9u);
    EXPECT_EQ(out[8].x, out[0].x);
    // A contour length beyond the nine points held closes nothing and returns 0.
    EXPECT_EQ(OutlineProbe::CloseContour(out, 20), 0);
}

TEST_F(GlyphFont, NativeOutlinesFillTheVertexArray) {
    // Several glyphs' polygons in one buffer: more points than any fixed table would hold.
    std::vector<BYTE> buffer;
    for (char c : std::string("@&%$8BSQgw")) {
        std::vector<BYTE> one;
        ASSERT_TRUE(font.GetNativeOutline(static_cast<unsigned char>(c), one));
        ASSERT_FALSE(one.empty());
        // The outlines stand one behind the other, so the walk has to go on from one glyph's
        // polygons to the next.
        buffer.insert(buffer.end(), one.begin(), one.end());
    }
    OutlineProbe probe;
    const int n = probe.GetTTOutline2(buffer.data(), static_cast<DWORD>(buffer.size()));
    EXPECT_GT(n, 500);
    ASSERT_EQ(probe.Vertices->GetCount(), n);
    for (int i = 0; i < n; ++i) {
        const C3dPoint* p = probe.Vertices->GetPoint(i);
        // The glyphs lie on top of each other at one origin, with no advance between them, so one
        // glyph's bounds hold for the whole array.
        ASSERT_GT(p->x, -0.2);
        ASSERT_LT(p->x, 1.2);
        ASSERT_GT(p->y, -0.5);
        ASSERT_LT(p->y, 1.1);
        ASSERT_EQ(p->z, 0);
    }
    const int polyline = probe.GetTTOutline(buffer.data(), static_cast<DWORD>(buffer.size()));
    EXPECT_GT(polyline, 100);
    // The second walk replaces the points of the first instead of adding to them.
    EXPECT_EQ(probe.Vertices->GetCount(), polyline);

    // A buffer cut short or claiming more than it holds ends the walk inside its bounds.
    for (DWORD cut : {DWORD(3), DWORD(17), static_cast<DWORD>(buffer.size() - 5)}) {
        // A copy of exactly this length, so a read past the cut would leave the vector and not
        // land in the rest of the larger buffer.
        std::vector<BYTE> part(buffer.begin(), buffer.begin() + cut);
        EXPECT_LE(probe.GetTTOutline2(part.data(), cut), n);
    }
    std::vector<BYTE> bad = buffer;
    const DWORD huge = 0x7FFFFFFF;
    // The polygon's own byte count comes first in its header. Here it exceeds the buffer, so the
    // walk has to refuse the polygon and report no points.
    std::memcpy(bad.data(), &huge, sizeof(huge));
    EXPECT_EQ(probe.GetTTOutline2(bad.data(), static_cast<DWORD>(bad.size())), 0);
    // A null buffer yields 0 even with a size given.
    EXPECT_EQ(probe.GetTTOutline2(nullptr, 100), 0);
}
