// Placement of scene objects: local and world matrices, axis motion and re-parenting.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "TestFiles.h"
#include "vexel/3dCamera.h"
#include "vexel/Math3d.h"

#include "vexel/3dObject.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dWorld.h"

namespace {

// Puts nodes into small scenes and checks by numbers that local placement, the chained transform
// and the display matrices agree. Apply sends a Place, which is origin, rotation in degrees, scale
// and translation, through the object's setters, and WorldPoint carries a local point up the chain
// of parents. Further tests move a child by an engine, change its parent without moving it, and
// hold the stored angles and the rotation matrix to one rotation after each change. Matrices are
// brought up to date from the parent down, because a child's result builds on its parent's.
struct Place {
    double o[3], r[3], s[3], t[3];
};

// The trailing zeros ask for values in the parent's frame and without force, so an attached child
// would refuse them.
void Apply(C3dObject* obj, const Place& p)
{
    obj->SetOrigin(p.o[0], p.o[1], p.o[2], 0, 0);
    obj->SetRotation(p.r[0], p.r[1], p.r[2], 0, 0);
    obj->SetScale(p.s[0], p.s[1], p.s[2], 0, 0);
    obj->SetTranslation(p.t[0], p.t[1], p.t[2]);
}

// The world position of a local point of obj by its chained transform.
void WorldPoint(C3dObject* obj, const double* local, double* out)
{
    double m[4][4];
    // The 1 asks for the transform with the parents included. Rows come first, and the last column
    // holds the translation.
    obj->GetTransformMatrix(m, 1);
    for (int r = 0; r < 3; ++r)
        out[r] = m[r][0] * local[0] + m[r][1] * local[1] + m[r][2] * local[2] + m[r][3];
}

struct PlacementCase {
    const char* what;
    Place parent, child;
    double point[3];    // a point in the child's frame
    double expected[3]; // where it lies in the world
};

// Adds nothing of its own; it ties the test body to the table of cases further down.
class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, ChildPointLandsWhereTheChainPutsIt)
{
    const PlacementCase& c = GetParam();
    C3dWorld world;
    auto* parent = new C3dObjectNode;
    auto* child = new C3dObjectNode;
    world.AddObject(parent, nullptr);
    world.AddObject(child, parent);
    Apply(parent, c.parent);
    Apply(child, c.child);
    double got[3];
    WorldPoint(child, c.point, got);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], c.expected[i], 1e-9) << c.what << " axis " << i;

    // The display transform gives the same matrix.
    parent->CalcObjectWorld(&world, false);
    parent->FillMatrices(&world);
    child->UpdateSingleEngineMat(0, &world);
    parent->CalcObjectWorld(&world, false);
    child->CalcObjectWorld(&world, false);
    // Run once more after both world matrices were renewed, since the comparison below reads what
    // this call leaves in EngineWorldMatrix.
    child->UpdateSingleEngineMat(0, &world);
    double m[4][4];
    child->GetTransformMatrix(m, 1);
    // The flat array and the 4 by 4 matrix are both stored row by row, so one index serves for
    // both.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(child->EngineWorldMatrix[i], (&m[0][0])[i], 1e-9) << c.what;
}

// Changes nothing when applied; its scale has to be 1, not 0.
const Place kIdentity{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}};

// Translation is applied before scale, so 1 moved under scale 2 lands at 2. In the last case
// (0,1,0) turns by 90 about X to (0,0,1), the child's origin makes it (1,1,1), the parent's scale
// (2,3,1), and the parent's origin (2,3,6).
INSTANTIATE_TEST_SUITE_P(
    Table, Placement,
    ::testing::Values(
        PlacementCase{"origin only", kIdentity, {{1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}}, {0, 0, 0}, {1, 2, 3}},
        PlacementCase{"scale then translate", kIdentity, {{0, 0, 0}, {0, 0, 0}, {2, 2, 2}, {1, 0, 0}}, {0, 0, 0},
                      {2, 0, 0}},
        PlacementCase{"parent rotated 90 about Z", {{10, 0, 0}, {0, 0, 90}, {1, 1, 1}, {0, 0, 0}},
                      {{1, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}}, {0, 0, 0}, {10, 1, 0}},
        PlacementCase{"parent scaled, child rotated", {{0, 0, 5}, {0, 0, 0}, {2, 3, 1}, {0, 0, 0}},
                      {{1, 1, 0}, {90, 0, 0}, {1, 1, 1}, {0, 0, 0}}, {0, 1, 0}, {2, 3, 6}}));

