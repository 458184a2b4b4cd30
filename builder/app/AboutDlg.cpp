/*
 * Builds the About box from labels and two buttons placed by rectangle. The address button shows
 * the same constant that OpenMakerWebSite hands to the desktop shell, so text and target cannot
 * differ.
 */
#include "AboutDlg.h"

#include "core/BuilderIds.h"

#include "fw/Process.h"

#include <wx/button.h>
#include <wx/stattext.h>

CAboutDlg::CAboutDlg(wxWindow* parent) {
    CreateFromTemplate(parent, "About Dravik", CSize(227, 105));
    Place(new wxStaticText(this, wxID_ANY, "Dravik"), CRect(40, 10, 220, 20));
    Place(new wxStaticText(this, wxID_ANY, "Version 1.0"), CRect(40, 22, 220, 32));
    // __DATE__ is the day this source file was compiled, which may be earlier than the day the
    // program was linked.
    Place(new wxStaticText(this, wxID_ANY, wxString("Built ") + __DATE__), CRect(40, 34, 220, 44));
    Place(new wxStaticText(this, wxID_ANY, "Zelcorp 83, machine modelling for CNC posts"),
          CRect(10, 48, 220, 58));
    Place(new wxStaticText(this, wxID_ANY, "Visit our web site at:"), CRect(10, 62, 220, 72));
    auto* web = Place(new wxButton(this, IDC_WEB_SITE, dravik::kMakerWebAddress), CRect(10, 74, 160, 88));
    web->Bind(wxEVT_BUTTON, [](wxCommandEvent&) { OpenMakerWebSite(); });
    Place(new wxButton(this, wxID_OK, "OK"), CRect(170, 86, 220, 100));
}

void OpenMakerWebSite() {
    fw::ShellOpen(dravik::kMakerWebAddress);
}
