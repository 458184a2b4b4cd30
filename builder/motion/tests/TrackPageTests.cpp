// The track curve page: its pick machine driven as the view drives it, the point grid and the point file.

#include "TrackPage.h"

#include "BuilderTestSupport.h"

#include "vexel/3dObjectTrack.h"
#include "vexel/3dPoint.h"
#include "vexel/AttachBase.h"

#include <cmath>
#include <fstream>

using namespace dravik;

namespace {

// Checks the track curve page from its parts upwards: the parser for point file lines, the grid
// that holds the points, and the page that picks wheels and points in the world. Picks, typed
// cells and imported lines end up in the page's texts and grid, and RebuildTrackCurve carries them
// from there into the track engine. The grid keeps an empty last row for the next entry, so row
// counts here are usually one more than the number of points.
TEST(PointFile, OnlyLinesOfSixNumbersAreRecords) {
    struct Case {
        std::string line;
        bool record;
        // The first and the last number of a record; they show that both ends of the line were
        // read.
        double x, k;
    };
    // The padding zeros push the line past 200 characters without changing its values, so length
    // alone must not refuse a record.
    const std::string longLine =
        "1.25000000000000000000000000000000000000000000000000000000000000000000000000000000000000,"
        "2,3,0,0,0.50000000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000000000000000000000000000";
    ASSERT_GT(longLine.size(), 200u);
    // The number of fields must be exactly six. With decimal commas the line falls into twelve
    // fields, and a stray letter after the last number spoils the line too.
    const Case cases[] = {
        {"1,2,3,0,0,1", true, 1, 1},
        {" 4, 5, 6, 0, 0, 1 ", true, 4, 1},
        {"", false, 0, 0},
        {"   ", false, 0, 0},
        {"X,Y,Z,I,J,K", false, 0, 0},
        {"1", false, 0, 0},
        {"1,2,3,4,5", false, 0, 0},
        {"1,2,3,0,0,1,7", false, 0, 0},
        {"1,5, 2,0, 3,0, 0,0, 0,0, 1,0", false, 0, 0}, // decimal commas
        {"1,2,3,0,0,1x", false, 0, 0},
        {longLine, true, 1.25, 0.5},
    };
    for (const Case& c : cases) {
        double v[6] = {};
        EXPECT_EQ(ParsePointLine(c.line, v), c.record) << c.line;
        if (c.record) {
            EXPECT_DOUBLE_EQ(v[0], c.x) << c.line;
            EXPECT_DOUBLE_EQ(v[5], c.k) << c.line;
        }
    }
}

TEST(PointGrid, RowsFillTheEmptyLastRowAndTurnGreyWithoutX) {
    CMyGridPointVec grid;
    grid.AddEmptyRow();
    const double p[6] = {1, 2, 3, 0, 0, 1};
    // The first record goes into the waiting empty row and the count stays 1; with no empty row
    // left, the second record gets a new one.
    EXPECT_EQ(grid.AddPointRow(p), 0);
    EXPECT_EQ(grid.GetRowCount(), 1);
    EXPECT_EQ(grid.ReadCell(0, 0), "1.00000");
    EXPECT_EQ(grid.AddPointRow(p), 1);
    grid.AddEmptyRow();
    ASSERT_EQ(grid.GetRowCount(), 3);
    // Typing into the last row appends a new one and makes the row black; clearing X turns it grey.
    grid.CommitEdit(2, 0, "7");
    EXPECT_EQ(grid.GetRowCount(), 4);
    // The colour is read from a cell that was not edited, because it applies to the whole row.
    EXPECT_EQ(grid.GetCellTextColour(2, 1), CMyGridPointVec::kBlack);
    // Row 1 is not the last row, so editing it appends nothing.
    grid.CommitEdit(1, 0, "");
    EXPECT_EQ(grid.GetCellTextColour(1, 3), CMyGridPointVec::kGrey);
    EXPECT_EQ(grid.GetRowCount(), 4);
    // Deleting every row keeps the empty last row.
    for (int r = 0; r < grid.GetRowCount(); ++r)
        grid.SelectRow(r);
    // The selection includes the empty last row, so the grid has to supply a fresh one.
    grid.DeleteSelectedRows();
    ASSERT_EQ(grid.GetRowCount(), 1);
    EXPECT_FALSE(grid.RowComplete(0));
}

class Track : public ActiveDocumentTest {
protected:
    void SetUp() override {
        ActiveDocumentTest::SetUp();
        base = Add(new C3dObjectCube, "BASE");
        // The base keeps its default placement, so these numbers also serve as world coordinates
        // in the tests.
        Points(base, {{0, 0, 0}, {2, 4, 6}, {10, 0, 0}, {10, 10, 0}});
        carriage = Add(new C3dObjectCube, "CARRIAGE");
        dialog = std::make_unique<CMotionModeless>();
        dialog->OnInitDialog();
        int stop = 0;
        dialog->OnObjectPicked(carriage, stop);
        ASSERT_TRUE(dialog->OnOptionChosen(RowAxisType, 2));
        ASSERT_EQ(dialog->TabHost->CurrentPage, 2);
        // Taken after the type change, since choosing the track replaces the linear engine that
        // the pick created.
        track = dynamic_cast<C3dObjectPointVecTrack*>(carriage->Engine);
        ASSERT_NE(track, nullptr);
    }
    void TearDown() override {
        dialog.reset();
        ActiveDocumentTest::TearDown();
    }
    static void Points(C3dObject* object, std::initializer_list<std::array<double, 3>> points) {
        delete object->AttachmentPoints;
        object->AttachmentPoints = new C3dPointArray;
        for (const auto& p : points)
            object->AttachmentPoints->Add(p[0], p[1], p[2]);
    }
    CMotionPointVec& page() { return static_cast<CMotionPointVec&>(dialog->TabHost->Page(2)); }
    // One click answers one request: an object if the page wants it, otherwise a point with its
    // face in the same call. A page that wants neither fails the test here.
    void Click(C3dObject* object, int point, int face = -1) {
        PickRequest request;
        page().GetPickRequest(request);
        int stop = 0;
        if (request.wantObject) {
            ASSERT_EQ(page().CanPickObject(object), 1);
            page().OnObjectPicked(object, stop);
            return;
        }
        ASSERT_EQ(request.wantFacePoint, 1);
        page().OnPointPicked(point, face, object->Name);
    }
    // The first click chooses the object and the second one the point, so both get the same
    // arguments.
    void Pick(C3dObject* object, int point, int face = -1) {
        Click(object, point, face);
        Click(object, point, face);
    }

