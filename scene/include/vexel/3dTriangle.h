// Triangles of a mesh: the indexed triangle with its per-corner vertex, normal, colour and texture
// indices, the contiguous triangle array with its ray hit test and definition lines, the plain
// triangle list, and the list of a mesh's face groups.
#pragma once

#include <cstdint>

#include "fw/Archive.h"
#include "fw/Collections.h"
#include "fw/Object.h"
#include "fw/String.h"

class C3dCamera;
class C3dMaterial;
class C3dObjectMesh;
class C3dPoint;
class C3dTriangleGroup;
class C3dWorld;
class CTextureMap;

// Content bits of the triangle lines.
constexpr unsigned long kTriangleLineNormals = 1;
constexpr unsigned long kTriangleLineTexCoords = 2;
constexpr unsigned long kTriangleLineColors = 4;

class C3dTriangle : public CObject {
public:
    C3dTriangle() = default;
    ~C3dTriangle() override;
    C3dTriangle(const C3dTriangle&) = delete;
    C3dTriangle& operator=(const C3dTriangle&) = delete;

    void GetVerticeIndices(unsigned* a, unsigned* b, unsigned* c) const;
    void SetVerticeIndices(unsigned a, unsigned b, unsigned c);
    void GetNormalIndices(unsigned* a, unsigned* b, unsigned* c) const;
    void SetNormalIndices(unsigned a, unsigned b, unsigned c);
    void GetColorIndices(unsigned* a, unsigned* b, unsigned* c) const;
    void SetColorIndices(unsigned a, unsigned b, unsigned c);

    // -1 for a unit or corner outside the table.
    int GetTexCoordIndex(unsigned unit, unsigned corner) const;
    // Grows the table by one unit when unit is at its end; 0 on success, -1 on failure.
    int SetTexCoordIndex(unsigned unit, unsigned corner, unsigned value);
    void FreeTexCoordIndexes();

    void Copy(const C3dTriangle* source);
    // Corners 0 and 2 exchange their vertex, normal, colour and texture indices.
    void ReversePolygonWinding();

    // Ray from the camera's eye along dir (pointing back at the eye): the hit parameter, -1 for a miss
    // or a triangle that faces away. The mesh form carries the corners by matrix (row-major 4x4).
    double Intersect(const C3dCamera* camera, const double dir[3], C3dObjectMesh* mesh, const double matrix[4][4]);
    double Intersect(const C3dCamera* camera, const double dir[3], const C3dPoint* vertices);
    void SetUpTriangle(unsigned char axisU, unsigned char axisV, const double edge1[3], const double edge2[3]);
    int EvenCrossings(unsigned char count);

    uint32_t m_VertexIndices[3] = {0, 0, 0};
    uint32_t m_NormalIndices[3] = {0, 0, 0};
    uint32_t m_ColorIndices[3] = {0, 0, 0};
    uint32_t (*m_TexCoordIndices)[3] = nullptr;
    uint32_t m_NumTexUnits = 0;
    uint32_t m_PrimitiveType = 4;
    uint32_t m_StripPosition = 2;

private:
    friend class C3dTriangleArray;
    // The hit test with its outcome apart from the parameter: a hit exactly one unit from the eye
    // has the parameter -1, which the public forms cannot tell from a miss.
    bool Hit(const C3dCamera* camera, const double dir[3], C3dObjectMesh* mesh, const double matrix[4][4], double& t);
    bool Hit(const C3dCamera* camera, const double dir[3], const C3dPoint* vertices, double& t);
    bool HitCorners(const C3dCamera* camera, const double dir[3], const double p[3][3], double& t);
};

class C3dTriangleArray : public CObject {
    DECLARE_DYNAMIC(C3dTriangleArray)
public:
    C3dTriangleArray() = default;
    ~C3dTriangleArray() override;
    C3dTriangleArray(const C3dTriangleArray&) = delete;
    C3dTriangleArray& operator=(const C3dTriangleArray&) = delete;

    int Create(int n);
    int SetArraySize(int n);
    int AddTriangle(const C3dTriangle* t);
    int AddTriangle(unsigned v0, unsigned v1, unsigned v2, unsigned n0, unsigned n1, unsigned n2, unsigned t0,
                    unsigned t1, unsigned t2);
    int Copy(C3dTriangleArray* target) const;
    C3dTriangle* Intersect(const C3dCamera* camera, const double dir[3], C3dObjectMesh* mesh,
                           const double matrix[4][4]);
    C3dTriangle* Intersect(const C3dCamera* camera, const double dir[3], const C3dPoint* vertices);
    // One line per triangle; mode bits kTriangleLine*.
    void Serialize(CArchive& ar, int version, unsigned long mode);
    using CObject::Serialize;

    int GetCount() const { return m_Count; }
    C3dTriangle* GetAt(int i) { return i >= 0 && i < m_Count ? &m_TriangleData[i] : nullptr; }
    int GetIndex(const C3dTriangle* t) const
    {
        return t && m_TriangleData && t >= m_TriangleData && t < m_TriangleData + m_Count
                   ? static_cast<int>(t - m_TriangleData)
                   : -1;
    }

    C3dTriangle* m_TriangleData = nullptr;
    int m_Count = 0;
};

class C3dTriangleList : public CObList {
    DECLARE_DYNAMIC(C3dTriangleList)
public:
    C3dTriangleList() = default;
    ~C3dTriangleList() override;

    void Append(C3dTriangle* t);
    void Remove(C3dTriangle* t);
    void Delete(C3dTriangle* t);
    void DeleteAll();
    C3dTriangle* Find(C3dTriangle* t) const;
    C3dTriangle* GetAt(POSITION& pos) { return static_cast<C3dTriangle*>(CObList::GetAt(pos)); }
    C3dTriangle* GetNext(POSITION& pos) { return static_cast<C3dTriangle*>(CObList::GetNext(pos)); }

    int m_AutoDelete = 1;
};

class C3dTriangleGroupList : public CObList {
    DECLARE_DYNAMIC(C3dTriangleGroupList)
public:
    C3dTriangleGroupList() = default;
    ~C3dTriangleGroupList() override;

    void Append(C3dTriangleGroup* group);
    int Delete(C3dTriangleGroup* group);
    int Delete(int position);
    void DeleteAll();
    C3dTriangleGroup* Find(CString name, C3dTriangleGroup* after, int reset);
    C3dTriangleGroup* Find(C3dTriangleGroup* group) const;
    C3dTriangleGroup* Find(CTextureMap* map) const;
    C3dTriangleGroup* Find(C3dMaterial* material) const;
    void Serialize(CArchive& ar, int version, C3dWorld* world, C3dObjectMesh* mesh);
    using CObList::Serialize;

    C3dTriangleGroup* GetAt(POSITION& pos);
    C3dTriangleGroup* GetNext(POSITION& pos);
    C3dTriangleGroup* GetPrev(POSITION& pos);

    int m_AutoDelete = 1;

protected:
    friend class C3dObjectMesh;
    // Unlinks the first entry holding the group without deleting it.
    void Remove(C3dTriangleGroup* group);
};
