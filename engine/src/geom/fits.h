// Geometric fits of the scene library and the builder: circle and sphere centres, line intersection,
// plane through three points, arc angle, attachment frames and the angle of a rotation about a normal.
// Each answers the result code of the matching API function; degenerate input still writes a result.
#pragma once

#include "geom/vec.h"

namespace zel::geom {

// 1, or 0 for collinear or coincident points (centre = midpoint of the two points farthest apart).
int centerThreePoint(const V3& p1, const V3& p2, const V3& p3, V3& out);

// 1, or -1 for four points in one plane (centre = centerThreePoint(p1, p2, p3)).
int centerFourPoint(const V3& p1, const V3& p2, const V3& p3, const V3& p4, V3& out);

// 1 intersecting, 2 skew (midpoint of the shortest connecting segment), 0 parallel or degenerate.
int intersectionLines(const V3& a1, const V3& a2, const V3& b1, const V3& b2, V3& out);

// Unit normal by the right-hand rule of the pick order and d of n·x + d = 0; 0 for collinear points.
int planeThreePoints(const V3& p1, const V3& p2, const V3& p3, V3& n, double& d);

// Degrees in (0, 360] swept from start to end about axis (360 for the same direction); 0 when degenerate.
int angleArc(const V3& start, const V3& centre, const V3& end, const V3& axis, double& deg);

// Angle (radians) by which R turns about n.
double angleFromMatrix(const V3& n, const M3& r);

// Frame fits: R carries the child's face, line or three-point frame onto the parent's.
int matrixFacePoint(const V3& childFace, const V3& parentFace, double angle, M3& r);
int matrix2Line(double tol, const V3& c1, const V3& c2, const V3& p1, const V3& p2, double angle, M3& r);
int matrix3Point(double tol, const V3& c1, const V3& c2, const V3& c3, const V3& p1, const V3& p2,
                 const V3& p3, M3& r);

} // namespace zel::geom
