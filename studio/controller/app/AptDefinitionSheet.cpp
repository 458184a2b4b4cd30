/*
 * Edits the APT definition in a four-page sheet, with a second dialog for the argument expressions
 * of one command. The sheet loads the model and fills one grid per page; the grids' append and
 * delete callbacks change the model at the same position, which lets ReadGrids copy texts back by
 * index alone. OK goes through Store, which reads the grids and applies the model, and the sheet
 * closes only if that succeeds. The argument dialog works on a copy of the values, and they return
 * to the model only when it ends with OK.
 */
#include "controller/app/AptDefinitionSheet.h"

#include "controller/app/EntryGrid.h"
#include "core/Services.h"

#include "fw/Reporter.h"

#include <wx/button.h>
#include <wx/listbook.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace quintar::controller {

CAptDefCldataIndex::CAptDefCldataIndex(wxWindow* parent, char marker, const std::vector<std::string>& values)
    : wxDialog(parent, 475, "Variable Definition", wxDefaultPosition, wxSize(300, 330),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    m_list = new wxListCtrl(this, ID_LIST, wxDefaultPosition, wxDefaultSize,
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_NO_SORT_HEADER | wxBORDER_SUNKEN);
    m_list->InsertColumn(0, "Index");
    m_list->InsertColumn(1, "Value/Expresiion");
    for (size_t k = 0; k < values.size(); ++k) {
        // Labels count from 1 behind the marker, so with '#' the value at index 0 is shown as
        // "#1".
        const long item = m_list->InsertItem(static_cast<long>(k), wxString::Format("%c%zu", marker, k + 1));
        m_list->SetItem(item, 1, wxString::FromUTF8(values[k]));
    }
    // The editor is a child of the list, so the cell rectangle that BeginEdit gets in list
    // coordinates can be used for its position unchanged.
    m_edit = new wxTextCtrl(m_list, ID_EDIT, "", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    m_edit->Hide();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, ID_OK, "&OK"), 0, wxALL, 4);
    buttons->Add(new wxButton(this, ID_CANCEL, "&Cancel"), 0, wxALL, 4);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_list, 1, wxEXPAND | wxALL, 6);
    top->Add(buttons, 0, wxEXPAND);
    SetSizer(top);
    Layout();
    FitColumns();
    m_list->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        FitColumns();
        e.Skip();
    });
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) { BeginEdit(e.GetIndex()); });
    // Clicking elsewhere commits the text. Skip lets the control do its own focus handling as
    // well.
    m_edit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        EndEdit();
        e.Skip();
    });
    m_edit->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { EndEdit(); });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // Commits a cell that is still being edited, since Values reads only the list and
            // would return the old text.
            EndEdit();
            EndModal(wxID_OK);
        },
        ID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); }, ID_CANCEL);
    // Cancel has its own id here instead of wxID_CANCEL, so Escape must be tied to it explicitly.
    SetEscapeId(ID_CANCEL);
}

// Splits the width three to seven. The second column takes the remainder, so rounding leaves no
// gap: 284 pixels give 85 and 199.
void CAptDefCldataIndex::FitColumns() {
    const int width = m_list->GetClientSize().x;
    m_list->SetColumnWidth(0, width * 3 / 10);
    m_list->SetColumnWidth(1, width - width * 3 / 10);
}

bool CAptDefCldataIndex::BeginEdit(long item) {
    if (item < 0 || item >= m_list->GetItemCount()) return false;
    // A cell still open is committed before the single editor moves, otherwise its text would be
    // overwritten by the new cell's.
    EndEdit();
    wxRect cell;
    m_list->GetSubItemRect(item, 1, cell);
    m_editing = item;
    m_edit->SetValue(m_list->GetItemText(item, 1));
    m_edit->SetSize(cell.x, cell.y, cell.width, m_edit->GetBestSize().y);
    m_edit->Show();
    m_edit->SetFocus();
    m_edit->SelectAll();
    return true;
}

