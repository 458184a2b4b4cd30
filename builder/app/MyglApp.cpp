/*
 * Starts the program and swaps one open model for another. The commands that open or create a
 * model share one path: ConfirmReplaceModel asks about unsaved changes, the new document is made,
 * and ReplaceModel then closes the old one. Because the new document comes first, a failed open
 * leaves the old model in place. The main frame learns of the change through WM_REFRESH_MODEL
 * messages, sent once the old model is gone.
 */
#include "MyglApp.h"

#include "MainFrame.h"
#include "ModelAccess.h"
#include "MyglDoc.h"
#include "MyglView.h"
#include "NewModelDlg.h"

#include "core/BuilderIds.h"
#include "core/EditClipboard.h"
#include "core/SolverBridge.h"

#include "fw/FileRequest.h"
#include "fw/Reporter.h"
#include "fw/Settings.h"
#include "ui/Commands.h"
#include "ui/GLViewCanvas.h"
#include "ui/MessagePump.h"
#include "vexel/3dLight.h"
#include "vexel/3dWorld.h"
#include "vexel/Vexel.h"
#include "zelapi.h"

#include <wx/docview.h>

#include <chrono>

using namespace dravik;

CMyglApp::CMyglApp() : CAppBase("Dravik") {
    fw::SetSettingsProgramName("Dravik");
    BindCommand(this, ID_FILE_NEW, [this] { OnFileNew(); });
    BindCommand(this, ID_FILE_OPEN, [this] { OnFileOpen(); });
    // The offset from ID_FILE_MRU_FIRST is the index into the list, so the first id opens entry 0
    // and the next one entry 1. The list is fetched when the command runs, not when it is bound.
    for (UINT id = ID_FILE_MRU_FIRST; id <= ID_FILE_MRU_LAST; ++id)
        BindCommand(this, id, [this, id] {
            CRecentFileList* list = GetRecentFileList();
            if (list) OpenRecentPath((*list)[static_cast<int>(id - ID_FILE_MRU_FIRST)]);
        });
}

BOOL CMyglApp::InitInstance() {
    InitVexelExtDLL();
    char oldKey[] = "SOFTWARE\\Zelwerks\\Dravik";
    char newKey[] = "SOFTWARE\\Zelcorp 83\\Dravik";
    // Settings under the old key are copied before the new key is selected and the recent list is
    // loaded, so that the load can already find them.
    ZelAPI_CopyRegistryKey(oldKey, newKey, 0);
    SetRegistryKey("Zelcorp 83");
    LoadStdProfileSettings(4);
    SetRegistryBase(kWorkspaceBase);

    wxDocManager* docs = GetDocManager();
    if (!docs) return FALSE;
    auto* frame = new CMainFrame(docs);
    // TheMainFrame finds the frame through this member; until it is set, lookups from documents
    // and views give null.
    m_pMainWnd = frame;
    new CMultiDocTemplate<CMyglDoc, CChildFrame, CMyglView>(docs, kDocTemplate, frame);
    fw::GetReporter(); // bound by the base
    // The frame is looked up for each text instead of being captured, so a text that arrives
    // without a frame is dropped.
    Reporter().onStatusText = [](const CString& text) {
        if (CMainFrame* f = TheMainFrame()) f->SetStatusText(text);
    };
    frame->Show();
    frame->Update();
    // The builder never starts with an empty new model; the first argument names a model to open.
    const CString path = GetCommandLineFile();
    // Opening waits for the event loop, after InitInstance has returned. The path is captured by
    // value because the local no longer exists by then.
    if (!path.IsEmpty()) CallAfter([this, path] { OpenFromCommandLine(path); });
    return TRUE;
}

int CMyglApp::ExitInstance() {
    EditClipboard().Discard();
    // Removed before the base shuts down, so that a late status text no longer reaches for the
    // frame.
    Reporter().onStatusText = nullptr;
    return CAppBase::ExitInstance();
}

void CMyglApp::WinHelp(DWORD_PTR dwData, UINT nCmd) {
    // HELP_DATA_TEMPLATE is redirected only together with command 1, HELP_DATA_CONTENTS with
    // whatever command comes with it.
    if ((nCmd == 1 && dwData == HELP_DATA_TEMPLATE) || dwData == HELP_DATA_CONTENTS) {
        CAppBase::WinHelp(0, 11);
        return;
    }
    CAppBase::WinHelp(dwData, nCmd);
}

// The old document is handed out even when the result is false. With no model open there is
// nothing to ask, and the result is true with a null document.
bool CMyglApp::ConfirmReplaceModel(CMyglDoc*& old) {
    old = GetActiveModelDocument();
    return !old || old->OnSaveModified();
}

