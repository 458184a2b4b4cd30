// The chain builder: its pick steps driven as the view drives them, Compute laying the link copies
// around the wheels, rebuilds, loads, and closing with the model as it was.

#include "editing/ChainModeless.h"

#include "BuilderTestSupport.h"

#include "vexel/3dObjectPart.h"
#include "vexel/3dPoint.h"
#include "vexel/3dToolChain.h"
#include "vexel/AttachBase.h"

#include <array>
#include <cmath>

using namespace dravik;

namespace {

// Stands in for the view's box for typing three numbers. The test sets the reply beforehand
// through answer and value, and reads from asked how often the tool put the question.
struct TypedView : ChainView {
    bool EditTypedValue(double xyz[3]) override {
        ++asked;
        // A cancelled box counts as asked but leaves xyz untouched, so a test can tell whether the
        // tool keeps its old values.
        if (!answer) return false;
        std::copy(value, value + 3, xyz);
        return true;
    }
    bool answer = true;
    double value[3] = {0, 0, 0};
    int asked = 0;
};

// Fixture with two wheels in line on the X axis, a third above them, a plate as parent and a link,
// with the tool already open. The attachment points are the ones the clicks name by index: on a
// wheel, point 0 is the centre and point 1 lies 50 away, giving a radius of 50.
class Chain : public ActiveDocumentTest {
protected:
    void SetUp() override {
        // The base set-up runs first, because Cube adds its objects to the world of the active
        // document.
        ActiveDocumentTest::SetUp();
        wheelA = Cube("WHEEL_A", 0, 0, 0);
        Points(wheelA, {{0, 0, 0}, {50, 0, 0}});
        wheelB = Cube("WHEEL_B", 300, 0, 0);
        Points(wheelB, {{0, 0, 0}, {0, 50, 0}});
        wheelC = Cube("WHEEL_C", 150, 200, 0);
        Points(wheelC, {{0, 0, 0}, {0, 50, 0}});
        plate = Cube("PLATE", 0, 0, -10);
        Points(plate, {{0, 0, 0}});
        Normals(plate, {{0, 0, 1}});
        link = Cube("LINK", 0, 50, 0);
        Points(link, {{0, 0, 0}});
        // An alpha that is neither opaque nor the tool's dimmed 0.3, so that restoring the link's
        // own value can be told from merely setting it opaque.
        link->Color.m_fAlpha = 0.8f;
        // The view is set before the dialog is initialised. Objects a test creates later are
        // therefore new to a tool that is already open.
        tool.SetView(&view);
        tool.OnInitDialog();
    }
    C3dObject* Cube(const char* name, double x, double y, double z) {
        C3dObject* c = Add(new C3dObjectCube, name);
        c->SetOrigin(x, y, z, 0, 1);
        c->UpdateOriginExpr();
        c->UpDateRotMatWorld();
        return c;
    }
    // Replaces the attachment points, given in the object's own coordinates: (0, 50, 0) on WHEEL_B
    // is (300, 50, 0) in the world.
    static void Points(C3dObject* object, std::initializer_list<std::array<double, 3>> points) {
        delete object->AttachmentPoints;
        object->AttachmentPoints = new C3dPointArray;
        for (const auto& p : points)
            object->AttachmentPoints->Add(p[0], p[1], p[2]);
    }
    static void Normals(C3dObject* object, std::initializer_list<std::array<double, 3>> normals) {
        delete object->FaceNormals;
        object->FaceNormals = new C3dPointArray;
        for (const auto& n : normals)
            object->FaceNormals->Add(n[0], n[1], n[2]);
    }
    // One click of the view, as the pick routing hands it over.
    void Click(C3dObject* object, int point, int face) {
        // The request is read once, before any callback, so a callback that moves the step cannot
        // change which others run for this click. An object the step does not take ends the click
        // without advancing. Pass -1 for a point or face the step does not ask for.
        PickRequest request;
        tool.GetPickRequest(request);
        if (!tool.CanPickObject(object)) return;
        int stop = 0;
        if (request.wantObject) tool.OnObjectPicked(object, stop);
        if (request.wantFace) tool.OnFacePicked(face, object->Name);
        if (request.wantFacePoint) tool.OnPointPicked(point, face, object->Name);
        tool.AdvancePickStep();
    }
    // Takes three steps: the centre object, its point 0 as the centre, then its point 1 as the
    // radius point.
    void Wheel(C3dObject* wheel) {
        Click(wheel, -1, -1);
        Click(wheel, 0, -1);
        Click(wheel, 1, -1);
    }
    // Two wheels, the parent face and the link with its connection point.
    void PickAll() {
        Wheel(wheelA);
        Wheel(wheelB);
        Click(plate, -1, -1);
        Click(plate, -1, 0);
        Click(link, -1, -1);
        Click(link, 0, -1);
        // Two wheels take steps 0 to 5, the plate 6 and 7, the link 8 and 9, which leaves 10 as
        // the ready step. A failed ASSERT returns from this helper alone; the calling test runs
        // on.
        ASSERT_EQ(tool.Step, 10);
    }
    void Compute(const char* name, int links) {
        tool.ChainName = name;
        tool.LinkCount = links;
        tool.OnCompute();
    }
    // The translation sits in the last column of a row-major matrix, hence elements 3, 7 and 11.
    // Link copies hang under the plate, so their own origins would not be world positions.
    static std::array<double, 3> WorldPos(C3dObject* o) {
        double m[16];
        o->GetStaticWorldMatrix(m);
        return {m[3], m[7], m[11]};
    }
    int Chains() { return static_cast<int>(World().m_ChainArray.GetSize()); }

