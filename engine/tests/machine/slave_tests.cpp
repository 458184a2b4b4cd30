// The slave solver as the studio's jog panel drives it: compile and order, solve all, solve what
// one moved axis drives, the changed marks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "zelapi.h"

namespace {

std::vector<std::string> g_errors;
void onError(const char*, const char* text) {
    g_errors.push_back(text ? text : "");
}

class Slaves : public ::testing::Test {
protected:
    void SetUp() override {
        ctx = ZelAPI_CreatGlobalVar();
        ZelAPI_POST_Initial(ctx, 0, nullptr);
        g_errors.clear();
        ZelAPI_LoadErrorCallback(onError);
        // Listed before what they read, so the order must come from the expressions.
        slave("S2", "MACHINE.S1 + 1");
        slave("S1", "MACHINE.X.VALUE * 2");
        slave("S3", "MACHINE.Y.VALUE");
        slave("C1", "MACHINE.C2.VALUE");
        slave("C2", "MACHINE.C1.VALUE + 1");
        slave("BAD", "MACHINE.NOPE.VALUE");
        ZelAPI_POST_NewEngin(ctx, "X");
        ZelAPI_POST_NewEngin(ctx, "Y");
        // A model macro named instead of an expression: its RETURN value is the slave's.
        ZelAPI_CreateModelMacro(1, "HALFX/*", ctx);
        ZelAPI_CreateModelMacro(2, "RETURN(MACHINE.X.VALUE / 2)", ctx);
        slave("M", "HALFX");
    }
    void TearDown() override {
        ZelAPI_LoadErrorCallback(nullptr);
        ZelAPI_DeleteGlobalVar(ctx);
    }
    void slave(const char* name, const char* expr) {
        ZelAxis* a = ZelAPI_POST_NewEngin(ctx, name);
        a->flagsB |= 0x100;
        a->slaveExpr = ZelAPI_POST_GetCharMalloc(static_cast<int>(std::strlen(expr)) + 1);
        std::strcpy(a->slaveExpr, expr);
    }
    void jog(const char* name, double v) {
        ZelAxis* a = ZelAPI_POST_gEngin(ctx, name);
        a->displayValue = a->value = v;
    }
    // The changed slaves as the jog panel collects them, marks cleared afterwards.
    std::string changed() {
        std::string out;
        for (ZelAxis* a = ctx->mach->axes; a; a = a->next)
            if ((a->flagsB & 0x100) && (a->flagsB & 0x200))
                out += std::string(a->name) + "=" + std::to_string(static_cast<int>(a->solved)) + " ";
        ZelAPI_DefineSlaveCalculateFlag(ctx, 0);
        return out;
    }
    GlVar ctx = nullptr;
};

TEST_F(Slaves, OrderCyclesAndBrokenExpressions) {
    EXPECT_EQ(ZelAPI_ExistSlave(ctx), 1);
    EXPECT_EQ(ZelAPI_InitialSlave(ctx), 4);
    EXPECT_EQ(g_errors.size(), 3u);  // the two of the cycle and the unknown axis
    jog("X", 5);
    jog("Y", 7);
    EXPECT_EQ(ZelAPI_SlaveSolverAll(ctx, 0), 4);
    EXPECT_EQ(changed(), "S2=11 S1=10 S3=7 M=2 ");
    EXPECT_EQ(ZelAPI_SlaveSolverAll(ctx, 0), 0);  // nothing moved: nothing changes
    EXPECT_EQ(changed(), "");
    EXPECT_EQ(ZelAPI_POST_gEngin(ctx, "C1")->flagsB & 0x200, 0u);
}

TEST_F(Slaves, OneDrivingAxisSolvesOnlyWhatDependsOnIt) {
    ZelAPI_InitialSlave(ctx);
    ZelAPI_SlaveSolverAll(ctx, 0);
    changed();
    struct Step {
        const char* axis;
        double value;
        const char* expect;
    } steps[] = {
        {"X", 6, "S2=13 S1=12 M=3 "},
        {"Y", 2, "S3=2 "},
        {"S1", 100, "S2=101 "},  // a slave moved by hand drives its own dependents
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.axis);
        jog(s.axis, s.value);
        jog("Y", 2);  // moved but not driving: S3 waits for its own turn
        ZelAPI_DefineSlaveSolverFlag(ctx, 0);
        ZelAPI_DefineSlaveCalculateFlag(ctx, 0);
        ZelAPI_SetSlaveSolverFlag(ctx, ZelAPI_POST_gEngin(ctx, s.axis));
        ZelAPI_SlaveSolverAll(ctx, 1);
        EXPECT_EQ(changed(), s.expect);
    }
    ZelAPI_DefineSlaveSolverFlag(ctx, 0);
    jog("X", 1);
    EXPECT_EQ(ZelAPI_SlaveSolverAll(ctx, 1), 0);  // no driving axis
}

} // namespace
