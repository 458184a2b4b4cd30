// The turret index settings on the sample project: the texts read back from TURRET/*, the blocks
// written in each state of the macro, the index members and the emulator variant.
#include "SettingsFixture.h"

#include "settings/ToolDefSheet.h"
#include "settings/TurretIndex.h"

#include <string>
#include <vector>

using namespace quintar;
using namespace quintar::settings;

namespace {

class Turret : public SettingsFixture {
protected:
    // The line must be given with its leading blanks, as any text that ends the same way matches
    // too. The added newline keeps "= 1" from being found in "= 10".
    bool Has(const char* macro, const std::string& line) {
        return Lines(macro).find(line + "\n") != std::string::npos;
    }
    // A TURRET/* macro with the given lines between its head and RETURN.
    void AddTurretMacro(const std::vector<std::string>& body) {
        // The lines are added in the order they will have in the macro: head, body, RETURN. No
        // generated markers are put in, so unless the body brings them the macro counts as a
        // custom one.
        ZelAPI_POST_MacAddStat(Ctx(), "TURRET/*", 1, 1, 1, 1, nullptr);
        for (const std::string& line : body)
            ZelAPI_POST_MacAddStat(Ctx(), line.c_str(), 1, 1, 2, 0, nullptr);
        ZelAPI_POST_MacAddStat(Ctx(), "RETURN", 1, 1, 9, 2, nullptr);
        ZelAPI_POST_SortMac(Ctx());
    }
    // Adds only the markers of block n; the outer start and end markers are left to the caller.
    static std::vector<std::string> Block(int n, std::vector<std::string> lines) {
        std::vector<std::string> out{MenuBlockMarker(n, true)};
        out.insert(out.end(), lines.begin(), lines.end());
        out.push_back(MenuBlockMarker(n, false));
        return out;
    }
    std::string Post() { return SettingsFixture::Post(); }
    // The NC of the untouched sample, read anew for each test because the fixture object is made
    // anew.
    const std::string baseline = StudioTestFolder::Read(ENGINE_TESTDATA "/run/sample_mill3x.nc");
};

// The macro has only the blocks 1 and 2, one with its guard and one without, to show that the
// reader goes by the markers and the OUTPUT lines.
TEST_F(Turret, TextsReadBackFromTheBlocks) {
    std::vector<std::string> body{kMenuStart};
    for (auto b : {Block(1, {"   IF (GLOBAL.FTOOL >= 0)", "      OUTPUT('G28 U0, W0', NEWLIN)",
                             "      OUTPUT(\"M01\", NEWLIN)", "   ENDIF"}),
                   Block(2, {"      OUTPUT('IT''S', NEWLIN)", "      GLOBAL.X = 1"})})
        body.insert(body.end(), b.begin(), b.end());
    body.push_back(kMenuEnd);
    AddTurretMacro(body);

    CTurretIndex dlg;
    ASSERT_TRUE(dlg.Open());
    // A comma inside the quotes stays, double quotes stay, '' is one apostrophe, other lines are not read.
    EXPECT_EQ(dlg.otherBefore, "G28 U0, W0\r\n\"M01\"\r\n");
    EXPECT_EQ(dlg.firstBefore, dlg.otherBefore); // no Menu_0: the Menu_1 text stands in
    EXPECT_EQ(dlg.firstAfter, "IT'S\r\n");
    EXPECT_EQ(dlg.otherAfter, "");
    EXPECT_EQ(dlg.outputMode, 0);
    EXPECT_EQ(dlg.turretRegister, "None");
    EXPECT_EQ(dlg.offsetRegister, "None");
    EXPECT_EQ(dlg.clw, "");
}

// The input has the cases together: outer blanks, an empty line, a leading tab, a line of blanks
// only, and a last line without a line end. Three lines remain, each with its own line end, and
// the two modes must agree on them.
TEST_F(Turret, TextLinesTrimmedAndEmptyLinesDroppedInBothTokenizerModes) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(CTurretIndex::TurretTextLines("  G00 X1  \r\n\r\n\t\"M01\"\r\n   \r\nLAST", mode),
                  "G00 X1\r\n\"M01\"\r\nLAST\r\n");
        EXPECT_EQ(CTurretIndex::TurretTextLines("", mode), "");
    }
}

