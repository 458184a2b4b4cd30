/*
 * Maps wx's start, loop and exit calls onto InitInstance and ExitInstance. OnInit installs the
 * framework hooks before InitInstance, so startup code can already use them, and OnExit removes
 * them after ExitInstance. OnInit returns true even when InitInstance fails, so wx still goes on
 * to OnRun and OnExit.
 */
#include "ui/AppBase.h"

#include "ui/DocView.h"
#include "ui/WindowControls.h"

#include "fw/File.h"
#include "fw/Process.h"

#include <wx/docview.h>
#include <wx/image.h>

CAppBase::CAppBase(LPCTSTR lpszAppName) : CAppProfile(lpszAppName) {}

CAppBase::~CAppBase() = default;

CAppBase* AfxGetApp() {
    return dynamic_cast<CAppBase*>(wxTheApp);
}

CString CAppBase::GetCommandLineFile() const {
    return argc > 1 ? ToCString(argv[1]) : CString();
}

wxDocument* CAppBase::OpenDocumentFile(LPCTSTR lpszFileName) {
    if (!m_docManager || !lpszFileName || !*lpszFileName) return nullptr;
    const wxString path = ToWxString(lpszFileName);
    for (wxDocument* doc : m_docManager->GetDocumentsVector()) {
        if (doc->GetFilename() == path) {
            // A document already open under this path is activated instead of being loaded a
            // second time.
            if (wxView* view = doc->GetFirstView()) view->Activate(true);
            return doc;
        }
    }
    return m_docManager->CreateDocument(path, wxDOC_SILENT);
}

bool CAppBase::OnInit() {
    // wx's own option parsing is not used: the programs read their command line themselves.
    for (int i = 1; i < argc; ++i) {
        if (i > 1) m_lpCmdLine += ' ';
        // An argument holding a space gets its quotes back: the two arguments a b and c become "a
        // b" c.
        const CString arg = ToCString(argv[i]);
        if (arg.Find(' ') >= 0)
            m_lpCmdLine += "\"" + arg + "\"";
        else
            m_lpCmdLine += arg;
    }
    wxInitAllImageHandlers();
    m_docManager = std::make_unique<CDocManagerEx>();
    m_docManager->SetMaxDocsOpen(0x7fff);
    fw::SetReporter(&m_reporter);
    fw::SetFileRequestHandler(&m_fileRequests);
    fw::SetBusyCursorHook(&m_busyCursor);
    fw::SetClipboardHook(&m_clipboard);
    m_previousFileErrors =
        fw::BindFileErrorReporter([](const CString& text) { AfxMessageBox(text, MB_ICONERROR); });

    m_initOk = InitInstance() != FALSE;
    if (m_initOk && m_pMainWnd) SetTopWindow(m_pMainWnd);
    // OnRun decides: without a successful start the main loop is not entered.
    return true;
}

int CAppBase::OnRun() {
    int loopCode = 0;
    if (m_initOk && m_pMainWnd) loopCode = wxApp::OnRun();
    // Stored before the call so that ExitInstance can read the loop's code in m_nExitCode; its
    // return value then replaces it.
    m_nExitCode = loopCode;
    m_exited = true;
    m_nExitCode = ExitInstance();
    return m_nExitCode;
}

int CAppBase::OnExit() {
    // OnRun normally sets the flag, which keeps ExitInstance from running twice.
    if (!m_exited) {
        m_exited = true;
        m_nExitCode = ExitInstance();
    }
    fw::BindFileErrorReporter(m_previousFileErrors);
    fw::SetClipboardHook(nullptr);
    fw::SetBusyCursorHook(nullptr);
    fw::SetFileRequestHandler(nullptr);
    fw::SetReporter(nullptr);
    m_docManager.reset();
    return wxApp::OnExit();
}

void CAppBase::WinHelp(DWORD_PTR dwData, UINT nCmd) {
    (void)dwData, (void)nCmd; // topics and contexts all lead to the one guide
    if (!m_helpGuide.IsEmpty()) fw::ShellOpen(m_helpGuide);
}
