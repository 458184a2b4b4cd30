/*
 * Runs property sheets in their tab, one-note and list looks, modal and modeless, with simulated
 * clicks and typing, and also checks the wizard step buttons. The test pages share one log string
 * that OnApply appends to, so the log shows which pages were applied and in what order. A page has
 * to pass its range check before the sheet leaves or applies it, and pages that were never shown
 * are skipped. Modal steps are queued before DoModal, while modeless sheets report their end
 * through a callback.
 */
#include "UiTestKit.h"

#include "ui/PropertySheet.h"
#include "ui/TabWnd.h"

#include "fw/Reporter.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <string>

namespace {

enum { IDC_VALUE = 1100 };

// A page with one number 1..999; it refuses Apply while `refuse` is set.
class CNumberPage : public CPropertyPage {
public:
    // The page keeps a reference to the log, so the string has to outlive the page.
    CNumberPage(const wxString& caption, std::string& log, int value)
        : CPropertyPage(caption, CSize(160, 60)), value(value), m_log(log) {}
    int value;
    // Stays -1, a number outside the valid range, until an apply succeeds.
    int applied = -1;
    bool refuse = false;

protected:
    void CreateControls() override {
        Place(new wxStaticText(this, wxID_ANY, "Value:"), CRect(7, 9, 40, 19));
        auto* edit = Place(new wxTextCtrl(this, IDC_VALUE), CRect(45, 7, 150, 21), CAnchor::StretchX());
        // Typing marks the page as changed, which is what enables the Apply button.
        edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { SetModified(); });
    }
    void DoDataExchange(CDataExchange* pDX) override {
        // The order matters: the range check looks at the value that the line before has just read
        // from the control.
        DDX_Text(pDX, IDC_VALUE, value);
        DDV_MinMaxInt(pDX, value, 1, 999);
    }
    BOOL OnApply() override {
        // Logged before the refusal, so a page that refuses still appears in the log.
        m_log += std::string(GetCaption().utf8_str()) + ";";
        if (refuse) return FALSE;
        applied = value;
        return TRUE;
    }

private:
    std::string& m_log;
};

// The pause after the move lets the window under the pointer notice it before the button goes
// down.
void ClickAt(const wxPoint& screen) {
    wxUIActionSimulator sim;
    sim.MouseMove(screen);
    uitest::Settle(40);
    sim.MouseClick();
    uitest::Settle(100);
}

// Clicks the centre of the window, which therefore has to be visible and uncovered.
void ClickOn(wxWindow* w) {
    ClickAt(w->GetScreenRect().GetPosition() + w->GetSize() / 2);
}

// Clicks the tab of `page` in the one-note look's tab row.
void ClickTab(CTabWnd* tabs, wxWindow* page) {
    wxAuiTabCtrl* row = nullptr;
    int index = -1;
    ASSERT_TRUE(tabs->FindTab(page, &row, &index));
    // The tab's rectangle is relative to the tab row, so it is converted to screen coordinates for
    // the click.
    const wxRect r = row->GetPage(static_cast<size_t>(index)).rect;
    ClickAt(row->ClientToScreen(r.GetPosition() + r.GetSize() / 2));
}

void TypeInto(wxWindow* page, const char* text) {
    // The cast is unchecked: the page must have created its controls, with IDC_VALUE as the text
    // field.
    auto* edit = static_cast<wxTextCtrl*>(page->FindWindow(IDC_VALUE));
    edit->SetFocus();
    edit->SelectAll();
    uitest::Settle(30);
    wxUIActionSimulator sim;
    sim.Text(text);
    uitest::Settle(60);
}

class PropertySheetLookGui : public ::testing::TestWithParam<PropertySheetLook> {};

