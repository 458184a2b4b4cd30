/*
 * Turns the model's control list into a modal window and carries the user's entries back. Build
 * measures native controls, lets the model lay itself out with those units, and makes one window
 * per model control in the same order. Confirm depends on that matching order to copy values into
 * the model, which then writes them. ConnectUserDialogs hooks this path and the message box
 * callback into the engine.
 */
#include "controller/ui/UserDialogView.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace quintar::controller {

CUserDialog::CUserDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Dialog", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxSTAY_ON_TOP) {}

bool CUserDialog::Build() {
    // This edit field exists only to be measured for the native row height. It is destroyed before
    // the real controls are made, so it never joins them on screen or in the tab order.
    auto* probe = new wxTextCtrl(this, wxID_ANY);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    UserDialogUnits units;
    units.row = probe->GetBestSize().y;
    units.column = GetTextExtent("ABCDEFGHIJ").x / 10;
    units.buttonWidth = static_cast<int>(1.1 * ok->GetBestSize().x);
    units.buttonHeight = static_cast<int>(1.1 * ok->GetBestSize().y);
    probe->Destroy();
    if (!m_model.Open(units)) return false;
    SetTitle(wxString::FromUTF8(m_model.caption));
    for (const UserDialogControl& c : m_model.controls) {
        const wxPoint at(c.x, c.y);
        const wxSize size(c.width, c.height);
        const wxString text = wxString::FromUTF8(c.text);
        wxWindow* w = nullptr;
        switch (c.kind) {
        case kUdCheck: {
            auto* box = new wxCheckBox(this, c.controlId, text, at, size);
            box->SetValue(c.check != 0);
            w = box;
            break;
        }
        case kUdEdit: w = new wxTextCtrl(this, c.controlId, text, at, size); break;
        case kUdList: {
            auto* list = new wxChoice(this, c.controlId, at, size);
            for (const std::string& choice : c.choices)
                list->Append(wxString::FromUTF8(choice));
            // A negative index leaves the list without a selection.
            if (c.selected >= 0) list->SetSelection(c.selected);
            w = list;
            break;
        }
        default: w = new wxStaticText(this, c.controlId, text, at, size); break;
        }
        if (!c.tip.empty() && m_model.mode != 2) w->SetToolTip(wxString::FromUTF8(c.tip));
        // Every kind reaches this push, static text too, because m_windows[i] must belong to
        // controls[i] in the tab order loop and in Confirm.
        m_windows.push_back(w);
    }
    // Each window is moved behind its predecessor, then OK and Cancel follow the last one. With an
    // empty tab order OK stays where it is and Cancel still follows it.
    wxWindow* previous = nullptr;
    for (size_t i : m_model.tabOrder) {
        if (previous) m_windows[i]->MoveAfterInTabOrder(previous);
        previous = m_windows[i];
    }
    if (previous) ok->MoveAfterInTabOrder(previous);
    cancel->MoveAfterInTabOrder(ok);
    ok->SetPosition(wxPoint(m_model.okX, m_model.okY));
    ok->Show(m_model.okShown);
    cancel->SetPosition(wxPoint(m_model.cancelX, m_model.cancelY));
    cancel->SetLabel(wxString::FromUTF8(m_model.cancelCaption));
    if (m_model.mode != 2) {
        ok->SetToolTip("SYSTEM.USER_DIALOG_RETURN = 1");
        cancel->SetToolTip("SYSTEM.USER_DIALOG_RETURN = 0");
    }
    SetClientSize(m_model.width, m_model.height);
    // The values must be written before EndModal lets ShowModal return. Cancel gets no handler
    // here, so wxDialog's own handling closes the window and the model keeps its values.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        Confirm();
        EndModal(wxID_OK);
    }, wxID_OK);
    return true;
}

void CUserDialog::Confirm() {
    for (size_t i = 0; i < m_model.controls.size(); ++i) {
        UserDialogControl& c = m_model.controls[i];
        // At most one of the three casts succeeds for a window; static text matches none and keeps
        // its model values.
        if (auto* box = dynamic_cast<wxCheckBox*>(m_windows[i])) c.check = box->GetValue() ? 1 : 0;
        if (auto* edit = dynamic_cast<wxTextCtrl*>(m_windows[i])) c.text = edit->GetValue().utf8_string();
        if (auto* list = dynamic_cast<wxChoice*>(m_windows[i])) {
            c.selected = list->GetSelection();
            c.text = list->GetStringSelection().utf8_string();
        }
    }
    m_model.Confirm();
}

int ShowUserDialogModal(wxWindow* parent) {
    CUserDialog dialog(parent);
    if (!dialog.Build()) return 0;
    return dialog.ShowModal() == wxID_OK ? 1 : 2;
}

void ConnectUserDialogs() {
    SetUserDialogShower([](GlVar, ZelUserDialog*) {
        return ShowUserDialogModal(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    });
    ZelAPI_LoadMessageBoxCallback(UserDialogMessageBox);
}

} // namespace quintar::controller
