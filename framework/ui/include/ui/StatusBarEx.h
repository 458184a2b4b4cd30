#pragma once
// A status bar whose panes are sized from character counts or sample texts, that hosts
// controls (progress bar, combo box) over its panes and hides panes on request.

#include "fw/String.h"

#include <wx/statusbr.h>

#include <vector>

class CProgressBar;

class CStatusBarEx : public wxStatusBar {
public:
    explicit CStatusBarEx(wxWindow* parent, wxWindowID id = wxID_ANY);

    // Pane widths; -1 takes the rest. Each call adds one pane and answers its index.
    int AddPane(int widthPixels);
    int AddPaneChars(int characters);
    int AddPaneForText(const CString& sample);
    // Places `control` over the pane and keeps it there (shown with the pane).
    void HostControl(int index, wxWindow* control);
    // A progress bar of the given size (0..range) over a new pane of its width; the bar grows as tall
    // as the tallest such control.
    CProgressBar* AddProgressPane(int width, int height, int range = 100);

    // A hidden pane takes no room and its control is hidden.
    void ShowPane(int index, bool show);
    bool IsPaneShown(int index) const;

    void SetPaneText(int index, const CString& text);
    CString GetPaneText(int index) const;
    int GetPaneCount() const { return static_cast<int>(m_panes.size()); }

private:
    struct Pane {
        int width;
        bool shown = true;
        wxWindow* control = nullptr;
    };
    void ApplyPanes();
    void PlaceControls();

    std::vector<Pane> m_panes;
    int m_minHeight = 0;
};
