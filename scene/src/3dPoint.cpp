#include <GL/glew.h>

#include "vexel/3dPoint.h"

#include <algorithm>
#include <cmath>

#include "lighting_technique.h"
#include "vexel/3dBoundingBox.h"
#include "vexel/3dCamera.h"
#include "vexel/3dObject.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"
#include "vexel/Vexel.h"
#include "vexel/DefinitionText.h"
#include "vexel/Math3d.h"
#include "vexel/RotationMath.h"

IMPLEMENT_DYNAMIC(C3dPoint, CObject)

namespace {

void Transform(const double* m, double x, double y, double z, double* out)
{
    const double p[4] = {x, y, z, 1};
    if (!m) {
        out[0] = x, out[1] = y, out[2] = z;
        return;
    }
    TransformPoint4d(p, out, m, 1);
}

// The object's world transform, flattened; identity without an object.
void ObjectMatrix(C3dObject* object, double* out)
{
    double m[4][4];
    if (object) {
        object->GetTransformMatrix(m, 1);
    } else {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                m[r][c] = r == c;
    }
    std::copy(&m[0][0], &m[0][0] + 16, out);
}

void UnitFromTo(const double* from, const double* to, double* out)
{
    SubtractVec3d(to, from, out);
    const double len = LengthVec3d(out);
    if (len > 0)
        ScaleVec3d(out, 1 / len, out);
}

} // namespace

void C3dPoint::GetOrigin(double* px, double* py, double* pz) const
{
    *px = x, *py = y, *pz = z;
}

void C3dPoint::GetOrigin(double* px, double* py, double* pz, double* pw) const
{
    *px = x, *py = y, *pz = z, *pw = w;
}

void C3dPoint::SetOrigin(double x_, double y_, double z_) { x = x_, y = y_, z = z_; }

void C3dPoint::SetOrigin(double x_, double y_, double z_, double w_) { x = x_, y = y_, z = z_, w = w_; }

void C3dPoint::SetOrigin(const C3dPoint* other)
{
    if (other)
        x = other->x, y = other->y, z = other->z, w = other->w;
}

int C3dPoint::IsEqual(double x_, double y_, double z_, double tol) const
{
    return std::fabs(x - x_) <= tol && std::fabs(y - y_) <= tol && std::fabs(z - z_) <= tol;
}

int C3dPoint::IsEqual(const double* p, double tol) const
{
    return std::fabs(x - p[0]) < tol && std::fabs(y - p[1]) < tol && std::fabs(z - p[2]) < tol;
}

double C3dPoint::Distance(const double* m, double x_, double y_, double z_) const
{
    double p[3];
    Transform(m, x, y, z, p);
    const double d[3] = {x_ - p[0], y_ - p[1], z_ - p[2]};
    return LengthVec3d(d);
}

double C3dPoint::HitTest(const C3dCamera* camera, const double* m, double x_, double y_, double z_) const
{
    if (!camera)
        return -1;
    double eye[3];
    camera->GetEyePos(&eye[0], &eye[1], &eye[2]);
    const double mouse[3] = {x_, y_, z_};
    double d1[3], d2[3], p[3];
    UnitFromTo(mouse, eye, d1);
    Transform(m, x, y, z, p);
    UnitFromTo(p, eye, d2);
    const double c = std::clamp(DotVec3d(d1, d2), -1.0, 1.0);
    if (RadToDeg(std::acos(c)) < 0.5) {
        double d[3];
        SubtractVec3d(eye, p, d);
        return LengthVec3d(d);
    }
    return -1;
}

double C3dPoint::HitTest(const C3dCamera* camera, C3dObject* object, double x_, double y_, double z_) const
{
    if (!camera || !object)
        return -1;
    double m[16];
    ObjectMatrix(object, m);
    return HitTest(camera, m, x_, y_, z_);
}

void C3dPoint::Display(C3dWorld* world, double size, const float* rgba, int) const
{
    if (!world || !world->m_LightingTechnique)
        return;
    auto* ball = dynamic_cast<CBall*>(world->m_Ball);
    if (!ball)
        return;
    const float* c = rgba ? rgba : &Vexel.m_PointColor.m_fRed;
    world->m_LightingTechnique->SetColor(c[0], c[1], c[2], c[3]);
    ball->displayBall(world->m_LightingTechnique,
                      Vector3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)),
                      static_cast<float>(size));
}