TEST_P(PropertySheetLookGui, ApplyStopsAtRefusingPageAndOkClosesModal) {
    fw::RecordingReporter reporter;
    std::string log;
    CPropertySheet sheet("Object", nullptr, 0, GetParam());
    auto* p1 = new CNumberPage("One", log, 10);
    auto* p2 = new CNumberPage("Two", log, 20);
    auto* p3 = new CNumberPage("Three", log, 30);
    auto* p4 = new CNumberPage("Four", log, 40);
    for (CNumberPage* p : {p1, p2, p3, p4})
        sheet.AddPage(p);
    p2->refuse = true;

    int answer = 0;
    // DoModal blocks, so the steps are queued first and run inside its loop. They may use the
    // locals by reference because DoModal returns before those go out of scope.
    wxTheApp->CallAfter([&] {
        uitest::Settle(150);
        EXPECT_FALSE(sheet.GetButton(ID_APPLY_NOW)->IsEnabled());
        // Show pages 1..3, changing page 3; page 4 is never shown.
        ASSERT_TRUE(sheet.SetActivePage(1));
        ASSERT_TRUE(sheet.SetActivePage(2));
        TypeInto(p3, "33");
        EXPECT_TRUE(sheet.GetButton(ID_APPLY_NOW)->IsEnabled());
        if (GetParam() == PropertySheetLook::Tabs)
            uitest::SavePng(uitest::CaptureClient(&sheet), "property_sheet");

        // Apply goes through the shown pages in order: One accepts, Two refuses, and Three is not
        // reached. The sheet then moves from index 2 back to the refusing page at index 1.
        ClickOn(sheet.GetButton(ID_APPLY_NOW));
        EXPECT_EQ(log, "One;Two;");
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        EXPECT_EQ(sheet.GetBookCtrl()->GetSelection(), 1);
        EXPECT_EQ(p3->applied, -1);
        EXPECT_TRUE(sheet.IsModal());

        // A bad number on the page keeps it: the tab change is refused with the range message.
        TypeInto(p2, "0");
        // 0 fails the range check, so OK neither closes the sheet nor leaves the page.
        ClickOn(sheet.GetButton(wxID_OK));
        EXPECT_TRUE(sheet.IsModal());
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        EXPECT_FALSE(reporter.Boxes().empty());

        p2->refuse = false;
        TypeInto(p2, "22");
        // Cleared so that the final check sees just the pages applied by the last OK.
        log.clear();
        ClickOn(sheet.GetButton(wxID_OK));
        uitest::WaitUntil([&] { return !sheet.IsModal(); }, 2000);
        // If OK did not close the sheet, this ends the loop, so the test fails on the answer
        // instead of hanging.
        if (sheet.IsModal()) sheet.EndModal(wxID_ABORT);
    });
    answer = sheet.DoModal();
    // The answer is the MFC value IDOK, which is 1, although the button was looked up by wxID_OK.
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(log, "One;Two;Three;");
    EXPECT_EQ(p2->applied, 22);
    EXPECT_EQ(p3->applied, 33);
    EXPECT_EQ(p4->applied, -1);
}

INSTANTIATE_TEST_SUITE_P(Looks, PropertySheetLookGui,
                         ::testing::Values(PropertySheetLook::Tabs, PropertySheetLook::OneNote));

TEST(PropertySheetGui, OneNoteTabClickChangesPageUnlessThePageRefuses) {
    fw::RecordingReporter reporter;
    std::string log;
    // Made with new because a modeless sheet destroys itself when it closes.
    auto* sheet = new CPropertySheet("Tool Definition", nullptr, 0, PropertySheetLook::OneNote, 125);
    auto* p1 = new CNumberPage("Tool Change", log, 10);
    auto* p2 = new CNumberPage("Turret Index", log, 20);
    auto* p3 = new CNumberPage("Spindle", log, 30);
    for (CNumberPage* p : {p1, p2, p3})
        sheet->AddPage(p);
    auto* tabs = dynamic_cast<CTabWnd*>(sheet->GetBookCtrl());
    ASSERT_NE(tabs, nullptr);
    EXPECT_FALSE(tabs->HasFlag(wxAUI_NB_SCROLL_BUTTONS));
    EXPECT_FALSE(tabs->HasFlag(wxAUI_NB_CLOSE_ON_ACTIVE_TAB));
    bool closed = false;
    ASSERT_TRUE(sheet->CreateModeless([&closed] { closed = true; }));
    uitest::ShowAndSettle(sheet);
    EXPECT_EQ(sheet->GetActiveIndex(), 0);
    // Only the starting page counts as shown so far; this decides later which pages OK applies.
    EXPECT_FALSE(sheet->Model().WasShown(1));

    ClickTab(tabs, p2);
    EXPECT_EQ(sheet->GetActiveIndex(), 1);
    EXPECT_EQ(tabs->GetSelection(), 1);
    EXPECT_EQ(static_cast<wxTextCtrl*>(p2->FindWindow(IDC_VALUE))->GetValue(), "20"); // initialised
    uitest::SavePng(uitest::CaptureClient(sheet), "property_sheet_onenote");

    // A bad number keeps the page: the click on the next tab is refused with the range message.
    TypeInto(p2, "0");
    // Leaving a page validates it first. 0 is refused, so the selection stays at 1 and page three
    // is not marked as shown.
    ClickTab(tabs, p3);
    EXPECT_EQ(sheet->GetActiveIndex(), 1);
    EXPECT_EQ(tabs->GetSelection(), 1);
    EXPECT_FALSE(sheet->Model().WasShown(2));
    EXPECT_FALSE(reporter.Boxes().empty());

    TypeInto(p2, "22");
    ClickTab(tabs, p3);
    EXPECT_EQ(sheet->GetActiveIndex(), 2);
    EXPECT_EQ(tabs->GetSelection(), 2);
    // The successful tab change has already moved the typed text into the page's value, before any
    // apply.
    EXPECT_EQ(p2->value, 22);

    ClickOn(sheet->GetButton(wxID_OK));
    ASSERT_TRUE(uitest::WaitUntil([&] { return closed; }, 2000));
    // By now all three pages have been shown, so OK applies each one, in page order.
    EXPECT_EQ(log, "Tool Change;Turret Index;Spindle;");
}

