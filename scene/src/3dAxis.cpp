/*
 * Draws coordinate axes in two separate ways. C3dAxis owns three coloured cylinders with a mesh
 * for each: Initialize builds them and Display renders them through the world's techniques, for
 * normal and picking frames alike. DisplayAxisArrow is independent of that class and draws a pair
 * of arrows with GLU quadrics and the fixed-function matrix stack.
 */
#include <GL/glew.h>

#include "vexel/3dAxis.h"

#include <GL/glu.h>

#include <algorithm>

#include "GraphicMesh.h"
#include "vexel/3dMaterial.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"
#include "vexel/Vexel.h"

IMPLEMENT_DYNAMIC(C3dAxis, CObject)

C3dAxis::C3dAxis() = default;

C3dAxis::~C3dAxis() { Clear(); }

// Used by the destructor and at the start of Initialize, so initialising twice does not leak. The
// null pointers make a repeated call harmless.
void C3dAxis::Clear()
{
    for (auto& mesh : m_Meshes)
        mesh.reset();
    delete m_pXAxis;
    delete m_pYAxis;
    delete m_pZAxis;
    m_pXAxis = m_pYAxis = m_pZAxis = nullptr;
}

C3dObjectCylinder* C3dAxis::GetArrow(int axis) const
{
    return axis == 0 ? m_pXAxis : axis == 1 ? m_pYAxis : axis == 2 ? m_pZAxis : nullptr;
}

CGraphicMesh* C3dAxis::GetArrowMesh(int axis) const
{
    return axis >= 0 && axis < 3 ? m_Meshes[axis].get() : nullptr;
}

void AxisArrowBaseMatrix(int axis, double out[16])
{
    // Per axis: the row that takes the cylinder's z (and the move by 1), and the two entries that
    // take its x and y shrunk to the cross-section.
    static const int cells[3][3] = {{0 * 4 + 2, 1 * 4 + 1, 2 * 4 + 0},
                                    {1 * 4 + 2, 0 * 4 + 0, 2 * 4 + 1},
                                    {2 * 4 + 2, 0 * 4 + 0, 1 * 4 + 1}};
    // An axis outside 0 to 2 is clamped to the nearest one, so the table is never read out of
    // bounds.
    const int a = std::clamp(axis, 0, 2);
    std::fill(out, out + 16, 0.0);
    // For axis 0 the entries 2, 3, 5 and 8 are set, which takes (x, y, z) to (z + 1, 0.02y,
    // 0.02x): z = -1 lands on the origin and z = 1 at 2.
    out[cells[a][0]] = 1;
    out[a * 4 + 3] = 1;
    out[cells[a][1]] = 0.02;
    out[cells[a][2]] = 0.02;
    out[15] = 1;
}

void C3dAxis::Initialize(C3dWorld* world)
{
    Clear();
    static const char* const names[3] = {"x", "y", "z"};
    static const float colours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // The arrows are the world's own; making them takes no object number.
    vexel::CNamingCountersKeeper keep;
    C3dObjectCylinder** arrows[3] = {&m_pXAxis, &m_pYAxis, &m_pZAxis};
    for (int i = 0; i < 3; ++i) {
        auto* arrow = new C3dObjectCylinder;
        *arrows[i] = arrow;
        // The member already points at the arrow here, so Clear will delete it whatever follows.
        arrow->Initialize(world);
        arrow->Name = names[i];
        arrow->Color.SetColor3f(colours[i][0], colours[i][1], colours[i][2]);
        m_Meshes[i].reset(MakePrimitiveGraphicMesh(*arrow));
        // An arrow without a mesh is kept, and Display skips it.
        if (m_Meshes[i]) {
            double base[16];
            AxisArrowBaseMatrix(i, base);
            m_Meshes[i]->SetBaseMatrix(base);
        }
    }
}

void C3dAxis::Display(const float* m, float scale, C3dCamera*, C3dWorld* world, int drawIndex)
{
    if (!m || !world)
        return;
    Matrix4f matrix;
    std::copy(m, m + 16, &matrix.m[0][0]);
    // Only the upper 3x3 part is scaled; the translation in the fourth column stays, so the axes
    // change size without moving.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            matrix.m[r][c] *= scale;
    GraphicFrame frame{world->m_LightingTechnique, world->m_PickingTechnique, nullptr};
    const bool picking = !world->m_NormalFrame;
    for (int i = 0; i < 3; ++i) {
        CGraphicMesh* mesh = m_Meshes[i].get();
        const C3dObjectCylinder* arrow = GetArrow(i);
        if (!mesh || !arrow)
            continue;
        mesh->SetTransform(matrix);
        const float colour[4] = {arrow->Color.m_fRed, arrow->Color.m_fGreen, arrow->Color.m_fBlue,
                                 arrow->Color.m_fAlpha};
        if (!mesh->Render(frame, picking, colour, -1, 1, drawIndex))
            return; // the failure is reported by the mesh; the other arrows would fail alike
    }
}

void DisplayAxisArrow(double length, double shaftRadius, double headLength, double headRadius, double scale,
                      int slices, int stacks, const float* sColour, const float* tColour, const float*, int filled)
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    C3dMaterial::ResetMaterialAttrib();
    glDisable(GL_TEXTURE_2D);
    GLUquadric* quadric = gluNewQuadric();
    if (!quadric) {
        glPopMatrix();
        return;
    }
    if (filled) {
        glPolygonMode(GL_FRONT, GL_FILL);
        gluQuadricDrawStyle(quadric, GLU_FILL);
    } else {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        gluQuadricDrawStyle(quadric, GLU_LINE);
    }
    const double shaft = shaftRadius * scale, height = length * scale;
    // The head is centred on the end of the shaft: with length 10, headLength 2 and scale 1 the
    // shaft ends at 10 and the cone runs from 9 to 11.
    const double headAt = (length - headLength / 2) * scale;
    auto arrow = [&]() {
        gluCylinder(quadric, shaft, shaft, height, slices, stacks);
        glTranslated(0, 0, headAt);
        gluCylinder(quadric, headRadius * scale, 0, headLength * scale, slices, stacks);
    };
    // Four floats are read starting at the red member, so the colour's components must lie one
    // after another in memory.
    glColor4fv(sColour ? sColour : &Vexel.m_SAxisColor.m_fRed);
    // Turns the quadric's z direction onto x for the first arrow.
    glRotated(90, 0, 1, 0);
    arrow();
    glColor4fv(tColour ? tColour : &Vexel.m_TAxisColor.m_fRed);
    // The lambda leaves the matrix at the head, so this steps back to the origin before the turn
    // that points the second arrow along y.
    glTranslated(0, 0, -headAt);
    glRotated(-90, 1, 0, 0);
    arrow();
    gluDeleteQuadric(quadric);
    // Only the matrix is restored; the colour, polygon mode and disabled texturing stay in force
    // for the caller.
    glPopMatrix();
}
