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
constexpr int kSteps = 40;

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// DEEP/n sets 50 locals and calls DEEP/n-1 down to 0: 21 frames at the bottom.
std::string Project(const std::string& dir) {
    std::string text = Read(std::string(SAMPLES_DIR) + "/mill3x.prj");
    std::string deep =
        "[macro \"DEEP/*\"]\nflags = 0x00000001\ninclude = ~\nlines <<\n|DEEP/*\n|   K = CLDATAN.1\n"
        "|   IF (K > 0)\n|      J = K - 1\n|      CALL (DEEP/J)\n|   ENDIF\n";
    for (int i = 1; i <= 50; ++i)
        deep += "|   L" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    deep += "|RETURN\n>>\n\n";
    const std::string rapid = "[macro \"RAPID/*\"]";
    text.replace(text.find(rapid), rapid.size(), deep + rapid);
    // No block numbers: 10 000 blocks would overflow the N register's four digits.
    const std::string seqno = "|   SEQNO (START=10, INCR=10, ON)\n";
    if (text.find(seqno) != std::string::npos) text.erase(text.find(seqno), seqno.size());
    std::ofstream(dir + "/deep.prj") << text;
    std::ofstream apt(dir + "/deep.apt");
    apt << "PARTNO DEEP\nFEDRAT/100\n";
    for (int i = 0; i < 9998; ++i)
        apt << "GOTO/" << i % 100 << "," << i % 37 << ",0\n";
    apt << "DEEP/20\nFINI\n";
    return dir + "/deep.prj";
}

} // namespace

int main() {
    RegisterStudioStrings();
    RegisterDebuggerStrings();
    RegisterVariablePaneStrings();
    char tmpl[] = "/tmp/zeldbgbenchXXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string prj = Project(dir);
    CQuintarDoc doc;
    doc.LoadProject(prj.c_str(), prj.c_str());
    SetActiveProjectSource([&] { return &doc; });
    GlVar ctx = doc.Context();
    ZelAPI_POST_SetClName(ctx, (dir + "/deep.apt").c_str());
    ZelAPI_POST_SetTapeName(ctx, (dir + "/deep.nc").c_str());
    ZelAPI_LoadCallStackCallback(OnCallStackChange);
    ZelAPI_LoadErrorCallback(OnEngineError);
    RegisterDebuggerCallbacks(true);
    // The first local line of the deepest call.
    ZelMacro* deep = FindMacroOfMode(ctx, "DEEP/*");
    SetStatementBreakpoint(deep, 7, 1, "K = 0", 0);

    AutosModel autos;
    WatchModel watch;
    std::vector<std::string> names;
    for (int i = 1; i <= 50; ++i)
        names.push_back("L" + std::to_string(i));
    watch.Fill(names);
    OutputListing output;
    std::vector<CallStackRow> stack;

    for (const bool refresh : {true, false}) {
        DebuggerHooks() = DebuggerShell();
        if (refresh) {
            DebuggerHooks().refreshAutos = [&] { autos.Refresh(ctx); };
            DebuggerHooks().refreshWatch = [&] { watch.Refresh(ctx); };
            DebuggerHooks().refreshCallStack = [&] { stack = BuildCallStackRows(ctx); };
            DebuggerHooks().refreshOutputListing = [&](int atBreak) {
                if (atBreak) output.Refresh(ctx);
            };
        }
        std::vector<double> steps;
        Clock::time_point stepped{};
        size_t blocks = 0, frames = 0, locals = 0;
        DebuggerHooks().breakLoop = [&](const std::function<bool()>&) {
            if (stepped != Clock::time_point{})
                steps.push_back(std::chrono::duration<double, std::micro>(Clock::now() - stepped).count());
            blocks = output.lines.size();
            frames = stack.size();
            locals = autos.rows.size();
            if (static_cast<int>(steps.size()) >= kSteps) {
                RunDebugCommand(ID_DEBUG_STOP, ctx);
                return;
            }
            stepped = Clock::now();
            RunDebugCommand(ID_DEBUG_STEP_IN, ctx);
        };
        RunDebugSession();
        if (refresh)
            std::printf("%-34s median %9.1f us per step  (%zu listed blocks, %zu stack rows, %zu locals)\n",
                        "step with the rows refreshed", Median(steps), blocks, frames, locals);
        else
            std::printf("%-34s median %9.1f us per step\n", "baseline: step refreshing nothing",
                        Median(steps));
        static double first = 0;
        if (refresh)
            first = Median(steps);
        else if (Median(steps) > 0)
            std::printf("ratio %.1f\n", first / Median(steps));
    }
    RegisterDebuggerCallbacks(false);
    ZelAPI_LoadCallStackCallback(nullptr);
    SetActiveProjectSource({});
    std::filesystem::remove_all(dir);
    return 0;
}
