// Quintar under a real start: the sample project named on the command line opens after the splash
// window, the Postprocess workspace posts the sample through the run-pane model, and the mode
// combo switches the ribbon to the controller emulator's commands.
#include "ChildFrame.h"
#include "CustomGridCtrl.h"
#include "DescriptionSheet.h"
#include "ImportDialogs.h"
#include "ProjectDocDlg.h"
#include "MainFrame.h"
#include "NavigatorPane.h"
#include "PreferencesDlg.h"
#include "QuintarApp.h"

#include "../StudioTestFolder.h"
#include "../VendorMachineFixture.h"

#include "core/ImportMacro.h"
#include "core/MachineLoad.h"
#include "core/Navigator.h"
#include "core/Preferences.h"
#include "core/QuintarDoc.h"
#include "core/StudioRibbon.h"
#include "core/StudioState.h"

#include "fw/Reporter.h"
#include "ui/BrowseEdit.h"
#include "ui/Commands.h"
#include "ui/ProgressBar.h"
#include "ui/RibbonBar.h"
#include "vexel/3dCamera.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/panel.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

using namespace quintar;

namespace {

// Tests open this sample as it stands or write a changed or private copy of its text into their
// StudioTestFolder. Its text holds "machineModel = ~", so a project opened from it starts with no
// machine in the world.
const std::string kProject = std::string(SAMPLES_DIR) + "/mill3x.prj";

// Retries while the X server is still starting: 200 tries with 50 ms between them, about 10
// seconds in all, then null.
Display* HoldDisplay() {
    for (int i = 0; i < 200; ++i) {
        if (Display* d = XOpenDisplay(nullptr)) return d;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return nullptr;
}

// Xvfb has no compositor: the root window holds what the frame shows.
wxImage Shot(wxWindow* window) {
    // Screen coordinates are root window coordinates here, so pixel (0, 0) of the returned image
    // is the top left corner of the given window. Callers subtract the same screen position to
    // find a child's pixel in the shot.
    const wxPoint origin = window->GetScreenPosition();
    const wxSize size = window->GetSize();
    wxImage image;
    Display* display = XOpenDisplay(nullptr);
    // An image that was not created answers false to IsOk(), which is how a caller learns that no
    // picture could be taken.
    if (!display) return image;
    // The rectangle has to lie wholly on the screen, because the X server answers XGetImage with a
    // BadMatch error otherwise. Whatever covers the window at that moment is in the picture too,
    // since it is the root window that is read.
    if (XImage* shot = XGetImage(display, DefaultRootWindow(display), origin.x, origin.y, size.x, size.y,
                                 AllPlanes, ZPixmap)) {
        image.Create(size.x, size.y, false);
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) {
                // Takes eight bits per colour with red in bits 16 to 23, the usual layout of a
                // 24-bit TrueColor visual: 0x112233 becomes red 0x11, green 0x22, blue 0x33.
                const unsigned long p = XGetPixel(shot, x, y);
                image.SetRGB(x, y, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            }
        XDestroyImage(shot);
    }
    XCloseDisplay(display);
    return image;
}

// Lets queued events, repaints and delayed window destruction happen before a test looks at the
// result. Eight rounds sleep 8 x 40 = 320 ms; the pauses give the X server time to send events
// that the next wxYield can handle.
void Settle(int rounds = 8) {
    for (int i = 0; i < rounds; ++i) {
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
}

// The assert handler in RunApp is a plain function without captures, so it needs a place outside
// any test to leave its messages. The list lives as long as the process, which is why each test
// clears it first and checks at its end that it is still empty.
std::vector<std::string>& Assertions() {
    static std::vector<std::string> failures;
    return failures;
}

// Runs the real application start and then a test's scenario inside the real event loop. The
// scenario gets the app itself and reports through variables of the test body that its lambda
// captures by reference; those outlive the app, because RunApp returns only after the loop has
// ended.
class CScenarioApp : public CQuintarApp {
public:
    CScenarioApp(std::function<void(CScenarioApp&)> scenario, int splashMs)
        : m_scenario(std::move(scenario)) {
        // Has to be set before InitInstance runs, and the constructor is the last point where
        // RunApp still has the object in hand before wxEntry takes over.
        SetSplashDelay(splashMs);
    }
    BOOL InitInstance() override {
        if (!CQuintarApp::InitInstance()) return FALSE;
        // Queued rather than called: InitInstance must return TRUE before the main loop starts,
        // and the scenario needs that loop for its commands, repaints and modal dialogs.
        CallAfter([this] {
            Settle();
            m_scenario(*this);
            // Ends the main loop so that wxEntry returns. The scenario may have closed the frame
            // already, as CloseDuringARunOnlyAsksTheEngineToStop does, hence both checks; the
            // forced close leaves the frame's close handler no veto.
            if (m_pMainWnd && !m_pMainWnd->IsBeingDeleted()) m_pMainWnd->Close(true);
        });
        return TRUE;
    }

private:
    std::function<void(CScenarioApp&)> m_scenario;
};

// Starts one complete application, runs the scenario in it and returns when it has shut down.
// Tests call it once or several times in one process, so state kept outside the app object can
// carry over from run to run. The default splash delay is the real one; tests that are not about
// the start pass 10 ms.
int RunApp(const std::vector<std::string>& args, std::function<void(CScenarioApp&)> scenario,
           int splashMs = kSplashDelayMs) {
    // Opened on the first call and never closed. An X server may reset itself when its last client
    // leaves, and this connection keeps one client present between two runs of the app.
    static Display* held = HoldDisplay();
    (void)held;
    // Replaces the assert dialog, which would wait for a click that nobody makes. It is installed
    // before wxEntry so that assertions during the start are recorded as well.
    wxSetAssertHandler([](const wxString& file, int line, const wxString&, const wxString& cond,
                          const wxString& msg) {
        Assertions().push_back((file + ":" + std::to_string(line) + " " + cond + " " + msg).ToStdString());
    });
    // The strings own the characters that argv points to, so storage must be complete before the
    // pointers are taken: a later insert could move the strings and leave argv dangling. The first
    // entry stands for the program name.
    std::vector<std::string> storage = {"quintar"};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : storage)
        argv.push_back(s.data());
    // Follows the convention that argv[argc] is null; argc is taken from storage and does not
    // count this entry.
    argv.push_back(nullptr);
    int argc = static_cast<int>(storage.size());
    // wxWidgets owns the app object from here and deletes it during the cleanup inside wxEntry, so
    // nothing is deleted here and the object must not be used after the return.
    wxApp::SetInstance(new CScenarioApp(std::move(scenario), splashMs));
    return wxEntry(argc, argv.data());
}

// Sends a menu command straight to the frame without a menu or ribbon click. ProcessWindowEvent is
// synchronous, so the command's handler has run when this returns; only work the handler itself
// defers still needs Settle().
void Command(wxWindow* frame, UINT id) {
    wxCommandEvent event(wxEVT_MENU, WxCommandId(id));
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
}

std::string Read(const std::string& path) {
    return StudioTestFolder::Read(path);
}

// Follows one run from the command line to the output file: open the sample, switch the workspace,
// post the program, then compare the result with the engine's reference output line by line.
// Values are gathered in the scenario and checked after the app has closed.
TEST(QuintarWindow, SampleProjectPostsFromTheExecuteWorkspace) {
    StudioTestFolder folder;
    const std::string output = folder.Path("sample.nc");
    Assertions().clear();
    wxString title;
    // The starting values are the wrong answers, here and in the other tests, so a scenario that
    // stops early or never runs fails the checks below instead of passing unnoticed.
    bool loaded = false, executeShown = false, navigatorHiddenAfter = false, machineShown = false;
    int paints = 0;
    long background = -1;
    std::chrono::steady_clock::duration untilScenario{};
    const auto started = std::chrono::steady_clock::now();
    RunApp({kProject}, [&](CScenarioApp& app) {
        // Taken as the scenario's first act, so the span covers the whole start including the
        // splash window. The check below is a lower bound only, as loading and settling add to it.
        untilScenario = std::chrono::steady_clock::now() - started;
        CMainFrame* frame = app.Frame();
        // A failing ASSERT inside the scenario returns from the lambda only. The app still closes
        // its window, and the test goes on to the checks after RunApp.
        ASSERT_NE(frame, nullptr);
        title = frame->GetTitle();
        loaded = Studio().projectLoaded == 1;
        Command(frame, ID_SHOW_EXECUTE);
        Settle();
        executeShown = frame->IsPaneShown(kPaneExecute);
        navigatorHiddenAfter = !frame->IsPaneShown(kPaneNavigator);
        // Fills in the model behind the run pane instead of typing into its controls. Both names
        // must be set before the start command, which reads the files to post from here.
        frame->Runs().panes.inputFile = (std::string(SAMPLES_DIR) + "/mill3x.apt").c_str();
        frame->Runs().panes.outputFile = output.c_str();
        Command(frame, ID_START_WITHOUT_DEBUGGING);
        Settle();
        CChildFrame* child = CChildFrame::Last();
        // The child frame holds the machine view; the test needs the most recent one and cannot go
        // on without it.
        ASSERT_NE(child, nullptr);
        machineShown =
            child->MachineView()->IsShownOnScreen() && GetActiveMachineView() == child->MachineView();
        // Read before the screenshot, so it shows that the view had painted by then and not merely
        // that it exists.
        paints = child->MachineView()->Paints();
        const wxImage shot = Shot(frame);
        ASSERT_TRUE(shot.IsOk());
        wxFileName::Mkdir(STUDIO_SHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        shot.SaveFile(wxString(STUDIO_SHOT_DIR) + "/quintar-sample-run.png", wxBITMAP_TYPE_PNG);
        const wxSize viewSize = child->MachineView()->GetClientSize();
        // Goes from view coordinates to the screen and back to the frame, because the shot begins
        // at the frame's corner. A view of 400 x 300 at frame offset (200, 100) gives the pixel
        // (400, 250).
        const wxPoint centre = child->MachineView()->ClientToScreen(wxPoint(viewSize.x / 2, viewSize.y / 2)) -
                               frame->GetScreenPosition();
        // The colour is read only when the point lies inside the picture; otherwise background
        // stays -1 and the comparison with the grey fails. The sample has no machine, so the bare
        // background is expected even in the middle of the view.
        if (centre.x >= 0 && centre.y >= 0 && centre.x < shot.GetWidth() && centre.y < shot.GetHeight())
            background = shot.GetRed(centre.x, centre.y) | (shot.GetGreen(centre.x, centre.y) << 8) |
                         (shot.GetBlue(centre.x, centre.y) << 16);
    });
    EXPECT_GE(untilScenario, std::chrono::milliseconds(kSplashDelayMs))
        << "the splash window was not waited out";
    EXPECT_EQ(title, wxString("Quintar - ") + kProject);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(executeShown);
    EXPECT_TRUE(navigatorHiddenAfter);
    EXPECT_TRUE(machineShown);
    EXPECT_GT(paints, 0);
    EXPECT_EQ(background, 0xCCCCCC) << std::hex << background; // the Silver look's grey world background
    // Stops the test here when nothing was posted, so that the comparison below does not work on a
    // missing file.
    ASSERT_TRUE(wxFileExists(output));
    const std::string made = Read(output),
                      golden = Read(std::string(ENGINE_TESTDATA) + "/run/sample_mill3x.nc");
    std::istringstream a(made), b(golden);
    std::string la, lb;
    int line = 0;
    while (true) {
        const bool ga = static_cast<bool>(std::getline(a, la)), gb = static_cast<bool>(std::getline(b, lb));
        ++line;
        if (!ga || !gb) {
            EXPECT_EQ(ga, gb) << "line count differs at line " << line;
            break;
        }
        EXPECT_EQ(la, lb) << "line " << line;
    }
    EXPECT_TRUE(wxFileExists(wxString(STUDIO_SHOT_DIR) + "/quintar-sample-run.png"));
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// The ribbon is examined before and after the change, both through its mode bits and through the
// buttons it really built. Buttons 32869 and 32787 are the probes: the first must appear with the
// emulator, the second must be gone.
TEST(QuintarWindow, ModeComboSwitchesTheRibbonToTheEmulator) {
    StudioTestFolder folder;
    Assertions().clear();
    DWORD before = 0, after = 0;
    bool grammarBefore = true, grammarAfter = false, blockNumberAfter = true, postLabelAfter = true;
    int combo = -1;
    RunApp(
        {kProject},
        [&](CScenarioApp& app) {
            CMainFrame* frame = app.Frame();
            ASSERT_NE(frame, nullptr);
            CRibbonFrameBar* bar = frame->RibbonBar();
            // Forces the rebuild now, so that FindButtonBar searches buttons that match the
            // current modes rather than those of an earlier layout.
            bar->RebuildNow();
            before = frame->Ribbon().GetModes();
            grammarBefore = bar->FindButtonBar(32869) != nullptr;
            wxChoice* modes = frame->ModeCombo();
            // SetSelection changes the combo without sending an event, so the choice event is
            // built and sent by hand, with the same index 1 in both places.
            modes->SetSelection(1);
            wxCommandEvent choose(wxEVT_CHOICE, modes->GetId());
            choose.SetEventObject(modes);
            choose.SetInt(1);
            modes->ProcessWindowEvent(choose);
            bar->RebuildNow();
            Settle();
            after = frame->Ribbon().GetModes();
            combo = modes->GetSelection();
            grammarAfter = bar->FindButtonBar(32869) != nullptr;
            blockNumberAfter = bar->FindButtonBar(32787) != nullptr;
            // Turns the initial true into false just before the search; a scenario that never came
            // this far keeps true and fails.
            postLabelAfter = false;
            for (const CRibbonPanel& panel : frame->Ribbon().GetCategory(kHomeCategory).panels)
                for (const CRibbonElement* e : frame->Ribbon().GetVisibleElements(panel))
                    if (e->label == "Postprocess") postLabelAfter = true;
            wxImage shot = Shot(frame);
            if (shot.IsOk())
                shot.SaveFile(wxString(STUDIO_SHOT_DIR) + "/quintar-emulator-mode.png", wxBITMAP_TYPE_PNG);
            // Puts the mode back before the app closes, so that a later test in this process finds
            // the value it expects; OneProjectAtATimeAndTheEmulatorExtension relies on 0 at its
            // start.
            Studio().emulatorMode = 0;
        },
        10);
    // Masking with both bits checks two things at once: the post bit is set and the emulator bit
    // is not. Other mode bits, such as the machine's, do not matter here.
    EXPECT_EQ(before & (kModePost | kModeEmulator), kModePost);
    EXPECT_FALSE(grammarBefore);
    EXPECT_EQ(after & (kModePost | kModeEmulator), kModeEmulator);
    EXPECT_EQ(combo, 1);
    EXPECT_TRUE(grammarAfter) << "the Controller Emulator panel is not shown";
    EXPECT_FALSE(blockNumberAfter) << "a post-processor element is still shown";
    EXPECT_FALSE(postLabelAfter);
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// Opens a second project over a changed one and answers the question once with Cancel and once
// with No. Cancel must leave the first project in place; No must replace it, so the document count
// is 1 both times and the title tells which one is open.
TEST(QuintarWindow, OneProjectAtATimeAndTheEmulatorExtension) {
    Assertions().clear();
    StudioTestFolder folder;
    int documentsAfterCancel = 0, documentsAfterNo = 0, emulatorAfterCancel = -1, emulatorAfterNo = -1;
    wxString titleAfterCancel, titleAfterNo, comboAfterNo;
    const std::string emulatorProject = std::string(SAMPLES_DIR) + "/mill3x_emu.ce";
    RunApp(
        {kProject},
        [&](CScenarioApp& app) {
            CMainFrame* frame = app.Frame();
            ASSERT_NE(frame, nullptr);
            ASSERT_NE(frame->ActiveProject(), nullptr);
            // Without a change there would be nothing to ask about, and the prepared Cancel could
            // not hold back the second project.
            frame->ActiveProject()->SetModifiedFlag();
            // Takes the place of the message boxes while it is in scope and supplies the prepared
            // answer, so no modal box waits for a user.
            fw::RecordingReporter boxes;
            boxes.Answer(IDCANCEL);
            frame->OpenProject(emulatorProject.c_str());
            Settle(2);
            // Counted in the document manager and not through the frame, because a document left
            // behind would still be listed there.
            documentsAfterCancel = static_cast<int>(app.GetDocManager()->GetDocumentsVector().size());
            titleAfterCancel = frame->GetTitle();
            emulatorAfterCancel = Studio().emulatorMode;
            boxes.Answer(IDNO);
            frame->OpenProject(emulatorProject.c_str());
            Settle(2);
            documentsAfterNo = static_cast<int>(app.GetDocManager()->GetDocumentsVector().size());
            titleAfterNo = frame->GetTitle();
            // Only the .ce project is expected to switch the studio to the emulator: the mode is
            // still 0 after Cancel and 1 once that file is open, and the combo has to follow.
            emulatorAfterNo = Studio().emulatorMode;
            comboAfterNo = frame->ModeCombo()->GetStringSelection();
            Studio().emulatorMode = 0;
        },
        10);
    EXPECT_EQ(documentsAfterCancel, 1);
    EXPECT_EQ(titleAfterCancel, wxString("Quintar - ") + kProject);
    EXPECT_EQ(emulatorAfterCancel, 0);
    EXPECT_EQ(documentsAfterNo, 1);
    EXPECT_EQ(titleAfterNo, wxString("Quintar - ") + emulatorProject);
    EXPECT_EQ(emulatorAfterNo, 1);
    EXPECT_EQ(comboAfterNo, "Controller Emulator");
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// No engine runs here. The flags of a run are set by hand, and three ordinary closes are tried:
// during a run, during a debug run held at a break, and with nothing going on. Only the last may
// close the window.
TEST(QuintarWindow, CloseDuringARunOnlyAsksTheEngineToStop) {
    Assertions().clear();
    StudioTestFolder folder;
    bool openDuringRun = false, openDuringDebug = false, closedAfter = false;
    int stopDuringRun = 0, stopDuringDebug = 0, breakAfterDebug = 1;
    RunApp(
        {kProject},
        [&](CScenarioApp& app) {
            CMainFrame* frame = app.Frame();
            GlVar ctx = frame->ActiveProject()->Context();
            frame->Runs().state.runInProgress = 1;
            ctx->debug->stopRequest = 0;
            // Called without force, so that the frame's close handler can veto it, unlike the
            // forced close at the end of CScenarioApp.
            frame->Close();
            Settle(2);
            // The pointer is compared first, so that IsShown() is called only on a frame the app
            // still holds.
            openDuringRun = app.Frame() == frame && frame->IsShown();
            stopDuringRun = ctx->debug->stopRequest;
            // Ends the pretended run; otherwise the debug case below would not show that the debug
            // flags hold the window open by themselves.
            frame->Runs().state.runInProgress = 0;

            Studio().debugRunRequested = 1;
            Studio().breakState = 1;
            // Back to 0 after the first case, so that a 1 read below comes from the second close.
            ctx->debug->stopRequest = 0;
            ctx->debug->breakRequest = 1;
            frame->Close();
            Settle(2);
            openDuringDebug = app.Frame() == frame && frame->IsShown();
            stopDuringDebug = ctx->debug->stopRequest;
            // Starts at 1 + 1 = 2 and must be 0: the close has to clear the engine's break request
            // as well as the studio's break state, and clearing one of them would leave 1.
            breakAfterDebug = ctx->debug->breakRequest + Studio().breakState;
            Studio().debugRunRequested = 0;

            frame->Close();
            Settle(4);
            // Destruction may be finished or still pending after Settle. The test for null comes
            // first, so the frame pointer is used only while the app still has a frame.
            closedAfter = app.Frame() == nullptr || frame->IsBeingDeleted();
        },
        10);
    EXPECT_TRUE(openDuringRun);
    EXPECT_EQ(stopDuringRun, 1);
    EXPECT_TRUE(openDuringDebug);
    EXPECT_EQ(stopDuringDebug, 1);
    EXPECT_EQ(breakAfterDebug, 0);
    EXPECT_TRUE(closedAfter);
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// Writes a small machine model, points a copy of the sample at it and looks at the pixels. The
// middle of the view must show the machine and the corner the plain background, which proves both
// that something is drawn and that it does not fill the whole view.
TEST(QuintarWindow, TheMachineViewDrawsTheProjectsWorld) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string model = folder.Path("machine.zelmdl");
    {
        C3dWorld world;
        auto* table = new C3dObjectCube;
        table->Name = "TABLE";
        table->SetSize(400, 400, 400);
        world.AddObject(table, nullptr);
        C3dCamera camera;
        // A parallel view straight down the Z axis from 2000 units away. That distance lies
        // between the near limit 1 and the far limit 5000, so the 400 unit cube is not cut off and
        // its picture does not shrink with distance.
        camera.m_bPerspective = 0;
        camera.SetLookAtPos(0, 0, 0);
        camera.SetEyePos(0, 0, 2000);
        camera.SetUpVector(0, 1, 0);
        camera.m_dFocalLength = 2000;
        camera.m_dNear = 1;
        camera.m_dFar = 5000;
        CString error;
        ASSERT_TRUE(world.SaveWorldFile(model.c_str(), &camera, &error)) << error.GetString();
    }
    std::string text = Read(kProject);
    // The searched text is exactly 16 characters long, and the count must change with it. If the
    // sample no longer contains it, find returns npos and replace throws, so the test fails rather
    // than running without a machine.
    text.replace(text.find("machineModel = ~"), 16, "machineModel = \"" + model + "\"");
    const std::string project = folder.Write("machine.prj", text);
    long centre = -1, corner = -1;
    DWORD modes = 0;
    RunApp(
        {project},
        [&](CScenarioApp& app) {
            CMainFrame* frame = app.Frame();
            modes = frame->Ribbon().GetModes();
            CMyglView* view = CChildFrame::Last()->MachineView();
            // Asks for a fresh paint and lets it happen before the shot, so that the picture does
            // not show an earlier state of the view.
            view->Refresh();
            Settle();
            const wxImage shot = Shot(frame);
            shot.SaveFile(wxString(STUDIO_SHOT_DIR) + "/quintar-machine-view.png", wxBITMAP_TYPE_PNG);
            const wxSize size = view->GetClientSize();
            // Reads a pixel given in view coordinates. Red goes to the lowest byte; for the grey
            // 0xCCCCCC the order makes no difference.
            auto pixel = [&](int x, int y) {
                const wxPoint p = view->ClientToScreen(wxPoint(x, y)) - frame->GetScreenPosition();
                return shot.GetRed(p.x, p.y) | (shot.GetGreen(p.x, p.y) << 8) |
                       (shot.GetBlue(p.x, p.y) << 16);
            };
            centre = pixel(size.x / 2, size.y / 2);
            // Three pixels in from the edge keeps clear of a border while staying outside the
            // drawn cube.
            corner = pixel(3, 3);
        },
        10);
    EXPECT_EQ(modes & kModeMachine, kModeMachine);
    EXPECT_EQ(corner, 0xCCCCCC) << std::hex << corner;
    EXPECT_NE(centre, 0xCCCCCC) << "the machine is not drawn";
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// Adds a pane that does not belong to the workspace's default layout and resets twice. After No
// the extra pane must stay; after Yes it must be gone while the workspace's own pane remains.
TEST(QuintarWindow, ResetDefaultLayoutRestoresTheWorkspacesPanes) {
    Assertions().clear();
    StudioTestFolder folder;
    bool listingAfterNo = false, listingAfterYes = true, executeAfterYes = false;
    CString question;
    RunApp(
        {kProject},
        [&](CScenarioApp& app) {
            CMainFrame* frame = app.Frame();
            Command(frame, ID_SHOW_EXECUTE);
            frame->ShowPane(kPaneAptListing, true);
            fw::RecordingReporter boxes;
            boxes.Answer(IDNO);
            Command(frame, ID_RESET_LAYOUT);
            listingAfterNo = frame->IsPaneShown(kPaneAptListing);
            // Read before the second command, so it is the question that was answered with No.
            question = boxes.LastText();
            boxes.Answer(IDYES);
            Command(frame, ID_RESET_LAYOUT);
            Settle(2);
            listingAfterYes = frame->IsPaneShown(kPaneAptListing);
            executeAfterYes = frame->IsPaneShown(kPaneExecute);
        },
        10);
    EXPECT_EQ(question, "Are you sure you want to restore the default window layout for the environment?");
    EXPECT_TRUE(listingAfterNo);
    EXPECT_FALSE(listingAfterYes);
    EXPECT_TRUE(executeAfterYes);
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// Presses a dialog button by its id without the mouse. The event starts at the button and, if not
// handled there, travels up to the dialog, so handlers at both levels are reached.
void Click(wxWindow* dialog, int id) {
    wxWindow* button = dialog->FindWindow(id);
    // Returns from Click only, so the caller's lambda goes on after a missing button. ASSERT
    // macros need a function that returns void, which this one does.
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

// Uses the same dialog object for two rounds. The first fills in defaults and cancels, and the
// engine's settings must not change; the second makes the same choice and confirms it, and the
// engine must take it over.
TEST(QuintarWindow, PreferencesDialogDefaultsCancelAndOk) {
    Assertions().clear();
    StudioTestFolder folder;
    CString projectsAfterDefaults;
    int typeAfterCancel = -1, typeAfterOk = -1, nciAfterOk = -1, changedAfterOk = 0;
    CString projectsInEngine;
    RunApp(
        {},
        [&](CScenarioApp& app) {
            CPreferencesDlg& dialog = CPreferencesDlg::Instance(app.Frame());
            using Model = PreferencesModel;
            // ShowModal blocks until the dialog ends, so the steps are queued first and run inside
            // its modal loop. The other dialog tests work the same way; with the order reversed
            // the dialog would wait for ever.
            dialog.CallAfter([&] {
                static_cast<CBrowseEdit*>(dialog.Box(Model::kHome))->SetText("/x");
                // The defaults button derives the directories from the home just typed: "/x" must
                // give "/x/prjfiles/", with the missing separators added.
                Click(&dialog, 1996);
                projectsAfterDefaults = static_cast<CBrowseEdit*>(dialog.Box(Model::kPrjDir))->GetText();
                // Chosen and then cancelled, so the value 15 expected afterwards shows that the
                // choice did not reach the engine.
                static_cast<wxChoice*>(dialog.FindWindow(1262))->SetSelection(14);
                dialog.EndModal(wxID_CANCEL);
            });
            dialog.ShowModal();
            typeAfterCancel = ZelAPI_Get_Mfg()->CldataType;
            projectsInEngine = ZelAPI_Get_Mfg()->ProjDirectory;
            dialog.CallAfter([&] {
                static_cast<wxChoice*>(dialog.FindWindow(1262))->SetSelection(14);
                Click(&dialog, wxID_OK);
            });
            dialog.ShowModal();
            // The list index is not simply stored. Entry 14 has to give CldataType 14 together
            // with NciKind 1, so one choice sets two engine fields.
            typeAfterOk = ZelAPI_Get_Mfg()->CldataType;
            nciAfterOk = ZelAPI_Get_Mfg()->NciKind;
            changedAfterOk = Studio().preferencesChanged;
            // Read first and then cleared, because this flag decides whether the preferences are
            // written when the app exits, as the next test shows.
            Studio().preferencesChanged = 0;
        },
        10);
    EXPECT_EQ(projectsAfterDefaults, "/x/prjfiles/");
    EXPECT_EQ(typeAfterCancel, 15);
    EXPECT_NE(projectsInEngine, "/x/prjfiles/");
    EXPECT_EQ(typeAfterOk, 14);
    EXPECT_EQ(nciAfterOk, 1);
    EXPECT_EQ(changedAfterOk, 1);
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// Runs the app twice and looks into the settings after each exit. Without a confirmed change
// nothing may be stored; after Apply the new home must be there.
TEST(QuintarWindow, PreferencesAreWrittenAtExitOnlyAfterOk) {
    Assertions().clear();
    StudioTestFolder folder;
    // Called after RunApp has returned, so it sees what the exit left in the settings and not the
    // preferences still held by a running app.
    auto storedHome = [] {
        fw::SetSettingsProgramName("");
        fw::SetSettingsProgramName("Quintar");
        CString home;
        fw::Settings().QueryString(kPreferencesKey, "HomeDirectory", home);
        return home;
    };
    RunApp(
        {}, [](CScenarioApp&) { Studio().preferencesChanged = 0; }, 10);
    EXPECT_TRUE(storedHome().IsEmpty());
    // The scenario does not touch preferencesChanged itself; a stored value therefore shows that
    // Apply marked the change. Load comes first so that Apply changes just the home and hands the
    // other values back as they were.
    RunApp(
        {},
        [](CScenarioApp&) {
            PreferencesModel model;
            model.Load();
            model.values[PreferencesModel::kHome] = "/srv/posts/";
            model.Apply();
        },
        10);
    EXPECT_EQ(storedHome(), "/srv/posts/");
    // Writing at exit also has to take the mark back, or the next run in this process would start
    // with a change pending.
    EXPECT_EQ(Studio().preferencesChanged, 0);
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// Checks the grid helpers, the notices to the owner window and the deletion of selected rows on a
// real grid inside the frame, without a dialog around it.
TEST(StudioGrid, HelpersDeletionAndChangeNotices) {
    Assertions().clear();
    std::vector<std::pair<int, int>> changed;
    std::vector<int> deleted, notified;
    int found = -2, foundNone = -2;
    CString outside = "x", written;
    CString description, other;
    RunApp(
        {},
        [&](CScenarioApp& app) {
            // The grid sends its notices to its owner, so it gets a panel of its own on which the
            // test can listen.
            auto* owner = new wxPanel(app.Frame(), wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
            auto* grid = new CCustomGridCtrl(owner, 4711);
            grid->SetSize(400, 300);
            CGridModel& model = grid->Model();
            model.InsertColumn(0, "Name");
            model.InsertColumn(1, "Value");
            // The third, empty row plays the input row at the end of the list, which
            // DeleteSelectedRows must keep.
            for (const char* name : {"COOLNT", "SPINDL", ""}) {
                const int row = model.AddRow();
                model.WriteCell(row, 0, name);
            }
            grid->UpdateFromModel();
            // Bound after the rows are filled, so the set-up leaves nothing in the recorded lists.
            owner->Bind(wxEVT_CUSTOMGRID_ITEM_CHANGED, [&](CGridNotifyEvent& e) {
                changed.push_back({e.GetRow(), e.GetCol()});
            });
            owner->Bind(wxEVT_CUSTOMGRID_NOTIFY, [&](CGridNotifyEvent& e) {
                (e.GetCode() == GRID_NOTIFY_ROW_DELETED ? deleted : notified).push_back(e.GetRow());
            });
            // Finds row 1 although the case differs. The second search uses the same word with 2
            // as its last argument and must report -1.
            found = FindGridRowByText(*grid, "spindl", 0);
            foundNone = FindGridRowByText(*grid, "SPINDL", 2);
            // Row 7 does not exist. Reading it must give an empty text, which is why outside
            // starts as "x", and writing to it must do nothing.
            outside = ReadGridCell(*grid, 7, 0);
            WriteGridCell(*grid, 7, 0, "lost");
            // A write from the program, which must not count as an edit: the changed list below
            // holds just the two CommitEdit calls and no entry for this one.
            WriteGridCell(*grid, 0, 1, "ON");
            written = ReadGridCell(*grid, 0, 1);
            // Sends row 1, column 0 and the code 77; the owner must receive it as a general notice
            // for row 1.
            NotifyGridOwner(*grid, 1, 0, 77);
            // Two changes before the owner handles the first: each notice names its own cell.
            model.CommitEdit(0, 1, "OFF");
            model.CommitEdit(1, 1, "CLW");
            Settle(3);
            // The empty last row is kept; the others go, the highest first.
            grid->SelectRow(0);
            grid->SelectRow(1, true);
            grid->SelectRow(2, true);
            // Rows 0, 1 and 2 are selected. Going from the highest down gives the notices 1, 0,
            // and each reported number is still valid, because a removal does not shift the rows
            // above it.
            grid->DeleteSelectedRows();
            // The same control id 1151 has a description under 172 and none under 173, so the text
            // is looked up by both numbers together.
            CCustomToolTipCtrl tips(172);
            description = tips.Description(1151);
            other = CCustomToolTipCtrl(173).Description(1151);
        },
        10);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(foundNone, -1);
    EXPECT_TRUE(outside.IsEmpty());
    EXPECT_EQ(written, "ON");
    EXPECT_EQ(notified, std::vector<int>{1});
    // Pairs of row and column in the order of the edits. A notice that read the grid's current
    // cell when handled would repeat one of them.
    EXPECT_EQ(changed, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}}));
    EXPECT_EQ(deleted, (std::vector<int>{1, 0}));
    EXPECT_EQ(description, "Search for string\"Menu-generated code start\"");
    EXPECT_TRUE(other.IsEmpty());
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

} // namespace

namespace {

// Loads a job file into an app that started without a project. The job has to open its project,
// set the breakpoints in it and fill in the names and the test text of the run pane.
TEST(QuintarWindow, LoadJobOpensItsProjectWithBreakpointsAndRunNames) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = folder.Write("job.prj", Read(kProject));
    // The project path must be absolute text from the test folder, so that the job does not depend
    // on the working directory. Lines end in CR LF and the macro name stands last in the
    // BreakPoint entry.
    const std::string job = folder.Write(
        "setup.job", "*Zelcorp, Inc.\r\nVersion=1\r\nProject=" + project +
                         "\r\nApt=part.apt\r\nCode=part.nc\r\nList=0,\r\nTest=GOTO/1,2,3\r\nTapePost=0\r\n"
                         "BreakPoint=5,2,1,0,COOLNT/*\r\nBreakLines=2,4,8\r\n");
    int answer = -1, kind = -1;
    std::vector<int> lines;
    CString input, output, test;
    wxString title;
    RunApp({}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        answer = frame->LoadJob(job.c_str());
        Settle();
        CQuintarDoc* doc = frame->ActiveProject();
        ASSERT_NE(doc, nullptr);
        title = frame->GetTitle();
        ZelMacro* coolnt = ZelAPI_POST_GetMacPntp(ZelAPI_POST_GetStPntm(doc->Context()), "COOLNT/*", 0, 0);
        ASSERT_NE(coolnt, nullptr);
        // The job counts the macro's lines from 1: "5,2,..." puts kind 2 on the fifth line. A
        // macro with fewer lines leaves kind at -1 and the check fails.
        int n = 1;
        for (ZelLine* l = coolnt->first; l; l = l->next, ++n)
            if (n == 5) kind = l->bkKind;
        lines = doc->AptBreakLines();
        input = frame->Runs().panes.inputFile;
        output = frame->Runs().panes.outputFile;
        test = frame->Runs().panes.testText;
        Command(frame, ID_SHOW_EXECUTE);
        Settle();
        wxFileName::Mkdir(STUDIO_SHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        Shot(frame).SaveFile(wxString(STUDIO_SHOT_DIR) + "/quintar-load-job.png", wxBITMAP_TYPE_PNG);
    });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(title, wxString("Quintar - ") + project);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(lines, (std::vector<int>{4, 8}));
    EXPECT_EQ(input, "part.apt");
    EXPECT_EQ(output, "part.nc");
    // The pane keeps test text as complete lines, so the single GOTO of the job comes back with a
    // line end added.
    EXPECT_EQ(test, "GOTO/1,2,3\r\n");
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// The checklist of both modes; a double click on a topic opens its editor, on a group nothing.
TEST(QuintarWindow, TheNavigatorListsTheTopicsAndOpensThem) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = folder.Write("mill.prj", Read(kProject));
    std::vector<CString> postLabels, emulatorLabels;
    bool groupBold = false, topicBold = true;
    COLORREF groupColour = 0;
    int topicIcon = -1, opened = 0, form = -2;
    bool groupOpened = true;
    CString toolLabel, expectedToolLabel;
    RunApp(
        {project},
        [&](CScenarioApp& app) {
            CMainFrame* frame = app.Frame();
            CDynamicPane* pane = frame->Navigator();
            ASSERT_NE(pane, nullptr);
            // Kept as a reference for the whole scenario: switching the emulator mode refills this
            // same model, and the second list of labels is read through it.
            CGridModel& model = pane->Grid()->Model();
            for (int r = 0; r < model.GetRowCount(); ++r) postLabels.push_back(model.ReadCell(r, 1));
            // Row 0 is a group and row 1 the first topic below it. Groups are bold and grey and
            // topics plain with an icon, which is how the two kinds are told apart on screen.
            groupBold = model.GetCell(0, 1)->bold;
            groupColour = model.GetCell(0, 1)->textColour;
            topicBold = model.GetCell(1, 1)->bold;
            topicIcon = model.GetCell(1, 0)->icon;
            toolLabel = model.ReadCell(6, 1);
            // The label of row 6 depends on the machine type, so the expected text is worked out
            // from the project's own setting instead of being written down here.
            expectedToolLabel = quintar::ToolTopicLabel(frame->ActiveProject()->Context()->settings->machType);
            // Puts a counter in place of the topic's editor, so a double click is seen without a
            // dialog opening.
            frame->Openers().Set(quintar::TopicOpenerKey(0, 1001), [&] { ++opened; });
            auto doubleClick = [&](int row) {
                // Built by hand for a given row and sent through the grid's event handler, which
                // is the path a real double click takes to the pane.
                wxGridEvent event(pane->Grid()->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, pane->Grid(), row, 1);
                pane->Grid()->GetEventHandler()->ProcessEvent(event);
            };
            doubleClick(1);
            // Starts at -2, so the expected 0 shows that opening the topic recorded its form.
            form = frame->StartupForm();
            const int before = opened;
            doubleClick(0);
            groupOpened = opened != before;
            frame->ShowPane(quintar::kPaneNavigator, true);
            Settle();
            wxFileName::Mkdir(STUDIO_SHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            Shot(frame).SaveFile(wxString(STUDIO_SHOT_DIR) + "/quintar-navigator.png", wxBITMAP_TYPE_PNG);
            frame->SetEmulatorMode(1);
            for (int r = 0; r < model.GetRowCount(); ++r) emulatorLabels.push_back(model.ReadCell(r, 1));
            frame->SetEmulatorMode(0);
        },
        10);
    // An ASSERT, because the lines below index up to the last of the 23 entries. The emulator's
    // list is shorter, with 18.
    ASSERT_EQ(postLabels.size(), 23u);
    EXPECT_EQ(postLabels[0], "Program Codes");
    EXPECT_EQ(postLabels[1], "Start of Program");
    EXPECT_EQ(postLabels[22], "Reference Points");
    EXPECT_TRUE(groupBold);
    EXPECT_EQ(groupColour, RGB(128, 128, 128));
    EXPECT_FALSE(topicBold);
    EXPECT_EQ(topicIcon, quintar::kTopicImage);
    EXPECT_EQ(toolLabel, expectedToolLabel);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(form, 0);
    EXPECT_FALSE(groupOpened);
    ASSERT_EQ(emulatorLabels.size(), 18u);
    EXPECT_EQ(emulatorLabels[15], "Job Data");
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// Done stores the pages, a refused version keeps the sheet open, Escape changes nothing.
TEST(QuintarWindow, TheDescriptionSheetStoresOnDoneOnly) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = folder.Write("mill.prj", Read(kProject));
    CString userAfterDone, userAfterEscape, lastHistory, doneCaption;
    bool refused = false;
    size_t refusalBoxes = 0;
    int historyBefore = -1, historyAfter = -1;
    RunApp(
        {project},
        [&](CScenarioApp& app) {
            CMainFrame* frame = app.Frame();
            GlVar ctx = frame->ActiveProject()->Context();
            // The sheet writes into this description of the project, so the test reads the results
            // through the same pointer after each sheet has closed.
            ZelDescription* d = ZelAPI_POST_GetPostDescr(ctx);
            auto count = [&] {
                int n = 0;
                for (ZelHistory* h = d->history; h; h = h->next) ++n;
                return n;
            };
            historyBefore = count();
            {
                CDescripPropertySheet sheet(frame, ctx);
                sheet.CallAfter([&] {
                    doneCaption = static_cast<wxButton*>(sheet.FindWindow(wxID_OK))->GetLabel().utf8_str().data();
                    // Ids are unique within a page only: 1296 is used on the first and on the
                    // second page, so the search starts at the page and not at the sheet.
                    static_cast<wxTextCtrl*>(sheet.Pages()->GetPage(0)->FindWindow(1296))->SetValue("Three-axis mill");
                    sheet.Pages()->SetSelection(1);
                    // Adds a history entry on the second page; the text set next belongs to it and
                    // has to end up last in the stored list.
                    Click(sheet.Pages()->GetPage(1), 1298);
                    static_cast<wxTextCtrl*>(sheet.Pages()->GetPage(1)->FindWindow(1296))->SetValue("Vendor machine");
                    sheet.Pages()->SetSelection(2);
                    auto* version = static_cast<wxTextCtrl*>(sheet.Pages()->GetPage(2)->FindWindow(1314));
                    version->SetValue("10000");
                    {
                        // In scope only around this Store call, so the count covers the boxes of
                        // the refusal alone. Store must return false and show exactly one.
                        fw::RecordingReporter boxes;
                        refused = !sheet.Store();
                        refusalBoxes = boxes.Boxes().size();
                    }
                    // Replaces the refused version; without a valid one the Done click below would
                    // be turned down and the sheet would stay open.
                    version->SetValue("2.5");
                    sheet.Pages()->SetSelection(1);
                    Settle();
                    wxFileName::Mkdir(STUDIO_SHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
                    Shot(&sheet).SaveFile(wxString(STUDIO_SHOT_DIR) + "/quintar-description.png", wxBITMAP_TYPE_PNG);
                    Click(&sheet, wxID_OK);
                });
                sheet.ShowModal();
            }
            userAfterDone = quintar::LinesToText(d->user);
            historyAfter = count();
            ZelHistory* last = d->history;
            while (last && last->next) last = last->next;
            if (last) lastHistory = quintar::LinesToText(last->text);
            {
                CDescripPropertySheet sheet(frame, ctx);
                sheet.CallAfter([&] {
                    // Changes the text and adds an entry as in the first round, but leaves by
                    // Cancel, so the stored user text must still be "Three-axis mill".
                    static_cast<wxTextCtrl*>(sheet.Pages()->GetPage(0)->FindWindow(1296))->SetValue("dropped");
                    Click(sheet.Pages()->GetPage(1), 1298);
                    sheet.EndModal(wxID_CANCEL);
                });
                sheet.ShowModal();
            }
            userAfterEscape = quintar::LinesToText(d->user);
            // The stored sheet has changed the project. With the flag cleared, the close after the
            // scenario finds nothing unsaved.
            frame->ActiveProject()->SetModifiedFlag(false);
        },
        10);
    EXPECT_EQ(doneCaption, "Done");
    EXPECT_TRUE(refused);
    EXPECT_EQ(refusalBoxes, 1u);
    EXPECT_EQ(userAfterDone, "Three-axis mill");
    EXPECT_EQ(historyAfter, historyBefore + 1);
    EXPECT_EQ(lastHistory, "Vendor machine");
    EXPECT_EQ(userAfterEscape, "Three-axis mill");
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// Import Macro: View shows the macro in place of the list, Back returns, OK takes the chosen macro.
// Import User Dialog: only the mode's dialogs are offered, OK moves the chosen one to the project.
TEST(QuintarWindow, ImportWindowsTakeTheChosenMacrosAndDialogs) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = folder.Write("mill.prj", Read(kProject));
    std::string text = Read(kProject);
    const std::string from = "|   CASE (CLDATAM)";
    // Marks the source project with an extra comment line, so that an imported macro can be told
    // from the project's own. The text is otherwise the same as the open project's.
    text.replace(text.find(from), from.size(), from + "\n|   ; imported");
    const std::string source = folder.Write("source.prj", text);
    CString viewed, coolantAfter;
    bool listHiddenInView = false, listBackAfter = false, modified = false;
    std::vector<std::string> offered;
    std::string ownAfter;
    RunApp(
        {project},
        [&](CScenarioApp& app) {
            CMainFrame* frame = app.Frame();
            CQuintarDoc* doc = frame->ActiveProject();
            GlVar ctx = doc->Context();
            // The source has to be read into the engine before either window opens, as both list
            // what this call brought in.
            ASSERT_NE(ZelAPI_POST_Import(ctx, source.c_str(), 1, 0, 0, 0, 1, 0, 0, 0, 0, 0), 0);
            {
                CImportMacroDlg dialog(frame, ctx, source.c_str());
                dialog.CallAfter([&] {
                    const int item = dialog.List()->FindString("COOLNT/*");
                    ASSERT_NE(item, wxNOT_FOUND);
                    dialog.List()->SetSelection(item);
                    Click(&dialog, 1339);
                    listHiddenInView = !dialog.List()->IsShown();
                    viewed = static_cast<wxTextCtrl*>(dialog.FindWindow(1329))->GetValue().utf8_str().data();
                    Settle();
                    wxFileName::Mkdir(STUDIO_SHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
                    Shot(&dialog).SaveFile(wxString(STUDIO_SHOT_DIR) + "/quintar-import-macro.png", wxBITMAP_TYPE_PNG);
                    Click(&dialog, 1340);
                    // Coming back from the view must show the list again with the same macro
                    // selected, because OK takes the selection.
                    listBackAfter = dialog.List()->IsShown() && dialog.List()->IsSelected(item);
                    static_cast<wxCheckBox*>(dialog.FindWindow(1342))->SetValue(false);
                    Click(&dialog, wxID_OK);
                });
                dialog.ShowModal();
            }
            modified = doc->IsModified();
            ZelMacro* coolant = quintar::ProjectMacroNamed(ctx, "COOLNT/*", 0);
            // A macro that was not found leaves the text empty, and the search for the marker
            // below then fails.
            for (ZelLine* l = coolant ? coolant->first : nullptr; l; l = l->next) coolantAfter += CString(l->text) + "\n";

            ZelAPI_POST_SetfDlgSt(ctx, nullptr);
            ZelAPI_POST_AdNod(ctx, "SETUP");
            // The engine appends to whatever list is current. The project's own list is therefore
            // built first and kept in own, and the head is cleared again so that the next two
            // names form a separate list, standing for the imported dialogs.
            ZelUserDialog* own = ZelAPI_POST_GetfDlgSt(ctx);
            ZelAPI_POST_SetfDlgSt(ctx, nullptr);
            // The comparison gives the mode: 1 for JOG and 0 for TOOLS. In the current mode just
            // TOOLS may be offered.
            for (const char* name : {"TOOLS", "JOG"}) ZelAPI_POST_AdNod(ctx, name)->mode = std::string(name) == "JOG";
            {
                CImportUserDlg dialog(frame, ctx, source.c_str(), own);
                dialog.CallAfter([&] {
                    for (unsigned i = 0; i < dialog.List()->GetCount(); ++i)
                        offered.push_back(dialog.List()->GetString(i).utf8_str().data());
                    Click(&dialog, 1337);
                    Click(&dialog, wxID_OK);
                });
                dialog.ShowModal();
                for (ZelUserDialog* d = dialog.Own(); d; d = d->next) ownAfter += std::string(d->name) + " ";
                // The chosen dialog has moved to the own list by now, so deleting the rest of the
                // source list does not touch it. Afterwards the own list becomes the project's
                // list again.
                ZelAPI_POST_DelAllNode(ZelAPI_POST_GetfDlgSt(ctx));
                ZelAPI_POST_SetPdlgLst(ctx, dialog.Own());
            }
            doc->SetModifiedFlag(false);
        },
        10);
    EXPECT_TRUE(listHiddenInView);
    EXPECT_NE(viewed.Find("COOLNT/*"), -1) << viewed.GetString();
    EXPECT_TRUE(listBackAfter);
    EXPECT_TRUE(modified);
    EXPECT_NE(coolantAfter.Find("; imported"), -1) << coolantAfter.GetString();
    EXPECT_EQ(offered, (std::vector<std::string>{"TOOLS"}));
    EXPECT_EQ(ownAfter, "SETUP TOOLS ");
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// The frame's dialog commands open through the editor table, the start and end commands with their
// section; a command nobody registered is disabled. Import from a project brings its machine.
TEST(QuintarWindow, TableCommandsOpenTheirEditorsAndAProjectsMachineIsImported) {
    Assertions().clear();
    StudioTestFolder folder;
    std::string text = Read(kProject);
    const std::string project = folder.Write("mill.prj", text);
    std::vector<int> sections;
    bool registeredEnabled = false, unregisteredEnabled = true, imported = false, modified = false;
    bool predefinedMode = false;
    bool runBefore = false, jogOpen = false, runWhileJog = true, jogClosed = false, twoHomes = false;
    int before = -1, after = -1;
    RunApp(
        {project},
        [&](CScenarioApp& app) {
            CMainFrame* frame = app.Frame();
            for (UINT id : {32779u, 34108u})
                frame->Openers().Set(static_cast<int>(id), [&] { sections.push_back(Studio().initFiniSection); });
            Command(frame, 34108);
            Command(frame, 32779);
            // Asks the frame the way wxWidgets does before it draws a menu or button, and returns
            // the answer without changing any control.
            auto enabled = [&](UINT id) {
                wxUpdateUIEvent event(WxCommandId(id));
                event.SetEventObject(frame);
                frame->ProcessWindowEvent(event);
                return event.GetEnabled();
            };
            registeredEnabled = enabled(32779);
            // A table command no dialog has registered yet.
            for (UINT id : {32890u, 32869u, 32856u, 34077u, 34078u, 32902u, 34205u})
                if (!frame->Openers().Has(static_cast<int>(id))) {
                    unregisteredEnabled = enabled(id);
                    break;
                }

            // Jog toggles one window and holds the runs; Home makes another window each time.
            auto makeWindow = [](wxWindow* parent) -> wxWindow* { return new wxDialog(parent, wxID_ANY, "machine"); };
            frame->SetJogWindowMaker(makeWindow);
            frame->SetHomeWindowMaker(makeWindow);
            // Runs are started from this workspace, so it has to be shown before the start command
            // can be expected to be enabled.
            frame->ShowWorkspace(quintar::kExecute);
            runBefore = enabled(ID_START_WITHOUT_DEBUGGING);
            Command(frame, 34202);
            jogOpen = frame->JogWindow() != nullptr;
            runWhileJog = enabled(ID_START_WITHOUT_DEBUGGING);
            Command(frame, 34202);
            // The second command closes the window; Settle gives a delayed destruction time to
            // finish before the pointer is checked.
            Settle();
            jogClosed = frame->JogWindow() == nullptr;
            wxWindow* home1 = frame->OpenHomeWindow();
            wxWindow* home2 = frame->OpenHomeWindow();
            twoHomes = home1 && home2 && home1 != home2;
            // These windows are opened by the test and not toggled by a command, so the test
            // removes them itself.
            if (home1) home1->Destroy();
            if (home2) home2->Destroy();
            frame->SetJogWindowMaker({});
            frame->SetHomeWindowMaker({});

            CQuintarDoc* doc = frame->ActiveProject();
            const std::string source = folder.Path("source.prj");
            {
                // Covers loading and saving of the second document, so that a message would be
                // recorded and not wait for a click. Both objects are gone before the saved file
                // is imported.
                fw::RecordingReporter boxes;
                CQuintarDoc other;
                other.LoadProject(kProject.c_str(), kProject.c_str());
                // The sample has no machine, so one is loaded into the second document before it
                // is saved; otherwise there would be nothing to import.
                quintar::LoadMachineModelFile(other, SAMPLES_DIR "/machine/mill3x.zelmdl", kMachineModelFile);
                other.SaveProject(source.c_str());
            }
            before = doc->WorldObjectCount();
            imported = frame->ImportFromProject(source.c_str(), quintar::kImportMachine);
            after = doc->WorldObjectCount();
            modified = doc->IsModified();
            // Pre-defined machines: the dialog's choice is loaded, the machine bit follows.
            frame->RemoveRibbonModes(kModeMachine);
            frame->Openers().Set(32948, [&] {
                frame->LoadMachineModelFile(SAMPLES_DIR "/machine/mill3x.zelmdl", kMachineModelFile);
            });
            Command(frame, 32948);
            predefinedMode = (frame->Ribbon().GetModes() & kModeMachine) != 0;
            doc->SetModifiedFlag(false);
        },
        10);
    EXPECT_EQ(sections, (std::vector<int>{3, 0}));
    EXPECT_TRUE(registeredEnabled);
    EXPECT_FALSE(unregisteredEnabled);
    EXPECT_TRUE(runBefore);
    EXPECT_TRUE(jogOpen);
    EXPECT_FALSE(runWhileJog);
    EXPECT_TRUE(jogClosed);
    EXPECT_TRUE(twoHomes);
    EXPECT_TRUE(imported);
    EXPECT_EQ(before, 0);
    EXPECT_GT(after, 0);
    EXPECT_TRUE(modified);
    EXPECT_TRUE(predefinedMode);
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// Go sets the project's input type and writes the documentation file; Cancel changes nothing.
TEST(QuintarWindow, ProjectDocGoWritesTheFileAndSetsTheInputType) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = folder.Write("mill.prj", Read(kProject));
    const std::string docFile = folder.Path("mill-doc.txt");
    int afterGo = -1, afterCancel = -1;
    RunApp(
        {project},
        [&](CScenarioApp& app) {
            CMainFrame* frame = app.Frame();
            GlVar ctx = frame->ActiveProject()->Context();
            {
                CProjectDoc dialog(frame, ctx);
                dialog.CallAfter([&] {
                    // The list counts from 0 and the engine's input types from 1, so entry 22 must
                    // be stored as 23.
                    static_cast<wxChoice*>(dialog.FindWindow(1835))->SetSelection(22); // VX
                    static_cast<wxTextCtrl*>(dialog.FindWindow(1831))->SetValue(docFile);
                    Settle();
                    wxFileName::Mkdir(STUDIO_SHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
                    Shot(&dialog).SaveFile(wxString(STUDIO_SHOT_DIR) + "/quintar-project-doc.png", wxBITMAP_TYPE_PNG);
                    Click(&dialog, wxID_OK);
                });
                dialog.ShowModal();
            }
            afterGo = ZelAPI_POST_GetCldataInp(ctx);
            {
                CProjectDoc dialog(frame, ctx);
                dialog.CallAfter([&] {
                    // Storing this choice would give 1; the value must still be 23 after Cancel.
                    static_cast<wxChoice*>(dialog.FindWindow(1835))->SetSelection(0);
                    dialog.EndModal(wxID_CANCEL);
                });
                dialog.ShowModal();
            }
            afterCancel = ZelAPI_POST_GetCldataInp(ctx);
        },
        10);
    EXPECT_EQ(afterGo, 23);
    EXPECT_EQ(afterCancel, 23);
    EXPECT_NE(Read(docFile).find("Input type: VX"), std::string::npos);
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// Loads a vendor's machine file into a project without a machine. The objects must be drawn, the
// project must count as changed, the ribbon must show the machine commands, and no message may
// appear.
TEST(QuintarWindow, AVendorMachineIsShownAndMarksTheProject) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string vendor = folder.Write("mill.mch", kVendorMill);
    const std::string project = folder.Write("mill.prj", Read(kProject));
    bool loaded = false, modified = false;
    int before = -1;
    long centre = -1, corner = -1;
    DWORD modes = 0;
    size_t texts = 0;
    int synced = 0, refreshed = 0;
    RunApp(
        {project},
        [&](CScenarioApp& app) {
            CMainFrame* frame = app.Frame();
            CQuintarDoc* doc = frame->ActiveProject();
            ASSERT_NE(doc, nullptr);
            before = doc->WorldObjectCount();
            fw::RecordingReporter boxes;
            // Count how often the load calls the two hooks; a successful load has to call each
            // exactly once.
            frame->SetMachineLoadHooks([&] { ++synced; }, [&] { ++refreshed; });
            loaded = frame->LoadMachineModelFile(vendor.c_str(), kVendorMachineFile);
            // Taken directly after the load, so messages from the later painting would not be
            // counted.
            texts = boxes.Boxes().size();
            CMyglView* view = CChildFrame::Last()->MachineView();
            view->Refresh();
            Settle();
            modified = doc->IsModified();
            modes = frame->Ribbon().GetModes();
            const wxImage shot = Shot(frame);
            wxFileName::Mkdir(STUDIO_SHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            shot.SaveFile(wxString(STUDIO_SHOT_DIR) + "/quintar-vendor-machine.png", wxBITMAP_TYPE_PNG);
            const wxSize size = view->GetClientSize();
            auto pixel = [&](int x, int y) {
                const wxPoint p = view->ClientToScreen(wxPoint(x, y)) - frame->GetScreenPosition();
                return shot.GetRed(p.x, p.y) | (shot.GetGreen(p.x, p.y) << 8) | (shot.GetBlue(p.x, p.y) << 16);
            };
            centre = pixel(size.x / 2, size.y / 2);
            corner = pixel(3, 3);
            doc->SetModifiedFlag(false);
            // The hooks hold references to counters of the test body, and the frame is still to be
            // closed, so they are taken out first.
            frame->SetMachineLoadHooks({}, {});
        },
        10);
    EXPECT_EQ(before, 0);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(texts, 0u);
    EXPECT_EQ(synced, 1);
    EXPECT_EQ(refreshed, 1);
    EXPECT_TRUE(modified);
    EXPECT_EQ(modes & kModeMachine, kModeMachine);
    EXPECT_EQ(corner, 0xCCCCCC) << std::hex << corner;
    EXPECT_NE(centre, 0xCCCCCC) << "the machine is not drawn";
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// The counterpart of the test before: here the project already has a machine, and the load of a
// broken file must fail without touching it.
TEST(QuintarWindow, ARefusedVendorMachineKeepsTheOldMachine) {
    Assertions().clear();
    StudioTestFolder folder;
    std::string text = Read(kProject);
    // The same replacement of 16 characters as in TheMachineViewDrawsTheProjectsWorld, now with
    // the sample's own machine model.
    text.replace(text.find("machineModel = ~"), 16,
                 "machineModel = \"" + std::string(SAMPLES_DIR) + "/machine/mill3x.zelmdl\"");
    const std::string project = folder.Write("machine.prj", text);
    const std::string vendor = folder.Write("broken.mch", "MACHINE\nCOMPONENT\n");
    int before = -1, after = -1;
    bool loaded = true, modified = true;
    DWORD modes = 0;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        CQuintarDoc* doc = frame->ActiveProject();
        ASSERT_NE(doc, nullptr);
        before = doc->WorldObjectCount();
        // Catches the message of a refusal, which would otherwise be a modal box that nobody
        // closes.
        fw::RecordingReporter boxes;
        loaded = frame->LoadMachineModelFile(vendor.c_str(), kVendorMachineFile);
        Settle();
        after = doc->WorldObjectCount();
        modified = doc->IsModified();
        modes = frame->Ribbon().GetModes();
        wxFileName::Mkdir(STUDIO_SHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        Shot(frame).SaveFile(wxString(STUDIO_SHOT_DIR) + "/quintar-vendor-refused.png", wxBITMAP_TYPE_PNG);
    });
    EXPECT_FALSE(loaded);
    // Guards the next check: without a machine at the start, equal counts would prove nothing.
    EXPECT_GT(before, 0);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(modified);
    EXPECT_EQ(modes & kModeMachine, kModeMachine);
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

} // namespace
