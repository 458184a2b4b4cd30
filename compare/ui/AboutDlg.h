// The About box of Tamrel: the program's name, version and build date.
#pragma once

#include "ui/DialogBase.h"

inline constexpr UINT IDD_ABOUTBOX = 100;
inline constexpr UINT IDS_ABOUTBOX = 101; // "&About Tamrel..."
inline constexpr UINT IDM_ABOUTBOX = 0x0010;
inline constexpr int IDC_ABOUT_NAME = 1000;
inline constexpr int IDC_ABOUT_BUILD = 1001;

// The program's own texts in the base string catalogue; safe to call more than once.
void RegisterTamrelStrings();

class CAboutDlg : public CDialogBase {
public:
    explicit CAboutDlg(wxWindow* parent = nullptr);
};
