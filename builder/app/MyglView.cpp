/*
 * Sets up a model window and draws the document's world in it. OnCreate builds the canvas, puts it
 * in the frame's splitter and binds mouse, key and command events to the view's own methods.
 * Changes to the picture only invalidate the canvas; the drawing itself happens in the paint
 * event, through DrawModel. The rendering context is made current just for the drawing or resizing
 * step and released afterwards, so code that needs OpenGL here has to claim it first.
 */
#include "MyglView.h"

#include "MainFrame.h"
#include "MimicFilePlayer.h"
#include "ModelAccess.h"
#include "MyglDoc.h"

#include "core/BuilderIds.h"
#include "core/BuilderTexts.h"

#include "ui/Commands.h"
#include "ui/WindowControls.h"
#include "ui/GLViewCanvas.h"
#include "vexel/3dObject.h"
#include "vexel/3dWorld.h"
#include "vexel/Vexel.h"

#include <wx/dcclient.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/panel.h>
#include <wx/sizer.h>

using namespace dravik;

// The splitter is a child window, so the frame deletes it and m_splitter is a plain pointer.
// Proportion 1 with wxEXPAND makes it fill the client area.
CChildFrame::CChildFrame(wxDocument* doc, wxView* view, wxMDIParentFrame* parent)
    : wxDocMDIChildFrame(doc, view, parent, wxID_ANY, "Dravik", wxDefaultPosition, wxSize(800, 600)) {
    m_splitter = new CSplitter(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_splitter, 1, wxEXPAND);
    SetSizer(sizer);
}

CMyglView::CMyglView() = default;
CMyglView::~CMyglView() = default;

// Null when the view has no document or one of another class, so callers test the result before
// using it.
CMyglDoc* CMyglView::GetModelDocument() const {
    return dynamic_cast<CMyglDoc*>(GetDocument());
}

// Fails when the base class refuses, the frame is not a CChildFrame or the canvas gets no pixel
// format. Those tests come before the handlers are bound, so a half-built view receives no events.
bool CMyglView::OnCreate(wxDocument* doc, long flags) {
    if (!CViewBase::OnCreate(doc, flags)) return false;
    auto* frame = dynamic_cast<CChildFrame*>(GetFrame());
    if (!frame) return false;
    CSplitter* splitter = frame->GetSplitter();
    m_canvas = new CGLViewCanvas(splitter, Vexel.ChoosePixelFormat(0x25, -1, -1, -1));
    // On Windows a window needs its pixel format before an OpenGL context can be created for it.
    if (!Vexel.SetWindowPixelFormat(m_canvas)) return false;
    m_secondPane = new SplitterWndFormView1(splitter);
    splitter->SetColumnInfo(0, 100, 10);
    splitter->SetColumnInfo(1, 100, 10);
    splitter->SetPanes(m_canvas, m_secondPane);
    if (splitter->IsColumnHidden(0)) splitter->ShowColumn(0);
    if (!splitter->IsColumnHidden(1)) splitter->HideColumn(1);
    SetViewWindow(m_canvas);
    // The wxPaintDC has to exist even if DrawModel returns early: it validates the window, and
    // without it Windows would keep sending paint messages.
    m_canvas->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(m_canvas);
        DrawModel();
    });
    // Swallowing the erase event keeps the background from flashing up before the model is drawn.
    m_canvas->Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    // The camera gets the client size times the content scale factor, as in DrawModel: 400 x 300
    // at a factor of 2 becomes 800 x 600.
    m_canvas->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        const wxSize size = e.GetSize() * m_canvas->GetContentScaleFactor();
        OnSizeView(size.x, size.y);
        e.Skip();
    });
    // Focus makes this the document manager's current view, so that commands reach the model the
    // user clicked.
    m_canvas->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        Activate(true);
        e.Skip();
    });
    // Capture keeps moves and the button release coming while a drag leaves the canvas. The
    // HasCapture tests here and on release matter because wxWidgets asserts on a repeated capture
    // or an unmatched release.
    m_canvas->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        m_canvas->SetFocus();
        if (!m_canvas->HasCapture()) m_canvas->CaptureMouse();
        OnLButtonDown(e.ControlDown(), e.ShiftDown(), e.GetX(), e.GetY());
        e.Skip();
    });
    m_canvas->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
        if (m_canvas->HasCapture()) m_canvas->ReleaseMouse();
        OnLButtonUp(e.GetX(), e.GetY());
    });
    m_canvas->Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& e) {
        m_canvas->SetFocus();
        OnRButtonDown(e.ControlDown(), e.GetX(), e.GetY());
    });
    m_canvas->Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent& e) { OnRButtonUp(e.GetX(), e.GetY()); });
    m_canvas->Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
        OnMouseMove(e.LeftIsDown(), e.RightIsDown(), e.ControlDown(), e.ShiftDown(), e.GetX(), e.GetY());
    });
    m_canvas->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) { OnLButtonDblClk(e.GetX(), e.GetY()); });
    m_canvas->Bind(wxEVT_RIGHT_DCLICK, [this](wxMouseEvent& e) {
        OnRButtonDblClk(e.GetX(), e.GetY());
        e.Skip();
    });
    m_canvas->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& e) {
        OnMouseWheel(e.GetWheelRotation());
        e.Skip();
    });
    // wxWidgets asserts when a window that captured the mouse leaves this event unhandled, so the
    // empty handler is needed.
    m_canvas->Bind(wxEVT_MOUSE_CAPTURE_LOST, [](wxMouseCaptureLostEvent&) {});
    m_canvas->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        OnKeyDown(e.GetKeyCode());
        e.Skip();
    });
    BindCommand(this, ID_EXPORT_IMAGE, [this] { OnExportImage(); });
    BindCommand(this, dravik::kPlayMimicFileCommand, [this] {
        wxFileDialog open(GetCanvas(), "Play Mimic File", "", "", "Mimic files (*.txt)|*.txt",
                          wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        if (open.ShowModal() == wxID_OK) dravik::PlayMimicFile(open.GetPath().utf8_str().data());
    });
    BindCommand(this, ID_FILE_PRINT, [this] { OnPrint(false); });
    BindCommand(this, ID_FILE_PRINT_DIRECT, [this] { OnPrint(false); });
    BindCommand(this, ID_FILE_PRINT_PREVIEW, [this] { OnPrint(true); });
    BindCommand(this, ID_FLAT_SHADE, [this] { OnFlatShade(); });
    BindCommandUI(this, ID_FLAT_SHADE, [this](wxUpdateUIEvent& e) { e.Check(CurrentDisplayMode() == 1); });
    frame->Layout();
    return true;
}

