// The machine setup dialogs in the running studio: a template chosen and loaded, the components, the
// motion, the multi-axis and strategy settings and the arc fit page of the motion sheet, each edited
// through its window, shown, confirmed, and found in the engine and in the saved project.
#include "MainFrame.h"
#include "QuintarApp.h"

#include "StudioTestFolder.h"

#include "controller/app/MotionParametersSheet.h"
#include "core/QuintarDoc.h"
#include "core/StudioState.h"
#include "machine/setup/app/MachineSetupViews.h"
#include "machine/setup/MachineComponents.h"
#include "machine/setup/MachineMotion.h"
#include "settings/app/SettingsView.h"

#include "fw/Reporter.h"
#include "ui/Commands.h"

#include "zelrec.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/treectrl.h>

#include <cstring>
#include <functional>
#include <string>

// Last: it takes in X11, whose macros break toolkit headers read after it.
#include "StudioWindowKit.h"

using namespace quintar;
using namespace quintar::machine;

namespace {

using namespace studio_window_kit;

// The studio opens a copy in the test folder, so the shared sample stays as it was whatever the
// dialogs change.
std::string CopyOfSample(StudioTestFolder& folder) {
    return folder.Write("mill3x.prj", StudioTestFolder::Read(SAMPLES_DIR "/mill3x.prj"));
}

// The slot has to be null or hold memory from the engine's allocator, because the old text goes
// back through the engine's free. The size counts the terminator: "abc" asks for 4 bytes, and the
// memcpy brings the zero along.
void SetText(char*& slot, const std::string& text) {
    if (slot) ZelAPI_POST_Free(reinterpret_cast<void**>(&slot));
    slot = ZelAPI_POST_GetCharMalloc(static_cast<int>(text.size() + 1));
    std::memcpy(slot, text.c_str(), text.size() + 1);
}

// Runs act on the dialog once it shows; the command then opens it modally.
void WhenShown(const std::function<wxDialog*()>& find, const std::function<void(wxDialog*)>& act) {
    // This has to be queued before the command is sent: the command blocks in the dialog's modal
    // loop, and that loop is what runs the queued call. Both functions are captured by value,
    // since the caller's temporaries are gone by then.
    wxTheApp->CallAfter([find, act] {
        Settle(4);
        if (wxDialog* d = find()) act(d);
    });
}

// A sheet that exists but is not in its modal loop is passed over, since the actions end by
// pressing OK on a running dialog.
wxDialog* SheetOnScreen() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* s = dynamic_cast<controller::CMotionParametersSheet*>(w); s && s->IsModal()) return s;
    return nullptr;
}

} // namespace

