#pragma once
// Application object of the programs: start-up and exit in the framework's order, the profile,
// the document manager and the bindings of reporter, file requests, busy cursor and clipboard.

#include "fw/Profile.h"
#include "fw/String.h"
#include "ui/MessageBoxes.h"
#include "ui/SystemBindings.h"

#include <wx/app.h>

#include <functional>
#include <memory>

class wxDocManager;
class wxDocTemplate;
class wxDocument;
class wxWindow;

class CAppBase : public wxApp, public CAppProfile {
public:
    explicit CAppBase(LPCTSTR lpszAppName = nullptr);
    ~CAppBase() override;

    // The program's start. False ends the program at once (ExitInstance still runs).
    virtual BOOL InitInstance() { return TRUE; }
    // The program's end; answers the exit code (by default the main loop's).
    virtual int ExitInstance() { return m_nExitCode; }

    // The raw command line: the arguments joined by blanks, an argument holding a blank
    // in double quotes.
    const CString& GetCommandLineText() const { return m_lpCmdLine; }
    // The first argument, or empty: the file the program was asked to open.
    CString GetCommandLineFile() const;

    // Templates register themselves with this manager when they are constructed.
    wxDocManager* GetDocManager() const { return m_docManager.get(); }
    // Opens the path as a document; an open document of that path is activated instead.
    // Null when the document layer refused it (it reported why).
    wxDocument* OpenDocumentFile(LPCTSTR lpszFileName);

    // The main window (frame or, for a dialog program, the dialog).
    wxWindow* m_pMainWnd = nullptr;

    // Registry base of the docking layout and workspace values ("DockingLayout").
    void SetRegistryBase(LPCTSTR lpszBase) { m_registryBase = lpszBase; }
    const CString& GetRegistryBase() const { return m_registryBase; }

    CWxReporter& Reporter() { return m_reporter; }

    // Help: there are no help books; a request opens the program's guide (a PDF or HTML file
    // set with SetHelpGuide) with the desktop's viewer, or does nothing without one.
    void SetHelpGuide(LPCTSTR lpszPath) { m_helpGuide = lpszPath ? lpszPath : ""; }
    const CString& GetHelpGuide() const { return m_helpGuide; }
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd);

protected:
    CString m_lpCmdLine;
    int m_nExitCode = 0;

private:
    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;

    std::unique_ptr<wxDocManager> m_docManager;
    CString m_registryBase;
    CString m_helpGuide;
    CWxReporter m_reporter;
    CWxFileRequests m_fileRequests;
    CWxBusyCursor m_busyCursor;
    CWxClipboard m_clipboard;
    std::function<void(const CString&)> m_previousFileErrors;
    bool m_initOk = false;
    bool m_exited = false;
};

// The application object, or null (headless code).
CAppBase* AfxGetApp();
