// The post-engine calls of the scene library, in one place: tracks, model macros, tool chains, the
// geometry helpers of the attachments, the walk over a post project's machine, arc steps of tool paths and
// relative file names. The library calls them through PostEngine(), which forwards to the engine; a test
// binds its own recorder. Calls are synchronous; angles are radians; texts and objects the engine hands
// out are its own and never released here.
#pragma once

#include "zelapi.h"

class CPostEngineCalls {
public:
    virtual ~CPostEngineCalls() = default;

    virtual ZelTrack* TrackNewCylinder(GlVar ctx, const double start[3], const double centre[3],
                                       const double end[3], const double axis[3], const double start2[3],
                                       double radius, const double wheel1[4], const double wheel2[4]);
    virtual ZelTrack* TrackNewElips(GlVar ctx, const double start[3], const double centre[3],
                                    const double end[3], const double axis[3], const double start2[3],
                                    double radLength, double radWidth, const double wheel1[4],
                                    const double wheel2[4]);
    virtual ZelTrack* TrackNewCurve(GlVar ctx, int count, const double* points, const double wheel1[4],
                                    const double wheel2[4]);
    virtual int TrackPosition(ZelTrack* track, double value, double R[3][3], double t[3], double c[3]);

    virtual void SetEiSo2aPt(GlVar ctx, int on);
    virtual int CreateModelMacro(int code, const char* line, GlVar ctx);
    virtual int CallMacro(const char* callText, GlVar ctx);
    virtual ZelMacro* GetStPntm(GlVar ctx);
    virtual int MacUnld(GlVar ctx, ZelMacro* macro);
    virtual int GetMacReturn(GlVar ctx, void** value);

    // Tool-chain magazines.
    virtual ZelWheel* add_new_wheel(ZelWheel** first, ZelWheel* prev, int number, double radius,
                                    const double centre[3], int sense);
    virtual ZelToolChain* Create_Chain(ZelWheel* first, void* reserved, int count, const double normal[3],
                                       const double ref[3]);
    virtual int Prepar_New_Normal(ZelToolChain* chain);
    virtual int Chain(double travel, ZelToolChain* c, const double ref[3], int count, double* positions,
                      double* rotations, double* stepLength, double* stepAngle);
    virtual double GetAngleFromMatrix(const double n[3], const double R[3][3]);
    // Attachments: rotations that lay picked geometry onto the parent's, and point constructions.
    virtual int GetMatrix_FacePoint(const double childPoint[3], const double childFace[3],
                                    const double parentPoint[3], const double parentFace[3], double angle,
                                    double R[3][3], double q[4], double xyz[3], GlVar ctx);
    virtual int GetMatrix_2Line(double tol, const double c1[3], const double c2[3], const double p1[3],
                                const double p2[3], double angle, double R[3][3], double q[4], double xyz[3],
                                GlVar ctx);
    virtual int GetMatrix_3Point(double tol, const double c1[3], const double c2[3], const double c3[3],
                                 const double p1[3], const double p2[3], const double p3[3], double R[3][3],
                                 double q[4], double xyz[3], GlVar ctx);
    virtual int GetPlaneThreePoints(const double p1[3], const double p2[3], const double p3[3],
                                    double normal[3], double* constant);
    virtual int CenterThreePoint(const double p1[3], const double p2[3], const double p3[3],
                                 double centre[3]);
    virtual int CenterFourPoint(const double p1[3], const double p2[3], const double p3[3],
                                const double p4[3], double centre[3]);
    virtual int IntersectionLines(const double a1[3], const double a2[3], const double b1[3],
                                  const double b2[3], double point[3]);
    // The machine description of a post project, shape by shape and axis by axis.
    virtual int GetFirstModelType(GlVar ctx);
    virtual int GetNextModelType(GlVar ctx);
    virtual int GetModelCube(GlVar ctx, char** name, char** parent, char** third, double* a, double* b,
                             double* c);
    virtual int GetModelCylinder(GlVar ctx, char** name, char** parent, char** third, double* a, double* b,
                                 double* c);
    virtual int GetModelCone(GlVar ctx, char** name, char** parent, char** third, double* a, double* b,
                             double* c);
    virtual int GetModelSPhere(GlVar ctx, char** name, char** parent, char** third, double* r);
    virtual int GetModelTorus(GlVar ctx, char** name, char** parent, char** third, double* a, double* b,
                              double* c);
    virtual int GetModelExtrude(GlVar ctx, char** name, char** parent, char** third, int* count,
                                double** points, double* depth);
    virtual int GetModelRevol(GlVar ctx, char** name, char** parent, char** third, int* count,
                              double** points, double* sweepDeg);
    virtual int GetModelMesh(GlVar ctx, char** name, char** parent, char** third, int* nvertices,
                             double** vertices, int* nnormals, double** normals, int* ntriangles,
                             unsigned** triangles);
    virtual int GetModelObject(GlVar ctx, double colour[4], double origin[3], double rotationDeg[3],
                               double m[3][3]);
    virtual int GetModelEnginFirst(GlVar ctx, char** name, char** object, int* type, double* dx, double* dy,
                                   double* dz, char** channel, double* minimum, double* maximum,
                                   int* lowerOff, int* upperOff, double* cx, double* cy, double* cz);
    virtual int GetModelEnginNext(GlVar ctx, char** name, char** object, int* type, double* dx, double* dy,
                                  double* dz, char** channel, double* minimum, double* maximum, int* lowerOff,
                                  int* upperOff, double* cx, double* cy, double* cz);
    // Chords of a tool-path arc.
    virtual int GetArcStepInfo(const double p0[3], const double centre[3], const double end[3],
                               const double axis[3], double maxStepDeg, double tol, int* n, double first[3],
                               double step[3]);
    virtual int GetArcStep(const double axis[3], const double step[3], const double centre[3],
                           const double p0[3], int i, double out[3]);
    // External model files relative to the world file's folder, and back (out: ZEL_PATH_BUFFER chars).
    virtual char* GetRelativeFilename(const char* folder, const char* path, GlVar ctx);
    virtual int GetAbsoluteFilename(char* out, const char* folder, const char* file);
};

CPostEngineCalls& PostEngine();
// Binds other calls (null: the engine's); returns the previous binding (null for the engine's).
CPostEngineCalls* SetPostEngineCalls(CPostEngineCalls* calls);
