// The attachment framework: the three bases, their factories and copies, the base lines of the
// blocks, the parametric hooks and the placement step of the frame kinds.
#include "vexel/AttachBase.h"

#include <cmath>
#include <cstring>

#include "AttachText.h"
#include "vexel/3dObject.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dPoint.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"
#include "vexel/Math3d.h"

using namespace vexel::attach;

// Builds, copies, stores and evaluates attachments, which tie a child object to its parent through
// directions, points and an offset. The factories choose a class from the opening line of a text
// block, and the Serialize methods then read the fields in the order they were written. The solver
// hooks publish expressions under prefixed keys and take the solved numbers back under shortened
// ones. Once a frame has its rotation and its two points, PlaceChild turns them into the child's
// origin, rotation and matrices.
IMPLEMENT_DYNAMIC(CAttachBase, CObject)
IMPLEMENT_DYNAMIC(CAttachFace, CObject)
IMPLEMENT_DYNAMIC(CAttachPoint, CObject)

bool vexel::SolvedNumber(const void* value, int type, double& out) {
    // Type 3 carries no number. On a false return out keeps its old value, so callers must test
    // the result before using it.
    if (!value || type == 3) return false;
    // The type decides how the untyped pointer is read: 2 means an int, everything else a double.
    // A wrong type would read the wrong number of bytes.
    out =
        type == 2 ? static_cast<double>(*static_cast<const int*>(value)) : *static_cast<const double*>(value);
    return true;
}

// SolverParameters is a flat list of triples: key, expression, "1". All three entries must be
// added together, or every later triple shifts. With the prefix "A" the first key is "A_EDIT_X".
void vexel::PutEditSolverParameters(C3dObject* object, const CString& prefix, const CString exprs[3]) {
    if (!object) return;
    static const char* const keys[3] = {"_EDIT_X", "_EDIT_Y", "_EDIT_Z"};
    for (int i = 0; i < 3; ++i) {
        object->SolverParameters.Add(prefix + keys[i]);
        object->SolverParameters.Add(exprs[i]);
        object->SolverParameters.Add("1");
    }
}

// The key arrives without its prefix and without the leading underscore: what was published as
// "A_EDIT_X" must come in as "EDIT_X". Unknown keys change nothing.
void vexel::SetEditSolverValue(const char* key, const void* value, int type, double edit[3]) {
    double v = 0;
    if (!key || !SolvedNumber(value, type, v)) return;
    static const char* const keys[3] = {"EDIT_X", "EDIT_Y", "EDIT_Z"};
    for (int i = 0; i < 3; ++i)
        if (std::strcmp(key, keys[i]) == 0) edit[i] = v;
}

// ---- factories ------------------------------------------------------------------------------------

CAttachBase* CAttachBase::IsAssemClass(const char* line) {
    // The whole line has to match, including the space and the brace, so indentation must be gone
    // by now. The caller owns the new object; null means the line names no known class.
    if (!line) return nullptr;
    if (std::strcmp(line, "CAttachFacePoint {") == 0) return new CAttachFacePoint;
    if (std::strcmp(line, "CAttachTwoPoints {") == 0) return new CAttachTwoPoints;
    if (std::strcmp(line, "CAttachThreePoints {") == 0) return new CAttachThreePoints;
    return nullptr;
}

CAttachFace* CAttachFace::IsAssemFaceClass(const char* line) {
    if (!line) return nullptr;
    if (std::strcmp(line, "CAttachFaceIndex {") == 0) return new CAttachFaceIndex;
    if (std::strcmp(line, "CAttachFaceEdit {") == 0) return new CAttachFaceEdit;
    if (std::strcmp(line, "CAttachFace2Points {") == 0) return new CAttachFace2Points;
    if (std::strcmp(line, "CAttachFace3Points {") == 0) return new CAttachFace3Points;
    return nullptr;
}

CAttachPoint* CAttachPoint::IsAssemPointClass(const char* line) {
    if (!line) return nullptr;
    if (std::strcmp(line, "CAttachPointIndex {") == 0) return new CAttachPointIndex;
    if (std::strcmp(line, "CAttachPointEdit {") == 0) return new CAttachPointEdit;
    if (std::strcmp(line, "CAttachPointCenterLine {") == 0) return new CAttachPointCenterLine;
    if (std::strcmp(line, "CAttachPointCenterCircle {") == 0) return new CAttachPointCenterCircle;
    if (std::strcmp(line, "CAttachPointCenterSphere {") == 0) return new CAttachPointCenterSphere;
    if (std::strcmp(line, "CAttachPointIntersectionLines {") == 0) return new CAttachPointIntersectionLines;
    return nullptr;
}

// ---- copies ---------------------------------------------------------------------------------------

