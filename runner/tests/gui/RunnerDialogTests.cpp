// The Preferences and batch dialogs on screen: Defaults fills the fields without reaching the engine,
// Cancel keeps the engine as it was, OK hands the values over; Start in the batch dialog writes the
// script of the chosen files.
#include "BatchDlg.h"
#include "PreferencesDlg.h"

#include "../TestFolder.h"
#include "UiTestKit.h"

#include "core/BatchRun.h"
#include "core/CldataTypes.h"

#include "ui/WindowControls.h"

#include "fw/FileRequest.h"
#include "fw/Reporter.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>

#include <filesystem>
#include <functional>

namespace {

// Shows the dialog modally and runs `act` once it is up; answers DoModal's result.
template <class Dialog> int RunModal(Dialog& dlg, const std::function<void()>& act) {
    // DoModal blocks, so the work is queued first and runs from the modal event loop. act has to
    // close the dialog itself, through EndModal or a button that does so; otherwise DoModal never
    // returns.
    wxTheApp->CallAfter([&] {
        uitest::WaitUntil([&] { return dlg.IsModal(); }, 3000);
        uitest::Settle(30);
        act();
    });
    return dlg.DoModal();
}

// ProcessWindowEvent runs the handler before it returns, so the next statement of a test already
// sees the button's effect. The id must belong to a child of the dialog.
void Click(wxWindow* dlg, int id) {
    wxWindow* button = dlg->FindWindow(id);
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

// SetSelection sends no event in wxWidgets, so the change event is built by hand, with the index
// as its int value, to reach the dialog's handler.
void Choose(wxWindow* dlg, int id, int index) {
    auto* list = static_cast<wxChoice*>(dlg->FindWindow(id));
    list->SetSelection(index);
    wxCommandEvent change(wxEVT_CHOICE, id);
    change.SetEventObject(list);
    change.SetInt(index);
    list->ProcessWindowEvent(change);
}

class RunnerDialogs : public testing::Test {
protected:
    // Members are built in declaration order, so profile must stay declared before app, which is
    // constructed with it. Starting from kGeneralApt lets a later change to kCatia show up.
    RunnerDialogs() : profile("Sundrel"), app(profile, "") {
        app.InitInstance(false, "");
        ZelAPI_POST_SetCldataInp(app.Context(), runner::kGeneralApt);
    }
    ~RunnerDialogs() override { app.ExitInstance(); }
    TestFolder folder;
    CAppProfile profile;
    runner::RunnerApplication app;
};

TEST_F(RunnerDialogs, PreferencesDefaultsCancelAndOk) {
    using Model = runner::PreferencesModel;
    // Position of the type in the Preferences list, which is what Choose expects, not the type
    // value itself.
    const int catia = runner::CldataEntryOfType(runner::CldataList::Preferences, runner::kCatia, 0);
    CString shownProjects;
    {
        CPreferences dlg(nullptr, app);
        EXPECT_EQ(RunModal(dlg,
                           [&] {
                               CWindowControls fields(&dlg);
                               // The home folder has no trailing slash here and one in the second
                               // run; both must yield "/opt/posts/prjfiles/".
                               fields.SetText(Model::FieldId(Model::kHome), "/opt/posts");
                               Click(&dlg, IDC_PREF_DEFAULTS);
                               shownProjects = fields.GetText(Model::FieldId(Model::kPrjDir));
                               Choose(&dlg, IDC_PREF_TYPE, catia);
                               dlg.EndModal(wxID_CANCEL);
                           }),
                  IDCANCEL);
    }
    EXPECT_EQ(shownProjects, "/opt/posts/prjfiles/");
    EXPECT_EQ(ZelAPI_POST_GetCldataInp(app.Context()), runner::kGeneralApt);
    // A null directory counts as an empty string here.
    EXPECT_STRNE(ZelAPI_POST_GetPrjDir() ? ZelAPI_POST_GetPrjDir() : "", "/opt/posts/prjfiles/");

    ::setenv("ZELDIR_POST_INI", folder.Path("engine.ini").c_str(), 1);
    CPreferences dlg(nullptr, app);
    RunModal(dlg, [&] {
        CWindowControls(&dlg).SetText(Model::FieldId(Model::kHome), "/opt/posts/");
        Click(&dlg, IDC_PREF_DEFAULTS);
        Choose(&dlg, IDC_PREF_TYPE, catia);
        Click(&dlg, wxID_OK);
    });
    EXPECT_STREQ(ZelAPI_POST_GetPrjDir(), "/opt/posts/prjfiles/");
    EXPECT_STREQ(ZelAPI_POST_GetCoDir(), "/opt/posts/outfiles/");
    EXPECT_EQ(ZelAPI_POST_GetCldataInp(app.Context()), runner::kCatia);
    // OK must have written the file that ZELDIR_POST_INI was set to before the dialog was built.
    EXPECT_TRUE(std::filesystem::exists(folder.Path("engine.ini")));
}

TEST_F(RunnerDialogs, BatchStartWritesTheScriptOfTheChosenFiles) {
    // The trailing slash matters: file names are appended to this string directly in the
    // expectations below.
    const std::string out = folder.Path("out/");
    std::filesystem::create_directories(out);
    ZelAPI_POST_SetMallocCodExt(3);
    ZelAPI_POST_SetCodExt("nc");
    // These settings are set before the dialog is constructed: write the script, but do not run
    // it.
    runner::BatchSettings().run = false;
    runner::BatchSettings().script = true;
    fw::ScriptedFileRequests files;
    // Answers the file request that the Select button raises, with a folder and two names in it.
    files.Choose("/cam/", {"a.apt", "b.apt"});
    fw::RecordingReporter boxes;
    CMyOpenDlg dlg(nullptr, app);
    EXPECT_EQ(RunModal(dlg,
                       [&] {
                           Click(&dlg, IDC_BATCH_SELECT);
                           CWindowControls(&dlg).SetText(IDC_BATCH_OUTPUT_FOLDER, out.c_str());
                           CWindowControls(&dlg).SetText(IDC_BATCH_POST, "/p/P.prj");
                           Click(&dlg, wxID_OK);
                       }),
              IDOK);
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.LastText();
    // One line per chosen file, in order: "/cam/" plus "a.apt" is the input, and the output folder
    // plus "a.nc" is the output, with the extension set above.
    EXPECT_EQ(TestFolder::Read(out + runner::kBatchScriptName),
              "#!/bin/sh\n'sundrel' '/p/P.prj' '/cam/a.apt' '" + out +
                  "a.nc' /v:0 /s:0 /c:4\n'sundrel' '/p/P.prj' " + "'/cam/b.apt' '" + out +
                  "b.nc' /v:0 /s:0 /c:4\n");
    EXPECT_EQ(CMyOpenDlg::Selection().size(), 2u);
}

} // namespace
