// Tool chains: pockets placed at several travel values from the engine's positions, missing copies
// skipped, each child placed from its own reference pose, and the chain block in a world file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "TestFiles.h"
#include "vexel/3dCamera.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dToolChain.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/DefinitionText.h"
#include "vexel/PostEngineCalls.h"
#include "vexel/Vexel.h"

namespace {

C3dObjectNode* Node(C3dWorld& world, const char* name, double x, double y, double z)
{
    auto* n = new C3dObjectNode;
    n->Name = name;
    world.AddObject(n, nullptr);
    n->SetOrigin(x, y, z, 0, 1);
    n->UpdateOriginExpr();
    n->UpDateRotMatWorld();
    return n;
}

// Two wheels of radius 50 at (0, 0, 0) and (300, 0, 0) in the z = 0 plane; the connection point at
// the top of the first wheel; pockets `child` and its copies.
C3dObjectChain* MakeChain(C3dWorld& world, const char* name, const char* child, int copied, bool ccw = true)
{
    auto* chain = new C3dObjectChain;
    chain->m_Name = name;
    // Set before the loop, which writes m_Radius and m_WheelDirection by index and does not grow
    // them itself.
    chain->SetWheelCount(2);
    const double centres[2][3] = {{0, 0, 0}, {300, 0, 0}};
    for (int i = 0; i < 2; ++i) {
        CString wheel;
        // Wheels are numbered from 1, giving "Magazine wheel 1" and "Magazine wheel 2". The
        // chain's name as prefix keeps the wheels of two chains in one world apart, and m_Parent
        // is looked up by this name below.
        wheel.Format("%s wheel %d", name, i + 1);
        chain->InsertCenterObjects(Node(world, wheel, centres[i][0], centres[i][1], centres[i][2]));
        auto* point = new CAttachPointEdit(centres[i][0], centres[i][1], centres[i][2]);
        point->CalcPoint(&world);
        chain->m_CenterPoints.Add(point);
        chain->m_Radius[static_cast<size_t>(i)] = 50;
        chain->m_WheelDirection[i] = false;
    }
    chain->m_Normal = new CAttachFaceEdit(0, 0, 1);
    chain->m_Normal->CalcFace(&world);
    // The point lies 50 above the centre of the first wheel, which is that wheel's radius, so it
    // is on the chain itself.
    chain->m_ConnectionPoint = new CAttachPointEdit(0, 50, 0);
    chain->m_ConnectionPoint->CalcPoint(&world);
    chain->m_CounterClockwise = ccw;
    chain->m_CopiedAmount = copied;
    chain->m_Parent = world.FindObject(CString(name) + " wheel 1");
    chain->m_Children.Add(world.FindObject(child));
    // EngineNormal reads the chain, so the normal and the sense of rotation have to be set by now.
    // With the face normal (0, 0, 1) and m_CounterClockwise true it yields (0, 0, -1).
    double n[3];
    chain->EngineNormal(n);
    chain->m_EngineChain = chain->AddWheel(nullptr, chain->m_NumWheels, chain->m_Radius.data(),
                                           chain->m_ConnectionPoint, n, chain->m_WheelDirection.get());
    chain->NewNormal(chain->m_EngineChain);
    // The order of the MakeChain calls decides a chain's place in this array; the second chain
    // made in a world is at index 1.
    world.m_ChainArray.Add(chain);
    return chain;
}

class Chains : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // The flag is global to the program, so the old value is kept here and put back in
        // TearDown for the tests that follow.
        m_showErrors = Vexel.m_bShowErrors;
        Vexel.m_bShowErrors = 0;
    }
    void TearDown() override
    {
        Vexel.m_bShowErrors = m_showErrors;
        TempDirTest::TearDown();
    }
    // The engine's answer for the chain at that travel.
    static void Expected(C3dObjectChain* chain, double travel, std::vector<double>& pos, std::vector<double>& rot)
    {
        // One place for the pocket itself and one for each copy, with three coordinates and a
        // row-wise 3x3 matrix per place. Four copies need 15 and 45 values.
        pos.assign(static_cast<size_t>(chain->m_CopiedAmount + 1) * 3, 0);
        rot.assign(static_cast<size_t>(chain->m_CopiedAmount + 1) * 9, 0);
        double step = 0, angle = 0;
        PostEngine().Chain(travel, static_cast<ZelToolChain*>(chain->m_EngineChain), chain->m_ConnectionPoint->m_Point,
                           chain->m_CopiedAmount, pos.data(), rot.data(), &step, &angle);
    }
    int m_showErrors = 1;
};

