// The machine moving while the engine runs a post: the engine's axis, move-all and motion-record
// callbacks applied to the active project's scene, the save and restore of the scene around a run,
// and the tool chains put back afterwards. Nothing here needs a window: the world, the context, the
// redraw and the message pump come from the host.
#pragma once

#include "zelapi.h"
#include "zelrec.h"

#include "fw/String.h"

#include <functional>
#include <memory>

class C3dObject;
class C3dObjectArray;
class C3dObjectChain;
class C3dObjectEngin;
class C3dWorld;

namespace quintar {

struct MachineRunHost {
    // The active project's scene and context; null when there is none.
    std::function<C3dWorld*()> world;
    std::function<GlVar()> context;
    // False while the program has no main window (the callbacks then do nothing).
    std::function<bool()> mainWindow;
    // Invalidates the machine view; dispatches pending messages.
    std::function<void()> redraw;
    std::function<void()> pump;
};
// The host every callback uses; the main frame sets it, tests set their own.
MachineRunHost& MachineRun();

// The engine's callbacks.
void OnMoveMachineAll();
void OnMoveMachineAxis(ZelAxis* axis, const char* text, double* value);
void OnMimicEvent(MimicRecord* record);
// The machine's show callback: the studio shows nothing of its own.
void OnMoveMachineShow(const char* object, int show);
// Registers the axis and show callbacks, and the move-all and motion-record ones when animation is on.
void RegisterMachineCallbacks(bool animation);

// The scene axis of the active world with that Index, or null.
C3dObjectEngin* FindSceneEngineByIndex(int index);

// The key of an engine axis: its register name when it has one, else its name; null for neither.
const char* AxisKey(const ZelAxis& axis);
// The channel and name rules between an engine axis and a scene axis; withRegName also accepts the
// scene axis's register name.
bool AxisMatches(const ZelAxis& axis, const C3dObjectEngin& scene, bool withRegName);
// The value is taken only when it differs from the axis's by more than 0.001; true when taken.
bool SetSceneAxisValue(C3dObjectEngin& scene, double value);

// Every engine axis from first on that moves a component and is not skipped (flag 4) sets the scene
// axes of its key; answers how many scene axes took a new value.
int MoveAllSceneAxes(C3dWorld& world, const ZelAxis* first);
// Every scene axis matching the record takes the value. Without a record, "COMPONENT.AXIS" names a
// machine component of the context and the scene axes named AXIS. Answers how many changed.
int MoveSceneAxis(const ZelAxis* axis, const char* text, double value);
int MoveSceneAxis(C3dWorld& world, GlVar ctx, const ZelAxis* axis, const char* text, double value);

// One motion record on the world (the host redraws and pumps for refresh and chain records).
void ApplyMimicEvent(C3dWorld& world, GlVar ctx, const MimicRecord& record);

// The chain's link object and its copies out of their parent to the top level, and back under the
// chain's parent, keeping their place in the world.
void DetachChainObjects(C3dWorld& world, C3dObjectChain& chain);
void ReattachChainObjects(C3dWorld& world, C3dObjectChain& chain);
// Turns the scene chain of the engine chain to the target pocket.
void TurnChain(C3dWorld& world, GlVar ctx, const MimicChainData& data);

// Around a run: what the objects of the world's tree and its axes were, kept apart from the objects'
// own texts. Parts, tools and fixtures are hidden for the run and attachment solvers are suspended;
// the restore puts back placements, texts, colours, shown flags, parents, solvers and axis values.
void SaveSceneObjectStates(C3dWorld& world);
void RestoreSceneObjectStates(C3dWorld& world);
// True between a save and its restore.
bool HasSavedSceneStates(const C3dWorld& world);
// Every chain the run turned goes back to its model angle; the engine chain to pocket 1, travel 0.
void RebuildSceneChains(C3dWorld& world, GlVar ctx);

} // namespace quintar
