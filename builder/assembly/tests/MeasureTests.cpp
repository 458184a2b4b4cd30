// The Measure tool on boxes: the same pick-step machine with the measure pages' step tables.
#include "AssemblyTestSupport.h"

#include "assembly/MeasurePages.h"

#include "vexel/3dObjectNode.h"

namespace {

using namespace dravik;

class Measure : public BoxWorldTest {
protected:
    void SetUp() override {
        BoxWorldTest::SetUp();
        a = Box("A", 0, 0, 0);
        b = Box("B", 10, -4, 3);
        tool = std::make_unique<CMeasureTool>();
        tool->SetView(&view);
        tool->Open();
    }
    void TearDown() override {
        tool.reset();
        BoxWorldTest::TearDown();
    }
    // One row: the object, then the sub-picks at the given local points of it.
    void Row(CMeasurePage* page, C3dObjectCube* box, std::vector<std::array<double, 3>> points,
             int mode = 0) {
        int stop = 0;
        ASSERT_EQ(page->CanPickObject(box), 1);
        page->OnObjectPicked(box, stop);
        page->AdvancePickStep();
        page->SetMode(page->Steps()[static_cast<size_t>(page->Step)].modeSlot, mode);
        for (const auto& p : points) {
            const FacePick pick = PickAt(box, p[0], p[1], p[2]);
            page->OnPointPicked(pick.point, pick.face, box->Name);
            page->AdvancePickStep();
        }
    }
    C3dObjectCube* a = nullptr;
    C3dObjectCube* b = nullptr;
    std::unique_ptr<CMeasureTool> tool;
};

TEST_F(Measure, DistanceIsSignedAndRoundedWithTheMarkedLine) {
    auto* page = static_cast<CCalculatorTab1*>(tool->Page(0));
    Row(page, a, {{0, 0, 1}});
    EXPECT_EQ(view.status, "Second Object: Select An Object");
    Row(page, b, {{0, 0, 1}});
    ASSERT_EQ(page->Step, 4);
    EXPECT_EQ(view.status, "Select Compute/Reset/Back");
    page->OnCompute();
    EXPECT_EQ(page->Result.dx, 10);
    EXPECT_EQ(page->Result.dy, -4);
    EXPECT_EQ(page->Result.dz, 3);
    EXPECT_EQ(page->Result.distance, 11.18034);
    EXPECT_EQ(World().m_HighLightLineShown, 1);
    EXPECT_EQ(World().m_HighLightLine[1].x, 10);
    EXPECT_EQ(World().m_HighLightLine[1].z, 4);
    // The model is not changed.
    EXPECT_EQ(b->Parent, nullptr);
    EXPECT_EQ(b->Origin[0], 10);
    // Back at the last step hides the line and the second mark.
    page->OnBack();
    EXPECT_EQ(page->Step, 3);
    EXPECT_EQ(World().m_HighLightLineShown, 0);
    EXPECT_EQ(World().m_CalcPointShown[1], 0);
}

// Back inside a multi-pick point keeps the row's object until the object step is reached again.
TEST_F(Measure, BackMidStepKeepsTheRowObject) {
    auto* page = tool->Page(0);
    Row(page, a, {{0, 0, 1}, {1, 0, 0}}, kPoint3Center);
    ASSERT_EQ(page->SubPick, 2);
    page->OnBack();
    EXPECT_EQ(page->Step, 1);
    EXPECT_EQ(page->Objects[0], a);
    EXPECT_EQ(page->CanPickObject(a), 1);
    page->OnBack();
    page->OnBack();
    EXPECT_EQ(page->Step, 0);
    EXPECT_EQ(page->Objects[0], nullptr);
    EXPECT_FLOAT_EQ(a->Color.m_fAlpha, 0.3f);
}

TEST_F(Measure, CircleRadiusToTheFirstPointAndNoneForALine) {
    tool->OnTabSelChange(1);
    auto* page = static_cast<CCalculatorTab2*>(tool->Page(1));
    Row(page, a, {{1, 1, 1}});
    Row(page, a, {{-1, 1, 1}});
    Row(page, a, {{1, -1, 1}});
    ASSERT_EQ(page->Step, 6);
    page->OnCompute();
    EXPECT_NEAR(page->Centre[0], 0, 1e-12);
    EXPECT_EQ(page->Centre[2], 1);
    EXPECT_EQ(page->Radius, 1.41421);
    EXPECT_EQ(World().m_CircleShown, 1);
    EXPECT_EQ(World().m_CalcPoints[3].z, 1);
    // Typed points on one line give a message and no circle.
    page->RowPoints[2][0] = 0;
    page->RowPoints[2][1] = 1;
    page->OnCompute();
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(World().m_CircleShown, 0);
    EXPECT_EQ(page->Radius, 0);
    // Another page removes the marks at once.
    tool->OnTabSelChange(0);
    EXPECT_EQ(World().m_CalcPointShown[0], 0);
}

TEST_F(Measure, CoplanarSpherePointsAreRefusedWith258) {
    tool->OnTabSelChange(2);
    auto* page = static_cast<CCalculatorTab3*>(tool->Page(2));
    for (const std::array<double, 3>& p :
         std::vector<std::array<double, 3>>{{1, 1, 1}, {-1, 1, 1}, {1, -1, 1}, {0, 0, 1}})
        Row(page, a, {p});
    ASSERT_EQ(page->Step, 8);
    page->Centre[0] = 7; // an earlier result
    page->OnCompute();
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0],
              "Can't calculate center for the four points chosen.\nMake sure that all four points are on the "
              "sphere's surface.");
    EXPECT_EQ(page->Centre[0], 7);
    EXPECT_EQ(a->Origin[0], 0);
    // Four corners of the box lie on its circumscribed sphere.
    page->RowPoints[3][0] = -1;
    page->RowPoints[3][1] = -1;
    page->RowPoints[3][2] = -1;
    page->OnCompute();
    EXPECT_EQ(page->Centre[0], 0);
    EXPECT_EQ(page->Radius, RoundTo5Decimals(std::sqrt(3.0)));
}

