// dravik started for real under the display: the sample opened from the command line, File New,
// Open cancelled, a damaged model, Save As and reopen; picking, dragging and the views in the model
// view, and its exported picture; a STEP assembly imported into a new model.
#include "ColorDialogs.h"
#include "ComponentTreePane.h"
#include "LightingDlg.h"
#include "MainFrame.h"
#include "ModelAccess.h"
#include "MyglApp.h"
#include "MyglDoc.h"
#include "MyglView.h"
#include "StepFixtures.h"
#include "StepImport.h"
#include "NewModelDlg.h"
#include "glwindows/WndGL.h"
#include "glwindows/WndPreviews.h"
#include "PreferencesDlg.h"
#include "SuitCaseDlg.h"
#include "TabColorSelect.h"

#include "core/BuilderIds.h"
#include "core/BuilderTexts.h"

#include "fw/FileRequest.h"
#include "fw/Reporter.h"
#include "ui/Commands.h"
#include "ui/GLViewCanvas.h"
#include "ui/TreeGridCtrl.h"
#include "ui/WindowControls.h"
#include "vexel/3dBoundingBox.h"
#include "vexel/3dCamera.h"
#include "vexel/3dLight.h"
#include "vexel/3dObjectGrid.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"
#include "vexel/Vexel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/evtloop.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/imaglist.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <GL/glu.h>
// Last: it takes in X11, whose macros break toolkit headers read after it.
#include "BuilderWindowKit.h"

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <thread>

namespace {

using namespace builder_window_kit;

namespace fs = std::filesystem;

class DravikApp : public ::testing::Test {
protected:
    void SetUp() override {
        dir = StartWindowTest("dravik gui");
        sample = (dir / "mill3x.zelmdl").string();
        fs::copy_file(std::string(SAMPLES_DIR) + "/mill3x.zelmdl", sample);
    }
    void TearDown() override { fs::remove_all(dir); }

    static size_t DocumentCount(CMyglApp& app) { return app.GetDocManager()->GetDocumentsVector().size(); }
    static wxString TreeRows() {
        return TheComponentTreePane() ? TheComponentTreePane()->DescribeRows() : wxString();
    }
    static wxString ChildCaption() {
        CMyglView* view = GetActiveModelView();
        return view && view->GetFrame() ? static_cast<wxTopLevelWindow*>(view->GetFrame())->GetTitle()
                                        : wxString();
    }

    fs::path dir;
    std::string sample;
};

// Window position of a world point as the view's camera shows it.
wxPoint Project(CMyglView* view, const double p[3]) {
    C3dCamera& c = view->Camera();
    double model[16], projection[16];
    for (int i = 0; i < 16; ++i)
        model[i] = c.m_dModelview[i], projection[i] = c.m_dProjection[i];
    double x = 0, y = 0, z = 0;
    gluProject(p[0], p[1], p[2], model, projection, c.m_nViewport, &x, &y, &z);
    return wxPoint(static_cast<int>(x), c.m_nViewport[3] - static_cast<int>(y));
}

// Answers the next "New Model" dialog once it runs: the step fills it, then OK (or Escape when escape).
void AnswerNewModel(std::function<void(CNewModel&)> fill = {}, bool escape = false) {
    wxTheApp->CallAfter([fill, escape] {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<CNewModel*>(w); dialog && dialog->IsModal()) {
                if (fill) fill(*dialog);
                if (escape) {
                    wxKeyEvent key(wxEVT_CHAR_HOOK);
                    key.m_keyCode = WXK_ESCAPE;
                    dialog->ProcessWindowEvent(key);
                } else {
                    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                    dialog->ProcessWindowEvent(ok);
                }
                return;
            }
        ADD_FAILURE() << "no New Model dialog";
    });
}

} // namespace

TEST_F(DravikApp, NewModelDialogNamesAndUnitsTheNewModel) {
    RunDravik({}, [&](CScriptedApp& app) {
        wxPoint placed, expected;
        // Escape: nothing is created.
        AnswerNewModel([&](CNewModel& dlg) {
            const wxPoint corner = TheMainFrame()->GetPosition();
            const wxSize client = dlg.GetClientSize();
            placed = dlg.GetPosition();
            expected = wxPoint(std::max(0, corner.x + client.x / 4), std::max(0, corner.y + client.y * 3 / 4));
            EXPECT_EQ(dlg.GetTitle(), "New Model");
            EXPECT_EQ(static_cast<wxTextCtrl*>(dlg.FindWindow(1217))->GetValue(), "Default");
            EXPECT_FALSE(dlg.FindWindow(wxID_CANCEL)->IsShown());
            static_cast<wxTextCtrl*>(dlg.FindWindow(1217))->ChangeValue("Escaped");
        }, true);
        app.OnFileNew();
        EXPECT_EQ(DocumentCount(app), 0u);
        EXPECT_EQ(placed, expected);

        AnswerNewModel([](CNewModel& dlg) {
            static_cast<wxTextCtrl*>(dlg.FindWindow(1217))->ChangeValue("Lathe");
            static_cast<wxRadioButton*>(dlg.FindWindow(2426))->SetValue(true);
        });
        app.OnFileNew();
        ASSERT_EQ(DocumentCount(app), 1u);
        EXPECT_EQ(TheMainFrame()->GetPaneText(1), "Units : INCH");
        EXPECT_EQ(ChildCaption(), "Lathe (ISO View)");
        CMyglView* view = GetActiveModelView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetModelDocument()->GetWorld()->m_Unit, 2);
        // The second column holds the empty form and stays hidden.
        CSplitter* splitter = static_cast<CChildFrame*>(view->GetFrame())->GetSplitter();
        EXPECT_TRUE(splitter->IsColumnHidden(1));
        int forms = 0;
        for (wxWindow* child : splitter->GetChildren())
            forms += dynamic_cast<SplitterWndFormView1*>(child) ? 1 : 0;
        EXPECT_EQ(forms, 1);
        Pump(200);
        wxFileName::Mkdir(UI_SHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        Capture(TheMainFrame()).SaveFile(wxString(UI_SHOT_DIR) + "/new-model-inch.png", wxBITMAP_TYPE_PNG);
    });
}

