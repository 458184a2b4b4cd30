// The settings-dialog protocol on the sample project: variables as macro source, mode groups, the
// three ways of writing a menu-generated block, register choosers and the navigation buttons.
#include "SettingsFixture.h"

#include "core/NewPostWizard.h"

#include <cstring>
#include "settings/protocol/MenuBlocks.h"

using namespace quintar;
using namespace quintar::settings;

namespace {

// Held as std::string so that expected texts can be joined with +; the raw constants are still
// used where a list of const char* is wanted.
const std::string kStart = kMenuStart;
const std::string kEnd = kMenuEnd;

class Protocol : public SettingsFixture {};

TEST_F(Protocol, TextsWithQuotesAndBackslashesRoundTripThroughTheStartupMacro) {
    const struct {
        VarForm form;
        std::string value;
    } rows[] = {
        {VarForm::Text, "say \"hi\""},
        {VarForm::Text, "C:\\nc\\"},
        {VarForm::Text, "it's \"both\" \\"},
        {VarForm::Text, std::string(300, 'x') + "\"end\""},
        {VarForm::Word, "it's"},
        {VarForm::Word, "''"},
        {VarForm::Word, "a \"b\" \\c"},
    };
    // The project is not reloaded between rows, so from the second row on GLOBAL.QUOTED already
    // has an assignment and the value read back must be the newest one.
    for (const auto& row : rows) {
        std::string value = row.value, back;
        SettingVar var = row.form == VarForm::Text ? TextVar("GLOBAL.QUOTED", &value, "")
                                                   : WordVar("GLOBAL.QUOTED", &value, "");
        ASSERT_TRUE(WriteVariables(Ctx(), {var})) << row.value;
        // Looked up after the write, because the calls below need the first and last line as they
        // stand now.
        ZelMacro* init = Macro("INIT/*");
        ZelAPI_POST_FrComp(init->first, init->last);
        ZelAPI_POST_DoComp(Ctx(), init->first);
        EXPECT_TRUE(init->compiled) << row.value;
        // The fallback is "x", a value that no row uses, so a variable that is not found cannot
        // pass for one that was read back.
        var = row.form == VarForm::Text ? TextVar("GLOBAL.QUOTED", &back, "x")
                                        : WordVar("GLOBAL.QUOTED", &back, "x");
        ReadVariable(Ctx(), var);
        EXPECT_EQ(back, row.value);
    }
    EXPECT_EQ(DoubleQuoted("a\"b\\"), "\"a\\\"b\\\\\"");
    EXPECT_EQ(SingleQuoted("it's"), "'it''s'");
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(Protocol, NumbersAndDefaultsAreReadAsTheirForms) {
    // Both start at 7, which is neither in the project nor a fallback. So 0 shows that RAPID was
    // read instead of its fallback 5, and -1 shows that an absent variable stores its fallback
    // instead of leaving the target alone.
    int flag = 7, missing = 7;
    double rpm = 0;
    std::string word;
    ReadVariable(Ctx(), IntVar("GLOBAL.RAPID", &flag, 5));
    ReadVariable(Ctx(), IntVar("GLOBAL.NOT_THERE", &missing, -1));
    ReadVariable(Ctx(), DoubleVar("GLOBAL.SPINDLE_RPM", &rpm, 100));
    ReadVariable(Ctx(), WordVar("GLOBAL.COOLANT_DEF", &word, "MIST"));
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(missing, -1);
    EXPECT_DOUBLE_EQ(rpm, 1000);
    EXPECT_EQ(word, "FLOOD");
    // The source text comes from what the pointer holds now, the 1000 read above, and not from the
    // fallback 0. A double is written with six decimals.
    EXPECT_EQ(VariableSource(DoubleVar("GLOBAL.X", &rpm, 0)), "1000.000000");
}

TEST_F(Protocol, ARefusedWriteIsReportedAndStopsTheWriting) {
    Unload("INIT/*");
    int a = 1, b = 2;
    // Starts at a value that no outcome would leave by chance: the refused write has to set it to
    // 0, not merely leave it.
    int gate = -5;
    EXPECT_FALSE(WriteVariables(Ctx(), {IntVar("GLOBAL.A", &a, 0), IntVar("GLOBAL.B", &b, 0)}, 0, 0, &gate));
    EXPECT_EQ(gate, 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.LastText().Find("GLOBAL.A"), -1);
}

// The expected texts of the fixed-block test spell out these two lines again, so a change here has
// to be made there too.
FixedBlock TwoLineBlock() {
    FixedBlock b;
    b.command = "COOLNT";
    b.head = "COOLNT/*";
    b.lines = {"   A = 1", "   B = 2"};
    return b;
}

// One row for each state the macro can be in. The outcome, the resulting lines, the number of
// questions and the modified mark are checked together, since a wrong answer in one can go with a
// right one in another.
TEST_F(Protocol, FixedBlockByTheStateOfTheMacro) {
    const std::string custom = Lines("COOLNT/*");
    const std::string inserted = [&] {
        std::string s = custom;
        const size_t ret = s.rfind("RETURN\n");
        s.insert(ret, kStart + "\n   A = 1\n   B = 2\n" + kEnd + "\n");
        return s;
    }();
    const std::string created = "COOLNT/*\n" + kStart + "\n   A = 1\n   B = 2\n" + kEnd + "\nRETURN\n";
    const struct {
        const char* name;
        int setup; // 0 custom, 1 block present, 2 missing macro, 3 no macros
        // Queued in each row, even where no question is due; the questions column tells whether it
        // was used.
        int answer;
        // With 1 a macro without a block is asked about first. With 2 it is not: the third row
        // queues No, yet the block goes in and no box appears.
        int gate;
        BlockOutcome outcome;
        std::string lines;
        size_t questions;
    } rows[] = {
        {"custom, Yes", 0, IDYES, 1, BlockOutcome::Inserted, inserted, 1},
        {"custom, No", 0, IDNO, 1, BlockOutcome::Declined, custom, 1},
        {"custom, new variable", 0, IDNO, 2, BlockOutcome::Inserted, inserted, 0},
        {"block present", 1, IDYES, 1, BlockOutcome::Present, inserted, 0},
        {"missing macro", 2, IDYES, 1, BlockOutcome::Created, created, 0},
        {"no macros", 3, IDYES, 1, BlockOutcome::NoMacros, "", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows change the macro, so each starts from a fresh sample. Clear also drops an
        // answer that the row before left unused, which would otherwise be given to the next
        // question.
        Load(SAMPLES_DIR "/mill3x.prj");
        boxes.Clear();
        // The block is put in by a first call, so that the call under test finds it there. The
        // second Clear keeps the question of this first call out of the count.
        if (row.setup == 1) {
            boxes.Answer(IDYES);
            WriteFixedBlock(Ctx(), TwoLineBlock(), 1, 0);
            boxes.Clear();
        }
        if (row.setup == 2) Unload("COOLNT/*");
        if (row.setup == 3) UnloadAll();
        // Taken after the setup, so that only the write under test can make a difference.
        const std::string before = ProjectFingerprint(Ctx());
        boxes.Answer(row.answer);
        EXPECT_EQ(WriteFixedBlock(Ctx(), TwoLineBlock(), row.gate, 0), row.outcome);
        EXPECT_EQ(Lines("COOLNT/*"), row.lines);
        EXPECT_EQ(boxes.Boxes().size(), row.questions);
        if (row.questions) {
            EXPECT_STREQ(boxes.LastText(), LoadStudioString(IDS_CUSTOM_MACRO));
        }
        // Lines that differ from the custom text are not enough for a modified mark. In "block
        // present" they differ because of the setup, and in "no macros" because the macro is gone;
        // the write itself changed nothing in either. "custom, No" drops out through the first
        // condition.
        EXPECT_EQ(MarkModifiedIfChanged(Ctx(), before), row.lines != custom &&
                                                            row.outcome != BlockOutcome::Present &&
                                                            row.outcome != BlockOutcome::NoMacros);
    }
    // The last row left a project without macros, where the same call with 0 gives NoMacros.
    // Unchanged here shows that the emulator flag is looked at before the macros are.
    EXPECT_EQ(WriteFixedBlock(Ctx(), TwoLineBlock(), 1, 1), BlockOutcome::Unchanged); // emulator mode
}

// Compared character by character: the double blanks after "custom" and after the first two
// sentences belong to the text, and so does the single blank after the question mark.
TEST_F(Protocol, TheCustomMacroQuestionKeepsItsDoubleBlanks) {
    EXPECT_STREQ(
        LoadStudioString(IDS_CUSTOM_MACRO),
        "A custom  macro has been detected while adding menu-generated code.  This may be caused by an "
        "older style postprocessor data file.  The resulting code could cause unpredictable results. Do "
        "you wish continue? ");
}

TEST_F(Protocol, ACompiledMacroIsCompiledAgainAfterTheInsert) {
    ZelMacro* m = Macro("COOLNT/*");
    ZelAPI_POST_DoComp(Ctx(), m->first);
    ASSERT_TRUE(m->compiled);
    boxes.Answer(IDYES);
    FixedBlock b = TwoLineBlock();
    ASSERT_EQ(WriteFixedBlock(Ctx(), b, 1, 0), BlockOutcome::Inserted);
    // Looked up anew and checked straight after the insert: a caller of WriteFixedBlock has no
    // compile of its own to do for a macro that was compiled before.
    EXPECT_TRUE(Macro("COOLNT/*")->compiled);
}

// Inside the block all SEQNO lines go and the new one takes the place of the last, so X = 1 ends
// up above it. With none in the block it goes directly below the start marker. A SEQNO outside the
// markers is the user's: it stays, and the question is asked before a block is added.
TEST_F(Protocol, StatementBlockReplacesTheLastStatementOfItsKind) {
    // The three leading blanks are part of the statement; it is stored as given and not indented
    // by the writer.
    const std::string seq = "   SEQNO(START=100.000000,INCR=5.000000,SPACE=1,ON,ADDSPACE=0,\"N\")";
    const struct {
        const char* name;
        // The array behind each list lives as long as rows does, because the rows are
        // brace-initialised aggregates. Giving this struct a constructor would leave the lists
        // dangling.
        std::initializer_list<const char*> body;
        int answer;
        BlockOutcome outcome;
        std::string lines;
    } rows[] = {
        {"two SEQNO lines",
         {kMenuStart, "   SEQNO(START=1)", "   X = 1", "   SEQNO(START=2)", kMenuEnd},
         0,
         BlockOutcome::Replaced,
         "INIT_CFG/*\n" + kStart + "\n   X = 1\n" + seq + "\n" + kEnd + "\nRETURN\n"},
        {"block without SEQNO",
         {"   Y = 1", kMenuStart, "   X = 1", kMenuEnd},
         0,
         BlockOutcome::Inserted,
         "INIT_CFG/*\n   Y = 1\n" + kStart + "\n" + seq + "\n   X = 1\n" + kEnd + "\nRETURN\n"},
        {"custom, Yes",
         {"   SEQNO(START=1)"},
         IDYES,
         BlockOutcome::Inserted,
         "INIT_CFG/*\n   SEQNO(START=1)\n" + kStart + "\n" + seq + "\n" + kEnd + "\nRETURN\n"},
        {"custom, No",
         {"   SEQNO(START=1)"},
         IDNO,
         BlockOutcome::Declined,
         "INIT_CFG/*\n   SEQNO(START=1)\nRETURN\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Load(SAMPLES_DIR "/mill3x.prj");
        // Made first because SetBody only swaps the lines between head and RETURN. The assertion
        // has to be here: one that fails inside a helper ends the helper, not the test.
        ASSERT_TRUE(CreateMacro(Ctx(), "INIT_CFG/*", {}, kStatementPlacements));
        SetBody("INIT_CFG/*", row.body);
        boxes.Clear();
        // 0 stands for a row in which no question is expected, so nothing is queued.
        if (row.answer) boxes.Answer(row.answer);
        EXPECT_EQ(WriteStatementBlock(Ctx(), "INIT_CFG/*", 18, seq), row.outcome);
        EXPECT_EQ(Lines("INIT_CFG/*"), row.lines);
    }
    Load(SAMPLES_DIR "/mill3x.prj");
    EXPECT_EQ(WriteStatementBlock(Ctx(), "INIT_CFG/*", 18, seq), BlockOutcome::Created);
    EXPECT_EQ(Lines("INIT_CFG/*"), "INIT_CFG/*\n" + kStart + "\n" + seq + "\n" + kEnd + "\nRETURN\n");
}

// An empty text means that the statement is switched off. Its lines leave the block and no blank
// line takes their place, while other statements stay. If there was none to remove, the outcome is
// Unchanged and not Replaced. A user's SORT outside the markers is kept even after Yes.
TEST_F(Protocol, EmptyStatementRemovesItsKindAndInsertsNothing) {
    const struct {
        const char* name;
        std::initializer_list<const char*> body;
        int answer;
        BlockOutcome outcome;
        std::string lines;
    } rows[] = {
        {"two SORT lines",
         {kMenuStart, "   SORT(N,G)", "   X = 1", "   SORT(X)", kMenuEnd},
         0,
         BlockOutcome::Replaced,
         "INIT_CFG/*\n" + kStart + "\n   X = 1\n" + kEnd + "\nRETURN\n"},
        {"block without SORT",
         {kMenuStart, "   SEQNO(START=1)", kMenuEnd},
         0,
         BlockOutcome::Unchanged,
         "INIT_CFG/*\n" + kStart + "\n   SEQNO(START=1)\n" + kEnd + "\nRETURN\n"},
        {"custom, Yes",
         {"   SORT(N)"},
         IDYES,
         BlockOutcome::Inserted,
         "INIT_CFG/*\n   SORT(N)\n" + kStart + "\n" + kEnd + "\nRETURN\n"},
        {"custom, No", {"   SORT(N)"}, IDNO, BlockOutcome::Declined, "INIT_CFG/*\n   SORT(N)\nRETURN\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Load(SAMPLES_DIR "/mill3x.prj");
        ASSERT_TRUE(CreateMacro(Ctx(), "INIT_CFG/*", {}, kStatementPlacements));
        SetBody("INIT_CFG/*", row.body);
        boxes.Clear();
        if (row.answer) boxes.Answer(row.answer);
        EXPECT_EQ(WriteStatementBlock(Ctx(), "INIT_CFG/*", 17, ""), row.outcome);
        EXPECT_EQ(Lines("INIT_CFG/*"), row.lines);
    }
    Load(SAMPLES_DIR "/mill3x.prj");
    // A missing macro is still made for an empty statement, with the two markers and nothing
    // between them.
    EXPECT_EQ(WriteStatementBlock(Ctx(), "INIT_CFG/*", 17, ""), BlockOutcome::Created);
    EXPECT_EQ(Lines("INIT_CFG/*"), "INIT_CFG/*\n" + kStart + "\n" + kEnd + "\nRETURN\n");
}

// The new lines do not take the places of the old ones: both old OUTPUT lines leave, X = 1 moves
// up, and the new lines follow it in the order given, just above the end marker.
TEST_F(Protocol, OutputBlockReplacesOnlyTheOutputLines) {
    ASSERT_TRUE(CreateMacro(Ctx(), "FINI_CFG/*", {}, kOutputPlacements));
    SetBody("FINI_CFG/*",
            {kMenuStart, "   OUTPUT('M05', NEWLIN)", "   X = 1", "   OUTPUT('M09', NEWLIN)", kMenuEnd});
    EXPECT_EQ(WriteOutputBlock(Ctx(), "FINI_CFG/*", {"   OUTPUT('M30', NEWLIN)", "   OUTPUT(\"%\", NEWLIN)"}),
              BlockOutcome::Replaced);
    EXPECT_EQ(Lines("FINI_CFG/*"), "FINI_CFG/*\n" + kStart +
                                       "\n   X = 1\n   OUTPUT('M30', NEWLIN)\n"
                                       "   OUTPUT(\"%\", NEWLIN)\n" +
                                       kEnd + "\nRETURN\n");
    // Works on the macro as the first call left it, with two OUTPUT lines in the block. Taking
    // them out counts as Replaced although nothing goes in, and the markers stay for the next
    // write.
    EXPECT_EQ(WriteOutputBlock(Ctx(), "FINI_CFG/*", {}), BlockOutcome::Replaced);
    EXPECT_EQ(Lines("FINI_CFG/*"), "FINI_CFG/*\n" + kStart + "\n   X = 1\n" + kEnd + "\nRETURN\n");
}

TEST_F(Protocol, ACodeHeldElsewhereIsMovedOnlyAfterYes) {
    // The path names group, member and code in one, so from here on M03 belongs to SPINDLE.CLW and
    // any other use of it is a conflict.
    ASSERT_TRUE(ZelAPI_POST_AdMode(Ctx(), "SPINDLE.CLW.M03"));
    boxes.Answer(IDYES);
    // 2 means that the holder was found and the user said Yes; the call below gives 1 for a code
    // that nobody holds, with no answer left in the queue for it.
    EXPECT_EQ(AskReassignFunctionCode(Ctx(), "M03"), 2);
    EXPECT_STREQ(boxes.LastText(), "M03 assiged to SPINDLE.CLW,Do you wish to reassign?");
    EXPECT_EQ(AskReassignFunctionCode(Ctx(), "M77"), 1); // no such code

    // After Yes a code has one holder again: MIST gets M03 and CLW is left with an empty code.
    // After No both keep what they had.
    const struct {
        int answer;
        const char* mistAfter;
        const char* spindleAfter;
    } rows[] = {{IDYES, "M03", ""}, {IDNO, "M07", "M03"}};
    for (const auto& row : rows) {
        Load(SAMPLES_DIR "/mill3x.prj");
        ASSERT_TRUE(ZelAPI_POST_AdMode(Ctx(), "SPINDLE.CLW.M03"));
        ASSERT_TRUE(ZelAPI_POST_AdMode(Ctx(), "COOLNT.MIST.M07"));
        // ON is left out on purpose, as a dialog would that has no field for it; it is read
        // further down to show that redefining the group does not drop it.
        std::vector<ModeField> fields{{"MIST"}, {"OFF"}};
        ReadModeGroup(Ctx(), "COOLNT", fields);
        // The read fills previous as well as code. Only code is edited below, so the stored code
        // remains known, and it is what MIST still has after a No.
        ASSERT_EQ(fields[0].previous, "M07");
        fields[0].code = "M03";
        boxes.Answer(row.answer);
        // True in both rows: a declined reassignment is not a failure of the whole group.
        ASSERT_TRUE(RedefineModeGroup(Ctx(), "COOLNT", {"MIST", "OFF"}, fields));
        std::vector<ModeField> mist{{"MIST"}, {"OFF"}, {"ON"}}, clw{{"CLW"}};
        ReadModeGroup(Ctx(), "COOLNT", mist);
        ReadModeGroup(Ctx(), "SPINDLE", clw);
        EXPECT_EQ(mist[0].code, row.mistAfter);
        EXPECT_EQ(mist[1].code, "M09"); // untouched codes stay
        EXPECT_EQ(mist[2].code, "M08"); // a member the dialog does not name stays
        EXPECT_EQ(clw[0].code, row.spindleAfter);
    }
}

TEST_F(Protocol, AMissingGroupGetsItsMembersAndKeepsTheInitialMember) {
    std::vector<ModeField> fields{{"ON"}, {"OFF"}};
    fields[1].code = "M99";
    ASSERT_TRUE(RedefineModeGroup(Ctx(), "NEWGRP", {"ON", "OFF"}, fields));
    ZelModeGroup* g = ZelAPI_POST_ModeGtitle(Ctx(), "NEWGRP");
    ASSERT_TRUE(g);
    // Makes OFF the initial member, so that the second redefinition has something to lose.
    ZelAPI_POST_IniMode(Ctx(), "NEWGRP.OFF");
    fields[1].code = "M98";
    ASSERT_TRUE(RedefineModeGroup(Ctx(), "NEWGRP", {"ON", "OFF"}, fields));
    // Fetched again instead of using the pointer from before, which need not outlive a
    // redefinition of the group.
    g = ZelAPI_POST_ModeGtitle(Ctx(), "NEWGRP");
    ASSERT_TRUE(g->initial);
    EXPECT_STREQ(g->initial->name, "OFF");
    ReadModeGroup(Ctx(), "NEWGRP", fields);
    EXPECT_EQ(fields[0].code, "");
    EXPECT_EQ(fields[1].code, "M98");
}

TEST_F(Protocol, RegisterChooserStartsWithItsNoneEntryAndLeavesHiddenRegistersOut) {
    ZelRegister* s = ZelAPI_POST_LookAddr(Ctx(), "S");
    ASSERT_TRUE(s);
    // Set on the record before the list is built, since the choices are a list of their own made
    // at the time of the call.
    s->hidden = 1;
    const auto choices = RegisterChoices(Ctx(), "None (value only)");
    ASSERT_GT(choices.size(), 2u);
    EXPECT_EQ(choices[0].text, "None (value only)");
    EXPECT_EQ(choices[0].reg, nullptr);
    // Stays -1 if T is not listed. FindRegisterChoice would then give 0, so the comparison below
    // fails instead of agreeing by accident.
    int t = -1;
    for (size_t i = 1; i < choices.size(); ++i) {
        EXPECT_NE(choices[i].text, "S");
        if (choices[i].text == "T") t = static_cast<int>(i);
    }
    EXPECT_EQ(FindRegisterChoice(choices, "T"), t);
    // 0 is both the none entry and the answer for an unknown name, so a caller that must tell the
    // two apart has to compare the name itself.
    EXPECT_EQ(FindRegisterChoice(choices, "NOPE"), 0);
    EXPECT_EQ(RegisterChoiceName(choices, t), "T");
    // The none entry gives an empty name and not its display text, which must not end up in the
    // project as a register name.
    EXPECT_EQ(RegisterChoiceName(choices, 0), "");
}

// The two calls differ only in where the assignment stands: SPINDLE_RPM is between the markers and
// goes, RAPID is not and stays. COOLANT_DEF shows that other assignments are left alone.
TEST_F(Protocol, DeleteMenuVariableLineRemovesOnlyTheBlockAssignment) {
    DeleteMenuVariableLine(Ctx(), "GLOBAL.SPINDLE_RPM", 0);
    DeleteMenuVariableLine(Ctx(), "GLOBAL.RAPID", 0); // outside the block: kept
    const std::string lines = Lines("INIT/*");
    EXPECT_EQ(lines.find("GLOBAL.SPINDLE_RPM"), std::string::npos);
    EXPECT_NE(lines.find("GLOBAL.COOLANT_DEF"), std::string::npos);
    EXPECT_NE(lines.find("GLOBAL.RAPID = 0"), std::string::npos);
}

TEST_F(Protocol, ToolTextsAndNavigationButtons) {
    EXPECT_EQ(VariableToolText("GLOBAL.COOLANT_BLOCK"), "Macro : INIT/*\nGLOBAL.COOLANT_BLOCK");
    EXPECT_EQ(VariableToolText("SYSTEM.X", "INIT_CFG/*"), "Macro : INIT_CFG/*\nSYSTEM.X");
    EXPECT_EQ(ModeToolText("COOLNT", "MIST"), "MODE.COOLNT.MIST");

    // The last flag counts only in the wizard, so the fourth row equals the first. On the last
    // wizard step Next is hidden but keeps its caption, and the close button reads Finish.
    const struct {
        bool wizard, last;
        bool back, next;
        const char* nextCaption;
        const char* closeCaption;
    } rows[] = {{false, false, false, true, "OK", "Cancel"},
                {true, false, true, true, "Next", "Close"},
                {true, true, true, false, "Next", "Finish"},
                {false, true, false, true, "OK", "Cancel"}};
    for (const auto& row : rows) {
        const NavButtons b = NavigationButtons(row.wizard, row.last);
        EXPECT_EQ(b.backShown, row.back);
        EXPECT_EQ(b.nextShown, row.next);
        EXPECT_EQ(b.nextCaption, row.nextCaption);
        EXPECT_EQ(b.closeCaption, row.closeCaption);
    }
}

TEST_F(Protocol, NavigationResultsAndEscape) {
    NewPostWizardState wizard;
    Studio().wizardActive = 1;
    EXPECT_EQ(WizardDialogBack(wizard), NavAction::Confirm);
    EXPECT_EQ(wizard.result, kWizardBack);
    EXPECT_EQ(WizardDialogNext(wizard), NavAction::Confirm);
    EXPECT_EQ(wizard.result, kWizardNext);
    // Close and Escape both leave kWizardClose in the wizard; what sets them apart is the action,
    // Confirm here and Cancel for Escape.
    EXPECT_EQ(WizardDialogClose(wizard), NavAction::Confirm);
    EXPECT_EQ(wizard.result, kWizardClose);
    // Escape after an earlier Next: the wizard ends instead of going on with the step unwritten.
    wizard.result = kWizardNext;
    EXPECT_EQ(WizardDialogEscape(wizard), NavAction::Cancel);
    EXPECT_EQ(wizard.result, kWizardClose);
    // Outside the wizard the same button is a plain Cancel.
    Studio().wizardActive = 0;
    EXPECT_EQ(WizardDialogClose(wizard), NavAction::Cancel);
}

} // namespace

namespace {

// Tests for macros with four texts, numbered 0 to 3, each between markers of its own inside the
// one generated block. Texts 0 and 1 stand before the fixed body, 2 and 3 after it.
class NumberedBlocks : public SettingsFixture {};

TEST_F(NumberedBlocks, TextsRoundTripThroughTheirOutputStatements) {
    // Chosen for what can go wrong: outer blanks and an apostrophe, a quoted expression with a
    // variable in it, commas that must not split a line, a blank line, and no text at all.
    const MenuTexts texts = {"TOOL CHANGE\r\n  IT'S T1  \r\n", "\"(T\" + GLOBAL.TOOL + \")\"\r\n",
                             "A, B, C\r\n\r\nM01\r\n", ""};
    boxes.Answer(IDYES);
    EXPECT_EQ(WriteNumberedBlocks(Ctx(), "LOADTL/*", texts, {"   X = 1"}, 0), BlockOutcome::Inserted);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    const std::string lines = Lines("LOADTL/*");
    // A plain line is put in single quotes, with its outer blanks cut and its apostrophe doubled.
    // The line below, which begins with a double quote, goes in as written, so that it stays an
    // expression.
    EXPECT_NE(lines.find("      OUTPUT('TOOL CHANGE', NEWLIN)\n      OUTPUT('IT''S T1', NEWLIN)\n"),
              std::string::npos);
    EXPECT_NE(lines.find("      OUTPUT(\"(T\" + GLOBAL.TOOL + \")\", NEWLIN)\n"), std::string::npos);
    // An empty text still has its markers, guard and ENDIF.
    EXPECT_NE(lines.find(MenuBlockMarker(3, true) + "\n" + MenuBlockGuard(3) + "\n   ENDIF\n" +
                         MenuBlockMarker(3, false) + "\n" + kMenuEnd + "\nRETURN\n"),
              std::string::npos);
    ZelMacro* m = Macro("LOADTL/*");
    ZelAPI_POST_DoComp(Ctx(), m->first);
    EXPECT_TRUE(m->compiled);
    // Not the same as the input: outer blanks and the empty line are lost on the way in, so the
    // texts come back in their trimmed form.
    const MenuTexts expected = {"TOOL CHANGE\r\nIT'S T1\r\n", "\"(T\" + GLOBAL.TOOL + \")\"\r\n",
                                "A, B, C\r\nM01\r\n", ""};
    for (int b = 0; b < 4; ++b) {
        // Filled beforehand, so that the empty fourth text has to be stored and not just left
        // alone. The missing macro below is checked the same way: it returns 0 and still empties
        // the string.
        std::string scratch = "old";
        EXPECT_EQ(ReadMenuBlock(Ctx(), "LOADTL/*", b, scratch, 0), 1);
        EXPECT_EQ(scratch, expected[b]) << b;
    }
    Unload("LOADTL/*");
    std::string scratch = "old";
    EXPECT_EQ(ReadMenuBlock(Ctx(), "LOADTL/*", 0, scratch, 0), 0);
    EXPECT_EQ(scratch, "");
}

TEST_F(NumberedBlocks, UserLinesKeepTheirPlaceOverRegenerations) {
    boxes.Answer(IDYES);
    ASSERT_EQ(WriteNumberedBlocks(Ctx(), "LOADTL/*", {"A", "B", "C", "D"}, {"   X = 1"}, 0),
              BlockOutcome::Inserted);
    ZelMacro* m = Macro("LOADTL/*");
    // Finds the fixed body line and adds a user's line right after it, between the blocks 1 and 2.
    ZelLine* x = m->first;
    while (x && std::string(x->text) != "   X = 1")
        x = x->next;
    ASSERT_TRUE(x);
    ZelAPI_POST_MacAlin(x, "   USER = 2");
    std::string once;
    // The body is passed again each time. If it were inserted again, or the user's line moved, the
    // text would differ from that of the first round.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(WriteNumberedBlocks(Ctx(), "LOADTL/*", {"A1", "B", "C", "D"}, {"   X = 1"}, 0),
                  BlockOutcome::Replaced);
        if (round == 0) once = Lines("LOADTL/*");
        EXPECT_EQ(Lines("LOADTL/*"), once);
    }
    const size_t menu1End = once.find(MenuBlockMarker(1, false));
    const size_t user = once.find("   X = 1\n   USER = 2\n");
    const size_t menu2 = once.find(MenuBlockMarker(2, true));
    EXPECT_LT(menu1End, user);
    EXPECT_LT(user, menu2);
    EXPECT_NE(once.find("OUTPUT('A1', NEWLIN)"), std::string::npos);
    // The closing quote is part of the search, so that the new 'A1' is not taken for the old 'A'.
    EXPECT_EQ(once.find("OUTPUT('A', NEWLIN)"), std::string::npos);
}

TEST_F(NumberedBlocks, AnEndMarkerOnTheLastLineIsSeen) {
    Unload("LOADTL/*");
    ASSERT_TRUE(CreateMacro(Ctx(), "LOADTL/*", {"   X = 1"}, kFixedPlacements));
    ZelMacro* m = Macro("LOADTL/*");
    // The line before the last is deleted and the text of the last is overwritten with the end
    // marker, so the macro ends on the marker with no RETURN after it. A search that stops short
    // of the last line would miss it.
    ZelAPI_POST_MacDeLine(Ctx(), m->last->prev);
    ZelAPI_POST_Free(reinterpret_cast<void**>(&m->last->text));
    // The text belongs to the line, so it is freed and allocated through the library's own calls;
    // the extra byte is for the terminator, which memcpy copies along.
    m->last->text = ZelAPI_POST_GetCharMalloc(static_cast<int>(kEnd.size()) + 1);
    std::memcpy(m->last->text, kEnd.c_str(), kEnd.size() + 1);
    ASSERT_STREQ(Macro("LOADTL/*")->last->text, kMenuEnd);
    EXPECT_EQ(WriteNumberedBlocks(Ctx(), "LOADTL/*", {"A", "B", "C", "D"}, {}, 0), BlockOutcome::Replaced);
    const std::string lines = Lines("LOADTL/*");
    // The line that was there stays ahead of the "after" blocks, and the last of these still
    // closes before the end marker.
    EXPECT_LT(lines.find("   X = 1"), lines.find(MenuBlockMarker(2, true)));
    EXPECT_LT(lines.find(MenuBlockMarker(3, false)), lines.find(kMenuEnd));
}

TEST_F(NumberedBlocks, ANewMacroGetsGuardedBlocksAroundItsBody) {
    Unload("LOADTL/*");
    EXPECT_EQ(WriteNumberedBlocks(Ctx(), "LOADTL/*", {"A", "", "C", ""}, {"   X = 1"}, 0),
              BlockOutcome::Created);
    std::string expected = "LOADTL/*\n" + kStart + "\n";
    const MenuTexts texts = {"A", "", "C", ""};
    for (int b = 0; b < 4; ++b) {
        // The fixed body goes between the "before" pair and the "after" pair, so it is added just
        // ahead of block 2.
        if (b == 2) expected += "   X = 1\n";
        for (const std::string& s : MenuBlockLines(b, texts[b], b))
            expected += s + "\n";
    }
    expected += kEnd + "\nRETURN\n";
    EXPECT_EQ(Lines("LOADTL/*"), expected);
    // The expected text above comes from the same helpers as the code under test; this spells one
    // block out, so that a change in the helpers does not pass unseen.
    EXPECT_NE(expected.find(MenuBlockGuard(0) + "\n      OUTPUT('A', NEWLIN)\n   ENDIF\n"),
              std::string::npos);
}

} // namespace
