// Face attachments (directions) and the frame that lays a child's face and point onto its parent's.
#include <cmath>
#include <cstring>

#include "AttachText.h"
#include "GraphicMesh.h"
#include "vexel/3dObject.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dPoint.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/Math3d.h"
#include "vexel/PostEngineCalls.h"

using namespace vexel::attach;

// Supplies the direction half of an attachment and the frame that combines it with points. A
// direction comes from a picked face, typed numbers, or two or three picked points; CalcFace
// evaluates it into m_Direction and returns false if it cannot. CAttachFacePoint owns one face and
// one point for the parent and the same for the child, evaluates all four, asks the engine for a
// rotation and passes it to PlaceChild. Storing, solver values and object renames run down the
// same ownership tree.
IMPLEMENT_DYNAMIC(CAttachFaceIndex, CAttachFace)
IMPLEMENT_DYNAMIC(CAttachFaceEdit, CAttachFace)
IMPLEMENT_DYNAMIC(CAttachFacePoints, CAttachFace)
IMPLEMENT_DYNAMIC(CAttachFace2Points, CAttachFacePoints)
IMPLEMENT_DYNAMIC(CAttachFace3Points, CAttachFacePoints)
IMPLEMENT_DYNAMIC(CAttachFacePoint, CAttachBase)

// ---- picked face ----------------------------------------------------------------------------------

bool CAttachFaceIndex::CalcFace(C3dWorld* world) {
    // The object is looked up by name at each evaluation, so no pointer is held that could outlive
    // it. On failure m_Direction keeps its last value.
    C3dObject* object = world ? world->FindObject(m_ObjectName) : nullptr;
    if (!object) return false;
    if (object->IsKindOf(C3dObjectMesh::GetThisClass())) {
        CGraphicMesh* gpu = static_cast<C3dObjectMesh*>(object)->m_GraphicMesh;
        // A mesh with a graphic mesh takes its normals from there, and an index out of range fails
        // at once instead of falling through to FaceNormals. A mesh without one uses FaceNormals
        // like other objects.
        if (gpu) {
            const auto& normals = gpu->GroupNormals();
            if (m_Index < 0 || m_Index >= static_cast<int>(normals.size())) return false;
            const Vector3f& n = normals[m_Index];
            m_Direction[0] = n.x;
            m_Direction[1] = n.y;
            m_Direction[2] = n.z;
            return true;
        }
    }
    const C3dPoint* normal = object->FaceNormals ? object->FaceNormals->GetPoint(m_Index) : nullptr;
    if (!normal) return false;
    m_Direction[0] = normal->x;
    m_Direction[1] = normal->y;
    m_Direction[2] = normal->z;
    return true;
}

