// dravik started for real on a small machine (a base, a slide on X, a table turning about Z): the
// Machine Motion window gives the slide its axis and the slider moves it; the Macro window's Test
// turns the table and Reset turns it back.
#include "MachineJogDlg.h"
#include "TableDlgs.h"
#include "TurretDlg.h"
#include "assembly/ui/AssemblyDialogs.h"
#include "TrackPage.h"
#include "MacroDlg.h"
#include "MainFrame.h"
#include "MimicAnimation.h"
#include "ModelAccess.h"
#include "MotionDlg.h"
#include "MyglApp.h"
#include "MyglDoc.h"
#include "MyglView.h"

#include "core/BuilderIds.h"

#include "fw/FileRequest.h"
#include "fw/Reporter.h"
#include "vexel/3dObjectTrack.h"

#include "ui/Commands.h"
#include "ui/GLViewCanvas.h"
#include "ui/GridCtrl.h"
#include "ui/TreeGridCtrl.h"
#include "ui/TabHost.h"
#include "vexel/3dCamera.h"
#include "vexel/3dCollision.h"
#include "vexel/3dHomePosition.h"
#include "vexel/3dMachineFunction.h"
#include "vexel/3dMacro.h"
#include "vexel/3dVariable.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/Vexel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <GL/glu.h>
// Last: it takes in X11, whose macros break toolkit headers read after it.
#include "BuilderWindowKit.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace {

using namespace builder_window_kit;

namespace fs = std::filesystem;

// Adds a coloured cube of equal sides to the world, under the given parent or at the top when
// parent is null. The position is written both as numbers and as expression text, so the two agree
// in the saved model.
C3dObjectCube* Cube(C3dWorld& world, const char* name, C3dObject* parent, double x, double y, double z,
                    double size, float r, float g, float b) {
    auto* cube = new C3dObjectCube;
    cube->Name = name;
    cube->SetSize(size, size, size);
    cube->Color.SetColor4f(r, g, b, 1);
    world.AddObject(cube, parent);
    const double at[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        cube->Origin[i] = at[i];
        cube->OriginExpr[i].Format("%g", at[i]);
    }
    return cube;
}

// The machine: a grey base, a red slide without axis yet, a blue table on the base turning about Z.
void WriteMachine(const std::string& path) {
    // This world exists only to be saved. The tests reach the machine through the file that dravik
    // opens, so they look their objects up again by name in the document's world.
    C3dWorld world;
    C3dObject* base = Cube(world, "BASE", nullptr, 0, 0, 0, 20, 0.6f, 0.6f, 0.6f);
    Cube(world, "SLIDE", base, 0, 0, 15, 8, 0.9f, 0.1f, 0.1f);
    C3dObject* table = Cube(world, "TABLE", base, 0, 20, 12, 10, 0.1f, 0.2f, 0.9f);
    auto* axis = new C3dObjectEnginRotary;
    axis->m_Name = axis->m_RegName = "C";
    axis->m_Channel = "1";
    axis->m_DirectionFace = new CAttachFaceEdit(0, 0, 1);
    axis->m_CenterPoint = new CAttachPointEdit(0, 0, 0);
    // The same axis object becomes the table's engine and an entry of the world's engine list. The
    // tests find it through the list under the name C and read its m_Home to see how far the table
    // has turned.
    table->Engine = axis;
    world.m_EngineList.Append(axis);
    world.m_EngineList.SetIndex();
    C3dCamera camera;
    CString error;
    // ASSERT needs a function returning void, and that is why the path comes in as an argument and
    // nothing is returned.
    ASSERT_TRUE(world.SaveWorldFile(path.c_str(), &camera, &error)) << error.GetString();
}

// Gives the mouse position at which a world point appears, using the camera's current matrices and
// viewport. The matrices are copied into double arrays because gluProject takes doubles.
wxPoint Project(CMyglView* view, const double p[3]) {
    C3dCamera& c = view->Camera();
    double model[16], projection[16];
    for (int i = 0; i < 16; ++i)
        model[i] = c.m_dModelview[i], projection[i] = c.m_dProjection[i];
    double x = 0, y = 0, z = 0;
    gluProject(p[0], p[1], p[2], model, projection, c.m_nViewport, &x, &y, &z);
    // gluProject measures Y from the bottom of the viewport and mouse events from the top. In a
    // viewport 600 high, a projected y of 150 becomes 450.
    return wxPoint(static_cast<int>(x), c.m_nViewport[3] - static_cast<int>(y));
}

