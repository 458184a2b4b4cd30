/*
 * Keeps the state that surrounds an engine run and the small dialogs before and after it. A
 * ScopedRun takes the run guard and puts the one shared display into percent mode; the engine's
 * reports then pass through ReportEngineProgress into Show, which notifies the frame.
 */
#include "core/RunControl.h"

#include "core/RunnerApplication.h"

#include "ui/MessagePump.h"

#include "fw/Process.h"
#include "fw/Reporter.h"

#include <algorithm>

namespace runner {

void ProgressDisplay::Show(int kind, int value) {
    // The steps go 5, 10 up to 100, then 1, 6 up to 96 and back to 1. Wrapping to 1 and not 0
    // matters, because 0 means percent mode.
    const int next = m_cycle + 5 <= 100 ? m_cycle + 5 : 1;
    switch (kind) {
    case kPercent:
        if (m_cycle == 0) {
            m_bar = std::clamp(value, 0, 100);
            m_percent.Format("%d%%", m_bar);
        } else {
            m_cycle = next;
            m_bar = m_cycle;
        }
        break;
    case kReset:
        // The cycle is left alone, so a reset during the stepping animation does not bring percent
        // reports back; only BeginRun does.
        m_bar = 0;
        m_percent = "     ";
        break;
    case kIndefinite:
        m_cycle = next;
        m_bar = m_cycle;
        break;
    default:
        // An unknown kind changes nothing and so skips the notification.
        return;
    }
    if (onChange) onChange();
}

ProgressDisplay& RunProgress() {
    static ProgressDisplay display;
    return display;
}

void ReportEngineProgress(int value) {
    if (value >= 1)
        RunProgress().Show(ProgressDisplay::kPercent, value);
    else if (value == 0)
        RunProgress().Show(ProgressDisplay::kReset, 0);
    else
        RunProgress().Show(ProgressDisplay::kIndefinite, -1);
}

bool IsRunInProgress() {
    return CRunGuard::IsRunning();
}

bool IsCloseRequested() {
    return CMessagePump::IsQuitRequested();
}

struct ScopedRun::Guard {
    CRunGuard guard;
};

ScopedRun::ScopedRun() : m_guard(new Guard) {
    // This clears the cycle without notifying, so the frame first redraws at the next report.
    RunProgress().BeginRun();
}

ScopedRun::~ScopedRun() {
    delete m_guard;
}

void StopRun(GlVar context) {
    if (IsRunInProgress()) ZelAPI_POST_SetPostQuit(context, 1);
    RunProgress().Show(ProgressDisplay::kReset, 0);
}

int ShowEngineMessageBox(const char* text, const char* caption, int buttons, int icon) {
    CString title;
    if (caption && *caption)
        title = caption;
    else
        title.LoadString(IDS_RUNNER_CAPTION);
    return AppMessageBox(text ? text : "", title.GetString(), static_cast<UINT>(buttons),
                         static_cast<UINT>(icon));
}

void ShowEmptyFieldMessage() {
    CString text;
    text.LoadString(IDS_FIELDS_EMPTY);
    ShowEngineMessageBox(text.GetString(), nullptr, MB_OK, MB_ICONERROR);
}

bool ConfirmOverwrite(GlVar context, const CString& path) {
    // A result of 0 means there is no such file, so no question is asked.
    if (ZelAPI_POST_SioExist(context, path.GetString()) == 0) return true;
    CString question, text;
    question.LoadString(IDS_OVERWRITE);
    text.Format("%s %s", path.GetString(), question.GetString());
    return ShowEngineMessageBox(text.GetString(), nullptr, MB_YESNO, MB_ICONQUESTION) == IDYES;
}

bool OpenOutputInEditor(GlVar context) {
    if (ZelAPI_POST_GetCnfFedInd(0) == 0) return false;
    const char* output = ZelAPI_POST_GetDevName(context);
    if (!output || !*output) return false;
    return fw::StartEditor(ZelAPI_POST_GetCnfFed(), output);
}

} // namespace runner
