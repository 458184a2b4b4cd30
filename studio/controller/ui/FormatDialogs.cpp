/*
 * Builds and runs four modal editors, for tape format, tables, subprogram setup and sort order,
 * each a window over a model it holds as a member. An Open function makes the dialog on the stack,
 * calls Build and shows the window only if that succeeds. Build opens the model before it creates
 * any control, because the controls take their first values from it, and then binds the handlers.
 * The tape format window copies its fields into the model on OK, while the other three pass edits
 * on as they happen. Build has to run before the methods that touch controls, since the control
 * pointers are set there.
 */
#include "controller/ui/FormatDialogs.h"

#include "core/NewPostWizard.h"
#include "core/Services.h"
#include "macros/GetData.h"
#include "macros/ui/MacroDialogs.h"
#include "core/StudioState.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <set>

namespace quintar::controller {
namespace {

// Model text reaches the controls through this function and returns through Utf8, so both must use
// the same encoding or non-ASCII characters would change on a round trip.
wxString Wx(const std::string& text) {
    return wxString::FromUTF8(text);
}

std::string Utf8(const wxString& text) {
    return text.utf8_string();
}

// The stretch spacer takes up the free width and pushes the buttons to the right edge. Cancel
// needs no handler here because wxDialog ends the modal loop for wxID_CANCEL itself; the callers
// bind wxID_OK to run their own check first.
wxSizer* Buttons(wxDialog* dialog, const char* ok = "OK", bool cancel = true) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer();
    row->Add(new wxButton(dialog, wxID_OK, ok), 0, wxALL, 5);
    if (cancel) row->Add(new wxButton(dialog, wxID_CANCEL, "Cancel"), 0, wxALL, 5);
    return row;
}

// Places the dialog at a share of the frame's client area from the frame's top-left corner.
void PlaceOverFrame(wxDialog* dialog, double across, double down) {
    // Without a parent there is nothing to measure against, so the dialog keeps its position. For
    // a frame at (100, 50) with a client area of 1000 by 800, shares of 0.22 and 0.25 give (100 +
    // 220, 50 + 200) = (320, 250).
    wxWindow* frame = dialog->GetParent();
    if (!frame) return;
    const wxSize client = frame->GetClientSize();
    const wxPoint corner = frame->GetPosition();
    dialog->Move(corner.x + static_cast<int>(across * client.x), corner.y + static_cast<int>(down * client.y));
}

std::string MacroTip(const char* macro, const char* variable) {
    return std::string("Macro : ") + macro + "\n" + variable;
}

// Reads a field as a number and returns false if the text is not one. A blank field counts as 0
// and passes, which suits the fields whose label gives 0 as "no limit". ToCDouble must consume the
// whole text and expects a point as decimal separator in every locale, so " 2.5 " gives 2.5 while
// "2,5" and "12abc" fail.
bool Number(wxTextCtrl* field, double& value) {
    const wxString text = field->GetValue().Strip(wxString::both);
    if (text.empty()) {
        value = 0;
        return true;
    }
    return text.ToCDouble(&value);
}

} // namespace

// ---- Tape Format ----

CTapeFormDlg::CTapeFormDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Tape Format", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE) {}

wxTextCtrl* CTapeFormDlg::Field(int id) const {
    const auto it = m_fields.find(id);
    return it == m_fields.end() ? nullptr : it->second;
}

