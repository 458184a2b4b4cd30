/*
 * Puts the ZelAPI geometry, track, wheel-chain, macro and model functions behind methods of one
 * class, so callers reach the engine through an object instead of calling it directly. A caller
 * gets that object from PostEngine() and calls a method on it; the method passes its arguments
 * straight on and hands back the engine's result unchanged, without checking, copying or caching.
 * The only state here is a pointer to a substitute object, set by SetPostEngineCalls and read on
 * each PostEngine() call. Any rule about call order or about who frees a returned pointer
 * therefore comes from the engine, not from this layer.
 */
#include "vexel/PostEngineCalls.h"

namespace {
// Default object, used while no substitute is bound, so PostEngine() has something to return even
// if nobody ever calls SetPostEngineCalls.
CPostEngineCalls g_engineCalls;
// Borrowed pointer: it is never deleted here, so a bound object has to outlive its binding.
CPostEngineCalls* g_bound = nullptr;
} // namespace

// All the vectors decay to const double pointers, so the compiler accepts them in any order. Keep
// start, centre, end, axis, start2 in step with the engine call.
ZelTrack* CPostEngineCalls::TrackNewCylinder(GlVar ctx, const double start[3], const double centre[3],
                                             const double end[3], const double axis[3],
                                             const double start2[3], double radius, const double wheel1[4],
                                             const double wheel2[4]) {
    return ZelAPI_TrackNewCylinder(ctx, start, centre, end, axis, start2, radius, wheel1, wheel2);
}

// Differs from TrackNewCylinder only in taking two radii, length before width; both are plain
// doubles, so swapping them would compile silently.
ZelTrack* CPostEngineCalls::TrackNewElips(GlVar ctx, const double start[3], const double centre[3],
                                          const double end[3], const double axis[3], const double start2[3],
                                          double radLength, double radWidth, const double wheel1[4],
                                          const double wheel2[4]) {
    return ZelAPI_TrackNewElips(ctx, start, centre, end, axis, start2, radLength, radWidth, wheel1, wheel2);
}

ZelTrack* CPostEngineCalls::TrackNewCurve(GlVar ctx, int count, const double* points, const double wheel1[4],
                                          const double wheel2[4]) {
    return ZelAPI_TrackNewCurve(ctx, count, points, wheel1, wheel2);
}

// Narrows the engine call to the pose outputs R, t and c. The engine also wants four more output
// addresses, so locals receive those values and are dropped on return; a caller that needs one of
// them needs a wider signature here.
int CPostEngineCalls::TrackPosition(ZelTrack* track, double value, double R[3][3], double t[3], double c[3]) {
    double sOut = 0, tangent[3] = {}, length = 0;
    int segment = 0;
    return ZelAPI_TrackPosition(track, value, R, t, c, &sOut, tangent, &length, &segment);
}

void CPostEngineCalls::SetEiSo2aPt(GlVar ctx, int on) {
    ZelAPI_POST_SetEiSo2aPt(ctx, on);
}
// The context goes last in this call and in CallMacro, while most of the other methods take it
// first.
int CPostEngineCalls::CreateModelMacro(int code, const char* line, GlVar ctx) {
    return ZelAPI_CreateModelMacro(code, line, ctx);
}
// The engine's middle argument is fixed to null, so callers of this wrapper can't supply it.
int CPostEngineCalls::CallMacro(const char* callText, GlVar ctx) {
    return ZelAPI_CallMacro(callText, nullptr, ctx);
}
ZelMacro* CPostEngineCalls::GetStPntm(GlVar ctx) {
    return ZelAPI_POST_GetStPntm(ctx);
}
int CPostEngineCalls::MacUnld(GlVar ctx, ZelMacro* macro) {
    return ZelAPI_POST_MacUnld(ctx, macro);
}
// The value comes back through the void pointer that the caller's variable holds afterwards; the
// int is the engine's own return, not the macro's value.
int CPostEngineCalls::GetMacReturn(GlVar ctx, void** value) {
    return ZelAPI_GetMacReturn(ctx, value);
}

// The head is passed by address, which lets the engine change the caller's first pointer, while
// prev is passed by value and stays as the caller set it.
ZelWheel* CPostEngineCalls::add_new_wheel(ZelWheel** first, ZelWheel* prev, int number, double radius,
                                          const double centre[3], int sense) {
    return ZelAPI_add_new_wheel(first, prev, number, radius, centre, sense);
}

// The reserved pointer is handed on as given rather than forced to null, so the caller decides
// what the engine sees.
ZelToolChain* CPostEngineCalls::Create_Chain(ZelWheel* first, void* reserved, int count,
                                             const double normal[3], const double ref[3]) {
    return ZelAPI_Create_Chain(first, reserved, count, normal, ref);
}

