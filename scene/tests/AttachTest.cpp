// Attachment points, the attachment framework and the point, face and frame kinds: sizing, blocks of
// every kind, evaluation against named objects, parametric keys, name upkeep and the placement.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "TestFiles.h"
#include "vexel/3dBoundingBox.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dPoint.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/AttachmentPoint.h"
#include "vexel/DefinitionText.h"
#include "vexel/Math3d.h"
#include "vexel/PostEngineCalls.h"

namespace {

// ---- attachment points ----------------------------------------------------------------------------

TEST(AttachmentPointArray, SizingFollowsTheGrowthStep) {
    // The expected capacities follow (count / 10 + 1) * 10, applied when the count reaches the
    // current capacity. A count of 10 therefore gives 20 rather than 10.
    C3dAttachmentPointArray a;
    // Zero is a valid size that needs no buffer, while a negative size is refused.
    ASSERT_EQ(a.Create(0), 1);
    EXPECT_EQ(a.m_Points, nullptr);
    EXPECT_EQ(a.Create(-1), 0);
    ASSERT_EQ(a.Add(1, 2, 3), 0);
    EXPECT_EQ(a.GetCapacity(), 10);
    // A count equal to the capacity reallocates; a smaller one only changes the count.
    struct {
        int count, capacity;
    } cases[] = {{9, 10}, {10, 20}, {14, 20}, {20, 30}, {3, 30}};
    // The rows run on one array, so their order matters: the last expects 30 for a count of 3
    // because the row before it grew the buffer that far.
    for (const auto& c : cases) {
        ASSERT_EQ(a.SetArraySize(c.count), 1);
        EXPECT_EQ(a.GetCount(), c.count);
        EXPECT_EQ(a.GetCapacity(), c.capacity) << c.count;
    }
    // A new array of 14 lands on the same step as one that grew there: 14 / 10 + 1 is 2, so the
    // capacity is 20.
    C3dAttachmentPointArray fresh;
    ASSERT_EQ(fresh.Create(14), 1);
    EXPECT_EQ(fresh.GetCapacity(), 20);
    // Going back to zero gives the buffer up, unlike shrinking to 3.
    ASSERT_EQ(a.SetArraySize(0), 1);
    EXPECT_EQ(a.m_Points, nullptr);
}

// Growing, inserting and removing move whole points: a normal and a highlight stay with their point.
TEST(AttachmentPointArray, NormalsTravelWithTheirPoints) {
    C3dAttachmentPointArray a;
    // Each point's normal has a z equal to the point's x, and one point is highlighted. After any
    // shuffle, a pair that no longer matches shows which data was left behind.
    for (int i = 0; i < 10; ++i) {
        a.Add(i, 0, 0);
        a.GetPoint(i)->SetNormal(0, 0, i);
        a.GetPoint(i)->SetHighlight(i == 3);
    }
    ASSERT_EQ(a.Add(10, 0, 0), 10); // reallocates
    a.GetPoint(10)->SetNormal(0, 0, 10);
    // Inserts behind the given point, so the new one sits between 4 and 5. Its normal starts at
    // zero rather than being copied from a neighbour.
    C3dAttachmentPoint* p = a.Insert(a.GetPoint(4), 4.5, 0, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_Normal[2], 0);
    // Eleven points plus the inserted one minus this one leave the 11 checked next.
    EXPECT_EQ(a.Remove(a.GetPoint(1)), 1);
    ASSERT_EQ(a.GetCount(), 11);
    for (int i = 0; i < a.GetCount(); ++i) {
        const C3dAttachmentPoint* q = a.GetPoint(i);
        // The inserted point is skipped because its zero normal does not fit the pattern.
        // Comparing exactly is fine: 4.5 has an exact binary form.
        if (q->x == 4.5) continue;
        EXPECT_EQ(q->m_Normal[2], q->x) << i;
        EXPECT_EQ(q->m_Highlight, q->x == 3 ? 1 : 0) << i;
    }
    C3dAttachmentPointArray other;
    other.Add(0, 0, 0);
    // The position must belong to the array itself. A point of another array is refused and the
    // count does not move.
    EXPECT_EQ(a.Insert(other.GetPoint(0), 1, 1, 1), nullptr);
    EXPECT_EQ(a.GetCount(), 11);
    // With 11 points, index 10 is the last, so the new point gets index 11.
    C3dAttachmentPoint* appended = a.Insert(a.GetPoint(10), 11, 0, 0); // after the last: appends
    EXPECT_EQ(appended, a.GetPoint(11));
    EXPECT_EQ(appended->x, 11);
    // Stepping beyond either end gives null rather than wrapping round.
    EXPECT_EQ(a.GetPreviousPoint(a.GetPoint(0)), nullptr);
    EXPECT_EQ(a.GetNextPoint(a.GetPoint(11)), nullptr);
    EXPECT_EQ(a.GetNextPoint(a.GetPoint(0)), a.GetPoint(1));
}

TEST(AttachmentPointArray, NearestFindsAPointAtDistanceZero) {
    C3dAttachmentPointArray a;
    double d = 0;
    // An empty array reports no point and sets the distance to 1e20, which any real distance
    // undercuts.
    EXPECT_EQ(a.Nearest(nullptr, 0, 0, 0, &d), nullptr);
    EXPECT_EQ(d, 1e20);
    C3dBoundingBox box;
    a.GetMinMax(&box);
    // With no points the maximum stays at -1e20, so the first real point will raise it.
    EXPECT_EQ(box.m_dMax[0], -1e20);
    a.Add(5, 0, 0);
    a.Add(1, 2, 3);
    // The query lies exactly on the second point. A distance of 0 must count as a find and not be
    // mistaken for "nothing found".
    EXPECT_EQ(a.Nearest(nullptr, 1, 2, 3, &d), a.GetPoint(1));
    EXPECT_EQ(d, 0);
    const double p[3] = {1, 2, 3};
    EXPECT_EQ(a.Find(p, 1e-9), a.GetPoint(1));
    a.GetMinMax(&box);
    // The limits are taken over both points: x is 5 in one and 1 in the other, whatever order they
    // were added in.
    EXPECT_EQ(box.m_dMin[0], 1);
    EXPECT_EQ(box.m_dMax[0], 5);
}

class AttachmentPointFile : public TempDirTest {};

// One "< x, y, z >" line per point; a line that does not parse leaves its point as it was.
TEST_F(AttachmentPointFile, PointLinesReadBackByPosition) {
    C3dAttachmentPointArray a, back;
    a.Add(1.5, -2, 3);
    a.Add(0, 0.25, -7);
    StoreThenLoad(
        Path("points.txt"), [&](CArchive& ar) { a.Serialize(ar, 125); },
        [&](CArchive& ar) {
            // The text holds no point count, so the array has to be sized before reading;
            // Serialize then takes one line for each point that is already there.
            CDefinitionFile f(ar);
            ASSERT_EQ(back.Create(2), 1);
            back.Serialize(ar, 125);
        });
    EXPECT_EQ(back.GetPoint(0)->x, 1.5);
    EXPECT_EQ(back.GetPoint(1)->z, -7);
    C3dAttachmentPointArray copy;
    // The target starts with three points, one more than the source. Copying must replace its
    // content and size, not just overwrite the first two.
    copy.Add(9, 9, 9);
    copy.Add(9, 9, 9);
    copy.Add(9, 9, 9);
    ASSERT_EQ(a.Copy(&copy), 1);
    EXPECT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.GetPoint(1)->y, 0.25);

