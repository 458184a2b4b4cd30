// Names the run pages propose, the input filter choice and the progress display of a run.
#include "core/RunControl.h"
#include "core/RunNames.h"
#include "core/RunPages.h"

#include <gtest/gtest.h>

#include <vector>

using namespace runner;

namespace {

TEST(RunNames, DerivedNamesCutAtTheFirstDotAndKeepTheFolder) {
    struct Case {
        const char* folder;
        const char* picked;
        const char* extension;
        const char* want;
    } const cases[] = {
        {"D:\\Out\\", "C:\\Runs\\part.b.apt", "nc", "D:\\Out\\part.nc"},
        {"D:\\Out.2024\\", "C:\\Runs\\part.b.apt", "nc", "D:\\Out.2024\\part.nc"},
        {"", "C:\\Cam\\job.1.apt", "nc", "C:\\Cam\\job.nc"},
        {"", "/home/u/cam/job.1.apt", "lis", "/home/u/cam/job.lis"},
        {"/out.d/", "/in.d/pocket.nc", "aptconvert", "/out.d/pocket.aptconvert"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeriveFileName(c.folder, c.picked, c.extension), c.want) << c.picked;
}

TEST(RunNames, ConversionOutputKeepsItsExtension) {
    // The "-cnv" keeps the proposal from naming the input itself when both share a folder, as in
    // the next case. With an empty extension the dot is dropped too.
    EXPECT_EQ(ConversionOutputName("C:\\Out\\", "D:\\Nc\\part.nc", "nc"), "C:\\Out\\part-cnv.nc");
    EXPECT_EQ(ConversionOutputName("", "/nc/part.x.nc", "nc"), "/nc/part-cnv.nc");
    EXPECT_EQ(ConversionOutputName("", "/nc/part.nc", ""), "/nc/part-cnv");
}

// Index 4 takes whatever matches no known extension. Quoted text keeps its quotes and its case, so
// "apt" in quotes does not match APT.
TEST(RunNames, InputFilterFollowsTheExtensionOutsideQuotes) {
    struct Case {
        const char* extension;
        int index;
    } const cases[] = {{"apt", 1}, {"AP1", 1}, {"aptsource", 1}, {"cls", 2},     {"cl", 2},
                       {"Clf", 2}, {"nci", 3}, {"dat", 4},       {"\"apt\"", 4}, {"", 4}};
    for (const Case& c : cases)
        EXPECT_EQ(InputFilterIndex(c.extension), c.index) << c.extension;
    EXPECT_EQ(UpperCaseOutsideQuotes("ab'cd'e\"f\"\xe0"), "AB'cd'E\"f\"\xc0");

    // Only index 4 adds a filter for the user's extension. Indexes count from 1, so it sits at
    // position 3 of the list.
    const std::vector<fw::FileFilter> user = AptInputFilters(4, "dat");
    ASSERT_EQ(user.size(), 5u);
    EXPECT_EQ(user[3].text, "User Files (*.dat)");
    EXPECT_EQ(user[3].pattern, "*.dat");
    EXPECT_EQ(AptInputFilters(2, "cls").size(), 4u);
    EXPECT_EQ(IsoFilters("").front().text, "ISO Files (*.NC)");
    EXPECT_EQ(IsoFilters("iso").front().pattern, "*.iso");
}

TEST(ProgressDisplay, PercentStepsAndResets) {
    ProgressDisplay d;
    d.Show(ProgressDisplay::kPercent, 150);
    EXPECT_EQ(d.Bar(), 100);
    EXPECT_EQ(d.PercentText(), "100%");
    d.Show(ProgressDisplay::kPercent, 40);
    EXPECT_EQ(d.PercentText(), "40%");

    // Without a length the bar steps by 5 and wraps to 1 after 100; percent reports step too.
    d.Show(ProgressDisplay::kIndefinite, -1);
    // The stepping bar has its own count from 0 and does not go on from the 40 shown before.
    EXPECT_EQ(d.Bar(), 5);
    d.Show(ProgressDisplay::kPercent, 40);
    EXPECT_EQ(d.Bar(), 10);
    EXPECT_EQ(d.PercentText(), "40%");
    std::vector<int> steps;
    for (int i = 0; i < 40; ++i) {
        d.Show(ProgressDisplay::kIndefinite, -1);
        steps.push_back(d.Bar());
    }
    // The loop starts from 10, so step 17 shows 10 + 18 * 5 = 100. After the wrap the values run
    // 1, 6, ... 96, and as 101 would pass the end, the next is 1 again.
    EXPECT_EQ(steps[17], 100);
    EXPECT_EQ(steps[18], 1);
    EXPECT_EQ(steps[19], 6);
    EXPECT_EQ(steps[37], 96);
    EXPECT_EQ(steps[38], 1);

    d.Show(ProgressDisplay::kReset, 0);
    EXPECT_EQ(d.Bar(), 0);
    EXPECT_EQ(d.PercentText(), "     ");
    // A reset clears what is shown but not the stepping state; BeginRun does that.
    EXPECT_NE(d.Cycle(), 0);

    // The next run shows numbers again.
    d.BeginRun();
    d.Show(ProgressDisplay::kPercent, 30);
    EXPECT_EQ(d.Bar(), 30);
    EXPECT_EQ(d.PercentText(), "30%");
}

TEST(ProgressDisplay, EngineReportsMapToKinds) {
    // This display is shared by the whole process, so BeginRun first drops what an earlier test
    // left.
    ProgressDisplay& d = RunProgress();
    d.BeginRun();
    ReportEngineProgress(0);
    EXPECT_EQ(d.PercentText(), "     ");
    ReportEngineProgress(25);
    EXPECT_EQ(d.Bar(), 25);
    ReportEngineProgress(-1);
    EXPECT_EQ(d.Cycle(), 5);
    // Starting a run also restarts the display: the cycle goes from 5 back to 0.
    ScopedRun run;
    EXPECT_TRUE(IsRunInProgress());
    EXPECT_EQ(d.Cycle(), 0);
}

} // namespace
