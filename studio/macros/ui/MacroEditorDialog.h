// The modal editor of the context's work macro, for the dialogs that own a macro; and the modal
// search, syntax-checking and description dialogs of the macro tools.
#pragma once

#include "controller/ui/ScrollEdit.h"
#include "macros/MacroTools.h"
#include "macros/ui/MacroEditCtrl.h"

#include "zelapi.h"

#include <wx/dialog.h>

#include <vector>

class wxCheckBox;
class wxComboBox;
class wxListCtrl;
class wxStaticText;
class wxTextCtrl;

namespace quintar {

class CMacroEditorDialog : public wxDialog {
public:
    explicit CMacroEditorDialog(wxWindow* parent);
    CCustomMacroEditCtrl* Edit() const { return m_edit; }
    ZelMacro* Macro() const { return m_macro; }
    void Save();
    void ToggleBreakpoint();
    // The close box: a modified text asks Yes, No or Cancel; Cancel goes back to editing.
    void AskAndClose();

private:
    CCustomMacroEditCtrl* m_edit = nullptr;
    ZelMacro* m_macro = nullptr;
};

class CMacroSearchDlg : public wxDialog {
public:
    explicit CMacroSearchDlg(wxWindow* parent);
    void Find();
    // Opens the hit of a row in an editor tab with the hit selected.
    void OpenHit(int row);
    wxComboBox* Pattern() const { return m_pattern; }
    wxCheckBox* MatchCase() const { return m_case; }
    wxCheckBox* WholeWord() const { return m_word; }
    wxListCtrl* Hits() const { return m_list; }
    int Count() const { return static_cast<int>(m_hits.size()); }

private:
    void FillHistory();
    wxComboBox* m_pattern = nullptr;
    wxCheckBox* m_case = nullptr;
    wxCheckBox* m_word = nullptr;
    wxListCtrl* m_list = nullptr;
    wxStaticText* m_count = nullptr;
    wxStaticText* m_label = nullptr;
    std::vector<MacroSearchHit> m_hits;
};

// "Syntax Checking" of the work macro; OK stores the lines and refills the macro manager.
class CMacroSyntaxDlg : public wxDialog {
public:
    explicit CMacroSyntaxDlg(wxWindow* parent);
    controller::CScrollEdit* Lines() const { return m_text; }
    wxCheckBox* Active() const { return m_active; }
    void Ok();

private:
    ZelMacro* m_macro = nullptr;
    controller::CScrollEdit* m_text = nullptr;
    wxCheckBox* m_active = nullptr;
};

// "Macro Description" of the work macro.
class CMacroCommentDlg : public wxDialog {
public:
    explicit CMacroCommentDlg(wxWindow* parent);
    wxTextCtrl* Text() const { return m_text; }
    void Ok();

private:
    ZelMacro* m_macro = nullptr;
    wxTextCtrl* m_text = nullptr;
};

} // namespace quintar
