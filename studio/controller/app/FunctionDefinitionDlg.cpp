/*
 * Shows the function definitions as a grid and carries edits between its cells and m_model. Grid
 * row 0 holds the model's defaults and grid row i holds rows[i - 1], an offset that Fill, ReadGrid
 * and the event handlers share. Fill rebuilds the whole grid from the model, so cell edits must
 * have gone through ReadGrid first or they are lost. Simple edits go straight into the model,
 * while names, members and components pass through model checks or questions. OK closes the dialog
 * only after Store has succeeded.
 */
#include "controller/app/FunctionDefinitionDlg.h"

#include "core/Services.h"

#include "fw/Reporter.h"

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace quintar::controller {
namespace {

// The order ties together kTitles and the width tables in SetColumns. kEnd and kSelf must stay
// last, because the narrow layout sizes only the first eight columns. kColumns is the count.
enum Column { kName, kMember, kModal, kUse, kAxes, kComponent, kTech, kAlone, kEnd, kSelf, kColumns };
const char* const kTitles[kColumns] = {"Name", "Mode/Group", "Modal", "Use", "Use Machine Axes",
                                       "Component", "Technology", "Output Alone", "End block", "By Self"};
const char* const kTechNames[3] = {"All", "Mill", "Turn"};

wxArrayString Choices(const std::vector<std::string>& list) {
    wxArrayString out;
    for (const std::string& s : list) out.Add(wxString::FromUTF8(s));
    return out;
}

std::string Cell(wxGrid* g, int row, int col) { return g->GetCellValue(row, col).utf8_string(); }
// "1" is the text wxGridCellBoolEditor stores for a set check, and the one Fill writes.
bool Check(wxGrid* g, int row, int col) { return g->GetCellValue(row, col) == "1"; }

} // namespace

CFunctionDefinitionDlg::CFunctionDefinitionDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Function Definition", wxDefaultPosition, wxSize(980, 460),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    WarnIfMacroOpen("INIT/*");
    // Loaded before the controls are made, since the two maximum fields take their first text from
    // the model.
    m_model.Load();
    m_grid = new wxGrid(this, ID_GRID);
    m_grid->CreateGrid(0, kColumns);
    m_grid->HideRowLabels();
    for (int c = 0; c < kColumns; ++c) m_grid->SetColLabelValue(c, kTitles[c]);
    m_codes = new wxTextCtrl(this, ID_CODES);
    m_codes->ForceUpper();
    m_maxG = new wxTextCtrl(this, ID_MAX_G, std::to_string(m_model.maxG));
    m_maxM = new wxTextCtrl(this, ID_MAX_M, std::to_string(m_model.maxM));
    auto* add = new wxButton(this, ID_ADD_COPY, "Add | Copy");
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(add, 0, wxALL, 4);
    bottom->Add(m_codes, 1, wxALL | wxEXPAND, 4);
    auto* maxima = new wxStaticBoxSizer(wxHORIZONTAL, this, "Maximum codes per block");
    maxima->Add(new wxStaticText(this, 1615, "G-codes"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    maxima->Add(m_maxG, 0, wxALL, 3);
    maxima->Add(new wxStaticText(this, 1616, "M-codes"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    maxima->Add(m_maxM, 0, wxALL, 3);
    bottom->Add(maxima, 0, wxALL, 4);
    bottom->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 4);
    bottom->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_grid, 1, wxEXPAND | wxALL, 4);
    top->Add(bottom, 0, wxEXPAND);
    SetSizer(top);
    Layout();
    Fill();
    m_grid->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) { SetColumns(); e.Skip(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddCopy(); }, ID_ADD_COPY);
    m_maxG->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) { OnMaxCodes(); e.Skip(); });
    m_maxM->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) { OnMaxCodes(); e.Skip(); });
    m_grid->Bind(wxEVT_GRID_CELL_CHANGED, &CFunctionDefinitionDlg::OnCellChanged, this);
    // The handler does not skip the event, so a refused Store keeps the dialog open with the edits
    // still in the grid.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { if (Store()) EndModal(wxID_OK); }, wxID_OK);
}

void CFunctionDefinitionDlg::Fill() {
    // Keeps OnCellChanged from reading a half-filled grid back into the model.
    m_filling = true;
    if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
    const wxArrayString members = Choices(m_model.MemberChoices()), components = Choices(m_model.ComponentChoices());
    const wxArrayString tech = Choices({"All", "Mill", "Turn"});
    // These pointers refer into the model's own rows, so m_model.rows must not grow or shrink
    // until the loop below is done.
    std::vector<const FunctionRow*> rows{&m_model.defaults};
    for (const FunctionRow& r : m_model.rows) rows.push_back(&r);
    m_grid->AppendRows(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const FunctionRow& r = *rows[static_cast<size_t>(i)];
        m_grid->SetCellValue(i, kName, wxString::FromUTF8(r.name));
        m_grid->SetCellBackgroundColour(i, kName, wxColour(0xD8, 0xD8, 0xD8));
        if (i == 0) m_grid->SetReadOnly(i, kName);
        m_grid->SetCellEditor(i, kMember, new wxGridCellChoiceEditor(members));
        m_grid->SetCellValue(i, kMember, wxString::FromUTF8(r.member));
        m_grid->SetCellValue(i, kUse, wxString::FromUTF8(r.use));
        m_grid->SetCellValue(i, kAxes, wxString::FromUTF8(r.axes));
        m_grid->SetCellEditor(i, kComponent, new wxGridCellChoiceEditor(components));
        m_grid->SetCellValue(i, kComponent, wxString::FromUTF8(r.component));
        m_grid->SetCellEditor(i, kTech, new wxGridCellChoiceEditor(tech));
        // A technology outside 0 to 2 is shown as "All", and the next ReadGrid then stores it as
        // kTechAll.
        m_grid->SetCellValue(i, kTech, kTechNames[r.technology >= 0 && r.technology <= 2 ? r.technology : 0]);
        const bool checks[] = {r.modal, r.alone, r.endBlock, r.bySelf};
        const int cols[] = {kModal, kAlone, kEnd, kSelf};
        for (int k = 0; k < 4; ++k) {
            m_grid->SetCellRenderer(i, cols[k], new wxGridCellBoolRenderer);
            m_grid->SetCellEditor(i, cols[k], new wxGridCellBoolEditor);
            m_grid->SetCellValue(i, cols[k], checks[k] ? "1" : "");
        }
    }
    SetColumns();
    m_filling = false;
}

void CFunctionDefinitionDlg::SetColumns() {
    // Decides between ten columns and eight. The choice is asked for again on each resize, refill
    // and accepted change of the maxima.
    const bool ten = m_model.BlockColumns();
    if (ten) {
        m_grid->ShowCol(kEnd);
        m_grid->ShowCol(kSelf);
    } else {
        m_grid->HideCol(kEnd);
        m_grid->HideCol(kSelf);
    }
    // The unit is divided first and then multiplied. A client width of 514 gives u = 500, a unit
    // of 20 and a "Mode/Group" column of 100 pixels in the ten-column layout. The floor of 400
    // keeps the columns usable while the grid is still tiny.
    const int u = std::max(m_grid->GetClientSize().x - 14, 400);
    const int units10[] = {2, 5, 1, 4, 2, 2, 1, 1, 1, 1}, units8[] = {2, 2, 1, 2, 1, 2, 1, 1};
    if (ten) for (int c = 0; c < kColumns; ++c) m_grid->SetColSize(c, u / 25 * units10[c]);
    else for (int c = 0; c < 8; ++c) m_grid->SetColSize(c, u / 16 * units8[c]);
}

// The grid into the model; the Default row's name is not taken.
void CFunctionDefinitionDlg::ReadGrid() {
    auto read = [this](int i, FunctionRow& r, bool name) {
        if (name) r.name = Cell(m_grid, i, kName);
        r.member = Cell(m_grid, i, kMember);
        r.modal = Check(m_grid, i, kModal);
        r.use = Cell(m_grid, i, kUse);
        r.axes = Cell(m_grid, i, kAxes);
        r.component = Cell(m_grid, i, kComponent);
        const wxString t = m_grid->GetCellValue(i, kTech);
        r.technology = t == "Mill" ? kTechMill : t == "Turn" ? kTechTurn : kTechAll;
        r.alone = Check(m_grid, i, kAlone);
        r.endBlock = Check(m_grid, i, kEnd);
        r.bySelf = Check(m_grid, i, kSelf);
    };
    read(0, m_model.defaults, false);
    // Bounded by both the grid and the model, so a difference in row counts cannot index past
    // either. Hidden columns keep their cell values, so their checks are read as well.
    for (int i = 1; i < m_grid->GetNumberRows() && static_cast<size_t>(i - 1) < m_model.rows.size(); ++i)
        read(i, m_model.rows[static_cast<size_t>(i - 1)], true);
}

void CFunctionDefinitionDlg::OnAddCopy() {
    // Saves the edits made so far, because Fill below redraws the grid from the model.
    ReadGrid();
    // The grid cursor on row 3 means model row 2. The defaults row gives -1, the same value that
    // is passed when nothing is selected.
    const int selected = m_grid->GetGridCursorRow() - 1;
    const auto messages = m_model.AddCopy(m_codes->GetValue().utf8_string(), m_grid->IsSelection() ? selected : -1);
    for (const std::string& m : messages) AppMessageBox(m.c_str(), nullptr, 0, ::MB_ICONINFORMATION);
    m_codes->Clear();
    Fill();
}

void CFunctionDefinitionDlg::OnMaxCodes() {
    int g = 0, m = 0;
    // Both fields must parse before either value is stored, so one bad entry puts both texts back
    // to the model's numbers.
    if (!ParseMaximum(m_maxG->GetValue().utf8_string(), &g) || !ParseMaximum(m_maxM->GetValue().utf8_string(), &m)) {
        AppMessageBox("Enter a whole number of codes per block.", nullptr, 0, ::MB_ICONERROR);
        m_maxG->ChangeValue(std::to_string(m_model.maxG));
        m_maxM->ChangeValue(std::to_string(m_model.maxM));
        return;
    }
    m_model.maxG = g;
    m_model.maxM = m;
    SetColumns();
}

void CFunctionDefinitionDlg::OnCellChanged(wxGridEvent& event) {
    if (m_filling) return;
    const int row = event.GetRow(), col = event.GetCol();
    // The defaults row, and columns other than name, member and component, need no check or
    // question and are taken as they are.
    if (row == 0 || (col != kName && col != kMember && col != kComponent)) {
        ReadGrid();
        return;
    }
    const size_t r = static_cast<size_t>(row - 1);
    if (col == kName) {
        std::string message;
        // ReadGrid is not called before this, so the model still holds the previous name. On
        // refusal that name is written back into the cell.
        if (!m_model.SetCode(r, Cell(m_grid, row, kName), &message)) {
            AppMessageBox(message.c_str(), nullptr, 0, ::MB_ICONERROR);
            event.Veto();
            m_grid->SetCellValue(row, kName, wxString::FromUTF8(m_model.rows[r].name));
        }
        return;
    }
    // The model must hold the new member or component before it is asked whether a question is
    // due.
    ReadGrid();
    const bool component = col == kComponent;
    const std::string question = m_model.ReassignQuestion(r, component);
    if (question.empty()) return;
    const bool yes = AppMessageBox(question.c_str(), nullptr, ::MB_YESNO, ::MB_ICONQUESTION) == ::IDYES;
    m_model.AnswerReassign(r, component, yes);
    // The answer may change what the model holds for this row or others, so all rows are redrawn
    // after yes and no alike.
    Fill();
}

bool CFunctionDefinitionDlg::Store() {
    // Text in an open cell editor is not yet in the cell, and ReadGrid would miss it. Saving it
    // can run OnCellChanged, with its messages and questions, before the rest of Store.
    if (m_grid->IsCellEditControlEnabled()) m_grid->SaveEditControlValue();
    ReadGrid();
    OnMaxCodes();
    std::string error;
    if (!m_model.Apply(&error)) {
        AppMessageBox(error.c_str(), nullptr, 0, ::MB_ICONERROR);
        return false;
    }
    return true;
}

void ShowFunctionDefinition(wxWindow* parent) {
    // Checked before the dialog is built, because its constructor already loads the model.
    if (!GetActiveProjectDoc()) return;
    CFunctionDefinitionDlg dialog(parent);
    dialog.ShowModal();
}

} // namespace quintar::controller