// A false result means the model did not open; no control exists then, and the dialog must not be
// shown.
bool CTapeFormDlg::Build() {
    if (!m_model.Open()) return false;
    WarnIfMacroOpen("INIT/*");
    struct Row {
        int id;
        const char* label;
        std::string value;
        std::string tip;
    };
    // One entry for each text field, in the order shown. The id serves both as window id and as
    // key in m_fields, so Confirm must use the same numbers. FromCDouble writes a decimal point
    // whatever the locale, which matches what Number reads back.
    const std::vector<Row> rows = {
        {1042, "Column number for output block alignment (0 if none)", m_model.alignColumn, ""},
        {1048, "Output at the start of each block", m_model.blockStart, "SYSTEM.BLOCK_BEGLINE"},
        {1043, "Output at the end of each block", m_model.blockEnd, "SYSTEM.BLOCK_ADD"},
        {1047, "End of block characters", m_model.endOfBlock, ""},
        {1044, "Start of file characters", m_model.startOfFile, ""},
        {1045, "End of file characters", m_model.endOfFile, ""},
        {1328, "KBytes (0 for no limit)", wxString::FromCDouble(m_model.memory).utf8_string(),
         MacroTip("INIT/*", "SYSTEM.CON_MEMORY")},
        {1329, "No. of blocks (0 for no limit)", std::to_string(m_model.blocks), MacroTip("INIT/*", "SYSTEM.CON_NOBLOCKS")},
        {1330, "Tool life Min (0.0 no limit)", wxString::FromCDouble(m_model.toolLife).utf8_string(),
         MacroTip("INIT/*", "SYSTEM.CON_TOOLLIFE")},
        {1704, "Maximum characters per output line (0 if none)", std::to_string(m_model.lineLimit), ""},
        {1703, "Continuation character (or string)", m_model.continuation, ""},
    };
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 4, 8);
    grid->AddGrowableCol(1);
    for (const Row& r : rows) {
        grid->Add(new wxStaticText(this, wxID_ANY, r.label), 0, wxALIGN_CENTER_VERTICAL);
        auto* field = new wxTextCtrl(this, r.id, Wx(r.value), wxDefaultPosition, wxSize(180, -1));
        if (!r.tip.empty()) field->SetToolTip(Wx(r.tip));
        // The dialog owns the field as its child window; the map only keeps a pointer for Field
        // and Confirm.
        m_fields[r.id] = field;
        grid->Add(field, 1, wxEXPAND);
    }
    top->Add(grid, 1, wxEXPAND | wxALL, 10);
    m_spaces = new wxCheckBox(this, 1041, "Output spaces between codes");
    m_spaces->SetValue(m_model.spaces);
    m_spaces->SetToolTip("SYSTEM.CODE_SPACE");
    top->Add(m_spaces, 0, wxLEFT | wxRIGHT, 10);
    top->Add(Buttons(this), 0, wxEXPAND | wxALL, 5);
    SetSizerAndFit(top);
    // This handler takes the place of wxDialog's own OK handling. The event is not skipped, so a
    // false Confirm leaves the window open with the user's text still in it.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (Confirm()) EndModal(wxID_OK);
    }, wxID_OK);
    return true;
}

// Checks the four numeric fields into local variables first and writes to the model only when all
// have passed, so a rejected entry leaves the model as it was. The fields must exist, so Build has
// to come first.
bool CTapeFormDlg::Confirm() {
    double memory = 0, blocks = 0, toolLife = 0, lineLimit = 0;
    // Each id is paired with the address of the local that receives its value. The loop stops at
    // the first bad field, reports it and puts the focus there. Fields 1329 and 1704 must also be
    // whole: "2.5" truncates to 2, differs from 2.5 and is refused, while "2.0" passes.
    for (auto [id, value] : {std::pair{1328, &memory}, {1329, &blocks}, {1330, &toolLife}, {1704, &lineLimit}})
        if (!Number(m_fields[id], *value) || ((id == 1329 || id == 1704) && *value != static_cast<long long>(*value))) {
            AppMessageBox(id == 1329 || id == 1704 ? "Please enter an integer." : "Please enter a number.", nullptr,
                          0, 0x30);
            m_fields[id]->SetFocus();
            return false;
        }
    m_model.memory = memory;
    // Counts above 2e9 become -1 instead of being cast, because a double too large for int has no
    // defined conversion. An entry of 3000000000 is a whole number, passes the check above and is
    // stored as -1; 2000000000 still fits and is kept.
    m_model.blocks = blocks > 2e9 ? -1 : static_cast<int>(blocks);
    m_model.toolLife = toolLife;
    m_model.lineLimit = static_cast<long long>(lineLimit);
    // The alignment column travels as text, like the strings below it, so the dialog makes no
    // numeric check on it.
    m_model.alignColumn = Utf8(m_fields[1042]->GetValue());
    m_model.blockStart = Utf8(m_fields[1048]->GetValue());
    m_model.blockEnd = Utf8(m_fields[1043]->GetValue());
    m_model.endOfBlock = Utf8(m_fields[1047]->GetValue());
    m_model.startOfFile = Utf8(m_fields[1044]->GetValue());
    m_model.endOfFile = Utf8(m_fields[1045]->GetValue());
    m_model.continuation = Utf8(m_fields[1703]->GetValue());
    m_model.spaces = m_spaces->GetValue();
    // The model has the last word: if it returns false, the OK handler keeps the window open even
    // though the fields parsed.
    return m_model.Confirm();
}

