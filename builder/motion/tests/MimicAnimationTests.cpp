// Motion records of the engine applied to a small machine and played back by "Reset".

#include "MimicAnimation.h"

#include "BuilderTestSupport.h"

#include "ui/MessagePump.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dToolChain.h"
#include "vexel/AttachBase.h"

#include <cmath>
#include <fstream>
#include <functional>

using namespace dravik;

namespace {

// The machine has DOOR, NODE at x = 10, axes X at 2 and B at 5, and a two-wheel chain at angle 5
// with one pocket. Apply sends records through a file into the world and ReplayMimicUndo takes
// them back, so most replayed checks expect the start values set here.
class Animation : public ActiveDocumentTest {
protected:
    void SetUp() override {
        ActiveDocumentTest::SetUp();
        RegisterMimicAnimation();
        slide = Add(new C3dObjectCube, "SLIDE");
        // The indices 1 and 2 are the numbers the records give for these axes, so they are set by
        // hand.
        x = Axis(slide, "X", 1, 2);
        b = Axis(Add(new C3dObjectCube, "TABLE"), "B", 2, 5);
        node = Node("NODE", 10, 0, 0);
        door = Add(new C3dObjectCube, "DOOR");
        door->Color.SetColor4f(0.5f, 0.5f, 0.5f, 1.0f);
        // MakeChain takes the pocket as a chain member, so the node must exist before it.
        pocket = Node("POCKET", 0, 50, 0);
        chain = MakeChain();
        ReattachChainMembers(chain);
        World().CreateChain(chain, 5, false, 0);
        // The count outlives a test, and building the chain may have raised it.
        MimicRedrawCount() = 0;
    }
    C3dObjectEngin* Axis(C3dObject* object, const char* name, unsigned index, double value) {
        auto* engine = new C3dObjectEnginLinear;
        engine->m_Name = name;
        engine->m_Index = index;
        engine->m_Home = value;
        engine->m_Minimum = -50;
        engine->m_Maximum = 50;
        object->Engine = engine;
        World().m_EngineList.Append(engine);
        return engine;
    }
    C3dObject* Node(const char* name, double x, double y, double z) {
        auto* n = new C3dObjectNode;
        Add(n, name);
        // The parameter x hides the axis member x here. The world matrix is brought up to date
        // last, after the origin it depends on.
        n->SetOrigin(x, y, z, 0, 1);
        n->UpdateOriginExpr();
        n->UpDateRotMatWorld();
        return n;
    }
    // Two wheels of radius 50 in z = 0, pockets of 10 travel each.
    C3dObjectChain* MakeChain() {
        auto* c = new C3dObjectChain;
        c->m_Name = "MAG";
        c->SetWheelCount(2);
        const double centres[2][3] = {{0, 0, 0}, {300, 0, 0}};
        for (int i = 0; i < 2; ++i) {
            CString wheel;
            wheel.Format("WHEEL_%d", i + 1);
            c->InsertCenterObjects(Node(wheel, centres[i][0], centres[i][1], centres[i][2]));
            auto* point = new CAttachPointEdit(centres[i][0], centres[i][1], centres[i][2]);
            point->CalcPoint(&World());
            c->m_CenterPoints.Add(point);
            c->m_Radius[static_cast<size_t>(i)] = 50;
            c->m_WheelDirection[i] = false;
        }
        c->m_Normal = new CAttachFaceEdit(0, 0, 1);
        c->m_Normal->CalcFace(&World());
        // This is the top of wheel 1, one radius from its centre, which is also where POCKET
        // stands.
        c->m_ConnectionPoint = new CAttachPointEdit(0, 50, 0);
        c->m_ConnectionPoint->CalcPoint(&World());
        c->m_CopiedAmount = 1;
        c->m_StepAngle = 10;
        // Wheel names count from 1, so this is the node the loop made for index 0; the lookup
        // works only after the loop.
        c->m_Parent = World().FindObject("WHEEL_1");
        c->m_Children.Add(pocket);
        World().m_ChainArray.Add(c);
        return c;
    }
    // The records of a mimic file, in file order, applied one by one as the engine would hand them.
    void Apply(const char* records) {
        const std::string path = Path("records.txt");
        // The unnamed stream is closed at the end of this statement, so the file is complete when
        // the reader opens it.
        std::ofstream(path) << "#ZELMIMIC 1\n" << records;
        MimicRecord* first = ZelAPI_ReadMimicFile(path.c_str(), doc->GetEngineContext());
        // A failing ASSERT leaves Apply but not the test that called it.
        ASSERT_NE(first, nullptr) << records;
        // The next pointer is read after the record was applied, so applying must leave the list
        // intact; the undo list works with copies.
        for (MimicRecord* r = first; r; r = r->next)
            ApplyMimicRecord(r);
    }
    std::string UndoTypes() {
        // The newest copy comes first, with a blank after each number. In the cases below 2 is an
        // axis position, 1 an increment and 7 a redraw.
        std::string types;
        for (MimicRecord* r = NewestMimicUndo(&World()); r; r = r->next)
            types += std::to_string(r->type) + " ";
        return types;
    }
    double WorldX(C3dObject* object) {
        double m[16];
        object->GetStaticWorldMatrix(m);
        return m[3];
    }

