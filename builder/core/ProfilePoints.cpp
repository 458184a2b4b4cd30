/*
 * Turns cursor moves and clicks in the view into provisional segments and points of a profile.
 * Hovering replaces the provisional segment, and a click removes it before a point goes to an open
 * editor. The document's ProfileRubberBandShown flag ties the two together: it tells whether a
 * provisional segment still has to be removed. The rest decides on the point menu and sizes the
 * floor grid for the visible area.
 */
#include "core/ProfilePoints.h"

#include "core/ModelDocument.h"

#include "vexel/3dCamera.h"
#include "vexel/3dGrid.h"
#include "vexel/3dObject.h"
#include "vexel/3dSplinePath.h"
#include "vexel/3dWorld.h"

#include <algorithm>
#include <cmath>

namespace dravik {

OpenProfileEditors& ProfileEditors() {
    static OpenProfileEditors editors;
    return editors;
}

namespace {
void Snap(C3dWorld* world, double p[3]) {
    // Without a world or a grid the point stays as it is.
    if (world && world->m_Grid) world->m_Grid->PointToGrid(&p[0], &p[1], &p[2]);
}
} // namespace

void UpdateProfileRubberBand(CModelDocument& doc, IProfileEditor& editor, const double point[3]) {
    C3dWorld* world = doc.world;
    if (!world) return;
    if (C3dSplinePath* path = editor.ProfilePath(); path && world->m_SelectedObject != path)
        world->m_SelectedObject = path;
    // The old segment must go before a new one is added, or the path would gather one segment per
    // mouse move.
    if (doc.ProfileRubberBandShown) {
        editor.RemoveRubberBandSegment();
        doc.ProfileRubberBandShown = 0;
    }
    // Kind 0 is a line and needs no centre. For another kind with no centre pending, the next
    // click gives the centre, so no segment is drawn; the redraw still clears the one just
    // removed.
    if (!editor.PendingArcCentre() && doc.NextSplinePointKind != 0) {
        doc.RedrawViews();
        return;
    }
    double p[3] = {point[0], point[1], point[2]};
    Snap(world, p);
    if (editor.AddRubberBandSegment(p[0], p[1], p[2])) doc.ProfileRubberBandShown = 1;
    doc.RedrawViews();
}

bool AddProfilePoint(CModelDocument& doc, const double clickPoint[3]) {
    C3dWorld* world = doc.world;
    if (!world || !world->m_SelectedObject || !doc.PointEntry) return false;
    // While another tool is picking, the click is not taken as a profile point.
    if (doc.AssemblyPicking || doc.MotionPicking || doc.MeasurePicking || doc.TurretPicking || doc.ChainPicking)
        return false;
    double p[3] = {clickPoint[0], clickPoint[1], clickPoint[2]};
    if (doc.ProfilePointPicking) Snap(world, p);
    if (!doc.ExtrudeProfilePicking && !doc.LatheProfilePicking) {
        world->m_SelectedObject->AddVertice(p[0], p[1], p[2]);
        return true;
    }
    if (!world->m_DisplayGrid) return false;
    OpenProfileEditors& editors = ProfileEditors();
    IProfileEditor* picking = doc.ExtrudeProfilePicking ? editors.extrude : editors.lathe;
    if (doc.ProfileRubberBandShown && picking) picking->RemoveRubberBandSegment();
    doc.ProfileRubberBandShown = 0;
    IProfileEditor* target = editors.extrude ? editors.extrude : editors.lathe;
    if (!target) return false;
    target->AddPickedPoint(p[0], p[1], p[2]);
    return true;
}

std::vector<PointMenuItem> ProfilePointMenu(int kind) {
    // A kind outside 0 to 3 leaves every item unchecked.
    return {{35311, "LINE", kind == 0}, {35312, "CLW", kind == 1},   {35307, "CCLW", kind == 2},
            {35313, "SHORT", kind == 3}, {35308, "Undo", false},     {35317, "Grid Preferences", false}};
}

bool ShowsProfilePointMenu(const CModelDocument& doc, bool pannedSinceRightPress) {
    return (doc.ExtrudeProfilePicking || doc.LatheProfilePicking) && doc.PointEntry && doc.world &&
           doc.world->m_DisplayGrid && !pannedSinceRightPress;
}

void FloorGridSizeForView(const C3dCamera& camera, float& sizeX, float& sizeY) {
    double eye[3];
    camera.GetEyePos(&eye[0], &eye[1], &eye[2]);
    double c0[3], c1[3], c2[3];
    const int ex = static_cast<int>(eye[0]), ey = static_cast<int>(eye[1]);
    camera.GetCornerCoord(0, ex, ey, c0);
    camera.GetCornerCoord(1, ex, ey, c1);
    camera.GetCornerCoord(2, ex, ey, c2);
    // Corners 0 and 1 are compared in X, corners 0 and 2 in Y. Truncating before doubling gives an
    // even whole size: m_dRight 4.6 with corner X values -3 and 7.2 gives 11.8, then 11, then 22.
    sizeX = static_cast<float>(2 * static_cast<int>(camera.m_dRight + std::max(std::fabs(c0[0]), std::fabs(c1[0]))));
    sizeY = static_cast<float>(2 * static_cast<int>(camera.m_dTop + std::max(std::fabs(c0[1]), std::fabs(c2[1]))));
}

} // namespace dravik
