// Machine and home cases on small projects made for them, and the cells the row writer gives for
// values that need care.

#include "records/record_compares.h"
#include "records/record_rows.h"
#include "records_fixture.h"

namespace tamrel::testing {
namespace {

using ::testing::ElementsAre;

// An existence row is written for a home that one side lacks, and also for one both sides have
// when the entry counts differ: HOME,1 is listed because of 3 against 4. Where a home is missing
// its count is "-", not 0. Homes of lib1 come first in their own order, then those only lib2 has.
// Y is 1e-7 apart, which is over the tolerance, so it gets a row although both values print alike
// with six decimals.
TEST(Homes, CountsValuesAndEntriesOfEitherSide) {
    RecordRun run;
    ASSERT_TRUE(run.LoadTexts("[home \"HOME,1\"]\n"
                              "entry.1 = \"X\", 0, 0\nentry.2 = \"Y\", 5, 0\nentry.3 = \"Z\", 1, 0\n\n"
                              "[home \"PARK\"]\nentry.1 = \"X\", 0, 0\n",
                              "[home \"HOME,1\"]\n"
                              "entry.1 = \"X\", 1e-9, 0\nentry.2 = \"Y\", 5.0000001, 0\n"
                              "entry.3 = \"Z\", 1, 0\nentry.4 = \"A\", 90, 0\n\n"
                              "[home \"Home2\"]\nentry.1 = \"X\", 0, 0\nentry.2 = \"Y\", 0, 0\n"));
    CompareHomes(CategoryArgs{});
    EXPECT_THAT(run.PrintedRows("Home Existence and Syntax Differences"),
                ElementsAre(ElementsAre("HOME,1", "yes", "yes", "3", "4"),
                            ElementsAre("PARK", "yes", "no", "1", "-"),
                            ElementsAre("Home2", "no", "yes", "-", "2")));
    // The comma stays inside the name; X is within the tolerance; A only lib2's home has.
    EXPECT_THAT(run.PrintedRows("HOME,1 Home Differences"),
                ElementsAre(ElementsAre("Y", "yes", "yes", "5.000000", "5.000000"),
                            ElementsAre("A", "no", "yes", "-", "90.000000")));
}

// Each table takes up only the pairs whose own fields differ, so one component can appear in
// several tables. For shape 2 the direction starts at the third number of geo: BASE has (0, 0, 1)
// against (0, 0, 5), one direction, while HEAD has (1, 1, 0) against (1, 0, 1).
TEST(Machine, ComponentsMotionsAndReferences) {
    RecordRun run;
    ASSERT_TRUE(run.LoadTexts(
        "[component \"BASE\"]\nshape = 2\ngeo = 0, 0, 0, 0, 1, 0, 0, 0, 0\nunit = 1\n\n"
        "[component \"HEAD\"]\nshape = 2\ngeo = 0, 0, 1, 1, 0, 0, 0, 0, 0\n"
        "reference.target = \"MOUNT.BASE\"\nreference.dirH = 1, 0, 0\nreference.dirI = 0, 1, 0\n\n"
        "[axis \"X\"]\ntype = 1\ndir = 1, 0, 0\ndiscrete.1 = 0, 90, 180\n\n"
        "[axis \"B\"]\ntype = 1\ndir = 1, 0, 0\n",
        // BASE points the same way with a longer vector; HEAD is tilted another way.
        "[component \"BASE\"]\nshape = 2\ngeo = 0, 0, 0, 0, 5, 0, 0, 0, 0\nunit = 2\n\n"
        "[component \"HEAD\"]\nshape = 2\ngeo = 0, 0, 1, 0, 1, 0, 0, 0, 0\n\n"
        "[component \"EXTRA\"]\nshape = 1\n\n"
        "[axis \"X\"]\ntype = 1\ndir = 1, 0, 0\n"));
    CompareMachine(CategoryArgs{});
    // BASE is here for its unit alone, so its direction cell holds "-"; HEAD is here for its
    // direction, so its unit cell holds "-". EXTRA has no partner to compare with and must not
    // show up in this table.
    EXPECT_THAT(
        run.PrintedRows("Machine Components Table Differences"),
        ElementsAre(ElementsAre("BASE", "lib1", "-", "-", "-", "-", "-", "MM"),
                    ElementsAre("BASE", "lib2", "-", "-", "-", "-", "-", "INCH"),
                    ElementsAre("HEAD", "lib1", "-", "-", "-", "-", "1.000000,1.000000,0.000000", "-"),
                    ElementsAre("HEAD", "lib2", "-", "-", "-", "-", "1.000000,0.000000,1.000000", "-")));
    EXPECT_THAT(run.PrintedRows("Machine Components Existence Differences"),
                ElementsAre(ElementsAre("EXTRA", "no", "yes")));
    const Rows axis = run.PrintedRows("Machine Motion Axis Definition Table Differences");
    // The size is asserted, not just expected, because the next lines index both rows.
    ASSERT_EQ(axis.size(), 2u);
    EXPECT_EQ(axis[0][8], "0.000000,90.000000,180.000000");
    // lib2's X has no discrete values. The cell is empty and not "-", since "-" marks a field that
    // does not differ.
    EXPECT_EQ(axis[1][8], "");
    // The two X axes differ only in their discrete values and B has no partner, so nothing is left
    // for this table and it must not be printed at all, not even its title.
    EXPECT_FALSE(run.Printed("Machine Motion Basic Table Differences"));
    EXPECT_THAT(run.PrintedRows("Machine Motion Existence Differences"),
                ElementsAre(ElementsAre("B", "yes", "no")));
    // lib2's HEAD has no reference record: empty cells, the row keeps its eight cells.
    EXPECT_THAT(run.PrintedRows("Machine References Table Differences"),
                ElementsAre(ElementsAre("HEAD", "lib1", "MOUNT.BASE", "0.000000", "0.000000", "0.000000",
                                        "(+)horizontal", "(+)into"),
                            ElementsAre("HEAD", "lib2", "", "", "", "", "", "")));
}

// The same pair is written twice with the same flags, once in layout 1 and once in layout 2. The
// layout decides which flags have a cell: the lead code shows in the first two rows and is "-" in
// the last two.
TEST(Rows, CellsOfValuesThatNeedCare) {
    RecordRun run;
    ReportTable table("T");
    for (int i = 0; i < 14; ++i)
        table.AddColumn("c" + std::to_string(i));
    ZelFormat fa{}, fb{};
    fa.lead = '2';
    fb.lead = 'Y';
    char before[] = "A,B", empty[] = "";
    ZelRegister a{}, b{};
    char name[] = "X";
    a.name = b.name = name;
    a.format = &fa;
    b.format = &fb;
    a.before = before;
    b.before = empty;
    FieldFlags flags(34, false);
    // Flag 5 belongs to the lead code, which layout 1 puts in cell 7. Flags 17 and 18 belong to
    // the texts before and after, which layout 2 puts in cells 8 and 9.
    flags[5] = flags[17] = flags[18] = true;
    char after[] = "x; y";
    b.after = nullptr;
    a.after = after;
    WriteRecordRows(&a, &b, flags, 1, table, false, 0, {}, 0, 0);
    WriteRecordRows(&a, &b, flags, 2, table, false, 0, {}, 0, 0);
    table.Print(nullptr, 1);
    // Rows are read back from what was printed, so the table has to be printed first.
    const Rows rows = run.PrintedRows("T");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0][7], "2"); // lead code 2
    EXPECT_EQ(rows[1][7], "Y");
    // A comma, a semicolon and a blank of the project's text show as they are, each in its one cell.
    EXPECT_THAT(rows[2],
                ElementsAre("X", "lib1", "-", "-", "-", "-", "-", "-", "A,B", "x; y", "-", "-", "-", "-"));
    // Three cells that must stay distinct: an empty text gives an empty cell, a null text gives
    // the word "empty", and a field whose flag is not set gives "-".
    EXPECT_THAT(rows[3],
                ElementsAre("X", "lib2", "-", "-", "-", "-", "-", "-", "", "empty", "-", "-", "-", "-"));
}

