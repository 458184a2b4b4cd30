// What the builder's window tests share: dravik started for real with a scenario run from its main loop,
// event pumping, the view drawn into an image, the screen over a window, and screenshots kept in
// UI_SHOT_DIR. Include it after the toolkit headers: it takes in X11, whose macros break them.
#pragma once

#include "MyglApp.h"
#include "MyglDoc.h"
#include "MyglView.h"

#include "ui/GLViewCanvas.h"
#include "vexel/Vexel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/timer.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace builder_window_kit {

inline void Pump(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->DispatchTimeout(10);
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }
}

inline bool WaitUntil(const std::function<bool()>& done, int ms = 8000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < end)
        Pump(20);
    return done();
}

// Runs the scenario once the main loop runs, then closes the program.
class CScriptedApp : public CMyglApp {
public:
    explicit CScriptedApp(std::function<void(CScriptedApp&)> scenario) : m_scenario(std::move(scenario)) {}
    BOOL InitInstance() override {
        const BOOL started = CMyglApp::InitInstance();
        // A timer, not a queued call: the program's own queued start-up work runs first and the
        // scenario may pump events.
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            m_scenario(*this);
            for (wxDocument* doc : GetDocManager()->GetDocumentsVector())
                doc->Modify(false);
            if (m_pMainWnd) m_pMainWnd->Close();
        });
        m_timer.StartOnce(50);
        return started;
    }

private:
    std::function<void(CScriptedApp&)> m_scenario;
    wxTimer m_timer;
};

inline int RunDravik(std::vector<std::string> args, std::function<void(CScriptedApp&)> scenario) {
    static Display* held = [] {
        for (int i = 0; i < 200; ++i) {
            if (Display* d = XOpenDisplay(nullptr)) return d;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return static_cast<Display*>(nullptr);
    }();
    (void)held;
    std::vector<char*> argv;
    args.insert(args.begin(), "dravik");
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    wxApp::SetInstance(new CScriptedApp(std::move(scenario)));
    int argc = static_cast<int>(args.size());
    return wxEntry(argc, argv.data());
}

inline wxImage Draw(CMyglView* view) {
    EXPECT_EQ(Vexel.EnableRC(view->GetCanvas(), 1), 1);
    view->GetModelDocument()->GetWorld()->DisplayWorld(&view->Camera());
    wxImage image = view->GetCanvas()->ReadImage();
    Vexel.EnableRC(nullptr, 0);
    return image;
}

inline void Shot(const wxImage& image, const char* name) {
    wxFileName::Mkdir(UI_SHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    image.SaveFile(wxString(UI_SHOT_DIR) + "/" + name, wxBITMAP_TYPE_PNG);
}

inline wxImage Capture(wxWindow* window) {
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    const wxSize size = window->GetClientSize();
    wxImage image;
    Display* display = XOpenDisplay(nullptr);
    if (!display || size.x <= 0 || size.y <= 0) {
        if (display) XCloseDisplay(display);
        return image;
    }
    if (XImage* shot =
            XGetImage(display, DefaultRootWindow(display), origin.x, origin.y, static_cast<unsigned>(size.x),
                      static_cast<unsigned>(size.y), AllPlanes, ZPixmap)) {
        image.Create(size.x, size.y, false);
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) {
                const unsigned long p = XGetPixel(shot, x, y);
                image.SetRGB(x, y, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            }
        XDestroyImage(shot);
    }
    XCloseDisplay(display);
    return image;
}

// A fresh folder for the running test ("<prefix> <test name> <pid>", so parallel runs keep apart) with the
// program's settings in it, and toolkit assertions turned into test failures.
inline std::filesystem::path StartWindowTest(const std::string& prefix) {
    namespace fs = std::filesystem;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path dir = fs::temp_directory_path() / (prefix + " " + std::string(info->name()) + " " + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "config");
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                          const wxString& msg) {
        ADD_FAILURE_AT(file.utf8_str().data(), line)
            << "wx assertion in " << func.utf8_str().data() << ": " << cond.utf8_str().data() << " "
            << msg.utf8_str().data();
    });
    return dir;
}

} // namespace builder_window_kit
