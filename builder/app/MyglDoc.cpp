/*
 * Connects a model's world with its files, views, tools and the main frame. Commands bound in
 * BindCommands arrive here; the file commands read and write through ReadModel and WriteModel,
 * handing over the view's camera along with the path. Views are redrawn directly, while changes to
 * the model or its tree go to the main frame as window messages. The turret and chain tools are
 * held as plain pointers that the tools' own callbacks clear, so they are tested before use. On
 * closing, the frame lets go of the document before its world is released.
 */
#include "MyglDoc.h"

#include "ColorDialogs.h"
#include "ComponentTreePane.h"
#include "MainFrame.h"
#include "TurretDlg.h"
#include "editing/ui/ChainDlg.h"
#include "editing/ui/CopyObjDlg.h"
#include "editing/ui/ObjectSheetWindow.h"
#include "editing/ProfileFiles.h"
#include "core/ImportDispatch.h"
#include "core/ProfilePoints.h"
#include "core/ActiveModel.h"
#include "ModelAccess.h"
#include "MyglView.h"
#include "PlaceholderTools.h"

#include "core/BuilderIds.h"
#include "core/BuilderTexts.h"
#include "core/EditClipboard.h"

#include "fw/BusyCursor.h"
#include "fw/File.h"
#include "fw/FileRequest.h"
#include "fw/Reporter.h"
#include "ui/MessagePump.h"
#include "ui/AppBase.h"
#include "ui/Commands.h"
#include "ui/WindowControls.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dObjectPart.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"

#include <wx/filename.h>

using namespace dravik;

// The importer table is shared by the program, not a member, so each document stores the same pair
// again. Their order counts: extrude first, lathe second.
CMyglDoc::CMyglDoc() {
    // Import filters 6 and 7 read profile files into new extrude and lathe objects.
    dravik::ProfileFileImporters() = {&dravik::ImportExtrudeProfileFile, &dravik::ImportLatheProfileFile};
    BindCommands();
}

CMyglDoc::~CMyglDoc() = default;

CMyglView* CMyglDoc::GetModelView() const {
    return FindView<CMyglView>();
}

// The camera belongs to the view, so there is none without a view. OnOpenDocument and
// OnSaveDocument pass that null on, while Serialize uses a scratch camera instead.
C3dCamera* CMyglDoc::GetViewCamera() const {
    CMyglView* view = GetModelView();
    return view ? &view->Camera() : nullptr;
}

bool CMyglDoc::OnNewDocument() {
    if (!CDocBase::OnNewDocument()) return false;
    // The New command left these values before it asked for the document. The name goes through
    // SetTitle after they are applied, because SetTitle also writes it into the world.
    const NewModelValues& values = NextNewModel();
    ApplyNewModelValues(values);
    SetTitle(values.name.GetString());
    if (CMyglView* view = GetModelView()) view->UpdateCaption();
    // Marks a document that really came up. OnCloseDocument calls the frame's OnModelClosing only
    // for such a document, so one that failed to load does not close tools belonging to another
    // model.
    m_shown = true;
    // Only flag 1 stays 1; any other value, 0 for instance, is passed as 2.
    if (CMainFrame* frame = TheMainFrame()) frame->SetUnitsText(values.unitFlag == 1 ? 1 : 2);
    return true;
}

BOOL CMyglDoc::OnOpenDocument(LPCTSTR lpszPathName) {
    CWaitCursor wait;
    fw::GetReporter().SetStatusText(ReadingStatus(lpszPathName));
    const bool read = ReadModel(lpszPathName, GetViewCamera());
    // A successful read leaves the reading text in the status bar; only a failure puts "Ready"
    // there.
    fw::GetReporter().SetStatusText(read ? ReadingStatus(lpszPathName) : CString("Ready"));
    m_shown = read;
    return read ? TRUE : FALSE;
}

// Only writes the file. The path, the title and the modified flag are left to OnFileSave and
// OnFileSaveAs, which update them after a TRUE result, so a failed write does not mark the model
// as saved.
BOOL CMyglDoc::OnSaveDocument(LPCTSTR lpszPathName) {
    if (!GetWorld()) return FALSE;
    CWaitCursor wait;
    const CString status = SavingStatus(GetWorld()->m_Name);
    fw::GetReporter().SetStatusText(status);
    const bool written = WriteModel(lpszPathName, GetViewCamera());
    fw::GetReporter().SetStatusText(written ? status : CString("Ready"));
    return written ? TRUE : FALSE;
}