int CPostEngineCalls::Prepar_New_Normal(ZelToolChain* chain) {
    return ZelAPI_Prepar_New_Normal(chain);
}

// Results go into four separate caller-owned outputs. Both positions and rotations are plain
// double pointers, so nothing in the signature tells their required length.
int CPostEngineCalls::Chain(double travel, ZelToolChain* c, const double ref[3], int count, double* positions,
                            double* rotations, double* stepLength, double* stepAngle) {
    return ZelAPI_Chain(travel, c, ref, count, positions, rotations, stepLength, stepAngle);
}

double CPostEngineCalls::GetAngleFromMatrix(const double n[3], const double R[3][3]) {
    return ZelAPI_GetAngleFromMatrix(n, R);
}

// The child's point and face come before the parent's. All four have the same type, so exchanging
// the pairs compiles and changes the request without warning.
int CPostEngineCalls::GetMatrix_FacePoint(const double childPoint[3], const double childFace[3],
                                          const double parentPoint[3], const double parentFace[3],
                                          double angle, double R[3][3], double q[4], double xyz[3],
                                          GlVar ctx) {
    return ZelAPI_GetMatrix_FacePoint(childPoint, childFace, parentPoint, parentFace, angle, R, q, xyz, ctx);
}

// The tolerance leads here and in GetMatrix_3Point, whereas GetMatrix_FacePoint has none; all
// three end with the outputs R, q, xyz and then the context.
int CPostEngineCalls::GetMatrix_2Line(double tol, const double c1[3], const double c2[3], const double p1[3],
                                      const double p2[3], double angle, double R[3][3], double q[4],
                                      double xyz[3], GlVar ctx) {
    return ZelAPI_GetMatrix_2Line(tol, c1, c2, p1, p2, angle, R, q, xyz, ctx);
}

int CPostEngineCalls::GetMatrix_3Point(double tol, const double c1[3], const double c2[3], const double c3[3],
                                       const double p1[3], const double p2[3], const double p3[3],
                                       double R[3][3], double q[4], double xyz[3], GlVar ctx) {
    return ZelAPI_GetMatrix_3Point(tol, c1, c2, c3, p1, p2, p3, R, q, xyz, ctx);
}

int CPostEngineCalls::GetPlaneThreePoints(const double p1[3], const double p2[3], const double p3[3],
                                          double normal[3], double* constant) {
    return ZelAPI_GetPlaneThreePoints(p1, p2, p3, normal, constant);
}

int CPostEngineCalls::CenterThreePoint(const double p1[3], const double p2[3], const double p3[3],
                                       double centre[3]) {
    return ZelAPI_CenterThreePoint(p1, p2, p3, centre);
}

int CPostEngineCalls::CenterFourPoint(const double p1[3], const double p2[3], const double p3[3],
                                      const double p4[3], double centre[3]) {
    return ZelAPI_CenterFourPoint(p1, p2, p3, p4, centre);
}

// The four points are two pairs, a1 with a2 and b1 with b2, one pair for each line.
int CPostEngineCalls::IntersectionLines(const double a1[3], const double a2[3], const double b1[3],
                                        const double b2[3], double point[3]) {
    return ZelAPI_IntersectionLines(a1, a2, b1, b2, point);
}

int CPostEngineCalls::GetFirstModelType(GlVar ctx) {
    return ZelAPI_GetFirstModelType(ctx);
}

int CPostEngineCalls::GetNextModelType(GlVar ctx) {
    return ZelAPI_GetNextModelType(ctx);
}

// Strings and sizes come back through out-parameters, so the caller passes addresses of its own
// variables. GetModelCylinder, GetModelCone and GetModelTorus share this exact shape, which makes
// it easy to call the wrong one unnoticed.
int CPostEngineCalls::GetModelCube(GlVar ctx, char** name, char** parent, char** third, double* a, double* b,
                                   double* c) {
    return ZelAPI_GetModelCube(ctx, name, parent, third, a, b, c);
}

int CPostEngineCalls::GetModelCylinder(GlVar ctx, char** name, char** parent, char** third, double* a,
                                       double* b, double* c) {
    return ZelAPI_GetModelCylinder(ctx, name, parent, third, a, b, c);
}

int CPostEngineCalls::GetModelCone(GlVar ctx, char** name, char** parent, char** third, double* a, double* b,
                                   double* c) {
    return ZelAPI_GetModelCone(ctx, name, parent, third, a, b, c);
}

