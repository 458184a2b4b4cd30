// The machine in the running studio: the sample posted with machine animation on moves the scene to
// the NC's last position and the scene comes back as it was; the standard views; the jog.
#include "ChildFrame.h"
#include "MainFrame.h"
#include "QuintarApp.h"

#include "StudioTestFolder.h"

#include "core/MachineLoad.h"
#include "core/QuintarDoc.h"
#include "core/StudioRibbon.h"
#include "machine/run/ui/MachineRunShell.h"
#include "machine/run/ui/MachineViewControl.h"
#include "machine/run/ui/MachineWindows.h"
#include "runpanes/ui/ExecutePane.h"

#include "fw/Reporter.h"
#include "ui/GridCtrl.h"
#include "vexel/3dCamera.h"
#include "vexel/3dObject.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dWorld.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include <cmath>
#include <map>
#include <string>

// Last: it takes in X11, whose macros break toolkit headers read after it.
#include "StudioWindowKit.h"

using namespace quintar;
using namespace studio_window_kit;

namespace {

std::string MachineModel() {
    return std::string(SAMPLES_DIR) + "/mchfiles/vertical.zelmdl";
}

// What a run may change of the scene, in one comparable text.
std::string SceneState(C3dWorld& world) {
    // The text lists the axes first, then each object ahead of its children, then the number of
    // chains. Six decimals make equal scenes give equal text, so a change of 0.0000001 from a
    // round value does not show, while one of 0.00001 does.
    std::string s;
    // One buffer serves both loops. A longer line is cut at 511 characters and not written past
    // the end.
    char line[512];
    for (POSITION pos = world.m_EngineList.GetHeadPosition(); pos;) {
        // GetNext returns the element at pos and moves pos on, which is why the loop header has no
        // step of its own.
        auto* e = static_cast<C3dObjectEngin*>(world.m_EngineList.GetNext(pos));
        std::snprintf(line, sizeof line, "axis %s %.6f\n", e->m_Name.GetString(), e->m_Home);
        s += line;
    }
    // A std::function, since a plain lambda cannot call itself by name. It captures itself by
    // reference, so it is only usable inside this function.
    std::function<void(C3dObjectArray&)> walk = [&](C3dObjectArray& list) {
        for (int i = 0; i < list.GetCount(); ++i) {
            C3dObject* o = list.GetAt(i);
            float r, g, b, a;
            o->Color.GetColor4f(&r, &g, &b, &a);
            // The parent's name is part of the line, so an object hung under another parent
            // changes the text even if its origin stays. Top-level objects show "-".
            std::snprintf(line, sizeof line, "%s under %s at %.6f %.6f %.6f shown %d colour %.3f %.3f %.3f %.3f\n",
                          o->Name.GetString(), o->Parent ? o->Parent->Name.GetString() : "-", o->Origin[0],
                          o->Origin[1], o->Origin[2], o->ShowObjectFlag, r, g, b, a);
            // Append before going into the children, because the recursion overwrites the shared
            // buffer.
            s += line;
            walk(o->Children);
        }
    };
    walk(world.m_ObjectArray);
    s += "chains " + std::to_string(world.m_ChainArray.GetSize()) + "\n";
    return s;
}

// Gives m_Home of the first axis with this name, or NaN if there is none. NaN equals nothing, not
// even itself, so a missing axis fails EXPECT_DOUBLE_EQ even when both sides are NaN.
double AxisValue(C3dWorld& world, const char* name) {
    for (POSITION pos = world.m_EngineList.GetHeadPosition(); pos;) {
        auto* e = static_cast<C3dObjectEngin*>(world.m_EngineList.GetNext(pos));
        if (e->m_Name == name) return e->m_Home;
    }
    return NAN;
}

// Searches depth first and tests the root itself before its children. The first match wins, and a
// null result means the tree holds no such window.
template <class T> T* FindChild(wxWindow* root) {
    if (auto* t = dynamic_cast<T*>(root)) return t;
    for (wxWindow* child : root->GetChildren())
        if (T* t = FindChild<T>(child)) return t;
    return nullptr;
}

wxImage ViewImage(wxWindow* frame, CMyglView* view) {
    const wxImage shot = Shot(frame);
    // Both positions are in screen coordinates, so their difference is the view's offset inside
    // the frame's picture. This relies on the picture starting at the frame's top left corner.
    const wxPoint at = view->GetScreenPosition() - frame->GetScreenPosition();
    const wxSize size = view->GetClientSize();
    return shot.IsOk() ? shot.GetSubImage(wxRect(at, size)) : wxImage();
}

// The share of pixels whose colour differs by more than a small amount.
double Difference(const wxImage& a, const wxImage& b) {
    // Missing images or unequal sizes count as wholly different. The size test also keeps the loop
    // below from reading past the end of the smaller buffer.
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) return 1;
    long differ = 0;
    const long n = static_cast<long>(a.GetWidth()) * a.GetHeight();
    const unsigned char *pa = a.GetData(), *pb = b.GetData();
    // wxImage stores three bytes per pixel. The channel differences are summed: 8, 8 and 8 make 24
    // and the pixel still counts as equal, 9, 8 and 8 make 25 and it counts as different.
    for (long i = 0; i < n; ++i)
        if (std::abs(pa[3 * i] - pb[3 * i]) + std::abs(pa[3 * i + 1] - pb[3 * i + 1]) +
                std::abs(pa[3 * i + 2] - pb[3 * i + 2]) > 24)
            ++differ;
    return static_cast<double>(differ) / static_cast<double>(n);
}

