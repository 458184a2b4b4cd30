#include "ui/Menus.h"

#include <gtest/gtest.h>

namespace {

TEST(RightClickFilter, PanningDragSuppressesTheMenu) {
    CRightClickFilter filter;
    filter.OnRightDown(CPoint(100, 100));
    filter.OnMouseMove(CPoint(102, 101)); // jitter
    EXPECT_TRUE(filter.OnRightUp(CPoint(101, 100)));

    filter.OnRightDown(CPoint(100, 100));
    filter.OnMouseMove(CPoint(140, 90));
    filter.OnMouseMove(CPoint(100, 100)); // back where it started: still a drag
    EXPECT_FALSE(filter.OnRightUp(CPoint(100, 100)));

    // A release without a press (the press went to another window) shows nothing.
    EXPECT_FALSE(filter.OnRightUp(CPoint(5, 5)));
}

} // namespace
