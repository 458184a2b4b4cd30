/*
 * Drives a property list in a real frame with simulated keys and clicks, and checks what its rows
 * accept, refuse and report. The fixture fills one list, and handlers bound on the frame record
 * command ids and changed property names for the tests to read. Simulated input arrives through
 * the event loop, so the loop has to run before a result is checked.
 */
#include "UiTestKit.h"

#include "ui/Commands.h"
#include "ui/PropertyList.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <vector>

namespace {

class PropertyListGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "Properties", wxPoint(90, 90), wxSize(380, 360));
        list = new CPropertyList(frame);
        wxPGProperty* axis = list->AddGroup("Axis");
        name = list->AddText(axis, "Name", "X", "The axis name");
        list->AddDouble(axis, "Minimum", -100.0);
        // Labels and values pair up by position, and the last argument is a value, not an index: 2
        // selects "Rotary".
        type = list->AddOptions(axis, "Type", {"Linear", "Rotary"}, {1, 2}, 2);
        reverse = list->AddCheck(axis, "Reverse Direction", false);
        order = list->AddIntRange(axis, "Order", 5, CIntRangeRule{1, 999}, "Axis order");
        list->AddCommandLink(35243, "Set parametric variables");
        list->SetColours({RGB(255, 255, 255), RGB(0, 0, 0), RGB(220, 230, 240), RGB(0, 0, 128), CLR_NONE,
                          CLR_NONE, RGB(200, 200, 200)});
        // Both event kinds travel up from the list to its parent frame, so the list itself needs
        // no handlers. The wx id is turned back into the command number that the link was added
        // with.
        frame->Bind(wxEVT_MENU,
                    [this](wxCommandEvent& e) { commands.push_back(CommandIdFromWx(e.GetId())); });
        frame->Bind(wxEVT_PG_CHANGED,
                    [this](wxPropertyGridEvent& e) { changed.push_back(e.GetPropertyName()); });
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(list, 1, wxEXPAND);
        frame->SetSizer(sizer);
        uitest::ShowAndSettle(frame);
    }
    void TearDown() override {
        // A frame is deleted later by the event loop, so the loop runs here to finish it, with its
        // child list, before the next test.
        frame->Destroy();
        uitest::Settle(30);
    }
    // Replaces a row's text as a user would: select the row with focus to open its editor, type,
    // then commit with Return.
    void EditValue(wxPGProperty* p, const char* text) {
        list->GetGrid()->SelectProperty(p, true);
        uitest::Settle(80);
        wxUIActionSimulator sim;
        // Selecting the old text makes the typing replace it; otherwise "0" would be added to the
        // existing "5".
        if (auto* edit = dynamic_cast<wxTextCtrl*>(list->GetGrid()->GetEditorControl())) edit->SelectAll();
        sim.Text(text);
        uitest::Settle(50);
        sim.Char(WXK_RETURN);
        uitest::Settle(100);
    }

    wxFrame* frame = nullptr;
    CPropertyList* list = nullptr;
    wxPGProperty *name = nullptr, *type = nullptr, *reverse = nullptr, *order = nullptr;
    std::vector<UINT> commands;
    std::vector<wxString> changed;
};

TEST_F(PropertyListGuiTest, RangeRowMarksErrorsAndTakesGoodValues) {
    EXPECT_EQ(type->GetValue().GetLong(), 2);
    // 0 lies below 1..999, so the commit is refused: the property keeps 5 and its help text turns
    // into the error message.
    EditValue(order, "0");
    EXPECT_TRUE(list->HasErrorState(order));
    EXPECT_EQ(order->GetValue().GetLong(), 5);
    EXPECT_EQ(order->GetHelpString(), "Incorrect value: the correct value should be between 1 and 999");
    // Editing goes on: the refused text stays in the editor beside the error.
    auto* editor = dynamic_cast<wxTextCtrl*>(list->GetGrid()->GetEditorControl());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetValue(), "0");
    uitest::SavePng(uitest::CaptureClient(frame), "property_list_error");

    // The leading number is taken, so "12abc" gives 12; the good commit also clears the error and
    // brings the row's own help text back.
    EditValue(order, "12abc");
    EXPECT_FALSE(list->HasErrorState(order));
    EXPECT_EQ(order->GetValue().GetLong(), 12);
    EXPECT_EQ(order->GetHelpString(), "Axis order");
    EXPECT_FALSE(changed.empty());
    EXPECT_EQ(changed.back(), "Order");

    EditValue(name, "Y");
    EXPECT_EQ(name->GetValueAsString(), "Y");
    EXPECT_TRUE(name->HasFlag(wxPG_PROP_MODIFIED));
}

TEST_F(PropertyListGuiTest, CheckRowAndCommandLink) {
    list->GetGrid()->SelectProperty(reverse, true);
    uitest::Settle(80);
    reverse->SetValueFromString("true");
    EXPECT_TRUE(reverse->GetValue().GetBool());

    wxHyperlinkCtrl* link = nullptr;
    // The link is found by type among the list's grandchildren, because it sits inside a child
    // window of the list.
    for (wxWindow* w : list->GetChildren())
        for (wxWindow* c : w->GetChildren())
            if (auto* l = dynamic_cast<wxHyperlinkCtrl*>(c)) link = l;
    ASSERT_NE(link, nullptr);
    wxUIActionSimulator sim;
    sim.MouseMove(link->GetScreenRect().GetPosition() + wxPoint(10, link->GetSize().y / 2));
    uitest::Settle(50);
    sim.MouseClick();
    ASSERT_TRUE(uitest::WaitUntil([&] { return !commands.empty(); }, 2000));
    EXPECT_EQ(commands.front(), 35243u);
}

} // namespace