void CAttachPoint::CopyBase(CAttachPoint* target) const {
    // The computed m_Point is copied along with the offset, so the copy has a usable position
    // before it is first evaluated.
    for (int i = 0; i < 3; ++i) {
        target->m_Point[i] = m_Point[i];
        target->m_Offset[i] = m_Offset[i];
        target->m_OffsetExpr[i] = m_OffsetExpr[i];
    }
}

// The result is a new object that belongs to the caller, or null when the kind is not handled
// here. The branches fill just the fields of their own kind; CopyBase adds the shared ones at the
// end.
CAttachPoint* CAttachPoint::CopyAssemPointClass() const {
    CAttachPoint* copy = nullptr;
    if (IsKindOf(CAttachPointIndex::GetThisClass())) {
        auto* from = static_cast<const CAttachPointIndex*>(this);
        copy = new CAttachPointIndex(from->m_VertexIndex, from->m_GroupIndex, from->m_ObjectName);
    } else if (IsKindOf(CAttachPointEdit::GetThisClass())) {
        auto* from = static_cast<const CAttachPointEdit*>(this);
        auto* to = new CAttachPointEdit;
        for (int i = 0; i < 3; ++i) {
            to->m_Edit[i] = from->m_Edit[i];
            to->m_EditExpr[i] = from->m_EditExpr[i];
        }
        copy = to;
    } else if (IsKindOf(CAttachPointMulti::GetThisClass())) {
        // The concrete kind is settled first, because the pick arrays live in the shared base and
        // one loop can then copy them for all four kinds.
        CAttachPointMulti* to = nullptr;
        if (IsKindOf(CAttachPointCenterLine::GetThisClass()))
            to = new CAttachPointCenterLine;
        else if (IsKindOf(CAttachPointCenterCircle::GetThisClass()))
            to = new CAttachPointCenterCircle;
        else if (IsKindOf(CAttachPointCenterSphere::GetThisClass()))
            to = new CAttachPointCenterSphere;
        else if (IsKindOf(CAttachPointIntersectionLines::GetThisClass()))
            to = new CAttachPointIntersectionLines;
        if (!to) return nullptr;
        auto* from = static_cast<const CAttachPointMulti*>(this);
        for (int i = 0; i < CAttachPointMulti::kMaxPicks; ++i) {
            to->m_VertexIndex[i] = from->m_VertexIndex[i];
            to->m_GroupIndex[i] = from->m_GroupIndex[i];
            to->m_ObjectNames[i] = from->m_ObjectNames[i];
        }
        copy = to;
    }
    if (copy) CopyBase(copy);
    return copy;
}

// Works like CopyAssemPointClass: a new object owned by the caller, or null for a kind not handled
// here. The last computed direction goes along, so the copy can be used before its own CalcFace.
CAttachFace* CAttachFace::CopyAssemFaceClass() const {
    CAttachFace* copy = nullptr;
    if (IsKindOf(CAttachFaceIndex::GetThisClass())) {
        auto* from = static_cast<const CAttachFaceIndex*>(this);
        copy = new CAttachFaceIndex(from->m_Index, from->m_ObjectName);
    } else if (IsKindOf(CAttachFaceEdit::GetThisClass())) {
        auto* from = static_cast<const CAttachFaceEdit*>(this);
        auto* to = new CAttachFaceEdit;
        for (int i = 0; i < 3; ++i) {
            to->m_Edit[i] = from->m_Edit[i];
            to->m_EditExpr[i] = from->m_EditExpr[i];
        }
        copy = to;
    } else if (IsKindOf(CAttachFacePoints::GetThisClass())) {
        CAttachFacePoints* to = nullptr;
        if (IsKindOf(CAttachFace2Points::GetThisClass()))
            to = new CAttachFace2Points;
        else if (IsKindOf(CAttachFace3Points::GetThisClass()))
            to = new CAttachFace3Points;
        if (!to) return nullptr;
        auto* from = static_cast<const CAttachFacePoints*>(this);
        // A source without a point array gives a copy without one, and CalcPoints then fails for
        // both alike.
        if (from->m_Points) {
            to->CreatePoints();
            for (int i = 0; i < from->PointCount(); ++i) {
                // CreatePoints has already filled the slot with a default point, which must be
                // freed before the copy takes its place. An empty slot in the source stays empty
                // in the copy. The cast holds because an index point copies to an index point.
                delete to->m_Points[i];
                to->m_Points[i] = nullptr;
                if (from->m_Points[i])
                    to->m_Points[i] =
                        static_cast<CAttachPointIndex*>(from->m_Points[i]->CopyAssemPointClass());
            }
        }
        copy = to;
    }
    if (copy)
        for (int i = 0; i < 3; ++i)
            copy->m_Direction[i] = m_Direction[i];
    return copy;
}

