/*
 * Builds a modal notebook of editable grids over three models: m_grammar feeds the Syntax,
 * Register and Function pages, m_variables the Variable page and m_errors the CE Errors page. Each
 * Build method has MakePage create the shared parts, then gives its PageData a fill (model to
 * grid) and a read (grid to model). Edits stay in the grid until SavePage runs read and the
 * model's own save call, and OK does that for each page in turn through Store. Column positions
 * hold it together: the column list, the cells fill writes, the indexes read uses and macroColumn
 * must agree on each page.
 */
#include "controller/app/GrammarSheet.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "macros/ui/MacroEditorDialog.h"
#include "macros/ui/MacroManagerPane.h"
#include "macros/ui/MacroSheets.h"

#include "fw/Reporter.h"

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>

#include <algorithm>

namespace quintar::controller {
namespace {

// Model strings are UTF-8, and this and Get convert them at the grid's border. FromUTF8 gives an
// empty string for bytes that are not valid UTF-8.
wxString Wx(const std::string& s) {
    return wxString::FromUTF8(s);
}
std::string Get(wxGrid* g, int r, int c) {
    return g->GetCellValue(r, c).utf8_string();
}
// Check box cells keep their state as text, "1" for on and empty for off. On and Check use exactly
// these two values, so any other text reads as off.
bool On(wxGrid* g, int r, int c) {
    return g->GetCellValue(r, c) == "1";
}
std::string Check(bool on) {
    return on ? "1" : "";
}

// Writes cells from column 0 on and stops at the shorter of the list and the grid's columns. A
// cell value missing from the middle of the list would shift the rest one column to the left
// without an error.
void SetRow(wxGrid* g, int r, const std::vector<std::string>& cells) {
    for (size_t c = 0; c < cells.size() && static_cast<int>(c) < g->GetNumberCols(); ++c)
        g->SetCellValue(r, static_cast<int>(c), Wx(cells[c]));
}

// Removes the rows but keeps the columns with their formats and editors, so fill can run again on
// the same grid. The check skips the call on a grid that has no rows yet, as on the first fill.
void Clear(wxGrid* g) {
    if (g->GetNumberRows() > 0) g->DeleteRows(0, g->GetNumberRows());
}

// Copies the first count names of a constant array into strings. The count is not checked against
// the array, so it has to change together with the array it belongs to.
std::vector<std::string> List(const char* const* names, size_t count) {
    return {names, names + count};
}

} // namespace

CGrammarDef::CGrammarDef(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Grammar Definition", wxDefaultPosition, wxSize(1100, 600),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    // The models are loaded before any page is built, because BuildSyntax sets its radio buttons
    // from m_grammar.leftToRight right away.
    m_grammar.Load();
    m_variables.Load();
    m_errors.Load();
    m_book = new wxNotebook(this, wxID_ANY);
    // MakePage appends to the notebook, so these calls must stay in the order of enum Page:
    // SelectPage uses the enum value as the notebook index.
    BuildSyntax();
    BuildRegister();
    BuildFunction();
    BuildVariable();
    BuildErrors();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_book, 1, wxEXPAND | wxALL, 4);
    top->Add(buttons, 0, wxEXPAND);
    SetSizer(top);
    Layout();
    // Each Build method must have set fill by now, since calling an empty std::function throws.
    for (PageData& p : m_pages)
        p.fill();
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // The handler does not call Skip, so the dialog's default OK handling does not run,
            // and a refused save leaves the sheet open.
            if (Store()) EndModal(wxID_OK);
        },
        wxID_OK);
}