    // Declared before the tool so that it is destroyed after it, since the tool was given its
    // address.
    TypedView view;
    CChainModeless tool;
    C3dObject *wheelA = nullptr, *wheelB = nullptr, *wheelC = nullptr, *plate = nullptr, *link = nullptr;
};

TEST_F(Chain, ComputeLaysTheLinkCopiesAroundTheWheelsUnderTheParent) {
    PickAll();
    EXPECT_DOUBLE_EQ(tool.Radii[0], 50);
    EXPECT_DOUBLE_EQ(tool.Radii[1], 50);
    Compute("MAG", 3);
    ASSERT_EQ(tool.Step, kChainDone);
    ASSERT_EQ(Chains(), 1);
    C3dObjectChain* chain = World().GetChainByName("MAG");
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->m_CopiedAmount, 3);
    EXPECT_EQ(chain->m_Parent, plate);
    // A count of 3 includes the picked link itself, so two copies are made, numbered from 1.
    C3dObject* copies[2] = {World().FindObject("LINK_1"), World().FindObject("LINK_2")};
    for (C3dObject* o : {link, copies[0], copies[1]}) {
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->Parent, plate) << o->Name.GetString();
        // On the chain: a wheel rim or a straight run between the wheels.
        const auto p = WorldPos(o);
        // Left of x = 0 the distance is taken from the centre of WHEEL_A, right of x = 300 from
        // that of WHEEL_B, and between them from the X axis. The link at (0, 50, 0) falls in the
        // middle case and gives 50.
        const double d = p[0] < 0 ? std::hypot(p[0], p[1]) : p[0] > 300 ? std::hypot(p[0] - 300, p[1]) : std::fabs(p[1]);
        EXPECT_NEAR(d, 50, 1e-6) << o->Name.GetString();
        EXPECT_NEAR(p[2], 0, 1e-6);
    }
    // The link copies keep the link's own alpha, not the tool's dimming.
    EXPECT_FLOAT_EQ(copies[0]->Color.m_fAlpha, 0.3f);
    tool.OnClose();
    for (C3dObject* o : {link, copies[0], copies[1]})
        EXPECT_FLOAT_EQ(o->Color.m_fAlpha, 0.8f) << o->Name.GetString();
    // Deleting the tool's objects asked nothing.
    EXPECT_EQ(reporter.Unscripted(), 0);
}