// The scenario only collects values, and the checks follow once RunApp is back. An ASSERT inside
// the lambda leaves just the lambda, so the start values are chosen to fail later checks: NaN
// positions, an image change of 1, a run change of 0.
TEST(MachineRunWindow, AnimatedRunMovesTheMachineAndTheRestoreBringsItBack) {
    StudioTestFolder folder;
    const std::string project = folder.Write("mill3x.prj", StudioTestFolder::Read(std::string(SAMPLES_DIR) + "/mill3x.prj"));
    const std::string output = folder.Path("mill3x.nc");
    // The list outlives a single test. Entries left by an earlier one would fail the last check
    // here.
    Assertions().clear();
    bool loaded = false, animated = false;
    std::string before, after;
    double atEnd[3] = {NAN, NAN, NAN};
    int paintsBefore = 0, paintsAtEnd = 0;
    double imageChange = 1, runImageChange = 0;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        loaded = frame->LoadMachineModelFile(MachineModel().c_str(), kMachineModelFile);
        ASSERT_TRUE(loaded);
        Command(frame, ID_SHOW_EXECUTE);
        Settle();
        auto* execute = FindChild<CDynamicPaneExecute>(frame);
        ASSERT_NE(execute, nullptr);
        execute->SetMachineAnimation(true);
        animated = execute->MachineAnimation();
        CMyglView* view = CChildFrame::Last()->MachineView();
        // Fit before the first picture is taken: that picture is the reference for both later
        // comparisons, and a camera moved in between would count as a change.
        Command(frame, 34133); // fit all
        Settle();
        C3dWorld* world = frame->ActiveProject()->World();
        ASSERT_NE(world, nullptr);
        before = SceneState(*world);
        const wxImage first = ViewImage(frame, view);
        frame->Runs().panes.inputFile = (std::string(SAMPLES_DIR) + "/mill3x.apt").c_str();
        frame->Runs().panes.outputFile = output.c_str();
        paintsBefore = view->Paints();
        // The hook has to run while the axes still stand at the run's last position. Once the
        // command is back, the scene is expected to equal its state before the run, and 13, 13, 50
        // could no longer be read.
        AfterRunInspection() = [&] {
            atEnd[0] = AxisValue(*world, "X");
            atEnd[1] = AxisValue(*world, "Y");
            atEnd[2] = AxisValue(*world, "Z");
            // Read the counter before the forced repaint below, or that repaint would pass for one
            // made during the run.
            paintsAtEnd = view->Paints();
            // Refresh only marks the view as stale, and Update paints it at once, so the picture
            // shows the axes at their end position.
            view->Refresh(false);
            view->Update();
            Settle(4);
            const wxImage during = ViewImage(frame, view);
            runImageChange = Difference(first, during);
            Keep(frame, "quintar-machine-run.png");
        };
        Command(frame, ID_START_WITHOUT_DEBUGGING);
        // The hook holds references to locals of this lambda, so it must be gone before they are.
        // Dropping it here also means the run has to finish inside the command above.
        AfterRunInspection() = nullptr;
        Settle();
        after = SceneState(*world);
        imageChange = Difference(first, ViewImage(frame, view));
        execute->SetMachineAnimation(false);
        frame->ActiveProject()->SetModifiedFlag(false);
    });
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(animated);
    EXPECT_DOUBLE_EQ(atEnd[0], 13);
    EXPECT_DOUBLE_EQ(atEnd[1], 13);
    EXPECT_DOUBLE_EQ(atEnd[2], 50);
    EXPECT_GT(paintsAtEnd, paintsBefore) << "the view was not painted during the run";
    // A share of 0.001 is 480 pixels of an 800 by 600 view. The limit of 0.002 after the restore
    // leaves room for 960 pixels of drawing noise.
    EXPECT_GT(runImageChange, 0.001) << "the machine did not move on the view";
    EXPECT_EQ(after, before);
    EXPECT_LT(imageChange, 0.002);
    EXPECT_TRUE(wxFileExists(wxString(STUDIO_SHOT_DIR) + "/quintar-machine-run.png"));
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

