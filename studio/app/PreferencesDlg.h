// The Preferences dialog: folders, extensions, editor, APT/CL type and language of the engine's
// settings, handed over on OK.
#pragma once

#include "core/Preferences.h"

#include <wx/dialog.h>

#include <array>

class CBrowseEdit;
class wxChoice;
class wxRadioButton;
class wxTextCtrl;

class CPreferencesDlg : public wxDialog {
public:
    // The one dialog of the program, kept between openings.
    static CPreferencesDlg& Instance(wxWindow* parent);
    ~CPreferencesDlg() override;
    int ShowModal() override;

    quintar::PreferencesModel& Model() { return m_model; }
    wxWindow* Box(quintar::PreferencesModel::Item item) const { return m_boxes[item]; }

private:
    explicit CPreferencesDlg(wxWindow* parent);
    void ToControls();
    void FromControls();
    void OnOk();
    void OnDefaults();

    quintar::PreferencesModel m_model;
    std::array<wxWindow*, quintar::PreferencesModel::kItemCount> m_boxes{};
    wxTextCtrl* m_editor = nullptr;
    wxChoice* m_type = nullptr;
    std::array<wxRadioButton*, 7> m_languages{};
};