// Counts differing colour bytes, not pixels: a pixel that changes in all three channels adds 3, so
// the threshold of 200 used below takes at least 67 changed pixels. Images of different size give
// -1, which fails the checks for a change and those for equality alike.
int Differing(const wxImage& a, const wxImage& b) {
    if (a.GetSize() != b.GetSize()) return -1;
    int n = 0;
    const unsigned char *p = a.GetData(), *q = b.GetData();
    for (int i = 0; i < a.GetWidth() * a.GetHeight() * 3; ++i)
        n += p[i] != q[i];
    return n;
}

// Returns the first open top-level window of type T, or null. Windows being deleted are passed
// over because the toolkit destroys top-level windows with a delay, and a closed dialog may still
// be in the list.
template <class T> T* OpenWindow() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* t = dynamic_cast<T*>(w); t && !t->IsBeingDeleted()) return t;
    return nullptr;
}

// Each test starts the application on a freshly written model in its own directory, which is
// removed afterwards. No test depends on changes another one made to the machine.
class MotionWindows : public ::testing::Test {
protected:
    void SetUp() override {
        dir = StartWindowTest("dravik motion");
        model = (dir / "machine.zelmdl").string();
        // A failed save is a fatal failure during SetUp, on which googletest skips the test body.
        WriteMachine(model);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Waits until exactly one document is open and a model view is active, then fits the machine
    // into the view so that it can be clicked and compared in images. The result can be null after
    // a failed wait, so callers assert on it first.
    static CMyglView* OpenedView(CScriptedApp& app) {
        EXPECT_TRUE(WaitUntil(
            [&] { return app.GetDocManager()->GetDocumentsVector().size() == 1 && GetActiveModelView(); }));
        Pump(300);
        CMyglView* view = GetActiveModelView();
        if (view) view->FitAll();
        return view;
    }

    fs::path dir;
    std::string model;
};

TEST_F(MotionWindows, ClickTheSlideComputeAndDragTheSlider) {
    // The lambda drives the running application. An ASSERT inside it returns from the lambda
    // alone, and the exit code is checked separately once the application has ended.
    const int code = RunDravik({model}, [&](CScriptedApp& app) {
        CMyglView* view = OpenedView(app);
        ASSERT_NE(view, nullptr);
        C3dWorld* world = view->GetModelDocument()->GetWorld();
        C3dObject* slide = world->FindObject("SLIDE");
        ASSERT_NE(slide, nullptr);
        wxCommandEvent start(wxEVT_MENU, WxCommandId(dravik::ID_MOTION));
        TheMainFrame()->ProcessWindowEvent(start);
        auto* dlg = OpenWindow<CMotionModelessDlg>();
        ASSERT_NE(dlg, nullptr);
        Pump(200);

        // A click on the slide in the view loads it with a new axis.
        Draw(view);
        double at[3];
        slide->GetOrigin(&at[0], &at[1], &at[2], 1);
        // Projection uses the camera as it stands, hence the drawing just before: a click computed
        // from stale matrices could miss the slide.
        const wxPoint p = Project(view, at);
        // Button down and up at the same point make a click; movement in between could be taken as
        // a drag.
        view->OnLButtonDown(false, false, p.x, p.y);
        view->OnLButtonUp(p.x, p.y);
        Pump(100);
        ASSERT_EQ(dlg->Presenter().EditedObject, slide) << p.x << "," << p.y;
        ASSERT_NE(slide->Engine, nullptr);
        // The tabs follow the engine: a tab chosen by the user is refused.
        auto* tabs = dynamic_cast<CTabHost*>(dlg->FindWindow(2358));
        ASSERT_NE(tabs, nullptr);
        EXPECT_FALSE(tabs->SetCurSel(1));
        EXPECT_EQ(tabs->GetCurSel(), 0);

        // Named in its row, then Compute.
        ASSERT_TRUE(dlg->Presenter().OnPropertyChanged(dravik::RowEngineName, "X"));
        auto* compute = dynamic_cast<wxButton*>(dlg->FindWindow(dravik::kComputeButton));
        ASSERT_NE(compute, nullptr);
        // The event is built by hand and processed at once, so the handler has run when
        // ProcessWindowEvent returns. The button is set as its source, as in a real click.
        wxCommandEvent click(wxEVT_BUTTON, dravik::kComputeButton);
        click.SetEventObject(compute);
        compute->ProcessWindowEvent(click);
        Pump(100);
        // After Compute the list must hold the very object that the click gave the slide, found
        // under its new name.
        EXPECT_EQ(world->m_EngineList.Find("X"), slide->Engine);

        const wxImage before = Draw(view);
        // SetValue moves the thumb without sending an event, so the slider event that a user's
        // drag would cause is made separately with the same position.
        dlg->Slider()->SetValue(60);
        wxCommandEvent moved(wxEVT_SLIDER, dlg->Slider()->GetId());
        moved.SetInt(60);
        moved.SetEventObject(dlg->Slider());
        dlg->Slider()->ProcessWindowEvent(moved);
        Pump(100);
        // The slider position is not the axis value itself: position 60 stands for 20 here.
        EXPECT_DOUBLE_EQ(slide->Engine->m_Home, 20);
        const wxImage after = Draw(view);
        EXPECT_GT(Differing(before, after), 200);
        Shot(after, "motion-slider.png");
        dlg->Raise();
        Pump(300);
        Shot(Capture(dlg), "motion-dialog.png");
        dlg->Close();
        Pump(100);
    });
    EXPECT_EQ(code, 0);
}

TEST_F(MotionWindows, MacroTestTurnsTheTableAndResetTurnsItBack) {
    const int code = RunDravik({model}, [&](CScriptedApp& app) {
        CMyglView* view = OpenedView(app);
        ASSERT_NE(view, nullptr);
        C3dWorld* world = view->GetModelDocument()->GetWorld();
        C3dObjectEngin* c = world->m_EngineList.Find("C");
        ASSERT_NE(c, nullptr);
        const wxImage start = Draw(view);

        // The dialog is created on the heap and shown without its own event loop, so the test can
        // call its handlers directly; Destroy at the end disposes of it.
        auto* dlg = new CDialogMacroDlg(TheMainFrame());
        dlg->Show();
        Pump(100);
        dlg->Presenter().OnInitDialog();
        // The text is set after OnInitDialog so that initialising cannot replace it, and ShowState
        // then carries it into the controls. The AXIS line adds 45 to the current value of C.
        dlg->Presenter().MacroText = "TURN/*\r\nMIMIC(AXIS, \"C\", INCR, 45)\r\nMIMIC(REFRESH)\r\nRETURN";
        dlg->ShowState();
        // A second Test that arrives while the macro runs is refused.
        auto* test = dynamic_cast<wxButton*>(dlg->FindWindow(2507));
        ASSERT_NE(test, nullptr);
        // QueueEvent takes ownership of the event, so it is allocated here and not deleted. It
        // waits in the queue until events are next processed, while OnTest below is called
        // directly.
        auto* posted = new wxCommandEvent(wxEVT_BUTTON, 2507);
        posted->SetEventObject(test);
        test->GetEventHandler()->QueueEvent(posted);
        dlg->OnTest();
        Pump(100);
        // This also shows that the queued Test had no effect: the macro works by increment, so a
        // second run would have left 90.
        EXPECT_DOUBLE_EQ(c->m_Home, 45);
        EXPECT_EQ(dravik::MimicUndoCount(world), 2);
        EXPECT_TRUE(dlg->Presenter().ResetShown);
        const wxImage turned = Draw(view);
        EXPECT_GT(Differing(start, turned), 200);
        Shot(turned, "macro-test.png");

        dlg->OnReset();
        Pump(100);
        EXPECT_DOUBLE_EQ(c->m_Home, 0);
        // Reset must restore the picture byte for byte, not just the number in m_Home.
        EXPECT_EQ(Differing(start, Draw(view)), 0);
        dlg->Destroy();
        Pump(100);
    });
    EXPECT_EQ(code, 0);
}

TEST_F(MotionWindows, JogSliderTurnsTheTableAndTheCommandToggles) {
    const int code = RunDravik({model}, [&](CScriptedApp& app) {
        CMyglView* view = OpenedView(app);
        ASSERT_NE(view, nullptr);
        C3dWorld* world = view->GetModelDocument()->GetWorld();
        C3dObjectEngin* c = world->m_EngineList.Find("C");
        ASSERT_NE(c, nullptr);
        wxCommandEvent jog(wxEVT_MENU, WxCommandId(dravik::ID_MACHINE_JOG));
        TheMainFrame()->ProcessWindowEvent(jog);
        auto* dlg = OpenWindow<CMachineJogDlg>();
        ASSERT_NE(dlg, nullptr);
        Pump(200);
        // The table's C is the one axis in the model, since the slide has no engine yet.
        ASSERT_EQ(dlg->Presenter().Panel.AxisCount(), 1);
        wxSlider* slider = dlg->Slider(0);
        ASSERT_NE(slider, nullptr);
        // Held by reference, so the range, unit and text read further down are the panel's current
        // ones, also after the slider has moved.
        const dravik::JogAxis& axis = dlg->Presenter().Panel.Axes[0];
        EXPECT_EQ(slider->GetMax(), axis.Range);
        const wxImage before = Draw(view);
        // Ninety steps from the present position keep the test independent of where the slider
        // starts. The expected value is the position times the unit, plus the axis minimum.
        const int position = axis.SliderPos + 90;
        slider->SetValue(position);
        wxCommandEvent moved(wxEVT_SLIDER, slider->GetId());
        moved.SetInt(position);
        moved.SetEventObject(slider);
        slider->ProcessWindowEvent(moved);
        Pump(100);
        EXPECT_NEAR(c->m_Home, position * axis.Unit + axis.Minimum, 1e-9);
        // The formula above would also hold for a hardly moved axis, so this makes sure the table
        // turned far enough to show in the image.
        EXPECT_GT(c->m_Home, 80);
        EXPECT_EQ(dlg->ValueBox(0)->GetValue(), wxString(axis.ValueText.GetString()));
        const wxImage after = Draw(view);
        EXPECT_GT(Differing(before, after), 200);
        Shot(after, "jog-view.png");
        dlg->Raise();
        Pump(300);
        Shot(Capture(dlg), "jog.png");
        // Escape leaves it open; the command closes it.
        dlg->OnCancel();
        Pump(50);
        EXPECT_NE(OpenWindow<CMachineJogDlg>(), nullptr);
        // The same command that opened the dialog closes it when sent again. The pumping
        // afterwards gives the delayed destruction time to finish.
        TheMainFrame()->ProcessWindowEvent(jog);
        Pump(200);
        EXPECT_EQ(OpenWindow<CMachineJogDlg>(), nullptr);
    });
    EXPECT_EQ(code, 0);
}

TEST_F(MotionWindows, HomePositionsAreAddedTestedAndStored) {
    const int code = RunDravik({model}, [&](CScriptedApp& app) {
        CMyglView* view = OpenedView(app);
        ASSERT_NE(view, nullptr);
        C3dWorld* world = view->GetModelDocument()->GetWorld();
        C3dObjectEngin* c = world->m_EngineList.Find("C");
        ASSERT_NE(c, nullptr);
        wxCommandEvent open(wxEVT_MENU, WxCommandId(dravik::ID_HOME_POSITION));
        TheMainFrame()->ProcessWindowEvent(open);
        auto* dlg = OpenWindow<CHomePostionDlg>();
        ASSERT_NE(dlg, nullptr);
        // A second command brings the same dialog to the front.
        TheMainFrame()->ProcessWindowEvent(open);
        // Windows are counted instead of searched for, because OpenWindow would stop at the first
        // match and hide a second dialog.
        int open_dialogs = 0;
        for (wxWindow* w : wxTopLevelWindows)
            open_dialogs += dynamic_cast<CHomePostionDlg*>(w) && !w->IsBeingDeleted();
        EXPECT_EQ(open_dialogs, 1);
        // Presses a button of the dialog by its id and lets the resulting events run. A missing
        // button ends only this helper, not the test around it.
        auto click = [&](int id) {
            auto* button = dynamic_cast<wxButton*>(dlg->FindWindow(id));
            ASSERT_NE(button, nullptr);
            wxCommandEvent e(wxEVT_BUTTON, id);
            e.SetEventObject(button);
            button->ProcessWindowEvent(e);
            Pump(50);
        };
        click(2666);
        CGridModel& grid = dlg->Presenter().Grid();
        ASSERT_EQ(grid.GetRowCount(), 1);
        // The cells are written into the grid model, and UpdateFromModel then brings the visible
        // grid in line. The 45 in column 1 is the value that C takes when the row is tested.
        grid.WriteCell(0, 0, "LOAD");
        grid.WriteCell(0, 1, "45");
        grid.WriteCell(0, 2, "1");
        dlg->Grid()->UpdateFromModel();
        // The current cell is set in the model and the cursor in the visible grid, so both agree
        // on row 0 as the one to test.
        grid.SetCurrentCell(0, 0);
        dlg->Grid()->SetGridCursor(0, 0);
        click(2507);
        EXPECT_DOUBLE_EQ(c->m_Home, 45);
        // The button that undoes the test is expected to be visible once a position has been
        // tried; pressing it returns C from 45 to 0.
        EXPECT_TRUE(dlg->FindWindow(2668)->IsShown());
        dlg->Raise();
        Pump(300);
        Shot(Capture(dlg), "homes.png");
        click(2668);
        EXPECT_DOUBLE_EQ(c->m_Home, 0);
        dlg->OnOK();
        Pump(100);
        // The stored position is looked for in the world after OK, because the dialog's own grid
        // is gone by then.
        ASSERT_EQ(world->m_HomePostinArray.GetArrayLen(), 1);
        EXPECT_EQ(world->m_HomePostinArray.GetHomePostinLine(0)->GetName(), "LOAD");
        EXPECT_EQ(OpenWindow<CHomePostionDlg>(), nullptr);
    });
    EXPECT_EQ(code, 0);
}

TEST_F(MotionWindows, VariablesCloseReplacesTheModelsVariables) {
    const int code = RunDravik({model}, [&](CScriptedApp& app) {
        CMyglView* view = OpenedView(app);
        ASSERT_NE(view, nullptr);
        C3dWorld* world = view->GetModelDocument()->GetWorld();
        CEditParametricDlg dlg(TheMainFrame());
        wxTimer driver;
        // DoModal does not return until the dialog ends, so the dialog's work is done from a timer
        // that fires inside the modal loop.
        driver.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            dlg.Presenter().OnNew();
            CGridModel& grid = dlg.Presenter().Grid();
            grid.WriteCell(0, 0, "LIFT");
            grid.WriteCell(0, 1, "12");
            grid.WriteCell(0, 2, "table lift");
            dlg.Grid()->UpdateFromModel();
            Pump(200);
            Shot(Capture(&dlg), "variables.png");
            // Ends the modal loop. Without it DoModal below would not return and the test would
            // hang.
            dlg.OnOK();
        });
        // Has to be started before DoModal, as nothing after that call runs while the dialog is
        // open. It fires once, so one variable is added.
        driver.StartOnce(300);
        EXPECT_EQ(dlg.DoModal(), 1);
        ASSERT_EQ(world->m_VariableArray.GetCount(), 1);
        EXPECT_EQ(world->m_VariableArray.GetItemFromIndex(0)->m_strValue, "12");
        // The change must also mark the document as modified, so that closing can ask about
        // saving.
        EXPECT_TRUE(view->GetModelDocument()->IsModelModified());
    });
    EXPECT_EQ(code, 0);
}

