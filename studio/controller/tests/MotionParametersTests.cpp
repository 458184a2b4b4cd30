// The motion parameters pages on the sample mill project.
#include "controller/MotionParameters.h"

#include "SettingsFixture.h"

namespace qc = quintar::controller;

namespace {

class MotionParameters : public SettingsFixture {
protected:
    // The buffer starts as an empty string, so a variable for which the engine writes nothing
    // reads as "".
    std::string Init(const char* name) const {
        char buf[512] = "";
        ZelAPI_POST_GetInit(Ctx(), name, buf, 0);
        return buf;
    }
};

// The page index counts from 0 and the header from 1, so index 1 gives "Page 2". The flag picks
// the set of pages, and the same index has a different title in each.
TEST(MotionText, PagesHeadersAndTips) {
    EXPECT_EQ(qc::MotionPageTitles(true).size(), 2u);
    EXPECT_EQ(qc::MotionPageTitles(false).size(), 7u);
    EXPECT_EQ(qc::MotionPageHeader(true, 1), "Page 2 ... Circular interpolation");
    EXPECT_EQ(qc::MotionPageHeader(false, 1), "Page 2 ... Linear break processing");
    EXPECT_EQ(qc::MotionCodeTip("LINEAR"), "MODE.MOTION.LINEAR");
    EXPECT_EQ(qc::MotionVariableTip("GLOBAL.FROM"), "Macro : INIT/*\nGLOBAL.FROM");
}

TEST_F(MotionParameters, ReadFromTheSampleAndRapidWritten) {
    qc::MotionParametersModel m;
    ASSERT_TRUE(m.Load());
    EXPECT_EQ(m.rapid.from, -1);  // absent
    EXPECT_EQ(m.rapid.code, "G00");
    EXPECT_EQ(m.linear.code, "G01");
    EXPECT_EQ(m.circle.codes[0], "G02");
    EXPECT_FALSE(m.circle.hasMinRadius);
    m.rapid.breakUp = 1;
    m.rapid.from = 2;
    std::string error;
    ASSERT_TRUE(m.ApplyRapid(&error)) << error;
    EXPECT_EQ(Init("GLOBAL.RAPID_TYPE"), "RAPID_BREAK");
    EXPECT_NE(Lines("INIT/*").find("\"RAPID_BREAK\""), std::string::npos);
    EXPECT_EQ(Init("GLOBAL.FROM"), "2");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(ZelAPI_POST_GetCheckList(Ctx()) & 0x40u);
}

// Rows count from 0 and the engine's variables from 1, so rows[0] lands in BREAK_LINE_MUL[1].
// Formulas are stored in capitals: "l1/2" becomes "L1/2".
TEST_F(MotionParameters, BreakLinesWrittenByTheirRules) {
    qc::MotionParametersModel m;
    ASSERT_TRUE(m.Load());
    m.linear.rows[0].cells = {"2", "l1/2", "", "", ""};
    m.linear.rows[1].cells = {"3", "", "", "", ""};  // a count alone is dropped
    m.linear.rows[2].cells = {"", "", "pf*0.5", "", "n>1"};
    std::string error;
    ASSERT_TRUE(m.ApplyLinear(&error)) << error;
    EXPECT_EQ(Init("SYSTEM.BREAK_LINE_MUL[1]"), "2");
    EXPECT_EQ(Init("SYSTEM.BREAK_LINE_EXP[1]"), "L1/2");
    EXPECT_EQ(Init("SYSTEM.BREAK_LINE_MUL[2]"), "");
    // The third row has no count but does have a feed and a condition, so it is kept and its count
    // is stored as 0.
    EXPECT_EQ(Init("SYSTEM.BREAK_LINE_MUL[3]"), "0");
    EXPECT_EQ(Init("SYSTEM.BREAK_LINE_FED[3]"), "PF*0.5");
    EXPECT_EQ(Init("SYSTEM.BREAK_LINE_COND[3]"), "N>1");

    const std::string saved = folder.Path("saved.prj");
    ASSERT_TRUE(doc.SaveProject(saved.c_str()));
    Load(saved.c_str());
    qc::MotionParametersModel again;
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.linear.rows[0].cells[1], "L1/2");
    EXPECT_EQ(again.linear.rows[2].cells[0], "0");
}

TEST_F(MotionParameters, RefusedInputWritesNothing) {
    struct Case { const char* what; void (*edit)(qc::MotionParametersModel&); int page; };
    const Case cases[] = {
        {"empty rapid code", [](qc::MotionParametersModel& m) { m.rapid.code = " "; m.rapid.from = 1; }, 0},
        {"empty linear code", [](qc::MotionParametersModel& m) { m.linear.code = ""; m.linear.surface = 1; }, 1},
        {"count text", [](qc::MotionParametersModel& m) { m.linear.rows[0].cells = {"two", "L1", "", "", ""}; }, 1},
        {"quote", [](qc::MotionParametersModel& m) { m.linear.rows[0].cells = {"1", "A\"B", "", "", ""}; }, 1},
        {"tolerance", [](qc::MotionParametersModel& m) { m.circle.tolerance = -1; m.circle.type = 4; }, 2},
        {"empty circle code", [](qc::MotionParametersModel& m) { m.circle.codes[1] = ""; m.circle.type = 4; }, 2},
    };
    // Taken once before the loop, so a write by one refused case would also fail the cases after
    // it.
    const std::string init = Lines("INIT/*");
    for (const Case& c : cases) {
        qc::MotionParametersModel m;
        ASSERT_TRUE(m.Load());
        c.edit(m);
        std::string error;
        const bool ok = c.page == 0 ? m.ApplyRapid(&error) : c.page == 1 ? m.ApplyLinear(&error) : m.ApplyCircle(&error);
        EXPECT_FALSE(ok) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(Lines("INIT/*"), init) << c.what;
        // A fresh model is loaded because m still holds the refused edit.
        qc::MotionParametersModel after;
        ASSERT_TRUE(after.Load());
        EXPECT_EQ(after.rapid.code, "G00") << c.what;
        EXPECT_EQ(after.circle.codes[1], "G03") << c.what;
    }
}

TEST_F(MotionParameters, NewLinearCodeShowsInTheNc) {
    qc::MotionParametersModel m;
    ASSERT_TRUE(m.Load());
    m.linear.code = "g11";
    std::string error;
    ASSERT_TRUE(m.ApplyLinear(&error)) << error;
    const std::string nc = Post();
    // The blank after G11 makes the search match the whole code and not the start of a longer one.
    EXPECT_NE(nc.find("G11 "), std::string::npos) << nc;
    EXPECT_EQ(nc.find("G01"), std::string::npos) << nc;
}

} // namespace