// No TURRET/* in the sample: the macro is made with the guard lines of every block, the fixed body
// between the "before" and the "after" blocks, and the texts by the quote rule.
TEST_F(Turret, ANewMacroGetsGuardedBlocksLineForLine) {
    // The rest of the test relies on this: with a macro in the sample the outcome would not be
    // Created.
    ASSERT_EQ(Macro("TURRET/*"), nullptr);
    CTurretIndex dlg;
    ASSERT_TRUE(dlg.Open());
    dlg.clw = "M51";
    dlg.cclw = "M52";
    dlg.firstBefore = "  (FIRST)  ";
    dlg.otherBefore = "\"M05\"\r\n\r\nIT'S";
    dlg.firstAfter = "G50 S2000";
    dlg.otherAfter = "";
    ASSERT_TRUE(dlg.Confirm());
    EXPECT_EQ(dlg.lastOutcome, BlockOutcome::Created);

    std::vector<std::string> want{"TURRET/*", kMenuStart};
    // Takes its list by value, so that the temporary lists from Block can be passed straight in.
    auto add = [&](std::vector<std::string> lines) { want.insert(want.end(), lines.begin(), lines.end()); };
    add(Block(0, {MenuBlockGuard(0), "      OUTPUT('(FIRST)', NEWLIN)", "   ENDIF"}));
    add(Block(1, {MenuBlockGuard(1), "      OUTPUT(\"M05\", NEWLIN)", "      OUTPUT('IT''S', NEWLIN)", "   ENDIF"}));
    add(CTurretIndex::TurretIndexBody());
    add(Block(2, {MenuBlockGuard(2), "      OUTPUT('G50 S2000', NEWLIN)", "   ENDIF"}));
    // The text for this block is empty, yet the block is written with guard and markers, so that a
    // later write finds its place.
    add(Block(3, {MenuBlockGuard(3), "   ENDIF"}));
    want.push_back(kMenuEnd);
    want.push_back("RETURN");
    std::string lines;
    for (const std::string& l : want)
        lines += l + "\n";
    EXPECT_EQ(Lines("TURRET/*"), lines);

    // Equality and not a bit test: no other item of the check list may be marked.
    EXPECT_EQ(ZelAPI_POST_GetCheckList(Ctx()), CTurretIndex::kCheckBit);
    EXPECT_EQ(Studio().projectModified, 1);
    // A second dialog, so that the values come from the project and not from the members set
    // above. The texts return in trimmed form, without the empty line of otherBefore.
    CTurretIndex again;
    ASSERT_TRUE(again.Open());
    EXPECT_EQ(again.clw, "M51");
    EXPECT_EQ(again.cclw, "M52");
    EXPECT_EQ(again.firstBefore, "(FIRST)\r\n");
    EXPECT_EQ(again.otherBefore, "\"M05\"\r\nIT'S\r\n");
    // Records and macro text only: the sample's NC is what it was.
    EXPECT_EQ(Post(), baseline);
}

