// A post run moves the machine: every block that outputs an axis register moves that axis (the
// move-axis callback with its display value), then move-all ends the block.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "zelapi.h"

namespace {

std::string g_seen;
void onAxis(ZelAxis* a, const char* text, double* v) {
    EXPECT_EQ(text, nullptr);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v, &a->displayValue);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s=%g ", a->name, *v);
    g_seen += buf;
    if (a->type == 2) {
        EXPECT_NEAR(a->value, *v * M_PI / 180, 1e-12);  // internal units: radians
    }
}
void onAll() {
    g_seen += "| ";
}
void onShow(const char* object, int show) {
    g_seen += std::string("show:") + object + "=" + std::to_string(show) + " ";
}
void onMimic(MimicRecord* r) {
    g_seen += "mimic" + std::to_string(r->type) + " ";
}

TEST(MachineRun, RotaryMovesReachTheMoveAxisCallbackInOrder) {
    char tmpl[] = "/tmp/zelmrunXXXXXX";
    std::string dir = mkdtemp(tmpl);
    GlVar ctx = ZelAPI_CreatGlobalVar();
    ZelAPI_POST_Initial(ctx, 0, nullptr);
    for (const char* r : {"X", "B", "F"}) ASSERT_NE(ZelAPI_POST_AddAddr(ctx, r), nullptr);
    ZelAPI_POST_NewEngin(ctx, "X");
    ZelAPI_POST_NewEngin(ctx, "B");
    const char* lines[] = {"GOTO/*", "   REGISTER.X.VALUE = CLDATAN.1", "   REGISTER.B.VALUE = CLDATAN.4",
                           "   OUTPUT (REGISTER.X, REGISTER.B, NEWLIN)", "RETURN"};
    ZelAPI_POST_MacAddStat(ctx, lines[0], 1, 1, 1, 1, nullptr);
    for (int k = 1; k < 4; ++k) ZelAPI_POST_MacAddStat(ctx, lines[k], 1, 1, 2, 0, nullptr);
    ZelAPI_POST_MacAddStat(ctx, lines[4], 1, 1, 2, 2, nullptr);
    // MACHINE.B.VALUE is in internal units (radians).
    const char* feed[] = {"FEDRAT/*", "   REGISTER.F.VALUE = CLDATAN.1", "   OUTPUT (REGISTER.F, NEWLIN)",
                          "   MACHINE.B.VALUE = MACHINE.B.VALUE / 3", "   MIMIC (SHOW, \"DOOR\", 0)", "RETURN"};
    ZelAPI_POST_MacAddStat(ctx, feed[0], 1, 1, 1, 1, nullptr);
    for (int k = 1; k < 5; ++k) ZelAPI_POST_MacAddStat(ctx, feed[k], 1, 1, 2, 0, nullptr);
    ZelAPI_POST_MacAddStat(ctx, feed[5], 1, 1, 2, 2, nullptr);
    std::ofstream(dir + "/in.apt", std::ios::binary) << "GOTO/10,0,0,90\nFEDRAT/500\nGOTO/20.5,0,0,-45\n";
    ZelAPI_POST_SetClName(ctx, (dir + "/in.apt").c_str());
    ZelAPI_POST_SetTapeName(ctx, (dir + "/out.nc").c_str());
    ZelAPI_LoadPostMoveMachineAxisCallBack(onAxis);
    ZelAPI_LoadPostMoveMachineAllCallBack(onAll);
    ZelAPI_LoadPostMoveMachineShowCallBack(onShow);
    ZelAPI_LoadPostMimicCallBack(onMimic);
    g_seen.clear();
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    // Move-all after the start-up macros, then per block that moved axes; the feed block moves none,
    // its macro moves B by assignment and hides the door.
    EXPECT_EQ(g_seen, "| X=10 B=90 | B=30 show:DOOR=0 mimic22 X=20.5 B=-45 | ");
    EXPECT_EQ(ZelAPI_POST_gEngin(ctx, "X")->value, 20.5);
    ZelAPI_LoadPostMoveMachineAxisCallBack(nullptr);
    ZelAPI_LoadPostMoveMachineAllCallBack(nullptr);
    ZelAPI_LoadPostMoveMachineShowCallBack(nullptr);
    ZelAPI_LoadPostMimicCallBack(nullptr);
    ZelAPI_DeleteGlobalVar(ctx);
    std::system(("rm -rf " + dir).c_str());
}

} // namespace
