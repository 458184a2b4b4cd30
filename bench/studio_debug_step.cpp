// One debugger step: from Step in at a break to the next break with the debugger's rows refreshed
// (50 watches, 50 locals, a call stack 20 deep, the output listing rebuilt from 9 999 blocks),
// beside the same step whose break refreshes nothing, in one run on a real engine context.
// Prints the medians and their ratio.
#include "core/DebugCommands.h"
#include "core/JobFile.h"
#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"
#include "core/StudioStrings.h"
#include "debugger/DebuggerCore.h"
#include "debugger/EngineInterface.h"
#include "debugger/Listings.h"
#include "debugger/StatementBreakpoints.h"
#include "debugger/VariablePanes.h"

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
// Timed steps in each of the two passes; the reported figure is their median.
constexpr int kSteps = 40;

using debug_step_bench::Median;
using debug_step_bench::Project;

} // namespace

int main() {
    RegisterStudioStrings();
    RegisterDebuggerStrings();
    RegisterVariablePaneStrings();
    char tmpl[] = "/tmp/zeldbgbenchXXXXXX";
    // mkdtemp fills in the X characters and creates a directory of that name, so runs side by side
    // do not share files.
    const std::string dir = mkdtemp(tmpl);
    const std::string prj = Project(dir);
    CQuintarDoc doc;
    doc.LoadProject(prj.c_str(), prj.c_str());
    // The lambda refers to the local doc, so the source is cleared again before main returns.
    SetActiveProjectSource([&] { return &doc; });
    GlVar ctx = doc.Context();
    ZelAPI_POST_SetClName(ctx, (dir + "/deep.apt").c_str());
    ZelAPI_POST_SetTapeName(ctx, (dir + "/deep.nc").c_str());
    ZelAPI_LoadCallStackCallback(OnCallStackChange);
    ZelAPI_LoadErrorCallback(OnEngineError);
    RegisterDebuggerCallbacks(true);
    // The first local line of the deepest call.
    ZelMacro* deep = FindMacroOfMode(ctx, "DEEP/*");
    // Gives each session its first stop. The stops after it follow the Step in commands sent from
    // breakLoop.
    SetStatementBreakpoint(deep, 7, 1, "K = 0", 0);

    AutosModel autos;
    WatchModel watch;
    std::vector<std::string> names;
    for (int i = 1; i <= 50; ++i)
        names.push_back("L" + std::to_string(i));
    watch.Fill(names);
    OutputListing output;
    std::vector<CallStackRow> stack;

    // The refreshing pass must come first: the ratio is printed in the second pass from the median
    // of the first.
    for (const bool refresh : {true, false}) {
        // Drops every hook of the previous pass. In the baseline only breakLoop is then set, so a
        // break updates no rows.
        DebuggerHooks() = DebuggerShell();
        if (refresh) {
            DebuggerHooks().refreshAutos = [&] { autos.Refresh(ctx); };
            DebuggerHooks().refreshWatch = [&] { watch.Refresh(ctx); };
            DebuggerHooks().refreshCallStack = [&] { stack = BuildCallStackRows(ctx); };
            // Rebuilds the listing only when the call reports a break; other calls cost nothing
            // here.
            DebuggerHooks().refreshOutputListing = [&](int atBreak) {
                if (atBreak) output.Refresh(ctx);
            };
        }
        std::vector<double> steps;
        // The default value means that no step has been sent yet. The first break is therefore not
        // timed, and the 40 times come from breaks 2 to 41.
        Clock::time_point stepped{};
        size_t blocks = 0, frames = 0, locals = 0;
        // Instead of waiting for a user, the hook sends the next command and returns at once, so
        // the predicate it is handed is not needed.
        DebuggerHooks().breakLoop = [&](const std::function<bool()>&) {
            if (stepped != Clock::time_point{})
                steps.push_back(std::chrono::duration<double, std::micro>(Clock::now() - stepped).count());
            // Noted while the run is still stopped, so the printed sizes describe the last break
            // and not what is left after the session.
            blocks = output.lines.size();
            frames = stack.size();
            locals = autos.rows.size();
            if (static_cast<int>(steps.size()) >= kSteps) {
                RunDebugCommand(ID_DEBUG_STOP, ctx);
                return;
            }
            // Taken last, so the bookkeeping above does not count towards the step.
            stepped = Clock::now();
            RunDebugCommand(ID_DEBUG_STEP_IN, ctx);
        };
        // The hook holds references to the locals of this pass, and the medians below need the
        // session to be over when this returns.
        RunDebugSession();
        if (refresh)
            std::printf("%-34s median %9.1f us per step  (%zu listed blocks, %zu stack rows, %zu locals)\n",
                        "step with the rows refreshed", Median(steps), blocks, frames, locals);
        else
            std::printf("%-34s median %9.1f us per step\n", "baseline: step refreshing nothing",
                        Median(steps));
        // Static so that the value outlives the pass that sets it. Medians of 500 and 100 us would
        // print a ratio of 5.0.
        static double first = 0;
        if (refresh)
            first = Median(steps);
        else if (Median(steps) > 0)
            std::printf("ratio %.1f\n", first / Median(steps));
    }
    RegisterDebuggerCallbacks(false);
    ZelAPI_LoadCallStackCallback(nullptr);
    // The stored lambda points at doc, which is about to go out of scope.
    SetActiveProjectSource({});
    std::filesystem::remove_all(dir);
    return 0;
}