double C3dPoint::HitTest(const C3dCamera* camera, const double* m, int wx, int wy, unsigned tol) const
{
    const double p[3] = {x, y, z};
    return ProjectPointHitTest(p, camera, m, wx, wy, tol);
}

double ProjectPointHitTest(const double* point, const C3dCamera* camera, const double* m, int x, int y,
                           unsigned tol)
{
    if (!camera)
        return -1;
    double p[3];
    Transform(m, point[0], point[1], point[2], p);
    // The camera keeps its matrices in OpenGL's column order.
    const double in[4] = {p[0], p[1], p[2], 1};
    double eye[4], clip[4];
    for (int r = 0; r < 4; ++r)
        eye[r] = camera->m_dModelview[r] * in[0] + camera->m_dModelview[4 + r] * in[1] +
                 camera->m_dModelview[8 + r] * in[2] + camera->m_dModelview[12 + r] * in[3];
    for (int r = 0; r < 4; ++r)
        clip[r] = camera->m_dProjection[r] * eye[0] + camera->m_dProjection[4 + r] * eye[1] +
                  camera->m_dProjection[8 + r] * eye[2] + camera->m_dProjection[12 + r] * eye[3];
    if (clip[3] == 0)
        return -1;
    const int* vp = camera->m_nViewport;
    const double wx = vp[0] + vp[2] * (clip[0] / clip[3] + 1) / 2;
    double wy = vp[1] + vp[3] * (clip[1] / clip[3] + 1) / 2;
    const double depth = (clip[2] / clip[3] + 1) / 2;
    wy = vp[3] - wy;
    if (std::fabs(wx - x) < tol && std::fabs(wy - y) < tol)
        return depth;
    return -1;
}

// ---- the array ---------------------------------------------------------------------------------------

int C3dPointArray::Allocate(int n)
{
    const int capacity = m_nGrowStep > 0 ? RoundDouble(static_cast<double>(n) / m_nGrowStep) * m_nGrowStep + m_nGrowStep : n;
    std::unique_ptr<C3dPoint[]> block(new C3dPoint[capacity]);
    for (int i = 0; i < std::min(n, m_nCount); ++i)
        block[i] = m_pPoints[i];
    m_pPoints = std::move(block);
    m_nCapacity = capacity;
    m_nCount = n;
    return 1;
}

int C3dPointArray::Create(int n) { return SetArraySize(n); }

int C3dPointArray::SetArraySize(int n)
{
    if (n < 0)
        return 0;
    if (n == 0) {
        m_pPoints.reset();
        m_nCount = m_nCapacity = 0;
        return 1;
    }
    if (m_pPoints && n < m_nCapacity) {
        m_nCount = n;
        return 1;
    }
    return Allocate(n);
}

int C3dPointArray::Add(double x, double y, double z)
{
    if (!SetArraySize(m_nCount + 1))
        return -1;
    m_pPoints[m_nCount - 1].SetOrigin(x, y, z);
    return m_nCount - 1;
}

int C3dPointArray::Add(const double* p)
{
    if (!SetArraySize(m_nCount + 1))
        return -1;
    m_pPoints[m_nCount - 1].SetOrigin(p[0], p[1], p[2], p[3]);
    return m_nCount - 1;
}

C3dPoint* C3dPointArray::Insert(C3dPoint* after, double x, double y, double z)
{
    const int i = GetIndex(after);
    if (i < 0 || !SetArraySize(m_nCount + 1))
        return nullptr;
    for (int k = m_nCount - 2; k >= i + 1; --k)
        m_pPoints[k + 1].SetOrigin(m_pPoints[k].x, m_pPoints[k].y, m_pPoints[k].z);
    m_pPoints[i + 1].SetOrigin(x, y, z);
    return &m_pPoints[i + 1];
}

int C3dPointArray::Remove(C3dPoint* point)
{
    const int i = GetIndex(point);
    if (i < 0)
        return -1;
    for (int k = i; k + 1 < m_nCount; ++k)
        m_pPoints[k].SetOrigin(m_pPoints[k + 1].x, m_pPoints[k + 1].y, m_pPoints[k + 1].z);
    --m_nCount;
    return i;
}

