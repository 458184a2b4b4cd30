/*
 * Ties a project document to the window that shows it. The document's callbacks reach the main
 * frame, the child frame and the machine view through the main frame's accessor and "last created"
 * pointers, and test them for null because a document can be used without its windows. The child
 * frame builds a splitter with the machine view in column 0 and the tabs in column 1, then gives
 * the document to the machine view. From then on the view asks the document's project for its
 * world at each paint, so a change of world needs only a refresh.
 */
#include <GL/glew.h>

#include "ChildFrame.h"

#include "macros/ui/MacroManagerPane.h"

#include "MainFrame.h"

#include "core/StudioState.h"
#include "machine/run/ui/MachineRunShell.h"
#include "machine/run/ui/MachineViewControl.h"

#include "vexel/3dCamera.h"
#include "vexel/3dWorld.h"

#include <wx/dcclient.h>
#include <wx/filename.h>

using namespace quintar;

namespace {
// Non-owning pointer to the newest view. The constructor overwrites it and the destructor clears
// it only if it still names that view, so destroying an older view leaves a newer one registered.
CMyglView* g_lastMachineView = nullptr;
CTabbedView* g_lastTabbedView = nullptr;
CChildFrame* g_lastChildFrame = nullptr;

CMainFrame* Frame() {
    return CMainFrame::Get();
}
} // namespace

// Answers the newest machine view only if its document holds the active project. If the view shows
// another project, or has no document, the result is null.
CMyglView* GetActiveMachineView() {
    CMainFrame* frame = Frame();
    CQuintarDoc* project = frame ? frame->ActiveProject() : nullptr;
    CMyglView* view = CMyglView::Last();
    return project && view && view->Document() && &view->Document()->Project() == project ? view : nullptr;
}

int MachineColumnWidth(int mainWindowWidth) {
    // Multiplying first keeps the integer division exact enough: 1280 gives 384, and 1005 gives
    // 301. Dividing 30 by 100 first would give 0.
    return mainWindowWidth * 30 / 100;
}

// The project receives this pointer while the document is still being constructed, so its
// constructor must not rely on a finished document.
CQuintarDocument::CQuintarDocument() : m_project(std::make_unique<CQuintarDoc>(this)) {}

CQuintarDocument::~CQuintarDocument() {
    // Runs before the members are destroyed, so the view lets go of the document while the project
    // still exists. A later paint then finds no document and draws plain grey.
    if (CMyglView* view = CMyglView::Last()) view->SetDocument(nullptr);
}

BOOL CQuintarDocument::OnOpenDocument(LPCTSTR) {
    // Reports success without reading anything; the path is ignored.
    return TRUE;
}

bool CQuintarDocument::OnCloseDocument() {
    // Listeners are told while the project is still alive. The base call comes last because it may
    // delete this document, so no member may be touched after it.
    if (m_project) NotifyProjectClosing(m_project.get());
    if (CMainFrame* frame = Frame()) frame->HideAllPanes();
    return CDocBase::OnCloseDocument();
}

void CQuintarDocument::SetMainTitle(const CString& title) {
    if (CMainFrame* frame = Frame()) frame->SetTitle(wxString::FromUTF8(title.GetString()));
    // The project's tab shows the file name.
    const CString name = m_project ? m_project->ProjectName() : CString();
    // Only the file name goes on the tab: "/jobs/part.x" becomes "part.x". Without a project name
    // the tab reads "Quintar".
    if (CChildFrame* child = CChildFrame::Last())
        child->SetTitle(name.IsEmpty() ? wxString("Quintar")
                                       : wxFileName(wxString::FromUTF8(name.GetString())).GetFullName());
}

void CQuintarDocument::AddRecentFile(const char* path) {
    if (CMainFrame* frame = Frame()) frame->AddRecentProject(path);
}

void CQuintarDocument::ResetProgressDisplay() {
    if (CMainFrame* frame = Frame()) frame->SetProgress(0, 0);
}

