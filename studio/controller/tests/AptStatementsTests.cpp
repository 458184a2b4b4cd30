// The APT statements of function codes on the sample mill project.
#include "controller/AptStatements.h"

#include "SettingsFixture.h"

#include <cstdio>

namespace qc = quintar::controller;

namespace {

class AptStatements : public SettingsFixture {};

// A placeholder counts only if '#' is the whole field between commas, blanks aside, after the
// slash. A quoted "#", "#1" and "A#" are ordinary text, and a statement with a second slash has
// none at all.
TEST(AptStatementText, PlaceholdersAndStatementData) {
    struct Case { const char* text; int count; };
    for (const Case& c : {Case{"GOTO/#,#,#", 3}, Case{" GOTO / #, # ,#  ", 3}, Case{"PPRINT/\"#\",#", 1},
                          Case{"X/#1,A#,#", 1}, Case{"COOLNT/ON", 0}, Case{"A#/B,#", 1}, Case{"A/B/#", 0}, Case{"LOAD/#/#", 0}})
        EXPECT_EQ(qc::CountStatementArguments(c.text), c.count) << c.text;
    // The quoted '#' uses up no argument, so "Y" goes to the third field, and values are trimmed
    // before they are put between the \x01 bytes.
    const std::string data = qc::StatementData("GOTO/#,\"#\",#", {" X+1 ", "Y"});
    EXPECT_EQ(data, "GOTO/\x01X+1\x01,\"#\",\x01Y\x01");
    EXPECT_EQ(qc::DataArguments(data), (std::vector<std::string>{"X+1", "Y"}));
    // The second parameter limits how many arguments are returned.
    EXPECT_EQ(qc::DataArguments(data, 1), (std::vector<std::string>{"X+1"}));
    // A missing value still leaves an empty \x01 pair, so the number of arguments can be read back
    // from the data.
    EXPECT_EQ(qc::StatementData("GOTO/#,#", {"A"}), "GOTO/\x01" "A\x01,\x01\x01");
}

TEST_F(AptStatements, ItemsEditMoveAndDelete) {
    EXPECT_EQ(qc::AptFunctionCodes().front(), "G00");
    qc::AptStatementsModel m;
    ASSERT_TRUE(m.Choose("G01"));
    // A statement of blanks only is refused and leaves the list as it was.
    EXPECT_FALSE(m.Add("  ", ""));
    ASSERT_TRUE(m.Add("goto/#,#,#", "x>0"));
    EXPECT_EQ(m.items[0].statement, "GOTO/#,#,#");
    EXPECT_EQ(m.items[0].condition, "X>0");
    // Add fills new placeholders with numbered defaults, one for each '#'.
    EXPECT_EQ(m.items[0].arguments, (std::vector<std::string>{"1.0", "2.0", "3.0"}));
    EXPECT_FALSE(m.CanUp());
    EXPECT_FALSE(m.CanDown());
    ASSERT_TRUE(m.Add("FEDRAT/#", ""));
    m.items[1].arguments = {"F"};
    // The added FEDRAT item is the current one; Up moves it with its arguments, and current
    // follows it from 1 to 0.
    m.Up();
    EXPECT_EQ(m.current, 0);
    EXPECT_EQ(m.items[0].arguments, std::vector<std::string>{"F"});
    EXPECT_TRUE(m.CanDown());
    // Arguments already given stay, and the added placeholder starts empty rather than with a
    // default such as "2.0".
    m.Modify("FEDRAT/#,#", "");
    EXPECT_EQ(m.items[0].arguments, (std::vector<std::string>{"F", ""}));
    m.Delete();  // the first: the next becomes current
    EXPECT_EQ(m.current, 0);
    EXPECT_EQ(m.items[0].statement, "GOTO/#,#,#");
    m.Delete();
    EXPECT_EQ(m.current, -1);
    EXPECT_TRUE(m.items.empty());
}

TEST_F(AptStatements, ApplyStoresTheStatementsInTheSavedProject) {
    qc::AptStatementsModel m;
    ASSERT_TRUE(m.Choose("G01"));
    ASSERT_TRUE(m.Add("GOTO/#,#,#", ""));
    m.items[0].arguments = {"X", "Y", "Z"};
    ASSERT_TRUE(m.Add("FEDRAT/#", "F>0"));
    m.items[1].arguments = {"F"};
    ASSERT_TRUE(m.Ok());
    EXPECT_TRUE(ZelAPI_POST_GetCheckList(Ctx()) & 0x200000u);
    EXPECT_TRUE(doc.IsModified());

    qc::AptStatementsModel proposal;
    ASSERT_TRUE(proposal.Choose("G00"));
    proposal.ModeUse();  // proposes only
    // A second model reads the stored statements for itself, so it would show G00 items if ModeUse
    // had stored its proposal.
    qc::AptStatementsModel g0;
    ASSERT_TRUE(g0.Choose("G00"));
    EXPECT_TRUE(g0.items.empty());

    const std::string saved = folder.Path("saved.prj");
    ASSERT_TRUE(doc.SaveProject(saved.c_str()));
    // The project is loaded again so that the statements checked below must have passed through
    // the file.
    Load(saved.c_str());
    qc::AptStatementsModel again;
    ASSERT_TRUE(again.Choose("G01"));
    ASSERT_EQ(again.items.size(), 2u);
    EXPECT_EQ(again.items[0].statement, "GOTO/#,#,#");
    EXPECT_EQ(again.items[0].arguments, (std::vector<std::string>{"X", "Y", "Z"}));
    EXPECT_EQ(again.items[1].condition, "F>0");
    EXPECT_EQ(again.items[1].arguments, std::vector<std::string>{"F"});

    // current is an index into items, so it is reset together with them; -1 is the value the model
    // itself uses for an empty list.
    again.items.clear();
    again.current = -1;
    ASSERT_TRUE(again.Apply());
    qc::AptStatementsModel empty;
    ASSERT_TRUE(empty.Choose("G01"));
    EXPECT_TRUE(empty.items.empty());
    qc::AptStatementsModel none;
    // Without a chosen code there is nowhere to store statements, so Apply returns false.
    EXPECT_FALSE(none.Apply());
}

// The statements a code is given here are what the reverse post of the saved emulator project
// writes for that code.
TEST_F(AptStatements, ReversePostWritesTheStatementsOfACode) {
    Load(SAMPLES_DIR "/mill3x_emu.ce");
    // The code is created first, so that there is a function M50 for the model to choose.
    ASSERT_NE(ZelAPI_POST_CrFunc(Ctx(), "M50", 1, 0, 0, 0, 0, 1, 1), nullptr);
    qc::AptStatementsModel m;
    ASSERT_TRUE(m.Choose("M50"));
    ASSERT_TRUE(m.Add("spindl/#,clw", "tape.s>0"));
    m.items[0].arguments = {"TAPE.S"};
    ASSERT_TRUE(m.Add("COOLNT/THRU", ""));
    ASSERT_TRUE(m.Ok());
    const std::string saved = folder.Path("emu.ce"), nc = folder.Path("in.nc"), apt = folder.Path("out.apt");
    ASSERT_TRUE(doc.SaveProject(saved.c_str()));
    std::FILE* f = std::fopen(nc.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // M50 runs twice: with S900 the condition tape.s>0 holds and both statements are written, with
    // S0 only COOLNT/THRU is.
    std::fputs("%\nS900 M50\nS0 M50\nG00 X5 Y5 Z20\nM30\n%\n", f);
    std::fclose(f);
    // The run gets a context of its own and the name of the saved file, so the statements reach it
    // only through the project on disk.
    GlVar run = ZelAPI_CreatGlobalVar();
    ZelAPI_POST_Initial(run, 0, nullptr);
    EXPECT_EQ(ZelAPI_RunRevPost(saved.c_str(), nc.c_str(), apt.c_str(), 4, 0, 0, run), 1);
    ZelAPI_DeleteGlobalVar(run);
    const std::string out = StudioTestFolder::Read(apt);
    const size_t spindle = out.find("SPINDL/900,CLW\nCOOLNT/THRU\n");
    ASSERT_NE(spindle, std::string::npos) << out;
    // S0: the condition fails, the second statement stands alone.
    EXPECT_EQ(out.find("SPINDL/", spindle + 1), std::string::npos) << out;
    // The first COOLNT/THRU starts 15 characters after spindle, behind "SPINDL/900,CLW\n".
    // Searching from 20 skips it, so a match must be the one from the S0 block.
    EXPECT_NE(out.find("COOLNT/THRU\n", spindle + 20), std::string::npos) << out;
}

} // namespace
