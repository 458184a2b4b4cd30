// The wait cursor: a scoped, nestable busy state. Only the outermost object switches the cursor; a
// program binds the hook to its toolkit's busy cursor, without a binding nothing is shown.
#pragma once

namespace fw {

class BusyCursorHook {
public:
    virtual ~BusyCursorHook() = default;
    // true: show the busy cursor; false: the standard arrow.
    virtual void ShowBusyCursor(bool busy) = 0;
};

// Binds the hook (null: none); returns the previous one.
BusyCursorHook* SetBusyCursorHook(BusyCursorHook* hook);

void BeginBusy();
void EndBusy();
// Number of busy objects alive.
int BusyDepth();
// Shows the busy cursor again while busy (a message box may have replaced it).
void RestoreBusyCursor();
// The arrow at once, busy or not (the end of a progress report).
void ShowArrowCursor();

} // namespace fw

class CWaitCursor {
public:
    CWaitCursor() { fw::BeginBusy(); }
    ~CWaitCursor() { fw::EndBusy(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

    void Restore() { fw::RestoreBusyCursor(); }
};
