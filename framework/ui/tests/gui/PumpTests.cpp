/*
 * Tests the message pump, nested loops and the delayed closing of frames during a run. Handlers
 * are queued through wx or GLib, a pump or loop is run, and counters show what was dispatched and
 * when. The pump's quit request and hook are static state shared by all callers, so the fixture
 * resets them after each test. A fake clock makes the time bound exact without real waiting.
 */
#include "UiTestKit.h"

#include "ui/MessagePump.h"
#include "ui/NestedLoop.h"

#include <gtest/gtest.h>

#include <glib.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include <chrono>
#include <vector>

using namespace std::chrono_literals;

namespace {

// A clock that only moves when a handler says so.
struct FakeClock {
    std::chrono::steady_clock::time_point now{};
    // The returned function reads this object through its pointer, so the clock has to outlive the
    // pump call.
    CMessagePump::Clock fn() {
        return [this] { return now; };
    }
};

struct Flood {
    FakeClock* clock;
    int calls = 0;
};

// Each call moves the fake clock on by 60 ms, as if the handler had taken that long.
gboolean FloodStep(gpointer data) {
    auto* flood = static_cast<Flood*>(data);
    ++flood->calls;
    flood->clock->now += 60ms;
    return G_SOURCE_CONTINUE; // never drains: a flood
}

class PumpTest : public ::testing::Test {
protected:
    // Runs events left over from earlier tests, so that counts start from an empty queue.
    void SetUp() override { uitest::Settle(30); }
    void TearDown() override {
        CMessagePump::ClearQuitRequest();
        CMessagePump::SetAfterPendingHook(nullptr);
        uitest::Settle(30);
    }
};

TEST_F(PumpTest, FloodIsCutAtTheTimeBound) {
    FakeClock clock;
    Flood flood{&clock};
    const guint source = g_idle_add(&FloodStep, &flood);
    const int dispatched = CMessagePump::Pump(200ms, clock.fn());
    // The source never removes itself and points at locals of this test, so it has to be removed
    // before they go.
    g_source_remove(source);
    // 0, 60, 120, 180 ms are inside the bound; at 240 ms the pump returns.
    EXPECT_EQ(flood.calls, 4);
    // A lower bound, because the toolkit's own sources may be dispatched and counted too.
    EXPECT_GE(dispatched, 4);
    EXPECT_FALSE(CMessagePump::IsPumping());
}

TEST_F(PumpTest, EmptyQueueReturnsAtOnceAndPostedEventsAllRun) {
    FakeClock clock;
    EXPECT_EQ(CMessagePump::Pump(200ms, clock.fn()), 0);

    std::vector<int> ran;
    for (int i = 0; i < 10; ++i)
        wxTheApp->CallAfter([&ran, i] { ran.push_back(i); });
    // The answer is 0 although ten handlers run, so it is not a count of them.
    EXPECT_EQ(CMessagePump::PumpMessages(), 0);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(PumpTest, PumpEnteredFromItsOwnHandlerDoesNotRecurse) {
    int inner = 0;
    bool pumpingInside = false;
    int pendingAnswer = -5;
    int later = 0;
    // The hook's return value becomes the answer of PumpPendingMessages, which shows below that
    // the hook runs even when the pump refuses to nest.
    CMessagePump::SetAfterPendingHook([] { return 7; });
    wxTheApp->CallAfter([&] {
        pumpingInside = CMessagePump::IsPumping();
        // Posted from inside: must not run inside the nested call below.
        wxTheApp->CallAfter([&] { ++later; });
        // A nested Pump gives -1 and dispatches nothing, so the handler just posted is still
        // waiting.
        inner = CMessagePump::Pump(200ms, &CMessagePump::SteadyNow);
        EXPECT_EQ(later, 0);
        pendingAnswer = CMessagePump::PumpPendingMessages();
        EXPECT_EQ(later, 0);
    });
    CMessagePump::PumpPendingMessages();
    EXPECT_TRUE(pumpingInside);
    EXPECT_EQ(inner, -1);
    EXPECT_EQ(pendingAnswer, 7); // the answer is still given
    EXPECT_EQ(later, 1);         // the outer pump ran it afterwards
    EXPECT_FALSE(CMessagePump::IsPumping());
}

gboolean RequestQuitOnce(gpointer) {
    CMessagePump::RequestQuit();
    return G_SOURCE_REMOVE;
}

gboolean CountOnce(gpointer data) {
    ++*static_cast<int*>(data);
    return G_SOURCE_REMOVE;
}

TEST_F(PumpTest, QuitRequestStopsThePendingPump) {
    // The quit arrives first (higher priority); the pump must not take the next item.
    int after = 0;
    // GLib runs sources of higher priority first, so the quit comes before the counter, which has
    // the default idle priority.
    g_idle_add_full(G_PRIORITY_HIGH, &RequestQuitOnce, nullptr, nullptr);
    g_idle_add(&CountOnce, &after);
    CMessagePump::PumpPendingMessages();
    EXPECT_TRUE(CMessagePump::IsQuitRequested());
    EXPECT_EQ(after, 0);
    CMessagePump::ClearQuitRequest();
    // The skipped item was left in the queue, not lost: with the quit cleared it now runs, while
    // the counter it points to is still alive.
    uitest::Settle(20);
    EXPECT_EQ(after, 1);
}

TEST_F(PumpTest, FrameClosedDuringARunClosesWhenTheRunReturns) {
    // A weak reference turns null when the frame is destroyed, which lets the test watch its
    // lifetime.
    wxWeakRef<wxFrame> frame = new wxFrame(nullptr, wxID_ANY, "Run");
    BindDeferredClose(frame.get());
    uitest::ShowAndSettle(frame.get());
    {
        // While the guard lives, closing the frame only raises a quit request. The end of this
        // scope ends the run, clears the request and lets the frame close.
        CRunGuard run;
        wxTheApp->CallAfter([frame] {
            if (frame) frame->Close();
        });
        // The job pumps between steps, as the engine callbacks do.
        for (int step = 0; step < 5; ++step) {
            CMessagePump::PumpPendingMessages();
            ASSERT_TRUE(frame) << "frame destroyed while the job was running, step " << step;
            EXPECT_FALSE(frame->IsBeingDeleted());
        }
        EXPECT_TRUE(CMessagePump::IsQuitRequested());
    }
    EXPECT_FALSE(CMessagePump::IsQuitRequested());
    EXPECT_TRUE(uitest::WaitUntil([&] { return !frame; })) << "frame not closed after the run";
    // The run-finished callback is static as well, and the fixture does not reset it.
    CRunGuard::SetOnRunFinished(nullptr);
}

TEST_F(PumpTest, FrameClosesAtOnceWithoutARun) {
    wxWeakRef<wxFrame> frame = new wxFrame(nullptr, wxID_ANY, "Idle");
    BindDeferredClose(frame.get());
    frame->Close();
    EXPECT_TRUE(uitest::WaitUntil([&] { return !frame; }));
    CRunGuard::SetOnRunFinished(nullptr);
}

class NestedLoopTest : public PumpTest {};

TEST_F(NestedLoopTest, EndsWhenAHandlerClearsTheFlag) {
    bool breakState = true;
    int depthInside = 0;
    int handled = 0;
    wxTheApp->CallAfter([&] {
        depthInside = CNestedLoop::Depth();
        ++handled;
        wxTheApp->CallAfter([&] {
            ++handled;
            breakState = false; // "Go" pressed
        });
    });
    // The loop goes on while the condition is true. It answers 1 when the condition ends it and 0
    // when a quit request does.
    EXPECT_EQ(CNestedLoop::Run([&] { return breakState; }), 1);
    EXPECT_EQ(depthInside, 1);
    EXPECT_EQ(handled, 2);
    EXPECT_EQ(CNestedLoop::Depth(), 0);
}

TEST_F(NestedLoopTest, EndsOnQuitAndInnerLoopEndsFirst) {
    bool outer = true;
    bool inner = true;
    int innerResult = -1;
    std::vector<int> order;
    // The handler starts an inner loop inside the outer one. Clearing `inner` ends just the inner
    // loop with 1; `outer` stays true, so the outer loop ends through the quit, with 0.
    wxTheApp->CallAfter([&] {
        wxTheApp->CallAfter([&] { inner = false; });
        innerResult = CNestedLoop::Run([&] { return inner; });
        order.push_back(1);
        wxTheApp->CallAfter([] { CMessagePump::RequestQuit(); });
    });
    EXPECT_EQ(CNestedLoop::Run([&] { return outer; }), 0);
    order.push_back(2);
    EXPECT_EQ(innerResult, 1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(NestedLoopTest, HandlersInsideTheLoopMayPump) {
    // The loop is entered from a handler of a pump (an engine callback during a run).
    bool breakState = true;
    int innerPump = -2;
    wxTheApp->CallAfter([&] {
        wxTheApp->CallAfter([&] {
            // The nested loop lifts the outer pump's guard, so this call really pumps and gives 0
            // or more instead of -1.
            innerPump = CMessagePump::Pump(200ms, &CMessagePump::SteadyNow);
            breakState = false;
        });
        CNestedLoop::Run([&] { return breakState; });
        EXPECT_TRUE(CMessagePump::IsPumping()); // the outer pump's guard is back
    });
    CMessagePump::PumpMessages();
    EXPECT_GE(innerPump, 0);
}

TEST_F(NestedLoopTest, ConditionAlreadyFalseReturnsAtOnce) {
    // The condition is tested before the first wait; with nothing queued, waiting first could
    // block.
    EXPECT_EQ(CNestedLoop::Run([] { return false; }), 1);
}

} // namespace
