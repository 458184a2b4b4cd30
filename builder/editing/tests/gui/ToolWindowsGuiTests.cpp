// dravik started for real on a model with two wheel blocks, a plate and a link: the Chain Objects
// Assembly window takes the wheels, the plate's face and the link from its lists and typed points,
// Compute lays the link copies around the wheels, Test moves them, and closing gives every alpha back.
// The Copy Object window turns copies of the link about the first wheel and lays out a row of them.
#include "MainFrame.h"
#include "ModelAccess.h"
#include "MyglApp.h"
#include "MyglDoc.h"
#include "MyglView.h"

#include "assembly/ui/AssemblyDialogs.h"
#include "core/BuilderIds.h"
#include "editing/ui/ChainDlg.h"
#include "editing/ui/CopyObjDlg.h"
#include "editing/ui/ProfileSheetDlg.h"
#include "core/ProfilePoints.h"
#include "fw/Reporter.h"
#include "vexel/3dObjectSplineExtrude.h"
#include "vexel/3dObjectSplineLathe.h"

#include "ui/Commands.h"
#include "ui/GLViewCanvas.h"
#include "ui/PropertySheet.h"
#include "ui/Indicators.h"
#include "vexel/3dCamera.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dToolChain.h"
#include "vexel/3dWorld.h"
#include "vexel/Vexel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

// Last: it takes in X11, whose macros break toolkit headers read after it.
#include "BuilderWindowKit.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <thread>
#include <utility>

namespace {

using namespace builder_window_kit;

namespace fs = std::filesystem;

// Adds a coloured cube at the top level of the world. w, h and d are the sizes along x, y and z,
// so the plate with 460, 160 and 4 is a flat sheet lying in XY.
void Cube(C3dWorld& world, const char* name, double x, double y, double z, double w, double h, double d, float r,
          float g, float b) {
    auto* cube = new C3dObjectCube;
    cube->Name = name;
    cube->SetSize(d, h, w); // height along z, depth along y, width along x
    cube->Color.SetColor4f(r, g, b, 1);
    world.AddObject(cube, nullptr);
    const double at[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        cube->Origin[i] = at[i];
        // Number and expression text are set together so that they agree; the 300 of the second
        // wheel is written as the text 300.
        cube->OriginExpr[i].Format("%g", at[i]);
    }
}

// Two grey wheel blocks 300 apart on a green plate, a red link at the top of the first wheel.
void WriteModel(const std::string& path) {
    // The model is built in memory and saved, so the program under test loads it from a file as it
    // would a user's model.
    C3dWorld world;
    Cube(world, "WHEEL_A", 0, 0, 0, 30, 30, 10, 0.6f, 0.6f, 0.6f);
    Cube(world, "WHEEL_B", 300, 0, 0, 30, 30, 10, 0.6f, 0.6f, 0.6f);
    Cube(world, "PLATE", 150, 0, -20, 460, 160, 4, 0.2f, 0.6f, 0.2f);
    // Its y of 50 equals the wheel radius the chain test types, and makes a circle of radius 50
    // about WHEEL_A for the copy test.
    Cube(world, "LINK", 0, 50, 0, 16, 8, 12, 0.9f, 0.1f, 0.1f);
    C3dCamera camera;
    CString error;
    ASSERT_TRUE(world.SaveWorldFile(path.c_str(), &camera, &error)) << error.GetString();
}

// Counts differing colour bytes, not pixels: a pixel that changes in red, green and blue counts
// three times. Images of unequal size give -1, which fails a check for more than some number.
int Differing(const wxImage& a, const wxImage& b) {
    if (a.GetSize() != b.GetSize()) return -1;
    int n = 0;
    const unsigned char *p = a.GetData(), *q = b.GetData();
    for (int i = 0; i < a.GetWidth() * a.GetHeight() * 3; ++i)
        n += p[i] != q[i];
    return n;
}

// Finds a top-level window by its class. A closed window can stay in the list until its deletion
// is carried out, so windows already on their way out are passed over.
template <class T> T* OpenWindow() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* t = dynamic_cast<T*>(w); t && !t->IsBeingDeleted()) return t;
    return nullptr;
}

// The next point-entry dialog gets x, y, z and OK, or Escape for null.
void Answer(const double* xyz) {
    // The dialog is modal, so the call that opens it does not return until it closes. The answer
    // must therefore be queued first and runs inside the dialog's own loop. Just the pointer is
    // kept, so the numbers must still exist by then.
    wxTheApp->CallAfter([xyz] {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* edit = dynamic_cast<CAssemblyEdit*>(w); edit && edit->IsModal()) {
                if (!xyz) {
                    // A null pointer stands for the user giving up: Escape is sent as the key
                    // event the dialog would receive.
                    wxKeyEvent key(wxEVT_CHAR_HOOK);
                    key.m_keyCode = WXK_ESCAPE;
                    edit->ProcessWindowEvent(key);
                    return;
                }
                // The boxes for x, y and z in that order; their numbers do not follow one another.
                const int boxes[3] = {1217, 1218, 2417};
                for (int i = 0; i < 3; ++i)
                    dynamic_cast<wxTextCtrl*>(edit->FindWindow(boxes[i]))->ChangeValue(wxString::FromCDouble(xyz[i]));
                wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                edit->ProcessWindowEvent(ok);
                return;
            }
        ADD_FAILURE() << "no point-entry dialog";
    });
}

