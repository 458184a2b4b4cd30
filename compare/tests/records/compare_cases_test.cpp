// Single behaviours of the table compares, each on two small projects made for the case.
#include <memory>

#include "records/record_compares.h"
#include "compare/TextCompare.h"
#include "records_fixture.h"

namespace tamrel::testing {
namespace {

using ::testing::ElementsAre;

// For cases that check just the printed tables. The cases that need a result list build their
// arguments themselves and set `results`.
CategoryArgs NoResults() {
    return CategoryArgs{};
}

// A block without a partner still fills all three rows, with its own values on one side and "Non
// Existant" on the other. The numbers 8 and 3 appear as the text 4.3, not as they stand in the
// project.
TEST(Cases, BlockDefinitionOnOneSideIsListed) {
    RecordRun run;
    ASSERT_TRUE(run.LoadTexts("[list-report]\ncols = 80\npage = 60\nblock.1 = \"X\", \"V\", 8, 3\n",
                              "[list-report]\ncols = 80\npage = 60\n"));
    CompareListFormat(NoResults());
    EXPECT_THAT(run.PrintedRows("List Format Table: Block Definition Tab Differences"),
                ElementsAre(ElementsAre("Column Title", "X", "Non Existant"),
                            ElementsAre("Attached Variable", "V", "Non Existant"),
                            ElementsAre("Field Format", "4.3", "Non Existant")));
}

// The second project is an empty text, which still loads. Table T then gives one existence row,
// with yes for lib1 and no for lib2.
TEST(Cases, ControllerTablesOfOneProjectOnly) {
    RecordRun run;
    ASSERT_TRUE(run.LoadTexts("[table \"T\"]\ncolumns = 1\nrow.1 = 1, 5\n", ""));
    CompareControllerTables(NoResults());
    EXPECT_THAT(run.PrintedRows("Controller Tables Existence Differences"),
                ElementsAre(ElementsAre("T", "yes", "no")));
}

// Both dialogs are called D and have the same line, but mode 0 is shown as Post and mode 1 as CE.
// The name alone therefore makes no pair, and each dialog is listed as missing on the other side.
TEST(Cases, DialogsPairOnNameAndKind) {
    RecordRun run;
    ASSERT_TRUE(
        run.LoadTexts("[user-dialog \"D\"]\nmode = 0\nentity.1 = 0, 1, 1, 5, \"A\", ~, ~, 3, ~, 1\n",
                      "[user-dialog \"D\"]\nmode = 1\nentity.1 = 0, 1, 1, 5, \"A\", ~, ~, 3, ~, 1\n"));
    CompareUserDialogs(NoResults());
    EXPECT_THAT(run.PrintedRows("User Dialog Tables Existence Differences"),
                ElementsAre(ElementsAre("D", "Post", "yes", "no"), ElementsAre("D", "CE", "no", "yes")));
}

TEST(Cases, ReorderedDialogLinesStillPair) {
    RecordRun run;
    const char* a = "entity.1 = 0, 1, 1, 5, \"A\", ~, ~, 3, ~, 1\n";
    const char* b = "entity.2 = 0, 2, 1, 5, \"B\", ~, ~, 3, ~, 2\n";
    const char* bFirst = "entity.1 = 0, 2, 1, 5, \"B\", ~, ~, 3, ~, 2\n";
    // The same line as `a` apart from its place in the dialog and its fourth number, 9 in place of
    // 5. That number must be the one cell that is filled in the result.
    const char* aSecond = "entity.2 = 0, 1, 1, 9, \"A\", ~, ~, 3, ~, 1\n";
    ASSERT_TRUE(run.LoadTexts(std::string("[user-dialog \"D\"]\nmode = 0\n") + a + b,
                              std::string("[user-dialog \"D\"]\nmode = 0\n") + bFirst + aSecond));
    CompareUserDialogs(NoResults());
    // A found its partner at lib2 line 2 and B at line 1; only A's size changed.
    EXPECT_THAT(run.PrintedRows("Post User Dialog \"D\" Table Differences"),
                ElementsAre(ElementsAre("1", "lib1", "-", "-", "-", "5", "-", "-", "-", "-", "-"),
                            ElementsAre("1", "lib2", "-", "-", "-", "9", "-", "-", "-", "-", "-")));
    EXPECT_FALSE(run.Printed("Post User Dialog \"D\" Table Existence Differences"));
}

// lib2 has the register but no format entry at all. The compare must treat that as a difference
// and not skip the register: the cell reads "empty", the row keeps its full 13 cells, and the
// Advanced table is printed too.
TEST(Cases, RegisterWithoutFormatOnOneSideIsReported) {
    RecordRun run;
    ASSERT_TRUE(run.LoadTexts("[register \"X\"]\nmodal = 1\nformat.1.unitOut = \"MM\"\n",
                              "[register \"X\"]\nmodal = 1\n"));
    CompareRegisters(NoResults());
    const Rows basic = run.PrintedRows("Register Definition Table: Basic Tab Differences");
    ASSERT_EQ(basic.size(), 2u);
    EXPECT_EQ(basic[0][2], "MM");
    EXPECT_EQ(basic[1][2], "empty");
    EXPECT_EQ(basic[1].size(), 13u);
    EXPECT_TRUE(run.Printed("Register Definition Table: Advanced Tab Differences"));
}

// The width of this table depends on how many arguments the statements have. B has three, so a row
// has five leading cells and three argument cells, eight in all. Pairing by position would set A
// with one argument against B with three; pairing by name leaves just Q against R in the second
// argument cell.
TEST(Cases, ArgumentColumnsComeFromThePairsTheWalkCompares) {
    RecordRun run;
    // lib2 lists the functions in another order; the second argument of B's statement differs.
    ASSERT_TRUE(run.LoadTexts("[function \"A\"]\napt.1 = \"GOTO/\\x01X\\x01\", ~\n\n"
                              "[function \"B\"]\napt.1 = \"GOTO/\\x01P\\x01,\\x01Q\\x01,\\x01S\\x01\", ~\n",
                              "[function \"B\"]\napt.1 = \"GOTO/\\x01P\\x01,\\x01R\\x01,\\x01S\\x01\", ~\n\n"
                              "[function \"A\"]\napt.1 = \"GOTO/\\x01X\\x01\", ~\n"));
    CompareFunctionsAndModes(NoResults());
    EXPECT_THAT(run.PrintedRows("Apt Definition Table Differences"),
                ElementsAre(ElementsAre("B", "lib1", "1", "-", "-", "-", "Q", "-"),
                            ElementsAre("B", "lib2", "1", "-", "-", "-", "R", "-")));
}

TEST(Cases, UnpairedVariableDeclarationsAreListed) {
    RecordRun run;
    // V is declared once in lib1 and twice (two shapes) in lib2: one lib2 declaration has no partner.
    ASSERT_TRUE(run.LoadTexts(
        "[variable-def \"V\"]\ntype = 1\ndims = 0\n",
        "[variable-def \"V\"]\ntype = 1\ndims = 0\n\n[variable-def \"V\"]\ntype = 2\ndims = 0\n"));
    CompareGrammar(NoResults());
    EXPECT_THAT(run.PrintedRows("Variable Grammar Tab Existence Differences"),
                ElementsAre(ElementsAre("V", "no", "yes")));
    // The declaration with type 1 is the same in both projects and forms a pair without a
    // difference. The leftover one appears in the existence table alone.
    EXPECT_FALSE(run.Printed("Grammar Definition Table: Variable Grammar Tab Differences"));
}

// Origin records built in memory: project files keep origin names unique, the engine's lists need not.
struct OriginList {
    // Start of the linked list that the compare walks. It owns nothing: the records live in
    // `records`, so the OriginList has to stay alive until the compare is done.
    ZelCeOrigin* head = nullptr;
    std::vector<std::unique_ptr<ZelCeOrigin>> records;
    // Backing storage for the `axes` array of each record, one inner vector per record; `values`
    // does the same for the numbers. The records hold plain pointers into them.
    std::vector<std::vector<char*>> names;
    std::vector<std::vector<double>> values;
    std::vector<std::string> texts;
    // The name texts are not copied. Callers pass string literals, which live long enough for the
    // records that point to them.
    void Add(const char* name, int index, std::vector<std::pair<const char*, double>> entries) {
        records.push_back(std::make_unique<ZelCeOrigin>());
        ZelCeOrigin* r = records.back().get();
        r->name = const_cast<char*>(name);
        r->index = index;
        names.emplace_back();
        values.emplace_back();
        for (auto& [n, v] : entries) {
            names.back().push_back(const_cast<char*>(n));
            values.back().push_back(v);
        }
        r->count = static_cast<int>(entries.size());
        // Taken after the loop, because push_back may move the buffer of the inner vector while it
        // grows. Nothing may be added to these two vectors from here on.
        r->axes = names.back().data();
        r->values = values.back().data();
        names.reserve(16);
        values.reserve(16);
        Link(head, r);
    }
    OriginList() {
        // Room for 16 records, so the outer vectors do not reallocate while a test adds its few
        // origins.
        names.reserve(16);
        values.reserve(16);
    }
};

// G54 occurs twice in lib1, so its name does not settle the pair and the index decides. Indexes 1
// and 3 in lib1 meet index 2 in lib2: no match, hence three existence rows. G55 has index 2 on
// both sides and pairs; its X is equal and shows a dash, and Z is missing in lib1.
TEST(Cases, OriginsOfAnotherIndexAndValueNamesOfLaterRecords) {
    RecordRun run;
    OriginList lib1, lib2;
    lib1.Add("G54", 1, {{"X", 0}});
    lib1.Add("G54", 3, {{"X", 0}});
    lib1.Add("G55", 2, {{"X", 0}});
    lib2.Add("G54", 2, {{"X", 0}});
    lib2.Add("G55", 2, {{"X", 0}, {"Z", 7}});
    CompareOriginRecords(lib1.head, lib2.head, nullptr);
    // Z appears only in lib2's second record and still gets its column.
    EXPECT_THAT(run.PrintedRows("Origin Data Table Differences"),
                ElementsAre(ElementsAre("G55", "lib1", "-", "-", "Non Existant"),
                            ElementsAre("G55", "lib2", "-", "-", "7.000000")));
    // lib2's G54 has a namesake in lib1 but no partner of its index: it is listed too.
    EXPECT_THAT(run.PrintedRows("Origin Data Existence Differences"),
                ElementsAre(ElementsAre("G54", "1", "yes", "no"), ElementsAre("G54", "3", "yes", "no"),
                            ElementsAre("G54", "2", "no", "yes")));
}

// With one G54 on each side the name is enough, and the different index becomes a reported
// difference, 1 against 3. The axes are matched by name too: X and Y stand in the opposite order
// in lib2, and both cells still show a dash.
TEST(Cases, UniqueOriginNamesPairWhateverTheirIndexes) {
    RecordRun run;
    OriginList lib1, lib2;
    lib1.Add("G54", 1, {{"X", 0}, {"Y", 1}});
    lib2.Add("G54", 3, {{"Y", 1}, {"X", 0}});
    CompareOriginRecords(lib1.head, lib2.head, nullptr);
    EXPECT_THAT(
        run.PrintedRows("Origin Data Table Differences"),
        ElementsAre(ElementsAre("G54", "lib1", "1", "-", "-"), ElementsAre("G54", "lib2", "3", "-", "-")));
    EXPECT_FALSE(run.Printed("Origin Data Existence Differences"));
}

// One run of ComparePostGeneral on two small projects. `what` is the text shown when the case
// fails. The expected row is lib1's; of lib2's row it is just checked that it exists.
struct GeneralCase {
    const char* what;
    const char* lib1;
    const char* lib2;
    std::vector<std::string> lib1Row; // empty: no table
};

class PostGeneral : public ::testing::TestWithParam<GeneralCase> {};

TEST_P(PostGeneral, RowsStartOnAnyDifference) {
    RecordRun run;
    ASSERT_TRUE(run.LoadTexts(GetParam().lib1, GetParam().lib2));
    CompareResultList results;
    CategoryArgs args;
    args.results = &results;
    // History and macro descriptions are switched off, so the projects are judged by their general
    // data alone.
    RunState().options.history = RunState().options.macroDescription = false;
    ComparePostGeneral(args);
    if (GetParam().lib1Row.empty()) {
        EXPECT_FALSE(run.Printed("Post General Differences")) << GetParam().what;
    } else {
        const Rows rows = run.PrintedRows("Post General Differences");
        ASSERT_EQ(rows.size(), 2u) << GetParam().what;
        EXPECT_EQ(rows[0], GetParam().lib1Row) << GetParam().what;
    }
}

// Each case differs in one cell, and that cell alone has to bring up the table. The versions are
// 0.001 apart and show with six decimals. A description shows as yes or no, not as its text. The
// freeze date 2018-03-05 appears day first as 5/3/2018, whereas the history table writes the same
// date month first as 3/5/2018. Equal projects give an empty row, which means no table.
INSTANTIATE_TEST_SUITE_P(Cases, PostGeneral,
                         ::testing::Values(GeneralCase{"versions 3.301 and 3.302",
                                                       "[description]\nprojectVersion = 3.301\n",
                                                       "[description]\nprojectVersion = 3.302\n",
                                                       {"lib1", "-", "3.301000", "-", "-", "-"}},
                                           GeneralCase{"a description on one side",
                                                       "[description]\nuser <<\n|text\n>>\n",
                                                       "[description]\n",
                                                       {"lib1", "-", "-", "-", "yes", "-"}},
                                           GeneralCase{"freeze dates",
                                                       "[description]\nfrozen = 2018-03-05\n",
                                                       "[description]\nfrozen = 2018-03-06\n",
                                                       {"lib1", "5/3/2018", "-", "-", "-", "-"}},
                                           GeneralCase{"equal",
                                                       "[description]\npostVersion = 100.5\n",
                                                       "[description]\npostVersion = 100.5\n",
                                                       {}}));

// The date is the same, so only the first line of the text tells the entries apart. "one" and
// "two" do not pair, and each is listed as missing on the other side. The number in "#1" counts
// within its own project, so both rows carry a 1.
TEST(Cases, HistoryEntriesOfOneDateWithOtherFirstLinesDoNotPair) {
    RecordRun run;
    ASSERT_TRUE(run.LoadTexts("[description]\n\n[history \"2018-03-05\"]\ntext <<\n|one\n>>\n",
                              "[description]\n\n[history \"2018-03-05\"]\ntext <<\n|two\n>>\n"));
    CompareResultList results;
    CategoryArgs args;
    args.results = &results;
    ComparePostHistory(args);
    EXPECT_THAT(run.PrintedRows("Post History Existence Differences"),
                ElementsAre(ElementsAre("the #1 history in lib1", "3/5/2018", "yes", "no"),
                            ElementsAre("the #1 history in lib2", "3/5/2018", "no", "yes")));
}

// All four records share the symbol and syntax, so these cannot choose the partner. Lib1 holds A,
// B and lib2 holds C, A. Taken in order, A would meet C and B would meet A, two false differences.
// Setting the identical A records aside first leaves B against C, which is one pair of rows.
TEST(Cases, IdenticalSyntaxRecordsPairFirst) {
    RecordRun run;
    auto symbol = [](const char* macro) {
        return std::string(
                   "[grammar-symbol]\nsysSymbol = \"G\"\nctlSymbol = \"G\"\nctlSyntax = \"#\"\nmacro = \"") +
               macro + "\"\n\n";
    };
    // One identical pair and one pair that differs in its macro, in other orders.
    ASSERT_TRUE(run.LoadTexts(symbol("A") + symbol("B"), symbol("C") + symbol("A")));
    CompareGrammar(NoResults());
    const Rows rows = run.PrintedRows("Grammar Definition Table: Syntax Grammar Tab Differences");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][8], "B");
    EXPECT_EQ(rows[1][8], "C");
    EXPECT_FALSE(run.Printed("Syntax Grammar Tab Existence Differences"));
}