TEST(MachineRunWindow, StandardViewsTurnTheCameraAndCheckTheirCommand) {
    StudioTestFolder folder;
    const std::string project = folder.Write("mill3x.prj", StudioTestFolder::Read(std::string(SAMPLES_DIR) + "/mill3x.prj"));
    Assertions().clear();
    std::map<std::string, int> types;
    std::map<std::string, wxImage> images;
    std::map<std::string, bool> checked;
    double rotation[3] = {};
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_TRUE(frame->LoadMachineModelFile(MachineModel().c_str(), kMachineModelFile));
        CMyglView* view = CChildFrame::Last()->MachineView();
        Command(frame, 34133);
        Settle();
        // Isometric comes last on purpose: the rotation read after the loop is that of the final
        // view, and the checks expect its -30 and -30.
        const std::pair<const char*, UINT> views[] = {
            {"front", 34164}, {"side", 34165}, {"top", 34166}, {"isometric", 34163}};
        for (const auto& [name, id] : views) {
            Command(frame, id);
            Settle(4);
            types[name] = view->Camera().m_nViewType;
            // Asks the frame for the command's state by hand, as the toolkit does for menus and
            // buttons. The frame's handler writes the check mark into the event, and without one
            // GetChecked stays false.
            wxUpdateUIEvent update(WxCommandId(id));
            update.SetEventObject(frame);
            frame->ProcessWindowEvent(update);
            checked[name] = update.GetChecked();
            images[name] = ViewImage(frame, view);
            Keep(frame, (std::string("quintar-view-") + name + ".png").c_str());
        }
        view->Camera().GetRotationAboutLookAt(&rotation[0], &rotation[1], &rotation[2]);
        frame->ActiveProject()->SetModifiedFlag(false);
    });
    // The view type is the command's distance from 34163: isometric 34163 gives 0, front 34164
    // gives 1, side 34165 gives 2 and top 34166 gives 3.
    EXPECT_EQ(types["isometric"], 0);
    EXPECT_EQ(types["front"], 1);
    EXPECT_EQ(types["side"], 2);
    EXPECT_EQ(types["top"], 3);
    for (const char* name : {"front", "side", "top", "isometric"}) {
        EXPECT_TRUE(checked[name]) << name;
        EXPECT_TRUE(wxFileExists(wxString(STUDIO_SHOT_DIR) + "/quintar-view-" + name + ".png")) << name;
    }
    EXPECT_GT(Difference(images["front"], images["top"]), 0.01);
    EXPECT_GT(Difference(images["side"], images["front"]), 0.01);
    EXPECT_NEAR(rotation[0], -30, 1e-6);
    EXPECT_NEAR(rotation[2], -30, 1e-6);
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

