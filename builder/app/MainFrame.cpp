/*
 * Runs the main window: it builds the ribbon, status bar and docking panes, binds the commands and
 * keeps track of the active view, document and world. Commands look up the active view or document
 * when they run and mostly do nothing without one. Tools are held in slots by kind: StartTool asks
 * the slots, the slots call CreateTool, and a closing tool reports back through its callback so
 * that its slot is freed. A change of document arrives as a message, which updates the shared
 * record first and then the tree and the units text. When a model or view goes away, the pointers
 * to it must be dropped here before they are used again.
 */
#include "MainFrame.h"

#include "assembly/ui/AssemblyDialogs.h"

#include "AboutDlg.h"
#include "ComponentTreePane.h"
#include "ModelAccess.h"
#include "MyglApp.h"
#include "MyglDoc.h"
#include "MyglView.h"
#include "LightingDlg.h"
#include "MachineJogDlg.h"
#include "TableDlgs.h"
#include "PlaceholderTools.h"
#include "MacroDlg.h"
#include "MimicAnimation.h"
#include "MotionDlg.h"
#include "PreferencesDlg.h"
#include "SuitCaseDlg.h"

#include "core/ActiveModel.h"
#include "core/BuilderTexts.h"

#include "fw/BusyCursor.h"
#include "fw/Settings.h"
#include "ui/DockingManager.h"
#include "ui/MessagePump.h"
#include "ui/StatusBarEx.h"
#include "vexel/3dObjectSplineExtrude.h"
#include "vexel/3dCamera.h"
#include "editing/ui/ProfileSheetDlg.h"
#include "vexel/3dObjectSplineLathe.h"
#include "vexel/3dWorld.h"
#include "vexel/Vexel.h"
#include "zelapi.h"

#include <wx/artprov.h>
#include <wx/display.h>

using namespace dravik;

namespace {

constexpr int kTreePaneId = 1;
// These are positions in the status bar and must match the order in which BuildStatusBar adds the
// panes.
constexpr int kTextPane = 0, kUnitsPane = 1, kCoordinatesPane = 2;

// The profile editors start on a new object of their kind, owned by the editor until it is added.
class CProfileEditorPlaceholder : public CPlaceholderTool {
public:
    CProfileEditorPlaceholder(wxWindow* owner, C3dObject* object,
                              std::function<void(CPlaceholderTool*)> onGone)
        : CPlaceholderTool(owner, Caption(object), std::move(onGone)), m_object(object) {}
    // The placeholder owns the object it was given, so the object goes with the window.
    ~CProfileEditorPlaceholder() override { delete m_object; }

private:
    // Static because it runs while the base class is being constructed, before m_object is set; it
    // works only on its argument.
    static CString Caption(C3dObject* object) {
        CString caption;
        caption.Format("%s '%s'", "Edit Attributes of object", FirstLine(object->Name).GetString());
        return caption;
    }
    C3dObject* m_object;
};

// The model view's side of a profile page: its camera kept and given back, the Top view, the fit.
class CProfileViewSide : public dravik::ProfilePageView {
public:
    void SaveCamera() override {
        if (CMyglView* view = GetActiveModelView()) {
            // Copy writes into its argument: here the view's camera goes into m_saved, and
            // RestoreCamera copies the other way. Without a view m_has stays false and a later
            // restore does nothing.
            view->Camera().Copy(&m_saved);
            m_has = true;
        }
    }
    // The view is fitted to the model as it now stands (which sets its projection up), then gets the
    // kept camera back one zoom step further out, so that a solid grown from the profile stays in sight.
    void RestoreCamera() override {
        CMyglView* view = GetActiveModelView();
        if (!view || !m_has) return;
        view->FitAll();
        m_saved.Copy(&view->Camera());
        view->ZoomOut();
    }
    void ShowTopView() override {
        if (CMyglView* view = GetActiveModelView()) view->ShowTopView();
    }
    void FitProfileView() override {
        if (CMyglView* view = GetActiveModelView()) view->FitProfileView();
    }

private:
    C3dCamera m_saved;
    bool m_has = false;
};

// A strip of `count` images of `size` pixels with the desktop's pictures of some commands at their
// indexes; the other cells stay empty.
wxBitmap ArtStrip(int size, int count, std::initializer_list<std::pair<int, wxArtID>> art) {
    wxImage strip(size * count, size);
    // InitAlpha makes the image opaque, so the loop below has to clear each pixel before any
    // picture is put in.
    strip.InitAlpha();
    for (int x = 0; x < strip.GetWidth(); ++x)
        for (int y = 0; y < size; ++y)
            strip.SetAlpha(x, y, 0);
    for (const auto& [index, id] : art) {
        wxImage picture = wxArtProvider::GetBitmap(id, wxART_TOOLBAR, wxSize(size, size)).ConvertToImage();
        // A picture the desktop does not have leaves its cell transparent, and the other cells
        // keep their indexes.
        if (!picture.IsOk()) continue;
        if (picture.GetWidth() != size || picture.GetHeight() != size) picture.Rescale(size, size);
        // GetAlpha needs an alpha channel, so a picture without one gets an opaque channel first.
        if (!picture.HasAlpha()) picture.InitAlpha();
        for (int x = 0; x < size; ++x)
            for (int y = 0; y < size; ++y) {
                // The index picks the cell: with size 16, index 3 fills the columns 48 to 63. An
                // index must therefore stay below count.
                strip.SetRGB(index * size + x, y, picture.GetRed(x, y), picture.GetGreen(x, y),
                             picture.GetBlue(x, y));
                strip.SetAlpha(index * size + x, y, picture.GetAlpha(x, y));
            }
    }
    return wxBitmap(strip);
}

} // namespace

