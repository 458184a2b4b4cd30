// Reverse posts (NC in, APT out) by the built-in emulation and by emulator macros, error
// conditions, bad NC input, perform levels, grammar tokens and the tool and origin tables.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/lists.h"
#include "emu_fixture.h"

namespace {

using emutest::CeMacro;
using emutest::CeProject;
using emutest::EmuFixture;

class ReversePost : public EmuFixture {};

TEST_F(ReversePost, BuiltInEmulationGolden) {
    int ok = 0;
    std::string apt = Reverse(CeProject(""),
                              "%\n"
                              "O1000 (BRACKET)\n"
                              "N10 G90 G21 T3 M06\n"
                              "N20 S1500 M03 M08\n"
                              "N30 G00 X0 Y0 Z50.\n"
                              "N40 X10. Y10 Z5\n"
                              "N50 G01 Z-2. F250\n"
                              "N60 X30\n"
                              "N70 G03 X40. Y20. I0 J10.\n"
                              "N80 G02 X50 Y10 R10\n"
                              "N90 G1 F300 Y0\n"
                              "/N95 X99\n"
                              "N100 G00 Z50 M09\n"
                              "N110 M05\n"
                              "N120 M30\n"
                              "%\n",
                              &ok);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(apt,
              "PPRINT/BRACKET\nUNITS/MM\nLOADTL/3\nSPINDL/1500,CLW\nCOOLNT/FLOOD\nRAPID\nGOTO/0,0,50\nRAPID\nGOTO/10,10,5\n"
              "FEDRAT/250,MMPM\nGOTO/10,10,-2\nGOTO/30,10,-2\nCIRCLE/30,20,-2,0,0,1,10\nGOTO/40,20,-2\n"
              "CIRCLE/40,10,-2,0,0,-1,10\nGOTO/50,10,-2\nFEDRAT/300,MMPM\nGOTO/50,0,-2\nRAPID\nGOTO/50,0,50\n"
              "COOLNT/OFF\nSPINDL/OFF\nFINI\n");
    EXPECT_TRUE(Shown().empty()) << Shown().front();
}

// Registers X and Y (X in thousandths without a decimal point), T; M06 calls its grammar macro
// after its own processing; G01 selects MOTION.LINEAR and activates COOLNT.ON; the block macro
// writes the APT from the modal TAPE variables.
std::string MacroProject(const std::string& extra = "") {
    return CeProject(
        "[register \"X\"]\nmodal = 1\nformat.1.unitOut = \"MM\"\nformat.1.unitIn = \"MM\"\n"
        "format.1.decDigits = 3\nformat.1.decPoint = \"N\"\n\n"
        "[register \"Y\"]\nmodal = 1\nformat.1.unitOut = \"INCH\"\nformat.1.unitIn = \"MM\"\n"
        "format.1.decDigits = 3\nformat.1.decPoint = \"Y\"\n\n"
        "[register \"T\"]\nmodal = 1\n\n"
        "[register \"G\"]\nmodal = 1\n\n"
        "[register \"M\"]\nmodal = 1\n\n"
        "[function \"M06\"]\ngramMacro = \"TOOLCHG\"\ninstruction = 2\n\n"
        "[function \"G01\"]\ngroup = \"MOTION\"\nmember = \"LINEAR\"\nactivates = \"COOLNT.ON\"\n\n"
        "[group \"MOTION\"]\ninitial = \"POSITION\"\nmember.1 = \"POSITION\", ~\nmember.2 = \"LINEAR\", ~\n\n"
        "[group \"COOLNT\"]\ninitial = \"OFF\"\nmember.1 = \"ON\", ~\nmember.2 = \"OFF\", ~\n\n" +
        CeMacro({"INIT_REVPOST/*", "   SYSTEM.CODE_SPACE = 0", "RETURN"}) +
        CeMacro({"TOOLCHG/*", "   OUTPUT ('LOADTL/', TAPE.T, NEWLIN)", "RETURN"}) +
        CeMacro({"BLOCK/*", "   IF (TAPE.G = 1)",
                 "      OUTPUT ('GOTO/', TAPE.X, ',', TAPE.Y, ' $$ ', MODE.MOTION, ' ', MODE.COOLNT, NEWLIN)",
                 "   ENDIF", "RETURN"}) +
        extra);
}

TEST_F(ReversePost, MacrosAndTapeVariables) {
    int ok = 0;
    std::string apt = Reverse(MacroProject(), "T2 M06\nG01 X1500 Y2.\nY.5\nX2.25\n", &ok);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(apt, "LOADTL/2\nGOTO/1.5,50.8 $$ LINEAR ON\nGOTO/1.5,12.7 $$ LINEAR ON\nGOTO/2.25,12.7 $$ LINEAR ON\n");
    EXPECT_TRUE(Shown().empty()) << Shown().front();
}

// Error conditions: state, driven word, condition or macro, and the kind of their message.
struct ConditionCase {
    const char* name;
    const char* fields;     // the ce-error section's fields
    int result;             // of the run
    const char* messages;   // shown, joined by "|"
    int errors, warnings;
    const char* apt;        // GOTO lines written
};

class Conditions : public EmuFixture, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(Conditions, RaiseMessage70) {
    const ConditionCase& c = GetParam();
    std::string project = CeProject(std::string("[ce-error]\nid = 1\nname = \"LIMIT\"\n") + c.fields + "\n\n" +
                                    CeMacro({"OVER/*", "   RETURN (TAPE.X > 100)"}));
    int ok = -1;
    std::string apt = Reverse(project, "G1 X50\nX150\nY10\nX200\nX20\n", &ok);
    EXPECT_EQ(ok, c.result);
    std::string shown;
    for (const std::string& e : Shown()) shown += (shown.empty() ? "" : "|") + e;
    EXPECT_EQ(shown, c.messages);
    EXPECT_EQ(ctx->run->errors, c.errors);
    EXPECT_EQ(ctx->run->warnings, c.warnings);
    std::string gotos;
    for (size_t at = apt.find("GOTO/"); at != std::string::npos; at = apt.find("GOTO/", at + 1))
        gotos += apt.substr(at + 5, apt.find('\n', at) - at - 5) + ";";
    EXPECT_EQ(gotos, c.apt);
}

const char* const kAllGotos = "50,0,0;150,0,0;150,10,0;200,10,0;20,10,0;";

INSTANTIATE_TEST_SUITE_P(
    Emu, Conditions,
    ::testing::Values(
        ConditionCase{"OnDriven",
                      "driven = \"X\"\ncondition = \"TAPE.X > 100\"\nmessage = \"X over 100\"\nflags = 0x280", 1,
                      "emulator error condition: X over 100 (in.nc, line 2)|"
                      "emulator error condition: X over 100 (in.nc, line 4)",
                      2, 0, kAllGotos},
        ConditionCase{"NotDriven", "condition = \"TAPE.X > 100\"\nmessage = \"X over 100\"\nflags = 0x480", 1,
                      "emulator error condition: X over 100 (in.nc, line 2)|"
                      "emulator error condition: X over 100 (in.nc, line 3)|"
                      "emulator error condition: X over 100 (in.nc, line 4)",
                      0, 3, kAllGotos},
        ConditionCase{"Once", "driven = \"X\"\ncondition = \"TAPE.X > 100\"\nmessage = \"once\"\nflags = 0x300", 1,
                      "emulator error condition: once (in.nc, line 2)", 1, 0, kAllGotos},
        ConditionCase{"Off", "condition = \"TAPE.X > 100\"\nflags = 0x240", 1, "", 0, 0, kAllGotos},
        ConditionCase{"ByMacro", "driven = \"X\"\nmacro = \"OVER\"\nmessage = \"by macro\"\nflags = 0x280", 1,
                      "emulator error condition: by macro (in.nc, line 2)|"
                      "emulator error condition: by macro (in.nc, line 4)",
                      2, 0, kAllGotos},
        ConditionCase{"Stops", "driven = \"X\"\ncondition = \"TAPE.X > 100\"\nmessage = \"stop\"\nflags = 0xA80", 0,
                      "emulator error condition: stop (in.nc, line 2)", 1, 0, "50,0,0;150,0,0;"}),
    [](const ::testing::TestParamInfo<ConditionCase>& i) { return std::string(i.param.name); });

// Bad NC input is reported with its line; the run goes on, or stops when the message definition
// says so.
TEST_F(ReversePost, BadInputReportedWithLine) {
    std::string longBlock = "X" + std::string((1u << 20) + 10, '1');
    std::string nc = "G1 X1\nQ5 X2\nX1.2.3 Y3\n" + longBlock + "\nX4\n";
    int ok = 0;
    std::string apt = Reverse(MacroProject(), nc, &ok);
    EXPECT_EQ(ok, 1);
    std::string shown;
    for (const std::string& e : Shown()) shown += e + "|";
    EXPECT_EQ(shown,
              "in.nc:2: Q5 X2: Q5 does not match the syntax of the controller|"
              "in.nc:3: X1.2.3 Y3: X1.2.3 does not match the syntax of the controller|line too long: in.nc, line 4|");
    // A block with a word the grammar cannot read is not carried out at all.
    EXPECT_EQ(apt, "GOTO/0.001,0 $$ LINEAR ON\nGOTO/0.004,0 $$ LINEAR ON\n");
}

TEST_F(ReversePost, StoppingMessageEndsTheRun) {
    std::string prj = Write("emu.ce", MacroProject());
    std::string in = Write("in.nc", "G1 X1\nX1.2.3\nX4\n");
    ASSERT_EQ(ZelAPI_LoadProject(prj.c_str(), ctx), 1);
    ZelAPI_POST_ErrMsgAppend(ctx, 44, "%s does not match the syntax of %s", ZMSG_ERROR | ZMSG_STOP | ZMSG_FORMAT);
    ZelAPI_POST_SetTapeName(ctx, in.c_str());
    ZelAPI_POST_SetClName(ctx, (dir + "/out.apt").c_str());
    ASSERT_EQ(ZelAPI_POST_GetEiSo2aPt(ctx), 1);
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 0);
    EXPECT_EQ(emutest::ReadFile(dir + "/out.apt"), "GOTO/0.001,0 $$ LINEAR ON\n");
}

