// samples/mchfiles/ holds the template machines the studio ships: each one is what this test builds and
// the world writer saves; ZEL_UPDATE_SAMPLES=1 writes them again.
#include "machine/setup/MachineTemplates.h"

#include "SampleModelBuild.h"

#include "vexel/3dCamera.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/DefinitionText.h"
#include "vexel/Vexel.h"

#include "fw/Archive.h"
#include "fw/File.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

using samplebuild::Box;
using samplebuild::Place;
using samplebuild::PlainText;

// Builds the template machines in code and compares them with the sample files. Each build
// function hangs boxes and cylinders on a tree of parents, gives the moving ones a linear or
// rotary axis, and ends with Frame, which names the world and sets the camera. Moving an object
// carries its children along, so the place of PART and TOOL in the tree decides which axes move
// them. The tests then save each world, compare its decoded text with the sample, and read the
// sample back.
C3dObject* Drum(C3dWorld& world, const char* name, C3dObject* parent, double x, double y, double z, double radius,
                double height, float r, float g, float b) {
    auto* cylinder = new C3dObjectCylinder;
    cylinder->SetSize(radius, radius, height, 32);
    return Place(world, cylinder, name, parent, x, y, z, r, g, b);
}

// Each call appends to the world's axis list, so the order of the calls becomes the order of the
// axes in the file, which the list of shipped templates repeats. The default limits of 250 either
// way are the ones the vertical machine's dialogs show.
void Linear(C3dWorld& world, C3dObject* object, const char* name, double dx, double dy, double dz, double lo = -250,
            double hi = 250) {
    auto* axis = new C3dObjectEnginLinear;
    axis->m_Name = axis->m_RegName = name;
    axis->m_Unit = 1;
    axis->m_Minimum = lo;
    axis->m_Maximum = hi;
    // The direction is held twice, in the face and in the plain numbers; both are filled from the
    // same arguments so that they agree.
    axis->m_DirectionFace = new CAttachFaceEdit(dx, dy, dz);
    axis->m_Direction[0] = dx, axis->m_Direction[1] = dy, axis->m_Direction[2] = dz;
    world.m_EngineList.Append(axis);
    object->SetEngine(axis);
}

// Unlike a linear axis, a rotary one also needs a point to turn about. The default limits allow a
// full turn either way.
void Rotary(C3dWorld& world, C3dObject* object, const char* name, double dx, double dy, double dz, double cx,
            double cy, double cz, double lo = -360, double hi = 360) {
    auto* axis = new C3dObjectEnginRotary;
    axis->m_Name = axis->m_RegName = name;
    axis->m_Unit = 1;
    axis->m_Minimum = lo;
    axis->m_Maximum = hi;
    axis->m_DirectionFace = new CAttachFaceEdit(dx, dy, dz);
    axis->m_Center[0] = cx;
    axis->m_Center[1] = cy;
    axis->m_Center[2] = cz;
    axis->m_Direction[0] = dx, axis->m_Direction[1] = dy, axis->m_Direction[2] = dz;
    world.m_EngineList.Append(axis);
    object->SetEngine(axis);
}

void Frame(C3dWorld& world, C3dCamera& camera, const char* name, double lookAtZ, double focal) {
    world.m_Name = name;
    // The index is set over the whole list, so Frame has to come after the last axis has been
    // added.
    world.m_EngineList.SetIndex();
    camera.SetLookAtPos(0, 0, lookAtZ);
    camera.SetFocalLength(focal, 1);
    camera.m_dFar = 20000;
}

// The frame of every vertical mill: a base carrying the saddle (Y) with the table (X) and the column
// with the head (Z). Returns the table and the head.
std::pair<C3dObject*, C3dObject*> VerticalFrame(C3dWorld& world) {
    // Heights are offsets from the parent's centre. The base spans 0 to 100; the saddle's centre
    // is at 50 + 90 = 140 and spans 100 to 180; the table's is at 140 + 70 = 210 and spans 180 to
    // 240. Each part thus rests on the one below, and changing one height means adjusting the
    // offset of its children.
    world.m_Unit = 1;
    C3dObject* base = Box(world, "BASE", nullptr, 0, 0, 50, 800, 600, 100, 0.45f, 0.47f, 0.5f);
    C3dObject* saddle = Box(world, "SADDLE", base, 0, -60, 90, 420, 360, 80, 0.2f, 0.35f, 0.65f);
    Linear(world, saddle, "Y", 0, 1, 0);
    C3dObject* table = Box(world, "TABLE", saddle, 0, 0, 70, 700, 300, 60, 0.75f, 0.75f, 0.72f);
    Linear(world, table, "X", 1, 0, 0);
    C3dObject* column = Box(world, "COLUMN", base, 0, 240, 350, 260, 160, 600, 0.45f, 0.47f, 0.5f);
    C3dObject* head = Box(world, "HEAD", column, 0, -180, 150, 180, 200, 220, 0.9f, 0.5f, 0.1f);
    Linear(world, head, "Z", 0, 0, 1);
    return {table, head};
}

