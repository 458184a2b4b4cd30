// The options dialog of the compare: the window over TamrelOptions.
#pragma once

#include "compare/TamrelOptions.h"
#include "ui/DialogBase.h"

class wxColourPickerEvent;
class wxColourPickerCtrl;
class wxContextMenuEvent;
class wxMenu;

class CTamrelDlg : public CDialogBase {
public:
    explicit CTamrelDlg(wxWindow* parent = nullptr);

    tamrel::TamrelOptions& Options() { return m_options; }
    // The rules of the three enabling handlers, applied to the controls.
    void ApplyEnabling();

    void OnCompare();
    void OnBrowseLib1();
    void OnBrowseLib2();
    void OnBrowseResult();
    void OnBrowseMacroFolder();
    void OnDiffColor(uint32_t rgb);
    // The window commands: IDM_ABOUTBOX shows the About box.
    void OnSysCommand(UINT nID);
    // The dialog's context menu (the window menu's entries), null when it has none.
    wxMenu* CreateWindowMenu() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // "Compare" runs a compare and the dialog stays open.
    void OnOK() override;

private:
    void OnCheckBox(wxCommandEvent& event);
    void OnColourChanged(wxColourPickerEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnKey(wxKeyEvent& event);
    void Browse(bool (tamrel::TamrelOptions::*ask)());

    tamrel::TamrelOptions m_options;
    wxColourPickerCtrl* m_colour = nullptr;
};