// Emulator mode over the test lines: each node is one block.
TEST_F(ReversePost, TestLinesAreBlocks) {
    std::string prj = Write("emu.ce", CeProject(""));
    ASSERT_EQ(ZelAPI_LoadProject(prj.c_str(), ctx), 1);
    ZelStrNode* list = ZelAPI_POST_AddtList(nullptr, "G0 X1 Y2 Z3");
    ZelAPI_POST_AddtList(list, "(DONE)");
    ZelAPI_POST_SetGloblList(ctx, list);
    ZelAPI_POST_SetClName(ctx, (dir + "/list.apt").c_str());
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 1), 1);
    EXPECT_EQ(emutest::ReadFile(dir + "/list.apt"), "RAPID\nGOTO/1,2,3\nPPRINT/DONE\n");
    ZelAPI_POST_SetGloblList(ctx, nullptr);
    zel::StrListFree(list);
}

// Perform levels after the run and the grammar tokens of the last block.
TEST_F(ReversePost, PerformLevelsAndTokens) {
    struct Case {
        const char* nc;
        const char* levels;  // "name*repeat" from level 0
    } cases[] = {
        {"O1000\nX1\n", "O1000*1"},
        // The input ends inside the called programs.
        {"O1000\nM98 P2000 L3\nM30\nO2000\nX1\n", "O1000*1 O2000*3"},
        {"O1000\nM98 P2000\nM30\nO2000\nM98 P3000 L2\nM99\nO3000\nX1\n", "O1000*1 O2000*1 O3000*2"},
        {"O1000\nM98 P2000\nG0 X1 Y2\nM30\nO2000\nM99\n", "O1000*1"},
        {"X1\nM99\n", "IN*1"},
    };
    for (const Case& c : cases) {
        Reverse(CeProject(""), c.nc);
        ZelPerformLevel pl;
        ASSERT_EQ(ZelAPI_POST_pErformLevel(ctx, &pl), 1) << c.nc;
        std::string got;
        for (int k = 0; k <= pl.current; ++k)
            got += (k ? " " : "") + std::string(pl.level[k].cmd->text) + "*" + std::to_string(pl.level[k].repeat);
        EXPECT_EQ(got, c.levels) << c.nc;
    }
    // The last block of the last run: case 5 ends with "M99".
    ZelGramToken* t = ctx->work->tokens;
    ASSERT_NE(t, nullptr);
    char name[128];
    ASSERT_EQ(ZelAPI_POST_GetGramUserName(ctx->prj->grammar, t, 1, name), 1);
    EXPECT_STREQ(name, "M");
    EXPECT_STREQ(t->value, "99");
    EXPECT_STREQ(t->tapeVar, "TAPE.M");
    EXPECT_EQ(t->next, nullptr);
    // Outside the emulator mode there are no perform levels.
    ZelAPI_POST_SetEiSo2aPt(ctx, 0);
    ZelPerformLevel pl;
    EXPECT_EQ(ZelAPI_POST_pErformLevel(ctx, &pl), 0);
}

