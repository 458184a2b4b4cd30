/*
 * Checks how folders, extensions, the editor and two numbers travel between a settings store and
 * the engine. Loading copies stored values into the engine and fills the gaps with defaults built
 * from the home folder; saving writes the engine's values back under the same key. Results are
 * read through the engine's getters, most of which take no context, so a test that changes the
 * language puts it back to 0 for the others. When ZELDIR_POST_INI names an engine file, that file
 * is used instead of the store, and both loading and saving return false.
 */
#include "core/FolderPreferences.h"

#include "TestFolder.h"

#include "fw/Reporter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace runner;

namespace {

// A std::string cannot be built from a null pointer, so null gets a text of its own. That also
// keeps it apart from "", which is a valid stored value.
std::string Text(const char* engineText) {
    return engineText ? engineText : "<null>";
}

class FolderPreferences : public testing::Test {
protected:
    FolderPreferences() : store(folder.Path("config/zelcorp83/sundrel.ini").c_str()) {
        context = ZelAPI_CreatGlobalVar();
    }
    ~FolderPreferences() override { ZelAPI_DeleteGlobalVar(context); }

    // The store's path is built from this folder, so it has to stay declared before the store.
    TestFolder folder;
    fw::SettingsStore store;
    GlVar context = nullptr;
};

TEST_F(FolderPreferences, EmptyKeyGivesDefaultsBelowProgramFolder) {
    // The key has to exist, even without values: with no key at all the load returns false and
    // sets no defaults.
    ASSERT_TRUE(store.CreateKey(kPreferencesKey));
    ASSERT_TRUE(LoadFolderPreferences(context, "/opt/sundrel/", store));
    EXPECT_EQ(Text(ZelAPI_POST_GetDirDir()), "/opt/sundrel/");
    EXPECT_EQ(Text(ZelAPI_POST_GetPrjDir()), "/opt/sundrel/prjfiles/");
    EXPECT_EQ(Text(ZelAPI_POST_GetPrjExt()), "lib");
    EXPECT_EQ(Text(ZelAPI_POST_GetAptDir()), "/opt/sundrel/aptfiles/");
    EXPECT_EQ(Text(ZelAPI_POST_GetAptExt()), "aptsource");
    EXPECT_EQ(Text(ZelAPI_POST_GetCoDir()), "/opt/sundrel/outfiles/");
    // Listings share the output folder with the NC code; there is no default folder of their own.
    EXPECT_EQ(Text(ZelAPI_POST_GetlstDir()), "/opt/sundrel/outfiles/");
    EXPECT_EQ(Text(ZelAPI_POST_GetCodExt()), "nc");
    EXPECT_EQ(Text(ZelAPI_POST_GetlstExt()), "lis");
    EXPECT_EQ(Text(ZelAPI_POST_GetDefDir()), "/opt/sundrel/deffiles/");
    EXPECT_EQ(Text(ZelAPI_POST_GetErrDir()), "/opt/sundrel/errfiles/");
    EXPECT_EQ(Text(ZelAPI_POST_GetLngDir()), "/opt/sundrel/lngfiles/");
    EXPECT_EQ(Text(ZelAPI_POST_GetTmpDir()), "/opt/sundrel/tmpfiles/");
    EXPECT_EQ(Text(ZelAPI_POST_GetMachDir()), "/opt/sundrel/machines/");
    EXPECT_EQ(Text(ZelAPI_POST_GetUsrDir()), "/opt/sundrel/usrfiles/");
    EXPECT_EQ(Text(ZelAPI_POST_GetDocDir()), "/opt/sundrel/docfiles/");
    EXPECT_EQ(Text(ZelAPI_POST_GetCnfFed()), "notepad");
    EXPECT_EQ(ZelAPI_POST_GetCldataInp(context), 15);
    EXPECT_EQ(ZelAPI_POST_GetLanguageInp(), 0);
}

TEST_F(FolderPreferences, StoredValuesWinAndHomeGetsItsSeparator) {
    store.SetString(kPreferencesKey, "HomeDirectory", "D:\\Posts");
    store.SetString(kPreferencesKey, "ProjDirectory", ""); // present but empty: no default
    store.SetString(kPreferencesKey, "CodExtension", "tap");
    store.SetString(kPreferencesKey, "CnfEdit", "gedit");
    store.SetDWORD(kPreferencesKey, "CldataType", 17);
    store.SetDWORD(kPreferencesKey, "Language", 4);
    ASSERT_TRUE(LoadFolderPreferences(context, "/opt/sundrel/", store));
    EXPECT_EQ(Text(ZelAPI_POST_GetDirDir()), "D:\\Posts\\");
    EXPECT_EQ(Text(ZelAPI_POST_GetAptDir()), "D:\\Posts\\aptfiles\\");
    EXPECT_EQ(Text(ZelAPI_POST_GetPrjDir()), "");
    EXPECT_EQ(Text(ZelAPI_POST_GetCodExt()), "tap");
    EXPECT_EQ(Text(ZelAPI_POST_GetCnfFed()), "gedit");
    EXPECT_EQ(ZelAPI_POST_GetCldataInp(context), 17);
    EXPECT_EQ(ZelAPI_POST_GetLanguageInp(), 4);
    // The language is set without a context, so it is put back to the 0 that the defaults test
    // expects.
    ZelAPI_POST_SetLanguageInp(0);

    // A second load into the same context works out the missing folders again from the new home,
    // this time with forward slashes.
    store.SetString(kPreferencesKey, "HomeDirectory", "/srv/posts");
    ASSERT_TRUE(LoadFolderPreferences(context, "/opt/sundrel/", store));
    EXPECT_EQ(Text(ZelAPI_POST_GetDirDir()), "/srv/posts/");
    EXPECT_EQ(Text(ZelAPI_POST_GetMachDir()), "/srv/posts/machines/");
}

TEST_F(FolderPreferences, WithoutKeyOrWithEngineFileNothingIsTouched) {
    // The size counts the terminating null: "/keep/" needs 7 bytes.
    ZelAPI_POST_SetMallocPrjDir(8);
    ZelAPI_POST_SetPrjDir("/keep/");
    EXPECT_FALSE(LoadFolderPreferences(context, "/opt/sundrel/", store));
    EXPECT_EQ(Text(ZelAPI_POST_GetPrjDir()), "/keep/");

    // The engine configured from its own file: the key is neither read nor used for defaults.
    store.SetString(kPreferencesKey, "HomeDirectory", "/from/registry");
    // The home folder differs from the one in the store, so the getters show which source was
    // used.
    const std::string ini =
        folder.Write("engine.ini", "[Folders]\nHomeDirectory=/from/engine/\nProjDirectory=/e/prj/\n");
    ::setenv("ZELDIR_POST_INI", ini.c_str(), 1);
    // False means here that the store was not applied. The engine still ends up with its own
    // file's folders, and "/keep/" is gone.
    EXPECT_FALSE(LoadFolderPreferences(context, "/opt/sundrel/", store));
    ::unsetenv("ZELDIR_POST_INI");
    EXPECT_EQ(Text(ZelAPI_POST_GetDirDir()), "/from/engine/");
    EXPECT_EQ(Text(ZelAPI_POST_GetPrjDir()), "/e/prj/");
}

TEST_F(FolderPreferences, SaveWritesEngineValuesThatLoadReadsBack) {
    store.SetString(kPreferencesKey, "HomeDirectory", "/h");
    store.SetDWORD(kPreferencesKey, "CldataType", 22);
    ASSERT_TRUE(LoadFolderPreferences(context, "/opt/sundrel/", store));
    ZelAPI_POST_SetMallocAptExt(4);
    ZelAPI_POST_SetAptExt("cls");
    ZelAPI_POST_FreeDocDir(); // a null text is written as an empty one
    // Differs from the stored 22, so the 9 read back below must have been written by the save.
    ZelAPI_POST_SetCldataInp(context, 9);
    ZelAPI_POST_SetLanguageInp(3);
    ASSERT_TRUE(SavePreferences(context, store));
    // Cleared so that the 3 expected after the last load can only come from the saved file.
    ZelAPI_POST_SetLanguageInp(0);

    // A second store on the same path reads what reached the file, independent of what the first
    // object holds in memory.
    fw::SettingsStore reread(store.GetFilePath());
    CString text;
    DWORD number = 0;
    ASSERT_TRUE(reread.QueryString(kPreferencesKey, "HomeDirectory", text));
    EXPECT_EQ(text, "/h/");
    ASSERT_TRUE(reread.QueryString(kPreferencesKey, "AptExtension", text));
    EXPECT_EQ(text, "cls");
    ASSERT_TRUE(reread.QueryString(kPreferencesKey, "TmpDirectory", text));
    // This folder was never stored by the test. The default worked out by the load is saved like
    // any other value and from then on counts as a stored one.
    EXPECT_EQ(text, "/h/tmpfiles/");
    ASSERT_TRUE(reread.QueryString(kPreferencesKey, "DocDirectory", text));
    EXPECT_EQ(text, "");
    ASSERT_TRUE(reread.QueryString(kPreferencesKey, "CnfEdit", text));
    EXPECT_EQ(text, "notepad");
    ASSERT_TRUE(reread.QueryDWORD(kPreferencesKey, "CldataType", number));
    EXPECT_EQ(number, 9u);
    ASSERT_TRUE(reread.QueryDWORD(kPreferencesKey, "Language", number));
    EXPECT_EQ(number, 3u);

    ASSERT_TRUE(LoadFolderPreferences(context, "/elsewhere/", reread));
    EXPECT_EQ(Text(ZelAPI_POST_GetAptExt()), "cls");
    EXPECT_EQ(ZelAPI_POST_GetCldataInp(context), 9);
    EXPECT_EQ(ZelAPI_POST_GetLanguageInp(), 3);
    ZelAPI_POST_SetLanguageInp(0);
}

TEST_F(FolderPreferences, UnwritableStoreIsReportedOrGoesToEngineFile) {
    // A regular file stands where the store needs a folder, so writing fails whatever rights the
    // user running the test has.
    folder.Write("blocker", "a file where a folder should be");
    fw::SettingsStore unwritable(folder.Path("blocker/sundrel.ini").c_str());
    ZelAPI_POST_SetMallocPrjDir(8);
    ZelAPI_POST_SetPrjDir("/p/");
    {
        fw::RecordingReporter reporter;
        EXPECT_FALSE(SavePreferences(context, unwritable));
        ASSERT_EQ(reporter.Boxes().size(), 1u);
        EXPECT_NE(reporter.LastText().Find("blocker/sundrel.ini"), -1);
        EXPECT_EQ(reporter.Boxes()[0].request.Icon(), MB_ICONWARNING);
    }
    {
        // With the engine file named, the values go there. The result is still false, but no box
        // appears, so callers cannot take false alone as lost settings.
        const std::string ini = folder.Path("engine-out.ini");
        ::setenv("ZELDIR_POST_INI", ini.c_str(), 1);
        fw::RecordingReporter reporter;
        EXPECT_FALSE(SavePreferences(context, unwritable));
        ::unsetenv("ZELDIR_POST_INI");
        EXPECT_TRUE(reporter.Boxes().empty());
        EXPECT_NE(TestFolder::Read(ini).find("ProjDirectory=/p/"), std::string::npos);
    }
}

// A text with a backslash gets a backslash, others a slash, and an existing separator is not
// doubled. Empty stays empty, since adding a slash would turn "no folder" into the root.
TEST(FolderEnd, SeparatorFollowsTheText) {
    EXPECT_EQ(WithFolderEnd("D:\\Posts"), "D:\\Posts\\");
    EXPECT_EQ(WithFolderEnd("D:\\Posts\\"), "D:\\Posts\\");
    EXPECT_EQ(WithFolderEnd("/srv/a"), "/srv/a/");
    EXPECT_EQ(WithFolderEnd("/srv/a/"), "/srv/a/");
    EXPECT_EQ(WithFolderEnd("posts"), "posts/");
    EXPECT_EQ(WithFolderEnd(""), "");
}

} // namespace