// The initial member belongs to the group, not to one of its members, yet it is printed in the
// member rows. It is shown with the first pair, RAPID, and left out for LINEAR and CIRCLE. One
// changed initial member thus gives two rows and not six.
TEST(Cases, InitialMemberShowsInTheFirstPairOnly) {
    RecordRun run;
    // The functions are the same text in both projects, so the groups are the only thing that
    // differs.
    const char* functions = "[function \"G00\"]\ngroup = \"MOTION\"\nmember = \"RAPID\"\n\n"
                            "[function \"G01\"]\ngroup = \"MOTION\"\nmember = \"LINEAR\"\n\n"
                            "[function \"G02\"]\ngroup = \"MOTION\"\nmember = \"CIRCLE\"\n\n";
    ASSERT_TRUE(run.LoadTexts(
        std::string(functions) + "[group \"MOTION\"]\ninitial = \"RAPID\"\nmember.1 = \"RAPID\", ~\n"
                                 "member.2 = \"LINEAR\", ~\nmember.3 = \"CIRCLE\", ~\n",
        std::string(functions) + "[group \"MOTION\"]\ninitial = \"LINEAR\"\nmember.1 = \"RAPID\", ~\n"
                                 "member.2 = \"LINEAR\", ~\nmember.3 = \"CIRCLE\", ~\n"));
    CompareFunctionsAndModes(NoResults());
    EXPECT_THAT(run.PrintedRows("Function Groups Differences"),
                ElementsAre(ElementsAre("MOTION", "lib1", "RAPID", "-", "RAPID"),
                            ElementsAre("MOTION", "lib2", "RAPID", "-", "LINEAR")));
}