    WriteBytes(Path("bad.txt"), "// Version: 1.25\r\n< 1, 2, 3 >\r\n< one, 2, 3 >\r\n< 4, 5, 6 >\r\n");
    CFile f;
    ASSERT_TRUE(f.Open(Path("bad.txt").c_str(), CFile::modeRead));
    CArchive ar(&f, CArchive::load);
    CDefinitionFile def(ar);
    CString line;
    // The version line has to be consumed first, or it would be taken as the line of the first
    // point.
    ASSERT_TRUE(def.ReadLine(line));
    C3dAttachmentPointArray read;
    read.Create(3);
    // A marker that shows whether the damaged second line touched its point. The third point must
    // still get the third line, so an error does not shift the rest.
    read.GetPoint(1)->SetOrigin(7, 7, 7);
    read.Serialize(ar, 125);
    EXPECT_EQ(read.GetPoint(0)->z, 3);
    EXPECT_EQ(read.GetPoint(1)->x, 7);
    EXPECT_EQ(read.GetPoint(2)->x, 4);
}

TEST(AttachmentPoint, NormalAnglesTurnOntoTheReversedNormal) {
    C3dAttachmentPoint a, b;
    // The target is the other normal turned round. In the first row that is already +z, so no turn
    // is needed; in the second both face +z, which takes a half turn about x.
    struct {
        double n[3], other[3], angles[3];
    } cases[] = {
        {{0, 0, 1}, {0, 0, -1}, {0, 0, 0}},
        {{0, 0, 1}, {0, 0, 1}, {180, 0, 0}},
    };
    for (const auto& c : cases) {
        a.SetNormal(c.n[0], c.n[1], c.n[2]);
        b.SetNormal(c.other[0], c.other[1], c.other[2]);
        double ax, ay, az, m[4][4];
        a.GetNormalAnglesXYZ(nullptr, nullptr, &b, &ax, &ay, &az, m);
        EXPECT_NEAR(ax, c.angles[0], 1e-9);
        EXPECT_NEAR(ay, c.angles[1], 1e-9);
    }
    // The reversed other normal is +z, so the matrix has to carry the x direction onto z.
    a.SetNormal(1, 0, 0);
    b.SetNormal(0, 0, -1);
    double ax, ay, az, m[4][4];
    a.GetNormalAnglesXYZ(nullptr, nullptr, &b, &ax, &ay, &az, m);
    // A fourth component of 0 makes this a direction, so a translation in the matrix would not
    // affect it.
    const double v[4] = {1, 0, 0, 0};
    double out[4];
    TransformPoint4d(v, out, &m[0][0], 0);
    EXPECT_NEAR(out[2], 1, 1e-9); // the normal now faces the reversed other normal
}

// ---- a small world --------------------------------------------------------------------------------

C3dObjectNode* Node(const char* name, C3dWorld& world, C3dObject* parent) {
    // The node is handed to the world and is not deleted by the tests afterwards.
    auto* n = new C3dObjectNode;
    n->Name = name;
    world.AddObject(n, parent);
    return n;
}

