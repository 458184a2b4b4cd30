// The profile extrusion: the profile path from line and arc segments, the rings (twist, taper, a
// sweep path), profile files and their failures, the block in its current and its old form, copies.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "TestFiles.h"
#include "fw/Reporter.h"
#include "vexel/3dCamera.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dObjectSplineExtrude.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"
#include "modelio/MWZelProfile.h"
#include "vexel/Vexel.h"

namespace {
// Reads through CDefinitionFile instead of taking raw bytes, so the tests edit the text as the
// library's own reader sees it. Every line gets a CRLF back, and the old-block test relies on that
// when it searches for a line together with its end.
std::string PlainText(const std::string& path)
{
    CFile f;
    EXPECT_TRUE(f.Open(path.c_str(), CFile::modeRead));
    CArchive ar(&f, CArchive::load);
    CDefinitionFile def(ar);
    std::string text;
    CString line;
    while (def.ReadLine(line))
        text += std::string(line.GetString()) + "\r\n";
    return text;
}

// Changes the first match and leaves later ones alone, so a caller picks a pattern whose first hit
// is the line it means. The ASSERT leaves this helper and not the calling test: after a failed
// search the test goes on with unedited text.
void ReplaceOnce(std::string& text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// A line to (0, 0), a line to (10, 0) and a counter-clockwise arc about (10, 5) to (10, 10).
void MakeProfile(CMWZelSegmentArray& p)
{
    p.AddPoint(0, 0, 0);
    p.AddPoint(10, 0, 0);
    // The arc has centre (10, 5), end (10, 10) and radius 5, starting where the second line ended.
    // The last argument, 3, is the segment type that GetExtrudeSegmentDetails later reports as
    // CCLW.
    p.AddArc(10, 5, 0, 10, 10, 0, 3);
}

// Fixture for the extrusion tests: a temporary directory, one world per test and a save, edit and
// load helper. GoogleTest constructs the fixture, and with it the world, before SetUp resets the
// library state.
class Extrude : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        vexel::ResetLibraryState();
    }

    // Written as an object file and read back through the class factory, after an edit of the text.
    std::unique_ptr<C3dObjectSplineExtrude> RoundTrip(C3dObject& shape, const std::string& from = "",
                                                      const std::string& to = "")
    {
        const std::string file = Path("shape.obj");
        EXPECT_EQ(shape.SaveObject(file.c_str(), &world), 1);
        std::string text = PlainText(file);
        // An empty pattern means no edit. It has to be skipped here, because an empty string is
        // found at position 0 and the replacement would be put in front of the file.
        if (!from.empty())
            ReplaceOnce(text, from, to);
        // The file is rewritten even without an edit, so what gets loaded is always the text
        // PlainText returned.
        WriteBytes(file, text);
        std::unique_ptr<C3dObject> back(C3dObject::LoadObject(file.c_str(), nullptr, &world));
        auto* extrusion = dynamic_cast<C3dObjectSplineExtrude*>(back.get());
        // A non-fatal check, since the ASSERT macros need a function returning void. The caller
        // can therefore receive null and has to test for it before use.
        EXPECT_NE(extrusion, nullptr);
        // Ownership passes from the base pointer to the derived one. Without the release both
        // would delete the same object.
        back.release();
        return std::unique_ptr<C3dObjectSplineExtrude>(extrusion);
    }

    C3dWorld world;
};
} // namespace

