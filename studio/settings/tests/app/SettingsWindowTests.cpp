// The settings dialogs in the running studio: the coolant dialog from the ribbon, then a post run that
// shows its code; the new-post wizard's settings steps walked with Next.
#include "MainFrame.h"
#include "QuintarApp.h"

#include "StudioTestFolder.h"

#include "core/NewPostWizard.h"
#include "core/QuintarDoc.h"
#include "core/StudioRibbon.h"
#include "core/StudioState.h"
#include "controller/ui/RegisterDefView.h"
#include "settings/app/SettingsCommands.h"
#include "settings/app/SettingsView.h"
#include "settings/app/ToolDefSheetView.h"

#include "fw/Reporter.h"
#include "ui/Commands.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <functional>
#include <filesystem>
#include <string>
#include <thread>

// Last: it takes in X11, whose macros break toolkit headers read after it.
#include "StudioWindowKit.h"

using namespace quintar;
using namespace quintar::settings;

namespace {

using namespace studio_window_kit;

// Runs the real studio and works its settings dialogs through their controls. A test takes its own
// copy of a sample project, and RunApp hands its function the running application. A command that
// opens a dialog returns only when the dialog closes, so the steps on the dialog are queued with
// CallAfter beforehand and run in the dialog's event loop. What they see goes into locals declared
// outside RunApp, the stored values are read from the document after the command, and the checks
// follow once the application has ended.
std::string CopyOfSample(StudioTestFolder& folder) {
    return folder.Write("mill3x.prj", StudioTestFolder::Read(SAMPLES_DIR "/mill3x.prj"));
}

TEST(SettingsWindow, CoolantFromTheRibbonThenARunShowsTheCode) {
    // The list is shared between tests, so it is emptied first; what it holds at the end was
    // raised during this run.
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = CopyOfSample(folder), output = folder.Path("coolant.nc");
    bool shown = false, placed = false;
    std::string tip;
    size_t questions = 0;
    // 7 is both the start value and the default given to IntVar, so the -1 expected below can come
    // from neither.
    int outputMode = 7;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        fw::RecordingReporter boxes;
        // Answers the one question expected here, the one about the sample's own coolant macro.
        boxes.Answer(IDYES);
        // This must be queued before the command below. Queued after it, nothing would fill in and
        // close the dialog while the command waits for it.
        wxTheApp->CallAfter([&] {
            Settle(4);
            CSettingsDialogView* view = ActiveSettingsView();
            // With no dialog the function returns and shown stays false, so the checks after
            // RunApp report it instead of a null pointer being used here.
            if (!view) return;
            shown = view->IsShownOnScreen();
            tip = view->Field(1138)->GetToolTipText().ToStdString();
            // Typed in lower case, while the code looked for in the posted output is M07.
            static_cast<wxTextCtrl*>(view->Field(1138))->SetValue("m07");
            static_cast<wxTextCtrl*>(view->Field(1137))->SetValue("M07");
            // This field gets a code and loses it again, so the M07 in the output has to come from
            // field 1138. SetValue on a wxTextCtrl sends a text event each time, so the dialog is
            // told of both changes.
            static_cast<wxTextCtrl*>(view->Field(1137))->SetValue("");
            Settle(2);
            Keep(view, "quintar-coolant.png");
            placed = view->GetScreenPosition().x >= 0;
            // Closes the dialog, which lets the waiting command return.
            Press(view, kNextId);
        });
        Command(frame, 32784);
        questions = boxes.Boxes().size();
        if (CQuintarDoc* doc = frame->ActiveProject())
            ReadVariable(doc->Context(), IntVar("GLOBAL.COOLANT_BLOCK", &outputMode, 7));
        // Both file names are set before the run starts. The output goes to the test's own folder,
        // where it is read after the application has ended.
        frame->Runs().panes.inputFile = (std::string(SAMPLES_DIR) + "/mill3x.apt").c_str();
        frame->Runs().panes.outputFile = output.c_str();
        Command(frame, ID_SHOW_EXECUTE);
        Settle();
        Command(frame, ID_START_WITHOUT_DEBUGGING);
        Settle();
        // The closing question is not this test's.
        Studio().projectModified = 0;
        if (CQuintarDoc* doc = frame->ActiveProject()) doc->SetModifiedFlag(false);
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(placed);
    EXPECT_EQ(tip, "MODE.COOLNT.FLOOD");
    EXPECT_EQ(questions, 1u);  // the sample's own COOLNT/* has no generated block
    EXPECT_EQ(outputMode, -1); // no output mode was chosen
    const std::string nc = StudioTestFolder::Read(output);
    EXPECT_NE(nc.find("M07"), std::string::npos) << nc;
    EXPECT_TRUE(wxFileExists(wxString(STUDIO_SHOT_DIR) + "/quintar-coolant.png"));
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

TEST(SettingsWindow, TransitionsStoreTheChoices) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = CopyOfSample(folder);
    bool shown = false;
    // Neither start value is one the test expects, so a dialog or variable that is not found makes
    // the checks fail.
    int tableRotation = -1, transition = -1;
    std::string automatic;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        fw::RecordingReporter boxes;
        wxTheApp->CallAfter([&] {
            Settle(4);
            CSettingsDialogView* view = ActiveSettingsView();
            if (!view) return;
            shown = view->IsShownOnScreen();
            // Setting a wxCheckBox or a wxChoice from code sends no event, so the dialog hears of
            // these two changes at the earliest when Next is pressed.
            if (auto* box = dynamic_cast<wxCheckBox*>(view->Field(1645))) box->SetValue(false);
            if (auto* choice = dynamic_cast<wxChoice*>(view->Field(1696))) choice->SetSelection(2);
            Settle(2);
            Keep(view, "quintar-transitions.png");
            Press(view, kNextId);
        });
        EXPECT_TRUE(OpenSettingsCommand(frame, 34237));
        if (CQuintarDoc* doc = frame->ActiveProject()) {
            ReadVariable(doc->Context(), IntVar("GLOBAL.CFG_SAFETY_TABLE_ROT", &tableRotation, -1));
            ReadVariable(doc->Context(), IntVar("GLOBAL.CFG_TRANSITION_5AXIS", &transition, -1));
            // Zeroed so that the text is terminated even if nothing is written to it.
            char buf[256] = {0};
            ZelAPI_POST_GetInit(doc->Context(), "GLOBAL.CFG_AUTOMATIC", buf, 0);
            automatic = buf;
        }
        Studio().projectModified = 0;
        if (CQuintarDoc* doc = frame->ActiveProject()) doc->SetModifiedFlag(false);
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(tableRotation, 0);
    EXPECT_EQ(transition, 2);
    EXPECT_EQ(automatic, "0");
    EXPECT_TRUE(wxFileExists(wxString(STUDIO_SHOT_DIR) + "/quintar-transitions.png"));
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

TEST(SettingsWindow, WorkPlaneWritesItsStatement) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = CopyOfSample(folder);
    bool shown = false;
    std::string init;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        fw::RecordingReporter boxes;
        wxTheApp->CallAfter([&] {
            Settle(4);
            CSettingsDialogView* view = ActiveSettingsView();
            if (!view) return;
            shown = view->IsShownOnScreen();
            if (auto* box = dynamic_cast<wxCheckBox*>(view->Field(1644))) box->SetValue(true);
            Settle(2);
            Keep(view, "quintar-workplane.png");
            Press(view, kNextId);
        });
        EXPECT_TRUE(OpenSettingsCommand(frame, 32919));
        if (CQuintarDoc* doc = frame->ActiveProject()) {
            ZelMacro* first = ZelAPI_POST_GetStPntm(doc->Context());
            // The search starts at the post's first macro, so it is skipped when there is none.
            // The init text then stays empty and the check below fails with that text.
            ZelMacro* m = first ? ZelAPI_POST_GetMacPntp(first, "INIT/*", 0, 0) : nullptr;
            for (ZelLine* l = m ? m->first : nullptr; l; l = l->next) {
                init += std::string(l->text ? l->text : "") + "\n";
                // Ends at the macro's own last line, even where next is not null there.
                if (l == m->last) break;
            }
        }
        Studio().projectModified = 0;
        if (CQuintarDoc* doc = frame->ActiveProject()) doc->SetModifiedFlag(false);
    });
    EXPECT_TRUE(shown);
    // The options follow TOOL,1 directly: with no rotation chosen, the statement has no MACHINE,
    // PLANE or AXIS part.
    EXPECT_NE(init.find("   WPLANE(ON,TOOL,1,INDEPENDENT,0,"), std::string::npos) << init;
    EXPECT_TRUE(wxFileExists(wxString(STUDIO_SHOT_DIR) + "/quintar-workplane.png"));
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// The "Tool Change" sheet from its command on a turning machine: the turret page edited, OK pressed
// there; only the turret settings are stored.
TEST(SettingsWindow, ToolChangeSheetStoresTheTurretPage) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = CopyOfSample(folder);
    bool shown = false, applyHidden = false;
    std::string clw, turret, loadtlBefore, loadtlAfter, turretTip, offsetRegister;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        CQuintarDoc* doc = frame->ActiveProject();
        ASSERT_NE(doc, nullptr);
        // Set before the command, since the sheet is to open for a turning machine.
        ZelAPI_POST_SetMachType(doc->Context(), 1);
        auto lines = [&](const char* name) {
            std::string out;
            ZelMacro* first = ZelAPI_POST_GetStPntm(doc->Context());
            ZelMacro* m = first ? ZelAPI_POST_GetMacPntp(first, name, 0, 0) : nullptr;
            for (ZelLine* l = m ? m->first : nullptr; l; l = l->next) {
                out += std::string(l->text ? l->text : "") + "\n";
                if (l == m->last) break;
            }
            return out;
        };
        // Taken before the sheet opens, as the reference for the check that this macro stays
        // unchanged.
        loadtlBefore = lines("LOADTL/*");
        fw::RecordingReporter boxes;
        wxTheApp->CallAfter([&] {
            Settle(4);
            CToolDefPropertySheet* sheet = ActiveToolDefSheet();
            if (!sheet) return;
            shown = sheet->IsShownOnScreen();
            wxWindow* apply = sheet->GetButton(ID_APPLY_NOW);
            // A sheet with no Apply button at all counts the same as one whose button is hidden.
            applyHidden = !apply || !apply->IsShown();
            if (auto* code = dynamic_cast<wxTextCtrl*>(sheet->FindWindow(1168))) code->ChangeValue("M06");
            if (wxWindow* page = sheet->GetPage(1))
                if (wxWindow* reg = page->FindWindow(1172)) turretTip = reg->GetToolTipText().ToStdString();
            // The turret page has to be active before PressOK, because the test expects the
            // settings of that page alone to be stored.
            sheet->SetActivePage(1);
            Settle(2);
            // ChangeValue, unlike SetValue, sends no text event. The code is typed in lower case
            // and expected in the mode group as M51.
            if (auto* code = dynamic_cast<wxTextCtrl*>(sheet->FindWindow(1687))) code->ChangeValue("m51");
            // The offset register list takes a typed name of no controller register.
            if (wxWindow* page = sheet->GetPage(1))
                if (auto* offset = dynamic_cast<wxComboBox*>(page->FindWindow(1171)))
                    offset->ChangeValue("TYPED_OFFSET_REGISTER");
            wxWindow* page = sheet->GetPage(1);
            // Two lines are typed into one text field. They come back as two OUTPUT statements,
            // one per line, each with NEWLIN.
            if (auto* first = dynamic_cast<wxTextCtrl*>(page ? page->FindWindow(1328) : nullptr))
                first->ChangeValue("(INDEX)\nG28 U0");
            Settle(2);
            Keep(sheet, "quintar-turret.png");
            sheet->PressOK();
        });
        Command(frame, CToolDefSheetModel::kCommand);
        // The code is reached in two steps, first the TURRET mode group and then its INDEX_CLW
        // function. If either is missing, clw stays empty and the comparison with M51 fails.
        if (ZelModeGroup* g = ZelAPI_POST_ModeGtitle(doc->Context(), "TURRET"))
            if (ZelFunction* f = ZelAPI_POST_MrtFunc(doc->Context(), g, "INDEX_CLW")) clw = f->name ? f->name : "";
        turret = lines("TURRET/*");
        loadtlAfter = lines("LOADTL/*");
        ReadVariable(doc->Context(), TextVar("GLOBAL.TOOLCHG_LREG", &offsetRegister, ""));
        Studio().projectModified = 0;
        doc->SetModifiedFlag(false);
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(applyHidden);
    EXPECT_EQ(clw, "M51");
    // The six blanks before OUTPUT and the order of the two lines are part of the expected text.
    EXPECT_NE(turret.find("      OUTPUT('(INDEX)', NEWLIN)\n      OUTPUT('G28 U0', NEWLIN)\n"), std::string::npos)
        << turret;
    EXPECT_EQ(loadtlAfter, loadtlBefore);
    EXPECT_EQ(turretTip, "Macro : INIT/*\nGLOBAL.TOOLCHG_TREG");
    EXPECT_EQ(offsetRegister, "TYPED_OFFSET_REGISTER");
    EXPECT_TRUE(wxFileExists(wxString(STUDIO_SHOT_DIR) + "/quintar-turret.png"));
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// "Work Plane" by style: a style chosen in the list fills the function list and the codes at once,
// OK stores them.
TEST(SettingsWindow, WorkPlaneStylesFollowTheChosenStyle) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = CopyOfSample(folder);
    unsigned functions = 0;
    std::string onCode, style, function;
    // Starts as true so that the false expected below must have been read from the control.
    bool namesEnabled = true;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        fw::RecordingReporter boxes;
        wxTheApp->CallAfter([&] {
            Settle(4);
            CSettingsDialogView* view = ActiveSettingsView();
            if (!view) return;
            if (auto* styles = dynamic_cast<wxChoice*>(view->Field(1669))) {
                styles->SetSelection(1); // Heidenhain
                // SetSelection sends no event, so the one a user's click would cause is built by
                // hand, with the list as its source and 1 as its index. Without it the dialog
                // would not learn of the new style, and the function list and codes would not
                // follow.
                wxCommandEvent chosen(wxEVT_CHOICE, styles->GetId());
                chosen.SetEventObject(styles);
                chosen.SetInt(1);
                styles->ProcessWindowEvent(chosen);
            }
            Settle(2);
            // Read before Next is pressed, so the count and the code show what the style change
            // alone did.
            if (auto* list = dynamic_cast<wxChoice*>(view->Field(1670))) functions = list->GetCount();
            if (auto* on = dynamic_cast<wxTextCtrl*>(view->Field(1645))) onCode = on->GetValue().ToStdString();
            if (wxWindow* name = view->Field(1699)) namesEnabled = name->IsEnabled();
            Keep(view, "quintar-workplane-styles.png");
            Press(view, kNextId);
        });
        Command(frame, 34235);
        if (CQuintarDoc* doc = frame->ActiveProject()) {
            ReadVariable(doc->Context(), TextVar("GLOBAL.WPLANE_STYLE", &style, ""));
            ReadVariable(doc->Context(), TextVar("GLOBAL.WPLANE_FUNCTION", &function, ""));
            doc->SetModifiedFlag(false);
        }
        Studio().projectModified = 0;
    });
    EXPECT_EQ(functions, 3u);
    EXPECT_EQ(onCode, "PLANE SPATIAL");
    EXPECT_FALSE(namesEnabled);
    EXPECT_EQ(style, "Heidenhain");
    // The function is stored under its name in the list, Plane Spatial, while its code is written
    // in capitals.
    EXPECT_EQ(function, "Plane Spatial");
    EXPECT_TRUE(wxFileExists(wxString(STUDIO_SHOT_DIR) + "/quintar-workplane-styles.png"));
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// On a turning machine the wizard's tool change step is the turret index dialog.
TEST(SettingsWindow, TurretIndexIsTheToolChangeStepOfATurningMachine) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = CopyOfSample(folder);
    bool turretShown = false;
    int result = -1;
    std::string clw;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        fw::RecordingReporter boxes;
        NewPostWizardState state;
        // Filled in before the page is looked up, because WizardPageOfStep takes the state along
        // with the step number. The same state then goes to RunWizardStepDialog.
        state.machineChoice = 1;
        state.step = 11;
        const WizardPage page = WizardPageOfStep(11, state, 0);
        wxTheApp->CallAfter([&] {
            Settle(3);
            CSettingsDialogView* view = ActiveSettingsView();
            if (!view) return;
            auto* code = dynamic_cast<wxTextCtrl*>(view->Field(1687));
            // Both must hold: the turret's code field exists and the title is that of the turret
            // dialog.
            turretShown = code != nullptr && view->GetTitle() == "Turret Index";
            if (code) code->ChangeValue("M51");
            Press(view, kNextId);
        });
        // The wizard counts as active just for the call below. The earlier value is put back
        // afterwards, so the test leaves the flag as it found it.
        const bool running = Studio().wizardActive != 0;
        Studio().wizardActive = 1;
        result = RunWizardStepDialog(frame, page, state);
        Studio().wizardActive = running ? 1 : 0;
        if (CQuintarDoc* doc = frame->ActiveProject()) {
            if (ZelModeGroup* g = ZelAPI_POST_ModeGtitle(doc->Context(), "TURRET"))
                if (ZelFunction* f = ZelAPI_POST_MrtFunc(doc->Context(), g, "INDEX_CLW")) clw = f->name ? f->name : "";
            doc->SetModifiedFlag(false);
        }
        Studio().projectModified = 0;
    });
    EXPECT_TRUE(turretShown);
    // Pressing Next is reported as the return value of the step, not only through the stored code.
    EXPECT_EQ(result, kWizardNext);
    EXPECT_EQ(clw, "M51");
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// The tooltips come from the dialog's tooltip control: the start-up text names its block once.
TEST(SettingsWindow, StartupTextTooltipFromTheTooltipControl) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = CopyOfSample(folder);
    std::string tip;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        fw::RecordingReporter boxes;
        wxTheApp->CallAfter([&] {
            Settle(3);
            CSettingsDialogView* view = ActiveSettingsView();
            if (!view) return;
            if (wxWindow* text = view->Field(1151)) tip = text->GetToolTipText().ToStdString();
            // Leaves the dialog by its close button, as this test needs the tooltip and no stored
            // change.
            Press(view, kCloseId);
        });
        EXPECT_TRUE(OpenSettingsCommand(frame, 32779));
        Studio().projectModified = 0;
        if (CQuintarDoc* doc = frame->ActiveProject()) doc->SetModifiedFlag(false);
    });
    const std::string block = "\"Menu-generated code start\"";
    // Needed before the next check: if the text were missing, find and rfind would both return
    // npos and compare as equal.
    ASSERT_NE(tip.find(block), std::string::npos) << tip;
    // The first and the last hit at the same position mean that the block is named once.
    EXPECT_EQ(tip.find(block), tip.rfind(block)) << tip;
    EXPECT_EQ(tip.find("INIT/*"), tip.rfind("INIT/*")) << tip;
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// On an emulator project the cutter compensation dialog shows the emulator's controls, and the
// register list names the variable of the reverse post's start-up macro.
TEST(SettingsWindow, CutterCompensationInEmulatorMode) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = folder.Path("mill3x_emu.ce");
    std::filesystem::copy_file(SAMPLES_DIR "/mill3x_emu.ce", project);
    std::string tip;
    // Each flag starts as the opposite of what is expected, so a dialog that never appears fails
    // all three checks.
    bool sameIndex = false, separateBlock = true, diameter = true;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        fw::RecordingReporter boxes;
        wxTheApp->CallAfter([&] {
            Settle(3);
            CSettingsDialogView* view = ActiveSettingsView();
            if (!view) return;
            if (wxWindow* reg = view->Field(1164)) tip = reg->GetToolTipText().ToStdString();
            // Field gives null for a control the dialog does not have, so these three lines test
            // which controls exist, not what they hold.
            sameIndex = view->Field(1924) != nullptr;
            separateBlock = view->Field(1165) != nullptr;
            diameter = view->Field(1928) != nullptr;
            Press(view, kCloseId);
        });
        EXPECT_TRUE(OpenSettingsCommand(frame, 32808));
        Studio().projectModified = 0;
        if (CQuintarDoc* doc = frame->ActiveProject()) doc->SetModifiedFlag(false);
    });
    // The tooltip has two lines: the macro that holds the variable, then the variable's name.
    EXPECT_EQ(tip, "Macro : INIT_REVPOST/*\nGLOBAL.CUTCOM_CE_REG");
    EXPECT_TRUE(sameIndex);
    EXPECT_FALSE(separateBlock);
    EXPECT_FALSE(diameter);
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

