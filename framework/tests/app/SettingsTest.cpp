/*
 * Checks the settings store, which keeps registry-style groups of text and DWORD values in an ini
 * file. SettingsStore holds the values of one file and SettingsKey is a handle on one group in it.
 * Most tests write through one store, let it go out of scope and read back through a second store
 * on the same path, so the result comes from the disk and not from memory. The fixture gives each
 * test its own folder, so no test sees another's file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <vector>

#include "TempConfig.h"
#include "fw/Diagnostics.h"
#include "fw/Settings.h"

using fw::SettingsKey;
using fw::SettingsStore;

namespace {

constexpr const char* kPrefs = "SOFTWARE\\Zelcorp 83\\Quintar\\Preferences\\";
constexpr const char* kQat = "SOFTWARE\\Zelcorp 83\\Dravik\\QAT\\";

// The quick-access list as the frames keep it: QAT_1..QAT_n, then a 0.
void SaveQat(SettingsStore& store, const std::vector<DWORD>& ids) {
    SettingsKey key(store);
    // In a helper, ASSERT_TRUE returns from the helper only; the calling test runs on.
    ASSERT_TRUE(key.Create(kQat));
    int i = 1;
    for (DWORD id : ids)
        key.SetDWORDValue(fw::FormatC("QAT_%d", i++).c_str(), id);
    // Here i is one past the last id, so {1, 2, 3} puts the closing 0 in QAT_4. An empty list
    // still writes QAT_1 as 0.
    key.SetDWORDValue(fw::FormatC("QAT_%d", i).c_str(), 0);
}

// Reads QAT_1, QAT_2 and so on until a value is missing, is 0, or 99 have been read. It uses Open,
// not Create, so loading a list that was never saved gives an empty result and adds no group.
std::vector<DWORD> LoadQat(SettingsStore& store) {
    std::vector<DWORD> ids;
    SettingsKey key(store);
    if (!key.Open(kQat)) return ids;
    for (int i = 1; i <= 99; ++i) {
        DWORD id = 0;
        if (!key.QueryDWORDValue(fw::FormatC("QAT_%d", i).c_str(), id) || id == 0) break;
        ids.push_back(id);
    }
    return ids;
}

class SettingsTest : public ::testing::Test {
protected:
    // Must stay above path: members are built in declaration order, and the initialiser of path
    // calls config.File.
    TempConfig config;
    std::string path = config.File("zelcorp83/quintar.ini");
};

TEST_F(SettingsTest, DefaultFileFollowsXdgConfigHome) {
    // The program name is turned to lower case for the file name, so Quintar gives quintar.ini.
    EXPECT_EQ(std::string(SettingsStore::DefaultFilePath("Quintar")), path);
    EXPECT_EQ(std::string(fw::Settings().GetFilePath()), config.File("zelcorp83/fwapptest.ini"));
    const char* home = std::getenv("HOME");
    const std::string oldHome = home ? home : "";
    ::setenv("XDG_CONFIG_HOME", "", 1);
    ::setenv("HOME", "/home/someone", 1);
    // An empty XDG_CONFIG_HOME counts as not set, so the path falls back to .config under HOME.
    // The test restores HOME itself; the fixture's config restores XDG_CONFIG_HOME.
    EXPECT_EQ(std::string(SettingsStore::DefaultFilePath("Sundrel")),
              "/home/someone/.config/zelcorp83/sundrel.ini");
    if (home)
        ::setenv("HOME", oldHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}

TEST_F(SettingsTest, ValuesSurviveARestart) {
    // Holds what could break a line-based file unless it is escaped: quotes, a backslash, a line
    // break, control characters, a byte above 0x7F, and the "=" and brackets of the file's own
    // syntax.
    const std::string awkward = "tab\there \"quoted\" back\\slash\r\nline2 \x01 caf\xe9 =[x]";
    {
        SettingsStore store(path);
        // Declared after store, so it is destroyed first and can still write through the store
        // when it closes.
        SettingsKey key(store);
        EXPECT_FALSE(key.Open(kPrefs)) << "open-existing fails on a first start";
        ASSERT_TRUE(key.Create(kPrefs));
        key.SetDWORDValue("NumDecimals", 5);
        key.SetDWORDValue("Big", 0xFFFFFFFFu);
        key.SetStringValue("HomeDirectory", "C:\\Posts\\");
        key.SetStringValue("Empty", "");
        key.SetStringValue("Awkward", awkward.c_str());
        key.SetStringValue("Grid Size X", "20.000000");
    } // the key's close writes the file
    SettingsStore again(path);
    SettingsKey key(again);
    ASSERT_TRUE(key.Open("software\\ZELCORP 83\\quintar\\preferences")) << "paths ignore case";
    DWORD n = 0;
    CString text = "unchanged";
    // Value names ignore case as paths do; this one was saved as NumDecimals.
    EXPECT_TRUE(key.QueryDWORDValue("numdecimals", n));
    EXPECT_EQ(n, 5u);
    EXPECT_TRUE(key.QueryDWORDValue("Big", n));
    EXPECT_EQ(n, 0xFFFFFFFFu);
    EXPECT_TRUE(key.QueryStringValue("HomeDirectory", text));
    EXPECT_EQ(text, "C:\\Posts\\");
    EXPECT_TRUE(key.QueryStringValue("Empty", text)) << "an empty text is present, not missing";
    EXPECT_EQ(text, "");
    EXPECT_TRUE(key.QueryStringValue("Awkward", text));
    EXPECT_EQ(text.str(), awkward);
    EXPECT_TRUE(key.QueryStringValue("Grid Size X", text));
    EXPECT_EQ(text, "20.000000");
    // Type mismatches and missing values fail and leave the output alone.
    text = "kept";
    EXPECT_FALSE(key.QueryStringValue("NumDecimals", text));
    EXPECT_FALSE(key.QueryStringValue("Missing", text));
    EXPECT_EQ(text, "kept");
    n = 77;
    EXPECT_FALSE(key.QueryDWORDValue("HomeDirectory", n));
    EXPECT_EQ(n, 77u);
}

TEST_F(SettingsTest, TextLongerThanTheBufferFails) {
    SettingsStore store(path);
    // The limit applies when a text is read, not when it is stored. V64 needs 65 bytes with its
    // zero, so a read with limit 64 fails, yet the whole text is in the store and can be read
    // without a limit.
    store.SetString("K", "V63", std::string(63, 'a').c_str());
    store.SetString("K", "V64", std::string(64, 'a').c_str());
    CString out = "old";
    EXPECT_TRUE(store.QueryString("K", "V63", out, 64)) << "63 bytes and the terminating zero fit 64";
    EXPECT_EQ(out.GetLength(), 63);
    out = "old";
    EXPECT_FALSE(store.QueryString("K", "V64", out, 64));
    EXPECT_EQ(out, "old");
    EXPECT_TRUE(store.QueryString("K", "V64", out)) << "no limit given";
}

TEST_F(SettingsTest, QuickAccessListRoundTrip) {
    struct Case {
        const char* name;
        std::vector<DWORD> saved;
        std::vector<DWORD> loaded;
    };
    std::vector<DWORD> many;
    for (DWORD i = 1; i <= 120; ++i)
        many.push_back(30000 + i);
    // In "zero first" QAT_1 is 0, so the load ends at once and never reaches 57600 in QAT_2. In
    // "capped at 99" all 120 ids are saved, but only 30001 to 30099 come back.
    const std::vector<Case> cases = {
        {"three", {57600, 57603, 57604}, {57600, 57603, 57604}},
        {"zero first", {0, 57600}, {}},
        {"capped at 99", many, std::vector<DWORD>(many.begin(), many.begin() + 99)},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            SettingsStore store(path);
            // The cases share one file, so the values of the case before are removed first.
            store.DeleteKeyTree(kQat);
            SaveQat(store, c.saved);
        }
        SettingsStore again(path);
        EXPECT_EQ(LoadQat(again), c.loaded);
    }
    // A shorter list saved over a longer one leaves stale values behind the 0; they are never read.
    {
        SettingsStore store(path);
        // After both saves QAT_1 to QAT_3 are new and QAT_4 is the closing 0, while QAT_5 to QAT_7
        // still hold 5, 6 and 7.
        SaveQat(store, {1, 2, 3, 4, 5, 6, 7});
        SaveQat(store, {1, 2, 3});
    }
    SettingsStore again(path);
    EXPECT_EQ(LoadQat(again), (std::vector<DWORD>{1, 2, 3}));
    DWORD stale = 0;
    EXPECT_TRUE(again.QueryDWORD(kQat, "QAT_7", stale));
}

TEST_F(SettingsTest, MissingGroupGivesNoValues) {
    SettingsStore store(path);
    // Open fails inside LoadQat. The checks below make sure that this failed read left no trace,
    // neither a group in memory nor a file on disk.
    EXPECT_TRUE(LoadQat(store).empty());
    EXPECT_FALSE(store.KeyExists(kQat));
    EXPECT_FALSE(store.IsModified()) << "reading never creates a key";
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SettingsTest, CopyFillsInWithoutOverwritingNewerValues) {
    SettingsStore store(path);
    store.SetString("SOFTWARE\\Zelwerks\\Quintar\\Preferences", "HomeDirectory", "C:\\Old\\");
    store.SetString("SOFTWARE\\Zelwerks\\Quintar\\Preferences", "ProjDirectory", "C:\\Old\\prj\\");
    store.SetDWORD("SOFTWARE\\Zelwerks\\Quintar\\QAT", "QAT_1", 57600);
    // A group without values, to show that the copy carries groups over and not just the values in
    // them.
    store.CreateKey("SOFTWARE\\Zelwerks\\Quintar\\Empty");
    // The different case is deliberate: it must count as the same value as HomeDirectory, or the
    // copy would bring in the old one beside it.
    store.SetString("SOFTWARE\\Zelcorp 83\\Quintar\\Preferences", "homedirectory", "D:\\New\\");

    EXPECT_TRUE(store.CopyKeyTree("SOFTWARE\\Zelwerks\\Quintar", "SOFTWARE\\Zelcorp 83\\Quintar"));
    CString text;
    DWORD n = 0;
    EXPECT_TRUE(store.QueryString("SOFTWARE\\Zelcorp 83\\Quintar\\Preferences", "HomeDirectory", text));
    EXPECT_EQ(text, "D:\\New\\") << "the newer value stays";
    EXPECT_TRUE(store.QueryString("SOFTWARE\\Zelcorp 83\\Quintar\\Preferences", "ProjDirectory", text));
    EXPECT_EQ(text, "C:\\Old\\prj\\") << "a missing value is filled in";
    EXPECT_TRUE(store.QueryDWORD("SOFTWARE\\Zelcorp 83\\Quintar\\QAT", "QAT_1", n));
    EXPECT_EQ(n, 57600u) << "subkeys are copied";
    EXPECT_TRUE(store.KeyExists("SOFTWARE\\Zelcorp 83\\Quintar\\Empty"));

    // Written at once; copied at every start, a second copy changes nothing.
    EXPECT_FALSE(store.IsModified());
    const std::string written = TempConfig::Read(path);
    EXPECT_NE(written.find("C:\\\\Old\\\\prj\\\\"), std::string::npos) << written;
    EXPECT_TRUE(store.CopyKeyTree("SOFTWARE\\Zelwerks\\Quintar", "SOFTWARE\\Zelcorp 83\\Quintar"));
    EXPECT_EQ(TempConfig::Read(path), written);
    EXPECT_FALSE(store.CopyKeyTree("SOFTWARE\\Zelwerks\\Sundrel", "SOFTWARE\\Zelcorp 83\\Sundrel"));
    EXPECT_FALSE(store.KeyExists("SOFTWARE\\Zelcorp 83\\Sundrel")) << "no source, no target";

    // Into its own subtree: copies the snapshot once, no runaway.
    EXPECT_TRUE(store.CopyKeyTree("SOFTWARE\\Zelwerks", "SOFTWARE\\Zelwerks\\Backup"));
    EXPECT_TRUE(store.QueryString("SOFTWARE\\Zelwerks\\Backup\\Quintar\\Preferences", "HomeDirectory", text));
    // This group would appear if the copy also picked up the groups it was just adding under
    // Backup.
    EXPECT_FALSE(store.KeyExists("SOFTWARE\\Zelwerks\\Backup\\Backup"));
}

TEST_F(SettingsTest, DeleteGroupRemovesItsSubgroupsOnly) {
    {
        SettingsStore store(path);
        store.SetDWORD("Software\\Zelcorp 83\\Quintar\\DockingLayout_French\\Pane-1", "Id", 1);
        store.SetDWORD("Software\\Zelcorp 83\\Quintar\\DockingLayout_French", "Look", 2);
        // This name merely begins with the deleted group's name. Deleting must match whole path
        // levels, or this group would be lost as well.
        store.SetDWORD("Software\\Zelcorp 83\\Quintar\\DockingLayout_FrenchX", "Keep", 3);
        store.SetDWORD("Software\\Zelcorp 83\\Quintar\\Preferences", "Language", 1);
        EXPECT_TRUE(store.KeyExists("Software\\Zelcorp 83")) << "a parent of a stored key exists";
        EXPECT_TRUE(store.DeleteKeyTree("SOFTWARE\\Zelcorp 83\\Quintar\\DockingLayout_French\\"));
        // The same group without the closing backslash; it is already gone, so there is nothing to
        // delete and the result is false.
        EXPECT_FALSE(store.DeleteKeyTree("SOFTWARE\\Zelcorp 83\\Quintar\\DockingLayout_French"));
    }
    SettingsStore again(path);
    DWORD n = 0;
    EXPECT_FALSE(again.KeyExists("Software\\Zelcorp 83\\Quintar\\DockingLayout_French\\Pane-1"));
    EXPECT_FALSE(again.KeyExists("Software\\Zelcorp 83\\Quintar\\DockingLayout_French"));
    EXPECT_TRUE(again.QueryDWORD("Software\\Zelcorp 83\\Quintar\\DockingLayout_FrenchX", "Keep", n));
    EXPECT_TRUE(again.QueryDWORD("Software\\Zelcorp 83\\Quintar\\Preferences", "Language", n));
}

TEST_F(SettingsTest, DamagedFileKeepsTheRestAndTheOriginal) {
    const std::string damaged = "\xEF\xBB garbage before any group\r\n"
                                "[Software\\Zelcorp 83\\Sundrel\\Preferences]\r\n"
                                "\"CldataType\"=dword:0000000f\r\n"
                                "\"Broken\"=\"no closing quote\r\n"
                                "\"BadNumber\"=dword:xyz\r\n"
                                "\"TooLong\"=dword:123456789\r\n"
                                "; a comment\r\n"
                                "Language=dword:00000001\r\n"
                                "[Software\\Zelcorp 83\\Sundrel\\Broken\r\n"
                                "\"Orphan\"=\"lost with its header\"\r\n"
                                "[Software\\Zelcorp 83\\Sundrel\\Look]\n"
                                "\"ApplicationLook\"=dword:00008060\n"
                                "\"Nul\"=\"a\\x00b\"\n"
                                "\"Last\"=\"no line end\"";
    TempConfig::Write(path, damaged);
    // Created before the store, so that it catches the messages about damaged lines.
    fw::DiagnosticsCapture trace;
    {
        SettingsStore store(path);
        EXPECT_EQ(store.GetDamagedLineCount(), 6);
        EXPECT_NE(trace.Text().find("line 4: damaged"), std::string::npos) << trace.Text();
        DWORD n = 0;
        CString text;
        EXPECT_TRUE(store.QueryDWORD("Software\\Zelcorp 83\\Sundrel\\Preferences", "CldataType", n));
        EXPECT_EQ(n, 15u);
        EXPECT_TRUE(store.QueryDWORD("Software\\Zelcorp 83\\Sundrel\\Preferences", "Language", n));
        EXPECT_EQ(n, 1u);
        EXPECT_TRUE(store.QueryDWORD("Software\\Zelcorp 83\\Sundrel\\Look", "ApplicationLook", n));
        EXPECT_EQ(n, 32864u);
        EXPECT_TRUE(store.QueryString("Software\\Zelcorp 83\\Sundrel\\Look", "Nul", text));
        // The escape takes exactly two hex digits, so \x00b is a zero byte followed by the letter
        // b. The comparison uses std::string with a length of 3, because a C string comparison
        // would stop at the zero.
        EXPECT_EQ(text.str(), std::string("a\0b", 3));
        EXPECT_TRUE(store.QueryString("Software\\Zelcorp 83\\Sundrel\\Look", "Last", text));
        EXPECT_EQ(text, "no line end");
        // A broken header opens no group, and the value after it is dropped instead of landing in
        // Preferences, the group before it.
        EXPECT_FALSE(store.KeyExists("Software\\Zelcorp 83\\Sundrel\\Broken"));
        // A change gives the store a reason to rewrite the file, which is when the original has to
        // be set aside.
        store.SetDWORD("Software\\Zelcorp 83\\Sundrel\\Preferences", "Language", 2);
    }
    EXPECT_EQ(TempConfig::Read(path + ".damaged"), damaged) << "the damaged original is kept";
    SettingsStore again(path);
    EXPECT_EQ(again.GetDamagedLineCount(), 0) << "the rewritten file is clean";
    DWORD n = 0;
    EXPECT_TRUE(again.QueryDWORD("Software\\Zelcorp 83\\Sundrel\\Preferences", "Language", n));
    EXPECT_EQ(n, 2u);
    EXPECT_TRUE(again.QueryDWORD("Software\\Zelcorp 83\\Sundrel\\Preferences", "CldataType", n));
}

TEST_F(SettingsTest, UnreadableFileIsNeverOverwritten) {
    std::filesystem::create_directories(path); // a folder where the file should be
    fw::DiagnosticsCapture trace;
    SettingsStore store(path);
    store.SetDWORD("K", "V", 1);
    // Writing must fail after a failed read, since the store does not know what it would replace.
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_NE(trace.Text().find("cannot be read"), std::string::npos);
}

TEST_F(SettingsTest, KeysOpenLevelByLevelInTheProgramStore) {
    {
        // Keys built without a store use the program's own store, which the fixture's config has
        // reopened in the test folder. Each Create with a parent key joins the parent's path and
        // the new name.
        SettingsKey software, maker, vexel;
        ASSERT_TRUE(software.Create("Software"));
        ASSERT_TRUE(maker.Create(software, "Merrowind"));
        ASSERT_TRUE(vexel.Create(maker, "Vexel"));
        EXPECT_EQ(vexel.GetPath(), "Software\\Merrowind\\Vexel");
        EXPECT_TRUE(vexel.SetStringValue("Point Size", "0.500000"));
    }
    // A separate store on the same file shows that closing the keys wrote the value to disk.
    SettingsStore again(fw::Settings().GetFilePath());
    CString text;
    EXPECT_TRUE(again.QueryString("Software\\Merrowind\\Vexel", "Point Size", text, 64));
    EXPECT_EQ(text, "0.500000");
    SettingsKey closed;
    EXPECT_FALSE(closed.SetDWORDValue("X", 1)) << "a key that is not open refuses values";
    EXPECT_FALSE(closed.Create(""));
    EXPECT_FALSE(closed.Create("Bad\nKey")) << "a line break would split the group line";
}

} // namespace