void CMyglView::OnInitialUpdate() {
    CViewBase::OnInitialUpdate();
    UpdateCaption();
}

void CMyglView::UpdateCaption() {
    CMyglDoc* doc = GetModelDocument();
    if (!doc || !GetFrame()) return;
    // The caption shows the ISO suffix after opening whatever view the file stored.
    static_cast<wxTopLevelWindow*>(GetFrame())->SetTitle(ToWxString(doc->GetTitle() + ViewSuffix(0)));
}

// Takes the file name with its extension but without the folder: "models/arm.dat" gives "arm.dat".
// Unlike UpdateCaption, the suffix follows the view type in use.
void CMyglView::OnChangeFilename() {
    CMyglDoc* doc = GetModelDocument();
    if (!doc) return;
    wxFileName name(doc->GetFilename());
    doc->SetTitle(ToCString(name.GetFullName()));
    if (GetFrame())
        static_cast<wxTopLevelWindow*>(GetFrame())
            ->SetTitle(ToWxString(doc->GetTitle() + ViewSuffix(GetViewType())));
}

void CMyglView::OnUpdate(CViewBase*, LPARAM, CObject*) {
    RequestRedraw();
}

// Only activation sends the refresh message, and it goes out before the base class handles the
// change.
void CMyglView::OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) {
    if (activate) SendMessage(TheMainFrame(), WM_REFRESH_MODEL, 1, 0);
    CViewBase::OnActivateView(activate, activeView, deactiveView);
}

// When the base class refuses the close, the main frame keeps its record of this view.
bool CMyglView::OnClose(bool deleteWindow) {
    if (!CViewBase::OnClose(deleteWindow)) return false;
    // The frame forgets the view before its window goes.
    if (CMainFrame* frame = TheMainFrame()) frame->ForgetView(this);
    return true;
}

void CMyglView::DrawModel() {
    CMyglDoc* doc = GetModelDocument();
    if (!doc || !doc->GetWorld() || !m_canvas) return;
    if (wxTopLevelWindow* main = dynamic_cast<wxTopLevelWindow*>(wxTheApp->GetTopWindow()))
        if (main->IsIconized()) return;
    if (!Vexel.EnableRC(m_canvas, 1)) return;
    const wxSize size = m_canvas->GetClientSize() * m_canvas->GetContentScaleFactor();
    // Catches up when the camera still holds another size, for instance because OnSizeView found
    // no context and returned early.
    if (m_camera.m_nWidth != size.x || m_camera.m_nHeight != size.y) m_camera.ResetView(size.x, size.y);
    doc->GetWorld()->DisplayWorld(&m_camera);
    m_canvas->SwapBuffers();
    Vexel.EnableRC(nullptr, 0);
}

void CMyglView::OnSizeView(int width, int height) {
    if (!GetDocument() || !m_canvas) return;
    if (!Vexel.EnableRC(m_canvas, 1)) return;
    m_camera.ResetView(width, height);
    Vexel.EnableRC(nullptr, 0);
    RequestRedraw();
}

// The false leaves the background alone. Several requests before the next paint are merged into
// one drawing.
void CMyglView::RequestRedraw() {
    if (m_canvas) m_canvas->Refresh(false);
}

namespace {
// A selected object takes the mode alone and the world's own mode stays as it was; with no
// selection the world takes it. The redraw goes through the document rather than just this view.
void SetMode(CMyglView* view, unsigned mode) {
    CMyglDoc* doc = view->GetModelDocument();
    if (!doc || !doc->GetWorld()) return;
    C3dWorld* world = doc->GetWorld();
    if (world->m_SelectedObject)
        world->m_SelectedObject->SetDisplayMode(mode);
    else
        world->SetDisplayMode(mode);
    doc->RedrawViews();
}
} // namespace

void CMyglView::ShowSmoothShaded() {
    SetMode(this, 2);
}
void CMyglView::ShowWireframe() {
    SetMode(this, 0);
}
void CMyglView::OnFlatShade() {
    SetMode(this, 1);
}

// Reads from the same place SetMode writes to, so the flat shading check mark follows the
// selection. Without a world it gives 0, the wireframe value, and the mark is off.
unsigned CMyglView::CurrentDisplayMode() const {
    CMyglDoc* doc = GetModelDocument();
    if (!doc || !doc->GetWorld()) return 0;
    C3dWorld* world = doc->GetWorld();
    return world->m_SelectedObject ? world->m_SelectedObject->GetDisplayMode() : world->m_DisplayMode;
}