CMainFrame::CMainFrame(wxDocManager* manager)
    : wxDocMDIParentFrame(manager, nullptr, wxID_ANY, "Dravik", wxDefaultPosition, wxSize(1280, 900)),
      m_tools([this](ToolKind kind) { return CreateTool(kind); }) {
    // The frame enters itself in the shared record before the rest is built; the destructor takes
    // it out again.
    ActiveModelRecord().frame = this;
    if (CAppBase* app = AfxGetApp()) m_look = m_looks.Read(*app, kWorkspaceBase);
    RegisterCommands(m_registry);
    // The ribbon is built before the docking manager because it is added to it as a pane below. It
    // also needs the command registry to be filled already.
    BuildRibbon();
    BuildStatusBar();
    m_docking = std::make_unique<CDockingManager>(this);
    m_docking->Aui().AddPane(m_ribbon, wxAuiPaneInfo()
                                           .Name("ribbon")
                                           .Top()
                                           .Layer(10)
                                           .CaptionVisible(false)
                                           .Floatable(false)
                                           .Movable(false)
                                           .CloseButton(false)
                                           .PaneBorder(false)
                                           .Gripper(false)
                                           .DockFixed(true)
                                           .BestSize(m_ribbon->GetBestSize()));
    m_docking->Aui().AddPane(GetClientWindow(),
                             wxAuiPaneInfo().Name("workspace").CenterPane().PaneBorder(false));
    // Closing the tree pane by its own button does not pass through ShowComponentTreePane, so the
    // flag and the shared pointer are reset here. Otherwise the next tree command would try to
    // hide a pane that is already gone from view.
    m_docking->onPaneClose = [this](int paneId) {
        if (paneId == kTreePaneId) {
            m_treeShown = false;
            TheComponentTreePane() = nullptr;
        }
        return true;
    };
    m_docking->Update();
    RegisterAccelerators(128, MainAccelerators());
    SetAcceleratorTable(LoadAccelerators(128));
    BindFrameCommands();
    BindMessage(this, WM_REFRESH_MODEL, [this](WPARAM w, LPARAM) { return OnActiveDocumentChanged(w); });
    BindMessage(this, WM_REBUILD_TREE, [this](WPARAM, LPARAM) { return OnRebuildTree(); });
    BindMessage(this, WM_COLORS_EDITED, [](WPARAM, LPARAM) -> LRESULT { return 0; });
    // The engine's hook is a plain function pointer with no room for an object, so ReportProgress
    // is static and finds the frame by itself.
    Vexel.m_pfnProgress = &CMainFrame::ReportProgress;
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnCloseFrame, this);
    Centre();
    // This comes after the docking manager exists and the stored look has been read. It also
    // writes the same look back to the settings.
    SetApplicationLook(m_look);
    // The model moves while the engine runs a macro for the builder.
    dravik::RegisterMimicAnimation();
    dravik::MimicMessagePump() = &CMessagePump::PumpMessages;
    // A close asked for during a run waits until the run has returned.
    BindDeferredClose(this);
}