TEST_F(Turret, RegeneratingReplacesTheBlocksAndKeepsTheLinesBetween) {
    std::vector<std::string> body{kMenuStart};
    // The old blocks have no guard lines; the rewritten ones must have them.
    for (auto b : {Block(0, {"      OUTPUT('OLD0', NEWLIN)"}), Block(1, {"      OUTPUT('OLD1', NEWLIN)"})})
        body.insert(body.end(), b.begin(), b.end());
    body.push_back("   GLOBAL.MINE = 1");
    // An OUTPUT line too, but outside the numbered blocks, so neither the reader nor the writer
    // may treat it as part of a text.
    body.push_back("   OUTPUT(MODE.TURRET.INDEX_CLW, NEWLIN)");
    for (auto b : {Block(2, {"      OUTPUT('OLD2', NEWLIN)"}), Block(3, {"      OUTPUT('OLD3', NEWLIN)"})})
        body.insert(body.end(), b.begin(), b.end());
    body.push_back(kMenuEnd);
    AddTurretMacro(body);

    std::string once;
    // The second pass writes what the first one left. It must read NEW0 back and end with the same
    // text, which rules out lines that pile up with each OK.
    for (int pass = 0; pass < 2; ++pass) {
        CTurretIndex dlg;
        ASSERT_TRUE(dlg.Open());
        EXPECT_EQ(dlg.firstBefore, pass ? "NEW0\r\n" : "OLD0\r\n");
        dlg.firstBefore = "NEW0";
        dlg.otherAfter = "NEW3";
        ASSERT_TRUE(dlg.Confirm());
        EXPECT_EQ(dlg.lastOutcome, BlockOutcome::Replaced);
        if (pass == 0) once = Lines("TURRET/*");
    }
    EXPECT_EQ(Lines("TURRET/*"), once);
    // OLD1 was not edited: it is read on opening and written back on OK, now inside a guard. Right
    // after its end marker come the two user lines, in their old order.
    EXPECT_NE(once.find("   IF (GLOBAL.FTOOL >= 0)\n      OUTPUT('OLD1', NEWLIN)\n   ENDIF\n* Menu_1-generated code end "
                        "(do not remove this line)\n   GLOBAL.MINE = 1\n   OUTPUT(MODE.TURRET.INDEX_CLW, NEWLIN)\n"),
              std::string::npos)
        << once;
    EXPECT_EQ(once.find("OLD0"), std::string::npos);
    EXPECT_EQ(once.find("OLD3"), std::string::npos);
    EXPECT_NE(once.find("      OUTPUT('NEW3', NEWLIN)\n   ENDIF\n* Menu_3-generated code end (do not remove this "
                        "line)\n" + std::string(kMenuEnd)),
              std::string::npos);
}

TEST_F(Turret, ACustomMacroOnYesAndNo) {
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        Load(SAMPLES_DIR "/mill3x.prj");
        // A body without markers makes this a macro of the user's own, and that is what brings up
        // the question.
        AddTurretMacro({"   OUTPUT('MINE', NEWLIN)"});
        const std::string before = Lines("TURRET/*");
        CTurretIndex dlg;
        ASSERT_TRUE(dlg.Open());
        dlg.clw = "M51";
        dlg.otherBefore = "M05";
        boxes.Answer(answer);
        // Confirm succeeds for No as well: declining leaves the macro alone but does not keep the
        // dialog open.
        ASSERT_TRUE(dlg.Confirm());
        // The queued answer is gone, so the question was really asked in both rounds.
        EXPECT_EQ(boxes.PendingAnswers(), 0u);
        if (answer == IDNO) {
            EXPECT_EQ(dlg.lastOutcome, BlockOutcome::Declined);
            EXPECT_EQ(Lines("TURRET/*"), before);
            EXPECT_TRUE(Has("INIT/*", "   GLOBAL.TOOLCHG_COOLOFF = 0")); // the variables and codes still go in
        } else {
            EXPECT_EQ(dlg.lastOutcome, BlockOutcome::Inserted);
            const std::string lines = Lines("TURRET/*");
            // Found at position 0: the user's line stays directly below the head and the generated
            // block follows it.
            EXPECT_EQ(lines.find("TURRET/*\n   OUTPUT('MINE', NEWLIN)\n" + std::string(kMenuStart) + "\n"), 0u);
            EXPECT_NE(lines.find(std::string(kMenuEnd) + "\nRETURN\n"), std::string::npos);
            EXPECT_NE(lines.find("      OUTPUT('M05', NEWLIN)"), std::string::npos);
        }
    }
}