TEST_F(Chain, CounterClockwiseRebuildsWithTheNormalNegatedAndOnlyItsOwnCopiesGo) {
    PickAll();
    Compute("MAG", 2);
    C3dObject* firstCopy = World().FindObject("LINK_1");
    ASSERT_NE(firstCopy, nullptr);
    double before[3];
    World().GetChainByName("MAG")->EngineNormal(before);
    EXPECT_NEAR(before[2], 1, 1e-9);
    // Comparing pointers would prove little here, as the rebuilt copy may be allocated at the
    // address of the deleted one. The mark is lost with the old object.
    firstCopy->FileUnit = 77; // marks the copy of the first build
    // Possible because the build with two links made LINK_1 alone.
    Cube("LINK_2", 5, 5, 5); // the user's own object of a copy's name
    tool.CounterClockwise = 1;
    tool.OnCounterClockwise();
    ASSERT_EQ(Chains(), 1);
    double after[3];
    World().GetChainByName("MAG")->EngineNormal(after);
    EXPECT_NEAR(after[2], -1, 1e-9);
    ASSERT_NE(World().FindObject("LINK_1"), nullptr);
    EXPECT_NE(World().FindObject("LINK_1")->FileUnit, 77);
    EXPECT_NE(World().FindObject("LINK_2"), nullptr);
    // Three links would take the user's LINK_2 name: refused, nothing changes.
    C3dObject* copy = World().FindObject("LINK_1");
    tool.LinkCount = 3;
    tool.OnCompute();
    EXPECT_NE(reporter.LastText().Find("LINK_2"), -1);
    EXPECT_EQ(World().FindObject("LINK_1"), copy);
    EXPECT_EQ(tool.ChainList.size(), 1u);
}

TEST_F(Chain, ComputeIsRefusedWithNothingMade) {
    struct Case {
        const char* name;
        bool unfinishedWheel;
        const char* message;
    };
    // A chain the tool did not make, present throughout: the count must stay at 1 after each
    // refusal, and its name serves the duplicate case.
    World().m_ChainArray.Add(new C3dObjectChain);
    static_cast<C3dObjectChain*>(World().m_ChainArray[0])->m_Name = "OLD";
    for (const Case& c : {Case{"", false, kChainNoName}, Case{"OLD", false, kChainNameTaken},
                          Case{"A<B", false, "<"}, Case{"NEXT", true, kChainUnfinished}}) {
        // Each case starts again from step 0, since the clicks of PickAll depend on the current
        // step.
        tool.OnReset();
        PickAll();
        if (c.unfinishedWheel) {
            // Opens a third wheel from the ready step. With its centre point and radius missing,
            // Compute must refuse although the first two wheels are complete.
            tool.OnNextCenter();
            Click(wheelC, -1, -1); // centre object only
        }
        Compute(c.name, 2);
        EXPECT_NE(reporter.LastText().Find(c.message), -1) << c.name;
        EXPECT_EQ(Chains(), 1) << c.name;
        EXPECT_EQ(World().FindObject("LINK_1"), nullptr) << c.name;
        EXPECT_TRUE(tool.ChainIsNew) << c.name;
    }
}

TEST_F(Chain, RadiusStepsByPickAndByTyping) {
    // A radius point on the centre: 173 and back to the radius step in mode Pick.
    Click(wheelA, -1, -1);
    Click(wheelA, 0, -1);
    tool.OnModeChanged(kChainFirstRadiusMode, 0);
    Click(wheelA, 0, -1);
    EXPECT_STREQ(reporter.LastText().GetString(), kChainRadiusOnCentre);
    // Click still calls AdvancePickStep after the refused point, so step 2 shows that the refusal
    // holds the step.
    EXPECT_EQ(tool.Step, 2);
    EXPECT_EQ(tool.FirstRadiusPointMode, 0);
    // A wheel gets its attachment when its radius is accepted, not when its centre is picked.
    EXPECT_TRUE(tool.CenterAttachments.empty());
    // Typed: -1 is refused and gives 0; 25 completes the wheel.
    tool.OnRadiusTyped(true, -1);
    EXPECT_STREQ(reporter.LastText().GetString(), kChainRadiusNotPositive);
    EXPECT_EQ(tool.Radii[0], 0);
    EXPECT_EQ(tool.Step, 2);
    tool.OnRadiusTyped(true, 25);
    EXPECT_EQ(tool.Step, 3);
    EXPECT_EQ(tool.Radii[0], 25);
    EXPECT_EQ(tool.CenterAttachments.size(), 1u);
    // A radius typed at a later step is kept; the step stays.
    Wheel(wheelB);
    ASSERT_EQ(tool.Step, 6);
    // True addresses the first wheel: Radii[0] changes though the second was finished last. The
    // attachment count staying at 2 shows the wheel is updated, not added again.
    tool.OnRadiusTyped(true, 40);
    EXPECT_EQ(tool.Step, 6);
    EXPECT_EQ(tool.Radii[0], 40);
    EXPECT_EQ(tool.CenterAttachments.size(), 2u);
}

