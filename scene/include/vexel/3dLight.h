// A light of the fixed-function drawing path: a scene object that sets up one OpenGL light, may draw
// itself as a small sphere, cylinder or square, carries its lens flares, and offers drag handles for
// its direction and its spot cone.
#pragma once

#include "vexel/3dColor.h"
#include "vexel/3dFlare.h"
#include "vexel/3dObject.h"

struct GLUquadric;

class C3dObjectLight : public C3dObject {
    DECLARE_DYNCREATE(C3dObjectLight)
public:
    C3dObjectLight();
    ~C3dObjectLight() override;

    void GetDirection(double* x, double* y, double* z) const;
    void SetDirection(double x, double y, double z);
    void GetAttenuation(double* constant, double* linear, double* quadratic) const;
    void SetAttenuation(double constant, double linear, double quadratic);
    void GetSpecularPwr(double* exponent) const { *exponent = SpotExponent; }
    void SetSpecularPwr(double exponent) { SpotExponent = static_cast<float>(exponent); }
    void GetSpotAngle(double* angle) const { *angle = CutoffAngle; }
    void SetSpotAngle(double angle) { CutoffAngle = static_cast<float>(angle); }
    void GetRadius(double* radius) const { *radius = Radius; }
    void SetRadius(double radius) { Radius = static_cast<float>(radius); }

    // Sets up and enables the OpenGL light (GL_LIGHT0 + i) in the current context.
    void EnableLight(unsigned int light, C3dWorld* world);
    // Binds the light's selection name; the flares are kept with the light but not drawn.
    void DisplayFlares(C3dWorld* world, C3dCamera* camera, int);

    // ---- overridden operations ------------------------------------------------------------------
    void Copy(C3dObject* target, int withChildren, int unused) override;
    C3dObject* CreateCopy(int withChildren, int unused) override;
    void DisplayVertices(C3dWorld*, C3dCamera*, int) override {}
    C3dPoint* FindVertice(C3dCamera* camera, double x, double y, double z) override;
    void GetObjVerticeOrigin(C3dPoint* handle, double* x, double* y, double* z) override;
    bool GetShapeBounds(C3dBoundingBox* box) override;
    void Rebuild() override;
    void RenderObject(unsigned int renderMode, unsigned int parts) override;
    void RenderImmediateMode(unsigned int, int, int) override;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    using C3dObject::Serialize;
    void SetObjVerticeOrigin(C3dPoint* handle, double x, double y, double z) override;

    // The drag handles every light shares: the direction handle and cone handles 1 to 4.
    static C3dPoint* DirectionHandle();
    static C3dPoint* ConeHandle(int number);

    // ---- fields ----------------------------------------------------------------------------------
    double Direction[3] = {0, 0, 1};
    float SpotExponent = 0;
    float Radius = 0.5f;
    float CylinderLength = 2;
    float ConstantAttenuation = 0.9f;
    float LinearAttenuation = 0;
    float QuadraticAttenuation = 0;
    GLUquadric* Quadric = nullptr;
    int SpotLight = 0;
    int LightType = 1; // 0 ambient only, 1 position w as stored, 2 positional
    int DisplayAs = 0; // 0 none, 1 sphere, 2 cylinder, 3 square, 4 none but bounded as the sphere
    int FixedToViewer = 1;
    C3dColor AmbientColor;
    C3dColor DiffuseColor;
    C3dColor SpecularColor;
    float CutoffAngle = 180;
    CFlareArray Flares;
};

// Number of lights the current OpenGL context supports (GL_MAX_LIGHTS, at least 8).
int GetMaxFixedFunctionLights();

// The world's light set-up: light i of the light list becomes GL_LIGHT0 + i when it is fixed to the
// viewer and no camera is given, or not fixed and a camera is given; then the light number after the
// list is disabled. Lights beyond GL_MAX_LIGHTS stay off, since OpenGL has no number for them.
// Returns the number of lights enabled.
int InitializeLights(C3dWorld* world, C3dCamera* camera);

namespace vexel {
// Number in the name of the next light ("Light %u"); only grows.
unsigned int& LightCounter();
} // namespace vexel