// The emulator's macro statements: PERFORM calls a subprogram after the block, PARSER carries a text
// out as the next block, TOKEN gives the examine tools a text's tokens; bad arguments are reported
// and change nothing.
TEST_F(ReversePost, PerformParserAndTokenStatementsOfTheEmulator) {
    std::string project = CeProject(
        "[register \"G\"]\nmodal = 1\n\n[register \"X\"]\nmodal = 1\n\n[register \"Y\"]\nmodal = 1\n\n"
        "[register \"M\"]\nmodal = 1\n\n[register \"Q\"]\nmodal = 0\n\n" +
        CeMacro({"BLOCK/*", "   SYSTEM.CE_DEFAULT = 1", "   IF (TAPE.Q = 1)", "      PERFORM (2000, 2)", "   ENDIF",
                 "   IF (TAPE.Q = 2)", "      PARSER ('G0 X7 Y8')", "   ENDIF", "   IF (TAPE.Q = 3)",
                 "      TOKEN ('G1 X3')", "   ENDIF", "   IF (TAPE.Q = 4)", "      PERFORM ('A')",
                 "      PERFORM (4711)", "   ENDIF", "   TAPE.Q = 0", "RETURN"}));
    int ok = 0;
    std::string apt = Reverse(project, "G0 X1 Q1\nG0 X2 Q2\nG0 X3 Q4\nM30\nO2000\nG0 Y5\nM99\n", &ok);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(apt, "RAPID\nGOTO/1,0,0\nRAPID\nGOTO/1,5,0\nRAPID\nGOTO/1,5,0\nRAPID\nGOTO/2,5,0\n"
                   "RAPID\nGOTO/7,8,0\nRAPID\nGOTO/3,8,0\nFINI\n");
    const std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), 2u) << ::testing::PrintToString(shown);
    EXPECT_NE(shown[0].find("wrong number of arguments for PERFORM"), std::string::npos) << shown[0];
    EXPECT_NE(shown[1].find("no program O4711"), std::string::npos) << shown[1];

    // TOKEN: at a break after it the examine tools see the tokens of its text.
    static GlVar seenCtx = nullptr;
    static std::vector<std::string> seen;
    seenCtx = ctx;
    seen.clear();
    ZelAPI_LoadPostDbmainCallback([] {
        std::string text;
        for (ZelGramToken* t = seenCtx->work->tokens; t; t = t->next)
            text += std::string(t->value ? t->value : "") + (t->tapeVar ? std::string("=") + t->tapeVar : "") + " ";
        seen.push_back(text);
    });
    ASSERT_EQ(ZelAPI_LoadProject(Write("emu.ce", project).c_str(), ctx), 1);
    ZelAPI_POST_SetTapeName(ctx, Write("in.nc", "G0 X1 Q3\n").c_str());
    ZelAPI_POST_SetClName(ctx, (dir + "/out.apt").c_str());
    ctx->debug->debuggerOn = 1;
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    ctx->debug->debuggerOn = 0;
    ZelAPI_LoadPostDbmainCallback(nullptr);
    EXPECT_NE(std::find(seen.begin(), seen.end(), "1=TAPE.G 3=TAPE.X "), seen.end()) << ::testing::PrintToString(seen);
}

