// Re-parenting that keeps the place in the world, the axis definition carried into the new frame,
// the point difference helper, and the selection and assembly state of a world.
#include <gtest/gtest.h>

#include <cmath>

#include "vexel/3dObjectEngin.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dPoint.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"

namespace {

// The world owns the node from here on. The pointer returned is only for access and ends with the
// world.
C3dObjectNode* Node(C3dWorld& world, const char* name, C3dObject* parent) {
    auto* n = new C3dObjectNode;
    n->Name = name;
    world.AddObject(n, parent);
    return n;
}

// The angle is in degrees about z and is relative to the parent, like the origin. Rotation is
// written directly, so the matrix has to be refreshed after it and not before.
void Place(C3dObject* o, double x, double y, double z, double az) {
    o->SetOrigin(x, y, z, 0, 1);
    o->Rotation[2] = az;
    o->UpDateRotMatWorld();
}

// The fourth row is left out of the comparison. The tolerance leaves room for the rounding of the
// sine and cosine products.
void ExpectSameMatrix(const double a[4][4], const double b[4][4], const char* what) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a[r][c], b[r][c], 1e-6) << what << " [" << r << "][" << c << "]";
}

// Tree: Table (turned 30 degrees, at 100 0 0) { Part }, Spindle (at 0 0 200, turned 90) { }.
class Reparent : public ::testing::Test {
protected:
    void SetUp() override {
        table = Node(world, "Table", nullptr);
        Place(table, 100, 0, 0, 30);
        part = Node(world, "Part", table);
        Place(part, 10, 5, 2, 15);
        spindle = Node(world, "Spindle", nullptr);
        Place(spindle, 0, 0, 200, 90);
    }
    C3dWorld world;
    C3dObjectNode* table = nullptr;
    C3dObjectNode* part = nullptr;
    C3dObjectNode* spindle = nullptr;
};

TEST_F(Reparent, DropsKeepThePlaceInTheWorld) {
    // axisKind 0 is no axis, 1 a linear one and 2 a rotary one. value becomes the position of the
    // axis, and anything but 0 makes it contribute to the placement that the drop must preserve.
    struct {
        const char* what;
        int axisKind;
        double value;
        bool toTop;
    } cases[] = {
        {"no axis, under a parent", 0, 0, false},
        {"no axis, to the top", 0, 0, true},
        {"moving linear axis, under a parent", 1, 12, false},
        {"moving rotary axis, to the top", 2, 40, true},
        {"moving rotary axis, under a parent", 2, -25, false},
    };
    for (const auto& c : cases) {
        // A drop changes the tree, so each case builds its own world and does not use the one of
        // the fixture.
        C3dWorld w;
        C3dObjectNode* t = Node(w, "Table", nullptr);
        Place(t, 100, 0, 0, 30);
        C3dObjectNode* p = Node(w, "Part", t);
        Place(p, 10, 5, 2, 15);
        C3dObjectNode* s = Node(w, "Spindle", nullptr);
        Place(s, 0, 0, 200, 90);
        if (c.axisKind == 1) {
            auto* a = new C3dObjectEnginLinear;
            // The first component is cleared along with setting the second, so the direction is
            // exactly y and agrees with the typed face (0, 1, 0) on the next line.
            a->m_Direction[0] = 0, a->m_Direction[1] = 1;
            a->m_DirectionFace = new CAttachFaceEdit(0, 1, 0);
            a->m_Home = c.value;
            w.m_EngineList.Append(a);
            p->SetEngine(a);
        } else if (c.axisKind == 2) {
            auto* a = new C3dObjectEnginRotary;
            a->m_Direction[0] = 0, a->m_Direction[2] = 1;
            // A centre away from the origin makes the turn shift the part as well, so a drop that
            // carried over only the direction would fail.
            a->m_Center[0] = 3;
            a->m_Home = c.value;
            w.m_EngineList.Append(a);
            p->SetEngine(a);
        }
        double before[4][4], after[4][4];
        // The matrix must be read before the drop, because the same call afterwards already goes
        // through the new parent.
        p->GetTransformMatrix(before, 1);
        ASSERT_TRUE(w.DragAndDrop(p, c.toTop ? nullptr : s)) << c.what;
        EXPECT_EQ(p->Parent, c.toTop ? nullptr : s);
        p->GetTransformMatrix(after, 1);
        ExpectSameMatrix(before, after, c.what);
    }
}

