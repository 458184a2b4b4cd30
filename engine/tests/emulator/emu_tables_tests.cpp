// The emulator tool and origin tables as the studio's grids write them, and the unify tool this
// engine does not have.
#include <cstring>
#include <string>
#include <vector>

#include "emu_fixture.h"

namespace {

using emutest::EmuFixture;

// Drives the tool table, the origin table and the unify call through the C API, with the context
// that the fixture supplies. Origin checks flatten the linked records into one string, so a single
// comparison covers record order, axis order and values. Each table is also emptied by setting its
// head to null, and the last tests pin the results for an absent feature and for null arguments.
class Tables : public EmuFixture {};

TEST_F(Tables, ToolsAppendInOrderAndEmpty) {
    const double corr[3] = {1.5, 2.5, 3.5};
    ZelCeTool* a = ZelAPI_POST_CEtlAppend(ctx, 3, "D10", 0, 10, 5, 120, 1, 2, 7, corr, 8, 0.25, 0, 0, 1);
    ZelCeTool* b = ZelAPI_POST_CEtlAppend(ctx, 1, "TURN", 1, 0, 0.4, 50, 30, 40, 0, corr, 0, 0, 1, 0, 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The first tool appended must stay the list head, with the second linked behind it, although
    // its number 1 is lower than 3: call order decides, not the number.
    ASSERT_EQ(ctx->prj->ceTools, a);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(a->number, 3);
    EXPECT_STREQ(a->name, "D10");
    EXPECT_EQ(a->lengthCorr, 7);
    EXPECT_EQ(a->radiusCorr, 8);
    EXPECT_DOUBLE_EQ(a->corr[2], 3.5);
    EXPECT_DOUBLE_EQ(a->offset, 0.25);
    EXPECT_DOUBLE_EQ(a->dir[2], 1);
    EXPECT_EQ(b->type, 1);
    EXPECT_DOUBLE_EQ(b->gaugeY, 40);
    ZelAPI_POST_SetStCEtoolData(ctx, nullptr);
    EXPECT_EQ(ctx->prj->ceTools, nullptr);
}

std::string Axes(const ZelCeOrigin* o) {
    std::string s = std::string(o->name) + ":";
    // std::to_string writes six decimals, and the first four characters are kept, so 1 reads as
    // 1.00. This suits only values from 0 up to below 10; 10 would read as 10.0.
    for (int k = 0; k < o->count; ++k) s += std::string(k ? "," : "") + o->axes[k] + "=" + std::to_string(o->values[k]).substr(0, 4);
    return s;
}

std::string Table(GlVar ctx) {
    // The getter may return a record other than the first, so the walk goes back to the head
    // before printing.
    const ZelCeOrigin* o = ZelAPI_POST_GetStCEorigin(ctx);
    while (o && o->prev) o = o->prev;
    std::string s;
    for (; o; o = o->next) s += Axes(o) + " ";
    return s;
}

// Every record keeps one value per axis of the table, whatever the order of the calls.
TEST_F(Tables, OriginsKeepOneValuePerAxis) {
    EXPECT_EQ(ZelAPI_POST_GetStCEorigin(ctx), nullptr);
    EXPECT_EQ(ZelAPI_POST_CEorgAddEng(ctx, "X"), 0);  // no origin data yet
    std::vector<std::string> names = {"X", "Y"};
    const char* axes[2] = {names[0].c_str(), names[1].c_str()};
    double values[2] = {1, 2};
    ASSERT_NE(ZelAPI_POST_CEorgAppend(ctx, "G54", 1, axes, values, 2), nullptr);
    // The pointers in axes refer to these strings, so the new names and the changed value would
    // show up in G54 if its record did not hold its own copies.
    names = {"Z", "y"};  // the caller's arrays change after the call
    values[0] = 9;
    const char* axes2[2] = {"Z", "y"};
    double values2[2] = {3, 4};
    ASSERT_NE(ZelAPI_POST_CEorgAppend(ctx, "G55", 2, axes2, values2, 2), nullptr);
    // G55 brings Z, which G54 gains as 0, and lacks X, which G55 gets as 0. Its y matches the
    // existing Y regardless of case, so 4 lands in that column and no fourth axis appears.
    EXPECT_EQ(Table(ctx), "G54:X=1.00,Y=2.00,Z=0.00 G55:X=0.00,Y=4.00,Z=3.00 ");
    EXPECT_EQ(ZelAPI_POST_ExistCEorgEng(ctx, "z"), 1);
    EXPECT_EQ(ZelAPI_POST_ExistCEorgEng(ctx, "A"), 0);
    EXPECT_EQ(ZelAPI_POST_CEorgAddEng(ctx, "A"), 1);
    EXPECT_EQ(ZelAPI_POST_CEorgAddEng(ctx, "a"), 0);
    EXPECT_EQ(ZelAPI_POST_CEorgDltEng(ctx, "Y"), 1);
    EXPECT_EQ(ZelAPI_POST_CEorgDltEng(ctx, "B"), 0);
    EXPECT_EQ(Table(ctx), "G54:X=1.00,Z=0.00,A=0.00 G55:X=0.00,Z=3.00,A=0.00 ");
    // Removing the last axis must leave both records in place with no values, not delete the rows.
    for (const char* a : {"X", "Z", "A"}) EXPECT_EQ(ZelAPI_POST_CEorgDltEng(ctx, a), 1);
    EXPECT_EQ(Table(ctx), "G54: G55: ");
    ZelAPI_POST_SetStCEorigin(ctx, nullptr);
    EXPECT_EQ(ZelAPI_POST_GetStCEorigin(ctx), nullptr);
    // A row without axes is refused only when its arrays are missing for a non-zero count.
    EXPECT_EQ(ZelAPI_POST_CEorgAppend(ctx, "G56", 1, nullptr, nullptr, 1), nullptr);
    EXPECT_NE(ZelAPI_POST_CEorgAppend(ctx, "G56", 1, nullptr, nullptr, 0), nullptr);
}

TEST_F(Tables, UnifyIsNotAvailable) {
    char r[6][1024];
    // Old text in all six buffers makes it visible that the refused call still clears each one.
    for (auto& b : r) std::strcpy(b, "old");
    EXPECT_EQ(ZelAPI_RunUnify(1, "a", "b", "c", r[0], r[1], r[2], r[3], r[4], r[5], ctx), 0);
    for (auto& b : r) EXPECT_STREQ(b, "");
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], "statement not available in this engine: ZelAPI_RunUnify");
}

TEST_F(Tables, BadArgumentsFail) {
    const double corr[3] = {0, 0, 0};
    EXPECT_EQ(ZelAPI_POST_CEtlAppend(nullptr, 1, "T", 0, 0, 0, 0, 0, 0, 0, corr, 0, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(ZelAPI_POST_CEorgAppend(nullptr, "G54", 1, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(ZelAPI_POST_ExistCEorgEng(ctx, nullptr), 0);
    EXPECT_EQ(ZelAPI_POST_pErformLevel(ctx, nullptr), 0);
    EXPECT_EQ(ZelAPI_RunRevPost(nullptr, nullptr, nullptr, 4, 0, 0, ctx), 0);
    EXPECT_EQ(ZelAPI_RunRevPost("/nonexistent/x.ce", "in.nc", "out.apt", 4, 0, 0, nullptr), 0);
}

}  // namespace
