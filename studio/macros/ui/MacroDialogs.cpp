/*
 * Shows the modal questions of the macro tools and hands their answers back to the callers. The
 * name entry works on the one shared CGetData: the caller sets its kind, ShowModal loads its
 * texts, typing updates its value and PressOk lets it decide whether the dialog may close. The two
 * confirmations share a base dialog that records which button was pressed, and the error list is
 * for reading alone. All of them block until closed.
 */
#include "macros/ui/MacroDialogs.h"

#include "macros/GetData.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

namespace quintar {

namespace {

// Reads the CString's bytes as UTF-8, the encoding in which the entry's value is written back as
// well.
wxString Wx(const CString& text) {
    return wxString::FromUTF8(text.GetString());
}

} // namespace

// OK has its own id 1193 and not wxID_OK, so the handling wxDialog has for wxID_OK does not close
// the dialog; PressOk does that once the input is accepted. Cancel keeps the standard id and needs
// no handler here.
CGetDataDlg::CGetDataDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Quintar") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_message1 = new wxStaticText(this, 1036, "Message 1", wxDefaultPosition, wxDefaultSize,
                                  wxALIGN_CENTRE_HORIZONTAL);
    m_message2 = new wxStaticText(this, 1038, "Message 2", wxDefaultPosition, wxDefaultSize,
                                  wxALIGN_CENTRE_HORIZONTAL);
    // wxTE_PROCESS_ENTER is what makes the control send wxEVT_TEXT_ENTER; without it the handler
    // for Enter below would not run.
    m_entry = new wxTextCtrl(this, 1034, "", wxDefaultPosition, wxSize(260, -1), wxTE_PROCESS_ENTER);
    m_entry->SetMaxLength(kGetDataMaxValue);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, 1193, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
    sizer->Add(m_message1, 0, wxEXPAND | wxALL, 6);
    sizer->Add(m_message2, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    sizer->Add(m_entry, 0, wxEXPAND | wxALL, 6);
    sizer->Add(buttons, 0, wxALIGN_CENTRE);
    SetSizerAndFit(sizer);
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PressOk(); });
    m_entry->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { PressOk(); });
    m_entry->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        // Names are upper case; conditions, sequence macros and sequence names keep the case typed.
        const int kind = CGetData::Instance().kind;
        const wxString upper = m_entry->GetValue().Upper();
        // The kinds from kGetCondition to kGetSequenceName form one range, so their numbering must
        // stay contiguous for this test to hold.
        if ((kind < kGetCondition || kind > kGetSequenceName) && upper != m_entry->GetValue()) {
            // ChangeValue sends no text event, so this handler does not call itself. It may move
            // the caret, which is why the position is kept and set again; otherwise typing in the
            // middle of a name would jump.
            const long at = m_entry->GetInsertionPoint();
            m_entry->ChangeValue(upper);
            m_entry->SetInsertionPoint(at);
        }
        CGetData::Instance().value = m_entry->GetValue().utf8_string().c_str();
    });
}

// OnInitDialog runs first, since the labels are read from the shared data after it. The messages
// are cut to kGetDataMaxMessage characters.
int CGetDataDlg::ShowModal() {
    CGetData& data = CGetData::Instance();
    data.OnInitDialog();
    m_message1->SetLabel(Wx(data.message1.Left(kGetDataMaxMessage)));
    m_message2->SetLabel(Wx(data.message2.Left(kGetDataMaxMessage)));
    const CString value = data.value; // a pre-set value may be longer than the entry takes
    m_entry->ChangeValue(Wx(value));
    // The full value is put back after the entry is filled, so pressing OK without typing acts on
    // all of it. The first edit replaces it with the entry's text.
    data.value = value;
    m_entry->SetFocus();
    return wxDialog::ShowModal();
}

// A false result from OnOkButton keeps the dialog open, so the user can correct the input. Without
// an active project it gets a null context.
void CGetDataDlg::PressOk() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    if (CGetData::Instance().OnOkButton(doc ? doc->Context() : nullptr)) EndModal(wxID_OK);
}

namespace {

// Yes, No, All and Cancel end the dialog with their answers.
class CConfirmDialog : public wxDialog {
public:
    CConfirmDialog(wxWindow* parent, const wxString& caption) : wxDialog(parent, wxID_ANY, caption) {}
    // Creates the button row and connects the handlers, including the one for closing the window.
    // A derived question adds its own controls first and calls this once, after which Answer is
    // valid when ShowModal returns.
    wxSizer* Buttons() {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        const std::pair<int, const char*> buttons[] = {
            {6, "&Yes"}, {7, "&No"}, {4, "&All"}, {wxID_CANCEL, "&Cancel"}};
        for (const auto& [id, label] : buttons) {
            auto* b = new wxButton(this, id, label);
            row->Add(b, 0, wxALL, 4);
            const int answer = id == 6   ? kAnswerYes
                               : id == 7 ? kAnswerNo
                               : id == 4 ? kAnswerAll
                                         : kAnswerCancel;
            // The buttons, Cancel included, end the dialog with wxID_OK, so the return value of
            // ShowModal does not tell them apart. Callers have to read Answer.
            b->Bind(wxEVT_BUTTON, [this, answer](wxCommandEvent&) {
                m_answer = answer;
                EndModal(wxID_OK);
            });
            if (id == 6) b->SetDefault();
        }
        // Closing the window counts as Cancel.
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
            m_answer = kAnswerCancel;
            EndModal(wxID_CANCEL);
        });
        return row;
    }
    int Answer() const { return m_answer; }