TEST_F(MotionWindows, TrackPageImportsPointsAndBuildsTheCurveOnCompute) {
    {
        // The inner block closes the stream, so the file is completely written before the
        // application reads it. It holds a heading line and three points, each with a position and
        // a direction along +Z.
        std::ofstream out(dir / "track.txt");
        out << "X,Y,Z,I,J,K\n0,0,15,0,0,1\n10,0,15,0,0,1\n20,5,15,0,0,1\n";
    }
    const int code = RunDravik({model}, [&](CScriptedApp& app) {
        CMyglView* view = OpenedView(app);
        ASSERT_NE(view, nullptr);
        C3dWorld* world = view->GetModelDocument()->GetWorld();
        C3dObject* slide = world->FindObject("SLIDE");
        ASSERT_NE(slide, nullptr);
        wxCommandEvent start(wxEVT_MENU, WxCommandId(dravik::ID_MOTION));
        TheMainFrame()->ProcessWindowEvent(start);
        auto* dlg = OpenWindow<CMotionModelessDlg>();
        ASSERT_NE(dlg, nullptr);
        Pump(200);
        int stop = 0;
        dlg->Presenter().OnObjectPicked(slide, stop);
        // Option 2 of the axis type leads to page 2 of the tabs, and the cast below depends on
        // that. The check on TrackLoaded confirms that the page has been filled.
        ASSERT_TRUE(dlg->Presenter().OnOptionChosen(dravik::RowAxisType, 2));
        Pump(200);
        auto& page = static_cast<dravik::CMotionPointVec&>(dlg->Presenter().TabHost->Page(2));
        ASSERT_EQ(page.TrackLoaded, 1);
        // These two take the place of the message box and the file dialog: a question is answered
        // with yes, and the file choice yields track.txt. Real dialogs would wait for a user.
        // Neither object is passed on, so they have to stay in scope during the import.
        fw::RecordingReporter reporter;
        reporter.Answer(IDYES);
        fw::ScriptedFileRequests files;
        files.Choose(CString(dir.c_str()), {"track.txt"});
        wxWindow* tabs = dlg->FindWindow(2358);
        ASSERT_NE(tabs, nullptr);
        auto* import = dynamic_cast<wxButton*>(tabs->FindWindow(dravik::kImportButton));
        ASSERT_NE(import, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, dravik::kImportButton);
        click.SetEventObject(import);
        import->ProcessWindowEvent(click);
        Pump(100);
        // The grid has one row more than the file has points; m_NumOfPoint, checked after the
        // commit, counts the three points alone.
        ASSERT_EQ(page.PointGrid().GetRowCount(), 4);
        ASSERT_TRUE(dlg->Presenter().OnPropertyChanged(dravik::RowEngineName, "T"));
        // The commit turns the grid's rows into the slide's engine. The cast to the track type and
        // the check on m_pTrack show that the right kind of axis was made and its curve built.
        ASSERT_TRUE(dlg->Presenter().CommitEngine());
        auto* track = dynamic_cast<C3dObjectPointVecTrack*>(slide->Engine);
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(track->m_NumOfPoint, 3);
        EXPECT_NE(track->m_pTrack, nullptr);
        dlg->Raise();
        Pump(300);
        Shot(Capture(dlg), "track-page.png");
        dlg->Close();
        Pump(100);
    });
    EXPECT_EQ(code, 0);
}