// Creates the panel, grid and button row of one page and returns its slot in the fixed array
// m_pages. The caller still has to set macroColumn, fill and read. Only the Macro and Save buttons
// are connected here; a page with other buttons binds those itself.
CGrammarDef::PageData& CGrammarDef::MakePage(Page page, const char* title, const std::vector<Column>& columns,
                                             double factor,
                                             const std::vector<std::pair<int, const char*>>& buttons,
                                             bool deletable) {
    PageData& p = m_pages[page];
    m_columns[page] = columns;
    p.panel = new wxPanel(m_book);
    p.grid = new wxGrid(p.panel, 2405);
    p.grid->CreateGrid(0, static_cast<int>(columns.size()));
    p.grid->HideRowLabels();
    for (size_t c = 0; c < columns.size(); ++c) {
        const int col = static_cast<int>(c);
        p.grid->SetColLabelValue(col, columns[c].title);
        // 'c' shows the column as check boxes and 'l' gives it a drop-down; any other kind, such
        // as 't', stays a plain text column.
        if (columns[c].kind == 'c') {
            p.grid->SetColFormatBool(col);
        } else if (columns[c].kind == 'l') {
            wxArrayString choices;
            for (const std::string& s : columns[c].choices)
                choices.Add(Wx(s));
            // The column takes over the attribute, and the attribute its editor, so neither is
            // deleted here. The editor accepts only the listed choices from the user, but fill can
            // still show a model value that is not in the list.
            auto* attr = new wxGridCellAttr;
            attr->SetEditor(new wxGridCellChoiceEditor(choices));
            p.grid->SetColAttr(col, attr);
        }
    }
    p.grid->Bind(wxEVT_SIZE, [grid = p.grid, factor](wxSizeEvent& e) {
        // All columns share one width, a fraction of the client width less 14 pixels, with 200 as
        // the least base. With a client width of 1100 and the Syntax factor 0.0909, that is 1086 *
        // 0.0909 = 98.7, cut to 98 pixels for each of the 11 columns.
        const int width = static_cast<int>(std::max(grid->GetClientSize().x - 14, 200) * factor);
        for (int c = 0; c < grid->GetNumberCols(); ++c)
            grid->SetColSize(c, width);
        // The grid needs the size event too, for its own layout and scroll bars.
        e.Skip();
    });
    if (deletable)
        p.grid->Bind(wxEVT_KEY_DOWN, [grid = p.grid](wxKeyEvent& e) {
            // Delete removes rows only when whole rows are selected and no cell editor is open.
            // Otherwise the key goes on to the grid, so it still works for editing text. The model
            // is not touched until the page is read again.
            wxArrayInt rows = grid->GetSelectedRows();
            if (e.GetKeyCode() != WXK_DELETE || grid->IsCellEditControlEnabled() || rows.empty()) {
                e.Skip();
                return;
            }
            // Rows go from the bottom up, because each deletion moves the rows below it. For rows
            // 2 and 5, row 5 is deleted first and 2 is still the right index; the other way round,
            // the old row 5 would already be row 4.
            std::sort(rows.begin(), rows.end());
            for (size_t i = rows.size(); i-- > 0;)
                grid->DeleteRows(rows[i], 1);
        });
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (const auto& [id, label] : buttons)
        row->Add(new wxButton(p.panel, id, label), 0, wxALL, 3);
    auto* s = new wxBoxSizer(wxVERTICAL);
    s->Add(p.grid, 1, wxEXPAND | wxALL, 4);
    s->Add(row, 0);
    p.panel->SetSizer(s);
    m_book->AddPage(p.panel, title);
    // Button events travel up from the button to its parent panel. Binding on the panel lets the
    // pages reuse the same button ids, with the captured page telling them apart.
    p.panel->Bind(
        wxEVT_BUTTON, [this, page](wxCommandEvent&) { OpenMacro(page); }, ID_MACRO);
    p.panel->Bind(
        wxEVT_BUTTON, [this, page](wxCommandEvent&) { SavePage(page); }, ID_SAVE);
    return p;
}