// The same part is dropped twice, first with its axis at 0 and then at 30, so the second half
// starts below the spindle and without a solver.
TEST_F(Reparent, AxesAndAttachmentsFollowOnlyWhenMoving) {
    auto* rotary = new C3dObjectEnginRotary;
    rotary->m_Center[1] = 4;
    auto* face = new CAttachFaceIndex(0, "Table");
    rotary->m_DirectionFace = face;
    world.m_EngineList.Append(rotary);
    part->SetEngine(rotary);
    auto* solver = new CAttachTwoPoints;
    part->AttachSolver = solver;
    part->AttachmentPoint = 1;
    // Value 0: nothing about the axis changes; the attachment solver goes.
    ASSERT_TRUE(world.DragAndDrop(part, spindle));
    EXPECT_EQ(rotary->m_DirectionFace, face);
    EXPECT_EQ(rotary->m_Center[1], 4);
    EXPECT_EQ(part->AttachmentPoint, 0);
    EXPECT_EQ(part->AttachSolver, nullptr);
    // A moving axis: the direction becomes a typed one; the centre without attachment stays.
    rotary->m_Home = 30;
    // The resolved direction of the face is set by hand to z for the second drop. That drop
    // replaces the face object, so the old pointer is not used after it.
    face->m_Direction[2] = 1;
    ASSERT_TRUE(world.DragAndDrop(part, nullptr));
    ASSERT_TRUE(rotary->m_DirectionFace &&
                rotary->m_DirectionFace->IsKindOf(CAttachFaceEdit::GetThisClass()));
    auto* typed = static_cast<CAttachFaceEdit*>(rotary->m_DirectionFace);
    for (int i = 0; i < 3; ++i) {
        // The expression is the direction printed with six decimals, while m_Edit holds the full
        // value. Text and number must agree, since either may be used to work out the direction
        // later.
        CString text;
        text.Format("%f", rotary->m_Direction[i]);
        EXPECT_EQ(typed->m_EditExpr[i], text);
        EXPECT_EQ(typed->m_Edit[i], rotary->m_Direction[i]); // the next evaluation keeps it
    }
    EXPECT_EQ(rotary->m_Center[1], 4);
    // Its own subtree is no parent for an object.
    C3dObjectNode* child = Node(world, "Child", part);
    // Accepting this would make the part its own ancestor and close the tree into a loop. The
    // refused call leaves the child where it was.
    EXPECT_FALSE(world.DragAndDrop(part, child));
    EXPECT_EQ(child->Parent, part);
}

TEST_F(Reparent, PointDifferenceInAReferenceFrame) {
    C3dPoint a(1, 0, 0, 1), b(0, 0, 0, 1);
    double diff[3] = {7, 7, 7};
    // As a reference frame the part, a child of the table, is refused with -1 and diff keeps its
    // 7s. The top-level spindle and null, meaning the world, are accepted below.
    EXPECT_EQ(world.PointDiff3D(table, &a, spindle, &b, part, diff), -1);
    EXPECT_EQ(diff[0], 7);
    // A missing object for either point cannot be measured; here it is the first one.
    EXPECT_EQ(world.PointDiff3D(nullptr, &a, spindle, &b, nullptr, diff), -1);
    const double toSpindle = world.PointDiff3D(table, &a, spindle, &b, nullptr, diff);
    double back[3];
    // The same length in any reference frame: a difference is turned, not shifted.
    EXPECT_NEAR(world.PointDiff3D(table, &a, spindle, &b, spindle, back), toSpindle, 1e-6);
    // The table is turned 30 degrees, so its point (1, 0, 0) lies at (100.866, 0.5, 0) in the
    // world. The spindle's origin is at (0, 0, 200), which gives a difference of (-100.866, -0.5,
    // 200) and a length of about 224.
    const double p1x = 100 + std::cos(M_PI / 6);
    EXPECT_NEAR(diff[0], 0 - p1x, 1e-6);
    EXPECT_NEAR(diff[2], 200, 1e-6);
    // Seen from the spindle (turned 90 degrees about z) the vector points the other way, turned.
    double world0[3] = {-diff[0], -diff[1], -diff[2]};
    // A frame turned by 90 degrees reads the world vector (x, y) as (y, -x), so (100.866, 0.5)
    // becomes (0.5, -100.866).
    EXPECT_NEAR(back[0], world0[1], 1e-6);
    EXPECT_NEAR(back[1], -world0[0], 1e-6);
}

