// The world's import and export entry points: where an imported object goes, what an STL import
// records about its file, and exports that write only a selected mesh.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "TestFiles.h"
#include "fw/Reporter.h"
#include "vexel/3dBoundingBox.h"
#include "vexel/3dLight.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"

namespace {
// One triangle in the z = 0 plane is enough for an import that must yield a mesh. The solid and
// the file are both called "part", so the name PART expected below does not tell which of the two
// it was taken from.
const char* const kTriangle =
    "solid part\n  facet normal 0 0 1\n    outer loop\n"
    "      vertex 0 0 0\n      vertex 1 0 0\n      vertex 0 1 0\n"
    "    endloop\n  endfacet\nendsolid part\n";

// The base SetUp comes first, since Path and WriteBytes work in the directory it prepares. The
// world takes over holder in AddObject, so the tests keep a plain pointer to it and never delete
// it. holder starts as the only top-level object, and the counts in the tests build on that.
class WorldImport : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        WriteBytes(Path("part.stl"), kTriangle);
        holder = new C3dObjectMesh;
        holder->Name = "Holder";
        world.AddObject(holder, nullptr);
    }
    C3dWorld world;
    C3dObjectMesh* holder = nullptr;
};
} // namespace

TEST_F(WorldImport, AnSTLImportRecordsItsFileAndGoesUnderTheSelection) {
    // add set to 0 is tried with a selection in place, to show that the selection alone does not
    // attach the object.
    struct Case {
        bool select;
        int add;
    } cases[] = {{true, 1}, {false, 1}, {true, 0}};
    // The world is shared by all three passes and keeps what the earlier ones added, so the counts
    // are read afresh at the start of each pass and compared as differences.
    for (const Case& c : cases) {
        world.m_SelectedObject = c.select ? holder : nullptr;
        const int topBefore = world.m_ObjectArray.GetCount(), childrenBefore = holder->Children.GetCount();
        C3dObject* object = world.ImportSTLOBJ(Path("part.stl").c_str(), "Part Shown", 1, 2, c.add);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->FileType, 1);
        EXPECT_EQ(object->PathName, Path("part.stl").c_str());
        EXPECT_EQ(object->FileName, "Part Shown");
        // The unit passed in is 2 while the argument before it is 1, so swapping the two would
        // show here.
        EXPECT_EQ(object->FileUnit, 2);
        EXPECT_EQ(object->Name, "PART");
        // An object that is not added has no parent and cannot be found in the world, yet its file
        // data has been filled in as in the other cases.
        if (!c.add) {
            EXPECT_EQ(object->Parent, nullptr);
            EXPECT_EQ(world.FindObject(object), nullptr);
            EXPECT_EQ(world.m_ObjectArray.GetCount(), topBefore);
            EXPECT_EQ(holder->Children.GetCount(), childrenBefore);
            // The world never took this object, so the caller has to delete it. In the other two
            // branches the world owns it and a delete here would free it twice.
            delete object;
        } else if (c.select) {
            EXPECT_EQ(object->Parent, holder);
            EXPECT_EQ(holder->Children.GetCount(), childrenBefore + 1);
        } else {
            EXPECT_EQ(object->Parent, nullptr);
            EXPECT_EQ(world.m_ObjectArray.GetCount(), topBefore + 1);
        }
    }
}

// A null path is refused silently, while a path that cannot be opened reports exactly one message
// box. The box count is read after both calls, so it also proves that the first one added none.
// The final count of 1 is holder itself.
TEST_F(WorldImport, AFailedOrNamelessSTLImportAddsNothing) {
    world.m_SelectedObject = holder;
    fw::RecordingReporter reporter;
    EXPECT_EQ(world.ImportSTLOBJ(nullptr, "x", 1, 1, 1), nullptr);
    EXPECT_TRUE(reporter.Boxes().empty());
    EXPECT_EQ(world.ImportSTLOBJ(Path("missing.stl").c_str(), "Missing", 1, 1, 1), nullptr);
    EXPECT_EQ(reporter.Boxes().size(), 1u);
    EXPECT_EQ(holder->Children.GetCount(), 0);
    EXPECT_EQ(world.m_ObjectArray.GetCount(), 1);
}

TEST_F(WorldImport, ExportsWriteOnlyASelectedMesh) {
    auto* cube = new C3dObjectCube;
    cube->Name = "Block";
    world.AddObject(cube, nullptr);
    cube->Initialize(&world);
    auto* light = new C3dObjectLight;
    world.AddObject(light, nullptr);
    auto* node = new C3dObjectNode;
    world.AddObject(node, nullptr);

    struct Case {
        C3dObject* selected;
        int result;
    } cases[] = {{nullptr, -1}, {light, -1}, {node, -1}, {cube, 0}};
    // The cube comes last on purpose: every pass removes both files first, and the read after the
    // loop needs the out.obj that only the cube's pass writes.
    for (const Case& c : cases) {
        world.m_SelectedObject = c.selected;
        std::filesystem::remove(Path("out.dxf"));
        std::filesystem::remove(Path("out.obj"));
        EXPECT_EQ(world.ExportAutoCADDXF(Path("out.dxf").c_str(), 0), c.result);
        EXPECT_EQ(world.ExportWavefrontOBJ(Path("out.obj").c_str(), 0), c.result);
        // A refused export must not leave an empty file behind, so the file may exist only when
        // the result is 0.
        EXPECT_EQ(std::filesystem::exists(Path("out.dxf")), c.result == 0);
        EXPECT_EQ(std::filesystem::exists(Path("out.obj")), c.result == 0);
    }
    // Only the selected cube is in the file.
    EXPECT_EQ(ReadBytes(Path("out.obj")).find("Holder"), std::string::npos);
}

