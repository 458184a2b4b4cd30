#include "PlaceholderTools.h"

#include "ui/DialogBase.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

CPlaceholderTool::CPlaceholderTool(wxWindow* owner, const CString& caption,
                                   std::function<void(CPlaceholderTool*)> onGone)
    : m_onGone(std::move(onGone)) {
    CreateModeless(owner, ToWxString(caption), wxSize(320, 120));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, kNotBuiltYet), 1, wxALL | wxALIGN_CENTER_HORIZONTAL, 20);
    SetSizer(sizer);
    Show();
}

bool CPlaceholderTool::CloseTool() {
    DestroyWindow();
    return true;
}

void CPlaceholderTool::BringToFront() {
    Show();
    Raise();
}

// The callback is moved out and the member cleared before the call, so it runs at most once, and
// the member is no longer touched afterwards, whatever the callback does with the tool.
void CPlaceholderTool::PostNcDestroy() {
    if (m_onGone) {
        auto gone = std::move(m_onGone);
        m_onGone = nullptr;
        gone(this);
    }
}

void RunPlaceholderDialog(wxWindow* parent, const CString& caption) {
    CDialogBase dlg;
    dlg.CreateFromTemplate(parent, ToWxString(caption), CSize(180, 50));
    dlg.Place(new wxStaticText(&dlg, wxID_ANY, kNotBuiltYet), CRect(10, 10, 170, 22));
    dlg.Place(new wxButton(&dlg, wxID_OK, "OK"), CRect(120, 30, 170, 44));
    dlg.DoModal();
}
