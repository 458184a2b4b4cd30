// The profile page around its object: drawing a new profile with the rest of the model hidden, OK
// building the swept solid, Cancel giving the object back, and the questions before an object goes.
#include "BuilderTestSupport.h"

#include "editing/ProfilePage.h"

#include "modelio/MWZelProfile.h"
#include "vexel/3dObjectSplineExtrude.h"
#include "vexel/3dObjectSplineLathe.h"
#include "vexel/3dSplinePath.h"
#include "vexel/AttachBase.h"

#include <string>

using namespace dravik;

namespace {

// Counts how often the page saves and restores the camera and moves no real one, so a test can
// check both calls without a window.
struct CameraView : ProfilePageView {
    void SaveCamera() override { ++saved; }
    void RestoreCamera() override { ++restored; }
    int saved = 0, restored = 0;
};

// The model starts with a visible cube BASE and a cube HIDDEN that is off from the outset. A page
// that switches the rest of the model off and on again must bring back BASE and leave HIDDEN
// alone.
class ProfilePage : public ActiveDocumentTest {
protected:
    void SetUp() override {
        ActiveDocumentTest::SetUp();
        base = Add(new C3dObjectCube, "BASE");
        hiddenOne = Add(new C3dObjectCube, "HIDDEN");
        hiddenOne->ShowObjectFlag = 0;
    }
    // With close set the start corner is picked again, so the path holds five points for four
    // corners. Without it the path stays open at four, and OK has to close it.
    static void Square(CProfilePage& page, bool close = true) {
        for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}})
            page.AddPickedPoint(x, y, 0);
        if (close) page.AddPickedPoint(0, 0, 0);
    }
    // An extrude object of the model with a closed square profile of height 4.
    C3dObjectSplineExtrude* Existing() {
        auto* object = new C3dObjectSplineExtrude;
        auto* page = new CProfilePage(object, false);
        page->Start();
        Square(*page);
        page->ZHeight = 4;
        // The answer has to be queued before OnApply, because the question about saving to a file
        // is put while OnApply runs.
        reporter.Answer(IDNO);
        page->OnApply();
        // The building page goes before the object is handed out, so a test opens its own page on
        // an object that no other page is editing.
        delete page;
        object->Name = "PLATE";
        // Drops the box raised while building, so a test reads just the boxes it causes itself.
        reporter.Clear();
        return object;
    }
    C3dObject* base = nullptr;
    C3dObject* hiddenOne = nullptr;
    CameraView view;
};

TEST_F(ProfilePage, ANewProfileIsDrawnAloneAndOkBuildsTheSolid) {
    auto* object = new C3dObjectSplineExtrude;
    CProfilePage page(object, false);
    page.SetView(&view);
    page.Start();
    EXPECT_EQ(ProfileEditors().extrude, &page);
    EXPECT_EQ(doc->ExtrudeProfilePicking, 1);
    EXPECT_EQ(doc->PointEntry, 1);
    ASSERT_NE(World().FindObject(object), nullptr);
    // While the profile is drawn the object is already in the model but hidden; the profile path
    // is what shows in its place.
    EXPECT_EQ(object->ShowObjectFlag, 0);
    EXPECT_EQ(base->ShowObjectFlag, 0);
    ASSERT_NE(page.ProfilePath(), nullptr);
    EXPECT_EQ(page.ProfilePath()->ShowObjectFlag, 1);
    // The provisional segment follows the cursor and goes with the next point.
    page.AddPickedPoint(0, 0, 0);
    // One picked point plus the provisional end makes 2; taking the provisional segment away
    // leaves the picked point.
    EXPECT_TRUE(page.AddRubberBandSegment(3, 3, 0));
    EXPECT_EQ(page.ProfilePath()->GetCount(), 2);
    page.RemoveRubberBandSegment();
    EXPECT_EQ(page.ProfilePath()->GetCount(), 1);
    for (auto [x, y] : {std::pair{10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}, {0.0, 0.0}})
        page.AddPickedPoint(x, y, 0);
    EXPECT_EQ(page.ProfilePath()->GetCount(), 5);
    EXPECT_EQ(page.Editor()->Rows().size(), 5u);
    page.ZHeight = 5;
    reporter.Answer(IDNO); // not saved to a file
    EXPECT_TRUE(page.OnApply());
    // The last pick repeated the first corner, so the profile is closed and the question about
    // saving is the single box.
    EXPECT_EQ(reporter.Boxes().size(), 1u);
    EXPECT_EQ(ProfileEditors().extrude, nullptr);
    EXPECT_EQ(doc->ExtrudeProfilePicking, 0);
    EXPECT_EQ(object->ShowObjectFlag, 1);
    EXPECT_EQ(base->ShowObjectFlag, 1);
    // Was hidden before the page opened, so it must not be switched on together with BASE.
    EXPECT_EQ(hiddenOne->ShowObjectFlag, 0);
    EXPECT_DOUBLE_EQ(object->m_Depth, 5);
    ASSERT_NE(object->m_ExtrudeProfile, nullptr);
    EXPECT_EQ(object->m_ExtrudeProfile->GetCount(), 5);
    double low = 0, high = 0;
    // The points were picked at z 0, so the spread of 5 comes from ZHeight.
    object->m_ExtrudeProfile->GetZValues(low, high);
    EXPECT_EQ(high - low, 5);
    // The preview path went; the camera came back.
    int paths = 0;
    for (int i = 0; i < World().m_ObjectArray.GetSize(); ++i)
        if (C3dObject* o = World().m_ObjectArray.GetAt(i)) paths += o->IsKindOfName("C3dSplinePath") ? 1 : 0;
    EXPECT_EQ(paths, 0);
    // Saving twice would overwrite the user's camera with the drawing camera; a repeated restore
    // does no such harm and is accepted.
    EXPECT_EQ(view.saved, 1);
    EXPECT_GE(view.restored, 1);
}

