// The description sheet's text pages, history dates and detail values.
#include "core/Description.h"

#include <gtest/gtest.h>

using namespace quintar;

namespace {

TEST(Description, TextToLinesAndBack) {
    const struct {
        const char* text;
        const char* back;
        int lines;
    } cases[] = {
        {"First\r\n\r\n\r\n\r\nSecond", "First\r\n\r\n\r\n\r\nSecond", 5}, // three blank lines kept
        {"\r\n\r\nOne\r\nTwo\r\n\r\n", "One\r\nTwo", 2},                    // blank ends dropped
        {"Only", "Only", 1},
        {"Unix\nbreaks", "Unix\r\nbreaks", 2},
        {"", "", 0},
        {"\r\n\r\n", "", 0},
    };
    ZelStrNode* list = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        list = TextToLines(c.text, list); // the old list is released each time
        int n = 0;
        for (ZelStrNode* l = list; l; l = l->next) ++n;
        EXPECT_EQ(n, c.lines);
        EXPECT_EQ(LinesToText(list), c.back);
        if (list && list->next) EXPECT_EQ(LinesToText(list->next), c.back); // from any line
    }
    EXPECT_EQ(list, nullptr);
}

TEST(Description, HistoryDates) {
    EXPECT_EQ(FormatHistoryDate({2014, 3, 7}), "Mar  7  2014");
    EXPECT_EQ(FormatHistoryDate({2030, 12, 31}), "Dec  31  2030");
    EXPECT_EQ(FormatHistoryDate({2014, 13, 7}), "13  7  2014");
    EXPECT_EQ(FormatHistoryDate({2014, 0, 7}), "0  7  2014");
}

TEST(Description, VersionBounds) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {{"1", true}, {"9999.999", true}, {"2.5 ", true}, {"0", false}, {"10000", false},
                 {"0.999", false}, {"abc", false}, {"", false}, {"3x", false}, {"nan", false}};
    for (const auto& c : cases) {
        double v = -1;
        EXPECT_EQ(ReadVersion(c.text, v), c.ok) << c.text;
    }
}

TEST(Description, DatesAreShownAndNeverRewrittenUnchanged) {
    const struct {
        ZelDate stored;
        int day, month, year; // shown indexes
    } cases[] = {
        {{2014, 3, 7}, 6, 2, 17},
        {{2031, 1, 1}, 0, 0, 34}, // after 2025: the year list grows
        {{0, 0, 0}, -1, -1, -1},  // nothing stored: nothing selected
        {{2014, 13, 40}, -1, -1, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FormatHistoryDate(c.stored).GetString());
        DateLists lists(c.stored, 2026);
        EXPECT_EQ(lists.DayIndex(), c.day);
        EXPECT_EQ(lists.MonthIndex(), c.month);
        EXPECT_EQ(lists.YearIndex(), c.year);
        const ZelDate kept = lists.Result();
        EXPECT_EQ(kept.year, c.stored.year);
        EXPECT_EQ(kept.month, c.stored.month);
        EXPECT_EQ(kept.day, c.stored.day);
    }
    DateLists lists({2014, 3, 7}, 2026);
    EXPECT_EQ(lists.Years().front(), "1997");
    EXPECT_EQ(lists.Years().back(), "2026");
    lists.Select(24, 11, 29);
    const ZelDate chosen = lists.Result();
    EXPECT_EQ(chosen.year, 2026);
    EXPECT_EQ(chosen.month, 12);
    EXPECT_EQ(chosen.day, 25);
}

} // namespace
