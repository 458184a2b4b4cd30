/*
 * Lets the user pick the files, input type and level of a project's documentation and passes them
 * to ApplyProjectDoc. The constructor lays out the controls and takes the starting input type from
 * ProjectDocDefaults. The Go button runs Go(), which gathers the controls through Values() and
 * lets the dialog end once the values are applied. The syntax-file browser fills one text field
 * and keeps its folder and filter in file-level variables, so they outlive the dialog object.
 */
#include "ProjectDocDlg.h"

#include "core/Preferences.h"
#include "core/Services.h"

#include "fw/Reporter.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {
// The syntax-file dialog's memory for the program run.
bool g_syntaxFirstUse = true;
wxString g_syntaxFolder;
int g_syntaxFilter = 0;
} // namespace

CProjectDoc::CProjectDoc(wxWindow* parent, GlVar ctx)
    : wxDialog(parent, 462, "Create Project Doc File"), m_ctx(ctx) {
    const quintar::ProjectDocValues start = quintar::ProjectDocDefaults(ctx);
    auto* grid = new wxFlexGridSizer(3, 6, 6);
    grid->Add(new wxStaticText(this, wxID_ANY, "Apt Syntax File"), 0, wxALIGN_CENTER_VERTICAL);
    m_syntax = new wxTextCtrl(this, 1830, "", wxDefaultPosition, wxSize(300, -1));
    grid->Add(m_syntax, 1, wxEXPAND);
    auto* browse = new wxButton(this, 1005, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    grid->Add(browse);
    grid->Add(new wxStaticText(this, wxID_ANY, "Doc File"), 0, wxALIGN_CENTER_VERTICAL);
    m_doc = new wxTextCtrl(this, 1831, "", wxDefaultPosition, wxSize(300, -1));
    grid->Add(m_doc, 1, wxEXPAND);
    // The grid has three columns; this empty cell fills the third, so the next label starts a new
    // row.
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(this, wxID_ANY, "Input type"), 0, wxALIGN_CENTER_VERTICAL);
    m_input = new wxChoice(this, 1835);
    for (int i = 0; i < quintar::kCldataEntries; ++i)
        m_input->Append(quintar::CldataEntryText(quintar::CldataDialog::Documentation, i));
    // The entries were appended in index order, so the selection index is the inputEntry value.
    // The selection must follow the appends.
    m_input->SetSelection(start.inputEntry);
    grid->Add(m_input);
    grid->AddSpacer(0);
    grid->AddGrowableCol(1);
    auto* levels = new wxBoxSizer(wxHORIZONTAL);
    const struct {
        int id;
        const char* text;
    } kinds[3] = {{1839, "Minimum"}, {1837, "Full"}, {1840, "Custom"}};
    // wxRB_GROUP on the first button alone ties the three into one exclusive set. The array index,
    // not the control id, becomes the level in Values(): Full gives 1.
    for (int i = 0; i < 3; ++i) {
        m_levels[i] = new wxRadioButton(this, kinds[i].id, kinds[i].text, wxDefaultPosition, wxDefaultSize,
                                        i == 0 ? wxRB_GROUP : 0);
        levels->Add(m_levels[i], 0, wxRIGHT, 8);
    }
    m_levels[0]->SetValue(true);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "Go"), 0, wxALL, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 6);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxEXPAND | wxALL, 8);
    sizer->Add(levels, 0, wxALL, 8);
    sizer->Add(buttons, 0, wxEXPAND);
    SetSizerAndFit(sizer);
    browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowseSyntaxFile(); });
    // This handler runs before wxDialog's own OK handling and does not skip the event, so a false
    // result from Go() keeps the dialog open with its entries.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (Go()) EndModal(wxID_OK);
    }, wxID_OK);
}

quintar::ProjectDocValues CProjectDoc::Values() const {
    quintar::ProjectDocValues v;
    v.syntaxFile = m_syntax->GetValue().utf8_str().data();
    v.docFile = m_doc->GetValue().utf8_str().data();
    v.inputEntry = m_input->GetSelection();
    for (int i = 0; i < 3; ++i)
        if (m_levels[i]->GetValue()) v.level = i;
    return v;
}

bool CProjectDoc::Go() {
    const quintar::ProjectDocValues v = Values();
    CString problem;
    if (!quintar::ApplyProjectDoc(m_ctx, v, problem)) {
        quintar::AppMessageBox(problem.GetString(), nullptr, 0, 48);
        return false;
    }
    // An empty file name can also succeed; there is then no file to report.
    if (!v.docFile.IsEmpty()) fw::SetStatusText(("Documentation written to " + v.docFile).GetString());
    return true;
}

void CProjectDoc::OnBrowseSyntaxFile() {
    // The flag is cleared even if the user cancels, so DocDirectory is read once per run.
    if (g_syntaxFirstUse) {
        g_syntaxFirstUse = false;
        const char* docs = ZelAPI_Get_Mfg()->DocDirectory;
        g_syntaxFolder = wxString::FromUTF8(docs ? docs : "");
        g_syntaxFilter = 0;
    }
    wxFileDialog dialog(this, "Apt Syntax File", g_syntaxFolder, wxEmptyString,
                        "Syntax files (*.syntax)|*.syntax|All Files (*.*)|*.*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    dialog.SetFilterIndex(g_syntaxFilter);
    if (dialog.ShowModal() != wxID_OK) return;
    // Reached after OK only; a cancelled dialog leaves the remembered folder and filter unchanged.
    g_syntaxFolder = wxFileName(dialog.GetPath()).GetPath();
    g_syntaxFilter = dialog.GetFilterIndex();
    m_syntax->SetValue(dialog.GetPath());
}
