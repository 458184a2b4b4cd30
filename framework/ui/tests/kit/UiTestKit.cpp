/*
 * Runs one wx application for the whole test program and gives the tests tools to pump events,
 * capture the screen and compare colours. A global gtest environment locks and connects to the
 * display, starts wx and installs an assertion handler and a modal dialog hook before the first
 * test. Tests run without a main loop, so events move only while a wait or settle call dispatches
 * them. Captures read the X root window over their own connections, so they show what is on
 * screen, not what a widget would draw.
 */
#include "UiTestKit.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/dialog.h>
#include <wx/window.h>

#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>
#include <cstdlib>
#include <thread>

namespace {

class CModalWatch;
CModalWatch& ModalWatch();

class CTestApp : public wxApp {
public:
    // Opens no window, since the tests make their own. The image handlers are needed for SavePng
    // to write PNG files.
    bool OnInit() override {
        wxInitAllImageHandlers();
        return true;
    }
};

// One wx application for the whole test program; each test creates and destroys its windows.
class CUiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) {
            std::fprintf(stderr, "GUI tests need a display; run them under xvfb-run\n");
            std::exit(2);
        }
        // Test programs share one display and simulated input goes wherever the pointer and the
        // focus are: one GUI test program at a time drives the display.
        std::string display = std::getenv("DISPLAY");
        // Makes the display name fit for a file name: ":99.0" becomes "_99.0". A slash would
        // otherwise be taken as a directory.
        for (char& c : display)
            if (c == ':' || c == '/') c = '_';
        const std::string lockName = "/tmp/zel-ui-display" + display + ".lock";
        m_lock = open(lockName.c_str(), O_CREAT | O_RDWR, 0666);
        // Blocks without a time limit until the program holding the lock ends; the kernel drops
        // the lock when that process exits, even after a crash.
        if (m_lock >= 0) flock(m_lock, LOCK_EX);
        // No session bus under Xvfb: keep GTK's settings in memory.
        setenv("GSETTINGS_BACKEND", "memory", 1);
        // Static, because wx may refer to the arguments after this function has returned.
        static char name[] = "zel-ui-tests";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        // Must come before wxEntryStart, which uses the instance set here; wx deletes it during
        // cleanup.
        wxApp::SetInstance(new CTestApp);
        if (!uitest::HoldDisplay()) {
            std::fprintf(stderr, "display %s does not accept connections\n", std::getenv("DISPLAY"));
            std::exit(2);
        }
        // A failed start must fail the program, not let gtest report its tests as skipped.
        wxLog::SetActiveTarget(new wxLogStderr);
        if (!wxEntryStart(argc, argv)) {
            std::fprintf(stderr, "wx could not start on display %s\n", std::getenv("DISPLAY"));
            std::exit(2);
        }
        // wxEntryStart does not call OnInit, so it is called here, as there is no wxEntry to do
        // it.
        if (!wxTheApp->CallOnInit()) {
            std::fprintf(stderr, "the test application did not initialise\n");
            std::exit(2);
        }
        // The first call creates and registers the hook, so dialogs are watched from the first
        // test on.
        ModalWatch();
        // A wx assertion fails the test instead of opening a box nobody can answer.
        wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                              const wxString& msg) {
            ADD_FAILURE_AT(file.utf8_str().data(), line)
                << "wx assertion in " << func.utf8_str().data() << ": " << cond.utf8_str().data() << " "
                << msg.utf8_str().data();
        });
    }
    void TearDown() override {
        if (wxTheApp) {
            // Lets windows that are waiting for deletion go while the application still exists.
            uitest::Settle(50);
            wxTheApp->OnExit();
        }
        wxEntryCleanup();
        if (m_lock >= 0) close(m_lock); // releases the display
    }

private:
    int m_lock = -1;
};

// Registered during static initialisation, before main runs the tests. gtest takes ownership and
// deletes the environment.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new CUiEnvironment);