void CQuintarDocument::AddRibbonModes(unsigned bits) {
    if (CMainFrame* frame = Frame()) frame->AddRibbonModes(bits);
}

void CQuintarDocument::RemoveRibbonModes(unsigned bits) {
    if (CMainFrame* frame = Frame()) frame->RemoveRibbonModes(bits);
}

void CQuintarDocument::SyncModeAfterLoad() {
    if (CMainFrame* frame = Frame()) frame->SyncModeAfterLoad();
}

void CQuintarDocument::CloseMacroEditors() {
    // Saving comes before closing so that edits are kept. The quintar:: prefix is needed: inside
    // this class the bare names find the members of the same name, and CloseMacroEditors would
    // call itself.
    quintar::SaveModifiedMacroEditors();
    quintar::CloseMacroEditors();
    if (quintar::CDynamicPaneMacroMgr* pane = quintar::MacroManagerPane()) pane->RefreshMacroList();
}

void CQuintarDocument::SaveModifiedMacroEditors() {
    quintar::SaveModifiedMacroEditors();
}

void CQuintarDocument::ShowMachineViewOnly() {
    if (CChildFrame* child = CChildFrame::Last()) {
        // The tabs come first in the argument list, so this hides them and shows the machine view.
        child->ShowSplitterPanes(false, true);
    }
}

void CQuintarDocument::CloseDocument() {
    OnCloseDocument(); // deletes this
}

int CQuintarDocument::ApplicationLook() {
    CMainFrame* frame = Frame();
    return frame ? static_cast<int>(frame->ApplicationLook()) : kLookSilver;
}

C3dCamera* CQuintarDocument::MachineCamera() {
    CMyglView* view = CMyglView::Last();
    // The camera belongs to the view and dies with it, so callers must not keep the pointer beyond
    // the view's life.
    return view ? &view->Camera() : nullptr;
}

void CQuintarDocument::WorldChanged() {
    // This only schedules a paint; the drawing happens later in OnPaint. The background is not
    // erased, since OnPaint clears the whole area itself.
    if (CMyglView* view = CMyglView::Last()) view->Refresh(false);
}

CMyglView::CMyglView(wxWindow* parent) : CGLViewCanvas(parent), m_camera(std::make_unique<C3dCamera>()) {
    g_lastMachineView = this;
    // The control keeps working on the view's camera, which the initialiser list has already made.
    // The lambda reads m_doc at each call, so a document set or cleared later is taken into
    // account.
    m_control = std::make_unique<CMachineViewControl>(
        this, *m_camera, [this] { return m_doc ? m_doc->Project().World() : nullptr; });
    Bind(wxEVT_PAINT, &CMyglView::OnPaint, this);
}

CMyglView::~CMyglView() {
    if (g_lastMachineView == this) g_lastMachineView = nullptr;
}

CMyglView* CMyglView::Last() {
    return g_lastMachineView;
}

