/*
 * Lets the user pick macros or user dialogs from an imported file and brings the chosen ones into
 * the open project. Both windows put the engine's records into a sorted list as client data, offer
 * All, None and View, and end in Finish, which reads the selection and hands it to the core
 * functions. They differ in ownership: the macro entries are released once, by commit, cancel or
 * destructor, while the user dialogs are moved into a list the caller collects through Own(). The
 * project is marked modified only when something was taken.
 */
#include "ImportDialogs.h"

#include "core/ImportMacro.h"
#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"

#include "fw/Reporter.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <vector>

namespace {

wxString Wx(const CString& s) {
    return wxString::FromUTF8(s.GetString());
}

// The lists allow multiple selection, where SetSelection adds one item and leaves the others
// selected; hence the loop.
void SelectAll(wxListBox* list, bool select) {
    for (unsigned i = 0; i < list->GetCount(); ++i) {
        if (select)
            list->SetSelection(static_cast<int>(i));
        else
            list->Deselect(static_cast<int>(i));
    }
}

// The lists are sorted, so a position says nothing about the engine's order; the record comes from
// the client data instead. T must be the type the constructor appended, because the cast is
// unchecked. Items without a record are left out.
template <class T>
std::vector<T*> Chosen(wxListBox* list) {
    wxArrayInt selections;
    list->GetSelections(selections);
    std::vector<T*> out;
    for (int i : selections)
        if (auto* item = static_cast<T*>(list->GetClientData(static_cast<unsigned>(i)))) out.push_back(item);
    return out;
}

bool AskYesNo(const CString& question) {
    return quintar::AppMessageBox(question.GetString(), nullptr, 4, 32) == IDYES;
}

void MarkProjectModified() {
    if (quintar::CQuintarDoc* doc = quintar::GetActiveProjectDoc()) doc->SetModifiedFlag(true);
}

// List, All, None, View, Verify, OK and Cancel of both windows.
wxBoxSizer* CommonLayout(wxDialog* dialog, wxListBox* list, wxCheckBox* verify, wxSizer* listButtons,
                         wxSizer* middle) {
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(list, 1, wxEXPAND | wxALL, 6);
    // The macro window passes its text boxes here; the user dialog window has none and passes
    // null.
    if (middle) left->Add(middle, 1, wxEXPAND);
    left->Add(listButtons, 0, wxALL, 6);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(new wxButton(dialog, wxID_OK, "&OK"), 0, wxEXPAND | wxALL, 6);
    right->Add(new wxButton(dialog, wxID_CANCEL, "&Cancel"), 0, wxEXPAND | wxALL, 6);
    right->AddStretchSpacer();
    right->Add(verify, 0, wxALL, 6);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(left, 1, wxEXPAND);
    sizer->Add(right, 0, wxEXPAND);
    return sizer;
}

} // namespace

CImportMacroDlg::CImportMacroDlg(wxWindow* parent, GlVar ctx, const char* file)
    : wxDialog(parent, 214, "Import Macro " + wxString::FromUTF8(file ? file : ""), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_ctx(ctx), m_file(file ? file : "") {
    m_list = new wxListBox(this, 1336, wxDefaultPosition, wxSize(360, 260), 0, nullptr, wxLB_EXTENDED | wxLB_SORT);
    // The list holds bare pointers to records in the engine, so they are valid only until the
    // entries are released.
    for (ZelImpEntry* e : quintar::ImportEntries(ctx)) m_list->Append(wxString::FromUTF8(e->name ? e->name : ""), e);
    m_text = new wxTextCtrl(this, 1329, "", wxDefaultPosition, wxSize(360, 160), wxTE_MULTILINE | wxTE_READONLY);
    m_description = new wxTextCtrl(this, 1384, "", wxDefaultPosition, wxSize(360, 80), wxTE_MULTILINE | wxTE_READONLY);
    // The boxes share the window with the list and are hidden before the size is fitted, so the
    // first size is that of the list view.
    m_text->Hide();
    m_description->Hide();
    auto* all = new wxButton(this, 1337, "&All");
    auto* none = new wxButton(this, 1338, "&None");
    auto* view = new wxButton(this, 1339, "&View");
    m_back = new wxButton(this, 1340, "&Back");
    m_back->Hide();
    m_listButtons[0] = all;
    m_listButtons[1] = none;
    m_listButtons[2] = view;
    m_verify = new wxCheckBox(this, 1342, "&Verify");
    m_verify->SetValue(true);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    for (wxButton* b : {all, none, view, m_back}) buttons->Add(b, 0, wxRIGHT, 6);
    auto* middle = new wxBoxSizer(wxVERTICAL);
    middle->Add(m_text, 2, wxEXPAND | wxALL, 6);
    middle->Add(m_description, 1, wxEXPAND | wxALL, 6);
    SetSizerAndFit(CommonLayout(this, m_list, m_verify, buttons, middle));
    all->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SelectAll(m_list, true); });
    none->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SelectAll(m_list, false); });
    view->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { View(); });
    m_list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { View(); });
    m_back->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Back(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(true); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(false); }, wxID_CANCEL);
    // Closing by the title bar takes the Cancel path, so the entries are released in that case
    // too.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Finish(false); });
}

