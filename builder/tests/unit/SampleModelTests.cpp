// samples/machine/mill3x.zelmdl is what this test builds and the world writer saves;
// ZEL_UPDATE_SAMPLES=1 writes it again.
#include "BuilderTestSupport.h"
#include "SampleModelBuild.h"

#include "vexel/3dCamera.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/AttachBase.h"
#include "vexel/DefinitionText.h"

#include "fw/Archive.h"
#include "fw/File.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using samplebuild::Box;
using samplebuild::Place;
using samplebuild::PlainText;

// Gives an object a linear engine with a travel of -250 to 250 along the typed direction (dx, dy,
// dz). The engine goes into the world's list as well as onto the object, so both refer to the same
// instance.
void Axis(C3dWorld& world, C3dObject* object, const char* name, double dx, double dy, double dz) {
    auto* axis = new C3dObjectEnginLinear;
    axis->m_Name = axis->m_RegName = name;
    axis->m_Unit = 1;
    axis->m_Minimum = -250;
    axis->m_Maximum = 250;
    axis->m_DirectionFace = new CAttachFaceEdit(dx, dy, dz);
    world.m_EngineList.Append(axis);
    object->SetEngine(axis);
}

} // namespace

// The three-axis mill: a base carrying the column and the saddle (Y), the table (X) on the saddle and
// the head (Z) on the column holding a tool.
void BuildMill3x(C3dWorld& world, C3dCamera& camera) {
    world.m_Name = "mill3x";
    world.m_Unit = 1;
    // Read as a centre relative to the parent followed by full sizes, the numbers stack without
    // gaps: the base spans Z 0 to 100, the saddle centre is 50 + 90 = 140 and spans 100 to 180,
    // and the table spans 180 to 240. Changing one height means moving what stands on it.
    C3dObject* base = Box(world, "BASE", nullptr, 0, 0, 50, 800, 600, 100, 0.45f, 0.47f, 0.5f);
    C3dObject* saddle = Box(world, "SADDLE", base, 0, -60, 90, 420, 360, 80, 0.2f, 0.35f, 0.65f);
    Axis(world, saddle, "Y", 0, 1, 0);
    C3dObject* table = Box(world, "TABLE", saddle, 0, 0, 70, 700, 300, 60, 0.75f, 0.75f, 0.72f);
    Axis(world, table, "X", 1, 0, 0);
    C3dObject* column = Box(world, "COLUMN", base, 0, 240, 350, 260, 160, 600, 0.45f, 0.47f, 0.5f);
    C3dObject* head = Box(world, "HEAD", column, 0, -180, 150, 180, 200, 220, 0.9f, 0.5f, 0.1f);
    Axis(world, head, "Z", 0, 0, 1);
    auto* tool = new C3dObjectCylinder;
    tool->SetSize(12, 12, 90, 24);
    // The offset -155 is half the head's height plus half the tool's length, 110 + 45, so the tool
    // hangs directly from the head's underside.
    Place(world, tool, "TOOL", head, 0, 0, -155, 0.95f, 0.85f, 0.2f);
    // Runs after the last Axis call, when the list holds the three engines.
    world.m_EngineList.SetIndex();
    camera.SetLookAtPos(0, 0, 300);
    camera.SetFocalLength(1800, 1);
    camera.m_dFar = 20000;
}

TEST(SampleModel, Mill3xIsWhatTheWorldWriterSaves) {
    // Starts from fresh library state, so that earlier tests in the same process do not influence
    // what is saved.
    vexel::ResetLibraryState();
    C3dWorld world;
    C3dCamera camera;
    BuildMill3x(world, camera);
    const std::string sample = std::string(SAMPLES_DIR) + "/mill3x.zelmdl";
    // The process id keeps test processes running at the same time from writing the same scratch
    // file.
    const auto scratch = std::filesystem::temp_directory_path() /
                         ("dravik_mill3x_" + std::to_string(static_cast<long>(getpid())) + ".zelmdl");
    CString error;
    ASSERT_TRUE(world.SaveWorldFile(scratch.string().c_str(), &camera, &error)) << error.GetString();
    // Only the presence of the variable counts, not its value. The copy comes before the
    // comparison, so an updating run compares the new sample with its own source.
    if (std::getenv("ZEL_UPDATE_SAMPLES"))
        std::filesystem::copy_file(scratch, sample, std::filesystem::copy_options::overwrite_existing);
    // The writer scrambles its lines afresh every time: the decoded lines are compared.
    EXPECT_EQ(PlainText(sample), PlainText(scratch.string()))
        << "run with ZEL_UPDATE_SAMPLES=1 after a deliberate change";

    // Reads the sample rather than the scratch file, which shows that the stored file itself loads
    // with its parent links and engines.
    C3dCamera read;
    std::unique_ptr<C3dWorld> back(C3dWorld::ReadWorldFile(sample.c_str(), &read, &error, nullptr));
    ASSERT_NE(back, nullptr) << error.GetString();
    const char* names[] = {"BASE", "SADDLE", "TABLE", "COLUMN", "HEAD", "TOOL"};
    for (const char* name : names)
        EXPECT_NE(back->FindObject(name), nullptr) << name;
    EXPECT_EQ(back->FindObject("TABLE")->Parent, back->FindObject("SADDLE"));
    EXPECT_EQ(back->FindObject("TOOL")->Parent, back->FindObject("HEAD"));
    EXPECT_EQ(back->m_EngineList.GetCount(), 3);
    EXPECT_EQ(back->FindObject("HEAD")->Engine->m_Name, "Z");
    std::filesystem::remove(scratch);
}
