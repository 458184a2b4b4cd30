/*
 * Tests that CAppProfile stores settings and the recent file list so that a later program run
 * finds them. A restart is played by letting one CAppProfile go out of scope and building a second
 * with the same name and registry key. Both work on the configuration of the fixture, which lasts
 * for one test, so what the second reads can only come from what the first stored.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempConfig.h"
#include "fw/Profile.h"
#include "fw/Settings.h"

namespace {

std::vector<std::string> Entries(const CAppProfile& profile) {
    CStringArray files;
    profile.CopyRecentFiles(files);
    std::vector<std::string> out;
    for (const CString& f : files)
        out.push_back(f.str());
    return out;
}

class ProfileTest : public ::testing::Test {
protected:
    TempConfig config;
};

TEST_F(ProfileTest, EntriesLiveBelowTheProgramKeyAndSurviveARestart) {
    {
        CAppProfile app("Dravik");
        app.SetRegistryKey("Zelcorp 83");
        EXPECT_EQ(fw::GetAppProfile(), &app);
        // The section comes last, below the registry key and the program name; the file checked
        // further down uses the same two names in lower case and without the blank.
        EXPECT_EQ(app.GetSectionKey("Settings"), "Software\\Zelcorp 83\\Dravik\\Settings");
        EXPECT_TRUE(app.WriteProfileString("Settings", "Placement", "0,1,-1,-1,-1,-1,10,20,810,620"));
        EXPECT_TRUE(app.WriteProfileInt("Workspace", "ApplicationLook", 35295));
        EXPECT_EQ(app.GetProfileString("Settings", "Missing"), "");
        EXPECT_EQ(app.GetProfileString("Missing", "Missing", "dflt"), "dflt");
        // The entry exists but holds a text, so the given default 7 comes back.
        EXPECT_EQ(app.GetProfileInt("Settings", "Placement", 7), 7u) << "a text is no int";
        EXPECT_FALSE(app.WriteProfileString(nullptr, "x", "y"));
    }
    EXPECT_EQ(fw::GetAppProfile(), nullptr) << "no application object any more";
    EXPECT_EQ(std::string(fw::Settings().GetFilePath()), config.File("zelcorp83/dravik.ini"));

    CAppProfile again("Dravik");
    again.SetRegistryKey("Zelcorp 83");
    EXPECT_EQ(again.GetProfileString("Settings", "Placement"), "0,1,-1,-1,-1,-1,10,20,810,620");
    EXPECT_EQ(again.GetProfileInt("Workspace", "ApplicationLook", 0), 35295u);
    DWORD look = 0;
    // "SOFTWARE" is written differently from the key above on purpose: keys are found regardless
    // of case.
    EXPECT_TRUE(
        fw::Settings().QueryDWORD("SOFTWARE\\Zelcorp 83\\Dravik\\Workspace", "ApplicationLook", look));
}

TEST_F(ProfileTest, RecentFileListKeepsFourMostRecentFirst) {
    struct Step {
        const char* add; // path added, or null
        int remove;      // entry removed, or -1
        std::vector<std::string> expected;
    };
    // The steps run on one list, so each expectation builds on the step before. The fifth file
    // pushes "a" out. The sixth finds "c" in third place and moves it to the front in its new
    // spelling, so "b" stays. An empty path changes nothing, removing entry 1 closes the gap and
    // leaves an empty last place, and entry 9 does not exist.
    const std::vector<Step> steps = {
        {"/m/a.zelmdl", -1, {"/m/a.zelmdl", "", "", ""}},
        {"/m/b.zelmdl", -1, {"/m/b.zelmdl", "/m/a.zelmdl", "", ""}},
        {"/m/c.zelmdl", -1, {"/m/c.zelmdl", "/m/b.zelmdl", "/m/a.zelmdl", ""}},
        {"/m/d.zelmdl", -1, {"/m/d.zelmdl", "/m/c.zelmdl", "/m/b.zelmdl", "/m/a.zelmdl"}},
        {"/m/e.zelmdl", -1, {"/m/e.zelmdl", "/m/d.zelmdl", "/m/c.zelmdl", "/m/b.zelmdl"}},
        // The same file in other letters and separators moves up instead of being repeated.
        {"\\M\\C.ZELMDL", -1, {"\\M\\C.ZELMDL", "/m/e.zelmdl", "/m/d.zelmdl", "/m/b.zelmdl"}},
        {"", -1, {"\\M\\C.ZELMDL", "/m/e.zelmdl", "/m/d.zelmdl", "/m/b.zelmdl"}},
        {nullptr, 1, {"\\M\\C.ZELMDL", "/m/d.zelmdl", "/m/b.zelmdl", ""}},
        {nullptr, 9, {"\\M\\C.ZELMDL", "/m/d.zelmdl", "/m/b.zelmdl", ""}},
    };
    {
        CAppProfile app("Sundrel");
        app.SetRegistryKey("Zelcorp 83");
        CStringArray none;
        EXPECT_EQ(app.CopyRecentFiles(none), 0) << "no list before the standard settings";
        app.LoadStdProfileSettings(4);
        for (const Step& s : steps) {
            SCOPED_TRACE(s.add ? s.add : "remove");
            if (s.add) app.AddToRecentFileList(s.add);
            if (s.remove >= 0) app.GetRecentFileList()->Remove(s.remove);
            EXPECT_EQ(Entries(app), s.expected);
        }
        CStringArray files;
        files.Add("kept");
        // The last place is empty after the removal but is still counted and copied: four entries
        // behind "kept" make five.
        EXPECT_EQ(app.CopyRecentFiles(files), 4);
        EXPECT_EQ(files.GetSize(), 5) << "entries are appended";
    }
    CAppProfile again("Sundrel");
    again.SetRegistryKey("Zelcorp 83");
    again.LoadStdProfileSettings(4);
    // No save is called in the test; the changes are stored by the time the second object loads
    // the list.
    EXPECT_EQ(Entries(again), steps.back().expected) << "the list is read back after a restart";
}

} // namespace
