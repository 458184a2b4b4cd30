/*
 * Docks windows around a frame with wxAuiManager, each known by an integer id that is turned into
 * an AUI pane name. A tabbed group is a notebook that is itself an AUI pane, and its pages are
 * tracked in maps beside it, so many methods first ask GroupPage and then fall back to the AUI
 * pane. Edits to a wxAuiPaneInfo show only after Update. GetLayout and SetLayout pair the AUI
 * perspective with the tab lists, and closing runs through an event that the onPaneClose callback
 * can refuse.
 */
#include "ui/DockingManager.h"

#include "ui/WindowControls.h"

#include <wx/frame.h>
#include <wx/menu.h>

#include <algorithm>

namespace {

// The AUI setters change the pane info in place and return it, so callers may ignore the result. A
// value outside the four sides leaves the info unchanged.
wxAuiPaneInfo& DockAt(wxAuiPaneInfo& info, DockSide side) {
    switch (side) {
    case DockSide::Left:
        return info.Left();
    case DockSide::Right:
        return info.Right();
    case DockSide::Top:
        return info.Top();
    case DockSide::Bottom:
        return info.Bottom();
    }
    return info;
}

} // namespace

CDockingAui::CDockingAui() {
    // The managed window's events pass this handler first; captions are drawn on that window.
    Bind(wxEVT_CONTEXT_MENU, &CDockingAui::OnContextMenu, this);
}

// Imitates a click on the caption's close button. The manager then raises its usual pane close
// event, so OnPaneClose gets its say exactly as with the real button.
void CDockingAui::RequestClose(wxAuiPaneInfo& pane) {
    wxAuiManagerEvent event(wxEVT_AUI_PANE_BUTTON);
    event.SetManager(this);
    event.SetPane(&pane);
    event.SetButton(wxAUI_BUTTON_CLOSE);
    ProcessMgrEvent(event);
}

void CDockingAui::OnContextMenu(wxContextMenuEvent& event) {
    wxWindow* window = GetManagedWindow();
    // Only clicks on the managed window itself (not menus of its children, nor the menu key).
    if (!window || event.GetEventObject() != window || event.GetPosition() == wxDefaultPosition) {
        event.Skip();
        return;
    }
    // The event carries screen coordinates, while HitTest expects those of the managed window.
    const wxPoint at = window->ScreenToClient(event.GetPosition());
    wxAuiDockUIPart* part = HitTest(at.x, at.y);
    if (!part || part->type != wxAuiDockUIPart::typeCaption || !part->pane || !part->pane->HasCloseButton()) {
        event.Skip();
        return;
    }
    // Copied, because the part and pane pointers may be stale once the menu's loop has run.
    const wxString name = part->pane->name;
    wxMenu menu;
    menu.Append(ID_PANE_CAPTION_CLOSE, "Close");
    if (window->GetPopupMenuSelectionFromUser(menu, at) != ID_PANE_CAPTION_CLOSE) return;
    // The menu's loop may have changed the panes: look the pane up again.
    wxAuiPaneInfo& pane = GetPane(name);
    // GetPane answers an unknown name with an invalid pane info, hence IsOk. A pane that was
    // hidden in the meantime needs no close.
    if (pane.IsOk() && pane.IsShown()) RequestClose(pane);
}

CDockingManager::CDockingManager(wxFrame* frame) : m_frame(frame) {
    m_aui.SetManagedWindow(frame);
    m_aui.SetFlags(wxAUI_MGR_DEFAULT | wxAUI_MGR_LIVE_RESIZE);
    m_aui.Bind(wxEVT_AUI_PANE_CLOSE, &CDockingManager::OnPaneClose, this);
}

CDockingManager::~CDockingManager() {
    // Detaches the manager from the frame's event handling; without it the frame would keep
    // passing events to a destroyed handler.
    m_aui.UnInit();
}

