// The options dialog under the display: start values and enabling, browse, colour, a compare
// whose report appears and whose "Completed" box is shown, and the About box.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "AboutDlg.h"
#include "TamrelDlg.h"
#include "UiTestKit.h"
#include "fw/FileRequest.h"
#include "fw/Reporter.h"
#include "fw/StringTable.h"

namespace {

namespace fs = std::filesystem;
using namespace tamrel;

// Each test gets its own dialog, shown and settled before the body runs. Programs the dialog would
// start are collected in `started`, so a test can read their arguments and no viewer opens during
// the run.
class TamrelDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        dlg = new CTamrelDlg();
        // This must be set before a compare is run. Returning true tells the dialog that the start
        // worked, so it goes on as it would after a real one.
        dlg->Options().startProgram = [this](const std::vector<std::string>& argv) {
            started.push_back(argv);
            return true;
        };
        dlg->Show();
        dlg->InitDialog();
        uitest::ShowAndSettle(dlg);
    }
    void TearDown() override {
        // wxWidgets deletes a top level window later, from the event loop. The settling after
        // Destroy gives it that chance before the next test creates its dialog.
        dlg->Destroy();
        uitest::Settle(30);
        // The run state outlives the dialog. The colour test changes both values, and without this
        // reset the next dialog would start with a colour chosen here.
        RunState().colorIndex = 0;
        RunState().diffColor.reset();
    }
    wxCheckBox* Box(int id) { return dynamic_cast<wxCheckBox*>(dlg->GetDlgItem(id)); }
    // Clicks with the simulated mouse, so the control's own event handling and the enabling rules
    // run as they do for a user. The control has to be visible on the screen.
    void Click(int id) {
        wxWindow* w = dlg->GetDlgItem(id);
        wxUIActionSimulator sim;
        // The simulator wants screen coordinates. Six pixels from the left edge at half height
        // lands on the tick mark of a check box, and also lies inside a push button such as OK.
        sim.MouseMove(w->GetScreenRect().GetPosition() + wxPoint(6, w->GetSize().y / 2));
        uitest::Settle(30);
        sim.MouseClick();
        uitest::Settle(100);
    }
    CTamrelDlg* dlg = nullptr;
    std::vector<std::vector<std::string>> started;
};

TEST_F(TamrelDlgTest, StartValuesAndEnablingRules) {
    for (const OptionBox& b : OptionBoxes())
        EXPECT_EQ(Box(b.id)->GetValue(), b.start) << b.label;
    EXPECT_TRUE(dlg->GetDlgItem(IDC_MACRO_FOLDER)->IsEnabled());
    EXPECT_FALSE(dlg->GetDlgItem(IDC_COLOR_TEXT)->IsShown());

    // This box starts ticked, so one click clears it. The two boxes that belong to the
    // postprocessor alone go grey, while syntax and grammar stay enabled because the controller
    // emulator is still on.
    Click(IDC_POSTPROCESSOR);
    EXPECT_FALSE(Box(IDC_POSTPROCESSOR)->GetValue());
    EXPECT_FALSE(Box(IDC_USER_DIALOG_PP)->IsEnabled());
    EXPECT_FALSE(Box(IDC_LIST)->IsEnabled());
    EXPECT_TRUE(Box(IDC_SYNTAX)->IsEnabled());
    EXPECT_TRUE(Box(IDC_GRAMMAR)->IsEnabled());

    // Now both main boxes are off, so the boxes that stayed enabled after the first click lose
    // their last reason to be enabled. Reports depends on neither and stays enabled.
    Click(IDC_CONTROLLER_EMULATOR);
    for (int id : {IDC_SYNTAX, IDC_REGISTER, IDC_COMPONENT, IDC_GRAMMAR, IDC_USER_DIALOG_CE}) {
        EXPECT_FALSE(Box(id)->IsEnabled()) << id;
        EXPECT_TRUE(Box(id)->GetValue()) << id; // disabled boxes keep their ticks
    }
    EXPECT_TRUE(Box(IDC_REPORTS)->IsEnabled());

    // The folder field follows this box: it was enabled at the start and goes grey once the box is
    // cleared.
    Click(IDC_CREATE_MACRO_TEXT);
    EXPECT_FALSE(dlg->GetDlgItem(IDC_MACRO_FOLDER)->IsEnabled());
    uitest::SavePng(uitest::CaptureClient(dlg), "tamrel_options");
}

