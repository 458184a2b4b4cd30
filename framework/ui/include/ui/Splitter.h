#pragma once
// A static one-row, two-column splitter whose columns can be hidden and shown again, each with an
// ideal and a minimum width; a hidden column's window is remembered and comes back at its ideal width.

#include <wx/splitter.h>

class CSplitter : public wxSplitterWindow {
public:
    CSplitter(wxWindow* parent, wxWindowID id = wxID_ANY);

    // The two column windows (made with the splitter as parent), split at the first column's ideal width.
    void SetPanes(wxWindow* first, wxWindow* second);
    // Ideal and minimum width of a column (0 or 1).
    void SetColumnInfo(int col, int idealWidth, int minWidth);
    int GetIdealWidth(int col) const { return Valid(col) ? m_ideal[col] : 0; }

    void HideColumn(int col);
    void ShowColumn(int col);
    bool IsColumnHidden(int col) const { return Valid(col) && m_hidden[col]; }
    wxWindow* GetColumnWindow(int col) const { return Valid(col) ? m_panes[col] : nullptr; }

private:
    static bool Valid(int col) { return col == 0 || col == 1; }
    void Resplit();

    wxWindow* m_panes[2] = {nullptr, nullptr};
    int m_ideal[2] = {200, 200};
    int m_min[2] = {20, 20};
    bool m_hidden[2] = {false, false};
};
