// The message reporter: how library and program logic talks to the user without owning a window.
// Message boxes, status text, progress and the bell go to one process-wide Reporter. A program binds
// it to its dialogs and status bar, a test to a RecordingReporter that answers as scripted; unbound,
// messages go to stderr and every box answers its default button (a command-line run).
#pragma once

#include <deque>
#include <vector>

#include "fw/String.h"
#include "fw/Types.h"

// Buttons.
inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_YESNOCANCEL = 0x3;
inline constexpr UINT MB_YESNO = 0x4;
inline constexpr UINT MB_TYPEMASK = 0xF;
// Icons.
inline constexpr UINT MB_ICONHAND = 0x10;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONASTERISK = 0x40;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_ICONMASK = 0xF0;
// Answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

namespace fw {

struct MessageBoxRequest {
    CString text;
    CString caption;      // never empty when it reaches a reporter: the program title stands in
    UINT type = MB_OK;    // buttons | icon
    CString checkBoxText; // a check box below the text when not empty
    bool checked = false; // in: the box's initial state; out: its state when the box closed

    UINT Buttons() const { return type & MB_TYPEMASK; }
    UINT Icon() const { return type & MB_ICONMASK; }
};

// The answer of a box whose user just confirms: the first button (OK or Yes).
int DefaultAnswer(UINT type);
// True when the answer is one of the box's buttons (Cancel also for the Yes/No/Cancel box).
bool IsAnswerOf(UINT type, int answer);

class Reporter {
public:
    virtual ~Reporter() = default;
    // Shows the box and returns IDOK, IDCANCEL, IDYES or IDNO.
    virtual int ShowMessageBox(MessageBoxRequest& request) = 0;
    // Text of the main window's status line.
    virtual void SetStatusText(const CString& text) { (void)text; }
    // Progress of a long operation: (text, range, position, total, 0) while it runs, then
    // (null, 0, 0, 0, non-zero) when it is done.
    virtual void ReportProgress(const char* text, unsigned range, unsigned position, unsigned total,
                                int done) {
        (void)text, (void)range, (void)position, (void)total, (void)done;
    }
    virtual void Beep() {}
};

// Command-line reporter: "caption: text" on stderr, the default answer.
class ConsoleReporter : public Reporter {
public:
    int ShowMessageBox(MessageBoxRequest& request) override;
};

// The bound reporter (the console one when none is bound).
Reporter& GetReporter();
// Binds a reporter (null: the console one); returns the previous binding (null for the console one).
Reporter* SetReporter(Reporter* reporter);

// Binds a reporter for the lifetime of the object.
class ScopedReporter {
public:
    explicit ScopedReporter(Reporter& reporter) : m_previous(SetReporter(&reporter)) {}
    ~ScopedReporter() { SetReporter(m_previous); }
    ScopedReporter(const ScopedReporter&) = delete;
    ScopedReporter& operator=(const ScopedReporter&) = delete;

private:
    Reporter* m_previous;
};

// Test reporter: records every call and answers boxes from a script, in order; with the script used
// up, a box gets its default answer and counts as unscripted.
class RecordingReporter : public Reporter {
public:
    struct Box {
        MessageBoxRequest request; // as shown (checked: the initial state)
        int answer = 0;
    };
    struct Progress {
        CString text;
        bool hasText = false;
        unsigned range = 0, position = 0, total = 0;
        int done = 0;
    };

    // Binds itself for its lifetime.
    RecordingReporter() : m_previous(SetReporter(this)) {}
    ~RecordingReporter() override { SetReporter(m_previous); }
    RecordingReporter(const RecordingReporter&) = delete;
    RecordingReporter& operator=(const RecordingReporter&) = delete;

    // The next box answers this (and leaves its check box in that state).
    RecordingReporter& Answer(int answer, bool checked = false);

    int ShowMessageBox(MessageBoxRequest& request) override;
    void SetStatusText(const CString& text) override { m_status.push_back(text); }
    void ReportProgress(const char* text, unsigned range, unsigned position, unsigned total,
                        int done) override;
    void Beep() override { ++m_beeps; }

    const std::vector<Box>& Boxes() const { return m_boxes; }
    // Text of the last box, empty when none was shown.
    CString LastText() const { return m_boxes.empty() ? CString() : m_boxes.back().request.text; }
    const std::vector<CString>& StatusTexts() const { return m_status; }
    const std::vector<Progress>& ProgressCalls() const { return m_progress; }
    int Beeps() const { return m_beeps; }
    int Unscripted() const { return m_unscripted; }
    size_t PendingAnswers() const { return m_script.size(); }
    void Clear();

private:
    struct Scripted {
        int answer;
        bool checked;
    };
    Reporter* m_previous;
    std::deque<Scripted> m_script;
    std::vector<Box> m_boxes;
    std::vector<CString> m_status;
    std::vector<Progress> m_progress;
    int m_beeps = 0;
    int m_unscripted = 0;
};

// The program title (string AFX_IDS_APP_TITLE), the caption of boxes that name none.
CString GetAppTitle();

// A box with a check box; checked carries the initial state in and the final one out.
int MessageBoxWithCheck(const char* text, const char* caption, UINT type, const char* checkBoxText,
                        bool& checked);
// The bound reporter's status text, progress and bell.
void SetStatusText(const char* text);
// The status line's rest text, "Ready" (string AFX_IDS_IDLEMESSAGE).
void SetStatusReady();
void ReportProgress(const char* text, unsigned range, unsigned position, unsigned total, int done);

} // namespace fw

// The framework's box, captioned with the program title.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The text of string nIDPrompt.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));
// A box with its own caption (null or empty: the program title); buttons and icon are combined.
int AppMessageBox(const char* text, const char* caption, UINT buttons, UINT icon);
// The bell; every sound type rings the same.
BOOL MessageBeep(UINT uType);
