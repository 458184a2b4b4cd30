// The macro tools' small modal dialogs over their window-free logic: the name entry, the delete and
// type confirmations and the list of a save's syntax errors.
#pragma once

#include "macros/MacroManager.h"
#include "macros/MacroText.h"

#include "fw/String.h"

#include <wx/dialog.h>

#include <vector>

class wxStaticText;
class wxTextCtrl;

namespace quintar {

// Template 142: two prompt lines, the upper-case entry and OK; OK acts by CGetData's kind.
class CGetDataDlg : public wxDialog {
public:
    explicit CGetDataDlg(wxWindow* parent);
    // Shows the one CGetData modally with the kind the caller set; wxID_OK or wxID_CANCEL.
    int ShowModal() override;
    wxTextCtrl* Entry() const { return m_entry; }
    void PressOk();

private:
    wxStaticText* m_message1 = nullptr;
    wxStaticText* m_message2 = nullptr;
    wxTextCtrl* m_entry = nullptr;
};

// "Confirm Macro Delete" for one macro: 1 Yes, 0 No, 2 All, -1 Cancel.
int AskConfirmDeleteMacro(wxWindow* parent, const CString& command);
// "Confirm Macro Type" for one macro, the choice edited in place: 1 Yes, 0 No, 2 All, -1 Cancel.
int AskConfirmMacroType(wxWindow* parent, MacroTypeChoice& choice);
// "Macro Error(s)": one row per error, newest first.
void ShowMacroErrors(wxWindow* parent, const CString& macro, const std::vector<MacroSyntaxError>& errors);

} // namespace quintar
