// The "Function Groups" dialog (groups, their members and bound codes, the initial member) and the
// "Functions" list a code is picked from, over the function groups model.
#pragma once

#include "controller/FunctionGroups.h"

#include <wx/dialog.h>

#include <optional>
#include <string>

class wxListBox;
class wxListCtrl;
class wxStaticText;

namespace quintar::controller {

class CModeFunc : public wxDialog {
public:
    enum { ID_LIST = 1120 };
    CModeFunc(wxWindow* parent, const std::vector<std::string>& choices);
    wxListBox* List() const { return m_list; }
    // The picked entry; none when the dialog was closed without a pick (Esc, close box).
    std::optional<std::string> Choice() const { return m_choice; }
    // Picks an entry as a double click does.
    void Pick(int index);

private:
    wxListBox* m_list = nullptr;
    std::optional<std::string> m_choice;
};

class CModeGroup : public wxDialog {
public:
    enum {
        ID_GROUPS = 1117,
        ID_MEMBERS = 1958,
        ID_ADD_GROUP = 1111,
        ID_DELETE_GROUP = 1112,
        ID_ADD_MEMBER = 1113,
        ID_DELETE_MEMBER = 1114,
        ID_INITIAL = 1115,
        ID_FUNCTION = 1116,
        ID_INITIAL_TEXT = 1119
    };

    explicit CModeGroup(wxWindow* parent);

    FunctionGroupsModel& Model() { return m_model; }
    wxListBox* Groups() const { return m_groups; }
    wxListCtrl* Members() const { return m_members; }
    std::string InitialText() const;
    void SelectGroup(int index);
    // Selects a member row (-1: none).
    void SelectMember(int row);

private:
    void FillGroups();
    void FillMembers();
    // The "Name" of the selected member row, empty without one.
    std::string SelectedMember() const;
    // The name entry with a prompt; none when cancelled.
    std::optional<std::string> AskName(const char* prompt);
    void OnAddGroup();
    void OnAddMember();
    void OnDeleteGroup();
    void OnDeleteMember();
    void OnFunction();
    void OnInitial();

    FunctionGroupsModel m_model;
    wxListBox* m_groups = nullptr;
    wxListCtrl* m_members = nullptr;
    wxStaticText* m_initial = nullptr;
};

void ShowFunctionGroups(wxWindow* parent);

} // namespace quintar::controller
