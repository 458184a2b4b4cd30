#include "ui/TabWnd.h"

#include <gtest/gtest.h>

namespace {

TEST(TabLooks, IdsAreNeverReusedAndLooksFollowTheirId) {
    CTabLooks looks;
    const int a = looks.NewId();
    const int b = looks.NewId();
    EXPECT_NE(a, b);
    looks.SetTextColour(a, RGB(96, 0, 0));
    looks.SetImage(a, 4);
    looks.Forget(a);
    const int c = looks.NewId();
    EXPECT_NE(c, a);
    // A forgotten tab's look is gone; an unknown id has the default look.
    EXPECT_EQ(looks.Resolve(a, 0).text, CLR_NONE);
    EXPECT_EQ(looks.Resolve(a, 0).image, -1);
    looks.SetImage(b, 2);
    EXPECT_EQ(looks.Resolve(b, 5).image, 2);
}

TEST(TabLooks, AutomaticColoursCycleByPositionUnlessATabHasItsOwn) {
    CTabLooks looks;
    const std::vector<COLORREF> colours = {RGB(215, 215, 255), RGB(215, 255, 215), RGB(255, 215, 215)};
    const int ids[4] = {looks.NewId(), looks.NewId(), looks.NewId(), looks.NewId()};
    EXPECT_EQ(looks.Resolve(ids[0], 0).background, CLR_NONE); // off by default
    looks.EnableAutoColour(true, colours);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(looks.Resolve(ids[i], i).background, colours[i % 3]) << i;
    looks.SetBackground(ids[1], RGB(1, 2, 3));
    EXPECT_EQ(looks.Resolve(ids[1], 1).background, RGB(1, 2, 3));
    // Switched off and on again without a list: the list is kept.
    looks.EnableAutoColour(false);
    EXPECT_EQ(looks.Resolve(ids[2], 2).background, CLR_NONE);
    looks.EnableAutoColour(true);
    EXPECT_EQ(looks.Resolve(ids[2], 2).background, colours[2]);
}

} // namespace