// ---- Table Definition ----

CTableDefDlg::CTableDefDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Table Definition", wxDefaultPosition, wxSize(560, 420),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {}

bool CTableDefDlg::Build() {
    if (!m_model.Open()) return false;
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* head = new wxBoxSizer(wxHORIZONTAL);
    head->Add(new wxStaticText(this, wxID_ANY, "Table :"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_tables = new wxChoice(this, 1182);
    head->Add(m_tables, 1, wxALL, 5);
    top->Add(head, 0, wxEXPAND);
    m_grid = new wxGrid(this, 2405);
    // The grid starts with no rows and one column; Fill sizes it to the model's headers and rows
    // at the end of Build and after later changes.
    m_grid->CreateGrid(0, 1);
    m_grid->HideRowLabels();
    top->Add(m_grid, 1, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    for (auto [id, label] : {std::pair{1184, "New..."}, {1185, "Delete..."}})
        buttons->Add(new wxButton(this, id, label), 0, wxALL, 5);
    // The toolkit takes no ids above 32767: these two go by their buttons.
    auto* addColumn = new wxButton(this, wxID_ANY, "Add Column");
    auto* deleteColumn = new wxButton(this, wxID_ANY, "Delete Column");
    buttons->Add(addColumn, 0, wxALL, 5);
    buttons->Add(deleteColumn, 0, wxALL, 5);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "Close"), 0, wxALL, 5);
    top->Add(buttons, 0, wxEXPAND);
    SetSizer(top);

    // Entries are appended in the order of m_model.names, so the selection index can be used
    // directly as an index into that list.
    m_tables->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { Switch(e.GetSelection()); });
    // "New..." and "Delete...": the grid is stored first, the studio's entry makes or deletes the tables.
    auto entry = [this](int kind) {
        // Text still being typed lives only in the cell editor. Saving it raises the cell changed
        // event, whose handler passes it to the model, so this has to come before Store or the
        // last entry would be missing.
        if (m_grid->IsCellEditControlEnabled()) m_grid->SaveEditControlValue();
        m_model.Store();
        // The kind is put into the shared CGetData instance before the dialog is constructed, and
        // tells apart the two buttons that use this lambda.
        CGetData::Instance().kind = kind;
        CGetDataDlg dialog(this);
        if (dialog.ShowModal() == wxID_OK) {
            // The set of tables may have changed, so the model is opened again and the whole
            // window refilled. After a cancel the grid stays as it is.
            m_model.Open();
            Fill();
        }
    };
    // The handlers hold copies of entry, because the local lambda is gone once Build returns.
    Bind(wxEVT_BUTTON, [entry](wxCommandEvent&) { entry(kGetAddTables); }, 1184);
    Bind(wxEVT_BUTTON, [entry](wxCommandEvent&) { entry(kGetDeleteTables); }, 1185);
    addColumn->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_model.AddColumn();
        Fill();
    });
    deleteColumn->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_model.DeleteColumn();
        Fill();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // This calls CTableDefDlg::Close, which hides wxWindow::Close. It stores the edits through
        // the model and does not close the window; EndModal does that.
        Close();
        EndModal(wxID_OK);
    }, wxID_OK);
    m_grid->Bind(wxEVT_GRID_CELL_CHANGED, [this](wxGridEvent& e) {
        // Changes reported while Fill is writing come from the model itself and must not be sent
        // back to it as edits.
        if (m_filling) return;
        const size_t row = static_cast<size_t>(e.GetRow()), col = static_cast<size_t>(e.GetCol());
        const std::string text = Utf8(m_grid->GetCellValue(e.GetRow(), e.GetCol()));
        const size_t before = m_model.rows.size();
        m_model.Edit(row, col, text);
        // An edit can change the number of rows, and the grid must then be rebuilt. The grid is
        // still inside its own event here, so the refill, which deletes rows, is queued until that
        // event has finished. With an unchanged row count the cell already shows the new text.
        if (m_model.rows.size() != before) CallAfter([this] { Fill(); });
    });
    Fill();
    return true;
}