int C3dPointArray::Copy(C3dPointArray* target) const
{
    if (!target || !target->Create(m_nCount))
        return 0;
    for (int i = 0; i < m_nCount; ++i)
        target->m_pPoints[i].SetOrigin(m_pPoints[i].x, m_pPoints[i].y, m_pPoints[i].z);
    return 1;
}

int C3dPointArray::Append(C3dPointArray* target) const
{
    if (!target)
        return 0;
    const int start = target->m_nCount;
    const int count = m_nCount; // target may be this array
    if (!target->Create(start + count))
        return 0;
    for (int i = 0; i < count; ++i)
        target->m_pPoints[start + i].SetOrigin(m_pPoints[i].x, m_pPoints[i].y, m_pPoints[i].z);
    return 1;
}

void C3dPointArray::Serialize(CArchive& ar, int)
{
    for (int i = 0; i < m_nCount; ++i) {
        C3dPoint& p = m_pPoints[i];
        if (ar.IsStoring()) {
            WriteDefinitionLine(ar, "%s\t\t        < %f, %f, %f >\r\n", DefinitionIndent.GetString(), p.x, p.y, p.z);
        } else if (!ReadDefinitionKey(ar, "< %lf, %lf, %lf >", &p.x, &p.y, &p.z) && CDefinitionFile::Of(ar).AtEnd()) {
            return;
        }
    }
}

C3dPoint* C3dPointArray::Find(const C3dCamera* camera, const double* m, double x, double y, double z)
{
    const int i = FindIndex(camera, m, x, y, z);
    return i < 0 ? nullptr : &m_pPoints[i];
}

int C3dPointArray::FindIndex(const C3dCamera* camera, const double* m, double x, double y, double z)
{
    double best = 1e20;
    int found = -1;
    for (int i = 0; i < m_nCount; ++i) {
        const double d = m_pPoints[i].HitTest(camera, m, x, y, z);
        if (d > 0 && d < best)
            best = d, found = i;
    }
    return found;
}

int C3dPointArray::FindIndex(const C3dCamera* camera, const double* m, int x, int y)
{
    double best = 1e20;
    int found = -1;
    for (int i = 0; i < m_nCount; ++i) {
        const double d = m_pPoints[i].HitTest(camera, m, x, y, 10u);
        if (d > 0 && d < best)
            best = d, found = i;
    }
    return found;
}

C3dPoint* C3dPointArray::Find(const C3dCamera* camera, C3dObject* object, double x, double y, double z)
{
    double m[16];
    ObjectMatrix(object, m);
    return Find(camera, m, x, y, z);
}

int C3dPointArray::FindIndex(const C3dCamera* camera, C3dObject* object, double x, double y, double z)
{
    double m[16];
    ObjectMatrix(object, m);
    return FindIndex(camera, m, x, y, z);
}

int C3dPointArray::FindIndex(const C3dCamera* camera, C3dObject* object, int x, int y)
{
    double m[16];
    ObjectMatrix(object, m);
    return FindIndex(camera, m, x, y);
}

void C3dPointArray::Display(C3dWorld* world, C3dCamera*, C3dObject*, double size, C3dColor* colour, int lines)
{
    if (m_nCount == 0 || !m_pPoints)
        return;
    const GLboolean lighting = glIsEnabled(GL_LIGHTING);
    const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glPointSize(static_cast<float>(Vexel.m_fPointSize * size));
    glLineWidth(Vexel.m_fLineWidth);
    if (m_nCount >= 5000) {
        // Client memory: no buffer object may be bound as the vertex source.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_INDEX_ARRAY);
        glDisableClientState(GL_EDGE_FLAG_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_DOUBLE, sizeof(C3dPoint), &m_pPoints[0].x);
        glDrawArrays(GL_POINTS, 0, m_nCount);
        glPopClientAttrib();
    } else {
        const C3dPoint* highlighted = world ? world->m_SelectedPoint : nullptr;
        const C3dColor& c = colour ? *colour : Vexel.m_PointColor;
        glPointSize(4);
        glColor4f(c.m_fRed, c.m_fGreen, c.m_fBlue, c.m_fAlpha);
        glBegin(GL_POINTS);
        for (int i = 0; i < m_nCount; ++i)
            if (&m_pPoints[i] != highlighted)
                glVertex3d(m_pPoints[i].x, m_pPoints[i].y, m_pPoints[i].z);
        glEnd();
        if (GetIndex(highlighted) >= 0) {
            const C3dColor& h = Vexel.m_PointHighlightColor;
            glPointSize(8);
            glColor4f(h.m_fRed, h.m_fGreen, h.m_fBlue, h.m_fAlpha);
            glBegin(GL_POINTS);
            glVertex3d(highlighted->x, highlighted->y, highlighted->z);
            glEnd();
        }
    }
    if (lines) {
        const C3dColor& l = Vexel.m_LineColor;
        glColor4f(l.m_fRed, l.m_fGreen, l.m_fBlue, l.m_fAlpha);
        glBegin(GL_LINE_STRIP);
        for (int i = 0; i < m_nCount; ++i)
            glVertex3d(m_pPoints[i].x, m_pPoints[i].y, m_pPoints[i].z);
        glEnd();
    }
    glLineWidth(Vexel.m_fLineWidth);
    if (lighting)
        glEnable(GL_LIGHTING);
    if (texturing)
        glEnable(GL_TEXTURE_2D);
}

