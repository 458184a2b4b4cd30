// The run panes' logic: the input type table both ways, the browse filters, the proposed names
// and the progress reports.
#include "DebuggerFixture.h"

#include "runpanes/RunPaneLogic.h"

#include <wx/accel.h>

using namespace quintar;

namespace {

TEST(RunPanes, InputTypeTableBothWays) {
    // An unknown type such as 99 falls back to General APT, the entry for type 4. For type 14 the
    // second number picks the entry: 0 is mill, 1 turn and 5 wire.
    const struct {
        int type, nci;
        const char* shown;
    } cases[] = {
        {4, 0, "General APT"},
        {99, 0, "General APT"},
        {30, 0, "GE-APT"},
        {14, 0, "MASTERCAM NCI MILL"},
        {14, 1, "MASTERCAM NCI TURN"},
        {14, 5, "MASTERCAM NCI WIRE"},
        {17, 0, "UG/NX"},
        {26, 0, "WORKNC"},
        {12, 0, "ADRA NC"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(kInputTypes[static_cast<size_t>(InputTypeIndex(c.type, c.nci))].name, c.shown)
            << c.type << "/" << c.nci;
    // Every entry reads back to itself.
    for (int i = 0; i < static_cast<int>(kInputTypes.size()); ++i) {
        const InputType& t = kInputTypes[static_cast<size_t>(i)];
        // A negative kind marks an entry that has none, and 0 is passed in its place. Two entries
        // with the same type and kind could not both read back to their own index, so the loop
        // also guards against duplicates.
        EXPECT_EQ(InputTypeIndex(t.cldataType, t.nciKind < 0 ? 0 : t.nciKind), i) << t.name;
    }
}

TEST(RunPanes, BrowseFilters) {
    // With the first argument true the extension is nc, although type 14 would otherwise give nci.
    EXPECT_EQ(InputFileFilter(true, true, 14).defaultExtension, "nc");
    EXPECT_EQ(InputFileFilter(false, true, 14).defaultExtension, "nci");
    // Compares the first 19 characters, the length of the expected label, and leaves the rest of
    // the filter open.
    EXPECT_EQ(InputFileFilter(false, true, 14).filter.Left(19), "Mastercam NCI Files");
    EXPECT_EQ(InputFileFilter(false, true, 17).defaultExtension, "cls");
    // With the second argument false, type 17 gets aptsource instead of its own cls.
    EXPECT_EQ(InputFileFilter(false, false, 17).defaultExtension, "aptsource");
    EXPECT_EQ(InputFileFilter(false, true, 4).defaultExtension, "aptsource");
}

TEST(RunPanes, ProposedNames) {
    // Only the last extension is replaced, so part.rev.apt keeps part.rev. A null or empty folder
    // setting means the input's own folder. In an emulator run the third setting forms the output
    // extension, apt giving .ceapt, and the nc setting is not used. The dot in /old.dir/part
    // belongs to the folder and cuts nothing off, and an empty input gives empty names whatever
    // the settings.
    const struct {
        const char* input;
        bool emulator;
        NameSettings settings;
        const char* output;
        const char* list;
    } cases[] = {
        {"/cam/part.rev.apt",
         false,
         {"/nc/", "nc", nullptr, nullptr, "lis"},
         "/nc/part.rev.nc",
         "/cam/part.rev.lis"},
        {"/cam/part.rev.apt", false, {"", "nc", nullptr, "", "lis"}, "/cam/part.rev.nc", "/cam/part.rev.lis"},
        {"/nc/job1.nc", true, {"", "nc", "apt", nullptr, nullptr}, "/nc/job1.ceapt", "/nc/job1"},
        {"/nc/job1.nc", true, {"", "nc", nullptr, nullptr, nullptr}, "/nc/job1", "/nc/job1"},
        {"/old.dir/part",
         false,
         {nullptr, nullptr, nullptr, "/lists", "lst"},
         "/old.dir/part",
         "/lists/part.lst"},
        {"", false, {"/nc/", "nc", nullptr, nullptr, "lis"}, "", ""},
    };
    for (const auto& c : cases) {
        const ProposedNames names = SuggestOutputNames(c.input, c.emulator, c.settings);
        EXPECT_EQ(names.output, c.output) << c.input;
        EXPECT_EQ(names.list, c.list) << c.input;
    }
}

TEST(RunPanes, ProgressReports) {
    // One reporter serves all the steps, because it remembers the last percentage; their order is
    // part of the test.
    ProgressReporter progress;
    const struct {
        int code, processed, lines, reported;
    } steps[] = {
        {0, 0, 0, 0},                            // no line count: 0
        {0, 5, 0, -1},                           // 0 again: not repeated
        {0, 500, 1000, 50},                      //
        {0, 509, 1000, -1},                      // still 50
        {0, 2500, 1000, 100}, {-1, 0, 1000, -1}, // run start: nothing shown ...
        {0, 2500, 1000, 100},                    // ... and the same percentage is reported again
        {-3, 0, 1000, -1},    {-2, 0, 1000, -1},
    };
    // A result of -1 means there is nothing new to show. 500 of 1000 lines is 50; 509 is 50.9, cut
    // to 50 and therefore not repeated; 2500 would be 250 and is held at 100.
    for (const auto& s : steps)
        EXPECT_EQ(progress.Next(s.code, s.processed, s.lines), s.reported) << s.code << " " << s.processed;
}

TEST(RunPanes, JogWindowDisablesTheRunButtons) {
    EXPECT_TRUE(RunButtonsEnabled(true, false, false));
    EXPECT_FALSE(RunButtonsEnabled(true, true, false));
    EXPECT_FALSE(RunButtonsEnabled(true, false, true));
    EXPECT_FALSE(RunButtonsEnabled(false, false, false));
}

TEST(RunPanes, KeysBeforeThePanesControls) {
    const std::vector<CAccelEntry> table = MainAccelerators();
    const struct {
        int flags;
        int key;
        PaneKey action;
        unsigned command;
    } cases[] = {
        {wxACCEL_NORMAL, WXK_RETURN, PaneKey::Dispatch, 0},
        {wxACCEL_NORMAL, WXK_NUMPAD_ENTER, PaneKey::Dispatch, 0},
        {wxACCEL_NORMAL, WXK_F5, PaneKey::Command, 1234},
        {wxACCEL_NORMAL, WXK_F11, PaneKey::Command, 1232},
        {wxACCEL_NORMAL, WXK_F10, PaneKey::Command, 1346},
        {wxACCEL_NORMAL, WXK_F9, PaneKey::Command, 34139},
        {wxACCEL_CTRL, WXK_F5, PaneKey::Pass, 0},
        {wxACCEL_NORMAL, 'A', PaneKey::Pass, 0},
    };
    for (const auto& c : cases) {
        // Starts at a value no case expects, which shows that the call writes 0 when a key has no
        // command.
        unsigned command = 99;
        EXPECT_EQ(TranslatePaneKey(&table, c.flags, c.key, command), c.action) << c.key;
        EXPECT_EQ(command, c.command) << c.key;
    }
    unsigned command = 0;
    // Without a table F5 is passed on, but Return is still dispatched, so that key does not depend
    // on the accelerators.
    EXPECT_EQ(TranslatePaneKey(nullptr, wxACCEL_NORMAL, WXK_F5, command), PaneKey::Pass);
    EXPECT_EQ(TranslatePaneKey(nullptr, wxACCEL_NORMAL, WXK_RETURN, command), PaneKey::Dispatch);
}

using RunPaneEngine = DebuggerFixture;

TEST_F(RunPaneEngine, InputTypeReachesTheContextAndProgressTheFrame) {
    // The number given is not the CldataType itself: 15 is stored as type 14 with kind 1, and 7 as
    // type 30.
    ApplyInputType(Context(), 15);
    EXPECT_EQ(Context()->settings->CldataType, 14);
    EXPECT_EQ(Context()->settings->NciKind, 1);
    ApplyInputType(Context(), 7);
    EXPECT_EQ(Context()->settings->CldataType, 30);

    RegisterRunPaneStrings();
    std::vector<int> posted;
    int pumps = 0;
    ProgressHooks() = {[] { return 5; }, [&](int p) { posted.push_back(p); }, [&] { ++pumps; }};
    // Forgets the percentage of any earlier run, which could otherwise suppress a report in this
    // one.
    EngineProgress().Reset();
    ZelAPI_POST_SetClName(Context(), FIXTURE_DIR "/debugpost.apt");
    ZelAPI_LoadPostWinProgCallback(OnEngineProgress);
    ZelAPI_POST_SetDebugger(Context(), 0);
    ZelAPI_POST_PostMain(Context(), 0);
    ZelAPI_LoadPostWinProgCallback(nullptr);
    // The hooks refer to posted and pumps, so they are emptied before an assertion can leave the
    // test and end those locals.
    ProgressHooks() = {};
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back(), 100);
    // Every posted percentage must be followed by one pump, so the two counts agree.
    EXPECT_EQ(pumps, static_cast<int>(posted.size()));
    const char* text = ZelAPI_POST_GetBuffer3();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text).rfind("Completed processing...100", 0), 0u) << text;
}

} // namespace

namespace {

TEST(RunPanes, SampleCommandSets) {
    const struct {
        int id;
        int lines;
        const char* first;
    } cases[] = {{ID_SAMPLE_3AXIS, 6, "LOADTL/ 1, ADJUST, 1"},
                 {ID_SAMPLE_5AXIS, 10, "MULTAX/ ON"},
                 {ID_SAMPLE_DRILL, 24, "LOADTL/ 1, ADJUST, 1"},
                 {ID_CLEAR_COMMANDS, 0, ""}};
    for (const auto& c : cases) {
        const std::string text = SampleCommandText(c.id).GetString();
        int lines = 0;
        // Counts the line ends, stepping over both characters of each, so the last command counts
        // only if it is closed by one too.
        for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
            ++lines;
        EXPECT_EQ(lines, c.lines) << c.id;
        // Without a line end find gives npos and substr returns the whole text, which is empty for
        // the clear command.
        EXPECT_EQ(text.substr(0, text.find("\r\n")), c.first) << c.id;
        // The test run buttons also need commands to run: the cleared text leaves them disabled.
        EXPECT_EQ(TestRunButtonsEnabled(true, false, false, text.c_str()), c.lines > 0) << c.id;
    }
}

} // namespace
