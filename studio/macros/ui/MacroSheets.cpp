/*
 * Builds the dialogs for error definitions, free variables, list variables and the macro library.
 * Their constructors fill the controls from the active project's context, directly or through a
 * model, and OK carries the values back. The two grid dialogs save an open cell edit before they
 * read the cells, while the free variable dialog passes edits to its model at once. Controls are
 * matched to values by array position and some buttons are found by numeric id, so the
 * constructors' tables and the methods that read or show values have to change together.
 */
#include "macros/ui/MacroSheets.h"

#include "macros/ui/MacroManagerPane.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace quintar {

namespace {

GlVar ActiveContext() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    return doc ? doc->Context() : nullptr;
}

wxString Wx(const std::string& s) {
    return wxString::FromUTF8(s);
}

// The OK handler does not call Skip, so wxDialog's own closing on wxID_OK does not run and the ok
// function decides when the dialog ends. Cancel has no handler here and keeps the default closing.
// The function is copied into the handler, so a temporary may be passed.
wxSizer* OkCancel(wxDialog* dialog, const std::function<void()>& ok) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* okButton = new wxButton(dialog, wxID_OK, "OK");
    row->Add(okButton, 0, wxALL, 4);
    row->Add(new wxButton(dialog, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
    okButton->Bind(wxEVT_BUTTON, [ok](wxCommandEvent&) { ok(); });
    return row;
}

} // namespace

// ---- error definitions ----

CErrorDefPropertySheet::CErrorDefPropertySheet(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "System and User Error Definitions", wxDefaultPosition, wxSize(980, 560),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    GlVar context = ActiveContext();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_pages = new wxNotebook(this, wxID_ANY);
    // The user grid gets one row more than there are messages, the blank one for new entries; the
    // system grid has none. ReadRows must be told the same difference through skipLast.
    m_system = MakeGrid(m_pages, ErrorMessageRows(context, true), false);
    m_user = MakeGrid(m_pages, ErrorMessageRows(context, false), true);
    m_user->SetId(2405);
    m_pages->AddPage(m_system, "System Error Definition", true);
    m_pages->AddPage(m_user, "User Error Definition");
    m_pages->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
        // The flag lets WriteErrorDefinitionFiles leave out a page that was not shown. The range
        // test keeps wxNOT_FOUND, which is -1, from indexing m_shown.
        if (e.GetSelection() >= 0 && e.GetSelection() < 2) m_shown[e.GetSelection()] = true;
        e.Skip();
    });
    // A blank row always ends the user grid.
    m_user->Bind(wxEVT_GRID_CELL_CHANGED, [this](wxGridEvent& e) {
        // With three messages the blank row is row 3, and a change there adds row 4 as the new
        // blank. Row 3 is then no longer the last, so ReadRows includes it.
        if (e.GetRow() == m_user->GetNumberRows() - 1) {
            m_user->AppendRows(1);
            const int r = m_user->GetNumberRows() - 1;
            m_user->SetCellValue(r, 0, "-1");
            for (int c = 2; c < kErrorColumnCount; ++c)
                m_user->SetCellEditor(r, c, new wxGridCellBoolEditor);
            for (int c = 2; c < kErrorColumnCount; ++c)
                m_user->SetCellRenderer(r, c, new wxGridCellBoolRenderer);
        }
        e.Skip();
    });
    sizer->Add(m_pages, 1, wxEXPAND | wxALL, 4);
    sizer->Add(OkCancel(this,
                        [this] {
                            WriteErrorDefinitionFiles();
                            EndModal(wxID_OK);
                        }),
               0, wxALIGN_RIGHT);
    SetSizer(sizer);
}

