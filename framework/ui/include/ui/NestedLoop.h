#pragma once
// A nested event loop that keeps the UI running while a caller deep in the stack (the
// engine's statement callback) waits for the user: no busy pumping.

#include <functional>

class CNestedLoop {
public:
    // Runs until `keepRunning` answers false or a quit is requested (CMessagePump). The
    // condition is tested whenever the UI becomes idle and after Wake(). Answers 1 when
    // it ended on the condition, 0 when it ended on a quit request.
    static int Run(const std::function<bool()>& keepRunning);

    // Re-tests the condition of the innermost loop soon (call after changing its flag
    // from outside an event handler).
    static void Wake();

    static int Depth();
};
