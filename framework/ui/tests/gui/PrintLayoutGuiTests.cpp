/*
 * Checks that print margins kept in inches go to the page setup dialog as whole millimetres and
 * come back as inches.
 */
#include "UiTestKit.h"

#include "ui/PrintLayout.h"

#include <gtest/gtest.h>

#include <wx/cmndata.h>

// The print data needs the running toolkit (its paper database).
TEST(PrintSetup, MarginsInInchesThroughTheDialogsMillimetres) {
    CPrintSetup setup;
    wxPageSetupDialogData data = setup.ToDialogData();
    EXPECT_EQ(data.GetMarginTopLeft(), wxPoint(19, 19)); // 0.75 inch
    data.SetMarginTopLeft(wxPoint(25, 10));
    data.SetMarginBottomRight(wxPoint(0, 51));
    setup.FromDialogData(data);
    // The order is left, top, right, bottom: 25 mm becomes 25 / 25.4 = 0.984 inch.
    EXPECT_NEAR(setup.margins[0], 25 / 25.4, 1e-12);
    EXPECT_NEAR(setup.margins[1], 10 / 25.4, 1e-12);
    EXPECT_EQ(setup.margins[2], 0.0);
    EXPECT_NEAR(setup.margins[3], 2.008, 1e-3);
}