int CPostEngineCalls::GetModelSPhere(GlVar ctx, char** name, char** parent, char** third, double* r) {
    return ZelAPI_GetModelSPhere(ctx, name, parent, third, r);
}

int CPostEngineCalls::GetModelTorus(GlVar ctx, char** name, char** parent, char** third, double* a, double* b,
                                    double* c) {
    return ZelAPI_GetModelTorus(ctx, name, parent, third, a, b, c);
}

// The count is written next to the point array pointer and is needed to read it, since the array
// carries no length. GetModelRevol follows the same pattern, with an angle in place of the depth.
int CPostEngineCalls::GetModelExtrude(GlVar ctx, char** name, char** parent, char** third, int* count,
                                      double** points, double* depth) {
    return ZelAPI_GetModelExtrude(ctx, name, parent, third, count, points, depth);
}

int CPostEngineCalls::GetModelRevol(GlVar ctx, char** name, char** parent, char** third, int* count,
                                    double** points, double* sweepDeg) {
    return ZelAPI_GetModelRevol(ctx, name, parent, third, count, points, sweepDeg);
}

// Three arrays come back, each with its own count, so the number of normals must not be assumed
// equal to the number of vertices.
int CPostEngineCalls::GetModelMesh(GlVar ctx, char** name, char** parent, char** third, int* nvertices,
                                   double** vertices, int* nnormals, double** normals, int* ntriangles,
                                   unsigned** triangles) {
    return ZelAPI_GetModelMesh(ctx, name, parent, third, nvertices, vertices, nnormals, normals, ntriangles,
                               triangles);
}

int CPostEngineCalls::GetModelObject(GlVar ctx, double colour[4], double origin[3], double rotationDeg[3],
                                     double m[3][3]) {
    return ZelAPI_GetModelObject(ctx, colour, origin, rotationDeg, m);
}

// Has the same parameter list as GetModelEnginNext, so one set of variables can serve both calls
// in a loop.
int CPostEngineCalls::GetModelEnginFirst(GlVar ctx, char** name, char** object, int* type, double* dx,
                                         double* dy, double* dz, char** channel, double* minimum,
                                         double* maximum, int* lowerOff, int* upperOff, double* cx,
                                         double* cy, double* cz) {
    return ZelAPI_GetModelEnginFirst(ctx, name, object, type, dx, dy, dz, channel, minimum, maximum, lowerOff,
                                     upperOff, cx, cy, cz);
}

int CPostEngineCalls::GetModelEnginNext(GlVar ctx, char** name, char** object, int* type, double* dx,
                                        double* dy, double* dz, char** channel, double* minimum,
                                        double* maximum, int* lowerOff, int* upperOff, double* cx, double* cy,
                                        double* cz) {
    return ZelAPI_GetModelEnginNext(ctx, name, object, type, dx, dy, dz, channel, minimum, maximum, lowerOff,
                                    upperOff, cx, cy, cz);
}

int CPostEngineCalls::GetArcStepInfo(const double p0[3], const double centre[3], const double end[3],
                                     const double axis[3], double maxStepDeg, double tol, int* n,
                                     double first[3], double step[3]) {
    return ZelAPI_GetArcStepInfo(p0, centre, end, axis, maxStepDeg, tol, n, first, step);
}

// Takes axis, step, centre, p0, while GetArcStepInfo takes p0, centre, end, axis. The types match,
// so arguments copied from one call to the other would compile in the wrong order.
int CPostEngineCalls::GetArcStep(const double axis[3], const double step[3], const double centre[3],
                                 const double p0[3], int i, double out[3]) {
    return ZelAPI_GetArcStep(axis, step, centre, p0, i, out);
}

char* CPostEngineCalls::GetRelativeFilename(const char* folder, const char* path, GlVar ctx) {
    return ZelAPI_GetRelativeFilename(folder, path, ctx);
}

// Writes into the caller's buffer, given first, whereas GetRelativeFilename returns a char
// pointer.
int CPostEngineCalls::GetAbsoluteFilename(char* out, const char* folder, const char* file) {
    return ZelAPI_GetAbsoluteFilename(out, folder, file);
}

// The binding is looked up anew each time, so a reference kept from an earlier call doesn't follow
// a later SetPostEngineCalls.
CPostEngineCalls& PostEngine() {
    return g_bound ? *g_bound : g_engineCalls;
}

// Returns the former binding so that a caller can put it back afterwards. That is null if the
// default was in use, and passing null restores the default.
CPostEngineCalls* SetPostEngineCalls(CPostEngineCalls* calls) {
    CPostEngineCalls* previous = g_bound;
    g_bound = calls;
    return previous;
}
