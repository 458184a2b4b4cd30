/*
 * Edits the statements, conditions and arguments kept for one function code, either standalone or
 * as a wizard step. The model is the source of what is shown: ShowItems redraws the list, the two
 * edits and the argument grid from it. The grid's texts return to the model only through
 * StoreArguments, which writes to the current item and so has to run before that item changes. A
 * negative current index means no item is selected. In the wizard, the button that ends the dialog
 * leaves its result in the shared wizard state.
 */
#include "controller/app/AptStatementsDlg.h"

#include "core/NewPostWizard.h"
#include "core/Services.h"

#include "fw/Reporter.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace quintar::controller {
namespace {

wxString Wx(const std::string& s) {
    return wxString::FromUTF8(s);
}

} // namespace

CAptDefDlg::CAptDefDlg(wxWindow* parent, NewPostWizardState* wizard)
    : wxDialog(parent, 383, "Apt definition", wxDefaultPosition, wxSize(860, 560),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_wizard(wizard) {
    m_codes = new wxChoice(this, ID_CODES);
    for (const std::string& code : AptFunctionCodes())
        m_codes->Append(Wx(code));
    m_list = new wxListCtrl(this, ID_LIST, wxDefaultPosition, wxDefaultSize,
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
    auto* images = new wxImageList(16, 16);
    // Image 0 marks an ordinary row and image 1 the current one; ShowItems picks them by these
    // positions.
    images->Add(wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_LIST, wxSize(16, 16)));
    images->Add(wxArtProvider::GetBitmap(wxART_GO_FORWARD, wxART_LIST, wxSize(16, 16)));
    // Assigning hands the image list over to the control, which deletes it; SetImageList would
    // leave that to this dialog.
    m_list->AssignImageList(images, wxIMAGE_LIST_SMALL);
    m_list->InsertColumn(0, "Apt Statment", wxLIST_FORMAT_LEFT,
                         m_list->GetTextExtent("Apt Statment" + wxString(' ', 14)).x);
    m_list->InsertColumn(1, "Condition", wxLIST_FORMAT_LEFT,
                         m_list->GetTextExtent("Condition" + wxString(' ', 41)).x);
    auto* frame = new wxStaticBoxSizer(wxVERTICAL, this, "Arguments ");
    m_grid = new wxGrid(frame->GetStaticBox(), ID_GRID);
    m_grid->CreateGrid(0, 2);
    m_grid->HideRowLabels();
    m_grid->SetColLabelValue(0, "No.");
    m_grid->SetColLabelValue(1, "From");
    m_grid->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        // Both columns get half the width less one pixel, but at least 40: a client width of 300
        // gives 149 each.
        const int half = std::max(m_grid->GetClientSize().x / 2 - 1, 40);
        m_grid->SetColSize(0, half);
        m_grid->SetColSize(1, half);
        e.Skip();
    });
    frame->Add(m_grid, 1, wxEXPAND | wxALL, 2);
    m_statement = new wxTextCtrl(this, ID_STATEMENT);
    m_condition = new wxTextCtrl(this, ID_CONDITION);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(m_codes, 0, wxEXPAND | wxALL, 4);
    left->Add(m_list, 1, wxEXPAND | wxALL, 4);
    auto* edits = new wxFlexGridSizer(2, 4, 4);
    edits->AddGrowableCol(1);
    edits->Add(new wxStaticText(this, wxID_ANY, "Statement"), 0, wxALIGN_CENTER_VERTICAL);
    edits->Add(m_statement, 1, wxEXPAND);
    edits->Add(new wxStaticText(this, wxID_ANY, "Condition"), 0, wxALIGN_CENTER_VERTICAL);
    edits->Add(m_condition, 1, wxEXPAND);
    left->Add(edits, 0, wxEXPAND | wxALL, 4);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const std::pair<int, const char*> commands[] = {
        {ID_ADD, "&Add"},   {ID_MODIFY, "&Modify"},    {ID_DELETE, "De&lete"}, {ID_UP, "&Up"},
        {ID_DOWN, "&Down"}, {ID_MODE_USE, "MODE/USE"}, {ID_APPLY, "APPLY"}};
    for (const auto& [id, label] : commands)
        row->Add(new wxButton(this, id, label), 0, wxALL, 2);
    left->Add(row, 0, wxALL, 2);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(frame, 1, wxEXPAND | wxALL, 4);
    auto* ends = new wxBoxSizer(wxHORIZONTAL);
    ends->AddStretchSpacer();
    if (m_wizard) {
        ends->Add(new wxButton(this, ID_BACK, "Back"), 0, wxALL, 4);
        ends->Add(new wxButton(this, ID_CLOSE, "Close"), 0, wxALL, 4);
    } else {
        ends->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 4);
        ends->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
    }
    right->Add(ends, 0, wxEXPAND);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(left, 3, wxEXPAND);
    top->Add(right, 2, wxEXPAND);
    SetSizer(top);
    Layout();

    if (m_codes->GetCount() > 0) {
        m_codes->SetSelection(0);
        // SetSelection sends no event, so the first code's statements have to be loaded by a
        // direct call.
        OnChooseCode();
    }
    // Covers the case of an empty code list, where OnChooseCode and with it ShowItems have not
    // run.
    UpdateButtons();
    // The wizard step sits at the parent's right edge, the standalone dialog 30 percent across and
    // 33 percent down. With the parent at x 100, a client width of 1200 and a dialog width of 860,
    // that gives x 440 in the wizard and 460 standalone.
    if (parent) {
        const wxRect area = parent->GetScreenRect();
        const wxSize client = parent->GetClientSize();
        if (m_wizard)
            SetPosition(wxPoint(area.x + client.x - GetSize().x, area.y));
        else
            SetPosition(wxPoint(area.x + client.x * 30 / 100, area.y + client.y * 33 / 100));
    }

    m_codes->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnChooseCode(); });
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED,
                 [this](wxListEvent& e) { SelectItem(static_cast<int>(e.GetIndex())); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); }, ID_ADD);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnModify(); }, ID_MODIFY);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); }, ID_DELETE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnMove(true); }, ID_UP);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnMove(false); }, ID_DOWN);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnModeUse(); }, ID_MODE_USE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnApply(); }, ID_APPLY);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(kWizardNone); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(kWizardBack); }, ID_BACK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(kWizardClose); }, ID_CLOSE);
}