// Rebuilds the table list and the grid from the model. Call it after any model change that the
// grid has not made itself.
void CTableDefDlg::Fill() {
    m_filling = true;
    m_tables->Clear();
    for (const std::string& n : m_model.names)
        m_tables->Append(Wx(n));
    // The current table can be null or have no name; the loop is then skipped and the list shows
    // no selection. SetSelection raises no choice event, so this does not lead back into Switch.
    const ZelCtlTable* current = m_model.Current();
    for (size_t i = 0; current && current->name && i < m_model.names.size(); ++i)
        if (m_model.names[i] == current->name) m_tables->SetSelection(static_cast<int>(i));
    if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
    // The columns are adjusted to the header count rather than recreated. Going from 5 to 3
    // deletes 2 columns starting at index 3; going from 2 to 4 appends 2.
    const int columns = static_cast<int>(m_model.headers.size());
    if (m_grid->GetNumberCols() > columns) m_grid->DeleteCols(columns, m_grid->GetNumberCols() - columns);
    if (m_grid->GetNumberCols() < columns) m_grid->AppendCols(columns - m_grid->GetNumberCols());
    for (int c = 0; c < columns; ++c)
        m_grid->SetColLabelValue(c, Wx(m_model.headers[static_cast<size_t>(c)]));
    m_grid->AppendRows(static_cast<int>(m_model.rows.size()));
    for (size_t r = 0; r < m_model.rows.size(); ++r) {
        // Grey only changes the text colour; the cell is not made read-only here.
        const wxColour colour = m_model.Grey(r) ? wxColour(0xC0, 0xC0, 0xC0) : *wxBLACK;
        // Cells beyond the last header have no grid column and are passed over, and a row shorter
        // than the headers leaves its remaining cells blank.
        for (size_t c = 0; c < m_model.rows[r].size() && static_cast<int>(c) < columns; ++c) {
            m_grid->SetCellValue(static_cast<int>(r), static_cast<int>(c), Wx(m_model.rows[r][c]));
            m_grid->SetCellTextColour(static_cast<int>(r), static_cast<int>(c), colour);
        }
    }
    m_filling = false;
}

// Ignores an index outside the name list, including the -1 that wxChoice gives for no selection.
// The open cell editor is saved first, while the model still holds the old table; after the switch
// the text would land in the new one.
void CTableDefDlg::Switch(int entry) {
    if (entry < 0 || static_cast<size_t>(entry) >= m_model.names.size()) return;
    if (m_grid->IsCellEditControlEnabled()) m_grid->SaveEditControlValue();
    m_model.Switch(m_model.names[static_cast<size_t>(entry)]);
    Fill();
}

// Flushes the open cell editor into the model before the model closes, so that an entry not yet
// confirmed with Enter is kept.
void CTableDefDlg::Close() {
    if (m_grid->IsCellEditControlEnabled()) m_grid->SaveEditControlValue();
    m_model.Close();
}

// ---- Subprogram Setup Definition ----

CSubprogramDlg::CSubprogramDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Subprogram Setup Definition", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE) {}