TEST(ObjectScale, ZeroAndWorldScale)
{
    C3dObjectNode o;
    o.SetScale(0, 2, 3, 0, 0);
    // A zero scale is replaced by a tiny one, as a true zero would leave a matrix that cannot be
    // inverted.
    EXPECT_EQ(o.Scale[0], 1e-13);
    o.SetRotation(0, 0, 90, 0, 0);
    // The fourth argument gives the scale along world axes. The object is turned by 90 about Z, so
    // its own X and Y trade sizes: 2 along world X becomes Scale[1], and 1 along world Y becomes
    // Scale[0], which carries the minus sign.
    o.SetScale(-2, 1, 1, 1, 0);
    EXPECT_NEAR(o.Scale[0], -1, 1e-12);
    EXPECT_NEAR(o.Scale[1], 2, 1e-12);
    EXPECT_NEAR(o.Scale[2], 1, 1e-12);
}

TEST(ObjectSetters, AttachedChildRefusesUnforcedChanges)
{
    C3dObjectNode parent;
    auto* child = new C3dObjectNode;
    parent.AddChildObject(child, nullptr);
    // A value other than 0 marks the child as attached. From then on a setter has no effect unless
    // its last argument forces it.
    child->AttachmentPoint = 1;
    child->SetOrigin(1, 2, 3, 0, 0);
    EXPECT_EQ(child->Origin[0], 0);
    child->SetOrigin(1, 2, 3, 0, 1);
    EXPECT_EQ(child->Origin[2], 3);
}

TEST(ObjectRotation, GetterLeavesTheMatrixAlone)
{
    C3dObjectNode o;
    o.SetRotation(10, 20, 30, 0, 0);
    EXPECT_EQ(o.Rotation[2], 30); // the angles follow the matrix
    o.RotationMatrix[0] = 1.0000000001; // rounding beyond the range of a cosine
    double a[3];
    o.GetRotation(&a[0], &a[1], &a[2], 0);
    // A getter that limits the element to the range of the arc cosine has to do so on a copy, not
    // in the object.
    EXPECT_EQ(o.RotationMatrix[0], 1.0000000001);
    EXPECT_NEAR(a[1], 20, 1e-3);
}

// One engine setting and the place where the child's origin should end up, with the child at
// (10,0,0) under its parent.
struct AxisCase {
    const char* what;
    int kind;             // 1 linear, 2 rotary
    double direction[3];
    double centre[3];
    double value;
    double parentAngleZ;  // parent turned about Z
    double parentScale;   // uniform parent scale
    double expected[3];   // world position of the child's origin
};

class AxisMotion : public ::testing::TestWithParam<AxisCase> {};

