// "Multi-axis", "General Strategy" and the arc fit and line fit pages on the sample post.
#include "machine/setup/FitPages.h"
#include "machine/setup/MultiAxis.h"
#include "machine/setup/Strategy.h"

#include "MachineSetupFixture.h"

using namespace quintar::machine;

namespace {

// Checks the settings pages against the text of the INIT macro. Init replaces the macro's body,
// Open turns its statements into page members, and Confirm or OnOK writes the members back as
// statements that Has looks for. The pages work on the lines between a start and an end marker.
// Expected values therefore come in pairs, the choice a page holds and the text it stands for in
// the macro.
class Pages : public MachineSetupFixture {
protected:
    void Init(std::initializer_list<const char*> body) { SetBody("INIT/*", body); }
    // The added line break fixes the end of the match, so "= 2" is not found in "= 25". The start
    // is not fixed, which is why callers pass the three leading spaces as well.
    bool Has(const std::string& line) { return Lines("INIT/*").find(line + "\n") != std::string::npos; }
};

// Both markers have to match the pages' own text exactly. Statements outside the pair belong to
// the user: the fit pages neither read nor replace them.
constexpr const char* kStart = "* Menu-generated code start (do not remove this line)";
constexpr const char* kEnd = "* Menu-generated code end (do not remove this line)";

} // namespace

// CENTER is point 2 and everything before its dot is the prefix, which is kept when the point
// changes. A missing retract-out value takes the safe value, 25 here. A quote in the text is
// written with a backslash and loses it again when read.
TEST_F(Pages, MultiAxisReadsTheCutLineAndWritesTheChosenPoint) {
    Init({kStart, "   CUT(PART, TOOL.CENTER)", "   SYSTEM.AUTO_RETRACT_SAFE = 25", "   SYSTEM.MULTAX = \"on\"", kEnd});
    CMultiAxis d;
    ASSERT_TRUE(d.Open());
    EXPECT_EQ(d.toolPoint, 2);
    EXPECT_EQ(d.cutPrefix, "PART, TOOL");
    EXPECT_EQ(d.retractSafe, 25);
    EXPECT_EQ(d.retractOut, 25);
    EXPECT_EQ(d.multax, 0);
    EXPECT_EQ(d.RadioToolText(0), "Macro : INIT/*\nCUT(PART, TOOL.RTCP)");
    d.toolPoint = 0;
    d.forceWay = "A\"B";
    ASSERT_TRUE(d.Confirm());
    EXPECT_TRUE(Has("   CUT(PART, TOOL.RTCP)")) << Lines("INIT/*");
    EXPECT_TRUE(Has("   SYSTEM.FORCE_WAY = \"A\\\"B\"")) << Lines("INIT/*");
    EXPECT_TRUE(Has("   SYSTEM.MULTAX = \"OFF\"")) << Lines("INIT/*");
    CMultiAxis again;
    ASSERT_TRUE(again.Open());
    EXPECT_EQ(again.forceWay, "A\"B");
}

// The argument is split at its last dot, so "A.B.TIP" gives the prefix "A.B". Without a dot, or
// when empty, it gives point 3 and no prefix.
TEST_F(Pages, CutArgumentsGiveTheirPointAndPrefix) {
    const struct {
        const char* argument;
        int point;
        const char* prefix;
    } cases[] = {{"", 3, ""},           {"PART, TOOL.RTCP", 0, "PART, TOOL"}, {"TOOL.ORIGIN", 1, "TOOL"},
                 {"P.CENTER", 2, "P"},  {"A.B.TIP", 3, "A.B"},               {"NOPOINT", 3, ""}};
    for (const auto& c : cases) {
        // Start values that no case expects show that ParseCut sets both results even for an empty
        // argument.
        int point = -1;
        std::string prefix = "x";
        CMultiAxis::ParseCut(c.argument, point, prefix);
        EXPECT_EQ(point, c.point) << c.argument;
        EXPECT_EQ(prefix, c.prefix) << c.argument;
    }
    CMultiAxis d;
    EXPECT_EQ(d.CutLine(), "   CUT(PART, TOOL.TIP)");
}

// A milling value is one more than its choice: 3 is read as 2 and written as 3 again. A cycle
// value of 7 has no choice, so it falls back to 1 and is written as 2. Direction -1 is choice 1,
// and the lock letter is put in upper case.
TEST_F(Pages, StrategyMapsItsChoices) {
    Init({kStart, "   GLOBAL.STRATEGY_3X_MILLING = 3", "   GLOBAL.STRATEGY_3X_CYCLE = 7",
          "   GLOBAL.STRATEGY_POLAR_LINEAR_DIR = -1", "   GLOBAL.STRATEGY_POLAR_LOCK = \"y\"", kEnd});
    CStrategy d;
    ASSERT_TRUE(d.Open());
    EXPECT_EQ(d.milling3x, 2);
    EXPECT_EQ(d.cycle3x, 1);
    EXPECT_EQ(d.linearDirection, 1);
    EXPECT_EQ(d.polarLock, "Y");
    EXPECT_EQ(d.rtcp, 1);
    EXPECT_TRUE(d.tableRotaryAxes.empty());
    ASSERT_TRUE(d.Confirm());
    EXPECT_TRUE(Has("   GLOBAL.STRATEGY_3X_MILLING = 3")) << Lines("INIT/*");
    EXPECT_TRUE(Has("   GLOBAL.STRATEGY_3X_CYCLE = 2"));
    EXPECT_TRUE(Has("   GLOBAL.STRATEGY_POLAR_LINEAR_DIR = -1"));
    EXPECT_TRUE(Has("   GLOBAL.STRATEGY_POLAR_LOCK = \"Y\""));
}

