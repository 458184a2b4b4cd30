#include "core/RunnerApplication.h"

#include "core/CommandLine.h"
#include "core/FolderPreferences.h"
#include "fw/LanguageCatalogue.h"
#include "core/RunnerEngine.h"

#include "fw/Environment.h"
#include "fw/FileSystem.h"
#include "fw/Reporter.h"
#include "fw/Settings.h"
#include "fw/StringTable.h"

#include <cstring>
#include <vector>

namespace runner {

void RegisterRunnerStrings() {
    fw::StringTable::Instance().Register(0, {{AFX_IDS_APP_TITLE, "Sundrel"},
                                             {IDS_RUNNER_CAPTION, "Sundrel"},
                                             {IDS_FIELDS_EMPTY, "Field(s) cannot be empty"},
                                             {IDS_TAB_POSTPROCESS, "Postprocess"},
                                             {IDS_TAB_EMULATION, "Controller Emulation"},
                                             {IDS_TAB_CONVERSION, "ISO Conversion"},
                                             {IDS_EXECUTE_TIP, "Execute File"},
                                             {IDS_CANCEL_TIP, "Stop execution, or exit"},
                                             {IDS_PREF_OK, "OK"},
                                             {IDS_PREF_CANCEL, "Cancel"},
                                             {IDS_BATCH_TITLE, "Batch Processing"},
                                             {IDS_OVERWRITE, "exists. \nDo you want to overwrite?"}});
}

AboutInfo GetAboutInfo() {
    return {fw::GetAppTitle(), fw::GetProductVersion().ToString(), fw::GetBuildDate()};
}

RunnerApplication::RunnerApplication(CAppProfile& profile, const CString& programFolder)
    : m_profile(profile), m_programFolder(programFolder) {}

RunnerApplication::~RunnerApplication() {
    if (m_context) ZelAPI_DeleteGlobalVar(m_context);
}

RunnerApplication::Start RunnerApplication::InitInstance(bool hasCommandLine, const CString& commandLine) {
    StartUp(hasCommandLine);
    if (!hasCommandLine) return Start::OpenWindow;
    LoadFolderPreferences();
    RunnerEngine engine(m_context);
    m_exitCode = RunFromCommandLine(commandLine.GetString(), engine);
    return Start::EndNow;
}

RunnerApplication::Start RunnerApplication::InitInstance(const std::vector<CString>& arguments) {
    StartUp(true);
    LoadFolderPreferences();
    RunnerEngine engine(m_context);
    m_exitCode = RunFromCommandLineArguments(arguments, engine);
    return Start::EndNow;
}

void RunnerApplication::StartUp(bool hasCommandLine) {
    RegisterRunnerStrings();
    m_context = ZelAPI_CreatGlobalVar();
    m_commandLineRun = hasCommandLine;

    std::vector<char> older(kOlderRunnerKey, kOlderRunnerKey + strlen(kOlderRunnerKey) + 1);
    std::vector<char> current(kRunnerKey, kRunnerKey + strlen(kRunnerKey) + 1);
    ZelAPI_CopyRegistryKey(older.data(), current.data(), 0);

    m_profile.SetRegistryKey("Zelcorp 83");
    m_profile.LoadStdProfileSettings(4);
    LoadLanguageResources();
    SetEngineApplicationFolder(m_programFolder);
}

int RunnerApplication::ExitInstance(int windowExitCode) {
    // The stored folders are rewritten only from values that were read from them in this run.
    if (!m_commandLineRun && m_preferencesLoaded) SavePreferences();
    if (m_catalogueLoaded) {
        fw::StringTable::Instance().SetLanguage(fw::kEnglish);
        m_catalogueLoaded = false;
    }
    if (m_context) {
        ZelAPI_DeleteGlobalVar(m_context);
        m_context = nullptr;
    }
    return m_commandLineRun ? m_exitCode : windowExitCode;
}

void RunnerApplication::LoadLanguageResources() {
    m_language = fw::kEnglish;
    m_catalogueLoaded = false;
    m_cataloguePath.Empty();
    CString home;
    fw::SettingsKey key(m_profile.Store());
    if (ZelAPI_POST_ConFigi(m_context, m_programFolder.GetString()) == 0 && key.Open(kPreferencesKey)) {
        if (key.QueryStringValue("HomeDirectory", home)) home = WithFolderEnd(home);
        DWORD number = 0;
        if (key.QueryDWORDValue("Language", number)) m_language = static_cast<int>(number);
    } else {
        m_language = ZelAPI_POST_GetLanguageInp();
    }
    if (m_language < fw::kFrench || m_language > fw::kChinese) {
        m_language = fw::kEnglish;
        return;
    }
    // Only the home or the program folder is searched: texts from the current folder would let
    // whoever starts the program choose them.
    const CString folder = !home.IsEmpty() ? home : m_programFolder;
    if (folder.IsEmpty()) return;
    m_cataloguePath = folder + fw::LanguageCatalogueName("Sundrel", m_language);

    fw::StringCatalogue catalogue;
    CString error;
    switch (fw::ReadLanguageCatalogue(m_cataloguePath.GetString(), m_language, catalogue, error)) {
    case fw::CatalogueResult::Unreadable:
        return;
    case fw::CatalogueResult::Damaged:
        AfxMessageBox((error + "\nDefaulting to English.").GetString(), MB_ICONEXCLAMATION);
        return;
    case fw::CatalogueResult::Loaded:
        break;
    }
    if (!catalogue.GetVersion().SameRelease(fw::GetProductVersion())) {
        AfxMessageBox(kLanguageVersionMismatch, MB_ICONEXCLAMATION);
        return;
    }
    fw::StringTable& table = fw::StringTable::Instance();
    table.Register(catalogue);
    m_catalogueLoaded = table.SetLanguage(m_language);
}

bool RunnerApplication::LoadFolderPreferences() {
    m_preferencesLoaded = true;
    return runner::LoadFolderPreferences(m_context, m_programFolder, m_profile.Store());
}

bool RunnerApplication::SavePreferences() {
    return runner::SavePreferences(m_context, m_profile.Store());
}

void RunnerApplication::AddRecentProject(const char* path) {
    m_profile.AddToRecentFileList(path);
}

int RunnerApplication::CopyRecentFiles(CStringArray& files) const {
    return m_profile.CopyRecentFiles(files);
}

int RunCommandLineProgram(int argc, const char* const* argv) {
    fw::SetSettingsProgramName("Sundrel");
    int code = 0;
    {
        CAppProfile profile("Sundrel");
        RunnerApplication app(profile, fw::GetProgramFolder());
        app.InitInstance(std::vector<CString>(argv + 1, argv + argc));
        code = app.ExitInstance();
    }
    fw::SetSettingsProgramName("");
    return code;
}

} // namespace runner
