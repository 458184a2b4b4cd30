// The triangle mesh object: vertices of the base object, triangles with per-corner normal, colour and
// texture indices, named face groups, the triangle selection and the GPU mesh that draws and picks it.
#pragma once

#include <list>

#include "fw/Collections.h"
#include "fw/String.h"
#include "vexel/3dColor.h"
#include "vexel/3dObject.h"
#include "vexel/3dPoint.h"
#include "vexel/3dTriangle.h"
#include "vexel/3dTriangleGroup.h"

class CGraphicMesh;
class CGraphicObject;

// Progress of the mesh tools: text, 50, current, total, done.
typedef void (*ProgressFn)(const char* text, unsigned a, unsigned current, unsigned total, int done);

// Vertex list entry of the texture-coordinate projection.
struct TriangleNode {
    C3dTriangle* triangle = nullptr;
    double normal[4] = {0, 0, 0, 0};
    TriangleNode* next = nullptr;
};

class C3dObjectMesh : public C3dObject {
    DECLARE_DYNCREATE(C3dObjectMesh)
public:
    C3dObjectMesh();
    ~C3dObjectMesh() override;

    // ---- virtual operations of the object -------------------------------------------------------
    CTextureMap* AddTextureMap(CTexture* texture) override;
    using C3dObject::AddTextureMap;
    int AddVertexColor(C3dPoint* vertex, float r, float g, float b, float a) override;
    using C3dObject::AddVertexColor;
    void BuildObject() override;
    void Copy(C3dObject* target, int children, int flags) override;
    C3dObject* CreateCopy(int children, int flags) override;
    void CreateFlatNormals() override;
    void CreateSmoothNormals() override;
    void CreateTextureCoordinates() override;
    void DeleteMaterial(C3dMaterial* material) override;
    void DeleteTextureMap(CTextureMap* map) override;
    void DisplayBoundingVolume() override;
    // The shape's vertices, or those of the graphic mesh when the shape has none (STL files).
    bool GetShapeBounds(C3dBoundingBox* box) override;
    void DisplayNormals() override;
    void DisplayOpenGL3dot3style(C3dWorld* world, int picking, std::list<C3dObjectMesh*>* transparent,
                                 bool withChildren) override;
    void DisplayObject(C3dWorld*, C3dCamera*, int) override {}
    void DisplaySelectedFaces(C3dWorld* world, C3dCamera* camera) override;
    void InitGroups() override;
    int IsMaterialUsed(C3dMaterial* material) override;
    int IsTextureUsed(CTexture* texture) override;
    void OptimizeDrawingPrimitives() override;
    void PreBuildObject() override;
    void RenderObject(unsigned int mode, unsigned int flags) override;
    void ReplaceMaterial(C3dMaterial* material) override;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    using C3dObject::Serialize;
    void SetColor4fv(C3dColor* colour, int children) override;
    void SetTexture(CTexture* texture) override;
    void SetFaceHighlight(unsigned int face) override;
    void ResetFaceHighlight(unsigned int face) override;

    // ---- operations the mesh adds ----------------------------------------------------------------
    virtual void Merge(C3dObjectMesh* other, int children, int);
    // Replaces the geometry by the polygon file's (vertices, normals, triangles; attachment points a
    // copy of the vertices); the two numbers go to the file reader unchanged. A file that cannot be
    // read changes nothing and is reported.
    virtual void ReadVericut(char* path, int a, int b);
    // Writes "<object name>.stl" into the folder. 1 on success; 0 (with a message) when the name
    // cannot be a file name or the file cannot be written.
    virtual int SetMesh2STL(CString folder);

    // ---- arrays ----------------------------------------------------------------------------------
    int CreateNormalArray(unsigned n);
    int CreateColorArray(unsigned n);
    int CreateTriangleArray(unsigned n);

    // ---- groups ----------------------------------------------------------------------------------
    C3dTriangleGroup* CreateGroup(const char* name, int reuse);
    C3dTriangleGroup* FindGroup(const char* name);
    C3dTriangleGroup* FindGroup(int position);
    C3dTriangleGroup* FindGroup(const C3dTriangle* triangle);
    C3dTriangleGroup* FindGroupByName(unsigned id);
    // Null without a GPU mesh or for a position outside it.
    CGraphicObject* GroupDirectAcess(int position);
    void DeleteGroup(const char* name);
    void DeleteGroup(C3dTriangleGroup* group);
    void DeleteAllGroups();

    // ---- selection -------------------------------------------------------------------------------
    void AddSelectedTriangle(C3dTriangle* t);
    void RemoveSelectedTriangle(C3dTriangle* t);
    void DeleteAllSelectedTriangles();

    // ---- hit test and coordinates ----------------------------------------------------------------
    C3dTriangle* FindTriangle(C3dCamera* camera, double x, double y, double z);
    int GetTriangleCoords(int index, double xs[3], double ys[3], double zs[3]);
    int AddAttachmentPoint(int face, double x, double y, double z);
    // Point n of GPU group `group`; before the GPU mesh exists the same lists are built on the CPU,
    // and without normals the mesh's own group `group` answers. False when there is no such point.
    bool GetAttachmentCoords(int group, int n, double out[3]);
    void DisplayHighlightedPoints(C3dWorld* world, double size, C3dColor* colour);

    // ---- normals and tools -----------------------------------------------------------------------
    void ReversePolygonWinding();
    int Split(C3dObjectArray** parts, C3dWorld* world);
    double Unitize();
    void Recenter();
    int RemoveDuplicateVertices(double tolerance, ProgressFn progress);
    int CompactModel(ProgressFn progress);

    // Checks every index against the counts after reading; repairs what would address outside the
    // arrays and returns a description of the first damage (empty when none).
    CString ValidateIndices();

    // ---- fields ----------------------------------------------------------------------------------
    int m_SaveAll = 1;
    int m_WriteBlock = 1;
    int m_Smooth = 1;
    // Set when the geometry cannot be built (an outline that crosses itself): the mesh is not built.
    int m_StopInit = 0;
    double m_SmoothAngle = 20.0;
    C3dTriangleGroupList m_Groups;
    C3dPointArray* m_Normals = nullptr;
    C3dColorArray* m_VertexColors = nullptr;
    C3dTriangleArray* m_Triangles = nullptr;
    CArray<C3dTriangle*, C3dTriangle*> m_SelectedTriangles;
    int m_NumSelected = 0;
    int m_NextGroupId = 0;
    CGraphicMesh* m_GraphicMesh = nullptr;

protected:
    void CalTexCoords(C3dBoundingBox* box, unsigned kind, int unit, int vertex, TriangleNode* list,
                      double (*coords)[4], int* count);
    // Builds a GPU mesh from the current lists (no OpenGL needed until it is drawn).
    CGraphicMesh* MakeGraphicMesh();
};

namespace vexel {
// Library-wide counter of the "Mesh %u" names (a naming counter of the world).
unsigned int& MeshNameCounter();
} // namespace vexel
