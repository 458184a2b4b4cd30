/*
 * Builds the main window and routes its commands to the project, the run logic, the debugger and
 * the dialogs. The constructor fills the ribbon, bars and panes, stores the bare layout, and then
 * installs the hooks through which the engine and the other modules reach the frame; the
 * destructor takes them out again. Workspace changes pass through a PaneLayout computed elsewhere
 * and applied here, with the ribbon's mode bits set to match. Commands look up the active project
 * when they run, since projects come and go while the frame stays.
 */
#include "MainFrame.h"

#include "ChildFrame.h"
#include "DescriptionSheet.h"
#include "ImportDialogs.h"
#include "NavigatorPane.h"
#include "ProjectDocDlg.h"
#include "QuintarApp.h"
#include "controller/app/DefinitionOpeners.h"
#include "controller/ImportProject.h"
#include "controller/app/FunctionDefinitionDlg.h"
#include "controller/app/UserDialogDesignDlg.h"
#include "controller/app/MotionParametersSheet.h"

#include "controller/ui/RegisterDefView.h"
#include "controller/ui/UserDialogView.h"
#include "core/DebugCommands.h"
#include "core/FrameCommands.h"
#include "core/JobFile.h"
#include "core/MachineLoad.h"
#include "core/NewPostWizard.h"
#include "settings/app/SettingsCommands.h"
#include "wizard/app/WizardPagesView.h"
#include "CustomGridCtrl.h"
#include "core/Preferences.h"
#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioRibbon.h"
#include "core/StudioState.h"
#include "core/StudioStrings.h"
#include "debugger/StatementBreakpoints.h"
#include "debugger/ui/BreakpointsDialog.h"
#include "debugger/ui/DebuggerPanes.h"
#include "debugger/ui/DebuggerWindows.h"
#include "debugger/ui/ExamineSheet.h"
#include "runpanes/RunPaneLogic.h"
#include "runpanes/ui/ExecutePane.h"
#include "runpanes/ui/TestPanes.h"
#include "macros/ui/MacroEditorView.h"
#include "macros/ui/MacroManagerPane.h"
#include "macros/ui/MacroSheets.h"
#include "macros/ui/NewCommandDlg.h"
#include "machine/setup/app/MachineSetupViews.h"
#include "machine/run/ui/MachineRunShell.h"
#include "machine/run/ui/MachineViewControl.h"
#include "machine/run/ui/MachineWindows.h"

#include "fw/Process.h"
#include "fw/FileRequest.h"
#include "fw/Reporter.h"
#include "ui/CaptionBar.h"
#include "ui/Commands.h"
#include "ui/DockingLayout.h"
#include "ui/MessagePump.h"
#include "ui/NestedLoop.h"
#include "ui/ProgressBar.h"
#include "ui/RibbonBar.h"
#include "ui/StatusBarEx.h"

#include "vexel/3dWorld.h"

#include <optional>
#include <string>

#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

using namespace quintar;

namespace {

// Set first in the constructor and cleared last in the destructor. Engine callbacks and lambdas
// without a captured frame go through it, so they must expect null.
CMainFrame* g_frame = nullptr;

// The caption is a string id for LoadStudioString. The table below is indexed by Pane, so a new
// pane needs its row at the matching place.
struct PaneInfo {
    UINT caption;
    DockSide side;
};
// In the order of quintar::Pane.
constexpr PaneInfo kPaneInfo[kPaneCount] = {
    {38, DockSide::Right},   {39, DockSide::Right},   {33222, DockSide::Left},   {201, DockSide::Left},
    {33570, DockSide::Left}, {31, DockSide::Left},    {42, DockSide::Bottom},    {33976, DockSide::Bottom},
    {41, DockSide::Bottom},  {201, DockSide::Bottom}, {34048, DockSide::Bottom}, {34003, DockSide::Left},
};
// Creation order of the frame: checklist, macro manager, listings, test panes, execute, the Autos group.
constexpr Pane kCreationOrder[] = {kPaneNavigator,    kPaneMacroManager, kPaneAptListing, kPaneIsoListing,
                                   kPaneTestCommands, kPaneTestOutput,   kPaneExecute};
// One line of bold caption text and its margins: the bar is docked before it has a text.
int CaptionBarHeight(CCaptionBar* bar) {
    // The caption text is shown bold (SetCaptionText adds the marks), so the bold font is
    // measured. The taller of text and button wins: with 16 pixels of text, a 22 pixel button and
    // no scaling, 28 beats 26.
    const wxFont bold = bar->GetFont().Bold();
    int width = 0, text = 0;
    bar->GetTextExtent("Mg", &width, &text, nullptr, nullptr, &bold);
    const int button = bar->GetCloseButton()->GetBestSize().y;
    return std::max(text + bar->FromDIP(12), button + bar->FromDIP(4));
}

// These five become tabs of one notebook and are therefore missing from the creation order above;
// seven and five make up the twelve rows of the pane table.
constexpr Pane kAutosGroup[] = {kPaneAutos, kPaneWatch, kPaneCallStack, kPaneJournal, kPaneErrors};

// Commands of the frame's table that show a dialog or sheet of their own.
constexpr UINT kTableDialogCommands[] = {
    32787, 32792, 32788, 32789, 32809, 32812, 32790, 32791, 32890, 32869, 32779, 32780, 34107, 34108,
    32862, 32859, 34223, 32784, 32808, 32811, 32785, 32782, 32901, 32842, 32815, 34296, 34088, 32796,
    32797, 32798, 32918, 32919, 34235, 34237, 34239, 32836, 32837, 32856, 32861, 34077, 34078, 32781,
    32902, 34205};

// The section of the start and end dialog a command opens, -1 for other commands.
int InitFiniSection(UINT id) {
    switch (id) {
    case 32779: return 0;
    case 32780: return 1;
    case 34107: return 2;
    case 34108: return 3;
    default: return -1;
    }
}

wxString Text(UINT id) {
    return wxString::FromUTF8(LoadStudioString(id).GetString());
}

// A pane's body until its own window is built: the caption on a plain panel.
wxWindow* MakePaneBody(wxWindow* parent, UINT caption) {
    auto* panel = new wxPanel(parent);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(panel, wxID_ANY, Text(caption)), 0, wxALL, 6);
    panel->SetSizer(sizer);
    return panel;
}

// The sign of the value picks the display: above 0 is a position such as 40, 0 clears it, and
// below 0 switches to kind 5 without a position. With no frame the call is ignored.
void OnUpdateProgress(void*, int value) {
    CMainFrame* frame = CMainFrame::Get();
    if (!frame) return;
    if (value > 0)
        frame->SetProgress(4, value);
    else if (value == 0)
        frame->SetProgress(0, 0);
    else
        frame->SetProgress(5, -1);
    // The engine is still working when it calls this, so the queue is emptied here to keep the
    // window painting. Other handlers can therefore run inside the engine's call.
    CMessagePump::PumpMessages();
}

// Made anew for each use, so it follows the registry base that is set at that moment.
CDockingLayoutStore LayoutStore() {
    CQuintarApp* app = QuintarApp();
    return CDockingLayoutStore(app->Store(),
                               CDockingLayoutStore::BaseKeyOf(*app, app->GetRegistryBase()).GetString());
}

void RedrawMachineView(bool erase) {
    if (CMyglView* view = GetActiveMachineView()) view->Refresh(erase);
}

} // namespace

CMainFrame* CMainFrame::Get() {
    return g_frame;
}

