/*
 * Implements the macro editor tabs: a view loads the macro handed over as the context's temporary
 * macro, edits it in a styled text control and stores it back through SaveMacroText. A view keeps
 * the macro's command text rather than its pointer, and Macro() looks the macro up again whenever
 * it is needed. Keys and the context menu lead to RunCommand, which checks IsCommandEnabled before
 * it acts. The tab window, run mode and other shell services come through callbacks that may be
 * unset. Much depends on the control's modified state: while the text is modified, breakpoints
 * exist only as markers, and saving passes them on.
 */
#include "macros/ui/MacroEditorView.h"

#include "macros/MacroEditLogic.h"
#include "macros/MacroText.h"
#include "macros/ui/MacroDialogs.h"
#include "macros/ui/MacroEditorDialog.h"
#include "macros/ui/MacroManagerPane.h"

#include "debugger/EngineInterface.h"
#include "debugger/StatementBreakpoints.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"

#include "ui/TabWnd.h"

#include <wx/fontdlg.h>
#include <wx/menu.h>
#include <wx/printdlg.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace quintar {

namespace {

// Built on first use, so it exists whichever caller comes first. A callback can be empty, so
// callers test it before calling.
MacroEditorShell& Shell() {
    static MacroEditorShell shell;
    return shell;
}

// Registry of the live views, filled by the constructor and emptied by CloseView or the
// destructor. The set orders by pointer, not by tab position.
std::set<CMacroEditorView*>& Views() {
    static std::set<CMacroEditorView*> views;
    return views;
}

GlVar ActiveContext() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    return doc ? doc->Context() : nullptr;
}

CTabWnd* Tabs() {
    return Shell().tabs ? Shell().tabs() : nullptr;
}

// Without a run mode callback the result is 0, which leaves the breakpoint commands disabled, as
// they need 3 or 4.
int RunMode() {
    return Shell().runMode ? Shell().runMode() : 0;
}

bool DebugRun() {
    return Studio().debugRunRequested != 0;
}

} // namespace

void SetMacroEditorShell(MacroEditorShell shell) {
    Shell() = std::move(shell);
}

void SetTestCommandText(const char* text) {
    if (Shell().setTestCommandText) Shell().setTestCommandText(text);
}

// The event handlers are bound last, so filling the control here does not set off OnEditChange
// before the view has become a tab page.
CMacroEditorView::CMacroEditorView(wxWindow* parent) : wxPanel(parent) {
    Views().insert(this);
    m_edit = new CCustomMacroEditCtrl(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_edit, 1, wxEXPAND);
    SetSizer(sizer);
    m_edit->EnableToolTips(true);
    ApplyPreferenceFont();
    m_edit->SetLineNumbersMargin(true, 30);
    m_edit->LoadXMLSettingsFromBuffer(MacroEditorSettingsXml());

    GlVar context = ActiveContext();
    // The temporary macro is read only during construction. From then on m_command identifies the
    // macro, so later changes of the temporary macro do not affect this view.
    if (ZelMacro* macro = TemporaryMacro(context)) {
        m_command = MacroCommandText(macro);
        m_loaded = MacroTextOf(macro);
        m_edit->SetText(wxString::FromUTF8(m_loaded.GetString()));
        // Without this, the first undo would take the loaded text away again. The save point must
        // come before the markers, because RefreshBreakpointMarkers does nothing on modified text.
        m_edit->EmptyUndoBuffer();
        m_edit->SetSavePoint();
        RefreshBreakpointMarkers();
    }
    m_edit->Bind(wxEVT_STC_SAVEPOINTLEFT, [this](wxStyledTextEvent&) { OnEditChange(); });
    m_edit->Bind(wxEVT_STC_SAVEPOINTREACHED, [this](wxStyledTextEvent&) { OnEditChange(); });
    m_edit->Bind(wxEVT_KEY_DOWN, &CMacroEditorView::OnKey, this);
    m_edit->Bind(wxEVT_CONTEXT_MENU, &CMacroEditorView::OnContextMenu, this);
}

