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

#include "ui/Commands.h"
#include "ui/DocView.h"
#include "ui/ToolBarCustomize.h"
#include "ui/TabWnd.h"
#include "ui/WindowControls.h"

#include "fw/Reporter.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/listbox.h>
#include <wx/toolbar.h>
#include <wx/filename.h>
#include "ui/ProgressBar.h"
#include <wx/image.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string kProject = std::string(SAMPLES_DIR) + "/mill3x_post.prj";
const std::string kInput = std::string(SAMPLES_DIR) + "/pocket.apt";

// Waits for an X server that may still be starting: 200 tries with pauses of 50 ms make about ten
// seconds, then null.
Display* HoldDisplay() {
    for (int i = 0; i < 200; ++i) {
        if (Display* d = XOpenDisplay(nullptr)) return d;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return nullptr;
}

// Xvfb has no compositor: the root window holds what the frame shows.
wxImage Shot(wxWindow* window) {
    // Reads the screen through a connection of its own and returns an image that is not IsOk when
    // that fails. The window must lie wholly on the screen, since XGetImage answers BadMatch for a
    // rectangle that reaches beyond it.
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
                // Takes red, green and blue as eight bits each from the top down, so 0x336699
                // becomes 51, 102, 153. A display with another pixel layout would give wrong
                // colours.
                const unsigned long p = XGetPixel(shot, x, y);
                image.SetRGB(x, y, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            }
        XDestroyImage(shot);
    }
    XCloseDisplay(display);
    return image;
}

