// extern "C" wrappers of the scene services of the machine layer: tracks, tool chains, the
// parametric solver, model macros with their axes and motion records.
#include <vector>

#include "api/guard.h"
#include "machine/engines.h"
#include "machine/mimic.h"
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
    // Any non-zero fourth number means follow: {10, 0, 5, 1} is a wheel at (10, 0, 5) that follows
    // the path, {10, 0, 5, 0} one at the same point that does not.
    return {{w[0], w[1], w[2]}, w[3] != 0.0};
}

// Copies a place into the caller's separate buffers. R, t and c are written without a test and
// must be present, which TrackPosition checks; the other four may be null and are then skipped.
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

// The four vectors are required, while either wheel may be null and then takes the defaults of
// wheel(). The unnamed pointer after axis is ignored.
ZelTrack* ZelAPI_TrackNewCylinder(GlVar, const double start[3], const double centre[3], const double end[3],
                                  const double axis[3], const double*, double radius, const double wheel1[4],
                                  const double wheel2[4]) {
    if (!start || !centre || !end || !axis) return BadArgument(__func__, static_cast<ZelTrack*>(nullptr));
    return Guard(__func__, static_cast<ZelTrack*>(nullptr), [&] {
        return newCylinderTrack(v3(start), v3(centre), v3(end), v3(axis), radius, wheel(wheel1),
                                wheel(wheel2));
    });
}

// Differs from the cylinder in taking two radii, passed on in the order length, width. The rules
// for null arguments are the same.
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
    // Points may be null when count is zero or negative; such a count is passed on, and
    // newCurveTrack decides what comes of it.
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
        // Written out whatever rc is. When the position fails, the outputs hold pl as
        // trackPosition left it, so the caller has to look at the return value before using them.
        putPlace(pl, R, t3, c, sOut, tangent, length, segment);
        return rc;
    });
}

ZelWheel* ZelAPI_add_new_wheel(ZelWheel** first, ZelWheel* prev, int number, double radius,
                               const double centre[3], int sense) {
    // One of first and prev is enough: the call is refused when both are null, since the wheel
    // would then have no list to join.
    if (!centre || (!first && !prev)) return BadArgument(__func__, static_cast<ZelWheel*>(nullptr));
    return Guard(__func__, static_cast<ZelWheel*>(nullptr),
                 [&] { return addWheel(first, prev, number, radius, v3(centre), sense); });
}

ZelToolChain* ZelAPI_Create_Chain(ZelWheel* first, void*, int count, const double normal[3],
                                  const double ref[3]) {
    if (!normal) return BadArgument(__func__, static_cast<ZelToolChain*>(nullptr));
    // A missing ref is replaced by a default V3, whereas normal is required. The unnamed pointer
    // after first is ignored.
    return Guard(__func__, static_cast<ZelToolChain*>(nullptr),
                 [&] { return createChain(first, count, v3(normal), ref ? v3(ref) : geom::V3{}); });
}

int ZelAPI_Prepar_New_Normal(ZelToolChain* chain) {
    if (!chain) return BadArgument(__func__, 0);
    return Guard(__func__, 0, [&] { return prepareChain(chain); });
}

int ZelAPI_Chain(double travel, ZelToolChain* chain, const double ref[3], int count, double* positions,
                 double* rotations, double* stepLength, double* stepAngle) {
    // The two step outputs are needed even when no pocket is asked for, as they are passed on by
    // reference. The arrays matter only for a positive count.
    if (!chain || !ref || !stepLength || !stepAngle || (count > 0 && (!positions || !rotations)))
        return BadArgument(__func__, 0);
    return Guard(__func__, 0, [&] {
        // A negative count is treated as zero, since a cast to size_t would turn it into a huge
        // size. placePockets still runs then, with no pockets and the two step outputs.
        std::vector<ChainPocket> pk(count > 0 ? static_cast<size_t>(count) : 0);
        placePockets(chain, travel, v3(ref), count > 0 ? count : 0, pk.data(), *stepLength, *stepAngle);
        for (size_t k = 0; k < pk.size(); ++k) {
            // The arrays are flat: 3 numbers per pocket in positions and 9 in rotations, row by
            // row. For pocket 2 the position starts at index 6, and row 1, column 0 of its
            // rotation lands at 18 + 3 + 0 = 21. The caller provides 3 * count and 9 * count
            // doubles.
            geom::put(pk[k].position, positions + 3 * k);
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    rotations[9 * k + 3 * i + j] = pk[k].rotation[i][j];
        }
        return 1;
    });
}

