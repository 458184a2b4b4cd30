// Tilted work planes: the plane of a tool axis, its rotation values in an axis order (Euler or
// spatial angles), by three points or by a vector pair, and the function styles that output them.
#pragma once

#include <string>
#include <vector>

#include "geom/vec.h"

namespace zel::motion {

using geom::M3;
using geom::V3;

// The plane of a CL tool axis: its Z along the axis, its X the part's X laid into the plane (the
// part's Y when the axis lies along X). Columns X, Y, Z.
M3 PlaneOfAxis(const V3& clAxis);

// Rotation values (degrees) of r = Rot(v1, a1)·Rot(v2, a2)·Rot(v3, a3) for an order of three axis
// letters ("ZXZ", "ZYX", ...; consecutive letters differ). Of the two sets the one nearer `last`
// (when given) is taken; a free first angle (gimbal) keeps last[0], else 0. False for a bad order.
bool AnglesOf(const M3& r, const std::string& order, double out[3], const double* last = nullptr);
M3 FromAngles(const std::string& order, const double degrees[3]);
// The same about three unit vectors (consecutive ones not parallel). With limits (lo[k] < hi[k]) a
// set within them is taken before one outside.
bool AnglesOf(const M3& r, const V3 axes[3], double out[3], const double* last = nullptr, const double* lo = nullptr,
              const double* hi = nullptr);
M3 FromAngles(const V3 axes[3], const double degrees[3]);
// The unit vectors of an order's letters; false for a bad order.
bool AxesOfOrder(const std::string& order, V3 axes[3]);

enum class PlaneStyle { Angles, Points, Vectors };

struct PlaneFunction {
    PlaneStyle style = PlaneStyle::Angles;
    std::string order;       // for Angles
    std::string names[3];    // registers of the three values (Angles)
    V3 axes[3]{};            // the order's vectors (Angles)
    double lo[3]{}, hi[3]{}; // limits of the values (none where lo >= hi)
    double incr[3]{};        // steps of the values (none where 0)
    bool fixedFrame = false; // value k turns about fixed vector k, 1 first: Rot(v3,a3)·Rot(v2,a2)·Rot(v1,a1)
};
// The output style of a work-plane function ("G68.2", "Plane Spatial", "CYCLE800", "ROT", "G68",
// "CYCLE19", "G80", "Plane Axial", "PLANE POINTS", "PLANE VECTOR"; ASCII case ignored). Unknown
// names give ZYX angles without register names.
PlaneFunction FunctionStyle(const std::string& function);

// The values the style outputs for the plane r through origin: three angles, three points (origin,
// origin + X, origin + Y: nine numbers) or the vector pair (X then Z: six numbers).
// Angles are rounded to their steps (so they may give a plane near r, not r itself).
std::vector<double> PlaneValues(const PlaneFunction& f, const M3& r, const V3& origin, const double* last = nullptr);
// The plane of three angle values in the style's order and frame.
M3 PlaneRotation(const PlaneFunction& f, const double degrees[3]);

} // namespace zel::motion
