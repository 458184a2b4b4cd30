/*
 * Lets the user pick which toolbar buttons are shown and whether they carry text labels. The model
 * holds the command categories read from a menu resource, the buttons and the label flag, and
 * calls onChange when a choice changes. The modeless sheet edits that model directly: a click goes
 * straight to it, with no apply step. The sheet reads the model while it is being constructed and
 * keeps a reference to it, so scan the menus and set the buttons first, and keep the model alive
 * as long as the sheet.
 */
#include "ui/ToolBarCustomize.h"

#include "ui/Menus.h"
#include "ui/WindowControls.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <set>

namespace {

// "&Open...\tCtrl+O" -> "Open..."
CString PlainLabel(const CString& text) {
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (c == '\t') break;
        if (c == '&') {
            // A doubled ampersand stands for a real one, so "Cut && &Paste" becomes "Cut & Paste".
            // The extra step over the second character keeps it from being read as a new mnemonic
            // mark. A single ampersand is dropped, even at the end of the text.
            if (i + 1 < text.GetLength() && text[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += c;
    }
    return out;
}

// Flattens nested popups depth first, in menu order. The labels of inner popups are lost, and
// separators and entries with id 0 are skipped. It appends to out without clearing it, which is
// what lets the recursion share one list.
void Collect(const std::vector<CMenuEntry>& items, std::vector<CToolBarCustomizeModel::Command>& out) {
    for (const CMenuEntry& e : items) {
        if (e.kind == CMenuEntry::Popup)
            Collect(e.items, out);
        else if (e.kind != CMenuEntry::Separator && e.id != 0)
            out.push_back({e.id, PlainLabel(e.text)});
    }
}

} // namespace

// Builds one category for each top-level popup, then "All Commands" as the last one. If the
// resource is not found the list stays empty, without even "All Commands".
void CToolBarCustomizeModel::ScanMenus(UINT menuResource) {
    m_categories.clear();
    const std::vector<CMenuEntry>* menus = FindMenuResource(menuResource);
    if (!menus) return;
    Category all{"All Commands", {}};
    std::set<UINT> seen;
    for (const CMenuEntry& popup : *menus) {
        if (popup.kind != CMenuEntry::Popup) continue;
        Category c{PlainLabel(popup.text), {}};
        Collect(popup.items, c.commands);
        // A command that sits in two menus stays in both categories but enters "All Commands"
        // once, with the label met first.
        for (const Command& command : c.commands)
            if (seen.insert(command.id).second) all.commands.push_back(command);
        m_categories.push_back(std::move(c));
    }
    m_categories.push_back(std::move(all));
}

// Does not call Changed, so filling the model triggers no callback; a sheet that is already open
// keeps its old rows.
void CToolBarCustomizeModel::SetButtons(std::vector<Button> buttons) {
    m_buttons = std::move(buttons);
}

// The result tells whether the id exists, not whether anything changed: setting a button to the
// state it already has returns true without a notification.
bool CToolBarCustomizeModel::SetShown(UINT id, bool shown) {
    for (Button& b : m_buttons) {
        if (b.id != id) continue;
        if (b.shown != shown) {
            b.shown = shown;
            Changed();
        }
        return true;
    }
    return false;
}

bool CToolBarCustomizeModel::IsShown(UINT id) const {
    for (const Button& b : m_buttons)
        if (b.id == id) return b.shown;
    return false;
}

void CToolBarCustomizeModel::SetTextLabels(bool on) {
    if (m_textLabels == on) return;
    m_textLabels = on;
    Changed();
}

// Notifies once, after all buttons and the flag are set, so the listener never sees a half-reset
// state. It does so even if nothing differed.
void CToolBarCustomizeModel::Reset() {
    for (Button& b : m_buttons) b.shown = true;
    m_textLabels = false;
    Changed();
}

void CToolBarCustomizeModel::Changed() {
    if (onChange) onChange();
}

// ---- the sheet ----------------------------------------------------------------------------------

CToolBarCustomizeSheet::CToolBarCustomizeSheet(wxWindow* owner, CToolBarCustomizeModel& model) : m_model(model) {
    CreateModeless(owner, "Customize", wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    auto* book = new wxNotebook(this, wxID_ANY);

    auto* commands = new wxPanel(book);
    auto* cs = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(commands, wxID_ANY, "Categories:"), 0, wxBOTTOM, 4);
    m_categories = new wxListBox(commands, wxID_ANY, wxDefaultPosition, wxSize(160, 220));
    left->Add(m_categories, 1, wxEXPAND);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(new wxStaticText(commands, wxID_ANY, "Commands:"), 0, wxBOTTOM, 4);
    m_commands = new wxListBox(commands, wxID_ANY, wxDefaultPosition, wxSize(220, 220));
    right->Add(m_commands, 1, wxEXPAND);
    cs->Add(left, 0, wxEXPAND | wxALL, 8);
    cs->Add(right, 1, wxEXPAND | wxALL, 8);
    commands->SetSizer(cs);
    for (const CToolBarCustomizeModel::Category& c : m_model.Categories())
        m_categories->Append(ToWxString(c.name));
    m_categories->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) { ShowCategory(e.GetSelection()); });
    // Selecting a row from code sends no list box event, so the first category's commands are
    // filled in by hand.
    if (!m_model.Categories().empty()) {
        m_categories->SetSelection(0);
        ShowCategory(0);
    }
    book->AddPage(commands, "Commands");

