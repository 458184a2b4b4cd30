// Model macros run by CallMacro as the builder's macro test runs them: the world's axes added around
// the call, motion records delivered to the mimic callback in statement order, the RETURN value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zelapi.h"

namespace {

// A flat copy of one motion record. Fields the record's type does not fill keep "", 0 and 0, so
// the expected rows below can state zeros for them and compare all four fields each time.
struct Seen {
    int type;
    std::string text;
    double value;
    int index;
};
// These live outside the fixture because both callbacks are plain functions with no argument that
// leads back to the test object. SetUp empties the two lists, so each test counts its own entries
// only.
std::vector<Seen> g_seen;
std::vector<std::string> g_errs;
GlVar g_ctx = nullptr;
// One-shot switch for onMimic: a test sets it, and the next record triggers one nested call and
// one unload attempt. The two results start at -1, which is neither the 0 of a refusal nor the 1
// of a success.
bool g_nest = false;
int g_nested = -1;
int g_unloaded = -1;

// The builder's callback: it reads the record (and may call the engine again).
void onMimic(MimicRecord* r) {
    Seen s{r->type, "", 0, 0};
    switch (r->type) {
        // The record type alone decides which struct the payload is cast to, so a case must match
        // the layout the engine sends for that type. Types 1 to 4 share the axis layout.
        case 1: case 2: case 3: case 4: {
            auto* d = static_cast<MimicAxisData*>(r->payload);
            s.text = d->name;
            s.value = d->value;
            s.index = d->index;
            break;
        }
        case 5: case 15: case 16: s.value = static_cast<MimicScalarData*>(r->payload)->value; break;
        case 6: s.text = std::string(static_cast<MimicValueData*>(r->payload)->key) + "=" +
                         static_cast<MimicValueData*>(r->payload)->value; break;
        case 13: s.text = std::string(static_cast<MimicAttachData*>(r->payload)->object) + ">" +
                          static_cast<MimicAttachData*>(r->payload)->parent; break;
        case 18: case 21: {
            auto* d = static_cast<MimicVectorData*>(r->payload);
            s.text = d->object;
            // The three components are folded into one number: (0, 0, 100) is recorded as 100.
            s.value = d->x + d->y + d->z;
            break;
        }
        case 22: s.text = static_cast<MimicShowData*>(r->payload)->object;
                 s.index = static_cast<MimicShowData*>(r->payload)->show; break;
        case 23: s.text = static_cast<MimicAlphaData*>(r->payload)->object;
                 s.value = static_cast<MimicAlphaData*>(r->payload)->alpha; break;
        // MIMIC(CHAIN, "MAG", 4, 0, 15) is recorded as text MAG, index 4 and value 15; the 0
        // between them is not kept.
        case 25: s.text = static_cast<MimicChainData*>(r->payload)->chain;
                 s.index = static_cast<MimicChainData*>(r->payload)->pocket;
                 s.value = static_cast<MimicChainData*>(r->payload)->stepDeg; break;
        // Type 7 lands here: only its type is recorded.
        default: break;
    }
    EXPECT_EQ(r->engine, g_ctx);
    g_seen.push_back(s);
    // An undo copy, as the builder keeps one, released at once here.
    ZelAPI_DeleteMim(ZelAPI_CopyMimic(r), g_ctx);
    if (g_nest) {
        // Cleared before the engine is called again, so that records sent from inside or after
        // that call cannot start another one.
        g_nest = false;
        g_nested = ZelAPI_CallMacro("ZEL_MACHINE@TEMP/1,2", nullptr, g_ctx);
        g_unloaded = ZelAPI_POST_MacUnld(g_ctx, ZelAPI_POST_GetStPntm(g_ctx)); // it is running
    }
}

void onError(const char*, const char* message) {
    // A std::string must not be built from a null pointer, so a null message is stored as an empty
    // text and still counts as one error.
    g_errs.push_back(message ? message : "");
}

class ModelCall : public ::testing::Test {
protected:
    void SetUp() override {
        // The same handle is kept twice: ctx for the test bodies, g_ctx for onMimic, which
        // compares it with the engine of each record.
        ctx = g_ctx = ZelAPI_CreatGlobalVar();
        g_seen.clear();
        g_errs.clear();
        ZelAPI_LoadPostMimicCallBack(onMimic);
        ZelAPI_LoadErrorCallback(onError);
        // The numbers set here come back as the index of the axis records: 1 for X, 2 for Y.
        const std::pair<const char*, int> world[] = {{"X", 1}, {"Y", 2}};
        for (auto [name, index] : world) {
            ZelAPI_POST_AddEngn(ctx, name);
            ZelAPI_SetEnginIndex(name, index, ctx);
        }
    }
    void TearDown() override {
        // Both callbacks are taken out before the context goes, so nothing raised during the
        // deletion reaches the recorders.
        ZelAPI_LoadPostMimicCallBack(nullptr);
        ZelAPI_LoadErrorCallback(nullptr);
        ZelAPI_DeleteGlobalVar(ctx);
        g_ctx = nullptr;
    }
    // Stores a macro line by line: 1 opens it with the head line, 0 adds a body line, 2 closes it.
    // It needs at least two lines, a head and a closing one; with exactly two the loop does not
    // run, since 1 + 1 < 2 is false.
    void define(const std::vector<const char*>& lines) {
        ZelAPI_CreateModelMacro(1, lines.front(), ctx);
        for (size_t k = 1; k + 1 < lines.size(); ++k) ZelAPI_CreateModelMacro(0, lines[k], ctx);
        ZelAPI_CreateModelMacro(2, lines.back(), ctx);
    }
    GlVar ctx = nullptr;
};

TEST_F(ModelCall, MotionRecordsInStatementOrderAndTheReturnValue) {
    define({"TEMP/*", "MACHINE.X.VALUE = CLDATAN.1", "MIMIC(DELAY, 0.5)", "MACHINE.Y.INCR = CLDATAN.2",
            "MIMIC(AXIS, \"X\", POS, 5)", "MIMIC(AXIS, \"Y\", MIN)", "MOVE", "MIMIC(VALUE, \"DOOR.OPEN\", \"1\")",
            "MIMIC(ATTACH, \"TOOL\", \"SPINDLE\")", "MIMIC(TRANSLATE, \"DOOR\", 0, 0, 100)", "MIMIC(SHOW, \"DOOR\", 0)",
            "MIMIC(ALPHA, \"DOOR\", 0.25)", "MIMIC(CHAIN, \"MAG\", 4, 0, 15)", "MIMIC(FEED, 1000)",
            "MIMIC(REFRESH)", "RETURN(MACHINE.X.VALUE + MACHINE.Y.VALUE)"});
    ASSERT_EQ(ZelAPI_CallMacro("ZEL_MACHINE@TEMP/10,20", nullptr, ctx), 1) << (g_errs.empty() ? "" : g_errs[0]);
    struct Want {
        int type;
        const char* text;
        double value;
        int index;
    };
    // Fourteen statements stand before RETURN and each gives one record. The assignments count
    // too: X.VALUE = 10 gives type 2 and Y.INCR = 20 gives type 1. MOVE and REFRESH both give type
    // 7.
    const Want want[] = {{2, "X", 10, 1},         {5, "", 0.5, 0},          {1, "Y", 20, 2},
                         {2, "X", 5, 1},          {3, "Y", 0, 2},           {7, "", 0, 0},
                         {6, "DOOR.OPEN=1", 0, 0}, {13, "TOOL>SPINDLE", 0, 0}, {18, "DOOR", 100, 0},
                         {22, "DOOR", 0, 0},      {23, "DOOR", 0.25, 0},    {25, "MAG", 15, 4},
                         {15, "", 1000, 0},       {7, "", 0, 0}};
    // Stops the test on a wrong count, as the loop indexes want by the position in g_seen.
    ASSERT_EQ(g_seen.size(), std::size(want));
    for (size_t k = 0; k < g_seen.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(g_seen[k].type, want[k].type);
        EXPECT_EQ(g_seen[k].text, want[k].text);
        EXPECT_DOUBLE_EQ(g_seen[k].value, want[k].value);
        EXPECT_EQ(g_seen[k].index, want[k].index);
    }
    EXPECT_TRUE(g_errs.empty());
    void* p = nullptr;
    // The result code tells the type behind the pointer: 1 for a double, 2 for an int, 0 for no
    // value. The sum uses X = 10, so MIMIC(AXIS, "X", POS, 5) sent a record without changing the
    // axis value; otherwise it would be 25.
    ASSERT_EQ(ZelAPI_GetMacReturn(ctx, &p), 1);
    EXPECT_DOUBLE_EQ(*static_cast<double*>(p), 30); // the axis values: 10, then 0 + 20
}

TEST_F(ModelCall, IntegerReturnNoReturnAndUnknownMacros) {
    define({"PROBE/*", "RETURN(3)"});
    ASSERT_EQ(ZelAPI_CallMacro("ZEL_MACHINE@PROBE", nullptr, ctx), 1);
    void* p = nullptr;
    ASSERT_EQ(ZelAPI_GetMacReturn(ctx, &p), 2);
    EXPECT_EQ(*static_cast<int*>(p), 3);
    define({"QUIET/*", "RETURN"});
    ASSERT_EQ(ZelAPI_CallMacro("QUIET/*", nullptr, ctx), 1); // the prefix is optional
    // p still holds the address from the PROBE call here, so the null check below proves that the
    // call itself resets it.
    EXPECT_EQ(ZelAPI_GetMacReturn(ctx, &p), 0);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(ZelAPI_CallMacro("ZEL_MACHINE@NOSUCH/1", nullptr, ctx), 0);
    ASSERT_EQ(g_errs.size(), 1u);
    EXPECT_NE(g_errs[0].find("NOSUCH"), std::string::npos);
}

TEST_F(ModelCall, ANestedCallFromTheCallbackIsRefused) {
    define({"TEMP/*", "MIMIC(REFRESH)", "MIMIC(DELAY, 1)", "RETURN"});
    g_nest = true;
    ASSERT_EQ(ZelAPI_CallMacro("ZEL_MACHINE@TEMP", nullptr, ctx), 1);
    EXPECT_EQ(g_nested, 0);
    EXPECT_EQ(g_unloaded, 0);
    // One error comes from the nested call and one from the refused unload, in that order, so the
    // text of the first is the one checked.
    ASSERT_EQ(g_errs.size(), 2u);
    EXPECT_NE(g_errs[0].find("already in progress"), std::string::npos);
    EXPECT_EQ(g_seen.size(), 2u); // the outer call went on
    // Once it returned, the next call runs, and the macro can go.
    EXPECT_EQ(ZelAPI_CallMacro("ZEL_MACHINE@TEMP", nullptr, ctx), 1);
    EXPECT_EQ(ZelAPI_POST_MacUnld(ctx, ZelAPI_POST_GetStPntm(ctx)), 1);
}

TEST_F(ModelCall, BadMotionStatementsAreReportedAndTheMacroGoesOn) {
    // Three statements fail: POS without its value, the unknown word SPIN, and the axis Q that
    // SetUp never adds. Each costs one error and sends no record, which leaves REFRESH as the
    // single type 7 entry.
    define({"TEMP/*", "MIMIC(AXIS, \"X\", POS)", "MIMIC(SPIN, 1)", "MACHINE.Q.VALUE = 1", "MIMIC(REFRESH)", "RETURN"});
    ZelAPI_CallMacro("ZEL_MACHINE@TEMP", nullptr, ctx);
    EXPECT_EQ(g_errs.size(), 3u);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].type, 7);
}

} // namespace