// Attachment points on nodes: P1 at points (i, 0, 0); P2 at (0, i, 0), normals +z.
class AttachWorld : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // A is at the top level and B hangs below it, so B's placement depends on A's in the tests
        // that move A.
        a = Node("A", world, nullptr);
        b = Node("B", world, a);
        // Both nodes get six points and six face normals, indexes 0 to 5. Tests that need a
        // distinct value overwrite a single entry.
        for (int i = 0; i < 6; ++i) {
            a->AttachmentPoints->Add(i, 0, 0);
            b->AttachmentPoints->Add(0, i, 0);
            a->FaceNormals->Add(0, 0, 1);
            b->FaceNormals->Add(0, 0, 1);
        }
    }
    // Writes a block between a version line and an END line, then loads it into a new object of
    // the same type. The version argument affects the loading side alone; writing uses 125.
    template <class T> std::unique_ptr<T> RoundTrip(T& block, int version = 125) {
        auto back = std::make_unique<T>();
        StoreThenLoad(
            Path("block.txt"),
            [&](CArchive& ar) {
                WriteDefinitionLine(ar, "// Version: 1.25\r\n");
                block.Serialize(ar, 125, &world);
                WriteDefinitionLine(ar, "END\r\n");
            },
            [&](CArchive& ar) {
                CDefinitionFile f(ar);
                CString line;
                ASSERT_TRUE(f.ReadLine(line));
                // Serialize starts behind the keyword line, which in normal reading has already
                // been used to pick the class, so it is consumed here.
                ASSERT_TRUE(ReadDefinitionLine(ar, line)); // the keyword line
                back->Serialize(ar, version, &world);
                EXPECT_FALSE(f.HasFailed()) << f.Failure().GetString();
                // Finding END next shows that the block read exactly its own lines. One line too
                // few or too many would put another text here.
                ASSERT_TRUE(ReadDefinitionLine(ar, line));
                EXPECT_EQ(line, "END");
            });
        return back;
    }
    C3dWorld world;
    C3dObjectNode* a = nullptr;
    C3dObjectNode* b = nullptr;
};

// ---- factories and blocks -------------------------------------------------------------------------

TEST(AttachFactories, KeywordLinesMatchExactly) {
    // The last three rows must give no object: a trailing blank, a wrong case, and a face keyword,
    // which belongs to a different factory.
    struct {
        const char* line;
        const char* cls;
    } cases[] = {
        {"CAttachFacePoint {", "CAttachFacePoint"},
        {"CAttachTwoPoints {", "CAttachTwoPoints"},
        {"CAttachThreePoints {", "CAttachThreePoints"},
        {"CAttachTwoPoints { ", nullptr},
        {"cattachtwopoints {", nullptr},
        {"CAttachFaceIndex {", nullptr},
    };
    for (const auto& c : cases) {
        // The caller owns what the factory returns. A null result is normal here and is compared
        // as an empty class name.
        std::unique_ptr<CAttachBase> made(CAttachBase::IsAssemClass(c.line));
        EXPECT_EQ(made ? std::string(made->GetRuntimeClass()->m_lpszClassName) : std::string(),
                  c.cls ? std::string(c.cls) : std::string())
            << c.line;
    }
    const char* faces[] = {"CAttachFaceIndex {", "CAttachFaceEdit {", "CAttachFace2Points {",
                           "CAttachFace3Points {"};
    // The keyword the frame factory refused above is accepted here: frames, faces and points have
    // separate factories.
    for (const char* f : faces) {
        std::unique_ptr<CAttachFace> made(CAttachFace::IsAssemFaceClass(f));
        EXPECT_NE(made, nullptr) << f;
    }
    const char* points[] = {"CAttachPointIndex {",        "CAttachPointEdit {",
                            "CAttachPointCenterLine {",   "CAttachPointCenterCircle {",
                            "CAttachPointCenterSphere {", "CAttachPointIntersectionLines {"};
    for (const char* p : points) {
        std::unique_ptr<CAttachPoint> made(CAttachPoint::IsAssemPointClass(p));
        ASSERT_NE(made, nullptr) << p;
        // The copy is a second object with its own owner, and it must have the concrete class, not
        // just the base.
        std::unique_ptr<CAttachPoint> copy(made->CopyAssemPointClass());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetRuntimeClass(), made->GetRuntimeClass());
    }
    // The blank before the brace is part of the keyword line.
    EXPECT_EQ(CAttachPoint::IsAssemPointClass("CAttachPointEdit{"), nullptr);
}

TEST_F(AttachWorld, FacePointBlockReadsBackEveryPart) {
    // Each of the four slots gets a different class, so a part that comes back in the wrong slot
    // fails its class check.
    CAttachFacePoint frame;
    auto* two = new CAttachFace2Points;
    // Needed before the points are used: a two-point face can exist without them, as the sparse
    // block in a later test shows with the three-point kind.
    two->CreatePoints();
    two->m_Points[0]->m_ObjectName = "A";
    two->m_Points[1]->m_GroupIndex = 2;
    two->m_Points[1]->m_VertexIndex = 17;
    frame.m_ParentFace = two;
    auto* edit = new CAttachFaceEdit(0, 0, 2);
    edit->m_EditExpr[1] = "LEN > 2 ? 1 : 0"; // texts may hold ">"
    frame.m_ChildFace = edit;
    // A group of -1 picks an attachment point by its vertex index; a group of 0 or more refers to
    // a surface.
    const int v[2] = {3, 4}, g[2] = {-1, -1};
    const CString n[2] = {"A", "Part B"};
    auto* line = new CAttachPointCenterLine(v, g, n);
    // The value 5 and the expression "H>1" have nothing to do with each other, so this shows that
    // both are stored and neither is derived from the other on reading.
    line->m_Offset[2] = 5;
    line->m_OffsetExpr[2] = "H>1";
    frame.m_ParentPoint = line;
    frame.m_ChildPoint = new CAttachPointIndex(4, -1, "B");
    frame.m_Offset[1] = 2.5;
    frame.m_AngleExpr = "90";
    frame.m_Angle = 90;
    frame.m_Reverse = 1;

    auto back = RoundTrip(frame);
    // The class is asserted before the cast, because using a static_cast to the wrong class would
    // be undefined.
    ASSERT_TRUE(back->m_ParentFace && back->m_ParentFace->IsKindOf(CAttachFace2Points::GetThisClass()));
    auto* backTwo = static_cast<CAttachFace2Points*>(back->m_ParentFace);
    EXPECT_EQ(backTwo->m_Points[0]->m_ObjectName, "A");
    EXPECT_EQ(backTwo->m_Points[1]->m_GroupIndex, 2);
    EXPECT_EQ(backTwo->m_Points[1]->m_VertexIndex, 17);
    ASSERT_TRUE(back->m_ChildFace && back->m_ChildFace->IsKindOf(CAttachFaceEdit::GetThisClass()));
    EXPECT_EQ(static_cast<CAttachFaceEdit*>(back->m_ChildFace)->m_Edit[2], 2);
    EXPECT_EQ(static_cast<CAttachFaceEdit*>(back->m_ChildFace)->m_EditExpr[1], "LEN > 2 ? 1 : 0");
    ASSERT_TRUE(back->m_ParentPoint && back->m_ParentPoint->IsKindOf(CAttachPointCenterLine::GetThisClass()));
    auto* backLine = static_cast<CAttachPointCenterLine*>(back->m_ParentPoint);
    // The blank in the name must survive, so names are not cut at white space.
    EXPECT_EQ(backLine->m_ObjectNames[1], "Part B");
    EXPECT_EQ(backLine->m_VertexIndex[1], 4);
    EXPECT_EQ(backLine->m_Offset[2], 5);
    EXPECT_EQ(backLine->m_OffsetExpr[2], "H>1");
    ASSERT_TRUE(back->m_ChildPoint && back->m_ChildPoint->IsKindOf(CAttachPointIndex::GetThisClass()));
    EXPECT_EQ(static_cast<CAttachPointIndex*>(back->m_ChildPoint)->m_VertexIndex, 4);
    EXPECT_EQ(back->m_Offset[1], 2.5);
    EXPECT_EQ(back->m_Angle, 90);
    EXPECT_EQ(back->m_AngleExpr, "90");
    EXPECT_EQ(back->m_Reverse, 1);
}

