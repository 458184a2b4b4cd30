#pragma once
// "Macro" and its "Dialog" for a new macro's name, over CDialogMacro.

#include "DialogMacro.h"

#include "ui/DialogBase.h"

class wxButton;
class wxChoice;
class wxTextCtrl;

class CDialogMacroDlg : public CDialogBase {
public:
    explicit CDialogMacroDlg(wxWindow* parent);

    dravik::CDialogMacro& Presenter() { return m_presenter; }
    // The controls from the presenter, and the presenter's texts from the controls.
    void ShowState();
    void TakeTexts();
    void OnTest();
    void OnReset();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    dravik::CDialogMacro m_presenter;
    wxTextCtrl *m_apt = nullptr, *m_macro = nullptr, *m_init = nullptr, *m_call = nullptr;
    wxChoice* m_list = nullptr;
    wxButton *m_test = nullptr, *m_reset = nullptr, *m_delete = nullptr, *m_new = nullptr, *m_save = nullptr;
};

// The name of a new macro ("Dialog", "Name"); false on Cancel.
bool AskNewMacroName(wxWindow* parent, CString& name);