// ---- selection and assembly state -----------------------------------------------------------------

TEST_F(Reparent, SelectionMarksOneObject) {
    world.SetSelectedObject(table);
    // Selecting the part must also take the mark off the table, because each object carries its
    // own flag.
    world.SetSelectedObject(part);
    EXPECT_EQ(table->Selected, 0);
    EXPECT_EQ(part->Selected, 1);
    world.SetSelectedObject(nullptr);
    EXPECT_EQ(part->Selected, 0);
    EXPECT_EQ(world.m_SelectedObject, nullptr);
    // The walk goes up to the top-level object, and an object already there is its own first
    // ancestor.
    EXPECT_EQ(world.GetFirstAncestor(part), table);
    EXPECT_EQ(world.GetFirstAncestor(table), table);
    EXPECT_EQ(world.GetFirstAncestor(nullptr), nullptr);
    EXPECT_FALSE(world.IsPartRoot(table));
    EXPECT_EQ(world.GetPartObject(nullptr), nullptr);
}

TEST_F(Reparent, AssemblyResetAndOldAssemblyData) {
    // Every value is first set to something other than its reset state, so a field the reset
    // forgets would show. The part's highlights are cleared because it is the assembly child at
    // that moment.
    world.m_AssemChild = part;
    world.m_AssemChildPointName[2][3] = "Table";
    world.m_AssemParentFaceVector[0] = 1;
    world.m_AssemChildPointVertex[1][1] = 5;
    part->HighlightedFace = 3;
    part->PointHighlight = 2;
    world.ClearAssemblySelection();
    EXPECT_EQ(world.m_AssemChild, nullptr);
    EXPECT_EQ(world.m_AssemChildPointName[2][3], "");
    EXPECT_EQ(world.m_AssemParentFaceVector[0], 0);
    // The reset state is not all zeros: the face vector returns to (0, 0, 1), and the vertex and
    // highlighted face numbers to -1, because 0 would be a valid index.
    EXPECT_EQ(world.m_AssemParentFaceVector[2], 1);
    EXPECT_EQ(world.m_AssemChildPointVertex[1][1], -1);
    EXPECT_EQ(part->HighlightedFace, -1);
    EXPECT_EQ(part->PointHighlight, 0);

    // The table and the part are both attached, but only the part has a parent, and only the part
    // loses its solver. The loose node has a parent and a solver but no attachment point.
    table->AttachSolver = new CAttachTwoPoints;
    table->AttachmentPoint = 1;
    part->AttachSolver = new CAttachTwoPoints;
    part->AttachmentPoint = 1;
    C3dObjectNode* loose = Node(world, "Loose", part);
    loose->AttachSolver = new CAttachTwoPoints; // not attached: kept
    world.RemoveOldAssem();
    EXPECT_NE(table->AttachSolver, nullptr);
    EXPECT_EQ(part->AttachSolver, nullptr);
    EXPECT_EQ(part->AttachmentPoint, 0);
    EXPECT_NE(loose->AttachSolver, nullptr);

    world.m_CalcPointShown[4] = 1;
    world.m_CalcPoints[4].SetOrigin(1, 2, 3);
    world.m_HighLightLineShown = 1;
    world.ClearCalcHighLight();
    world.ClearHighLightLine();
    // Clearing hides the point and also zeroes its coordinates.
    EXPECT_EQ(world.m_CalcPointShown[4], 0);
    EXPECT_EQ(world.m_CalcPoints[4].y, 0);
    EXPECT_EQ(world.m_HighLightLineShown, 0);
}

} // namespace