int ZelAPI_Solver(SolverNode* first, GlVar ctx) {
    // A null context is allowed here, unlike in most wrappers; one that is given must still be
    // valid.
    if (ctx && !IsContext(ctx)) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    return Guard(__func__, 0, [&] {
        SolveFailure f;
        if (solveNodes(first, f)) return 1;
        // The failure may carry no node, or a node without a name; the message then gets an empty
        // text.
        Raise(ctx, kMsgSolveFailed, {f.node && f.node->name ? f.node->name : ""});
        return 0;
    });
}

int ZelAPI_CreateModelMacro(int code, const char* line, GlVar ctx) {
    // Codes 0, 1 and 2 are accepted; anything else is refused before the line is looked at.
    if (!IsContext(ctx) || !line || code < 0 || code > 2) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    return Guard(__func__, 0, [&] {
        int rc = createModelMacro(ctx, code, line);
        if (!rc) InvalidArgument(__func__); // a line with no macro being defined
        return rc;
    });
}

ZelAxis* ZelAPI_POST_AddEngn(GlVar ctx, const char* name) {
    if (!IsContext(ctx) || !name) return BadArgument(__func__, static_cast<ZelAxis*>(nullptr));
    CurrentContextScope scope(ctx);
    return Guard(__func__, static_cast<ZelAxis*>(nullptr), [&] { return AddAxis(ctx, name); });
}

// 0 when no axis has that name.
int ZelAPI_POST_DelEngn(GlVar ctx, const char* name) {
    if (!IsContext(ctx) || !name) return BadArgument(__func__, 0);
    return DeleteLatestAxis(ctx, name) ? 1 : 0;
}

// Without a context: the context of the latest AddEngn. The axis is the latest of that name.
void ZelAPI_SetEnginIndex(const char* axis, int index, GlVar ctx) {
    // The replacement is made before the test, so the remembered context has to pass IsContext
    // like one given by the caller.
    if (!ctx) ctx = LastAxisContext();
    if (!IsContext(ctx) || !axis) return BadArgument(__func__);
    ZelAxis* a = LatestAxis(ctx, axis);
    if (!a) {
        // The context is made current just for this report; the lookup above and the assignment
        // below run without the scope.
        CurrentContextScope scope(ctx);
        return BadArgument(__func__);
    }
    a->index = index;
}

MimicRecord* ZelAPI_CopyMimic(MimicRecord* r) {
    if (!r) return BadArgument(__func__, static_cast<MimicRecord*>(nullptr));
    return Guard(__func__, static_cast<MimicRecord*>(nullptr), [&] {
        // A null copy is reported and then still returned, so the caller sees both the message and
        // the null.
        MimicRecord* c = CopyMimic(r);
        if (!c) InvalidArgument(__func__); // a type without a known payload
        return c;
    });
}

// Any context, or none, is accepted: the record is freed alone. The first record of a list that the
// context read from a mimic file releases that whole list.
void ZelAPI_DeleteMim(MimicRecord* r, GlVar ctx) {
    // True means that r has been released together with its list, so going on to FreeMimic would
    // free it twice. The context is tested first because it may be null or invalid here.
    if (r && IsContext(ctx) && ReleaseMimicFile(ctx, r)) return;
    FreeMimic(r);
}

MimicRecord* ZelAPI_ReadMimicFile(const char* path, GlVar ctx) {
    if (!IsContext(ctx) || !path) return BadArgument(__func__, static_cast<MimicRecord*>(nullptr));
    CurrentContextScope scope(ctx);
    return Guard(__func__, static_cast<MimicRecord*>(nullptr), [&] { return ReadMimicFile(ctx, path); });
}

int ZelAPI_CallMacro(const char* callText, void*, GlVar ctx) {
    if (!IsContext(ctx) || !callText) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    return Guard(__func__, 0, [&] { return callModelMacro(ctx, callText); });
}

int ZelAPI_GetMacReturn(GlVar ctx, void** value) {
    // Cleared before the context is tested, so a refused call leaves null in the caller's variable
    // and not an old pointer.
    if (value) *value = nullptr;
    if (!IsContext(ctx)) return BadArgument(__func__, 0);
    return modelMacroReturn(ctx, value);
}

} // extern "C"
