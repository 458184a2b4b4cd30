/*
 * Shows the folder, extension, editor, APT/CL type and language preferences in one reusable modal
 * dialog. ShowModal() loads the model and copies it to the controls; OK copies the controls back
 * and applies the model. Between those points the controls hold the user's edits, so whatever
 * works on the model has to call FromControls() first and ToControls() afterwards, as OnDefaults()
 * does. Path and extension boxes sit in m_boxes under their model item, which lets both copies run
 * as plain loops.
 */
#include "PreferencesDlg.h"

#include "core/Services.h"
#include "core/StudioStrings.h"

#include "fw/BusyCursor.h"
#include "ui/BrowseEdit.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace quintar;
using Model = PreferencesModel;

namespace {

// The ids and names share one index, which is also the value of m_model.language: language 4 is
// button 1156, "Deutsch".
constexpr int kLanguageIds[7] = {1868, 1153, 1154, 1155, 1156, 1157, 1158};
const char* const kLanguageNames[7] = {"English", "Français", "Japanese", "Russian",
                                       "Deutsch", "Italiano", "Chinese"};

wxString W(const CString& s) {
    return wxString::FromUTF8(s.GetString());
}

CString C(const wxString& s) {
    return CString(s.utf8_str().data());
}

// Gives an empty string for a null box or one of another type.
CString TextOf(wxWindow* box) {
    if (auto* browse = dynamic_cast<CBrowseEdit*>(box)) return browse->GetText();
    if (auto* edit = dynamic_cast<wxTextCtrl*>(box)) return C(edit->GetValue());
    return {};
}

// ChangeValue() sets the text without raising a text event, unlike SetValue().
void SetTextOf(wxWindow* box, const CString& text) {
    if (auto* browse = dynamic_cast<CBrowseEdit*>(box))
        browse->SetText(text);
    else if (auto* edit = dynamic_cast<wxTextCtrl*>(box))
        edit->ChangeValue(W(text));
}

} // namespace

namespace {
CPreferencesDlg* g_preferences = nullptr;
}

// The parent counts only when the dialog is created; later calls return the existing one whatever
// they pass.
CPreferencesDlg& CPreferencesDlg::Instance(wxWindow* parent) {
    if (!g_preferences) g_preferences = new CPreferencesDlg(parent);
    return *g_preferences;
}

// Clearing the pointer lets the next Instance() build a new dialog instead of returning a
// destroyed one.
CPreferencesDlg::~CPreferencesDlg() {
    // Destroyed with its main window.
    if (g_preferences == this) g_preferences = nullptr;
}

