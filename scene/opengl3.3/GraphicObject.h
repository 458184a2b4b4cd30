// One face group of a GPU mesh: its triangles, its outline loops and its attachment points (each loop
// vertex and the loop's centre), kept as index lists into the mesh's shared lists.
#pragma once

#include <vector>

#include "GraphicMesh.h"

class CGraphicObject {
public:
    // Builds the group of surface `surface` of the mesh under construction and appends its data to it.
    CGraphicObject(CGraphicMesh& mesh, int id, int surface);
    CGraphicObject(int id, std::vector<unsigned> triangleIndices, std::vector<unsigned> edgeIndices,
                   std::vector<unsigned> attachmentPoints);
    CGraphicObject(const CGraphicObject& other);
    CGraphicObject& operator=(const CGraphicObject& other);
    ~CGraphicObject();

    bool CreateBuffers();
    bool DrawTriangles();
    bool DrawEdges();
    bool DrawAttachmentPoints(const CGraphicMesh& mesh, bool picking, const GraphicFrame& frame, const float* colour,
                              float size, int point);

    int GetID() const { return m_id; }
    bool IsEmpty() const { return m_empty == -1; }
    const std::vector<unsigned>& TriangleIndices() const { return m_triangleIndices; }
    const std::vector<unsigned>& EdgeIndices() const { return m_edgeIndices; }
    const std::vector<unsigned>& AttachmentPointNumbers() const { return m_attachmentPoints; }
    int GetPointCount() const { return static_cast<int>(m_attachmentPoints.size()); }

    // Centre of a closed loop of points about the group normal: the least-squares circle centre when
    // the loop goes round it, else (and for a loop on one line) the centroid.
    static Vector3f LoopCentre(const std::vector<Vector3f>& loop, const Vector3f& normal);

private:
    int m_id = 0;
    std::vector<unsigned> m_attachmentPoints;
    std::vector<unsigned> m_triangleIndices;
    std::vector<unsigned> m_edgeIndices;
    unsigned m_pointBuffer = 0, m_triangleBuffer = 0, m_edgeBuffer = 0;
    int m_triangleCount = 0, m_edgeCount = 0, m_pointCount = 0;
    int m_empty = 0;
    bool m_buffersMade = false;
};
