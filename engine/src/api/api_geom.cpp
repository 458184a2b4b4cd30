// extern "C" wrappers of the geometry helpers, fits and arc steps. None needs a context.
#include "api/guard.h"
#include "geom/arcs.h"
#include "geom/fits.h"
#include "zelapi.h"

using namespace zel;
using namespace zel::geom;

namespace {

// Turns a C array into an M3 row by row: r[1][2] becomes the third component of the second V3.
// putFrame writes back with the same index order, so a matrix keeps its layout on the way in and
// out.
M3 m3(const double r[3][3]) {
    return M3{V3{r[0][0], r[0][1], r[0][2]}, V3{r[1][0], r[1][1], r[1][2]}, V3{r[2][0], r[2][1], r[2][2]}};
}

// R, its quaternion and its XYZ angles (q and xyz may be null).
void putFrame(const M3& r, double R[3][3], double q[4], double xyz[3]) {
    // R is written without a null test, so callers must have checked it. q and xyz are optional,
    // and both are derived from the same r, so the three outputs describe one rotation.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            R[i][j] = r[i][j];
    if (q) {
        // The four components are copied in the order toQuat delivers them.
        Quat w = toQuat(r);
        for (int k = 0; k < 4; ++k)
            q[k] = w[k];
    }
    if (xyz) put(toXyz(r), xyz);
}

} // namespace

extern "C" {

int ZelAPI_CenterThreePoint(const double p1[3], const double p2[3], const double p3[3], double centre[3]) {
    if (!p1 || !p2 || !p3 || !centre) return BadArgument(__func__, 0);
    // The result starts at zero and is copied to centre whatever rc says, so centre changes even
    // if no centre was found. Callers must go by the return code. Since centre is written last, it
    // may be the same array as one of the points.
    V3 out{};
    int rc = centerThreePoint(v3(p1), v3(p2), v3(p3), out);
    put(out, centre);
    return rc;
}

int ZelAPI_CenterFourPoint(const double p1[3], const double p2[3], const double p3[3], const double p4[3],
                           double centre[3]) {
    if (!p1 || !p2 || !p3 || !p4 || !centre) return BadArgument(__func__, 0);
    // Follows the three-point form: centre is overwritten in every case, and rc alone tells
    // whether it holds a result.
    V3 out{};
    int rc = centerFourPoint(v3(p1), v3(p2), v3(p3), v3(p4), out);
    put(out, centre);
    return rc;
}

int ZelAPI_IntersectionLines(const double a1[3], const double a2[3], const double b1[3], const double b2[3],
                             double point[3]) {
    if (!a1 || !a2 || !b1 || !b2 || !point) return BadArgument(__func__, 0);
    // point too is written whatever the outcome of the intersection, so rc has to be tested before
    // it is used.
    V3 out{};
    int rc = intersectionLines(v3(a1), v3(a2), v3(b1), v3(b2), out);
    put(out, point);
    return rc;
}

int ZelAPI_GetPlaneThreePoints(const double p1[3], const double p2[3], const double p3[3], double normal[3],
                               double* constant) {
    // constant may be left null and is then skipped; the normal is required. It is the one output
    // in this function that is optional.
    if (!p1 || !p2 || !p3 || !normal) return BadArgument(__func__, 0);
    V3 n{};
    double d = 0;
    int rc = planeThreePoints(v3(p1), v3(p2), v3(p3), n, d);
    put(n, normal);
    if (constant) *constant = d;
    return rc;
}

int ZelAPI_Angle_Arc(const double start[3], const double centre[3], const double end[3], const double axis[3],
                     double* angle) {
    if (!start || !centre || !end || !axis || !angle) return BadArgument(__func__, 0);
    // angle is passed by reference, so angleArc writes directly into the caller's variable and no
    // copy is made here.
    return angleArc(v3(start), v3(centre), v3(end), v3(axis), *angle);
}

double ZelAPI_GetAngleFromMatrix(const double n[3], const double R[3][3]) {
    // The 0.0 for a null argument looks like an ordinary angle, so it cannot serve callers as an
    // error test.
    if (!n || !R) return BadArgument(__func__, 0.0);
    return angleFromMatrix(v3(n), m3(R));
}

int ZelAPI_GetMatrix_FacePoint(const double childPoint[3], const double childFace[3],
                               const double parentPoint[3], const double parentFace[3], double angle,
                               double R[3][3], double q[4], double xyz[3], GlVar) {
    // Both points must be given although only the two face directions and the angle enter the
    // rotation. The context at the end of the list is ignored.
    if (!childPoint || !childFace || !parentPoint || !parentFace || !R) return BadArgument(__func__, 0);
    M3 r{};
    // On failure the function returns before putFrame, so R, q and xyz keep their old content.
    // This differs from the centre and plane calls, which write their output in any case.
    if (!matrixFacePoint(v3(childFace), v3(parentFace), angle, r)) return 0;
    putFrame(r, R, q, xyz);
    return 1;
}

int ZelAPI_GetMatrix_2Line(double tol, const double c1[3], const double c2[3], const double p1[3],
                           const double p2[3], double angle, double R[3][3], double q[4], double xyz[3],
                           GlVar) {
    if (!c1 || !c2 || !p1 || !p2 || !R) return BadArgument(__func__, 0);
    M3 r{};
    // As with the face form, a 0 leaves the outputs untouched. tol goes first in this call and in
    // the three-point one, and is passed on unchecked.
    if (!matrix2Line(tol, v3(c1), v3(c2), v3(p1), v3(p2), angle, r)) return 0;
    putFrame(r, R, q, xyz);
    return 1;
}

int ZelAPI_GetMatrix_3Point(double tol, const double c1[3], const double c2[3], const double c3[3],
                            const double p1[3], const double p2[3], const double p3[3], double R[3][3],
                            double q[4], double xyz[3], GlVar) {
    if (!c1 || !c2 || !c3 || !p1 || !p2 || !p3 || !R) return BadArgument(__func__, 0);
    M3 r{};
    // The three child points come before the three parent points. Exchanging the two groups still
    // compiles, so the order has to be watched.
    if (!matrix3Point(tol, v3(c1), v3(c2), v3(c3), v3(p1), v3(p2), v3(p3), r)) return 0;
    putFrame(r, R, q, xyz);
    return 1;
}

double ZelAPI_Mround(double value, int decimals) {
    return mround(value, decimals);
}

void ZelAPI_POST_MatIdnt(double m[4][4]) {
    if (!m) return BadArgument(__func__);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] = i == j ? 1.0 : 0.0;
}

