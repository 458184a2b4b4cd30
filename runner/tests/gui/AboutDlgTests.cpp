/*
 * Opens the About dialog modally and reads its texts while it is up. The reading is queued before
 * DoModal blocks, runs from the dialog's event loop, and ends by closing the dialog; the
 * expectations then compare the copied strings.
 */
#include "AboutDlg.h"

#include "UiTestKit.h"

#include "core/RunnerApplication.h"

#include "fw/Reporter.h"
#include "fw/StringTable.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/stattext.h>

namespace {

TEST(AboutDlg, ShowsNameVersionAndBuildDate) {
    runner::RegisterRunnerStrings();
    CAboutDlg dlg;
    wxString name, build, caption;
    // Without EndModal in this callback, DoModal would not return.
    wxTheApp->CallAfter([&] {
        uitest::WaitUntil([&] { return dlg.IsModal(); }, 2000);
        uitest::Settle(50);
        caption = dlg.GetTitle();
        name = static_cast<wxStaticText*>(dlg.FindWindow(IDC_ABOUT_NAME))->GetLabel();
        build = static_cast<wxStaticText*>(dlg.FindWindow(IDC_ABOUT_BUILD))->GetLabel();
        dlg.EndModal(wxID_OK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(caption, "About Sundrel");
    EXPECT_EQ(name, ToWxString("Sundrel Version " + fw::GetProductVersion().ToString()));
    EXPECT_EQ(build, wxString("Built ") + fw::GetBuildDate());
}

} // namespace
