/*
 * Builds a frame with a text centre, a pane on the left, a group of three tabs at the bottom and a
 * dialog bar on the right, then works on them as a user and as the program would. One test saves a
 * named layout, disturbs it and loads it back. The others close panes through the caption button,
 * the caption menu and a direct request, with a callback that notes each id and decides whether
 * the close may happen. Clicks are aimed from pane rectangles, so the layout has to be shown and
 * settled first.
 */
#include "UiTestKit.h"

#include "ui/DockingManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <string>

namespace {

// Panes and the tabbed group are told apart by id alone in the close callback, so DEBUG_GROUP must
// differ from the pane ids.
enum { NAVIGATOR = 35103, AUTOS = 35113, WATCH = 35114, CALLSTACK = 35115, ERRORS = 35117, DEBUG_GROUP = 1 };

class DockingGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::remove(path.c_str());
        frame = new wxFrame(nullptr, wxID_ANY, "Docking", wxPoint(30, 30), wxSize(800, 560));
        docking = std::make_unique<CDockingManager>(frame);
        auto* centre =
            new wxTextCtrl(frame, wxID_ANY, "document", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
        // The centre is added straight to the AUI manager and has no id of its own, so the calls
        // by id do not reach it.
        docking->Aui().AddPane(centre, wxAuiPaneInfo().Name("centre").CenterPane());
        ASSERT_TRUE(docking->AddPane(NAVIGATOR, new wxStaticText(frame, wxID_ANY, "Checklist"),
                                     "Quintar Checklist", DockSide::Left, wxSize(200, 300)));
        wxAuiNotebook* group =
            docking->AddTabbedGroup(DEBUG_GROUP, "Debug", DockSide::Bottom, wxSize(600, 150));
        ASSERT_NE(group, nullptr);
        // The group's notebook is the parent of these windows, so the group has to exist before
        // its panes are made.
        docking->AddPaneToGroup(DEBUG_GROUP, AUTOS, new wxStaticText(group, wxID_ANY, "autos"), "Autos");
        docking->AddPaneToGroup(DEBUG_GROUP, WATCH, new wxStaticText(group, wxID_ANY, "watch"), "Watch");
        docking->AddPaneToGroup(DEBUG_GROUP, CALLSTACK, new wxStaticText(group, wxID_ANY, "stack"),
                                "Call Stack");
        auto* bar = new CDialogBar(frame, wxID_ANY, CSize(120, 40));
        bar->Place(new wxTextCtrl(bar, 1200, "errors"), CRect(4, 4, 116, 36), CAnchor::StretchBoth());
        ASSERT_TRUE(docking->AddPane(ERRORS, bar, "Error", DockSide::Right, wxSize(180, 200)));
        // A second pane with a used id is refused. The window then still belongs to the caller,
        // which destroys it.
        auto* duplicate = new wxStaticText(frame, wxID_ANY, "dup");
        EXPECT_FALSE(docking->AddPane(ERRORS, duplicate, "dup"));
        duplicate->Destroy();
        docking->Update();
        uitest::ShowAndSettle(frame);
    }
    void TearDown() override {
        // The docking manager works on the frame, so it goes first, while the frame still exists.
        docking.reset();
        frame->Destroy();
        uitest::Settle(30);
        std::remove(path.c_str());
    }

    // The process id keeps test processes that run side by side from sharing one file. As a member
    // initialiser it is ready before SetUp removes any leftover.
    std::string path = ::testing::TempDir() + "docking_gui_test_" + std::to_string(::getpid()) + ".ini";
    wxFrame* frame = nullptr;
    std::unique_ptr<CDockingManager> docking;
};

TEST_F(DockingGuiTest, DefaultLayoutRestoredByName) {
    uitest::SavePng(uitest::CaptureClient(frame), "docking");
    fw::SettingsStore store(path.c_str());
    CDockingLayoutStore layouts(store, "Software\\Zelcorp 83\\Quintar\\DockingLayout");
    // Saved before anything is changed: all panes docked and visible, with the first tab active.
    ASSERT_TRUE(docking->SaveLayout(layouts, "DefaultLayout"));

    // Four kinds of change, one per pane: a docked pane hidden, a tab hidden, another tab
    // activated and a docked pane floated. Loading has to undo them all.
    docking->ShowPane(NAVIGATOR, false);
    docking->ShowPane(WATCH, false);
    docking->ShowPane(CALLSTACK, true); // activates its tab
    docking->FloatPane(ERRORS, wxRect(220, 220, 215, 200));
    uitest::Settle(100);
    EXPECT_FALSE(docking->IsPaneVisible(NAVIGATOR));
    EXPECT_FALSE(docking->IsPaneVisible(WATCH));
    EXPECT_EQ(docking->GetActiveTab(DEBUG_GROUP), 1); // Autos, Call Stack
    EXPECT_TRUE(docking->Aui().GetPane(CDockingManager::PaneName(ERRORS)).IsFloating());

    ASSERT_TRUE(docking->LoadLayout(layouts, "DefaultLayout"));
    uitest::Settle(100);
    EXPECT_TRUE(docking->IsPaneVisible(NAVIGATOR));
    EXPECT_TRUE(docking->IsPaneVisible(WATCH));
    EXPECT_EQ(docking->GetGroupNotebook(DEBUG_GROUP)->GetPageCount(), 3u);
    // Back to the tab that was active when the layout was saved, not the Call Stack tab chosen
    // since.
    EXPECT_EQ(docking->GetActiveTab(DEBUG_GROUP), 0);
    EXPECT_FALSE(docking->Aui().GetPane(CDockingManager::PaneName(ERRORS)).IsFloating());
    // An unknown layout name is reported by false.
    EXPECT_FALSE(docking->LoadLayout(layouts, "Missing"));
}

