/*
 * Checks the arithmetic behind dialogs without opening one: where anchored controls go when the
 * dialog grows, where a dialog is placed relative to its owner, and how message box flags and
 * answers translate to wx and back. The layout needs its base size first, since every move is a
 * share of the difference from it.
 */
#include "ui/DialogLayout.h"
#include "ui/MessageBoxes.h"

#include <gtest/gtest.h>

#include <wx/defs.h>

namespace {

TEST(AnchorLayout, ControlsFollowTheirAnchors) {
    CAnchorLayout layout;
    layout.SetBaseSize(CSize(400, 300));
    const CRect r(10, 20, 110, 50);
    const int fixed = layout.Add(1, r, CAnchor::None());
    const int right = layout.Add(2, r, CAnchor::MoveRight());
    const int corner = layout.Add(3, r, CAnchor::MoveRightDown());
    const int stretch = layout.Add(4, r, CAnchor::StretchBoth());
    // The first pair moves the control and the second resizes it, in percent of the growth. With
    // 100 more in width, the left edge goes from 10 to 60 and the width from 100 to 150, which
    // puts the right edge at 210.
    const int half = layout.Add(5, r, CAnchor{50, 0, 50, 0});

    const CSize bigger(500, 340); // +100, +40
    EXPECT_EQ(layout.Apply(fixed, bigger), r);
    EXPECT_EQ(layout.Apply(right, bigger), CRect(110, 20, 210, 50));
    EXPECT_EQ(layout.Apply(corner, bigger), CRect(110, 60, 210, 90));
    EXPECT_EQ(layout.Apply(stretch, bigger), CRect(10, 20, 210, 90));
    EXPECT_EQ(layout.Apply(half, bigger), CRect(60, 20, 210, 50));
    // Smaller than the template: the template layout stays.
    EXPECT_EQ(layout.Apply(corner, CSize(300, 200)), r);
}

TEST(DialogPlacement, NearOwnerBottomAndFractionsClampAtZero) {
    // The point is 20 right of the owner's left edge, and the dialog ends 100 above its bottom:
    // 650 - 200 - 100 = 350. In the next case -40 + 20 and 200 - 400 - 100 are both negative and
    // become 0.
    EXPECT_EQ(PlaceNearOwnerBottom(CRect(100, 50, 900, 650), 200), CPoint(120, 350));
    EXPECT_EQ(PlaceNearOwnerBottom(CRect(-40, 0, 300, 200), 400), CPoint(0, 0));
    EXPECT_EQ(PlaceAtFraction(CRect(0, 0, 1000, 800), 0.4, 0.25), CPoint(400, 200));
    EXPECT_EQ(PlaceAtFraction(CRect(-500, -10, 100, 90), 0.1, 0.05), CPoint(0, 0));
}

TEST(MessageBoxMapping, StylesAndAnswers) {
    EXPECT_EQ(MessageBoxStyle(MB_OK), wxOK);
    EXPECT_EQ(MessageBoxStyle(MB_YESNOCANCEL | MB_ICONQUESTION), wxYES_NO | wxCANCEL | wxICON_QUESTION);
    EXPECT_EQ(MessageBoxStyle(MB_OKCANCEL | MB_ICONSTOP), wxOK | wxCANCEL | wxICON_ERROR);
    EXPECT_EQ(MessageBoxStyle(MB_YESNO | MB_ICONEXCLAMATION), wxYES_NO | wxICON_WARNING);
    EXPECT_EQ(MessageBoxStyle(MB_OK | MB_ICONINFORMATION), wxOK | wxICON_INFORMATION);

    EXPECT_EQ(MessageBoxAnswer(MB_OK, wxID_OK), IDOK);
    EXPECT_EQ(MessageBoxAnswer(MB_OKCANCEL, wxID_CANCEL), IDCANCEL);
    EXPECT_EQ(MessageBoxAnswer(MB_YESNO, wxID_YES), IDYES);
    EXPECT_EQ(MessageBoxAnswer(MB_YESNOCANCEL, wxID_NO), IDNO);
    // Closed without a button of the box: its cancelling answer.
    EXPECT_EQ(MessageBoxAnswer(MB_YESNO, wxID_CANCEL), IDNO);
    // A box with only an OK button has no cancelling answer, so closing it counts as OK.
    EXPECT_EQ(MessageBoxAnswer(MB_OK, wxID_CANCEL), IDOK);
    EXPECT_EQ(MessageBoxAnswer(MB_YESNOCANCEL, wxID_CLOSE), IDCANCEL);
}

} // namespace