// The order is deliberate throughout: preferences before the ribbon, the ribbon model before its
// bar, the panes before the stored default layout, and the hooks only when the panes they use
// exist. Commands are bound near the end, and the look is applied last because it lays out and
// repaints the finished window.
CMainFrame::CMainFrame(wxDocManager* manager)
    : wxDocMDIParentFrame(manager, nullptr, wxID_ANY, "Quintar", wxPoint(20, 20), wxSize(1280, 860)),
      m_docking(this) {
    g_frame = this;
    // Engine callbacks of the debugger come with the debugger's panes.
    ZelAPI_LoadPostDbmainCallback(nullptr);
    ZelAPI_LoadPostDbIsBreakCallback(nullptr);
    ZelAPI_LoadPostBrsetlinCallback(nullptr);
    ZelAPI_LoadPostDbinitCallback(nullptr);
    ZelAPI_LoadPostDbUpdatetapeCallback(nullptr);
    ZelAPI_LoadPostMacCreatCallback(nullptr);
    ZelAPI_LoadPostWinProgCallback(nullptr);
    ZelAPI_POST_SetPramek_aPiCall(0);

    CQuintarApp* app = QuintarApp();
    ReadPreferences(app->Store(), app->ProgramFolder());
    ResetStudioGlobals();
    // A missing entry and a number outside the look ids both end as silver, so one of the look
    // commands is always the checked one.
    m_look = app->GetProfileInt(app->GetRegistryBase().GetString(), "ApplicationLook", ID_LOOK_SILVER);
    if (m_look < ID_LOOK_LIGHT || m_look > ID_LOOK_SILVER) m_look = ID_LOOK_SILVER;
    // The lambda asks the global frame instead of capturing this one, and answers null once the
    // frame is gone.
    SetActiveProjectSource([] { return g_frame ? g_frame->ActiveProject() : nullptr; });
    CMessagePump::SetAfterPendingHook([] { return GetActiveProjectDoc() ? 0 : 1; });

    // Ribbon with its quick-access toolbar.
    BuildStudioRibbon(m_ribbon);
    BuildFileMenu(m_appMenu);
    m_appMenu.SetRecentFiles(app->GetRecentFileList());
    // The saved commands are the starting state and the built-in set is passed beside them as the
    // default.
    m_quickAccess.SetDefaultState(LoadQuickAccessToolbar(app->Store()), QuickAccessDefaults());
    m_ribbonBar = new CRibbonFrameBar(this, m_ribbon, m_quickAccess, m_appMenu);
    m_ribbonBar->SetOptionsMenu(Text(IDS_OPTIONS), OptionsMenuItems());
    m_ribbonBar->SetCaptionButton(ID_APP_ABOUT, "About Quintar");
    // True means that the file could be opened and was handed on, not that the project loaded: the
    // user can still cancel the save question of the project now open. False reports a file that
    // cannot be opened.
    m_ribbonBar->SetRecentFileOpener([](const CString& path) {
        if (!CheckFileCanOpen(path.GetString())) return false;
        if (g_frame) g_frame->OpenProject(path);
        return true;
    });
    // A higher layer lies nearer the frame's edge, so 10 keeps the ribbon above the caption bar on
    // layer 9. The bar is fixed and cannot be resized, so its height has to be right from the
    // start; hence the measurement in RibbonHeight.
    m_docking.Aui().AddPane(m_ribbonBar, wxAuiPaneInfo()
                                             .Name("ribbon")
                                             .Top()
                                             .Layer(10)
                                             .CaptionVisible(false)
                                             .PaneBorder(false)
                                             .Gripper(false)
                                             .Floatable(false)
                                             .Movable(false)
                                             .CloseButton(false)
                                             .DockFixed()
                                             .MinSize(-1, RibbonHeight()));
    m_caption = new CCaptionBar(this);
    // Answering false refuses the close, so the bar stays after the message.
    m_caption->SetCloseHandler([] {
        AppMessageBox("We don't close the caption bar in this sample", nullptr, 0, 0);
        return false;
    });
    m_docking.Aui().AddPane(m_caption, wxAuiPaneInfo()
                                           .Name("caption")
                                           .Top()
                                           .Layer(9)
                                           .CaptionVisible(false)
                                           .PaneBorder(false)
                                           .Gripper(false)
                                           .Floatable(false)
                                           .Movable(false)
                                           .CloseButton(false)
                                           .DockFixed()
                                           .MinSize(-1, CaptionBarHeight(m_caption)));
    CreateStatusBarPanes();
    // Starts in postprocessor mode, which matches entry 0 selected in the status bar's mode
    // choice.
    SetRibbonCommandMode(0);
    CreatePanes();
    // The child frame is looked up on every call because it belongs to a document and may be
    // replaced or absent; without one the tab window is null and a modified mark is dropped.
    SetMacroEditorShell({[] {
                             CChildFrame* child = CChildFrame::Last();
                             return child ? static_cast<CTabWnd*>(child->TabbedView()) : nullptr;
                         },
                         [](int index, bool modified) {
                             if (CChildFrame* child = CChildFrame::Last())
                                 child->TabbedView()->MarkTabModified(index, modified);
                         },
                         [this] { return WorkspaceMode(); }, [this] { return GetGoToLineNumber(); }, {},
                         [this](const char* text) { m_runs.panes.testText = text; }});
    // The default layout is stored with every pane hidden. ResetWindowLayout counts on that: it
    // loads this state and then shows just the panes the current workspace needs.
    HideAllPanes();
    m_docking.Update();
    {
        CDockingLayoutStore layouts = LayoutStore();
        m_docking.SaveLayout(layouts, "DefaultLayout");
    }

    ZelAPI_LoadUpdateProgressCallback(OnUpdateProgress);
    InstallMachineRun(this, {[this] { return ActiveProject(); }, [] { return CMainFrame::Get() != nullptr; },
                             [] { RedrawMachineView(false); }, [] { PumpPendingMessages(); },
                             []() -> CMachineViewControl* {
                                 CMyglView* view = GetActiveMachineView();
                                 return view ? &view->Control() : nullptr;
                             }});
    // The jog and home windows are made through these two fields, and their commands stay disabled
    // while the field is empty.
    m_makeJog = CreateMachineJog;
    m_makeHome = CreateHomeDefinition;
    ZelAPI_LoadJournalCallback(nullptr);
    ZelAPI_LoadErrorCallback(OnEngineError);
    ZelAPI_LoadCallStackCallback(OnCallStackChange);
    controller::ConnectUserDialogs(); // the message-box callback, with USER requests
    ZelAPI_LoadPostGetCstringCallBack(GetEngineMessageText);

    m_runs.resetProgress = [this] { SetProgress(0, 0); };
    m_runs.startDebugRun = [this] { StartDebugRun(); };
    RegisterDebuggerStrings();
    RegisterRunPaneStrings();
    RegisterVariablePaneStrings();
    RegisterExamineStrings();
    m_examine = ShowExamineSheet;
    {
        // The shell is shared by all debugger windows and its hooks capture this frame, which is
        // why the destructor replaces it with an empty one.
        DebuggerShell& shell = DebuggerHooks();
        InstallDebuggerWindows(shell);
        InstallDebuggerPanes(shell);
        shell.setCaption = [this](const CString& text) { SetCaptionText(text.GetString()); };
        shell.setStatus = [this](const CString& text) {
            if (m_statusBar) m_statusBar->SetPaneText(0, text.GetString());
        };
        shell.setProgressTotal = [this](int total) { m_runs.panes.lineCount = total; };
        // The Errors pane may have no group, reported as 0; the tab is then -1, and the activating
        // hook below does nothing.
        shell.errorGroupTab = [this] {
            const int group = m_docking.GetGroupOf(kPaneIds[kPaneErrors]);
            return group ? m_docking.GetActiveTab(group) : -1;
        };
        shell.activateErrorGroupTab = [this](int index) {
            if (const int group = m_docking.GetGroupOf(kPaneIds[kPaneErrors])) m_docking.ActivateTab(group, index);
        };
        // Progress is posted as a message instead of being set directly; the bar moves when the
        // queue is next served, which the third hook brings about during a run. The total line
        // count comes from the model that setProgressTotal fills.
        ProgressHooks() = {[this] { return m_runs.panes.lineCount; },
                           [this](int percent) { PostMessage(this, WM_ENGINE_PROGRESS, 0, percent); },
                           [] { PumpPendingMessages(); }};
    }
    RegisterDebuggerCallbacks(true);
    // Replaces the null callback set at the start, now that the progress hooks it depends on are
    // filled.
    ZelAPI_LoadPostWinProgCallback(OnEngineProgress);
    m_runs.saveSceneStates = SaveSceneForRun;
    m_runs.restoreSceneStates = RestoreSceneAfterRun;
    BindCommands();
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnCloseWindow, this);
    SetApplicationLook(m_look);
}

