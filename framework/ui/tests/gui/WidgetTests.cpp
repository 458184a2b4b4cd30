/*
 * Exercises the status bar, tab host, small drawn controls, item list binding, posted messages and
 * menu builder against live wx widgets. Most tests share a fixture that supplies a fresh frame
 * with one panel, to which they add controls before showing the frame where layout, drawing or
 * input matters. Posted work and simulated input arrive through the event loop, so the tests
 * dispatch events before they check results. The menu test needs no window.
 */
#include "UiTestKit.h"

#include "ui/Commands.h"
#include "ui/Indicators.h"
#include "ui/ItemListBinding.h"
#include "ui/Menus.h"
#include "ui/ProgressBar.h"
#include "ui/StatusBarEx.h"
#include "ui/TabHost.h"

#include <gtest/gtest.h>

#include <memory>

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

namespace {

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "Widgets", wxPoint(20, 20), wxSize(520, 360));
        panel = new wxPanel(frame);
    }
    void TearDown() override {
        // Takes the panel and its controls along; the settle below runs the deferred deletion
        // before the next test begins.
        frame->Destroy();
        uitest::Settle(30);
    }
    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
};

TEST_F(WidgetTest, StatusBarHostsProgressAndHidesPanes) {
    auto* bar = new CStatusBarEx(frame);
    frame->SetStatusBar(bar);
    // Panes are numbered in the order they are added: text 0, percent 1, gauge 2, rest 3. The
    // literal 2 used further down is the gauge's pane.
    const int text = bar->AddPaneChars(59);
    const int percent = bar->AddPaneChars(5);
    CProgressBar* gauge = bar->AddProgressPane(250, 18);
    const int rest = bar->AddPane(-1);
    uitest::ShowAndSettle(frame);
    bar->SetPaneText(text, "Ready");
    bar->SetPaneText(percent, "40%");
    gauge->SetValue(40);
    uitest::Settle(50);
    EXPECT_EQ(bar->GetPaneText(text), "Ready");
    EXPECT_EQ(bar->GetPaneCount(), 4);
    wxRect field;
    ASSERT_TRUE(bar->GetFieldRect(2, field));
    // Both rectangles are relative to the status bar, so they can be compared without conversion.
    EXPECT_TRUE(field.Contains(gauge->GetRect().GetTopLeft()));
    EXPECT_TRUE(gauge->IsShown());
    // Wider panes for more characters.
    wxRect textField, percentField;
    bar->GetFieldRect(text, textField);
    bar->GetFieldRect(percent, percentField);
    // 59 characters against 5 is a ratio of nearly 12; asking for only 5 leaves room for padding
    // and font differences.
    EXPECT_GT(textField.width, 5 * percentField.width);

    bar->ShowPane(2, false);
    uitest::Settle(30);
    EXPECT_FALSE(gauge->IsShown());
    EXPECT_FALSE(bar->IsPaneShown(2));
    bar->ShowPane(2, true);
    uitest::Settle(30);
    EXPECT_TRUE(gauge->IsShown());
    (void)rest;
}

