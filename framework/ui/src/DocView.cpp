/*
 * Fits documents and views with MFC-style methods into the wx document framework. The wxString
 * overloads of open and save are entered by wx; they call the LPCTSTR overloads, which do the file
 * work, and then update path, name and modified state. Views are told of changes through
 * UpdateAllViews, whose hint is wrapped for wx and unwrapped in OnUpdate. The closing flag is
 * shared by document and views so that closing one does not start closing the other again.
 */
#include "ui/DocView.h"

#include "fw/Exceptions.h"
#include "fw/File.h"
#include "fw/FileRequest.h"
#include "ui/AppBase.h"
#include "ui/WindowControls.h"

#include <wx/filename.h>

namespace {

// The hint of UpdateAllViews as wx carries it.
class CUpdateHint : public wxObject {
public:
    CUpdateHint(LPARAM hint, CObject* object) : lHint(hint), pHint(object) {}
    LPARAM lHint;
    CObject* pHint;
};

} // namespace

// Splits the resource at line feeds and keeps empty fields, so later ones hold their index:
// "A\n\nC" gives "A", "" and "C". Even an empty resource yields one field.
CDocTemplateStrings::CDocTemplateStrings(const CString& resource) {
    int start = 0;
    for (;;) {
        const int end = resource.Find('\n', start);
        if (end < 0) {
            m_fields.push_back(resource.Mid(start));
            break;
        }
        m_fields.push_back(resource.Mid(start, end - start));
        start = end + 1;
    }
}

CString CDocTemplateStrings::GetDocString(DocStringIndex index) const {
    // A resource with fewer fields than the index asks for gives an empty string.
    return index < static_cast<int>(m_fields.size()) ? m_fields[index] : CString();
}

CString CDocTemplateStrings::GetFilterPattern() const {
    const CString ext = GetDocString(filterExt);
    if (ext.IsEmpty()) return "*.*";
    // The extension may come with or without its dot: ".txt" and "txt" both give "*.txt".
    return ext[0] == '.' ? "*" + ext : "*." + ext;
}

CDocBase::CDocBase() = default;

bool CDocBase::OnNewDocument() {
    if (!wxDocument::OnNewDocument()) return false;
    // The initial update waits until wx has accepted the new document; if it refuses, the views
    // are left alone.
    for (CViewBase* v : GetViews())
        v->OnInitialUpdate();
    return true;
}

bool CDocBase::OnOpenDocument(const wxString& filename) {
    // GetString selects the LPCTSTR overload; passing the wxString itself would call this method
    // again without end.
    if (!OnOpenDocument(ToCString(filename).GetString())) return false;
    m_strPathName = ToCString(filename);
    SetFilename(filename, true);
    // Loading may have marked the document as changed, so the flag is cleared afterwards. The
    // views come last and find path and state already set.
    Modify(false);
    SetDocumentSaved(true);
    for (CViewBase* v : GetViews())
        v->OnInitialUpdate();
    return true;
}

BOOL CDocBase::OnOpenDocument(LPCTSTR lpszPathName) {
    CFileException error;
    // Declared outside the try block so that the handler can still abort it.
    CFile file;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::typeBinary, &error)) {
        ReportSaveLoadException(lpszPathName, error, FALSE);
        return FALSE;
    }
    try {
        CArchive ar(&file, CArchive::load);
        Serialize(ar);
        // The archive is closed before the file it writes to or reads from, and both closes are
        // inside the try so that their errors are reported too.
        ar.Close();
        file.Close();
    } catch (const CFileException& e) {
        file.Abort();
        ReportSaveLoadException(lpszPathName, e, FALSE);
        // A failed read may have filled part of the document, so that part is dropped. If the file
        // could not be opened at all, the contents were not touched.
        DeleteContents();
        return FALSE;
    }
    return TRUE;
}

bool CDocBase::OnSaveDocument(const wxString& filename) {
    if (!OnSaveDocument(ToCString(filename).GetString())) return false;
    // Reached only after a complete write, so a failed save leaves the document marked as modified
    // and under its old name.
    Modify(false);
    m_strPathName = ToCString(filename);
    SetFilename(filename, true);
    SetDocumentSaved(true);
    return true;
}

BOOL CDocBase::OnSaveDocument(LPCTSTR lpszPathName) {
    CFileException error;
    CFile file;
    if (!file.Open(lpszPathName, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, &error)) {
        ReportSaveLoadException(lpszPathName, error, TRUE);
        return FALSE;
    }
    try {
        CArchive ar(&file, CArchive::store);
        Serialize(ar);
        ar.Close();
        file.Close(); // renames the finished file over the old one
    } catch (const CFileException& e) {
        file.Abort();
        ReportSaveLoadException(lpszPathName, e, TRUE);
        return FALSE;
    }
    return TRUE;
}

void CDocBase::ReportSaveLoadException(LPCTSTR lpszPathName, const CFileException& e, BOOL bSaving) {
    (void)bSaving;
    ReportFileException(e, lpszPathName);
}

bool CDocBase::DoSaveDocument(const wxString& file) {
    return OnSaveDocument(ToCString(file).GetString()) != FALSE;
}

bool CDocBase::DoOpenDocument(const wxString& file) {
    return OnOpenDocument(ToCString(file).GetString()) != FALSE;
}

bool CDocBase::Close() {
    // The flag must be set before the base call, which asks to save changes and then calls
    // OnCloseDocument; there it tells this route from a direct call.
    m_closing = true;
    if (wxDocument::Close()) return true;
    m_closing = false; // the user kept it open
    return false;
}