TEST(SettingsWindow, BlockNumberFormatOpensTheRegisterEditor) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = CopyOfSample(folder);
    bool hidden = false, editorShown = false;
    size_t editorRows = 0;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        fw::RecordingReporter boxes;
        wxTheApp->CallAfter([&] {
            Settle(4);
            CSettingsDialogView* view = ActiveSettingsView();
            if (!view) return;
            wxWindow* format = view->Field(kFormatId);
            // The control must exist and be hidden. A missing one leaves the flag false, which
            // fails the check.
            hidden = format && !format->IsShown();
            // A second function is queued from within the first, because pressing the format
            // button opens another modal dialog and Press does not return until that one closes.
            // This inner function finds the editor, notes its state and ends it. Only then does
            // the outer one go on to close the settings dialog.
            wxTheApp->CallAfter([&] {
                Settle(4);
                // The editor is found by its type among the open top-level windows, and one that
                // is not modal is passed over.
                for (wxWindow* w : wxTopLevelWindows) {
                    auto* editor = dynamic_cast<controller::CRegisterDefDlg*>(w);
                    if (!editor || !editor->IsModal()) continue;
                    editorShown = editor->IsShownOnScreen();
                    editorRows = editor->Model().basic.size();
                    Keep(editor, "quintar-block-format.png");
                    // Ends the editor with Cancel, so that control returns to the Press call that
                    // opened it.
                    editor->EndModal(wxID_CANCEL);
                }
            });
            Press(view, kFormatId);
            Press(view, kCloseId);
        });
        EXPECT_TRUE(OpenSettingsCommand(frame, 32787));
        Studio().projectModified = 0;
        if (CQuintarDoc* doc = frame->ActiveProject()) doc->SetModifiedFlag(false);
    });
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(editorShown);
    // More than one row shows that the editor opened with the project's registers filled in.
    EXPECT_GT(editorRows, 1u);
    EXPECT_TRUE(wxFileExists(wxString(STUDIO_SHOT_DIR) + "/quintar-block-format.png"));
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

