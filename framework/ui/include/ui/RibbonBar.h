#pragma once
// The ribbon window over CRibbonModel: a top row with the application (File) button, the
// quick-access strip, the tab-row "Options" drop-down and the caption button, and below it a
// wxRibbonBar whose pages, panels and button bars are rebuilt whenever the model's mode word or
// drop-downs change (wx cannot hide single buttons). Every element sends its command as a menu event
// (id WxCommandId(command)) up the window chain; enable and check come from update-UI handlers.

#include "ui/RibbonModel.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/panel.h>

#include <functional>
#include <map>

class wxBitmapButton;
class wxButton;
class wxRibbonBar;
class wxRibbonButtonBar;
class wxRibbonButtonBarEvent;
class wxMenu;
class CCommandRegistry;
class wxSizer;

class CRibbonFrameBar : public wxPanel {
public:
    CRibbonFrameBar(wxWindow* parent, CRibbonModel& model, CQuickAccessList& quickAccess,
                    CApplicationMenu& appMenu, wxWindowID id = wxID_ANY);
    ~CRibbonFrameBar() override;

    // Image strips by resource id: images of `imageWidth` pixels side by side.
    void SetImageStrip(UINT resourceId, const wxBitmap& strip, int imageWidth);
    // The tab-row drop-down button and the caption button (e.g. About).
    void SetOptionsMenu(const wxString& label, std::vector<CRibbonElement> items);
    void SetCaptionButton(UINT id, const wxString& toolTip, const wxBitmap& bitmap = wxBitmap());
    // The picture of the application button (45 x 45).
    void SetApplicationButtonBitmap(const wxBitmap& bitmap);
    // Opens recent files; without it the recent-file commands travel up like any other command.
    void SetRecentFileOpener(std::function<bool(const CString&)> open) { m_openRecent = std::move(open); }

    // Labels and tooltips of elements given without a label come from the registry when it knows them.
    void SetCommandRegistry(const CCommandRegistry* registry) { m_registry = registry; }

    // Rebuilds now (the model's changes rebuild on the next idle turn, so that a button's own
    // handler can change the modes).
    void RebuildNow();

    // Hosted controls.
    bool GetCheck(UINT id) const;
    void SetCheck(UINT id, bool check);
    int GetSpinValue(UINT id) const;
    void SetSpinValue(UINT id, int value);

    // For tests and the programs' queries.
    wxRibbonBar* GetRibbonBar() const { return m_bar; }
    wxWindow* GetApplicationButton() const { return m_appButton; }
    wxWindow* GetQuickAccessStrip() const { return m_qat; }
    wxWindow* GetOptionsButton() const { return m_options; }
    // The button bar holding the command id on the shown pages, or null.
    wxRibbonButtonBar* FindButtonBar(UINT id) const;
    // The category index of each page of the bar, in page order.
    const std::vector<int>& GetPageCategories() const { return m_pageCategories; }
    // The menu the application button shows (built from the model).
    wxMenu* BuildApplicationMenu() const;
    wxMenu* BuildDropDownMenu(const std::vector<CRibbonElement>& items) const;

private:
    wxString LabelOf(const CRibbonElement& e) const;
    wxString TipOf(const CRibbonElement& e) const;
    wxBitmap Image(UINT strip, int index, int size) const;
    wxSizer* BuildTopRow();
    void RebuildQuickAccess();
    void RebuildPages();
    void ModelChanged();
    void SendCommand(UINT id, int value = 0);
    void ShowQuickAccessMenu(UINT id);

    void OnButtonClicked(wxRibbonButtonBarEvent& event);
    void OnDropDownClicked(wxRibbonButtonBarEvent& event);
    void OnButtonBarRightUp(wxMouseEvent& event);
    void OnPageChanged(wxCommandEvent& event);

    CRibbonModel& m_model;
    CQuickAccessList& m_quickAccess;
    CApplicationMenu& m_appMenu;
    wxRibbonBar* m_bar = nullptr;
    wxButton* m_appButton = nullptr;
    wxPanel* m_qat = nullptr;
    wxButton* m_options = nullptr;
    wxBitmapButton* m_caption = nullptr;
    const CCommandRegistry* m_registry = nullptr;
    UINT m_captionId = 0;
    std::vector<CRibbonElement> m_optionItems;
    std::function<bool(const CString&)> m_openRecent;

    struct Strip {
        wxBitmap bitmap;
        int imageWidth = 16;
    };
    std::map<UINT, Strip> m_strips;
    std::map<UINT, const CRibbonElement*> m_dropDowns;    // shown drop-down buttons by id
    std::map<UINT, std::pair<UINT, UINT>> m_buttonStrips; // id -> (small, large) strip of its category
    std::vector<int> m_pageCategories;
    std::map<UINT, bool> m_checks;
    std::map<UINT, int> m_spins;
    int m_builtRevision = -1;
    bool m_rebuildPending = false;
    bool m_building = false;
};
