// Tool path: element indices and selection names, shown and highlighted ranges, arcs turned into
// chords whatever count the engine gives, bounds, and elements that own their points.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "vexel/3dBoundingBox.h"
#include "vexel/3dToolPath.h"
#include "vexel/PostEngineCalls.h"

namespace {

// Gives a chosen chord count and straight steps along x.
struct ArcSteps : CPostEngineCalls {
    // Each arc case overwrites this before it adds its arc, and it is passed on unchecked, so zero
    // and negative counts reach the library as well.
    int chords = 4;
    // Puts the first inner point one unit along x from p0 and makes every step (1, 0, 0), ignoring
    // the arc's real shape. An arc from x = 0 then has its inner points at whole x values that are
    // easy to check.
    int GetArcStepInfo(const double p0[3], const double*, const double*, const double*, double, double, int* n,
                       double first[3], double step[3]) override
    {
        *n = chords;
        first[0] = p0[0] + 1;
        first[1] = p0[1];
        first[2] = p0[2];
        step[0] = 1;
        step[1] = step[2] = 0;
        return 1;
    }
    // Linear in i: i = 0 gives p0 back and i = 2 gives p0 plus two steps.
    int GetArcStep(const double*, const double step[3], const double*, const double p0[3], int i,
                   double out[3]) override
    {
        for (int k = 0; k < 3; ++k)
            out[k] = p0[k] + step[k] * i;
        return 1;
    }
};

// Builds a straight path along x with one point more than it has elements, because the first point
// only sets the start. Path(3) visits x = 0, 1, 2, 3, and element i runs from i to i + 1. The
// caller owns the result.
C3dToolPath* Path(int elements)
{
    auto* path = new C3dToolPath;
    path->AddPoint(0, 0, 0);
    for (int i = 0; i < elements; ++i)
        path->AddPoint(i + 1.0, 0, 0);
    return path;
}

TEST(MachineToolPath, ElementsGetIndicesAndSelectionNames)
{
    C3dToolPath path;
    // The first point only sets the start: it makes no element and returns -1. Later calls return
    // the index of the element they add.
    EXPECT_EQ(path.AddPoint(0, 0, 0), -1);
    // The attribute applies to elements added after this call. Setting 3 gives element attribute 1
    // and setting 2 gives 0.
    path.SetToolPathAttrib(3);
    EXPECT_EQ(path.AddPoint(1, 0, 0), 0);
    path.SetToolPathAttrib(2);
    EXPECT_EQ(path.AddPoint(1, 1, 0), 1);
    ASSERT_EQ(path.m_Elements.GetSize(), 2);
    EXPECT_EQ(path.m_Elements[0].m_SelectName, 0x40000000);
    // A selection name is the element index combined with 0x40000000, so index 0 also gets a name
    // other than zero.
    EXPECT_EQ(path.m_Elements[1].m_SelectName, 1 | 0x40000000);
    EXPECT_EQ(path.m_Elements[0].m_Attribute, 1);
    EXPECT_EQ(path.m_Elements[1].m_Attribute, 0);
    EXPECT_EQ(path.m_Elements[1].m_Points->GetPoint(0)->x, 1); // starts where the last ended
    EXPECT_EQ(path.m_Elements[0].m_Display, 0);                // new elements are hidden
}

struct RangeCase {
    const char* what;
    void (*apply)(C3dToolPath&);
    std::vector<int> shown, highlighted;
};

// Display ranges count from 0 and stop at the last element, so 1..9 shows elements 1 to 3 of four.
// Hiding and highlighting count from 1, where a start of 0 does nothing and a highlight end of 0
// means up to the last element.
TEST(MachineToolPath, RangesCountAsTheirOperationsSay)
{
    const RangeCase cases[] = {
        {"show 0..0", [](C3dToolPath& p) { p.EnableDisplay(0, 0); }, {1, 0, 0, 0}, {0, 0, 0, 0}},
        {"show 1..9", [](C3dToolPath& p) { p.EnableDisplay(1, 9); }, {0, 1, 1, 1}, {0, 0, 0, 0}},
        {"hide counted from 1",
         [](C3dToolPath& p) {
             p.EnableDisplay(0, 3);
             // Hides element 0, the first when counted from 1. The next call starts at 0 and
             // changes nothing, which leaves 0, 1, 1, 1.
             p.DisableDisplay(1, 1);
             p.DisableDisplay(0, 5);
         },
         {0, 1, 1, 1},
         {0, 0, 0, 0}},
        {"highlight to the end", [](C3dToolPath& p) { p.EnableHighlight(2, 0); }, {0, 0, 0, 0}, {0, 1, 1, 1}},
        {"highlight none from 0", [](C3dToolPath& p) { p.EnableHighlight(0, 3); }, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"highlight and clear",
         [](C3dToolPath& p) {
             p.EnableHighlight(1, 2);
             p.EnableDisplay(0, 3);
             p.DisableAllHighlights();
             p.DisableAllDisplay();
         },
         {0, 0, 0, 0},
         {0, 0, 0, 0}},
    };
    for (const RangeCase& c : cases) {
        // A new path for each case, so no flag carries over from the one before.
        std::unique_ptr<C3dToolPath> path(Path(4));
        c.apply(*path);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(path->m_Elements[i].m_Display, c.shown[static_cast<size_t>(i)]) << c.what << " " << i;
            EXPECT_EQ(path->m_Elements[i].m_Highlight, c.highlighted[static_cast<size_t>(i)]) << c.what << " " << i;
        }
    }
    C3dToolPath empty;
    empty.EnableDisplay(0, 10);
    empty.EnableHighlight(1, 0);
    EXPECT_EQ(empty.m_Elements.GetSize(), 0);
}

