// Attachments: small solvers that compute a placement, a direction or a point from the current
// geometry of named scene objects. They hold object names and pick indices, never pointers, and look
// the objects up in the world each time they are evaluated.
//
// Three bases: CAttachBase places a child object on its parent (the object's attachment solver),
// CAttachFace computes a direction, CAttachPoint a point. A pick is (group index, vertex index): a
// group of 0 or more names a pickable surface of a mesh and one of its vertices; below 0 the
// object's attachment point (or attachment normal) of that number.
#pragma once

#include "fw/Archive.h"
#include "fw/Object.h"
#include "fw/String.h"

class C3dObject;
class C3dWorld;

// ---- frames ---------------------------------------------------------------------------------------

class CAttachBase : public CObject {
    DECLARE_DYNAMIC(CAttachBase)
public:
    CAttachBase() = default;
    ~CAttachBase() override = default;
    CAttachBase(const CAttachBase&) = delete;
    CAttachBase& operator=(const CAttachBase&) = delete;

    // The frame kind named by a left-trimmed block opener line (exact match); null for any other line.
    static CAttachBase* IsAssemClass(const char* line);

    // The base lines of a frame block (offset, angle, reverse); the kinds write the whole block.
    virtual void Serialize(CArchive& ar, int version, C3dWorld* world);
    using CObject::Serialize;
    // Places the child; 1 on success, 0 when nothing could be evaluated (the child is unchanged).
    virtual int CalcMatrix(C3dObject*, C3dWorld*) { return 1; }
    virtual void SolverPutObject(C3dObject* child, CString prefix);
    // Keys "X", "Y", "Z" (offset) and "ANGLE"; text values are ignored.
    virtual void SolverSetObject(char* key, void* value, int type, C3dWorld* world);
    virtual void ReplaceObjectNames(CString, CString) {}
    virtual void DeleteObjectNames(C3dWorld*) {}

    double m_Angle = 0;
    CString m_AngleExpr = "0.0";
    double m_Offset[3] = {0, 0, 0};
    CString m_OffsetExpr[3] = {"0.0", "0.0", "0.0"};
    int m_Reverse = 0;

protected:
    // The placement step shared by the frame kinds: R (row-major 3x3) becomes the child's rotation,
    // the child's anchor C lands on the parent's anchor P, shifted by the offset (world axes).
    void PlaceChild(C3dObject* child, C3dObject* parent, const double R[3][3], const double P[3],
                    const double C[3]);
};

// ---- directions -----------------------------------------------------------------------------------

class CAttachFace : public CObject {
    DECLARE_DYNAMIC(CAttachFace)
public:
    CAttachFace() = default;
    ~CAttachFace() override = default;
    CAttachFace(const CAttachFace&) = delete;
    CAttachFace& operator=(const CAttachFace&) = delete;

    static CAttachFace* IsAssemFaceClass(const char* line);
    // A new face of the same kind with this one's data; null for an unknown kind.
    CAttachFace* CopyAssemFaceClass() const;

    // Recomputes m_Direction; false when it could not be evaluated (m_Direction is then unchanged).
    virtual bool CalcFace(C3dWorld*) { return true; }
    virtual void Serialize(CArchive&, int, C3dWorld*) {}
    using CObject::Serialize;
    virtual void SolverPutObject(C3dObject*, CString) {}
    virtual void SolverSetObject(char*, void*, int, C3dWorld*) {}
    virtual void ReplaceObjectNames(CString, CString) {}
    virtual void DeleteObjectNames(C3dWorld*) {}

    double m_Direction[3] = {0, 0, 0};
};

// ---- points ---------------------------------------------------------------------------------------

class CAttachPoint : public CObject {
    DECLARE_DYNAMIC(CAttachPoint)
public:
    CAttachPoint() = default;
    ~CAttachPoint() override = default;
    CAttachPoint(const CAttachPoint&) = delete;
    CAttachPoint& operator=(const CAttachPoint&) = delete;

    static CAttachPoint* IsAssemPointClass(const char* line);
    CAttachPoint* CopyAssemPointClass() const;

    // The offset lines and the closing line of a point block.
    virtual void Serialize(CArchive& ar, int version, C3dWorld* world);
    using CObject::Serialize;
    // Recomputes m_Point and adds the offset; false when a pick could not be resolved (m_Point is
    // then unchanged and no offset is added).
    virtual bool CalcPoint(C3dWorld* world);
    virtual void SolverPutObject(C3dObject*, CString) {}
    virtual void SolverSetObject(char*, void*, int, C3dWorld*) {}
    virtual void ReplaceObjectNames(CString, CString) {}
    virtual void DeleteObjectNames(C3dWorld*) {}

    // Coordinates of a pick in the object's own frame; false (out unchanged) when there are none.
    static bool GetPickCoord(C3dObject* object, int groupIndex, int vertexIndex, double out[3]);