CMainFrame::~CMainFrame() {
    // The hook is cleared first so that the engine cannot report progress to a frame that is being
    // destroyed.
    Vexel.m_pfnProgress = nullptr;
    // The AUI manager must be detached with UnInit before the window it manages is gone.
    if (m_docking) m_docking->Aui().UnInit();
    // The record is cleared only if it still names this frame.
    if (ActiveModelRecord().frame == this) ActiveModelRecord() = {};
}

void CMainFrame::OnCloseFrame(wxCloseEvent& event) {
    // The documents close first, each with its save question.
    if (GetDocumentManager() && !GetDocumentManager()->Clear(!event.CanVeto())) {
        event.Veto();
        return;
    }
    SaveQuickAccessCommands(fw::Settings(), m_quickAccess.GetCommands());
    fw::Settings().Flush();
    m_tools.CloseAll();
    // Skip passes the event on to the default handling, which destroys the frame.
    event.Skip();
}

void CMainFrame::BuildRibbon() {
    BuildFileCategory(m_appMenu);
    if (CAppBase* app = AfxGetApp()) m_appMenu.SetRecentFiles(app->GetRecentFileList());
    BuildHomeCategory(m_ribbonModel);
    // The menu, ribbon and quick access models are filled before the bar is created from them.
    m_quickAccess.SetDefaultState(LoadQuickAccessCommands(fw::Settings()), QuickAccessDefaults());
    m_ribbon = new CRibbonFrameBar(this, m_ribbonModel, m_quickAccess, m_appMenu);
    m_ribbon->SetCommandRegistry(&m_registry);
    // The File category's pictures and those of the Edit panel.
    const std::initializer_list<std::pair<int, wxArtID>> file = {
        {0, wxART_NEW},          {1, wxART_FILE_OPEN}, {2, wxART_FILE_SAVE},
        {3, wxART_FILE_SAVE_AS}, {5, wxART_CLOSE},     {9, wxART_QUIT}};
    // The File pictures exist in two strips, 16 and 32 pixels high, with the same indexes in both.
    m_ribbon->SetImageStrip(483, ArtStrip(16, 15, file), 16);
    m_ribbon->SetImageStrip(484, ArtStrip(32, 15, file), 32);
    // Only the cells 3, 4 and 5 of the 52 get a picture; the rest of the strip stays transparent.
    m_ribbon->SetImageStrip(477, ArtStrip(16, 52, {{3, wxART_CUT}, {4, wxART_COPY}, {5, wxART_PASTE}}), 16);
    m_ribbon->SetOptionsMenu("Options", BuildOptionsMenu());
    m_ribbon->SetCaptionButton(ID_APP_ABOUT, "About",
                               wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_TOOLBAR, wxSize(16, 16)));
    m_ribbon->SetRecentFileOpener([](const CString& path) {
        auto* app = dynamic_cast<CMyglApp*>(AfxGetApp());
        // An application object of another type gives a null cast, and the opener then answers
        // false.
        return app && app->OpenRecentPath(path);
    });
    m_ribbon->RebuildNow();
}

void CMainFrame::BuildStatusBar() {
    m_status = new CStatusBarEx(this, 59393 - 59393 + wxID_ANY);
    // The digit strings, 60, 30 and 40 characters long, are only samples for the panes; the real
    // texts are set just below.
    m_status->AddPaneForText("123456789012345678901234567890123456789012345678901234567890");
    m_status->AddPaneForText("123456789012345678901234567890");
    m_status->AddPaneForText("1234567890123456789012345678901234567890");
    SetStatusBar(m_status);
    m_status->SetPaneText(kTextPane, "Ready");
    m_status->SetPaneText(kCoordinatesPane, " ");
    SetUnitsText(0);
}

void CMainFrame::SetStatusText(const CString& text) {
    // Text that arrives before the status bar exists is dropped. The other pane setters follow the
    // same rule.
    if (m_status) m_status->SetPaneText(kTextPane, text);
}

void CMainFrame::SetUnitsText(int unitFlag) {
    if (m_status) m_status->SetPaneText(kUnitsPane, UnitsText(unitFlag));
}

void CMainFrame::ShowCursorCoordinates(const double p[3]) {
    SetCoordinatesText(CoordinatesText(p[0], p[1], p[2]));
}

