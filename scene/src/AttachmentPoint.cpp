#include "vexel/AttachmentPoint.h"

#include <GL/glew.h>

#include <cmath>
#include <utility>

#include "vexel/3dBoundingBox.h"
#include "vexel/3dColor.h"
#include "vexel/3dObject.h"
#include "vexel/DefinitionText.h"
#include "vexel/Math3d.h"
#include "vexel/Vexel.h"

IMPLEMENT_DYNAMIC(C3dAttachmentPoint, C3dPoint)

namespace {
void ObjectToWorld(C3dObject* object, double out[16]) {
    if (!object) {
        IdentityMatrix4d(out);
        return;
    }
    double m[4][4];
    object->GetTransformMatrix(m, 1);
    CopyMatrix4d(&m[0][0], out);
}
} // namespace

// ---- C3dAttachmentPoint ---------------------------------------------------------------------------

void C3dAttachmentPoint::GetNormal(double* nx, double* ny, double* nz) const {
    if (nx) *nx = m_Normal[0];
    if (ny) *ny = m_Normal[1];
    if (nz) *nz = m_Normal[2];
}

void C3dAttachmentPoint::SetNormal(double nx, double ny, double nz) {
    m_Normal[0] = nx;
    m_Normal[1] = ny;
    m_Normal[2] = nz;
}

void C3dAttachmentPoint::GetNormalAnglesXYZ(C3dObject*, C3dObject*, C3dAttachmentPoint* other, double* ax,
                                            double* ay, double* az, double matrix[4][4]) const {
    double angles[3] = {0, 0, 0}, m[16];
    IdentityMatrix4d(m);
    if (other) {
        const double target[3] = {-other->m_Normal[0], -other->m_Normal[1], -other->m_Normal[2]};
        double a = 0;
        AngleBetweenVec3d(m_Normal, target, a);
        if (std::fabs(a) < 1e-13) {
            // Already facing each other.
        } else if (std::fabs(180.0 - std::fabs(a)) < 1e-13) {
            double x[3] = {1, 0, 0};
            AxisAngleMatrix4d(x, 180.0, m);
            angles[0] = 180.0;
        } else {
            double axis[3];
            CrossVec3d(m_Normal, target, axis);
            AxisAngleMatrix4d(axis, a, m);
            MatrixToAnglesXYZ(m, angles[0], angles[1], angles[2], 0);
        }
    }
    if (ax) *ax = angles[0];
    if (ay) *ay = angles[1];
    if (az) *az = angles[2];
    if (matrix) CopyMatrix4d(m, &matrix[0][0]);
}

void C3dAttachmentPoint::GetVectorDiff(C3dObject* object1, C3dAttachmentPoint* other, C3dObject* object2,
                                       double* dx, double* dy, double* dz) const {
    if (!other) return;
    double m1[16], m2[16];
    ObjectToWorld(object1, m1);
    ObjectToWorld(object2, m2);
    const double a[4] = {other->x, other->y, other->z, 1}, b[4] = {x, y, z, 1};
    double p[4], q[4];
    TransformPoint4d(a, p, m1, 1);
    TransformPoint4d(b, q, m2, 1);
    if (dx) *dx = q[0] - p[0];
    if (dy) *dy = q[1] - p[1];
    if (dz) *dz = q[2] - p[2];
}

// ---- C3dAttachmentPointArray ----------------------------------------------------------------------

C3dAttachmentPointArray::~C3dAttachmentPointArray() {
    delete[] m_Points;
}

int C3dAttachmentPointArray::CapacityFor(int count) const {
    if (m_GrowBy <= 0) return count;
    const long steps = std::lround(static_cast<double>(count) / m_GrowBy);
    return static_cast<int>(steps * m_GrowBy + m_GrowBy);
}

int C3dAttachmentPointArray::Create(int count) {
    if (count < 0) return 0;
    if (m_Points) return SetArraySize(count);
    if (count > 0) {
        const int capacity = CapacityFor(count);
        m_Points = new C3dAttachmentPoint[capacity];
        m_Capacity = capacity;
    }
    m_Count = count;
    return 1;
}