TEST(Rows, KeyCellsThatTellSameNamedRecordsApart) {
    RecordRun run;
    ReportTable table("T");
    for (int i = 0; i < 16; ++i)
        table.AddColumn("c" + std::to_string(i));
    char g[] = "G", s1[] = "S1", s2[] = "S2";
    ZelGramSym a{}, b{};
    a.ctlSymbol = b.ctlSymbol = g;
    a.ctlSyntax = s1;
    b.ctlSyntax = s2;
    FieldFlags flags(11, false);
    // Only flag 7 is set, and it fills cell 8. The symbol G and the syntax S1 still appear in
    // cells 3 and 4, because without them two records with the same symbol could not be told apart
    // in the report.
    flags[7] = true;
    WriteRecordRows(&a, &b, flags, 6, table, false, 0, {}, 0, 0);
    char v[] = "V";
    ZelVarDef x{}, y{};
    x.name = y.name = v;
    // A whole number in the record is printed like the real values, so 2 is expected as 2.000000
    // in cell 11, the cell of flag 10.
    y.notExist = 2;
    FieldFlags only10(15, false);
    only10[10] = true;
    WriteRecordRows(&x, &y, only10, 7, table, true, 0, {}, 0, 0);
    table.Print(nullptr, 1);
    const Rows rows = run.PrintedRows("T");
    ASSERT_EQ(rows.size(), 4u);
    // One table takes rows of both layouts here: twelve cells for kind 6 and sixteen for kind 7.
    // Rows 0 and 1 are the element pair, rows 2 and 3 the variable pair.
    EXPECT_THAT(rows[0], ElementsAre("-", "lib1", "-", "G", "S1", "-", "-", "-", "empty", "-", "-", "-"));
    EXPECT_THAT(rows[3], ElementsAre("V", "lib2", "-", "-", "-", "-", "-", "-", "-", "-", "-", "2.000000",
                                     "-", "-", "-", "-"));
}

