/*
 * Builds the main window and connects it to the engine, the run state and the stored look.
 * Progress shown through runner::RunProgress reaches the status bar by its onChange hook, which
 * also pumps messages so that the window responds during a run. Commands and close requests can
 * therefore arrive while a run is still on the stack. A close in that state is refused, remembered
 * as a quit request and repeated by CloseWhenIdle once runs and counted dialogs are over. The
 * constructor installs the hooks and the destructor must remove them.
 */
#include "MainFrame.h"

#include "TabControlApp.h"
#include "TabControlView.h"

#include "core/RunControl.h"

#include "ui/Commands.h"
#include "ui/DocView.h"
#include "ui/Menus.h"
#include "ui/MessagePump.h"
#include "ui/StatusBarEx.h"

#include <wx/artprov.h>
#include "ui/ProgressBar.h"
#include <wx/ctrlsub.h>
#include <wx/textentry.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

namespace {

constexpr const char* kLookSection = "Settings";
constexpr const char* kLookEntry = "ApplicationLook";
constexpr UINT kMenuResource = 128;

// Gives null when there is no application object or it is of another type, so callers test the
// result.
CTabControlApp* RunnerApp() {
    return dynamic_cast<CTabControlApp*>(wxTheApp);
}

CTabControlView* ActiveTabView() {
    CTabControlApp* app = RunnerApp();
    return app ? dynamic_cast<CTabControlView*>(GetActiveView(app->GetDocManager())) : nullptr;
}

} // namespace

void EngineProgressCallback(void* /*handle*/, int value) {
    // Progress is dropped while there is no main window; the frame's destructor clears m_pMainWnd,
    // which closes this path.
    if (!RunnerApp() || !RunnerApp()->m_pMainWnd) return;
    runner::ReportEngineProgress(value);
}

int EngineMessageBoxCallback(const char* text, const char* caption, int buttons, int icon) {
    return runner::ShowEngineMessageBox(text, caption, buttons, icon);
}

