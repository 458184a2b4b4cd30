// The engine's motion callbacks on the scene: which scene axes an engine axis moves, the motion
// records, the tool chain turns and the scene put back after a run.
#include "MachineFixture.h"

#include <cmath>
#include <cstring>

using namespace quintar;

namespace {

using Machine = MachineFixture;

TEST_F(Machine, EngineAxesMatchSceneAxesByKeyAndChannel) {
    struct Case {
        const char *name, *reg, *channel;     // engine axis
        const char *sceneName, *sceneReg, *sceneChannel;
        bool all, axis;                       // matched by move-all, by the axis callback
    } cases[] = {
        {"X", "X1", nullptr, "X1", "Q", "", true, true},   // the register name is the key
        {"X", "X1", nullptr, "X", "X1", "", false, true},  // the axis callback also reads RegName
        {"X", nullptr, nullptr, "X", "X", "", true, true},
        {"X", nullptr, nullptr, "x", "x", "", false, false}, // exact case
        {"X", nullptr, nullptr, "X", "X", "1", false, false}, // no channel: only empty channels
        {"X", nullptr, "", "X", "X", "", false, false},      // an empty channel matches nothing
        {"X", nullptr, "1", "X", "X", "1", true, true},
        {"X", nullptr, "1", "X", "X", "2", false, false},
        {"X", nullptr, "1", "X", "X", "", false, false},
    };
    for (const Case& c : cases) {
        ZelAxis a{};
        a.name = const_cast<char*>(c.name);
        a.regName = const_cast<char*>(c.reg);
        a.channel = const_cast<char*>(c.channel);
        C3dObjectEnginLinear scene;
        scene.m_Name = c.sceneName;
        scene.m_RegName = c.sceneReg;
        scene.m_Channel = c.sceneChannel;
        SCOPED_TRACE(std::string(c.name) + "/" + (c.reg ? c.reg : "-") + "/" + (c.channel ? c.channel : "null") +
                     " vs " + c.sceneName + "/" + c.sceneReg + "/" + c.sceneChannel);
        EXPECT_EQ(AxisMatches(a, scene, false), c.all);
        EXPECT_EQ(AxisMatches(a, scene, true), c.axis);
    }
    ZelAxis none{};
    EXPECT_FALSE(AxisMatches(none, *x, true)); // neither name nor register
}

TEST_F(Machine, MoveAllSetsEveryMatchAboveTheTolerance) {
    C3dObjectEngin* second = SceneAxis(nullptr, "X", 9); // a second axis of the same name
    ZelAxis* ex = EngineAxis("X");
    ZelAxis* ey = EngineAxis("Y");
    ZelAxis* ez = EngineAxis("Z");
    ZelAxis* skipped = EngineAxis("Q", "Z");
    skipped->flagsA = 4; // skipped by move-all although its key is Z
    skipped->value = 99;
    ZelAxis* loose = EngineAxis("Y", "Y");
    loose->component = nullptr; // moves no component
    loose->value = 77;
    ex->value = 12.5;
    ey->value = 0.0005;  // within 0.001 of 0: untouched
    ez->value = 0.002;   // moves
    ez->displayValue = 5; // linear axes take the internal value
    OnMoveMachineAll();
    EXPECT_DOUBLE_EQ(x->m_Home, 12.5);
    EXPECT_DOUBLE_EQ(second->m_Home, 12.5);
    EXPECT_DOUBLE_EQ(y->m_Home, 0);
    EXPECT_DOUBLE_EQ(z->m_Home, 0.002);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(pumps, 1);

    // A rotary axis takes its display value (degrees).
    C3dObjectEngin* b = SceneAxis(nullptr, "B", 4);
    ZelAxis* eb = EngineAxis("B", nullptr, nullptr, 2);
    eb->value = 0.5;
    eb->displayValue = 28.6;
    OnMoveMachineAll();
    EXPECT_DOUBLE_EQ(b->m_Home, 28.6);

    // Without a world nothing happens.
    MachineRun().world = [] { return static_cast<C3dWorld*>(nullptr); };
    ex->value = 40;
    OnMoveMachineAll();
    EXPECT_DOUBLE_EQ(x->m_Home, 12.5);
}

TEST_F(Machine, AxisCallbackMovesByRecordOrComponentText) {
    ZelAxis* ex = EngineAxis("X", "X1");
    x->m_RegName = "X1";
    double v = 30;
    OnMoveMachineAxis(ex, nullptr, &v);
    EXPECT_DOUBLE_EQ(x->m_Home, 30);
    EXPECT_EQ(redraws, 1);
    v = 30.0005;
    OnMoveMachineAxis(ex, nullptr, &v);
    EXPECT_EQ(redraws, 1) << "an axis that did not move draws no frame";
    ex->component = nullptr; // a record that moves no component is ignored
    v = 31;
    OnMoveMachineAxis(ex, nullptr, &v);
    EXPECT_DOUBLE_EQ(x->m_Home, 30);

    // "COMPONENT.AXIS" needs a component of the machine and a rest after the dot.
    ASSERT_NE(ZelAPI_POST_AddComp(ctx, "SLIDE"), nullptr);
    EXPECT_EQ(MoveSceneAxis(nullptr, "SLIDE.Y", 7), 1);
    EXPECT_DOUBLE_EQ(y->m_Home, 7);
    EXPECT_EQ(MoveSceneAxis(nullptr, "NOPE.Y", 8), 0);
    EXPECT_EQ(MoveSceneAxis(nullptr, "SLIDE.", 8), 0);
    EXPECT_EQ(MoveSceneAxis(nullptr, "SLIDE", 8), 0);
    EXPECT_DOUBLE_EQ(y->m_Home, 7);
    OnMoveMachineAxis(nullptr, nullptr, &v); // neither record nor text
    OnMoveMachineAxis(ex, nullptr, nullptr);
}

MimicRecord Record(int type, void* payload) {
    MimicRecord r{};
    r.type = type;
    r.payload = payload;
    return r;
}

TEST_F(Machine, MotionRecordsMoveAxesAndObjects) {
    x->m_Minimum = -100;
    x->m_Maximum = 250;
    struct AxisCase {
        int type;
        double value;
        int index;
        double expected;
    } axisCases[] = {
        {ZMIM_AXIS_INCREMENT, 5, 1, 5}, {ZMIM_AXIS_INCREMENT, 5, 1, 10}, // 5 twice from 0
        {ZMIM_AXIS_POSITION, 0.0004, 1, 0.0004},                          // no tolerance here
        {ZMIM_AXIS_TO_MINIMUM, 0, 1, -100},  {ZMIM_AXIS_TO_MAXIMUM, 0, 1, 250},
        {ZMIM_AXIS_POSITION, 3, 42, 250},                                 // no axis has index 42
    };
    for (const AxisCase& c : axisCases) {
        MimicAxisData data{};
        data.value = c.value;
        data.index = c.index;
        MimicRecord r = Record(c.type, &data);
        OnMimicEvent(&r);
        EXPECT_DOUBLE_EQ(x->m_Home, c.expected) << "type " << c.type;
    }
    EXPECT_EQ(redraws, 0); // axis records do not redraw
    MimicRecord refresh = Record(ZMIM_REFRESH, nullptr);
    OnMimicEvent(&refresh);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(pumps, 1);

    char partName[] = "PART", saddleName[] = "SADDLE", missing[] = "NOWHERE";
    MimicAttachData attach{partName, saddleName};
    MimicRecord r = Record(ZMIM_ATTACH, &attach);
    OnMimicEvent(&r);
    EXPECT_EQ(part->Parent, saddle);
    attach.parent = missing; // no such parent: the top level
    OnMimicEvent(&r);
    EXPECT_EQ(part->Parent, nullptr);
    EXPECT_NE(world->m_ObjectArray.Find(part), nullptr);

    const double ox = part->Origin[0];
    MimicVectorData move{partName, 10, -2, 3};
    r = Record(ZMIM_TRANSLATE, &move);
    OnMimicEvent(&r);
    EXPECT_DOUBLE_EQ(part->Origin[0], ox + 10);
    part->Color.SetColor4f(0.1f, 0.2f, 0.3f, 0.4f);
    MimicVectorData colour{partName, 1, 0.5, 0};
    r = Record(ZMIM_COLOUR, &colour);
    OnMimicEvent(&r);
    float cr, cg, cb, ca;
    part->Color.GetColor4f(&cr, &cg, &cb, &ca);
    EXPECT_FLOAT_EQ(cr, 1);
    EXPECT_FLOAT_EQ(cg, 0.5f);
    EXPECT_FLOAT_EQ(ca, 0.4f);
    MimicAlphaData alpha{partName, 0.25};
    r = Record(ZMIM_TRANSPARENCY, &alpha);
    OnMimicEvent(&r);
    part->Color.GetColor4f(&cr, &cg, &cb, &ca);
    EXPECT_FLOAT_EQ(cr, 1);
    EXPECT_FLOAT_EQ(ca, 0.25f);
    MimicShowData show{partName, 0};
    r = Record(ZMIM_VISIBILITY, &show);
    OnMimicEvent(&r);
    EXPECT_EQ(part->ShowObjectFlag, 0);

    // Records of unknown objects, without payloads, or of other kinds change nothing.
    MimicShowData nobody{missing, 1};
    r = Record(ZMIM_VISIBILITY, &nobody);
    OnMimicEvent(&r);
    r = Record(ZMIM_TRANSLATE, nullptr);
    OnMimicEvent(&r);
    r = Record(ZMIM_DELAY, &move);
    OnMimicEvent(&r);
    OnMimicEvent(nullptr);
    EXPECT_EQ(part->ShowObjectFlag, 0);
    EXPECT_DOUBLE_EQ(part->Origin[0], ox + 10);
}

TEST_F(Machine, RestorePutsBackWhatTheRunChangedAndKeepsTheTexts) {
    // A parametric origin text, a colour text and an attachment the run must not lose.
    saddle->Origin[0] = 40;
    saddle->OriginExpr[0] = "WIDTH/2";
    saddle->ColorExpr = "STEEL";
    saddle->Color.SetColor4f(0.2f, 0.3f, 0.4f, 1);
    auto* solver = new CAttachBase;
    head->AttachSolver = solver;
    head->AttachmentPoint = 1;
    head->ShowObjectFlag = 0; // hidden by the user before the run
    x->m_Home = 3;

    SaveSceneObjectStates(*world);
    EXPECT_TRUE(HasSavedSceneStates(*world));
    EXPECT_EQ(part->ShowObjectFlag, 0) << "parts are hidden for the run";
    EXPECT_EQ(head->AttachSolver, nullptr) << "the attachment is suspended";
    EXPECT_EQ(head->AttachmentPoint, 0);
    EXPECT_EQ(saddle->ColorExpr, "STEEL");
    EXPECT_DOUBLE_EQ(x->m_SavedHome, 3);

    // The run: translate, colour, show, re-parent, move an axis.
    char saddleName[] = "SADDLE", headName[] = "HEAD", partName[] = "PART";
    MimicVectorData move{saddleName, 5, 6, 7};
    MimicRecord r = Record(ZMIM_TRANSLATE, &move);
    OnMimicEvent(&r);
    MimicVectorData colour{saddleName, 1, 0, 0};
    r = Record(ZMIM_COLOUR, &colour);
    OnMimicEvent(&r);
    MimicShowData show{headName, 1};
    r = Record(ZMIM_VISIBILITY, &show);
    OnMimicEvent(&r);
    MimicAttachData attach{partName, headName};
    r = Record(ZMIM_ATTACH, &attach);
    OnMimicEvent(&r);
    ASSERT_EQ(part->Parent, head);
    x->m_Home = 120;

    RestoreSceneObjectStates(*world);
    EXPECT_FALSE(HasSavedSceneStates(*world));
    EXPECT_DOUBLE_EQ(saddle->Origin[0], 40);
    EXPECT_DOUBLE_EQ(saddle->Origin[1], 0);
    EXPECT_EQ(saddle->OriginExpr[0], "WIDTH/2");
    EXPECT_EQ(saddle->ColorExpr, "STEEL");
    float cr, cg, cb, ca;
    saddle->Color.GetColor4f(&cr, &cg, &cb, &ca);
    EXPECT_FLOAT_EQ(cr, 0.2f);
    EXPECT_FLOAT_EQ(cb, 0.4f);
    EXPECT_EQ(head->ShowObjectFlag, 0);
    EXPECT_EQ(part->ShowObjectFlag, 1);
    EXPECT_EQ(head->AttachSolver, solver);
    EXPECT_EQ(head->AttachmentPoint, 1);
    EXPECT_EQ(part->Parent, slide);
    EXPECT_NE(slide->Children.Find(part), nullptr);
    EXPECT_EQ(head->Children.Find(part), nullptr);
    EXPECT_DOUBLE_EQ(x->m_Home, 3);
    RestoreSceneObjectStates(*world); // nothing saved: nothing happens
    EXPECT_EQ(head->AttachSolver, solver);
}

// Two wheels of radius 50 in z = 0 under a wheel node; one pocket and a copy.
struct TestChain {
    C3dObjectChain* scene = nullptr;
    ZelChain* engine = nullptr;
    C3dObject* pocket = nullptr;
};

TestChain MakeChain(MachineFixture& m, C3dWorld& world, GlVar ctx, const char* name) {
    TestChain t;
    auto* wheel = new C3dObjectNode;
    m.Add(wheel, (std::string(name) + "_WHEEL").c_str(), nullptr);
    t.pocket = m.Add(new C3dObjectNode, (std::string(name) + "_POCKET").c_str(), wheel);
    t.pocket->SetOrigin(0, 50, 0, 0, 1);
    t.pocket->UpdateOriginExpr();
    t.pocket->UpDateRotMatWorld();
    auto* copy = m.Add(new C3dObjectNode, (std::string(name) + "_POCKET_1").c_str(), wheel);
    (void)copy;
    auto* c = new C3dObjectChain;
    c->m_Name = name;
    c->SetWheelCount(2);
    const double centres[2][3] = {{0, 0, 0}, {300, 0, 0}};
    for (int i = 0; i < 2; ++i) {
        auto* point = new CAttachPointEdit(centres[i][0], centres[i][1], centres[i][2]);
        point->CalcPoint(&world);
        c->m_CenterPoints.Add(point);
        c->m_Radius[static_cast<size_t>(i)] = 50;
        c->m_WheelDirection[i] = false;
    }
    c->m_Normal = new CAttachFaceEdit(0, 0, 1);
    c->m_Normal->CalcFace(&world);
    c->m_ConnectionPoint = new CAttachPointEdit(0, 50, 0);
    c->m_ConnectionPoint->CalcPoint(&world);
    c->m_CopiedAmount = 2;
    c->m_Parent = wheel;
    c->m_Children.Add(t.pocket);
    double n[3];
    c->EngineNormal(n);
    c->m_EngineChain = c->AddWheel(nullptr, c->m_NumWheels, c->m_Radius.data(), c->m_ConnectionPoint, n,
                                   c->m_WheelDirection.get());
    c->NewNormal(c->m_EngineChain);
    world.m_ChainArray.Add(c);
    t.scene = c;
    t.engine = ZelAPI_CreateChain(2, ctx);
    t.engine->name = ZelAPI_POST_GetCharMalloc(static_cast<int>(std::strlen(name)) + 1);
    std::strcpy(t.engine->name, name);
    t.engine->stepAngle = 0.5;
    t.engine->position = 1;
    t.engine->currentAngle = 0;
    return t;
}

TEST_F(Machine, ChainTurnsPlaceStepByStepAndEndOnTheTarget) {
    TestChain a = MakeChain(*this, *world, ctx, "MAG");
    TestChain b = MakeChain(*this, *world, ctx, "MAG2");
    const double degrees = 0.2 * 57.29577951308232; // an increment of 0.2 travel
    struct Case {
        int from, to;
        double stepDeg;
        int placements;
    } cases[] = {
        {3, 3, degrees, 0}, // already there
        {1, 3, degrees, 5}, // travel 1.0 in five steps, no final placement
        {1, 4, degrees, 8}, // travel 1.5: seven steps and the rest
        {5, 2, degrees, 8}, // backwards, with the rest as well
        {1, 3, 0, 1},       // no increment: one placement
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to) + " by " + std::to_string(c.stepDeg));
        b.engine->position = c.from;
        b.engine->travel = 0.25;
        redraws = 0;
        char chainName[] = "MAG2";
        MimicChainData data{chainName, c.to, 0, c.stepDeg};
        MimicRecord r = Record(ZMIM_CHAIN, &data);
        OnMimicEvent(&r);
        EXPECT_EQ(redraws, c.placements);
        EXPECT_EQ(b.engine->position, c.to);
        EXPECT_DOUBLE_EQ(b.engine->travel, 0.25 + (c.to - c.from) * 0.5);
        if (c.placements > 0) {
            EXPECT_NEAR(b.scene->m_CurrentAngle, -(0.25 + (c.to - c.from) * 0.5), 1e-9);
        }
        // The turned chain's pockets are back under their wheel; the other chain was never touched.
        EXPECT_EQ(b.pocket->Parent, b.scene->m_Parent);
        EXPECT_EQ(a.pocket->Parent, a.scene->m_Parent);
        EXPECT_EQ(a.engine->position, 1);
    }
    // A chain the scene does not have is ignored.
    char unknown[] = "NONE";
    MimicChainData data{unknown, 4, 0, degrees};
    MimicRecord r = Record(ZMIM_CHAIN, &data);
    redraws = 0;
    OnMimicEvent(&r);
    EXPECT_EQ(redraws, 0);
}

