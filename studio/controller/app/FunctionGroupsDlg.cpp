/*
 * Edits function groups in a dialog with a group list, a member list and command buttons, plus a
 * small picker for choosing a function. The model's group index says which group is shown, and the
 * list selection is kept equal to it. Commands read the selection, ask for a name or a
 * confirmation where needed, change the model and then refill the lists from it. FillGroups has to
 * run before FillMembers, since it may correct the group index that the members depend on.
 */
#include "controller/app/FunctionGroupsDlg.h"

#include "core/Services.h"

#include "fw/Reporter.h"
#include "macros/GetData.h"
#include "macros/ui/MacroDialogs.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace quintar::controller {
namespace {

wxString Wx(const std::string& s) {
    return wxString::FromUTF8(s);
}

} // namespace

CModeFunc::CModeFunc(wxWindow* parent, const std::vector<std::string>& choices)
    : wxDialog(parent, 166, "Functions", wxDefaultPosition, wxSize(160, 320),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    m_list = new wxListBox(this, ID_LIST);
    for (const std::string& c : choices)
        m_list->Append(Wx(c));
    // The first entry is only highlighted. No choice exists until an entry is picked with a double
    // click.
    if (!choices.empty()) m_list->SetSelection(0);
    auto* s = new wxBoxSizer(wxVERTICAL);
    s->Add(m_list, 1, wxEXPAND | wxALL, 4);
    SetSizer(s);
    m_list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent& e) { Pick(e.GetSelection()); });
}

void CModeFunc::Pick(int index) {
    // Also covers a double click that hits no entry, which reports a negative index.
    if (index < 0 || index >= static_cast<int>(m_list->GetCount())) return;
    // Stored before the dialog ends, so closing it any other way leaves the caller without a
    // choice.
    m_choice = m_list->GetString(static_cast<unsigned>(index)).utf8_string();
    EndModal(wxID_OK);
}

