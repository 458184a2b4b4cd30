// Part, fixture and tool: names, generated geometry, blocks with their version gates, copies and the
// slice counts the sphere faces need.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "TestFiles.h"
#include "vexel/3dObjectPart.h"
#include "vexel/3dPoint.h"
#include "vexel/3dPrimitive.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"
#include "vexel/Vexel.h"

namespace {

// Gives the saved object line by line with "\r\n" endings, in a form that RoundTrip can change and
// write straight back for LoadObject.
std::string PlainText(const std::string& path)
{
    CFile f;
    EXPECT_TRUE(f.Open(path.c_str(), CFile::modeRead));
    CArchive ar(&f, CArchive::load);
    CDefinitionFile def(ar);
    std::string text, sep;
    CString line;
    while (def.ReadLine(line))
        text += std::string(line.GetString()) + "\r\n";
    return text;
}

// Replaces the first match only. A failed ASSERT_NE leaves this helper with the text unchanged but
// does not end the calling test, so the message names the missing text.
void ReplaceOnce(std::string& text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

class MachineParts : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        vexel::ResetLibraryState();
        m_showErrors = Vexel.m_bShowErrors;
        Vexel.m_bShowErrors = 0;
    }
    void TearDown() override
    {
        Vexel.m_bShowErrors = m_showErrors;
        TempDirTest::TearDown();
    }
    // Writes the object, lets edit change the plain text, reads it back.
    std::unique_ptr<C3dObject> RoundTrip(C3dObject& object, const std::function<void(std::string&)>& edit = {})
    {
        const std::string path = Path("o.obj");
        EXPECT_EQ(object.SaveObject(path.c_str(), &m_world), 1);
        std::string text = PlainText(path);
        // Without an edit the file is left exactly as SaveObject stored it. Only an edited object
        // is read from plain text.
        if (edit) {
            edit(text);
            WriteBytes(path, text);
        }
        return std::unique_ptr<C3dObject>(C3dObject::LoadObject(path.c_str(), nullptr, &m_world));
    }
    // The range of one coordinate (0 = x, 1 = y, 2 = z) over all points. An empty array leaves lo
    // at 1e20 and hi at -1e20, an impossible range that makes the comparisons fail instead of
    // passing by chance.
    static void Span(const C3dPointArray* v, int axis, double& lo, double& hi)
    {
        lo = 1e20;
        hi = -1e20;
        for (int i = 0; i < v->GetCount(); ++i) {
            // The cast is needed to call GetPoint on a const array; the value is just read.
            const double c = (*const_cast<C3dPointArray*>(v)->GetPoint(i))[axis];
            lo = std::min(lo, c);
            hi = std::max(hi, c);
        }
    }
    C3dWorld m_world;
    int m_showErrors = 1;
};

TEST_F(MachineParts, NamesKindsAndCountersStartAtZeroInEveryWorld)
{
    // Created before the world on purpose. Had the new world not restarted the count, the tool
    // below would be called "TOOL_1".
    C3dObjectTool earlier;
    C3dWorld world;
    C3dObjectPart part1, part2;
    C3dObjectFixture fixture;
    C3dObjectTool tool;
    EXPECT_EQ(part1.Name, "PART_0");
    EXPECT_EQ(part2.Name, "PART_1");
    // The fixture has a counter of its own although it shares ObjectType 4 with the part, so two
    // parts before it do not move its number.
    EXPECT_EQ(fixture.Name, "FIXTURE_0");
    EXPECT_EQ(tool.Name, "TOOL_0");
    EXPECT_EQ(part1.ObjectType, 4);
    EXPECT_EQ(fixture.ObjectType, 4);
    EXPECT_EQ(tool.ObjectType, 5);
    EXPECT_TRUE(tool.IsKindOf(C3dObjectTool::GetThisClass()));
    EXPECT_TRUE(tool.IsKindOf(C3dObjectMesh::GetThisClass()));
    // Tool and part are both meshes but not related to each other, so a tool must not pass where a
    // part is asked for.
    EXPECT_FALSE(tool.IsKindOf(C3dObjectPart::GetThisClass()));
    EXPECT_EQ(part1.m_SaveAll, 0);
    EXPECT_EQ(part1.m_SmoothAngle, 36.0);
    EXPECT_EQ(fixture.m_SmoothAngle, 0.0);
}

