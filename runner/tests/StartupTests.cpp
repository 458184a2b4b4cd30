/*
 * Tests how the runner starts and ends without a window: which language catalogue a start picks,
 * what a damaged or mismatched one causes, and when preferences are written. The fixture's tests
 * share a temporary folder and a settings store, so catalogues and preferences have to be in place
 * before InitInstance, which settles the language and loads the texts. ExitInstance then gives the
 * status and saves preferences if they were loaded. A RecordingReporter made before the start
 * keeps the message boxes for counting and reading. The catalogue reader is also tested alone on
 * small files.
 */
#include "core/CommandLine.h"
#include "core/FolderPreferences.h"
#include "fw/LanguageCatalogue.h"
#include "core/RunnerApplication.h"

#include "TestFolder.h"

#include "fw/Reporter.h"
#include "fw/StringTable.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace runner;

namespace {

std::string ReleaseVersion(unsigned revision = 0, int buildDelta = 0) {
    const fw::ProductVersion v = fw::GetProductVersion();
    return std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
           std::to_string(v.build + buildDelta) + "." + std::to_string(revision);
}

// The version line has to come before the entries, or the reader answers Unreadable. The text in
// ok is put between the quotes as it is, so it must not hold a bare quote or backslash.
std::string Catalogue(const std::string& version, const char* ok) {
    return "# texts\nversion = " + version + "\n\n34034 = \"" + ok + "\"\n";
}

// Members are built in declaration order and programFolder is made from folder, so folder must
// stay first. The string table outlives a test; the destructor sets it back to language 0, which
// also covers tests that end without ExitInstance.
class Startup : public testing::Test {
protected:
    Startup() : programFolder(folder.Path("bin/")), profile("Sundrel") {}
    ~Startup() override { fw::StringTable::Instance().SetLanguage(0); }

    // With home null, HomeDirectory is left as it was rather than cleared.
    void Prefer(DWORD language, const char* home = nullptr) {
        fw::Settings().SetDWORD(kPreferencesKey, "Language", language);
        if (home) fw::Settings().SetString(kPreferencesKey, "HomeDirectory", home);
    }
    std::string Ok() const { return fw::StringTable::Instance().Load(34034).str(); }

