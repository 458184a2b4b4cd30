/*
 * Checks how CAppLooks turns a run of consecutive command ids into themes and world backgrounds,
 * and how the chosen command is kept in the settings. The first test repeats its checks from two
 * different first ids, so the answers have to follow from the offset to the first id. The second
 * goes through a real settings file and a profile.
 */
#include "ui/AppLook.h"

#include "fw/Settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

TEST(AppLooks, CommandsGiveThemesAndWorldBackgrounds) {
    for (UINT first : {35291u, 34112u}) {
        const CAppLooks looks(first);
        const int themes[] = {20, 14, 9, 13, 15};
        for (UINT i = 0; i < 5; ++i)
            EXPECT_EQ(looks.ThemeOf(first + i), themes[i]) << first + i;
        EXPECT_EQ(looks.ThemeOf(first + 9), 15); // any other id of the range
        EXPECT_EQ(looks.GetDefaultCommand(), first + 4);
        float r = 0, g = 0, b = 0;
        looks.WorldBackgroundOf(first + 3, r, g, b);
        EXPECT_FLOAT_EQ(r, 0.875f);
        EXPECT_FLOAT_EQ(g, 0.922f);
        EXPECT_FLOAT_EQ(b, 0.97f);
        looks.WorldBackgroundOf(first, r, g, b);
        EXPECT_FLOAT_EQ(r, 0.8f);
        EXPECT_FLOAT_EQ(b, 0.8f);
    }
}

TEST(AppLooks, TheLookIsStoredInTheWorkspaceSection) {
    const std::string path = ::testing::TempDir() + "/zel_ui_app_looks_" + std::to_string(::getpid()) + ".ini";
    // A file left behind by an earlier process with the same id would hide the default that the
    // first Read has to answer, which is 34112 + 4 = 34116.
    std::remove(path.c_str());
    fw::SettingsStore store(CString(path.c_str()));
    CAppProfile profile("Quintar", &store);
    const CAppLooks looks(34112);
    EXPECT_EQ(looks.Read(profile, "Workspace"), 34116u); // default Silver
    looks.Write(profile, "Workspace", 34115);
    EXPECT_EQ(looks.Read(profile, "Workspace"), 34115u);
    std::remove(path.c_str());
}

} // namespace
