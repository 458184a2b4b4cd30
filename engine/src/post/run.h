// Post runs: the run loop over the CL input (PostMain, RunPost), start-up and closing macros,
// matching input statements to macros, the run-time messages and callbacks, and the values the
// programs read about the run in progress.
#pragma once

#include <chrono>

#include <functional>

#include "zelrec.h"

namespace zel::post {

// The loaded project of ctx over its CL file, or over ctx->globalList with fromList 1. 1 when the
// run ended normally; 0 when it could not start, its input is damaged, or it was stopped.
int PostMain(GlVar ctx, int fromList);
// Loads project into ctx, sets the run names, CL-data type, view and display, then PostMain.
int RunPost(GlVar ctx, const char* project, const char* input, const char* output, const char* list, int type,
            int view, int display);

// A runner entry (RunPost, RunRevPost): refused with message 65 while any run is on the stack; ctx
// is in use while body runs; when body returns 0 without an error callback registered, the last
// error raised meanwhile is shown in one message box.
int RunnerEntry(GlVar ctx, const std::function<int()>& body);

// The message effects of a run of ctx (run positions, pprint, list, stop) for a run loop of its own
// (the emulator's): held from the opened files to their closing.
class RunMessageScope {
public:
    explicit RunMessageScope(GlVar ctx);
    ~RunMessageScope();
    RunMessageScope(const RunMessageScope&) = delete;
    RunMessageScope& operator=(const RunMessageScope&) = delete;
    // A message with the stop flag was raised in the scope.
    bool Stopped() const;

private:
    GlVar ctx_;
};

// Message 51 with the error and warning counts of the run just ended, when any were counted.
void ReportRunSummary(GlVar ctx);

// A run of any context is on the stack.
bool RunInProgress();

// What every run (post or emulator) clears at its start: the quit and debugger requests, the step-out
// marks, counters and current statement, the global variables, and the next-run-only options, which
// move into SYSTEM.INTER_FILE, SYSTEM.USER_INTER and SYSTEM.QC_STATUS.
void ResetForRun(GlVar ctx);

// Progress of a run by input lines: the progress record, WinProg and UpdateProgress (a percent when
// the total is known, else -1 every 100 statements), and without callbacks a line on standard error at
// most once a second when the run's view asks for it.
class ProgressMeter {
public:
    void Report(GlVar ctx, int lines, long statements);
    // Report in line, for the post run loop (defined with it); true when nothing was reported.
    inline bool ReportHere(GlVar ctx, int lines, long statements);

private:
    [[gnu::noinline]] void ReportAll(GlVar ctx, int lines, long statements);
    int lastPercent_ = 0;
    // The line counts [spanFrom_, spanTo_) of one percentage of spanTotal_ lines, where it was
    // last worked out.
    long spanTotal_ = 0, spanFrom_ = 0, spanTo_ = 0;
    std::chrono::steady_clock::time_point lastStderr_{};
};
// A run or a macro of ctx is on the stack: its project and macros must stay where they are.
bool ContextInUse(GlVar ctx);
// ContextInUse, reported with message 65: for the calls that would free the project or macros.
bool RefuseInUse(GlVar ctx);

// First physical line (1-based) of the statement being processed, 0 outside runs.
int AptLineIndex(GlVar ctx);
// The current statement was read ahead by CLREAD.
int AptLineIsClread(GlVar ctx);
// Input lines (list nodes) processed so far in the current or last run.
int InputLinesProcessed(GlVar ctx);

}  // namespace zel::post