TEST_F(Pages, StrategyOnALatheAndOnATableMachine) {
    LoadMachine("turning.zelmdl");
    CStrategy lathe;
    ASSERT_TRUE(lathe.Open());
    EXPECT_EQ(lathe.axialMilling, 4);
    EXPECT_EQ(lathe.axialCycle, 4);
    EXPECT_FALSE(lathe.ApplyEnablingRules(false).lock);

    // The second machine replaces the lathe in the same project, so a new page has to be opened to
    // see its axes.
    LoadMachine("vertical-atct.zelmdl");
    CStrategy table;
    ASSERT_TRUE(table.Open());
    EXPECT_EQ(table.tableRotaryAxes, (std::vector<std::string>{"A", "C"}));
    table.polarAxis = "C";
    Axis("C")->dir[2] = -1;
    // The page holds its own copy of the axes, so the direction changed in the engine shows after
    // another Open. The lower-case name below must find the same axis.
    ASSERT_TRUE(table.Open());
    table.polarAxis = "c";
    EXPECT_EQ(table.PolarDirectionText(), "0,0,-1");
    // This edits the page's copy and not the engine. Whole numbers print without decimals, as in
    // "0,0,-1"; otherwise all three parts get three decimals, so 0.7071 becomes 0.707.
    for (auto& a : table.axes)
        if (a.name == "C") a.dir[0] = 0.7071, a.dir[1] = 0, a.dir[2] = 0.7071;
    EXPECT_EQ(table.PolarDirectionText(), "0.707,0.000,0.707");
    // The machine has no B axis, so the direction comes from the letter: along Y.
    table.polarAxis = "B";
    EXPECT_EQ(table.PolarDirectionText(), "0,1,0");
}

