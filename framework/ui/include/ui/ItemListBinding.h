#pragma once
// The framework's item list bound to a wx combo box, choice or list box.

#include "fw/ItemList.h"

class wxControlWithItems;

class CWxItemList : public fw::ItemList {
public:
    explicit CWxItemList(wxControlWithItems* control);

    void ResetContent() override;
    int AddString(LPCTSTR lpszItem) override;
    int InsertString(int nIndex, LPCTSTR lpszItem) override;
    int DeleteString(int nIndex) override;
    int GetCount() const override;
    int GetText(int nIndex, CString& text) const override;
    int SetItemDataPtr(int nIndex, void* pData) override;
    void* GetItemDataPtr(int nIndex) const override;
    int SetCurSel(int nSelect) override;
    int GetCurSel() const override;
    int SetSel(int nIndex, bool bSelect = true) override;
    int GetSel(int nIndex) const override;
    using ItemList::GetText;

private:
    bool Valid(int nIndex) const { return nIndex >= 0 && nIndex < GetCount(); }
    wxControlWithItems* m_control;
};
