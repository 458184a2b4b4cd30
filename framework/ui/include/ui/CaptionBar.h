#pragma once
// The message bar under the ribbon: a text whose "\b" markers switch bold on and off, and a close
// button whose click the owner may refuse (the bar then stays).

#include "fw/String.h"

#include <wx/panel.h>

#include <functional>

class wxStaticText;
class wxButton;

// The text as GTK markup: "\b" toggles bold, markup characters are escaped, an open bold part is
// closed at the end.
wxString CaptionTextToMarkup(const CString& text);

class CCaptionBar : public wxPanel {
public:
    CCaptionBar(wxWindow* parent, wxWindowID id = wxID_ANY);

    void SetText(const CString& text);
    wxString GetMarkup() const { return m_markup; }
    // Asked when the close button is clicked; answering false keeps the bar. Without a handler the
    // bar hides itself.
    void SetCloseHandler(std::function<bool()> handler) { m_onClose = std::move(handler); }
    wxButton* GetCloseButton() const { return m_close; }

private:
    void OnClose(wxCommandEvent& event);

    wxStaticText* m_label = nullptr;
    wxButton* m_close = nullptr;
    wxString m_markup;
    std::function<bool()> m_onClose;
};
