// The runner's single main window: menu, toolbar and a status bar whose right end shows the run's
// percentage and progress bar; the engine's progress and message-box callbacks; the looks, the unify
// tool, and the close that waits for a run to stop.
#pragma once

#include "fw/String.h"
#include "fw/Types.h"

#include "ui/ModelessTool.h"
#include "ui/ToolBarCustomize.h"

#include <wx/bitmap.h>
#include <wx/frame.h>

#include <vector>

class CStatusBarEx;
class CProgressBar;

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
inline constexpr UINT ID_TOOLBAR_CUSTOMIZE = 32770;
inline constexpr UINT WM_PROGRESS_MESSAGE = 32859;

class CMainFrame : public wxFrame {
public:
    CMainFrame();
    ~CMainFrame() override;

    // kind 0 reset, 4 percent, 5 no length.
    void ShowRunProgress(int kind, int value);
    void OnRunnerLook(UINT command);
    // Gives the frame and its windows the colours of the current look.
    void ApplyLookColours();
    void OnUnify();
    UINT CurrentLook() const { return m_look; }
    // The engine look of a look command.
    static int EngineLookOf(UINT command);

    CProgressBar* ProgressBar() const { return m_progress; }
    // The toolbar's customization sheet (command 32770), shown modeless; null while it is closed.
    void OnCustomize();
    CToolBarCustomizeSheet* CustomizeSheet() const { return m_customize.get(); }
    CToolBarCustomizeModel& ToolBarModel() { return m_toolModel; }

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
    // The toolbar's buttons as the customization model shows them, then the customize button.
    void RebuildToolBar();
    void UpdateProgressPanes();
    void OnCloseWindow(class wxCloseEvent& event);
    // Closes from the event loop once no run and no dialog of the frame is on the stack.
    void CloseWhenIdle();

    CStatusBarEx* m_statusBar = nullptr;
    CProgressBar* m_progress = nullptr;
    int m_percentPane = -1;
    UINT m_look = ID_LOOK_GRAY;
    int m_dialogs = 0;
    struct Tool {
        UINT id;
        const char* label;
        wxBitmap bitmap;
    };
    std::vector<Tool> m_tools;
    CToolBarCustomizeModel m_toolModel;
    CToolPtr<CToolBarCustomizeSheet> m_customize;
};

// Registered with the engine by the frame.
void EngineProgressCallback(void* handle, int value);
int EngineMessageBoxCallback(const char* text, const char* caption, int buttons, int icon);
