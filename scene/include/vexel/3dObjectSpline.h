// The common base of the shapes swept from a profile (extrusion, revolution, pipe): a mesh whose
// vertices are rings, copies of the profile placed one after another. The derived class fills the
// rings (ring i's point j at vertex i * Pts per Seg + j); the base turns them into one face per
// quadrilateral of the side surface and a flat cap at each end.
#pragma once

#include "vexel/3dObjectMesh.h"
#include "vexel/3dSplinePath.h"

class C3dObjectSpline : public C3dObjectMesh {
    DECLARE_DYNAMIC(C3dObjectSpline)
public:
    C3dObjectSpline();
    ~C3dObjectSpline() override;

    using C3dObjectMesh::Serialize;
    void Copy(C3dObject* target, int withChildren, int unused) override;
    void InitGroups() override;
    // The shared block part: twist, taper, counts and caps, then the mesh's part.
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    void SolverPutObject() override;
    void SolverSetObject(char* key, void* value, int type, C3dWorld* world) override;

    int m_SweepKind = 0; // 0 extrusion, 1 revolution, 2 pipe
    C3dSplinePath* m_ProfilePath = nullptr;
    C3dSplinePath* m_SweepPath = nullptr;
    int m_UsePath = 0;
    double m_Scale[3] = {1, 1, 1};
    double m_Rotation[3] = {0, 0, 0};
    int m_NumSegments = 1;
    int m_PtsPerSeg = 0;
    int m_StartCaps = 1;
    int m_EndCaps = 1;
};

namespace vexel {
// Largest vertex list of a swept shape; larger counts (from a damaged file) build nothing.
constexpr long long kMaxSweepVertices = 1 << 24;
} // namespace vexel