TEST_F(Chains, PocketsFollowTheEnginePositionsAndMissingCopiesAreSkipped)
{
    C3dWorld world;
    Node(world, "Pocket", 0, 50, 0);
    Node(world, "Pocket_1", 0, 50, 0);
    Node(world, "Pocket_3", 0, 50, 0); // copy 2 is missing
    C3dObjectChain* chain = MakeChain(world, "Magazine", "Pocket", 4);
    ASSERT_NE(chain->m_EngineChain, nullptr);
    const char* const pockets[3] = {"Pocket", "Pocket_1", "Pocket_3"};
    // The chain is 2 * 300 + 2 * pi * 50, about 914.2, long, so all four travels stay within one
    // lap.
    for (double travel : {0.0, 40.0, 157.0, 500.0}) {
        world.CreateChain(chain, travel, false, 0);
        EXPECT_EQ(chain->m_CurrentAngle, travel);
        EXPECT_TRUE(chain->m_Created);
        std::vector<double> pos, rot;
        Expected(chain, travel, pos, rot);
        // k counts the pockets that exist, not the number in the name. Pocket_3 is compared with
        // the engine's place 2, so a missing copy leaves no gap in the row of pockets.
        for (int k = 0; k < 3; ++k) {
            C3dObject* o = world.FindObject(pockets[k]);
            for (int c = 0; c < 3; ++c) // the offset from the connection point is 0
                EXPECT_NEAR(o->Origin[c], pos[static_cast<size_t>(k) * 3 + c], 1e-6) << travel << " " << pockets[k];
            // Every pocket lies on the chain: on a wheel rim or on a straight run between them.
            const double x = o->Origin[0], y = o->Origin[1];
            // Left of x = 0 the distance is taken from the first centre, right of x = 300 from the
            // second, and between them from the line y = 0. So (350, 0) gives hypot(50, 0) = 50
            // and (120, -50) gives 50 as well.
            const double d = x < 0 ? std::hypot(x, y) : x > 300 ? std::hypot(x - 300, y) : std::fabs(y);
            EXPECT_NEAR(d, 50, 1e-6) << travel << " " << pockets[k];
        }
        // The first pocket is turned about the normal as the engine's rotation says.
        double R[3][3];
        // The first nine values of rot belong to the first pocket.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                R[r][c] = rot[static_cast<size_t>(r) * 3 + c];
        double n[3];
        chain->EngineNormal(n);
        const double theta = PostEngine().GetAngleFromMatrix(n, R) * 57.2957795130823;
        C3dObject* first = world.FindObject("Pocket");
        const double expected = std::remainder(-theta, 360.0); // n is (0, 0, -1): a turn of -theta about z
        // The difference is folded again because equal turns can be written a full turn apart: 180
        // against -180 differs by 360, which folds to 0.
        EXPECT_NEAR(std::remainder(first->Rotation[2] - expected, 360.0), 0, 1e-6) << travel;
    }
}

