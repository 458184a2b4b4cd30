// Tracks: paths along which an axis carries its object (cylinder, ellipse and curve tracks).
// Tracks live in a process-wide arena; the scene library keeps their handles and never releases them.
#pragma once

#include <vector>

#include "geom/vec.h"

struct ZelTrack;

namespace zel::machine {

using geom::M3;
using geom::V3;

// What TrackPosition answers for an axis value s: the carried points move by x -> R(x - c) + c + t.
struct TrackPlace {
    M3 r = geom::identity();
    V3 t{}, c{};
    double s = 0; // the value used (clamped or wrapped)
    V3 tangent{}; // unit tangent at s
    double length = 0;
    int segment = 0;
};

// A wheel as the scene library stores it: contact point x, y, z and the follow flag.
struct TrackWheel {
    V3 p{};
    bool follow = true;
};

ZelTrack* newCylinderTrack(const V3& s, const V3& c, const V3& e, const V3& axis, double radius,
                           const TrackWheel& w1, const TrackWheel& w2);
ZelTrack* newEllipseTrack(const V3& s, const V3& c, const V3& e, const V3& axis, double a, double b,
                          const TrackWheel& w1, const TrackWheel& w2);
// points: n records of x, y, z, i, j, k.
ZelTrack* newCurveTrack(int n, const double* points, const TrackWheel& w1, const TrackWheel& w2);

// 1, or 0 for an empty (degenerate) track, whose place is the identity.
int trackPosition(const ZelTrack* track, double s, TrackPlace& out);

} // namespace zel::machine
