// The NURBS surface: a control net of u x v points with clamped knots, so a single span of order u
// by v (a tensor-product Bezier patch). A new object is a flat net over Width x Depth.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vexel/3dObject.h"

class CGraphicMesh;
struct GLUnurbs;

// One corner of a patch triangle: position and unit normal.
struct NurbCorner {
    double p[3] = {0, 0, 0};
    double n[3] = {0, 0, 0};
};
struct NurbTriangle {
    NurbCorner c[3];
};

class C3dObjectNURB : public C3dObject {
    DECLARE_DYNCREATE(C3dObjectNURB)
public:
    C3dObjectNURB();
    ~C3dObjectNURB() override;

    using C3dObject::Serialize;
    // The flat net over Width x Depth and its knots; nothing for fewer than two points in a direction.
    void InitVertices() override;
    // Fixed-function patch through GLU's NURBS renderer.
    void RenderImmediateMode(unsigned int flags, int, int) override;
    // The patch through the shader renderer in the object's frame, then the children.
    void DisplayOpenGL3dot3style(C3dWorld* world, int picking, std::list<C3dObjectMesh*>* transparent,
                                 bool withChildren) override;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;

    // Both knot vectors: as many zeros as control points, then as many ones. 0, or -1 after a memory
    // failure (reported).
    int InitKnots();
    // True when the counts make a net of at least 2 x 2 that the vertex list holds exactly.
    bool IsNetValid() const;
    // The patch sampled NumUSegments x NumVSegments times, two triangles per cell, u-major; none when
    // the net is not valid.
    std::vector<NurbTriangle> Triangles() const;

    double m_Width = 3.0;
    double m_Depth = 3.0;
    int m_NumUSegments = 10;
    int m_NumVSegments = 10;
    int m_NumUCtrlPnts = 4;
    int m_NumVCtrlPnts = 4;
    std::vector<double> m_UKnots;
    std::vector<double> m_VKnots;
    // The last renderer error of this patch, traced once.
    std::string m_NurbsError;

    // Largest number of control points a net may have, and of samples along a direction.
    static constexpr int kMaxNetPoints = 1 << 16;
    static constexpr int kMaxSegments = 512;

private:
    GLUnurbs* m_Renderer = nullptr;
    std::vector<double> m_GpuInputs;
    std::unique_ptr<CGraphicMesh> m_GraphicMesh;
};

// The renderer's error callback: the error is traced once for the patch being drawn, never shown in a box.
void NurbsErrorCallback(unsigned code);

namespace vexel {
// Number in the default name of the next patch ("NURB %u"); reset by every new world.
unsigned int& NurbNameNum();
} // namespace vexel
