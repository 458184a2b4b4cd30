/*
 * Checks that named docking layouts survive in a settings file and that bad names or damaged
 * entries are refused. A CDockingLayoutStore works below one base key, which is made up of the
 * registry key, the program name and a part that depends on the language. Each layout is kept
 * under its name below that base, with the arrangement text and the tab groups as separate values.
 */
#include "ui/DockingLayout.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

class DockingLayoutTest : public ::testing::Test {
protected:
    std::string path = ::testing::TempDir() + "docking_layout_test_" + std::to_string(::getpid()) + ".ini";
    // Both tests take the same path within a process, so the file has to go before and after each
    // of them.
    void SetUp() override { std::remove(path.c_str()); }
    void TearDown() override { std::remove(path.c_str()); }
};

TEST_F(DockingLayoutTest, LayoutSavedAndRestoredByNameAcrossRuns) {
    CDockingLayout saved;
    saved.arrangement = "layout2|name=pane35103;caption=Quintar Checklist;dir=4|";
    saved.groups = {{1, {35113, 35114}, 1}, {2, {35115, 35116, 35117}, 2}};
    {
        // This store lives only inside the block. The one created after it reads from the file,
        // which stands for the next run of the program.
        fw::SettingsStore store(path.c_str());
        CAppProfile profile("Quintar", &store);
        profile.SetRegistryKey("Zelcorp 83");
        const CString base = CDockingLayoutStore::BaseKeyOf(profile, DockingLayoutBaseForLanguage(1));
        EXPECT_EQ(base, "Software\\Zelcorp 83\\Quintar\\DockingLayout_French");
        CDockingLayoutStore layouts(store, base);
        ASSERT_TRUE(layouts.Save("DefaultLayout", saved));
        CDockingLayout other;
        other.arrangement = "other";
        ASSERT_TRUE(layouts.Save("Debug", other));
    }
    fw::SettingsStore store(path.c_str());
    CDockingLayoutStore layouts(store, "Software\\Zelcorp 83\\Quintar\\DockingLayout_French");
    CDockingLayout read;
    ASSERT_TRUE(layouts.Load("DefaultLayout", read));
    EXPECT_EQ(read.arrangement, saved.arrangement);
    ASSERT_EQ(read.groups.size(), 2u);
    EXPECT_EQ(read.groups[1].panes, (std::vector<int>{35115, 35116, 35117}));
    // The active tab is an index into the panes and not a pane id: 2 means 35117.
    EXPECT_EQ(read.groups[1].activeTab, 2);
    EXPECT_EQ(read.groups[0].IndexOf(35114), 1);

    // Another language's base does not see them; a language change clears them.
    CDockingLayoutStore german(store, "Software\\Zelcorp 83\\Quintar\\DockingLayout_German");
    EXPECT_FALSE(german.Exists("DefaultLayout"));
    EXPECT_TRUE(layouts.Clear());
    EXPECT_FALSE(layouts.Load("DefaultLayout", read));
    EXPECT_EQ(read.arrangement, saved.arrangement); // a failed load leaves the layout as it was
}

TEST_F(DockingLayoutTest, BadNamesAndDamagedGroupsAreRefused) {
    fw::SettingsStore store(path.c_str());
    CDockingLayoutStore layouts(store, "Software\\Zelcorp 83\\Dravik\\DockingLayout");
    CDockingLayout layout;
    EXPECT_FALSE(layouts.Save("", layout));
    // A backslash separates keys, so this name would lead out of the base key into another
    // section.
    EXPECT_FALSE(layouts.Save("..\\Preferences", layout));
    store.SetString("Software\\Zelcorp 83\\Dravik\\DockingLayout\\Broken", "Arrangement", "x");
    // Written past the layout store to damage the entry: "zz" is not a number, so the whole load
    // fails even though the arrangement is there.
    store.SetString("Software\\Zelcorp 83\\Dravik\\DockingLayout\\Broken", "TabGroups", "1:zz:3");
    EXPECT_FALSE(layouts.Load("Broken", layout));
    // Here 7 is the active tab and "3,4" are the panes, so only the indexes 0 and 1 exist. This is
    // repaired, unlike the text that cannot be read.
    store.SetString("Software\\Zelcorp 83\\Dravik\\DockingLayout\\Broken", "TabGroups", "1:7:3,4");
    ASSERT_TRUE(layouts.Load("Broken", layout));
    EXPECT_EQ(layout.groups[0].activeTab, 0); // an active tab beyond the group falls back to the first

    // Languages without a suffix of their own share the plain base name.
    for (int language : {0, 5, 9})
        EXPECT_EQ(DockingLayoutBaseForLanguage(language), "DockingLayout");
    EXPECT_EQ(DockingLayoutBaseForLanguage(3), "DockingLayout_Russian");
}

} // namespace
