// The main frame's decisions: progress display, pane arrangements, run command rules, the project
// extension rule, user dialog ids, the ribbon under each mode word and the quick-access toolbar.
#include "core/FrameModel.h"
#include "core/StudioRibbon.h"
#include "core/StudioState.h"

#include "StudioTestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace quintar;

namespace {

TEST(Progress, PercentMarqueeAndReset) {
    ProgressDisplay p;
    p.SetProgress(4, 250);
    EXPECT_EQ(p.Position(), 100);
    EXPECT_EQ(p.Text(), "100%");
    p.SetProgress(4, 37);
    EXPECT_EQ(p.Text(), "37%");
    p.SetProgress(5, 2); // changes nothing
    EXPECT_EQ(p.Position(), 37);
    p.SetProgress(5, 1);
    EXPECT_EQ(p.Position(), 0);
    EXPECT_EQ(p.Text(), "     ");
    std::vector<int> positions;
    for (int i = 0; i < 21; ++i) {
        p.SetProgress(4, 50);
        positions.push_back(p.Position());
    }
    EXPECT_EQ(positions.front(), 6);
    EXPECT_EQ(positions[18], 96);
    EXPECT_EQ(positions[19], 1); // 101 wraps
    EXPECT_EQ(p.Text(), "     ");
    p.SetProgress(5, -1);
    EXPECT_EQ(p.Position(), 11);
    p.SetProgress(0, 0);
    EXPECT_EQ(p.Position(), 0);
    EXPECT_EQ(p.Marquee(), 11); // kind 0 keeps the marquee
    p.SetProgress(5, 0);
    p.SetProgress(4, 20);
    EXPECT_EQ(p.Text(), "20%");
    p.SetProgress(7, 90);
    EXPECT_EQ(p.Position(), 20);
}

std::set<Pane> Shown(const PaneLayout& l) {
    std::set<Pane> s;
    for (int i = 0; i < kPaneCount; ++i)
        if (l.panes[i]) s.insert(static_cast<Pane>(i));
    return s;
}

TEST(Panes, ArrangementPerModeAndToggles) {
    PaneLayout start;
    start.panes.fill(true);
    struct Case {
        int mode;
        bool machine, tabbed;
        std::set<Pane> panes;
    } const cases[] = {
        {kChecklist, true, false, {kPaneNavigator}},
        {kTestCommands, true, false, {kPaneTestCommands, kPaneTestOutput}},
        {kExecute, true, false, {kPaneExecute}},
        {kMacroManager, false, true, {kPaneMacroManager}},
        {kDebugging, true, false, {}},
    };
    for (const Case& c : cases) {
        const PaneLayout l = ArrangeForWorkspaceMode(start, c.mode);
        EXPECT_EQ(l.machineView, c.machine) << c.mode;
        EXPECT_EQ(l.tabbedView, c.tabbed) << c.mode;
        EXPECT_EQ(Shown(l), c.panes) << c.mode;
    }
    const PaneLayout fromMacros = ArrangeForWorkspaceMode(ArrangeForWorkspaceMode(start, 3), 2);
    EXPECT_TRUE(fromMacros.machineView);
    EXPECT_FALSE(fromMacros.tabbedView);

    PaneToggles toggles; // 1, 1, 1, 1, 0
    PaneLayout debug = ArrangeForDebugging(ArrangeForWorkspaceMode(start, 2), toggles);
    EXPECT_FALSE(debug.machineView);
    EXPECT_TRUE(debug.tabbedView);
    EXPECT_EQ(Shown(debug), (std::set<Pane>{kPaneAptListing, kPaneIsoListing, kPaneMacroManager, kPaneAutos,
                                            kPaneWatch, kPaneCallStack, kPaneJournal, kPaneErrors}));
    toggles.machineView = 1;
    toggles.debuggerPanes = 0;
    toggles.isoListing = 0;
    debug = ArrangeForDebugging(debug, toggles);
    EXPECT_TRUE(debug.machineView && debug.tabbedView);
    EXPECT_EQ(Shown(debug), (std::set<Pane>{kPaneAptListing, kPaneMacroManager}));

    PaneLayout same = debug;
    ShowSplitterPanes(same, false, false);
    EXPECT_EQ(same, debug);
}

TEST(RunCommands, EnableRules) {
    struct Case {
        int loaded, running, mode;
        bool jog;
        bool workspace, start, stop;
    } const cases[] = {
        {1, 0, kTestCommands, false, true, true, true}, {1, 0, kExecute, false, true, true, true},
        {1, 0, kChecklist, false, true, false, false},  {1, 0, kMacroManager, false, true, false, false},
        {1, 0, kExecute, true, true, false, false},     {1, 1, kExecute, false, false, false, true},
        {0, 0, kExecute, false, false, true, true},
    };
    for (const Case& c : cases) {
        const RunState s{c.loaded, c.running, c.mode, c.jog};
        EXPECT_EQ(WorkspaceCommandEnabled(s), c.workspace);
        EXPECT_EQ(StartCommandEnabled(s), c.start);
        EXPECT_EQ(StopCommandEnabled(s), c.stop);
    }
}

TEST(Modes, EmulatorExtension) {
    for (const char* yes : {"model.ce", "MODEL.CE", "model.cex", "/a.b/c.ce", "x\\m.CE"})
        EXPECT_TRUE(IsEmulatorProjectPath(yes)) << yes;
    for (const char* no : {"model.Ce", "model.prj", "dir.ce/model", "model", ""})
        EXPECT_FALSE(IsEmulatorProjectPath(no)) << no;
}

TEST(Modes, UserDialogIdsInTheirOwnRange) {
    ZelUserDialog c{const_cast<char*>("C"), nullptr, 0, 0, nullptr, nullptr, nullptr};
    ZelUserDialog emu{const_cast<char*>("E"), nullptr, 0, 1, nullptr, &c, nullptr};
    ZelUserDialog b{const_cast<char*>("B"), nullptr, 0, 0, nullptr, &emu, nullptr};
    ZelUserDialog a{const_cast<char*>("A"), nullptr, 0, 0, nullptr, &b, nullptr};
    const auto ribbon = NumberUserDialogs(&a, 0);
    ASSERT_EQ(ribbon.size(), 3u);
    EXPECT_EQ(ribbon[0].name, "A");
    EXPECT_EQ(ribbon[2].name, "C");
    EXPECT_EQ(ribbon[0].id, kFirstUserDialogId);
    EXPECT_EQ(c.commandId, static_cast<int>(kFirstUserDialogId + 2));
    const auto menu = UserMenuOrder(ribbon);
    EXPECT_EQ(menu[0].name, "C");
    EXPECT_EQ(menu[0].id, ribbon[2].id);
    EXPECT_EQ(menu[2].name, "A");
    EXPECT_EQ(FindUserDialog(&a, 0, kFirstUserDialogId + 1), &b);
    EXPECT_EQ(FindUserDialog(&a, 1, kFirstUserDialogId + 1), nullptr);
    // The debugger's commands and every ribbon command lie outside the range.
    CRibbonModel model;
    BuildStudioRibbon(model);
    for (UINT id : model.GetCommandIds())
        EXPECT_FALSE(IsUserDialogId(id)) << id;
    for (UINT id : {1228u, 1231u, 1232u, 1234u})
        EXPECT_FALSE(IsUserDialogId(id));
    const auto emulator = NumberUserDialogs(&a, 1);
    ASSERT_EQ(emulator.size(), 1u);
    EXPECT_EQ(emulator[0].record, &emu);
}

std::vector<CString> VisibleLabels(const CRibbonModel& model, int category) {
    std::vector<CString> labels;
    for (const CRibbonPanel& panel : model.GetCategory(category).panels) {
        if (!model.IsPanelVisible(panel)) continue;
        labels.push_back("[" + panel.title + "]");
        for (const CRibbonElement* e : model.GetVisibleElements(panel))
            labels.push_back(e->label);
    }
    return labels;
}

bool Has(const std::vector<CString>& v, const char* s) {
    return std::find(v.begin(), v.end(), CString(s)) != v.end();
}

TEST(Ribbon, ElementsShownPerModeWord) {
    CRibbonModel model;
    BuildStudioRibbon(model);
    ASSERT_EQ(model.GetCategoryCount(), 4);
    struct Case {
        DWORD modes;
        std::vector<int> categories;
        bool postprocess, emulatorPanel, blockNumber, jog;
    } const cases[] = {
        {kModePost, {0}, true, false, true, false},
        {kModeEmulator, {0}, false, true, false, false},
        {kModePost | kModeEditing, {0, 1}, true, false, true, false},
        {kModePost | kModeMachine, {0, 2}, true, false, true, true},
        {kModeEmulator | kModeEditing | kModeMachine | kModeDebugging,
         {0, 1, 2, 3},
         false,
         true,
         false,
         true},
    };
    for (const Case& c : cases) {
        model.SetModes(c.modes);
        EXPECT_EQ(model.GetVisibleCategories(), c.categories) << c.modes;
        const auto home = VisibleLabels(model, kHomeCategory);
        EXPECT_EQ(Has(home, "Postprocess"), c.postprocess) << c.modes;
        EXPECT_EQ(Has(home, "Controller Emulator"), !c.postprocess) << c.modes;
        EXPECT_EQ(Has(home, "[Controller Emulator]"), c.emulatorPanel) << c.modes;
        EXPECT_EQ(Has(home, "Block Number"), c.blockNumber) << c.modes;
        EXPECT_EQ(Has(home, " "), c.blockNumber) << c.modes; // the blank spacers go with their elements
        EXPECT_EQ(Has(home, "Machine Jog"), c.jog) << c.modes;
        EXPECT_TRUE(Has(home, "Test") && Has(home, "Checklist") && Has(home, "User"));
    }
    const std::vector<CRibbonElement> options = OptionsMenuItems();
    ASSERT_EQ(options.size(), 9u);
    EXPECT_EQ(options[4].label, "Silver");
    EXPECT_EQ(options[6].label, "Display machine");
    EXPECT_EQ(options[8].id, ID_RESET_LAYOUT);
    CApplicationMenu menu;
    BuildFileMenu(menu);
    EXPECT_EQ(menu.recentLabel, "Recent Projects");
    EXPECT_EQ(menu.bottomButton.id, ID_APP_EXIT);
}

TEST(QuickAccess, DefaultsLoadAndSave) {
    StudioTestFolder folder;
    fw::SettingsStore& store = fw::Settings();
    CQuickAccessList list;
    list.SetDefaultState(LoadQuickAccessToolbar(store), QuickAccessDefaults());
    EXPECT_EQ(list.GetCommands(), (std::vector<UINT>{34217, 57601, 34206, 34207}));

    EXPECT_TRUE(SaveQuickAccessToolbar(store, {57601, 199, 34208}));
    DWORD v = 99;
    EXPECT_TRUE(store.QueryDWORD(kQuickAccessKey, "QAT_4", v));
    EXPECT_EQ(v, 0u);
    list.SetDefaultState(LoadQuickAccessToolbar(store), QuickAccessDefaults());
    EXPECT_EQ(list.GetCommands(), (std::vector<UINT>{57601, 199, 34208}));

    store.SetDWORD(kQuickAccessKey, "QAT_1", 0);
    list.SetDefaultState(LoadQuickAccessToolbar(store), QuickAccessDefaults());
    EXPECT_EQ(list.GetCommands().size(), 4u);

    std::vector<UINT> many(120);
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = static_cast<UINT>(1000 + i);
    EXPECT_TRUE(SaveQuickAccessToolbar(store, many));
    EXPECT_EQ(LoadQuickAccessToolbar(store).size(), 99u);
}

} // namespace
