// Re-parenting keeps the world placement and the scale and retypes a moving engine's axis.
#include "BuilderTestSupport.h"

#include "core/Reparent.h"

#include "vexel/3dObjectEngin.h"
#include "vexel/AttachBase.h"

namespace {

using dravik::ReparentObject;

class Reparent : public ActiveDocumentTest {
protected:
    // The origin and angle are set before the two matrix updates, so the matrices are built from
    // the final values. rz is in degrees about Z, and the object sits on the X axis of its parent,
    // or of the world when there is none.
    C3dObject* Placed(const char* name, double x, double rz, C3dObject* parent = nullptr) {
        C3dObject* o = Add(new C3dObjectCube, name, parent);
        o->SetOrigin(x, 0, 0, 0, 1);
        o->SetRotation(0, 0, rz, 0, 1);
        o->UpDateRotMatWorld();
        o->UpdateRotEngMatWorld();
        return o;
    }
    // Takes the fourth column of the first three matrix rows, the translation part, so the result
    // is where the object's own origin lands.
    static void WorldPoint(C3dObject* o, double out[3]) {
        double m[4][4];
        o->GetTransformMatrix(m, 1);
        for (int i = 0; i < 3; ++i)
            out[i] = m[i][3];
    }
};

TEST_F(Reparent, BoxUnderATurnedParentStaysInPlace) {
    C3dObject* box = Placed("BOX", 100, 90);
    C3dObject* parent = Placed("PARENT", 50, -90);
    double before[3], after[3];
    WorldPoint(box, before);
    // The box lies 50 along world X from the parent. Undoing the parent's -90 degree turn carries
    // (50, 0, 0) to (0, 50, 0), and the box's own angle becomes 90 - (-90) = 180 degrees, whose
    // cosine is the -1 on the matrix diagonal.
    ReparentObject(nullptr, box, parent);
    EXPECT_EQ(box->Parent, parent);
    EXPECT_NEAR(box->Origin[0], 0, 1e-9);
    EXPECT_NEAR(box->Origin[1], 50, 1e-9);
    EXPECT_NEAR(box->Origin[2], 0, 1e-9);
    EXPECT_NEAR(box->RotationMatrix[0], -1, 1e-9); // a half turn about Z
    EXPECT_NEAR(box->RotationMatrix[5], -1, 1e-9);
    WorldPoint(box, after);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(after[i], before[i], 1e-9);
    EXPECT_TRUE(doc->IsModelModified());

    // Back to the top level: world position as origin, cumulative scale as scale.
    parent->Scale[0] = parent->Scale[1] = parent->Scale[2] = 2;
    parent->UpdateRotEngMatWorld();
    // The reference point is measured again because the parent's doubled scale can move the box.
    WorldPoint(box, before);
    ReparentObject(nullptr, box, nullptr);
    EXPECT_EQ(box->Parent, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(box->Origin[i], before[i], 1e-9);
    EXPECT_NEAR(box->Scale[0], 2, 1e-9);
    CString text;
    // The expression has to follow the number, in six-decimal form, since a later solve takes the
    // origin from its expression.
    text.Format("%f", before[0]);
    EXPECT_EQ(box->OriginExpr[0], text);
}

TEST_F(Reparent, AMovingLinearEngineGetsTypedDirectionTexts) {
    // The two passes differ only in object names and in m_Home: 0 leaves the picked face in place,
    // 25 makes the move replace it.
    for (double value : {0.0, 25.0}) {
        C3dObject* slide = Placed(value ? "SLIDE25" : "SLIDE0", 10, 0);
        C3dObject* holder = Placed(value ? "HOLDER25" : "HOLDER0", 0, 0);
        auto* axis = new C3dObjectEnginLinear;
        auto* picked = new CAttachFace;
        picked->m_Direction[2] = 1;
        axis->m_DirectionFace = picked;
        axis->m_Direction[0] = 0, axis->m_Direction[2] = 1;
        axis->m_Home = value;
        World().m_EngineList.Append(axis);
        slide->SetEngine(axis);
        slide->UpdateRotEngMatWorld();
        double before[3], after[3];
        WorldPoint(slide, before);
        ReparentObject(nullptr, slide, holder);
        WorldPoint(slide, after);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(after[i], before[i], 1e-9) << value;
        if (value == 0) {
            // At zero the engine must still hold the very same face object, not an equal copy.
            EXPECT_EQ(axis->m_DirectionFace, picked);
            continue;
        }
        // Neither object is turned, so the direction is still plain Z and only its form changes,
        // from a picked face to three typed texts.
        auto* typed = dynamic_cast<CAttachFaceEdit*>(axis->m_DirectionFace);
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(typed->m_EditExpr[0], "0.000000");
        EXPECT_EQ(typed->m_EditExpr[1], "0.000000");
        EXPECT_EQ(typed->m_EditExpr[2], "1.000000");
    }
}

TEST_F(Reparent, AnAttachedObjectLosesItsAttachment) {
    C3dObject* parent = Placed("P", 0, 0);
    C3dObject* child = Placed("C", 5, 0, parent);
    child->AttachmentPoint = 1;
    child->AttachSolver = new CAttachBase;
    ReparentObject(nullptr, child, nullptr);
    EXPECT_EQ(child->AttachmentPoint, 0);
    EXPECT_EQ(child->AttachSolver, nullptr);
    // Moving to the top level neither drops the child from the world's array nor enters it twice.
    EXPECT_EQ(World().m_ObjectArray.GetCount(), 2);
}

} // namespace