// Without an image it does nothing, so a missing screenshot does not fail a test by itself.
void SaveShot(wxWindow* window, const std::string& name) {
    const wxImage image = Shot(window);
    if (!image.IsOk()) return;
    wxFileName::Mkdir(RUNNER_SHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    image.SaveFile(wxString(RUNNER_SHOT_DIR) + "/" + name + ".png", wxBITMAP_TYPE_PNG);
}

// Brightness of the pixel at a point of window (in its own coordinates) in a shot of frame.
int Brightness(const wxImage& shot, wxWindow* frame, wxWindow* window, wxPoint at) {
    // Both positions are in screen coordinates, and the shot begins at the frame's own screen
    // position, so the difference is the pixel's place in the shot.
    const wxPoint p = window->ClientToScreen(at) - frame->GetScreenPosition();
    // -1 stands for no image or a point outside it. Real values run from 0 to 255, so a test with
    // only an upper limit must also ask for at least 0.
    if (!shot.IsOk() || p.x < 0 || p.y < 0 || p.x >= shot.GetWidth() || p.y >= shot.GetHeight()) return -1;
    return (shot.GetRed(p.x, p.y) + shot.GetGreen(p.x, p.y) + shot.GetBlue(p.x, p.y)) / 3;
}

// Handles events and pauses five times, at least 150 ms in all. Repainting takes several steps, as
// handling one event can queue another and the X server draws on its own time; a shot taken sooner
// could show the old picture.
void Settle() {
    for (int i = 0; i < 5; ++i) {
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
}

// The real application; once its window is up, the scenario runs from the event loop.
class CScenarioApp : public CTabControlApp {
public:
    explicit CScenarioApp(std::function<void(CScenarioApp&)> scenario) : m_scenario(std::move(scenario)) {}
    // A failed start returns before a scenario is queued. CallAfter holds the scenario back until
    // the event loop runs, when the frame and its view exist.
    BOOL InitInstance() override {
        if (!CTabControlApp::InitInstance()) return FALSE;
        CallAfter([this] {
            wxYield();
            m_scenario(*this);
            // Closing the frame ends the event loop and lets RunApp return. An ASSERT in a
            // scenario leaves just the scenario, so this line still runs after one fails. The
            // tests skip nothing here if the scenario has closed the frame itself.
            if (m_pMainWnd && !m_pMainWnd->IsBeingDeleted()) m_pMainWnd->Close();
        });
        return TRUE;
    }
    // Null when there is no main window or it is of another type.
    CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(m_pMainWnd); }
    CTabControlView* View() const { return dynamic_cast<CTabControlView*>(GetActiveView(GetDocManager())); }

private:
    // Scenarios capture the test's locals by reference. That holds because RunApp does not return
    // before the event loop has ended.
    std::function<void(CScenarioApp&)> m_scenario;
};

// Runs one whole application life and returns its exit code. wxEntry deletes the application
// object at the end, so a test has to copy what it wants to check into its own variables during
// the scenario and must not touch windows afterwards.
int RunApp(std::function<void(CScenarioApp&)> scenario) {
    // Opened once and kept for the whole process, so that the X server does not lose its last
    // client, and reset, between two runs.
    static Display* held = HoldDisplay();
    (void)held;
    char name[] = "sundrel";
    // The program name is the single argument, which makes this a window run and not a command
    // line run.
    char* argv[] = {name, nullptr};
    int argc = 1;
    wxApp::SetInstance(new CScenarioApp(std::move(scenario)));
    // A toolkit assertion fails the test instead of opening a box nobody answers.
    wxSetAssertHandler(
        [](const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
            ADD_FAILURE_AT(file.utf8_str().data(), line)
                << "wx assertion in " << func.utf8_str().data() << ": " << cond.utf8_str().data() << " "
                << msg.utf8_str().data();
        });
    return wxEntry(argc, argv);
}

// The handler runs inside this call, so a click on Execute returns when the run is over. The event
// goes straight to the button and is handled even if the button is disabled. The id must exist on
// the page, as the pointer is not checked.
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
        // The frame's own handler is copied and called first, so the bar already has its new value
        // when it is sampled. It is put back after the run.
        auto redraw = runner::RunProgress().onChange;
        runner::RunProgress().onChange = [&, redraw] {
            redraw();
            bar.push_back(app.Frame()->ProgressBar()->GetValue());
        };
        Click(page, IDC_EXECUTE);
        runner::RunProgress().onChange = redraw;
        // Lets the bar and the page repaint before the shot.
        wxYield();
        SaveShot(app.Frame(), "sundrel-after-run");
    });
    EXPECT_TRUE(haveTabs);
    EXPECT_EQ(title, "Sundrel");
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.LastText();
    // Stops here if the file is missing, because file_size would throw.
    ASSERT_TRUE(std::filesystem::exists(output));
    EXPECT_GT(std::filesystem::file_size(output), 0u);
    ASSERT_FALSE(bar.empty());
    // Counts the values strictly between the ends: 0, 40, 100 gives a highest of 100 and one
    // between, while 0, 100 gives none and fails.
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
            // The steps below can cause further progress calls. Setting closeAsked before them
            // makes the block run once, and calls outside a run are ignored.
            if (closeAsked || !runner::IsRunInProgress()) return;
            closeAsked = true;
            // Inside the run: a second Execute, Preferences and the close all wait.
            page->UpdateWindowUI(wxUPDATE_UI_RECURSE);
            // The update just above refreshes the button's state at once; otherwise it would
            // change at the next idle time, which may not come during the run.
            executeEnabled = page->FindWindow(IDC_EXECUTE)->IsEnabled();
            // The second Execute gets an output name of its own, so a run that started after all
            // would show by its file.
            CWindowControls(page).SetText(IDC_OUTPUT, nested.c_str());
            Click(page, IDC_EXECUTE);
            view->OnPreferences();
            app.Frame()->Close();
            // Close has returned by now, but the frame must still be there, because the engine is
            // still inside the run that called this handler.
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
    // The request is global and has to be cleared by the end, or it would carry over into the next
    // application started in this process.
    EXPECT_FALSE(runner::IsCloseRequested());
    for (const auto& box : boxes.Boxes())
        EXPECT_EQ(box.request.text.Find("65"), -1) << box.request.text;
}

