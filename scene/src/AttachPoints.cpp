// Point attachments: a picked vertex, a typed point, and the centres and intersection of several picks.
#include <cstring>

#include "AttachText.h"
#include "vexel/3dObject.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/PostEngineCalls.h"

using namespace vexel::attach;

IMPLEMENT_DYNAMIC(CAttachPointIndex, CAttachPoint)
IMPLEMENT_DYNAMIC(CAttachPointEdit, CAttachPoint)
IMPLEMENT_DYNAMIC(CAttachPointMulti, CAttachPoint)
IMPLEMENT_DYNAMIC(CAttachPointCenterLine, CAttachPointMulti)
IMPLEMENT_DYNAMIC(CAttachPointCenterCircle, CAttachPointMulti)
IMPLEMENT_DYNAMIC(CAttachPointCenterSphere, CAttachPointMulti)
IMPLEMENT_DYNAMIC(CAttachPointIntersectionLines, CAttachPointMulti)

namespace {
void EmptyMissingName(CString& name, C3dWorld* world) {
    if (world && !name.IsEmpty() && !world->FindObject(name)) name.Empty();
}
} // namespace

// ---- index point ----------------------------------------------------------------------------------

CAttachPointIndex::CAttachPointIndex(int vertexIndex, int groupIndex, CString objectName)
    : m_VertexIndex(vertexIndex), m_GroupIndex(groupIndex), m_ObjectName(objectName) {}

void CAttachPointIndex::Serialize(CArchive& ar, int version, C3dWorld* world) {
    if (ar.IsStoring()) {
        CDefinitionIndent block;
        const char* in = DefinitionIndent.GetString();
        WriteDefinitionLine(ar, "%sCAttachPointIndex {\r\n", in);
        WriteDefinitionLine(ar, "%s\tIndex < %d %d >\r\n", in, m_GroupIndex, m_VertexIndex);
        WriteText(ar, "OName", m_ObjectName);
        CAttachPoint::Serialize(ar, version, world);
        return;
    }
    ReadDefinitionKey(ar, "Index < %d %d >", &m_GroupIndex, &m_VertexIndex);
    ReadText(ar, m_ObjectName);
    CAttachPoint::Serialize(ar, version, world);
}

bool CAttachPointIndex::CalcPoint(C3dWorld* world) {
    if (!world) return false;
    // A pick that cannot be resolved gives no point: adding the offset to the old one would make the
    // point drift on every evaluation.
    C3dObject* object = world->FindObject(m_ObjectName);
    double p[3];
    if (!object || !GetPickCoord(object, m_GroupIndex, m_VertexIndex, p)) return false;
    for (int i = 0; i < 3; ++i)
        m_Point[i] = p[i];
    return CAttachPoint::CalcPoint(world);
}

void CAttachPointIndex::ReplaceObjectNames(CString oldName, CString newName) {
    if (m_ObjectName == oldName) m_ObjectName = newName;
}

void CAttachPointIndex::DeleteObjectNames(C3dWorld* world) {
    EmptyMissingName(m_ObjectName, world);
}

// ---- typed point ----------------------------------------------------------------------------------

CAttachPointEdit::CAttachPointEdit(double x, double y, double z) {
    const double v[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        m_Edit[i] = v[i];
        m_EditExpr[i].Format("%f", v[i]);
    }
}

void CAttachPointEdit::Serialize(CArchive& ar, int version, C3dWorld* world) {
    if (ar.IsStoring()) {
        CDefinitionIndent block;
        const char* in = DefinitionIndent.GetString();
        WriteDefinitionLine(ar, "%sCAttachPointEdit {\r\n", in);
        WriteDefinitionLine(ar, "%s\tEdit < %lf %lf %lf >\r\n", in, m_Edit[0], m_Edit[1], m_Edit[2]);
        WriteExprs(ar, "Edit", m_EditExpr);
        CAttachPoint::Serialize(ar, version, world);
        return;
    }
    ReadDefinitionKey(ar, "Edit < %lf %lf %lf >", &m_Edit[0], &m_Edit[1], &m_Edit[2]);
    ReadExprs(ar, version, m_EditExpr);
    CAttachPoint::Serialize(ar, version, world);
}

bool CAttachPointEdit::CalcPoint(C3dWorld* world) {
    for (int i = 0; i < 3; ++i) {
        m_Point[i] = m_Edit[i];
        m_Offset[i] = 0;
    }
    return CAttachPoint::CalcPoint(world);
}

