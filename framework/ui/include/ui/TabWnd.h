#pragma once
// A tab window over wx's AUI notebook in the look the programs ask for: tab ids that stay with
// their tab, an image list cut from a strip, a text colour and a background per tab (set or
// taken in turn from a list of automatic colours), bold text on the active tab, a close button
// on the active tab and scroll buttons that can be hidden.

#include "fw/Geometry.h"
#include "fw/Types.h"

#include <wx/aui/auibook.h>

#include <functional>
#include <map>
#include <vector>

// Looks of the tabs by tab id, without a window.
class CTabLooks {
public:
    struct Look {
        COLORREF text = CLR_NONE;       // CLR_NONE: the default text colour
        COLORREF background = CLR_NONE; // CLR_NONE: the default (or automatic) colour
        int image = -1;                 // index in the image list, -1 for none
    };

    // A new id, never given before by this table.
    int NewId() { return m_nextId++; }
    void Forget(int id) { m_looks.erase(id); }

    void SetTextColour(int id, COLORREF colour) { m_looks[id].text = colour; }
    void SetBackground(int id, COLORREF colour) { m_looks[id].background = colour; }
    void SetImage(int id, int image) { m_looks[id].image = image; }

    // With automatic colours on, a tab without a background of its own takes entry
    // (index mod count) of the list.
    void EnableAutoColour(bool enable, std::vector<COLORREF> colours = {});
    bool IsAutoColour() const { return m_auto; }

    // The look of tab `id` shown at position `index`.
    Look Resolve(int id, int index) const;

private:
    std::map<int, Look> m_looks;
    std::vector<COLORREF> m_autoColours;
    bool m_auto = false;
    int m_nextId = 0;
};

class CTabWnd : public wxAuiNotebook {
public:
    static constexpr long DefaultStyle =
        wxAUI_NB_TOP | wxAUI_NB_SCROLL_BUTTONS | wxAUI_NB_CLOSE_ON_ACTIVE_TAB;

    CTabWnd(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxDefaultSize, long style = DefaultStyle);

    // Adds `page` (a child of this window) at the end; answers the tab's id.
    int AddTab(wxWindow* page, const wxString& label, int image = -1, bool select = false);
    int GetTabId(int index) const;
    // Index of the tab with that id, -1 when there is none.
    int GetTabFromId(int id) const;
    wxWindow* GetTabWnd(int index) const;

    // The images the tabs show, or the strip of resource `resourceId` cut into cells
    // `cellWidth` wide (as high as the strip) with magenta transparent. False without the image.
    void SetImageList(std::vector<wxBitmap> images);
    bool SetImageStrip(UINT resourceId, int cellWidth);
    int GetImageCount() const { return static_cast<int>(m_images.size()); }

    // Image index for the tab, -1 for none.
    void SetTabIcon(int index, int image);
    int GetTabIcon(int index) const;
    // CLR_NONE restores the default.
    void SetTabTextColor(int index, COLORREF colour);
    void SetTabBkColor(int index, COLORREF colour);
    COLORREF GetTabTextColor(int index) const;
    COLORREF GetTabBkColor(int index) const;
    void EnableAutoColor(bool enable, std::vector<COLORREF> colours = {});

    void SetActiveTabBoldFont(bool bold = true);
    void HideScrollButtons(bool hide = true);
    void EnableActiveTabCloseButton(bool enable = true);

    const CTabLooks& Looks() const { return m_looks; }

private:
    CTabLooks::Look LookOf(const wxWindow* page) const;
    void ApplyArt();

    CTabLooks m_looks;
    std::map<const wxWindow*, int> m_ids;
    std::vector<wxBitmap> m_images;
    bool m_bold = true;
};
