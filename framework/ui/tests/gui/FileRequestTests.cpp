/*
 * Drives a real file dialog through the request binding, and also checks the request-to-wx mapping
 * and a clipboard round trip. RunFileRequest blocks while its dialog is modal, so each dialog test
 * first queues a lambda with CallAfter; that lambda runs inside the modal loop, waits for the
 * dialog, works it and ends it. The answers come back in the same FileRequest that was passed in,
 * and they are checked once the call has returned.
 */
#include "UiTestKit.h"

#include "ui/SystemBindings.h"
#include "ui/WindowControls.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/ffile.h>
#include <wx/uiaction.h>

#include <functional>

namespace {

// The cast gives null both when nothing is modal and when the modal window is of another type, so
// the result can serve directly as a wait condition.
wxFileDialog* ShownFileDialog() {
    return dynamic_cast<wxFileDialog*>(uitest::CurrentModal());
}

// Depth-first search in child order, because the choice may sit inside nested panels of the
// dialog. Returns null when there is none; the parent must not be null.
wxChoice* FindChoice(wxWindow* parent) {
    for (wxWindow* c : parent->GetChildren()) {
        if (auto* choice = dynamic_cast<wxChoice*>(c)) return choice;
        if (wxChoice* inner = FindChoice(c)) return inner;
    }
    return nullptr;
}

fw::FileRequest ImportRequest() {
    fw::FileRequest request;
    request.open = true;
    request.flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
    request.title = "Import";
    request.filters = {{"STL Files (*.stl)", "*.stl"}, {"All Files (*.*)", "*.*"}};
    // Counts from one, as choiceOnlyForFilter does, while wxFileDialog counts from zero: 1 here is
    // the STL filter, which the dialog test selects with SetFilterIndex(0).
    request.filterIndex = 1;
    request.choiceLabel = "File Units:";
    request.choiceItems = {"MM", "INCH"};
    request.choiceOnlyForFilter = 1;
    request.choiceIndex = 0;
    return request;
}

TEST(FileRequestMapping, WildcardAndStyle) {
    EXPECT_EQ(BuildWildcard({{"Quintar Files (*.prj)", "*.prj"}, {"All", "*.a;*.b"}}),
              "Quintar Files (*.prj)|*.prj|All|*.a;*.b");
    fw::FileRequest save;
    save.open = false;
    save.flags = OFN_OVERWRITEPROMPT;
    EXPECT_EQ(FileDialogStyle(save), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    fw::FileRequest open = ImportRequest();
    // OFN_HIDEREADONLY is set in the request too, but it adds nothing to the expected style.
    open.flags |= OFN_ALLOWMULTISELECT;
    EXPECT_EQ(FileDialogStyle(open), wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
}

// The import dialog's units row follows the filter and its value is read at accept.
TEST(FileRequestDialog, ChoiceRowFollowsFilterAndIsReadAtAccept) {
    // This creates an empty file as well as a name, so the folder needs the "_dir" suffix, and
    // both are removed at the end.
    const wxString base = wxFileName::CreateTempFileName("zelui");
    const wxString folder = base + "_dir";
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    const wxString file = folder + "/part.stl";
    // The temporary wxFFile closes at the end of the statement, so the file is complete on disk
    // before the dialog, which demands an existing file, looks for it.
    wxFFile(file, "w").Write("solid x\nendsolid x\n");

    CWxFileRequests binding;
    fw::FileRequest request = ImportRequest();
    request.initialFolder = ToCString(folder);
    bool shownForFirst = false, hiddenForSecond = true, shownAgain = false;
    wxSize shotSize;
    // Must be queued before RunFileRequest blocks. The captured locals stay valid because the
    // lambda runs while that call is still on the stack.
    wxTheApp->CallAfter([&] {
        uitest::WaitUntil([] { return ShownFileDialog() != nullptr; });
        wxFileDialog* dialog = ShownFileDialog();
        // An ASSERT inside the lambda leaves only the lambda; the checks after RunFileRequest
        // still run.
        ASSERT_NE(dialog, nullptr);
        uitest::Settle(300);
        // The native chooser is its own X window: take it by its title.
        const wxImage shot = uitest::CaptureTopLevel("Import");
        shotSize = shot.IsOk() ? shot.GetSize() : wxSize();
        if (shot.IsOk()) uitest::SavePng(shot, "file_dialog");
        wxChoice* units = FindChoice(dialog);
        if (units) {
            shownForFirst = units->IsShown();
            dialog->SetFilterIndex(1);
            uitest::Settle(200);
            hiddenForSecond = !units->IsShown();
            dialog->SetFilterIndex(0);
            uitest::Settle(200);
            shownAgain = units->IsShown();
            // Picks "INCH", which differs from the initial index 0, so a result of 1 proves that
            // the control was read at accept.
            units->SetSelection(1);
        }
        dialog->SetPath(file);
        uitest::Settle(300);
        // Accept as the user does, so that the dialog's own OK handling runs.
        wxUIActionSimulator sim;
        sim.Char(WXK_RETURN);
        uitest::WaitUntil([dialog] { return !dialog->IsModal(); }, 3000);
        // If Enter did not close the dialog within three seconds, end it here so that
        // RunFileRequest returns and the test fails instead of hanging.
        if (dialog->IsModal()) dialog->EndModal(wxID_ABORT);
    });
    const bool ok = binding.RunFileRequest(request);
    EXPECT_GT(shotSize.x, 200) << "the screenshot shows the dialog";
    EXPECT_GT(shotSize.y, 150);
    EXPECT_TRUE(shownForFirst);
    EXPECT_TRUE(hiddenForSecond) << "filter change did not reach the customize hook";
    EXPECT_TRUE(shownAgain);
    EXPECT_TRUE(ok);
    EXPECT_EQ(request.filterIndex, 1);
    EXPECT_EQ(request.choiceIndex, 1);
    ASSERT_EQ(request.names.size(), 1u);
    EXPECT_EQ(request.names[0], "part.stl");
    EXPECT_EQ(request.GetPathName(), ToCString(file));
    // The file goes first, since Rmdir removes only an empty folder.
    wxRemoveFile(file);
    wxFileName::Rmdir(folder);
    wxRemoveFile(base);
}

TEST(FileRequestDialog, CancelAnswersFalse) {
    CWxFileRequests binding;
    fw::FileRequest request = ImportRequest();
    wxTheApp->CallAfter([] {
        uitest::WaitUntil([] { return ShownFileDialog() != nullptr; });
        if (wxFileDialog* dialog = ShownFileDialog()) dialog->EndModal(wxID_CANCEL);
    });
    EXPECT_FALSE(binding.RunFileRequest(request));
    EXPECT_TRUE(request.names.empty());
}

TEST(ClipboardBinding, TextRoundTrip) {
    CWxClipboard clipboard;
    ASSERT_TRUE(clipboard.SetText("G01 X10.5"));
    CString text;
    EXPECT_TRUE(clipboard.HasText());
    ASSERT_TRUE(clipboard.GetText(text));
    EXPECT_EQ(text, "G01 X10.5");
}

} // namespace