// Builds straight from a profile in memory, with no file, and checks the result from the path to
// the rings to the triangles. The expected counts are worked out from n, the arc's step count, so
// they hold for whatever arc resolution the library uses.
TEST_F(Extrude, AProfileJustReadBuildsTheShape)
{
    CMWZelExtrude profile;
    MakeProfile(profile);
    profile.SetZValues(1, 4);
    C3dObjectSplineExtrude shape;
    shape.BuildFromFile(&profile);
    EXPECT_EQ(shape.ObjectType, 14);
    // The depth is the difference of the two z values, 4 - 1. The start value 1 does not shift the
    // shape, whose first ring lies at z = 0.
    EXPECT_EQ(shape.m_Depth, 3);
    EXPECT_EQ(shape.m_Direction[2], 1);
    EXPECT_EQ(shape.m_Direction[1], 0);
    EXPECT_EQ(shape.m_StartCaps + shape.m_EndCaps, 2);
    C3dSplinePath* path = shape.m_ProfilePath;
    EXPECT_EQ(path->m_Type, PATH_FREEFORM);
    EXPECT_EQ(path->m_CloseSpline, 0);
    double x, y, z;
    // The list keeps a current position. It is moved on to the arc, the third segment, before
    // GetArcStep is asked for its number of steps.
    profile.SetStart();
    profile.GetNext();
    profile.GetNext();
    const int n = profile.GetArcStep(x, y, z, 0);
    ASSERT_GT(n, 1);
    // Each line gives one point, its end, and the arc gives n. The arc's start is the end of the
    // second line and is not stored twice, so the arc points have the indices 2 to n + 1.
    ASSERT_EQ(path->GetCount(), 2 + n);
    EXPECT_EQ(path->Vertices->GetPoint(1)->x, 10);
    for (int k = 2; k < 2 + n; ++k) {
        const C3dPoint* p = path->Vertices->GetPoint(k);
        EXPECT_NEAR(std::hypot(p->x - 10, p->y - 5), 5, 1e-9) << k;
        // Both directions would pass the radius check above. Going counter-clockwise the arc
        // passes (15, 5), while clockwise it would pass (5, 5), so x tells them apart.
        EXPECT_GE(p->x, 10 - 1e-9) << k; // counter-clockwise from the bottom: the right half
    }
    EXPECT_EQ(path->Vertices->GetPoint(1 + n)->y, 10);
    // The rings: one at z = 0 and one at the depth, and the groups over them.
    ASSERT_EQ(shape.Vertices->GetCount(), 2 * (2 + n));
    // Vertices are stored ring after ring with 2 + n points each, so index 2 + n is the first
    // point of the second ring.
    EXPECT_NEAR(shape.Vertices->GetPoint(2 + n)->z, 3, 1e-12);
    // The open path has 1 + n spans, each a quad of two triangles, and each of the two caps splits
    // a polygon of 2 + n corners into n triangles. With n = 4 that is 10 + 8 = 18.
    EXPECT_EQ(shape.m_Triangles->GetCount(), 2 * (1 + n) + 2 * n);
}

// The profile is a single point, so each ring is one vertex and the vertex index equals the ring
// index. That lets twist, taper and position be checked by plain arithmetic.
TEST_F(Extrude, TwistTaperAndASweepPathPlaceTheRings)
{
    C3dObjectSplineExtrude shape;
    shape.m_ProfilePath->AddVertice(1, 0, 0);
    shape.m_Direction[1] = 0;
    shape.m_Direction[2] = 1;
    shape.m_Depth = 2;
    // Two segments make three rings, at z = 0, 1 and 2.
    shape.m_NumSegments = 2;
    shape.m_Rotation[2] = 90;
    shape.m_Scale[0] = 0;
    shape.InitVertices();
    ASSERT_EQ(shape.Vertices->GetCount(), 3);
    // Half way: half the twist and half the taper; at the end a zero scale is kept just above 0.
    const C3dPoint* mid = shape.Vertices->GetPoint(1);
    // The x scale runs from 1 to 0 and the twist from 0 to 90 degrees, so the middle ring has 0.5
    // and 45 degrees: x is about 0.354. The sign of y is left open by the fabs, so the sense of
    // the turn is not fixed here.
    EXPECT_NEAR(mid->x, 0.5 * std::cos(M_PI / 4), 1e-12);
    EXPECT_NEAR(std::fabs(mid->y), 0.5 * std::sin(M_PI / 4), 1e-12);
    EXPECT_NEAR(mid->z, 1, 1e-12);
    const C3dPoint* end = shape.Vertices->GetPoint(2);
    EXPECT_NEAR(end->x, 0, 1e-15);
    // The lower limit is a float widened to double. It differs from the double 0.0001 by about
    // 2.5e-12, far more than the tolerance, so changing the constant's type would fail this check.
    EXPECT_NEAR(std::fabs(end->y), static_cast<double>(9.999999747e-05f), 1e-15);
    EXPECT_NEAR(end->z, 2, 1e-12);

    // Along a path every ring turns with the path, or with Parallel keeps the first point's turn.
    for (int parallel = 0; parallel < 2; ++parallel) {
        C3dObjectSplineExtrude swept;
        swept.m_ProfilePath->AddVertice(1, 0, 0);
        swept.m_UsePath = 1;
        swept.m_Parallel = parallel;
        // An open path through three points has two segments, and InitVertices takes the segment
        // count from it, as checked below.
        swept.m_SweepPath->m_CloseSpline = 0;
        for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, 5.0}, {-5.0, 5.0}})
            swept.m_SweepPath->AddVertice(x, y, 0);
        swept.InitVertices();
        ASSERT_EQ(swept.m_NumSegments, 2);
        const C3dPoint* first = swept.Vertices->GetPoint(0);
        const C3dPoint* second = swept.Vertices->GetPoint(1);
        EXPECT_NEAR(first->x, 1, 1e-12);
        // At the corner the path runs along -x: a turned ring has no offset along x there.
        const double off[3] = {second->x, second->y - 5, second->z};
        // The offset from the corner (0, 5, 0) keeps length 1 in both modes: sweeping turns the
        // ring but does not stretch it.
        EXPECT_NEAR(std::sqrt(off[0] * off[0] + off[1] * off[1] + off[2] * off[2]), 1, 1e-12) << parallel;
        EXPECT_NEAR(off[0], parallel ? 1 : 0, 1e-12) << parallel;
    }
}