// Tables wider than fixed flag arrays would hold: the difference in the last column still shows.
TEST(Cases, WideTablesAndLongBlockDefinitions) {
    RecordRun run;
    // Builds one row with the key 1 and thirty values, 1 to 29 and then `last`. The two projects
    // therefore differ in the thirtieth column alone.
    auto table = [](int last) {
        std::string t = "[table \"WIDE\"]\ncolumns = 30\nrow.1 = 1";
        for (int i = 1; i <= 30; ++i)
            t += ", " + std::to_string(i == 30 ? last : i);
        return t + "\n\n";
    };
    // Builds twelve blocks titled B1 to B11 and then `last`. Variable and format are the same in
    // each block, so just the title row can show a difference.
    auto blocks = [](const char* last) {
        std::string t = "[list-report]\ncols = 80\npage = 60\n";
        for (int i = 1; i <= 12; ++i)
            t += "block." + std::to_string(i) + " = \"" +
                 (i == 12 ? std::string(last) : "B" + std::to_string(i)) + "\", \"V\", 8, 3\n";
        return t;
    };
    ASSERT_TRUE(run.LoadTexts(table(30) + blocks("LAST"), table(31) + blocks("OTHER")));
    CompareControllerTables(NoResults());
    CompareListFormat(NoResults());
    const Rows values = run.PrintedRows("Controller's \"WIDE\" Table Differences");
    ASSERT_EQ(values.size(), 2u);
    // A row holds its key, the library name and 30 columns, 32 cells in all. The last column is
    // thus at index 31, and the equal column before it, at index 30, shows a dash.
    ASSERT_EQ(values[0].size(), 32u);
    EXPECT_EQ(values[0][31], "30.000000");
    EXPECT_EQ(values[1][31], "31.000000");
    EXPECT_EQ(values[1][30], "-");
    const Rows blockRows = run.PrintedRows("List Format Table: Block Definition Tab Differences");
    ASSERT_EQ(blockRows.size(), 1u);
    // One label cell and two cells for each of the twelve blocks make 25. Block 12 takes the last
    // two, at indexes 23 and 24, with lib1 before lib2.
    ASSERT_EQ(blockRows[0].size(), 25u);
    EXPECT_EQ(blockRows[0][23], "LAST");
    EXPECT_EQ(blockRows[0][24], "OTHER");
}

