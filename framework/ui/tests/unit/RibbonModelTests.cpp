/*
 * Builds a ribbon of categories, panels and elements and checks what is visible as the mode mask
 * changes. It also covers the quick access list, from its defaults and saved settings to edits by
 * the user, and the recent files of the application menu. The model and the list report changes
 * through a listener, and the tests count those calls to make sure that nothing is reported when
 * nothing changed. Tests that need a settings file create it under a name with the process id and
 * delete it afterwards.
 */
#include "ui/RibbonModel.h"

#include "fw/StringTable.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// Each mode is one bit, so modes combine: kEmulator | kMachine is 10. An element given no mask,
// such as "Checklist", shows in each mode tested.
constexpr DWORD kPost = 1, kEmulator = 2, kEdit = 4, kMachine = 8;

// Flattens elements to text for comparison; separators become "|" so that their position is
// checked as well.
std::vector<CString> Labels(const std::vector<const CRibbonElement*>& elements) {
    std::vector<CString> out;
    for (const CRibbonElement* e : elements)
        out.push_back(e->kind == RibbonElementKind::Separator ? CString("|") : e->label);
    return out;
}

// Home is category 0, Edit 1, View 2 and Debug 3; the tests refer to these indexes. Id 32771 is
// used twice on purpose, with one label per mode.
class RibbonModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        CRibbonCategory& home = model.AddCategory("Home", 652, 653);
        home.AddPanel("Execute")
            .Add(CRibbonElement::Button(34134, "Checklist", 0, true))
            .Add(CRibbonElement::Separator())
            .Add(CRibbonElement::Button(32771, "Postprocess", 1, true, kPost))
            .Add(CRibbonElement::Button(32771, "Controller Emulator", 2, true, kEmulator))
            .Add(CRibbonElement::Separator(kPost))
            .Add(CRibbonElement::Button(32772, "Test", 3, true, kPost));
        home.AddPanel("General")
            .Add(CRibbonElement::Button(32784, "Coolant"))
            .Add(CRibbonElement::Label(" ", kPost))
            .Add(CRibbonElement::Button(32782, "Drill Cycles", -1, false, kPost));
        home.AddPanel("Controller Emulator", kEmulator)
            .Add(CRibbonElement::Button(32869, "Grammar", 4, true));
        home.AddPanel("", kMachine).Add(CRibbonElement::Button(34202, "Machine Jog", 5, true));
        model.AddCategory("Edit", 652, 653, kEdit)
            .AddPanel("")
            .Add(CRibbonElement::CheckBox(34157, "Show Line Numbers"))
            .Add(CRibbonElement::SpinEdit(34158, "Go to Line ", 72, 0, 999, "1"));
        model.AddCategory("View", 652, 653, kMachine);
        model.AddCategory("Debug", 652, 653, 16)
            .AddPanel("")
            .Add(CRibbonElement::DropDown(32856, "User", {CRibbonElement::Button(40001, "A")}, 6, true));
        // Set after the model is built, so building it does not add to the count.
        model.SetListener([this] { ++changes; });
    }

    CRibbonModel model;
    int changes = 0;
};

TEST_F(RibbonModelTest, ModeSwitchShowsOnlyMatchingElementsPanelsAndCategories) {
    EXPECT_TRUE(model.SetModes(kPost));
    const CRibbonCategory& home = model.GetCategory(0);
    EXPECT_EQ(Labels(model.GetVisibleElements(home.panels[0])),
              (std::vector<CString>{"Checklist", "|", "Postprocess", "|", "Test"}));
    EXPECT_EQ(Labels(model.GetVisibleElements(home.panels[1])),
              (std::vector<CString>{"Coolant", " ", "Drill Cycles"}));
    EXPECT_FALSE(model.IsPanelVisible(home.panels[2]));
    EXPECT_FALSE(model.IsPanelVisible(home.panels[3]));
    // Edit, View and Debug each need a bit that is not in kPost, which leaves Home alone.
    EXPECT_EQ(model.GetVisibleCategories(), (std::vector<int>{0}));

    // Emulator: the post elements and the blank label spacing them go; a separator left at the end is
    // dropped.
    EXPECT_TRUE(model.SetModes(kEmulator | kMachine));
    EXPECT_EQ(Labels(model.GetVisibleElements(home.panels[0])),
              (std::vector<CString>{"Checklist", "|", "Controller Emulator"}));
    EXPECT_EQ(Labels(model.GetVisibleElements(home.panels[1])), (std::vector<CString>{"Coolant"}));
    EXPECT_TRUE(model.IsPanelVisible(home.panels[2]));
    EXPECT_TRUE(model.IsPanelVisible(home.panels[3]));
    // View has no panels, yet its mode bit is enough to list it.
    EXPECT_EQ(model.GetVisibleCategories(), (std::vector<int>{0, 2}));
    EXPECT_EQ(changes, 2);
}

