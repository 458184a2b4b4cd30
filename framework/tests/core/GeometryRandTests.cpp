/*
 * Checks rectangle arithmetic, the byte order of colour values and the random number generator.
 * The generator has one shared stream, used through SRand and Rand, and private streams in
 * RandGenerator objects.
 */
#include <gtest/gtest.h>

#include "fw/Geometry.h"
#include "fw/Rand.h"

namespace {

TEST(CRect, LayoutMath) {
    CRect r(10, 20, 110, 70);
    EXPECT_EQ(r.Width(), 100);
    EXPECT_EQ(r.Height(), 50);
    // The centre is (10 + 110) / 2 = 60 and (20 + 70) / 2 = 45.
    EXPECT_EQ(r.CenterPoint(), CPoint(60, 45));
    EXPECT_EQ(CRect(0, 0, 5, 5).CenterPoint(), CPoint(2, 2));
    EXPECT_EQ(CRect(-5, -5, 0, 0).CenterPoint(), CPoint(-2, -2)); // rounded toward zero
    // right and bottom edges are outside
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(110, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(10, 70)));
    r.OffsetRect(-10, 5);
    EXPECT_EQ(r, CRect(0, 25, 100, 75));
    r.OffsetRect(CSize(1, 1));
    EXPECT_EQ(r.TopLeft(), CPoint(1, 26));
    CRect band(50, 40, 10, 5); // dragged up and left
    // Right is less than left here, so the width is -40 and the rectangle counts as empty until
    // NormalizeRect swaps the edges.
    EXPECT_TRUE(band.IsRectEmpty());
    band.NormalizeRect();
    EXPECT_EQ(band, CRect(10, 5, 50, 40));
    CRect overlap;
    EXPECT_TRUE(overlap.IntersectRect(band, CRect(40, 30, 90, 90)));
    // The larger left and top with the smaller right and bottom: 40, 30, 50, 40.
    EXPECT_EQ(overlap, CRect(40, 30, 50, 40));
    EXPECT_FALSE(overlap.IntersectRect(band, CRect(60, 60, 70, 70)));
    EXPECT_TRUE(overlap.IsRectNull());
    EXPECT_EQ(CPoint(5, 7) - CPoint(2, 3), CSize(3, 4));
}

TEST(COLORREF, ChannelsAndNoColour) {
    // Red is the lowest byte and blue the highest of the three, hence 0x563412.
    constexpr COLORREF c = RGB(0x12, 0x34, 0x56);
    static_assert(c == 0x563412);
    EXPECT_EQ(GetRValue(c), 0x12);
    EXPECT_EQ(GetGValue(c), 0x34);
    EXPECT_EQ(GetBValue(c), 0x56);
    EXPECT_EQ(RGB(255, 0, 0), 0x0000FFu);
    EXPECT_EQ(GetBValue(0xFFE0E0), 0xFF);
    EXPECT_EQ(CLR_NONE, static_cast<COLORREF>(-1));
    // White is 0x00FFFFFF; CLR_NONE also has the top byte set.
    EXPECT_NE(RGB(255, 255, 255), CLR_NONE);
}

TEST(Rand, MatchesTheOriginalSequence) {
    fw::SRand(1);
    for (int expected : {41, 18467, 6334, 26500, 19169})
        EXPECT_EQ(fw::Rand(), expected);

    fw::RandGenerator own(1);
    fw::SRand(12345);
    const int first = fw::Rand();
    for (int expected : {41, 18467, 6334})
        EXPECT_EQ(own.Next(), expected); // a private stream is not disturbed by the shared one
    // The same seed must give the same first number in a private stream as in the shared one.
    own.Seed(12345);
    EXPECT_EQ(own.Next(), first);
    for (int i = 0; i < 1000; ++i) {
        const int v = fw::Rand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, fw::kRandMax);
    }
}

} // namespace