TEST(PropertySheetGui, ModelessDoneSheetDestroysItselfAndTellsOwner) {
    std::string log;
    auto* sheet = new CPropertySheet("Profile", nullptr, 1, PropertySheetLook::List, 150);
    auto* p1 = new CNumberPage("Extrude", log, 5);
    sheet->AddPage(p1);
    sheet->AddPage(new CNumberPage("Color", log, 6));
    // Buttons go by their MFC numbers here: 1 is IDOK and 2 is IDCANCEL.
    sheet->HideButton(2);
    sheet->HideButton(ID_APPLY_NOW);
    sheet->SetButtonText(1, "Done");
    sheet->SetPageHeader(50);
    // Plays the owner's pointer: the callback sets it to null when the sheet goes, and the sheet
    // must not be touched after that.
    CPropertySheet* slot = sheet;
    ASSERT_TRUE(sheet->CreateModeless([&slot] { slot = nullptr; }));
    uitest::ShowAndSettle(sheet);
    EXPECT_EQ(sheet->GetActiveIndex(), 1);
    EXPECT_FALSE(sheet->GetButton(2)->IsShown());
    EXPECT_EQ(sheet->GetButton(1)->GetLabel(), "Done");
    ASSERT_NE(sheet->GetPageHeader(), nullptr);
    // The header height is given in device-independent pixels, so the expected size is scaled for
    // the display.
    EXPECT_EQ(sheet->GetPageHeader()->GetSize().y, sheet->FromDIP(50));
    uitest::SavePng(uitest::CaptureClient(sheet), "property_sheet_list");

    ClickOn(sheet->GetButton(1));
    ASSERT_TRUE(uitest::WaitUntil([&] { return slot == nullptr; }, 2000));
    EXPECT_EQ(log, "Color;"); // the page never shown is not applied
}

TEST(WizardStepButtonsGui, ButtonsGiveStepResults) {
    wxDialog dialog(nullptr, wxID_ANY, "Step");
    CWizardStepButtons steps;
    std::vector<WizardStepResult> results;
    dialog.SetSizer(steps.Create(&dialog, true, [&](WizardStepResult r) { results.push_back(r); }));
    dialog.Fit();
    uitest::ShowAndSettle(&dialog);
    ClickOn(steps.GetButton(IDC_WIZARD_NEXT));
    ClickOn(steps.GetButton(IDC_WIZARD_BACK));
    // The handler gets one result per click in click order, while GetResult keeps just the latest.
    EXPECT_EQ(results, (std::vector<WizardStepResult>{WizardStepResult::Next, WizardStepResult::Back}));
    EXPECT_EQ(steps.GetResult(), WizardStepResult::Back);

    CWizardStepButtons hidden;
    wxDialog plain(nullptr, wxID_ANY, "Plain");
    // With false the Close button is still created, so it can be looked up, but it stays hidden.
    plain.SetSizer(hidden.Create(&plain, false, nullptr));
    EXPECT_FALSE(hidden.GetButton(IDC_WIZARD_CLOSE)->IsShown());
}

} // namespace
