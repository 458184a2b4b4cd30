// The navigator's rows per mode, the tool topic's label and what a double click opens.
#include "core/Navigator.h"
#include "core/StudioStrings.h"

#include <gtest/gtest.h>

using namespace quintar;

namespace {

class Navigator : public testing::Test {
protected:
    Navigator() { RegisterStudioStrings(); }
};

CString Labels(const std::vector<NavigatorRow>& rows) {
    CString all;
    for (const NavigatorRow& r : rows) all += (r.group ? "#" : "") + r.label + "|";
    return all;
}

TEST_F(Navigator, RowsOfEachModeGroupsFirst) {
    const auto post = NavigatorRows(0, -1);
    EXPECT_EQ(post.size(), 23u);
    EXPECT_EQ(Labels(post),
              "#Program Codes|Start of Program|Partno Definition|Start Operation|Coolant Definition|"
              "Spindle Definition|Tool Change|Feedrate Definition|Cutter Compensation|Motion Functions|"
              "Drill Cycles|End Operation|End of Program|#Controller Format|Sequence Numbers|Comment Blocks|"
              "Register Format|Function Codes (G/M)|Sort Output|#Machine Format|Motion Axes|"
              "Machine Components|Reference Points|");
    const auto emulator = NavigatorRows(1, -1);
    EXPECT_EQ(Labels(emulator),
              "#Program Codes|Coolant Definition|Spindle Definition|Tool Change|Motion Functions|"
              "Cutter Compensation|#Controller Format|Register Format|Function Codes (G/M)|"
              "Grammar Definition|Apt Definition|#Machine Format|Motion Axes|Machine Components|"
              "Reference Points|#Job Data|Tool Data|Origin Data|");
    EXPECT_EQ(emulator[15].id, 4000);
    EXPECT_EQ(emulator[17].id, 4002);
}

TEST_F(Navigator, ToolTopicFollowsTheMachineType) {
    const struct {
        int machineType;
        const char* label;
    } rows[] = {{-1, "Tool Change"}, {0, "Tool Change"}, {1, "Turret Index"}, {3, "Turret Index"}, {7, "Tool Change"}};
    for (const auto& r : rows) {
        EXPECT_EQ(NavigatorRows(0, r.machineType)[6].label, r.label) << r.machineType;
        EXPECT_EQ(NavigatorRows(1, r.machineType)[3].label, r.label) << r.machineType;
    }
}

TEST_F(Navigator, DoubleClickOpensTopicsOnly) {
    DialogOpeners openers;
    std::vector<int> opened;
    for (int id : {1000, 1001, 1006, 1011, 2005})
        openers.Set(TopicOpenerKey(0, id), [&opened, id] { opened.push_back(id); });
    openers.Set(TopicOpenerKey(1, 4001), [&opened] { opened.push_back(-4001); });
    std::vector<int> forms;
    auto form = [&](int f) { forms.push_back(f); };

    const auto post = NavigatorRows(0, 1);
    EXPECT_FALSE(OpenNavigatorTopic(nullptr, 0, openers, form));  // nothing selected
    EXPECT_FALSE(OpenNavigatorTopic(&post[0], 0, openers, form));  // a group row
    EXPECT_FALSE(OpenNavigatorTopic(&post[2], 0, openers, form));  // no editor registered yet
    for (size_t i : {1u, 6u, 11u, 18u}) EXPECT_TRUE(OpenNavigatorTopic(&post[i], 0, openers, form));
    EXPECT_EQ(opened, (std::vector<int>{1001, 1006, 1011, 2005}));
    EXPECT_EQ(forms, (std::vector<int>{0, 3})); // "Startup " in form 0, End Operation in form 3

    const auto emulator = NavigatorRows(1, 1);
    EXPECT_TRUE(OpenNavigatorTopic(&emulator[16], 1, openers, form));
    EXPECT_FALSE(OpenNavigatorTopic(&emulator[1], 1, openers, form)); // 1001 of the emulator is not the post's
    EXPECT_EQ(opened.back(), -4001);

    // Without an editor of its own a topic opens its frame command's: Coolant in both modes.
    openers.Set(32784, [&opened] { opened.push_back(32784); });
    EXPECT_TRUE(OpenNavigatorTopic(&post[4], 0, openers, form));
    EXPECT_TRUE(OpenNavigatorTopic(&emulator[1], 1, openers, form));
    EXPECT_EQ(opened, (std::vector<int>{1001, 1006, 1011, 2005, -4001, 32784, 32784}));
}

} // namespace