TEST_F(MachineParts, EachBlockReadsBackItsFieldsAndWritesTheSameText)
{
    C3dObjectPart part;
    part.SetSize(2.5, 12, 8);
    // The expression deliberately does not match the radius of 2.5, so that a reader that rebuilt
    // the text from the number would be noticed.
    part.m_RadiusExpr = "R * 2";
    C3dObjectTool tool;
    tool.SetSize(0.5, 6, 4);
    tool.m_MaxRotSpeed = 12000;
    tool.m_MaxRotSpeedExpr = "SPEED";
    C3dObjectFixture fixture;
    fixture.SetSize(2, 3, 4);
    // Has to come after SetSize, which writes the sizes into the expressions as text: a height of
    // 2 becomes "2.000000".
    fixture.m_WidthExpr = "W + 1";
    for (C3dObjectMesh* original : std::initializer_list<C3dObjectMesh*>{&part, &tool, &fixture}) {
        original->SetOrigin(1, 2, 3, 0, 0);
        const std::string path = Path("first.obj");
        ASSERT_EQ(original->SaveObject(path.c_str(), &m_world), 1);
        const std::string written = PlainText(path);
        std::unique_ptr<C3dObject> back(C3dObject::LoadObject(path.c_str(), nullptr, &m_world));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetRuntimeClass(), original->GetRuntimeClass());
        const std::string again = Path("again.obj");
        ASSERT_EQ(back->SaveObject(again.c_str(), &m_world), 1);
        // Comparing the second save with the first catches any written line that the reader drops
        // or alters, including those no test names. A field missing from both saves would go
        // unseen, hence the direct checks after the loop.
        EXPECT_EQ(PlainText(again), written);
        auto* mesh = static_cast<C3dObjectMesh*>(back.get());
        // The counts are compared after Initialize, so that the object that was read has built its
        // geometry from the sizes.
        mesh->Initialize(&m_world);
        EXPECT_EQ(mesh->Vertices->GetCount(), original->Vertices->GetCount());
        EXPECT_EQ(vexel::PrimitiveTriangleCount(*mesh), vexel::PrimitiveTriangleCount(*original));
    }
    std::unique_ptr<C3dObject> t(RoundTrip(tool));
    auto* readTool = dynamic_cast<C3dObjectTool*>(t.get());
    ASSERT_NE(readTool, nullptr);
    EXPECT_EQ(readTool->m_MaxRotSpeed, 12000);
    EXPECT_EQ(readTool->m_MaxRotSpeedExpr, "SPEED");
    EXPECT_EQ(readTool->m_Radius, 0.5);
    std::unique_ptr<C3dObject> f(RoundTrip(fixture));
    auto* readFixture = dynamic_cast<C3dObjectFixture*>(f.get());
    ASSERT_NE(readFixture, nullptr);
    EXPECT_EQ(readFixture->m_WidthExpr, "W + 1");
    EXPECT_EQ(readFixture->m_Depth, 3);
}

// The version put into the header and the values expected once that text is read back.
struct VersionCase {
    const char* version;
    double maxSpeed;
    const char* maxSpeedExpr;
    double radius;
};