void CMyglDoc::ReportSaveLoadException(LPCTSTR, const CFileException&, BOOL) {
    // Serialize has shown the cause already.
}

void CMyglDoc::Serialize(CArchive& ar) {
    // The archive road of the framework; the file commands read and write through the world file.
    if (!GetWorld()) return;
    C3dCamera scratch;
    // Without a view the scratch camera takes the view's place; what is read into it is gone on
    // return.
    C3dCamera* camera = GetViewCamera() ? GetViewCamera() : &scratch;
    try {
        GetWorld()->Serialize(ar, camera);
    } catch (const CFileException& e) {
        ReportModelFileException(e);
        // The cause has been shown, but the caller must still learn that the transfer failed.
        // ReportSaveLoadException stays empty so that no second message follows.
        throw;
    }
}

bool CMyglDoc::Close() {
    // While a run is going on the close is refused and the model stays open.
    if (CRunGuard::IsRunning()) return false;
    return CDocBase::Close();
}

// The order matters: the frame first drops its tools and view records while the world and the
// views still exist, then the world is released. The empty title comes after that, so SetTitle
// builds the caption for the state without a world. The base class closes last.
bool CMyglDoc::OnCloseDocument() {
    if (CMainFrame* frame = TheMainFrame()) {
        if (m_shown) frame->OnModelClosing(this);
        // Done even when m_shown is false, so that the frame keeps no pointer to a view that is
        // going away.
        for (CViewBase* view : GetViews())
            if (auto* model = dynamic_cast<CMyglView*>(view)) frame->ForgetView(model);
    }
    ReleaseWorld();
    SetTitle("");
    return CDocBase::OnCloseDocument();
}

