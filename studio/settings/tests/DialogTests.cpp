// The settings dialogs' models on the sample project: what each reads, writes and generates, and the
// NC that the sample posts after each.
#include "SettingsFixture.h"

#include "settings/BlockNum.h"
#include "settings/Comments.h"
#include "settings/Coolant.h"
#include "settings/DataTables.h"
#include "settings/FeedrateTab.h"
#include "settings/ToolChange.h"
#include "settings/TurretIndex.h"
#include "settings/CutterComp.h"
#include "settings/CycleDef.h"
#include "settings/ThreadCycle.h"
#include "settings/InitFini.h"
#include "settings/PartNo.h"
#include "settings/Spindle.h"
#include "settings/protocol/MenuBlocks.h"

#include <algorithm>
#include <functional>

using namespace quintar;
using namespace quintar::settings;

namespace {

// Each test gets its own instance of this fixture. The tests drive the dialog models directly:
// Open reads the project into fields, the test sets fields as a user would, Confirm writes them
// back, and a second model opened afterwards shows what was really stored. Questions raised on the
// way take the answers queued in boxes, so these have to be queued before Confirm, in the order in
// which the questions come.
class Dialogs : public SettingsFixture {
protected:
    // NC text of the unchanged sample. Cases whose change must not reach the output compare with
    // it instead of with a golden file of their own.
    const std::string baseline = StudioTestFolder::Read(ENGINE_TESTDATA "/run/sample_mill3x.nc");
    // The added newline ties the match to the end of a line, so "= 7" does not match "= 77". The
    // start is not anchored: a longer line ending in the same text would match too, which is why
    // the expected lines carry their full indentation.
    bool Has(const char* macro, const std::string& line) {
        return Lines(macro).find(line + "\n") != std::string::npos;
    }
};

// The first half shows the default taken for a variable that has no line, the second half a write
// that has no macro to go to. The check list and the modified flag must stay untouched when
// Confirm returns false.
TEST_F(Dialogs, CoolantReadsDefaultsAndRefusesToCloseOnARefusedWrite) {
    // The sample stores FLOOD for this variable, as the next test shows. Without its line Open has
    // to fall back to the built-in default, MIST.
    DeleteMenuVariableLine(Ctx(), "GLOBAL.COOLANT_DEF", 0);
    CCoolant dlg;
    // A value preset before Open must not survive it: reading sets the default first, so 4 becomes
    // -1.
    dlg.outputMode = 4;
    ASSERT_TRUE(dlg.Open());
    EXPECT_EQ(dlg.defaultCoolant, "MIST");
    EXPECT_EQ(dlg.outputMode, -1);
    EXPECT_EQ(dlg.Code("OFF").code, "M09");
    EXPECT_EQ(dlg.Code("MIST").code, "");

    // The macro is removed after Open, so reading succeeded and the write is what fails. The box
    // has to name the variable that was refused.
    Unload("INIT/*");
    EXPECT_FALSE(dlg.Confirm());
    EXPECT_EQ(ZelAPI_POST_GetCheckList(Ctx()), 0u);
    EXPECT_EQ(Studio().projectModified, 0);
    EXPECT_NE(boxes.LastText().Find("GLOBAL.COOLANT_DEF"), -1);
}

TEST_F(Dialogs, CoolantWritesItsVariablesModesAndBlock) {
    CCoolant dlg;
    ASSERT_TRUE(dlg.Open());
    EXPECT_EQ(dlg.defaultCoolant, "FLOOD");
    dlg.Code("FLOOD").code = "M08";
    dlg.Code("MIST").code = "M07";
    dlg.outputMode = 0;
    boxes.Answer(IDYES);
    ASSERT_TRUE(dlg.Confirm());
    EXPECT_EQ(dlg.lastOutcome, BlockOutcome::Inserted);
    EXPECT_TRUE(Has("INIT/*", "   GLOBAL.COOLANT_DEF = 'FLOOD'"));
    EXPECT_TRUE(Has("INIT/*", "   GLOBAL.COOLANT_BLOCK = 0"));
    EXPECT_EQ(ZelAPI_POST_GetCheckList(Ctx()), CCoolant::kCheckBit);
    EXPECT_EQ(Studio().projectModified, 1);
    for (const std::string& line : CCoolant::GeneratedLines())
        EXPECT_TRUE(Has("COOLNT/*", line)) << line;

    // A second confirmation finds the block and writes nothing more.
    const std::string lines = Lines("COOLNT/*");
    // No answer is queued for this second round, because a block that is already present is left
    // as it is without asking.
    CCoolant again;
    ASSERT_TRUE(again.Open());
    EXPECT_EQ(again.Code("MIST").code, "M07");
    // Cleared so that the flag tells about the second confirmation alone. Equal text before and
    // after must leave it at 0.
    Studio().projectModified = 0;
    ASSERT_TRUE(again.Confirm());
    EXPECT_EQ(again.lastOutcome, BlockOutcome::Present);
    EXPECT_EQ(Lines("COOLNT/*"), lines);
    EXPECT_EQ(Studio().projectModified, 0);
}

// In emulator mode the start-up variables are still written, here with the unchanged output mode
// -1, but the command macro gets no block and no question comes up.
TEST_F(Dialogs, CoolantInEmulatorModeLeavesTheMacroAlone) {
    Studio().emulatorMode = 1;
    CCoolant dlg;
    ASSERT_TRUE(dlg.Open());
    dlg.Code("MIST").code = "M07";
    const std::string lines = Lines("COOLNT/*");
    ASSERT_TRUE(dlg.Confirm());
    EXPECT_EQ(Lines("COOLNT/*"), lines);
    EXPECT_TRUE(Has("INIT/*", "   GLOBAL.COOLANT_BLOCK = -1"));
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Each case: the dialog's model OK'd on the sample (or a changed copy), the sample posted, the NC
// compared with its reviewed golden file.
TEST_F(Dialogs, CoolantNcCases) {
    const struct {
        const char* name;
        bool withoutMacro;
        int answer;
    } cases[] = {{"coolant-no", false, IDNO}, {"coolant-yes", false, IDYES}, {"coolant-new-macro", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading the sample again undoes the previous case, so the cases do not depend on their
        // order.
        Load(SAMPLES_DIR "/mill3x.prj");
        if (c.withoutMacro) Unload("COOLNT/*");
        CCoolant dlg;
        ASSERT_TRUE(dlg.Open());
        dlg.Code("FLOOD").code = "M07";
        dlg.outputMode = 0;
        boxes.Clear();
        if (c.answer) boxes.Answer(c.answer);
        ASSERT_TRUE(dlg.Confirm());
        const std::string nc = Post();
        // Declining keeps the block out of the custom macro. The new FLOOD code and the start-up
        // variables are written all the same, and this comparison shows that they do not change
        // the NC by themselves.
        if (c.answer == IDNO)
            EXPECT_EQ(nc, baseline);
        else
            ExpectGoldenNc(nc, c.name);
    }
}

// Covers the register chooser, codes taken over from another mode group, and the register lists
// handed on for the assigned codes. The second model then checks that the choice is read back and
// can be withdrawn.
TEST_F(Dialogs, SpindleRegisterChooserCodesAndBlock) {
    std::vector<std::pair<ZelFunction*, std::vector<std::string>>> lists;
    // Records the function and both name lists, joined with add first, for each call. For register
    // S the joined result is {"S", "None"}.
    SetMemberRegisterListHandler([&](ZelFunction*, ZelFunction* f, const std::vector<std::string>& add,
                                     const std::vector<std::string>& out) {
        std::vector<std::string> names = add;
        names.insert(names.end(), out.begin(), out.end());
        lists.push_back({f, names});
        return 1;
    });
    CSpindle dlg;
    ASSERT_TRUE(dlg.Open());
    EXPECT_DOUBLE_EQ(dlg.defaultSpeed, 1000);
    EXPECT_EQ(dlg.spindleRegister, "None");
    EXPECT_EQ(dlg.registerIndex, 0);
    EXPECT_EQ(dlg.outputMode, -1);
    EXPECT_EQ(dlg.Code("CLW").code, ""); // the sample's group is SPINDL
    // The chooser works with positions in registers, so a register is selected by looking up its
    // name rather than by a fixed index.
    dlg.registerIndex = FindRegisterChoice(dlg.registers, "S");
    dlg.Code("CLW").code = "M03";
    dlg.Code("CCLW").code = "M04";
    dlg.Code("OFF").code = "M05";
    dlg.outputMode = 0;
    boxes.Answer(IDYES).Answer(IDYES).Answer(IDYES).Answer(IDYES);
    ASSERT_TRUE(dlg.Confirm());
    EXPECT_EQ(boxes.Boxes().size(), 4u); // M03, M04, M05 held by SPINDL; the custom macro
    EXPECT_TRUE(Has("INIT/*", "   SYSTEM.SPINDLE_NAME = \"S\""));
    EXPECT_TRUE(Has("INIT/*", "   GLOBAL.SPINDLE_DEF = 'CLW'"));
    EXPECT_TRUE(Has("INIT/*", "   GLOBAL.SPINDLE_RPM = 1000.000000"));
    ASSERT_EQ(lists.size(), 2u); // after CLW and CCLW
    EXPECT_EQ(lists[0].first, ZelAPI_POST_GpFunc(Ctx(), "M03"));
    EXPECT_EQ(lists[0].second, (std::vector<std::string>{"S", "None"}));
    EXPECT_EQ(dlg.lastOutcome, BlockOutcome::Inserted);
    // The handler holds references to locals of this test, so it has to be taken out before they
    // go out of scope. The second confirmation below therefore runs without it.
    SetMemberRegisterListHandler({});

    CSpindle again;
    ASSERT_TRUE(again.Open());
    EXPECT_EQ(again.registers[static_cast<size_t>(again.registerIndex)].text, "S");
    EXPECT_EQ(again.Code("CCLW").code, "M04");
    again.registerIndex = 0; // "None" writes an empty name
    ASSERT_TRUE(again.Confirm());
    EXPECT_TRUE(Has("INIT/*", "   SYSTEM.SPINDLE_NAME = \"\""));
}

// The texts contain both kinds of quotes to test the escaping on the way out and its reversal on
// the way in. The block part covers a declined insertion first and a created macro afterwards.
TEST_F(Dialogs, CommentTextsAreEscapedAndTheBlockDependsOnHowItIsWritten) {
    CComments dlg;
    ASSERT_TRUE(dlg.Open());
    EXPECT_EQ(dlg.resetSeqno, 1);
    EXPECT_EQ(dlg.onOff, 0);
    dlg.prefix = "(\"";
    dlg.suffix = "it's)";
    dlg.onOff = 1;
    // No refuses just the block. Confirm still succeeds and the variables are stored, as the lines
    // checked below show.
    boxes.Answer(IDNO);
    ASSERT_TRUE(dlg.Confirm());
    EXPECT_EQ(dlg.lastOutcome, BlockOutcome::Declined);
    // In a double-quoted literal the double quote needs a backslash: (" becomes "(\"" in the
    // macro. The apostrophe in the suffix stays single, since doubling it belongs to single-quoted
    // literals.
    EXPECT_TRUE(Has("INIT/*", "   GLOBAL.COMMENT_PREFIX = \"(\\\"\""));
    EXPECT_TRUE(Has("INIT/*", "   GLOBAL.COMMENT_SUFFIX = \"it's)\""));
    CComments again;
    ASSERT_TRUE(again.Open());
    EXPECT_EQ(again.prefix, "(\"");
    EXPECT_EQ(again.suffix, "it's)");
    EXPECT_EQ(again.onOff, 1);

    Unload("PPRINT/*");
    ASSERT_TRUE(again.Confirm());
    EXPECT_EQ(again.lastOutcome, BlockOutcome::Created);
    EXPECT_FALSE(Has("PPRINT/*", "      !SYSTEM.CODE_SPACE = 0"));
    EXPECT_TRUE(Has("PPRINT/*", "         OUTPUT(\" \",NEWLIN)"));
    // The argument selects one of two variants of the block, and the one for false is exactly one
    // line longer.
    EXPECT_EQ(CComments::GeneratedLines(false).size(), CComments::GeneratedLines(true).size() + 1);
    EXPECT_TRUE(again.LastWizardStep());
}

TEST_F(Dialogs, BlockNumberDefaultsStatementAndTwoSeqnoLines) {
    CBlockNum dlg;
    ASSERT_TRUE(dlg.Open());
    EXPECT_DOUBLE_EQ(dlg.start, 1.0);
    EXPECT_DOUBLE_EQ(dlg.increment, 1.0);
    EXPECT_DOUBLE_EQ(dlg.maximum, 9999.0);
    EXPECT_EQ(dlg.onOff, 0);
    EXPECT_EQ(dlg.registerName, "N");
    EXPECT_EQ(dlg.registers[0].text, "None (value only)");
    dlg.start = 100;
    dlg.increment = 5;
    dlg.onOff = 1;
    ASSERT_TRUE(dlg.Confirm());
    EXPECT_EQ(dlg.lastOutcome, BlockOutcome::Created);
    // Start and increment are written with six decimals, so 100 and 5 appear as 100.000000 and
    // 5.000000, and onOff 1 becomes the word ON.
    EXPECT_EQ(dlg.Statement(), "   SEQNO(START=100.000000,INCR=5.000000,SPACE=1,ON,ADDSPACE=0,\"N\")");
    EXPECT_TRUE(Has("INIT_CFG/*", dlg.Statement()));

    // Two SEQNO lines: the dialog shows the last, and OK leaves one line with the new values.
    ZelLine* start = Macro("INIT_CFG/*")->first->next;
    // The created macro begins with its head and the start marker, so start is the marker and this
    // line lands ahead of the dialog's own statement. The dialog must read the later one: 100 and
    // ON, not 7 and OFF.
    ZelAPI_POST_MacAlin(start, "   SEQNO(START=7,INCR=2,OFF)");
    CBlockNum again;
    ASSERT_TRUE(again.Open());
    EXPECT_DOUBLE_EQ(again.start, 100);
    EXPECT_EQ(again.onOff, 1);
    // Changing one value makes the surviving line recognizable: INCR=10.000000 has to be there and
    // START=7 gone.
    again.increment = 10;
    ASSERT_TRUE(again.Confirm());
    EXPECT_EQ(again.lastOutcome, BlockOutcome::Replaced);
    const std::string lines = Lines("INIT_CFG/*");
    EXPECT_EQ(lines.find("START=7"), std::string::npos);
    EXPECT_NE(lines.find("INCR=10.000000"), std::string::npos) << lines;

    again.registerIndex = 0; // value only
    ASSERT_TRUE(again.Confirm());
    // The entry without a register is written as "@" in this statement, whereas the register
    // variables of the other dialogs store an empty name.
    EXPECT_TRUE(Has("INIT_CFG/*", "   SEQNO(START=100.000000,INCR=10.000000,SPACE=1,ON,ADDSPACE=0,\"@\")"));
}

// One dialog serves four modes, each with its own macro and check-list bit from StartupModeOf. The
// text goes out as OUTPUT lines and has to come back from them.
TEST_F(Dialogs, StartupLinesRoundTripPerMode) {
    for (int mode = 0; mode < 4; ++mode) {
        SCOPED_TRACE(mode);
        // A new load for each mode also clears the check list, which lets the test below compare
        // it with a single bit.
        Load(SAMPLES_DIR "/mill3x.prj");
        CInitFini dlg;
        dlg.SetMode(mode);
        ASSERT_TRUE(dlg.Open());
        EXPECT_EQ(dlg.text, "");
        // Four typed lines give three statements. The blanks around "  G40 G49 " are trimmed, the
        // empty line is dropped, the line that opens with a double quote goes out unchanged as an
        // expression, and the last one becomes a single-quoted literal with its apostrophe
        // doubled.
        dlg.text = "  G40 G49 \r\n\r\n\"(\" + GLOBAL.X + \")\"\r\nIT'S, OK";
        ASSERT_TRUE(dlg.Confirm());
        EXPECT_EQ(dlg.lastOutcome, BlockOutcome::Created);
        const char* macro = StartupModeOf(mode).macro;
        EXPECT_TRUE(Has(macro, "   OUTPUT('G40 G49', NEWLIN)"));
        EXPECT_TRUE(Has(macro, "   OUTPUT(\"(\" + GLOBAL.X + \")\", NEWLIN)"));
        EXPECT_TRUE(Has(macro, "   OUTPUT('IT''S, OK', NEWLIN)"));
        EXPECT_EQ(ZelAPI_POST_GetCheckList(Ctx()), StartupModeOf(mode).checkBit);
        EXPECT_TRUE(doc.IsModified());
        CInitFini again;
        again.SetMode(mode);
        ASSERT_TRUE(again.Open());
        // The text that comes back is the tidied form: no outer blanks, no empty line, and a line
        // break after the last line too, which the typed text did not have.
        EXPECT_EQ(again.text, "G40 G49\r\n\"(\" + GLOBAL.X + \")\"\r\nIT'S, OK\r\n");
        ZelMacro* m = Macro(macro);
        // Compiling the created macro shows that the engine accepts the quoting of the generated
        // lines, which comparing text cannot show.
        ZelAPI_POST_DoComp(Ctx(), m->first);
        EXPECT_TRUE(m->compiled);
    }
}

TEST_F(Dialogs, PartNumberNoneWritesAnEmptyRegister) {
    CPartnoDlg dlg;
    ASSERT_TRUE(dlg.Open());
    EXPECT_EQ(dlg.registerName, "None");
    EXPECT_EQ(dlg.handling, 1);
    EXPECT_EQ(dlg.seqnoOff, 1);
    dlg.prefix = "O";
    dlg.defaultNumber = 1234;
    // Handling 0 disables the input fields but does not discard them: the prefix O and the number
    // 1234 are still written below.
    dlg.handling = 0;
    EXPECT_FALSE(dlg.FieldsEnabled());
    ASSERT_TRUE(dlg.Confirm());
    EXPECT_TRUE(Has("INIT/*", "   GLOBAL.PARTNO_REG = \"\""));
    EXPECT_TRUE(Has("INIT/*", "   GLOBAL.PARTNO_FUNC = \"O\""));
    EXPECT_TRUE(Has("INIT/*", "   GLOBAL.PARTNO_PROG = 1234"));
    EXPECT_TRUE(Has("INIT/*", "   GLOBAL.PARTNO_GET = 0"));
    EXPECT_EQ(ZelAPI_POST_GetCheckList(Ctx()), CPartnoDlg::kCheckBit);
    // A negative default number is rejected by Confirm itself. The same model was accepted with
    // 1234 just before, so the number is what makes the difference.
    dlg.defaultNumber = -1;
    EXPECT_FALSE(dlg.Confirm());
}

// A dialog's change on the sample, the NC it posts compared with the reviewed golden file (or with the
// sample's own NC where the change is one the sample's macros do not read).
TEST_F(Dialogs, NcCases) {
    // Each change is a function so that it runs after the project has been loaded for its case,
    // not while the table is built. With sameNc set, unchanged NC would also result from a dialog
    // that wrote nothing, so initShows names a line that proves the write.
    const struct {
        const char* name;
        std::function<void()> change;
        bool sameNc;
        const char* initShows;
    } cases[] = {
        {"spindle",
         [&] {
             CSpindle dlg;
             dlg.Open();
             dlg.registerIndex = FindRegisterChoice(dlg.registers, "S");
             dlg.Code("CLW").code = "M03";
             dlg.Code("CCLW").code = "M04";
             dlg.Code("OFF").code = "M05";
             dlg.outputMode = 0;
             // Three answers move M03, M04 and M05 away from the group that holds them, and the
             // fourth lets the block into the custom macro.
             boxes.Answer(IDYES).Answer(IDYES).Answer(IDYES).Answer(IDYES);
             dlg.Confirm();
         },
         false, nullptr},
        {"comment",
         [&] {
             CComments dlg;
             dlg.Open();
             dlg.onOff = 1;
             dlg.prefix = "(* ";
             dlg.suffix = " *)";
             Unload("PPRINT/*");
             dlg.Confirm();
         },
         false, nullptr},
        {"numbering",
         [&] {
             CBlockNum dlg;
             dlg.Open();
             dlg.start = 100;
             dlg.increment = 5;
             dlg.onOff = 1;
             dlg.Confirm();
         },
         false, nullptr},
        {"start-of-program",
         [&] {
             CInitFini dlg;
             dlg.SetMode(0);
             dlg.Open();
             dlg.text = "G40 G49 G80\r\n\"(PROGRAM START)\"";
             dlg.Confirm();
         },
         false, nullptr},
        {"end-of-program",
         [&] {
             CInitFini dlg;
             dlg.SetMode(1);
             dlg.Open();
             dlg.text = "G28 G91 Z0\r\nM01";
             dlg.Confirm();
         },
         false, nullptr},
        {"part-number",
         [&] {
             CPartnoDlg dlg;
             dlg.Open();
             dlg.prefix = "O";
             dlg.defaultNumber = 77;
             dlg.Confirm();
         },
         true, "   GLOBAL.PARTNO_PROG = 77"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(SAMPLES_DIR "/mill3x.prj");
        boxes.Clear();
        c.change();
        // The change functions drop the results of Open and Confirm. An answer left over here
        // tells that a question did not come up, for example because a dialog stopped early.
        EXPECT_EQ(boxes.PendingAnswers(), 0u);
        const std::string nc = Post();
        if (c.sameNc)
            EXPECT_EQ(nc, baseline);
        else
            ExpectGoldenNc(nc, c.name);
        if (c.initShows) {
            EXPECT_TRUE(Has("INIT/*", c.initShows));
        }
    }
}

TEST_F(Dialogs, LatheInputPlaneAndADeclinedThreadCodeKeepsItsMember) {
    // Gives the first thread code a value before Open. Without it there would be no earlier code
    // that the declined change could fall back to.
    ASSERT_TRUE(ZelAPI_POST_AdMode(Ctx(), "THREAD.CONSTANT.G32"));
    CThreadCycle dlg;
    ASSERT_TRUE(dlg.Open());
    EXPECT_EQ(dlg.inputPlane, 0);
    EXPECT_EQ(dlg.useIK, 1);
    EXPECT_FALSE(dlg.RegisterChooserShown());
    EXPECT_EQ(dlg.threadRegister, "None");
    EXPECT_EQ(dlg.codes[0].code, "G32");
    dlg.codes[0].code = "M03"; // held by SPINDL.CLW: declined
    dlg.codes[1].code = "G34";
    dlg.inputPlane = 1;
    dlg.registerIndex = FindRegisterChoice(dlg.registers, "Z");
    // There is no window to report the new selection, so the test has to call the handler itself
    // after setting the index.
    dlg.OnRegisterChanged();
    // Answers the question whether M03 may be moved. Declining concerns that one code: Confirm
    // goes on, G34 is assigned to the next member and the first one keeps G32.
    boxes.Answer(IDNO);
    ASSERT_TRUE(dlg.Confirm());
    // The input plane is not stored as a number. Choice 1 is written as this direction vector, and
    // Open has to turn the vector back into 1.
    EXPECT_TRUE(
        Has("INIT/*",
            "   COMPONENT.[SYSTEM.CUT_PART_COMPONENT].REFERENCE.DIRECTION.HORIZONTAL = \"0.0,1.0,0.0\""));
    EXPECT_TRUE(Has("INIT/*", "   GLOBAL.THREAD_REG = \"Z\""));
    EXPECT_EQ(ZelAPI_POST_GetCheckList(Ctx()), 0u);
    CThreadCycle again;
    ASSERT_TRUE(again.Open());
    EXPECT_EQ(again.inputPlane, 1);
    EXPECT_EQ(again.codes[0].code, "G32");
    EXPECT_EQ(again.codes[1].code, "G34");
    EXPECT_EQ(again.threadRegister, "Z");
}

// The compensation register can be picked from the list or typed freely, and both ways are checked
// here. The three normal registers are chosen separately; index 2 goes to the variable for Z.
TEST_F(Dialogs, CutterCompensationRegistersAndBlock) {
    CCutterComp dlg;
    ASSERT_TRUE(dlg.Open());
    EXPECT_EQ(dlg.compRegister, "None");
    EXPECT_EQ(dlg.codeOutput, -1);
    EXPECT_EQ(dlg.DiameterToolText(), "Macro : INIT/*\nGLOBAL.CUTCOM_DIAMVALUE");
    EXPECT_FALSE(dlg.LastWizardStep());
    dlg.codes[0].code = "G41";
    dlg.codes[1].code = "G42";
    dlg.codes[3].code = "G40";
    dlg.compIndex = 0;
    dlg.normalIndex[2] = FindRegisterChoice(dlg.registers, "Z");
    ASSERT_TRUE(dlg.Confirm());
    EXPECT_EQ(dlg.lastOutcome, BlockOutcome::Created);
    // "None" is no register name: nothing named "None" is addressed by the block.
    EXPECT_TRUE(Has("INIT/*", "   GLOBAL.CUTCOM_REG = \"\""));
    EXPECT_TRUE(Has("INIT/*", "   SYSTEM.CUTCOM_X_NAME = \"\""));
    EXPECT_TRUE(Has("INIT/*", "   SYSTEM.CUTCOM_Z_NAME = \"Z\""));
    EXPECT_TRUE(Has("INIT/*", "   GLOBAL.CUTCOM_DIR = 'RIGHT'"));
    for (const std::string& line : CCutterComp::GeneratedLines())
        EXPECT_TRUE(Has("CUTCOM/*", line)) << line;

    // A typed name that is no register is kept and comes back as an extra entry.
    CCutterComp typed;
    ASSERT_TRUE(typed.Open());
    // An index of -1 means that no entry is selected, so the typed text counts.
    typed.compIndex = -1;
    typed.compText = "DOFFS";
    ASSERT_TRUE(typed.Confirm());
    EXPECT_TRUE(Has("INIT/*", "   GLOBAL.CUTCOM_REG = \"DOFFS\""));
    CCutterComp again;
    ASSERT_TRUE(again.Open());
    EXPECT_EQ(again.codes[1].code, "G42");
    // This has to stop the test, because extraEntry is used as an index next and a negative value
    // would turn into a huge position.
    ASSERT_GE(again.extraEntry, 0);
    EXPECT_EQ(again.registers[static_cast<size_t>(again.extraEntry)].text, "DOFFS");
    EXPECT_EQ(again.compIndex, again.extraEntry);
}

// The column depends on whether compensation and tool length use the same register. With D for
// both it is 2, with H for the length and D for compensation it is 1, and without a length
// register no column is written.
TEST_F(Dialogs, CutterCompensationColumnsInEmulatorMode) {
    const struct {
        const char* lengthRegister; // null: none
        const char* comp;
        const char* column;
    } rows[] = {{"D", "D", "2"}, {"H", "D", "1"}, {nullptr, "D", nullptr}};
    for (const auto& row : rows) {
        Load(SAMPLES_DIR "/mill3x_emu.ce");
        // The values of this mode are kept under selector 1, and writing them needs a start-up
        // macro of that kind, which the test supplies here.
        AddEmulatorInit();
        Studio().emulatorMode = 1;
        if (row.lengthRegister) {
            std::string l = row.lengthRegister;
            // Stores the length register in advance, as the tool change settings would, because
            // the compensation dialog derives the column from it.
            ASSERT_TRUE(WriteVariables(Ctx(), {TextVar("GLOBAL.TOOLCHG_CE_LREG", &l, "")}, 1));
        }
        CCutterComp dlg;
        ASSERT_TRUE(dlg.Open());
        EXPECT_TRUE(dlg.LastWizardStep());
        dlg.compIndex = -1;
        dlg.compText = row.comp;
        ASSERT_TRUE(dlg.Confirm());
        // The dash serves as a default that the dialog does not write, so a missing variable can
        // be told from one holding 1 or 2.
        std::string column = "-";
        ReadVariable(Ctx(), TextVar("GLOBAL.CUTCOM_COLUMN", &column, "-"), 1);
        EXPECT_EQ(column, row.column ? row.column : "-");
        std::string reg;
        ReadVariable(Ctx(), TextVar("GLOBAL.CUTCOM_CE_REG", &reg, ""), 1);
        EXPECT_EQ(reg, row.comp);
        Studio().emulatorMode = 0;
    }
}

TEST_F(Dialogs, CyclesCreateTheFullBlockAndPassRegistersByRole) {
    std::vector<std::vector<std::string>> adds;
    SetMemberRegisterListHandler([&](ZelFunction*, ZelFunction*, const std::vector<std::string>& add,
                                     const std::vector<std::string>&) {
        adds.push_back(add);
        return 1;
    });
    CCycleDef1 dlg;
    ASSERT_TRUE(dlg.Open());
    EXPECT_FALSE(dlg.simDefined);
    EXPECT_FALSE(dlg.posDefined);
    EXPECT_EQ(dlg.reg[0], "None");
    EXPECT_EQ(dlg.cycleOff, -1);
    EXPECT_EQ(dlg.depthFormat, 0);
    dlg.Code("OFF").code = "G80";
    dlg.Code("DRILL").code = "G81";
    dlg.Code("FACE").code = "G82";
    // Registers are chosen by role, and the role decides the variable: depth goes to CYCLE_REG1. A
    // role left at "None" is stored as an empty name, as CYCLE_REG3 shows.
    dlg.regIndex[CCycleDef1::kDepth] = FindRegisterChoice(dlg.registers, "Z");
    dlg.regIndex[CCycleDef1::kDwell] = FindRegisterChoice(dlg.registers, "F");
    dlg.cycleOff = 0;
    ASSERT_TRUE(dlg.Confirm());
    SetMemberRegisterListHandler({});
    EXPECT_EQ(dlg.lastOutcome, BlockOutcome::Created);
    EXPECT_FALSE(Has("INIT/*", "   GLOBAL.SIMCYCLE = 0"));
    EXPECT_TRUE(Has("INIT/*", "   GLOBAL.CYCLE_REG1 = \"Z\""));
    EXPECT_TRUE(Has("INIT/*", "   GLOBAL.CYCLE_REG3 = \"\""));
    ASSERT_EQ(adds.size(), 2u); // the members with a code, but OFF
    // DRILL gets the depth register Z and one unset register, which stays in the list as an empty
    // string. FACE gets the same two and the dwell register F as well.
    EXPECT_EQ(adds[0], (std::vector<std::string>{"Z", ""}));
    EXPECT_EQ(adds[1], (std::vector<std::string>{"Z", "", "F"}));
    const std::string lines = Lines("CYCLE/*");
    EXPECT_EQ(CCycleDef1::GeneratedLines().size(), 68u);
    for (const std::string& line : CCycleDef1::GeneratedLines())
        EXPECT_TRUE(Has("CYCLE/*", line)) << line;
    EXPECT_EQ(lines.find("CTIME\n"), std::string::npos);
    ZelMacro* m = Macro("CYCLE/*");
    ZelAPI_POST_DoComp(Ctx(), m->first);
    EXPECT_TRUE(m->compiled);

    CCycleDef1 again;
    ASSERT_TRUE(again.Open());
    EXPECT_EQ(again.Code("FACE").code, "G82");
    EXPECT_EQ(again.reg[0], "Z");
}

// Checks the built-in formats and a formula that contains quotes itself, which must survive being
// written as a macro literal and read again.
TEST_F(Dialogs, FeedrateDefaultsAndAFormulaWithQuotes) {
    CFeedrateTab dlg;
    ASSERT_TRUE(dlg.Open());
    EXPECT_DOUBLE_EQ(dlg.defaultFeed, 100);
    EXPECT_DOUBLE_EQ(dlg.minute.inchFormat, 4.4);
    EXPECT_DOUBLE_EQ(dlg.minute.mmFormat, 5.3);
    EXPECT_DOUBLE_EQ(dlg.revolution.inchFormat, 2.4);
    EXPECT_DOUBLE_EQ(dlg.revolution.mmFormat, 3.3);
    EXPECT_DOUBLE_EQ(dlg.inverse.format, 4.2);
    EXPECT_EQ(dlg.feedRegister, "None");
    EXPECT_EQ(FeedrateTab3::Formulas().size(), 4u);
    dlg.inverse.formula = "SYSTEM.FEED/\"X\"";
    dlg.minute.code.code = "G94";
    dlg.revolution.code.code = "G95";
    // The stored value is a plain switch: 5 in the field arrives as GLOBAL.FEED_MODAL = 1.
    dlg.minute.modal = 5;
    dlg.registerIndex = FindRegisterChoice(dlg.registers, "F");
    ASSERT_TRUE(dlg.Confirm());
    EXPECT_TRUE(Has("INIT/*", "   SYSTEM.INV_TIME_FORMULA = \"SYSTEM.FEED/\\\"X\\\"\""));
    EXPECT_TRUE(Has("INIT/*", "   GLOBAL.FEED_MODAL = 1"));
    EXPECT_TRUE(Has("INIT/*", "   SYSTEM.FEEDRATE_NAME = \"F\""));
    EXPECT_EQ(ZelAPI_POST_GetCheckList(Ctx()), CFeedrateTab::kCheckBit);
    CFeedrateTab again;
    ASSERT_TRUE(again.Open());
    EXPECT_EQ(again.inverse.formula, "SYSTEM.FEED/\"X\"");
    EXPECT_EQ(again.revolution.code.code, "G95");
    EXPECT_EQ(again.registers[static_cast<size_t>(again.registerIndex)].text, "F");
    // What the sample's macros do not read leaves its NC as it was.
    EXPECT_EQ(Post(), baseline);
}

// The texts before and after a tool change are kept in generated lines and the registers in
// start-up variables. The second model checks that both are found again, the page at the end that
// its own switch stays separate.
TEST_F(Dialogs, ToolChangeReadsWritesAndRegeneratesItsBlocks) {
    CToolChange dlg;
    ASSERT_TRUE(dlg.Open());
    EXPECT_EQ(dlg.outputMode, 0);
    EXPECT_EQ(dlg.toolRegister, "None");
    EXPECT_EQ(dlg.lengthRegister, "None");
    EXPECT_TRUE(dlg.AfterTextsEnabled());
    EXPECT_EQ(dlg.firstBefore, "");
    dlg.code = "M06";
    dlg.toolIndex = FindRegisterChoice(dlg.registers, "T");
    dlg.lengthIndex = 0;
    dlg.firstBefore = "(FIRST TOOL)";
    // Two lines, one with an apostrophe, to check that line breaks and quoting survive the way
    // through the macro.
    dlg.otherBefore = "M05\r\nIT'S NEXT";
    dlg.firstAfter = "G43";
    boxes.Answer(IDYES); // the custom LOADTL/*
    ASSERT_TRUE(dlg.Confirm());
    EXPECT_EQ(dlg.lastOutcome, BlockOutcome::Inserted);
    EXPECT_TRUE(Has("INIT/*", "   GLOBAL.TOOLCHG_TREG = \"T\""));
    EXPECT_TRUE(Has("INIT/*", "   GLOBAL.TOOLCHG_LREG = \"\""));
    EXPECT_TRUE(Has("INIT/*", "   GLOBAL.TOOLCHG_TOOLLIST = 0"));
    for (const std::string& line : CToolChange::ToolChangeBody())
        EXPECT_TRUE(Has("LOADTL/*", line)) << line;

    CToolChange again;
    ASSERT_TRUE(again.Open());
    EXPECT_EQ(again.firstBefore, "(FIRST TOOL)\r\n");
    EXPECT_EQ(again.otherBefore, "M05\r\nIT'S NEXT\r\n");
    EXPECT_EQ(again.firstAfter, "G43\r\n");
    EXPECT_EQ(again.registers[static_cast<size_t>(again.toolIndex)].text, "T");
    // Output mode 1 disables the texts after the change, yet firstAfter is not lost: the generated
    // lines stay identical below.
    again.outputMode = 1;
    EXPECT_FALSE(again.AfterTextsEnabled());
    const std::string before = Lines("LOADTL/*");
    ASSERT_TRUE(again.Confirm());
    // This block is generated anew on each of the two confirmations. The outcome is therefore
    // Replaced even though the resulting lines are the same as before.
    EXPECT_EQ(again.lastOutcome, BlockOutcome::Replaced);
    EXPECT_EQ(Lines("LOADTL/*"), before);

    // The page keeps its tool list switch in its own variable.
    CToolDefLoadtlPage page;
    ASSERT_TRUE(page.Open());
    page.toolList = 1;
    ASSERT_TRUE(page.WriteSettings());
    EXPECT_TRUE(Has("INIT/*", "   GLOBAL.TOOL_LIST = 1"));
    EXPECT_TRUE(Has("INIT/*", "   GLOBAL.TOOLCHG_TOOLLIST = 0"));
}

// The error callback is a lambda without captures, so it cannot reach a local of the test and
// collects its messages in this static string instead. The text outlives a single run and has to
// be cleared by the caller.
std::string& EngineErrors() {
    static std::string text;
    return text;
}

// A register chooser left at "None" stores an empty name: the generated block then skips the register
// instead of stopping each tool change on REGISTER.[""].
TEST_F(Dialogs, ToolChangeWithoutRegistersRunsWithoutErrors) {
    // The first row checks for the absence of register errors only. With T the change must post
    // the code with its tool number, and with just a length register M06 must end its line with no
    // tool number after it.
    const struct {
        const char* toolRegister; // null: "None"
        const char* lengthRegister;
        const char* expectInNc;
    } rows[] = {{nullptr, nullptr, nullptr}, {"T", nullptr, "M06 T2"}, {nullptr, "H", "M06\n"}};
    ZelAPI_LoadErrorCallback([](const char* macro, const char* message) {
        EngineErrors() += std::string(macro ? macro : "") + ": " + (message ? message : "") + "\n";
    });
    for (const auto& row : rows) {
        SCOPED_TRACE(row.toolRegister ? row.toolRegister : "None");
        Load(SAMPLES_DIR "/mill3x.prj");
        Unload("LOADTL/*");
        CToolChange dlg;
        ASSERT_TRUE(dlg.Open());
        dlg.code = "M06";
        dlg.toolIndex = row.toolRegister ? FindRegisterChoice(dlg.registers, row.toolRegister) : 0;
        dlg.lengthIndex = row.lengthRegister ? FindRegisterChoice(dlg.registers, row.lengthRegister) : 0;
        // Position 0 is a valid choice, "None". A name that is not in the list would give a
        // negative index, and the row would then test something else.
        ASSERT_GE(dlg.toolIndex, 0);
        ASSERT_GE(dlg.lengthIndex, 0);
        // Stand-in for the controller definition's register lists: the code takes the tool register.
        SetMemberRegisterListHandler([&](ZelFunction*, ZelFunction* f, const std::vector<std::string>& add,
                                         const std::vector<std::string>&) {
            ZelAPI_POST_ConFuncUse(Ctx(), f, add.empty() ? "" : add[0].c_str(), 0);
            ZelAPI_POST_ConConAddr(Ctx(), f, 0);
            return 1;
        });
        ASSERT_TRUE(dlg.Confirm());
        SetMemberRegisterListHandler({});
        // Messages from loading, opening and confirming are dropped, so what is searched below
        // comes from posting alone.
        EngineErrors().clear();
        const std::string nc = Post();
        EXPECT_EQ(EngineErrors().find("REGISTER"), std::string::npos) << EngineErrors();
        if (row.expectInNc) {
            EXPECT_NE(nc.find(row.expectInNc), std::string::npos) << nc;
        }
    }
    ZelAPI_LoadErrorCallback(nullptr);
}

// Posts the sample after each of three dialogs. The sample's own input is extended for the two
// dialogs whose macros run on CUTCOM and CYCLE statements.
TEST_F(Dialogs, ToolChangeCutterCompensationAndCycleNcCases) {
    const std::string apt = folder.Path("cutcom-cycle.apt");
    {
        // Works on a copy: compensation is switched on ahead of the first FEDRAT/400 and off
        // before the retract, then a drill cycle is added. Both search texts have to occur in the
        // sample input, because replace throws when find returns npos.
        std::string cl = StudioTestFolder::Read(SAMPLES_DIR "/mill3x.apt");
        const std::string first = "FEDRAT/400\n";
        cl.replace(cl.find(first), first.size(), "CUTCOM/LEFT\nFEDRAT/400\n");
        const std::string up = "RAPID\nGOTO/15,15,50\n";
        cl.replace(cl.find(up), up.size(),
                   "CUTCOM/OFF\nRAPID\nGOTO/15,15,50\nCYCLE/DRILL,5,150,2\nGOTO/30,25,5\nCYCLE/OFF\n");
        // Binary mode keeps the line ends exactly as they are in the string.
        std::FILE* f = std::fopen(apt.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(cl.data(), 1, cl.size(), f);
        std::fclose(f);
    }
    const struct {
        const char* name;
        std::function<void()> change;
        bool cutcomInput;
    } cases[] = {
        {"tool-change",
         [&] {
             CToolChange dlg;
             dlg.Open();
             dlg.code = "M06";
             dlg.toolIndex = FindRegisterChoice(dlg.registers, "T");
             dlg.firstBefore = "(FIRST TOOL)";
             dlg.otherBefore = "M05";
             dlg.firstAfter = "G43";
             dlg.otherAfter = "(NEXT TOOL IN)";
             Unload("LOADTL/*");
             // Stand-in for the register lists of the controller definition: the code takes the
             // tool register.
             SetMemberRegisterListHandler([&](ZelFunction*, ZelFunction* f,
                                              const std::vector<std::string>& add,
                                              const std::vector<std::string>&) {
                 ZelAPI_POST_ConFuncUse(Ctx(), f, add.empty() ? "" : add[0].c_str(), 0);
                 ZelAPI_POST_ConConAddr(Ctx(), f, 0);
                 return 1;
             });
             dlg.Confirm();
             SetMemberRegisterListHandler({});
             // The first-tool mark that the run keeps: -1 until the first change is through.
             WriteVariables(Ctx(), {FixedVar("GLOBAL.FTOOL", "-1")});
             ZelMacro* m = Macro("LOADTL/*");
             // The created macro ends with the last body line, the end marker and RETURN. Two
             // steps back from the last line is thus the last body line, and the mark is set after
             // it, still in front of the end marker.
             ZelAPI_POST_MacAlin(m->last->prev->prev, "   GLOBAL.FTOOL = GLOBAL.TOOL");
         },
         false},
        {"cutter-compensation",
         [&] {
             CCutterComp dlg;
             dlg.Open();
             dlg.codes[0].code = "G41";
             dlg.codes[1].code = "G42";
             dlg.codes[3].code = "G40";
             dlg.codeOutput = 1;
             dlg.Confirm();
         },
         true},
        {"cycles",
         [&] {
             CCycleDef1 dlg;
             dlg.Open();
             dlg.Code("OFF").code = "G80";
             dlg.Code("DRILL").code = "G81";
             dlg.regIndex[CCycleDef1::kDepth] = FindRegisterChoice(dlg.registers, "Z");
             dlg.cycleOff = 0;
             dlg.Confirm();
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(SAMPLES_DIR "/mill3x.prj");
        boxes.Clear();
        c.change();
        EXPECT_EQ(boxes.PendingAnswers(), 0u);
        // The project is loaded anew for each case, but the edited input file is shared: it is
        // written once and only read here.
        ExpectGoldenNc(c.cutcomInput ? Post(apt.c_str()) : Post(), c.name);
    }
}

// The grid keeps a grey, empty row at its end for the next tool. Filling it and reporting the
// change turns it into a real row and appends a new grey one.
TEST_F(Dialogs, ToolTableRoundTripOnTheEmulatorSample) {
    Load(SAMPLES_DIR "/mill3x_emu.ce");
    Studio().emulatorMode = 1;
    CToolData dlg;
    ASSERT_TRUE(dlg.Open());
    ASSERT_EQ(dlg.grid.rows.size(), 1u);
    EXPECT_TRUE(dlg.grid.IsGrey(0));
    EXPECT_EQ(dlg.grid.rows[0].cells[16], "1.000000");
    dlg.grid.rows[0].cells[0] = "3";
    dlg.grid.rows[0].cells[1] = "DRILL 8";
    dlg.grid.rows[0].cells[3] = "8.000000";
    // The cells are set directly, so the grid has to be told about the change. This call takes it
    // from one row to two.
    dlg.grid.OnItemChanged(0, 0);
    ASSERT_EQ(dlg.grid.rows.size(), 2u);
    EXPECT_FALSE(dlg.grid.IsGrey(0));
    dlg.grid.rows[1].cells[0] = "4"; // a tool without a name is kept
    dlg.grid.rows[1].cells[2] = "Turn";
    dlg.grid.OnItemChanged(1, 0);
    ASSERT_TRUE(dlg.Confirm());
    EXPECT_EQ(Studio().projectModified, 1);
    EXPECT_EQ(ZelAPI_POST_GetCheckList(Ctx()) & CToolData::kCheckBit, CToolData::kCheckBit);

    CToolData again;
    ASSERT_TRUE(again.Open());
    // Two stored tools and the empty row at the end.
    ASSERT_EQ(again.grid.rows.size(), 3u);
    EXPECT_EQ(again.grid.rows[0].cells, dlg.grid.rows[0].cells);
    EXPECT_EQ(again.grid.rows[1].cells[1], "");
    EXPECT_EQ(again.grid.rows[1].cells[2], "Turn");
    // A tool with a missing value is shown, not dropped.
    again.grid.rows[0].cells[5].clear();
    // Older boxes are removed, so the text examined below can only come from this confirmation. It
    // has to contain 3, the number of the tool with the missing value.
    boxes.Clear();
    EXPECT_FALSE(again.Confirm());
    EXPECT_NE(boxes.LastText().Find("3"), -1);
    Studio().emulatorMode = 0;
}

// The column headers depend on the axes stored with the origins, so one origin is added before the
// dialog is opened. The rest checks that new rows, Reset and Default work on the grid until OK.
TEST_F(Dialogs, OriginTableRoundTripResetAndDefault) {
    Load(SAMPLES_DIR "/mill3x_emu.ce");
    Studio().emulatorMode = 1;
    const char* axes[] = {"X", "Y", "Z"};
    const double values[] = {1, 2, 3};
    ZelAPI_POST_CEorgAppend(Ctx(), "G54", 1, axes, values, 3);
    COriginData dlg;
    ASSERT_TRUE(dlg.Open());
    EXPECT_EQ(dlg.grid.headers, (std::vector<std::string>{"Name", "Index", "X", "Y", "Z"}));
    ASSERT_EQ(dlg.grid.rows.size(), 2u);
    EXPECT_EQ(dlg.grid.rows[0].cells,
              (std::vector<std::string>{"G54", "1", "1.000000", "2.000000", "3.000000"}));
    // The index is left empty and the numbers are typed short. Read back, the index is 1 and the
    // values have six decimals, 4 becoming 4.000000.
    dlg.grid.rows[1].cells = {"G55", "", "4", "5", "6"};
    dlg.grid.OnItemChanged(1, 0);
    ASSERT_TRUE(dlg.Confirm());
    COriginData again;
    ASSERT_TRUE(again.Open());
    ASSERT_EQ(again.grid.rows.size(), 3u);
    EXPECT_EQ(again.grid.rows[1].cells,
              (std::vector<std::string>{"G55", "1", "4.000000", "5.000000", "6.000000"}));

    // Reset and Default change nothing until OK; Default without a SYSTEM group keeps the empty row.
    Studio().projectModified = 0;
    // Reset keeps the rows and sets their values to zero, while Default builds the rows again and
    // drops what was typed.
    again.OnReset();
    EXPECT_EQ(again.grid.rows[1].cells[2], "0.000000");
    again.OnDefault();
    ASSERT_EQ(again.grid.rows.size(), 1u);
    EXPECT_TRUE(again.grid.IsGrey(0));
    EXPECT_EQ(Studio().projectModified, 0);
    ASSERT_TRUE(ZelAPI_POST_AdMode(Ctx(), "SYSTEM1.A.G54"));
    // This member has no code. Default still makes a row for it, whose name cell holds a single
    // blank rather than an empty text.
    ASSERT_TRUE(ZelAPI_POST_AdMode(Ctx(), "SYSTEM1.B"));
    again.OnDefault();
    ASSERT_EQ(again.grid.rows.size(), 3u);
    EXPECT_TRUE(again.grid.rows[0].readOnlyKey);
    EXPECT_EQ(again.grid.rows[1].cells[0], " ");
    Studio().emulatorMode = 0;
}

// Opening every dialog and changing every field, then Cancel (no confirmation), leaves the project
// as it was read.
TEST_F(Dialogs, CancelLeavesTheProjectAsItWas) {
    CCoolant coolant;
    CSpindle spindle;
    CComments comments;
    CBlockNum blockNum;
    CInitFini startup;
    CPartnoDlg partNo;
    CThreadCycle lathe;
    CCutterComp cutcom;
    CCycleDef1 cycles;
    CFeedrateTab feed;
    CToolChange toolChange;
    CToolDefLoadtlPage page;
    CToolData tools;
    COriginData origins;
    CTurretIndex turret;
    CToolDefTurretPage turretPage;
    // Sharing the base class lets one loop open them all on the same project, so a dialog that
    // writes while opening would also be caught by the file comparison at the end.
    SettingsDialog* all[] = {&coolant, &spindle, &comments, &blockNum,   &startup, &partNo, &lathe,  &cutcom,
                             &cycles,  &feed,    &toolChange, &page,     &tools,   &origins, &turret, &turretPage};
    for (SettingsDialog* d : all)
        ASSERT_TRUE(d->Open());
    for (ModeField& f : coolant.codes)
        f.code = "M77";
    coolant.outputMode = 1;
    coolant.defaultCoolant = "AIR";
    for (ModeField& f : spindle.codes)
        f.code = "M78";
    spindle.defaultSpeed = 9;
    spindle.registerIndex = 1;
    comments.prefix = comments.suffix = "'\"";
    comments.onOff = comments.blank1 = comments.blank2 = comments.withSeqno = comments.upperCase = 1;
    comments.resetSeqno = 0;
    blockNum.start = blockNum.increment = blockNum.maximum = 3;
    blockNum.onOff = blockNum.addSpace = 1;
    blockNum.registerIndex = 0;
    startup.text = "X";
    partNo.prefix = "P";
    partNo.defaultNumber = 5;
    partNo.handling = 3;
    for (ModeField& f : lathe.codes)
        f.code = "G99";
    lathe.inputPlane = 1;
    for (ModeField& f : cutcom.codes)
        f.code = "G98";
    cutcom.compText = "Q";
    for (ModeField& f : cycles.codes)
        f.code = "G97";
    cycles.otherCodes = "X";
    feed.defaultFeed = 1;
    feed.inverse.formula = "X";
    toolChange.code = page.code = "M96";
    toolChange.firstBefore = page.otherAfter = "X";
    // Even without any stored tool the grid has its empty row, so row 0 can be edited.
    tools.grid.rows[0].cells[0] = "1";
    origins.grid.rows[0].cells[0] = "G54";
    origins.OnReset();
    origins.OnDefault();
    turret.clw = turretPage.cclw = "M95";
    turret.firstBefore = turretPage.otherAfter = "X";
    turret.offsetText = "Q";
    EXPECT_EQ(Studio().projectModified, 0);
    EXPECT_FALSE(doc.IsModified());
    const std::string copy = folder.Path("mill3x.prj");
    // The flags alone would miss a write that does not set them. Saving a copy and comparing it
    // with the sample file byte for byte covers the project's whole content.
    ASSERT_TRUE(doc.SaveProject(copy.c_str()));
    EXPECT_EQ(StudioTestFolder::Read(copy), StudioTestFolder::Read(SAMPLES_DIR "/mill3x.prj"));
}

// Machine type 1 counts as a turning machine, type 0 does not. The same codes are typed in both
// runs, and on the milling machine they must not reach the mode groups.
TEST_F(Dialogs, SpindleSpeedCodesOnlyOnATurningMachine) {
    for (int machType : {0, 1}) {
        SCOPED_TRACE(machType);
        Load(SAMPLES_DIR "/mill3x.prj");
        ZelAPI_POST_SetMachType(Ctx(), machType);
        CSpindle dlg;
        ASSERT_TRUE(dlg.Open());
        EXPECT_EQ(dlg.turning, machType == 1);
        dlg.Code("RPM").code = "G97";
        dlg.Code("SFM").code = "G96";
        dlg.Code("MAXRPM").code = "G50";
        boxes.Clear();
        // Declines the block for the sample's own spindle macro. The mode codes do not depend on
        // that answer.
        boxes.Answer(IDNO);
        ASSERT_TRUE(dlg.Confirm());
        // The codes sit in two groups: RPM and SFM in SPEED, MAXRPM in MACHINE. A missing group
        // leaves the fields empty, which is the expected result for type 0.
        std::vector<ModeField> speed{{"RPM"}, {"SFM"}}, max{{"MAXRPM"}};
        ReadModeGroup(Ctx(), "SPEED", speed);
        ReadModeGroup(Ctx(), "MACHINE", max);
        EXPECT_EQ(speed[0].code, machType == 1 ? "G97" : "");
        EXPECT_EQ(speed[1].code, machType == 1 ? "G96" : "");
        EXPECT_EQ(max[0].code, machType == 1 ? "G50" : "");
    }
}

TEST_F(Dialogs, OriginAxesFollowTheMachine) {
    Load(SAMPLES_DIR "/mill3x_emu.ce");
    SyncOriginDataAxes(); // no origin data: nothing happens
    EXPECT_EQ(ZelAPI_POST_GetStCEorigin(Ctx()), nullptr);
    for (const char* name : {"X", "Y", "Z", "A", "S", "W"}) {
        ZelAxis* a = ZelAPI_POST_NewEngin(Ctx(), name);
        ASSERT_TRUE(a);
        // Bit 30 of flagsA marks an output axis and is set for each axis first; W loses it again
        // below. S keeps it but is ruled out by bit 8 of flagsB, so X, Y, Z and A remain.
        a->flagsA |= 1u << 30;
        if (std::string(name) == "S") a->flagsB |= 1u << 8;     // a slave axis
        if (std::string(name) == "W") a->flagsA &= ~(1u << 30); // not an output axis
    }
    // The stored origin has B, which the machine lacks, and misses A, which it has. The
    // synchronization must drop the one and add the other.
    const char* axes[] = {"X", "Y", "Z", "B"};
    const double values[] = {1, 2, 3, 4};
    ZelAPI_POST_CEorgAppend(Ctx(), "G54", 1, axes, values, 4);
    EXPECT_EQ(OriginAxisKeys(Ctx()), (std::vector<std::string>{"X", "Y", "Z", "A"}));
    SyncOriginDataAxes();
    COriginData dlg;
    ASSERT_TRUE(dlg.Open());
    // The first two headers are Name and Index. The axis names after them are sorted because their
    // order does not matter here.
    std::vector<std::string> headers(dlg.grid.headers.begin() + 2, dlg.grid.headers.end());
    std::sort(headers.begin(), headers.end());
    EXPECT_EQ(headers, (std::vector<std::string>{"A", "X", "Y", "Z"}));
}

TEST_F(Dialogs, ARefusedLaterWriteLeavesNoEarlierValueBehind) {
    // An emulator project with a post start-up macro but no emulator one: the first value goes to
    // "INIT/*", the second is refused.
    Load(SAMPLES_DIR "/mill3x_emu.ce");
    // Macros added next belong to the post side, type 1. The emulator's own start-up macro stays
    // absent, which is what makes the later write fail.
    ZelAPI_POST_SetMacType(Ctx(), 1);
    ZelAPI_POST_MacAddStat(Ctx(), "INIT/*", 1, 1, 1, 1, nullptr);
    ZelAPI_POST_MacAddStat(Ctx(), "RETURN", 1, 1, 9, 2, nullptr);
    // The list is sorted after the lines have been added, as is done when a dialog creates a
    // macro.
    ZelAPI_POST_SortMac(Ctx());
    Studio().emulatorMode = 1;
    const std::string init = Lines("INIT/*");
    CCutterComp dlg;
    ASSERT_TRUE(dlg.Open());
    EXPECT_FALSE(dlg.Confirm());
    // The first value had already been written when the second was refused. Equal text shows that
    // the lines kept before the confirmation were put back.
    EXPECT_EQ(Lines("INIT/*"), init);
    EXPECT_EQ(ZelAPI_POST_GetCheckList(Ctx()), 0u);
    EXPECT_EQ(Studio().projectModified, 0);
    EXPECT_NE(boxes.LastText().Find("GLOBAL.CUTCOM_CE_REG"), -1);
    Studio().emulatorMode = 0;
}

} // namespace
