// Start-up: the language catalogue chosen by the preference, where it is looked for, its version
// against the program's, and the project named on the command line.
#include "core/Preferences.h"
#include "core/StudioStart.h"
#include "core/StudioState.h"
#include "core/StudioStrings.h"

#include "StudioTestFolder.h"

#include "fw/Reporter.h"

#include <gtest/gtest.h>

using namespace quintar;

namespace {

// Writes small catalogues into a test folder, sets the Language preference and lets
// LoadLanguageResources find, check and load the file for it; the command line is tested on its
// own at the end. Each catalogue replaces string 34034, "OK" in the built-in texts, with
// "D'accord", so a single lookup tells whether it was taken. The string table is shared by the
// whole program, so the language goes back to 0 after use.
std::string Catalogue(const char* version) {
    return std::string("version = ") + version + "\n34034 = \"D'accord\"\n";
}

fw::ProductVersion Version(const char* text) {
    fw::ProductVersion v;
    fw::ProductVersion::Parse(text, v);
    return v;
}

class Languages : public testing::Test {
protected:
    Languages() { RegisterStudioStrings(); }
    ~Languages() override { fw::StringTable::Instance().SetLanguage(0); }
    // Without a home argument no HomeDirectory is stored, so only the program folder is in play.
    void Prefer(DWORD language, const std::string& home = "") {
        fw::Settings().SetDWORD(kPreferencesKey, "Language", language);
        if (!home.empty()) fw::Settings().SetString(kPreferencesKey, "HomeDirectory", home.c_str());
    }
    StudioTestFolder folder;
};

TEST_F(Languages, CatalogueVersionAgainstTheProgram) {
    struct Case {
        DWORD language;
        const char* file;
        const char* fileVersion;
        const char* programVersion;
        bool loaded;
        bool warned;
    } const cases[] = {
        {2, "QuintarResourceJPN.strings", "8.3.0.7", "8.3.0.9", true, false},
        {1, "QuintarResourceFRA.strings", "8.3.1.0", "8.3.0.0", false, true},
        {5, "QuintarResourceITA.strings", "8.3.0.0", "8.3.0.0", true, false},
        {6, "QuintarResourceFRA.strings", "8.3.0.0", "8.3.0.0", false, false}, // no CHS file: silent
        {9, "QuintarResourceFRA.strings", "8.3.0.0", "8.3.0.0", false, false}, // not a language
    };
    for (const Case& c : cases) {
        fw::RecordingReporter boxes;
        // A folder for each case, so a catalogue from an earlier one cannot be picked up.
        StudioTestFolder local;
        local.Write(std::string("bin/") + c.file, Catalogue(c.fileVersion));
        Prefer(c.language);
        const LanguageChoice choice =
            LoadLanguageResources(fw::Settings(), local.Path("bin/").c_str(), Version(c.programVersion));
        EXPECT_EQ(choice.loaded, c.loaded) << c.language;
        EXPECT_EQ(boxes.Boxes().size(), c.warned ? 1u : 0u) << c.language;
        if (c.warned) {
            EXPECT_EQ(boxes.LastText(), kLanguageVersionMismatch);
        }
        // The preferred language is kept even when its catalogue is refused or absent, as for 1
        // and 6. A number above 6 becomes 0, and no path is given for it.
        EXPECT_EQ(Studio().language, c.language <= 6 ? static_cast<int>(c.language) : 0);
        if (c.language == 9) {
            EXPECT_TRUE(choice.cataloguePath.IsEmpty());
        }
        EXPECT_EQ(fw::StringTable::Instance().Load(34034), c.loaded ? "D'accord" : "OK") << c.language;
        // The next case may expect the built-in "OK", as 6 does straight after 5 has loaded a
        // catalogue.
        fw::StringTable::Instance().SetLanguage(0);
    }
}

TEST_F(Languages, HomeFolderWhenNotBesideTheProgram) {
    // Nothing is written to bin/, so the search has to go on to the home folder and add the
    // missing separator itself.
    folder.Write("home/QuintarResourceDEU.strings", Catalogue("1.0.0.0"));
    Prefer(4, folder.Path("home")); // no separator at the end
    const LanguageChoice choice =
        LoadLanguageResources(fw::Settings(), folder.Path("bin/").c_str(), Version("1.0.0.5"));
    EXPECT_TRUE(choice.loaded);
    EXPECT_EQ(choice.cataloguePath, folder.Path("home/QuintarResourceDEU.strings").c_str());
}

TEST(CommandLine, TheLastFileIsTheProjectAndOptionsAreNoFiles) {
    struct Case {
        // Arguments with a leading dash are skipped and take no value with them, so the path after
        // -geometry is still the project. After "--" a dash no longer marks an option, which makes
        // -odd.prj a file.
        std::vector<std::string> args;
        const char* project;
    } const cases[] = {
        {{}, ""},
        {{"a.prj"}, "a.prj"},
        {{"a.prj", "b.prj"}, "b.prj"},
        {{"-geometry", "/abs/x.prj", "--verbose"}, "/abs/x.prj"},
        {{"--", "-odd.prj"}, "-odd.prj"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseStudioCommandLine(c.args), c.project);
}

} // namespace
