// Replacing the sample project's machine: an accepted model file, and refused files that leave the
// old machine in place.
#include "core/MachineLoad.h"
#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"
#include "core/StudioStrings.h"

#include "StudioTestFolder.h"
#include "VendorMachineFixture.h"

#include "fw/Reporter.h"
#include "vexel/3dObject.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dWorld.h"

#include <gtest/gtest.h>

using namespace quintar;

namespace {

int ComponentCount(GlVar ctx) {
    int n = 0;
    for (ZelComponent* c = ctx->mach->components; c; c = c->next) ++n;
    return n;
}

class MachineLoad : public testing::Test {
protected:
    MachineLoad() {
        RegisterStudioStrings();
        ZelAPI_LoadMessageBoxCallback(AppMessageBox);
        ZelAPI_LoadErrorCallback(OnEngineError);
        Studio() = StudioGlobals();
    }
    ~MachineLoad() override {
        ZelAPI_LoadMessageBoxCallback(nullptr);
        ZelAPI_LoadErrorCallback(nullptr);
    }
    MachineLoadHost Host() {
        MachineLoadHost h;
        h.setProgress = [this](int kind, int value) { progress.push_back(kind * 10 + value); };
        h.setMachineMode = [this](bool on) { machineMode = on ? 1 : 0; };
        return h;
    }
    StudioTestFolder folder;
    std::vector<int> progress;
    int machineMode = -1;
};

TEST_F(MachineLoad, AModelFileReplacesTheMachineAndMarksTheProject) {
    fw::RecordingReporter boxes;
    CQuintarDoc doc;
    doc.LoadProject(SAMPLES_DIR "/mill3x.prj", SAMPLES_DIR "/mill3x.prj");
    ASSERT_FALSE(doc.IsModified());
    ASSERT_TRUE(LoadMachineModelFile(doc, SAMPLES_DIR "/machine/mill3x.zelmdl", kMachineModelFile, Host()));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_GT(ComponentCount(doc.Context()), 0);
    EXPECT_GT(doc.WorldObjectCount(), 0);
    EXPECT_EQ(machineMode, 1);
    EXPECT_EQ(progress, (std::vector<int>{51, 50}));
    const int components = ComponentCount(doc.Context());
    // Loading it again replaces the machine rather than adding to it.
    ASSERT_TRUE(LoadMachineModelFile(doc, SAMPLES_DIR "/machine/mill3x.zelmdl", kMachineModelFile, Host()));
    EXPECT_EQ(ComponentCount(doc.Context()), components);
}

// The scene of a vendor machine comes from the engine's machine: objects below their mounts, axes on
// the objects their components carry.
TEST_F(MachineLoad, AVendorFileReplacesTheMachineAndBuildsItsScene) {
    fw::RecordingReporter boxes;
    CQuintarDoc doc;
    doc.LoadProject(SAMPLES_DIR "/mill3x.prj", SAMPLES_DIR "/mill3x.prj");
    ASSERT_TRUE(LoadMachineModelFile(doc, SAMPLES_DIR "/machine/mill3x.zelmdl", kMachineModelFile, Host()));
    doc.SetModifiedFlag(false);
    const std::string vendor = folder.Write("mill.mch", kVendorMill);
    ASSERT_TRUE(LoadMachineModelFile(doc, vendor.c_str(), kVendorMachineFile, Host()));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(machineMode, 1);
    EXPECT_EQ(ComponentCount(doc.Context()), 12);  // six components and their six models
    int axes = 0;
    for (ZelAxis* a = doc.Context()->mach->axes; a; a = a->next) ++axes;
    EXPECT_EQ(axes, 3);
    C3dWorld* world = doc.World();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(doc.WorldObjectCount(), 1);  // the bed, with everything below it
    C3dObject* stock = world->FindObject("Stock_V1");
    ASSERT_NE(stock, nullptr);
    ASSERT_NE(stock->Parent, nullptr);
    EXPECT_EQ(stock->Parent->Name, "Stock");
    // X moves the table carrying the stock, the other way in the world (workpiece side).
    C3dObject* xTable = world->FindObject("X_Table");
    ASSERT_NE(xTable, nullptr);
    ASSERT_NE(xTable->Engine, nullptr);
    EXPECT_EQ(xTable->Engine->m_Name, "X");
    EXPECT_EQ(xTable->Engine->m_Direction[0], -1);
    EXPECT_NEAR(xTable->Engine->m_Maximum, 152.4, 1e-9);
    EXPECT_NEAR(world->FindObject("Z_Column")->Engine->m_Home, 101.6, 1e-9);
    // A model file of the machine (an STL file beside it) becomes a mesh below its component.
    folder.Write("models/knob.stl",
                 "solid knob\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
                 "endloop\nendfacet\nendsolid knob\n");
    std::string withFile = kVendorMill;
    const std::string cylinder = "CYLINDER {\nORIGIN (0,0,-3)\n";
    withFile.replace(withFile.find(cylinder), 0, "STL_FILE models/knob.stl {\n}\n");
    const std::string second = folder.Write("knob.mch", withFile);
    ASSERT_TRUE(LoadMachineModelFile(doc, second.c_str(), kVendorMachineFile, Host()));
    C3dObject* knob = doc.World()->FindObject("Tool_V1");
    ASSERT_NE(knob, nullptr);
    EXPECT_NE(dynamic_cast<C3dObjectMesh*>(knob), nullptr);
    EXPECT_NE(boxes.StatusTexts().empty() ? CString() : boxes.StatusTexts().back(), CString());
    // The project names the vendor file; the scene is built again from the machine.
    EXPECT_NE(std::string(ZelAPI_POST_GetOrvelloFileName(doc.Context())).find("knob.mch"), std::string::npos);
    doc.LoadMachineModel();
    EXPECT_NE(doc.World()->FindObject("Tool_V1"), nullptr);
    // Saved and opened again, the project shows its vendor machine.
    const std::string saved = folder.Path("vendor.prj");
    ASSERT_TRUE(doc.SaveProject(saved.c_str()));
    CQuintarDoc reopened;
    reopened.LoadProject(saved.c_str(), saved.c_str());
    ASSERT_NE(reopened.World(), nullptr);
    EXPECT_NE(reopened.World()->FindObject("X_Table"), nullptr);
    EXPECT_NE(reopened.World()->FindObject("Stock_V1"), nullptr);
}

// Command 32818: the machine of another project comes with its model file; a file the engine
// cannot read changes nothing.
TEST_F(MachineLoad, AnotherProjectsMachineIsImported) {
    fw::RecordingReporter boxes;
    const std::string source = folder.Path("source.prj");
    {
        CQuintarDoc other;
        other.LoadProject(SAMPLES_DIR "/mill3x.prj", SAMPLES_DIR "/mill3x.prj");
        ASSERT_TRUE(LoadMachineModelFile(other, SAMPLES_DIR "/machine/mill3x.zelmdl", kMachineModelFile));
        ASSERT_TRUE(other.SaveProject(source.c_str()));
    }
    CQuintarDoc doc;
    doc.LoadProject(SAMPLES_DIR "/mill3x.prj", SAMPLES_DIR "/mill3x.prj");
    ASSERT_EQ(doc.WorldObjectCount(), 0);
    EXPECT_FALSE(ImportFromProjectFile(doc, folder.Path("gone.prj").c_str(), kImportMachine, Host()));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(machineMode, -1);
    ASSERT_TRUE(ImportFromProjectFile(doc, source.c_str(), kImportMachine, Host()));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_GT(ComponentCount(doc.Context()), 0);
    EXPECT_GT(doc.WorldObjectCount(), 0);
    EXPECT_EQ(machineMode, 1);
}

TEST_F(MachineLoad, RefusedFilesKeepTheOldMachine) {
    const std::string damaged = folder.Write("damaged.zelmdl", "not a machine\n");
    const std::string vendor = folder.Write("mill.mch", "MACHINE\nCOMPONENT Base\n");
    const struct {
        const char* name;
        std::string path;
        int type;
    } cases[] = {
        {"damaged model", damaged, kMachineModelFile},
        {"missing model", folder.Path("gone.zelmdl"), kMachineModelFile},
        {"vendor file", vendor, kVendorMachineFile},
        {"model file through the Catia filter", SAMPLES_DIR "/machine/mill3x.zelmdl", kCatiaMachineFile},
        {"no such filter", SAMPLES_DIR "/machine/mill3x.zelmdl", 4},
    };
    CQuintarDoc doc;
    {
        fw::RecordingReporter quiet;
        doc.LoadProject(SAMPLES_DIR "/mill3x.prj", SAMPLES_DIR "/mill3x.prj");
        ASSERT_TRUE(LoadMachineModelFile(doc, SAMPLES_DIR "/machine/mill3x.zelmdl", kMachineModelFile));
        doc.SetModifiedFlag(false);
    }
    const int components = ComponentCount(doc.Context());
    const int objects = doc.WorldObjectCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fw::RecordingReporter boxes;
        EngineErrorCollector errors;
        EXPECT_FALSE(LoadMachineModelFile(doc, c.path.c_str(), c.type, Host()));
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(ComponentCount(doc.Context()), components);
        EXPECT_EQ(doc.WorldObjectCount(), objects);
        if (c.type <= kCatiaMachineFile) {
            EXPECT_FALSE(boxes.Boxes().empty() && errors.Text().IsEmpty()); // the engine says why
        }
    }
}

TEST(MachineFileFilter, NamesTheThreeKinds) {
    EXPECT_EQ(MachineFileFilter("Machine Files"),
              "Machine Files (*.zelmdl)\n*.zelmdl\nMachine Files (*.MCH)\n*.mch\nCatia Machines (*.catmch)\n*.catmch\n\n");
}

} // namespace