TEST_P(AxisMotion, MovesTheChildInWorldAxes)
{
    const AxisCase& c = GetParam();
    C3dWorld world;
    auto* parent = new C3dObjectNode;
    auto* child = new C3dObjectNode;
    world.AddObject(parent, nullptr);
    world.AddObject(child, parent);
    parent->SetRotation(0, 0, c.parentAngleZ, 0, 0);
    parent->SetScale(c.parentScale, c.parentScale, c.parentScale, 0, 0);
    child->SetOrigin(10, 0, 0, 0, 0);
    C3dObjectEngin* engine = nullptr;
    if (c.kind == 1)
        engine = new C3dObjectEnginLinear;
    else {
        // Only the rotary engine has a centre, so it is filled in before the pointer is stored as
        // the base type.
        auto* rotary = new C3dObjectEnginRotary;
        for (int i = 0; i < 3; ++i)
            rotary->m_Center[i] = c.centre[i];
        engine = rotary;
    }
    for (int i = 0; i < 3; ++i)
        engine->m_Direction[i] = c.direction[i];
    // The test gives the axis its value through the home position; no motion is commanded apart
    // from that.
    engine->m_Home = c.value;
    world.m_EngineList.Append(engine);
    child->SetEngine(engine);

    // Parent first: the child's engine matrix starts from the parent's, so the reverse order would
    // use an outdated one.
    parent->CalcObjectWorld(&world, false);
    parent->UpdateSingleEngineMat(0, &world);
    child->UpdateSingleEngineMat(c.kind, &world);
    // Elements 3, 7 and 11 are the last column, the position.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(child->EngineWorldMatrix[i * 4 + 3], c.expected[i], 1e-9) << c.what << " axis " << i;
    // Bounds, hit tests and chained origins use the same pivot as the display.
    double m[4][4];
    child->GetTransformMatrix(m, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(m[i][3], c.expected[i], 1e-9) << c.what << " chained, axis " << i;
}

// The motion runs along world axes and in world lengths. Under the parent turned by 90 the origin
// lies at (0,10,0) and 5 along world Y makes 15; under scale 2 it lies at 20 and 4 makes 24, not
// 28. The rotary centre counts from the child's origin: 10 - 10 puts the pivot at 0, and a turn of
// 90 takes (10,0,0) to (0,10,0).
INSTANTIATE_TEST_SUITE_P(
    Table, AxisMotion,
    ::testing::Values(AxisCase{"linear along world Y", 1, {0, 1, 0}, {0, 0, 0}, 5, 0, 1, {10, 5, 0}},
                      AxisCase{"linear under a turned parent", 1, {0, 1, 0}, {0, 0, 0}, 5, 90, 1, {0, 15, 0}},
                      AxisCase{"linear under a scaled parent", 1, {1, 0, 0}, {0, 0, 0}, 4, 0, 2, {24, 0, 0}},
                      AxisCase{"rotary about its centre", 2, {0, 0, 1}, {-10, 0, 0}, 90, 0, 1, {0, 10, 0}},
                      AxisCase{"rotary, value 0", 2, {0, 0, 1}, {-3, 0, 0}, 0, 0, 1, {10, 0, 0}}));

struct ReparentCase {
    const char* what;
    Place oldParent, newParent, child;
};

class Reparent : public ::testing::TestWithParam<ReparentCase> {};

TEST_P(Reparent, ObjectKeepsItsPlaceInTheWorld)
{
    const ReparentCase& c = GetParam();
    C3dWorld world;
    auto* a = new C3dObjectNode;
    auto* b = new C3dObjectNode;
    auto* child = new C3dObjectNode;
    world.AddObject(a, nullptr);
    world.AddObject(b, nullptr);
    world.AddObject(child, a);
    Apply(a, c.oldParent);
    Apply(b, c.newParent);
    Apply(child, c.child);
    // The origin alone would show just the position; the other two points reveal a rotation or
    // scale that was lost.
    const double probes[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 2, 1}};
    double before[3][3];
    for (int p = 0; p < 3; ++p)
        WorldPoint(child, probes[p], before[p]);
    // The positions must have been taken before this call, which rewrites the child's local
    // placement to suit the new parent.
    ASSERT_EQ(child->ChangeParent(b, &world), 1);
    EXPECT_EQ(child->Parent, b);
    EXPECT_EQ(child->ParentExpr, b->Name);
    // The child must also leave the old parent's list, or it would hang in the tree twice.
    EXPECT_EQ(a->Children.GetCount(), 0);
    for (int p = 0; p < 3; ++p) {
        double after[3];
        WorldPoint(child, probes[p], after);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(after[i], before[p][i], 1e-6) << c.what << " probe " << p << " axis " << i;
    }
}

