// Preferences: defaults below the home folder, values as stored, the dialog's exchange with the
// engine on OK, the CL data type list both ways, and the write at exit.
#include "core/Preferences.h"
#include "core/StudioState.h"

#include "StudioTestFolder.h"

#include <gtest/gtest.h>

using namespace quintar;
using Model = PreferencesModel;

namespace {

// Follows the preferences round the loop: settings under kPreferencesKey are read into the
// engine's ZelMfg by ReadPreferences, edited in a PreferencesModel, handed back by Apply and
// stored by WritePreferences. The CL data type is kept in the engine as a code with an NCI kind
// and in the dialog as a list entry, so both directions of that mapping are checked too. Studio()
// and the engine's settings outlive a test, so the tests set the flags they look at beforehand and
// put some of them back.
CString Stored(const char* name) {
    CString value;
    fw::Settings().QueryString(kPreferencesKey, name, value);
    return value;
}

TEST(Preferences, DefaultsAndStoredValues) {
    // Home gains its missing separator and the project folder is derived from it: "/posts" alone
    // gives /posts/ and /posts/prjfiles/. A stored project folder is left as it stands, so "/p"
    // stays "/p".
    struct Case {
        const char* home;     // stored HomeDirectory, null for none
        const char* projects; // stored ProjDirectory, null for none
        const char* homeAfter;
        const char* projectsAfter;
    } const cases[] = {
        {nullptr, nullptr, "/opt/quintar/", "/opt/quintar/prjfiles/"},
        {"/posts", nullptr, "/posts/", "/posts/prjfiles/"},
        {"/posts/", "/p", "/posts/", "/p"},
    };
    for (const Case& c : cases) {
        StudioTestFolder folder;
        if (c.home) fw::Settings().SetString(kPreferencesKey, "HomeDirectory", c.home);
        if (c.projects) fw::Settings().SetString(kPreferencesKey, "ProjDirectory", c.projects);
        EXPECT_EQ(ReadPreferences(fw::Settings(), "/opt/quintar/"), 1);
        const ZelMfg* mfg = ZelAPI_Get_Mfg();
        EXPECT_STREQ(mfg->HomeDirectory, c.homeAfter);
        EXPECT_STREQ(mfg->ProjDirectory, c.projectsAfter);
        EXPECT_STREQ(ZelAPI_POST_GetAptExt(), "aptsource");
        // No case stores a machine folder, so it has to follow the corrected home: "/posts" leads
        // to /posts/machine/.
        EXPECT_STREQ(mfg->MchDirectory, (CString(c.homeAfter) + "machine/").GetString());
        EXPECT_STREQ(mfg->CnfEdit, "notepad");
        EXPECT_EQ(mfg->CldataType, 15);
        EXPECT_EQ(Studio().numDecimals, 5);
        EXPECT_EQ(Studio().fontName, "Courier New");
    }
}

TEST(Preferences, CldataListBothWays) {
    struct Case {
        // Several codes share an entry: 2, 3 and 4 all give 7, so going back from the entry cannot
        // tell which one was set. For code 14 the nci value picks the entry: 0 gives 13, 1 gives
        // 14 and 5 gives 15.
        int code, nci, entry;
    } const cases[] = {{7, 0, 6},   {2, 0, 7},   {3, 0, 7},   {4, 0, 7},   {1, 0, 6}, {14, 0, 13},
                       {14, 1, 14}, {14, 5, 15}, {29, 0, 20}, {26, 0, 23}, {12, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CldataEntryOfCode(c.code, c.nci), c.entry) << c.code;
    int code = 0, nci = 0;
    ASSERT_TRUE(CldataCodeOfEntry(14, code, nci));
    EXPECT_EQ(code, 14);
    EXPECT_EQ(nci, 1);
    // An entry without a code answers false, so the outputs may be used only after a true result.
    EXPECT_FALSE(CldataCodeOfEntry(24, code, nci));
    // The same index has different texts in the two dialogs, so the caller must name the dialog
    // whose list it fills.
    EXPECT_STREQ(CldataEntryText(CldataDialog::Preferences, 20), "Geometric");
    EXPECT_STREQ(CldataEntryText(CldataDialog::Documentation, 20), "TekSoft");
    EXPECT_STREQ(CldataEntryText(CldataDialog::Preferences, 21), "UG/NX");
    EXPECT_EQ(CldataEntryText(CldataDialog::Preferences, -1), nullptr);
}

TEST(Preferences, DialogDefaultsOkAndExit) {
    StudioTestFolder folder;
    ::setenv("ZELDIR_POST_INI", folder.Path("engine.ini").c_str(), 1);
    ReadPreferences(fw::Settings(), "/opt/quintar/");
    Model model;
    model.Load();
    EXPECT_EQ(model.values[Model::kAptExt], "aptsource");
    EXPECT_EQ(model.cldataEntry, 2); // 15: CATIA

    // Defaults fill the boxes only.
    model.values[Model::kHome] = "/x";
    // Works from the home now in the box, not from the engine's: "/x" becomes /x/prjfiles/.
    model.Defaults();
    EXPECT_EQ(model.values[Model::kPrjDir], "/x/prjfiles/");
    EXPECT_STREQ(ZelAPI_Get_Mfg()->ProjDirectory, "/opt/quintar/prjfiles/");

    // A CL type chosen in the box reaches the engine only with OK.
    model.cldataEntry = 14;
    EXPECT_EQ(ZelAPI_Get_Mfg()->CldataType, 15);
    // An emptied box reaches the engine as a null extension and the settings as an empty string;
    // both are checked below.
    model.values[Model::kAptExt].Empty();
    model.language = 4;
    // Cleared first, so that the 1 seen later comes from Apply. WritePreferences sets it back to
    // 0.
    Studio().preferencesChanged = 0;
    model.Apply();
    const ZelMfg* mfg = ZelAPI_Get_Mfg();
    EXPECT_EQ(mfg->CldataType, 14);
    EXPECT_EQ(mfg->NciKind, 1);
    EXPECT_EQ(ZelAPI_POST_GetAptExt(), nullptr);
    EXPECT_STREQ(mfg->ProjDirectory, "/x/prjfiles/");
    EXPECT_EQ(ZelAPI_POST_GetLanguageInp(), 4);
    EXPECT_EQ(Studio().preferencesChanged, 1);

    EXPECT_EQ(WritePreferences(fw::Settings()), 1);
    EXPECT_EQ(Studio().preferencesChanged, 0);
    fw::SetSettingsProgramName("");
    fw::SetSettingsProgramName("Quintar"); // read back from the file
    EXPECT_EQ(Stored("AptExtension"), "");
    EXPECT_EQ(Stored("ProjDirectory"), "/x/prjfiles/");
    DWORD type = 0;
    EXPECT_TRUE(fw::Settings().QueryDWORD(kPreferencesKey, "CldataType", type));
    EXPECT_EQ(type, 14u);
    // The engine would otherwise keep language 4 for the tests that follow.
    ZelAPI_POST_SetLanguageInp(0);
    ::unsetenv("ZELDIR_POST_INI");
}

TEST(Preferences, LanguageClickIsKeptForTheExit) {
    Studio().languageChoiceClicked = 0;
    Model model;
    // The click alone sets the flag, with no Load before it and no Apply after it.
    model.LanguageClicked();
    EXPECT_EQ(Studio().languageChoiceClicked, 1);
    Studio().languageChoiceClicked = 0;
}

} // namespace