// The offset is half the holder's height plus 45, half the tool's length: 110 + 45 = 155 below the
// head, and 40 + 45 = 85 below BHEAD.
void Tool(C3dWorld& world, C3dObject* holder, double z) {
    auto* tool = new C3dObjectCylinder;
    tool->SetSize(12, 12, 90, 24);
    Place(world, tool, "TOOL", holder, 0, 0, z, 0.95f, 0.85f, 0.2f);
}

// To rest on its support, the part needs half that support's height plus 25: 30 + 25 = 55 on the
// table, and 20 + 25 = 45 on the rotary table.
void Part(C3dWorld& world, C3dObject* on, double z) {
    Box(world, "PART", on, 0, 0, z, 160, 120, 50, 0.3f, 0.75f, 0.35f);
}

void BuildVertical(C3dWorld& world, C3dCamera& camera) {
    auto [table, head] = VerticalFrame(world);
    Part(world, table, 55);
    Tool(world, head, -155);
    Frame(world, camera, "vertical", 300, 1800);
}

void BuildVerticalAt(C3dWorld& world, C3dCamera& camera) {
    auto [table, head] = VerticalFrame(world);
    C3dObject* cradle = Drum(world, "ATABLE", table, 0, 0, 110, 90, 60, 0.6f, 0.6f, 0.68f);
    // The height of the turning centre repeats the 110 at which the drum is placed, so the two
    // numbers have to change together.
    Rotary(world, cradle, "A", 1, 0, 0, 0, 0, 110);
    Part(world, cradle, 0);
    Tool(world, head, -155);
    Frame(world, camera, "vertical-at", 300, 1800);
}

void BuildVerticalAtct(C3dWorld& world, C3dCamera& camera) {
    auto [table, head] = VerticalFrame(world);
    C3dObject* cradle = Box(world, "ATABLE", table, 0, 0, 90, 360, 260, 40, 0.6f, 0.6f, 0.68f);
    Rotary(world, cradle, "A", 1, 0, 0, 0, 0, 90, -120, 30);
    C3dObject* rotary = Drum(world, "CTABLE", cradle, 0, 0, 40, 110, 40, 0.7f, 0.7f, 0.75f);
    // C is hung inside the A cradle, so tilting A also tilts the direction of C, and the part
    // follows both.
    Rotary(world, rotary, "C", 0, 0, 1, 0, 0, 0);
    Part(world, rotary, 45);
    Tool(world, head, -155);
    Frame(world, camera, "vertical-atct", 300, 1800);
}

// Both rotary axes are on the tool's side: TOOL hangs on BHEAD and BHEAD on AHEAD, so A moves B
// and the tool, while the part stays on the table.
void BuildVerticalAhbh(C3dWorld& world, C3dCamera& camera) {
    auto [table, head] = VerticalFrame(world);
    Part(world, table, 55);
    C3dObject* ahead = Box(world, "AHEAD", head, 0, 0, -140, 140, 160, 60, 0.85f, 0.55f, 0.2f);
    Rotary(world, ahead, "A", 1, 0, 0, 0, 0, 0, -110, 110);
    C3dObject* bhead = Box(world, "BHEAD", ahead, 0, 0, -70, 100, 120, 80, 0.8f, 0.6f, 0.25f);
    Rotary(world, bhead, "B", 0, 1, 0, 0, 0, 0, -110, 110);
    Tool(world, bhead, -85);
    Frame(world, camera, "vertical-ahbh", 300, 1800);
}

// A lathe: the spindle along Z holds the part; the carriage (Z) carries the cross slide (X) with the
// turret and its tool.
void BuildTurning(C3dWorld& world, C3dCamera& camera) {
    world.m_Unit = 1;
    C3dObject* bed = Box(world, "BED", nullptr, 0, 0, 0, 300, 900, 100, 0.45f, 0.47f, 0.5f);
    C3dObject* spindle = Box(world, "SPINDLE", bed, 0, -380, 220, 260, 140, 340, 0.55f, 0.55f, 0.6f);
    C3dObject* chuck = Drum(world, "CHUCK", spindle, 0, 100, 0, 90, 60, 0.7f, 0.7f, 0.72f);
    Box(world, "PART", chuck, 0, 120, 0, 60, 180, 60, 0.3f, 0.75f, 0.35f);
    C3dObject* carriage = Box(world, "CARRIAGE", bed, 0, 100, 80, 260, 180, 60, 0.2f, 0.35f, 0.65f);
    // The bed is longest along the world's second direction, so the lathe's Z points along 0,1,0
    // and not upwards.
    Linear(world, carriage, "Z", 0, 1, 0, -500, 300);
    C3dObject* slide = Box(world, "SLIDE", carriage, 120, 0, 60, 220, 160, 60, 0.25f, 0.4f, 0.7f);
    Linear(world, slide, "X", 1, 0, 0, -100, 300);
    C3dObject* turret = Box(world, "TURRET", slide, 0, 0, 80, 140, 140, 100, 0.9f, 0.5f, 0.1f);
    // The lathe tool sits beside the turret, at -90 across, which the Tool helper cannot do as it
    // places along the height alone.
    auto* tool = new C3dObjectCube;
    tool->SetSize(20, 20, 70);
    Place(world, tool, "TOOL", turret, -90, 0, 0, 0.95f, 0.85f, 0.2f);
    Frame(world, camera, "turning", 200, 1800);
}