TEST_F(TamrelDlgTest, BrowseOffersTheFormatsFilterAndColourSetsTheIndex) {
    fw::ScriptedFileRequests files;
    // The answers are used in order: the first browse gets a.prj and the second gets r.txt. Folder
    // and name are joined with a slash in the text fields checked below.
    files.Choose("/data", {"a.prj"}).Choose("/out", {"r.txt"});
    dlg->OnBrowseLib1();
    // The format has to be chosen before the browse, because the filter offered for the result
    // file depends on it.
    dynamic_cast<wxRadioButton*>(dlg->GetDlgItem(IDC_TEXT))->SetValue(true);
    dlg->OnBrowseResult();
    ASSERT_EQ(files.FileRequests().size(), 2u);
    EXPECT_EQ(files.FileRequests()[0].title, "Lib1 Comparison File");
    EXPECT_EQ(files.FileRequests()[1].filters.front().text, "TEXT File (*.txt)");
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(dlg->GetDlgItem(IDC_LIB1))->GetValue(), "/data/a.prj");
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(dlg->GetDlgItem(IDC_RESULT))->GetValue(), "/out/r.txt");

    dlg->OnDiffColor(0xFF0000);
    EXPECT_EQ(RunState().colorIndex, 3);
    uitest::Settle(100);
    const wxRect button = dlg->GetDlgItem(IDC_DIFF_COLOR)->GetRect();
    const wxImage shot = uitest::CaptureClient(dlg);
    uitest::SavePng(shot, "tamrel_colour");
    // The colour was set as 0xFF0000 and the pixel is expected as 0x0000FF, so the two values hold
    // their bytes in opposite order.
    EXPECT_TRUE(uitest::SameColour(
        uitest::PixelAt(shot, button.x + button.width / 2, button.y + button.height / 2), 0x0000FF, 40));
    // The high byte comes first in the shown text: 0x0A, 0x14 and 0x1E give 10,20,30. The index
    // stays at 3, so the colour itself has to be read from DiffColourText and not from the index.
    dlg->OnDiffColor(0x0A141E);
    EXPECT_EQ(RunState().colorIndex, 3);
    EXPECT_EQ(DiffColourText(), "#0A141E");
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(dlg->GetDlgItem(IDC_COLOR_TEXT))->GetValue(), "10,20,30");
}

TEST_F(TamrelDlgTest, CompareWritesTheReportAndOpensIt) {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/zel-compare-gui-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl, data = fs::path(ZEL_COMPARE_TESTDATA) / "macros";
    const std::string report = (dir / "report.txt").string();
    dynamic_cast<wxTextCtrl*>(dlg->GetDlgItem(IDC_LIB1))->SetValue((data / "lib1.prj").string());
    dynamic_cast<wxTextCtrl*>(dlg->GetDlgItem(IDC_LIB2))->SetValue((data / "lib2.prj").string());
    dynamic_cast<wxTextCtrl*>(dlg->GetDlgItem(IDC_RESULT))->SetValue(report);
    dynamic_cast<wxRadioButton*>(dlg->GetDlgItem(IDC_TEXT))->SetValue(true);
    Box(IDC_CREATE_MACRO_TEXT)->SetValue(false);
    fw::RecordingReporter boxes;
    // The second press repeats the compare in the same dialog with the same report path. It shows
    // that the first run leaves nothing behind that stops another one; each press adds one box and
    // one program start.
    for (int press = 0; press < 2; ++press) {
        Click(wxID_OK);
        ASSERT_EQ(boxes.Boxes().size(), size_t(press + 1));
        EXPECT_EQ(std::string(boxes.LastText().GetString()), "Completed");
    }
    EXPECT_TRUE(dlg->IsShown()); // the dialog stays for further compares
    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Macro Existence and Syntax Differences"), std::string::npos);
    ASSERT_EQ(started.size(), 2u);
    // The report path is the last argument of the started command, whatever program and options
    // come before it.
    EXPECT_EQ(started[0].back(), report);
    fs::remove_all(dir);
}

struct AboutSeen {
    int shown = 0;
    wxString caption, name, build, button;
};

