/*
 * Shows the user dialogs of the current mode in a modal window and lets the entities of the chosen
 * one be edited in a grid. The model owns the data and the grid is a text copy of it: FillGrid
 * writes the copy, ReadGrid checks it and takes it back. Commands that leave or rebuild the shown
 * rows go through ReadGrid first, so a bad number stops them with the window unchanged. They then
 * refill the list and the grid from the model, and FillList also sets which buttons are enabled.
 * Test... works on the engine's own record, looked up by name and mode after the model has been
 * saved.
 */
#include "controller/app/UserDialogDesignDlg.h"

#include "controller/ui/UserDialogView.h"
#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"
#include "macros/GetData.h"
#include "macros/ui/MacroDialogs.h"

#include "fw/Reporter.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace quintar::controller {
namespace {

// Model strings are UTF-8, so text is converted explicitly on its way into the controls here and
// back again in Get.
wxString Wx(const std::string& s) {
    return wxString::FromUTF8(s);
}
std::string Get(wxGrid* g, int r, int c) {
    return g->GetCellValue(r, c).utf8_string();
}

// The order here is the order of the grid columns, and kTitles, kWidths and the cells array in
// FillGrid are indexed by it. A new column must be added at the same place in all of them, with
// kColumns staying last because it is the count.
enum Column { kType, kRow, kCol, kSize, kMacro, kVariable, kVarType, kValue, kLabel, kColumns };
const char* const kTitles[kColumns] = {"Type",     "Row",      "Col",   "Size", "Macro",
                                       "Variable", "Var type", "Value", "Label"};
// Percent of the grid's client width. They add up to 90, so a tenth of the width stays free; at
// 900 pixels Type gets 90 and Variable 180.
const int kWidths[kColumns] = {10, 5, 5, 5, 10, 20, 10, 5, 20};

GlVar Context() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    return doc ? doc->Context() : nullptr;
}

int Mode() {
    return Studio().emulatorMode ? 1 : 0;
}

// The mode is compared as well as the name, so a dialog of the same name in the other mode is
// passed over. Without a document the loop has nothing to walk and the result is null.
ZelUserDialog* Record(const std::string& name) {
    GlVar ctx = Context();
    for (ZelUserDialog* d = ctx ? ZelAPI_POST_GetfDlgSt(ctx) : nullptr; d; d = d->next)
        if (d->mode == Mode() && d->name && name == d->name) return d;
    return nullptr;
}

// ToLong accepts only text that is a number to its end, so " 12 " and "-3" pass while "1.5", "4x"
// and an empty cell fail.
bool WholeNumber(const std::string& s) {
    long v = 0;
    return wxString::FromUTF8(s).Strip(wxString::both).ToLong(&v);
}

} // namespace

