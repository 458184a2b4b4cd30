/*
 * Registers images under numeric ids in a process-wide store and reads them back whole or cut into
 * masked cells. The store is a singleton, so ids and the folder set here outlast each test. Failed
 * lookups are expected to give an invalid image or an empty list.
 */
#include "ui/ImageStore.h"

#include <gtest/gtest.h>

namespace {

wxImage Strip() {
    // Three 4x3 cells: red, magenta (the mask), blue.
    wxImage image(12, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 12; ++x) {
            if (x < 4)
                image.SetRGB(x, y, 255, 0, 0);
            else if (x < 8)
                image.SetRGB(x, y, 255, 0, 255);
            else
                image.SetRGB(x, y, 0, 0, 255);
        }
    return image;
}

TEST(ImageStore, StripIsCutAndMaskedByItsId) {
    CImageStore& store = CImageStore::Instance();
    store.Register(599, Strip());
    const std::vector<wxImage> cells = store.GetStrip(599, 4, 3);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].GetRed(1, 1), 255);
    EXPECT_EQ(cells[0].GetAlpha(1, 1), 255);
    EXPECT_EQ(cells[1].GetAlpha(1, 1), 0); // magenta is transparent
    EXPECT_EQ(cells[2].GetBlue(1, 1), 255);
    // A cell width that does not divide the strip drops the rest.
    EXPECT_EQ(store.GetStrip(599, 5, 3).size(), 2u);
    // The strip is 3 high, so a cell height of 4 yields no cells at all.
    EXPECT_TRUE(store.GetStrip(599, 4, 4).empty());
}

TEST(ImageStore, UnknownIdsAndMissingFilesGiveNoImage) {
    CImageStore& store = CImageStore::Instance();
    EXPECT_FALSE(store.GetImage(123456).IsOk());
    store.SetFolder("/nonexistent-folder");
    store.Register(636, "buttons.png");
    EXPECT_FALSE(store.GetImage(636).IsOk());
    EXPECT_TRUE(store.GetStrip(636, 16, 16).empty());
}

} // namespace
