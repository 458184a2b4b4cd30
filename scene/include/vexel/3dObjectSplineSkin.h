// The flat skin: a closed outline path filled with a flat polygon. Its triangles come from GLU's
// polygon tessellator, which also closes the ends of the swept shapes and splits the many-cornered
// faces of the model readers.
#pragma once

#include <array>
#include <vector>

#include "vexel/3dObjectMesh.h"
#include "vexel/3dSplinePath.h"

// What one tessellation hands its callbacks.
struct TessPolygonData {
    C3dObjectMesh* mesh = nullptr;
    C3dTriangleGroup* group = nullptr;
    unsigned kind = 0;
    unsigned pending[3] = {~0u, ~0u, ~0u};
    int pendingCount = 0;
    int groupCount = 0;
    int triangleNumber = 0;
    int stripParity = 1;
    // Triangles beyond this many are dropped (the slots the caller made).
    int slots = 0;
    // An outline of loose points instead of mesh vertices: triangles go to `out` as corner numbers.
    const C3dPoint* corners = nullptr;
    int cornerCount = 0;
    std::vector<std::array<unsigned, 3>>* out = nullptr;
    // The first error the tessellator reported (0: none); set on a self-crossing outline, after which
    // nothing more is emitted.
    unsigned error = 0;
    int crossing = 0;
};

// Callbacks registered on the tessellator; each receives the polygon data.
void TessBeginData(unsigned kind, void* data);
void TessVertexData(void* point, void* data);
void TessCombineData(double coords[3], void* vertexData[4], float weight[4], void** outData, void* data);
void TessErrorData(unsigned code, void* data);
void TessEndData(void* data);

class C3dObjectSplineSkin : public C3dObjectMesh {
    DECLARE_DYNCREATE(C3dObjectSplineSkin)
public:
    C3dObjectSplineSkin();
    ~C3dObjectSplineSkin() override;

    using C3dObjectMesh::Serialize;
    void Copy(C3dObject* target, int withChildren, int unused) override;
    C3dObject* CreateCopy(int withChildren, int unused) override;
    void InitVertices() override;
    void InitGroups() override;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;

    // Triangulates count consecutive vertices of the mesh from points (GL_CCW in array order, any other
    // orientation from the last to the first) into the triangle slots from first on, writing their
    // numbers into the group from position 0. Writes no more triangles than the group's size and the
    // slots after first allow. Returns how many were made; 0 for null arguments, fewer than three
    // points or no tessellator.
    static int TessellatePolygon(C3dObjectMesh* mesh, int first, C3dTriangleGroup* group, C3dPoint* points,
                                 int count, unsigned orientation);
    // The same for an outline of loose points: the triangles as corner numbers, of the outline's own
    // winding. False, with no triangles, after any tessellation error (a self-crossing outline among
    // them); nothing is reported.
    static bool TessellateOutline(const C3dPoint* points, int count,
                                  std::vector<std::array<unsigned, 3>>& triangles);

    int m_Convex = 1;
    C3dSplinePath* m_OutlinePath = nullptr;
};
