#pragma once
// Document/view in the framework's names over wx's docview: templates from a resource string,
// documents serialised through CArchive (saved atomically), views updated with a hint number
// and a hint object, and the active-object queries.

#include "fw/Archive.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/Types.h"
#include "ui/UiTypes.h"

#include <wx/docmdi.h>
#include <wx/docview.h>

#include <vector>

class CViewBase;

// The seven "\n"-separated fields of a template's resource string.
class CDocTemplateStrings {
public:
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName,
    };
    explicit CDocTemplateStrings(const CString& resource = CString());
    CString GetDocString(DocStringIndex index) const;
    // "*.prj" for ".prj"; "*.*" without an extension.
    CString GetFilterPattern() const;

private:
    std::vector<CString> m_fields;
};

class CDocBase : public wxDocument {
public:
    CDocBase();

    // Reading and writing of the document's data; the default stores nothing.
    virtual void Serialize(CArchive& ar) { (void)ar; }

    bool OnNewDocument() override;
    // Reads the file through Serialize; a file error is reported (ReportSaveLoadException)
    // and answers FALSE, the document then stays empty.
    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
    // Writes through Serialize into a temporary file renamed over the target: a failed save
    // leaves the old file.
    virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
    // Called by program code: closes the views and their frames and deletes the document,
    // without a save prompt (`this` is gone afterwards). Called by wx while it closes the
    // document: only the document's own clean-up. Programs override it for their clean-up
    // and call the base last.
    bool OnCloseDocument() override;
    bool IsClosing() const { return m_closing; }
    // wx's close with the save prompt (frame closed, program exit).
    bool Close() override;
    virtual void ReportSaveLoadException(LPCTSTR lpszPathName, const class CFileException& e, BOOL bSaving);

    void SetModifiedFlag(BOOL bModified = TRUE) { Modify(bModified != FALSE); }
    BOOL IsModified() { return wxDocument::IsModified() ? TRUE : FALSE; }
    CString GetPathName() const;
    void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
    CString GetTitle() const;
    virtual void SetTitle(LPCTSTR lpszTitle);
    // Asks for a name when there is none (or bReplace), then saves; FALSE when cancelled or failed.
    virtual BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE);

    // Every view but the sender gets OnUpdate(sender, lHint, pHint).
    void UpdateAllViews(CViewBase* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);
    std::vector<CViewBase*> GetViews() const;
    // The first view of the class T, or null.
    template <class T> T* FindView() const {
        for (CViewBase* v : GetViews())
            if (auto* t = dynamic_cast<T*>(v)) return t;
        return nullptr;
    }

protected:
    // wx entry points, routed to the framework names above.
    bool OnOpenDocument(const wxString& filename) override;
    bool OnSaveDocument(const wxString& filename) override;
    bool DoSaveDocument(const wxString& file) override;
    bool DoOpenDocument(const wxString& file) override;

private:
    bool m_closing = false;
    CString m_strPathName; // empty until the document was read from or saved to a file
};

class CViewBase : public wxView {
public:
    CDocBase* GetDocument() const { return static_cast<CDocBase*>(wxView::GetDocument()); }

    // Called once the view and its frame exist; the default updates the view.
    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
    virtual void OnUpdate(CViewBase* pSender, LPARAM lHint, CObject* pHint);
    void OnDraw(wxDC* dc) override { (void)dc; }
    using wxView::OnUpdate;

    // The window the view draws in (a canvas or panel made by the program's view).
    wxWindow* GetViewWindow() const { return m_window; }
    void SetViewWindow(wxWindow* window) { m_window = window; }

protected:
    void OnUpdate(wxView* sender, wxObject* hint) override;
    bool OnClose(bool deleteWindow) override;
    // Commands reach the view's own handlers first, then its document (CDocManagerEx).
    bool TryBefore(wxEvent& event) override;

private:
    friend class CDocManagerEx;
    wxWindow* m_window = nullptr;
    bool m_ownHandlersOnly = false;
};

