/*
 * Checks the functions that keep numbers, colours and window placements as text in a settings key
 * or in the application's profile. Each test works on a settings file in a temporary folder and,
 * where installed, under a German locale, whose decimal comma would expose locale-dependent
 * formatting. Round trips close the writing store before a second one reads the file. Functions
 * return 1 on success and 0 on failure, and a failed read must leave the caller's variables
 * unchanged. The profile functions take no store argument: they use the CAppProfile object that is
 * alive at the time.
 */
#include "VexelSettings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "TestFiles.h"
#include "fw/Profile.h"

namespace {

constexpr const char* kKey = "Software\\Merrowind\\Vexel";

// Settings under a temporary config folder, with a German locale while the test runs.
class VexelSettingsTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_hadXdg = old != nullptr;
        if (old)
            m_oldXdg = old;
        // The variable has to be set before the default path is asked for, so that the path lies
        // in the temporary folder.
        setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
        m_file = fw::SettingsStore::DefaultFilePath("vexelsettingstest").GetString();
        // A null locale only queries the current one. The result is copied into a string because
        // the next setlocale call may overwrite the returned text.
        m_oldLocale = std::setlocale(LC_ALL, nullptr);
        // If the German locale is not installed the call returns null and changes nothing. The
        // tests then still run, but with the previous locale.
        m_german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    void TearDown() override
    {
        std::setlocale(LC_ALL, m_oldLocale.c_str());
        if (m_hadXdg)
            setenv("XDG_CONFIG_HOME", m_oldXdg.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        TempDirTest::TearDown();
    }

    // The raw text of a value as the store's file keeps it.
    CString StoredText(const char* key, const char* name) const
    {
        // A separate store is opened on the file, so the text comes from what was saved. The
        // writing store must be gone by then.
        fw::SettingsStore store(m_file.c_str());
        CString text;
        store.QueryString(key, name, text);
        return text;
    }

    std::string m_file;
    bool m_german = false;

private:
    // Tells a variable that was unset from one that was empty, so that TearDown can restore either
    // state.
    bool m_hadXdg = false;
    std::string m_oldXdg;
    std::string m_oldLocale;
};

TEST_F(VexelSettingsTest, RegistryValuesAreWrittenAsCLocaleTextAndReadBackFromTheFile)
{
    const float rgba[4] = {0.0f, 0.0f, 0.3f, 1.0f};
    {
        // The block ends the life of the writing store before its file is read below.
        fw::SettingsStore store(m_file.c_str());
        fw::SettingsKey key(store);
        ASSERT_TRUE(key.Create(kKey));
        EXPECT_EQ(WriteRegistryInt(key, "GridLines", -7), 1);
        EXPECT_EQ(WriteRegistryFloat(key, "PointSize", 2.5f), 1);
        EXPECT_EQ(WriteRegistryColor(key, "BackgroundColor", rgba, "<none>"), 1);
    }
    if (m_german) {
        // Proves that the locale really uses a comma, without which the point in the stored text
        // would show nothing.
        EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    }
    EXPECT_EQ(StoredText(kKey, "PointSize"), CString("2.500000"));
    // The name comes first, then the four components with six decimals each. The brackets belong
    // to the name and come back with it.
    EXPECT_EQ(StoredText(kKey, "BackgroundColor"), CString("<none> 0.000000 0.000000 0.300000 1.000000"));

    fw::SettingsStore store(m_file.c_str());
    fw::SettingsKey key(store);
    ASSERT_TRUE(key.Open(kKey));
    int lines = 0;
    float size = 0;
    float read[4] = {};
    CString name;
    EXPECT_EQ(ReadRegistryInt(key, "GridLines", lines), 1);
    EXPECT_EQ(ReadRegistryFloat(key, "PointSize", size), 1);
    EXPECT_EQ(ReadRegistryColor(key, "BackgroundColor", read, name), 1);
    EXPECT_EQ(lines, -7);
    EXPECT_FLOAT_EQ(size, 2.5f);
    EXPECT_EQ(name, CString("<none>"));
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(read[i], rgba[i]);
}

// The colour text is built without a fixed buffer: a name longer than the old 128 characters stays whole.
TEST_F(VexelSettingsTest, LongColourNameIsWrittenAndReadBackWhole)
{
    // The name has no blank, because a blank ends the name when the value is read.
    const std::string longName(300, 'n');
    const float rgba[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    fw::SettingsStore store(m_file.c_str());
    fw::SettingsKey key(store);
    ASSERT_TRUE(key.Create(kKey));
    ASSERT_EQ(WriteRegistryColor(key, "Long", rgba, longName.c_str()), 1);
    CString name;
    float read[4] = {};
    ASSERT_EQ(ReadRegistryColor(key, "Long", read, name), 1);
    EXPECT_EQ(name.str(), longName);
    EXPECT_FLOAT_EQ(read[2], 0.75f);
}

// A missing, mistyped, too long or malformed value fails and leaves the setting as it was.
TEST_F(VexelSettingsTest, BadOrMissingRegistryValuesKeepTheDefaults)
{
    fw::SettingsStore store(m_file.c_str());
    fw::SettingsKey key(store);
    ASSERT_TRUE(key.Create(kKey));
    // The bad values are stored directly, since the writing functions would not produce them.
    key.SetStringValue("IntAsText", "5");
    key.SetDWORDValue("FloatAsDword", 5);
    key.SetStringValue("NotANumber", "abc");
    key.SetStringValue("Empty", "");
    // These are all digits, but 71 characters of them, so the value is not refused for being no
    // number.
    key.SetStringValue("TooLong", ("1" + std::string(70, '0')).c_str());
    // The name ends at the first blank, so "red" stands where the first number is expected.
    key.SetStringValue("BlankInName", "Dark red 1.000000 0.000000 0.000000 1.000000");
    key.SetStringValue("ThreeComponents", "Red 1.0 0.0 0.0");
    // Reading stops at the comma after the 1, and the next component cannot start with ",0". This
    // must fail even while the German locale is active.
    key.SetStringValue("GermanComma", "Red 1,0 0,0 0,0 1,0");

    int i = 42;
    EXPECT_EQ(ReadRegistryInt(key, "Missing", i), 0);
    EXPECT_EQ(ReadRegistryInt(key, "IntAsText", i), 0);
    EXPECT_EQ(i, 42);

    for (const char* name : {"Missing", "FloatAsDword", "NotANumber", "Empty", "TooLong"}) {
        // The default is set anew for each entry, so a value damaged by one read cannot be hidden
        // by the next.
        float f = 3.0f;
        EXPECT_EQ(ReadRegistryFloat(key, name, f), 0) << name;
        EXPECT_EQ(f, 3.0f) << name;
    }
    for (const char* name : {"Missing", "FloatAsDword", "Empty", "BlankInName", "ThreeComponents", "GermanComma"}) {
        float rgba[4] = {0.1f, 0.2f, 0.3f, 0.4f};
        CString colorName = "Default";
        EXPECT_EQ(ReadRegistryColor(key, name, rgba, colorName), 0) << name;
        EXPECT_EQ(colorName, CString("Default")) << name;
        // "ThreeComponents" fails only after three numbers have been parsed. None of them may have
        // reached the caller's array, so the colour changes as a whole or not at all.
        EXPECT_EQ(rgba[0], 0.1f) << name;
        EXPECT_EQ(rgba[3], 0.4f) << name;
    }
}

// Blanks before the number and text after the last field are accepted, as scanf reads them.
TEST_F(VexelSettingsTest, ValueTextFollowsScanfRules)
{
    fw::SettingsStore store(m_file.c_str());
    fw::SettingsKey key(store);
    ASSERT_TRUE(key.Create(kKey));
    // Reading skips the two blanks and stops at the x, which gives 1.25. In the colour below, the
    // text after the fourth number is ignored in the same way.
    key.SetStringValue("Float", "  1.25xyz");
    key.SetStringValue("Color", "Grey 0.5 0.5 0.5 1 // comment");
    float f = 0;
    EXPECT_EQ(ReadRegistryFloat(key, "Float", f), 1);
    EXPECT_FLOAT_EQ(f, 1.25f);
    float rgba[4] = {};
    CString name;
    EXPECT_EQ(ReadRegistryColor(key, "Color", rgba, name), 1);
    EXPECT_EQ(name, CString("Grey"));
    EXPECT_FLOAT_EQ(rgba[3], 1.0f);
}

TEST_F(VexelSettingsTest, ProfileEntriesRoundTripThroughTheProgramsSettingsFile)
{
    WINDOWPLACEMENT placement;
    placement.flags = 0;
    placement.showCmd = 1;
    placement.ptMinPosition = CPoint(-1, -1);
    placement.ptMaxPosition = CPoint(-1, -1);
    placement.rcNormalPosition = CRect(10, 20, 810, 620);
    const float rgba[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    {
        fw::SettingsStore store(m_file.c_str());
        // Creating this object makes it the profile that the calls below use. It is declared after
        // its store and is therefore destroyed before it.
        CAppProfile profile("VexelSettingsTest", &store);
        EXPECT_EQ(WriteWindowPlacement(placement, "Settings", "Placement"), TRUE);
        EXPECT_EQ(WriteProfileColor("Orange", rgba, "Settings", "Color"), TRUE);
        EXPECT_EQ(WriteProfileFloat(0.125f, "Settings", "Scale"), TRUE);
        // The ten numbers are flags, show command, minimised position, maximised position and the
        // normal rectangle, in that order. The length field is not stored.
        EXPECT_EQ(profile.GetProfileString("Settings", "Placement"), CString("0,1,-1,-1,-1,-1,10,20,810,620"));
        EXPECT_EQ(profile.GetProfileString("Settings", "Scale"), CString("0.125000"));
    }

    fw::SettingsStore store(m_file.c_str());
    CAppProfile profile("VexelSettingsTest", &store);
    WINDOWPLACEMENT read;
    ASSERT_EQ(ReadWindowPlacement(read, "Settings", "Placement"), 1);
    // The reader fills in the structure size itself: three 4-byte numbers, two 8-byte points and a
    // 16-byte rectangle make 44.
    EXPECT_EQ(read.length, 44u);
    EXPECT_EQ(read.flags, 0u);
    EXPECT_EQ(read.showCmd, 1u);
    EXPECT_EQ(read.ptMinPosition, CPoint(-1, -1));
    EXPECT_EQ(read.ptMaxPosition, CPoint(-1, -1));
    EXPECT_EQ(read.rcNormalPosition, CRect(10, 20, 810, 620));

    CString name;
    float color[4] = {};
    ASSERT_EQ(ReadProfileColor(name, color, "Settings", "Color"), 1);
    EXPECT_EQ(name, CString("Orange"));
    EXPECT_FLOAT_EQ(color[1], 0.5f);
    float scale = 0;
    ASSERT_EQ(ReadProfileFloat(scale, "Settings", "Scale"), 1);
    EXPECT_FLOAT_EQ(scale, 0.125f);
}

TEST_F(VexelSettingsTest, MissingOrMalformedProfileEntriesKeepTheDefaults)
{
    fw::SettingsStore store(m_file.c_str());
    CAppProfile profile("VexelSettingsTest", &store);
    // One number short of the ten a placement needs: the bottom edge of the rectangle is missing.
    profile.WriteProfileString("Settings", "NineNumbers", "0,1,-1,-1,-1,-1,10,20,810");
    profile.WriteProfileString("Settings", "Empty", "");
    profile.WriteProfileString("Settings", "FourFields", "Red 1 0 0");

    for (const char* entry : {"Missing", "Empty", "NineNumbers"}) {
        WINDOWPLACEMENT p;
        // An unusual value that no stored entry contains, so any write to the field would show.
        p.showCmd = 9;
        EXPECT_EQ(ReadWindowPlacement(p, "Settings", entry), 0) << entry;
        EXPECT_EQ(p.showCmd, 9u) << entry;
        // Even the length stays at 0, which shows that it is filled in only once the whole text
        // has been read.
        EXPECT_EQ(p.length, 0u) << entry;
    }
    for (const char* entry : {"Missing", "Empty", "FourFields"}) {
        CString name = "Default";
        float rgba[4] = {0.1f, 0.2f, 0.3f, 0.4f};
        EXPECT_EQ(ReadProfileColor(name, rgba, "Settings", entry), 0) << entry;
        EXPECT_EQ(name, CString("Default")) << entry;
        EXPECT_EQ(rgba[0], 0.1f) << entry;
    }
    float f = 7.0f;
    EXPECT_EQ(ReadProfileFloat(f, "Settings", "Missing"), 0);
    // The entry exists, but it starts with a word, so no number can be read from it.
    EXPECT_EQ(ReadProfileFloat(f, "Settings", "FourFields"), 0);
    EXPECT_EQ(f, 7.0f);
}

TEST_F(VexelSettingsTest, WithoutAnApplicationProfileNothingIsReadOrWritten)
{
    // States the precondition: no profile object may be left over from an earlier test. Without
    // one, writing reports 0 as well, and the variable keeps its 7.
    ASSERT_EQ(fw::GetAppProfile(), nullptr);
    float f = 7.0f;
    EXPECT_EQ(WriteProfileFloat(1.0f, "Settings", "Scale"), 0);
    EXPECT_EQ(ReadProfileFloat(f, "Settings", "Scale"), 0);
    EXPECT_EQ(f, 7.0f);
}

} // namespace
