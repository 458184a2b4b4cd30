#pragma once
// The machine builder's application: start-up, the file commands that change which model is open
// (New, Open, the recent machines and the model named on the command line), and help.

#include "ui/AppBase.h"
#include "ui/PrintLayout.h"

class CMainFrame;
class CMyglDoc;
class wxDocument;

class CMyglApp : public CAppBase {
public:
    CMyglApp();

    BOOL InitInstance() override;
    int ExitInstance() override;
    void WinHelp(DWORD_PTR dwData, UINT nCmd) override;

    void OnFileNew();
    void OnFileOpen();
    // Opens the path of a recent entry; a failing entry leaves the list. False when nothing opened.
    bool OpenRecentPath(const CString& path);
    // Opens, solves and shows the model named on the command line.
    void OpenFromCommandLine(CString path);
    CPrintSetup& PrintSetup() { return m_printSetup; }

private:
    // Offers the active model's changes for saving; false when the user kept it open (Cancel).
    bool ConfirmReplaceModel(CMyglDoc*& old);
    // The new model replaces the old one; without a new one the old stays.
    void ReplaceModel(CMyglDoc* old, wxDocument* opened);
    void ModelOpened();

    CPrintSetup m_printSetup;
};
