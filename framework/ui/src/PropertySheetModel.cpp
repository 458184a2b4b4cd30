/*
 * Tracks the pages of a property sheet, which one is active, and for each page whether it was
 * shown and whether it has changes. The model keeps the protocol calls in order: the current page
 * must agree to let go, the target is initialised once on its first showing, and only then is it
 * activated. Apply and cancel reach only pages that were shown, since the others never had
 * OnInitDialog.
 */
#include "ui/PropertySheetModel.h"

void CPropertySheetModel::AddPage(IPropertyPageProtocol* page) {
    if (page && GetPageIndex(page) < 0) m_pages.push_back({page});
}

void CPropertySheetModel::RemovePage(IPropertyPageProtocol* page) {
    const int index = GetPageIndex(page);
    if (index < 0) return;
    m_pages.erase(m_pages.begin() + index);
    // Keeps m_active on the same page when an earlier one goes: with page 2 active, removing page
    // 0 makes it 1. Removing the active last page selects the one before it, and removing the only
    // page leaves -1.
    if (m_active > index || m_active >= GetPageCount()) --m_active;
}

IPropertyPageProtocol* CPropertySheetModel::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)].page : nullptr;
}

int CPropertySheetModel::GetPageIndex(const IPropertyPageProtocol* page) const {
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[static_cast<size_t>(i)].page == page) return i;
    return -1;
}

bool CPropertySheetModel::SetActivePage(int index) {
    if (index < 0 || index >= GetPageCount()) return false;
    if (index == m_active) return true;
    // A refusal must come before the slot is touched, so that the target is neither marked as
    // shown nor initialised.
    if (IPropertyPageProtocol* current = GetActivePage(); current && !current->OnKillActive()) return false;
    Slot& slot = m_pages[static_cast<size_t>(index)];
    if (!slot.shown) {
        // Set before the call, so that a nested SetActivePage from OnInitDialog cannot initialise
        // the page twice.
        slot.shown = true;
        slot.page->OnInitDialog();
    }
    if (!slot.page->OnSetActive()) return false;
    m_active = index;
    return true;
}

bool CPropertySheetModel::WasShown(int index) const {
    return index >= 0 && index < GetPageCount() && m_pages[static_cast<size_t>(index)].shown;
}

void CPropertySheetModel::SetModified(IPropertyPageProtocol* page, bool modified) {
    const int index = GetPageIndex(page);
    if (index >= 0) m_pages[static_cast<size_t>(index)].modified = modified;
}

bool CPropertySheetModel::IsModified(int index) const {
    return index >= 0 && index < GetPageCount() && m_pages[static_cast<size_t>(index)].modified;
}

bool CPropertySheetModel::IsApplyEnabled() const {
    for (const Slot& s : m_pages)
        if (s.modified) return true;
    return false;
}

bool CPropertySheetModel::Apply() {
    if (IPropertyPageProtocol* current = GetActivePage(); current && !current->OnKillActive()) return false;
    for (int i = 0; i < GetPageCount(); ++i) {
        Slot& slot = m_pages[static_cast<size_t>(i)];
        if (!slot.shown) continue;
        if (!slot.page->OnApply()) {
            if (i != m_active) {
                // Show the refusing page without asking the current one again: it already let go.
                m_active = i;
                slot.page->OnSetActive();
            }
            return false;
        }
        // Cleared page by page, so pages applied before a later refusal no longer count as
        // modified.
        slot.modified = false;
    }
    return true;
}

void CPropertySheetModel::OnCancel() {
    for (Slot& s : m_pages)
        if (s.shown) s.page->OnCancel();
}

WizardStepResult WizardStepForButton(int id) {
    switch (id) {
    case IDC_WIZARD_NEXT:
        return WizardStepResult::Next;
    case IDC_WIZARD_BACK:
        return WizardStepResult::Back;
    case IDC_WIZARD_CLOSE:
        return WizardStepResult::Close;
    default:
        return WizardStepResult::None;
    }
}
