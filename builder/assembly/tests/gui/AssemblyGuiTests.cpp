// dravik under the display: a box assembled onto another by clicks in the view, and a distance
// measured between two boxes, each picture kept.
#include "MainFrame.h"
#include "ModelAccess.h"
#include "MyglApp.h"
#include "MyglDoc.h"
#include "MyglView.h"
#include "NewModelDlg.h"

#include "assembly/ui/AssemblyDialogs.h"
#include "core/BuilderIds.h"

#include "fw/Reporter.h"
#include "ui/Commands.h"
#include "ui/GLViewCanvas.h"
#include "vexel/3dCamera.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"
#include "vexel/Vexel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/timer.h>
#include <wx/choice.h>
#include <wx/notebook.h>

#include <GL/glu.h>
// Last: it takes in X11, whose macros break toolkit headers read after it.
#include "BuilderWindowKit.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

using namespace dravik;

namespace {

using namespace builder_window_kit;

namespace fs = std::filesystem;

// Turns a world point into the pixel the mouse handlers expect. gluProject counts y up from the
// bottom of the viewport while window coordinates count down from the top, so y is taken from the
// viewport height: with a height of 600, a result of 450.7 becomes 600 - 450 = 150. The matrices
// are those held by the view's camera, so they must match the picture being clicked.
wxPoint Project(CMyglView* view, const double p[3]) {
    C3dCamera& c = view->Camera();
    double x = 0, y = 0, z = 0;
    gluProject(p[0], p[1], p[2], c.m_dModelview, c.m_dProjection, c.m_nViewport, &x, &y, &z);
    return wxPoint(static_cast<int>(x), c.m_nViewport[3] - static_cast<int>(y));
}

// Saves one picture as PNG, making the directory with any missing parents first. The assertion on
// the image returns from this function only, so the calling test goes on after the failure is
// recorded.
void Keep(const wxImage& image, const char* name) {
    wxFileName::Mkdir(UI_SHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    ASSERT_TRUE(image.IsOk());
    image.SaveFile(wxString(UI_SHOT_DIR) + "/" + name, wxBITMAP_TYPE_PNG);
}

// The event is processed before this returns, so a tool opened by the command can be looked for
// after one Pump.
void Command(UINT id) {
    wxCommandEvent event(wxEVT_MENU, WxCommandId(id));
    TheMainFrame()->ProcessWindowEvent(event);
}

class AssemblyGui : public ::testing::Test {
protected:
    // Each test gets its own directory, which TearDown removes with all its content.
    void SetUp() override {
        dir = StartWindowTest("dravik assembly gui");
    }
    void TearDown() override { fs::remove_all(dir); }

    // A new model with two boxes in view.
    static CMyglView* NewModelWithBoxes(C3dObjectCube*& a, C3dObjectCube*& b) {
        // The answer is queued before OnFileNew because that call opens a modal dialog and does
        // not return until it is closed. The queued function runs in the dialog's own event loop
        // and presses OK there.
        wxTheApp->CallAfter([] {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* dialog = dynamic_cast<CNewModel*>(w); dialog && dialog->IsModal()) {
                    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                    dialog->ProcessWindowEvent(ok);
                }
        });
        static_cast<CMyglApp*>(wxTheApp)->OnFileNew();
        Pump(300); // the view is shown and sized
        CMyglView* view = GetActiveModelView();
        if (!view) return nullptr;
        CMyglDoc* doc = view->GetModelDocument();
        C3dWorld* world = doc->GetWorld();
        a = new C3dObjectCube;
        b = new C3dObjectCube;
        // The tests depend on the boxes staying at x = -3 and x = 4: the distance test expects
        // exactly 4 - (-3) = 7. The flag is on for the two inserts alone.
        doc->KeepInsertPosition = 1;
        for (auto [box, name, x] : {std::tuple{a, "BOXA", -3.0}, std::tuple{b, "BOXB", 4.0}}) {
            box->Name = name;
            box->SetOrigin(x, 0, 0, 0, 1);
            doc->InsertObject(box, nullptr);
        }
        doc->KeepInsertPosition = 0;
        world->ClearSelectedObject();
        view->FitAll();
        Pump(200);
        Draw(view);
        return view;
    }
    // Draws the world with the view's context made current, then releases the context. If it can't
    // be made current, the assertion leaves before any drawing.
    static void Draw(CMyglView* view) {
        ASSERT_EQ(Vexel.EnableRC(view->GetCanvas(), 1), 1);
        view->GetModelDocument()->GetWorld()->DisplayWorld(&view->Camera());
        Vexel.EnableRC(nullptr, 0);
    }
    // Hover, then a click at the world point.
    static void ClickAt(CMyglView* view, const double p[3]) {
        // The point is projected once, so that hover, press and release all land on the same pixel
        // even if the press changes the picture.
        const wxPoint at = Project(view, p);
        view->OnMouseMove(false, false, false, false, at.x, at.y);
        view->OnLButtonDown(false, false, at.x, at.y);
        view->OnLButtonUp(at.x, at.y);
        Pump(30);
        Draw(view);
    }
    // Gives the world position of the local point (0, 0, 1), the middle of the box's top face.
    // Multiplying the matrix by (0, 0, 1, 1) leaves column 2 plus column 3: an unturned box at (4,
    // 0, 0) gives (0, 0, 1) + (4, 0, 0) = (4, 0, 1).
    static void TopCentre(C3dObject* o, double out[3]) {
        double m[4][4];
        o->GetTransformMatrix(m, 1);
        for (int i = 0; i < 3; ++i)
            out[i] = m[i][2] + m[i][3];
    }
    fs::path dir;
};

// Walks the face-point page through real clicks. Each box takes three clicks at one world point,
// because the object, face and point steps each read what they need from the same spot. Steps 0 to
// 2 belong to the child, 3 to 5 to the parent; step 6 is ready to compute and step 7 follows the
// assembly.
TEST_F(AssemblyGui, BoxAssembledOntoAnotherByClicks) {
    RunDravik({}, [&](CScriptedApp&) {
        C3dObjectCube *a = nullptr, *b = nullptr;
        CMyglView* view = NewModelWithBoxes(a, b);
        ASSERT_NE(view, nullptr);
        Command(ID_ASSEMBLY);
        Pump(200);
        CAssemblyModeless* tool = nullptr;
        // The menu command returns no pointer to the window it opens, so the tool is found by its
        // type among the top-level windows.
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* t = dynamic_cast<CAssemblyModeless*>(w)) tool = t;
        ASSERT_NE(tool, nullptr);
        auto* page = static_cast<CAssemblyTab1*>(tool->Tool().Page(0));
        EXPECT_FLOAT_EQ(a->Color.m_fAlpha, 0.3f);
        Draw(view);
        // Child: box A, its top face, its top centre; parent: box B, the same.
        for (C3dObject* box : {static_cast<C3dObject*>(a), static_cast<C3dObject*>(b)}) {
            double top[3];
            TopCentre(box, top);
            const int start = page->Step;
            for (int i = 0; i < 3; ++i)
                ClickAt(view, top);
            EXPECT_EQ(page->Step, start + 3) << box->Name.GetString();
        }
        ASSERT_EQ(page->Step, 6);
        EXPECT_EQ(page->Modes[CAssemblyTab1::kChildFaceMode], kFacePick);
        // The event goes straight to the button, where the panel bound its handler, and from there
        // through OnButton to the page's OnOK.
        wxCommandEvent compute(wxEVT_BUTTON, kCtlCompute);
        tool->Panel(0)->FindWindow(kCtlCompute)->ProcessWindowEvent(compute);
        Pump(100);
        EXPECT_EQ(page->Step, 7);
        EXPECT_EQ(a->Parent, b);
        double ta[3], tb[3];
        TopCentre(a, ta);
        TopCentre(b, tb);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(ta[i], tb[i], 1e-6) << i; // the two top faces meet at their centres
        Draw(view);
        Pump(100);
        Keep(Capture(TheMainFrame()), "assembly-face-point.png");
        EXPECT_TRUE(tool->CloseTool());
        Pump(100);
        // Closing after the compute keeps the new parent and gives the boxes their full alpha
        // back.
        EXPECT_EQ(a->Parent, b);
        EXPECT_FLOAT_EQ(b->Color.m_fAlpha, 1.0f);
    });
}

