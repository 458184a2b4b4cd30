// The list report editor's model: block lines, format numbers, page size checks and the blocks the
// engine keeps.
#include "SettingsFixture.h"

#include "controller/ListReport.h"

using namespace quintar::controller;

namespace {

// A model stores on Confirm what its opened pages hold, and the tests then read the result from
// the engine or through a second model.
class ListReportTest : public SettingsFixture {};

TEST_F(ListReportTest, LinesFormatsAndStoring) {
    // The label keeps its case inside the quotes, while the source name is written in upper case.
    EXPECT_EQ(CReportListModel::BlockLine({"X", "solution.x", "4.3"}), "OPTION=BLOCK,\"X\"=SOLUTION.X,FORMAT=4.3");
    // A quote in the label would end the quoted part early, so no line is built at all.
    EXPECT_EQ(CReportListModel::BlockLine({"A\"B", "GLOBAL.A", "4.0"}), "");
    // The width counts the decimal point and the decimals, and the format number counts the digits
    // before the point: 8 wide with 3 decimals leaves 8 - 3 - 1 = 4, hence "4.3". Without decimals
    // there is no point to subtract, and 6 stays "6.0".
    struct {
        int width, decimals;
        const char* shown;
    } formats[] = {{8, 3, "4.3"}, {6, 0, "6.0"}, {10, 4, "5.4"}, {10, 0, "10.0"}};
    for (const auto& f : formats)
        EXPECT_EQ(CReportListModel::FormatNumber(f.width, f.decimals), f.shown) << f.width << "." << f.decimals;

    CReportListModel m;
    ASSERT_TRUE(m.OpenBlocks());
    m.Add();
    EXPECT_EQ(m.blocks.back(), (ListBlockRow{"", "", "0.0"}));
    m.blocks.back() = {"Pos X", "register.x.value", "8.3"};
    // The bad row stands between two good ones: it costs one message and is left out, and the row
    // after it is still stored.
    m.blocks.push_back({"Bad\"", "GLOBAL.A", "4.0"});
    m.blocks.push_back({"Feed", "register.f.value", "6.1"});
    m.Confirm();
    EXPECT_EQ(boxes.Boxes().size(), 1u);

    CReportListModel again;
    ASSERT_TRUE(again.OpenBlocks());
    ASSERT_EQ(again.blocks.size(), 2u);
    EXPECT_EQ(again.blocks[0][0], "Pos X");
    EXPECT_EQ(again.blocks[0][1], "REGISTER.X.VALUE");
    EXPECT_EQ(again.blocks[0][2], "8.3");
    EXPECT_EQ(again.blocks[1][1], "REGISTER.F.VALUE");
}

TEST_F(ListReportTest, PageSizeIsCheckedAndOnlyOpenedPagesStore) {
    CReportListModel m;
    ASSERT_TRUE(m.OpenPageSize());
    const int columns = m.columns, lines = m.lines;
    // Each pair has one value out of range: 9 and 1000 columns, or 0 lines. One bad value is
    // enough to keep both settings as they were.
    for (auto [c, l] : {std::pair{9, 60}, {1000, 60}, {80, 0}}) {
        m.columns = c;
        m.lines = l;
        m.Confirm();
        EXPECT_EQ(ZelAPI_POST_GetPrCols(Ctx()), columns);
        EXPECT_EQ(ZelAPI_POST_GetPrPage(Ctx()), lines);
    }
    m.columns = 120;
    m.lines = 50;
    m.Confirm();
    EXPECT_EQ(ZelAPI_POST_GetPrCols(Ctx()), 120);
    EXPECT_EQ(ZelAPI_POST_GetPrPage(Ctx()), 50);
    ZelAPI_POST_LstBlock(Ctx(), "OPTION=BLOCK,\"X\"=REGISTER.X.VALUE,FORMAT=4.3");
    const ZelListBlock* kept = ZelAPI_POST_GetIwashPtr(Ctx());
    ASSERT_NE(kept, nullptr);
    m.Confirm(); // the block page was never opened: its blocks stay
    // The same pointer, and not merely equal content, shows that the block list was not rebuilt.
    EXPECT_EQ(ZelAPI_POST_GetIwashPtr(Ctx()), kept);
}

} // namespace
