#pragma once
// Data-exchange access to the child controls of a wx window, found by id.

#include "ui/DataExchange.h"

class wxWindow;

class CWindowControls : public IDataExchangeControls {
public:
    explicit CWindowControls(wxWindow* parent) : m_parent(parent) {}

    CString GetText(int id) override;
    void SetText(int id, const CString& text) override;
    int GetCheck(int id) override;
    void SetCheck(int id, int state) override;
    int GetRadio(int firstId) override;
    void SetRadio(int firstId, int index) override;
    int GetCurSel(int id) override;
    void SetCurSel(int id, int index) override;
    void SetMaxLength(int id, int count) override;
    void FocusField(int id) override;

    wxWindow* Find(int id) const;

private:
    wxWindow* m_parent;
};

// Control text <-> CString: the program's 8-bit texts are UTF-8; bytes that are not valid
// UTF-8 are taken as Latin-1 so that no text is lost.
CString ToCString(const class wxString& text);
class wxString ToWxString(const CString& text);