TEST_F(MachineParts, ToolBlocksOfOlderVersionsGetTheDefaultsOfTheirTime)
{
    const VersionCase cases[] = {
        {"1.19", 500, "S", 0.75},      // every line read
        {"1.10", 100, "100.00", 0.75}, // sizes read, no speed lines
        {"1.05", 100, "100", 0.001},   // six old lines skipped
    };
    for (const VersionCase& c : cases) {
        C3dObjectTool tool;
        tool.SetSize(0.75, 8, 6);
        // 500 and "S" differ from the defaults 100 and "100", so it shows whether the lines were
        // read or skipped. The replacements below contain these two values literally and must be
        // changed together with them.
        tool.m_MaxRotSpeed = 500;
        tool.m_MaxRotSpeedExpr = "S";
        std::unique_ptr<C3dObject> back(RoundTrip(tool, [&](std::string& text) {
            ReplaceOnce(text, "// Version: 1.25", std::string("// Version: ") + c.version);
            // Compares text, not numbers. That works because all the versions here have two digits
            // after the point; "1.9" would sort after "1.19".
            if (std::string(c.version) < "1.19") { // those files had no speed lines
                ReplaceOnce(text, "MaxRotSpeed < 500.000000 >\r\n", "");
                ReplaceOnce(text, "MaxRotSpeed_Expr    < S >\r\n", "");
            }
        }));
        auto* t = dynamic_cast<C3dObjectTool*>(back.get());
        ASSERT_NE(t, nullptr) << c.version;
        EXPECT_EQ(t->m_MaxRotSpeed, c.maxSpeed) << c.version;
        EXPECT_EQ(t->m_MaxRotSpeedExpr, c.maxSpeedExpr) << c.version;
        // For 1.05 the file still contains 0.75, but the size lines are passed over and the radius
        // falls back to 0.001.
        EXPECT_EQ(t->m_Radius, c.radius) << c.version;
        EXPECT_EQ(t->Name, tool.Name) << c.version; // the mesh lines stay aligned
    }
    C3dObjectPart part;
    // The sizes 5, 20 and 20 all differ from the defaults that an old header must produce, 0.001
    // and 10, so a value read by mistake would show.
    part.SetSize(5, 20, 20);
    std::unique_ptr<C3dObject> back(
        RoundTrip(part, [](std::string& text) { ReplaceOnce(text, "// Version: 1.25", "// Version: 1.05"); }));
    auto* p = dynamic_cast<C3dObjectPart*>(back.get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_Radius, 0.001);
    EXPECT_EQ(p->m_MajorSlices, 10);
    EXPECT_EQ(p->m_MinorSlicesExpr, "10");
    EXPECT_EQ(p->Name, part.Name);
}

TEST_F(MachineParts, FixtureBoxStandsOnItsBasePlane)
{
    // Three different sizes in the second case reveal swapped axes, and a height below 1 in the
    // first reveals a fixed offset.
    struct Case {
        double h, d, w;
    } const cases[] = {{0.25, 1, 1}, {2, 3, 4}};
    for (const Case& c : cases) {
        C3dObjectFixture fixture;
        fixture.SetSize(c.h, c.d, c.w);
        double lo, hi;
        Span(fixture.Vertices, 0, lo, hi);
        EXPECT_DOUBLE_EQ(lo, -c.w / 2);
        EXPECT_DOUBLE_EQ(hi, c.w / 2);
        Span(fixture.Vertices, 1, lo, hi);
        EXPECT_DOUBLE_EQ(hi, c.d / 2);
        Span(fixture.Vertices, 2, lo, hi);
        double tx, ty, tz;
        fixture.GetTranslation(&tx, &ty, &tz);
        // The vertices alone do not start at zero; their z range and the object's translation have
        // to add up to 0 at the bottom and h at the top. Whoever changes one of the two must
        // change the other.
        EXPECT_DOUBLE_EQ(lo + tz, 0);
        EXPECT_DOUBLE_EQ(hi + tz, c.h);
        EXPECT_EQ(fixture.AttachmentPoints->GetCount(), 26);
        EXPECT_EQ(fixture.m_Groups.GetCount(), 6);
        // Edge midpoint 14 lies between corners 0 and 1.
        const C3dPoint* mid = fixture.AttachmentPoints->GetPoint(14);
        // For height 2, depth 3 and width 4 this point is (2, 0, 1).
        EXPECT_DOUBLE_EQ(mid->x, c.w / 2);
        EXPECT_DOUBLE_EQ(mid->y, 0);
        EXPECT_DOUBLE_EQ(mid->z, c.h / 2);
    }
    C3dObjectFixture fixture;
    fixture.SetSize(2, 3, 4);
    EXPECT_EQ(fixture.m_HeightExpr, "2.000000");
    double h, d, w;
    fixture.GetSize(&h, &d, &w);
    // 2, 3 and 4 must come back in the order height, depth, width, the same as SetSize takes them.
    EXPECT_EQ(h, 2);
    EXPECT_EQ(d, 3);
    EXPECT_EQ(w, 4);
}