// Each test gets its own folder with a freshly written model, so changes saved by one cannot reach
// the next.
class ToolWindows : public ::testing::Test {
protected:
    void SetUp() override {
        dir = StartWindowTest("dravik chain");
        model = (dir / "chain.zelmdl").string();
        WriteModel(model);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    std::string model;
};

// A choice of the window, as the user makes it.
void Choose(wxWindow* dlg, int id, const wxString& entry) {
    auto* choice = dynamic_cast<wxChoice*>(dlg->FindWindow(id));
    ASSERT_NE(choice, nullptr) << id;
    // A disabled list means the tool is not at a step that accepts this choice, so the test stops
    // here instead of forcing it.
    ASSERT_TRUE(choice->IsEnabled()) << id;
    const int at = choice->FindString(entry);
    ASSERT_NE(at, wxNOT_FOUND) << id << " " << entry;
    choice->SetSelection(at);
    // SetSelection raises no event, so the one from a real choice is sent by hand. If the choice
    // opens a modal dialog, delivering the event returns after that dialog has closed.
    wxCommandEvent e(wxEVT_CHOICE, id);
    e.SetInt(at);
    e.SetEventObject(choice);
    choice->ProcessWindowEvent(e);
    Pump(30);
}

// Fills a text box. With leave set the box also loses the focus, which is when the chain window
// takes a radius and goes on to its next step. Without it the text just waits for Compute or OK to
// read it.
void Type(wxWindow* dlg, int id, const char* text, bool leave) {
    if (!leave) {
        auto* box = dynamic_cast<wxTextCtrl*>(dlg->FindWindow(id));
        ASSERT_NE(box, nullptr) << id;
        box->ChangeValue(text);
        return;
    }
    auto* box = dynamic_cast<wxTextCtrl*>(dlg->FindWindow(id));
    ASSERT_NE(box, nullptr) << id;
    box->ChangeValue(text);
    if (leave) {
        // ChangeValue is silent and moves no focus, so the loss of focus has to be sent
        // explicitly.
        wxFocusEvent e(wxEVT_KILL_FOCUS, id);
        e.SetEventObject(box);
        box->ProcessWindowEvent(e);
    }
    Pump(30);
}

void Click(wxWindow* dlg, int id) {
    auto* button = dynamic_cast<wxButton*>(dlg->FindWindow(id));
    ASSERT_NE(button, nullptr) << id;
    // Also checks the tool's state: a button that is still disabled ends the click with a failure.
    ASSERT_TRUE(button->IsEnabled()) << id;
    wxCommandEvent e(wxEVT_BUTTON, id);
    e.SetEventObject(button);
    button->ProcessWindowEvent(e);
    Pump(50);
}

TEST_F(ToolWindows, AChainAroundTwoWheelsIsBuiltTestedAndClosed) {
    // The program runs with the model file as its argument, and the function given here acts as
    // the user. Its assertions leave the function, not the test, so the exit code is checked
    // separately below.
    const int code = RunDravik({model}, [&](CScriptedApp& app) {
        // Loading goes on while the program runs, so the script waits until the document is there
        // and has an active view.
        ASSERT_TRUE(WaitUntil(
            [&] { return app.GetDocManager()->GetDocumentsVector().size() == 1 && GetActiveModelView(); }));
        Pump(300);
        CMyglView* view = GetActiveModelView();
        ASSERT_NE(view, nullptr);
        view->FitAll();
        CMyglDoc* doc = view->GetModelDocument();
        C3dWorld* world = doc->GetWorld();
        C3dObject* link = world->FindObject("LINK");
        ASSERT_NE(link, nullptr);
        doc->OnToolCommand(dravik::ID_CHAIN);
        auto* dlg = OpenWindow<CChainDlg>();
        ASSERT_NE(dlg, nullptr);
        Pump(100);
        dravik::CChainModeless& tool = dlg->Presenter();
        // The open tool is reachable through a global pointer for as long as the window exists; it
        // must be null again after closing.
        EXPECT_EQ(dravik::OpenChainTool, &tool);
        // While the window is open the objects are drawn at alpha 0.3, and closing has to undo
        // this.
        EXPECT_NEAR(link->Color.m_fAlpha, 0.3, 1e-6);

        // First wheel: its block, a typed centre (Escape first leaves the step), a typed radius.
        Choose(dlg, dravik::kChainFirstCenterList, "WHEEL_A");
        ASSERT_EQ(tool.Step, 1);
        // Giving up the point leaves the step at 1, and the same mode can then be chosen again to
        // ask once more.
        Answer(nullptr);
        Choose(dlg, dravik::kChainFirstCenterMode, "Edit");
        EXPECT_EQ(tool.Step, 1);
        // Declared in the script itself so that the arrays outlive the queued answers that point
        // to them.
        const double centres[2][3] = {{0, 0, 0}, {300, 0, 0}};
        Answer(centres[0]);
        Choose(dlg, dravik::kChainFirstCenterMode, "Edit");
        ASSERT_EQ(tool.Step, 2);
        // Leaving the box is what accepts the radius and moves the tool from step 2 to 3.
        Type(dlg, dravik::kChainFirstRadius, "50", true);
        ASSERT_EQ(tool.Step, 3);
        // Second wheel.
        Choose(dlg, dravik::kChainCenterList, "WHEEL_B");
        Answer(centres[1]);
        Choose(dlg, dravik::kChainCenterMode, "Edit");
        // The wheel's block and its centre are a step each, taking the tool from 3 to 5.
        ASSERT_EQ(tool.Step, 5);
        Type(dlg, dravik::kChainRadius, "50", true);
        ASSERT_EQ(tool.Step, 6);
        // The plate and its face, typed as a vector; the link and its connection point.
        Choose(dlg, dravik::kChainParentList, "PLATE");
        // up is the normal of the plate's upper face, given as a vector; top is the point on the
        // first wheel where the link sits.
        const double up[3] = {0, 0, 1}, top[3] = {0, 50, 0};
        Answer(up);
        Choose(dlg, dravik::kChainParentFaceMode, "Vector Edit");
        ASSERT_EQ(tool.Step, 8);
        Choose(dlg, dravik::kChainChildList, "LINK");
        Answer(top);
        Choose(dlg, dravik::kChainConnectionMode, "Edit");
        ASSERT_EQ(tool.Step, 10);
        // New, Back, Reset and Compute show pictures; their texts are the tooltips.
        for (const auto& [id, tip] : std::vector<std::pair<int, const char*>>{
                 {dravik::kChainNew, "New"}, {dravik::kChainBack, "Back"}, {dravik::kChainReset, "Reset"},
                 {kChainComputeButton, "Compute"}}) {
            auto* button = dynamic_cast<wxButton*>(dlg->FindWindow(id));
            ASSERT_NE(button, nullptr) << tip;
            EXPECT_TRUE(button->GetBitmap().IsOk()) << tip;
            EXPECT_EQ(button->GetLabel(), "") << tip;
            EXPECT_EQ(button->GetToolTipText(), tip);
        }
        CLed* led = dynamic_cast<CLed*>(dlg->FindWindow(2448));
        ASSERT_NE(led, nullptr);
        // Green at step 10, after the last input has been given.
        EXPECT_EQ(led->GetColour(), CLed::Green);

        // Drawn before Compute, so the comparison shows the links it adds.
        const wxImage before = Draw(view);
        Type(dlg, dravik::kChainName, "MAGAZINE", false);
        // Neither text moves the tool on; both are read when Compute is pressed.
        Type(dlg, dravik::kChainLinkCount, "8", false);
        Click(dlg, kChainComputeButton);
        ASSERT_EQ(tool.Step, dravik::kChainDone);
        C3dObjectChain* chain = world->GetChainByName("MAGAZINE");
        ASSERT_NE(chain, nullptr);
        // Eight links are the original and seven copies, LINK_1 to LINK_7. The copies hang below
        // the plate, which was chosen as the parent.
        for (int k = 1; k < 8; ++k) {
            CString name;
            name.Format("LINK_%d", k);
            C3dObject* copy = world->FindObject(name);
            ASSERT_NE(copy, nullptr) << k;
            EXPECT_EQ(copy->Parent, world->FindObject("PLATE"));
        }
        auto* chains = dynamic_cast<wxChoice*>(dlg->FindWindow(dravik::kChainLoadList));
        ASSERT_NE(chains, nullptr);
        // The new chain is put into the list of existing chains and selected there.
        EXPECT_EQ(chains->GetStringSelection(), "MAGAZINE");
        const wxImage built = Draw(view);
        // The threshold is far below what seven red links change, but above zero, so a stray pixel
        // does not pass for a chain.
        EXPECT_GT(Differing(before, built), 500);
        Shot(built, "chain.png");
        dlg->Raise();
        Pump(300);
        Shot(Capture(dlg), "chain-dialog.png");

        // Test moves the links through a step; they stay at the last position.
        double m[16];
        world->FindObject("LINK_1")->GetStaticWorldMatrix(m);
        // Elements 3 and 7 of the matrix hold the x and y of the object's position in the world.
        const double was[2] = {m[3], m[7]};
        Click(dlg, dravik::kChainTest);
        world->FindObject("LINK_1")->GetStaticWorldMatrix(m);
        // Measured as a distance in the plane, because a link may move along x, along y or both,
        // depending on where on the chain it is.
        EXPECT_GT(std::hypot(m[3] - was[0], m[7] - was[1]), 1);

        dlg->CloseTool();
        Pump(100);
        EXPECT_EQ(OpenWindow<CChainDlg>(), nullptr);
        EXPECT_EQ(dravik::OpenChainTool, nullptr);
        EXPECT_EQ(doc->ChainPicking, 0);
        // Closing ends the tool, not its result: the copies stay in the model.
        EXPECT_NE(world->FindObject("LINK_7"), nullptr);
        EXPECT_NEAR(link->Color.m_fAlpha, 1.0, 1e-6);
        // A copy made while the link was at 0.3 must not keep that alpha, so a copy is checked as
        // well as the original.
        EXPECT_NEAR(world->FindObject("LINK_3")->Color.m_fAlpha, 1.0, 1e-6);
    });
    EXPECT_EQ(code, 0);
}

// Copies the link round a wheel, takes the run back, then uses the matrix page for a row. The
// order matters: the row reuses the names LINK_1 and LINK_2, which are free because Back removed
// the first run.
TEST_F(ToolWindows, CircleCopiesTurnAboutTheWheelAndBackTakesThemAway) {
    const int code = RunDravik({model}, [&](CScriptedApp& app) {
        ASSERT_TRUE(WaitUntil(
            [&] { return app.GetDocManager()->GetDocumentsVector().size() == 1 && GetActiveModelView(); }));
        Pump(300);
        CMyglView* view = GetActiveModelView();
        ASSERT_NE(view, nullptr);
        view->FitAll();
        CMyglDoc* doc = view->GetModelDocument();
        C3dWorld* world = doc->GetWorld();
        C3dObject* link = world->FindObject("LINK");
        ASSERT_NE(link, nullptr);
        doc->OnToolCommand(dravik::ID_COPY_OBJECT);
        CCopyObjDlg* dlg = CCopyObjDlg::Open();
        ASSERT_NE(dlg, nullptr);
        Pump(100);
        EXPECT_EQ(doc->CopyPicking, 1);
        EXPECT_NEAR(link->Color.m_fAlpha, 0.3, 1e-6);
        // The window has a circle page and a matrix page, so controls are looked up within the
        // panel of the page in use.
        wxWindow* circle = dlg->CirclePanel();
        for (const auto& [id, tip] : std::vector<std::pair<int, const char*>>{
                 {dravik::kCopyCompute, "Compute"}, {dravik::kCopyBack, "Back"}, {dravik::kCopyReset, "Reset"},
                 {dravik::kCopyNew, "New"}}) {
            auto* button = dynamic_cast<wxButton*>(circle->FindWindow(id));
            ASSERT_NE(button, nullptr) << tip;
            EXPECT_TRUE(button->GetBitmap().IsOk()) << tip;
            EXPECT_EQ(button->GetLabel(), "") << tip;
            EXPECT_EQ(button->GetToolTipText(), tip);
        }
        Choose(circle, dravik::kCopyObjectList, "LINK");
        Choose(circle, dravik::kCopyCentreObjectList, "WHEEL_A");
        // The object and the object giving the centre count as one step each; centre point and
        // axis add two more before Compute.
        ASSERT_EQ(dlg->Circle().Step, 2);
        const double centre[3] = {0, 0, 0}, up[3] = {0, 0, 1};
        Answer(centre);
        Choose(circle, dravik::kCopyCentreMode, "Edit");
        ASSERT_EQ(dlg->Circle().Step, 3);
        Answer(up);
        Choose(circle, dravik::kCopyAxisMode, "Edit");
        ASSERT_EQ(dlg->Circle().Step, 4);
        Type(circle, dravik::kCopyCount, "5", false);
        const wxImage before = Draw(view);
        Click(circle, dravik::kCopyCompute);
        ASSERT_EQ(dlg->Circle().Step, 5);
        for (int k = 1; k <= 5; ++k) {
            CString name;
            name.Format("LINK_%d", k);
            C3dObject* copy = world->FindObject(name);
            ASSERT_NE(copy, nullptr) << k;
            double m[16];
            copy->GetStaticWorldMatrix(m);
            // Five copies and the original share the full turn, so they stand 360 / 6 = 60 degrees
            // apart.
            const double t = k * 60 * 3.14159265358979323846 / 180;
            // The link starts at (0, 50) and turns counterclockwise about the origin: copy 1 lands
            // at (-43.30, 25) and copy 3, after 180 degrees, at (0, -50).
            EXPECT_NEAR(m[3], -50 * std::sin(t), 1e-6) << k;
            EXPECT_NEAR(m[7], 50 * std::cos(t), 1e-6) << k;
        }
        const wxImage copied = Draw(view);
        EXPECT_GT(Differing(before, copied), 300);
        Shot(copied, "copy-circle.png");
        dlg->Raise();
        Pump(300);
        Shot(Capture(dlg), "copy-dialog.png");
        // Back takes the run away; the matrix page then lays out a row along X.
        Click(circle, dravik::kCopyBack);
        EXPECT_EQ(world->FindObject("LINK_1"), nullptr);
        // Back returns to the state before Compute with the inputs still given, so a new run could
        // start at once.
        EXPECT_EQ(dlg->Circle().Step, 4);
        EXPECT_EQ(dlg->Host().CopyPage(0).CopyMode, 1);
        // Changing the page also changes who receives picks: the copy mode goes from 1 to 2, and
        // the open target becomes the matrix tool.
        dlg->SelectPage(1);
        Pump(50);
        EXPECT_EQ(dlg->Host().CurrentPage, 1);
        EXPECT_EQ(dlg->Host().CopyPage(0).CopyMode, 2);
        EXPECT_EQ(dravik::OpenCopyTarget(), &dlg->Matrix());
        wxWindow* matrix = dlg->MatrixPanel();
        // Gives colour and mode together, since a dark LED and a red lit one differ in mode alone.
        // EXPECT is used because an ASSERT cannot leave a function that returns a value.
        auto ledOf = [&](int id) {
            auto* led = dynamic_cast<CLed*>(matrix->FindWindow(id));
            EXPECT_NE(led, nullptr) << id;
            return led ? std::pair(led->GetColour(), led->GetMode()) : std::pair(CLed::Red, CLed::Off);
        };
        auto shown = [&](int id) { return matrix->FindWindow(id) && matrix->FindWindow(id)->IsShown(); };
        // Green marks an input that has been given, red the one wanted next, and dark one whose
        // turn has not come.
        const auto green = std::pair(CLed::Green, CLed::On), red = std::pair(CLed::Red, CLed::On),
                   dark = std::pair(CLed::Red, CLed::Off);
        EXPECT_EQ(ledOf(dravik::kMatObjectLed), red);
        EXPECT_FALSE(shown(dravik::kMatRowDistanceObjectList));
        Choose(matrix, dravik::kMatObjectList, "LINK");
        EXPECT_EQ(ledOf(dravik::kMatObjectLed), green);
        // A picked distance shows its object list and LEDs; the object chosen there lights the next one.
        Choose(matrix, dravik::kMatRowDistanceMode, "Pick");
        EXPECT_TRUE(shown(dravik::kMatRowDistanceObjectList));
        EXPECT_EQ(ledOf(2726), red);
        // One choice moves the light on by one: the object's LED turns green, the next turns red,
        // and the one after it stays dark.
        Choose(matrix, dravik::kMatRowDistanceObjectList, "WHEEL_A");
        EXPECT_EQ(ledOf(2726), green);
        EXPECT_EQ(ledOf(2727), red);
        EXPECT_EQ(ledOf(2728), dark);
        // A typed distance needs no picked object, so the list goes away again.
        Choose(matrix, dravik::kMatRowDistanceMode, "Edit");
        EXPECT_FALSE(shown(dravik::kMatRowDistanceObjectList));
        // A direction given by three points: its object list and point LEDs.
        Choose(matrix, dravik::kMatRowDirectionMode, "Three Points");
        EXPECT_TRUE(shown(dravik::kMatRowDirectionObjectList));
        EXPECT_TRUE(shown(2711));
        // 2729 belongs to the direction as a whole. It stays red until the direction is known,
        // while 2730 follows the object and 2709 the first of the points.
        EXPECT_EQ(ledOf(2729), red);
        Choose(matrix, dravik::kMatRowDirectionObjectList, "PLATE");
        EXPECT_EQ(ledOf(2730), green);
        EXPECT_EQ(ledOf(2709), red);
        dlg->Raise();
        Pump(300);
        Shot(Capture(dlg), "copy-matrix.png");
        Type(matrix, dravik::kMatRowCount, "2", false);
        Type(matrix, dravik::kMatRowDistance, "30", false);
        // A fixed axis needs no points, so the direction is complete at once: list and point LEDs
        // disappear and 2729 turns green.
        Choose(matrix, dravik::kMatRowDirectionMode, "X");
        EXPECT_FALSE(shown(dravik::kMatRowDirectionObjectList));
        EXPECT_FALSE(shown(2709));
        EXPECT_EQ(ledOf(2729), green);
        Click(matrix, dravik::kMatCompute);
        ASSERT_NE(world->FindObject("LINK_2"), nullptr);
        double m[16];
        world->FindObject("LINK_2")->GetStaticWorldMatrix(m);
        // The link is at x 0 and the copies are 30 apart, so LINK_1 stands at 30 and LINK_2 at 60.
        EXPECT_NEAR(m[3], 60, 1e-6);
        auto* status = dynamic_cast<wxStaticText*>(matrix->FindWindow(2749));
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->GetLabel(), "Completed.");
        dlg->CloseTool();
        Pump(100);
        EXPECT_EQ(CCopyObjDlg::Open(), nullptr);
        // The target has to be cleared together with the window, or later picks would go to a tool
        // that is gone.
        EXPECT_EQ(dravik::OpenCopyTarget(), nullptr);
        EXPECT_NEAR(link->Color.m_fAlpha, 1.0, 1e-6);
        EXPECT_NE(world->FindObject("LINK_2"), nullptr);
    });
    EXPECT_EQ(code, 0);
}

