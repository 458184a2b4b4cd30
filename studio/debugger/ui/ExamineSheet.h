// The "Debugger Variables" sheet shown by Examine at a break: one property-list page per kind of
// engine data, and the cursor hit tests of report lists.
#pragma once

#include "debugger/ExamineSheet.h"

#include "ui/PropertySheet.h"

class CPropertyList;
class wxListCtrl;
class wxPGProperty;

namespace quintar {

class CExaminePage : public CPropertyPage {
public:
    explicit CExaminePage(const ExaminePageSpec& spec);

    BOOL OnInitDialog() override;
    // The Update action and the first fill.
    void Refresh();
    // The name command: asks for a name; Cancel leaves the page as it is.
    void LookUpName();
    void OnGridCommand(int index);

    ExaminePageModel& Model() { return m_model; }
    CPropertyList* List() const { return m_list; }
    // The name entry; tests put their own in.
    std::function<bool(std::string&)> askName;

protected:
    void CreateControls() override;

private:
    void ShowRows();

    ExaminePageModel m_model;
    CPropertyList* m_list = nullptr;
};

class CExaminePropertySheet : public CPropertySheet {
public:
    // The pages of the studio's current mode.
    explicit CExaminePropertySheet(wxWindow* parent);
    CExaminePage* ExaminePage(int index) const { return dynamic_cast<CExaminePage*>(GetPage(index)); }
};

// The Examine command while paused: the sheet, modally.
void ShowExamineSheet();

// The item of a report list under the cursor (its vertical position only), -1 for none or no list.
int ListItemUnderCursor(wxListCtrl* list);
// The column (0 or 1) under the cursor, -1 elsewhere.
int ListColumnUnderCursor(wxListCtrl* list);

} // namespace quintar