TEST(MachineRunWindow, TheJogMovesTheMachineAndClosesWithItsProject) {
    StudioTestFolder folder;
    const std::string project = folder.Write("mill3x.prj", StudioTestFolder::Read(std::string(SAMPLES_DIR) + "/mill3x.prj"));
    Assertions().clear();
    std::string labels;
    double moved = NAN, expected = NAN;
    double imageChange = 0;
    bool opened = false, closedWithProject = false, background = false;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_TRUE(frame->LoadMachineModelFile(MachineModel().c_str(), kMachineModelFile));
        CMyglView* view = CChildFrame::Last()->MachineView();
        Command(frame, 34133);
        Settle();
        const wxImage first = ViewImage(frame, view);
        Command(frame, 34202);
        Settle();
        // The cast gives null both when no jog window is open and when the window is of another
        // class.
        auto* jog = dynamic_cast<CMachineJog*>(frame->JogWindow());
        ASSERT_NE(jog, nullptr);
        opened = jog->IsShown();
        CMachineJogModel& model = jog->Model();
        int row = -1;
        for (int i = 0; i < model.Count(); ++i) {
            // Each label is followed by a space, which is why the expected text ends in one.
            labels += std::string(model.Label(i).GetString()) + " ";
            if (model.Rows()[static_cast<size_t>(i)].name == "X") row = i;
        }
        // A row of -1 cast to size_t would index far outside the rows below.
        ASSERT_GE(row, 0);
        CJogSliderCtrl* slider = jog->Panel()->Slider(row);
        background = slider->GetBackgroundColour() == CJogSliderCtrl::Background();
        const int position = slider->GetMax() / 4;
        slider->SetValue(position);
        // SetValue moves the thumb without sending an event, so the jog would not notice. The
        // event is built and sent by hand, with the same position.
        wxCommandEvent event(wxEVT_SLIDER, slider->GetId());
        event.SetEventObject(slider);
        event.SetInt(position);
        slider->ProcessWindowEvent(event);
        Settle();
        const JogRow& x = model.Rows()[static_cast<size_t>(row)];
        // Slider positions are whole steps counted from the axis minimum. With a step of 0.5 and a
        // minimum of -100, position 40 stands for -80.
        expected = position * x.step + x.minimum;
        moved = AxisValue(*frame->ActiveProject()->World(), "X");
        imageChange = Difference(first, ViewImage(frame, view));
        Keep(frame, "quintar-machine-jog.png");
        // Everything that needs the world, the model or the slider is done by now. After
        // CloseProject the jog is expected to be gone, so jog, model, slider and x must not be
        // used below.
        frame->ActiveProject()->SetModifiedFlag(false);
        frame->ActiveProject()->CloseProject();
        Settle();
        closedWithProject = frame->JogWindow() == nullptr;
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(labels, "X Y Z ");
    EXPECT_TRUE(background);
    EXPECT_DOUBLE_EQ(moved, expected);
    EXPECT_GT(imageChange, 0.001) << "the view did not follow the slider";
    EXPECT_TRUE(closedWithProject);
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// Follows one window through a trial of a row, a reset, a refused save and a good save. The order
// matters: the home list is counted between the two saves, when it must still be empty.
TEST(MachineRunWindow, HomeDefinitionTriesRowsOnTheViewAndWritesOnlyGoodRows) {
    StudioTestFolder folder;
    const std::string project = folder.Write("mill3x.prj", StudioTestFolder::Read(std::string(SAMPLES_DIR) + "/mill3x.prj"));
    Assertions().clear();
    std::string headers, refused, boxText;
    double tested = NAN, reset = NAN, before = NAN;
    bool openAfterRefusal = false, written = false;
    int homesAfterRefusal = -1;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_TRUE(frame->LoadMachineModelFile(MachineModel().c_str(), kMachineModelFile));
        GlVar ctx = frame->ActiveProject()->Context();
        C3dWorld* world = frame->ActiveProject()->World();
        before = AxisValue(*world, "X");
        auto* home = dynamic_cast<CHome*>(frame->OpenHomeWindow());
        ASSERT_NE(home, nullptr);
        Settle();
        CHomeDefinitionModel& model = home->Model();
        for (int c = 0; c < model.ColumnCount(); ++c)
            headers += std::string(model.Header(c).GetString()) + " ";
        int xColumn = -1;
        // After column 0 the columns come in pairs per axis, so a step of 2 visits the first of
        // each pair. The axis value goes into xColumn and its companion into the column after it.
        for (int c = 1; c < model.ColumnCount(); c += 2)
            if (model.Header(c) == "X") xColumn = c;
        ASSERT_GT(xColumn, 0);
        // The comma separates two names, so OnAddHomes makes two rows, PARK in row 0 and CHANGE in
        // row 1.
        home->NamesEdit()->ChangeValue("PARK,CHANGE");
        home->OnAddHomes();
        CGridCtrl* grid = home->Grid();
        ASSERT_EQ(grid->Model().GetRowCount(), 2);
        grid->Model().WriteCell(0, xColumn, "25");
        grid->Model().WriteCell(0, xColumn + 1, "1");
        // This cell is no number and has to make the first save fail, although row 0 is good.
        grid->Model().WriteCell(1, xColumn, "x");
        grid->UpdateFromModel();
        // The test is made with the cursor on row 0, the row that holds the 25 expected on the X
        // axis.
        grid->SetGridCursor(0, 0);
        home->OnTestHome();
        tested = AxisValue(*world, "X");
        Keep(frame, "quintar-machine-home.png");
        home->OnResetAxes();
        reset = AxisValue(*world, "X");
        {
            // Message boxes are recorded only within this block, so the good save further down
            // runs without the recorder.
            fw::RecordingReporter boxes;
            home->OnSaveHomes();
            if (!boxes.Boxes().empty()) boxText = boxes.Boxes().front().request.text.GetString();
        }
        refused = home->LastMessage().GetString();
        openAfterRefusal = !home->IsWindowDestroyed();
        // Starts from 0 only here, so -1 still tells that the scenario never got this far. The
        // list is linked through next and ends at null.
        homesAfterRefusal = 0;
        for (const ZelHomeItem* item = ZelAPI_POST_GetHomeList(ctx); item; item = item->next)
            ++homesAfterRefusal;
        // An empty cell is accepted where "x" was not, so CHANGE can be saved without an X value.
        grid->Model().WriteCell(1, xColumn, "");
        grid->UpdateFromModel();
        home->OnSaveHomes();
        const ZelHome* park = ZelAPI_POST_GetHomeByName(ctx, "PARK");
        // A count of 1 shows that just the one filled axis was stored for PARK. The null test
        // comes first, since the lookup may find nothing.
        written = park && park->count == 1 && park->values[0] == 25 && ZelAPI_POST_GetHomeByName(ctx, "CHANGE");
        frame->ActiveProject()->SetModifiedFlag(false);
    });
    EXPECT_NE(headers.find("P(X)"), std::string::npos) << headers;
    EXPECT_DOUBLE_EQ(tested, 25);
    EXPECT_DOUBLE_EQ(reset, before);
    EXPECT_EQ(refused, "x Must be a real number");
    EXPECT_EQ(boxText, refused);
    EXPECT_TRUE(openAfterRefusal);
    // Zero, not one: a bad row holds back the good rows too, so PARK must not be written when
    // CHANGE is refused.
    EXPECT_EQ(homesAfterRefusal, 0);
    EXPECT_TRUE(written);
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// Hands the view a made-up event and returns after it is handled; the real pointer stays where it
// is. The flag says whether the left button is held: true for press and motion, false for release.
void Mouse(wxWindow* view, wxEventType type, int x, int y, bool left) {
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    event.m_leftDown = left;
    event.SetEventObject(view);
    view->ProcessWindowEvent(event);
}