void CAptDefCldataIndex::EndEdit() {
    if (m_editing < 0) return;
    const long item = m_editing;
    // Marked as finished before the editor is hidden, because hiding a focused control can raise
    // the focus event that calls this method again; the second call then returns at the first
    // test.
    m_editing = -1;
    m_list->SetItem(item, 1, m_edit->GetValue());
    m_edit->Hide();
}

// One value per list row, in the order the constructor received them. Text in an open editor is
// not included until EndEdit has run.
std::vector<std::string> CAptDefCldataIndex::Values() const {
    std::vector<std::string> out;
    for (long i = 0; i < m_list->GetItemCount(); ++i)
        out.push_back(m_list->GetItemText(i, 1).utf8_string());
    return out;
}

CAptDefPropertySheet::CAptDefPropertySheet(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Apt Definition Commands", wxDefaultPosition, wxSize(720, 480),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    m_model.Load();
    m_book = new wxListbook(this, wxID_ANY);
    // The pages are added in the order of the Page enum, because SelectPage uses the enum value as
    // the page index.
    m_book->AddPage(WordPage(kMajor), "Major Words");
    m_book->AddPage(WordPage(kMinor), "Minor Words");
    m_book->AddPage(CommandPage(), "Commands");
    m_book->AddPage(WordPage(kString), "String");
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_book, 1, wxEXPAND | wxALL, 4);
    top->Add(buttons, 0, wxEXPAND);
    SetSizer(top);
    Layout();
    Fill();
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // The event is not skipped, so the dialog's default OK handling does not close the
            // sheet after a refused Store.
            if (Store()) EndModal(wxID_OK);
        },
        wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EditFormVariables('#'); }, ID_VARIABLE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EditFormVariables('@'); }, ID_MINOR);
}

// Builds the three word pages, which differ only in their second column: replacement text for
// major and minor words, a check box for strings. The book must already exist, as it is the
// panel's parent.
wxWindow* CAptDefPropertySheet::WordPage(Page page) {
    auto* panel = new wxPanel(m_book);
    const bool strings = page == kString;
    auto* grid = new CEntryGrid(panel, {"Name", strings ? "String" : "Replace"}, strings ? 1 : -1);
    grid->SetWidthParts(strings ? std::vector<int>{65, 35} : std::vector<int>{1, 1});
    auto* s = new wxBoxSizer(wxVERTICAL);
    s->Add(grid, 1, wxEXPAND | wxALL, 4);
    panel->SetSizer(s);
    m_grids[page] = grid;
    // Each new grid entry gets an empty model row at the end, so entry r and model row r remain
    // the same item.
    grid->onAppend = [this, page] {
        if (page == kMajor)
            m_model.major.emplace_back();
        else if (page == kMinor)
            m_model.minor.emplace_back();
        else
            m_model.strings.push_back({"", false});
    };
    grid->onDelete = [this, page](int row) {
        // A negative row becomes a huge unsigned number and fails the size tests below, so nothing
        // is erased for it.
        const auto at = static_cast<size_t>(row);
        if (page == kMajor && at < m_model.major.size()) m_model.major.erase(m_model.major.begin() + row);
        if (page == kMinor && at < m_model.minor.size()) m_model.minor.erase(m_model.minor.begin() + row);
        if (page == kString && at < m_model.strings.size())
            m_model.strings.erase(m_model.strings.begin() + row);
    };
    return panel;
}

wxWindow* CAptDefPropertySheet::CommandPage() {
    auto* panel = new wxPanel(m_book);
    auto* grid = new CEntryGrid(panel, {"Name", "Replace"});
    m_grids[kCommands] = grid;
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // These buttons belong to the panel, but their events travel up the parent chain to the sheet,
    // whose constructor binds both ids.
    buttons->Add(new wxButton(panel, ID_VARIABLE, "&Variable"), 0, wxALL, 4);
    buttons->Add(new wxButton(panel, ID_MINOR, "&Minor"), 0, wxALL, 4);
    auto* s = new wxBoxSizer(wxVERTICAL);
    s->Add(grid, 1, wxEXPAND | wxALL, 4);
    s->Add(buttons, 0);
    panel->SetSizer(s);
    grid->onAppend = [this] { m_model.commands.emplace_back(); };
    grid->onDelete = [this](int row) {
        if (static_cast<size_t>(row) < m_model.commands.size())
            m_model.commands.erase(m_model.commands.begin() + row);
    };
    return panel;
}