// The scaled parents have the same factor on each axis. An uneven scale combined with a rotation
// gives a skew, which origin, rotation and scale cannot express. In the first case the child at
// (1,2,3) gets the new local origin (2,4,3): turned by 90 that is (-4,2,3), and adding 5 to X
// leads back to (1,2,3).
INSTANTIATE_TEST_SUITE_P(
    Table, Reparent,
    ::testing::Values(
        ReparentCase{"to a rotated parent", kIdentity, {{5, 0, 0}, {0, 0, 90}, {1, 1, 1}, {0, 0, 0}},
                     {{1, 2, 3}, {10, 0, 0}, {1, 1, 1}, {0, 0, 0}}},
        ReparentCase{"to a scaled parent", kIdentity, {{0, 4, 0}, {0, 0, 0}, {2, 2, 2}, {0, 0, 0}},
                     {{1, 2, 3}, {0, 30, 0}, {1, 1, 1}, {0, 0, 0}}},
        ReparentCase{"from a rotated and scaled parent", {{1, 1, 1}, {0, 90, 0}, {3, 3, 3}, {0, 0, 0}},
                     {{0, 0, 2}, {45, 0, 0}, {1, 1, 1}, {0, 0, 0}}, {{1, 0, 0}, {0, 0, 30}, {1, 1, 1}, {0.5, 0, 0}}}));

TEST(ChangeParent, RefusesItsOwnSubtreeAndKeepsThePlace)
{
    C3dWorld world;
    auto* a = new C3dObjectNode;
    auto* b = new C3dObjectNode;
    world.AddObject(a, nullptr);
    world.AddObject(b, a);
    // With b already below a, this would close a ring of parents. The call returns 0 and leaves
    // both links as they were.
    EXPECT_EQ(a->ChangeParent(b, &world), 0);
    EXPECT_EQ(a->ChangeParent(a, &world), 0);
    EXPECT_EQ(a->Parent, nullptr);
    EXPECT_EQ(b->Parent, a);
    // Still one top-level object, so the refused calls neither removed a from the list nor added
    // it again.
    EXPECT_EQ(world.m_ObjectList.GetCount(), 1);
}

TEST(AssemblyOffsets, NoChangeAndSnappedOffsets)
{
    C3dObjectNode o;
    double same[3] = {0, 0, 0};
    // The same array as both offsets means no difference, and the answer is 0.
    EXPECT_EQ(o.UpDateAssemOffSet(same, same, nullptr), 0);
    EXPECT_EQ(o.UpDateAssemOffSet(same, nullptr), 0);
}

// Angles and matrix of an object stay one rotation, whatever path set it.
void ExpectAnglesMatchMatrix(C3dObject* o, const char* what)
{
    double fromAngles[16];
    // Compares matrices, not angles, since different angles can describe one rotation: (180,0,180)
    // and (0,180,0) are the same turn.
    RotationMatrixXYZ(o->Rotation[0], o->Rotation[1], o->Rotation[2], fromAngles);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(fromAngles[i], o->RotationMatrix[i], 1e-6) << what << " element " << i;
}

// One call that may change the rotation. The two steps that change the parent ignore the numbers,
// so the table leaves them empty.
struct RotationStep {
    enum Kind { Angles, AnglesInWorld, Array, Matrix, Origin, ToParent, ToTop } kind;
    double v[3];
};

struct RotationCase {
    const char* what;
    std::vector<RotationStep> steps;
};

class RotationInStep : public ::testing::TestWithParam<RotationCase> {};

