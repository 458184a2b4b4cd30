// A clone in the world's renderer: the cloned object's geometry appears in the clone's frame, and the
// cloned object itself stays where it is.
#include <GL/glew.h>

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>

#include <memory>

#include "GraphicMesh.h"
#include "UiTestKit.h"
#include "ui/GLViewCanvas.h"
#include "vexel/3dCamera.h"
#include "vexel/3dObjectClone.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"
#include "vexel/Vexel.h"

namespace {

class MachineCloneGLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vexel::ResetLibraryState();
        frame = new wxFrame(nullptr, wxID_ANY, "clone", wxPoint(40, 40), wxSize(200, 200));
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

TEST_F(MachineCloneGLTest, TheClonedGeometryIsDrawnInTheClonesFrame)
{
    world = std::make_unique<C3dWorld>();
    world->m_BackgroundColor.SetColor4f(0, 0, 0, 1);
    auto* source = new C3dObjectCube;
    source->Name = "Source";
    source->SetSize(6, 6, 6);
    source->SetOrigin(-8, 0, 0, 0, 0);
    world->AddObject(source, nullptr);
    auto* clone = new C3dObjectClone;
    clone->Name = "Instance";
    clone->m_ClonedObject = source;
    clone->SetOrigin(8, 0, 0, 0, 0);
    world->AddObject(clone, nullptr);
    Draw();
    const std::int64_t background = At(0, 0);
    EXPECT_FALSE(uitest::SameColour(At(-8, 0), background, 3)) << std::hex << At(-8, 0);
    EXPECT_FALSE(uitest::SameColour(At(8, 0), background, 3)) << std::hex << At(8, 0);
    EXPECT_TRUE(uitest::SameColour(At(8, 8), background, 3)) << std::hex << At(8, 8);

    // Unresolved, the clone shows nothing.
    clone->m_ClonedObject = nullptr;
    clone->m_OriginalName = "Gone";
    Draw();
    EXPECT_TRUE(uitest::SameColour(At(8, 0), At(0, 0), 3)) << std::hex << At(8, 0);
    EXPECT_FALSE(uitest::SameColour(At(-8, 0), At(0, 0), 3)) << std::hex << At(-8, 0);
}

} // namespace