// Column 0 holds the id, column 1 the text and the columns from 2 on one flag apiece, so flag f
// sits in column f + 2. ReadRows and the handler that appends rows depend on this layout.
wxGrid* CErrorDefPropertySheet::MakeGrid(wxWindow* parent, const std::vector<ErrorMessageRow>& rows,
                                         bool blankRow) {
    auto* grid = new wxGrid(parent, wxID_ANY);
    const int count = static_cast<int>(rows.size()) + (blankRow ? 1 : 0);
    grid->CreateGrid(count, kErrorColumnCount);
    grid->HideRowLabels();
    const auto& titles = ErrorColumnTitles();
    for (int c = 0; c < kErrorColumnCount; ++c) {
        grid->SetColLabelValue(c, wxString::FromUTF8(titles[static_cast<size_t>(c)].GetString()));
        grid->SetColSize(c, c == 1 ? 380 : 40);
        if (c >= 2) {
            auto* attr = new wxGridCellAttr;
            attr->SetEditor(new wxGridCellBoolEditor);
            attr->SetRenderer(new wxGridCellBoolRenderer);
            grid->SetColAttr(c, attr);
        }
    }
    for (int r = 0; r < count; ++r) {
        const ErrorMessageRow row =
            r < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(r)] : ErrorMessageRow();
        grid->SetCellValue(r, 0, wxString::Format("%d", row.id));
        grid->SetCellValue(r, 1, Wx(row.text));
        for (int f = 0; f < kErrorFlagCount; ++f)
            grid->SetCellValue(r, f + 2, row.flags[static_cast<size_t>(f)] ? "1" : "");
    }
    return grid;
}

std::vector<ErrorMessageRow> CErrorDefPropertySheet::ReadRows(wxGrid* grid, bool skipLast) const {
    // Text in an open cell editor is not yet in the table, so it is saved first. This must stay
    // before the row count: saving into the blank row fires the change event, which appends
    // another row, and skipLast then drops that one and not the typed entry.
    if (grid->IsCellEditControlEnabled()) grid->SaveEditControlValue();
    std::vector<ErrorMessageRow> rows;
    const int count = grid->GetNumberRows() - (skipLast ? 1 : 0);
    for (int r = 0; r < count; ++r) {
        ErrorMessageRow row;
        row.id = static_cast<int>(ZelAPI_POST_GetRel(grid->GetCellValue(r, 0).utf8_string().c_str()));
        row.text = grid->GetCellValue(r, 1).utf8_string();
        for (int f = 0; f < kErrorFlagCount; ++f) {
            const wxString v = grid->GetCellValue(r, f + 2);
            row.flags[static_cast<size_t>(f)] = !v.empty() && v != "0";
        }
        rows.push_back(row);
    }
    return rows;
}

// Sets the flag itself, because selecting the page already in front need not send a change event.
// The page must be 0 or 1, as m_shown is indexed without a test.
void CErrorDefPropertySheet::SelectPage(int page) {
    m_pages->SetSelection(static_cast<size_t>(page));
    m_shown[page] = true;
}

// The grids go into the context first, since the file routine gets only the context and the
// folder. A missing folder or a failed write is reported when the new rows are already applied.
bool CErrorDefPropertySheet::WriteErrorDefinitionFiles() {
    GlVar context = ActiveContext();
    if (!context) return false;
    if (m_shown[0]) ApplyErrorMessageRows(context, true, ReadRows(m_system, false));
    if (m_shown[1]) ApplyErrorMessageRows(context, false, ReadRows(m_user, true));
    const ZelMfg* mfg = ZelAPI_Get_Mfg();
    const std::string folder = mfg && mfg->ErrDirectory ? mfg->ErrDirectory : "";
    std::string error;
    if (folder.empty()) error = "No error folder is set in the preferences.";
    // The quintar:: prefix is needed because the method of the same name hides the free function
    // inside the class. An error set above stops the write and goes straight to the message box.
    if (error.empty() && quintar::WriteErrorDefinitionFiles(context, folder, &error)) return true;
    AppMessageBox(error.c_str(), nullptr, 0, 16);
    return false;
}

// ---- free variables ----

