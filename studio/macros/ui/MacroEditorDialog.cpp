/*
 * Holds the modal windows that edit one macro and the window that searches all of them. The
 * editor, syntax and description dialogs take the context's work macro when they are built, so it
 * has to be set before they open. They keep a plain pointer to it and ask HoldsMacro before
 * writing, because the macro may have left the project in the meantime. The search dialog keeps
 * its hits in the same way and opens a chosen one in an editor tab.
 */
#include "macros/ui/MacroEditorDialog.h"

#include "macros/MacroEditLogic.h"
#include "macros/MacroText.h"
#include "macros/ui/MacroDialogs.h"
#include "macros/ui/MacroEditorView.h"
#include "macros/ui/MacroManagerPane.h"

#include "debugger/EngineInterface.h"
#include "debugger/StatementBreakpoints.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace quintar {

namespace {

// Null without an active project. It is fetched anew for each action and not stored, so the
// dialogs follow the project that is active at that moment.
GlVar ActiveContext() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    return doc ? doc->Context() : nullptr;
}

wxString Wx(const CString& text) {
    return wxString::FromUTF8(text.GetString());
}

// The OK handler does not skip the event, so the closing that wxDialog does for wxID_OK does not
// happen and the given function must call EndModal. The function is captured by value because it
// outlives this call. Cancel is left to wxDialog.
wxSizer* OkCancel(wxDialog* dialog, const std::function<void()>& ok) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* okButton = new wxButton(dialog, wxID_OK, "OK");
    row->Add(okButton, 0, wxALL, 4);
    row->Add(new wxButton(dialog, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
    okButton->Bind(wxEVT_BUTTON, [ok](wxCommandEvent&) { ok(); });
    return row;
}

} // namespace

// Fills the editor from the work macro; without one it stays empty and Save does nothing.
CMacroEditorDialog::CMacroEditorDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Macro", wxDefaultPosition, wxSize(900, 560),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* save = new wxButton(this, 1965, "Save");
    auto* cancel = new wxButton(this, 1972, "Cancel");
    save->SetToolTip("Save");
    cancel->SetToolTip("Cancel");
    buttons->Add(save, 0, wxALL, 2);
    buttons->Add(cancel, 0, wxALL, 2);
    m_edit = new CCustomMacroEditCtrl(this, 2405);
    sizer->Add(buttons);
    sizer->Add(m_edit, 1, wxEXPAND);
    SetSizer(sizer);
    m_edit->EnableToolTips(true);
    m_edit->SetLineNumbersMargin(true, 30);
    m_edit->DeleteAllMarkers();
    m_edit->SetEditorFont("Courier New", Studio().fontSize);
    m_edit->LoadXMLSettingsFromBuffer(MacroEditorSettingsXml());

    m_macro = WorkMacro(ActiveContext());
    if (m_macro) {
        m_edit->SetText(Wx(MacroTextOf(m_macro)));
        // Filling the control counts as an edit. Clearing the undo buffer keeps Undo from going
        // back to an empty text, and the save point makes IsModified start as false.
        m_edit->EmptyUndoBuffer();
        m_edit->SetSavePoint();
        // Set after the text, since a marker needs its row to exist.
        for (const EditorBreakpoint& b : MacroBreakpointMarkers(m_macro))
            m_edit->ToggleMarker(b.row, EDIT_MARKER_BREAKPOINT, b.data);
        SetTitle(Wx(LoadStudioString(33307)) + " : " + wxString::FromUTF8(m_macro->first->text));
    }
    save->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // An unchanged text is not written again. Breakpoints need no save, as ToggleBreakpoint
        // passes them on at once.
        if (m_edit->IsModified()) Save();
    });
    // This button leaves without a question and drops the changes; closing the window goes through
    // AskAndClose, which asks.
    cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { AskAndClose(); });
    m_edit->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        const int key = e.GetKeyCode();
        if (key == WXK_F9)
            ToggleBreakpoint();
        else if (key == WXK_F2 && e.ControlDown())
            m_edit->ToggleMarker(m_edit->GetCurRow(), EDIT_MARKER_BOOKMARK);
        else if (key == WXK_F2)
            m_edit->GoToNextMarker(EDIT_MARKER_BOOKMARK, !e.ShiftDown());
        else
            e.Skip();
    });
}

