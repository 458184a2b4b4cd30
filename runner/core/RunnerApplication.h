// The window-free half of the runner's application object: start-up up to the main window, the
// command-line run, the interface language and the exit. The program's wx application object and
// the command line without a display both run it.
#pragma once

#include <vector>

#include "fw/Profile.h"
#include "fw/String.h"

#include "zelapi.h"

namespace runner {

inline constexpr const char* kLanguageVersionMismatch =
    "Language resource version does not match product version.\nDefaulting to English.";

// The runner's own texts (language 0) and their numbers.
inline constexpr UINT IDS_RUNNER_CAPTION = 128;
inline constexpr UINT IDS_FIELDS_EMPTY = 129;
inline constexpr UINT IDS_TAB_POSTPROCESS = 130;
inline constexpr UINT IDS_TAB_EMULATION = 131;
inline constexpr UINT IDS_TAB_CONVERSION = 132;
inline constexpr UINT IDS_EXECUTE_TIP = 133;
inline constexpr UINT IDS_CANCEL_TIP = 134;
inline constexpr UINT IDS_PREF_OK = 137;
inline constexpr UINT IDS_PREF_CANCEL = 138;
inline constexpr UINT IDS_BATCH_TITLE = 140;
inline constexpr UINT IDS_OVERWRITE = 141;
void RegisterRunnerStrings();

// What the About box shows.
struct AboutInfo {
    CString name;      // the program title
    CString version;   // "1.0.0.0"
    CString buildDate; // "Dec 21 2026"
};
AboutInfo GetAboutInfo();

class RunnerApplication {
public:
    // profile: the application's profile (registry key, recent files); programFolder: the folder of
    // the program file, ending in a separator (empty when unknown).
    RunnerApplication(CAppProfile& profile, const CString& programFolder);
    ~RunnerApplication();
    RunnerApplication(const RunnerApplication&) = delete;
    RunnerApplication& operator=(const RunnerApplication&) = delete;

    enum class Start {
        EndNow,     // a command-line run is over (ExitCode tells how it went)
        OpenWindow, // no command line: the main window comes next
    };
    // hasCommandLine: the program was given arguments; commandLine: their text.
    Start InitInstance(bool hasCommandLine, const CString& commandLine);
    // A command-line run of the program's arguments (argv without the program), each one name or option.
    Start InitInstance(const std::vector<CString>& arguments);
    // Releases what start-up acquired; a windowed run first saves the preferences it loaded.
    // Returns the exit code: the command-line run's, else windowExitCode.
    int ExitInstance(int windowExitCode = 0);

    // Chooses the interface language and puts its catalogue in front of the runner's own texts.
    void LoadLanguageResources();
    // The frame calls it while it is constructed; a command-line run before it runs.
    bool LoadFolderPreferences();
    bool SavePreferences();

    void AddRecentProject(const char* path);
    // The four entries of the recent-file list, most recent first, empty where not filled.
    int CopyRecentFiles(CStringArray& files) const;

    GlVar Context() const { return m_context; }
    const CString& ProgramFolder() const { return m_programFolder; }
    int LanguageNumber() const { return m_language; }
    bool LanguageCatalogueLoaded() const { return m_catalogueLoaded; }
    const CString& LanguageCataloguePath() const { return m_cataloguePath; }
    // Set by the Preferences dialog when a language button was clicked.
    void SetLanguageChanged() { m_languageChanged = true; }
    bool LanguageChanged() const { return m_languageChanged; }
    int ExitCode() const { return m_exitCode; }

private:
    // What every start shares: texts, engine context, settings key, language, engine folder.
    void StartUp(bool hasCommandLine);

    CAppProfile& m_profile;
    GlVar m_context = nullptr;
    CString m_programFolder;
    int m_language = 0;
    bool m_catalogueLoaded = false;
    CString m_cataloguePath;
    bool m_languageChanged = false;
    bool m_commandLineRun = false;
    bool m_preferencesLoaded = false;
    int m_exitCode = 0;
};

// The whole command-line run without a window: start-up, the job and the exit. Messages go to
// standard error; the value is the exit status.
int RunCommandLineProgram(int argc, const char* const* argv);

} // namespace runner
