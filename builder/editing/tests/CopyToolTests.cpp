// The copy tool: numbered copies with their subtrees and duplicated axes, the circle page turning
// copies about an axis, the matrix page laying them out, and stepping back, resetting and New.
#include "BuilderTestSupport.h"

#include "editing/CopyTool.h"

#include "vexel/3dObjectEngin.h"
#include "vexel/3dPoint.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>

using namespace dravik;

namespace {

// The page fixtures below derive from this one and hand the inherited state to their page. As a
// base member it is constructed before those pages and destroyed after them, so the state a page
// was given outlives it.
class Copies : public ActiveDocumentTest {
protected:
    // The coordinates are relative to the parent when there is one. The origin has to be set
    // before the expression and the world matrix are refreshed from it, because WorldPos reads the
    // matrix, not the origin.
    C3dObject* Cube(const char* name, double x, double y, double z, C3dObject* parent = nullptr) {
        C3dObject* c = Add(new C3dObjectCube, name, parent);
        c->SetOrigin(x, y, z, 0, 1);
        c->UpdateOriginExpr();
        c->UpDateRotMatWorld();
        return c;
    }
    // The axis is both attached to its object and appended to the world's engine list, as the same
    // pointer, so a lookup by either way meets one axis. A null object leaves it in the list only.
    C3dObjectEngin* Axis(C3dObject* on, const char* name, unsigned index, const char* slave = "") {
        auto* axis = new C3dObjectEnginRotary;
        axis->m_Name = axis->m_RegName = name;
        axis->m_Index = index;
        axis->m_SlaveExpr = slave;
        if (on) on->Engine = axis;
        World().m_EngineList.Append(axis);
        return axis;
    }
    static std::array<double, 3> WorldPos(C3dObject* o) {
        double m[16];
        o->GetStaticWorldMatrix(m);
        // The translation is the fourth column of a matrix stored row by row, hence the elements
        // 3, 7 and 11.
        return {m[3], m[7], m[11]};
    }
    // Gives null for a name that is not in the world, which the tests use to show that a copy is
    // gone.
    C3dObject* Find(const char* name) { return World().FindObject(name); }
    CopyToolState state;
};

// Object names and axis names are numbered separately. The copy is asked for as number 1 and
// becomes ARM_1, yet its axis becomes X_3 because X_1 and X_2 are already in the engine list.
TEST_F(Copies, ACopyTakesItsSubtreeAndDuplicatesEveryAxis) {
    C3dObject* base = Cube("BASE", 0, 0, 0);
    C3dObject* arm = Cube("ARM", 5, 0, 0, base);
    C3dObject* bolt = Cube("BOLT", 1, 0, 0, arm);
    Cube("BOLT_1", 50, 50, 50); // an object that already has the name a descendant's copy takes
    Axis(arm, "X", 3);
    // The expression mixes a reference to an axis inside the copied subtree (X), one that has no
    // axis here (Z) and one that only shares its first letter (XB). Just the first may change.
    Axis(bolt, "Y", 2, "MACHINE.X*2+MACHINE.Z+MACHINE.XB");
    // The highest index, 9, belongs to X_1 and not to the highest number, so an index taken from
    // the last numbered axis would collide.
    Axis(Cube("SLIDE_1", 0, 0, 9), "X_1", 9);
    Axis(Cube("SLIDE_2", 0, 0, 19), "X_2", 4);
    Axis(Cube("OTHER", 0, 9, 0), "XB", 1);
    C3dObject* copy = MakeNumberedCopy(doc.get(), arm, 1, state.nextAxisIndex);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->Name.GetString(), "ARM_1");
    EXPECT_EQ(copy->Parent, base);
    // The copied children hang under the copy, so the check reaches the bolt through its parent. A
    // lookup by name would be ambiguous, as another BOLT_1 exists.
    ASSERT_EQ(copy->Children.GetCount(), 1);
    C3dObject* boltCopy = copy->Children.GetAt(0);
    EXPECT_STREQ(boltCopy->Name.GetString(), "BOLT_1");
    ASSERT_NE(copy->Engine, nullptr);
    ASSERT_NE(boltCopy->Engine, nullptr);
    EXPECT_STREQ(copy->Engine->m_Name.GetString(), "X_3");
    EXPECT_STREQ(copy->Engine->m_RegName.GetString(), "X_3");
    EXPECT_GT(copy->Engine->m_Index, 9u);
    // The axes of one copy must not share an index either: the child's is taken after the parent's
    // and lies above it.
    EXPECT_GT(boltCopy->Engine->m_Index, copy->Engine->m_Index);
    EXPECT_STREQ(boltCopy->Engine->m_Name.GetString(), "Y_1");
    // The bolt's copy follows the duplicated arm axis, so both copies move together instead of the
    // bolt following the original arm.
    EXPECT_STREQ(boltCopy->Engine->m_SlaveExpr.GetString(), "MACHINE.X_3*2+MACHINE.Z+MACHINE.XB");
    EXPECT_EQ(arm->Engine->m_SlaveExpr, CString()); // the source keeps its own
    // Taking the copy out takes its axes too.
    const int axes = World().m_EngineList.GetCount();
    DeleteCopy(doc.get(), copy);
    EXPECT_EQ(World().FindObject(copy), nullptr);
    // The count was taken with the copy in place, so two fewer means that both the arm's and the
    // bolt's duplicated axes left the list.
    EXPECT_EQ(World().m_EngineList.GetCount(), axes - 2);
    EXPECT_EQ(reporter.Unscripted(), 0);
    // Objects of no copyable kind give none.
    EXPECT_EQ(CreateNumberedCopy(&World(), Add(new C3dObjectNode, "GROUP"), 1), nullptr);
}

