#include "fw/ItemList.h"

namespace fw {
namespace {

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(const CString& text, const char* prefix) {
    const char* t = text.GetString();
    for (; *prefix; ++prefix, ++t)
        if (!*t || LowerAscii(*t) != LowerAscii(*prefix)) return false;
    return true;
}

// Visits the entries after nStartAfter, wrapping round, until match says yes.
template <class Match> int Search(const ItemList& list, int nStartAfter, Match match) {
    int count = list.GetCount();
    if (count <= 0) return CB_ERR;
    int start = (nStartAfter < 0 || nStartAfter >= count) ? 0 : nStartAfter + 1;
    for (int k = 0; k < count; ++k) {
        int i = (start + k) % count;
        if (match(i)) return i;
    }
    return CB_ERR;
}

} // namespace

int ItemList::FindString(int nStartAfter, LPCTSTR lpszPrefix) const {
    if (!lpszPrefix) return CB_ERR;
    return Search(*this, nStartAfter, [&](int i) { return StartsWithNoCase(GetText(i), lpszPrefix); });
}

int ItemList::FindStringExact(int nStartAfter, LPCTSTR lpszItem) const {
    if (!lpszItem) return CB_ERR;
    return Search(*this, nStartAfter, [&](int i) { return GetText(i).CompareNoCase(lpszItem) == 0; });
}

int ItemList::SelectString(int nStartAfter, LPCTSTR lpszPrefix) {
    int i = FindString(nStartAfter, lpszPrefix);
    if (i != CB_ERR) SetCurSel(i);
    return i;
}

int ItemList::DeleteStringExact(LPCTSTR lpszItem) {
    int i = FindStringExact(-1, lpszItem);
    if (i != CB_ERR) DeleteString(i);
    return i;
}

int ItemList::FindItemData(const void* pData) const {
    for (int i = 0; i < GetCount(); ++i)
        if (GetItemDataPtr(i) == pData) return i;
    return CB_ERR;
}

int ItemList::SelectItemData(const void* pData) {
    int i = FindItemData(pData);
    if (i != CB_ERR) SetCurSel(i);
    return i;
}

int ItemList::GetSelCount() const {
    return static_cast<int>(GetSelItems().size());
}

std::vector<int> ItemList::GetSelItems() const {
    std::vector<int> selected;
    for (int i = 0; i < GetCount(); ++i)
        if (GetSel(i) > 0) selected.push_back(i);
    return selected;
}

CString ItemList::GetText(int nIndex) const {
    CString text;
    GetText(nIndex, text);
    return text;
}

// MemoryItemList

void MemoryItemList::ResetContent() {
    m_items.clear();
    m_curSel = CB_ERR;
}

int MemoryItemList::AddString(LPCTSTR lpszItem) {
    if (!m_sorted) return InsertString(-1, lpszItem);
    CString text = lpszItem;
    int at = 0;
    while (at < GetCount() && m_items[static_cast<size_t>(at)].text.CompareNoCase(text) <= 0)
        ++at;
    return InsertString(at, lpszItem);
}

int MemoryItemList::InsertString(int nIndex, LPCTSTR lpszItem) {
    if (nIndex < -1 || nIndex > GetCount()) return CB_ERR;
    int at = nIndex < 0 ? GetCount() : nIndex;
    m_items.insert(m_items.begin() + at, Item{CString(lpszItem), nullptr, false});
    if (m_curSel != CB_ERR && m_curSel >= at) ++m_curSel;
    return at;
}

int MemoryItemList::DeleteString(int nIndex) {
    if (!Valid(nIndex)) return CB_ERR;
    m_items.erase(m_items.begin() + nIndex);
    if (m_curSel == nIndex)
        m_curSel = CB_ERR;
    else if (m_curSel > nIndex)
        --m_curSel;
    return GetCount();
}

int MemoryItemList::GetText(int nIndex, CString& text) const {
    if (!Valid(nIndex)) {
        text.Empty();
        return CB_ERR;
    }
    text = m_items[static_cast<size_t>(nIndex)].text;
    return text.GetLength();
}

int MemoryItemList::SetItemDataPtr(int nIndex, void* pData) {
    if (!Valid(nIndex)) return CB_ERR;
    m_items[static_cast<size_t>(nIndex)].data = pData;
    return 0;
}

void* MemoryItemList::GetItemDataPtr(int nIndex) const {
    return Valid(nIndex) ? m_items[static_cast<size_t>(nIndex)].data : nullptr;
}

int MemoryItemList::SetCurSel(int nSelect) {
    if (!Valid(nSelect)) {
        m_curSel = CB_ERR;
        return CB_ERR;
    }
    m_curSel = nSelect;
    return nSelect;
}

int MemoryItemList::SetSel(int nIndex, bool bSelect) {
    if (nIndex == -1) {
        for (Item& item : m_items)
            item.selected = bSelect;
        return 0;
    }
    if (!Valid(nIndex)) return LB_ERR;
    m_items[static_cast<size_t>(nIndex)].selected = bSelect;
    return 0;
}

int MemoryItemList::GetSel(int nIndex) const {
    if (!Valid(nIndex)) return LB_ERR;
    return m_items[static_cast<size_t>(nIndex)].selected ? 1 : 0;
}

} // namespace fw