// Id 12 gives "pane12". The names are stored inside saved perspectives and taken apart again in
// OnPaneClose, so a new format would break both.
wxString CDockingManager::PaneName(int paneId) {
    return wxString::Format("pane%d", paneId);
}

bool CDockingManager::AddPane(int paneId, wxWindow* window, const wxString& caption, DockSide side,
                              const wxSize& bestSize) {
    // Ids are unique over AUI panes, groups and group pages together.
    if (HasPane(paneId) || !window) return false;
    wxAuiPaneInfo info;
    info.Name(PaneName(paneId))
        .Caption(caption)
        .CloseButton(true)
        .Gripper(true)
        .BestSize(bestSize)
        .Dockable(true);
    DockAt(info, side);
    const bool ok = m_aui.AddPane(window, info);
    m_aui.Update();
    return ok;
}

// The group id comes from the same range as the pane ids, since the notebook is added as an
// ordinary pane under that id. Returns null if the id is taken.
wxAuiNotebook* CDockingManager::AddTabbedGroup(int groupId, const wxString& caption, DockSide side,
                                               const wxSize& bestSize) {
    if (m_groups.count(groupId) || HasPane(groupId)) return nullptr;
    // The tabs can be dragged, so the current order has to be read from the notebook and not from
    // the group's pane list.
    auto* notebook = new wxAuiNotebook(m_frame, wxID_ANY, wxDefaultPosition, bestSize,
                                       wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS);
    m_groups[groupId].notebook = notebook;
    wxAuiPaneInfo info;
    info.Name(PaneName(groupId)).Caption(caption).CloseButton(true).Gripper(true).BestSize(bestSize);
    DockAt(info, side);
    m_aui.AddPane(notebook, info);
    m_aui.Update();
    return notebook;
}

// The window and caption are also kept in maps, because a hidden page leaves the notebook and must
// be put back later from them.
bool CDockingManager::AddPaneToGroup(int groupId, int paneId, wxWindow* window, const wxString& caption) {
    auto it = m_groups.find(groupId);
    if (it == m_groups.end() || !window || HasPane(paneId)) return false;
    it->second.notebook->AddPage(window, caption);
    it->second.panes.push_back(paneId);
    m_groupPages[paneId] = window;
    m_pageCaptions[paneId] = caption;
    return true;
}

wxAuiNotebook* CDockingManager::GetGroupNotebook(int groupId) const {
    auto it = m_groups.find(groupId);
    return it == m_groups.end() ? nullptr : it->second.notebook;
}

// Returns 0 for a pane in no group, so 0 can't serve as a group id: FloatPane would take it for
// "no group".
int CDockingManager::GetGroupOf(int paneId) const {
    for (const auto& [id, group] : m_groups)
        if (std::find(group.panes.begin(), group.panes.end(), paneId) != group.panes.end()) return id;
    return 0;
}

int CDockingManager::GetActiveTab(int groupId) const {
    wxAuiNotebook* nb = GetGroupNotebook(groupId);
    return nb ? nb->GetSelection() : -1;
}

// An index out of range is ignored, which lets SetLayout pass on a saved tab number that no longer
// fits.
void CDockingManager::ActivateTab(int groupId, int index) {
    wxAuiNotebook* nb = GetGroupNotebook(groupId);
    if (nb && index >= 0 && index < static_cast<int>(nb->GetPageCount()))
        nb->SetSelection(static_cast<size_t>(index));
}

// The group id is written only when the pane is a group page; otherwise the caller's value stays.
wxWindow* CDockingManager::GroupPage(int paneId, int* groupId) const {
    auto it = m_groupPages.find(paneId);
    if (it == m_groupPages.end()) return nullptr;
    if (groupId) *groupId = GetGroupOf(paneId);
    return it->second;
}

// Also true for group ids and for pages that are hidden at the moment. The cast is needed because
// GetPane isn't const; the lookup changes nothing.
bool CDockingManager::HasPane(int paneId) const {
    return m_groupPages.count(paneId) || const_cast<CDockingAui&>(m_aui).GetPane(PaneName(paneId)).IsOk();
}

