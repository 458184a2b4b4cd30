// The profile extrusion: a profile of line and arc segments swept along Direction by Depth, with an
// optional twist and taper; blocks of old files may sweep it along a path instead.
#pragma once

#include "vexel/3dObjectSpline.h"

class CMWZelExtrude;

class C3dObjectSplineExtrude : public C3dObjectSpline {
    DECLARE_DYNCREATE(C3dObjectSplineExtrude)
public:
    C3dObjectSplineExtrude();
    ~C3dObjectSplineExtrude() override;

    using C3dObjectSpline::Serialize;
    void Copy(C3dObject* target, int withChildren, int unused) override;
    C3dObject* CreateCopy(int withChildren, int unused) override;
    void InitVertices() override;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    void SolverPutObject() override;
    void SolverSetObject(char* key, void* value, int type, C3dWorld* world) override;

    // Readers of the profile; 1 on success, 0 after a message (the shape keeps what it had).
    virtual int ReadVericut(void* element, const char* name, int unit, int fileUnit);
    virtual int ReadMachineWork(void* element, const char* name, int, int fileUnit);
    // Rebuilds the shape from a profile just read; nothing for null.
    virtual void BuildFromFile(CMWZelExtrude* profile);
    int ReadDornik(const char* path, int unit, int);

    int GetExtrudeSegmentDetails(int i, double* x, double* y, double* cx, double* cy, double* ex, double* ey,
                                 CString* direction, bool* isArc);
    // Replaces the profile path by the profile's points (only with a profile).
    void CreateSplineFromProf();

    int m_Parallel = 0;
    double m_Depth = 1.0;
    double m_Direction[4] = {0, 1, 0, 0};
    CMWZelExtrude* m_ExtrudeProfile = nullptr;

private:
    CMWZelExtrude* Profile();
};