// Writing includes the opening line but reading starts after it, because the owner has already
// consumed that line to choose the class.
void CAttachFaceIndex::Serialize(CArchive& ar, int, C3dWorld*) {
    if (ar.IsStoring()) {
        CDefinitionIndent block;
        const char* in = DefinitionIndent.GetString();
        WriteDefinitionLine(ar, "%sCAttachFaceIndex {\r\n", in);
        WriteDefinitionLine(ar, "%s\tIndex < %d > \r\n", in, m_Index);
        WriteText(ar, "OName", m_ObjectName);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    ReadDefinitionKey(ar, "Index < %d >", &m_Index);
    ReadText(ar, m_ObjectName);
    ReadClosing(ar);
}

void CAttachFaceIndex::ReplaceObjectNames(CString oldName, CString newName) {
    if (m_ObjectName == oldName) m_ObjectName = newName;
}

// The name is dropped once the world no longer finds the object, so this has to run after the
// object has left the world.
void CAttachFaceIndex::DeleteObjectNames(C3dWorld* world) {
    if (world && !m_ObjectName.IsEmpty() && !world->FindObject(m_ObjectName)) m_ObjectName.Empty();
}

// ---- typed direction ------------------------------------------------------------------------------

CAttachFaceEdit::CAttachFaceEdit(double x, double y, double z) {
    // Filling m_Direction as well makes the direction usable before CalcFace runs. The expression
    // text has six decimals, so 0.1234567 becomes "0.123457" while m_Edit keeps the full value.
    const double v[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        m_Edit[i] = m_Direction[i] = v[i];
        m_EditExpr[i].Format("%f", v[i]);
    }
}

// The typed values are taken as they are, without scaling to unit length, so (0, 0, 2) stays (0,
// 0, 2).
bool CAttachFaceEdit::CalcFace(C3dWorld*) {
    for (int i = 0; i < 3; ++i)
        m_Direction[i] = m_Edit[i];
    return true;
}

void CAttachFaceEdit::Serialize(CArchive& ar, int version, C3dWorld*) {
    if (ar.IsStoring()) {
        CDefinitionIndent block;
        const char* in = DefinitionIndent.GetString();
        WriteDefinitionLine(ar, "%sCAttachFaceEdit {\r\n", in);
        WriteDefinitionLine(ar, "%s\tDirection < %lf %lf %lf > \r\n", in, m_Edit[0], m_Edit[1], m_Edit[2]);
        WriteExprs(ar, "Direction", m_EditExpr);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    // Reading fills the typed values but not m_Direction, which follows at the next CalcFace.
    ReadDefinitionKey(ar, "Direction < %lf %lf %lf >", &m_Edit[0], &m_Edit[1], &m_Edit[2]);
    ReadExprs(ar, version, m_EditExpr);
    ReadClosing(ar);
}

void CAttachFaceEdit::SolverPutObject(C3dObject* object, CString prefix) {
    vexel::PutEditSolverParameters(object, prefix, m_EditExpr);
}

void CAttachFaceEdit::SolverSetObject(char* key, void* value, int type, C3dWorld*) {
    vexel::SetEditSolverValue(key, value, type, m_Edit);
}

// ---- directions through points --------------------------------------------------------------------

CAttachFacePoints::~CAttachFacePoints() {
    // The array and its points belong to this object. Single slots may be null, which delete
    // accepts.
    if (!m_Points) return;
    for (int i = 0; i < m_Count; ++i)
        delete m_Points[i];
    delete[] m_Points;
}

// Does nothing when the array exists, so reading again reuses the points. After a first call every
// slot holds a default point.
void CAttachFacePoints::CreatePoints() {
    if (m_Points) return;
    m_Points = new CAttachPointIndex*[m_Count];
    for (int i = 0; i < m_Count; ++i)
        m_Points[i] = new CAttachPointIndex;
}

bool CAttachFacePoints::CalcPoints(C3dWorld* world) {
    if (!m_Points) return false;
    bool ok = true;
    // The call stands before ok in the expression, so the remaining points are still evaluated
    // after one has failed.
    for (int i = 0; i < m_Count; ++i)
        ok = m_Points[i] && m_Points[i]->CalcPoint(world) && ok;
    return ok;
}

void CAttachFacePoints::Serialize(CArchive& ar, int version, C3dWorld* world) {
    if (ar.IsStoring()) {
        CDefinitionIndent block;
        const char* in = DefinitionIndent.GetString();
        // m_Keyword has to contain the brace too, since IsAssemFaceClass compares the full line,
        // such as "CAttachFace2Points {".
        WriteDefinitionLine(ar, "%s%s\r\n", in, m_Keyword);
        // The reader takes m_Count point blocks whatever they say: a missing point is written empty.
        for (int i = 0; i < m_Count; ++i) {
            if (m_Points && m_Points[i])
                m_Points[i]->Serialize(ar, version, world);
            else
                CAttachPointIndex().Serialize(ar, version, world);
        }
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    CreatePoints();
    for (int i = 0; i < m_Count; ++i) {
        CString keyword; // always an index point, whatever the line says
        // If the input ends early, the points not yet read keep the defaults from CreatePoints, so
        // no slot is left dangling.
        if (!ReadOpener(ar, keyword)) return;
        m_Points[i]->Serialize(ar, version, world);
    }
    ReadClosing(ar);
}

void CAttachFacePoints::SolverPutObject(C3dObject* object, CString prefix) {
    for (int i = 0; m_Points && i < m_Count; ++i)
        if (m_Points[i]) {
            // The index keeps the points apart: the prefix "A_PARENT_FACE" becomes
            // "A_PARENT_FACE_0", then "A_PARENT_FACE_1".
            CString key;
            key.Format("%s_%d", prefix.GetString(), i);
            m_Points[i]->SolverPutObject(object, key);
        }
}

void CAttachFacePoints::ReplaceObjectNames(CString oldName, CString newName) {
    for (int i = 0; m_Points && i < m_Count; ++i)
        if (m_Points[i]) m_Points[i]->ReplaceObjectNames(oldName, newName);
}

void CAttachFacePoints::DeleteObjectNames(C3dWorld* world) {
    for (int i = 0; m_Points && i < m_Count; ++i)
        if (m_Points[i]) m_Points[i]->DeleteObjectNames(world);
}

bool CAttachFace2Points::CalcFace(C3dWorld* world) {
    if (!CalcPoints(world)) return false;
    double d[3];
    // The direction runs from the first point to the second, so swapping the picks reverses it.
    // Points (1, 0, 0) and (1, 0, 4) give (0, 0, 4), then (0, 0, 1) after division by the length
    // 4.
    SubtractVec3d(m_Points[1]->m_Point, m_Points[0]->m_Point, d);
    const double length = LengthVec3d(d);
    // Coincident points have no direction: the previous one stays.
    if (!(length > 0) || !std::isfinite(length)) return false;
    for (int i = 0; i < 3; ++i)
        m_Direction[i] = d[i] / length;
    return true;
}

bool CAttachFace3Points::CalcFace(C3dWorld* world) {
    if (!CalcPoints(world)) return false;
    // The normal goes into a local first, so a result with NaN or infinity is rejected without
    // disturbing the previous direction. The plane constant is required by the call but not used.
    double normal[3] = {0, 0, 0}, constant = 0;
    PostEngine().GetPlaneThreePoints(m_Points[0]->m_Point, m_Points[1]->m_Point, m_Points[2]->m_Point, normal,
                                     &constant);
    if (!std::isfinite(normal[0]) || !std::isfinite(normal[1]) || !std::isfinite(normal[2])) return false;
    CopyVec3d(normal, m_Direction);
    return true;
}

// ---- face and point frame -------------------------------------------------------------------------

CAttachFacePoint::~CAttachFacePoint() {
    // The frame owns its four parts, so a part must not be shared between two frames; copies have
    // to be made instead.
    delete m_ParentFace;
    delete m_ChildFace;
    delete m_ParentPoint;
    delete m_ChildPoint;
}

int CAttachFacePoint::CalcMatrix(C3dObject* child, C3dWorld* world) {
    // A frame with a missing part, or a part that cannot be evaluated, places nothing.
    if (!child || !m_ParentFace || !m_ChildFace || !m_ParentPoint || !m_ChildPoint) return 0;
    // The parts must be evaluated before their values are read below. Evaluation stops at the
    // first failure, and parts already done keep their new values although the child is not moved.
    if (!m_ParentFace->CalcFace(world) || !m_ChildFace->CalcFace(world) || !m_ParentPoint->CalcPoint(world) ||
        !m_ChildPoint->CalcPoint(world))
        return 0;
    const double sign = m_Reverse ? -1 : 1;
    // Reverse flips a local copy of the parent's direction, for example (0, 0, 1) to (0, 0, -1).
    // Flipping m_Direction itself would change the stored part.
    const double parentFace[3] = {m_ParentFace->m_Direction[0] * sign, m_ParentFace->m_Direction[1] * sign,
                                  m_ParentFace->m_Direction[2] * sign};
    double R[3][3], spare[4], angles[3];
    // m_Angle is held in degrees and the factor converts it to radians: 90 becomes about 1.5708.
    // The child's point and direction come first, then the parent's.
    const int result = PostEngine().GetMatrix_FacePoint(
        m_ChildPoint->m_Point, m_ChildFace->m_Direction, m_ParentPoint->m_Point, parentFace,
        m_Angle * 0.0174532925199433, R, spare, angles, world ? world->m_GlVar : nullptr);
    // Zero means no rotation was found, and the child must keep its old placement.
    if (!result) return 0;
    PlaceChild(child, child->Parent, R, m_ParentPoint->m_Point, m_ChildPoint->m_Point);
    return result;
}

void CAttachFacePoint::Serialize(CArchive& ar, int version, C3dWorld* world) {
    if (ar.IsStoring()) {
        CDefinitionIndent block;
        const char* in = DefinitionIndent.GetString();
        WriteDefinitionLine(ar, "%sCAttachFacePoint {\r\n", in);
        // A missing part still takes its line, so the reader stays aligned.
        CAttachFace* faces[2] = {m_ParentFace, m_ChildFace};
        for (CAttachFace* face : faces)
            if (face)
                face->Serialize(ar, version, world);
            else
                WriteMissingPart(ar);
        CAttachPoint* points[2] = {m_ParentPoint, m_ChildPoint};
        for (CAttachPoint* point : points)
            if (point)
                point->Serialize(ar, version, world);
            else
                WriteMissingPart(ar);
        // The base adds its lines after the four parts and leaves the block open, so the closing
        // brace is written here.
        CAttachBase::Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    // The order must match the writer: parent face, child face, then both points. Pointers to the
    // members are used so that the loop can replace the parts themselves.
    CAttachFace** faces[2] = {&m_ParentFace, &m_ChildFace};
    for (CAttachFace** face : faces) {
        CString line;
        if (!ReadOpener(ar, line)) return;
        // Frees the old part, so reading into a frame that is already filled does not leak. A line
        // that names no known class leaves the part null, and nothing further is read for it.
        delete *face;
        *face = CAttachFace::IsAssemFaceClass(line);
        if (*face) (*face)->Serialize(ar, version, world);
    }
    CAttachPoint** points[2] = {&m_ParentPoint, &m_ChildPoint};
    for (CAttachPoint** point : points) {
        CString line;
        if (!ReadOpener(ar, line)) return;
        delete *point;
        *point = CAttachPoint::IsAssemPointClass(line);
        if (*point) (*point)->Serialize(ar, version, world);
    }
    CAttachBase::Serialize(ar, version, world);
    ReadClosing(ar);
}

// Every part gets its own prefix so that equal keys do not collide: with the prefix "A" a typed
// parent direction publishes "A_PARENT_FACE_EDIT_X".
void CAttachFacePoint::SolverPutObject(C3dObject* child, CString prefix) {
    if (m_ParentFace) m_ParentFace->SolverPutObject(child, prefix + "_PARENT_FACE");
    if (m_ChildFace) m_ChildFace->SolverPutObject(child, prefix + "_CHILD_FACE");
    if (m_ParentPoint) m_ParentPoint->SolverPutObject(child, prefix + "_PARENT_POINT");
    if (m_ChildPoint) m_ChildPoint->SolverPutObject(child, prefix + "_CHILD_POINT");
    CAttachBase::SolverPutObject(child, prefix);
}

void CAttachFacePoint::SolverSetObject(char* key, void* value, int type, C3dWorld* world) {
    if (!key) return;
    // The key is peeled one level at a time and the rest passed on: "PARENT_FACE_EDIT_X" reaches
    // the parent face as "EDIT_X". These names must match the suffixes in SolverPutObject, or
    // solved values are silently dropped.
    if (char* rest = AfterPrefix(key, "OFFSET_"))
        CAttachBase::SolverSetObject(rest, value, type, world);
    else if (std::strcmp(key, "ANGLE") == 0)
        CAttachBase::SolverSetObject(key, value, type, world);
    else if (char* face = AfterPrefix(key, "PARENT_FACE_")) {
        if (m_ParentFace) m_ParentFace->SolverSetObject(face, value, type, world);
    } else if (char* face2 = AfterPrefix(key, "CHILD_FACE_")) {
        if (m_ChildFace) m_ChildFace->SolverSetObject(face2, value, type, world);
    } else if (char* point = AfterPrefix(key, "PARENT_POINT_")) {
        if (m_ParentPoint) m_ParentPoint->SolverSetObject(point, value, type, world);
    } else if (char* point2 = AfterPrefix(key, "CHILD_POINT_")) {
        if (m_ChildPoint) m_ChildPoint->SolverSetObject(point2, value, type, world);
    }
}

// The parts may refer to different objects, so all four are told of the new name; those holding
// another name ignore it.
void CAttachFacePoint::ReplaceObjectNames(CString oldName, CString newName) {
    if (m_ParentFace) m_ParentFace->ReplaceObjectNames(oldName, newName);
    if (m_ChildFace) m_ChildFace->ReplaceObjectNames(oldName, newName);
    if (m_ParentPoint) m_ParentPoint->ReplaceObjectNames(oldName, newName);
    if (m_ChildPoint) m_ChildPoint->ReplaceObjectNames(oldName, newName);
}

void CAttachFacePoint::DeleteObjectNames(C3dWorld* world) {
    if (m_ParentFace) m_ParentFace->DeleteObjectNames(world);
    if (m_ChildFace) m_ChildFace->DeleteObjectNames(world);
    if (m_ParentPoint) m_ParentPoint->DeleteObjectNames(world);
    if (m_ChildPoint) m_ChildPoint->DeleteObjectNames(world);
}
