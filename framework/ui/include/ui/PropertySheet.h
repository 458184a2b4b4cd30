#pragma once
// Property sheets on wx: pages (panels with data exchange and anchored controls in dialog units)
// in a tab, list or tree book, OK / Cancel / Apply (12321) run by CPropertySheetModel, modal
// (DoModal answers 1 or 2) or modeless (the sheet destroys itself when it closes), and the step
// buttons of the wizard-step dialogs. Pages are made with new; the sheet's window owns them.

#include "ui/AnchoredPanel.h"
#include "ui/DataExchange.h"
#include "ui/PropertySheetModel.h"
#include "ui/WindowControls.h"

#include <wx/panel.h>
#include <wx/bookctrl.h>
#include <wx/propdlg.h>

#include <functional>

class CPropertySheet;
class wxBookCtrlBase;
class wxButton;
class wxImageList;
class wxDC;
class wxSizer;

// Button ids of the sheet, as the pages and programs name them.
inline constexpr int ID_APPLY_NOW = 12321;

enum class PropertySheetLook {
    Tabs,    // tabs on top
    List,    // page list on the left
    Tree,    // page tree on the left
    OneNote, // flat "one-note" tabs on top (a CTabWnd): bold active tab, no scroll buttons
};

class CPropertyPage : public CAnchoredPanel, public IPropertyPageProtocol {
public:
    explicit CPropertyPage(const wxString& caption, CSize templateSize = CSize(0, 0));

    const wxString& GetCaption() const { return m_caption; }
    CPropertySheet* GetParentSheet() const { return m_sheet; }

    // Marks the page modified (Apply enabled) or not.
    void SetModified(BOOL modified = TRUE);
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // First show: the controls get the members.
    BOOL OnInitDialog() override { return UpdateData(FALSE); }
    // Leaving the page (another page, Apply, OK): the members get the controls' values.
    BOOL OnKillActive() override { return UpdateData(TRUE); }
    // The default applies by OnOK and never refuses.
    BOOL OnApply() override {
        OnOK();
        return TRUE;
    }
    virtual void OnOK() {}

protected:
    // Builds the page's controls; called once, when the sheet takes the page.
    virtual void CreateControls() {}
    virtual void DoDataExchange(CDataExchange* pDX) { (void)pDX; }

private:
    friend class CPropertySheet;
    void Attach(CPropertySheet* sheet, wxWindow* book);

    wxString m_caption;
    CSize m_templateSize;
    CPropertySheet* m_sheet = nullptr;
    CWindowControls m_controls{this};
};

class CPropertySheet : public wxPropertySheetDialog {
public:
    CPropertySheet(const wxString& caption, wxWindow* parent, UINT selectPage = 0,
                   PropertySheetLook look = PropertySheetLook::Tabs, int navigationWidth = 0);
    ~CPropertySheet() override;

    // Adds the page (made with new); its window is created at once, its data on its first show.
    void AddPage(CPropertyPage* page, int image = -1);
    int GetPageCount() const { return m_model.GetPageCount(); }
    CPropertyPage* GetPage(int index) const;
    int GetActiveIndex() const { return m_model.GetActiveIndex(); }
    CPropertyPage* GetActivePage() const { return GetPage(m_model.GetActiveIndex()); }
    bool SetActivePage(int index);
    bool SetActivePage(CPropertyPage* page) { return SetActivePage(m_model.GetPageIndex(page)); }
    void SetPageImages(wxImageList* images); // taken over

    CPropertySheetModel& Model() { return m_model; }
    void SetModified(CPropertyPage* page, bool modified);

    // Buttons by their ids (1 or wxID_OK, 2 or wxID_CANCEL, 12321 Apply): hidden or retitled ("Done").
    wxButton* GetButton(int id) const;
    void HideButton(int id);
    void SetButtonText(int id, const wxString& text);

    // A header band above the pages, `height` pixels at normal DPI: the default painting is a gradient
    // with a rounded frame and the active page's caption in bold; `painter` replaces it. 0 removes it.
    using HeaderPainter = std::function<void(wxDC& dc, const wxRect& rect, CPropertyPage* page)>;
    void SetPageHeader(int height, HeaderPainter painter = nullptr);
    wxWindow* GetPageHeader() const { return m_header; }

    // Modal: 1 (OK) or 2 (Cancel).
    int DoModal();
    // Modeless over the parent; the sheet destroys itself when closed and then calls `onClosed`.
    bool CreateModeless(std::function<void()> onClosed = nullptr);
    bool IsModeless() const { return m_modeless; }

    // The buttons' work, also for programs and tests.
    bool PressApply();
    bool PressOK();
    void PressCancel();

protected:
    // The one-note look puts the pages in a CTabWnd; the other looks keep wx's book controls.
    wxBookCtrlBase* CreateBookCtrl() override;

private:
    void OnPageChanging(wxBookCtrlEvent& event);
    void ShowFirstPage();
    void SyncBook();
    void UpdateApply();
    void Close(int result);

    CPropertySheetModel m_model;
    PropertySheetLook m_look;
    std::vector<CPropertyPage*> m_pages;
    UINT m_selectPage;
    bool m_modeless = false;
    bool m_closing = false;
    bool m_syncing = false;
    std::function<void()> m_onClosed;
    wxWindow* m_header = nullptr;
    HeaderPainter m_headerPainter;
    wxButton* m_ok = nullptr;
    wxButton* m_cancel = nullptr;
    wxButton* m_apply = nullptr;
};

// Back (1785), Next (1782) and Close (1783) of a wizard-step dialog, shown while the wizard runs.
// A click gives the step result (Next 1, Back 2, Close 3) to `onStep`.
class CWizardStepButtons {
public:
    // Makes the buttons with `parent`; answers a sizer holding them (hidden when the wizard is not running).
    wxSizer* Create(wxWindow* parent, bool wizardRunning, std::function<void(WizardStepResult)> onStep);
    WizardStepResult GetResult() const { return m_result; }
    wxButton* GetButton(int id) const;

private:
    WizardStepResult m_result = WizardStepResult::None;
    wxButton* m_buttons[3] = {nullptr, nullptr, nullptr};
};