TEST_F(Pages, StrategyCancelsTheAutomaticConfigurationOnce) {
    Init({kStart, "   GLOBAL.CFG_AUTOMATIC = 1", kEnd});
    CStrategy d;
    ASSERT_TRUE(d.Open());
    ASSERT_TRUE(d.Confirm());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(std::string(boxes.LastText().GetString()).find("automatic configuration cancelled"), std::string::npos);
    EXPECT_TRUE(Has("   GLOBAL.CFG_AUTOMATIC = 0"));
    // The macro now holds 0, so a second pass has nothing to cancel and the count of boxes stays
    // at 1.
    ASSERT_TRUE(d.Open());
    ASSERT_TRUE(d.Confirm());
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST_F(Pages, ArcFitDefaultsAndTheStatementWithOnlyTheDirections) {
    Init({kStart, "   SYSTEM.ARCFIT_TOLRAD = 0.02", kEnd});
    CArcFitDlg d;
    ASSERT_TRUE(d.Open());
    EXPECT_EQ(d.minPoints, 4u);
    EXPECT_EQ(d.minRadius, 0.001);
    EXPECT_EQ(d.maxRadius, 99999);
    EXPECT_EQ(d.minAngle, 0);
    EXPECT_EQ(d.planeTolerance, 0.005);
    EXPECT_EQ(d.radiusTolerance, 0.02);
    EXPECT_EQ(d.pointsTolerance, 0.02); // unset: the radius tolerance
    EXPECT_EQ(d.exactEndPoints, 0);
    EXPECT_EQ(d.vectorTolerance, 0.001);
    // A sum of 2 means both are set, which the statement below repeats as TOOL,1 and PLANE,1. As
    // the circle fit is off, the ACTIVE pair is left out.
    EXPECT_EQ(d.parallelToTool + d.majorPlane, 2);
    EXPECT_EQ(d.OptimizeLine(), "   OPTIMIZE(CIRCLE,0,TANGENT,0,MULTAX,0,SCREW,0,SPIRAL,0,TOOL,1,PLANE,1,ALL,0,"
                                "XYPLANE,0,YZPLANE,0,ZXPLANE,0,ALLPLANE,0)");
    EXPECT_EQ(CArcFitDlg::ToolText(2001), "Macro : INIT/*\nOPTIMIZE(CIRCLE,,,,,MULTAX,#,,,,,,)");
}

TEST_F(Pages, ArcFitReadsAndReplacesOnlyTheBlocksStatement) {
    Init({"   OPTIMIZE(CIRCLE,1,ACTIVE,1,SCREW,1)", kStart,
          "   OPTIMIZE(CIRCLE,1,ACTIVE,1,TANGENT,1,MULTAX,0,ALL,1,ALLPLANE,1)", "   OPTIMIZE(LINE,1,ACTIVE,1)", kEnd});
    CArcFitDlg d;
    ASSERT_TRUE(d.Open());
    EXPECT_EQ(d.active, 1);
    EXPECT_EQ(d.tangents, 1);
    EXPECT_EQ(d.screw, 0); // outside the block
    // ALLPLANE,1 sets all three planes. With all three set, the statement is written back with
    // ALLPLANE alone and without the single planes.
    EXPECT_EQ(d.xyPlane + d.yzPlane + d.zxPlane, 3);
    d.tangents = 0;
    d.spiral = 1;
    ASSERT_TRUE(d.OnOK());
    EXPECT_TRUE(Has("   OPTIMIZE(CIRCLE,1,ACTIVE,1,SCREW,1)"));
    EXPECT_TRUE(Has("   OPTIMIZE(CIRCLE,1,ACTIVE,1,TANGENT,0,MULTAX,0,SCREW,0,SPIRAL,1,ALL,1,ALLPLANE,1)"))
        << Lines("INIT/*");
    EXPECT_TRUE(Has("   OPTIMIZE(LINE,1,ACTIVE,1)"));
    EXPECT_TRUE(Has("   SYSTEM.ARCFIT_POINTS = 4"));
}

// One bad value stops the whole page: the message names the field, and the macro keeps its text,
// including settings that were valid.
TEST_F(Pages, ArcFitRefusesValuesOutOfRangeAndWritesNothing) {
    const std::string before = Lines("INIT/*");
    CArcFitDlg d;
    ASSERT_TRUE(d.Open());
    d.minAngle = 400;
    EXPECT_FALSE(d.OnOK());
    EXPECT_NE(std::string(boxes.LastText().GetString()).find("Minimum angle"), std::string::npos);
    EXPECT_EQ(Lines("INIT/*"), before);
}

// The LINE statement before the start marker is active, but the page reads the one in the block
// and shows 0. The old statement is removed and the new one goes directly below the marker, also
// when the block was empty.
TEST_F(Pages, LineFitStatementGoesAfterTheStartMarker) {
    Init({"   OPTIMIZE(LINE,1,ACTIVE,1)", kStart, "   OPTIMIZE(LINE,0)", kEnd});
    CLineFit d;
    ASSERT_TRUE(d.Open());
    EXPECT_EQ(d.active, 0);
    d.active = 1;
    d.tolerance = 0.01;
    ASSERT_TRUE(d.OnOK());
    EXPECT_NE(Lines("INIT/*").find(std::string(kStart) + "\n   OPTIMIZE(LINE,1,ACTIVE,1)\n"), std::string::npos)
        << Lines("INIT/*");
    EXPECT_FALSE(Has("   OPTIMIZE(LINE,0)"));
    EXPECT_TRUE(Has("   SYSTEM.LINEFIT_TOLER = 0.010000"));

    Init({kStart, kEnd});
    CLineFit fresh;
    ASSERT_TRUE(fresh.Open());
    ASSERT_TRUE(fresh.OnOK());
    EXPECT_NE(Lines("INIT/*").find(std::string(kStart) + "\n   OPTIMIZE(LINE,0)\n"), std::string::npos)
        << Lines("INIT/*");
}

TEST_F(Pages, MultiAxisInEmulatorModeWritesBothStartupMacros) {
    Init({kStart, "   SYSTEM.COORD_RTCP = 1", kEnd});
    // The macro type selects the set that the next calls work on. The second startup macro is
    // added and sorted under type 2, and type 1 must be back before the page opens.
    ZelAPI_POST_SetMacType(Ctx(), 2);
    ZelAPI_POST_MacAddStat(Ctx(), "INIT_REVPOST/*", 1, 1, 1, 1, nullptr);
    ZelAPI_POST_MacAddStat(Ctx(), "RETURN", 1, 1, 9, 2, nullptr);
    ZelAPI_POST_SortMac(Ctx());
    ZelAPI_POST_SetMacType(Ctx(), 1);
    quintar::Studio().emulatorMode = 1;
    CMultiAxis d;
    ASSERT_TRUE(d.Open());
    EXPECT_EQ(d.rtcp, 1);
    EXPECT_EQ(d.autoLintolStep, 2);
    d.headMove = 1;
    d.autoLintolStep = 3;
    ASSERT_TRUE(d.Confirm());
    // The studio object is shared, so the mode is put back before anything else runs.
    quintar::Studio().emulatorMode = 0;
    char buf[256] = {0};
    ZelAPI_POST_GetInit(Ctx(), "SYSTEM.RTCP_HEAD_MOVE", buf, 1);
    EXPECT_STREQ(buf, "1");
    ZelAPI_POST_GetInit(Ctx(), "SYSTEM.CONTROLLER_AUTO_LINTOL_STEP", buf, 1);
    EXPECT_STREQ(buf, "3.000000");
    EXPECT_TRUE(Has("   SYSTEM.COORD_RTCP = 1")) << Lines("INIT/*"); // unchanged, written back
    EXPECT_TRUE(Has("   CUT(PART, TOOL.TIP)"));
}