void CMainFrame::SetCoordinatesText(const CString& text) {
    if (m_status) m_status->SetPaneText(kCoordinatesPane, text);
}

CString CMainFrame::GetPaneText(int pane) const {
    return m_status ? m_status->GetPaneText(pane) : CString();
}

void CMainFrame::ReportProgress(const char*, int, int, int, int done) {
    // Only the final report has an effect: it empties the text pane. Reports during the work are
    // ignored.
    if (!done) return;
    if (CMainFrame* frame = TheMainFrame()) frame->SetStatusText("");
}

int CMainFrame::PumpMessages() {
    return CMessagePump::PumpMessages();
}

// Updates the active view and world and rebuilds the tree when the world has changed or when w is
// 2, which forces a rebuild for the same world. With no child window left all the records are
// cleared. A child whose document is closing leaves them as they were, like one with another kind
// of view.
LRESULT CMainFrame::OnActiveDocumentChanged(WPARAM w) {
    wxMDIChildFrame* child = GetActiveChild();
    if (child) {
        // A child whose active view is another kind of view keeps the records as they are.
        auto* view = dynamic_cast<CMyglView*>(GetDocumentManager()->GetCurrentView());
        if (view && view->GetModelDocument() && !view->GetModelDocument()->IsClosing()) {
            m_activeView = view;
            m_activeWorld = view->GetModelDocument()->GetWorld();
        }
    } else {
        m_activeView = nullptr;
        m_activeWorld = nullptr;
        m_treeWorld = nullptr;
    }
    ActiveModelRecord().document = m_activeView ? m_activeView->GetModelDocument() : nullptr;
    // Without a world the function ends here, and the rows of the tree are not touched.
    if (!m_activeWorld) return 0;
    if (m_activeWorld != m_treeWorld || w == 2) {
        if (CDynamicPane* pane = TheComponentTreePane()) pane->RebuildComponentTree(m_activeWorld, 0);
        // The world is noted even when no pane is shown. That loses nothing, because
        // ShowComponentTreePane rebuilds the tree each time it shows the pane.
        m_treeWorld = m_activeWorld;
        // Only the unit numbers 1 and 2 are passed on; any other value, such as 3, becomes 0.
        SetUnitsText(m_activeWorld->m_Unit == 1 || m_activeWorld->m_Unit == 2 ? m_activeWorld->m_Unit : 0);
    }
    return 0;
}

LRESULT CMainFrame::OnRebuildTree() {
    // Unlike a document change, this rebuilds without comparing worlds. A null m_activeWorld
    // empties the tree.
    if (CDynamicPane* pane = TheComponentTreePane()) pane->RebuildComponentTree(m_activeWorld, 0);
    return 0;
}

void CMainFrame::CreateComponentTreePane() {
    // The pane enters itself as TheComponentTreePane in its constructor, so only the docking and
    // the first filling are left to do here.
    auto* pane = new CDynamicPane(this);
    const wxSize client = GetClientSize();
    m_docking->AddPane(kTreePaneId, pane, kTreePaneCaption, DockSide::Left,
                       wxSize(static_cast<int>(client.x * 0.30), static_cast<int>(client.y * 0.75)));
    m_docking->SetPaneFractionOfFrame(kTreePaneId, 0.30, 0.75);
    m_docking->ShowPane(kTreePaneId, true, false);
    m_docking->Update();
    pane->RebuildComponentTree(m_activeWorld, 0);
}

// Shows or hides the tree pane; a call that asks for the present state does nothing. A hidden pane
// keeps its window in the docking manager and is used again, so it is created only once as long as
// the manager has it.
void CMainFrame::ShowComponentTreePane(bool show) {
    if (!m_treeShown && show) {
        if (m_docking->HasPane(kTreePaneId)) {
            m_docking->ShowPane(kTreePaneId, true, false);
            if (CDynamicPane* pane = dynamic_cast<CDynamicPane*>(m_docking->GetPaneWindow(kTreePaneId))) {
                TheComponentTreePane() = pane;
                // A hidden pane misses the rebuild messages, because the shared pointer is null
                // meanwhile. Its rows may belong to an older world and have to be rebuilt now.
                pane->RebuildComponentTree(m_activeWorld, 0);
            }
            m_docking->Update();
        } else {
            CreateComponentTreePane();
        }
        m_treeShown = true;
    } else if (TheComponentTreePane() && m_treeShown && !show) {
        m_docking->ShowPane(kTreePaneId, false);
        m_docking->Update();
        m_treeShown = false;
        // Clearing the pointer stops later rebuild messages from reaching the hidden pane.
        TheComponentTreePane() = nullptr;
    }
}

