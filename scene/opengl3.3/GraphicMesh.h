// The OpenGL 3.3 form of a triangle mesh: vertices with normals and surface ids, triangle and outline
// index lists and attachment points, split into face groups (surfaces) that pick one by one.
//
// Every mesh keeps its CPU lists after the upload, so picking helpers, attachment points and face
// normals are there before the first frame and without a window. Buffers are made on the first draw.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "fw/String.h"
#include "math_3d.h"

class C3dObjectMesh;
class C3dPointArray;
class CGraphicObject;
class LightingTechnique;
class PickingTechnique;

// The vertex of every vertex buffer: position (location 0), normal (1), surface id (2).
struct GraphicVertex {
    Vector3f m_pos;
    Vector3f m_normal;
    float m_surfID = -1.0f;

    GraphicVertex() : m_surfID(0) {}
    GraphicVertex(const Vector3f& pos, const Vector3f& normal, float surfID)
        : m_pos(pos), m_normal(normal), m_surfID(surfID) {}
    explicit GraphicVertex(const Vector3f& pos) : m_pos(pos), m_surfID(-1.0f) {}
};
static_assert(sizeof(GraphicVertex) == 28, "the vertex buffer layout is 28 bytes per vertex");

// What a frame hands its drawables: the techniques of the world, and the ball that marks points.
struct GraphicFrame {
    LightingTechnique* lighting = nullptr;
    PickingTechnique* picking = nullptr;
    class CGraphicMesh* ball = nullptr;
};

// What the mesh-object constructor reads of its owner.
struct GraphicMeshTriangle {
    int vertex[3] = {0, 0, 0};
    int normal[3] = {0, 0, 0};
};
struct GraphicMeshGroup {
    std::vector<int> triangles;              // triangle numbers
    std::vector<int> outline;                // closed loop of vertex indices
    std::vector<unsigned> attachmentPoints;  // numbers in the owner's attachment points
};
struct GraphicMeshSource {
    double smoothAngle = 20;                 // degrees
    int objectType = 0;                      // 6: a wire, built from its groups
    const C3dPointArray* vertices = nullptr;
    const C3dPointArray* normals = nullptr;
    std::span<const GraphicMeshTriangle> triangles;
    // Wire build only.
    std::span<const GraphicMeshGroup> groups;
    const C3dPointArray* attachmentPoints = nullptr;
    const C3dPointArray* faceNormals = nullptr;
};

// The STL reader: corners (three per triangle, scaled) and face normals as stored. False with a
// reason when the file is missing, empty, short, or malformed.
bool ReadStlFile(const char* path, double scale, std::vector<Vector3f>& corners, std::vector<Vector3f>& normals,
                 std::string* reason = nullptr);

class CGraphicMesh {
public:
    // Throw "Error reading stl file <path>" or "object data error!" as text.
    CGraphicMesh(C3dObjectMesh* owner, const char* path, double scale, double smoothAngle = 20);
    CGraphicMesh(C3dObjectMesh* owner, const GraphicMeshSource& source);
    // From corners and face normals (three corners per triangle).
    CGraphicMesh(C3dObjectMesh* owner, std::vector<Vector3f> corners, std::vector<Vector3f> faceNormals,
                 double smoothAngle = 20);
    // Shares all data of other; own picking index, owner and highlight.
    CGraphicMesh(C3dObjectMesh* owner, const CGraphicMesh& other);
    ~CGraphicMesh();
    CGraphicMesh& operator=(const CGraphicMesh&) = delete;

    // The mesh object's build: null instead of a throw, with the reason in error.
    static CGraphicMesh* Build(C3dObjectMesh* owner, const GraphicMeshSource& source, CString* error);

    void SetTransform(const Matrix4f& m);
    void SetBaseMatrix(const double* m16);
    // False when an OpenGL error stopped the draw.
    bool Render(const GraphicFrame& frame, bool picking, const float* colour, int group, unsigned objectType,
                int drawIndex);
    bool DrawTriangles(int group);
    bool DrawOutline(const GraphicFrame& frame, bool picking, const float* colour, int group);
    bool DrawAttachmentPoints(const GraphicFrame& frame, bool picking, const float* colour, float size, int group,
                              int point);
    bool IsValid();

    int GetPickingIndex() const { return m_nPickingIndex; }
    C3dObjectMesh* GetOwner() const { return m_pOwner; }
    const Matrix4f& GetObjectMatrix() const { return m_objectMatrix; }
    const Matrix4f& GetBaseMatrix() const { return m_baseMatrix; }
    double GetScale() const { return m_dScale; }

    // CPU lists (whole mesh).
    const std::vector<GraphicVertex>& Vertices() const { return m_data->vertices; }
    const std::vector<unsigned>& TriangleIndices() const { return m_data->triangleIndices; }
    const std::vector<unsigned>& EdgeIndices() const { return m_data->edgeIndices; }
    const std::vector<Vector3f>& AttachmentPoints() const { return m_data->attachmentPoints; }
    const std::vector<Vector3f>& GroupNormals() const { return m_data->groupNormals; }
    const Vector3f* BoundingBox() const { return m_data->boundingBox; }
    int GetGroupCount() const { return static_cast<int>(m_data->groups.size()); }
    CGraphicObject* GetGroup(int i) const;
    // Attachment point in world coordinates (object matrix x point).
    Vector3f GetAttachmentPointWorld(int index) const;
    bool BuffersMade() const { return m_data->buffersMade; }
    long SharedCount() const { return m_data.use_count(); }

    // Highlighted attachment point, -1 and -1 when none.
    int m_nHighlightPoint = -1;
    int m_nHighlightGroup = -1;

private:
    friend class CGraphicObject;

    struct SharedData {
        std::vector<Vector3f> attachmentPoints;
        std::vector<GraphicVertex> vertices;
        std::vector<unsigned> triangleIndices;
        std::vector<unsigned> edgeIndices;
        unsigned pointBuffer = 0, triangleBuffer = 0, vertexBuffer = 0, edgeBuffer = 0;
        bool buffersMade = false;
        int vertexCount = 0, pointCount = 0, triangleIndexCount = 0, edgeIndexCount = 0;
        std::vector<std::unique_ptr<CGraphicObject>> groups;
        std::vector<Vector3f> groupNormals;
        Vector3f boundingBox[2];
        ~SharedData();
    };

    void Register();
    void BuildFromCorners(double smoothAngle);
    void FindSurfaces(double smoothAngle);
    void BuildGroups();
    void BuildWire(const GraphicMeshSource& source);
    void BuildFromSource(const GraphicMeshSource& source);
    bool CreateBuffers();
    void BindVertexAttributes(bool allThree);

    int m_nPickingIndex = -1;
    Matrix4f m_objectMatrix;
    Matrix4f m_baseMatrix;
    C3dObjectMesh* m_pOwner = nullptr;
    double m_dScale = 1.0;
    std::shared_ptr<SharedData> m_data;

    // Build lists, emptied when the build ends.
    std::vector<Vector3f> m_corners;
    std::vector<Vector3f> m_faceNormals;
    std::vector<long long> m_triangleSurface;
    std::vector<std::vector<int>> m_surfaces;
};

// The library-wide list of GPU meshes; a picked draw index is a position in it. Freed positions are
// reused, so indices stay small enough to travel exactly as floats.
CGraphicMesh* PickingListAt(int index);
int PickingListSize();
