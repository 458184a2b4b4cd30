// The "Tool Change" sheet on the framework's property sheet: the tool change page, then the turret
// index page, each a form over its model. OK stores the active page only and stays on a page whose
// values are refused.
#pragma once

#include "settings/ToolDefSheet.h"
#include "settings/app/SettingsView.h"

#include "ui/PropertySheet.h"

#include <functional>

namespace quintar::settings {

class CSettingsFormPage : public CPropertyPage {
public:
    CSettingsFormPage(const wxString& caption, int templateId, CSize templateSize, SettingsForm form,
                      std::function<bool()> store);

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;

protected:
    void CreateControls() override;

private:
    SettingsForm m_form;
    CSettingsFormBinder m_binder;
    std::function<bool()> m_store;
};

class CToolDefPropertySheet : public CPropertySheet {
public:
    explicit CToolDefPropertySheet(wxWindow* parent);
    // Reads both pages and runs modally: 1 (OK) or 2 (Cancel); 2 without a project.
    int Run();
    CToolDefSheetModel& Model() { return m_model; }

private:
    CToolDefSheetModel m_model;
};

// The sheet being shown, for tests; null when none.
CToolDefPropertySheet* ActiveToolDefSheet();
int ShowToolDefSheet(wxWindow* parent);

} // namespace quintar::settings
