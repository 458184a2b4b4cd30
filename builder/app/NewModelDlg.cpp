/*
 * Asks for the name and units of a new model and keeps the answers in a form object that the
 * caller reads through Form(). The form is reset when the dialog opens, and OK copies the controls
 * into it before accepting it.
 */
#include "NewModelDlg.h"

#include "fw/Reporter.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {
constexpr int kNameBox = 1217, kNameLabel = 2416, kMm = 2425, kInch = 2426;
}

CNewModel::CNewModel(wxWindow* parent) {
    CreateFromTemplate(parent, "New Model", CSize(178, 83));
    Place(new wxStaticText(this, kNameLabel, "Model Name :"), CRect(10, 12, 60, 22));
    Place(new wxTextCtrl(this, kNameBox, wxEmptyString), CRect(62, 10, 168, 24));
    Place(new wxStaticText(this, wxID_ANY, "Model Units :"), CRect(10, 34, 60, 44));
    // wxRB_GROUP starts the group, so MM and INCH exclude each other. DDX_Radio is given this
    // first button and counts from it: 0 is MM, 1 is INCH.
    Place(new wxRadioButton(this, kMm, "MM", wxDefaultPosition, wxDefaultSize, wxRB_GROUP), CRect(62, 33, 100, 45));
    Place(new wxRadioButton(this, kInch, "INCH"), CRect(104, 33, 150, 45));
    auto* ok = Place(new wxButton(this, wxID_OK, "OK"), CRect(118, 60, 168, 74));
    ok->SetDefault();
    Place(new wxButton(this, wxID_CANCEL, "Cancel"), CRect(62, 60, 112, 74))->Hide();
}

BOOL CNewModel::OnInitDialog() {
    if (wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr; main && main != this) {
        const wxPoint corner = main->GetPosition();
        const wxSize client = GetClientSize();
        const dravik::DialogPlace place = dravik::NewModelPlacement(corner.x, corner.y, client.x, client.y);
        Move(place.x, place.y);
    }
    m_form.Init();
    return CDialogBase::OnInitDialog();
}

void CNewModel::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, kNameBox, m_form.name);
    DDX_Radio(pDX, kMm, m_form.unitsChoice);
}

void CNewModel::OnOK() {
    // If the transfer fails, the dialog stays open and the form is not accepted.
    if (!UpdateData(TRUE)) return;
    m_form.Accept();
    EndDialog(IDOK);
}