TEST_F(ToolWindows, ANewCubeOpensItsSheetAndOkTakesTheTypedWidth) {
    const int code = RunDravik({model}, [&](CScriptedApp& app) {
        ASSERT_TRUE(WaitUntil(
            [&] { return app.GetDocManager()->GetDocumentsVector().size() == 1 && GetActiveModelView(); }));
        Pump(200);
        CMyglDoc* doc = GetActiveModelView()->GetModelDocument();
        C3dWorld* world = doc->GetWorld();
        wxString title;
        // The sheet of a new object is modal and holds up the command that opens it, so the typing
        // is queued beforehand. The title is captured by reference, which works because the script
        // is still waiting inside that command.
        wxTheApp->CallAfter([&title] {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* sheet = dynamic_cast<CPropertySheet*>(w); sheet && sheet->IsModal()) {
                    title = sheet->GetTitle();
                    auto* width = dynamic_cast<wxTextCtrl*>(sheet->GetPage(0)->FindWindow(2101));
                    if (width) width->SetValue("7.5");
                    sheet->PressOK();
                    return;
                }
            ADD_FAILURE() << "no modal sheet";
        });
        wxCommandEvent add(wxEVT_MENU, WxCommandId(dravik::ID_CUBE));
        // Returns after the queued call has pressed OK, so the cube below already has its typed
        // width.
        TheMainFrame()->ProcessWindowEvent(add);
        Pump(100);
        // A newly created object becomes the selected one, which is how the test finds it without
        // knowing its name.
        auto* cube = dynamic_cast<C3dObjectCube*>(world->m_SelectedObject);
        ASSERT_NE(cube, nullptr);
        EXPECT_EQ(title, wxString::Format("Edit Attributes of object \"%s\"", cube->Name.GetString()));
        EXPECT_DOUBLE_EQ(cube->m_Width, 7.5);
        // The background command opens the one "Color" page.
        wxCommandEvent background(wxEVT_MENU, WxCommandId(dravik::ID_BACKGROUND_COLOR));
        // This sheet is not modal: the command returns with it still open, and it is found among
        // the top-level windows.
        TheMainFrame()->ProcessWindowEvent(background);
        Pump(100);
        CPropertySheet* sheet = OpenWindow<CPropertySheet>();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->GetPageCount(), 1);
        sheet->PressCancel();
        Pump(50);
    });
    EXPECT_EQ(code, 0);
}

