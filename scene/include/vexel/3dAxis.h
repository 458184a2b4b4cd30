// The axis triad of a world: three thin cylinder arrows, red along X, green along Y and blue along Z,
// drawn through the OpenGL 3.3 path. DisplayAxisArrow draws the S and T arrows of a texture map with
// the fixed-function pipeline.
#pragma once

#include <memory>

#include "fw/Object.h"

class C3dCamera;
class C3dObjectCylinder;
class C3dWorld;
class CGraphicMesh;

class C3dAxis : public CObject {
    DECLARE_DYNAMIC(C3dAxis)
public:
    C3dAxis();
    ~C3dAxis() override;
    C3dAxis(const C3dAxis&) = delete;
    C3dAxis& operator=(const C3dAxis&) = delete;

    // Makes the three arrows (again, when they exist) with their GPU meshes; takes no object number.
    void Initialize(C3dWorld* world);
    // Draws the arrows with m (row-major; its rotation and scale part times scale), a normal draw while
    // the world marks a normal frame and a picking draw otherwise. drawIndex -1: each arrow's own.
    void Display(const float* m, float scale, C3dCamera* camera, C3dWorld* world, int drawIndex);

    // Arrow 0 x, 1 y, 2 z (null before Initialize).
    C3dObjectCylinder* GetArrow(int axis) const;
    CGraphicMesh* GetArrowMesh(int axis) const;

    C3dObjectCylinder* m_pXAxis = nullptr;
    C3dObjectCylinder* m_pYAxis = nullptr;
    C3dObjectCylinder* m_pZAxis = nullptr;

private:
    void Clear();

    // The arrows' GPU meshes, made from their geometry.
    std::unique_ptr<CGraphicMesh> m_Meshes[3];
};

// Base matrix of an arrow (row-major): the cylinder's own Z laid along the axis, moved by 1 along it,
// the cross-section shrunk to 0.02.
void AxisArrowBaseMatrix(int axis, double out[16]);

// Two arrows, S along +X and T along +Y, of the given length, shaft and head sizes times scale.
// Null colours: the S-axis and T-axis colour settings. The fourth colour is not used.
void DisplayAxisArrow(double length, double shaftRadius, double headLength, double headRadius, double scale,
                      int slices, int stacks, const float* sColour, const float* tColour, const float* unused,
                      int filled);