// The Syntax page, where rows can be added and deleted. The cells lambda serves both fill and the
// Add button, so a new row shows the defaults of an empty SyntaxRow.
void CGrammarDef::BuildSyntax() {
    const std::vector<std::string> instructions = List(kInstructionNames, 6);
    PageData& p = MakePage(
        kSyntax, "Syntax",
        {{"SYMBOL", 't', {}},
         {"Syntax", 't', {}},
         {"Controller Symbol", 't', {}},
         {"Controller Syntax", 't', {}},
         {"Motion", 'c', {}},
         {"Type", 'l', List(kGrammarTypeChoices, 25)},
         {"Instruction", 'l', instructions},
         {"MACRO", 't', {}},
         {"Case Sensitive", 'c', {}},
         {"Parser", 'c', {}},
         {"VNC", 'c', {}}},
        0.0909, {{ID_ADD, "&Add"}, {ID_DEFAULT, "D&efault"}, {ID_MACRO, "&Macro"}, {ID_SAVE, "Save"}}, true);
    // wxRB_GROUP starts a new group that the next button joins, so choosing one clears the other.
    m_math = new wxRadioButton(p.panel, ID_MATH, "Expression Evaluate With Math Priority", wxDefaultPosition,
                               wxDefaultSize, wxRB_GROUP);
    m_leftToRight = new wxRadioButton(p.panel, ID_LEFT_TO_RIGHT, "Expression Evaluate From Left To Right");
    (m_grammar.leftToRight ? m_leftToRight : m_math)->SetValue(true);
    auto* radios = new wxBoxSizer(wxHORIZONTAL);
    radios->Add(m_math, 0, wxALL, 3);
    radios->Add(m_leftToRight, 0, wxALL, 3);
    // The panel's sizer holds the grid at 0 and the button row at 1, so index 1 puts the radio
    // buttons between them.
    p.panel->GetSizer()->Insert(1, radios, 0);
    p.macroColumn = 7;
    wxGrid* g = p.grid;
    auto cells = [](const SyntaxRow& r) {
        return std::vector<std::string>{r.symbol,        r.syntax,        r.ctlSymbol,
                                        r.ctlSyntax,     Check(r.motion), r.type,
                                        r.instruction,   r.macro,         Check(r.caseSensitive),
                                        Check(r.parser), Check(r.vnc)};
    };
    p.fill = [this, g, cells] {
        Clear(g);
        g->AppendRows(static_cast<int>(m_grammar.syntax.size()));
        for (size_t i = 0; i < m_grammar.syntax.size(); ++i)
            SetRow(g, static_cast<int>(i), cells(m_grammar.syntax[i]));
    };
    // The list is rebuilt from the grid, which is how added, deleted and changed rows all reach
    // the model. A SyntaxRow field without a column here would go back to its default at each
    // read. The evaluation order is taken along, as it belongs to this page.
    p.read = [this, g] {
        m_grammar.syntax.clear();
        for (int r = 0; r < g->GetNumberRows(); ++r) {
            SyntaxRow s;
            s.symbol = Get(g, r, 0), s.syntax = Get(g, r, 1), s.ctlSymbol = Get(g, r, 2),
            s.ctlSyntax = Get(g, r, 3);
            s.motion = On(g, r, 4), s.type = Get(g, r, 5), s.instruction = Get(g, r, 6),
            s.macro = Get(g, r, 7);
            s.caseSensitive = On(g, r, 8), s.parser = On(g, r, 9), s.vnc = On(g, r, 10);
            m_grammar.syntax.push_back(s);
        }
        m_grammar.leftToRight = m_leftToRight->GetValue();
    };
    p.panel->Bind(
        wxEVT_BUTTON,
        [g, cells](wxCommandEvent&) {
            g->AppendRows(1);
            SetRow(g, g->GetNumberRows() - 1, cells(SyntaxRow{}));
        },
        ID_ADD);
    p.panel->Bind(
        wxEVT_BUTTON,
        [this, g](wxCommandEvent&) {
            // Rows may have been added or deleted since the last read, so the model is brought
            // level first. Only then does grid row r stand for m_grammar.syntax[r].
            m_pages[kSyntax].read();
            wxArrayInt rows = g->GetSelectedRows();
            // Without a fully selected row, the cursor row is used, but only if its first cell
            // lies in the selection. With neither, the button changes no defaults.
            if (rows.empty() && g->GetGridCursorRow() >= 0 && g->IsInSelection(g->GetGridCursorRow(), 0))
                rows.Add(g->GetGridCursorRow());
            for (int r : rows) {
                m_grammar.DefaultSyntax(static_cast<size_t>(r));
                // Only the two controller columns are copied back from the model, so the row's
                // other cells keep what the user entered.
                g->SetCellValue(r, 2, Wx(m_grammar.syntax[static_cast<size_t>(r)].ctlSymbol));
                g->SetCellValue(r, 3, Wx(m_grammar.syntax[static_cast<size_t>(r)].ctlSyntax));
            }
        },
        ID_DEFAULT);
}