// Whatever was installed with a path to this frame must be taken out before the frame is gone, or
// the engine and the debugger would call into a destroyed window. A new hook in the constructor
// needs its counterpart here. The quick-access commands are saved first, while the application and
// the toolbar model are still there.
CMainFrame::~CMainFrame() {
    if (CQuintarApp* app = QuintarApp()) {
        SaveQuickAccessToolbar(app->Store(), m_quickAccess.GetCommands());
        if (app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
    }
    RegisterDebuggerCallbacks(false);
    ZelAPI_LoadPostWinProgCallback(nullptr);
    DebuggerHooks() = DebuggerShell();
    ProgressHooks() = ProgressShell();
    ZelAPI_LoadUpdateProgressCallback(nullptr);
    ZelAPI_LoadErrorCallback(nullptr);
    ZelAPI_LoadCallStackCallback(nullptr);
    ZelAPI_LoadMessageBoxCallback(nullptr);
    ZelAPI_LoadPostGetCstringCallBack(nullptr);
    ZelAPI_LoadPostMoveMachineShowCallBack(nullptr);
    ZelAPI_LoadPostMoveMachineAxisCallBack(nullptr);
    ZelAPI_LoadPostMoveMachineAllCallBack(nullptr);
    ZelAPI_LoadPostMimicCallBack(nullptr);
    SetActiveProjectSource(nullptr);
    CMessagePump::SetAfterPendingHook(nullptr);
    g_frame = nullptr;
}

// Must run after the ribbon bar is made. It switches all modes on, rebuilds and measures, then
// puts the former modes back and rebuilds again, so the tabs shown for the measurement do not
// stay.
int CMainFrame::RibbonHeight() {
    // Tall enough for every category's tab and the tallest panel.
    const DWORD modes = m_ribbon.GetModes();
    m_ribbon.SetModes(kModePost | kModeEmulator | kModeEditing | kModeMachine | kModeDebugging);
    m_ribbonBar->RebuildNow();
    const int height = m_ribbonBar->GetBestSize().y;
    m_ribbon.SetModes(modes);
    m_ribbonBar->RebuildNow();
    return height;
}

// Null when there is no document, or when the current one is not a project document. Callers also
// use it after CloseProject to learn whether the project really went away.
CQuintarDoc* CMainFrame::ActiveProject() const {
    wxDocManager* docs = GetDocumentManager();
    auto* doc = docs ? dynamic_cast<CQuintarDocument*>(docs->GetCurrentDocument()) : nullptr;
    return doc ? &doc->Project() : nullptr;
}

// Panes line up from left to right in the order they are added: message, mode label, mode choice,
// gap, percent, progress. The message pane must stay first because the debugger writes its status
// to pane 0.
bool CMainFrame::CreateStatusBarPanes() {
    m_statusBar = new CStatusBarEx(this, wxID_ANY);
    SetStatusBar(m_statusBar);
    m_statusBar->AddPane(-1);
    const int mode = m_statusBar->AddPaneForText("1234567");
    m_statusBar->SetPaneText(mode, "Mode :");
    const int combo = m_statusBar->AddPane(FromDIP(120));
    // The position in this list is the emulator mode itself: 0 for the postprocessor, 1 for the
    // controller emulator. The entries cannot be reordered without changing every use of the
    // selection as a mode.
    wxArrayString items;
    items.Add(Text(IDS_POSTPROCESSOR));
    items.Add(Text(IDS_CONTROLLER_EMULATOR));
    m_modeCombo =
        new wxChoice(m_statusBar, WxCommandId(ID_MODE_COMBO), wxDefaultPosition, wxDefaultSize, items);
    m_modeCombo->SetSelection(0);
    m_modeCombo->SetName("Mode");
    m_statusBar->HostControl(combo, m_modeCombo);
    m_modeCombo->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnModeComboChanged(); });
    // Switching the mode closes the macro editors and resets the test panes, so the choice is
    // locked without a project and during a run.
    m_modeCombo->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
        e.Enable(Studio().projectLoaded && !m_runs.state.runInProgress);
    });
    m_statusBar->AddPane(4);
    m_percentPane = m_statusBar->AddPaneForText("1234");
    m_statusBar->SetPaneText(m_percentPane, " ");
    m_progressBar = m_statusBar->AddProgressPane(200, 22, 100);
    m_progressBar->SetName("Progress");
    return true;
}

// The free-standing panes are made as children of the frame, the Autos group as children of its
// notebook. Every pane ends up in m_panes under its own number, and one without a window of its
// own gets a plain captioned panel, so the docking code has a window for all of them.
void CMainFrame::CreatePanes() {
    for (Pane p : kCreationOrder) {
        if (p == kPaneNavigator) {
            m_navigator = new CDynamicPane(
                this, m_openers,
                [this] {
                    // The navigator asks for the machine type through this function, so it follows
                    // the active project; -1 stands for no project or no engine context.
                    const CQuintarDoc* doc = ActiveProject();
                    return doc && doc->Context() ? doc->Context()->settings->machType : -1;
                },
                [this](int form) {
                    m_startupForm = form;
                    Studio().initFiniSection = form;
                });
            m_panes[p] = m_navigator;
        } else if (p == kPaneMacroManager) {
            auto* macros = new CDynamicPaneMacroMgr(this);
            macros->SetImportReview([this](GlVar ctx, const std::string& file) {
                CImportMacroDlg dialog(this, ctx, file.c_str());
                dialog.ShowModal();
            });
            m_panes[p] = macros;
        } else if (p == kPaneExecute || p == kPaneTestCommands) {
            // The execute and test command panes get the same hooks and one shared model, so both
            // work on the same run settings.
            ExecutePaneHooks hooks;
            hooks.model = &m_runs.panes;
            hooks.jogWindowOpen = [this] { return m_jog != nullptr; };
            hooks.machineAnimation = SetMachineAnimation;
            hooks.command = [this](unsigned id) {
                // The pane's command goes through the frame's event handling as if chosen from a
                // menu. It does not consult the enable rules on the way, so a handler that needs a
                // condition must test it itself.
                wxCommandEvent event(wxEVT_MENU, WxCommandId(id));
                event.SetEventObject(this);
                ProcessWindowEvent(event);
            };
            if (p == kPaneExecute)
                m_panes[p] = new CDynamicPaneExecute(this, std::move(hooks));
            else
                m_panes[p] = new CDynamicPaneTestCommand(this, std::move(hooks));
        } else if (p == kPaneTestOutput) {
            m_panes[p] = new CDynamicPaneTestOutput(this, &m_runs.panes);
        } else {
            // MakeDebuggerPane answers null for a pane it does not know, and the placeholder takes
            // its place.
            m_panes[p] = MakeDebuggerPane(this, p);
            if (!m_panes[p]) m_panes[p] = MakePaneBody(this, kPaneInfo[p].caption);
        }
        m_docking.AddPane(kPaneIds[p], m_panes[p], Text(kPaneInfo[p].caption), kPaneInfo[p].side);
    }
    m_docking.AddTabbedGroup(kAutosGroupId, Text(42), DockSide::Bottom);
    wxWindow* notebook = m_docking.GetGroupNotebook(kAutosGroupId);
    for (Pane p : kAutosGroup) {
        m_panes[p] = MakeDebuggerPane(notebook, p);
        if (!m_panes[p]) m_panes[p] = MakePaneBody(notebook, kPaneInfo[p].caption);
        m_docking.AddPaneToGroup(kAutosGroupId, kPaneIds[p], m_panes[p], Text(kPaneInfo[p].caption));
    }
    m_docking.onPaneClose = [](int) { return true; };
}

void CMainFrame::ShowPane(Pane pane, bool show) {
    // Each change lays the frame out again: panes already as asked are left alone.
    if (!m_docking.HasPane(kPaneIds[pane]) || m_docking.IsPaneVisible(kPaneIds[pane]) == show) return;
    m_docking.ShowPane(kPaneIds[pane], show, show);
}

bool CMainFrame::IsPaneShown(Pane pane) const {
    return m_docking.IsPaneVisible(kPaneIds[pane]);
}

void CMainFrame::HideAllPanes() {
    for (int p = 0; p < kPaneCount; ++p)
        ShowPane(static_cast<Pane>(p), false);
    m_docking.Update();
}

