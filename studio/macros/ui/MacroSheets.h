// The windows over the macro tools' remaining logic: "System and User Error Definitions", " Free
// Variable Definition", "Variables" and "MSP Interface".
#pragma once

#include "macros/ErrorDefinitions.h"
#include "macros/FreeVar.h"
#include "macros/ListVariable.h"
#include "macros/MacroLibrary.h"

#include <wx/dialog.h>

#include <array>

class wxCheckBox;
class wxChoice;
class wxGrid;
class wxNotebook;
class wxRadioButton;
class wxTextCtrl;
class wxButton;

namespace quintar {

inline constexpr unsigned ID_ERROR_DEFINITIONS = 34077;

class CErrorDefPropertySheet : public wxDialog {
public:
    explicit CErrorDefPropertySheet(wxWindow* parent);
    wxGrid* Grid(bool system) const { return system ? m_system : m_user; }
    void SelectPage(int page);
    // OK: both shown pages back into the list and both files written; false when a file failed.
    bool WriteErrorDefinitionFiles();

private:
    wxGrid* MakeGrid(wxWindow* parent, const std::vector<ErrorMessageRow>& rows, bool blankRow);
    std::vector<ErrorMessageRow> ReadRows(wxGrid* grid, bool skipLast) const;

    wxNotebook* m_pages = nullptr;
    wxGrid* m_system = nullptr;
    wxGrid* m_user = nullptr;
    bool m_shown[2] = {true, false};
};

class CFreeVarDlg : public wxDialog {
public:
    explicit CFreeVarDlg(wxWindow* parent);
    CFreeVar& Model() { return m_model; }
    void Press(int id);

private:
    void ShowValues();
    FreeVarValues ReadValues() const;
    void UpdateControls();

    CFreeVar m_model;
    std::array<wxTextCtrl*, FreeVarValues::kTextCount> m_texts{};
    std::array<wxTextCtrl*, 7> m_numbers{}; // min, max, from, to, initial, not exist, condition
    std::array<wxCheckBox*, 6> m_options{}; // index, initial, vacancy, string, not exist, condition
    bool m_filling = false;
};

class CListVariableDlg : public wxDialog {
public:
    CListVariableDlg(wxWindow* parent, ZelStrNode* variables);
    // The variable list after the dialog, whatever its result.
    ZelStrNode* Variables() const { return m_model.variables; }
    wxGrid* Grid() const { return m_grid; }
    bool PressOk();

private:
    CListVariable m_model;
    wxGrid* m_grid = nullptr;
};

class CMacroMSPDlg : public wxDialog {
public:
    explicit CMacroMSPDlg(wxWindow* parent);
    MacroLibrarySetting Setting() const;
    void SetPathKind(int kind);
    void PressOk();

private:
    wxTextCtrl* m_file = nullptr;
    wxButton* m_browse = nullptr;
    std::array<wxRadioButton*, 3> m_kinds{};
    wxTextCtrl* m_replacement = nullptr;
    std::array<wxChoice*, 3> m_processing{};
    wxCheckBox* m_protect = nullptr;
    wxCheckBox* m_hide = nullptr;
    wxCheckBox* m_save = nullptr;
    bool m_flag6 = false;
};

} // namespace quintar