bool CSubprogramDlg::Build() {
    if (!m_model.Open()) return false;
    WarnIfMacroOpen("INIT/*");
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* styles = new wxStaticBoxSizer(wxVERTICAL, this, "Subprogram  style");
    // The position in this array is the style number held in the model and passed to SetStyle; the
    // ids do not follow that order.
    const std::pair<int, const char*> styleButtons[3] = {{1280, "No controller subprogram codes"},
                                                         {1281, "Fanuc style, i.e. \"M98 Pxx Lyy\""},
                                                         {1279, "Seqno style, i.e. \"Lxx Nyy Nzz\""}};
    for (int i = 0; i < 3; ++i) {
        // Only the first button carries wxRB_GROUP, which starts the group, so the three exclude
        // one another.
        m_styles[i] = new wxRadioButton(styles->GetStaticBox(), styleButtons[i].first, styleButtons[i].second,
                                        wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        m_styles[i]->SetToolTip(Wx(MacroTip("INIT/*", "GLOBAL.SUB_EXIST")));
        m_styles[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { SetStyle(i); });
        styles->Add(m_styles[i], 0, wxALL, 3);
    }
    // A style outside 0 to 2 shows the first button without changing m_model.style, and avoids an
    // index beyond the array.
    m_styles[m_model.style >= 0 && m_model.style <= 2 ? m_model.style : 0]->SetValue(true);
    top->Add(styles, 0, wxEXPAND | wxALL, 5);

    // VariableShown picks the variable name for the tooltip when the control is built, so the text
    // does not follow later changes.
    auto tip = [this](const char* newer) { return Wx(MacroTip("INIT/*", m_model.VariableShown(newer).c_str())); };
    auto text = [&](wxWindow* box, int id, std::string& value, const char* variable) {
        auto* t = new wxTextCtrl(box, id, Wx(value), wxDefaultPosition, wxSize(120, -1));
        t->SetToolTip(tip(variable));
        // The handler keeps a reference to the model member and writes each keystroke straight
        // into it. This works because the model belongs to the dialog and lives as long as its
        // controls. The helpers below follow the same pattern, so OK has no fields to collect.
        t->Bind(wxEVT_TEXT, [&value, t](wxCommandEvent&) { value = Utf8(t->GetValue()); });
        m_controls[id] = t;
        return t;
    };
    auto registers = [&](wxWindow* box, int id, std::string& value, const char* variable) {
        auto* c = new wxChoice(box, id);
        for (const settings::RegisterChoice& r : m_model.registers)
            c->Append(Wx(r.text));
        // A register name missing from the list shows entry 0, but the model keeps its own value
        // until the user picks an entry.
        const int at = settings::FindRegisterChoice(m_model.registers, value);
        c->SetSelection(at >= 0 ? at : 0);
        c->SetToolTip(tip(variable));
        c->Bind(wxEVT_CHOICE, [this, &value, c](wxCommandEvent&) {
            value = settings::RegisterChoiceName(m_model.registers, c->GetSelection());
        });
        m_controls[id] = c;
        return c;
    };
    auto check = [&](wxWindow* box, int id, const char* label, int& value, const char* variable) {
        auto* b = new wxCheckBox(box, id, label);
        b->SetValue(value != 0);
        b->SetToolTip(tip(variable));
        b->Bind(wxEVT_CHECKBOX, [&value, b](wxCommandEvent&) { value = b->GetValue() ? 1 : 0; });
        m_controls[id] = b;
        return b;
    };
    auto group = [&](const char* caption) {
        auto* box = new wxStaticBoxSizer(wxHORIZONTAL, this, caption);
        top->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
        return box;
    };
    auto label = [&](wxStaticBoxSizer* box, int id, const char* caption) {
        auto* l = new wxStaticText(box->GetStaticBox(), id, caption);
        box->Add(l, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
        // Only labels with a real id are recorded, because Update has to show and hide them; plain
        // captions share wxID_ANY and would overwrite each other in the map.
        if (id != wxID_ANY) m_controls[id] = l;
    };
    wxStaticBoxSizer* start = group("Start of subprogram");
    label(start, wxID_ANY, "Function");
    start->Add(text(start->GetStaticBox(), 1282, m_model.funcStart, "GLOBAL.SUB_FUNC_START"), 0, wxALL, 3);
    label(start, wxID_ANY, "Register");
    start->Add(registers(start->GetStaticBox(), 1285, m_model.regStart, "GLOBAL.SUB_REG_START"), 0, wxALL, 3);
    start->Add(check(start->GetStaticBox(), 1538, "Seqno Off", m_model.startSeqnoOff, "GLOBAL.SUB_START_SEQNO_OFF"), 0,
               wxALIGN_CENTER_VERTICAL | wxALL, 3);
    wxStaticBoxSizer* end = group("End of subprogram");
    label(end, wxID_ANY, "Function");
    end->Add(text(end->GetStaticBox(), 1270, m_model.funcEnd, "GLOBAL.SUB_FUNC_END"), 0, wxALL, 3);
    label(end, wxID_ANY, "Register");
    end->Add(registers(end->GetStaticBox(), 1290, m_model.regEnd, "GLOBAL.SUB_REG_END"), 0, wxALL, 3);
    end->Add(check(end->GetStaticBox(), 1456, "Seqno Off", m_model.endSeqnoOff, "GLOBAL.SUB_END_SEQNO_OFF"), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 3);
    wxStaticBoxSizer* call = group("Call subprogram");
    label(call, wxID_ANY, "Function");
    call->Add(text(call->GetStaticBox(), 1272, m_model.funcCall, "GLOBAL.SUB_FUNC_CALL"), 0, wxALL, 3);
    label(call, 1535, "Register Start");
    label(call, 1536, "Register");
    call->Add(registers(call->GetStaticBox(), 1292, m_model.regCallStart, "GLOBAL.SUB_REG_CALL_START"), 0, wxALL, 3);
    label(call, 1537, "Register End");
    call->Add(registers(call->GetStaticBox(), 1293, m_model.regCallEnd, "GLOBAL.SUB_REG_CALL_END"), 0, wxALL, 3);
    label(call, wxID_ANY, "Repeat");
    call->Add(registers(call->GetStaticBox(), 1294, m_model.regRepeat, "GLOBAL.SUB_REG_CALL_REPEAT"), 0, wxALL, 3);
    call->Add(check(call->GetStaticBox(), 1457, "Seqno Off", m_model.callSeqnoOff, "GLOBAL.SUB_CALL_SEQNO_OFF"), 0,
              wxALIGN_CENTER_VERTICAL | wxALL, 3);
    auto* options = new wxBoxSizer(wxHORIZONTAL);
    options->Add(check(this, 1539, "Incremental Mode", m_model.incr, "GLOBAL.SUB_INCR"), 0, wxALL, 5);
    options->Add(check(this, 1540, "Output Message", m_model.message, "GLOBAL.SUB_MESSAGE"), 0, wxALL, 5);
    options->Add(check(this, 1541, "Move to end", m_model.move, "GLOBAL.SUB_MOVE"), 0, wxALL, 5);
    options->Add(check(this, 1827, "Activate subprogram option", m_model.active, "GLOBAL.SUB_ACTIVE"), 0, wxALL, 5);
    top->Add(options, 0);
    top->Add(Buttons(this), 0, wxEXPAND | wxALL, 5);
    SetSizer(top);
    // Update looks up its controls in m_controls, so it can run only after all of them have been
    // created. Running it before the window is shown also lets it set the first layout for style
    // 0.
    Update();
    Fit();
    // While the wizard is active the dialog goes to x equal to the parent's client width and y 0;
    // otherwise it is placed over the frame.
    if (WizardState().active && GetParent())
        Move(GetParent()->GetClientSize().x, 0);
    else
        PlaceOverFrame(this, 0.22, 0.25);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (Confirm()) EndModal(wxID_OK);
    }, wxID_OK);
    return true;
}

