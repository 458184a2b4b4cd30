/*
 * Exercises the helpers that build report tables, from single cells up to printed tables. Cells
 * are appended to one row string in which "," ends a cell and ";" joins values inside it;
 * AddDiffRow splits that string and binds it to the table's columns. The recording printer keeps
 * columns, rows and print state for the checks. The fixture resets the difference flag and format
 * in RunState(), which printing a table reads and changes. The last tests need neither and call
 * plain functions.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "RecordingReportPrinter.h"
#include "compare/ReportTables.h"

namespace tamrel {
namespace {

using testing::RecordingReportPrinter;

class ReportTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunState().noDifferences = true;
        RunState().format = OutputFormat::Text;
    }
    RecordingReportPrinter printer;
};

// Commas and semicolons that belong to the text must not act as cell separators, even after a 0x1b
// byte. Null shows as "empty", whereas an empty string stays an empty cell.
TEST_F(ReportTablesTest, CellsKeepCommasAndMarkAbsentValues) {
    struct {
        const char* text;
        const char* cell;
    } cases[] = {{"A,B", "A,B"}, {"A;B", "A;B"},         {"a\x1b;,b", "a\x1b;,b"},
                 {"", ""},       {nullptr, "empty"}, {"plain", "plain"}};
    for (const auto& c : cases) {
        ReportTable t("T");
        t.AddColumn("one");
        t.AddColumn("two");
        std::string row;
        AppendTextCell(c.text, row);
        // The second cell proves where the first one ended: if "A,B" were split, "B" would stand
        // in the place of "end".
        row += "end,";
        AddDiffRow(t, row, t.Title(), 2, 1);
        const auto& rec = printer.Tables().back();
        ASSERT_EQ(rec.rows.size(), 1u);
        EXPECT_EQ(rec.rows[0], (std::vector<std::string>{c.cell, "end"})) << (c.text ? c.text : "(null)");
    }
}

TEST_F(ReportTablesTest, NumberCellsUseTheCLocaleWhateverTheUserLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale may overwrite the string it returned on a later call, so the name is copied before
    // the locale changes.
    std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // may not exist; the cells must not care either way
    std::string row;
    AppendRealCell(0.5, row, true);
    AppendRealCell(-2, row);
    AppendIntCell(-7, row, true);
    AppendIntCell(12, row);
    std::setlocale(LC_NUMERIC, saved.c_str());
    // Passing true says that another value follows in the same cell, so ";" is written instead of
    // ",". Splitting turns that ";" into a visible comma: "-7;12," becomes the single cell
    // "-7,12".
    EXPECT_EQ(row, "0.500000;-2.000000,-7;12,");
    EXPECT_EQ(SplitRowCells(row), (std::vector<std::string>{"0.500000,-2.000000", "-7,12"}));
}

// The third cell "z" is dropped because the table has two columns, and the one-cell row is filled
// up with an empty second cell.
TEST_F(ReportTablesTest, RowsBindAtMostTheColumnsAndRaiseTheirCounter) {
    RunState().LineCounter(1) = 7;
    RunState().LineCounter(2) = 7;
    ReportTable t("Ten rows");
    t.AddColumn("a");
    t.AddColumn("b");
    for (int k = 0; k < 10; ++k)
        AddDiffRow(t, "x,y,z,", t.Title(), 5, 1);
    AddDiffRow(t, "short,", t.Title(), 2, 9); // no such counter: none is raised
    EXPECT_EQ(RunState().LineCounter(2), 7);
    EXPECT_TRUE(t.PrintIfRows(nullptr, 1));
    const auto& rec = printer.Tables().back();
    // Counter 1 starts at 7, ten rows add 2 each and printing adds 5, which gives 32. The eleventh
    // row names counter 9 and adds nothing.
    EXPECT_EQ(rec.pageLines, 32);
    EXPECT_EQ(rec.rows[0], (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(rec.rows[10], (std::vector<std::string>{"short", ""}));
    EXPECT_EQ(rec.format, OutputFormat::Text);
    EXPECT_FALSE(RunState().noDifferences);
}

// The inner block ends the table's life before the checks, so the freed flag can be seen.
// PrintIfRows returns false without rows and leaves noDifferences as it was.
TEST_F(ReportTablesTest, TableWithoutRowsIsFreedUnprinted) {
    {
        ReportTable t("Empty");
        t.AddColumn("a");
        EXPECT_FALSE(t.PrintIfRows(nullptr, 1));
    }
    ASSERT_EQ(printer.Tables().size(), 1u);
    EXPECT_FALSE(printer.Tables()[0].printed);
    EXPECT_TRUE(printer.Tables()[0].freed);
    EXPECT_EQ(printer.Tables()[0].columns[0].attribute, 3);
    EXPECT_TRUE(RunState().noDifferences);
}

// Indices 0 to 5 are the positive and negative x, y and z axes in pairs, and a negative sign flips
// the direction: (0, 0, 2) gives 4 with sign 1 and 5 with sign -1. A component as small as 1e-7
// counts as zero. Off-axis vectors give 6, or 7 when sign is 0. The zero vector gives 0, as does
// (0, 0, 5) with sign 0.
TEST_F(ReportTablesTest, ClassifyDirection) {
    struct {
        double x, y, z;
        int sign, index;
    } cases[] = {{0, 0, 2, 1, 4}, {0, 0, 2, -1, 5}, {1e-7, 0, -3, 1, 5}, {1, 1, 0, 1, 6},  {1, 1, 0, 0, 7},
                 {0, 0, 0, 1, 0}, {-1, 0, 0, 1, 1}, {0, 3, 0, 1, 2},     {0, -3, 0, 1, 3}, {0, 0, 5, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyDirection(c.x, c.y, c.z, c.sign), c.index) << c.x << c.y << c.z;
}

// Even axis indices print "(+)" and odd ones "(-)". For 6 and 7 the three components are written
// into one cell, and an index outside 0 to 7 gives "empty".
TEST_F(ReportTablesTest, DirectionCells) {
    const double v[3] = {0.5, 0, 0.866025};
    struct {
        int index;
        const char* cell;
    } cases[] = {{0, "(+)horizontal"},
                 {3, "(-)into"},
                 {5, "(-)vertical"},
                 {6, "0.500000,0.000000,0.866025"},
                 {7, "0.500000,0.000000,0.866025"},
                 {8, "empty"},
                 {-1, "empty"}};
    for (const auto& c : cases) {
        std::string row;
        AppendDirectionCell(c.index, v, row);
        EXPECT_EQ(SplitRowCells(row), std::vector<std::string>{c.cell}) << c.index;
    }
}

TEST_F(ReportTablesTest, NameUnionAndNamedValueRows) {
    char x[] = "X", y[] = "Y", z[] = "Z", w[] = "W";
    char* names1[] = {x, y};
    char* names2[] = {y, z, w};
    double values1[] = {1, 2};
    double values2[] = {2.5, 3, 4};
    char n1[] = "G54", n2[] = "G54";
    NameValueRecord r1{n1, 1, 2, names1, values1}, r2{n2, 2, 3, names2, values2};
    ReportTable t("Origins");
    t.AddColumn("Name");
    t.AddColumn("Project");
    t.AddColumn("Index");
    int count = 0;
    // Names of the first record come first, followed by those only the second has, so the shared Y
    // gets a single column. Four names after the three fixed columns make seven.
    auto names = BuildNameUnionColumns(t, &r1, &r2, count);
    EXPECT_EQ(names, (std::vector<std::string>{"X", "Y", "Z", "W"}));
    EXPECT_EQ(count, 4);
    // The last argument is a position in the union: 2 is "Z", found at index 1 of r2. Position 3
    // is "W", which r1 lacks, hence -1.
    EXPECT_EQ(FindNameIndex(names, r2, 2), 1);
    EXPECT_EQ(FindNameIndex(names, r1, 3), -1);
    // The first flag belongs to the Index column and the other four to X, Y, Z and W. A false flag
    // prints "-" even where a value exists; a true flag on a name the record lacks prints "Non
    // Existant", as Z does for lib1.
    WriteNamedValueRows(r1, r2, {true, false, true, true, false}, names, t);
    const auto& rec = printer.Tables().back();
    ASSERT_EQ(rec.columns.size(), 7u);
    EXPECT_EQ(rec.columns[3].width, 12);
    ASSERT_EQ(rec.rows.size(), 2u);
    EXPECT_EQ(rec.rows[0],
              (std::vector<std::string>{"G54", "lib1", "1", "-", "2.000000", "Non Existant", "-"}));
    EXPECT_EQ(rec.rows[1], (std::vector<std::string>{"G54", "lib2", "2", "-", "2.500000", "3.000000", "-"}));
}

TEST_F(ReportTablesTest, ArgumentAndValueColumns) {
    ReportTable t("Args");
    AddArgumentColumns(t, 2);
    AddValueColumns(t, 1);
    // A count of zero adds no column, so the total stays at three.
    AddArgumentColumns(t, 0);
    const auto& rec = printer.Tables().back();
    ASSERT_EQ(rec.columns.size(), 3u);
    EXPECT_EQ(rec.columns[0].title, "Argument No.1");
    EXPECT_EQ(rec.columns[1].width, 20);
    EXPECT_EQ(rec.columns[2].title, "Value 1");
    EXPECT_EQ(rec.columns[2].width, 5);
}

// Reals are compared with a tolerance: 1e-9 apart is equal, 0.1 apart is not. Values of different
// kinds differ even when both are 1, and text is case sensitive.
TEST(ReportHelpers, ValuesDatesAndArgumentColumns) {
    ZelValue d1{}, d2{}, i1{}, t1{}, t2{};
    d1.kind = d2.kind = ZV_REAL;
    d1.u.d = 1.0;
    d2.u.d = 1.0 + 1e-9;
    i1.kind = ZV_INT;
    i1.u.i = 1;
    char a[] = "A", b[] = "a";
    t1.kind = t2.kind = ZV_TEXT;
    t1.u.s = a;
    t2.u.s = b;
    EXPECT_FALSE(ValuesDiffer(nullptr, nullptr));
    EXPECT_TRUE(ValuesDiffer(&d1, nullptr));
    EXPECT_FALSE(ValuesDiffer(&d1, &d2));
    d2.u.d = 1.1;
    EXPECT_TRUE(ValuesDiffer(&d1, &d2));
    EXPECT_TRUE(ValuesDiffer(&d1, &i1));
    EXPECT_TRUE(ValuesDiffer(&t1, &t2));
    EXPECT_FALSE(ValuesDiffer(&t1, &t1));

    // The day is smaller here but the month is later, so the order of year, month and day decides
    // the result.
    EXPECT_EQ(CompareDates({2018, 5, 1}, {2018, 4, 30}), 1);
    EXPECT_EQ(CompareDates({2017, 12, 31}, {2018, 1, 1}), -1);
    EXPECT_EQ(CompareDates({2018, 4, 30}, {2018, 4, 30}), 0);

    std::vector<std::string> one{"A"}, same{"A", "A"}, other{"A", "B"};
    // A repeated name is no difference, so no columns are needed. When the lists do differ, or the
    // last argument forces it, the longer list sets the count. A null list counts as empty.
    EXPECT_EQ(CountArgumentColumns(&one, &same, false), 0);
    EXPECT_EQ(CountArgumentColumns(&one, &other, false), 2);
    EXPECT_EQ(CountArgumentColumns(&one, &same, true), 2);
    EXPECT_EQ(CountArgumentColumns(nullptr, &other, false), 2);
    EXPECT_EQ(CountArgumentColumns(nullptr, nullptr, true), 0);
}

TEST(ReportHelpers, InitialValueAndNameListCells) {
    ZelValue v{};
    v.kind = ZV_TEXT;
    char s[] = "A,B";
    v.u.s = s;
    std::string row;
    AppendInitialValueCell(&v, row);
    v.kind = ZV_INT;
    v.u.i = 4;
    AppendInitialValueCell(&v, row);
    // A null value appends no cell at all, so the name list that follows becomes the third cell.
    // An empty name list does append an empty cell, which is the fourth.
    AppendInitialValueCell(nullptr, row);
    AppendNameListCell(std::vector<std::string>{"X", "Y"}, row);
    AppendNameListCell(std::vector<std::string>{}, row);
    EXPECT_EQ(SplitRowCells(row), (std::vector<std::string>{"A,B", "4", "X,Y", ""}));
}

} // namespace
} // namespace tamrel
