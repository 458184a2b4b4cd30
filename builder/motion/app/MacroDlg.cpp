/*
 * Puts wx controls around a CDialogMacro presenter, which holds the texts, the macro list and the
 * flags for what is enabled or shown. Test, Save and Delete first copy the edit boxes into the
 * presenter with TakeTexts; after the presenter's method has run, ShowState copies its state back
 * to the controls, except on Save, which closes the dialog. The small modal name prompt is handed
 * to the presenter as a callback, so the presenter can ask for a name without knowing this window.
 */
#include "MacroDlg.h"

#include "fw/Reporter.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace dravik;

namespace {
// CString holds UTF-8 bytes here. FromUTF8 gives an empty string when the bytes are not valid
// UTF-8.
wxString Wx(const CString& text) {
    return wxString::FromUTF8(text.GetString());
}
CString Cs(const wxString& text) {
    return CString(text.utf8_str().data());
}
} // namespace

// The caller's name is written only after OK; on Cancel it keeps its old content.
bool AskNewMacroName(wxWindow* parent, CString& name) {
    CDialogBase dlg;
    dlg.CreateFromTemplate(parent, "Dialog", CSize(180, 50));
    dlg.Place(new wxStaticText(&dlg, wxID_ANY, "Name"), CRect(7, 9, 30, 19));
    auto* edit = dlg.Place(new wxTextCtrl(&dlg, 1217), CRect(35, 7, 173, 19));
    dlg.Place(new wxButton(&dlg, wxID_OK, "OK"), CRect(70, 28, 118, 42));
    dlg.Place(new wxButton(&dlg, wxID_CANCEL, "Cancel"), CRect(124, 28, 173, 42));
    if (dlg.DoModal() != IDOK) return false;
    name = Cs(edit->GetValue());
    return true;
}

CDialogMacroDlg::CDialogMacroDlg(wxWindow* parent) {
    CreateFromTemplate(parent, "Macro", CSize(330, 250));
    Place(new wxStaticText(this, wxID_ANY, "APT"), CRect(7, 9, 30, 19));
    m_apt = Place(new wxTextCtrl(this, 2650), CRect(35, 7, 180, 19));
    m_list = Place(new wxChoice(this, 2652), CRect(185, 7, 323, 19));
    Place(new wxStaticText(this, wxID_ANY, "Macro"), CRect(7, 24, 100, 32));
    m_macro = Place(new wxTextCtrl(this, 2651, "", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE),
                    CRect(7, 34, 323, 124));
    Place(new wxStaticText(this, wxID_ANY, "Initialization of Global Variables"), CRect(7, 128, 200, 136));
    m_init = Place(new wxTextCtrl(this, 2655, "", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE),
                   CRect(7, 138, 323, 188));
    m_call = Place(new wxTextCtrl(this, 2659), CRect(7, 194, 200, 206));
    m_test = Place(new wxButton(this, 2507, "Test"), CRect(205, 193, 260, 207));
    // Reset lies on the same rectangle as Test; TestShown and ResetShown in the presenter decide
    // which of them is seen.
    m_reset = Place(new wxButton(this, 2506, "Reset"), CRect(205, 193, 260, 207));
    m_delete = Place(new wxButton(this, 2535, "Delete"), CRect(268, 193, 323, 207));
    m_new = Place(new wxButton(this, 2657, "New Macro"), CRect(7, 228, 70, 242));
    m_save = Place(new wxButton(this, wxID_OK, "Save"), CRect(205, 228, 260, 242));
    Place(new wxButton(this, wxID_CANCEL, "Cancel"), CRect(268, 228, 323, 242));
    m_presenter.AskNewMacroName = [this](CString& name) { return ::AskNewMacroName(this, name); };
    m_list->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        m_presenter.OnMacroSelected(m_list->GetSelection());
        ShowState();
    });
    m_test->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnTest(); });
    m_reset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReset(); });
    m_delete->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // ShowState rewrites the boxes from the presenter, so typed text must be stored there
        // first or it would be lost.
        TakeTexts();
        m_presenter.OnDeleteMacro();
        ShowState();
    });
    m_new->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_presenter.OnNewMacro();
        ShowState();
    });
}

BOOL CDialogMacroDlg::OnInitDialog() {
    CDialogBase::OnInitDialog();
    m_presenter.OnInitDialog();
    ShowState();
    return TRUE;
}

void CDialogMacroDlg::TakeTexts() {
    m_presenter.AptText = Cs(m_apt->GetValue());
    m_presenter.MacroText = Cs(m_macro->GetValue());
    m_presenter.InitText = Cs(m_init->GetValue());
    m_presenter.CallLine = Cs(m_call->GetValue());
}

// The call line travels one way, from control to presenter: this method enables its box but does
// not write its text. ChangeValue raises no text event, unlike SetValue.
void CDialogMacroDlg::ShowState() {
    const CDialogMacro& p = m_presenter;
    m_apt->ChangeValue(Wx(p.AptText));
    m_macro->ChangeValue(Wx(p.MacroText));
    m_init->ChangeValue(Wx(p.InitText));
    m_list->Clear();
    for (const auto& entry : p.List)
        m_list->Append(Wx(entry.text));
    // Clear has dropped the old selection, so an index of -1 or past the end leaves the list with
    // none chosen.
    if (p.Selection >= 0 && p.Selection < static_cast<int>(p.List.size())) m_list->SetSelection(p.Selection);
    for (wxTextCtrl* edit : {m_apt, m_macro, m_init})
        edit->Enable(p.EditsEnabled);
    m_list->Show(p.ListShown);
    m_list->Enable(p.ListEnabled);
    m_new->Show(p.NewShown);
    m_new->Enable(p.NewEnabled);
    m_delete->Enable(p.DeleteEnabled);
    m_save->Enable(p.SaveEnabled);
    m_call->Enable(p.CallEnabled);
    m_test->Show(p.TestShown);
    m_reset->Show(p.ResetShown);
}

void CDialogMacroDlg::OnTest() {
    TakeTexts();
    // A second Test while the macro runs is refused by the presenter's run guard.
    m_test->Disable();
    m_presenter.RunMacroTest();
    // ShowState sets whether Test is visible, not whether it is enabled, so it has to be enabled
    // again here.
    m_test->Enable();
    ShowState();
}

void CDialogMacroDlg::OnReset() {
    m_presenter.ResetMacroTest();
    ShowState();
}

// The texts must reach the presenter before OnSave works with them.
void CDialogMacroDlg::OnOK() {
    TakeTexts();
    m_presenter.OnSave();
    EndDialog(IDOK);
}
