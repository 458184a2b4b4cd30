// The profile revolution: a profile of line and arc segments revolved about the z axis. The profile's
// x is the distance from the axis, its y the height along it.
#pragma once

#include "vexel/3dObjectSpline.h"

class CMWZelSweep;

class C3dObjectSplineLathe : public C3dObjectSpline {
    DECLARE_DYNCREATE(C3dObjectSplineLathe)
public:
    C3dObjectSplineLathe();
    ~C3dObjectSplineLathe() override;

    using C3dObjectSpline::Serialize;
    void Copy(C3dObject* target, int withChildren, int unused) override;
    C3dObject* CreateCopy(int withChildren, int unused) override;
    void InitVertices() override;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    void SolverPutObject() override;
    void SolverSetObject(char* key, void* value, int type, C3dWorld* world) override;

    // Readers of the profile; 1 on success, 0 after a message (the shape keeps what it had).
    virtual int ReadVericut(void* element, const char* name, int unit, int fileUnit);
    virtual int ReadDornik(const char* path, int unit, int);
    virtual int ReadMachineWorkRotate(void* element, const char* name, int, int fileUnit);
    // Rebuilds the shape from a profile just read; nothing for null.
    virtual void BuildFromFile(CMWZelSweep* profile);

    int GetExtrudeSegmentDetails(int i, double* x, double* y, double* cx, double* cy, double* ex, double* ey,
                                 CString* direction, bool* isArc);
    void CreateSplineFromProf();

    double m_Radius = 0.0;
    CString m_RadiusExpr;
    double m_SweepAngle = 360.0;
    CString m_SweepAngleExpr;
    CMWZelSweep* m_SweepProfile = nullptr;

private:
    CMWZelSweep* Profile();
};
