// Frames by points: two or three points on the child laid onto as many on the parent, and the wire
// stretched between two end objects.
#include <cstring>

#include "AttachText.h"
#include "vexel/3dObject.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/Math3d.h"
#include "vexel/PostEngineCalls.h"

using namespace vexel::attach;

IMPLEMENT_DYNAMIC(CAttachPointsFrame, CAttachBase)
IMPLEMENT_DYNAMIC(CAttachTwoPoints, CAttachPointsFrame)
IMPLEMENT_DYNAMIC(CAttachThreePoints, CAttachPointsFrame)

namespace {
constexpr double kDegToRad = 0.0174532925199433;
} // namespace

CAttachPointsFrame::~CAttachPointsFrame() {
    for (int i = 0; i < kMaxPoints; ++i) {
        delete m_ParentPoints[i];
        delete m_ChildPoints[i];
    }
}

bool CAttachPointsFrame::CalcPoints(C3dWorld* world, bool child, bool parent) {
    // A frame with a missing point, or a point that cannot be evaluated, places nothing.
    CAttachPoint** groups[2] = {m_ChildPoints, m_ParentPoints};
    const bool wanted[2] = {child, parent};
    for (int g = 0; g < 2; ++g) {
        if (!wanted[g]) continue;
        for (int i = 0; i < m_Count; ++i)
            if (!groups[g][i] || !groups[g][i]->CalcPoint(world)) return false;
    }
    return true;
}