int C3dAttachmentPointArray::SetArraySize(int count) {
    if (count < 0) return 0;
    if (!m_Points) return Create(count);
    if (count == 0) {
        delete[] m_Points;
        m_Points = nullptr;
        m_Count = m_Capacity = 0;
        return 1;
    }
    if (count < m_Capacity) {
        m_Count = count;
        return 1;
    }
    const int capacity = CapacityFor(count);
    auto* storage = new C3dAttachmentPoint[capacity];
    // Whole points move: a normal or a highlight belongs to its point.
    const int keep = count < m_Count ? count : m_Count;
    for (int i = 0; i < keep; ++i)
        storage[i] = m_Points[i];
    delete[] m_Points;
    m_Points = storage;
    m_Capacity = capacity;
    m_Count = count;
    return 1;
}

int C3dAttachmentPointArray::Add(double px, double py, double pz) {
    if (!Create(m_Count + 1)) return -1;
    m_Points[m_Count - 1].SetOrigin(px, py, pz);
    return m_Count - 1;
}

int C3dAttachmentPointArray::Add(const double p[4]) {
    if (!p || !Create(m_Count + 1)) return -1;
    m_Points[m_Count - 1].SetOrigin(p[0], p[1], p[2], p[3]);
    return m_Count - 1;
}

C3dAttachmentPoint* C3dAttachmentPointArray::Insert(C3dAttachmentPoint* after, double px, double py,
                                                    double pz) {
    const int i = GetIndex(after);
    if (i < 0) return nullptr;
    if (!SetArraySize(m_Count + 1)) return nullptr;
    for (int k = m_Count - 1; k > i + 1; --k)
        m_Points[k] = m_Points[k - 1];
    m_Points[i + 1] = C3dAttachmentPoint();
    m_Points[i + 1].SetOrigin(px, py, pz);
    return &m_Points[i + 1];
}

int C3dAttachmentPointArray::Remove(C3dAttachmentPoint* point) {
    const int i = GetIndex(point);
    if (i < 0) return -1;
    for (int k = i; k + 1 < m_Count; ++k)
        m_Points[k] = m_Points[k + 1];
    --m_Count;
    return i;
}

int C3dAttachmentPointArray::Copy(C3dAttachmentPointArray* target) const {
    if (!target || !target->SetArraySize(m_Count)) return 0;
    for (int i = 0; i < m_Count; ++i)
        target->m_Points[i].SetOrigin(m_Points[i].x, m_Points[i].y, m_Points[i].z);
    return 1;
}

void C3dAttachmentPointArray::Serialize(CArchive& ar, int) {
    for (int i = 0; i < m_Count; ++i) {
        C3dAttachmentPoint& p = m_Points[i];
        if (ar.IsStoring())
            WriteDefinitionLine(ar, "%s\t\t        < %f, %f, %f >\r\n", DefinitionIndent.GetString(), p.x,
                                p.y, p.z);
        else if (!ReadDefinitionKey(ar, "< %lf, %lf, %lf >", &p.x, &p.y, &p.z) &&
                 CDefinitionFile::Of(ar).AtEnd())
            return;
    }
}

void C3dAttachmentPointArray::Display(C3dWorld*, C3dCamera*, C3dObject*, double sizeFactor, C3dColor* color) {
    if (!m_Points || m_Count == 0) return;
    const GLboolean lighting = glIsEnabled(GL_LIGHTING);
    const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glPointSize(static_cast<float>(Vexel.m_fPointSize * sizeFactor));
    glLineWidth(Vexel.m_fLineWidth);
    if (m_Count >= 5000) {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_DOUBLE, sizeof(C3dAttachmentPoint), &m_Points[0].x);
        glDrawArrays(GL_POINTS, 0, m_Count);
        glPopClientAttrib();
    } else {
        const C3dColor& normal = color ? *color : Vexel.m_PointColor;
        glBegin(GL_POINTS);
        for (int i = 0; i < m_Count; ++i) {
            const C3dColor& c = m_Points[i].m_Highlight ? Vexel.m_PointHighlightColor : normal;
            glColor4f(c.m_fRed, c.m_fGreen, c.m_fBlue, c.m_fAlpha);
            glVertex3d(m_Points[i].x, m_Points[i].y, m_Points[i].z);
        }
        glEnd();
    }
    if (lighting) glEnable(GL_LIGHTING);
    if (texturing) glEnable(GL_TEXTURE_2D);
}

