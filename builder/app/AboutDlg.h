#pragma once
// "About Dravik": product name, version, build date, the maker and the web address button.

#include "ui/DialogBase.h"

inline constexpr int IDC_WEB_SITE = 2154;

class CAboutDlg : public CDialogBase {
public:
    explicit CAboutDlg(wxWindow* parent = nullptr);
};

// Opens the maker's web address in the desktop's browser; nothing is reported when that fails.
void OpenMakerWebSite();
