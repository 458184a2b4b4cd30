// The controller editors in the running studio: the run-time user dialog typed into and confirmed,
// and the register editor from its command.
#include "MainFrame.h"
#include "QuintarApp.h"

#include "StudioTestFolder.h"

#include "controller/ui/RegisterDefView.h"
#include "controller/ui/UserDialogView.h"
#include "ui/Commands.h"
#include "core/QuintarDoc.h"
#include "core/StudioState.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/stattext.h>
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

// Tests two editors that store what the user enters in the open project: the run-time dialog,
// built here node by node and shown by the application, and the register editor, opened by a menu
// event. Both calls block until the dialog closes, so the steps that type and press OK are queued
// with CallAfter beforehand. After the call returns, the macro lines or the register are read from
// the document's context, still inside RunApp while the document exists. The copied locals are
// checked afterwards.
CUserDialog* OpenUserDialog() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<CUserDialog*>(w); d && d->IsShown()) return d;
    return nullptr;
}

TEST(UserDialogWindow, ShownTypedIntoAndConfirmed) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = folder.Path("mill3x.prj");
    {
        // Binary mode keeps the sample's line ends byte for byte in the copy.
        std::FILE* f = std::fopen(project.c_str(), "wb");
        const std::string text = StudioTestFolder::Read(SAMPLES_DIR "/mill3x.prj");
        if (f) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
    }
    bool shown = false;
    std::string lines;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        CQuintarDoc* doc = frame->ActiveProject();
        ASSERT_NE(doc, nullptr);
        GlVar ctx = doc->Context();
        ZelUserDialog* d = ZelAPI_POST_AdNod(ctx, "SETUP");
        ZelAPI_POST_AddEntityNode(d, 0, kUdLabel, 0, 0, 10, "", "", 2, "", "Part name");
        ZelAPI_POST_AddEntityNode(d, 0, kUdEdit, 0, 12, 12, "INIT/*", "GLOBAL.PART", 2, "P-1", "");
        ZelAPI_POST_AddEntityNode(d, 0, kUdCheck, 1, 0, 10, "INIT/*", "GLOBAL.COOLANT", 1, "1", "Coolant");
        ZelAPI_POST_AddEntityNode(d, 0, kUdList, 2, 0, 10, "INIT/*", "GLOBAL.SIDE", 0, "1", "LEFT,RIGHT");
        ZelAPI_POST_SetcDlgSt(ctx, d);
        ZelAPI_POST_SetglUserDlgTest(ctx, 0);
        // Has to be queued before ShowUserDialog, which would otherwise wait on a dialog that
        // nobody answers.
        wxTheApp->CallAfter([&] {
            Settle(4);
            CUserDialog* dialog = OpenUserDialog();
            if (!dialog) return;
            shown = dialog->IsShownOnScreen();
            // 1328 is the id of the dialog's first edit. The text mixes an apostrophe with double
            // quotes, because the two are written differently.
            static_cast<wxTextCtrl*>(dialog->FindWindow(1328))->SetValue("O'Neil \"7\"");
            Settle(2);
            Keep(dialog, "quintar-user-dialog.png");
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(dialog->FindWindow(wxID_OK));
            // The event goes to the button and travels up to the dialog from there, as a command
            // event does after a real click.
            dialog->FindWindow(wxID_OK)->ProcessWindowEvent(ok);
        });
        app.ShowUserDialog(d);
        ZelMacro* first = ZelAPI_POST_GetStPntm(ctx);
        ZelMacro* m = first ? ZelAPI_POST_GetMacPntp(first, "INIT/*", 0, 0) : nullptr;
        // Walks the macro line by line and stops after its last line, so lines linked behind it
        // are not collected. A missing macro leaves the text empty and the searches below fail.
        for (ZelLine* l = m ? m->first : nullptr; l; l = l->next) {
            lines += std::string(l->text ? l->text : "") + "\n";
            if (l == m->last) break;
        }
        Studio().projectModified = 0;
        doc->SetModifiedFlag(false);
    });
    EXPECT_TRUE(shown);
    // Each double quote gets a backslash and the apostrophe stays as typed.
    EXPECT_NE(lines.find("   GLOBAL.PART = \"O'Neil \\\"7\\\"\"\n"), std::string::npos) << lines;
    // Controls nobody touched are written too, with their defaults: the check as 1, and the list
    // as its index 1, which is RIGHT when counted from 0.
    EXPECT_NE(lines.find("   GLOBAL.COOLANT = 1\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("   GLOBAL.SIDE = 1\n"), std::string::npos) << lines;
    EXPECT_TRUE(wxFileExists(wxString(STUDIO_SHOT_DIR) + "/quintar-user-dialog.png"));
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

CRegisterDefDlg* OpenRegisterDialog() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<CRegisterDefDlg*>(w); d && d->IsShown()) return d;
    return nullptr;
}