private:
    // Starts as Cancel, so a dialog that ends without a button press does not count as consent.
    int m_answer = kAnswerCancel;
};

} // namespace

// The dialog lives on the stack and owns its controls; they are destroyed with it after the answer
// has been read.
int AskConfirmDeleteMacro(wxWindow* parent, const CString& command) {
    CConfirmDialog dialog(parent, "Confirm Macro Delete");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(&dialog, 1447, "Delete macro " + Wx(command)), 0, wxALL, 8);
    sizer->Add(dialog.Buttons(), 0, wxALIGN_CENTRE);
    dialog.SetSizerAndFit(sizer);
    dialog.ShowModal();
    return dialog.Answer();
}

// The boxes start from choice and are written back to it, so a caller that asks about several
// macros can carry the settings from one question to the next.
int AskConfirmMacroType(wxWindow* parent, MacroTypeChoice& choice) {
    CConfirmDialog dialog(parent, "Confirm Macro Type");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(&dialog, 1447, Wx(choice.command)), 0, wxALL, 8);
    auto* include = new wxCheckBox(&dialog, 1331, "Include");
    auto* name = new wxTextCtrl(&dialog, 1781, Wx(choice.includeName));
    auto* function = new wxCheckBox(&dialog, 1329, "Function");
    auto* syntax = new wxCheckBox(&dialog, 1887, "Check Syntax");
    auto* post = new wxCheckBox(&dialog, 1605, "Postprocessor (APT to ISO)");
    auto* rev = new wxCheckBox(&dialog, 1456, "Revpost (ISO to APT)");
    include->SetValue(choice.include);
    function->SetValue(choice.function);
    syntax->SetValue(choice.checkSyntax);
    post->SetValue(choice.postprocessor);
    rev->SetValue(choice.revpost);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(include, 0, wxALL, 4);
    row->Add(name, 1, wxALL, 4);
    sizer->Add(row, 0, wxEXPAND);
    for (wxCheckBox* box : {function, syntax, post, rev})
        sizer->Add(box, 0, wxALL, 4);
    sizer->Add(dialog.Buttons(), 0, wxALIGN_CENTRE);
    dialog.SetSizerAndFit(sizer);
    dialog.ShowModal();
    // The boxes are read back whatever the answer; a caller ignores them after Cancel.
    choice.include = include->GetValue();
    choice.includeName = name->GetValue().utf8_string().c_str();
    choice.function = function->GetValue();
    choice.checkSyntax = syntax->GetValue();
    choice.postprocessor = post->GetValue();
    choice.revpost = rev->GetValue();
    return dialog.Answer();
}

// The macro's name is repeated in each row because the errors belong to one macro. Activating a
// row closes the list.
void ShowMacroErrors(wxWindow* parent, const CString& macro, const std::vector<MacroSyntaxError>& errors) {
    wxDialog dialog(parent, wxID_ANY, "Macro Error(s)", wxDefaultPosition, wxSize(640, 300),
                    wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    auto* list = new wxListCtrl(&dialog, 1419, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    list->AppendColumn(Wx(LoadStudioString(33846)), wxLIST_FORMAT_LEFT, 120);
    list->AppendColumn(Wx(LoadStudioString(33972)), wxLIST_FORMAT_LEFT, 60);
    list->AppendColumn(Wx(LoadStudioString(33989)), wxLIST_FORMAT_LEFT, 420);
    for (const MacroSyntaxError& e : errors) {
        // Inserting at row 0 pushes the earlier rows down: errors 1, 2, 3 appear as 3, 2, 1.
        // InsertItem returns the row it used, which the following columns need.
        const long row = list->InsertItem(0, Wx(macro));
        list->SetItem(row, 1, wxString::Format("%d", e.line));
        list->SetItem(row, 2, wxString::FromUTF8(e.text));
        // Keeps the line number with the row as a number, next to its text form in the second
        // column.
        list->SetItemData(row, e.line);
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list, 1, wxEXPAND | wxALL, 4);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(&dialog, 1477, wxString::Format("%d", static_cast<int>(errors.size()))), 0,
             wxALL, 4);
    row->Add(new wxStaticText(&dialog, 1478, "error(s) have been found."), 0, wxALL, 4);
    sizer->Add(row);
    dialog.SetSizer(sizer);
    list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [&dialog](wxListEvent&) { dialog.EndModal(wxID_OK); });
    // At the screen's left edge, its bottom level with the main window's.
    if (wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr) {
        const wxRect frame = top->GetScreenRect();
        // The top edge is held at 0 or below it on screen: with the frame's bottom at 899 and a
        // height of 300 the dialog starts at 599, while a bottom of 200 would give -100 and is
        // raised to 0.
        dialog.Move(0, std::max(0, frame.GetBottom() - dialog.GetSize().y));
    }
    dialog.ShowModal();
}

} // namespace quintar
