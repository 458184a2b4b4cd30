// The built-in ISO milling emulation: NC programs and the general APT each gives, with the
// messages of what it refuses.
#include <string>
#include <vector>

#include "emu_fixture.h"

namespace {

using emutest::CeProject;
using emutest::EmuFixture;

struct Row {
    const char* nc;
    const char* apt;
    const char* messages = "";  // "|"-separated
};

const Row kRows[] = {
    // Absolute and incremental positions; arc centres incremental unless G90.1.
    {"G91 G0 X10 Y5\nX10\nG90 X0\n", "RAPID\nGOTO/10,5,0\nRAPID\nGOTO/20,5,0\nRAPID\nGOTO/0,5,0\n"},
    {"G1 X10 F100\nG3 X0 Y10 I-10 J0\n", "FEDRAT/100,MMPM\nGOTO/10,0,0\nCIRCLE/0,0,0,0,0,1,10\nGOTO/0,10,0\n"},
    {"G90.1 G1 X10 F100\nG3 X0 Y10 I0 J0\nG91.1 G2 X10 Y0 I0 J-10\n",
     "FEDRAT/100,MMPM\nGOTO/10,0,0\nCIRCLE/0,0,0,0,0,1,10\nGOTO/0,10,0\nCIRCLE/0,0,0,0,0,-1,10\nGOTO/10,0,0\n"},
    {"G91 G1 X10 F100\nG2 X10 Y-10 I0 J-10\n", "FEDRAT/100,MMPM\nGOTO/10,0,0\nCIRCLE/10,-10,0,0,0,-1,10\nGOTO/20,-10,0\n"},
    // Units: said once, again on a change; the feed unit follows.
    {"G20\nG20 G1 X1 F10\nG21\n", "UNITS/INCHES\nFEDRAT/10,IPM\nGOTO/1,0,0\nUNITS/MM\n"},
    // Planes: centre, axis and radius of G18 (Z-X, I and K) and G19 (Y-Z, J and K) arcs.
    {"G18 G1 X10 F100\nG3 X0 Z-10 I-10 K0\nG2 X10 Z0 R10\n",
     "FEDRAT/100,MMPM\nGOTO/10,0,0\nCIRCLE/0,0,0,0,1,0,10\nGOTO/0,0,-10\nCIRCLE/0,0,0,0,-1,0,10\nGOTO/10,0,0\n"},
    {"G19 G1 Y10 F100\nG3 Y0 Z10 J-10 K0\nG2 Y5 Z5 R-5\n",
     "FEDRAT/100,MMPM\nGOTO/0,10,0\nCIRCLE/0,0,0,1,0,0,10\nGOTO/0,0,10\nCIRCLE/0,5,10,-1,0,0,5\nGOTO/0,5,5\n"},
    // In G17, a K is no centre: the arc has none.
    {"G17 G1 X10 F100\nG2 X0 Y10 K5\n", "FEDRAT/100,MMPM\nGOTO/10,0,0\n",
     "emulator error condition: in.nc:2: G2 X0 Y10 K5: arc without centre or radius"},
    // An end point off the circle of its centre; R before I and J when a block has both.
    {"G1 X10 F100\nG3 X0 Y10.5 I-10 J0\nG3 X0 Y10 I-3 J0 R10\n",
     "FEDRAT/100,MMPM\nGOTO/10,0,0\nCIRCLE/0,0,0,0,0,1,10\nGOTO/0,10,0\n",
     "emulator error condition: in.nc:2: G3 X0 Y10.5 I-10 J0: end point not on the arc: radius 10 at the start, "
     "10.5 at the end"},
    // R arcs: the short way, the long way for a negative R; full and helical circles.
    {"G1 F100\nG2 X10 Y10 R10\nG0 X0 Y0\nG1 G2 X10 Y10 R-10\n",
     "FEDRAT/100,MMPM\nCIRCLE/10,0,0,0,0,-1,10\nGOTO/10,10,0\nRAPID\nGOTO/0,0,0\nCIRCLE/0,10,0,0,0,-1,10\n"
     "GOTO/10,10,0\n"},
    {"G1 X10 F100\nG2 I-10\nG3 X0 Y10 Z-5 I-10\n",
     "FEDRAT/100,MMPM\nGOTO/10,0,0\nCIRCLE/0,0,0,0,0,-1,10\nGOTO/10,0,0\nCIRCLE/0,0,0,0,0,1,10\nGOTO/0,10,-5\n"},
    // A modal arc block without centre or R, an R too small, a full circle by R: no motion.
    {"G1 F100\nG2 X10 Y10 R10\nX20 Y0\nX30 Y0 R4\nX10 Y10 R4\nG1 X0\n",
     "FEDRAT/100,MMPM\nCIRCLE/10,0,0,0,0,-1,10\nGOTO/10,10,0\nGOTO/0,10,0\n",
     "emulator error condition: in.nc:3: X20 Y0: arc without centre or radius|"
     "emulator error condition: in.nc:4: X30 Y0 R4: arc radius R4 cannot reach the end point|"
     "emulator error condition: in.nc:5: X10 Y10 R4: full circle given by R"},
    // Canned cycles: one CYCLE per set of data, one GOTO per hole at the R plane, CYCLE/OFF at G80.
    {"G0 Z50\nG99 G81 X10 Y10 Z-5 R2 F100\nX20\nG80\n",
     "RAPID\nGOTO/0,0,50\nCYCLE/DRILL,7,RAPTO,0,MMPM,100\nGOTO/10,10,2\nGOTO/20,10,2\nCYCLE/OFF\n"},
    {"G0 Z50\nG98 G83 X10 Y10 Z-20 R2 Q5 F80\nG82 X5 Y5 Z-3 R1 P500 F60\nG0 Z60\n",
     "RAPID\nGOTO/0,0,50\nCYCLE/DEEP,22,STEP,5,RAPTO,0,RTRCTO,48,MMPM,80\nGOTO/10,10,2\nCYCLE/DRILL,4,RAPTO,0,RTRCTO,49,MMPM,60,DWELL,0.5\n"
     "GOTO/5,5,1\nCYCLE/OFF\nRAPID\nGOTO/5,5,60\n"},
    {"G0 Z50\nG95 G84 X0 Y0 Z-10 R2 F1.25\nG94 G85 X5 Z-8 F50\nG86 X6\nG89 X7 P200\nG80\n",
     "RAPID\nGOTO/0,0,50\nCYCLE/TAP,12,RAPTO,0,RTRCTO,48,MMPR,1.25\nGOTO/0,0,2\nCYCLE/BORE,10,RAPTO,0,RTRCTO,48,MMPM,50\nGOTO/5,0,2\n"
     "CYCLE/BORE,10,RAPTO,0,RTRCTO,48,MMPM,50,RAPID\nGOTO/6,0,2\nCYCLE/BORE,10,RAPTO,0,RTRCTO,48,MMPM,50,DWELL,0.2\nGOTO/7,0,2\nCYCLE/OFF\n"},
    // Repeats in G91: R from the initial level, Z from the R plane; a motion code ends the cycle,
    // and its feed move says the feed the cycle set.
    {"G0 Z50\nG91 G99 G81 X10 Z-7 R-48 K3 F100\nG90 G1 X0\n",
     "RAPID\nGOTO/0,0,50\nCYCLE/DRILL,7,RAPTO,0,MMPM,100\nGOTO/10,0,2\nGOTO/20,0,2\nGOTO/30,0,2\nCYCLE/OFF\n"
     "FEDRAT/100,MMPM\nGOTO/0,0,2\n"},
    {"G0 Z50\nG81 X10 R2 F100\nG83 X10 Z-5 R2 F100\nG81 X10 Z5 R2\nG81 X10 Z-5 R2 F0\nG18 G81 X10 Z-5 R2 F100\n",
     "RAPID\nGOTO/0,0,50\n",
     "emulator error condition: in.nc:2: G81 X10 R2 F100: cycle without its depth Z|"
     "emulator error condition: in.nc:3: G83 X10 Z-5 R2 F100: peck cycle without its step Q|"
     "emulator error condition: in.nc:4: G81 X10 Z5 R2: cycle bottom not below its R plane|"
     "emulator error condition: in.nc:5: G81 X10 Z-5 R2 F0: cycle without a feed|"
     "emulator error condition: in.nc:6: G18 G81 X10 Z-5 R2 F100: canned cycle outside the XY plane"},
    // Offsets are no motion: G92, G10 L2 with G54-G59, G10 L20 with G54.1, G52, G53.
    {"G0 X10 Y10 Z10\nG92 X0 Y0 Z0\nG0 X5\nG92.1\nX5\n",
     "RAPID\nGOTO/10,10,10\nRAPID\nGOTO/5,0,0\nRAPID\nGOTO/5,10,10\n"},
    {"G10 L2 P2 X100 Y50\nG55 G0 X0 Y0\nG54 X0\n", "RAPID\nGOTO/0,0,0\nRAPID\nGOTO/0,50,0\n"},
    {"G10 L20 P1 X5\nG0 X0\nG54.1 P01 Y0\n", "RAPID\nGOTO/0,0,0\nRAPID\nGOTO/-5,0,0\n"},
    {"G52 X10\nG0 X0 Y0\nG52 X0\nY1\n", "RAPID\nGOTO/0,0,0\nRAPID\nGOTO/10,1,0\n"},
    {"G10 L2 P1 Z-100\nG0 Z10\nG53 Z0\n", "RAPID\nGOTO/0,0,10\nRAPID\nGOTO/0,0,100\n"},
    {"G10 L2 X1\nG10 L2 P9 X1\nG10 L1 P1 R5\nG0 X1\n", "RAPID\nGOTO/1,0,0\n",
     "emulator error condition: in.nc:1: G10 L2 X1: G10 without its offset number P|"
     "emulator error condition: in.nc:2: G10 L2 P9 X1: G10 L2 offset number P9 out of range|"
     "in.nc:3: G10 L1 P1 R5: G10 L1 does not match the syntax of the controller"},
    // Home through an intermediate point, in the program's coordinates.
    {"G0 X10 Y10 Z10\nG91 G28 Z0\nG90 G28 X5 Y5\nG10 L2 P1 Z-100\nG30 Z0\n",
     "RAPID\nGOTO/10,10,10\nRAPID\nGOTO/10,10,0\nRAPID\nGOTO/5,5,0\nRAPID\nGOTO/0,0,0\nRAPID\nGOTO/0,0,0\n"
     "RAPID\nGOTO/0,0,100\n"},
    // Stops, compensation, coolant, spindle, feed per revolution, dwell.
    {"M0\nM1\nG43 H1 G0 Z50\nG41 D1 G1 X10 F100\nG41 D1 X20\nG42 D2 X30\nG40 X40\nG40 G49\n",
     "STOP\nOPSTOP\nRAPID\nGOTO/0,0,50\nCUTCOM/LEFT,1\nFEDRAT/100,MMPM\nGOTO/10,0,50\nGOTO/20,0,50\n"
     "CUTCOM/RIGHT,2\nGOTO/30,0,50\nCUTCOM/OFF\nGOTO/40,0,50\n"},
    {"M7\nM8\nM9\nG96 S200 M3\nS250\nG97 S1000 M4\nM5\nS900\nG95 G1 X1 F0.2\nG4 P1500\nG4 X2\n",
     "COOLNT/MIST\nCOOLNT/FLOOD\nCOOLNT/OFF\nSPINDL/200,SMM,CLW\nSPINDL/250,SMM,CLW\nSPINDL/1000,CCLW\nSPINDL/OFF\n"
     "FEDRAT/0.2,MMPR\nGOTO/1,0,0\nDELAY/1.5\nDELAY/2\n"},
    // Subprograms in the file: called with repeats, nested, "P" with the count before the number;
    // nothing after the main program's end is main-program flow.
    {"O1000\nG0 X0 Y0\nM98 P2000 L2\nG0 Z50\nM30\nO2000\nG91 G1 X10 F100\nM99\n",
     "RAPID\nGOTO/0,0,0\nFEDRAT/100,MMPM\nGOTO/10,0,0\nGOTO/20,0,0\nRAPID\nGOTO/20,0,50\nFINI\n"},
    {"M98 P20010\nG0 X1\nM2\nG0 X2\nO10\nM98 P11\nM99\nO11\nG91 G0 Y1\nG90\nM99\n",
     "RAPID\nGOTO/0,1,0\nRAPID\nGOTO/0,2,0\nRAPID\nGOTO/1,2,0\nFINI\n"},
    // A subprogram not in the file, unknown codes and the syntax of other dialects: one message
    // per block, which makes no motion.
    {"G0 X1\nG0 X5 M98 P5000\nG65 P9001 A1 B2\n#100=1\nG1 X[#1+2] F100\nM50 X5\nG0 X2\n",
     "RAPID\nGOTO/1,0,0\nRAPID\nGOTO/2,0,0\n",
     "in.nc:2: G0 X5 M98 P5000: M98 P5000 does not match the syntax of the controller: no program O5000 in this file|"
     "in.nc:3: G65 P9001 A1 B2: G65, A1, B2 does not match the syntax of the controller|"
     "in.nc:4: #100=1: #100=1 does not match the syntax of the controller|"
     "in.nc:5: G1 X[#1+2] F100: X, [#1+2] does not match the syntax of the controller|"
     "in.nc:6: M50 X5: M50 does not match the syntax of the controller"},
};

class IsoEmulationTable : public EmuFixture {};

TEST_F(IsoEmulationTable, BlocksToApt) {
    for (const Row& row : kRows) {
        emutest::Errors().clear();
        int ok = 0;
        std::string apt = Reverse(CeProject(""), row.nc, &ok);
        EXPECT_EQ(ok, 1) << row.nc;
        EXPECT_EQ(apt, row.apt) << row.nc;
        std::string shown;
        for (const std::string& m : Shown()) shown += (shown.empty() ? "" : "|") + m;
        EXPECT_EQ(shown, row.messages) << row.nc;
    }
}

}  // namespace

