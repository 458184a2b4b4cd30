#include "ui/ProgressBar.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>

CProgressBar::CProgressBar(wxWindow* parent, int range, const wxSize& size)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, size, wxFULL_REPAINT_ON_RESIZE),
      m_range(std::max(range, 1)), m_size(size) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(size);
    Bind(wxEVT_PAINT, &CProgressBar::OnPaint, this);
}

void CProgressBar::SetRange(int range) {
    m_range = std::max(range, 1);
    SetValue(m_value);
}

void CProgressBar::SetValue(int value) {
    value = std::clamp(value, 0, m_range);
    if (value == m_value) return;
    m_value = value;
    Refresh(false);
}

void CProgressBar::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.DrawRectangle(0, 0, size.x, size.y);
    const int inner = std::max(size.x - 4, 0);
    const int filled = static_cast<int>(static_cast<long long>(inner) * m_value / m_range);
    if (filled > 0 && size.y > 4) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
        dc.DrawRectangle(2, 2, filled, size.y - 4);
    }
}
