// Attachment points: a point with an outward normal where another object can be snapped, and the
// growable array that holds them with search, drawing and transformation. Lights hold one array; the
// world's drag-to-drop hook packs its points into attachment points.
#pragma once

#include "fw/Archive.h"
#include "fw/Object.h"
#include "vexel/3dPoint.h"

class C3dBoundingBox;
class C3dCamera;
class C3dColor;
class C3dObject;
class C3dWorld;

class C3dAttachmentPoint : public C3dPoint {
    DECLARE_DYNAMIC(C3dAttachmentPoint)
public:
    C3dAttachmentPoint() = default;
    C3dAttachmentPoint(const C3dAttachmentPoint&) = default;
    C3dAttachmentPoint& operator=(const C3dAttachmentPoint&) = default;
    ~C3dAttachmentPoint() override = default;

    void GetNormal(double* nx, double* ny, double* nz) const;
    void GetNormal(double*) const {}
    void SetNormal(double nx, double ny, double nz);
    void SetHighlight(int on) { m_Highlight = on; }
    int GetNormalRotation(C3dAttachmentPoint*, double*, double*) { return 1; }
    // The rotation that turns this normal onto the reversed normal of other, as x, y, z angles
    // (degrees) and as a row-major 4x4 matrix. The object arguments are not used.
    void GetNormalAnglesXYZ(C3dObject*, C3dObject*, C3dAttachmentPoint* other, double* ax, double* ay,
                            double* az, double matrix[4][4]) const;
    // World vector from other (a point of object1) to this point (a point of object2).
    void GetVectorDiff(C3dObject* object1, C3dAttachmentPoint* other, C3dObject* object2, double* dx,
                       double* dy, double* dz) const;
    using C3dPoint::Serialize;

    int m_Highlight = 0;
    double m_Normal[3] = {0, 0, 0};
};

class C3dAttachmentPointArray {
public:
    C3dAttachmentPointArray() = default;
    virtual ~C3dAttachmentPointArray();
    C3dAttachmentPointArray(const C3dAttachmentPointArray&) = delete;
    C3dAttachmentPointArray& operator=(const C3dAttachmentPointArray&) = delete;

    // 0 for a negative count. Growing keeps whole points (position, normal and highlight).
    int Create(int count);
    int SetArraySize(int count);
    int Add(double x, double y, double z);
    int Add(const double p[4]);
    // Null when after is null or not a point of this array.
    C3dAttachmentPoint* Insert(C3dAttachmentPoint* after, double x, double y, double z);
    // The former index, or -1.
    int Remove(C3dAttachmentPoint* point);
    // x, y, z of every point into target, sized to this count; 0 when target cannot be sized.
    int Copy(C3dAttachmentPointArray* target) const;
    // One "< x, y, z >" line per point; the caller writes the count and sizes the array before reading.
    void Serialize(CArchive& ar, int version);
    void Display(C3dWorld*, C3dCamera*, C3dObject*, double sizeFactor, C3dColor* color);
    // The point nearest to the pick ray (hit distance 0 included); null when none is hit.
    C3dAttachmentPoint* Find(C3dCamera* camera, C3dObject* object, double x, double y, double z);
    C3dAttachmentPoint* Find(double x, double y, double z, double tolerance);
    C3dAttachmentPoint* Find(const double p[3], double tolerance);
    // The point nearest to (x, y, z) under the object's transform; distance 1e20 when none.
    C3dAttachmentPoint* Nearest(C3dObject* object, double x, double y, double z, double* distance);
    int GetIndex(const C3dAttachmentPoint* point) const;
    C3dAttachmentPoint* GetPoint(int i);
    C3dAttachmentPoint* GetNextPoint(C3dAttachmentPoint* point);
    C3dAttachmentPoint* GetPreviousPoint(C3dAttachmentPoint* point);
    void GetMinMax(C3dBoundingBox* box) const;
    void TransformVertices(const double matrix[4][4]);
    void ClearAllHighlights();
    int GetCount() const { return m_Count; }
    int GetCapacity() const { return m_Capacity; }

    C3dAttachmentPoint* m_Points = nullptr; // owned, m_Capacity constructed points
    int m_Count = 0;
    int m_GrowBy = 10;
    int m_Capacity = 0;

private:
    int CapacityFor(int count) const;
};
