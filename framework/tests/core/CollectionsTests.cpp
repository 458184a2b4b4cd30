/*
 * Checks the MFC-style containers: the linked CObList, the growing arrays, the string map, and a
 * sorted list of unique ints. The list and the object array hold plain pointers and never delete
 * what they point to, so the tests keep the objects in local variables or in the fixture.
 * Positions and indexes that are out of range must throw CInvalidArgException, while a search that
 * finds nothing gives a null position, false or -1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fw/Collections.h"

namespace {

class CItem : public CObject {
public:
    explicit CItem(int v) : value(v) {}
    int value;
};

// Walks the list from head to tail (or tail to head) and collects the values.
std::vector<int> Walk(const CObList& list, bool backwards = false) {
    std::vector<int> out;
    POSITION pos = backwards ? list.GetTailPosition() : list.GetHeadPosition();
    // GetNext and GetPrev return the element at pos and then move pos on; it becomes null after
    // the last element, which ends the loop.
    while (pos)
        out.push_back(static_cast<CItem*>(backwards ? list.GetPrev(pos) : list.GetNext(pos))->value);
    return out;
}

class ObListTest : public ::testing::Test {
protected:
    ObListTest() {
        for (CItem& item : items)
            positions.push_back(list.AddTail(&item));
    }
    // positions[i] belongs to items[i], whose value is i + 1.
    CItem items[4] = {CItem(1), CItem(2), CItem(3), CItem(4)};
    std::vector<POSITION> positions;
    CObList list;
};

TEST_F(ObListTest, WalksBothWaysAndRemovesInPlace) {
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(Walk(list), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Walk(list, true), (std::vector<int>{4, 3, 2, 1}));

    POSITION pos = positions[1];
    EXPECT_EQ(list.GetAt(pos), &items[1]); // GetAt does not move
    EXPECT_EQ(pos, positions[1]);

    EXPECT_EQ(list.Find(&items[2]), positions[2]);
    // A search with a start position begins after it, so the first item is not found from its own
    // position.
    EXPECT_EQ(list.Find(&items[0], positions[0]), nullptr);
    CItem stranger(9);
    EXPECT_EQ(list.Find(&stranger), nullptr);
    EXPECT_EQ(list.FindIndex(3), positions[3]);
    EXPECT_EQ(list.FindIndex(4), nullptr);

    // Removing during a walk: take the next position first.
    pos = list.GetHeadPosition();
    while (pos) {
        POSITION here = pos;
        // GetNext moves pos on before RemoveAt makes the node at here invalid; pos would otherwise
        // point to a removed node. Items 2 and 4 go.
        auto* item = static_cast<CItem*>(list.GetNext(pos));
        if (item->value % 2 == 0) list.RemoveAt(here);
    }
    EXPECT_EQ(Walk(list), (std::vector<int>{1, 3}));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(items[1].value, 2); // the objects are not deleted

    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.GetTailPosition(), nullptr);
}

TEST_F(ObListTest, NullPositionIsAnInvalidArgument) {
    // A named variable is needed, because GetNext and GetPrev change the position passed to them.
    POSITION null = nullptr;
    EXPECT_THROW(list.GetAt(null), CInvalidArgException);
    EXPECT_THROW(list.GetNext(null), CInvalidArgException);
    EXPECT_THROW(list.GetPrev(null), CInvalidArgException);
    EXPECT_THROW(list.RemoveAt(null), CInvalidArgException);
    // Walking past the end leaves a null position, which the next step must reject.
    POSITION pos = list.GetTailPosition();
    list.GetNext(pos);
    EXPECT_EQ(pos, nullptr);
    EXPECT_THROW(list.GetNext(pos), CInvalidArgException);
    CObList empty;
    EXPECT_THROW(empty.GetHead(), CInvalidArgException);
}

TEST(CArray, SizesGrowsAndChecksBounds) {
    CUIntArray ids;
    ids.SetSize(10, 10);
    EXPECT_EQ(ids.GetSize(), 10);
    for (UINT v : ids)
        EXPECT_EQ(v, 0u); // new entries are zero
    ids.SetSize(0, 10);
    EXPECT_EQ(ids.GetData(), nullptr);
    EXPECT_EQ(ids.Add(7), 0);
    EXPECT_EQ(ids.Add(9), 1);
    // The array goes from {7, 9} to {7, 8, 9}, and removing index 0 leaves {8, 9}.
    ids.InsertAt(1, 8);
    ids.RemoveAt(0);
    ASSERT_EQ(ids.GetSize(), 2);
    EXPECT_EQ(ids.GetData()[0], 8u);
    EXPECT_EQ(ids[1], 9u);
    EXPECT_THROW(ids.GetAt(2), CInvalidArgException);
    EXPECT_THROW(ids.GetAt(-1), CInvalidArgException);
    // Index 1 is valid, but two entries from there would run past the size of 2, so the whole
    // range is checked.
    EXPECT_THROW(ids.RemoveAt(1, 2), CInvalidArgException);
    EXPECT_THROW(ids.SetAt(5, 1), CInvalidArgException);
    // Grows the array from 2 to 5 entries and fills the gap with zeros: {8, 9, 0, 0, 5}.
    ids.SetAtGrow(4, 5);
    EXPECT_EQ(ids.GetSize(), 5);
    EXPECT_EQ(ids[3], 0u);
    EXPECT_TRUE(ids.IsKindOf(RUNTIME_CLASS(CUIntArray)));

    CObArray objects;
    CItem a(1), b(2);
    objects.SetSize(2, 2);
    objects[1] = &b;
    // Inserting moves the existing {null, &b} up by one, which gives {&a, null, &b}.
    objects.InsertAt(0, &a);
    EXPECT_EQ(objects.GetSize(), 3);
    EXPECT_EQ(objects.GetAt(0), &a);
    EXPECT_EQ(objects.GetAt(1), nullptr);
    EXPECT_EQ(objects.GetAt(2), &b);
    objects.RemoveAll();
    EXPECT_EQ(objects.GetSize(), 0);
}

TEST(CMapStringToString, KeysAreCaseSensitive) {
    CMapStringToString help;
    help.SetAt("SORT", "Synatx: SORT(name1,name2,,,,namen");
    help["CLREAD"] = "usage";
    CString text("unchanged");
    EXPECT_TRUE(help.Lookup("SORT", text));
    EXPECT_EQ(text.Left(7), "Synatx:");
    EXPECT_FALSE(help.Lookup("sort", text));
    EXPECT_EQ(text.Left(7), "Synatx:"); // a miss leaves the value alone
    help.SetAt("SORT", "new");
    // The second SetAt replaced the text under SORT, so the count is still 2.
    EXPECT_EQ(help.GetCount(), 2);
    EXPECT_TRUE(help.RemoveKey("SORT"));
    EXPECT_FALSE(help.RemoveKey("SORT"));
}

TEST(SortedIntList, BinarySearchInsertRemove) {
    fw::SortedIntList lines;
    // Six inserts give five values, since the second 3 is refused; Insert returns false for a
    // duplicate, as checked with 17 below.
    for (int v : {40, 3, 17, 3, 0, 99})
        lines.Insert(v);
    EXPECT_EQ(lines.Values(), (std::vector<int>{0, 3, 17, 40, 99}));
    EXPECT_FALSE(lines.Insert(17));
    EXPECT_TRUE(lines.Contains(40));
    EXPECT_FALSE(lines.Contains(41));
    EXPECT_EQ(lines.IndexOf(17), 2);
    EXPECT_EQ(lines.IndexOf(18), -1);
    EXPECT_TRUE(lines.Remove(3));
    EXPECT_FALSE(lines.Remove(3));
    EXPECT_EQ(lines.Values(), (std::vector<int>{0, 17, 40, 99}));
    // With 3 removed, four values remain, so 99 has moved to index 3 and index 4 is out of range.
    EXPECT_EQ(lines.GetAt(3), 99);
    EXPECT_THROW(lines.GetAt(4), CInvalidArgException);
}

} // namespace
