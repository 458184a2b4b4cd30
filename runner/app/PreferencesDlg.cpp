/*
 * Lays out the preferences dialog in code and carries its values between the controls and one
 * model. The constructor only creates and places controls; OnInitDialog then loads the model and
 * fills them. After that the two sides meet in TakeFields and ShowValues alone, so an edit reaches
 * the model when a button handler asks for it, not while the user types. Defaults goes through
 * both and leaves the dialog open, while OK takes the fields, applies the model and ends the
 * dialog.
 */
#include "PreferencesDlg.h"

#include "core/CldataTypes.h"

#include "ui/BrowseEdit.h"
#include "ui/ImageButtons.h"
#include "ui/WindowControls.h"

#include "fw/Reporter.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

using Model = runner::PreferencesModel;

// The index is the language number, shared with kLanguageButtonIds and the model's language, so a
// reordering must be made in both arrays. The texts are UTF-8. The French name is split in two
// literals because the "a" after \xa7 would otherwise be read as a further hex digit.
const char* const kLanguageTexts[7] = {"English",
                                       "Fran\xc3\xa7"
                                       "ais",
                                       "Japanese",
                                       "Russian",
                                       "Deutsch",
                                       "Italiano",
                                       "Chinese"};

} // namespace

CPreferences::CPreferences(wxWindow* parent, runner::RunnerApplication& app)
    : m_app(app), m_model(app.Context()) {
    CString ok, cancel;
    ok.LoadString(runner::IDS_PREF_OK);
    cancel.LoadString(runner::IDS_PREF_CANCEL);
    CreateFromTemplate(parent, "Preferences", CSize(380, 250), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    int top = 6;
    for (int i = 0; i < Model::kItemCount; ++i) {
        const auto item = static_cast<Model::Item>(i);
        // Only folders advance top. The first folder takes the row at 6 and moves top to 21; an
        // extension after it computes 21 - 15 = 6 and so lands on the same row. The model must
        // therefore list an extension directly after its folder, and two in succession would cover
        // each other.
        if (!Model::IsFolder(item)) {
            // An extension sits at the right of its folder's row.
            const int row = top - 15;
            Place(new wxStaticText(this, wxID_ANY, Model::Label(item)), CRect(226, row + 2, 262, row + 12),
                  CAnchor::MoveRight());
            Place(new wxTextCtrl(this, Model::FieldId(item)), CRect(264, row, 300, row + 13),
                  CAnchor::MoveRight());
            continue;
        }
        Place(new wxStaticText(this, wxID_ANY, Model::Label(item)), CRect(6, top + 2, 70, top + 12));
        auto* edit = Place(new CBrowseEdit(this, Model::FieldId(item)), CRect(72, top, 222, top + 13),
                           CAnchor::StretchX());
        edit->EnableFolderBrowseButton();
        top += 15;
    }
    Place(new wxStaticText(this, wxID_ANY, "Editor :"), CRect(6, top + 2, 70, top + 12));
    Place(new wxTextCtrl(this, IDC_PREF_EDITOR), CRect(72, top, 222, top + 13), CAnchor::StretchX());
    top += 15;
    Place(new wxStaticText(this, wxID_ANY, "APT/CL type :"), CRect(6, top + 2, 70, top + 12));
    auto* types = Place(new wxChoice(this, IDC_PREF_TYPE), CRect(72, top, 222, top + 13));
    // Entries are appended in list order, so the selected position can serve as the model's
    // typeIndex without a lookup.
    for (int i = 0; i < runner::CldataListSize(runner::CldataList::Preferences); ++i)
        types->Append(runner::CldataListEntry(runner::CldataList::Preferences, i));

    Place(new wxStaticBox(this, IDC_PREF_LANGUAGE_GROUP, "Language"), CRect(306, 6, 374, 116),
          CAnchor::MoveRight());
    // wxRB_GROUP on the first button alone makes the seven one exclusive group. Rows are 13 units
    // apart: button 2 spans 44 to 54.
    for (int i = 0; i < 7; ++i) {
        auto* button =
            Place(new wxRadioButton(this, kLanguageButtonIds[i], wxString::FromUTF8(kLanguageTexts[i]),
                                    wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0),
                  CRect(312, 18 + 13 * i, 370, 28 + 13 * i), CAnchor::MoveRight());
        // The event comes from the user's click. SetValue does not send it, so ShowValues can
        // select a button without marking the language as changed.
        button->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { m_app.SetLanguageChanged(); });
    }
    Place(new wxButton(this, IDC_PREF_DEFAULTS, "Defaults"), CRect(312, 122, 370, 136), CAnchor::MoveRight());
    Place(new wxButton(this, wxID_OK, ToWxString(ok)), CRect(262, 230, 314, 244), CAnchor::MoveRightDown());
    Place(new wxButton(this, wxID_CANCEL, ToWxString(cancel)), CRect(320, 230, 372, 244),
          CAnchor::MoveRightDown());
    SetOkCancelImages(this);
    FindWindow(IDC_PREF_DEFAULTS)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefaults(); });
}

BOOL CPreferences::OnInitDialog() {
    CDialogBase::OnInitDialog();
    m_model.Load();
    ShowValues();
    return TRUE;
}

// If no language button is set, the loop assigns nothing and the model keeps the language it had.
void CPreferences::TakeFields() {
    // A folder field's edit carries the field's id.
    for (int i = 0; i < Model::kItemCount; ++i)
        m_model.values[i] = Controls().GetText(Model::FieldId(static_cast<Model::Item>(i)));
    m_model.editor = Controls().GetText(IDC_PREF_EDITOR);
    m_model.typeIndex = Controls().GetCurSel(IDC_PREF_TYPE);
    for (int i = 0; i < 7; ++i)
        if (static_cast<wxRadioButton*>(FindWindow(kLanguageButtonIds[i]))->GetValue()) m_model.language = i;
}

void CPreferences::ShowValues() {
    for (int i = 0; i < Model::kItemCount; ++i)
        Controls().SetText(Model::FieldId(static_cast<Model::Item>(i)), m_model.values[i]);
    Controls().SetText(IDC_PREF_EDITOR, m_model.editor);
    Controls().SetCurSel(IDC_PREF_TYPE, m_model.typeIndex);
    // The range check guards the index into the id array; a language outside 0 to 6 leaves the
    // buttons as they are.
    if (m_model.language >= 0 && m_model.language < 7)
        static_cast<wxRadioButton*>(FindWindow(kLanguageButtonIds[m_model.language]))->SetValue(true);
}

// The fields are taken first so that whatever the model's Defaults leaves alone comes back as the
// user typed it, not as it was last loaded.
void CPreferences::OnDefaults() {
    TakeFields();
    m_model.Defaults();
    ShowValues();
}

void CPreferences::OnOK() {
    TakeFields();
    m_model.Apply();
    EndDialog(IDOK);
}
