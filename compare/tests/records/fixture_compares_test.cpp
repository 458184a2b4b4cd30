// Every table compare run on the two fixture projects, which differ in one field of each table and
// in an entry that only one of them has; the recorded rows are checked, not the printed text.
#include "compare/CompareDriver.h"
#include "compare/TextCompare.h"
#include "records/record_compares.h"
#include "records_fixture.h"

namespace tamrel::testing {
namespace {

using ::testing::ElementsAre;

// A test names the tables it expects, runs one or more compares on the loaded pair and checks the
// rows. TearDown then holds the list against everything that was printed, so a new table in a
// compare needs its title added to the test.
class FixtureCompare : public ::testing::Test {
protected:
    // Exactly these tables were printed: a difference found where there is none shows here.
    void TearDown() override {
        // The order of the tables does not matter, but their number does: a title printed twice
        // fails as well as a missing one.
        EXPECT_THAT(run.PrintedTitles(), ::testing::UnorderedElementsAreArray(expectedTables));
        EXPECT_TRUE(run.AllFreed());
    }
    // Filled at the start of each test. Left empty, it would demand that no table is printed at
    // all.
    std::vector<std::string> expectedTables;
    // Runs before the test body. If the projects do not load, the fatal failure keeps the body
    // from running on an empty pair.
    void SetUp() override { ASSERT_TRUE(run.Load("lib1.prj", "lib2.prj")); }
    // Every call points to the same `results` of the fixture, so the compares of one test write
    // into one list, which the test can read afterwards.
    CategoryArgs Args() {
        CategoryArgs a;
        a.results = &results;
        return a;
    }
    RecordRun run;
    CompareResultList results;
};

// Y is in both projects and differs in one cell of each tab. Q exists only in lib1 and U only in
// lib2, so neither of them may show up in the difference tables.
TEST_F(FixtureCompare, Registers) {
    expectedTables = {"Register Definition Table: Basic Tab Differences",
                      "Register Definition Table: Advanced Tab Differences",
                      "Register Table Existence Differences"};
    CompareRegisters(Args());
    EXPECT_THAT(
        run.PrintedRows("Register Definition Table: Basic Tab Differences"),
        ElementsAre(ElementsAre("Y", "lib1", "-", "-", "-", "-", "-", "-", "-", "-", "YES", "-", "-"),
                    ElementsAre("Y", "lib2", "-", "-", "-", "-", "-", "-", "-", "-", "NO", "-", "-")));
    const Rows advanced = run.PrintedRows("Register Definition Table: Advanced Tab Differences");
    ASSERT_EQ(advanced.size(), 2u);
    EXPECT_EQ(advanced[0][2], "-999.000000");
    EXPECT_EQ(advanced[1][2], "-998.000000");
    EXPECT_EQ(advanced[0].size(), 14u);
    // The register compare also covers the grammar tab. The fixtures agree there, so that table
    // has to stay away.
    EXPECT_FALSE(run.Printed("Grammar Definition Table: Register Grammar Tab Differences"));
    EXPECT_THAT(run.PrintedRows("Register Table Existence Differences"),
                ElementsAre(ElementsAre("Q", "yes", "no"), ElementsAre("U", "no", "yes")));
    EXPECT_TRUE(run.AllFreed());
}

// One call covers functions, APT statements and groups. G01 differs, G00 is missing in lib2 and
// M08 in lib1; functions without a partner are listed as such and add no rows to the difference
// table.
TEST_F(FixtureCompare, FunctionsAptStatementsAndGroups) {
    expectedTables = {"Function Definition Table Differences", "Function Table Existence Differences",
                      "Apt Definition Table Differences", "Function Groups Members Existence Differences",
                      "Function Groups Existence Differences"};
    CompareFunctionsAndModes(Args());
    EXPECT_THAT(run.PrintedRows("Function Definition Table Differences"),
                ElementsAre(ElementsAre("G01", "lib1", "-", "-", "-", "-", "-", "-", "-", "-", "NO"),
                            ElementsAre("G01", "lib2", "-", "-", "-", "-", "-", "-", "-", "-", "YES")));
    EXPECT_THAT(run.PrintedRows("Function Table Existence Differences"),
                ElementsAre(ElementsAre("G00", "yes", "no"), ElementsAre("M08", "no", "yes")));
    // Sized from the pairs that are written: two argument columns, the second one differs.
    EXPECT_THAT(run.PrintedRows("Apt Definition Table Differences"),
                ElementsAre(ElementsAre("G01", "lib1", "1", "-", "-", "-", "Y1"),
                            ElementsAre("G01", "lib2", "1", "-", "-", "-", "Y2")));
    // Two levels of existence are kept apart: RAPID is missing inside the group MOTION, which both
    // projects have, while COOLNT is missing as a whole group.
    EXPECT_THAT(run.PrintedRows("Function Groups Members Existence Differences"),
                ElementsAre(ElementsAre("MOTION", "RAPID", "yes", "no")));
    EXPECT_THAT(run.PrintedRows("Function Groups Existence Differences"),
                ElementsAre(ElementsAre("COOLNT", "no", "yes")));
    // The missing member is reported by the members table, so it must not count as a difference of
    // the group as well.
    EXPECT_FALSE(run.Printed("Function Groups Differences"));
}

// Four compares run one after the other on the same loaded pair. Their tables add up in `run`, and
// for that reason the list of expected titles covers all of them.
TEST_F(FixtureCompare, ControllerTablesTapeToolsAndOrigins) {
    expectedTables = {"Controller Tables Existence Differences",
                      "Controller's \"FEEDS\" Table Differences",
                      "Controller's \"FEEDS\" Table Existence Differences",
                      "Tape Format Differences",
                      "Tool Data Table Differences",
                      "Tool Data Table Existence Differences",
                      "Origin Data Table Differences",
                      "Origin Data Existence Differences"};
    CompareControllerTables(Args());
    // The first cell is the row's key. Row 1 has 20 against 25 in its second value. Row 2 is in
    // lib1 alone and goes to the table's own existence list, while the whole table SPEEDS goes to
    // the list of tables.
    EXPECT_THAT(
        run.PrintedRows("Controller's \"FEEDS\" Table Differences"),
        ElementsAre(ElementsAre("1", "lib1", "-", "20.000000"), ElementsAre("1", "lib2", "-", "25.000000")));
    EXPECT_THAT(run.PrintedRows("Controller's \"FEEDS\" Table Existence Differences"),
                ElementsAre(ElementsAre("2", "yes", "no")));
    EXPECT_THAT(run.PrintedRows("Controller Tables Existence Differences"),
                ElementsAre(ElementsAre("SPEEDS", "no", "yes")));

    CompareTapeFormat(Args());
    // Two fields differ here, 80 against 72 and NO against YES. They share one pair of rows; a
    // second difference does not start another pair.
    EXPECT_THAT(run.PrintedRows("Tape Format Differences"),
                ElementsAre(ElementsAre("lib1", "-", "-", "-", "-", "-", "-", "80", "-", "NO"),
                            ElementsAre("lib2", "-", "-", "-", "-", "-", "-", "72", "-", "YES")));

    CompareToolData(Args());
    const Rows tools = run.PrintedRows("Tool Data Table Differences");
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_EQ(tools[0][4], "1.000000");
    EXPECT_EQ(tools[1][4], "1.500000");
    // The neighbouring field is equal and shows a dash, which proves that the value in the next
    // cell is there because it differs.
    EXPECT_EQ(tools[0][3], "-");
    EXPECT_THAT(run.PrintedRows("Tool Data Table Existence Differences"),
                ElementsAre(ElementsAre("5", "no", "yes")));

    CompareOriginData(Args());
    // G54 pairs, its index is equal and shows a dash, and its one axis value differs. G55 has no
    // partner and is listed with its index 2.
    EXPECT_THAT(run.PrintedRows("Origin Data Table Differences"),
                ElementsAre(ElementsAre("G54", "lib1", "-", "-", "0.000000"),
                            ElementsAre("G54", "lib2", "-", "-", "1.000000")));
    EXPECT_THAT(run.PrintedRows("Origin Data Existence Differences"),
                ElementsAre(ElementsAre("G55", "2", "yes", "no")));
}

// One call covers four parts: syntax, variables, controller errors and free variables. In the
// fixtures the first three have both a changed entry and one without a partner; the free variables
// have just a changed one.
TEST_F(FixtureCompare, Grammar) {
    expectedTables = {"Grammar Definition Table: Syntax Grammar Tab Differences",
                      "Syntax Grammar Tab Existence Differences",
                      "Grammar Definition Table: Variable Grammar Tab Differences",
                      "Variable Grammar Tab Existence Differences",
                      "Grammar Definition Table: CE Error Grammar Tab Differences",
                      "CE ERROR Grammar Tab Existence Differences",
                      "Free Variable Definition Differences"};
    CompareGrammar(Args());
    const Rows syntax = run.PrintedRows("Grammar Definition Table: Syntax Grammar Tab Differences");
    ASSERT_EQ(syntax.size(), 2u);
    // Cell 8 is the macro column, the same one that the case with the identical syntax records
    // reads.
    EXPECT_EQ(syntax[0][8], "GMAC_A");
    EXPECT_EQ(syntax[1][8], "GMAC_B");
    EXPECT_EQ(syntax[0][3], "G"); // the controller symbol is always shown
    EXPECT_THAT(run.PrintedRows("Syntax Grammar Tab Existence Differences"),
                ElementsAre(ElementsAre("M", "yes", "no")));
    const Rows variables = run.PrintedRows("Grammar Definition Table: Variable Grammar Tab Differences");
    ASSERT_EQ(variables.size(), 2u);
    // The macro is read from the end of the row, so this check does not depend on how many columns
    // come before it.
    EXPECT_EQ(variables[0].back(), "MA");
    EXPECT_EQ(variables[1].back(), "MB");
    EXPECT_THAT(run.PrintedRows("Variable Grammar Tab Existence Differences"),
                ElementsAre(ElementsAre("VAR2", "no", "yes")));
    const Rows errors = run.PrintedRows("Grammar Definition Table: CE Error Grammar Tab Differences");
    ASSERT_EQ(errors.size(), 2u);
    // Only lib2's message is checked; the row count above already makes sure that both sides are
    // there.
    EXPECT_EQ(errors[1][5], "changed message");
    EXPECT_THAT(run.PrintedRows("CE ERROR Grammar Tab Existence Differences"),
                ElementsAre(ElementsAre("E2", "yes", "no")));
    const Rows free = run.PrintedRows("Free Variable Definition Differences");
    ASSERT_EQ(free.size(), 2u);
    EXPECT_EQ(free[0][5], "1");
    EXPECT_EQ(free[1][5], "2");
}

TEST_F(FixtureCompare, UserDialogs) {
    expectedTables = {"User Dialog Tables Existence Differences", "Post User Dialog \"D1\" Table Differences",
                      "Post User Dialog \"D1\" Table Existence Differences"};
    CompareUserDialogs(Args());
    const Rows lines = run.PrintedRows("Post User Dialog \"D1\" Table Differences");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], ElementsAre("1", "lib1", "-", "1", "-", "-", "-", "-", "-", "-", "-"));
    EXPECT_THAT(lines[1], ElementsAre("1", "lib2", "-", "2", "-", "-", "-", "-", "-", "-", "-"));
    EXPECT_THAT(run.PrintedRows("Post User Dialog \"D1\" Table Existence Differences"),
                ElementsAre(ElementsAre("2", "Post", "yes", "no")));
    EXPECT_THAT(run.PrintedRows("User Dialog Tables Existence Differences"),
                ElementsAre(ElementsAre("D2", "CE", "no", "yes")));
}

