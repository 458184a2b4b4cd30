// The point-list surface of revolution: a list of profile points (x the radius, z the height; y is not
// used), each revolved about the z axis through the sweep angle in a number of segments. A plain scene
// object: it keeps only its points and settings and makes its triangles when it is drawn.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "vexel/3dObject.h"

class CGraphicMesh;

// One corner of a surface triangle: position, unit normal and texture coordinates (s, t).
struct LatheCorner {
    double p[3] = {0, 0, 0};
    double n[3] = {0, 0, 0};
    float st[2] = {0, 0};
};
struct LatheTriangle {
    LatheCorner c[3];
};

class C3dObjectLathe : public C3dObject {
    DECLARE_DYNCREATE(C3dObjectLathe)
public:
    C3dObjectLathe();
    ~C3dObjectLathe() override;

    using C3dObject::Serialize;
    // The box of the full revolution (the sweep angle is not considered); false without points.
    bool GetShapeBounds(C3dBoundingBox* box) override;
    // Fixed-function triangles; flag 2 asks for normals, 8 for texture coordinates.
    void RenderImmediateMode(unsigned int flags, int, int) override;
    // The surface through the shader renderer in the object's frame, then the children.
    void DisplayOpenGL3dot3style(C3dWorld* world, int picking, std::list<C3dObjectMesh*>* transparent,
                                 bool withChildren) override;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;

    // The triangles drawn, segment by segment and, inside a segment, from the first point pair up; two
    // per quad. Flags as RenderImmediateMode (without 2 the normals stay zero, without 8 the texture
    // coordinates). None for fewer than two points, fewer than one segment or a surface too large.
    std::vector<LatheTriangle> Triangles(unsigned int flags) const;
    // Largest number of quads (segments x point pairs) the surface is made of.
    static constexpr long long kMaxQuads = 1 << 22;

    int m_Segments = 20;
    double m_SweepAngle = 360.0;
    int m_SmoothFaces = 1;
    double m_MaxAngle = 30.0;
    int m_CCWNormals = 0;

protected:
    // A quad and a normal set are four rows of four doubles (x, y, z and one unused); each fills one
    // unit normal per corner.
    void CalNormals(double quad[4][4], double normals[4][4]) const;
    void CalSmoothNormals(double quad[4][4], int point, double centre, double normals[4][4]) const;

private:
    void ForEachTriangle(unsigned int flags, const std::function<void(const LatheTriangle&)>& out) const;
    // The point at that angle (degrees).
    void PointAt(int i, double degrees, double out[4]) const;
    // a x b, or b x a when the normals are clockwise.
    void Cross(const double* a, const double* b, double* out) const;
    // What the shader-path mesh was made from, and the mesh.
    std::vector<double> m_GpuInputs;
    std::unique_ptr<CGraphicMesh> m_GraphicMesh;
};

namespace vexel {
// Number in the default name of the next point-list revolution ("SOR_%u"); reset by every new world.
unsigned int& LatheNameNum();
} // namespace vexel