// The Register page edits a fixed set of rows: it has no Add button and passes false for
// deletable. Grid row i therefore stands for m_grammar.registers[i] from fill to read.
void CGrammarDef::BuildRegister() {
    PageData& p = MakePage(kRegister, "Register",
                           {{"Symbol", 't', {}},
                            {"Sort", 'l', List(kSortNames, 3)},
                            {"Motion", 'c', {}},
                            {"Macro", 't', {}},
                            {"Instruction", 'l', List(kInstructionNames, 6)},
                            {"Variable", 't', {}},
                            {"Update", 'c', {}},
                            {"String", 'c', {}},
                            {"Type", 'l', List(kRegisterTypeChoices, 5)},
                            {"Empty", 'l', List(kEmptyNames, 3)},
                            {"Empty Value", 't', {}},
                            {"Case Sensitive", 'c', {}},
                            {"Parser", 'c', {}},
                            {"VNC", 'c', {}}},
                           0.0714, {{ID_MACRO, "&Macro"}, {ID_SAVE, "Save"}}, false);
    p.macroColumn = 3;
    wxGrid* g = p.grid;
    p.fill = [this, g] {
        Clear(g);
        g->AppendRows(static_cast<int>(m_grammar.registers.size()));
        for (size_t i = 0; i < m_grammar.registers.size(); ++i) {
            const GrammarRegisterRow& r = m_grammar.registers[i];
            SetRow(g, static_cast<int>(i),
                   {r.symbol, r.sort, Check(r.motion), r.macro, r.instruction, r.variables, Check(r.update),
                    Check(r.string), r.type, r.empty, r.emptyValue, Check(r.caseSensitive), Check(r.parser),
                    Check(r.vnc)});
            // The symbol identifies the row and is not read back, so it is locked against editing.
            g->SetReadOnly(static_cast<int>(i), 0);
        }
    };
    p.read = [this, g] {
        // Rows are updated in place rather than rebuilt, so the symbol and any field without a
        // column keep their values. The double bound keeps the index inside both the grid and the
        // model.
        for (int i = 0; i < g->GetNumberRows() && static_cast<size_t>(i) < m_grammar.registers.size(); ++i) {
            GrammarRegisterRow& r = m_grammar.registers[static_cast<size_t>(i)];
            r.sort = Get(g, i, 1), r.motion = On(g, i, 2), r.macro = Get(g, i, 3),
            r.instruction = Get(g, i, 4);
            r.variables = Get(g, i, 5), r.update = On(g, i, 6), r.string = On(g, i, 7), r.type = Get(g, i, 8);
            r.empty = Get(g, i, 9), r.emptyValue = Get(g, i, 10), r.caseSensitive = On(g, i, 11);
            r.parser = On(g, i, 12), r.vnc = On(g, i, 13);
        }
    };
}

// Follows the Register page: fixed rows matched by index, a locked symbol and an update in place.
// Only the columns from index 5 on differ, so the indexes in read cannot be copied from one page
// to the other.
void CGrammarDef::BuildFunction() {
    PageData& p = MakePage(kFunction, "Function",
                           {{"Symbol", 't', {}},
                            {"Sort", 'l', List(kSortNames, 3)},
                            {"Motion", 'c', {}},
                            {"Macro", 't', {}},
                            {"Instruction", 'l', List(kInstructionNames, 6)},
                            {"Activate Mode", 't', {}},
                            {"Type", 'l', List(kFunctionTypeChoices, 11)},
                            {"Variable", 't', {}},
                            {"Value", 't', {}},
                            {"Case Sensitive", 'c', {}},
                            {"Parser", 'c', {}},
                            {"VNC", 'c', {}}},
                           0.0833, {{ID_MACRO, "&Macro"}, {ID_SAVE, "Save"}}, false);
    p.macroColumn = 3;
    wxGrid* g = p.grid;
    p.fill = [this, g] {
        Clear(g);
        g->AppendRows(static_cast<int>(m_grammar.functions.size()));
        for (size_t i = 0; i < m_grammar.functions.size(); ++i) {
            const GrammarFunctionRow& r = m_grammar.functions[i];
            SetRow(g, static_cast<int>(i),
                   {r.symbol, r.sort, Check(r.motion), r.macro, r.instruction, r.activate, r.type, r.variable,
                    r.value, Check(r.caseSensitive), Check(r.parser), Check(r.vnc)});
            g->SetReadOnly(static_cast<int>(i), 0);
        }
    };
    p.read = [this, g] {
        for (int i = 0; i < g->GetNumberRows() && static_cast<size_t>(i) < m_grammar.functions.size(); ++i) {
            GrammarFunctionRow& r = m_grammar.functions[static_cast<size_t>(i)];
            r.sort = Get(g, i, 1), r.motion = On(g, i, 2), r.macro = Get(g, i, 3),
            r.instruction = Get(g, i, 4);
            r.activate = Get(g, i, 5), r.type = Get(g, i, 6), r.variable = Get(g, i, 7),
            r.value = Get(g, i, 8);
            r.caseSensitive = On(g, i, 9), r.parser = On(g, i, 10), r.vnc = On(g, i, 11);
        }
    };
}