TEST_F(Machine, RebuildPutsTurnedChainsBackAtTheirModelAngle) {
    TestChain a = MakeChain(*this, *world, ctx, "MAG");
    TestChain b = MakeChain(*this, *world, ctx, "MAG2");
    world->CreateChain(a.scene, 0, false, 0);
    double before[3];
    a.pocket->GetOrigin(&before[0], &before[1], &before[2], 1);
    char chainName[] = "MAG";
    MimicChainData data{chainName, 5, 0, 0};
    MimicRecord r = Record(ZMIM_CHAIN, &data);
    OnMimicEvent(&r);
    ASSERT_EQ(a.engine->position, 5);
    b.scene->m_CurrentAngle = 7; // at home: left alone
    RebuildSceneChains(*world, ctx);
    EXPECT_EQ(a.engine->position, 1);
    EXPECT_DOUBLE_EQ(a.engine->travel, 0);
    EXPECT_DOUBLE_EQ(a.scene->m_CurrentAngle, 0);
    EXPECT_DOUBLE_EQ(b.scene->m_CurrentAngle, 7);
    double after[3];
    a.pocket->GetOrigin(&after[0], &after[1], &after[2], 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(after[i], before[i], 1e-6);
    EXPECT_EQ(a.pocket->Parent, a.scene->m_Parent);
}

} // namespace
