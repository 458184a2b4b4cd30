#include "TabControlApp.h"

#include "AboutDlg.h"
#include "MainFrame.h"
#include "TabControlView.h"

#include "ui/Commands.h"
#include "ui/DockingLayout.h"

#include "fw/FileSystem.h"
#include "fw/Reporter.h"
#include "fw/Settings.h"

#include <wx/docview.h>

#include <vector>

CTabControlApp::CTabControlApp() : CAppBase("Sundrel"), m_runner(*this, fw::GetProgramFolder()) {
    fw::SetSettingsProgramName("Sundrel");
    // The application's command table: About and the framework's File New, File Open and Print Setup.
    BindCommand(this, ID_APP_ABOUT, [this] { OnAppAbout(); });
    BindCommand(this, ID_FILE_NEW, [this] {
        if (GetDocManager()) GetDocManager()->CreateNewDocument();
    });
    BindCommand(this, ID_FILE_OPEN, [this] {
        if (!GetDocManager()) return;
        wxCommandEvent open;
        GetDocManager()->OnFileOpen(open);
    });
    BindCommand(this, ID_FILE_PRINT_SETUP, [this] { m_printSetup.PageSetup(m_pMainWnd); });
}

void CTabControlApp::OnAppAbout() {
    CAboutDlg dlg(m_pMainWnd);
    dlg.DoModal();
}

BOOL CTabControlApp::InitInstance() {
    const CString commandLine = GetCommandLineText();
    const bool hasCommandLine = argc > 1;
    runner::RunnerApplication::Start start;
    if (hasCommandLine) {
        // Nobody is there to answer a box: every message of the run goes to standard error.
        fw::ConsoleReporter console;
        fw::ScopedReporter bound(console);
        std::vector<CString> arguments;
        for (int i = 1; i < argc; ++i)
            arguments.emplace_back(argv[i].utf8_str().data());
        start = m_runner.InitInstance(arguments);
    } else {
        start = m_runner.InitInstance(false, commandLine);
    }
    SetRegistryBase(DockingLayoutBaseForLanguage(m_runner.LanguageNumber()));
    if (start == runner::RunnerApplication::Start::EndNow) return FALSE;

    // The single-document template puts the view of the first document into the main frame; the
    // frame loads the folder preferences while it is constructed.
    wxDocManager* docs = GetDocManager();
    if (!docs) return FALSE;
    auto* frame = new CMainFrame;
    m_pMainWnd = frame;
    new CSingleDocTemplate<CRunnerDoc, CTabControlView>(docs, "\nSundrel\nSundrel", frame);
    if (!docs->CreateDocument(wxEmptyString, wxDOC_NEW)) return FALSE;
    m_pMainWnd->Show();
    m_pMainWnd->Update();
    return TRUE;
}

int CTabControlApp::ExitInstance() {
    const bool languageChanged = m_runner.LanguageChanged();
    const int code = m_runner.ExitInstance(CAppBase::ExitInstance());
    if (languageChanged) {
        // The next start builds the docking layout afresh for the new language.
        CDockingLayoutStore layouts(Store(),
                                    CDockingLayoutStore::BaseKeyOf(*this, GetRegistryBase()).GetString());
        layouts.Clear();
    }
    return code;
}
