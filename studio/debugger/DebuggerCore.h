// The debugger's engine callbacks, the debug run and the break state. Everything runs on the UI
// thread inside ZelAPI_POST_PostMain; the break state waits in a nested loop (or a test's stand-in).
#pragma once

#include "fw/String.h"

#include "zelapi.h"

#include <functional>

namespace quintar {

inline constexpr unsigned IDS_MACRO_DOES_NOT_EXIST = 33280; // "Macro does not exist. Do you wish to create?"
inline constexpr unsigned IDS_READY = 57345;                // "Ready"
inline constexpr int kUndefinedNameLength = 20;

// The debugger's state besides the run and pause flags of Studio().
struct DebuggerState {
    ZelMacro* breakMacro = nullptr; // the macro of the current break
    int macroListChanged = 0;       // a macro was created by the undefined-macro question
    int lastInputBreakLine = -1;    // input line index of the last input-line break
    int errorTabIndex = 0;          // active tab of the Errors pane's group after a run
};
DebuggerState& Debugger();

// What the debugger asks of the frame and its panes; unset members are panes that do not exist.
struct DebuggerShell {
    // The wait of the break state: runs until `keepWaiting` answers false. Unset: CNestedLoop.
    std::function<void(const std::function<bool()>& keepWaiting)> breakLoop;
    // The undefined-macro question: 6 Yes, 7 No; `dontAsk` gets the check box.
    std::function<int(const CString& text, bool& dontAsk)> ask;
    std::function<void(const CString& text)> setCaption;
    std::function<void(const CString& text)> setStatus;
    // Opens an editor tab for the macro (storing its tab id); false when none opened.
    std::function<bool(ZelMacro* macro)> openMacroTab;
    std::function<void(ZelMacro* macro)> activateMacroTab;
    std::function<void(ZelMacro* macro)> closeMacroTab;
    // The current-line marker of the macro's editor: line < 0 removes it.
    std::function<void(ZelMacro* macro, int line)> showCurrentLine;
    std::function<void(ZelMacro* macro)> refreshBreakpointMarkers;
    std::function<void()> refreshMacroList;
    std::function<void()> refreshMacroMarks;
    // Panes.
    std::function<void(int atBreak)> refreshOutputListing;
    std::function<bool()> hasOutputListing;
    std::function<void()> resetListings; // input and output listings
    std::function<void()> loadInputListing;
    std::function<void()> showCurrentInputLine;
    std::function<void()> refreshWatch;
    std::function<void()> refreshAutos;
    std::function<void()> refreshJournal;
    std::function<void()> refreshCallStack;
    std::function<void()> clearRunPanes; // Autos, Call Stack and errors emptied
    std::function<void()> resetJournal;  // emptied and switched off
    // The tab group holding the Errors pane: its active tab (-1 when the pane is in no group), and
    // the tab to bring forward.
    std::function<int()> errorGroupTab;
    std::function<void(int index)> activateErrorGroupTab;
    std::function<void(int total)> setProgressTotal;
};
DebuggerShell& DebuggerHooks();

// Engine callbacks.
void OnEngineStatement();
int OnEngineInputLine(ZelLine* first, ZelLine* line);
int IsInputLineBreak(int index);
void OnOutputUpdated();
int OnUndefinedMacro(const char* text);
// Registers the callbacks above and SetStatementBreakpoint (null clears them all).
void RegisterDebuggerCallbacks(bool on);

// The name the undefined-macro question is about: the first word up to "/", cut to 20 characters;
// empty when the text gives none.
CString UndefinedMacroName(const char* text);

// True when the current statement's breakpoint asks for a break (a one-shot without a condition is
// used up here).
bool BreakpointHits(GlVar context, ZelLine* line);

// A debug run of the active project: arms the engine, resets the panes, runs and tidies up.
void RunDebugSession();
void EnterBreakState();
void ShowCurrentStatement();

// Texts of the debugger's own strings.
void RegisterDebuggerStrings();

} // namespace quintar
