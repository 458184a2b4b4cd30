// The renderer with a real context: a lit mesh drawn and read back, the picking frame and its
// one-pixel read-back, and OpenGL failures that stop a draw instead of the program.
#include <GL/glew.h>

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>

#include <array>
#include <memory>

#include "GraphicMesh.h"
#include "GraphicObject.h"
#include "GLWindowTest.h"
#include "UiTestKit.h"
#include "fw/Reporter.h"
#include "lighting_technique.h"
#include "picking_technique.h"
#include "picking_texture.h"
#include "ui/GLViewCanvas.h"
#include "vexel/Vexel.h"

namespace {

using Tri = std::array<Vector3f, 3>;

std::unique_ptr<CGraphicMesh> MeshOf(const std::vector<Tri>& tris)
{
    std::vector<Vector3f> corners, normals;
    for (const Tri& t : tris) {
        corners.insert(corners.end(), t.begin(), t.end());
        Vector3f n = (t[1] - t[0]).Cross(t[2] - t[0]);
        normals.push_back(n.Normalize());
    }
    return std::make_unique<CGraphicMesh>(nullptr, corners, normals);
}

// The square (-0.5 .. 0.5) in z = 0, facing the viewer.
std::unique_ptr<CGraphicMesh> Square()
{
    return MeshOf({Tri{Vector3f(-0.5, -0.5, 0), Vector3f(0.5, -0.5, 0), Vector3f(0.5, 0.5, 0)},
                   Tri{Vector3f(-0.5, -0.5, 0), Vector3f(0.5, 0.5, 0), Vector3f(-0.5, 0.5, 0)}});
}

// A unit octahedron: the ball that marks points.
std::unique_ptr<CGraphicMesh> Ball()
{
    const Vector3f px(1, 0, 0), nx(-1, 0, 0), py(0, 1, 0), ny(0, -1, 0), pz(0, 0, 1), nz(0, 0, -1);
    return MeshOf({Tri{px, py, pz}, Tri{py, nx, pz}, Tri{nx, ny, pz}, Tri{ny, px, pz}, Tri{py, px, nz},
                   Tri{nx, py, nz}, Tri{ny, nx, nz}, Tri{px, ny, nz}});
}

class RendererGLTest : public GLWindowTest {
protected:
    RendererGLTest() : GLWindowTest("renderer") {}