void CMainFrame::SetApplicationLook(UINT id) {
    CWaitCursor wait;
    m_look = id;
    ZelAPI_SetAppLook(12);
    if (m_docking) m_docking->Update();
    Layout();
    Refresh();
    if (CAppBase* app = AfxGetApp()) m_looks.Write(*app, kWorkspaceBase, id);
}

void CMainFrame::OnModelClosing(CMyglDoc* doc) {
    // The tree pane goes first, since its rows refer to objects of the model by address.
    ShowComponentTreePane(false);
    // Every tool goes with the model it edits.
    m_tools.CloseAll();
    doc->CloseDocumentTools();
    // The document's own tool pointers are cleared after CloseDocumentTools, so that none is left
    // pointing at a closed tool.
    doc->TurretTool = nullptr;
    doc->ChainTool = nullptr;
    // The records are dropped only if the closing document is the active one; another active model
    // stays active.
    if (m_activeView && m_activeView->GetModelDocument() == doc) {
        m_activeView = nullptr;
        m_activeWorld = nullptr;
        m_treeWorld = nullptr;
        ActiveModelRecord().document = nullptr;
    }
    if (m_docking) m_docking->Update();
    Refresh();
}

void CMainFrame::ForgetView(CMyglView* view) {
    // A view that is not the active one changes nothing. For the active one the pointer must go,
    // because OnActiveDocumentChanged would otherwise call the old view to find its document.
    if (m_activeView != view) return;
    m_activeView = nullptr;
    m_activeWorld = nullptr;
    m_treeWorld = nullptr;
    ActiveModelRecord().document = nullptr;
}

void CMainFrame::SwitchToTopView() {
    if (CMyglView* view = GetActiveModelView()) view->ShowTopView();
}

void CMainFrame::CloseExclusiveTools() {
    // A slot is cleared only when the tool agrees to close; if CloseTool returns false the tool
    // keeps its slot.
    for (ToolKind kind : {ToolKind::Assembly, ToolKind::Measure, ToolKind::Motion})
        if (IBuilderTool* tool = m_tools.Get(kind); tool && tool->CloseTool()) m_tools.Clear(kind);
    // The two profile editors are closed only while their profile page is active. On another page
    // they stay open beside the new tool.
    for (ToolKind kind : {ToolKind::Extrude, ToolKind::Sor})
        if (IBuilderTool* tool = m_tools.Get(kind); tool && tool->IsProfilePageActive() && tool->CloseTool())
            m_tools.Clear(kind);
}

IBuilderTool* CMainFrame::CreateTool(ToolKind kind) {
    // The callback carries the kind and the tool's address, so the slots can tell which tool has
    // closed.
    auto onGone = [this, kind](CPlaceholderTool* tool) { m_tools.ToolClosed(kind, tool); };
    if (kind == ToolKind::Extrude || kind == ToolKind::Sor) {
        if (!GetActiveModelView()) return new CProfileEditorPlaceholder(this, new C3dObjectSplineExtrude, onGone);
        C3dObject* object = m_profileObject;
        // The pending object is taken over once and cleared, so the next editor does not start on
        // the same object. Without one, a new extrusion or lathe object is made to suit the kind.
        m_profileObject = nullptr;
        if (!object)
            object = kind == ToolKind::Extrude ? static_cast<C3dObject*>(new C3dObjectSplineExtrude)
                                               : new C3dObjectSplineLathe;
        // The grid settings hook is set before the sheet is made. It looks the main frame up when
        // called and does not hold on to this one.
        dravik::ProfileGridSettings() = [] { RunGridPreferences(TheMainFrame()); };
        return new CProfileSheetDlg(this, object, kind == ToolKind::Sor, std::make_unique<CProfileViewSide>(),
                                    [this, kind](CProfileSheetDlg* tool) { m_tools.ToolClosed(kind, tool); });
    }
    if (kind == ToolKind::Motion)
        return new CMotionModelessDlg(this, [this](CMotionModelessDlg* tool) { m_tools.ToolClosed(ToolKind::Motion, tool); });
    if (kind == ToolKind::Lighting)
        return new CLightingDlg(this, [this](CLightingDlg* tool) { m_tools.ToolClosed(ToolKind::Lighting, tool); });
    if (kind == ToolKind::Assembly)
        return new CAssemblyModeless(this, [this](CAssemblyModeless* t) { m_tools.ToolClosed(ToolKind::Assembly, t); });
    if (kind == ToolKind::Measure)
        return new CCalculatorModeless(this, [this](CCalculatorModeless* t) { m_tools.ToolClosed(ToolKind::Measure, t); });
    if (kind == ToolKind::MachineFunctions)
        return new CMachFuncsDlg(this, [this](CMachFuncsDlg* tool) { m_tools.ToolClosed(ToolKind::MachineFunctions, tool); });
    if (kind == ToolKind::Collision)
        return new CObjectsGridDlg(this, [this](CObjectsGridDlg* tool) { m_tools.ToolClosed(ToolKind::Collision, tool); });
    if (kind == ToolKind::HomePosition)
        return new CHomePostionDlg(this, [this](CHomePostionDlg* tool) { m_tools.ToolClosed(ToolKind::HomePosition, tool); });
    if (kind == ToolKind::MachineJog)
        return new CMachineJogDlg(this, [this](CMachineJogDlg* tool) { m_tools.ToolClosed(ToolKind::MachineJog, tool); });
    // A kind not handled above gets a plain placeholder window with the kind's caption.
    return new CPlaceholderTool(this, ToolCaption(kind), onGone);
}