TEST_F(ToolWindows, ARectangleDrawnInTheViewBecomesAnExtrusion) {
    const int code = RunDravik({model}, [&](CScriptedApp& app) {
        ASSERT_TRUE(WaitUntil(
            [&] { return app.GetDocManager()->GetDocumentsVector().size() == 1 && GetActiveModelView(); }));
        Pump(300);
        CMyglView* view = GetActiveModelView();
        ASSERT_NE(view, nullptr);
        view->FitAll();
        CMyglDoc* doc = view->GetModelDocument();
        C3dWorld* world = doc->GetWorld();
        // Takes the program's questions from here on and answers them from a queue. It has to
        // exist before the command, and it stays in place until the script ends.
        fw::RecordingReporter reporter;
        wxCommandEvent start(wxEVT_MENU, WxCommandId(dravik::ID_EXTRUDE));
        TheMainFrame()->ProcessWindowEvent(start);
        Pump(100);
        auto* dlg = OpenWindow<CProfileSheetDlg>();
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(doc->ExtrudeProfilePicking, 1);
        // The rest of the model is hidden for the drawing, so the plate must be off now and back
        // on after OK.
        EXPECT_EQ(world->FindObject("PLATE")->ShowObjectFlag, 0);
        // The clicks of point entry, as the view hands them on.
        const double corners[5][3] = {{-100, -60, 0}, {100, -60, 0}, {100, 60, 0}, {-100, 60, 0}, {-100, -60, 0}};
        for (const auto& c : corners)
            EXPECT_TRUE(dravik::AddProfilePoint(*doc, c));
        Pump(100);
        auto* rows = dynamic_cast<CSplineGridCtrl*>(dlg->FindWindow(2382));
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(rows->GetNumberRows(), 5);
        // Column 1 holds X with five decimals; column 0 names the kind of segment and cannot be
        // edited.
        EXPECT_EQ(rows->GetCellValue(1, 1), "100.00000");
        EXPECT_TRUE(rows->IsReadOnly(1, 0));
        // X typed into the third row moves that corner; the row turns purple.
        rows->SetCellValue(2, 1, "120");
        // Setting a cell from code raises no event, so the sheet learns of the new 120 through
        // this one.
        wxGridEvent changed(rows->GetId(), wxEVT_GRID_CELL_CHANGED, rows, 2, 1);
        rows->ProcessWindowEvent(changed);
        Pump(50);
        EXPECT_EQ(rows->GetCellTextColour(2, 0), wxColour(192, 128, 255));
        // The edit has to reach the profile's own rows and come back formatted to the cell, not
        // just change the displayed text.
        EXPECT_DOUBLE_EQ(dlg->Page().Editor()->Rows()[2].x, 120);
        EXPECT_EQ(rows->GetCellValue(2, 1), "120.00000");
        // The height is left in its box unread until OK, where it becomes the depth of 30.
        Type(dlg, 1013, "30", false);
        dlg->Raise();
        Pump(300);
        Shot(Capture(dlg), "profile-dialog.png");
        reporter.Answer(IDNO); // no file
        const wxImage before = Draw(view);
        auto* ok = dynamic_cast<wxButton*>(dlg->FindWindow(2600));
        ASSERT_NE(ok, nullptr);
        wxCommandEvent press(wxEVT_BUTTON, 2600);
        // Names the button as the source, as a real click does.
        press.SetEventObject(ok);
        ok->ProcessWindowEvent(press);
        Pump(200);
        EXPECT_EQ(OpenWindow<CProfileSheetDlg>(), nullptr);
        EXPECT_EQ(doc->ExtrudeProfilePicking, 0);
        EXPECT_EQ(world->FindObject("PLATE")->ShowObjectFlag, 1);
        // The loaded model consists of cubes, so an extrusion found in the object array is the one
        // just drawn.
        C3dObjectSplineExtrude* extrusion = nullptr;
        for (int i = 0; i < world->m_ObjectArray.GetSize(); ++i)
            if (auto* e = dynamic_cast<C3dObjectSplineExtrude*>(world->m_ObjectArray.GetAt(i))) extrusion = e;
        ASSERT_NE(extrusion, nullptr);
        EXPECT_EQ(extrusion->ShowObjectFlag, 1);
        EXPECT_DOUBLE_EQ(extrusion->m_Depth, 30);
        // The camera is fitted again so that the new solid is inside the picture that is compared.
        view->FitAll();
        const wxImage after = Draw(view);
        EXPECT_GT(Differing(before, after), 500);
        Shot(after, "profile-extrude.png");
        // Its properties open the same sheet on it: the profile shown, editing off; Cancel keeps it.
        doc->ShowObjectProperties(extrusion);
        Pump(100);
        dlg = OpenWindow<CProfileSheetDlg>();
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->Page().Object(), static_cast<C3dObject*>(extrusion));
        EXPECT_FALSE(dlg->Page().Editing());
        EXPECT_EQ(dynamic_cast<CSplineGridCtrl*>(dlg->FindWindow(2382))->GetNumberRows(), 5);
        // With editing off the X cells are read-only too, although they could be typed into while
        // the profile was being drawn.
        EXPECT_TRUE(dynamic_cast<CSplineGridCtrl*>(dlg->FindWindow(2382))->IsReadOnly(1, 1));
        // Opening the sheet on an existing object does not hide the others, unlike the drawing of
        // a new one.
        EXPECT_EQ(world->FindObject("PLATE")->ShowObjectFlag, 1);
        dlg->PressCancel();
        Pump(100);
        EXPECT_EQ(OpenWindow<CProfileSheetDlg>(), nullptr);
        // Cancel removes an object that was never finished, but this one already exists, so it and
        // its depth must stay.
        EXPECT_NE(world->FindObject(extrusion), nullptr);
        EXPECT_DOUBLE_EQ(extrusion->m_Depth, 30);
    });
    EXPECT_EQ(code, 0);
}

