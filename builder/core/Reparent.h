#pragma once
// Moving an object to another parent without moving it in the scene: the new local placement comes
// from the world placement, the cumulative scale is kept, the axis of a moving engine is stored as
// typed values, the old attachment goes and the matrices are recomputed.

class C3dObject;
class C3dWorld;

namespace dravik {

// On the active model; nothing without one or without an object.
void ReparentKeepingWorldPosition(C3dObject* object, C3dObject* newParent);
// The same; the pane is not needed, tools may pass null.
void ReparentObject(void* treePane, C3dObject* object, C3dObject* newParent);
// On a given world (no document is marked).
void ReparentKeepingWorldPosition(C3dWorld* world, C3dObject* object, C3dObject* newParent);

} // namespace dravik
