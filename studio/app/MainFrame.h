// Quintar's main window: ribbon, status bar with mode combo and progress, caption bar, the twelve
// docking panes around the project's child frame, the engine callbacks, projects, modes and runs.
#pragma once

#include "core/DebugCommands.h"
#include "core/FrameModel.h"
#include "core/Navigator.h"
#include "core/Runs.h"

#include "fw/String.h"
#include "fw/Types.h"

#include "ui/DockingManager.h"
#include "ui/RibbonModel.h"

#include <wx/docmdi.h>

#include <array>
#include <functional>
#include <memory>

class CCaptionBar;
class CChildFrame;
class CDynamicPane;
class CProgressBar;
class CRibbonFrameBar;
class CStatusBarEx;
class wxChoice;
class wxWindow;

namespace quintar {
class CQuintarDoc;
}

// Control-bar ids of the panes, in the order of quintar::Pane.
inline constexpr int kPaneIds[quintar::kPaneCount] = {35104, 35105, 35107, 35108, 35106, 35109,
                                                      35113, 35114, 35115, 35116, 35117, 35103};
inline constexpr int kAutosGroupId = 35120;
inline constexpr UINT ID_MODE_COMBO = 32877;
inline constexpr UINT WM_ENGINE_PROGRESS = 34128;
inline constexpr UINT WM_REDRAW_MACHINE = 1134;

class CMainFrame : public wxDocMDIParentFrame {
public:
    CMainFrame(wxDocManager* manager);
    ~CMainFrame() override;
    // The one main frame, or null.
    static CMainFrame* Get();

    // Projects and modes.
    void OpenProject(CString path);
    void RunNewPostWizard();
    void SyncModeAfterLoad();
    void SetEmulatorMode(int mode);
    void SetRibbonCommandMode(int mode);
    void RebuildUserDialogButtons();
    void AddRecentProject(const char* path);

    // Workspace modes and runs.
    void ShowWorkspace(int mode);
    void StartDebugRun();
    quintar::RunController& Runs() { return m_runs; }

    // Ribbon modes, on the ribbon and the status bar together.
    void AddRibbonModes(unsigned bits);
    void RemoveRibbonModes(unsigned bits);
    void ApplyToolbarMode(int toolbarId, int on);
    CRibbonModel& Ribbon() { return m_ribbon; }
    CRibbonFrameBar* RibbonBar() const { return m_ribbonBar; }

    // Status bar.
    void SetProgress(int kind, int value);
    const quintar::ProgressDisplay& Progress() const { return m_progress; }
    CProgressBar* ProgressBar() const { return m_progressBar; }
    wxChoice* ModeCombo() const { return m_modeCombo; }
    CString PercentText() const;
    void SetCaptionText(const char* text);

    // Look.
    void SetApplicationLook(UINT look);
    UINT ApplicationLook() const { return m_look; }

    // Panes.
    void ShowPane(quintar::Pane pane, bool show);
    bool IsPaneShown(quintar::Pane pane) const;
    void HideAllPanes();
    void ArrangeForWorkspaceMode();
    void ArrangeForDebugging();
    void ResetWindowLayout();
    CDockingManager& Docking() { return m_docking; }
    int WorkspaceMode() const { return m_runs.state.workspaceMode; }
    int GetGoToLineNumber() const;

    quintar::CQuintarDoc* ActiveProject() const;

    // The navigator and the table of the editors its topics and the frame's commands open.
    CDynamicPane* Navigator() const { return m_navigator; }
    quintar::DialogOpeners& Openers() { return m_openers; }
    // The form the "Startup " dialog opens in, as the last topic set it.
    int StartupForm() const { return m_startupForm; }

    // Machine files and job files; the commands ask for the file first.
    bool LoadMachineModelFile(const char* path, int type);
    // What a machine load calls besides the engine: every axis its register, the macro manager pane
    // refilled. The machine dialogs and the macro manager set them.
    void SetMachineLoadHooks(std::function<void()> syncAxisRegisters, std::function<void()> refreshMacroManager) {
        m_syncAxisRegisters = std::move(syncAxisRegisters);
        m_refreshMacroManager = std::move(refreshMacroManager);
    }
    // Machine Jog (34202): one window at a time, the command closes it again; Home (34240): a new
    // modeless window at every call. The machine dialogs give the windows' makers.
    using WindowMaker = std::function<wxWindow*(wxWindow* parent)>;
    void SetJogWindowMaker(WindowMaker make) { m_makeJog = std::move(make); }
    void SetHomeWindowMaker(WindowMaker make) { m_makeHome = std::move(make); }
    void ToggleJogWindow();
    wxWindow* JogWindow() const { return m_jog; }
    wxWindow* OpenHomeWindow();
    // Commands 32816 (kind 1, controller) and 32818 (kind 2, machine) after the file was chosen.
    bool ImportFromProject(const char* path, int kind);
    int LoadJob(const char* path);
    int SaveJob(const char* path);

private:
    void OnImportMachineFile();
    void OnImportFromProject(int kind);
    bool ImportThroughChooser(int kind, std::function<std::string(const std::string&, const std::string&,
                                                                  const std::string&, const std::string&)>
                                            choose);
    void OnJobFile(bool save);
    bool CreateStatusBarPanes();
    int RibbonHeight();
    void CreatePanes();
    void BindCommands();
    void OnCloseWindow(wxCloseEvent& event);
    void OnModeComboChanged();
    void OnUserDialog(UINT id);
    void UpdateProgressControls();
    quintar::RunState CurrentRunState() const;
    quintar::DebugState CurrentDebugState() const;

    CDockingManager m_docking;
    CRibbonModel m_ribbon;
    CQuickAccessList m_quickAccess;
    CApplicationMenu m_appMenu;
    CRibbonFrameBar* m_ribbonBar = nullptr;
    CCaptionBar* m_caption = nullptr;
    CStatusBarEx* m_statusBar = nullptr;
    wxChoice* m_modeCombo = nullptr;
    CProgressBar* m_progressBar = nullptr;
    int m_percentPane = -1;
    quintar::ProgressDisplay m_progress;
    quintar::RunController m_runs;
    UINT m_look = 34116;
    std::array<wxWindow*, quintar::kPaneCount> m_panes{};
    quintar::DialogOpeners m_openers;
    CDynamicPane* m_navigator = nullptr;
    int m_startupForm = -1;
    std::function<void()> m_syncAxisRegisters;
    WindowMaker m_makeJog;
    WindowMaker m_makeHome;
    wxWindow* m_jog = nullptr;
    std::function<void()> m_refreshMacroManager;
    std::function<void()> m_examine; // the examine sheet, modal
    CString m_machineFolder;
    int m_machineFilter = 1;
    bool m_machineFirstUse = true;
    CString m_jobFolder;
    int m_jobFilter = 1;
    bool m_jobFirstUse = true;
};