// A copy is rebuilt from its sizes, so they must travel with it.
TEST_F(MachineParts, CopiesKeepTheSizesTheirGeometryIsRebuiltFrom)
{
    m_world.DetermineObjectCopyNum(2);
    C3dObjectPart part;
    part.Name = "PART_3";
    part.SetSize(5, 12, 6);
    std::unique_ptr<C3dObject> p(part.CreateCopy(1, 0));
    auto* pc = dynamic_cast<C3dObjectPart*>(p.get());
    ASSERT_NE(pc, nullptr);
    // The copy number 2 is appended to the whole name. The 3 that is already there is kept and not
    // counted up.
    EXPECT_EQ(pc->Name, "PART_3_2");
    EXPECT_EQ(pc->m_Radius, 5);
    EXPECT_EQ(pc->m_MajorSlices, 12);
    // Rebuilding throws the copied geometry out of the comparison: the top of the sphere is at z =
    // 5 only if the radius itself was copied.
    pc->Rebuild();
    pc->Initialize(&m_world);
    double lo, hi;
    Span(pc->Vertices, 2, lo, hi);
    EXPECT_DOUBLE_EQ(hi, 5);

    C3dObjectTool tool;
    tool.m_MaxRotSpeed = 8000;
    tool.SetSize(1, 10, 10);
    std::unique_ptr<C3dObject> t(tool.CreateCopy(0, 0));
    auto* tc = dynamic_cast<C3dObjectTool*>(t.get());
    ASSERT_NE(tc, nullptr);
    EXPECT_EQ(tc->m_MaxRotSpeed, 8000);
    EXPECT_EQ(tc->m_Radius, 1);

    C3dObjectFixture fixture;
    fixture.SetSize(2, 3, 4);
    std::unique_ptr<C3dObject> f(fixture.CreateCopy(0, 0));
    auto* fc = dynamic_cast<C3dObjectFixture*>(f.get());
    ASSERT_NE(fc, nullptr);
    EXPECT_EQ(fc->m_Width, 4);
    EXPECT_EQ(fc->m_DepthExpr, "3.000000");
    // The number after the prefix is left open, since this copy is made without asking for a
    // particular one.
    EXPECT_EQ(fc->Name.Left(8), "FIXTURE_");
}

// Each sphere face holds half of the triangles: odd, small and zero counts are made even and >= 2.
TEST_F(MachineParts, MinorSlicesFromTheSolverOrAFileAreMadeEven)
{
    // Odd counts go up to the next even number, so 3 becomes 4, and anything below 2, negative
    // values included, becomes 2.
    struct Case {
        int set, used;
    } const cases[] = {{12, 12}, {3, 4}, {1, 2}, {0, 2}, {-5, 2}};
    for (const Case& c : cases) {
        C3dObjectTool tool;
        int value = c.set;
        char key[] = "TOOL_X.MINOR_SEGMENTS";
        // The key is made of the object's name and the field, so the name must be set before the
        // call.
        tool.Name = "TOOL_X";
        // The value goes in by address, so the kind argument has to match its type: 2 is used with
        // this int, 1 with the double at the end.
        tool.SolverSetObject(key, &value, 2, &m_world);
        EXPECT_EQ(tool.m_MinorSlices, c.used) << c.set;
        // Vertices and groups are made again from the corrected count before anything is counted.
        tool.InitVertices();
        tool.InitGroups();
        const int M = tool.m_MajorSlices;
        // With 4 slices there are 3 rings of M points and 2 poles: 3 * M + 2 vertices and 2 * M *
        // 3 triangles, 3 * M for each face. With 3 slices the halfway mark would fall inside the
        // middle band and not on a ring.
        ASSERT_EQ(vexel::PrimitiveTriangleCount(tool), 2 * M * (c.used - 1)) << c.set;
        ASSERT_EQ(tool.m_Groups.GetCount(), 2);
        EXPECT_EQ(tool.FindGroup(0)->m_TriangleIndices.GetCount(), M * (c.used - 1)) << c.set;
        EXPECT_EQ(tool.Vertices->GetCount(), (c.used - 1) * M + 2);
    }
    C3dObjectPart part;
    // Writes the odd number straight into the field, so it is the trip through the file that has
    // to turn 7 into 8.
    part.m_MinorSlices = 7;
    std::unique_ptr<C3dObject> back(RoundTrip(part));
    EXPECT_EQ(static_cast<C3dObjectPart*>(back.get())->m_MinorSlices, 8);
    double origin = 4.5;
    char key[] = "PART_0.ORIGIN_X";
    part.Name = "PART_0";
    part.SolverSetObject(key, &origin, 1, &m_world);
    EXPECT_EQ(part.Origin[0], 4.5); // the base takes other keys
}

} // namespace
