// Picking a saved world under a real context: a click on a known object returns that object and its
// face, the background returns nothing, the picking restriction holds, and a rectangle returns every
// object drawn inside it.
#include <GL/glew.h>

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "GraphicMesh.h"
#include "GraphicObject.h"
#include "GLWindowTest.h"
#include "UiTestKit.h"
#include "technique.h"
#include "ui/GLViewCanvas.h"
#include "vexel/3dBoundingBox.h"
#include "vexel/3dCamera.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"
#include "vexel/Vexel.h"

namespace {

class PickTest : public GLWindowTest {
protected:
    PickTest() : GLWindowTest("pick") {}

    void SetUp() override
    {
        GLWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        path = (std::filesystem::temp_directory_path() / ("vexel_pick_test_" + std::to_string(getpid()) + ".zelmdl")).string();
    }
    void TearDown() override
    {
        GLWindowTest::TearDown();
        std::filesystem::remove(path);
    }

    // Two boxes, "Left" at x -8 and "Right" at x 8, side 6, saved and read back.
    void LoadWorld() {
        C3dWorld saved;
        const char* names[2] = {"Left", "Right"};
        for (int i = 0; i < 2; ++i) {
            auto* box = new C3dObjectCube;
            box->Name = names[i];
            box->SetSize(6, 6, 6);
            box->SetOrigin(i == 0 ? -8 : 8, 0, 0, 0, 0);
            saved.AddObject(box, nullptr);
        }
        C3dCamera fileCamera;
        CString error;
        ASSERT_TRUE(saved.SaveWorldFile(path.c_str(), &fileCamera, &error)) << error.GetString();
        world.reset(C3dWorld::ReadWorldFile(path.c_str(), &fileCamera, &error, nullptr));
        ASSERT_NE(world, nullptr) << error.GetString();

        camera.m_bPerspective = 0;
        camera.SetLookAtPos(0, 0, 0);
        camera.SetEyePos(0, 0, 50);
        camera.SetUpVector(0, 1, 0);
        camera.m_dFocalLength = 50;
        camera.m_dNear = 1;
        camera.m_dFar = 200;
        glViewport(0, 0, size.x, size.y);
        camera.ResetView(size.x, size.y);
        world->DisplayWorld(&camera);
        ASSERT_NE(world->m_PickingTechnique, nullptr);
        EXPECT_EQ(GLRenderFailure(), "");
    }
    // Window pixel (origin top left) of a world point on the z = 0 plane.
    wxPoint PixelOf(double x, double y) const {
        const double half = camera.m_dRight;
        return wxPoint(static_cast<int>((x / half + 1) / 2 * size.x),
                       static_cast<int>((1 - y / (camera.m_dTop)) / 2 * size.y));
    }

