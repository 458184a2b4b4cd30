/*
 * Fills the About box in its constructor from a single AboutInfo value, which supplies the
 * caption, the name with version and the build date, and closes the layout with an OK button.
 */
#include "AboutDlg.h"

#include "core/RunnerApplication.h"

#include <wx/button.h>
#include <wx/stattext.h>

CAboutDlg::CAboutDlg(wxWindow* parent) {
    const runner::AboutInfo about = runner::GetAboutInfo();
    CreateFromTemplate(parent, ToWxString("About " + about.name), CSize(200, 62));
    Place(new wxStaticText(this, IDC_ABOUT_NAME, ToWxString(about.name + " Version " + about.version)),
          CRect(10, 10, 190, 20));
    Place(new wxStaticText(this, IDC_ABOUT_BUILD, ToWxString("Built " + about.buildDate)),
          CRect(10, 24, 190, 34));
    Place(new wxButton(this, wxID_OK, "OK"), CRect(140, 42, 190, 56));
}
