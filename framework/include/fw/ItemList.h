// Item lists filled by library code: the entries of a combo or list box (text, an item-data pointer,
// selection), so that the code that fills and reads them runs without a window. The toolkit layer
// binds the interface to its controls; MemoryItemList keeps the entries in memory.
#pragma once

#include <vector>

#include "fw/String.h"
#include "fw/Types.h"

inline constexpr int CB_ERR = -1;
inline constexpr int LB_ERR = -1;

namespace fw {

class ItemList {
public:
    virtual ~ItemList() = default;

    // The primitives a control provides. Indexes outside the list give CB_ERR (or null data).
    virtual void ResetContent() = 0;
    // Index of the new entry: the end, or its sorted place in a sorted list.
    virtual int AddString(LPCTSTR lpszItem) = 0;
    // Inserts before nIndex (-1: at the end) without sorting; index of the new entry.
    virtual int InsertString(int nIndex, LPCTSTR lpszItem) = 0;
    // Number of entries left, or CB_ERR.
    virtual int DeleteString(int nIndex) = 0;
    virtual int GetCount() const = 0;
    // Length of the text, or CB_ERR (text then empty).
    virtual int GetText(int nIndex, CString& text) const = 0;
    virtual int SetItemDataPtr(int nIndex, void* pData) = 0;
    virtual void* GetItemDataPtr(int nIndex) const = 0;
    // -1 clears the selection; returns the index, or CB_ERR for -1 and indexes outside the list.
    virtual int SetCurSel(int nSelect) = 0;
    virtual int GetCurSel() const = 0;
    // Entries of a list with several selectable items.
    virtual int SetSel(int nIndex, bool bSelect = true) = 0;
    virtual int GetSel(int nIndex) const = 0;

    // Searches built on the primitives. Texts are compared without regard to ASCII case; the search
    // begins after nStartAfter (-1: at the top) and wraps round to the entry it started after.
    // First entry whose text begins with lpszPrefix, or CB_ERR.
    int FindString(int nStartAfter, LPCTSTR lpszPrefix) const;
    // First entry whose whole text equals lpszItem, or CB_ERR.
    int FindStringExact(int nStartAfter, LPCTSTR lpszItem) const;
    // FindString, then selects the entry found; CB_ERR (selection unchanged) when none.
    int SelectString(int nStartAfter, LPCTSTR lpszPrefix);
    // Deletes the first entry whose whole text equals lpszItem; its former index, or CB_ERR.
    int DeleteStringExact(LPCTSTR lpszItem);
    // First entry holding that item data, or CB_ERR.
    int FindItemData(const void* pData) const;
    // Selects the first entry holding that item data; its index, or CB_ERR (selection unchanged).
    int SelectItemData(const void* pData);
    // Number and indexes of the selected entries of a multiple-selection list.
    int GetSelCount() const;
    std::vector<int> GetSelItems() const;
    // Text of an entry, empty outside the list.
    CString GetText(int nIndex) const;
};

// The entries in memory, for tests and headless use. A sorted list places each added entry after
// the entries whose text is not greater (ASCII case ignored), as a sorted control does.
class MemoryItemList : public ItemList {
public:
    explicit MemoryItemList(bool sorted = false) : m_sorted(sorted) {}

    void ResetContent() override;
    int AddString(LPCTSTR lpszItem) override;
    int InsertString(int nIndex, LPCTSTR lpszItem) override;
    int DeleteString(int nIndex) override;
    int GetCount() const override { return static_cast<int>(m_items.size()); }
    int GetText(int nIndex, CString& text) const override;
    int SetItemDataPtr(int nIndex, void* pData) override;
    void* GetItemDataPtr(int nIndex) const override;
    int SetCurSel(int nSelect) override;
    int GetCurSel() const override { return m_curSel; }
    int SetSel(int nIndex, bool bSelect = true) override;
    int GetSel(int nIndex) const override;

    using ItemList::GetText;

private:
    struct Item {
        CString text;
        void* data = nullptr;
        bool selected = false;
    };
    bool Valid(int nIndex) const { return nIndex >= 0 && nIndex < GetCount(); }

    bool m_sorted;
    std::vector<Item> m_items;
    int m_curSel = CB_ERR;
};

} // namespace fw
