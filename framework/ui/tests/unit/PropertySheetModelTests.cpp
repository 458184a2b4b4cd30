/*
 * Drives a property sheet with fake pages that write each callback into one shared string, so a
 * test can compare the exact order of calls across pages. A letter gives the callback and a digit
 * the page. The answers of the fakes can be switched to refusal to see where the sheet stops and
 * which page stays active.
 */
#include "ui/PropertySheetModel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The log is held by reference, so it must outlive the page. Both answers start as TRUE, so a page
// agrees until a test makes it refuse.
struct FakePage : IPropertyPageProtocol {
    std::string& log;
    char name;
    BOOL applyAnswer = TRUE;
    BOOL killAnswer = TRUE;
    int inits = 0;

    FakePage(std::string& l, char n) : log(l), name(n) {}
    BOOL OnInitDialog() override {
        ++inits;
        log += std::string("I") + name;
        return TRUE;
    }
    BOOL OnSetActive() override {
        log += std::string("S") + name;
        return TRUE;
    }
    BOOL OnKillActive() override {
        log += std::string("K") + name;
        return killAnswer;
    }
    BOOL OnApply() override {
        log += std::string("A") + name;
        return applyAnswer;
    }
    void OnCancel() override { log += std::string("C") + name; }
};

class SheetTest : public ::testing::Test {
protected:
    std::string log;
    // These refer to log, which is declared first and therefore constructed before them and
    // destroyed after them.
    FakePage p1{log, '1'}, p2{log, '2'}, p3{log, '3'}, p4{log, '4'};
    CPropertySheetModel sheet;
    void SetUp() override {
        for (FakePage* p : {&p1, &p2, &p3, &p4})
            sheet.AddPage(p);
    }
};

TEST_F(SheetTest, FirstShowInitialisesOnceAndSwitchesAskTheCurrentPage) {
    ASSERT_TRUE(sheet.SetActivePage(0));
    ASSERT_TRUE(sheet.SetActivePage(2));
    ASSERT_TRUE(sheet.SetActivePage(0));
    // Reads as I1S1, then K1I3S3, then K3S1: the old page is asked before the new one is
    // initialised, and page 1 gets no second I.
    EXPECT_EQ(log, "I1S1K1I3S3K3S1");
    EXPECT_EQ(p1.inits, 1);
    EXPECT_FALSE(sheet.WasShown(1));

    p1.killAnswer = FALSE; // a bad field keeps the page
    EXPECT_FALSE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_FALSE(sheet.WasShown(1));
}

TEST_F(SheetTest, ApplyStopsAtFirstRefusalAndStaysOnThatPage) {
    // Visits three pages and returns to the first, so that Apply starts from page 1 while page 4
    // stays unvisited.
    for (int i : {0, 1, 2, 0})
        ASSERT_TRUE(sheet.SetActivePage(i));
    sheet.SetModified(&p3);
    EXPECT_TRUE(sheet.IsApplyEnabled());
    log.clear();
    p2.applyAnswer = FALSE;
    EXPECT_FALSE(sheet.Apply());
    // K1 asks the active page, A1 succeeds, A2 refuses and S2 brings the refusing page to the
    // front.
    EXPECT_EQ(log, "K1A1A2S2"); // page 3 not applied, page 4 never shown
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_TRUE(sheet.IsApplyEnabled());

    log.clear();
    p2.applyAnswer = TRUE;
    EXPECT_TRUE(sheet.OnOK());
    // The earlier success of page 1 is not remembered: a new attempt asks active page 2 first,
    // then applies again from page 1.
    EXPECT_EQ(log, "K2A1A2A3");
    EXPECT_FALSE(sheet.IsApplyEnabled());
}

TEST_F(SheetTest, BadFieldOnActivePageStopsApplyBeforeAnyPage) {
    ASSERT_TRUE(sheet.SetActivePage(0));
    p1.killAnswer = FALSE;
    log.clear();
    EXPECT_FALSE(sheet.Apply());
    EXPECT_EQ(log, "K1");
}

TEST_F(SheetTest, CancelReachesShownPagesOnlyAndRemoveKeepsActiveValid) {
    ASSERT_TRUE(sheet.SetActivePage(3));
    log.clear();
    sheet.OnCancel();
    EXPECT_EQ(log, "C4");
    sheet.RemovePage(&p4);
    // The active page was the last one, index 3, so removing it moves the selection to the new
    // last page.
    EXPECT_EQ(sheet.GetActiveIndex(), 2);
    sheet.RemovePage(&p1);
    // Removing a page in front of the active one shifts indexes, so the page itself is compared,
    // not its position.
    EXPECT_EQ(sheet.GetActivePage(), &p3);
    sheet.SetHelpId(34502);
    EXPECT_EQ(sheet.GetHelpId(), 34502u);
}

TEST(WizardStep, ButtonsGiveStepResults) {
    EXPECT_EQ(WizardStepForButton(IDC_WIZARD_NEXT), WizardStepResult::Next);
    EXPECT_EQ(WizardStepForButton(IDC_WIZARD_BACK), WizardStepResult::Back);
    EXPECT_EQ(WizardStepForButton(IDC_WIZARD_CLOSE), WizardStepResult::Close);
    EXPECT_EQ(WizardStepForButton(1), WizardStepResult::None);
}

} // namespace
