// The view's floor grid: snapping and the thick lines of one, or three, grid planes.
#include "vexel/3dGrid.h"

#include <cmath>

#include "GraphicMesh.h"
#include "lighting_technique.h"
#include "vexel/3dCamera.h"
#include "vexel/3dWorld.h"
#include "vexel/Math3d.h"
#include "vexel/Vexel.h"

IMPLEMENT_DYNAMIC(C3dGrid, CObject)

namespace {
// Views wider than this show no grid.
constexpr double kNoGridHalfWidth = 5000;

// Spacing that is zero, negative, NaN or infinite leaves the value as it is; the negated test is
// what catches NaN. The result passes through float, so it carries float precision only.
double Snap(double value, double spacing) {
    if (!(spacing > 0) || !std::isfinite(spacing)) return value;
    const float snapped = static_cast<float>(RoundDouble(value / spacing) * spacing);
    return static_cast<double>(snapped);
}

// Lines at -extent/2, then every spacing up to extent/2; false when there would be too many.
bool Positions(double extent, double spacing, std::vector<double>& out) {
    if (!(spacing > 0) || !std::isfinite(spacing) || !std::isfinite(extent) || extent < 0) return false;
    // Tested before the loop, so a tiny spacing cannot fill memory with positions.
    if (extent / spacing > C3dGrid::kMaxLines) return false;
    // Both ends are included: extent 10 with spacing 2.5 gives -5, -2.5, 0, 2.5, 5. With spacing 3
    // it gives -5, -2, 1, 4, so a line passes through 0 only if half the extent is a whole number
    // of spacings.
    for (double v = -extent / 2; v <= extent / 2; v += spacing)
        out.push_back(v);
    return true;
}
} // namespace

C3dGrid::C3dGrid() {
    IdentityMatrix4d(m_Plane);
}

void C3dGrid::PointToGrid(double* x, double* y, double* z) {
    double* values[3] = {x, y, z};
    // A null pointer skips that axis, so a caller can snap just one or two coordinates.
    for (int axis = 0; axis < 3; ++axis)
        if (values[axis]) *values[axis] = Snap(*values[axis], Vexel.m_fGridSpacing[axis]);
}

std::vector<C3dGrid::Line> C3dGrid::LinesXY(double viewHalfWidth, double spacingX, double spacingY) {
    std::vector<Line> lines;
    if (!(spacingX > 0) || !(spacingY > 0)) return lines;
    double extentX = Vexel.m_fGridSize[0], extentY = Vexel.m_fGridSize[1];
    if (Vexel.m_bAutoGridSize) {
        // The automatic extent is three half widths cut down to a multiple of twice the spacing,
        // which keeps a line on 0. Half width 100 and spacing 7 give 300 - 6 = 294, and half of
        // that is 21 spacings.
        const double t = std::trunc(3 * viewHalfWidth);
        extentX = t - std::fmod(t, 2 * spacingX);
        extentY = t - std::fmod(t, 2 * spacingY);
    }
    std::vector<double> xs, ys;
    // If either direction is refused the result is empty, never a grid with lines one way only.
    if (!Positions(extentX, spacingX, xs) || !Positions(extentY, spacingY, ys)) return lines;
    const float hx = static_cast<float>(extentX / 2), hy = static_cast<float>(extentY / 2);
    for (double x : xs)
        lines.push_back({{static_cast<float>(x), hy, 0}, {static_cast<float>(x), -hy, 0}});
    for (double y : ys)
        lines.push_back({{-hx, static_cast<float>(y), 0}, {hx, static_cast<float>(y), 0}});
    return lines;
}

void C3dGrid::GridXY(C3dWorld* world, double spacingX, double spacingY) {
    if (!world || !world->m_Camera) return;
    const C3dCamera* camera = world->m_Camera;
    const float width = static_cast<float>(camera->GetFocalLength() / 100 * Vexel.m_fLineWidth);
    for (const Line& line : LinesXY(camera->m_dRight, spacingX, spacingY)) {
        float a[3], b[3];
        // LinesXY works in the z = 0 plane; m_Plane alone decides where that plane lies in the
        // world, so it must be set before this method runs.
        TransformPoint3f(line.from, a, m_Plane);
        TransformPoint3f(line.to, b, m_Plane);
        world->drawLine(Vector3f(a[0], a[1], a[2]), Vector3f(b[0], b[1], b[2]), &Vexel.m_GridColor.m_fRed,
                        width, -1);
    }
}

// Draws the plane m_Plane describes, then two more turned by 90 degrees and moved by half the grid
// size. m_Plane serves as the argument to GridXY, so it is saved first and put back last.
void C3dGrid::Grid3D(C3dWorld* world, double spacingX, double spacingY) {
    GridXY(world, spacingX, spacingY);
    double saved[16], move[16], turn[16], both[16];
    CopyMatrix4d(m_Plane, saved);
    const double x = Vexel.m_fGridSize[0], y = Vexel.m_fGridSize[1];
    TranslationMatrix4d(0, x / 2, y / 2, move);
    AxisRotationMatrix4d(0, 90, turn);
    MultiplyMatrix4d(move, turn, both);
    MultiplyMatrix4d(saved, both, m_Plane);
    GridXY(world, spacingX, spacingY);
    TranslationMatrix4d(-x / 2, 0, y / 2, move);
    AxisRotationMatrix4d(1, 90, turn);
    MultiplyMatrix4d(move, turn, both);
    // Built from the saved matrix, since m_Plane now holds the second plane and would add its turn
    // to the third.
    MultiplyMatrix4d(saved, both, m_Plane);
    GridXY(world, spacingX, spacingY);
    CopyMatrix4d(saved, m_Plane);
}

// Draws the grid under full diffuse and no ambient light by changing the world's own light. Both
// values are restored and sent again at the end, so an early return in between would leave the
// scene lit this way.
void C3dGrid::Display(C3dWorld* world, double spacingX, double spacingY) {
    if (!world || !world->m_Camera) return;
    DirectionalLight& light = world->m_DirectionalLight;
    const float ambient = light.AmbientIntensity, diffuse = light.DiffuseIntensity;
    light.AmbientIntensity = 0;
    light.DiffuseIntensity = 1;
    if (world->m_LightingTechnique) world->m_LightingTechnique->SetDirectionalLight(light);
    // Zero means the configured spacing. A negative value is passed on, and LinesXY answers it
    // with no lines.
    if (spacingX == 0) spacingX = Vexel.m_fGridSpacing[0];
    if (spacingY == 0) spacingY = Vexel.m_fGridSpacing[1];
    const C3dCamera* camera = world->m_Camera;
    if (camera->m_dRight < kNoGridHalfWidth) {
        double turn[16];
        IdentityMatrix4d(m_Plane);
        // View types 1 and 2 turn the plane; other types keep the identity, which is the XY plane.
        if (camera->m_nViewType == 1) {
            AxisRotationMatrix4d(0, 90, m_Plane);
        } else if (camera->m_nViewType == 2) {
            double aboutY[16], aboutZ[16];
            AxisRotationMatrix4d(1, 90, aboutY);
            AxisRotationMatrix4d(2, 90, aboutZ);
            MultiplyMatrix4d(aboutY, aboutZ, turn);
            CopyMatrix4d(turn, m_Plane);
        }
        GridXY(world, spacingX, spacingY);
        IdentityMatrix4d(m_Plane);
    }
    light.AmbientIntensity = ambient;
    light.DiffuseIntensity = diffuse;
    if (world->m_LightingTechnique) world->m_LightingTechnique->SetDirectionalLight(light);
}