    auto* toolbars = new wxPanel(book);
    auto* ts = new wxBoxSizer(wxVERTICAL);
    ts->Add(new wxStaticText(toolbars, wxID_ANY, "Buttons of the toolbar \"Standard\":"), 0, wxALL, 8);
    m_buttons = new wxCheckListBox(toolbars, wxID_ANY, wxDefaultPosition, wxSize(-1, 160));
    ts->Add(m_buttons, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    m_textLabels = new wxCheckBox(toolbars, wxID_ANY, "Show text labels");
    ts->Add(m_textLabels, 0, wxALL, 8);
    auto* reset = new wxButton(toolbars, wxID_ANY, "&Reset");
    ts->Add(reset, 0, wxLEFT | wxBOTTOM, 8);
    toolbars->SetSizer(ts);
    // Both the list and the check box must exist by now, because LoadButtons writes to both.
    LoadButtons();
    m_buttons->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent& e) {
        const int i = e.GetInt();
        // The row number doubles as the index into Buttons(). The range check covers a model whose
        // button list has become shorter since the rows were loaded.
        if (i >= 0 && i < static_cast<int>(m_model.Buttons().size()))
            m_model.SetShown(m_model.Buttons()[static_cast<size_t>(i)].id, m_buttons->IsChecked(static_cast<unsigned>(i)));
    });
    m_textLabels->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_model.SetTextLabels(m_textLabels->GetValue()); });
    reset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // The controls do not follow the model by themselves, so they are reloaded after the
        // reset.
        m_model.Reset();
        LoadButtons();
    });
    book->AddPage(toolbars, "Toolbars");

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(book, 1, wxEXPAND | wxALL, 8);
    auto* close = new wxButton(this, wxID_CANCEL, "Close");
    top->Add(close, 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(top);
}

// Clears the list before checking the index, so a lost selection (-1) leaves it empty instead of
// showing the previous category.
void CToolBarCustomizeSheet::ShowCategory(int index) {
    m_commands->Clear();
    if (index < 0 || index >= static_cast<int>(m_model.Categories().size())) return;
    for (const CToolBarCustomizeModel::Command& c : m_model.Categories()[static_cast<size_t>(index)].commands)
        m_commands->Append(ToWxString(c.label));
}

// Appends the rows in model order; the check handler relies on row i being Buttons()[i], so this
// list must not be sorted.
void CToolBarCustomizeSheet::LoadButtons() {
    m_buttons->Clear();
    for (const CToolBarCustomizeModel::Button& b : m_model.Buttons()) {
        const int row = m_buttons->Append(ToWxString(b.label));
        m_buttons->Check(static_cast<unsigned>(row), b.shown);
    }
    m_textLabels->SetValue(m_model.TextLabels());
}
