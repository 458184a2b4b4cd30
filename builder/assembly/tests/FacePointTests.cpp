// The assembly tool on a world of boxes: face-and-point assembly with its offsets, its take-back and
// its failures, the re-open routing, the parent assignment and the dimming.
#include "AssemblyTestSupport.h"

#include "assembly/AssemblyTool.h"
#include "core/SolverBridge.h"

#include "vexel/3dLight.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dObjectPart.h"
#include "vexel/AttachBase.h"

namespace {

using namespace dravik;

int solverCalls = 0;
int CountingSolver(SolverNode*, GlVar) {
    ++solverCalls;
    return 1;
}

class FacePoint : public BoxWorldTest {
protected:
    void SetUp() override {
        BoxWorldTest::SetUp();
        parent = Box("PARENT", 0, 0, 0);
        child = Box("CHILD", 20, 5, 0, nullptr, 30);
        tool = std::make_unique<CAssemblyTool>();
        tool->SetView(&view);
        tool->Open();
        page = static_cast<CAssemblyTab1*>(tool->Page(kPageFacePoint));
    }
    void TearDown() override {
        tool.reset();
        ParametricSolver() = &ZelAPI_Solver;
        BoxWorldTest::TearDown();
    }
    // Child object, its face and point at local p (face mode Pick, point mode Pick).
    void PickSide(C3dObjectCube* box, double x, double y, double z) {
        int stop = 0;
        ASSERT_EQ(page->CanPickObject(box), 1);
        page->OnObjectPicked(box, stop);
        page->AdvancePickStep();
        const FacePick pick = PickAt(box, x, y, z);
        page->OnFacePicked(pick.face, box->Name);
        page->AdvancePickStep();
        page->OnPointPicked(pick.point, pick.face, box->Name);
        page->AdvancePickStep();
    }
    // The child's bottom centre onto the parent's top centre.
    void PickBoth(C3dObjectCube* c, C3dObjectCube* p) {
        PickSide(c, 0, 0, -1);
        PickSide(p, 0, 0, 1);
        ASSERT_EQ(page->Step, 6);
    }
    static void WorldPointOf(C3dObject* o, double x, double y, double z, double out[3]) {
        double m[4][4];
        o->GetTransformMatrix(m, 1);
        for (int i = 0; i < 3; ++i)
            out[i] = m[i][0] * x + m[i][1] * y + m[i][2] * z + m[i][3];
    }
    C3dObjectCube* parent = nullptr;
    C3dObjectCube* child = nullptr;
    std::unique_ptr<CAssemblyTool> tool;
    CAssemblyTab1* page = nullptr;
    CAssemblyTab1* page_ = nullptr;
};

TEST_F(FacePoint, BoxesFaceToFaceWithNumericOffsets) {
    PickBoth(child, parent);
    page->OffsetX = "10";
    page->OffsetY = "0";
    page->OffsetZ = "0";
    page->OffsetAngle = "90";
    page->OnOK();
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(page->Step, 7);
    ASSERT_EQ(child->Parent, parent);
    auto* fp = dynamic_cast<CAttachFacePoint*>(child->AttachSolver);
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(child->AttachmentPoint, 1);
    EXPECT_EQ(fp->m_Offset[0], 10);
    EXPECT_EQ(fp->m_Angle, 90);
    EXPECT_EQ(fp->m_OffsetExpr[0], "10");
    EXPECT_EQ(fp->m_AngleExpr, "90");
    EXPECT_EQ(fp->m_Reverse, 1); // the Reverse box is clear
    ASSERT_TRUE(fp->m_ChildFace->IsKindOf(CAttachFaceIndex::GetThisClass()));
    ASSERT_TRUE(fp->m_ParentPoint->IsKindOf(CAttachPointIndex::GetThisClass()));
    // The child's bottom centre sits on the parent's top centre shifted by the offset.
    double bottom[3];
    WorldPointOf(child, 0, 0, -1, bottom);
    EXPECT_NEAR(bottom[0], 10, 1e-6);
    EXPECT_NEAR(bottom[1], 0, 1e-6);
    EXPECT_NEAR(bottom[2], 1, 1e-6);
    EXPECT_EQ(Assembly().ChildAssembledFlag, 1);
    // Closing right after it asks nothing and keeps the assembly.
    EXPECT_TRUE(tool->Close());
    EXPECT_TRUE(view.questions.empty());
    EXPECT_EQ(child->Parent, parent);
    EXPECT_EQ(child->AttachSolver, fp);
}

TEST_F(FacePoint, ExpressionOffsetsAreSolvedBeforeAndAfter) {
    ParametricSolver() = &CountingSolver;
    solverCalls = 0;
    PickBoth(child, parent);
    page->OffsetX = "L1/2";
    page->OnOK();
    auto* fp = dynamic_cast<CAttachFacePoint*>(child->AttachSolver);
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(fp->m_OffsetExpr[0], "L1/2");
    EXPECT_EQ(fp->m_OffsetExpr[1], "0.0");
    EXPECT_EQ(fp->m_Offset[0], 0);
    EXPECT_EQ(fp->m_Angle, 0);
    EXPECT_GE(solverCalls, 2);
}

// Every box is checked before anything is made: the child is left as it was.
TEST_F(FacePoint, AnEmptyBoxIsRefusedBeforeTheAssembly) {
    PickBoth(child, parent);
    for (CString* box : {&page->OffsetAngle, &page->OffsetY}) {
        view.messages.clear();
        page->OffsetX = page->OffsetY = page->OffsetZ = page->OffsetAngle = "0.0";
        *box = "  ";
        page->OnOK();
        ASSERT_EQ(view.messages.size(), 1u);
        EXPECT_EQ(view.messages[0],
                  "All of the edit offset boxes must contain either a number or a user variable");
        EXPECT_EQ(child->AttachSolver, nullptr);
        EXPECT_EQ(child->Parent, nullptr);
        EXPECT_EQ(page->Step, 6);
    }
}

TEST_F(FacePoint, AnUnsolvableAttachmentLeavesTheChildWhereItWas) {
    PickBoth(child, parent);
    double before[3];
    WorldOrigin(child, before);
    World().m_AssemChildFace = 99; // a face the child does not have
    page->Faces[0] = 99;
    page->OnOK();
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0],
              "can not assemble chosen object,please make sure details were chosen apropriately");
    EXPECT_EQ(child->Parent, nullptr);
    EXPECT_EQ(child->AttachSolver, nullptr);
    EXPECT_EQ(child->AttachmentPoint, 0);
    EXPECT_EQ(World().m_ObjectArray.Find(child), child);
    double after[3];
    WorldOrigin(child, after);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(after[i], before[i], 1e-9);
    EXPECT_NEAR(child->Rotation[2], 30, 1e-6);
    EXPECT_EQ(page->Step, 6); // still ready: New stays disabled
    EXPECT_FALSE(view.enabled[kCtlNew]);
    EXPECT_EQ(Assembly().ChildAssembledFlag, 0);
}