TEST_F(AttachWorld, PointFramesAndMissingPartsStayAligned) {
    // Both frame sizes go through the same steps by way of their common base class.
    for (int count : {2, 3}) {
        std::unique_ptr<CAttachPointsFrame> frame;
        if (count == 2)
            frame.reset(new CAttachTwoPoints);
        else
            frame.reset(new CAttachThreePoints);
        for (int i = 0; i < count; ++i) {
            // The third number is three times the slot index, so 0, 3 and 6 tell the parent points
            // apart when they are read back.
            frame->m_ParentPoints[i] = new CAttachPointEdit(i, 2 * i, 3 * i);
            // For three points the gap is in the middle. The reader must leave slot 1 empty and
            // still put the last child into slot 2.
            if (i != 1) // a missing child point still leaves the block readable
                frame->m_ChildPoints[i] = new CAttachPointIndex(i, -1, "B");
        }
        frame->m_Offset[0] = -1;
        std::unique_ptr<CAttachPointsFrame> back;
        // RoundTrip creates an object of its template type, so the concrete class has to be named
        // here instead of the base.
        if (count == 2)
            back = RoundTrip(static_cast<CAttachTwoPoints&>(*frame));
        else
            back = RoundTrip(static_cast<CAttachThreePoints&>(*frame));
        for (int i = 0; i < count; ++i) {
            ASSERT_NE(back->m_ParentPoints[i], nullptr);
            EXPECT_EQ(static_cast<CAttachPointEdit*>(back->m_ParentPoints[i])->m_Edit[2], 3 * i);
            EXPECT_EQ(back->m_ChildPoints[i] != nullptr, i != 1);
        }
        EXPECT_EQ(back->m_Offset[0], -1);
    }
    // A face-point frame with absent parts and a face without its points reads back aligned.
    CAttachFacePoint sparse;
    // This face has no points because CreatePoints was not called, and three of the frame's four
    // parts are absent too. The angle comes behind all of them, so reading 12 shows that no line
    // was lost.
    sparse.m_ParentFace = new CAttachFace3Points;
    sparse.m_Angle = 12;
    auto back = RoundTrip(sparse);
    ASSERT_NE(back->m_ParentFace, nullptr);
    EXPECT_EQ(back->m_ChildFace, nullptr);
    EXPECT_EQ(back->m_ChildPoint, nullptr);
    EXPECT_EQ(back->m_Angle, 12);
}