OGDesign::OGDesign(wxWindow* parent, ImportHost import, std::function<void()> closed)
    : wxDialog(parent, 318, "User Dialog Design", wxDefaultPosition, wxSize(1000, 380),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_import(std::move(import)), m_closed(std::move(closed)) {
    m_model.Load(Mode());
    m_dialogs = new wxChoice(this, ID_DIALOGS);
    m_grid = new wxGrid(this, ID_GRID);
    m_grid->CreateGrid(0, kColumns);
    m_grid->HideRowLabels();
    for (int c = 0; c < kColumns; ++c)
        m_grid->SetColLabelValue(c, kTitles[c]);
    // A fresh attribute is made for each column because SetColAttr takes over the reference it is
    // given. The editor offers only the listed names and takes no free text.
    auto choices = [](std::initializer_list<const char*> names) {
        wxArrayString out;
        for (const char* n : names)
            out.Add(n);
        auto* attr = new wxGridCellAttr;
        attr->SetEditor(new wxGridCellChoiceEditor(out));
        return attr;
    };
    m_grid->SetColAttr(kType, choices({"Static", "CheckBox", "EditBox", "ListBox"}));
    m_grid->SetColAttr(kVarType, choices({"Double", "Integer", "String", "Not Used"}));
    m_grid->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        const int w = m_grid->GetClientSize().x;
        for (int c = 0; c < kColumns; ++c)
            m_grid->SetColSize(c, w * kWidths[c] / 100);
        // Skipped so that the grid still handles the size change itself.
        e.Skip();
    });
    m_grid->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        wxArrayInt rows = m_grid->GetSelectedRows();
        // Only whole selected rows are deleted. With a cell editor open, or no row selected, the
        // key goes on to the grid, so Delete keeps its usual meaning while typing.
        if (e.GetKeyCode() != WXK_DELETE || m_grid->IsCellEditControlEnabled() || rows.empty()) {
            e.Skip();
            return;
        }
        // Rows go from the bottom up, since removing one shifts those below it: with 1 and 3
        // selected, 3 goes first and 1 is still the right index. The model loses the same index,
        // which keeps grid row i and model row i the same entity, as ReadGrid expects.
        std::sort(rows.begin(), rows.end());
        for (size_t i = rows.size(); i-- > 0;) {
            m_grid->DeleteRows(rows[i], 1);
            if (static_cast<size_t>(rows[i]) < m_model.rows.size())
                m_model.rows.erase(m_model.rows.begin() + rows[i]);
        }
    });
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticText(this, wxID_ANY, "Select User Dialog :"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    top->Add(m_dialogs, 1, wxALL, 4);
    const std::pair<int, const char*> commands[] = {
        {ID_NEW, "New Dialog"},   {ID_DELETE, "Delete Dialog"}, {ID_ADD_ENTITY, "Add Entity"},
        {ID_IMPORT, "Import..."}, {ID_TEST, "Test..."},         {wxID_OK, "Close"}};
    for (const auto& [id, label] : commands)
        top->Add(new wxButton(this, id, label), 0, wxALL, 4);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 0, wxEXPAND);
    sizer->Add(m_grid, 1, wxEXPAND | wxALL, 4);
    SetSizer(sizer);
    Layout();
    // Comes after the buttons are created: FillList ends in EnableCommands, which uses the result
    // of FindWindow for three of them without a check.
    FillList();
    FillGrid();
    m_dialogs->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { SelectDialog(e.GetSelection()); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnNew(); }, ID_NEW);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); }, ID_DELETE);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // Cell edits live only in the grid until they are read, and the FillGrid below would
            // overwrite them with the model's older values.
            if (!ReadGrid()) return;
            m_model.AddEntity();
            FillGrid();
        },
        ID_ADD_ENTITY);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnImport(); }, ID_IMPORT);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnTest(); }, ID_TEST);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClose(); }, wxID_OK);
}

void OGDesign::FillList() {
    m_dialogs->Clear();
    for (const std::string& n : m_model.Names())
        m_dialogs->Append(Wx(n));
    // The search is case-sensitive, so names that differ only in case stay apart. SetSelection
    // sends no choice event, so restoring the selection does not run SelectDialog again.
    const int at = m_model.current.empty() ? wxNOT_FOUND : m_dialogs->FindString(Wx(m_model.current), true);
    if (at != wxNOT_FOUND) m_dialogs->SetSelection(at);
    EnableCommands();
}

void OGDesign::EnableCommands() {
    const bool any = m_dialogs->GetCount() > 0;
    m_dialogs->Enable(any);
    for (int id : {ID_DELETE, ID_TEST, ID_ADD_ENTITY})
        FindWindow(id)->Enable(any && !m_model.current.empty());
}

void OGDesign::FillGrid() {
    if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
    m_grid->AppendRows(static_cast<int>(m_model.rows.size()));
    for (size_t i = 0; i < m_model.rows.size(); ++i) {
        const EntityRow& e = m_model.rows[i];
        const std::string cells[kColumns] = {e.type,     e.row,     e.column, e.size, e.macro,
                                             e.variable, e.varType, e.value,  e.label};
        for (int c = 0; c < kColumns; ++c)
            m_grid->SetCellValue(static_cast<int>(i), c, Wx(cells[c]));
    }
}