// A parent inside the child's subtree: its branch is cut loose first and comes back on Reset.
TEST_F(FacePoint, ParentInsideTheChildTakesItsBranchAlongAndBack) {
    C3dObjectCube* branch = Box("BRANCH", 3, 0, 0, child);
    C3dObjectCube* inner = Box("INNER", 0, 4, 0, branch);
    double branchBefore[3], childBefore[3];
    WorldOrigin(branch, branchBefore);
    WorldOrigin(child, childBefore);
    PickBoth(child, inner);
    page->OnOK();
    ASSERT_TRUE(view.messages.empty());
    EXPECT_EQ(branch->Parent, nullptr);
    EXPECT_EQ(child->Parent, inner);
    double moved[3];
    WorldOrigin(branch, moved);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(moved[i], branchBefore[i], 1e-9); // cut loose where it stood
    page->OnReset();
    EXPECT_EQ(child->Parent, nullptr);
    EXPECT_EQ(branch->Parent, child);
    EXPECT_EQ(child->AttachSolver, nullptr);
    EXPECT_NEAR(branch->Origin[0], 3, 1e-9);
    double back[3];
    WorldOrigin(child, back);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(back[i], childBefore[i], 1e-9);
    EXPECT_EQ(page->Step, 1); // Reset takes the same child again
    EXPECT_EQ(page->Objects[0], child);
}

