// The pick machines of the linear and rotary pages, driven as the view drives them.

#include "MotionPages.h"

#include "BuilderTestSupport.h"

#include "vexel/3dObjectPart.h"
#include "vexel/3dObjectTrack.h"
#include "vexel/AttachBase.h"

using namespace dravik;

namespace {

// Plays the view's part in picking: it asks a page what it wants, then delivers an object, a point
// or a face, until the page has enough picks to compute a direction or a centre. The result
// appears in the page's texts and in the engine of the edited object. Three cubes at different
// placements share one world, so a computation that forgets an origin gives a visibly wrong
// number. The object under edit is the slide, picked in SetUp before a page is used; the others
// supply points.
struct RecordingPageView : IMotionPageView {
    void UpdateControls() override { ++updates; }
    int updates = 0;
};

class Pages : public ActiveDocumentTest {
protected:
    void SetUp() override {
        ActiveDocumentTest::SetUp();
        base = Add(new C3dObjectCube, "BASE");
        riser = Add(new C3dObjectCube, "RISER");
        Place(riser, 0, 0, 10);
        slide = Add(new C3dObjectCube, "SLIDE");
        Place(slide, 1, 2, 3);
        // Points are given in each object's own coordinates. The riser stands at z = 10, so its
        // first point (0, 10, -10) is (0, 10, 0) in the world.
        Points(base, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}});
        Points(riser, {{0, 10, -10}, {0, 0, 0}});
        dialog = std::make_unique<CMotionModeless>();
        dialog->OnInitDialog();
        // The pages hold plain pointers to the view, so it has to outlive the dialog.
        linear().SetView(&view);
        rotary().SetView(&view);
        int stop = 0;
        // This pick gives the slide its linear engine, without which the pages would have nothing
        // to edit.
        dialog->OnObjectPicked(slide, stop);
    }
    void TearDown() override {
        dialog.reset();
        ActiveDocumentTest::TearDown();
    }
    // The parametric solve takes the origin from its texts.
    static void Place(C3dObject* object, double x, double y, double z) {
        const double v[3] = {x, y, z};
        for (int i = 0; i < 3; ++i) {
            object->Origin[i] = v[i];
            object->OriginExpr[i].Format("%g", v[i]);
        }
    }
    // The object owns its point array, so the old one is deleted before a new one takes its place.
    static void Points(C3dObject* object, std::initializer_list<std::array<double, 3>> points) {
        delete object->AttachmentPoints;
        object->AttachmentPoints = new C3dPointArray;
        for (const auto& p : points)
            object->AttachmentPoints->Add(p[0], p[1], p[2]);
    }
    // The cast rests on the page order: 0 is linear, 1 is rotary.
    CMotionLinear& linear() { return static_cast<CMotionLinear&>(dialog->TabHost->Page(0)); }
    CMotionRotary& rotary() { return static_cast<CMotionRotary&>(dialog->TabHost->Page(1)); }
    // One click of the view: object (when asked), then point and face as the request says.
    void Click(PickTargetProtocol& page, C3dObject* object, int point) {
        // The request is read once, before the page is told anything. Point and face of the same
        // click therefore both arrive even when the point changes what the page wants next.
        PickRequest request;
        page.GetPickRequest(request);
        int stop = 0;
        if (request.wantObject) {
            ASSERT_EQ(page.CanPickObject(object), 1);
            page.OnObjectPicked(object, stop);
            // A click that chooses the object ends here, so a full point pick takes two clicks.
            return;
        }
        if (request.wantFacePoint) page.OnPointPicked(point, -1, object->Name);
        if (request.wantFace) page.OnFacePicked(-1, object->Name);
    }
    CString Texts(const CString (&t)[3]) { return t[0] + "," + t[1] + "," + t[2]; }
    // A function that returns a value cannot use ASSERT, so the callers check for null themselves.
    C3dObjectEnginRotary* MakeRotary() {
        EXPECT_TRUE(dialog->OnOptionChosen(RowAxisType, 1));
        return dynamic_cast<C3dObjectEnginRotary*>(slide->Engine);
    }

    RecordingPageView view;
    std::unique_ptr<CMotionModeless> dialog;
    C3dObject *base = nullptr, *riser = nullptr, *slide = nullptr;
};

