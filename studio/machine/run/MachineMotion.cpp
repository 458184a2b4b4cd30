/*
 * Carries engine motion into the scene and puts the scene back after a run. The callbacks fetch
 * world and context from the shared host through Ready, change scene axes or objects, and then let
 * the host redraw and pump messages where a frame is due. Chain turns detach the links to the top
 * level, place them step by step and attach them again. Around a run, SaveSceneObjectStates fills
 * a snapshot kept per world and RestoreSceneObjectStates consumes it, so the two have to be
 * paired; RebuildSceneChains separately resets the chains that were turned.
 */
#include "machine/run/MachineMotion.h"

#include "vexel/3dObject.h"
#include "vexel/3dObjectArray.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dToolChain.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/Math3d.h"

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace quintar {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kAxisTolerance = 0.001;

// Answers whether a callback may act. A host without a mainWindow function counts as having a
// window, and ctx may still be null on true, so callers that need the context check it themselves.
bool Ready(C3dWorld*& world, GlVar& ctx) {
    MachineRunHost& host = MachineRun();
    world = host.world ? host.world() : nullptr;
    ctx = host.context ? host.context() : nullptr;
    return world && (!host.mainWindow || host.mainWindow());
}

void RedrawAndPump() {
    MachineRunHost& host = MachineRun();
    if (host.redraw) host.redraw();
    if (host.pump) host.pump();
}

template <class Visit> void ForEachSceneAxis(C3dWorld& world, Visit visit) {
    for (POSITION pos = world.m_EngineList.GetHeadPosition(); pos;)
        if (auto* engine = static_cast<C3dObjectEngin*>(world.m_EngineList.GetNext(pos))) visit(*engine);
}

bool Empty(const char* text) {
    return !text || !*text;
}

// Origin and pure rotation of a placement (row-major, translation in the fourth column).
void SetPlacement(C3dObject& o, const double m[16]) {
    o.Origin[0] = m[3], o.Origin[1] = m[7], o.Origin[2] = m[11];
    double r[16];
    IdentityMatrix4d(r);
    for (int c = 0; c < 3; ++c) {
        // Each column is divided by its length, which drops any scale: (0, 2, 0) becomes (0, 1,
        // 0). A column of length zero is replaced by the identity's, which avoids a division by
        // zero.
        const double len = std::sqrt(m[c] * m[c] + m[4 + c] * m[4 + c] + m[8 + c] * m[8 + c]);
        for (int row = 0; row < 3; ++row)
            r[row * 4 + c] = len > 0 ? m[row * 4 + c] / len : (row == c ? 1 : 0);
    }
    std::memcpy(o.RotationMatrix, r, sizeof r);
    MatrixToAnglesXYZ(o.RotationMatrix, o.Rotation[0], o.Rotation[1], o.Rotation[2], 0);
}

void WorldPlacement(C3dObject& o, double out[16]) {
    double m[4][4];
    o.GetTransformMatrix(m, 1);
    for (int i = 0; i < 16; ++i)
        out[i] = m[i / 4][i % 4];
}

// Visits the first child and then its copies, which are found by name: with "Link" and a
// CopiedAmount of 4 these are Link, Link_1, Link_2 and Link_3. A copy the world does not have is
// skipped, and an empty chain visits nothing.
template <class Move> void ForEachChainMember(C3dWorld& world, C3dObjectChain& chain, Move move) {
    if (chain.m_Children.GetSize() == 0 || !chain.m_Children[0]) return;
    C3dObject* first = chain.m_Children[0];
    const CString name = first->Name;
    move(*first);
    for (int i = 1; i < chain.m_CopiedAmount; ++i) {
        CString copy;
        copy.Format("%s_%d", name.GetString(), i);
        if (C3dObject* member = world.FindObject(copy)) move(*member);
    }
}

// ---- saved scene states ---------------------------------------------------------------------------

struct ObjectState {
    // Compared again at restore, since the snapshot is keyed by address and a new object could
    // occupy the address of a deleted one.
    CString name;
    C3dObject* parent = nullptr;
    double origin[4] = {};
    double rotation[3] = {};
    CString originExpr[4];
    CString rotationExpr[3];
    CString colorExpr;
    CString parentExpr;
    float rgba[4] = {1, 1, 1, 1};
    int shown = 1;
    int attachmentPoint = 0;
    CAttachBase* solver = nullptr; // suspended for the run, owned by the object again after it
};

// The keys are addresses used for lookup only; the restore walks the live scene and never follows
// a key.
struct SceneSnapshot {
    std::map<const C3dObject*, ObjectState> objects;
    std::map<const C3dObjectEngin*, double> axes;
};

std::map<const C3dWorld*, SceneSnapshot>& Snapshots() {
    static std::map<const C3dWorld*, SceneSnapshot> snapshots;
    return snapshots;
}

// Records one object and then its children, depth first. The state has to be read before the
// changes further down, or the restore would bring back a hidden object without its attachment.
void SaveObject(C3dWorld& world, C3dObject& o, SceneSnapshot& snap) {
    if (o.IsLight()) return; // with its children
    ObjectState& s = snap.objects[&o];
    s.name = o.Name;
    s.parent = o.Parent;
    std::memcpy(s.origin, o.Origin, sizeof s.origin);
    std::memcpy(s.rotation, o.Rotation, sizeof s.rotation);
    for (int i = 0; i < 4; ++i)
        s.originExpr[i] = o.OriginExpr[i];
    for (int i = 0; i < 3; ++i)
        s.rotationExpr[i] = o.RotationExpr[i];
    s.colorExpr = o.ColorExpr;
    s.parentExpr = o.ParentExpr;
    o.Color.GetColor4f(&s.rgba[0], &s.rgba[1], &s.rgba[2], &s.rgba[3]);
    s.shown = o.ShowObjectFlag;
    s.attachmentPoint = o.AttachmentPoint;
    s.solver = o.AttachSolver;
    // What the run moves must not be pulled back by the attachment while it runs.
    o.AttachmentPoint = 0;
    // From here the snapshot holds the only pointer to the solver kept for this object, until the
    // restore hands it back.
    o.AttachSolver = nullptr;
    if (o.IsKindOfName("C3dObjectPart") || o.IsKindOfName("C3dObjectTool") || o.IsKindOfName("C3dObjectFixture"))
        o.ShowObject(&world, 0);
    if (o.Engine) o.Engine->m_SavedHome = o.Engine->m_Home;
    for (int i = 0; i < o.Children.GetCount(); ++i)
        if (C3dObject* child = o.Children.GetAt(i)) SaveObject(world, *child, snap);
}

// Flattens the tree, parents before children, so that the restore can move objects between parents
// without disturbing the arrays it is walking.
void CollectTree(const C3dObjectArray& list, std::vector<C3dObject*>& out) {
    for (int i = 0; i < list.GetCount(); ++i)
        if (C3dObject* o = list.GetAt(i)) {
            out.push_back(o);
            CollectTree(o->Children, out);
        }
}

} // namespace