void CMainFrame::EditProfileObject(C3dObject* object) {
    if (!object || !GetActiveModelView() || CRunGuard::IsRunning()) return;
    // Only a lathe object goes to the Sor editor; any other object is treated as an extrusion.
    const ToolKind kind = object->IsKindOfName("C3dObjectSplineLathe") ? ToolKind::Sor : ToolKind::Extrude;
    // A sheet of that kind already open keeps its own object.
    if (m_tools.Get(kind)) {
        m_tools.Get(kind)->BringToFront();
        return;
    }
    // CreateTool takes no object, so it is handed over through this member. It is cleared again
    // afterwards in case no tool was created and the object is still waiting.
    m_profileObject = object;
    m_tools.StartExclusive(kind);
    m_profileObject = nullptr;
}

void CMainFrame::StartTool(ToolKind kind) {
    // No tool starts while an engine run or a replay moves the model.
    if (!GetActiveModelView() || CRunGuard::IsRunning()) return;
    // The kind decides how its slot is used: jog and lighting are toggled, the three table tools
    // are opened or brought to the front, and all others start as exclusive tools.
    switch (kind) {
    case ToolKind::MachineJog:
    case ToolKind::Lighting:
        m_tools.Toggle(kind);
        break;
    case ToolKind::MachineFunctions:
    case ToolKind::HomePosition:
    case ToolKind::Collision:
        m_tools.OpenOrFront(kind);
        break;
    default:
        m_tools.StartExclusive(kind);
        break;
    }
}

// Collects what the enable and check rules need, read afresh on each call. Without a view or
// document the matching fields keep their defaults, so the rules can run at any time.
CommandState CMainFrame::CurrentState() const {
    CommandState s;
    CMyglView* view = GetActiveModelView();
    CMyglDoc* doc = GetActiveModelDocument();
    s.hasModelView = view != nullptr;
    s.hasModelDocument = doc != nullptr;
    if (view) s.viewType = view->GetViewType();
    if (doc) {
        s.zoomWindowMode = doc->ZoomWindowMode != 0;
        s.assemblyPicking = doc->AssemblyPicking != 0;
        s.motionPicking = doc->MotionPicking != 0;
        s.measurePicking = doc->MeasurePicking != 0;
        s.extrudePicking = doc->ExtrudeProfilePicking != 0;
        s.lathePicking = doc->LatheProfilePicking != 0;
        // The axis state is read from the world and not from the document's ShowAxis, so a
        // document without a world leaves it at the default.
        if (doc->GetWorld()) s.displaysAxis = doc->GetWorld()->m_DisplayAxis != 0;
    }
    s.look = m_look;
    return s;
}