TEST_F(Pages, PickRequestsFollowModeAndChosenObject) {
    struct Case {
        int mode;
        bool objectChosen;
        PickRequest expected;
    };
    // Without an object the modes listed here ask for one, even the typed vector. With an object
    // chosen, the fixed axis and the typed vector need nothing more, while the point modes want a
    // face along with each point.
    const Case cases[] = {
        {DirPick, false, {1, 0, 0, 0}},       {DirPick, true, {0, 1, 0, 0}},
        {DirX, true, {0, 0, 0, 0}},           {DirThreePoints, true, {0, 1, 0, 1}},
        {DirTwoPoints, true, {0, 1, 0, 1}},   {DirVectorEdit, true, {0, 0, 0, 0}},
        {DirVectorEdit, false, {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Mode and flag are set directly, so just the request is tested and no mode change handler
        // runs.
        linear().DirectionMode = c.mode;
        linear().DirectionObjectChosen = c.objectChosen;
        PickRequest request;
        linear().GetPickRequest(request);
        EXPECT_EQ(request.wantObject, c.expected.wantObject) << c.mode;
        EXPECT_EQ(request.wantFace, c.expected.wantFace) << c.mode;
        EXPECT_EQ(request.wantFacePoint, c.expected.wantFacePoint) << c.mode;
    }
    // The rotary page asks nothing before a direction or centre mode is chosen.
    PickRequest request;
    rotary().GetPickRequest(request);
    EXPECT_EQ(request.wantObject + request.wantFace + request.wantFacePoint, 0);
    // Target 1 is the centre; with it set, the centre mode decides the request and not the
    // direction mode.
    rotary().PickTarget = 1;
    rotary().CentreMode = CentreTwoPoints;
    rotary().CentreObjectChosen = true;
    rotary().GetPickRequest(request);
    EXPECT_EQ(request.wantFacePoint, 1);
}

TEST_F(Pages, ThreePointsOnTwoPlacementsCompleteOnTheFaceAfterTheThirdPoint) {
    CMotionLinear& page = linear();
    page.OnDirectionModeChange(DirThreePoints);
    EXPECT_TRUE(page.Control(kDirectionLeds[2]).shown);
    // The world points are (0,0,0), (10,0,0) and (0,10,0), whose cross product is +Z. If the
    // riser's own origin were left out, its point would be (0,10,-10) and the normal would tilt to
    // about (0, 0.707, 0.707).
    const std::pair<C3dObject*, int> picks[] = {{base, 0}, {base, 1}, {riser, 0}};
    for (int k = 0; k < 3; ++k) {
        // The first click chooses the object; the second delivers the point and then the face, and
        // the step moves on after the face.
        Click(page, picks[k].first, -1);
        Click(page, picks[k].first, picks[k].second);
        // The third pick completes the direction and clears the step, so the state in between can
        // be checked after the first two alone.
        if (k < 2) {
            EXPECT_EQ(page.PickStep, k + 1);
            EXPECT_TRUE(page.Control(kDirectionLeds[k]).green);
            EXPECT_EQ(page.DirectionMode, DirThreePoints);
            EXPECT_EQ(World().m_DirectionPicks[k].object, "BASE");
        }
    }
    EXPECT_EQ(page.DirectionMode, DirVectorEdit);
    EXPECT_EQ(page.PickStep, 0);
    // The riser's point lies 10 above its own origin's floor: in world coordinates all three are in z = 0.
    EXPECT_EQ(Texts(page.DirectionTexts), "0.000000,0.000000,1.000000");
    // The engine has to receive the result both as text and as number, since a later solve works
    // from expressions.
    auto* face =
        dynamic_cast<CAttachFaceEdit*>(static_cast<C3dObjectEnginLinear*>(slide->Engine)->m_DirectionFace);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->m_EditExpr[2], "1.000000");
    EXPECT_DOUBLE_EQ(face->m_Edit[2], 1);
    EXPECT_TRUE(reporter.Boxes().empty());
}

TEST_F(Pages, AxisModeTurnsIntoThePartFrameAndButtonsNameTheEngine) {
    auto* part = new C3dObjectPart;
    part->Name = "PART";
    World().AddObject(part, slide);
    // The part turned a quarter about Z: its Y axis is world -X.
    double turn[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The matrix is stored row by row. Its second column, elements 1, 5 and 9, is (-1, 0, 0),
    // which is where the part's Y axis points.
    std::copy(turn, turn + 16, part->RotationMatrix);
    CMotionLinear& page = linear();
    page.OnDirectionModeChange(DirY);
    EXPECT_EQ(page.DirectionMode, DirY);
    EXPECT_EQ(Texts(page.DirectionTexts), "-1.000000,0.000000,0.000000");
    EXPECT_EQ(dialog->Mirror.EngineName, "Y");
    PickRequest request;
    page.GetPickRequest(request);
    EXPECT_EQ(request.wantObject, 1);
    // An axis mode still wants an object, but no face or point once it has one.
    Click(page, base, -1);
    page.GetPickRequest(request);
    EXPECT_EQ(request.wantObject + request.wantFace + request.wantFacePoint, 0);

    // The button does more than the mode: it renames the engine in both name fields and leaves the
    // page in vector edit with fixed texts.
    page.OnAxisButton(2);
    EXPECT_EQ(page.DirectionMode, DirVectorEdit);
    EXPECT_EQ(slide->Engine->m_Name, "Z");
    EXPECT_EQ(slide->Engine->m_RegName, "Z");
    EXPECT_EQ(Texts(page.DirectionTexts), "0.0,0.0,1.0");
}

TEST_F(Pages, AStoredAxisLetterPreselectsItsMode) {
    // The stored flag counts axes from 0, so 1 selects Y when the page is shown.
    slide->Engine->m_DirFlag = 1;
    linear().OnTabSelected();
    EXPECT_EQ(linear().DirectionMode, DirY);
}

TEST_F(Pages, TrackEnginesOnTheLinearPageAreNeitherReadNorReplaced) {
    auto* track = new C3dObjectCylinderTrack;
    // The pick's engine has not been committed, so no entry in the engine list is left pointing at
    // it.
    delete slide->Engine;
    slide->Engine = track;
    CMotionLinear& page = linear();
    page.OnTabSelected();
    EXPECT_FALSE(page.ControlsEnabled);
    // Disabled controls do not stop a direct call, so both handlers have to check the engine type
    // themselves.
    page.OnAxisButton(0);
    page.ApplyTypedDirection();
    EXPECT_EQ(slide->Engine, track);
}

TEST_F(Pages, RotaryTwoPointCentreIsStoredRelativeToTheEditedObject) {
    // Points 0 and 1 of the base are (5,5,5) and (15,5,5) in the world, with their middle at
    // (10,5,5). Less the slide's origin (1,2,3) this gives (9,3,2).
    Place(base, 5, 5, 5);
    ASSERT_NE(MakeRotary(), nullptr);
    CMotionRotary& page = rotary();
    page.OnCentreModeChange(CentreTwoPoints);
    ASSERT_EQ(page.PickTarget, 1);
    for (int point : {0, 1}) {
        Click(page, base, -1);
        Click(page, base, point);
    }
    EXPECT_EQ(Texts(page.CentreTexts), "9.000000,3.000000,2.000000");
    EXPECT_EQ(page.CentreMode, CentreEdit);
    EXPECT_EQ(page.PickTarget, 0);
    auto* centre =
        dynamic_cast<CAttachPointEdit*>(static_cast<C3dObjectEnginRotary*>(slide->Engine)->m_CenterPoint);
    ASSERT_NE(centre, nullptr);
    EXPECT_DOUBLE_EQ(centre->m_Edit[0], 9);
    EXPECT_EQ(World().m_CalcPointShown[0], 1);
}

TEST_F(Pages, AOnePointCentrePickLeavesTheDirection) {
    C3dObjectEnginRotary* engine = MakeRotary();
    ASSERT_NE(engine, nullptr);
    CAttachFace* direction = engine->m_DirectionFace;
    CMotionRotary& page = rotary();
    // With the direction also set to pick, a click that was not kept to the current target would
    // overwrite the direction face.
    page.DirectionMode = DirPick;
    page.OnCentreModeChange(CentrePick);
    Click(page, base, -1);
    // Point 2 is (0,10,0) in the world; less the slide's origin it is (-1,8,-3).
    Click(page, base, 2);
    EXPECT_EQ(Texts(page.CentreTexts), "-1.000000,8.000000,-3.000000");
    EXPECT_EQ(engine->m_DirectionFace, direction);
    EXPECT_EQ(page.DirectionMode, DirPick);
}

TEST_F(Pages, APickOnAnObjectDeletedMeanwhileIsAbandoned) {
    CMotionLinear& page = linear();
    page.OnDirectionModeChange(DirTwoPoints);
    Click(page, base, -1);
    Click(page, base, 0);
    Click(page, riser, -1);
    // The page is called directly here instead of through Click, so that the deletion falls
    // between the point and its face.
    page.OnPointPicked(1, -1, "RISER");
    World().DeleteObject(riser);
    page.OnFacePicked(-1, "RISER");
    EXPECT_EQ(reporter.LastText(), kPickObjectGone);
    // The steps start over, but the mode stays, so the page asks for a first object again.
    EXPECT_EQ(page.PickStep, 0);
    EXPECT_EQ(page.DirectionMode, DirTwoPoints);
    PickRequest request;
    page.GetPickRequest(request);
    EXPECT_EQ(request.wantObject, 1);

    // A face pick without an object chosen for it.
    page.OnDirectionModeChange(DirPick);
    // The flag claims a chosen object while the world has none. The page must report this and not
    // follow the null pointer, which makes the second message of this test.
    World().m_AssemChild = nullptr;
    page.DirectionObjectChosen = true;
    page.OnFacePicked(0, "BASE");
    EXPECT_EQ(reporter.Boxes().size(), 2u);
}

} // namespace

namespace {

TEST_F(Pages, TheViewAsksTheDialogUntilAPageIsActive) {
    PickTargetProtocol* target = MotionPickTarget();
    ASSERT_NE(target, nullptr);
    // While this flag is set, requests go through to the linear page. With it cleared the dialog
    // answers for itself and asks for an object, whatever the page's state.
    ASSERT_EQ(doc->MotionLinearPicking, 1);
    linear().DirectionMode = DirPick;
    linear().DirectionObjectChosen = true;
    PickRequest request;
    target->GetPickRequest(request);
    EXPECT_EQ(request.wantFace, 1);

    doc->MotionLinearPicking = 0;
    target->GetPickRequest(request);
    EXPECT_EQ(request.wantObject, 1);
    EXPECT_EQ(request.wantFace, 0);
    dialog.reset();
    // The target disappears together with the dialog, so a view that asks again gets null and no
    // dead pointer.
    EXPECT_EQ(MotionPickTarget(), nullptr);
}

} // namespace