// The hub provides exactly one vertex, at the origin, and one face normal, along +Z. Picking them
// makes the Z axis through the origin the turning axis, which lets the tests compute positions
// with plain sine and cosine.
class Circle : public Copies {
protected:
    void SetUp() override {
        // The base setup has to run first, since Cube adds to the world it prepares; the page is
        // opened last, when the hub is complete.
        Copies::SetUp();
        hub = Cube("HUB", 0, 0, 0);
        // The object's pointer is about to be replaced, so the old array is deleted first;
        // otherwise it would leak. The same goes for the normals.
        delete hub->AttachmentPoints;
        hub->AttachmentPoints = new C3dPointArray;
        hub->AttachmentPoints->Add(0, 0, 0);
        delete hub->FaceNormals;
        hub->FaceNormals = new C3dPointArray;
        hub->FaceNormals->Add(0, 0, 1);
        page.OnInitDialog();
    }
    // Plays one mouse click the way the page expects it: ask what is wanted, let the page refuse
    // the object, deliver just the wanted parts, then advance. The request is read once before any
    // handler runs, so a handler that changes the page cannot alter what this click delivers. A
    // refused object does not advance the step.
    void Click(C3dObject* object, int point, int face) {
        PickRequest request;
        page.GetPickRequest(request);
        if (!page.CanPickObject(object)) return;
        int stop = 0;
        if (request.wantObject) page.OnObjectPicked(object, stop);
        if (request.wantFace) page.OnFacePicked(face, object->Name);
        if (request.wantFacePoint) page.OnPointPicked(point, face, object->Name);
        page.AdvancePickStep();
    }
    // Object, centre object, centre vertex 0 of the hub, the hub's face 0 as the axis.
    void Pick(C3dObject* object) {
        // Four accepted clicks bring a freshly reset page from step 0 to step 4, where it can
        // compute. The -1 stands for a part that this click does not supply.
        Click(object, -1, -1);
        Click(hub, -1, -1);
        Click(hub, 0, -1);
        Click(hub, -1, 0);
    }
    C3dObject* hub = nullptr;
    CCopyCircle page{state};
};