class CModalWatch : public wxModalDialogHook {
public:
    // Nested dialogs in opening order, the innermost last; CurrentModal relies on this.
    std::vector<wxDialog*> open;

protected:
    int Enter(wxDialog* dialog) override {
        open.push_back(dialog);
        // A box nobody answers would hang the run: fail the test and cancel it.
        wxWeakRef<wxDialog> ref(dialog);
        // On the heap because it must outlive this call. It fires after 15 seconds even if the
        // dialog has long been closed; the weak reference is null once the dialog is destroyed,
        // and IsModal covers one that was only closed.
        auto* watchdog = new wxTimer;
        watchdog->Bind(wxEVT_TIMER, [ref, watchdog](wxTimerEvent&) {
            if (ref && ref->IsModal()) {
                ADD_FAILURE() << "modal dialog \"" << ref->GetTitle().utf8_str().data() << "\" left open";
                ref->EndModal(wxID_CANCEL);
            }
            // A timer must not be deleted inside its own handler, so deletion waits for the next
            // round of pending events.
            wxTheApp->CallAfter([watchdog] { delete watchdog; });
        });
        watchdog->StartOnce(15000);
        // wxID_NONE lets the dialog open as usual; any other value would become the result of
        // ShowModal without showing it.
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        for (auto it = open.begin(); it != open.end(); ++it)
            if (*it == dialog) {
                open.erase(it);
                break;
            }
    }
};

CModalWatch& ModalWatch() {
    // Never deleted, so the registered hook stays valid until the process ends.
    static CModalWatch* watch = [] {
        auto* w = new CModalWatch;
        w->Register();
        return w;
    }();
    return *watch;
}

// Handles what is queued now and returns without waiting for more. Inside a modal dialog it uses
// that dialog's loop; otherwise it activates a temporary one.
void DispatchAll() {
    wxEventLoopBase* active = wxEventLoopBase::GetActive();
    wxGUIEventLoop own;
    // Declared after the loop so that it is destroyed first and the loop is no longer active when
    // it goes.
    std::optional<wxEventLoopActivator> activate;
    if (!active) {
        activate.emplace(&own);
        active = &own;
    }
    // The limit stops handlers that keep posting new events from holding the caller here for ever.
    for (int i = 0; i < 1000; ++i) {
        bool any = false;
        if (wxTheApp->HasPendingEvents()) {
            wxTheApp->ProcessPendingEvents();
            any = true;
        }
        if (active->Pending()) {
            active->Dispatch();
            any = true;
        }
        if (!any) break;
    }
    // Idle processing also deletes windows on which Destroy() was called, which the tests'
    // teardown depends on.
    wxTheApp->ProcessIdle();
}

} // namespace

