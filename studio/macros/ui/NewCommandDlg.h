// "New Command" over CDesignNewMacro: the command form, the grid of minor words, functions and
// registers, and Apply, Create, Test, View and OK.
#pragma once

#include "macros/NewCommand.h"

#include <wx/dialog.h>

class wxButton;
class wxGrid;
class wxRadioButton;
class wxTextCtrl;

namespace quintar {

inline constexpr unsigned ID_NEW_COMMAND = 34088;

class CDesignNewMacroDlg : public wxDialog {
public:
    explicit CDesignNewMacroDlg(wxWindow* parent);
    CDesignNewMacro& Model() { return m_model; }
    wxTextCtrl* Command() const { return m_command; }
    wxGrid* Grid() const { return m_grid; }
    bool IsButtonEnabled(int id) const;

    void OnApply();
    void OnCreate();
    void OnTest();
    void OnView();
    void OnOk();

private:
    void ShowRows();
    void ReadRows();
    void Enable(std::initializer_list<int> on, std::initializer_list<int> off);

    CDesignNewMacro m_model;
    wxTextCtrl* m_command = nullptr;
    wxGrid* m_grid = nullptr;
    wxRadioButton* m_separate = nullptr;
    wxRadioButton* m_motion = nullptr;
};

} // namespace quintar