TEST_F(RibbonModelTest, AddAndRemoveModesNotifyOnlyOnChange) {
    // The mask goes 0 to 5 here, then back to 1 when kEdit is removed. The two other calls leave
    // it as it is, so they return false and do not notify.
    EXPECT_TRUE(model.AddModes(kPost | kEdit));
    EXPECT_FALSE(model.AddModes(kPost));
    EXPECT_TRUE(model.RemoveModes(kEdit));
    EXPECT_FALSE(model.RemoveModes(kEdit | 16));
    EXPECT_EQ(model.GetModes(), kPost);
    EXPECT_EQ(changes, 2);
}

TEST_F(RibbonModelTest, DropDownSubItemsRebuiltAtRunTime) {
    EXPECT_TRUE(model.SetSubItems(32856, {CRibbonElement::Button(1153, "First"), CRibbonElement::Separator(),
                                          CRibbonElement::Button(1154, "Second")}));
    const CRibbonElement* user = model.FindElement(32856);
    ASSERT_NE(user, nullptr);
    ASSERT_EQ(user->subItems.size(), 3u);
    EXPECT_EQ(user->subItems[2].id, 1154u);
    // The search also goes into drop-downs and returns the address of the stored sub-item, not of
    // a copy.
    EXPECT_EQ(model.FindElement(1154), &user->subItems[2]);
    EXPECT_FALSE(model.SetSubItems(34134, {})); // a plain button has no drop-down
    // Only the accepted replacement notifies; the refused one on the plain button does not.
    EXPECT_EQ(changes, 1);
}

TEST_F(RibbonModelTest, ActiveCategoryAndLabelsFromStringTable) {
    model.SetActiveCategory(3);
    EXPECT_EQ(model.GetActiveCategory(), 3);
    // Index 9 lies past the four categories, so the call is ignored and 3 stays active.
    model.SetActiveCategory(9);
    EXPECT_EQ(model.GetActiveCategory(), 3);

    // The part after the line break is the short text. It stands in for an empty label and goes
    // before the label "Test" as tooltip; 47002 has no string, so its own label is used.
    fw::StringTable::Instance().Register(0, {{47001, "Runs the test\nRun Test"}});
    CRibbonElement unlabeled = CRibbonElement::Button(47001, "");
    EXPECT_EQ(unlabeled.GetDisplayLabel(), "Run Test");
    EXPECT_EQ(CRibbonElement::Button(47001, "Test").GetToolTip(), "Run Test");
    EXPECT_EQ(CRibbonElement::Button(47002, "Plain").GetToolTip(), "Plain");
}

class QuickAccessStoreTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time from sharing one file.
    std::string path = ::testing::TempDir() + "qat_test_" + std::to_string(::getpid()) + ".ini";
    const char* key = "SOFTWARE\\Zelcorp 83\\Quintar\\QAT\\";
    void SetUp() override { std::remove(path.c_str()); }
    void TearDown() override { std::remove(path.c_str()); }
};

