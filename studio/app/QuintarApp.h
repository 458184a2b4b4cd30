// Quintar's application object: start-up in the studio's order, the file commands and the exit.
#pragma once

#include "fw/String.h"

#include "ui/AppBase.h"

#include "zelapi.h"

#include <wx/dialog.h>
#include <wx/timer.h>

class CMainFrame;

inline constexpr UINT ID_FILE_NEW_DOCUMENT = 57600;
inline constexpr int kSplashDelayMs = 4000;

// The splash window: closes itself after the delay.
class CSplashWnd : public wxDialog {
public:
    CSplashWnd(wxWindow* parent, int delayMs);

private:
    wxTimer m_timer;
};

class CQuintarApp : public CAppBase {
public:
    CQuintarApp();

    BOOL InitInstance() override;
    int ExitInstance() override;

    const CString& ProgramFolder() const { return m_programFolder; }
    const CString& StartupProject() const { return m_startupProject; }
    CMainFrame* Frame() const;
    // Splash delay; tests may shorten it.
    void SetSplashDelay(int ms) { m_splashDelay = ms; }

    // The file commands.
    void OnFileOpenProject();
    void OnFileCloseProject();
    void OnFileSaveProject();
    void OnFileSaveProjectAs();
    void OnAppAbout();
    void OnPreferences();

    // A step of the new-post wizard: 1 Next, 2 Back, anything else ends. The step dialogs are the
    // settings dialogs, which are not part of this program yet: the wizard ends at once.
    int PostWizardStepDialog(int step);
    // The engine's user dialog of a command.
    void ShowUserDialog(ZelUserDialog* dialog);

private:
    bool NoRunInProgress() const;

    CString m_programFolder;
    CString m_startupProject;
    int m_splashDelay = kSplashDelayMs;
    // The Open dialog's memory.
    bool m_openFirstUse = true;
    CString m_openFolder;
    int m_openFilter = 1;
};

CQuintarApp* QuintarApp();