CFreeVarDlg::CFreeVarDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, " Free Variable Definition") {
    // The position in the tables below decides which value a control stands for: ReadValues and
    // ShowValues use m_texts, m_numbers and m_options by index. Moving an entry here alone would
    // make two values change places.
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 4, 8);
    const std::pair<int, const char*> texts[] = {{1947, "Allowed Start Characters"},
                                                 {1948, "Allowed End Characters"},
                                                 {1949, "Allowed Characters"},
                                                 {1950, "Must Start With"},
                                                 {1952, "Must End With"},
                                                 {1840, "Check Macro"},
                                                 {1327, "Active Macro"}};
    for (size_t i = 0; i < m_texts.size(); ++i) {
        grid->Add(new wxStaticText(this, wxID_ANY, texts[i].second));
        grid->Add(m_texts[i] = new wxTextCtrl(this, texts[i].first, "", wxDefaultPosition, wxSize(220, -1)));
    }
    const std::pair<int, const char*> numbers[] = {{1839, "Minimum Length"},
                                                   {1849, "Maximum Length"},
                                                   {1595, "From"},
                                                   {1597, "To"},
                                                   {1596, "Initial Value"},
                                                   {1598, "Not Exist Value"},
                                                   {1599, "Not Exist Condition Value"}};
    for (size_t i = 0; i < m_numbers.size(); ++i) {
        grid->Add(new wxStaticText(this, wxID_ANY, numbers[i].second));
        grid->Add(m_numbers[i] =
                      new wxTextCtrl(this, numbers[i].first, "", wxDefaultPosition, wxSize(120, -1)));
    }
    sizer->Add(grid, 0, wxALL, 8);
    const std::pair<int, const char*> options[] = {{1438, "Allow Index Variable"},
                                                   {1874, "Create With Initial Value"},
                                                   {1955, "Vacancy Variable"},
                                                   {1956, "Allow String"},
                                                   {1953, "Not Exist"},
                                                   {1954, "Not Exist Condition"}};
    for (size_t i = 0; i < m_options.size(); ++i) {
        sizer->Add(m_options[i] = new wxCheckBox(this, options[i].first, options[i].second), 0, wxLEFT, 8);
        // SetValue on a wxCheckBox sends no event, so no m_filling test is needed. UpdateControls
        // follows because an option can change which number fields the model enables.
        m_options[i]->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            m_model.Edit(ReadValues());
            UpdateControls();
        });
    }
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    const std::pair<int, const char*> keys[] = {{1785, "Back"}, {1782, "Next"},          {1904, "Delete"},
                                                {1298, "New"},  {wxID_CANCEL, "Cancel"}, {wxID_OK, "OK"}};
    for (const auto& [id, label] : keys) {
        auto* b = new wxButton(this, id, label);
        buttons->Add(b, 0, wxALL, 4);
        // Cancel keeps the dialog's default closing; the other buttons share Press. The id is
        // captured as id = id because a C++17 lambda cannot capture a structured binding by its
        // plain name.
        if (id != wxID_CANCEL) b->Bind(wxEVT_BUTTON, [this, id = id](wxCommandEvent&) { Press(id); });
    }
    sizer->Add(buttons, 0, wxALIGN_RIGHT);
    SetSizerAndFit(sizer);
    for (wxTextCtrl* t : m_texts)
        t->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            if (!m_filling) m_model.Edit(ReadValues());
        });
    for (wxTextCtrl* t : m_numbers)
        t->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            if (!m_filling) m_model.Edit(ReadValues());
        });
    // The callback is in place before OnInitDialog, so the model can ask from its first step.
    // ShowValues comes last, when the controls exist and the model has been set up.
    m_model.ask = [](const char* q) { return AppMessageBox(q, nullptr, 3, 32); };
    m_model.OnInitDialog(ActiveContext());
    ShowValues();
}

// Text that is not wholly a number falls back to a default, 1 for the lengths and 0 for the rest.
// A minimum length of "12" gives 12; "12a" or an empty field gives 1. No message appears, because
// this also runs while the user is typing.
FreeVarValues CFreeVarDlg::ReadValues() const {
    FreeVarValues v;
    for (size_t i = 0; i < m_texts.size(); ++i)
        v.texts[i] = m_texts[i]->GetValue().utf8_string();
    long n = 0;
    double d = 0;
    v.minLength = m_numbers[0]->GetValue().ToLong(&n) ? static_cast<int>(n) : 1;
    v.maxLength = m_numbers[1]->GetValue().ToLong(&n) ? static_cast<int>(n) : 1;
    v.from = m_numbers[2]->GetValue().ToLong(&n) ? static_cast<int>(n) : 0;
    v.to = m_numbers[3]->GetValue().ToLong(&n) ? static_cast<int>(n) : 0;
    // ToCDouble expects a point as decimal sign in any locale, matching FromCDouble in ShowValues:
    // "1.5" gives 1.5, while "1,5" fails and gives 0.
    v.initial = m_numbers[4]->GetValue().ToCDouble(&d) ? d : 0;
    v.notExist = m_numbers[5]->GetValue().ToCDouble(&d) ? d : 0;
    v.notExistCondition = m_numbers[6]->GetValue().ToCDouble(&d) ? d : 0;
    v.allowIndex = m_options[0]->GetValue();
    v.createWithInitial = m_options[1]->GetValue();
    v.vacancy = m_options[2]->GetValue();
    v.allowString = m_options[3]->GetValue();
    v.notExistOn = m_options[4]->GetValue();
    v.notExistConditionOn = m_options[5]->GetValue();
    return v;
}