C3dPoint* C3dPointArray::Find(double x, double y, double z, double tol)
{
    for (int i = 0; i < m_nCount; ++i)
        if (m_pPoints[i].IsEqual(x, y, z, tol))
            return &m_pPoints[i];
    return nullptr;
}

C3dPoint* C3dPointArray::Find(const double* p, double tol)
{
    for (int i = 0; i < m_nCount; ++i)
        if (m_pPoints[i].IsEqual(p, tol))
            return &m_pPoints[i];
    return nullptr;
}

int C3dPointArray::GetIndex(const C3dPoint* point) const
{
    if (!point || !m_pPoints)
        return -1;
    for (int i = 0; i < m_nCount; ++i)
        if (&m_pPoints[i] == point)
            return i;
    return -1;
}

C3dPoint* C3dPointArray::GetNextPoint(const C3dPoint* point)
{
    const int i = GetIndex(point);
    return i < 0 ? nullptr : GetPoint(i + 1);
}

C3dPoint* C3dPointArray::GetPreviousPoint(const C3dPoint* point)
{
    const int i = GetIndex(point);
    return i < 0 ? nullptr : GetPoint(i - 1);
}

void C3dPointArray::GetMinMax(C3dBoundingBox* box) const
{
    if (!box)
        return;
    for (int k = 0; k < 3; ++k) {
        box->m_dMax[k] = -1e20;
        box->m_dMin[k] = 1e20;
    }
    for (int i = 0; i < m_nCount; ++i) {
        const double p[3] = {m_pPoints[i].x, m_pPoints[i].y, m_pPoints[i].z};
        for (int k = 0; k < 3; ++k) {
            box->m_dMax[k] = std::max(box->m_dMax[k], p[k]);
            box->m_dMin[k] = std::min(box->m_dMin[k], p[k]);
        }
    }
}

void C3dPointArray::TransformVertices(const double* m) { TransformVertices(m, 0, m_nCount); }

void C3dPointArray::TransformVertices(const double* m, int start, int n)
{
    for (int i = std::max(start, 0); i < start + n && i < m_nCount; ++i) {
        double out[4];
        Transform(m, m_pPoints[i].x, m_pPoints[i].y, m_pPoints[i].z, out);
        m_pPoints[i].SetOrigin(out[0], out[1], out[2]);
    }
}

int C3dPointArray::ComputeBarycenter(double* x, double* y, double* z) const
{
    if (m_nCount == 0)
        return 0;
    double s[3] = {0, 0, 0};
    for (int i = 0; i < m_nCount; ++i)
        s[0] += m_pPoints[i].x, s[1] += m_pPoints[i].y, s[2] += m_pPoints[i].z;
    *x = s[0] / m_nCount, *y = s[1] / m_nCount, *z = s[2] / m_nCount;
    return 1;
}

int C3dPointArray::ComputeArcCenter(double* cx, double* cy, double* r) const
{
    if (m_nCount < 3 || !m_pPoints)
        return 0;
    const double a[3] = {m_pPoints[0].x, m_pPoints[0].y, 0};
    const double b[3] = {m_pPoints[1].x, m_pPoints[1].y, 0};
    const double c[3] = {m_pPoints[2].x, m_pPoints[2].y, 0};
    double out[3];
    if (ArcCenter3Points(a, b, c, out))
        return 0;
    *cx = out[0], *cy = out[1], *r = out[2];
    return 1;
}
