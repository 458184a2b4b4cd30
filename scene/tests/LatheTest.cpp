// The profile revolution: rings about the z axis, profile files, the block and copies.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "TestFiles.h"
#include "fw/Reporter.h"
#include "vexel/3dObjectSplineLathe.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"
#include "modelio/MWZelProfile.h"

namespace {
// The base SetUp runs first and the library reset follows. The world is a member, so it is already
// constructed when the reset happens.
class Lathe : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        vexel::ResetLibraryState();
    }
    C3dWorld world;
};
} // namespace

// A profile of one vertex makes every ring a single point, so vertex i is simply ring i. The
// profile's x plus m_Radius is the distance from the axis, and the profile's y becomes the height
// z: (2, 5) with radius 1 gives a circle of radius 3 at z 5.
TEST_F(Lathe, RingsTurnTheProfileAboutTheAxis)
{
    struct Case {
        double sweep;
        double radius;
    } cases[] = {{360, 1}, {90, 0}};
    // The first case is a whole turn with an added radius, the second a quarter turn with none, so
    // the sweep and the radius offset are both exercised.
    for (const Case& c : cases) {
        C3dObjectSplineLathe shape;
        EXPECT_EQ(shape.m_NumSegments, 10);
        shape.m_ProfilePath->AddVertice(2, 5, 0);
        shape.m_Radius = c.radius;
        shape.m_SweepAngle = c.sweep;
        shape.InitVertices();
        // Ten segments need eleven rings. Even at 360 degrees the last ring is stored as its own
        // point on top of ring 0. The count is asserted because the loop reads points 0 to 10.
        ASSERT_EQ(shape.Vertices->GetCount(), 11) << c.sweep;
        const double r = 2 + c.radius;
        for (int i = 0; i <= 10; ++i) {
            // Ring i lies at i tenths of the sweep, converted to radians. Ring 3 is at 108 degrees
            // for a sweep of 360 and at 27 degrees for a sweep of 90.
            const double a = i * c.sweep / 10 * M_PI / 180;
            const C3dPoint* p = shape.Vertices->GetPoint(i);
            EXPECT_NEAR(p->x, r * std::cos(a), 1e-12) << c.sweep << " ring " << i;
            EXPECT_NEAR(p->y, r * std::sin(a), 1e-12) << c.sweep << " ring " << i;
            // The height takes part in no trigonometry, so it is compared exactly, while x and y
            // are allowed rounding.
            EXPECT_EQ(p->z, 5) << c.sweep << " ring " << i;
        }
    }
}

// One written profile goes through both readers, which must leave the same shape behind and differ
// only in FileType.
TEST_F(Lathe, ProfileFilesBuildAWholeRevolution)
{
    CMWZelSweep written;
    written.AddPoint(0, 0, 0);
    written.AddPoint(2, 0, 0);
    written.AddPoint(2, 3, 0);
    written.AddPoint(0, 3, 0);
    ASSERT_TRUE(written.WriteFile(Path("p.sor").c_str()));
    struct Case {
        const char* name;
        bool vericut;
        int fileType;
    } cases[] = {{"profile file", false, 11}, {"Vericut source", true, 22}};
    for (const Case& c : cases) {
        C3dObjectSplineLathe shape;
        // Radius 4 and angle 45 are set before reading so that the 0 and 360 expected below can
        // only come from the reader overwriting them.
        shape.m_Radius = 4;
        shape.m_SweepAngle = 45;
        const int read = c.vericut ? shape.ReadVericut(nullptr, Path("p.sor").c_str(), 1, 1)
                                   : shape.ReadDornik(Path("p.sor").c_str(), 1, 0);
        ASSERT_EQ(read, 1) << c.name;
        EXPECT_EQ(shape.FileType, c.fileType) << c.name;
        EXPECT_EQ(shape.m_Radius, 0) << c.name;
        EXPECT_EQ(shape.m_SweepAngle, 360) << c.name;
        EXPECT_EQ(shape.m_StartCaps + shape.m_EndCaps, 2) << c.name;
        EXPECT_EQ(shape.m_ProfilePath->m_Type, PATH_FREEFORM) << c.name;
        EXPECT_EQ(shape.m_ProfilePath->m_CloseSpline, 0) << c.name;
        // Eleven rings of four profile points make 44 vertices. This relies on the segment count
        // still being 10 and on each straight profile point giving one vertex.
        EXPECT_EQ(shape.Vertices->GetCount(), 11 * 4) << c.name;
    }

    WriteBytes(Path("bad.sor"), "ZEL PROFILE 1\nDEPTH 0 1\nEND\n"); // a revolution has no depth
    // The recorder is created just before the failing read, so the single box counted below
    // belongs to that read.
    fw::RecordingReporter reporter;
    C3dObjectSplineLathe shape;
    EXPECT_EQ(shape.ReadDornik(Path("bad.sor").c_str(), 1, 0), 0);
    ASSERT_EQ(reporter.Boxes().size(), 1u);
    EXPECT_EQ(reporter.Boxes()[0].request.text, "Could not open sweep file.");
    // Zero tells the refused read apart from the 11 and 22 that the successful readers set.
    EXPECT_EQ(shape.FileType, 0);
}

