/*
 * Carries out file, folder, wait cursor and clipboard requests with wxWidgets dialogs and
 * services. A file request is translated into a wildcard string and style flags, shown in a modal
 * dialog, and filled with the result once the user accepts. If the request has choice items, a
 * hook adds an extra row to the dialog and shows or hides it as the filter changes. Filter indexes
 * count from 1 in the requests and from 0 in wx, so they are shifted at each crossing. Clipboard
 * calls open the clipboard just for their own duration.
 */
#include "ui/SystemBindings.h"

#include "ui/WindowControls.h"

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filedlgcustomize.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <glib-object.h>

namespace {

wxWindow* DialogOwner() {
    wxWindow* owner = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    // A hidden top window is not used as the owner; the dialog then opens without a parent from
    // here.
    return owner && owner->IsShown() ? owner : nullptr;
}

// The extra choice row below the standard controls, shown only for its filter.
class CChoiceRow : public wxFileDialogCustomizeHook {
public:
    CChoiceRow(wxFileDialog& dialog, fw::FileRequest& request) : m_dialog(dialog), m_request(request) {}

    ~CChoiceRow() override {
        // The signal handler holds a raw pointer to this row, so it must be gone before the row
        // is.
        if (m_filterSignal) g_signal_handler_disconnect(m_dialog.GetHandle(), m_filterSignal);
    }

    void AddCustomControls(wxFileDialogCustomize& customizer) override {
        // wx refreshes the row on selection changes only; the filter change must refresh it too.
        if (GObject* chooser = G_OBJECT(m_dialog.GetHandle()); chooser && !m_filterSignal)
            m_filterSignal =
                g_signal_connect(chooser, "notify::filter", G_CALLBACK(&CChoiceRow::OnFilterChanged), this);
        if (!m_request.choiceLabel.IsEmpty())
            m_label = customizer.AddStaticText(ToWxString(m_request.choiceLabel));
        std::vector<wxString> items;
        for (const CString& item : m_request.choiceItems)
            items.push_back(ToWxString(item));
        m_choice = customizer.AddChoice(items.size(), items.data());
        // An index outside the items leaves the choice without a selection made here.
        if (m_request.choiceIndex >= 0 && m_request.choiceIndex < static_cast<int>(items.size()))
            m_choice->SetSelection(m_request.choiceIndex);
    }

    void UpdateCustomControls() override {
        // GTK does not report the filter through the hook's query; the dialog's own index is live.
        int filter = m_dialog.GetCurrentlySelectedFilterIndex();
        if (filter == wxNOT_FOUND) filter = m_dialog.GetFilterIndex();
        // ShowsChoiceFor takes the request's count from 1, so the first filter, 0 in wx, is asked
        // for as 1.
        const bool show = m_request.ShowsChoiceFor(filter + 1);
        if (m_label) m_label->Show(show);
        m_choice->Show(show);
    }

    void TransferDataFromCustomControls() override {
        const int sel = m_choice->GetSelection();
        // Without a selection the index in the request stays as it was.
        if (sel != wxNOT_FOUND) m_request.choiceIndex = sel;
    }

private:
    static void OnFilterChanged(GObject*, GParamSpec*, gpointer self) {
        auto* row = static_cast<CChoiceRow*>(self);
        // The signal is connected before the choice is created, so it can arrive while m_choice is
        // still null.
        if (row->m_choice) row->UpdateCustomControls();
    }

    gulong m_filterSignal = 0;
    wxFileDialog& m_dialog;
    fw::FileRequest& m_request;
    wxFileDialogStaticText* m_label = nullptr;
    wxFileDialogChoice* m_choice = nullptr;
};

} // namespace

// Joins text and pattern pairs with bars, as wx expects: two filters become "Text|*.txt|All|*.*".
// The order is kept, because filter indexes refer to it. An empty list gives the wx default
// wildcard.
wxString BuildWildcard(const std::vector<fw::FileFilter>& filters) {
    wxString wildcard;
    for (const fw::FileFilter& f : filters) {
        if (!wildcard.empty()) wildcard += "|";
        wildcard += ToWxString(f.text) + "|" + ToWxString(f.pattern);
    }
    return wildcard.empty() ? wxString(wxFileSelectorDefaultWildcardStr) : wildcard;
}