TEST_F(MotionWindows, MachineFunctionTestTurnsTheTableAndOkStoresTheRow) {
    const int code = RunDravik({model}, [&](CScriptedApp& app) {
        CMyglView* view = OpenedView(app);
        ASSERT_NE(view, nullptr);
        C3dWorld* world = view->GetModelDocument()->GetWorld();
        C3dObjectEngin* c = world->m_EngineList.Find("C");
        ASSERT_NE(c, nullptr);
        // Add returns the index of the new macro, through which it is fetched again to receive its
        // lines. The macro is in the world before the dialog opens, so the function row can refer
        // to it.
        const int i = world->m_MacroArray.Add("");
        C3dMacro* macro = world->m_MacroArray.GetItemFromIndex(i);
        for (const char* line : {"TURN/*", "MIMIC(AXIS, \"C\", INCR, 45)", "MIMIC(REFRESH)", "RETURN"})
            macro->m_BodyLines.Add(line);
        wxCommandEvent open(wxEVT_MENU, WxCommandId(dravik::ID_MACHINE_FUNCTIONS));
        TheMainFrame()->ProcessWindowEvent(open);
        auto* dlg = OpenWindow<CMachFuncsDlg>();
        ASSERT_NE(dlg, nullptr);
        // Finds the button by id, sends it a click and pumps briefly so that the effects are in
        // place before the next check. It captures dlg by reference and must not be used after the
        // dialog has closed.
        auto click = [&](int id) {
            auto* button = dynamic_cast<wxButton*>(dlg->FindWindow(id));
            ASSERT_NE(button, nullptr);
            wxCommandEvent e(wxEVT_BUTTON, id);
            e.SetEventObject(button);
            button->ProcessWindowEvent(e);
            Pump(50);
        };
        click(dravik::kMachFuncAdd);
        dravik::CMyGridCtrl& grid = dlg->Presenter().Grid();
        ASSERT_EQ(grid.GetRowCount(), 1);
        grid.WriteCell(0, dravik::ColFunction, "INDEX");
        grid.WriteCell(0, dravik::ColObject, "TABLE");
        grid.WriteCell(0, dravik::ColMacro, "TURN/1");
        grid.SetCurrentCell(0, dravik::ColMacro);
        dlg->Grid()->UpdateFromModel();
        // The visible cursor is placed on the same cell as the model's current one, so Test works
        // on this row whichever of the two it consults.
        dlg->Grid()->SetGridCursor(0, dravik::ColMacro);
        const wxImage before = Draw(view);
        click(dravik::kMachFuncTest);
        EXPECT_DOUBLE_EQ(c->m_Home, 45);
        EXPECT_GT(Differing(before, Draw(view)), 200);
        EXPECT_TRUE(dlg->FindWindow(dravik::kMachFuncReset)->IsShown());
        dlg->Raise();
        Pump(300);
        Shot(Capture(dlg), "machine-functions.png");
        click(dravik::kMachFuncReset);
        EXPECT_DOUBLE_EQ(c->m_Home, 0);
        dlg->OnOK();
        Pump(100);
        ASSERT_EQ(world->m_MachFuncArray.GetArrayLen(), 1);
        // The cell held the name TABLE as text; the stored row must point to the object itself.
        EXPECT_EQ(world->m_MachFuncArray.GetFuncLine(0)->GetObj(), world->FindObject("TABLE"));
        EXPECT_EQ(OpenWindow<CMachFuncsDlg>(), nullptr);
    });
    EXPECT_EQ(code, 0);
}