// Back from the assembled step takes the assembly back, the child's machine axis included.
TEST_F(FacePoint, BackFromTheAssembledStepTakesItBack) {
    auto* linear = new C3dObjectEnginLinear;
    linear->m_DirectionFace = new CAttachFaceEdit(1, 0, 0);
    World().m_EngineList.Append(linear);
    child->SetEngine(linear);
    auto direction = [&] {
        auto* face = dynamic_cast<CAttachFaceEdit*>(linear->m_DirectionFace);
        return face ? std::array<double, 3>{face->m_Edit[0], face->m_Edit[1], face->m_Edit[2]}
                    : std::array<double, 3>{0, 0, 0};
    };
    PickBoth(child, parent);
    page->OffsetZ = "2";
    page->OnOK();
    ASSERT_EQ(page->Step, 7);
    // The child is turned over; its axis keeps its direction in the world, so its own changes.
    EXPECT_GT(std::fabs(direction()[0] - 1), 1e-3);
    page->OnBack();
    EXPECT_NEAR(direction()[0], 1, 1e-6);
    EXPECT_NEAR(direction()[1], 0, 1e-6);
    EXPECT_NEAR(direction()[2], 0, 1e-6);
    page->OnOK();
    ASSERT_EQ(page->Step, 7);
    page->OnBack();
    EXPECT_EQ(page->Step, 6);
    EXPECT_EQ(child->Parent, nullptr);
    EXPECT_EQ(child->AttachSolver, nullptr);
    EXPECT_NEAR(child->Origin[0], 20, 1e-9);
    EXPECT_EQ(page->OffsetZ, "0.0");
}

// Closing over an unassembled child asks first; No changes nothing, Yes closes.
TEST_F(FacePoint, CloseAsksBeforeItUndoes) {
    PickBoth(child, parent);
    view.answer = false;
    EXPECT_FALSE(tool->Close());
    ASSERT_EQ(view.questions.size(), 1u);
    EXPECT_EQ(view.questions[0],
              "current child object is not assembled, would you like to close the assembly dialog anyway");
    EXPECT_EQ(page->Step, 6);
    EXPECT_EQ(World().m_PickToolOpen, 1);
    page->OnOK(); // the page still works
    EXPECT_EQ(child->Parent, parent);
    page->OnBack();
    view.answer = true;
    EXPECT_TRUE(tool->Close());
    EXPECT_EQ(child->Parent, nullptr);
    EXPECT_EQ(World().m_PickToolOpen, 0);
    EXPECT_EQ(World().m_AssemChild, nullptr);
}

// An assembled child clicked at step 0 opens the page that made it.
TEST_F(FacePoint, ReopenRouting) {
    struct Case {
        CAttachBase* attachment;
        int assembled;
        int facePoint, parentPage;
    };
    const Case cases[] = {
        {new CAttachThreePoints, 1, kPageThreePoints, kPageThreePoints},
        {new CAttachTwoPoints, 0, kPageTwoPoints, kPageTwoPoints},
        {new CAttachFacePoint, 1, -2, kPageFacePoint},
        {new CAttachFacePoint, 0, -1, kPageFacePoint},
        {new CAttachBase, 1, -1, -1},
        {nullptr, 0, kPageParent, -2},
        {nullptr, 1, -1, -2},
    };
    C3dObjectCube* placed = Box("PLACED", 0, 0, 5, parent);
    for (const Case& c : cases) {
        delete placed->AttachSolver;
        placed->AttachSolver = c.attachment;
        placed->AttachmentPoint = c.assembled;
        EXPECT_EQ(FacePointReopenRoute(placed), c.facePoint);
        EXPECT_EQ(ParentReopenRoute(placed), c.parentPage);
    }
}

TEST_F(FacePoint, AReassembledChildIsReopenedWithItsSteps) {
    PickBoth(child, parent);
    page->OffsetY = "4";
    page->ReverseChecked = 1;
    page->OnOK();
    page->OnNew();
    ASSERT_EQ(page->Step, 0);
    // The child is clicked again: the page fills its steps from the attachment.
    int stop = 0;
    page->OnObjectPicked(child, stop);
    EXPECT_EQ(stop, 1);
    EXPECT_EQ(tool->Host.CurrentPage, kPageFacePoint);
    EXPECT_EQ(page->Step, 7);
    EXPECT_EQ(page->OffsetY, "4");
    EXPECT_EQ(page->ReverseChecked, 1);
    EXPECT_EQ(page->Objects[1], parent);
    EXPECT_EQ(World().m_CalcPointShown[1], 1);
    // An offset change assembles again at once and stands.
    page->OffsetY = "6";
    page->OnOffsetKillFocus();
    double bottom[3];
    WorldPointOf(child, 0, 0, -1, bottom);
    EXPECT_NEAR(bottom[1], 6, 1e-6);
    EXPECT_TRUE(tool->Close());
    EXPECT_EQ(child->Parent, parent);
}

