#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geom/contour.h"

using namespace zel::geom;

namespace {

V3 onCircle(const V3& c, double r, double deg, double z = 0) {
    return {c[0] + r * std::cos(deg * kDeg), c[1] + r * std::sin(deg * kDeg), z};
}

// Distance of p from the output path: lines between the moves' ends, arcs through their centres.
double pathDistance(const V3& p, const std::vector<V3>& pts, const std::vector<FitMove>& moves) {
    double best = 1e300;
    size_t from = 0;
    for (const FitMove& mv : moves) {
        const V3 &a = pts[from], &b = pts[mv.to];
        if (mv.arc) {
            Arc arc;
            EXPECT_TRUE(arcFromCl(a, mv.centre, mv.axis, b, arc));
            // Exact for a plane arc: the nearest point of the circle when it lies within the sweep.
            V3 w = p - arc.centre;
            double h = dot(w, arc.axis);
            V3 in = w - h * arc.axis;
            V3 u = a - arc.centre;
            double ang = std::atan2(dot(cross(u, in), arc.axis), dot(u, in));
            if (ang < 0) ang += 2 * kPi;
            if (ang <= arc.sweep)
                best = std::min(best, std::hypot(norm(in) - arc.radius, h - arc.rise * ang / arc.sweep));
            best = std::min({best, dist(p, a), dist(p, b)});
        } else {
            V3 d = b - a;
            double t = dot(d, d) > 0 ? std::clamp(dot(p - a, d) / dot(d, d), 0.0, 1.0) : 0;
            best = std::min(best, dist(p, a + t * d));
        }
        from = mv.to;
    }
    return best;
}

} // namespace