// The style must be 0 to 2, as it indexes m_styles unchecked. Setting a radio button from code
// raises no event, so this does not call itself again.
void CSubprogramDlg::SetStyle(int style) {
    m_model.style = style;
    m_styles[style]->SetValue(true);
    Update();
}

void CSubprogramDlg::Update() {
    // The "Activate subprogram option" box, 1827, is left out on purpose of this list, so it stays
    // usable whatever FieldsEnabled returns.
    for (int id : {1282, 1270, 1272, 1292, 1293, 1290, 1294, 1285, 1539, 1540, 1457, 1456, 1538, 1541})
        m_controls[id]->Enable(m_model.FieldsEnabled());
    // With a call end register, the choice 1293 and the labels "Register Start" and "Register End"
    // appear; without one, the single label "Register" takes their place. For style 0 the end
    // controls are hidden only before the window is first shown; later the arrangement of the
    // previous style stays, merely disabled.
    if (m_model.style != 0) {
        for (int id : {1293, 1535, 1537})
            m_controls[id]->Show(m_model.CallEndShown());
        m_controls[1536]->Show(!m_model.CallEndShown());
    } else if (!IsShown()) {
        for (int id : {1293, 1535, 1537})
            m_controls[id]->Hide();
    }
    // Hidden controls give up their space, so the layout and the window size are worked out again.
    Layout();
    Fit();
}