wxWindow* CDockingManager::GetPaneWindow(int paneId) const {
    if (wxWindow* page = GroupPage(paneId)) return page;
    wxAuiPaneInfo& info = const_cast<CDockingAui&>(m_aui).GetPane(PaneName(paneId));
    return info.IsOk() ? info.window : nullptr;
}

// A group page is shown or hidden by putting it into or taking it out of its notebook, an ordinary
// pane by its AUI flag. The activate argument counts only together with show.
void CDockingManager::ShowPane(int paneId, bool show, bool activate) {
    int groupId = 0;
    if (wxWindow* page = GroupPage(paneId, &groupId)) {
        wxAuiNotebook* nb = GetGroupNotebook(groupId);
        const int index = nb->GetPageIndex(page);
        Group& group = m_groups[groupId];
        if (show && index == wxNOT_FOUND) {
            // Back in its place among the shown tabs.
            size_t at = 0;
            // Counts the shown pages that come before this one in the group's list. With panes 3,
            // 4, 5 and only 4 hidden, showing 4 counts page 3 and inserts at 1, before 5.
            for (int id : group.panes) {
                if (id == paneId) break;
                if (nb->GetPageIndex(m_groupPages[id]) != wxNOT_FOUND) ++at;
            }
            page->Show();
            nb->InsertPage(at, page, m_pageCaptions[paneId]);
        } else if (!show && index != wxNOT_FOUND) {
            // RemovePage only detaches the page, where DeletePage would destroy a window that
            // m_groupPages still points to.
            nb->RemovePage(static_cast<size_t>(index));
            page->Hide();
        }
        // Showing a page also brings back its group's pane, which is hidden when the last tab
        // leaves.
        if (show) {
            m_aui.GetPane(PaneName(groupId)).Show();
            if (activate) {
                nb->SetSelection(static_cast<size_t>(nb->GetPageIndex(page)));
                page->SetFocus();
            }
        } else if (nb->GetPageCount() == 0)
            m_aui.GetPane(PaneName(groupId)).Hide();
        m_aui.Update();
        return;
    }
    wxAuiPaneInfo& info = m_aui.GetPane(PaneName(paneId));
    if (!info.IsOk()) return;
    info.Show(show);
    m_aui.Update();
    if (show && activate && info.window) info.window->SetFocus();
}

// A group page is visible when it is in the notebook and the group's own pane is shown; it needn't
// be the selected tab. The recursion stops after one step, because a group id is never a page id.
bool CDockingManager::IsPaneVisible(int paneId) const {
    int groupId = 0;
    if (wxWindow* page = GroupPage(paneId, &groupId))
        return GetGroupNotebook(groupId)->GetPageIndex(page) != wxNOT_FOUND && IsPaneVisible(groupId);
    wxAuiPaneInfo& info = const_cast<CDockingAui&>(m_aui).GetPane(PaneName(paneId));
    return info.IsOk() && info.IsShown();
}

// A tab can't float alone, so the whole group is floated. The rectangle is in screen coordinates,
// and a hidden pane becomes shown.
void CDockingManager::FloatPane(int paneId, const wxRect& screenRect) {
    const int groupId = GetGroupOf(paneId);
    wxAuiPaneInfo& info = m_aui.GetPane(PaneName(groupId ? groupId : paneId));
    if (!info.IsOk()) return;
    info.Float().FloatingPosition(screenRect.GetPosition()).FloatingSize(screenRect.GetSize()).Show();
    m_aui.Update();
}

// Works on AUI panes, groups included; the id of a single tab finds none and gives false. A veto
// leaves the pane visible, so the result is false then too.
bool CDockingManager::RequestPaneClose(int paneId) {
    wxAuiPaneInfo& info = m_aui.GetPane(PaneName(paneId));
    if (!info.IsOk() || !info.IsShown()) return false;
    m_aui.RequestClose(info);
    return !IsPaneVisible(paneId);
}