TEST_F(Chain, TypedPointsAreWorldPointsAndCancelKeepsTheStep) {
    Click(wheelB, -1, -1);
    view.answer = false;
    tool.OnModeChanged(kChainFirstCenterMode, 5);
    EXPECT_EQ(view.asked, 1);
    EXPECT_EQ(tool.Step, 1);
    EXPECT_EQ(tool.TypedValues[0][0], 0);
    view.answer = true;
    view.value[0] = 310, view.value[1] = 0, view.value[2] = 0;
    tool.OnModeChanged(kChainFirstCenterMode, 5);
    ASSERT_EQ(tool.Step, 2);
    Click(wheelB, 1, -1); // (300, 50, 0) in the world
    ASSERT_EQ(tool.Step, 3);
    EXPECT_NEAR(tool.CenterAttachments[0]->m_Point[0], 310, 1e-9);
    // From the typed centre (310, 0, 0) to (300, 50, 0) is 10 across and 50 up, about 50.99. Read
    // as local to WHEEL_B, the centre would lie at x = 610.
    EXPECT_NEAR(tool.Radii[0], std::hypot(10.0, 50.0), 1e-9);
    // A zero vector for the parent face is refused with 167 and nothing stored.
    Wheel(wheelA);
    Click(plate, -1, -1);
    ASSERT_EQ(tool.Step, 7);
    view.value[0] = view.value[1] = view.value[2] = 0;
    tool.OnModeChanged(kChainParentFaceMode, 2);
    EXPECT_STREQ(reporter.LastText().GetString(), kChainBadDirection);
    EXPECT_EQ(tool.Step, 7);
}

TEST_F(Chain, StepsPickOnlyWhatTheyTakeAndBackUndoes) {
    Wheel(wheelA);
    Wheel(wheelB);
    Click(plate, -1, -1);
    Click(plate, -1, 0);
    ASSERT_EQ(tool.Step, 8);
    // The plate is already the parent, so it can be neither clicked as a link nor found in the
    // list of candidates.
    EXPECT_EQ(tool.CanPickObject(plate), 0);
    for (const ChainListEntry& e : tool.ChildList)
        EXPECT_NE(e.object, plate);
    Click(link, -1, -1);
    Click(link, 0, -1);
    tool.OnAddChild();
    // A further chained object needs its object click alone; there is no second connection point,
    // and the tool is ready again at once.
    Click(wheelC, -1, -1);
    ASSERT_EQ(tool.Step, 10);
    ASSERT_EQ(tool.ChainedObjects.size(), 2u);
    tool.OnDeleteChild();
    // In delete mode the first link, which carries the connection point, cannot be picked; the
    // added wheelC can.
    EXPECT_EQ(tool.CanPickObject(link), 0);
    // The answer has to be queued before the click, because the click itself raises the question.
    reporter.Answer(IDYES);
    Click(wheelC, -1, -1);
    EXPECT_EQ(tool.ChainedObjects.size(), 1u);
    EXPECT_EQ(tool.Step, 10);
    // Back from the ready step to the link object.
    tool.OnBack();
    EXPECT_EQ(tool.Step, 9);
    EXPECT_TRUE(tool.ChainedObjects.empty());
    EXPECT_EQ(tool.LedOf(9), ChainLed::Current);
    EXPECT_EQ(tool.LedOf(8), ChainLed::Done);
    EXPECT_TRUE(tool.ControlEnabled(kChainConnectionMode));
    EXPECT_FALSE(tool.ControlEnabled(kChainCompute));
}

