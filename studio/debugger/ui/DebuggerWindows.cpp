/*
 * Fills the debugger shell's callbacks with lambdas that reach the macro editor tabs, the macro
 * manager pane and the question dialog. A macro's tabId is the link to its tab: opening a tab
 * stores it, and the later callbacks find the view from it at each call instead of holding a view
 * pointer. When there is no tab, view or pane to act on, those callbacks do nothing.
 */
#include "debugger/ui/DebuggerWindows.h"

#include "debugger/EngineInterface.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "macros/ui/MacroEditorView.h"
#include "macros/ui/MacroManagerPane.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/app.h>

namespace quintar {

namespace {

CMacroEditorView* ViewOf(ZelMacro* macro) {
    return macro && macro->tabId >= 0 ? GetTabViewById(macro->tabId) : nullptr;
}

GlVar ActiveContext() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    return doc ? doc->Context() : nullptr;
}

} // namespace

// The check box is read after either answer, so dontAsk can come back true with a No as well as
// with a Yes.
int AskDebugQuestion(const CString& text, bool& dontAsk) {
    wxDialog dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, 427, "Quintar");
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(new wxStaticText(&dialog, 1598, wxString::FromUTF8(text.GetString())), 0, wxALL, 10);
    auto* check = new wxCheckBox(&dialog, 1455, "Don't ask me this again");
    box->Add(check, 0, wxLEFT | wxRIGHT, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(&dialog, wxID_OK, "Yes"), 0, wxALL, 5);
    buttons->Add(new wxButton(&dialog, wxID_CANCEL, "No"), 0, wxALL, 5);
    box->Add(buttons, 0, wxALIGN_CENTER | wxALL, 5);
    dialog.SetSizerAndFit(box);
    dialog.SetEscapeId(wxID_CANCEL);
    const int answer = dialog.ShowModal() == wxID_OK ? 6 : 7;
    dontAsk = check->GetValue();
    return answer;
}

void InstallDebuggerWindows(DebuggerShell& shell) {
    shell.ask = AskDebugQuestion;
    shell.openMacroTab = [](ZelMacro* macro) {
        GlVar ctx = ActiveContext();
        if (!ctx) return false;
        // The macro must be the context's temporary macro before the tab opens, because
        // OpenMacroEditorTab is handed only the context.
        SetTemporaryMacro(ctx, macro);
        const int id = OpenMacroEditorTab(ctx);
        // A negative id means no tab was opened; the macro's tabId then keeps its former value.
        if (id < 0) return false;
        macro->tabId = id;
        return true;
    };
    shell.activateMacroTab = [](ZelMacro* macro) {
        if (macro->tabId >= 0) ActivateTabById(macro->tabId);
    };
    shell.closeMacroTab = [](ZelMacro* macro) {
        if (CMacroEditorView* view = ViewOf(macro)) view->CloseView();
    };
    shell.showCurrentLine = [](ZelMacro* macro, int line) {
        CMacroEditorView* view = ViewOf(macro);
        if (!view) return;
        // A negative line takes the current-line mark away, as there is no line to show.
        if (line < 0)
            view->Edit()->DeleteAllMarkers(EDIT_MARKER_CURRENT);
        else
            view->ShowCurrentLine(line);
    };
    shell.refreshBreakpointMarkers = [](ZelMacro* macro) {
        if (CMacroEditorView* view = ViewOf(macro)) view->RefreshBreakpointMarkers();
    };
    shell.refreshMacroList = [] {
        if (CDynamicPaneMacroMgr* pane = MacroManagerPane()) pane->RefreshMacroList();
    };
    shell.refreshMacroMarks = [] {
        if (CDynamicPaneMacroMgr* pane = MacroManagerPane()) UpdateMacroManagerMarks(pane);
    };
}

} // namespace quintar
