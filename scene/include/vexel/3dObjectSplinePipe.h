// The pipe: a circle of a given radius carried along the sweep path, one ring per path point. The
// rings of a closed path join up, the last one back to the first.
#pragma once

#include "vexel/3dObjectSpline.h"

class C3dObjectSplinePipe : public C3dObjectSpline {
    DECLARE_DYNCREATE(C3dObjectSplinePipe)
public:
    C3dObjectSplinePipe();

    using C3dObjectSpline::Serialize;
    void Copy(C3dObject* target, int withChildren, int unused) override;
    C3dObject* CreateCopy(int withChildren, int unused) override;
    // Rings of trunc(360 / Angular Inc) points, one per linear point of the sweep path. An increment
    // of 0 or less or above 120 degrees, or a path of fewer than two points, gives no rings.
    void InitVertices() override;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;

    double m_AngularInc = 20.0;
    double m_Radius = 0.5;
};
