/*
 * Checks that a splitter restores a hidden column at its last width and in its old place, and that
 * dropped files reach a handler. The splitter is judged by its sash position, its pane order and
 * one pixel of the drawn frame. The drop test calls the target directly, with no real drag.
 */
#include "UiTestKit.h"

#include "ui/FileDrop.h"
#include "ui/Splitter.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

namespace {

TEST(SplitterGui, HiddenColumnComesBackAtItsWidth) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Splitter", wxPoint(100, 100), wxSize(600, 300));
    auto* splitter = new CSplitter(frame);
    auto* left = new wxPanel(splitter);
    left->SetBackgroundColour(*wxRED);
    auto* right = new wxPanel(splitter);
    right->SetBackgroundColour(*wxBLUE);
    // Set before the panes, so that the first split already uses it; the width is in
    // device-independent pixels.
    splitter->SetColumnInfo(0, 180, 50);
    splitter->SetPanes(left, right);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(splitter, 1, wxEXPAND);
    frame->SetSizer(sizer);
    uitest::ShowAndSettle(frame);
    EXPECT_TRUE(splitter->IsSplit());
    EXPECT_NEAR(splitter->GetSashPosition(), splitter->FromDIP(180), 2);

    // The user drags the sash; hiding and showing the column keeps that width.
    splitter->SetSashPosition(splitter->FromDIP(240));
    uitest::Settle(60);
    splitter->HideColumn(1);
    uitest::Settle(60);
    EXPECT_FALSE(splitter->IsSplit());
    EXPECT_FALSE(right->IsShown());
    EXPECT_TRUE(splitter->IsColumnHidden(1));
    const wxImage wide = uitest::CaptureClient(frame);
    // x = 550 lies far right of the sash, where the blue pane was, so red there proves that the
    // left pane fills the frame. In 0x0000FF the low byte is red.
    EXPECT_TRUE(uitest::SameColour(uitest::PixelAt(wide, 550, 150), 0x0000FF)); // red across
    splitter->ShowColumn(1);
    uitest::Settle(60);
    EXPECT_TRUE(splitter->IsSplit());
    EXPECT_TRUE(right->IsShown());
    // The width is the dragged 240, not the initial 180; the tolerance allows for rounding.
    EXPECT_NEAR(splitter->GetSashPosition(), splitter->FromDIP(240), 3);

    splitter->HideColumn(0);
    uitest::Settle(60);
    // With the first column hidden, the right pane takes the first place, so showing the column
    // again has to put both panes back in order.
    EXPECT_EQ(splitter->GetWindow1(), right);
    EXPECT_FALSE(left->IsShown());
    splitter->ShowColumn(0);
    uitest::Settle(60);
    EXPECT_EQ(splitter->GetWindow1(), left);
    EXPECT_EQ(splitter->GetWindow2(), right);
    uitest::SavePng(uitest::CaptureClient(frame), "splitter");
    frame->Destroy();
    uitest::Settle(30);
}

TEST(FileDropGui, DroppedFilesReachTheHandler) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Drop");
    std::vector<CString> got;
    AcceptDroppedFiles(frame, [&](const std::vector<CString>& paths) {
        got = paths;
        return true;
    });
    // The frame owns the installed target; this pointer is just borrowed to call it.
    auto* target = dynamic_cast<CFileDropTarget*>(frame->GetDropTarget());
    ASSERT_NE(target, nullptr);
    wxArrayString files;
    files.Add("/tmp/a.prj");
    files.Add(wxString::FromUTF8("/tmp/\xc3\xa9t\xc3\xa9.prj"));
    EXPECT_TRUE(target->OnDropFiles(0, 0, files));
    ASSERT_EQ(got.size(), 2u);
    // The accented letters arrive as UTF-8 bytes, C3 A9 for each, so the path is not changed on
    // its way to the handler.
    EXPECT_EQ(got[1], "/tmp/\xc3\xa9t\xc3\xa9.prj");
    // An empty drop is refused.
    EXPECT_FALSE(target->OnDropFiles(0, 0, wxArrayString()));
    frame->Destroy();
    uitest::Settle(30);
}

} // namespace