TEST_F(Measure, PlaneNormalFollowsTurnAndScale) {
    tool->OnTabSelChange(3);
    auto* page = static_cast<CCalculatorTab4*>(tool->Page(3));
    C3dObjectCube* turned = Box("TURNED", 0, 0, 10, nullptr, 90);
    auto pickFace = [&](C3dObjectCube* box) {
        int stop = 0;
        page->OnObjectPicked(box, stop);
        page->AdvancePickStep();
        const FacePick pick = PickAt(box, 1, 0, 0);
        page->OnFacePicked(pick.face, box->Name);
        page->AdvancePickStep();
        ASSERT_EQ(page->Step, 2);
        page->OnCompute();
    };
    pickFace(turned);
    EXPECT_NEAR(page->I, 0, 1e-12);
    EXPECT_NEAR(page->J, 1, 1e-12);
    EXPECT_NEAR(page->K, 0, 1e-12);
    // Under a parent stretched along X a turned face's normal is not the stretched normal.
    auto* stretch = Add(new C3dObjectNode, "STRETCH");
    stretch->SetScale(4, 1, 1, 0, 1);
    stretch->UpdateRotEngMatWorld();
    C3dObjectCube* inner = Box("INNER", 0, 0, 0, stretch, 45);
    page->OnReset();
    pickFace(inner);
    EXPECT_NEAR(page->I, 0.24254, 1e-12);
    EXPECT_NEAR(page->J, 0.97014, 1e-12);
    EXPECT_NEAR(page->K, 0, 1e-12);
}

TEST_F(Measure, PlaneByPointsRefusesEqualPoints) {
    tool->OnTabSelChange(3);
    auto* page = static_cast<CCalculatorTab4*>(tool->Page(3));
    int stop = 0;
    page->OnObjectPicked(a, stop);
    page->AdvancePickStep();
    page->SetPlaneMode(2);
    const FacePick top = PickAt(a, 0, 0, 1);
    for (int i = 0; i < 2; ++i) {
        page->OnPointPicked(top.point, top.face, "A");
        page->AdvancePickStep();
    }
    ASSERT_EQ(page->Step, 2);
    page->I = 0.5;
    page->OnCompute();
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(page->I, 0.5);
    // Three points of the top face give its normal.
    page->OnBack();
    page->SetPlaneMode(1);
    for (const std::array<double, 3>& p :
         std::vector<std::array<double, 3>>{{1, 1, 1}, {-1, 1, 1}, {0, 0, 1}}) {
        const FacePick pick = PickAt(a, p[0], p[1], p[2]);
        page->OnPointPicked(pick.point, pick.face, "A");
        page->AdvancePickStep();
    }
    page->OnCompute();
    EXPECT_EQ(std::fabs(page->K), 1);
    // A point whose object is no mesh has no coordinates: nothing is shown.
    auto* node = Add(new C3dObjectNode, "NODE");
    (void)node;
    page->FacePicks[0][2].name = "NODE";
    page->K = 0.25;
    page->OnCompute();
    EXPECT_EQ(page->K, 0.25);
}

TEST_F(Measure, ClosingGivesAlphasBackAndWorksWithoutAModel) {
    auto* page = tool->Page(0);
    Row(page, a, {{0, 0, 1}});
    Row(page, b, {{0, 0, 1}});
    EXPECT_FLOAT_EQ(b->Color.m_fAlpha, 0.3f); // done with: translucent again
    tool->Close();
    EXPECT_FLOAT_EQ(a->Color.m_fAlpha, 1.0f);
    EXPECT_FLOAT_EQ(b->Color.m_fAlpha, 1.0f);
    EXPECT_EQ(World().MeasurePickMode, 0);
    EXPECT_EQ(World().m_PickToolOpen, 0);
    EXPECT_EQ(doc->MeasurePicking, 0);
    // Without an active model the tool still closes.
    CMeasureTool orphan;
    orphan.Open();
    ActiveModelRecord().document = nullptr;
    orphan.Close();
    EXPECT_EQ(OpenToolDimming(), nullptr);
}

} // namespace