// Closing during a batch run stops that run, skips the rest of the list and closes once the dialog
// that ran it has gone.
TEST(RunnerWindow, CloseDuringBatchWaitsForTheDialog) {
    TestFolder folder;
    // Keeps its slash at the end because file names are appended to it directly below.
    const std::string out = folder.Path("out/");
    std::filesystem::create_directories(out);
    // Two inputs are needed so that something is left to skip once the first run is stopped.
    // Outputs take the input's name: second.apt would become second.nc.
    const std::string first = folder.Write("in/first.apt", TestFolder::Read(kInput));
    const std::string second = folder.Write("in/second.apt", TestFolder::Read(kInput));
    // Batch options are global, so they go back to their defaults before the dialog uses them.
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
        // OnBatchProcessing does not return until the dialog is done, so the filling in and the
        // click on OK are queued before it and run from the dialog's own event loop. The dialog is
        // found by its type among the open top-level windows.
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
        // Taken right after the dialog has returned. The frame must still exist here, since the
        // code that opened the dialog is still running in its view; the null test comes first
        // because Frame() would give null.
        frameLeftWithDialog = app.m_pMainWnd == nullptr || app.Frame()->IsBeingDeleted();
    });
    EXPECT_TRUE(closeAsked);
    EXPECT_TRUE(dialogDone);
    EXPECT_FALSE(frameLeftWithDialog);
    EXPECT_FALSE(std::filesystem::exists(out + "second.nc"));
    EXPECT_FALSE(runner::IsCloseRequested());
}

} // namespace

// The looks draw apart (Dark is dark, Gray is light), and the progress bar shows whole inside the
// status bar, filled to its value.
TEST(RunnerWindow, LooksAndTheProgressBarShowAsTheyShould) {
    // -1 marks a brightness that was never measured, for instance when a scenario stops early.
    int dark = -1, gray = -1, filled = -1, empty = -1;
    bool barInside = false;
    UINT storedLook = 0;
    RunApp([&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        wxWindow* page = app.View()->PostProcessPage();
        // Both looks are sampled at the same spot, half way across the page and 20 pixels above
        // its lower edge; a page of 600 by 400 gives (300, 380). A control placed there would
        // spoil the comparison.
        const wxPoint blank(page->GetClientSize().x / 2, page->GetClientSize().y - 20);
        frame->OnRunnerLook(ID_LOOK_DARK);
        Settle();
        SaveShot(frame, "sundrel-dark");
        dark = Brightness(Shot(frame), frame, page, blank);
        frame->OnRunnerLook(ID_LOOK_GRAY);
        Settle();
        gray = Brightness(Shot(frame), frame, page, blank);
        // Read after the second change, so the stored look must be Gray.
        storedLook = app.GetProfileInt("Settings", "ApplicationLook", 0);

        CProgressBar* bar = frame->ProgressBar();
        bar->SetValue(50);
        Settle();
        SaveShot(frame, "sundrel-progress");
        const wxRect inBar = bar->GetRect();
        // GetRect is relative to the bar's parent, so it can be compared with the status bar's
        // client area, which starts at (0, 0).
        barInside = wxRect(frame->GetStatusBar()->GetClientSize()).Contains(inBar) && inBar.height >= 18;
        const wxImage shot = Shot(frame);
        const int mid = bar->GetClientSize().y / 2;
        // At 50 the filled part ends in the middle. In a bar 200 wide the samples lie at 50 and
        // 150, well clear of that edge, and both come from one shot.
        filled = Brightness(shot, frame, bar, wxPoint(bar->GetClientSize().x / 4, mid));
        empty = Brightness(shot, frame, bar, wxPoint(bar->GetClientSize().x * 3 / 4, mid));
        bar->SetValue(0);
    });
    // Checked first because -1 would also pass as darker than 90.
    EXPECT_GE(dark, 0);
    EXPECT_LT(dark, 90) << "Dark look";
    EXPECT_GT(gray, 150) << "Gray look";
    EXPECT_EQ(storedLook, ID_LOOK_GRAY);
    EXPECT_TRUE(barInside);
    EXPECT_GE(filled, 0);
    // The absolute difference lets the filled half be either lighter or darker than the empty one.
    EXPECT_GT(std::abs(filled - empty), 40) << "the filled half differs from the empty half";
}