void CAttachPointsFrame::Serialize(CArchive& ar, int version, C3dWorld* world) {
    static const char* const groupNames[2] = {"ParentPoints {", "ChildPoints {"};
    CAttachPoint** groups[2] = {m_ParentPoints, m_ChildPoints};
    if (ar.IsStoring()) {
        CDefinitionIndent block;
        const char* in = DefinitionIndent.GetString();
        WriteDefinitionLine(ar, "%s%s\r\n", in, m_Keyword);
        for (int g = 0; g < 2; ++g) {
            WriteDefinitionLine(ar, "%s%s\r\n", in, groupNames[g]);
            for (int i = 0; i < m_Count; ++i)
                if (groups[g][i])
                    groups[g][i]->Serialize(ar, version, world);
                else
                    WriteMissingPart(ar);
            WriteDefinitionLine(ar, "%s}\r\n", in);
        }
        CAttachBase::Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    for (int g = 0; g < 2; ++g) {
        CString line;
        if (!ReadOpener(ar, line)) // the group line
            return;
        for (int i = 0; i < m_Count; ++i) {
            if (!ReadOpener(ar, line)) return;
            delete groups[g][i];
            groups[g][i] = CAttachPoint::IsAssemPointClass(line);
            if (groups[g][i]) groups[g][i]->Serialize(ar, version, world);
        }
        ReadClosing(ar);
    }
    CAttachBase::Serialize(ar, version, world);
    ReadClosing(ar);
}

void CAttachPointsFrame::SolverPutObject(C3dObject* child, CString prefix) {
    CAttachPoint** groups[2] = {m_ParentPoints, m_ChildPoints};
    static const char* const words[2] = {"_PARENT_POINT_%d", "_CHILD_POINT_%d"};
    for (int g = 0; g < 2; ++g)
        for (int i = 0; i < m_Count; ++i)
            if (groups[g][i]) {
                CString key;
                key.Format(words[g], i + 1);
                groups[g][i]->SolverPutObject(child, prefix + key);
            }
    CAttachBase::SolverPutObject(child, prefix);
}

void CAttachPointsFrame::SolverSetObject(char* key, void* value, int type, C3dWorld* world) {
    if (!key) return;
    if (char* rest = AfterPrefix(key, "OFFSET_")) {
        CAttachBase::SolverSetObject(rest, value, type, world);
        return;
    }
    if (std::strcmp(key, "ANGLE") == 0) {
        CAttachBase::SolverSetObject(key, value, type, world);
        return;
    }
    CAttachPoint** groups[2] = {m_ParentPoints, m_ChildPoints};
    static const char* const words[2] = {"PARENT_POINT_%d_", "CHILD_POINT_%d_"};
    for (int g = 0; g < 2; ++g)
        for (int i = 0; i < m_Count; ++i) {
            CString word;
            word.Format(words[g], i + 1);
            if (char* rest = AfterPrefix(key, word.GetString())) {
                if (groups[g][i]) groups[g][i]->SolverSetObject(rest, value, type, world);
                return;
            }
        }
}

void CAttachPointsFrame::ReplaceObjectNames(CString oldName, CString newName) {
    for (CAttachPoint** group : {m_ChildPoints, m_ParentPoints})
        for (int i = 0; i < m_Count; ++i)
            if (group[i]) group[i]->ReplaceObjectNames(oldName, newName);
}

void CAttachPointsFrame::DeleteObjectNames(C3dWorld* world) {
    for (CAttachPoint** group : {m_ChildPoints, m_ParentPoints})
        for (int i = 0; i < m_Count; ++i)
            if (group[i]) group[i]->DeleteObjectNames(world);
}

// ---- two points -----------------------------------------------------------------------------------

int CAttachTwoPoints::CalcMatrix(C3dObject* child, C3dWorld* world) {
    if (!child) return 0;
    if (child->IsKindOf(C3dObjectWire::GetThisClass())) return CalcMatrixWire(child, world);
    if (!CalcPoints(world, true, true)) return 0;
    double R[3][3], spare[4], angles[3];
    const int result = PostEngine().GetMatrix_2Line(
        1e-5, m_ChildPoints[0]->m_Point, m_ChildPoints[1]->m_Point, m_ParentPoints[0]->m_Point,
        m_ParentPoints[1]->m_Point, m_Angle * kDegToRad, R, spare, angles, world ? world->m_GlVar : nullptr);
    if (!result) return 0;
    PlaceChild(child, child->Parent, R, m_ParentPoints[0]->m_Point, m_ChildPoints[0]->m_Point);
    return result;
}

int CAttachTwoPoints::CalcMatrixWire(C3dObject* object, C3dWorld* world) {
    if (!object || !object->IsKindOf(C3dObjectWire::GetThisClass()) || !world) return 0;
    auto* wire = static_cast<C3dObjectWire*>(object);
    // Both end objects must exist: a wire cannot be stretched to nowhere.
    C3dObject* first = world->FindObject(wire->m_FirstParentName);
    C3dObject* second = world->FindObject(wire->m_SecondParentName);
    if (!first || !second || !CalcPoints(world, false, true)) return 0;
    const double p1[4] = {m_ParentPoints[0]->m_Point[0], m_ParentPoints[0]->m_Point[1],
                          m_ParentPoints[0]->m_Point[2], 1};
    const double p2[4] = {m_ParentPoints[1]->m_Point[0], m_ParentPoints[1]->m_Point[1],
                          m_ParentPoints[1]->m_Point[2], 1};
    double e1[4], e2[4];
    TransformPoint4d(p1, e1, first->EngineWorldMatrix, 1);
    TransformPoint4d(p2, e2, second->EngineWorldMatrix, 1);
    e1[3] = e2[3] = 1;
    for (int i = 0; i < 3; ++i) {
        wire->m_FirstOrigin[i] = e1[i];
        wire->m_SecondOrigin[i] = e2[i];
    }
    wire->CalcLength(world, e1, e2);
    wire->SetInitFlags(7);
    wire->InitVertices();
    wire->InitAttachmentPoints();
    wire->InitGroups();
    if (!CalcPoints(world, true, false)) return 0;
    // The ends are world points; the wire's origin and rotation are measured in its parent's frame.
    double toParent[16];
    IdentityMatrix4d(toParent);
    if (wire->Parent && !InvertAffineMatrix4d(wire->Parent->EngineWorldMatrix, toParent))
        InvertRigidMatrix4d(wire->Parent->EngineWorldMatrix, toParent);
    double l1[4], l2[4];
    TransformPoint4d(e1, l1, toParent, 1);
    TransformPoint4d(e2, l2, toParent, 1);
    double R[3][3], spare[4], angles[3];
    const int result =
        PostEngine().GetMatrix_2Line(1e-5, m_ChildPoints[0]->m_Point, m_ChildPoints[1]->m_Point, l1, l2,
                                     m_Angle * kDegToRad, R, spare, angles, world->m_GlVar);
    if (!result) return 0;
    PlaceChild(wire, wire->Parent, R, l1, m_ChildPoints[0]->m_Point);
    return result;
}

// ---- three points ---------------------------------------------------------------------------------

int CAttachThreePoints::CalcMatrix(C3dObject* child, C3dWorld* world) {
    if (!child || !CalcPoints(world, true, true)) return 0;
    double R[3][3], spare[4], angles[3];
    const int result = PostEngine().GetMatrix_3Point(
        999.999, m_ChildPoints[0]->m_Point, m_ChildPoints[1]->m_Point, m_ChildPoints[2]->m_Point,
        m_ParentPoints[0]->m_Point, m_ParentPoints[1]->m_Point, m_ParentPoints[2]->m_Point, R, spare, angles,
        world ? world->m_GlVar : nullptr);
    if (!result) return 0;
    PlaceChild(child, child->Parent, R, m_ParentPoints[0]->m_Point, m_ChildPoints[0]->m_Point);
    return result;
}