bool CMyglDoc::OnSaveModified() {
    if (!IsModified()) return true;
    CString text;
    text.Format("Save changes to %s?", GetTitle().IsEmpty() ? "Default" : GetTitle().GetString());
    switch (AfxMessageBox(text.GetString(), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        OnFileSave();
        // OnFileSave returns nothing, so the modified flag tells the outcome. A cancelled Save As
        // or a failed write leaves it set, and the false result stops whatever wanted to discard
        // the model.
        return !IsModified();
    case IDNO:
        return true;
    default:
        return false;
    }
}

// The title is also the model's name, so it is copied into the world, a null title as an empty
// name. The caption is built from the path and the presence of a world, not from the title; a new
// path must therefore be set before this is called.
void CMyglDoc::SetTitle(LPCTSTR lpszTitle) {
    CDocBase::SetTitle(lpszTitle);
    if (GetWorld()) GetWorld()->m_Name = lpszTitle ? lpszTitle : "";
    if (CMainFrame* frame = TheMainFrame())
        frame->SetTitle(ToWxString(MainCaption(GetWorld() != nullptr, GetPathName())));
}

bool CMyglDoc::OnFileSaveAs() {
    fw::FileRequest request;
    request.open = false;
    request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    request.title = "Save As";
    request.defaultExt = "zelmdl";
    request.initialName = GetTitle();
    request.filters = {{"Zel Model Files (*.zelmdl)", "*.zelmdl"}, {"All Files (*.*)", "*.*"}};
    if (!fw::AskFile(request)) return false;
    const CString path = request.GetPathName();
    // A failed save keeps the title, the path, the recent list and the modified flag.
    if (!OnSaveDocument(path.GetString())) return false;
    // The path goes first because SetTitle below reads it for the caption.
    SetPathName(path.GetString(), TRUE);
    SetModifiedFlag(FALSE);
    SetDocumentSaved(true);
    SetTitle(request.GetFileName().GetString());
    // Posted, not sent: the frame handles it after this function has returned to the message loop.
    PostMessage(TheMainFrame(), WM_REFRESH_MODEL, 2, 0);
    if (CMyglView* view = GetActiveModelView()) {
        // A view type with a suffix shows it in its own window title, after the new document
        // title. With an empty suffix the window title is left alone.
        const CString suffix = ViewSuffix(view->GetViewType());
        if (!suffix.IsEmpty() && view->GetFrame())
            static_cast<wxTopLevelWindow*>(view->GetFrame())->SetTitle(ToWxString(GetTitle() + suffix));
    }
    return true;
}

void CMyglDoc::OnFileSave() {
    // A model that has no path yet goes through Save As, which sets the flags itself, so nothing
    // is left to do here.
    if (GetPathName().IsEmpty()) {
        OnFileSaveAs();
        return;
    }
    if (OnSaveDocument(GetPathName().GetString())) {
        SetModifiedFlag(FALSE);
        SetDocumentSaved(true);
    }
}

namespace {
// A path of up to 255 characters is returned; a longer one gives an empty string, so the dialog
// gets no starting folder.
CString WorkingFolder() {
    const wxString cwd = wxGetCwd();
    return cwd.length() < 256 ? ToCString(cwd) : CString();
}
} // namespace

void CMyglDoc::OnOpenObject() {
    if (!GetWorld()) return;
    C3dObject* selected = GetWorld()->m_SelectedObject;
    fw::FileRequest request;
    request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    request.title = "Open";
    request.initialFolder = WorkingFolder();
    request.filters = {{"Object Files (*.obj)", "*.obj"},
                       {"Dravik Object Files (*.obj)", "*.obj"},
                       {"All Files (*.*)", "*.*"}};
    if (!fw::AskFile(request)) return;
    // The selection noted before the dialog is put back, so the import works with the same
    // selected object as when the command began, whatever happened to it meanwhile.
    GetWorld()->m_SelectedObject = selected;
    OpenObjectFile(request.GetPathName());
}

void CMyglDoc::OnSaveObjectAs() {
    if (!CanSaveObject()) return;
    C3dObject* selected = GetWorld()->m_SelectedObject;
    fw::FileRequest request;
    request.open = false;
    request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    request.title = "Save As";
    request.initialFolder = WorkingFolder();
    request.initialName = ProposedObjectFileName();
    request.filters = {{"Object Files (*.obj)", "*.obj"}, {"All Files (*.*)", "*.*"}};
    if (!fw::AskFile(request)) return;
    // Restored for the same reason as in OnOpenObject: the selection at the start of the command
    // counts.
    GetWorld()->m_SelectedObject = selected;
    SaveObjectFile(request.GetPathName());
}

namespace {

// The sheets' host reaches the active model anew each time: a sheet keeps no document.
class CSheetHost : public dravik::CEditPageHost {
public:
    void ShowMessage(const CString& text) override { AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION); }
    void RefreshViews() override {
        dravik::CModelDocument* doc = nullptr;
        // The document is looked up at each call because a modeless sheet can stay open while the
        // active model changes. Without an active model the call does nothing.
        dravik::GetActiveDocWorld(&doc, nullptr);
        if (doc) {
            doc->RedrawViews();
            // A sheet asks for a refresh after an edit, so the redraw also marks the model as
            // having unsaved changes.
            doc->MarkModified();
        }
    }
    // The object is not used: the tree is rebuilt as a whole.
    void RebuildTree(C3dObject*) override {
        dravik::CModelDocument* doc = nullptr;
        dravik::GetActiveDocWorld(&doc, nullptr);
        if (doc) doc->RebuildTree();
    }
};

// The one static host outlives the modeless sheets that hold a reference to it. The colour editor
// hook is stored again at each call, always with the same function, so it is in place before a
// sheet opens.
dravik::CEditPageHost& SheetHost() {
    static CSheetHost host;
    // "Edit Color Attributes" of the colour pages is the program's colour dialog.
    dravik::ObjectSheetColorEditor() = [](wxWindow* parent, C3dColorList* list, C3dColor& color) {
        CEditColorDlg dialog(list, &color, parent);
        // Only result 1 takes the dialog's colour over and reports a change.
        if (dialog.DoModal() != 1) return false;
        color = dialog.GetColor();
        return true;
    };
    return host;
}

} // namespace

void CMyglDoc::OnEditBackgroundColor() {
    if (!GetWorld()) return;
    dravik::OpenBackgroundSheet(TheMainFrame(), GetWorld(), GetWorld()->m_Name, SheetHost());
}

void CMyglDoc::RedrawViews() {
    for (CViewBase* view : GetViews())
        if (auto* model = dynamic_cast<CMyglView*>(view)) model->RequestRedraw();
}

void CMyglDoc::ModelChanged() {
    // SendMessage returns after the frame has handled the message, so the caller finds it up to
    // date.
    SendMessage(TheMainFrame(), WM_REFRESH_MODEL, 2, 0);
}

void CMyglDoc::RebuildTree() {
    SendMessage(TheMainFrame(), WM_REBUILD_TREE, 0, 0);
}

