// STEP assemblies imported into a world: the tree of nodes and meshes, units, colours, missing body
// files, several files and damaged ones, and the read's private folder.
#include <gtest/gtest.h>
#include "vexel/3dCamera.h"
#include <memory>

#include <corvane/ZelDtk.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ImportTestFiles.h"
#include "StepFixtures.h"
#include "StepImport.h"
#include "fw/Reporter.h"
#include "GraphicMesh.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dWorld.h"

using corvane::test::Fixture;
using corvane::test::FixturePath;

namespace {

// "Name" with a kind letter: N grouping node, M mesh, O plain object; children in brackets.
std::string Tree(C3dObject* o) {
    // The first cast that fits decides the letter. "O" is also what a body shows when its mesh
    // file could not be read.
    std::string s = dynamic_cast<C3dObjectNode*>(o) ? "N:" : dynamic_cast<C3dObjectMesh*>(o) ? "M:" : "O:";
    s += o->Name.GetString();
    if (o->Children.GetCount() > 0) {
        s += "(";
        // Children are written in their stored order, so comparing two of these strings also
        // checks the order.
        for (int i = 0; i < o->Children.GetCount(); ++i)
            s += (i ? "," : "") + Tree(o->Children.GetAt(i));
        s += ")";
    }
    return s;
}

// Joins the trees of the top-level objects with blanks, in list order; an empty world gives an
// empty string.
std::string Tree(C3dWorld& world) {
    std::string s;
    for (int i = 0; i < world.m_ObjectList.GetCount(); ++i)
        s += (i ? " " : "") + Tree(world.m_ObjectList.GetAt(i));
    return s;
}

struct Box3 {
    // Starts inside out, with min above max. A mesh without loaded geometry keeps these values,
    // and the comparison with the expected box then fails instead of passing by chance.
    double min[3] = {1e300, 1e300, 1e300}, max[3] = {-1e300, -1e300, -1e300};
};

// The mesh as read from its body file, in the world's unit.
Box3 Bounds(C3dObjectMesh* mesh) {
    Box3 b;
    if (!mesh->m_GraphicMesh) return b;
    // The box is two corners, the low one first, held as floats. That is why the bounds are
    // compared within 1e-4 and not more tightly.
    const Vector3f* box = mesh->m_GraphicMesh->BoundingBox();
    const double lo[3] = {box[0].x, box[0].y, box[0].z}, hi[3] = {box[1].x, box[1].y, box[1].z};
    for (int a = 0; a < 3; ++a)
        b.min[a] = lo[a], b.max[a] = hi[a];
    return b;
}

// Points the cache folder of the user's environment into the test's own folder, so that body files
// written by an import land there and vanish with it. TearDown puts the variable back.
class StepImport : public ImportTempDir {
protected:
    void SetUp() override {
        ImportTempDir::SetUp();
        const char* old = std::getenv("XDG_CACHE_HOME");
        // The value is copied because setenv may make the pointer from getenv invalid. The flag is
        // needed beside it: a variable that was not set must be removed again, not set to an empty
        // text.
        m_oldCache = old ? old : "";
        m_hadCache = old != nullptr;
        setenv("XDG_CACHE_HOME", Path("cache").c_str(), 1);
        world.m_Unit = 1;
    }
    void TearDown() override {
        if (m_hadCache)
            setenv("XDG_CACHE_HOME", m_oldCache.c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
        ImportTempDir::TearDown();
    }
    // Entries left in the library's cache folder.
    size_t CacheEntries() const {
        const std::filesystem::path root = std::filesystem::path(Path("cache")) / "zelcorp83";
        if (!std::filesystem::exists(root)) return 0;
        // The empty braces make a default directory_iterator, which is the end of the range.
        return size_t(std::distance(std::filesystem::directory_iterator(root), {}));
    }
    C3dWorld world;
    std::string m_oldCache;
    bool m_hadCache = false;
};

TEST_F(StepImport, BuildsTheAssemblyTreeOfNodesAndMeshes) {
    struct Case {
        Fixture fixture;
        std::string tree;
    };
    const std::vector<Case> cases = {
        {Fixture::BoxPart, "M:Box"},
        {Fixture::TwoInstances, "N:Pair(M:Box,M:Box)"},
        {Fixture::Nested, "N:Top(N:Sub(M:Box,M:Tube),M:Tube)"},
        {Fixture::ColoredHidden, "N:Paint(M:Red)"},
    };
    const auto cwd = std::filesystem::current_path();
    // The entries of the working directory are counted before and after all the imports, to show
    // that none of them leaves a file there.
    const size_t before = size_t(std::distance(std::filesystem::directory_iterator(cwd), {}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tree);
        fw::RecordingReporter reporter;
        C3dWorld target;
        target.m_Unit = 1;
        EXPECT_TRUE(ImportStepFile(FixturePath(c.fixture).c_str(), &target));
        EXPECT_EQ(Tree(target), c.tree);
        EXPECT_TRUE(reporter.Boxes().empty()) << reporter.LastText().GetString();
        // Every mesh names a body file that is still there, in the read's private folder.
        std::vector<C3dObject*> stack;
        for (int i = 0; i < target.m_ObjectList.GetCount(); ++i) stack.push_back(target.m_ObjectList.GetAt(i));
        // Visits every object with a stack in place of recursion; the order is of no matter here.
        while (!stack.empty()) {
            C3dObject* o = stack.back();
            stack.pop_back();
            for (int i = 0; i < o->Children.GetCount(); ++i) stack.push_back(o->Children.GetAt(i));
            if (auto* mesh = dynamic_cast<C3dObjectMesh*>(o)) {
                // A mesh refers to its body file by path, so that file must outlive the import.
                EXPECT_TRUE(std::filesystem::is_regular_file(mesh->PathName.GetString())) << mesh->PathName.GetString();
                EXPECT_NE(std::string(mesh->PathName.GetString()).find(Path("cache")), std::string::npos);
            }
        }
    }
    EXPECT_EQ(size_t(std::distance(std::filesystem::directory_iterator(cwd), {})), before);
}

TEST_F(StepImport, MeshesKeepPlacementScaleAndColour) {
    struct Case {
        Fixture fixture;
        int worldUnit;
        const char* name;
        // 0 is the first object of that name and 1 the next one. Names may repeat: both boxes of
        // TwoInstances are called Box.
        int occurrence; // which object of that name, depth first
        double min[3], max[3];
        float color[4];
    };
    // World unit 2 is the inch, so 10 mm is expected as 10 / 25.4, about 0.394.
    const double in = 1 / 25.4;
    const std::vector<Case> cases = {
        {Fixture::BoxPart, 1, "Box", 0, {0, 0, 0}, {10, 20, 30}, {1, 1, 1, 1}},
        {Fixture::BoxPart, 2, "Box", 0, {0, 0, 0}, {10 * in, 20 * in, 30 * in}, {1, 1, 1, 1}},
        {Fixture::TwoInstances, 1, "Box", 1, {0, 200, 0}, {10, 220, 30}, {1, 1, 1, 1}},
        {Fixture::Nested, 1, "Box", 0, {0, 0, 50}, {10, 20, 80}, {1, 1, 1, 1}},
        {Fixture::ColoredHidden, 1, "Red", 0, {0, 0, 0}, {10, 10, 10}, {1, 0, 0, 1}},
        {Fixture::InchBox, 2, "Box", 0, {0, 0, 0}, {10 * in, 20 * in, 30 * in}, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in unit " + std::to_string(c.worldUnit));
        C3dWorld target;
        target.m_Unit = c.worldUnit;
        ASSERT_TRUE(ImportStepFile(FixturePath(c.fixture).c_str(), &target));
        C3dObject* o = target.FindObject(CString(c.name));
        for (int i = 0; i < c.occurrence && o; ++i)
            o = target.FindObject(CString(c.name), o);
        auto* mesh = dynamic_cast<C3dObjectMesh*>(o);
        ASSERT_NE(mesh, nullptr);
        // The bounds come from the mesh's own points, not from the object's origin. Placement and
        // unit are thus already worked into the geometry: the second box, 20 long in y, reaches
        // from 200 to 220.
        const Box3 b = Bounds(mesh);
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(b.min[a], c.min[a], 1e-4) << a;
            EXPECT_NEAR(b.max[a], c.max[a], 1e-4) << a;
        }
        const float got[4] = {mesh->Color.m_fRed, mesh->Color.m_fGreen, mesh->Color.m_fBlue,
                              mesh->Color.m_fAlpha};
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(got[k], c.color[k]) << k;
        EXPECT_EQ(mesh->Unit, c.worldUnit);
    }
}

TEST_F(StepImport, SeveralFilesEachStartAtTheTop) {
    ASSERT_TRUE(ImportStepFile(FixturePath(Fixture::BoxPart).c_str(), &world));
    ASSERT_TRUE(ImportStepFile(FixturePath(Fixture::Nested).c_str(), &world));
    ASSERT_TRUE(ImportStepFile(FixturePath(Fixture::BoxPart).c_str(), &world));
    // The last Box stands at the top level again and not under Top or Sub, so no parent is carried
    // over from one file to the next. Equal names in the world are left as they are.
    EXPECT_EQ(Tree(world), "M:Box N:Top(N:Sub(M:Box,M:Tube),M:Tube) M:Box");
}

// Calls the callback for one body directly, with a record filled by hand, because the import
// itself writes the body files and would not leave one out.
TEST_F(StepImport, MissingBodyFileGivesAnEmptyObjectWithNameAndColour) {
    fw::RecordingReporter reporter;
    C3dObject* top = new C3dObjectNode();
    top->Name = "Top";
    world.AddObject(top, nullptr);
    StepCallbackData_s record;
    record.world = &world;
    record.parent = top;
    record.name = "Lost";
    record.stlPath = Path("gone.stl");
    // Colours in the record run from 0 to 255: 51 / 255 is 0.2 and 102 / 255 is 0.4.
    record.color[0] = 51, record.color[1] = 102, record.color[2] = 0, record.color[3] = 255;
    const StepCallbackData_s next = OnStepBodyRead(record);
    EXPECT_EQ(Tree(world), "N:Top(O:Lost)");
    C3dObject* lost = world.FindObject(CString("Lost"));
    ASSERT_NE(lost, nullptr);
    // The returned record carries the new object as parent for what follows below it. That is why
    // a body without its file still needs an object: its children would have no place otherwise.
    EXPECT_EQ(next.parent, lost);
    EXPECT_EQ(lost->Parent, top);
    EXPECT_FLOAT_EQ(lost->Color.m_fRed, 0.2f);
    EXPECT_FLOAT_EQ(lost->Color.m_fGreen, 0.4f);
    EXPECT_FLOAT_EQ(lost->Color.m_fBlue, 0.0f);
    EXPECT_FLOAT_EQ(lost->Color.m_fAlpha, 1.0f);
    ASSERT_EQ(reporter.Boxes().size(), 1u);
    EXPECT_NE(std::string(reporter.LastText().GetString()).find("gone.stl"), std::string::npos);
    // A node's children go under it.
    record.parent = next.parent;
    record.name = "Group";
    // With assemblyNode set the record makes a grouping node, even though stlPath still names the
    // missing file.
    record.assemblyNode = 1;
    OnStepBodyRead(record);
    EXPECT_EQ(Tree(world), "N:Top(O:Lost(N:Group))");
}

TEST_F(StepImport, DamagedFileGivesOneMessageAndAddsNothing) {
    std::ifstream in(FixturePath(Fixture::Nested), std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), {});
    // Bytes from a fixed formula, all from 0 to 250 and beginning 13, 151, so the noise is the
    // same in each run.
    std::string noise(4000, '\0');
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    const std::vector<std::pair<std::string, std::string>> files = {
        {"cut.stp", good.substr(0, good.size() / 3)},
        {"noise.step", noise},
        {"empty.stp", ""},
        {"missing.stp", std::string()},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        // The missing file must not be written, so just its path is made; its empty bytes in the
        // table are not used.
        const std::string path = name == "missing.stp" ? Path(name) : Write(name, bytes);
        fw::RecordingReporter reporter;
        C3dWorld target;
        target.m_Unit = 1;
        EXPECT_FALSE(ImportStepFile(path.c_str(), &target));
        EXPECT_EQ(target.m_ObjectList.GetCount(), 0);
        ASSERT_EQ(reporter.Boxes().size(), 1u);
        const std::string text = reporter.LastText().GetString();
        EXPECT_NE(text.find(path), std::string::npos) << text;
        EXPECT_NE(text.find("was not imported"), std::string::npos) << text;
        // A failed import must also remove the folder it made for its body files.
        EXPECT_EQ(CacheEntries(), 0u);
    }
}

TEST_F(StepImport, UnusableCacheFolderGivesOneMessageAndAddsNothing) {
    // The cache folder is a plain file: no folder for the bodies can be made.
    setenv("XDG_CACHE_HOME", Write("cache", "not a folder").c_str(), 1);
    fw::RecordingReporter reporter;
    // The box itself is a good file, so the failure comes from the cache folder alone, and the
    // message has to say so.
    EXPECT_FALSE(ImportStepFile(FixturePath(Fixture::BoxPart).c_str(), &world));
    EXPECT_EQ(world.m_ObjectList.GetCount(), 0);
    ASSERT_EQ(reporter.Boxes().size(), 1u);
    EXPECT_NE(std::string(reporter.LastText().GetString()).find("cache folder"), std::string::npos)
        << reporter.LastText().GetString();
}


// A model saved after a STEP import reads its meshes again: their body files stay.
TEST_F(StepImport, ASavedModelKeepsItsImportedMeshes) {
    fw::RecordingReporter reporter;
    C3dWorld target;
    target.m_Unit = 1;
    ASSERT_TRUE(ImportStepFile(FixturePath(Fixture::Nested).c_str(), &target));
    C3dCamera camera;
    CString error;
    ASSERT_TRUE(target.SaveWorldFile(Path("imported.zelmdl").c_str(), &camera, &error)) << error.GetString();
    // The world read back belongs to the caller, hence the unique_ptr. The first world still
    // exists, so the two trees can be compared.
    std::unique_ptr<C3dWorld> back(C3dWorld::ReadWorldFile(Path("imported.zelmdl").c_str(), &camera, &error, nullptr));
    ASSERT_NE(back, nullptr) << error.GetString();
    EXPECT_EQ(Tree(*back), Tree(target));
    // No message from the import, the save or the reading back, where a lost body file would be
    // reported.
    EXPECT_TRUE(reporter.Boxes().empty()) << reporter.LastText().GetString();
}

} // namespace