TEST_F(FixtureCompare, ListFormatAndReports) {
    expectedTables = {"List Format Table: Block Definition Tab Differences", "List Page Size Tab Differences",
                      "Table Report Existence And OutputFile Differences",
                      "Report \"R1\" Table: Report Header Tab Differences"};
    CompareListFormat(Args());
    // Variable and format of the block are equal, so their rows are left out and the title row
    // stands alone. Each block takes two cells here, with lib1's title before lib2's.
    EXPECT_THAT(run.PrintedRows("List Format Table: Block Definition Tab Differences"),
                ElementsAre(ElementsAre("Column Title", "X", "XPOS")));
    EXPECT_THAT(run.PrintedRows("List Page Size Tab Differences"),
                ElementsAre(ElementsAre("lib1", "-", "80"), ElementsAre("lib2", "-", "100")));
    EXPECT_FALSE(run.Printed("List Format Table: Program Header Tab Differences"));

    CompareReports(Args());
    EXPECT_THAT(run.PrintedRows("Report \"R1\" Table: Report Header Tab Differences"),
                ElementsAre(ElementsAre("1", "lib1", "-", "DATE"), ElementsAre("1", "lib2", "-", "TIME")));
    // The report exists on both sides, so the yes and no cells show dashes. The differing output
    // type is written for both sides in one cell, unlike the tables that have a row for each
    // library.
    EXPECT_THAT(run.PrintedRows("Table Report Existence And OutputFile Differences"),
                ElementsAre(ElementsAre("R1", "-", "-", "lib1:TEXT lib2:HTML")));
}

