/*
 * Lets code written for index-based list and combo boxes with CB_ERR results drive any
 * wxControlWithItems. Each call goes straight to the control, which holds all the entries and the
 * selection. The control is neither owned nor checked for null, so it must outlive this object.
 */
#include "ui/ItemListBinding.h"

#include "ui/WindowControls.h"

#include <wx/ctrlsub.h>
#include <wx/listbox.h>

CWxItemList::CWxItemList(wxControlWithItems* control) : m_control(control) {}

void CWxItemList::ResetContent() {
    m_control->Clear();
}

int CWxItemList::AddString(LPCTSTR lpszItem) {
    // A sorted control places the entry itself and answers where.
    return m_control->Append(ToWxString(lpszItem ? lpszItem : ""));
}

int CWxItemList::InsertString(int nIndex, LPCTSTR lpszItem) {
    // A null text is entered as an empty string.
    const wxString text = ToWxString(lpszItem ? lpszItem : "");
    // An index of -1 or one at or past the end appends. Sorted controls also take this path,
    // because wx does not allow Insert on them; the result is the place the control chose.
    if (nIndex < 0 || nIndex >= GetCount() || m_control->IsSorted()) return m_control->Append(text);
    return m_control->Insert(text, static_cast<unsigned>(nIndex));
}

int CWxItemList::DeleteString(int nIndex) {
    if (!Valid(nIndex)) return CB_ERR;
    m_control->Delete(static_cast<unsigned>(nIndex));
    // Success returns the number of entries left, so deleting the only entry gives 0, which is not
    // an error.
    return GetCount();
}

int CWxItemList::GetCount() const {
    return static_cast<int>(m_control->GetCount());
}

int CWxItemList::GetText(int nIndex, CString& text) const {
    if (!Valid(nIndex)) {
        text.Empty();
        return CB_ERR;
    }
    text = ToCString(m_control->GetString(static_cast<unsigned>(nIndex)));
    return text.GetLength();
}

int CWxItemList::SetItemDataPtr(int nIndex, void* pData) {
    if (!Valid(nIndex)) return CB_ERR;
    // Stored as untyped client data, which the control never deletes; the caller keeps ownership
    // of what it points to.
    m_control->SetClientData(static_cast<unsigned>(nIndex), pData);
    return 0;
}

void* CWxItemList::GetItemDataPtr(int nIndex) const {
    // wx asserts when untyped data is read from a control that has none, so that case is answered
    // with null first.
    if (!Valid(nIndex) || !m_control->HasClientUntypedData()) return nullptr;
    return m_control->GetClientData(static_cast<unsigned>(nIndex));
}

int CWxItemList::SetCurSel(int nSelect) {
    if (!Valid(nSelect)) {
        // An index out of range, -1 included, clears the selection and still returns CB_ERR, so
        // that result need not mean a failure to the caller.
        m_control->SetSelection(wxNOT_FOUND);
        return CB_ERR;
    }
    m_control->SetSelection(nSelect);
    return nSelect;
}

int CWxItemList::GetCurSel() const {
    const int sel = m_control->GetSelection();
    return sel == wxNOT_FOUND ? CB_ERR : sel;
}

int CWxItemList::SetSel(int nIndex, bool bSelect) {
    // Selecting entries one by one exists only for list boxes; other controls, such as a combo
    // box, get CB_ERR.
    auto* list = dynamic_cast<wxListBox*>(m_control);
    if (!list) return CB_ERR;
    // Index -1 applies bSelect to every entry.
    if (nIndex == -1) {
        for (int i = 0; i < GetCount(); ++i)
            list->SetSelection(i, bSelect);
        return 0;
    }
    if (!Valid(nIndex)) return CB_ERR;
    list->SetSelection(nIndex, bSelect);
    return 0;
}

int CWxItemList::GetSel(int nIndex) const {
    if (!Valid(nIndex)) return CB_ERR;
    if (auto* list = dynamic_cast<wxListBox*>(m_control)) return list->IsSelected(nIndex) ? 1 : 0;
    // Controls other than list boxes have a single selection, so it is enough to compare with
    // that.
    return GetCurSel() == nIndex ? 1 : 0;
}