TEST_F(QuickAccessStoreTest, SaveLoadRoundTripStopsAtZeroAndAt99) {
    fw::SettingsStore store(path.c_str());
    EXPECT_TRUE(CQuickAccessList::Load(store, key).empty()); // missing key

    std::vector<UINT> many;
    for (UINT i = 0; i < 120; ++i)
        many.push_back(30000 + i);
    ASSERT_TRUE(CQuickAccessList::Save(store, key, many));
    DWORD value = 0;
    // Save writes all 120 entries, numbered from 1; the limit of 99 applies on loading.
    EXPECT_TRUE(store.QueryDWORD(key, "QAT_120", value));
    EXPECT_EQ(CQuickAccessList::Load(store, key).size(), 99u);

    // Three commands over a longer older list: the zero after them ends the list.
    ASSERT_TRUE(CQuickAccessList::Save(store, key, {57601, 34206, 34207}));
    {
        // A second store on the same path proves that the list reached the file and not just the
        // first store's memory.
        fw::SettingsStore reread(path.c_str());
        EXPECT_EQ(CQuickAccessList::Load(reread, key), (std::vector<UINT>{57601, 34206, 34207}));
    }

    // A zero in the first entry ends the list at once, so Load returns nothing, although QAT_2 and
    // QAT_3 still hold commands, and the defaults are used.
    store.SetDWORD(key, "QAT_1", 0);
    CQuickAccessList list;
    list.SetDefaultState(CQuickAccessList::Load(store, key),
                         {{34217, true}, {57601, true}, {34206, true}, {34207, true}});
    EXPECT_EQ(list.GetCommands(), (std::vector<UINT>{34217, 57601, 34206, 34207}));
}

TEST(QuickAccessList, DefaultsHiddenEntriesAddAndRemove) {
    CQuickAccessList list;
    int changes = 0;
    list.SetListener([&] { ++changes; });
    // With no saved commands the defaults apply, and the entry marked false is left out but keeps
    // its place.
    list.SetDefaultState({}, {{57600, true}, {57601, false}, {57603, true}, {57604, true}});
    EXPECT_EQ(list.GetCommands(), (std::vector<UINT>{57600, 57603, 57604}));
    EXPECT_FALSE(list.Contains(57601));
    EXPECT_TRUE(list.Add(57601)); // a hidden default is shown in its place
    EXPECT_EQ(list.GetCommands(), (std::vector<UINT>{57600, 57601, 57603, 57604}));
    EXPECT_FALSE(list.Add(57601));
    // A command that is not among the defaults goes to the end.
    EXPECT_TRUE(list.Add(34810));
    EXPECT_TRUE(list.Remove(57600));
    EXPECT_FALSE(list.Remove(57600));
    EXPECT_EQ(list.GetCommands(), (std::vector<UINT>{57601, 57603, 57604, 34810}));
    // One call each for SetDefaultState, the two successful Adds and the successful Remove; the
    // refused Add and Remove add none.
    EXPECT_EQ(changes, 4);

    // A saved list wins over the defaults: its order is kept, and the visible default 57600 is not
    // added to it.
    list.SetDefaultState({34810, 57603}, {{57600, true}});
    EXPECT_EQ(list.GetCommands(), (std::vector<UINT>{34810, 57603}));
}

TEST(ApplicationMenu, RecentEntryThatFailsToOpenLeavesTheList) {
    std::string path = ::testing::TempDir() + "appmenu_test_" + std::to_string(::getpid()) + ".ini";
    std::remove(path.c_str());
    {
        fw::SettingsStore store(path.c_str());
        CAppProfile profile("MenuTest", &store);
        profile.SetRegistryKey("Zelcorp 83");
        profile.LoadStdProfileSettings(4);
        profile.AddToRecentFileList("/tmp/b.prj");
        profile.AddToRecentFileList("/tmp/a.prj");

        CApplicationMenu menu;
        menu.SetRecentFiles(profile.GetRecentFileList());
        auto entries = menu.GetRecentEntries();
        ASSERT_EQ(entries.size(), 2u);
        // The file added last comes first, so a.prj has the first id and b.prj the next.
        EXPECT_EQ(entries[0].first, ID_FILE_MRU_FILE1);
        EXPECT_EQ(entries[1].second, "/tmp/b.prj");

        CString opened;
        EXPECT_TRUE(menu.OpenRecent(ID_FILE_MRU_FILE1, [&](const CString& p) {
            opened = p;
            return true;
        }));
        EXPECT_EQ(opened, "/tmp/a.prj");
        // The callback returns false for b.prj, which drops that entry and leaves a.prj alone in
        // the list.
        EXPECT_FALSE(menu.OpenRecent(ID_FILE_MRU_FILE1 + 1, [](const CString&) { return false; }));
        EXPECT_EQ(menu.GetRecentEntries().size(), 1u);
        // No entry has this id, so the result is false even though the callback would have
        // returned true.
        EXPECT_FALSE(menu.OpenRecent(ID_FILE_MRU_FILE1 + 3, [](const CString&) { return true; }));
    }
    // The block above has ended the life of the store before its file is deleted.
    std::remove(path.c_str());
}

} // namespace