MachineRunHost& MachineRun() {
    static MachineRunHost host;
    return host;
}

void OnMoveMachineShow(const char*, int) {}

// Without animation, null is registered for the move-all and motion-record callbacks, while single
// axis moves are still followed.
void RegisterMachineCallbacks(bool animation) {
    ZelAPI_LoadPostMoveMachineAxisCallBack(OnMoveMachineAxis);
    ZelAPI_LoadPostMoveMachineShowCallBack(OnMoveMachineShow);
    ZelAPI_LoadPostMoveMachineAllCallBack(animation ? OnMoveMachineAll : nullptr);
    ZelAPI_LoadPostMimicCallBack(animation ? OnMimicEvent : nullptr);
}

const char* AxisKey(const ZelAxis& axis) {
    if (!Empty(axis.regName)) return axis.regName;
    if (!Empty(axis.name)) return axis.name;
    return nullptr;
}

bool AxisMatches(const ZelAxis& axis, const C3dObjectEngin& scene, bool withRegName) {
    const char* key = AxisKey(axis);
    if (!key) return false;
    const bool named = scene.m_Name == key || (withRegName && scene.m_RegName == key);
    if (!named) return false;
    // A null channel matches only scene axes without one. A channel that is set must equal a scene
    // channel that is not empty.
    if (!axis.channel) return scene.m_Channel.IsEmpty();
    return !scene.m_Channel.IsEmpty() && scene.m_Channel == axis.channel;
}