void CMyglView::OnPaint(wxPaintEvent&) {
    // The paint DC is created even if no context can be made current: on Windows the area would
    // otherwise stay invalid and paint events would keep coming.
    wxPaintDC dc(this);
    if (!MakeCurrent()) return;
    const wxSize size = GetClientSize();
    glViewport(0, 0, size.x, size.y);
    C3dWorld* world = m_doc ? m_doc->Project().World() : nullptr;
    if (world) {
        float r = 0.8f, g = 0.8f, b = 0.8f;
        world->m_BackgroundColor.GetColor3f(&r, &g, &b);
        glClearColor(r, g, b, 1.0f);
    } else {
        glClearColor(0.8f, 0.8f, 0.8f, 1.0f);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // An empty world or a client area without width or height skips the camera and the world, but
    // the cleared background and the band are still presented.
    if (world && world->m_ObjectArray.GetCount() > 0 && size.x > 0 && size.y > 0) {
        m_camera->ResetView(size.x, size.y);
        world->DisplayWorld(m_camera.get());
    }
    // Drawn after the world and before the swap, so the band lies on top of the same frame.
    m_control->DrawBand(size.x, size.y);
    SwapBuffers();
    // Counts finished paints only; the early return above leaves it unchanged.
    ++m_paints;
}

CTabbedView::CTabbedView(wxWindow* parent) : CTabWnd(parent) {
    g_lastTabbedView = this;
    EnableAutoColor(false);
    SetActiveTabBoldFont(true);
    EnableActiveTabCloseButton(true);
    HideScrollButtons(false);
    SetImageStrip(599, 16);
}

CTabbedView* CTabbedView::Last() {
    return g_lastTabbedView;
}

void CTabbedView::MarkTabModified(int tabIndex, bool modified) {
    SetTabTextColor(tabIndex, modified ? RGB(96, 0, 0) : RGB(0, 0, 0));
    SetTabIcon(tabIndex, modified ? 4 : -1);
    Refresh();
    // Update repaints at once instead of waiting for the next paint event.
    Update();
}

CChildFrame::CChildFrame(wxDocument* doc, wxView* view, wxMDIParentFrame* parent)
    : wxDocMDIChildFrame(doc, view, parent, wxID_ANY, "Quintar") {
    // Null until the panes exist, so Last() does not hand out a half-built frame while the
    // constructor runs.
    g_lastChildFrame = nullptr;
    // Counted after the base constructor has added this frame. With another child already open the
    // count is above 2, and the new frame is not maximised.
    const bool only = parent->GetChildren().size() <= 2; // the client window and this frame
    m_splitter = new CSplitter(this);
    m_machine = new CMyglView(m_splitter);
    m_tabs = new CTabbedView(m_splitter);
    m_splitter->SetPanes(m_machine, m_tabs);
    m_splitter->SetColumnInfo(0, MachineColumnWidth(parent->GetSize().x), 10);
    m_splitter->SetColumnInfo(1, 100, 10);
    // A document of another type leaves the view without one, and it then paints only its grey
    // background.
    if (auto* qdoc = dynamic_cast<CQuintarDocument*>(doc)) m_machine->SetDocument(qdoc);
    g_lastChildFrame = this;
    if (only) Maximize();
}

CChildFrame::~CChildFrame() {
    if (g_lastChildFrame == this) g_lastChildFrame = nullptr;
}

CChildFrame* CChildFrame::Last() {
    return g_lastChildFrame;
}

void CChildFrame::ShowSplitterPanes(bool showTabbedView, bool showMachineView) {
    // Starts from the columns as they stand, lets the shared function work out the new layout,
    // then applies it to the splitter.
    PaneLayout layout = Columns();
    quintar::ShowSplitterPanes(layout, showTabbedView, showMachineView);
    ApplyColumns(layout);
}

PaneLayout CChildFrame::Columns() const {
    PaneLayout layout;
    layout.machineView = !m_splitter->IsColumnHidden(0);
    layout.tabbedView = !m_splitter->IsColumnHidden(1);
    return layout;
}

void CChildFrame::ApplyColumns(const PaneLayout& layout) {
    // Show first, so that at most one column is hidden at a time.
    if (layout.machineView) m_splitter->ShowColumn(0);
    if (layout.tabbedView) m_splitter->ShowColumn(1);
    // Going from tabs only to machine only, column 0 has been shown by now and column 1 is hidden
    // next; hiding first would leave both hidden for a moment.
    if (!layout.machineView) m_splitter->HideColumn(0);
    if (!layout.tabbedView) m_splitter->HideColumn(1);
}

bool CQuintarView::OnCreate(wxDocument* doc, long flags) {
    (void)doc;
    (void)flags;
    // The machine view becomes the window of this document view. Another kind of frame skips this
    // step, and creation still succeeds.
    if (auto* child = dynamic_cast<CChildFrame*>(GetFrame())) SetViewWindow(child->MachineView());
    return true;
}