// Two chains, each with its own child: every child is placed from the pose it had itself.
TEST_F(Chains, EachChildIsPlacedFromItsOwnReferencePose)
{
    C3dWorld world;
    Node(world, "A", 0, 50, 0);
    Node(world, "B", 0, 60, 5); // 10 outwards and 5 up from the connection point
    C3dObjectChain* a = MakeChain(world, "First", "A", 1);
    C3dObjectChain* b = MakeChain(world, "Second", "B", 1);
    // The same world is moved three times, so each placement has to start from the reference pose.
    // Starting from the pose left by the previous travel would add up the turns and offsets.
    for (double travel : {0.0, 120.0, 400.0}) {
        world.CreateChain(a, travel, false, 0);
        world.CreateChain(b, travel, false, 0);
        std::vector<double> pos, rot;
        Expected(b, travel, pos, rot);
        const double d[3] = {0, 10, 5};
        C3dObject* o = world.FindObject("B");
        for (int r = 0; r < 3; ++r) {
            // The engine's position plus its matrix times the offset d, where d is B's first
            // position minus the connection point: (0, 60, 5) - (0, 50, 0) = (0, 10, 5).
            const double want = pos[static_cast<size_t>(r)] + rot[static_cast<size_t>(r) * 3] * d[0] +
                                rot[static_cast<size_t>(r) * 3 + 1] * d[1] + rot[static_cast<size_t>(r) * 3 + 2] * d[2];
            EXPECT_NEAR(o->Origin[r], want, 1e-6) << travel << " " << r;
        }
        // The chain runs in the plane z = 0 and turns about z, so the height of 5 must stay the
        // same at every travel.
        EXPECT_NEAR(o->Origin[2], 5, 1e-9);
    }
    EXPECT_EQ(world.GetChainByName("Second"), b);
    EXPECT_EQ(world.ReturnChainPlaceInArray("Second"), 1);
    // The look-up by name is case-sensitive.
    EXPECT_EQ(world.GetChainByName("second"), nullptr);
}

// One edit of the saved text: the first occurrence of from is replaced by to, and an empty from
// leaves the text as written. The label what is also compared in the test, where "no Direction
// lines" selects its own way of editing.
struct ReadCase {
    const char* what;
    const char* from;
    const char* to;
};

