// The post-engine calls of the scene library, in one place: track axes and model macros. The library
// calls them through PostEngine(), which forwards to the engine; a test binds its own recorder.
#pragma once

#include "zelapi.h"

class CPostEngineCalls {
public:
    virtual ~CPostEngineCalls() = default;

    virtual ZelTrack* TrackNewCylinder(GlVar ctx, const double start[3], const double centre[3], const double end[3],
                                       const double axis[3], const double start2[3], double radius,
                                       const double wheel1[4], const double wheel2[4]);
    virtual ZelTrack* TrackNewElips(GlVar ctx, const double start[3], const double centre[3], const double end[3],
                                    const double axis[3], const double start2[3], double radLength, double radWidth,
                                    const double wheel1[4], const double wheel2[4]);
    virtual ZelTrack* TrackNewCurve(GlVar ctx, int count, const double* points, const double wheel1[4],
                                    const double wheel2[4]);
    virtual int TrackPosition(ZelTrack* track, double value, double R[3][3], double t[3], double c[3]);

    virtual void SetEiSo2aPt(GlVar ctx, int on);
    virtual int CreateModelMacro(int code, const char* line, GlVar ctx);
    virtual int CallMacro(const char* callText, GlVar ctx);
    virtual ZelMacro* GetStPntm(GlVar ctx);
    virtual int MacUnld(GlVar ctx, ZelMacro* macro);
    virtual int GetMacReturn(GlVar ctx, void** value);
};

CPostEngineCalls& PostEngine();
// Binds other calls (null: the engine's); returns the previous binding (null for the engine's).
CPostEngineCalls* SetPostEngineCalls(CPostEngineCalls* calls);