TEST(MachineRunWindow, ZoomWindowDrawsItsBandAndDragsTurnTheCamera) {
    StudioTestFolder folder;
    const std::string project = folder.Write("mill3x.prj", StudioTestFolder::Read(std::string(SAMPLES_DIR) + "/mill3x.prj"));
    Assertions().clear();
    bool armed = false, disarmed = false, stillArmedAfterTinyBand = false;
    long bandPixel = -1;
    double focalBefore = 0, focalAfter = 0, focalAfterTiny = 0;
    double eyeMoved = 0, zoomedIn = 0, zoomedOut = 0, wheeled = 0;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_TRUE(frame->LoadMachineModelFile(MachineModel().c_str(), kMachineModelFile));
        CMyglView* view = CChildFrame::Last()->MachineView();
        Command(frame, 34133);
        Settle();
        C3dCamera& camera = view->Camera();
        focalBefore = camera.GetFocalLength();
        Command(frame, 34169);
        armed = view->Control().ZoomWindowArmed();
        Mouse(view, wxEVT_LEFT_DOWN, 60, 80, true);
        Mouse(view, wxEVT_MOTION, 260, 230, true);
        view->Update();
        Settle(4);
        // Take the picture before the release, which ends the band.
        const wxImage shot = ViewImage(frame, view);
        // The band runs from 60,80 to 260,230, so 160,80 is the middle of its top edge. Red is
        // packed into the lowest byte, and -1 remains if there was no picture.
        if (shot.IsOk()) bandPixel = shot.GetRed(160, 80) | (shot.GetGreen(160, 80) << 8) | (shot.GetBlue(160, 80) << 16);
        Keep(frame, "quintar-view-zoom-window.png");
        Mouse(view, wxEVT_LEFT_UP, 260, 230, false);
        Settle(4);
        focalAfter = camera.GetFocalLength();
        disarmed = !view->Control().ZoomWindowArmed();
        // A band of a pixel or two changes nothing.
        Command(frame, 34169);
        // One pixel by two is too small for a zoom window, so the focal length must stay and the
        // command must remain armed for another try.
        Mouse(view, wxEVT_LEFT_DOWN, 100, 100, true);
        Mouse(view, wxEVT_MOTION, 101, 102, true);
        Mouse(view, wxEVT_LEFT_UP, 101, 102, false);
        focalAfterTiny = camera.GetFocalLength();
        stillArmedAfterTinyBand = view->Control().ZoomWindowArmed();
        // Sent while still armed, the command switches the zoom window off. Otherwise the next
        // left drag would draw a band instead of turning the camera.
        Command(frame, 34169);
        Settle(4);
        // A left drag turns the camera about its look-at point.
        double before[3], after[3];
        camera.GetEyePos(&before[0], &before[1], &before[2]);
        Mouse(view, wxEVT_LEFT_DOWN, 200, 200, true);
        Mouse(view, wxEVT_MOTION, 240, 210, true);
        Mouse(view, wxEVT_LEFT_UP, 240, 210, false);
        camera.GetEyePos(&after[0], &after[1], &after[2]);
        eyeMoved = std::hypot(after[0] - before[0], after[1] - before[1], after[2] - before[2]);
        // Zoom in and out by the commands and by the wheel (orthographic: no corner guard).
        const double f0 = camera.GetFocalLength();
        Command(frame, 34167);
        // Each step changes the current focal length by a tenth of itself, so in and out do not
        // cancel: 0.9, then 0.9 * 1.1 = 0.99 of f0.
        zoomedIn = camera.GetFocalLength() / f0;
        Command(frame, 34168);
        zoomedOut = camera.GetFocalLength() / f0;
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        // Rotation equal to delta is one notch, and its positive sign means zoom in.
        wheel.m_wheelRotation = 120;
        wheel.m_wheelDelta = 120;
        wheel.SetEventObject(view);
        // A new base, as the camera now stands at 0.99 of f0.
        const double f1 = camera.GetFocalLength();
        view->ProcessWindowEvent(wheel);
        wheeled = camera.GetFocalLength() / f1;
        frame->ActiveProject()->SetModifiedFlag(false);
    });
    EXPECT_TRUE(armed);
    EXPECT_EQ(bandPixel, 0xFFFFFF) << std::hex << bandPixel;
    EXPECT_LT(focalAfter, focalBefore);
    EXPECT_TRUE(disarmed);
    EXPECT_DOUBLE_EQ(focalAfterTiny, focalAfter);
    EXPECT_TRUE(stillArmedAfterTinyBand);
    EXPECT_GT(eyeMoved, 1);
    // These ratios hold only clear of the lower limit of 1 for the focal length. The smallest
    // value reached is 0.99 * 0.9 = 0.891 of f0, so f0 must be above about 1.13.
    EXPECT_NEAR(zoomedIn, 0.9, 1e-9);
    EXPECT_NEAR(zoomedOut, 0.99, 1e-9);
    EXPECT_NEAR(wheeled, 0.9, 1e-9);
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

} // namespace