// The layout is computed first, from the present columns and the mode, and then applied to the
// splitter and the panes. Without a child frame the columns start from the defaults and only the
// panes are set. The quintar:: prefix is needed: the plain name would find this member. Freeze
// must be paired with Thaw, so a return between them would leave the frame unpainted.
void CMainFrame::ArrangeForWorkspaceMode() {
    CChildFrame* child = CChildFrame::Last();
    const PaneLayout current = child ? child->Columns() : PaneLayout();
    const PaneLayout layout = quintar::ArrangeForWorkspaceMode(current, m_runs.state.workspaceMode);
    Freeze();
    if (child) child->ApplyColumns(layout);
    for (int p = 0; p < kPaneCount; ++p)
        ShowPane(static_cast<Pane>(p), layout.panes[p]);
    m_docking.Update();
    Thaw();
}

// Works like ArrangeForWorkspaceMode, but the panes follow the five debugger toggles instead of
// the workspace mode.
void CMainFrame::ArrangeForDebugging() {
    CChildFrame* child = CChildFrame::Last();
    const PaneLayout current = child ? child->Columns() : PaneLayout();
    const PaneLayout layout = quintar::ArrangeForDebugging(current, m_runs.toggles);
    Freeze();
    if (child) child->ApplyColumns(layout);
    for (int p = 0; p < kPaneCount; ++p)
        ShowPane(static_cast<Pane>(p), layout.panes[p]);
    m_docking.Update();
    Thaw();
}

void CMainFrame::AddRibbonModes(unsigned bits) {
    m_ribbon.AddModes(bits);
}

void CMainFrame::RemoveRibbonModes(unsigned bits) {
    m_ribbon.RemoveModes(bits);
}

// Turns a toolbar id into ribbon mode bits: 535 editing, 538 machine, 241 debugging; other ids are
// ignored. Switching 538 on is a request only: with no objects in the project's world the machine
// bit is removed, and without a project it is left alone.
void CMainFrame::ApplyToolbarMode(int toolbarId, int on) {
    switch (toolbarId) {
    case 535:
        on ? AddRibbonModes(kModeEditing) : RemoveRibbonModes(kModeEditing);
        break;
    case 538:
        if (CQuintarDoc* doc = ActiveProject()) {
            if (on && doc->WorldObjectCount() > 0)
                AddRibbonModes(kModeMachine);
            else
                RemoveRibbonModes(kModeMachine);
        }
        break;
    case 241:
        if (on) {
            AddRibbonModes(kModeDebugging);
            // The mode bit is added before this, so that the category is on show when it is made
            // active.
            m_ribbon.SetActiveCategory(kDebugCategory);
        } else {
            RemoveRibbonModes(kModeDebugging);
        }
        break;
    default:
        break;
    }
}

// The progress model turns kind and value into a position and a text, and the controls just copy
// them. This code uses kind 4 with a positive percent, 0 with 0 to clear, and 5 with -1 when the
// engine gives a negative value.
void CMainFrame::SetProgress(int kind, int value) {
    m_progress.SetProgress(kind, value);
    UpdateProgressControls();
}

void CMainFrame::UpdateProgressControls() {
    if (m_progressBar) {
        m_progressBar->SetValue(m_progress.Position());
        // Painted at once, because during a long engine call the event loop may not get to it.
        m_progressBar->Update();
    }
    if (m_statusBar && m_percentPane >= 0) m_statusBar->SetPaneText(m_percentPane, m_progress.Text());
}

CString CMainFrame::PercentText() const {
    return m_statusBar && m_percentPane >= 0 ? m_statusBar->GetPaneText(m_percentPane) : CString();
}

// The \b marks around the text make it bold, so "Run" is sent as "\bRun\b". A null text gives an
// empty caption.
void CMainFrame::SetCaptionText(const char* text) {
    CString bold;
    bold.Format("\b%s\b", text ? text : "");
    m_caption->SetText(bold);
}

// Applies the look to the open project's background, repaints the frame and the machine view, and
// writes the choice to the profile, where the next start reads it.
void CMainFrame::SetApplicationLook(UINT look) {
    m_look = look;
    if (CQuintarDoc* doc = ActiveProject()) doc->ApplyLookBackground(static_cast<int>(look));
    ZelAPI_SetAppLook(12);
    Layout();
    Refresh(true);
    RedrawMachineView(true);
    if (CQuintarApp* app = QuintarApp())
        app->WriteProfileInt(app->GetRegistryBase().GetString(), "ApplicationLook", static_cast<int>(look));
}

int CMainFrame::GetGoToLineNumber() const {
    return m_ribbonBar ? m_ribbonBar->GetSpinValue(ID_GO_TO_LINE) : 0;
}

void CMainFrame::AddRecentProject(const char* path) {
    if (CQuintarApp* app = QuintarApp()) app->AddToRecentFileList(path);
}

// Only one project is open at a time, so the present one is closed first, after the run panes'
// texts were saved while it is still there. If the close is cancelled, the new path is dropped.
// Then an empty document is made, which becomes the active project, and the file is loaded into
// it.
void CMainFrame::OpenProject(CString path) {
    if (CQuintarDoc* doc = ActiveProject()) {
        m_runs.SaveRunPaneTexts();
        doc->CloseProject();
        // The project stays open when the user cancelled its save question: one project at a time.
        if (Studio().closeAborted || ActiveProject()) return;
    }
    wxDocManager* docs = GetDocumentManager();
    // wxDOC_NEW makes the document without a file dialog. If that fails the method ends here, with
    // the former project already closed.
    if (!docs || !docs->CreateDocument(wxEmptyString, wxDOC_NEW)) return;
    m_runs.state.workspaceMode = kChecklist;
    if (CQuintarDoc* doc = ActiveProject()) doc->LoadProject(path.GetString(), path.GetString());
    // A path that marks an emulator project forces mode 1 after loading, whatever mode the load
    // itself had left.
    if (IsEmulatorProjectPath(path.GetString())) {
        Studio().emulatorMode = 1;
        SetEmulatorMode(1);
    }
    // The buttons depend on both the project's dialogs and the mode, so they are rebuilt after
    // both are settled.
    RebuildUserDialogButtons();
}

// Closes the present project under the same conditions as OpenProject and goes on with an empty
// document, which the wizard's pages fill in.
void CMainFrame::RunNewPostWizard() {
    if (CQuintarDoc* doc = ActiveProject()) {
        m_runs.SaveRunPaneTexts();
        doc->CloseProject();
        if (Studio().closeAborted || ActiveProject()) return;
    }
    wxDocManager* docs = GetDocumentManager();
    if (!docs || !docs->CreateDocument(wxEmptyString, wxDOC_NEW)) return;
    m_runs.state.workspaceMode = kChecklist;
    // The pages are the settings dialogs; a step whose dialog is not there ends the wizard.
    quintar::RunNewPostWizard(WizardState(), ActiveProject(), Studio().emulatorMode,
                              [](const WizardPage& page, NewPostWizardState& state) {
                                  state.result = QuintarApp()->PostWizardStepDialog(page.step);
                              });
}

// Called back through the project document once a file is loaded. The run pane texts are restored
// last because SetEmulatorMode resets the command pane and clears the output, which would wipe
// them.
void CMainFrame::SyncModeAfterLoad() {
    const int mode = Studio().emulatorMode;
    m_modeCombo->SetSelection(mode);
    if (CQuintarDoc* doc = ActiveProject()) ZelAPI_POST_SetEiSo2aPt(doc->Context(), mode);
    SetEmulatorMode(mode);
    m_runs.RestoreRunPaneTexts();
}

