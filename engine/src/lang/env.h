// Environments: named variables (ZelVariable records with ZelValue records) in creation order with a
// private name table. The global environment (GLOBAL., SYSTEM.) and the second one (TAPE.) hang from
// the context's work record; statement environments are made by ZelAPI_POST_EnvNew.
#pragma once

#include <atomic>
#include <string>

#include "lang/value.h"
#include "zelrec.h"

namespace zel::lang {

ZelEnv* NewEnv();
// Frees the environment, its variables, the values handed to it and its statement.
void FreeEnv(ZelEnv* env);
// Removes every variable.
void ClearEnv(ZelEnv* env);

ZelVariable* FindVar(const ZelEnv* env, const std::string& name);
// A look-up kept while the environment's set of variables stays the same: creating, removing or
// clearing variables gives the set a new number, never used before by any environment.
struct VarRef {
    unsigned long set = 0;
    ZelVariable* var = nullptr;
};
// What ZelEnv::impl points at first: the number of the environment's set of variables.
struct EnvHead {
    unsigned long set = 0;
};
// The last set number given out. It changes whenever any environment is made, cleared or freed or
// makes or removes a variable: while it stays the same, every environment keeps its set.
extern std::atomic<unsigned long> lastSetNumber;
[[gnu::always_inline]] inline unsigned long LastSetNumber() {
    return lastSetNumber.load(std::memory_order_relaxed);
}
// FindVar(env, name, ref) when the set has changed since ref was filled.
ZelVariable* FindVarAgain(const ZelEnv* env, const std::string& name, VarRef& ref);
// FindVar through ref (without a call while the set stays the same): ref must be used for this
// name only.
inline ZelVariable* FindVar(const ZelEnv* env, const std::string& name, VarRef& ref) {
    if (env && env->impl && static_cast<const EnvHead*>(env->impl)->set == ref.set) return ref.var;
    return FindVarAgain(env, name, ref);
}
inline ZelVariable* FindVarKept(const ZelEnv* env, const std::string& name, VarRef& ref) {
    return FindVar(env, name, ref);
}
// Creates or sets the variable (name in upper case); flags are given to a new variable only.
ZelVariable* SetVar(ZelEnv* env, const std::string& name, const Value& v, unsigned flags = 0);
bool GetVar(const ZelEnv* env, const std::string& name, Value& out);
bool RemoveVar(ZelEnv* env, const std::string& name);
// The environment disposes of value when it is freed.
void AddGarbage(ZelEnv* env, ZelValue* value);

// Variable flags.
enum : unsigned { kVarSystem = 0x1, kVarReadOnly = 0x2, kVarPost = 0x20, kVarEmulator = 0x40 };

// The context's global and second environments, made on first use; the global one starts with the
// SYSTEM defaults.
ZelEnv* MakeGlobalEnv(GlVar ctx);
inline ZelEnv* GlobalEnv(GlVar ctx) {
    return ctx->work && ctx->work->global ? ctx->work->global : MakeGlobalEnv(ctx);
}
inline ZelEnv* GlobalEnvOf(GlVar ctx) {
    return GlobalEnv(ctx);
}
ZelEnv* SecondEnv(GlVar ctx);
// Re-creates the global environment: SYSTEM defaults, no GLOBAL variables (run start); empties the
// second one.
void ResetGlobals(GlVar ctx);

} // namespace zel::lang