bool CSubprogramDlg::Confirm() {
    return m_model.Confirm();
}

// ---- Sort Output ----

CSortOutDlg::CSortOutDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Sort Output", wxDefaultPosition, wxSize(780, 440),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {}

// Any id other than 1331 and 1332 gives the sort order list.
wxListBox* CSortOutDlg::List(int id) const {
    return id == 1331 ? m_functions : id == 1332 ? m_registers : m_order;
}

bool CSortOutDlg::Build() {
    WarnIfMacroOpen("INIT_CFG/*");
    if (!m_model.Open()) return false;
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    // The sizer and the list are returned together: the sizer goes into the layout and the list
    // into a member. wxLB_EXTENDED allows several items to be selected, which is why the handlers
    // work with sets of indices.
    auto column = [&](const char* caption, int id) {
        auto* s = new wxBoxSizer(wxVERTICAL);
        s->Add(new wxStaticText(this, wxID_ANY, caption), 0, wxALL, 3);
        auto* list = new wxListBox(this, id, wxDefaultPosition, wxSize(150, 260), 0, nullptr, wxLB_EXTENDED);
        s->Add(list, 1, wxEXPAND | wxALL, 3);
        return std::pair{s, list};
    };
    auto [functions, functionList] = column("Functions", 1331);
    auto [registers, registerList] = column("Registers", 1332);
    m_functions = functionList;
    m_registers = registerList;
    lists->Add(functions, 1, wxEXPAND);
    lists->Add(registers, 1, wxEXPAND);
    auto* middle = new wxBoxSizer(wxVERTICAL);
    middle->AddStretchSpacer();
    middle->Add(new wxButton(this, 1334, "Add >>>"), 0, wxEXPAND | wxALL, 3);
    middle->Add(new wxButton(this, 1048, "<<< Remove"), 0, wxEXPAND | wxALL, 3);
    middle->AddStretchSpacer();
    lists->Add(middle, 0, wxEXPAND);
    auto [order, orderList] = column("Sort Order", 1333);
    m_order = orderList;
    m_order->SetToolTip("Macro : INIT_CFG/*\nSORT(/,,,,,,,,,,,,,,,,,,,,,)");
    lists->Add(order, 1, wxEXPAND);
    auto* moves = new wxBoxSizer(wxVERTICAL);
    moves->Add(new wxButton(this, wxID_OK, "OK"), 0, wxEXPAND | wxALL, 3);
    moves->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxEXPAND | wxALL, 3);
    moves->AddSpacer(20);
    for (auto [id, caption] : {std::pair{1050, "Move Up"}, {1052, "Move Down"}, {1055, "Reverse"}})
        moves->Add(new wxButton(this, id, caption), 0, wxEXPAND | wxALL, 3);
    lists->Add(moves, 0, wxEXPAND);
    top->Add(lists, 1, wxEXPAND | wxALL, 5);
    auto* add = new wxBoxSizer(wxHORIZONTAL);
    m_text = new wxTextCtrl(this, 1328, "", wxDefaultPosition, wxSize(200, -1));
    add->Add(m_text, 0, wxALL, 3);
    add->Add(new wxButton(this, 1049, "Add String >>>"), 0, wxALL, 3);
    top->Add(add, 0, wxALL, 5);
    SetSizer(top);

    // Converts the selected positions to the set of size_t indices that the model takes; with
    // nothing selected the set is empty.
    auto selection = [](wxListBox* list) {
        wxArrayInt chosen;
        list->GetSelections(chosen);
        std::set<size_t> out;
        for (int i : chosen)
            out.insert(static_cast<size_t>(i));
        return out;
    };
    // The model works on its own copy of the selection, so the handlers that remove, move or
    // reverse entries must read the list first. Refill then restores whatever selection the model
    // leaves behind.
    auto readOrder = [this, selection] { m_model.orderSelection = selection(m_order); };
    Bind(wxEVT_BUTTON, [this, selection](wxCommandEvent&) {
        m_model.Add(selection(m_registers), selection(m_functions));
        Refill();
    }, 1334);
    // The id 1048 is a text field in the tape format window. The numbers need to be unique only
    // within one dialog, since each binds its own events.
    Bind(wxEVT_BUTTON, [this, readOrder](wxCommandEvent&) { readOrder(); m_model.Remove(); Refill(); }, 1048);
    Bind(wxEVT_BUTTON, [this, readOrder](wxCommandEvent&) { readOrder(); m_model.MoveUp(); Refill(); }, 1050);
    Bind(wxEVT_BUTTON, [this, readOrder](wxCommandEvent&) { readOrder(); m_model.MoveDown(); Refill(); }, 1052);
    Bind(wxEVT_BUTTON, [this, readOrder](wxCommandEvent&) { readOrder(); m_model.Reverse(); Refill(); }, 1055);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_model.AddString(Utf8(m_text->GetValue()));
        m_text->Clear();
        Refill();
    }, 1049);
    m_registers->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent& e) {
        m_model.RegisterDoubleClick(static_cast<size_t>(e.GetSelection()));
        Refill();
    });
    m_functions->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent& e) {
        m_model.FunctionDoubleClick(static_cast<size_t>(e.GetSelection()));
        Refill();
    });
    m_order->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent& e) {
        m_model.OrderDoubleClick(static_cast<size_t>(e.GetSelection()));
        Refill();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        Confirm();
        EndModal(wxID_OK);
    }, wxID_OK);
    Refill();
    PlaceOverFrame(this, 0.37, 0.25);
    return true;
}