// Files before 1.05 have no expression lines; an unreadable line keeps its default and the next field
// comes from the next line.
TEST_F(AttachWorld, OldAndDamagedBlocksReadByPosition) {
    // The parts come in a fixed order: parent face, child face, parent point, child point, then
    // the frame's own offset, angle and reverse. A part is recognised by its keyword, but its role
    // comes from its position.
    const std::string file = "// Version: 1.04\r\n"
                             "CAttachFacePoint {\r\n"
                             "\tCAttachFaceEdit {\r\n"
                             "\t\tDirection < 0 1 0 > \r\n"
                             "\t}\r\n"
                             "\tCAttachFaceIndex {\r\n"
                             "\t\tIndex < two > \r\n"
                             "\t\tOName < B >\r\n"
                             "\t}\r\n"
                             "\tCAttachPointEdit {\r\n"
                             "\t\tEdit < 1 2 3 >\r\n"
                             "\t\tOffset < 0 0 1 >\r\n"
                             "\t}\r\n"
                             "\tCAttachPointIndex {\r\n"
                             "\t\tIndex < 2 17 >\r\n"
                             "\t\tOName < A >\r\n"
                             "\t\tOffset < 0 0 0 >\r\n"
                             "\t}\r\n"
                             "\tOffset  < 1 2 3 >\r\n"
                             "\tAngle   < 45 >\r\n"
                             "\tReverse < 1 >\r\n"
                             "}\r\n";
    WriteBytes(Path("old.txt"), file);
    CFile f;
    ASSERT_TRUE(f.Open(Path("old.txt").c_str(), CFile::modeRead));
    CArchive ar(&f, CArchive::load);
    CDefinitionFile def(ar);
    CString line;
    ASSERT_TRUE(def.ReadLine(line));
    // The number taken from the first line goes to Serialize and decides whether expression lines
    // are expected. With a wrong version, the next field would be read as an expression.
    const int version = DefinitionFileVersion(line, 100);
    ASSERT_TRUE(ReadDefinitionLine(ar, line));
    // The keyword line chooses the class, and the object then reads the rest of its block from the
    // same archive.
    std::unique_ptr<CAttachBase> frame(CAttachBase::IsAssemClass(line));
    ASSERT_NE(frame, nullptr);
    frame->Serialize(ar, version, &world);
    auto* fp = static_cast<CAttachFacePoint*>(frame.get());
    auto* index = static_cast<CAttachFaceIndex*>(fp->m_ChildFace);
    ASSERT_NE(index, nullptr);
    // "two" is not a number, so the index keeps 0, while the name on the next line is still read.
    EXPECT_EQ(index->m_Index, 0);
    EXPECT_EQ(index->m_ObjectName, "B");
    auto* edit = static_cast<CAttachPointEdit*>(fp->m_ParentPoint);
    EXPECT_EQ(edit->m_Edit[2], 3);
    // Without expression lines the text keeps its default "0.0", even though the value beside it
    // was read as 1.
    EXPECT_EQ(edit->m_EditExpr[0], "0.0");
    auto* pick = static_cast<CAttachPointIndex*>(fp->m_ChildPoint);
    // The two numbers of a point's index line are the group and then the vertex.
    EXPECT_EQ(pick->m_GroupIndex, 2);
    EXPECT_EQ(pick->m_VertexIndex, 17);
    EXPECT_EQ(fp->m_Offset[2], 3);
    EXPECT_EQ(fp->m_Angle, 45);
    EXPECT_EQ(fp->m_AngleExpr, "0.0");
    EXPECT_EQ(fp->m_Reverse, 1);
    EXPECT_FALSE(ReadDefinitionLine(ar, line)); // the closing line was the block's last
    EXPECT_NE(def.Failure().Find("line 7"), -1) << def.Failure().GetString(); // "Index < two >"
}

// ---- evaluation -----------------------------------------------------------------------------------

TEST_F(AttachWorld, PointKindsEvaluate) {
    CAttachPointEdit typed(1, 2, 3);
    // A typed point already says where it is, so the offset is dropped: z stays 3 rather than
    // becoming 8, and the offset is set back to 0.
    typed.m_Offset[2] = 5;
    ASSERT_TRUE(typed.CalcPoint(&world));
    EXPECT_EQ(typed.m_Point[2], 3);
    EXPECT_EQ(typed.m_Offset[2], 0);
    // Evaluation also rewrites the expression as the text of its number, with six decimals.
    EXPECT_EQ(typed.m_EditExpr[1], "2.000000");

    // Point 4 of A is (4, 0, 0); the offset of 1 in y makes it (4, 1, 0).
    CAttachPointIndex pick(4, -1, "A");
    pick.m_Offset[1] = 1;
    ASSERT_TRUE(pick.CalcPoint(&world));
    EXPECT_EQ(pick.m_Point[0], 4);
    EXPECT_EQ(pick.m_Point[1], 1);

    // Moved off the x axis so that the three coordinates of the middle differ: halfway between (0,
    // 0, 0) and (2, 4, 6) is (1, 2, 3).
    a->AttachmentPoints->GetPoint(2)->SetOrigin(2, 4, 6);
    const int v[2] = {0, 2}, g[2] = {-1, -1};
    const CString n[2] = {"A", "A"};
    CAttachPointCenterLine middle(v, g, n);
    ASSERT_TRUE(middle.CalcPoint(&world));
    EXPECT_EQ(middle.m_Point[0], 1);
    EXPECT_EQ(middle.m_Point[1], 2);
    EXPECT_EQ(middle.m_Point[2], 3);
}

// A pick that cannot be resolved gives no point: the old point does not drift by the offset.
TEST_F(AttachWorld, UnresolvedPicksFailWithoutDrift) {
    CAttachPointIndex gone(1, -1, "Nowhere");
    gone.m_Offset[0] = 1;
    // Repeated because a drift adds up: if the offset were applied to the old point, x would be 3
    // after the loop.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(gone.CalcPoint(&world));
    EXPECT_EQ(gone.m_Point[0], 0);
    // A has six points, so the object is found but the index is not.
    CAttachPointIndex outside(99, -1, "A");
    EXPECT_FALSE(outside.CalcPoint(&world));
    CAttachPointIndex surfaceOnNode(0, 0, "A"); // a surface pick on an object that is no mesh
    EXPECT_FALSE(surfaceOnNode.CalcPoint(&world));
    const int v[3] = {0, 1, 2}, g[3] = {-1, -1, -1};
    // Two of the three picks resolve. That is not enough for a circle, and the marker 7 shows that
    // no partial result was written.
    const CString n[3] = {"A", "A", "Gone"};
    CAttachPointCenterCircle circle(v, g, n);
    circle.m_Point[0] = 7;
    EXPECT_FALSE(circle.CalcPoint(&world));
    EXPECT_EQ(circle.m_Point[0], 7);
    // Without a world there is nowhere to look the name up, so this fails as well.
    EXPECT_FALSE(CAttachPointIndex(0, -1, "A").CalcPoint(nullptr));
}