CModeGroup::CModeGroup(wxWindow* parent)
    : wxDialog(parent, 165, "Function Groups", wxDefaultPosition, wxSize(760, 420),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    m_groups = new wxListBox(this, ID_GROUPS, wxDefaultPosition, wxSize(160, -1));
    m_members = new wxListCtrl(this, ID_MEMBERS, wxDefaultPosition, wxDefaultSize,
                               wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES | wxBORDER_SUNKEN);
    auto* images = new wxImageList(16, 16, true, 3);
    // Positions matter: FillMembers uses image 1, the tick, for the initial member.
    for (const char* art : {wxART_NORMAL_FILE, wxART_TICK_MARK, wxART_FOLDER})
        images->Add(wxArtProvider::GetBitmap(art, wxART_LIST, wxSize(16, 16)));
    // AssignImageList hands the image list over to the control, which deletes it.
    m_members->AssignImageList(images, wxIMAGE_LIST_SMALL);
    m_members->InsertColumn(0, "Name");
    m_members->InsertColumn(1, "Function");
    m_members->InsertColumn(2, "Component");
    m_members->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        const int w = m_members->GetClientSize().x;
        m_members->SetColumnWidth(0, w * 39 / 100);
        m_members->SetColumnWidth(1, w * 19 / 100);
        m_members->SetColumnWidth(2, w * 39 / 100);
        e.Skip();
    });
    m_initial = new wxStaticText(this, ID_INITIAL_TEXT, "NONE");

    auto* groups = new wxBoxSizer(wxVERTICAL);
    groups->Add(new wxStaticText(this, wxID_ANY, "Group Names"), 0, wxALL, 3);
    groups->Add(m_groups, 1, wxEXPAND | wxALL, 3);
    auto* members = new wxBoxSizer(wxVERTICAL);
    members->Add(new wxStaticText(this, 1987, "Group Members (Function)"), 0, wxALL, 3);
    members->Add(m_members, 1, wxEXPAND | wxALL, 3);
    auto* initial = new wxBoxSizer(wxHORIZONTAL);
    initial->Add(new wxStaticText(this, 1615, "Initial :"), 0, wxRIGHT, 6);
    initial->Add(m_initial, 1);
    members->Add(initial, 0, wxEXPAND | wxALL, 3);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    const std::pair<int, const char*> commands[] = {
        {ID_ADD_GROUP, "Add Group"},         {ID_DELETE_GROUP, "Delete Group"}, {ID_ADD_MEMBER, "Add Member"},
        {ID_DELETE_MEMBER, "Delete Member"}, {ID_INITIAL, "Initial/Clear"},     {ID_FUNCTION, "Function"}};
    for (const auto& [id, label] : commands)
        buttons->Add(new wxButton(this, id, label), 0, wxEXPAND | wxALL, 2);
    buttons->AddStretchSpacer();
    // No handler is bound for this button: wxDialog itself ends the modal loop for wxID_OK.
    buttons->Add(new wxButton(this, wxID_OK, "Close"), 0, wxEXPAND | wxALL, 2);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(groups, 0, wxEXPAND | wxALL, 4);
    top->Add(members, 1, wxEXPAND | wxALL, 4);
    top->Add(buttons, 0, wxEXPAND | wxALL, 4);
    SetSizer(top);
    Layout();
    if (parent) {
        const wxRect area = parent->GetScreenRect();
        const wxSize client = parent->GetClientSize();
        // Placed relative to the parent: a client area of 1000 by 800 puts the dialog 220 pixels
        // right of and 200 below the parent's corner.
        SetPosition(wxPoint(area.x + client.x * 22 / 100, area.y + client.y * 25 / 100));
    }

    // The model must be open before the two fills read from it. The handlers are bound last, when
    // the lists already show its content.
    m_model.Open();
    FillGroups();
    FillMembers();
    m_groups->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) { SelectGroup(e.GetSelection()); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddGroup(); }, ID_ADD_GROUP);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDeleteGroup(); }, ID_DELETE_GROUP);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddMember(); }, ID_ADD_MEMBER);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDeleteMember(); }, ID_DELETE_MEMBER);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnInitial(); }, ID_INITIAL);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnFunction(); }, ID_FUNCTION);
}

std::string CModeGroup::InitialText() const {
    return m_initial->GetLabel().utf8_string();
}

void CModeGroup::FillGroups() {
    m_groups->Clear();
    for (const std::string& g : m_model.Groups())
        m_groups->Append(Wx(g));
    // The index can be stale after a deletion. With three groups and group 2 removed, two remain,
    // 2 >= 2 holds and the first group becomes current. With no groups nothing is selected, which
    // is what the handlers test with wxNOT_FOUND.
    if (m_model.group >= static_cast<int>(m_groups->GetCount())) m_model.group = 0;
    if (m_groups->GetCount() > 0) m_groups->SetSelection(m_model.group);
}

void CModeGroup::FillMembers() {
    m_members->DeleteAllItems();
    const std::vector<MemberRow> rows = m_model.Members();
    for (size_t i = 0; i < rows.size(); ++i) {
        const long at =
            m_members->InsertItem(static_cast<long>(i), Wx(rows[i].name), rows[i].initial ? 1 : -1);
        m_members->SetItem(at, 1, Wx(rows[i].function));
        m_members->SetItem(at, 2, Wx(rows[i].component));
    }
    m_initial->SetLabel(Wx(m_model.InitialText()));
}

void CModeGroup::SelectGroup(int index) {
    if (index < 0 || index >= static_cast<int>(m_groups->GetCount())) return;
    // SetSelection sends no event, so this does not call itself again, and the members have to be
    // refilled here.
    m_groups->SetSelection(index);
    // Members() is given no index, so the group must be set before FillMembers.
    m_model.group = index;
    FillMembers();
}