CMainFrame::CMainFrame() : wxFrame(nullptr, wxID_ANY, "Sundrel") {
    if (CTabControlApp* app = RunnerApp()) {
        app->Runner().LoadFolderPreferences();
        // Gray is the default when no look is stored. The stored number is not checked: one
        // outside the known looks is coloured like Gray.
        m_look = app->GetProfileInt(kLookSection, kLookEntry, static_cast<int>(ID_LOOK_GRAY));
    }
    // Runs before the toolbar and status bar exist, so it informs the engine and sets the frame's
    // own colours; the show handler below colours the children later.
    OnRunnerLook(m_look);

    // The menu must be registered before LoadMenuBar and ScanMenus, which both refer to it by this
    // number.
    RegisterMenuResource(
        kMenuResource,
        {CMenuEntry::Sub("&File", {CMenuEntry::Item(ID_BATCH_PROCESSING, "Batch Processing..."),
                                   CMenuEntry::Item(ID_PREFERENCES, "Preferences..."), CMenuEntry::Sep(),
                                   CMenuEntry::Item(ID_APP_EXIT, "E&xit")}),
         CMenuEntry::Sub(
             "&View", {CMenuEntry::CheckItem(ID_VIEW_STATUS_BAR, "&Status Bar"),
                       CMenuEntry::Sub("&Application Look", {CMenuEntry::RadioItem(ID_LOOK_LIGHT, "Light"),
                                                             CMenuEntry::RadioItem(ID_LOOK_GRAY, "Gray"),
                                                             CMenuEntry::RadioItem(ID_LOOK_DARK, "Dark"),
                                                             CMenuEntry::RadioItem(ID_LOOK_BLUE, "Blue")})}),
         CMenuEntry::Sub("&Help", {CMenuEntry::Item(ID_APP_ABOUT, "&About")})});
    SetMenuBar(LoadMenuBar(kMenuResource));

    const wxSize size(16, 16);
    // The master list of buttons, with their bitmaps. The customization model gets only
    // identifier, label and visibility, and RebuildToolBar joins the two by identifier, so a new
    // button belongs here.
    m_tools = {{ID_BATCH_PROCESSING, "Batch Processing", wxArtProvider::GetBitmap(wxART_FILE_OPEN, wxART_TOOLBAR, size)},
               {ID_PREFERENCES, "Preferences", wxArtProvider::GetBitmap(wxART_EXECUTABLE_FILE, wxART_TOOLBAR, size)},
               {ID_UNIFY, "Lutreo", wxArtProvider::GetBitmap(wxART_GO_FORWARD, wxART_TOOLBAR, size)},
               {ID_APP_ABOUT, "About", wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_TOOLBAR, size)}};
    std::vector<CToolBarCustomizeModel::Button> buttons;
    for (const Tool& t : m_tools) buttons.push_back({t.id, t.label, true});
    m_toolModel.SetButtons(std::move(buttons));
    m_toolModel.ScanMenus(kMenuResource);
    m_toolModel.onChange = [this] { RebuildToolBar(); };
    CreateToolBar(wxTB_FLAT | wxTB_HORIZONTAL)->SetName("Standard");
    RebuildToolBar();
    BindCommand(this, ID_TOOLBAR_CUSTOMIZE, [this] { OnCustomize(); });
    // Must precede the handlers and hooks below, which use m_statusBar and m_progress without
    // testing them.
    CreateStatusBarPanes();

    // Binds all 12 commands from 32827 to 32838, although the menu offers four. The remaining
    // eight are accepted and treated like Gray.
    for (UINT look = ID_LOOK_LIGHT; look <= ID_LOOK_LAST; ++look) {
        BindCommand(this, look, [this, look] { OnRunnerLook(look); });
        BindCommandUI(this, look, [this, look](wxUpdateUIEvent& e) { e.Check(m_look == look); });
    }
    BindCommand(this, ID_UNIFY, [this] { OnUnify(); });
    BindCommandUI(this, ID_UNIFY, [](wxUpdateUIEvent& e) { e.Enable(!runner::IsRunInProgress()); });
    BindCommand(this, ID_APP_EXIT, [this] { Close(); });
    BindCommand(this, ID_VIEW_STATUS_BAR, [this] {
        m_statusBar->Show(!m_statusBar->IsShown());
        // Showing or hiding the bar does not by itself lay the frame out again; the size event
        // does.
        SendSizeEvent();
    });
    BindCommandUI(this, ID_VIEW_STATUS_BAR, [this](wxUpdateUIEvent& e) { e.Check(m_statusBar->IsShown()); });
    BindMessage(this, WM_PROGRESS_MESSAGE, [this](WPARAM, LPARAM value) {
        // Values below 1 are ignored, so a posted 0 cannot move the bar back.
        if (value >= 1) ShowRunProgress(runner::ProgressDisplay::kPercent, static_cast<int>(value));
        return 0;
    });

    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnCloseWindow, this);
    // The pages are made after the frame: they take the look when the frame shows.
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        e.Skip();
        // The event is also sent when the window is hidden, hence the test.
        if (e.IsShown()) ApplyLookColours();
    });
    // A close asked for during a run happens once the run has returned and its handler is done.
    // The close waits until the run has returned and any dialog that ran it is closed.
    CRunGuard::SetOnRunFinished([this] {
        if (CMessagePump::IsQuitRequested()) CloseWhenIdle();
    });

    runner::RunProgress().onChange = [this] {
        UpdateProgressPanes();
        // Lets the window handle input and paint while the engine holds the thread. It also means
        // any handler can be entered in the middle of a run, so handlers that start or end
        // something check IsRunInProgress.
        CMessagePump::PumpPendingMessages();
    };
    // The callbacks are registered last, when the panes they may lead to exist.
    ZelAPI_LoadUpdateProgressCallback(EngineProgressCallback);
    ZelAPI_LoadMessageBoxCallback(EngineMessageBoxCallback);
}