TEST_F(AttachWorld, FaceKindsEvaluate) {
    CAttachFaceEdit typed(0, 0, 2);
    ASSERT_TRUE(typed.CalcFace(&world));
    // The typed direction is taken over with its length: 2 stays 2 and is not scaled to 1.
    EXPECT_EQ(typed.m_Direction[2], 2);
    EXPECT_EQ(typed.m_EditExpr[2], "2.000000");

    // The other normals all point along z, so a result along y proves that index 3 was used.
    b->FaceNormals->GetPoint(3)->SetOrigin(0, 1, 0);
    CAttachFaceIndex face(3, "B");
    ASSERT_TRUE(face.CalcFace(&world));
    EXPECT_EQ(face.m_Direction[1], 1);

    // From (0, 0, 0) to (0, 3, 4) the distance is 5, so the unit direction is (0, 0.6, 0.8).
    a->AttachmentPoints->GetPoint(5)->SetOrigin(0, 3, 4);
    CAttachFace2Points two;
    two.CreatePoints();
    two.m_Points[0]->m_ObjectName = two.m_Points[1]->m_ObjectName = "A";
    two.m_Points[0]->m_VertexIndex = 0;
    two.m_Points[1]->m_VertexIndex = 5;
    ASSERT_TRUE(two.CalcFace(&world));
    EXPECT_NEAR(two.m_Direction[1], 0.6, 1e-12);
    EXPECT_NEAR(two.m_Direction[2], 0.8, 1e-12);
    // Coincident points have no direction: the previous one stays, never a NaN.
    two.m_Points[1]->m_VertexIndex = 0;
    EXPECT_FALSE(two.CalcFace(&world));
    EXPECT_NEAR(two.m_Direction[1], 0.6, 1e-12);

    CAttachFace3Points three;
    three.CreatePoints();
    for (int i = 0; i < 3; ++i) {
        three.m_Points[i]->m_ObjectName = "A";
        three.m_Points[i]->m_VertexIndex = i;
    }
    // The third pick moves to B, since three points of A would lie on one line and span no plane.
    // The points are now (0, 0, 0), (1, 0, 0) and (0, 1, 0).
    three.m_Points[2]->m_ObjectName = "B";
    three.m_Points[2]->m_VertexIndex = 1;
    ASSERT_TRUE(three.CalcFace(&world));
    // The normal of that plane is +z or -z depending on the direction of travel, and the test
    // accepts both.
    EXPECT_NEAR(std::fabs(three.m_Direction[2]), 1, 1e-9);
}

// ---- parametric keys and names --------------------------------------------------------------------

TEST_F(AttachWorld, SolvedKeysReachTheirParts) {
    CAttachFacePoint frame;
    frame.m_ParentFace = new CAttachFaceEdit(1, 0, 0);
    // Created without its points, so the key CHILD_FACE_0 below finds nothing to set and must be
    // ignored.
    frame.m_ChildFace = new CAttachFace2Points;
    frame.m_ParentPoint = new CAttachPointIndex(0, -1, "A");
    frame.m_ChildPoint = new CAttachPointEdit(0, 0, 0);
    double v = 2.5;
    int three = 3;
    // Type 1 reads the value as a double and type 2 as an int. The rows with type 3 and with a
    // null value must change nothing.
    struct {
        const char* key;
        void* value;
        int type;
    } cases[] = {
        {"OFFSET_Y", &v, 1},
        {"OFFSET_Z", &v, 3},
        {"ANGLE", &three, 2},
        {"CHILD_POINT_EDIT_Y", &v, 1},
        {"PARENT_FACE_EDIT_Z", &three, 2},
        {"CHILD_FACE_0", &v, 1},
        {"OFFSET_X", nullptr, 1},
    };
    for (const auto& c : cases) {
        // The call takes a writable text, so every key is copied out of its literal first.
        std::string key = c.key;
        frame.SolverSetObject(key.data(), c.value, c.type, &world);
    }
    EXPECT_EQ(frame.m_Offset[1], 2.5);
    // The solver sets the number alone; the expression text stays as it was.
    EXPECT_EQ(frame.m_OffsetExpr[1], "0.0");
    EXPECT_EQ(frame.m_Offset[2], 0);
    EXPECT_EQ(frame.m_Offset[0], 0);
    EXPECT_EQ(frame.m_Angle, 3);
    EXPECT_EQ(static_cast<CAttachPointEdit*>(frame.m_ChildPoint)->m_Edit[1], 2.5);
    EXPECT_EQ(static_cast<CAttachFaceEdit*>(frame.m_ParentFace)->m_Edit[2], 3);

    CAttachTwoPoints two;
    for (int i = 0; i < 2; ++i) {
        two.m_ParentPoints[i] = new CAttachPointIndex(i, -1, "A");
        two.m_ChildPoints[i] = new CAttachPointEdit(0, 0, 0);
    }
    // Points are counted from 1 in keys, so CHILD_POINT_2 is the one at index 1. The second key
    // has a stray letter behind its number and matches no point.
    std::string ok = "CHILD_POINT_2_EDIT_Z", bad = "PARENT_POINT_1X";
    two.SolverSetObject(ok.data(), &v, 1, &world);
    two.SolverSetObject(bad.data(), &v, 1, &world);
    EXPECT_EQ(static_cast<CAttachPointEdit*>(two.m_ChildPoints[1])->m_Edit[2], 2.5);

    // A name far longer than any fixed buffer keeps every key whole.
    b->Name = CString(std::string(3000, 'N').c_str());
    two.SolverPutObject(b, b->Name + ".ASSEM");
    // Every parameter takes three entries. Two typed child points with three coordinates each,
    // three offsets and the angle make ten parameters, so 30 entries.
    ASSERT_EQ(b->SolverParameters.GetSize(), 3 * 10);
    EXPECT_EQ(b->SolverParameters[0], b->Name + ".ASSEM_CHILD_POINT_1_EDIT_X");
    // The angle is the tenth parameter, and nine times three puts its key at index 27.
    EXPECT_EQ(b->SolverParameters[27], b->Name + ".ASSEM_ANGLE");
}