bool SetSceneAxisValue(C3dObjectEngin& scene, double value) {
    // The comparison is against the value last taken, so small moves add up: from 0, a move to
    // 0.0006 is ignored and the next to 0.0012 is taken. Written with a negation so that a NaN is
    // refused too.
    if (!(std::fabs(scene.m_Home - value) > kAxisTolerance)) return false;
    scene.m_Home = value;
    return true;
}

int MoveAllSceneAxes(C3dWorld& world, const ZelAxis* first) {
    int changed = 0;
    for (const ZelAxis* a = first; a; a = a->next) {
        if (!a->component || (a->flagsA & 4u)) continue;
        // Type 1 axes use the raw value and the others the display value, as the jog does when it
        // keeps radians in value and degrees in displayValue for a rotary axis.
        const double value = a->type == 1 ? a->value : a->displayValue;
        ForEachSceneAxis(world, [&](C3dObjectEngin& scene) {
            if (AxisMatches(*a, scene, false) && SetSceneAxisValue(scene, value)) ++changed;
        });
    }
    return changed;
}

void OnMoveMachineAll() {
    C3dWorld* world = nullptr;
    GlVar ctx = nullptr;
    if (!Ready(world, ctx) || !ctx || !ctx->mach) return;
    MoveAllSceneAxes(*world, ctx->mach->axes);
    // Draws a frame even when no axis changed, unlike the single axis callback.
    RedrawAndPump();
}

int MoveSceneAxis(C3dWorld& world, GlVar ctx, const ZelAxis* axis, const char* text, double value) {
    int changed = 0;
    if (axis) {
        // A record decides alone: when it moves no component or has no name, the text is not tried
        // instead. The name is required even if a register name would serve as the key.
        if (!axis->component || Empty(axis->name)) return 0;
        ForEachSceneAxis(world, [&](C3dObjectEngin& scene) {
            if (AxisMatches(*axis, scene, true) && SetSceneAxisValue(scene, value)) ++changed;
        });
        return changed;
    }
    // "COMPONENT.AXIS": the component must be the machine's, the axis is named after the dot.
    if (Empty(text) || !ctx) return 0;
    // At most 255 characters are read, and the first dot splits them: "HEAD.B.C" gives the
    // component HEAD and the axis B.C.
    const std::string whole(text, strnlen(text, 255));
    const size_t dot = whole.find('.');
    if (dot == std::string::npos || dot + 1 >= whole.size()) return 0;
    const std::string component = whole.substr(0, dot), rest = whole.substr(dot + 1);
    if (!ZelAPI_POST_gPpicec(ctx, component.c_str())) return 0;
    ForEachSceneAxis(world, [&](C3dObjectEngin& scene) {
        // Text carries no channel, so only scene axes without a channel can match.
        if (scene.m_Name == rest.c_str() && scene.m_Channel.IsEmpty() && SetSceneAxisValue(scene, value)) ++changed;
    });
    return changed;
}

int MoveSceneAxis(const ZelAxis* axis, const char* text, double value) {
    C3dWorld* world = nullptr;
    GlVar ctx = nullptr;
    if (!Ready(world, ctx)) return 0;
    return MoveSceneAxis(*world, ctx, axis, text, value);
}

void OnMoveMachineAxis(ZelAxis* axis, const char* text, double* value) {
    C3dWorld* world = nullptr;
    GlVar ctx = nullptr;
    if (!Ready(world, ctx) || !value) return;
    if (!axis && Empty(text)) return;
    // An axis that stayed where it was needs no frame.
    if (MoveSceneAxis(*world, ctx, axis, text, *value) > 0) RedrawAndPump();
}

