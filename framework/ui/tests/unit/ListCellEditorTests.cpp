/*
 * Maps a horizontal position to a list column, with the scroll offset added before the widths are
 * summed.
 */
#include "ui/ListCellEditor.h"

#include <gtest/gtest.h>

namespace {

TEST(ListColumnAt, EdgesBelongToTheLeftColumnAndScrollShiftsTheSpans) {
    const std::vector<int> widths = {30, 70, 50};
    struct Case {
        int scroll, x, maxColumns, column;
    };
    // The right edges lie at 30, 100 and 150. With scroll 20, x 11 becomes 31, one past the first
    // edge, hence column 1.
    const Case cases[] = {
        {0, 0, -1, 0},    {0, 30, -1, 0},   {0, 31, -1, 1},  {0, 100, -1, 1}, {0, 101, -1, 2},
        {0, 150, -1, 2},  {0, 151, -1, -1}, {0, -1, -1, -1}, {0, 101, 2, -1}, // third column not tested
        {20, -20, -1, 0}, {20, 10, -1, 0},  {20, 11, -1, 1}, {20, 81, 2, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListColumnAt(widths, c.scroll, c.x, c.maxColumns), c.column)
            << "scroll " << c.scroll << " x " << c.x << " max " << c.maxColumns;
    EXPECT_EQ(ListColumnAt({}, 0, 0), -1);
}

} // namespace