// Lets code pick a function code as the user would. The match is case-sensitive, and an unknown
// code leaves the selection and the model untouched.
bool CAptDefDlg::ChooseCode(const std::string& code) {
    const int at = m_codes->FindString(Wx(code), true);
    if (at == wxNOT_FOUND) return false;
    m_codes->SetSelection(at);
    OnChooseCode();
    return true;
}

void CAptDefDlg::OnChooseCode() {
    // The edits are emptied here because ShowItems writes them only when there is a current item;
    // otherwise the previous code's text would remain.
    m_statement->Clear();
    m_condition->Clear();
    m_model.Choose(m_codes->GetStringSelection().utf8_string());
    ShowItems();
}

// Copies the grid into the current item. The grid must still be showing that item, so callers run
// this before they change current or the list.
void CAptDefDlg::StoreArguments() {
    if (m_model.current < 0) return;
    // An open cell editor holds text that GetCellValue does not return yet.
    if (m_grid->IsCellEditControlEnabled()) m_grid->SaveEditControlValue();
    AptStatementItem& item = m_model.items[static_cast<size_t>(m_model.current)];
    // The statement decides how many arguments are kept, not the grid. If it takes three and the
    // grid has two rows, the third is stored empty; surplus grid rows are ignored.
    const int count = CountStatementArguments(item.statement);
    item.arguments.assign(static_cast<size_t>(count), "");
    for (int r = 0; r < count && r < m_grid->GetNumberRows(); ++r)
        item.arguments[static_cast<size_t>(r)] =
            m_grid->GetCellValue(r, 1).Strip(wxString::both).utf8_string();
}

