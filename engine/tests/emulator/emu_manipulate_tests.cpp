// The manipulate table of the emulation: MANIPULATE slots filled from the emulator's macros and
// applied to the positions and circles it writes.
#include <sstream>
#include <string>
#include <vector>

#include "emu_fixture.h"

namespace {

using emutest::CeMacro;
using emutest::CeProject;
using emutest::EmuFixture;
using emutest::Errors;
using emutest::ReadFile;

// The NC program is the same in every run, so differences in the moves come from the MANIPULATE
// statements passed to Run.
class Manipulate : public EmuFixture {
protected:
    std::string Run(const std::vector<std::string>& init) {
        // The statements go into INIT_REVPOST so that the slots are filled before the first block
        // is converted.
        std::vector<std::string> m = {"INIT_REVPOST/*"};
        m.insert(m.end(), init.begin(), init.end());
        m.push_back("RETURN");
        std::string emu = Write("m.ce", CeProject(CeMacro(m)));
        // From 10,5 the arc's centre is 10-5, 5+0 = 5,5 with radius 5; G02 is clockwise in G17,
        // hence the axis 0,0,-1 when no slot applies.
        std::string nc = Write("in.nc", "%\nG90 G17\nG01 X10 Y5 Z0 F100\nG02 X5 Y10 I-5 J0\nM30\n%\n");
        std::string apt = dir + "/out.apt";
        // EXPECT, since ASSERT cannot be used in a method that returns a value; after a failed run
        // the APT file is still read.
        EXPECT_EQ(ZelAPI_RunRevPost(emu.c_str(), nc.c_str(), apt.c_str(), 4, 0, 0, ctx), 1);
        std::string moves;
        std::istringstream in(ReadFile(apt));
        for (std::string l; std::getline(in, l);)
            if (l.rfind("GOTO/", 0) == 0 || l.rfind("CIRCLE/", 0) == 0) moves += l + "\n";
        return moves;
    }
};

// A slot changes centre, axis and radius along with the end points. The mirror turns 10,5 into
// -10,5 and reverses the axis to +1; the scale about X 0 and Y 5 takes 5,10 to 2*5, 5+2*(10-5) =
// 10,15 and the radius from 5 to 10. The skew adds 0.5*Y to X, so 10,5 becomes 12.5,5 while the
// radius stays 5.
TEST_F(Manipulate, SlotsCarryThePositionsAndCircles) {
    struct Case {
        const char* name;
        std::vector<std::string> init;
        const char* want;
    } cases[] = {
        {"none", {}, "GOTO/10,5,0\nCIRCLE/5,5,0,0,0,-1,5\nGOTO/5,10,0\n"},
        {"mirror, then an origin in the second order",
         {"MANIPULATE (ORIGIN, NAME='SHIFT', Y, 100, ORDER=2)", "MANIPULATE (MIRROR, NAME='M', X, 0)"},
         "GOTO/-10,105,0\nCIRCLE/-5,105,0,0,0,1,5\nGOTO/-5,110,0\n"},
        {"rotate a quarter turn",
         {"MANIPULATE (ROTATE, NAME='R', CENTER, 0, 0, 0, DIRECTION, 0, 0, 1, ANGLE, 90)"},
         "GOTO/-5,10,0\nCIRCLE/-5,5,0,0,0,-1,5\nGOTO/-10,5,0\n"},
        {"scale about a centre",
         {"MANIPULATE (SCALE, NAME='S', X, 0, 2, Y, 5, 2)"},
         "GOTO/20,5,0\nCIRCLE/10,5,0,0,0,-1,10\nGOTO/10,15,0\n"},
        {"skewed: Y leans towards X",
         {"MANIPULATE (SKEW, NAME='K', X, Y, TOY, 0.5, 1, 0)"},
         "GOTO/12.5,5,0\nCIRCLE/7.5,5,0,0,0,-1,5\nGOTO/10,10,0\n"},
        {"skew frames: a quarter turn and twice the size",
         {"MANIPULATE (SKEW, NAME='K', FROMX, 1, 0, 0, FROMY, 0, 1, 0, TOX, 0, 2, 0, TOY, -2, 0, 0)"},
         "GOTO/-10,20,0\nCIRCLE/-10,10,0,0,0,-1,10\nGOTO/-20,10,0\n"},
        {"switched off",
         {"MANIPULATE (MIRROR, NAME='M', X, 0)", "MANIPULATE (NAME='m', OFF)"},
         "GOTO/10,5,0\nCIRCLE/5,5,0,0,0,-1,5\nGOTO/5,10,0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Errors().clear();
        EXPECT_EQ(Run(c.init), c.want);
        EXPECT_TRUE(Shown().empty()) << Shown().front();
    }
}

// The slots as the examine tools read them, and statements that cannot make one.
TEST_F(Manipulate, TableRecordsAndRefusals) {
    Run({"MANIPULATE (MIRROR, NAME='M', X, 1.5, BEFORE, SUBGROUP=2)",
         "MANIPULATE (ORIGIN, NAME='O', X, 3, Y, 4, ORDER=3, INCR)", "MANIPULATE (NAME='NEW')",
         "MANIPULATE (ORIGIN, X, 1)", "MANIPULATE (SCALE, NAME='S', X, 2)", "MANIPULATE (NAME='O', OFF)",
         "MANIPULATE (SKEW, NAME='K', FROMY, 2, 0, 0)",
         "DISPLAY ('=' + GET_MANIPULATE('m') + GET_MANIPULATE('O') + GET_MANIPULATE('none') + '|' + "
         "GET_MANIPULATE('M', 'X') + "
         "'|' + GET_MANIPULATE('O', 'Y') + '|' + GET_MANIPULATE('O', 'Z'))"});
    bool shown = false;
    // GET_MANIPULATE gives 1 for M, asked for as m, and 0 for O, which is switched off, and for
    // the unknown name. O's Y 4 can still be read, and its Z, which was not given, reads 0.
    for (const std::string& j : emutest::Journal())
        shown = shown || j == "=100|1.500000|4.000000|0";
    EXPECT_TRUE(shown);
    const ZelManipSlot* s = ctx->work->manip;
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s[0].name, "M");
    EXPECT_EQ(s[0].type, 3);
    EXPECT_EQ(s[0].flags, 0x1u | 0x2u);
    EXPECT_EQ(s[0].subgroup, 2);
    EXPECT_EQ(s[0].order, 1);
    EXPECT_DOUBLE_EQ(s[0].a[0], 1.5);
    EXPECT_STREQ(s[1].name, "O");
    EXPECT_EQ(s[1].type, 1);
    EXPECT_EQ(s[1].order, 3);
    EXPECT_EQ(s[1].flags, 0x8u);
    EXPECT_DOUBLE_EQ(s[1].a[1], 4);
    // Refused statements use up no slot, so the table ends right after M and O.
    EXPECT_EQ(s[2].type, 0) << "no slot without a type, a name or whole data";
    std::string all;
    for (const std::string& e : Errors())
        all += e + "\n";
    // One part for each refused statement, in order: no type, no name, a scale centre without its
    // factor, and a FROMY that lies along X.
    for (const char* part : {"type of NEW", "MANIPULATE NAME", "MANIPULATE X", "from directions span no space"})
        EXPECT_NE(all.find(part), std::string::npos) << part << "\n" << all;
}

} // namespace