CMacroEditorView::~CMacroEditorView() {
    Views().erase(this);
}

// Searches the active context on every call, so a macro that was replaced or deleted leaves no
// stale pointer in the view. Callers must handle null.
ZelMacro* CMacroEditorView::Macro() const {
    return FindMacroOfMode(ActiveContext(), m_command.GetString());
}

// The page index shifts when other tabs close, so it is looked up first and turned into the tab
// id. The result is -1 without a tab window or when the view is not one of its pages.
int CMacroEditorView::TabId() const {
    CTabWnd* tabs = Tabs();
    if (!tabs) return -1;
    const int index = tabs->GetPageIndex(const_cast<CMacroEditorView*>(this));
    return index == wxNOT_FOUND ? -1 : tabs->GetTabId(index);
}

// Collects zero-based rows together with the data stored on each marker, in row order, for
// SaveMacroText.
std::vector<EditorBreakpoint> CMacroEditorView::Markers() const {
    std::vector<EditorBreakpoint> markers;
    for (int row = 0; row < m_edit->GetLineCount(); ++row) {
        DWORD data = 0;
        if (m_edit->GetMarker(row, EDIT_MARKER_BREAKPOINT, &data)) markers.push_back({row, data});
    }
    return markers;
}

// During a debug run nothing is stored and only a message appears. A status other than Saved
// returns early, so the text stays marked as modified and the user can try again.
void CMacroEditorView::SaveMacro() {
    if (DebugRun()) {
        AppMessageBox(LoadStudioString(68).GetString(), nullptr, 0, 48);
        return;
    }
    if (!m_edit->IsModified()) {
        m_edit->SetSavePoint();
        OnEditChange();
        return;
    }
    GlVar context = ActiveContext();
    const std::string text = m_edit->GetText().utf8_string();
    const SaveResult result = SaveMacroText(context, m_command.GetString(), text, Markers());
    if (result.status != SaveStatus::Saved) return;
    // Saved text can still have errors. The error display runs with the macro set as the temporary
    // macro, which is reset to null afterwards.
    if (!result.errors.empty()) {
        ZelMacro* macro = Macro();
        SetTemporaryMacro(context, macro);
        ShowMacroErrors(this, m_command, result.errors);
        SetTemporaryMacro(context, nullptr);
    }
    m_loaded = text.c_str();
    // The save point has to precede the refresh, which returns at once while the text counts as
    // modified. The markers are then redrawn from the macro as stored.
    m_edit->SetSavePoint();
    OnEditChange();
    RefreshBreakpointMarkers();
}

// CloseView saves only on the answer 6, so the 2 returned for a macro that is gone lets the view
// close without a question or a save.
int CMacroEditorView::AskSaveChanges() {
    if (!Macro()) return 2;
    const CString text = "Macro " + m_command + " " + LoadStudioString(33581);
    return AppMessageBox(text.GetString(), nullptr, 4, 48);
}

// Rows of modified text may no longer match the macro's lines, so the markers in the control are
// kept then. Otherwise all are deleted first, which makes each toggle below set a marker rather
// than clear one.
void CMacroEditorView::RefreshBreakpointMarkers() {
    if (m_edit->IsModified()) return;
    ZelMacro* macro = Macro();
    if (!macro) return;
    m_edit->DeleteAllMarkers(0x30000);
    for (const EditorBreakpoint& b : MacroBreakpointMarkers(macro))
        m_edit->ToggleMarker(b.row, EDIT_MARKER_BREAKPOINT, b.data);
}

// Takes a one-based line: 5 marks row 4. Zero or a negative number means the row of the caret.
void CMacroEditorView::ShowCurrentLine(int line) {
    const int row = line > 0 ? line - 1 : m_edit->GetCurRow();
    m_edit->ToggleMarker(row, EDIT_MARKER_CURRENT, 0);
    m_edit->GoToLine(row);
    m_edit->SetFocus();
}

