// The "Apt definition" dialog: the APT statements each function code converts into, over the APT
// statements model. Also the last page of the new-post wizard.
#pragma once

#include "controller/AptStatements.h"

#include <wx/dialog.h>

class wxChoice;
class wxGrid;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

namespace quintar {
struct NewPostWizardState;
}

namespace quintar::controller {

class CAptDefDlg : public wxDialog {
public:
    enum {
        ID_CODES = 1038,
        ID_LIST = 1036,
        ID_STATEMENT = 1328,
        ID_CONDITION = 1025,
        ID_ADD = 1326,
        ID_MODIFY = 1322,
        ID_DELETE = 1299,
        ID_UP = 1050,
        ID_DOWN = 1052,
        ID_MODE_USE = 1363,
        ID_APPLY = 1515,
        ID_BACK = 1785,
        ID_CLOSE = 1783,
        ID_GRID = 2405
    };

    // wizard: the new-post wizard's state when the dialog is its page, else null.
    CAptDefDlg(wxWindow* parent, NewPostWizardState* wizard = nullptr);

    AptStatementsModel& Model() { return m_model; }
    wxGrid* Arguments() const { return m_grid; }
    wxListCtrl* List() const { return m_list; }
    // Chooses a function code as the combo does; false when it is not listed.
    bool ChooseCode(const std::string& code);
    // Makes an item current as a click in the list does.
    void SelectItem(int item);

private:
    void OnChooseCode();
    void OnAdd();
    void OnModify();
    void OnDelete();
    void OnMove(bool up);
    void OnModeUse();
    void OnApply();
    void Finish(int wizardResult);
    // The grid's expressions into the current item.
    void StoreArguments();
    void ShowItems();
    void ShowArguments();
    void UpdateButtons();

    AptStatementsModel m_model;
    NewPostWizardState* m_wizard;
    wxChoice* m_codes = nullptr;
    wxListCtrl* m_list = nullptr;
    wxGrid* m_grid = nullptr;
    wxTextCtrl *m_statement = nullptr, *m_condition = nullptr;
    bool m_suspend = false;
};

void ShowAptDefinition(wxWindow* parent);
// The wizard's last step: the dialog in wizard mode; the step's result (2 back, 3 close).
int RunAptDefinitionStep(wxWindow* parent, NewPostWizardState& wizard);

} // namespace quintar::controller
