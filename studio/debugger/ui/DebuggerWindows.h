// The debugger's parts in the windows: the macro editor tabs it opens and marks, and the question
// about undefined macros.
#pragma once

#include "debugger/DebuggerCore.h"

namespace quintar {

// Fills the editor, macro manager and question members of the debugger's shell; the frame's own
// members (caption, status, panes) are left as they are.
void InstallDebuggerWindows(DebuggerShell& shell);

// Dialog 427: Yes 6, No 7 (also Escape); `dontAsk` gets "Don't ask me this again".
int AskDebugQuestion(const CString& text, bool& dontAsk);

} // namespace quintar