TEST_P(RotationInStep, AnglesAndMatrixAgreeAndSurviveARebuild)
{
    const RotationCase& c = GetParam();
    C3dWorld world;
    auto* parent = new C3dObjectNode;
    auto* o = new C3dObjectNode;
    world.AddObject(parent, nullptr);
    world.AddObject(o, nullptr);
    // Turned, so that moving under this parent and out again forces the object's own angles to
    // change.
    parent->SetRotation(0, 30, 0, 0, 0);
    // Needed before the steps, some of which work with the parent's world matrix.
    parent->CalcObjectWorld(&world, false);
    for (const RotationStep& s : c.steps) {
        switch (s.kind) {
        case RotationStep::Angles: o->SetRotation(s.v[0], s.v[1], s.v[2], 0, 0); break;
        case RotationStep::AnglesInWorld: o->SetRotation(s.v[0], s.v[1], s.v[2], 1, 0); break;
        case RotationStep::Array: {
            double a[3] = {s.v[0], s.v[1], s.v[2]};
            o->SetRotation(a, 0);
            break;
        }
        case RotationStep::Matrix: {
            // The matrix setter takes a 4 by 4 array, so the flat one is copied over row by row:
            // element 6 goes to row 1, column 2.
            double m[16], mm[4][4];
            RotationMatrixXYZ(s.v[0], s.v[1], s.v[2], m);
            for (int i = 0; i < 16; ++i)
                mm[i / 4][i % 4] = m[i];
            o->SetRotationMatrix(mm, 0);
            break;
        }
        case RotationStep::Origin: o->SetOrigin(s.v[0], s.v[1], s.v[2], 0, 0); break;
        case RotationStep::ToParent: ASSERT_EQ(o->ChangeParent(parent, &world), 1); break;
        case RotationStep::ToTop: ASSERT_EQ(o->ChangeParent(nullptr, &world), 1); break;
        }
        // Checked after each step, because a later setter could cover up a mismatch left by an
        // earlier one.
        ExpectAnglesMatchMatrix(o, c.what);
    }
    double before[16];
    CopyMatrix4d(o->RotationMatrix, before);
    // Builds the matrix again from the angles. Had the two drifted apart, the object would turn at
    // this point, so the copy taken before must still match.
    o->UpDateRotMatWorld();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(o->RotationMatrix[i], before[i], 1e-6) << c.what << " after a rebuild, element " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RotationInStep,
    ::testing::Values(
        RotationCase{"angles on a top-level object", {{RotationStep::Angles, {0, 0, 90}}}},
        RotationCase{"angles in world on a top-level object", {{RotationStep::AnglesInWorld, {10, 20, 30}}}},
        RotationCase{"an angle array", {{RotationStep::Array, {45, 0, 15}}}},
        RotationCase{"a matrix", {{RotationStep::Matrix, {0, 60, 0}}}},
        RotationCase{"angles, then origin", {{RotationStep::Angles, {0, 0, 45}}, {RotationStep::Origin, {1, 2, 3}}}},
        RotationCase{"angles, then under a rotated parent and back",
                     {{RotationStep::Angles, {0, 0, 90}}, {RotationStep::ToParent, {}}, {RotationStep::ToTop, {}}}},
        RotationCase{"under a parent, then angles in world",
                     {{RotationStep::ToParent, {}}, {RotationStep::AnglesInWorld, {0, 0, 30}}}}));

class TopLevelRotation : public TempDirTest {};

TEST_F(TopLevelRotation, SurvivesAMatrixRebuildASaveAndAReload)
{
    C3dWorld world;
    auto* o = new C3dObjectNode;
    world.AddObject(o, nullptr);
    o->Name = "Head";
    o->SetOrigin(5, 0, 0, 0, 0);
    o->SetRotation(0, 0, 90, 0, 0);
    // The world matrix is made whole from origin and rotation, without a CalcObjectWorld first.
    o->FillMatrices(&world);
    const double local[3] = {1, 0, 0};
    double at[3];
    WorldPoint(o, local, at);
    EXPECT_NEAR(o->WorldMatrix[3], 5, 1e-9);
    EXPECT_NEAR(at[0], 5, 1e-9);
    EXPECT_NEAR(at[1], 1, 1e-9);

    C3dCamera camera;
    CString error;
    ASSERT_TRUE(world.SaveWorldFile(Path("r.zelmdl").c_str(), &camera, &error)) << error.GetString();
    std::unique_ptr<C3dWorld> back(C3dWorld::ReadWorldFile(Path("r.zelmdl").c_str(), &camera, &error, nullptr));
    ASSERT_NE(back, nullptr) << error.GetString();
    C3dObject* head = back->FindObject("Head");
    ASSERT_NE(head, nullptr);
    // The angles themselves must come back, not just a matrix that fits them.
    EXPECT_NEAR(head->Rotation[2], 90, 1e-6);
    ExpectAnglesMatchMatrix(head, "reloaded");
}

} // namespace