TEST_F(ProfilePage, OkClosesAnOpenProfileAndCancelOnANewObjectRemovesIt) {
    auto* open = new C3dObjectSplineLathe;
    CProfilePage lathe(open, true);
    lathe.Start();
    Square(lathe, false);
    // Answers are used in the order they are queued: IDOK lets the page close the profile, IDNO
    // then declines the file.
    reporter.Answer(IDOK).Answer(IDNO);
    lathe.OnApply();
    ASSERT_GE(reporter.Boxes().size(), 1u);
    EXPECT_NE(std::string(reporter.Boxes()[0].request.text.GetString()).find("lathe object hasn't been defined"),
              std::string::npos);
    // Four picked corners and the closing point the page added.
    EXPECT_EQ(open->m_SweepProfile->GetCount(), 5);
    reporter.Clear();

    auto* fresh = new C3dObjectSplineExtrude;
    CProfilePage page(fresh, false);
    page.Start();
    // A single point cannot make a solid, so Cancel has nothing to keep and takes the new object
    // out of the model.
    page.AddPickedPoint(1, 1, 0);
    page.OnCancel();
    EXPECT_STREQ(reporter.LastText().GetString(), "Can not create extrude object from less than two points");
    EXPECT_EQ(World().FindObject(page.Object()), nullptr);
    EXPECT_EQ(page.Object(), nullptr);
}

TEST_F(ProfilePage, AnExistingObjectIsAskedForBeforeItGoesAndKeepsItsAttachment) {
    C3dObjectSplineExtrude* plate = Existing();
    ASSERT_EQ(plate->m_ExtrudeProfile->GetCount(), 5);
    auto* attachment = new CAttachFacePoint;
    plate->AttachSolver = attachment;
    struct Case {
        int answer;
        bool kept;
    };
    // The order matters: IDNO leaves the plate in the model for the second round, while IDYES
    // removes it and so has to come last.
    for (const Case& c : {Case{IDNO, true}, Case{IDYES, false}}) {
        CProfilePage page(plate, false);
        page.Start();
        EXPECT_FALSE(page.Editing());
        EXPECT_EQ(page.Editor()->Rows().size(), 5u);
        // A page on an existing object opens with editing off; this switches it on so that points
        // can be taken back.
        page.OnChangeEditing();
        for (int i = 0; i < 4; ++i)
            page.UndoLastPoint();
        // Five points less four undone leave one, too few for a solid, and that is what makes
        // OnApply ask about the object.
        ASSERT_EQ(page.Editor()->PathVertices().size(), 1u);
        reporter.Answer(c.answer);
        page.OnApply();
        EXPECT_EQ(World().FindObject(plate) != nullptr, c.kept);
        if (c.kept) {
            // The declined removal leaves the profile at five points although the editor was down
            // to one.
            EXPECT_EQ(plate->m_ExtrudeProfile->GetCount(), 5);
            EXPECT_EQ(plate->AttachSolver, attachment);
            EXPECT_EQ(plate->ShowObjectFlag, 1);
        }
    }
}

TEST_F(ProfilePage, ARefusedNameKeepsThePageAndCancelGivesTheProfileBack) {
    C3dObjectSplineExtrude* plate = Existing();
    CProfilePage page(plate, false);
    page.Start();
    page.NameText = "BASE";
    // The name belongs to another object, so OnApply returns false, and the name field goes back
    // to PLATE.
    EXPECT_FALSE(page.OnApply());
    EXPECT_STREQ(reporter.LastText().GetString(), "Same name for 2 different objects is not allowed");
    EXPECT_STREQ(page.NameText.GetString(), "PLATE");
    page.OnChangeEditing();
    page.UndoLastPoint();
    page.UndoLastPoint();
    // Two of the five points are gone in the editor at this moment; Cancel must still leave the
    // object with five points and depth 4.
    page.OnCancel();
    EXPECT_EQ(plate->m_ExtrudeProfile->GetCount(), 5);
    EXPECT_DOUBLE_EQ(plate->m_Depth, 4);
    EXPECT_NE(World().FindObject(plate), nullptr);
}

} // namespace