// Changes the mode everywhere at once. The macro editors are saved and closed before the engine
// and the studio state get the new mode. After that come the parts that read it: macro list,
// ribbon, navigator, workspace, captions and input filter. It always returns to the checklist
// workspace.
void CMainFrame::SetEmulatorMode(int mode) {
    SaveModifiedMacroEditors();
    CloseMacroEditors();
    m_modeCombo->SetSelection(mode);
    CQuintarDoc* doc = ActiveProject();
    if (doc) ZelAPI_POST_SetEiSo2aPt(doc->Context(), mode);
    Studio().emulatorMode = mode;
    if (CDynamicPaneMacroMgr* pane = MacroManagerPane()) pane->RefreshMacroList();
    SetRibbonCommandMode(mode);
    if (m_navigator && Studio().projectLoaded) m_navigator->RebuildNavigator();
    ShowWorkspace(kChecklist);
    // Setting a caption only changes the docking data; the Update near the end of the method makes
    // it visible.
    m_docking.Aui()
        .GetPane(m_panes[kPaneExecute])
        .Caption(Text(mode ? IDS_CONTROLLER_EMULATOR : IDS_POSTPROCESSOR));
    if (CDynamicPaneTestCommand* test = TestCommandPane()) {
        test->ResetForMode();
        m_docking.Aui().GetPane(m_panes[kPaneTestCommands]).Caption("Input Commands");
    }
    if (CDynamicPaneTestOutput* output = TestOutputPane()) output->ClearOutput();
    if (CDynamicPaneExecute* execute = ExecutePane()) execute->SetInputFileFilter();
    m_docking.Update();
    RedrawMachineView(false);
}

// No selection is negative and is ignored. Choosing the present mode again is ignored as well,
// because the switch would close the macro editors for nothing.
void CMainFrame::OnModeComboChanged() {
    const int item = m_modeCombo->GetSelection();
    if (item >= 0 && item != Studio().emulatorMode) SetEmulatorMode(item);
}

// Leaves just one of the postprocessor and emulator bits set.
void CMainFrame::SetRibbonCommandMode(int mode) {
    if (mode) {
        RemoveRibbonModes(kModePost);
        AddRibbonModes(kModeEmulator);
    } else {
        RemoveRibbonModes(kModeEmulator);
        AddRibbonModes(kModePost);
    }
}

// NumberUserDialogs gives the buttons their command ids from the engine's dialog list and the
// mode. OnUserDialog searches the same list by the same mode, so the buttons have to be rebuilt
// whenever the list changes.
void CMainFrame::RebuildUserDialogButtons() {
    CQuintarDoc* doc = ActiveProject();
    if (!doc) return;
    std::vector<CRibbonElement> items;
    for (const UserDialogCommand& c :
         NumberUserDialogs(ZelAPI_POST_GetfDlgSt(doc->Context()), Studio().emulatorMode))
        items.push_back(CRibbonElement::Button(c.id, c.name.GetString()));
    m_ribbon.SetSubItems(ID_USER_DIALOGS, items);
}

// Finds the record again by its id, so a button whose dialog no longer exists does nothing. The
// record is made the engine's current one, with test mode off, before the dialog is shown.
void CMainFrame::OnUserDialog(UINT id) {
    CQuintarDoc* doc = ActiveProject();
    if (!doc) return;
    ZelUserDialog* record = FindUserDialog(ZelAPI_POST_GetfDlgSt(doc->Context()), Studio().emulatorMode, id);
    if (!record) return;
    ZelAPI_POST_SetcDlgSt(doc->Context(), record);
    ZelAPI_POST_SetglUserDlgTest(doc->Context(), 0);
    QuintarApp()->ShowUserDialog(record);
}

// Records the mode first, since the arrangement reads it. The macro manager shows the editing tab
// and hides the machine tab; other workspaces do the reverse, and show the machine tab only if the
// project's world has objects. The debugging tab goes away in both cases.
void CMainFrame::ShowWorkspace(int mode) {
    m_runs.state.workspaceMode = mode;
    if (mode == kMacroManager) {
        ArrangeForWorkspaceMode();
        AddRibbonModes(kModeEditing);
        if (ActiveProject()) RemoveRibbonModes(kModeMachine);
    } else {
        ArrangeForWorkspaceMode();
        RemoveRibbonModes(kModeEditing);
        if (CQuintarDoc* doc = ActiveProject()) {
            if (doc->WorldObjectCount() > 0)
                AddRibbonModes(kModeMachine);
            else
                RemoveRibbonModes(kModeMachine);
        }
    }
    RemoveRibbonModes(kModeDebugging);
    RedrawMachineView(false);
}

// Installed as the run logic's hook for starting the debugger. The workspace, panes and ribbon are
// switched before the session begins, so its windows are in place at the first stop. The mode
// stays at debugging here; the start command puts the former workspace back.
void CMainFrame::StartDebugRun() {
    m_runs.state.workspaceMode = kDebugging;
    ArrangeForDebugging();
    AddRibbonModes(kModeEditing);
    if (CQuintarDoc* doc = ActiveProject()) {
        if (doc->WorldObjectCount() > 0)
            AddRibbonModes(kModeMachine);
        else
            RemoveRibbonModes(kModeMachine);
    }
    AddRibbonModes(kModeDebugging);
    m_ribbon.SetActiveCategory(kDebugCategory);
    if (ActiveProject())
        RunDebugSession();
}

// Loads the stored layout, in which all panes are hidden, and then rebuilds what the present state
// needs. Without a child frame or a loaded project it stops at the bare layout.
void CMainFrame::ResetWindowLayout() {
    if (AppMessageBox("Are you sure you want to restore the default window layout for the environment?",
                      "Reset Window Layout", 4, 0) != IDYES)
        return;
    CDockingLayoutStore layouts = LayoutStore();
    m_docking.LoadLayout(layouts, "DefaultLayout");
    if (!CChildFrame::Last() || !Studio().projectLoaded) return;
    // During a debug run the debugger's panes and all three tabs are brought back; otherwise the
    // panes and tabs follow the workspace mode, the same way ShowWorkspace sets them.
    if (Studio().debugRunRequested) {
        ArrangeForDebugging();
        ApplyToolbarMode(535, 1);
        ApplyToolbarMode(538, 1);
        ApplyToolbarMode(241, 1);
    } else {
        ArrangeForWorkspaceMode();
        if (m_runs.state.workspaceMode == kMacroManager) {
            ApplyToolbarMode(535, 1);
            if (ActiveProject()) RemoveRibbonModes(kModeMachine);
        } else {
            ApplyToolbarMode(535, 0);
            ApplyToolbarMode(538, 1);
        }
        RemoveRibbonModes(kModeDebugging);
    }
}

DebugState CMainFrame::CurrentDebugState() const {
    return {Studio().debugRunRequested, m_runs.state.runInProgress, Studio().breakState};
}

// Returns a copy completed with two facts kept elsewhere, the loaded project and the open jog
// window. m_runs.state itself does not hold them reliably, so enable rules should be given this
// copy.
RunState CMainFrame::CurrentRunState() const {
    RunState s = m_runs.state;
    s.projectLoaded = Studio().projectLoaded;
    s.jogWindowOpen = m_jog != nullptr;
    return s;
}

