/*
 * Starts the studio, routes its file commands and writes pending state at exit. The constructor
 * binds command ids to handlers, while InitInstance loads language and settings, creates the main
 * frame, shows the splash and then opens a project named on the command line. The handlers find
 * the frame through m_pMainWnd and the project through GetActiveProjectDoc. Whether a run is in
 * progress, read from the frame, decides if New Post and Open may act.
 */
#include "QuintarApp.h"

#include "macros/MacroStrings.h"

#include "ChildFrame.h"
#include "MainFrame.h"
#include "PreferencesDlg.h"

#include "controller/MemberRegisterList.h"
#include "controller/app/AptStatementsDlg.h"
#include "controller/ui/UserDialogView.h"
#include "core/NewPostWizard.h"
#include "core/Preferences.h"
#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioRibbon.h"
#include "core/StudioStart.h"
#include "core/StudioState.h"
#include "core/StudioStrings.h"
#include "settings/app/SettingsCommands.h"
#include "wizard/app/WizardPagesView.h"

#include "fw/FileSystem.h"
#include "fw/Reporter.h"
#include "fw/Settings.h"
#include "fw/StringTable.h"
#include "ui/Commands.h"
#include "ui/DockingLayout.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

using namespace quintar;

namespace {

wxString FromUtf8(const char* text) {
    return wxString::FromUTF8(text ? text : "");
}

CString ToCString(const wxString& text) {
    return CString(text.utf8_str().data());
}

// A null and an empty language string both give the fallback, so a dialog text is never blank for
// want of a translation.
CString LanguageText(int number, const char* fallback) {
    const char* text = ZelAPI_LangGetString(number);
    return text && *text ? CString(text) : CString(fallback);
}

} // namespace

CQuintarApp* QuintarApp() {
    return dynamic_cast<CQuintarApp*>(AfxGetApp());
}

// The timer starts at the end of the constructor and its handler calls EndModal, so the window has
// to be shown with ShowModal soon after it is created.
CSplashWnd::CSplashWnd(wxWindow* parent, int delayMs)
    : wxDialog(parent, wxID_ANY, "Quintar", wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE),
      m_timer(this, 100) {
    SetClientSize(wxDLG_UNIT(this, wxSize(277, 206)));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* title = new wxStaticText(this, wxID_ANY, "Quintar");
    title->SetFont(title->GetFont().Scaled(3.0f).Bold());
    sizer->AddStretchSpacer();
    sizer->Add(title, 0, wxALIGN_CENTRE | wxALL, 10);
    sizer->Add(new wxStaticText(this, wxID_ANY, FromUtf8(fw::GetProductVersion().ToString().GetString())), 0,
               wxALIGN_CENTRE | wxALL, 4);
    sizer->AddStretchSpacer();
    SetSizer(sizer);
    CentreOnScreen();
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        m_timer.Stop();
        EndModal(wxID_OK);
    });
    m_timer.StartOnce(delayMs);
}

// No frame exists yet when the commands are bound, so the lambdas look up the frame and the
// document manager each time they run.
CQuintarApp::CQuintarApp() : CAppBase("Quintar") {
    fw::SetSettingsProgramName("Quintar");
    BindCommand(this, ID_FILE_NEW_POST, [this] {
        if (CMainFrame* frame = Frame(); frame && NoRunInProgress()) frame->RunNewPostWizard();
    });
    BindCommand(this, ID_FILE_NEW_DOCUMENT, [this] {
        if (GetDocManager()) GetDocManager()->CreateDocument(wxEmptyString, wxDOC_NEW);
    });
    BindCommand(this, ID_FILE_OPEN, [this] {
        if (NoRunInProgress()) OnFileOpenProject();
    });
    BindCommand(this, ID_FILE_CLOSE_PROJECT, [this] { OnFileCloseProject(); });
    BindCommand(this, ID_FILE_SAVE_PROJECT, [this] { OnFileSaveProject(); });
    BindCommand(this, ID_FILE_SAVE_PROJECT_AS, [this] { OnFileSaveProjectAs(); });
    BindCommand(this, ID_APP_ABOUT, [this] { OnAppAbout(); });
    BindCommand(this, ID_PREFERENCES, [this] { OnPreferences(); });
    BindCommand(this, ID_APP_EXIT, [this] {
        if (m_pMainWnd) m_pMainWnd->Close();
    });
    // The menu state uses the same test as the two handlers above, which repeat it when the
    // command arrives.
    for (UINT id : {ID_FILE_NEW_POST, ID_FILE_OPEN})
        BindCommandUI(this, id, [this](wxUpdateUIEvent& e) { e.Enable(NoRunInProgress()); });
    for (UINT id : {ID_FILE_CLOSE_PROJECT, ID_FILE_SAVE_PROJECT, ID_FILE_SAVE_PROJECT_AS})
        BindCommandUI(this, id,
                      [this](wxUpdateUIEvent& e) { e.Enable(Studio().projectLoaded && NoRunInProgress()); });
}

