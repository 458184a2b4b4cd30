/*
 * Drives a browse edit in a real window: a scripted handler supplies the answers, a simulated
 * mouse presses the browse button, and the tests check both what was asked for and what landed in
 * the box. Each test queues its answers and sets the text before clicking, because the request
 * starts from the current text. A counter of update calls tells a completed choice from a text set
 * by the program or a cancelled request.
 */
#include "UiTestKit.h"

#include "ui/BrowseEdit.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

namespace {

class CCountingEdit : public CBrowseEdit {
public:
    using CBrowseEdit::CBrowseEdit;
    int updates = 0;
    void OnAfterUpdate() override { ++updates; }
};

class BrowseEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "Browse", wxPoint(60, 60), wxSize(420, 80));
        edit = new CCountingEdit(frame, 1001);
    }
    void TearDown() override {
        frame->Destroy();
        // Destroy on a top-level window is deferred, so events are handled here to let it finish
        // before the next test.
        uitest::Settle(30);
    }
    void ClickBrowse() {
        wxButton* button = edit->GetBrowseButton();
        wxUIActionSimulator sim;
        // Aims at the button's centre in screen coordinates, so the frame has to be shown and laid
        // out first.
        sim.MouseMove(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
        uitest::Settle(30);
        sim.MouseClick();
        uitest::Settle(100);
    }
    wxFrame* frame = nullptr;
    CCountingEdit* edit = nullptr;
};

TEST_F(BrowseEditTest, FileBrowseStartsAtTheBoxAndWritesTheChoice) {
    fw::ScriptedFileRequests files;
    files.Choose("/data/apt", {"part.aptsource"});
    edit->EnableFileBrowseButton("aptsource",
                                 "APT (*.apt,*.aptsource)|*.apt;*.aptsource|All Files (*.*)|*.*||");
    edit->SetText("/data/old/in.apt");
    uitest::ShowAndSettle(frame);
    ClickBrowse();
    ASSERT_EQ(files.FileRequests().size(), 1u);
    const fw::FileRequest& asked = files.FileRequests()[0];
    EXPECT_EQ(asked.initialFolder, "/data/old");
    EXPECT_EQ(asked.initialName, "in.apt");
    EXPECT_EQ(asked.defaultExt, "aptsource");
    // The filter string holds label and pattern pairs; the closing "||" adds no third filter.
    ASSERT_EQ(asked.filters.size(), 2u);
    EXPECT_EQ(asked.filters[0].pattern, "*.apt;*.aptsource");
    EXPECT_EQ(edit->GetText(), "/data/apt/part.aptsource");
    EXPECT_EQ(edit->updates, 1);
}

TEST_F(BrowseEditTest, FolderBrowseEndsInASeparatorAndCancelKeepsTheText) {
    fw::ScriptedFileRequests files;
    // One answer per click, used in this order: the folder first, then the cancel.
    files.ChooseFolder("/data/posts").Cancel();
    edit->EnableFolderBrowseButton();
    edit->SetText("/data/old/");
    uitest::ShowAndSettle(frame);
    ClickBrowse();
    EXPECT_EQ(edit->GetText(), "/data/posts/");
    EXPECT_EQ(files.FolderRequests()[0].initialFolder, "/data/old/");
    ClickBrowse();
    EXPECT_EQ(edit->GetText(), "/data/posts/");
    // Two clicks but one update: neither SetText nor the cancelled request counts.
    EXPECT_EQ(edit->updates, 1);
    EXPECT_EQ(WithTrailingSeparator("C:\\Post\\"), "C:\\Post\\");
    EXPECT_EQ(WithTrailingSeparator(""), "");
}

} // namespace