// Ties command ids to actions and to enable rules. Dialog commands take a detour: m_openers maps
// an id to the function that shows the dialog, and the table loop further down binds the ids to
// it. An opener may be set before or after that loop, because the table is consulted when the
// command runs.
void CMainFrame::BindCommands() {
    const struct {
        UINT id;
        int mode;
    } workspaces[] = {{ID_SHOW_CHECKLIST, kChecklist},
                      {ID_SHOW_TEST, kTestCommands},
                      {ID_SHOW_EXECUTE, kExecute},
                      {ID_SHOW_MACRO_MANAGER, kMacroManager}};
    for (const auto& w : workspaces) {
        // Copied for the lambdas, which live on after the loop and its table are gone.
        const int mode = w.mode;
        BindCommand(this, w.id, [this, mode] { ShowWorkspace(mode); });
        BindCommandUI(this, w.id, [this, mode](wxUpdateUIEvent& e) {
            e.Enable(WorkspaceCommandEnabled(CurrentRunState()));
            e.Check(m_runs.state.workspaceMode == mode);
        });
    }
    // A run takes the macros as saved: modified editors are offered for saving first.
    BindCommand(this, ID_START_WITHOUT_DEBUGGING, [this] {
        // The enable rule is tested again because the execute pane sends this command as a bare
        // event, without a button that could be disabled.
        if (!StartCommandEnabled(CurrentRunState())) return;
        SaveModifiedMacroEditors();
        m_runs.StartWithoutDebugging(ActiveProject());
    });
    BindCommand(this, ID_START_DEBUGGING, [this] {
        if (!StartCommandEnabled(CurrentRunState())) return;
        SaveModifiedMacroEditors();
        // Read before the run, because StartDebugRun changes it to debugging. The workspace the
        // user came from is shown again once StartDebugging returns.
        const int mode = m_runs.state.workspaceMode;
        m_runs.StartDebugging(ActiveProject());
        ShowWorkspace(mode);
    });
    // Both are in the frame's command table, which binds them and their enable rules.
    m_openers.Set(ID_ERROR_DEFINITIONS, [this] {
        if (!ActiveProject()) return;
        CErrorDefPropertySheet sheet(this);
        sheet.ShowModal();
    });
    m_openers.Set(32789, [this] { quintar::controller::ShowFunctionDefinition(this); });
    m_openers.Set(32842, [this] { quintar::controller::ShowMotionParameters(this, Studio().emulatorMode != 0); });
    // The designer imports through the file dialog and the "Import User Dialog" review.
    m_openers.Set(32856, [this] {
        quintar::controller::ImportHost host;
        // An empty answer means that the user cancelled the file dialog.
        host.chooseFile = [](const std::string& filter, const std::string& title, const std::string& folder,
                             const std::string& extension) {
            fw::FileRequest request;
            request.flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
            request.title = title.c_str();
            request.filters = fw::ParseFilterText(filter.c_str(), '|');
            request.initialFolder = folder.c_str();
            request.defaultExt = extension.c_str();
            return fw::AskFile(request) ? std::string(request.GetPathName().GetString()) : std::string();
        };
        // The review may change the head of the project's own list, so the importer gets it back
        // from Own() after the window has ended, on OK as on Cancel.
        host.reviewUserDialogs = [this](GlVar ctx, const std::string& file, ZelUserDialog* own) {
            CImportUserDlg review(this, ctx, file.c_str(), own, [this] { quintar::controller::ShowUserDialogModal(this); });
            review.ShowModal();
            return review.Own();
        };
        quintar::controller::ShowUserDialogDesign(this, host, [this] { RebuildUserDialogButtons(); });
    });
    m_openers.Set(ID_NEW_COMMAND, [this] {
        CDesignNewMacroDlg dialog(this);
        dialog.ShowModal();
    });
    BindCommand(this, ID_STOP_PROCESSING, [this] { m_runs.StopProcessing(ActiveProject()); });
    for (UINT id : {ID_START_WITHOUT_DEBUGGING, ID_START_DEBUGGING})
        BindCommandUI(this, id,
                      [this](wxUpdateUIEvent& e) { e.Enable(StartCommandEnabled(CurrentRunState())); });
    BindCommandUI(this, ID_STOP_PROCESSING,
                  [this](wxUpdateUIEvent& e) { e.Enable(StopCommandEnabled(CurrentRunState())); });

    int PaneToggles::*toggles[] = {&PaneToggles::macroManager, &PaneToggles::aptListing,
                                   &PaneToggles::isoListing, &PaneToggles::debuggerPanes,
                                   &PaneToggles::machineView};
    // The ids go up in steps of two from 34188 in the order of the array, so isoListing at index 2
    // belongs to 34192. A change in the array's order would move the toggles to other buttons.
    for (int i = 0; i < 5; ++i) {
        const UINT id = 34188 + 2 * static_cast<UINT>(i);
        int PaneToggles::*toggle = toggles[i];
        BindCommand(this, id, [this, toggle] {
            // Flips between 0 and 1, so the field must not hold any other value.
            m_runs.toggles.*toggle = 1 - m_runs.toggles.*toggle;
            ArrangeForDebugging();
        });
        BindCommandUI(this, id, [this, toggle](wxUpdateUIEvent& e) {
            e.Check(m_runs.toggles.*toggle == 1);
            e.Enable(Studio().debugRunRequested != 0);
        });
    }
    for (UINT look = ID_LOOK_LIGHT; look <= ID_LOOK_SILVER; ++look) {
        BindCommand(this, look, [this, look] { SetApplicationLook(look); });
        BindCommandUI(this, look, [this, look](wxUpdateUIEvent& e) { e.Check(m_look == look); });
    }
    for (unsigned id : {ID_DEBUG_GO, ID_DEBUG_STEP_OVER, ID_DEBUG_STEP_IN, ID_DEBUG_STEP_OUT, ID_DEBUG_NEXT_INPUT,
                        ID_DEBUG_NEXT_OUTPUT, ID_DEBUG_BREAK, ID_DEBUG_EXAMINE, ID_DEBUG_STOP}) {
        BindCommand(this, id, [this, id] {
            CQuintarDoc* doc = ActiveProject();
            // Enable rules are refreshed in idle time and can lag behind the debugger, so the
            // state is tested once more before the command reaches the engine.
            if (!doc || !DebugCommandEnabled(id, CurrentDebugState())) return;
            RunDebugCommand(id, doc->Context(), [] { CNestedLoop::Wake(); }, m_examine);
        });
    }
    for (unsigned id : {ID_DEBUG_GO, ID_DEBUG_STEP_OVER, ID_DEBUG_STEP_IN, ID_DEBUG_STEP_OUT, ID_DEBUG_NEXT_INPUT,
                        ID_DEBUG_NEXT_OUTPUT, ID_DEBUG_RUN_TO_CURSOR, ID_DEBUG_BREAK, ID_DEBUG_EXAMINE, ID_DEBUG_STOP})
        BindCommandUI(this, id,
                      [this, id](wxUpdateUIEvent& e) { e.Enable(DebugCommandEnabled(id, CurrentDebugState())); });
    RegisterAccelerators(kMainAccelerators, MainAccelerators());
    SetAcceleratorTable(LoadAccelerators(kMainAccelerators));
    // The edit commands go to the run or output pane that holds the focus.
    for (unsigned id :
         {ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_PASTE, ID_EDIT_SELECT_ALL, ID_EDIT_UNDO, ID_EDIT_REDO})
        Bind(
            wxEVT_MENU, [id](wxCommandEvent& e) { e.Skip(!RouteEditCommand(id)); }, WxCommandId(id));
    BindCommand(this, 57666, [] {
        const CString path = HelpFilePath(ZelAPI_Get_Mfg()->HomeDirectory, Studio().emulatorMode);
        if (CheckFileCanOpen(path.GetString())) fw::ShellOpen(path.GetString()); // an argument vector, no shell
    });
    BindCommand(this, 32814, [this] {
        CQuintarDoc* doc = ActiveProject();
        if (!doc || !doc->Context()) return;
        CDescripPropertySheet sheet(this, doc->Context());
        sheet.ShowModal();
    });
    BindCommand(this, 34079, [this] {
        CQuintarDoc* doc = ActiveProject();
        if (!doc || !doc->Context()) return;
        CProjectDoc dialog(this, doc->Context());
        dialog.ShowModal();
    });
    BindCommand(this, 34309, [this] {
        CQuintarDoc* doc = ActiveProject();
        if (!doc || !doc->World()) return;
        doc->World()->ChangeGroop();
        RedrawMachineView(true);
    });
    quintar::settings::BindSettingsCommands(this);
    quintar::settings::SetMachineViewSource([]() -> wxWindow* { return GetActiveMachineView(); });
    // The settings dialogs open from the checklist's topics and through the frame's command table.
    quintar::settings::RegisterSettingsOpeners(m_openers, this);
    quintar::wizard::RegisterWizardOpeners(m_openers, this);
    quintar::settings::SetToolTipInstaller([](int templateId, wxWindow* control, const std::string& text) {
        // A temporary object is enough: AddTool gives the finished text to the control and nothing
        // refers back to the helper.
        CCustomToolTipCtrl(templateId).AddTool(control, CString(text.c_str()));
    });
    quintar::wizard::SetWizardPageHost(
        {[]() -> wxWindow* { return GetActiveMachineView(); },
         [this](CQuintarDoc&, const char* path) { return LoadMachineModelFile(path, kMachineModelFile); },
         [] { RedrawMachineView(true); },
         [](wxWindow* parent) { return quintar::machine::ShowMachineReference(parent) == wxID_OK; }});
    quintar::controller::RegisterControllerOpeners(m_openers, this);
    quintar::machine::RegisterMachineSetupOpeners(
        m_openers, this, [this](const char* path) { return LoadMachineModelFile(path, kMachineModelFile); });
    quintar::controller::RegisterDefinitionOpeners(m_openers, this);
    quintar::settings::SetRegisterFormatOpener(
        [](wxWindow* parent) { quintar::controller::OpenRegisterDefinition(parent); });
    for (int c : quintar::settings::SettingsCommandIds())
        m_openers.Set(c, [this, c] { quintar::settings::OpenSettingsCommand(this, c); });
    BindCommand(this, 32858, [this] { OnImportMachineFile(); });
    BindCommand(this, 34202, [this] { ToggleJogWindow(); });
    BindCommand(this, 34240, [this] { OpenHomeWindow(); });
    BindCommandUI(this, 34202, [this](wxUpdateUIEvent& e) {
        FrameRuleState state;
        state.projectLoaded = Studio().projectLoaded;
        state.runInProgress = m_runs.state.runInProgress;
        // Needs both a way to make the window and the frame's rule; the check mark follows the
        // open window.
        e.Enable(static_cast<bool>(m_makeJog) && FrameCommandEnabled(34202, state));
        e.Check(m_jog != nullptr);
    });
    BindCommandUI(this, 34240, [this](wxUpdateUIEvent& e) {
        FrameRuleState state;
        state.projectLoaded = Studio().projectLoaded;
        state.runInProgress = m_runs.state.runInProgress;
        e.Enable(static_cast<bool>(m_makeHome) && FrameCommandEnabled(34240, state));
    });
    // Pre-defined machines: the "Select Machine" dialog loads the chosen template; the ribbon's machine
    // bit and the view follow.
    BindCommand(this, 32948, [this] {
        // When the opener reports false, the ribbon and the view are left as they are.
        if (!m_openers.Open(32948)) return;
        CQuintarDoc* doc = ActiveProject();
        if (doc && doc->WorldObjectCount() > 0)
            AddRibbonModes(kModeMachine);
        else
            RemoveRibbonModes(kModeMachine);
        RedrawMachineView(true);
    });
    BindCommandUI(this, 32948, [this](wxUpdateUIEvent& e) {
        FrameRuleState state;
        state.projectLoaded = Studio().projectLoaded;
        state.runInProgress = m_runs.state.runInProgress;
        e.Enable(m_openers.Has(32948) && FrameCommandEnabled(32948, state));
    });
    BindCommand(this, 32816, [this] { OnImportFromProject(kImportController); });
    BindCommand(this, 32818, [this] { OnImportFromProject(kImportMachine); });
    // The dialogs and sheets of the frame's table open through the editor table their windows fill;
    // the start and end dialog learns its section first.
    m_openers.Set(32861, [this] { ShowBreakpointsDialog(this); });
    // Has is asked at each update, so a command in the table stays disabled for as long as no
    // opener is set for it.
    for (UINT id : kTableDialogCommands) {
        BindCommand(this, id, [this, id] {
            if (const int section = InitFiniSection(id); section >= 0) Studio().initFiniSection = section;
            m_openers.Open(static_cast<int>(id));
        });
        BindCommandUI(this, id, [this, id](wxUpdateUIEvent& e) {
            FrameRuleState state;
            state.projectLoaded = Studio().projectLoaded;
            state.runInProgress = m_runs.state.runInProgress;
            e.Enable(m_openers.Has(static_cast<int>(id)) && FrameCommandEnabled(id, state));
        });
    }
    BindCommand(this, 32863, [this] { OnJobFile(false); });
    BindCommand(this, 32864, [this] { OnJobFile(true); });
    // These commands are bound one by one above instead of through the dialog table, so they get
    // the frame's rule alone, without the question of an opener.
    for (UINT id : {32858u, 32863u, 32864u, 57666u, 32814u, 34309u, 32816u, 32818u, 34079u})
        BindCommandUI(this, id, [this, id](wxUpdateUIEvent& e) {
            FrameRuleState state;
            state.projectLoaded = Studio().projectLoaded;
            state.runInProgress = m_runs.state.runInProgress;
            e.Enable(FrameCommandEnabled(id, state));
        });
    BindCommand(this, ID_RESET_LAYOUT, [this] { ResetWindowLayout(); });
    // The unify command is never offered.
    BindCommandUI(this, 34229, [](wxUpdateUIEvent& e) { e.Enable(false); });
    const int firstUser = WxCommandId(kFirstUserDialogId);
    // Both ends of an event range count, hence the - 1. The ribbon's user dialog buttons come and
    // go, while the whole range stays bound to one handler that sorts them out by id.
    const int lastUser = WxCommandId(kFirstUserDialogId + kUserDialogIdCount - 1);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent& e) { OnUserDialog(CommandIdFromWx(e.GetId())); }, firstUser,
        lastUser);
    Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(Studio().projectLoaded != 0); }, firstUser,
        lastUser);
    BindMessage(this, WM_ENGINE_PROGRESS, [this](WPARAM, LPARAM percent) -> LRESULT {
        // A posted percent of 40 becomes kind 4 with 40. Zero and below are dropped here; the
        // display is cleared through the run logic's resetProgress hook instead.
        if (percent > 0) SetProgress(4, static_cast<int>(percent));
        return 0;
    });
    BindMessage(this, WM_REDRAW_MACHINE, [](WPARAM, LPARAM) -> LRESULT {
        RedrawMachineView(true);
        return 0;
    });
}

