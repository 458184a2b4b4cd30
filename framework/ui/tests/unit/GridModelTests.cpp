/*
 * Checks the grid's data model without a window: row deletion, cell texts, searching, virtual
 * rows, colours and the keyboard rules of the cell editor. EntryGrid copies the programs' habit of
 * ending each fill with an empty entry row, so Fill(n) leaves n + 1 rows. The model reports back
 * through the onNotify and onItemChanged callbacks, and its m_switches change the deletion and key
 * rules while a test runs. Method arguments come as row then column, but a CPoint holds the column
 * in x and the row in y.
 */
#include "ui/GridModel.h"

#include <gtest/gtest.h>

#include <clocale>
#include <utility>
#include <vector>

namespace {

// A grid of the programs' kind: the empty entry row comes back after every fill.
class EntryGrid : public CGridModel {
public:
    EntryGrid() {
        InsertColumn(0, "X");
        InsertColumn(1, "Y");
    }
    void AddEmptyRow() override { AddRow(); }
    // Row i holds the text i and the number i * 0.5, so column 0 still tells after a deletion
    // which of the rows are left.
    void Fill(int rows) {
        RemoveAll();
        for (int i = 0; i < rows; ++i) {
            CGridRow r;
            r.cells = {CGridCell::Text(std::to_string(i).c_str()), CGridCell::Double(i * 0.5)};
            AddRow(std::move(r));
        }
        AddEmptyRow();
    }
};

class GridDeleteTest : public ::testing::Test {
protected:
    EntryGrid grid;
    std::vector<std::pair<int, UINT>> notes;
    void SetUp() override {
        grid.Fill(4); // rows 0..3 and the empty row 4
        // Set after Fill, so that notes holds only what the test itself causes. A column of -1
        // stands for the whole row.
        grid.onNotify = [this](int row, int col, UINT code) {
            EXPECT_EQ(col, -1);
            notes.emplace_back(row, code);
        };
    }
    std::vector<CString> Column0() const {
        std::vector<CString> out;
        for (int r = 0; r < grid.GetRowCount(); ++r)
            out.push_back(grid.ReadCell(r, 0));
        return out;
    }
};

TEST_F(GridDeleteTest, RemovesHighestFirstWithOneNotificationPerRow) {
    grid.SelectCell(3, 1);
    grid.SelectCell(1, 0);
    grid.SelectCell(1, 1); // same row as the cell before: counted once
    EXPECT_EQ(grid.DeleteSelectedRows(), 2);
    // Working from the highest row down keeps the lower indexes valid: removing 3 does not move
    // row 1. In the other order the old row 3 would have become row 2.
    EXPECT_EQ(notes, (std::vector<std::pair<int, UINT>>{{3, GRID_NOTIFY_ROW_DELETED},
                                                        {1, GRID_NOTIFY_ROW_DELETED}}));
    EXPECT_EQ(Column0(), (std::vector<CString>{"0", "2", ""}));
    // The current cell keeps its row number, 1, which now holds the old row 2.
    EXPECT_EQ(grid.GetCurrentCell().y, 1);
}

TEST_F(GridDeleteTest, EmptyLastRowSurvivesAndOneRowAlwaysStays) {
    grid.SelectCell(4, 0); // only the entry row
    EXPECT_EQ(grid.DeleteSelectedRows(), 0);
    EXPECT_TRUE(notes.empty());

    for (int r = 0; r < 5; ++r)
        grid.SelectRow(r);
    // All five rows are selected, but the entry row stays, so four are deleted.
    EXPECT_EQ(grid.DeleteSelectedRows(), 4);
    EXPECT_EQ(Column0(), (std::vector<CString>{""}));

    // Without this switch the entry row is a row like the others: Fill(1) makes two rows, and both
    // can go.
    grid.m_switches.keepEmptyLastRow = false;
    grid.Fill(1);
    grid.SelectRow(0);
    grid.SelectRow(1);
    grid.SelectRow(0); // not next to its repeat: still removed once only
    EXPECT_EQ(grid.DeleteSelectedRows(), 2);
    EXPECT_EQ(grid.GetRowCount(), 0);

    grid.m_switches.allowRowDelete = false;
    grid.Fill(2);
    grid.SelectRow(0);
    EXPECT_EQ(grid.DeleteSelectedRows(), 0);
}

TEST(GridModel, ItemChangedIsNotReenteredByItsHandler) {
    EntryGrid grid;
    grid.Fill(2);
    int calls = 0;
    // The CommitEdit in here would raise the same callback again. The model has to hold it back
    // while the handler runs, or the two cells would keep changing each other without end.
    grid.onItemChanged = [&](int row, int col) {
        ++calls;
        // The handler fills the entry row and appends a new one, as the programs' grids do.
        grid.CommitEdit(row, 1 - col, "7");
        if (row == grid.GetRowCount() - 1) grid.AddEmptyRow();
    };
    // Row 2 is the entry row, the last of three, so the handler appends one and the count becomes
    // 4.
    grid.CommitEdit(2, 0, "9");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(grid.GetRowCount(), 4);
    EXPECT_EQ(grid.ReadCell(2, 0), "9");
    EXPECT_EQ(grid.ReadCell(2, 1), "7");
    // A second edit must reach the handler again, which shows that the block on nested calls is
    // lifted afterwards. Row 0 is not the last row, so nothing is appended.
    grid.CommitEdit(0, 0, "x");
    EXPECT_EQ(calls, 2);
}

TEST(GridModel, CellTextsInTheCLocale) {
    // If this locale is not installed, the call changes nothing and the same texts are expected in
    // the locale already set.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    CGridModel grid;
    grid.InsertColumn(0, "A");
    grid.InsertColumn(1, "B");
    CGridRow r;
    // Without a second argument a number shows five decimals; the 2 asks for two.
    r.cells = {CGridCell::Double(1.25), CGridCell::Double(2.0, 2)};
    grid.AddRow(std::move(r));
    CGridRow r2;
    r2.cells = {CGridCell::Check(TRUE), CGridCell::Colour(RGB(0xD8, 0xD8, 0xD8))};
    grid.AddRow(std::move(r2));
    EXPECT_EQ(grid.ReadCell(0, 0), "1.25000");
    EXPECT_EQ(grid.ReadCell(0, 1), "2.00");
    grid.WriteCell(0, 0, "3.5");
    // The text is turned into a number and formatted again with the cell's own decimals, so "3.5"
    // reads back as 3.50000.
    EXPECT_EQ(grid.ReadCell(0, 0), "3.50000");
    grid.WriteCell(0, 0, "abc"); // not a number: the value stays
    EXPECT_EQ(grid.ReadCell(0, 0), "3.50000");
    EXPECT_EQ(grid.ReadCell(1, 0), "1");
    EXPECT_EQ(grid.ReadCell(1, 1), "d8d8d8");
    // Colours read as lower-case hex digits, but upper case is accepted when written.
    grid.WriteCell(1, 1, "F8F8F8");
    EXPECT_EQ(grid.GetCell(1, 1)->colour, RGB(0xF8, 0xF8, 0xF8));
    EXPECT_EQ(grid.ReadCell(5, 0), "");
    grid.WriteCell(5, 0, "x"); // out of range: nothing
    // The locale belongs to the whole process; left German, it would carry over into the tests
    // that follow.
    std::setlocale(LC_NUMERIC, "C");

    // Inserting a column moves the cells of the existing rows along with the headings: 2.00 goes
    // from column 1 to 2, and back when the new column is deleted.
    grid.InsertColumn(1, "Mid");
    EXPECT_EQ(grid.ReadCell(0, 2), "2.00");
    EXPECT_TRUE(grid.DeleteColumn(1));
    EXPECT_EQ(grid.ReadCell(0, 1), "2.00");
}

TEST(GridModel, FindRowAndVirtualRows) {
    CGridModel grid;
    grid.InsertColumn(0, "Name");
    for (const char* n : {"Line", "Arc"}) {
        CGridRow r;
        r.cells = {CGridCell::Option(n, {"Line", "Arc"})};
        grid.AddRow(std::move(r));
    }
    // The search ignores case and looks in one column only. The last of these calls asks for
    // column 1, which this grid does not have.
    EXPECT_EQ(grid.FindRowByText("ARC", 0), 1);
    EXPECT_EQ(grid.FindRowByText("Circle", 0), -1);
    EXPECT_EQ(grid.FindRowByText("Arc", 1), -1);

    // From here on the row count and the texts come from the callback and no longer from the two
    // stored rows: row 999 gives 999 * 10 + 0 = 9990.
    grid.SetVirtual(1000, [](int row, int col) { return CString(std::to_string(row * 10 + col).c_str()); });
    EXPECT_EQ(grid.GetRowCount(), 1000);
    EXPECT_EQ(grid.ReadCell(999, 0), "9990");
    EXPECT_EQ(grid.ReadCell(1000, 0), "");
    grid.SelectRow(3);
    EXPECT_EQ(grid.DeleteSelectedRows(), 0); // a virtual listing has no rows to delete
}

TEST(GridModel, CellAfterEnterFollowsTheSwitches) {
    EntryGrid grid;
    grid.Fill(2); // rows 0, 1 and the entry row 2
    EXPECT_EQ(grid.CellAfterEnter(0, 1), CPoint(1, 1));
    EXPECT_EQ(grid.CellAfterEnter(2, 1), CPoint(1, 2)); // last row: stays
    grid.m_switches.enterPastLastRow = true;
    // The grid has rows 0 to 2, so row 3 does not exist yet; the caller has to add it before going
    // there.
    EXPECT_EQ(grid.CellAfterEnter(2, 1), CPoint(1, 3)); // asks for row = row count
    EXPECT_EQ(grid.CellAfterEnter(1, 0), CPoint(0, 2));
    grid.m_switches.enterMovesDown = false;
    // With enterMovesDown off, the answer is the cell itself, and enterPastLastRow, still on, has
    // no effect in the last row either.
    EXPECT_EQ(grid.CellAfterEnter(0, 1), CPoint(1, 0));
    EXPECT_EQ(grid.CellAfterEnter(2, 0), CPoint(0, 2));
}

TEST(GridModel, ReopenedEditorPutsTheCaretAtTheEnd) {
    const CGridModel grid;
    const CGridCell cell = CGridCell::Text("abc");
    // The reasons are flags that can be combined. A reopening after Enter or a move decides, even
    // when a typed character is part of the reason.
    const std::pair<UINT, GridEditSelection> cases[] = {
        {0, GridEditSelection::Default},
        {GRID_BEGINEDIT_CHAR, GridEditSelection::Default},
        {GRID_BEGINEDIT_F2 | GRID_BEGINEDIT_CLICK, GridEditSelection::Default},
        {GRID_BEGINEDIT_AFTER_ENTER, GridEditSelection::CaretAtEnd},
        {GRID_BEGINEDIT_AFTER_MOVE | GRID_BEGINEDIT_CHAR, GridEditSelection::CaretAtEnd},
    };
    for (const auto& [reason, selection] : cases)
        EXPECT_EQ(grid.OnInplaceEditSetSel(cell, reason), selection) << reason;
}

TEST(GridModel, ColourThemeIsCopiedAndResolvedPerCell) {
    EntryGrid studio;
    CGridColors theme;
    theme.background = RGB(240, 246, 255);
    theme.oddRows = RGB(225, 236, 252);
    theme.text = RGB(0, 0, 64);
    studio.SetColorTheme(theme);

    // A copy with one element changed leaves the original alone.
    EntryGrid macros;
    CGridColors copy = studio.GetColorTheme();
    // Changes only the copy. The studio grid must still equal the first theme, which a shared
    // theme object would break.
    copy.selection = RGB(200, 221, 253);
    macros.SetColorTheme(copy);
    EXPECT_EQ(studio.GetColorTheme(), theme);
    EXPECT_EQ(macros.GetColorTheme().oddRows, theme.oddRows);
    EXPECT_EQ(macros.GetColorTheme().selection, RGB(200, 221, 253));

    studio.Fill(2);
    studio.GetCell(1, 0)->background = RGB(0xD8, 0xD8, 0xD8);
    studio.GetCell(1, 1)->textColour = RGB(255, 0, 0);
    // Rows count from 0, so row 1 is the first to take the odd colour. A colour set on a cell goes
    // before both.
    EXPECT_EQ(studio.GetCellBackground(0, 0), theme.background); // even rows: no colour of their own
    EXPECT_EQ(studio.GetCellBackground(1, 1), theme.oddRows);
    EXPECT_EQ(studio.GetCellBackground(1, 0), RGB(0xD8, 0xD8, 0xD8)); // the cell's own wins
    EXPECT_EQ(studio.GetCellTextColour(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(studio.GetCellTextColour(0, 1), theme.text);
    EXPECT_EQ(CGridModel().GetCellBackground(0, 0), CLR_NONE); // no theme: the default look
}

// One key press in an open cell editor with the expected outcome. Equal selStart and selEnd mean a
// bare caret. The value in caret counts only when usedUp is true.
struct KeyCase {
    UINT key;
    bool shift;
    long selStart, selEnd, length;
    bool usedUp;
    long caret;
    bool endsEdit;
};

TEST(GridModel, EditCaretKeys) {
    CGridModel grid;
    // Home goes to the start of the text, 0, and not to the start of the selection, 1. A key that
    // is not used up and does not end the edit is left to the edit control, such as Right from 1
    // to 2.
    const KeyCase cases[] = {
        {GRID_VK_RIGHT, false, 0, 3, 3, true, 3, false},  // selection collapses to the end
        {GRID_VK_HOME, false, 1, 3, 3, true, 0, false},   // ... or to the start
        {GRID_VK_RIGHT, false, 1, 1, 3, false, 1, false}, // caret moves inside the text
        {GRID_VK_RIGHT, false, 3, 3, 3, false, 3, true},  // at the end: the grid moves on
        {GRID_VK_LEFT, false, 0, 0, 3, false, 0, true},
        {GRID_VK_END, true, 0, 0, 3, false, 0, false}, // shift: the edit extends its selection
        {GRID_VK_TAB, false, 0, 0, 3, false, 0, true},
        {'A', false, 0, 0, 3, false, 0, false},
    };
    for (const KeyCase& c : cases) {
        // Set anew for each case, so that a result of the previous key cannot pass for this one.
        long caret = -1;
        bool ends = false;
        EXPECT_EQ(grid.HandleEditCaretKey(c.key, c.shift, c.selStart, c.selEnd, c.length, caret, ends),
                  c.usedUp)
            << c.key;
        if (c.usedUp) {
            EXPECT_EQ(caret, c.caret) << c.key;
        }
        EXPECT_EQ(ends, c.endsEdit) << c.key;
    }
    // The switch covers only Left and Right; Up still ends the edit.
    grid.m_switches.leftRightEndEdit = false;
    grid.m_switches.enterStartsEdit = false;
    EXPECT_FALSE(grid.CanEndEditOnKey(GRID_VK_LEFT));
    EXPECT_TRUE(grid.CanEndEditOnKey(GRID_VK_UP));
    EXPECT_FALSE(grid.CanBeginEditOnKey(GRID_VK_RETURN));
}

} // namespace