// Gives a camera only when the active view shows this document. The camera of another model's view
// would place a new object by the wrong viewpoint, so the result is then null.
C3dCamera* CMyglDoc::InsertionCamera() {
    CMyglView* active = GetActiveModelView();
    return active && active->GetModelDocument() == this ? &active->Camera() : nullptr;
}

// Returns 1 both when there is nothing to show and when the modeless profile sheet was only
// started. The result reflects what the user did only for a modal sheet.
int CMyglDoc::OpenPropertySheet(const CString&, C3dObject* object) {
    if (!GetWorld() || !object) return 1;
    // Profile objects get their profile sheet, modeless; every other object's sheet is modal.
    if (object->IsKindOfName("C3dObjectSplineExtrude") || object->IsKindOfName("C3dObjectSplineLathe")) {
        if (CMainFrame* frame = TheMainFrame()) frame->EditProfileObject(object);
        return 1;
    }
    // While a profile is edited the sheet has the one button "Done".
    const bool profileOpen = dravik::ProfileEditors().extrude || dravik::ProfileEditors().lathe;
    return dravik::RunObjectSheet(TheMainFrame(), object, GetWorld(), SheetHost(), profileOpen);
}

void CMyglDoc::FitActiveView() {
    if (CMyglView* view = GetActiveModelView()) view->FitAll();
}

void CMyglDoc::ShowTreePane() {
    if (CMainFrame* frame = TheMainFrame()) frame->ShowComponentTreePane(true);
}

void CMyglDoc::SelectTreeRowOf(C3dObject* object) {
    if (CDynamicPane* pane = TheComponentTreePane()) pane->SelectObjectRow(object);
}

int CMyglDoc::SelectedTreeRows() const {
    CDynamicPane* pane = TheComponentTreePane();
    // Without a pane the answer is 1, not 0, so a missing tree does not read as an empty
    // selection.
    return pane ? pane->CountSelectedComponentRows() : 1;
}

// Closing a tool can run its callback, which clears the member, so each pointer is tested just
// before its own call. The copy tool has no member here; its class knows the open window.
void CMyglDoc::CloseDocumentTools() {
    if (m_turret) m_turret->CloseTool();
    if (m_chain) m_chain->CloseTool();
    if (CCopyObjDlg* copy = CCopyObjDlg::Open()) copy->CloseTool();
}

void CMyglDoc::OnToolCommand(UINT id) {
    CMainFrame* frame = TheMainFrame();
    if (!frame) return;
    // The copy tool has no slot, so this test never ends its command early; an open copy window is
    // looked for further down.
    dravik::IBuilderTool** slot = id == ID_TURRET ? &m_turret : id == ID_CHAIN ? &m_chain : nullptr;
    if (slot && *slot) {
        (*slot)->BringToFront();
        return;
    }
    // Comes after the test above, so a command that only raises an open turret or chain tool
    // leaves the other tools alone.
    frame->CloseExclusiveTools();
    // Turret and Chain close each other; the copy tool closes the chain.
    dravik::IBuilderTool** other = id == ID_TURRET ? &m_chain : &m_turret;
    // Turret closes m_chain and Chain closes m_turret. For the copy tool the condition is false,
    // so an open turret tool stays; the next line closes the chain.
    if (id != ID_COPY_OBJECT || other == &m_chain)
        if (*other) (*other)->CloseTool();
    if (id == ID_COPY_OBJECT && m_chain) m_chain->CloseTool();
    if (id != ID_COPY_OBJECT)
        if (CCopyObjDlg* copy = CCopyObjDlg::Open()) copy->CloseTool();
    if (id == ID_TURRET) {
        // The callback runs when the tool goes away. Comparing the pointers keeps a late call from
        // an earlier window from clearing the member that already points to a newer one.
        auto* turret = new CTurretDlg(frame, [this](CTurretDlg* gone) {
            if (m_turret == gone) m_turret = nullptr, TurretTool = nullptr;
        });
        m_turret = turret;
        return;
    }
    if (id == ID_COPY_OBJECT) {
        // An open copy window is reused. A new one is not stored here, since CCopyObjDlg::Open
        // finds it again.
        if (CCopyObjDlg* open = CCopyObjDlg::Open())
            open->BringToFront();
        else
            new CCopyObjDlg(frame);
        return;
    }
    if (id == ID_CHAIN) {
        m_chain = new CChainDlg(frame, [this](CChainDlg* gone) {
            if (m_chain == gone) m_chain = nullptr, ChainTool = nullptr;
        });
        return;
    }
    const CString caption = id == ID_TURRET ? "Turret Tools Assembly" : id == ID_CHAIN ? "Chain Objects Assembly"
                                                                                       : "Copy Object";
    auto* tool = new CPlaceholderTool(frame, caption, [this, id](CPlaceholderTool* gone) {
        if (m_turret == gone) m_turret = nullptr, TurretTool = nullptr;
        if (m_chain == gone) m_chain = nullptr, ChainTool = nullptr;
        (void)id;
    });
    if (id == ID_CHAIN) m_chain = tool, ChainTool = tool;
}