// Measures between the two top centres. A measure row has no face step, so two clicks per box,
// object then point, lead to step 4. Both tops lie at the same height, which leaves dx = 7 as the
// whole distance.
TEST_F(AssemblyGui, DistanceMeasuredWithTheMarkedLine) {
    RunDravik({}, [&](CScriptedApp&) {
        C3dObjectCube *a = nullptr, *b = nullptr;
        CMyglView* view = NewModelWithBoxes(a, b);
        ASSERT_NE(view, nullptr);
        Command(ID_MEASURE);
        Pump(200);
        CCalculatorModeless* tool = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* t = dynamic_cast<CCalculatorModeless*>(w)) tool = t;
        ASSERT_NE(tool, nullptr);
        auto* page = static_cast<CCalculatorTab1*>(tool->Tool().Page(0));
        Draw(view);
        for (C3dObject* box : {static_cast<C3dObject*>(a), static_cast<C3dObject*>(b)}) {
            double top[3];
            TopCentre(box, top);
            ClickAt(view, top);
            ClickAt(view, top);
        }
        ASSERT_EQ(page->Step, 4);
        wxCommandEvent compute(wxEVT_BUTTON, 2502);
        tool->Panel(0)->FindWindow(2502)->ProcessWindowEvent(compute);
        Pump(100);
        EXPECT_NEAR(page->Result.dx, 7, 1e-9);
        EXPECT_NEAR(page->Result.dz, 0, 1e-9);
        EXPECT_EQ(page->Result.distance, 7);
        EXPECT_EQ(view->GetModelDocument()->GetWorld()->m_HighLightLineShown, 1);
        Draw(view);
        Pump(100);
        Keep(Capture(TheMainFrame()), "measure-distance.png");
        EXPECT_TRUE(tool->CloseTool());
        Pump(100);
        // Measuring must leave the model as it was: no parent is set and the alpha returns to 1.
        EXPECT_EQ(a->Parent, nullptr);
        EXPECT_FLOAT_EQ(a->Color.m_fAlpha, 1.0f);
    });
}