// Two of the hooks capture this frame and would call into a destroyed object if they stayed set.
// m_pMainWnd is cleared only if it still points here.
CMainFrame::~CMainFrame() {
    if (CTabControlApp* app = RunnerApp(); app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
    ZelAPI_LoadUpdateProgressCallback(nullptr);
    ZelAPI_LoadMessageBoxCallback(nullptr);
    runner::RunProgress().onChange = nullptr;
    CRunGuard::SetOnRunFinished(nullptr);
}

void CMainFrame::RebuildToolBar() {
    wxToolBar* toolbar = GetToolBar();
    if (!toolbar) return;
    toolbar->ClearTools();
    // The text style is removed and then added back if wanted, so switching labels off works as
    // well as switching them on.
    long style = toolbar->GetWindowStyleFlag() & ~static_cast<long>(wxTB_TEXT);
    if (m_toolModel.TextLabels()) style |= wxTB_TEXT;
    toolbar->SetWindowStyleFlag(style);
    for (const Tool& t : m_tools)
        if (m_toolModel.IsShown(t.id)) toolbar->AddTool(WxCommandId(t.id), t.label, t.bitmap, t.label);
    toolbar->AddSeparator();
    // Added outside the model's control, so hiding every other button still leaves a way back to
    // the customization sheet.
    toolbar->AddTool(WxCommandId(ID_TOOLBAR_CUSTOMIZE), "Customize...",
                     wxArtProvider::GetBitmap(wxART_LIST_VIEW, wxART_TOOLBAR, wxSize(16, 16)), "Customize...");
    // Added tools take effect only after Realize. The layout follows because text labels can
    // change the bar's height.
    toolbar->Realize();
    Layout();
}

void CMainFrame::OnCustomize() {
    // Only one sheet is open at a time; a second request brings the existing one to the front.
    if (CToolBarCustomizeSheet* open = m_customize.get()) {
        open->Raise();
        return;
    }
    auto* sheet = new CToolBarCustomizeSheet(this, m_toolModel);
    m_customize = sheet;
    sheet->Show();
}

bool CMainFrame::CreateStatusBarPanes() {
    m_statusBar = new CStatusBarEx(this);
    m_statusBar->AddPaneChars(59);
    m_statusBar->AddPane(-1);
    // The pane's index is kept because UpdateProgressPanes and PercentText address it by number.
    m_percentPane = m_statusBar->AddPaneChars(5);
    m_progress = m_statusBar->AddProgressPane(250, 22, 100);
    SetStatusBar(m_statusBar);
    m_statusBar->SetPaneText(0, "Ready");
    m_statusBar->SetPaneText(m_percentPane, " ");
    return m_progress != nullptr;
}

// Changes only the shared progress state; the panes follow through its onChange hook.
void CMainFrame::ShowRunProgress(int kind, int value) {
    runner::RunProgress().Show(kind, value);
}

void CMainFrame::UpdateProgressPanes() {
    const runner::ProgressDisplay& display = runner::RunProgress();
    m_progress->SetValue(display.Bar());
    m_statusBar->SetPaneText(m_percentPane, display.PercentText());
    // Paints at once, since during a run the event loop may not get round to it.
    m_statusBar->Update();
}

// Reads back the text the pane is showing, not the progress state behind it.
CString CMainFrame::PercentText() const {
    return m_statusBar->GetPaneText(m_percentPane);
}

// Maps menu commands to the engine's numbers 1 to 4, for example 32829 (Dark) to 3. Anything
// unknown gives 2, the same as Gray, in step with the default in LookColoursOf.
int CMainFrame::EngineLookOf(UINT command) {
    switch (command) {
    case ID_LOOK_LIGHT:
        return 1;
    case ID_LOOK_GRAY:
        return 2;
    case ID_LOOK_DARK:
        return 3;
    case ID_LOOK_BLUE:
        return 4;
    default:
        return 2;
    }
}

namespace {

// Window and text colours of a look; Light keeps the desktop's own.
void LookColoursOf(UINT command, wxColour& back, wxColour& text) {
    switch (command) {
    case ID_LOOK_LIGHT:
        // A null colour makes wxWidgets go back to the default one, which undoes an earlier look.
        back = text = wxNullColour;
        break;
    case ID_LOOK_DARK:
        back = wxColour(45, 45, 48);
        text = wxColour(241, 241, 241);
        break;
    case ID_LOOK_BLUE:
        back = wxColour(214, 226, 242);
        text = wxColour(0, 0, 0);
        break;
    default: // Gray and the other values
        back = wxColour(214, 214, 214);
        text = wxColour(0, 0, 0);
        break;
    }
}

// Entry fields keep the desktop's colours in the light looks and get a lighter dark in Dark.
void PaintWith(wxWindow* window, UINT look, const wxColour& back, const wxColour& text) {
    // wxTextEntry is a mixin and not a window class, so the cast goes across the hierarchy to find
    // text fields. wxControlWithItems covers list boxes and choices.
    const bool field = dynamic_cast<wxTextEntry*>(window) || dynamic_cast<wxControlWithItems*>(window);
    if (!field) {
        window->SetBackgroundColour(back);
        window->SetForegroundColour(text);
    } else if (look == ID_LOOK_DARK) {
        window->SetBackgroundColour(wxColour(62, 62, 66));
        window->SetForegroundColour(text);
    } else {
        window->SetBackgroundColour(wxNullColour);
        window->SetForegroundColour(wxNullColour);
    }
    // Goes down through all nested children but stops at top-level windows, so open dialogs owned
    // by the frame are not recoloured.
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel()) PaintWith(child, look, back, text);
}

} // namespace

