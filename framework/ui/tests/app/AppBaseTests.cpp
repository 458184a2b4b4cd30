// The application object under a real wx start: one wxEntry per test process.
#include "ui/AppBase.h"

#include "fw/FileRequest.h"
#include "fw/Reporter.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <X11/Xlib.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

struct Trace {
    std::vector<CString> steps;
    CString commandLine;
    bool boundReporter = false;
    bool boundFiles = false;
};
// Global because wxEntry deletes the application object before it returns, so the tests read the
// run's record from here.
Trace g_trace;

// Refuses to start: InitInstance records what it sees and returns FALSE, and ExitInstance supplies
// 3, which cannot be mistaken for the 0 that a normal run returns.
class CRefusingApp : public CAppBase {
public:
    CRefusingApp() : CAppBase("Sundrel") {}
    BOOL InitInstance() override {
        g_trace.steps.push_back("init");
        g_trace.commandLine = GetCommandLineText();
        // The casts tell the wx-backed handlers from any other bound object; a null file handler
        // simply gives false.
        g_trace.boundReporter = dynamic_cast<CWxReporter*>(&fw::GetReporter()) != nullptr;
        g_trace.boundFiles = dynamic_cast<CWxFileRequests*>(fw::GetFileRequestHandler()) != nullptr;
        return FALSE; // a command-line run: no window
    }
    int ExitInstance() override {
        g_trace.steps.push_back("exit");
        return 3;
    }
};

class CWindowApp : public CAppBase {
public:
    CWindowApp() : CAppBase("Dravik") {}
    BOOL InitInstance() override {
        g_trace.steps.push_back("init");
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Dravik");
        m_pMainWnd = frame;
        frame->Show();
        // Queued here but run only when the main loop handles pending events, so "running" shows
        // that the loop started. Closing the frame then lets the loop end.
        CallAfter([frame] {
            g_trace.steps.push_back("running");
            frame->Close();
        });
        return TRUE;
    }
    int ExitInstance() override {
        g_trace.steps.push_back("exit");
        return CAppBase::ExitInstance();
    }
};

// Xvfb resets when its last client leaves; wait for it and keep a connection while wx runs.
Display* HoldDisplay() {
    // Up to 200 tries, 50 ms apart: about 10 seconds before giving up with null.
    for (int i = 0; i < 200; ++i) {
        if (Display* d = XOpenDisplay(nullptr)) return d;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return nullptr;
}

int RunApp(wxApp* app, std::vector<const char*> args) {
    // Static, so the connection is opened on the first call and stays open until the process ends.
    static Display* held = HoldDisplay();
    (void)held;
    g_trace = Trace();
    std::vector<char*> argv;
    for (const char* a : args)
        argv.push_back(const_cast<char*>(a));
    // argv ends in a null pointer that argc does not count: for {"dravik"} argc is 1 and argv has
    // 2 entries.
    argv.push_back(nullptr);
    int argc = static_cast<int>(args.size());
    // Set before wxEntry, which then runs this object instead of creating one.
    wxApp::SetInstance(app);
    // A toolkit assertion fails the test instead of opening a box nobody answers.
    wxSetAssertHandler(
        [](const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
            ADD_FAILURE_AT(file.utf8_str().data(), line)
                << "wx assertion in " << func.utf8_str().data() << ": " << cond.utf8_str().data() << " "
                << msg.utf8_str().data();
        });
    return wxEntry(argc, argv.data());
}

TEST(AppBase, FailedStartStillRunsExitInstanceAndItsCodeIsTheExitCode) {
    const int rc = RunApp(new CRefusingApp, {"sundrel", "-p", "C:\\Post Files\\a.prj"});
    EXPECT_EQ(rc, 3);
    EXPECT_EQ(g_trace.steps, (std::vector<CString>{"init", "exit"}));
    // The program name is left out, and only the argument with a space gets quotes.
    EXPECT_EQ(g_trace.commandLine, "-p \"C:\\Post Files\\a.prj\"");
    EXPECT_TRUE(g_trace.boundReporter);
    EXPECT_TRUE(g_trace.boundFiles);
    // Unbound again after the exit.
    EXPECT_EQ(dynamic_cast<CWxReporter*>(&fw::GetReporter()), nullptr);
}

TEST(AppBase, MainLoopRunsUntilTheMainWindowClosesThenExitInstance) {
    const int rc = RunApp(new CWindowApp, {"dravik"});
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(g_trace.steps, (std::vector<CString>{"init", "running", "exit"}));
}

} // namespace
