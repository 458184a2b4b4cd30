// The runner's window under a real start: the Postprocess page posts the sample with the progress
// bar running to its end, and a close asked for during a run stops the engine and waits for it.
#include "BatchDlg.h"
#include "MainFrame.h"
#include "RunPageWnds.h"
#include "TabControlApp.h"
#include "TabControlView.h"

#include "../TestFolder.h"

#include "core/BatchRun.h"
#include "core/RunControl.h"

#include "ui/DocView.h"
#include "ui/TabWnd.h"
#include "ui/WindowControls.h"

#include "fw/Reporter.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/image.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string kProject = std::string(SAMPLES_DIR) + "/mill3x_post.prj";
const std::string kInput = std::string(SAMPLES_DIR) + "/pocket.apt";

Display* HoldDisplay() {
    for (int i = 0; i < 200; ++i) {
        if (Display* d = XOpenDisplay(nullptr)) return d;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return nullptr;
}

// Xvfb has no compositor: the root window holds what the frame shows.
void SaveShot(wxWindow* window, const std::string& name) {
    const wxPoint origin = window->GetScreenPosition();
    const wxSize size = window->GetSize();
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    if (XImage* shot = XGetImage(display, DefaultRootWindow(display), origin.x, origin.y, size.x, size.y,
                                 AllPlanes, ZPixmap)) {
        wxImage image(size.x, size.y, false);
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) {
                const unsigned long p = XGetPixel(shot, x, y);
                image.SetRGB(x, y, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            }
        XDestroyImage(shot);
        wxFileName::Mkdir(RUNNER_SHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        image.SaveFile(wxString(RUNNER_SHOT_DIR) + "/" + name + ".png", wxBITMAP_TYPE_PNG);
    }
    XCloseDisplay(display);
}

// The real application; once its window is up, the scenario runs from the event loop.
class CScenarioApp : public CTabControlApp {
public:
    explicit CScenarioApp(std::function<void(CScenarioApp&)> scenario) : m_scenario(std::move(scenario)) {}
    BOOL InitInstance() override {
        if (!CTabControlApp::InitInstance()) return FALSE;
        CallAfter([this] {
            wxYield();
            m_scenario(*this);
            if (m_pMainWnd && !m_pMainWnd->IsBeingDeleted()) m_pMainWnd->Close();
        });
        return TRUE;
    }
    CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(m_pMainWnd); }
    CTabControlView* View() const { return dynamic_cast<CTabControlView*>(GetActiveView(GetDocManager())); }

private:
    std::function<void(CScenarioApp&)> m_scenario;
};

int RunApp(std::function<void(CScenarioApp&)> scenario) {
    static Display* held = HoldDisplay();
    (void)held;
    char name[] = "sundrel";
    char* argv[] = {name, nullptr};
    int argc = 1;
    wxApp::SetInstance(new CScenarioApp(std::move(scenario)));
    return wxEntry(argc, argv);
}

void Click(wxWindow* page, int id) {
    wxWindow* button = page->FindWindow(id);
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

void FillPostprocess(wxWindow* page, const std::string& output) {
    CWindowControls c(page);
    c.SetText(IDC_POSTPROCESSOR, kProject.c_str());
    c.SetText(IDC_INPUT, kInput.c_str());
    c.SetText(IDC_OUTPUT, output.c_str());
    c.SetCheck(IDC_DISPLAY, 0);
}

TEST(RunnerWindow, PostprocessPageRunsTheSampleWithProgress) {
    TestFolder folder;
    const std::string output = folder.Path("pocket.nc");
    std::vector<int> bar;
    bool haveTabs = false;
    wxString title;
    fw::RecordingReporter boxes;
    RunApp([&](CScenarioApp& app) {
        CTabControlView* view = app.View();
        ASSERT_NE(view, nullptr);
        haveTabs = view->TabWindow()->GetPageCount() == 3;
        title = app.Frame()->GetTitle();
        wxWindow* page = view->PostProcessPage();
        FillPostprocess(page, output);
        auto redraw = runner::RunProgress().onChange;
        runner::RunProgress().onChange = [&, redraw] {
            redraw();
            bar.push_back(app.Frame()->ProgressBar()->GetValue());
        };
        Click(page, IDC_EXECUTE);
        runner::RunProgress().onChange = redraw;
        wxYield();
        SaveShot(app.Frame(), "sundrel-after-run");
    });
    EXPECT_TRUE(haveTabs);
    EXPECT_EQ(title, "Sundrel");
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.LastText();
    ASSERT_TRUE(std::filesystem::exists(output));
    EXPECT_GT(std::filesystem::file_size(output), 0u);
    ASSERT_FALSE(bar.empty());
    int highest = 0, between = 0;
    for (int v : bar) {
        highest = std::max(highest, v);
        if (v > 0 && v < 100) ++between;
    }
    EXPECT_EQ(highest, 100);
    EXPECT_GT(between, 0) << "the bar jumped straight to the end";
    EXPECT_TRUE(std::filesystem::exists(std::string(RUNNER_SHOT_DIR) + "/sundrel-after-run.png"));
}

TEST(RunnerWindow, CloseDuringRunStopsTheEngineAndWaits) {
    TestFolder folder;
    const std::string output = folder.Path("stopped.nc");
    const std::string nested = folder.Path("nested.nc");
    bool closeAsked = false, executeEnabled = true, frameAliveAfterClose = false, stillRunning = false;
    fw::RecordingReporter boxes;
    RunApp([&](CScenarioApp& app) {
        CTabControlView* view = app.View();
        ASSERT_NE(view, nullptr);
        wxWindow* page = view->PostProcessPage();
        FillPostprocess(page, output);
        auto redraw = runner::RunProgress().onChange;
        runner::RunProgress().onChange = [&, redraw, page] {
            redraw();
            if (closeAsked || !runner::IsRunInProgress()) return;
            closeAsked = true;
            // Inside the run: a second Execute, Preferences and the close all wait.
            page->UpdateWindowUI(wxUPDATE_UI_RECURSE);
            executeEnabled = page->FindWindow(IDC_EXECUTE)->IsEnabled();
            CWindowControls(page).SetText(IDC_OUTPUT, nested.c_str());
            Click(page, IDC_EXECUTE);
            view->OnPreferences();
            app.Frame()->Close();
            frameAliveAfterClose = app.m_pMainWnd != nullptr && !app.Frame()->IsBeingDeleted();
            stillRunning = runner::IsRunInProgress();
        };
        Click(page, IDC_EXECUTE);
    });
    EXPECT_TRUE(closeAsked);
    EXPECT_FALSE(executeEnabled);
    EXPECT_TRUE(frameAliveAfterClose);
    EXPECT_TRUE(stillRunning);
    EXPECT_FALSE(std::filesystem::exists(nested));
    EXPECT_FALSE(runner::IsCloseRequested());
    for (const auto& box : boxes.Boxes())
        EXPECT_EQ(box.request.text.Find("65"), -1) << box.request.text;
}

// Closing during a batch run stops that run, skips the rest of the list and closes once the dialog
// that ran it has gone.
TEST(RunnerWindow, CloseDuringBatchWaitsForTheDialog) {
    TestFolder folder;
    const std::string out = folder.Path("out/");
    std::filesystem::create_directories(out);
    const std::string first = folder.Write("in/first.apt", TestFolder::Read(kInput));
    const std::string second = folder.Write("in/second.apt", TestFolder::Read(kInput));
    runner::BatchSettings() = runner::BatchOptions();
    CMyOpenDlg::Selection() = {first.c_str(), second.c_str()};
    bool closeAsked = false, dialogDone = false, frameLeftWithDialog = false;
    fw::RecordingReporter boxes;
    RunApp([&](CScenarioApp& app) {
        auto redraw = runner::RunProgress().onChange;
        runner::RunProgress().onChange = [&, redraw] {
            redraw();
            if (closeAsked || !runner::IsRunInProgress()) return;
            closeAsked = true;
            app.Frame()->Close();
        };
        wxTheApp->CallAfter([&] {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* dlg = dynamic_cast<CMyOpenDlg*>(w)) {
                    CWindowControls(dlg).SetText(IDC_BATCH_OUTPUT_FOLDER, out.c_str());
                    CWindowControls(dlg).SetText(IDC_BATCH_POST, kProject.c_str());
                    Click(dlg, wxID_OK);
                }
        });
        app.View()->OnBatchProcessing();
        dialogDone = true;
        frameLeftWithDialog = app.m_pMainWnd == nullptr || app.Frame()->IsBeingDeleted();
    });
    EXPECT_TRUE(closeAsked);
    EXPECT_TRUE(dialogDone);
    EXPECT_FALSE(frameLeftWithDialog);
    EXPECT_FALSE(std::filesystem::exists(out + "second.nc"));
    EXPECT_FALSE(runner::IsCloseRequested());
}

} // namespace
