/*
 * Parses text as a leading integer and checks it against an inclusive range, reporting a message
 * on refusal.
 */
#include "ui/PropertyList.h"

#include <gtest/gtest.h>

TEST(IntRangeRule, ReadsLikeAtolAndChecksTheRange) {
    const CIntRangeRule rule{1, 999};
    const struct {
        const char* text;
        bool ok;
        long value;
    } cases[] = {{"1", true, 1},  {"999", true, 999},    {"12abc", true, 12}, {"  42", true, 42},
                 {"0", false, 0}, {"1000", false, 1000}, {"-5", false, -5},   {"abc", false, 0}};
    for (const auto& c : cases) {
        // Starting at -1, which no case expects, proves that the value is written even when the
        // text is refused, as with "abc" giving 0.
        long value = -1;
        CString error;
        EXPECT_EQ(rule.Check(c.text, value, error), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(error.IsEmpty(), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(error, "Incorrect value: the correct value should be between 1 and 999");
        }
    }
}
