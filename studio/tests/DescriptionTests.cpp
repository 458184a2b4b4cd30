// The description sheet's text pages, history dates and detail values.
#include "core/Description.h"
#include "core/ProjectDoc.h"

#include "StudioTestFolder.h"

#include <gtest/gtest.h>

#include <strings.h>

#include <string>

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
        if (list && list->next) {
            EXPECT_EQ(LinesToText(list->next), c.back); // from any line
        }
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

// The sheet's edits reach the project's record only through Apply.
TEST(Description, EditsReachTheRecordOnlyWhenApplied) {
    GlVar ctx = ZelAPI_CreatGlobalVar();
    ZelAPI_POST_Initial(ctx, 0, nullptr);
    ASSERT_EQ(ZelAPI_LoadProject(SAMPLES_DIR "/mill3x.prj", ctx), 1);
    ZelDescription* d = ZelAPI_POST_GetPostDescr(ctx);
    ASSERT_NE(d, nullptr);
    auto historyCount = [&] {
        int n = 0;
        for (ZelHistory* h = d->history; h; h = h->next) ++n;
        return n;
    };
    const int historyBefore = historyCount();
    auto description = [&](const CString& name) -> ZelMacDesc* {
        for (ZelMacDesc* m = d->macros; m; m = m->next)
            if (strcasecmp(m->name, name.GetString()) == 0) return m;
        return nullptr;
    };
    {
        DescriptionEdit discarded(ctx, 2026);
        discarded.user = "never stored";
        discarded.NewHistory({2026, 12, 27});
        ASSERT_FALSE(discarded.macros.empty());
        discarded.macros.front().text = "never stored";
    } // left with Escape
    EXPECT_EQ(LinesToText(d->user).Find("never stored"), -1);
    EXPECT_EQ(historyCount(), historyBefore);

    DescriptionEdit edit(ctx, 2026);
    const CString firstMacro = edit.macros.front().name;
    EXPECT_EQ(description(firstMacro) ? LinesToText(description(firstMacro)->text).Find("never stored") : -1, -1);
    edit.user = "Mill\r\n\r\npost";
    edit.macros.front().text = "Start of the program";
    const int added = edit.NewHistory({2026, 12, 27});
    edit.history[static_cast<size_t>(added)].text = "Vendor machine";
    edit.controller = "ISO";
    edit.created->Select(6, 2, 2014 - 1997); // 7 March 2014
    const ZelDate modifiedBefore = d->modified;
    edit.Apply();
    EXPECT_EQ(LinesToText(d->user), "Mill\r\n\r\npost");
    EXPECT_EQ(historyCount(), historyBefore + 1);
    ZelHistory* last = d->history;
    while (last->next) last = last->next;
    EXPECT_EQ(FormatHistoryDate(last->date), "Dec  27  2026");
    EXPECT_EQ(LinesToText(last->text), "Vendor machine");
    ASSERT_NE(description(firstMacro), nullptr);
    EXPECT_EQ(LinesToText(description(firstMacro)->text), "Start of the program");
    EXPECT_EQ(std::string(d->controller), "ISO");
    EXPECT_EQ(FormatHistoryDate(d->created), "Mar  7  2014");
    EXPECT_EQ(d->modified.year, modifiedBefore.year); // untouched dates stay
    EXPECT_EQ(d->modified.day, modifiedBefore.day);

    // Read back; a cleared description loses its entry, a deleted history entry goes.
    DescriptionEdit again(ctx, 2026);
    EXPECT_EQ(again.macros.front().text, "Start of the program");
    EXPECT_EQ(again.history.back().text, "Vendor machine");
    again.macros.front().text = "\r\n";
    again.DeleteHistory(static_cast<int>(again.history.size()) - 1);
    again.Apply();
    EXPECT_EQ(description(firstMacro), nullptr);
    EXPECT_EQ(historyCount(), historyBefore);
    ZelAPI_DeleteGlobalVar(ctx);
}

// Go sets the project's input type (the preferences keep theirs) and writes the documentation file.
TEST(Description, ProjectDocumentationFile) {
    StudioTestFolder folder;
    GlVar ctx = ZelAPI_CreatGlobalVar();
    ZelAPI_POST_Initial(ctx, 0, nullptr);
    ASSERT_EQ(ZelAPI_LoadProject(SAMPLES_DIR "/mill3x.prj", ctx), 1);
    const int preferences = ZelAPI_Get_Mfg()->CldataType;
    ZelAPI_POST_SetCldataInp(ctx, 14);
    ZelAPI_POST_SetCldataInpNci(ctx, 1);
    EXPECT_EQ(ProjectDocDefaults(ctx).inputEntry, 14); // MASTERCAM NCI TURN
    ProjectDocValues values = ProjectDocDefaults(ctx);
    values.inputEntry = 22; // VX
    CString problem;
    ASSERT_TRUE(ApplyProjectDoc(ctx, values, problem));
    EXPECT_EQ(ZelAPI_POST_GetCldataInp(ctx), 23);
    EXPECT_EQ(ZelAPI_Get_Mfg()->CldataType, preferences);

    DescriptionEdit edit(ctx, 2026);
    edit.controller = "ISO mill";
    edit.macros.front().text = "The first macro";
    edit.Apply();
    const struct {
        int level;
        bool macros;
    } levels[] = {{kDocMinimum, false}, {kDocFull, true}};
    for (const auto& l : levels) {
        SCOPED_TRACE(l.level);
        values.level = l.level;
        values.docFile = folder.Path("doc.txt").c_str();
        ASSERT_TRUE(ApplyProjectDoc(ctx, values, problem)) << problem.GetString();
        const std::string text = StudioTestFolder::Read(folder.Path("doc.txt"));
        EXPECT_NE(text.find("Controller: ISO mill"), std::string::npos) << text;
        EXPECT_NE(text.find("Input type: VX"), std::string::npos) << text;
        EXPECT_EQ(text.find("The first macro") != std::string::npos, l.macros) << text;
    }
    values.docFile = folder.Path("no/such/folder/doc.txt").c_str();
    EXPECT_FALSE(ApplyProjectDoc(ctx, values, problem));
    EXPECT_NE(problem.Find("could not be written"), -1);
    ZelAPI_DeleteGlobalVar(ctx);
}

} // namespace