// An object with a parent and no attachment goes to the parent page, which keeps its placement.
TEST_F(FacePoint, ParentPageMovesTheChildKeepingItsPlace) {
    C3dObjectCube* other = Box("OTHER", -8, 0, 0);
    C3dObjectCube* held = Box("HELD", 1, 2, 3, other);
    double before[3];
    WorldOrigin(held, before);
    int stop = 0;
    page->OnObjectPicked(held, stop);
    ASSERT_EQ(tool->Host.CurrentPage, kPageParent);
    auto* assign = static_cast<CAssemblyTab5*>(tool->Page(kPageParent));
    ASSERT_EQ(assign->Step, 2);
    EXPECT_EQ(assign->Objects[1], other);
    // Back to the parent step, then a new parent.
    assign->OnBack();
    ASSERT_EQ(assign->Step, 1);
    assign->OnObjectPicked(parent, stop);
    assign->AdvancePickStep();
    assign->OnOK();
    EXPECT_EQ(held->Parent, parent);
    double after[3];
    WorldOrigin(held, after);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(after[i], before[i], 1e-9);
    // Reset takes the assignment back to the parent the object had when it was picked.
    assign->OnReset();
    EXPECT_EQ(held->Parent, other);
    // A parent inside the child's subtree is refused with a message and the page stays ready.
    C3dObjectCube* below = Box("BELOW", 0, 0, 1, held);
    assign->OnObjectPicked(below, stop);
    assign->AdvancePickStep();
    ASSERT_EQ(assign->Step, 2);
    view.messages.clear();
    assign->OnOK();
    EXPECT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(assign->Step, 2);
    EXPECT_EQ(held->Parent, other);
    // A click at the ready step takes nothing.
    EXPECT_EQ(assign->CanPickObject(below), 0);
}

TEST_F(FacePoint, DimmingSparesLightsAndGivesEveryChangedAlphaBack) {
    tool->Close();
    auto* light = static_cast<C3dObjectLight*>(Add(new C3dObjectLight, "LAMP"));
    light->Color.m_fAlpha = 0.7f;
    auto* part = Add(new C3dObjectPart, "PART");
    C3dObjectCube* under = Box("UNDER", 0, 0, 0, part);
    // Below a listed box: a light with its subtree stays out, a part's own child comes in.
    auto* nestedLight = static_cast<C3dObjectLight*>(Add(new C3dObjectLight, "NESTED", parent));
    C3dObjectCube* lit = Box("LIT", 0, 0, 0, nestedLight);
    auto* innerPart = Add(new C3dObjectPart, "INNER", parent);
    C3dObjectCube* held = Box("HELD", 0, 0, 0, innerPart);
    parent->Color.m_fAlpha = 0.9f;
    tool = std::make_unique<CAssemblyTool>();
    tool->SetView(&view);
    tool->Open();
    page = static_cast<CAssemblyTab1*>(tool->Page(0));
    EXPECT_FLOAT_EQ(parent->Color.m_fAlpha, 0.3f);
    EXPECT_FLOAT_EQ(light->Color.m_fAlpha, 0.7f);
    EXPECT_FLOAT_EQ(part->Color.m_fAlpha, 1.0f);  // parts are not listed
    EXPECT_FLOAT_EQ(under->Color.m_fAlpha, 1.0f); // nor what they hold at the top level
    EXPECT_FLOAT_EQ(lit->Color.m_fAlpha, 1.0f);
    EXPECT_FLOAT_EQ(innerPart->Color.m_fAlpha, 1.0f);
    EXPECT_FLOAT_EQ(held->Color.m_fAlpha, 0.3f);
    C3dObjectCube* added = Box("ADDED", 0, 9, 0);
    added->Color.m_fAlpha = 0.6f;
    page->SetObjectAlpha(part, 0.3);
    tool->OnTabSelChange(kPageParent);
    EXPECT_TRUE(tool->Close());
    EXPECT_FLOAT_EQ(parent->Color.m_fAlpha, 0.9f);
    EXPECT_FLOAT_EQ(light->Color.m_fAlpha, 0.7f);
    EXPECT_FLOAT_EQ(part->Color.m_fAlpha, 1.0f);
    EXPECT_FLOAT_EQ(added->Color.m_fAlpha, 0.6f);
}

