/*
 * Keeps a list of panes, each with a width, a shown flag and possibly a child control, and mirrors
 * it onto the native status bar fields. Changes to the list go through ApplyPanes, which resets
 * the field widths and then calls PlaceControls to fit the controls into the new rectangles. A
 * resize runs PlaceControls alone, since widths are unchanged. Pane indexes are field indexes, so
 * callers can keep the number AddPane returned.
 */
#include "ui/StatusBarEx.h"

#include "ui/WindowControls.h"

#include "ui/ProgressBar.h"

CStatusBarEx::CStatusBarEx(wxWindow* parent, wxWindowID id) : wxStatusBar(parent, id) {
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        PlaceControls();
    });
}

int CStatusBarEx::AddPane(int widthPixels) {
    m_panes.push_back({widthPixels});
    ApplyPanes();
    return static_cast<int>(m_panes.size()) - 1;
}

int CStatusBarEx::AddPaneChars(int characters) {
    return AddPane(GetCharWidth() * characters + FromDIP(8));
}

int CStatusBarEx::AddPaneForText(const CString& sample) {
    return AddPane(GetTextExtent(ToWxString(sample)).x + FromDIP(8));
}

void CStatusBarEx::HostControl(int index, wxWindow* control) {
    if (index < 0 || index >= GetPaneCount()) return;
    m_panes[index].control = control;
    PlaceControls();
}

CProgressBar* CStatusBarEx::AddProgressPane(int width, int height, int range) {
    const int index = AddPane(width + FromDIP(4));
    auto* gauge = new CProgressBar(this, range, wxSize(width, height));
    // The bar is as tall as its control, so the control shows whole inside its pane.
    if (height > m_minHeight) {
        // The minimum only grows: after gauges of 16 and 12 pixels it stays at 16, so the taller
        // one still fits.
        m_minHeight = height;
        SetMinHeight(height);
    }
    HostControl(index, gauge);
    return gauge;
}

void CStatusBarEx::ShowPane(int index, bool show) {
    if (index < 0 || index >= GetPaneCount() || m_panes[index].shown == show) return;
    m_panes[index].shown = show;
    ApplyPanes();
}

bool CStatusBarEx::IsPaneShown(int index) const {
    return index >= 0 && index < GetPaneCount() && m_panes[index].shown;
}

void CStatusBarEx::SetPaneText(int index, const CString& text) {
    if (index >= 0 && index < GetPaneCount()) SetStatusText(ToWxString(text), index);
}

CString CStatusBarEx::GetPaneText(int index) const {
    return index >= 0 && index < GetPaneCount() ? ToCString(GetStatusText(index)) : CString();
}

void CStatusBarEx::ApplyPanes() {
    std::vector<int> widths;
    // A hidden pane keeps its field with width 0 instead of being removed, so the indexes of later
    // panes do not shift.
    for (const Pane& p : m_panes)
        widths.push_back(p.shown ? p.width : 0);
    SetFieldsCount(static_cast<int>(widths.size()), widths.data());
    PlaceControls();
}

void CStatusBarEx::PlaceControls() {
    for (int i = 0; i < GetPaneCount(); ++i) {
        wxWindow* control = m_panes[i].control;
        if (!control) continue;
        control->Show(m_panes[i].shown);
        wxRect field;
        // Show has already run above, so a control in a hidden pane is hidden before its placement
        // is skipped.
        if (!m_panes[i].shown || !GetFieldRect(i, field)) continue;
        // Centred in the pane at its own height (a progress bar of fixed height, a combo box).
        const wxSize best = control->GetBestSize();
        // A control larger than its field is cut to the field: best width 120 in a field of 100
        // gives 100 and an offset of 0.
        const int width = std::min(best.x, field.width);
        const int height = std::min(best.y, field.height);
        control->SetSize(field.x + (field.width - width) / 2, field.y + (field.height - height) / 2, width,
                         height);
    }
}