// The source lies at distance 10 on the X axis in each case, so a copy at angle t must stand at
// (10 cos t, 10 sin t). For three copies that is (0, 10), (-10, 0) and (0, -10).
TEST_F(Circle, CopiesAreTurnedEvenlyAboutTheAxis) {
    struct Case {
        int count;
        bool child;
        std::vector<double> angles;
    };
    C3dObject* holder = Cube("HOLDER", 4, 0, 0);
    const Case cases[] = {{1, false, {180}}, {3, false, {90, 180, 270}}, {3, true, {90, 180, 270}}};
    int run = 0;
    for (const Case& c : cases) {
        // A fresh source name for each run keeps the copy numbers starting at 1, whatever earlier
        // runs did.
        const CString name = c.child ? "SPOKE" : run == 0 ? "ARM" : "ROD";
        // The child sits at 6 under a holder at 4, which is 10 in the world, so the same expected
        // positions also prove that the parent's offset is taken into account.
        C3dObject* object = c.child ? Cube(name, 6, 0, 0, holder) : Cube(name, 10, 0, 0);
        page.OnReset();
        Pick(object);
        // Reaching 4 shows that none of the picks was refused; without this check a refused click
        // would show up later as a confusing position error.
        ASSERT_EQ(page.Step, 4);
        page.Count = c.count;
        page.OnCompute();
        ASSERT_EQ(page.Step, 5);
        for (size_t j = 0; j < c.angles.size(); ++j) {
            CString copyName;
            copyName.Format("%s_%d", name.GetString(), static_cast<int>(j) + 1);
            C3dObject* copy = World().FindObject(copyName);
            ASSERT_NE(copy, nullptr) << copyName.GetString();
            const double t = c.angles[j] * 3.14159265358979323846 / 180;
            const auto p = WorldPos(copy);
            EXPECT_NEAR(p[0], 10 * std::cos(t), 1e-6) << copyName.GetString();
            EXPECT_NEAR(p[1], 10 * std::sin(t), 1e-6) << copyName.GetString();
            // The remainder folds whole turns away, so a rotation stored as -90 matches an
            // expected 270: the difference of -360 becomes 0.
            EXPECT_NEAR(std::remainder(copy->Rotation[2] - c.angles[j], 360), 0, 1e-6) << copyName.GetString();
            // A copy stays beside its source: under the same holder for a child, at the top level
            // otherwise.
            EXPECT_EQ(copy->Parent, c.child ? holder : nullptr);
        }
        if (c.child) {
            EXPECT_EQ(object->Parent, holder);
        }
        ++run;
    }
}

TEST_F(Circle, BackDeletesARunNewKeepsItAndResetLetsThePicksGo) {
    C3dObject* arm = Cube("ARM", 10, 0, 0);
    Pick(arm);
    page.Count = 2;
    page.OnCompute();
    ASSERT_NE(Find("ARM_2"), nullptr);
    // Back undoes the computed run but keeps the picks, which is why the next compute can follow
    // at once without clicking again.
    page.OnBack();
    EXPECT_EQ(page.Step, 4);
    EXPECT_EQ(Find("ARM_1"), nullptr);
    EXPECT_EQ(Find("ARM_2"), nullptr);
    page.OnCompute();
    // New ends the run without deleting it. From here on ARM_1 and ARM_2 no longer belong to the
    // current run, and the later reset must leave them.
    page.OnNew();
    EXPECT_EQ(page.Step, 0);
    EXPECT_EQ(page.Object, nullptr);
    Pick(arm);
    // The count is not set again, so it is still 2 and this run makes ARM_3 and ARM_4.
    page.OnCompute();
    EXPECT_NE(Find("ARM_1"), nullptr);
    EXPECT_NE(Find("ARM_4"), nullptr); // the second run numbers on
    page.OnReset();
    EXPECT_EQ(Find("ARM_3"), nullptr);
    EXPECT_NE(Find("ARM_1"), nullptr);
    EXPECT_EQ(page.Object, nullptr);
    EXPECT_EQ(page.CentreObject, nullptr);
    // Clicks at the ready step change nothing.
    Pick(arm);
    // The step must stay at 4 even though the helper sends a whole click; a step forward here
    // would look like a finished compute.
    Click(arm, 0, 0);
    EXPECT_EQ(page.Step, 4);
}

