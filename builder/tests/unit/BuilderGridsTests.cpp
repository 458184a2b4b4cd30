// The builder's grid rules and property list items.
#include "core/BuilderGrids.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace dravik;

struct Notice {
    int row, col;
    UINT code;
};

// The grid starts as one column and five rows, "b", "", "a", "c", "", so the row numbers in the
// tests refer to that order until a sort or a delete changes it.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid.InsertColumn(0, "Name");
        for (const char* text : {"b", "", "a", "c", ""})
            grid.AddRow(CGridRow{{CGridCell::Text(text)}, 0});
        // Hooked up after the rows are in, so notices holds only what the test body causes.
        grid.onNotify = [this](int row, int col, UINT code) { notices.push_back({row, col, code}); };
    }
    // Reads the rows in their current order through GetGridCellText, so one comparison shows both
    // which rows are left and how they are sorted.
    std::vector<CString> Column() {
        std::vector<CString> out;
        for (int r = 0; r < grid.GetRowCount(); ++r)
            out.push_back(GetGridCellText(&grid, r, 0));
        return out;
    }
    CCustomGridModel grid;
    std::vector<Notice> notices;
};

TEST_F(GridTest, EmptyCellsSortLastBothWays) {
    grid.Sort(0, true);
    EXPECT_EQ(Column(), (std::vector<CString>{"a", "b", "c", "", ""}));
    // Descending reverses only the filled cells: "a", "b", "c" turns into "c", "b", "a" while both
    // empty cells stay at the end.
    grid.Sort(0, false);
    EXPECT_EQ(Column(), (std::vector<CString>{"c", "b", "a", "", ""}));
    // A cell outside the grid reads as empty text: row 9 of 5, column 1 of 1 and row -1.
    EXPECT_EQ(GetGridCellText(&grid, 9, 0), "");
    EXPECT_EQ(GetGridCellText(&grid, 0, 1), "");
    EXPECT_EQ(GetGridCellText(&grid, -1, 0), "");
}

TEST_F(GridTest, EnterAndCaretKeys) {
    EXPECT_FALSE(grid.CanBeginEditOnKey(GRID_VK_RETURN));
    EXPECT_TRUE(grid.CanBeginEditOnKey('A'));
    // start and end are the selection, equal when there is only a caret. A caret of -1 marks a key
    // that is not used, for which the loop compares no position.
    struct Case {
        UINT key;
        bool shift;
        long start, end;
        bool used;
        long caret;
    };
    // "12345": Right at 4 goes to the grid, at 3 moves the caret; a selection collapses.
    const Case cases[] = {
        {GRID_VK_RIGHT, false, 4, 4, false, -1}, {GRID_VK_RIGHT, false, 1, 3, true, 5},
        {GRID_VK_LEFT, false, 0, 0, false, -1},  {GRID_VK_HOME, false, 2, 4, true, 0},
    };
    for (const Case& c : cases) {
        long caret = -1;
        bool ends = false;
        EXPECT_EQ(grid.HandleEditCaretKey(c.key, c.shift, c.start, c.end, 5, caret, ends), c.used) << c.key;
        if (c.used) {
            EXPECT_EQ(caret, c.caret) << c.key;
        }
    }
    long caret = -1;
    bool ends = false;
    EXPECT_FALSE(grid.HandleEditCaretKey(GRID_VK_RIGHT, false, 3, 3, 5, caret, ends));
    EXPECT_FALSE(ends); // the edit box moves the caret itself
}

// Selected rows add up over the SelectCell calls. Of rows 1, 3 and 4 the last one is kept, so ""
// and "c" go and the final "" stays.
TEST_F(GridTest, DeleteKeepsTheLastRowAndNotifiesOnce) {
    grid.SelectCell(1, 0);
    grid.SelectCell(3, 0);
    grid.SelectCell(4, 0);
    EXPECT_EQ(grid.DeleteSelectedRows(), 2);
    EXPECT_EQ(Column(), (std::vector<CString>{"b", "a", ""}));
    // The current row was 4 and ends at 1, not at 2, where the kept last row now lies.
    EXPECT_EQ(grid.GetCurrentCell().y, 1);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].code, ID_DELETE_ROWS);
    EXPECT_EQ(notices[0].row, -1);
    EXPECT_EQ(notices[0].col, -1);

    notices.clear();
    grid.SelectCell(2, 0); // only the last row
    EXPECT_EQ(grid.DeleteSelectedRows(), 0);
    EXPECT_EQ(grid.GetRowCount(), 3);
    // The call still sends its one notice although no row was removed, so a handler can't take the
    // notice as proof of a change.
    EXPECT_EQ(notices.size(), 1u);
    // Red comes first in the text, while RGB packs red into the lowest byte; printing the packed
    // number as hex would give 0080ff.
    EXPECT_EQ(ColorItemText(RGB(255, 128, 0)), "ff8000");
}

// The point (5, 5) lies in the box and (40, 5) beside it. A click and a double click in the box
// make one toggle together, not two, which would cancel each other out.
TEST(PropertyItems, CheckBoxToggles) {
    CCheckBoxProp prop("Reverse Direction", false);
    prop.SetBox(CRect(2, 2, 15, 15));
    prop.OnClickName(CPoint(5, 5)); // the first click of a double click on the box
    prop.OnDblClick(CPoint(5, 5));
    EXPECT_TRUE(prop.GetValue());
    prop.OnDblClick(CPoint(40, 5)); // on the name text: once
    EXPECT_FALSE(prop.GetValue());
    // The key is accepted but changes nothing; only the space toggles.
    EXPECT_TRUE(prop.PushChar('x'));
    EXPECT_FALSE(prop.GetValue());
    EXPECT_TRUE(prop.PushChar(' '));
    EXPECT_TRUE(prop.GetValue());
    // Three toggles so far: the box, the name text and the space. The 'x' did not count.
    EXPECT_EQ(prop.ChangesNotified(), 3);
    prop.SetBox(CRect()); // did not fit: the box area takes no click
    prop.OnClickName(CPoint(5, 5));
    EXPECT_TRUE(prop.GetValue());
}

TEST(PropertyItems, RangeOneTo999) {
    struct Case {
        const char* text;
        bool ok;
        long value;
    };
    const Case cases[] = {{"0", false, 0}, {"1000", false, 0}, {"-5", false, 0},
                          {"1", true, 1},  {"999", true, 999}, {"12abc", true, 12}};
    for (const Case& c : cases) {
        // A new item for each text, so no value or error carries over; 7 is the value that a
        // refused text must leave in place.
        CRangeValidationProp prop(7);
        EXPECT_EQ(prop.OnUpdateValue(c.text), c.ok) << c.text;
        EXPECT_EQ(prop.GetValue(), c.ok ? c.value : 7) << c.text;
        EXPECT_EQ(prop.HasError(), !c.ok);
        if (!c.ok) {
            EXPECT_EQ(prop.ErrorText(), "Incorrect value: the correct value should be between 1 and 999");
            // The error lasts until editing ends, and OnEndEdit clears it without a valid text
            // having been entered.
            prop.OnEndEdit();
            EXPECT_FALSE(prop.HasError());
        }
    }
}

} // namespace
