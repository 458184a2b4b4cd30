/*
 * Looks up the active model by two routes that need not agree: the view record kept in the main
 * frame, and the current document and view of the wx document manager. Both start at the main
 * frame and stop at the first missing link. Nothing is cached, so each call sees the present
 * state.
 */
#include "ModelAccess.h"

#include "MainFrame.h"
#include "MyglDoc.h"
#include "MyglView.h"

#include "ui/AppBase.h"

#include <wx/app.h>

CMainFrame* TheMainFrame() {
    CAppBase* app = AfxGetApp();
    return app ? dynamic_cast<CMainFrame*>(app->m_pMainWnd) : nullptr;
}

void GetActiveFrameDocWorld(CMainFrame** frame, CMyglDoc** document, C3dWorld** world) {
    if (frame) *frame = nullptr;
    if (document) *document = nullptr;
    if (world) *world = nullptr;
    CMainFrame* main = TheMainFrame();
    if (!main) return;
    if (frame) *frame = main;
    CMyglView* view = main->GetActiveModelViewRecord();
    if (!view) return;
    CMyglDoc* doc = view->GetModelDocument();
    if (document) *document = doc;
    if (world && doc) *world = doc->GetWorld();
}

CMyglDoc* GetActiveModelDocument() {
    CMainFrame* main = TheMainFrame();
    if (!main || !main->GetActiveChild() || !main->GetDocumentManager()) return nullptr;
    auto* doc = dynamic_cast<CMyglDoc*>(main->GetDocumentManager()->GetCurrentDocument());
    // A document that is already closing counts as none.
    return doc && !doc->IsClosing() ? doc : nullptr;
}

CMyglView* GetActiveModelView() {
    CMainFrame* main = TheMainFrame();
    if (!main || !main->GetActiveChild() || !main->GetDocumentManager()) return nullptr;
    // The cast gives null for a view of another kind; the document's own model view is then used.
    if (auto* view = dynamic_cast<CMyglView*>(main->GetDocumentManager()->GetCurrentView())) return view;
    CMyglDoc* doc = GetActiveModelDocument();
    return doc ? doc->FindView<CMyglView>() : nullptr;
}
