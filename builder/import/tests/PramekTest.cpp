// GOTO tool-path files read into a tool path object of the model.
#include <gtest/gtest.h>

#include "ImportTestFiles.h"
#include "Pramek.h"
#include "fw/Reporter.h"
#include "vexel/3dToolPath.h"
#include "vexel/3dWorld.h"

using namespace machimport;

// Uses the temporary folder as it is. World and reader are local to the test and made new for each
// case, so no point of one file carries over to the next.
class Pramek : public ImportTempDir {};

TEST_F(Pramek, GotoLinesBecomePointsOfOneToolPath) {
    struct Case {
        const char* text;
        // Lines join neighbouring points, so there is one fewer than there are points. The first
        // text has three, since GOTOX counts too, and gives 2. A single GOTO gives no line but
        // still moves the current point, with z 0 when it is left out.
        int lines;
        double last[3];
    } cases[] = {
        {"LOADTL/1\r\nGOTO/10,20\r\nFEDRAT/100\nGOTOX/1,2,3,4\n$$ comment\nGOTO/5,6,7", 2, {5, 6, 7}},
        {"GOTO/10,20\n", 0, {10, 20, 0}},
        {"PARTNO test\n", 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        C3dWorld world;
        CPramek reader;
        ASSERT_EQ(reader.ReadToolPath(Write("path.cl", c.text).c_str(), &world), 1);
        // Even a file without any GOTO adds a tool path object, an empty one.
        ASSERT_EQ(world.m_ObjectArray.GetCount(), 1);
        auto* path = dynamic_cast<C3dToolPath*>(world.m_ObjectArray.GetAt(0));
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->m_Elements.GetSize(), c.lines);
        EXPECT_EQ(path->m_CurrentPoint.x, c.last[0]);
        EXPECT_EQ(path->m_CurrentPoint.y, c.last[1]);
        EXPECT_EQ(path->m_CurrentPoint.z, c.last[2]);
    }
    C3dWorld world;
    CPramek reader;
    fw::RecordingReporter reporter;
    EXPECT_EQ(reader.ReadToolPath(Path("none.cl").c_str(), &world), 0);
    EXPECT_EQ(reporter.LastText(), "Could not open file.");
    EXPECT_EQ(world.m_ObjectArray.GetCount(), 0);
    // path.cl is still there from the last case, so the 0 comes from the null world and not from
    // the file.
    EXPECT_EQ(reader.ReadToolPath(Path("path.cl").c_str(), nullptr), 0);
}
