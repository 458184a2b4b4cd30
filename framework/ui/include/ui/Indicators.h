#pragma once
// Small controls of the dialogs: the round LED, the label with bold toggle and colour, and
// the colour button (a swatch; optionally with a fixed palette and "Other...").

#include "fw/Geometry.h"
#include "fw/String.h"

#include <wx/button.h>
#include <wx/control.h>
#include <wx/stattext.h>

#include <vector>

class CLed : public wxControl {
public:
    enum Colour { Red, Green };
    enum Mode { Off, On };

    CLed(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
         const wxSize& size = wxSize(16, 16));

    void SetLed(Colour colour, Mode mode);
    Colour GetColour() const { return m_colour; }
    Mode GetMode() const { return m_mode; }
    // The fill of the current state (lit colours are bright, unlit ones dark).
    COLORREF GetFillColour() const;

protected:
    wxSize DoGetBestSize() const override { return FromDIP(wxSize(16, 16)); }

private:
    void OnPaint(wxPaintEvent& event);

    Colour m_colour = Red;
    Mode m_mode = Off;
};

class CLabel : public wxStaticText {
public:
    CLabel(wxWindow* parent, wxWindowID id, const CString& text, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxDefaultSize);

    CLabel& SetText(const CString& text);
    CLabel& SetFontBold(bool bold);
    CLabel& SetFontSize(int points);
    CLabel& SetTextColor(COLORREF colour);
    bool IsFontBold() const { return m_bold; }

private:
    bool m_bold = false;
};

// A button showing a colour swatch. Without a palette a click is an ordinary button event (the
// program opens its own colour editor and calls SetColour). With a palette a click offers the
// palette entries and "Other..." (the system colour chooser); choosing one sets the colour and
// then sends the button event.
class CColourButton : public wxButton {
public:
    CColourButton(wxWindow* parent, wxWindowID id, COLORREF colour = 0,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    void SetColour(COLORREF colour);
    COLORREF GetColour() const { return m_colour; }
    void SetPalette(std::vector<COLORREF> palette) { m_palette = std::move(palette); }
    const std::vector<COLORREF>& GetPalette() const { return m_palette; }
    // Index of the colour in the palette, -1 when it is not one of its entries.
    int FindInPalette(COLORREF colour) const;

private:
    void OnClick(wxCommandEvent& event);
    void UpdateSwatch();
    void Chosen(COLORREF colour, const wxCommandEvent& click);

    COLORREF m_colour;
    std::vector<COLORREF> m_palette;
    bool m_sending = false;
};

wxColour ToWxColour(COLORREF colour);
COLORREF FromWxColour(const wxColour& colour);
