// The scroll-bar decision of multi-line edits, with a fixed-width font of 10 pixels a character.
#include "controller/ScrollBars.h"

#include <gtest/gtest.h>

#include <string>

using namespace quintar::controller;

// Checks which scroll bars a text needs, given the size of the edit field, the line height and a
// function that measures one line. The measuring function is passed in, so no window or font is
// needed.
TEST(ScrollBarsTest, BarsFollowTheText) {
    struct Case {
        const char* name;
        std::string text;
        bool horizontal, vertical;
    } cases[] = {
        {"short line", "abc", false, false},
        {"exactly as wide", "abcdefghij", true, false},
        {"carriage return not measured", "abcdefghi\r\nx", false, false},
        {"lines fill the height exactly", "a\nb\nc\nd", false, true},
        {"one line short of the height", "a\nb\nc", false, false},
        {"empty text is one line", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reaching the limit already needs a bar: ten characters make 100 of 100 pixels, and four
        // lines of 20 make 80 of 80. Nine characters stay at 90 only because the carriage return
        // is left out.
        const ScrollBarNeed need = ScrollBarsNeeded(c.text, 100, 80, 20, [](std::string_view line) {
            return static_cast<int>(line.size()) * 10;
        });
        EXPECT_EQ(need.horizontal, c.horizontal);
        EXPECT_EQ(need.vertical, c.vertical);
    }
    // Measuring stops at the first line that needs the bar.
    int measured = 0;
    ScrollBarsNeeded("abcdefghijkl\nx\ny", 100, 80, 20, [&](std::string_view line) {
        ++measured;
        return static_cast<int>(line.size()) * 10;
    });
    EXPECT_EQ(measured, 1);
    // A line height of 0 and an empty measuring function must still give an answer.
    EXPECT_EQ(ScrollBarsNeeded("abc", 100, 80, 0, {}).horizontal, false);
}