void CMyglApp::ReplaceModel(CMyglDoc* old, wxDocument* opened) {
    if (!old) return;
    if (!opened) {
        // The model that was open stays the active one.
        if (CMyglView* view = old->GetModelView()) view->Activate(true);
        SendMessage(TheMainFrame(), WM_REFRESH_MODEL, 1, 0);
        return;
    }
    // Opening a file that is already open can return the same document; closing it here would
    // close the very model that was asked for.
    if (old == opened) return;
    // The save question was already put in ConfirmReplaceModel, so only the closing is left.
    old->OnCloseDocument();
    // Closing the old model put the bare caption back.
    if (auto* doc = dynamic_cast<CMyglDoc*>(opened)) doc->SetTitle(doc->GetTitle().GetString());
}

void CMyglApp::ModelOpened() {
    CMainFrame* frame = TheMainFrame();
    if (!frame) return;
    SendMessage(frame, WM_REFRESH_MODEL, 2, 0);
    frame->ShowComponentTreePane(true);
}

void CMyglApp::OpenFromCommandLine(CString path) {
    if (path.IsEmpty()) return;
    CMyglDoc* old = nullptr;
    if (!ConfirmReplaceModel(old)) return;
    wxDocument* opened = OpenDocumentFile(path.GetString());
    ReplaceModel(old, opened);
    if (!opened) return;
    SendMessage(TheMainFrame(), WM_REFRESH_MODEL, 1, 0);
    // The solve comes before ModelOpened, so that the refresh sent there follows it.
    SolveParametricModel();
    ModelOpened();
}

void CMyglApp::OnFileOpen() {
    fw::FileRequest request;
    request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    request.defaultExt = "zelmdl";
    request.filters = {{"Dravik Files (*.zelmdl)", "*.zelmdl"}, {"All Files (*.*)", "*.*"}};
    // The open model stays open until a file was chosen and its changes were offered for saving.
    if (!fw::AskFile(request)) return;
    CMyglDoc* old = nullptr;
    if (!ConfirmReplaceModel(old)) return;
    wxDocument* opened = OpenDocumentFile(request.GetPathName().GetString());
    ReplaceModel(old, opened);
    if (opened) ModelOpened();
}

bool CMyglApp::OpenRecentPath(const CString& path) {
    if (path.IsEmpty()) return false;
    CMyglDoc* old = nullptr;
    if (!ConfirmReplaceModel(old)) return false;
    wxDocument* opened = OpenDocumentFile(path.GetString());
    ReplaceModel(old, opened);
    if (opened) {
        ModelOpened();
        return true;
    }
    // Reached only when the open failed; a cancelled save question returns earlier and keeps the
    // entry. The first match is removed and the list written at once, so the entry does not come
    // back at the next start.
    if (CRecentFileList* list = GetRecentFileList())
        for (int i = 0; i < list->GetSize(); ++i)
            if ((*list)[i] == path) {
                list->Remove(i);
                list->WriteList();
                break;
            }
    return false;
}

void CMyglApp::OnFileNew() {
    {
        CNewModel ask(m_pMainWnd);
        if (ask.DoModal() != IDOK) return;
    }
    // CreateDocument takes neither a name nor units, so they travel through NextNewModel, which
    // CMyglDoc::OnNewDocument reads. They must be set before the document is created.
    NextNewModel().name = dravik::NewModelName;
    NextNewModel().unitFlag = dravik::NewModelUnits;
    CMyglDoc* old = nullptr;
    if (!ConfirmReplaceModel(old)) return;
    wxDocManager* docs = GetDocManager();
    wxDocument* made = docs ? docs->CreateDocument(wxEmptyString, wxDOC_NEW) : nullptr;
    ReplaceModel(old, made);
    if (!made) return;
    CMainFrame* frame = TheMainFrame();
    if (!frame) return;
    SendMessage(frame, WM_REFRESH_MODEL, 1, 0);
    CMyglView* view = frame->GetActiveModelViewRecord();
    CMyglDoc* doc = view ? view->GetModelDocument() : nullptr;
    if (view && doc && doc->GetWorld()) {
        // A freshly made view gets its context once it is on the screen.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // The window can only appear while events are handled, so messages are pumped in steps of
        // 20 ms. After two seconds the wait ends, shown or not.
        while (!view->GetCanvas()->IsShownOnScreen() && std::chrono::steady_clock::now() < until)
            CMessagePump::PumpMessagesForMilliseconds(20);
        if (!Vexel.EnableRC(view->GetCanvas(), 1)) return;
        C3dCamera& camera = view->Camera();
        camera.SetFocalLength(Vexel.m_fCameraFocalLength, 1);
        camera.ResetView(0, 0);
        Vexel.EnableRC(nullptr, 0);
        auto* light = new C3dObjectLight;
        light->Unit = doc->GetWorld()->m_Unit;
        doc->GetWorld()->AddObject(light, nullptr);
        // The light is placed in proportion to the focal length: with f = 100 its first three
        // values are -50, 50 and 100. The focal length is read back from the camera, so the camera
        // must be set up first.
        const float f = static_cast<float>(camera.GetFocalLength());
        light->SetOrigin(-f / 2, f / 2, f, 0, 1, 0);
        light->UpdateOriginExpr();
    }
    SendMessage(frame, WM_REFRESH_MODEL, 2, 0);
}
