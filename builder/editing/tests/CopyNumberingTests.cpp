// Copy numbers from the names in the world, and axis references in slave expressions.
#include "BuilderTestSupport.h"

#include "editing/CopyNumbering.h"

#include "vexel/3dObjectEngin.h"
#include "vexel/3dObjectPart.h"

#include <string>

using namespace dravik;

using CopyNumbers = ActiveDocumentTest;

// The next number is one above the highest counted, and gaps are not filled. Arm_x2y under Base
// counts as 2, while ArmRest_4 (another base name) and Arm_9 (ObjectType 4) are passed over, so
// the first answer after the setup is 3.
TEST_F(CopyNumbers, FirstNumberFollowsTheCountedNames) {
    EXPECT_EQ(NextObjectCopyNumber(&World(), "Arm"), 1);
    Add(new C3dObjectCube, "Arm");
    Add(new C3dObjectCube, "ArmRest_4");
    auto* marker = Add(new C3dObjectCube, "Arm_9");
    marker->ObjectType = 4;
    Add(new C3dObjectCube, "Arm_x2y", Add(new C3dObjectNode, "Base"));
    EXPECT_EQ(NextObjectCopyNumber(&World(), "Arm"), 3);
    Add(new C3dObjectCube, "Arm_1");
    // With 1, 2 and 7 in the world the answer is 8, not the free 3.
    Add(new C3dObjectCube, "Arm_7");
    EXPECT_EQ(NextObjectCopyNumber(&World(), "Arm"), 8);
    Add(new C3dObjectCube, "Arm_8");  // a second run continues after the first
    EXPECT_EQ(NextObjectCopyNumber(&World(), "Arm"), 9);
    // A name with the separator but no digits yields zero rather than failing.
    EXPECT_EQ(CopyNumberInName("Arm_", "Arm", 15), 0);
}

TEST_F(CopyNumbers, AxisDuplicatesTakeTheNextNumberAndAHigherIndex) {
    unsigned index = 0;
    // The highest number and the highest index sit on different axes on purpose: X_2 gives the
    // number 3 and X_1 with index 9 gives the index 10. XB_7 must not count as a copy of X.
    for (auto [name, idx] : {std::pair{"X", 2u}, {"X_1", 9u}, {"X_2", 4u}, {"XB_7", 1u}}) {
        auto* axis = new C3dObjectEnginLinear;
        axis->m_Name = name;
        axis->m_Index = idx;
        World().m_EngineList.Append(axis);
    }
    EXPECT_EQ(NextEngineCopyNumber(&World(), "X", index), 3);
    EXPECT_EQ(index, 10u);

    struct Case {
        const char* expression;
        const char* rewritten;
    } cases[] = {
        {"MACHINE.X*2+MACHINE.Z", "MACHINE.X_5*2+MACHINE.Z"},
        {"MACHINE.XB+MACHINE.X", "MACHINE.XB+MACHINE.X_5"},
        {"MACHINE.X_5+1", "MACHINE.X_5+1"},
        {"", ""},
    };
    // The reference is matched as a whole name. MACHINE.XB stays although it begins with
    // MACHINE.X, and MACHINE.X_5 does not grow a second suffix.
    for (const Case& c : cases)
        EXPECT_EQ(std::string(RewriteMachineReference(c.expression, "X", "X_5").GetString()), c.rewritten);
}

TEST(CopyLayout, CircleAnglesAndMatrixOffsetsInTheirOrder) {
    // The source keeps its own place on the circle, so n copies stand 360/(n+1) degrees apart: one
    // copy lands at 180, three at steps of 90.
    EXPECT_EQ(CircleCopyAngles(1), (std::vector<double>{180}));
    EXPECT_EQ(CircleCopyAngles(3), (std::vector<double>{90, 180, 270}));

    using Offsets = std::vector<std::array<double, 3>>;
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, twoX[3] = {2, 0, 0};
    EXPECT_EQ(MatrixCopyOffsets(2, 10, x, 0, 0, y), (Offsets{{10, 0, 0}, {20, 0, 0}}));
    // Row copies come first, then the column's own copy, then that column's row copies. Copy
    // numbers follow this order.
    EXPECT_EQ(MatrixCopyOffsets(1, 10, x, 1, 5, y), (Offsets{{10, 0, 0}, {0, 5, 0}, {10, 5, 0}}));
    // The direction is not normalised: a vector of length 2 with distance 10 moves the copy by 20.
    EXPECT_EQ(MatrixCopyOffsets(1, 10, twoX, 0, 0, y), (Offsets{{20, 0, 0}}));
}
