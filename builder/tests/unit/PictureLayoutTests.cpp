// Where the view's picture lands on a printed page, and the captured rows' layout.
#include "ui/ImageExport.h"
#include "ui/PrintLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureLayout, FitsInsideTheMarginsCentred) {
    // A page whose area inside 100-unit margins is 4000 x 5000.
    CPrintMargins margins;
    margins.left = margins.top = margins.right = margins.bottom = 100;
    struct Case {
        int width, height;
        CRect expected;
    };
    const Case cases[] = {
        {800, 600, CRect(100, 100 + 1000, 100 + 4000, 100 + 1000 + 3000)},
        {600, 800, CRect(100 + 125, 100, 100 + 125 + 3750, 100 + 5000)},
        {0, 0, CRect()}, // no picture: an empty page
    };
    for (const Case& c : cases) {
        const CRect at = FitPictureOnPage(4200, 5200, margins, c.width, c.height);
        EXPECT_EQ(at, c.expected) << c.width << " x " << c.height;
    }
    EXPECT_EQ(BgrRowStride(101), 304u);
    CString path;
    EXPECT_TRUE(CompleteImagePath("/tmp/view", 4, path));
    EXPECT_EQ(path, "/tmp/view.png");
    EXPECT_TRUE(CompleteImagePath("/tmp/view.bmp", 4, path));
    EXPECT_EQ(path, "/tmp/view.bmp");
    EXPECT_FALSE(CompleteImagePath("/tmp/view", 7, path));
}

} // namespace