TEST_F(Turret, RegistersAndCodesOfAnyLengthAndAFailedFirstWrite) {
    // A register name of 31 characters and a code of 81, which must come back whole.
    const std::string longRegister = "OFFSET_REGISTER_NAMED_AT_LENGTH";
    const std::string longCode = "M" + std::string(80, '9');
    CTurretIndex dlg;
    ASSERT_TRUE(dlg.Open());
    dlg.clw = longCode;
    dlg.turretIndex = FindRegisterChoice(dlg.registers, "T");
    // 0 is the none entry as well as the answer for an unknown name, so only a higher index shows
    // that T was found.
    ASSERT_GT(dlg.turretIndex, 0);
    dlg.offsetIndex = -1; // typed, no controller register
    dlg.offsetText = longRegister;
    ASSERT_TRUE(dlg.Confirm());
    EXPECT_TRUE(Has("INIT/*", "   GLOBAL.TOOLCHG_LREG = \"" + longRegister + "\""));
    EXPECT_TRUE(Has("INIT/*", "   GLOBAL.TOOLCHG_TREG = \"T\""));
    CTurretIndex again;
    ASSERT_TRUE(again.Open());
    EXPECT_EQ(again.clw, longCode);
    EXPECT_EQ(again.offsetRegister, longRegister);
    // The name that was typed with index -1 is now in the list, so the reopened dialog can select
    // it like a controller register.
    ASSERT_GE(again.offsetIndex, 0);
    EXPECT_EQ(again.registers[static_cast<size_t>(again.offsetIndex)].text, longRegister); // the typed entry
    EXPECT_EQ(again.registers[static_cast<size_t>(again.turretIndex)].text, "T");

    // No start-up macro: the first write is refused, reported, and nothing else is stored.
    Load(SAMPLES_DIR "/mill3x.prj");
    CTurretIndex refused;
    ASSERT_TRUE(refused.Open());
    refused.clw = "M51";
    // Removed only after Open, so that it is Confirm that fails, at its first variable.
    Unload("INIT/*");
    EXPECT_FALSE(refused.Confirm());
    EXPECT_NE(boxes.LastText().Find("GLOBAL.TOOLCHG_COOLOFF"), -1);
    EXPECT_EQ(ZelAPI_POST_ModeGtitle(Ctx(), "TURRET"), nullptr);
    EXPECT_EQ(Macro("TURRET/*"), nullptr);
    EXPECT_EQ(ZelAPI_POST_GetCheckList(Ctx()), 0u);
    EXPECT_EQ(Studio().projectModified, 0);
}

TEST_F(Turret, EmulatorColumnsWithoutMacroAndMarkedModified) {
    // The column depends on whether the offset register is also the cutter compensation register:
    // D with D gives "2", H with D gives "1", and so does an empty compensation register.
    const struct {
        const char* offset;
        const char* comp;
        const char* cutcomColumn;
    } rows[] = {{"D", "D", "2"}, {"H", "D", "1"}, {"H", "", "1"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.offset);
        Load(SAMPLES_DIR "/mill3x_emu.ce");
        AddEmulatorInit();
        Studio().emulatorMode = 1;
        std::string comp = row.comp;
        // Stored before the dialog is used, because it is the value that the offset register is
        // compared with. The trailing 1 picks the emulator variant, as in the reads below.
        ASSERT_TRUE(WriteVariables(Ctx(), {TextVar("GLOBAL.CUTCOM_CE_REG", &comp, "")}, 1));
        CTurretIndex dlg;
        ASSERT_TRUE(dlg.Open());
        dlg.offsetIndex = -1;
        dlg.offsetText = row.offset;
        dlg.sameIndex = 1;
        ASSERT_TRUE(dlg.Confirm());
        std::string value;
        // The fallback "-" is no valid result here, so a column that was never written would show.
        ReadVariable(Ctx(), TextVar("GLOBAL.CUTCOM_COLUMN", &value, "-"), 1);
        EXPECT_EQ(value, row.cutcomColumn);
        ReadVariable(Ctx(), TextVar("GLOBAL.LOADTL_COLUMN", &value, "-"), 1);
        EXPECT_EQ(value, "1");
        ReadVariable(Ctx(), TextVar("GLOBAL.TOOLCHG_CE_LREG", &value, "-"), 1);
        EXPECT_EQ(value, row.offset);
        int same = 0;
        ReadVariable(Ctx(), IntVar("GLOBAL.LOADTL_CHECK", &same, 0), 1);
        EXPECT_EQ(same, 1);
        EXPECT_EQ(Macro("TURRET/*"), nullptr);
        EXPECT_EQ(Studio().projectModified, 1);
        // Switched off again so that the next row loads its project in the normal mode.
        Studio().emulatorMode = 0;
    }
}

} // namespace