TEST_F(WorldImport, EveryImportPlacesItsMeshAndAddsNothingOnFailure) {
    WriteBytes(Path("part.obj"), "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    // The first line counts 3 points, 3 edges and 1 face. The edges name points, but the closing
    // "1 2 3" names edges, unlike the OBJ face above, whose numbers are vertices. Both formats
    // count from 1.
    WriteBytes(Path("part.gts"), "3 3 1\n0 0 0\n1 0 0\n0 1 0\n1 2\n2 3\n3 1\n1 2 3\n");
    using Import = C3dObject* (*)(C3dWorld&, const std::string&);
    // The importers take different arguments. Lambdas without captures convert to one plain
    // function pointer type, so a single loop can drive them all.
    struct Case {
        const char* name;
        Import import;
        const char* file;
    } cases[] = {
        {"obj", [](C3dWorld& w, const std::string& p) { return w.ImportWavefrontOBJ(p.c_str(), 1, 1, 1); }, "part.obj"},
        {"gts", [](C3dWorld& w, const std::string& p) { return w.ImportGTSOBJ(p.c_str(), 1, 1, 1); }, "part.gts"},
        {"stl", [](C3dWorld& w, const std::string& p) { return w.ImportSTLOBJ(p.c_str(), "n", 1, 1, 1); }, "part.stl"},
    };
    world.m_SelectedObject = holder;
    fw::RecordingReporter reporter;
    for (const Case& c : cases) {
        const int before = holder->Children.GetCount();
        // The failing call runs before the good one, so the same starting count serves both
        // checks.
        EXPECT_EQ(c.import(world, Path("missing.file")), nullptr) << c.name;
        EXPECT_EQ(holder->Children.GetCount(), before) << c.name;
        C3dObject* object = c.import(world, Path(c.file));
        ASSERT_NE(object, nullptr) << c.name;
        EXPECT_EQ(object->Parent, holder) << c.name;
        EXPECT_EQ(holder->Children.GetCount(), before + 1) << c.name;
    }
    EXPECT_EQ(world.ImportAutoCADDXF(Path("missing.dxf").c_str(), 1), nullptr);
    // This importer answers a missing file with the number 1, where the others return a null
    // object.
    EXPECT_EQ(world.ImportOrvello(Path("missing.txt").c_str()), 1);
    EXPECT_EQ(world.m_ObjectArray.GetCount(), 1);
}

TEST_F(WorldImport, CentredImportsSayWhetherAndHowMuchTheyScaled) {
    // A right triangle with legs of size and size / 2, so the first axis has the largest extent
    // and decides the scale.
    auto obj = [](double size) {
        return "v 0 0 0\nv " + std::to_string(size) + " 0 0\nv 0 " + std::to_string(size / 2) + " 0\nf 1 2 3\n";
    };
    // The fourth corner of the 3DFACE repeats the third, which makes the face a triangle with both
    // legs equal to size.
    auto dxf = [](double size) {
        const std::string s = std::to_string(size);
        return "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n8\nL\n10\n0\n20\n0\n30\n0\n11\n" + s + "\n21\n0\n31\n0\n12\n0\n22\n" +
               s + "\n32\n0\n13\n0\n23\n" + s + "\n33\n0\n0\nENDSEC\n0\nEOF\n";
    };
    // The large files shrink to 200 units: 800 * 0.25 = 200 and 1600 * 0.125 = 200. The small ones
    // keep their extent and their status text mentions no scale.
    struct Case {
        const char* file;
        std::string text;
        const char* status;
        double extent; // of the first axis after the import
    } cases[] = {
        {"small.obj", obj(50), "Imported 'small', centred.", 50},
        {"large.obj", obj(800), "Imported 'large', centred and scaled by 0.25 to fit 200 units.", 200},
        {"small.dxf", dxf(120), "Imported 'small', centred.", 120},
        {"large.dxf", dxf(1600), "Imported 'large', centred and scaled by 0.125 to fit 200 units.", 200},
    };
    for (const Case& c : cases) {
        WriteBytes(Path(c.file), c.text);
        // A new reporter for each case keeps the status list down to the one text of this import.
        fw::RecordingReporter reporter;
        const std::string path = Path(c.file);
        // The last argument is 0, so the world does not keep the object and the unique_ptr may own
        // it.
        std::unique_ptr<C3dObject> object(path.ends_with(".obj") ? world.ImportWavefrontOBJ(path.c_str(), 1, 1, 0)
                                                                 : world.ImportAutoCADDXF(path.c_str(), 0));
        ASSERT_NE(object, nullptr) << c.file;
        ASSERT_EQ(reporter.StatusTexts().size(), 1u) << c.file;
        EXPECT_EQ(reporter.StatusTexts()[0], c.status);
        C3dBoundingBox box;
        ASSERT_TRUE(static_cast<C3dObjectMesh*>(object.get())->GetShapeBounds(&box));
        EXPECT_NEAR(box.m_dMax[0] - box.m_dMin[0], c.extent, 1e-9) << c.file;
        // Minimum and maximum add up to zero only when the box is centred on this axis: 0..800
        // becomes -100..100.
        EXPECT_NEAR(box.m_dMax[0] + box.m_dMin[0], 0, 1e-9) << c.file;
    }
}