// The centre words of each form for arcs in each principal plane, both senses.
TEST(CircleForms, WordsOfEachForm) {
    struct Case {
        V3 axis, start, centre;
        int plane;
    } cases[] = {
        {{0, 0, 1}, {7, -6, 5}, {1, 2, 5}, 0},
        {{0, 0, -1}, {7, -6, 5}, {1, 2, 5}, 0},
        {{0, 1, 0}, {7, 3, -6}, {1, 3, 2}, 1},
        {{-1, 0, 0}, {4, 7, -6}, {4, 1, 2}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plane);
        V3 end = c.centre + mul(rotAxis(c.axis, kPi / 2), c.start - c.centre);
        Arc a;
        ASSERT_TRUE(arcFromCl(c.start, c.centre + 3.0 * c.axis, c.axis, end, a));
        EXPECT_EQ(principalPlane(a.axis), c.plane);
        EXPECT_NEAR(a.sweep, kPi / 2, 1e-12);
        EXPECT_NEAR(a.radius, 10, 1e-12);
        V3 d = c.start - c.centre;
        V3 expect[4] = {c.centre, -1.0 * d, d, {std::fabs(d[0]), std::fabs(d[1]), std::fabs(d[2])}};
        for (int type = 0; type < 4; ++type)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(circleWords(a, type).w[k], expect[type][k], 1e-12) << type << k;
        EXPECT_NEAR(circleWords(a, 4).r, 10, 1e-12);
    }
    // Over 180 degrees the radius is negative; the same point is a full circle.
    Arc big, full;
    ASSERT_TRUE(arcFromCl({10, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, -10, 0}, big));
    EXPECT_NEAR(big.sweep, 1.5 * kPi, 1e-12);
    EXPECT_NEAR(circleWords(big, 4).r, -10, 1e-12);
    ASSERT_TRUE(arcFromCl({10, 0, 0}, {0, 0, 0}, {0, 0, 1}, {10, 0, 0}, full));
    EXPECT_NEAR(full.sweep, 2 * kPi, 1e-12);
    EXPECT_FALSE(arcFromCl({0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, full));
    EXPECT_EQ(principalPlane({0, 1, 1}), -1);
}

TEST(CircleForms, QuadrantPiecesEndOnTheAxes) {
    Arc a;
    V3 c{1, 2, 0};
    ASSERT_TRUE(arcFromCl(onCircle(c, 10, 30), c, {0, 0, 1}, onCircle(c, 10, 200, -6), a));
    std::vector<Arc> p = quadrantPieces(a, {1, 0, 0});
    ASSERT_EQ(p.size(), 3u);
    V3 ends[3] = {onCircle(c, 10, 90, -6 * 60.0 / 170), onCircle(c, 10, 180, -6 * 150.0 / 170),
                  onCircle(c, 10, 200, -6)};
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(p[k].end[i], ends[k][i], 1e-9) << k << i;
    EXPECT_EQ(p[1].start, p[0].end);
    // Clockwise, starting on a boundary: whole quadrants.
    ASSERT_TRUE(arcFromCl(onCircle(c, 10, 0), c, {0, 0, -1}, onCircle(c, 10, 180), a));
    EXPECT_EQ(quadrantPieces(a, {1, 0, 0}).size(), 2u);
    EXPECT_EQ(equalPieces(a, 3).size(), 3u);
}

// Chords keep within the tolerance and the longest chord; the deviation is measured on the curve.
TEST(CircleForms, ChordsWithinToleranceAndLength) {
    Arc a;
    ASSERT_TRUE(arcFromCl({50, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 50, -5}, a));
    struct Case {
        double tol, chord;
    } cases[] = {{0.01, 0}, {0.001, 0}, {0.5, 2}, {1e-6, 0}};
    for (const Case& c : cases) {
        std::vector<V3> pts = chords(a, c.tol, c.chord);
        ASSERT_FALSE(pts.empty());
        EXPECT_EQ(pts.back(), a.end);
        EXPECT_LE(chordDeviation(a, pts), c.tol * 1.001 + 1e-9) << c.tol;
        if (c.chord == 0) {
            EXPECT_GT(chordDeviation(a, pts), c.tol * 0.5) << "not more chords than needed";
        }
        V3 from = a.start;
        for (const V3& p : pts) {
            if (c.chord > 0) {
                EXPECT_LE(dist(from, p), c.chord + 1e-9);
            }
            from = p;
        }
    }
}

// A tessellated circle and a tessellated spiral: fewer moves, every CL point on the output path.
TEST(ArcFit, TessellatedCircleAndSpiral) {
    for (bool spiral : {false, true}) {
        SCOPED_TRACE(spiral);
        std::vector<V3> pts;
        for (int k = 0; k <= 700; ++k) {
            double r = spiral ? 10 + 0.004 * k : 20;
            pts.push_back(onCircle({5, 5, 0}, r, k * 0.5));
        }
        ArcFitOptions o;
        o.arcs = true;
        o.tolPoint = o.tolRadius = 0.005;
        std::vector<FitMove> fit = fitPath(pts, o);
        EXPECT_LT(fit.size(), spiral ? pts.size() / 5 : 3u);
        EXPECT_EQ(fit.back().to, pts.size() - 1);
        for (const V3& p : pts)
            EXPECT_LE(pathDistance(p, pts, fit), 0.005 + 1e-9);
        for (const FitMove& mv : fit)
            EXPECT_TRUE(mv.arc);
    }
}

// Limits: too few points, a radius outside the range, a plane not allowed, a reversal.
TEST(ArcFit, LimitsKeepTheMoves) {
    std::vector<V3> arc;
    for (int k = 0; k <= 6; ++k)
        arc.push_back(onCircle({0, 0, 0}, 10, k * 2.0));
    ArcFitOptions o;
    o.arcs = true;
    EXPECT_EQ(fitPath(arc, o).size(), 1u);
    struct Case {
        const char* what;
        void (*set)(ArcFitOptions&);
    } cases[] = {
        {"points", [](ArcFitOptions& x) { x.minPoints = 8; }},
        {"radius", [](ArcFitOptions& x) { x.maxRadius = 5; }},
        {"angle", [](ArcFitOptions& x) { x.minAngle = 45; }},
        {"bulge over a move", [](ArcFitOptions& x) { x.tolPoint = 0.001; }},
        {"plane", [](ArcFitOptions& x) { x.xy = false; }},
    };
    for (const Case& c : cases) {
        ArcFitOptions x = o;
        c.set(x);
        std::vector<FitMove> fit = fitPath(arc, x);
        EXPECT_EQ(fit.size(), arc.size() - 1) << c.what;
    }
    // An arc in a tilted plane only with any plane allowed.
    std::vector<V3> tilted;
    M3 tilt = rotAxis({1, 0, 0}, 0.5);
    for (const V3& p : arc)
        tilted.push_back(mul(tilt, p));
    EXPECT_EQ(fitPath(tilted, o).size(), arc.size() - 1);
    o.anyPlane = true;
    ASSERT_EQ(fitPath(tilted, o).size(), 1u);
    EXPECT_NEAR(dot(fitPath(tilted, o)[0].axis, mul(tilt, V3{0, 0, 1})), 1, 1e-9);
    // A zigzag is no arc.
    std::vector<V3> zig = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}};
    EXPECT_EQ(fitPath(zig, o).size(), 4u);
}

// Line fit joins collinear moves within the tolerance and keeps corners and reversals.
TEST(LineFit, JoinsCollinearRuns) {
    std::vector<V3> pts = {{0, 0, 0}, {1, 0.001, 0}, {2, -0.001, 0}, {3, 0, 0},
                           {3, 1, 0}, {3, 2, 0},     {3, 1.5, 0}};
    ArcFitOptions o;
    o.lines = true;
    o.lineTol = 0.005;
    std::vector<FitMove> fit = fitPath(pts, o);
    ASSERT_EQ(fit.size(), 3u);
    EXPECT_EQ(fit[0].to, 3u);
    EXPECT_EQ(fit[1].to, 5u);
    EXPECT_EQ(fit[2].to, 6u);
    o.lineTol = 0.0001;
    EXPECT_EQ(fitPath(pts, o).size(), 5u);
}