    std::string path;
    C3dCamera camera;
};

TEST_F(PickTest, AClickReturnsTheObjectAndItsFace) {
    LoadWorld();
    C3dObject* left = world->FindObject("Left");
    C3dObject* right = world->FindObject("Right");
    ASSERT_TRUE(left && right);
    struct {
        double x, y;
        C3dObject* expect;
    } cases[] = {
        {-8, 0, left}, {-6, 2, left}, {8, 0, right}, {9.5, -2, right}, {0, 0, nullptr}, {-8, 8, nullptr},
    };
    for (const auto& c : cases) {
        const wxPoint p = PixelOf(c.x, c.y);
        float depth = -1;
        int face = -1;
        C3dObject* hit = world->ProcessSelection(&camera, p.x, p.y, 0, &depth, &face);
        EXPECT_EQ(hit, c.expect) << c.x << " " << c.y;
        if (!c.expect || hit != c.expect) continue;
        // The face seen from the eye: the box's side facing +z.
        auto* mesh = static_cast<C3dObjectMesh*>(hit);
        ASSERT_NE(mesh->m_GraphicMesh, nullptr);
        const auto& normals = mesh->m_GraphicMesh->GroupNormals();
        ASSERT_GE(face, 0);
        ASSERT_LT(face, static_cast<int>(normals.size()));
        EXPECT_NEAR(normals[face].z, 1, 1e-4) << face;
        EXPECT_GT(depth, 0);
        EXPECT_LT(depth, 1);
    }
    EXPECT_EQ(GLRenderFailure(), "");
}

// The attachment point of a face under the cursor: each of the face's points is found at its own
// pixel; the background and a face that does not exist give none.
TEST_F(PickTest, FaceAttachmentPointsUnderTheCursor) {
    LoadWorld();
    C3dObject* left = world->FindObject("Left");
    ASSERT_NE(left, nullptr);
    const wxPoint centre = PixelOf(-8, 0);
    int face = -1;
    ASSERT_EQ(world->ProcessSelection(&camera, centre.x, centre.y, 0, nullptr, &face), left);
    auto* mesh = static_cast<C3dObjectMesh*>(left);
    const CGraphicObject* group = mesh->m_GraphicMesh->GetGroup(face);
    ASSERT_NE(group, nullptr);
    const std::vector<unsigned>& numbers = group->AttachmentPointNumbers();
    ASSERT_FALSE(numbers.empty());
    for (size_t i = 0; i < numbers.size(); ++i) {
        const Vector3f at = mesh->m_GraphicMesh->GetAttachmentPointWorld(static_cast<int>(numbers[i]));
        const wxPoint p = PixelOf(at.x, at.y);
        const int found = left->FindAttachmentPointIndex(&camera, left, face, p.x, p.y, world.get());
        ASSERT_GE(found, 0) << i;
        // The point found lies where the cursor is (points of one pixel may share it).
        const Vector3f got = mesh->m_GraphicMesh->GetAttachmentPointWorld(static_cast<int>(numbers[found]));
        EXPECT_LT(std::abs(PixelOf(got.x, got.y).x - p.x), 10) << i;
        EXPECT_LT(std::abs(PixelOf(got.x, got.y).y - p.y), 10) << i;
    }
    const wxPoint empty = PixelOf(0, 8);
    EXPECT_EQ(left->FindAttachmentPointIndex(&camera, left, face, empty.x, empty.y, world.get()), -1);
    EXPECT_EQ(left->FindAttachmentPointIndex(&camera, left, 999, centre.x, centre.y, world.get()), -1);
    EXPECT_EQ(left->FindAttachmentPointIndex(&camera, nullptr, face, centre.x, centre.y, world.get()), -1);
}

TEST_F(PickTest, RestrictionAndRectangles) {
    LoadWorld();
    C3dObject* left = world->FindObject("Left");
    C3dObject* right = world->FindObject("Right");
    world->SetOldSeletedObj(left);
    const wxPoint onRight = PixelOf(8, 0), onLeft = PixelOf(-8, 0);
    EXPECT_EQ(world->ProcessSelection(&camera, onRight.x, onRight.y, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(world->ProcessSelection(&camera, onLeft.x, onLeft.y, 0, nullptr, nullptr), left);
    world->SetOldSeletedObj(nullptr);

    const wxPoint centre = PixelOf(0, 0);
    std::unique_ptr<C3dObjectArray> both(world->WindowSelection(&camera, centre.x, centre.y, size.x - 4, 20));
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->GetCount(), 2);
    EXPECT_TRUE(both->Find(left) && both->Find(right));
    std::unique_ptr<C3dObjectArray> one(world->WindowSelection(&camera, onRight.x, onRight.y, 6, 6));
    ASSERT_NE(one, nullptr);
    ASSERT_EQ(one->GetCount(), 1);
    EXPECT_EQ(one->GetAt(0), right);
    EXPECT_EQ(world->WindowSelection(&camera, centre.x, centre.y, 6, 6), nullptr);
    // The objects stay the world's after the array goes.
    one.reset();
    both.reset();
    EXPECT_EQ(world->FindObject("Right"), right);
}

// Opaque worlds never blend; a transparent object gets the deferred pass. The overlays draw without
// a renderer failure, and a circle of radius 0 draws nothing.
TEST_F(PickTest, FramesBlendOnlyForTransparentObjects) {
    LoadWorld();
    world->m_DisplayAxis = 1;
    world->m_HighLightLineShown = 1;
    world->m_HighLightLine[1].SetOrigin(5, 5, 0);
    world->m_RubberBandShown = 1;
    world->m_RubberBand[1][0] = world->m_RubberBand[1][1] = 50;
    world->m_CircleShown = 1;
    world->m_CalcPoints[0].SetOrigin(1, 0, 0);
    world->m_CalcPoints[1].SetOrigin(0, 1, 0);
    world->m_CalcPoints[2].SetOrigin(-1, 0, 0);
    world->m_CalcPointShown[0] = 1;
    world->RenderScene(&camera, 0);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    world->m_CircleRadius = 1;
    world->FindObject("Right")->SetColor4f(1, 0, 0, 0.5f, 0);
    world->RenderScene(&camera, 0);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(GLRenderFailure(), "");
    EXPECT_FALSE(world->m_NormalFrame);
    C3dBoundingBox box;
    ASSERT_TRUE(world->GetBounds(&box));
    EXPECT_NEAR(box.m_dMin[0], -11, 1e-6);
    EXPECT_NEAR(box.m_dMax[0], 11, 1e-6);
    std::unique_ptr<C3dObjectArray> near(
        world->FindIntersectingBoundingVolumes(world->FindObject("Left"), 0));
    EXPECT_EQ(near, nullptr);
}

} // namespace