TEST(MachineSetupWindow, DialogsEditTheMachineAndItsSettings) {
    // The list is shared by the whole test program, so it is emptied first; the last check then
    // sees only what this test raised.
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = CopyOfSample(folder);
    const std::string saved = folder.Path("saved.prj");
    // The results live outside the application's run. The lambda fills them by reference, and they
    // are checked only after the studio has closed.
    std::vector<std::string> components, axes;
    double zMinimum = 0;
    std::string init;
    int arcPages = 0;
    std::string badDirection;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        fw::RecordingReporter boxes;
        ZelMfg* mfg = ZelAPI_Get_Mfg();
        // A std::string copy, because SetText frees the engine's own buffer on the next line. A
        // null directory is put back as an empty string.
        const std::string kept = mfg->MchDirectory ? mfg->MchDirectory : "";
        SetText(mfg->MchDirectory, std::string(SAMPLES_DIR) + "/mchfiles/");

        // Each dialog below follows the same order: queue the action, then send the command that
        // opens the dialog. Command returns once the action has closed the dialog, so the steps
        // run strictly one after another.
        WhenShown(ActiveMachineDialog, [](wxDialog* d) {
            auto* view = static_cast<CMachineLoadView*>(d);
            view->SelectCode(6);
            Settle(2);
            Keep(view, "quintar-select-machine.png");
            view->PressLoad();
        });
        Command(frame, 32948);

        WhenShown(ActiveMachineDialog, [&boxes, &badDirection](wxDialog* d) {
            auto* view = static_cast<CMachineGridView*>(d);
            // A word that is no direction must be refused. The message and the cell's text are
            // joined with "|" so that one comparison checks both; an emptied cell leaves nothing
            // after the bar.
            view->EditCell(0, kCompDirection, "abc");
            badDirection = std::string(boxes.LastText().GetString()) + "|" + view->Grid()->GetCellValue(0, kCompDirection).utf8_string();
            view->TypeAddText("fixture1");
            view->PressAdd();
            Settle(2);
            Keep(view, "quintar-machine-components.png");
            view->PressOK();
        });
        Command(frame, COGComponent::kCommand);

        WhenShown(ActiveMachineDialog, [](wxDialog* d) {
            auto* view = static_cast<CMachineGridView*>(d);
            // The row is looked up by the axis name, because the axes are not in alphabetical
            // order: the check at the end finds Y, X, Z.
            for (int r = 0; r < view->Grid()->GetNumberRows(); ++r)
                if (view->Grid()->GetCellValue(r, kMotName) == "Z") view->EditCell(r, kMotMinimum, "-120");
            Settle(2);
            Keep(view, "quintar-machine-motion.png");
            // PressMore opens a second modal dialog on top of this one, so its closing is queued
            // beforehand. The title test matters because ActiveMachineDialog could also give the
            // motion dialog; cancelling the details lets PressMore return and PressOK follow.
            wxTheApp->CallAfter([] {
                Settle(4);
                if (wxDialog* details = ActiveMachineDialog(); details && details->GetTitle() == "Machine Axis Details") {
                    Keep(details, "quintar-machine-axis-details.png");
                    details->EndModal(wxID_CANCEL);
                }
            });
            view->PressMore(0);
            view->PressOK();
        });
        Command(frame, COGMotion::kCommand);

        WhenShown([] { return static_cast<wxDialog*>(settings::ActiveSettingsView()); }, [](wxDialog* d) {
            Keep(d, "quintar-multi-axis.png");
            Press(d, settings::kNextId);
        });
        Command(frame, 32918);

        WhenShown([] { return static_cast<wxDialog*>(settings::ActiveSettingsView()); }, [](wxDialog* d) {
            Keep(d, "quintar-strategy.png");
            Press(d, settings::kNextId);
        });
        Command(frame, 34239);

        WhenShown(SheetOnScreen, [&arcPages](wxDialog* d) {
            // The cast holds because SheetOnScreen returns nothing but a sheet of this class, or
            // null, on which the action is not run.
            auto* sheet = static_cast<controller::CMotionParametersSheet*>(d);
            arcPages = sheet->PageCount();
            // The page is found by its title, so its place among the pages may change without
            // breaking this step.
            sheet->SelectPage(sheet->PageIndex("Arc Fit"));
            Settle(2);
            Keep(sheet, "quintar-arc-fit.png");
            if (auto* active = dynamic_cast<wxCheckBox*>(sheet->FindWindow(1498))) active->SetValue(true);
            Press(sheet, wxID_OK);
        });
        Command(frame, 32842);

        // The components are read from the running project, while the axes and the INIT macro come
        // from the saved file, so both the live engine and the save are covered.
        if (CQuintarDoc* doc = frame->ActiveProject()) {
            for (ZelComponent* c = doc->Context()->mach->components; c; c = c->next) components.push_back(c->name);
            doc->SaveProject(saved.c_str());
            // A second document reads the file back; values found in it must have passed through
            // both saving and loading.
            CQuintarDoc back;
            back.LoadProject(saved.c_str(), saved.c_str());
            for (ZelAxis* a = back.Context()->mach->axes; a; a = a->next) {
                axes.push_back(a->name);
                if (std::string(a->name) == "Z") zMinimum = a->minimum;
            }
            ZelMacro* first = ZelAPI_POST_GetStPntm(back.Context());
            ZelMacro* m = first ? ZelAPI_POST_GetMacPntp(first, "INIT/*", 0, 0) : nullptr;
            // The walk stops at the macro's own last line instead of relying on a null link after
            // it. A line without text adds an empty line.
            for (ZelLine* l = m ? m->first : nullptr; l; l = l->next) {
                init += l->text ? l->text : "";
                init += "\n";
                if (l == m->last) break;
            }
            // The studio state and the document each keep a modified mark. Both are cleared so
            // that neither counts as unsaved work when the studio closes.
            Studio().projectModified = 0;
            doc->SetModifiedFlag(false);
        }
        SetText(mfg->MchDirectory, kept);
    });
    // The name was typed as "fixture1" and is expected in upper case, so this checks the
    // conversion as well as the adding.
    EXPECT_NE(std::find(components.begin(), components.end(), "FIXTURE1"), components.end());
    EXPECT_NE(std::find(components.begin(), components.end(), "PART"), components.end()); // the template
    EXPECT_EQ(axes, (std::vector<std::string>{"Y", "X", "Z"}));
    // An exact comparison is fine here, as -120 has an exact double value.
    EXPECT_EQ(zMinimum, -120);
    EXPECT_EQ(badDirection, "Cell must contain a direction or vector|");
    EXPECT_EQ(arcPages, 7); // Rapid, Linear, Circle, Nurbs, Arc Fit, Line Fit, Shape Repetition
    // Only pieces of the macro are searched for, because it holds other lines too; on a failure
    // the whole text is printed.
    EXPECT_NE(init.find("   CUT(PART, TOOL.TIP)"), std::string::npos) << init;
    EXPECT_NE(init.find("GLOBAL.CFG_AUTOMATIC = 0"), std::string::npos) << init;
    EXPECT_NE(init.find("   OPTIMIZE(CIRCLE,1,ACTIVE,1,"), std::string::npos) << init;
    for (const char* shot : {"quintar-select-machine.png", "quintar-machine-components.png", "quintar-machine-motion.png",
                             "quintar-machine-axis-details.png", "quintar-multi-axis.png", "quintar-strategy.png", "quintar-arc-fit.png"})
        EXPECT_TRUE(wxFileExists(wxString(STUDIO_SHOT_DIR) + "/" + shot)) << shot;
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}
