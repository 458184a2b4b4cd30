// extern "C" wrappers of the machine records: components, axes, homes, chain records, building,
// set-up and references, units, the machining zero and the working plane.
#include <string>

#include "api/guard.h"
#include "machine/engines.h"
#include "machine/machine.h"
#include "machine/slave.h"
#include "machine/wplane.h"
#include "zelapi.h"

using namespace zel;
using namespace zel::machine;

namespace {

// Runs body on a valid context made current; failure and message 1 otherwise.
template <class R, class F>
R OnContext(const char* fn, GlVar ctx, R failure, F&& body) {
    // Validity is tested before the context is made current. R is deduced from failure, which is
    // why callers cast nullptr to the pointer type they return: a bare nullptr would make R
    // std::nullptr_t.
    if (!IsContext(ctx)) return BadArgument(fn, failure);
    CurrentContextScope scope(ctx);
    return Guard(fn, failure, body);
}

// The variant for wrappers without a result. The body may leave early with a plain return, as
// several below do after reporting a bad argument.
template <class F>
void OnContextVoid(const char* fn, GlVar ctx, F&& body) {
    if (!IsContext(ctx)) return BadArgument(fn);
    CurrentContextScope scope(ctx);
    GuardVoid(fn, body);
}

} // namespace

extern "C" {

// ---- components

ZelComponent* ZelAPI_POST_AddComp(GlVar ctx, const char* name) {
    // An empty name is refused like a null one, and this is settled before the context is looked
    // at.
    if (!name || !*name) return BadArgument(__func__, static_cast<ZelComponent*>(nullptr));
    return OnContext(__func__, ctx, static_cast<ZelComponent*>(nullptr), [&] { return AddComponent(ctx, name); });
}

int ZelAPI_POST_DeltComp(GlVar ctx, const char* name) {
    if (!name) return BadArgument(__func__, 0);
    // The name is resolved to a record first, and whatever FindComponent gives goes straight to
    // DeleteComponent, whose answer decides between 1 and 0.
    return OnContext(__func__, ctx, 0, [&] { return DeleteComponent(ctx, FindComponent(ctx, name)) ? 1 : 0; });
}

// By record when one is given, else by name.
int ZelAPI_POST_DltPicec(GlVar ctx, const char* name, ZelComponent* comp) {
    return OnContext(__func__, ctx, 0, [&] {
        // A record counts only if it belongs to this machine; otherwise the name is used. With a
        // foreign record and the name "TABLE" the component called TABLE is deleted. With neither
        // usable, DeleteComponent receives null.
        ZelComponent* c = comp && IsComponent(ctx, comp) ? comp : name ? FindComponent(ctx, name) : nullptr;
        return DeleteComponent(ctx, c) ? 1 : 0;
    });
}

// Takes no context, so it neither goes through OnContext nor checks which machine the component
// belongs to.
void ZelAPI_POST_DltPicRef(ZelComponent* comp) {
    if (!comp) return BadArgument(__func__);
    DropReference(comp);
}

ZelComponent* ZelAPI_POST_gPpicec(GlVar ctx, const char* name) {
    if (!name) return BadArgument(__func__, static_cast<ZelComponent*>(nullptr));
    return OnContext(__func__, ctx, static_cast<ZelComponent*>(nullptr), [&] { return FindComponent(ctx, name); });
}

// old may already be gone: it is compared, never read.
void ZelAPI_POST_ReplaceFuncComp(GlVar ctx, ZelComponent* old, ZelComponent* found) {
    OnContextVoid(__func__, ctx, [&] {
        // The replacement must be a component of this machine or null. A foreign record is
        // reported and nothing is replaced.
        if (found && !IsComponent(ctx, found)) return InvalidArgument(__func__);
        ReplaceComponent(ctx, old, found);
    });
}

// ---- axes

ZelAxis* ZelAPI_POST_NewEngin(GlVar ctx, const char* name) {
    if (!name || !*name) return BadArgument(__func__, static_cast<ZelAxis*>(nullptr));
    return OnContext(__func__, ctx, static_cast<ZelAxis*>(nullptr), [&] { return NewAxis(ctx, name); });
}

int ZelAPI_POST_DltEngin(GlVar ctx, const char* name, ZelAxis* axis) {
    return OnContext(__func__, ctx, 0, [&] {
        // Same choice as for components: a valid record first, then the name. FirstAxis is asked
        // here, whereas DelEngn in the machine wrappers deletes the latest axis of a name, so the
        // two can pick different axes when a name occurs twice.
        ZelAxis* a = axis && IsAxis(ctx, axis) ? axis : name ? FirstAxis(ctx, name) : nullptr;
        return DeleteAxis(ctx, a) ? 1 : 0;
    });
}

ZelAxis* ZelAPI_POST_gEngin(GlVar ctx, const char* name) {
    if (!name) return BadArgument(__func__, static_cast<ZelAxis*>(nullptr));
    return OnContext(__func__, ctx, static_cast<ZelAxis*>(nullptr), [&] { return FirstAxis(ctx, name); });
}

ZelAxis* ZelAPI_POST_GetCurEngn(GlVar ctx) {
    // Hands out the machine's own pointer, null when no axis is current.
    return OnContext(__func__, ctx, static_cast<ZelAxis*>(nullptr), [&] { return ctx->mach->cur; });
}

// An axis that is not in the machine leaves no current axis.
void ZelAPI_POST_SetCurEngn(GlVar ctx, ZelAxis* axis) {
    OnContextVoid(__func__, ctx, [&] {
        // Null is a legal argument and means that no axis is to be current; it is not reported.
        bool ok = !axis || IsAxis(ctx, axis);
        // The assignment comes before the report, so an unknown axis also drops the axis that was
        // current until now.
        ctx->mach->cur = ok ? axis : nullptr;
        if (!ok) InvalidArgument(__func__);
    });
}

// ---- homes

ZelHome* ZelAPI_POST_NewHome(GlVar ctx, const char* name) {
    if (!name) return BadArgument(__func__, static_cast<ZelHome*>(nullptr));
    return OnContext(__func__, ctx, static_cast<ZelHome*>(nullptr), [&] { return NewHome(ctx, name); });
}

int ZelAPI_POST_DeleteHome(GlVar ctx, const char* name) {
    if (!name) return BadArgument(__func__, 0);
    return OnContext(__func__, ctx, 0, [&] { return DeleteHome(ctx, name) ? 1 : 0; });
}

ZelHome* ZelAPI_POST_GetHomeByName(GlVar ctx, const char* name) {
    if (!name) return BadArgument(__func__, static_cast<ZelHome*>(nullptr));
    return OnContext(__func__, ctx, static_cast<ZelHome*>(nullptr), [&] { return FindHome(ctx, name); });
}

ZelHomeItem* ZelAPI_POST_GetHomeList(GlVar ctx) {
    // This is the head of the machine's own list, not a copy, so changes made through it reach the
    // machine.
    return OnContext(__func__, ctx, static_cast<ZelHomeItem*>(nullptr), [&] { return ctx->mach->homes; });
}

int ZelAPI_POST_AddEngineToHome(GlVar ctx, const char* home, const char* axis, double value, int priority) {
    // The axis name must not be empty, but an empty home name is passed on; NewHome likewise
    // refuses just a null name.
    if (!home || !axis || !*axis) return BadArgument(__func__, 0);
    return OnContext(__func__, ctx, 0, [&] { return SetHomeEntry(ctx, home, axis, value, priority) ? 1 : 0; });
}

int ZelAPI_POST_DeleteEngFromHome(GlVar ctx, const char* home, const char* axis) {
    if (!home || !axis) return BadArgument(__func__, 0);
    return OnContext(__func__, ctx, 0, [&] { return DeleteHomeEntry(ctx, home, axis) ? 1 : 0; });
}

// ---- chain records

ZelChain* ZelAPI_CreateChain(int wheelCount, GlVar ctx) {
    // Both limits are included: 0 and 10000 wheels are accepted, -1 and 10001 are refused.
    if (wheelCount < 0 || wheelCount > 10000) return BadArgument(__func__, static_cast<ZelChain*>(nullptr));
    return OnContext(__func__, ctx, static_cast<ZelChain*>(nullptr), [&] { return NewChain(ctx, wheelCount); });
}

void ZelAPI_DeleteAllChain(GlVar ctx) {
    OnContextVoid(__func__, ctx, [&] { DeleteAllChains(ctx); });
}

ZelChain* ZelAPI_GetChain(const char* name, GlVar ctx) {
    if (!name) return BadArgument(__func__, static_cast<ZelChain*>(nullptr));
    return OnContext(__func__, ctx, static_cast<ZelChain*>(nullptr), [&] { return FindChain(ctx, name); });
}

ZelChain* ZelAPI_GetChainStart(GlVar ctx) {
    // Head of the machine's own chain list, null when it has none; GetChain looks up a single
    // record by name instead.
    return OnContext(__func__, ctx, static_cast<ZelChain*>(nullptr), [&] { return ctx->mach->chains; });
}

// ---- the whole machine

int ZelAPI_POST_MachInit(GlVar ctx, int) {
    // The unnamed int has no effect. The answer is 1 once ClearMachine has returned, so 0 points
    // to an invalid context or a failure inside the guard.
    return OnContext(__func__, ctx, 0, [&] {
        ClearMachine(ctx);
        return 1;
    });
}

int ZelAPI_POST_MachBuild(GlVar ctx) {
    return OnContext(__func__, ctx, 0, [&] { return Build(ctx) ? 1 : 0; });
}

// Only the machine's own data is freed; any other pointer is left alone.
void ZelAPI_POST_FreeWay(GlVar ctx, void* data) {
    OnContextVoid(__func__, ctx, [&] {
        // Null stands for the machine's own data, so passing null or ctx->mach->way has the same
        // effect.
        if (!data || data == ctx->mach->way) FreeWay(ctx);
    });
}

void ZelAPI_POST_FreeParty(GlVar ctx, void* data) {
    OnContextVoid(__func__, ctx, [&] {
        // Same rule as in FreeWay: null or the machine's own party pointer frees it, and another
        // address is ignored.
        if (!data || data == ctx->mach->party) FreeParty(ctx);
    });
}

int ZelAPI_MchOrvelloCut(GlVar ctx) {
    return OnContext(__func__, ctx, 0, [&] {
        RebuildWay(ctx);
        return 1;
    });
}

// Does the same work as MchOrvelloCut, so a change to one of them usually belongs in both.
int ZelAPI_POST_DoCutWith(GlVar ctx) {
    return OnContext(__func__, ctx, 0, [&] {
        RebuildWay(ctx);
        return 1;
    });
}

int ZelAPI_POST_BuildMachChannel(GlVar ctx) {
    // The number from BuildChannels is returned unchanged, while MachBuild above reduces its
    // answer to 1 or 0.
    return OnContext(__func__, ctx, 0, [&] { return BuildChannels(ctx); });
}

void ZelAPI_UpdateSystemPlane(GlVar ctx) {
    OnContextVoid(__func__, ctx, [&] { UpdateSystemPlane(ctx); });
}

// ---- set-up, references and the machining zero

int ZelAPI_POST_SetUp(GlVar ctx, const char* names[2], const double ref1[3], const char* pivot, const double ref2[3],
                      const double frame[9], const char* mode, int) {
    // The names, reference points, pivot and frame go to SetUp as they were given; this wrapper
    // tests none of them. The unnamed int at the end is ignored.
    return OnContext(__func__, ctx, 0, [&] {
        if (!SetUp(ctx, names, ref1, pivot, ref2, frame, mode)) {
            InvalidArgument(__func__);  // an unknown machining-zero mode
            return 0;
        }
        return 1;
    });
}

int ZelAPI_POST_GetRotRef(GlVar ctx, const char* partner, const char* axis, double out[3]) {
    if (!partner || !axis || !out) return BadArgument(__func__, 0);
    // The result is written to out, which needs room for three numbers; the return value tells
    // whether a reference was obtained.
    return OnContext(__func__, ctx, 0, [&] { return RotRef(ctx, partner, axis, out) ? 1 : 0; });
}

int ZelAPI_POST_GetRotPartRef(GlVar ctx, const char* axis, double out[3]) {
    if (!axis || !out) return BadArgument(__func__, 0);
    return OnContext(__func__, ctx, 0, [&] { return RotPartRef(ctx, axis, out) ? 1 : 0; });
}

int ZelAPI_POST_GetPivotRef(GlVar ctx, const char* axis, double out[3]) {
    if (!axis || !out) return BadArgument(__func__, 0);
    return OnContext(__func__, ctx, 0, [&] { return PivotRef(ctx, axis, out) ? 1 : 0; });
}

int ZelAPI_LoadMachiningZero(int, GlVar ctx) {
    return OnContext(__func__, ctx, 0, [&] {
        // Both settings are reset together, so a mode chosen earlier through WizarddMachiningZero
        // is dropped as well. The unnamed int does not influence this.
        ctx->mach->zeroMode = -1;
        State(ctx).wizardZero = 0;
        return 1;
    });
}

int ZelAPI_WizarddMachiningZero(GlVar ctx, int mode) {
    return OnContext(__func__, ctx, 0, [&] {
        // Stores the mode without a range check and leaves zeroMode alone; LoadMachiningZero sets
        // it back to 0.
        State(ctx).wizardZero = mode;
        return 1;
    });
}

// ---- units

int ZelAPI_POST_GetDefUnits(GlVar ctx) {
    // An invalid context also returns 0, so the number by itself does not show that the units were
    // read.
    return OnContext(__func__, ctx, 0, [&] { return ctx->settings->defUnits; });
}

// The scratch buffer's size is not known: it is not written.
int ZelAPI_POST_UnitsConv(GlVar ctx, const char* units, char*) {
    return OnContext(__func__, ctx, 0, [&] {
        // Concerns the input units, whereas MachUnit below sets the output units. Text that is not
        // accepted is reported as a bad argument.
        if (InputUnits(ctx, units)) return 1;
        InvalidArgument(__func__);
        return 0;
    });
}

int ZelAPI_POST_MachUnit(GlVar ctx, const char* statement) {
    return OnContext(__func__, ctx, 0, [&] {
        if (OutputUnits(ctx, statement)) return 1;
        InvalidArgument(__func__);
        return 0;
    });
}

// ---- working plane

void ZelAPI_POST_WplaneInit(GlVar ctx) {
    // Resets the plane record inside the machine in place, so pointers to that record stay valid.
    OnContextVoid(__func__, ctx, [&] { WplaneInit(ctx->mach->wplane); });
}

int ZelAPI_POST_WplaneST(GlVar ctx, const char* statement) {
    if (!statement) return BadArgument(__func__, 0);
    return OnContext(__func__, ctx, 0, [&] {
        std::string why;
        // The parser works directly on the machine's plane record. If it refuses the statement,
        // why becomes the first argument of message 44, followed by the statement name.
        if (WplaneParse(statement, ctx->mach->wplane, why)) return 1;
        Raise(ctx, 44, {why, "WPLANE"});
        return 0;
    });
}

// ---- slave solver

int ZelAPI_InitialSlave(GlVar ctx) {
    return OnContext(__func__, ctx, 0, [&] { return InitialSlave(ctx); });
}

int ZelAPI_SlaveSolverAll(GlVar ctx, int mode) {
    // Any mode other than 1 counts as 0, so 2 or -1 gives the same solve as 0.
    return OnContext(__func__, ctx, 0, [&] { return SlaveSolveAll(ctx, mode == 1 ? 1 : 0); });
}

// Only 0 (clear) is asked for; another value leaves the driving axis.
void ZelAPI_DefineSlaveSolverFlag(GlVar ctx, int value) {
    OnContextVoid(__func__, ctx, [&] {
        if (value == 0) SetDrivingAxis(ctx, nullptr);
    });
}

void ZelAPI_DefineSlaveCalculateFlag(GlVar ctx, int value) {
    OnContextVoid(__func__, ctx, [&] {
        // As with the solver flag, 0 is the one value that acts: it clears the solved marks. Other
        // values do nothing and are not reported.
        if (value == 0) ClearSolvedMarks(ctx);
    });
}

void ZelAPI_SetSlaveSolverFlag(GlVar ctx, ZelAxis* axis) {
    OnContextVoid(__func__, ctx, [&] {
        // Null is allowed and clears the driving axis, just as DefineSlaveSolverFlag does with 0.
        // A foreign axis is reported and the present driving axis stays, unlike SetCurEngn, which
        // drops the current axis in that case.
        if (axis && !IsAxis(ctx, axis)) return InvalidArgument(__func__);
        SetDrivingAxis(ctx, axis);
    });
}

int ZelAPI_ExistSlave(GlVar ctx) {
    return OnContext(__func__, ctx, 0, [&] { return ExistSlave(ctx) ? 1 : 0; });
}

} // extern "C"