// Writes the text together with the rows that now carry a breakpoint, since editing may have moved
// them. It leaves the dialog open; AskAndClose ends it itself.
void CMacroEditorDialog::Save() {
    GlVar context = ActiveContext();
    if (!m_macro || !HoldsMacro(context, m_macro)) return;
    std::vector<EditorBreakpoint> markers;
    for (int row = 0; row < m_edit->GetLineCount(); ++row) {
        DWORD data = 0;
        if (m_edit->GetMarker(row, EDIT_MARKER_BREAKPOINT, &data)) markers.push_back({row, data});
    }
    // Empty lines are kept, as the tab editor keeps them.
    const SaveResult result = SaveMacroLines(context, m_macro, m_edit->GetText().utf8_string(), markers);
    if (!result.errors.empty()) {
        // The macro is the context's temporary macro just while its errors are shown, and the
        // setting is cleared when the list closes.
        SetTemporaryMacro(context, m_macro);
        ShowMacroErrors(this, MacroCommandText(m_macro), result.errors);
        SetTemporaryMacro(context, nullptr);
    }
    // Reached with or without listed errors, so the text counts as unmodified and closing does not
    // ask again.
    m_edit->SetSavePoint();
}

// Changes the marker in the editor and the macro's breakpoint together, so both have to start from
// the same state.
void CMacroEditorDialog::ToggleBreakpoint() {
    if (!m_macro || !m_macro->first) return;
    int row = m_edit->GetCurRow();
    // Row 0 is the macro's head, which takes no breakpoint; the request moves to the row below.
    if (row == 0) row = 1;
    m_edit->ToggleMarker(row, EDIT_MARKER_BREAKPOINT, 1);
    SetMacroBreakpointByName(m_macro->first->text, row + 1, -1, nullptr, 0);
}

// The question offers Yes, No and Cancel, answered by 6, 7 and 2. Yes saves and closes, No closes
// without saving, and an unmodified text closes without a question.
void CMacroEditorDialog::AskAndClose() {
    if (m_edit->IsModified() && m_macro) {
        const CString text = "Macro " + MacroCommandText(m_macro) + " " + LoadStudioString(33581);
        const int answer = AppMessageBox(text.GetString(), nullptr, 3, 48);
        if (answer == 2) return; // Cancel: back to editing
        if (answer == 6) Save();
    }
    EndModal(wxID_CANCEL);
}