TEST_F(Chain, LoadingAChainStandsReadyAndReplacesOnlyItsOwnObjects) {
    C3dObject* holder = Cube("HOLDER", 0, 0, 40);
    Points(holder, {{0, 0, 0}});
    Normals(holder, {{0, 0, 1}});
    // Sits under the same holder as the tool the chain will create, so telling the two apart by
    // parent would fail.
    C3dObject* userTool = Add(new C3dObjectTool, "MY_TOOL", holder);
    Wheel(wheelA);
    Wheel(wheelB);
    tool.OnNextCenter();
    Wheel(wheelC);
    Click(plate, -1, -1);
    Click(plate, -1, 0);
    Click(link, -1, -1);
    Click(link, 0, -1);
    tool.OnAddTool();
    ASSERT_EQ(tool.Step, 11);
    Click(holder, -1, -1);
    Click(holder, 0, -1);
    Click(holder, -1, 0);
    ASSERT_EQ(tool.Step, 10);
    Compute("THREE", 2);
    ASSERT_EQ(Chains(), 1);
    ASSERT_EQ(tool.CreatedObjects.size(), 2u); // the tool and LINK_1
    // Copied as text, because the recompute below deletes the object it belongs to.
    const CString madeTool = tool.CreatedObjects[0]->Name;
    EXPECT_EQ(tool.CreatedObjects[0]->Parent, holder);
    EXPECT_EQ(reporter.Boxes().size(), 0u) << reporter.LastText().GetString();
    // The tool sits on the holder's point with its Z axis along the holder's face.
    const auto at = WorldPos(tool.CreatedObjects[0]);
    EXPECT_NEAR(at[0], 0, 1e-6);
    EXPECT_NEAR(at[2], 40, 1e-6);
    // Unlike OnReset, OnNew lets go of the finished chain and leaves it and its copies in the
    // world, where it can be loaded again.
    tool.OnNew();
    EXPECT_TRUE(tool.ChainName.IsEmpty());
    EXPECT_NE(World().FindObject("LINK_1"), nullptr);
    ASSERT_NE(World().GetChainByName("THREE"), nullptr);
    World().GetChainByName("THREE")->m_ChainFlag = 1;
    tool.OnLoadChain(0);
    EXPECT_EQ(tool.Step, kChainDone);
    EXPECT_EQ(tool.ChainFlag, 1); // taken over from the chain loaded
    EXPECT_EQ(tool.WheelCount, 3);
    EXPECT_EQ(tool.CenterObjects.size(), 3u);
    EXPECT_EQ(tool.Radii.size(), 3u);
    EXPECT_FALSE(tool.ChainIsNew);
    // Compute deletes what CreatedObjects holds before rebuilding, so a user's object listed here
    // by the load would be lost.
    EXPECT_EQ(std::count(tool.CreatedObjects.begin(), tool.CreatedObjects.end(), userTool), 0);
    tool.OnCompute();
    EXPECT_NE(World().FindObject(userTool), nullptr);
    EXPECT_EQ(Chains(), 1);
    ASSERT_NE(World().GetChainByName("THREE"), nullptr);
    EXPECT_EQ(World().GetChainByName("THREE")->m_ChainFlag, 1); // and handed to the chain rebuilt
    // The new tool took the number of the one deleted.
    ASSERT_FALSE(tool.CreatedObjects.empty());
    EXPECT_STREQ(tool.CreatedObjects[0]->Name.GetString(), madeTool.GetString());
}

TEST_F(Chain, ClosingOrResettingLeavesTheModelAsItWas) {
    PickAll();
    // An object added while the tool is open keeps its own alpha when it closes.
    C3dObject* late = Cube("LATE", 1, 1, 1);
    late->Color.m_fAlpha = 0.6f;
    tool.OnReset();
    EXPECT_EQ(tool.Step, 0);
    PickAll();
    Compute("MAG", 3);
    // After a Compute, resetting also removes the chain and the copies it made.
    tool.OnReset();
    EXPECT_EQ(Chains(), 0);
    EXPECT_EQ(World().FindObject("LINK_1"), nullptr);
    EXPECT_EQ(World().FindObject("LINK_2"), nullptr);
    PickAll();
    // Closes with the picks complete but nothing computed, so the alphas must be restored without
    // a build having taken place.
    tool.OnClose();
    EXPECT_FLOAT_EQ(link->Color.m_fAlpha, 0.8f);
    EXPECT_FLOAT_EQ(wheelA->Color.m_fAlpha, 1.0f);
    EXPECT_FLOAT_EQ(late->Color.m_fAlpha, 0.6f);
    EXPECT_EQ(doc->ChainPicking, 0);
    EXPECT_EQ(doc->ChainTool, nullptr);
}

TEST(ChainToolNumber, IsTheNumberAfterTheLastUnderscore) {
    // -1 means no number: the text after the last underscore is not numeric or is empty, or there
    // is no underscore. TOOL_A_12 gives 12 because earlier underscores are ignored.
    const std::pair<const char*, int> cases[] = {{"TOOL_3", 3}, {"TOOL_A_12", 12}, {"TOOL_x", -1}, {"TOOL", -1}, {"T_", -1}};
    for (const auto& [name, number] : cases)
        EXPECT_EQ(CChainModeless::ToolNumberOfName(name), number) << name;
}

} // namespace
