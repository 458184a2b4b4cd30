/*
 * Splits a circular or helical move into equal chords: arcStepInfo settles their count and the
 * turn and rise of one chord, and arcStep places point i from those. Points are measured from p0,
 * so rounding does not build up from chord to chord.
 */
#include "geom/arcs.h"

#include <algorithm>

#include "geom/fits.h"

namespace zel::geom {

namespace {
// Smallest chord angle: bounds the chord count (and the caller's point arrays) for a tiny tolerance.
constexpr double kMinStepDeg = 0.01;
} // namespace

int arcStepInfo(const V3& p0, const V3& centre, const V3& end, const V3& axis, double maxStepDeg, double tol,
                ArcSteps& out) {
    double s = scaleOf({p0, centre, end, axis});
    V3 a = unit(axis);
    V3 w = p0 - centre;
    double r = norm(w - dot(w, a) * a);
    if (norm(axis) < 1e-12 * s || r < 1e-12 * s) {
        out.n = 2;
        out.first = mid(p0, end);
        out.step = {0, 0, 0};
        return 0;
    }
    double theta = 0.0;
    angleArc(p0, centre, end, a, theta);
    double h = dot(end - p0, a);
    double delta = 180.0;
    // A chord over delta bulges r(1 - cos(delta/2)) from the arc; solved for tol, r = 10 and tol =
    // 0.01 give about 5.13 degrees.
    if (tol > 0 && tol < r) delta = 2.0 * std::acos(1.0 - tol / r) / kDeg;
    if (maxStepDeg > 0) delta = std::min(delta, maxStepDeg);
    delta = std::clamp(delta, kMinStepDeg, 180.0);
    double chords = std::ceil(theta / delta - 1e-9);
    out.n = std::max(2, static_cast<int>(chords));
    out.step = {theta / out.n, h / out.n, r};
    out.first = arcStep(a, out.step, centre, p0, 1);
    return 1;
}

V3 arcStep(const V3& axis, const V3& step, const V3& centre, const V3& p0, int i) {
    V3 a = unit(axis);
    return centre + mul(rotAxis(a, i * step[0] * kDeg), p0 - centre) + (i * step[1]) * a;
}

} // namespace zel::geom
