/*
 * Keeps named variables in a singly linked list in creation order, with a hash table beside it for
 * look-up by name; the list owns the records and the table only points at them. SetVar and
 * RemoveVar change both together. Making, clearing, adding to and removing from an environment
 * take a fresh number from one shared counter, which is how FindVarAgain tells whether a
 * remembered pointer still holds. The global and second environments are made on first use;
 * ResetGlobals empties both in place and puts the system defaults back into the global one.
 */
#include "lang/env.h"

#include <atomic>
#include <unordered_map>
#include <vector>

#include "base/heap.h"
#include "lang/interp.h"
#include "lang/state.h"

namespace zel::lang {

// Numbers of variable sets, shared by all environments so that a number never comes back.
std::atomic<unsigned long> lastSetNumber{0};

namespace {

unsigned long NewSet() {
    // The increment comes first, so the first number is 1 and a fresh VarRef, whose set is 0,
    // matches no environment.
    return ++lastSetNumber;
}

struct EnvImpl : EnvHead {
    EnvImpl() { set = NewSet(); }
    std::unordered_map<std::string, ZelVariable*> names;
    // Tail of the list that starts at ZelEnv::first, so SetVar appends without a walk; null when
    // the list is empty.
    ZelVariable* last = nullptr;
    // Values owned apart from the variables: ClearEnv leaves them alone and FreeEnv frees them.
    std::vector<ZelValue*> garbage;
};

EnvImpl* Impl(const ZelEnv* env) {
    // The inline FindVar in the header reads impl as an EnvHead, so NewEnv stores that pointer
    // type and the way back must go through it too.
    return static_cast<EnvImpl*>(static_cast<EnvHead*>(env->impl));
}

void FreeVariable(ZelVariable* v) {
    std::free(v->name);
    freeRecord(v->value);
    std::free(v->description);
    std::free(v->refWord);
    freeRecord(v->refValue);
    std::free(v);
}

struct SystemDefault {
    const char* name;
    Value value;
};

// SYSTEM variables with engine meaning and their defaults (the others are created by assignment).
std::vector<SystemDefault> SystemDefaults() {
    return {
        {"SYSTEM.SEQNO_ON", Value::integer(0)},     {"SYSTEM.SEQNO_INCR", Value::integer(1)},
        {"SYSTEM.CODE_SPACE", Value::integer(1)},   {"SYSTEM.CON_MEMORY", Value::integer(0)},
        {"SYSTEM.CON_NOBLOCKS", Value::integer(0)}, {"SYSTEM.CON_TOOLLIFE", Value::integer(0)},
        {"SYSTEM.MOTION", Value::text("")},         {"SYSTEM.SURFACE", Value::text("")},
        {"SYSTEM.FEED", Value::real(0)},            {"SYSTEM.MTIME", Value::real(0)},
        {"SYSTEM.UNIT", Value::text("MM")},         {"SYSTEM.MULTAX", Value::text("OFF")},
        {"SYSTEM.I", Value::real(0)},               {"SYSTEM.J", Value::real(0)},
        {"SYSTEM.K", Value::real(1)},               {"SYSTEM.VIEW", Value::integer(0)},
        {"SYSTEM.DISPLAY", Value::integer(0)},      {"SYSTEM.USER_DIALOG_RETURN", Value::integer(0)},
        {"SYSTEM.BUFFER_APT", Value::integer(0)},   {"SYSTEM.MAX_GCODE", Value::integer(0)},
        {"SYSTEM.MAX_MCODE", Value::integer(0)},    {"SYSTEM.CIRCLE", Value::integer(0)},
        {"SYSTEM.CIRCLE_PLANE", Value::text("XY")},
    };
}

void FillSystemDefaults(GlVar ctx, ZelEnv* env) {
    for (const SystemDefault& d : SystemDefaults())
        SetVar(env, d.name, d.value, kVarSystem | kVarPost | kVarEmulator);
    // These calls find the variables just made and replace their values alone, so the flags stay.
    // An outSpace of 0 becomes 1.
    if (ctx && ctx->settings) {
        SetVar(env, "SYSTEM.CODE_SPACE", Value::integer(ctx->settings->outSpace ? ctx->settings->outSpace : 1));
        SetVar(env, "SYSTEM.VIEW", Value::integer(ctx->settings->view));
        SetVar(env, "SYSTEM.DISPLAY", Value::integer(ctx->settings->display));
    }
}

} // namespace

ZelEnv* NewEnv() {
    ZelEnv* e = NewRecord<ZelEnv>();
    e->impl = static_cast<EnvHead*>(new EnvImpl());
    return e;
}

void ClearEnv(ZelEnv* env) {
    if (!env) return;
    for (ZelVariable* v = env->first; v;) {
        ZelVariable* n = v->next;
        FreeVariable(v);
        v = n;
    }
    env->first = nullptr;
    // Without a new number, a VarRef filled earlier would still match and hand out a freed
    // variable.
    Impl(env)->set = NewSet();
    Impl(env)->names.clear();
    Impl(env)->last = nullptr;
}

void FreeEnv(ZelEnv* env) {
    if (!env) return;
    // ClearEnv and the garbage loop both work through Impl, so the delete has to follow them.
    ClearEnv(env);
    for (ZelValue* v : Impl(env)->garbage) freeRecord(v);
    delete Impl(env);
    FreeStatement(env->stmt);
    std::free(env);
}

ZelVariable* FindVar(const ZelEnv* env, const std::string& name) {
    if (!env || !env->impl) return nullptr;
    const auto& m = Impl(env)->names;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}

ZelVariable* SetVar(ZelEnv* env, const std::string& name, const Value& v, unsigned flags) {
    ZelValue* rec = toRecord(v);
    ZelVariable* var = FindVar(env, name);
    if (var) {
        freeRecord(var->value);
        // The variable keeps its address, flags and set number, so a VarRef to it stays good and
        // sees the new value.
        var->value = rec;
        return var;
    }
    try {
        var = NewRecord<ZelVariable>();
        var->name = TextDup(name);
    } catch (...) {
        // Nothing is linked yet, so both records are released here; var is still null if NewRecord
        // was what threw.
        freeRecord(rec);
        if (var) std::free(var);
        throw;
    }
    var->value = rec;
    var->flags = flags;
    EnvImpl* impl = Impl(env);
    if (impl->last)
        impl->last->next = var;
    else
        env->first = var;
    impl->last = var;
    impl->names[name] = var;
    impl->set = NewSet();
    return var;
}

ZelVariable* FindVarAgain(const ZelEnv* env, const std::string& name, VarRef& ref) {
    if (!env || !env->impl) return nullptr;
    unsigned long set = Impl(env)->set;
    if (ref.set != set) {
        // A miss is kept as well: null stays the answer until the set number changes, which
        // creating the variable brings about.
        ref.var = FindVar(env, name);
        ref.set = set;
    }
    return ref.var;
}

bool GetVar(const ZelEnv* env, const std::string& name, Value& out) {
    ZelVariable* var = FindVar(env, name);
    if (!var || !var->value) return false;
    out = fromRecord(var->value);
    return true;
}

bool RemoveVar(ZelEnv* env, const std::string& name) {
    ZelVariable* var = FindVar(env, name);
    if (!var) return false;
    EnvImpl* impl = Impl(env);
    ZelVariable* prev = nullptr;
    // There are no back links, so the predecessor is found by walking from the start; prev stays
    // null for the first variable, and then the list head moves on instead.
    for (ZelVariable* v = env->first; v && v != var; v = v->next) prev = v;
    (prev ? prev->next : env->first) = var->next;
    if (impl->last == var) impl->last = prev;
    impl->names.erase(name);
    impl->set = NewSet();
    FreeVariable(var);
    return true;
}

void AddGarbage(ZelEnv* env, ZelValue* value) {
    // Ownership passes here. FreeEnv frees each entry, so the same value must not be added twice.
    if (env && value) Impl(env)->garbage.push_back(value);
}

ZelEnv* MakeGlobalEnv(GlVar ctx) {
    // Has to come first, as ctx->work is dereferenced right after it.
    State(ctx);
    if (!ctx->work->global) {
        ctx->work->global = NewEnv();
        FillSystemDefaults(ctx, ctx->work->global);
    }
    return ctx->work->global;
}

ZelEnv* SecondEnv(GlVar ctx) {
    if (ctx->work && ctx->work->second) return ctx->work->second;
    State(ctx);
    if (!ctx->work->second) ctx->work->second = NewEnv();
    return ctx->work->second;
}

void ResetGlobals(GlVar ctx) {
    ZelEnv* g = GlobalEnv(ctx);
    // The ZelEnv itself survives, so pointers to the environment stay valid while pointers to its
    // variables do not.
    ClearEnv(g);
    FillSystemDefaults(ctx, g);
    ClearEnv(SecondEnv(ctx));
}

} // namespace zel::lang
