// Colour gradient, value fields and light slider arithmetic.
#include "core/ColorLight.h"

#include <gtest/gtest.h>

namespace {

using namespace dravik;

// The slider position is 0.4 x 255 = 102, which leaves 255 - 102 = 153 steps up to white. Red has
// 1 - 0.2 = 0.8 to go, hence a slope of 0.8 / 153 per step.
TEST(ColorArithmetic, GradientPositionSlopesAndDrag) {
    const ColorGradient g = BuildGradient({0.2f, 0.4f, 0.6f});
    EXPECT_EQ(g.position, 102);
    EXPECT_FLOAT_EQ(g.towardsWhite[0], 0.8f / 153);
    EXPECT_FLOAT_EQ(g.towardsWhite[2], 0.4f / 153);
    struct Case {
        int slider;
        float r, g, b;
    };
    // Below the position the colour scales towards black: 51 is half of 102, so each component is
    // halved. At 102 the initial colour comes back, and the two ends give pure black and white.
    const Case drags[] = {{51, 0.1f, 0.2f, 0.3f}, {255, 1, 1, 1}, {102, 0.2f, 0.4f, 0.6f}, {0, 0, 0, 0}};
    for (const Case& c : drags) {
        const Rgb at = GradientColorAt(g, c.slider);
        EXPECT_NEAR(at.r, c.r, 1e-6) << c.slider;
        EXPECT_NEAR(at.g, c.g, 1e-6) << c.slider;
        EXPECT_NEAR(at.b, c.b, 1e-6) << c.slider;
    }
    // White (no initial colour) sits at the top of the slider; black at 0 with no slope to black.
    EXPECT_EQ(BuildGradient({1, 1, 1}).position, 255);
    // With position 0 there are no steps below the colour, so a slope to black would divide by
    // zero; it is held at 0 instead. Rows above 0 still climb to white.
    const ColorGradient black = BuildGradient({0, 0, 0});
    EXPECT_EQ(black.position, 0);
    EXPECT_FLOAT_EQ(black.towardsBlack[1], 0);
    EXPECT_FLOAT_EQ(GradientRow(black, 0).r, 0);
    EXPECT_GT(GradientRow(black, 10).r, 0);
    EXPECT_FLOAT_EQ(GradientRow(black, 255).g, 1);
}

TEST(ColorArithmetic, FieldsSlidersAndCells) {
    EXPECT_EQ(ComponentText(1), "1.000");
    EXPECT_EQ(ComponentText(100 / 255.0f), "0.392");
    // The slider value is cut to the three decimals that the field shows: 100 / 255 = 0.39216
    // becomes 0.392. Going back, 0.392 x 255 = 99.96 is truncated to 99, so a trip through the
    // text can lose one step.
    EXPECT_FLOAT_EQ(SliderComponent(100), 0.392f);
    EXPECT_EQ(ComponentSlider(0.392f), 99);
    struct Case {
        const char* text;
        bool number;
        float value;
    };
    // Parsing stops at the line end and does not check the range: 1.25 is returned as a number,
    // and refusing it is left to ColorFieldsInRange.
    const Case texts[] = {{"0.5", true, 0.5f}, {"1.25\r\nrest", true, 1.25f}, {"abc", false, 0},
                          {"", false, 0},       {"0.12345678901", true, 0.12345678f}};
    for (const Case& c : texts) {
        const auto v = ParseComponent(c.text);
        ASSERT_EQ(v.has_value(), c.number) << c.text;
        if (c.number) {
            EXPECT_FLOAT_EQ(*v, c.value) << c.text;
        }
    }
    // Both limits, 0 and 1, are allowed, and one component outside them fails the whole set.
    const float good[4] = {0, 0.5f, 1, 1}, high[4] = {0, 0.5f, 1.5f, 1}, low[4] = {-0.1f, 0, 0, 0};
    EXPECT_TRUE(ColorFieldsInRange(good));
    EXPECT_FALSE(ColorFieldsInRange(high));
    EXPECT_FALSE(ColorFieldsInRange(low));
    // Components are truncated, not rounded: 0.5 x 255 = 127.5 gives 7f, not 80.
    EXPECT_EQ(ColorCellText(1, 0.5f, 0), "ff7f00");
}

TEST(LightArithmetic, PositionsAndDirections) {
    const float down[3] = {0, 0, -1};
    const LightPositions fresh = LightToPositions(0.15f, 0.85f, down);
    EXPECT_EQ(fresh.ambient, 15);
    EXPECT_EQ(fresh.diffuse, 85);
    // A vertical direction has no azimuth of its own, so loading gives 180, the middle of the
    // circle.
    EXPECT_EQ(fresh.azimuth, 180);
    EXPECT_EQ(fresh.elevation, 0);

    // Elevation runs from 0 (down) over 90 (level) to 180 (up). Azimuth 180 points along +x and
    // 270 along +y. The last two fields are what loading gives back, which may differ from what
    // was set.
    struct Case {
        int azimuth, elevation;
        float x, y, z;
        int loadAzimuth, loadElevation;
    };
    const Case cases[] = {
        {180, 90, 1, 0, 0, 180, 90},
        {180, 180, 0, 0, 1, 180, 180},
        {270, 90, 0, 1, 0, 270, 90},
        {45, 0, 0, 0, -1, 180, 0}, // straight down: the azimuth is lost
        {200, 130, 0, 0, 0, 199, 130},
    };
    for (const Case& c : cases) {
        LightPositions p{50, 100, c.azimuth, c.elevation};
        float ambient = 0, diffuse = 0, dir[3];
        PositionsToLight(p, ambient, diffuse, dir);
        // The 200/130 row is only there for the way back, where the azimuth drops to 199; its x,
        // y, z are fillers and are not compared.
        if (c.azimuth != 200) {
            EXPECT_NEAR(dir[0], c.x, 1e-6) << c.azimuth << "/" << c.elevation;
            EXPECT_NEAR(dir[1], c.y, 1e-6);
            EXPECT_NEAR(dir[2], c.z, 1e-6);
        }
        const LightPositions back = LightToPositions(ambient, diffuse, dir);
        EXPECT_EQ(back.azimuth, c.loadAzimuth) << c.azimuth << "/" << c.elevation;
        EXPECT_EQ(back.elevation, c.loadElevation);
        EXPECT_EQ(back.ambient, 50);
        EXPECT_EQ(back.diffuse, 100);
    }
    float ambient = 0, diffuse = 0, dir[3];
    PositionsToLight({40, 85, 180, 0}, ambient, diffuse, dir);
    EXPECT_EQ(ambient, 40 * 0.01f);
    // In float, 40 * 0.01f falls just short of 0.4, and truncating 39.999998 gives 39. The 50 and
    // 100 used above survive the trip.
    EXPECT_EQ(LightToPositions(ambient, diffuse, dir).ambient, 39);
}

} // namespace
