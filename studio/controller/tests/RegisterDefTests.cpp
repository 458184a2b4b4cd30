// The register editor's model on the sample project: rows both ways, Add/Copy, deletion, preview, and
// the stored project and its NC.
#include "SettingsFixture.h"
#include "settings/BlockNum.h"

#include "controller/RegisterDef.h"

using namespace quintar::controller;

namespace {

// Tests the register editor's model from opening to the stored project and its NC. Open copies the
// engine's registers into two tables of text cells, basic and advanced, in which one index means
// the same register. Edits, Add/Copy and deletions stay in those tables until Confirm writes them
// to the engine. Reg therefore shows the engine's side and Row the model's side. The constructor
// resets the editor's remembered state, which lives outside the model and would otherwise carry
// over between tests.
class RegisterDefTest : public SettingsFixture {
protected:
    RegisterDefTest() { RegisterDefState() = RegisterDefMemory(); }
    // Finds a row by its exact name, or gives -1. Row indexes hold only until a deletion shifts
    // the rows, so the tests look them up again after a reload.
    int Row(const CRegisterDefModel& m, const char* name) {
        for (size_t i = 0; i < m.basic.size(); ++i)
            if (m.basic[i][0] == name) return static_cast<int>(i);
        return -1;
    }
    // Asks the engine anew on each call, so a check after Confirm sees the present register, or
    // null for a deleted one.
    ZelRegister* Reg(const char* name) { return ZelAPI_POST_LookAddr(Ctx(), name); }
};

TEST_F(RegisterDefTest, LoadsTheRegistersBehindTheDefaultRow) {
    CRegisterDefModel m;
    ASSERT_TRUE(m.Open());
    // The default row plus eleven registers.
    ASSERT_EQ(m.basic.size(), 12u);
    ASSERT_EQ(m.advanced.size(), 12u);
    EXPECT_EQ(m.basic[0][0], "Default");
    EXPECT_EQ(m.basic[0][4], "3.400000");
    const int x = Row(m, "X");
    // Greater than 0 rules out both a missing register (-1) and the default row (0).
    ASSERT_GT(x, 0);
    EXPECT_EQ(m.basic[x], (BasicRow{"X", "MM", "UNIT", "0.000000", "4.300000", "1", "N", "N", "0", "1", "0", ""}));
    EXPECT_EQ(m.advanced[x], (AdvancedRow{"X", "-999.999900", "0", "9999.999000", "0", ".", "FORMAT", "", "", "0",
                                          "", " ", ""}));
    EXPECT_EQ(CRegisterDefModel::LeadChoices(m.basic[x]), (std::vector<std::string>{"N", "Y", "1", "2", "3"}));
    EXPECT_EQ(m.TableChoices(), (std::vector<std::string>{"TOOLS[1]", "TOOLS[2]", "TOOLS[3]"}));

    // The current values after loading are the last register's; Add/Copy gives them to new rows.
    m.AddCopy(CRegisterDefModel::Basic, -1, "q, x ,Q, r");
    // Names are trimmed and put in capitals. X already exists and the second Q repeats the first,
    // so only Q and R are added: 12 + 2 = 14.
    ASSERT_EQ(m.basic.size(), 14u);
    EXPECT_EQ(m.basic[12][0], "Q");
    EXPECT_EQ(m.basic[13][0], "R");
    EXPECT_EQ(m.advanced[13][0], "R");
    // With -1 as the source row, the new row takes the current values, here those of row 11, the
    // last register.
    EXPECT_EQ(m.basic[13][1], m.basic[11][1]);
    m.AddCopy(CRegisterDefModel::Advanced, x, " , ,");
    EXPECT_EQ(m.basic.size(), 14u);
}

TEST_F(RegisterDefTest, StoredCellsReadBackAndSurviveSaving) {
    CRegisterDefModel m;
    ASSERT_TRUE(m.Open());
    const int x = Row(m, "X");
    // The format cell packs two digit counts into one number: 5 before the point and, from the
    // first decimal only, 3 after it. The cell reads back as "5.300000".
    m.basic[x][4] = "5.35";
    // A register named as its own incremental register is stored as having none, so incrName is
    // null below. Y with "YI" keeps its entry.
    m.basic[x][11] = "X";
    m.basic[x][3] = "abc";
    // The cell counts table columns from 1 and the engine from 0, so TOOLS[3] is stored as column
    // 2.
    m.advanced[x][10] = "TOOLS[3]";
    // Both kinds of quote and a backslash have to survive being written to the project file and
    // read again.
    m.advanced[x][7] = "a\"b'c\\";
    m.advanced[x][6] = "YES";
    const int y = Row(m, "Y");
    m.basic[y][11] = "YI";
    m.advanced[y][10] = "TOOLS";
    // Deleting a row moves up the rows behind it, so x stays right for the copy below only while J
    // stands after X.
    m.DeleteRow(Row(m, "J"));
    m.AddCopy(CRegisterDefModel::Basic, x, "Q");
    m.Confirm();
    EXPECT_EQ(quintar::Studio().projectModified, 1);
    EXPECT_EQ(ZelAPI_POST_GetCheckList(Ctx()) & kRegisterCheckBit, kRegisterCheckBit);
    ASSERT_TRUE(Reg("X"));
    EXPECT_EQ(Reg("X")->format->intDigits, 5);
    EXPECT_EQ(Reg("X")->format->decDigits, 3);
    // The expected value comes from the engine's own conversion, so the test does not fix what a
    // text that is no number turns into.
    EXPECT_EQ(Reg("X")->initial, ZelAPI_POST_GetRel("abc"));
    EXPECT_EQ(Reg("X")->incrName, nullptr);
    ASSERT_TRUE(Reg("X")->table);
    EXPECT_EQ(Reg("X")->table->column, 2);
    EXPECT_EQ(Reg("J"), nullptr);
    ASSERT_TRUE(Reg("Q"));

    const std::string path = folder.Path("edited.prj");
    ASSERT_TRUE(doc.SaveProject(path.c_str()));
    Load(path.c_str());
    CRegisterDefModel again;
    ASSERT_TRUE(again.Open());
    const int x2 = Row(again, "X");
    EXPECT_EQ(again.basic[x2][4], "5.300000");
    EXPECT_EQ(again.basic[x2][11], "");
    EXPECT_EQ(again.advanced[x2][10], "TOOLS[3]");
    EXPECT_EQ(again.advanced[x2][7], "a\"b'c\\");
    EXPECT_EQ(again.advanced[x2][6], "YES");
    EXPECT_EQ(again.basic[Row(again, "Y")][11], "YI");
    EXPECT_EQ(again.advanced[Row(again, "Y")][10], "TOOLS[1]"); // column 0 of a table with three columns
    EXPECT_EQ(again.basic[Row(again, "Q")][4], "5.300000");
    EXPECT_EQ(Row(again, "J"), -1);
}

TEST_F(RegisterDefTest, PreviewFormatsTheSampleValue) {
    CRegisterDefModel m;
    ASSERT_TRUE(m.Open());
    // The new register copies X's format, so the two previews below differ only in whether the
    // name is put in front.
    m.AddCopy(CRegisterDefModel::Basic, Row(m, "X"), "@SEQ");
    const int x = Row(m, "X");
    EXPECT_EQ(m.Preview(x, 1234.567), "X1234.567");
    EXPECT_EQ(m.Preview(0, 1234.567), "1234.567"); // too many digits: the engine warns
    EXPECT_EQ(m.Preview(Row(m, "@SEQ"), 1234.567), "1234.567");
    // These two cells enclose the value and stand after the register's name.
    m.advanced[x][7] = "<";
    m.advanced[x][8] = ">";
    EXPECT_EQ(m.Preview(x, 1234.567), "X<1234.567>");
}

TEST_F(RegisterDefTest, TheNcFollowsTheFormatAndCancelChangesNothing) {
    {
        // The model goes out of scope without Confirm, which is what Cancel amounts to. The
        // deletion must not reach the saved file.
        CRegisterDefModel untouched;
        ASSERT_TRUE(untouched.Open());
        untouched.DeleteRow(1);
    }
    const std::string copy = folder.Path("mill3x.prj");
    ASSERT_TRUE(doc.SaveProject(copy.c_str()));
    EXPECT_TRUE(StudioTestFolder::Read(copy) == StudioTestFolder::Read(SAMPLES_DIR "/mill3x.prj"));

    Load(SAMPLES_DIR "/mill3x.prj");
    CRegisterDefModel m;
    ASSERT_TRUE(m.Open());
    const int x = Row(m, "X");
    // Four decimals with trailing zeros kept turn X0. into X0.0000. Y is not edited and stays Y0.
    m.basic[x][4] = "4.4";
    m.basic[x][7] = "Y";
    m.Confirm();
    const std::string nc = Post();
    EXPECT_NE(nc.find("N70 G0 X0.0000 Y0. Z50.\n"), std::string::npos) << nc.substr(0, 400);
}

// OK brings the G and M codes into their registers' digit formats: the sample's "G" and "M" registers
// drop leading zeros, so G00 and M03 become G0 and M3; with leading zeros kept the NC stays as it was.
TEST_F(RegisterDefTest, OkReformatsTheGAndMCodes) {
    const std::string sample = StudioTestFolder::Read(ENGINE_TESTDATA "/run/sample_mill3x.nc");
    // Makes sure that the reference NC has the two-digit code; otherwise the comparisons below
    // would prove nothing.
    ASSERT_NE(sample.find("N70 G00 X0. Y0. Z50.\n"), std::string::npos);
    struct Case {
        const char* lead;
        std::vector<const char*> lines;
        const char* function;
    } cases[] = {{nullptr, {"N50 M3 S1500\n", "N70 G0 X0. Y0. Z50.\n", "N90 G1 Z-5. F150.\n"}, "G0"},
                 {"Y", {}, "G00"}};
    // Without a lead value the registers stay as loaded and the listed lines must appear. With "Y"
    // the leading zeros are kept, and the empty list asks for an NC equal to the reference.
    for (const Case& c : cases) {
        // Confirm changes the loaded project, so each case starts from a fresh one.
        Load(SAMPLES_DIR "/mill3x.prj");
        CRegisterDefModel m;
        ASSERT_TRUE(m.Open());
        if (c.lead)
            for (const char* name : {"G", "M"})
                m.basic[Row(m, name)][6] = c.lead;
        m.Confirm();
        const std::string nc = Post();
        if (c.lines.empty()) {
            EXPECT_EQ(nc, sample);
        }
        for (const char* line : c.lines)
            EXPECT_NE(nc.find(line), std::string::npos) << line << nc.substr(0, 300);
        bool found = false;
        ZelFunction* head = ZelAPI_POST_GetConFunc(Ctx());
        // Goes back to the head of the list first, so that the search covers the whole list
        // whichever entry the engine returned.
        while (head && head->prev)
            head = head->prev;
        for (ZelFunction* f = head; f; f = f->next)
            if (f->name && std::string(f->name) == c.function) found = true;
        EXPECT_TRUE(found) << c.function;
    }
}

TEST_F(RegisterDefTest, EveryRowDeletedEmptiesTheRegisterList) {
    CRegisterDefModel m;
    ASSERT_TRUE(m.Open());
    // Row 0 is the default row at first and then whichever row has moved up. Both tables must
    // shrink together.
    while (!m.basic.empty())
        m.DeleteRow(0);
    EXPECT_TRUE(m.advanced.empty());
    m.Confirm();
    EXPECT_EQ(ZelAPI_POST_GetConAddr(Ctx()), nullptr);
}

// The block number dialog opens this editor from its "Format..." command: its register chooser is
// filled again afterwards, so a deleted register is no longer offered or kept.
TEST_F(RegisterDefTest, BlockNumberChooserFollowsTheEditedRegisters) {
    using namespace quintar::settings;
    // The three rows cover a choice that survives, a choice whose register is deleted and so falls
    // back to none, and no choice at all.
    const struct {
        const char* chosen;
        const char* deleted;
        const char* after;
    } rows[] = {{"X", "J", "X"}, {"X", "X", "None (value only)"}, {"", "J", "None (value only)"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.chosen) + " / " + row.deleted);
        Load(SAMPLES_DIR "/mill3x.prj");
        // The constructor resets this state only once per test, so the loop has to do it for each
        // row.
        RegisterDefState() = RegisterDefMemory();
        CBlockNum dlg;
        ASSERT_TRUE(dlg.Open());
        // Entry 0 of the chooser stands for no register.
        dlg.registerIndex = *row.chosen ? FindRegisterChoice(dlg.registers, row.chosen) : 0;
        CRegisterDefModel m;
        ASSERT_TRUE(m.Open());
        m.DeleteRow(Row(m, row.deleted));
        m.AddCopy(CRegisterDefModel::Basic, -1, "Q");
        m.Confirm();
        dlg.RefreshRegisters();
        ASSERT_GE(dlg.registerIndex, 0);
        EXPECT_EQ(dlg.registers[static_cast<size_t>(dlg.registerIndex)].text, row.after);
        bool hasQ = false;
        // Starts behind the "None" entry. Each remaining entry must point to the register the
        // engine holds now, since the list was filled for the first time before Confirm changed
        // the registers.
        for (size_t i = 1; i < dlg.registers.size(); ++i) {
            EXPECT_NE(dlg.registers[i].text, row.deleted);
            EXPECT_EQ(dlg.registers[i].reg, Reg(dlg.registers[i].text.c_str()));
            hasQ = hasQ || dlg.registers[i].text == "Q";
        }
        EXPECT_TRUE(hasQ);
    }
}

} // namespace
