// The clipboard, text only. A program binds the hook to the system clipboard; unbound, the text is
// kept inside the process, so copy and paste between the program's own editors still work headless.
#pragma once

#include "fw/String.h"

namespace fw {

class ClipboardHook {
public:
    virtual ~ClipboardHook() = default;
    virtual bool HasText() = 0;
    // False when the clipboard holds no text.
    virtual bool GetText(CString& text) = 0;
    virtual bool SetText(const CString& text) = 0;
};

// Binds the hook (null: the process-internal clipboard); returns the previous one.
ClipboardHook* SetClipboardHook(ClipboardHook* hook);

// The clipboard holds text (an empty text counts as none).
bool ClipboardHasText();
bool GetClipboardText(CString& text);
bool SetClipboardText(const CString& text);

} // namespace fw