// Runs `open`, which should show the About box modally; reads the box's texts and presses its OK.
AboutSeen WhileAboutOpens(const std::function<void(const AboutSeen&)>& open) {
    AboutSeen seen;
    // `open` does not return while the modal box is up, so the box has to be read and closed from
    // inside its own event loop. The timer ticks there every 20 ms.
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        auto* about = dynamic_cast<CAboutDlg*>(uitest::CurrentModal());
        // Early ticks can come before the box exists or is visible. They do nothing, and the next
        // tick tries again.
        if (!about || !about->IsShown()) return;
        // Stopped before the box is read, so that a further tick cannot count the same box twice.
        timer.Stop();
        ++seen.shown;
        seen.caption = about->GetTitle();
        seen.name = dynamic_cast<wxStaticText*>(about->GetDlgItem(IDC_ABOUT_NAME))->GetLabel();
        seen.build = dynamic_cast<wxStaticText*>(about->GetDlgItem(IDC_ABOUT_BUILD))->GetLabel();
        wxWindow* ok = about->GetDlgItem(wxID_OK);
        seen.button = ok->GetLabel();
        wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
        press.SetEventObject(ok);
        // Sending the button event to OK ends the modal loop, which lets `open` return.
        ok->ProcessWindowEvent(press);
    });
    timer.Start(20);
    open(seen);
    // Needed when the box never came up. `shown` is then still 0 and ExpectAboutTexts reports it.
    timer.Stop();
    return seen;
}

void ExpectAboutTexts(const AboutSeen& seen) {
    EXPECT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.caption, "About Tamrel");
    EXPECT_EQ(seen.name, ToWxString("Tamrel Version " + fw::GetProductVersion().ToString()));
    EXPECT_EQ(seen.build, wxString("Built ") + fw::GetBuildDate());
    EXPECT_EQ(seen.button, "OK");
}

TEST_F(TamrelDlgTest, WindowMenuAndF1ShowTheAboutBox) {
    // The caller owns the menu that CreateWindowMenu returns.
    std::unique_ptr<wxMenu> menu(dlg->CreateWindowMenu());
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->GetMenuItemCount(), 1u);
    EXPECT_EQ(menu->GetLabel(IDM_ABOUTBOX), "&About Tamrel...");

    // Choosing the entry sends its command to the dialog.
    ExpectAboutTexts(WhileAboutOpens([&](const AboutSeen&) {
        wxCommandEvent choose(wxEVT_MENU, IDM_ABOUTBOX);
        choose.SetEventObject(dlg);
        dlg->ProcessWindowEvent(choose);
    }));
    EXPECT_EQ(uitest::CurrentModal(), nullptr);

    ExpectAboutTexts(WhileAboutOpens([&](const AboutSeen& seen) {
        wxWindow* box = dlg->GetDlgItem(IDC_REPORTS);
        wxUIActionSimulator sim;
        sim.MouseMove(box->GetScreenRect().GetPosition() + wxPoint(6, box->GetSize().y / 2));
        // The key is sent while a child control has the focus, so the test covers F1 reaching the
        // dialog from one of its controls.
        box->SetFocus();
        uitest::Settle(50);
        sim.Char(WXK_F1);
        // The simulated key is handled later by the event loop. The wait ends as soon as the timer
        // handler has counted the box, or after three seconds without one.
        uitest::WaitUntil([&] { return seen.shown > 0; }, 3000);
    }));
    EXPECT_TRUE(dlg->IsShown()); // the options dialog stays
    // Neither the mouse move nor F1 may have toggled the box that had the focus.
    EXPECT_TRUE(Box(IDC_REPORTS)->GetValue());
}

TEST_F(TamrelDlgTest, NoWindowMenuWithoutItsText) {
    // The string table is shared, so the text is put back before the expectation is checked. A
    // failure here then does not take the menu away from other tests.
    fw::StringTable::Instance().Register(0, {{IDS_ABOUTBOX, ""}});
    std::unique_ptr<wxMenu> menu(dlg->CreateWindowMenu());
    fw::StringTable::Instance().Register(0, {{IDS_ABOUTBOX, "&About Tamrel..."}});
    EXPECT_FALSE(menu);
}

} // namespace
