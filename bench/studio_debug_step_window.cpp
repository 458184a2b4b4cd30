// One debugger step in the running studio (needs a display, e.g. Xvfb): from Step in at a break to
// the next break with the frame's panes refreshed and repainted (50 watches, 50 locals, a call stack
// 20 deep, the output listing rebuilt from 9 999 blocks), beside the same step whose statement
// callback re-enters the nested loop and refreshes nothing, in one run. Prints the medians and
// their ratio.
#include "MainFrame.h"
#include "QuintarApp.h"

#include "core/DebugCommands.h"
#include "core/QuintarDoc.h"
#include "core/StudioRibbon.h"
#include "core/StudioState.h"
#include "debugger/DebuggerCore.h"
#include "debugger/EngineInterface.h"
#include "debugger/StatementBreakpoints.h"
#include "debugger/ui/DebuggerPanes.h"

#include "ui/Commands.h"
#include "ui/NestedLoop.h"

#include <wx/app.h>

#include "DebugStepProject.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace quintar;

namespace {

using Clock = std::chrono::steady_clock;
// Timed steps per pass. The first break only starts the clock, so a full pass stops 41 times.
constexpr int kSteps = 40;

using debug_step_bench::Median;
using debug_step_bench::Project;

// Sends the command as a menu event, the way a click would. ProcessWindowEvent runs the handler
// directly, so this returns only when the handler has.
void Command(wxWindow* frame, UINT id) {
    wxCommandEvent event(wxEVT_MENU, WxCommandId(id));
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
}

// Set by main before wxEntry, because Measure builds its file paths from it.
std::string g_dir;

class BenchApp : public CQuintarApp {
public:
    BenchApp() { SetSplashDelay(10); }
    BOOL InitInstance() override {
        if (!CQuintarApp::InitInstance()) return FALSE;
        // Puts the measurement off until the event loop handles the call, after InitInstance has
        // returned. Closing the main window afterwards, with no veto allowed, lets the program end
        // by itself.
        CallAfter([this] {
            Measure();
            if (m_pMainWnd) m_pMainWnd->Close(true);
        });
        return TRUE;
    }

private:
    void Measure() {
        CMainFrame* frame = Frame();
        CQuintarDoc* doc = frame ? frame->ActiveProject() : nullptr;
        // Covers both a missing frame and a frame without an active project. Nothing is measured
        // then, and the window is still closed by the caller.
        if (!doc) {
            std::printf("the project did not open\n");
            return;
        }
        GlVar ctx = doc->Context();
        Command(frame, ID_SHOW_EXECUTE);
        // The input and output names have to be in place before the start command is sent further
        // down.
        frame->Runs().panes.inputFile = (g_dir + "/deep.apt").c_str();
        frame->Runs().panes.outputFile = (g_dir + "/deep.nc").c_str();
        frame->Runs().panes.displayOutput = false;
        ZelMacro* deep = FindMacroOfMode(ctx, "DEEP/*");
        SetStatementBreakpoint(deep, 7, 1, "K = 0", 0);
        std::vector<std::string> names;
        for (int i = 1; i <= 50; ++i)
            names.push_back("L" + std::to_string(i));
        WatchRows().Fill(names);
        // A copy of the hooks as the frame set them up, used for the refreshing pass and put back
        // at the end.
        const DebuggerShell panes = DebuggerHooks();

        double refreshed = 0;
        for (const bool refresh : {true, false}) {
            if (refresh) {
                DebuggerHooks() = panes;
            } else {
                // Only what keeps the run going: the nested loop and the question.
                DebuggerShell bare;
                bare.ask = panes.ask;
                DebuggerHooks() = bare;
            }
            std::vector<double> steps;
            Clock::time_point stepped{};
            // Answers in code, so that no dialog can hold up a timed run waiting for a user.
            DebuggerHooks().ask = [](const CString&, bool& dontAsk) {
                dontAsk = true;
                return 7;
            };
            // Captures steps and stepped by reference, so the hook may be called only while this
            // pass is running.
            DebuggerHooks().breakLoop = [&](const std::function<bool()>& keepWaiting) {
                // The refreshed panes paint before the step counts as done.
                frame->Update();
                if (stepped != Clock::time_point{})
                    steps.push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - stepped).count());
                const bool last = static_cast<int>(steps.size()) >= kSteps;
                // Posted, not called directly: the command has to arrive while the nested loop
                // below is running, just as a user's would. last is captured by value because it
                // is a local of this one break, which may be over before the capture is finished
                // with.
                CallAfter([&, frame, last] {
                    if (last) {
                        Command(frame, ID_DEBUG_STOP);
                        return;
                    }
                    // Read inside the posted call, so the wait for the event to be delivered is
                    // left out of the step.
                    stepped = Clock::now();
                    Command(frame, ID_DEBUG_STEP_IN);
                });
                // Keeps the run at this break while events are handled, among them the command
                // posted above, which therefore has to be queued first.
                CNestedLoop::Run(keepWaiting);
            };
            std::filesystem::remove(g_dir + "/deep.nc"); // no overwrite question
            // The whole session takes place inside this call, which is why the median can be taken
            // on the next line.
            Command(frame, ID_START_DEBUGGING);
            const double median = Median(steps);
            if (refresh) {
                // Kept for the second pass, which divides it by its own median: 12 ms against 3 ms
                // prints a ratio of 4.0.
                refreshed = median;
                std::printf("%-44s median %8.2f ms per step (%zu steps)\n", "step with the panes refreshed",
                            median, steps.size());
            } else {
                std::printf("%-44s median %8.2f ms per step (%zu steps)\n",
                            "baseline: nested loop, nothing refreshed", median, steps.size());
                if (median > 0) std::printf("ratio %.1f\n", refreshed / median);
            }
        }
        // The hooks set in the loop refer to locals that no longer exist, so the frame's own must
        // be back before it handles anything else.
        DebuggerHooks() = panes;
    }
};

} // namespace

int main(int argc, char** argv) {
    char tmpl[] = "/tmp/zeldbgwinXXXXXX";
    g_dir = mkdtemp(tmpl);
    const std::string prj = Project(g_dir);
    // Owns the text that args points into, so it must not grow or change once the pointers are
    // taken. The project path is passed as if typed on the command line.
    std::vector<std::string> storage = {argc > 0 ? argv[0] : "quintar", prj};
    std::vector<char*> args;
    for (std::string& s : storage)
        args.push_back(s.data());
    // The closing null that argv arrays carry; count is taken from storage and leaves it out.
    args.push_back(nullptr);
    int count = static_cast<int>(storage.size());
    // wxEntry uses an application object that is already set instead of creating one, and
    // wxWidgets deletes it on shutdown.
    wxApp::SetInstance(new BenchApp);
    const int rc = wxEntry(count, args.data());
    std::filesystem::remove_all(g_dir);
    return rc;
}
