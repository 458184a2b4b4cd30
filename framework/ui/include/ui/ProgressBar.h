#pragma once
// A progress bar we draw ourselves: a sunken frame filled from the left, shown whole at the size it
// is given (the native bar of some GTK themes is a thin line at the bottom of its pane).

#include <wx/window.h>

class CProgressBar : public wxWindow {
public:
    CProgressBar(wxWindow* parent, int range, const wxSize& size);

    void SetRange(int range);
    int GetRange() const { return m_range; }
    // Clamped to 0..range.
    void SetValue(int value);
    int GetValue() const { return m_value; }

    bool AcceptsFocus() const override { return false; }

protected:
    wxSize DoGetBestSize() const override { return m_size; }

private:
    void OnPaint(class wxPaintEvent& event);

    int m_range;
    int m_value = 0;
    wxSize m_size;
};
