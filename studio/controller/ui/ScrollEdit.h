// The studio's multi-line edit: it tells which scroll bars its text needs and leaves its context menu
// to the window around it. GTK's text view already shows a bar only while the text needs it, so there
// the decision is kept (HorizontalShown, VerticalShown) but the toolkit's own bars are left alone.
#pragma once

#include <wx/textctrl.h>

#include <string_view>

namespace quintar::controller {

class CScrollEdit : public wxTextCtrl {
public:
    CScrollEdit(wxWindow* parent, wxWindowID id, const wxString& text = wxString(),
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);
    // Decides the bars for the text (the control's whole text) and applies a change.
    void UpdateScrollBars(std::string_view text);
    // The same for the text the control holds (after ChangeValue, which sends no change notification).
    void UpdateScrollBars();
    bool HorizontalShown() const { return m_horizontal; }
    bool VerticalShown() const { return m_vertical; }

private:
    bool m_horizontal = true;
    bool m_vertical = true;
};

} // namespace quintar::controller
