/*
 * Shows a line of text with bold parts and a close button on a panel in the system's info colours.
 * SetText converts the text to wx markup before it reaches the label. The close button hides the
 * bar unless the callback refuses.
 */
#include "ui/CaptionBar.h"

#include "ui/WindowControls.h"

#include <wx/button.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

// Each backspace character switches bold on or off, and characters special to markup are escaped
// so that the label does not read them as tags. With \b for that character, "\bNote\b: a<b"
// becomes "<b>Note</b>: a&lt;b".
wxString CaptionTextToMarkup(const CString& text) {
    std::string out;
    bool bold = false;
    for (char ch : text.str()) {
        switch (ch) {
        case '\b':
            out += bold ? "</b>" : "<b>";
            bold = !bold;
            break;
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += ch;
        }
    }
    // An odd number of switches leaves a tag open, which would make the markup invalid.
    if (bold) out += "</b>";
    return ToWxString(CString(out.c_str()));
}

CCaptionBar::CCaptionBar(wxWindow* parent, wxWindowID id) : wxPanel(parent, id) {
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK));
    m_label = new wxStaticText(this, wxID_ANY, wxEmptyString);
    m_label->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
    m_close =
        new wxButton(this, wxID_CLOSE, "x", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT | wxBORDER_NONE);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_label, 1, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(6));
    sizer->Add(m_close, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(4));
    SetSizer(sizer);
    m_close->Bind(wxEVT_BUTTON, &CCaptionBar::OnClose, this);
}

void CCaptionBar::SetText(const CString& text) {
    m_markup = CaptionTextToMarkup(text);
    m_label->SetLabelMarkup(m_markup);
    Layout();
}

void CCaptionBar::OnClose(wxCommandEvent&) {
    // Without a callback the bar just closes; a callback returning false keeps it open. Hiding
    // does not destroy the bar, and the parent's layout then reclaims its space.
    if (m_onClose ? m_onClose() : true) {
        Hide();
        if (GetParent()) GetParent()->Layout();
    }
}