// One profile is written by the library and read back in the same unit, the other is typed by hand
// in inches to show the scaling.
TEST_F(Extrude, ProfileFilesAreReadInTheWorldsUnit)
{
    CMWZelExtrude written;
    MakeProfile(written);
    // The last two arguments are the z values, so the depth read back is 4 - 1 = 3.
    ASSERT_TRUE(written.WriteFile(Path("p.xtr").c_str(), 1, 4));
    C3dObjectSplineExtrude shape;
    ASSERT_EQ(shape.ReadDornik(Path("p.xtr").c_str(), 1, 0), 1);
    EXPECT_EQ(shape.FileType, 12);
    EXPECT_EQ(shape.m_Depth, 3);
    ASSERT_NE(shape.m_ExtrudeProfile, nullptr);
    ASSERT_EQ(shape.m_ExtrudeProfile->GetCount(), 3);
    double x, y, cx, cy, ex, ey;
    CString direction;
    bool arc = false;
    // Segment indices start at 0, so 2 is the arc. Index 3 is just past the end, and the call
    // returns 0 for it.
    EXPECT_EQ(shape.GetExtrudeSegmentDetails(2, &x, &y, &cx, &cy, &ex, &ey, &direction, &arc), 1);
    EXPECT_TRUE(arc);
    EXPECT_EQ(direction, "CCLW");
    EXPECT_EQ(cy, 5);
    EXPECT_EQ(ey, 10);
    EXPECT_EQ(shape.GetExtrudeSegmentDetails(3, &x, &y, &cx, &cy, &ex, &ey, &direction, &arc), 0);

    // A file in inches read into a millimetre world; a Vericut source keeps its file unit.
    WriteBytes(Path("inch.xtr"), "ZEL PROFILE 1\nUNIT 2\nDEPTH 0 1\nLINE 1 0\nCLW 1 1 2 1\nEND\n");
    C3dObjectSplineExtrude inch;
    ASSERT_EQ(inch.ReadVericut(nullptr, Path("inch.xtr").c_str(), 1, 2), 1);
    EXPECT_EQ(inch.FileType, 23);
    EXPECT_EQ(inch.FileUnit, 2);
    // Both the depth of 1 and the line end at x = 1 are scaled, each giving 25.4.
    EXPECT_NEAR(inch.m_Depth, 25.4, 1e-12);
    EXPECT_NEAR(inch.m_ProfilePath->Vertices->GetPoint(0)->x, 25.4, 1e-12);
    EXPECT_EQ(inch.GetExtrudeSegmentDetails(1, &x, &y, &cx, &cy, &ex, &ey, &direction, &arc), 1);
    EXPECT_EQ(direction, "CLW");
}