// ---- base lines -----------------------------------------------------------------------------------

void CAttachBase::Serialize(CArchive& ar, int version, C3dWorld*) {
    // The block's opening and closing lines are left to the derived frame, as CAttachFacePoint
    // does. Reading must follow the writing order exactly: offset, its expressions, angle, its
    // expression, reverse.
    const char* in = DefinitionIndent.GetString();
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "%s\tOffset  < %lf %lf %lf >\r\n", in, m_Offset[0], m_Offset[1], m_Offset[2]);
        WriteExprs(ar, "Offset", m_OffsetExpr);
        WriteDefinitionLine(ar, "%s\tAngle   < %lf >\r\n", in, m_Angle);
        WriteText(ar, "Angle_Expr", m_AngleExpr);
        WriteDefinitionLine(ar, "%s\tReverse < %d >\r\n", in, m_Reverse);
        return;
    }
    ReadDefinitionKey(ar, "Offset  < %lf %lf %lf >", &m_Offset[0], &m_Offset[1], &m_Offset[2]);
    ReadExprs(ar, version, m_OffsetExpr);
    ReadDefinitionKey(ar, "Angle  < %lf >", &m_Angle);
    // Data below this version has no angle expression. Reading one anyway would use up the Reverse
    // line that follows.
    if (version >= kFirstExpressionVersion) ReadText(ar, m_AngleExpr);
    ReadDefinitionKey(ar, "Reverse  < %d >", &m_Reverse);
}

// Unlike the frame base, this writes and reads the closing brace itself, so a derived point must
// handle its own fields before calling it and must not close the block again.
void CAttachPoint::Serialize(CArchive& ar, int version, C3dWorld*) {
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "%s\tOffset < %lf %lf %lf >\r\n", DefinitionIndent.GetString(), m_Offset[0],
                            m_Offset[1], m_Offset[2]);
        WriteExprs(ar, "Offset", m_OffsetExpr);
        WriteDefinitionLine(ar, "%s}\r\n", DefinitionIndent.GetString());
        return;
    }
    ReadDefinitionKey(ar, "Offset < %lf %lf %lf >", &m_Offset[0], &m_Offset[1], &m_Offset[2]);
    ReadExprs(ar, version, m_OffsetExpr);
    ReadClosing(ar);
}

// ---- parametric hooks -----------------------------------------------------------------------------

void CAttachBase::SolverPutObject(C3dObject* child, CString prefix) {
    // The child carries the parameters, as the same key, expression, "1" triples that
    // PutEditSolverParameters adds. The prefix is the caller's and keeps several attachments
    // apart.
    if (!child) return;
    const CString* exprs[4] = {&m_OffsetExpr[0], &m_OffsetExpr[1], &m_OffsetExpr[2], &m_AngleExpr};
    static const char* const keys[4] = {"_OFFSET_X", "_OFFSET_Y", "_OFFSET_Z", "_ANGLE"};
    for (int i = 0; i < 4; ++i) {
        child->SolverParameters.Add(prefix + keys[i]);
        child->SolverParameters.Add(*exprs[i]);
        child->SolverParameters.Add("1");
    }
}

// CAttachFacePoint cuts "OFFSET_" off before calling, so "OFFSET_X" arrives here as "X", while
// "ANGLE" arrives whole. Other keys are ignored.
void CAttachBase::SolverSetObject(char* key, void* value, int type, C3dWorld*) {
    double v = 0;
    if (!key || !vexel::SolvedNumber(value, type, v)) return;
    if (std::strcmp(key, "X") == 0)
        m_Offset[0] = v;
    else if (std::strcmp(key, "Y") == 0)
        m_Offset[1] = v;
    else if (std::strcmp(key, "Z") == 0)
        m_Offset[2] = v;
    else if (std::strcmp(key, "ANGLE") == 0)
        m_Angle = v;
}

// ---- picks and points -----------------------------------------------------------------------------

bool CAttachPoint::GetPickCoord(C3dObject* object, int groupIndex, int vertexIndex, double out[3]) {
    // The sign of groupIndex picks the source: zero or more means a surface pick on a mesh,
    // negative means vertexIndex counts into the object's AttachmentPoints. On failure out is left
    // untouched.
    if (!object || !out) return false;
    if (groupIndex >= 0) {
        // Surface picks exist only on meshes; other kinds have no coordinates for them.
        if (!object->IsKindOf(C3dObjectMesh::GetThisClass())) return false;
        double p[3];
        if (!static_cast<C3dObjectMesh*>(object)->GetAttachmentCoords(groupIndex, vertexIndex, p))
            return false;
        CopyVec3d(p, out);
        return true;
    }
    const C3dPoint* point =
        object->AttachmentPoints ? object->AttachmentPoints->GetPoint(vertexIndex) : nullptr;
    if (!point) return false;
    out[0] = point->x;
    out[1] = point->y;
    out[2] = point->z;
    return true;
}