TEST_F(WidgetTest, TabHostCreatesPagesOnFirstShowAndHonoursAVeto) {
    auto* tabs = new CTabHost(panel, wxID_ANY, wxPoint(5, 5), wxSize(400, 200));
    int made = 0;
    // Counts its calls, which is how the test tells a newly made page from a reused one.
    auto factory = [&made](wxWindow* parent) {
        ++made;
        return new wxPanel(parent);
    };
    tabs->AddTab("Points", factory);
    tabs->AddTab("Faces", factory);
    tabs->AddTab("Axes", factory);
    bool allow = false;
    std::vector<std::pair<int, int>> changes;
    // Captures the flag by reference, so setting it to true later opens the guard without
    // installing a new one.
    tabs->SetChangeGuard([&](int, int) { return allow; });
    tabs->SetChangeHandler([&](int from, int to) { changes.push_back({from, to}); });
    uitest::ShowAndSettle(frame);

    EXPECT_EQ(made, 1);
    EXPECT_TRUE(tabs->IsTabCreated(0));
    EXPECT_FALSE(tabs->IsTabCreated(1));

    // A refused change keeps the old tab, also when the user clicks the tab.
    EXPECT_FALSE(tabs->SetCurSel(2));
    wxUIActionSimulator sim;
    const wxRect area = tabs->GetScreenRect();
    // The simulator works in screen coordinates, so the offset is added to the control's screen
    // corner; 12 pixels down aims at the row of tabs.
    sim.MouseMove(area.x + 120, area.y + 12);
    uitest::Settle(30);
    sim.MouseClick();
    uitest::Settle(100);
    EXPECT_EQ(tabs->GetCurSel(), 0);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(changes.empty());

    allow = true;
    EXPECT_TRUE(tabs->SetCurSel(2));
    EXPECT_EQ(tabs->GetCurSel(), 2);
    // Pages 0 and 2 exist now. Page 1 was never shown, so its factory has not run.
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(tabs->IsTabCreated(2));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::make_pair(0, 2));
    // Back to a page already made: no second panel.
    EXPECT_TRUE(tabs->SetCurSel(0));
    EXPECT_EQ(made, 2);
}

TEST_F(WidgetTest, LedsLabelAndColourButtonDraw) {
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    CLed* leds[3];
    for (auto*& led : leds) {
        led = new CLed(panel);
        sizer->Add(led, 0, wxALL, 6);
    }
    leds[0]->SetLed(CLed::Green, CLed::On);
    leds[1]->SetLed(CLed::Red, CLed::On);
    leds[2]->SetLed(CLed::Red, CLed::Off);
    auto* label = new CLabel(panel, wxID_ANY, "Pick the face");
    label->SetFontBold(true).SetTextColor(RGB(0, 0, 255));
    sizer->Add(label, 0, wxALL, 6);
    auto* colour = new CColourButton(panel, wxID_ANY, RGB(255, 0, 0));
    colour->SetPalette({RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0)});
    sizer->Add(colour, 0, wxALL, 6);
    panel->SetSizer(sizer);
    uitest::ShowAndSettle(frame);

    const wxImage shot = uitest::CaptureClient(panel);
    uitest::SavePng(shot, "leds_label_colour");
    // Must hold before any pixel is read, since PixelAt does not check the image.
    ASSERT_TRUE(shot.IsOk());
    for (CLed* led : leds) {
        // The LED's position is relative to the panel and the shot covers the panel's client area,
        // so the point indexes the image directly.
        const wxPoint centre = led->GetPosition() + led->GetSize() / 2;
        // The tolerance of 30 per channel accepts shading: a fill channel of 200 matches anything
        // from 170 to 230.
        EXPECT_TRUE(
            uitest::SameColour(uitest::PixelAt(shot, centre.x, centre.y + 3), led->GetFillColour(), 30))
            << std::hex << uitest::PixelAt(shot, centre.x, centre.y + 3);
    }
    EXPECT_TRUE(label->IsFontBold());
    EXPECT_EQ(colour->FindInPalette(RGB(255, 0, 0)), 2);
    EXPECT_EQ(colour->FindInPalette(RGB(1, 2, 3)), -1);
}

