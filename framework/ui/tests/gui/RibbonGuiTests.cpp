/*
 * Builds a complete ribbon with quick access strip, application menu and caption bar in a frame
 * and checks it with real clicks. The model describes categories, panels and elements with mode
 * bits, and the ribbon shows those that fit the current modes. Changes to the model or the quick
 * access list reach the screen through a later rebuild, so the tests wait for the result. Commands
 * arrive at the frame, which records each one with its integer value.
 */
#include "UiTestKit.h"

#include "ui/CaptionBar.h"
#include "ui/Commands.h"
#include "ui/RibbonBar.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <vector>

namespace {

// Mode bits that can be combined; an element or category that carries one is shown while that bit
// is set in the model.
constexpr DWORD kPost = 1, kEmulator = 2, kEdit = 4;

// Draws `count` square cells in one row, as an image strip needs: size 16 and count 4 give a 64 x
// 16 bitmap with cell 2 starting at x = 32. The colours repeat after four cells.
wxBitmap ColourStrip(int size, int count) {
    wxBitmap strip(size * count, size);
    wxMemoryDC dc(strip);
    const wxColour colours[] = {*wxRED, *wxBLUE, *wxGREEN, wxColour(255, 128, 0)};
    for (int i = 0; i < count; ++i) {
        dc.SetBrush(wxBrush(colours[i % 4]));
        dc.SetPen(*wxBLACK_PEN);
        dc.DrawRectangle(i * size, 0, size, size);
    }
    // The bitmap has to be released from the drawing context before others may use it.
    dc.SelectObject(wxNullBitmap);
    return strip;
}

class CRibbonTestFrame : public wxFrame {
public:
    CRibbonTestFrame() : wxFrame(nullptr, wxID_ANY, "Ribbon", wxPoint(40, 40), wxSize(900, 360)) {
        // The integer is stored too, because for a check box it carries the new state.
        Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
            commands.push_back({static_cast<int>(CommandIdFromWx(e.GetId())), e.GetInt()});
        });
    }
    std::vector<std::pair<int, int>> commands;
};

void ClickAt(const wxPoint& screen) {
    wxUIActionSimulator sim;
    sim.MouseMove(screen);
    uitest::Settle(40);
    sim.MouseClick();
    uitest::Settle(80);
}

class RibbonGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        CRibbonCategory& home = model.AddCategory("Home", 652, 653);
        // Two buttons share command 32771 but have different mode bits, so just one of them is
        // shown in post mode or in emulator mode.
        home.AddPanel("Execute")
            .Add(CRibbonElement::Button(34134, "Checklist", 0, true))
            .Add(CRibbonElement::Separator())
            .Add(CRibbonElement::Button(32771, "Postprocess", 1, true, kPost))
            .Add(CRibbonElement::Button(32771, "Controller Emulator", 2, true, kEmulator));
        home.AddPanel("General")
            .Add(CRibbonElement::DropDown(
                112, "General",
                {CRibbonElement::Button(32779, "Start Program...", -1, false, kPost),
                 CRibbonElement::Separator(), CRibbonElement::Button(32784, "Coolant")},
                3, true))
            .Add(CRibbonElement::Button(32784, "Coolant", 1))
            .Add(CRibbonElement::Label(" ", kPost))
            .Add(CRibbonElement::Button(32782, "Drill Cycles", 2, false, kPost));
        model.AddCategory("Edit", 652, 653, kEdit)
            .AddPanel("")
            .Add(CRibbonElement::CheckBox(34157, "Show Line Numbers"))
            .Add(CRibbonElement::SpinEdit(34158, "Go to Line ", 72, 0, 999, "1"));
        // No test sets bit 8, so View stays hidden; Debug appears once bit 16 is added.
        model.AddCategory("View", 652, 653, 8);
        model.AddCategory("Debug", 652, 653, 16)
            .AddPanel("")
            .Add(CRibbonElement::Button(1234, "Go", 0, true));
        model.SetModes(kPost);

        appMenu.buttonText = "File";
        appMenu.items = {CRibbonElement::Button(34217, "&New", 0), CRibbonElement::Button(57601, "Open", 1),
                         CRibbonElement::Separator(), CRibbonElement::Button(32813, "&Preferences...")};
        appMenu.recentLabel = "Recent Projects";
        appMenu.bottomButton = CRibbonElement::Button(57665, "E&xit");
        // The flag beside each id makes the entry visible, so the strip starts with three buttons.
        quickAccess.SetDefaultState({}, {{34217, true}, {57601, true}, {34134, true}});

        frame = new CRibbonTestFrame;
        ribbon = new CRibbonFrameBar(frame, model, quickAccess, appMenu);
        // The strip numbers match those given to the categories: 652 for the 16 pixel images and
        // 653 for the 32 pixel ones.
        ribbon->SetImageStrip(652, ColourStrip(16, 4), 16);
        ribbon->SetImageStrip(653, ColourStrip(32, 4), 32);
        ribbon->SetImageStrip(655, ColourStrip(16, 4), 16);
        appMenu.smallImages = 655;
        ribbon->SetOptionsMenu("Options", {CRibbonElement::Button(34112, "Light")});
        ribbon->SetCaptionButton(57664, "About");
        ribbon->SetApplicationButtonBitmap(ColourStrip(16, 1));
        // Builds the pages right away from the images and menus set above, instead of waiting for
        // the delayed rebuild.
        ribbon->RebuildNow();
        caption = new CCaptionBar(frame);
        // Text between two \b characters is shown in bold; the markup check below sees it as a <b>
        // element.
        caption->SetText("Debugging \bTEST.prj\b");
        // Returning false refuses the close, so the bar stays visible.
        caption->SetCloseHandler([] { return false; });
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(ribbon, 0, wxEXPAND);
        sizer->Add(caption, 0, wxEXPAND);
        sizer->AddStretchSpacer(1);
        frame->SetSizer(sizer);
        uitest::ShowAndSettle(frame);
    }
    void TearDown() override {
        frame->Destroy();
        uitest::Settle(30);
    }

    // The ribbon follows these three objects, so they have to outlive it; TearDown destroys the
    // frame and ribbon before the fixture's members go.
    CRibbonModel model;
    CQuickAccessList quickAccess;
    CApplicationMenu appMenu;
    CRibbonTestFrame* frame = nullptr;
    CRibbonFrameBar* ribbon = nullptr;
    CCaptionBar* caption = nullptr;
};

TEST_F(RibbonGuiTest, ShowsTakesAClickAndRebuildsOnModeSwitch) {
    uitest::SavePng(uitest::CaptureClient(frame), "ribbon");

    // The large "Checklist" button is alone in its button bar: a click there sends its command.
    wxRibbonButtonBar* bar = ribbon->FindButtonBar(34134);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(ribbon->FindButtonBar(32782) != nullptr, true);
    // A third of the way down hits the image part of the large button, above its label.
    ClickAt(bar->GetScreenRect().GetPosition() + wxPoint(bar->GetSize().x / 2, bar->GetSize().y / 3));
    ASSERT_TRUE(uitest::WaitUntil([&] { return !frame->commands.empty(); }, 2000));
    EXPECT_EQ(frame->commands.back().first, 34134);

    // Emulator mode: the post buttons go, the emulator button comes, the Edit category appears.
    model.SetModes(kEmulator | kEdit);
    // SetModes replaces the whole set, so the post bit is gone. The rebuild comes later, and the
    // vanished Drill Cycles button shows that it has happened.
    ASSERT_TRUE(uitest::WaitUntil([&] { return ribbon->FindButtonBar(32782) == nullptr; }, 2000));
    wxRibbonButtonBar* exec = ribbon->FindButtonBar(32771);
    ASSERT_NE(exec, nullptr);
    EXPECT_EQ(exec->GetButtonCount(), 1u);
    // Maps each page on screen to its category index in the model. The two numberings differ as
    // soon as a category in between is hidden.
    EXPECT_EQ(ribbon->GetPageCategories(), (std::vector<int>{0, 1}));

    // Switching to the Edit category and ticking the hosted check box reports it as a command.
    model.SetActiveCategory(1);
    uitest::Settle(100);
    EXPECT_EQ(ribbon->GetRibbonBar()->GetActivePage(), 1);
    // The check box is a real child window, found by the wx id that belongs to its command number.
    auto* box = dynamic_cast<wxCheckBox*>(ribbon->GetRibbonBar()->FindWindow(WxCommandId(34157)));
    ASSERT_NE(box, nullptr);
    // Drops the earlier Checklist click, so that the wait below ends on the check box's own
    // command.
    frame->commands.clear();
    ClickAt(box->GetScreenRect().GetPosition() + wxPoint(8, box->GetSize().y / 2));
    ASSERT_TRUE(uitest::WaitUntil([&] { return !frame->commands.empty(); }, 2000));
    // The 1 is the ticked state, sent as the command's integer.
    EXPECT_EQ(frame->commands.back(), std::make_pair(34157, 1));
    EXPECT_TRUE(ribbon->GetCheck(34157));
    // The start value comes from the text "1" in the model.
    EXPECT_EQ(ribbon->GetSpinValue(34158), 1);
    ribbon->SetSpinValue(34158, 42);
    EXPECT_EQ(ribbon->GetSpinValue(34158), 42);
    uitest::SavePng(uitest::CaptureClient(frame), "ribbon_edit_mode");

    // A hidden category cannot be activated on screen; the model keeps the wish.
    model.SetActiveCategory(3);
    uitest::Settle(50);
    EXPECT_EQ(model.GetActiveCategory(), 3);
    model.AddModes(16);
    // AddModes keeps the bits already set, so Home and Edit stay and Debug joins them as the third
    // page.
    ASSERT_TRUE(uitest::WaitUntil([&] { return ribbon->GetPageCategories().size() == 3; }, 2000));
    // The pages now stand for categories 0, 1 and 3, so the wished category 3 is page 2.
    EXPECT_EQ(ribbon->GetRibbonBar()->GetActivePage(), 2);
}

