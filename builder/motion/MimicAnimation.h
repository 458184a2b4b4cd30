#pragma once
// The model moving while the post engine runs a macro for the builder: every motion record the engine
// hands over is applied to the active model and redrawn, and an inverted copy of it goes into the undo
// list of that model's world; "Reset" plays the copies back, newest first, and frees them.

#include "zelapi.h"

class C3dObjectChain;
class C3dObjectEngin;
class C3dWorld;

namespace dravik {

// The engine's mimic callback.
void ApplyMimicRecord(MimicRecord* record);
// Plays back and frees the active world's undo list. False when refused (another run or replay is
// under way) or when there is no active model.
bool ReplayMimicUndo();

// The first axis of the active world's list with that Index; null when none or no active model.
C3dObjectEngin* FindEngineByIndex(int index);
void PrepareChainForMimic(C3dObjectChain* chain);
void DetachChainMembers(C3dObjectChain* chain);
void ReattachChainMembers(C3dObjectChain* chain);

// The undo list of a world: its newest copy (older ones through the copies' next links) and its length.
MimicRecord* NewestMimicUndo(C3dWorld* world);
int MimicUndoCount(C3dWorld* world);
// Frees the world's copies; the document calls it before the world goes.
void ForgetMimicUndo(C3dWorld* world);

// Registers the callback with the engine and ties the undo lists to the documents' worlds.
void RegisterMimicAnimation();

// What a redraw does after the views are repainted: the program dispatches pending messages; tests
// count. Null: nothing.
using MimicPumpFunction = int (*)();
MimicPumpFunction& MimicMessagePump();
// Redraws of records so far (the program does not need it; tests read it).
int& MimicRedrawCount();

} // namespace dravik
