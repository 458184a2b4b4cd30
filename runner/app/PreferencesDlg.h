// The Preferences dialog: the engine's folders, extensions, editor, CL-data type and language.
#pragma once

#include "core/PreferencesModel.h"
#include "core/RunnerApplication.h"

#include "ui/DialogBase.h"

inline constexpr int IDC_PREF_EDITOR = 1301;
inline constexpr int IDC_PREF_TYPE = 1019;
inline constexpr int IDC_PREF_DEFAULTS = 1996;
inline constexpr int IDC_PREF_LANGUAGE_GROUP = 1982;
// The language buttons by language number.
inline constexpr int kLanguageButtonIds[7] = {1868, 1153, 1154, 1155, 1156, 1157, 1158};

class CPreferences : public CDialogBase {
public:
    CPreferences(wxWindow* parent, runner::RunnerApplication& app);

    void OnDefaults();
    runner::PreferencesModel& Model() { return m_model; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void TakeFields();
    void ShowValues();
    runner::RunnerApplication& m_app;
    runner::PreferencesModel m_model;
};