// ComparePostGeneral covers the general data, the macro descriptions and the history in one call.
// Entries without a partner are printed as tables, while changed texts go to the result list,
// which is why both places are checked.
TEST_F(FixtureCompare, PostGeneralDescriptionsAndHistory) {
    expectedTables = {"Macro Description Existence Differences", "Post General Differences",
                      "Post History Existence Differences"};
    ComparePostGeneral(Args());
    EXPECT_THAT(run.PrintedRows("Post General Differences"),
                ElementsAre(ElementsAre("lib1", "-", "-", "1.000000", "-", "yes"),
                            ElementsAre("lib2", "-", "-", "1.500000", "-", "no")));
    EXPECT_THAT(run.PrintedRows("Macro Description Existence Differences"),
                ElementsAre(ElementsAre("GOTO/*", "yes", "no")));
    // lib2 has one history entry more. The others pair and are not listed, and the number in the
    // row is the entry's place in its own project.
    EXPECT_THAT(run.PrintedRows("Post History Existence Differences"),
                ElementsAre(ElementsAre("the #2 history in lib2", "1/1/2019", "no", "yes")));
    std::vector<std::pair<std::string, std::string>> nodes;
    for (size_t i = 0; i < results.size(); ++i)
        if (!results[i].rows.empty()) nodes.emplace_back(results[i].title, results[i].objectName);
    EXPECT_THAT(nodes,
                ElementsAre(std::pair<std::string, std::string>(kTitleMacroDescription, "COOLNT/*"),
                            std::pair<std::string, std::string>(kTitlePostDescription, "Fixture post")));
}