// With a client area of 1200 by 800, fractions 0.25 and 0.5 give a best size of 300 by 400; the
// result is cut to whole pixels.
void CDockingManager::SetPaneFractionOfFrame(int paneId, double widthFraction, double heightFraction) {
    wxAuiPaneInfo& info = m_aui.GetPane(PaneName(paneId));
    if (!info.IsOk()) return;
    const wxSize client = m_frame->GetClientSize();
    info.BestSize(static_cast<int>(client.x * widthFraction), static_cast<int>(client.y * heightFraction));
    m_aui.Update();
}

// Hidden pages are stored as negative ids. For panes 3, 4, 5 with tabs 5 and 3 showing, the list
// is 5, 3, -4. The sign carries the state, so pane ids have to be above zero.
CDockingLayout CDockingManager::GetLayout() const {
    CDockingLayout layout;
    layout.arrangement = ToCString(const_cast<CDockingAui&>(m_aui).SavePerspective());
    for (const auto& [id, group] : m_groups) {
        CDockingTabGroup g;
        g.id = id;
        // Panes in tab order; hidden ones after the shown ones.
        for (size_t i = 0; i < group.notebook->GetPageCount(); ++i)
            for (int pane : group.panes)
                if (m_groupPages.at(pane) == group.notebook->GetPage(i)) g.panes.push_back(pane);
        for (int pane : group.panes)
            if (std::find(g.panes.begin(), g.panes.end(), pane) == g.panes.end()) g.panes.push_back(-pane);
        // A notebook without pages has selection -1, which is stored as 0.
        g.activeTab = std::max(0, group.notebook->GetSelection());
        layout.groups.push_back(g);
    }
    return layout;
}

// Panes and groups must have been added beforehand: a group that isn't registered is skipped. If
// the perspective is rejected, the tabs aren't touched.
bool CDockingManager::SetLayout(const CDockingLayout& layout) {
    // The false delays the repaint until the tabs are in place as well; the Update at the end does
    // it.
    if (!m_aui.LoadPerspective(ToWxString(layout.arrangement), false)) return false;
    for (const CDockingTabGroup& g : layout.groups) {
        auto it = m_groups.find(g.id);
        if (it == m_groups.end()) continue;
        // Shown panes (positive ids) in the saved tab order, hidden ones (negative) left out.
        wxAuiNotebook* nb = it->second.notebook;
        // The notebook is emptied first so that AddPage can rebuild the saved order. Page 0 is
        // taken each time, as the rest move down. A page that the saved list lacks stays hidden.
        while (nb->GetPageCount() > 0) {
            wxWindow* page = nb->GetPage(0);
            nb->RemovePage(0);
            page->Hide();
        }
        for (int entry : g.panes)
            if (entry > 0 && m_groupPages.count(entry)) {
                wxWindow* page = m_groupPages[entry];
                page->Show();
                nb->AddPage(page, m_pageCaptions[entry]);
            }
        // Comes after the pages are back, because ActivateTab checks the index against the page
        // count.
        ActivateTab(g.id, g.activeTab);
    }
    m_aui.Update();
    return true;
}

bool CDockingManager::LoadLayout(const CDockingLayoutStore& store, const char* name) {
    CDockingLayout layout;
    return store.Load(name, layout) && SetLayout(layout);
}

// Reverses PaneName: "pane12" gives 12. Other names and an unset callback let the close go on; a
// callback returning false vetoes it.
void CDockingManager::OnPaneClose(wxAuiManagerEvent& event) {
    const wxString name = event.GetPane() ? event.GetPane()->name : wxString();
    long id = 0;
    if (!name.StartsWith("pane") || !name.Mid(4).ToLong(&id)) return;
    if (onPaneClose && !onPaneClose(static_cast<int>(id))) event.Veto();
}