namespace {

// SYSTEM.CONTROLLER_RAPID_TYPE 1: a rapid block moves each axis at the same speed, so the path
// bends where the nearer axes arrive; 0 (or unset) keeps the straight line; feed moves stay straight.
TEST_F(IsoEmulationTable, RapidTypeMovesEachAxisAtItsSpeed) {
    struct Case {
        const char* type;
        const char* nc;
        const char* apt;
    } cases[] = {
        {"1", "G0 X10 Y-5 Z2\n", "RAPID\nGOTO/2,-2,2\nRAPID\nGOTO/5,-5,2\nRAPID\nGOTO/10,-5,2\n"},
        {"1", "G0 X4 Y4\nG1 X10 Y5 F100\n", "RAPID\nGOTO/4,4,0\nFEDRAT/100,MMPM\nGOTO/10,5,0\n"},
        {"0", "G0 X10 Y-5 Z2\n", "RAPID\nGOTO/10,-5,2\n"},
    };
    // With the machine's axis feeds: X twice as fast as Y and Z.
    std::string axes = "[axis \"X\"]\ntype = 1\ndir = 1, 0, 0\nfeed = 2000\n\n"
                       "[axis \"Y\"]\ntype = 1\ndir = 0, 1, 0\nfeed = 1000\n\n"
                       "[axis \"Z\"]\ntype = 1\ndir = 0, 0, 1\nfeed = 1000\n\n";
    int ok = 0;
    std::string apt =
        Reverse(CeProject(axes + emutest::CeMacro(
                                     {"INIT_REVPOST/*", "   SYSTEM.CONTROLLER_RAPID_TYPE = 1", "RETURN"})),
                "G0 X10 Y-8 Z2\n", &ok);
    EXPECT_EQ(apt, "RAPID\nGOTO/4,-2,2\nRAPID\nGOTO/10,-5,2\nRAPID\nGOTO/10,-8,2\n");
    for (const Case& c : cases) {
        std::string init = std::string("   SYSTEM.CONTROLLER_RAPID_TYPE = ") + c.type;
        int ok = 0;
        std::string apt = Reverse(CeProject(emutest::CeMacro({"INIT_REVPOST/*", init, "RETURN"})), c.nc, &ok);
        EXPECT_EQ(ok, 1) << c.nc;
        EXPECT_EQ(apt, c.apt) << c.type << " " << c.nc;
    }
}

} // namespace
