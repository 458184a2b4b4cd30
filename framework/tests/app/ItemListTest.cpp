/*
 * Tests MemoryItemList, the list behind combo and list boxes, without a window. The ColorCombo
 * tests share a fixture that is filled anew for each test and cover searching, selection and item
 * data; the last test uses lists of its own for sorting and multiple selection. Entries are known
 * by their index, so deleting or inserting one shifts those behind it, and much of what is checked
 * depends on that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fw/ItemList.h"

namespace {

std::vector<std::string> Texts(const fw::ItemList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetCount(); ++i)
        out.push_back(list.GetText(i).str());
    return out;
}

// A colour combo as the colour list fills it: "<None>" with no data, then each name with its colour.
class ColorCombo : public ::testing::Test {
protected:
    void SetUp() override {
        combo.ResetContent();
        combo.SetItemDataPtr(combo.AddString("<None>"), nullptr);
        // The distance from the start of the array picks the matching name, and the address of the
        // colour is the item data. The entries end up as 0 "<None>", 1 "Red", 2 "Dark red", 3
        // "Blue", 4 "red2".
        for (int& c : colours)
            combo.SetItemDataPtr(combo.AddString(names[&c - colours]), &c);
        combo.SetCurSel(0);
    }
    fw::MemoryItemList combo;
    int colours[4] = {0, 1, 2, 3};
    const char* names[4] = {"Red", "Dark red", "Blue", "red2"};
};

TEST_F(ColorCombo, SearchesIgnoreCaseAndWrapRound) {
    struct Case {
        const char* what;
        int startAfter;
        const char* text;
        int prefix; // FindString
        int exact;  // FindStringExact
    };
    // A search begins behind startAfter and comes round to the top. After 1, "red" as a prefix
    // passes "Dark red" and "Blue" and stops at 4; as an exact text it also passes "red2" and
    // wraps round to 1.
    const Case cases[] = {
        {"prefix from the top", -1, "re", 1, CB_ERR},
        {"exact ignores case", -1, "RED", 1, 1},
        {"after the first match", 1, "red", 4, 1},
        {"wraps round to the start", 4, "red", 1, 1},
        {"past the end starts at the top", 99, "blue", 3, 3},
        {"empty prefix matches the next", 2, "", 3, CB_ERR},
        {"nothing", -1, "Green", CB_ERR, CB_ERR},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(combo.FindString(c.startAfter, c.text), c.prefix) << c.what;
        EXPECT_EQ(combo.FindStringExact(c.startAfter, c.text), c.exact) << c.what;
    }
    EXPECT_EQ(combo.FindString(-1, nullptr), CB_ERR);
}

TEST_F(ColorCombo, SelectionByTextAndByData) {
    EXPECT_EQ(combo.SelectString(-1, "dark"), 2);
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(combo.SelectString(-1, "Green"), CB_ERR);
    EXPECT_EQ(combo.GetCurSel(), 2) << "a failed search keeps the selection";
    EXPECT_EQ(combo.GetItemDataPtr(combo.GetCurSel()), &colours[1]);

    EXPECT_EQ(combo.SelectItemData(&colours[3]), 4);
    EXPECT_EQ(combo.GetCurSel(), 4);
    int stranger = 0;
    EXPECT_EQ(combo.SelectItemData(&stranger), CB_ERR);
    // Null is searched for like other data and finds "<None>".
    EXPECT_EQ(combo.FindItemData(nullptr), 0);

    EXPECT_EQ(combo.DeleteStringExact("dark RED"), 2);
    // Entry 4 was selected; with entry 2 gone, the same entry is number 3.
    EXPECT_EQ(combo.GetCurSel(), 3) << "the selection follows its entry";
    EXPECT_EQ(combo.DeleteStringExact("Dark red"), CB_ERR);
    EXPECT_EQ(Texts(combo), (std::vector<std::string>{"<None>", "Red", "Blue", "red2"}));
    EXPECT_EQ(combo.DeleteString(3), 3);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR) << "deleting the selected entry clears the selection";

    EXPECT_EQ(combo.SetCurSel(17), CB_ERR);
    EXPECT_EQ(combo.GetItemDataPtr(17), nullptr);
    // Starts as "x" to show that a bad index empties the text as well as returning an error.
    CString text = "x";
    EXPECT_EQ(combo.GetText(17, text), CB_ERR);
    EXPECT_EQ(text, "");
}

TEST(ItemListTest, SortedListAndMultipleSelection) {
    fw::MemoryItemList registers(true);
    // Sorting ignores case, and equal names keep the order in which they were added: "feed" before
    // "Feed".
    for (const char* name : {"X", "G", "feed", "A", "Feed", "N"})
        registers.AddString(name);
    EXPECT_EQ(Texts(registers), (std::vector<std::string>{"A", "feed", "Feed", "G", "N", "X"}));
    EXPECT_EQ(registers.AddString("B"), 1) << "the index of the sorted place";

    fw::MemoryItemList order;
    for (const char* name : {"N", "G", "X"})
        order.AddString(name);
    EXPECT_EQ(order.InsertString(0, "M"), 0) << "insertion does not sort";
    // The list has four entries at this point, so 9 is refused rather than taken as the end.
    EXPECT_EQ(order.InsertString(9, "bad"), CB_ERR);
    order.SetSel(1);
    order.SetSel(3);
    EXPECT_EQ(order.GetSelCount(), 2);
    EXPECT_EQ(order.GetSelItems(), (std::vector<int>{1, 3}));
    // Index -1 addresses all entries at once.
    order.SetSel(-1, false);
    EXPECT_EQ(order.GetSelCount(), 0);
    EXPECT_EQ(order.GetSel(9), LB_ERR);
}

} // namespace
