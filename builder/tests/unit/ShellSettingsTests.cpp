// Angle helpers, the preferences pages, the new model's answers and the turret record.
#include "BuilderTestSupport.h"

#include "core/NewModel.h"
#include "core/PickRouting.h"
#include "core/Preferences.h"
#include "core/ToolAdjust.h"
#include "core/ViewCommands.h"

namespace {

using namespace dravik;

// Whole turns are removed until the angle lies within -180 to 180, and both ends are kept with
// their sign: 540 - 360 gives 180 while -540 + 360 gives -180, and 190 becomes -170.
TEST(ShellAngles, WrapTo180AndWheelSteps) {
    const double cases[][2] = {{540, 180}, {-540, -180}, {190, -170}, {-190, 170}, {180, 180}, {-180, -180}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(WrapAngleTo180(c[0]), c[1]) << c[0];
    // Only the sign of the wheel delta matters, not its size: 360 still gives one step. Zero
    // counts with the negative side.
    EXPECT_EQ(WheelZoomStep(0), -1);
    EXPECT_EQ(WheelZoomStep(360), 1);
    EXPECT_EQ(WheelZoomStep(-120), -1);
}

TEST(ShellAngles, CubeScrollAndKeySteps) {
    CubeTurn turn;
    turn.x = 358;
    // A scroll line is 6 degrees and wraps at a full turn: 358 + 6 = 364 becomes 4, and the scroll
    // position follows.
    CubeVScroll(turn, ScrollCode::LineDown, 0);
    EXPECT_DOUBLE_EQ(turn.x, 4);
    EXPECT_EQ(turn.vScrollPos, 4);
    // The horizontal bar runs against the angle, z = 360 - position, so position 0 is reported as
    // 360 and not as 0.
    CubeHScroll(turn, ScrollCode::ThumbTrack, 0);
    EXPECT_DOUBLE_EQ(turn.z, 360);
    EXPECT_EQ(turn.hScrollPos, 0);
    // 360 + 6 wraps to 6.
    CubeHScroll(turn, ScrollCode::LineUp, 0); // line left turns Z up
    EXPECT_DOUBLE_EQ(turn.z, 6);
    CubeHScroll(turn, ScrollCode::EndScroll, 0);
    EXPECT_DOUBLE_EQ(turn.z, 6);

    turn.x = 2;
    // A key press is 5 degrees and, unlike the scroll line, does not wrap here: 2 - 5 * 5 = -23,
    // and the scroll position goes negative with it.
    for (int i = 0; i < 5; ++i)
        CubeKeyDown(turn, CubeKey::Up);
    EXPECT_DOUBLE_EQ(turn.x, -23);
    EXPECT_EQ(turn.vScrollPos, -23);
    // 6 + 5 = 11, and the bar mirrors it at 360 - 11 = 349.
    CubeKeyDown(turn, CubeKey::Left);
    EXPECT_DOUBLE_EQ(turn.z, 11);
    EXPECT_EQ(turn.hScrollPos, 349);
}

// A picking pass that hits one object (or nothing) and may fail to get its context.
struct OneObjectScene : PickScene {
    // Null stands for a click on empty space.
    C3dObject* hit = nullptr;
    bool current = true;
    bool MakeCurrent() override { return current; }
    void Release() override {}
    C3dObject* PickAt(int, int, int, float*, int*, bool) override { return hit; }
    int FindFacePoint(C3dObject*, int, int, int) override { return -1; }
    int FindVertex(C3dObject*, int, int) override { return -1; }
};

using ViewCommandsTest = ActiveDocumentTest;

TEST_F(ViewCommandsTest, RightDoubleClickOpensTheSheetOfTheObjectUnderTheCursor) {
    C3dObject* cube = Add(new C3dObjectNode, "cube");
    OneObjectScene scene;
    int sheets = 0, answer = 0;
    // Stands in for the attribute sheet. It captures answer by reference, so changing that
    // variable later changes what the next opening reports: 0 for no edit, 1 for an edit.
    auto edit = [&](C3dObject* object) {
        EXPECT_EQ(object, cube);
        ++sheets;
        return answer;
    };
    // Empty space, no context, or the assembly tool open: nothing changes.
    EXPECT_FALSE(OpenAttributesAt(*doc, scene, 5, 5, edit));
    scene.hit = cube;
    scene.current = false;
    EXPECT_FALSE(OpenAttributesAt(*doc, scene, 5, 5, edit));
    scene.current = true;
    doc->AssemblyPicking = 1;
    EXPECT_FALSE(OpenAttributesAt(*doc, scene, 5, 5, edit));
    doc->AssemblyPicking = 0;
    // The three refused calls must leave the selection alone and must not reach the sheet, so both
    // are checked before the first successful call.
    EXPECT_EQ(World().m_SelectedObject, nullptr);
    EXPECT_EQ(sheets, 0);
    // A sheet that changed nothing leaves the model unmodified; one that did marks it.
    EXPECT_TRUE(OpenAttributesAt(*doc, scene, 5, 5, edit));
    // The object is selected even though the sheet changed nothing; selecting alone does not mark
    // the model as modified.
    EXPECT_EQ(World().m_SelectedObject, cube);
    EXPECT_FALSE(doc->IsModelModified());
    answer = 1;
    EXPECT_TRUE(OpenAttributesAt(*doc, scene, 5, 5, edit));
    EXPECT_TRUE(doc->IsModelModified());
    EXPECT_EQ(sheets, 2);
}

TEST(ViewCommands, ProfileCommandsGoToEachOpenPage) {
    struct Page : ProfileEditorPage {
        std::string log;
        void OnNextPointLine() override { log += "line "; }
        void OnNextPointClockwiseArc() override { log += "cw "; }
        void OnNextPointCounterClockwiseArc() override { log += "ccw "; }
        void OnNextPointShortArc() override { log += "short "; }
        void UndoLastPoint() override { log += "undo "; }
        void OnGridPreferences() override { log += "grid "; }
    } extrude, lathe;
    // With neither page registered, the commands report that nobody handled them.
    for (unsigned id : {35311u, 35312u, 35307u, 35313u, 35308u, 35317u})
        EXPECT_FALSE(ForwardProfileCommand(id)) << id;
    OpenExtrudeProfilePage = &extrude;
    // The ids are listed in the order of the expected log, not by number: 35307 is the
    // counterclockwise arc and 35308 the undo.
    for (unsigned id : {35311u, 35312u, 35307u, 35313u, 35308u, 35317u})
        EXPECT_TRUE(ForwardProfileCommand(id));
    EXPECT_EQ(extrude.log, "line cw ccw short undo grid ");
    OpenLatheProfilePage = &lathe;
    // 35309 is not one of the six ids above and is refused even with both pages open. 35308 must
    // also reach the second page.
    EXPECT_FALSE(ForwardProfileCommand(35309));
    EXPECT_TRUE(ForwardProfileCommand(35308));
    EXPECT_EQ(lathe.log, "undo ");
    // The registrations are global pointers to locals of this test, so they are cleared before
    // those objects go out of scope.
    OpenExtrudeProfilePage = OpenLatheProfilePage = nullptr;
}

// Restores the defaults both before and after each test, so a changed setting neither comes in
// from an earlier test nor leaks into a later one.
class PreferencesTest : public ::testing::Test {
protected:
    // The sheet edits the one library context: the settings touched here go back to the defaults.
    static void Defaults() {
        Vexel.m_fGridSpacing[0] = 1;
        Vexel.m_fGridLineWidth = 1;
        Vexel.m_fLineWidth = 0.5f;
    }
    void SetUp() override { Defaults(); }
    void TearDown() override { Defaults(); }
    struct Views : PreferencesViews {
        int redraws = 0, rebuilds = 0;
        void RedrawAllViews() override { ++redraws; }
        void RebuildAllObjects() override { ++rebuilds; }
    };
};

TEST_F(PreferencesTest, PagesLoadDefaultsAndASecondOpeningShowsWhatWasApplied) {
    {
        // false builds the full sheet of four pages; true builds the grid page alone.
        CPreferencesSheetModel sheet(false);
        ASSERT_EQ(sheet.PageCount(), 4);
        const char* captions[] = {"Grid", "Points", "Lines", "Object"};
        for (int i = 0; i < 4; ++i)
            EXPECT_STREQ(sheet.Page(i).Caption, captions[i]);
        ASSERT_TRUE(sheet.Activate(0, Vexel));
        CPreferencesPage& grid = sheet.Page(0);
        EXPECT_FLOAT_EQ(grid.Value(2326)->number, 1);
        EXPECT_EQ(grid.Value(2336)->check, 1);
        EXPECT_FLOAT_EQ(grid.Value(2158)->color.m_fRed, 0.5f);
        // Changes the page's copy only. The library setting follows at Apply, which also clears
        // the page's modified mark.
        grid.SetNumber(2326, 5);
        EXPECT_TRUE(grid.Modified());
        ASSERT_TRUE(sheet.Activate(2, Vexel));
        EXPECT_FLOAT_EQ(sheet.Page(2).Value(2355)->number, 0.5f);
        // Apply without a model view: the settings only.
        ASSERT_TRUE(sheet.Apply(Vexel, nullptr));
        EXPECT_FALSE(grid.Modified());
        EXPECT_EQ(sheet.HelpTopic(), 65536 + 557);
    }
    // The sheet is gone by now, so the 5 can only come from the library context, and the second
    // sheet loads it from there.
    EXPECT_FLOAT_EQ(Vexel.m_fGridSpacing[0], 5);
    CPreferencesSheetModel again(false);
    again.Activate(0, Vexel);
    EXPECT_FLOAT_EQ(again.Page(0).Value(2326)->number, 5);
}

TEST_F(PreferencesTest, RangesRefuseAndApplyRedrawsOpenedPagesOnly) {
    CPreferencesSheetModel sheet(false);
    sheet.Activate(0, Vexel);
    // Zero is just below the accepted range of 1 to 100. The bad value blocks both leaving the
    // page and Apply, and the library setting keeps its old value.
    sheet.Page(0).SetNumber(2372, 0);
    CString message;
    EXPECT_FALSE(sheet.Activate(1, Vexel, &message));
    EXPECT_EQ(message, CString("Please enter a number between 1 and 100."));
    EXPECT_FALSE(sheet.Apply(Vexel, nullptr));
    EXPECT_FLOAT_EQ(Vexel.m_fGridLineWidth, 1);
    // The upper bound itself is accepted.
    sheet.Page(0).SetNumber(2372, 100);
    ASSERT_TRUE(sheet.Activate(2, Vexel));
    // Unlike the grid's line width, this one may be zero; 201 further down is already too large.
    sheet.Page(2).SetNumber(2355, 0);
    Views views;
    ASSERT_TRUE(sheet.Apply(Vexel, &views));
    EXPECT_FLOAT_EQ(Vexel.m_fLineWidth, 0);
    EXPECT_FLOAT_EQ(Vexel.m_fGridLineWidth, 100);
    EXPECT_EQ(views.redraws, 2);  // grid and lines, the others never shown
    EXPECT_EQ(views.rebuilds, 1); // the lines page rebuilds the objects
    sheet.Page(2).SetNumber(2355, 201);
    EXPECT_FALSE(sheet.Apply(Vexel, &views));

    CPreferencesSheetModel gridOnly(true);
    ASSERT_EQ(gridOnly.PageCount(), 1);
    EXPECT_STREQ(gridOnly.Page(0).Caption, "Grid");
}

TEST_F(PreferencesTest, SwatchShowsOpaqueBytes) {
    C3dColor color;
    color.SetColor4f(1, 1, 0.3f, 0.7f);
    unsigned char rgb[3];
    SwatchBytes(color, rgb);
    EXPECT_EQ(rgb[0], 255);
    EXPECT_EQ(rgb[1], 255);
    // 0.3 * 255 = 76.5 is cut to 76, not rounded. The alpha of 0.7 has no effect on the bytes.
    EXPECT_EQ(rgb[2], 76);
}

TEST(NewModel, AnswersAndPlacement) {
    NewModelForm form;
    // Before Init no unit is chosen. Init supplies the answers that the first Accept publishes
    // into the globals NewModelName and NewModelUnits.
    EXPECT_EQ(form.unitsChoice, -1);
    form.Init();
    form.Accept();
    EXPECT_EQ(NewModelName, CString("Default"));
    EXPECT_EQ(NewModelUnits, 1);
    form.name = "Lathe";
    // The choice counts from zero and the published unit from one, so choice 1 gives unit 2.
    form.unitsChoice = 1;
    form.Accept();
    EXPECT_EQ(NewModelName, CString("Lathe"));
    EXPECT_EQ(NewModelUnits, 2);

    struct Case {
        int left, top, w, h, x, y;
    };
    // The dialog goes a quarter of the width and three quarters of the height into the window,
    // with fractions cut: 270 / 4 gives 67 and 130 * 3 / 4 gives 97. In the last case -500 + 25
    // and -300 + 75 are negative and become 0.
    const Case cases[] = {{0, 0, 270, 130, 67, 97}, {100, 50, 10, 10, 102, 57}, {-500, -300, 100, 100, 0, 0}};
    for (const Case& c : cases) {
        const DialogPlace place = NewModelPlacement(c.left, c.top, c.w, c.h);
        EXPECT_EQ(place.x, c.x);
        EXPECT_EQ(place.y, c.y);
    }
}

TEST(ToolAdjustRecord, StartsEmptyAndLeavesItsNodeAlone) {
    // The node is created outside the record's scope, so it can be examined after the record is
    // destroyed. The record only borrows the pointer.
    auto node = std::make_unique<C3dObjectNode>();
    {
        ToolAdjust record;
        EXPECT_EQ(record.GetTurretNumber(), -1);
        EXPECT_EQ(record.GetTurretNode(), nullptr);
        record.SetTurretNumber(2);
        record.SetTurretNode(node.get());
        EXPECT_EQ(record.GetTurretNode(), node.get());
        EXPECT_TRUE(record.IsKindOf(RUNTIME_CLASS(ToolAdjust)));
    }
    EXPECT_TRUE(node->IsKindOf(RUNTIME_CLASS(C3dObjectNode))); // still there
}

} // namespace