    C3dObject *slide = nullptr, *node = nullptr, *door = nullptr, *pocket = nullptr;
    C3dObjectEngin *x = nullptr, *b = nullptr;
    C3dObjectChain* chain = nullptr;
};

TEST_F(Animation, RecordsApplyAndTheReplayPutsEverythingBack) {
    struct Case {
        const char* records;
        std::function<void()> applied;
        std::function<void()> replayed;
    };
    const Case cases[] = {
        {"AXIS_INC \"X\" 5.0 1\nAXIS_POS \"X\" 7 1\nAXIS_POS \"X\" 9 1\nREFRESH\n",
         [&] {
             EXPECT_EQ(x->m_Home, 9);
             EXPECT_EQ(UndoTypes(), "2 2 1 7 ");
         },
         [&] { EXPECT_EQ(x->m_Home, 2); }},
        {"AXIS_MIN \"B\" 2\n",
         [&] {
             // The minimum is -50, and the copy is kept as type 2, the same as for a position
             // record.
             EXPECT_EQ(b->m_Home, -50);
             EXPECT_EQ(UndoTypes(), "2 ");
         },
         [&] { EXPECT_EQ(b->m_Home, 5); }},
        // A redraw goes in front of the newest copy that is no position, or after the oldest.
        {"AXIS_POS \"X\" 3 1\nAXIS_INC \"X\" 1 1\nREFRESH\n", [&] { EXPECT_EQ(UndoTypes(), "7 1 2 "); },
         [&] { EXPECT_EQ(x->m_Home, 2); }},
        {"AXIS_POS \"X\" 3 1\nAXIS_POS \"X\" 4 1\nREFRESH\n", [&] { EXPECT_EQ(UndoTypes(), "2 2 7 "); },
         [&] { EXPECT_EQ(x->m_Home, 2); }},
        {"ATTACH \"DOOR\" \"NODE\"\n",
         [&] {
             EXPECT_EQ(door->Parent, node);
             // NODE is at x = 10, yet DOOR stays at world 0: attaching changes the parent, not the
             // place.
             EXPECT_NEAR(WorldX(door), 0, 1e-9);
         },
         [&] {
             EXPECT_EQ(door->Parent, nullptr);
             EXPECT_NEAR(WorldX(door), 0, 1e-9);
         }},
        {"SHOW \"DOOR\" 1\n", [&] { EXPECT_EQ(door->ShowObjectFlag, 1); },
         [&] { EXPECT_EQ(door->ShowObjectFlag, 0); }},
        {"ALPHA \"DOOR\" 0.3\n", [&] { EXPECT_FLOAT_EQ(door->Color.m_fAlpha, 0.3f); },
         [&] { EXPECT_FLOAT_EQ(door->Color.m_fAlpha, 1.0f); }},
        {"COLOR \"DOOR\" 1 0 0\nTRANSLATE \"DOOR\" 0 0 100\n",
         [&] {
             EXPECT_FLOAT_EQ(door->Color.m_fRed, 1.0f);
             EXPECT_FLOAT_EQ(door->Color.m_fGreen, 0.0f);
             EXPECT_DOUBLE_EQ(door->Origin[2], 100);
         },
         [&] {
             EXPECT_FLOAT_EQ(door->Color.m_fRed, 0.5f);
             EXPECT_FLOAT_EQ(door->Color.m_fGreen, 0.5f);
             EXPECT_DOUBLE_EQ(door->Origin[2], 0);
         }},
        // Records the player alone acts on: copied and freed, nothing moves.
        {"DELAY 0.5\nVALUE \"DOOR.ORIGIN_X\" \"2\"\nFEED 100\nSTEP 1\nAXIS_MAX \"B\" 2\n",
         [&] {
             // Read from the oldest, at the end: delay 5, value 6, feed 15, step 16, then the axis
             // record as 2. The VALUE text is not written to the origin, which stays 0.
             EXPECT_EQ(UndoTypes(), "2 16 15 6 5 ");
             EXPECT_DOUBLE_EQ(door->Origin[0], 0);
         },
         [&] { EXPECT_EQ(b->m_Home, 5); }},
        {"SHOW \"NOBODY\" 0\nAXIS_POS \"Q\" 1 99\n", [&] { EXPECT_EQ(MimicRedrawCount(), 1); },
         [&] { EXPECT_EQ(door->ShowObjectFlag, 1); }},
        // Pocket 1: no travel, still prepared, detached and put back under its wheel.
        {"CHAIN \"MAG\" 1 0.0 15.0\n",
         [&] {
             EXPECT_EQ(chain->m_CurrentAngle, 5);
             EXPECT_EQ(pocket->Parent, chain->m_Parent);
             EXPECT_EQ(MimicRedrawCount(), 0);
         },
         [&] { EXPECT_EQ(chain->m_CurrentAngle, 5); }},
        // No step angle: one placement at the end (the chain's step is the travel of one pocket).
        {"CHAIN \"MAG\" 4 0.0 0.0\n",
         [&] {
             // The end angle is (1 - pocket) steps, here 1 - 4 = -3, counted from zero and not
             // from the starting angle 5.
             EXPECT_NEAR(chain->m_CurrentAngle, -3 * chain->m_StepAngle, 1e-12);
             EXPECT_EQ(MimicRedrawCount(), 1);
         },
         [&] { EXPECT_EQ(chain->m_CurrentAngle, 5); }},
        // Negative travel: whole steps of pi, then the partial one to the end.
        {"CHAIN \"MAG\" 0 0.0 180.0\n",
         [&] {
             const double step = chain->m_StepAngle;
             // With a step of 10, three whole steps of pi and a rest of about 0.58 make 4 redraws.
             // A multiple of pi would leave no rest, and the + 1 below would count one too many.
             ASSERT_GT(std::fmod(step, M_PI), 1e-6);
             EXPECT_NEAR(chain->m_CurrentAngle, step, 1e-12);
             EXPECT_EQ(MimicRedrawCount(), static_cast<int>(step / M_PI) + 1);
         },
         [&] { EXPECT_EQ(chain->m_CurrentAngle, 5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        MimicRedrawCount() = 0;
        Apply(c.records);
        c.applied();
        EXPECT_TRUE(ReplayMimicUndo());
        c.replayed();
        EXPECT_EQ(MimicUndoCount(&World()), 0);
        // Replaying SHOW 1 leaves DOOR hidden, so it is shown again here. The cases share one
        // world, and the next one must find the start state.
        door->ShowObject(&World(), 1);
        ASSERT_EQ(pocket->Parent, chain->m_Parent);
    }
}

TEST_F(Animation, AnEmptyReplayChangesNothing) {
    EXPECT_TRUE(ReplayMimicUndo());
    EXPECT_EQ(x->m_Home, 2);
    EXPECT_EQ(MimicRedrawCount(), 0);
}

TEST_F(Animation, AReplayWaitsForTheRunAndTheListGoesWithItsModel) {
    Apply("AXIS_POS \"X\" 3 1\n");
    {
        CRunGuard run;
        EXPECT_FALSE(ReplayMimicUndo());
    }
    EXPECT_EQ(MimicUndoCount(&World()), 1);
    EXPECT_EQ(x->m_Home, 3);
    // The pointer is taken while the world exists and serves afterwards as a mere key for the
    // lookup.
    C3dWorld* gone = &World();
    doc->ReleaseWorld();
    EXPECT_EQ(NewestMimicUndo(gone), nullptr);
}

TEST_F(Animation, WithoutAnActiveModelRecordsAreIgnored) {
    // The document itself lives on, so the file can still be read and the world inspected. The
    // replay returns false here, whereas an empty list under an active model returns true.
    ActiveModelRecord().document = nullptr;
    Apply("AXIS_POS \"X\" 3 1\n");
    EXPECT_EQ(x->m_Home, 2);
    EXPECT_EQ(MimicUndoCount(&World()), 0);
    EXPECT_FALSE(ReplayMimicUndo());
}

} // namespace
