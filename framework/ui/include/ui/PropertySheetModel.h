#pragma once
// The property-sheet protocol without a window: pages initialised on their first show, the
// modified state that enables Apply, Apply/OK calling OnApply of every page shown at least once in
// page order and stopping (on that page) at the first refusal, Cancel, and the sheet's help id.
// The wx sheet (PropertySheet.h) drives it from its book control and buttons.

#include "fw/Types.h"

#include <vector>

class IPropertyPageProtocol {
public:
    virtual ~IPropertyPageProtocol() = default;
    // Once, before the page is first shown.
    virtual BOOL OnInitDialog() { return TRUE; }
    // Each time the page becomes the active page; FALSE refuses the switch.
    virtual BOOL OnSetActive() { return TRUE; }
    // When another page is about to become active, and before Apply/OK; FALSE keeps this page
    // (the data exchange of the page found a bad field).
    virtual BOOL OnKillActive() { return TRUE; }
    // FALSE stops the apply and keeps the sheet open on this page.
    virtual BOOL OnApply() { return TRUE; }
    // Cancel, for every page shown at least once.
    virtual void OnCancel() {}
};

class CPropertySheetModel {
public:
    void AddPage(IPropertyPageProtocol* page);
    // Removes the page; the active page moves to a neighbour.
    void RemovePage(IPropertyPageProtocol* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    IPropertyPageProtocol* GetPage(int index) const;
    int GetPageIndex(const IPropertyPageProtocol* page) const;

    // -1 before the sheet first shows a page.
    int GetActiveIndex() const { return m_active; }
    IPropertyPageProtocol* GetActivePage() const { return GetPage(m_active); }
    // Makes the page active: the current one must let go (OnKillActive), the new one is initialised
    // on its first show and must accept (OnSetActive). False leaves the active page as it was.
    bool SetActivePage(int index);
    bool WasShown(int index) const;

    void SetModified(IPropertyPageProtocol* page, bool modified = true);
    bool IsModified(int index) const;
    // Apply is enabled while a page is modified.
    bool IsApplyEnabled() const;

    // Apply: the active page lets go of its data, then every page shown at least once applies, in page
    // order. At the first refusal the sheet activates that page and answers false; later pages are not
    // applied. On success the modified marks are cleared.
    bool Apply();
    // OK is Apply; the sheet closes only when it answers true.
    bool OnOK() { return Apply(); }
    void OnCancel();

    void SetHelpId(UINT id) { m_helpId = id; }
    UINT GetHelpId() const { return m_helpId; }

private:
    struct Slot {
        IPropertyPageProtocol* page;
        bool shown = false;
        bool modified = false;
    };
    std::vector<Slot> m_pages;
    int m_active = -1;
    UINT m_helpId = 0;
};

// The step buttons of the new-post wizard's dialogs and the result each one gives the step loop.
inline constexpr int IDC_WIZARD_BACK = 1785;
inline constexpr int IDC_WIZARD_NEXT = 1782;
inline constexpr int IDC_WIZARD_CLOSE = 1783;

enum class WizardStepResult {
    None = 0,
    Next = 1,
    Back = 2,
    Close = 3,
};

// Result of the step for a button id; None for any other control.
WizardStepResult WizardStepForButton(int id);
