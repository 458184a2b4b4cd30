/*
 * Draws a small status lamp, a label with chainable setters and a button that shows and picks a
 * colour, and converts between COLORREF and wxColour for them. The lamp repaints only when its
 * state changes. The colour button acts as a plain button while its palette is empty; otherwise a
 * click opens a menu of swatches, and the click event is sent on only after a colour has been
 * chosen.
 */
#include "ui/Indicators.h"

#include "ui/WindowControls.h"

#include <wx/colordlg.h>
#include <wx/dcbuffer.h>
#include <wx/menu.h>

wxColour ToWxColour(COLORREF colour) {
    return wxColour(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

COLORREF FromWxColour(const wxColour& colour) {
    return RGB(colour.Red(), colour.Green(), colour.Blue());
}

CLed::CLed(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxControl(parent, id, pos, size, wxBORDER_NONE) {
    // wxAutoBufferedPaintDC in OnPaint needs this style; it also means that OnPaint must fill the
    // whole background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CLed::OnPaint, this);
}

void CLed::SetLed(Colour colour, Mode mode) {
    // Setting the same state again causes no repaint, so callers may repeat it freely, for example
    // from a timer.
    if (colour == m_colour && mode == m_mode) return;
    m_colour = colour;
    m_mode = mode;
    Refresh();
}

COLORREF CLed::GetFillColour() const {
    if (m_colour == Green) return m_mode == On ? RGB(0, 230, 0) : RGB(0, 96, 0);
    return m_mode == On ? RGB(255, 0, 0) : RGB(112, 0, 0);
}

void CLed::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    const wxSize size = GetClientSize();
    // The circle takes the shorter side less a pixel of margin at each end: a 16 by 16 client area
    // gives d = 14, drawn at (1, 1).
    const int d = std::min(size.x, size.y) - 2;
    const wxColour fill = ToWxColour(GetFillColour());
    dc.SetPen(wxPen(fill.ChangeLightness(60)));
    dc.SetBrush(wxBrush(fill));
    dc.DrawEllipse((size.x - d) / 2, (size.y - d) / 2, d, d);
    if (m_mode == On) {
        // A highlight so that lit and unlit differ in shape as well as in colour.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(fill.ChangeLightness(160)));
        // With d = 14 in a 16 by 16 area the highlight is 4 by 3 pixels at (4, 3), in the upper
        // left of the lamp.
        dc.DrawEllipse((size.x - d) / 2 + d / 4, (size.y - d) / 2 + d / 5, d / 3, d / 4);
    }
}

CLabel::CLabel(wxWindow* parent, wxWindowID id, const CString& text, const wxPoint& pos, const wxSize& size)
    : wxStaticText(parent, id, ToWxString(text), pos, size) {}

CLabel& CLabel::SetText(const CString& text) {
    SetLabel(ToWxString(text));
    return *this;
}

CLabel& CLabel::SetFontBold(bool bold) {
    m_bold = bold;
    wxFont font = GetFont();
    font.SetWeight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    SetFont(font);
    Refresh();
    return *this;
}

CLabel& CLabel::SetFontSize(int points) {
    wxFont font = GetFont();
    font.SetPointSize(points);
    SetFont(font);
    return *this;
}

CLabel& CLabel::SetTextColor(COLORREF colour) {
    SetForegroundColour(ToWxColour(colour));
    Refresh();
    return *this;
}

CColourButton::CColourButton(wxWindow* parent, wxWindowID id, COLORREF colour, const wxPoint& pos,
                             const wxSize& size)
    : wxButton(parent, id, wxEmptyString, pos, size), m_colour(colour) {
    Bind(wxEVT_BUTTON, &CColourButton::OnClick, this);
    UpdateSwatch();
}

void CColourButton::SetColour(COLORREF colour) {
    m_colour = colour;
    UpdateSwatch();
}

int CColourButton::FindInPalette(COLORREF colour) const {
    // The top byte of a COLORREF is masked off, so only red, green and blue are compared. Among
    // duplicates the first index is returned.
    for (size_t i = 0; i < m_palette.size(); ++i)
        if ((m_palette[i] & 0xFFFFFF) == (colour & 0xFFFFFF)) return static_cast<int>(i);
    return -1;
}

void CColourButton::UpdateSwatch() {
    const wxSize size = FromDIP(wxSize(32, 12));
    wxBitmap swatch(size);
    {
        wxMemoryDC dc(swatch);
        dc.SetBrush(wxBrush(ToWxColour(m_colour)));
        dc.SetPen(*wxBLACK_PEN);
        dc.DrawRectangle(wxPoint(0, 0), size);
    }
    SetBitmap(swatch);
}

// Stores the colour first, so handlers of the event already find the new one, then sends a copy of
// the click with this button as its source.
void CColourButton::Chosen(COLORREF colour, const wxCommandEvent& click) {
    SetColour(colour);
    wxCommandEvent event(click);
    event.SetEventObject(this);
    // The event sent next reaches OnClick again; this flag makes OnClick skip it to the other
    // handlers instead of opening a second menu.
    m_sending = true;
    ProcessWindowEvent(event);
    m_sending = false;
}

void CColourButton::OnClick(wxCommandEvent& event) {
    // Skipping lets the event travel on to further handlers and the parent. With a palette the
    // original click stops here, so dismissing the menu sends nothing on.
    if (m_sending || m_palette.empty()) {
        event.Skip();
        return;
    }
    wxMenu menu;
    for (size_t i = 0; i < m_palette.size(); ++i) {
        wxBitmap swatch(FromDIP(wxSize(16, 16)));
        {
            wxMemoryDC dc(swatch);
            dc.SetBrush(wxBrush(ToWxColour(m_palette[i])));
            dc.SetPen(*wxBLACK_PEN);
            dc.DrawRectangle(wxPoint(0, 0), swatch.GetSize());
        }
        // Item ids are the palette index plus 1, which keeps clear of 0. With 16 colours they run
        // from 1 to 16 and "Other..." gets 17; a choice of 5 means m_palette[4].
        auto* item = new wxMenuItem(&menu, static_cast<int>(i) + 1,
                                    wxString::Format("%d,%d,%d", GetRValue(m_palette[i]),
                                                     GetGValue(m_palette[i]), GetBValue(m_palette[i])));
        item->SetBitmap(swatch);
        menu.Append(item);
    }
    menu.AppendSeparator();
    const int other = static_cast<int>(m_palette.size()) + 1;
    menu.Append(other, "Other...");
    // The menu opens at the button's lower left corner. Dismissing it returns an id that fits
    // neither branch, so the colour stays.
    const int chosen = GetPopupMenuSelectionFromUser(menu, wxPoint(0, GetSize().y));
    if (chosen >= 1 && chosen < other) {
        Chosen(m_palette[chosen - 1], event);
    } else if (chosen == other) {
        wxColourData data;
        data.SetColour(ToWxColour(m_colour));
        wxColourDialog dialog(this, &data);
        if (dialog.ShowModal() == wxID_OK) Chosen(FromWxColour(dialog.GetColourData().GetColour()), event);
    }
}
