/*
 * Registers the About menu text and builds a fixed-layout box showing version, build date and an
 * OK button.
 */
#include "AboutDlg.h"

#include "fw/StringTable.h"

#include <wx/button.h>
#include <wx/stattext.h>

#include <mutex>

void RegisterTamrelStrings() {
    static std::once_flag once;
    // Later calls do nothing, so every CTamrelDlg constructor may call this without registering
    // the text twice.
    std::call_once(once, [] { fw::StringTable::Instance().Register(0, {{IDS_ABOUTBOX, "&About Tamrel..."}}); });
}

CAboutDlg::CAboutDlg(wxWindow* parent) {
    CreateFromTemplate(parent, "About Tamrel", CSize(200, 62));
    Place(new wxStaticText(this, IDC_ABOUT_NAME,
                           ToWxString("Tamrel Version " + fw::GetProductVersion().ToString())),
          CRect(10, 10, 190, 20));
    Place(new wxStaticText(this, IDC_ABOUT_BUILD, wxString("Built ") + fw::GetBuildDate()), CRect(10, 24, 190, 34));
    Place(new wxButton(this, wxID_OK, "OK"), CRect(140, 42, 190, 56));
}