void CMacroEditorView::SelectLineRange(int line, int firstColumn, int lastColumn) {
    const int row = std::max(0, line - 1);
    const long start = m_edit->LineIndex(row);
    m_edit->SetSel(start, start);
    if (firstColumn < 0 && lastColumn < 0)
        m_edit->SetSel(start, start + m_edit->LineLength(row));
    else
        m_edit->SetSel(start + std::max(0, firstColumn), start + std::max(0, lastColumn));
    m_edit->Refresh();
}

// Brings the tab's modified mark and the macro manager in step with the control. The manager is
// updated even when the view is not in a tab.
void CMacroEditorView::OnEditChange() {
    if (CTabWnd* tabs = Tabs()) {
        const int index = tabs->GetPageIndex(this);
        if (index != wxNOT_FOUND && Shell().markTabModified)
            Shell().markTabModified(index, m_edit->IsModified());
    }
    UpdateMacroManagerMarks(MacroManagerPane());
}

void CMacroEditorView::ToggleBreakpoint() {
    int n = m_edit->GetCurRow() + 1;
    // The first line takes no breakpoint here; with the caret on it, the second line is used,
    // which is row 1 of the control.
    if (n == 1) n = 2;
    // Modified text gets just a marker, which reaches the engine with the next save. Unmodified
    // text sets the breakpoint in the engine, and the refresh below draws the result.
    if (m_edit->IsModified())
        m_edit->ToggleMarker(n - 1, EDIT_MARKER_BREAKPOINT, 0);
    else if (Macro())
        SetMacroBreakpointByName(m_command.GetString(), n, -1, nullptr, 0);
    RefreshBreakpointMarkers();
}

void CMacroEditorView::RemoveAllBreakpoints() {
    m_edit->DeleteAllMarkers(0x30000);
    ClearAllStatementBreakpoints();
}

// Sets a breakpoint at the caret line, with 1 as the last argument where ToggleBreakpoint passes
// 0. It is put in place before the break request and break state are cleared.
void CMacroEditorView::RunToCursor() {
    if (Macro()) SetMacroBreakpointByName(m_command.GetString(), m_edit->GetCurRow() + 1, -1, nullptr, 1);
    if (GlVar context = ActiveContext()) context->debug->breakRequest = 0;
    Studio().breakState = 0;
}

// The selection may run backwards, so the ends are sorted: from row 5 up to row 2 gives first 2
// and last 5. The row holding the end of the selection counts even if nothing in it is selected.
void CMacroEditorView::SelectedRows(int& first, int& last, bool& any) const {
    long from = 0, to = 0;
    m_edit->GetSel(from, to);
    any = from != to;
    first = m_edit->LineFromChar(std::min(from, to));
    last = m_edit->LineFromChar(std::max(from, to));
    if (!any) first = last = m_edit->GetCurRow();
}

// The new text can have fewer rows, so the caret row is limited to the last one. OnEditChange is
// called directly because the save point events come only when the state changes, not for a
// further edit of modified text.
void CMacroEditorView::ReplaceText(const std::string& text, int caretRow) {
    m_edit->SetText(wxString::FromUTF8(text));
    m_edit->GoToLine(std::min(caretRow, m_edit->GetLineCount() - 1));
    OnEditChange();
    SetProjectModified();
}

void CMacroEditorView::CommentLines(bool comment) {
    int first = 0, last = 0;
    bool any = false;
    SelectedRows(first, last, any);
    ReplaceText(CommentRows(m_edit->GetText().utf8_string(), first, last, comment), last);
}

// A selection within one row and no selection give the same first and last, so !any tells
// AutoIndentRows which case it is.
void CMacroEditorView::AutoIndent() {
    int first = 0, last = 0;
    bool any = false;
    SelectedRows(first, last, any);
    const int caret = any ? last : m_edit->GetCurRow();
    ReplaceText(AutoIndentRows(ActiveContext(), m_edit->GetText().utf8_string(), first, last, !any), caret);
}

void CMacroEditorView::GoToLineNumber() {
    const int line = Shell().goToLineNumber ? Shell().goToLineNumber() : 0;
    if (line > 0) m_edit->GoToLine(line - 1);
}