// The document manager of the programs: a command from the frame goes to the active view,
// then to its document, then back to the frame and the application.
class CDocManagerEx : public wxDocManager {
protected:
    bool TryBefore(wxEvent& event) override;
};

// A multiple-document template: TDoc, its child frame TFrame (built on wxDocMDIChildFrame with
// the constructor (doc, view, parent)) and TView, which makes its window in OnCreate.
template <class TDoc, class TFrame, class TView> class CMultiDocTemplate : public wxDocTemplate {
public:
    CMultiDocTemplate(wxDocManager* manager, const CString& resource, wxMDIParentFrame* parent)
        : wxDocTemplate(manager,
                        Wx(CDocTemplateStrings(resource).GetDocString(CDocTemplateStrings::filterName)),
                        Wx(CDocTemplateStrings(resource).GetFilterPattern()), wxEmptyString,
                        Wx(CDocTemplateStrings(resource).GetDocString(CDocTemplateStrings::filterExt)),
                        Wx(CDocTemplateStrings(resource).GetDocString(CDocTemplateStrings::regFileTypeId)),
                        Wx(CDocTemplateStrings(resource).GetDocString(CDocTemplateStrings::regFileTypeName))),
          m_strings(resource), m_parent(parent) {}
    const CDocTemplateStrings& Strings() const { return m_strings; }

protected:
    wxDocument* DoCreateDocument() override { return new TDoc; }
    wxView* DoCreateView() override { return new TView; }
    bool CreateFrameFor(wxDocument* doc, wxView* view) {
        auto* frame = new TFrame(doc, view, m_parent);
        view->SetFrame(frame);
        return true;
    }

public:
    wxView* CreateView(wxDocument* doc, long flags = 0) override {
        wxView* view = DoCreateView();
        view->SetDocument(doc);
        CreateFrameFor(doc, view);
        if (!view->OnCreate(doc, flags)) {
            delete view;
            return nullptr;
        }
        view->GetFrame()->Show(true);
        view->Activate(true);
        return view;
    }

private:
    static wxString Wx(const CString& s) { return wxString::FromUTF8(s.GetString()); }
    CDocTemplateStrings m_strings;
    wxMDIParentFrame* m_parent;
};

// A single-document template: the view lives in the main frame.
template <class TDoc, class TView> class CSingleDocTemplate : public wxDocTemplate {
public:
    CSingleDocTemplate(wxDocManager* manager, const CString& resource, wxWindow* mainFrame)
        : wxDocTemplate(
              manager,
              wxString::FromUTF8(CDocTemplateStrings(resource).GetDocString(CDocTemplateStrings::filterName)),
              wxString::FromUTF8(CDocTemplateStrings(resource).GetFilterPattern()), wxEmptyString,
              wxString::FromUTF8(CDocTemplateStrings(resource).GetDocString(CDocTemplateStrings::filterExt)),
              wxString::FromUTF8(
                  CDocTemplateStrings(resource).GetDocString(CDocTemplateStrings::regFileTypeId)),
              wxString::FromUTF8(
                  CDocTemplateStrings(resource).GetDocString(CDocTemplateStrings::regFileTypeName))),
          m_mainFrame(mainFrame) {}
    wxView* CreateView(wxDocument* doc, long flags = 0) override {
        wxView* view = new TView;
        view->SetDocument(doc);
        view->SetFrame(m_mainFrame);
        if (!view->OnCreate(doc, flags)) {
            delete view;
            return nullptr;
        }
        view->Activate(true);
        return view;
    }

protected:
    wxDocument* DoCreateDocument() override { return new TDoc; }
    wxView* DoCreateView() override { return new TView; }

private:
    wxWindow* m_mainFrame;
};

// The active document and view of the document manager, or null.
CDocBase* GetActiveDocument(wxDocManager* manager);
CViewBase* GetActiveView(wxDocManager* manager);