TEST_F(Chains, BlockReadsBackWheelsSensesToolAndOlderLayouts)
{
    C3dWorld world;
    Node(world, "Pocket", 0, 50, 0);
    Node(world, "Holder", 0, 0, 0);
    C3dObjectChain* chain = MakeChain(world, "Magazine", "Pocket", 2);
    chain->SetWheelCount(3);
    chain->InsertCenterObjects(Node(world, "Magazine wheel 3", 150, 200, 0));
    auto* third = new CAttachPointEdit(150, 200, 0);
    third->CalcPoint(&world);
    chain->m_CenterPoints.Add(third);
    // Three different radii, so that a value read for the wrong wheel shows.
    chain->m_Radius = {50, 60, 70};
    // Only the middle wheel gets the other sense, which lets the test tell a sense that was read
    // from the default of false.
    chain->m_WheelDirection[1] = true;
    chain->m_CurrentAngle = 12.5;
    chain->m_ToolParent = world.FindObject("Holder");
    chain->m_ToolAxis = 1;
    chain->m_ToolPoint = new CAttachPointEdit(1, 2, 3);
    chain->m_ToolFace = new CAttachFaceEdit(0, 1, 0);
    C3dCamera camera;
    CString error;
    const std::string path = Path("chain.zelmdl");
    ASSERT_TRUE(world.SaveWorldFile(path.c_str(), &camera, &error)) << error.GetString();
    // The inner block closes the archive and then the file before the edited versions are written
    // and read.
    std::string plain;
    {
        CFile f;
        ASSERT_TRUE(f.Open(path.c_str(), CFile::modeRead));
        CArchive ar(&f, CArchive::load);
        CDefinitionFile def(ar);
        CString line;
        // Each line gets its line end back, since the edit below relies on "\r\n" to find where a
        // line starts and stops.
        while (def.ReadLine(line))
            plain += std::string(line.GetString()) + "\r\n";
    }
    const ReadCase cases[] = {
        {"as written", "", ""},
        {"lower-case tool axis", "Axis    <Y>", "Axis    <y>"},
        {"no Direction lines", "Direction <", ""},
    };
    for (const ReadCase& c : cases) {
        std::string text = plain;
        if (std::strcmp(c.what, "no Direction lines") == 0) {
            // The wheels' "Direction <0>" lines, not the face's "Direction < x y z >".
            for (const char* sense : {"Direction <0>", "Direction <1>"}) {
                size_t at;
                while ((at = text.find(sense)) != std::string::npos) {
                    // Takes the whole line with its indent and line end. In "a\r\n  Direction
                    // <0>\r\nb" the match is at 5, start is 3 and end is 20, which leaves
                    // "a\r\nb".
                    const size_t start = text.rfind("\r\n", at) + 2, end = text.find("\r\n", at) + 2;
                    text.erase(start, end - start);
                }
            }
        } else if (*c.from) {
            const size_t at = text.find(c.from);
            // Without this check a change in the written layout would leave the text unedited and
            // the case would test nothing.
            ASSERT_NE(at, std::string::npos) << c.what;
            text.replace(at, std::strlen(c.from), c.to);
        }
        WriteBytes(Path("edited.zelmdl"), text);
        std::unique_ptr<C3dWorld> back(C3dWorld::ReadWorldFile(Path("edited.zelmdl").c_str(), &camera, &error, nullptr));
        ASSERT_NE(back, nullptr) << c.what << ": " << error.GetString();
        ASSERT_EQ(back->m_ChainArray.GetSize(), 1) << c.what;
        C3dObjectChain* r = back->GetChainByName("Magazine");
        ASSERT_NE(r, nullptr) << c.what;
        // The test makes no CreateChain call, so the flag has to be set without one.
        EXPECT_TRUE(r->m_Created);
        ASSERT_EQ(r->m_NumWheels, 3) << c.what;
        ASSERT_EQ(r->m_CenterPoints.GetSize(), 3) << c.what;
        ASSERT_EQ(r->m_CenterObjects.GetSize(), 3) << c.what;
        EXPECT_EQ(r->m_CenterObjects[2]->Name, "Magazine wheel 3") << c.what;
        EXPECT_EQ(r->m_Radius[2], 70) << c.what;
        EXPECT_EQ(r->m_CenterPoints[2]->m_Point[1], 200) << c.what;
        // With the lines removed, the middle wheel must fall back to false although it was saved
        // as true.
        const bool senses = std::strcmp(c.what, "no Direction lines") != 0;
        EXPECT_EQ(r->m_WheelDirection[1], senses) << c.what;
        EXPECT_EQ(r->m_CurrentAngle, 12.5) << c.what;
        EXPECT_EQ(r->m_CopiedAmount, 2) << c.what;
        EXPECT_TRUE(r->m_CounterClockwise) << c.what;
        ASSERT_NE(r->m_Normal, nullptr) << c.what;
        EXPECT_EQ(r->m_Normal->m_Direction[2], 1) << c.what;
        ASSERT_NE(r->m_ConnectionPoint, nullptr) << c.what;
        EXPECT_EQ(r->m_ConnectionPoint->m_Point[1], 50) << c.what;
        // Links are compared with the nodes of the world just read, so a pointer to any other
        // object fails.
        EXPECT_EQ(r->m_Parent, back->FindObject("Magazine wheel 1")) << c.what;
        ASSERT_EQ(r->m_Children.GetSize(), 1) << c.what;
        EXPECT_EQ(r->m_Children[0], back->FindObject("Pocket")) << c.what;
        EXPECT_EQ(r->m_ToolParent, back->FindObject("Holder")) << c.what;
        EXPECT_EQ(r->m_ToolAxis, 1) << c.what;
        ASSERT_NE(r->m_ToolFace, nullptr) << c.what;
        EXPECT_EQ(r->m_ToolFace->m_Direction[1], 1) << c.what;
        ASSERT_NE(r->m_ToolPoint, nullptr) << c.what;
    }
}

} // namespace
