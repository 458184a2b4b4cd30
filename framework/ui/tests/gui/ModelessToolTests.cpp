/*
 * Follows a modeless tool window from opening to deletion while its owner holds a CToolPtr to it.
 * Closing has two stages: PostNcDestroy is called and the owner's pointer turns null at once, and
 * wx deletes the object later from the event loop. The tests check the first stage directly and
 * wait for the second. The counters live in the fixture and not in the tool, so they can be read
 * after the tool is gone.
 */
#include "UiTestKit.h"

#include "ui/ModelessTool.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace {

struct ToolLog {
    int postNcDestroy = 0;
    int deleted = 0;
    bool keepOpen = false;
};

class CTestTool : public CModelessDialog {
public:
    explicit CTestTool(ToolLog& log) : m_log(log) {}
    ~CTestTool() override { ++m_log.deleted; }

    void OnClose() override {
        // Returning without calling the base class is what refuses the close: the window and the
        // owner's pointer stay as they are.
        if (m_log.keepOpen) return; // e.g. no model open: the window stays
        CModelessDialog::OnClose();
    }

    wxTextCtrl* edit = nullptr;

protected:
    // Only counts and does not delete the object; that is left to wx, and the deleted counter
    // shows when it happens.
    void PostNcDestroy() override { ++m_log.postNcDestroy; }

private:
    // The destructor writes through this reference, so the log must outlive the tool. The
    // fixture's TearDown runs the event loop while the log still exists.
    ToolLog& m_log;
};

class COwnerFrame : public wxFrame {
public:
    COwnerFrame() : wxFrame(nullptr, wxID_ANY, "Owner", wxPoint(50, 50), wxSize(400, 300)) {}
    CToolPtr<CTestTool> tool;
};

class ModelessToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner = new COwnerFrame;
        uitest::ShowAndSettle(owner);
    }
    void TearDown() override {
        owner->Destroy();
        uitest::Settle(30);
    }
    // The window must be created before its controls, which take it as parent. The raw pointer
    // returned here dangles once the tool has been closed and deleted.
    CTestTool* OpenTool() {
        auto* tool = new CTestTool(log);
        tool->CreateModeless(owner, "Tool", wxSize(260, 120));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        tool->edit = new wxTextCtrl(tool, wxID_ANY);
        sizer->Add(tool->edit, 0, wxEXPAND | wxALL, 8);
        sizer->Add(new wxButton(tool, wxID_OK, "OK"), 0, wxALL, 8);
        tool->SetSizer(sizer);
        owner->tool = tool;
        uitest::ShowAndSettle(tool);
        return tool;
    }
    COwnerFrame* owner = nullptr;
    ToolLog log;
};

TEST_F(ModelessToolTest, CloseBoxDestroysToolAndClearsOwnerPointer) {
    CTestTool* tool = OpenTool();
    ASSERT_EQ(owner->tool.get(), tool);
    tool->Close();
    // The owner's pointer reads null at once, before wx deletes the object.
    EXPECT_FALSE(owner->tool);
    EXPECT_EQ(log.postNcDestroy, 1);
    EXPECT_TRUE(uitest::WaitUntil([&] { return log.deleted == 1; }));
    // Checked again after the deletion, which must not lead to a second call.
    EXPECT_EQ(log.postNcDestroy, 1);
    // Opening again after the close works on a fresh instance.
    OpenTool();
    EXPECT_TRUE(owner->tool);
}

TEST_F(ModelessToolTest, ToolMayRefuseToClose) {
    CTestTool* tool = OpenTool();
    log.keepOpen = true;
    tool->Close();
    // Gives a deferred deletion time to happen, so that a close that wrongly went through would
    // show in the checks below.
    uitest::Settle(30);
    EXPECT_EQ(owner->tool.get(), tool);
    EXPECT_TRUE(tool->IsShown());
    log.keepOpen = false;
    tool->DestroyWindow();
    EXPECT_FALSE(owner->tool);
    EXPECT_TRUE(uitest::WaitUntil([&] { return log.deleted == 1; }));
}

TEST_F(ModelessToolTest, EnterIsIgnoredAndEscapeCloses) {
    CTestTool* tool = OpenTool();
    // The key goes to the window with the focus, so Enter is pressed in the text field of a dialog
    // that also has an OK button.
    tool->edit->SetFocus();
    uitest::Settle(50);
    wxUIActionSimulator sim;
    sim.Char(WXK_RETURN);
    uitest::Settle(100);
    ASSERT_EQ(owner->tool.get(), tool) << "Enter closed the tool";
    EXPECT_TRUE(tool->IsShown());

    sim.Char(WXK_ESCAPE);
    // The key is handled by the event loop, so even the clearing of the pointer has to be waited
    // for here, unlike after a direct Close.
    EXPECT_TRUE(uitest::WaitUntil([&] { return !owner->tool; }));
    EXPECT_TRUE(uitest::WaitUntil([&] { return log.deleted == 1; }));
}

TEST_F(ModelessToolTest, DestroyingTheOwnerTakesTheToolWithIt) {
    OpenTool();
    owner->Destroy();
    EXPECT_TRUE(uitest::WaitUntil([&] { return log.deleted == 1; }));
    // TearDown calls Destroy on owner, so the pointer to the frame that is gone has to be replaced
    // by a live one.
    owner = new COwnerFrame; // for TearDown
}

} // namespace
