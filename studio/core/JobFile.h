// Job files (".job"): the project, the run panes, the test lines, the breakpoints and the watched
// variables of a debugging set-up, written and read back; and the engine's journal and call-stack
// callbacks.
#pragma once

#include "core/Runs.h"

#include "fw/String.h"

#include "zelapi.h"

#include <vector>

namespace quintar {

class CQuintarDoc;

// The studio's parts a job file reads and restores.
class JobHost {
public:
    virtual ~JobHost() = default;
    virtual CQuintarDoc* ActiveProject() = 0;
    // Opens the project and makes it the active one; false when it did not open.
    virtual bool OpenProject(const char* path) = 0;
    virtual RunPaneModel& Panes() = 0;
    virtual void SetEmulatorMode(int mode) { (void)mode; }
    // The Watch pane's names; null when the pane does not exist.
    virtual std::vector<CString>* WatchNames() { return nullptr; }
    // The run panes select the CL input type's entry and show their fields again.
    virtual void SyncInputType(int type) { (void)type; }
    virtual void RefreshRunPanes() {}
    // Places a breakpoint of the kind on the statement line (at least 2) of the macro with that head
    // line; answers the line, or null when nothing was placed.
    virtual ZelLine* SetMacroBreakpoint(CQuintarDoc& doc, ZelMacro* macro, int line, int kind);
};

// 1 when written, 0 when the file cannot be made.
int WriteJobFile(const char* path, JobHost& host);
// 1 when a project was opened from the file, else 0.
int ReadJobFile(const char* path, JobHost& host);

// The statement line `number` of the macro (1 is the head line), null past its end.
ZelLine* MacroLine(GlVar context, ZelMacro* macro, int number);

// The studio-wide journal text the journal pane shows; the callback appends while `on`.
CString& JournalText();
void SetJournalPaneOpen(bool on);
void OnJournalText(const char* text);

// The engine's call-stack callback on the active project's stack.
void OnCallStackChange(int push, const char* macro, const char* statement, void* data);
void PushCallStackFrame(const char* macro, const char* statement, void* data);

} // namespace quintar
