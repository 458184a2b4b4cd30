// One named face of a mesh: its triangles (positions in the mesh's triangle array), colour, material,
// own texture maps, outline (a strip of mesh vertices) and attachment points, with the fixed-function
// drawing state it builds for the mesh's render mode.
#pragma once

#include <cstdint>

#include "fw/Archive.h"
#include "fw/Collections.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "vexel/3dBoundingBox.h"
#include "vexel/3dColor.h"
#include "vexel/TextureMap.h"

class C3dCamera;
class C3dMaterial;
class C3dObject;
class C3dObjectMesh;
class C3dTriangle;
class C3dWorld;

// One draw call of a group's vertex arrays.
struct PrimitiveRun {
    uint32_t mode = 4;
    uint32_t first = 0;
    uint32_t count = 0;
};

// The client-side vertex arrays of a group (render mode 3).
struct GroupDrawArrays {
    PrimitiveRun* runs = nullptr;
    uint32_t runCount = 0;
    uint32_t vertexCount = 0;
    double* positions = nullptr;
    double* normals = nullptr;
    double* texCoords = nullptr;
    float* colors = nullptr;
    uint32_t runCapacity = 0;
};

// Bit 31 marks a number the library handed out; all bits set marks a group without a number.
constexpr uint32_t kGroupNumberFlag = 0x80000000u;
constexpr uint32_t kGroupNoNumber = 0xFFFFFFFFu;

class C3dTriangleGroup : public CObject {
    DECLARE_DYNAMIC(C3dTriangleGroup)
public:
    C3dTriangleGroup();
    ~C3dTriangleGroup() override;
    C3dTriangleGroup(const C3dTriangleGroup&) = delete;
    C3dTriangleGroup& operator=(const C3dTriangleGroup&) = delete;

    // ---- index lists ------------------------------------------------------------------------------
    void SetSize(unsigned n);
    void AddTriangleIndex(unsigned index);
    void AddTriangleIndices(unsigned first, unsigned last);
    void DeleteTriangleIndex(unsigned position);
    int FindTriangleIndex(C3dObjectMesh* mesh, const C3dTriangle* t) const;
    int FindTriangle(C3dObjectMesh* mesh, const C3dTriangle* t) const;

    // ---- geometry ---------------------------------------------------------------------------------
    // Box of the group's corners in the mesh's own coordinates (inverted when the group is empty).
    void GetGroupBounds(C3dObjectMesh* mesh, C3dBoundingBox* box) const;
    bool GetBounds(C3dObjectMesh* mesh, C3dBoundingBox* box, int transform) const;
    // Refreshes m_Bounds from the group's corners.
    void UpdateBounds(C3dObjectMesh* mesh);
    int IsGroupInFrustum(C3dObjectMesh* mesh, const C3dCamera* camera) const;
    // Entry i of the attachment list; false (out unchanged) when it addresses no point.
    bool GetAttachmentCoords(int i, C3dObjectMesh* mesh, double out[3]) const;
    int FindIndex(C3dCamera* camera, C3dObjectMesh* mesh, int, int, C3dWorld* world) const;

    // ---- copy and text ----------------------------------------------------------------------------
    void Copy(C3dObjectMesh* target) const;
    void Serialize(CArchive& ar, int version, C3dWorld* world, C3dObjectMesh* mesh);
    using CObject::Serialize;

    // ---- drawing (fixed-function path) ------------------------------------------------------------
    void Initialize(C3dObjectMesh* mesh);
    void PreBuildGroup(C3dObjectMesh* mesh);
    void OptimizeDrawingPrimitives(C3dObjectMesh* mesh);
    int AreTexCoordsSame(const C3dTriangle* t, const C3dTriangle* next, unsigned type, int odd) const;
    void BuildGroup(C3dObjectMesh* mesh);
    void BuildDisplayList(C3dObjectMesh* mesh);
    void BuildElements(C3dObjectMesh*) {}
    void BuildVertexArray(C3dObjectMesh* mesh);
    void FreeDrawArrays();
    void SetAttributes(C3dObjectMesh* mesh);
    void RenderGroup(C3dObjectMesh* mesh, unsigned mode, unsigned flags);
    void RenderDisplayList(unsigned list);
    void RenderElements(C3dObjectMesh*, unsigned, int, int) {}
    void RenderImmediateMode(C3dObjectMesh* mesh, unsigned flags, int first, int units);
    void RenderVertexArray(C3dObjectMesh* mesh, unsigned flags, int first, int units);
    void SetMultiTexCoord2f(int first, int units, const C3dTriangle* t, unsigned corner);
    void DisplayGroup(C3dObjectMesh* mesh, int outline, int highlight);
    void RenderOutline(C3dObject* object, int highlight);
    void DisplayFilledFaces(C3dObject* object, int);
    void DisplayNormals(C3dObjectMesh* mesh);
    void DisplayBoundingVolume();
    void DisplayAttachmentPoints(C3dWorld* world, C3dCamera* camera, C3dObjectMesh* mesh, double size,
                                 C3dColor* colour);

    // The triangle at list position i, null when the entry addresses no triangle of the mesh.
    C3dTriangle* TriangleAt(C3dObjectMesh* mesh, unsigned i) const;

    CString m_Name = "default";
    uint32_t m_iName = 0;
    CUIntArray m_TriangleIndices;
    uint32_t m_NumTriangles = 0;
    C3dMaterial* m_Material = nullptr;
    C3dColor m_Color;
    CUIntArray m_EdgeIndices;
    CUIntArray m_AttachmentIndices;
    unsigned m_DisplayList = 0;
    C3dBoundingBox m_Bounds;
    CTextureMapArray m_Textures;
    GroupDrawArrays* m_DrawArrays = nullptr;
    CTextureMap** m_AllTextures = nullptr;
    uint32_t m_NumAllTextures = 0;

private:
    bool GrowRuns(GroupDrawArrays* d);
    void ReleaseAllTextures();
};