namespace uitest {

// Dispatches and tests the condition at least once, even with a timeout of 0. The condition can
// run many times, twice in the last round, so it should have no side effects.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        DispatchAll();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Always uses up the full time, unlike WaitUntil; use it when there is no condition to wait for.
// With 0 it dispatches nothing.
void Settle(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        DispatchAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void ShowAndSettle(wxWindow* window) {
    window->Show();
    window->Raise();
    WaitUntil([window] { return window->IsShownOnScreen(); });
    // Forces a repaint so that a capture right afterwards finds the window drawn.
    window->Refresh();
    window->Update();
    Settle();
}

wxImage CaptureClient(wxWindow* window) {
    // Xvfb has no compositor: the root window holds exactly what is on screen.
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    const wxSize size = window->GetClientSize();
    Display* display = XOpenDisplay(nullptr);
    if (!display || size.x <= 0 || size.y <= 0) return wxImage();
    XImage* shot = XGetImage(display, DefaultRootWindow(display), origin.x, origin.y, size.x, size.y,
                             AllPlanes, ZPixmap);
    wxImage image;
    if (shot) {
        image.Create(size.x, size.y, false);
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) {
                // Takes red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7, so
                // 0x00A000 gives (0, 160, 0). This needs a true colour display with that layout.
                const unsigned long p = XGetPixel(shot, x, y);
                image.SetRGB(x, y, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            }
        XDestroyImage(shot);
    }
    XCloseDisplay(display);
    return image;
}

namespace {

XImage* GrabRoot(Display* display, int x, int y, int w, int h) {
    return XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
                     AllPlanes, ZPixmap);
}

// Takes over the X image and destroys it. A null grab gives an invalid image; otherwise w and h
// must be the size that was grabbed.
wxImage ToImage(XImage* shot, int w, int h) {
    wxImage image;
    if (!shot) return image;
    image.Create(w, h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned long p = XGetPixel(shot, x, y);
            image.SetRGB(x, y, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        }
    XDestroyImage(shot);
    return image;
}

// Depth-first search of the window tree for a viewable window named `title`.
Window FindNamed(Display* display, Window w, const std::string& title, int depth) {
    char* name = nullptr;
    if (XFetchName(display, w, &name) && name) {
        const bool match = title == name;
        XFree(name);
        XWindowAttributes a;
        // Skips hidden windows and those one pixel wide that bear the same title; the search then
        // goes on among their children.
        if (match && XGetWindowAttributes(display, w, &a) && a.map_state == IsViewable && a.width > 1)
            return w;
    }
    // The root has depth 0, so windows down to depth 5 are compared but the children of those at
    // depth 5 are not. The result 0 means not found.
    if (depth > 4) return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, w, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) found = FindNamed(display, children[i], title, depth + 1);
        if (children) XFree(children);
    }
    return found;
}

} // namespace

// Finds the window by its X title, so it needs no wx object for it. The image is invalid if no
// window matches.
wxImage CaptureTopLevel(const wxString& title) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return wxImage();
    wxImage image;
    if (Window w = FindNamed(display, DefaultRootWindow(display), title.ToStdString(), 0)) {
        XWindowAttributes a;
        int x = 0, y = 0;
        Window child = 0;
        // The attributes give a position relative to the parent, which may be a window manager's
        // frame, so the origin is translated to root coordinates.
        if (XGetWindowAttributes(display, w, &a) &&
            XTranslateCoordinates(display, w, DefaultRootWindow(display), 0, 0, &x, &y, &child))
            image = ToImage(GrabRoot(display, x, y, a.width, a.height), a.width, a.height);
    }
    XCloseDisplay(display);
    return image;
}

wxString SavePng(const wxImage& image, const wxString& name) {
    // Creates missing parent directories too and accepts one that already exists.
    wxFileName::Mkdir(ZEL_UI_SHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const wxString path = wxString(ZEL_UI_SHOT_DIR) + "/" + name + ".png";
    image.SaveFile(path, wxBITMAP_TYPE_PNG);
    return path;
}

bool HoldDisplay(int timeoutMs) {
    // Kept open until the process ends, because an X server by default resets when its last client
    // leaves. Later calls find it set and return at once.
    static Display* held = nullptr;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!held) {
        held = XOpenDisplay(nullptr);
        if (held || std::chrono::steady_clock::now() >= end) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return held != nullptr;
}

wxDialog* CurrentModal() {
    auto& open = ModalWatch().open;
    return open.empty() ? nullptr : open.back();
}

// Packs the pixel as 0xBBGGRR, the order of COLORREF: pure red is 0x0000FF. The point must lie
// inside the image.
long PixelAt(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) | (image.GetGreen(x, y) << 8) | (image.GetBlue(x, y) << 16);
}

// Compares the three channels separately with an inclusive limit: 0x0000FF and 0x0002FD differ by
// 2 in red and in green, so they match at tolerance 2 but not at 1. Bits above 23 are ignored.
bool SameColour(long a, long b, int tolerance) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF);
        const int cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > tolerance) return false;
    }
    return true;
}

} // namespace uitest