TEST_F(WidgetTest, ItemListBindingKeepsDataAndSearchesCaseInsensitively) {
    auto* combo = new wxComboBox(panel, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                 wxCB_READONLY | wxCB_SORT);
    CWxItemList list(combo);
    int red = 1, blue = 2, green = 3;
    // AddString has to return the sorted position for the pointer to reach the right item. "Red"
    // goes in at 0, "blue" then takes 0 and "Green" 1, which leaves "Red" at 2.
    list.SetItemDataPtr(list.AddString("Red"), &red);
    list.SetItemDataPtr(list.AddString("blue"), &blue);
    list.SetItemDataPtr(list.AddString("Green"), &green);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetText(0), "blue"); // sorted by the control
    EXPECT_EQ(list.FindStringExact(-1, "GREEN"), 1);
    // A prefix is enough here, whereas FindStringExact needs the whole text; both ignore case.
    EXPECT_EQ(list.SelectString(-1, "re"), 2);
    EXPECT_EQ(list.GetItemDataPtr(list.GetCurSel()), &red);
    EXPECT_EQ(list.SelectItemData(&blue), 0);
    // Returns the index the item had, not the number of items left.
    EXPECT_EQ(list.DeleteStringExact("blue"), 0);
    EXPECT_EQ(list.GetCount(), 2);
    // Only indices 0 and 1 remain, so 5 checks that an index out of range yields null.
    EXPECT_EQ(list.GetItemDataPtr(5), nullptr);

    auto* box = new wxListBox(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_EXTENDED);
    CWxItemList multi(box);
    for (const char* t : {"A", "B", "C"})
        multi.AddString(t);
    multi.SetSel(0);
    multi.SetSel(2);
    EXPECT_EQ(multi.GetSelItems(), (std::vector<int>{0, 2}));
}

TEST_F(WidgetTest, PostedMessagesAndCommandsArriveLater) {
    std::vector<LPARAM> got;
    BindMessage(frame, 34128, [&](WPARAM, LPARAM l) {
        got.push_back(l);
        return LRESULT{0};
    });
    int commands = 0;
    BindCommand(frame, 35181, [&] { ++commands; });
    frame->SetAcceleratorTable(MakeAcceleratorTable({{wxACCEL_NORMAL, WXK_F5, 35181}}));
    PostMessage(frame, 34128, 0, 40);
    PostMessage(frame, 34128, 0, 80);
    PostCommand(frame, 35181);
    // No events have been dispatched since the posts, so a handler called directly from
    // PostMessage would show up here.
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(uitest::WaitUntil([&] { return got.size() == 2 && commands == 1; }));
    EXPECT_EQ(got, (std::vector<LPARAM>{40, 80}));

    // The key binding reaches the same command.
    uitest::ShowAndSettle(frame);
    // The key goes to the focused window, and the accelerator table belongs to the frame, so focus
    // must be inside that frame.
    panel->SetFocus();
    uitest::Settle(50);
    wxUIActionSimulator sim;
    sim.MouseMove(panel->GetScreenRect().GetPosition() + wxPoint(20, 20));
    uitest::Settle(30);
    sim.Char(WXK_F5);
    // The posted command already counted 1, so the key press brings the total to 2.
    EXPECT_TRUE(uitest::WaitUntil([&] { return commands == 2; }, 2000));
}

TEST(BuildMenu, TableWithRegistryTexts) {
    CCommandRegistry registry;
    registry.Add({389, "&Fit View", "Fit the model to the view", "Fit", -1, -1, 0});
    // No menu bar takes this menu over, so the test has to delete it itself.
    std::unique_ptr<wxMenu> menu(
        BuildMenu({CMenuEntry::Item(389), CMenuEntry::CheckItem(390, "Show &Grid"), CMenuEntry::Sep(),
                   CMenuEntry::Sub("Look", {CMenuEntry::RadioItem(35291, "Light"),
                                            CMenuEntry::RadioItem(35292, "Gray")})},
                  &registry));
    // Counts the top level only: item, check item, separator and submenu. FindItem also searches
    // submenus, which is how 35292 is found below.
    ASSERT_EQ(menu->GetMenuItemCount(), 4u);
    EXPECT_EQ(menu->FindItem(WxCommandId(389))->GetItemLabelText(), "Fit View");
    EXPECT_EQ(menu->FindItem(WxCommandId(389))->GetHelp(), "Fit the model to the view");
    EXPECT_TRUE(menu->FindItem(WxCommandId(390))->IsCheckable());
    wxMenuItem* gray = menu->FindItem(WxCommandId(35292));
    ASSERT_NE(gray, nullptr);
    EXPECT_TRUE(gray->IsRadio());
}

} // namespace
