#include "controller/ui/ScrollEdit.h"

#include "controller/ScrollBars.h"

#include <wx/dcclient.h>

namespace quintar::controller {

CScrollEdit::CScrollEdit(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& position,
                         const wxSize& size, long style)
    : wxTextCtrl(parent, id, text, position, size, style | wxTE_MULTILINE | wxHSCROLL | wxTE_DONTWRAP) {
    Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
        UpdateScrollBars(GetValue().utf8_string());
        e.Skip(); // the parent hears of the change too
    });
    // No menu of its own: the window around the edit shows its menu.
    Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& e) {
        wxWindow* parent = GetParent();
        if (!parent) return;
        wxContextMenuEvent relayed(wxEVT_CONTEXT_MENU, GetId(), e.GetPosition());
        relayed.SetEventObject(this);
        parent->GetEventHandler()->ProcessEvent(relayed);
    });
}

void CScrollEdit::UpdateScrollBars() {
    UpdateScrollBars(GetValue().utf8_string());
}

void CScrollEdit::UpdateScrollBars(std::string_view text) {
    const wxSize client = GetClientSize();
    wxClientDC dc(this);
    const wxFont font = GetFont();
    int lineHeight = 0;
    if (font.IsOk()) {
        dc.SetFont(font);
        lineHeight = dc.GetTextExtent(" ").y;
    }
    const ScrollBarNeed need = ScrollBarsNeeded(text, client.x, client.y, lineHeight, [&dc](std::string_view line) {
        return dc.GetTextExtent(wxString::FromUTF8(line.data(), line.size())).x;
    });
    // On GTK the text view's bars follow the text by themselves; the states are kept for the callers.
#ifndef __WXGTK__
    if (need.horizontal != m_horizontal || need.vertical != m_vertical)
        ShowScrollbars(need.horizontal ? wxSHOW_SB_ALWAYS : wxSHOW_SB_NEVER,
                       need.vertical ? wxSHOW_SB_ALWAYS : wxSHOW_SB_NEVER);
#endif
    m_horizontal = need.horizontal;
    m_vertical = need.vertical;
}

} // namespace quintar::controller