class Matrix : public Copies {
protected:
    void SetUp() override {
        Copies::SetUp();
        page.OnInitDialog();
    }
    CCopyMatrix page{state};
};

// The copies are checked by name as well as by place, so a wrong order fails even when the set of
// positions is right. The source stands at the origin, which makes the expected positions equal to
// the offsets.
TEST_F(Matrix, RowsAndColumnsInTheirOrderAndResetDeletesTheRun) {
    struct Case {
        int rows, columns;
        bool addColumn;
        std::vector<std::array<double, 3>> at;
    };
    // The last case sets four columns but leaves the column switched off, so the column count must
    // have no effect and one row copy remains.
    const Case cases[] = {{2, 0, false, {{10, 0, 0}, {20, 0, 0}}},
                          {1, 1, true, {{10, 0, 0}, {0, 5, 0}, {10, 5, 0}}},
                          {1, 4, false, {{10, 0, 0}}}};
    C3dObject* box = Cube("BOX", 0, 0, 0);
    for (const Case& c : cases) {
        // Deletes the previous case's run, so that the names begin at BOX_1 again.
        page.OnReset();
        page.OnObjectSelected(1);
        ASSERT_EQ(page.Object, box);
        page.RowCount = c.rows;
        page.RowDistance = 10;
        // The first argument chooses the row (false) or the column (true). Mode 1 lays copies
        // along X and mode 2 along Y, as the expected positions show.
        page.OnDirectionModeChanged(false, 1);
        page.ColumnCount = c.columns;
        page.ColumnDistance = 5;
        page.OnAddColumn(c.addColumn);
        page.OnDirectionModeChanged(true, 2);
        page.OnCompute();
        EXPECT_STREQ(page.Status.GetString(), "Completed.");
        for (size_t k = 0; k < c.at.size(); ++k) {
            CString name;
            name.Format("BOX_%d", static_cast<int>(k) + 1);
            C3dObject* copy = World().FindObject(name);
            ASSERT_NE(copy, nullptr) << name.GetString();
            const auto p = WorldPos(copy);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(p[static_cast<size_t>(i)], c.at[k][static_cast<size_t>(i)], 1e-9) << name.GetString();
        }
        CString after;
        // Looks for one name past the expected run: after two copies BOX_3 must not exist, which
        // catches a surplus copy.
        after.Format("BOX_%d", static_cast<int>(c.at.size()) + 1);
        EXPECT_EQ(World().FindObject(after), nullptr);
    }
    page.OnReset();
    EXPECT_EQ(Find("BOX_1"), nullptr);
    // New keeps a run and the next continues its numbering.
    page.OnObjectSelected(1);
    page.RowCount = 1;
    page.RowDistance = 10;
    page.OnCompute();
    page.OnNew();
    page.OnObjectSelected(1);
    page.RowCount = 1;
    page.RowDistance = 20;
    page.OnCompute();
    EXPECT_NE(Find("BOX_1"), nullptr);
    ASSERT_NE(Find("BOX_2"), nullptr);
    // The distance counts from the source, not from the kept copy: BOX_2 stands at 20, where
    // measuring from BOX_1 at 10 would give 30.
    EXPECT_NEAR(WorldPos(Find("BOX_2"))[0], 20, 1e-9);
}