// A grammar's perform word calls a subprogram of the file and its program-end symbol returns from
// it; the same symbol at the top and the end of the main program does not end it.
TEST_F(ReversePost, PerformWordAndProgramEndOfTheGrammar) {
    std::string project = CeProject(
        "[grammar-symbol]\nctlSymbol = \"CALL\"\nflags1 = 0x20000000\n\n"
        "[grammar-symbol]\nctlSymbol = \"%\"\nflags1 = 0x000000c0\n\n"
        "[register \"G\"]\nmodal = 1\n\n[register \"X\"]\nmodal = 1\n\n[register \"Y\"]\nmodal = 1\n\n"
        "[register \"M\"]\nmodal = 1\n\n");
    int ok = 0;
    std::string apt = Reverse(project, "%\nCALL 2000\nG0 X1\nM30\n%\nO2000\nG0 Y5\n%\n", &ok);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(apt, "RAPID\nGOTO/0,5,0\nRAPID\nGOTO/1,5,0\nFINI\n");
    EXPECT_TRUE(Shown().empty()) << Shown().front();
}

// Tokens read by a grammar symbol keep their definition after the project is replaced.
TEST_F(ReversePost, TokensOutliveTheGrammar) {
    std::string grammar = "[grammar-symbol]\nctlSymbol = \"MSG\"\nctlSyntax = \"*\"\nflags1 = 0x02000000\n\n";
    EXPECT_EQ(Reverse(CeProject(grammar), "MSG HELLO WORLD\n"), "");
    ZelGramToken* t = ctx->work->tokens;
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(ZelAPI_LoadProject(Write("other.ce", CeProject("")).c_str(), ctx), 1);
    ASSERT_EQ(ctx->prj->grammar, nullptr);
    char name[128];
    ASSERT_EQ(ZelAPI_POST_GetGramUserName(nullptr, t, 1, name), 1);
    EXPECT_STREQ(name, "MSG");
    EXPECT_EQ(t->def->flags1, 0x02000000u);
    EXPECT_STREQ(t->value, "HELLO WORLD");
    EXPECT_EQ(t->tapeVar, nullptr);
}

