// A point-list surface of revolution in the world's renderer: its surface appears in its own frame,
// follows a changed profile and hides with the object.

#include "GLWindowTest.h"
#include "vexel/3dObjectLathe.h"
#include "vexel/3dPoint.h"

namespace {

class LatheSurfaceGLTest : public WorldViewGLTest {
protected:
    LatheSurfaceGLTest() : WorldViewGLTest("lathe") {}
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
