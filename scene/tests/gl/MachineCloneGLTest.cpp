// A clone in the world's renderer: the cloned object's geometry appears in the clone's frame, and the
// cloned object itself stays where it is.

#include "GLWindowTest.h"
#include "GraphicMesh.h"
#include "vexel/3dObjectClone.h"
#include "vexel/3dPrimitiveSolids.h"

namespace {

class MachineCloneGLTest : public WorldViewGLTest {
protected:
    MachineCloneGLTest() : WorldViewGLTest("clone") {}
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