// A debug session or a run cannot be cut off at once: the first close only asks the engine to stop
// and is vetoed, and the user closes again when the run has ended. When the close cannot be
// vetoed, it goes on to Destroy in spite of the run.
void CMainFrame::OnCloseWindow(wxCloseEvent& event) {
    StudioGlobals& studio = Studio();
    CQuintarDoc* doc = ActiveProject();
    if (studio.debugRunRequested) {
        studio.breakState = 0;
        if (doc) {
            doc->Context()->debug->stopRequest = 1;
            doc->Context()->debug->breakRequest = 0;
        }
        if (event.CanVeto()) return event.Veto();
    }
    if (m_runs.state.runInProgress) {
        if (doc) doc->Context()->debug->stopRequest = 1;
        if (event.CanVeto()) return event.Veto();
    }
    // Cleared so that a cancel from an earlier close is not taken for an answer to this one.
    // CloseProject can set it again, and the window then stays open.
    studio.closeAborted = 0;
    if (doc) {
        ZelAPI_POST_SetMachType(doc->Context(), -1);
        doc->CloseProject();
        if ((studio.closeAborted || ActiveProject()) && event.CanVeto()) return event.Veto();
    }
    Destroy();
}

namespace {

// A missing text and an empty one both lead to the fallback.
CString EngineText(int number, const char* fallback) {
    const char* text = ZelAPI_LangGetString(number);
    return text && *text ? CString(text) : CString(fallback);
}

// The run panes and the project of the frame, for the job files.
class FrameJobHost : public JobHost {
public:
    // The frame is borrowed, not owned; LoadJob and SaveJob make the host on the stack for one
    // file.
    explicit FrameJobHost(CMainFrame* frame) : m_frame(frame) {}
    CQuintarDoc* ActiveProject() override { return m_frame->ActiveProject(); }
    bool OpenProject(const char* path) override {
        m_frame->OpenProject(path);
        // Success is judged by whether a project is active afterwards, since the frame's
        // OpenProject returns nothing.
        return m_frame->ActiveProject() != nullptr;
    }
    RunPaneModel& Panes() override { return m_frame->Runs().panes; }
    void SetEmulatorMode(int mode) override { m_frame->SetEmulatorMode(mode); }
    // The debugger's own operation, with its refusals and its count.
    ZelLine* SetMacroBreakpoint(CQuintarDoc& doc, ZelMacro* macro, int line, int kind) override {
        // Setting a breakpoint reports nothing back, so the line is looked up again. Only a line
        // that now carries the requested kind is returned; a refused breakpoint gives null.
        SetStatementBreakpoint(macro, line, kind, nullptr, 0);
        ZelLine* l = BreakpointLine(doc.Context(), macro, line);
        return l && l->bkKind == kind ? l : nullptr;
    }

private:
    CMainFrame* m_frame;
};

} // namespace

