// The shape repetition page's model: the default statement, the words of each field, the flag word
// and the statement read back from the start-up block.
#include "SettingsFixture.h"

#include "controller/ShapeRepeat.h"

using namespace quintar::controller;

namespace {

class ShapeRepeatTest : public SettingsFixture {};

TEST_F(ShapeRepeatTest, DefaultsWordsAndReadBack) {
    CShapeRepeatModel m;
    ASSERT_TRUE(m.Open());
    EXPECT_EQ(m.Statement(), "   GET_REPEAT(POINTS,7,TOLER,0.001000,0.001000)");
    ASSERT_TRUE(m.Confirm());
    EXPECT_NE(Lines("INIT/*").find("   GET_REPEAT(POINTS,7,TOLER,0.001000,0.001000)\n"), std::string::npos);
    EXPECT_NE(Lines("INIT/*").find("   SYSTEM.BUFFER_APT = 0\n"), std::string::npos);

    m.type = 2;
    m.rotX = m.cycle = m.excludeCmd = true;
    m.from = "PPRINT \"A\"";
    m.include = "RAPID\r\n\r\nGOTO\r\n";
    EXPECT_EQ(m.Statement(), "   GET_REPEAT(POINTS,7,TOLER,0.001000,0.001000,FROM,\"PPRINT \\\"A\\\"\",1,SAME,TRANS,ROTX,"
                             "CYCLE,ALL,INCLUDE,\"RAPID|GOTO\")");
    m.active = true;
    ASSERT_TRUE(m.Confirm());

    CShapeRepeatModel again;
    ASSERT_TRUE(again.Open());
    EXPECT_EQ(again.type, 2);
    EXPECT_TRUE(again.rotX && again.cycle && again.excludeCmd);
    EXPECT_FALSE(again.rotY || again.scale || again.includeCmd);
    EXPECT_EQ(again.include, "RAPID\r\nGOTO");
    EXPECT_EQ(again.from, "PPRINT \"A\"");
    EXPECT_TRUE(again.active);
    EXPECT_EQ(again.Statement(), m.Statement());

    again.SetFlags(0x3); // both location bits: other location wins
    EXPECT_EQ(again.type, 2);
    again.SetFlags(0x1);
    EXPECT_EQ(again.type, 1);
    again.points = 4;
    EXPECT_FALSE(again.Confirm());
    again.points = 7;
    again.distance = 0;
    EXPECT_FALSE(again.Check().empty());
}

} // namespace