CMainFrame* CQuintarApp::Frame() const {
    return dynamic_cast<CMainFrame*>(m_pMainWnd);
}

// Without a main frame there can be no run, so the answer is true.
bool CQuintarApp::NoRunInProgress() const {
    CMainFrame* frame = Frame();
    return !frame || !frame->Runs().state.runInProgress;
}

// The order matters: the program folder is needed by the language loading, the language decides
// the registry base, and the frame must exist before the document template that takes it as
// parent. Returning FALSE without a document manager happens before a window is created.
BOOL CQuintarApp::InitInstance() {
    RegisterStudioStrings();
    RegisterMacroStrings();
    controller::ConnectMemberRegisterList();
    m_programFolder = fw::GetProgramFolder();
    CopyOlderSettings();
    SetRegistryKey("Zelcorp 83");
    LoadStdProfileSettings(4);
    const LanguageChoice language = LoadLanguageResources(Store(), m_programFolder);
    // The base is derived from the language just loaded, so this cannot move above
    // LoadLanguageResources.
    SetRegistryBase(DockingLayoutBaseForLanguage(language.language));
    StoreModuleDirectory(m_programFolder.GetString());

    wxDocManager* docs = GetDocManager();
    if (!docs) return FALSE;
    auto* frame = new CMainFrame(docs);
    m_pMainWnd = frame;
    new CMultiDocTemplate<CQuintarDocument, CChildFrame, CQuintarView>(
        docs, "\nQuintar\nQuintar\nQuintar Files (*.prj)\n.prj\nQuintar.Document\nQuintar.Document", frame);

    std::vector<std::string> arguments;
    // argv[0] is the program itself, so the arguments start at 1.
    for (int i = 1; i < argc; ++i)
        arguments.push_back(argv[i].utf8_string());
    m_startupProject = ParseStudioCommandLine(arguments);

    frame->Show();
    // Paints the frame at once, so it is already drawn behind the splash.
    frame->Update();
    {
        // ShowModal blocks until the timer ends it, and the inner scope destroys the splash before
        // a project is opened.
        CSplashWnd splash(frame, m_splashDelay);
        splash.ShowModal();
    }
    if (!m_startupProject.IsEmpty()) frame->OpenProject(m_startupProject);
    return TRUE;
}

// Preferences are written when they were changed. A clicked language choice also clears the
// docking layouts stored under the current registry base. Both steps come before the base class
// shuts down.
int CQuintarApp::ExitInstance() {
    StudioGlobals& studio = Studio();
    if (studio.preferencesChanged) WritePreferences(Store());
    if (studio.languageChoiceClicked) {
        CDockingLayoutStore layouts(Store(),
                                    CDockingLayoutStore::BaseKeyOf(*this, GetRegistryBase()).GetString());
        layouts.Clear();
    }
    studio.languageChoiceClicked = 0;
    return CAppBase::ExitInstance();
}