TEST_F(MotionWindows, CollisionPairsSetAllAndAPartnerBoxWrittenOnOk) {
    const int code = RunDravik({model}, [&](CScriptedApp& app) {
        CMyglView* view = OpenedView(app);
        ASSERT_NE(view, nullptr);
        C3dWorld* world = view->GetModelDocument()->GetWorld();
        wxCommandEvent open(wxEVT_MENU, WxCommandId(dravik::ID_COLLISION));
        TheMainFrame()->ProcessWindowEvent(open);
        auto* dlg = OpenWindow<CObjectsGridDlg>();
        ASSERT_NE(dlg, nullptr);
        // Sending the command again while the dialog is open must not create another one, which
        // the count below confirms.
        TheMainFrame()->ProcessWindowEvent(open);
        int dialogs = 0;
        for (wxWindow* w : wxTopLevelWindows)
            dialogs += dynamic_cast<CObjectsGridDlg*>(w) && !w->IsBeingDeleted();
        EXPECT_EQ(dialogs, 1);
        Pump(100);
        CTreeGridModel& tree = dlg->Tree();
        ASSERT_EQ(tree.GetTopCount(), 2);
        auto* setAll = dynamic_cast<wxButton*>(dlg->FindWindow(2554));
        ASSERT_NE(setAll, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, 2554);
        click.SetEventObject(setAll);
        setAll->ProcessWindowEvent(click);
        Pump(50);
        // Opened as the keyboard would, then a partner box cleared.
        CTreeGridRow* first = tree.GetTop(0);
        // The partner rows are read after expanding, and their number is asserted before the
        // second one is used.
        ASSERT_TRUE(tree.Expand(first));
        ASSERT_EQ(first->GetChildCount(), 2);
        tree.SetCheck(first->GetChild(1), 1, FALSE);
        Pump(100);
        // The names are copied before OK, because the rows they come from go away with the dialog.
        const CString a = first->GetCell(0).text, b = first->GetChild(1)->GetCell(0).text;
        // The world still holds 1 for this pair although its box is cleared: the edit stays in the
        // dialog until OK, after which the same query gives 0.
        EXPECT_EQ(world->m_PairCompArray.GetCheck(a, b), 1);
        dlg->Raise();
        Pump(300);
        Shot(Capture(dlg), "collisions.png");
        dlg->OnOK();
        Pump(200);
        EXPECT_EQ(world->m_PairCompArray.GetCheck(a, b), 0);
        EXPECT_EQ(OpenWindow<CObjectsGridDlg>(), nullptr);
    });
    EXPECT_EQ(code, 0);
}