// Adds the offset in place, so m_Point must hold the bare position when this runs. A coordinate of
// 10 with an offset of 2 gives 12; a second call without resetting it would give 14.
bool CAttachPoint::CalcPoint(C3dWorld*) {
    for (int i = 0; i < 3; ++i)
        m_Point[i] += m_Offset[i];
    return true;
}

// ---- placement ------------------------------------------------------------------------------------

void CAttachBase::PlaceChild(C3dObject* child, C3dObject* parent, const double R[3][3], const double P[3],
                             const double C[3]) {
    // The rotation goes straight into the child's row-major 4x4 matrix, and its translation column
    // is cleared. Everything below depends on this, as rot must turn vectors without shifting
    // them.
    double* rot = child->RotationMatrix;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            rot[r * 4 + c] = R[r][c];
        rot[r * 4 + 3] = 0;
    }
    const double c4[4] = {C[0], C[1], C[2], 1};
    double cr[4];
    // cr is where the child's point lands after turning. Subtracting it from P later makes the two
    // points meet: C (1, 0, 0) turned 90 degrees about z is (0, 1, 0), so P (5, 0, 0) gives the
    // origin (5, -1, 0) when the offset is zero.
    TransformPoint4d(c4, cr, rot, 1);

    // The moving frame with the new rotation: the offset is given in world axes and is brought into
    // the axes the child's origin is measured in.
    double centre[4] = {0, 0, 0, 0}, direction[4] = {0, 0, 0, 0}, local[16], w[16], tmp[16];
    // The origin used here is still the old one. That does no harm, since just the upper 3x3 part
    // of w is read afterwards and translations do not enter it.
    ComposeObjectMatrixR(child->Origin[0], child->Origin[1], child->Origin[2], child->Scale[0],
                         child->Scale[1], child->Scale[2], rot, child->Translate[0], child->Translate[1],
                         child->Translate[2], centre, direction, 0, 0, local);
    if (parent) {
        MultiplyMatrix4d(parent->EngineWorldMatrix, local, tmp);
        MultiplyMatrix4d(tmp, child->EngineMatrix, w);
    } else
        MultiplyMatrix4d(local, child->EngineMatrix, w);
    // For a rotation the transpose is the inverse, so wt takes a vector from world axes to the
    // child's axes.
    double wt[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            wt[r][c] = w[c * 4 + r];
    double inChild[4] = {0, 0, 0, 0};
    for (int r = 0; r < 3; ++r) {
        const double v = wt[r][0] * m_Offset[0] + wt[r][1] * m_Offset[1] + wt[r][2] * m_Offset[2];
        // Removes rounding noise: an offset of 10 times a cosine of about 6e-17 would otherwise
        // leave 6e-16 in the origin.
        inChild[r] = std::fabs(v) < 1e-13 ? 0 : v;
    }
    double o[4];
    TransformPoint4d(inChild, o, rot, 1);
    // With an unrotated parent, unit scale and no engine motion, turning the offset into the
    // child's axes and back cancels out, so an offset of (0, 0, 2) lifts the origin by 2 whatever
    // R is.
    for (int i = 0; i < 3; ++i)
        child->Origin[i] = P[i] - cr[i] + o[i];
    child->UpdateOriginExpr();
    child->UpdateRotationExpr();

    // Matrices of the new placement.
    ComposeObjectMatrixR(child->Origin[0], child->Origin[1], child->Origin[2], child->Scale[0],
                         child->Scale[1], child->Scale[2], rot, child->Translate[0], child->Translate[1],
                         child->Translate[2], centre, direction, 0, 0, child->LocalMatrix);
    // Two chains are kept: WorldMatrix follows the parent's WorldMatrix without engine motion,
    // while EngineWorldMatrix follows the parent's EngineWorldMatrix and adds the child's own
    // EngineMatrix. The parent's matrices must therefore be up to date before its child is placed.
    if (parent) {
        MultiplyMatrix4d(parent->WorldMatrix, child->LocalMatrix, child->WorldMatrix);
        MultiplyMatrix4d(parent->EngineWorldMatrix, child->LocalMatrix, tmp);
    } else {
        CopyMatrix4d(child->LocalMatrix, child->WorldMatrix);
        CopyMatrix4d(child->LocalMatrix, tmp);
    }
    MultiplyMatrix4d(tmp, child->EngineMatrix, child->EngineWorldMatrix);
}