TEST(RegisterDefinitionWindow, AddCopyPreviewAndOk) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = folder.Path("mill3x.prj");
    {
        std::FILE* f = std::fopen(project.c_str(), "wb");
        const std::string text = StudioTestFolder::Read(SAMPLES_DIR "/mill3x.prj");
        if (f) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
    }
    bool shown = false, stored = false;
    int rows = 0, xRow = -1;
    std::string preview;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        wxTheApp->CallAfter([&] {
            Settle(4);
            CRegisterDefDlg* dialog = OpenRegisterDialog();
            if (!dialog) return;
            shown = dialog->IsShownOnScreen();
            // The name is typed in lower case, while the register is looked up later as Q.
            dialog->Names(0)->SetValue("q");
            wxGrid* grid = dialog->Grid(0);
            int x = 0;
            // Looks for the row of X, from which the new register is copied. Without such a row x
            // would end at the row count; the check on xRow pins it to 3.
            while (x < grid->GetNumberRows() && grid->GetCellValue(x, 0) != "X")
                ++x;
            grid->SetGridCursor(x, 1);
            xRow = x;
            wxCommandEvent add(wxEVT_BUTTON, kAddCopyId);
            add.SetEventObject(dialog->FindWindow(kAddCopyId));
            dialog->FindWindow(kAddCopyId)->ProcessWindowEvent(add);
            rows = dialog->Grid(1)->GetNumberRows();
            // The new register is the last row, and the preview follows the grid cursor, so the
            // cursor goes there before the text is read. The row number comes from the second grid
            // because both list the registers in the same rows.
            dialog->Grid(0)->SetGridCursor(rows - 1, 1);
            Settle(2);
            preview = dialog->PreviewText(0)->GetLabel().utf8_string();
            dialog->Grid(0)->SetGridCursor(0, 1);
            Settle(2);
            preview += "|" + dialog->PreviewText(0)->GetLabel().utf8_string(); // the default row: no name
            Keep(dialog, "quintar-register-definition.png");
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(dialog->FindWindow(wxID_OK));
            dialog->FindWindow(wxID_OK)->ProcessWindowEvent(ok);
        });
        wxCommandEvent open(wxEVT_MENU, WxCommandId(32788));
        open.SetEventObject(frame);
        frame->ProcessWindowEvent(open);
        if (CQuintarDoc* doc = frame->ActiveProject()) {
            // Looked up after the dialog has closed, so a hit means that OK brought the register
            // into the project.
            stored = ZelAPI_POST_LookAddr(doc->Context(), "Q") != nullptr;
            doc->SetModifiedFlag(false);
        }
        Studio().projectModified = 0;
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(rows, 13);
    EXPECT_EQ(xRow, 3);
    // The same sample number twice: behind the new register's name, then bare for the default row.
    EXPECT_EQ(preview, "Q1234.567|1234.567");
    EXPECT_TRUE(stored);
    EXPECT_TRUE(wxFileExists(wxString(STUDIO_SHOT_DIR) + "/quintar-register-definition.png"));
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

} // namespace
