#include "ui/NestedLoop.h"

#include "ui/MessagePump.h"

#include <wx/app.h>
#include <wx/evtloop.h>

namespace {

int g_depth = 0;

class CLoopWatch : public wxEvtHandler {
public:
    CLoopWatch(wxGUIEventLoop& loop, const std::function<bool()>& keepRunning)
        : m_loop(loop), m_keepRunning(keepRunning) {
        wxTheApp->Bind(wxEVT_IDLE, &CLoopWatch::OnIdle, this);
    }
    ~CLoopWatch() override { wxTheApp->Unbind(wxEVT_IDLE, &CLoopWatch::OnIdle, this); }

    bool EndedOnCondition() const { return m_endedOnCondition; }

    bool ShouldEnd() {
        if (CMessagePump::IsQuitRequested()) return true;
        if (!m_keepRunning()) {
            m_endedOnCondition = true;
            return true;
        }
        return false;
    }

private:
    void OnIdle(wxIdleEvent& event) {
        event.Skip();
        // Only the innermost loop may end; outer ones re-test once it has returned.
        if (wxEventLoopBase::GetActive() == &m_loop && ShouldEnd()) m_loop.ScheduleExit();
    }

    wxGUIEventLoop& m_loop;
    const std::function<bool()>& m_keepRunning;
    bool m_endedOnCondition = false;
};

} // namespace

int CNestedLoop::Run(const std::function<bool()>& keepRunning) {
    if (!wxTheApp) return 0;
    wxGUIEventLoop loop;
    CLoopWatch watch(loop, keepRunning);
    if (watch.ShouldEnd()) return watch.EndedOnCondition() ? 1 : 0;

    ++g_depth;
    // Handlers run by this loop may pump again: the loop is a fresh level, not a pump.
    const bool wasPumping = CMessagePump::IsPumping();
    CMessagePump::SetPumping(false);
    {
        wxEventLoopActivator activate(&loop);
        loop.Run();
    }
    CMessagePump::SetPumping(wasPumping);
    --g_depth;
    wxWakeUpIdle();
    return watch.EndedOnCondition() ? 1 : 0;
}

void CNestedLoop::Wake() {
    wxWakeUpIdle();
}

int CNestedLoop::Depth() {
    return g_depth;
}