// The Variable page, with rows that can be added and deleted as on Syntax. "Not Exist" and "Not
// Exist Condition" each take two columns, a check box and then its value; both are stored
// separately, so clearing the box does not erase the text.
void CGrammarDef::BuildVariable() {
    PageData& p = MakePage(
        kVariable, "Variable",
        {{"Name", 't', {}},
         {"List", 'c', {}},
         {"From", 't', {}},
         {"To", 't', {}},
         {"Local", 'c', {}},
         {"Create", 'c', {}},
         {"Initial", 't', {}},
         {"Not Exist", 'c', {}},
         {"Not Exist Value", 't', {}},
         {"Not Exist Condition", 'c', {}},
         {"Not Exist Condition Value", 't', {}},
         {"Vacancy", 'c', {}},
         {"MACRO", 't', {}},
         {"String", 'c', {}},
         {"Share", 'c', {}}},
        0.0714, {{ID_MACRO, "&Macro"}, {ID_VAR_DEF, "Var Def"}, {ID_ADD, "&Add"}, {ID_SAVE, "Save"}}, true);
    p.macroColumn = 12;
    wxGrid* g = p.grid;
    auto cells = [](const VariableRow& r) {
        return std::vector<std::string>{
            r.name,         Check(r.list),         r.from,        r.to,
            Check(r.local), Check(r.create),       r.initial,     Check(r.hasNotExist),
            r.notExist,     Check(r.hasCondition), r.condition,   Check(r.vacancy),
            r.macro,        Check(r.string),       Check(r.share)};
    };
    p.fill = [this, g, cells] {
        Clear(g);
        g->AppendRows(static_cast<int>(m_variables.rows.size()));
        for (size_t i = 0; i < m_variables.rows.size(); ++i)
            SetRow(g, static_cast<int>(i), cells(m_variables.rows[i]));
    };
    // The order of the grid rows becomes the order of m_variables.rows, and rows deleted from the
    // grid drop out here.
    p.read = [this, g] {
        m_variables.rows.clear();
        for (int i = 0; i < g->GetNumberRows(); ++i) {
            VariableRow r;
            r.name = Get(g, i, 0), r.list = On(g, i, 1), r.from = Get(g, i, 2), r.to = Get(g, i, 3);
            r.local = On(g, i, 4), r.create = On(g, i, 5), r.initial = Get(g, i, 6),
            r.hasNotExist = On(g, i, 7);
            r.notExist = Get(g, i, 8), r.hasCondition = On(g, i, 9), r.condition = Get(g, i, 10);
            r.vacancy = On(g, i, 11), r.macro = Get(g, i, 12), r.string = On(g, i, 13),
            r.share = On(g, i, 14);
            m_variables.rows.push_back(r);
        }
    };
    p.panel->Bind(
        wxEVT_BUTTON,
        [g, cells](wxCommandEvent&) {
            g->AppendRows(1);
            SetRow(g, g->GetNumberRows() - 1, cells(VariableRow{}));
        },
        ID_ADD);
    p.panel->Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            CFreeVarDlg dialog(this);
            dialog.ShowModal();
        },
        ID_VAR_DEF);
}

