#include "vexel/PostEngineCalls.h"

namespace {
CPostEngineCalls g_engineCalls;
CPostEngineCalls* g_bound = nullptr;
} // namespace

ZelTrack* CPostEngineCalls::TrackNewCylinder(GlVar ctx, const double start[3], const double centre[3],
                                             const double end[3], const double axis[3], const double start2[3],
                                             double radius, const double wheel1[4], const double wheel2[4])
{
    return ZelAPI_TrackNewCylinder(ctx, start, centre, end, axis, start2, radius, wheel1, wheel2);
}

ZelTrack* CPostEngineCalls::TrackNewElips(GlVar ctx, const double start[3], const double centre[3],
                                          const double end[3], const double axis[3], const double start2[3],
                                          double radLength, double radWidth, const double wheel1[4],
                                          const double wheel2[4])
{
    return ZelAPI_TrackNewElips(ctx, start, centre, end, axis, start2, radLength, radWidth, wheel1, wheel2);
}

ZelTrack* CPostEngineCalls::TrackNewCurve(GlVar ctx, int count, const double* points, const double wheel1[4],
                                          const double wheel2[4])
{
    return ZelAPI_TrackNewCurve(ctx, count, points, wheel1, wheel2);
}

int CPostEngineCalls::TrackPosition(ZelTrack* track, double value, double R[3][3], double t[3], double c[3])
{
    double sOut = 0, tangent[3] = {}, length = 0;
    int segment = 0;
    return ZelAPI_TrackPosition(track, value, R, t, c, &sOut, tangent, &length, &segment);
}

void CPostEngineCalls::SetEiSo2aPt(GlVar ctx, int on) { ZelAPI_POST_SetEiSo2aPt(ctx, on); }
int CPostEngineCalls::CreateModelMacro(int code, const char* line, GlVar ctx)
{
    return ZelAPI_CreateModelMacro(code, line, ctx);
}
int CPostEngineCalls::CallMacro(const char* callText, GlVar ctx) { return ZelAPI_CallMacro(callText, nullptr, ctx); }
ZelMacro* CPostEngineCalls::GetStPntm(GlVar ctx) { return ZelAPI_POST_GetStPntm(ctx); }
int CPostEngineCalls::MacUnld(GlVar ctx, ZelMacro* macro) { return ZelAPI_POST_MacUnld(ctx, macro); }
int CPostEngineCalls::GetMacReturn(GlVar ctx, void** value) { return ZelAPI_GetMacReturn(ctx, value); }

CPostEngineCalls& PostEngine() { return g_bound ? *g_bound : g_engineCalls; }

CPostEngineCalls* SetPostEngineCalls(CPostEngineCalls* calls)
{
    CPostEngineCalls* previous = g_bound;
    g_bound = calls;
    return previous;
}
