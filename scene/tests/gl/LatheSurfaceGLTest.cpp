// A point-list surface of revolution in the world's renderer: its surface appears in its own frame,
// follows a changed profile and hides with the object.
#include <GL/glew.h>

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>

#include <memory>

#include "UiTestKit.h"
#include "ui/GLViewCanvas.h"
#include "vexel/3dCamera.h"
#include "vexel/3dObjectLathe.h"
#include "vexel/3dPoint.h"
#include "vexel/3dWorld.h"
#include "vexel/Vexel.h"

namespace {

class LatheSurfaceGLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vexel::ResetLibraryState();
        frame = new wxFrame(nullptr, wxID_ANY, "lathe", wxPoint(40, 40), wxSize(200, 200));
        canvas = new CGLViewCanvas(frame, Vexel.ChoosePixelFormat());
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(canvas, 1, wxEXPAND);
        frame->SetSizer(sizer);
        uitest::ShowAndSettle(frame);
        ASSERT_EQ(Vexel.SetWindowPixelFormat(canvas), 1);
        ASSERT_EQ(Vexel.EnableRC(canvas, 1), 1);
        size = canvas->GetClientSize() * canvas->GetContentScaleFactor();
        ResetGLRenderFailure();
    }
    void TearDown() override
    {
        world.reset();
        Vexel.EnableRC(nullptr, 0);
        frame->Destroy();
        uitest::Settle(30);
    }
    std::int64_t At(double x, double y) const
    {
        const int px = static_cast<int>((x / camera.m_dRight + 1) / 2 * size.x);
        const int py = static_cast<int>((1 - y / camera.m_dTop) / 2 * size.y);
        return canvas->ReadPixel(px, py);
    }
    void Draw()
    {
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
        glFinish();
        EXPECT_EQ(GLRenderFailure(), "");
    }

    wxFrame* frame = nullptr;
    CGLViewCanvas* canvas = nullptr;
    wxSize size;
    std::unique_ptr<C3dWorld> world;
    C3dCamera camera;
};

TEST_F(LatheSurfaceGLTest, TheSurfaceIsDrawnInTheObjectsFrame)
{
    world = std::make_unique<C3dWorld>();
    world->m_BackgroundColor.SetColor4f(0, 0, 0, 1);
    // A disc of radius 6 facing the eye, placed at x = 8.
    auto* lathe = new C3dObjectLathe;
    lathe->CreateVerticeArray(0);
    lathe->Vertices->Add(0, 0, 0);
    lathe->Vertices->Add(6, 0, 0);
    lathe->SetColor4f(1, 1, 1, 1, 0);
    lathe->SetOrigin(8, 0, 0, 0, 0);
    world->AddObject(lathe, nullptr);
    Draw();
    const std::int64_t background = At(-8, 8);
    EXPECT_FALSE(uitest::SameColour(At(8, 2), background, 3)) << std::hex << At(8, 2);
    EXPECT_FALSE(uitest::SameColour(At(12, 0.5), background, 3)) << std::hex << At(12, 0.5);
    EXPECT_TRUE(uitest::SameColour(At(-4, 0), background, 3)) << std::hex << At(-4, 0);

    // A smaller profile is drawn at its new size.
    lathe->Vertices->GetPoint(1)->x = 2;
    Draw();
    EXPECT_FALSE(uitest::SameColour(At(8, 1), background, 3)) << std::hex << At(8, 1);
    EXPECT_TRUE(uitest::SameColour(At(12, 0.5), background, 3)) << std::hex << At(12, 0.5);

    // Hidden, it shows nothing.
    lathe->ShowObject(world.get(), 0);
    Draw();
    EXPECT_TRUE(uitest::SameColour(At(8, 1), background, 3)) << std::hex << At(8, 1);
}

} // namespace