void CMacroEditorView::ApplyPreferenceFont() {
    m_edit->SetEditorFont(wxString::FromUTF8(Studio().fontName.GetString()), Studio().fontSize);
    m_edit->LoadXMLSettingsFromBuffer(MacroEditorSettingsXml());
}

// Stores the choice in the studio preferences, where views opened later find it. Of the open views
// only this one changes at once. Cancelling changes nothing.
void CMacroEditorView::ChooseFont() {
    wxFontData data;
    data.SetInitialFont(m_edit->StyleGetFont(wxSTC_STYLE_DEFAULT));
    wxFontDialog dialog(this, data);
    if (dialog.ShowModal() != wxID_OK) return;
    const wxFont font = dialog.GetFontData().GetChosenFont();
    Studio().fontName = font.GetFaceName().utf8_string().c_str();
    Studio().fontSize = font.GetPointSize();
    Studio().preferencesChanged = 1;
    ApplyPreferenceFont();
}

void CMacroEditorView::Print(bool preview) {
    if (preview) {
        // The preview takes ownership of both printouts, one for display and one for printing, so
        // they must be two separate heap objects. The frame in turn owns the preview. A wxPrinter
        // does not take ownership, hence the local printout further down.
        auto* p = new wxPrintPreview(new CEditPrintout(m_edit, wxString::FromUTF8(m_command.GetString())),
                                     new CEditPrintout(m_edit, wxString::FromUTF8(m_command.GetString())));
        auto* frame = new wxPreviewFrame(p, wxGetTopLevelParent(this), "Print Preview");
        frame->Initialize();
        frame->Show();
        return;
    }
    wxPrinter printer;
    CEditPrintout printout(m_edit, wxString::FromUTF8(m_command.GetString()));
    printer.Print(this, &printout, true);
}

void CMacroEditorView::CloseView() {
    // The save question runs its own event loop, in which a second close could arrive; the flag
    // makes that one return.
    if (m_closing) return;
    m_closing = true;
    if (m_edit->IsModified() && AskSaveChanges() == 6) SaveMacro();
    // The id must be read while the page still exists. It finds the macros whose open marks are to
    // be cleared; the test for tabId >= 0 keeps a view without a tab from matching macros that
    // hold -1.
    const int tabId = TabId();
    if (GlVar context = ActiveContext())
        for (ZelMacro* m = ZelAPI_POST_GetStPntm(context); m; m = m->next)
            if (InCurrentMode(m) && (m->flags & ZM_OPEN) && m->tabId == tabId && tabId >= 0)
                m->flags &= ~static_cast<unsigned>(ZM_OPEN | ZM_DBGOPEN);
    // Taken out of the registry before the window goes, so MacroEditorViews no longer lists a
    // closing view. The destructor's second erase then finds nothing and does no harm.
    Views().erase(this);
    CTabWnd* tabs = Tabs();
    const int index = tabs ? tabs->GetPageIndex(this) : wxNOT_FOUND;
    // Deleting the page destroys this view, so the code after it uses no member. Callers must not
    // touch the view after CloseView either.
    if (index != wxNOT_FOUND)
        tabs->DeletePage(static_cast<size_t>(index));
    else
        Destroy();
    UpdateMacroManagerMarks(MacroManagerPane());
}

void CMacroEditorView::CloseAll(bool exceptThis) {
    GlVar context = ActiveContext();
    if (!context) return;
    // The views are collected first because CloseView changes the open flags and the tabs, and may
    // destroy this view too. The second loop therefore works on the local vector alone.
    std::vector<CMacroEditorView*> close;
    for (ZelMacro* m = ZelAPI_POST_GetStPntm(context); m; m = m->next) {
        if (!InCurrentMode(m) || !(m->flags & ZM_OPEN)) continue;
        CMacroEditorView* view = GetTabViewById(m->tabId);
        if (!view || (exceptThis && view == this)) continue;
        // SaveMacro refuses during a debug run, so a modified view stays open here, as it does for
        // the single close command.
        if (!exceptThis && DebugRun() && view->Edit()->IsModified()) continue;
        close.push_back(view);
    }
    for (CMacroEditorView* view : close) {
        // Brings the tab to the front, so the user sees the macro that the save question is about.
        ActivateTabById(view->TabId());
        view->CloseView();
    }
}