// Here v refers to the model's own values, so an edit event during filling could overwrite values
// not shown yet with old control contents. ChangeValue sends no text event, and m_filling blocks
// the handlers as well.
void CFreeVarDlg::ShowValues() {
    m_filling = true;
    const FreeVarValues& v = m_model.values;
    for (size_t i = 0; i < m_texts.size(); ++i)
        m_texts[i]->ChangeValue(Wx(v.texts[i]));
    m_numbers[0]->ChangeValue(wxString::Format("%d", v.minLength));
    m_numbers[1]->ChangeValue(wxString::Format("%d", v.maxLength));
    m_numbers[2]->ChangeValue(wxString::Format("%d", v.from));
    m_numbers[3]->ChangeValue(wxString::Format("%d", v.to));
    m_numbers[4]->ChangeValue(wxString::FromCDouble(v.initial));
    m_numbers[5]->ChangeValue(wxString::FromCDouble(v.notExist));
    m_numbers[6]->ChangeValue(wxString::FromCDouble(v.notExistCondition));
    const bool options[] = {v.allowIndex,  v.createWithInitial, v.vacancy,
                            v.allowString, v.notExistOn,        v.notExistConditionOn};
    for (size_t i = 0; i < m_options.size(); ++i)
        m_options[i]->SetValue(options[i]);
    m_filling = false;
    UpdateControls();
}

// The model decides what can be edited; From and To share one condition. New, OK and Cancel are
// not touched. FindWindow gives null for an unknown id, so this may run only once the buttons
// 1785, 1782 and 1904 exist.
void CFreeVarDlg::UpdateControls() {
    const bool on = m_model.fieldsEnabled;
    for (wxTextCtrl* t : m_texts)
        t->Enable(on);
    m_numbers[0]->Enable(on);
    m_numbers[1]->Enable(on);
    m_numbers[2]->Enable(m_model.FromToEnabled());
    m_numbers[3]->Enable(m_model.FromToEnabled());
    m_numbers[4]->Enable(m_model.InitialEnabled());
    m_numbers[5]->Enable(m_model.NotExistEnabled());
    m_numbers[6]->Enable(m_model.NotExistConditionEnabled());
    for (wxCheckBox* c : m_options)
        c->Enable(on);
    FindWindow(1785)->Enable(m_model.backEnabled);
    FindWindow(1782)->Enable(m_model.nextEnabled);
    FindWindow(1904)->Enable(m_model.deleteEnabled);
}

void CFreeVarDlg::Press(int id) {
    switch (id) {
    case 1785:
        m_model.OnBack();
        break;
    case 1782:
        m_model.OnNext();
        break;
    case 1904:
        m_model.OnDelete();
        break;
    case 1298:
        m_model.OnNew();
        break;
    case wxID_OK:
        m_model.OnOK();
        if (IsModal()) EndModal(wxID_OK);
        return;
    default:
        return;
    }
    // Back, Next, Delete and New can leave the model with other values, so the controls are filled
    // again; OK has returned before this.
    ShowValues();
}

// ---- list variables ----