// Needs all four grids, so it runs after the pages are built. A string word's flag is passed as
// "1" for checked and as empty text for unchecked.
void CAptDefPropertySheet::Fill() {
    for (const AptWordRow& w : m_model.major)
        m_grids[kMajor]->AddEntry({w.name, w.replacement});
    for (const AptWordRow& w : m_model.minor)
        m_grids[kMinor]->AddEntry({w.name, w.replacement});
    for (const AptCommandRow& c : m_model.commands)
        m_grids[kCommands]->AddEntry({c.input, c.output});
    for (const AptStringRow& s : m_model.strings)
        m_grids[kString]->AddEntry({s.name, s.asString ? "1" : ""});
}

void CAptDefPropertySheet::SelectPage(Page page) {
    m_book->SetSelection(static_cast<size_t>(page));
}

// The grids' texts into the model's rows, which the grids' callbacks keep in step.
void CAptDefPropertySheet::ReadGrids() {
    // Text in a cell that is still open has not reached its grid yet, so every grid is committed
    // before any is read.
    for (CEntryGrid* g : m_grids)
        g->CommitEdit();
    for (int page : {kMajor, kMinor}) {
        auto& rows = page == kMajor ? m_model.major : m_model.minor;
        // Bounded by both counts, so a grid and a model of different length never lead to an
        // access past the rows.
        for (int r = 0; r < m_grids[page]->EntryCount() && static_cast<size_t>(r) < rows.size(); ++r)
            rows[static_cast<size_t>(r)] = {m_grids[page]->Text(r, 0), m_grids[page]->Text(r, 1)};
    }
    for (int r = 0; r < m_grids[kString]->EntryCount() && static_cast<size_t>(r) < m_model.strings.size();
         ++r)
        m_model.strings[static_cast<size_t>(r)] = {m_grids[kString]->Text(r, 0),
                                                   m_grids[kString]->Checked(r, 1)};
    for (int r = 0; r < m_grids[kCommands]->EntryCount() && static_cast<size_t>(r) < m_model.commands.size();
         ++r) {
        // Only the two texts are assigned, while word rows are replaced whole. Anything else held
        // in the command row is left as it was.
        AptCommandRow& c = m_model.commands[static_cast<size_t>(r)];
        c.input = m_grids[kCommands]->Text(r, 0);
        c.output = m_grids[kCommands]->Text(r, 1);
    }
}

void CAptDefPropertySheet::EditFormVariables(char marker) {
    // Brings the model up to date first, so a command typed a moment ago is already seen by the
    // tests and by Arguments below.
    ReadGrids();
    const int row = m_grids[kCommands]->CurrentEntry();
    if (row < 0) return;
    const auto at = static_cast<size_t>(row);
    // Arguments can be edited only once both the input and the output statement are filled in.
    if (m_model.commands[at].input.empty() || m_model.commands[at].output.empty()) return;
    CAptDefCldataIndex dialog(this, marker, m_model.Arguments(at, marker));
    if (dialog.ShowModal() == wxID_OK) m_model.SetArguments(at, marker, dialog.Values());
}

// The model's own error text is shown when Apply refuses. The grids keep their content, so the
// user can correct it and press OK again.
bool CAptDefPropertySheet::Store() {
    ReadGrids();
    std::string error;
    if (!m_model.Apply(&error)) {
        AppMessageBox(error.c_str(), nullptr, 0, ::MB_ICONERROR);
        return false;
    }
    return true;
}

void ShowAptDefinitionCommands(wxWindow* parent) {
    if (!GetActiveProjectDoc()) return;
    CAptDefPropertySheet sheet(parent);
    sheet.ShowModal();
}

} // namespace quintar::controller