// Serves both the context menu and RunCommand. An unknown id counts as enabled here and is turned
// down by the switch in RunCommand.
bool CMacroEditorView::IsCommandEnabled(int id) const {
    const bool loaded = Studio().projectLoaded != 0 || GetActiveProjectDoc() != nullptr;
    const int mode = RunMode();
    switch (id) {
    case ID_MACRO_SAVE:
        return m_edit->IsModified();
    case ID_MACRO_TOGGLE_BREAK:
        return mode == 3 || mode == 4;
    case ID_MACRO_REMOVE_BREAKS: {
        if (mode != 3 && mode != 4) return false;
        GlVar context = ActiveContext();
        for (ZelMacro* m = context ? ZelAPI_POST_GetStPntm(context) : nullptr; m; m = m->next)
            if (InCurrentMode(m) && m->bkCount)
                for (ZelLine* l = m->first; l; l = l->next)
                    if (l->bkKind != 0) return true;
        return false;
    }
    case ID_MACRO_ADD_WATCH:
        return DebugRun();
    case ID_MACRO_COMMENT:
    case ID_MACRO_UNCOMMENT:
    case ID_MACRO_DESCRIPTION:
        return loaded;
    case ID_MACRO_SYNTAX:
        return loaded && !Studio().emulatorMode;
    case ID_MACRO_NEXT_BOOKMARK:
    case ID_MACRO_PREV_BOOKMARK:
    case ID_MACRO_CLEAR_BOOKMARKS:
        return m_edit->HasMarkers(EDIT_MARKER_BOOKMARK);
    default:
        return true;
    }
}

// False means disabled, unknown, or a close refused because modified text cannot be saved during a
// debug run. The close commands can destroy the view, so callers must not use it afterwards.
bool CMacroEditorView::RunCommand(int id) {
    if (!IsCommandEnabled(id)) return false;
    // Routed commands see the editor's modified state in the project.
    if (CQuintarDoc* doc = GetActiveProjectDoc())
        if (m_edit->IsModified()) doc->SetModifiedFlag(true);
    switch (id) {
    case ID_MACRO_SAVE:
        SaveMacro();
        break;
    case ID_MACRO_CLOSE:
        if (DebugRun() && m_edit->IsModified()) return false;
        CloseView();
        break;
    case ID_MACRO_CLOSE_ALL:
        CloseAll(false);
        break;
    case ID_MACRO_CLOSE_OTHERS:
        CloseAll(true);
        break;
    case ID_MACRO_FONT:
        ChooseFont();
        break;
    case ID_MACRO_DEFAULT_FONT:
        ApplyPreferenceFont();
        break;
    case ID_MACRO_TOGGLE_BREAK:
        ToggleBreakpoint();
        break;
    case ID_MACRO_REMOVE_BREAKS:
        RemoveAllBreakpoints();
        break;
    case ID_MACRO_RUN_TO_CURSOR:
        RunToCursor();
        break;
    case ID_MACRO_ADD_WATCH: {
        const CString word = m_edit->GetWordFromOffset(m_edit->GetCurrentPos());
        if (!word.IsEmpty() && Shell().addWatch) Shell().addWatch(word);
        break;
    }
    case ID_MACRO_COMMENT:
        CommentLines(true);
        break;
    case ID_MACRO_UNCOMMENT:
        CommentLines(false);
        break;
    case ID_MACRO_INDENT:
        AutoIndent();
        break;
    case ID_MACRO_GOTO_LINE:
        GoToLineNumber();
        break;
    case ID_MACRO_DESCRIPTION: {
        // The dialog's constructor takes only a parent window, so its macro is handed over through
        // the context and must be set before the dialog is built. The syntax dialog below works
        // the same way.
        SetWorkMacro(ActiveContext(), Macro());
        CMacroCommentDlg dialog(wxGetTopLevelParent(this));
        dialog.ShowModal();
        break;
    }
    case ID_MACRO_SYNTAX: {
        SetWorkMacro(ActiveContext(), Macro());
        CMacroSyntaxDlg dialog(wxGetTopLevelParent(this));
        dialog.ShowModal();
        break;
    }
    case ID_MACRO_TOGGLE_BOOKMARK:
        m_edit->ToggleMarker(m_edit->GetCurRow(), EDIT_MARKER_BOOKMARK);
        break;
    case ID_MACRO_NEXT_BOOKMARK:
        m_edit->GoToNextMarker(EDIT_MARKER_BOOKMARK, true);
        break;
    case ID_MACRO_PREV_BOOKMARK:
        m_edit->GoToNextMarker(EDIT_MARKER_BOOKMARK, false);
        break;
    case ID_MACRO_CLEAR_BOOKMARKS:
        m_edit->DeleteAllMarkers(EDIT_MARKER_BOOKMARK);
        break;
    case ID_MACRO_LINE_NUMBERS:
        m_edit->SetLineNumbersMargin(!m_edit->IsLineNumbersMargin(), 30);
        break;
    case ID_MACRO_PRINT:
        Print(false);
        break;
    case ID_MACRO_PRINT_PREVIEW:
        Print(true);
        break;
    default:
        return false;
    }
    return true;
}