// Works in two passes: all numbers are checked before the first row is stored, so a refusal leaves
// the model as it was.
bool OGDesign::ReadGrid() {
    // Text still being typed is in the editor, not in the cell, and would otherwise be missed by
    // the checks and the copy.
    if (m_grid->IsCellEditControlEnabled()) m_grid->SaveEditControlValue();
    for (int r = 0; r < m_grid->GetNumberRows(); ++r)
        for (int c : {kRow, kCol, kSize})
            if (!WholeNumber(Get(m_grid, r, c))) {
                // Rows are counted from 1 in the message: index 0 with a bad Size reads "Row 1:
                // Size needs a whole number."
                const std::string message =
                    "Row " + std::to_string(r + 1) + ": " + kTitles[c] + " needs a whole number.";
                AppMessageBox(message.c_str(), nullptr, 0, ::MB_ICONERROR);
                m_grid->SetGridCursor(r, c);
                return false;
            }
    for (int r = 0; r < m_grid->GetNumberRows() && static_cast<size_t>(r) < m_model.rows.size(); ++r) {
        EntityRow& e = m_model.rows[static_cast<size_t>(r)];
        e.type = Get(m_grid, r, kType), e.row = Get(m_grid, r, kRow), e.column = Get(m_grid, r, kCol);
        e.size = Get(m_grid, r, kSize), e.macro = Get(m_grid, r, kMacro),
        e.variable = Get(m_grid, r, kVariable);
        e.varType = Get(m_grid, r, kVarType), e.value = Get(m_grid, r, kValue),
        e.label = Get(m_grid, r, kLabel);
    }
    return true;
}

// Also false for an index outside the list, including the -1 of an empty selection.
bool OGDesign::SelectDialog(int index) {
    if (index < 0 || index >= static_cast<int>(m_dialogs->GetCount())) return false;
    if (!ReadGrid()) {
        FillList(); // the selection goes back to the shown dialog
        return false;
    }
    m_model.Select(m_dialogs->GetString(static_cast<unsigned>(index)).utf8_string());
    // Needed when the call comes from code; after a user's choice the control already stands
    // there.
    m_dialogs->SetSelection(index);
    FillGrid();
    EnableCommands();
    return true;
}

void OGDesign::OnNew() {
    if (!ReadGrid()) return;
    m_model.SaveCurrent();
    CGetData& entry = CGetData::Instance();
    // The entry object is shared, so the kind is set before the dialog is built on it, and the
    // typed name is read back from it after OK.
    entry.kind = kGetUserDialog;
    CGetDataDlg dialog(this);
    // A cancelled entry creates nothing, whatever an earlier entry left behind.
    if (dialog.ShowModal() != wxID_OK) return;
    // An empty message means the dialog was created; otherwise the text says why not, and the list
    // and grid are left alone.
    const std::string message = m_model.NewDialog(std::string(entry.value.GetString()));
    if (!message.empty()) {
        AppMessageBox(message.c_str(), nullptr, 0, 64);
        return;
    }
    FillList();
    FillGrid();
}

void OGDesign::OnDelete() {
    if (m_model.current.empty()) return;
    if (AppMessageBox(m_model.DeleteQuestion().c_str(), nullptr, ::MB_YESNO, ::MB_ICONQUESTION) != ::IDYES)
        return;
    m_model.DeleteDialog();
    FillList();
    FillGrid();
}

void OGDesign::OnImport() {
    if (!ReadGrid()) return;
    m_model.SaveCurrent();
    ImportFromProjectFile(kImportUserDialogs, m_import);
    m_model.current.clear(); // saved above: the first dialog is shown afresh
    m_model.rows.clear();
    // Read after the import so that imported dialogs are included; with none at all, an empty name
    // is selected.
    const auto names = m_model.Names();
    m_model.Select(names.empty() ? std::string() : names.front());
    FillList();
    FillGrid();
}

void OGDesign::OnTest() {
    if (m_model.current.empty() || !ReadGrid()) return;
    // The test window is handed the engine's record through the context, not the rows held here,
    // so the edits are saved before the record is looked up.
    m_model.SaveCurrent();
    GlVar ctx = Context();
    ZelUserDialog* d = Record(m_model.current);
    if (!ctx || !d) return;
    ZelAPI_POST_SetcDlgSt(ctx, d);
    ZelAPI_POST_SetglUserDlgTest(ctx, 1);
    ShowUserDialogModal(this);
}

// A bad number keeps the window open. The callback runs after the model is closed, so it sees the
// final dialogs, and before the modal loop ends.
void OGDesign::OnClose() {
    if (!ReadGrid()) return;
    m_model.Close();
    if (m_closed) m_closed();
    EndModal(wxID_OK);
}

void ShowUserDialogDesign(wxWindow* parent, ImportHost import, std::function<void()> closed) {
    if (!GetActiveProjectDoc()) return;
    OGDesign dialog(parent, std::move(import), std::move(closed));
    dialog.ShowModal();
}

} // namespace quintar::controller
