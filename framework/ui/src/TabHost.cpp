/*
 * A notebook whose pages are built by factories the first time they are shown. Each tab starts as
 * an empty holder panel, and Realise fills it on first selection. A switch by the user comes
 * through the notebook events and a switch by code through SetCurSel; both ask the guard first,
 * then build the page, focus it and report the change.
 */
#include "ui/TabHost.h"

#include <wx/panel.h>
#include <wx/sizer.h>

CTabHost::CTabHost(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxNotebook(parent, id, pos, size, style) {
    Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &CTabHost::OnChanging, this);
    Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CTabHost::OnChanged, this);
}

int CTabHost::AddTab(const wxString& label, PageFactory factory) {
    // A holder panel keeps the tab's place; the real page goes into it when first shown.
    auto* holder = new wxPanel(this);
    holder->SetSizer(new wxBoxSizer(wxVERTICAL));
    // Stored before AddPage so that m_tabs already has the entry if the selection of the new page
    // raises an event.
    m_tabs.push_back({std::move(factory), nullptr});
    const bool first = GetPageCount() == 0;
    AddPage(holder, label, first);
    const int index = static_cast<int>(m_tabs.size()) - 1;
    if (first) Realise(index);
    return index;
}

wxWindow* CTabHost::GetTabPanel(int index) const {
    return index >= 0 && index < static_cast<int>(m_tabs.size()) ? m_tabs[index].panel : nullptr;
}

void CTabHost::Realise(int index) {
    Tab& tab = m_tabs[index];
    // A built page is kept, so its factory does not run again. If the factory returned null, the
    // next showing tries once more.
    if (tab.panel || !tab.factory) return;
    wxWindow* holder = GetPage(index);
    tab.panel = tab.factory(holder);
    if (tab.panel) {
        holder->GetSizer()->Add(tab.panel, 1, wxEXPAND);
        holder->Layout();
    }
}

bool CTabHost::SetCurSel(int index) {
    if (index < 0 || index >= static_cast<int>(GetPageCount())) return false;
    const int old = GetSelection();
    if (index == old) return true;
    if (m_guard && !m_guard(old, index)) return false;
    ChangeSelection(index); // no events: the guard ran above, the handler below
    Realise(index);
    if (wxWindow* panel = GetTabPanel(index)) panel->SetFocus();
    // Reported last, when the new page exists and GetTabPanel can return it.
    if (m_changed) m_changed(old, index);
    return true;
}

void CTabHost::OnChanging(wxBookCtrlEvent& event) {
    if (m_guard && !m_guard(event.GetOldSelection(), event.GetSelection())) {
        event.Veto();
        return;
    }
    event.Skip();
}

void CTabHost::OnChanged(wxBookCtrlEvent& event) {
    event.Skip();
    const int index = event.GetSelection();
    if (index < 0 || index >= static_cast<int>(m_tabs.size())) return;
    Realise(index);
    if (wxWindow* panel = GetTabPanel(index)) panel->SetFocus();
    if (m_changed) m_changed(event.GetOldSelection(), index);
}
