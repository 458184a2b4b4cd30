// The runner's application object.
#pragma once

#include "core/RunnerApplication.h"

#include "ui/AppBase.h"
#include "ui/PrintLayout.h"

// The framework's command ids the application handles.
inline constexpr UINT ID_FILE_NEW = 57600;
inline constexpr UINT ID_FILE_OPEN = 57601;
inline constexpr UINT ID_FILE_PRINT_SETUP = 57606;
inline constexpr UINT ID_APP_ABOUT = 57664;

class CTabControlApp : public CAppBase {
public:
    CTabControlApp();

    BOOL InitInstance() override;
    int ExitInstance() override;

    // The About command (57664): the About box, modally.
    void OnAppAbout();

    runner::RunnerApplication& Runner() { return m_runner; }

private:
    runner::RunnerApplication m_runner;
    CPrintSetup m_printSetup;
};