// Every failure must look the same from outside: return value 0, exactly one message, and a shape
// left as it was. The cases cover paths that give no usable file as well as text that breaks the
// format.
TEST_F(Extrude, AProfileFileThatCannotBeReadChangesNothing)
{
    // The directory carries a profile's extension, so the name alone does not give it away.
    std::filesystem::create_directories(m_dir / "folder.xtr");
    struct Case {
        // Printed with each failed check, to tell which case of the loop it belongs to.
        const char* name;
        std::string file;
        // Null is for paths that are missing or are not regular files. /dev/zero never ends, so a
        // reader that first loads everything up to the end would not return.
        const char* text; // null: not written
    } cases[] = {
        {"missing", Path("none.xtr"), nullptr},
        {"a folder", Path("folder.xtr"), nullptr},
        {"a device", "/dev/zero", nullptr},
        {"no header", Path("a.xtr"), "LINE 1 0\nEND\n"},
        {"unknown keyword", Path("b.xtr"), "ZEL PROFILE 1\nSPLINE 1 0\nEND\n"},
        {"not a number", Path("c.xtr"), "ZEL PROFILE 1\nLINE 1,5 0\nEND\n"},
        {"too few numbers", Path("d.xtr"), "ZEL PROFILE 1\nCLW 1 1 2\nEND\n"},
        {"not finite", Path("e.xtr"), "ZEL PROFILE 1\nLINE nan 0\nEND\n"},
        {"bad unit", Path("f.xtr"), "ZEL PROFILE 1\nUNIT 3\nEND\n"},
        {"no end", Path("g.xtr"), "ZEL PROFILE 1\nLINE 1 0\n"},
        {"text after the end", Path("h.xtr"), "ZEL PROFILE 1\nLINE 1 0\nEND\nLINE 2 0\n"},
    };
    for (const Case& c : cases) {
        if (c.text)
            WriteBytes(c.file, c.text);
        // Created anew for each case, so the box count starts at zero and the check for exactly
        // one message holds per file.
        fw::RecordingReporter reporter;
        C3dObjectSplineExtrude shape;
        // A marker point. If the path were cleared or filled before the whole file had been
        // accepted, the count of 1 below would change.
        shape.m_ProfilePath->AddVertice(7, 7, 0);
        EXPECT_EQ(shape.ReadDornik(c.file.c_str(), 1, 0), 0) << c.name;
        ASSERT_EQ(reporter.Boxes().size(), 1u) << c.name;
        EXPECT_EQ(reporter.Boxes()[0].request.text, "Could not open extrude file.") << c.name;
        EXPECT_EQ(shape.FileType, 0) << c.name;
        EXPECT_EQ(shape.m_ProfilePath->GetCount(), 1) << c.name;
        EXPECT_EQ(shape.m_ExtrudeProfile->GetCount(), 0) << c.name;
    }
}

// The current block stores name, direction, depth and profile. Rotation, scale, segment count and
// caps are given unusual values first, so that finding the defaults after loading proves they were
// not carried over.
TEST_F(Extrude, TheBlockKeepsTheProfileAndResetsTheSweepSettings)
{
    C3dObjectSplineExtrude shape;
    CMWZelExtrude profile;
    MakeProfile(profile);
    profile.SetZValues(1, 4);
    shape.BuildFromFile(&profile);
    // With a profile attached, the block is written from its segments and the arc stays an arc.
    // Without one the path points are written as lines, as the old-block test shows. The shape
    // takes over the new object.
    shape.m_ExtrudeProfile = new CMWZelExtrude;
    profile.Copy(shape.m_ExtrudeProfile);
    shape.Name = "Bracket";
    // These settings have to follow BuildFromFile, which sets direction and caps itself.
    shape.m_Direction[0] = 0.5;
    shape.m_Rotation[0] = 10;
    shape.m_Scale[1] = 2;
    shape.m_NumSegments = 3;
    shape.m_EndCaps = 0;
    std::unique_ptr<C3dObjectSplineExtrude> back = RoundTrip(shape);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Name, "Bracket");
    EXPECT_EQ(back->m_Direction[0], 0.5);
    EXPECT_EQ(back->m_Depth, 3);
    double z1 = 0, z2 = 0;
    ASSERT_NE(back->m_ExtrudeProfile, nullptr);
    back->m_ExtrudeProfile->GetZValues(z1, z2);
    EXPECT_EQ(z1, 1);
    EXPECT_EQ(z2, 4);
    EXPECT_EQ(back->m_ExtrudeProfile->GetCount(), 3);
    EXPECT_EQ(back->m_ProfilePath->GetCount(), shape.m_ProfilePath->GetCount());
    EXPECT_EQ(back->m_Rotation[0], 0);
    EXPECT_EQ(back->m_Scale[1], 1);
    EXPECT_EQ(back->m_NumSegments, 1);
    EXPECT_EQ(back->m_EndCaps, 1);
    back->Initialize(&world);
    // The segment count is back at 1, so there are two rings, each with the original number of
    // path points.
    EXPECT_EQ(back->Vertices->GetCount(), 2 * shape.m_ProfilePath->GetCount());

    // The segment word decides the kind, in any letter case; any other word is a counter-clockwise arc.
    struct Word {
        // The pattern includes the value 10.000000 to hit the second line, since the first one
        // ends at 0. The arc is the only segment with its word.
        const char* from;
        const char* to;
        int segment;
        // The expected type: 1 for a line, 2 for a clockwise arc, 3 for a counter-clockwise one.
        int type;
    } words[] = {{"Line     < 10.000000", "line     < 10.000000", 1, 1},
                 {"Cclw     <", "clw     <", 2, 2},
                 {"Cclw     <", "Arc     <", 2, 3}};
    for (const Word& w : words) {
        back = RoundTrip(shape, w.from, w.to);
        ASSERT_NE(back, nullptr) << w.to;
        ASSERT_NE(back->m_ExtrudeProfile->GetAt(w.segment), nullptr) << w.to;
        EXPECT_EQ(back->m_ExtrudeProfile->GetAt(w.segment)->m_IOenumType, w.type) << w.to;
    }

    // A damaged segment count is reported; nothing after the block is misread.
    fw::RecordingReporter reporter;
    // The count is the only thing changed; the three segments still follow it. Loading must still
    // return a shape, with one message naming the segment count.
    back = RoundTrip(shape, "Segment Amount    < 3 >", "Segment Amount    < -1 >");
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(reporter.Boxes().size(), 1u);
    EXPECT_NE(std::string(reporter.Boxes()[0].request.text.GetString()).find("segment count"), std::string::npos);
}