// Must-exist and multiple selection apply only when opening, the overwrite prompt only when
// saving; flags for the other kind are ignored.
long FileDialogStyle(const fw::FileRequest& request) {
    long style = 0;
    if (request.open) {
        style |= wxFD_OPEN;
        if (request.flags & OFN_FILEMUSTEXIST) style |= wxFD_FILE_MUST_EXIST;
        if (request.AllowsMultiSelect()) style |= wxFD_MULTIPLE;
    } else {
        style |= wxFD_SAVE;
        if (request.flags & OFN_OVERWRITEPROMPT) style |= wxFD_OVERWRITE_PROMPT;
    }
    return style;
}

bool CWxFileRequests::RunFileRequest(fw::FileRequest& request) {
    const wxString title =
        request.title.IsEmpty() ? wxString(request.open ? "Open" : "Save As") : ToWxString(request.title);
    wxFileDialog dialog(DialogOwner(), title, ToWxString(request.initialFolder),
                        ToWxString(request.initialName), BuildWildcard(request.filters),
                        FileDialogStyle(request));
    const int filters = static_cast<int>(request.filters.size());
    // An index of 0 or one past the last filter leaves the dialog's own starting filter.
    if (request.filterIndex >= 1 && request.filterIndex <= filters)
        dialog.SetFilterIndex(request.filterIndex - 1);
    // Declared after the dialog so that it is destroyed first: its destructor still needs the
    // dialog's handle. The hook has to be set before ShowModal, and the row must live until that
    // call returns.
    CChoiceRow row(dialog, request);
    if (!request.choiceItems.empty()) dialog.SetCustomizeHook(row);

    // On cancel the function leaves here, before the folder, names and filter index are written.
    if (dialog.ShowModal() != wxID_OK) return false;

    request.filterIndex = dialog.GetFilterIndex() + 1;
    request.folder = ToCString(dialog.GetDirectory());
    request.names.clear();
    if (request.AllowsMultiSelect()) {
        wxArrayString names;
        dialog.GetFilenames(names);
        for (const wxString& n : names)
            request.names.push_back(ToCString(n));
    } else {
        // With a single file the full path is split, so folder and name come from the same source:
        // "/data/in/a.txt" gives "/data/in" and "a.txt".
        const wxFileName path(dialog.GetPath());
        request.folder = ToCString(path.GetPath());
        request.names.push_back(ToCString(path.GetFullName()));
    }
    return !request.names.empty();
}

bool CWxFileRequests::RunFolderRequest(fw::FolderRequest& request) {
    // The initial folder wins; the root folder is the starting point only when that is empty.
    const CString& start = request.initialFolder.IsEmpty() ? request.rootFolder : request.initialFolder;
    wxDirDialog dialog(DialogOwner(),
                       request.title.IsEmpty() ? wxString(wxDirSelectorPromptStr) : ToWxString(request.title),
                       ToWxString(start), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return false;
    request.folder = ToCString(dialog.GetPath());
    return !request.folder.IsEmpty();
}

CWxBusyCursor::~CWxBusyCursor() {
    // wx counts begin and end calls, so a cursor still showing must be ended here or it would stay
    // busy after this object is gone.
    if (m_shown) wxEndBusyCursor();
}

void CWxBusyCursor::ShowBusyCursor(bool busy) {
    // Calls may repeat (restore after a message box, arrow at the end of progress).
    if (busy && !m_shown)
        wxBeginBusyCursor();
    else if (!busy && m_shown)
        wxEndBusyCursor();
    // Remembering the state keeps this object to at most one open begin call, however often it is
    // told the same thing.
    m_shown = busy;
}

bool CWxClipboard::HasText() {
    // The locker opens the clipboard and closes it on leaving the scope; it tests false if the
    // clipboard could not be opened.
    wxClipboardLocker lock;
    if (!lock) return false;
    return wxTheClipboard->IsSupported(wxDF_UNICODETEXT);
}

bool CWxClipboard::GetText(CString& text) {
    wxClipboardLocker lock;
    if (!lock || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) return false;
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data)) return false;
    // Written only after the data has arrived, so on failure the caller's text is unchanged.
    text = ToCString(data.GetText());
    return true;
}

bool CWxClipboard::SetText(const CString& text) {
    wxClipboardLocker lock;
    if (!lock) return false;
    // The clipboard takes ownership of the data object, so it is not deleted here.
    return wxTheClipboard->SetData(new wxTextDataObject(ToWxString(text)));
}
