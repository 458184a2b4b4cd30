// Primitive solids drawn with a real context: each placed by its own transform, read back where it
// should appear and where it should not.
#include <GL/glew.h>

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>

#include <memory>

#include "GraphicMesh.h"
#include "GLWindowTest.h"
#include "UiTestKit.h"
#include "lighting_technique.h"
#include "picking_technique.h"
#include "technique.h"
#include "ui/GLViewCanvas.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"
#include "vexel/Vexel.h"

namespace {

// Solids, a ball and a wire are drawn through a lighting technique and checked by sampling points
// just inside and just outside their expected outlines. The tests keep their worlds, objects and
// techniques as locals instead of using the fixture's world, so these are destroyed at the end of
// the test body, before TearDown lets go of the context.
class PrimitiveGLTest : public GLWindowTest {
protected:
    PrimitiveGLTest() : GLWindowTest("primitives") {}

    void SetUp() override
    {
        GLWindowTest::SetUp();
    }

    // Orthographic view of -1 .. 1 looking down -z.
    static void LoadCamera(Technique& technique)
    {
        // The tests call this after enabling the technique. The identity view also serves as the
        // object matrix, so whatever moves a shape must come from its own base matrix or draw
        // call.
        Matrix4f proj, view;
        proj.InitOrthographic(1, -1, -1, 1, -1, 1);
        view.InitIdentity();
        technique.SetWVP(proj * view);
        technique.SetObjectMatrix(view);
    }


};

// R | G<<8 | B<<16: the channel of the colour is strong, the others weak.
bool Dominant(std::int64_t pixel, int channel)
{
    // The gap between 60 and 120 rejects mixed colours: grey 0x646464 has 100 in each channel and
    // fails for all three.
    for (int k = 0; k < 3; ++k) {
        const int v = static_cast<int>((pixel >> (8 * k)) & 0xFF);
        if (k == channel ? v < 120 : v > 60)
            return false;
    }
    return true;
}

TEST_F(PrimitiveGLTest, PlacedPrimitivesAppearWhereTheirTransformsPutThem)
{
    LightingTechnique lighting;
    ASSERT_TRUE(lighting.Init());
    C3dWorld world;

    C3dObjectCube box;
    // The box covers x from -0.7 to -0.3 and y from 0.3 to 0.7. The sample at (-0.35, 0.65) lies
    // about 0.21 from the centre, near a corner that a ball of radius 0.2 would miss.
    box.SetSize(0.4, 0.4, 0.4);
    box.SetOrigin(-0.5, 0.5, 0, 0, 0);
    C3dObjectSphere sphere;
    // Radius 0.25 around (0.5, 0.5) ends at y = 0.25, so the background sample at y = 0.2 lies
    // just below it.
    sphere.SetSize(0.25, 20, 20);
    sphere.SetOrigin(0.5, 0.5, 0, 0, 0);
    // Laid along y by its rotation: a bar from y -0.8 to -0.2, not a disk around y -0.5.
    C3dObjectCylinder cylinder;
    cylinder.SetSize(0.1, 0.1, 0.6, 20);
    cylinder.SetOrigin(0, -0.5, 0, 0, 0);
    cylinder.SetRotation(90, 0, 0, 0, 0);
    C3dObjectMesh* objects[] = {&box, &sphere, &cylinder};
    const float colours[3][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};

    glViewport(0, 0, size.x, size.y);
    glEnable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ASSERT_TRUE(lighting.Enable());
    DirectionalLight light;
    lighting.SetDirectionalLight(light);
    Matrix4f identity;
    identity.InitIdentity();
    lighting.SetWorldMatrix(identity);
    LoadCamera(lighting);
    // Only the lighting technique is supplied, which makes this a plain colour frame.
    GraphicFrame gframe{&lighting, nullptr, nullptr};
    std::unique_ptr<CGraphicMesh> meshes[3];
    for (int i = 0; i < 3; ++i) {
        objects[i]->Initialize(&world);
        // Has to come before SetBaseMatrix, which takes the WorldMatrix worked out here from the
        // origin and rotation. The mesh's own transform stays identity, so the placement is
        // applied once.
        objects[i]->CalcObjectWorld(&world, false);
        meshes[i].reset(MakePrimitiveGraphicMesh(*objects[i]));
        ASSERT_NE(meshes[i], nullptr) << i;
        meshes[i]->SetBaseMatrix(objects[i]->WorldMatrix);
        meshes[i]->SetTransform(identity);
        ASSERT_TRUE(meshes[i]->Render(gframe, false, colours[i], -1, 1, -1)) << i;
    }
    glFinish();
    EXPECT_EQ(GLRenderFailure(), "");

    EXPECT_TRUE(Dominant(At(-0.5, 0.5), 0)) << std::hex << At(-0.5, 0.5);
    EXPECT_TRUE(Dominant(At(-0.35, 0.65), 0)) << std::hex << At(-0.35, 0.65);
    EXPECT_TRUE(Dominant(At(0.5, 0.5), 1)) << std::hex << At(0.5, 0.5);
    EXPECT_TRUE(Dominant(At(0, -0.5), 2)) << std::hex << At(0, -0.5);
    // This point is 0.2 from the cylinder's centre, beyond its radius of 0.1, so it is blue only
    // if the rotation has laid the length along y.
    EXPECT_TRUE(Dominant(At(0, -0.3), 2)) << std::hex << At(0, -0.3);
    // Between and beside them: the background.
    for (auto [x, y] : {std::pair{0.0, 0.5}, std::pair{-0.5, -0.5}, std::pair{0.5, 0.2}, std::pair{0.25, -0.5},
                        std::pair{-0.5, 0.8}})
        EXPECT_TRUE(uitest::SameColour(At(x, y), 0x000000, 3)) << x << " " << y << " " << std::hex << At(x, y);
}

TEST_F(PrimitiveGLTest, BallIsDrawnAtThePositionWithTheSize)
{
    LightingTechnique lighting;
    ASSERT_TRUE(lighting.Init());
    C3dWorld world;
    CBall ball(&world);
    // The ball reports the sphere's runtime class, not one of its own.
    EXPECT_EQ(ball.GetRuntimeClass(), RUNTIME_CLASS(C3dObjectSphere));
    ASSERT_NE(ball.GetGraphicMesh(), nullptr);
    // If this origin were used, red would show at (-0.8, -0.8), which the last check requires to
    // be background.
    ball.SetOrigin(-0.8, -0.8, 0, 0, 0); // its own placement plays no part

    glViewport(0, 0, size.x, size.y);
    glEnable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ASSERT_TRUE(lighting.Enable());
    DirectionalLight light;
    lighting.SetDirectionalLight(light);
    Matrix4f identity;
    identity.InitIdentity();
    lighting.SetWorldMatrix(identity);
    LoadCamera(lighting);
    // displayBall takes no colour, so it has to be set on the technique first.
    lighting.SetColor(1, 0, 0, 1);
    // The size acts as a radius: from the centre at y = 0.2 the ball reaches 0.5, so 0.45 is red
    // and 0.55 is background. As a diameter, 0.3 would end at 0.35.
    ball.displayBall(&lighting, Vector3f(0.4f, 0.2f, 0), 0.3f);
    glFinish();
    EXPECT_EQ(GLRenderFailure(), "");
    EXPECT_TRUE(Dominant(At(0.4, 0.2), 0)) << std::hex << At(0.4, 0.2);
    EXPECT_TRUE(Dominant(At(0.4, 0.45), 0)) << std::hex << At(0.4, 0.45);
    EXPECT_TRUE(uitest::SameColour(At(0.4, 0.55), 0x000000, 3));
    EXPECT_TRUE(uitest::SameColour(At(-0.8, -0.8), 0x000000, 3));
}

TEST_F(PrimitiveGLTest, WireIsDrawnAsTheWorldsLineBetweenItsEnds)
{
    C3dWorld world;
    world.Initialize(nullptr);
    ASSERT_NE(world.m_LightingTechnique, nullptr);
    // The wire receives only the world when it is displayed, so the camera and light are loaded
    // into the world's technique and not into a separate one.
    LightingTechnique& lighting = *world.m_LightingTechnique;
    glViewport(0, 0, size.x, size.y);
    glEnable(GL_DEPTH_TEST);
    ASSERT_TRUE(lighting.Enable());
    DirectionalLight light;
    lighting.SetDirectionalLight(light);
    Matrix4f identity;
    identity.InitIdentity();
    lighting.SetWorldMatrix(identity);
    LoadCamera(lighting);
    world.m_NormalFrame = true; // a colour pass, not a picking one

    C3dObjectWire wire;
    wire.Color.SetColor4f(1, 0, 0, 1);
    wire.m_FirstOrigin[0] = -0.6;
    wire.m_FirstOrigin[1] = 0.5;
    wire.m_SecondOrigin[0] = 0.6;
    wire.m_SecondOrigin[1] = 0.5;
    wire.m_SecondOrigin[2] = 0;
    // The same wire is drawn shown and then hidden. Clearing inside the loop matters, because the
    // red line of the first round would otherwise still be there in the second.
    for (int shown : {1, 0}) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        wire.ShowObjectFlag = shown;
        wire.DisplayOpenGL3dot3style(&world, 0, nullptr, false);
        glFinish();
        EXPECT_EQ(GLRenderFailure(), "");
        // The line runs from x = -0.6 to 0.6, so these samples lie on it and the ones at 0.8 and
        // -0.8 beyond its ends. The comparison with shown also demands that the hidden wire leaves
        // no red.
        for (double x : {-0.5, 0.0, 0.5})
            EXPECT_EQ(Dominant(At(x, 0.5), 0), shown == 1) << x << " " << std::hex << At(x, 0.5);
        // Beside the line and beyond its ends: the background.
        for (auto [x, y] : {std::pair{0.0, 0.3}, std::pair{0.8, 0.5}, std::pair{-0.8, 0.5}})
            EXPECT_TRUE(uitest::SameColour(At(x, y), 0x000000, 3)) << x << " " << y << " " << std::hex << At(x, y);
    }
}

} // namespace
