/*
 * Converts between bottom-up BGR rows and images, completes file names from a filter index, and
 * writes image files that are read back with wxImage. The conversion is tested in both directions
 * on one buffer, so an error in row order, channel order or padding shows up in either half. The
 * file test writes into the test temp folder, removes what it wrote, and also checks that a
 * refused write leaves the earlier file readable.
 */
#include "ui/ImageExport.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <cstdio>
#include <fstream>
#include <string>

TEST(ImageExport, BottomUpBgrRowsWithPadding) {
    // 3 x 2 picture: rows of 9 bytes padded to 12; the first row in memory is the bottom one.
    std::vector<std::uint8_t> rows(24, 0xEE);
    const std::uint8_t bottomLeft[3] = {0x10, 0x20, 0x30}; // B, G, R
    const std::uint8_t topRight[3] = {0x01, 0x02, 0x03};
    std::copy(bottomLeft, bottomLeft + 3, rows.begin());
    // Offset 12 skips the bottom row and 6 skips two pixels of 3 bytes, so this is pixel x = 2 of
    // the top row, y = 0.
    std::copy(topRight, topRight + 3, rows.begin() + 12 + 6);
    const wxImage image = ImageFromBgrRows(3, 2, rows);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetRed(0, 1), 0x30);
    EXPECT_EQ(image.GetBlue(0, 1), 0x10);
    EXPECT_EQ(image.GetRed(2, 0), 0x03);
    EXPECT_EQ(image.GetGreen(2, 0), 0x02);
    std::vector<std::uint8_t> back = BgrRowsFromImage(image);
    ASSERT_EQ(back.size(), 24u);
    // Only the 9 picture bytes of each row are compared; the 0xEE padding need not survive the
    // round trip.
    EXPECT_TRUE(std::equal(back.begin(), back.begin() + 9, rows.begin()));
    EXPECT_TRUE(std::equal(back.begin() + 12, back.begin() + 21, rows.begin() + 12));

    EXPECT_FALSE(ImageFromBgrRows(3, 2, std::vector<std::uint8_t>(23)).IsOk()); // short data
    EXPECT_FALSE(ImageFromBgrRows(0, 2, rows).IsOk());
}

TEST(ImageExport, ExtensionFromFilterWhenNoneTyped) {
    CString path;
    // Filter indexes count from 1: here 3 gives jpg and 2 gives dib. With no typed extension, 0
    // and 5 name no filter and the call fails.
    EXPECT_TRUE(CompleteImagePath("/tmp/view", 3, path));
    EXPECT_EQ(path, "/tmp/view.jpg");
    EXPECT_TRUE(CompleteImagePath("/tmp/view.tga", 1, path)); // a typed extension is kept
    EXPECT_EQ(path, "/tmp/view.tga");
    // The dot in the folder name v.d must not be taken for a typed extension.
    EXPECT_TRUE(CompleteImagePath("/tmp/v.d/view", 2, path));
    EXPECT_EQ(path, "/tmp/v.d/view.dib");
    EXPECT_FALSE(CompleteImagePath("/tmp/view", 5, path));
    EXPECT_FALSE(CompleteImagePath("/tmp/view", 0, path));
}

TEST(ImageExport, WritesEachTypeAndKeepsOldFileOnFailure) {
    wxImage image(8, 4);
    image.SetRGB(wxRect(0, 0, 8, 4), 200, 10, 30);
    const std::string dir = ::testing::TempDir();
    for (const char* ext : {"bmp", "dib", "jpg", "PNG"}) {
        const std::string path = dir + "export_test." + ext;
        CString why;
        ASSERT_TRUE(WriteImageFile(path.c_str(), image, &why)) << ext << " " << why.GetString();
        wxImage read(wxString::FromUTF8(path.c_str()));
        ASSERT_TRUE(read.IsOk()) << ext;
        EXPECT_EQ(read.GetWidth(), 8);
        // JPEG is lossy, so the red value 200 may come back up to 8 off.
        EXPECT_NEAR(read.GetRed(3, 2), 200, 8) << ext;
        std::remove(path.c_str());
    }

    const std::string kept = dir + "export_keep.png";
    ASSERT_TRUE(WriteImageFile(kept.c_str(), image));
    CString error;
    // The invalid image has to be refused without damaging the file written just before, which is
    // loaded again below.
    EXPECT_FALSE(WriteImageFile(kept.c_str(), wxImage(), &error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_TRUE(wxImage(wxString::FromUTF8(kept.c_str())).IsOk());
    EXPECT_FALSE(WriteImageFile((dir + "export_test.tga").c_str(), image, &error));
    EXPECT_FALSE(WriteImageFile("/nonexistent-folder/x.png", image, &error));
    std::remove(kept.c_str());
}