TEST_F(FacePoint, PartLaidOnAParentFaceByItsAxis) {
    auto* part = Add(new C3dObjectPart, "PART");
    part->SetOrigin(30, 0, 0, 0, 1);
    part->Initialize(&World());
    tool->OnTabSelChange(kPagePartTool);
    auto* mount = static_cast<CAssemblyTab4*>(tool->Page(kPagePartTool));
    EXPECT_EQ(World().PartsAndToolsPickable, 1);
    EXPECT_EQ(mount->CanPickObject(child), 0); // a box is no part
    EXPECT_EQ(mount->ChildCombo.size(), 2u);
    int stop = 0;
    mount->OnObjectPicked(part, stop);
    mount->AdvancePickStep();
    EXPECT_EQ(World().PartsAndToolsPickable, 0);
    EXPECT_EQ(view.status, "Parent Object: Pick Object (Not Part or Tool)");
    mount->OnObjectPicked(parent, stop);
    mount->AdvancePickStep();
    const FacePick top = PickAt(parent, 0, 0, 1);
    mount->OnFacePicked(top.face, "PARENT");
    mount->AdvancePickStep();
    mount->OnPointPicked(top.point, top.face, "PARENT");
    mount->AdvancePickStep();
    ASSERT_EQ(mount->Step, 4);
    mount->ChildAxis = 1;
    mount->OnOK();
    ASSERT_TRUE(view.messages.empty());
    EXPECT_EQ(mount->Step, 5);
    EXPECT_EQ(part->Parent, parent);
    double origin[3];
    WorldOrigin(part, origin);
    EXPECT_NEAR(origin[0], 0, 1e-6);
    EXPECT_NEAR(origin[2], 1, 1e-6);
    auto* fp = dynamic_cast<CAttachFacePoint*>(part->AttachSolver);
    ASSERT_NE(fp, nullptr);
    auto* axis = dynamic_cast<CAttachFaceEdit*>(fp->m_ChildFace);
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->m_Edit[1], 1);
}

// Re-opened parts show the axis of their stored vector; a point attachment goes to its own page.
TEST_F(FacePoint, PartReopenedShowsItsAxisAndPointKindsGoElsewhere) {
    auto* part = Add(new C3dObjectPart, "PART", parent);
    auto* fp = new CAttachFacePoint;
    fp->m_ChildFace = new CAttachFaceEdit(0, 5, 0);
    fp->m_ChildPoint = new CAttachPointEdit(0, 0, 0);
    fp->m_ParentFace = new CAttachFaceEdit(0, 0, 1);
    fp->m_ParentPoint = new CAttachPointEdit(0, 0, 1);
    fp->m_OffsetExpr[2] = "3";
    part->AttachSolver = fp;
    part->AttachmentPoint = 1;
    tool->OnTabSelChange(kPagePartTool);
    auto* mount = static_cast<CAssemblyTab4*>(tool->Page(kPagePartTool));
    int stop = 0;
    mount->OnObjectPicked(part, stop);
    EXPECT_EQ(stop, 1);
    EXPECT_EQ(tool->Host.CurrentPage, kPagePartTool);
    EXPECT_EQ(mount->Step, 5);
    EXPECT_EQ(mount->ChildAxis, 1);
    EXPECT_EQ(mount->OffsetZ, "3");
    EXPECT_EQ(mount->Objects[1], parent);
    EXPECT_EQ(mount->Modes[CAssemblyTab4::kParentFaceMode], kFaceVectorEdit);
    EXPECT_EQ(mount->Modes[CAssemblyTab4::kParentPointMode], kPointEdit);
    const double diagonal[3] = {1, 1, 0};
    EXPECT_EQ(CAssemblyTab4::AxisFromChildVector(diagonal), 2);
    EXPECT_TRUE(tool->Close());
    EXPECT_EQ(part->AttachSolver, fp);

    // A two-point attachment is not read as face and point: the two-point page takes it.
    tool = std::make_unique<CAssemblyTool>();
    tool->SetView(&view);
    tool->Open();
    auto* two = new CAttachTwoPoints;
    part->AttachSolver = two;
    delete fp;
    tool->OnTabSelChange(kPagePartTool);
    mount = static_cast<CAssemblyTab4*>(tool->Page(kPagePartTool));
    mount->OnObjectPicked(part, stop);
    EXPECT_EQ(tool->Host.CurrentPage, kPageTwoPoints);
    EXPECT_EQ(part->AttachSolver, two);
}