TEST_F(MotionWindows, TurretComputeHangsARingOfToolsUnderTheTable) {
    const int code = RunDravik({model}, [&](CScriptedApp& app) {
        CMyglView* view = OpenedView(app);
        ASSERT_NE(view, nullptr);
        CMyglDoc* doc = view->GetModelDocument();
        C3dWorld* world = doc->GetWorld();
        C3dObject* table = world->FindObject("TABLE");
        ASSERT_NE(table, nullptr);
        doc->OnToolCommand(dravik::ID_TURRET);
        auto* dlg = OpenWindow<CTurretDlg>();
        ASSERT_NE(dlg, nullptr);
        Pump(100);
        // Typed values, world coordinates: centre, rotation vector, first point, direction, answered in
        // the point-entry dialog; Escape there first leaves the centre step as it was.
        const double typed[4][3] = {{0, 20, 12}, {0, 0, 1}, {5, 20, 12}, {1, 0, 0}};
        // Schedules the answer to a dialog that is not open yet. The caller then changes the mode,
        // which opens the point-entry dialog, and the scheduled call runs inside its modal loop.
        // It must therefore come before OnModeChanged. A null pointer means Escape; otherwise the
        // three numbers are entered and OK is sent.
        auto answer = [](const double* xyz) {
            wxTheApp->CallAfter([xyz] {
                for (wxWindow* w : wxTopLevelWindows)
                    if (auto* edit = dynamic_cast<CAssemblyEdit*>(w); edit && edit->IsModal()) {
                        if (!xyz) {
                            wxKeyEvent key(wxEVT_CHAR_HOOK);
                            key.m_keyCode = WXK_ESCAPE;
                            edit->ProcessWindowEvent(key);
                            return;
                        }
                        // Ids of the X, Y and Z boxes, in the order of the values. ChangeValue
                        // fills them without sending text events.
                        const int boxes[3] = {1217, 1218, 2417};
                        for (int i = 0; i < 3; ++i)
                            dynamic_cast<wxTextCtrl*>(edit->FindWindow(boxes[i]))
                                ->ChangeValue(wxString::FromCDouble(xyz[i]));
                        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                        edit->ProcessWindowEvent(ok);
                        return;
                    }
                // Reached when no modal point-entry dialog was found, since both answers return
                // before it. A step that fails to open the dialog is thus reported by name.
                ADD_FAILURE() << "no point-entry dialog";
            });
        };
        dravik::CTurretModeless& wizard = dlg->Presenter();
        int stop = 0;
        wizard.OnObjectPicked(table, stop);
        // The picks are handed to the wizard directly, so the step has to be advanced by hand, as
        // the view would do after a click.
        wizard.AdvancePickStep();
        // The candidates are dimmed while the wizard is open; the picked turret is opaque.
        C3dObject* slide = world->FindObject("SLIDE");
        ASSERT_NE(slide, nullptr);
        EXPECT_NEAR(slide->Color.m_fAlpha, 0.3, 1e-6);
        EXPECT_NEAR(table->Color.m_fAlpha, 1.0, 1e-6);
        answer(nullptr);
        wizard.OnModeChanged(dravik::kTurretCentreMode, 5);
        EXPECT_EQ(wizard.State, 1);
        answer(typed[0]);
        wizard.OnModeChanged(dravik::kTurretCentreMode, 5);
        EXPECT_EQ(wizard.State, 2);
        answer(typed[1]);
        wizard.OnModeChanged(dravik::kTurretRotationMode, 2);
        ASSERT_EQ(wizard.State, 3);
        // The table is the turret as well as the object that carries the tools.
        wizard.OnObjectPicked(table, stop);
        wizard.AdvancePickStep();
        answer(typed[2]);
        wizard.OnModeChanged(dravik::kTurretFirstPointMode, 5);
        answer(typed[3]);
        wizard.OnModeChanged(dravik::kTurretDirectionMode, 2);
        ASSERT_EQ(wizard.State, 6);
        // ChangeValue sends no event, so the wizard has to take the number of tools from the box
        // when Compute is pressed.
        dynamic_cast<wxTextCtrl*>(dlg->FindWindow(2577))->ChangeValue("4");
        auto* compute = dynamic_cast<wxButton*>(dlg->FindWindow(2600));
        ASSERT_NE(compute, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, 2600);
        click.SetEventObject(compute);
        compute->ProcessWindowEvent(click);
        Pump(100);
        ASSERT_EQ(wizard.CreatedTools.size(), 4u);
        for (int k = 0; k < 4; ++k) {
            C3dObject* tool = world->FindObject(CString("TOOL_") + CString(std::to_string(k).c_str()));
            ASSERT_NE(tool, nullptr) << k;
            EXPECT_EQ(tool->Parent, table);
            double m[16];
            tool->GetStaticWorldMatrix(m);
            // The rotation axis runs through X = 0, Y = 20, so 20 is taken off Y before measuring.
            // The first point (5,20,12) lies 5 away from it, and each tool must keep that
            // distance.
            EXPECT_NEAR(std::hypot(m[3], m[7] - 20), 5, 1e-6) << k;
        }
        dlg->Raise();
        Pump(300);
        Shot(Capture(dlg), "turret.png");
        Shot(Draw(view), "turret-view.png");
        dlg->CloseTool();
        Pump(100);
        EXPECT_EQ(OpenWindow<CTurretDlg>(), nullptr);
        // Closing after Compute keeps the ring, while the dimmed slide gets back the alpha of 1 it
        // was created with.
        EXPECT_NE(world->FindObject("TOOL_0"), nullptr);
        EXPECT_NEAR(slide->Color.m_fAlpha, 1.0, 1e-6);
    });
    EXPECT_EQ(code, 0);
}

} // namespace