// A known rational curve (a quarter circle as a quadratic) and a cubic: points, chords, checks.
TEST(Nurbs, EvaluatesAndLinearises) {
    Nurbs q;
    q.order = 3;
    q.poles = {{10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    q.weights = {1, std::sqrt(0.5), 1};
    q.knots = {0, 0, 0, 1, 1, 1};
    ASSERT_TRUE(nurbsValid(q));
    for (double u : {0.0, 0.2, 0.5, 0.9, 1.0})
        EXPECT_NEAR(norm(nurbsPoint(q, u)), 10, 1e-12) << u;
    std::vector<V3> pts = nurbsChords(q, 0.001);
    Arc quarter;
    ASSERT_TRUE(arcFromCl({10, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 10, 0}, quarter));
    EXPECT_LE(chordDeviation(quarter, pts), 0.001 + 1e-9);
    EXPECT_NEAR(dist(pts.back(), {0, 10, 0}), 0, 1e-12);

    Nurbs c;
    c.order = 4;
    c.poles = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 1}, {6, 1, 0}};
    c.knots = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
    ASSERT_TRUE(nurbsValid(c));
    EXPECT_NEAR(dist(nurbsPoint(c, 0), c.poles.front()), 0, 1e-12);
    EXPECT_NEAR(dist(nurbsPoint(c, 1), c.poles.back()), 0, 1e-12);
    Nurbs bad = c;
    bad.knots.pop_back();
    EXPECT_FALSE(nurbsValid(bad));
    bad = c;
    bad.weights = {1, 1, 0, 1, 1};
    EXPECT_FALSE(nurbsValid(bad));
}

// A fitted spline keeps every point within the tolerance with far fewer poles than points; its
// ends are the run's ends.
TEST(Nurbs, FitsPointRuns) {
    std::vector<V3> pts;
    for (int k = 0; k <= 200; ++k)
        pts.push_back({k * 0.25, 5 * std::sin(k * 0.03), 0.5 * std::cos(k * 0.05)});
    for (double tol : {0.01, 0.001}) {
        Nurbs c;
        ASSERT_TRUE(fitNurbs(pts, 4, tol, c)) << tol;
        ASSERT_TRUE(nurbsValid(c));
        EXPECT_LT(c.poles.size(), pts.size() / 4);
        EXPECT_EQ(c.poles.front(), pts.front());
        EXPECT_EQ(c.poles.back(), pts.back());
        // Each point lies within tol of the curve: the nearest of fine samples, refined.
        const int samples = 20000;
        std::vector<V3> curve;
        for (int s = 0; s <= samples; ++s)
            curve.push_back(nurbsPoint(c, double(s) / samples));
        for (const V3& p : pts) {
            int near = 0;
            for (int s = 1; s <= samples; ++s)
                if (dist(p, curve[s]) < dist(p, curve[near])) near = s;
            double lo = std::max(0, near - 1) / double(samples),
                   hi = std::min(samples, near + 1) / double(samples);
            for (int it = 0; it < 60; ++it) {
                double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
                if (dist(p, nurbsPoint(c, a)) < dist(p, nurbsPoint(c, b)))
                    hi = b;
                else
                    lo = a;
            }
            EXPECT_LE(dist(p, nurbsPoint(c, 0.5 * (lo + hi))), tol + 1e-9) << tol;
        }
    }
    std::vector<V3> few = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    Nurbs c;
    EXPECT_FALSE(fitNurbs(few, 4, 0.01, c));
}

// A tessellated helix: arcs rising along their axis only with SCREW, every point on the path.
TEST(ArcFit, HelicesWithScrew) {
    std::vector<V3> pts;
    for (int k = 0; k <= 300; ++k)
        pts.push_back(onCircle({2, 3, 0}, 15, k * 1.0, -0.01 * k));
    ArcFitOptions o;
    o.arcs = true;
    EXPECT_EQ(fitPath(pts, o).size(), pts.size() - 1);
    o.screw = true;
    std::vector<FitMove> fit = fitPath(pts, o);
    EXPECT_LE(fit.size(), 2u);
    for (const FitMove& mv : fit)
        EXPECT_TRUE(mv.arc);
    for (const V3& p : pts)
        EXPECT_LE(pathDistance(p, pts, fit), 0.005 + 1e-9);
}

// With tangents, an arc starts only where the move before it runs along its tangent: after a
// line along the tangent at once, after a corner one move later.
TEST(ArcFit, TangentsAtTheEnds) {
    for (bool corner : {false, true}) {
        // Into (10, 0): along the arc's tangent (0, 1) there, or at a corner to it.
        std::vector<V3> pts = {corner ? V3{5, -5, 0} : V3{10, -5, 0}};
        for (int k = 0; k <= 30; ++k)
            pts.push_back(onCircle({0, 0, 0}, 10, k * 2.0));
        ArcFitOptions o;
        o.arcs = true;
        o.tangent = true;
        std::vector<FitMove> fit = fitPath(pts, o);
        ASSERT_EQ(fit.size(), corner ? 3u : 2u) << corner;
        EXPECT_FALSE(fit[0].arc);
        EXPECT_EQ(fit[1].arc, !corner);
        EXPECT_TRUE(fit.back().arc);
        o.tangent = false; // without: the arc takes the first arc point at once
        fit = fitPath(pts, o);
        ASSERT_EQ(fit.size(), 2u) << corner;
        EXPECT_TRUE(fit[1].arc);
    }
}
