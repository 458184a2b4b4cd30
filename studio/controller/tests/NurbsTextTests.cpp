// The generated texts of the NURBS output page.
#include "controller/NurbsText.h"

#include <gtest/gtest.h>

namespace qc = quintar::controller;

namespace {

// Checks the text functions of the NURBS page without a project or an engine. The optimisation
// statement and the output blocks are tested in both directions, from settings to macro lines and
// back, because the page recovers its values from the lines it wrote.
TEST(NurbsText, OptimizeLineBothWays) {
    EXPECT_EQ(qc::NurbsOptimizeLine(true), "   OPTIMIZE(NURBS,1,ACTIVE,1)");
    EXPECT_EQ(qc::NurbsOptimizeLine(false), "   OPTIMIZE(NURBS,0)");
    struct Case { const char* line; int state; };
    // The state is 1 for on, 0 for off and -1 for a line that is not an active NURBS statement,
    // such as another type or a line starting with an asterisk. Blanks between the parts do not
    // matter.
    for (const Case& c : {Case{"   OPTIMIZE(NURBS,1,ACTIVE,1)", 1}, Case{"OPTIMIZE ( NURBS , 0 )", 0},
                          Case{"OPTIMIZE(ARC,1)", -1}, Case{"* OPTIMIZE(NURBS,1)", -1}})
        EXPECT_EQ(qc::NurbsOptimizeState(c.line), c.state) << c.line;
}

TEST(NurbsText, OutputBlocksAndTheirFieldsAgain) {
    const auto block = qc::NurbsOutputBlock(2, "  G5.2 P3 \r\n\r\n\"TEXT\"\r\n");
    ASSERT_EQ(block.size(), 4u);
    EXPECT_EQ(block[0], "* Menu_2-generated code start (do not remove this line)");
    EXPECT_EQ(block[1], "              OUTPUT('G5.2 P3', NEWLIN)");
    EXPECT_EQ(block[2], "              OUTPUT(\"TEXT\", NEWLIN)");
    EXPECT_EQ(block[3], "* Menu_2-generated code end (do not remove this line)");
    // Reading back removes the single quotes that were added but keeps the double quotes the user
    // typed.
    EXPECT_EQ(qc::NurbsFieldLine(block[1]), "G5.2 P3\r\n");
    EXPECT_EQ(qc::NurbsFieldLine(block[2]), "\"TEXT\"\r\n");
    EXPECT_EQ(qc::NurbsOutputBlock(1, "").size(), 2u);  // markers only

    // Block 1 takes three lines, 4 to 6, so 'POINT' follows at index 7. A longer first text would
    // shift the later indexes.
    const auto lines = qc::NurbsCaseBlock("G6.2", "");
    EXPECT_EQ(lines.front(), "   CASE (CLDATAM)");
    EXPECT_EQ(lines[4], "* Menu_1-generated code start (do not remove this line)");
    EXPECT_EQ(lines[5], "              OUTPUT('G6.2', NEWLIN)");
    EXPECT_EQ(lines.back(), "   ENDCASE");
    EXPECT_EQ(lines.size(), 33u);  // 28 fixed lines, three of block 1, two of block 2
    EXPECT_EQ(lines[24], "      'KNOT':IF (GLOBAL.NURBS_KNOT AND CLDATAM.POINT = 0)");  // the knots after the poles
    EXPECT_EQ(lines[7], "      'POINT':SOLUTION(GOTO/CLDATAN.RIGHT.POINT.1,CLDATAN.RIGHT.POINT.2,CLDATAN.RIGHT.POINT.3,"
                        "SYSTEM.I,SYSTEM.J,SYSTEM.K,\"MOVE\",\"REGISTER\")");
}

} // namespace