// No call writes a whole old block, so it is put together by hand from literal lines and the parts
// that can still be serialized, then patched as text. Reading it and writing it again shows the
// conversion to the current form.
TEST_F(Extrude, AnOldBlockIsReadAndWrittenInTheCurrentForm)
{
    // The layout of version 1.12: flags, direction and depth, the profile path, the shared part.
    C3dObjectSplineExtrude old;
    old.Name = "Old";
    old.m_Direction[1] = 0;
    old.m_Direction[2] = 2;
    old.m_Depth = 5;
    old.m_Rotation[2] = 30;
    old.m_NumSegments = 4;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {3.0, 0.0}, {3.0, 2.0}})
        old.m_ProfilePath->AddVertice(x, y, 0);
    const std::string file = Path("old.obj");
    {
        CFile f;
        ASSERT_TRUE(f.Open(file.c_str(), CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&f, CArchive::store);
        WriteDefinitionLine(ar, "// Version: 1.12\r\n");
        WriteDefinitionLine(ar, "\r\nC3dObjectSplineExtrude {\r\n");
        WriteDefinitionLine(ar, "\tParallel      < 0 >\r\n\tUse Path      < 0 >\r\n");
        WriteDefinitionLine(ar, "\tDirection     < 0.0, 0.0, 2.0 >\r\n\tDepth         < 5.0 >\r\n");
        // 112 is the number for version 1.12 and has to agree with the version line at the top of
        // the file.
        old.m_ProfilePath->Serialize(ar, 112, &world);
        // The qualified call bypasses the extrusion's own Serialize, which would write a complete
        // block inside this one.
        old.C3dObjectSpline::Serialize(ar, 112, &world);
        WriteDefinitionLine(ar, "}\r\n");
        // The archive is closed before the file, because closing it flushes its buffer into the
        // file.
        ar.Close();
        f.Close();
    }
    // Objects of that version have no group flag and two more lines before their children.
    std::string text = PlainText(file);
    // The position moves past the matched line before the blank lines go in, so the next search
    // starts behind that match and the loop ends.
    for (size_t at = 0; (at = text.find("Attachment Point < 0 >\r\n", at)) != std::string::npos;) {
        at = text.find('\n', at) + 1;
        text.insert(at, "\r\n\r\n");
    }
    // Removes the whole line, from after the previous line end up to and including its own. With
    // line ends at 10 and 30, 20 characters go, starting at 11.
    for (size_t at; (at = text.find("GroupObject")) != std::string::npos;)
        text.erase(text.rfind('\n', at) + 1, text.find('\n', at) - text.rfind('\n', at));
    fw::RecordingReporter reporter;
    WriteBytes(file, text);
    std::unique_ptr<C3dObject> read(C3dObject::LoadObject(file.c_str(), nullptr, &world));
    auto* back = dynamic_cast<C3dObjectSplineExtrude*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(reporter.Boxes().empty());
    EXPECT_EQ(back->Name, "Old");
    EXPECT_EQ(back->m_Direction[2], 2);
    // Unlike the current block, the old one does carry rotation and segment count, so here they
    // survive.
    EXPECT_EQ(back->m_Rotation[2], 30);
    EXPECT_EQ(back->m_NumSegments, 4);
    ASSERT_EQ(back->m_ProfilePath->GetCount(), 3);
    EXPECT_EQ(back->m_ExtrudeProfile, nullptr);

    // Written again: its profile path as line segments over the depth.
    std::unique_ptr<C3dObjectSplineExtrude> again = RoundTrip(*back);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->m_ExtrudeProfile, nullptr);
    // Three path points become three line segments: the first line ends at the first point, just
    // as in MakeProfile.
    EXPECT_EQ(again->m_ExtrudeProfile->GetCount(), 3);
    ASSERT_EQ(again->m_ProfilePath->GetCount(), 3);
    EXPECT_EQ(again->m_ProfilePath->Vertices->GetPoint(2)->y, 2);
    // Starting at -1 makes sure the expected 0 was really written by GetZValues.
    double z1 = -1, z2 = -1;
    again->m_ExtrudeProfile->GetZValues(z1, z2);
    EXPECT_EQ(z1, 0);
    EXPECT_EQ(z2, 5);
}

