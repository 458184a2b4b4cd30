#include "core/CldataTypes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace runner;

namespace {

struct FakeCldataEngine : CldataEngine {
    int type = 0;
    int kind = 0;
    int setTypeCalls = 0;
    int setKindCalls = 0;
    void SetCldataInp(int t) override { type = t, ++setTypeCalls; }
    int GetCldataInp() override { return type; }
    void SetCldataInpNci(int k) override { kind = k, ++setKindCalls; }
    int GetCldataInpNci() override { return kind; }
};

struct LoadCase {
    CldataList list;
    int type;
    int kind;
    const char* shown;
};

void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << "list " << static_cast<int>(c.list) << " type " << c.type << " kind " << c.kind;
}

class CldataLoad : public testing::TestWithParam<LoadCase> {};

TEST_P(CldataLoad, EngineTypeSelectsEntry) {
    const LoadCase& c = GetParam();
    const int index = CldataEntryOfType(c.list, c.type, c.kind);
    ASSERT_NE(CldataListEntry(c.list, index), nullptr);
    EXPECT_STREQ(CldataListEntry(c.list, index), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Lists, CldataLoad,
                         testing::Values(LoadCase{CldataList::Page, 30, 0, "GE-APT"},
                                         LoadCase{CldataList::Batch, 30, 0, "General APT"},
                                         LoadCase{CldataList::Preferences, 30, 0, "EUCLID"},
                                         LoadCase{CldataList::Preferences, 2, 0, "General APT"},
                                         LoadCase{CldataList::Preferences, 3, 0, "General APT"},
                                         LoadCase{CldataList::Preferences, 5, 0, "EUCLID"},
                                         LoadCase{CldataList::Preferences, 0, 0, "EUCLID"},
                                         LoadCase{CldataList::Page, 0, 0, "General APT"},
                                         LoadCase{CldataList::Page, 31, 0, "General APT"},
                                         LoadCase{CldataList::Batch, -3, 0, "General APT"},
                                         LoadCase{CldataList::Page, 14, 0, "MASTERCAM NCI MILL"},
                                         LoadCase{CldataList::Page, 14, 1, "MASTERCAM NCI TURN"},
                                         LoadCase{CldataList::Batch, 14, 2, "MASTERCAM NCI WIRE"},
                                         LoadCase{CldataList::Preferences, 14, 7, "MASTERCAM NCI WIRE"},
                                         LoadCase{CldataList::Preferences, 17, 0, "UNIGRAPHICS"},
                                         LoadCase{CldataList::Batch, 29, 0, "TekSoft"},
                                         LoadCase{CldataList::Page, 29, 0, "Geometric"},
                                         LoadCase{CldataList::Preferences, 15, 0, "CATIA v4/v5/v6"}));

// Every entry of every list maps to a type and back to itself, and the lists have no holes.
TEST(CldataLists, EveryEntryRoundTrips) {
    const std::pair<CldataList, int> lists[] = {
        {CldataList::Page, 25}, {CldataList::Batch, 24}, {CldataList::Preferences, 24}};
    for (const auto& [list, size] : lists) {
        ASSERT_EQ(CldataListSize(list), size);
        for (int index = 0; index < size; ++index) {
            int type = -1, kind = 0;
            ASSERT_TRUE(CldataTypeOfEntry(list, index, type, kind)) << index;
            EXPECT_EQ(CldataEntryOfType(list, type, kind), index) << CldataListEntry(list, index);
        }
        int type = 99, kind = 99;
        EXPECT_FALSE(CldataTypeOfEntry(list, size, type, kind));
        EXPECT_FALSE(CldataTypeOfEntry(list, -1, type, kind));
        EXPECT_EQ(type, 99);
        EXPECT_EQ(CldataListEntry(list, size), nullptr);
    }
}

TEST(CldataSelection, PageRemembersMastercamKindItself) {
    FakeCldataEngine engine;
    int ownerType = 4, ownerKind = 0;
    StoreCldataSelection(CldataList::Page, 15, engine, ownerType, ownerKind); // MASTERCAM NCI TURN
    EXPECT_EQ(engine.type, 14);
    EXPECT_EQ(ownerType, 14);
    EXPECT_EQ(ownerKind, 1);
    EXPECT_EQ(engine.setKindCalls, 0);
    EXPECT_STREQ(CldataListEntry(CldataList::Page, LoadCldataSelection(CldataList::Page, engine, ownerKind)),
                 "MASTERCAM NCI TURN");
    // A type chosen elsewhere is the engine's; the page shows it through its own kind.
    engine.type = 20;
    EXPECT_STREQ(CldataListEntry(CldataList::Page, LoadCldataSelection(CldataList::Page, engine, ownerKind)),
                 "AUTON");
}

TEST(CldataSelection, PreferencesKeepKindInEngine) {
    FakeCldataEngine engine;
    int ownerType = 4, ownerKind = 0;
    StoreCldataSelection(CldataList::Preferences, 15, engine, ownerType, ownerKind); // WIRE
    EXPECT_EQ(engine.type, 14);
    EXPECT_EQ(engine.kind, 2);
    EXPECT_EQ(ownerKind, 2);
    // Reopening shows the engine's kind, whatever the dialog last remembered.
    engine.kind = 1;
    EXPECT_STREQ(
        CldataListEntry(CldataList::Preferences, LoadCldataSelection(CldataList::Preferences, engine, 0)),
        "MASTERCAM NCI TURN");
}

TEST(CldataSelection, IndexOutsideListHandsOwnerTypeAgain) {
    FakeCldataEngine engine;
    engine.type = 9;
    int ownerType = 22, ownerKind = 1;
    StoreCldataSelection(CldataList::Batch, 24, engine, ownerType, ownerKind);
    EXPECT_EQ(engine.type, 22);
    EXPECT_EQ(engine.setTypeCalls, 1);
    EXPECT_EQ(ownerType, 22);
    EXPECT_EQ(ownerKind, 1);
}

TEST(CldataUsage, NamesEveryTypeOnceInOrder) {
    const auto& entries = CldataUsageEntries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().type, 1);
    EXPECT_EQ(entries.back().type, 29);
    for (size_t i = 1; i < entries.size(); ++i)
        EXPECT_LT(entries[i - 1].type, entries[i].type);
}

TEST(CldataCommandLine, WholeNumbersOnly) {
    const std::pair<const char*, int> cases[] = {
        {"1", 1},
        {"4", 4},
        {"7", 7},
        {"29", 29},
        {"30", 30},
        {"40", 14},
        {"41", 14},
        {"42", 14},
        {"0", -1},
        {"31", -1},
        {"39", -1},
        {"43", -1},
        {"123", -1},
        {"12x", -1},
        {"-4", -1},
        {"", -1},
        {" 4", -1},
        {"4.0", -1},
        {"99999999999999999999", -1},
    };
    for (const auto& [text, expected] : cases) {
        int type = -1;
        const bool ok = ParseCommandLineCldataType(text, type);
        EXPECT_EQ(ok, expected >= 0) << text;
        if (ok) {
            EXPECT_EQ(type, expected) << text;
        }
    }
}

} // namespace