void CMyglDoc::BindCommands() {
    const struct {
        UINT id;
        C3dObject* (*make)();
    } objects[] = {
        {ID_CUBE, [] { return static_cast<C3dObject*>(new C3dObjectCube); }},
        {ID_CONE, [] { return static_cast<C3dObject*>(new C3dObjectCone); }},
        {ID_CYLINDER, [] { return static_cast<C3dObject*>(new C3dObjectCylinder); }},
        {ID_SPHERE, [] { return static_cast<C3dObject*>(new C3dObjectSphere); }},
        {ID_TORUS, [] { return static_cast<C3dObject*>(new C3dObjectTorus); }},
        {ID_NODE, [] { return static_cast<C3dObject*>(new C3dObjectNode); }},
        {ID_PART, [] { return static_cast<C3dObject*>(new C3dObjectPart); }},
        {ID_TOOL, [] { return static_cast<C3dObject*>(new C3dObjectTool); }},
        {ID_WIRE, [] { return static_cast<C3dObject*>(new C3dObjectWire); }},
    };
    for (const auto& o : objects) {
        // The function pointer is copied because the table is a local that is gone when the
        // command runs. The object itself is made only then, a fresh one for each command.
        auto make = o.make;
        BindCommand(this, o.id, [this, make] { AddNewObject(make(), 1); });
    }
    for (UINT id : {ID_TURRET, ID_CHAIN, ID_COPY_OBJECT})
        BindCommand(this, id, [this, id] { OnToolCommand(id); });
    BindCommand(this, ID_IMPORT, [this] { OnImport(); });
    BindCommand(this, ID_OPEN_OBJECT, [this] { OnOpenObject(); });
    BindCommand(this, ID_SAVE_OBJECT_AS, [this] { OnSaveObjectAs(); });
    BindCommand(this, ID_EDIT_CUT, [this] { OnEditCut(); });
    // Cut, Paste and Delete have an enabling test that is asked at each interface update, so their
    // state follows the model without being pushed.
    BindCommandUI(this, ID_EDIT_CUT, [this](wxUpdateUIEvent& e) { e.Enable(CanCut()); });
    BindCommand(this, ID_EDIT_COPY, [this] { OnEditCopy(); });
    BindCommand(this, ID_EDIT_PASTE, [this] { OnEditPaste(); });
    BindCommandUI(this, ID_EDIT_PASTE, [this](wxUpdateUIEvent& e) { e.Enable(CanPaste()); });
    BindCommand(this, ID_DELETE_OBJECT, [this] { OnDeleteObject(); });
    BindCommandUI(this, ID_DELETE_OBJECT, [this](wxUpdateUIEvent& e) { e.Enable(CanDelete()); });
    BindCommand(this, ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
    BindCommand(this, ID_FILE_SAVE, [this] { OnFileSave(); });
    // Goes through Close, not OnCloseDocument, so the test for a run in progress applies.
    BindCommand(this, ID_FILE_CLOSE, [this] { Close(); });
    BindCommand(this, ID_BACKGROUND_COLOR, [this] { OnEditBackgroundColor(); });
    const struct {
        UINT id;
        int CModelDocument::*flag;
    } tools[] = {{ID_ASSEMBLY, &CModelDocument::AssemblyPicking},
                 {ID_MOTION, &CModelDocument::MotionPicking},
                 {ID_MEASURE, &CModelDocument::MeasurePicking},
                 {ID_EXTRUDE, &CModelDocument::ExtrudeProfilePicking},
                 {ID_SOR, &CModelDocument::LatheProfilePicking}};
    // Pointers to members let one loop serve all these picking flags. The command stays enabled
    // and shows as checked while its flag is non-zero; the flag is read at each update, so whoever
    // changes it need not touch the button.
    for (const auto& t : tools) {
        auto flag = t.flag;
        BindCommandUI(this, t.id, [this, flag](wxUpdateUIEvent& e) {
            e.Enable(true);
            e.Check(this->*flag != 0);
        });
    }
}
