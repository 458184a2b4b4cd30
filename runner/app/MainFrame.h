// The runner's single main window: menu, toolbar and a status bar whose right end shows the run's
// percentage and progress bar; the engine's progress and message-box callbacks; the looks, the unify
// tool, and the close that waits for a run to stop.
#pragma once

#include "fw/String.h"
#include "fw/Types.h"

#include <wx/frame.h>

class CStatusBarEx;
class wxGauge;

inline constexpr UINT ID_LOOK_LIGHT = 32827;
inline constexpr UINT ID_LOOK_GRAY = 32828;
inline constexpr UINT ID_LOOK_DARK = 32829;
inline constexpr UINT ID_LOOK_BLUE = 32830;
inline constexpr UINT ID_LOOK_LAST = 32838;
inline constexpr UINT ID_PREFERENCES = 32854;
inline constexpr UINT ID_BATCH_PROCESSING = 32860;
inline constexpr UINT ID_UNIFY = 32861;
// The status bar toggle (the framework's own number lies outside the command ranges).
inline constexpr UINT ID_VIEW_STATUS_BAR = 32870;
inline constexpr UINT ID_APP_EXIT = 57665;
inline constexpr UINT WM_PROGRESS_MESSAGE = 32859;

class CMainFrame : public wxFrame {
public:
    CMainFrame();
    ~CMainFrame() override;

    // kind 0 reset, 4 percent, 5 no length.
    void ShowRunProgress(int kind, int value);
    void OnRunnerLook(UINT command);
    void OnUnify();
    UINT CurrentLook() const { return m_look; }
    // The engine look of a look command.
    static int EngineLookOf(UINT command);

    wxGauge* ProgressBar() const { return m_progress; }

    // Marks a modal dialog of the frame that can run the engine: a close asked for meanwhile is
    // carried out once the dialog has closed.
    class ScopedDialog {
    public:
        explicit ScopedDialog(CMainFrame* frame);
        ~ScopedDialog();
        ScopedDialog(const ScopedDialog&) = delete;
        ScopedDialog& operator=(const ScopedDialog&) = delete;

    private:
        CMainFrame* m_frame;
    };
    CString PercentText() const;

private:
    bool CreateStatusBarPanes();
    void UpdateProgressPanes();
    void OnCloseWindow(class wxCloseEvent& event);
    // Closes from the event loop once no run and no dialog of the frame is on the stack.
    void CloseWhenIdle();

    CStatusBarEx* m_statusBar = nullptr;
    wxGauge* m_progress = nullptr;
    int m_percentPane = -1;
    UINT m_look = ID_LOOK_GRAY;
    int m_dialogs = 0;
};

// Registered with the engine by the frame.
void EngineProgressCallback(void* handle, int value);
int EngineMessageBoxCallback(const char* text, const char* caption, int buttons, int icon);