TEST_F(Lathe, TheBlockKeepsTheSegmentsOnly)
{
    C3dObjectSplineLathe shape;
    CMWZelSweep profile;
    profile.AddPoint(1, 0, 0);
    profile.AddArc(1, 1, 0, 1, 2, 0, 2);
    // BuildFromFile fills the profile path, whose length is compared after loading. The sweep
    // profile is a separate member and is set by hand next.
    shape.BuildFromFile(&profile);
    // The local profile lives on the stack, so the shape is given a heap object of its own and the
    // entries are copied into it.
    shape.m_SweepProfile = new CMWZelSweep;
    profile.Copy(shape.m_SweepProfile);
    shape.Name = "Knob";
    // These three values differ from the ones expected after loading (3 against 0, 180 against
    // 360, 24 against 10), so a setting that slipped through the file would show.
    shape.m_Radius = 3;
    shape.m_SweepAngle = 180;
    shape.m_NumSegments = 24;
    const std::string file = Path("knob.obj");
    ASSERT_EQ(shape.SaveObject(file.c_str(), &world), 1);
    fw::RecordingReporter reporter;
    // The caller owns what LoadObject returns. The unique_ptr holds it, and the pointer from the
    // cast below only borrows it.
    std::unique_ptr<C3dObject> read(C3dObject::LoadObject(file.c_str(), nullptr, &world));
    EXPECT_TRUE(reporter.Boxes().empty());
    auto* back = dynamic_cast<C3dObjectSplineLathe*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Name, "Knob");
    ASSERT_NE(back->m_SweepProfile, nullptr);
    ASSERT_EQ(back->m_SweepProfile->GetCount(), 2);
    // Entry 0 is the point and entry 1 the arc, so this checks that the kind of a segment survives
    // as well as the number of segments.
    EXPECT_EQ(back->m_SweepProfile->GetAt(1)->m_IOenumType, 2);
    // The length is compared with the source shape and not with a fixed number, which keeps the
    // test independent of how many vertices an arc yields.
    EXPECT_EQ(back->m_ProfilePath->GetCount(), shape.m_ProfilePath->GetCount());
    EXPECT_EQ(back->m_Radius, 0);
    EXPECT_EQ(back->m_SweepAngle, 360);
    EXPECT_EQ(back->m_NumSegments, 10);
}

// Copy into an existing lathe leaves that lathe's path alone, whereas CreateCopy returns a new
// lathe that has the path too.
TEST_F(Lathe, CopiesTakeTheSettingsButNotTheProfilePath)
{
    C3dObjectSplineLathe shape;
    CMWZelSweep profile;
    profile.AddPoint(1, 0, 0);
    profile.AddPoint(1, 2, 0);
    shape.m_SweepProfile = new CMWZelSweep;
    profile.Copy(shape.m_SweepProfile);
    shape.BuildFromFile(shape.m_SweepProfile);
    shape.m_Radius = 2;
    shape.m_SweepAngle = 120;

    C3dObjectSplineLathe target;
    // The vertex at x 9 is a marker: the source path has two points at x 1, so a count of 1 and an
    // x of 9 prove the target's path was not replaced.
    target.m_ProfilePath->AddVertice(9, 9, 0);
    shape.Copy(&target, 0, 0);
    EXPECT_EQ(target.m_Radius, 2);
    EXPECT_EQ(target.m_SweepAngle, 120);
    ASSERT_EQ(target.m_ProfilePath->GetCount(), 1);
    EXPECT_EQ(target.m_ProfilePath->Vertices->GetPoint(0)->x, 9);
    ASSERT_NE(target.m_SweepProfile, nullptr);
    EXPECT_EQ(target.m_SweepProfile->GetCount(), 2);

    // This runs before CreateCopy, whose result is then expected to carry the suffix _0 on the
    // source's name.
    world.DetermineObjectCopyNum(0);
    std::unique_ptr<C3dObject> made(shape.CreateCopy(0, 0));
    auto* copy = dynamic_cast<C3dObjectSplineLathe*>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name, shape.Name + "_0");
    EXPECT_EQ(copy->m_ProfilePath->GetCount(), 2);
}