void CMainFrame::BindFrameCommands() {
    const struct {
        UINT id;
        ToolKind kind;
    } tools[] = {{ID_MOTION, ToolKind::Motion},
                 {ID_ASSEMBLY, ToolKind::Assembly},
                 {ID_MEASURE, ToolKind::Measure},
                 {ID_EXTRUDE, ToolKind::Extrude},
                 {ID_SOR, ToolKind::Sor},
                 {ID_MACHINE_JOG, ToolKind::MachineJog},
                 {ID_LIGHTING, ToolKind::Lighting},
                 {ID_MACHINE_FUNCTIONS, ToolKind::MachineFunctions},
                 {ID_HOME_POSITION, ToolKind::HomePosition},
                 {ID_COLLISION, ToolKind::Collision}};
    for (const auto& t : tools) {
        // The kind is copied because the handler outlives this function, while t refers to a local
        // table.
        const ToolKind kind = t.kind;
        BindCommand(this, t.id, [this, kind] { StartTool(kind); });
    }
    BindCommand(this, ID_VARIABLES, [this] {
        // The command itself checks for a view, so it also holds when it is not started from a
        // greyed button.
        if (!GetActiveModelView()) return;
        CEditParametricDlg dlg(this);
        dlg.DoModal();
    });
    BindCommand(this, ID_MACROS, [this] {
        if (!GetActiveModelView()) return;
        CDialogMacroDlg dlg(this);
        dlg.DoModal();
    });
    BindCommand(this, ID_PACKAGE, [this] {
        if (!GetActiveModelView()) return;
        CSuitCase dlg(this);
        dlg.DoModal();
    });
    BindCommand(this, ID_PREFERENCES, [this] {
        // Preferences can be opened without a model, so there is no check for a view here.
        CPreferencesPropSheet sheet("Preferences Settings", this, 0, false);
        sheet.DoModal();
    });

    // Makes a command handler out of a view method. The active view is looked up each time the
    // command runs, so the handler follows the user from one model to another.
    auto view = [](void (CMyglView::*op)()) {
        return [op] {
            if (CMyglView* v = GetActiveModelView()) (v->*op)();
        };
    };
    // The general view command has no view of its own and shows the isometric one.
    BindCommand(this, ID_STANDARD_VIEWS, view(&CMyglView::ShowIsoView));
    BindCommand(this, ID_VIEW_ISO, view(&CMyglView::ShowIsoView));
    BindCommand(this, ID_VIEW_FRONT, view(&CMyglView::ShowFrontView));
    BindCommand(this, ID_VIEW_SIDE, view(&CMyglView::ShowSideView));
    BindCommand(this, ID_VIEW_TOP, view(&CMyglView::ShowTopView));
    BindCommand(this, ID_ZOOM_IN, view(&CMyglView::ZoomIn));
    BindCommand(this, ID_ZOOM_OUT, view(&CMyglView::ZoomOut));
    BindCommand(this, ID_FIT_ALL, view(&CMyglView::FitAll));
    BindCommand(this, ID_FIT_SELECTED, view(&CMyglView::FitSelected));
    BindCommand(this, ID_SMOOTH_SHADE, view(&CMyglView::ShowSmoothShaded));
    BindCommand(this, ID_WIREFRAME, view(&CMyglView::ShowWireframe));
    BindCommandUI(this, ID_SMOOTH_SHADE, [](wxUpdateUIEvent& e) {
        CMyglView* v = GetActiveModelView();
        e.Enable(v != nullptr);
        // Display mode 2 checks smooth shading and mode 0 checks wireframe below; any other mode
        // checks neither. Both commands have their own rules here and are not in the list that
        // goes through FrameCommandUi.
        e.Check(v && v->CurrentDisplayMode() == 2);
    });
    BindCommandUI(this, ID_WIREFRAME, [](wxUpdateUIEvent& e) {
        CMyglView* v = GetActiveModelView();
        e.Enable(v != nullptr);
        e.Check(v && v->CurrentDisplayMode() == 0);
    });
    BindCommand(this, ID_ZOOM_WINDOW, [] {
        if (CMyglView* view = GetActiveModelView()) view->OnZoomWindow();
    });
    BindCommand(this, ID_DISPLAY_AXIS, [] {
        CMyglDoc* doc = GetActiveModelDocument();
        if (!doc || !doc->GetWorld() || !GetActiveModelView()) return;
        doc->ShowAxis = doc->ShowAxis ? 0 : 1;
        // The document's flag is switched first and then copied to the world, which CurrentState
        // reads for the check mark.
        doc->GetWorld()->m_DisplayAxis = doc->ShowAxis;
        doc->RedrawViews();
    });
    BindCommand(this, ID_WORKSPACE_TREE, [this] {
        if (!GetActiveModelView()) return;
        // The flag says whether the pane is shown, so passing its opposite makes the command a
        // switch.
        ShowComponentTreePane(!m_treeShown);
        Layout();
        Refresh();
    });
    BindCommand(this, ID_HOUSING, [] {
        CMyglDoc* doc = GetActiveModelDocument();
        if (!doc || !doc->GetWorld() || !GetActiveModelView()) return;
        doc->GetWorld()->ChangeGroop();
        doc->RedrawViews();
    });
    // The current look is passed as a function, so the check marks follow later changes of m_look.
    // The last function allows the looks only while a model view is active.
    BindLookCommands(
        this, m_looks, ID_LOOK_LAST, [this] { return m_look; }, [this](UINT id) { SetApplicationLook(id); },
        [] { return GetActiveModelView() != nullptr; });
    BindCommand(this, ID_APP_ABOUT, [this] {
        CAboutDlg about(this);
        about.DoModal();
    });
    BindCommand(this, ID_VISIT_WEB_SITE, [] { OpenMakerWebSite(); });
    BindCommand(this, ID_FILE_PAGE_SETUP, [this] {
        if (auto* app = dynamic_cast<CMyglApp*>(AfxGetApp())) app->PrintSetup().PageSetup(this);
    });
    BindCommand(this, ID_APP_EXIT, [this] { Close(); });
    // All four help commands make the same WinHelp call.
    for (UINT help : {ID_HELP_FINDER, ID_HELP_INDEX, ID_HELP, ID_CONTEXT_HELP})
        BindCommand(this, help, [] {
            if (CAppBase* app = AfxGetApp()) app->WinHelp(0, 11);
        });

    // Enable rules of every command the frame answers.
    const UINT ruled[] = {ID_MOTION,        ID_ASSEMBLY,           ID_MEASURE,        ID_EXTRUDE,
                          ID_SOR,           ID_MACHINE_JOG,        ID_LIGHTING,       ID_MACHINE_FUNCTIONS,
                          ID_HOME_POSITION, ID_COLLISION,          ID_VARIABLES,      ID_MACROS,
                          ID_PACKAGE,       ID_PREFERENCES,        ID_STANDARD_VIEWS, ID_VIEW_ISO,
                          ID_VIEW_FRONT,    ID_VIEW_SIDE,          ID_VIEW_TOP,       ID_ZOOM_IN,
                          ID_ZOOM_OUT,      ID_ZOOM_WINDOW,        ID_FIT_ALL,        ID_FIT_SELECTED,
                          ID_DISPLAY_AXIS,  ID_WORKSPACE_TREE,     ID_HOUSING,        ID_FILE_PAGE_SETUP,
                          ID_FILE_PRINT,    ID_FILE_PRINT_PREVIEW, ID_RESET_LAYOUT};
    for (UINT id : ruled)
        BindCommandUI(this, id, [this, id](wxUpdateUIEvent& e) {
            // The state is gathered again for each command at each update, so nothing has to be
            // told when a view or model changes.
            const CommandUi ui = FrameCommandUi(id, CurrentState());
            e.Enable(ui.enabled);
            // The check mark is left alone for standard views and preferences, whatever the rule
            // returns for them.
            if (id != ID_STANDARD_VIEWS && id != ID_PREFERENCES) e.Check(ui.checked);
        });
    // The view and document commands stay off without a model.
    for (UINT id : {ID_EDIT_CUT,     ID_EDIT_PASTE, ID_DELETE_OBJECT, ID_EDIT_COPY,      ID_FILE_SAVE,
                    ID_FILE_SAVE_AS, ID_FILE_CLOSE, ID_OPEN_OBJECT,   ID_SAVE_OBJECT_AS, ID_BACKGROUND_COLOR,
                    ID_IMPORT,       ID_CUBE,       ID_SPHERE,        ID_CONE,           ID_CYLINDER,
                    ID_TORUS,        ID_NODE,       ID_PART,          ID_TOOL,           ID_WIRE,
                    ID_TURRET,       ID_CHAIN,      ID_COPY_OBJECT})
        BindCommandUI(this, id, [](wxUpdateUIEvent& e) { e.Enable(GetActiveModelDocument() != nullptr); });
}