    // Orthographic view of -1 .. 1 looking down -z; light along the view.
    void LoadCamera(Technique& technique)
    {
        Matrix4f proj, view;
        proj.InitOrthographic(1, -1, -1, 1, -1, 1); // right, left, bottom, top
        view.InitIdentity();
        technique.SetWVP(proj * view);
        technique.SetObjectMatrix(view);
    }
};

TEST_F(RendererGLTest, VersionCheckRanOnceAndReadTheCapabilities)
{
    EXPECT_EQ(Vexel.m_bVersionCheckPending, 0);
    EXPECT_GT(Vexel.m_nMaxTextureSize, 0);
    EXPECT_GE(Vexel.m_nMaxTextureUnits, 1);
    EXPECT_EQ(Vexel.IsExtensionSupported("GL_ARB_multitexture"), Vexel.m_glActiveTextureARB != nullptr);
    // A second window passes without a second check.
    fw::RecordingReporter reporter;
    EXPECT_EQ(Vexel.SetWindowPixelFormat(canvas), 1);
    EXPECT_TRUE(reporter.Boxes().empty());
}

TEST_F(RendererGLTest, LitMeshAndPickingFrameReadBack)
{
    LightingTechnique lighting;
    PickingTechnique picking;
    ASSERT_TRUE(lighting.Init());
    ASSERT_TRUE(picking.Init());
    std::unique_ptr<CGraphicMesh> mesh = Square();
    std::unique_ptr<CGraphicMesh> ball = Ball();
    GraphicFrame gframe{&lighting, &picking, ball.get()};
    Matrix4f identity;
    identity.InitIdentity();
    mesh->SetTransform(identity);

    // Normal frame: a red square lit head-on (ambient 0.15 + diffuse 0.85) on a blue background.
    glViewport(0, 0, size.x, size.y);
    glEnable(GL_DEPTH_TEST);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ASSERT_TRUE(lighting.Enable());
    lighting.SetDirectionalLight(DirectionalLight());
    lighting.SetWorldMatrix(identity);
    LoadCamera(lighting);
    const float red[4] = {1, 0, 0, 1};
    ASSERT_TRUE(mesh->Render(gframe, false, red, -1, 1, -1));
    EXPECT_TRUE(mesh->BuffersMade());
    glFinish();
    EXPECT_TRUE(uitest::SameColour(canvas->ReadPixel(size.x / 2, size.y / 2), 0x0000FF, 3));
    EXPECT_TRUE(uitest::SameColour(canvas->ReadPixel(3, 3), 0xFF0000, 3));
    EXPECT_EQ(GLRenderFailure(), "");

    // Picking frame into the float frame buffer.
    PickingTexture texture;
    ASSERT_TRUE(texture.Init(size.x, size.y));
    ASSERT_TRUE(picking.Enable());
    glDisable(GL_BLEND);
    texture.EnableWriting();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    LoadCamera(picking);
    ASSERT_TRUE(mesh->Render(gframe, true, red, -1, 1, -1));
    texture.DisableWriting();
    const int cx = size.x / 2, cy = size.y / 2;
    const PickingPixel hit = texture.ReadPixel(cx, size.y - cy - 1);
    EXPECT_EQ(hit.ObjectType, 1.0f);
    EXPECT_EQ(hit.SurfaceID, 0.0f);
    EXPECT_EQ(hit.DrawIndex, static_cast<float>(mesh->GetPickingIndex()));
    EXPECT_NEAR(hit.PrimID, 0.5f, 1e-3f); // window depth of z = 0
    const PickingPixel miss = texture.ReadPixel(2, 2);
    EXPECT_EQ(miss.ObjectType, 0.0f);
    EXPECT_EQ(miss.DrawIndex, 0.0f);
    EXPECT_EQ(miss.PrimID, 0.0f);

    // Attachment points: point 2 of group 0 is the corner (0.5, 0.5).
    texture.EnableWriting();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const float green[4] = {0, 1, 0, 1};
    ASSERT_TRUE(mesh->DrawAttachmentPoints(gframe, true, green, 0.03f, 0, -1));
    texture.DisableWriting();
    for (int i = 0; i < 4; ++i) {
        const Vector3f p = mesh->GetAttachmentPointWorld(mesh->GetGroup(0)->AttachmentPointNumbers()[i]);
        const int px = static_cast<int>((p.x + 1) / 2 * size.x), py = static_cast<int>((p.y + 1) / 2 * size.y);
        const PickingPixel point = texture.ReadPixel(std::min(px, size.x - 2), std::min(py, size.y - 2));
        EXPECT_EQ(point.ObjectType, 2.0f) << i;
        EXPECT_EQ(point.DrawIndex, static_cast<float>(mesh->GetPickingIndex())) << i;
        EXPECT_EQ(point.PrimID, static_cast<float>(i)) << i;
    }
    EXPECT_EQ(GLRenderFailure(), "");
}

TEST_F(RendererGLTest, ErrorsStopTheDrawAndLeaveNoBrokenFrameBuffer)
{
    PickingTexture texture;
    EXPECT_TRUE(texture.Init(0, 50));
    EXPECT_FALSE(texture.IsValid());
    ASSERT_TRUE(texture.Init(64, 32));
    EXPECT_TRUE(texture.Init(64, 0));
    EXPECT_EQ(texture.GetWidth(), 64u);

    // A size the implementation refuses: reported, released, nothing recorded; the program goes on.
    const unsigned huge = static_cast<unsigned>(Vexel.m_nMaxTextureSize) * 4;
    EXPECT_FALSE(texture.Init(huge, huge));
    EXPECT_FALSE(texture.IsValid());
    EXPECT_EQ(texture.GetWidth(), 0u);
    EXPECT_NE(GLRenderFailure().find("OpenGL error in "), std::string::npos);
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(texture.ReadPixel(1, 1).ObjectType, 0.0f);
    ResetGLRenderFailure();
    EXPECT_TRUE(texture.Init(64, 32));

    // A technique that was never built does not draw.
    LightingTechnique unbuilt;
    EXPECT_FALSE(unbuilt.Enable());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