// Tool corrections and work offsets reach the TAPE variables of the built-in emulation.
TEST_F(ReversePost, ToolAndOriginTables) {
    std::string project = CeProject(
        "[ce-tool]\nnumber = 7\nname = \"D10\"\ndiameter = 10\nradius = 5\nlength = 120.5\n\n"
        "[ce-origin \"G55\"]\nindex = 2\ncount = 2\naxes = \"X\", \"Z\"\nvalues = 100, -250\n\n" +
        CeMacro({"INIT_REVPOST/*", "   SYSTEM.CODE_SPACE = 0", "RETURN"}) +
        CeMacro({"BLOCK/*", "   SYSTEM.CE_DEFAULT = 1", "   IF (TAPE.M = 6)",
                 "      OUTPUT ('$$ ', TAPE.TOOL.LENGTH, ' ', TAPE.TOOL.RADIUS, NEWLIN)", "   ENDIF", "RETURN"}) +
        CeMacro({"FINAL/*", "   OUTPUT ('$$ ', TAPE.ORIGIN.X, ' ', TAPE.ORIGIN.Z, NEWLIN)", "RETURN"}));
    int ok = 0;
    std::string apt = Reverse(project, "T7 M6\nG55 G0 X1 M8\n", &ok);
    EXPECT_EQ(ok, 1);
    // In G55 the machine's Z 0 is Z 250 of the program.
    EXPECT_EQ(apt, "$$ 120.5 5\nLOADTL/7\nCOOLNT/FLOOD\nRAPID\nGOTO/1,0,250\n$$ 100 -250\n");
    EXPECT_TRUE(Shown().empty()) << Shown().front();
}

