/*
 * Keeps an axis-aligned box as minimum and maximum arrays, where a minimum above its maximum on
 * some axis means empty. Points and other boxes are merged by widening the bounds, and a transform
 * is applied by moving the eight corners and enclosing them again. The same corners serve the
 * search for the one nearest the eye. Display draws the box with immediate-mode OpenGL and leaves
 * the bounds alone.
 */
#include "vexel/3dBoundingBox.h"

#include "vexel/3dObject.h"

#include <GL/gl.h>

#include <cmath>

#include "vexel/3dCamera.h"
#include "vexel/Math3d.h"

IMPLEMENT_DYNAMIC(C3dBoundingBox, CObject)

void C3dBoundingBox::SetMinMax(const double* p)
{
    // Two separate tests, not an else: the first point put into an empty box has to set both
    // bounds. A NaN coordinate fails both and is ignored.
    for (int i = 0; i < 3; ++i) {
        if (p[i] < m_dMin[i])
            m_dMin[i] = p[i];
        if (p[i] > m_dMax[i])
            m_dMax[i] = p[i];
    }
}

void C3dBoundingBox::SetMinMax(const double* a, const double* b)
{
    // Replaces the old bounds instead of widening them; the two points may come in any order.
    for (int i = 0; i < 3; ++i) {
        m_dMin[i] = a[i] < b[i] ? a[i] : b[i];
        m_dMax[i] = a[i] < b[i] ? b[i] : a[i];
    }
}

void C3dBoundingBox::SetMinMax(const C3dBoundingBox* other)
{
    for (int i = 0; i < 3; ++i) {
        if (other->m_dMin[i] < m_dMin[i])
            m_dMin[i] = other->m_dMin[i];
        if (other->m_dMax[i] > m_dMax[i])
            m_dMax[i] = other->m_dMax[i];
    }
}

void C3dBoundingBox::SetMinMax()
{
    // Puts swapped bounds in order. An empty box turns into a non-empty one this way, so test
    // IsEmpty beforehand.
    for (int i = 0; i < 3; ++i)
        if (m_dMin[i] > m_dMax[i]) {
            const double t = m_dMin[i];
            m_dMin[i] = m_dMax[i];
            m_dMax[i] = t;
        }
}

bool C3dBoundingBox::IsEmpty() const
{
    // Equal bounds do not count as empty, so a single point or a flat box is valid.
    return m_dMin[0] > m_dMax[0] || m_dMin[1] > m_dMax[1] || m_dMin[2] > m_dMax[2];
}

void C3dBoundingBox::Corners(double c[8][4]) const
{
    for (int n = 0; n < 8; ++n) {
        c[n][0] = (n & 1) ? m_dMax[0] : m_dMin[0];
        c[n][1] = (n & 2) ? m_dMax[1] : m_dMin[1];
        c[n][2] = (n & 4) ? m_dMax[2] : m_dMin[2];
        // The fourth value follows the x choice: corners at maximum x take m_dMax[3], the others
        // m_dMin[3].
        c[n][3] = (n & 1) ? m_dMax[3] : m_dMin[3];
    }
}

void C3dBoundingBox::TransformBounds(const double* m)
{
    if (!m || IsEmpty())
        return;
    double c[8][4], t[8][3];
    Corners(c);
    for (int n = 0; n < 8; ++n)
        TransformPoint4d(c[n], t[n], m, 1);
    // The first two corners discard the old bounds and the rest widen the new ones. The result
    // encloses the turned box, not its contents, so it can grow: a square of side 2 turned by 45
    // degrees gets sides of about 2.83.
    SetMinMax(t[0], t[1]);
    for (int n = 2; n < 8; ++n)
        SetMinMax(t[n]);
}

void C3dBoundingBox::Center(double* out)
{
    for (int i = 0; i < 3; ++i) {
        const double s = SignedSpan(m_dMax[i], m_dMin[i]);
        // With bounds 2 and 6 and a span of 4, the centre is 6 - 2 = 4 and the bounds become -2
        // and 2.
        out[i] = m_dMax[i] - std::fabs(s) / 2;
        // Both bounds negative give a negative span: keep the axis in order all the same.
        m_dMax[i] = std::fabs(s) / 2;
        m_dMin[i] = -std::fabs(s) / 2;
    }
}

int C3dBoundingBox::IntersectionTest(const C3dBoundingBox* other) const
{
    for (int i = 0; i < 3; ++i)
        if (m_dMin[i] > other->m_dMax[i] || other->m_dMin[i] > m_dMax[i])
            return 0;
    return 1;
}

double C3dBoundingBox::FindClosestCornerToEye(C3dCamera* camera, const double* m, double* out) const
{
    if (!m || !camera)
        return -1;
    double eye[3];
    camera->GetEyePos(&eye[0], &eye[1], &eye[2]);
    double c[8][4];
    Corners(c);
    // This limit is on the squared distance: if no corner is nearer than 1e10, the result is -1
    // and out stays untouched.
    double best = 1e20;
    int bestIndex = -1;
    double bestPoint[3] = {};
    for (int n = 0; n < 8; ++n) {
        double p[3], d[3];
        TransformPoint4d(c[n], p, m, 1);
        SubtractVec3d(p, eye, d);
        const double sq = LengthSquaredVec3d(d);
        if (sq < best) {
            best = sq;
            bestIndex = n;
            CopyVec3d(p, bestPoint);
        }
    }
    if (bestIndex < 0)
        return -1;
    CopyVec3d(bestPoint, out);
    // out needs room for four doubles; the last is the corner's own fourth value, not a
    // transformed one.
    out[3] = c[bestIndex][3];
    return std::sqrt(best);
}

void C3dBoundingBox::Display(double grow, double lineWidth, const float* rgba, int) const
{
    const double M[3] = {m_dMax[0] + grow, m_dMax[1] + grow, m_dMax[2] + grow};
    const double mn[3] = {m_dMin[0] - grow, m_dMin[1] - grow, m_dMin[2] - grow};
    // Lighting and texturing are remembered and put back at the end, whereas the colour and line
    // width stay changed.
    const GLboolean lighting = glIsEnabled(GL_LIGHTING);
    const GLboolean texture = glIsEnabled(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    if (rgba)
        glColor4fv(rgba);
    glLineWidth(static_cast<GLfloat>(lineWidth));
    // 1 = maximum, 0 = minimum, per x, y, z: one strip over all 12 edges.
    static const int kStrip[16][3] = {{1, 1, 1}, {1, 0, 1}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1},
                                      {0, 0, 1}, {0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {1, 0, 1},
                                      {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    // The 16 points make 15 segments, so three edges are drawn twice to keep the strip unbroken.
    glBegin(GL_LINE_STRIP);
    for (const auto& v : kStrip)
        glVertex3d(v[0] ? M[0] : mn[0], v[1] ? M[1] : mn[1], v[2] ? M[2] : mn[2]);
    glEnd();
    if (lighting)
        glEnable(GL_LIGHTING);
    if (texture)
        glEnable(GL_TEXTURE_2D);
}

void C3dBoundingBox::TransformBounds(C3dObject* object)
{
    if (!object)
        return;
    double m[4][4];
    object->GetTransformMatrix(m, 0);
    // Hands the object's 4x4 matrix on as 16 consecutive doubles; an empty box comes back
    // unchanged.
    TransformBounds(&m[0][0]);
}
