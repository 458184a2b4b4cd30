// Tool-path contours: CL arcs with their output forms (quadrant pieces, centre words, chords),
// arc fit and line fit over runs of points, and B-spline curves.
#pragma once

#include <vector>

#include "geom/vec.h"

namespace zel::geom {

// An arc turning counter-clockwise (right hand) about axis from start to end; end may lie higher
// along the axis (a helix). centre lies in the plane of start.
struct Arc {
    V3 centre{};
    V3 axis{0, 0, 1}; // unit
    V3 start{}, end{};
    double radius = 0;
    double sweep = 0; // radians, (0, 2π]
    double rise = 0;  // end − start along the axis
};

// The arc of a CL circle (a point of its axis line, its axis) from start to end. The end is
// taken onto the circle's cylinder as it is (its radius may differ by rounding). False for a
// zero axis or a start on the axis.
bool arcFromCl(const V3& start, const V3& centre, const V3& axis, const V3& end, Arc& out);

// The point at the fraction t of the sweep (and of the rise).
V3 arcPoint(const Arc& a, double t);

// The arc cut where it crosses the lines of the quadrants of u (angles 0, 90, 180, 270 from u,
// which lies in the arc's plane); pieces shorter than 1e-9 radians are not made.
std::vector<Arc> quadrantPieces(const Arc& a, const V3& u);

// The arc cut into n equal pieces.
std::vector<Arc> equalPieces(const Arc& a, int n);

// The chord ends (start excluded, end included) of the arc within tol of its curve and no chord
// longer than maxChord (0: no bound); at most 100 000 chords.
std::vector<V3> chords(const Arc& a, double tol, double maxChord);

// Largest distance of the arc's curve from the polyline start, pts... (sampled).
double chordDeviation(const Arc& a, const std::vector<V3>& pts);

// The principal plane whose normal is parallel to the axis: 0 XY (Z), 1 ZX (Y), 2 YZ (X), −1 none.
int principalPlane(const V3& axis);

// The centre words of the circle forms: 0 absolute centre, 1 start to centre, 2 centre to start,
// 3 unsigned centre to start (I, J, K in w), 4 radius (negative for a sweep over 180°, in r).
struct CircleWords {
    V3 w{};
    double r = 0;
};
CircleWords circleWords(const Arc& a, int type);

// Arc fit settings (lengths in the path's units, angles in degrees).
struct ArcFitOptions {
    bool arcs = false;  // fit arcs
    bool lines = false; // join collinear moves
    int minPoints = 4;  // CL points on an arc, its start included
    double minRadius = 0.001, maxRadius = 99999;
    double minAngle = 0;                                    // least sweep
    double tolPlane = 0.005;                                // points off the arc's plane
    double tolRadius = 0.005;                               // CL points off the arc's radius
    double tolPoint = 0.005;                                // the arc's bulge over each move it replaces
    double lineTol = 0.005;                                 // points off a joined line
    bool xy = true, zx = true, yz = true, anyPlane = false; // planes an arc may lie in
    bool majorPlanes = true;  // arcs in the allowed principal planes
    bool toolPlane = false;   // arcs in the plane normal to the tool axis
    V3 tool{0, 0, 1};         // the tool axis (unit)
    bool spiral = false;      // also spirals: the radius changing in proportion to the angle
    V3 spiralAxis{0, 0, 0};   // their axis (zero: the allowed principal planes' normals)
    bool screw = false;                                     // also helices about the allowed planes' axes
    bool tangent = false; // arcs only where the moves next to them run along their tangents
};

// One output move of a fitted run: to point `to` (an index into the points), along a line or an
// arc (centre and axis of turn).
struct FitMove {
    size_t to = 0;
    bool arc = false;
    V3 centre{};
    V3 axis{0, 0, 1};
    double radius = 0;
    bool spiral = false; // an arc whose radius goes over to endRadius in proportion to the angle
    double endRadius = 0;
};

// Fits pts[0] (the start) .. pts[n−1]: arcs through runs of points where every point lies within
// the tolerances of the arc, the rest joined into lines within lineTol where asked, else one move
// per point. The moves end exactly at CL points.
std::vector<FitMove> fitPath(const std::vector<V3>& pts, const ArcFitOptions& o);

// A rational B-spline: order k (degree k − 1), control points with weights, knots (n + k values,
// non-decreasing).
struct Nurbs {
    int order = 4;
    std::vector<V3> poles;
    std::vector<double> weights; // empty: all 1
    std::vector<double> knots;
};

// False when the knots, weights or order do not fit the poles.
bool nurbsValid(const Nurbs& c);
// The point at parameter u (clamped to the curve's range).
V3 nurbsPoint(const Nurbs& c, double u);
// Points along the curve (its end included, its start not) with no chord farther than tol from
// the curve (checked at the chord's middle parameter); at most 100 000.
std::vector<V3> nurbsChords(const Nurbs& c, double tol);

// The spans of a non-rational curve as polynomials: for each span of non-zero length the
// coefficients a0 .. a(k−1) of P(t) = Σ a_m t^m, t from 0 at its start to 1 at its end.
std::vector<std::vector<V3>> nurbsSpanPolynomials(const Nurbs& c);
// The Bezier poles (k of them) of such a span polynomial.
std::vector<V3> bezierPoles(const std::vector<V3>& a);

// A clamped B-spline of the given order through pts.front() and pts.back() whose curve passes within
// tol of every point (least squares on chord-length parameters, the fewest poles found by doubling).
// False when no curve with fewer poles than points does; pts of at most a few hundred points.
bool fitNurbs(const std::vector<V3>& pts, int order, double tol, Nurbs& out);

} // namespace zel::geom