TEST_F(Extrude, CopiesTakeTheProfileAndTheCopyNumber)
{
    C3dObjectSplineExtrude shape;
    CMWZelExtrude profile;
    MakeProfile(profile);
    profile.SetZValues(0, 2);
    shape.m_ExtrudeProfile = new CMWZelExtrude;
    profile.Copy(shape.m_ExtrudeProfile);
    shape.BuildFromFile(shape.m_ExtrudeProfile);
    shape.Name = "A";
    shape.PathName = "/models/a.xtr";
    shape.FileType = 12;
    // Sets the number that goes into the copy's name, so it has to come before CreateCopy: "A"
    // becomes "A_3".
    world.DetermineObjectCopyNum(3);
    std::unique_ptr<C3dObject> made(shape.CreateCopy(0, 0));
    auto* copy = dynamic_cast<C3dObjectSplineExtrude*>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name, "A_3");
    EXPECT_EQ(copy->FileType, 12);
    EXPECT_EQ(copy->PathName, "/models/a.xtr");
    EXPECT_EQ(copy->m_Depth, 2);
    ASSERT_NE(copy->m_ExtrudeProfile, nullptr);
    // The copy needs a profile object of its own. With a shared pointer, changing or deleting one
    // shape's profile would reach the other.
    EXPECT_NE(copy->m_ExtrudeProfile, shape.m_ExtrudeProfile);
    EXPECT_EQ(copy->m_ExtrudeProfile->GetCount(), 3);
    EXPECT_EQ(copy->m_ProfilePath->GetCount(), shape.m_ProfilePath->GetCount());
    EXPECT_EQ(copy->m_ProfilePath->m_CloseSpline, 0);
}