    std::unique_ptr<CMotionModeless> dialog;
    C3dObject *base = nullptr, *carriage = nullptr;
    C3dObjectPointVecTrack* track = nullptr;
};

TEST_F(Track, TwoPointCentreAndLineIntersectionFillTheWheelTexts) {
    page().OnWheelModeChange(1, CentreTwoPoints);
    // The mode decides how many lamps are shown: two for two points, four for two lines.
    EXPECT_TRUE(page().Control(kWheel1Leds[1]).shown);
    EXPECT_FALSE(page().Control(kWheel1Leds[2]).shown);
    Pick(base, 0);
    EXPECT_TRUE(page().Control(kWheel1Leds[0]).green);
    // The centre is the middle of (0,0,0) and (2,4,6), which is (1,2,3).
    Pick(base, 1);
    EXPECT_EQ(page().WheelTexts[0], "1.000000");
    EXPECT_EQ(page().WheelTexts[1], "2.000000");
    EXPECT_EQ(page().WheelTexts[2], "3.000000");
    EXPECT_EQ(page().Wheel1Mode, CentreEdit);
    EXPECT_EQ(page().PickTarget, 0);
    // Wheel 2 by two lines: (0,0,0)-(10,10,0) and (10,0,0)-(0,?,?) meet at (5,5,0); its own LEDs light.
    Points(base, {{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}});
    page().OnWheelModeChange(2, CentreLines);
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(page().Control(kWheel2Leds[k]).shown) << k;
    EXPECT_FALSE(page().Control(kWheel1Leds[0]).shown);
    // Three of the four points leave the mode unchanged; the fourth closes the second line and
    // gives the intersection.
    for (int k = 0; k < 3; ++k) {
        Pick(base, k);
        EXPECT_TRUE(page().Control(kWheel2Leds[k]).green);
        EXPECT_EQ(page().Wheel2Mode, CentreLines);
    }
    Pick(base, 3);
    EXPECT_EQ(page().Wheel2Mode, CentreEdit);
    // Wheel 2 uses the texts from index 3 on, behind the three of wheel 1.
    EXPECT_EQ(page().WheelTexts[3], "5.000000");
    EXPECT_EQ(page().WheelTexts[4], "5.000000");
    // The engine keeps its wheels until the curve is rebuilt.
    EXPECT_DOUBLE_EQ(track->m_Wheel1[0], 0);
    // The rebuild is what moves both wheels' texts into the engine as numbers.
    page().RebuildTrackCurve();
    EXPECT_DOUBLE_EQ(track->m_Wheel1[2], 3);
    EXPECT_DOUBLE_EQ(track->m_Wheel2[1], 5);
    EXPECT_TRUE(reporter.Boxes().empty());
}

TEST_F(Track, APickedTrackPointTakesTheTurnedFaceNormal) {
    auto* plate = static_cast<C3dObjectCube*>(Add(new C3dObjectCube, "PLATE"));
    // The quarter turn takes the cube's own +Z face to -Y, which tells a turned normal from an
    // unturned one.
    plate->SetRotation(90, 0, 0, 0, 1);
    plate->UpdateRotationExpr();
    plate->InitVertices();
    plate->InitGroups();
    double corner[3];
    ASSERT_TRUE(plate->GetAttachmentCoords(0, 0, corner));
    // The face of the cube whose own normal is +Z.
    int top = -1;
    // The face is found by its direction, so the test does not depend on how a cube numbers its
    // faces. CalcFace gives the cube's own direction here, before the turn.
    for (int g = 0; g < 6 && top < 0; ++g) {
        CAttachFaceIndex face(g, "PLATE");
        if (face.CalcFace(&World()) && face.m_Direction[2] > 0.99) top = g;
    }
    ASSERT_GE(top, 0);
    page().OnPointModeChange(0);
    Pick(plate, 0, top);
    CMyGridPointVec& grid = page().PointGrid();
    EXPECT_TRUE(reporter.Boxes().empty()) << reporter.LastText();
    // One row for the picked point and the new empty last row.
    ASSERT_EQ(grid.GetRowCount(), 2);
    // Columns 3 to 5 hold the direction; an unturned normal would read 0, 0, 1 here.
    EXPECT_NEAR(std::atof(grid.ReadCell(0, 3).GetString()), 0, 1e-9);
    EXPECT_NEAR(std::atof(grid.ReadCell(0, 4).GetString()), -1, 1e-9);
    EXPECT_NEAR(std::atof(grid.ReadCell(0, 5).GetString()), 0, 1e-9);
    // "Pick" stays armed for the next point.
    EXPECT_EQ(page().PickTarget, 3);
    PickRequest request;
    page().GetPickRequest(request);
    EXPECT_EQ(request.wantObject, 1);
    page().RebuildTrackCurve();
    EXPECT_EQ(track->m_NumOfPoint, 1);
}

TEST_F(Track, AGoneObjectAbandonsThePick) {
    page().OnWheelModeChange(1, CentrePick);
    Click(base, -1);
    // Clears the stored pick between the two clicks, and the name that follows does not exist
    // either, so the page cannot find an object by either way.
    World().m_CenterPicks[0] = {};
    page().OnPointPicked(0, -1, "NO_SUCH_OBJECT");
    EXPECT_EQ(page().PickCount, 0);
    EXPECT_EQ(reporter.LastText(), kPickObjectGone);
    // An abandoned pick leaves the wheel as it was.
    EXPECT_EQ(page().WheelTexts[0], "0.000000");
}

TEST_F(Track, TheCurveIsRebuiltOnlyAfterChangesAndSkipsIncompleteRows) {
    CMyGridPointVec& grid = page().PointGrid();
    // Kept just for comparing addresses: an equal pointer shows that the rebuild was skipped.
    void* before = track->m_pTrack;
    page().RebuildTrackCurve();
    EXPECT_EQ(track->m_pTrack, before);
    // A row with an empty cell is skipped; zero rows still give a curve.
    grid.CommitEdit(0, 0, "1");
    ASSERT_EQ(page().PointsModified, 1);
    page().RebuildTrackCurve();
    EXPECT_EQ(track->m_NumOfPoint, 0);
    EXPECT_NE(track->m_pTrack, nullptr);
    // All cells are filled now, so the row counts. The text abc is not refused but read as 0,
    // which the check on the second number shows.
    for (int c = 1; c < 6; ++c)
        grid.CommitEdit(0, c, c == 5 ? "1" : "abc");
    page().RebuildTrackCurve();
    ASSERT_EQ(track->m_NumOfPoint, 1);
    EXPECT_DOUBLE_EQ(track->GetPointVec(0)[0], 1);
    EXPECT_DOUBLE_EQ(track->GetPointVec(0)[1], 0);
    // A rebuild clears the mark, so the next call has nothing to do until another edit.
    EXPECT_EQ(page().PointsModified, 0);
}

TEST_F(Track, ImportAsksReplacesTheRowsAndKeepsThemWhenTheFileCannotBeRead) {
    struct FileView : ITrackPageView {
        // Returns true as if the user had confirmed a file; the test sets the path before each
        // import.
        bool ChoosePointFile(CString& p) override {
            p = path.c_str();
            return true;
        }
        std::string path;
    } view;
    page().SetView(&view);
    {
        std::ofstream out(Path("points.txt"));
        // Two of the four lines are records. The heading and the blank line are passed over
        // without a message, which leaves two points and the empty last row.
        out << "X,Y,Z,I,J,K\n1,2,3,0,0,1\n\n 4, 5, 6, 0, 0, 1 \n";
    }
    view.path = Path("points.txt");
    reporter.Answer(IDYES);
    page().OnImportPoints();
    ASSERT_EQ(reporter.Boxes().size(), 1u);
    EXPECT_EQ(reporter.LastText(), kImportQuestion);
    CMyGridPointVec& grid = page().PointGrid();
    ASSERT_EQ(grid.GetRowCount(), 3);
    EXPECT_EQ(grid.ReadCell(1, 2), "6.00000");
    EXPECT_EQ(page().PointsModified, 1);
    // No keeps the rows; an unreadable file reports and keeps them.
    reporter.Answer(IDNO);
    page().OnImportPoints();
    EXPECT_EQ(grid.GetRowCount(), 3);
    view.path = Path("missing.txt");
    // Yes allows the replacement, but the file cannot be opened. The rows must therefore survive
    // until the new ones have been read.
    reporter.Answer(IDYES);
    page().OnImportPoints();
    EXPECT_EQ(grid.GetRowCount(), 3);
    EXPECT_NE(reporter.LastText().Find("cannot be read"), -1);
    page().RebuildTrackCurve();
    EXPECT_EQ(track->m_NumOfPoint, 2);
}

TEST_F(Track, ACylinderTrackShowsNoPointFields) {
    auto* cylinder = new C3dObjectCylinderTrack;
    // The fixture's track pointer refers to this engine, so it must not be used after the delete.
    delete carriage->Engine;
    carriage->Engine = cylinder;
    page().OnTabSelected();
    EXPECT_TRUE(page().OtherTrackShown);
    EXPECT_EQ(page().TrackLoaded, 0);
    EXPECT_FALSE(page().Control(kPointModeList).enabled);
    // Set by hand so that the rebuild cannot stop merely for lack of changes; it must recognise
    // that this engine has no point list.
    page().PointsModified = 1;
    page().RebuildTrackCurve();
    EXPECT_EQ(page().CanPickObject(base), 0);
}

} // namespace