TEST_F(FacePoint, WireSpannedBetweenTwoObjectsKeepsItsEndModes) {
    C3dObjectCube* first = Box("FIRST", 1, 0, 0);
    C3dObjectCube* second = Box("SECOND", 1, 3, 3);
    auto* wire = static_cast<C3dObjectWire*>(Add(new C3dObjectWire, "WIRE"));
    wire->Initialize(&World());
    tool->OnTabSelChange(kPageWire);
    auto* span = static_cast<CAssemblyTab6*>(tool->Page(kPageWire));
    // Nothing to span yet: Compute changes nothing and does not count as assembled.
    span->OnOK();
    EXPECT_EQ(Assembly().ChildAssembledFlag, 0);
    int stop = 0;
    EXPECT_EQ(span->CanPickObject(first), 0); // a wire first
    span->OnObjectPicked(wire, stop);
    span->AdvancePickStep();
    span->OnObjectPicked(first, stop);
    span->AdvancePickStep();
    span->SetMode(0, kPoint2Center);
    for (const std::array<double, 3>& p : std::vector<std::array<double, 3>>{{-1, 0, 0}, {1, 0, 0}}) {
        const FacePick pick = PickAt(first, p[0], p[1], p[2]);
        span->OnPointPicked(pick.point, pick.face, "FIRST");
        span->AdvancePickStep();
    }
    span->OnObjectPicked(second, stop);
    span->AdvancePickStep();
    const FacePick top = PickAt(second, 0, 0, 1);
    span->OnPointPicked(top.point, top.face, "SECOND");
    span->AdvancePickStep();
    ASSERT_EQ(span->Step, 5);
    EXPECT_EQ(span->FirstPoint[0], 1);
    EXPECT_EQ(span->FirstPoint[1], 0);
    EXPECT_EQ(span->SecondPoint[2], 4);
    EXPECT_EQ(span->WireLength, 5);
    span->OnOK();
    ASSERT_TRUE(view.messages.empty());
    EXPECT_EQ(wire->Parent, nullptr);
    ASSERT_NE(wire->m_Attach, nullptr);
    EXPECT_EQ(wire->m_FirstParentName, "FIRST");
    EXPECT_NEAR(wire->m_Height, 5, 1e-9);
    EXPECT_EQ(Assembly().ChildAssembledFlag, 1);

    // Re-opened on the page: the first end keeps its centre mode, and so does the next span.
    tool->OnTabSelChange(kPageFacePoint);
    tool->OnTabSelChange(kPageWire);
    span->OnObjectPicked(wire, stop);
    EXPECT_EQ(stop, 1);
    EXPECT_EQ(span->Step, 5);
    EXPECT_EQ(span->Modes[0], kPoint2Center);
    EXPECT_EQ(span->FirstPoint[0], 1);
    EXPECT_EQ(span->WireLength, 5);
    span->OnOK();
    auto* frame = dynamic_cast<CAttachTwoPoints*>(wire->m_Attach);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->m_ParentPoints[0]->IsKindOf(CAttachPointCenterLine::GetThisClass()));
}

