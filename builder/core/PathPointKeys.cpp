/*
 * Insert and delete on the selected spline path both start from SelectedPath, so they do nothing
 * unless a point is selected and the selected object is a spline path; a success also sets the
 * path's InitFlags to 7.
 */
#include "core/PathPointKeys.h"

#include "vexel/3dPoint.h"
#include "vexel/3dSplinePath.h"
#include "vexel/3dWorld.h"

namespace dravik {

namespace {

C3dSplinePath* SelectedPath(C3dWorld* world) {
    if (!world || !world->m_SelectedPoint) return nullptr;
    return dynamic_cast<C3dSplinePath*>(world->m_SelectedObject);
}

} // namespace

bool InsertPathPoint(C3dWorld* world) {
    C3dSplinePath* path = SelectedPath(world);
    if (!path) return false;
    C3dPoint* vertex = world->m_SelectedPoint;
    double p[3] = {vertex->x, vertex->y, vertex->z};
    if (C3dPoint* next = path->GetNextPoint(vertex)) {
        p[0] = (p[0] + next->x) / 2, p[1] = (p[1] + next->y) / 2, p[2] = (p[2] + next->z) / 2;
    } else if (C3dPoint* previous = path->GetPreviousPoint(vertex)) {
        // Repeats the last segment: x going from 2 to 5 puts the new point at 8.
        p[0] += p[0] - previous->x, p[1] += p[1] - previous->y, p[2] += p[2] - previous->z;
    } else if (p[0] != 0) {
        p[0] += 1;
    } else {
        p[1] += 1;
    }
    C3dPoint* added = path->InsertVertice(vertex, p[0], p[1], p[2]);
    if (!added) return false;
    world->m_SelectedPoint = added;
    path->InitFlags = 7;
    return true;
}

bool DeletePathPoint(C3dWorld* world) {
    C3dSplinePath* path = SelectedPath(world);
    if (!path) return false;
    C3dPoint* vertex = world->m_SelectedPoint;
    // Fetched before the delete, while the vertex is still in the path and has a neighbour to
    // find.
    C3dPoint* previous = path->GetPreviousPoint(vertex);
    const int index = path->DeleteVertice(vertex);
    if (index < 0) return false;
    // The points live in Vertices for method 0 and in m_CtrlPoints otherwise; the count tested
    // below is the one after the delete.
    const C3dPointArray* list = path->m_Method == 0 ? path->Vertices : path->m_CtrlPoints;
    if (previous)
        world->m_SelectedPoint = previous;
    else if (!list || index >= list->GetCount())
        world->m_SelectedPoint = nullptr; // nothing took the removed point's place
    path->InitFlags = 7;
    return true;
}

} // namespace dravik