    TestFolder folder;
    CString programFolder;
    CAppProfile profile;
};

// The language number and the loaded state are separate results: a start can keep number 3 while
// no catalogue is loaded.
struct LanguageCase {
    DWORD preference;
    const char* file; // catalogue written into the program folder, null for none
    bool sameRelease; // its version: the program's release (fourth part differs) or another
    int language;     // language number afterwards
    bool loaded;
    bool mismatchMessage;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a row. A null file
// gets words of its own, since streaming a null char pointer is undefined.
void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << "preference " << c.preference << " " << (c.file ? c.file : "no catalogue");
}

class Languages : public Startup, public testing::WithParamInterface<LanguageCase> {};

TEST_P(Languages, CatalogueChosenByPreference) {
    const LanguageCase& c = GetParam();
    if (c.file)
        folder.Write(std::string("bin/") + c.file,
                     Catalogue(c.sameRelease ? ReleaseVersion(7) : ReleaseVersion(0, 1), "Oui"));
    Prefer(c.preference);
    fw::RecordingReporter reporter;
    RunnerApplication app(profile, programFolder);
    app.InitInstance(false, "");
    EXPECT_EQ(app.LanguageNumber(), c.language);
    EXPECT_EQ(app.LanguageCatalogueLoaded(), c.loaded);
    EXPECT_EQ(Ok(), c.loaded ? "Oui" : "");
    // A wrong count leaves the test here, so Boxes()[0] is not read from an empty list.
    // ExitInstance is then skipped and the fixture's destructor resets the language.
    if (c.mismatchMessage) {
        ASSERT_EQ(reporter.Boxes().size(), 1u);
        EXPECT_EQ(reporter.LastText(), kLanguageVersionMismatch);
        EXPECT_EQ(reporter.Boxes()[0].request.Icon(), MB_ICONEXCLAMATION);
    } else {
        EXPECT_TRUE(reporter.Boxes().empty());
    }
    // ExitInstance itself must put the string table back to 0; this is checked before the
    // destructor would do the same.
    app.ExitInstance();
    EXPECT_EQ(fw::StringTable::Instance().GetLanguage(), 0);
}

// Rows 3 and 4 find no catalogue of their own language: the number stays and no box appears. Row 2
// finds one whose build is one too high, which is refused with a box. 7 and 0xFFFFFFFF fall back
// to 0 even with a French catalogue present.
INSTANTIATE_TEST_SUITE_P(
    Table, Languages,
    testing::Values(LanguageCase{1, "SundrelResourceFRA.strings", true, 1, true, false},
                    LanguageCase{5, "SundrelResourceITA.strings", true, 5, true, false},
                    LanguageCase{6, "SundrelResourceCHS.strings", true, 6, true, false},
                    LanguageCase{2, "SundrelResourceJPN.strings", false, 2, false, true},
                    LanguageCase{3, nullptr, true, 3, false, false},
                    LanguageCase{4, "SundrelResourceFRA.strings", true, 4, false, false},
                    LanguageCase{7, "SundrelResourceFRA.strings", true, 0, false, false},
                    LanguageCase{0xFFFFFFFFu, "SundrelResourceFRA.strings", true, 0, false, false},
                    LanguageCase{0, "SundrelResourceFRA.strings", true, 0, false, false}));

TEST_F(Startup, HomeFolderIsSearchedBeforeProgramFolder) {
    folder.Write("bin/SundrelResourceFRA.strings", Catalogue(ReleaseVersion(), "Bin"));
    folder.Write("home/SundrelResourceFRA.strings", Catalogue(ReleaseVersion(), "Home"));
    // The stored folder has no slash at its end, so the runner must add the separator to get the
    // path expected below.
    Prefer(1, folder.Path("home").c_str());
    RunnerApplication app(profile, programFolder);
    app.InitInstance(false, "");
    EXPECT_EQ(app.LanguageCataloguePath(), (folder.Path("home/SundrelResourceFRA.strings")).c_str());
    EXPECT_EQ(Ok(), "Home");
    app.ExitInstance();

    // A home folder stored by Windows keeps its form; the catalogue is looked up there.
    Prefer(1, "C:\\Post");
    // The French catalogue in bin/ is still there, yet nothing is loaded: once a home folder is
    // set, the start does not fall back to the program folder.
    RunnerApplication windows(profile, programFolder);
    windows.InitInstance(false, "");
    EXPECT_EQ(windows.LanguageCataloguePath(), "C:\\Post\\SundrelResourceFRA.strings");
    EXPECT_FALSE(windows.LanguageCatalogueLoaded());
}

TEST_F(Startup, LanguageComesFromEngineWithoutKey) {
    // The engine's language is global state. It is set before InitInstance, which takes it over
    // because no preference is stored, and put back to 0 before the checks so that later tests do
    // not inherit it.
    ZelAPI_POST_SetLanguageInp(1);
    folder.Write("bin/SundrelResourceFRA.strings", Catalogue(ReleaseVersion(), "Moteur"));
    RunnerApplication app(profile, programFolder);
    app.InitInstance(false, "");
    ZelAPI_POST_SetLanguageInp(0);
    EXPECT_EQ(app.LanguageNumber(), 1);
    EXPECT_EQ(Ok(), "Moteur");
}

TEST_F(Startup, DamagedCatalogueIsReportedAndEnglishStays) {
    // The version matches, so the one box expected can only come from the entry without quotes,
    // and it has to name that entry's line.
    folder.Write("bin/SundrelResourceDEU.strings",
                 "version = " + ReleaseVersion() + "\n34034 = OK without quotes\n");
    Prefer(4);
    fw::RecordingReporter reporter;
    RunnerApplication app(profile, programFolder);
    app.InitInstance(false, "");
    EXPECT_FALSE(app.LanguageCatalogueLoaded());
    ASSERT_EQ(reporter.Boxes().size(), 1u);
    EXPECT_NE(reporter.LastText().Find("line 2"), -1);
}

TEST(CatalogueFile, Entries) {
    struct Case {
        const char* text;
        fw::CatalogueResult result;
        const char* text34034;
    };
    // Without a version line ahead of the entries the result is Unreadable; after a good version
    // line, a bad entry makes it Damaged. The first row reads back as a "b", a line feed, a tab, c
    // and one backslash. The ELF literal is split because E is a hex digit and would be taken into
    // the \x7f escape.
    const Case cases[] = {
        {"version = 1.2.3\n34034 = \"a \\\"b\\\"\\n\\tc\\\\\"\r\n", fw::CatalogueResult::Loaded,
         "a \"b\"\n\tc\\"},
        {"# only\n\nversion=1.0\n", fw::CatalogueResult::Loaded, nullptr},
        {"34034 = \"x\"\nversion = 1.0\n", fw::CatalogueResult::Unreadable, nullptr},
        {"", fw::CatalogueResult::Unreadable, nullptr},
        {"\x7f"
         "ELF binary",
         fw::CatalogueResult::Unreadable, nullptr},
        {"version = 1.0\nabc = \"x\"\n", fw::CatalogueResult::Damaged, nullptr},
        {"version = 1.0\n1 = \"bad \\q escape\"\n", fw::CatalogueResult::Damaged, nullptr},
        {"version = 1.0\n1 = \"open\n", fw::CatalogueResult::Damaged, nullptr},
        {"version = 1.0\n99999999999 = \"x\"\n", fw::CatalogueResult::Damaged, nullptr},
    };
    TestFolder folder;
    for (const Case& c : cases) {
        const std::string path = folder.Write("c.strings", c.text);
        fw::StringCatalogue catalogue;
        CString error;
        EXPECT_EQ(fw::ReadLanguageCatalogue(path.c_str(), 1, catalogue, error), c.result) << c.text;
        // An error text goes with Damaged alone; an unreadable file leaves it empty.
        EXPECT_EQ(error.IsEmpty(), c.result != fw::CatalogueResult::Damaged) << c.text;
        CString found;
        EXPECT_EQ(catalogue.Find(34034, found), c.text34034 != nullptr) << c.text;
        if (c.text34034) {
            EXPECT_EQ(found, c.text34034);
        }
    }
    fw::StringCatalogue catalogue;
    CString error;
    EXPECT_EQ(fw::ReadLanguageCatalogue(folder.Path("missing.strings").c_str(), 1, catalogue, error),
              fw::CatalogueResult::Unreadable);
}

TEST_F(Startup, CommandLineRunNeverWritesPreferences) {
    // This creates the preferences key, so the check at the end is about a single missing value
    // and not a missing key.
    fw::Settings().SetString(kPreferencesKey, "HomeDirectory", "/h/");
    fw::RecordingReporter reporter;
    RunnerApplication app(profile, programFolder);
    EXPECT_EQ(app.InitInstance(true, "/?:"), RunnerApplication::Start::EndNow);
    EXPECT_EQ(app.ExitInstance(), kRunSucceeded);
    EXPECT_EQ(reporter.Boxes().size(), 1u); // the usage text
    CString value;
    EXPECT_FALSE(fw::Settings().QueryString(kPreferencesKey, "ProjDirectory", value));
}

// The status of a failed run comes out through ExitInstance, not through the value InitInstance
// returns.
TEST_F(Startup, FailedCommandLineRunGivesFailureStatus) {
    fw::RecordingReporter reporter;
    RunnerApplication app(profile, programFolder);
    const std::string missing = folder.Path("missing.prj");
    app.InitInstance(true, CString(missing + " " + folder.Path("missing.apt")));
    EXPECT_EQ(app.ExitInstance(), kRunFailed);
}

TEST_F(Startup, WindowedRunSavesOnlyPreferencesItLoaded) {
    {
        RunnerApplication app(profile, programFolder);
        EXPECT_EQ(app.InitInstance(false, ""), RunnerApplication::Start::OpenWindow);
        // The caller's code 5 passes through. LoadFolderPreferences was not called in this run, so
        // nothing is written and the key stays absent.
        EXPECT_EQ(app.ExitInstance(5), 5);
    }
    EXPECT_FALSE(fw::Settings().KeyExists(kPreferencesKey));
    {
        // No key yet: the engine's own values are the ones written.
        RunnerApplication app(profile, programFolder);
        app.InitInstance(false, "");
        ZelAPI_POST_SetMallocUsrDir(8);
        ZelAPI_POST_SetUsrDir("/u/");
        EXPECT_FALSE(app.LoadFolderPreferences());
        app.ExitInstance();
    }
    CString value;
    ASSERT_TRUE(fw::Settings().QueryString(kPreferencesKey, "UsrDirectory", value));
    EXPECT_EQ(value, "/u/");
}

TEST_F(Startup, OlderKeyIsCopiedAndRecentFilesKeepFour) {
    fw::Settings().SetString("SOFTWARE\\Zelwerks\\Sundrel\\Preferences", "CnfEdit", "vi");
    fw::Settings().Flush();
    RunnerApplication app(profile, programFolder);
    app.InitInstance(false, "");
    CString value;
    ASSERT_TRUE(fw::Settings().QueryString(kPreferencesKey, "CnfEdit", value));
    EXPECT_EQ(value, "vi");

    for (const char* p : {"/a.prj", "/b.prj", "/c.prj", "/d.prj", "/e.prj"})
        app.AddRecentProject(p);
    CStringArray files;
    files.Add("before");
    EXPECT_EQ(app.CopyRecentFiles(files), 4);
    ASSERT_EQ(files.GetSize(), 5);
    EXPECT_EQ(files[1], "/e.prj");
    EXPECT_EQ(files[4], "/b.prj");
}

} // namespace