TEST_F(AttachWorld, RenamesAndDeletionsReachEveryPart) {
    CAttachFacePoint frame;
    auto* two = new CAttachFace2Points;
    two->CreatePoints();
    two->m_Points[0]->m_ObjectName = "A";
    two->m_Points[1]->m_ObjectName = "B";
    frame.m_ParentFace = two;
    frame.m_ChildFace = new CAttachFaceIndex(0, "A");
    const int v[4] = {0, 1, 2, 3}, g[4] = {-1, -1, -1, -1};
    // "A" appears twice so that a replacement stopping at the first match is noticed; "B" and "Q"
    // must not be renamed.
    const CString n[4] = {"A", "B", "A", "Q"};
    auto* cross = new CAttachPointIntersectionLines(v, g, n);
    frame.m_ParentPoint = cross;
    frame.m_ChildPoint = new CAttachPointIndex(0, -1, "A");
    // The objects in the world are not renamed, so A still bears its old name there. That is what
    // makes "Base" an unknown name for the clean-up below.
    frame.ReplaceObjectNames("A", "Base");
    EXPECT_EQ(two->m_Points[0]->m_ObjectName, "Base");
    EXPECT_EQ(static_cast<CAttachFaceIndex*>(frame.m_ChildFace)->m_ObjectName, "Base");
    EXPECT_EQ(cross->m_ObjectNames[0], "Base");
    EXPECT_EQ(cross->m_ObjectNames[2], "Base");
    frame.DeleteObjectNames(&world); // "Base" and "Q" are not in the world, "B" is
    EXPECT_EQ(two->m_Points[0]->m_ObjectName, "");
    EXPECT_EQ(two->m_Points[1]->m_ObjectName, "B");
    EXPECT_EQ(cross->m_ObjectNames[3], "");
    EXPECT_EQ(static_cast<CAttachPointIndex*>(frame.m_ChildPoint)->m_ObjectName, "");
}

// ---- placement ------------------------------------------------------------------------------------

class RefusingEngine : public CPostEngineCalls {
public:
    // Installs itself for its own lifetime and puts the previous engine back at the end, so a test
    // limits the refusal with a pair of braces.
    RefusingEngine() : m_previous(SetPostEngineCalls(this)) {}
    ~RefusingEngine() override { SetPostEngineCalls(m_previous); }
    int GetMatrix_FacePoint(const double*, const double*, const double*, const double*, double, double[3][3],
                            double*, double*, GlVar) override {
        // Reports failure without writing to any output, so the caller has nothing usable to place
        // an object with.
        return 0;
    }
    int GetMatrix_2Line(double, const double*, const double*, const double*, const double*, double,
                        double[3][3], double*, double*, GlVar) override {
        return 0;
    }
    CPostEngineCalls* m_previous;
};

void WorldPoint(C3dObject* o, const double* p, double* out) {
    // The fourth component of 1 makes this a position, so the object's translation is applied. The
    // callers pass an out with room for four numbers.
    const double in[4] = {p[0], p[1], p[2], 1};
    TransformPoint4d(in, out, o->EngineWorldMatrix, 1);
}

// The child's picked point lands on the parent's, shifted by the offset in world axes, and the
// child's face lies along the parent's.
TEST_F(AttachWorld, FacePointLaysTheChildOntoItsParent) {
    // The parent is moved and turned, so a solver that mixed up local and world coordinates would
    // miss the expected point.
    a->SetOrigin(10, 0, 0, 0, 1);
    a->SetRotation(0, 0, 90, 0, 1);
    a->Rotation[2] = 90;
    // The world placement is computed first and the engine matrix is filled next; the test then
    // reads its points through that matrix.
    a->CalcObjectWorld(&world, false);
    a->FillMatrices(&world);
    // Index 3 is the x translation, the last number of the first row. This checks the setup itself
    // before the placement is tested.
    ASSERT_NEAR(a->EngineWorldMatrix[3], 10, 1e-12);
    b->AttachmentPoints->GetPoint(2)->SetOrigin(1, 1, 1);
    auto* frame = new CAttachFacePoint;
    frame->m_ParentFace = new CAttachFaceEdit(0, 0, 1);
    // The child's x direction is to be laid along the parent's z, so the child has to be turned
    // and not just shifted.
    frame->m_ChildFace = new CAttachFaceEdit(1, 0, 0);
    frame->m_ParentPoint = new CAttachPointIndex(3, -1, "A");
    frame->m_ChildPoint = new CAttachPointIndex(2, -1, "B");
    frame->m_Offset[2] = 2;
    b->AttachSolver = frame;
    b->AttachmentPoint = 1;
    // Starts from the node, not from the frame, so the link through AttachSolver is tested as
    // well.
    ASSERT_EQ(b->ComputeOrigin(&world, true), 1);
    // The new placement reaches the matrix used below only through this call.
    b->FillMatrices(&world);
    double pw[4], cw[4];
    const double parentPoint[3] = {3, 0, 0}, childPoint[3] = {1, 1, 1};
    // The target is computed with A's own matrix instead of being written as a constant, so the
    // test does not depend on the sense of rotation.
    WorldPoint(a, parentPoint, pw);
    WorldPoint(b, childPoint, cw);
    EXPECT_NEAR(cw[0], pw[0], 1e-9);
    EXPECT_NEAR(cw[1], pw[1], 1e-9);
    EXPECT_NEAR(cw[2], pw[2] + 2, 1e-9);
    const double x[4] = {1, 0, 0, 0};
    double xw[4];
    TransformPoint4d(x, xw, b->EngineWorldMatrix, 0);
    // The absolute value accepts both senses along the axis.
    EXPECT_NEAR(std::fabs(xw[2]), 1, 1e-9); // child x along the parent's z
    CString text;
    text.Format("%f", b->Origin[0]);
    // The new origin is also stored as its expression, as text with six decimals, so number and
    // text agree.
    EXPECT_EQ(b->OriginExpr[0], text);
}