namespace {

// The sheet stores the page that is active when OK is pressed, and only that one.
TEST_F(Turret, SheetOkStoresTheActivePageOnly) {
    // Both pages are filled in and only one is stored, so anything from the other page that
    // reaches the project shows up in the checks for that page.
    for (int page : {CToolDefSheetModel::kTurretPage, CToolDefSheetModel::kToolChangePage}) {
        SCOPED_TRACE(page);
        Load(SAMPLES_DIR "/mill3x.prj");
        const std::string loadtl = Lines("LOADTL/*");
        const std::string init = Lines("INIT/*");
        CToolDefSheetModel sheet;
        ASSERT_TRUE(sheet.Open());
        // Taken before OK, so that the comparison below is with the list as the sample has it and
        // not with an empty one.
        const unsigned checks = ZelAPI_POST_GetCheckList(Ctx());
        sheet.loadtl.code = "M06";
        sheet.loadtl.toolList = 1;
        sheet.loadtl.firstBefore = "(TOOL)";
        sheet.turret.clw = "M51";
        sheet.turret.firstBefore = "(INDEX)";
        boxes.Answer(IDYES); // the sample's own LOADTL/* has no generated block
        ASSERT_TRUE(sheet.Confirm(page));
        if (page == CToolDefSheetModel::kTurretPage) {
            EXPECT_EQ(Lines("LOADTL/*"), loadtl);
            EXPECT_NE(Lines("TURRET/*").find("OUTPUT('(INDEX)', NEWLIN)"), std::string::npos);
            EXPECT_NE(ZelAPI_POST_ModeGtitle(Ctx(), "TURRET"), nullptr);
            EXPECT_FALSE(Has("INIT/*", "   GLOBAL.TOOL_LIST = 1"));
            // The answer is still queued: the turret page made a new macro and had nothing to ask.
            EXPECT_EQ(boxes.PendingAnswers(), 1u);
        } else {
            EXPECT_EQ(Macro("TURRET/*"), nullptr);
            EXPECT_EQ(ZelAPI_POST_ModeGtitle(Ctx(), "TURRET"), nullptr);
            EXPECT_NE(Lines("LOADTL/*").find("OUTPUT('(TOOL)', NEWLIN)"), std::string::npos);
            EXPECT_TRUE(Has("INIT/*", "   GLOBAL.TOOL_LIST = 1"));
            EXPECT_EQ(boxes.PendingAnswers(), 0u);
        }
        // Both pages keep variables in the start-up macro, so it changes either way.
        EXPECT_NE(Lines("INIT/*"), init);
        // Either page marks the tool change item, and only that one.
        EXPECT_EQ(ZelAPI_POST_GetCheckList(Ctx()), checks | CToolChange::kCheckBit);
        EXPECT_EQ(CTurretIndex::kCheckBit, CToolChange::kCheckBit);
        // Drops the answer that the turret page left over; the tool change round would otherwise
        // not end with an empty queue.
        boxes.Clear();
    }
    // A refused write keeps the sheet open on the page, whichever page it is.
    for (int page : {CToolDefSheetModel::kTurretPage, CToolDefSheetModel::kToolChangePage}) {
        Load(SAMPLES_DIR "/mill3x.prj");
        CToolDefSheetModel sheet;
        ASSERT_TRUE(sheet.Open());
        // As the sheet is already open, the refusal comes from the write in Confirm. The false
        // return is what tells the caller not to close, and the project must not count as
        // modified.
        Unload("INIT/*");
        EXPECT_FALSE(sheet.Confirm(page)) << page;
        EXPECT_EQ(Studio().projectModified, 0);
    }
}

} // namespace