// The lathe sheet takes a profile drawn in the view and OK turns it into a lathe; the camera of the
// view comes back as it was before the sheet opened, one zoom step further out.
TEST_F(ToolWindows, ALatheProfileBecomesALatheAndTheCameraComesBackOneStepOut) {
    const int code = RunDravik({model}, [&](CScriptedApp& app) {
        ASSERT_TRUE(WaitUntil(
            [&] { return app.GetDocManager()->GetDocumentsVector().size() == 1 && GetActiveModelView(); }));
        Pump(300);
        CMyglView* view = GetActiveModelView();
        ASSERT_NE(view, nullptr);
        view->FitAll();
        C3dCamera kept;
        // Copies the view's camera into kept. It has to happen before the command, because the
        // sheet changes the camera for drawing.
        view->Camera().Copy(&kept);
        CMyglDoc* doc = view->GetModelDocument();
        C3dWorld* world = doc->GetWorld();
        fw::RecordingReporter reporter;
        wxCommandEvent start(wxEVT_MENU, WxCommandId(dravik::ID_SOR));
        TheMainFrame()->ProcessWindowEvent(start);
        Pump(100);
        auto* dlg = OpenWindow<CProfileSheetDlg>();
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(dlg->Page().Lathe());
        EXPECT_EQ(doc->LatheProfilePicking, 1);
        EXPECT_EQ(world->FindObject("PLATE")->ShowObjectFlag, 0);
        // The fourth corner is not joined to the first, so this profile is open and OK has one
        // more question to ask than with the rectangle.
        const double outline[4][3] = {{0, 0, 0}, {40, 0, 0}, {40, 60, 0}, {0, 60, 0}};
        for (const auto& p : outline)
            EXPECT_TRUE(dravik::AddProfilePoint(*doc, p));
        Pump(100);
        auto* rows = dynamic_cast<CSplineGridCtrl*>(dlg->FindWindow(2382));
        ASSERT_NE(rows, nullptr);
        ASSERT_GE(rows->GetNumberRows(), 4);
        // Column 1 is X and column 2 is Y: the second point gives 40, the third 60.
        EXPECT_EQ(rows->GetCellValue(1, 1), "40.00000");
        EXPECT_EQ(rows->GetCellValue(2, 2), "60.00000");
        EXPECT_EQ(rows->GetCellValue(3, 0), "Line");
        dlg->Raise();
        Pump(300);
        Shot(Capture(dlg), "profile-lathe.png");
        reporter.Answer(IDOK).Answer(IDNO); // the open profile is closed; no file
        const wxImage before = Draw(view);
        auto* ok = dynamic_cast<wxButton*>(dlg->FindWindow(2600));
        ASSERT_NE(ok, nullptr);
        wxCommandEvent press(wxEVT_BUTTON, 2600);
        press.SetEventObject(ok);
        ok->ProcessWindowEvent(press);
        Pump(200);
        // The first box is about closing the shape, the second about saving; a closed profile
        // would have raised the second alone.
        ASSERT_EQ(reporter.Boxes().size(), 2u);
        EXPECT_NE(std::string(reporter.Boxes()[0].request.text.GetString()).find("closed shape"), std::string::npos);
        EXPECT_STREQ(reporter.LastText().GetString(), "Do you want to save this sor object to a file");
        EXPECT_EQ(OpenWindow<CProfileSheetDlg>(), nullptr);
        EXPECT_EQ(doc->LatheProfilePicking, 0);
        EXPECT_EQ(world->FindObject("PLATE")->ShowObjectFlag, 1);
        C3dObjectSplineLathe* lathe = nullptr;
        // Looks the lathe up by class, since the model file holds none and the test does not know
        // its name.
        for (int i = 0; i < world->m_ObjectArray.GetSize(); ++i)
            if (auto* l = dynamic_cast<C3dObjectSplineLathe*>(world->m_ObjectArray.GetAt(i))) lathe = l;
        ASSERT_NE(lathe, nullptr);
        EXPECT_EQ(lathe->ShowObjectFlag, 1);
        // The kept camera, one step out: same look-at point, focal length 1.1 times.
        double at[3], was[3];
        view->Camera().GetLookAtPos(&at[0], &at[1], &at[2]);
        kept.GetLookAtPos(&was[0], &was[1], &was[2]);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(at[i], was[i], 1e-6) << i;
        // Zooming out multiplies the focal length by 1.1, so a camera kept at 50 would come back
        // at 55. Equal values would mean the extra step was left out.
        EXPECT_NEAR(view->Camera().GetFocalLength(), kept.GetFocalLength() * 1.1, 1e-6);
        const wxImage after = Draw(view);
        EXPECT_GT(Differing(before, after), 500);
        Shot(after, "profile-lathe-solid.png");
    });
    EXPECT_EQ(code, 0);
}

} // namespace
