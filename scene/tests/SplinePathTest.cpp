// Paths: kinds and default points, curve points from control points, point queries, copy and the
// block text (including counts from a damaged file).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "fw/Reporter.h"
#include "vexel/3dObject.h"
#include "vexel/3dObjectSplineExtrude.h"
#include "vexel/3dSplinePath.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"

namespace {
// The ASSERT leaves only this helper: a null point fails the test without being dereferenced, but
// the caller carries on with its next check.
void Expect(const C3dPoint* p, double x, double y, double z, const std::string& what) {
    ASSERT_NE(p, nullptr) << what;
    EXPECT_NEAR(p->x, x, 1e-9) << what;
    EXPECT_NEAR(p->y, y, 1e-9) << what;
    EXPECT_NEAR(p->z, z, 1e-9) << what;
}

// The default method is 0, so AddVertice puts the points straight into Vertices and no
// InitVertices call is needed.
std::unique_ptr<C3dSplinePath> Polyline(std::initializer_list<std::array<double, 3>> points, int closed) {
    auto path = std::make_unique<C3dSplinePath>(PATH_FREEFORM);
    path->m_CloseSpline = closed;
    for (const auto& p : points)
        path->AddVertice(p[0], p[1], p[2]);
    return path;
}

// Reads the saved file through CDefinitionFile, the same line reader the object text goes through,
// and joins the lines with CR LF so that the result can be edited as a string and written back.
std::string PlainText(const std::string& path) {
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

// Writes the path as an object file, edits its plain text and reads it back through the class factory.
std::unique_ptr<C3dSplinePath> RoundTrip(const std::string& file, C3dSplinePath& path,
                                         const std::string& edit = "", const std::string& with = "") {
    EXPECT_EQ(path.SaveObject(file.c_str(), nullptr), 1);
    std::string text = PlainText(file);
    // Without an edit the text goes back unchanged. Otherwise only the first match is replaced,
    // and the check on npos is needed because replace would throw there and end the test instead
    // of reporting the missing text.
    if (!edit.empty()) {
        const auto at = text.find(edit);
        EXPECT_NE(at, std::string::npos) << edit;
        if (at != std::string::npos) text.replace(at, edit.size(), with);
    }
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadObject opens it. Binary mode keeps the CR LF pairs as they are.
    std::ofstream(file, std::ios::binary) << text;
    std::unique_ptr<C3dObject> back(C3dObject::LoadObject(file.c_str(), nullptr, nullptr));
    EXPECT_NE(dynamic_cast<C3dSplinePath*>(back.get()), nullptr);
    // Ownership moves from the base pointer to the returned one. The result is null when nothing
    // was loaded, so callers assert on it before use.
    return std::unique_ptr<C3dSplinePath>(dynamic_cast<C3dSplinePath*>(back.release()));
}

// Gives the file tests a temporary directory; the plain TEST cases above and below need none.
class SplinePathFile : public TempDirTest {};
} // namespace

TEST(SplinePath, KindsGetTheirDefaultsNamesAndNumbers) {
    // Must exist before the first path, since the numbers in the names checked below count from
    // this reset.
    C3dWorld world; // resets the counters
    C3dSplinePath first(PATH_LINE);
    EXPECT_EQ(first.m_SequenceNumber, 0u);
    EXPECT_EQ(first.Name, "LINE_0");
    EXPECT_EQ(first.ObjectType, 3);
    EXPECT_EQ(first.m_CloseSpline, 0);
    ASSERT_EQ(first.GetCount(), 5);
    for (int i = 0; i < 5; ++i)
        Expect(first.Vertices->GetPoint(i), -3 + 1.5 * i, 0, 0, "line point " + std::to_string(i));

    C3dSplinePath freeform(PATH_FREEFORM);
    // All kinds draw from one counter: the line took 0, this path takes 1, the unnamed PATH_NONE
    // still uses up 2, and the layer gets 3 with no underscore in its name.
    EXPECT_EQ(freeform.Name, "FREEFORM_1");
    EXPECT_EQ(freeform.GetCount(), 0);
    EXPECT_EQ(freeform.m_CloseSpline, 0);
    C3dSplinePath internal(PATH_NONE);
    EXPECT_EQ(internal.Name, "");
    EXPECT_EQ(internal.m_CloseSpline, 1);
    C3dSplinePath layer(PATH_LAYER);
    EXPECT_EQ(layer.Name, "LAYER3");
    EXPECT_EQ(vexel::SplinePathCounter(), 4u);
    // A swept shape's two paths draw numbers too.
    C3dObjectSplineExtrude extrusion;
    // The counter stood at 4, the extrusion's two paths took 4 and 5, so this one gets 6.
    EXPECT_EQ(C3dSplinePath(PATH_LINE).Name, "LINE_6");
}

TEST(SplinePath, ShapedKindsGetTheirOutlines) {
    // (index, x, z) of points in the plane y = 0; the index counts control points for the circle and
    // the ellipse, linear points for the others.
    struct At {
        int i;
        double x, z;
    };
    const double d = M_PI / 180;
    // Half the sideways shift of a parallelogram 4 high with a 30 degree slant: 4 / tan 30 is
    // about 6.93, so e is about 3.46 and the first corner lies at x = -6.46.
    const double e = 4 / std::tan(30 * d) / 2;
    // The float 0.2f differs from the double 0.2 by about 3e-9, more than the 1e-9 that Expect
    // allows, so the expected value has to start from the float as well.
    const double h = static_cast<double>(0.2f); // the layer's height
    struct Case {
        PathType kind;
        const char* name;
        // Counts expected straight after construction. The circle's 12 control points at 5 curve
        // points per segment give 60 linear ones, while the outlines with method 0 have no control
        // points. The tool arc has four control points but no curve until InitVertices is called.
        int method, closed, control, linear;
        std::vector<At> points;
    } cases[] = {
        {PATH_CIRCLE, "CIRCLE_0", 2, 1, 12, 60, {{0, 1, 0}, {3, 0, 1}}},
        {PATH_ELLIPSE, "ELLIPSE_1", 2, 1, 12, 60, {{0, 1, 0}, {3, 0, 0.75}}},
        {PATH_SECTOR, "SECTOR_2", 0, 1, 0, 19, {{0, 1, 0}, {18, 0, 1}}},
        {PATH_SEGMENT, "SEGMENT_3", 0, 1, 0, 38, {{0, 0, 0}, {1, 0, -1}, {37, 0, 1}}},
        {PATH_RING, "RING_4", 0, 1, 0, 38, {{0, 1, 0}, {9, -1, 0}, {19, 0.75, 0}, {37, 0.75, 0}}},
        {PATH_LAYER, "LAYER5", 0, 1, 0, 12, {{0, 1, 0}, {5, std::sqrt(1 - h * h), h}, {11, -1, 0}}},
        {PATH_TRIANGLE, "TRIANGLE_6", 0, 1, 0, 3, {{0, -3, -2}, {1, 3, -2}, {2, 0, 2}}},
        {PATH_SQUARE, "SQUARE_7", 0, 1, 0, 4, {{0, -3, -3}, {2, 3, 3}}},
        {PATH_RECTANGLE, "RECTANGLE_8", 0, 1, 0, 4, {{1, 3, -2}, {3, -3, 2}}},
        {PATH_NSIDE,
         "N_SIDE_9",
         0,
         1,
         0,
         8,
         {{0, 2, 0}, {2, 0, 2}, {7, 2 * std::cos(315 * d), 2 * std::sin(315 * d)}}},
        {PATH_STAR,
         "STAR_10",
         0,
         1,
         0,
         10,
         {{0, 0, 1}, {1, 0.5 * std::cos(126 * d), 0.5 * std::sin(126 * d)}}},
        {PATH_DIAMOND, "DIAMOND_11", 0, 1, 0, 4, {{0, 3, 0}, {1, 0, 2}, {3, 0, -2}}},
        {PATH_PARALLELOGRAM, "PARALLELOGRAM_12", 0, 1, 0, 4, {{0, -3 - e, -2}, {2, 3 + e, 2}}},
        {PATH_TRAPEZOID, "TRAPEZOID_13", 0, 1, 0, 4, {{0, -3, 0}, {1, 3, 0}, {2, 1.5, 0}, {3, -1.5, 0}}},
        {PATH_TOOLARC, "TOOLARC_14", 0, 0, 4, 0, {{3, 0, 0}}},
    };
    // Resets the counter, so the number in each expected name is the row's place in the table;
    // moving or inserting a row means renumbering the names after it.
    C3dWorld world;
    for (const Case& c : cases) {
        C3dSplinePath path(c.kind);
        EXPECT_EQ(path.Name, c.name);
        EXPECT_EQ(path.m_Method, c.method) << c.name;
        EXPECT_EQ(path.m_CloseSpline, c.closed) << c.name;
        EXPECT_EQ(path.m_CCW, 1) << c.name;
        ASSERT_EQ(path.m_CtrlPoints->GetCount(), c.control) << c.name;
        ASSERT_EQ(path.GetCount(), c.linear) << c.name;
        // The table's point indexes refer to control points where the row expects some, and to
        // linear points otherwise.
        C3dPointArray* list = c.control ? path.m_CtrlPoints : path.Vertices;
        for (const At& a : c.points)
            Expect(list->GetPoint(a.i), a.x, 0, a.z, std::string(c.name) + " point " + std::to_string(a.i));
    }

    // Changed settings: counts from the increments, and no points where a count would be below 1.
    struct Change {
        PathType kind;
        const char* what;
        // The lambdas capture nothing, so they convert to a plain function pointer. The sector of
        // 0.7 by 0.1 probes rounding: in double arithmetic the quotient falls just below 7, and
        // the expected 7 points are the start plus six whole steps.
        void (*set)(C3dSplinePath&);
        int points;
        std::vector<At> at;
    } changes[] = {
        {PATH_RING,
         "ring of 350 by 20",
         [](C3dSplinePath& p) { p.m_Angle = 350; },
         36,
         {{17, std::cos(340 * d), std::sin(340 * d)},
          {18, 0.75 * std::cos(350 * d), 0.75 * std::sin(350 * d)}}},
        {PATH_SECTOR,
         "sector of 0.7 by 0.1",
         [](C3dSplinePath& p) { p.m_Angle = 0.7, p.m_AngularInc = 0.1; },
         7,
         {}},
        {PATH_STAR,
         "star of 6",
         [](C3dSplinePath& p) { p.m_Increment = 6; },
         12,
         {{0, 0, 1}, {1, 0.5 * std::cos(120 * d), 0.5 * std::sin(120 * d)}}},
        {PATH_PARALLELOGRAM,
         "parallelogram of 90",
         [](C3dSplinePath& p) { p.m_Angle = 90; },
         4,
         {{0, -3, -2}, {2, 3, 2}}},
        {PATH_SEGMENT,
         "segment narrower than one increment",
         [](C3dSplinePath& p) { p.m_Angle = -88; },
         2,
         {{0, 0, 0}, {1, 0, -1}}},
        {PATH_CIRCLE, "circle by 400", [](C3dSplinePath& p) { p.m_AngularInc = 400; }, 0, {}},
        {PATH_CIRCLE, "circle by 0", [](C3dSplinePath& p) { p.m_AngularInc = 0; }, 0, {}},
        {PATH_ELLIPSE, "ellipse by -30", [](C3dSplinePath& p) { p.m_AngularInc = -30; }, 0, {}},
        {PATH_SECTOR, "sector by 0", [](C3dSplinePath& p) { p.m_AngularInc = 0; }, 0, {}},
        {PATH_SEGMENT, "segment by 0", [](C3dSplinePath& p) { p.m_AngularInc = 0; }, 0, {}},
        {PATH_RING, "ring by 0", [](C3dSplinePath& p) { p.m_AngularInc = 0; }, 0, {}},
        {PATH_LAYER, "layer by 0", [](C3dSplinePath& p) { p.m_AngularInc = 0; }, 0, {}},
        {PATH_NSIDE, "polygon of no sides", [](C3dSplinePath& p) { p.m_Sides = 0; }, 0, {}},
        {PATH_STAR, "star of no tips", [](C3dSplinePath& p) { p.m_Increment = 0; }, 0, {}},
    };
    for (const Change& c : changes) {
        C3dSplinePath path(c.kind);
        c.set(path);
        // The constructor has already built the default outline, so this call must discard it
        // before applying the new settings. That is what makes an expected count of 0 meaningful:
        // a circle by 400 degrees has less than one step in 360 and must end up empty.
        path.InitCtrlPoints();
        // Chosen by kind and not by count, because some rows expect the control list itself to be
        // empty.
        C3dPointArray* list =
            c.kind == PATH_CIRCLE || c.kind == PATH_ELLIPSE ? path.m_CtrlPoints : path.Vertices;
        EXPECT_EQ(list->GetCount(), c.points) << c.what;
        for (const At& a : c.at)
            Expect(list->GetPoint(a.i), a.x, 0, a.z, std::string(c.what) + " point " + std::to_string(a.i));
    }
}

TEST(SplinePath, CurvePointsFollowTheMethod) {
    struct Case {
        const char* name;
        int method;
        int closed;
        int controls; // (i, i % 2, 0) for i = 0 .. controls - 1
        int perSeg;
        // An open Bezier gives (controls - 1) * perSeg + 1 points, so 2 * 5 + 1 = 11, and a single
        // control point still gives 1. The open B-spline and Catmull-Rom lack the extra point: 3 *
        // 7 = 21, and none for a single control. Closed curves have as many segments as controls:
        // 3 * 5 = 15.
        int count;
    } cases[] = {
        {"open Bezier", 1, 0, 3, 5, 11},           {"closed Bezier", 1, 1, 3, 5, 15},
        {"open Bezier, one point", 1, 0, 1, 5, 1}, {"closed B-spline", 2, 1, 4, 5, 20},
        {"open B-spline", 2, 0, 2, 5, 5},          {"open Catmull-Rom", 3, 0, 2, 5, 5},
        {"open, one point", 3, 0, 1, 5, 0},        {"more points per segment", 2, 0, 4, 7, 21},
    };
    for (const Case& c : cases) {
        C3dSplinePath path(PATH_FREEFORM);
        // Set before the points are added, since with a spline method AddVertice fills the control
        // points and with method 0 the linear ones.
        path.m_Method = c.method;
        path.m_CloseSpline = c.closed;
        path.m_PointsPerSeg = c.perSeg;
        for (int i = 0; i < c.controls; ++i)
            EXPECT_EQ(path.AddVertice(i, i % 2, 0), i) << c.name;
        path.InitVertices();
        EXPECT_EQ(path.GetCount(), c.count) << c.name;
    }

    C3dSplinePath bezier(PATH_FREEFORM);
    bezier.m_Method = 1;
    bezier.AddVertice(0, 0, 0);
    bezier.AddVertice(1, 1, 0);
    bezier.AddVertice(2, 0, 0);
    bezier.InitVertices();
    // Point 5 of 0 to 10 lies at t = 0.5, where the three controls weigh 0.25, 0.5 and 0.25. That
    // gives x = 0.5 + 0.5 = 1 and y = 0.5, so the curve does not touch the middle control point.
    Expect(bezier.Vertices->GetPoint(5), 1, 0.5, 0, "Bezier middle");
    Expect(bezier.Vertices->GetPoint(10), 2, 0, 0, "Bezier end");

    // A closed Catmull-Rom curve passes through its control points and ends on the first.
    C3dSplinePath rom(PATH_FREEFORM);
    rom.m_Method = 3;
    rom.m_CloseSpline = 1;
    for (auto [x, y] : {std::pair{0, 0}, {4, 0}, {4, 4}, {0, 4}})
        rom.AddVertice(x, y, 0);
    rom.InitVertices();
    ASSERT_EQ(rom.GetCount(), 20);
    // Each segment's five points end on its far control point, so index 4 is the second control
    // and index 19, the last of the fourth segment, is back at the first.
    Expect(rom.Vertices->GetPoint(4), 4, 0, 0, "through a control point");
    Expect(rom.Vertices->GetPoint(19), 0, 0, 0, "closed end");

    // The tool arc runs from its start about its centre to its end in steps of Angular Inc.
    C3dSplinePath arc(PATH_TOOLARC);
    ASSERT_EQ(arc.m_CtrlPoints->GetCount(), 4);
    // With the remaining control points left at the origin this is a quarter circle of radius 2.
    // Its 90 degrees in steps of 5 give 18 + 1 = 19 points, so point 9 lies at 45 degrees.
    arc.m_CtrlPoints->GetPoint(0)->SetOrigin(2, 0, 0);
    arc.m_CtrlPoints->GetPoint(2)->SetOrigin(0, 2, 0);
    arc.InitVertices();
    ASSERT_EQ(arc.GetCount(), 19);
    Expect(arc.Vertices->GetPoint(0), 2, 0, 0, "arc start");
    Expect(arc.Vertices->GetPoint(9), 2 * std::cos(M_PI / 4), 2 * std::sin(M_PI / 4), 0, "arc middle");
    Expect(arc.Vertices->GetPoint(18), 0, 2, 0, "arc end");

    // Points per segment below one (a damaged file) leave the points as they are.
    rom.m_PointsPerSeg = -3;
    rom.InitVertices();
    EXPECT_EQ(rom.GetCount(), 20);
}

TEST(SplinePath, PointQueries) {
    auto open = Polyline({{0, 0, 0}, {0, 2, 0}, {3, 2, 0}}, 0);
    auto closed = Polyline({{0, 0, 0}, {0, 2, 0}, {3, 2, 0}}, 1);
    // Compares addresses, so the query must hand out the stored point and not a copy. An open path
    // clamps the index to its ends, while a closed one wraps it: of three points, -1 is point 2
    // and 4 is point 1.
    EXPECT_EQ(open->GetPoint(-1), open->Vertices->GetPoint(0));
    EXPECT_EQ(open->GetPoint(7), open->Vertices->GetPoint(2));
    EXPECT_EQ(closed->GetPoint(-1), closed->Vertices->GetPoint(2));
    EXPECT_EQ(closed->GetPoint(4), closed->Vertices->GetPoint(1));

    struct Case {
        C3dSplinePath* path;
        int i;
        int ok;
        // The direction runs from a point to the next one. The last point of an open path takes
        // that of the segment leading to it, here +x, while a closed path goes on to the first
        // point: from (3, 2) to (0, 0), proportional to (-0.6, -0.4).
        double d[3];
    } cases[] = {{open.get(), 0, 1, {0, 1, 0}},
                 {open.get(), 2, 1, {1, 0, 0}},
                 {closed.get(), 2, 1, {-0.6, -0.4, 0}},
                 {open.get(), 3, 0, {0, 0, 0}},
                 {open.get(), -1, 0, {0, 0, 0}}};
    for (const Case& c : cases) {
        // Filled with 9 so that the failing cases show the output being set to zero, not merely
        // left alone.
        double d[3] = {9, 9, 9};
        EXPECT_EQ(c.path->GetDirectionVec(c.i, d), c.ok) << c.i;
        // The table's vectors need not have unit length; they are scaled here, and a zero vector
        // stays zero without a division by zero.
        const double len = std::sqrt(c.d[0] * c.d[0] + c.d[1] * c.d[1] + c.d[2] * c.d[2]);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(d[k], len > 0 ? c.d[k] / len : 0, 1e-12) << c.i;
    }
    auto single = Polyline({{1, 1, 1}}, 0);
    double d[3] = {9, 9, 9};
    // A lone point has no direction, yet the call succeeds and yields a zero vector, so a return
    // of 1 does not promise a unit vector.
    EXPECT_EQ(single->GetDirectionVec(0, d), 1);
    EXPECT_EQ(d[0] * d[0] + d[1] * d[1] + d[2] * d[2], 0);

    double a = 9, b = 9;
    EXPECT_EQ(open->GetDirectionRotation(0, &a, &b), 1); // along +y
    EXPECT_NEAR(a, 0, 1e-12);
    EXPECT_NEAR(b, 0, 1e-12);
    EXPECT_EQ(open->GetDirectionRotation(5, &a, &b), 0);
    EXPECT_EQ(a + b, 0);

    struct Rotation {
        double to[3];
        // Angles in degrees. The direction +y is the resting position with no rotation, which is
        // why the two-angle form above also expects zeros for it.
        double rot[3];
    } rotations[] = {{{0, 1, 0}, {0, 0, 0}}, {{0, 0, 1}, {90, 0, 0}}, {{1, 0, 0}, {90, 0, -90}}};
    for (const Rotation& r : rotations) {
        auto path = Polyline({{0, 0, 0}, {r.to[0], r.to[1], r.to[2]}}, 0);
        double rot[3];
        EXPECT_EQ(path->GetDirectionRotation(0, rot), 1);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(rot[k], r.rot[k], 1e-9) << r.to[0] << r.to[1] << r.to[2];
    }
}

TEST(SplinePath, CopyCarriesThePointsIntoWorldCoordinatesWhenAsked) {
    auto path = Polyline({{0, 0, 0}, {1, 2, 3}}, 0);
    path->Name = "P";
    path->SetOrigin(10, 0, 0, 0, 0);
    C3dSplinePath moved(PATH_NONE), plain(PATH_NONE);
    // The second argument decides about the points and the origin together. With 1 the x of 1
    // becomes 11 and the origin of 10 is carried over too; with 0 the points stay local and the
    // target's origin remains 0.
    EXPECT_EQ(path->Copy(&moved, 1), 1);
    EXPECT_EQ(path->Copy(&plain, 0), 1);
    EXPECT_EQ(path->Copy(nullptr, 1), 0);
    Expect(moved.Vertices->GetPoint(1), 11, 2, 3, "transformed");
    Expect(plain.Vertices->GetPoint(1), 1, 2, 3, "as they are");
    EXPECT_EQ(moved.Origin[0], 10);
    EXPECT_EQ(plain.Origin[0], 0);
    EXPECT_EQ(moved.Name, "P");
    // A PATH_NONE path starts out closed, so 0 here shows that the flag was copied.
    EXPECT_EQ(moved.m_CloseSpline, 0);
    EXPECT_EQ(moved.m_Method, 0);
}

TEST_F(SplinePathFile, TheBlockKeepsTheEditedPoints) {
    // A polyline keeps its linear points; a spline keeps its control points and recomputes the curve.
    auto polyline = Polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 1);
    polyline->Name = "OUTLINE";
    polyline->m_Radius = 2.5;
    std::unique_ptr<C3dSplinePath> back = RoundTrip(Path("poly.obj"), *polyline);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Name, "OUTLINE");
    EXPECT_EQ(back->m_Type, PATH_FREEFORM);
    EXPECT_EQ(back->m_CloseSpline, 1);
    // Compared exactly, which works because 2.5 survives the trip through text without rounding.
    EXPECT_EQ(back->m_Radius, 2.5);
    // Closing is kept as a flag only; the first point is not repeated at the end, so three points
    // stay three.
    ASSERT_EQ(back->GetCount(), 3);
    Expect(back->Vertices->GetPoint(2), 1, 1, 0, "polyline");

    C3dSplinePath spline(PATH_FREEFORM);
    spline.m_Method = 1;
    spline.AddVertice(0, 0, 0);
    spline.AddVertice(1, 1, 0);
    spline.AddVertice(2, 0, 0);
    spline.InitVertices();
    back = RoundTrip(Path("spline.obj"), spline);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->m_CtrlPoints->GetCount(), 3);
    ASSERT_EQ(back->GetCount(), 11);
    Expect(back->Vertices->GetPoint(5), 1, 0.5, 0, "recomputed");

    // A count of 0 empties the list of the kind constructed for reading.
    C3dSplinePath empty(PATH_FREEFORM);
    back = RoundTrip(Path("empty.obj"), empty);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetCount(), 0);
}

TEST_F(SplinePathFile, AnImpossiblePointCountIsADamagedFileNotACrash) {
    auto path = Polyline({{0, 0, 0}, {1, 0, 0}}, 0);
    // Both values are valid ints, so they reach the check on the count instead of failing as
    // numbers: one is negative and the other far more than the file holds.
    for (const char* count : {"-4", "2000000000"}) {
        // A new reporter for each count starts with no boxes, so exactly one message must come
        // from this load.
        fw::RecordingReporter reporter;
        // The search text must match the saved line to the space, and its 2 is the number of
        // points in the path above; a change to either makes RoundTrip report the text as not
        // found.
        std::unique_ptr<C3dSplinePath> back = RoundTrip(Path("bad.obj"), *path, "Num Points    < 2 >",
                                                        std::string("Num Points    < ") + count + " >");
        // The load still returns an object for a damaged count; the problem is reported through
        // the message box and not by a null result.
        ASSERT_NE(back, nullptr) << count;
        ASSERT_EQ(reporter.Boxes().size(), 1u) << count;
        EXPECT_NE(std::string(reporter.Boxes()[0].request.text.GetString()).find("point count"),
                  std::string::npos)
            << count;
    }
}