// Every page of the tool shows and starts at its first step; closing over a chosen child asks first.
TEST_F(AssemblyGui, EveryAssemblyPageShows) {
    RunDravik({}, [&](CScriptedApp&) {
        C3dObjectCube *a = nullptr, *b = nullptr;
        CMyglView* view = NewModelWithBoxes(a, b);
        ASSERT_NE(view, nullptr);
        Command(ID_ASSEMBLY);
        Pump(200);
        CAssemblyModeless* tool = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* t = dynamic_cast<CAssemblyModeless*>(w)) tool = t;
        ASSERT_NE(tool, nullptr);
        auto* book = dynamic_cast<wxNotebook*>(tool->FindWindow(2358));
        ASSERT_NE(book, nullptr);
        // Page 0 is skipped because it is already selected when the tool opens, so selecting it
        // would bring no page change.
        for (size_t i = 1; i < book->GetPageCount(); ++i) {
            // SetSelection sends the page-changed event, unlike ChangeSelection, so the tool's own
            // tab handling is tested as well.
            book->SetSelection(i);
            Pump(50);
            EXPECT_EQ(tool->Tool().Host.CurrentPage, static_cast<int>(i));
            EXPECT_EQ(tool->Tool().ShownPage()->Step, 0) << i;
        }
        book->SetSelection(kPageThreePoints);
        Pump(50);
        auto* points = tool->Tool().Page(kPageThreePoints);
        auto* choice = dynamic_cast<wxChoice*>(tool->Panel(kPageThreePoints)->FindWindow(2495));
        ASSERT_NE(choice, nullptr);
        ASSERT_EQ(choice->GetCount(), 3u); // "Pick" and the two boxes
        // Setting the selection in code sends no event, so the choice event is built by hand. Its
        // integer is what the panel's handler reads as the selection; entry 1 is the first object
        // after "Pick".
        choice->SetSelection(1);
        wxCommandEvent chosen(wxEVT_CHOICE, 2495);
        chosen.SetInt(1);
        chosen.SetEventObject(choice);
        choice->ProcessWindowEvent(chosen);
        EXPECT_EQ(points->Step, 1);
        Pump(100);
        Keep(Capture(tool), "assembly-three-points.png");
        // The child is chosen and not assembled: the close asks, No keeps the tool.
        // A typed point: Escape in the edit dialog keeps the step, OK takes the point.
        auto answerEdit = [](bool escape) {
            // Must be queued before SetMode, which opens the edit dialog modally and returns only
            // when it is closed. The failure at the end is reached when no modal edit dialog is
            // found.
            wxTheApp->CallAfter([escape] {
                for (wxWindow* w : wxTopLevelWindows)
                    if (auto* edit = dynamic_cast<CAssemblyEdit*>(w); edit && edit->IsModal()) {
                        if (escape) {
                            wxKeyEvent key(wxEVT_CHAR_HOOK);
                            key.m_keyCode = WXK_ESCAPE;
                            edit->ProcessWindowEvent(key);
                        } else {
                            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                            edit->ProcessWindowEvent(ok);
                        }
                        return;
                    }
                ADD_FAILURE() << "no edit dialog";
            });
        };
        answerEdit(true);
        points->SetMode(0, kPointEdit);
        EXPECT_EQ(points->Step, 1);
        // Nothing is typed, so OK takes the starting zeros as the point (0, 0, 0) and the step
        // moves from 1 to 2.
        answerEdit(false);
        points->SetMode(0, kPointEdit);
        EXPECT_EQ(points->Step, 2);
        points->SetMode(0, kPointPick); // back to the first point, picked this time
        EXPECT_EQ(points->Step, 1);
        // With No as the answer, the tool's Close returns false. CloseTool must then leave the
        // window shown and the page at the step it was in.
        fw::RecordingReporter boxes;
        boxes.Answer(IDNO);
        EXPECT_FALSE(tool->CloseTool());
        EXPECT_EQ(
            boxes.LastText(),
            "current child object is not assembled, would you like to close the assembly dialog anyway");
        EXPECT_TRUE(tool->IsShown());
        EXPECT_EQ(points->Step, 1);
    });
}

} // namespace
