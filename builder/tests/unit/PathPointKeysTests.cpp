// Insert and Delete on the points of a selected path.
#include "BuilderTestSupport.h"

#include "core/PathPointKeys.h"

#include "vexel/3dPoint.h"
#include "vexel/3dSplinePath.h"

#include <vector>

namespace {

struct P {
    double x, y, z;
};

class PathPoints : public ActiveDocumentTest {
protected:
    // The path is made the selected object because InsertPathPoint and DeletePathPoint receive
    // just the world and find their path through its selection.
    C3dSplinePath* Path(const std::vector<P>& points) {
        auto* path = new C3dSplinePath;
        Add(path, "PATH");
        for (const P& p : points)
            path->AddVertice(p.x, p.y, p.z);
        World().m_SelectedObject = path;
        return path;
    }
    // Returns the vertex itself, not a copy, so the tests can compare pointers and prove which
    // point is selected.
    C3dPoint* At(C3dSplinePath* path, int i) {
        return path->Vertices->GetPoint(i);
    }
};

TEST_F(PathPoints, InsertPlacesTheNewPointAndSelectsIt) {
    struct Case {
        std::vector<P> points;
        int selected;
        P expected;
    };
    const std::vector<Case> cases = {
        {{{0, 0, 0}, {4, 2, 0}}, 0, {2, 1, 0}},    // between two points
        {{{0, 0, 0}, {4, 2, 0}}, 1, {8, 4, 0}},    // beyond the last, same direction
        {{{0, 5, 0}}, 0, {0, 6, 0}},               // a single point on the Y axis
        {{{2, 5, 0}}, 0, {3, 5, 0}},
    };
    // Between two points the new one is their midpoint. After the last one the final step is
    // repeated: (4,2) plus (4,2) minus (0,0) gives (8,4). A single point has no direction, so it
    // moves by 1 along Y when its x is 0 and by 1 along X otherwise.
    for (const Case& c : cases) {
        C3dSplinePath* path = Path(c.points);
        World().m_SelectedPoint = At(path, c.selected);
        ASSERT_TRUE(dravik::InsertPathPoint(&World()));
        ASSERT_EQ(path->GetCount(), int(c.points.size()) + 1);
        C3dPoint* added = World().m_SelectedPoint;
        EXPECT_EQ(added, At(path, c.selected + 1));
        EXPECT_DOUBLE_EQ(added->x, c.expected.x);
        EXPECT_DOUBLE_EQ(added->y, c.expected.y);
        EXPECT_EQ(path->InitFlags, 7u);
        World().DeleteObject(path);
    }
    World().m_SelectedPoint = nullptr;
    // With no point selected the call returns false, which tells the caller that nothing was
    // inserted.
    EXPECT_FALSE(dravik::InsertPathPoint(&World()));
}

TEST_F(PathPoints, DeleteNeverLeavesTheSelectionOnARemovedPoint) {
    struct Case {
        int count, selected;
        int expectedIndex; // -1: no vertex selected
        int remaining;
    };
    const Case cases[] = {
        {3, 2, 1, 2},  // the previous point
        {3, 0, 0, 2},  // the follower takes the first place
        {1, 0, -1, 0}, // the only point: none selected
    };
    // The points lie at x = 0, 1, 2, so after the first is removed, index 0 is the former second
    // point. A selection left on the deleted vertex would be a dangling pointer.
    for (const Case& c : cases) {
        std::vector<P> points;
        for (int i = 0; i < c.count; ++i)
            points.push_back({double(i), 0, 0});
        C3dSplinePath* path = Path(points);
        World().m_SelectedPoint = At(path, c.selected);
        ASSERT_TRUE(dravik::DeletePathPoint(&World()));
        EXPECT_EQ(path->GetCount(), c.remaining);
        if (c.expectedIndex < 0)
            EXPECT_EQ(World().m_SelectedPoint, nullptr);
        else
            EXPECT_EQ(World().m_SelectedPoint, At(path, c.expectedIndex));
        // Cleared first so that the selection does not refer to a path that is about to go.
        World().m_SelectedPoint = nullptr;
        World().DeleteObject(path);
    }
}

} // namespace