// The count covers the names that follow the quoted text, separated by commas: "Page",PAGE,DATE
// has two. A line without quotes counts as 0, and so does an empty one, which has to be accepted
// as input.
TEST(Cases, HeaderLineVariablesAreCounted) {
    struct Case {
        const char* line;
        int variables;
    };
    for (const Case& c : {Case{"\"Page\",PAGE,DATE", 2}, Case{"\"Page\",PAGE", 1}, Case{"\"Page\"", 0},
                          Case{"no quotes", 0}, Case{"", 0}})
        EXPECT_EQ(CountVariablesInLine(c.line), c.variables) << c.line;
}

// The first two lines are equal, so there is no table of differences. The third line has no
// partner and is reported by its number in the existence table, not as a change against an empty
// text.
TEST(Cases, ThreeProgramHeaderLinesAgainstTwo) {
    RecordRun run;
    ASSERT_TRUE(run.LoadTexts("[list-report]\nheader <<\n|\"a\"\n|\"b\"\n|\"c\"\n>>\n",
                              "[list-report]\nheader <<\n|\"a\"\n|\"b\"\n>>\n"));
    CompareListFormat(NoResults());
    EXPECT_FALSE(run.Printed("List Format Table: Program Header Tab Differences"));
    EXPECT_THAT(run.PrintedRows("Program Header Tab Existence Differences"),
                ElementsAre(ElementsAre("3", "yes", "no")));
}

