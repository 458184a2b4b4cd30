#pragma once
// The reporter bound to real message boxes, status line and progress of a program.

#include "fw/Reporter.h"

#include <functional>

class wxWindow;

class CWxReporter : public fw::Reporter {
public:
    // Boxes are owned by the active top-level window, or by none.
    int ShowMessageBox(fw::MessageBoxRequest& request) override;
    void SetStatusText(const CString& text) override;
    void ReportProgress(const char* text, unsigned range, unsigned position, unsigned total,
                        int done) override;
    void Beep() override;

    // Where status text and progress go (the main frame's status bar); unset: nowhere.
    std::function<void(const CString&)> onStatusText;
    std::function<void(const char*, unsigned, unsigned, unsigned, int)> onProgress;
};

// Style bits of the box for a request's buttons and icon (no icon bit for a box without one).
long MessageBoxStyle(unsigned type);
// The framework's answer (IDOK, IDCANCEL, IDYES, IDNO) for a dialog's return code; a code that
// is none of the box's buttons (the box closed otherwise) answers its cancelling button.
int MessageBoxAnswer(unsigned type, int wxReturnCode);
