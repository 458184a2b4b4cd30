// extern "C" wrappers of the scene services of the machine layer: tracks, tool chains, the
// parametric solver and model macros.
#include <vector>

#include "api/guard.h"
#include "machine/modelmacro.h"
#include "machine/solver.h"
#include "machine/toolchain.h"
#include "machine/tracks.h"
#include "zelapi.h"

using namespace zel;
using namespace zel::machine;
using zel::geom::v3;

namespace {

// Wheels are (x, y, z, follow); a missing wheel is at the origin and follows the path.
TrackWheel wheel(const double* w) {
    if (!w) return {};
    return {{w[0], w[1], w[2]}, w[3] != 0.0};
}

void putPlace(const TrackPlace& pl, double R[3][3], double t[3], double c[3], double* sOut, double tangent[3],
              double* length, int* segment) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            R[i][j] = pl.r[i][j];
    geom::put(pl.t, t);
    geom::put(pl.c, c);
    if (sOut) *sOut = pl.s;
    if (tangent) geom::put(pl.tangent, tangent);
    if (length) *length = pl.length;
    if (segment) *segment = pl.segment;
}

} // namespace

extern "C" {

ZelTrack* ZelAPI_TrackNewCylinder(GlVar, const double start[3], const double centre[3], const double end[3],
                                  const double axis[3], const double*, double radius, const double wheel1[4],
                                  const double wheel2[4]) {
    if (!start || !centre || !end || !axis) return BadArgument(__func__, static_cast<ZelTrack*>(nullptr));
    return Guard(__func__, static_cast<ZelTrack*>(nullptr), [&] {
        return newCylinderTrack(v3(start), v3(centre), v3(end), v3(axis), radius, wheel(wheel1),
                                wheel(wheel2));
    });
}

ZelTrack* ZelAPI_TrackNewElips(GlVar, const double start[3], const double centre[3], const double end[3],
                               const double axis[3], const double*, double radLength, double radWidth,
                               const double wheel1[4], const double wheel2[4]) {
    if (!start || !centre || !end || !axis) return BadArgument(__func__, static_cast<ZelTrack*>(nullptr));
    return Guard(__func__, static_cast<ZelTrack*>(nullptr), [&] {
        return newEllipseTrack(v3(start), v3(centre), v3(end), v3(axis), radLength, radWidth, wheel(wheel1),
                               wheel(wheel2));
    });
}

ZelTrack* ZelAPI_TrackNewCurve(GlVar, int count, const double* points, const double wheel1[4],
                               const double wheel2[4]) {
    if (count > 0 && !points) return BadArgument(__func__, static_cast<ZelTrack*>(nullptr));
    return Guard(__func__, static_cast<ZelTrack*>(nullptr),
                 [&] { return newCurveTrack(count, points, wheel(wheel1), wheel(wheel2)); });
}

int ZelAPI_TrackPosition(ZelTrack* track, double s, double R[3][3], double t3[3], double c[3], double* sOut,
                         double tangent[3], double* length, int* segment) {
    if (!R || !t3 || !c) return BadArgument(__func__, 0);
    return Guard(__func__, 0, [&] {
        TrackPlace pl;
        int rc = trackPosition(track, s, pl);
        putPlace(pl, R, t3, c, sOut, tangent, length, segment);
        return rc;
    });
}

ZelWheel* ZelAPI_add_new_wheel(ZelWheel** first, ZelWheel* prev, int number, double radius,
                               const double centre[3], int sense) {
    if (!centre || (!first && !prev)) return BadArgument(__func__, static_cast<ZelWheel*>(nullptr));
    return Guard(__func__, static_cast<ZelWheel*>(nullptr),
                 [&] { return addWheel(first, prev, number, radius, v3(centre), sense); });
}

ZelToolChain* ZelAPI_Create_Chain(ZelWheel* first, void*, int count, const double normal[3],
                                  const double ref[3]) {
    if (!normal) return BadArgument(__func__, static_cast<ZelToolChain*>(nullptr));
    return Guard(__func__, static_cast<ZelToolChain*>(nullptr),
                 [&] { return createChain(first, count, v3(normal), ref ? v3(ref) : geom::V3{}); });
}

int ZelAPI_Prepar_New_Normal(ZelToolChain* chain) {
    if (!chain) return BadArgument(__func__, 0);
    return Guard(__func__, 0, [&] { return prepareChain(chain); });
}

int ZelAPI_Chain(double travel, ZelToolChain* chain, const double ref[3], int count, double* positions,
                 double* rotations, double* stepLength, double* stepAngle) {
    if (!chain || !ref || !stepLength || !stepAngle || (count > 0 && (!positions || !rotations)))
        return BadArgument(__func__, 0);
    return Guard(__func__, 0, [&] {
        std::vector<ChainPocket> pk(count > 0 ? static_cast<size_t>(count) : 0);
        placePockets(chain, travel, v3(ref), count > 0 ? count : 0, pk.data(), *stepLength, *stepAngle);
        for (size_t k = 0; k < pk.size(); ++k) {
            geom::put(pk[k].position, positions + 3 * k);
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    rotations[9 * k + 3 * i + j] = pk[k].rotation[i][j];
        }
        return 1;
    });
}

int ZelAPI_Solver(SolverNode* first, GlVar ctx) {
    if (ctx && !IsContext(ctx)) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    return Guard(__func__, 0, [&] {
        SolveFailure f;
        if (solveNodes(first, f)) return 1;
        Raise(ctx, kMsgSolveFailed, {f.node && f.node->name ? f.node->name : ""});
        return 0;
    });
}

int ZelAPI_CreateModelMacro(int code, const char* line, GlVar ctx) {
    if (!IsContext(ctx) || !line || code < 0 || code > 2) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    return Guard(__func__, 0, [&] {
        int rc = createModelMacro(ctx, code, line);
        if (!rc) InvalidArgument(__func__); // a line with no macro being defined
        return rc;
    });
}

} // extern "C"