C3dObjectEngin* FindSceneEngineByIndex(int index) {
    C3dWorld* world = nullptr;
    GlVar ctx = nullptr;
    if (!Ready(world, ctx)) return nullptr;
    C3dObjectEngin* found = nullptr;
    ForEachSceneAxis(*world, [&](C3dObjectEngin& scene) {
        // When several scene axes share an index, the first in list order wins.
        if (!found && static_cast<int>(scene.m_Index) == index) found = &scene;
    });
    return found;
}

void DetachChainObjects(C3dWorld& world, C3dObjectChain& chain) {
    ForEachChainMember(world, chain, [&](C3dObject& o) {
        world.m_PairCompArray.ReArrangePairs(nullptr, &o);
        double w[16];
        // The world placement is measured while the object still hangs under its parent. Written
        // back as its own placement, it keeps the link in place once it is at the top level.
        WorldPlacement(o, w);
        SetPlacement(o, w);
        world.RemoveObject(&o);
        world.AddObject(&o, nullptr);
        o.UpdateOriginExpr();
        o.UpdateRotationExpr();
        o.UpDateRotMatWorld();
    });
}

void ReattachChainObjects(C3dWorld& world, C3dObjectChain& chain) {
    // The stored parent is used only if the world still has it; otherwise the links stay at the
    // top level.
    C3dObject* parent = chain.m_Parent && world.FindObject(chain.m_Parent) ? chain.m_Parent : nullptr;
    ForEachChainMember(world, chain, [&](C3dObject& o) {
        double w[16];
        WorldPlacement(o, w);
        world.RemoveObject(&o);
        world.AddObject(&o, parent);
        if (parent) {
            double pw[16], inv[16], local[16];
            WorldPlacement(*parent, pw);
            InvertRigidMatrix4d(pw, inv);
            // The local placement is the parent's inverse times the world placement: under an
            // unrotated parent at X 100, a link at world X 130 gets a local X of 30.
            MultiplyMatrix4d(inv, w, local);
            SetPlacement(o, local);
        } else {
            SetPlacement(o, w);
        }
        o.UpdateOriginExpr();
        o.UpdateRotationExpr();
        o.UpDateRotMatWorld();
    });
}

void TurnChain(C3dWorld& world, GlVar ctx, const MimicChainData& data) {
    if (!data.chain || !ctx) return;
    ZelChain* engine = ZelAPI_GetChain(data.chain, ctx);
    C3dObjectChain* scene = world.GetChainByName(data.chain);
    if (!engine || !scene) return;
    // Leaves before anything is detached when the chain already stands at the pocket.
    if (data.pocket == engine->position) return;
    // Signed, and not shortened to the nearer way round: from pocket 1 to 4 with a stepAngle of
    // 0.5 the travel is 1.5 radians, and back again it is -1.5.
    const double travel = (data.pocket - engine->position) * engine->stepAngle;
    double increment = std::fabs(data.stepDeg) / kDegreesPerRadian;
    if (travel < 0) increment = -increment;
    // An increment of 0 turns the chain in one placement.
    const int n = increment != 0 ? static_cast<int>(std::fabs(travel / increment)) : 0;
    // Earlier turns are included through the accumulated travel, so this turn begins where the
    // last one ended.
    const double start = data.start + engine->travel;
    DetachChainObjects(world, *scene);
    double p = start;
    for (int i = 1; i <= n; ++i) {
        p += increment;
        world.CreateChain(scene, -p, false, i);
        // Messages dispatched here run while the links are still detached and the engine chain
        // still has its old position.
        RedrawAndPump();
    }
    // The rest of the way, in either direction, ends on the target.
    if (std::fabs(travel) > n * std::fabs(increment) + 1e-12) {
        // Uses the exact target instead of adding to p, so rounding from the steps does not build
        // up.
        world.CreateChain(scene, -(start + travel), false, 0);
        RedrawAndPump();
    }
    ReattachChainObjects(world, *scene);
    // Updated after the last frame; the next turn takes both its start and its direction from
    // these two.
    engine->travel += travel;
    engine->position = data.pocket;
}

