// The subprogram setup editor's model: older names, stale registers, escaped function texts and the
// check of the subprogram macros by whole command words.
#include "SettingsFixture.h"

#include "controller/Subprogram.h"

using namespace quintar::controller;

namespace {

class SubprogramTest : public SettingsFixture {
protected:
    bool Has(const std::string& line) { return Lines("INIT/*").find(line + "\n") != std::string::npos; }
    void AddMacro(const char* head) {
        ZelAPI_POST_MacAddStat(Ctx(), head, 1, 1, 1, 1, nullptr);
        ZelAPI_POST_MacAddStat(Ctx(), "RETURN", 1, 1, 9, 2, nullptr);
        ZelAPI_POST_SortMac(Ctx());
    }
};

TEST_F(SubprogramTest, OlderNamesAndStaleRegisters) {
    // SUB_REG1 fills both the start and the end register of the call. Where SUB_CALL and
    // SUB_FUNC_CALL differ, SUB_FUNC_CALL wins, so M97 is later written under both names.
    SetBody("INIT/*", {"   GLOBAL.SUB_REG1 = \"X\"", "   GLOBAL.SUB_CALL = \"M98\"", "   GLOBAL.SUB_FUNC_CALL = \"M97\"",
                       "   GLOBAL.SUB_REG_END = \"Q9\"", "   GLOBAL.SUB_EXIST = 1"});
    CSubprogramModel m;
    ASSERT_TRUE(m.Open());
    EXPECT_EQ(m.style, 1);
    EXPECT_EQ(m.regCallStart, "X");
    EXPECT_EQ(m.regCallEnd, "X");
    EXPECT_EQ(m.funcCall, "M97");
    EXPECT_EQ(m.regEnd, ""); // no register Q9
    EXPECT_EQ(m.incr, 1);
    EXPECT_EQ(m.VariableShown("GLOBAL.SUB_FUNC_CALL"), "GLOBAL.SUB_CALL");
    EXPECT_EQ(m.VariableShown("GLOBAL.SUB_FUNC_END"), "GLOBAL.SUB_FUNC_END");
    // Quotes and the backslash each gain a backslash in the macro line and must lose it again when
    // read.
    m.funcStart = "O\"1\"\\";
    ASSERT_TRUE(m.Confirm());
    for (const char* line : {"   GLOBAL.SUB_REG_CALL_START = \"X\"", "   GLOBAL.SUB_REG_CALL_END = \"X\"",
                             "   GLOBAL.SUB_REG1 = \"X\"", "   GLOBAL.SUB_CALL = \"M97\"",
                             "   GLOBAL.SUB_FUNC_CALL = \"M97\"", "   GLOBAL.SUB_REG_END = \"\"",
                             "   GLOBAL.SUB_FUNC_START = \"O\\\"1\\\"\\\\\"", "   GLOBAL.SUB_ACTIVE = 1"})
        EXPECT_TRUE(Has(line)) << line << "\n" << Lines("INIT/*");
    EXPECT_FALSE(Has("   GLOBAL.SUB_END = \"\""));
    EXPECT_EQ(quintar::Studio().projectModified, 1);

    CSubprogramModel again;
    ASSERT_TRUE(again.Open());
    EXPECT_EQ(again.funcStart, "O\"1\"\\");
}

TEST_F(SubprogramTest, TheMacroCheckComparesWholeCommandWords) {
    CSubprogramModel m;
    ASSERT_TRUE(m.Open());
    EXPECT_EQ(m.MissingMacros().size(), 5u);
    // SUBCALX shares its first six letters with SUBCALL, so a comparison by prefix would wrongly
    // count SUBCALL as present.
    for (const char* head : {"SETUP/*", "FINDSETUP/*", "SUBCALX/*", "SUBDEFINE/*", "SUBMOVE/*"})
        AddMacro(head);
    EXPECT_EQ(m.MissingMacros(), (std::vector<std::string>{"SUBCALL"}));
    // A missing macro only raises a message; Confirm still succeeds.
    ASSERT_TRUE(m.Confirm());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.LastText().Find("SUBDEFINE"), -1);
    AddMacro("SUBCALL/*");
    boxes.Clear();
    ASSERT_TRUE(m.Confirm());
    EXPECT_TRUE(boxes.Boxes().empty());
}

} // namespace
