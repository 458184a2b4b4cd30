// Drawing helpers of the scenery objects: mesh triangles in a few colours through the shader renderer,
// and a scope in which textured scenery uses the compatibility profile's fixed-function pipeline.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vexel/3dColor.h"

class C3dCamera;
class C3dObject;
class C3dObjectMesh;
class C3dWorld;
class CGraphicMesh;

class CColouredTriangles {
public:
    CColouredTriangles();
    ~CColouredTriangles();
    CColouredTriangles(const CColouredTriangles&) = delete;
    CColouredTriangles& operator=(const CColouredTriangles&) = delete;

    // Draws triangle i of the mesh in colours[colourOf[i]] (a negative entry or one past the colours
    // leaves the triangle out), in the mesh's frame. The GPU meshes are remade only when the
    // geometry or the colour choice changed.
    void Draw(C3dObjectMesh& mesh, C3dWorld* world, const std::vector<C3dColor>& colours,
              const std::vector<int>& colourOf);

private:
    std::uint64_t m_Key = 0;
    std::vector<std::unique_ptr<CGraphicMesh>> m_Meshes;
};

// Draws a mesh-based scenery object in a normal frame: its pending initialisation, then its triangles
// in the given colours, then its children. Picking frames go through the mesh's own path.
void DisplaySceneryMesh(C3dObjectMesh& mesh, C3dWorld* world, int picking, CColouredTriangles& surface,
                        const std::vector<C3dColor>& colours, const std::vector<int>& colourOf);

// While it lives: no shader program, the camera's projection and view times the object's frame on the
// fixed-function matrix stacks, and every attribute saved; the destructor puts the renderer's state
// back as it was.
class CFixedFunctionScope {
public:
    CFixedFunctionScope(C3dCamera* camera, C3dObject* object);
    ~CFixedFunctionScope();
    CFixedFunctionScope(const CFixedFunctionScope&) = delete;
    CFixedFunctionScope& operator=(const CFixedFunctionScope&) = delete;

private:
    int m_Program = 0;
};