void CAttachPointEdit::SolverPutObject(C3dObject* object, CString prefix) {
    vexel::PutEditSolverParameters(object, prefix, m_EditExpr);
}

void CAttachPointEdit::SolverSetObject(char* key, void* value, int type, C3dWorld*) {
    vexel::SetEditSolverValue(key, value, type, m_Edit);
}

// ---- several picks --------------------------------------------------------------------------------

void CAttachPointMulti::SetPicks(const int* vertexIndices, const int* groupIndices,
                                 const CString* objectNames) {
    for (int i = 0; i < m_Picks; ++i) {
        if (vertexIndices) m_VertexIndex[i] = vertexIndices[i];
        if (groupIndices) m_GroupIndex[i] = groupIndices[i];
        if (objectNames) m_ObjectNames[i] = objectNames[i];
    }
}

void CAttachPointMulti::Serialize(CArchive& ar, int version, C3dWorld* world) {
    if (ar.IsStoring()) {
        CDefinitionIndent block;
        const char* in = DefinitionIndent.GetString();
        WriteDefinitionLine(ar, "%s%s\r\n", in, m_Keyword);
        for (int i = 0; i < m_Picks; ++i) {
            WriteDefinitionLine(ar, "%s\tIndex < %d %d >\r\n", in, m_GroupIndex[i], m_VertexIndex[i]);
            WriteText(ar, "Name", m_ObjectNames[i]);
        }
        CAttachPoint::Serialize(ar, version, world);
        return;
    }
    for (int i = 0; i < m_Picks; ++i) {
        ReadDefinitionKey(ar, "Index < %d %d >", &m_GroupIndex[i], &m_VertexIndex[i]);
        ReadText(ar, m_ObjectNames[i]);
    }
    CAttachPoint::Serialize(ar, version, world);
}

bool CAttachPointMulti::CalcPoint(C3dWorld* world) {
    if (!world) return false;
    // Every pick must resolve: a centre or intersection of stale slots is no point at all.
    double c[kMaxPicks][3] = {};
    for (int i = 0; i < m_Picks; ++i) {
        C3dObject* object = world->FindObject(m_ObjectNames[i]);
        if (!object || !GetPickCoord(object, m_GroupIndex[i], m_VertexIndex[i], c[i])) return false;
    }
    Combine(c);
    return CAttachPoint::CalcPoint(world);
}

void CAttachPointMulti::ReplaceObjectNames(CString oldName, CString newName) {
    for (int i = 0; i < m_Picks; ++i)
        if (m_ObjectNames[i] == oldName) m_ObjectNames[i] = newName;
}

void CAttachPointMulti::DeleteObjectNames(C3dWorld* world) {
    for (int i = 0; i < m_Picks; ++i)
        EmptyMissingName(m_ObjectNames[i], world);
}

CAttachPointCenterLine::CAttachPointCenterLine(const int v[2], const int g[2], const CString n[2])
    : CAttachPointCenterLine() {
    SetPicks(v, g, n);
}

void CAttachPointCenterLine::Combine(const double c[kMaxPicks][3]) {
    for (int i = 0; i < 3; ++i)
        m_Point[i] = c[0][i] + (c[1][i] - c[0][i]) / 2;
}

CAttachPointCenterCircle::CAttachPointCenterCircle(const int v[3], const int g[3], const CString n[3])
    : CAttachPointCenterCircle() {
    SetPicks(v, g, n);
}

void CAttachPointCenterCircle::Combine(const double c[kMaxPicks][3]) {
    PostEngine().CenterThreePoint(c[0], c[1], c[2], m_Point);
}

CAttachPointCenterSphere::CAttachPointCenterSphere(const int v[4], const int g[4], const CString n[4])
    : CAttachPointCenterSphere() {
    SetPicks(v, g, n);
}

void CAttachPointCenterSphere::Combine(const double c[kMaxPicks][3]) {
    PostEngine().CenterFourPoint(c[0], c[1], c[2], c[3], m_Point);
}

CAttachPointIntersectionLines::CAttachPointIntersectionLines(const int v[4], const int g[4],
                                                             const CString n[4])
    : CAttachPointIntersectionLines() {
    SetPicks(v, g, n);
}

void CAttachPointIntersectionLines::Combine(const double c[kMaxPicks][3]) {
    PostEngine().IntersectionLines(c[0], c[1], c[2], c[3], m_Point);
}
