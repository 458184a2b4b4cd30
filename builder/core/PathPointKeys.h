#pragma once
// The Insert and Delete keys on the points of a selected spline path.

class C3dWorld;

namespace dravik {

// Inserts a point after the world's selected vertex: the midpoint to the next point, one segment
// beyond the last, or beside a single point. The new point becomes the selected vertex. False
// without a selected path and vertex.
bool InsertPathPoint(C3dWorld* world);
// Deletes the selected vertex; its previous point becomes the selected vertex, the first point's
// follower takes its place, and a path left without points has none selected. False without a
// selected path and vertex.
bool DeletePathPoint(C3dWorld* world);

} // namespace dravik
