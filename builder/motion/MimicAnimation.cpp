/*
 * Applies motion records to the active model and remembers, for each world, how to take them back.
 * ApplyMimicRecord copies a record into the world's undo list, overwrites the copy's payload with
 * what reverses the change, and then makes the change. ReplayMimicUndo sends those copies through
 * the same function, newest first, with g_replaying set so that they leave no copies of their own.
 * Lists are chained newest to oldest through next, and previous points back to the newer copy. The
 * copies belong to the engine's allocator and are released with ZelAPI_DeleteMim.
 */
#include "MimicAnimation.h"

#include "core/ActiveModel.h"
#include "core/ModelDocument.h"
#include "core/Reparent.h"

#include "ui/MessagePump.h"
#include "vexel/3dObject.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dToolChain.h"
#include "vexel/3dWorld.h"

#include <cmath>
#include <cstring>
#include <map>

namespace dravik {

namespace {

// Newest copy of each world's undo list.
std::map<C3dWorld*, MimicRecord*>& UndoLists() {
    static std::map<C3dWorld*, MimicRecord*> lists;
    return lists;
}

// True only while ReplayMimicUndo walks a list. ApplyMimicRecord then makes no copies, so the list
// can only shrink, and ApplyChain goes to its target in one step.
bool g_replaying = false;

constexpr double kDegreesPerRadian = 57.29577951308232;

void Redraw(CModelDocument* doc) {
    doc->RedrawViews();
    ++MimicRedrawCount();
    if (MimicPumpFunction pump = MimicMessagePump()) pump();
}

// Places a copy in the world's list: a redraw copy goes behind the run of position copies in front
// of it, so that on replay the positions are restored before it redraws.
void PlaceCopy(C3dWorld* world, MimicRecord* copy) {
    MimicRecord*& newest = UndoLists()[world];
    copy->previous = copy->next = nullptr;
    if (!newest) {
        newest = copy;
        return;
    }
    // Only ZMIM_REFRESH is sorted in further back; the other types, ZMIM_REFRESH2 and
    // ZMIM_REFRESH3 included, become the newest copy.
    if (copy->type != ZMIM_REFRESH) {
        copy->next = newest;
        newest->previous = copy;
        newest = copy;
        return;
    }
    for (MimicRecord* at = newest;; at = at->next) {
        if (!at->next) {
            // The oldest copy, whatever its type: the redraw goes after it.
            at->next = copy;
            copy->previous = at;
            return;
        }
        // Minimum and maximum moves count as positions here too, because ApplyMimicRecord has
        // turned their copies into ZMIM_AXIS_POSITION by the time a later redraw is placed.
        if (at->type == ZMIM_AXIS_POSITION) continue;
        // In front of it: replayed just before it.
        copy->next = at;
        copy->previous = at->previous;
        if (at->previous)
            at->previous->next = copy;
        else
            newest = copy;
        at->previous = copy;
        return;
    }
}

// Duplicates a text, terminator included, in memory from the engine's allocator, because the
// result is stored in an undo record that the engine releases. Null when the allocation fails.
char* EngineText(const char* text) {
    const size_t length = std::strlen(text);
    char* copy = ZelAPI_POST_GetCharMalloc(static_cast<int>(length + 1));
    if (copy) std::memcpy(copy, text, length + 1);
    return copy;
}

// Turns a chain to a pocket. The travel a is counted from pocket 1 and, like b, is in radians; b
// takes the sign of a so that the steps run towards the target. Example: pocket 4 with a step
// angle of 0.1 gives a = 0.3; 5 degrees give b = 0.0873, so three full steps reach 0.262 and a
// last one covers the rest.
void ApplyChain(C3dWorld* world, CModelDocument* doc, MimicChainData* data, MimicChainData* undo) {
    C3dObjectChain* chain = data && data->chain ? world->GetChainByName(data->chain) : nullptr;
    if (!chain) return;
    PrepareChainForMimic(chain);
    const double a = (data->pocket - 1) * chain->m_StepAngle;
    double b = data->stepDeg / kDegreesPerRadian;
    if (a < 0) b = -b;
    // A step of zero degrees gives no full steps, and the whole travel is then made by the last
    // partial step. Pocket 1 gives no travel and no redraw at all.
    const int count = b != 0 ? static_cast<int>(std::fabs(a / b)) : 0;
    // The copy remembers where the chain stood, so that the replay puts it back there.
    if (undo) undo->start = chain->m_CurrentAngle;
    // The members hang on no parent while the chain is rebuilt; this must be paired with the
    // reattachment at the end, so no return may be added in between.
    DetachChainMembers(chain);
    if (!g_replaying) {
        // The chain runs from the start travel: each step and the last partial one alike.
        for (int i = 1; i <= count; ++i) {
            world->CreateChain(chain, data->start - i * b, false, i);
            Redraw(doc);
        }
        // The small tolerance keeps rounding from adding a needless last step when the travel is a
        // whole number of steps.
        if (std::fabs(a) > count * std::fabs(b) + 1e-12) {
            world->CreateChain(chain, data->start - a, false, 0);
            Redraw(doc);
        }
    } else {
        // Here start is the angle saved in the undo copy, so pocket and step size play no part.
        world->CreateChain(chain, data->start, false, 0);
        Redraw(doc);
    }
    ReattachChainMembers(chain);
}

} // namespace

MimicPumpFunction& MimicMessagePump() {
    static MimicPumpFunction pump = nullptr;
    return pump;
}

int& MimicRedrawCount() {
    static int count = 0;
    return count;
}

C3dObjectEngin* FindEngineByIndex(int index) {
    C3dWorld* world = nullptr;
    GetActiveDocWorld(nullptr, &world);
    if (!world) return nullptr;
    for (POSITION pos = world->m_EngineList.GetHeadPosition(); pos;) {
        auto* engine = static_cast<C3dObjectEngin*>(world->m_EngineList.GetNext(pos));
        if (engine && static_cast<int>(engine->m_Index) == index) return engine;
    }
    return nullptr;
}

// Builds the engine's chain anew from the wheel radii, directions and first centre point, null if
// there is none. The returned handle has to replace the stored one, since AddWheel may hand back a
// different one from that passed in.
void PrepareChainForMimic(C3dObjectChain* chain) {
    if (!chain) return;
    double normal[3];
    chain->EngineNormal(normal);
    CAttachPoint* connection = chain->m_CenterPoints.GetSize() > 0 ? chain->m_CenterPoints[0] : nullptr;
    void* handle = chain->AddWheel(chain->m_EngineChain, chain->m_NumWheels, chain->m_Radius.data(),
                                   connection, normal, chain->m_WheelDirection.get());
    chain->m_EngineChain = handle;
    chain->NewNormal(handle);
}

namespace {

// Visits the first child and then its copies, which are found by name in the active world. With a
// first child named Link and m_CopiedAmount 3 these are Link, Link_1 and Link_2; a name that is
// not found is skipped. The name is taken before the first move, as the move changes the object's
// place in the tree.
template <class Move> void ForEachChainMember(C3dObjectChain* chain, Move move) {
    C3dWorld* world = nullptr;
    GetActiveDocWorld(nullptr, &world);
    if (!world || !chain || chain->m_Children.GetSize() == 0 || !chain->m_Children[0]) return;
    C3dObject* first = chain->m_Children[0];
    const CString name = first->Name;
    move(first);
    for (int i = 1; i < chain->m_CopiedAmount; ++i) {
        CString copyName;
        copyName.Format("%s_%d", name.GetString(), i);
        if (C3dObject* member = world->FindObject(copyName)) move(member);
    }
}

} // namespace

void DetachChainMembers(C3dObjectChain* chain) {
    ForEachChainMember(chain, [](C3dObject* member) { ReparentObject(nullptr, member, nullptr); });
}

// The members go under the chain's m_Parent, not under the chain itself.
void ReattachChainMembers(C3dObjectChain* chain) {
    C3dObject* parent = chain ? chain->m_Parent : nullptr;
    ForEachChainMember(chain, [parent](C3dObject* member) { ReparentObject(nullptr, member, parent); });
}

void ApplyMimicRecord(MimicRecord* record) {
    if (!record) return;
    CModelDocument* doc = nullptr;
    C3dWorld* world = nullptr;
    GetActiveDocWorld(&doc, &world);
    if (!doc || !world || !ActiveModelRecord().frame) return;

    MimicRecord* copy = nullptr;
    // The copy is placed before the switch, but its payload still holds the forward values; each
    // case below must write the inverse before it changes the model, or the former state is lost.
    // If no copy can be made, the record is applied all the same, without undo.
    if (!g_replaying) {
        copy = ZelAPI_CopyMimic(record);
        if (copy) PlaceCopy(world, copy);
    }
    void* payload = record->payload;
    void* undo = copy ? copy->payload : nullptr;

    switch (record->type) {
    case ZMIM_AXIS_INCREMENT:
    case ZMIM_AXIS_POSITION:
    case ZMIM_AXIS_TO_MINIMUM:
    case ZMIM_AXIS_TO_MAXIMUM: {
        auto* data = static_cast<MimicAxisData*>(payload);
        C3dObjectEngin* engine = data ? FindEngineByIndex(data->index) : nullptr;
        if (!engine) break;
        if (auto* u = static_cast<MimicAxisData*>(undo)) {
            // An increment is undone by its negative. The three absolute moves are undone by a
            // position record holding the former m_Home: an axis at 10 sent to its maximum of 250
            // leaves a copy that says position 10.
            if (record->type == ZMIM_AXIS_INCREMENT) {
                u->value = -data->value;
            } else {
                u->value = engine->m_Home;
                copy->type = ZMIM_AXIS_POSITION;
            }
        }
        // Axis cases change m_Home without repainting, so several axes can be set before one
        // refresh record shows them together.
        if (record->type == ZMIM_AXIS_INCREMENT)
            engine->m_Home += data->value;
        else if (record->type == ZMIM_AXIS_POSITION)
            engine->m_Home = data->value;
        else if (record->type == ZMIM_AXIS_TO_MINIMUM)
            engine->m_Home = engine->m_Minimum;
        else
            engine->m_Home = engine->m_Maximum;
        break;
    }
    case ZMIM_REFRESH:
    case ZMIM_REFRESH2:
    case ZMIM_REFRESH3:
        Redraw(doc);
        break;
    case ZMIM_ATTACH: {
        auto* data = static_cast<MimicAttachData*>(payload);
        if (data && data->object && data->parent) {
            C3dObject* object = world->FindObject(data->object);
            if (auto* u = static_cast<MimicAttachData*>(undo)) {
                // The former parent must be read before DragAndDrop changes it.
                const char* former = object && object->Parent ? object->Parent->Name.GetString() : "";
                char* text = EngineText(former);
                // The old text is given up only once its replacement exists, so the copy's parent
                // field never points to freed memory.
                if (text) {
                    void* old = u->parent;
                    ZelAPI_POST_Free(&old);
                    u->parent = text;
                }
            }
            if (object) world->DragAndDrop(object, world->FindObject(data->parent));
        }
        Redraw(doc);
        break;
    }
    case ZMIM_TRANSLATE:
    case ZMIM_COLOUR: {
        auto* data = static_cast<MimicVectorData*>(payload);
        C3dObject* object = data && data->object ? world->FindObject(data->object) : nullptr;
        if (object) {
            auto* u = static_cast<MimicVectorData*>(undo);
            if (record->type == ZMIM_TRANSLATE) {
                if (u) u->x = -data->x, u->y = -data->y, u->z = -data->z;
                double origin[3] = {object->Origin[0] + data->x, object->Origin[1] + data->y,
                                    object->Origin[2] + data->z};
                object->SetOrigin(origin[0], origin[1], origin[2], 0, 1);
                // The origin's expressions are rewritten to match the numbers, for instance 12.5
                // as 12.500000.
                for (int i = 0; i < 3; ++i)
                    object->OriginExpr[i].Format("%f", origin[i]);
            } else {
                // For a colour record x, y and z carry red, green and blue. Reading the present
                // colour first keeps its alpha and supplies the undo values.
                C3dColor colour;
                object->Color.GetColor(&colour);
                if (u) u->x = colour.m_fRed, u->y = colour.m_fGreen, u->z = colour.m_fBlue;
                colour.m_fRed = static_cast<float>(data->x);
                colour.m_fGreen = static_cast<float>(data->y);
                colour.m_fBlue = static_cast<float>(data->z);
                object->Color.SetColor(&colour);
            }
        }
        Redraw(doc);
        break;
    }
    case ZMIM_VISIBILITY: {
        auto* data = static_cast<MimicShowData*>(payload);
        C3dObject* object = data && data->object ? world->FindObject(data->object) : nullptr;
        if (object) {
            if (auto* u = static_cast<MimicShowData*>(undo)) u->show = data->show == 0 ? 1 : 0;
            object->ShowObject(world, data->show);
        }
        Redraw(doc);
        break;
    }
    case ZMIM_TRANSPARENCY: {
        auto* data = static_cast<MimicAlphaData*>(payload);
        C3dObject* object = data && data->object ? world->FindObject(data->object) : nullptr;
        if (object) {
            C3dColor colour;
            // The whole colour is read so that red, green and blue survive when only alpha is
            // replaced.
            object->Color.GetColor(&colour);
            if (auto* u = static_cast<MimicAlphaData*>(undo)) u->alpha = colour.m_fAlpha;
            colour.m_fAlpha = static_cast<float>(data->alpha);
            object->Color.SetColor(&colour);
        }
        Redraw(doc);
        break;
    }
    case ZMIM_CHAIN:
        ApplyChain(world, doc, static_cast<MimicChainData*>(payload), static_cast<MimicChainData*>(undo));
        break;
    default:
        break;
    }
}

bool ReplayMimicUndo() {
    CModelDocument* doc = nullptr;
    C3dWorld* world = nullptr;
    GetActiveDocWorld(&doc, &world);
    if (!doc || !world || !ActiveModelRecord().frame) return false;
    // A replay inside a run or another replay would walk and free the list under it.
    if (g_replaying || CRunGuard::IsRunning()) return false;
    // Held for the whole replay, since each redraw can pump messages that ask for another run.
    CRunGuard run;
    g_replaying = true;
    auto it = UndoLists().find(world);
    while (it != UndoLists().end() && it->second) {
        // Newest first matters for absolute positions: an axis moved from 0 to 10 and then to 20
        // has copies 10 and 0, and ends at 0. The copy is applied while still linked, then
        // unlinked, and only then freed.
        MimicRecord* copy = it->second;
        ApplyMimicRecord(copy);
        it->second = copy->next;
        if (it->second) it->second->previous = nullptr;
        ZelAPI_DeleteMim(copy, world->m_GlVar);
    }
    if (it != UndoLists().end()) UndoLists().erase(it);
    g_replaying = false;
    return true;
}

MimicRecord* NewestMimicUndo(C3dWorld* world) {
    // A lookup with find, so that asking about a world adds no entry for it.
    auto it = UndoLists().find(world);
    return it == UndoLists().end() ? nullptr : it->second;
}

int MimicUndoCount(C3dWorld* world) {
    int n = 0;
    for (MimicRecord* r = NewestMimicUndo(world); r; r = r->next)
        ++n;
    return n;
}

void ForgetMimicUndo(C3dWorld* world) {
    auto it = UndoLists().find(world);
    if (it == UndoLists().end()) return;
    for (MimicRecord* r = it->second; r;) {
        // The link is read before the copy that holds it is freed.
        MimicRecord* next = r->next;
        ZelAPI_DeleteMim(r, world->m_GlVar);
        r = next;
    }
    UndoLists().erase(it);
}

void RegisterMimicAnimation() {
    ZelAPI_LoadPostMimicCallBack(&ApplyMimicRecord);
    // ForgetMimicUndo reads the world's m_GlVar, so it has to run while the world still exists.
    AddWorldReleaseObserver(&ForgetMimicUndo);
}

} // namespace dravik
