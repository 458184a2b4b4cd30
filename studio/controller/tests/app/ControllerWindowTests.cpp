// The controller definition dialogs in the running studio: the function definition dialog from its
// command, then a post run that shows the new code.
#include "MainFrame.h"
#include "QuintarApp.h"

#include "StudioTestFolder.h"

#include "controller/app/FunctionDefinitionDlg.h"
#include "controller/app/MotionParametersSheet.h"
#include "core/QuintarDoc.h"
#include "core/StudioRibbon.h"
#include "core/StudioState.h"

#include "fw/Reporter.h"
#include "ui/Commands.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

// Last: it takes in X11, whose macros break toolkit headers read after it.
#include "StudioWindowKit.h"

using namespace quintar;
using namespace quintar::controller;

namespace {

using namespace studio_window_kit;

// Works the controller's modal dialogs in a started application, on a copy of the sample so that
// the sample file stays as it is. The command that opens a dialog returns after the dialog has
// closed, so each test first queues its steps with CallAfter; they run inside the dialog's own
// event loop, find it among the top-level windows, work it and close it. Findings go into locals
// declared outside RunApp and are checked once the application has ended. If no dialog is found
// the steps return at once, and the checks fail on the starting values.
std::string CopyOfSample(StudioTestFolder& folder) {
    return folder.Write("mill3x.prj", StudioTestFolder::Read(SAMPLES_DIR "/mill3x.prj"));
}

CFunctionDefinitionDlg* OpenDialog() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<CFunctionDefinitionDlg*>(w)) return d;
    return nullptr;
}

TEST(ControllerWindow, FunctionDefinitionAddsACodeThatTheRunOutputs) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = CopyOfSample(folder), output = folder.Path("functions.nc");
    bool shown = false;
    int rows = 0;
    size_t questions = 0;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        fw::RecordingReporter boxes;
        // Yes is the answer to the question whether the new code may take over a member that
        // another code already holds.
        boxes.Answer(IDYES);
        wxTheApp->CallAfter([&] {
            Settle(4);
            CFunctionDefinitionDlg* dialog = OpenDialog();
            if (!dialog) return;
            shown = dialog->IsShownOnScreen();
            // Typed in lower case; the run is expected to output the code as M7.
            static_cast<wxTextCtrl*>(dialog->FindWindow(CFunctionDefinitionDlg::ID_CODES))->SetValue("m7");
            Press(dialog, CFunctionDefinitionDlg::ID_ADD_COPY);
            wxGrid* grid = dialog->Grid();
            rows = grid->GetNumberRows();
            // The new code takes the coolant member the sample outputs; the question hands it over.
            grid->SetCellValue(rows - 1, 1, "COOLNT.ON");
            // SetCellValue changes the cell without sending an event, so the change is announced
            // by hand for the dialog to act on it.
            wxGridEvent changed(grid->GetId(), wxEVT_GRID_CELL_CHANGED, grid, rows - 1, 1);
            grid->ProcessWindowEvent(changed);
            Settle(2);
            Keep(dialog, "quintar-function-definition.png");
            Press(dialog, wxID_OK);
        });
        Command(frame, 32789);
        // Counted before the post run starts, so a message from the run cannot be taken for the
        // dialog's question.
        questions = boxes.Boxes().size();
        frame->Runs().panes.inputFile = (std::string(SAMPLES_DIR) + "/mill3x.apt").c_str();
        frame->Runs().panes.outputFile = output.c_str();
        Command(frame, ID_SHOW_EXECUTE);
        Settle();
        Command(frame, ID_START_WITHOUT_DEBUGGING);
        Settle();
        // Both marks of a changed project are cleared, so closing the application finds nothing to
        // save.
        Studio().projectModified = 0;
        if (CQuintarDoc* doc = frame->ActiveProject()) doc->SetModifiedFlag(false);
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(rows, 11);  // the Default row, the sample's nine codes and M7
    EXPECT_EQ(questions, 1u);
    const std::string nc = StudioTestFolder::Read(output);
    EXPECT_NE(nc.find("M7\n"), std::string::npos) << nc;
    // M08 has to be gone as well: the coolant member moved to M7 and is not shared by the two
    // codes.
    EXPECT_EQ(nc.find("M08"), std::string::npos) << nc;
    EXPECT_TRUE(wxFileExists(wxString(STUDIO_SHOT_DIR) + "/quintar-function-definition.png"));
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

CMotionParametersSheet* OpenSheet() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<CMotionParametersSheet*>(w)) return d;
    return nullptr;
}

TEST(ControllerWindow, MotionParametersInBothModes) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = CopyOfSample(folder);
    int postPages = 0, emulatorPages = 0;
    std::string postHeader, emulatorHeader;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        wxTheApp->CallAfter([&] {
            Settle(4);
            CMotionParametersSheet* sheet = OpenSheet();
            if (!sheet) return;
            postPages = sheet->PageCount();
            // Pages count from 0 here and from 1 in the header, so index 1 reads "Page 2". The
            // emulator sheet below is left on its first page and reads "Page 1".
            sheet->SelectPage(1);
            Settle(2);
            postHeader = sheet->HeaderText();
            Keep(sheet, "quintar-motion-parameters.png");
            sheet->EndModal(wxID_CANCEL);
        });
        Command(frame, 32842);
        // Queued after the first command has returned, when the post sheet is closed, so OpenSheet
        // finds the emulator's sheet.
        wxTheApp->CallAfter([&] {
            Settle(4);
            CMotionParametersSheet* sheet = OpenSheet();
            if (!sheet) return;
            emulatorPages = sheet->PageCount();
            emulatorHeader = sheet->HeaderText();
            sheet->EndModal(wxID_CANCEL);
        });
        ShowMotionParameters(frame, true);
        Settle(2);
    });
    EXPECT_EQ(postPages, 7);  // Rapid / From, Linear, Circle, Nurbs, Arc Fit, Line Fit, Shape Repetition
    EXPECT_EQ(postHeader, "Page 2 ... Linear break processing");
    EXPECT_EQ(emulatorPages, 2);
    EXPECT_EQ(emulatorHeader, "Page 1 ... Rapid and From point processing");
    EXPECT_TRUE(wxFileExists(wxString(STUDIO_SHOT_DIR) + "/quintar-motion-parameters.png"));
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

} // namespace