CListVariableDlg::CListVariableDlg(wxWindow* parent, ZelStrNode* variables)
    : wxDialog(parent, wxID_ANY, "Variables", wxDefaultPosition, wxSize(700, 400),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    // The model needs the variables before OnInitDialog, and the grid takes its size from the
    // model's titles and rows, so the order of these steps matters.
    m_model.variables = variables;
    m_model.OnInitDialog(ActiveContext());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_grid = new wxGrid(this, 2405);
    const auto titles = m_model.ColumnTitles();
    m_grid->CreateGrid(static_cast<int>(m_model.rows.size()), static_cast<int>(titles.size()));
    m_grid->HideRowLabels();
    // A width of 680 is shared out with 60 as the least: 5 titles give 136 each, while 12 would
    // give 56 and get 60. The division needs at least one title.
    const int width = std::max(60, 680 / static_cast<int>(titles.size()));
    for (size_t c = 0; c < titles.size(); ++c) {
        m_grid->SetColLabelValue(static_cast<int>(c), wxString::FromUTF8(titles[c].GetString()));
        m_grid->SetColSize(static_cast<int>(c), width);
    }
    for (size_t r = 0; r < m_model.rows.size(); ++r) {
        const auto& row = m_model.rows[r];
        const int gr = static_cast<int>(r);
        m_grid->SetCellValue(gr, 0, Wx(row.text));
        m_grid->SetReadOnly(gr, 0, true);
        m_grid->SetCellBackgroundColour(gr, 0, wxColour(248, 248, 248));
        for (int c = 0; c < m_model.columns; ++c) {
            m_grid->SetCellValue(gr, c + 1, Wx(row.cells[static_cast<size_t>(c)]));
            // A row may have fewer fields than the model has columns. With 4 columns and 2 fields,
            // cells 2 and 3, in grid columns 3 and 4, are greyed and locked.
            if (c >= row.fields) {
                m_grid->SetReadOnly(gr, c + 1, true);
                m_grid->SetCellBackgroundColour(gr, c + 1, wxColour(216, 216, 216));
            }
        }
    }
    sizer->Add(m_grid, 1, wxEXPAND | wxALL, 4);
    sizer->Add(OkCancel(this,
                        [this] {
                            if (PressOk()) EndModal(wxID_OK);
                        }),
               0, wxALIGN_LEFT);
    SetSizer(sizer);
}

// Copies the grid back into the model, grid column c + 1 being cell c, and lets OnOK judge the
// result. On false the OK handler leaves the dialog open with the entries still in the grid.
bool CListVariableDlg::PressOk() {
    if (m_grid->IsCellEditControlEnabled()) m_grid->SaveEditControlValue();
    for (size_t r = 0; r < m_model.rows.size(); ++r)
        for (int c = 0; c < m_model.columns; ++c)
            m_model.rows[r].cells[static_cast<size_t>(c)] =
                m_grid->GetCellValue(static_cast<int>(r), c + 1).utf8_string();
    return m_model.OnOK();
}

// ---- macro library ----