TEST_F(RibbonGuiTest, QuickAccessStripAndApplicationMenu) {
    wxWindow* strip = ribbon->GetQuickAccessStrip();
    ASSERT_EQ(strip->GetChildren().size(), 3u);
    wxWindow* first = strip->GetChildren()[0];
    EXPECT_EQ(first->GetId(), WxCommandId(34217));
    ClickAt(first->GetScreenRect().GetPosition() + first->GetSize() / 2);
    ASSERT_TRUE(uitest::WaitUntil([&] { return !frame->commands.empty(); }, 2000));
    EXPECT_EQ(frame->commands.back().first, 34217);

    quickAccess.Remove(34217);
    quickAccess.Add(32784);
    // One entry went and one came, so the count is 3 before and after. The first id is checked as
    // well, since the count alone would not show that the strip was rebuilt.
    ASSERT_TRUE(uitest::WaitUntil(
        [&] {
            return strip->GetChildren().size() == 3 && strip->GetChildren()[0]->GetId() == WxCommandId(57601);
        },
        2000));
    EXPECT_EQ(strip->GetChildren()[2]->GetId(), WxCommandId(32784));

    // The caller owns the menu that is built, here and for the drop-down below.
    std::unique_ptr<wxMenu> menu(ribbon->BuildApplicationMenu());
    EXPECT_NE(menu->FindItem(WxCommandId(34217)), nullptr);
    EXPECT_NE(menu->FindItem(WxCommandId(57665)), nullptr);
    EXPECT_EQ(menu->FindItem(WxCommandId(ID_FILE_MRU_FILE1)), nullptr); // no recent list bound
    // The inner call finds the id by label, the outer one the item by id, so a missing label ends
    // in null.
    EXPECT_NE(menu->FindItem(menu->FindItem("Recent Projects")), nullptr);

    // Drop-down items rebuilt at run time show in the next drop-down menu, under the current modes.
    model.SetSubItems(112, {CRibbonElement::Button(1153, "User 1"),
                            CRibbonElement::Button(32779, "Start", -1, false, kEmulator)});
    std::unique_ptr<wxMenu> drop(ribbon->BuildDropDownMenu(model.FindElement(112)->subItems));
    EXPECT_NE(drop->FindItem(WxCommandId(1153)), nullptr);
    // The modes are still kPost here, so the item meant for emulator mode is left out of the menu.
    EXPECT_EQ(drop->FindItem(WxCommandId(32779)), nullptr);

    // The caption bar's close is refused: it stays.
    ClickAt(caption->GetCloseButton()->GetScreenRect().GetPosition() +
            caption->GetCloseButton()->GetSize() / 2);
    EXPECT_TRUE(caption->IsShown());
    // The text is kept as markup, with the pair of \b characters turned into bold tags.
    EXPECT_EQ(caption->GetMarkup(), "Debugging <b>TEST.prj</b>");
}

} // namespace
