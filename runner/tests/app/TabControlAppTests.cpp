// The application object under a real wx start: a command line ends before any window with the
// run's status, and a window run saves the preferences it loaded.
#include "TabControlApp.h"

#include "../TestFolder.h"

#include "core/FolderPreferences.h"

#include "ui/DockingLayout.h"

#include "fw/Settings.h"

#include <gtest/gtest.h>

#include <wx/app.h>

#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// Xvfb resets when its last client leaves; keep a connection while wx runs.
Display* HoldDisplay() {
    for (int i = 0; i < 200; ++i) {
        if (Display* d = XOpenDisplay(nullptr)) return d;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return nullptr;
}

// Closes its window as soon as the event loop runs.
class CClosingApp : public CTabControlApp {
public:
    BOOL InitInstance() override {
        const BOOL started = CTabControlApp::InitInstance();
        CallAfter([this] {
            if (m_pMainWnd) m_pMainWnd->Close();
        });
        return started;
    }
};

int RunApp(std::vector<const char*> args, wxApp* app = new CClosingApp) {
    static Display* held = HoldDisplay();
    (void)held;
    std::vector<char*> argv;
    for (const char* a : args)
        argv.push_back(const_cast<char*>(a));
    argv.push_back(nullptr);
    wxApp::SetInstance(app);
    int argc = static_cast<int>(args.size());
    // A toolkit assertion fails the test instead of opening a box nobody answers.
    wxSetAssertHandler(
        [](const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
            ADD_FAILURE_AT(file.utf8_str().data(), line)
                << "wx assertion in " << func.utf8_str().data() << ": " << cond.utf8_str().data() << " "
                << msg.utf8_str().data();
        });
    return wxEntry(argc, argv.data());
}

TEST(TabControlApp, CommandLineEndsWithoutWindowAndGivesRunStatus) {
    TestFolder folder;
    testing::internal::CaptureStderr();
    const int wrong = RunApp({"sundrel", "a", "b", "c", "d", "e"});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(wrong, 2);
    EXPECT_NE(err.find("Sundrel Input Specifications"), std::string::npos) << err;

    const std::string missing = folder.Path("missing.prj");
    EXPECT_EQ(RunApp({"sundrel", missing.c_str(), "in.apt"}), 1);
    EXPECT_FALSE(fw::Settings().KeyExists(runner::kPreferencesKey));
}

TEST(TabControlApp, WindowRunSavesThePreferencesItLoaded) {
    TestFolder folder;
    EXPECT_EQ(RunApp({"sundrel"}), 0);
    EXPECT_TRUE(fw::Settings().KeyExists(runner::kPreferencesKey));
}

// The Preferences dialog changed the language during the run.
class CLanguageChangingApp : public CClosingApp {
public:
    BOOL InitInstance() override {
        const BOOL started = CClosingApp::InitInstance();
        Runner().SetLanguageChanged();
        return started;
    }
};

TEST(TabControlApp, LanguageChangeDropsSavedDockingLayout) {
    TestFolder folder;
    CDockingLayout layout;
    layout.arrangement = "panes";
    const CString base = "Software\\Zelcorp 83\\Sundrel\\DockingLayout";
    {
        CDockingLayoutStore layouts(fw::Settings(), base);
        ASSERT_TRUE(layouts.Save("Main", layout));
    }
    EXPECT_EQ(RunApp({"sundrel"}), 0);
    CDockingLayoutStore layouts(fw::Settings(), base);
    EXPECT_TRUE(layouts.Exists("Main"));

    EXPECT_EQ(RunApp({"sundrel"}, new CLanguageChangingApp), 0);
    EXPECT_FALSE(layouts.Exists("Main"));
}

} // namespace