// Covers a window destroyed without Finish; the flag keeps the entries from being released twice.
CImportMacroDlg::~CImportMacroDlg() {
    if (!m_entriesReleased) ZelAPI_POST_DispImpMac(m_ctx);
}

// With several items selected only the first is shown, and with none the call does nothing. The
// list is hidden, not cleared, so the selection survives until Back.
void CImportMacroDlg::View() {
    wxArrayInt selections;
    m_list->GetSelections(selections);
    if (selections.empty()) return;
    auto* entry = static_cast<ZelImpEntry*>(m_list->GetClientData(static_cast<unsigned>(selections[0])));
    if (!entry) return;
    CString text, description;
    quintar::ViewImportMacro(m_ctx, m_file.GetString(), entry, text, description);
    m_text->SetValue(Wx(text));
    m_description->SetValue(Wx(description));
    for (wxWindow* w : m_listButtons) w->Hide();
    m_list->Hide();
    m_verify->Hide();
    m_back->Show();
    m_text->Show();
    m_description->Show();
    // Showing and hiding does not move anything by itself; the sizers share out the space again
    // only on a new layout.
    Layout();
}

void CImportMacroDlg::Back() {
    for (wxWindow* w : m_listButtons) w->Show();
    m_list->Show();
    m_verify->Show();
    m_back->Hide();
    m_text->Hide();
    m_description->Hide();
    Layout();
}

// On OK the chosen records are collected before the list is cleared, and the verify box decides
// whether the commit gets to ask its questions. On Cancel the list is emptied before the release,
// so it does not keep pointers to freed entries.
void CImportMacroDlg::Finish(bool ok) {
    if (ok) {
        const auto chosen = Chosen<ZelImpEntry>(m_list);
        if (quintar::CommitMacroImport(m_ctx, m_file.GetString(), chosen, m_verify->GetValue(),
                                       quintar::Studio().emulatorMode, AskYesNo))
            MarkProjectModified();
        m_list->Clear(); // the entries went with the commit
    } else {
        m_list->Clear();
        ZelAPI_POST_DispImpMac(m_ctx);
    }
    m_entriesReleased = true;
    // EndModal is valid only inside ShowModal, so a caller that uses the window modeless still
    // gets the import, but the window stays.
    if (IsModal()) EndModal(ok ? wxID_OK : wxID_CANCEL);
}

CImportUserDlg::CImportUserDlg(wxWindow* parent, GlVar ctx, const char* file, ZelUserDialog* own,
                               std::function<void()> showDialog)
    : wxDialog(parent, 325, "Import User Dialog " + wxString::FromUTF8(file ? file : ""), wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_ctx(ctx), m_own(own), m_showDialog(std::move(showDialog)) {
    m_list = new wxListBox(this, 1336, wxDefaultPosition, wxSize(320, 240), 0, nullptr, wxLB_EXTENDED | wxLB_SORT);
    // The current emulator mode selects which of the file's dialogs are offered.
    for (ZelUserDialog* d : quintar::ImportableUserDialogs(ctx, quintar::Studio().emulatorMode))
        m_list->Append(wxString::FromUTF8(d->name ? d->name : ""), d);
    auto* all = new wxButton(this, 1337, "&All");
    auto* none = new wxButton(this, 1338, "&None");
    auto* view = new wxButton(this, 1339, "&View");
    m_verify = new wxCheckBox(this, 1342, "&Verify");
    m_verify->SetValue(true);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    for (wxButton* b : {all, none, view}) buttons->Add(b, 0, wxRIGHT, 6);
    SetSizerAndFit(CommonLayout(this, m_list, m_verify, buttons, nullptr));
    all->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SelectAll(m_list, true); });
    none->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SelectAll(m_list, false); });
    view->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { View(); });
    m_list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { View(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(true); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(false); }, wxID_CANCEL);
}

void CImportUserDlg::View() {
    wxArrayInt selections;
    m_list->GetSelections(selections);
    if (selections.empty()) return;
    auto* record = static_cast<ZelUserDialog*>(m_list->GetClientData(static_cast<unsigned>(selections[0])));
    if (!record) return;
    // The record is made current and the test flag set before the callback runs, because the
    // callback gets no argument and finds the dialog through the engine. A regular call from the
    // ribbon sets the same flag to 0.
    ZelAPI_POST_SetcDlgSt(m_ctx, record);
    ZelAPI_POST_SetglUserDlgTest(m_ctx, 1);
    if (m_showDialog) m_showDialog();
}

void CImportUserDlg::Finish(bool ok) {
    if (ok) {
        int taken = 0;
        // The list's head is taken from the result instead of being assumed unchanged. Callers
        // must therefore read Own() after the window has ended; after Cancel it is still the list
        // they passed in.
        m_own = quintar::TakeUserDialogs(m_ctx, m_own, Chosen<ZelUserDialog>(m_list), m_verify->GetValue(), AskYesNo,
                                         taken);
        if (taken > 0) MarkProjectModified();
    }
    if (IsModal()) EndModal(ok ? wxID_OK : wxID_CANCEL);
}
