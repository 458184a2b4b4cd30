/*
 * Checks the frame's texts, the stored quick access list and the rules that enable and check
 * commands, none of which needs a window. The texts and rules are plain functions of their
 * arguments; the rules read everything from a CommandState that the test fills in. The quick
 * access test is the one with outside state: it writes numbered entries to a settings file in the
 * temp directory and reads them back through the same store. It removes that file before opening
 * the store and again at the end.
 */
#include "core/BuilderIds.h"
#include "core/BuilderTexts.h"
#include "core/CommandLayout.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

using namespace dravik;

TEST(BuilderTexts, UnitsCoordinatesCaptionsAndSuffixes) {
    const struct {
        int flag;
        const char* text;
    } units[] = {{1, "Units : MM"}, {2, "Units : INCH"}, {0, "Units : Undefined"}, {3, "Units : Undefined"}};
    // Flags other than 1 and 2, below or above them, fall back to Undefined.
    for (const auto& u : units)
        EXPECT_EQ(UnitsText(u.flag), u.text) << u.flag;
    // Coordinates are rounded to three decimals, 1234.56789 to 1234.568, and short values are
    // padded with zeros.
    EXPECT_EQ(CoordinatesText(1, -2.5, 1234.56789), "X = 1.000 Y = -2.500 Z = 1234.568");
    EXPECT_EQ(MainCaption(true, "/m/a b.zelmdl"), "Dravik - /m/a b.zelmdl");
    EXPECT_EQ(MainCaption(false, "/m/a.zelmdl"), "Dravik");
    EXPECT_EQ(ViewSuffix(0), " (ISO View)");
    EXPECT_EQ(ViewSuffix(3), " (TOP View)");
    // A view number without a name gives an empty suffix, so the caption can be joined without a
    // check.
    EXPECT_EQ(ViewSuffix(7), "");
    EXPECT_EQ(FirstLine("EXTRUDE_1\r\nmore"), "EXTRUDE_1");
}

TEST(QuickAccess, LoadAndSaveUnderTheQatKey) {
    // The process number keeps test runs that go on at the same time from sharing one file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("dravik_qat_test_" + std::to_string(static_cast<long>(getpid())) + ".ini");
    std::filesystem::remove(path);
    fw::SettingsStore store(path.string().c_str());
    // First start: nothing saved, the defaults hold Open hidden.
    EXPECT_TRUE(LoadQuickAccessCommands(store).empty());
    CQuickAccessList list;
    // An empty saved list selects the defaults. GetCommands then returns the three visible ones,
    // while GetEntries also keeps the hidden Open at index 1, its place in the order.
    list.SetDefaultState(LoadQuickAccessCommands(store), QuickAccessDefaults());
    EXPECT_EQ(list.GetCommands(), (std::vector<UINT>{ID_FILE_NEW, ID_FILE_SAVE, ID_FILE_SAVE_AS}));
    ASSERT_EQ(list.GetEntries().size(), 4u);
    EXPECT_EQ(list.GetEntries()[1].id, ID_FILE_OPEN);
    EXPECT_FALSE(list.GetEntries()[1].visible);

    // Three commands over a stale longer list: the zero after them ends it.
    for (int i = 1; i <= 7; ++i) {
        // Fills QAT_1 to QAT_7 with 101 to 107. After three commands are saved, loading must not
        // run on into the old values from QAT_5 up.
        CString name;
        name.Format("QAT_%d", i);
        store.SetDWORD(kQuickAccessKey, name.GetString(), 100 + i);
    }
    ASSERT_TRUE(SaveQuickAccessCommands(store, {ID_FILE_NEW, ID_EDIT_CUT, ID_VIEW_TOP}));
    EXPECT_EQ(LoadQuickAccessCommands(store), (std::vector<UINT>{ID_FILE_NEW, ID_EDIT_CUT, ID_VIEW_TOP}));

    // A list of 120 gives the first 99.
    std::vector<UINT> many;
    for (UINT i = 1; i <= 120; ++i)
        many.push_back(30000 + i);
    // Saving accepts the long list and still returns true; the limit shows on loading, where the
    // 99th entry, 30000 + 99, is the last.
    ASSERT_TRUE(SaveQuickAccessCommands(store, many));
    const auto loaded = LoadQuickAccessCommands(store);
    ASSERT_EQ(loaded.size(), 99u);
    EXPECT_EQ(loaded.back(), 30099u);
    std::filesystem::remove(path);
}

TEST(CommandRules, WithNoModelOpen) {
    // A default state stands for no view and no document. Preferences, page setup, the standard
    // views menu and help stay enabled, since they do not depend on a model.
    const CommandState none;
    const struct {
        UINT id;
        bool enabled;
    } rows[] = {{ID_MOTION, false},        {ID_ASSEMBLY, false},       {ID_MEASURE, false},
                {ID_EXTRUDE, false},       {ID_MACHINE_JOG, false},    {ID_LIGHTING, false},
                {ID_HOME_POSITION, false}, {ID_VARIABLES, false},      {ID_ZOOM_IN, false},
                {ID_FIT_ALL, false},       {ID_WORKSPACE_TREE, false}, {ID_VIEW_ISO, false},
                {ID_VIEW_TOP, false},      {ID_DISPLAY_AXIS, false},   {ID_ZOOM_WINDOW, false},
                {ID_LOOK_SILVER, false},   {ID_PREFERENCES, true},     {ID_FILE_PAGE_SETUP, true},
                {ID_STANDARD_VIEWS, true}, {ID_RESET_LAYOUT, false},   {ID_HELP, true}};
    for (const auto& r : rows)
        EXPECT_EQ(FrameCommandUi(r.id, none).enabled, r.enabled) << r.id;
}

TEST(CommandRules, ChecksFollowTheViewAndTheDocument) {
    CommandState s;
    s.hasModelView = s.hasModelDocument = true;
    // The same numbering as ViewSuffix: 3 is the top view and 0 the ISO view, so the caption and
    // the checked button have to change together.
    s.viewType = 3;
    // The look is held as its command id, so only the button with that id is checked.
    s.look = ID_LOOK_SILVER;
    s.motionPicking = true;
    EXPECT_TRUE(FrameCommandUi(ID_VIEW_TOP, s).checked);
    EXPECT_FALSE(FrameCommandUi(ID_VIEW_ISO, s).checked);
    EXPECT_TRUE(FrameCommandUi(ID_MOTION, s).checked);
    EXPECT_FALSE(FrameCommandUi(ID_ASSEMBLY, s).checked);
    EXPECT_TRUE(FrameCommandUi(ID_LOOK_SILVER, s).checked);
    EXPECT_FALSE(FrameCommandUi(ID_LOOK_FIRST, s).checked);
}
