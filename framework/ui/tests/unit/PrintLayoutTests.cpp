#include "ui/PrintLayout.h"

#include <gtest/gtest.h>

TEST(PrintLayout, MarginsLessUnprintableEdges) {
    // 600 dpi, offsets 50/60, page 5100 x 6600 with a printable area of 4900 x 6400.
    const CPrintMargins m = ComputePrintMargins(600, 600, 50, 60, 5100, 6600, 4900, 6400);
    EXPECT_EQ(m.left, 450 - 50);
    EXPECT_EQ(m.top, 450 - 60);
    EXPECT_EQ(m.right, 450 - (5100 - 4900 - 50));
    EXPECT_EQ(m.bottom, 450 - (6600 - 6400 - 60));
    // An unprintable edge wider than the margin gives 0, never a negative margin.
    const CPrintMargins wide = ComputePrintMargins(100, 100, 90, 0, 1000, 1000, 900, 1000);
    EXPECT_EQ(wide.left, 0);
    EXPECT_EQ(wide.right, 75 - 10);
}

TEST(PrintLayout, PictureFittedAndCentredInsideMargins) {
    const CPrintMargins m{100, 100, 100, 100};
    struct Case {
        int picW, picH;
        CRect expected;
    } cases[] = {
        {400, 200, CRect(100, 400, 900, 800)},  // wide: full width, centred vertically
        {400, 500, CRect(100, 100, 900, 1100)}, // exactly the area
        {100, 400, CRect(375, 100, 625, 1100)}, // too tall: full height, centred horizontally
        {0, 400, CRect()},
    };
    for (const Case& c : cases) {
        const CRect r = FitPictureOnPage(1000, 1200, m, c.picW, c.picH);
        EXPECT_EQ(r, c.expected) << c.picW << "x" << c.picH;
    }
}