// Gives the core loader the frame's services and returns its result. The loader decides through
// setMachineMode whether the machine tab is shown. The wait cursor lasts until the method returns,
// and the quintar:: prefix keeps the call from finding this member.
bool CMainFrame::LoadMachineModelFile(const char* path, int type) {
    CQuintarDoc* doc = ActiveProject();
    if (!doc) return false;
    CWaitCursor wait;
    MachineLoadHost host;
    host.setProgress = [this](int kind, int value) { SetProgress(kind, value); };
    host.syncAxisRegisters = m_syncAxisRegisters;
    host.refreshMacroManager = m_refreshMacroManager;
    host.setMachineMode = [this](bool on) {
        if (on)
            AddRibbonModes(kModeMachine);
        else
            RemoveRibbonModes(kModeMachine);
    };
    return quintar::LoadMachineModelFile(*doc, path, type, host);
}

void CMainFrame::ToggleJogWindow() {
    if (m_jog) {
        // m_jog is not cleared here; the destroy handler bound below does it, which also covers a
        // window closed by the user.
        m_jog->Destroy(); // forgets itself
        return;
    }
    if (!m_makeJog) return;
    wxWindow* jog = m_makeJog(this);
    if (!jog) return;
    m_jog = jog;
    jog->Bind(wxEVT_DESTROY, [this, jog](wxWindowDestroyEvent& e) {
        // Destroy events of child windows travel up to this handler too, so the first test picks
        // the jog window's own. The second keeps a late event from clearing the pointer to a newer
        // window.
        if (e.GetWindow() == jog && m_jog == jog) m_jog = nullptr;
        e.Skip();
    });
    jog->Show();
}

// Null when there is no maker or it made nothing. The frame keeps no pointer to the window, unlike
// the jog window.
wxWindow* CMainFrame::OpenHomeWindow() {
    wxWindow* home = m_makeHome ? m_makeHome(this) : nullptr;
    if (home) home->Show();
    return home;
}

// Runs the import without a file dialog: the chooser ignores its arguments and answers the given
// path. A null path becomes an empty name, which counts as no choice.
bool CMainFrame::ImportFromProject(const char* path, int kind) {
    return ImportThroughChooser(kind, [path](const std::string&, const std::string&, const std::string&,
                                             const std::string&) { return std::string(path ? path : ""); });
}

// Controller (kind 1) and machine (kind 2) data of another project through the controller's import;
// the machine model is loaded again after a machine import.
bool CMainFrame::ImportThroughChooser(
    int kind, std::function<std::string(const std::string&, const std::string&, const std::string&, const std::string&)>
                  choose) {
    // The caller's chooser is the sole difference between the interactive import and the one by
    // path. Nothing is marked modified unless the import reports success.
    CQuintarDoc* doc = ActiveProject();
    if (!doc) return false;
    // Left empty at first so that the file dialog shows the normal cursor. It is filled once a
    // file for a machine import is chosen, and then lasts until the method returns, including the
    // loading of the model.
    std::optional<CWaitCursor> wait;
    quintar::controller::ImportHost host;
    host.chooseFile = [&](const std::string& filter, const std::string& title, const std::string& folder,
                          const std::string& extension) {
        std::string file = choose(filter, title, folder, extension);
        if (!file.empty() && kind == kImportMachine) wait.emplace();
        return file;
    };
    host.syncAxisRegisters = [this](GlVar) {
        if (m_syncAxisRegisters) m_syncAxisRegisters();
    };
    if (!quintar::controller::ImportFromProjectFile(kind, host)) return false;
    doc->SetModifiedFlag();
    if (kind == kImportMachine) {
        doc->LoadMachineModel();
        // The new model may have no objects, so the machine tab is set from what was actually
        // loaded.
        if (doc->WorldObjectCount() > 0)
            AddRibbonModes(kModeMachine);
        else
            RemoveRibbonModes(kModeMachine);
        RedrawMachineView(true);
    }
    return true;
}

void CMainFrame::OnImportFromProject(int kind) {
    ImportThroughChooser(kind, [](const std::string& filter, const std::string& title, const std::string& folder,
                                  const std::string& extension) {
        fw::FileRequest request;
        request.flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
        request.title = title.c_str();
        request.filters = fw::ParseFilterText(filter.c_str(), '|');
        request.initialFolder = folder.c_str();
        request.defaultExt = extension.c_str();
        if (!fw::AskFile(request)) return std::string();
        return std::string(request.GetPathName().GetString());
    });
}

void CMainFrame::OnImportMachineFile() {
    // The engine's machine folder is the start for the first dialog only; afterwards the last
    // folder and filter are offered for as long as the frame lives.
    if (m_machineFirstUse) {
        const char* machines = ZelAPI_Get_Mfg()->MchDirectory;
        m_machineFolder = machines ? machines : "";
        m_machineFilter = 1;
        m_machineFirstUse = false;
    }
    const CString name = EngineText(1110, "Machine files");
    const wxString filter = wxString::FromUTF8(
        (name + " (*.zelmdl)|*.zelmdl|" + name + " (*.MCH)|*.mch|Catia Machines (*.catmch)|*.catmch").GetString());
    wxFileDialog dialog(this, wxString::FromUTF8(EngineText(1111, "Import Machine").GetString()),
                        wxString::FromUTF8(m_machineFolder.GetString()), wxEmptyString, filter,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    dialog.SetFilterIndex(m_machineFilter - 1);
    if (dialog.ShowModal() == wxID_OK) {
        m_machineFolder = wxFileName(dialog.GetPath()).GetPath().utf8_str().data();
        // The filter is kept counting from 1 while wxWidgets counts from 0. Choosing *.mch gives
        // index 1, is stored as 2, goes to the loader as type 2, and is set as index 1 the next
        // time. The order of the filter text therefore fixes the model types.
        m_machineFilter = dialog.GetFilterIndex() + 1;
        LoadMachineModelFile(dialog.GetPath().utf8_str().data(), m_machineFilter);
    }
    RedrawMachineView(true);
}

// Reads the job through a host that lives for this call; the host opens the project, sets the mode
// and breakpoints and fills the run panes on the frame.
int CMainFrame::LoadJob(const char* path) {
    if (CQuintarDoc* doc = ActiveProject()) doc->CloseProject();
    Studio().closeAborted = 0;
    CWaitCursor wait;
    FrameJobHost host(this);
    return ReadJobFile(path, host);
}

// The project is saved before the job file is written. Without a project nothing is written and
// the result is 0.
int CMainFrame::SaveJob(const char* path) {
    CQuintarDoc* doc = ActiveProject();
    if (!doc) return 0;
    doc->SaveProject("");
    CWaitCursor wait;
    FrameJobHost host(this);
    return WriteJobFile(path, host);
}

void CMainFrame::OnJobFile(bool save) {
    // Saving needs a project, while loading is allowed without one.
    if (save && !ActiveProject()) return;
    // Starts in the engine's project folder, and from then on remembers the folder and filter of
    // the last accepted choice. A cancelled dialog changes neither.
    if (m_jobFirstUse) {
        const char* projects = ZelAPI_Get_Mfg()->ProjDirectory;
        m_jobFolder = projects ? projects : "";
        m_jobFilter = 1;
        m_jobFirstUse = false;
    }
    const wxString filter = wxString::FromUTF8((EngineText(1112, "Job files") + " (*.JOB)|*.job|" +
                                                EngineText(1105, "All files") + " (*.*)|*")
                                                   .GetString());
    wxFileDialog dialog(this, wxString::FromUTF8(EngineText(save ? 1114 : 1113, save ? "Save Job" : "Load Job").GetString()),
                        wxString::FromUTF8(m_jobFolder.GetString()), wxEmptyString, filter,
                        save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    dialog.SetFilterIndex(m_jobFilter - 1);
    if (dialog.ShowModal() != wxID_OK) return;
    wxFileName name(dialog.GetPath());
    // Adds the extension only when the name has none: "part1" becomes "part1.job", while
    // "part1.txt" stays as typed.
    if (!name.HasExt()) name.SetExt("job");
    m_jobFolder = name.GetPath().utf8_str().data();
    m_jobFilter = dialog.GetFilterIndex() + 1;
    if (save)
        SaveJob(name.GetFullPath().utf8_str().data());
    else
        LoadJob(name.GetFullPath().utf8_str().data());
}
