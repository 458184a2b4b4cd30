/*
 * Lets long-running work keep the user interface alive by dispatching waiting events in short,
 * limited bursts. A single flag stops a handler run by the pump from pumping again, and a quit
 * request stops pumping until it is cleared. CRunGuard counts nested runs and calls a handler when
 * the outermost one ends. BindDeferredClose joins these: closing the window during a run only
 * requests a quit, and the window is closed once the run has finished.
 */
#include "ui/MessagePump.h"

#include <wx/app.h>
#include <wx/evtloop.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace {

bool g_pumping = false;
bool g_quitRequested = false;
std::function<int()> g_afterPending;
std::function<void()> g_onRunFinished;

constexpr std::chrono::milliseconds kPumpBudget{200};

// A pump outside any running loop (start-up, tests) needs an active loop for Dispatch().
class CActiveLoop {
public:
    CActiveLoop() {
        // A loop that is already active is borrowed; only without one is a loop created and made
        // active for this object's lifetime.
        m_loop = wxEventLoopBase::GetActive();
        if (!m_loop) {
            m_own = std::make_unique<wxGUIEventLoop>();
            m_activator.emplace(m_own.get());
            m_loop = m_own.get();
        }
    }
    wxEventLoopBase* operator->() const { return m_loop; }

private:
    wxEventLoopBase* m_loop = nullptr;
    std::unique_ptr<wxGUIEventLoop> m_own;
    // Declared after m_own, so it is destroyed first and the previous loop is active again before
    // the own loop is deleted.
    std::optional<wxEventLoopActivator> m_activator;
};

// Dispatches one pending item: queued wx events first, then one toolkit iteration.
bool DispatchOne(CActiveLoop& loop) {
    if (wxTheApp && wxTheApp->HasPendingEvents()) {
        // Handles the queued events in one go, yet DispatchOne counts it as one item.
        wxTheApp->ProcessPendingEvents();
        return true;
    }
    if (loop->Pending()) {
        loop->Dispatch();
        return true;
    }
    return false;
}

} // namespace

std::chrono::steady_clock::time_point CMessagePump::SteadyNow() {
    return std::chrono::steady_clock::now();
}

int CMessagePump::Pump(std::chrono::milliseconds budget, const Clock& clock) {
    // -1 means that a pump is already running, as opposed to 0 for nothing dispatched.
    if (g_pumping) return -1;
    g_pumping = true;
    struct Reset {
        ~Reset() { g_pumping = false; }
    } reset;

    CActiveLoop loop;
    const auto start = clock();
    int dispatched = 0;
    // The budget is checked between items only, so one slow handler can overrun it. A pending quit
    // request keeps even the first item from being dispatched.
    while (clock() - start < budget && !g_quitRequested) {
        if (!DispatchOne(loop)) break;
        ++dispatched;
    }
    return dispatched;
}

bool CMessagePump::IsPumping() {
    return g_pumping;
}

void CMessagePump::SetPumping(bool pumping) {
    g_pumping = pumping;
}

int CMessagePump::PumpMessages() {
    Pump(kPumpBudget, &SteadyNow);
    return 0;
}

void CMessagePump::PumpMessagesForMilliseconds(int ms) {
    if (g_pumping || ms <= 0) return;
    const auto end = SteadyNow() + std::chrono::milliseconds(ms);
    while (!g_quitRequested) {
        const auto now = SteadyNow();
        if (now >= end) break;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
        if (Pump(left, &SteadyNow) == 0) {
            // Nothing pending: wait for the next event or the end of the period.
            g_pumping = true;
            {
                CActiveLoop loop;
                // The remaining time is cut to whole milliseconds: 0.4 ms becomes 0, Pump then
                // dispatches nothing, and the wait is raised to 1 ms.
                loop->DispatchTimeout(static_cast<unsigned long>(std::max<long long>(1, left.count())));
            }
            g_pumping = false;
        }
    }
}

int CMessagePump::PumpPendingMessages() {
    // A nested call dispatches nothing but still asks the hook, so the caller gets a current
    // answer. Without a hook the answer is 0.
    if (g_pumping) return g_afterPending ? g_afterPending() : 0;
    Pump(kPumpBudget, &SteadyNow);
    if (!g_quitRequested && wxTheApp) {
        g_pumping = true;
        wxTheApp->ProcessIdle();
        wxTheApp->ProcessIdle();
        g_pumping = false;
    }
    return g_afterPending ? g_afterPending() : 0;
}

void CMessagePump::SetAfterPendingHook(std::function<int()> hook) {
    g_afterPending = std::move(hook);
}

void CMessagePump::RequestQuit() {
    g_quitRequested = true;
    // Wakes an event loop that is waiting, so the request is noticed without further input.
    wxWakeUpIdle();
}

bool CMessagePump::IsQuitRequested() {
    return g_quitRequested;
}

void CMessagePump::ClearQuitRequest() {
    g_quitRequested = false;
}

int CRunGuard::s_depth = 0;

CRunGuard::CRunGuard() {
    ++s_depth;
}

CRunGuard::~CRunGuard() {
    // The depth is lowered before the handler runs, so IsRunning is already false inside it. The
    // deferred close relies on this, or its Close would be vetoed again.
    if (--s_depth == 0 && g_onRunFinished) g_onRunFinished();
}

bool CRunGuard::IsRunning() {
    return s_depth > 0;
}

void CRunGuard::SetOnRunFinished(std::function<void()> handler) {
    g_onRunFinished = std::move(handler);
}

#include <wx/toplevel.h>
#include <wx/weakref.h>

void BindDeferredClose(wxTopLevelWindow* frame) {
    frame->Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent& event) {
        // A close that cannot be vetoed goes through even during a run.
        if (CRunGuard::IsRunning() && event.CanVeto()) {
            CMessagePump::RequestQuit();
            event.Veto();
            return;
        }
        event.Skip();
    });
    wxWeakRef<wxTopLevelWindow> ref(frame);
    // Only one such handler is kept, so binding a second frame replaces the handler of the first.
    CRunGuard::SetOnRunFinished([ref]() {
        if (!CMessagePump::IsQuitRequested()) return;
        // Cleared before closing, so that pumping works again if the close is refused. The weak
        // reference covers a frame destroyed during the run.
        CMessagePump::ClearQuitRequest();
        if (ref) ref->Close();
    });
}