C3dAttachmentPoint* C3dAttachmentPointArray::Find(C3dCamera* camera, C3dObject* object, double px, double py,
                                                  double pz) {
    double m[16];
    ObjectToWorld(object, m);
    C3dAttachmentPoint* found = nullptr;
    double best = 1e20;
    for (int i = 0; i < m_Count; ++i) {
        // A point exactly under the cursor has distance 0 and is a hit; a miss is negative.
        const double d = m_Points[i].HitTest(camera, m, px, py, pz);
        if (d >= 0 && d < best) best = d, found = &m_Points[i];
    }
    return found;
}

C3dAttachmentPoint* C3dAttachmentPointArray::Find(double px, double py, double pz, double tolerance) {
    for (int i = 0; i < m_Count; ++i)
        if (m_Points[i].IsEqual(px, py, pz, tolerance)) return &m_Points[i];
    return nullptr;
}

C3dAttachmentPoint* C3dAttachmentPointArray::Find(const double p[3], double tolerance) {
    if (!p) return nullptr;
    for (int i = 0; i < m_Count; ++i)
        if (m_Points[i].IsEqual(p, tolerance)) return &m_Points[i];
    return nullptr;
}

C3dAttachmentPoint* C3dAttachmentPointArray::Nearest(C3dObject* object, double px, double py, double pz,
                                                     double* distance) {
    double m[16];
    ObjectToWorld(object, m);
    C3dAttachmentPoint* found = nullptr;
    double best = 1e20;
    for (int i = 0; i < m_Count; ++i) {
        const double d = m_Points[i].Distance(m, px, py, pz);
        if (d >= 0 && d < best) best = d, found = &m_Points[i];
    }
    if (distance) *distance = best;
    return found;
}

int C3dAttachmentPointArray::GetIndex(const C3dAttachmentPoint* point) const {
    if (!point || !m_Points || point < m_Points || point >= m_Points + m_Count) return -1;
    return static_cast<int>(point - m_Points);
}

C3dAttachmentPoint* C3dAttachmentPointArray::GetPoint(int i) {
    return m_Points && i >= 0 && i < m_Count ? &m_Points[i] : nullptr;
}

C3dAttachmentPoint* C3dAttachmentPointArray::GetNextPoint(C3dAttachmentPoint* point) {
    const int i = GetIndex(point);
    return i < 0 ? nullptr : GetPoint(i + 1);
}

C3dAttachmentPoint* C3dAttachmentPointArray::GetPreviousPoint(C3dAttachmentPoint* point) {
    const int i = GetIndex(point);
    return i < 0 ? nullptr : GetPoint(i - 1);
}

void C3dAttachmentPointArray::GetMinMax(C3dBoundingBox* box) const {
    if (!box) return;
    for (int i = 0; i < 3; ++i) {
        box->m_dMin[i] = 1e20;
        box->m_dMax[i] = -1e20;
    }
    for (int i = 0; i < m_Count; ++i) {
        const double p[3] = {m_Points[i].x, m_Points[i].y, m_Points[i].z};
        for (int k = 0; k < 3; ++k) {
            if (p[k] < box->m_dMin[k]) box->m_dMin[k] = p[k];
            if (p[k] > box->m_dMax[k]) box->m_dMax[k] = p[k];
        }
    }
}

void C3dAttachmentPointArray::TransformVertices(const double matrix[4][4]) {
    if (!matrix) return;
    for (int i = 0; i < m_Count; ++i) {
        const double in[4] = {m_Points[i].x, m_Points[i].y, m_Points[i].z, 1};
        double out[4];
        TransformPoint4d(in, out, &matrix[0][0], 1);
        m_Points[i].x = out[0];
        m_Points[i].y = out[1];
        m_Points[i].z = out[2];
    }
}

void C3dAttachmentPointArray::ClearAllHighlights() {
    if (!m_Points) return;
    for (int i = 0; i < m_Capacity; ++i)
        m_Points[i].m_Highlight = 0;
}