// Two compares share this test, the machine and then the homes. The machine prints six of the
// expected tables: components, motions and references, with existence lists for the first two.
TEST_F(FixtureCompare, MachineAndHomes) {
    expectedTables = {"Machine Components Table Differences",
                      "Machine Components Existence Differences",
                      "Machine Motion Basic Table Differences",
                      "Machine Motion Axis Definition Table Differences",
                      "Machine Motion Existence Differences",
                      "Machine References Table Differences",
                      "Home Existence and Syntax Differences",
                      "HOME1 Home Differences"};
    CompareMachine(Args());
    // HEAD is mounted on another component; the mount is linked by name when the file is read.
    EXPECT_THAT(run.PrintedRows("Machine Components Table Differences"),
                ElementsAre(ElementsAre("HEAD", "lib1", "-", "BASE", "-", "-", "-", "-"),
                            ElementsAre("HEAD", "lib2", "-", "TABLE", "-", "-", "-", "-")));
    EXPECT_THAT(run.PrintedRows("Machine Components Existence Differences"),
                ElementsAre(ElementsAre("ROTARY", "yes", "no")));
    // The X motion differs in one basic value, 400 against 450. The axis table below has a
    // different motion, Y, so a difference in one motion table does not bring that motion into the
    // other.
    EXPECT_THAT(run.PrintedRows("Machine Motion Basic Table Differences"),
                ElementsAre(ElementsAre("X", "lib1", "-", "-", "-", "-", "-", "400.000000", "-", "-", "-",
                                        "-", "-", "-", "-"),
                            ElementsAre("X", "lib2", "-", "-", "-", "-", "-", "450.000000", "-", "-", "-",
                                        "-", "-", "-", "-")));
    const Rows axis = run.PrintedRows("Machine Motion Axis Definition Table Differences");
    ASSERT_EQ(axis.size(), 2u);
    EXPECT_EQ(axis[0][4], "5000.000000");
    EXPECT_EQ(axis[1][4], "6000.000000");
    EXPECT_EQ(axis[0][0], "Y");
    EXPECT_EQ(axis[0].size(), 18u);
    EXPECT_THAT(run.PrintedRows("Machine Motion Existence Differences"),
                ElementsAre(ElementsAre("B", "yes", "no")));
    EXPECT_THAT(run.PrintedRows("Machine References Table Differences"),
                ElementsAre(ElementsAre("TABLE", "lib1", "-", "-", "-", "5.000000", "-", "-"),
                            ElementsAre("TABLE", "lib2", "-", "-", "-", "6.000000", "-", "-")));

    CompareHomes(Args());
    EXPECT_THAT(run.PrintedRows("Home Existence and Syntax Differences"),
                ElementsAre(ElementsAre("PARK", "no", "yes", "-", "1")));
    // This table has no lib1 and lib2 rows. One row for each axis says whether either side has it
    // and then gives both values, 0 for lib1 and 10 for lib2.
    EXPECT_THAT(run.PrintedRows("HOME1 Home Differences"),
                ElementsAre(ElementsAre("Z", "yes", "yes", "0.000000", "10.000000")));
}

