/*
 * Combines a text box with a button that opens a file or folder dialog and writes the answer back
 * into the box. One of the Enable...BrowseButton calls picks the mode and reveals the button;
 * until then only the edit shows. A cancelled dialog leaves the text alone, and an accepted one
 * ends in OnAfterUpdate.
 */
#include "ui/BrowseEdit.h"

#include "ui/WindowControls.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

CString WithTrailingSeparator(const CString& folder) {
    // An empty folder stays empty, since adding a separator would turn it into the root "/".
    // Otherwise "/data" becomes "/data/", while "/data/" is kept.
    if (folder.IsEmpty()) return folder;
    const char last = folder[folder.GetLength() - 1];
    return last == '/' || last == '\\' ? folder : folder + "/";
}

CBrowseEdit::CBrowseEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxPanel(parent, wxID_ANY, pos, size) {
    // The edit carries the id, so that data exchange by id reaches the text.
    m_edit = new wxTextCtrl(this, id);
    m_button = new wxButton(this, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_edit, 1, wxEXPAND);
    sizer->Add(m_button, 0, wxEXPAND | wxLEFT, FromDIP(2));
    SetSizer(sizer);
    m_button->Hide();
    m_button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
}

void CBrowseEdit::EnableFileBrowseButton(LPCTSTR lpszDefExt, LPCTSTR lpszFilter, DWORD dwFlags) {
    m_mode = Mode::File;
    m_defExt = lpszDefExt ? lpszDefExt : "";
    m_filter = lpszFilter ? lpszFilter : "";
    m_flags = dwFlags;
    EnableBrowseButton(true);
}

void CBrowseEdit::EnableFolderBrowseButton() {
    m_mode = Mode::Folder;
    EnableBrowseButton(true);
}

void CBrowseEdit::EnableBrowseButton(bool enable) {
    // The mode must be set before this call, because with Mode::None the button stays hidden even
    // when enable is true.
    m_button->Show(enable && m_mode != Mode::None);
    Layout();
}

CString CBrowseEdit::GetText() const {
    return ToCString(m_edit->GetValue());
}

void CBrowseEdit::SetText(const CString& text) {
    // ChangeValue sends no text event, which is why OnBrowse calls OnAfterUpdate itself.
    m_edit->ChangeValue(ToWxString(text));
}

void CBrowseEdit::OnBrowse() {
    const CString current = GetText();
    if (m_mode == Mode::Folder) {
        fw::FolderRequest request;
        request.initialFolder = current;
        if (!fw::AskFolder(request)) return;
        SetText(WithTrailingSeparator(request.folder));
        OnAfterUpdate();
        return;
    }
    if (m_mode != Mode::File) return;
    fw::FileRequest request;
    request.open = true;
    request.flags = m_flags;
    request.defaultExt = m_defExt;
    request.filters = fw::ParseFilterText(m_filter, '|');
    // The dialog starts where the box points: its folder, or the box itself when it is one.
    const int slash = std::max(current.ReverseFind('/'), current.ReverseFind('\\'));
    // Taking the later of both separators copes with mixed paths: "a/b\c.txt" gives folder "a/b"
    // and name "c.txt". Without a separator both searches give -1 and the whole text is the name.
    if (slash >= 0) {
        request.initialFolder = current.Left(slash);
        request.initialName = current.Mid(slash + 1);
    } else {
        request.initialName = current;
    }
    if (!fw::AskFile(request)) return;
    SetText(request.GetPathName());
    OnAfterUpdate();
}