// The list, the edits and the grid from the model.
void CAptDefDlg::ShowItems() {
    // Rebuilding and selecting rows raises selection events that lead to SelectItem. The flag
    // makes it ignore them, so it neither stores a half-built grid nor starts another redraw.
    m_suspend = true;
    m_list->DeleteAllItems();
    for (size_t i = 0; i < m_model.items.size(); ++i) {
        const AptStatementItem& item = m_model.items[i];
        const long at = m_list->InsertItem(static_cast<long>(i), Wx(item.statement),
                                           static_cast<int>(i) == m_model.current ? 1 : 0);
        m_list->SetItem(at, 1, Wx(item.condition));
        for (int c = 0; c < 2; ++c) {
            // Columns only grow. The needed width is the text plus the width of "WWW" as a margin,
            // so a text of 100 pixels with a 30 pixel margin asks for 130.
            const int width = m_list->GetTextExtent(c ? Wx(item.condition) : Wx(item.statement)).x +
                              m_list->GetTextExtent("WWW").x;
            if (width > m_list->GetColumnWidth(c)) m_list->SetColumnWidth(c, width);
        }
    }
    // Without a current item the edits are left alone, which keeps a statement being typed.
    if (m_model.current >= 0) {
        const AptStatementItem& item = m_model.items[static_cast<size_t>(m_model.current)];
        m_list->SetItemState(m_model.current, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        m_statement->ChangeValue(Wx(item.statement));
        m_condition->ChangeValue(Wx(item.condition));
    }
    ShowArguments();
    UpdateButtons();
    m_suspend = false;
}

void CAptDefDlg::ShowArguments() {
    if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
    std::vector<std::string> values;
    if (m_model.current >= 0) {
        values = m_model.items[static_cast<size_t>(m_model.current)].arguments;
    } else {
        // Nothing current: the defaults of the statement being typed.
        AptStatementsModel preview;
        // A throwaway model works out the arguments, so the real list is not touched. If it
        // refuses the text, the grid stays empty.
        if (preview.Add(m_statement->GetValue().utf8_string(), "")) values = preview.items[0].arguments;
    }
    m_grid->AppendRows(static_cast<int>(values.size()));
    for (size_t n = 0; n < values.size(); ++n) {
        const int r = static_cast<int>(n);
        // Numbers start at 1, so the argument at index 0 is "#1". The column is read-only because
        // StoreArguments goes by row position and never reads it.
        m_grid->SetCellValue(r, 0, wxString::Format("#%d", r + 1));
        m_grid->SetReadOnly(r, 0);
        m_grid->SetCellValue(r, 1, Wx(values[n]));
    }
}

void CAptDefDlg::UpdateButtons() {
    if (wxWindow* up = FindWindow(ID_UP)) up->Enable(m_model.CanUp());
    if (wxWindow* down = FindWindow(ID_DOWN)) down->Enable(m_model.CanDown());
}

void CAptDefDlg::SelectItem(int item) {
    // Selecting the current item again is ignored, since a redraw would replace unsaved text in
    // the two edits with the stored values.
    if (m_suspend || item == m_model.current || item < 0 || item >= static_cast<int>(m_model.items.size()))
        return;
    // The grid still shows the old item, so its arguments are stored before current moves on.
    StoreArguments();
    m_model.current = item;
    ShowItems();
}

void CAptDefDlg::OnAdd() {
    // Stored first because a successful Add is followed by a redraw that replaces the grid. After
    // a refused Add the edits keep the typed text.
    StoreArguments();
    if (!m_model.Add(m_statement->GetValue().utf8_string(), m_condition->GetValue().utf8_string())) return;
    ShowItems();
}

void CAptDefDlg::OnModify() {
    if (m_model.current < 0) return;
    // Runs while the item still has its old statement, so the grid is read with the argument count
    // it was built for. The redraw then shows the arguments the model holds after the change.
    StoreArguments();
    m_model.Modify(m_statement->GetValue().utf8_string(), m_condition->GetValue().utf8_string());
    ShowItems();
}

void CAptDefDlg::OnDelete() {
    if (m_model.current < 0) return;
    m_model.Delete();
    // When no item is left current, ShowItems would leave the deleted statement's text in the
    // edits, so it is cleared here.
    if (m_model.current < 0) {
        m_statement->Clear();
        m_condition->Clear();
    }
    ShowItems();
}

void CAptDefDlg::OnMove(bool up) {
    // Arguments go into the item at its old position, before the model reorders the list.
    StoreArguments();
    if (up)
        m_model.Up();
    else
        m_model.Down();
    ShowItems();
}

void CAptDefDlg::OnModeUse() {
    m_statement->Clear();
    m_condition->Clear();
    m_model.ModeUse();
    ShowItems();
}

// Hands the current state to the model's Apply and leaves the dialog open, with no redraw.
void CAptDefDlg::OnApply() {
    StoreArguments();
    m_model.Apply();
}

// Shared end of OK, Back and Close: all three store the grid and call the model's Ok, so going
// back in the wizard keeps the edits too. Standalone there is no wizard state, and the result
// passed in is ignored.
void CAptDefDlg::Finish(int wizardResult) {
    if (m_wizard) m_wizard->result = wizardResult;
    StoreArguments();
    m_model.Ok();
    EndModal(wxID_OK);
}

void ShowAptDefinition(wxWindow* parent) {
    if (!GetActiveProjectDoc()) return;
    CAptDefDlg dialog(parent);
    dialog.ShowModal();
}

int RunAptDefinitionStep(wxWindow* parent, NewPostWizardState& wizard) {
    // Preset so that a missing project, or a dialog ended without passing through Finish, counts
    // as Close. Finish overwrites it when a button is used.
    wizard.result = kWizardClose;
    if (!GetActiveProjectDoc()) return wizard.result;
    CAptDefDlg dialog(parent, &wizard);
    dialog.ShowModal();
    return wizard.result;
}

} // namespace quintar::controller
