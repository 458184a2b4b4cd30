// The About box: the program's name, version and build date.
#pragma once

#include "ui/DialogBase.h"

inline constexpr UINT IDD_ABOUTBOX = 177;
inline constexpr int IDC_ABOUT_NAME = 1000;
inline constexpr int IDC_ABOUT_BUILD = 1001;

class CAboutDlg : public CDialogBase {
public:
    explicit CAboutDlg(wxWindow* parent = nullptr);
};
