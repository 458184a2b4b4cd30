// Variable look-ups kept through a VarRef against plain look-ups while the environment changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "lang/env.h"

namespace {

using zel::lang::Value;

// One change to the environment and whether the variable must exist afterwards. Steps build on
// each other, so their order matters.
struct Step {
    const char* what;
    std::function<void(ZelEnv*)> change;
    bool found;
};

TEST(EnvVarRef, FollowsEveryChangeOfTheVariableSet) {
    ZelEnv* env = zel::lang::NewEnv();
    const std::string name = "SYSTEM.BLOCK_ADD";
    // One ref serves all steps, so each look-up starts with whatever the previous state left in
    // it.
    zel::lang::VarRef ref;
    const Step steps[] = {
        {"missing", [](ZelEnv*) {}, false},
        {"another variable made", [](ZelEnv* e) { zel::lang::SetVar(e, "GLOBAL.A", Value::integer(1)); }, false},
        {"made", [&](ZelEnv* e) { zel::lang::SetVar(e, name, Value::text("<")); }, true},
        {"value replaced", [&](ZelEnv* e) { zel::lang::SetVar(e, name, Value::text(">")); }, true},
        {"another variable removed", [](ZelEnv* e) { zel::lang::RemoveVar(e, "GLOBAL.A"); }, true},
        {"removed", [&](ZelEnv* e) { zel::lang::RemoveVar(e, name); }, false},
        {"made again", [&](ZelEnv* e) { zel::lang::SetVar(e, name, Value::text("/")); }, true},
        {"cleared", [](ZelEnv* e) { zel::lang::ClearEnv(e); }, false},
        {"made after clearing", [&](ZelEnv* e) { zel::lang::SetVar(e, name, Value::text("+")); }, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change(env);
        // The plain look-up is the yardstick: the kept one must return the same pointer, including
        // null after a removal.
        ZelVariable* plain = zel::lang::FindVar(env, name);
        EXPECT_EQ(zel::lang::FindVar(env, name, ref), plain);
        EXPECT_EQ(plain != nullptr, s.found);
        if (plain) {
            // Repeats the look-up with the ref just refreshed and no change in between, so a kept
            // result is checked too.
            EXPECT_EQ(zel::lang::FindVar(env, name, ref)->value, plain->value);
        }
    }
    // A new environment never matches a look-up kept for a freed one.
    zel::lang::FreeEnv(env);
    // The allocator may return the freed environment's address, so an equal address must not make
    // the old ref match. The new environment is empty, hence null until the variable is set.
    env = zel::lang::NewEnv();
    EXPECT_EQ(zel::lang::FindVar(env, name, ref), nullptr);
    zel::lang::SetVar(env, name, Value::text("<"));
    EXPECT_EQ(zel::lang::FindVar(env, name, ref), zel::lang::FindVar(env, name));
    zel::lang::FreeEnv(env);
}

}  // namespace