// Whatever chord count the engine reports, the drawn points run from the start to the end point.
TEST(MachineToolPath, ArcsBecomeChordsForAnyEngineCount)
{
    ArcSteps steps;
    CPostEngineCalls* previous = SetPostEngineCalls(&steps);
    struct Case {
        // Four chords need five points. Counts of 1, 0 and -3 all end as one straight chord with
        // two points.
        int chords, points;
    } const cases[] = {{4, 5}, {2, 3}, {1, 2}, {0, 2}, {-3, 2}};
    for (const Case& c : cases) {
        steps.chords = c.chords;
        C3dToolPath path;
        path.AddPoint(0, 0, 0);
        EXPECT_EQ(path.AddArc(5, 5, 0, 10, 0, 0, 0, 0, 1), 0);
        EXPECT_EQ(path.m_CurrentPoint.x, 10);
        path.InitVertices();
        const C3dPointArray* pts = path.m_Elements[0].m_Points;
        ASSERT_NE(pts, nullptr) << c.chords;
        ASSERT_EQ(pts->GetCount(), c.points) << c.chords;
        EXPECT_EQ(pts->GetPoint(0)->x, 0) << c.chords;
        EXPECT_EQ(pts->GetPoint(c.points - 1)->x, 10) << c.chords;
        if (c.points > 2) {
            EXPECT_EQ(pts->GetPoint(1)->x, 1) << c.chords;
            // With five points the third is still an engine point at x = 2. With three points it
            // is the last one, which is the arc's end at 10.
            EXPECT_EQ(pts->GetPoint(2)->x, c.points > 3 ? 2 : 10) << c.chords;
        }
    }
    SetPostEngineCalls(previous);
}

TEST(MachineToolPath, BoundsAndElementsThatOwnTheirPoints)
{
    C3dToolPath empty;
    C3dBoundingBox none;
    EXPECT_FALSE(empty.GetBounds(&none, 0, 0));

    std::unique_ptr<C3dToolPath> path(Path(3));
    path->AddPoint(3, -2, 4);
    C3dBoundingBox box;
    ASSERT_TRUE(path->GetBounds(&box, 0, 0));
    EXPECT_EQ(box.m_dMin[1], -2);
    EXPECT_EQ(box.m_dMax[0], 3);
    EXPECT_EQ(box.m_dMax[2], 4);

    // Copying an element copies its points too, so moving the copy's point to 99 must leave the
    // path's own point at 0.
    C3dToolpathElement copy = path->m_Elements[0];
    ASSERT_NE(copy.m_Points, path->m_Elements[0].m_Points);
    copy.m_Points->GetPoint(0)->x = 99;
    EXPECT_EQ(path->m_Elements[0].m_Points->GetPoint(0)->x, 0);
    // Assignment to an element that already holds points takes over the new ones: element 1 ends
    // at x = 2.
    copy = path->m_Elements[1];
    EXPECT_EQ(copy.m_Points->GetPoint(1)->x, 2);
}

} // namespace