// The CE Errors page, also rebuilt from the grid on each read. The Status and Report choices are
// stored as the shown words, so changing a word in these lists changes the text that goes into the
// model.
void CGrammarDef::BuildErrors() {
    PageData& p = MakePage(kErrors, "CE Errors",
                           {{"Id", 't', {}},
                            {"Name", 't', {}},
                            {" Driven", 't', {}},
                            {"Condition", 't', {}},
                            {"Message", 't', {}},
                            {"Macro", 't', {}},
                            {"Status", 'l', {"ON", "OFF", "ONCE"}},
                            {"Report", 'l', {"Stop", "Warning", "Error"}}},
                           0.125, {{ID_MACRO, "&Macro"}, {ID_ADD, "&Add"}, {ID_SAVE, "Save"}}, true);
    p.macroColumn = 5;
    wxGrid* g = p.grid;
    auto cells = [](const CeErrorRow& r) {
        return std::vector<std::string>{r.id,      r.name,  r.driven, r.condition,
                                        r.message, r.macro, r.status, r.report};
    };
    p.fill = [this, g, cells] {
        Clear(g);
        g->AppendRows(static_cast<int>(m_errors.rows.size()));
        for (size_t i = 0; i < m_errors.rows.size(); ++i)
            SetRow(g, static_cast<int>(i), cells(m_errors.rows[i]));
    };
    p.read = [this, g] {
        m_errors.rows.clear();
        for (int i = 0; i < g->GetNumberRows(); ++i) {
            CeErrorRow r;
            r.id = Get(g, i, 0), r.name = Get(g, i, 1), r.driven = Get(g, i, 2), r.condition = Get(g, i, 3);
            r.message = Get(g, i, 4), r.macro = Get(g, i, 5), r.status = Get(g, i, 6),
            r.report = Get(g, i, 7);
            m_errors.rows.push_back(r);
        }
    };
    p.panel->Bind(
        wxEVT_BUTTON,
        [g, cells](wxCommandEvent&) {
            g->AppendRows(1);
            SetRow(g, g->GetNumberRows() - 1, cells(CeErrorRow{}));
        },
        ID_ADD);
}

void CGrammarDef::SelectPage(Page page) {
    m_book->SetSelection(static_cast<size_t>(page));
}

int CGrammarDef::PageCount() const {
    return static_cast<int>(m_book->GetPageCount());
}

// Moves one page from grid to model and has the model save it. The three m_grammar pages each have
// their own save call, so saving one does not read the unsaved edits of the other two.
bool CGrammarDef::SavePage(Page page) {
    PageData& p = m_pages[page];
    // Text in an open cell editor is not yet in the grid's table. Without this step, read would
    // miss the last value typed.
    if (p.grid->IsCellEditControlEnabled()) p.grid->SaveEditControlValue();
    p.read();
    std::string error;
    bool ok = false;
    switch (page) {
    case kSyntax:
        ok = m_grammar.SaveSyntax(&error);
        break;
    case kRegister:
        ok = m_grammar.SaveRegisters(&error);
        break;
    case kFunction:
        ok = m_grammar.SaveFunctions(&error);
        break;
    case kVariable:
        ok = m_variables.Save(&error);
        break;
    case kErrors:
        ok = m_errors.Save(&error);
        break;
    default:
        break;
    }
    // A refusal without a message is still returned as false, but shows no box.
    if (!ok && !error.empty()) AppMessageBox(error.c_str(), nullptr, 0, ::MB_ICONERROR);
    return ok;
}

// Saves in enum order and stops at the first refusal, which it brings to the front. If Function
// (2) refuses, Syntax and Register have been saved already, while Variable and CE Errors have not
// been tried. Nothing here takes the earlier saves back, even if the user then presses Cancel.
bool CGrammarDef::Store() {
    for (int page = 0; page < kPages; ++page)
        if (!SavePage(static_cast<Page>(page))) {
            SelectPage(static_cast<Page>(page));
            return false;
        }
    return true;
}

// Opens the macro editor for the row under the grid cursor. The macro name comes from the grid
// cell, not the model, so it also works for a row that has not been saved yet.
void CGrammarDef::OpenMacro(Page page) {
    PageData& p = m_pages[page];
    const int row = p.grid->GetGridCursorRow();
    // An empty grid has no valid cursor row.
    if (row < 0 || row >= p.grid->GetNumberRows()) return;
    const int made = PrepareGrammarMacro(Get(p.grid, row, p.macroColumn), page == kErrors);
    if (!made) return;
    CMacroEditorDialog editor(this);
    editor.ShowModal();
    // The list is refreshed only after the editor has closed, and only for result 2 on a page
    // other than Syntax. Sorting needs a document with a context; the pane is updated on its own
    // if there is one.
    if (made == 2 && page != kSyntax) {
        if (CQuintarDoc* doc = GetActiveProjectDoc(); doc && doc->Context())
            ZelAPI_POST_SortMac(doc->Context());
        if (CDynamicPaneMacroMgr* pane = MacroManagerPane()) pane->RefreshMacroList();
    }
}

void ShowGrammarDefinition(wxWindow* parent) {
    if (!GetActiveProjectDoc()) return;
    CGrammarDef sheet(parent);
    sheet.ShowModal();
}

} // namespace quintar::controller