// The record type decides which struct the payload is read as, so the two have to agree. Records
// without a payload are ignored, except refresh, which needs none. Axis, colour and visibility
// records do not ask the host for a frame themselves; a refresh record does.
void ApplyMimicEvent(C3dWorld& world, GlVar ctx, const MimicRecord& record) {
    const void* payload = record.payload;
    auto object = [&](const char* name) -> C3dObject* { return name ? world.FindObject(CString(name)) : nullptr; };
    switch (record.type) {
    case ZMIM_AXIS_INCREMENT:
    case ZMIM_AXIS_POSITION:
    case ZMIM_AXIS_TO_MINIMUM:
    case ZMIM_AXIS_TO_MAXIMUM: {
        if (!payload) return;
        const auto& data = *static_cast<const MimicAxisData*>(payload);
        C3dObjectEngin* axis = nullptr;
        ForEachSceneAxis(world, [&](C3dObjectEngin& scene) {
            if (!axis && static_cast<int>(scene.m_Index) == data.index) axis = &scene;
        });
        if (!axis) return;
        // Written straight to the axis, without the 0.001 tolerance or a limit check, so even tiny
        // increments count.
        if (record.type == ZMIM_AXIS_INCREMENT)
            axis->m_Home += data.value;
        else if (record.type == ZMIM_AXIS_POSITION)
            axis->m_Home = data.value;
        else if (record.type == ZMIM_AXIS_TO_MINIMUM)
            axis->m_Home = axis->m_Minimum;
        else
            axis->m_Home = axis->m_Maximum;
        return;
    }
    case ZMIM_REFRESH:
        RedrawAndPump();
        return;
    case ZMIM_ATTACH: {
        if (!payload) return;
        const auto& data = *static_cast<const MimicAttachData*>(payload);
        if (Empty(data.object) || Empty(data.parent)) return;
        C3dObject* o = object(data.object);
        if (!o) return;
        world.DragAndDrop(o, object(data.parent)); // a missing parent: the top level
        return;
    }
    case ZMIM_TRANSLATE: {
        if (!payload) return;
        const auto& data = *static_cast<const MimicVectorData*>(payload);
        if (C3dObject* o = object(data.object)) {
            o->Origin[0] += data.x, o->Origin[1] += data.y, o->Origin[2] += data.z;
            o->UpDateRotMatWorld();
        }
        return;
    }
    case ZMIM_COLOUR: {
        if (!payload) return;
        const auto& data = *static_cast<const MimicVectorData*>(payload);
        if (C3dObject* o = object(data.object)) {
            float r, g, b, a;
            // Read first because the record has no alpha: the object's present transparency is
            // kept.
            o->Color.GetColor4f(&r, &g, &b, &a);
            o->Color.SetColor4f(static_cast<float>(data.x), static_cast<float>(data.y), static_cast<float>(data.z), a);
        }
        return;
    }
    case ZMIM_VISIBILITY: {
        if (!payload) return;
        const auto& data = *static_cast<const MimicShowData*>(payload);
        if (C3dObject* o = object(data.object)) o->ShowObject(&world, data.show);
        return;
    }
    case ZMIM_TRANSPARENCY: {
        if (!payload) return;
        const auto& data = *static_cast<const MimicAlphaData*>(payload);
        if (C3dObject* o = object(data.object)) {
            float r, g, b, a;
            // The reverse of the colour case: red, green and blue are kept and only alpha is
            // replaced.
            o->Color.GetColor4f(&r, &g, &b, &a);
            o->Color.SetColor4f(r, g, b, static_cast<float>(data.alpha));
        }
        return;
    }
    case ZMIM_CHAIN:
        if (payload) TurnChain(world, ctx, *static_cast<const MimicChainData*>(payload));
        return;
    default:
        return;
    }
}

void OnMimicEvent(MimicRecord* record) {
    C3dWorld* world = nullptr;
    GlVar ctx = nullptr;
    if (!record || !Ready(world, ctx)) return;
    ApplyMimicEvent(*world, ctx, *record);
}

