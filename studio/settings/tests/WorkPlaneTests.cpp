// The work plane statement dialog on the sample project: the line it builds, where it reads and
// writes it.
#include "SettingsFixture.h"

#include "settings/WorkPlane.h"

using namespace quintar;
using namespace quintar::settings;

namespace {

// Checks the work plane dialog in both directions: the statement it builds from its fields, and
// the fields it fills from a statement in the project's macros. The first test needs no macro, as
// StatementLine works on the fields alone. The others place a statement in a macro, open the
// dialog, change something, confirm, and read the macro text back. Confirm is expected to write to
// the macro in which Open found the statement.
class WorkPlane : public SettingsFixture {
protected:
    // The stored output for the unchanged sample, compared with a new post run after a dialog was
    // confirmed.
    const std::string baseline = StudioTestFolder::Read(ENGINE_TESTDATA "/run/sample_mill3x.nc");
};

TEST_F(WorkPlane, StatementLineJoinsOnlyThePartsPresent) {
    CWorkPlane base;
    base.registers = RegisterChoices(Ctx(), "");
    const int x = FindRegisterChoice(base.registers, "X"), y = FindRegisterChoice(base.registers, "Y");
    // Index 0 is the empty entry, so a register that was found has a higher index.
    ASSERT_GT(x, 0);
    // The end of the statement with the options off. CHANGE reads 0 although the loop sets change
    // to 1: the statement holds the opposite of the field.
    const std::string tail = ",INDEPENDENT,0,BACK,0,ONCE,0,CHANGE,0,MACRO,0,LINEAR,0,RAPID,0,CYCLE,0)";
    struct Case {
        const char* what;
        std::function<void(CWorkPlane&)> set;
        std::string line;
    };
    const Case cases[] = {
        {"machine rotation", [](CWorkPlane& d) { d.rotation = 0; },
         "   WPLANE(ON,TOOL,1,MACHINE,1" + tail},
        {"new vector, IJK", [](CWorkPlane& d) { d.rotation = 1; d.toolDirection = 1; },
         "   WPLANE(ON,IJK,1,PLANE,1" + tail},
        {"no rotation radio", [](CWorkPlane&) {}, "   WPLANE(ON,TOOL,1" + tail},
        {"row 2 alone", [y](CWorkPlane& d) { d.rotation = 2; d.rows[1] = {y, "0,1,0", 0, 360, 5}; },
         "   WPLANE(ON,TOOL,1,AXIS,\"Y\",0,1,0,0.0000,360.0000,5.0000" + tail},
        {"empty combo row left out",
         [x](CWorkPlane& d) {
             // Row 2 has limits and a vector but register 0, and that alone drops it from the
             // statement.
             d.rotation = 2;
             d.rows[0] = {x, "1,0,0", -10, 10, 0.5};
             d.rows[2] = {0, "0,0,1", 1, 2, 3};
         },
         "   WPLANE(ON,TOOL,1,AXIS,\"X\",1,0,0,-10.0000,10.0000,0.5000" + tail},
        {"options", [](CWorkPlane& d) {
             // VECTOR,1 appears in this case alone, the one that sets bit 14 of storedFlags. The
             // cleared active gives OFF, and the cleared change gives CHANGE,1.
             d.rotation = 0; d.active = 0; d.change = 0; d.independent = 1; d.reverse = 1; d.once = 1;
             d.macro = 1; d.linear = 1; d.rapid = 1; d.cycle = 1; d.storedFlags = 1u << 14;
         },
         "   WPLANE(OFF,TOOL,1,MACHINE,1,VECTOR,1,INDEPENDENT,1,BACK,1,ONCE,1,CHANGE,1,MACRO,1,LINEAR,1,"
         "RAPID,1,CYCLE,1)"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps settings from leaking into the next one. The two
        // defaults come before set, so a case can still override them.
        CWorkPlane d = base;
        d.active = 1;
        d.change = 1;
        c.set(d);
        EXPECT_EQ(d.StatementLine(), c.line) << c.what;
    }
}

TEST_F(WorkPlane, StatementReadFromTheStartupBlockAndWrittenBack) {
    SetBody("INIT/*", {kMenuStart,
                       "   WPLANE(ON,TOOL,1,AXIS,\"X\",1,0,0,0,360,5,INDEPENDENT,1,BACK,0,ONCE,0,CHANGE,1,MACRO,0,"
                       "LINEAR,0,RAPID,0,CYCLE,0)",
                       kMenuEnd});
    CWorkPlane dlg;
    ASSERT_TRUE(dlg.Open());
    EXPECT_TRUE(dlg.foundInInit);
    EXPECT_EQ(dlg.active, 1);
    EXPECT_EQ(dlg.change, 0); // CHANGE,1 opens with Change clear
    EXPECT_EQ(dlg.independent, 1);
    EXPECT_EQ(dlg.toolDirection, 0);
    ASSERT_EQ(dlg.rotation, 2);
    EXPECT_EQ(RegisterChoiceName(dlg.registers, dlg.rows[0].reg), "X");
    EXPECT_DOUBLE_EQ(dlg.rows[0].maximum, 360);
    EXPECT_DOUBLE_EQ(dlg.rows[0].step, 5);
    EXPECT_EQ(dlg.rows[1].reg, 0);
    EXPECT_EQ(dlg.rtcp, 1);

    dlg.change = 1;
    dlg.On().code = "G68.2";
    dlg.Off().code = "G69";
    ASSERT_TRUE(dlg.Confirm());
    // The axis vector is written with six decimals after being read from 1,0,0, the limits and the
    // step with four. CHANGE is now 0 because the field was set to 1.
    EXPECT_NE(Lines("INIT/*").find("   WPLANE(ON,TOOL,1,AXIS,\"X\",1.000000,0.000000,0.000000,0.0000,360.0000,"
                                   "5.0000,INDEPENDENT,1,BACK,0,ONCE,0,CHANGE,0,"),
              std::string::npos)
        << Lines("INIT/*");
    CWorkPlane again;
    ASSERT_TRUE(again.Open());
    EXPECT_EQ(again.change, 1);
    EXPECT_EQ(again.On().code, "G68.2");
    EXPECT_EQ(again.Off().code, "G69");
    char buf[256] = {0};
    ZelAPI_POST_GetInit(Ctx(), "GLOBAL.WPLANE_AVAILABLE", buf, 0);
    EXPECT_STREQ(buf, "1");
}

TEST_F(WorkPlane, ConfigurationMacroStatementStaysThere) {
    ASSERT_TRUE(CreateMacro(Ctx(), "INIT_CFG/*", {"   WPLANE(ON,TOOL,1,MACHINE,1)"}, kStatementPlacements));
    CWorkPlane dlg;
    ASSERT_TRUE(dlg.Open());
    EXPECT_FALSE(dlg.foundInInit);
    EXPECT_EQ(dlg.active, 1);
    EXPECT_EQ(dlg.rotation, 0);
    dlg.active = 0;
    ASSERT_TRUE(dlg.Confirm());
    EXPECT_NE(Lines("INIT_CFG/*").find("   WPLANE(OFF,TOOL,1,MACHINE,1,"), std::string::npos) << Lines("INIT_CFG/*");
    EXPECT_EQ(Lines("INIT/*").find("WPLANE("), std::string::npos);
    EXPECT_EQ(Post(), baseline); // records and macro text only
}

} // namespace