TEST_F(DravikApp, SampleNamedOnTheCommandLineOpensOnceAndIsDrawn) {
    const int code = RunDravik({sample}, [&](CScriptedApp& app) {
        ASSERT_TRUE(WaitUntil([&] { return DocumentCount(app) == 1 && TheMainFrame()->IsTreePaneShown(); }));
        Pump(500);
        EXPECT_EQ(DocumentCount(app), 1u);
        EXPECT_NE(TreeRows().Find("TABLE"), wxNOT_FOUND) << TreeRows();
        EXPECT_EQ(TheMainFrame()->GetTitle(), wxString::FromUTF8(("Dravik - " + sample).c_str()));
        EXPECT_EQ(ChildCaption(), "mill3x.zelmdl (ISO View)");
        EXPECT_EQ(TheMainFrame()->GetPaneText(1), "Units : MM");

        CMyglView* view = GetActiveModelView();
        ASSERT_NE(view, nullptr);
        C3dWorld* world = view->GetModelDocument()->GetWorld();
        ASSERT_EQ(Vexel.EnableRC(view->GetCanvas(), 1), 1);
        view->GetModelDocument()->GetWorld()->DisplayWorld(&view->Camera());
        double table[3];
        world->FindObject("TABLE")->GetOrigin(&table[0], &table[1], &table[2], 1);
        const wxPoint at = Project(view, table);
        const std::int64_t onTable = view->GetCanvas()->ReadPixel(at.x, at.y);
        const std::int64_t corner = view->GetCanvas()->ReadPixel(2, 2);
        const wxImage picture = view->GetCanvas()->ReadImage();
        Vexel.EnableRC(nullptr, 0);
        EXPECT_NE(onTable, corner) << "table at " << at.x << "," << at.y;
        wxFileName::Mkdir(UI_SHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        picture.SaveFile(wxString(UI_SHOT_DIR) + "/dravik-sample.png", wxBITMAP_TYPE_PNG);
    });
    EXPECT_EQ(code, 0);
}

TEST_F(DravikApp, PackageMachineWritesThePackageAndKeepsTheOpenModel) {
    const fs::path mesh = dir / "meshes" / "base.stl";
    fs::create_directories(mesh.parent_path());
    std::ofstream(mesh) << "solid base\nendsolid base\n";
    RunDravik({sample}, [&](CScriptedApp& app) {
        ASSERT_TRUE(WaitUntil([&] { return DocumentCount(app) == 1 && GetActiveModelView(); }));
        CMyglDoc* doc = GetActiveModelView()->GetModelDocument();
        C3dObject* first = doc->GetWorld()->m_ObjectArray.GetAt(0);
        first->PathName = mesh.string().c_str();
        doc->Modify(true);
        const CString title = doc->GetTitle();
        const fs::path dest = dir / "pack" / "m.zelmdl";
        fs::create_directories(dest.parent_path());
        fw::ScriptedFileRequests files;
        fw::RecordingReporter reporter;
        auto run = [&](std::function<void(CSuitCase&)> step) {
            wxTheApp->CallAfter([step] {
                for (wxWindow* w : wxTopLevelWindows)
                    if (auto* dlg = dynamic_cast<CSuitCase*>(w); dlg && dlg->IsModal()) return step(*dlg);
                ADD_FAILURE() << "no Package Machine dialog";
            });
            wxCommandEvent event(wxEVT_MENU, WxCommandId(dravik::ID_PACKAGE));
            TheMainFrame()->ProcessWindowEvent(event);
        };
        auto press = [](CSuitCase& dlg, int id) {
            wxCommandEvent button(wxEVT_BUTTON, id);
            dlg.ProcessWindowEvent(button);
        };
        // Browse, then Cancel: the chosen path shows, nothing is written.
        files.Choose(dest.parent_path().string().c_str(), {"m.zelmdl"});
        run([&](CSuitCase& dlg) {
            EXPECT_EQ(dlg.GetTitle(), "Package Machine");
            dlg.OnBrowse();
            EXPECT_EQ(static_cast<wxTextCtrl*>(dlg.FindWindow(2663))->GetValue(), wxString(dest.string()));
            Pump(150);
            wxFileName::Mkdir(UI_SHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            Capture(&dlg).SaveFile(wxString(UI_SHOT_DIR) + "/package-machine.png", wxBITMAP_TYPE_PNG);
            press(dlg, wxID_CANCEL);
        });
        ASSERT_EQ(files.FileRequests().size(), 1u);
        EXPECT_EQ(files.FileRequests()[0].filters.at(0).text, CString("Dravik Files (*.zelmdl)"));
        EXPECT_FALSE(fs::exists(dest));

        // An empty destination is refused and the dialog stays; then the package is written.
        run([&](CSuitCase& dlg) {
            press(dlg, wxID_OK);
            EXPECT_TRUE(dlg.IsModal());
            EXPECT_NE(reporter.LastText().Find("destination"), -1);
            static_cast<wxTextCtrl*>(dlg.FindWindow(2663))->ChangeValue(dest.string());
            static_cast<wxTextCtrl*>(dlg.FindWindow(2647))->ChangeValue("parts");
            press(dlg, wxID_OK);
        });
        EXPECT_TRUE(fs::exists(dest));
        EXPECT_TRUE(fs::exists(dest.parent_path() / "parts" / "base.stl"));
        EXPECT_EQ(first->PathName, CString(mesh.string().c_str()));
        EXPECT_EQ(doc->GetPathName(), CString(sample.c_str()));
        EXPECT_EQ(doc->GetTitle(), title);
        EXPECT_FALSE(doc->IsModified());
    });
}

TEST_F(DravikApp, PreferencesApplyMovesTheGridLinesAndTheWheelZooms) {
    RunDravik({sample}, [&](CScriptedApp& app) {
        ASSERT_TRUE(WaitUntil([&] { return DocumentCount(app) == 1 && GetActiveModelView(); }));
        CMyglView* view = GetActiveModelView();
        const int displayGrid = Vexel.m_bDisplayGrid, autoGrid = Vexel.m_bAutoGridSize;
        Vexel.m_bDisplayGrid = 1;
        Vexel.m_bAutoGridSize = 1;
        Vexel.m_fGridSpacing[0] = Vexel.m_fGridSpacing[1] = 100;
        view->GetModelDocument()->GetWorld()->m_DisplayGrid = 1;
        view->GetModelDocument()->RedrawViews();
        Pump(300);
        const wxImage before = Capture(view->GetCanvas());
        wxImage after;
        auto open = [&](std::function<void(CPreferencesPropSheet&)> step) {
            wxTheApp->CallAfter([step] {
                for (wxWindow* w : wxTopLevelWindows)
                    if (auto* sheet = dynamic_cast<CPreferencesPropSheet*>(w); sheet && sheet->IsModal())
                        return step(*sheet);
                ADD_FAILURE() << "no preferences sheet";
            });
            wxCommandEvent event(wxEVT_MENU, WxCommandId(dravik::ID_PREFERENCES));
            TheMainFrame()->ProcessWindowEvent(event);
        };
        auto text = [](CPreferencesPropSheet& sheet, int page, int id) {
            return static_cast<wxTextCtrl*>(sheet.Control(page, id));
        };
        open([&](CPreferencesPropSheet& sheet) {
            EXPECT_EQ(sheet.GetTitle(), "Preferences Settings");
            ASSERT_EQ(sheet.Pages()->GetPageCount(), 4u);
            EXPECT_EQ(sheet.Pages()->GetPageText(3), "Object");
            EXPECT_EQ(text(sheet, 0, 2326)->GetValue(), "100");
            text(sheet, 0, 2326)->SetValue("30");
            text(sheet, 0, 2327)->SetValue("30");
            EXPECT_TRUE(sheet.OnApply());
            wxFileName::Mkdir(UI_SHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            Capture(&sheet).SaveFile(wxString(UI_SHOT_DIR) + "/preferences-grid.png", wxBITMAP_TYPE_PNG);
            sheet.EndModal(wxID_CANCEL);
        });
        EXPECT_FLOAT_EQ(Vexel.m_fGridSpacing[0], 30);
        // With the sheet gone: the same view, other grid lines.
        Pump(300);
        after = Capture(view->GetCanvas());
        ASSERT_TRUE(before.IsOk() && after.IsOk());
        long changed = 0;
        for (int y = 0; y < before.GetHeight(); ++y)
            for (int x = 0; x < before.GetWidth(); ++x)
                changed += before.GetRed(x, y) != after.GetRed(x, y) || before.GetGreen(x, y) != after.GetGreen(x, y);
        EXPECT_GT(changed, 100);
        before.SaveFile(wxString(UI_SHOT_DIR) + "/preferences-grid-before.png", wxBITMAP_TYPE_PNG);
        after.SaveFile(wxString(UI_SHOT_DIR) + "/preferences-grid-view.png", wxBITMAP_TYPE_PNG);
        // The second opening shows what was applied.
        open([&](CPreferencesPropSheet& sheet) {
            EXPECT_EQ(text(sheet, 0, 2326)->GetValue(), "30");
            text(sheet, 0, 2372)->SetValue("0");
            fw::RecordingReporter reporter;
            EXPECT_FALSE(sheet.OnApply());
            EXPECT_EQ(reporter.LastText(), CString("Please enter a number between 1 and 100."));
            sheet.EndModal(wxID_CANCEL);
        });
        EXPECT_FLOAT_EQ(Vexel.m_fGridLineWidth, 1);
        // One zoom step per wheel message, whatever its delta: in for 360, out for 0 and -120.
        auto wheel = [&](int delta) {
            const double before = view->Camera().m_dRight;
            wxMouseEvent event(wxEVT_MOUSEWHEEL);
            event.m_wheelRotation = delta;
            event.m_wheelDelta = 120;
            view->GetCanvas()->ProcessWindowEvent(event);
            return view->Camera().m_dRight / before;
        };
        const double in = wheel(360);
        EXPECT_LT(in, 1);
        EXPECT_NEAR(wheel(120), in, 1e-9);
        const double out = wheel(0);
        EXPECT_GT(out, 1);
        EXPECT_NEAR(wheel(-120), out, 1e-9);
        Vexel.m_fGridSpacing[0] = Vexel.m_fGridSpacing[1] = 1;
        Vexel.m_bDisplayGrid = displayGrid;
        Vexel.m_bAutoGridSize = autoGrid;
    });
}

TEST_F(DravikApp, ColourCubePicksTheColourUnderTheCursor) {
    RunDravik({}, [&](CScriptedApp&) {
        auto* dlg = new CEditColorDlg(nullptr, nullptr, TheMainFrame());
        dlg->Show();
        CWndColorPallet* cube = dlg->Cube();
        ASSERT_NE(cube, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return cube->IsShownOnScreen(); }));
        Pump(200);
        ASSERT_TRUE(cube->RenderFrame(false));
        C3dCamera& c = *cube->Camera();
        auto project = [&](double x, double y, double z) {
            double wx = 0, wy = 0, wz = 0;
            gluProject(x, y, z, c.m_dModelview, c.m_dProjection, c.m_nViewport, &wx, &wy, &wz);
            return wxPoint(static_cast<int>(wx), c.m_nViewport[3] - static_cast<int>(wy));
        };
        // Just inside the red corner, towards the cube's centre.
        const wxPoint corner = project(50, -50, -50), centre = project(0, 0, 0);
        const wxPoint at(corner.x + (centre.x > corner.x ? 3 : -3), corner.y + (centre.y > corner.y ? 3 : -3));
        wxMouseEvent press(wxEVT_RIGHT_DOWN);
        press.m_x = at.x, press.m_y = at.y;
        cube->ProcessWindowEvent(press);
        EXPECT_NEAR(cube->PickedColor.m_fRed, 1.0, 0.06);
        EXPECT_NEAR(cube->PickedColor.m_fGreen, 0.0, 0.06);
        EXPECT_NEAR(cube->PickedColor.m_fBlue, 0.0, 0.06);
        EXPECT_NEAR(dlg->GetColor().m_fRed, cube->PickedColor.m_fRed, 1e-6); // the dialog took it
        EXPECT_EQ(dlg->FieldText(1), wxString::Format("%.3f", cube->PickedColor.m_fGreen));
        Pump(100);
        wxFileName::Mkdir(UI_SHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        Capture(dlg).SaveFile(wxString(UI_SHOT_DIR) + "/colour-cube.png", wxBITMAP_TYPE_PNG);
        wxMouseEvent outside(wxEVT_RIGHT_DOWN);
        outside.m_x = 1, outside.m_y = 1;
        cube->ProcessWindowEvent(outside);
        EXPECT_FLOAT_EQ(cube->PickedColor.m_fRed + cube->PickedColor.m_fGreen + cube->PickedColor.m_fBlue, 0);
        // The up arrow turns X by -5; a drag of 10 pixels right turns Z by +5, and the eye follows.
        auto rotation = [&](int axis) {
            double r[3];
            c.GetRotationAboutLookAt(&r[0], &r[1], &r[2]);
            return r[axis];
        };
        double eye[3];
        c.GetEyePos(&eye[0], &eye[1], &eye[2]);
        const double x0 = rotation(0), z0 = rotation(2);
        wxKeyEvent up(wxEVT_KEY_DOWN);
        up.m_keyCode = WXK_UP;
        cube->ProcessWindowEvent(up);
        EXPECT_NEAR(rotation(0), x0 - 5, 1e-4);
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.m_x = 50, down.m_y = 50, down.m_leftDown = true;
        cube->ProcessWindowEvent(down);
        wxMouseEvent move(wxEVT_MOTION);
        move.m_x = 60, move.m_y = 50, move.m_leftDown = true;
        cube->ProcessWindowEvent(move);
        wxMouseEvent release(wxEVT_LEFT_UP);
        cube->ProcessWindowEvent(release);
        EXPECT_NEAR(rotation(2), z0 + 5, 1e-4);
        double eye2[3];
        c.GetEyePos(&eye2[0], &eye2[1], &eye2[2]);
        EXPECT_GT(std::abs(eye2[0] - eye[0]) + std::abs(eye2[1] - eye[1]), 1);
        // The scroll bars: a vertical line down turns X by 6 and the bar follows; the horizontal
        // thumb at 0 gives Z 360.
        const double x1 = rotation(0);
        wxScrollWinEvent lineDown(wxEVT_SCROLLWIN_LINEDOWN, 0, wxVERTICAL);
        cube->ProcessWindowEvent(lineDown);
        // The camera gives its angles within -180..180.
        const auto sameAngle = [](double a, double b) { return std::abs(std::remainder(a - b, 360.0)) < 1e-3; };
        EXPECT_TRUE(sameAngle(rotation(0), x1 + 6)) << rotation(0) << " " << x1;
        EXPECT_EQ(cube->GetScrollPos(wxVERTICAL), static_cast<int>(dravik::WrapAngle360(static_cast<float>(x1 + 6))));
        wxScrollWinEvent thumb(wxEVT_SCROLLWIN_THUMBTRACK, 0, wxHORIZONTAL);
        cube->ProcessWindowEvent(thumb);
        EXPECT_TRUE(sameAngle(rotation(2), 360)) << rotation(2);
        EXPECT_EQ(cube->GetScrollPos(wxHORIZONTAL), 0);
        dlg->Destroy();
    });
}

TEST_F(DravikApp, NewOpenCancelDamagedModelAndSaveAs) {
    const std::string damaged = (dir / "damaged.zelmdl").string();
    {
        std::ifstream in(sample, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        std::ofstream(damaged, std::ios::binary) << bytes.str().substr(0, bytes.str().size() / 2);
    }
    const std::string copy = (dir / "copy of mill.zelmdl").string();
    RunDravik({}, [&](CScriptedApp& app) {
        EXPECT_EQ(DocumentCount(app), 0u);
        EXPECT_EQ(TheMainFrame()->GetPaneText(1), "Units : Undefined");

        AnswerNewModel();
        app.OnFileNew();
        ASSERT_EQ(DocumentCount(app), 1u);
        EXPECT_EQ(TheMainFrame()->GetPaneText(1), "Units : MM");
        EXPECT_EQ(TheMainFrame()->GetTitle(), "Dravik - ");
        EXPECT_EQ(ChildCaption(), "Default (ISO View)");
        CMyglView* view = GetActiveModelView();
        ASSERT_NE(view, nullptr);
        C3dWorld* world = view->GetModelDocument()->GetWorld();
        ASSERT_EQ(world->m_LightArray.GetCount(), 1);
        const double f = view->Camera().GetFocalLength();
        double x, y, z;
        world->m_LightArray.GetAt(0)->GetOrigin(&x, &y, &z, 1);
        EXPECT_NEAR(x, -f / 2, 1e-6);
        EXPECT_NEAR(y, f / 2, 1e-6);
        EXPECT_NEAR(z, f, 1e-6);

        fw::RecordingReporter reporter;
        fw::ScriptedFileRequests files;
        // Open, then Cancel: the open model stays.
        files.Cancel();
        wxDocument* before = GetActiveModelDocument();
        app.OnFileOpen();
        EXPECT_EQ(GetActiveModelDocument(), before);
        EXPECT_EQ(DocumentCount(app), 1u);

        // A damaged model: one message naming its line, the open model and the file untouched.
        const auto damagedSize = fs::file_size(damaged);
        files.Choose(ToCString(wxString::FromUTF8(dir.c_str())), {"damaged.zelmdl"});
        app.OnFileOpen();
        Pump(200);
        ASSERT_EQ(reporter.Boxes().size(), 1u);
        EXPECT_NE(reporter.LastText().Find("line"), -1) << reporter.LastText().GetString();
        EXPECT_EQ(GetActiveModelDocument(), before);
        EXPECT_EQ(DocumentCount(app), 1u);
        EXPECT_EQ(fs::file_size(damaged), damagedSize);

        // The sample, then Save As and reopen: the same tree.
        files.Choose(ToCString(wxString::FromUTF8(dir.c_str())), {"mill3x.zelmdl"});
        app.OnFileOpen();
        ASSERT_TRUE(WaitUntil([&] { return TheMainFrame()->IsTreePaneShown() && !TreeRows().IsEmpty(); }));
        EXPECT_EQ(DocumentCount(app), 1u);
        const wxString rows = TreeRows();
        EXPECT_NE(rows.Find("HEAD"), wxNOT_FOUND);
        files.Choose(ToCString(wxString::FromUTF8(dir.c_str())), {"copy of mill.zelmdl"});
        ASSERT_TRUE(GetActiveModelDocument()->OnFileSaveAs());
        EXPECT_EQ(ChildCaption(), "copy of mill.zelmdl (ISO View)");
        EXPECT_FALSE(GetActiveModelDocument()->IsModified());
        CMyglDoc* doc = GetActiveModelDocument();
        const CString savedPath = doc->GetPathName();
        const wxString savedCaption = TheMainFrame()->GetTitle();

        // A failed Save As keeps the title, path, recent list and modified flag.
        doc->SetModifiedFlag();
        CStringArray recentBefore, recentAfter;
        app.CopyRecentFiles(recentBefore);
        files.Choose(ToCString(wxString::FromUTF8((dir / "no such folder").c_str())), {"x.zelmdl"});
        EXPECT_FALSE(doc->OnFileSaveAs());
        EXPECT_EQ(reporter.Boxes().size(), 2u);
        EXPECT_EQ(doc->GetPathName(), savedPath);
        EXPECT_EQ(TheMainFrame()->GetTitle(), savedCaption);
        EXPECT_TRUE(doc->IsModified());
        app.CopyRecentFiles(recentAfter);
        EXPECT_EQ(recentAfter.GetSize(), recentBefore.GetSize());
        for (int i = 0; i < recentAfter.GetSize(); ++i)
            EXPECT_EQ(recentAfter[i], recentBefore[i]);

        // Unsaved changes are offered before another model replaces them; Cancel keeps the model.
        reporter.Answer(IDCANCEL);
        files.Choose(ToCString(wxString::FromUTF8(dir.c_str())), {"mill3x.zelmdl"});
        app.OnFileOpen();
        ASSERT_EQ(reporter.Boxes().size(), 3u);
        EXPECT_EQ(reporter.Boxes().back().request.Buttons(), MB_YESNOCANCEL);
        EXPECT_EQ(GetActiveModelDocument(), doc);
        EXPECT_TRUE(doc->IsModified());
        doc->SetModifiedFlag(FALSE);

        // The tools of a model close with it; jog and a machine tool were open.
        for (UINT id : {dravik::ID_MOTION, dravik::ID_MACHINE_JOG, dravik::ID_HOME_POSITION}) {
            wxCommandEvent command(wxEVT_MENU, WxCommandId(id));
            TheMainFrame()->ProcessWindowEvent(command);
        }
        EXPECT_NE(TheMainFrame()->Tools().Get(dravik::ToolKind::Motion), nullptr);
        EXPECT_NE(TheMainFrame()->Tools().Get(dravik::ToolKind::MachineJog), nullptr);
        // The tree pane toggles.
        for (bool shown : {false, true}) {
            wxCommandEvent command(wxEVT_MENU, WxCommandId(dravik::ID_WORKSPACE_TREE));
            TheMainFrame()->ProcessWindowEvent(command);
            EXPECT_EQ(TheMainFrame()->IsTreePaneShown(), shown);
        }
        Pump(300);
        const wxImage window = Capture(TheMainFrame());
        wxFileName::Mkdir(UI_SHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        window.SaveFile(wxString(UI_SHOT_DIR) + "/dravik-frame.png", wxBITMAP_TYPE_PNG);

        // A recent entry whose file went: it leaves the list and the open model stays.
        const std::string gone = (dir / "gone.zelmdl").string();
        app.AddToRecentFileList(gone.c_str());
        EXPECT_FALSE(app.OpenRecentPath(gone.c_str()));
        EXPECT_EQ(reporter.Boxes().size(), 4u);
        app.CopyRecentFiles(recentAfter);
        for (int i = 0; i < recentAfter.GetSize(); ++i)
            EXPECT_NE(recentAfter[i], CString(gone.c_str()));
        EXPECT_EQ(GetActiveModelDocument(), doc);

        files.Choose(ToCString(wxString::FromUTF8(dir.c_str())), {"copy of mill.zelmdl"});
        app.OnFileOpen(); // the document of that path is already open: it stays
        files.Choose(ToCString(wxString::FromUTF8(dir.c_str())), {"mill3x.zelmdl"});
        app.OnFileOpen();
        files.Choose(ToCString(wxString::FromUTF8(dir.c_str())), {"copy of mill.zelmdl"});
        app.OnFileOpen();
        ASSERT_TRUE(WaitUntil([&] { return !TreeRows().IsEmpty(); }));
        wxString reopened = TreeRows();
        reopened.Replace("copy of mill.zelmdl", "mill3x.zelmdl");
        EXPECT_EQ(reopened, rows);
        EXPECT_EQ(DocumentCount(app), 1u);
        EXPECT_EQ(TheMainFrame()->Tools().Get(dravik::ToolKind::Motion), nullptr);
        EXPECT_EQ(TheMainFrame()->Tools().Get(dravik::ToolKind::MachineJog), nullptr);
        EXPECT_EQ(TheMainFrame()->Tools().Get(dravik::ToolKind::HomePosition), nullptr);
        EXPECT_EQ(reporter.Boxes().size(), 4u) << reporter.LastText().GetString();
    });
}

TEST_F(DravikApp, ViewSelectsDragsTurnsAndExports) {
    const std::string png = (dir / "view").string();
    RunDravik({sample}, [&](CScriptedApp& app) {
        ASSERT_TRUE(WaitUntil([&] { return DocumentCount(app) == 1 && TheMainFrame()->IsTreePaneShown(); }));
        Pump(300);
        CMyglView* view = GetActiveModelView();
        ASSERT_NE(view, nullptr);
        CMyglDoc* doc = view->GetModelDocument();
        C3dWorld* world = doc->GetWorld();
        C3dObject* table = world->FindObject("TABLE");
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(Vexel.EnableRC(view->GetCanvas(), 1), 1);
        world->DisplayWorld(&view->Camera());
        Vexel.EnableRC(nullptr, 0);

        // A double click on the table selects it and its row.
        double at[3];
        table->GetOrigin(&at[0], &at[1], &at[2], 1);
        const wxPoint p = Project(view, at);
        view->OnLButtonDblClk(p.x, p.y);
        EXPECT_EQ(world->m_SelectedObject, table);
        ASSERT_NE(TheComponentTreePane(), nullptr);
        EXPECT_EQ(TheComponentTreePane()->SelectedRowText(), "TABLE");

        // A Ctrl right drag of the base puts it on the cursor: the table goes along.
        C3dObject* base = table;
        while (base->Parent)
            base = base->Parent;
        world->SetSelectedObject(base);
        doc->Modify(false);
        view->GetCanvas()->SetFocus();
        view->GetCanvas()->CaptureMouse();
        double tableBefore[3], tableAfter[3], baseBefore[3], baseAfter[3];
        table->GetOrigin(&tableBefore[0], &tableBefore[1], &tableBefore[2], 1);
        base->GetOrigin(&baseBefore[0], &baseBefore[1], &baseBefore[2], 1);
        view->OnRButtonDown(true, p.x, p.y);
        view->OnMouseMove(false, true, true, false, p.x + 40, p.y + 30);
        view->OnRButtonUp(p.x + 40, p.y + 30);
        if (view->GetCanvas()->HasCapture()) view->GetCanvas()->ReleaseMouse();
        table->GetOrigin(&tableAfter[0], &tableAfter[1], &tableAfter[2], 1);
        base->GetOrigin(&baseAfter[0], &baseAfter[1], &baseAfter[2], 1);
        double target[3];
        view->FocalPoint(p.x + 40, p.y + 30, target);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(baseAfter[i], target[i], 1e-6) << i;
            EXPECT_NEAR(tableAfter[i] - tableBefore[i], baseAfter[i] - baseBefore[i], 1e-6) << i;
        }
        EXPECT_TRUE(doc->IsModified());

        // Fit selected needs a selection; a zoom window narrows the view onto its rectangle, a click
        // without a drag leaves the camera as it was.
        world->ClearSelectedObject();
        world->m_SelectedObject = nullptr;
        {
            fw::RecordingReporter boxes;
            view->FitSelected();
            EXPECT_EQ(boxes.LastText(), "Please select an object to Fit first.");
        }
        view->FitAll();
        const double focal = view->Camera().GetFocalLength();
        for (int drag : {0, 1}) {
            view->OnZoomWindow();
            EXPECT_EQ(doc->ZoomWindowMode, 1);
            view->OnLButtonDown(false, false, 300, 200);
            EXPECT_EQ(world->m_ZoomRectShown, 1);
            view->OnMouseMove(true, false, false, false, 300 + drag * 200, 200 + drag * 100);
            if (drag) {
                // The rectangle is drawn while the drag lasts: its top edge changes the picture.
                ASSERT_EQ(Vexel.EnableRC(view->GetCanvas(), 1), 1);
                world->DisplayWorld(&view->Camera());
                const std::int64_t on = view->GetCanvas()->ReadPixel(400, 200);
                world->m_ZoomRectShown = 0;
                world->DisplayWorld(&view->Camera());
                const std::int64_t off = view->GetCanvas()->ReadPixel(400, 200);
                world->m_ZoomRectShown = 1;
                Vexel.EnableRC(nullptr, 0);
                EXPECT_NE(on, off);
            }
            view->OnLButtonUp(300 + drag * 200, 200 + drag * 100);
            EXPECT_EQ(doc->ZoomWindowMode, 0);
            EXPECT_EQ(world->m_ZoomRectShown, 0);
            if (drag)
                EXPECT_LT(view->Camera().GetFocalLength(), focal * 0.5);
            else
                EXPECT_DOUBLE_EQ(view->Camera().GetFocalLength(), focal);
            EXPECT_GT(view->Camera().m_dFar, view->Camera().m_dNear);
        }
        view->FitAll();

        // Top view: caption, check mark, 21 frames.
        wxCommandEvent top(wxEVT_MENU, WxCommandId(dravik::ID_VIEW_TOP));
        TheMainFrame()->ProcessWindowEvent(top);
        EXPECT_EQ(ChildCaption(), "mill3x.zelmdl (TOP View)");
        EXPECT_EQ(view->AnimationFramesShown(), 21);
        wxUpdateUIEvent check(WxCommandId(dravik::ID_VIEW_TOP));
        check.SetEventObject(TheMainFrame());
        TheMainFrame()->ProcessWindowEvent(check);
        EXPECT_TRUE(check.GetChecked());

        // The tool's row dropped onto the table's: the tool stays where it is and its row goes under
        // the table's.
        Pump(200);
        const wxImage before = view->CaptureImage();
        CDynamicPane* pane = TheComponentTreePane();
        CTreeGridModel& rows = pane->GetGrid()->Model();
        C3dObject* tool = world->FindObject("TOOL");
        ASSERT_NE(tool, nullptr);
        rows.ClearSelection();
        rows.Select(rows.FindRowByData(reinterpret_cast<DWORD_PTR>(tool)), false);
        ASSERT_EQ(pane->BeginComponentDrag(), 1);
        pane->SetDropTargetRow(rows.FindRowByData(reinterpret_cast<DWORD_PTR>(table)));
        EXPECT_EQ(pane->DropComponents(), 1);
        Pump(300);
        EXPECT_EQ(tool->Parent, table);
        EXPECT_TRUE(rows.FindRowByData(reinterpret_cast<DWORD_PTR>(table))->IsExpanded());
        EXPECT_NE(TreeRows().Find("      TABLE\n        TOOL\n"), wxNOT_FOUND) << TreeRows();
        const wxImage after = view->CaptureImage();
        ASSERT_TRUE(before.IsOk() && after.IsOk());
        ASSERT_EQ(before.GetSize(), after.GetSize());
        size_t differing = 0;
        const size_t bytes = size_t(before.GetWidth()) * before.GetHeight() * 3;
        for (size_t i = 0; i < bytes; i += 3)
            differing += std::abs(before.GetData()[i] - after.GetData()[i]) > 8 ? 1 : 0;
        EXPECT_LT(differing, bytes / 3 / 1000) << "pixels changed by the drop";

        // Lighting: the sliders drive the world's light, Cancel puts the opening light back.
        wxCommandEvent lighting(wxEVT_MENU, WxCommandId(dravik::ID_LIGHTING));
        TheMainFrame()->ProcessWindowEvent(lighting);
        auto* light = dynamic_cast<CLightingDlg*>(TheMainFrame()->Tools().Get(dravik::ToolKind::Lighting));
        ASSERT_NE(light, nullptr);
        const DirectionalLight opened = world->m_DirectionalLight;
        EXPECT_EQ(light->Positions().ambient, int(double(opened.AmbientIntensity) * 100));
        light->SetPositions({40, 85, 180, 90});
        light->ApplyToWorld();
        EXPECT_FLOAT_EQ(world->m_DirectionalLight.AmbientIntensity, 40 * 0.01f);
        EXPECT_NEAR(world->m_DirectionalLight.Direction.x, 1, 1e-6);
        Pump(100);
        Capture(light).SaveFile(wxString(UI_SHOT_DIR) + "/dravik-lighting.png", wxBITMAP_TYPE_PNG);
        light->OnCancel();
        Pump(100);
        EXPECT_EQ(world->m_DirectionalLight.AmbientIntensity, opened.AmbientIntensity);
        EXPECT_EQ(world->m_DirectionalLight.Direction.z, opened.Direction.z);
        EXPECT_EQ(TheMainFrame()->Tools().Get(dravik::ToolKind::Lighting), nullptr);

        // The picture as a PNG of the view's size.
        fw::RecordingReporter reporter;
        ASSERT_TRUE(view->ExportImageTo((png + ".png").c_str()));
        wxImage written;
        ASSERT_TRUE(written.LoadFile(wxString::FromUTF8(png + ".png"), wxBITMAP_TYPE_PNG));
        EXPECT_EQ(written.GetWidth(), view->Camera().m_nViewport[2]);
        EXPECT_EQ(written.GetHeight(), view->Camera().m_nViewport[3]);
        EXPECT_FALSE(view->ExportImageTo((dir / "no such folder" / "x.png").c_str()));
        EXPECT_EQ(reporter.Boxes().size(), 1u);
        wxFileName::Mkdir(UI_SHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        written.SaveFile(wxString(UI_SHOT_DIR) + "/dravik-top-view.png", wxBITMAP_TYPE_PNG);
        Capture(TheMainFrame()).SaveFile(wxString(UI_SHOT_DIR) + "/dravik-top-frame.png", wxBITMAP_TYPE_PNG);
    });
}

TEST_F(DravikApp, ColourDialogs) {
    RunDravik({}, [&](CScriptedApp& app) {
        AnswerNewModel();
        app.OnFileNew();
        C3dWorld* world = GetActiveModelDocument()->GetWorld();
        fw::RecordingReporter reporter;
        {
            CEditColorDlg white(&world->m_ColorList, nullptr, TheMainFrame());
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(white.FieldText(i), "1.000");
            EXPECT_EQ(white.GradientPosition(), 255);
        }
        C3dColor start;
        start.SetColor4f(0.2f, 0.4f, 0.6f, 1);
        CEditColorDlg edit(&world->m_ColorList, &start, TheMainFrame());
        EXPECT_EQ(edit.GradientPosition(), 102);
        edit.OnGradientScroll(51, true);
        EXPECT_NEAR(edit.GetColor().m_fRed, 0.1, 1e-3);
        EXPECT_NEAR(edit.GetColor().m_fBlue, 0.3, 1e-3);
        edit.OnComponentSlider(0, 100);
        EXPECT_EQ(edit.FieldText(0), "0.392");
        EXPECT_FLOAT_EQ(edit.GetColor().m_fRed, 0.392f);
        edit.OnComboSelected(0); // "<None>" changes nothing
        EXPECT_FLOAT_EQ(edit.GetColor().m_fRed, 0.392f);
        edit.Show();
        Pump(200);
        wxFileName::Mkdir(UI_SHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        Capture(&edit).SaveFile(wxString(UI_SHOT_DIR) + "/dravik-edit-color.png", wxBITMAP_TYPE_PNG);
        edit.Hide();

        CEditNameDlg name(TheMainFrame());
        name.NameField()->SetValue("Steel");
        ASSERT_TRUE(name.TransferDataFromWindow());
        EXPECT_EQ(dravik::LastEnteredObjectName(), "Steel");

        auto* colors = new CEditColorsDlg(nullptr, TheMainFrame());
        colors->SetColorList(&world->m_ColorList);
        C3dColor* last = colors->CurrentColor();
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(colors->List()->GetSelection(), wxNOT_FOUND);
        const float red = last->m_fRed;
        colors->Field(0)->SetValue("1.5");
        EXPECT_FALSE(colors->StoreFields());
        EXPECT_EQ(last->m_fRed, red); // refused before it reached the colour
        EXPECT_EQ(reporter.Boxes().size(), 1u);
        colors->Field(0)->SetValue("0.250");
        EXPECT_TRUE(colors->StoreFields());
        EXPECT_FLOAT_EQ(last->m_fRed, 0.25f);
        const unsigned count = colors->List()->GetCount();
        colors->AddNewColor(last->m_strName);
        EXPECT_EQ(colors->List()->GetCount(), count);
        // The new colour opens the colour editor; its OK gives the colour the edited values.
        bool edited = false;
        wxTheApp->CallAfter([&] {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* dialog = dynamic_cast<CEditColorDlg*>(w); dialog && dialog->IsModal()) {
                    edited = true;
                    dialog->OnComponentSlider(1, 0);
                    dialog->EndModal(wxID_OK);
                }
        });
        colors->AddNewColor("Steel");
        EXPECT_TRUE(edited);
        EXPECT_EQ(colors->List()->GetCount(), count + 1);
        EXPECT_EQ(colors->CurrentColor()->m_strName, "Steel");
        EXPECT_EQ(colors->CurrentColor()->m_fRed, 1.0f);
        EXPECT_EQ(colors->CurrentColor()->m_fGreen, 0.0f);
        colors->Destroy();
    });
}

TEST_F(DravikApp, CreationAndToolCommands) {
    RunDravik({}, [&](CScriptedApp& app) {
        AnswerNewModel();
        app.OnFileNew();
        CMyglDoc* doc = GetActiveModelDocument();
        C3dWorld* world = doc->GetWorld();
        auto command = [](UINT id) {
            wxCommandEvent event(wxEVT_MENU, WxCommandId(id));
            TheMainFrame()->ProcessWindowEvent(event);
        };
        auto topLevel = [] {
            int n = 0;
            for (wxWindow* w : wxTopLevelWindows)
                n += w->IsShown() && !w->IsBeingDeleted() ? 1 : 0;
            return n;
        };
        // The sheet (a modal placeholder for now) is closed once it runs.
        auto closeModal = [] {
            wxTheApp->CallAfter([] {
                for (wxWindow* w : wxTopLevelWindows)
                    if (auto* dialog = dynamic_cast<wxDialog*>(w); dialog && dialog->IsModal()) dialog->EndModal(wxID_OK);
            });
        };
        for (UINT id : {dravik::ID_CUBE, dravik::ID_NODE, dravik::ID_WIRE}) {
            const int before = world->m_ObjectArray.GetCount();
            closeModal();
            command(id);
            EXPECT_EQ(world->m_ObjectArray.GetCount(), before + 1) << id;
            EXPECT_EQ(world->m_SelectedObject, world->m_ObjectArray.GetAt(before));
        }
        EXPECT_TRUE(doc->IsModified());

        // A second Turret brings the open one to the front; Chain closes the turret.
        const int windows = topLevel();
        command(dravik::ID_TURRET);
        void* turret = doc->TurretTool;
        ASSERT_NE(turret, nullptr);
        command(dravik::ID_TURRET);
        EXPECT_EQ(doc->TurretTool, turret);
        EXPECT_EQ(topLevel(), windows + 1);
        command(dravik::ID_CHAIN);
        Pump(100);
        EXPECT_EQ(doc->TurretTool, nullptr);
        EXPECT_NE(doc->ChainTool, nullptr);
        doc->Modify(false);
    });
}

TEST_F(DravikApp, StepAssemblyImportShowsItsTreeAndIsDrawn) {
    const std::string step = corvane::test::FixturePath(corvane::test::Fixture::Nested);
    setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    const int code = RunDravik({}, [&](CScriptedApp& app) {
        AnswerNewModel();
        app.OnFileNew();
        ASSERT_EQ(DocumentCount(app), 1u);
        CMyglView* view = GetActiveModelView();
        ASSERT_NE(view, nullptr);
        CMyglDoc* doc = view->GetModelDocument();
        C3dWorld* world = doc->GetWorld();
        // The new view is sized before anything is fitted into it.
        Pump(300);
        fw::RecordingReporter reporter;
        ASSERT_TRUE(ImportStepFile(step.c_str(), world));
        EXPECT_TRUE(reporter.Boxes().empty()) << reporter.LastText().GetString();
        // What the import command does after each file.
        view->FitAll();
        doc->MarkModified();
        TheMainFrame()->ShowComponentTreePane(true);
        ASSERT_NE(TheComponentTreePane(), nullptr);
        TheComponentTreePane()->RebuildComponentTree(world, 0);
        Pump(300);
        EXPECT_NE(TreeRows().Find("\n  Top\n    Sub\n      Box\n      Tube\n    Tube\n"), wxNOT_FOUND) << TreeRows();

        // The view is centred on the assembly and shows about 120 mm of it.
        C3dBoundingBox extent;
        const double low[4] = {-10, -10, 0, 1}, high[4] = {50, 20, 80, 1};
        extent.SetMinMax(low, high);
        ASSERT_EQ(Vexel.EnableRC(view->GetCanvas(), 1), 1);
        view->Camera().FitBounds(&extent);
        view->Camera().SetFocalLength(150, 1);
        view->Camera().ResetView(0, 0);
        world->DisplayWorld(&view->Camera());
        const wxImage picture = view->GetCanvas()->ReadImage();
        Vexel.EnableRC(nullptr, 0);
        // The shaded bodies cover a good part of the view, in more than one shade.
        ASSERT_TRUE(picture.IsOk());
        const unsigned char* rgb = picture.GetData();
        const long pixels = long(picture.GetWidth()) * picture.GetHeight();
        const auto at = [&](long i) { return (rgb[3 * i] << 16) | (rgb[3 * i + 1] << 8) | rgb[3 * i + 2]; };
        const int background = at(pixels - 1);
        long drawn = 0;
        std::set<int> shades;
        for (long i = 0; i < pixels; ++i)
            if (at(i) != background) ++drawn, shades.insert(at(i));
        EXPECT_GT(drawn, pixels / 20);
        EXPECT_GT(shades.size(), 10u);
        wxFileName::Mkdir(UI_SHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        picture.SaveFile(wxString(UI_SHOT_DIR) + "/step-import.png", wxBITMAP_TYPE_PNG);
    });
    EXPECT_EQ(code, 0);
    // The bodies' files stay for the meshes that name them.
    EXPECT_FALSE(fs::is_empty(dir / "cache" / "zelcorp83"));
    unsetenv("XDG_CACHE_HOME");
}

TEST_F(DravikApp, ImportedStlIsNamedSelectedFittedAndDrawn) {
    // A 100 mm cube.
    {
        std::ofstream stl(dir / "plate.stl");
        stl << "solid plate\n";
        const int quads[6][4][3] = {
            {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
            {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}},
            {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}};
        for (const auto& q : quads)
            for (int t : {1, 2}) {
                stl << "facet normal 0 0 0\nouter loop\n";
                for (int c : {0, t, t + 1})
                    stl << "vertex " << q[c][0] * 100 << " " << q[c][1] * 100 << " " << q[c][2] * 100 << "\n";
                stl << "endloop\nendfacet\n";
            }
        stl << "endsolid plate\n";
    }
    RunDravik({}, [&](CScriptedApp& app) {
        AnswerNewModel();
        app.OnFileNew();
        CMyglDoc* doc = GetActiveModelDocument();
        ASSERT_NE(doc, nullptr);
        C3dWorld* world = doc->GetWorld();
        auto import = [&] {
            fw::ScriptedFileRequests files;
            files.Choose(dir.c_str(), {"plate.stl"}, 1);
            wxCommandEvent event(wxEVT_MENU, WxCommandId(dravik::ID_IMPORT));
            TheMainFrame()->ProcessWindowEvent(event);
            ASSERT_EQ(files.FileRequests().size(), 1u);
            EXPECT_EQ(files.FileRequests()[0].title, "File Import");
        };
        const int before = world->m_ObjectArray.GetCount();
        Pump(300); // the view is shown and sized
        CMyglView* view = GetActiveModelView();
        ASSERT_NE(view, nullptr);
        // The empty model's view: the background at the centre.
        ASSERT_EQ(Vexel.EnableRC(view->GetCanvas(), 1), 1);
        world->DisplayWorld(&view->Camera());
        const wxSize size = view->GetCanvas()->GetClientSize();
        const std::int64_t background = view->GetCanvas()->ReadPixel(size.x / 2, size.y / 2);
        Vexel.EnableRC(nullptr, 0);
        import(); // into an empty model: fitted
        // Fitted: the camera looks at the cube's centre.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(view->Camera().m_dLookAt[i], 50, 1e-6) << i;
        import(); // the second object: the camera stays
        Pump(300);
        ASSERT_EQ(world->m_ObjectArray.GetCount(), before + 2);
        C3dObject* first = world->FindObject("PLATE");
        ASSERT_NE(first, nullptr);
        EXPECT_NE(world->FindObject("PLATE_0"), nullptr);
        EXPECT_EQ(world->m_SelectedObject, world->FindObject("PLATE_0"));
        EXPECT_TRUE(doc->IsModified());
        EXPECT_TRUE(TheMainFrame()->IsTreePaneShown());
        EXPECT_NE(TreeRows().Find("PLATE_0"), wxNOT_FOUND) << TreeRows();

        ASSERT_EQ(Vexel.EnableRC(view->GetCanvas(), 1), 1);
        world->DisplayWorld(&view->Camera());
        const double centre[3] = {50, 50, 50};
        const wxPoint at = Project(view, centre);
        const std::int64_t onCube = view->GetCanvas()->ReadPixel(at.x, at.y);
        const wxImage picture = view->GetCanvas()->ReadImage();
        Vexel.EnableRC(nullptr, 0);
        wxFileName::Mkdir(UI_SHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        picture.SaveFile(wxString(UI_SHOT_DIR) + "/dravik-import-stl.png", wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(at.x > 0 && at.y > 0 && at.x < size.x && at.y < size.y) << at.x << "," << at.y;
        // Fitted: the cube's centre lies inside the view and shows the mesh, not the background.
        EXPECT_NE(onCube, background) << "cube at " << at.x << "," << at.y;
        doc->Modify(false);
    });
}

namespace {

// An ASCII STL box of the size centred on the origin (zoom all fits boxes about the origin), raised by lift.
void WriteStlBox(const fs::path& path, double sx, double sy, double sz, double lift = 0) {
    std::ofstream stl(path);
    stl << "solid box\n";
    const int quads[6][4][3] = {
        {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
        {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}},
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}};
    for (const auto& q : quads)
        for (int t : {1, 2}) {
            // The outward normal of the quad (its corners run anticlockwise seen from outside).
            double e1[3], e2[3];
            for (int i = 0; i < 3; ++i)
                e1[i] = q[1][i] - q[0][i], e2[i] = q[3][i] - q[0][i];
            stl << "facet normal " << e1[1] * e2[2] - e1[2] * e2[1] << " " << e1[2] * e2[0] - e1[0] * e2[2] << " "
                << e1[0] * e2[1] - e1[1] * e2[0] << "\nouter loop\n";
            for (int c : {0, t, t + 1})
                stl << "vertex " << (q[c][0] - 0.5) * sx << " " << (q[c][1] - 0.5) * sy << " " << (q[c][2] - 0.5) * sz + lift
                    << "\n";
            stl << "endloop\nendfacet\n";
        }
    stl << "endsolid box\n";
}

} // namespace

// A small machine of each XML and text form through File Import: the tree pane lists its components,
// the axis rows name their axes, and the view draws the machine.
TEST_F(DravikApp, MachineFilesImportThroughTheImportCommand) {
    WriteStlBox(dir / "bed.stl", 400, 300, 50);
    WriteStlBox(dir / "slide.stl", 200, 150, 40, 45);
    const std::string bed = (dir / "bed.stl").string(), slide = (dir / "slide.stl").string();
    struct Case {
        const char* shot;
        const char* file;
        int filterIndex;
        std::string text;
        std::vector<const char*> rows; // names the tree shows (any case)
        const char* axisObject;        // an object that carries an axis, and the axis's name
        const char* axisName;
    } cases[] = {
        {"import-vendor", "mill.mch", 2,
         "UNITS MILLIMETER\nMACHINE \"mill\" {\nCOMPONENT \"Base\" {\nCOMPTYPE Base\nORIGIN (-200,-150,-25)\n"
         "ASSEMBLY {\nBLOCK {\n"
         "LENGTHS (400,300,50)\n}\n}\n}\nCOMPONENT \"X-Slide\" {\nCOMPTYPE Translation\nCONNECT Base\n"
         "ORIGIN (0,0,50)\nLINK {\nAXIS X REGISTER \"X\"\nMIN_LIMIT -100 MAX_LIMIT 100\n}\nASSEMBLY {\n"
         "BLOCK {\nLENGTHS (200,150,40)\n}\n}\n}\n}\n",
         {"Base", "X_Slide"}, "X_Slide", "X"},
        {"import-machineworks", "mw.xml", 9,
         "<root><machine><info name=\"mw\"/></machine><assembly name=\"top\"><machine_part/>"
         "<solid name=\"bed\" cr=\"0.2\" cg=\"0.4\" cb=\"0.8\"><box w=\"400\" l=\"300\" h=\"50\"/></solid>"
         "<assembly name=\"xaxis\"><linear_axis lx=\"1\" ly=\"0\" lz=\"0\" min=\"-100\" max=\"100\"/>"
         "<solid name=\"slide\" pz=\"60\" cr=\"0.8\" cg=\"0.2\" cb=\"0.2\"><box w=\"200\" l=\"150\" "
         "h=\"40\"/></solid></assembly></assembly></root>",
         {"mw", "bed", "xaxis", "slide"}, "XAXIS", "X"},
        {"import-okuma", "lathe.gnv", 5,
         "<gnv><assembly><name>Lathe</name><solidlist><item><solid><g><f><path>" + bed +
             "</path></f></g><name>bed</name><colour>0,128,255</colour></solid></item></solidlist>"
             "<assemblylist><linearassembly><c><name>XSlide</name><solidlist><item><solid><g><f><path>" +
             slide +
             "</path></f></g><name>slide</name><colour>255,64,0</colour></solid></item></solidlist></c>"
             "<vector>1, 0, 0</vector></linearassembly></assemblylist></assembly></gnv>",
         {"Lathe", "bed", "XSlide", "slide"}, "XSlide", "X"},
        {"import-mdlwrk", "mdl.xml", 6,
         "<mdl><header/><base name=\"bed\" geo=\"bed.stl\"/>"
         "<axis id=\"X\" type=\"translation\" x=\"1\" y=\"0\" z=\"0\" minvalue=\"-100\" maxvalue=\"100\">"
         "<geometry name=\"slide\" geo=\"slide.stl\" clrr=\"1\" clrg=\"0.3\" clrb=\"0\"/></axis></mdl>",
         {"bed", "X", "slide"}, "X", "X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        {
            std::ofstream out(dir / c.file);
            out << c.text;
        }
        RunDravik({}, [&](CScriptedApp& app) {
            AnswerNewModel();
            app.OnFileNew();
            CMyglDoc* doc = GetActiveModelDocument();
            ASSERT_NE(doc, nullptr);
            C3dWorld* world = doc->GetWorld();
            TheMainFrame()->ShowComponentTreePane(true);
            Pump(300); // the view is shown and sized
            fw::RecordingReporter reporter;
            {
                fw::ScriptedFileRequests files;
                files.Choose(dir.c_str(), {c.file}, c.filterIndex);
                wxCommandEvent event(wxEVT_MENU, WxCommandId(dravik::ID_IMPORT));
                TheMainFrame()->ProcessWindowEvent(event);
                ASSERT_EQ(files.FileRequests().size(), 1u);
            }
            Pump(300);
            EXPECT_TRUE(reporter.Boxes().empty()) << reporter.LastText().GetString();
            const wxString rows = TreeRows().Lower();
            for (const char* name : c.rows)
                EXPECT_NE(rows.Find("  " + wxString(name).Lower() + "\n"), wxNOT_FOUND) << name << "\n" << rows;
            C3dObject* moving = world->FindObject(CString(c.axisObject));
            ASSERT_TRUE(moving && moving->Engine) << c.axisObject;
            EXPECT_EQ(moving->Engine->m_Name, c.axisName);
            CTreeGridRow* row =
                TheComponentTreePane()->GetGrid()->Model().FindRowByData(reinterpret_cast<DWORD_PTR>(moving));
            ASSERT_TRUE(row && row->FindCell(1));
            EXPECT_EQ(row->FindCell(1)->text, c.axisName);
            // Every row's class icon is in the pane's icon list.
            wxImageList* icons = TheComponentTreePane()->Icons();
            ASSERT_NE(icons, nullptr);
            for (CTreeGridRow* r : TheComponentTreePane()->GetGrid()->Model().GetAllRows()) {
                ASSERT_TRUE(r->icon >= 0 && r->icon < icons->GetImageCount()) << r->icon;
                EXPECT_TRUE(icons->GetBitmap(r->icon).IsOk());
            }
            EXPECT_TRUE(doc->IsModified());

            CMyglView* view = GetActiveModelView();
            ASSERT_NE(view, nullptr);
            ASSERT_EQ(Vexel.EnableRC(view->GetCanvas(), 1), 1);
            world->DisplayWorld(&view->Camera());
            const wxImage picture = view->GetCanvas()->ReadImage();
            Vexel.EnableRC(nullptr, 0);
            ASSERT_TRUE(picture.IsOk());
            // Fitted after the import: the machine covers a good part of the view.
            const unsigned char* rgb = picture.GetData();
            const long pixels = long(picture.GetWidth()) * picture.GetHeight();
            const auto at = [&](long i) { return (rgb[3 * i] << 16) | (rgb[3 * i + 1] << 8) | rgb[3 * i + 2]; };
            const int background = at(0);
            long drawn = 0;
            for (long i = 0; i < pixels; ++i)
                drawn += at(i) != background;
            EXPECT_GT(drawn, pixels / 20);
            wxFileName::Mkdir(UI_SHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            picture.SaveFile(wxString(UI_SHOT_DIR) + "/" + c.shot + ".png", wxBITMAP_TYPE_PNG);
            view->GetCanvas()->Refresh();
            Pump(300);
            Capture(TheMainFrame()).SaveFile(wxString(UI_SHOT_DIR) + "/" + c.shot + "-window.png",
                                                  wxBITMAP_TYPE_PNG);
            doc->Modify(false);
        });
    }
}

// Each preview window drawn once in its own context: what it shows, with a picture of each.
TEST_F(DravikApp, PreviewWindowsDrawTheirThings) {
    // A 16 x 8 picture: red on the left half, blue on the right.
    const std::string bmp = (dir / "picture.bmp").string();
    RunDravik({}, [&](CScriptedApp&) {
        {
            wxImage picture(16, 8);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 16; ++x)
                    picture.SetRGB(x, y, x < 8 ? 255 : 0, 0, x < 8 ? 0 : 255);
            ASSERT_TRUE(picture.SaveFile(bmp, wxBITMAP_TYPE_BMP));
        }
        auto* frame = new wxFrame(TheMainFrame(), wxID_ANY, "Previews", wxDefaultPosition, wxSize(900, 700));
        auto* grid = new wxGridSizer(4, 4, 4);
        const wxSize size(200, 150);
        auto* cloud = new CWndCloud(frame, wxID_ANY, size);
        auto* heightMap = new CWndHeightMap(frame, wxID_ANY, size);
        auto* skybox = new CWndSkybox(frame, wxID_ANY, size);
        auto* terrain = new CWndTerrain(frame, wxID_ANY, size);
        auto* flare = new CWndLensFlare(frame, wxID_ANY, size);
        auto* light = new CWndLightEffects(frame, wxID_ANY, size);
        auto* material = new CWndMaterial(frame, wxID_ANY, size);
        auto* bitmap = new CWndMaterialBitmap(frame, wxID_ANY, size);
        auto* texture = new CWndTexture(frame, wxID_ANY, size);
        auto* textureMap = new CWndTextureMap(frame, wxID_ANY, size);
        auto* dib = new CWndDIB(frame, wxID_ANY, size);
        const std::pair<const char*, CWndGL*> windows[] = {
            {"cloud", cloud},       {"heightmap", heightMap}, {"skybox", skybox},   {"terrain", terrain},
            {"lensflare", flare},   {"light", light},         {"material", material}, {"texture", texture},
            {"texturemap", textureMap}};
        for (const auto& w : windows)
            grid->Add(w.second, 0, wxALL, 2);
        grid->Add(bitmap, 0, wxALL, 2);
        grid->Add(dib, 0, wxALL, 2);
        frame->SetSizer(grid);
        frame->Show();
        ASSERT_TRUE(WaitUntil([&] { return dib->IsShownOnScreen() && cloud->IsShownOnScreen(); }));
        Pump(300);
        wxFileName::Mkdir(UI_SHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        std::map<std::string, wxImage> pictures;
        for (const auto& w : windows) {
            ASSERT_TRUE(w.second->RenderFrame(false)) << w.first;
            ASSERT_TRUE(w.second->MakeCurrent());
            pictures[w.first] = w.second->ReadImage();
            w.second->Release();
            ASSERT_TRUE(pictures[w.first].IsOk()) << w.first;
            pictures[w.first].SaveFile(wxString(UI_SHOT_DIR) + "/preview-" + w.first + ".png", wxBITMAP_TYPE_PNG);
        }
        const auto rgb = [](const wxImage& image, int x, int y) {
            return std::array<int, 3>{image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
        };
        const auto centre = [&](const char* name) {
            const wxImage& image = pictures[name];
            return rgb(image, image.GetWidth() / 2, image.GetHeight() / 2);
        };
        const auto shades = [&](const char* name) {
            std::set<std::array<int, 3>> found;
            const wxImage& image = pictures[name];
            for (int y = 0; y < image.GetHeight(); y += 3)
                for (int x = 0; x < image.GetWidth(); x += 3)
                    found.insert(rgb(image, x, y));
            return found;
        };
        // The cloud, white and grey, on its white sky.
        EXPECT_TRUE(shades("cloud").count({255, 255, 255}));
        EXPECT_GT(shades("cloud").size(), 10u);
        // The terrain in several shades on black; a height map without an image, a sky box without
        // pictures and a flare without texture show only black.
        EXPECT_GT(shades("terrain").size(), 10u);
        for (const char* empty : {"heightmap", "skybox", "lensflare"})
            EXPECT_EQ(shades(empty), (std::set<std::array<int, 3>>{{0, 0, 0}})) << empty;
        // The light's world on its grey background.
        for (int c : centre("light"))
            EXPECT_NEAR(c, 51, 1);
        // The red sphere, on screen and in the off-screen picture.
        EXPECT_GT(centre("material")[0], 60);
        EXPECT_LT(centre("material")[1] + centre("material")[2], 10);
        ASSERT_TRUE(bitmap->RenderBitmap());
        const wxImage& off = bitmap->GetImage();
        ASSERT_EQ(off.GetWidth(), 200);
        ASSERT_EQ(off.GetHeight(), 150);
        EXPECT_EQ(rgb(off, 100, 75), centre("material"));
        off.SaveFile(wxString(UI_SHOT_DIR) + "/preview-materialbitmap.png", wxBITMAP_TYPE_PNG);
        bitmap->DrawBitmap(nullptr, 0, 0); // no device context: nothing
        // The backdrop: grey, brighter at the top than at the bottom.
        const wxImage& back = pictures["texture"];
        const auto top = rgb(back, 100, 2), bottom = rgb(back, 100, back.GetHeight() - 3);
        EXPECT_EQ(top[0], top[2]);
        EXPECT_EQ(bottom[0], bottom[2]);
        EXPECT_GT(top[0], bottom[0] + 40);
        // The texture map's object stands before the backdrop.
        C3dWorld other;
        auto* cube = new C3dObjectCube;
        cube->SetSize(4, 4, 4);
        cube->SetColor4f(0, 1, 0, 1, 0);
        other.AddObject(cube, nullptr);
        textureMap->ShownObject = cube;
        ASSERT_TRUE(textureMap->RenderFrame(false));
        ASSERT_TRUE(textureMap->MakeCurrent());
        const wxImage withCube = textureMap->ReadImage();
        textureMap->Release();
        textureMap->ShownObject = nullptr;
        withCube.SaveFile(wxString(UI_SHOT_DIR) + "/preview-texturemap-object.png", wxBITMAP_TYPE_PNG);
        const auto onCube = rgb(withCube, 100, 75);
        EXPECT_GT(onCube[1], onCube[0] + 30) << onCube[0] << "," << onCube[1] << "," << onCube[2];
        // The sky box camera looks at (0, 0, 100) from 50 away.
        double look[3];
        skybox->Camera()->GetLookAtPos(&look[0], &look[1], &look[2]);
        EXPECT_EQ(look[2], 100);
        EXPECT_DOUBLE_EQ(skybox->Camera()->GetFocalLength(), 50);
        EXPECT_EQ(skybox->Camera()->m_dFar, 1000000);
        // A height map without bounds keeps its camera on FitView; with its image it is fitted and drawn.
        const double focal = heightMap->Camera()->GetFocalLength();
        heightMap->FitView();
        EXPECT_EQ(heightMap->Camera()->GetFocalLength(), focal);
        const std::string heights = (dir / "heights.bmp").string();
        {
            wxImage ramp(32, 32);
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    ramp.SetRGB(x, y, x * 8, x * 8, x * 8);
            ASSERT_TRUE(ramp.SaveFile(heights, wxBITMAP_TYPE_BMP));
        }
        ASSERT_EQ(heightMap->PreviewObject->SetHeightMap(heights.c_str(), 1, 50, 50), 1);
        heightMap->FitView();
        EXPECT_NE(heightMap->Camera()->GetFocalLength(), focal);
        ASSERT_TRUE(heightMap->RenderFrame(false));
        ASSERT_TRUE(heightMap->MakeCurrent());
        pictures["heightmap"] = heightMap->ReadImage();
        heightMap->Release();
        pictures["heightmap"].SaveFile(wxString(UI_SHOT_DIR) + "/preview-heightmap.png", wxBITMAP_TYPE_PNG);
        long surface = 0;
        const wxImage& drawn = pictures["heightmap"];
        for (int y = 0; y < drawn.GetHeight(); ++y)
            for (int x = 0; x < drawn.GetWidth(); ++x)
                surface += rgb(drawn, x, y) != std::array<int, 3>{0, 0, 0};
        EXPECT_GT(surface, long(drawn.GetWidth()) * drawn.GetHeight() / 10);
        // The picture: an empty path changes nothing.
        EXPECT_FALSE(dib->SetImageFile(""));
        EXPECT_TRUE(dib->SetImageFile(bmp.c_str()));
        EXPECT_FALSE(dib->SetImageFile("")); // the picture stays
        const wxImage shown = dib->PictureImage();
        ASSERT_TRUE(shown.IsOk());
        EXPECT_EQ(rgb(shown, 2, 2), (std::array<int, 3>{255, 0, 0}));
        EXPECT_EQ(rgb(shown, shown.GetWidth() - 3, 2), (std::array<int, 3>{0, 0, 255}));
        Pump(200);
        Capture(frame).SaveFile(wxString(UI_SHOT_DIR) + "/preview-windows.png", wxBITMAP_TYPE_PNG);
        frame->Destroy();
        Pump(100);
    });
}

// The palette view over the active model: its colour list, a pick on the cube, the shade slider and a
// click on the sample that colours the selected object.
TEST_F(DravikApp, PaletteViewColoursTheSelectedObject) {
    RunDravik({}, [&](CScriptedApp& app) {
        AnswerNewModel();
        app.OnFileNew();
        CMyglDoc* doc = GetActiveModelDocument();
        ASSERT_NE(doc, nullptr);
        C3dWorld* world = doc->GetWorld();
        auto* box = new C3dObjectCube;
        box->Name = "BOX";
        auto* child = new C3dObjectCube;
        child->Name = "LID";
        world->AddObject(box, nullptr);
        world->AddObject(child, box);
        world->SetSelectedObject(box);

        auto* frame = new wxFrame(TheMainFrame(), wxID_ANY, "Palette", wxDefaultPosition, wxSize(320, 360));
        // Made by its run-time class, as a host would.
        auto* palette = dynamic_cast<CTabColorSelect*>(wxCreateDynamicObject("CTabColorSelect"));
        ASSERT_NE(palette, nullptr);
        ASSERT_TRUE(palette->Create(frame));
        frame->Show();
        ASSERT_TRUE(WaitUntil([&] { return palette->Cube->IsShownOnScreen(); }));
        Pump(200);
        // The layout: combo at the bottom, the sample above it, the bar and slider at the right.
        const wxSize client = palette->GetClientSize();
        EXPECT_EQ(palette->SampleRect.x, 5);
        EXPECT_EQ(palette->SampleRect.height, 22);
        EXPECT_EQ(palette->ShadeSlider->GetRect().GetRight() + 1, client.x - 5);
        EXPECT_EQ(palette->ShadeBar->GetRect().GetRight() + 1, palette->ShadeSlider->GetRect().x);

        SendMessage(palette, WM_SHOW_COLOR_LIST, 0, reinterpret_cast<LPARAM>(world));
        ASSERT_EQ(palette->ColorCombo->GetCount(), static_cast<unsigned>(world->m_ColorList.GetCount() + 1));
        EXPECT_EQ(palette->ColorCombo->GetString(0), "<None>");
        // A named colour becomes the current and the base colour; "<None>" changes nothing.
        palette->OnColorSelected(1);
        const auto* first = static_cast<C3dColor*>(palette->ColorCombo->GetClientData(1));
        EXPECT_EQ(palette->CurrentColor.m_strName, first->m_strName);
        palette->OnColorSelected(0);
        EXPECT_EQ(palette->CurrentColor.m_strName, first->m_strName);

        // A pick on the cube: the colour there, the list back on "<None>".
        ASSERT_TRUE(palette->Cube->RenderFrame(false));
        C3dCamera& c = *palette->Cube->Camera();
        double wx = 0, wy = 0, wz = 0, cx = 0, cy = 0, cz = 0;
        gluProject(50, -50, -50, c.m_dModelview, c.m_dProjection, c.m_nViewport, &wx, &wy, &wz);
        gluProject(0, 0, 0, c.m_dModelview, c.m_dProjection, c.m_nViewport, &cx, &cy, &cz);
        const int px = static_cast<int>(wx + (cx > wx ? 3 : -3));
        const int py = c.m_nViewport[3] - static_cast<int>(wy + (cy > wy ? 3 : -3));
        palette->Cube->PickAt(px, py);
        EXPECT_NEAR(palette->CurrentColor.m_fRed, 1, 0.06);
        EXPECT_NEAR(palette->CurrentColor.m_fGreen + palette->CurrentColor.m_fBlue, 0, 0.1);
        EXPECT_EQ(palette->ColorCombo->GetSelection(), 0);
        EXPECT_EQ(palette->ShadeSlider->GetValue(), palette->Level);
        // The slider to the top: black.
        palette->OnShadeSlider(0);
        EXPECT_FLOAT_EQ(palette->CurrentColor.m_fRed, 0);
        palette->OnShadeSlider(palette->Level);
        EXPECT_NEAR(palette->CurrentColor.m_fRed, 1, 0.06);

        // A click on the border does nothing; inside it colours the object, with Shift its child too.
        const wxRect r = palette->SampleRect;
        box->SetColor4f(0, 0, 1, 1, 1);
        palette->OnSampleClick(wxPoint(r.x, r.y + 5), true);
        EXPECT_EQ(box->Color.m_fBlue, 1.0f);
        palette->OnSampleClick(wxPoint(r.x + 10, r.y + 5), false);
        EXPECT_NEAR(box->Color.m_fRed, palette->CurrentColor.m_fRed, 1e-6);
        EXPECT_EQ(child->Color.m_fBlue, 1.0f);
        palette->OnSampleClick(wxPoint(r.x + 10, r.y + 5), true);
        EXPECT_NEAR(child->Color.m_fRed, palette->CurrentColor.m_fRed, 1e-6);
        Pump(200);
        wxFileName::Mkdir(UI_SHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        Capture(frame).SaveFile(wxString(UI_SHOT_DIR) + "/preview-palette.png", wxBITMAP_TYPE_PNG);

        // Without a world the list is disabled.
        SendMessage(palette, WM_SHOW_COLOR_LIST, 0, 0);
        EXPECT_FALSE(palette->ColorCombo->IsEnabled());
        frame->Destroy();
        Pump(100);
        doc->Modify(false);
    });
}