// Builds the search window with the earlier patterns in its drop-down. The count stays hidden
// until the first search, so that "0" is not taken for a result.
CMacroSearchDlg::CMacroSearchDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Macro Search", wxDefaultPosition, wxSize(640, 380),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    m_pattern =
        new wxComboBox(this, 1328, "", wxDefaultPosition, wxDefaultSize, 0, nullptr, wxTE_PROCESS_ENTER);
    auto* find = new wxButton(this, 1473, "Find");
    top->Add(m_pattern, 1, wxALL, 4);
    top->Add(find, 0, wxALL, 4);
    m_case = new wxCheckBox(this, 1475, "Match Case");
    m_word = new wxCheckBox(this, 1474, "Match complete word");
    m_list = new wxListCtrl(this, 1419, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL);
    m_list->AppendColumn(Wx(LoadStudioString(33846)), wxLIST_FORMAT_LEFT, 120);
    m_list->AppendColumn(Wx(LoadStudioString(33972)), wxLIST_FORMAT_LEFT, 60);
    m_list->AppendColumn(Wx(LoadStudioString(33989)), wxLIST_FORMAT_LEFT, 420);
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    m_count = new wxStaticText(this, 1477, "0");
    m_label = new wxStaticText(this, 1478, "occurrence(s) have been found.");
    bottom->Add(m_count, 0, wxALL, 4);
    bottom->Add(m_label, 0, wxALL, 4);
    sizer->Add(top, 0, wxEXPAND);
    sizer->Add(m_case, 0, wxLEFT, 6);
    sizer->Add(m_word, 0, wxLEFT, 6);
    sizer->Add(m_list, 1, wxEXPAND | wxALL, 4);
    sizer->Add(bottom);
    SetSizer(sizer);
    m_count->Hide();
    m_label->Hide();
    FillHistory();
    // Placed once beside the main window; later openings come back where the last one was left.
    static wxPoint lastPosition(-1, -1);
    // Both statics are shared by all openings of the dialog and last until the program ends. The
    // handlers below can use them without a capture for that reason.
    static wxSize lastSize(-1, -1);
    // A stored position with a coordinate of 0 or less is treated as not placed yet.
    if (lastPosition.x <= 0 || lastPosition.y <= 0) {
        if (wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr) {
            const wxPoint origin = top->GetScreenPosition();
            const wxSize client = top->GetClientSize();
            // With the main window at 100, 50 and a client area of 1000 by 800, the dialog goes to
            // 500, 250.
            Move(origin.x + client.x * 4 / 10, origin.y + client.y / 4);
        }
    } else {
        Move(lastPosition);
    }
    if (lastSize.x > 0 && lastSize.y > 0) SetSize(lastSize);
    // Skipping the move and size events lets the dialog's own handling, such as the layout of its
    // sizer, go on.
    Bind(wxEVT_MOVE, [this](wxMoveEvent& e) {
        lastPosition = GetPosition();
        e.Skip();
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        lastSize = GetSize();
        e.Skip();
    });
    find->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Find(); });
    m_pattern->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { Find(); });
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED,
                 [this](wxListEvent& e) { OpenHit(static_cast<int>(e.GetIndex())); });
    m_pattern->SetFocus();
}

// Clearing the box would lose the typed pattern too, so it is kept aside and put back.
void CMacroSearchDlg::FillHistory() {
    const wxString typed = m_pattern->GetValue();
    m_pattern->Clear();
    for (const std::string& entry : SearchHistory::Instance().Entries()) {
        // The history is read up to its first empty entry; those behind it are not shown.
        if (entry.empty()) break;
        m_pattern->Append(wxString::FromUTF8(entry));
    }
    m_pattern->ChangeValue(typed);
}

// Runs the search and lists the hits. The pattern joins the history whether or not anything was
// found.
void CMacroSearchDlg::Find() {
    m_list->DeleteAllItems();
    GlVar context = ActiveContext();
    const std::string pattern = m_pattern->GetValue().utf8_string();
    m_hits = SearchMacros(context, pattern, m_case->GetValue(), m_word->GetValue(), TemporaryMacro(context));
    for (const MacroSearchHit& h : m_hits) {
        // Rows are appended in the order of m_hits, so a row's index is also the index of its hit.
        // OpenHit depends on that, and sorting the list would break it.
        const long row = m_list->InsertItem(m_list->GetItemCount(), Wx(h.command));
        m_list->SetItem(row, 1, wxString::Format("%d", h.line));
        m_list->SetItem(row, 2, Wx(h.text));
    }
    m_count->SetLabel(wxString::Format("%d", static_cast<int>(m_hits.size())));
    m_count->Show();
    m_label->Show();
    SearchHistory::Instance().Add(pattern);
    FillHistory();
    // The labels have just become visible and may have a new width, so the sizer must place them
    // again.
    Layout();
}