CPreferencesDlg::CPreferencesDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Preferences", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* grid = new wxFlexGridSizer(3, 4, 6);
    grid->AddGrowableCol(1, 1);
    // Each call must add exactly three cells, since the sizer fills its columns in order. Without
    // the spacer, a row lacking an extension box would pull the next label up into its third
    // column.
    auto row = [&](const char* label, wxWindow* box, wxWindow* extension) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(box, 1, wxEXPAND);
        if (extension)
            grid->Add(extension, 0);
        else
            grid->AddSpacer(0);
    };
    const Model::Item folders[] = {Model::kHome,   Model::kPrjDir,  Model::kAptDir, Model::kCodDir,
                                   Model::kLstDir, Model::kDefDir,  Model::kErrDir, Model::kLngDir,
                                   Model::kTmpDir, Model::kMachDir, Model::kUsrDir, Model::kDocDir};
    // Runs parallel to the start of folders, with kItemCount meaning no extension. Index 2 pairs
    // kAptDir with kAptExt; index 0 and everything from index 5 on have a folder box alone.
    const Model::Item extensionOf[] = {Model::kItemCount, Model::kPrjExt, Model::kAptExt, Model::kCodExt,
                                       Model::kLstExt};
    for (size_t i = 0; i < std::size(folders); ++i) {
        const Model::Item item = folders[i];
        auto* box = new CBrowseEdit(this, Model::ControlId(item));
        box->EnableFolderBrowseButton();
        m_boxes[item] = box;
        wxTextCtrl* extension = nullptr;
        if (i < std::size(extensionOf) && extensionOf[i] != Model::kItemCount) {
            extension = new wxTextCtrl(this, Model::ControlId(extensionOf[i]), wxEmptyString,
                                       wxDefaultPosition, FromDIP(wxSize(80, -1)));
            m_boxes[extensionOf[i]] = extension;
        }
        row(Model::Label(item), box, extension);
        if (item == Model::kDocDir) break;
    }
    m_editor = new wxTextCtrl(this, 1301);
    row("Editor :", m_editor, nullptr);
    wxArrayString types;
    // Entries are added in index order, so the selection number can be stored directly as
    // cldataEntry.
    for (int i = 0; i < kCldataEntries; ++i)
        types.Add(CldataEntryText(CldataDialog::Preferences, i));
    m_type = new wxChoice(this, 1262, wxDefaultPosition, wxDefaultSize, types);
    row("APT/CL type :", m_type, nullptr);

    auto* languages = new wxStaticBoxSizer(wxVERTICAL, this, "Language");
    for (int i = 0; i < 7; ++i) {
        // wxRB_GROUP on the first button alone joins all seven into one group, where choosing one
        // clears the others.
        m_languages[i] = new wxRadioButton(languages->GetStaticBox(), kLanguageIds[i],
                                           wxString::FromUTF8(kLanguageNames[i]), wxDefaultPosition,
                                           wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        m_languages[i]->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { m_model.LanguageClicked(); });
        languages->Add(m_languages[i], 0, wxALL, 2);
    }
    auto* defaults = new wxButton(this, 1996, "Defaults");
    defaults->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefaults(); });
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(languages, 0, wxEXPAND);
    right->Add(defaults, 0, wxEXPAND | wxTOP, 8);

    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(grid, 1, wxEXPAND | wxALL, 8);
    body->Add(right, 0, wxALL, 8);
    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, W(LoadStudioString(IDS_OK)));
    auto* cancel = new wxButton(this, wxID_CANCEL, W(LoadStudioString(IDS_CANCEL)));
    buttons->AddButton(ok);
    buttons->AddButton(cancel);
    buttons->Realize();
    // This handler replaces the default OK handling. Cancel has none here, so wxDialog closes the
    // dialog without FromControls() or Apply().
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); });
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(body, 1, wxEXPAND);
    top->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
}

int CPreferencesDlg::ShowModal() {
    // The same dialog object is used again, so loading each time replaces what a cancelled session
    // left in the controls.
    m_model.Load();
    ToControls();
    return wxDialog::ShowModal();
}

void CPreferencesDlg::ToControls() {
    for (int i = 0; i < Model::kItemCount; ++i)
        if (m_boxes[i]) SetTextOf(m_boxes[i], m_model.values[i]);
    m_editor->ChangeValue(W(m_model.editor));
    m_type->SetSelection(m_model.cldataEntry);
    // A language outside 0 to 6 leaves the buttons as they are.
    if (m_model.language >= 0 && m_model.language < 7) m_languages[m_model.language]->SetValue(true);
}

void CPreferencesDlg::FromControls() {
    for (int i = 0; i < Model::kItemCount; ++i)
        if (m_boxes[i]) m_model.values[i] = TextOf(m_boxes[i]);
    m_model.editor = C(m_editor->GetValue());
    // GetSelection() gives wxNOT_FOUND (-1) when no type is selected, and that value goes into the
    // model.
    m_model.cldataEntry = m_type->GetSelection();
    // If no button is on, the model keeps its previous language.
    for (int i = 0; i < 7; ++i)
        if (m_languages[i]->GetValue()) m_model.language = i;
}

void CPreferencesDlg::OnOk() {
    {
        // The block ends the wait cursor before the dialog closes.
        CWaitCursor wait;
        FromControls();
        m_model.Apply();
    }
    EndModal(wxID_OK);
}

void CPreferencesDlg::OnDefaults() {
    // Takes over the current edits first; otherwise ToControls() would overwrite them with older
    // model values wherever Defaults() leaves a value alone.
    FromControls();
    m_model.Defaults();
    ToControls();
}