// The LEDs and the shown items follow the steps: the distance object while a distance is picked,
// the direction object and its point LEDs while a direction is picked on an object.
TEST_F(Matrix, LedsAndShownItemsFollowTheSteps) {
    C3dObject* plate = Cube("PLATE", 0, 0, 0);
    delete plate->FaceNormals;
    plate->FaceNormals = new C3dPointArray;
    // The single normal along Y is what the face pick at the end must hand over as the row
    // direction.
    plate->FaceNormals->Add(0, 1, 0);
    page.OnReset();
    // The numbers 2709 to 2711 occur in both lists because those controls are checked for their
    // LED state and for being shown.
    const int rowLeds[] = {kMatObjectLed, 2726, 2727, 2728, 2729, 2730, 2709, 2710, 2711};
    const int rowItems[] = {kMatRowDistanceObjectList, kMatRowDirectionObjectList, 2709, 2710, 2711};
    // The cases build on each other: an action starts from what the one before left, so they
    // cannot be reordered or run alone. In the LED columns a step goes from 1 while it is awaited
    // to 2 once it is done, and 0 is idle.
    struct Case {
        const char* what;
        std::function<void()> act;
        int leds[9];
        bool shown[5];
    };
    const Case cases[] = {
        {"opened", [] {}, {1, 0, 0, 0, 0, 0, 0, 0, 0}, {false, false, false, false, false}},
        {"object", [&] { page.OnObjectSelected(1); }, {2, 0, 0, 0, 0, 0, 0, 0, 0}, {false, false, false, false, false}},
        {"distance Pick", [&] { page.OnDistanceModeChanged(false, 0); }, {2, 1, 0, 0, 0, 0, 0, 0, 0},
         {true, false, false, false, false}},
        {"distance object", [&] { page.OnDistanceObjectSelected(false, 1); }, {2, 2, 1, 0, 0, 0, 0, 0, 0},
         {true, false, false, false, false}},
        {"three points", [&] { page.OnDirectionModeChanged(false, 4); }, {2, 2, 1, 0, 1, 1, 0, 0, 0},
         {true, true, true, true, true}},
        {"its object", [&] { page.OnDirectionObjectSelected(false, 1); }, {2, 2, 1, 0, 1, 2, 1, 0, 0},
         {true, true, true, true, true}},
        {"face Pick", [&] { page.OnDirectionModeChanged(false, 0); }, {2, 2, 1, 0, 1, 1, 0, 0, 0},
         {true, true, false, false, false}},
        {"face picked", [&] {
             // Changing the direction mode put the object step back to 1, so the object has to be
             // chosen again before its face can be picked.
             page.OnDirectionObjectSelected(false, 1);
             page.OnFacePicked(0, "PLATE");
         }, {2, 2, 1, 0, 2, 0, 0, 0, 0}, {true, false, false, false, false}},
        {"reset", [&] { page.OnReset(); }, {1, 0, 0, 0, 0, 0, 0, 0, 0}, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        c.act();
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(page.LedState(rowLeds[i]), c.leds[i]) << c.what << " LED " << rowLeds[i];
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(page.ControlShown(rowItems[i]), c.shown[i]) << c.what << " item " << rowItems[i];
    }
    // The face picked gave the direction; the distance list kept its object; the column was never touched.
    page.OnObjectSelected(1);
    page.OnDistanceModeChanged(false, 0);
    page.OnDistanceObjectSelected(false, 1);
    // Element 0 is the row's and element 1 the column's.
    EXPECT_EQ(page.DistanceObjectIndex[0], 1);
    EXPECT_EQ(page.DistanceObjectIndex[1], 0);
    page.OnDirectionModeChanged(false, 0);
    page.OnDirectionObjectSelected(false, 1);
    page.OnFacePicked(0, "PLATE");
    EXPECT_NEAR(page.RowDirection[1], 1, 1e-9);
    // A picked face replaces the Pick mode 0 that was set above with mode 6.
    EXPECT_EQ(page.RowDirectionMode, 6);
    EXPECT_EQ(page.LedState(2734), 0);
    EXPECT_FALSE(page.ControlShown(kMatColumnDistanceObjectList));
}

} // namespace