void SaveSceneObjectStates(C3dWorld& world) {
    // Saving over an existing snapshot would record the hidden objects as the original state and
    // overwrite the suspended solver pointers with null.
    if (HasSavedSceneStates(world)) RestoreSceneObjectStates(world); // a save without its restore
    SceneSnapshot& snap = Snapshots()[&world];
    ForEachSceneAxis(world, [&](C3dObjectEngin& scene) {
        snap.axes[&scene] = scene.m_Home;
        scene.m_SavedHome = scene.m_Home;
    });
    for (int i = 0; i < world.m_ObjectArray.GetCount(); ++i)
        if (C3dObject* o = world.m_ObjectArray.GetAt(i)) SaveObject(world, *o, snap);
}

bool HasSavedSceneStates(const C3dWorld& world) {
    return Snapshots().count(&world) != 0;
}

void RestoreSceneObjectStates(C3dWorld& world) {
    auto found = Snapshots().find(&world);
    if (found == Snapshots().end()) return;
    SceneSnapshot snap = std::move(found->second);
    // The entry is taken out before the scene is touched, so HasSavedSceneStates already answers
    // false during the restore.
    Snapshots().erase(found);

    std::vector<C3dObject*> tree;
    CollectTree(world.m_ObjectArray, tree);
    for (C3dObject* o : tree) {
        auto it = snap.objects.find(o);
        // Objects that joined the scene during the run have no entry and stay as they are, as does
        // one whose name has changed.
        if (it == snap.objects.end() || it->second.name != o->Name) continue;
        ObjectState& s = it->second;
        // A saved parent that has left the world is not followed; its child goes to the top level.
        C3dObject* parent = s.parent && world.FindObject(s.parent) ? s.parent : nullptr;
        if (o->Parent != parent) {
            world.RemoveObject(o);
            world.AddObject(o, parent);
        }
        // Written after the change of parent, because the saved origin and rotation are relative
        // to the saved parent.
        std::memcpy(o->Origin, s.origin, sizeof s.origin);
        std::memcpy(o->Rotation, s.rotation, sizeof s.rotation);
        for (int i = 0; i < 4; ++i)
            o->OriginExpr[i] = s.originExpr[i];
        for (int i = 0; i < 3; ++i)
            o->RotationExpr[i] = s.rotationExpr[i];
        o->ColorExpr = s.colorExpr;
        o->ParentExpr = s.parentExpr;
        o->Color.SetColor4f(s.rgba[0], s.rgba[1], s.rgba[2], s.rgba[3]);
        o->ShowObjectFlag = s.shown;
        // A solver the object gained during the run is deleted before the saved one takes its
        // place; the comparison keeps the saved one from being deleted.
        if (o->AttachSolver != s.solver) delete o->AttachSolver;
        o->AttachSolver = s.solver;
        o->AttachmentPoint = s.attachmentPoint;
        s.solver = nullptr;
    }
    // Waits until the whole tree has its placements back, since a world matrix depends on the
    // parents too.
    for (int i = 0; i < world.m_ObjectArray.GetCount(); ++i)
        if (C3dObject* o = world.m_ObjectArray.GetAt(i)) o->UpDateRotMatWorld();
    ForEachSceneAxis(world, [&](C3dObjectEngin& scene) {
        auto it = snap.axes.find(&scene);
        if (it != snap.axes.end()) scene.m_Home = it->second;
    });
}

void RebuildSceneChains(C3dWorld& world, GlVar ctx) {
    if (!ctx) return;
    for (ZelChain* engine = ZelAPI_GetChainStart(ctx); engine; engine = engine->next) {
        // A chain at pocket 1 counts as not turned and is left alone, travel included.
        if (engine->position == 1 || !engine->name) continue;
        C3dObjectChain* scene = world.GetChainByName(engine->name);
        if (!scene) continue;
        // The same order as in TurnChain: the links are placed at the top level and only then
        // return to their parent.
        DetachChainObjects(world, *scene);
        world.CreateChain(scene, engine->currentAngle, false, 0);
        ReattachChainObjects(world, *scene);
        engine->position = 1;
        engine->travel = 0;
    }
}

} // namespace quintar