// A key recognised here is consumed even if its command is disabled. Only keys that leave id at 0
// are skipped, so that the control can handle them as typing.
void CMacroEditorView::OnKey(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool ctrl = event.ControlDown(), shift = event.ShiftDown();
    int id = 0;
    if (key == WXK_F9 && !ctrl)
        id = ID_MACRO_TOGGLE_BREAK;
    else if (key == WXK_F10 && !ctrl) {
        // Step over, as the debugger's command.
        Studio().breakState = 0;
        if (GlVar context = ActiveContext()) context->debug->stepOverRequest = 1;
        return;
    } else if (ctrl && key == 'S')
        id = ID_MACRO_SAVE;
    else if (ctrl && key == 'K')
        id = shift ? ID_MACRO_UNCOMMENT : ID_MACRO_COMMENT;
    else if (ctrl && key == 'I')
        id = ID_MACRO_INDENT;
    else if (ctrl && key == 'G')
        id = ID_MACRO_GOTO_LINE;
    else if (ctrl && key == 'W')
        id = ID_MACRO_ADD_WATCH;
    if (id) {
        RunCommand(id);
        return;
    }
    event.Skip();
}

void CMacroEditorView::OnContextMenu(wxContextMenuEvent&) {
    wxMenu menu;
    // An id of 0 stands for a separator; the text after the tab character is the shortcut shown,
    // while the keys themselves are handled in OnKey.
    const std::pair<int, const char*> items[] = {
        {ID_MACRO_SAVE, "&Save\tCtrl+S"},
        {ID_MACRO_CLOSE, "Close"},
        {ID_MACRO_CLOSE_ALL, "Close all"},
        {ID_MACRO_CLOSE_OTHERS, "Close all but this"},
        {0, nullptr},
        {ID_MACRO_TOGGLE_BREAK, "Toggle Breakpoint\tF9"},
        {ID_MACRO_REMOVE_BREAKS, "Remove All Breakpoints"},
        {ID_MACRO_RUN_TO_CURSOR, "Run to cursor"},
        {ID_MACRO_ADD_WATCH, "Add to Watchlist\tCtrl+W"},
        {0, nullptr},
        {ID_MACRO_COMMENT, "Comment Line\tCtrl+K"},
        {ID_MACRO_UNCOMMENT, "UnComment Line\tCtrl+Shft+K"},
        {ID_MACRO_INDENT, "Auto Indent\tCtrl+I"},
        {ID_MACRO_GOTO_LINE, "&Go to line...\tCtrl+G"},
        {ID_MACRO_DESCRIPTION, "Macro Comments..."},
        {ID_MACRO_SYNTAX, "Syntax Checking..."},
        {0, nullptr},
        {ID_MACRO_TOGGLE_BOOKMARK, "Toggle Bookmark"},
        {ID_MACRO_NEXT_BOOKMARK, "Next Bookmark"},
        {ID_MACRO_PREV_BOOKMARK, "Previous Bookmark"},
        {ID_MACRO_CLEAR_BOOKMARKS, "Clear All Bookmarks"},
        {ID_MACRO_LINE_NUMBERS, "Line Numbers"},
        {0, nullptr},
        {ID_MACRO_FONT, "Font..."},
        {ID_MACRO_DEFAULT_FONT, "Restore Default Font"},
        {ID_MACRO_PRINT, "&Print..."},
        {ID_MACRO_PRINT_PREVIEW, "Print Pre&view"},
    };
    for (const auto& [id, text] : items) {
        if (!id) {
            menu.AppendSeparator();
            continue;
        }
        wxMenuItem* item =
            id == ID_MACRO_LINE_NUMBERS ? menu.AppendCheckItem(id, text) : menu.Append(id, text);
        item->Enable(IsCommandEnabled(id));
        if (id == ID_MACRO_LINE_NUMBERS) item->Check(m_edit->IsLineNumbersMargin());
    }
    // Returns the chosen id instead of sending a menu event, so the command runs once, from here.
    // Dismissing the menu gives wxID_NONE. This stays the last step because the command may close
    // the view.
    const int chosen = GetPopupMenuSelectionFromUser(menu);
    if (chosen != wxID_NONE) RunCommand(chosen);
}

