// Small services every part of the studio uses: the active project, the one message box, texts
// for the engine, the engine's text callback, the open-macro warning, the file check, the G/M code
// formatting and the message pump.
#pragma once

#include "fw/String.h"
#include "fw/Types.h"

#include "zelapi.h"

#include <cstddef>
#include <functional>

namespace quintar {

class CQuintarDoc;

// The active project document, or null. The shell tells where it comes from.
CQuintarDoc* GetActiveProjectDoc();
void SetActiveProjectSource(std::function<CQuintarDoc*()> source);

// The studio's message box, also the engine's message-box callback: caption null means "Quintar";
// buttons and icon are the box style bits. Answers 1 OK, 2 Cancel, 6 Yes, 7 No.
int AppMessageBox(const char* text, const char* caption, int buttons, int icon);

// The text of a string number of the current language (empty when there is none).
CString LoadStudioString(UINT id);
// The same, trimmed at both ends, in an engine text the receiver owns.
char* LoadEngineString(UINT id);
// The string number of an engine message number, 0 when the number has no text.
UINT EngineMessageStringId(int number);
// The engine's text callback: an engine text, or null for a number without text.
char* GetEngineMessageText(int number);

// The program folder goes into the engine's settings record.
void StoreModuleDirectory(const char* programFolder);

// 1 when the macro of the current mode is open in an editor (the user was warned), else 0.
int WarnIfMacroOpen(const char* macroName);

// True when the path names a file that opens for reading; otherwise the reason is shown.
bool CheckFileCanOpen(const char* path);

// Copies the function code into target (of targetSize bytes, always terminated) and writes G and
// M codes with the digit count of the active project's register format. A code whose formatted form
// does not fit the buffer is left as copied.
void FormatFunctionCodeValue(const char* source, char* target, size_t targetSize);

// The engine's error callback: texts go to the innermost active collector, else to the handler
// (the errors pane), else to standard error.
void OnEngineError(const char* macro, const char* message);
void SetEngineErrorHandler(std::function<void(const char* macro, const char* message)> handler);
class EngineErrorCollector {
public:
    EngineErrorCollector();
    ~EngineErrorCollector();
    EngineErrorCollector(const EngineErrorCollector&) = delete;
    EngineErrorCollector& operator=(const EngineErrorCollector&) = delete;
    // The messages, one a line.
    const CString& Text() const { return m_text; }
    void Add(const char* message);

private:
    EngineErrorCollector* m_outer;
    CString m_text;
};

// Dispatches what is pending and refreshes the commands; non-zero when no project is active after.
int PumpPendingMessages();

} // namespace quintar