TEST(SettingsWindow, WizardSettingsStepsWithNext) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = CopyOfSample(folder);
    std::vector<int> shown;
    unsigned checks = 0;
    int feedPages = 0;
    bool firstNumberEnabled = true, afterEnabled = true;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        fw::RecordingReporter boxes; // custom macros: each question answers Yes
        // The wizard's shared state, not a local one as in the single-step tests.
        NewPostWizardState& state = WizardState();
        RunNewPostWizard(
            state, frame->ActiveProject(), 0, [&](const WizardPage& page, NewPostWizardState& s) {
                // Set for each page first, so that pages outside 9 to 18 are passed as if Next had
                // been pressed, without opening a dialog.
                s.result = kWizardNext;
                if (page.step < 9 || page.step > 18) return;
                // A copy that the queued function captures by value, so it does not depend on the
                // page object.
                const int step = page.step;
                wxTheApp->CallAfter([&, step] {
                    Settle(3);
                    CSettingsDialogView* view = ActiveSettingsView();
                    if (!view) return;
                    // Recorded as the dialogs appear, so the final comparison checks the order of
                    // the steps as well as that none is left out or repeated.
                    shown.push_back(step);
                    if (step == 11) {
                        Keep(view, "quintar-tool-change.png");
                        firstNumberEnabled = view->FindWindow(1542)->IsEnabled();
                        // "Output codes on the next motion block" disables the after-change texts at once.
                        auto* radio = dynamic_cast<wxRadioButton*>(view->FindWindow(1175 + 10000));
                        if (radio) {
                            // SetValue on a radio button sends no event either, so the click is
                            // sent by hand for the dialog to react to it.
                            radio->SetValue(true);
                            wxCommandEvent clicked(wxEVT_RADIOBUTTON, radio->GetId());
                            clicked.SetEventObject(radio);
                            radio->ProcessWindowEvent(clicked);
                        }
                        // Read straight after the event, with no Settle between, so the field must
                        // have been disabled by the handler itself.
                        afterEnabled = view->FindWindow(1329)->IsEnabled();
                    }
                    if (step == 12) {
                        // The notebook is found by its type among the view's direct children.
                        // Without one, feedPages stays 0 and the check for three pages fails.
                        for (wxWindow* child : view->GetChildren())
                            if (auto* tabs = dynamic_cast<wxNotebook*>(child))
                                feedPages = static_cast<int>(tabs->GetPageCount());
                        Keep(view, "quintar-feedrate.png");
                    }
                    // The last step shows Back and Finish.
                    Press(view, step == 18 ? kCloseId : kNextId);
                });
                RunWizardStepDialog(frame, page, s);
                // The last step is left through kCloseId, whose result would otherwise read as the
                // wizard being closed. It is turned into Next so that the walk counts step 18 as
                // completed.
                if (step == 18 && s.result == kWizardClose) s.result = kWizardNext;
            });
        Studio().projectModified = 0;
        if (CQuintarDoc* doc = frame->ActiveProject()) {
            // Read after the whole walk, when the steps have left their marks in the check list.
            checks = ZelAPI_POST_GetCheckList(doc->Context());
            doc->SetModifiedFlag(false);
        }
    });
    EXPECT_EQ(shown, (std::vector<int>{9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
    EXPECT_EQ(feedPages, 3);
    EXPECT_FALSE(firstNumberEnabled);
    EXPECT_FALSE(afterEnabled);
    // Ten separate bits that must all be set after the walk. The comparison is masked with them,
    // so further bits in the list do not matter.
    const unsigned expected = 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40000 | 0x800000 | 0x80 | 0x400 | 0x800;
    EXPECT_EQ(checks & expected, expected) << std::hex << checks;
    EXPECT_TRUE(wxFileExists(wxString(STUDIO_SHOT_DIR) + "/quintar-tool-change.png"));
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// The dialog whose title is given, among the open top-level windows.
wxWindow* TopLevel(const wxString& title) {
    // For a top-level window GetLabel gives the title. A hidden window with the same title is
    // skipped, and null is returned when nothing matches.
    for (wxWindow* w : wxTopLevelWindows)
        if (w->GetLabel() == title && w->IsShown()) return w;
    return nullptr;
}

TEST(SettingsWindow, ToolDataTableTypedRowIsStored) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = folder.Path("mill3x_emu.ce");
    {
        const std::string text = StudioTestFolder::Read(SAMPLES_DIR "/mill3x_emu.ce");
        // Opened in binary mode so that the bytes of the project are written as they were read.
        std::FILE* f = std::fopen(project.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    int rowsAfterTyping = 0, stored = -1;
    std::string name;
    wxPoint placed, expected;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        wxTheApp->CallAfter([&] {
            Settle(4);
            wxWindow* dialog = TopLevel("Tool Data Table");
            if (!dialog) return;
            // Taken before anything in the dialog is touched, so it is the position at which the
            // dialog opened.
            placed = dialog->GetPosition();
            const wxSize client = frame->GetClientSize();
            // Integer arithmetic on the client size, added to the frame's position: a client area
            // of 1000 by 600 gives an offset of 200 and 198.
            expected = frame->GetPosition() + wxPoint(client.x * 20 / 100, client.y * 33 / 100);
            auto* grid = dynamic_cast<wxGrid*>(dialog->FindWindow(2405));
            if (!grid) return;
            // SetCellValue sends no event, so the changed event for row 0, column 0 is built by
            // hand. It is what makes the dialog react to the typed number by adding an empty row.
            grid->SetCellValue(0, 0, "5");
            wxGridEvent changed(grid->GetId(), wxEVT_GRID_CELL_CHANGED, grid, 0, 0);
            grid->ProcessWindowEvent(changed);
            // No event is sent for the name, yet it must be in the stored tool after OK.
            grid->SetCellValue(0, 1, "CENTER DRILL");
            // Counted before OK, while the grid still exists.
            rowsAfterTyping = grid->GetNumberRows();
            Settle(2);
            Keep(dialog, "quintar-tool-data.png");
            wxCommandEvent ok(wxEVT_BUTTON, 1856);
            ok.SetEventObject(dialog->FindWindow(1856));
            dialog->FindWindow(1856)->ProcessWindowEvent(ok);
        });
        ShowToolDataTable(frame);
        if (CQuintarDoc* doc = frame->ActiveProject()) {
            // The first entry of the tool list is the one checked. With an empty list, stored
            // stays -1 and the check fails.
            if (const ZelCeTool* t = doc->Context()->prj->ceTools) {
                stored = t->number;
                name = t->name ? t->name : "";
            }
            doc->SetModifiedFlag(false);
        }
        Studio().projectModified = 0;
    });
    EXPECT_EQ(placed, expected); // a fifth of the frame's width in, a third of its height down
    EXPECT_EQ(rowsAfterTyping, 2); // a new empty row below the typed one
    EXPECT_EQ(stored, 5);
    EXPECT_EQ(name, "CENTER DRILL");
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

TEST(SettingsWindow, EscapeInAWizardStepEndsTheWizardUnwritten) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = CopyOfSample(folder);
    int result = 0, returned = 0;
    // Starts as 1 so that the 0 expected at the end must have been read from the project.
    unsigned checks = 1;
    std::string nextCaption;
    bool backShown = false;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        NewPostWizardState state;
        state.result = kWizardNext; // what the previous step left
        // Set before the step opens and cleared after it, so the dialog runs as part of the
        // wizard, with Back and Next.
        Studio().wizardActive = 1;
        wxTheApp->CallAfter([&] {
            Settle(3);
            CSettingsDialogView* view = ActiveSettingsView();
            if (!view) return;
            backShown = view->FindWindow(kBackId)->IsShown();
            nextCaption = view->FindWindow(kNextId)->GetLabel().ToStdString();
            // wxWidgets offers a key to a dialog as wxEVT_CHAR_HOOK before the focused control
            // gets it. Sending that event to the view stands in for the key press.
            wxKeyEvent escape(wxEVT_CHAR_HOOK);
            escape.m_keyCode = WXK_ESCAPE;
            escape.SetEventObject(view);
            view->ProcessWindowEvent(escape);
        });
        // The step is expected to report its end twice, as the return value and in state.result,
        // where it has to replace the Next set above.
        returned = RunWizardStepDialog(frame, WizardPageOfStep(9, state, 0), state);
        result = state.result;
        Studio().wizardActive = 0;
        if (CQuintarDoc* doc = frame->ActiveProject()) checks = ZelAPI_POST_GetCheckList(doc->Context());
    });
    EXPECT_TRUE(backShown);
    EXPECT_EQ(nextCaption, "Next");
    EXPECT_EQ(result, kWizardClose);
    EXPECT_EQ(returned, kWizardClose);
    // No bit may be set: a step left with Escape does not count as done.
    EXPECT_EQ(checks, 0u);
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

} // namespace