CMacroMSPDlg::CMacroMSPDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "MSP Interface") {
    const MacroLibrarySetting s = ReadMacroLibrary(ActiveContext());
    // No control shows this value; it is kept so that Setting can hand it back and OK does not
    // lose it.
    m_flag6 = s.flag6;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, 2026, "File name or environment variable"), 0, wxALL, 4);
    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    m_file = new wxTextCtrl(this, 2023, Wx(s.file), wxDefaultPosition, wxSize(360, -1));
    m_browse = new wxButton(this, wxID_ANY, "...", wxDefaultPosition, wxSize(32, -1));
    fileRow->Add(m_file, 1, wxALL, 2);
    fileRow->Add(m_browse, 0, wxALL, 2);
    sizer->Add(fileRow, 0, wxEXPAND);
    const std::pair<int, const char*> kinds[] = {
        {2029, "Absolute path"}, {1457, "Relative path to project"}, {1458, "Environment variable"}};
    for (size_t i = 0; i < m_kinds.size(); ++i) {
        m_kinds[i] = new wxRadioButton(this, kinds[i].first, kinds[i].second, wxDefaultPosition,
                                       wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        sizer->Add(m_kinds[i], 0, wxLEFT, 8);
        m_kinds[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { SetPathKind(static_cast<int>(i)); });
    }
    // The stored kind is clamped before it indexes m_kinds, so 7 would select the third button.
    // SetValue sends no event, so opening the dialog does not convert the file name.
    m_kinds[static_cast<size_t>(std::clamp(s.pathKind, 0, 2))]->SetValue(true);
    sizer->Add(new wxStaticText(this, 2028, "Replacement String"), 0, wxALL, 4);
    m_replacement = new wxTextCtrl(this, 1002, Wx(s.replacement));
    sizer->Add(m_replacement, 0, wxEXPAND | wxALL, 2);
    const char* labels[] = {"Original macro INIT/*", "Original macro INIT_CFG/*",
                            "Original macro FINI_CFG/*"};
    const int ids[] = {2031, 2034, 2035};
    const int values[] = {s.init, s.initCfg, s.finiCfg};
    for (size_t i = 0; i < m_processing.size(); ++i) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(this, wxID_ANY, labels[i]), 1, wxALL, 4);
        m_processing[i] = new wxChoice(this, ids[i]);
        for (const char* item : {"Process before MSP macros", "Do not process", "Process after MSP macros"})
            m_processing[i]->Append(item);
        // The position in the list is the stored value: 0 before, 1 not at all, 2 after. Values
        // outside are clamped because the list has no such entry, and Setting reads the position
        // back.
        m_processing[i]->SetSelection(std::clamp(values[i], 0, 2));
        row->Add(m_processing[i], 0, wxALL, 2);
        sizer->Add(row, 0, wxEXPAND);
    }
    auto* checks = new wxBoxSizer(wxHORIZONTAL);
    checks->Add(m_protect = new wxCheckBox(this, 1698, "Protect"), 0, wxALL, 4);
    checks->Add(m_hide = new wxCheckBox(this, 2024, "Hide"), 0, wxALL, 4);
    checks->Add(m_save = new wxCheckBox(this, 2025, "Save"), 0, wxALL, 4);
    m_protect->SetValue(s.protect);
    m_hide->SetValue(s.hide);
    m_save->SetValue(s.save);
    sizer->Add(checks);
    sizer->Add(OkCancel(this, [this] { PressOk(); }), 0, wxALIGN_RIGHT);
    SetSizerAndFit(sizer);
    m_browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        const int kind = m_kinds[2]->GetValue() ? 2 : m_kinds[1]->GetValue() ? 1 : 0;
        if (kind == kMspEnvironment) return;
        wxFileDialog dialog(this, "Library", "", "",
                            "Library Files (*.ce,*.lib,*.prj)|*.ce;*.lib;*.prj|All Files (*.*)|*", wxFD_OPEN);
        if (dialog.ShowModal() != wxID_OK) return;
        m_file->ChangeValue(Wx(ConvertLibraryPath(ActiveContext(), dialog.GetPath().utf8_string(), kind)));
    });
}

// The typed file is converted to the new kind at once, so text and radio button agree. With the
// environment kind the text stays as it is, since the name of a variable is not a path. The kind
// must be 0 to 2, as it indexes m_kinds.
void CMacroMSPDlg::SetPathKind(int kind) {
    m_kinds[static_cast<size_t>(kind)]->SetValue(true);
    m_browse->SetLabel("...");
    if (kind != kMspEnvironment)
        m_file->ChangeValue(Wx(ConvertLibraryPath(ActiveContext(), m_file->GetValue().utf8_string(), kind)));
}

MacroLibrarySetting CMacroMSPDlg::Setting() const {
    MacroLibrarySetting s;
    s.file = m_file->GetValue().utf8_string();
    s.replacement = m_replacement->GetValue().utf8_string();
    s.pathKind = m_kinds[2]->GetValue() ? 2 : m_kinds[1]->GetValue() ? 1 : 0;
    s.protect = m_protect->GetValue();
    s.hide = m_hide->GetValue();
    s.save = m_save->GetValue();
    s.flag6 = m_flag6;
    s.init = m_processing[0]->GetSelection();
    s.initCfg = m_processing[1]->GetSelection();
    s.finiCfg = m_processing[2]->GetSelection();
    return s;
}

// The setting is applied before the refresh, so the pane is filled from the new state. The dialog
// can run without a pane, hence the test.
void CMacroMSPDlg::PressOk() {
    ApplyMacroLibrary(ActiveContext(), Setting());
    if (CDynamicPaneMacroMgr* pane = MacroManagerPane()) pane->RefreshMacroList();
    if (IsModal()) EndModal(wxID_OK);
}

} // namespace quintar
