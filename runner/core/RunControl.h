// What every run of the runner's window shares: the progress display of the status bar, the run
// guard that keeps a second run, the preferences and the close away while the engine runs, the
// Cancel action, the runner's message box, the overwrite question and the editor launch.
#pragma once

#include "fw/String.h"

#include "zelapi.h"

#include <functional>

namespace runner {

// The percent pane and progress bar. Percent reports show their value until a report without a
// length arrives; from then on every report steps the bar by 5 (1 after 100) until the next run.
class ProgressDisplay {
public:
    enum Kind { kReset = 0, kPercent = 4, kIndefinite = 5 };

    void Show(int kind, int value);
    // A run starts: back to percent reports.
    void BeginRun() { m_cycle = 0; }

    int Bar() const { return m_bar; }
    // "%d%%" during percent reports, five blanks after a reset.
    const CString& PercentText() const { return m_percent; }
    // 0 in percent mode, else the bar position of the stepping animation.
    int Cycle() const { return m_cycle; }

    // Called after every change (the frame redraws its panes and pumps waiting messages).
    std::function<void()> onChange;

private:
    int m_cycle = 0;
    int m_bar = 0;
    CString m_percent = " ";
};

// The process's display, fed by the engine's progress callback.
ProgressDisplay& RunProgress();
// The engine's report: 1 or more a percentage, 0 a reset, below 0 no length.
void ReportEngineProgress(int value);

// True while an engine run of the window is on the stack.
bool IsRunInProgress();

// True when the window was asked to close during a run; it closes once the run has returned.
bool IsCloseRequested();

// Holds the run guard for one engine run and starts the progress display afresh.
class ScopedRun {
public:
    ScopedRun();
    ~ScopedRun();
    ScopedRun(const ScopedRun&) = delete;
    ScopedRun& operator=(const ScopedRun&) = delete;

private:
    struct Guard;
    Guard* m_guard;
};

// Cancel: asks the engine to stop the run in progress (with none, nothing is asked, so the next run
// does not stop at once) and resets the progress display.
void StopRun(GlVar context);

// The runner's message box: the caption given, or "Sundrel"; answers the button pressed.
int ShowEngineMessageBox(const char* text, const char* caption, int buttons, int icon);
// "Field(s) cannot be empty" with the error icon.
void ShowEmptyFieldMessage();
// True when the file does not exist or the user agrees to overwrite it.
bool ConfirmOverwrite(GlVar context, const CString& path);

// Starts the engine's editor on the file the last run wrote, when the engine's editor display is on.
// The editor is started from an argument vector, never through a shell. False when none started.
bool OpenOutputInEditor(GlVar context);

} // namespace runner