// Each word carries the comma that ends its cell, so a code without a name must still return
// something with a comma or the later cells would move one place left. Such a code returns its own
// number, as 9 gives "9,". When two type bits are set at once, still only one word comes back, and
// no bits at all give "empty,".
TEST(Rows, EveryLayoutKeepsItsCellCountForCodesTheTablesDoNotName) {
    EXPECT_EQ(ComponentTypeWord(6), "Design,");
    EXPECT_EQ(ComponentTypeWord(9), "9,");
    EXPECT_EQ(ShapeWord(9), "9,");
    EXPECT_EQ(InstructionWord(7), "7,");
    EXPECT_EQ(FormatCodeWord('F'), "FORMAT,");
    EXPECT_EQ(ElementTypeWord(0x80 | 0x4000, 0), "Condition,");
    EXPECT_EQ(ElementTypeWord(0, 0x100), "argu start,");
    EXPECT_EQ(ElementTypeWord(0, 0), "empty,");
}

TEST(Rows, HeaderLineFieldsMissingOnOneSide) {
    RecordRun run;
    ReportTable table("T");
    for (int i = 0; i < 6; ++i)
        table.AddColumn("c" + std::to_string(i));
    char l1[] = "\"x\",A,B", l2[] = "\"x\",A";
    ZelStrNode a{}, b{};
    a.text = l1;
    b.text = l2;
    FieldFlags flags(4, false);
    // Field i of the line is shown in cell i + 2, after the row's leading cell and the library.
    // Counting from 0 the fields are "x", A and B, so flag 2 puts B in cell 4. lib2's line ends
    // after A, and its missing field reads "empty".
    flags[2] = true;
    WriteRecordRows(&a, &b, flags, 23, table, false, 3, {}, 4, 0);
    table.Print(nullptr, 1);
    EXPECT_THAT(run.PrintedRows("T"), ElementsAre(ElementsAre("4", "lib1", "-", "-", "B", "-"),
                                                  ElementsAre("4", "lib2", "-", "-", "empty", "-")));
}

} // namespace
} // namespace tamrel::testing