// An object deleted from the model while the tool holds it: the page starts again, nothing dangles.
TEST_F(FacePoint, ADeletedChildStartsThePageAgain) {
    PickBoth(child, parent);
    World().DeleteObject(child);
    child = nullptr;
    page->OnOK();
    EXPECT_EQ(page->Step, 0);
    EXPECT_EQ(page->Objects[0], nullptr);
    EXPECT_EQ(World().m_AssemChild, nullptr);
    PickRequest request;
    page->GetPickRequest(request);
    EXPECT_TRUE(request.wantObject);
    EXPECT_TRUE(tool->Close());
    EXPECT_FLOAT_EQ(parent->Color.m_fAlpha, 1.0f);
}

// Points pages: each point is an object-local corner of its box.
class PointsPages : public FacePoint {
protected:
    CAssemblyPointsPage* Open(int index) {
        tool->OnTabSelChange(index);
        return static_cast<CAssemblyPointsPage*>(tool->Page(index));
    }
    void Side(CAssemblyPointsPage* page, C3dObjectCube* box, std::vector<std::array<double, 3>> corners) {
        int stop = 0;
        ASSERT_EQ(page->CanPickObject(box), 1);
        page->OnObjectPicked(box, stop);
        page->AdvancePickStep();
        for (const auto& c : corners) {
            PickRequest request;
            page->GetPickRequest(request);
            EXPECT_TRUE(request.wantVertex); // anywhere on the box
            const FacePick pick = PickAt(box, c[0], c[1], c[2]);
            page->OnPointPicked(pick.point, pick.face, box->Name);
            page->AdvancePickStep();
        }
    }
};

TEST_F(PointsPages, ThreePointsLandTheFirstChildPointOnTheFirstParentPoint) {
    CAssemblyPointsPage* page = Open(kPageThreePoints);
    Side(page, child, {{1, 1, -1}, {-1, 1, -1}, {1, -1, -1}});
    Side(page, parent, {{1, 1, 1}, {-1, 1, 1}, {1, -1, 1}});
    ASSERT_EQ(page->Step, 8);
    EXPECT_EQ(World().m_HighLightLineShown, 1);
    page->OnOK();
    ASSERT_TRUE(view.messages.empty());
    EXPECT_EQ(child->Parent, parent);
    auto* frame = dynamic_cast<CAttachThreePoints*>(child->AttachSolver);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->m_Reverse, 0);
    double first[3];
    WorldPointOf(child, 1, 1, -1, first);
    EXPECT_NEAR(first[0], 1, 1e-6);
    EXPECT_NEAR(first[1], 1, 1e-6);
    EXPECT_NEAR(first[2], 1, 1e-6);
    EXPECT_TRUE(tool->Close());
    EXPECT_EQ(child->Parent, parent);
}

TEST_F(PointsPages, TwoPointsWithReverseSwapTheParentPoints) {
    CAssemblyPointsPage* page = Open(kPageTwoPoints);
    Side(page, child, {{1, 1, -1}, {-1, 1, -1}});
    Side(page, parent, {{1, 1, 1}, {-1, 1, 1}});
    ASSERT_EQ(page->Step, 6);
    page->ReverseChecked = 1;
    page->OnOK();
    ASSERT_TRUE(view.messages.empty());
    EXPECT_EQ(page->Step, 7);
    auto* frame = dynamic_cast<CAttachTwoPoints*>(child->AttachSolver);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->m_Reverse, 0);
    const FacePick second = PickAt(parent, -1, 1, 1);
    auto* firstParent = dynamic_cast<CAttachPointIndex*>(frame->m_ParentPoints[0]);
    ASSERT_NE(firstParent, nullptr);
    EXPECT_EQ(firstParent->m_VertexIndex, second.point);
    double first[3];
    WorldPointOf(child, 1, 1, -1, first);
    EXPECT_NEAR(first[0], -1, 1e-6);
    EXPECT_NEAR(first[2], 1, 1e-6);
    // Re-opened from the face-and-point page: this page, with its points in their picked order.
    page->OnNew();
    tool->OnTabSelChange(kPageFacePoint);
    int stop = 0;
    page_ = static_cast<CAssemblyTab1*>(tool->Page(kPageFacePoint));
    page_->OnObjectPicked(child, stop);
    EXPECT_EQ(tool->Host.CurrentPage, kPageTwoPoints);
    EXPECT_EQ(page->Step, 7);
    EXPECT_EQ(page->ReverseChecked, 1);
    EXPECT_NEAR(page->Points[1][0][0], 1, 1e-9); // the first parent point as picked
}

} // namespace