// Saves a world with a shape that has no source file, a child below it and an object after it. The
// neighbours matter: a profile reader that stops at the wrong line would lose or misplace them.
TEST_F(Extrude, AWorldFileKeepsSweptShapesThatCameFromNoFile)
{
    auto* extrusion = new C3dObjectSplineExtrude;
    CMWZelExtrude profile;
    MakeProfile(profile);
    profile.SetZValues(0, 2);
    extrusion->m_ExtrudeProfile = new CMWZelExtrude;
    profile.Copy(extrusion->m_ExtrudeProfile);
    extrusion->BuildFromFile(extrusion->m_ExtrudeProfile);
    extrusion->Name = "Rail";
    // The world takes over the object, so the test keeps a plain pointer and does not delete it.
    world.AddObject(extrusion, nullptr);
    auto* path = new C3dSplinePath(PATH_FREEFORM);
    path->Name = "Outline";
    path->AddVertice(0, 0, 0);
    path->AddVertice(1, 1, 0);
    world.AddObject(path, extrusion);
    auto* after = new C3dSplinePath(PATH_FREEFORM);
    after->Name = "After";
    world.AddObject(after, nullptr);
    C3dCamera camera;
    CString error;
    ASSERT_TRUE(world.SaveWorldFile(Path("w.zelmdl").c_str(), &camera, &error)) << error.GetString();
    const std::string good = PlainText(Path("w.zelmdl"));

    // A damaged profile block: a model file is refused whole; in an object file the shape loses its
    // profile, never the objects after it.
    struct Damage {
        const char* name;
        const char* from;
        // The edits cover a negative count, a word in place of a number, a count of 4 with three
        // segments present, and a block without its expected header.
        const char* to;
    } damages[] = {{"count", "Segment Amount    < 3 >", "Segment Amount    < -1 >"},
                   {"segment", "Line     < 10.000000, 0.000000", "Line     < ten, 0.000000"},
                   {"fewer segments", "Segment Amount    < 3 >", "Segment Amount    < 4 >"},
                   {"no profile header", "C3dExtrudeProfile {", "Profile {"}};
    // The same arrangement for an object file: a damaged first child and an intact sibling behind
    // it.
    C3dObjectNode holder;
    holder.Name = "Holder";
    auto* inner = new C3dObjectSplineExtrude;
    inner->m_ExtrudeProfile = new CMWZelExtrude;
    profile.Copy(inner->m_ExtrudeProfile);
    inner->BuildFromFile(inner->m_ExtrudeProfile);
    holder.AddChildObject(inner, &world);
    auto* next = new C3dSplinePath(PATH_FREEFORM);
    next->Name = "After";
    holder.AddChildObject(next, &world);
    ASSERT_EQ(holder.SaveObject(Path("holder.obj").c_str(), &world), 1);
    const std::string goodObject = PlainText(Path("holder.obj"));
    for (const Damage& d : damages) {
        fw::RecordingReporter reporter;
        std::string text = good;
        ReplaceOnce(text, d.from, d.to);
        WriteBytes(Path("damaged.zelmdl"), text);
        // Null is the expected result. The smart pointer is there to free the world should the
        // read succeed after all.
        std::unique_ptr<C3dWorld> refused(
            C3dWorld::ReadWorldFile(Path("damaged.zelmdl").c_str(), &camera, &error, nullptr));
        EXPECT_EQ(refused, nullptr) << d.name;
        EXPECT_NE(std::string(error.GetString()).find("damaged"), std::string::npos) << d.name;

        text = goodObject;
        ReplaceOnce(text, d.from, d.to);
        WriteBytes(Path("damaged.obj"), text);
        std::unique_ptr<C3dObject> read(C3dObject::LoadObject(Path("damaged.obj").c_str(), nullptr, &world));
        ASSERT_NE(read, nullptr) << d.name;
        // Both children must be there, and the second must still carry its name: the reader found
        // the end of the damaged block and went on from there.
        ASSERT_EQ(read->Children.GetCount(), 2) << d.name;
        EXPECT_EQ(read->Children.GetAt(1)->Name, "After") << d.name;
        EXPECT_FALSE(reporter.Boxes().empty()) << d.name;
    }
    // The unedited file is read last and must load completely, which shows that the refusals above
    // came from the edits.
    std::unique_ptr<C3dWorld> back(C3dWorld::ReadWorldFile(Path("w.zelmdl").c_str(), &camera, &error, nullptr));
    ASSERT_NE(back, nullptr) << error.GetString();
    EXPECT_EQ(back->m_LoadIncomplete, 0);
    auto* rail = dynamic_cast<C3dObjectSplineExtrude*>(back->FindObject("Rail"));
    ASSERT_NE(rail, nullptr);
    ASSERT_NE(rail->m_ExtrudeProfile, nullptr);
    EXPECT_EQ(rail->m_ExtrudeProfile->GetCount(), 3);
    auto* outline = dynamic_cast<C3dSplinePath*>(back->FindObject("Outline"));
    ASSERT_NE(outline, nullptr);
    // The child must hang below the loaded shape again, not at the top level of the world.
    EXPECT_EQ(outline->Parent, rail);
    EXPECT_EQ(outline->GetCount(), 2);
}
