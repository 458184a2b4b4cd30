#pragma once
// Dispatching of pending window events from inside long commands and engine callbacks.
// Everything runs on the UI thread; the pump never waits for an event.

#include <chrono>
#include <functional>

class CMessagePump {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Dispatches pending events until none is left or 0.2 s have passed. A pump entered
    // from a handler that the pump itself dispatched returns at once. Answers 0.
    static int PumpMessages();

    // Dispatches pending events until `budget` has passed (waits briefly between bursts).
    static void PumpMessagesForMilliseconds(int ms);

    // Dispatches everything pending, then runs idle processing twice (counts 0 and 1) so
    // that command states and panes refresh. Stops early when a quit has been requested.
    // The answer is that of the hook set with SetAfterPendingHook (0 without a hook).
    static int PumpPendingMessages();

    // Pumps until the queue is empty or `budget` passed on `clock`. Returns the number of
    // events dispatched, or -1 when refused because a pump is already running.
    static int Pump(std::chrono::milliseconds budget, const Clock& clock);

    static bool IsPumping();

    // The studio answers "no project document active" after a pending-messages pump.
    static void SetAfterPendingHook(std::function<int()> hook);

    // Quit requested while an engine run is on the stack: the main frame records it instead
    // of closing, and the request is carried out once the run has returned.
    static void RequestQuit();
    static bool IsQuitRequested();
    static void ClearQuitRequest();

    static std::chrono::steady_clock::time_point SteadyNow();

private:
    friend class CNestedLoop;
    static void SetPumping(bool pumping);
};

// Marks an engine run (or any long job that pumps) in progress. Commands that would
// re-enter the engine test IsRunning() and refuse; frames defer closing while it is set.
class CRunGuard {
public:
    CRunGuard();
    ~CRunGuard();
    CRunGuard(const CRunGuard&) = delete;
    CRunGuard& operator=(const CRunGuard&) = delete;

    static bool IsRunning();
    // Called once the outermost run has returned; a deferred close is then carried out.
    static void SetOnRunFinished(std::function<void()> handler);

private:
    static int s_depth;
};

class wxTopLevelWindow;

// Makes `frame` defer a close request that arrives while a run is in progress: the request
// is latched (CMessagePump::RequestQuit) and the frame closes once the outermost run returns.
void BindDeferredClose(wxTopLevelWindow* frame);