struct Shipped {
    const char* file;
    std::function<void(C3dWorld&, C3dCamera&)> build;
    // The names stand in the order in which the build function adds the axes, not sorted.
    std::vector<const char*> axes;
};

const std::vector<Shipped>& ShippedTemplates() {
    static const std::vector<Shipped> list = {
        {"vertical.zelmdl", BuildVertical, {"Y", "X", "Z"}},
        {"vertical-at.zelmdl", BuildVerticalAt, {"Y", "X", "Z", "A"}},
        {"vertical-atct.zelmdl", BuildVerticalAtct, {"Y", "X", "Z", "A", "C"}},
        {"vertical-ahbh.zelmdl", BuildVerticalAhbh, {"Y", "X", "Z", "A", "B"}},
        {"turning.zelmdl", BuildTurning, {"Z", "X"}},
    };
    return list;
}

} // namespace

TEST(MachineTemplateFiles, AreWhatTheWorldWriterSaves) {
    for (const Shipped& s : ShippedTemplates()) {
        SCOPED_TRACE(s.file);
        // Resetting before each world lets every template start from the same library state,
        // whichever ones were built before it.
        vexel::ResetLibraryState();
        C3dWorld world;
        C3dCamera camera;
        s.build(world, camera);
        const std::string sample = std::string(SAMPLES_DIR) + "/mchfiles/" + s.file;
        const auto scratch = std::filesystem::temp_directory_path() / (std::string("quintar_template_") + s.file);
        CString error;
        ASSERT_TRUE(world.SaveWorldFile(scratch.string().c_str(), &camera, &error)) << error.GetString();
        // With the variable set, the sample is overwritten before the comparison, which then
        // compares the file with its own copy and passes.
        if (std::getenv("ZEL_UPDATE_SAMPLES"))
            std::filesystem::copy_file(scratch, sample, std::filesystem::copy_options::overwrite_existing);
        // The writer scrambles its lines afresh each time: the decoded lines are compared.
        EXPECT_EQ(PlainText(sample), PlainText(scratch.string()))
            << "run with ZEL_UPDATE_SAMPLES=1 after a deliberate change";
        // The scratch file is still needed for the comparison, so it is removed after that.
        std::filesystem::remove(scratch);

        C3dCamera read;
        // The shipped sample is read here, not the scratch file, so this also shows that the file
        // in the folder can be loaded. The pointer takes ownership of the world.
        std::unique_ptr<C3dWorld> back(C3dWorld::ReadWorldFile(sample.c_str(), &read, &error, nullptr));
        ASSERT_NE(back, nullptr) << error.GetString();
        // The count has to match before the walk below, which steps once per expected name without
        // testing for the end of the list.
        ASSERT_EQ(back->m_EngineList.GetCount(), static_cast<int>(s.axes.size()));
        POSITION pos = back->m_EngineList.GetHeadPosition();
        for (const char* name : s.axes)
            EXPECT_EQ(static_cast<C3dObjectEngin*>(back->m_EngineList.GetNext(pos))->m_Name, name);
        EXPECT_NE(back->FindObject("PART"), nullptr);
        EXPECT_NE(back->FindObject("TOOL"), nullptr);
        const C3dObjectEngin* z = back->m_EngineList.Find(CString("Z"));
        ASSERT_NE(z, nullptr);
        // This holds for every template: Z is 0,0,1 on the mills and 0,1,0 on the lathe.
        EXPECT_EQ(z->m_Direction[0], 0) << "the direction is written with the axis";
    }
}

// Every shipped file is a leaf of the table; the rest of the table is not shipped.
TEST(MachineTemplateFiles, ShippedFilesAreTableRows) {
    for (const Shipped& s : ShippedTemplates()) {
        bool found = false;
        for (const auto& t : quintar::machine::MachineTemplateTable())
            found = found || std::string(t.file) == s.file;
        // The check is not fatal, so one run reports all the files that lack a row.
        EXPECT_TRUE(found) << s.file;
    }
}