    double m_Point[3] = {0, 0, 0};
    CString m_OffsetExpr[3] = {"0.0", "0.0", "0.0"};
    double m_Offset[3] = {0, 0, 0};

protected:
    void CopyBase(CAttachPoint* target) const;
};

class CAttachPointIndex : public CAttachPoint {
    DECLARE_DYNAMIC(CAttachPointIndex)
public:
    CAttachPointIndex() = default;
    CAttachPointIndex(int vertexIndex, int groupIndex, CString objectName);
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    bool CalcPoint(C3dWorld* world) override;
    void ReplaceObjectNames(CString oldName, CString newName) override;
    void DeleteObjectNames(C3dWorld* world) override;

    int m_VertexIndex = -1;
    int m_GroupIndex = -1;
    CString m_ObjectName;
};

class CAttachPointEdit : public CAttachPoint {
    DECLARE_DYNAMIC(CAttachPointEdit)
public:
    CAttachPointEdit() = default;
    CAttachPointEdit(double x, double y, double z);
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    bool CalcPoint(C3dWorld* world) override;
    void SolverPutObject(C3dObject* object, CString prefix) override;
    void SolverSetObject(char* key, void* value, int type, C3dWorld* world) override;

    CString m_EditExpr[3] = {"0.0", "0.0", "0.0"};
    double m_Edit[3] = {0, 0, 0};
};

// Two to four picks, possibly on different objects.
class CAttachPointMulti : public CAttachPoint {
    DECLARE_DYNAMIC(CAttachPointMulti)
public:
    static constexpr int kMaxPicks = 4;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    bool CalcPoint(C3dWorld* world) override;
    void ReplaceObjectNames(CString oldName, CString newName) override;
    void DeleteObjectNames(C3dWorld* world) override;
    int PickCount() const { return m_Picks; }

    int m_VertexIndex[kMaxPicks] = {-1, -1, -1, -1};
    int m_GroupIndex[kMaxPicks] = {-1, -1, -1, -1};
    CString m_ObjectNames[kMaxPicks];

protected:
    CAttachPointMulti(int picks, const char* keyword) : m_Picks(picks), m_Keyword(keyword) {}
    void SetPicks(const int* vertexIndices, const int* groupIndices, const CString* objectNames);
    // m_Point from the resolved pick coordinates.
    virtual void Combine(const double c[kMaxPicks][3]) = 0;

private:
    int m_Picks;
    const char* m_Keyword;
};

class CAttachPointCenterLine : public CAttachPointMulti {
    DECLARE_DYNAMIC(CAttachPointCenterLine)
public:
    CAttachPointCenterLine() : CAttachPointMulti(2, "CAttachPointCenterLine {") {}
    CAttachPointCenterLine(const int v[2], const int g[2], const CString n[2]);

protected:
    void Combine(const double c[kMaxPicks][3]) override;
};

class CAttachPointCenterCircle : public CAttachPointMulti {
    DECLARE_DYNAMIC(CAttachPointCenterCircle)
public:
    CAttachPointCenterCircle() : CAttachPointMulti(3, "CAttachPointCenterCircle {") {}
    CAttachPointCenterCircle(const int v[3], const int g[3], const CString n[3]);

protected:
    void Combine(const double c[kMaxPicks][3]) override;
};

class CAttachPointCenterSphere : public CAttachPointMulti {
    DECLARE_DYNAMIC(CAttachPointCenterSphere)
public:
    CAttachPointCenterSphere() : CAttachPointMulti(4, "CAttachPointCenterSphere {") {}
    CAttachPointCenterSphere(const int v[4], const int g[4], const CString n[4]);

protected:
    void Combine(const double c[kMaxPicks][3]) override;
};

class CAttachPointIntersectionLines : public CAttachPointMulti {
    DECLARE_DYNAMIC(CAttachPointIntersectionLines)
public:
    CAttachPointIntersectionLines() : CAttachPointMulti(4, "CAttachPointIntersectionLines {") {}
    CAttachPointIntersectionLines(const int v[4], const int g[4], const CString n[4]);

protected:
    void Combine(const double c[kMaxPicks][3]) override;
};

// ---- face kinds -----------------------------------------------------------------------------------

class CAttachFaceIndex : public CAttachFace {
    DECLARE_DYNAMIC(CAttachFaceIndex)
public:
    CAttachFaceIndex() = default;
    CAttachFaceIndex(int index, CString objectName) : m_Index(index), m_ObjectName(objectName) {}
    bool CalcFace(C3dWorld* world) override;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    void ReplaceObjectNames(CString oldName, CString newName) override;
    void DeleteObjectNames(C3dWorld* world) override;

    int m_Index = 0;
    CString m_ObjectName;
};

class CAttachFaceEdit : public CAttachFace {
    DECLARE_DYNAMIC(CAttachFaceEdit)
public:
    CAttachFaceEdit() = default;
    CAttachFaceEdit(double x, double y, double z);
    bool CalcFace(C3dWorld* world) override;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    void SolverPutObject(C3dObject* object, CString prefix) override;
    void SolverSetObject(char* key, void* value, int type, C3dWorld* world) override;

