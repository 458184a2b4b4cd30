#pragma once
// Tabs hosting child panels: a panel is created the first time its tab is shown, the host
// remembers which pages exist, and a change of tab can be refused (the old tab stays).

#include <wx/notebook.h>

#include <functional>
#include <vector>

class CTabHost : public wxNotebook {
public:
    using PageFactory = std::function<wxWindow*(wxWindow* parent)>;
    // Answers false to refuse the change from page `from` to page `to`.
    using ChangeGuard = std::function<bool(int from, int to)>;
    // Called after page `to` has become the current one (and has the focus).
    using ChangeHandler = std::function<void(int from, int to)>;

    CTabHost(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = 0);

    // Adds a tab whose panel `factory` makes on first show; answers the tab's index.
    int AddTab(const wxString& label, PageFactory factory);
    // The panel of tab `index`, null until it has been shown.
    wxWindow* GetTabPanel(int index) const;
    bool IsTabCreated(int index) const { return GetTabPanel(index) != nullptr; }

    void SetChangeGuard(ChangeGuard guard) { m_guard = std::move(guard); }
    void SetChangeHandler(ChangeHandler handler) { m_changed = std::move(handler); }

    // Shows tab `index` as if the user chose it (guard and handler included); false when refused.
    bool SetCurSel(int index);
    int GetCurSel() const { return GetSelection(); }

private:
    struct Tab {
        PageFactory factory;
        wxWindow* panel = nullptr; // the real page once made
    };
    void OnChanging(wxBookCtrlEvent& event);
    void OnChanged(wxBookCtrlEvent& event);
    void Realise(int index);

    std::vector<Tab> m_tabs;
    ChangeGuard m_guard;
    ChangeHandler m_changed;
};