// Every category step compares a project with itself and finds nothing.
class SelfCompare : public ::testing::TestWithParam<const char*> {};

// The opposite check to the fixture tests: a compare that misreads equal data, or pairs an entry
// with the wrong partner, would report something here.
TEST_P(SelfCompare, NoTableInAnyCategory) {
    RecordRun run;
    // The same file is loaded for both sides, so every entry has an equal partner.
    ASSERT_TRUE(run.Load(GetParam(), GetParam()));
    CompareResultList results;
    CategoryArgs args;
    args.results = &results;
    for (int step = 1; step <= kCategorySteps; ++step) {
        const CategoryStep s = static_cast<CategoryStep>(step);
        // These two steps are passed over before the lookup, so they do not need an entry in
        // GetCategoryCompare. All other steps must have one, and a step added without its function
        // stops the test at the next line.
        if (s == CategoryStep::Macros || s == CategoryStep::TextResults) continue;
        ASSERT_NE(GetCategoryCompare(s), nullptr) << step;
        GetCategoryCompare(s)(args);
    }
    // The stream part is evaluated only when the expectation fails. The list then has at least one
    // title, so taking the front is valid.
    EXPECT_TRUE(run.PrintedTitles().empty()) << run.PrintedTitles().front();
    // The flag has to be still set after all the steps, which means that no compare took equal
    // data for a difference.
    EXPECT_TRUE(RunState().noDifferences);
    // A compare may leave entries in the result list even for equal texts, so the list itself need
    // not be empty. What counts is that no entry has rows.
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_TRUE(results[i].rows.empty());
    EXPECT_TRUE(run.AllFreed());
}

// Both fixtures are run, because each holds entries that the other lacks. One alone would leave
// some kinds of record untested against themselves.
INSTANTIATE_TEST_SUITE_P(Fixtures, SelfCompare, ::testing::Values("lib1.prj", "lib2.prj"));

} // namespace
} // namespace tamrel::testing
