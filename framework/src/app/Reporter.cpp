/*
 * Routes message boxes, status texts, progress and beeps to one replaceable reporter. The free
 * functions build a request, fill in a missing caption and pass it to the bound reporter, or to
 * the console reporter when none is bound. The console reporter prints the text and answers
 * without waiting. The recording one takes its answers from a prepared script and keeps what it
 * was shown.
 */
#include "fw/Reporter.h"

#include <atomic>
#include <cstdio>
#include <errno.h>

#include "fw/StringTable.h"

namespace fw {

// Stands in for a user's choice: Yes for the two yes/no types, OK for the rest. Icon and other
// flag bits are masked off first.
int DefaultAnswer(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return IDYES;
    default:
        return IDOK;
    }
}

bool IsAnswerOf(UINT type, int answer) {
    switch (type & MB_TYPEMASK) {
    case MB_OK:
        return answer == IDOK;
    case MB_OKCANCEL:
        return answer == IDOK || answer == IDCANCEL;
    case MB_YESNO:
        return answer == IDYES || answer == IDNO;
    case MB_YESNOCANCEL:
        return answer == IDYES || answer == IDNO || answer == IDCANCEL;
    default:
        // Types other than the four above accept no answer.
        return false;
    }
}

int ConsoleReporter::ShowMessageBox(MessageBoxRequest& request) {
    std::fprintf(stderr, "%s: %s\n", request.caption.GetString(), request.text.GetString());
    std::fflush(stderr);
    return DefaultAnswer(request.type);
}

namespace {
ConsoleReporter& TheConsoleReporter() {
    static ConsoleReporter console;
    return console;
}

// A function-local static, so a reporter can be bound or asked for while other statics are still
// being initialised.
std::atomic<Reporter*>& Binding() {
    static std::atomic<Reporter*> bound{nullptr};
    return bound;
}

int Show(MessageBoxRequest& request) {
    // Written into the request itself, so the reporter sees the final caption.
    if (request.caption.IsEmpty()) request.caption = GetAppTitle();
    return GetReporter().ShowMessageBox(request);
}
} // namespace

Reporter& GetReporter() {
    Reporter* r = Binding().load();
    return r ? *r : TheConsoleReporter();
}

// Returns the reporter bound before, or null, so a caller can put it back later. Null selects the
// console again. Ownership is not taken: a bound reporter must outlive its binding.
Reporter* SetReporter(Reporter* reporter) {
    return Binding().exchange(reporter);
}

// Queues one answer for one box, first in, first out; returning the object lets calls be chained.
RecordingReporter& RecordingReporter::Answer(int answer, bool checked) {
    m_script.push_back(Scripted{answer, checked});
    return *this;
}

int RecordingReporter::ShowMessageBox(MessageBoxRequest& request) {
    Box box{request, 0};
    if (m_script.empty()) {
        // A box beyond the script still gets the default answer, but is counted so that it can be
        // noticed.
        ++m_unscripted;
        box.answer = DefaultAnswer(request.type);
    } else {
        box.answer = m_script.front().answer;
        // Without a check box text there is nothing to tick, so the scripted state is ignored.
        if (!request.checkBoxText.IsEmpty()) request.checked = m_script.front().checked;
        m_script.pop_front();
    }
    m_boxes.push_back(box);
    return box.answer;
}

void RecordingReporter::ReportProgress(const char* text, unsigned range, unsigned position, unsigned total,
                                       int done) {
    // The flag keeps a null text apart from an empty one.
    m_progress.push_back(Progress{CString(text), text != nullptr, range, position, total, done});
}

void RecordingReporter::Clear() {
    m_script.clear();
    m_boxes.clear();
    m_status.clear();
    m_progress.clear();
    m_beeps = 0;
    m_unscripted = 0;
}

CString GetAppTitle() {
    CString title;
    // An empty title in the table counts as missing, and the executable's name is used.
    if (StringTable::Instance().Lookup(AFX_IDS_APP_TITLE, title) && !title.IsEmpty()) return title;
    const char* name = ::program_invocation_short_name;
    return CString(name && *name ? name : "");
}

int MessageBoxWithCheck(const char* text, const char* caption, UINT type, const char* checkBoxText,
                        bool& checked) {
    MessageBoxRequest request;
    request.text = text;
    request.caption = caption;
    request.type = type;
    request.checkBoxText = checkBoxText;
    request.checked = checked;
    int answer = Show(request);
    // The reporter changes the request's own copy, so the state is handed back here, whatever the
    // answer was.
    checked = request.checked;
    return answer;
}

void SetStatusText(const char* text) {
    GetReporter().SetStatusText(CString(text));
}

void SetStatusReady() {
    GetReporter().SetStatusText(StringTable::Instance().Load(AFX_IDS_IDLEMESSAGE));
}

void ReportProgress(const char* text, unsigned range, unsigned position, unsigned total, int done) {
    GetReporter().ReportProgress(text, range, position, total, done);
}

} // namespace fw

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp) {
    (void)nIDHelp;
    fw::MessageBoxRequest request;
    request.text = lpszText;
    request.type = nType;
    return fw::Show(request);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    (void)nIDHelp;
    // An id without a text shows an empty message, since Load then returns an empty string.
    return AfxMessageBox(fw::StringTable::Instance().Load(nIDPrompt), nType, 0);
}

int AppMessageBox(const char* text, const char* caption, UINT buttons, UINT icon) {
    fw::MessageBoxRequest request;
    request.text = text;
    request.caption = caption;
    // Each argument contributes just its own group of bits, so an icon value cannot alter the
    // buttons; flags outside both masks are dropped.
    request.type = (buttons & MB_TYPEMASK) | (icon & MB_ICONMASK);
    return fw::Show(request);
}

BOOL MessageBeep(UINT uType) {
    (void)uType;
    fw::GetReporter().Beep();
    return TRUE;
}