TEST_F(DockingGuiTest, CloseButtonAsksTheFrame) {
    std::vector<int> asked;
    bool allow = false;
    // Both locals are captured by reference, so changing allow later changes the answer of the
    // handler already installed.
    docking->onPaneClose = [&](int id) {
        asked.push_back(id);
        return allow;
    };
    wxAuiPaneInfo& info = docking->Aui().GetPane(CDockingManager::PaneName(NAVIGATOR));
    ASSERT_TRUE(info.IsOk());
    // The close button sits at the right end of the pane's caption, above the pane's window.
    auto clickClose = [&] {
        // Read afresh on each click, from the layout as it stands then.
        const wxRect r = info.rect;
        wxUIActionSimulator sim;
        // Parks the pointer over the centre first, so that the next move is a real motion into the
        // caption before the button goes down.
        sim.MouseMove(frame->ClientToScreen(wxPoint(400, 200)));
        uitest::Settle(50);
        const int caption = docking->Aui().GetArtProvider()->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
        // The pane's rectangle leaves out the caption, so this aims half a caption height above
        // its top and the same distance in from its right edge. With a caption of 20 that is 10
        // pixels each way.
        sim.MouseMove(frame->ClientToScreen(wxPoint(r.GetRight() - caption / 2, r.GetTop() - caption / 2)));
        uitest::Settle(80);
        sim.MouseDown();
        uitest::Settle(50);
        sim.MouseUp();
        uitest::Settle(150);
    };
    clickClose();
    // An ASSERT, because the second click only makes sense if the first one hit the button and
    // asked once.
    ASSERT_EQ(asked, (std::vector<int>{NAVIGATOR}));
    EXPECT_TRUE(docking->IsPaneVisible(NAVIGATOR)); // refused: it stays
    allow = true;
    clickClose();
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_FALSE(docking->IsPaneVisible(NAVIGATOR));
    docking->ShowPane(NAVIGATOR, true);
    EXPECT_TRUE(docking->IsPaneVisible(NAVIGATOR));
}

TEST_F(DockingGuiTest, CaptionMenuCloseAsksTheFrame) {
    std::vector<int> asked;
    bool allow = false;
    docking->onPaneClose = [&](int id) {
        asked.push_back(id);
        return allow;
    };
    std::vector<wxString> menus; // the items of each caption menu shown
    // Only notes the menu and lets the event pass on. The key presses are queued, because this
    // handler runs before the menu can take them.
    frame->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& e) {
        e.Skip();
        wxString items;
        if (wxMenu* menu = e.GetMenu())
            for (wxMenuItem* item : menu->GetMenuItems())
                items += wxString::Format("%d %s;", item->GetId(), item->GetItemLabelText());
        menus.push_back(items);
        // Choose the first item from the keyboard once the menu is up.
        wxTheApp->CallAfter([] {
            wxUIActionSimulator sim;
            sim.Char(WXK_DOWN);
            sim.Char(WXK_RETURN);
        });
    });
    wxAuiPaneInfo& info = docking->Aui().GetPane(CDockingManager::PaneName(ERRORS));
    ASSERT_TRUE(info.IsOk());
    const wxRect body = info.rect;
    const int caption = docking->Aui().GetArtProvider()->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
    // Refusal comes first: the pane must still be there for the second round, which allows the
    // close.
    for (bool answer : {false, true}) {
        allow = answer;
        wxUIActionSimulator sim;
        sim.MouseMove(frame->ClientToScreen(wxPoint(400, 200)));
        uitest::Settle(50);
        // A third of the way along the caption, well clear of the buttons at its right end.
        sim.MouseMove(frame->ClientToScreen(wxPoint(body.x + body.width / 3, body.GetTop() - caption / 2)));
        uitest::Settle(80);
        sim.MouseDown(wxMOUSE_BTN_RIGHT);
        uitest::Settle(50);
        sim.MouseUp(wxMOUSE_BTN_RIGHT);
        // The count runs over both rounds: 1 after the refused close, 2 after the allowed one.
        uitest::WaitUntil([&] { return asked.size() == (answer ? 2u : 1u); }, 3000);
        // The callback notes the id before it returns its answer, so the pane needs a moment more
        // to be hidden.
        uitest::Settle(100);
        EXPECT_EQ(docking->IsPaneVisible(ERRORS), !answer);
    }
    ASSERT_EQ(menus.size(), 2u);
    // The caption menu offers a single item, so one press of Down followed by Return is sure to
    // choose it.
    EXPECT_EQ(menus[0], "17042 Close;");
    EXPECT_EQ(asked, (std::vector<int>{ERRORS, ERRORS}));

    // The program's own close request takes the same way.
    docking->ShowPane(ERRORS, true);
    allow = false;
    EXPECT_FALSE(docking->RequestPaneClose(ERRORS));
    allow = true;
    // The group is closed as a whole and asks once, under its own id; its tabs go with it.
    EXPECT_TRUE(docking->RequestPaneClose(DEBUG_GROUP));
    EXPECT_FALSE(docking->IsPaneVisible(AUTOS));
    EXPECT_EQ(asked, (std::vector<int>{ERRORS, ERRORS, ERRORS, DEBUG_GROUP}));
    EXPECT_FALSE(docking->RequestPaneClose(DEBUG_GROUP)); // already closed
    // Still 4: a request for something already closed fails without asking the callback.
    EXPECT_EQ(asked.size(), 4u);
}

} // namespace
