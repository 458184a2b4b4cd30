// One open macro in a tab of the project's tabbed view: its text in the macro edit control, saved
// back into the engine, with breakpoints, comments, indent, bookmarks, fonts and closing; and the
// tab registry that finds a view by its tab id.
#pragma once

#include "macros/ui/MacroEditCtrl.h"

#include "fw/String.h"

#include "zelapi.h"

#include <wx/panel.h>

#include <functional>
#include <vector>

class CTabWnd;

namespace quintar {

// Commands of the editor.
inline constexpr int ID_MACRO_SAVE = 34180;
inline constexpr int ID_MACRO_CLOSE = 34177;
inline constexpr int ID_MACRO_CLOSE_ALL = 34179;
inline constexpr int ID_MACRO_CLOSE_OTHERS = 34199;
inline constexpr int ID_MACRO_FONT = 34231;
inline constexpr int ID_MACRO_DEFAULT_FONT = 34233;
inline constexpr int ID_MACRO_TOGGLE_BREAK = 34139;
inline constexpr int ID_MACRO_REMOVE_BREAKS = 34140;
inline constexpr int ID_MACRO_RUN_TO_CURSOR = 34087;
inline constexpr int ID_MACRO_ADD_WATCH = 34265;
inline constexpr int ID_MACRO_COMMENT = 34261;
inline constexpr int ID_MACRO_UNCOMMENT = 34263;
inline constexpr int ID_MACRO_INDENT = 34182;
inline constexpr int ID_MACRO_GOTO_LINE = 34158;
inline constexpr int ID_MACRO_DESCRIPTION = 34308;
inline constexpr int ID_MACRO_SYNTAX = 34307;
inline constexpr int ID_MACRO_TOGGLE_BOOKMARK = 34135;
inline constexpr int ID_MACRO_NEXT_BOOKMARK = 34136;
inline constexpr int ID_MACRO_PREV_BOOKMARK = 34137;
inline constexpr int ID_MACRO_CLEAR_BOOKMARKS = 34138;
inline constexpr int ID_MACRO_LINE_NUMBERS = 34157;
inline constexpr int ID_MACRO_PRINT = 57607;
inline constexpr int ID_MACRO_PRINT_PREVIEW = 57609;

// What the editors need of the shell: the tabbed view, the modified mark of a tab, the run mode,
// the Go to Line number and the watch list.
struct MacroEditorShell {
    std::function<CTabWnd*()> tabs;
    std::function<void(int tabIndex, bool modified)> markTabModified;
    std::function<int()> runMode;
    std::function<int()> goToLineNumber;
    std::function<void(const CString& name)> addWatch;
    std::function<void(const char* text)> setTestCommandText;
};
void SetMacroEditorShell(MacroEditorShell shell);
// Replaces the text of the test command pane (nothing without the pane).
void SetTestCommandText(const char* text);

class CMacroEditorView : public wxPanel {
public:
    // Shows the context's temporary macro (none: the view stays empty).
    explicit CMacroEditorView(wxWindow* parent);
    ~CMacroEditorView() override;

    CCustomMacroEditCtrl* Edit() const { return m_edit; }
    const CString& CommandText() const { return m_command; }
    // The macro found again by its command text, null when it is gone.
    ZelMacro* Macro() const;
    int TabId() const;

    void SaveMacro();
    int AskSaveChanges();
    void RefreshBreakpointMarkers();
    void ShowCurrentLine(int line);
    void SelectLineRange(int line, int firstColumn, int lastColumn);
    void OnEditChange();

    void ToggleBreakpoint();
    void RemoveAllBreakpoints();
    void RunToCursor();
    void CommentLines(bool comment);
    void AutoIndent();
    void GoToLineNumber();
    void ApplyPreferenceFont();
    void ChooseFont();
    void Print(bool preview);

    // The closing of a view: the save question, the tab removed, the macro's open marks cleared.
    void CloseView();
    void CloseAll(bool exceptThis);

    // Runs one of the editor's commands; false when it is not one or is not enabled.
    bool RunCommand(int id);
    bool IsCommandEnabled(int id) const;

private:
    void OnKey(wxKeyEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    // The selected rows, the caret row without a selection.
    void SelectedRows(int& first, int& last, bool& any) const;
    std::vector<struct EditorBreakpoint> Markers() const;
    void ReplaceText(const std::string& text, int caretRow);

    CCustomMacroEditCtrl* m_edit = nullptr;
    CString m_command;
    CString m_loaded;
    bool m_closing = false;
};

// Adds a tab for the context's temporary macro titled with its command text; the tab id, -1 when
// there is no temporary macro.
int OpenMacroEditorTab(GlVar context);
CMacroEditorView* GetTabViewById(int tabId);
void ActivateTabById(int tabId);
// Every open editor view.
std::vector<CMacroEditorView*> MacroEditorViews();

} // namespace quintar