// Opens the hit's macro, or brings its tab to the front, and selects the text found. The hits are
// a snapshot of the last search, so a macro no longer held by the project is ignored.
void CMacroSearchDlg::OpenHit(int row) {
    if (row < 0 || row >= static_cast<int>(m_hits.size())) return;
    const MacroSearchHit hit = m_hits[static_cast<size_t>(row)];
    GlVar context = ActiveContext();
    if (!HoldsMacro(context, hit.macro)) return;
    // Must come before OpenMacroEditorTab, which is given the context and no macro.
    SetTemporaryMacro(context, hit.macro);
    CQuintarDoc* doc = GetActiveProjectDoc();
    // Looking at a hit is no change to the project, so both modified marks are remembered here and
    // restored after the tab has opened.
    const bool modified = doc && doc->IsModified();
    const int flag = Studio().projectModified;
    // The flag alone is not enough: the tab with the stored id must exist as well, otherwise a new
    // one is opened.
    if ((hit.macro->flags & ZM_OPEN) && GetTabViewById(hit.macro->tabId)) {
        ActivateTabById(hit.macro->tabId);
    } else {
        const int id = OpenMacroEditorTab(context);
        // A negative id means that no tab was opened; the macro then keeps its flags and its old
        // tab id.
        if (id >= 0) {
            hit.macro->tabId = id;
            hit.macro->flags |= ZM_OPEN;
            ActivateTabById(id);
        }
        UpdateMacroManagerMarks(MacroManagerPane());
    }
    if (doc) doc->SetModifiedFlag(modified);
    Studio().projectModified = flag;
    if (CMacroEditorView* view = GetTabViewById(hit.macro->tabId))
        view->SelectLineRange(hit.line, hit.start, hit.end);
}

// Shows the work macro's syntax text and whether its check is active. Without a work macro both
// controls keep their empty state.
CMacroSyntaxDlg::CMacroSyntaxDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Syntax Checking", wxDefaultPosition, wxSize(560, 340),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    m_macro = WorkMacro(ActiveContext());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_text = new controller::CScrollEdit(this, 1897);
    m_text->SetFont(wxFont(wxFontInfo(10).FaceName("Courier New").Family(wxFONTFAMILY_TELETYPE)));
    m_active = new wxCheckBox(this, 1889, "Syntax Check Active");
    sizer->Add(m_text, 1, wxEXPAND | wxALL, 4);
    sizer->Add(m_active, 0, wxALL, 4);
    sizer->Add(OkCancel(this, [this] { Ok(); }), 0, wxALIGN_RIGHT);
    SetSizer(sizer);
    if (m_macro) {
        SetTitle(Wx(LoadStudioString(33807)) + " : " + Wx(MacroCommandText(m_macro)));
        m_text->ChangeValue(Wx(SyntaxTextOf(m_macro)));
        m_text->UpdateScrollBars();
        m_active->SetValue(m_macro->flags & ZM_SYNTAX);
    }
}

// Applies the text and the check mark, then refreshes the manager's list if its pane exists. The
// dialog closes even when the macro is gone, as there is nothing left to apply to.
void CMacroSyntaxDlg::Ok() {
    GlVar context = ActiveContext();
    if (m_macro && HoldsMacro(context, m_macro)) {
        ApplySyntaxText(context, m_macro, m_text->GetValue().utf8_string(), m_active->GetValue());
        if (CDynamicPaneMacroMgr* pane = MacroManagerPane()) pane->RefreshMacroList();
    }
    EndModal(wxID_OK);
}

// Works like the syntax dialog, with the macro's description as its text.
CMacroCommentDlg::CMacroCommentDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Macro Description", wxDefaultPosition, wxSize(520, 300),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    m_macro = WorkMacro(ActiveContext());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_text = new wxTextCtrl(this, 1382, "", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    sizer->Add(m_text, 1, wxEXPAND | wxALL, 4);
    sizer->Add(OkCancel(this, [this] { Ok(); }), 0, wxALIGN_RIGHT);
    SetSizer(sizer);
    if (m_macro) {
        SetTitle(Wx(LoadStudioString(33978)) + " : " + Wx(MacroCommandText(m_macro)));
        m_text->ChangeValue(Wx(DescriptionTextOf(ActiveContext(), m_macro)));
    }
}

void CMacroCommentDlg::Ok() {
    GlVar context = ActiveContext();
    if (m_macro && HoldsMacro(context, m_macro)) {
        wxString text = m_text->GetValue();
        // Reducing to "\n" first keeps an existing "\r\n" from turning into "\r\r\n" in the next
        // step, so the stored text has one kind of line end whatever the control returned.
        text.Replace("\r\n", "\n");
        text.Replace("\n", "\r\n");
        ApplyDescription(context, m_macro, text.utf8_string().c_str());
    }
    // An empty text for a macro without a description closes too: there is nothing to keep.
    EndModal(wxID_OK);
}

} // namespace quintar