// Customize... opens the toolbar's sheet once; its pages list the menus' commands and choose the
// buttons shown, which the toolbar takes at once.
TEST(RunnerWindow, CustomizeSheetChoosesTheToolbarButtons) {
    std::vector<std::string> categories, help;
    bool sameSheet = false, unifyGone = false, unifyBack = false, labels = false, closed = false;
    bool customizeKept = false;
    RunApp([&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        // The same event is sent again later to show that a second request gives the sheet already
        // open. The sheet does not block, so the scenario goes on while it is shown.
        wxCommandEvent customize(wxEVT_MENU, WxCommandId(ID_TOOLBAR_CUSTOMIZE));
        frame->ProcessWindowEvent(customize);
        CToolBarCustomizeSheet* sheet = frame->CustomizeSheet();
        ASSERT_NE(sheet, nullptr);
        Settle();
        for (unsigned i = 0; i < sheet->CategoryList()->GetCount(); ++i)
            categories.push_back(sheet->CategoryList()->GetString(i).ToStdString());
        sheet->CategoryList()->SetSelection(2);
        // SetSelection sends no event, so the sheet would not refill its command list; the event a
        // user's click causes is sent by hand. Index 2 is "Help", whose one command is "About".
        wxCommandEvent pick(wxEVT_LISTBOX, sheet->CategoryList()->GetId());
        pick.SetInt(2);
        pick.SetEventObject(sheet->CategoryList());
        sheet->CategoryList()->ProcessWindowEvent(pick);
        for (unsigned i = 0; i < sheet->CommandList()->GetCount(); ++i)
            help.push_back(sheet->CommandList()->GetString(i).ToStdString());
        frame->ProcessWindowEvent(customize);
        sameSheet = frame->CustomizeSheet() == sheet;

        wxCheckListBox* buttons = sheet->ButtonList();
        buttons->Check(2, false); // Lutreo
        // Check is silent too, so the toggle is sent by hand. Index 2 is the ID_UNIFY button.
        wxCommandEvent toggle(wxEVT_CHECKLISTBOX, buttons->GetId());
        toggle.SetInt(2);
        toggle.SetEventObject(buttons);
        buttons->ProcessWindowEvent(toggle);
        wxToolBar* toolbar = frame->GetToolBar();
        // Looked up without settling first, because the change must reach the toolbar within the
        // handler. The same toolbar pointer is used to the end, so the frame has to refill its
        // toolbar and not replace it.
        unifyGone = toolbar->FindById(WxCommandId(ID_UNIFY)) == nullptr;
        customizeKept = toolbar->FindById(WxCommandId(ID_TOOLBAR_CUSTOMIZE)) != nullptr;
        sheet->TextLabelsBox()->SetValue(true);
        wxCommandEvent text(wxEVT_CHECKBOX, sheet->TextLabelsBox()->GetId());
        text.SetEventObject(sheet->TextLabelsBox());
        sheet->TextLabelsBox()->ProcessWindowEvent(text);
        labels = (toolbar->GetWindowStyleFlag() & wxTB_TEXT) != 0;
        Settle();
        SaveShot(sheet, "sundrel-customize");
        // Resetting the model must bring the hidden button back with no help from the sheet.
        frame->ToolBarModel().Reset();
        unifyBack = toolbar->FindById(WxCommandId(ID_UNIFY)) != nullptr;
        sheet->Close();
        // wx deletes a closed top-level window later, from the event loop, so the frame's pointer
        // is checked after events have been handled.
        Settle();
        closed = frame->CustomizeSheet() == nullptr;
    });
    EXPECT_EQ(categories, (std::vector<std::string>{"File", "View", "Help", "All Commands"}));
    EXPECT_EQ(help, (std::vector<std::string>{"About"}));
    EXPECT_TRUE(sameSheet) << "a second Customize... raises the open sheet";
    EXPECT_TRUE(unifyGone);
    EXPECT_TRUE(customizeKept);
    EXPECT_TRUE(labels);
    EXPECT_TRUE(unifyBack);
    EXPECT_TRUE(closed);
}
