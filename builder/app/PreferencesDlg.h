#pragma once
// "Preferences Settings" (the display settings, four pages) and the grid-only "Grid Settings".

#include "core/Preferences.h"

#include <wx/dialog.h>

#include <map>

class wxNotebook;
class wxPanel;
class wxWindow;

class CPreferencesPropSheet : public wxDialog {
public:
    CPreferencesPropSheet(const CString& caption, wxWindow* parent, int selectPage, bool gridOnly);
    int DoModal() { return ShowModal() == wxID_OK ? 1 : 2; }

    dravik::CPreferencesSheetModel& Model() { return m_model; }
    wxNotebook* Pages() const { return m_book; }
    // The handlers, reachable for tests: false when the shown page refused its values.
    bool OnApply();
    void OnHelp();
    // The control of a setting on a page.
    wxWindow* Control(int page, int control) const;
    // A colour button's edit: the colour becomes the page's copy and its swatch.
    void SetPageColor(int page, int control, const C3dColor& color);

private:
    wxPanel* BuildPage(int index);
    void FillPage(int index);
    bool ReadPage(int index);
    void PaintSwatch(int page, int control);
    void OnColorButton(int page, int control);

    dravik::CPreferencesSheetModel m_model;
    wxNotebook* m_book = nullptr;
    std::map<std::pair<int, int>, wxWindow*> m_controls;
    std::map<std::pair<int, int>, wxWindow*> m_swatches;
    bool m_filling = false;
};

// The profile editors' "Grid Preferences": the Grid page alone.
void RunGridPreferences(wxWindow* parent);