double ZelAPI_POST_VecNrml(double v[3]) {
    if (!v) return BadArgument(__func__, 0.0);
    // Takes a copy before v is overwritten, because the return value is the length of the original
    // vector. For (3, 0, 4) v becomes (0.6, 0, 0.8) and the result is 5; taken from v afterwards
    // it would be 1.
    V3 a = v3(v);
    put(unit(a), v);
    return norm(a);
}

void ZelAPI_POST_VecPrdct(const double a[3], const double b[3], double out[3]) {
    if (!a || !b || !out) return BadArgument(__func__);
    // The product is complete before out is written, so out may be the same array as a or b. The
    // order counts: (1, 0, 0) and (0, 1, 0) give (0, 0, 1), and exchanging them turns the sign.
    put(cross(v3(a), v3(b)), out);
}

int ZelAPI_GetArcStepInfo(const double p0[3], const double centre[3], const double end[3],
                          const double axis[3], double maxStepDeg, double tol, int* n, double first[3],
                          double step[3]) {
    if (!p0 || !centre || !end || !axis || !n || !first || !step) return BadArgument(__func__, 0);
    // Collects the count, the first point and the step vector in one record, then copies all three
    // out whatever rc is. The caller should therefore test rc before using n.
    ArcSteps st;
    int rc = arcStepInfo(v3(p0), v3(centre), v3(end), v3(axis), maxStepDeg, tol, st);
    *n = st.n;
    put(st.first, first);
    put(st.step, step);
    return rc;
}

int ZelAPI_GetArcStep(const double axis[3], const double step[3], const double centre[3], const double p0[3],
                      int i, double out[3]) {
    if (!axis || !step || !centre || !p0 || !out) return BadArgument(__func__, 0);
    // The wrapper keeps nothing between calls, so each point follows from the arguments alone.
    // step comes from ZelAPI_GetArcStepInfo, and the argument order differs from that call: axis
    // and step stand before centre and p0. Once the pointers pass the check, the result is 1.
    put(arcStep(v3(axis), v3(step), v3(centre), v3(p0), i), out);
    return 1;
}

} // extern "C"
