// Point entry against recording profile editors.
#include "BuilderTestSupport.h"

#include "core/ProfilePoints.h"

#include "vexel/3dSplinePath.h"

#include <string>
#include <vector>

namespace {

using namespace dravik;

class RecordingEditor : public IProfileEditor {
public:
    RecordingEditor(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    bool AddRubberBandSegment(double x, double y, double) override {
        // The cast cuts off decimals, so the log reveals snapping: 3.6 is logged as 4 only if it
        // was rounded before the call, otherwise as 3.
        log.push_back(name + " band " + std::to_string(int(x)) + "," + std::to_string(int(y)));
        return true;
    }
    void RemoveRubberBandSegment() override { log.push_back(name + " unband"); }
    void AddPickedPoint(double x, double y, double) override {
        log.push_back(name + " point " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    }
    C3dSplinePath* ProfilePath() override { return path; }
    bool PendingArcCentre() const override { return pending; }
    std::string name;
    std::vector<std::string>& log;
    C3dSplinePath* path = nullptr;
    bool pending = false;
};

class ProfilePoints : public ActiveDocumentTest {
protected:
    void SetUp() override {
        ActiveDocumentTest::SetUp();
        path = new C3dSplinePath;
        Add(path, "PROFILE");
        extrude.path = path;
        // The editor list is shared beyond this fixture. It is emptied before and after each test,
        // because its pointers would otherwise outlive the editors declared below.
        ProfileEditors() = {};
    }
    void TearDown() override {
        ProfileEditors() = {};
        ActiveDocumentTest::TearDown();
    }
    std::vector<std::string> log;
    // The editors keep a reference to the log, so the log has to be declared before them.
    RecordingEditor extrude{"extrude", log}, lathe{"lathe", log};
    C3dSplinePath* path = nullptr;
};

TEST_F(ProfilePoints, ProvisionalSegmentFollowsTheSnappedCursor) {
    const double at[3] = {2.4, 3.6, 0};
    UpdateProfileRubberBand(*doc, extrude, at);
    EXPECT_EQ(World().m_SelectedObject, path);
    EXPECT_EQ(doc->ProfileRubberBandShown, 1);
    // The next click gives an arc centre: the old segment goes, no new one.
    doc->NextSplinePointKind = 1;
    UpdateProfileRubberBand(*doc, extrude, at);
    EXPECT_EQ(doc->ProfileRubberBandShown, 0);
    extrude.pending = true; // after the centre, the arc follows the mouse
    UpdateProfileRubberBand(*doc, extrude, at);
    // The third call logs no removal, because the second one already cleared
    // ProfileRubberBandShown.
    EXPECT_EQ(log, (std::vector<std::string>{"extrude band 2,4", "extrude unband", "extrude band 2,4"}));
}

TEST_F(ProfilePoints, ClicksGoToTheExtrudeEditorFirstOnlyWithTheGridShown) {
    ProfileEditors().extrude = &extrude;
    ProfileEditors().lathe = &lathe;
    World().m_SelectedObject = path;
    doc->PointEntry = 1;
    doc->LatheProfilePicking = 1;
    doc->ProfilePointPicking = 1;
    doc->ProfileRubberBandShown = 1;
    const double click[3] = {4.7, -1.2, 0};
    EXPECT_FALSE(AddProfilePoint(*doc, click)); // no floor grid
    World().m_DisplayGrid = 1;
    EXPECT_TRUE(AddProfilePoint(*doc, click));
    // The picking flag is the lathe's, so the lathe removes its band, yet the point goes to the
    // extrude editor. The click is snapped on the way: 4.7 becomes 5 and -1.2 becomes -1.
    EXPECT_EQ(log, (std::vector<std::string>{"lathe unband", "extrude point 5,-1"}));
    EXPECT_EQ(doc->ProfileRubberBandShown, 0);
    doc->AssemblyPicking = 1;
    // An open assembly pick takes precedence, so the click is not used as a profile point.
    EXPECT_FALSE(AddProfilePoint(*doc, click));

    // Without an editor the point goes onto the selection's vertices.
    doc->AssemblyPicking = doc->LatheProfilePicking = 0;
    EXPECT_TRUE(AddProfilePoint(*doc, click));
    // The count is 1 because the earlier click only reached the recording editor, which adds no
    // vertex.
    EXPECT_EQ(path->GetCount(), 1);
}

TEST_F(ProfilePoints, MenuChecksTheNextKindAndNeedsNoPan) {
    // The four kinds match the first four of the six entries, so the last two stay unchecked.
    for (int kind = 0; kind < 4; ++kind) {
        const auto menu = ProfilePointMenu(kind);
        ASSERT_EQ(menu.size(), 6u);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(menu[size_t(i)].checked, i == kind) << kind << " " << menu[size_t(i)].text;
    }
    EXPECT_STREQ(ProfilePointMenu(0)[2].text, "CCLW");
    EXPECT_EQ(ProfilePointMenu(0)[2].command, 35307u);
    doc->ExtrudeProfilePicking = doc->PointEntry = 1;
    World().m_DisplayGrid = 1;
    EXPECT_TRUE(ShowsProfilePointMenu(*doc, false));
    EXPECT_FALSE(ShowsProfilePointMenu(*doc, true));
}

} // namespace