bool CDocBase::OnCloseDocument() {
    if (m_closing) return wxDocument::OnCloseDocument();
    // Called by the program: no save prompt, views and frames go, the document is deleted.
    m_closing = true;
    wxDocument::OnCloseDocument();
    Modify(false);
    // Deleting the last view deletes the document too, so no member may be used after this line,
    // nor the document by the caller.
    DeleteAllViews();
    return true;
}

CString CDocBase::GetPathName() const {
    return m_strPathName;
}

void CDocBase::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU) {
    m_strPathName = lpszPathName ? lpszPathName : "";
    SetFilename(ToWxString(lpszPathName), true);
    // The title is the file name with its extension: "/data/plan.txt" gives "plan.txt".
    SetTitle(ToCString(wxFileName(ToWxString(lpszPathName)).GetFullName()));
    // Without an application profile the recent file list is skipped.
    if (bAddToMRU)
        if (CAppProfile* profile = fw::GetAppProfile()) profile->AddToRecentFileList(lpszPathName);
}

CString CDocBase::GetTitle() const {
    return ToCString(wxDocument::GetTitle());
}

void CDocBase::SetTitle(LPCTSTR lpszTitle) {
    wxDocument::SetTitle(ToWxString(lpszTitle));
}

BOOL CDocBase::DoSave(LPCTSTR lpszPathName, BOOL bReplace) {
    CString path = lpszPathName ? CString(lpszPathName) : CString();
    // With no path given, the user is asked for one, and cancelling returns FALSE before anything
    // is written.
    if (path.IsEmpty()) {
        fw::FileRequest request;
        request.open = false;
        request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
        if (wxDocTemplate* t = GetDocumentTemplate()) {
            request.filters.push_back({ToCString(t->GetDescription()), ToCString(t->GetFileFilter())});
            request.defaultExt = ToCString(t->GetDefaultExtension());
            // The dialog request takes the extension without a dot, so ".txt" becomes "txt".
            if (!request.defaultExt.IsEmpty() && request.defaultExt[0] == '.')
                request.defaultExt = request.defaultExt.Mid(1);
        }
        request.filters.push_back({"All Files (*.*)", "*.*"});
        request.initialName = GetTitle();
        if (!fw::AskFile(request)) return FALSE;
        path = request.GetPathName();
    }
    // This overload only writes the file, so the modified state is updated here. With bReplace
    // FALSE the document keeps its path and title.
    if (!OnSaveDocument(path.GetString())) return FALSE;
    Modify(false);
    SetDocumentSaved(true);
    if (bReplace) SetPathName(path);
    return TRUE;
}

void CDocBase::UpdateAllViews(CViewBase* pSender, LPARAM lHint, CObject* pHint) {
    // A local hint is enough because wx calls the views before UpdateAllViews returns. pHint is
    // only passed on, not owned.
    CUpdateHint hint(lHint, pHint);
    wxDocument::UpdateAllViews(pSender, &hint);
}

std::vector<CViewBase*> CDocBase::GetViews() const {
    std::vector<CViewBase*> views;
    // Views that are not derived from CViewBase are left out.
    for (wxList::compatibility_iterator node = m_documentViews.GetFirst(); node; node = node->GetNext())
        if (auto* v = dynamic_cast<CViewBase*>(static_cast<wxView*>(node->GetData()))) views.push_back(v);
    return views;
}

void CViewBase::OnUpdate(CViewBase* pSender, LPARAM lHint, CObject* pHint) {
    (void)pSender, (void)lHint, (void)pHint;
    // By default any change repaints the whole window, whatever the hint; a view without a window
    // does nothing.
    if (m_window) m_window->Refresh();
}

void CViewBase::OnUpdate(wxView* sender, wxObject* hint) {
    auto* h = dynamic_cast<CUpdateHint*>(hint);
    // wx may update views with no hint or one of its own, which arrives here as 0 and null. A
    // sender of another view type also becomes null.
    OnUpdate(dynamic_cast<CViewBase*>(sender), h ? h->lHint : 0, h ? h->pHint : nullptr);
}

bool CViewBase::OnClose(bool deleteWindow) {
    (void)deleteWindow;
    CDocBase* doc = GetDocument();
    // While the document is closing, the view just agrees. Otherwise closing a view closes its
    // document, and a refusal there keeps the view open.
    if (doc && doc->IsClosing()) return true;
    return doc ? doc->Close() : true;
}

CDocBase* GetActiveDocument(wxDocManager* manager) {
    return manager ? dynamic_cast<CDocBase*>(manager->GetCurrentDocument()) : nullptr;
}

CViewBase* GetActiveView(wxDocManager* manager) {
    return manager ? dynamic_cast<CViewBase*>(manager->GetCurrentView()) : nullptr;
}

bool CViewBase::TryBefore(wxEvent& event) {
    // wxView::TryBefore would offer the event to the document first; the flag holds that back
    // while CDocManagerEx asks the view.
    if (m_ownHandlersOnly) return false;
    return wxView::TryBefore(event);
}

bool CDocManagerEx::TryBefore(wxEvent& event) {
    auto* view = dynamic_cast<CViewBase*>(GetAnyUsableView());
    if (!view) return wxDocManager::TryBefore(event);
    // Reverses the usual wx order, so the view's handlers come before the document's. The flag is
    // set only for this call, and the document gets the event only if the view did not handle it.
    view->m_ownHandlersOnly = true;
    const bool handled = view->ProcessEventLocally(event);
    view->m_ownHandlersOnly = false;
    if (handled) return true;
    wxDocument* doc = view->GetDocument();
    return doc && doc->ProcessEventLocally(event);
}
