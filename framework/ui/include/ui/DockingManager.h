#pragma once
// Docking panes of a frame on wxAuiManager: panes with caption, gripper and close button, docked on
// any side or floating at a screen rectangle, tabbed groups (a notebook pane whose pages are panes,
// with the active tab remembered by layouts), show/hide with activation, the close request handed to
// the frame, the caption menu of docked panes, and named layouts saved to and restored from a
// CDockingLayoutStore.

#include "ui/AnchoredPanel.h"
#include "ui/DockingLayout.h"

#include <wx/aui/aui.h>
#include <wx/aui/auibook.h>

#include <functional>
#include <map>
#include <memory>

enum class DockSide {
    Left,
    Right,
    Top,
    Bottom,
};

// A dialog bar: a pane body laid out from a template with anchored controls.
using CDialogBar = CAnchoredPanel;

// "Close" in the caption menu of a docked pane.
inline constexpr int ID_PANE_CAPTION_CLOSE = 17042;

// wxAuiManager with a menu on the captions of docked panes (a right click): "Close" asks for the close
// as the caption's close button does, so the frame may refuse it. Floating panes carry the window
// manager's title bar instead of a caption of ours.
class CDockingAui : public wxAuiManager {
public:
    CDockingAui();
    // The close button's request: wxEVT_AUI_PANE_CLOSE (which may veto), then the pane is closed.
    void RequestClose(wxAuiPaneInfo& pane);

private:
    void OnContextMenu(wxContextMenuEvent& event);
};

class CDockingManager {
public:
    explicit CDockingManager(wxFrame* frame);
    ~CDockingManager();
    CDockingManager(const CDockingManager&) = delete;
    CDockingManager& operator=(const CDockingManager&) = delete;

    wxAuiManager& Aui() { return m_aui; }
    wxFrame* GetFrame() const { return m_frame; }

    // A pane made with the frame as parent; false when the id is taken.
    bool AddPane(int paneId, wxWindow* window, const wxString& caption, DockSide side = DockSide::Left,
                 const wxSize& bestSize = wxSize(300, 200));
    // A tabbed group docked at the side; its pages are made with GetGroupNotebook as parent.
    wxAuiNotebook* AddTabbedGroup(int groupId, const wxString& caption, DockSide side,
                                  const wxSize& bestSize = wxSize(300, 200));
    bool AddPaneToGroup(int groupId, int paneId, wxWindow* window, const wxString& caption);
    wxAuiNotebook* GetGroupNotebook(int groupId) const;
    // The group holding the pane, 0 when none.
    int GetGroupOf(int paneId) const;
    int GetActiveTab(int groupId) const;
    void ActivateTab(int groupId, int index);

    bool HasPane(int paneId) const;
    wxWindow* GetPaneWindow(int paneId) const;
    // Shows (activating it: a grouped pane's tab is selected and its window focused) or hides.
    void ShowPane(int paneId, bool show, bool activate = true);
    bool IsPaneVisible(int paneId) const;
    // Floating at a screen rectangle, shown.
    void FloatPane(int paneId, const wxRect& screenRect);
    // Best size as fractions of the frame's client size (e.g. 0.30 x 0.75).
    void SetPaneFractionOfFrame(int paneId, double widthFraction, double heightFraction);
    void Update() { m_aui.Update(); }
    // Closes the pane (or tabbed group) as its close button does; false when it stays open.
    bool RequestPaneClose(int paneId);

    // The close button of a pane (docked or floating) asks this; answering false keeps the pane. Without a
    // handler the pane is hidden.
    std::function<bool(int paneId)> onPaneClose;

    CDockingLayout GetLayout() const;
    bool SetLayout(const CDockingLayout& layout);
    bool SaveLayout(CDockingLayoutStore& store, const char* name) const {
        return store.Save(name, GetLayout());
    }
    // False (arrangement unchanged) when the layout is missing or damaged.
    bool LoadLayout(const CDockingLayoutStore& store, const char* name);

    static wxString PaneName(int paneId);

private:
    struct Group {
        wxAuiNotebook* notebook = nullptr;
        std::vector<int> panes;
    };
    wxWindow* GroupPage(int paneId, int* groupId = nullptr) const;
    void OnPaneClose(wxAuiManagerEvent& event);

    wxFrame* m_frame;
    CDockingAui m_aui;
    std::map<int, Group> m_groups;
    std::map<int, wxWindow*> m_groupPages; // pane id -> its page window
    std::map<int, wxString> m_pageCaptions;
};