    CString m_EditExpr[3] = {"0.0", "0.0", "0.0"};
    double m_Edit[3] = {0, 0, 0};
};

// Two or three index points (owned).
class CAttachFacePoints : public CAttachFace {
    DECLARE_DYNAMIC(CAttachFacePoints)
public:
    ~CAttachFacePoints() override;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    void SolverPutObject(C3dObject* object, CString prefix) override;
    void ReplaceObjectNames(CString oldName, CString newName) override;
    void DeleteObjectNames(C3dWorld* world) override;
    int PointCount() const { return m_Count; }
    // Makes the array of index points when there is none.
    void CreatePoints();

    CAttachPointIndex** m_Points = nullptr; // owned array of m_Count points

protected:
    CAttachFacePoints(int count, const char* keyword) : m_Count(count), m_Keyword(keyword) {}
    bool CalcPoints(C3dWorld* world);

private:
    int m_Count;
    const char* m_Keyword;
};

class CAttachFace2Points : public CAttachFacePoints {
    DECLARE_DYNAMIC(CAttachFace2Points)
public:
    CAttachFace2Points() : CAttachFacePoints(2, "CAttachFace2Points {") {}
    // The unit vector from point 1 to point 2; coincident points keep the previous direction.
    bool CalcFace(C3dWorld* world) override;
};

class CAttachFace3Points : public CAttachFacePoints {
    DECLARE_DYNAMIC(CAttachFace3Points)
public:
    CAttachFace3Points() : CAttachFacePoints(3, "CAttachFace3Points {") {}
    bool CalcFace(C3dWorld* world) override;
};

// ---- frame kinds ----------------------------------------------------------------------------------

class CAttachFacePoint : public CAttachBase {
    DECLARE_DYNAMIC(CAttachFacePoint)
public:
    CAttachFacePoint() = default;
    ~CAttachFacePoint() override;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    int CalcMatrix(C3dObject* child, C3dWorld* world) override;
    void SolverPutObject(C3dObject* child, CString prefix) override;
    void SolverSetObject(char* key, void* value, int type, C3dWorld* world) override;
    void ReplaceObjectNames(CString oldName, CString newName) override;
    void DeleteObjectNames(C3dWorld* world) override;

    CAttachFace* m_ParentFace = nullptr;
    CAttachFace* m_ChildFace = nullptr;
    CAttachPoint* m_ParentPoint = nullptr;
    CAttachPoint* m_ChildPoint = nullptr;
};

// Two or three points on the parent laid onto as many on the child.
class CAttachPointsFrame : public CAttachBase {
    DECLARE_DYNAMIC(CAttachPointsFrame)
public:
    static constexpr int kMaxPoints = 3;
    ~CAttachPointsFrame() override;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    void SolverPutObject(C3dObject* child, CString prefix) override;
    void SolverSetObject(char* key, void* value, int type, C3dWorld* world) override;
    void ReplaceObjectNames(CString oldName, CString newName) override;
    void DeleteObjectNames(C3dWorld* world) override;
    int PointCount() const { return m_Count; }

    CAttachPoint* m_ParentPoints[kMaxPoints] = {nullptr, nullptr, nullptr};
    CAttachPoint* m_ChildPoints[kMaxPoints] = {nullptr, nullptr, nullptr};

protected:
    CAttachPointsFrame(int count, const char* keyword) : m_Count(count), m_Keyword(keyword) {}
    // All points present and evaluated, child points first.
    bool CalcPoints(C3dWorld* world, bool child, bool parent);

private:
    int m_Count;
    const char* m_Keyword;
};

class CAttachTwoPoints : public CAttachPointsFrame {
    DECLARE_DYNAMIC(CAttachTwoPoints)
public:
    CAttachTwoPoints() : CAttachPointsFrame(2, "CAttachTwoPoints {") {}
    int CalcMatrix(C3dObject* child, C3dWorld* world) override;
    // Stretches a wire between the picked points of its two end objects, then places it.
    int CalcMatrixWire(C3dObject* wire, C3dWorld* world);
};

class CAttachThreePoints : public CAttachPointsFrame {
    DECLARE_DYNAMIC(CAttachThreePoints)
public:
    CAttachThreePoints() : CAttachPointsFrame(3, "CAttachThreePoints {") {}
    int CalcMatrix(C3dObject* child, C3dWorld* world) override;
};

namespace vexel {
// The numeric value of a solved parametric entry (type 2 an int, otherwise a double); false for a
// text (type 3) or a null value.
bool SolvedNumber(const void* value, int type, double& out);
// The solver entries of a typed x, y, z value: "<prefix>_EDIT_X" .. "_Z", each with its expression.
void PutEditSolverParameters(C3dObject* object, const CString& prefix, const CString exprs[3]);
// Sets the component the solved key "EDIT_X" .. "EDIT_Z" names; other keys and texts change nothing.
void SetEditSolverValue(const char* key, const void* value, int type, double edit[3]);
} // namespace vexel