// The instruction of a function code decides what its word does: processing (mode selection and
// the built-in emulation), its grammar macro, both in either order, or nothing.
TEST_F(ReversePost, InstructionsOfAFunctionCode) {
    struct Case {
        int instruction;
        const char* apt;
    } cases[] = {
        {0, "$$ ON\nCOOLNT/FLOOD\nRAPID\nGOTO/1,0,0\n"},
        {1, "$$ OFF\nRAPID\nGOTO/1,0,0\n"},
        {2, "$$ ON\nCOOLNT/FLOOD\nRAPID\nGOTO/1,0,0\n"},
        {3, "$$ OFF\nCOOLNT/FLOOD\nRAPID\nGOTO/1,0,0\n"},
        {4, "RAPID\nGOTO/1,0,0\n"},
        {5, ""},
    };
    for (const Case& c : cases) {
        std::string project = CeProject(
            "[function \"M08\"]\ngroup = \"COOLNT\"\nmember = \"ON\"\ngramMacro = \"COOL\"\ninstruction = " +
            std::to_string(c.instruction) +
            "\n\n[group \"COOLNT\"]\ninitial = \"OFF\"\nmember.1 = \"ON\", ~\nmember.2 = \"OFF\", ~\n\n" +
            CeMacro({"INIT_REVPOST/*", "   SYSTEM.CODE_SPACE = 0", "RETURN"}) +
            CeMacro({"COOL/*", "   OUTPUT ('$$ ', MODE.COOLNT, NEWLIN)", "RETURN"}));
        int ok = 0;
        EXPECT_EQ(Reverse(project, "G0 M08 X1\n", &ok), c.apt) << c.instruction;
        EXPECT_EQ(ok, 1);
    }
    EXPECT_TRUE(Shown().empty()) << Shown().front();
}

// A function code's APT statements are its conversion: each statement whose condition holds, its
// arguments evaluated on the block's TAPE and register values; the built-in emulation leaves the
// code out.
TEST_F(ReversePost, AptStatementsOfFunctionCodes) {
    std::string project = CeProject(
        "[function \"M08\"]\ngroup = \"COOLNT\"\nmember = \"ON\"\napt.1 = \"COOLNT/MIST\", ~\n\n"
        "[function \"M50\"]\napt.1 = \"SPINDL/\\x01REGISTER.S.VALUE*2\\x01,CLW\", \"TAPE.S > 0\"\n"
        "apt.2 = \"COOLNT/THRU\", ~\napt.3 = \"SPINDL/OFF\", \"TAPE.S < 1\"\n\n"
        "[register \"S\"]\nmodal = 1\n\n[register \"M\"]\nmodal = 1\n\n[register \"G\"]\nmodal = 1\n\n"
        "[register \"X\"]\nmodal = 1\n\n[group \"COOLNT\"]\ninitial = \"OFF\"\nmember.1 = \"ON\", ~\nmember.2 = \"OFF\", ~\n\n" +
        CeMacro({"INIT_REVPOST/*", "   SYSTEM.CODE_SPACE = 0", "RETURN"}));
    int ok = 0;
    EXPECT_EQ(Reverse(project, "M50 S450\nS0 M50\nG0 M08 X1\nM09\n", &ok),
              "SPINDL/900,CLW\nCOOLNT/THRU\nCOOLNT/THRU\nSPINDL/OFF\nCOOLNT/MIST\nRAPID\nGOTO/1,0,0\nCOOLNT/OFF\n");
    EXPECT_EQ(ok, 1);
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    // An argument that does not evaluate is reported and its statement left out.
    project.replace(project.find("VALUE*2"), 7, "VALUE*(");
    EXPECT_EQ(Reverse(project, "M50 S450\n", &ok), "COOLNT/THRU\n");
    EXPECT_FALSE(Shown().empty());
}

std::vector<std::string>& Moves() {
    static std::vector<std::string> m;
    return m;
}
void OnMoveAxis(ZelAxis* a, const char*, double* v) { Moves().push_back(std::string(a->name) + "=" + std::to_string(*v).substr(0, 5)); }
void OnMoveAll() { Moves().push_back("all"); }