void CMainFrame::ApplyLookColours() {
    wxColour back, text;
    LookColoursOf(m_look, back, text);
    PaintWith(this, m_look, back, text);
    Refresh();
}

void CMainFrame::OnRunnerLook(UINT command) {
    // Set first, because ApplyLookColours takes the look from this member.
    m_look = command;
    ZelAPI_SetAppLook(EngineLookOf(command));
    ApplyLookColours();
    Layout();
    Refresh();
    if (CTabControlApp* app = RunnerApp())
        app->WriteProfileInt(kLookSection, kLookEntry, static_cast<int>(command));
}

void CMainFrame::OnUnify() {
    // The command is disabled during a run, but this function is public and can be called
    // directly, so it tests again.
    if (runner::IsRunInProgress()) return;
    CTabControlApp* app = RunnerApp();
    if (!app) return;
    // A null directory becomes an empty string, so the engine call receives valid pointers.
    const CString prj = ZelAPI_POST_GetPrjDir() ? ZelAPI_POST_GetPrjDir() : "";
    const CString mach = ZelAPI_POST_GetMachDir() ? ZelAPI_POST_GetMachDir() : "";
    // Six zero-filled buffers of 1024 bytes; one the engine leaves alone reads as an empty string.
    std::vector<char> results[6];
    for (auto& r : results)
        r.assign(1024, '\0');
    ZelAPI_RunUnify(1, prj.GetString(), prj.GetString(), mach.GetString(), results[0].data(),
                    results[1].data(), results[2].data(), results[3].data(), results[4].data(),
                    results[5].data(), app->Runner().Context());
    if (CTabControlView* view = ActiveTabView()) {
        // Forces an end of string into the last byte before the two buffers are read as text,
        // which keeps at most 1023 characters of each.
        results[0].back() = results[1].back() = '\0';
        view->SetProjects(results[0].data(), results[1].data());
    }
}

// Puts the close off to the event loop, so it never destroys the frame beneath the caller.
void CMainFrame::CloseWhenIdle() {
    wxWeakRef<CMainFrame> self(this);
    wxTheApp->CallAfter([self] {
        // The weak reference turns null if the frame has gone by then. The run is tested again
        // because pumped messages can deliver this call during one. Returning here leaves the quit
        // request set, so the end of the run or dialog tries again.
        if (!self || self->IsBeingDeleted() || runner::IsRunInProgress() || self->m_dialogs > 0) return;
        CMessagePump::ClearQuitRequest();
        self->Close();
    });
}

CMainFrame::ScopedDialog::ScopedDialog(CMainFrame* frame) : m_frame(frame) {
    // A count and not a flag, because dialogs can nest. With two open, closing the inner one
    // leaves 1 and the pending close waits; closing the outer one gives 0 and it goes through.
    if (m_frame) ++m_frame->m_dialogs;
}

CMainFrame::ScopedDialog::~ScopedDialog() {
    if (!m_frame) return;
    --m_frame->m_dialogs;
    if (CMessagePump::IsQuitRequested()) m_frame->CloseWhenIdle();
}

void CMainFrame::OnCloseWindow(wxCloseEvent& event) {
    // A close that cannot be vetoed goes ahead even during a run.
    if (runner::IsRunInProgress() && event.CanVeto()) {
        // Ask the engine to stop; the window closes once the run has returned.
        if (CTabControlApp* app = RunnerApp()) ZelAPI_POST_SetPostQuit(app->Runner().Context(), 1);
        // Records the wish to close, which the run-finished hook and ScopedDialog's destructor
        // look for.
        CMessagePump::RequestQuit();
        event.Veto();
        return;
    }
    // Passing the event on lets the default handler destroy the window.
    event.Skip();
}