TEST_F(Lathe, AnOldBlockKeepsItsRadiusAngleAndTexts)
{
    // The layout of version 1.12: radius and angle with their texts, the profile path, the shared part.
    C3dObjectSplineLathe old;
    old.Name = "Old";
    old.m_NumSegments = 6;
    old.m_ProfilePath->AddVertice(1, 0, 0);
    old.m_ProfilePath->AddVertice(1, 4, 0);
    const std::string file = Path("old.obj");
    {
        CFile f;
        ASSERT_TRUE(f.Open(file.c_str(), CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&f, CArchive::store);
        WriteDefinitionLine(ar, "// Version: 1.12\r\n\r\nC3dObjectSplineLathe {\r\n");
        WriteDefinitionLine(ar, "\tRadius        < 2.5 >\r\n\tRadius_Expr   < R + 1 >\r\n");
        WriteDefinitionLine(ar, "\tSweep Angle   < 180.0 >\r\n\tSweep_Expr    < 180 >\r\n");
        // The number 112 stands for version 1.12, matching the version line written above, so the
        // nested parts are stored in the layout of that version.
        old.m_ProfilePath->Serialize(ar, 112, &world);
        // The qualified call bypasses virtual dispatch and writes the shared part only. The
        // lathe's own lines have already been written by hand.
        old.C3dObjectSpline::Serialize(ar, 112, &world);
        WriteDefinitionLine(ar, "}\r\n");
        // The archive buffers its output, so it has to be closed before the file beneath it.
        ar.Close();
        f.Close();
    }
    // Objects of that version have no group flag and two more lines before their children.
    std::string text;
    {
        CFile f;
        ASSERT_TRUE(f.Open(file.c_str(), CFile::modeRead));
        CArchive ar(&f, CArchive::load);
        CDefinitionFile def(ar);
        CString line;
        // Each line comes back decoded and is gathered as plain text, which makes it possible to
        // drop and insert lines by simple matching.
        while (def.ReadLine(line)) {
            const std::string l = line.GetString();
            if (l.find("GroupObject") != std::string::npos)
                continue;
            text += l + "\r\n";
            if (l.find("Attachment Point < 0 >") != std::string::npos)
                text += "\r\n\r\n";
        }
    }
    // This overwrites the file that was just read, which is why the reading happens in a scope of
    // its own that has closed the file by now.
    WriteBytes(file, text);
    fw::RecordingReporter reporter;
    std::unique_ptr<C3dObject> read(C3dObject::LoadObject(file.c_str(), nullptr, &world));
    EXPECT_TRUE(reporter.Boxes().empty());
    auto* back = dynamic_cast<C3dObjectSplineLathe*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Name, "Old");
    EXPECT_EQ(back->m_Radius, 2.5);
    EXPECT_EQ(back->m_RadiusExpr, "R + 1");
    EXPECT_EQ(back->m_SweepAngle, 180);
    EXPECT_EQ(back->m_SweepAngleExpr, "180");
    EXPECT_EQ(back->m_NumSegments, 6);
    ASSERT_EQ(back->m_ProfilePath->GetCount(), 2);
    back->Initialize(&world);
    // Six segments give seven rings of two points each, hence 14.
    ASSERT_EQ(back->Vertices->GetCount(), 14);
    // Point 12 is the first profile point on ring 6 (6 * 2 + 0). Its distance from the axis is 1 +
    // 2.5, and the cosine of 180 degrees turns that into -3.5.
    EXPECT_NEAR(back->Vertices->GetPoint(12)->x, -3.5, 1e-12); // ring 6 at 180 degrees
}