// Axis words move the machine axes of their registers, block by block.
TEST_F(ReversePost, AxisWordsMoveTheMachine) {
    std::string prj = Write("emu.ce", MacroProject());
    std::string in = Write("in.nc", "G0 X10000 Y1.\nX30000\nT1 M06\n");
    ASSERT_EQ(ZelAPI_LoadProject(prj.c_str(), ctx), 1);
    ZelComponent* table = ZelAPI_POST_AddComp(ctx, "TABLE");
    for (const char* name : {"X", "Y"}) ZelAPI_POST_NewEngin(ctx, name)->component = table;
    ZelAPI_POST_MachBuild(ctx);
    ZelAPI_POST_SetTapeName(ctx, in.c_str());
    ZelAPI_POST_SetClName(ctx, (dir + "/out.apt").c_str());
    Moves().clear();
    ZelAPI_LoadPostMoveMachineAxisCallBack(OnMoveAxis);
    ZelAPI_LoadPostMoveMachineAllCallBack(OnMoveAll);
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    ZelAPI_LoadPostMoveMachineAxisCallBack(nullptr);
    ZelAPI_LoadPostMoveMachineAllCallBack(nullptr);
    std::vector<std::string> expected = {"X=10.00", "Y=25.40", "all", "X=30.00", "all"};
    EXPECT_EQ(Moves(), expected);
    EXPECT_EQ(ZelAPI_POST_gEngin(ctx, "X")->value, 30);
}

std::vector<int>& Breaks() {
    static std::vector<int> b;
    return b;
}
int OnIsBreak(int index) {
    Breaks().push_back(index);
    return 0;
}
GlVar g_ctx = nullptr;
std::vector<int>& LineIndexes() {
    static std::vector<int> l;
    return l;
}
void OnJournalLine(const char* text) {
    if (text[0] == '>') LineIndexes().push_back(ZelAPI_GetAptLineIndex(g_ctx));
}

// Blocks end at the tape's end-of-block characters and at line ends; blank blocks are skipped;
// the debugger sees each block's line (0-based) and GetAptLineIndex its first line.
TEST_F(ReversePost, BlocksAndTheirLines) {
    struct Case {
        const char* tape;
        const char* nc;
        std::vector<int> lines;
        const char* apt;
    } cases[] = {
        {"", "G0 X1\r\n\r\nX2\r\n(C)\r\n", {1, 3, 4}, "RAPID\nGOTO/1,0,0\nRAPID\nGOTO/2,0,0\nPPRINT/C\n"},
        {"[tape]\nendOfBlock = \";\"\n\n", "G0 X1;X2;\nX3", {1, 1, 2}, "RAPID\nGOTO/1,0,0\nRAPID\nGOTO/2,0,0\nRAPID\nGOTO/3,0,0\n"},
    };
    g_ctx = ctx;
    for (const Case& c : cases) {
        std::string prj = Write("emu.ce", CeProject(c.tape));
        std::string in = Write("in.nc", c.nc);
        ASSERT_EQ(ZelAPI_LoadProject(prj.c_str(), ctx), 1);
        ZelAPI_POST_SetTapeName(ctx, in.c_str());
        ZelAPI_POST_SetClName(ctx, (dir + "/out.apt").c_str());
        ctx->debug->debuggerOn = 1;
        Breaks().clear();
        LineIndexes().clear();
        ZelAPI_LoadPostDbIsBreakCallback(OnIsBreak);
        ZelAPI_LoadJournalCallback(OnJournalLine);
        EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
        ZelAPI_LoadPostDbIsBreakCallback(nullptr);
        ZelAPI_LoadJournalCallback(nullptr);
        ctx->debug->debuggerOn = 0;
        std::vector<int> zeroBased;
        for (int l : c.lines) zeroBased.push_back(l - 1);
        EXPECT_EQ(Breaks(), zeroBased) << c.nc;
        EXPECT_EQ(LineIndexes(), c.lines) << c.nc;
        EXPECT_EQ(ZelAPI_GetAptLineIndex(ctx), 0) << "outside the run";
        EXPECT_EQ(emutest::ReadFile(dir + "/out.apt"), c.apt);
    }
}

}  // namespace