// Clearing a list also drops its selection, so the order list is selected again from
// m_model.orderSelection. The bounds check skips indices that no longer exist, for instance index
// 4 when only 4 entries remain.
void CSortOutDlg::Refill() {
    auto fill = [](wxListBox* list, const std::vector<SortItem>& items) {
        list->Clear();
        for (const SortItem& i : items)
            list->Append(Wx(i.text));
    };
    fill(m_functions, m_model.functions);
    fill(m_registers, m_model.registers);
    fill(m_order, m_model.order);
    for (size_t i : m_model.orderSelection)
        if (i < m_model.order.size()) m_order->SetSelection(static_cast<int>(i));
}

void CSortOutDlg::Confirm() {
    m_model.Confirm();
}

// The dialog and its model last for this one call, so each opening starts from a newly opened
// model. The result of ShowModal is not needed, because the OK handler has already passed the
// values on.
void OpenTapeFormat(wxWindow* parent) {
    CTapeFormDlg dialog(parent);
    if (dialog.Build()) dialog.ShowModal();
}

void OpenTableDefinition(wxWindow* parent) {
    CTableDefDlg dialog(parent);
    if (dialog.Build()) dialog.ShowModal();
}

void OpenSubprogramSetup(wxWindow* parent) {
    CSubprogramDlg dialog(parent);
    if (dialog.Build()) dialog.ShowModal();
}

void OpenSortOutput(wxWindow* parent) {
    CSortOutDlg dialog(parent);
    if (dialog.Build()) dialog.ShowModal();
}

} // namespace quintar::controller
