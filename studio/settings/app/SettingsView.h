// The wx views of the settings dialogs: one form per dialog over its model, the navigation buttons,
// tool texts, placement at the machine view; the commands and wizard steps that open them.
#pragma once

#include "core/NewPostWizard.h"
#include "settings/app/SettingsCommands.h"
#include "settings/SettingsDialog.h"

#include "ui/DialogBase.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxSizer;
class wxTextCtrl;
class wxWindow;

namespace quintar::settings {

struct FormField {
    enum Kind { Text, Multiline, Int, Double, Check, Radio, Choice, Label };
    FormField(int id_ = 0, Kind kind_ = Text, std::string label_ = {}, std::string* s_ = nullptr,
              int* i_ = nullptr, double* d_ = nullptr)
        : id(id_), kind(kind_), label(std::move(label_)), s(s_), i(i_), d(d_) {}
    int id = 0;
    Kind kind = Text;
    std::string label;
    std::string* s = nullptr;
    int* i = nullptr;
    double* d = nullptr;
    std::vector<std::string> options; // radio captions or list entries
    std::string tip;
    bool upper = false; // code fields
    int page = 0;       // 0 the dialog itself, k the k-th tab page
    std::string group;  // the group box it stands in; consecutive fields of one group share it
    bool editable = false; // a list that also takes typed text (into s)
    int maxLength = 0;  // 0: any length
    // Whether the control is enabled (shown, when hideInstead), asked after every switch changed.
    std::function<bool()> enabled;
    bool hideInstead = false;
    // Run when the user changes this list, switch or radio: the model's handler, after which the
    // form shows the model again (lists, values, enabling).
    std::function<void()> changed;
};

// One dialog: caption, model and its form. The form is made after the model was read.
struct SettingsForm {
    SettingsForm(std::string caption_ = {}, std::function<std::vector<FormField>()> fields_ = {},
                 std::function<void()> beforeConfirm_ = {}, std::vector<std::string> pages_ = {},
                 bool rulesAtOpening_ = true, bool formatCommand_ = false,
                 std::function<void()> afterFormat_ = {})
        : caption(std::move(caption_)), fields(std::move(fields_)), beforeConfirm(std::move(beforeConfirm_)),
          pages(std::move(pages_)), rulesAtOpening(rulesAtOpening_), formatCommand(formatCommand_),
          afterFormat(std::move(afterFormat_)) {}
    std::string caption;
    std::function<std::vector<FormField>()> fields;
    std::function<void()> beforeConfirm; // list selections into names
    std::vector<std::string> pages;      // tab labels of pages 1, 2 ...
    bool rulesAtOpening = true;          // the enable rules also when the dialog opens
    bool formatCommand = false;          // the hidden "Format..." button (1121) opening the register editor
    std::function<void()> afterFormat;   // the model's lists again after the register editor closed
};

inline constexpr int kFormatId = 1121;


// The controls of a form on a host window (a dialog or a sheet page): built into a sizer, filled from
// the model's members and read back, the enable rules applied after every switch changed.
class CSettingsFormBinder {
public:
    CSettingsFormBinder(wxWindow* host, SettingsForm& form, int templateId = 0)
        : m_host(host), m_form(form), m_templateId(templateId) {}
    void Build(wxSizer* top);
    void ToControls();
    // quiet: only switches and lists are taken, nothing is checked (a switch just changed);
    // lenient: texts and the numbers that read as numbers are taken too, without a message.
    bool FromControls(bool quiet = false, bool lenient = false);
    void ApplyEnableRules();
    // The lists again from the model's fields.
    void RefillLists();
    // The size the fields ask for, known after Build.
    wxSize FormSize() const { return m_formSize; }

private:
    wxWindow* m_host;
    SettingsForm& m_form;
    int m_templateId;
    std::vector<FormField> m_fields;
    std::vector<std::vector<wxWindow*>> m_controls; // per field; a radio group has one per button
    std::vector<bool> m_untouchedRadio; // a radio group that opened with no choice and was not clicked
    wxSize m_formSize;
};

class CSettingsDialogView : public CDialogBase {
public:
    CSettingsDialogView(wxWindow* parent, SettingsDialog& model, SettingsForm form,
                        NewPostWizardState& wizard);
    // Opens the model, builds the form and runs modally; wxID_OK when the model was written.
    int Run();

    wxWindow* Field(int id) const { return FindWindow(id); }

protected:
    void OnCancel() override;

private:
    void Build();
    void Press(int button);

    SettingsDialog& m_model;
    SettingsForm m_form;
    NewPostWizardState& m_wizard;
    CSettingsFormBinder m_binder;
};

// The dialog being shown, for tests; null when none.
CSettingsDialogView* ActiveSettingsView();

class CToolChange;
class CTurretIndex;
// The forms of the two pages of the tool change sheet.
SettingsForm MakeToolChangeForm(CToolChange& model);
SettingsForm MakeTurretForm(CTurretIndex& model);

} // namespace quintar::settings
