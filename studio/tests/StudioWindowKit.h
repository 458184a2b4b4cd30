// What the studio's window tests share: a held display, shots of the root window (Xvfb has no compositor),
// the studio started on a scenario that runs once its frame is up, and commands and button presses sent
// as the toolkit sends them. Toolkit assertions are collected in Assertions(). Include it after the
// toolkit's headers: the X11 ones it takes in define macros they do not survive.
#pragma once

#include <gtest/gtest.h>

#include "QuintarApp.h"

#include "ui/Commands.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace studio_window_kit {

inline Display* HoldDisplay() {
    for (int i = 0; i < 200; ++i) {
        if (Display* d = XOpenDisplay(nullptr)) return d;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return nullptr;
}

// Xvfb has no compositor: the root window holds what a window shows.
inline wxImage Shot(wxWindow* window) {
    const wxPoint origin = window->GetScreenPosition();
    const wxSize size = window->GetSize();
    wxImage image;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return image;
    if (XImage* shot = XGetImage(display, DefaultRootWindow(display), origin.x, origin.y, size.x, size.y,
                                 AllPlanes, ZPixmap)) {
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

inline void Keep(wxWindow* window, const char* name) {
    const wxImage shot = Shot(window);
    wxFileName::Mkdir(STUDIO_SHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    if (shot.IsOk()) shot.SaveFile(wxString(STUDIO_SHOT_DIR) + "/" + name, wxBITMAP_TYPE_PNG);
}

inline void Settle(int rounds = 8) {
    for (int i = 0; i < rounds; ++i) {
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
}

inline std::vector<std::string>& Assertions() {
    static std::vector<std::string> failures;
    return failures;
}

class CScenarioApp : public CQuintarApp {
public:
    explicit CScenarioApp(std::function<void(CScenarioApp&)> scenario) : m_scenario(std::move(scenario)) {
        SetSplashDelay(10);
    }
    BOOL InitInstance() override {
        if (!CQuintarApp::InitInstance()) return FALSE;
        CallAfter([this] {
            Settle();
            m_scenario(*this);
            if (m_pMainWnd && !m_pMainWnd->IsBeingDeleted()) m_pMainWnd->Close(true);
        });
        return TRUE;
    }

private:
    std::function<void(CScenarioApp&)> m_scenario;
};

inline int RunApp(const std::vector<std::string>& args, std::function<void(CScenarioApp&)> scenario) {
    static Display* held = HoldDisplay();
    (void)held;
    wxSetAssertHandler([](const wxString& file, int line, const wxString&, const wxString& cond,
                          const wxString& msg) {
        Assertions().push_back((file + ":" + std::to_string(line) + " " + cond + " " + msg).ToStdString());
    });
    std::vector<std::string> storage = {"quintar"};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(storage.size());
    wxApp::SetInstance(new CScenarioApp(std::move(scenario)));
    return wxEntry(argc, argv.data());
}

inline void Command(wxWindow* frame, UINT id) {
    wxCommandEvent event(wxEVT_MENU, WxCommandId(id));
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
}

inline void Press(wxWindow* dialog, int id) {
    auto* button = dynamic_cast<wxButton*>(dialog->FindWindow(id));
    if (!button) return;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

} // namespace studio_window_kit