int OpenMacroEditorTab(GlVar context) {
    ZelMacro* macro = TemporaryMacro(context);
    CTabWnd* tabs = Tabs();
    // A missing tab window also gives -1, and no view is created then.
    if (!macro || !tabs) return -1;
    // Bound once per tab window: its client data marks it.
    if (!tabs->GetClientData()) {
        // The handler is bound to the tab window, not to a view, so without this mark each opened
        // macro would add another and one click would queue several closes.
        tabs->SetClientData(tabs);
        tabs->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, [tabs](wxAuiNotebookEvent& event) {
            auto* view =
                dynamic_cast<CMacroEditorView*>(tabs->GetPage(static_cast<size_t>(event.GetSelection())));
            // Pages of other kinds keep the notebook's normal closing.
            if (!view) {
                event.Skip();
                return;
            }
            // The view closes itself, after its save question, so the notebook must not delete the
            // page as well. CallAfter delays this until the notebook has finished with the event,
            // since deleting the page within its own handler would pull it away too early.
            event.Veto();
            view->CallAfter([view] { view->RunCommand(ID_MACRO_CLOSE); });
        });
    }
    auto* view = new CMacroEditorView(tabs);
    return tabs->AddTab(view, wxString::FromUTF8(MacroCommandText(macro).GetString()), -1, false);
}

// Null for a negative or unknown id, and also for a tab that holds something other than a macro
// editor.
CMacroEditorView* GetTabViewById(int tabId) {
    CTabWnd* tabs = Tabs();
    if (!tabs || tabId < 0) return nullptr;
    const int index = tabs->GetTabFromId(tabId);
    return index < 0 ? nullptr : dynamic_cast<CMacroEditorView*>(tabs->GetTabWnd(index));
}

void ActivateTabById(int tabId) {
    CTabWnd* tabs = Tabs();
    if (!tabs) return;
    const int index = tabs->GetTabFromId(tabId);
    if (index >= 0) tabs->SetSelection(static_cast<size_t>(index));
}

// Returns a copy, so closing views while looping over it does not disturb the iteration, but a
// pointer to a view closed meanwhile is no longer valid.
std::vector<CMacroEditorView*> MacroEditorViews() {
    return {Views().begin(), Views().end()};
}

} // namespace quintar