void CQuintarApp::OnFileOpenProject() {
    CString folder;
    // The first opening starts in the engine's ProjDirectory, later ones in the last folder used.
    // OnPreferences sets the flag again on OK, so ProjDirectory is then read anew.
    if (m_openFirstUse) {
        m_openFirstUse = false;
        const char* projects = ZelAPI_Get_Mfg()->ProjDirectory;
        folder = projects ? projects : "";
        m_openFilter = 1;
    } else {
        folder = m_openFolder;
    }
    const CString projects = LanguageText(1104, "Project files");
    const CString all = LanguageText(1105, "All files");
    const wxString filter =
        FromUtf8((projects + " (*.lib,*.prj,*.ce)|*.lib;*.prj;*.ce|" + all + " (*.*)|*").GetString());
    wxFileDialog dialog(m_pMainWnd, FromUtf8(LanguageText(1106, "Open").GetString()),
                        FromUtf8(folder.GetString()), wxEmptyString, filter,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // m_openFilter counts from 1 while wxWidgets counts from 0: the initial 1 selects index 0, the
    // project files. The value is converted back after OK.
    dialog.SetFilterIndex(m_openFilter - 1);
    if (dialog.ShowModal() != wxID_OK) return;
    const CString path = ToCString(dialog.GetPath());
    if (path.IsEmpty()) return;
    m_openFolder = ToCString(wxFileName(dialog.GetPath()).GetPath());
    m_openFilter = dialog.GetFilterIndex() + 1;
    // Folder and filter are already remembered here, so they are kept even if the file turns out
    // not to be openable.
    if (CheckFileCanOpen(path.GetString())) Frame()->OpenProject(path);
}

void CQuintarApp::OnFileCloseProject() {
    if (CQuintarDoc* doc = GetActiveProjectDoc()) doc->CloseProject();
    // Reset after the close attempt, and also when there was no document, so an aborted close does
    // not linger into a later operation.
    Studio().closeAborted = 0;
}

void CQuintarApp::OnFileSaveProject() {
    if (CQuintarDoc* doc = GetActiveProjectDoc()) doc->SaveProject("");
}

void CQuintarApp::OnFileSaveProjectAs() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    if (!doc) return;
    const CString all = LanguageText(1105, "All files");
    // wxFD_OVERWRITE_PROMPT is not set, so the dialog does not ask about an existing file; the
    // question is asked below, and any answer but Yes gives up the save.
    wxFileDialog dialog(m_pMainWnd, FromUtf8(LanguageText(1107, "Save As").GetString()), wxEmptyString,
                        wxEmptyString, FromUtf8((all + "  (*.*)|*").GetString()), wxFD_SAVE);
    if (dialog.ShowModal() != wxID_OK) return;
    const CString path = ToCString(dialog.GetPath());
    if (path.IsEmpty()) return;
    if (ZelAPI_POST_SioExist(doc->Context(), path.GetString())) {
        const CString question = path + LoadStudioString(IDS_OVERWRITE);
        if (AppMessageBox(question.GetString(), nullptr, 4, 32) != IDYES) return;
    }
    doc->SaveProject(path.GetString());
}

void CQuintarApp::OnAppAbout() {
    const CString text = "Quintar\nVersion " + fw::GetProductVersion().ToString() + "\n" + fw::GetBuildDate();
    AppMessageBox(text.GetString(), nullptr, 0, 64);
}

void CQuintarApp::OnPreferences() {
    CPreferencesDlg& dialog = CPreferencesDlg::Instance(m_pMainWnd);
    if (dialog.ShowModal() == wxID_OK) m_openFirstUse = true;
}

// The last step goes to the APT definition step if its page has a class. Other steps are first
// offered to RunWizardPage; a negative result means no answer from there, and the settings dialogs
// take the step.
int CQuintarApp::PostWizardStepDialog(int step) {
    // The wizard's own pages are steps 1, 3, 4 and 5; the settings dialogs the others.
    const WizardPage page = WizardPageOfStep(step, WizardState(), Studio().emulatorMode);
    if (step == kWizardSteps && page.pageClass) return controller::RunAptDefinitionStep(m_pMainWnd, WizardState());
    const int result = quintar::wizard::RunWizardPage(m_pMainWnd, page, WizardState());
    if (result >= 0) return result;
    return quintar::settings::RunWizardStepDialog(m_pMainWnd, page, WizardState());
}

// The pointer only decides whether a dialog is shown; the modal call itself gets just the parent
// window.
void CQuintarApp::ShowUserDialog(ZelUserDialog* dialog) {
    if (dialog) controller::ShowUserDialogModal(m_pMainWnd);
}
