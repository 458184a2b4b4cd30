/*
 * Creates the tab window with the three run pages inside the main frame and opens the batch and
 * preferences dialogs. The work is split over two calls: OnCreate makes an empty panel and binds
 * the commands, and OnInitialUpdate fills the panel with tabs. Until the second call the page
 * pointers are null, which the methods using them allow for. The pages and both dialogs work on
 * the application's one runner object.
 */
#include "TabControlView.h"

#include "BatchDlg.h"
#include "MainFrame.h"
#include "PreferencesDlg.h"
#include "RunPageWnds.h"
#include "TabControlApp.h"

#include "core/RunControl.h"

#include "ui/Commands.h"
#include "ui/TabWnd.h"

#include "fw/Reporter.h"

#include <wx/panel.h>
#include <wx/sizer.h>

namespace {

constexpr int kTabWindowId = 1054;

// Gives null when the running application is of another type. OnCreate refuses to create the view
// in that case, so the later methods use the result without a test.
CTabControlApp* RunnerApp() {
    return dynamic_cast<CTabControlApp*>(wxTheApp);
}

} // namespace

bool CTabControlView::OnCreate(wxDocument* doc, long flags) {
    if (!CViewBase::OnCreate(doc, flags)) return false;
    wxWindow* frame = GetFrame();
    CTabControlApp* app = RunnerApp();
    if (!frame || !app) return false;
    m_panel = new wxPanel(frame, wxID_ANY);
    SetViewWindow(m_panel);
    BindCommand(frame, ID_BATCH_PROCESSING, [this] { OnBatchProcessing(); });
    BindCommand(frame, ID_PREFERENCES, [this] { OnPreferences(); });
    // Greys both commands during a run; their handlers test the run state again, since a command
    // can arrive before the update does.
    for (UINT id : {ID_BATCH_PROCESSING, ID_PREFERENCES})
        BindCommandUI(frame, id, [](wxUpdateUIEvent& e) { e.Enable(!runner::IsRunInProgress()); });
    return true;
}

void CTabControlView::OnInitialUpdate() {
    // A repeated update must not build a second set of tabs, and without the panel there is
    // nothing to put them in.
    if (m_tabs || !m_panel) return;
    CTabControlApp* app = RunnerApp();
    wxWindow* frame = GetFrame();
    // The placeholder of the template is 420 by 184 dialog units.
    const wxSize place = m_panel->ConvertDialogToPixels(wxSize(420, 184));
    // The frame gets more than the tabs need, for its own borders and bars: 420 by 184 units
    // become about 462 by 276.
    frame->SetSize(static_cast<int>(place.x * 1.1), static_cast<int>(place.y * 1.5));

    m_tabs = new CTabWnd(m_panel, kTabWindowId, wxDefaultPosition, place, wxAUI_NB_TOP);
    const GlVar ctx = app->Runner().Context();
    m_postPro = new CPostPro(m_tabs, ctx, app->Runner());
    m_postRev = new CPostRev(m_tabs, ctx);
    m_postConv = new CPostConv(m_tabs, ctx);
    CString label;
    label.LoadString(runner::IDS_TAB_POSTPROCESS);
    m_tabs->AddTab(m_postPro, ToWxString(label), 0, true);
    label.LoadString(runner::IDS_TAB_EMULATION);
    m_tabs->AddTab(m_postRev, ToWxString(label), 1);
    label.LoadString(runner::IDS_TAB_CONVERSION);
    m_tabs->AddTab(m_postConv, ToWxString(label), 2);
    m_tabs->EnableAutoColor(true, {RGB(215, 215, 255), RGB(215, 255, 215), RGB(255, 215, 215)});
    m_tabs->HideScrollButtons(true);
    m_tabs->EnableActiveTabCloseButton(false);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_tabs, 1, wxEXPAND);
    m_panel->SetSizer(sizer);
    m_panel->Layout();
    frame->Layout();
    frame->SendSizeEvent();
}

void CTabControlView::OnBatchProcessing() {
    if (runner::IsRunInProgress()) return;
    CTabControlApp* app = RunnerApp();
    // Declared before the dialog, so it is destroyed after it and covers the dialog's whole life.
    CMainFrame::ScopedDialog running(dynamic_cast<CMainFrame*>(GetFrame()));
    CMyOpenDlg dlg(GetFrame(), app->Runner());
    dlg.DoModal();
}

void CTabControlView::OnPreferences() {
    if (runner::IsRunInProgress()) return;
    CTabControlApp* app = RunnerApp();
    CPreferences dlg(GetFrame(), app->Runner());
    dlg.DoModal();
}

// Before the tabs exist this does nothing, and the names are not kept for later. The conversion
// page is left unchanged.
void CTabControlView::SetProjects(const CString& post, const CString& emulator) {
    if (m_postPro) m_postPro->SetProject(post);
    if (m_postRev) m_postRev->SetProject(emulator);
}

void CTabControlView::OnChangeFilename() {
    if (wxWindow* frame = GetFrame()) frame->SetLabel(ToWxString(fw::GetAppTitle()));
}