// Column 1 exists on both sides and differs in title and format, so its variable V is shown as
// dashes. Column 2 is in lib1 only and shows all its values against "Non Existant". Formats print
// with six decimals: 3.1 becomes 3.100000 and 2 becomes 2.000000.
TEST(Cases, ReportTableDefinitions) {
    RecordRun run;
    ASSERT_TRUE(
        run.LoadTexts("[report-table \"R\"]\noutType = 2\ncolumn.1 = \"V\", 3.1, 10, 3, \"Tool\"\n"
                      "column.2 = \"W\", 2, 10, 3, \"Extra\"\n",
                      "[report-table \"R\"]\noutType = 2\ncolumn.1 = \"V\", 3.2, 10, 3, \"Tool No\"\n"));
    CompareReports(NoResults());
    EXPECT_THAT(run.PrintedRows("Report \"R\" Table: Table Definition Tab Differences"),
                ElementsAre(ElementsAre("Column Title", "Tool", "Tool No", "Extra", "Non Existant"),
                            ElementsAre("Attached Variable", "-", "-", "W", "Non Existant"),
                            ElementsAre("Field Format", "3.100000", "3.200000", "2.000000", "Non Existant")));
    // The report exists on both sides and has the same output type, 2, so this table has nothing
    // to say.
    EXPECT_FALSE(run.Printed("Table Report Existence And OutputFile Differences"));
}

} // namespace
} // namespace tamrel::testing