// A refusal, a missing part or a wire without its end object leaves everything as it was.
TEST_F(AttachWorld, FailedPlacementsChangeNothing) {
    b->SetOrigin(1, 2, 3, 0, 1);
    // A text that is no plain number: if a failed placement rewrote the expression, the difference
    // would show.
    b->OriginExpr[0] = "LEN";
    b->FillMatrices(&world);
    double before[16];
    CopyMatrix4d(b->EngineWorldMatrix, before);
    CAttachFacePoint frame;
    frame.m_ParentFace = new CAttachFaceEdit(0, 0, 1);
    frame.m_ChildFace = new CAttachFaceEdit(1, 0, 0);
    frame.m_ParentPoint = new CAttachPointIndex(3, -1, "A");
    EXPECT_EQ(frame.CalcMatrix(b, &world), 0); // no child point
    frame.m_ChildPoint = new CAttachPointIndex(2, -1, "B");
    {
        // By now every part is present and resolves, so the 0 below can come only from the engine.
        RefusingEngine refuse;
        EXPECT_EQ(frame.CalcMatrix(b, &world), 0);
        // A two-point frame uses a different engine call than a face-point one, so its refusal is
        // tested separately.
        CAttachTwoPoints two;
        for (int i = 0; i < 2; ++i) {
            two.m_ParentPoints[i] = new CAttachPointIndex(i, -1, "A");
            two.m_ChildPoints[i] = new CAttachPointIndex(i + 1, -1, "B");
        }
        EXPECT_EQ(two.CalcMatrix(b, &world), 0);
    }
    EXPECT_EQ(b->Origin[0], 1);
    EXPECT_EQ(b->OriginExpr[0], "LEN");
    // Compared without a tolerance: after a failure the matrix must be the same numbers, not
    // nearly the same.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(b->EngineWorldMatrix[i], before[i]);

    auto* wire = new C3dObjectWire;
    wire->Name = "W";
    world.AddObject(wire, a);
    wire->m_FirstParentName = "A";
    wire->m_SecondParentName = "Gone";
    CAttachTwoPoints stretch;
    // These picks resolve on A, so the failure comes from the wire's missing second end object and
    // not from a point.
    for (int i = 0; i < 2; ++i) {
        stretch.m_ParentPoints[i] = new CAttachPointIndex(i, -1, "A");
        stretch.m_ChildPoints[i] = new CAttachPointIndex(i, -1, "A");
    }
    EXPECT_EQ(stretch.CalcMatrix(wire, &world), 0);
}

// A wire follows its end objects: its ends land on the picked points and its length is rebuilt.
TEST_F(AttachWorld, WireStretchesBetweenItsEndObjects) {
    C3dObjectNode* far = Node("Far", world, nullptr);
    far->AttachmentPoints->Add(0, 0, 1);
    auto* wire = new C3dObjectWire;
    wire->Name = "W";
    world.AddObject(wire, a);
    wire->m_FirstParentName = "A";
    wire->m_SecondParentName = "Far";
    CAttachTwoPoints frame;
    frame.m_ParentPoints[0] = new CAttachPointIndex(2, -1, "A");
    frame.m_ParentPoints[1] = new CAttachPointIndex(0, -1, "Far");
    // The child points are the ends of a wire of length 1 along its own z axis.
    frame.m_ChildPoints[0] = new CAttachPointEdit(0, 0, 0);
    frame.m_ChildPoints[1] = new CAttachPointEdit(0, 0, 1);
    // The far end lies first on one side of the wire's start and then on the other. The same wire
    // is used twice, so the second pass starts from an already stretched one.
    for (double farX : {10.0, -4.0}) {
        // Both end objects must have current matrices before the frame is evaluated, because the
        // expected ends below are world positions.
        a->SetOrigin(1, 1, 0, 0, 1);
        a->CalcObjectWorld(&world, false);
        a->FillMatrices(&world);
        far->SetOrigin(farX, 3, 0, 0, 1);
        far->CalcObjectWorld(&world, false);
        far->FillMatrices(&world);
        ASSERT_NE(frame.CalcMatrix(wire, &world), 0) << farX;
        // Point 2 of A is (2, 0, 0), which with A at (1, 1, 0) gives (3, 1, 0). Far's point lies 1
        // above its origin, giving (10, 3, 1) in the first pass.
        const double e1[3] = {1 + 2, 1, 0}, e2[3] = {farX, 3, 1};
        double d[3];
        SubtractVec3d(e2, e1, d);
        // The differences are (7, 2, 1) and (-7, 2, 1), so the length is the square root of 54,
        // about 7.348, both times; the passes differ in direction alone.
        EXPECT_NEAR(wire->m_Height, LengthVec3d(d), 1e-9);
        const double start[3] = {0, 0, 0}, end[3] = {0, 0, 1};
        double ws[4], we[4];
        WorldPoint(wire, start, ws);
        WorldPoint(wire, end, we);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(ws[i], e1[i], 1e-9) << farX;
        // The wire's own axis points at the second end.
        double dir[3] = {we[0] - ws[0], we[1] - ws[1], we[2] - ws[2]};
        NormalizeVec3d(dir);
        NormalizeVec3d(d);
        // For two unit vectors a dot product of 1 means the same direction; a wire pointing
        // backwards would give -1.
        EXPECT_NEAR(DotVec3d(dir, d), 1, 1e-9) << farX;
    }
}

} // namespace
