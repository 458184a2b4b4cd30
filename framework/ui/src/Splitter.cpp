/*
 * Splits two panes side by side, either of which can be hidden and later come back at its old
 * width. Widths are kept in device-independent units and converted when the sash is placed or
 * read. SetPanes, HideColumn and ShowColumn all end in Resplit, which derives the layout from
 * m_panes and m_hidden.
 */
#include "ui/Splitter.h"

#include <algorithm>

CSplitter::CSplitter(wxWindow* parent, wxWindowID id)
    : wxSplitterWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE | wxSP_3DSASH) {
    // With gravity 0 the left pane keeps its width when the window is resized, and the right one
    // takes the difference.
    SetSashGravity(0.0);
}

void CSplitter::SetPanes(wxWindow* first, wxWindow* second) {
    m_panes[0] = first;
    m_panes[1] = second;
    Resplit();
}

void CSplitter::SetColumnInfo(int col, int idealWidth, int minWidth) {
    if (!Valid(col)) return;
    m_ideal[col] = std::max(0, idealWidth);
    m_min[col] = std::max(1, minWidth);
    // wxSplitterWindow has one minimum for both panes, so the smaller of the two is used.
    SetMinimumPaneSize(std::min(m_min[0], m_min[1]));
    if (IsSplit() && col == 0) SetSashPosition(FromDIP(m_ideal[0]));
}

void CSplitter::HideColumn(int col) {
    if (!Valid(col) || m_hidden[col]) return;
    // The widths the columns had are the widths they come back with.
    if (IsSplit()) {
        // Read before Resplit removes the sash. At 200% scaling a sash at 300 pixels is stored as
        // 150.
        const int sash = GetSashPosition();
        const int rest = GetClientSize().x - sash - GetSashSize();
        if (sash > 0) m_ideal[0] = std::max(m_min[0], ToDIP(sash));
        if (rest > 0) m_ideal[1] = std::max(m_min[1], ToDIP(rest));
    }
    m_hidden[col] = true;
    Resplit();
}

void CSplitter::ShowColumn(int col) {
    if (!Valid(col) || !m_hidden[col]) return;
    m_hidden[col] = false;
    Resplit();
}

void CSplitter::Resplit() {
    wxWindow* first = m_hidden[0] ? nullptr : m_panes[0];
    wxWindow* second = m_hidden[1] ? nullptr : m_panes[1];
    // SplitVertically needs an unsplit window, so each layout starts from a single pane.
    if (IsSplit()) Unsplit(GetWindow2());
    for (int i = 0; i < 2; ++i)
        if (m_panes[i]) m_panes[i]->Show(!m_hidden[i]);
    if (first && second) {
        if (GetWindow1() != first) {
            if (GetWindow1())
                ReplaceWindow(GetWindow1(), first);
            else
                Initialize(first);
        }
        SplitVertically(first, second, FromDIP(m_ideal[0]));
    } else if (first || second) {
        wxWindow* only = first ? first : second;
        // With both panes hidden neither branch runs, and the loop below hides whatever is still
        // attached.
        if (GetWindow1() && GetWindow1() != only)
            ReplaceWindow(GetWindow1(), only);
        else if (!GetWindow1())
            Initialize(only);
    }
    // Hidden panes are never shown by the splitter itself.
    for (int i = 0; i < 2; ++i)
        if (m_panes[i] && m_hidden[i]) m_panes[i]->Hide();
}
