#include "ui/ModelessTool.h"

CModelessDialog::CModelessDialog() {
    Bind(wxEVT_CLOSE_WINDOW, &CModelessDialog::OnCloseWindow, this);
    Bind(wxEVT_BUTTON, &CModelessDialog::OnButton, this);
    Bind(wxEVT_CHAR_HOOK, &CModelessDialog::OnCharHook, this);
}

bool CModelessDialog::CreateModeless(wxWindow* owner, const wxString& caption, const wxSize& size,
                                     long style) {
    return wxDialog::Create(owner, wxID_ANY, caption, wxDefaultPosition, size, style);
}

void CModelessDialog::OnClose() {
    DestroyWindow();
}

void CModelessDialog::DestroyWindow() {
    Destroy();
}

bool CModelessDialog::Destroy() {
    if (m_destroyed) return true;
    m_destroyed = true;
    const bool ok = wxDialog::Destroy();
    PostNcDestroy();
    return ok;
}

void CModelessDialog::OnCloseWindow(wxCloseEvent& event) {
    if (!event.CanVeto()) {
        Destroy();
        return;
    }
    OnClose();
}

void CModelessDialog::OnButton(wxCommandEvent& event) {
    if (event.GetId() == wxID_OK)
        OnOK();
    else if (event.GetId() == wxID_CANCEL)
        OnCancel();
    else
        event.Skip();
}

void CModelessDialog::OnCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
        OnCancel();
        return;
    }
    event.Skip();
}