void CModeGroup::SelectMember(int row) {
    // Visits each row, so an earlier selection is cleared too. A row of -1 leaves nothing
    // selected.
    for (long i = 0; i < m_members->GetItemCount(); ++i)
        m_members->SetItemState(i, i == row ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
}

std::string CModeGroup::SelectedMember() const {
    const long row = m_members->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // An empty string stands for no selection. The name comes from column 0, so that column must
    // keep holding it.
    return row < 0 ? std::string() : m_members->GetItemText(row, 0).utf8_string();
}

std::optional<std::string> CModeGroup::AskName(const char* prompt) {
    // The request and its answer travel through one shared object. It is filled before the dialog
    // is made, and its value is emptied so that no earlier answer carries over.
    CGetData& entry = CGetData::Instance();
    entry.kind = kGetQuestion;
    entry.message1.Empty();
    entry.message2 = prompt;
    entry.value.Empty();
    CGetDataDlg dialog(this);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    // Returned as a separate string, because the next AskName empties the shared value. OK with an
    // empty field gives an empty string, while cancelling gives nullopt.
    return std::string(entry.value.GetString());
}

void CModeGroup::OnAddGroup() {
    const std::optional<std::string> name = AskName("Enter function group to add");
    if (name)
        m_model.AddGroup(*name);
    else
        m_model.group = 0;
    FillGroups();
    FillMembers();
}

void CModeGroup::OnAddMember() {
    if (m_groups->GetSelection() == wxNOT_FOUND) return;
    if (const std::optional<std::string> names = AskName("Enter function sub-group to add"))
        m_model.AddMembers(*names);
    FillMembers();
}

void CModeGroup::OnDeleteGroup() {
    if (m_groups->GetSelection() == wxNOT_FOUND) return;
    // Any answer other than yes leaves the model untouched.
    if (AppMessageBox(m_model.DeleteGroupQuestion().c_str(), nullptr, ::MB_YESNO, ::MB_ICONQUESTION) !=
        ::IDYES)
        return;
    m_model.DeleteGroup();
    FillGroups();
    FillMembers();
}

void CModeGroup::OnDeleteMember() {
    // Taken once, before the question, so the member named there is the one deleted.
    const std::string member = SelectedMember();
    if (member.empty() || m_groups->GetSelection() == wxNOT_FOUND) return;
    if (AppMessageBox(m_model.DeleteMemberQuestion(member).c_str(), nullptr, ::MB_YESNO, ::MB_ICONQUESTION) !=
        ::IDYES)
        return;
    m_model.DeleteMember(member);
    FillGroups();
    FillMembers();
}

void CModeGroup::OnFunction() {
    const std::string member = SelectedMember();
    if (member.empty() || m_groups->GetSelection() == wxNOT_FOUND) return;
    CModeFunc list(this, m_model.FunctionChoices());
    list.ShowModal();
    const std::optional<std::string> choice = list.Choice();
    bool yes = false;
    if (choice) {
        const std::string question = m_model.BindQuestion(member, *choice);
        // An empty question means there is nothing to confirm and counts as yes. Without a choice,
        // yes stays false.
        yes = question.empty() ||
              AppMessageBox(question.c_str(), nullptr, ::MB_YESNO, ::MB_ICONQUESTION) == ::IDYES;
    }
    // Called in all cases, even when the picker was closed or the question answered with no. The
    // model tells them apart by choice and yes.
    m_model.Bind(member, choice, yes);
    FillMembers();
}

void CModeGroup::OnInitial() {
    if (m_groups->GetSelection() == wxNOT_FOUND) return;
    // Unlike deletion, this also runs with no member selected and then passes an empty name.
    m_model.InitialClear(SelectedMember());
    // Redraws both the tick and the initial text, which come from the model.
    FillMembers();
}

void ShowFunctionGroups(wxWindow* parent) {
    // Without an active project no dialog is built, so the model is never opened.
    if (!GetActiveProjectDoc()) return;
    CModeGroup dialog(parent);
    dialog.ShowModal();
}

} // namespace quintar::controller
